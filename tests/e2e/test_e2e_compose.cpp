// qv in a real window: a tune typed as note names (Alt-letters) and lengths, two entries
// deleted with Backspace and brought back with Ctrl-Z, is saved exactly as it was typed.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/e2e_support.h"
#include "support/test_support.h"

namespace qv::test {
namespace {

constexpr std::size_t RecordBytes = 5;

TEST(E2eCompose, BackspacesUndoneSaveTheTuneAsTyped) {
  if (!CanDrive()) GTEST_SKIP() << "Xvfb or xdotool missing (tools/deps.sh installs them)";
  TempDir work;
  std::filesystem::copy_file(std::string(QV_SOURCE_DIR) + "/STANDARD.PAR",
                             work.path() / "QVCONFIG.PAR");
  // From B4: E5 E5 F5 G5 D5, each letter the nearest of its name, with lengths 3 3 3 4 2.
  // Saved three times: as typed, after two Backspaces, after two Ctrl-Z. Keys typed while a
  // preview sounds or a file is written wait in the window's queue, so nothing is waited out.
  // clang-format off
  const std::vector<std::string> actions = {
      "window",
      "key:alt+e 3 alt+e 3 alt+f 3 alt+g 4 alt+d 2",
      "key:F2", "type:Typed", "key:Return",
      "key:BackSpace BackSpace",
      "key:F2", "type:Cut", "key:Return",
      "key:ctrl+z ctrl+z",
      "key:F2", "type:Undone", "key:Return",
      "key:alt+x",
  };
  // clang-format on
  const DriveRun run = Drive(std::string(QV_PROGRAM), work.path(), actions, 40);
  // Alt-X quit at once: the last save holds the Song.
  ASSERT_EQ(run.exitCode, 0) << run.driverLog << run.output;

  const auto lib = work.path() / "LIB";
  const std::string typed = ReadFileBytes(lib / "Typed.TUN");
  const std::string cut = ReadFileBytes(lib / "Cut.TUN");
  const std::string undone = ReadFileBytes(lib / "Undone.TUN");
  struct Note {
    int step;
    char kind;
  };
  const Note tune[] = {{-6, '3'}, {-6, '3'}, {-8, '3'}, {-10, '4'}, {-4, '2'}};
  ASSERT_EQ(typed.size(), RecordBytes * (5 + 2)) << "header, five notes, trailer";
  for (std::size_t k = 0; k < 5; ++k) {
    const std::size_t at = RecordBytes * (k + 1);
    EXPECT_EQ(static_cast<signed char>(typed[at]), tune[k].step) << "note " << k + 1;
    EXPECT_EQ(typed[at + 3], tune[k].kind) << "note " << k + 1;
  }
  EXPECT_EQ(cut.size(), RecordBytes * (3 + 2)) << "two notes deleted";
  EXPECT_EQ(undone, typed);
}

}  // namespace
}  // namespace qv::test
