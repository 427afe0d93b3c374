// The widget library's own layout forms and integer tables (module 0,
// "MID_SYSBASE"), registered with the resource manager at library start:
// one table of each for portrait 240 x 320 and one for landscape 320 x 240.
// Authored in data/WindowSet/SystemForms.frm.txt and compiled by rsrcc at
// build time; the form, item and integer ids below are those of that file.
//
// Relies on the resource manager's form format.
#pragma once

#include "RsrcMgr.h"

extern const RsrcForm_t SystemForm240x320[];
extern const RsrcForm_t SystemForm320x240[];
extern const RsrcInt32_t SystemRInt240x320[];
extern const RsrcInt32_t SystemRInt320x240[];

constexpr INT32 WS_SYSTEM_FORM_MID = 0;

// Forms of module 0.
enum WsSystemForm : INT32 {
  WS_SYSFORM_MAIN_WINDOW = 1,  // the main window's areas on its screen
};

// Items of WS_SYSFORM_MAIN_WINDOW (FORM_LAYOUT is the whole screen).
enum WsSystemFormMainItem : INT32 {
  WS_SYSFORM_MAIN_INDICATOR = FORM_ITEM_0 + 0,
  WS_SYSFORM_MAIN_TITLE = FORM_ITEM_0 + 1,
  WS_SYSFORM_MAIN_SOFTKEY = FORM_ITEM_0 + 2,
  WS_SYSFORM_MAIN_CLIENT = FORM_ITEM_0 + 3,
  WS_SYSFORM_MAIN_CLIENT_NO_TITLE = FORM_ITEM_0 + 4,
};

// Integers of module 0 (RsrcInt32GetItem(0, id)).
enum WsSystemRInt : INT32 {
  WS_SYSRINT_INDICATOR_HEIGHT = 1,
  WS_SYSRINT_TITLE_HEIGHT = 2,
  WS_SYSRINT_SOFTKEY_HEIGHT = 3,
  WS_SYSRINT_CLIENT_Y = 4,
  WS_SYSRINT_CLIENT_HEIGHT = 5,
  WS_SYSRINT_SCREEN_WIDTH = 6,
  WS_SYSRINT_SCREEN_HEIGHT = 7,
  WS_SYSRINT_SOFTKEY_Y = 8,
  WS_SYSRINT_LIST_INDEX_BAR_HEIGHT = 9,  // the list's index bar (touch)
};
