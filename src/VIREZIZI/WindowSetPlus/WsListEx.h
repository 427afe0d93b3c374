// WsListEx: the constants and enumerations the extended list family shares
// (the extended list, its items and item formatter, its views, the tree
// list and the tree views): the list style bits the list model and the
// general view do not define themselves, the grid and table limits, and
// the key, item state, style box, alignment and font mode values.
//
// Relies on the list model (style bits, notifications, check states) and
// the general list view (the style bits it reads).
#pragma once

#include "CWsListView.h"

// ---- List style bits (the window style word) ------------------------------------------------
// The model (CWsListCtrl.h) and the general view (CWsListView.h) define the
// bits they read; these are the remaining ones of the extended list.
constexpr INT32 LISTEX_STYLE_NONE = 0x00000001;  // plain list; nothing reads it
constexpr INT32 LISTEX_STYLE_NUMBER = 0x00000008;
constexpr INT32 LISTEX_STYLE_NUMBEREX = 0x00000010;  // drawn like LISTEX_STYLE_NUMBER
constexpr INT32 LISTEX_STYLE_DISPLAY_TEXT_ALL = 0x00000100;
constexpr INT32 LISTEX_STYLE_CENTER_BITMAP = 0x00100000;
constexpr INT32 LISTEX_STYLE_NOFOCUS_WINDOW = 0x00200000;
constexpr INT32 LISTEX_STYLE_1TOUCH_EXECUTE = 0x00400000;  // defined; nothing reads it
constexpr INT32 LISTEX_STYLE_TEXT_NUMBER = 0x00800000;

static_assert(LISTEX_STYLE_CHECK == 0x02 && LISTEX_STYLE_RADIO == 0x04 &&
              LISTEX_STYLE_FIXED_ITEM == 0x20 && LISTEX_STYLE_ZOOMED_ITEM == 0x40 &&
              LISTEX_STYLE_TREE_ITEM == 0x80 && LISTEX_STYLE_WHEELLIST == 0x200 &&
              LISTEX_STYLE_COMBOBOX == 0x400 && LISTEX_STYLE_TRANSPARENT_BG == 0x800 &&
              LISTEX_STYLE_ALPHABLENDING_BG == 0x1000 && LISTEX_STYLE_BITMAP_BG == 0x2000 &&
              LISTEX_STYLE_RESET_STARTPOS == 0x4000 && LISTEX_STYLE_CHANGE_SCALE == 0x8000 &&
              LISTEX_STYLE_MENU == 0x10000 && LISTEX_STYLE_SUBMENU == 0x20000 &&
              LISTEX_STYLE_NOFOCUS == 0x40000 && LISTEX_STYLE_CONFIRM_SOUND == 0x80000 &&
              LISTEX_STYLE_CENTER_FOCUS == 0x01000000);

// ---- Limits -----------------------------------------------------------------------------------
constexpr int MAX_LISTEX_LINE = 4;        // lines of an item's cell grid
constexpr int MAX_LISTEX_COLUMN = 5;      // columns of an item's cell grid
constexpr int MAX_LISTEX_ITEM_CNT = 30;   // largest block; drawn-item records of a view
constexpr int MAX_LISTEX_SUBWINDOW = 40;  // item sub-windows a view tracks in one pass
constexpr int MAX_LISTEX_TEXT = 300;      // characters of one cell text copied for wrapping
constexpr int MAX_LISTEX_DEPTH = 4;       // tree levels

static_assert(MAX_LISTEX_ITEM_CNT == LISTVIEW_MAX_DRAWN_ITEMS);
static_assert(MAX_LISTEX_ITEM_CNT == LISTEX_MAX_BLOCK_ITEMS);

// ---- Enumerations -----------------------------------------------------------------------------
// (WsListExCheckStyle is declared with the item interface.)

// Direction of MoveFocusItem: before (UP) or after (DOWN) the target item.
enum WsListExKeyState : INT32 {
  LISTEX_MOVE_UP = 0,
  LISTEX_MOVE_DOWN = 1,
};

// State of an item's background bitmap, style-box tint and icon tint.
enum WsListExItemState : INT32 {
  LISTEX_ITEMSTATE_NORMAL = 0,
  LISTEX_ITEMSTATE_SELECTED = 1,
  LISTEX_ITEMSTATE_DISABLED_NORMAL = 2,
  LISTEX_ITEMSTATE_DISABLED_SELECTED = 3,
  LISTEX_ITEMSTATE_MAX = 4,
};

enum WsListExStyleBox : INT32 {
  LISTEX_STYLEBOX_CHECK = 0,
  LISTEX_STYLEBOX_RADIO = 1,
  LISTEX_STYLEBOX_NUMBER = 2,
};

// A cell's alignment: one horizontal value ORed with one vertical value.
enum WsListExAlignStyle : INT32 {
  LISTEX_ALIGN_LEFT = 0x001,
  LISTEX_ALIGN_CENTER = 0x002,
  LISTEX_ALIGN_RIGHT = 0x004,
  LISTEX_ALIGN_TOP = 0x100,
  LISTEX_ALIGN_MIDDLE = 0x200,
  LISTEX_ALIGN_BOTTOM = 0x400,
};
constexpr INT32 LISTEX_ALIGN_HORIZONTAL_MASK = 0x00F;
constexpr INT32 LISTEX_ALIGN_VERTICAL_MASK = 0xF00;
// The alignment a cell starts with (left, middle).
constexpr WsListExAlignStyle LISTEX_ALIGN_DEFAULT =
    (WsListExAlignStyle)(LISTEX_ALIGN_LEFT | LISTEX_ALIGN_MIDDLE);

enum WsListExFontMode : INT32 {
  LISTEX_FONTMODE_NOMAL = 0,
  LISTEX_FONTMODE_UNDERLINE = 1,
  LISTEX_FONTMODE_STRIKETHROUGH = 2,
  LISTEX_FONTMODE_REVERSE = 0x10,
  LISTEX_FONTMODE_OUTLINE = 0x100,
};

// Depth of a tree path (the number of indexes that follow it).
enum WsListExTreeDepth : INT32 {
  INVALID_DEPTH = 0,
  ONE_DEPTH = 1,
  TWO_DEPTH = 2,
  THREE_DEPTH = 3,
  FOUR_DEPTH = 4,
};

// Alignment word of the window core (the low byte horizontal, the high
// byte vertical; the same values as WsListExAlignStyle).
typedef UINT16 WmAlign;
