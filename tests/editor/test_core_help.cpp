// The help panel: F1 on and off, the key legend and the five command panels with their texts.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/keytable.h"
#include "editor/editor.h"
#include "platform/headless.h"
#include "platform/keyboard.h"
#include "support/run_keys.h"
#include "support/test_support.h"

namespace qv {
namespace {

constexpr int PanelX1 = 50, PanelY1 = 128, PanelX2 = 510, PanelY2 = 168;

// A started editor; help on or off as the parameter file says.
struct Started {
  test::TempDir dir;
  HeadlessHost hh{dir.path()};
  Editor ed{hh.host()};
  explicit Started(bool helpOn) {
    test::WriteFileBytes(
        dir.path() / "QVCONFIG.PAR",
        std::string("1 0\r\n") + (helpOn ? "1" : "0") + "\r\n1600 800 400 200 100\r\n0\r\n");
    EXPECT_EQ(StartUp(ed), 0) << hh.console.Output();
  }
  void Ext(int scanCode) {
    hh.keyboard.TypeExt(scanCode);
    test::RunPendingKeys(ed, hh.keyboard);
  }
};

std::string ComparePanel(const Screen& actual, const Screen& expected) {
  for (int y = PanelY1; y <= PanelY2; ++y)
    for (int x = PanelX1; x <= PanelX2; ++x)
      if (actual.GetPixel(x, y) != expected.GetPixel(x, y)) {
        std::ostringstream msg;
        msg << "differs at (" << x << ", " << y << ")";
        return msg.str();
      }
  return "";
}

bool PanelIsAll(const Screen& screen, int colour) {
  for (int y = PanelY1; y <= PanelY2; ++y)
    for (int x = PanelX1; x <= PanelX2; ++x)
      if (screen.GetPixel(x, y) != colour) return false;
  return true;
}

TEST(CoreHelp, F1ShowsAndHidesTheKeyLegend) {
  Started withHelp(true);
  Started s(false);
  EXPECT_TRUE(PanelIsAll(s.ed.screen(), 0));
  s.Ext(scan::F1);
  EXPECT_TRUE(s.ed.state.HelpOn);
  EXPECT_EQ(ComparePanel(s.ed.screen(), withHelp.ed.screen()), "");
  s.Ext(scan::F1);
  EXPECT_FALSE(s.ed.state.HelpOn);
  EXPECT_TRUE(PanelIsAll(s.ed.screen(), 0));

  withHelp.Ext(scan::F1);
  EXPECT_TRUE(PanelIsAll(withHelp.ed.screen(), 0));
}

// The legend's lines in reverse colours, with the six key caps on the spaces left for them.
TEST(CoreHelp, KeyLegendTexts) {
  Started s(true);
  Screen expected;
  expected.SetFillStyle(1);
  expected.Bar(PanelX1, PanelY1, PanelX2, PanelY2);
  expected.SetColor(0);
  expected.OutTextXY(60, 130, "    - Moves Cursor up & down.              - Set Sharp.");
  expected.OutTextXY(60, 140, "    - Moves Cursor left & right.           - Set Flat. ");
  expected.OutTextXY(60, 150, "1,2,3,4,5 - Puts a Note.    Home/End,PgUp/PgDn - Scroll.");
  expected.OutTextXY(60, 160, "Shift-1..5 - Puts a Rest.              [,] - Set repeat.");
  struct Cap {
    int x, y;
    char symbol;
  };
  const Cap caps[] = {{60, 130, 24}, {76, 130, 25}, {388, 130, '+'},
                      {60, 140, 27}, {76, 140, 26}, {388, 140, '-'}};
  for (const Cap& cap : caps) {
    expected.SetFillStyle(0);
    expected.Bar(cap.x - 2, cap.y, cap.x + 9, cap.y + 7);
    expected.SetColor(1);
    expected.OutTextXY(cap.x, cap.y, std::string(1, cap.symbol));
  }
  EXPECT_EQ(ComparePanel(s.ed.screen(), expected), "");
  EXPECT_EQ(s.ed.screen().GetColor(), 0);  // the legend leaves the Background colour current
}

TEST(CoreHelp, CommandPanelTexts) {
  struct Case {
    const char* label;
    void (*panel)(Editor&);
    const char* title;
    int underlineEndX;
    const char* lines[3];
  };
  const Case cases[] = {
      {"F3",
       HelpLoading,
       "Loading a file",
       174,
       {"In the window on your right you are given a list",
        "of music files (*.TUN) available on the disk. Coose", "one of them and press ENTER."}},
      {"F2",
       HelpSaving,
       "Saving a file",
       164,
       {"Enter the name of the file (WITHOUT extention) under",
        "which you want your melody to be saved. Or press ENTER",
        "if you agree with the name computer gave you."}},
      {"F4",
       HelpPlaying,
       "Playing the entire file",
       244,
       {"This command play the entire melody from current file.", "Press ESCape to stop.",
        nullptr}},
      {"F5",
       HelpTempo,
       "Set playing tempo",
       196,
       {"In the window on your right you are given a list",
        "of tempos. Coose a tempo using the Menu Commands.",
        "(You can make your own tempos using QVCONFIG.EXE)"}},
      {"F7",
       HelpOutput,
       "Output melody file in programming forms",
       372,
       {"In the window on your right you are given a list",
        "of forms to output a file. By coosing one of them",
        "you will create a file of that form on the disk."}},
  };
  const int lineY[3] = {142, 151, 160};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Started s(true);
    c.panel(s.ed);
    Screen expected;
    expected.SetFillStyle(1);
    expected.Bar(PanelX1, PanelY1, PanelX2, PanelY2);
    expected.SetColor(0);
    expected.OutTextXY(60, 130, c.title);
    expected.Line(60, 138, c.underlineEndX, 138);
    for (int i = 0; i < 3; ++i)
      if (c.lines[i] != nullptr) expected.OutTextXY(60, lineY[i], c.lines[i]);
    EXPECT_EQ(ComparePanel(s.ed.screen(), expected), "");
    EXPECT_EQ(s.ed.screen().GetColor(), 1);  // the Foreground colour is current again
  }
}

TEST(CoreHelp, OutputPanelGolden) {
  Started s(true);
  HelpOutput(s.ed);
  EXPECT_EQ(test::CompareGolden(s.ed.screen(), "core_help_output"), "");
}

}  // namespace
}  // namespace qv
