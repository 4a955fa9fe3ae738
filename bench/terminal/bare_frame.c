/* The first frame of squaredemo written by the simplest possible program: the
   yardstick for the front-end's start-up time in terminal_startup_bench. */
#include <string.h>
#include <unistd.h>

int main(void) {
  char frame[8192];
  size_t n = 0;
  const char* start = "\x1b[0m\x1b[2J\x1b[H\x1b[0;37;40m";
  memcpy(frame + n, start, strlen(start));
  n += strlen(start);
  const char* lines[2] = {"The square of 4 is 16", "Press any key to continue."};
  for (int row = 0; row < 25; ++row) {
    const char* text = row < 2 ? lines[row] : "";
    size_t len = strlen(text);
    for (size_t col = 0; col < 80; ++col) frame[n++] = col < len ? text[col] : ' ';
    if (row < 24) {
      frame[n++] = '\r';
      frame[n++] = '\n';
    }
  }
  return write(1, frame, n) == (ssize_t)n ? 0 : 1;
}
