// The dialler's resource tables (DialRsrc.h).
//
// Relies on the resource manager's form macros and menu items.
#include "DialRsrc.h"

namespace {

// ---- Layout forms ---------------------------------------------------------------------------
constexpr RsrcFormSeq_t kClientW = FORM_CLIENT_W(0);  // the parent's client width

const RsrcFormSeq_t kMainP[] = {FORM_LAYOUT_RECT(0, 0, 240, 320) FORM_END};
const RsrcFormSeq_t kPadViewP[] = {FORM_LAYOUT_RECT(0, 0, 240, 71) FORM_END};
const RsrcFormSeq_t kKeypadP[] = {FORM_LAYOUT_RECT(0, 70, 240, 184) FORM_END};
const RsrcFormSeq_t kMainL[] = {FORM_LAYOUT_RECT(0, 0, 320, 240) FORM_END};
const RsrcFormSeq_t kPadViewL[] = {FORM_LAYOUT_RECT(0, 0, 320, 179) FORM_END};
const RsrcFormSeq_t kKeypadL[] = {FORM_LAYOUT_RECT(0, 64, 320, 180) FORM_END};
// The storage choice and its list (the same in both orientations).
const RsrcFormSeq_t kSelectType[] = {FORM_LAYOUT_RECT(0, 0, 236, 126)
                                         FORM_ITEM(0, 1, 0, kClientW, 90) FORM_END};
const RsrcFormSeq_t kSelectTypeList[] = {
    FORM_DATA8_0, NB_PARAM_DATA8, kClientW, 73, 0, 0, 0, 0, 0, 0, FORM_END};
const RsrcFormSeq_t kQuickSearchP[] = {FORM_LAYOUT_RECT(0, 0, 240, 43) FORM_ITEM(
    0, 0, 27, 240, 43) FORM_ITEM(1, 10, 1, 191, 10) FORM_ITEM(2, 201, 1, 33, 41) FORM_END};
const RsrcFormSeq_t kQuickSearchL[] = {FORM_LAYOUT_RECT(0, 0, 320, 43) FORM_ITEM(
    0, 0, 125, 320, 48) FORM_ITEM(1, 10, 1, 191, 38) FORM_ITEM(2, 201, 1, 33, 41) FORM_END};

}  // namespace

const RsrcForm_t DialRsrcForm240x320[] = {
    FORM_FIRST,
    {FORM_DIAL_MAIN, "FORM_DIAL_MAIN", kMainP},
    {FORM_DIAL_PAD_VIEW, "FORM_DIAL_PAD_VIEW", kPadViewP},
    {FORM_DIAL_KEYPAD, "FORM_DIAL_KEYPAD", kKeypadP},
    {FORM_DIAL_MENU_SELECT_TYPE_POPUP, "FORM_DIAL_MENU_SELECT_TYPE_POPUP", kSelectType},
    {FORM_DIAL_MENU_SELECT_TYPE_POPUP_LIST, "FORM_DIAL_MENU_SELECT_TYPE_POPUP_LIST",
     kSelectTypeList},
    {FORM_DIAL_QUICK_SEARCH, "FORM_DIAL_QUICK_SEARCH", kQuickSearchP},
    FORM_LAST,
};

const RsrcForm_t DialRsrcForm320x240[] = {
    FORM_FIRST,
    {FORM_DIAL_MAIN, "FORM_DIAL_MAIN", kMainL},
    {FORM_DIAL_PAD_VIEW, "FORM_DIAL_PAD_VIEW", kPadViewL},
    {FORM_DIAL_KEYPAD, "FORM_DIAL_KEYPAD", kKeypadL},
    {FORM_DIAL_MENU_SELECT_TYPE_POPUP, "FORM_DIAL_MENU_SELECT_TYPE_POPUP", kSelectType},
    {FORM_DIAL_MENU_SELECT_TYPE_POPUP_LIST, "FORM_DIAL_MENU_SELECT_TYPE_POPUP_LIST",
     kSelectTypeList},
    {FORM_DIAL_QUICK_SEARCH, "FORM_DIAL_QUICK_SEARCH", kQuickSearchL},
    FORM_LAST,
};

#define DIAL_RINT_ROWS                                                                        \
  RINT_FIRST, RINT_VAL(RINT_DIAL_MAIN_STYLE, 0x4000C0),                                       \
      RINT_VAL(RINT_DIAL_MAIN_FLASH_STYLE, 0x80C0), RINT_VAL(RINT_DIAL_MAIN_SOFTKEY_TYPE, 7), \
      RINT_VAL(RINT_DIAL_MAIN_SOFTKEY_COUNT, 3), RINT_LAST
const RsrcInt32_t DialRIntForm240x320[] = {DIAL_RINT_ROWS};
const RsrcInt32_t DialRIntForm320x240[] = {DIAL_RINT_ROWS};
#undef DIAL_RINT_ROWS

namespace {

// ---- Touch keypad -------------------------------------------------------------------------
// Twelve keys of 80 x 46 in three columns and four rows, touch ids 5 to 16
// ('1' to '9', '*', '0', '#'); the key of id k shows bitmap 2(k - 5) and,
// selected, 2(k - 5) + 1.
constexpr DialSvcTouchKeypadInfo Key(INT32 id) {
  const INT32 n = id - 5, x = (n % 3) * 80, y = (n / 3) * 46;
  return {id, 2 * n, 2 * n + 1, -1, x, y, x, y, 80, 46};
}
const DialSvcTouchKeypadInfo kKeypad240x320[] = {
    {0, -1, -1, -1, 0, 0, 0, 0, 0, 0},
    Key(5),
    Key(6),
    Key(7),
    Key(8),
    Key(9),
    Key(10),
    Key(11),
    Key(12),
    Key(13),
    Key(14),
    Key(15),
    Key(16),
    {-1, -1, -1, -1, 0, 0, 0, 0, 0, 0},
};

// ---- Dial fonts ---------------------------------------------------------------------------
// Three portrait rows of 2 lines of 14 characters at size 35, then three
// landscape rows of 4 lines of 16 at size 40; no line gap.
constexpr DialSvcDialFontInfo Font(INT32 row, INT32 size, INT32 lines, INT32 cpl, INT32 top,
                                   INT32 orientation, INT32 style) {
  return {row, -1, size, lines, cpl, 0, top, 0, 0, 0, orientation, 0, style};
}
const DialSvcDialFontInfo kFontQvgaQwerty[] = {
    {7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    Font(1, 35, 2, 14, 2, 0, 1),
    Font(2, 35, 2, 14, 2, 0, 1),
    Font(3, 35, 2, 14, 2, 0, 1),
    Font(4, 40, 4, 16, 0, 1, 0),
    Font(5, 40, 4, 16, 0, 1, 0),
    Font(6, 40, 4, 16, 0, 1, 0),
    {-1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
};

// ---- Soft keys -------------------------------------------------------------------------------
// Slots 5, 6 and 7 are the main soft buttons 1 to 3 (VK_HP_BUTTON1 to 3).
const DialSvcSoftkeyInfo kSoftkeyTouch3Normal[] = {
    {2, 0, 0, 0, 0, nullptr, nullptr},    {5, 0, -1, 24, 25, nullptr, nullptr},
    {6, 1, -1, 27, 28, nullptr, nullptr}, {7, 2, -1, 33, 34, nullptr, nullptr},
    {-1, 0, 0, 0, 0, nullptr, nullptr},
};
const DialSvcSoftkeyInfo kSoftkeyTouch3Horizontal[] = {
    {3, 0, 0, 0, 0, nullptr, nullptr},   {5, 0, 1471, -1, -1, nullptr, nullptr},
    {6, 1, 0, -1, -1, nullptr, nullptr}, {7, 2, 725, -1, -1, nullptr, nullptr},
    {-1, 0, 0, 0, 0, nullptr, nullptr},
};
const DialSvcSoftkeyInfo kSoftkeyDefaultNormal[] = {
    {0, 0, 0, 0, 0, nullptr, nullptr},
    {5, 0, 92, -1, -1, nullptr, nullptr},
    {7, 2, 153, -1, -1, nullptr, nullptr},
    {-1, 0, 0, 0, 0, nullptr, nullptr},
};

// ---- Menus ----------------------------------------------------------------------------------
constexpr MenuItem Head(INT32 command) { return {DIAL_MENU_HEADER, -1, nullptr, nullptr, command}; }
constexpr MenuItem Item(INT32 stringId, INT32 command) {
  return {DIAL_MENU_ITEM, stringId, nullptr, nullptr, command};
}
constexpr MenuItem kEnd = {DIAL_MENU_END, -1, nullptr, nullptr, -1};

MenuItem gMenuMain[] = {Head(0),       Item(66, 2),   Item(67, 3),  Item(1471, 5),
                        Item(1026, 6), Item(1364, 7), Item(963, 4), kEnd};
MenuItem gMenuMainTouch[] = {Head(1), Item(66, 2), Item(67, 3), Item(1364, 7), Item(1026, 6), kEnd};
MenuItem gMenuSubCtSave[] = {Head(11), Item(0x140035, 12), Item(56, 13), kEnd};
MenuItem gMenuSubCtSaveByMemory[] = {Head(22), Item(190, 23), Item(204, 24), kEnd};
MenuItem gMenuSubMsgZirizo[] = {Head(14), Item(9, 15), Item(1304, 16), Item(988, 17), kEnd};
MenuItem gMenuSubCallShowMyNumber[] = {Head(18), Item(0x210017, 19), Item(0x210052, 20),
                                       Item(0x210038, 21), kEnd};

}  // namespace

const DialSvcTouchKeypadInfo* __menu__IDM_DIAL_TOUCH_KEYPAD_240X320_NORMAL() {
  return kKeypad240x320;
}
const DialSvcDialFontInfo* __menu__IDM_FONT_QVGA_QWERTY() { return kFontQvgaQwerty; }
const DialSvcSoftkeyInfo* __menu__IDM_DIAL_SOFTKEY_TOUCH3_NORMAL() { return kSoftkeyTouch3Normal; }
const DialSvcSoftkeyInfo* __menu__IDM_DIAL_SOFTKEY_TOUCH3_HORIZONTAL() {
  return kSoftkeyTouch3Horizontal;
}
const DialSvcSoftkeyInfo* __menu__IDM_DIAL_SOFTKEY_DEFAULT_NORMAL() {
  return kSoftkeyDefaultNormal;
}
MenuItem* __menu__IDM_DIAL_OPTION_MENU_MAIN() { return gMenuMain; }
MenuItem* __menu__IDM_DIAL_OPTION_MENU_MAIN_TOUCH() { return gMenuMainTouch; }
MenuItem* __menu__IDM_DIAL_OPTION_MENU_SUB_CT_SAVE() { return gMenuSubCtSave; }
MenuItem* __menu__IDM_DIAL_OPTION_MENU_SUB_CT_SAVE_BY_MEMORY() { return gMenuSubCtSaveByMemory; }
MenuItem* __menu__IDM_DIAL_OPTION_MENU_SUB_MSG_ZIRIZO() { return gMenuSubMsgZirizo; }
MenuItem* __menu__IDM_DIAL_OPTION_MENU_SUB_CALL_SHOW_MY_NUMBER() {
  return gMenuSubCallShowMyNumber;
}
