// The desktop host: a window for the screen, the sound card for the loudspeaker (and the
// program's clock), and the window's key presses as DOS keys.
//
// Construct one per run, before anything sounds, with the Screen it is to show:
//   Screen screen;
//   SdlHost sdl(screen);          // starts audio at once; the window waits for Open
//   Host host{screen, sdl.display(), sdl.speaker(), sdl.keyboard(), console, files};
// display().Open creates the window (it fails with SDL's one-line message when there is
// no video, e.g. no DISPLAY); the speaker works before and after. Without a sound device
// the program still keeps time, silently, after one warning line on stderr. Destroying
// the SdlHost lets queued sound finish, closes the window and shuts SDL down.
#pragma once

#include <memory>

#include "platform/display.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "platform/speaker.h"

namespace qv {

namespace sdl {
class Window;
class Input;
class Audio;
}  // namespace sdl

class SdlHost {
 public:
  explicit SdlHost(Screen& screen);
  ~SdlHost();
  SdlHost(const SdlHost&) = delete;
  SdlHost& operator=(const SdlHost&) = delete;

  Display& display();
  Speaker& speaker();
  Keyboard& keyboard();
  // Closing the window is no key: it types 0 and this scan code, which the program chooses.
  // Until one is set, closing the window types nothing.
  void SetWindowCloseKey(int scanCode);

 private:
  std::unique_ptr<sdl::Window> window_;
  std::unique_ptr<sdl::Input> input_;
  std::unique_ptr<sdl::Audio> audio_;
};

}  // namespace qv
