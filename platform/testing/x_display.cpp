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
#include <thread>

namespace pc::testing {

namespace {

using Clock = std::chrono::steady_clock;

// How long a server or a window may take to come: generous, since a loaded
// machine (a sanitizer run beside others) starts kitty's renderer slowly.
constexpr auto kStartLimit = std::chrono::seconds(30);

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
  void seal() {
    for (auto& s : args) argv.push_back(s.data());
    argv.push_back(nullptr);
    for (auto& s : env) envp.push_back(s.data());
    envp.push_back(nullptr);
  }
};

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
  pid_t pid = fork();
  if (pid < 0) {
    why = "fork failed";
    return nullptr;
  }
  if (pid == 0) {
    dup2(fds[1], 3);
    int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(null, 1);
    dup2(null, 2);
    setsid();
    // A test that crashes takes its server with it.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    execvpe("Xvfb", exec.argv.data(), exec.envp.data());
    _exit(127);
  }
  close(fds[1]);
  std::string number;
  auto deadline = Clock::now() + kStartLimit;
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
  number.pop_back();
  return std::unique_ptr<XDisplay>(new XDisplay(pid, ":" + number));
}

XDisplay::~XDisplay() {
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
}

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

const char* terminal_name(TerminalKind kind) { return kind == TerminalKind::xterm ? "xterm" : "kitty"; }

bool TerminalWindow::installed(TerminalKind kind) { return found(terminal_name(kind)); }

std::unique_ptr<TerminalWindow> TerminalWindow::start(const XDisplay& display, const Options& options,
                                                      std::string& why) {
  const char* program = terminal_name(options.kind);
  if (!found(program)) {
    why = std::string(program) + " is not installed (scripts/install-deps.sh installs it)";
    return nullptr;
  }
  // A title no other window has, to find this one by.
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
                 "-xrm",
                 "XTerm*cursorBlink: false",
                 "-e",
                 "/bin/sh",
                 "-c",
                 options.command};
  } else {
    exec.args = {"kitty",
                 "--config",
                 "NONE",
                 "--title",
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
                 "window_padding_width=0",
                 "/bin/sh",
                 "-c",
                 options.command};
  }
  exec.env = base_env(display.name());
  // kitty draws with OpenGL; Xvfb has only Mesa's software renderer.
  if (options.kind == TerminalKind::kitty) exec.env.push_back("LIBGL_ALWAYS_SOFTWARE=1");
  for (const auto& [name, value] : options.env) exec.env.push_back(name + "=" + value);
  exec.seal();
  pid_t pid = fork();
  if (pid < 0) {
    why = "fork failed";
    return nullptr;
  }
  if (pid == 0) {
    int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(null, 1);
    dup2(null, 2);
    setsid();
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    execvpe(exec.argv[0], exec.argv.data(), exec.envp.data());
    _exit(127);
  }
  std::unique_ptr<TerminalWindow> window(new TerminalWindow(display, pid, ""));
  auto deadline = Clock::now() + kStartLimit;
  // The window is looked for until it is on the screen; without a window
  // manager nobody gives it the focus, so that is done here too.
  for (;;) {
    std::string ids;
    if (display.run({"xdotool", "search", "--onlyvisible", "--name", title}, &ids) && !ids.empty()) {
      window->window_ = ids.substr(0, ids.find('\n'));
      if (display.run({"xdotool", "windowfocus", "--sync", window->window_})) return window;
    }
    if (Clock::now() >= deadline || waitpid(pid, nullptr, WNOHANG) == pid) {
      why = std::string(program) +
            (window->window_.empty() ? " did not open its window" : "'s window took no focus");
      return nullptr;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

TerminalWindow::~TerminalWindow() {
  // The terminal leads a session of its own: the command inside ends with it.
  kill(-pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
}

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

}  // namespace pc::testing
