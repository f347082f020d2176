// The terminal console's one-key read: on a terminal an arrow's escape sequence is one key,
// so its tail cannot answer the next question.
#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include <string>

#include "platform/std_console.h"

namespace qv {
namespace {

class PtyPair {
 public:
  PtyPair() { ok = ::openpty(&master, &slave, nullptr, nullptr, nullptr) == 0; }
  ~PtyPair() {
    if (ok) {
      ::close(master);
      ::close(slave);
    }
  }
  void Type(const std::string& bytes) const {
    ASSERT_EQ(::write(master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  int master = -1, slave = -1;
  bool ok = false;
};

TEST(HostConsole, TerminalKeysAreReadWholeAndOneAtATime) {
  PtyPair pty;
  if (!pty.ok) GTEST_SKIP() << "no pseudo-terminal available";
  StdConsole console(pty.slave);

  pty.Type("\x1b[A");  // Up arrow
  EXPECT_EQ(console.ReadKeyNoEcho(), 27);
  pty.Type("y");
  EXPECT_EQ(console.ReadKeyNoEcho(), 'y') << "the arrow's tail answered the next question";
}

TEST(HostConsole, PipeGivesTheNextCharacterThenEnd) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  ASSERT_EQ(::write(fds[1], "\x1b[A", 3), 3);
  ::close(fds[1]);
  StdConsole console(fds[0]);
  EXPECT_EQ(console.ReadKeyNoEcho(), 27);
  EXPECT_EQ(console.ReadKeyNoEcho(), '[');
  EXPECT_EQ(console.ReadKeyNoEcho(), 'A');
  EXPECT_EQ(console.ReadKeyNoEcho(), -1);
  ::close(fds[0]);
}

}  // namespace
}  // namespace qv
