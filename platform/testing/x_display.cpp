#include "platform/testing/x_display.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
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
  return read_ppm(shell_output("DISPLAY=" + name_ + " import -window " + window + " ppm:- 2>/dev/null"));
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

}  // namespace pc::testing
