// The MIDI import: any bytes as a MIDI file, given to qv --import under the shipped
// parameter file: its tracks listed, imported with the track the import chooses and with
// the first; the melody file it writes is loaded with F3 and played.
#include <memory>

#include "app/sound_commands.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace qv;
  fuzz::WriteShippedConfigOnce();
  fuzz::WriteFile(fuzz::WorkDir() / "FUZZ.mid", data, size);
  HeadlessHost hh(fuzz::WorkDir());
  {
    auto importer = std::make_unique<Editor>(hh.host());
    RunImport(*importer, {"FUZZ.mid", "--list"});
    RunImport(*importer, {"FUZZ.mid", "--track", "1", "--force"});
    if (RunImport(*importer, {"FUZZ.mid", "--force"}) != 0) return 0;
  }
  auto ed = std::make_unique<Editor>(hh.host());
  if (StartUp(*ed) != 0) return 0;
  hh.keyboard.TypeExt(scan::F3);
  hh.keyboard.Type("\r");
  for (int k : {scan::F4, scan::F8, scan::End, scan::Home}) hh.keyboard.TypeExt(k);
  fuzz::RunKeys(*ed, hh.keyboard);
  return 0;
}
