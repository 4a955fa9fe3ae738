/*
 * Runs a private Xvfb server, terminal windows on it and a small window manager, each owned by an
 * object whose destructor ends it. Searches, keys and pictures go through XDisplay::run, which
 * starts xdotool or import against this server and waits for it; the close request and the window
 * manager speak Xlib themselves. A TerminalWindow keeps a reference to its XDisplay and a
 * TestWindowManager a connection to it, so the display must outlive both. Each child's arguments
 * and environment are built before the fork.
 */
#include "platform/testing/x_display.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <thread>

#include "platform/testing/background_run.h"
#include "platform/testing/pictures.h"

#if PC_TESTING_HAVE_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace pc::testing {

namespace {

using Clock = std::chrono::steady_clock;

// How long a server or a window may take to come: generous, since a loaded
// machine (a sanitizer run beside others) starts kitty's renderer slowly.
constexpr auto kStartLimit = std::chrono::seconds(30);

// Tries `program` in each PATH entry. With "/usr/bin:/bin" the first piece ends at 8 and the next
// starts at 9; `at` then becomes 14, past the size of 13, and the loop stops.
bool found(const char* program) {
  std::string path = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin";
  size_t at = 0;
  while (at <= path.size()) {
    size_t end = path.find(':', at);
    if (end == std::string::npos) end = path.size();
    std::string candidate = path.substr(at, end - at) + "/" + program;
    if (access(candidate.c_str(), X_OK) == 0) return true;
    at = end + 1;
  }
  return false;
}

// Everything for execve, made before the fork.
struct Exec {
  std::vector<std::string> args;
  std::vector<std::string> env;
  std::vector<char*> argv;
  std::vector<char*> envp;
  // argv and envp point into the strings of args and env, so both lists must be complete before
  // seal() and stay unchanged after it. execvpe needs the null pointer that ends each list, so
  // seal() is called once.
  void seal() {
    for (auto& s : args) argv.push_back(s.data());
    argv.push_back(nullptr);
    for (auto& s : env) envp.push_back(s.data());
    envp.push_back(nullptr);
  }
  // Starts the sealed command in a session of its own, its standard streams on
  // /dev/null (and `fd3`, when given, as its descriptor 3), sent `death_signal`
  // when the test ends without stopping it; the child's pid, or -1.
  pid_t spawn_detached(int death_signal, int fd3 = -1) const {
    pid_t pid = fork();
    if (pid != 0) return pid;
    if (fd3 >= 0) dup2(fd3, 3);
    int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(null, 1);
    dup2(null, 2);
    // The new session also makes the child the leader of a process group whose id is its own pid,
    // which lets ~TerminalWindow signal the whole group.
    setsid();
    prctl(PR_SET_PDEATHSIG, death_signal);
    execvpe(argv[0], argv.data(), envp.data());
    // Reached when the exec failed. _exit skips the exit handlers and unflushed streams copied
    // from the test process, which must not run twice.
    _exit(127);
  }
};

// Built from scratch: of the test's own variables only PATH is passed on, so a developer's locale
// or HOME does not reach the terminal.
std::vector<std::string> base_env(const std::string& display) {
  std::vector<std::string> env = {"HOME=/tmp", "LANG=C.UTF-8", "DISPLAY=" + display};
  const char* path = std::getenv("PATH");
  env.push_back(std::string("PATH=") + (path ? path : "/usr/bin:/bin"));
  return env;
}

}  // namespace

std::unique_ptr<XDisplay> XDisplay::start(std::string& why) {
  for (const char* tool : {"Xvfb", "xdotool", "import"}) {
    if (!found(tool)) {
      why = std::string(tool) + " is not installed (scripts/install-deps.sh installs it)";
      return nullptr;
    }
  }
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) {
    why = std::string("pipe: ") + std::strerror(errno);
    return nullptr;
  }
  Exec exec;
  // -displayfd picks a free display number and writes it to the pipe.
  // -noreset: otherwise the server resets whenever its last client goes (an
  // xdotool call ending), and a terminal connecting just then is refused.
  exec.args = {"Xvfb", "-displayfd", "3", "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-noreset"};
  exec.env = base_env("");
  exec.seal();
  // A test that crashes takes its server with it.
  pid_t pid = exec.spawn_detached(SIGTERM, fds[1]);
  if (pid < 0) {
    why = "fork failed";
    return nullptr;
  }
  // The server must hold the last write end: if it dies early, read returns 0 and the loop breaks
  // at once, not after 30 seconds.
  close(fds[1]);
  std::string number;
  auto deadline = Clock::now() + kStartLimit;
  // The number is complete only with its newline, as it may arrive in pieces. Slices of 100 ms let
  // the deadline be checked while the server is silent.
  while (number.find('\n') == std::string::npos && Clock::now() < deadline) {
    pollfd p{fds[0], POLLIN, 0};
    if (poll(&p, 1, 100) <= 0) continue;
    char buf[16];
    ssize_t n = read(fds[0], buf, sizeof buf);
    if (n <= 0) break;
    number.append(buf, static_cast<size_t>(n));
  }
  close(fds[0]);
  if (number.find('\n') == std::string::npos) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    why = "Xvfb did not start";
    return nullptr;
  }
  // Drops the newline, so that 7 and its line end become the display name ":7".
  number.pop_back();
  return std::unique_ptr<XDisplay>(new XDisplay(pid, ":" + number));
}

XDisplay::~XDisplay() {
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
}

// Collects the child's output until the pipe closes and only then waits for its exit status.
// Waiting first could hang: a child with more output than the pipe holds, such as a screenshot,
// blocks until somebody reads.
bool XDisplay::run(const std::vector<std::string>& argv, std::string* out) const {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return false;
  Exec exec;
  exec.args = argv;
  exec.env = base_env(name_);
  exec.seal();
  pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    dup2(fds[1], 1);
    int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(null, 2);
    execvpe(exec.argv[0], exec.argv.data(), exec.envp.data());
    _exit(127);
  }
  // With this copy of the write end still open, the read loop would never see the end of the
  // output.
  close(fds[1]);
  std::string text;
  char buf[4096];
  ssize_t n;
  while ((n = read(fds[0], buf, sizeof buf)) > 0 || (n < 0 && errno == EINTR))
    if (n > 0) text.append(buf, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (out) *out = text;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string XDisplay::xdotool(const std::string& words) const {
  std::vector<std::string> argv = {"xdotool"};
  size_t at = 0;
  while (at < words.size()) {
    size_t end = words.find(' ', at);
    if (end == std::string::npos) end = words.size();
    if (end > at) argv.push_back(words.substr(at, end - at));
    at = end + 1;
  }
  std::string out;
  run(argv, &out);
  return out;
}

std::string XDisplay::wait_for_window(const std::string& title, std::chrono::milliseconds limit) const {
  std::string id;
  poll_until(
      [&] {
        std::string found;
        // xdotool reads the name as a regular expression; the anchors keep a window called "demo
        // 2" from answering for "demo".
        run({"xdotool", "search", "--onlyvisible", "--name", "^" + title + "$"}, &found);
        id = found.substr(0, found.find('\n'));
        return !id.empty();
      },
      limit, std::chrono::milliseconds(50));
  return id;
}

void XDisplay::focus(const std::string& window) const { run({"xdotool", "windowfocus", "--sync", window}); }

Picture XDisplay::screenshot(const std::string& window) const {
  std::string ppm;
  if (!run({"import", "-window", window, "-depth", "8", "ppm:-"}, &ppm)) return Picture{};
  return read_ppm(ppm);
}

// Sends the message over a connection of its own. True means only that it went out: the program
// may ask its user or ignore it, so a test still has to wait for the window to go.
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

const char* terminal_name(TerminalKind kind) { return kind == TerminalKind::xterm ? "xterm" : "kitty"; }

bool TerminalWindow::installed(TerminalKind kind) { return found(terminal_name(kind)); }

std::unique_ptr<TerminalWindow> TerminalWindow::start(const XDisplay& display, const Options& options,
                                                      std::string& why) {
  const char* program = terminal_name(options.kind);
  if (!found(program)) {
    why = std::string(program) + " is not installed (scripts/install-deps.sh installs it)";
    return nullptr;
  }
  // A name no other window has, to find this one by: the instance part of its
  // WM_CLASS, which stays when the program inside sets the title.
  std::string title =
      "pc-test-" + std::to_string(getpid()) + "-" + std::to_string(Clock::now().time_since_epoch().count());
  std::string cols = std::to_string(options.cols);
  std::string rows = std::to_string(options.rows);
  Exec exec;
  if (options.kind == TerminalKind::xterm) {
    exec.args = {"xterm",
                 "-fa",
                 "DejaVu Sans Mono",
                 "-fs",
                 "11",
                 "-geometry",
                 cols + "x" + rows,
                 "-title",
                 title,
                 "-name",
                 title,
                 "-xrm",
                 "XTerm*cursorBlink: false"};
  } else {
    exec.args = {"kitty",
                 "--config",
                 "NONE",
                 "--title",
                 title,
                 "--name",
                 title,
                 "-o",
                 "remember_window_size=no",
                 "-o",
                 "initial_window_width=" + cols + "c",
                 "-o",
                 "initial_window_height=" + rows + "c",
                 "-o",
                 "font_family=DejaVu Sans Mono",
                 "-o",
                 "font_size=11",
                 "-o",
                 "cursor_blink_interval=0",
                 "-o",
                 "enable_audio_bell=no",
                 "-o",
                 "window_padding_width=0"};
  }
  // The order matters: xterm takes everything after -e as the command, so the caller's options
  // must come before it. kitty takes the first words that are not options as its command.
  exec.args.insert(exec.args.end(), options.args.begin(), options.args.end());
  if (options.kind == TerminalKind::xterm) exec.args.emplace_back("-e");
  exec.args.insert(exec.args.end(), {"/bin/sh", "-c", options.command});
  exec.env = base_env(display.name());
  // kitty draws with OpenGL; Xvfb has only Mesa's software renderer.
  if (options.kind == TerminalKind::kitty) exec.env.push_back("LIBGL_ALWAYS_SOFTWARE=1");
  for (const auto& [name, value] : options.env) exec.env.push_back(name + "=" + value);
  exec.seal();
  pid_t pid = exec.spawn_detached(SIGKILL);
  if (pid < 0) {
    why = "fork failed";
    return nullptr;
  }
  // Owned from here on, though its window id is still empty, so that a return of nullptr below
  // ends the terminal through the destructor.
  std::unique_ptr<TerminalWindow> window(new TerminalWindow(display, pid, ""));
  auto deadline = Clock::now() + kStartLimit;
  // The window is looked for until it is on the screen; without a window
  // manager nobody gives it the focus, so that is done here too.
  for (;;) {
    std::string ids;
    if (display.run({"xdotool", "search", "--onlyvisible", "--classname", title}, &ids) && !ids.empty()) {
      window->window_ = ids.substr(0, ids.find('\n'));
      // When focusing fails, the loop searches and tries again; key events go to the focused
      // window, so start() succeeds only with the focus.
      if (display.run({"xdotool", "windowfocus", "--sync", window->window_})) return window;
    }
    // A terminal that has already exited ends the wait early. This stands after the search, so at
    // least one search is made; an id found earlier decides which message fits.
    if (Clock::now() >= deadline || waitpid(pid, nullptr, WNOHANG) == pid) {
      why = std::string(program) +
            (window->window_.empty() ? " did not open its window" : "'s window took no focus");
      return nullptr;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

std::string TerminalWindow::title() const {
  std::string name;
  display_.run({"xdotool", "getwindowname", window_}, &name);
  if (!name.empty() && name.back() == '\n') name.pop_back();
  return name;
}

TerminalWindow::~TerminalWindow() {
  // The terminal leads a session of its own: the command inside ends with it.
  kill(-pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
}

// Passes no window id, so xdotool sends the events through XTEST to whichever window has the
// focus. That is this terminal after start(), until something else takes the focus.
bool TerminalWindow::xdotool(const std::string& action, const std::string& names) const {
  std::vector<std::string> argv = {"xdotool", action, "--delay", "30"};
  size_t at = 0;
  while (at < names.size()) {
    size_t end = names.find(' ', at);
    if (end == std::string::npos) end = names.size();
    if (end > at) argv.push_back(names.substr(at, end - at));
    at = end + 1;
  }
  return display_.run(argv);
}

bool TerminalWindow::key(const std::string& names) const { return xdotool("key", names); }
bool TerminalWindow::key_down(const std::string& names) const { return xdotool("keydown", names); }
bool TerminalWindow::key_up(const std::string& names) const { return xdotool("keyup", names); }

bool TerminalWindow::screenshot(const std::string& png_path) const {
  return display_.run({"import", "-window", window_, png_path});
}

#if PC_TESTING_HAVE_X11

namespace {
// Xlib's error handler is one function for the whole process and gets no argument from the caller,
// so the answer comes back through a global.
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
  // Errors arrive later than the call that caused them. XSync waits until the server has handled
  // the request, so a BadAccess still reaches refuse().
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
  // Set before the thread starts, because run() reads it. From then on only the thread uses the
  // connection, until the destructor has joined it. The captured pointer stays good, as returning
  // the unique_ptr does not move the object.
  manager->display_ = display;
  manager->thread_ = std::thread([m = manager.get()] { m->run(); });
  return manager;
}

TestWindowManager::~TestWindowManager() {
  // Stop, join, close, in this order: run() uses the connection until it returns. When idle it
  // looks at stop_ about every 20 ms.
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
  // A window is in this map while it is full screen, so the map holds both the state and the place
  // to go back to.
  std::map<Window, Place> before_fullscreen;
  // Errors about windows that went away meanwhile are no concern of the tests.
  XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  while (!stop_) {
    // XNextEvent blocks when nothing is queued, which would keep stop_ from being seen. XPending
    // comes before poll because events already in Xlib's queue no longer show on the socket.
    if (XPending(display) == 0) {
      pollfd p{ConnectionNumber(display), POLLIN, 0};
      poll(&p, 1, 20);
      continue;
    }
    XEvent e;
    XNextEvent(display, &e);
    if (e.type == MapRequest) {
      // The redirect turns a program's wish to show its window into this event; the window stays
      // off the screen until the manager maps it.
      XMapWindow(display, e.xmaprequest.window);
    } else if (e.type == DestroyNotify) {
      // A later window may get the same id (its client the same resource base).
      before_fullscreen.erase(e.xdestroywindow.window);
    } else if (e.type == ConfigureRequest) {
      const XConfigureRequestEvent& r = e.xconfigurerequest;
      // value_mask says which of these fields the client set; passed on as it is, it keeps the
      // others from taking effect.
      XWindowChanges changes{r.x, r.y, r.width, r.height, r.border_width, r.above, r.detail};
      XConfigureWindow(display, r.window, static_cast<unsigned>(r.value_mask), &changes);
    } else if (e.type == ClientMessage && e.xclient.message_type == wm_state &&
               (static_cast<Atom>(e.xclient.data.l[1]) == fullscreen ||
                static_cast<Atom>(e.xclient.data.l[2]) == fullscreen)) {
      Window w = e.xclient.window;
      long action = e.xclient.data.l[0];  // 0 remove, 1 add, 2 toggle
      bool is_full = before_fullscreen.count(w) != 0;
      // Toggle means the opposite of the present state: action 2 on a window with a saved place
      // gives false, and the window goes back.
      bool make_full = action == 1 || (action == 2 && !is_full);
      if (make_full && !is_full) {
        XWindowAttributes a;
        XGetWindowAttributes(display, w, &a);
        // Saved only on the change to full screen. A repeated add enters neither branch, so the
        // screen's size never overwrites the old place.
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
