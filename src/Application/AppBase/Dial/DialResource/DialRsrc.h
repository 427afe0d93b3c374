// The dialler's resource tables: the layout forms and integer items of
// resource application 0xC0071 ("FORM_ID_DIAL", portrait and landscape),
// the touch keypad, the dial fonts, the soft keys and the option menus,
// each reached through the accessor named after it; the record types of
// the keypad, font and soft-key tables; and the bitmap file of the keypad,
// soft keys and quick search.
//
// A keypad, font or soft-key table is a header row (its first word the
// table's id) followed by rows and a row whose first word is -1. A menu is
// a header row (flags 0x101), item rows (flags 0x400) and an end row.
//
// Relies on the resource manager (forms, strings, bitmaps, menu items).
#pragma once

#include "RsrcMgr.h"

constexpr const char* DIAL_RSRC_BMP_FILE = "DialRsrcBmpTouchKeypad.rbm";
constexpr int DIAL_BMP_QUICK_SEARCH_BG = 47;

// Items of the layout forms.
enum DialFormItem : INT32 {
  FORM_DIAL_MAIN = 1,
  FORM_DIAL_PAD_VIEW = 2,
  FORM_DIAL_KEYPAD = 3,
  FORM_DIAL_MENU_SELECT_TYPE_POPUP = 4,
  FORM_DIAL_MENU_SELECT_TYPE_POPUP_LIST = 5,
  FORM_DIAL_QUICK_SEARCH = 6,
};

// Integer items.
enum DialRIntItem : INT32 {
  RINT_DIAL_MAIN_STYLE = 1,
  RINT_DIAL_MAIN_FLASH_STYLE = 2,
  RINT_DIAL_MAIN_SOFTKEY_TYPE = 3,
  RINT_DIAL_MAIN_SOFTKEY_COUNT = 4,
};

extern const RsrcForm_t DialRsrcForm240x320[];
extern const RsrcForm_t DialRsrcForm320x240[];
extern const RsrcInt32_t DialRIntForm240x320[];
extern const RsrcInt32_t DialRIntForm320x240[];

// One dial font (13 words).
struct DialSvcDialFontInfo {
  INT32 id;     // row number; -1 ends a table
  INT32 font;   // font handle; -1 in a table: made at load time
  INT32 size;   // size of the font made at load time
  INT32 lines;  // text lines
  INT32 nCharPerLine;
  INT32 reserved5;
  INT32 top;           // y of the first line
  INT32 lineGap;       // extra space between lines
  INT32 oneCharWidth;  // measured at load time
  INT32 charHeight;    // measured at load time
  INT32 orientation;   // PS_LCDTYPE the font is for
  INT32 reserved11;
  INT32 style;  // the font list's current style when chosen
};
static_assert(sizeof(DialSvcDialFontInfo) == 13 * 4);

// One key of a touch keypad (10 words).
struct DialSvcTouchKeypadInfo {
  INT32 touchId;         // -1 ends a table
  INT32 normalBitmap;    // -1 when the key is disabled
  INT32 selectedBitmap;  // -1 none
  INT32 disabledBitmap;  // -1 when the key is enabled
  INT32 bitmapX, bitmapY;
  INT32 touchX, touchY, touchW, touchH;
};
static_assert(sizeof(DialSvcTouchKeypadInfo) == 10 * 4);

// One soft key: the table's slot (the header row: the table id), the
// soft-key index, its string id or -1, its normal and pressed bitmap ids
// or -1, and the two bitmaps once loaded (null in the tables).
struct DialSvcSoftkeyInfo {
  INT32 slot;
  INT32 index;
  INT32 stringId;
  INT32 normalBitmap;
  INT32 pressedBitmap;
  WmBitmap* pbmNormal;
  WmBitmap* pbmPressed;
};

// Menu row flags.
constexpr UINT32 DIAL_MENU_HEADER = 0x101;
constexpr UINT32 DIAL_MENU_ITEM = 0x400;
constexpr UINT32 DIAL_MENU_END = 0x1000000;

// ---- Tables ------------------------------------------------------------------------------
const DialSvcTouchKeypadInfo* __menu__IDM_DIAL_TOUCH_KEYPAD_240X320_NORMAL();
const DialSvcDialFontInfo* __menu__IDM_FONT_QVGA_QWERTY();
const DialSvcSoftkeyInfo* __menu__IDM_DIAL_SOFTKEY_TOUCH3_NORMAL();
const DialSvcSoftkeyInfo* __menu__IDM_DIAL_SOFTKEY_TOUCH3_HORIZONTAL();
const DialSvcSoftkeyInfo* __menu__IDM_DIAL_SOFTKEY_DEFAULT_NORMAL();
// The menus, as the menu box takes them (the widget copies its items).
MenuItem* __menu__IDM_DIAL_OPTION_MENU_MAIN();
MenuItem* __menu__IDM_DIAL_OPTION_MENU_MAIN_TOUCH();
MenuItem* __menu__IDM_DIAL_OPTION_MENU_SUB_CT_SAVE();
MenuItem* __menu__IDM_DIAL_OPTION_MENU_SUB_CT_SAVE_BY_MEMORY();
MenuItem* __menu__IDM_DIAL_OPTION_MENU_SUB_MSG_ZIRIZO();
MenuItem* __menu__IDM_DIAL_OPTION_MENU_SUB_CALL_SHOW_MY_NUMBER();
