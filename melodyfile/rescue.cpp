// The rescue copy: a Song with unsaved changes, kept as a new melody file in LIB when the
// program is told to end (a session logging out, `kill`) and cannot ask the user.
#include <string>

#include "melodyfile/commands.h"
#include "platform/runtime_error.h"

namespace qv {

namespace {

// More than anyone keeps; past it the copy gives up rather than search on.
constexpr int MaxRescueFiles = 999;

}  // namespace

std::optional<std::filesystem::path> SaveRescueCopy(Editor& ed, DosFiles& files) {
  files.MkDir("LIB");  // usually there already
  for (int n = 1; n <= MaxRescueFiles; ++n) {
    const SearchRec entry = files.EntryIn("LIB", "RESCUE" + std::to_string(n) + ".TUN");
    if (DosFiles::Exists(entry)) continue;
    RecordWriter writer;
    const int created = writer.CreateNew(entry);
    if (created == ioerr::AccessDenied && DosFiles::Exists(entry)) continue;  // made meanwhile
    if (created != 0) return std::nullopt;
    int rc = WriteRecords(ed, writer);
    if (rc == 0) rc = writer.Close();
    if (rc == 0) return entry.HostPath;
    if (!DosFiles::Exists(entry)) return std::nullopt;  // a write failed: no use trying on
  }
  return std::nullopt;
}

}  // namespace qv
