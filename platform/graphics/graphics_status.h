#pragma once
#include <string_view>

namespace pc {

// What an operation of the graphics library reports; Graphics::status keeps the
// last report.
enum class GraphicsStatus {
  ok,
  no_adapter,          // start on a monochrome adapter: it has no graphics mode
  mode_not_available,  // the adapter lacks the mode asked for
  not_started,         // drawing while no mode of the library is shown
  invalid_window,      // a window whose corners are swapped or off the screen
  bad_picture,         // a picture whose header does not fit its bytes or the mode
  buffer_too_small,    // a picture get into fewer bytes than the picture needs
};

// The status in words, for the program to show.
std::string_view graphics_status_text(GraphicsStatus status);

}  // namespace pc
