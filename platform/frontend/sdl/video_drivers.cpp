/*
 * Filters video driver names into a comma-joined list and words the message for when no display
 * answers, working only from the arguments.
 */
#include "platform/frontend/sdl/video_drivers.h"

#include "platform/input/escaped_text.h"

namespace pc {

namespace {

bool shows_nothing(const std::string& driver) {
  return driver == "offscreen" || driver == "dummy" || driver == "evdev";
}

// Wayland's library finds its socket by an absolute WAYLAND_DISPLAY or in
// XDG_RUNTIME_DIR.
bool wayland_reachable(const DisplayEnvironment& env) {
  // Only a non-empty runtime_dir is checked, not that a socket exists in it; a relative name such
  // as wayland-0 does not count by itself.
  return !env.runtime_dir.empty() || env.wayland_display.starts_with('/');
}

}  // namespace

std::string shown_video_drivers(const std::vector<std::string>& available, const DisplayEnvironment& env) {
  std::string list;
  for (const std::string& driver : available) {
    // With no runtime_dir and no wayland_display, x11, wayland, dummy comes out as just x11.
    if (shows_nothing(driver) || (driver == "wayland" && !wayland_reachable(env))) continue;
    if (!list.empty()) list += ',';
    list += driver;
  }
  return list;
}

std::string no_display_reason(const DisplayEnvironment& env) {
  std::string tried;
  if (!env.display.empty()) tried = "DISPLAY=" + escaped_text(env.display);
  if (!env.wayland_display.empty())
    tried +=
        (tried.empty() ? "" : " or ") + std::string("WAYLAND_DISPLAY=") + escaped_text(env.wayland_display);
  // Reached only when both variables are empty, so an empty value counts as unset.
  if (tried.empty()) return "no display: DISPLAY is not set";
  return "no display answers at " + tried;
}

}  // namespace pc
