// A Song written as a melody file without the editor: the same records F2 writes.
#include "melodyfile/songfile.h"

#include "melodyfile/format.h"

namespace qv {

int WriteSongFile(const DosFiles& files, std::string_view dosPath, const Song& song) {
  RecordWriter writer;
  if (int rc = writer.Create(files, dosPath); rc != 0) return rc;
  const NoteRecord& scratch = song.Notes[0];
  melody::MelodyRecord header{scratch.Step, static_cast<std::int16_t>(melody::VersionMark),
                              static_cast<std::uint8_t>(scratch.Kind), scratch.OctaveCode};
  if (int rc = writer.Write(melody::Pack(header)); rc != 0) return rc;
  for (int i = 1; i <= song.Count; ++i) {
    const NoteRecord& note = song.Notes[i];
    const melody::MelodyRecord record{note.Step, static_cast<std::int16_t>(melody::EncodeY(note.Y)),
                                      static_cast<std::uint8_t>(note.Kind), note.OctaveCode};
    if (int rc = writer.Write(melody::Pack(record)); rc != 0) return rc;
  }
  melody::MelodyRecord trailer = header;
  trailer.Y = melody::StoredTempo(song.TempoFactor);
  if (int rc = writer.Write(melody::Pack(trailer)); rc != 0) return rc;
  return writer.Close();
}

}  // namespace qv
