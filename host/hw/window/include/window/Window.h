// The phone in a window on the host's desktop, over SDL2.
//
// The window shows the board's main panel (host/hw/panel) as a user sees it,
// the pixels of the program's shots (PanelSeenRgb: the backlight level
// applied, black while the panel sleeps), each panel pixel a square of
// `scale` x `scale` window pixels. The window may be resized: made smaller
// (down to the panel's own size) or larger, it shows the whole panel,
// centred, at the largest whole scale up to `scale` that fits. It redraws
// when the panel changes, and when the desktop asks.
//
// The host's keyboard is the phone's keypad (HostWindowKeyMap): a key that
// goes down is the board key going down, its release the key coming up, so
// a key held is held (the board's keypad driver makes the long press), and
// the desktop's key repeat is ignored. The keys of the soft-key bar are
// touches of their buttons, as in an input script. The left mouse button
// on the main panel is the pen on the touch panel: down, moves while held
// (clamped to the panel) and up, at panel coordinates (window coordinates
// from the panel's corner, divided by the scale shown), through the
// board's touch model. Losing the focus
// lets go of every key and the pen.
//
// Every input is a board step (board/BoardInput.h) handed from the
// window's thread to the board's input queue (board/BoardInputQueue.h),
// which gives the phone every key and touch in order, one at a time, at
// the pace of its keypad: typing faster than the phone's keypad scans, or
// with one key still down as the next goes down, loses nothing, and a
// click whose button comes up in the same instant is still a touch.
//
// Closing the window calls the program's close handler once; the window
// stays until HostWindowStop.
//
// Relies on SDL2 (video only; the desktop's X11 or Wayland) and the board's
// input steps and queue.
#pragma once

#include <string>

constexpr int HOST_WINDOW_MAX_SCALE = 8;

// Opens the window with the main panel at `scale` (1 to
// HOST_WINDOW_MAX_SCALE). False, with a one-line reason, when no desktop
// can be reached or the window cannot be made. Nothing else is touched
// either way.
bool HostWindowOpen(int scale, std::string* why);
// Runs the window on the thread that opened it until HostWindowStop:
// draws, and turns the keyboard and mouse into board steps. `onClose` is
// called once, on this thread, when the user closes the window.
void HostWindowRun(void (*onClose)());
// Ends HostWindowRun; from any thread.
void HostWindowStop();
// Closes the window; from the thread that opened it.
void HostWindowDestroy();

// The key map, one "HOST KEY  phone key" line a key.
std::string HostWindowKeyMap();
