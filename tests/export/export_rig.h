// Songs built entry by entry, and an editor on the headless host whose work folder is a
// fresh temporary folder, for the output form tests.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "editor/editor.h"
#include "export/output.h"
#include "platform/headless.h"
#include "support/test_support.h"

namespace qv::test {

// A note at a staff step with the frequency the editor gives it at that octave code.
inline void AddNote(Song& song, int step, char kind = '3', int dur = 200, int octaveCode = 10) {
  const int i = ++song.Count;
  song.Notes[i] =
      NoteRecord{static_cast<std::int8_t>(step), static_cast<std::int16_t>(90 + step * 5 / 2), kind,
                 static_cast<std::uint8_t>(octaveCode)};
  song.Freq[i] = static_cast<std::int16_t>(Round(PitchTable(step) * octaveCode / 10.0));
  song.Dur[i] = static_cast<std::int16_t>(dur);
}

// A rest, RepeatBegin ('[', Dur 0) or RepeatEnd (']', Dur 1).
inline void AddRest(Song& song, char kind = '#', int dur = 200) {
  const int i = ++song.Count;
  song.Notes[i] = NoteRecord{RestStep, RestY, kind, 10};
  song.Freq[i] = 0;
  song.Dur[i] = static_cast<std::int16_t>(kind == '[' ? 0 : kind == ']' ? 1 : dur);
}
inline void AddRepeatBegin(Song& song) {
  AddRest(song, '[');
}
inline void AddRepeatEnd(Song& song) {
  AddRest(song, ']');
}

// Writes the Song in the form the chooser lists as listText. The form is looked up in the
// form table, so that no test depends on the table's order.
inline void WriteForm(Editor& ed, std::string_view listText) {
  for (int k = 1; k <= OutputFormCount; ++k)
    if (OutputFormOf(k).ListText == listText) return WriteOutput(ed, k);
  ADD_FAILURE() << "no output form listed as \"" << listText << "\"";
}

// An editor whose current directory is a fresh temporary folder.
class ExportRig {
 public:
  ExportRig() : hh(dir.path()), ed(hh.host()) {
    ed.config.Foreground = 15;
    ed.config.Background = 0;
  }

  std::filesystem::path OutputPath(const std::string& fileName) const {
    return dir.path() / "OUTPUT" / fileName;
  }
  std::string Output(const std::string& fileName) const {
    return ReadFileBytes(OutputPath(fileName));
  }
  bool InWorkFolder() const { return hh.files.CurrentDir() == dir.path(); }

  TempDir dir;
  HeadlessHost hh;
  Editor ed;
};

}  // namespace qv::test
