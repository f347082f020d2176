// Runs a built program in a folder, its standard output and error kept apart, for the tests
// of the command lines and the installed files.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace qv::test {

struct ProgramRun {
  std::string out, err;
  int code = -1;
};

inline std::string ShellQuote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

inline std::string QvBinary() {
  return QV_PROGRAM;
}
inline std::string Qv2TunBinary() {
  return QV2TUN_PROGRAM;
}

// `prefix` goes before the program in the same shell command (an environment, a limit).
inline ProgramRun RunProgram(const std::filesystem::path& dir, const std::string& program,
                             const std::vector<std::string>& args, const std::string& prefix = "",
                             const std::string& input = "") {
  TempDir io;
  WriteFileBytes(io.path() / "in", input);
  std::string command =
      "cd " + ShellQuote(dir.string()) + " && " + prefix + " " + ShellQuote(program);
  for (const auto& a : args) command += " " + ShellQuote(a);
  command += " <" + ShellQuote((io.path() / "in").string()) + " >" +
             ShellQuote((io.path() / "out").string()) + " 2>" +
             ShellQuote((io.path() / "err").string());
  const int status = std::system(command.c_str());
  ProgramRun run;
  run.out = ReadFileBytes(io.path() / "out");
  run.err = ReadFileBytes(io.path() / "err");
  run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

inline std::string FirstLine(const std::string& text) {
  return text.substr(0, text.find('\n'));
}

}  // namespace qv::test
