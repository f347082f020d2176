// A started editor on the headless host for the note entry and playback scenarios: keys go
// in through the real main loop and key table; the speaker is watched so a test can see
// where the column pointer and the help panel stood while each tone sounded.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/keytable.h"
#include "editor/editor.h"
#include "platform/headless.h"
#include "support/run_keys.h"
#include "support/test_support.h"

namespace qv::test {

// Forwards to the recording speaker and, at every tone that is not silence, notes the
// column pointer's x, a copy of the help panel and the page shown.
class WatchingSpeaker : public Speaker {
 public:
  WatchingSpeaker(Speaker& inner, const Screen& screen) : inner_(inner), screen_(screen) {}

  void Sound(int freqHz) override {
    if (freqHz != 0) {
      pointerXs.push_back(ColumnPointerX());
      panels.push_back(Panel());
      pages.push_back(state ? state->Page : 0);
    }
    inner_.Sound(freqHz);
  }
  void NoSound() override { inner_.NoSound(); }
  void Delay(int durationMs) override { inner_.Delay(durationMs); }

  // Middle of the column pointer on row 44 (between its base at 40 and tip at 48); -1
  // when no pointer is drawn.
  int ColumnPointerX() const {
    const int fg = screen_.GetPixel(0, 70);  // the closing line of the staff
    int left = -1, right = -1;
    for (int x = 80; x < Screen::Width; ++x) {
      if (screen_.GetPixel(x, 44) != fg) continue;
      if (left < 0) left = x;
      right = x;
    }
    return left < 0 ? -1 : (left + right) / 2;
  }

  // The help panel's pixels, (50, 128)-(510, 168).
  std::vector<int> Panel() const {
    std::vector<int> pixels;
    for (int y = 128; y <= 168; ++y)
      for (int x = 50; x <= 510; ++x) pixels.push_back(screen_.GetPixel(x, y));
    return pixels;
  }

  std::vector<int> pointerXs;
  std::vector<std::vector<int>> panels;
  std::vector<int> pages;
  const EditorState* state = nullptr;  // the editor whose page is noted

 private:
  Speaker& inner_;
  const Screen& screen_;
};

struct ToneSpec {
  int freqHz;
  int durationMs;
  bool operator==(const ToneSpec&) const = default;
};

inline std::string Describe(const std::vector<ToneSpec>& tones) {
  std::string s;
  for (const ToneSpec& t : tones)
    s += "(" + std::to_string(t.freqHz) + " Hz " + std::to_string(t.durationMs) + " ms) ";
  return s;
}

class EditorRig {
 public:
  EditorRig() {
    std::filesystem::copy_file(std::filesystem::path(QV_SOURCE_DIR) / "STANDARD.PAR",
                               dir.path() / "QVCONFIG.PAR");
    watch.state = &ed.state;
    started = StartUp(ed) == 0;
    hh.speaker.Clear();
    watch.pointerXs.clear();
    watch.panels.clear();
    watch.pages.clear();
  }

  // Runs the main loop until every scripted key has been read.
  void Run() {
    test::RunPendingKeys(ed, hh.keyboard);
  }
  void Keys(std::string_view chars) {
    hh.keyboard.Type(chars);
    Run();
  }
  void Ext(int scanCode) {
    hh.keyboard.TypeExt(scanCode);
    Run();
  }

  // Every Delay of the speaker as (frequency, length).
  std::vector<ToneSpec> Tones() const {
    std::vector<ToneSpec> out;
    for (const auto& t : hh.speaker.Tones()) out.push_back({t.freqHz, t.durationMs});
    return out;
  }
  bool Beeped() const {
    for (const auto& t : hh.speaker.Tones())
      if (t.freqHz == 523 || t.freqHz == 659) return true;
    return false;
  }
  // True when the tones follow one another without a gap of time between them.
  bool Contiguous() const {
    const auto& tones = hh.speaker.Tones();
    for (std::size_t i = 1; i < tones.size(); ++i)
      if (tones[i].startMs != tones[i - 1].startMs + tones[i - 1].durationMs) return false;
    return true;
  }

  int Fg() const { return ed.config.Foreground; }
  int Pixel(int x, int y) const { return hh.screen.GetPixel(x, y); }
  // Whether anything in Foreground lies in the box (x1, y1)-(x2, y2).
  bool Inked(int x1, int y1, int x2, int y2) const {
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x)
        if (Pixel(x, y) == Fg()) return true;
    return false;
  }

  // Puts a Song straight into memory (as a load would) and shows page 1.
  void SetSong(const std::vector<std::pair<int, int>>& freqDur) {
    Song& song = ed.song;
    song.Count = static_cast<std::int16_t>(freqDur.size());
    for (std::size_t k = 0; k < freqDur.size(); ++k) {
      const int i = static_cast<int>(k) + 1;
      song.Freq[i] = static_cast<std::int16_t>(freqDur[k].first);
      song.Dur[i] = static_cast<std::int16_t>(freqDur[k].second);
      song.Notes[i] = NoteRecord{0, 90, '3', 10};
    }
    ed.state.PrevX = 100;
    ed.state.Cursor = 0;
    ed.state.Page = 1;
    ShowPage(ed);
    hh.speaker.Clear();
  }

  TempDir dir;
  HeadlessHost hh{dir.path()};
  WatchingSpeaker watch{hh.speaker, hh.screen};
  Host host{hh.screen, hh.display, watch, hh.keyboard, hh.console, hh.files};
  Editor ed{host};
  bool started = false;
};

}  // namespace qv::test
