// The terminal console: stdout for text, termios for a key read without echo.
#include "platform/std_console.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace qv {

void StdConsole::Write(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

namespace {

int ReadOneByte(int fd) {
  unsigned char c = 0;
  for (;;) {
    const ssize_t n = ::read(fd, &c, 1);
    if (n == 1) return c;
    if (n == 0) return -1;
    if (errno != EINTR) return -1;
  }
}

// A terminal sends the bytes of one key's escape sequence together; whatever follows an Esc
// within a few milliseconds belongs to it.
void DropEscapeSequenceTail(int fd) {
  pollfd waiting{fd, POLLIN, 0};
  while (::poll(&waiting, 1, 30) == 1 && (waiting.revents & POLLIN) != 0) {
    if (ReadOneByte(fd) < 0) return;
  }
}

}  // namespace

int StdConsole::ReadKeyNoEcho() {
  std::fflush(stdout);
  termios saved{};
  if (!::isatty(inputFd_) || ::tcgetattr(inputFd_, &saved) != 0) return ReadOneByte(inputFd_);
  termios raw = saved;
  // Character at a time, no echo; signals (Ctrl-C) keep working.
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  ::tcsetattr(inputFd_, TCSANOW, &raw);
  const int ch = ReadOneByte(inputFd_);
  if (ch == 27) DropEscapeSequenceTail(inputFd_);
  ::tcsetattr(inputFd_, TCSANOW, &saved);
  return ch;
}

}  // namespace qv
