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
//
// Its error handler is Xlib's from before SDL starts to after SDL ends: SDL
// puts back on its way out the handler it found, and requests on a window
// that is gone (SDL's own wake-up messages to it) fail then too.
class X11Watch {
 public:
  // Installs the handlers; call it before SDL_Init. Without Xlib in the build
  // the watch does nothing.
  static std::unique_ptr<X11Watch> install();
  // Puts back the handlers it displaced; destroy it after SDL_Quit.
  ~X11Watch();
  X11Watch(const X11Watch&) = delete;
  X11Watch& operator=(const X11Watch&) = delete;

  // Watches `window` when it is on X11.
  void attach(SDL_Window* window);
  // The window is about to be destroyed (by us): from now on failing requests
  // on it, and any others on the way out, are no fault.
  void window_closing();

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
