// A Song written as a melody file without the editor around it (for imported tunes).
#pragma once

#include <string_view>

#include "editor/song.h"
#include "platform/dosfiles.h"

namespace qv {

// Writes the header (from the scratch record Notes[0] and the version mark), one record per
// entry and the trailer with the tempo. The file replaces an existing one only when whole.
// Returns 0 or the DOS error number of the failure.
int WriteSongFile(const DosFiles& files, std::string_view dosPath, const Song& song);

}  // namespace qv
