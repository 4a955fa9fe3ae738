#pragma once
#include <SDL.h>

#include <memory>

namespace pc {

// On X11 a window can end in two ways SDL does not report and Xlib answers by
// ending the process at once: another client destroys the window (xdotool
// windowclose; later requests on it fail), or kills the connection (xdotool
// windowkill, xkill). The watch turns both into a close of the window, so the
// run ends as its close button ends it: the program's exit procedures, the
// screen file, the documented status.
class X11Watch {
 public:
  // Watches `window` when it is on X11 (nullptr elsewhere, or in a build
  // without Xlib). The watch must outlive SDL's video: destroy it after
  // SDL_Quit.
  static std::unique_ptr<X11Watch> attach(SDL_Window* window);
  ~X11Watch();
  X11Watch(const X11Watch&) = delete;
  X11Watch& operator=(const X11Watch&) = delete;

  // An event of the window system (SDL_SYSWMEVENT): true when it says the
  // window was destroyed.
  bool destroys_window(const SDL_Event& event) const;
  // The connection to the X server is gone: nothing may be asked of SDL's
  // video any more.
  bool connection_lost() const;

 private:
  X11Watch() = default;
};

}  // namespace pc
