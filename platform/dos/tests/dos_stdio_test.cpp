/*
 * Checks how Dos picks between the PC's own keyboard and screen and the process's standard
 * streams, judged by what descriptors 0 and 1 lead to. The tests put a null device, pipe, file or
 * pseudo-terminal on the descriptor before they build the Dos object, then read or write through
 * it. Screen output is checked in the emulated memory at 0xB8000, redirected output in the file it
 * lands in. The descriptors belong to the whole process, so they are put back at the end of each
 * swap.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/testing/dos_fixture.h"
#include "platform/testing/table_case.h"

namespace pc {
namespace {

using testing::DosFixture;

// Puts `fd` in the place of standard input for the life of the object.
class StdinFrom {
 public:
  // The old descriptor 0 is duplicated before dup2 replaces it. The object holds no claim on `fd`,
  // so the caller may close its own copy straight away.
  explicit StdinFrom(int fd) : saved_(::dup(STDIN_FILENO)) { ::dup2(fd, STDIN_FILENO); }
  ~StdinFrom() {
    ::dup2(saved_, STDIN_FILENO);
    ::close(saved_);
  }

 private:
  int saved_;
};

TEST(DosStdin, KeyboardWhenNotRedirectedAndReopeningDropsPendingInput) {
  int null_fd = ::open("/dev/null", O_RDONLY);
  StdinFrom null_input(null_fd);
  ::close(null_fd);
  DosFixture fx;
  ASSERT_FALSE(fx.dos->stdin_redirected()) << "/dev/null is the keyboard";
  std::vector<std::string> typed = {"first line", "second", "third"};
  size_t next = 0;
  // `next` counts the lines asked for, which lets the test see whether a call went to the
  // keyboard.
  fx.dos->set_line_input([&](size_t) { return typed[next++]; });
  TextFile input;
  fx.dos->assign(input, "");
  fx.dos->reset(input);
  EXPECT_FALSE(fx.dos->eof(input)) << "the keyboard has no end and is not asked";
  EXPECT_EQ(next, 0u);
  // The limit cuts "first line" to five characters, and the rest of that line is dropped: the eoln
  // below has to ask for a new one.
  EXPECT_EQ(fx.dos->read_line(input, 5), "first");
  EXPECT_FALSE(fx.dos->eoln(input));  // takes "second" from the keyboard
  // "second" has been fetched but not read. The reset discards it, so the next read asks for the
  // third line.
  fx.dos->reset(input);
  EXPECT_EQ(fx.dos->read_line(input), "third");
}

TEST(DosStdin, PipeIsRedirection) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  // Five bytes with CR LF and four with a bare LF make nine. The write end is closed afterwards,
  // or the eof check could not see an end.
  ASSERT_EQ(::write(fds[1], "one\r\ntwo\n", 9), 9);
  ::close(fds[1]);
  StdinFrom pipe_input(fds[0]);
  ::close(fds[0]);
  DosFixture fx;
  ASSERT_TRUE(fx.dos->stdin_redirected());
  fx.dos->set_line_input([](size_t) -> std::string {
    ADD_FAILURE() << "keyboard asked";
    return "";
  });
  TextFile input;
  fx.dos->assign(input, "");
  fx.dos->reset(input);
  EXPECT_EQ(fx.dos->read_line(input), "one");
  EXPECT_EQ(fx.dos->read_line(input), "two");
  EXPECT_TRUE(fx.dos->eof(input));
}

// Puts `fd` in the place of standard output for the life of the object.
class StdoutTo {
 public:
  explicit StdoutTo(int fd) : saved_(::dup(STDOUT_FILENO)) { ::dup2(fd, STDOUT_FILENO); }
  ~StdoutTo() {
    ::dup2(saved_, STDOUT_FILENO);
    ::close(saved_);
  }

 private:
  int saved_;
};

// A terminal of the test's own: the console, as standard output sees it.
struct PseudoTerminal {
  // If any step fails, `slave` stays -1, which a test can check. O_NOCTTY keeps the terminal from
  // becoming the process's controlling one.
  PseudoTerminal() {
    master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master >= 0 && ::grantpt(master) == 0 && ::unlockpt(master) == 0)
      slave = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
  }
  ~PseudoTerminal() {
    if (slave >= 0) ::close(slave);
    if (master >= 0) ::close(master);
  }
  int master = -1, slave = -1;
};

TEST(DosStdout, ScreenUntilReopenedIntoARedirection) {
  testing::TempDir dir;
  PseudoTerminal terminal;
  ASSERT_GE(terminal.slave, 0);
  StdoutTo to_terminal(terminal.slave);
  DosConfig settings;
  Machine machine;
  Runtime runtime(machine);
  Dos dos(machine, runtime, settings, {}, true);
  ASSERT_FALSE(dos.stdout_redirected());
  TextFile output;
  dos.assign(output, "");
  dos.rewrite(output);
  dos.write(output, "Hi");
  // A text cell takes two bytes, character then attribute, so the second character is at 0xB8002
  // and the third at 0xB8004.
  EXPECT_EQ(machine.memory().read8(0xB8000), 'H') << "not redirected: the PC screen";
  EXPECT_EQ(machine.memory().read8(0xB8002), 'i');

  // Handle 1 now leads to a file: a reopen follows it.
  int file_fd = ::open((dir / "report.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // Destroyed before `to_terminal`, this puts the terminal back first, and then the original
  // output returns.
  StdoutTo to_file(file_fd);
  ::close(file_fd);
  dos.rewrite(output);
  EXPECT_TRUE(dos.stdout_redirected());
  // Byte 0xC4 is the horizontal line of code page 437, which the file receives as the UTF-8 bytes
  // E2 94 80.
  dos.write_line(output, "USER BREAK \xc4");
  dos.close(output);
  EXPECT_EQ(dir.read("report.txt"), "USER BREAK \xe2\x94\x80\r\n");
  EXPECT_EQ(machine.memory().read8(0xB8004), ' ');
}

TEST(DosStdout, EverythingButATerminalIsRedirection) {
  testing::TempDir dir;
  PseudoTerminal terminal;
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  struct Case {
    const char* what;
    int fd;  // -1: closed
    bool redirected;
  };
  const Case cases[] = {
      {"/dev/null", ::open("/dev/null", O_WRONLY), true},  // what `> NUL` is on DOS
      {"a file", ::open((dir / "out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), true},
      {"a pipe", fds[1], true},
      {"a terminal", terminal.slave, false},
      {"closed", -1, false},
  };
  for (const Case& c : cases) {
    PC_CASE(c.what);
    // Swapped by hand, as StdoutTo cannot leave descriptor 1 closed.
    int saved = ::dup(STDOUT_FILENO);
    if (c.fd >= 0)
      ::dup2(c.fd, STDOUT_FILENO);
    else
      ::close(STDOUT_FILENO);
    DosConfig settings;
    Machine machine;
    Runtime runtime(machine);
    // Kept outside the block so that the checks run after standard output is restored and their
    // messages do not go to the descriptor under test.
    bool redirected = false;
    {
      Dos dos(machine, runtime, settings, {}, true);
      redirected = dos.stdout_redirected();
      dos.write_stdout("X");
    }
    ::dup2(saved, STDOUT_FILENO);
    ::close(saved);
    EXPECT_EQ(redirected, c.redirected);
    // Redirected output never reaches the PC screen.
    EXPECT_EQ(machine.memory().read8(0xB8000) == 'X', !c.redirected);
    // The terminal's slave is left to PseudoTerminal, which closes it itself.
    if (c.fd >= 0 && c.fd != terminal.slave) ::close(c.fd);
  }
  ::close(fds[0]);
}

}  // namespace
}  // namespace pc
