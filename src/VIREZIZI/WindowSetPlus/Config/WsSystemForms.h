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
  // The option menu's list (item 0 over its client area) and the cell
  // forms of its layouts.
  FORM_SYS_LAYOUT_MENU = 11,
  FORM_SYS_FRAME_LIST_0 = 12,
  FORM_SYS_FRAME_LIST_1 = 13,
  FORM_SYS_FRAME_LIST_2 = 14,
  FORM_SYS_FRAME_LIST_3 = 15,
  FORM_SYS_FRAME_LIST_5 = 17,
  // The on-screen keypad: the simple window of the full-screen virtual edit
  // (FORM_ITEM_0), and the keypad window (FORM_ITEM_0, or the next item for
  // style 1) with the simple window that shows it (the third item).
  WS_FORM_VIRTUALEDIT = 20,
  WS_FORM_VIRTUALEDITPAD = 21,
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
  // Lines of the option menu: plain, on a wheel list, centred focus or no
  // soft keys; the height of a touch menu line.
  RINT_SYS_MENU_ITEM_CNT_0 = 10,
  RINT_SYS_MENU_ITEM_CNT_1 = 11,
  RINT_SYS_MENU_ITEM_CNT_2 = 12,
  RINT_SYS_LISTEX_ONELINE_H = 13,
};
