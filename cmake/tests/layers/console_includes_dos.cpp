// The console including DOS, a part beside it: refused.
#include "platform/dos/dos.h"
