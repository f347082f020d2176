// The notes of each track of a MIDI file, in milliseconds, read with libsmf.
#pragma once

#include <string>
#include <vector>

#include "import/midi_import.h"

namespace qv {

struct MidiTrackNotes {
  int number = 0;
  std::string name;
  std::vector<TimedNote> notes;  // in order of their start
  double endMs = 0;              // the track's last event (its end of track)
  double quarterMs = 500;        // the tempo in force at the track's first note
};

// False, with a reason, when the bytes are not a Standard MIDI File libsmf can read.
bool ReadMidiTracks(const std::string& bytes, std::vector<MidiTrackNotes>& tracks,
                    std::string& error);

}  // namespace qv
