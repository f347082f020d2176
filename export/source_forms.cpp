// The Pascal and C source forms: procedures of speaker calls, tone calls, and constant
// tables of frequency and duration pairs with their size MAX.
#include "export/forms.h"

namespace qv {

namespace {

void WriteLine(ExportState& st, const char* text) {
  st.OutputFile.Write(text);
  st.OutputFile.WriteLn();
}

// One "(F,D)" or "{F,D}" pair of a table in 3-column fields; seven pairs to a line, the
// first line counting the zero pair of the header.
void WritePair(Editor& ed, ExportState& st, int i, const char* open, const char* close) {
  ++st.EntryCount;
  st.OutputFile.Write(open);
  st.OutputFile.WriteInt(ed.song.Freq[i], 3);
  st.OutputFile.Write(",");
  st.OutputFile.WriteInt(ExportedDuration(ed.song, i), 3);
  st.OutputFile.Write(close);
  if (st.EntryCount % 7 == 0) st.OutputFile.WriteLn();
}

}  // namespace

// --- Pascal 1: a procedure of Sound, Delay, NoSound lines -------------------------------

bool Pascal1Header(Editor& ed, ExportState& st) {
  if (!CreateOutputFile(ed, st, ed.song.Name + ".pas")) return false;
  WriteLine(st, "{ When use this procedure, make sure your program have \"uses Crt;\" }");
  WriteLine(st, "procedure Melody;");
  WriteLine(st, "begin");
  return true;
}

void Pascal1Entry(Editor& ed, ExportState& st, int i) {
  WriteShapedEntry(ed, st, i, {"  Sound(", ");  Delay(", ");  NoSound;", true});
}

void Pascal1Trailer(Editor&, ExportState& st) {
  WriteLine(st, "end;");
}

// --- Pascal 2: a constant table melody[0..MAX,1..2] -------------------------------------

bool Pascal2Header(Editor& ed, ExportState& st) {
  if (!CreateOutputFile(ed, st, ed.song.Name + ".pas")) return false;
  st.EntryCount = 1;
  WriteLine(st, "const");
  WriteLine(st, "  melody : array[0..MAX,1..2] of integer = (");
  st.OutputFile.Write("(  0,  0)");
  return true;
}

void Pascal2Entry(Editor& ed, ExportState& st, int i) {
  WritePair(ed, st, i, ",(", ")");
}

void Pascal2Trailer(Editor&, ExportState& st) {
  WriteLine(st, ");");
  st.OutputFile.Write("  MAX = ");
  st.OutputFile.WriteInt(st.EntryCount - 1);
  WriteLine(st, ";   { >>> Put this statment before the MELODY array!!! <<< }");
}

// --- C: a function of tone calls ---------------------------------------------------------

bool CToneHeader(Editor& ed, ExportState& st) {
  if (!CreateOutputFile(ed, st, ed.song.Name + ".c")) return false;
  WriteLine(st, "#include \"tone.c\"");
  WriteLine(st, "melody()");
  WriteLine(st, "{");
  return true;
}

void CToneEntry(Editor& ed, ExportState& st, int i) {
  WriteShapedEntry(ed, st, i, {"  tone(", ",", ");", true});
}

void CToneTrailer(Editor&, ExportState& st) {
  WriteLine(st, "}");
}

// --- C array: an initialised table melody[][2] --------------------------------------------

bool CArrayHeader(Editor& ed, ExportState& st) {
  if (!CreateOutputFile(ed, st, ed.song.Name + ".c")) return false;
  st.EntryCount = 1;
  WriteLine(st, "#include <dos.h>");
  WriteLine(st, "int melody[][2] = {");
  st.OutputFile.Write("{  0,  0}");
  return true;
}

void CArrayEntry(Editor& ed, ExportState& st, int i) {
  WritePair(ed, st, i, ",{", "}");
}

void CArrayTrailer(Editor&, ExportState& st) {
  WriteLine(st, "};");
  st.OutputFile.Write("#define MAX ");
  st.OutputFile.WriteInt(st.EntryCount - 1);
  st.OutputFile.WriteLn();
}

// --- Turbo C: a function of sound, delay, nosound lines ------------------------------------

bool TurboCHeader(Editor& ed, ExportState& st) {
  if (!CreateOutputFile(ed, st, ed.song.Name + ".c")) return false;
  WriteLine(st, "#include <dos.h>");
  WriteLine(st, "melody()");
  WriteLine(st, "{");
  WriteLine(st, "  delay(0);");
  return true;
}

void TurboCEntry(Editor& ed, ExportState& st, int i) {
  WriteShapedEntry(ed, st, i, {"  sound(", ");  delay(", ");  nosound();", true});
}

void TurboCTrailer(Editor&, ExportState& st) {
  WriteLine(st, "}");
}

}  // namespace qv
