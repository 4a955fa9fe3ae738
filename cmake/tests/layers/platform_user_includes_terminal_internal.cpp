// A user of the platform including the terminal's internal key decoder: refused.
#include "platform/frontend/terminal/key_decoder.h"
