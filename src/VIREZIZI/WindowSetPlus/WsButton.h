// Shared enumerations of the button family: the button window style, the
// background and foreground styles, the text and bitmap alignments, the
// colour slots of the three visual states and the button notification.
// CWsPrimeButton, CWsTouchButton, the check and radio buttons and the soft
// keys take them from here.
//
// Relies on the widget definitions (WsDefine.h).
#pragma once

#include "WsDefine.h"

// Characters of a button text, terminator included: texts of 30 characters
// or more are refused.
constexpr int BUTTON_TEXT_LENGTH = 30;
// Space left and right of the text on a touch screen.
constexpr int BUTTON_TEXT_MARGIN = 3;

// Text directions of a button: the normal one, and turned to run downwards.
constexpr INT32 BUTTON_DIR_RIGHT = 0;
constexpr INT32 BUTTON_DIR_DOWN = 1;

// The window style word of a button.
enum WsButtonStyle : INT32 {
  BUTTON_STYLE_NORMAL = 0,
  BUTTON_STYLE_POPUP = 1,
  BUTTON_STYLE_MENUBOX = 2,
  BUTTON_STYLE_NTOUCH = 3,
  BUTTON_STYLE_SOUND_VIB = 4,
};

enum WsButtonBgStyle : UINT8 {
  BUTTON_BGSTYLE_VEZU_DEFAULT = 0,
  BUTTON_BGSTYLE_VEZU_THEME = 1,
  BUTTON_BGSTYLE_VEZU_DAM = 2,
  __BUTTON_BGSTYLE_USER_MAIN_BITMAP = 3,
  BUTTON_BGSTYLE_USER_BITMAP = 4,
  BUTTON_BGSTYLE_USER_COLOR = 5,
  BUTTON_BGSTYLE_USER_TRANSPARENT = 6,
  BUTTON_BGSTYLE_NTOUCH = 7,
};

enum WsButtonFgStyle : UINT8 {
  BUTTON_FGSTYLE_VEZU_DEFAULT = 0,
  BUTTON_FGSTYLE_USER_BITMAP = 1,
  BUTTON_FGSTYLE_USER_COLOR = 2,
  BUTTON_FGSTYLE_NTOUCH = 3,
};

enum WsButtonAlignStyle : INT32 {
  BUTTON_ALIGN_LEFT = 0,
  BUTTON_ALIGN_CENTER = 1,
  BUTTON_ALIGN_RIGHT = 2,
  BUTTON_ALIGN_TOP = 3,
  BUTTON_ALIGN_MIDDLE = 4,
  BUTTON_ALIGN_BOTTOM = 5,
};

enum WsButtonUseType : INT32 {
  BUTTON_USE_ITSELF = 0,
  BUTTON_USE_SOFTKEY = 1,
};

// Colour slots: background, text and text outline of the normal, pressed
// and disabled states, in that order.
enum WsButtonColorType : INT32 {
  __BUTTON_NORMAL_BG_COLOR = 0,
  __BUTTON_NORMAL_FG_COLOR = 1,
  BUTTON_NORMAL_FG_OUTLINE_COLOR = 2,
  BUTTON_PRESSED_BG_COLOR = 3,
  BUTTON_PRESSED_FG_COLOR = 4,
  BUTTON_PRESSED_FG_OUTLINE_COLOR = 5,
  BUTTON_DISABLE_BG_COLOR = 6,
  BUTTON_DISABLE_FG_COLOR = 7,
  BUTTON_DISABLE_FG_OUTLINE_COLOR = 8,
  BUTTON_COLOR_TYPE_MAX = 9,
};

// Sent by a button to its own window when it is selected (both parameters
// 0, no pointer).
constexpr UINT16 BUTTON_NOTIFY_SELECTED = WsNotifyCode(BUTTON_NOTIFY_BASE, 1);
static_assert(BUTTON_NOTIFY_SELECTED == 0x0201);
