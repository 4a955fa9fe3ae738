#include "platform/testing/testing_part.h"
// Another folder's tests.
#include "kbdemos/tests/demo_fixture.h"
#include "sortdir/tests/lister_fixture.h"
