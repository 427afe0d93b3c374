// Layout forms and integer tables of the resource manager: the registries
// of the modules' portrait and landscape form tables and integer lists, the
// lookup of a form and of an item in it, the evaluation of a value word
// (plain number or one of the commands 2..13 through the command table),
// measuring an item for a parent window on the module's screen, and the
// form record a window keeps so it can measure itself again after a
// rotation.
//
// Screen figures come from the board configuration's LCD records; windows
// are reached through the window manager core (validity, parent, client
// rectangle, orientation, screen, form record).
//
// Relies on the window manager core, the NV manager (FORM_CMD_NV_INT), the
// board configuration and the system base.
#include <cstring>

#include "NvMgr.h"
#include "RsrcInternal.h"
#include "SysConfig.h"
#include "WmManager.h"
#include "WmWindow.h"

// Slots are matched by module id in array order. The names and tables they point to are borrowed
// from the modules and must stay valid while registered.
RsrcFormScr_t RsrcFormScrList[RSRC_FORM_SCREEN_LIST_MAX];
RsrcInt32Scr_t RsrcInt32ScrList[RSRC_INT32_SCREEN_LIST_MAX];
// Index of the orientation RsrcInt32GetItemEx last chose, 0 portrait or 1 landscape.
// RsrcFormSetCurrentScreen writes it as well.
INT32 RsrcFormCurrentScrDir = 0;

namespace {

// Null until RsrcFormRegisterShapeCallback is called; form_cmd_gshape checks for that before
// calling through it.
RsrcFormShapeFn fp_global_shape = nullptr;

// ---- The window core as the forms see it ------------------------------------------------
VEZU::CWmWindow* WindowOf(HWIN h) {
  VEZU::CWmWindowManager* m = VEZU::CWmWindowManager::GetInstance();
  // Zero and negative handles, including the -1 that stands for no parent, never reach the window
  // lookup. The validity test comes before GetWindow, so callers only need to check for null.
  if (h <= 0 || !m->IsWindowValid(h)) return nullptr;
  return m->GetWindow(h);
}

// The handle is passed on unchecked. Callers put it through WindowOf themselves or give it to
// Measure, whose client size helpers do so.
HWIN ParentOf(HWIN h) {
  return VEZU::CWmWindowManager::GetInstance()->GetParentWindowHandle(WINDOWTREE_CREATE_ORDER, h);
}

BOOL IsHorizontalWindow(VEZU::CWmWindow* w) {
  return w->GetOrientation() == ORIENTATION_LANDSCAPE ? TRUE : FALSE;
}

const SysConfigLcd& Lcd(INT32 iScreen) {
  // Only SCREEN_COVER selects the second record. Any other number, including the -1 that
  // _RsrcFormGetScreen gives for an unregistered module, falls back to the main screen, so the
  // index stays in range.
  return gConfigParams.lcd[iScreen == SCREEN_COVER ? SCREEN_COVER : SCREEN_MAIN];
}

// Screen width and height in layout direction d.
INT32 ScreenW(INT32 iScreen, INT32 d) {
  const SysConfigLcd& l = Lcd(iScreen);
  // The configured width and height belong to the orientation in bHorizontal and swap when d asks
  // for the other one. A portrait screen of 240 by 400 has width 400 for d = 1, and ScreenH then
  // gives 240.
  const BOOL agree = (d == FORM_SCR_HORIZONTAL) == (l.bHorizontal != FALSE);
  return (INT32)(agree ? l.width : l.height);
}
INT32 ScreenH(INT32 iScreen, INT32 d) {
  const SysConfigLcd& l = Lcd(iScreen);
  const BOOL agree = (d == FORM_SCR_HORIZONTAL) == (l.bHorizontal != FALSE);
  return (INT32)(agree ? l.height : l.width);
}

// The low half of the word with its sign. Most commands add it as an offset; the NV and shape
// commands use it as an index.
INT32 Margin(const RsrcFormSeq_t* item, INT32 index) { return FORM_GET_VAL(item[index]); }
INT32 CmdOf(RsrcFormSeq_t w) { return FORM_GET_CMD(w); }

// Client width / height of the parent, or the screen's configured one.
INT32 ParentClientW(HWIN hParent, INT32 iScreen) {
  // Without a valid parent the configured width is used as it stands. It is not swapped for the
  // layout direction, as ScreenW would do.
  VEZU::CWmWindow* p = hParent != -1 ? WindowOf(hParent) : nullptr;
  return p != nullptr ? p->GetClientRect().w : (INT32)Lcd(iScreen).width;
}
INT32 ParentClientH(HWIN hParent, INT32 iScreen) {
  VEZU::CWmWindow* p = hParent != -1 ? WindowOf(hParent) : nullptr;
  return p != nullptr ? p->GetClientRect().h : (INT32)Lcd(iScreen).height;
}

// Reference width of the centre and right commands: the parent's client
// width, unless there is no parent or the item's own width is
// screen-relative; then the screen width in the layout direction.
INT32 RefW(HWIN hParent, const RsrcFormSeq_t* item, INT32 iScreen, INT32 d) {
  // An item that takes its width from the screen is also positioned against the screen. Otherwise
  // its width and its position would come from two different references when the parent is
  // narrower.
  if (hParent != -1 && CmdOf(item[FORM_PARAM_WI]) != FORM_CMD_SCREEN_W)
    return ParentClientW(hParent, iScreen);
  return ScreenW(iScreen, d);
}
INT32 RefH(HWIN hParent, const RsrcFormSeq_t* item, INT32 iScreen, INT32 d) {
  // Only the height word decides here, so an item can be placed against the screen vertically and
  // against the parent horizontally.
  if (hParent != -1 && CmdOf(item[FORM_PARAM_HI]) != FORM_CMD_SCREEN_H)
    return ParentClientH(hParent, iScreen);
  return ScreenH(iScreen, d);
}

// All commands share this signature so that __cmdTbl can hold them. They receive the whole element
// and not just the word at index, because the centre, right and bottom commands also look at the
// size words.
typedef INT32 (*FormCmdFn)(HWIN hParent, const RsrcFormSeq_t* item, INT32 index, INT32 iScreen,
                           INT32 d);

INT32 form_cmd_client_w(HWIN hp, const RsrcFormSeq_t* it, INT32 i, INT32 s, INT32) {
  // A negative margin leaves a border: FORM_CLIENT_W(-20) in a client area 240 wide gives 220.
  return Margin(it, i) + ParentClientW(hp, s);
}
INT32 form_cmd_client_h(HWIN hp, const RsrcFormSeq_t* it, INT32 i, INT32 s, INT32) {
  return Margin(it, i) + ParentClientH(hp, s);
}
INT32 form_cmd_screen_w(HWIN, const RsrcFormSeq_t* it, INT32 i, INT32 s, INT32 d) {
  return Margin(it, i) + ScreenW(s, d);
}
INT32 form_cmd_screen_h(HWIN, const RsrcFormSeq_t* it, INT32 i, INT32 s, INT32 d) {
  return Margin(it, i) + ScreenH(s, d);
}
// The left edge is the origin, so the margin already is the position, and the result equals that
// of a plain number.
INT32 form_cmd_left_x(HWIN, const RsrcFormSeq_t* it, INT32 i, INT32, INT32) {
  return Margin(it, i);
}
INT32 form_cmd_center_x(HWIN hp, const RsrcFormSeq_t* it, INT32 i, INT32 s, INT32 d) {
  // This gives the item's left edge and does not subtract its width; the author puts half of it in
  // the margin. For an item 100 wide in a parent 240 wide, margin -50 gives 120 - 50 = 70.
  return Margin(it, i) + RefW(hp, it, s, d) / 2;
}
INT32 form_cmd_right_x(HWIN hp, const RsrcFormSeq_t* it, INT32 i, INT32 s, INT32 d) {
  // The item's width has to be in the margin here too: -100 against a width of 240 gives 140,
  // which makes an item 100 wide end at the edge.
  return Margin(it, i) + RefW(hp, it, s, d);
}
INT32 form_cmd_top_y(HWIN, const RsrcFormSeq_t* it, INT32 i, INT32, INT32) { return Margin(it, i); }
INT32 form_cmd_center_y(HWIN hp, const RsrcFormSeq_t* it, INT32 i, INT32 s, INT32 d) {
  // The halving drops the remainder, so a height of 321 has its centre at 160.
  return Margin(it, i) + RefH(hp, it, s, d) / 2;
}
INT32 form_cmd_bottom_y(HWIN hp, const RsrcFormSeq_t* it, INT32 i, INT32 s, INT32 d) {
  return Margin(it, i) + RefH(hp, it, s, d);
}
INT32 form_cmd_nv_int(HWIN, const RsrcFormSeq_t* it, INT32 i, INT32, INT32) {
  // The margin is the number of the NV item, and the value read becomes the coordinate. There is
  // no room in the word for a further offset.
  return NvGetInt(Margin(it, i));
}
INT32 form_cmd_gshape(HWIN, const RsrcFormSeq_t* it, INT32 i, INT32, INT32) {
  // With no callback registered the failure is reported and the shape index itself is returned, so
  // the caller still gets a number and can finish measuring.
  if (fp_global_shape == nullptr) {
    _SysSaveAssertMsg("fp_global_shape is NULL");
    REQUIRE_TEXT(FALSE, "fp_global_shape");
    return Margin(it, i);
  }
  return fp_global_shape(Margin(it, i));
}

struct FormCmdRow {
  INT32 cmd;
  FormCmdFn fn;
};
// Indexed directly by command number, so row n must hold command n. Rows 0 and 1 are fillers that
// __IS_VALID_CMD keeps from being called. A new command needs its row at its own number and a
// higher FORM_CMD_LAST.
constexpr FormCmdRow __cmdTbl[FORM_CMD_LAST] = {
    {0, nullptr},
    {0, nullptr},
    {FORM_CMD_CLIENT_W, form_cmd_client_w},
    {FORM_CMD_CLIENT_H, form_cmd_client_h},
    {FORM_CMD_SCREEN_W, form_cmd_screen_w},
    {FORM_CMD_SCREEN_H, form_cmd_screen_h},
    {FORM_CMD_LEFT_X, form_cmd_left_x},
    {FORM_CMD_CENTER_X, form_cmd_center_x},
    {FORM_CMD_RIGHT_X, form_cmd_right_x},
    {FORM_CMD_TOP_Y, form_cmd_top_y},
    {FORM_CMD_CENTER_Y, form_cmd_center_y},
    {FORM_CMD_BOTTOM_Y, form_cmd_bottom_y},
    {FORM_CMD_NV_INT, form_cmd_nv_int},
    {FORM_CMD_GSHAPE, form_cmd_gshape},
};

RsrcFormScr_t* FindForm(INT32 mid) {
  // The second test makes a search for -1 fail; without it a free slot would be returned as a
  // match.
  for (RsrcFormScr_t& e : RsrcFormScrList)
    if (e.id == mid && e.id != -1) return &e;
  return nullptr;
}

RsrcInt32Scr_t* FindInt(INT32 mid) {
  // As in FindForm, free slots must not match a module id of -1.
  for (RsrcInt32Scr_t& e : RsrcInt32ScrList)
    if (e.id == mid && e.id != -1) return &e;
  return nullptr;
}

// Rows of a table from row 1 up to its closing -1 row.
INT32 TableSize(const RsrcForm_t* t) {
  // A size of 0 tells _RsrcFormGetEx that the module has no table for this orientation.
  if (t == nullptr) return 0;
  // Row 0 is a placeholder whose id is also -1, so counting from it would stop at once. For
  // FORM_FIRST, two forms and FORM_LAST the result is 3, the index of the closing row.
  INT32 i = 1;
  while (t[i].id != -1) ++i;
  return i;
}

void PrintFormRegistry() {
  SysDebugPrintf(RSRC_CODE_TRACE, "ScreenList-->\n");
  for (int i = 0; i < RSRC_FORM_SCREEN_LIST_MAX; ++i) {
    const RsrcFormScr_t& e = RsrcFormScrList[i];
    if (e.id != -1)
      SysDebugPrintf(RSRC_CODE_TRACE, "****[%d] %s(%d)\n", i, e.psz_name, e.id);
    else
      SysDebugPrintf(RSRC_CODE_TRACE, "**** [%d] Empty(x)\n", i);
  }
  SysDebugPrintf(RSRC_CODE_TRACE, "ScreenList<--\n");
}

void PrintIntRegistry() {
  SysDebugPrintf(RSRC_CODE_TRACE, "ScreenList-->\n");
  for (int i = 0; i < RSRC_INT32_SCREEN_LIST_MAX; ++i) {
    const RsrcInt32Scr_t& e = RsrcInt32ScrList[i];
    if (e.id != -1) SysDebugPrintf(RSRC_CODE_TRACE, "**** %s[%d]:idx = %d\n", e.psz_name, e.id, i);
  }
  SysDebugPrintf(RSRC_CODE_TRACE, "ScreenList<--\n");
}

}  // namespace

void _RsrcFormMgrCreate() {
  std::memset(RsrcFormScrList, 0, sizeof(RsrcFormScrList));
  std::memset(RsrcInt32ScrList, 0, sizeof(RsrcInt32ScrList));
  // Zeroing alone does not free a slot: registration looks for -1, and zeroed slots would look
  // like slots of module 0. This must therefore run before the first RsrcFormInit or
  // RsrcInt32Init.
  for (RsrcFormScr_t& e : RsrcFormScrList) e.id = e.iScreen = -1;
  for (RsrcInt32Scr_t& e : RsrcInt32ScrList) e.id = e.iScreen = -1;
  RsrcFormCurrentScrDir = 0;
}

BOOL _RsrcFormMgrDestroy() { return TRUE; }

void RsrcFormInit(INT32 mid, const char* psz_name, const RsrcForm_t* p_formlist1,
                  const RsrcForm_t* p_formlist2, INT32 iScreen) {
  RsrcFormScr_t* e = FindForm(mid);
  // A module that registers again gets its old slot back with the new tables. This keeps each id
  // in the registry at most once, which FindForm relies on, as it returns the first match.
  if (e != nullptr) {
    SysDebugPrintf(RSRC_CODE_LOG,
                   "RsrcFormInit:Warning !!! Find same DID(%d) , this is already initialized\n",
                   mid);
  } else {
    for (RsrcFormScr_t& f : RsrcFormScrList)
      if (f.id == -1) {
        e = &f;
        break;
      }
    // With no free slot the module stays unregistered. The function returns nothing, so the caller
    // notices only when later lookups give null.
    if (e == nullptr) {
      _SysSaveAssertMsg("RsrcFormInit: NB_SCREEN_LIST(%d) is full", RSRC_FORM_SCREEN_LIST_MAX);
      ASSERT_TEXT(FALSE, "RsrcFormInit: the screen list has a free entry");
      return;
    }
  }
  e->id = mid;
  e->psz_name = psz_name;
  e->iScreen = iScreen;
  e->p_form_list[0] = p_formlist1;
  e->p_form_list[1] = p_formlist2;
  // The rows are counted once, here, so a table must not change its length while it is registered.
  // A null table is accepted and gets size 0.
  e->size[0] = TableSize(p_formlist1);
  e->size[1] = TableSize(p_formlist2);
  PrintFormRegistry();
}

void RsrcFormRelease(INT32 mid) {
  RsrcFormScr_t* e = FindForm(mid);
  if (!ASSERT_TEXT(e != nullptr, "RsrcFormRelease: the module is registered")) return;
  // Clearing drops the pointers to the module's tables; the next line is what makes the slot free
  // again.
  std::memset(e, 0, sizeof(*e));
  e->id = e->iScreen = -1;
}

const RsrcForm_t* _RsrcFormGetEx(INT32 mid, INT32 iForm, BOOL bhorizontal) {
  const RsrcFormScr_t* e = FindForm(mid);
  if (e == nullptr) return nullptr;
  // 0 is the portrait table and 1 the landscape one, the order in which RsrcFormInit stored them.
  const int o = bhorizontal ? 1 : 0;
  const RsrcForm_t* t = e->p_form_list[o];
  const INT32 s = e->size[o];
  if (s == 0 || t == nullptr) {
    SysDebugPrintf(RSRC_CODE_LOG, "_RsrcFormGetEx: %s HORIZONTAL is not valid \n", e->psz_name);
    return nullptr;
  }
  // Tables usually hold form n in row n, so that row is tried first. An iForm equal to s lands on
  // the closing row, which is still inside the table, and its id of -1 cannot match.
  if (iForm >= 0 && iForm <= s && t[iForm].id == iForm) return &t[iForm];
  if (iForm > s)
    SysDebugPrintf(RSRC_CODE_LOG, "_RsrcFormGetEx: iForm[%d] is bigger than table size\n", iForm);
  else
    SysDebugPrintf(RSRC_CODE_LOG, "_RsrcFormGetEx: Table[%s(%d)] and iForm[%d] were mismatched \n",
                   e->psz_name, mid, iForm);
  // Tables whose ids do not equal their row numbers are searched row by row, starting after the
  // placeholder, whose id would end the loop at once.
  for (INT32 i = 1; t[i].id != -1; ++i)
    if (t[i].id == iForm) return &t[i];
  _SysSaveAssertMsg("_RsrcFormGetEx:%s(%d) or iForm(%d) is not valid\n", e->psz_name, mid, iForm);
  REQUIRE_TEXT(FALSE, "iForm is in the table");
  return nullptr;
}

const RsrcFormSeq_t* _RsrcFormGetItemEx(INT32 mid, INT32 iForm, INT32 item, BOOL bhorizontal) {
  const RsrcForm_t* f = _RsrcFormGetEx(mid, iForm, bhorizontal);
  if (f == nullptr) {
    SysDebugPrintf(RSRC_CODE_LOG, "_RsrcFormGetItemEx Error:pForm is NULL\n");
    return nullptr;
  }
  const RsrcFormSeq_t* p = f->p_seq;
  if (p == nullptr) {
    _SysSaveAssertMsg("_RsrcFormGetItemEx Error:mid(%d) or iForm(%d) is not valid\n", mid, iForm);
    REQUIRE_TEXT(FALSE, "pLayout");
    return nullptr;
  }
  // Lengths below 2 would never move on; such a sequence ends here.
  while (p[0] != FORM_END && p[1] >= 2) {
    if (p[0] == item) return p;
    p += p[1];
  }
  // A missing item is an ordinary result and raises no assertion, unlike a missing form.
  return nullptr;
}

const RsrcFormSeq_t* RsrcFormGetItem(INT32 mid, INT32 iForm, INT32 item) {
  const RsrcFormScr_t* e = FindForm(mid);
  if (e == nullptr) return nullptr;
  // The orientation comes from the configuration of the module's screen, not from any window.
  const BOOL h = Lcd(e->iScreen).bHorizontal ? TRUE : FALSE;
  const RsrcFormSeq_t* p = _RsrcFormGetItemEx(mid, iForm, item, h);
  // The other orientation's table is the fallback, so a module with only portrait tables is served
  // in landscape too.
  return p != nullptr ? p : _RsrcFormGetItemEx(mid, iForm, item, !h);
}

INT32 __RsrcFormCalcValue(HWIN hParent, const RsrcFormSeq_t* pItem, INT32 index, INT32 iScreen,
                          INT32 layoutDir) {
  // For the word 0x0007FFCE the command is 7 and the margin -50, so form_cmd_center_x gives 70 for
  // a reference width of 240.
  const INT32 c = CmdOf(pItem[index]);
  // Words without a valid command are plain signed numbers; 0xFFFFFFFF has command -1 and comes
  // back as -1.
  if (!__IS_VALID_CMD(c)) return FORM_GET_VAL(pItem[index]);
  // Catches a table whose row order no longer matches the command numbers, before a wrong function
  // is called.
  if (__cmdTbl[c].cmd != c) {
    _SysSaveAssertMsg("%d != %d", __cmdTbl[c].cmd, c);
    ASSERT_TEXT(FALSE, "__cmdTbl[cmd].cmd == cmd");
    return Margin(pItem, index);
  }
  return __cmdTbl[c].fn(hParent, pItem, index, iScreen, layoutDir);
}

INT32 __RsrcFormCalcItemValue(HWIN hParent, const RsrcFormSeq_t* pFormItem, INT32 param,
                              INT32 iScreen) {
  // A null item yields 0, so RSRC_FORM_CALC_XYWH gives a zero rectangle for an item that was not
  // found.
  if (!REQUIRE(pFormItem != NULL)) return 0;
  return __RsrcFormCalcValue(hParent, pFormItem, param, iScreen,
                             RsrcFormGetLayoutDirection(hParent, iScreen));
}

INT32 RsrcFormGetLayoutDirection(HWIN hWin, INT32 iScreen) {
  VEZU::CWmWindow* w = WindowOf(hWin);
  // The orientation of a live window takes precedence over the configuration. The result can be
  // used both as a FORM_SCR_ value and as a table index.
  if (w != nullptr) return IsHorizontalWindow(w) ? 1 : 0;
  return Lcd(iScreen).bHorizontal ? 1 : 0;
}

static BOOL Measure(HWIN hParent, INT32 d, const RsrcFormSeq_t* item, INT32 iScreen,
                    WmRect* pRcOut) {
  // The four words are evaluated independently but with the same direction. Nothing is clipped, so
  // positions and sizes may be negative or lie beyond the screen.
  pRcOut->x = __RsrcFormCalcValue(hParent, item, FORM_PARAM_XPOS, iScreen, d);
  pRcOut->y = __RsrcFormCalcValue(hParent, item, FORM_PARAM_YPOS, iScreen, d);
  pRcOut->w = __RsrcFormCalcValue(hParent, item, FORM_PARAM_WI, iScreen, d);
  pRcOut->h = __RsrcFormCalcValue(hParent, item, FORM_PARAM_HI, iScreen, d);
  return TRUE;
}

BOOL RsrcFormMeasureWindowRect(HWIN hParent, INT32 mid, INT32 iForm, INT32 iItem, WmRect* pRcOut) {
  if (!REQUIRE(pRcOut != NULL)) return FALSE;
  const RsrcFormSeq_t* item = RsrcFormGetItem(mid, iForm, iItem);
  // When the item is missing the caller's rectangle is left untouched.
  if (item == nullptr) return FALSE;
  const INT32 screen = _RsrcFormGetScreen(mid);
  return Measure(hParent, RsrcFormGetLayoutDirection(hParent, screen), item, screen, pRcOut);
}

BOOL RsrcFormMeasureWindowRectByDireciton(HWIN hParent, INT32 iLayoutDir, INT32 mid, INT32 iForm,
                                          INT32 iItem, WmRect* pRcOut) {
  if (!REQUIRE(pRcOut != NULL)) return FALSE;
  const RsrcFormSeq_t* item = RsrcFormGetItem(mid, iForm, iItem);
  if (item == nullptr) return FALSE;
  const INT32 screen = _RsrcFormGetScreen(mid);
  INT32 d = iLayoutDir;
  // An invalid direction is reported and then replaced by the one of the parent or the screen, so
  // measuring still goes on.
  if (!ASSERT_TEXT(d == FORM_SCR_HORIZONTAL || d == FORM_SCR_VERTICAL,
                   "iLayoutDir == FORM_SCR_HORIZONTAL || iLayoutDir == FORM_SCR_VERTICAL"))
    d = RsrcFormGetLayoutDirection(hParent, screen);
  return Measure(hParent, d, item, screen, pRcOut);
}

BOOL RsrcFormWindowSetForm(HWIN hWin, INT32 mid, INT32 iForm, INT32 iItem) {
  VEZU::CWmWindow* w = WindowOf(hWin);
  if (w == nullptr) {
    SysDebugPrintf(RSRC_CODE_LOG, "RsrcFormWindowSetForm: Error: Invalid Window Handle\n");
    return FALSE;
  }
  WmForm_t form;
  std::memset(&form, 0, sizeof(form));
  form.used = 1;
  form.iApp = mid;
  form.iForm = iForm;
  form.iItem = iItem;
  // The sequences are copied only for a window with a live parent. Otherwise the record names the
  // form, but its layouts stay zero with bInit unset.
  if (WindowOf(ParentOf(hWin)) != nullptr) {
    const RsrcFormSeq_t* p = _RsrcFormGetItemEx(mid, iForm, iItem, FALSE);
    const RsrcFormSeq_t* l = _RsrcFormGetItemEx(mid, iForm, iItem, TRUE);
    // After these two lines either both pointers are set or neither is, so testing p alone is
    // enough below.
    if (p == nullptr) p = l;
    if (l == nullptr) l = p;
    if (p != nullptr) {
      // Copies the id, the length, x, y, w and h to the same positions, so that Measure can read
      // the copy with the FORM_PARAM_ offsets like the original.
      for (int i = 0; i < 6; ++i) {
        form.Layout[0].FormSeq[i] = p[i];
        form.Layout[1].FormSeq[i] = l[i];
      }
      form.Layout[0].bInit = TRUE;
      form.Layout[1].bInit = TRUE;
    }
  }
  // The record is stored even when no sequence was found, so RsrcFormWindowHasForm reports the
  // window either way.
  w->SetWindowForm(form);
  SysDebugPrintf(RSRC_CODE_TRACE, "RsrcForm Load: %s(%x) : %s(%d),item (%d) !\n",
                 _RsrcFormGetScreenName(mid), (unsigned)mid, _RsrcFormGetFormName(mid, iForm),
                 iForm, iItem);
  return TRUE;
}

BOOL RsrcFormWindowGetRect(HWIN hWin, WmRect* pRect) {
  VEZU::CWmWindow* w = WindowOf(hWin);
  if (w == nullptr || pRect == nullptr) return FALSE;
  const WmForm_t& form = w->GetWindowForm();
  if (form.used != 1) return FALSE;
  const INT32 screen = w->GetDestinationScreen();
  // The window's present orientation selects both the stored layout and the direction, so calling
  // this again after a rotation gives the new rectangle. Only the copy in the window is used, so
  // the module's registration is not needed.
  const INT32 d = IsHorizontalWindow(w) ? 1 : 0;
  return Measure(ParentOf(hWin), d, form.Layout[d].FormSeq, screen, pRect);
}

BOOL RsrcFormWindowHasForm(HWIN hWin) {
  VEZU::CWmWindow* w = WindowOf(hWin);
  return w != nullptr && w->GetWindowForm().used == 1 ? TRUE : FALSE;
}

INT32 RsrcFormSetCurrentScreen(INT32 iScrType) {
  // Any value other than 1 counts as portrait.
  RsrcFormCurrentScrDir = iScrType == 1 ? 1 : 0;
  return RsrcFormCurrentScrDir;
}

BOOL RsrcFormRegisterShapeCallback(RsrcFormShapeFn fpShape) {
  // Replaces an earlier callback; passing null brings back the fallback in form_cmd_gshape.
  fp_global_shape = fpShape;
  return TRUE;
}

INT32 _RsrcFormGetScreen(INT32 mid) {
  const RsrcFormScr_t* e = FindForm(mid);
  return e != nullptr ? e->iScreen : -1;
}

const char* _RsrcFormGetScreenName(INT32 mid) {
  const RsrcFormScr_t* e = FindForm(mid);
  // Never null, so the result can go straight into a %s.
  return e != nullptr && e->psz_name != nullptr ? e->psz_name : "None";
}

const char* _RsrcFormGetFormName(INT32 mid, INT32 iForm) {
  const RsrcFormScr_t* e = FindForm(mid);
  if (e == nullptr) return "Invalid";
  // The portrait names are searched before the landscape ones. An unknown form gives a text and no
  // assertion, so this suits log lines.
  for (int o = 0; o < 2; ++o) {
    const RsrcForm_t* t = e->p_form_list[o];
    if (t == nullptr) continue;
    for (INT32 i = 1; t[i].id != -1; ++i)
      if (t[i].id == iForm) return t[i].p_name;
  }
  return "Invalid";
}

// ---- Integer tables --------------------------------------------------------------------------

void RsrcInt32Init(INT32 mid, const char* psz_name, const RsrcInt32_t* p_Int32list1,
                   const RsrcInt32_t* p_Int32list2, INT32 iScreen) {
  // Slots are chosen as in RsrcFormInit: the module's own if it has one, else the first free one.
  RsrcInt32Scr_t* e = FindInt(mid);
  if (e != nullptr) {
    SysDebugPrintf(RSRC_CODE_LOG,
                   "RsrcInt32Init:Warning !!! Find same DID(%d) , this is already initialized\n",
                   mid);
  } else {
    for (RsrcInt32Scr_t& f : RsrcInt32ScrList)
      if (f.id == -1) {
        e = &f;
        break;
      }
    if (e == nullptr) {
      _SysSaveAssertMsg("RsrcFormInit: NB_SCREEN_LIST(%d) is full", RSRC_INT32_SCREEN_LIST_MAX);
      ASSERT_TEXT(FALSE, "RsrcInt32Init: the screen list has a free entry");
      return;
    }
  }
  e->id = mid;
  e->psz_name = psz_name;
  e->iScreen = iScreen;
  // No sizes are kept here; RsrcInt32GetItemEx counts the rows at each lookup.
  e->p_val_list[0] = p_Int32list1;
  e->p_val_list[1] = p_Int32list2;
  PrintIntRegistry();
}

void RsrcInt32Release(INT32 mid) {
  RsrcInt32Scr_t* e = FindInt(mid);
  if (!ASSERT_TEXT(e != nullptr, "RsrcInt32Release: the module is registered")) return;
  std::memset(e, 0, sizeof(*e));
  e->id = e->iScreen = -1;
}

INT32 RsrcInt32GetItemEx(INT32 mid, INT32 iItemIdx, BOOL bhorizontal) {
  const RsrcInt32Scr_t* e = FindInt(mid);
  // An unknown module and an unknown item both give -1, the same as a stored value of -1 would.
  if (e == nullptr) {
    _SysSaveAssertMsg("RsrcInt32GetItem : cannot found mid(%d)\n", mid);
    REQUIRE_TEXT(FALSE, "the module has integer tables");
    return -1;
  }
  if (bhorizontal) {
    RsrcFormCurrentScrDir = 1;
    // A missing landscape list is replaced by the portrait one, and the shared direction is set
    // back to match.
    if (e->p_val_list[1] == nullptr) {
      RsrcFormCurrentScrDir = 0;
      SysDebugPrintf(RSRC_CODE_LOG, "RsrcInt32GetItem: %s HORIZONTAL is not valid \n", e->psz_name);
    }
  } else {
    RsrcFormCurrentScrDir = 0;
  }
  const RsrcInt32_t* list = e->p_val_list[RsrcFormCurrentScrDir];
  if (list == nullptr) list = e->p_val_list[0];
  // The fallback works one way only: a portrait request is not served from a landscape list.
  if (list == nullptr) return -1;
  // A direct hit needs the row to lie before the closing row.
  INT32 rows = 1;
  while (list[rows].id != -1) ++rows;
  // rows is the index of the closing row, so list[iItemIdx] is read only for real rows. With three
  // values rows is 4, and indexes 1 to 3 can hit directly.
  if (iItemIdx >= 1 && iItemIdx < rows && list[iItemIdx].id == iItemIdx)
    return list[iItemIdx].value;
  SysDebugPrintf(RSRC_CODE_LOG,
                 "RsrcInt32GetItem: RInt(mid[%d],iItemIdx[%d]) is missed.. Searching...\n", mid,
                 iItemIdx);
  // Lists with gaps or another order still work, at the cost of a log line and a full search.
  for (INT32 i = 1; list[i].id != -1; ++i)
    if (list[i].id == iItemIdx) {
      SysDebugPrintf(RSRC_CODE_LOG,
                     "RsrcInt32GetItem: RInt(mid[%d],iItemIdx[%d,%s]) found(%d).. value(%d)...\n",
                     mid, iItemIdx, list[i].psz_name, i, list[i].value);
      return list[i].value;
    }
  _SysSaveAssertMsg("RsrcInt32GetItem(mid[%d],iItemIdx[%d]):is not valid\n", mid, iItemIdx);
  REQUIRE_TEXT(FALSE, "iItemIdx is in the list");
  return -1;
}

INT32 RsrcInt32GetItem(INT32 mid, INT32 iItemIdx) {
  const RsrcInt32Scr_t* e = FindInt(mid);
  // An unregistered module gets the portrait direction here, and RsrcInt32GetItemEx then reports
  // it.
  const BOOL h = e != nullptr && Lcd(e->iScreen).bHorizontal == 1 ? TRUE : FALSE;
  return RsrcInt32GetItemEx(mid, iItemIdx, h);
}
