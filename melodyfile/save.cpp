// The editor commands F2 (save) and F3 (load).
#include "melodyfile/commands.h"
