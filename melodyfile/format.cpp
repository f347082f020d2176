// The melody file record layout, shared by qv and qv2tun.
#include "melodyfile/format.h"
