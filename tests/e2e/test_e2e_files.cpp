// qv in a real window keeps a tune through a melody file: entered, played, saved with F2
// under a typed name, cleared with F9, loaded with F3, played again the same.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/e2e_support.h"
#include "support/test_support.h"

namespace qv::test {
namespace {

constexpr int SamplesPerMs = 48;  // the driver captures 48000 Hz

TEST(E2eFiles, SavedTuneLoadsAndPlaysTheSame) {
  if (!CanDrive()) GTEST_SKIP() << "Xvfb or xdotool missing (tools/deps.sh installs them)";
  TempDir work;
  std::filesystem::copy_file(std::string(QV_SOURCE_DIR) + "/STANDARD.PAR",
                             work.path() / "QVCONFIG.PAR");
  // STANDARD.PAR: a quarter is 400 ms, an eighth 200 ms, a half 800 ms; tempo factor 1.0.
  // The tune: B4 quarter, C5 eighth, D5 half, 1400 ms in all when played.
  // Each note's preview is heard out, so that previews never join into one sound, and
  // playback drops keys typed while it sounds, so each F4 is heard out too.
  const std::vector<std::string> actions = {
      "window",    "key:3",  "quiet:150",  "key:Up 4", "quiet:150", "key:Up 2",
      "quiet:150", "key:F4", "quiet:150",  "key:F2",   "type:Tune", "key:Return",
      "key:F9",    "key:F3", "key:Return", "key:F4",   "quiet:150", "key:alt+x",
  };
  const DriveRun run = Drive(std::string(QV_PROGRAM), work.path(), actions, 40);
  ASSERT_EQ(run.exitCode, 0) << run.driverLog << run.output;

  const std::string file = ReadFileBytes(work.path() / "LIB" / "Tune.TUN");
  EXPECT_EQ(file.size(), 25u) << "header, three notes, trailer";

  // The two playbacks are the only sounds of 1400 ms without a gap (the sweep is 880 ms,
  // the previews are single notes).
  const long long playLength = 1400LL * SamplesPerMs;
  std::vector<SoundSpan> plays;
  for (const SoundSpan& span : SoundSpans(run.audio))
    if (span.length == playLength) plays.push_back(span);
  ASSERT_EQ(plays.size(), 2u) << "audio samples: " << run.audio.size() << "\n" << run.output;

  struct Part {
    int fromMs, lengthMs;
    double hz;
  };
  const Part parts[] = {{0, 400, 494}, {400, 200, 523}, {600, 800, 587}};
  for (const SoundSpan& play : plays) {
    for (const Part& p : parts) {
      // Leave out a few ms at each join, where the edges of two tones meet.
      const long long from = play.start + (p.fromMs + 5) * SamplesPerMs;
      const long long length = (p.lengthMs - 10) * SamplesPerMs;
      EXPECT_NEAR(EstimateFreqHz(run.audio, from, length), p.hz, 2.0)
          << "play at sample " << play.start << ", note from " << p.fromMs << " ms";
    }
  }
}

}  // namespace
}  // namespace qv::test
