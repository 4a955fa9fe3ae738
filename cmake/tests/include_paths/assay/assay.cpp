#include "./assay.h"

#include "assay/../designer/designer.h"
