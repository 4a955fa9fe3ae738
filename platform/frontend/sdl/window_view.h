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
// it, by SDL's software renderer unless the environment asks for another. The window opens at the whole scale
// of the picture that fits the desktop, may be resized freely, and goes fullscreen and back on request.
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
  // `fresh` is the one that slot showed last, and is not taken in again.
  void show(const Picture& picture, int slot = 0, bool fresh = true);
  static constexpr int kSlots = 4;
  // Draws the last picture again (the window was exposed or resized).
  void redraw();
  void toggle_fullscreen();

  SDL_Window* window() { return window_; }
  uint32_t id() const { return SDL_GetWindowID(window_); }
  // The window is gone (destroyed by another client, its display lost): it
  // takes no more drawing, and is not destroyed again at the end.
  void set_gone() { gone_ = true; }
  bool gone() const { return gone_; }

  // Where the picture is in the window's output, in pixels.
  PixelRect picture_rect() const;
  // What the window shows, read back from the renderer (tests); empty when the
  // renderer cannot be read.
  Picture read_back();

 private:
  WindowView(SDL_Window* window, SDL_Renderer* renderer) : window_(window), renderer_(renderer) {}
  void compose();  // the frame into the renderer's buffer
  void draw();     // and onto the screen

  SDL_Window* window_;
  SDL_Renderer* renderer_;
  struct Slot {
    SDL_Texture* texture = nullptr;
    int w = 0;
    int h = 0;
  };
  std::array<Slot, kSlots> slots_{};
  std::vector<uint32_t> pixels_;  // a picture as the textures take it
  SDL_Texture* shown_ = nullptr;
  bool gone_ = false;
};

}  // namespace pc
