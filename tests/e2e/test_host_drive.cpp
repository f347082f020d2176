// The window driver and the SDL host end to end, with a small program of the host's own:
// sound before and after the window opens, measured in samples; keys typed as xdotool key
// names arriving as DOS codes; the picture at 4:3; the exit code.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/e2e_support.h"
#include "support/test_support.h"

namespace qv::test {
namespace {

TEST(HostDrive, ProbeSoundsKeysPictureAndExitCode) {
  if (!CanDrive()) GTEST_SKIP() << "Xvfb or xdotool missing (tools/deps.sh installs them)";
  TempDir work;
  const auto shot = work.path() / "probe.png";
  std::vector<std::string> actions = {"window", "key:shift+1 alt+1 p F1 Up ctrl+Next Escape"};
  if (CanShoot()) actions.push_back("shot:" + shot.string());
  actions.push_back("key:alt+x");
  const DriveRun run = Drive(QV_HOST_PROBE, work.path(), actions);

  EXPECT_EQ(run.exitCode, 7) << run.driverLog << run.output;
  // Shift-1 is '!', Alt-1 gives only its code, and the rest as the key table says.
  const std::string keys =
      "ready\nkey 33\next 120\nkey 112\next 59\next 72\next 118\nkey 27\next 45\n";
  EXPECT_NE(run.output.find(keys), std::string::npos) << run.output;

  // 440 Hz for 100 ms joined to 880 Hz for 30 ms before the window, then (after the long
  // wait for keys) 1000 Hz for 120 ms on 'p': exact lengths in samples, the right pitches.
  const auto groups = SoundGroups(run.audio, 100 * 48);
  ASSERT_EQ(groups.size(), 2u) << "audio samples: " << run.audio.size();
  EXPECT_EQ(groups[0].sounding, (100 + 30) * 48);
  EXPECT_EQ(groups[1].sounding, 120 * 48);
  EXPECT_NEAR(EstimateFreqHz(run.audio, groups[0].start, 90 * 48), 440.0, 1.0);
  EXPECT_NEAR(EstimateFreqHz(run.audio, groups[0].end - 25 * 48, 25 * 48), 880.0, 2.0);
  EXPECT_NEAR(EstimateFreqHz(run.audio, groups[1].start, 100 * 48), 1000.0, 2.0);

  if (CanShoot()) {
    // The top-left quarter of the 640 x 200 screen is white: 320 of 640 columns, and
    // 100 rows shown 2.4 times as tall, 240 of 480.
    int width = 0, height = 0;
    std::vector<std::uint8_t> grey;
    ASSERT_TRUE(ReadPngGray(shot, width, height, grey));
    ASSERT_EQ(width, 640);
    ASSERT_EQ(height, 480);
    int whiteColumns = 0, whiteRows = 0;
    for (int x = 0; x < width; ++x) whiteColumns += grey[x] > 128;
    for (int y = 0; y < height; ++y) whiteRows += grey[y * width] > 128;
    EXPECT_NEAR(whiteColumns, 320, 1);
    EXPECT_NEAR(whiteRows, 240, 1);
  }
}

}  // namespace
}  // namespace qv::test
