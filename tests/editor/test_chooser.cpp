// The list chooser's keys, pages and window on the headless host, and the F5 tempo menu.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/editor.h"
#include "platform/headless.h"
#include "platform/keyboard.h"
#include "support/rig.h"
#include "support/test_support.h"

namespace qv {
namespace {

constexpr int Fg = 1, Bg = 0;

using test::Rig;

// Entries "Item1".."Item<n>".
void FillList(Rig& rig, int n) {
  for (int k = 1; k <= n; ++k) rig.ed.ChoiceList[k] = "Item" + std::to_string(k);
}
// Whether `width` cells from (x, y) read text (padded with blanks) in textColour.
bool Shows(const Rig& rig, int x, int y, const std::string& text, int width, int textColour) {
  return test::ReadText(rig.screen(), x, y, width, textColour) ==
         text + std::string(width - text.size(), ' ');
}
::testing::AssertionResult WindowIs(const Rig& rig, int colour) {
  return test::RegionIs(rig.screen(), {529, 127, 629, 199}, colour);
}
// The row's bar, left of its text: Background when highlighted.
bool Highlighted(const Rig& rig, int row) {
  return rig.Pixel(536, 123 + 10 * row) == Bg;
}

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
      {"n=100: PgDn past the last page, Up",
       100,
       {PgDn, PgDn, PgDn, PgDn, PgDn, PgDn, PgDn, PgDn, PgDn, PgDn, PgDn, PgDn, PgDn, PgDn, PgDn,
        PgDn, PgDn, Up, 13},
       100},
      {"letter P acts as Down", 12, {'P', 13}, 2},
      {"letter H acts as Up", 12, {'H', 13}, 6},
      {"letter Q acts as PgDn", 12, {'Q', 13}, 7},
      {"letters Q then I act as PgDn, PgUp", 12, {'Q', 'I', 'P', 13}, 2},
      {"other letters do nothing", 12, {'a', 'x', ' ', 13}, 1},
  };
  for (const Case& c : cases) {
    Rig rig;
    FillList(rig, c.n);
    const auto listBefore = rig.ed.ChoiceList;
    rig.Type(c.keys);
    const int index = ListChooser(rig.ed, rig.ed.ChoiceList, c.n);
    EXPECT_EQ(index, c.index) << c.what;
    EXPECT_EQ(rig.ed.ChosenName, "Item" + std::to_string(c.index)) << c.what;
    EXPECT_EQ(rig.hh.keyboard.Pending(), 0u) << c.what;
    EXPECT_TRUE(WindowIs(rig, Bg)) << c.what << ": the window is cleared on Enter";
    EXPECT_EQ(rig.ed.ChoiceList, listBefore) << c.what;
  }
}

TEST(ListChooser, EscAndEmptyListsCancel) {
  {
    Rig rig;
    FillList(rig, 8);
    rig.Type({Down, 27});
    ListChooser(rig.ed, rig.ed.ChoiceList, 8);
    EXPECT_EQ(rig.ed.ChosenName, "");
    EXPECT_TRUE(WindowIs(rig, Bg));
  }
  for (int n : {0, -1}) {
    Rig rig;
    FillList(rig, 3);
    rig.ed.ChosenName = "old";
    ListChooser(rig.ed, rig.ed.ChoiceList, n);  // reads no key: the script is empty
    EXPECT_EQ(rig.ed.ChosenName, "") << "n=" << n;
    EXPECT_TRUE(WindowIs(rig, Bg)) << "n=" << n << ": nothing is drawn";
  }
}

TEST(ListChooser, ChosenNameIsTenCharacters) {
  Rig rig;
  rig.ed.ChoiceList[1] = "ABCDEFGHIJKL";
  rig.Type({13});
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
    Rig rig;
    FillList(rig, c.n);
    rig.Type(c.keys);
    EXPECT_THROW(ListChooser(rig.ed, rig.ed.ChoiceList, c.n), ScriptExhausted) << c.what;
    EXPECT_TRUE(Shows(rig, 554, 190, c.label, 7, Bg)) << c.what;
    for (int r = 1; r <= 6; ++r) {
      const bool on = r == c.highlighted;
      const std::string text = r <= c.rows ? "Item" + std::to_string(c.firstEntry + r - 1) : "";
      EXPECT_EQ(Highlighted(rig, r), on) << c.what << " row " << r;
      EXPECT_TRUE(Shows(rig, 544, 120 + 10 * r, text, 10, on ? Fg : Bg)) << c.what << " row " << r;
    }
    EXPECT_EQ(rig.hh.screen.GetPixel(529, 127), Fg) << c.what << ": window corner";
    EXPECT_EQ(rig.hh.screen.GetPixel(629, 199), Fg) << c.what << ": window corner";
    EXPECT_EQ(rig.hh.screen.GetPixel(528, 127), Bg) << c.what << ": left of the window";
    EXPECT_EQ(rig.hh.screen.GetPixel(630, 199), Bg) << c.what << ": right of the window";
  }
}

// Three tempos, "Normal" shown in the tempo box.
void SetUpTempos(Rig& rig) {
  Config& c = rig.ed.config;
  c.TempoCount = 3;
  c.TempoList[1] = {"Slow      ", 1.5};
  c.TempoList[2] = {"Normal    ", 1.0};
  c.TempoList[3] = {"Fast      ", 0.75};
  ShowTempoName(rig.ed, "Normal    ");
}
bool TempoBoxShows(const Rig& rig, const std::string& name) {
  return Shows(rig, 30, 30, name, 10, Fg);
}

TEST(TempoMenu, EnterSetsTheTempoAndTheBox) {
  Rig rig;
  SetUpTempos(rig);
  Song& song = rig.ed.song;
  song.Count = 1;
  song.Freq[1] = 440;
  song.Dur[1] = 200;
  rig.ed.state.SavedFlag = false;
  rig.Type({Down, Down, 13});
  TempoMenu(rig.ed);
  EXPECT_EQ(song.TempoFactor, 0.75);
  EXPECT_TRUE(TempoBoxShows(rig, "Fast      "));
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
    Rig rig;
    SetUpTempos(rig);
    rig.ed.song.TempoFactor = 1.0;
    rig.Type({Down, 27});
    TempoMenu(rig.ed);
    EXPECT_EQ(rig.ed.song.TempoFactor, 1.0);
    EXPECT_TRUE(TempoBoxShows(rig, "Normal    "));
  }
  {
    Rig rig;
    SetUpTempos(rig);
    rig.ed.config.TempoCount = 0;
    TempoMenu(rig.ed);  // reads no key
    EXPECT_EQ(rig.ed.song.TempoFactor, 1.0);
    EXPECT_TRUE(TempoBoxShows(rig, "Normal    "));
    EXPECT_TRUE(WindowIs(rig, Bg));
  }
}

}  // namespace
}  // namespace qv
