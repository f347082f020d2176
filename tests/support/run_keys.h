// Drives a headless editor the way a user does: every key typed into its scripted keyboard
// goes through the real main loop and key table, one pass per key.
#pragma once

#include "app/keytable.h"
#include "editor/editor.h"
#include "platform/headless.h"

namespace qv::test {

inline void RunPendingKeys(Editor& ed, const ScriptedKeyboard& keyboard) {
  const auto table = KeyTable();
  while (keyboard.Pending() > 0) MainLoopStep(ed, table.data(), static_cast<int>(table.size()));
}

}  // namespace qv::test
