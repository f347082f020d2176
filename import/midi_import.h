// MIDI file -> Song: one track reduced to one voice, its notes and rests put on the
// editor's values and pitches, with a report of what had to be approximated. Pure: bytes
// in, a Song out; no screen, no files.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "editor/song.h"

namespace qv {

struct MidiTrackSummary {
  int number = 0;  // 1-based, as the file holds the tracks
  std::string name;
  int notes = 0;  // notes with a pitch (the percussion channel does not count)
};

struct ImportTempo {
  std::string name;
  double factor = 1.0;
};

struct ImportSettings {
  std::array<std::int16_t, 6> noteDurations{};  // 1..5, as configured
  std::vector<ImportTempo> tempos;              // the TempoList
  int track = 0;                                // 0: the track with the most notes
  std::string name = "NoName";                  // the Song's Name
};

struct ImportReport {
  int track = 0;
  std::string trackName;
  int notesKept = 0;              // notes written into the Song
  int chordsReduced = 0;          // moments at which a note began while another sounded
  int durationsApproximated = 0;  // notes and rests that end away from their time
  int largestDurationErrorMs = 0;
  int pitchesApproximated = 0;  // notes moved by octaves into the editor's range
  int largestPitchErrorSemitones = 0;
  int entriesCut = 0;     // entries beyond MaxNotes
  std::string tempoName;  // empty when the TempoList is empty
  double tempoFactor = 1.0;
};

struct MidiImport {
  std::string error;  // empty when the import succeeded
  std::vector<MidiTrackSummary> tracks;
  Song song;
  ImportReport report;
};

// The tracks of a MIDI file; `error` tells why there are none when the bytes are no MIDI.
std::vector<MidiTrackSummary> ListMidiTracks(const std::string& bytes, std::string& error);

MidiImport ImportMidi(const std::string& bytes, const ImportSettings& settings);

// The report as lines for the console.
std::string ImportReportText(const ImportReport& report);

// --- the steps, for their own tests ------------------------------------------------------

struct TimedNote {
  int key = 0;
  double startMs = 0, endMs = 0;
};

// The highest sounding note at each moment; a note that sounds again after a higher one
// has ended starts anew there. `chordsReduced` counts the moments at which a note began
// while another sounded.
std::vector<TimedNote> HighestVoice(std::vector<TimedNote> notes, int& chordsReduced);

// Staff step and octave code of a MIDI key (C4 = 60): naturals and sharps on the staff
// (keys 60..82), octave marks beyond it. A key beyond the three octave marks is moved by
// whole octaves into reach; `movedSemitones` says by how many.
struct StaffPitch {
  int step = 0;
  int octaveCode = 10;
  int movedSemitones = 0;
};
StaffPitch StaffPitchOfKey(int key);

}  // namespace qv
