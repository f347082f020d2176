// The MIDI import: any bytes as a MIDI file, its tracks listed and then imported under the
// shipped durations and tempos, once with the track chosen by the import and once with
// the first track; the Song it gives is saved, loaded with F3 and played.
#include <filesystem>
#include <memory>
#include <string>

#include "fuzz/fuzz_support.h"
#include "import/midi_import.h"
#include "melodyfile/songfile.h"

namespace {

qv::ImportSettings StandardSettings() {
  qv::ImportSettings settings;
  settings.noteDurations = {0, 1600, 800, 400, 200, 100};
  settings.tempos = {
      {"Largo", 2.0}, {"Adagio", 1.5}, {"Moderato", 1.0}, {"Allegro", 0.75}, {"Presto", 0.5}};
  return settings;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace qv;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto tracks = ListMidiTracks(bytes, error);
  ImportSettings settings = StandardSettings();
  const MidiImport chosen = ImportMidi(bytes, settings);
  if (!chosen.error.empty()) return 0;
  (void)ImportReportText(chosen.report);
  settings.track = 1;
  (void)ImportMidi(bytes, settings);

  // The imported Song, written as a melody file and loaded with F3, must be one the
  // editor works with: played forwards and backwards, paged through.
  fuzz::WriteFile(fuzz::WorkDir() / "QVCONFIG.PAR",
                  "1 0\r\n0\r\n1600 800 400 200 100\r\n1\r\nModerato\r\n1.0\r\n");
  std::filesystem::create_directories(fuzz::WorkDir() / "LIB");
  HeadlessHost hh(fuzz::WorkDir());
  if (WriteSongFile(hh.files, "LIB\\FUZZ.TUN", chosen.song) != 0) return 0;
  auto ed = std::make_unique<Editor>(hh.host());
  if (StartUp(*ed) != 0) return 0;
  hh.keyboard.TypeExt(scan::F3);
  hh.keyboard.Type("\r");
  for (int k : {scan::F4, scan::F8, scan::End, scan::Home}) hh.keyboard.TypeExt(k);
  fuzz::RunKeys(*ed, hh.keyboard);
  return 0;
}
