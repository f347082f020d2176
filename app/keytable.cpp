// The key table of qv: every key bound to its command.
#include "editor/editor.h"
