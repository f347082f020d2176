// Play from the cursor: the part of the Song from the cursor on, the pointer following the
// entries over as many pages as they fill (F10 follows them over one page only).
#include "editor/playfrom.h"

#include "editor/editor.h"
#include "editor/place.h"
#include "editor/playorder.h"

namespace qv {

namespace {

// Moves the column pointer onto entry i, first turning to its page when another is shown.
// The cursor stands before the entry meanwhile, so the page turn inside ColumnMoved (right
// out of the last column) cannot fire.
void FollowEntry(Editor& ed, int i) {
  EditorState& st = ed.state;
  const int perPage = st.NotesPerPage;
  const int page = (i - 1) / perPage + 1;
  if (page != st.Page) {
    ShowPlace(ed, {static_cast<std::int16_t>((page - 1) * perPage), static_cast<std::int16_t>(page),
                   FirstColumnX, st.CursorY, st.CursorStep});
  }
  st.PrevX = st.CursorX;
  st.Cursor = static_cast<std::int16_t>(i - 1);
  st.CursorX = static_cast<std::int16_t>(FirstColumnX + ColumnWidth * ((i - 1) % perPage));
  ColumnMoved(ed);
}

}  // namespace

void PlayFromCursor(Editor& ed) {
  EditorState& st = ed.state;
  const bool helpOn = st.HelpOn;
  if (helpOn) HelpPlaying(ed);
  const CursorPlace start = TakePlace(ed);
  const int first = start.Cursor + 1;
  for (const PlayOrderEntry& e : PlayOrder(ed.song, first)) {
    if (EscPressed(ed)) break;
    FollowEntry(ed, e.entry);
    PlayEntry(ed, e.entry);
  }
  // As in F4, the step onto a final RepeatBegin plays nothing but looks at the keyboard.
  if (PlayOrderEndsOnRepeatBegin(ed.song, first)) EscPressed(ed);
  if (st.Page != start.Page) {
    ShowPlace(ed, start);
  } else {  // the pointer back on the cursor's column, as after F10
    st.PrevX = st.CursorX;
    st.Cursor = start.Cursor;
    st.CursorX = start.CursorX;
    ColumnMoved(ed);
  }
  if (helpOn) ShowKeyLegend(ed);
}

}  // namespace qv
