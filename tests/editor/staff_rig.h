// Rigs for the staff and cursor tests: a bare editor on an empty headless screen for
// drawing single glyphs, and a started editor driven through the real main loop with a
// Song put straight into memory.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/keytable.h"
#include "editor/editor.h"
#include "platform/headless.h"
#include "platform/keyboard.h"
#include "support/run_keys.h"
#include "support/test_support.h"

namespace qv::test {

// One entry of a Song built in a test: its glyph record (Freq and Dur follow from it).
struct Entry {
  char kind;
  int y;     // 60..120 for notes; RestY for rests and repeat bars
  int step;  // PitchTable step; RestStep for rests and repeat bars
  int octaveCode = 10;
};

inline Entry Note(char kind, int y) {
  return {kind, y, (y - 90) * 2 / 5};
}
inline Entry Sharp(char kind, int y) {
  return {kind, y, (y - 90) * 2 / 5 - 1};
}
inline Entry Flat(char kind, int y) {
  return {kind, y, (y - 90) * 2 / 5 + 1};
}
inline Entry Rest(char kind) {
  return {kind, RestY, RestStep};
}

inline void FillSong(Editor& ed, const std::vector<Entry>& entries) {
  Song& song = ed.song;
  song.Count = static_cast<std::int16_t>(entries.size());
  for (std::size_t k = 0; k < entries.size(); ++k) {
    const int i = static_cast<int>(k) + 1;
    const Entry& e = entries[k];
    song.Notes[i] = NoteRecord{static_cast<std::int8_t>(e.step), static_cast<std::int16_t>(e.y),
                               e.kind, static_cast<std::uint8_t>(e.octaveCode)};
    song.Freq[i] = static_cast<std::int16_t>(e.step == RestStep ? 0 : PitchTable(e.step));
    song.Dur[i] = static_cast<std::int16_t>(e.kind == '[' ? 0 : e.kind == ']' ? 1 : 400);
  }
}

// n quarter notes on the middle line.
inline std::vector<Entry> Quarters(int n) {
  return std::vector<Entry>(n, Note('3', 90));
}

// Whether the pixel, or any pixel of the box (corners included), is in Foreground.
inline bool InkAt(const Editor& ed, int x, int y) {
  return ed.host.screen.GetPixel(x, y) == ed.config.Foreground;
}
inline bool InkInBox(const Editor& ed, int x1, int y1, int x2, int y2) {
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x)
      if (InkAt(ed, x, y)) return true;
  return false;
}

// An editor that has not been started: empty screen in Background 0, Foreground 1.
class BareStaff {
 public:
  BareStaff() {
    ed.config.Foreground = 1;
    ed.config.Background = 0;
    ed.config.NoteDurations = {0, 1600, 800, 400, 200, 100};
    ed.state.NotesPerPage = NotesPerPageFor(hh.screen);
  }

  // Puts the cursor at column centre x and pitch y.
  void At(int x, int y) {
    ed.state.CursorX = static_cast<std::int16_t>(x);
    ed.state.CursorY = static_cast<std::int16_t>(y);
    ed.state.CursorStep = static_cast<std::int16_t>((y - 90) * 2 / 5);
  }

  bool Ink(int x, int y) const { return InkAt(ed, x, y); }
  bool InkIn(int x1, int y1, int x2, int y2) const { return InkInBox(ed, x1, y1, x2, y2); }

  TempDir dir;
  HeadlessHost hh{dir.path()};
  Editor ed{hh.host()};
};

// A started editor (STANDARD.PAR) whose keys go through the real main loop and key table.
class StartedEditor {
 public:
  StartedEditor() {
    std::filesystem::copy_file(std::filesystem::path(QV_SOURCE_DIR) / "STANDARD.PAR",
                               dir.path() / "QVCONFIG.PAR");
    started = StartUp(ed) == 0;
  }

  // Loads a Song as a load would: page 1 shown, cursor at its start.
  void Show(const std::vector<Entry>& entries) {
    FillSong(ed, entries);
    ed.state.PrevX = 100;
    ed.state.Cursor = 0;
    ed.state.Page = 1;
    ShowPage(ed);
    CursorDisplay(ed);
  }

  void Ext(int scanCode, int times = 1) {
    for (int k = 0; k < times; ++k) hh.keyboard.TypeExt(scanCode);
    test::RunPendingKeys(ed, hh.keyboard);
  }

  bool Ink(int x, int y) const { return InkAt(ed, x, y); }
  bool InkIn(int x1, int y1, int x2, int y2) const { return InkInBox(ed, x1, y1, x2, y2); }

  TempDir dir;
  HeadlessHost hh{dir.path()};
  Editor ed{hh.host()};
  bool started = false;
};

}  // namespace qv::test
