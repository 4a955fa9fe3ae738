// Points sideways: the generator may not use the designer.
#include "designer/designer.h"
