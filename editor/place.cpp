// Keeping and showing again a cursor place: the page redrawn from the NoteRecords with the
// cursor standing where it stood, its pitch kept (ShowPage would put it on the middle line
// and, on the last page, at the end of the Song).
#include "editor/place.h"

#include <algorithm>

#include "editor/editor.h"

namespace qv {

CursorPlace TakePlace(const Editor& ed) {
  const EditorState& st = ed.state;
  return {st.Cursor, st.Page, st.CursorX, st.CursorY, st.CursorStep};
}

void ShowPlace(Editor& ed, const CursorPlace& place) {
  EditorState& st = ed.state;
  const int perPage = st.NotesPerPage;
  st.Page = place.Page;
  // A cursor at the start of the page while drawing: DrawGlyph would open a new page for a
  // cursor standing after the page's last column.
  st.Cursor = static_cast<std::int16_t>((place.Page - 1) * perPage);
  ClearStaffArea(ed);
  st.CursorX = FirstColumnX;
  const int last = std::min(place.Page * perPage, static_cast<int>(ed.song.Count));
  for (int i = (place.Page - 1) * perPage + 1; i <= last; ++i) RedrawNote(ed, i);

  st.Cursor = place.Cursor;
  st.CursorX = place.CursorX;
  st.CursorY = place.CursorY;
  st.CursorStep = place.CursorStep;
  ColumnMoved(ed);       // the column pointer, from PrevX to the place's column
  DrawPitchPointer(ed);  // the cleared staff area took the old one with it
  DrawStatusLine(ed);
}

}  // namespace qv
