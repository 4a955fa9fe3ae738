/*
 * Pages help over the design, which waits on save page 3 until the reader leaves.
 */
#include "designer/help_pages.h"

#include "designer/builtin_screens.h"
#include "screenlib/key_codes.h"

namespace designer {

void help_command(Designer& d) {
  d.lib.SavePic(1, 1, 80, 25, 3);
  for (int page = 1; page <= 3; ++page) {
    d.lib.PutScreen(help_page(page).data());
    // Leaves only the loop, so the design is still restored below.
    if (d.lib.GetKey() != screenlib::key::kSpace) break;
  }
  d.lib.LoadPic(1, 1, 80, 25, 3);
}

}  // namespace designer
