// The order in which F4 plays the Song, as a pure list: every entry it sounds, with the
// frequency and the length it is held. Playback, the WAV form and the MIDI form all use it.
#pragma once

#include <vector>

#include "editor/song.h"

namespace qv {

struct PlayOrderEntry {
  int entry;       // 1-based index into the Song
  int freqHz;      // Freq[entry]; 0 is silence
  int durationMs;  // Round(Dur[entry] * TempoFactor)
};

// The entries F4 plays, in order, with its one level of repeat, as if the Song began at
// entry `first` (a RepeatEnd with no RepeatBegin before it goes back to `first`).
std::vector<PlayOrderEntry> PlayOrder(const Song& song, int first = 1);

// True when F4's walk from `first` takes one more step after its last entry: a RepeatBegin
// as the last entry of the Song ends the walk without being played.
bool PlayOrderEndsOnRepeatBegin(const Song& song, int first = 1);

}  // namespace qv
