// qv on the SDL host in a real window: its start-up sweep as the sound card received it,
// sample for sample, and Alt-X ending it with exit code 0.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/e2e_support.h"
#include "platform/tonegen.h"
#include "support/test_support.h"

namespace qv::test {
namespace {

TEST(HostQvWindow, StartUpSweepIsSampleExactAndAltXEnds) {
  if (!CanDrive()) GTEST_SKIP() << "Xvfb or xdotool missing (tools/deps.sh installs them)";
  TempDir work;
  std::filesystem::copy_file(std::string(QV_SOURCE_DIR) + "/STANDARD.PAR",
                             work.path() / "QVCONFIG.PAR");
  const DriveRun run = Drive(std::string(QV_PROGRAM), work.path(), {"window", "key:alt+x"});
  EXPECT_EQ(run.exitCode, 0) << run.driverLog << run.output;

  // The sweep is the first sound, so the generator starts it at phase 0: the sounding
  // samples (any gaps a busy machine left taken out) are exactly its rendering.
  std::vector<ToneEvent> sweep;
  for (int f = 150; f <= 1200; f += 50) sweep.push_back({f, 40});
  const auto expected = RenderTones(sweep);
  std::vector<std::int16_t> sounding;
  for (std::int16_t v : run.audio)
    if (v != 0) sounding.push_back(v);
  ASSERT_EQ(sounding.size(), 22u * 40 * 48) << "audio samples: " << run.audio.size();
  for (std::size_t i = 0; i < sounding.size(); ++i)
    ASSERT_EQ(sounding[i], expected[i]) << "sample " << i << " of tone " << i / 1920;
}

}  // namespace
}  // namespace qv::test
