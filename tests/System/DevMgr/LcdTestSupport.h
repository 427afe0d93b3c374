// Shared set-up of the LCD device's tests: the device platform with the LCD
// started (buffers and overlay roots), the panel reset, helpers to fill and
// read the screen buffer, and a recorder of the asynchronous show commands.
//
// Relies on the device tests' platform set-up, the LCD device and the
// board's panel.
#pragma once

#include <string>
#include <vector>

#include "DevLCD.h"
#include "DeviceTestSupport.h"

namespace lcdtest {

// Device platform, panel reset, the LCD's debug lines on (debug level 1),
// OemLcdInit; the LCD's buffers are part of the heap baseline (the alpha
// planes outlive OemLcdDestroy by design).
void BootLcd();

// Screen 0's buffer and its size.
COLOR* Screen0();
constexpr int kW = 240;
constexpr int kH = 320;

// Every show command handed to the asynchronous-show handler since
// RecordShows(), with a copy of its description.
struct ShownCommand {
  UINT32 magic;
  HTask caller;
  UINT32 opType;
  LcdShowInfo info;
  std::vector<COLOR> pixels;  // the described rectangle of its source
};
void RecordShows(std::vector<ShownCommand>* out);

// A buffer of w x h pixels with a guard word on each side; Intact() is
// FALSE when anything wrote outside the pixels.
class GuardedBuffer {
 public:
  GuardedBuffer(int w, int h, COLOR fill);
  COLOR* Pixels() { return data_.data() + kGuard; }
  bool Intact() const;
  int w, h;

 private:
  static constexpr int kGuard = 64;
  static constexpr COLOR kMark = 0xA5C3;
  std::vector<COLOR> data_;
};

// "rrrrr gggggg bbbbb" bits of a pixel, for readable table failures.
std::string Hex(COLOR c);

}  // namespace lcdtest
