// The NV profile of the widget-set component: the layout metrics, fonts and
// bitmap file names that the widget set publishes in NV items for the
// applications and services that read them there instead of asking the
// widget library (integer items 1033-1106, 1109-1111 and 1113; string items
// 206-258 and 260).
//
// __WsLoadProfile writes the profile for the current main-screen mode;
// WsResetWindowNV writes it again after the main display turned or a main
// window went away; CWsLibSetDefaultlValue (CWsWinSet.h) calls it too. No
// NV write result is checked and nothing is flushed here: the callers flush
// when they need the profile to survive power-off.
//
// Relies on the configuration tables (shapes and fonts of the current
// screen mode), the screen answers of CWsWinSet, the phone status (LCD
// type) and the NV manager.
#pragma once

#include "NvMgr.h"
#include "WsOptions.h"

// Current value of the widget set's NV profile.
constexpr INT32 NV_WINDOWSET_VERSION = 26;

// One integer of the profile: the NV item and the shape id whose value it
// carries.
struct WsProfileShape {
  int nvItem;
  INT32 shapeId;
};
// One string of the profile: the NV item and its text.
struct WsProfileString {
  int nvItem;
  const char* text;
};

// The shape items in the order they are written (1033 ... 1106; 1038 is
// not written).
extern const WsProfileShape gWsProfileShapes[];
extern const int gWsProfileShapeCount;
// The string items in the order they are written (212 and 259 are not
// written).
extern const WsProfileString gWsProfileStrings[];
extern const int gWsProfileStringCount;

// Writes the profile, in this order: the shape items; 1091 = width of
// SCREEN_0 - MAIN_SEC_INDI_TIME_WIDTH; 1092 = width of SCREEN_0 - 4 x
// MAIN_SEC_INDI_MSG_WIDTH; 1093 = MAIN_SEC_INDI_REMAINBYTE_WIDTH; 1109 the
// main font, 1111 the menu-box font, 1110 the edit-area font; 1113 the LCD
// type (PS_LCDTYPE); then the string items. Items 1038, 1107, 1108 and
// 1112 are not written.
void __WsLoadProfile();
// Logs the reset and writes the profile again; TRUE.
BOOL WsResetWindowNV();
