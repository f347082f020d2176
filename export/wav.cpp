// The WAV form's sound: F4's play order rendered by the tone generator, written as a WAV
// file into memory through libsndfile's virtual I/O, so that the file reaches the disk by
// the same path (beside the target, then renamed) as every other output file.
#include "export/wav.h"

#include <sndfile.h>

#include <algorithm>
#include <cstring>

#include "editor/playorder.h"
#include "platform/tonegen.h"

namespace qv {

namespace {

// A growing byte buffer that libsndfile reads and writes as if it were a file.
struct MemoryFile {
  std::string data;
  sf_count_t pos = 0;
};

sf_count_t MemLength(void* user) {
  return static_cast<MemoryFile*>(user)->data.size();
}

sf_count_t MemSeek(sf_count_t offset, int whence, void* user) {
  auto* f = static_cast<MemoryFile*>(user);
  const sf_count_t base = whence == SEEK_SET   ? 0
                          : whence == SEEK_CUR ? f->pos
                                               : static_cast<sf_count_t>(f->data.size());
  f->pos = std::max<sf_count_t>(0, base + offset);
  return f->pos;
}

sf_count_t MemRead(void* out, sf_count_t count, void* user) {
  auto* f = static_cast<MemoryFile*>(user);
  const sf_count_t size = static_cast<sf_count_t>(f->data.size());
  const sf_count_t n = std::clamp<sf_count_t>(size - f->pos, 0, count);
  if (n > 0) std::memcpy(out, f->data.data() + f->pos, static_cast<std::size_t>(n));
  f->pos += n;
  return n;
}

sf_count_t MemWrite(const void* in, sf_count_t count, void* user) {
  auto* f = static_cast<MemoryFile*>(user);
  const std::size_t end = static_cast<std::size_t>(f->pos + count);
  if (f->data.size() < end) f->data.resize(end);
  std::memcpy(f->data.data() + f->pos, in, static_cast<std::size_t>(count));
  f->pos += count;
  return count;
}

sf_count_t MemTell(void* user) {
  return static_cast<MemoryFile*>(user)->pos;
}

}  // namespace

std::vector<std::int16_t> SongSamples(const Song& song) {
  std::vector<ToneEvent> events;
  for (const PlayOrderEntry& e : PlayOrder(song)) events.push_back({e.freqHz, e.durationMs});
  return RenderTones(events);
}

bool EncodeWav(const std::vector<std::int16_t>& samples, std::string& bytes) {
  SF_VIRTUAL_IO io{MemLength, MemSeek, MemRead, MemWrite, MemTell};
  MemoryFile file;
  SF_INFO info{};
  info.samplerate = AudioRate;
  info.channels = 1;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* sf = sf_open_virtual(&io, SFM_WRITE, &info, &file);
  if (sf == nullptr) return false;
  const sf_count_t count = static_cast<sf_count_t>(samples.size());
  const bool written = sf_write_short(sf, samples.data(), count) == count;
  const bool closed = sf_close(sf) == 0;
  if (!written || !closed) return false;
  bytes = std::move(file.data);
  return true;
}

}  // namespace qv
