// The phone in a window on the host's desktop, over SDL2.
//
// The window shows the board's main panel (host/hw/panel) as a user sees it,
// the pixels of the program's shots (PanelSeenRgb: the backlight level
// applied, black while the panel sleeps), each panel pixel a square of
// `scale` x `scale` window pixels; a second screen (the sub LCD) shows
// beside it, top-aligned, at the same scale, when the program gives one.
// It redraws when a screen's stamp changes, and when the desktop asks.
//
// The host's keyboard is the phone's keypad (HostWindowKeyMap): a key that
// goes down is the board key going down, its release the key coming up, so
// a key held is held (the board's keypad driver makes the long press), and
// the desktop's key repeat is ignored. The keys of the soft-key bar are
// touches of their buttons, as in an input script. The left mouse button
// on the main panel is the pen on the touch panel: down, moves while held
// (clamped to the panel) and up, at panel coordinates (window coordinates
// divided by the scale), through the board's touch model. Losing the focus
// lets go of every key and the pen.
//
// Every input is a board step (board/BoardInput.h) queued from the window's
// thread and applied in the running kernel's interrupt context, in order
// (HostWindowQueueSteps, which other host threads may use too). A key or
// the pen let go less than 50 ms after it went down comes up 50 ms after
// it went down (its later steps wait behind), so that a click whose button
// comes up in the same instant is still a touch the phone's drivers see.
//
// Closing the window calls the program's close handler once; the window
// stays until HostWindowStop.
//
// Relies on SDL2 (video only; the desktop's X11 or Wayland), the board's
// input steps and the host kernel's injection.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "board/BoardInput.h"

// A screen of the window: its size in pixels, what it shows now (8-bit
// RGB, row after row, width * height * 3 bytes) and a stamp that changes
// whenever that may have changed. Both are called on the window's thread.
struct HostWindowScreen {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> (*seen)() = nullptr;
  uint64_t (*stamp)() = nullptr;
};

constexpr int HOST_WINDOW_MAX_SCALE = 8;

// Opens the window with the main panel at `scale` (1 to
// HOST_WINDOW_MAX_SCALE) and `sub` beside it (NULL: none). False, with a
// one-line reason, when no desktop can be reached or the window cannot be
// made. Nothing else is touched either way.
bool HostWindowOpen(int scale, const HostWindowScreen* sub, std::string* why);
// Runs the window on the thread that opened it until HostWindowStop:
// draws, and turns the keyboard and mouse into board steps. `onClose` is
// called once, on this thread, when the user closes the window.
void HostWindowRun(void (*onClose)());
// Ends HostWindowRun; from any thread.
void HostWindowStop();
// Closes the window; from the thread that opened it.
void HostWindowDestroy();

// Hands board steps to the running kernel: each step's `ms` counts from
// the time they are taken (0: at once). From any host thread; the steps
// wait while no kernel runs.
void HostWindowQueueSteps(std::vector<BoardInputStep> steps);

// Called in interrupt context with each queued step as it is applied, at
// its time (NULL: none); the program logs them.
typedef void (*HostWindowStepFn)(const BoardInputStep& step);
void HostWindowSetStepTrace(HostWindowStepFn fn);

// The key map, one "HOST KEY  phone key" line a key.
std::string HostWindowKeyMap();
