// Alt-A .. Alt-G: the cursor pitch by note name.
#pragma once

namespace qv {

class Editor;

// Moves the cursor pitch, as Up and Down do, to the nearest staff position the cursor can
// reach whose note name is the letter of the key in ExtKey: where it stands when that
// position has the name, else the nearer one up or down (up on a tie).
void PitchByLetter(Editor& ed);

}  // namespace qv
