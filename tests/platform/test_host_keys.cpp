// The key table of the SDL host, row by row: SDL key presses (by SDL's own key names) and
// the DOS characters and scan codes the programs read for them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/keyboard.h"
#include "platform/sdl_keys.h"

namespace qv {
namespace {

constexpr int S = keymod::Shift, C = keymod::Ctrl, A = keymod::Alt, N = keymod::NumLock;

DosKey Chr(int c) {
  return {1, {c, 0}};
}
DosKey Ext(int scan) {
  return {2, {0, scan}};
}
DosKey Text() {
  return {};
}  // nothing from the key itself: its character comes as text

std::string Show(const DosKey& k) {
  if (k.count == 0) return "(text)";
  if (k.count == 1) return "chr " + std::to_string(k.codes[0]);
  return "0+" + std::to_string(k.codes[1]);
}

TEST(KeyTable, KeysGiveTheirDosCodes) {
  struct Case {
    const char* key;
    int mods;
    DosKey expected;
  } cases[] = {
      {"F1", 0, Ext(scan::F1)},
      {"F2", 0, Ext(scan::F2)},
      {"F3", 0, Ext(scan::F3)},
      {"F4", 0, Ext(scan::F4)},
      {"F5", 0, Ext(scan::F5)},
      {"F6", 0, Ext(scan::F6)},
      {"F7", 0, Ext(scan::F7)},
      {"F8", 0, Ext(scan::F8)},
      {"F9", 0, Ext(scan::F9)},
      {"F10", 0, Ext(scan::F10)},
      {"Up", 0, Ext(72)},
      {"Down", 0, Ext(80)},
      {"Left", 0, Ext(75)},
      {"Right", 0, Ext(77)},
      {"Home", 0, Ext(71)},
      {"End", 0, Ext(79)},
      {"PageUp", 0, Ext(73)},
      {"PageDown", 0, Ext(81)},
      {"Insert", 0, Ext(82)},
      {"PageUp", C, Ext(132)},
      {"PageDown", C, Ext(118)},
      {"1", A, Ext(120)},
      {"2", A, Ext(121)},
      {"3", A, Ext(122)},
      {"4", A, Ext(123)},
      {"5", A, Ext(124)},
      {"X", A, Ext(45)},
      {"X", A | S, Ext(45)},
      {"Return", 0, Chr(key::Enter)},
      {"Keypad Enter", 0, Chr(key::Enter)},
      {"Escape", 0, Chr(key::Esc)},
      {"Backspace", 0, Chr(key::Backspace)},
      {"Up", S, Ext(72)},
      {"F1", S, Ext(84)},
      {"F7", S, Ext(scan::ShiftF7)},
      // Undo and redo, pitch by letter, play from the cursor.
      {"Z", C, Chr(26)},
      {"Y", C, Chr(25)},
      {"A", A, Ext(30)},
      {"B", A, Ext(48)},
      {"C", A, Ext(46)},
      {"D", A, Ext(32)},
      {"E", A, Ext(18)},
      {"F", A, Ext(33)},
      {"G", A, Ext(34)},
      {"F4", S, Ext(87)},
      // Keys that type: their character comes from the layout as text.
      {"1", 0, Text()},
      {"1", S, Text()},
      {"X", 0, Text()},
      {"X", S, Text()},
      {"[", 0, Text()},
      {"=", S, Text()},
      {"Space", 0, Text()},
      // The keypad: cursor keys with NumLock off, digits (as text) with it on.
      {"Keypad 8", 0, Ext(72)},
      {"Keypad 3", 0, Ext(81)},
      {"Keypad 8", N, Text()},
      {"Keypad 0", 0, Ext(82)},
  };
  for (const Case& c : cases) {
    const int scancode = SdlScancodeFromName(c.key);
    ASSERT_NE(scancode, 0) << "SDL does not know the key name " << c.key;
    const DosKey got = TranslateKeyDown(scancode, c.mods);
    EXPECT_EQ(got, c.expected) << "key=" << c.key << " mods=" << c.mods << " got " << Show(got)
                               << ", want " << Show(c.expected);
  }
}

TEST(KeyTable, OnlyLeftAltIsAltAndAltEnterIsFullScreen) {
  const int enter = SdlScancodeFromName("Return");
  const int x = SdlScancodeFromName("X");
  // Left Alt round-trips through SDL's modifier mask; right Alt (AltGr) is no Alt at all.
  EXPECT_EQ(KeyModsFromSdl(SdlModsFor(A)), A);
  EXPECT_EQ(KeyModsFromSdl(SdlModsFor(C | S | N)), C | S | N);
  const int rightAlt = 0x0200;  // KMOD_RALT
  EXPECT_EQ(KeyModsFromSdl(rightAlt), 0);
  EXPECT_TRUE(IsFullScreenToggle(enter, A));
  EXPECT_FALSE(IsFullScreenToggle(enter, 0));
  EXPECT_FALSE(IsFullScreenToggle(x, A));
}

TEST(KeyTable, TypedTextKeepsAsciiOnly) {
  EXPECT_EQ(TextToDosChars("!"), std::vector<int>{'!'});
  EXPECT_EQ(TextToDosChars("aZ9"), (std::vector<int>{'a', 'Z', '9'}));
  EXPECT_EQ(TextToDosChars("\xc3\xa9"), std::vector<int>{});  // é: no DOS name takes it
  EXPECT_EQ(TextToDosChars("\x7f\t"), std::vector<int>{});
}

}  // namespace
}  // namespace qv
