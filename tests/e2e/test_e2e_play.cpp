// qv in a real window, heard through SDL's disk audio driver: a short tune typed with its
// previews, then F4 with its repeat; every tone's pitch and length checked in samples.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/e2e_support.h"
#include "platform/tonegen.h"
#include "support/test_support.h"

namespace qv::test {
namespace {

constexpr int SamplesPerMs = AudioRate / 1000;

std::vector<std::int16_t> Sounding(const std::vector<std::int16_t>& samples) {
  std::vector<std::int16_t> out;
  for (std::int16_t s : samples)
    if (s != 0) out.push_back(s);
  return out;
}

TEST(E2ePlay, TypedTuneAndF4AreHeardSampleExact) {
  if (!CanDrive()) GTEST_SKIP() << "Xvfb or xdotool missing (tools/deps.sh installs them)";
  TempDir work;
  std::filesystem::copy_file(std::string(QV_SOURCE_DIR) + "/STANDARD.PAR",
                             work.path() / "QVCONFIG.PAR");
  // STANDARD.PAR: quarter 400 ms, eighth 200, sixteenth 100. The cursor starts on B4.
  // The tune: [ B4/8 C5/8 ] D5/4 rest/8 E5/16. Each preview is heard out before the next
  // key (the repeat bars and the rest have none); the last one is followed by more silence
  // than F4 holds anywhere (its rest is 200 ms), so F4 stands apart. F4 is heard out before
  // Alt-X and the answer to "Quit?", as playback drops keys typed while it sounds.
  const std::vector<std::string> actions = {
      "window",     "key:bracketleft",
      "key:4",  // B4 eighth
      "quiet:150",  "key:Up",
      "key:4",  // C5 eighth
      "quiet:150",  "key:bracketright", "key:Up",
      "key:3",  // D5 quarter
      "quiet:150",
      "key:dollar",  // eighth rest
      "key:Up",
      "key:5",  // E5 sixteenth
      "quiet:400",  "key:F4",           "quiet:400", "key:alt+x", "type:y",
  };
  const DriveRun run = Drive(std::string(QV_PROGRAM), work.path(), actions, 40);
  ASSERT_EQ(run.exitCode, 0) << run.driverLog << run.output;

  // Everything the program sounded, in order: the start-up sweep, the four previews (the
  // repeat bars and the rest have none), then F4: the section twice, the RepeatEnd's
  // 1 ms of silence, D5, the rest, E5.
  std::vector<ToneEvent> expected;
  for (int hz = 150; hz <= 1200; hz += 50) expected.push_back({hz, 40});
  const std::vector<ToneEvent> previews = {{494, 200}, {523, 200}, {587, 400}, {659, 100}};
  const std::vector<ToneEvent> played = {{494, 200}, {523, 200}, {494, 200}, {523, 200},
                                         {0, 1},     {587, 400}, {0, 200},   {659, 100}};
  expected.insert(expected.end(), previews.begin(), previews.end());
  expected.insert(expected.end(), played.begin(), played.end());

  // F4 is the last stretch of sound; nothing else after the previews comes within 300 ms
  // of it.
  const auto groups = SoundGroups(run.audio, 300 * SamplesPerMs);
  ASSERT_FALSE(groups.empty());
  const SoundGroup& play = groups.back();
  long long playSamples = 0, playSounding = 0;
  for (const ToneEvent& e : played) {
    playSamples += e.durationMs * SamplesPerMs;
    if (e.freqHz != 0) playSounding += e.durationMs * SamplesPerMs;
  }
  EXPECT_EQ(play.sounding, playSounding) << "sounding samples of F4";
  EXPECT_EQ(play.end - play.start, playSamples)
      << "F4 from its first to its last sample: any difference is a gap between entries";

  // Each tone of F4 at its place: the right pitch, and silence where the RepeatEnd and
  // the rest stand.
  long long at = play.start;
  for (std::size_t k = 0; k < played.size(); ++k) {
    const ToneEvent& e = played[k];
    const long long length = e.durationMs * SamplesPerMs;
    if (e.freqHz == 0) {
      EXPECT_EQ(SoundingSamples(run.audio, at, at + length), 0) << "F4 entry " << k;
    } else {
      EXPECT_EQ(SoundingSamples(run.audio, at, at + length), length) << "F4 entry " << k;
      // A few ms are left out at each join, where the edges of two tones meet.
      EXPECT_NEAR(EstimateFreqHz(run.audio, at + 5 * SamplesPerMs, length - 10 * SamplesPerMs),
                  e.freqHz, 2.0)
          << "F4 entry " << k;
    }
    at += length;
  }

  // The whole sound, silences left out, is exactly what the tone generator makes of the
  // expected tones: every length right to the sample and every wave in phase.
  const std::vector<std::int16_t> heard = Sounding(run.audio);
  const std::vector<std::int16_t> wanted = Sounding(RenderTones(expected));
  ASSERT_EQ(heard.size(), wanted.size()) << "sounding samples in all";
  std::size_t firstDiff = 0;
  while (firstDiff < heard.size() && heard[firstDiff] == wanted[firstDiff]) ++firstDiff;
  EXPECT_EQ(firstDiff, heard.size()) << "first differing sounding sample";
}

}  // namespace
}  // namespace qv::test
