// The repeat-expanding walk of the output command and the rounding of exported durations.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "support/rig.h"

namespace qv::test {
namespace {

// "A [ B ] C": letters are notes (told apart by their Dur), "[" and "]" the markers.
Song SongOf(const std::string& text) {
  Song song;
  std::istringstream in(text);
  std::string token;
  while (in >> token) {
    if (token == "[")
      AddRepeatBegin(song);
    else if (token == "]")
      AddRepeatEnd(song);
    else
      AddNote(song, 0, '3', 100 + token[0]);
  }
  return song;
}

std::string Walked(const Song& song) {
  std::string out;
  for (int i : ExportWalk(song)) {
    if (!out.empty()) out += ' ';
    out += static_cast<char>(song.Dur[i] - 100);
  }
  return out;
}

TEST(ExportWalk, ExpandsRepeatsAndNeverYieldsMarkers) {
  const struct {
    const char* song;
    const char* written;
  } cases[] = {
      {"", ""},
      {"A B C", "A B C"},
      {"A B ] C", "A B A B C"},              // no RepeatBegin: back to the start
      {"A [ B C ] D ] E", "A B C B C D E"},  // the second RepeatEnd finds none pending
      {"[ [ A ]", "A A"},                    // the later RepeatBegin moves the start
      {"[ ] A", "A"},
      {"A [ B ]", "A B B"},  // a trailing RepeatEnd
      {"A B ]", "A B A B"},
      {"] A", "A"},
      {"[ ]", ""},
      {"A [ B ] C [ D ] E", "A B B C D D E"},  // each RepeatBegin arms a new repeat
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Walked(SongOf(c.song)), c.written) << "song=\"" << c.song << "\"";
  }
}

TEST(ExportWalk, NegativeDurationDoesNotStallTheWalk) {
  Song song = SongOf("A B");
  song.Dur[1] = -5;  // only a broken parameter file gives this
  EXPECT_EQ(Walked(song), "B");
}

TEST(ExportedDuration, RoundsHalvesAwayFromZero) {
  const struct {
    int dur;
    double tempo;
    int exported;
  } cases[] = {{201, 1.5, 302}, {200, 1.0, 200}, {200, 0.75, 150},
               {125, 1.5, 188}, {3, 0.5, 2},     {1000, 2.0, 2000}};
  for (const auto& c : cases) {
    Song song;
    AddNote(song, 4, '3', c.dur);
    song.TempoFactor = c.tempo;
    EXPECT_EQ(ExportedDuration(song, 1), c.exported) << "dur=" << c.dur << " tempo=" << c.tempo;
  }
}

}  // namespace
}  // namespace qv::test
