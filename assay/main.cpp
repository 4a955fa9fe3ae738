/*
 * Starts the program through pc::run_program and returns its result as the exit status.
 */
#include "assay/run_assayfit.h"
#include "platform/pc.h"

int main(int argc, char** argv) { return pc::run_program(argc, argv, {"assayfit"}, assay::AssayFitMain); }
