// A program including another program: refused.
#include "assay/fits.h"
