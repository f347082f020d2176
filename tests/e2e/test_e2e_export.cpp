// qv in a real window writes a tune entered with a repeat as BASIC PLAY statements: F7,
// "BASIC" in the list, and OUTPUT holds the .bas file with the repeat written out.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/e2e_support.h"
#include "support/test_support.h"

namespace qv::test {
namespace {

TEST(E2eExport, TuneWithARepeatAsBasic) {
  if (!CanDrive()) GTEST_SKIP() << "Xvfb or xdotool missing (tools/deps.sh installs them)";
  TempDir work;
  std::filesystem::copy_file(std::string(QV_SOURCE_DIR) + "/STANDARD.PAR",
                             work.path() / "QVCONFIG.PAR");
  // The tune: B4 quarter, RepeatBegin, C5 eighth, RepeatEnd, D5 half. Keys typed while a
  // preview sounds wait in the window's queue, so none is waited out. "BASIC" is the sixth
  // form in the list.
  const std::vector<std::string> actions = {
      "window",           "key:3",     "key:bracketleft", "key:Up 4",
      "key:bracketright", "key:Up 2",  "key:F7",          "key:Down Down Down Down Down",
      "key:Return",       "key:alt+x", "type:y",
  };
  const DriveRun run = Drive(std::string(QV_PROGRAM), work.path(), actions, 40);
  ASSERT_EQ(run.exitCode, 0) << run.driverLog << run.output;

  EXPECT_EQ(ReadFileBytes(work.path() / "OUTPUT" / "NoName.bas"),
            "5000 PLAY\"O2B8O3C16C16D4\"\r\n");
}

}  // namespace
}  // namespace qv::test
