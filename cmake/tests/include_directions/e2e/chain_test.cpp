#include "designer/designer.h"
#include "kbdemos/tests/demo_fixture.h"
