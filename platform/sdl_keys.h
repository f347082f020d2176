// Key translation at the edge: an SDL key press (scancode and modifiers, as plain ints)
// becomes what a DOS program reads: nothing (its character comes as typed text), one
// character, or 0 followed by a scan code. Kept free of SDL headers so tests can use it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qv {

namespace keymod {
constexpr int Shift = 1, Ctrl = 2, Alt = 4, NumLock = 8;
}

struct DosKey {
  int count = 0;  // 0: the key gives nothing by itself; 1: a character; 2: 0 + scan code
  int codes[2] = {0, 0};
  bool operator==(const DosKey&) const = default;
};

DosKey TranslateKeyDown(int sdlScancode, int mods);
// Alt is the left Alt key only: the right one is AltGr on many layouts and types characters.
int KeyModsFromSdl(int sdlKeymod);
// True for the key that toggles full screen (Alt-Enter) instead of reaching the program.
bool IsFullScreenToggle(int sdlScancode, int mods);
// Typed text (UTF-8) as DOS characters: ASCII passes, anything else is dropped.
std::vector<int> TextToDosChars(std::string_view utf8);

// SDL's own name of a key ("F1", "Page Up", "X") as a scancode, for readable tests.
int SdlScancodeFromName(const std::string& name);
int SdlModsFor(int mods);  // our modifier bits back as an SDL modifier mask

}  // namespace qv
