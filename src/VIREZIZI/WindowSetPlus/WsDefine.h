// Shared definitions of the widget library: the window kinds every widget
// gives its window, the notify-code bases, the key codes the widgets
// compare against, the screen modes, the colour narrowing helpers and the
// debug codes and last error of the library.
//
// Relies on the window manager core's types (WmTypes.h), the key-name table
// of the keypad device and the resource manager's colour-scheme
// enumeration (WsSystemColor, RsrcMgr.h).
#pragma once

#include "DevKeypad.h"
#include "NvItemIds.h"
#include "RsrcMgr.h"
#include "WmTypes.h"

// ---- Debug codes and last error --------------------------------------------------------
constexpr UINT32 WS_CODE_INFO = SYS_DEBUG_CODE(0xFFFF, MID_WINSET);    // every case of the library
constexpr UINT32 WS_CODE_ERR = SYS_DEBUG_CODE(0xFFFF, MID_EXCEPTION);  // errors
constexpr UINT32 WS_CODE_CASE20 = 0x200029;                            // case 0x20 of MID_WINSET
constexpr UINT32 WS_ERR_NO_MEMORY = SET_ERROR(2) | MID_WINSET;         // 0x20029
static_assert(MID_WINSET == 41 && WS_ERR_NO_MEMORY == 0x20029u);

// ---- Window kinds ----------------------------------------------------------------------
// Every kind with its value. X: defined here; R: already defined by the
// resource manager (RsrcWindowKind, for its dialog records), checked here.
#define WS_WINDOW_TYPE_LIST(X, R)   \
  X(WINDOW_ANIMATION, 0x20000)      \
  X(WINDOW_AUTHBOX, 0x20001)        \
  R(WINDOW_BUTTON, 0x20002)         \
  X(WINDOW_CALLBOX, 0x20003)        \
  R(WINDOW_CHECK, 0x20004)          \
  X(WINDOW_DIALOG, 0x20005)         \
  X(WINDOW_DIALOGEX, 0x20006)       \
  R(WINDOW_EDITAREA, 0x20007)       \
  R(WINDOW_EDITFIELD, 0x20008)      \
  R(WINDOW_LABEL, 0x20009)          \
  R(WINDOW_LIST, 0x2000A)           \
  X(WINDOW_LISTEX, 0x2000B)         \
  X(WINDOW_MAIN, 0x2000C)           \
  X(WINDOW_MENUBOX, 0x2000D)        \
  X(WINDOW_MESSAGEBOX, 0x2000E)     \
  X(WINDOW_MENU, 0x2000F)           \
  X(WINDOW_POPUP, 0x20010)          \
  X(WINDOW_PROGRESS, 0x20011)       \
  R(WINDOW_RADIO, 0x20012)          \
  R(WINDOW_SCROLL, 0x20013)         \
  X(WINDOW_SIMPLE, 0x20014)         \
  X(WINDOW_SLIDE, 0x20015)          \
  R(WINDOW_SPIN, 0x20016)           \
  X(WINDOW_SPINLIST, 0x20017)       \
  X(WINDOW_WHEELLIST, 0x20018)      \
  X(WINDOW_RICHEDITAREA, 0x20019)   \
  X(WINDOW_ICONLIST, 0x2001A)       \
  X(WINDOW_EDITTIME, 0x2001B)       \
  X(WINDOW_COMBOBOX, 0x2001C)       \
  X(WINDOW_SECINDICATOR, 0x2001D)   \
  X(WINDOW_TAB, 0x2001E)            \
  X(WINDOW_FLASH, 0x2001F)          \
  X(WINDOW_MAINMENU, 0x20020)       \
  X(WINDOW_TREE, 0x20021)           \
  X(WINDOW_PICSEL, 0x20022)         \
  X(WINDOW_TOOLBAR, 0x20023)        \
  X(WINDOW_KEYPAD, 0x20024)         \
  X(WINDOW_VIRTUALKEYPAD, 0x20025)  \
  X(WINDOW_WIZARDTAB, 0x20026)      \
  X(WINDOW_DACP, 0x20027)           \
  X(WINDOW_VIRTUALEDIT, 0x20028)    \
  X(WINDOW_VIRTUALEDITPAD, 0x20029) \
  X(WINDOW_TOOLTIP, 0x2002A)        \
  X(WINDOW_SCROLLPAN, 0x2002B)      \
  X(WINDOW_TYPE_NONE, 0x2002E)

#define WS_WINDOW_TYPE_ENUM_(name, value) name = value,
#define WS_WINDOW_TYPE_SKIP_(name, value)
enum WmWindowType : INT32 { WS_WINDOW_TYPE_LIST(WS_WINDOW_TYPE_ENUM_, WS_WINDOW_TYPE_SKIP_) };
#define WS_WINDOW_TYPE_CHECK_(name, value) static_assert((INT32)name == (value));
WS_WINDOW_TYPE_LIST(WS_WINDOW_TYPE_CHECK_, WS_WINDOW_TYPE_CHECK_)
#undef WS_WINDOW_TYPE_CHECK_
#undef WS_WINDOW_TYPE_SKIP_
#undef WS_WINDOW_TYPE_ENUM_

// ---- Notify codes ----------------------------------------------------------------------
#define SET_WINSET_NOTIFY_BASE(x) ((UINT16)(((x)&0xFF) << 8))
#define GET_WINSET_NOTIFY_BASE(code) ((UINT16)(((code) >> 8) & 0xFF))

// clang-format off
#define WS_NOTIFY_BASE_LIST(X)                                                                     \
  X(ANIMATION, 0x00)                                                                               \
  X(AUTHBOX, 0x01)                                                                                 \
  X(BUTTON, 0x02)                                                                                  \
  X(CALLBOX, 0x03)                                                                                 \
  X(CHECK, 0x04)                                                                                   \
  X(COMBOBOX, 0x05)                                                                                \
  X(DIALOG, 0x06)                                                                                  \
  X(DIALOGEX, 0x07)                                                                                \
  X(EDITAREA, 0x08)                                                                                \
  X(EDITFIELD, 0x09)                                                                               \
  X(EDITTIME, 0x0A)                                                                                \
  X(FLASH, 0x0B)                                                                                   \
  X(ICONLIST, 0x0C)                                                                                \
  X(INIDICATOR, 0x0D)                                                                              \
  X(KEYPAD, 0x0E)                                                                                  \
  X(LABEL, 0x0F)                                                                                   \
  X(LIST, 0x10)                                                                                    \
  X(LISTEX, 0x11)                                                                                  \
  X(MAIN, 0x12)                                                                                    \
  X(MAINLITE, 0x13)                                                                                \
  X(MAINMENU, 0x14)                                                                                \
  X(MENU, 0x15)                                                                                    \
  X(MENUBOX, 0x16)                                                                                 \
  X(MESSAGEBOX, 0x17)                                                                              \
  X(PICSEL, 0x18)                                                                                  \
  X(POPUP, 0x19)                                                                                   \
  X(PROGRESS, 0x1A)                                                                                \
  X(RADIO, 0x1B)                                                                                   \
  X(RICHEDITAREA, 0x1C)                                                                            \
  X(SCROLL, 0x1D)                                                                                  \
  X(SECINDICATOR, 0x1E)                                                                            \
  X(SIMPLE, 0x1F)                                                                                  \
  X(SLIDE, 0x20)                                                                                   \
  X(SOFTKEY, 0x21)                                                                                 \
  X(SPIN, 0x22)                                                                                    \
  X(SPINLIST, 0x23)                                                                                \
  X(TAB, 0x24)                                                                                     \
  X(TITLE, 0x25)                                                                                   \
  X(TOOLBAR, 0x26)                                                                                 \
  X(TREE, 0x27)                                                                                    \
  X(VKEYPAD, 0x28)                                                                                 \
  X(VSUITVMODE, 0x29)                                                                              \
  X(WHEELLIST, 0x2A)                                                                               \
  X(VEDIT, 0x2B)                                                                                   \
  X(EDITCOMMON, 0x2C)
// clang-format on

enum WsNotifyBase : UINT16 {
#define WS_NOTIFY_BASE_ENUM_(kind, value) kind##_NOTIFY_BASE = value,
  WS_NOTIFY_BASE_LIST(WS_NOTIFY_BASE_ENUM_)
#undef WS_NOTIFY_BASE_ENUM_
};

constexpr UINT16 WINSET_CONTROL_NOTIFY_BASE = 0x0000;
constexpr UINT16 APP_NOTIFY_BASE = 0x0200;
constexpr UINT16 WINCORE_CONTROL_NOTIFY_BASE = 0x0300;
constexpr UINT16 USER_CONTROL_NOTIFY_BASE = 0x0400;

// The code of the n-th notification (from 1) of a kind.
constexpr UINT16 WsNotifyCode(UINT16 kindBase, UINT16 n) {
  return (UINT16)(SET_WINSET_NOTIFY_BASE(kindBase) + n);
}

// ---- Key codes the widgets compare against ---------------------------------------------
// VK_HP_WHEEL_CW .. VK_HP_BUTTON4 come from the key-name table of the keypad
// device (DevKeypad.h).
static_assert(VK_HP_WHEEL_CW == 191 && VK_HP_LEFT == 193 && VK_HP_RIGHT == 196 &&
              VK_HP_ENTER == 202 && VK_HP_SIDEUP == 213 && VK_HP_OK == 1233 &&
              VK_HP_BUTTON1 == 1482 && VK_HP_BUTTON4 == 1485);

// ---- Screen modes ----------------------------------------------------------------------
enum WsMainScreenMode : UINT8 {
  WS_SCREEN_MODE_0 = 0,  // 240 x 320
  WS_SCREEN_MODE_1,      // 320 x 240
  WS_SCREEN_MODE_2,      // 176 x 220
  WS_SCREEN_MODE_3,      // 220 x 176
  WS_SCREEN_MODE_4,      // 220 x 220
  WS_SCREEN_MODE_5,      // 128 x 160
  WS_SCREEN_MODE_6,      // 440 x 240
  WS_SCREEN_MODE_7,      // 240 x 440
  WS_SCREEN_MODE_8,      // 240 x 400
  WS_SCREEN_MODE_9,      // 400 x 240
  WS_SCREEN_MODE_10,     // 432 x 240
  WS_SCREEN_MODE_11,     // 240 x 432
  WS_SCREEN_MODE_12,     // 480 x 800
  WS_SCREEN_MODE_13,     // 800 x 480
  WS_SCREEN_MODE_END = 14,
};

enum WsSubScreenMode : UINT8 {
  WS_SUB_SCREEN_MODE_0 = 0,  // 128 x 128
  WS_SUB_SCREEN_MODE_1,      // 96 x 96
  WS_SUB_SCREEN_MODE_2,      // 128 x 32
  WS_SUB_SCREEN_MODE_3,      // 96 x 64
  WS_SUB_SCREEN_MODE_4,      // 240 x 320
  WS_SUB_SCREEN_MODE_END = 6,
};

// ---- Colour narrowing and widening -----------------------------------------------------
// 0xRRGGBB to RGB565 with the lowest green bit dropped (mask 0x07C0).
constexpr COLOR RGB32toRGB555(UINT32 c) {
  return (COLOR)(((c >> 8) & 0xF800) | ((c >> 5) & 0x07C0) | ((c >> 3) & 0x001F));
}
// 0xRRGGBB to RGB565, exact.
constexpr COLOR RGB32toRGB565(UINT32 c) {
  return (COLOR)(((c >> 8) & 0xF800) | ((c >> 5) & 0x07E0) | ((c >> 3) & 0x001F));
}
constexpr UINT32 CONV_565TO888(COLOR c) {
  return ((UINT32)(c & 0xF800) << 8) | ((UINT32)(c & 0x07E0) << 5) | ((UINT32)(c & 0x1F) << 3);
}

// ---- Points ----------------------------------------------------------------------------
struct tagWMPOINT {
  INT32 x;
  INT32 y;
};
typedef tagWMPOINT WmPoint;

// ---- Main-window style bits other widgets test -------------------------------------------
constexpr INT32 MAIN_STYLE_DAM_BG = 0x00008000;        // background shown by the display engine
constexpr INT32 MAIN_STYLE_SETUP_WIZARD = 0x00020000;  // set-up wizard title and soft keys

// ---- Theme style -----------------------------------------------------------------------
static_assert(NV_SI_MY_THEME_STYLE == 1145);
