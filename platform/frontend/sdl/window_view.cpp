#include "platform/frontend/sdl/window_view.h"

#include <algorithm>
#include <cstring>

namespace pc {

namespace {
// The pixels the scaler writes: 32 bits, 8 to a channel.
constexpr Uint32 kWorkFormat = SDL_PIXELFORMAT_RGB888;
}  // namespace

std::unique_ptr<WindowView> WindowView::open(const std::string& title, int picture_width,
                                             std::string& error) {
  // The window's own buffer in the window system's shared memory, not a GL
  // texture: the pictures are small and change a few cells at a time, and GL
  // without a graphics card (a virtual machine, a remote or virtual X server)
  // wakes a core's worth of threads for each frame. The environment's
  // SDL_FRAMEBUFFER_ACCELERATION still chooses otherwise.
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
  SDL_Rect usable{0, 0, picture_width, picture_width * 3 / 4};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = SDL_Rect{0, 0, picture_width, picture_width};
  WindowSize size = opening_window_size(picture_width, usable.w, usable.h);
  SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.w,
                                        size.h, SDL_WINDOW_RESIZABLE);
  if (window == nullptr) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  auto view = std::unique_ptr<WindowView>(new WindowView(window));
  if (view->target() == nullptr) {
    error = std::string("cannot draw in the window: ") + SDL_GetError();
    return nullptr;
  }
  // Black until the first picture comes.
  view->redraw();
  return view;
}

WindowView::~WindowView() {
  if (shadow_ != nullptr) SDL_FreeSurface(shadow_);
  if (!gone_) SDL_DestroyWindow(window_);  // a window that is gone may have lost its display too
}

SDL_Surface* WindowView::target() {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr) return nullptr;
  if (surface->format->format == kWorkFormat) return surface;
  if (shadow_ == nullptr || shadow_->w != surface->w || shadow_->h != surface->h) {
    if (shadow_ != nullptr) SDL_FreeSurface(shadow_);
    shadow_ = SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, kWorkFormat);
  }
  return shadow_;
}

PixelRect WindowView::picture_rect() {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  return surface != nullptr ? monitor_rect(surface->w, surface->h) : PixelRect{};
}

void WindowView::show(const Picture& picture, int slot, bool fresh) {
  if (gone_ || picture.width <= 0 || picture.height <= 0 || slot < 0 || slot >= kSlots) return;
  Slot& s = slots_[static_cast<size_t>(slot)];
  if (fresh || s.w != picture.width || s.h != picture.height) {
    s.w = picture.width;
    s.h = picture.height;
    s.pixels.resize(static_cast<size_t>(s.w) * s.h);
    const uint8_t* rgb = picture.rgb.data();
    for (uint32_t& pixel : s.pixels) {
      pixel = (uint32_t{rgb[0]} << 16) | (uint32_t{rgb[1]} << 8) | rgb[2];
      rgb += 3;
    }
  }
  shown_ = &s;
  SDL_Surface* out = SDL_GetWindowSurface(window_);
  if (out == nullptr) return;
  if (on_screen_w_ != s.w || on_screen_h_ != s.h || out->w != out_w_ || out->h != out_h_) {
    redraw();
    return;
  }
  // The rectangle of the picture that differs from what the window shows.
  int x0 = s.w, y0 = s.h, x1 = 0, y1 = 0;
  for (int y = 0; y < s.h; ++y) {
    const uint32_t* a = &s.pixels[static_cast<size_t>(y) * s.w];
    const uint32_t* b = &on_screen_[static_cast<size_t>(y) * s.w];
    if (std::memcmp(a, b, static_cast<size_t>(s.w) * 4) == 0) continue;
    int first = 0;
    while (a[first] == b[first]) ++first;
    int last = s.w - 1;
    while (a[last] == b[last]) --last;
    x0 = std::min(x0, first);
    x1 = std::max(x1, last + 1);
    y0 = std::min(y0, y);
    y1 = y + 1;
  }
  if (x0 < x1) draw(x0, y0, x1, y1, false);
}

void WindowView::redraw() {
  if (gone_) return;
  if (shown_ != nullptr) {
    on_screen_w_ = shown_->w;
    on_screen_h_ = shown_->h;
    draw(0, 0, shown_->w, shown_->h, true);
  } else {
    draw(0, 0, 0, 0, true);
  }
}

void WindowView::toggle_fullscreen() {
  if (gone_) return;
  bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  // A window manager that refuses leaves the window as it was; nothing to report.
  (void)SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  redraw();
}

void WindowView::draw(int x0, int y0, int x1, int y1, bool whole) {
  SDL_Surface* out = target();
  if (out == nullptr) return;
  PixelRect r = monitor_rect(out->w, out->h);
  if (whole) {
    SDL_FillRect(out, nullptr, SDL_MapRGB(out->format, 0, 0, 0));
    out_w_ = out->w;
    out_h_ = out->h;
  }
  SDL_Rect changed{0, 0, out->w, out->h};
  const Slot* s = shown_;
  if (s != nullptr && r.w > 0 && r.h > 0 && x0 < x1 && y0 < y1) {
    // Picture pixel p covers the output pixels whose centres fall in it: from
    // ceil(p * length / pixels - 0.5) on, the same rule output_pixel_of reads.
    auto first_out = [](int p, int pixels, int length) {
      return static_cast<int>((2L * p * length + pixels - 1) / (2L * pixels));
    };
    int ox0 = first_out(x0, s->w, r.w), ox1 = first_out(x1, s->w, r.w);
    int oy0 = first_out(y0, s->h, r.h), oy1 = first_out(y1, s->h, r.h);
    if (SDL_MUSTLOCK(out)) SDL_LockSurface(out);
    for (int oy = oy0; oy < oy1; ++oy) {
      int py = static_cast<int>((2L * oy + 1) * s->h / (2L * r.h));
      auto* row =
          reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(out->pixels) + (r.y + oy) * out->pitch) + r.x;
      if (oy > oy0 && (2L * oy - 1) * s->h / (2L * r.h) == py) {
        // The same picture row as the line above: copy that line.
        std::memcpy(row + ox0, reinterpret_cast<uint8_t*>(row) - out->pitch + ox0 * 4,
                    static_cast<size_t>(ox1 - ox0) * 4);
        continue;
      }
      const uint32_t* src = &s->pixels[static_cast<size_t>(py) * s->w];
      for (int ox = ox0; ox < ox1; ++ox) row[ox] = src[(2L * ox + 1) * s->w / (2L * r.w)];
    }
    if (SDL_MUSTLOCK(out)) SDL_UnlockSurface(out);
    // What the window holds now.
    on_screen_.resize(s->pixels.size());
    for (int y = y0; y < y1; ++y)
      std::memcpy(&on_screen_[static_cast<size_t>(y) * s->w + x0],
                  &s->pixels[static_cast<size_t>(y) * s->w + x0], static_cast<size_t>(x1 - x0) * 4);
    if (!whole) changed = SDL_Rect{r.x + ox0, r.y + oy0, ox1 - ox0, oy1 - oy0};
  }
  if (out == shadow_) {
    SDL_Rect area = changed;
    SDL_BlitSurface(shadow_, &area, SDL_GetWindowSurface(window_), &area);
  }
  SDL_UpdateWindowSurfaceRects(window_, &changed, 1);
}

Picture WindowView::read_back() {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr) return Picture{};
  Picture out(surface->w, surface->h);
  if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
  for (int y = 0; y < surface->h; ++y) {
    for (int x = 0; x < surface->w; ++x) {
      const uint8_t* p = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch +
                         x * surface->format->BytesPerPixel;
      Uint32 value = 0;
      std::memcpy(&value, p, surface->format->BytesPerPixel);
      Rgb c;
      SDL_GetRGB(value, surface->format, &c.r, &c.g, &c.b);
      out.set(x, y, c);
    }
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  return out;
}

}  // namespace pc
