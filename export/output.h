// The F7 output command: the ten output forms, the repeat-expanding walk and the
// ExportState of one command.
#pragma once

#include <string>
#include <vector>

#include "editor/editor.h"

namespace qv {

void OutputCommand(Editor& ed);  // F7

// The entries the output walk yields, in order (indices into the Song, markers excluded).
std::vector<int> ExportWalk(const Song& song);
// Dur[i] * TempoFactor, rounded halves away from zero.
int ExportedDuration(const Song& song, int i);

}  // namespace qv
