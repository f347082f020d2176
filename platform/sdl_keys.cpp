// The key table: every non-text key and every Ctrl/Alt combination, by the key's place on
// the keyboard (SDL scancodes are physical, as DOS scan codes were).
#include "platform/sdl_keys.h"

#include <SDL.h>

namespace qv {

namespace {

constexpr int None = -1;
constexpr int Ext(int scanCode) {
  return 0x100 | scanCode;
}

struct KeyRow {
  SDL_Scancode key;
  int plain, shift, ctrl, alt;
};

// clang-format off
constexpr KeyRow KeyTable[] = {
  // key                      plain     shift     ctrl      alt
  {SDL_SCANCODE_F1,          Ext(59),  Ext(84),  Ext(94),  Ext(104)},
  {SDL_SCANCODE_F2,          Ext(60),  Ext(85),  Ext(95),  Ext(105)},
  {SDL_SCANCODE_F3,          Ext(61),  Ext(86),  Ext(96),  Ext(106)},
  {SDL_SCANCODE_F4,          Ext(62),  Ext(87),  Ext(97),  Ext(107)},
  {SDL_SCANCODE_F5,          Ext(63),  Ext(88),  Ext(98),  Ext(108)},
  {SDL_SCANCODE_F6,          Ext(64),  Ext(89),  Ext(99),  Ext(109)},
  {SDL_SCANCODE_F7,          Ext(65),  Ext(90),  Ext(100), Ext(110)},
  {SDL_SCANCODE_F8,          Ext(66),  Ext(91),  Ext(101), Ext(111)},
  {SDL_SCANCODE_F9,          Ext(67),  Ext(92),  Ext(102), Ext(112)},
  {SDL_SCANCODE_F10,         Ext(68),  Ext(93),  Ext(103), Ext(113)},
  {SDL_SCANCODE_F11,         Ext(133), Ext(135), Ext(137), Ext(139)},
  {SDL_SCANCODE_F12,         Ext(134), Ext(136), Ext(138), Ext(140)},
  {SDL_SCANCODE_UP,          Ext(72),  Ext(72),  Ext(141), Ext(152)},
  {SDL_SCANCODE_DOWN,        Ext(80),  Ext(80),  Ext(145), Ext(160)},
  {SDL_SCANCODE_LEFT,        Ext(75),  Ext(75),  Ext(115), Ext(155)},
  {SDL_SCANCODE_RIGHT,       Ext(77),  Ext(77),  Ext(116), Ext(157)},
  {SDL_SCANCODE_HOME,        Ext(71),  Ext(71),  Ext(119), Ext(151)},
  {SDL_SCANCODE_END,         Ext(79),  Ext(79),  Ext(117), Ext(159)},
  {SDL_SCANCODE_PAGEUP,      Ext(73),  Ext(73),  Ext(132), Ext(153)},
  {SDL_SCANCODE_PAGEDOWN,    Ext(81),  Ext(81),  Ext(118), Ext(161)},
  {SDL_SCANCODE_INSERT,      Ext(82),  Ext(82),  Ext(146), Ext(162)},
  {SDL_SCANCODE_DELETE,      Ext(83),  Ext(83),  Ext(147), Ext(163)},
  {SDL_SCANCODE_RETURN,      13,       13,       10,       Ext(28)},
  {SDL_SCANCODE_KP_ENTER,    13,       13,       10,       Ext(166)},
  {SDL_SCANCODE_ESCAPE,      27,       27,       27,       Ext(1)},
  {SDL_SCANCODE_BACKSPACE,   8,        8,        127,      Ext(14)},
  {SDL_SCANCODE_TAB,         9,        Ext(15),  Ext(148), Ext(165)},
  // Letters, digits and the keys beside them type text; only Ctrl and Alt make codes here.
  {SDL_SCANCODE_Q,           None,     None,     17,       Ext(16)},
  {SDL_SCANCODE_W,           None,     None,     23,       Ext(17)},
  {SDL_SCANCODE_E,           None,     None,     5,        Ext(18)},
  {SDL_SCANCODE_R,           None,     None,     18,       Ext(19)},
  {SDL_SCANCODE_T,           None,     None,     20,       Ext(20)},
  {SDL_SCANCODE_Y,           None,     None,     25,       Ext(21)},
  {SDL_SCANCODE_U,           None,     None,     21,       Ext(22)},
  {SDL_SCANCODE_I,           None,     None,     9,        Ext(23)},
  {SDL_SCANCODE_O,           None,     None,     15,       Ext(24)},
  {SDL_SCANCODE_P,           None,     None,     16,       Ext(25)},
  {SDL_SCANCODE_A,           None,     None,     1,        Ext(30)},
  {SDL_SCANCODE_S,           None,     None,     19,       Ext(31)},
  {SDL_SCANCODE_D,           None,     None,     4,        Ext(32)},
  {SDL_SCANCODE_F,           None,     None,     6,        Ext(33)},
  {SDL_SCANCODE_G,           None,     None,     7,        Ext(34)},
  {SDL_SCANCODE_H,           None,     None,     8,        Ext(35)},
  {SDL_SCANCODE_J,           None,     None,     10,       Ext(36)},
  {SDL_SCANCODE_K,           None,     None,     11,       Ext(37)},
  {SDL_SCANCODE_L,           None,     None,     12,       Ext(38)},
  {SDL_SCANCODE_Z,           None,     None,     26,       Ext(44)},
  {SDL_SCANCODE_X,           None,     None,     24,       Ext(45)},
  {SDL_SCANCODE_C,           None,     None,     3,        Ext(46)},
  {SDL_SCANCODE_V,           None,     None,     22,       Ext(47)},
  {SDL_SCANCODE_B,           None,     None,     2,        Ext(48)},
  {SDL_SCANCODE_N,           None,     None,     14,       Ext(49)},
  {SDL_SCANCODE_M,           None,     None,     13,       Ext(50)},
  {SDL_SCANCODE_1,           None,     None,     None,     Ext(120)},
  {SDL_SCANCODE_2,           None,     None,     None,     Ext(121)},
  {SDL_SCANCODE_3,           None,     None,     None,     Ext(122)},
  {SDL_SCANCODE_4,           None,     None,     None,     Ext(123)},
  {SDL_SCANCODE_5,           None,     None,     None,     Ext(124)},
  {SDL_SCANCODE_6,           None,     None,     None,     Ext(125)},
  {SDL_SCANCODE_7,           None,     None,     None,     Ext(126)},
  {SDL_SCANCODE_8,           None,     None,     None,     Ext(127)},
  {SDL_SCANCODE_9,           None,     None,     None,     Ext(128)},
  {SDL_SCANCODE_0,           None,     None,     None,     Ext(129)},
  {SDL_SCANCODE_MINUS,       None,     None,     31,       Ext(130)},
  {SDL_SCANCODE_EQUALS,      None,     None,     None,     Ext(131)},
};

// The keypad with NumLock off acts as the cursor keys; with NumLock on it types digits.
struct KeypadRow {
  SDL_Scancode key;
  SDL_Scancode actsAs;
};
constexpr KeypadRow KeypadTable[] = {
  {SDL_SCANCODE_KP_7, SDL_SCANCODE_HOME},   {SDL_SCANCODE_KP_8, SDL_SCANCODE_UP},
  {SDL_SCANCODE_KP_9, SDL_SCANCODE_PAGEUP}, {SDL_SCANCODE_KP_4, SDL_SCANCODE_LEFT},
  {SDL_SCANCODE_KP_6, SDL_SCANCODE_RIGHT},  {SDL_SCANCODE_KP_1, SDL_SCANCODE_END},
  {SDL_SCANCODE_KP_2, SDL_SCANCODE_DOWN},   {SDL_SCANCODE_KP_3, SDL_SCANCODE_PAGEDOWN},
  {SDL_SCANCODE_KP_0, SDL_SCANCODE_INSERT}, {SDL_SCANCODE_KP_PERIOD, SDL_SCANCODE_DELETE},
};
// clang-format on

DosKey FromCode(int code) {
  DosKey k;
  if (code == None) return k;
  if (code & 0x100) {
    k.count = 2;
    k.codes[1] = code & 0xFF;
  } else {
    k.count = 1;
    k.codes[0] = code;
  }
  return k;
}

}  // namespace

DosKey TranslateKeyDown(int sdlScancode, int mods) {
  for (const KeypadRow& row : KeypadTable) {
    if (row.key == sdlScancode) {
      if (mods & keymod::NumLock) return {};
      sdlScancode = row.actsAs;
      break;
    }
  }
  for (const KeyRow& row : KeyTable) {
    if (row.key != sdlScancode) continue;
    if (mods & keymod::Alt) return FromCode(row.alt);
    if (mods & keymod::Ctrl) return FromCode(row.ctrl);
    if (mods & keymod::Shift) return FromCode(row.shift);
    return FromCode(row.plain);
  }
  return {};
}

int KeyModsFromSdl(int sdlKeymod) {
  int mods = 0;
  if (sdlKeymod & KMOD_SHIFT) mods |= keymod::Shift;
  if (sdlKeymod & KMOD_CTRL) mods |= keymod::Ctrl;
  if (sdlKeymod & KMOD_LALT) mods |= keymod::Alt;
  if (sdlKeymod & KMOD_NUM) mods |= keymod::NumLock;
  return mods;
}

int SdlModsFor(int mods) {
  int sdl = 0;
  if (mods & keymod::Shift) sdl |= KMOD_LSHIFT;
  if (mods & keymod::Ctrl) sdl |= KMOD_LCTRL;
  if (mods & keymod::Alt) sdl |= KMOD_LALT;
  if (mods & keymod::NumLock) sdl |= KMOD_NUM;
  return sdl;
}

bool IsFullScreenToggle(int sdlScancode, int mods) {
  return (mods & keymod::Alt) &&
         (sdlScancode == SDL_SCANCODE_RETURN || sdlScancode == SDL_SCANCODE_KP_ENTER);
}

std::vector<int> TextToDosChars(std::string_view utf8) {
  std::vector<int> chars;
  for (char c : utf8) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F) chars.push_back(byte);
  }
  return chars;
}

int SdlScancodeFromName(const std::string& name) {
  return static_cast<int>(SDL_GetScancodeFromName(name.c_str()));
}

}  // namespace qv
