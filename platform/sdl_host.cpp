// The SDL host: wires the window, the event pump and the audio speaker together and owns
// SDL's start and end.
#include "platform/sdl_host.h"

#include "platform/sdl_parts.h"

namespace qv {

SdlHost::SdlHost(Screen& screen) {
  // Keys and sound are ours; let SDL not grab the screen saver or the compositor.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  // SIGTERM and SIGINT are the program's own (see stop_signals.h): SDL would turn them into
  // a quit event, which acts as Alt-X and only asks "Quit?".
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_Init(0);
  window_ = std::make_unique<sdl::Window>(screen);
  input_ = std::make_unique<sdl::Input>(*window_);
  audio_ = std::make_unique<sdl::Audio>(*window_, *input_);
}

SdlHost::~SdlHost() {
  audio_.reset();
  input_.reset();
  window_.reset();
  SDL_Quit();
}

Display& SdlHost::display() {
  return *window_;
}
Speaker& SdlHost::speaker() {
  return *audio_;
}
Keyboard& SdlHost::keyboard() {
  return *input_;
}
void SdlHost::SetWindowCloseKey(int scanCode) {
  input_->SetWindowCloseKey(scanCode);
}

}  // namespace qv
