#include "platform/frontend/sdl/window_view.h"

namespace pc {

std::unique_ptr<WindowView> WindowView::open(const std::string& title, int picture_width,
                                             std::string& error) {
  // SDL's own renderer, drawing into the window system's shared memory: the
  // pictures are small, and a GL renderer without a graphics card (a virtual
  // machine, a remote or virtual X server) wakes a core's worth of threads for
  // each frame. SDL_RENDER_DRIVER and SDL_FRAMEBUFFER_ACCELERATION in the
  // environment still choose another.
  SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_DEFAULT);
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
  SDL_Rect usable{0, 0, picture_width, picture_width * 3 / 4};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = SDL_Rect{0, 0, picture_width, picture_width};
  WindowSize size = opening_window_size(picture_width, usable.w, usable.h);
  SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.w,
                                        size.h, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window == nullptr) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
  if (renderer == nullptr) {
    error = std::string("cannot draw in the window: ") + SDL_GetError();
    SDL_DestroyWindow(window);
    return nullptr;
  }
  auto view = std::unique_ptr<WindowView>(new WindowView(window, renderer));
  // Black until the first picture comes.
  view->draw();
  return view;
}

WindowView::~WindowView() {
  if (gone_) return;  // its display may be gone too: nothing more is asked of it
  for (Slot& s : slots_)
    if (s.texture != nullptr) SDL_DestroyTexture(s.texture);
  SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
}

void WindowView::show(const Picture& picture, int slot, bool fresh) {
  if (gone_ || picture.width <= 0 || picture.height <= 0 || slot < 0 || slot >= kSlots) return;
  Slot& s = slots_[static_cast<size_t>(slot)];
  if (s.texture == nullptr || s.w != picture.width || s.h != picture.height) {
    if (s.texture != nullptr) SDL_DestroyTexture(s.texture);
    // 32 bits a pixel, as windows keep them: scaling then copies pixels
    // without converting each one.
    s.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                  picture.width, picture.height);
    s.w = picture.width;
    s.h = picture.height;
    fresh = true;
    if (s.texture == nullptr) return;  // out of memory: the window keeps its last picture
    SDL_SetTextureScaleMode(s.texture, SDL_ScaleModeNearest);
  }
  if (fresh) {
    pixels_.resize(static_cast<size_t>(picture.width) * picture.height);
    const uint8_t* rgb = picture.rgb.data();
    for (uint32_t& pixel : pixels_) {
      pixel = (uint32_t{rgb[0]} << 16) | (uint32_t{rgb[1]} << 8) | rgb[2];
      rgb += 3;
    }
    SDL_UpdateTexture(s.texture, nullptr, pixels_.data(), picture.width * 4);
  }
  shown_ = s.texture;
  draw();
}

void WindowView::redraw() {
  if (!gone_) draw();
}

void WindowView::toggle_fullscreen() {
  if (gone_) return;
  bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  // A window manager that refuses leaves the window as it was; nothing to report.
  (void)SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  draw();
}

PixelRect WindowView::picture_rect() const {
  int w = 0;
  int h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return monitor_rect(w, h);
}

void WindowView::compose() {
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  if (shown_ != nullptr) {
    PixelRect r = picture_rect();
    SDL_Rect target{r.x, r.y, r.w, r.h};
    SDL_RenderCopy(renderer_, shown_, nullptr, &target);
  }
}

void WindowView::draw() {
  compose();
  SDL_RenderPresent(renderer_);
}

Picture WindowView::read_back() {
  // The frame is read before it is presented: after that the renderer's
  // buffer holds nothing certain.
  compose();
  int w = 0;
  int h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  Picture out(w, h);
  bool read = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB24, out.rgb.data(), w * 3) == 0;
  SDL_RenderPresent(renderer_);
  return read ? out : Picture{};
}

}  // namespace pc
