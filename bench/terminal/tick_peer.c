/* A C program that wakes at every tick of the PC's timer (18.2 a second) and
   finds nothing to do: what terminal_wait_bench sets beside a key-test loop,
   which must wake as often in case the program counts the ticks. */
#include <poll.h>
#include <unistd.h>

int main(void) {
  if (write(1, "ready\r\n", 7) != 7) return 1;
  struct pollfd p = {0, POLLIN, 0};
  for (;;) {
    if (poll(&p, 1, 55) > 0) {
      char c;
      if (read(0, &c, 1) != 1) return 0;
    }
  }
}
