// qv: wires the desktop host, the terminal console and the files of the current folder to
// one Editor, starts it up and runs the key loop until Alt-X. Options run without a window.
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "app/command_line.h"
#include "app/keytable.h"
#include "editor/editor.h"
#include "platform/keyboard.h"
#include "platform/runtime_error.h"
#include "platform/sdl_host.h"
#include "platform/std_console.h"

int main(int argc, char** argv) {
  using namespace qv;
  if (argc > 1) {
    const int code = RunCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (code != StartWindow) return code;
  }
  std::error_code ec;
  std::filesystem::path here = std::filesystem::current_path(ec);
  if (ec) here = ".";

  Screen screen;
  StdConsole console;
  DosFiles files(here);
  SdlHost sdl(screen);
  sdl.SetWindowCloseKey(scan::AltX);  // closing the window asks "Quit?" as Alt-X does
  Host host{screen, sdl.display(), sdl.speaker(), sdl.keyboard(), console, files};
  auto editor = std::make_unique<Editor>(host);  // the Song is large; keep it off the stack

  try {
    const int stopCode = StartUp(*editor);
    if (stopCode != 0) return stopCode;
    RunMainLoop(*editor, KeyTable());
    host.display.Close();
    return 0;
  } catch (const RuntimeError& error) {
    host.display.Close();
    console.WriteLine(RuntimeErrorLine(error));
    return error.Code();
  }
}
