// Reads a MIDI file with libsmf: per track its name, its pitched notes (note-on to the
// matching note-off, first in first out per channel and key), its end and its tempo.
#include "import/midi_read.h"

#include <glib.h>
#include <smf.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace qv {

namespace {

constexpr int PercussionChannel = 9;  // General MIDI channel 10: drums, no pitches
constexpr int TrackNameMeta = 0x03;
constexpr std::size_t MinimalFileBytes = 14;  // the header chunk: "MThd", length, 6 bytes

struct SmfDeleter {
  void operator()(smf_t* smf) const { smf_delete(smf); }
};

// libsmf reports a broken file through GLib's log; the reason is kept for our own message
// instead of appearing on the terminal.
class LibraryMessages {
 public:
  LibraryMessages() {
    id_ = g_log_set_handler("libsmf", static_cast<GLogLevelFlags>(G_LOG_LEVEL_MASK), Keep, this);
  }
  ~LibraryMessages() { g_log_remove_handler("libsmf", id_); }
  LibraryMessages(const LibraryMessages&) = delete;
  LibraryMessages& operator=(const LibraryMessages&) = delete;
  const std::string& First() const { return first_; }

 private:
  static void Keep(const gchar*, GLogLevelFlags, const gchar* message, gpointer self) {
    auto* me = static_cast<LibraryMessages*>(self);
    if (me->first_.empty() && message != nullptr) me->first_ = message;
  }
  guint id_ = 0;
  std::string first_;
};

constexpr std::size_t ChunkHeaderBytes = 8;  // four letters and a 32-bit big-endian length
// Far above any tune (a MIDI file of a symphony is some hundred KB), and within libsmf's
// int lengths.
constexpr std::size_t MaxFileBytes = 16 << 20;

// libsmf takes the file's lengths on trust: a chunk or an event that claims more bytes than
// its track holds makes it read past its buffer or stop on an assertion. So the structure
// is walked here first, and a file in which anything does not fit is refused with the
// reason. Bytes too few for a chunk header after the last chunk are padding and dropped.
class ChunkWalk {
 public:
  explicit ChunkWalk(const std::string& bytes) : b_(bytes) {}

  // Empty when every chunk and every track event lies inside its bounds and each track
  // ends with its end-of-track event; `wholeBytes` then says how many bytes the chunks take.
  std::string Damage(std::size_t& wholeBytes) const {
    std::size_t at = 0;
    int track = 0;
    while (b_.size() - at >= ChunkHeaderBytes) {
      const std::uint64_t length =
          Byte(at + 4) << 24 | Byte(at + 5) << 16 | Byte(at + 6) << 8 | Byte(at + 7);
      const std::size_t start = at + ChunkHeaderBytes;
      if (length > b_.size() - start) return "a chunk runs past the end of the file";
      if (at == 0 && length < 6) return "its header is too short";  // the MThd chunk
      if (b_.compare(at, 4, "MTrk") == 0) {
        ++track;
        if (!EventsFit(start, start + length))
          return "track " + std::to_string(track) + " is damaged";
      }
      at = start + length;
    }
    wholeBytes = at;
    return {};
  }

 private:
  std::uint64_t Byte(std::size_t k) const { return static_cast<unsigned char>(b_[k]); }

  // A variable-length number of at most four bytes ending before `end`.
  bool Number(std::size_t& at, std::size_t end, std::uint64_t& value) const {
    value = 0;
    for (int n = 0; n < 4; ++n) {
      if (at >= end) return false;
      const std::uint64_t byte = Byte(at++);
      value = value << 7 | (byte & 0x7F);
      if ((byte & 0x80) == 0) return true;
    }
    return false;
  }

  bool EventsFit(std::size_t at, std::size_t end) const {
    int running = 0;  // the status a data byte continues; none at the start and after meta/sysex
    std::uint64_t value = 0;
    while (at < end) {
      if (!Number(at, end, value) || at >= end) return false;  // delta time, then an event
      int status = static_cast<int>(Byte(at));
      if (status >= 0x80) {
        ++at;
      } else if (running != 0) {
        status = running;
      } else {
        return false;
      }
      if (status == 0xFF) {  // meta: type, length, data
        if (at >= end) return false;
        const int type = static_cast<int>(Byte(at++));
        if (!Number(at, end, value) || value > end - at) return false;
        at += value;
        running = 0;
        if (type == 0x2F) return true;  // end of track: what follows is not read
      } else if (status == 0xF0) {  // system exclusive: length, data (libsmf reads no F7 escapes)
        if (!Number(at, end, value) || value > end - at) return false;
        at += value;
        running = 0;
      } else if (status >= 0xF0) {
        return false;  // no other system message belongs in a file
      } else {
        const std::size_t data = (status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0 ? 1 : 2;
        if (data > end - at) return false;
        for (std::size_t k = 0; k < data; ++k)
          if (Byte(at + k) >= 0x80) return false;
        at += data;
        running = status;
      }
    }
    return false;  // no end of track: libsmf would read on past the chunk
  }

  const std::string& b_;
};

std::string TextOf(const smf_event_t* event) {
  char* text = smf_event_extract_text(event);
  if (text == nullptr) return {};
  std::string s(text);
  std::free(text);
  return s;
}

struct OpenNote {
  int channel, key;
  double startMs;
};

MidiTrackNotes ReadTrack(smf_t* smf, smf_track_t* track) {
  MidiTrackNotes out;
  out.number = track->track_number;
  std::vector<OpenNote> open;
  double lastMs = 0;
  int firstNotePulses = -1;
  auto close = [&](int channel, int key, double ms) {
    auto it = std::find_if(open.begin(), open.end(),
                           [&](const OpenNote& n) { return n.channel == channel && n.key == key; });
    if (it == open.end()) return;
    if (ms > it->startMs) out.notes.push_back({key, it->startMs, ms});
    open.erase(it);
  };
  for (int k = 1; k <= track->number_of_events; ++k) {
    smf_event_t* event = smf_track_get_event_by_number(track, k);
    if (event == nullptr || event->midi_buffer_length < 1) continue;
    const double ms = event->time_seconds * 1000.0;
    lastMs = std::max(lastMs, ms);
    const unsigned char* b = event->midi_buffer;
    if (smf_event_is_metadata(event)) {
      if (event->midi_buffer_length >= 2 && b[1] == TrackNameMeta && out.name.empty())
        out.name = TextOf(event);
      continue;
    }
    if (event->midi_buffer_length < 3) continue;
    const int kind = b[0] & 0xF0, channel = b[0] & 0x0F, key = b[1] & 0x7F, velocity = b[2];
    if (channel == PercussionChannel) continue;
    if (kind == 0x90 && velocity > 0) {
      open.push_back({channel, key, ms});
      if (firstNotePulses < 0) firstNotePulses = event->time_pulses;
    } else if (kind == 0x80 || kind == 0x90) {
      close(channel, key, ms);
    }
  }
  // Notes still held when the track ends last to its end.
  while (!open.empty()) close(open.front().channel, open.front().key, lastMs);
  std::stable_sort(out.notes.begin(), out.notes.end(),
                   [](const TimedNote& a, const TimedNote& b) { return a.startMs < b.startMs; });
  out.endMs = lastMs;
  const smf_tempo_t* tempo = smf_get_tempo_by_pulses(smf, std::max(firstNotePulses, 0));
  if (tempo != nullptr && tempo->microseconds_per_quarter_note > 0)
    out.quarterMs = tempo->microseconds_per_quarter_note / 1000.0;
  return out;
}

}  // namespace

bool ReadMidiTracks(const std::string& bytes, std::vector<MidiTrackNotes>& tracks,
                    std::string& error) {
  tracks.clear();
  // Bytes that do not even begin as a MIDI file are refused here: libsmf's own refusal
  // leaves memory behind, and its reason says no more than this.
  if (bytes.size() < MinimalFileBytes || bytes.compare(0, 4, "MThd") != 0) {
    error = "not a MIDI file";
    return false;
  }
  if (bytes.size() > MaxFileBytes) {
    error = "not a MIDI file (larger than 16 MiB)";
    return false;
  }
  std::size_t wholeBytes = 0;
  const std::string damage = ChunkWalk(bytes).Damage(wholeBytes);
  if (!damage.empty()) {
    error = "not a MIDI file (" + damage + ")";
    return false;
  }
  std::unique_ptr<smf_t, SmfDeleter> smf;
  {
    LibraryMessages messages;
    smf.reset(smf_load_from_memory(bytes.data(), static_cast<int>(wholeBytes)));
    if (!smf) {
      error = messages.First().empty() ? "not a MIDI file"
                                       : "not a MIDI file (" + messages.First() + ")";
      return false;
    }
  }
  for (int n = 1; n <= smf->number_of_tracks; ++n) {
    smf_track_t* track = smf_get_track_by_number(smf.get(), n);
    if (track != nullptr) tracks.push_back(ReadTrack(smf.get(), track));
  }
  return true;
}

}  // namespace qv
