// A Song written as a melody file without the editor: the same records F2 writes.
#include "melodyfile/songfile.h"

#include "melodyfile/melody.h"

namespace qv {

int WriteSongFile(const DosFiles& files, std::string_view dosPath, const Song& song) {
  RecordWriter writer;
  if (int rc = writer.Create(files, dosPath); rc != 0) return rc;
  if (int rc = melody::WriteMelody(writer, song); rc != 0) return rc;
  return writer.Close();
}

}  // namespace qv
