// Layout forms and integer tables of the resource manager: the word
// sequences modules write their screen layouts in, the registries of the
// modules' portrait and landscape tables, the measuring of an item for the
// current screen, orientation and parent window, a window's own form, and
// the authoring macros. Included by RsrcMgr.h.
//
// A form sequence is a list of elements ended by FORM_END; each element is
// {item id, length in words (counting these two), values...}. A value word
// is (command << 16) | (margin & 0xFFFF); a command outside 2..13 means the
// low 16 bits as a signed number.
#pragma once

// A command sits above a signed 16-bit margin, so plain numbers must lie between -32768 and 32767.
// 70000 would split into command 1 and the value 4464.
typedef INT32 RsrcFormSeq_t;

// The authoring macros add n to the first id of a range. The ranges touch, so an n that is too
// large falls into the next one: FORM_ITEM_0 + 45 equals FORM_DATA8_0.
enum RsrcForm_ctrl_enum : INT32 {
  FORM_LAYOUT = 0,
  FORM_ITEM_0 = 1,
  FORM_ITEM_44 = 45,
  FORM_DATA8_0 = 46,
  FORM_DATA8_10 = 56,
  FORM_DATA16_0 = 57,
  FORM_DATA16_10 = 67,
  FORM_USER_DEFINE = 0xF000,
  // Tested only where an element's id is expected, so a value word of 0xFFFF inside an element
  // does not end the sequence.
  FORM_END = 0xFFFF,
};

// The lengths include the id and length words: 6 is 2 + 4 values, 10 is 2 + 8 and 18 is 2 + 16.
// Readers step by them, so they must match the words actually written.
constexpr INT32 NB_PARAM_LAYOUT = 6;
constexpr INT32 NB_PARAM_ITEM = 6;
constexpr INT32 NB_PARAM_DATA8 = 10;
constexpr INT32 NB_PARAM_DATA16 = 18;
// Offsets from an element's id word; the first value follows the id and the length.
constexpr INT32 FORM_PARAM_XPOS = 2;
constexpr INT32 FORM_PARAM_YPOS = 3;
constexpr INT32 FORM_PARAM_WI = 4;
constexpr INT32 FORM_PARAM_HI = 5;
constexpr UINT32 FORM_MASK_CMD = 0xFFFF0000u;
constexpr UINT32 FORM_MASK_VAL = 0x0000FFFFu;
// The upper half of -1 is no valid command, so evaluation returns -1 unchanged and the receiver of
// the size has to interpret it.
constexpr INT32 FORM_CLIENT_FULL_W = -1;
constexpr INT32 FORM_CLIENT_FULL_H = -1;
constexpr INT32 INVALID_FORM_INDEX = -1;
// These two values also serve as indexes into the portrait and landscape table pairs.
constexpr INT32 FORM_SCR_VERTICAL = 0;
constexpr INT32 FORM_SCR_HORIZONTAL = 1;
constexpr INT32 SCREEN_MAIN = SCREEN_0;
constexpr INT32 SCREEN_COVER = SCREEN_1;

enum RsrcFormCmd : INT32 {
  // The exclusive lower bound of the valid commands; it has no function of its own.
  FORM_DUMMY = 1,
  FORM_CMD_CLIENT_W = 2,
  FORM_CMD_CLIENT_H = 3,
  FORM_CMD_SCREEN_W = 4,
  FORM_CMD_SCREEN_H = 5,
  FORM_CMD_LEFT_X = 6,
  FORM_CMD_CENTER_X = 7,
  FORM_CMD_RIGHT_X = 8,
  FORM_CMD_TOP_Y = 9,
  FORM_CMD_CENTER_Y = 10,
  FORM_CMD_BOTTOM_Y = 11,
  FORM_CMD_NV_INT = 12,
  FORM_CMD_GSHAPE = 13,
  // The exclusive upper bound, and also the number of rows in __cmdTbl.
  FORM_CMD_LAST = 14,
};
// Evaluates c twice, so the argument must have no side effects.
#define __IS_VALID_CMD(c) ((c) > FORM_DUMMY && (c) < FORM_CMD_LAST)

// One row of a form table. Row 0 is a placeholder and a row with id -1 closes the table; the
// searches have no other bound. Form n in row n is found without a search.
struct RsrcForm_t {
  INT32 id;
  const char* p_name;
  const RsrcFormSeq_t* p_seq;
};

enum rsrc_type_enum : UINT8 {
  RSRC_TYPE_NONE = 0,
  RSRC_TYPE_FORM = 1,
  RSRC_TYPE_INT32 = 2,
};

struct RsrcFormScr_t {
  INT32 id;  // module id; -1 free
  rsrc_type_enum type;
  INT32 iScreen;  // -1 free
  const char* psz_name;
  const RsrcForm_t* p_form_list[2];  // portrait, landscape
  // Index of each table's closing row, counting the placeholder; 0 for a null table.
  INT32 size[2];
};

struct RsrcInt32_t {
  INT32 id;
  const char* psz_name;
  INT32 value;
};

struct RsrcInt32Scr_t {
  INT32 id;
  const char* psz_name;
  INT32 iScreen;
  // Portrait, then landscape; lookups use the portrait list when the landscape one is null.
  const RsrcInt32_t* p_val_list[2];
};

// The widget library's global shape lookup.
typedef INT32 (*RsrcFormShapeFn)(INT32 index);

extern RsrcFormScr_t RsrcFormScrList[RSRC_FORM_SCREEN_LIST_MAX];
extern RsrcInt32Scr_t RsrcInt32ScrList[RSRC_INT32_SCREEN_LIST_MAX];
extern INT32 RsrcFormCurrentScrDir;

void _RsrcFormMgrCreate();
BOOL _RsrcFormMgrDestroy();
void RsrcFormInit(INT32 mid, const char* psz_name, const RsrcForm_t* p_formlist1,
                  const RsrcForm_t* p_formlist2, INT32 iScreen);
void RsrcFormRelease(INT32 mid);
const RsrcFormSeq_t* RsrcFormGetItem(INT32 mid, INT32 iForm, INT32 item);
const RsrcFormSeq_t* _RsrcFormGetItemEx(INT32 mid, INT32 iForm, INT32 item, BOOL bhorizontal);
const RsrcForm_t* _RsrcFormGetEx(INT32 mid, INT32 iForm, BOOL bhorizontal);
BOOL RsrcFormMeasureWindowRect(HWIN hParent, INT32 mid, INT32 iForm, INT32 iItem, WmRect* pRcOut);
BOOL RsrcFormMeasureWindowRectByDireciton(HWIN hParent, INT32 iLayoutDir, INT32 mid, INT32 iForm,
                                          INT32 iItem, WmRect* pRcOut);
INT32 __RsrcFormCalcItemValue(HWIN hParent, const RsrcFormSeq_t* pFormItem, INT32 param,
                              INT32 iScreen);
INT32 __RsrcFormCalcValue(HWIN hParent, const RsrcFormSeq_t* pItem, INT32 index, INT32 iScreen,
                          INT32 layoutDir);
INT32 RsrcFormGetLayoutDirection(HWIN hWin, INT32 iScreen);
BOOL RsrcFormWindowSetForm(HWIN hWin, INT32 mid, INT32 iForm, INT32 iItem);
BOOL RsrcFormWindowGetRect(HWIN hWin, WmRect* pRect);
BOOL RsrcFormWindowHasForm(HWIN hWin);
INT32 RsrcFormSetCurrentScreen(INT32 iScrType);
BOOL RsrcFormRegisterShapeCallback(RsrcFormShapeFn fpShape);
INT32 _RsrcFormGetScreen(INT32 mid);
const char* _RsrcFormGetScreenName(INT32 mid);
const char* _RsrcFormGetFormName(INT32 mid, INT32 iForm);
void RsrcInt32Init(INT32 mid, const char* psz_name, const RsrcInt32_t* p_Int32list1,
                   const RsrcInt32_t* p_Int32list2, INT32 iScreen);
void RsrcInt32Release(INT32 mid);
INT32 RsrcInt32GetItem(INT32 mid, INT32 iItemIdx);
INT32 RsrcInt32GetItemEx(INT32 mid, INT32 iItemIdx, BOOL bhorizontal);

// ---- Authoring macros ----------------------------------------------------------------
#define FORM_MAKE_VALUE(cmd, margin)                         \
  ((RsrcFormSeq_t)((((UINT32)(cmd) << 16) & FORM_MASK_CMD) | \
                   ((UINT32)(INT16)(margin)&FORM_MASK_VAL)))
// FORM_CLIENT_W(-10) becomes 0x0002FFF6, from which FORM_GET_CMD takes 2 and FORM_GET_VAL takes
// -10.
#define FORM_CLIENT_W(m) FORM_MAKE_VALUE(FORM_CMD_CLIENT_W, (m))
#define FORM_CLIENT_H(m) FORM_MAKE_VALUE(FORM_CMD_CLIENT_H, (m))
#define FORM_SCREEN_W(m) FORM_MAKE_VALUE(FORM_CMD_SCREEN_W, (m))
#define FORM_SCREEN_H(m) FORM_MAKE_VALUE(FORM_CMD_SCREEN_H, (m))
#define FORM_LEFT_X(m) FORM_MAKE_VALUE(FORM_CMD_LEFT_X, (m))
#define FORM_CENTER_X(m) FORM_MAKE_VALUE(FORM_CMD_CENTER_X, (m))
#define FORM_RIGHT_X(m) FORM_MAKE_VALUE(FORM_CMD_RIGHT_X, (m))
#define FORM_TOP_Y(m) FORM_MAKE_VALUE(FORM_CMD_TOP_Y, (m))
#define FORM_CENTER_Y(m) FORM_MAKE_VALUE(FORM_CMD_CENTER_Y, (m))
#define FORM_BOTTOM_Y(m) FORM_MAKE_VALUE(FORM_CMD_BOTTOM_Y, (m))
// Here and in FORM_GET_GSHAPE the argument is an index and not a distance.
#define FORM_GET_NV_INT(m) FORM_MAKE_VALUE(FORM_CMD_NV_INT, (m))
#define FORM_GET_GSHAPE(m) FORM_MAKE_VALUE(FORM_CMD_GSHAPE, (m))
// The signed cast gives negative plain numbers a command of -1, which is not valid: -5 splits into
// command -1 and value -5.
#define FORM_GET_CMD(w) ((INT32)(INT16)((UINT32)(w) >> 16))
#define FORM_GET_VAL(w) ((INT32)(INT16)((UINT32)(w)&FORM_MASK_VAL))

// Opens an array that FORM_DEFINE_END closes. FORM_DEFINE(a, 0) FORM_ITEM(0, 10, 20, 100, 30)
// FORM_DEFINE_END defines a_0 as {1, 6, 10, 20, 100, 30, 0xFFFF}.
#define FORM_DEFINE(name, scale) const RsrcFormSeq_t name##_##scale[] = {
#define FORM_DEFINE_END \
  FORM_END              \
  }                     \
  ;
// The element macros end with a comma, so they are written one after another without separators.
#define FORM_LAYOUT_RECT(x, y, w, h) FORM_LAYOUT, NB_PARAM_LAYOUT, (x), (y), (w), (h),
#define FORM_ITEM(n, x, y, w, h) FORM_ITEM_0 + (n), NB_PARAM_ITEM, (x), (y), (w), (h),
// The length is fixed at 10 whatever is passed, so exactly 8 values are needed; with fewer, a
// reader would step past the start of the next element.
#define FORM_DATA8(n, ...) FORM_DATA8_0 + (n), NB_PARAM_DATA8, __VA_ARGS__,
#define FORM_DATA16(n, ...) FORM_DATA16_0 + (n), NB_PARAM_DATA16, __VA_ARGS__,
// Fills row 0, so that the first real form can have id 1 and sit in row 1.
#define FORM_FIRST \
  { INVALID_FORM_INDEX, "INVALID_FORM_INDEX", NULL }
#define FORM_LAST \
  { INVALID_FORM_INDEX, "INVALID_FORM_INDEX", NULL }
#define RINT_FIRST \
  { -1, "INVALID_FORM_INDEX", 0 }
#define RINT_LAST \
  { -1, "INVALID_FORM_INDEX", 0 }
// The name is the text of the index argument as written, and it appears in the lookup's log line.
#define RINT_VAL(index, value) \
  { (index), #index, (value) }
// The module's name in the registry is the text of the mid argument.
#define FORM_INIT(mid, portrait, landscape) \
  RsrcFormInit((mid), #mid, (portrait), (landscape), SCREEN_MAIN)
#define FORM_INIT_SUB(mid, portrait, landscape) \
  RsrcFormInit((mid), #mid, (portrait), (landscape), SCREEN_COVER)
#define RINT_INIT(mid, portrait, landscape) \
  RsrcInt32Init((mid), #mid, (portrait), (landscape), SCREEN_MAIN)
#define RINT_INIT_SUB(mid, portrait, landscape) \
  RsrcInt32Init((mid), #mid, (portrait), (landscape), SCREEN_COVER)
#define RINT_GET_VALUE(mid, index) RsrcInt32GetItem((mid), (index))
#define RsrcFormGetLayout(mid, form) RsrcFormGetItem((mid), (form), FORM_LAYOUT)
// Looks the item up once and evaluates its four words. If the item is missing, all four outputs
// become 0. The mid argument is evaluated twice.
#define RSRC_FORM_CALC_XYWH(parent, mid, form, item, px, py, pw, ph)          \
  do {                                                                        \
    const RsrcFormSeq_t* pItem_ = RsrcFormGetItem((mid), (form), (item));     \
    const INT32 scr_ = _RsrcFormGetScreen(mid);                               \
    *(px) = __RsrcFormCalcItemValue((parent), pItem_, FORM_PARAM_XPOS, scr_); \
    *(py) = __RsrcFormCalcItemValue((parent), pItem_, FORM_PARAM_YPOS, scr_); \
    *(pw) = __RsrcFormCalcItemValue((parent), pItem_, FORM_PARAM_WI, scr_);   \
    *(ph) = __RsrcFormCalcItemValue((parent), pItem_, FORM_PARAM_HI, scr_);   \
  } while (0)
// Raw words 2..5 of an item; no command is evaluated (a command word
// yields its margin). The item must exist.
#define FORM_ITEM_GET_RAW_(mid, form, item, i) \
  FORM_GET_VAL(RsrcFormGetItem((mid), (form), (item))[(i)])
#define FORM_ITEM_GET_X(mid, form, item) FORM_ITEM_GET_RAW_(mid, form, item, FORM_PARAM_XPOS)
#define FORM_ITEM_GET_Y(mid, form, item) FORM_ITEM_GET_RAW_(mid, form, item, FORM_PARAM_YPOS)
#define FORM_ITEM_GET_W(mid, form, item) FORM_ITEM_GET_RAW_(mid, form, item, FORM_PARAM_WI)
#define FORM_ITEM_GET_H(mid, form, item) FORM_ITEM_GET_RAW_(mid, form, item, FORM_PARAM_HI)
// Performs a separate lookup for each of the four fields, and out is evaluated four times.
#define FORM_ITEM_GET_RECT(out, mid, form, item)      \
  do {                                                \
    (out).x = FORM_ITEM_GET_X((mid), (form), (item)); \
    (out).y = FORM_ITEM_GET_Y((mid), (form), (item)); \
    (out).w = FORM_ITEM_GET_W((mid), (form), (item)); \
    (out).h = FORM_ITEM_GET_H((mid), (form), (item)); \
  } while (0)
#define FORM_ITEM_GET_XYWH FORM_ITEM_GET_RECT
#define FORM_LAYOUT_GET_X(mid, form) FORM_ITEM_GET_X((mid), (form), FORM_LAYOUT)
#define FORM_LAYOUT_GET_Y(mid, form) FORM_ITEM_GET_Y((mid), (form), FORM_LAYOUT)
#define FORM_LAYOUT_GET_W(mid, form) FORM_ITEM_GET_W((mid), (form), FORM_LAYOUT)
#define FORM_LAYOUT_GET_H(mid, form) FORM_ITEM_GET_H((mid), (form), FORM_LAYOUT)
#define FORM_LAYOUT_GET_RECT(out, mid, form) FORM_ITEM_GET_RECT((out), (mid), (form), FORM_LAYOUT)
// The item argument is the full element id, such as FORM_DATA8_0 + n, and index runs from 0 to 7.
// The whole 32-bit word is returned without splitting off a command.
#define FORM_DATA8_GET(mid, form, item, index) (RsrcFormGetItem((mid), (form), (item))[2 + (index)])
#define FORM_DATA16_GET(mid, form, item, index) \
  (RsrcFormGetItem((mid), (form), (item))[2 + (index)])
// Copies the six words of a layout or item element, id and length included; a data element is
// longer and would be cut short.
#define FORM_COPY(dst, src)                               \
  do {                                                    \
    for (int i_ = 0; i_ < 6; ++i_) (dst)[i_] = (src)[i_]; \
  } while (0)
