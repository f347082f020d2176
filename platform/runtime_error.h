// The runtime error stop: an input or output failure that no command handles ends the
// program with a DOS/Pascal error number as its exit code.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace qv {

namespace ioerr {
constexpr int FileNotFound = 2, PathNotFound = 3, TooManyOpenFiles = 4, AccessDenied = 5,
              ReadError = 100, WriteError = 101, FileNotOpen = 103, InvalidNumericFormat = 106;
}

class RuntimeError : public std::runtime_error {
 public:
  RuntimeError(int code, std::string what);
  int Code() const { return code_; }

 private:
  int code_;
};

// Raises the runtime error stop when code is not 0; `what` names what failed.
void CheckIo(int code, std::string_view what);

// The console line for a runtime error: "Runtime error <code>: <what>".
std::string RuntimeErrorLine(const RuntimeError& error);

}  // namespace qv
