/* What a program on the terminal must do at least to end on a key, written as
   plainly as C allows: the yardstick for terminal_exit_bench. It takes the
   terminal raw, asks for DA1 as the front-end does, writes the first frame of
   squaredemo, reads until the answer and a key have come, puts the terminal's
   modes and settings back and ends. */
#include <fcntl.h>
#include <string.h>
#include <termios.h>
#include <unistd.h>

int main(void) {
  int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return 1;
  struct termios saved, raw;
  if (tcgetattr(fd, &saved) != 0) return 1;
  raw = saved;
  cfmakeraw(&raw);
  tcsetattr(fd, TCSANOW, &raw);
  const char* ask = "\x1b[c\x1b[?2004h\x1b[?7l\x1b[H\x1b[2J";
  if (write(fd, ask, strlen(ask)) < 0) return 1;
  const char* frame = "The square of 4 is 16\r\nPress any key to continue.";
  if (write(fd, frame, strlen(frame)) < 0) return 1;
  /* The DA1 answer ends with 'c' after "\x1b[?"; any other byte after it is the key. */
  int answered = 0;
  char b[256];
  for (;;) {
    ssize_t n = read(fd, b, sizeof b);
    if (n <= 0) break;
    int key = 0;
    for (ssize_t i = 0; i < n; ++i) {
      if (!answered) {
        if (b[i] == 'c') answered = 1;
      } else {
        key = 1;
      }
    }
    if (key) break;
  }
  const char* restore = "\x1b[?2004l\x1b[?7h\x1b[0m\x1b[3;1H\x1b[0 q\x1b[?25h";
  if (write(fd, restore, strlen(restore)) < 0) return 1;
  tcsetattr(fd, TCSANOW, &saved);
  close(fd);
  return 0;
}
