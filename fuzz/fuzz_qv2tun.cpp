// qv2tun's source: any bytes as FUZZ.QV, converted by name and then by "*" (answering the
// overwrite question with Y), as the program does it.
#include <string>
#include <vector>

#include "convert/convert.h"
#include "fuzz/fuzz_support.h"
#include "platform/headless.h"
#include "platform/runtime_error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace qv;
  fuzz::WriteFile(fuzz::WorkDir() / "FUZZ.QV", data, size);
  std::filesystem::remove(fuzz::WorkDir() / "FUZZ.TUN");
  DosFiles files(fuzz::WorkDir());
  for (const char* argument : {"FUZZ", "*"}) {
    CapturingConsole console;
    console.SetInput("Y");
    try {
      RunQv2Tun(files, console, std::vector<std::string>{argument});
    } catch (const RuntimeError&) {
      // The runtime error stop ends qv2tun with its report; a fault here is no finding.
    }
  }
  return 0;
}
