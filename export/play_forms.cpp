// The PLAY-string forms (BASIC, ANSI, Standard): one writer turns an entry into octave,
// letter, sharp, pause, length and dot, and each form's entry writer names its own way of
// writing out a full line.
#include <string>

#include "export/forms.h"

namespace qv {

namespace {

constexpr std::size_t FullLine = 70;  // a PlayLine this long is written out
constexpr char Esc = 27, ShiftOut = 14;
const std::string AnsiOpening = std::string(1, Esc) + "[M ";

// Octave shift of a note's OctaveCode; codes outside the seven the editor makes shift by 0.
int OctaveShift(int octaveCode) {
  static constexpr struct {
    int code, shift;
  } Shifts[] = {{1, -3}, {3, -2}, {5, -1}, {10, 0}, {20, 1}, {40, 2}, {80, 3}};
  for (const auto& s : Shifts)
    if (s.code == octaveCode) return s.shift;
  return 0;
}

// Length number of a Kind's note value (whole = 2, not 1), halved above TempoFactor 1.0
// and doubled below 0.5.
int PlayLength(char kind, double tempoFactor) {
  static constexpr int ByValue[6] = {8, 2, 4, 8, 16, 32};  // [0]: a kind with no value
  int length = ByValue[KindValue(kind)];
  if (tempoFactor > 1.0) length /= 2;
  if (tempoFactor < 0.5) length *= 2;
  return length;
}

std::string BasicOpening(int lineNumber) {
  return std::to_string(lineNumber) + " PLAY\"";
}

// Each form's way of writing out its PlayLine, and of starting the next line after a full
// one. BASIC: a numbered PLAY statement per line.
void WriteBasicStatement(ExportState& st) {
  st.OutputFile.Write(st.PlayLine);
  st.OutputFile.Write("\"");
  st.OutputFile.WriteLn();
}

void EndBasicLine(ExportState& st) {
  WriteBasicStatement(st);
  st.LineNumber += 5;
  st.PlayLine = BasicOpening(st.LineNumber);
}

// ANSI: music sequences one after another on one line.
void WriteAnsiSequence(ExportState& st) {
  st.OutputFile.Write(st.PlayLine);
  st.OutputFile.WriteChar(' ');
  st.OutputFile.WriteChar(ShiftOut);
}

void EndAnsiLine(ExportState& st) {
  WriteAnsiSequence(st);
  st.PlayLine = AnsiOpening;
}

// Standard: plain lines.
void WriteStandardLine(ExportState& st) {
  st.OutputFile.Write(st.PlayLine);
  st.OutputFile.WriteLn();
}

void EndStandardLine(ExportState& st) {
  WriteStandardLine(st);
  st.PlayLine.clear();
}

// Adds one entry's PLAY text to the PlayLine; a line this full is written out the form's way.
void AddPlayText(Editor& ed, ExportState& st, int i, void (*endLine)(ExportState&)) {
  st.PlayLine += PlayText(ed.song.Notes[i], ed.song.TempoFactor, st.OctaveChar);
  if (st.PlayLine.size() >= FullLine) endLine(st);
}

}  // namespace

std::string PlayText(const NoteRecord& note, double tempoFactor, char& octaveChar) {
  std::string text;
  if (note.Step == RestStep) {
    text = "P";
  } else {
    static constexpr char Letters[] = "ABCDEFG";
    const int step = note.Step;
    const int degree = (step > 12 ? step - 12 : 12 - step) / 2;
    char letter;
    int digit;
    if (degree <= 6) {
      letter = Letters[(degree + 2) % 7];
      digit = 2;
    } else {
      letter = Letters[(degree - 5) % 7];
      digit = 3;
    }
    digit += OctaveShift(note.OctaveCode);
    if (digit < 0) digit = 0;
    const char octave = static_cast<char>('0' + digit);
    if (octave != octaveChar) {
      text += 'O';
      text += octave;
      octaveChar = octave;
    }
    text += letter;
    if (step % 2 != 0) text += '+';
  }
  text += std::to_string(PlayLength(note.Kind, tempoFactor));
  if (IsDottedKind(note.Kind)) text += '.';
  return text;
}

bool BasicHeader(Editor& ed, ExportState& st) {
  if (!CreateOutputFile(ed, st, ed.song.Name + ".bas")) return false;
  st.LineNumber = 5000;
  st.PlayLine = BasicOpening(st.LineNumber);
  st.OctaveChar = 0;
  return true;
}

void BasicEntry(Editor& ed, ExportState& st, int i) {
  AddPlayText(ed, st, i, EndBasicLine);
}

// A PLAY statement with an empty string stops a BASIC interpreter ("Missing operand"), so
// a line with no entry on it (an empty Song, or after a line written out full) is left out.
void BasicTrailer(Editor&, ExportState& st) {
  if (st.PlayLine != BasicOpening(st.LineNumber)) WriteBasicStatement(st);
}

bool AnsiHeader(Editor& ed, ExportState& st) {
  if (!CreateOutputFile(ed, st, ed.song.Name + ".ans")) return false;
  st.PlayLine = AnsiOpening;
  st.OctaveChar = 0;
  return true;
}

void AnsiEntry(Editor& ed, ExportState& st, int i) {
  AddPlayText(ed, st, i, EndAnsiLine);
}

void AnsiTrailer(Editor&, ExportState& st) {
  WriteAnsiSequence(st);
  st.OutputFile.WriteLn();
}

bool StandardHeader(Editor& ed, ExportState& st) {
  if (!CreateOutputFile(ed, st, ed.song.Name + ".asc")) return false;
  st.PlayLine.clear();
  st.OctaveChar = 0;
  return true;
}

void StandardEntry(Editor& ed, ExportState& st, int i) {
  AddPlayText(ed, st, i, EndStandardLine);
}

void StandardTrailer(Editor&, ExportState& st) {
  WriteStandardLine(st);
}

}  // namespace qv
