// The headless host.
#include "platform/headless.h"
