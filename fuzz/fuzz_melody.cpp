// The melody file: any bytes as LIB\FUZZ.TUN, loaded with F3 under the shipped parameter
// file, then worked on: played three ways, paged and moved through, a note entered and
// one deleted, saved back with F2 and written out with F7's first form.
#include <memory>

#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace qv;
  fuzz::WriteShippedConfigOnce();
  fuzz::WriteFile(fuzz::WorkDir() / "LIB" / "FUZZ.TUN", data, size);
  HeadlessHost hh(fuzz::WorkDir());
  auto ed = std::make_unique<Editor>(hh.host());
  if (StartUp(*ed) != 0) return 0;
  ScriptedKeyboard& keys = hh.keyboard;
  keys.TypeExt(scan::F3);
  keys.Type("\r");
  for (int k : {scan::F4, scan::F8, scan::F10, scan::End, scan::PgUp, scan::Home, scan::PgDn,
                scan::Right, scan::Up})
    keys.TypeExt(k);
  keys.Type("3");
  keys.TypeExt(scan::Left);
  keys.Type("\b");
  keys.TypeExt(scan::F2);
  keys.Type("\r");
  keys.TypeExt(scan::F7);
  keys.Type("\r");
  fuzz::RunKeys(*ed, keys);
  return 0;
}
