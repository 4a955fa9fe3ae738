#pragma once
#include "../console/console_part.h"
