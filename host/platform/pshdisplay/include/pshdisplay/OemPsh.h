// The screen service of the demand-paged administrator application's
// test-mode window, as the test mode calls it: clear the window, show one
// text line, clear one line, clear the field that echoes the code being
// typed.
//
// The window is the main screen: a white page with up to
// OEM_PSH_VISIBLE_LINES lines of the LCD's 6 x 12 emergency font in black,
// one line every OEM_PSH_LINE_PITCH pixels from the top, and the echo field
// below them. Every call keeps its text model (the lines as shown) for the
// tests and draws into screen 0's buffer, then shows the changed rows on
// the panel. Lines beyond the visible ones are kept in the model only.
// Texts are copied.
//
// Relies on the LCD device (screen buffer, emergency text, main update).
#pragma once

#include <string>
#include <vector>

constexpr int OEM_PSH_MAX_LINES = 50;
constexpr int OEM_PSH_LINE_PITCH = 13;
constexpr int OEM_PSH_VISIBLE_LINES = 23;
constexpr int OEM_PSH_FIELD_Y = 304;
constexpr int OEM_PSH_LINE_CHARS = 40;

// Clears every line (the echo field keeps its text).
void OemPshClearAll();
// mode: 1 (the only mode the test mode uses).
void OemPshDisplayString(int mode, int line, const char* text);
void OemPshClearLine(int line);
void OemPshCommandClearEditField();
// The display application's echo of the code being typed: shown in the
// echo field below the lines.
void OemPshSetEditField(const std::string& text);

// ---- For tests -----------------------------------------------------------------------------
// The window's lines as shown ("" for a cleared or never-shown line),
// without trailing empty lines.
std::vector<std::string> OemPshLines();
// The echo field's text.
std::string OemPshEditField();
// Number of calls of each kind since the last reset.
struct OemPshCounts {
  int clearAll = 0, display = 0, clearLine = 0, clearField = 0;
};
OemPshCounts OemPshGetCounts();
void OemPshReset();
