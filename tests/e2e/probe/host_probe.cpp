// A small program on the SDL host for the driver's own end-to-end test: sounds before the
// window opens, draws, echoes every key it reads as a line, plays on 'p', ends on Alt-X
// with exit code 7 (so the code is seen to travel).
#include <cstdio>
#include <string>

#include "platform/sdl_host.h"
#include "platform/std_console.h"

int main() {
  qv::Screen screen;
  qv::SdlHost sdl(screen);
  qv::StdConsole console;
  qv::Speaker& speaker = sdl.speaker();

  // Before the window: 440 Hz for 100 ms straight into 880 Hz for 30 ms, then 50 ms rest.
  speaker.Sound(440);
  speaker.Delay(100);
  speaker.Sound(880);
  speaker.Delay(30);
  speaker.NoSound();
  speaker.Delay(50);

  std::string message;
  if (!sdl.display().Open(message)) {
    console.WriteLine(message);
    return 1;
  }
  screen.SetFillStyle(1);
  screen.Bar(0, 0, 319, 99);  // the top-left quarter white
  console.WriteLine("ready");

  qv::Keyboard& keys = sdl.keyboard();
  for (;;) {
    const int ch = keys.ReadKey();
    if (ch != 0) {
      console.WriteLine("key " + std::to_string(ch));
      if (ch == 'p') {
        speaker.Sound(1000);
        speaker.Delay(120);
        speaker.NoSound();
      }
      continue;
    }
    const int scan = keys.ReadKey();
    console.WriteLine("ext " + std::to_string(scan));
    if (scan == 45) break;
  }
  sdl.display().Close();
  return 7;
}
