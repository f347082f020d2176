// Conversion of .QV files into .TUN files.
#include "convert/convert.h"
