// The runtime error stop: the error carried up to main, and the console line main prints
// for it ("Runtime error <n>: <what>") before exiting with <n>.
#include "platform/runtime_error.h"

#include <utility>

namespace qv {

namespace {

// What a DOS/Pascal error number means, for a report whose caller named nothing.
std::string IoErrorName(int code) {
  switch (code) {
    case ioerr::FileNotFound:
      return "file not found";
    case ioerr::PathNotFound:
      return "path not found";
    case ioerr::TooManyOpenFiles:
      return "too many open files";
    case ioerr::AccessDenied:
      return "file access denied";
    case ioerr::ReadError:
      return "disk read error";
    case ioerr::WriteError:
      return "disk write error";
    case ioerr::FileNotOpen:
      return "file not open";
    case ioerr::InvalidNumericFormat:
      return "invalid numeric format";
    default:
      return "input/output error";
  }
}

}  // namespace

RuntimeError::RuntimeError(int code, std::string what)
    : std::runtime_error(what.empty() ? IoErrorName(code) : std::move(what)), code_(code) {}

void CheckIo(int code, std::string_view what) {
  if (code != 0) throw RuntimeError(code, std::string(what));
}

std::string RuntimeErrorLine(const RuntimeError& error) {
  return "Runtime error " + std::to_string(error.Code()) + ": " + error.what();
}

}  // namespace qv
