// The parameter file: any bytes as QVCONFIG.PAR, read at start-up; when accepted, the
// values are put to work: notes and rests of every length, dotted notes, a repeat, the
// tempo list, and playing forwards, backwards and by page.
#include <memory>

#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace qv;
  fuzz::WriteFile(fuzz::WorkDir() / "QVCONFIG.PAR", data, size);
  HeadlessHost hh(fuzz::WorkDir());
  auto ed = std::make_unique<Editor>(hh.host());
  if (StartUp(*ed) != 0) return 0;
  hh.keyboard.Type("12345!@#$%[3]");
  for (int dotted : {scan::Alt1, scan::Alt2, scan::Alt3, scan::Alt4, scan::Alt5})
    hh.keyboard.TypeExt(dotted);
  hh.keyboard.TypeExt(scan::F5);
  hh.keyboard.TypeExt(scan::Down);
  hh.keyboard.Type("\r");
  for (int play : {scan::F4, scan::F8, scan::F10}) hh.keyboard.TypeExt(play);
  fuzz::RunKeys(*ed, hh.keyboard);
  return 0;
}
