// The PLAY-string forms: octave digits, letters and sharps, lengths by Kind and tempo,
// dots, the 70-character line rule of BASIC, ANSI and Standard, and their empty files.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "export/forms.h"
#include "support/rig.h"

namespace qv::test {
namespace {

const std::string Esc = "\x1b", SO = "\x0e";

// Quarter C4, quarter D4, half E4 (at octave code 10 unless told otherwise).
void AddCDE(Song& song) {
  AddNote(song, 12, '3', 200);
  AddNote(song, 10, '3', 200);
  AddNote(song, 8, '2', 400);
}

std::string BasicFile(const Song& song) {
  Rig rig;
  rig.ed.song = song;
  WriteForm(rig.ed, "BASIC");
  return rig.Output("NoName.bas");
}

TEST(PlayForms, QuarterQuarterHalfAtEachTempoRange) {
  const struct {
    double tempo;
    bool dottedG;
    const char* text;
  } cases[] = {
      {1.0, false, "O2C8D8E4"},     {1.5, false, "O2C4D4E2"}, {0.25, false, "O2C16D16E8"},
      {1.0, true, "O2C8D8E4O3G8."}, {0.5, false, "O2C8D8E4"}, {0.4999, false, "O2C16D16E8"},
      {1.0001, false, "O2C4D4E2"},
  };
  for (const auto& c : cases) {
    Song song;
    AddCDE(song);
    if (c.dottedG) AddNote(song, 4, 'z', 300, 20);
    song.TempoFactor = c.tempo;
    EXPECT_EQ(BasicFile(song), std::string("5000 PLAY\"") + c.text + "\"\r\n")
        << "tempo=" << c.tempo << " dottedG=" << c.dottedG;
  }
}

TEST(PlayForms, PlayTextOfSingleEntries) {
  const struct {
    const char* name;
    int step;  // RestStep for a rest
    char kind;
    int octaveCode;
    double tempo;
    char octaveBefore;  // 0: no octave written yet
    const char* text;
  } cases[] = {
      {"highest note at 24 up", -13, '3', 80, 1.0, 0, "O6A+8"},
      {"base 2 at code 1", 12, '3', 1, 1.0, 0, "O0C8"},
      {"base 2 at code 3", 0, '3', 3, 1.0, 0, "O0B8"},
      {"base 2 at code 5", 2, '3', 5, 1.0, 0, "O1A8"},
      {"base 3 at code 1", -2, '3', 1, 1.0, 0, "O0C8"},
      {"base 3 at code 40", -12, '3', 40, 1.0, 0, "O5A8"},
      {"flat written as the sharp below", 11, '3', 10, 1.0, 0, "O2C+8"},
      {"sharp in the upper octave", -3, '3', 10, 1.0, 0, "O3C+8"},
      {"same octave as before", 10, '4', 10, 1.0, '2', "D16"},
      {"rest keeps the octave", RestStep, '#', 10, 1.0, '2', "P8"},
      {"rest before any note", RestStep, '!', 10, 1.0, 0, "P2"},
      {"whole note", 8, '1', 10, 1.0, '2', "E2"},
      {"whole note above tempo 1.0", 8, '1', 10, 1.2, '2', "E1"},
      {"sixteenth below tempo 0.5", 8, '5', 10, 0.4, '2', "E64"},
      {"dotted sixteenth", 8, '|', 10, 1.0, '2', "E32."},
      {"dotted whole at tempo 2", 8, 'x', 10, 2.0, '2', "E1."},
      {"rest is never dotted", RestStep, '%', 10, 1.0, '2', "P32"},
  };
  for (const auto& c : cases) {
    NoteRecord note{static_cast<std::int8_t>(c.step), 90, c.kind,
                    static_cast<std::uint8_t>(c.octaveCode)};
    char octave = c.octaveBefore;
    EXPECT_EQ(PlayText(note, c.tempo, octave), c.text) << "case: " << c.name;
  }
}

TEST(PlayForms, OctaveCommandOnlyWhenTheDigitChanges) {
  Song song;
  AddNote(song, 12, '3', 200);  // O2C8
  AddRest(song, '#');           // P8, octave kept
  AddNote(song, 10, '3', 200);  // D8
  AddRepeatBegin(song);
  AddNote(song, -2, '3', 200, 10);  // O3C8
  AddNote(song, 12, '3', 200, 20);  // C4 one octave up is still digit 3: C8
  AddRepeatEnd(song);               // second pass: O3 is still current
  AddNote(song, 12, '3', 200, 5);   // O1C8
  EXPECT_EQ(BasicFile(song), "5000 PLAY\"O2C8P8D8O3C8C8C8C8O1C8\"\r\n");
}

// BASIC writes no PLAY statement with an empty string (an interpreter stops at one), so
// its file stays empty; ANSI and Standard write their empty sequence or line.
TEST(PlayForms, EmptySongGivesAnEmptyBasicFileAndAnEmptySequenceOrLine) {
  const struct {
    const char* form;
    const char* file;
    std::string bytes;
  } cases[] = {
      {"BASIC", "NoName.bas", ""},
      {"ANSI", "NoName.ans", Esc + "[M  " + SO + "\r\n"},
      {"Standard", "NoName.asc", "\r\n"},
  };
  for (const auto& c : cases) {
    Rig rig;
    AddRepeatBegin(rig.ed.song);  // markers alone write nothing
    AddRepeatEnd(rig.ed.song);
    WriteForm(rig.ed, c.form);
    EXPECT_TRUE(std::filesystem::is_regular_file(rig.OutputPath(c.file))) << "form=" << c.form;
    EXPECT_EQ(rig.Output(c.file), c.bytes) << "form=" << c.form;
  }
}

std::string Cs(int n) {  // the PLAY text of n quarter C4s
  std::string text = "O2C8";
  for (int k = 1; k < n; ++k) text += "C8";
  return text;
}

TEST(PlayForms, LineWrittenOutAtSeventyCharacters) {
  // Each quarter C adds 2 characters after the first "O2C8"; the count that brings the
  // line (with its opening text) to exactly 70 is 29 for BASIC, 32 for ANSI, 34 for Standard.
  // ANSI and Standard then end in an empty sequence or line; BASIC ends with the full
  // statement, as it writes none with an empty string.
  const struct {
    const char* form;
    int notes;
    const char* file;
    std::string bytes;
  } cases[] = {
      {"BASIC", 29, "NoName.bas", "5000 PLAY\"" + Cs(29) + "\"\r\n"},
      {"BASIC", 30, "NoName.bas", "5000 PLAY\"" + Cs(29) + "\"\r\n5005 PLAY\"C8\"\r\n"},
      {"BASIC", 28, "NoName.bas", "5000 PLAY\"" + Cs(28) + "\"\r\n"},
      {"ANSI", 32, "NoName.ans", Esc + "[M " + Cs(32) + " " + SO + Esc + "[M  " + SO + "\r\n"},
      {"Standard", 34, "NoName.asc", Cs(34) + "\r\n\r\n"},
      {"Standard", 40, "NoName.asc", Cs(34) + "\r\n" + std::string("C8C8C8C8C8C8") + "\r\n"},
  };
  for (const auto& c : cases) {
    Rig rig;
    for (int k = 0; k < c.notes; ++k) AddNote(rig.ed.song, 12, '3', 200);
    WriteForm(rig.ed, c.form);
    EXPECT_EQ(rig.Output(c.file), c.bytes) << "form=" << c.form << " notes=" << c.notes;
  }
}

TEST(PlayForms, BasicLinesAreNumberedInFives) {
  Rig rig;
  for (int k = 0; k < 70; ++k) AddNote(rig.ed.song, -13, 'z', 300, 80);  // "A+8." each
  WriteForm(rig.ed, "BASIC");
  const std::string file = rig.Output("NoName.bas");
  // 10 + "O6" + 4 per note: the first line takes 15 notes (72 characters), the later 15
  // (70); 70 = 15 + 15 + 15 + 15 + 10.
  const std::string fifteen = "A+8.A+8.A+8.A+8.A+8.A+8.A+8.A+8.A+8.A+8.A+8.A+8.A+8.A+8.A+8.";
  const std::string expected = "5000 PLAY\"O6" + fifteen + "\"\r\n5005 PLAY\"" + fifteen +
                               "\"\r\n5010 PLAY\"" + fifteen + "\"\r\n5015 PLAY\"" + fifteen +
                               "\"\r\n5020 PLAY\"" + fifteen.substr(0, 40) + "\"\r\n";
  EXPECT_EQ(file, expected);
}

}  // namespace
}  // namespace qv::test
