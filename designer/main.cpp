// tessella: the screen designer.
#include <memory>

#include "designer/designer_state.h"
#include "designer/main_loop.h"
#include "generator/commands.h"
#include "platform/pc.h"
#include "screenlib/screenlib.h"

namespace {

void body(pc::Pc& pc) {
  screenlib::ScreenLib lib(pc);
  // The field table alone is about 27 kB; it lives on the heap for the run. Its
  // members' own initialisers make every slot empty, so the state is
  // default-initialised: a value-initialisation would zero all of it first.
  std::unique_ptr<designer::DesignerState> state(new designer::DesignerState);
  designer::Designer d{pc, lib, *state};
  designer::start_designer(d);
  designer::run_designer(d);
  designer::end_designer(d);
}

}  // namespace

int main(int argc, char** argv) { return pc::run_program(argc, argv, {"tessella"}, body); }
