#include "platform/frontend/sdl/x11_watch.h"

#if PC_HAVE_X11
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#endif

namespace pc {

#if PC_HAVE_X11

namespace {

// Xlib's error handlers are process-wide and get no pointer of ours, so what
// they need lives here; there is one window, and one watch on it.
struct WatchState {
  Display* display = nullptr;
  Window window = 0;
  bool ending = false;  // the window is destroyed, or about to be
  bool lost = false;
  XErrorHandler previous_error = nullptr;
  XIOErrorHandler previous_io_error = nullptr;
};
WatchState g_watch;

// A window can be destroyed by another client at any time: ours (xdotool
// windowclose), or a window manager's frame around it, which comes and goes
// with full screen. Requests naming such a window fail, before the
// destruction's event has been read and after, on any of SDL's connections (it
// has a second one to wake its event wait), and they name windows other than
// ours too: SDL answers a move of the window by asking for its parent and
// translating from there, and when the window is gone the parent it got back
// is undefined. A window that is gone is therefore never a fault; neither is
// whatever fails on the way out once the window is ending. Any other error
// goes to the handler before ours.
int on_error(Display* display, XErrorEvent* error) {
  bool gone_window = error->error_code == BadWindow || error->error_code == BadDrawable;
  if (g_watch.ending || gone_window) return 0;
  return g_watch.previous_error != nullptr ? g_watch.previous_error(display, error) : 0;
}

// The connection is gone. Xlib calls the exit handler after this one, and goes
// on with the program when that returns.
int on_io_error(Display*) { return 0; }
void on_io_exit(Display*, void*) {
  g_watch.lost = true;
  g_watch.ending = true;
}

}  // namespace

std::unique_ptr<X11Watch> X11Watch::install() {
  g_watch = WatchState{};
  g_watch.previous_error = XSetErrorHandler(on_error);
  g_watch.previous_io_error = XSetIOErrorHandler(on_io_error);
  return std::unique_ptr<X11Watch>(new X11Watch);
}

void X11Watch::attach(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  g_watch.display = info.info.x11.display;
  g_watch.window = info.info.x11.window;
  XSetIOErrorExitHandler(g_watch.display, on_io_exit, nullptr);
  // The destruction comes as an X event of its own, which SDL hands on only
  // when asked for the window system's events.
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

void X11Watch::window_closing() { g_watch.ending = true; }

X11Watch::~X11Watch() {
  // The display is closed by now and is not touched.
  XSetErrorHandler(g_watch.previous_error);
  XSetIOErrorHandler(g_watch.previous_io_error);
  g_watch = WatchState{};
}

bool X11Watch::destroys_window(const SDL_Event& event) const {
  if (event.type != SDL_SYSWMEVENT || event.syswm.msg == nullptr ||
      event.syswm.msg->subsystem != SDL_SYSWM_X11 || g_watch.window == 0)
    return false;
  const XEvent& x = event.syswm.msg->msg.x11.event;
  if (x.type != DestroyNotify || x.xdestroywindow.window != g_watch.window) return false;
  g_watch.ending = true;
  return true;
}

bool X11Watch::connection_lost() const { return g_watch.lost; }

#else

std::unique_ptr<X11Watch> X11Watch::install() { return std::unique_ptr<X11Watch>(new X11Watch); }
X11Watch::~X11Watch() = default;
void X11Watch::attach(SDL_Window*) {}
void X11Watch::window_closing() {}
bool X11Watch::destroys_window(const SDL_Event&) const { return false; }
bool X11Watch::connection_lost() const { return false; }

#endif

}  // namespace pc
