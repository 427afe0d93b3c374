// The phone's window (window/Window.h): SDL2's window surface drawn by
// hand, so every panel pixel becomes exactly scale x scale window pixels of
// its colour; the key map; every key and button event handed to the
// board's input queue.
#include "window/Window.h"

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <map>

#include "board/BoardInputQueue.h"
#include "panel/Panel.h"

namespace {

// ---- SDL, loaded when a window is opened -----------------------------------------------
// The program links no part of SDL: a run without a window never loads it
// (nor the fifty desktop libraries it needs, dear at every process start).

struct SdlCalls {
  decltype(&::SDL_CreateWindow) SDL_CreateWindow = nullptr;
  decltype(&::SDL_DestroyWindow) SDL_DestroyWindow = nullptr;
  decltype(&::SDL_FillRect) SDL_FillRect = nullptr;
  decltype(&::SDL_GetError) SDL_GetError = nullptr;
  decltype(&::SDL_GetWindowSurface) SDL_GetWindowSurface = nullptr;
  decltype(&::SDL_Init) SDL_Init = nullptr;
  decltype(&::SDL_LockSurface) SDL_LockSurface = nullptr;
  decltype(&::SDL_MapRGB) SDL_MapRGB = nullptr;
  decltype(&::SDL_PollEvent) SDL_PollEvent = nullptr;
  decltype(&::SDL_PushEvent) SDL_PushEvent = nullptr;
  decltype(&::SDL_Quit) SDL_Quit = nullptr;
  decltype(&::SDL_RegisterEvents) SDL_RegisterEvents = nullptr;
  decltype(&::SDL_SetHint) SDL_SetHint = nullptr;
  decltype(&::SDL_SetHintWithPriority) SDL_SetHintWithPriority = nullptr;
  decltype(&::SDL_SetWindowMinimumSize) SDL_SetWindowMinimumSize = nullptr;
  decltype(&::SDL_UnlockSurface) SDL_UnlockSurface = nullptr;
  decltype(&::SDL_UpdateWindowSurface) SDL_UpdateWindowSurface = nullptr;
  decltype(&::SDL_WaitEventTimeout) SDL_WaitEventTimeout = nullptr;
};
SdlCalls gSdl;

// One call of the library into its slot; false with the reason.
template <typename F>
bool LoadCall(void* lib, const char* name, F* slot, std::string* why) {
  *slot = reinterpret_cast<F>(dlsym(lib, name));
  if (*slot == nullptr) *why = std::string("SDL 2 has no ") + name + " (too old a version)";
  return *slot != nullptr;
}

// Loads SDL 2 and its calls once; false with the reason.
bool LoadSdl(std::string* why) {
  static bool loaded = false;
  if (loaded) return true;
  void* lib = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
  if (lib == nullptr) {
    const char* e = dlerror();
    *why = std::string("SDL 2 cannot be loaded: ") + (e != nullptr ? e : "unknown error");
    return false;
  }
  loaded = LoadCall(lib, "SDL_CreateWindow", &gSdl.SDL_CreateWindow, why) &&
           LoadCall(lib, "SDL_DestroyWindow", &gSdl.SDL_DestroyWindow, why) &&
           LoadCall(lib, "SDL_FillRect", &gSdl.SDL_FillRect, why) &&
           LoadCall(lib, "SDL_GetError", &gSdl.SDL_GetError, why) &&
           LoadCall(lib, "SDL_GetWindowSurface", &gSdl.SDL_GetWindowSurface, why) &&
           LoadCall(lib, "SDL_Init", &gSdl.SDL_Init, why) &&
           LoadCall(lib, "SDL_LockSurface", &gSdl.SDL_LockSurface, why) &&
           LoadCall(lib, "SDL_MapRGB", &gSdl.SDL_MapRGB, why) &&
           LoadCall(lib, "SDL_PollEvent", &gSdl.SDL_PollEvent, why) &&
           LoadCall(lib, "SDL_PushEvent", &gSdl.SDL_PushEvent, why) &&
           LoadCall(lib, "SDL_Quit", &gSdl.SDL_Quit, why) &&
           LoadCall(lib, "SDL_RegisterEvents", &gSdl.SDL_RegisterEvents, why) &&
           LoadCall(lib, "SDL_SetHint", &gSdl.SDL_SetHint, why) &&
           LoadCall(lib, "SDL_SetHintWithPriority", &gSdl.SDL_SetHintWithPriority, why) &&
           LoadCall(lib, "SDL_SetWindowMinimumSize", &gSdl.SDL_SetWindowMinimumSize, why) &&
           LoadCall(lib, "SDL_UnlockSurface", &gSdl.SDL_UnlockSurface, why) &&
           LoadCall(lib, "SDL_UpdateWindowSurface", &gSdl.SDL_UpdateWindowSurface, why) &&
           LoadCall(lib, "SDL_WaitEventTimeout", &gSdl.SDL_WaitEventTimeout, why);
  return loaded;
}

// ---- The key map -----------------------------------------------------------------------

// The texts are held in the rows themselves, not as pointers to literals
// that the linker merges with the program's other strings all over its
// read-only data: the program's usage prints the whole map, and touches the
// table's page or two instead of a page for every text.
struct KeyMapRow {
  SDL_Keycode key;
  bool shift;      // only with a shift key held (the characters above the digits)
  char label[25];  // the host key, as the map prints it
  char phone[49];  // the phone's key, as an input script names it
};

constexpr KeyMapRow kKeyMap[] = {
    {SDLK_0, false, "0-9", "0-9"},
    {SDLK_ASTERISK, false, "* (or shift 8, keypad *)", "*"},
    {SDLK_HASH, false, "# (or shift 3)", "#"},
    {SDLK_PLUS, false, "+ (or shift =, keypad +)", "+"},
    {SDLK_UP, false, "arrow keys", "UP DOWN LEFT RIGHT"},
    {SDLK_RETURN, false, "Enter (or keypad Enter)", "OK"},
    {SDLK_F1, false, "F1", "LSK"},
    {SDLK_F2, false, "F2", "RSK"},
    {SDLK_F3, false, "F3", "SEND"},
    {SDLK_F4, false, "F4 (or Escape)", "END"},
    {SDLK_F5, false, "F5", "VOLUP"},
    {SDLK_F6, false, "F6", "VOLDOWN"},
    {SDLK_F7, false, "F7", "CAMERA"},
    {SDLK_F8, false, "F8", "VOICEREC"},
    {SDLK_F9, false, "F9", "HOLD"},
    {SDLK_F10, false, "F10", "RIGHTEASY"},
    {SDLK_BACKSPACE, false, "Backspace", "CLEAR"},
    {SDLK_SPACE, false, "Space", "SPACE"},
    {SDLK_COMMA, false, ",", "COMMA"},
    {SDLK_PERIOD, false, ".", "POINT"},
    {SDLK_a, false, "a-z", "the letter's QWERTY key, where the keypad has it"},
};

// The phone key of a host key ("" when it has none).
std::string PhoneKey(SDL_Keycode k, bool shift) {
  if (shift) {
    if (k == SDLK_3) return "#";
    if (k == SDLK_8) return "*";
    if (k == SDLK_EQUALS) return "+";
  }
  if (k >= SDLK_0 && k <= SDLK_9) return std::string(1, char('0' + (k - SDLK_0)));
  if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return std::string(1, char('1' + (k - SDLK_KP_1)));
  if (k >= SDLK_a && k <= SDLK_z) {
    const std::string letter(1, char('A' + (k - SDLK_a)));
    return BoardInputKeyPosition(letter) >= 0 ? letter : "";
  }
  switch (k) {
    case SDLK_KP_0:
      return "0";
    case SDLK_ASTERISK:
    case SDLK_KP_MULTIPLY:
      return "*";
    case SDLK_HASH:
      return "#";
    case SDLK_PLUS:
    case SDLK_KP_PLUS:
      return "+";
    case SDLK_UP:
      return "UP";
    case SDLK_DOWN:
      return "DOWN";
    case SDLK_LEFT:
      return "LEFT";
    case SDLK_RIGHT:
      return "RIGHT";
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return "OK";
    case SDLK_ESCAPE:
      return "END";
    case SDLK_BACKSPACE:
      return "CLEAR";
    case SDLK_SPACE:
      return "SPACE";
    case SDLK_COMMA:
      return "COMMA";
    case SDLK_PERIOD:
      return "POINT";
    default:
      break;
  }
  for (const KeyMapRow& row : kKeyMap)
    if (row.key == k && !row.shift && k >= SDLK_F1 && k <= SDLK_F12) return row.phone;
  return "";
}

// The board step of a phone key going down or up, as the input script
// makes it (a soft key is its button touched or let go).
bool KeyStep(const std::string& phone, bool down, BoardInputStep* out) {
  std::vector<BoardInputStep> steps;
  std::string why;
  if (!BoardInputParse(std::string("0 ") + (down ? "down " : "up ") + phone, &steps, &why) ||
      steps.size() != 1)
    return false;
  *out = steps[0];
  return true;
}

// ---- The window ------------------------------------------------------------------------

constexpr uint8_t kBackground[3] = {24, 24, 24};  // the window around the panel

SDL_Window* gWindow = nullptr;
int gScale = 2;  // as asked for
std::atomic<bool> gStop{false};
Uint32 gWakeEvent = 0;

// Where the panel is drawn: the largest whole scale up to the one asked
// for at which it fits the window as it is now (at least 1), centred.
struct Placement {
  int scale = 2;
  int x0 = 0, y0 = 0;
};
Placement gPlace;

void Place(int w, int h) {
  const int fit = std::min(w / PANEL_WIDTH, h / PANEL_HEIGHT);
  gPlace.scale = std::clamp(fit, 1, gScale);
  gPlace.x0 = std::max(0, (w - PANEL_WIDTH * gPlace.scale) / 2);
  gPlace.y0 = std::max(0, (h - PANEL_HEIGHT * gPlace.scale) / 2);
}

// What each host key that went down put down on the phone (by scancode, so
// the release lets go of the same phone key whatever the modifiers did).
std::map<SDL_Scancode, std::string> gHeld;
bool gPenDown = false;
int gPenX = 0, gPenY = 0;

void Queue(const BoardInputStep& s) { BoardInputQueueSteps({s}); }

void ReleaseAll() {
  for (const auto& [scan, phone] : gHeld) {
    BoardInputStep s;
    if (KeyStep(phone, false, &s)) Queue(s);
  }
  gHeld.clear();
  if (gPenDown) {
    BoardInputStep s;
    s.ms = 0;
    s.kind = BOARD_INPUT_LIFT;
    Queue(s);
    gPenDown = false;
  }
}

// Paints the panel's picture (8-bit RGB rows) at its placement.
void Paint(SDL_Surface* surface, const std::vector<uint8_t>& rgb) {
  if (rgb.size() < size_t(PANEL_WIDTH) * size_t(PANEL_HEIGHT) * 3) return;
  const int bpp = surface->format->BytesPerPixel;
  const int scale = gPlace.scale;
  for (int y = 0; y < PANEL_HEIGHT; ++y) {
    for (int x = 0; x < PANEL_WIDTH; ++x) {
      const uint8_t* c = &rgb[(size_t(y) * size_t(PANEL_WIDTH) + size_t(x)) * 3];
      const Uint32 px = gSdl.SDL_MapRGB(surface->format, c[0], c[1], c[2]);
      for (int dy = 0; dy < scale; ++dy) {
        const int wy = gPlace.y0 + y * scale + dy;
        if (wy < 0 || wy >= surface->h) continue;
        uint8_t* row = static_cast<uint8_t*>(surface->pixels) + size_t(wy) * size_t(surface->pitch);
        for (int dx = 0; dx < scale; ++dx) {
          const int wx = gPlace.x0 + x * scale + dx;
          if (wx < 0 || wx >= surface->w) continue;
          std::memcpy(row + size_t(wx) * size_t(bpp), &px, size_t(bpp));
        }
      }
    }
  }
}

void Redraw() {
  SDL_Surface* surface = gSdl.SDL_GetWindowSurface(gWindow);
  if (surface == nullptr) return;
  Place(surface->w, surface->h);
  if (SDL_MUSTLOCK(surface) && gSdl.SDL_LockSurface(surface) != 0) return;
  gSdl.SDL_FillRect(
      surface, nullptr,
      gSdl.SDL_MapRGB(surface->format, kBackground[0], kBackground[1], kBackground[2]));
  Paint(surface, PanelSeenRgb());
  if (SDL_MUSTLOCK(surface)) gSdl.SDL_UnlockSurface(surface);
  gSdl.SDL_UpdateWindowSurface(gWindow);
}

// Everything the main panel's picture depends on.
uint64_t MainStamp() {
  return PanelUpdateCount() * 64 + uint64_t(PanelGetBacklight() & 15) * 4 +
         uint64_t(PanelGetState() & 3);
}

// A window point in panel coordinates: false when it is off the panel;
// clamped to the panel when `clamp` (a pen moved off it stays on its edge).
bool PanelPoint(int wx, int wy, bool clamp, int* x, int* y) {
  const int px = (wx - gPlace.x0) / gPlace.scale - (wx < gPlace.x0 ? 1 : 0);
  const int py = (wy - gPlace.y0) / gPlace.scale - (wy < gPlace.y0 ? 1 : 0);
  const bool on = px >= 0 && py >= 0 && px < PANEL_WIDTH && py < PANEL_HEIGHT;
  *x = std::clamp(px, 0, PANEL_WIDTH - 1);
  *y = std::clamp(py, 0, PANEL_HEIGHT - 1);
  return on || clamp;
}

void OnKey(const SDL_KeyboardEvent& e) {
  if (e.repeat != 0) return;
  BoardInputStep s;
  if (e.type == SDL_KEYDOWN) {
    if (gHeld.count(e.keysym.scancode) != 0) return;
    const std::string phone = PhoneKey(e.keysym.sym, (e.keysym.mod & KMOD_SHIFT) != 0);
    if (phone.empty() || !KeyStep(phone, true, &s)) return;
    gHeld[e.keysym.scancode] = phone;
    Queue(s);
  } else {
    auto it = gHeld.find(e.keysym.scancode);
    if (it == gHeld.end()) return;
    if (KeyStep(it->second, false, &s)) Queue(s);
    gHeld.erase(it);
  }
}

void OnMouse(const SDL_Event& e) {
  BoardInputStep s;
  s.ms = 0;
  if (e.type == SDL_MOUSEBUTTONDOWN) {
    if (e.button.button != SDL_BUTTON_LEFT || gPenDown) return;
    if (!PanelPoint(e.button.x, e.button.y, false, &gPenX, &gPenY)) return;
    s.kind = BOARD_INPUT_TOUCH;
    s.a = gPenX;
    s.b = gPenY;
    gPenDown = true;
    Queue(s);
  } else if (e.type == SDL_MOUSEMOTION) {
    if (!gPenDown) return;
    int x = 0, y = 0;
    PanelPoint(e.motion.x, e.motion.y, true, &x, &y);
    if (x == gPenX && y == gPenY) return;
    gPenX = x;
    gPenY = y;
    s.kind = BOARD_INPUT_MOVE;
    s.a = x;
    s.b = y;
    Queue(s);
  } else if (e.type == SDL_MOUSEBUTTONUP) {
    if (e.button.button != SDL_BUTTON_LEFT || !gPenDown) return;
    s.kind = BOARD_INPUT_LIFT;
    gPenDown = false;
    Queue(s);
  }
}

}  // namespace

#if defined(__SANITIZE_ADDRESS__)
// The session bus library that SDL's desktop support loads keeps a block
// of its own until the process ends; it is not the program's to free.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
#endif

bool HostWindowOpen(int scale, std::string* why) {
  gScale = std::clamp(scale, 1, HOST_WINDOW_MAX_SCALE);
  // A desktop's window system only: X11, and Wayland where a compositor
  // names itself (an explicit SDL_VIDEODRIVER still wins). The program
  // keeps its own handling of signals.
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const bool hasX11 = x11 != nullptr && *x11 != 0;
  const bool hasWayland = wayland != nullptr && *wayland != 0;
  if (!hasX11 && !hasWayland && std::getenv("SDL_VIDEODRIVER") == nullptr) {
    *why = "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
    return false;
  }
  if (!LoadSdl(why)) return false;
  gSdl.SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, hasWayland && !hasX11 ? "wayland" : "x11",
                               SDL_HINT_DEFAULT);
  gSdl.SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // The phone's screen has its own dimming and sleep; the desktop's screen
  // saver is left alone.
  gSdl.SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // The window's surface is the window system's own image (no GPU
  // renderer behind it): the pixels drawn are the pixels shown, and the
  // window is never made again under another id.
  gSdl.SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (gSdl.SDL_Init(SDL_INIT_VIDEO) != 0) {
    *why = std::string("cannot open the display ") +
           (hasX11       ? x11
            : hasWayland ? wayland
                         : "") +
           ": " + gSdl.SDL_GetError();
    gSdl.SDL_Quit();
    return false;
  }
  // A window made smaller or larger than the panel at its scale shows the
  // whole panel at the largest whole scale that fits, never less than 1.
  gWindow = gSdl.SDL_CreateWindow("Handset", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                  PANEL_WIDTH * gScale, PANEL_HEIGHT * gScale,
                                  SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
  if (gWindow == nullptr) {
    *why = std::string("the window cannot be made: ") + gSdl.SDL_GetError();
    gSdl.SDL_Quit();
    return false;
  }
  gSdl.SDL_SetWindowMinimumSize(gWindow, PANEL_WIDTH, PANEL_HEIGHT);
  Place(PANEL_WIDTH * gScale, PANEL_HEIGHT * gScale);
  gWakeEvent = gSdl.SDL_RegisterEvents(1);
  gStop = false;
  return true;
}

void HostWindowRun(void (*onClose)()) {
  if (gWindow == nullptr) return;
  bool closed = false;
  uint64_t mainStamp = ~uint64_t(0);
  bool dirty = true;
  while (!gStop.load()) {
    SDL_Event e;
    // Wakes for the desktop's events, HostWindowStop, and often enough to
    // follow the panel at the display's pace (the check is a few reads).
    if (gSdl.SDL_WaitEventTimeout(&e, 16) != 0) {
      do {
        switch (e.type) {
          case SDL_QUIT:
            if (!closed && onClose != nullptr) onClose();
            closed = true;
            break;
          case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
              if (!closed && onClose != nullptr) onClose();
              closed = true;
            } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
              ReleaseAll();
            } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
              // The pen's points follow the new placement at once.
              Place(e.window.data1, e.window.data2);
              dirty = true;
            } else if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                       e.window.event == SDL_WINDOWEVENT_SHOWN) {
              dirty = true;
            }
            break;
          case SDL_KEYDOWN:
          case SDL_KEYUP:
            if (!closed) OnKey(e.key);
            break;
          case SDL_MOUSEBUTTONDOWN:
          case SDL_MOUSEBUTTONUP:
          case SDL_MOUSEMOTION:
            if (!closed) OnMouse(e);
            break;
          default:
            break;
        }
      } while (!gStop.load() && gSdl.SDL_PollEvent(&e) != 0);
    }
    const uint64_t m = MainStamp();
    if (dirty || m != mainStamp) {
      mainStamp = m;
      dirty = false;
      Redraw();
    }
  }
}

void HostWindowStop() {
  gStop = true;
  if (gWakeEvent != 0 && gWakeEvent != static_cast<Uint32>(-1)) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = gWakeEvent;
    gSdl.SDL_PushEvent(&e);
  }
}

void HostWindowDestroy() {
  if (gWindow == nullptr) return;
  // SDL itself stays up until the process ends: shutting it down unloads
  // the desktop's libraries it loaded, whose own allocations (the session
  // bus connection among them) the leak check would then take for leaks.
  gSdl.SDL_DestroyWindow(gWindow);
  gWindow = nullptr;
}

std::string HostWindowKeyMap() {
  std::string text;
  text.reserve(std::size(kKeyMap) * 48);
  for (const KeyMapRow& row : kKeyMap) {
    const size_t label = std::strlen(row.label);
    text.append(row.label, label).append(std::max<size_t>(label + 2, 26) - label, ' ');
    text.append(row.phone).append("\n");
  }
  return text;
}
