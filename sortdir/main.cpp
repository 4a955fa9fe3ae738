/*
 * Runs the directory lister on a fresh state inside the platform's program wrapper.
 */
#include "platform/pc.h"
#include "sortdir/sortdir.h"

int main(int argc, char** argv) {
  return pc::run_program(argc, argv, {"sortdir", false}, [](pc::Pc& pc) {
    sortdir::SortDirState state;
    sortdir::RunSortDir(pc.dos, pc.runtime, state);
  });
}
