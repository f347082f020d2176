// Shift-F4: play the Song from the cursor.
#pragma once

namespace qv {

class Editor;

// Plays from the entry at the cursor to the end in the order of F4, the repeat rule taken as
// if the Song began at the cursor, with the column pointer on each entry as it sounds and the
// pages turning with it; Esc stops. Then the page and cursor it started from are shown.
void PlayFromCursor(Editor& ed);

}  // namespace qv
