// The keyboard as DOS programs saw it: characters, and 0 followed by a scan code for
// extended keys.
#pragma once

namespace qv {

// Scan codes of the extended keys the programs use.
namespace scan {
constexpr int F1 = 59, F2 = 60, F3 = 61, F4 = 62, F5 = 63, F6 = 64, F7 = 65, F8 = 66, F9 = 67,
              F10 = 68;
constexpr int Up = 72, Down = 80, Left = 75, Right = 77, Home = 71, End = 79, PgUp = 73, PgDn = 81,
              Ins = 82;
constexpr int CtrlPgUp = 132, CtrlPgDn = 118;
constexpr int Alt1 = 120, Alt2 = 121, Alt3 = 122, Alt4 = 123, Alt5 = 124;
constexpr int AltX = 45;
constexpr int ShiftF7 = 90;
constexpr int AltA = 30, AltB = 48, AltC = 46, AltD = 32, AltE = 18, AltF = 33, AltG = 34;
constexpr int ShiftF4 = 87;
}  // namespace scan

namespace key {
constexpr int Backspace = 8, Enter = 13, Esc = 27;
constexpr int CtrlY = 25, CtrlZ = 26;
}  // namespace key

class Keyboard {
 public:
  virtual ~Keyboard() = default;
  virtual int ReadKey() = 0;      // blocks; 0..255, no echo
  virtual bool KeyPressed() = 0;  // true when a character is waiting
};

}  // namespace qv
