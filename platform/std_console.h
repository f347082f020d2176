// The terminal as the programs' console: text to stdout, one key from the terminal.
#pragma once

#include "platform/console.h"

namespace qv {

class StdConsole : public Console {
 public:
  void Write(std::string_view text) override;  // to stdout, flushed at once
  // One key without echo: the terminal is switched out of line mode for the read when
  // stdin is a terminal; from a pipe or file, the next character. -1 at end of input.
  int ReadKeyNoEcho() override;
};

}  // namespace qv
