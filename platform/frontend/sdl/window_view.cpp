#include "platform/frontend/sdl/window_view.h"

namespace pc {

std::unique_ptr<WindowView> WindowView::open(const std::string& title, int picture_width,
                                             std::string& error) {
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
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
}

void WindowView::show(const Picture& picture) {
  if (gone_ || picture.width <= 0 || picture.height <= 0) return;
  if (texture_ == nullptr || texture_w_ != picture.width || texture_h_ != picture.height) {
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STREAMING, picture.width,
                                 picture.height);
    if (texture_ == nullptr) return;  // out of memory: the window keeps its last picture
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
    texture_w_ = picture.width;
    texture_h_ = picture.height;
  }
  SDL_UpdateTexture(texture_, nullptr, picture.rgb.data(), picture.width * 3);
  has_picture_ = true;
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
  if (has_picture_) {
    PixelRect r = picture_rect();
    SDL_Rect target{r.x, r.y, r.w, r.h};
    SDL_RenderCopy(renderer_, texture_, nullptr, &target);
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
