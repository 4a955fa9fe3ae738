#pragma once
#include <SDL.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/frontend/png/picture.h"
#include "platform/frontend/sdl/picture_fit.h"

namespace pc {

// The desktop window and what it shows: the latest picture of the display,
// scaled nearest-neighbour into the window's largest 4:3 area, black around
// it. It draws straight into the window system's buffer of the window, and
// sends the window system only the part of the picture that changed, so a
// blinking cursor or a typed key costs a few cells' worth of pixels.
class WindowView {
 public:
  // Opens a window titled `title` for pictures `picture_width` pixels wide;
  // nullptr with `error` set (one line) when it cannot.
  [[nodiscard]] static std::unique_ptr<WindowView> open(const std::string& title, int picture_width,
                                                        std::string& error);
  ~WindowView();
  WindowView(const WindowView&) = delete;
  WindowView& operator=(const WindowView&) = delete;

  // Shows `picture` from now on. The window keeps the pictures of the
  // screen's blink phases apart (`slot`, below kSlots); a picture that is not
  // `fresh` is the one that slot held last, and is not taken in again.
  void show(const Picture& picture, int slot = 0, bool fresh = true);
  static constexpr int kSlots = 4;
  // Draws the whole window again (it was exposed, resized, made full screen).
  void redraw();
  void toggle_fullscreen();

  SDL_Window* window() { return window_; }
  // The window is gone (destroyed by another client, its display lost): it
  // takes no more drawing.
  void set_gone() { gone_ = true; }
  bool gone() const { return gone_; }

  // Where the picture is in the window, in pixels.
  PixelRect picture_rect();
  // What the window shows, read back from its buffer (tests); empty when
  // there is none.
  Picture read_back();

 private:
  explicit WindowView(SDL_Window* window) : window_(window) {}
  // The picture of a slot in the pixels of the window's buffer.
  struct Slot {
    int w = 0;
    int h = 0;
    std::vector<uint32_t> pixels;
  };
  // Scales the picture's rectangle [x0, x1) x [y0, y1) into the window's
  // buffer, and has the window system show that part; all of the window
  // (letterbox too) when `whole`.
  void draw(int x0, int y0, int x1, int y1, bool whole);
  SDL_Surface* target();

  SDL_Window* window_;
  std::array<Slot, kSlots> slots_{};
  const Slot* shown_ = nullptr;
  // What the window's buffer holds now, to find what changed.
  std::vector<uint32_t> on_screen_;
  int on_screen_w_ = 0;
  int on_screen_h_ = 0;
  int out_w_ = 0;  // the window's size when it was last drawn whole
  int out_h_ = 0;
  // A 32-bit buffer in between, for a window system whose pixels are not.
  SDL_Surface* shadow_ = nullptr;
  bool gone_ = false;
};

}  // namespace pc
