// The Song model: rounding, pitch table, kinds, octave names.
#include "editor/song.h"
