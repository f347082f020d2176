// The editor's melody file commands: F2 (save) with its file-name prompt, F3 (load).
#pragma once

#include "editor/editor.h"

namespace qv {

int AskFileName(Editor& ed);  // returns the key that ended the prompt (13 = Enter)
void SaveMelody(Editor& ed);  // F2
void SortNames(Editor& ed, int n);
void LoadMelody(Editor& ed);  // F3

}  // namespace qv
