// qv2tun entry point: the terminal console and DOS files on the current directory, and the
// runtime error stop's report and exit code.
#include <exception>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "convert/convert.h"
#include "platform/runtime_error.h"
#include "platform/std_console.h"

int main(int argc, char** argv) {
  qv::StdConsole console;
  try {
    qv::DosFiles files(std::filesystem::current_path());
    return qv::RunQv2TunCommandLine(files, console,
                                    std::vector<std::string>(argv + 1, argv + argc));
  } catch (const qv::RuntimeError& error) {
    console.WriteLine(qv::RuntimeErrorLine(error));
    return error.Code();
  } catch (const std::exception& failure) {
    // Not an input or output error (out of memory, say): said, never a silent abort.
    const bool outOfMemory = dynamic_cast<const std::bad_alloc*>(&failure) != nullptr;
    console.WriteLine("");
    console.WriteLine(std::string("qv2tun: stopped by an unexpected failure: ") +
                      (outOfMemory ? "out of memory" : failure.what()));
    return 1;
  }
}
