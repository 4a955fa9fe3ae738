#pragma once
#include <string>
#include <vector>

namespace pc {

// What the environment says about the desktop displays a window could reach.
struct DisplayEnvironment {
  std::string display;          // DISPLAY (X11)
  std::string wayland_display;  // WAYLAND_DISPLAY
  std::string runtime_dir;      // XDG_RUNTIME_DIR, where Wayland's sockets are
};

// SDL's own choice of video driver goes down its list to the drivers that show
// nothing (offscreen, dummy, evdev) when no display answers, and the program
// would then wait for keys nobody can type in a window nobody sees. Without a
// driver named by SDL_VIDEODRIVER, the window is tried only on the drivers of
// `available` (SDL's list, in its order) that show a window, joined with
// commas as SDL_HINT_VIDEODRIVER takes them. Wayland is left out where it has
// no socket to reach: without XDG_RUNTIME_DIR its library says so on standard
// error before failing. Empty when none is left.
std::string shown_video_drivers(const std::vector<std::string>& available, const DisplayEnvironment& env);

// Why no window could open on those drivers, for the program's one line.
std::string no_display_reason(const DisplayEnvironment& env);

}  // namespace pc
