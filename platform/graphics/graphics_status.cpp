/*
 * Maps each status to a fixed phrase for the program to show; the phrases are string literals, so
 * the returned view stays valid for the whole run.
 */
#include "platform/graphics/graphics_status.h"

namespace pc {

std::string_view graphics_status_text(GraphicsStatus status) {
  switch (status) {
    case GraphicsStatus::ok: return "graphics ok";
    case GraphicsStatus::no_adapter: return "no graphics adapter found";
    case GraphicsStatus::mode_not_available: return "the display adapter has no such graphics mode";
    case GraphicsStatus::not_started: return "graphics not started";
    case GraphicsStatus::invalid_window: return "the graphics window does not fit the screen";
    case GraphicsStatus::bad_picture: return "the picture does not fit its buffer or this mode";
    case GraphicsStatus::buffer_too_small: return "the buffer is too small for the picture";
  }
  // Reached only by a value that matches none of the cases above.
  return "unknown graphics status";
}

}  // namespace pc
