// The list chooser's keys, pages and window on the headless host, and the F5 tempo menu.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/editor.h"
#include "platform/headless.h"
#include "platform/keyboard.h"
#include "support/test_support.h"

namespace qv {
namespace {

constexpr int Fg = 1, Bg = 0;

struct ChooserRig {
  test::TempDir dir;
  HeadlessHost hh{dir.path()};
  Editor ed{hh.host()};

  ChooserRig() {
    ed.config.Foreground = Fg;
    ed.config.Background = Bg;
    ed.screen().SetFillStyle(Bg);
    ed.screen().Bar(0, 0, 639, 199);
  }
  // Entries "Item1".."Item<n>".
  void FillList(int n) {
    for (int k = 1; k <= n; ++k) ed.ChoiceList[k] = "Item" + std::to_string(k);
  }
  // Plain characters; a negative value is an extended key's scan code.
  void Keys(const std::vector<int>& keys) {
    for (int k : keys) {
      if (k < 0)
        hh.keyboard.TypeExt(-k);
      else
        hh.keyboard.Type(std::string(1, static_cast<char>(k)));
    }
  }
  // Whether the rectangle (x, y)..(x + 8 * width - 1, y + 7) shows text in textColour on a
  // ground of groundColour.
  bool Shows(int x, int y, const std::string& text, int width, int textColour,
             int groundColour) const {
    Screen expected;
    expected.SetFillStyle(groundColour);
    expected.Bar(0, 0, 639, 199);
    expected.SetColor(textColour);
    expected.OutTextXY(x, y, text);
    for (int py = y; py < y + 8; ++py)
      for (int px = x; px < x + 8 * width && px < 625; ++px)
        if (hh.screen.GetPixel(px, py) != expected.GetPixel(px, py)) return false;
    return true;
  }
  bool WindowIs(int colour) const {
    for (int y = 127; y <= 199; ++y)
      for (int x = 529; x <= 629; ++x)
        if (hh.screen.GetPixel(x, y) != colour) return false;
    return true;
  }
  // The row's bar, left of its text: Background when highlighted.
  bool Highlighted(int row) const { return hh.screen.GetPixel(536, 123 + 10 * row) == Bg; }
};

constexpr int Up = -scan::Up, Down = -scan::Down, PgUp = -scan::PgUp, PgDn = -scan::PgDn;

TEST(ListChooser, KeysChooseTheEntry) {
  struct Case {
    const char* what;
    int n;
    std::vector<int> keys;
    int index;
  };
  const Case cases[] = {
      {"n=1: Up, Down, PgUp, PgDn keep the row", 1, {Up, Down, PgUp, PgDn, 13}, 1},
      {"Enter at once", 12, {13}, 1},
      {"n=6: Down on row 6 goes to row 1", 6, {Down, Down, Down, Down, Down, Down, 13}, 1},
      {"n=6: Up on row 1 goes to row 6", 6, {Up, 13}, 6},
      {"n=7: row 4, PgDn: the one row of page 2", 7, {Down, Down, Down, PgDn, 13}, 7},
      {"n=7: PgDn, PgUp keeps row 1", 7, {PgDn, PgUp, 13}, 1},
      {"n=12: row 6, PgDn keeps row 6", 12, {Up, PgDn, 13}, 12},
      {"n=12: PgUp on the first page does nothing", 12, {Down, PgUp, 13}, 2},
      {"n=100: PgDn past the last page, Up", 100,
       {PgDn, PgDn, PgDn, PgDn, PgDn, PgDn, PgDn, PgDn, PgDn, PgDn, PgDn, PgDn, PgDn, PgDn,
        PgDn, PgDn, PgDn, Up, 13},
       100},
      {"letter P acts as Down", 12, {'P', 13}, 2},
      {"letter H acts as Up", 12, {'H', 13}, 6},
      {"letter Q acts as PgDn", 12, {'Q', 13}, 7},
      {"letters Q then I act as PgDn, PgUp", 12, {'Q', 'I', 'P', 13}, 2},
      {"other letters do nothing", 12, {'a', 'x', ' ', 13}, 1},
  };
  for (const Case& c : cases) {
    ChooserRig rig;
    rig.FillList(c.n);
    const auto listBefore = rig.ed.ChoiceList;
    rig.Keys(c.keys);
    const int index = ListChooser(rig.ed, rig.ed.ChoiceList, c.n);
    EXPECT_EQ(index, c.index) << c.what;
    EXPECT_EQ(rig.ed.ChosenName, "Item" + std::to_string(c.index)) << c.what;
    EXPECT_EQ(rig.hh.keyboard.Pending(), 0u) << c.what;
    EXPECT_TRUE(rig.WindowIs(Bg)) << c.what << ": the window is cleared on Enter";
    EXPECT_EQ(rig.ed.ChoiceList, listBefore) << c.what;
  }
}

TEST(ListChooser, EscAndEmptyListsCancel) {
  {
    ChooserRig rig;
    rig.FillList(8);
    rig.Keys({Down, 27});
    ListChooser(rig.ed, rig.ed.ChoiceList, 8);
    EXPECT_EQ(rig.ed.ChosenName, "");
    EXPECT_TRUE(rig.WindowIs(Bg));
  }
  for (int n : {0, -1}) {
    ChooserRig rig;
    rig.FillList(3);
    rig.ed.ChosenName = "old";
    ListChooser(rig.ed, rig.ed.ChoiceList, n);  // reads no key: the script is empty
    EXPECT_EQ(rig.ed.ChosenName, "") << "n=" << n;
    EXPECT_TRUE(rig.WindowIs(Bg)) << "n=" << n << ": nothing is drawn";
  }
}

TEST(ListChooser, ChosenNameIsTenCharacters) {
  ChooserRig rig;
  rig.ed.ChoiceList[1] = "ABCDEFGHIJKL";
  rig.Keys({13});
  EXPECT_EQ(ListChooser(rig.ed, rig.ed.ChoiceList, 1), 1);
  EXPECT_EQ(rig.ed.ChosenName, "ABCDEFGHIJ");
}

// The window as drawn while it waits for a key (the script runs out there).
TEST(ListChooser, DrawsRowsPageLabelAndHighlight) {
  struct Case {
    const char* what;
    int n;
    std::vector<int> keys;
    int firstEntry, rows, highlighted;
    std::string label;
  };
  const Case cases[] = {
      {"n=6, first page", 6, {}, 1, 6, 1, " 1 page"},
      {"n=6, row 3", 6, {Down, Down}, 1, 6, 3, " 1 page"},
      {"n=7, second page", 7, {Down, Down, Down, PgDn}, 7, 1, 1, " 2 page"},
      {"n=100, last page", 100, std::vector<int>(16, PgDn), 97, 4, 1, "17 page"},
  };
  for (const Case& c : cases) {
    ChooserRig rig;
    rig.FillList(c.n);
    rig.Keys(c.keys);
    EXPECT_THROW(ListChooser(rig.ed, rig.ed.ChoiceList, c.n), ScriptExhausted) << c.what;
    EXPECT_TRUE(rig.Shows(554, 190, c.label, 7, Bg, Fg)) << c.what;
    for (int r = 1; r <= 6; ++r) {
      const bool on = r == c.highlighted;
      const std::string text = r <= c.rows ? "Item" + std::to_string(c.firstEntry + r - 1) : "";
      EXPECT_EQ(rig.Highlighted(r), on) << c.what << " row " << r;
      EXPECT_TRUE(rig.Shows(544, 120 + 10 * r, text, 10, on ? Fg : Bg, on ? Bg : Fg))
          << c.what << " row " << r;
    }
    EXPECT_EQ(rig.hh.screen.GetPixel(529, 127), Fg) << c.what << ": window corner";
    EXPECT_EQ(rig.hh.screen.GetPixel(629, 199), Fg) << c.what << ": window corner";
    EXPECT_EQ(rig.hh.screen.GetPixel(528, 127), Bg) << c.what << ": left of the window";
    EXPECT_EQ(rig.hh.screen.GetPixel(630, 199), Bg) << c.what << ": right of the window";
  }
}

struct TempoRig : ChooserRig {
  TempoRig() {
    Config& c = ed.config;
    c.TempoCount = 3;
    c.TempoList[1] = {"Slow      ", 1.5};
    c.TempoList[2] = {"Normal    ", 1.0};
    c.TempoList[3] = {"Fast      ", 0.75};
    ShowTempoName(ed, "Normal    ");
  }
  bool BoxShows(const std::string& name) const { return Shows(30, 30, name, 10, Fg, Bg); }
};

TEST(TempoMenu, EnterSetsTheTempoAndTheBox) {
  TempoRig rig;
  Song& song = rig.ed.song;
  song.Count = 1;
  song.Freq[1] = 440;
  song.Dur[1] = 200;
  rig.ed.state.SavedFlag = false;
  rig.Keys({Down, Down, 13});
  TempoMenu(rig.ed);
  EXPECT_EQ(song.TempoFactor, 0.75);
  EXPECT_TRUE(rig.BoxShows("Fast      "));
  EXPECT_EQ(song.Dur[1], 200) << "entries keep their durations";
  EXPECT_FALSE(rig.ed.state.SavedFlag) << "a tempo choice is no change of the Song";

  rig.hh.speaker.Clear();
  PlaySong(rig.ed);
  bool played = false;
  for (const auto& tone : rig.hh.speaker.Tones())
    if (tone.freqHz == 440) {
      EXPECT_EQ(tone.durationMs, 150);
      played = true;
    }
  EXPECT_TRUE(played);
}

TEST(TempoMenu, EscAndAnEmptyListChangeNothing) {
  {
    TempoRig rig;
    rig.ed.song.TempoFactor = 1.0;
    rig.Keys({Down, 27});
    TempoMenu(rig.ed);
    EXPECT_EQ(rig.ed.song.TempoFactor, 1.0);
    EXPECT_TRUE(rig.BoxShows("Normal    "));
  }
  {
    TempoRig rig;
    rig.ed.config.TempoCount = 0;
    TempoMenu(rig.ed);  // reads no key
    EXPECT_EQ(rig.ed.song.TempoFactor, 1.0);
    EXPECT_TRUE(rig.BoxShows("Normal    "));
    EXPECT_TRUE(rig.WindowIs(Bg));
  }
}

}  // namespace
}  // namespace qv
