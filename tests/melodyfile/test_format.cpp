// The melody file record layout: packing, the stored Y scale and the stored tempo.
#include <gtest/gtest.h>

#include <limits>

#include "melodyfile/format.h"

namespace qv::melody {
namespace {

std::string Bytes(const Record5& r) {
  return std::string(r.begin(), r.end());
}

TEST(MelodyFormat, TwoEntryFileByteForByte) {
  // A B4 quarter of class 4 at Y 90 with normal octave, a class-1 rest, TempoFactor 1.0.
  std::string file;
  file += Bytes(Pack({0, VersionMark, 0, 0}));
  file += Bytes(Pack({0, static_cast<std::int16_t>(EncodeY(90)), '4', 10}));
  file += Bytes(Pack({14, static_cast<std::int16_t>(EncodeY(170)), '!', 10}));
  file += Bytes(Pack({0, StoredTempo(1.0), 0, 0}));
  const std::string expected(
      "\x00\xA0\x00\x00\x00"
      "\x00\x94\x00\x34\x0A"
      "\x0E\x14\x01\x21\x0A"
      "\x00\x64\x00\x00\x00",
      20);
  EXPECT_EQ(file, expected);
}

TEST(MelodyFormat, UnpackIsPackReversed) {
  const MelodyRecord records[] = {{-13, 100, '1', 1},
                                  {14, 276, ']', 80},
                                  {0, -1, 0, 255},
                                  {127, 32767, 255, 0},
                                  {-128, -32768, 7, 3}};
  for (const MelodyRecord& r : records) {
    MelodyRecord back = Unpack(Pack(r));
    EXPECT_EQ(back.Step, r.Step) << "Y=" << r.Y;
    EXPECT_EQ(back.Y, r.Y);
    EXPECT_EQ(back.Kind, r.Kind) << "Y=" << r.Y;
    EXPECT_EQ(back.OctaveCode, r.OctaveCode) << "Y=" << r.Y;
  }
  EXPECT_EQ(Pack({-13, 0, 0, 0})[0], 0xF3) << "Step -13 is stored as F3";
  EXPECT_EQ(Bytes(Pack({0, StoredTempo(0.75), 0, 0})).substr(1, 2), std::string("\x4B\x00", 2));
}

// A version 1.5 record: Step, an unused byte, the stored Y, Kind; no octave.
TEST(MelodyFormat, Version15RecordsReadTheirFields) {
  struct Case {
    Record5 bytes;
    MelodyRecord fields;
  };
  const Case cases[] = {
      {{0x00, 0x55, 0x94, 0x00, '4'}, {0, 148, '4', 0}},
      {{0xF3, 0xFF, 0x64, 0x00, 'x'}, {-13, 100, 'x', 0}},
      {{0x0E, 0x00, 0x14, 0x01, '!'}, {14, 276, '!', 0}},
      {{0x80, 0x12, 0x00, 0x80, 0xFF}, {-128, -32768, 0xFF, 0}},
  };
  for (const Case& c : cases) {
    const MelodyRecord r = UnpackVersion15(c.bytes);
    const std::string name = "record " + std::to_string(c.fields.Y);
    EXPECT_EQ(r.Step, c.fields.Step) << name;
    EXPECT_EQ(r.Y, c.fields.Y) << name;
    EXPECT_EQ(r.Kind, c.fields.Kind) << name;
    EXPECT_EQ(r.OctaveCode, 0) << name;
  }
}

TEST(MelodyFormat, EveryStoredYRoundTrips) {
  const int table[][2] = {{60, 100},  {65, 108},  {70, 116},  {75, 124},  {80, 132},
                          {85, 140},  {90, 148},  {95, 156},  {100, 164}, {105, 172},
                          {110, 180}, {115, 188}, {120, 196}, {170, 276}};
  for (const auto& row : table) {
    EXPECT_EQ(EncodeY(row[0]), row[1]) << "Y=" << row[0];
    EXPECT_EQ(DecodeY(row[1]), row[0]) << "stored=" << row[1];
  }
}

TEST(MelodyFormat, DecodeYTruncatesTowardZero) {
  const int cases[][2] = {{92, 55},  {93, 60},  {99, 60}, {100, 60},
                          {107, 60}, {108, 65}, {84, 50}, {0, 0}};
  for (const auto& c : cases) EXPECT_EQ(DecodeY(c[0]), c[1]) << "stored=" << c[0];
}

TEST(MelodyFormat, StoredTempoRoundsHalvesAwayAndClamps) {
  const struct {
    double factor;
    int stored;
  } cases[] = {{0.75, 75},      {1.234, 123},
               {0.125, 13},     {1.0, 100},
               {1.5, 150},      {-0.125, -13},
               {0.0, 0},        {327.67, 32767},
               {400.0, 32767},  {-400.0, -32768},
               {1000.0, 32767}, {-1000.0, -32768},
               {1e300, 32767},  {std::numeric_limits<double>::infinity(), 32767}};
  for (const auto& c : cases) EXPECT_EQ(StoredTempo(c.factor), c.stored) << "factor=" << c.factor;
}

}  // namespace
}  // namespace qv::melody
