// The terminal as the programs' console: text to stdout, one key from the terminal.
#pragma once

#include <unistd.h>

#include "platform/console.h"

namespace qv {

class StdConsole : public Console {
 public:
  explicit StdConsole(int inputFd = STDIN_FILENO) : inputFd_(inputFd) {}

  void Write(std::string_view text) override;  // to stdout, flushed at once
  // One key without echo: the terminal is switched out of line mode for the read when the
  // input is a terminal; from a pipe or file, the next character. -1 at end of input. A key
  // that a terminal sends as an escape sequence (an arrow, a function key) is taken whole
  // and read as Esc, so its tail cannot answer the next question.
  int ReadKeyNoEcho() override;

 private:
  int inputFd_;
};

}  // namespace qv
