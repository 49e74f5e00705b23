#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <optional>

#include "platform/gui/display.h"
#include "platform/gui/display_lost.h"
#include "platform/gui/gui_internal.h"
#include "platform/gui/typed_keys.h"

namespace gui {

namespace {

class HeadlessDisplay : public Display {
 public:
  const char* name() const override { return "headless"; }
  void present(cairo_surface_t*, const std::vector<PhRect_t>&) override {}
  bool poll(PhEvent_t&) override { return false; }
};

uint32_t sdlKeySym(SDL_Keycode k) {
  switch (k) {
    case SDLK_RETURN: return Pk_Return;
    case SDLK_KP_ENTER: return Pk_KP_Enter;
    case SDLK_ESCAPE: return Pk_Escape;
    case SDLK_BACKSPACE: return Pk_BackSpace;
    case SDLK_TAB: return Pk_Tab;
    case SDLK_DELETE: return Pk_Delete;
    case SDLK_HOME: return Pk_Home;
    case SDLK_END: return Pk_End;
    case SDLK_LEFT: return Pk_Left;
    case SDLK_RIGHT: return Pk_Right;
    case SDLK_UP: return Pk_Up;
    case SDLK_DOWN: return Pk_Down;
    case SDLK_PAGEUP: return Pk_Pg_Up;
    case SDLK_PAGEDOWN: return Pk_Pg_Down;
    case SDLK_INSERT: return Pk_Insert;
    default: break;
  }
  if (k >= SDLK_F1 && k <= SDLK_F12) return Pk_F1 + uint32_t(k - SDLK_F1);
  if (k >= 32 && k < 127) return uint32_t(k);
  return 0;
}

// The window's own pixel buffer takes the damaged rectangles of the screen
// buffer, and only those go to the display server: a sweep shows a few
// columns a frame, not the screen.
class SdlDisplay : public Display {
 public:
  bool open(int w, int h) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    // The window's buffer goes to the server as an image; else SDL would
    // draw it through OpenGL, which without a GPU is a rasteriser on the CPU.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    win_ = SDL_CreateWindow("tcd", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, w, h, 0);
    if (!win_ || !SDL_GetWindowSurface(win_)) return false;
    if (const char* driver = SDL_GetCurrentVideoDriver(); driver && std::strcmp(driver, "x11") == 0) watchXConnection();
    // Text events carry what the keyboard layout types (shifted symbols,
    // accents); the key events alone give only the keys.
    SDL_StartTextInput();
    SDL_DisplayMode mode;
    if (SDL_GetWindowDisplayMode(win_, &mode) == 0 && mode.refresh_rate > 0)
      frame_ns_ = 1'000'000'000 / mode.refresh_rate;
    return true;
  }
  ~SdlDisplay() override {
    // A display that is gone is never spoken to again.
    if (displayLost()) return;
    if (source_) SDL_FreeSurface(source_);
    if (win_) SDL_DestroyWindow(win_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  const char* name() const override { return "sdl"; }
  int64_t frameNs() const override { return frame_ns_; }
  void takeFocus() override {
    if (displayLost()) return;
    SDL_RaiseWindow(win_);
    SDL_SetWindowInputFocus(win_);
  }
  void present(cairo_surface_t* screen, const std::vector<PhRect_t>& rects) override {
    if (displayLost()) return;
    // The window's buffer is made again when the window changes; taken each time.
    SDL_Surface* target = SDL_GetWindowSurface(win_);
    if (!target || rects.empty()) return;
    cairo_surface_flush(screen);
    unsigned char* data = cairo_image_surface_get_data(screen);
    if (!source_ || source_->pixels != data) {
      if (source_) SDL_FreeSurface(source_);
      // Cairo's RGB24 is a native 32-bit word 0x00RRGGBB.
      source_ = SDL_CreateRGBSurfaceWithFormatFrom(data, cairo_image_surface_get_width(screen),
                                                   cairo_image_surface_get_height(screen), 32,
                                                   cairo_image_surface_get_stride(screen), SDL_PIXELFORMAT_RGB888);
      if (!source_) return;
      SDL_SetSurfaceBlendMode(source_, SDL_BLENDMODE_NONE);
    }
    sdl_rects_.clear();
    for (const PhRect_t& r : rects) {
      SDL_Rect rect{r.ul.x, r.ul.y, r.lr.x - r.ul.x + 1, r.lr.y - r.ul.y + 1};
      SDL_Rect at = rect;
      SDL_BlitSurface(source_, &rect, target, &at);
      sdl_rects_.push_back(rect);
    }
    SDL_UpdateWindowSurfaceRects(win_, sdl_rects_.data(), int(sdl_rects_.size()));
  }
  bool poll(PhEvent_t& ev) override {
    if (displayLost()) return false;
    for (;;) {
      if (keys_.next(ev)) return true;
      SDL_Event e;
      if (deferred_) {
        e = *deferred_;
        deferred_.reset();
      } else if (!SDL_PollEvent(&e)) {
        keys_.settle();
        return keys_.next(ev);
      }
      // A key's text follows its press at once: anything else means it typed
      // none, and the key goes out before what came after it.
      if (e.type != SDL_TEXTINPUT && keys_.holding()) {
        keys_.settle();
        deferred_ = e;
        continue;
      }
      if (translate(e, ev)) return true;
    }
  }

 private:
  bool translate(const SDL_Event& e, PhEvent_t& ev) {
    ev = PhEvent_t{};
    switch (e.type) {
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        const uint32_t sym = sdlKeySym(e.key.keysym.sym);
        if (!sym) return false;
        const uint16_t m = e.key.keysym.mod;
        const uint32_t mods = ((m & KMOD_SHIFT) ? Pk_KM_Shift : 0) | ((m & KMOD_CTRL) ? Pk_KM_Ctrl : 0) |
                              ((m & KMOD_ALT) ? Pk_KM_Alt : 0) | ((m & KMOD_CAPS) ? Pk_KM_Caps_Lock : 0);
        keys_.key(sym, mods, e.type == SDL_KEYDOWN, e.key.repeat != 0, int(e.key.keysym.scancode));
        return keys_.next(ev);
      }
      case SDL_TEXTINPUT:
        keys_.text(e.text.text);
        return keys_.next(ev);
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        ev.type = e.type == SDL_MOUSEBUTTONDOWN ? Ph_EV_BUT_PRESS : Ph_EV_BUT_RELEASE;
        ev.data.ptr.pos = PhPoint_t{short(e.button.x), short(e.button.y)};
        ev.data.ptr.buttons = e.button.button == SDL_BUTTON_RIGHT ? Ph_BUTTON_MENU : Ph_BUTTON_SELECT;
        ev.data.ptr.click_count = e.button.clicks;
        ev.flags = 1;  // screen coordinates
        return true;
      case SDL_MOUSEWHEEL: {
        int x = 0, y = 0;
        SDL_GetMouseState(&x, &y);
        const int up = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
        if (up == 0) return false;
        ev.type = Ph_EV_WHEEL;
        ev.data.ptr.pos = PhPoint_t{short(x), short(y)};
        ev.data.ptr.z = static_cast<uint16_t>(-up);  // notches towards the user
        ev.flags = 1;
        return true;
      }
      case SDL_MOUSEMOTION:
        // With no button held the motion is for balloons.
        ev.type = e.motion.state ? Ph_EV_PTR_MOTION_BUTTON : Ph_EV_PTR_MOTION;
        ev.data.ptr.pos = PhPoint_t{short(e.motion.x), short(e.motion.y)};
        ev.data.ptr.buttons = e.motion.state ? Ph_BUTTON_SELECT : 0;
        ev.flags = 1;
        return true;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED)
          screenDamage(PhRect_t{{0, 0}, {kScreenW - 1, kScreenH - 1}});
        return false;
      default:
        return false;
    }
  }

  TypedKeys keys_;
  std::optional<SDL_Event> deferred_;  // came after a key that typed nothing
  SDL_Window* win_ = nullptr;
  SDL_Surface* source_ = nullptr;  // the screen buffer's pixels, not copied
  std::vector<SDL_Rect> sdl_rects_;
  int64_t frame_ns_ = Display::frameNs();
};

std::unique_ptr<Display>& current() {
  static std::unique_ptr<Display> d;
  return d;
}

}  // namespace

std::unique_ptr<Display> makeHeadlessDisplay() { return std::make_unique<HeadlessDisplay>(); }

std::unique_ptr<Display> makeSdlDisplay(int w, int h) {
  auto d = std::make_unique<SdlDisplay>();
  if (!d->open(w, h)) return nullptr;
  return d;
}

Display& display() {
  auto& d = current();
  if (!d) {
    const char* headless = getenv("TCD_HEADLESS");
    bool force = headless && *headless && strcmp(headless, "0") != 0;
    bool has_display = getenv("DISPLAY") || getenv("WAYLAND_DISPLAY");
    if (!force && has_display) d = makeSdlDisplay(kScreenW, kScreenH);
    if (!d) d = makeHeadlessDisplay();
    screenDamage(PhRect_t{{0, 0}, {kScreenW - 1, kScreenH - 1}});
  }
  return *d;
}

void setDisplay(std::unique_ptr<Display> d) {
  current() = std::move(d);
  screenDamage(PhRect_t{{0, 0}, {kScreenW - 1, kScreenH - 1}});
}

}  // namespace gui
