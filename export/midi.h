// The MIDI form: F4's play order as a Standard MIDI File of one track.
#pragma once

#include <string>

#include "editor/song.h"

namespace qv {

// General MIDI program of the square-wave lead ("Lead 1 (square)", 81 counted from 1).
constexpr int SquareLeadProgram = 80;
constexpr int MidiVelocity = 100;

// The key whose equal-tempered pitch (A4 = 440 Hz = key 69) lies nearest freqHz, kept
// within 0..127; -1 for silence (0 Hz or less).
int MidiKey(int freqHz);

// A format 0 file: the Song's Name as the track name, the square lead, and every tone of
// F4's play order as a note, rests as silence. One tick is one millisecond: the division is
// quarterMs ticks to the quarter note and the tempo quarterMs milliseconds a quarter, so a
// player that counts in beats shows the editor's quarter notes as quarters. False when the
// library refuses to build or save the file.
bool EncodeMidi(const Song& song, int quarterMs, std::string& bytes);

}  // namespace qv
