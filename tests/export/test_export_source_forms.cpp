// The Pascal and C source forms written byte for byte into OUTPUT: headers, entry lines,
// the pair tables with their line breaks and field widths, trailers and MAX.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>

#include "support/rig.h"

namespace qv::test {
namespace {

std::string Lines(std::initializer_list<std::string> lines) {
  std::string out;
  for (const auto& line : lines) out += line + "\r\n";
  return out;
}

std::string Repeat(const std::string& text, int times) {
  std::string out;
  for (int k = 0; k < times; ++k) out += text;
  return out;
}

void AddGs(Song& song, int n) {
  for (int k = 0; k < n; ++k) AddNote(song, 4, '3', 200);  // G4, 392 Hz
}

const std::string PascalHead =
    "{ When use this procedure, make sure your program have \"uses Crt;\" }";
const std::string MaxLine = "  MAX = ";
const std::string MaxComment = ";   { >>> Put this statment before the MELODY array!!! <<< }";

struct FormCase {
  const char* name;
  const char* form;
  std::function<void(Song&)> build;
  const char* file;
  std::string bytes;
};

TEST(SourceForms, WriteByteExactFiles) {
  const FormCase cases[] = {
      {"Pascal 1 empty", "Pascal 1", [](Song&) {}, "NoName.pas",
       Lines({PascalHead, "procedure Melody;", "begin", "end;"})},
      {"Pascal 1 note and rest at tempo 1.5", "Pascal 1",
       [](Song& s) {
         AddNote(s, 4, '3', 200);
         AddRest(s, '#', 201);
         s.TempoFactor = 1.5;
       },
       "NoName.pas",
       Lines({PascalHead, "procedure Melody;", "begin", "  Sound(392);  Delay(300);  NoSound;",
              "  Sound(0);  Delay(302);  NoSound;", "end;"})},
      {"Pascal 2 empty", "Pascal 2", [](Song&) {}, "NoName.pas",
       Lines({"const", "  melody : array[0..MAX,1..2] of integer = (", "(  0,  0));",
              MaxLine + "0" + MaxComment})},
      {"Pascal 2 eight entries", "Pascal 2", [](Song& s) { AddGs(s, 8); }, "NoName.pas",
       Lines({"const", "  melody : array[0..MAX,1..2] of integer = (",
              "(  0,  0)" + Repeat(",(392,200)", 6), ",(392,200),(392,200));",
              MaxLine + "8" + MaxComment})},
      {"Pascal 2 six entries", "Pascal 2", [](Song& s) { AddGs(s, 6); }, "NoName.pas",
       Lines({"const", "  melody : array[0..MAX,1..2] of integer = (",
              "(  0,  0)" + Repeat(",(392,200)", 6), ");", MaxLine + "6" + MaxComment})},
      {"Pascal 2 four-digit fields and a short rest", "Pascal 2",
       [](Song& s) {
         AddNote(s, -13, '1', 1000, 20);  // A#6 1864 Hz
         AddRest(s, '%', 7);
       },
       "NoName.pas",
       Lines({"const", "  melody : array[0..MAX,1..2] of integer = (",
              "(  0,  0),(1864,1000),(  0,  7));", MaxLine + "2" + MaxComment})},
      {"C empty", "C ", [](Song&) {}, "NoName.c",
       Lines({"#include \"tone.c\"", "melody()", "{", "}"})},
      {"C two notes with a repeat", "C ",
       [](Song& s) {
         AddNote(s, 4, '3', 200);
         AddRepeatEnd(s);
         AddNote(s, -12, '4', 100);
       },
       "NoName.c",
       Lines({"#include \"tone.c\"", "melody()", "{", "  tone(392,200);", "  tone(392,200);",
              "  tone(880,100);", "}"})},
      {"C array empty", "C array", [](Song&) {}, "NoName.c",
       Lines({"#include <dos.h>", "int melody[][2] = {", "{  0,  0}};", "#define MAX 0"})},
      {"C array six entries", "C array", [](Song& s) { AddGs(s, 6); }, "NoName.c",
       Lines({"#include <dos.h>", "int melody[][2] = {", "{  0,  0}" + Repeat(",{392,200}", 6),
              "};", "#define MAX 6"})},
      {"C array fifteen entries", "C array", [](Song& s) { AddGs(s, 15); }, "NoName.c",
       Lines({"#include <dos.h>", "int melody[][2] = {", "{  0,  0}" + Repeat(",{392,200}", 6),
              Repeat(",{392,200}", 7), ",{392,200},{392,200}};", "#define MAX 15"})},
      {"Turbo C empty", "Turbo C", [](Song&) {}, "NoName.c",
       Lines({"#include <dos.h>", "melody()", "{", "  delay(0);", "}"})},
      {"Turbo C one note", "Turbo C", [](Song& s) { AddGs(s, 1); }, "NoName.c",
       Lines({"#include <dos.h>", "melody()", "{", "  delay(0);",
              "  sound(392);  delay(200);  nosound();", "}"})},
  };
  for (const auto& c : cases) {
    Rig rig;
    c.build(rig.ed.song);
    WriteForm(rig.ed, c.form);
    EXPECT_EQ(rig.Output(c.file), c.bytes) << "case: " << c.name;
    EXPECT_TRUE(rig.InWorkFolder()) << "case: " << c.name;
    EXPECT_EQ(rig.ed.song.Name, "NoName") << "case: " << c.name;
  }
}

TEST(SourceForms, SameFileNameIsReplacedNotAppended) {
  Rig rig;
  AddGs(rig.ed.song, 2);
  WriteForm(rig.ed, "Pascal 2");
  WriteForm(rig.ed, "Pascal 1");  // after Pascal 2: the one ".pas" file is replaced
  EXPECT_EQ(rig.Output("NoName.pas"),
            Lines({PascalHead, "procedure Melody;", "begin", "  Sound(392);  Delay(200);  NoSound;",
                   "  Sound(392);  Delay(200);  NoSound;", "end;"}));
}

}  // namespace
}  // namespace qv::test
