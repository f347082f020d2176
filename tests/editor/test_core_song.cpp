// The Song model's rules: rounding halves away from zero, the pitch table, kinds, octaves.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "editor/song.h"

namespace qv {
namespace {

TEST(CoreSong, RoundTakesHalvesAwayFromZero) {
  struct Case {
    const char* label;
    double x;
    int expected;
  };
  const Case cases[] = {
      {"699 x 0.5", 699 * 0.5, 350},
      {"277 x 0.5", 277 * 0.5, 139},
      {"262 x 0.125", 262 * 0.125, 33},
      {"125 x 1.5", 125 * 1.5, 188},
      {"0.25 x 10", 0.25 * 10, 3},
      {"0.125 x 10", 0.125 * 10, 1},
      {"-2.5", -2.5, -3},
      {"2.4999", 2.4999, 2},
      {"932 x 8", 932 * 8.0, 7456},
      {"0", 0.0, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(Round(c.x), c.expected) << c.label;
}

TEST(CoreSong, RoundHoldsValuesBeyondIntAtItsEnds) {
  EXPECT_EQ(Round(200 * 1e30), std::numeric_limits<int>::max());
  EXPECT_EQ(Round(-1e30), std::numeric_limits<int>::min());
  EXPECT_EQ(Round(std::nan("")), 0);
}

TEST(CoreSong, PitchTableHoldsTheStaffAndItsGaps) {
  struct Case {
    int step;
    int hz;
  };
  const Case cases[] = {{-13, 932}, {-12, 880}, {-8, 699}, {-7, -1},  {-1, -1}, {0, 494},
                        {2, 440},   {7, -1},    {9, 311},  {12, 262}, {13, -1}, {14, 0}};
  for (const Case& c : cases) EXPECT_EQ(PitchTable(c.step), c.hz) << "step=" << c.step;
  EXPECT_FALSE(IsValidStep(-14));
  EXPECT_FALSE(IsValidStep(15));
  EXPECT_EQ(PitchTable(15), -1);
}

TEST(CoreSong, OctaveNamesByCode) {
  const std::pair<double, std::string> cases[] = {
      {0.125, "24 down"}, {0.25, "16 down"}, {0.5, "8 down"}, {1.0, "normal"},
      {2.0, "8 up"},      {4.0, "16 up"},    {8.0, "24 up"},
  };
  for (const auto& [factor, name] : cases)
    EXPECT_EQ(OctaveName(Round(factor * 10)), name) << "factor=" << factor;
}

TEST(CoreSong, KindsAndTheirValues) {
  const std::string kinds = "12345xyz{|!@#$%[] ";
  const int values[] = {1, 2, 3, 4, 5, 1, 2, 3, 4, 5, 1, 2, 3, 4, 5, 0, 0, 0};
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    const char k = kinds[i];
    SCOPED_TRACE(std::string("kind '") + k + "'");
    EXPECT_EQ(KindValue(k), values[i]);
    EXPECT_EQ(IsNoteKind(k), i < 10);
    EXPECT_EQ(IsDottedKind(k), i >= 5 && i < 10);
    EXPECT_EQ(IsRestKind(k), i >= 10 && i < 15);
  }
  EXPECT_EQ(UndottedKind('x'), '1');
  EXPECT_EQ(UndottedKind('|'), '5');
  EXPECT_EQ(UndottedKind('3'), '3');
}

}  // namespace
}  // namespace qv
