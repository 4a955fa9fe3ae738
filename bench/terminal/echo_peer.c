/* The least a program can do for a key: in raw mode, blocked in read(), it
   draws each letter at once and erases the cell before the cursor for a
   Backspace (DEL, 0x7f), as the programs measured do. The yardstick of
   terminal_wait_bench for the time from a key to the frame that shows it, and
   for the cost of waiting. */
#include <termios.h>
#include <unistd.h>

int main(void) {
  struct termios t;
  if (tcgetattr(0, &t) != 0) return 1;
  cfmakeraw(&t);
  if (tcsetattr(0, TCSANOW, &t) != 0) return 1;
  if (write(1, "ready\r\n", 7) != 7) return 1;
  char c;
  while (read(0, &c, 1) == 1) {
    if (c == 0x7f) {
      if (write(1, "\b \b", 3) != 3) return 1;
    } else if (write(1, &c, 1) != 1) {
      return 1;
    }
  }
  return 0;
}
