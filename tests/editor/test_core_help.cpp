// The help panel: F1 on and off, the key legend with its key caps and the five command
// panels, read back off the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "editor/editor.h"
#include "platform/keyboard.h"
#include "support/rig.h"
#include "support/test_support.h"

namespace qv {
namespace {

using test::ReadText;
using test::Rig;

constexpr test::Box Panel = {50, 128, 510, 168};
constexpr int TextX = 60, Cells = 56;  // the panel's text: 56 cells from x 60 to 507

// A started editor; help on or off as the parameter file says.
Rig::Started HelpPar(bool helpOn) {
  return {std::string("1 0\r\n") + (helpOn ? "1" : "0") + "\r\n1600 800 400 200 100\r\n0\r\n"};
}

// A panel row read back in the panel's ink (Background on Foreground), blanks after it
// left out.
std::string PanelRow(const Rig& s, int y) {
  std::string text = ReadText(s.screen(), TextX, y, Cells, s.ed.config.Background);
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

TEST(CoreHelp, F1ShowsAndHidesTheKeyLegend) {
  Rig withHelp{HelpPar(true)};
  Rig s{HelpPar(false)};
  EXPECT_TRUE(test::RegionIs(s.screen(), Panel, 0));
  s.Ext(scan::F1);
  EXPECT_TRUE(s.ed.state.HelpOn);
  EXPECT_TRUE(test::SameRegion(s.screen(), withHelp.screen(), Panel));
  s.Ext(scan::F1);
  EXPECT_FALSE(s.ed.state.HelpOn);
  EXPECT_TRUE(test::RegionIs(s.screen(), Panel, 0));

  withHelp.Ext(scan::F1);
  EXPECT_TRUE(test::RegionIs(withHelp.screen(), Panel, 0));
}

// The legend's four lines read back in reverse colours; each key cap shows its symbol in
// the normal colours and stands on blanks of its line only (its box reaches 2 pixels into
// the cells beside it, which therefore read as no character).
TEST(CoreHelp, KeyLegendCapsStandOnBlanksOfItsLines) {
  Rig s{HelpPar(true)};
  const struct {
    int y;
    std::string line;
  } lines[] = {
      {130, "    - Moves Cursor up & down.              - Set Sharp."},
      {140, "    - Moves Cursor left & right.           - Set Flat. "},
      {150, "1,2,3,4,5 - Puts a Note.    Home/End,PgUp/PgDn - Scroll."},
      {160, "Shift-1..5 - Puts a Rest.              [,] - Set repeat."},
  };
  const struct {
    int x, y;
    char symbol;
  } caps[] = {{60, 130, 24}, {76, 130, 25}, {388, 130, '+'},
              {60, 140, 27}, {76, 140, 26}, {388, 140, '-'}};
  for (const auto& l : lines) {
    std::string expected = l.line;
    for (const auto& cap : caps) {
      if (cap.y != l.y) continue;
      const int cell = (cap.x - TextX) / 8;
      for (int k = std::max(cell - 1, 0); k <= cell + 1; ++k) {
        EXPECT_EQ(l.line[k], ' ') << "the cap at x " << cap.x << " covers text of line " << l.y;
        expected[k] = '?';
      }
    }
    expected.erase(expected.find_last_not_of(' ') + 1);
    EXPECT_EQ(PanelRow(s, l.y), expected) << "line at y " << l.y;
  }
  for (const auto& cap : caps)
    EXPECT_EQ(ReadText(s.screen(), cap.x, cap.y, 1, s.ed.config.Foreground),
              std::string(1, cap.symbol))
        << "cap at (" << cap.x << ", " << cap.y << ")";
  EXPECT_EQ(s.ed.screen().GetColor(), 0);  // the legend leaves the Background colour current
}

// Each command panel: its title underlined along its whole length, its lines read back,
// nothing in the panel's right margin (a line too long for the panel would run into it).
TEST(CoreHelp, CommandPanelsReadBackUnderlinedAndInsideThePanel) {
  struct Case {
    const char* label;
    void (*panel)(Editor&);
    std::string title;
    const char* lines[3];
  };
  const Case cases[] = {
      {"F3",
       HelpLoading,
       "Loading a file",
       {"In the window on your right you are given a list",
        "of music files (*.TUN) available on the disk. Coose", "one of them and press ENTER."}},
      {"F2",
       HelpSaving,
       "Saving a file",
       {"Enter the name of the file (WITHOUT extention) under",
        "which you want your melody to be saved. Or press ENTER",
        "if you agree with the name computer gave you."}},
      {"F4",
       HelpPlaying,
       "Playing the entire file",
       {"This command play the entire melody from current file.", "Press ESCape to stop.", ""}},
      {"F5",
       HelpTempo,
       "Set playing tempo",
       {"In the window on your right you are given a list",
        "of tempos. Coose a tempo using the Menu Commands.",
        "(You can make your own tempos using QVCONFIG.EXE)"}},
      {"F7",
       HelpOutput,
       "Output melody file in programming forms",
       {"In the window on your right you are given a list",
        "of forms to output a file. By coosing one of them",
        "you will create a file of that form on the disk."}},
  };
  const int lineY[3] = {142, 151, 160};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Rig s{HelpPar(true)};
    c.panel(s.ed);
    const int ink = s.ed.config.Background, ground = s.ed.config.Foreground;
    EXPECT_EQ(PanelRow(s, 130), c.title);
    const int titleEnd = TextX + 8 * static_cast<int>(c.title.size()) - 1;
    EXPECT_TRUE(test::RegionIs(s.screen(), {TextX, 138, titleEnd, 138}, ink)) << "underline";
    EXPECT_TRUE(test::RegionIs(s.screen(), {titleEnd + 9, 138, Panel.x2, 138}, ground))
        << "the underline runs on past its title";
    for (int i = 0; i < 3; ++i) EXPECT_EQ(PanelRow(s, lineY[i]), c.lines[i]) << "line " << i;
    EXPECT_TRUE(
        test::RegionIs(s.screen(), {TextX + 8 * Cells, Panel.y1, Panel.x2, Panel.y2}, ground));
    EXPECT_EQ(s.ed.screen().GetColor(), 1);  // the Foreground colour is current again
  }
}

TEST(CoreHelp, OutputPanelGolden) {
  Rig s{HelpPar(true)};
  HelpOutput(s.ed);
  EXPECT_TRUE(test::MatchesGolden(s.ed.screen(), "core_help_output"));
}

}  // namespace
}  // namespace qv
