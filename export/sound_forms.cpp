// The sound forms, WAV and MIDI: files that play the tune as F4 does, written from F4's
// play order rather than the output walk. Shift-F7 offers them.
#include <string>

#include "export/forms.h"
#include "export/midi.h"
#include "export/wav.h"

namespace qv {

namespace {

// Hands the encoded file to OutputFile, which the driver closes (and so puts in place).
void Deliver(ExportState& st, bool encoded, const std::string& bytes) {
  if (!encoded) {
    st.Failed = true;
    return;
  }
  st.OutputFile.Write(bytes);
}

}  // namespace

bool WavHeader(Editor& ed, ExportState& st) {
  return CreateOutputFile(ed, st, ed.song.Name + ".wav");
}

void WavTrailer(Editor& ed, ExportState& st) {
  std::string bytes;
  const bool encoded = EncodeWav(SongSamples(ed.song), bytes);
  Deliver(st, encoded, bytes);
}

bool MidiHeader(Editor& ed, ExportState& st) {
  return CreateOutputFile(ed, st, ed.song.Name + ".mid");
}

void MidiTrailer(Editor& ed, ExportState& st) {
  std::string bytes;
  const int quarterMs = Round(ed.config.NoteDurations[3] * ed.song.TempoFactor);
  const bool encoded = EncodeMidi(ed.song, quarterMs, bytes);
  Deliver(st, encoded, bytes);
}

}  // namespace qv
