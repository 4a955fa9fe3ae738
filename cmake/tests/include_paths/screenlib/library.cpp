#include "screenlib/tests/fixture.h"
#include "tests/fixture.h"
