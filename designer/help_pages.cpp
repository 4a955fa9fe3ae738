#include "designer/help_pages.h"

#include "designer/builtin_screens.h"

namespace designer {

void help_command(Designer& d) {
  constexpr uint16_t kSpace = 32;
  d.lib.SavePic(1, 1, 80, 25, 3);
  for (int page = 1; page <= 3; ++page) {
    d.lib.PutScreen(help_page(page).data());
    if (d.lib.GetKey() != kSpace) break;
  }
  d.lib.LoadPic(1, 1, 80, 25, 3);
}

}  // namespace designer
