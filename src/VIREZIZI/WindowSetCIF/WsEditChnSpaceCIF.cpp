// The Chinese input front end's IME space (WsEditChnCommonCIF.h): the room
// made for the selection box while it is open (the edit window, its
// container or a neighbour shrunk, moved or scrolled so that the edit
// window stays visible above the box), the transparent label window laid
// over the box to take its touches, and the hooks on the container by
// which touches on the box and the keys of a spelling reach the front end
// even where the container would take them. Closing the box undoes all of
// it from what the editor's settings recorded.
//
// File-static state: the hooked container (one at a time) and the height
// of a dialog's last item before it was collapsed. Everything runs on the
// window system's task.
//
// Belongs to the widget set's flat function interface (Chinese input front
// end); relies on the front end's edit window lookup and settings
// (WsEditChnEdit.h), the dialog, label and scroll widgets, the edit field
// and edit area key procedures and the window core's per-window handlers.
#include <cstring>

#include "CWsDialogEx.h"
#include "CWsEditArea.h"
#include "CWsEditField.h"
#include "WsEditAreaCIF.h"
#include "WsEditChnCommonCIF.h"
#include "WsEditChnEdit.h"
#include "WsEditFieldCIF.h"
#include "WsLabelCIF.h"
#include "WsScrollCIF.h"
#include "wmtext/WmImeChn.h"

// The window core's per-window key and touch handlers (WmWinCore.h, whose
// screen names clash with the resource manager's in one file).
BOOL WmHookWindowKeyPressedHandler(HWIN hWin, WmHandleEvent handleEvent);
BOOL WmRemoveWindowKeyPressedHandler(HWIN hWin, WmHandleEvent handleEvent);
BOOL WmCallFirstKeyPressedHandler(WmState* pState, WmEvent* pEvent);
BOOL WmHookWindowTouchPressedHandler(HWIN hWin, WmHandleEvent handleEvent);
BOOL WmRemoveWindowTouchPressedHandler(HWIN hWin, WmHandleEvent handleEvent);
BOOL WmHookWindowTouchReleasedHandler(HWIN hWin, WmHandleEvent handleEvent);
BOOL WmRemoveWindowTouchReleasedHandler(HWIN hWin, WmHandleEvent handleEvent);
BOOL WmCallFirstTouchPressedHandler(WmState* pState, WmEvent* pEvent);
BOOL WmCallNextTouchPressedHandler(WmState* pState, WmEvent* pEvent);
BOOL WmCallFirstTouchReleasedHandler(WmState* pState, WmEvent* pEvent);
BOOL WmCallNextTouchReleasedHandler(WmState* pState, WmEvent* pEvent);

namespace {

VEZU::CWmWindowManager* getManager = nullptr;

struct ChnSpaceStaticInit {
  ChnSpaceStaticInit() { getManager = VEZU::CWmWindowManager::GetInstance(); }
} __sti___22_WsEditChnSpaceCIF_cpp;

// The container whose key handler is hooked now, and the height of a
// dialog's last item before it was collapsed (0: none).
HWIN hWinHooked = -1;
int nTempHeight = 0;

}  // namespace

// ====================================================================================
// IME space, label window and the container's key hook
// ====================================================================================

namespace {

WmEventMapEntry __gEditChnLabelEventMap[] = {
    {EV_DRAW, EV_DRAW, _WsEditChnLabelDrawProc},
    {EV_DESTROY, EV_DESTROY, _WsEditChnLabelDestroyProc},
    {EV_TOUCH_PRESSED, EV_TOUCH_PRESSED, _WsEditChnLabelTouchPressedProc},
    {EV_TOUCH_RELEASED, EV_TOUCH_RELEASED, _WsEditChnLabelTouchReleasedProc},
    {0xFFFF, 0xFFFF, nullptr},
};

constexpr int kChnLabelStyle = 0x8000;

// Hooking a container: its touch handlers (touches on the box reach the
// label) and its key handler.
void ChnHook(HWIN hWin) {
  hWinHooked = hWin;
  WmHookWindowTouchPressedHandler(hWin, _WsHookEditChnCommonTouchPressedProc);
  WmHookWindowTouchReleasedHandler(hWin, _WsHookEditChnCommonTouchReleasedProc);
  WmHookWindowKeyPressedHandler(hWin, _WsHookEditChnCommonKeyPressedProc);
}

void ChnUnhook(HWIN hWin) {
  if (getManager->IsWindowValid(hWin)) {
    WmRemoveWindowTouchPressedHandler(hWin, _WsHookEditChnCommonTouchPressedProc);
    WmRemoveWindowTouchReleasedHandler(hWin, _WsHookEditChnCommonTouchReleasedProc);
    WmRemoveWindowKeyPressedHandler(hWin, _WsHookEditChnCommonKeyPressedProc);
  }
  hWinHooked = -1;
}

// The box rectangle of the IME space (screen coordinates): across the
// bottom of the main window's client area.
WmRect ChnSpaceBox(HWIN hWinEdit) {
  VEZU::CWmWindow* pMain = getManager->GetWindow(ChnMainOf(hWinEdit));
  const int h = WsGetEditChnCommonSelBoxHeight();
  if (pMain == nullptr) return WmRect{0, 0, 0, h};
  const WmRect c = ChnClientAbs(pMain);
  return WmRect{c.x, c.y + c.h - h, c.w, h};
}

// The label over the box, in the edit window's coordinates.
void ChnMoveLabel(const ChnEdit& e, HWIN hLabel) {
  VEZU::CWmWindow* pLabel = getManager->GetWindow(hLabel);
  if (pLabel == nullptr) return;
  const WmRect box = ChnSpaceBox(e.hWin);
  const WmRect& a = e.pWin->GetAbsRect();
  const WmRect& c = e.pWin->GetClientRect();
  WmRect r{box.x - a.x - c.x, box.y - a.y - c.y, box.w, box.h};
  getManager->SetWindowRect(hLabel, &r);
}

// An edit field in a label whose parent is a simple window.
BOOL ChnIsLabelInSimple(const ChnEdit& e) {
  VEZU::CWmWindow* pParent = ChnParentOf(e);
  if (e.type != WINDOW_EDITFIELD || ChnTypeOf(pParent) != WINDOW_LABEL) return FALSE;
  return ChnTypeOf(pParent->GetParentWindow()) == WINDOW_SIMPLE;
}

BOOL ChnSetEditHeight(const ChnEdit& e, int h) {
  WmRect r = e.pWin->GetWindowRect();
  r.h = h;
  return getManager->SetWindowRect(e.hWin, &r);
}

// A dialog-ex container: the record of its scroll and of the edit's
// height; for Chinese input with the focus, room is made when the dialog is
// lower than the edit and the box: a tall edit area gives up the box's
// height, else the dialog scrolls by what is missing and its last item
// (not the edit) collapses.
void ChnOpenInDialogEx(const ChnEdit& e, CWsDialogEx* d, BOOL bFocused, int H) {
  CWsEdit* p = e.pEdit;
  if (ChnGet(p, SEAM_bScrollChanged) != 0 || ChnGet(p, SEAM_bHeightChanged) != 0) return;
  VEZU::CWmWindow* pFirst = getManager->GetWindow(d->GetFirstItem());
  const int firstY = pFirst != nullptr ? pFirst->GetWindowRect().y : 0;
  ChnSet(p, SEAM_nScrollHeightOld, firstY);
  ChnSet(p, SEAM_nScrollHeightNew, firstY);
  const WmRect er = e.pWin->GetWindowRect();
  ChnSet(p, SEAM_nOldHeight, er.h);
  ChnSet(p, SEAM_nNewHeight, er.h);
  int posMin = 0, posMax = 0, pos = 0;
  if (getManager->IsWindowValid(d->GetHWinScroll())) {
    WsGetScrollRange(d->GetHWinScroll(), &posMin, &posMax);
    pos = WsGetScrollPos(d->GetHWinScroll());
  }
  ChnSet(p, SEAM_nBackupScrollMax, posMax);
  ChnSet(p, SEAM_nBackupScrollPos, pos);
  const BOOL bChinese = ChnIsChineseMode(p->GetInputMode()) || ChnIsHwrType(p->GetInputType());
  const int dialogH = d->GetWindowRect().h;
  if (!bChinese || !bFocused || dialogH >= er.y + er.h + H) return;
  int editH = er.h;
  if (e.type == WINDOW_EDITAREA && er.h + H > dialogH) {
    editH = er.h - H;
    ChnSetEditHeight(e, editH);
    ChnSet(p, SEAM_bHeightChanged, 1);
    ChnSet(p, SEAM_nNewHeight, editH);
    if (dialogH >= er.y + editH + H) return;
  }
  ChnSet(p, SEAM_bScrollChanged, 1);
  d->SetScrollHeight(er.y + editH + H - dialogH);
  VEZU::CWmWindow* pLast = getManager->GetWindow(d->GetLastItem());
  if (pLast != nullptr && pLast->GetHandle() != e.hWin && nTempHeight == 0) {
    WmRect lr = pLast->GetWindowRect();
    nTempHeight = lr.h;
    lr.h = 0;
    getManager->SetWindowRect(pLast->GetHandle(), &lr);
  }
  pFirst = getManager->GetWindow(d->GetFirstItem());
  ChnSet(p, SEAM_nScrollHeightNew, pFirst != nullptr ? pFirst->GetWindowRect().y : 0);
}

// Undoes ChnOpenInDialogEx: the dialog scrolls back, the edit and the last
// item get their heights back.
void ChnCloseInDialogEx(const ChnEdit& e, CWsDialogEx* d) {
  CWsEdit* p = e.pEdit;
  if (ChnGet(p, SEAM_bScrollChanged) != 0) {
    ChnSet(p, SEAM_bScrollChanged, 0);
    VEZU::CWmWindow* pFirst = getManager->GetWindow(d->GetFirstItem());
    if (pFirst != nullptr && pFirst->GetWindowRect().y < ChnGet(p, SEAM_nScrollHeightOld))
      d->SetScrollHeight(ChnGet(p, SEAM_nScrollHeightNew) - ChnGet(p, SEAM_nScrollHeightOld));
  }
  if (ChnGet(p, SEAM_bHeightChanged) != 0) {
    ChnSet(p, SEAM_bHeightChanged, 0);
    if (e.pWin->GetWindowRect().h < ChnGet(p, SEAM_nOldHeight))
      ChnSetEditHeight(e, ChnGet(p, SEAM_nOldHeight));
  }
  VEZU::CWmWindow* pLast = getManager->GetWindow(d->GetLastItem());
  if (pLast != nullptr && pLast->GetHandle() != e.hWin && nTempHeight != 0 &&
      pLast->GetWindowRect().h < nTempHeight) {
    WmRect lr = pLast->GetWindowRect();
    lr.h = nTempHeight;
    getManager->SetWindowRect(pLast->GetHandle(), &lr);
  }
  nTempHeight = 0;
}

}  // namespace

BOOL WsSetEditChnCommonIMESpace(HWIN hWinEdit, BOOL bFocused, BOOL bDraw) {
  (void)bDraw;
  if (!ChnVerify(hWinEdit)) return FALSE;
  ChnEdit e;
  if (!ChnLookup(hWinEdit, e)) return FALSE;
  CWsEdit* p = e.pEdit;
  if (ChnGet(p, SEAM_bDrawSelectionBox) == 0 || ChnGet(p, SEAM_bProcessIMESpace) != 0) return FALSE;
  ChnSet(p, SEAM_bProcessIMESpace, 1);
  const int H = WsGetEditChnCommonSelBoxHeight();
  HWIN hLabel = (HWIN)ChnGet(p, SEAM_hWinChnLabel);
  if (!getManager->IsWindowValid(hLabel)) {
    const WmRect box = ChnSpaceBox(hWinEdit);
    const WmRect& a = e.pWin->GetAbsRect();
    const WmRect& c = e.pWin->GetClientRect();
    SysDebugPrintf(kChnDebug, "__WsDrawEditChnCommonSelectionBox : WsCreateLabel() is called\n");
    hLabel = WsCreateLabel(hWinEdit, kChnLabelStyle, box.x - a.x - c.x, box.y - a.y - c.y, box.w,
                           box.h, __gEditChnLabelEventMap);
    if (hLabel < 0 || !getManager->IsWindowValid(hLabel)) {
      SysDebugPrintf(kChnDebug, "__WsDrawEditChnCommonSelectionBox : WsCreateLabel() failed\n");
      ChnSet(p, SEAM_bProcessIMESpace, 0);
      return FALSE;
    }
    VEZU::CWmWindow* pLabel = getManager->GetWindow(hLabel);
    pLabel->SetDoClipping(FALSE);
    pLabel->SetTouchEnable(TRUE);
    ChnSet(p, SEAM_hWinChnLabel, hLabel);
  }
  // The container. An edit field in a label inside a simple window moves
  // up by the box's height and the simple window gives it up; the label
  // gets the key hook. An edit area linked to its on-screen keypad, or one
  // in a simple window, is not key-hooked (the simple window's touch hooks
  // belong to the touch part of the front end); any other container gets
  // the key hook, so that keys of a spelling reach the edit, and an edit
  // window taller than the box gives up the box's height. Dialogs, popups,
  // Flash windows and the application-specific containers are not treated
  // apart here.
  //
  // A second opening while the space is made keeps the first record:
  // recording the changed sizes again would shrink the windows once more
  // and lose their sizes for the closing.
  VEZU::CWmWindow* pParent = ChnParentOf(e);
  VEZU::CWmWindow* pGrand = pParent != nullptr ? pParent->GetParentWindow() : nullptr;
  const BOOL bKeypad = e.type == WINDOW_EDITAREA && p->IsLinkedToVirtualKeyPad() &&
                       getManager->IsWindowValid(p->GetVirtualKeypadWindow());
  const BOOL bSimpleArea = e.type == WINDOW_EDITAREA && ChnTypeOf(pParent) == WINDOW_SIMPLE;
  if (hWinHooked != -1) ChnUnhook(hWinHooked);
  if (pParent != nullptr && !bKeypad && !bSimpleArea) ChnHook(pParent->GetHandle());
  CWsDialogEx* pDialog =
      ChnTypeOf(pParent) == WINDOW_DIALOGEX ? dynamic_cast<CWsDialogEx*>(pParent) : nullptr;
  if (pDialog != nullptr) {
    ChnOpenInDialogEx(e, pDialog, bFocused, H);
  } else if (ChnIsLabelInSimple(e)) {
    if (ChnGet(p, SEAM_bHeightChanged) == 0) {
      WmRect er = e.pWin->GetWindowRect();
      er.y -= H;
      getManager->SetWindowRect(e.hWin, &er);
      WmRect sr = pGrand->GetWindowRect();
      ChnSet(p, SEAM_nOldHeight, sr.h);
      sr.h -= H;
      getManager->SetWindowRect(pGrand->GetHandle(), &sr);
      ChnSet(p, SEAM_bHeightChanged, 1);
      ChnSet(p, SEAM_nNewHeight, sr.h);
    }
  } else if (ChnGet(p, SEAM_bHeightChanged) == 0) {
    const int editH = e.pWin->GetWindowRect().h;
    ChnSet(p, SEAM_nOldHeight, editH);
    ChnSet(p, SEAM_nNewHeight, editH);
    if (editH > H) {
      ChnSetEditHeight(e, editH - H);
      ChnSet(p, SEAM_bHeightChanged, 1);
      ChnSet(p, SEAM_nNewHeight, editH - H);
    }
  }
  ChnMoveLabel(e, hLabel);
  if (_WsEnabledEditChnCommonDrawing(hWinEdit, FALSE)) ChnDrawAndShow(hWinEdit, TRUE);
  ChnSet(p, SEAM_bProcessIMESpace, 0);
  return TRUE;
}

BOOL WsDeleteEditChnCommonIMESpace(HWIN hWinEdit, BOOL bShow) {
  if (!ChnVerify(hWinEdit)) return FALSE;
  ChnEdit e;
  if (!ChnLookup(hWinEdit, e)) return FALSE;
  CWsEdit* p = e.pEdit;
  const WsEditInputMode mode = p->GetInputMode();
  if (mode == EDIT_INPUTMODE_SYMBOL && !ChnIsHwrType(p->GetInputType())) return FALSE;
  if (ChnGet(p, SEAM_bProcessIMESpace) != 0 || ChnGet(p, SEAM_bInputSymbolInPY) != 0) return FALSE;
  ChnSet(p, SEAM_bProcessIMESpace, 1);
  void* pIme = p->GetImeState();
  if (ChnGet(p, SEAM_bDrawSelectionBox) != 0) {
    if (mode == EDIT_INPUTMODE_CHINESE_S_Stroke || mode == EDIT_INPUTMODE_CHINESE_T_Stroke) {
      ChnResetSelection(p, TRUE, 0);
    } else {
      ChnResetSelection(p, TRUE, 0);
      ChnSpellRange0(p);
      if (mode != EDIT_INPUTMODE_CHINESE_Pinyin) p->SetHwrDisPredict(FALSE);
    }
    if (pIme != nullptr) ChnClearAllSpelling(pIme);
  }
  const HWIN hLabel = (HWIN)ChnGet(p, SEAM_hWinChnLabel);
  ChnSet(p, SEAM_hWinChnLabel, -1);
  if (getManager->IsWindowValid(hLabel))
    getManager->_DestroyWindow(hLabel, FALSE, FALSE, __FILE__, __LINE__);
  if (hWinHooked != -1) ChnUnhook(hWinHooked);
  VEZU::CWmWindow* pParent = ChnParentOf(e);
  CWsDialogEx* pDialog =
      ChnTypeOf(pParent) == WINDOW_DIALOGEX ? dynamic_cast<CWsDialogEx*>(pParent) : nullptr;
  if (pDialog != nullptr) {
    ChnCloseInDialogEx(e, pDialog);
  } else if (ChnGet(p, SEAM_bHeightChanged) != 0) {
    ChnSet(p, SEAM_bHeightChanged, 0);
    if (ChnIsLabelInSimple(e)) {
      // The edit back down, the simple window its height back.
      const int H = WsGetEditChnCommonSelBoxHeight();
      WmRect er = e.pWin->GetWindowRect();
      er.y += H;
      getManager->SetWindowRect(e.hWin, &er);
      VEZU::CWmWindow* pSimple = ChnParentOf(e)->GetParentWindow();
      WmRect sr = pSimple->GetWindowRect();
      sr.h = ChnGet(p, SEAM_nOldHeight);
      getManager->SetWindowRect(pSimple->GetHandle(), &sr);
    } else {
      ChnSetEditHeight(e, ChnGet(p, SEAM_nOldHeight));
    }
  }
  ChnSet(p, SEAM_bScrollChanged, 0);
  if (bShow && _WsEnabledEditChnCommonDrawing(hWinEdit, FALSE)) ChnDrawAndShow(hWinEdit, TRUE);
  ChnSet(p, SEAM_bProcessIMESpace, 0);
  return TRUE;
}

BOOL _WsEditChnLabelDrawProc(WmState* pState, WmEvent* pEvent) {
  (void)pState;
  if (pEvent == nullptr) return TRUE;
  const HWIN hLabel = pEvent->draw.hDestWindow;
  if (!ChnVerify(hLabel, "__WsVerifyWindow(hWinChnLabel)", "hDestWindow = %d\n")) return TRUE;
  VEZU::CWmWindow* pLabel = getManager->GetWindow(hLabel);
  VEZU::CWmWindow* pEdit = pLabel->GetParentWindow();
  const HWIN hWinEdit = pEdit != nullptr ? pEdit->GetHandle() : -1;
  if (!ChnVerify(hWinEdit, "__WsVerifyWindow(hWinEdit)", "hDest = %d\n")) return TRUE;
  WsDrawEditChnCommonSpellBox(hWinEdit);
  return TRUE;
}

BOOL _WsEditChnLabelDestroyProc(WmState* pState, WmEvent* pEvent) {
  (void)pState;
  if (pEvent == nullptr) return TRUE;
  VEZU::CWmWindow* pLabel = getManager->GetWindow(pEvent->control.hDestWindow);
  if (pLabel == nullptr) return TRUE;
  VEZU::CWmWindow* pEdit = pLabel->GetParentWindow();
  ChnEdit e;
  if (pEdit == nullptr || !ChnLookup(pEdit->GetHandle(), e)) return TRUE;
  if ((HWIN)ChnGet(e.pEdit, SEAM_hWinChnLabel) != pLabel->GetHandle()) return TRUE;
  ChnSet(e.pEdit, SEAM_hWinChnLabel, -1);
  WsDeleteEditChnCommonIMESpace(e.hWin, FALSE);
  return TRUE;
}

BOOL _WsHookEditChnCommonKeyPressedProc(WmState* pState, WmEvent* pEvent) {
  if (pEvent == nullptr) return FALSE;
  const HWIN hWinEdit = pEvent->key.hDestWindow;
  if (!ChnVerify(hWinEdit)) return FALSE;
  ChnEdit e;
  const HWIN hHooked = hWinHooked;
  BOOL bResult = FALSE;
  if (ChnLookup(hWinEdit, e) &&
      getManager->IsWindowValid((HWIN)ChnGet(e.pEdit, SEAM_hWinChnLabel)) &&
      WsIsEditChnCommonInputModeActive(hWinEdit, EV_KEY_PRESSED, pEvent->key.keyCode)) {
    ChnUnhook(hHooked);
    bResult = e.type == WINDOW_EDITAREA ? __WsEditAreaKeyProc(hWinEdit, pState, pEvent)
                                        : __WsEditFieldKeyProc(hWinEdit, pState, pEvent);
    if (getManager->IsWindowValid(hHooked)) ChnHook(hHooked);
    if (!bResult)
      SysDebugPrintf(kChnDebug,
                     "_WsHookEditChnCommonKeyPressedProc: to fail to pass the keypressed event "
                     "to other window\n");
    return bResult;
  }
  ChnUnhook(hHooked);
  if (e.pEdit != nullptr && e.type == WINDOW_EDITFIELD && pEvent->key.keyCode == VK_HP_BUTTON2) {
    VEZU::CWmWindow* pParent = ChnParentOf(e);
    if (pParent != nullptr && pParent->GetWindowRect().y < 0)
      WsDeleteEditChnCommonIMESpace(hWinEdit, FALSE);
  }
  bResult = WmCallFirstKeyPressedHandler(pState, pEvent);
  if (getManager->IsWindowValid(hWinEdit) && getManager->IsWindowValid(hHooked)) ChnHook(hHooked);
  if (!bResult)
    SysDebugPrintf(kChnDebug,
                   "_WsHookEditChnCommonKeyPressedProc: to fail to pass the keyReleased event to "
                   "other window\n");
  return bResult;
}

// ====================================================================================
// The container's touch hooks
// ====================================================================================

namespace {

// The container's touch hook: a touch on the box (the label's rectangle)
// goes to the label's procedure with y made relative to the label; any
// other touch to the container's own handlers.
BOOL ChnHookTouch(WmState* pState, WmEvent* pEvent, BOOL bPressed) {
  if (pEvent == nullptr) return FALSE;
  const HWIN hWinCur = pEvent->touch.hDestWindow;
  if (!ChnVerify(hWinCur, "__WsVerifyWindow(hWinCur)", "hWinCur = %d\n")) return FALSE;
  const HWIN hWinFocus = getManager->GetFocusWindow(SCREEN_0);
  if (!ChnVerify(hWinFocus, "__WsVerifyWindow(hWinFocus)", "hWinFocus = %d\n")) return FALSE;
  ChnEdit e;
  if (!ChnLookup(hWinFocus, e)) {
    const BOOL bNext = bPressed ? WmCallNextTouchPressedHandler(pState, pEvent)
                                : WmCallNextTouchReleasedHandler(pState, pEvent);
    if (!bNext)
      SysDebugPrintf(kChnDebug, bPressed ? "_WsHookEditChnCommonTouchPressedProc: to fail to pass "
                                           "the touchpressed event to other window\n"
                                         : "_WsHookEditChnCommonTouchReleasedProc: to fail to "
                                           "pass the touchreleased event to other window\n");
    return bNext;
  }
  VEZU::CWmWindow* pParent = ChnParentOf(e);
  const HWIN hContainer =
      ChnTypeOf(pParent) == WINDOW_POPUP || pParent == nullptr ? hWinCur : pParent->GetHandle();
  const HWIN hLabel = (HWIN)ChnGet(e.pEdit, SEAM_hWinChnLabel);
  VEZU::CWmWindow* pCur = getManager->GetWindow(hWinCur);
  VEZU::CWmWindow* pLabel = getManager->GetWindow(hLabel);
  if (WsIsDrawCHNInputBox(hWinFocus) && pLabel != nullptr && pCur != nullptr) {
    WmRect la = pLabel->GetAbsRect();
    const int x = pEvent->touch.rectX + pCur->GetAbsRect().x;
    const int y = pEvent->touch.rectY + pCur->GetAbsRect().y;
    if (__WsEditChnUtil_IsInRect(&la, x, y)) {
      WmEvent ev = *pEvent;
      ev.touch.hDestWindow = hLabel;
      ev.touch.rectX = (INT16)(x - la.x);
      ev.touch.rectY = (INT16)(y - la.y);
      ChnUnhook(hContainer);
      const BOOL bResult = bPressed ? _WsEditChnLabelTouchPressedProc(pState, &ev)
                                    : _WsEditChnLabelTouchReleasedProc(pState, &ev);
      if (getManager->IsWindowValid(hContainer)) ChnHook(hContainer);
      SysDebugPrintf(kChnDebug, "_WsHookEditChnCommonTouchPressedProc: Bingo~~~\n");
      return bResult;
    }
  }
  ChnUnhook(hContainer);
  const BOOL bResult = bPressed ? WmCallFirstTouchPressedHandler(pState, pEvent)
                                : WmCallFirstTouchReleasedHandler(pState, pEvent);
  if (getManager->IsWindowValid(hContainer)) ChnHook(hContainer);
  if (!bResult)
    SysDebugPrintf(kChnDebug, bPressed ? "__WsHookDialogExKeyPressedProc: to fail to pass the "
                                         "keypressed event to other window\n"
                                       : "__WsHookDialogExKeyReleasedProc: to fail to pass the "
                                         "keyReleased event to other window\n");
  return bResult;
}

}  // namespace

BOOL _WsHookEditChnCommonTouchPressedProc(WmState* pState, WmEvent* pEvent) {
  return ChnHookTouch(pState, pEvent, TRUE);
}

BOOL _WsHookEditChnCommonTouchReleasedProc(WmState* pState, WmEvent* pEvent) {
  return ChnHookTouch(pState, pEvent, FALSE);
}
