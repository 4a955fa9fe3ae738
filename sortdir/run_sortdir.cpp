/*
 * Carries one listing from the command line to the summary: the pattern is completed, the header
 * written, then the entries are collected, sorted and listed through the shared state.
 */
#include "sortdir/sortdir.h"

namespace sortdir {

void RunSortDir(pc::Dos& dos, pc::Runtime& runtime, SortDirState& state) {
  dos.set_stdout_buffer_size(kOutputBuffer);
  state.ListDrive = 0;
  if (!dos.args().empty()) {
    state.Pattern = dos.args()[0].substr(0, kMaxString);
    if (state.Pattern.size() >= 2 && state.Pattern[1] == ':') {
      char letter = state.Pattern[0];
      if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
      // 'A' is 65, so "b:" gives 2; 0 stands for the current drive.
      state.ListDrive = static_cast<uint8_t>(static_cast<uint8_t>(letter) - 64);
    }
    FixPattern(dos, state.Pattern);
  } else {
    state.Pattern = "*.*";
  }
  WriteDateTime(dos);
  state.CurDir = dos.current_dir(state.ListDrive);
  // An error pending here ends the run with exit code 0 before any entry is collected.
  if (runtime.pending_io() != 0) {
    runtime.clear_io_error();
    runtime.halt(0);
  }
  dos.write_stdout(state.CurDir + " ");
  WriteDiskFigures(dos);
  state.EntryCount = 0;
  CollectFiles(dos, state);
  SortFiles(state);
  ListFiles(dos, state);
}

}  // namespace sortdir
