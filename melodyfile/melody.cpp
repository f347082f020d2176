// The editor's side of the melody file: NoteRecords in the stored scale and the whole-file
// read that F3 applies to the Song.
#include "melodyfile/melody.h"

#include <algorithm>

namespace qv::melody {

MelodyRecord StoredEntry(const NoteRecord& note) {
  return {note.Step, static_cast<std::int16_t>(EncodeY(note.Y)),
          static_cast<std::uint8_t>(note.Kind), note.OctaveCode};
}

NoteRecord ScratchRecord(const MelodyRecord& stored) {
  return {stored.Step, stored.Y, static_cast<char>(stored.Kind), stored.OctaveCode};
}

MelodyRecord StoredScratch(const NoteRecord& scratch) {
  return {scratch.Step, scratch.Y, static_cast<std::uint8_t>(scratch.Kind), scratch.OctaveCode};
}

NoteRecord EntryRecord(const MelodyRecord& stored) {
  NoteRecord note = ScratchRecord(stored);
  note.Y = static_cast<std::int16_t>(DecodeY(stored.Y));
  return note;
}

int WriteMelody(RecordWriter& writer, const Song& song) {
  NoteRecord scratch = song.Notes[0];
  scratch.Y = VersionMark;
  if (int rc = writer.Write(Pack(StoredScratch(scratch))); rc != 0) return rc;
  for (int i = 1; i <= song.Count; ++i) {
    if (int rc = writer.Write(Pack(StoredEntry(song.Notes[i]))); rc != 0) return rc;
  }
  scratch.Y = StoredTempo(song.TempoFactor);
  return writer.Write(Pack(StoredScratch(scratch)));
}

ReadStatus ReadMelody(RecordReader& reader, MelodyContents& out) {
  Record5 bytes{};
  const long long records = reader.RecordCount();
  if (records < 2 || reader.Read(bytes) != 0) return ReadStatus::TooShort;
  out.Header = ScratchRecord(Unpack(bytes));
  if (out.Header.Y != VersionMark) return ReadStatus::WrongMark;

  out.NoteRecordCount = records - 2;
  const long long kept = std::min<long long>(out.NoteRecordCount, MaxNotes);
  out.Notes.clear();
  for (long long i = 0; i < out.NoteRecordCount; ++i) {
    if (reader.Read(bytes) != 0) return ReadStatus::CannotRead;
    if (i < kept) out.Notes.push_back(EntryRecord(Unpack(bytes)));
  }
  if (reader.Read(bytes) != 0) return ReadStatus::CannotRead;
  out.Trailer = ScratchRecord(Unpack(bytes));
  return ReadStatus::Read;
}

}  // namespace qv::melody
