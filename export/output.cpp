// The output command and its forms.
#include "export/output.h"
