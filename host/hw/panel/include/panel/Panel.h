// The board's LCD panel: the glass behind the chip kit's LCD driver.
//
// One panel exists for the whole program: a 240 x 320 frame of 16-bit RGB565
// pixels (red in bits 11-15, green 5-10, blue 0-4), row after row, together
// with the panel's power state, backlight level and the controller's scan
// rotation. The display driver glue of the device manager's LCD port is its
// only writer of pixels on the system side; the crash-report screen and the
// screen manager reach it through that port too. The screen manager sets
// the scan rotation when the screen turns (as it programs the controller);
// the board's touch and input script read it to see the turned screen.
//
// Every write is clipped to the picture and logged: the rectangle actually
// changed, the kernel tick (1/1024 s, virtual time) and a 64-bit hash of
// the whole frame after the write (PanelHashPixels), so tests and the handset program can
// tell which picture was on the glass when, without keeping every frame.
// The frame can be written out as an 8-bit RGB PNG (libpng) at any time.
//
// Usage:
//   PanelWriteRect(pixels, srcStride, x, y, w, h);   // LCD driver: partial write
//   PanelFillRect(x, y, w, h, colour);                // LCD driver: clean
//   PanelUpdates();                                   // log: {tick, x, y, w, h, hash}
//   PanelWritePng("shot.png");                        // what the user sees
//   PanelReset();                                     // black, on, log empty (tests)
//
// All calls are thread-safe (kernel tasks draw; a host thread may save a
// PNG). Writes never block and never allocate more than the log entry, so
// they may be called with interrupts masked (the crash screen does).
//
// Relies on the host kernel's clock (KnGetTicks) only; PNG coding is in
// PanelPng.cpp over libpng.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int PANEL_WIDTH = 240;
constexpr int PANEL_HEIGHT = 320;
constexpr int PANEL_PIXELS = PANEL_WIDTH * PANEL_HEIGHT;
// Entries kept in the update log; older ones are dropped first (the count of
// all updates keeps running).
constexpr size_t PANEL_LOG_MAX = 4096;

// Power state of the panel as the driver sets it.
enum PanelState : int { PANEL_SLEEP = 0, PANEL_ON = 1, PANEL_OFF = 2 };

struct PanelUpdate {
  uint32_t tick;  // kernel tick of the write
  int x, y;       // top-left of the changed rectangle (after clipping)
  int w, h;       // its size in pixels
  uint64_t hash;  // PanelHash() right after the write
};

// ---- Drawing (the LCD driver's side) ------------------------------------------------
// The controller's scan rotation, as the screen manager sets it when the
// screen turns: the pictures written are turned this many degrees
// clockwise on the glass (0, 90, 180 or 270; false for any other value).
// At 90 and 270 the driver's rectangles are those of a 320 x 240 picture.
bool PanelSetRotation(int degrees);
int PanelGetRotation();
// The point of the picture shown at (gx, gy) of the glass, as the scan
// rotation turns it: where a touch there lands for the user.
void PanelPictureAt(int gx, int gy, int* px, int* py);
// Copies w x h pixels from `src` (rows `srcStride` pixels apart, the first
// pixel being the rectangle's top-left) to (x, y) of the picture, turned
// onto the glass by the scan rotation. The part outside the picture is
// dropped; false when nothing is left to write or the arguments are
// unusable (null source, stride below w, negative size). The update log
// holds the glass rectangle that changed.
bool PanelWriteRect(const uint16_t* src, int srcStride, int x, int y, int w, int h);
// Fills a rectangle with one colour, clipped like PanelWriteRect.
bool PanelFillRect(int x, int y, int w, int h, uint16_t colour);
void PanelSetState(PanelState state);
PanelState PanelGetState();
// Backlight level as the driver's dimming call gives it (0 is dark).
void PanelSetBacklight(int level);
int PanelGetBacklight();
// The driver's controller settings that change no pixel: hardware vertical
// sync, the panel's second refresh frequency, the bus drive strength; and
// the driver's own wake-up after an exception (controller re-initialised,
// state on), counted so tests can tell it from a plain state change.
struct PanelDriverState {
  bool vsync = false;
  bool altFrequency = false;
  bool driveStrength = false;
  int driverWakeups = 0;
};
void PanelSetVsync(bool on);
void PanelSetAltFrequency(bool on);
void PanelSetDriveStrength(bool on);
void PanelDriverWakeup();
PanelDriverState PanelGetDriverState();
// The frame as the driver's frame buffer: PANEL_PIXELS pixels, row after row,
// read-only (writes go through PanelWriteRect / PanelFillRect).
const uint16_t* PanelFrameData();

// ---- Reading (tests, the handset program) ---------------------------------------------
uint16_t PanelPixel(int x, int y);        // 0 outside the panel
std::vector<uint16_t> PanelFrame();       // a copy of the frame, PANEL_PIXELS pixels
uint64_t PanelHash();                     // FNV-1a over the frame's bytes, little-endian
std::vector<PanelUpdate> PanelUpdates();  // oldest first, at most PANEL_LOG_MAX
uint64_t PanelUpdateCount();              // every update since the last reset
void PanelClearUpdates();
// Back to power-on: frame black, state on, backlight 0, driver settings
// cleared, log empty.
void PanelReset();

// The 64-bit hash of w x h RGB565 pixels (rows `stride` apart), read row
// after row: FNV-1a over eight interleaved lanes of four-pixel words for
// every whole block of 32 pixels, the lanes folded into one FNV-1a state,
// then the remaining pixels as two little-endian bytes each (so fewer than
// 32 pixels give plain FNV-1a over their bytes). The hash PanelHash() gives
// for a whole frame; the same pixels give the same hash whatever their
// stride.
uint64_t PanelHashPixels(const uint16_t* pixels, int w, int h, int stride);

// ---- PNG ----------------------------------------------------------------------------------
// The RGB565 pixels widened to 8-bit RGB (each channel's top bits repeated
// into its low bits, so 0x1F becomes 0xFF): 3 bytes per pixel, row after row.
std::vector<uint8_t> PanelRgb565ToRgb888(const uint16_t* pixels, int w, int h, int stride);
// The panel as a user sees it: its frame widened to 8-bit RGB, scaled by
// the backlight level (0 to PANEL_MAX_BACKLIGHT, clamped) with the glow a
// lit LCD shows even through black, and black while the panel is asleep
// or off. The handset program's shots and its window show these pixels.
constexpr int PANEL_MAX_BACKLIGHT = 10;
std::vector<uint8_t> PanelSeenRgb888(const uint16_t* pixels, int w, int h, int stride,
                                     int backlight, bool lit);
// The same for the board's main panel now (frame, backlight and state read
// together).
std::vector<uint8_t> PanelSeenRgb();
// The main panel as a user holding the phone the way its picture is turned
// sees it: the glass turned back by the scan rotation, *pWidth x *pHeight
// (320 x 240 at 90 and 270 degrees).
std::vector<uint8_t> PanelSeenRgbAsHeld(int* pWidth, int* pHeight);
// Writes 8-bit RGB rows (3 * w bytes each) as a PNG file; false on failure.
bool PanelWritePngFile(const std::string& path, const uint8_t* rgb, int w, int h);
// Reads a PNG file into 8-bit RGB (any PNG colour type is converted; alpha is
// dropped). False when the file is missing or not a PNG.
bool PanelReadPngFile(const std::string& path, std::vector<uint8_t>* rgb, int* w, int* h);
// The current frame as a PNG file.
bool PanelWritePng(const std::string& path);
