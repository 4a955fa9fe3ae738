#include "screenlib/library.h"
