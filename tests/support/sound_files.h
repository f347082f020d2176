// WAV and MIDI files for the tests: read back with libsndfile and libsmf, and small MIDI
// files built with libsmf the way other programs write them.
#pragma once

#include <gtest/gtest.h>
#include <smf.h>
#include <sndfile.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "support/test_support.h"

namespace qv::test {

struct WavContents {
  bool ok = false;
  int sampleRate = 0, channels = 0, format = 0;
  std::vector<std::int16_t> samples;
};

inline WavContents ReadWav(const std::filesystem::path& path) {
  WavContents wav;
  SF_INFO info{};
  SNDFILE* sf = sf_open(path.c_str(), SFM_READ, &info);
  if (sf == nullptr) return wav;
  wav.sampleRate = info.samplerate;
  wav.channels = info.channels;
  wav.format = info.format;
  wav.samples.resize(static_cast<std::size_t>(info.frames * info.channels));
  wav.ok = sf_read_short(sf, wav.samples.data(), static_cast<sf_count_t>(wav.samples.size())) ==
           static_cast<sf_count_t>(wav.samples.size());
  sf_close(sf);
  return wav;
}

struct HeardNote {
  int key;
  double startMs, lengthMs;
  bool operator==(const HeardNote&) const = default;
};

struct MidiContents {
  bool ok = false;
  int format = -1, tracks = 0, ppqn = 0;
  std::string trackName;
  int program = -1;
  double endMs = 0;              // the last event (end of track)
  std::vector<HeardNote> notes;  // in order of their start
};

// Reads a MIDI file with libsmf: every note-on paired with the next note-off of its key.
inline MidiContents ReadMidi(const std::filesystem::path& path) {
  MidiContents m;
  smf_t* smf = smf_load(path.c_str());
  if (smf == nullptr) return m;
  m.ok = true;
  m.format = smf->format;
  m.tracks = smf->number_of_tracks;
  m.ppqn = smf->ppqn;
  std::map<int, double> open;
  for (smf_event_t* e = smf_get_next_event(smf); e != nullptr; e = smf_get_next_event(smf)) {
    const double ms = e->time_seconds * 1000.0;
    m.endMs = std::max(m.endMs, ms);
    const unsigned char* b = e->midi_buffer;
    if (smf_event_is_metadata(e)) {
      if (b[1] == 0x03) {
        char* text = smf_event_extract_text(e);
        if (text != nullptr) m.trackName = text;
        std::free(text);
      }
      continue;
    }
    const int kind = b[0] & 0xF0;
    if (kind == 0xC0) m.program = b[1];
    if (kind == 0x90 && b[2] > 0) open[b[1]] = ms;
    if (kind == 0x80 || (kind == 0x90 && b[2] == 0)) {
      m.notes.push_back({b[1], open[b[1]], ms - open[b[1]]});
      open.erase(b[1]);
    }
  }
  smf_delete(smf);
  std::stable_sort(m.notes.begin(), m.notes.end(),
                   [](const HeardNote& a, const HeardNote& b) { return a.startMs < b.startMs; });
  return m;
}

// A MIDI file put together event by event, in ticks.
class MidiBuilder {
 public:
  MidiBuilder(int format, int ppqn) : smf_(smf_new()) {
    EXPECT_EQ(smf_set_ppqn(smf_, ppqn), 0);
    format_ = format;
  }
  ~MidiBuilder() { smf_delete(smf_); }
  MidiBuilder(const MidiBuilder&) = delete;
  MidiBuilder& operator=(const MidiBuilder&) = delete;

  int AddTrack() {
    smf_track_t* track = smf_track_new();
    smf_add_track(smf_, track);
    return track->track_number;
  }
  void Tempo(int track, int tick, int microsPerQuarter) {
    unsigned char b[6] = {0xFF,
                          0x51,
                          0x03,
                          static_cast<unsigned char>(microsPerQuarter >> 16),
                          static_cast<unsigned char>(microsPerQuarter >> 8),
                          static_cast<unsigned char>(microsPerQuarter)};
    Add(track, smf_event_new_from_pointer(b, sizeof b), tick);
  }
  void Name(int track, const std::string& name) {
    Add(track, smf_event_new_textual(0x03, name.c_str()), 0);
  }
  // Note-on and note-off; a note-off as a note-on of velocity 0 when asked.
  void Note(int track, int key, int tick, int lengthTicks, int channel = 0,
            bool zeroVelocityOff = false) {
    events_.push_back({track, tick, {0x90 | channel, key, 90}});
    events_.push_back(
        {track, tick + lengthTicks, {(zeroVelocityOff ? 0x90 : 0x80) | channel, key, 0}});
  }
  // Melody notes one after another from `tick`: {key or -1 for a rest, length in ticks}.
  int Line(int track, int tick, const std::vector<std::pair<int, int>>& notes) {
    for (const auto& [key, length] : notes) {
      if (key >= 0) Note(track, key, tick, length);
      tick += length;
    }
    return tick;
  }
  // Writes the file; events of each track go in in time order, note-offs first.
  void Save(const std::filesystem::path& path) {
    std::stable_sort(events_.begin(), events_.end(), [](const Ev& a, const Ev& b) {
      if (a.tick != b.tick) return a.tick < b.tick;
      return IsOff(a) && !IsOff(b);
    });
    for (const Ev& e : events_)
      Add(e.track, smf_event_new_from_bytes(e.bytes[0], e.bytes[1], e.bytes[2]), e.tick);
    events_.clear();
    for (int t = 1; t <= smf_->number_of_tracks; ++t) {
      smf_track_t* track = smf_get_track_by_number(smf_, t);
      smf_event_t* last = smf_track_get_last_event(track);
      EXPECT_EQ(smf_track_add_eot_pulses(track, last != nullptr ? last->time_pulses : 0), 0);
    }
    EXPECT_EQ(smf_set_format(smf_, format_), 0);
    ASSERT_EQ(smf_save(smf_, path.c_str()), 0) << path;
  }

 private:
  struct Ev {
    int track, tick;
    int bytes[3];
  };
  static bool IsOff(const Ev& e) { return (e.bytes[0] & 0xF0) == 0x80 || e.bytes[2] == 0; }
  void Add(int track, smf_event_t* event, int tick) {
    smf_track_add_event_pulses(smf_get_track_by_number(smf_, track), event, tick);
  }
  smf_t* smf_;
  int format_;
  std::vector<Ev> events_;
};

}  // namespace qv::test
