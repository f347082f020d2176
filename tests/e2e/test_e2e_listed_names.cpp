// qv in a real window opens a file found by listing a folder as exactly that entry, even
// when its Linux name holds "\" and "..": F3 loads the listed melody file, the Data File
// list appends to the listed data file, and F2 and F7 write under the loaded name inside
// their own folders, never where the name would lead as a path.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e/e2e_support.h"
#include "support/test_support.h"

namespace qv::test {
namespace {

constexpr int SamplesPerMs = 48;  // the driver captures 48000 Hz

// A melody file of one quarter note: header, the note at `stepByte` (0 is B4, 494 Hz; -2
// is C5, 523 Hz) in octave code 10, trailer with tempo 100.
std::string OneNoteTun(char stepByte) {
  return std::string("\x00\xA0\x00\x00\x00", 5) + stepByte + std::string("\x94\x00\x33\x0A", 4) +
         std::string("\x00\x64\x00\x00\x00", 5);
}

TEST(E2eListedNames, F3AndDataFileOpenTheListedEntry) {
  if (!CanDrive()) GTEST_SKIP() << "Xvfb or xdotool missing (tools/deps.sh installs them)";
  TempDir top;
  const std::filesystem::path work = top.path() / "work";
  std::filesystem::create_directories(work / "LIB");
  std::filesystem::create_directories(work / "OUTPUT");
  std::filesystem::copy_file(std::string(QV_SOURCE_DIR) + "/STANDARD.PAR", work / "QVCONFIG.PAR");
  WriteFileBytes(work / "A.TUN", OneNoteTun('\xFE'));
  WriteFileBytes(work / "LIB" / "..\\A.TUN", OneNoteTun('\x00'));
  WriteFileBytes(work / "OUTPUT" / "..\\..\\EVIL.dat", "");
  // An hour old, so that F2's writing it again shows.
  const auto listedTime =
      std::filesystem::last_write_time(work / "LIB" / "..\\A.TUN") - std::chrono::hours(1);
  std::filesystem::last_write_time(work / "LIB" / "..\\A.TUN", listedTime);

  // F3 lists the one file; Enter loads it and F4 plays it. F7, PgDn to "Data File" (the
  // first form of the second page), then the data file after "New File!". F7 Enter writes
  // "Pascal 1" under the Song's name, F2 Enter saves under it; Alt-X then ends at once.
  // Keys queue while qv works; only F4's note is waited out, as keys typed while it plays
  // are used up.
  const std::vector<std::string> actions = {
      "window", "key:F3",     "key:Return", "key:F4",     "quiet:200",
      "key:F7", "key:Next",   "key:Return", "key:Down",   "key:Return",
      "key:F7", "key:Return", "key:F2",     "key:Return", "key:alt+x",
  };
  const DriveRun run = Drive(QV_PROGRAM, work, actions, 40);
  ASSERT_EQ(run.exitCode, 0) << run.driverLog << run.output;

  // The last sound is F4's quarter note: the listed file's B4, not the work folder's C5.
  const std::vector<SoundGroup> groups = SoundGroups(run.audio, 200 * SamplesPerMs);
  ASSERT_GE(groups.size(), 2u) << "the start-up sweep and F4's note";
  const SoundGroup& played = groups.back();
  EXPECT_NEAR(played.sounding, 400 * SamplesPerMs, 10 * SamplesPerMs);
  EXPECT_NEAR(EstimateFreqHz(run.audio, played.start, played.end - played.start), 494.0, 3.0);

  EXPECT_EQ(ReadFileBytes(work / "OUTPUT" / "..\\..\\EVIL.dat"), "..\\A 494 400\r\n");
  EXPECT_FALSE(std::filesystem::exists(top.path() / "EVIL.dat")) << "written two folders up";
  EXPECT_TRUE(std::filesystem::exists(work / "OUTPUT" / "..\\A.pas"));
  EXPECT_FALSE(std::filesystem::exists(work / "A.pas")) << "F7 wrote outside OUTPUT";
  EXPECT_GT(std::filesystem::last_write_time(work / "LIB" / "..\\A.TUN"), listedTime)
      << "F2 saved the loaded file";
  EXPECT_EQ(ReadFileBytes(work / "LIB" / "..\\A.TUN"), OneNoteTun('\x00'));
  EXPECT_EQ(ReadFileBytes(work / "A.TUN"), OneNoteTun('\xFE')) << "the work folder's file";
}

}  // namespace
}  // namespace qv::test
