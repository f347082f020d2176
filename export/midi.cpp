// The MIDI form: builds the file with libsmf. libsmf saves only to a named file, so the
// file is saved into a private temporary file and its bytes taken from there; they then
// reach OUTPUT by the same path (beside the target, then renamed) as every output file.
#include "export/midi.h"

#include <smf.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "editor/playorder.h"

namespace qv {

namespace {

struct SmfDeleter {
  void operator()(smf_t* smf) const { smf_delete(smf); }
};

// Division and tempo fields hold at most 15 and 24 bits.
constexpr int MaxDivision = 0x7FFF;
constexpr int FallbackQuarterMs = 500;

bool AddEvent(smf_track_t* track, smf_event_t* event, int timeMs) {
  if (event == nullptr) return false;
  smf_track_add_event_pulses(track, event, timeMs);
  return true;
}

bool AddTempo(smf_track_t* track, int quarterMs) {
  const long micros = quarterMs * 1000L;
  unsigned char tempo[6] = {0xFF,
                            0x51,
                            0x03,
                            static_cast<unsigned char>(micros >> 16),
                            static_cast<unsigned char>(micros >> 8),
                            static_cast<unsigned char>(micros)};
  return AddEvent(track, smf_event_new_from_pointer(tempo, sizeof tempo), 0);
}

// Saves through a temporary file of our own and reads the bytes back.
bool SaveToBytes(smf_t* smf, std::string& bytes) {
  std::string path = (std::filesystem::temp_directory_path() / "qv-midi-XXXXXX").string();
  const int fd = ::mkstemp(path.data());
  if (fd < 0) return false;
  ::close(fd);
  bool ok = smf_save(smf, path.c_str()) == 0;
  if (ok) {
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    ok = !in.bad();
  }
  std::error_code ec;
  std::filesystem::remove(path, ec);
  return ok;
}

}  // namespace

int MidiKey(int freqHz) {
  if (freqHz <= 0) return -1;
  const long key = std::lround(69.0 + 12.0 * std::log2(freqHz / 440.0));
  return static_cast<int>(std::clamp(key, 0L, 127L));
}

bool EncodeMidi(const Song& song, int quarterMs, std::string& bytes) {
  if (quarterMs < 1 || quarterMs > MaxDivision) quarterMs = FallbackQuarterMs;
  std::unique_ptr<smf_t, SmfDeleter> smf(smf_new());
  if (!smf || smf_set_format(smf.get(), 0) != 0 || smf_set_ppqn(smf.get(), quarterMs) != 0)
    return false;
  smf_track_t* track = smf_track_new();
  if (track == nullptr) return false;
  smf_add_track(smf.get(), track);

  bool ok = AddTempo(track, quarterMs);
  if (!song.Name.empty())
    ok = ok && AddEvent(track, smf_event_new_textual(0x03, song.Name.c_str()), 0);
  ok = ok && AddEvent(track, smf_event_new_from_bytes(0xC0, SquareLeadProgram, -1), 0);

  // Each tone's note-off goes in before the next note-on at the same tick, so a repeated
  // key sounds twice.
  int nowMs = 0;
  for (const PlayOrderEntry& e : PlayOrder(song)) {
    const int key = MidiKey(e.freqHz);
    if (key >= 0 && e.durationMs > 0) {
      ok = ok && AddEvent(track, smf_event_new_from_bytes(0x90, key, MidiVelocity), nowMs);
      ok = ok && AddEvent(track, smf_event_new_from_bytes(0x80, key, 0), nowMs + e.durationMs);
    }
    nowMs += std::max(e.durationMs, 0);
  }
  ok = ok && smf_track_add_eot_pulses(track, nowMs) == 0;
  return ok && SaveToBytes(smf.get(), bytes);
}

}  // namespace qv
