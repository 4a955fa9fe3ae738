// The designer uses the generator.
#include "generator/fields.h"
