// The test-mode window's screen service (OemPsh.h) over the LCD device.
#include "pshdisplay/OemPsh.h"

#include <cstring>
#include <mutex>

#include "DevLCD.h"
#include "DevLCDDraw.h"

namespace {

constexpr COLOR kPage = 0xFFFF;
constexpr COLOR kInk = 0x0000;
constexpr int kW = 240;
constexpr int kH = 320;

struct State {
  // Always holds OEM_PSH_MAX_LINES entries, cleared lines included, so a line number that passed
  // the range check can index it directly.
  std::vector<std::string> lines = std::vector<std::string>(OEM_PSH_MAX_LINES);
  std::string field;
  OemPshCounts counts;
};
std::mutex gLock;
State& S() {
  static auto* s = new State();
  return *s;
}

// Fills a band of rows of screen 0 with the page colour and shows it.
void ClearRows(int y, int h) {
  COLOR* buf = OemLcdGetFrmbuf(SCREEN_0);
  // Without a screen buffer nothing is drawn, but the callers have already updated the text model.
  if (buf == nullptr) return;
  OemLcdFillRect(SCREEN_0, 0, y, kW, h, kPage, buf, kW, kH);
  LcdUpdateMain(buf, kW, 0, y, kW, h, y, 0);
}

void DrawText(int y, const std::string& text) {
  // Wiping the band first keeps the tail of a longer old text from showing behind a shorter new
  // one. An empty text therefore just clears the band.
  ClearRows(y, LCD_EMERGENCY_FONT_H);
  if (!text.empty() && OemLcdGetFrmbuf(SCREEN_0) != nullptr)
    _LcdDrawTextAndUpdate(0, y, text.c_str(), kInk);
}

int LineY(int line) { return 2 + line * OEM_PSH_LINE_PITCH; }

}  // namespace

void OemPshClearAll() {
  std::string field;
  {
    std::lock_guard<std::mutex> lk(gLock);
    for (std::string& l : S().lines) l.clear();
    ++S().counts.clearAll;
    // Copied under the lock because the drawing below runs after the lock is released.
    field = S().field;
  }
  ClearRows(0, kH);
  // The wipe covered the whole screen, echo field included, so its text has to be drawn again.
  DrawText(OEM_PSH_FIELD_Y + 2, field);
}

void OemPshDisplayString(int /*mode*/, int line, const char* text) {
  if (line < 0 || line >= OEM_PSH_MAX_LINES) return;
  // At most 40 characters are kept, which at 6 pixels each fill the 240-pixel width. strnlen stops
  // there, so a longer text needs no terminator within reach; null counts as empty.
  std::string t = text != nullptr ? std::string(text, strnlen(text, OEM_PSH_LINE_CHARS)) : "";
  {
    std::lock_guard<std::mutex> lk(gLock);
    S().lines[line] = t;
    ++S().counts.display;
  }
  if (line < OEM_PSH_VISIBLE_LINES) DrawText(LineY(line), t);
}

void OemPshClearLine(int line) {
  if (line < 0 || line >= OEM_PSH_MAX_LINES) return;
  {
    std::lock_guard<std::mutex> lk(gLock);
    S().lines[line].clear();
    ++S().counts.clearLine;
  }
  if (line < OEM_PSH_VISIBLE_LINES) ClearRows(LineY(line), LCD_EMERGENCY_FONT_H);
}

void OemPshCommandClearEditField() {
  {
    std::lock_guard<std::mutex> lk(gLock);
    S().field.clear();
    ++S().counts.clearField;
  }
  ClearRows(OEM_PSH_FIELD_Y, kH - OEM_PSH_FIELD_Y);
}

std::vector<std::string> OemPshLines() {
  std::lock_guard<std::mutex> lk(gLock);
  // Trimming works on a copy, so the stored list keeps its full length.
  std::vector<std::string> out = S().lines;
  while (!out.empty() && out.back().empty()) out.pop_back();
  return out;
}

std::string OemPshEditField() {
  std::lock_guard<std::mutex> lk(gLock);
  return S().field;
}

void OemPshSetEditField(const std::string& text) {
  {
    std::lock_guard<std::mutex> lk(gLock);
    S().field = text;
  }
  DrawText(OEM_PSH_FIELD_Y + 2, text);
}

OemPshCounts OemPshGetCounts() {
  std::lock_guard<std::mutex> lk(gLock);
  return S().counts;
}

void OemPshReset() {
  std::lock_guard<std::mutex> lk(gLock);
  S() = State();
}
