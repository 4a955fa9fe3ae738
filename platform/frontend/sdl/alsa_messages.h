#pragma once

namespace pc {

// ALSA's library writes its own lines on standard error for every step of a
// failed open (a machine without a sound card: eight "ALSA lib ..." lines),
// where the front-end says in one line that there is no sound and why. SDL
// loads the library when it starts its audio; loaded here first, the library
// is told to keep those lines to itself, and SDL's load then finds it told.
// Without the library this does nothing.
void quiet_alsa_messages();

}  // namespace pc
