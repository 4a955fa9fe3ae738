#include "platform/testing/x_display.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <vector>

#include "platform/testing/background_run.h"
#include "platform/testing/pictures.h"
#include "platform/testing/run_program_for_test.h"

#if PC_TESTING_HAVE_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace pc::testing {

namespace {

bool have(const char* tool) {
  return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

constexpr auto kServerStart = std::chrono::seconds(10);

}  // namespace

std::unique_ptr<XDisplay> XDisplay::start(std::string& why_not, int width, int height) {
  for (const char* tool : {"Xvfb", "xdotool", "import"}) {
    if (!have(tool)) {
      why_not = std::string(tool) + " is not installed (xvfb, xdotool, imagemagick)";
      return nullptr;
    }
  }
  // Xvfb picks a free display number and writes it on the pipe once it is
  // ready for clients.
  int ready[2];
  if (pipe(ready) != 0) {
    why_not = "no pipe for Xvfb";
    return nullptr;
  }
  std::string fd = std::to_string(ready[1]);
  std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  pid_t pid = fork();
  if (pid < 0) {
    why_not = "cannot fork for Xvfb";
    return nullptr;
  }
  if (pid == 0) {
    // The server goes when the test does, however the test ends.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    close(ready[0]);
    int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(null, 1);
    dup2(null, 2);
    setsid();
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
           "-noreset", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(ready[1]);
  std::string number;
  auto until = std::chrono::steady_clock::now() + kServerStart;
  while (number.find('\n') == std::string::npos && std::chrono::steady_clock::now() < until) {
    pollfd p{ready[0], POLLIN, 0};
    if (poll(&p, 1, 100) <= 0) continue;
    char buffer[32];
    ssize_t n = read(ready[0], buffer, sizeof buffer);
    if (n <= 0) break;
    number.append(buffer, static_cast<size_t>(n));
  }
  close(ready[0]);
  if (number.find('\n') == std::string::npos) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    why_not = "Xvfb did not start";
    return nullptr;
  }
  number.erase(number.find('\n'));
  return std::unique_ptr<XDisplay>(new XDisplay(pid, ":" + number));
}

XDisplay::~XDisplay() {
  kill(server_, SIGTERM);
  if (!poll_until([&] { return waitpid(server_, nullptr, WNOHANG) == server_; }, std::chrono::seconds(5))) {
    kill(server_, SIGKILL);
    waitpid(server_, nullptr, 0);
  }
}

std::string XDisplay::xdotool(const std::string& args) const {
  return shell_output("DISPLAY=" + name_ + " xdotool " + args + " 2>/dev/null");
}

std::string XDisplay::wait_for_window(const std::string& title, std::chrono::milliseconds limit) const {
  std::string id;
  poll_until(
      [&] {
        std::string found = xdotool("search --onlyvisible --name '^" + title + "$'");
        id = found.substr(0, found.find('\n'));
        return !id.empty();
      },
      limit, std::chrono::milliseconds(50));
  return id;
}

void XDisplay::focus(const std::string& window) const { xdotool("windowfocus --sync " + window); }

Picture XDisplay::screenshot(const std::string& window) const {
  return read_ppm(
      shell_output("DISPLAY=" + name_ + " import -window " + window + " -depth 8 ppm:- 2>/dev/null"));
}

bool XDisplay::request_close(const std::string& window) const {
#if PC_TESTING_HAVE_X11
  Display* display = XOpenDisplay(name_.c_str());
  if (display == nullptr) return false;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = std::stoul(window);
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  bool sent = XSendEvent(display, event.xclient.window, False, NoEventMask, &event) != 0;
  XCloseDisplay(display);
  return sent;
#else
  (void)window;
  return false;
#endif
}

#if PC_TESTING_HAVE_X11

namespace {
bool g_manager_refused = false;
int refuse(Display*, XErrorEvent* e) {
  if (e->error_code == BadAccess) g_manager_refused = true;
  return 0;
}
}  // namespace

std::unique_ptr<TestWindowManager> TestWindowManager::start(const XDisplay& x) {
  Display* display = XOpenDisplay(x.name().c_str());
  if (display == nullptr) return nullptr;
  // Only one client may redirect the root's children: that is what makes a
  // window manager.
  g_manager_refused = false;
  XErrorHandler previous = XSetErrorHandler(refuse);
  XSelectInput(display, DefaultRootWindow(display), SubstructureRedirectMask | SubstructureNotifyMask);
  XSync(display, False);
  XSetErrorHandler(previous);
  if (g_manager_refused) {
    XCloseDisplay(display);
    return nullptr;
  }
  Atom supported[] = {XInternAtom(display, "_NET_WM_STATE", False),
                      XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False)};
  XChangeProperty(display, DefaultRootWindow(display), XInternAtom(display, "_NET_SUPPORTED", False), XA_ATOM,
                  32, PropModeReplace, reinterpret_cast<unsigned char*>(supported), 2);
  XFlush(display);
  auto manager = std::unique_ptr<TestWindowManager>(new TestWindowManager);
  manager->display_ = display;
  manager->thread_ = std::thread([m = manager.get()] { m->run(); });
  return manager;
}

TestWindowManager::~TestWindowManager() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  XCloseDisplay(static_cast<Display*>(display_));
}

void TestWindowManager::run() {
  auto* display = static_cast<Display*>(display_);
  Atom wm_state = XInternAtom(display, "_NET_WM_STATE", False);
  Atom fullscreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
  int screen_w = DisplayWidth(display, DefaultScreen(display));
  int screen_h = DisplayHeight(display, DefaultScreen(display));
  struct Place {
    int x, y, w, h;
  };
  std::map<Window, Place> before_fullscreen;
  // Errors about windows that went away meanwhile are no concern of the tests.
  XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  while (!stop_) {
    if (XPending(display) == 0) {
      pollfd p{ConnectionNumber(display), POLLIN, 0};
      poll(&p, 1, 20);
      continue;
    }
    XEvent e;
    XNextEvent(display, &e);
    if (e.type == MapRequest) {
      XMapWindow(display, e.xmaprequest.window);
    } else if (e.type == ConfigureRequest) {
      const XConfigureRequestEvent& r = e.xconfigurerequest;
      XWindowChanges changes{r.x, r.y, r.width, r.height, r.border_width, r.above, r.detail};
      XConfigureWindow(display, r.window, static_cast<unsigned>(r.value_mask), &changes);
    } else if (e.type == ClientMessage && e.xclient.message_type == wm_state &&
               (static_cast<Atom>(e.xclient.data.l[1]) == fullscreen ||
                static_cast<Atom>(e.xclient.data.l[2]) == fullscreen)) {
      Window w = e.xclient.window;
      long action = e.xclient.data.l[0];  // 0 remove, 1 add, 2 toggle
      bool is_full = before_fullscreen.count(w) != 0;
      bool make_full = action == 1 || (action == 2 && !is_full);
      if (make_full && !is_full) {
        XWindowAttributes a;
        XGetWindowAttributes(display, w, &a);
        before_fullscreen[w] = Place{a.x, a.y, a.width, a.height};
        XMoveResizeWindow(display, w, 0, 0, static_cast<unsigned>(screen_w), static_cast<unsigned>(screen_h));
        XChangeProperty(display, w, wm_state, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(&fullscreen), 1);
      } else if (!make_full && is_full) {
        Place p = before_fullscreen[w];
        before_fullscreen.erase(w);
        XMoveResizeWindow(display, w, p.x, p.y, static_cast<unsigned>(p.w), static_cast<unsigned>(p.h));
        XChangeProperty(display, w, wm_state, XA_ATOM, 32, PropModeReplace, nullptr, 0);
      }
    }
    XFlush(display);
  }
}

#else

std::unique_ptr<TestWindowManager> TestWindowManager::start(const XDisplay&) { return nullptr; }
TestWindowManager::~TestWindowManager() = default;
void TestWindowManager::run() {}

#endif

}  // namespace pc::testing
