// The editor's melody file commands: F2 (save) with its file-name prompt, F3 (load), and
// the rescue copy kept when the program is stopped from outside.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "editor/editor.h"
#include "platform/dosfiles.h"

namespace qv {

// The file-name prompt on the message line, proposing the Song's Name. Returns the name
// accepted with Enter (the proposal when Enter comes first), or nothing after "Bad file name!".
std::optional<std::string> AskFileName(Editor& ed);
int WriteRecords(Editor& ed, RecordWriter& writer);  // the Song as a melody file's records
void SaveMelody(Editor& ed);                         // F2
void LoadMelody(Editor& ed);                         // F3

enum class MelodyRead { Loaded, Shortened, CannotOpen, NotForThisVersion };
// F3's reading of one melody file, drawing nothing: the entries with Freq and Dur under the
// running configuration, the tempo, Name (baseName's first 12 characters) and FileName.
// Shortened: the file held more entries than the Song has room for, and the first ones were
// read.
// CannotOpen and NotForThisVersion leave the Song as it was (a refused file of another
// version leaves its name, so that F2 proposes it).
MelodyRead ReadMelodyFile(Editor& ed, const DosFiles& files, std::string_view dosPath,
                          const std::string& baseName);
// The same for an entry found by listing LIB, opened as exactly that entry.
MelodyRead ReadMelodyFile(Editor& ed, const SearchRec& entry, const std::string& baseName);

// Keeps the Song when the program must end without asking: written as a new melody file
// LIB\RESCUE<n>.TUN through `files` (the first n whose file does not exist), never over an
// existing file. Returns the file written, or nothing when none could be.
std::optional<std::filesystem::path> SaveRescueCopy(Editor& ed, DosFiles& files);

}  // namespace qv
