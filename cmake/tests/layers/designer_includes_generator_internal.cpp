// The designer including the generator's internal file access: refused.
#include "generator/file_access.h"
