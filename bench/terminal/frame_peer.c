/* The least a terminal program can do to show a given first frame and end on
   a key: the yardstick of terminal_startup_bench. Set up as such a program is
   by those who write one in C: the terminal in raw mode, the frame (argv[1],
   the bytes the measured program writes) in one write, then it reads until
   the key 'x' comes (the terminal's answers to the frame's questions come
   first), puts the terminal back and ends. */
#include <string.h>
#include <termios.h>
#include <unistd.h>

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  struct termios saved;
  if (tcgetattr(0, &saved) != 0) return 1;
  struct termios raw = saved;
  cfmakeraw(&raw);
  if (tcsetattr(0, TCSANOW, &raw) != 0) return 1;
  size_t n = strlen(argv[1]);
  if (write(1, argv[1], n) != (ssize_t)n) return 1;
  char buf[256];
  for (;;) {
    ssize_t got = read(0, buf, sizeof buf);
    if (got <= 0) break;
    if (memchr(buf, 'x', (size_t)got) != NULL) break;
  }
  tcsetattr(0, TCSANOW, &saved);
  return 0;
}
