// A melody file in the editor's terms: NoteRecords to and from the file's records (Y
// between the screen and the stored scale), and the read of a whole file before anything of
// the Song is touched. Knows nothing of the screen or the keyboard.
#pragma once

#include <vector>

#include "editor/song.h"
#include "melodyfile/format.h"
#include "platform/dosfiles.h"

namespace qv::melody {

// A Song entry as the file stores it, and back.
MelodyRecord StoredEntry(const NoteRecord& note);
NoteRecord EntryRecord(const MelodyRecord& stored);
// The header and trailer as the Song's scratch record and back: their bytes as they are.
NoteRecord ScratchRecord(const MelodyRecord& stored);
MelodyRecord StoredScratch(const NoteRecord& scratch);

enum class ReadStatus {
  Read,
  CannotRead,  // a record that should be there could not be read
  TooShort,    // no room for a header and a trailer
  WrongMark,   // the header's version mark is not this format's
};

struct MelodyContents {
  NoteRecord Header;              // scratch record bytes; Y is the version mark
  std::vector<NoteRecord> Notes;  // the first MaxNotes entries, Y on the screen
  long long NoteRecordCount = 0;  // entries in the file, also those past MaxNotes
  NoteRecord Trailer;             // scratch record bytes; Y is the stored tempo
  double TempoFactor() const { return Trailer.Y / 100.0; }
};

// Writes the Song's records: the header (the scratch record Notes[0] with the version mark),
// one record per entry and the trailer with the stored tempo. Returns 0 or the error of the
// first record that could not be written.
int WriteMelody(RecordWriter& writer, const Song& song);

// Reads an opened melody file whole into `out` (filled only as far as the read came).
ReadStatus ReadMelody(RecordReader& reader, MelodyContents& out);

}  // namespace qv::melody
