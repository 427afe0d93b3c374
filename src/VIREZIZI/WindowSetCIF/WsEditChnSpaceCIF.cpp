// The Chinese input front end's IME space (WsEditChnCommonCIF.h): the room
// made for the selection box while it is open (the edit window, its
// container or a neighbour shrunk, moved or scrolled so that the edit
// window stays visible above the box), the transparent label window laid
// over the box to take its touches, and the hooks on the container by
// which touches on the box and the keys of a spelling reach the front end
// even where the container would take them. Closing the box undoes all of
// it from what the editor's settings recorded. The containers told apart
// are the rows of WsEditChnSpace.def; some are known by the event-handler
// name of the edit window's application.
//
// File-static state: the hooked window (one at a time), the temporary
// simple window made below some containers, the height of a dialog's last
// item before it was collapsed, and whether a Flash neighbour was made
// lower. Everything runs on the window system's task.
//
// Belongs to the widget set's flat function interface (Chinese input front
// end); relies on the front end's edit window lookup and settings
// (WsEditChnEdit.h), the dialog, popup, main, simple, Flash, label and
// scroll widgets, the edit field and edit area key procedures, the layout
// forms and the window core's per-window handlers and touch areas.
#include <cstring>

#include "CWsDialog.h"
#include "CWsDialogEx.h"
#include "CWsEditArea.h"
#include "CWsEditField.h"
#include "CWsMain.h"
#include "CWsPopup.h"
#include "CWsWinSet.h"
#include "RsrcForm.h"
#include "WsConfig.h"
#include "WsEditAreaCIF.h"
#include "WsEditChnCommonCIF.h"
#include "WsEditChnEdit.h"
#include "WsEditFieldCIF.h"
#include "WsFlashCIF.h"
#include "WsLabelCIF.h"
#include "WsScrollCIF.h"
#include "WsSimpleCIF.h"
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

// The window whose handlers are hooked now; the temporary simple window
// below a browser's simple window; the height of a dialog's last item
// before it was collapsed (0: none); a Flash neighbour of a popup made
// lower.
HWIN hWinHooked = -1;
BOOL bHookedKeys = TRUE;
HWIN hWinTempSimple = -1;
// The popup whose touch area the label's box was added as (-1: none).
HWIN hWinTouchAreaPopup = -1;
int nTempHeight = 0;
BOOL bFlashReduceHeight = FALSE;

// The touch area of a popup that takes the touches on the box.
constexpr int kChnPopupTouchArea = 3;
constexpr int kChnLabelStyle = 0x8000;
// The bottom line a Flash neighbour keeps clear of the box.
constexpr int kChnFlashBottom = 144;
// The label's y over a keypad-linked field's box in a dialog.
constexpr int kChnKeypadLabelY = 38;
// Popup and field rectangles of the screen whose Flash neighbour makes room.
constexpr WmRect kChnFlashPopupRect = {9, 29, 301, 151};
constexpr WmRect kChnFlashPopupEditRect = {27, 5, 230, 50};
// The height of the media explorer's second popup.
constexpr int kChnMediaPopupHeight = 240;

WmEventMapEntry __gEditChnLabelEventMap[] = {
    {EV_DRAW, EV_DRAW, _WsEditChnLabelDrawProc},
    {EV_DESTROY, EV_DESTROY, _WsEditChnLabelDestroyProc},
    {EV_TOUCH_PRESSED, EV_TOUCH_PRESSED, _WsEditChnLabelTouchPressedProc},
    {EV_TOUCH_RELEASED, EV_TOUCH_RELEASED, _WsEditChnLabelTouchReleasedProc},
    {0xFFFF, 0xFFFF, nullptr},
};

// ---- The containers (rows of WsEditChnSpace.def) ------------------------------------------

enum ChnSpace : UINT8 {
#define CHN_SPACE(space, parent, edit, when, hook, open, close) space,
#include "WsEditChnSpace.def"
};
enum ChnSpaceEdit : UINT8 { kChnEditField, kChnEditArea, kChnEditAny };
enum ChnSpaceWhen : UINT8 {
  kChnWhenAlways,
  kChnWhenInSimple,       // the parent's parent is a simple window
  kChnWhenInDialogEx,     // ... a dialog
  kChnWhenHorizontal,     // the screen is horizontal
  kChnWhenFlashApp,       // one of the applications with a Flash neighbour
  kChnWhenFlashAppAbove,  // ... whose edit lies in a main window or a simple window's child
  kChnWhenBrowserApp,     // the browser or the social network client
  kChnWhenKeypad,         // the edit area is linked to a valid virtual keypad
};
enum ChnSpaceHook : UINT8 {
  kChnHookNone,
  kChnHookParent,       // the container, touches and keys
  kChnHookParentTouch,  // the container, touches only
  kChnHookMain,         // the main window, touches and keys
  kChnHookFlashApp,     // the Flash neighbour after the edit (the container for two applications)
  kChnHookFlash,        // the Flash container, or the simple window it lies in
};

// What the container's rows work with: the edit, its engine mode, its
// parent and the box's height; the opening's "focused" and the closing's
// "show".
struct ChnRoom {
  ChnEdit e;
  CWsEdit* p;
  VEZU::CWmWindow* pParent;
  HWIN hLabel;
  int H;
  BOOL bChinese;  // a Chinese mode or a handwriting input type
  BOOL bFlag;     // opening: the edit has the focus; closing: show the windows
};

void ChnOpenDialogEx(ChnRoom& r);
void ChnOpenShrink(ChnRoom& r);
void ChnOpenLabelInSimple(ChnRoom& r);
void ChnOpenPopup(ChnRoom& r);
void ChnOpenFlashApp(ChnRoom& r);
void ChnOpenMainFlashApp(ChnRoom& r);
void ChnOpenBrowser(ChnRoom& r);
void ChnOpenSimpleArea(ChnRoom& r);
void ChnOpenFlash(ChnRoom& r);
void ChnOpenKeypadArea(ChnRoom& r);
BOOL ChnCloseDialogEx(ChnRoom& r);
BOOL ChnCloseDialog(ChnRoom& r);
BOOL ChnCloseLabelInSimple(ChnRoom& r);
BOOL ChnClosePopup(ChnRoom& r);
BOOL ChnCloseFlashApp(ChnRoom& r);
BOOL ChnCloseMainFlashApp(ChnRoom& r);
BOOL ChnCloseBrowser(ChnRoom& r);
BOOL ChnCloseShrink(ChnRoom& r);
BOOL ChnCloseFlash(ChnRoom& r);
BOOL ChnCloseKeypadArea(ChnRoom& r);

struct ChnSpaceRow {
  ChnSpace space;
  INT32 parent;
  ChnSpaceEdit edit;
  ChnSpaceWhen when;
  ChnSpaceHook hook;
  void (*open)(ChnRoom&);
  BOOL (*close)(ChnRoom&);
};

constexpr ChnSpaceRow kChnSpaces[] = {
#define CHN_SPACE(space, parent, edit, when, hook, open, close) \
  {space, parent, edit, when, hook, open, close},
#include "WsEditChnSpace.def"
};

// The applications known by their event handler's name.
const char* const kChnFlashApps[] = {"Organizer", "OrgAlarm", "Todo", "FmRadio", "VoiceMemo"};
const char* const kChnBrowserApps[] = {"Browser", "Facebook"};

// The event-handler name of the edit window's application ("" for none).
const char* ChnAppOf(const ChnEdit& e) {
  const char* name = e.pWin->GetEventHanderName();
  return name != nullptr ? name : "";
}

BOOL ChnIsApp(const ChnEdit& e, const char* name) { return strcmp(ChnAppOf(e), name) == 0; }

template <size_t N>
BOOL ChnIsAppOf(const ChnEdit& e, const char* const (&names)[N]) {
  for (const char* name : names)
    if (ChnIsApp(e, name)) return TRUE;
  return FALSE;
}

// The two applications whose Flash neighbour lies beside a simple window
// hook the simple window itself.
BOOL ChnHooksItsContainer(const ChnEdit& e) {
  return ChnIsApp(e, "FmRadio") || ChnIsApp(e, "VoiceMemo");
}

BOOL ChnKeypadLinked(CWsEdit* p) {
  return p->IsLinkedToVirtualKeyPad() && getManager->IsWindowValid(p->GetVirtualKeypadWindow());
}

BOOL ChnWhenHolds(ChnSpaceWhen when, const ChnEdit& e, VEZU::CWmWindow* pParent) {
  VEZU::CWmWindow* pGrand = pParent != nullptr ? pParent->GetParentWindow() : nullptr;
  switch (when) {
    case kChnWhenInSimple:
      return ChnTypeOf(pGrand) == WINDOW_SIMPLE;
    case kChnWhenInDialogEx:
      return ChnTypeOf(pGrand) == WINDOW_DIALOGEX;
    case kChnWhenHorizontal:
      return CWsLibIsScreenHorizontal(e.hWin);
    case kChnWhenFlashApp:
      return ChnIsAppOf(e, kChnFlashApps);
    case kChnWhenFlashAppAbove:
      return ChnIsAppOf(e, kChnFlashApps) &&
             (ChnTypeOf(pParent) == WINDOW_MAIN || ChnTypeOf(pGrand) == WINDOW_SIMPLE);
    case kChnWhenBrowserApp:
      return ChnIsAppOf(e, kChnBrowserApps);
    case kChnWhenKeypad:
      return ChnKeypadLinked(e.pEdit);
    default:
      return TRUE;
  }
}

// The row of the edit window's container.
const ChnSpaceRow& ChnSpaceOf(const ChnEdit& e) {
  VEZU::CWmWindow* pParent = ChnParentOf(e);
  for (const ChnSpaceRow& row : kChnSpaces) {
    if (row.parent != 0 && ChnTypeOf(pParent) != row.parent) continue;
    if (row.edit == kChnEditField && e.type != WINDOW_EDITFIELD) continue;
    if (row.edit == kChnEditArea && e.type != WINDOW_EDITAREA) continue;
    if (ChnWhenHolds(row.when, e, pParent)) return row;
  }
  return kChnSpaces[sizeof(kChnSpaces) / sizeof(kChnSpaces[0]) - 1];
}

// ---- Hooks, windows, the label -------------------------------------------------------------

// Hooking a window: its touch handlers (touches on the box reach the
// label) and, with bKeys, its key handler.
void ChnHook(HWIN hWin, BOOL bKeys = TRUE) {
  if (!getManager->IsWindowValid(hWin)) return;
  hWinHooked = hWin;
  bHookedKeys = bKeys;
  WmHookWindowTouchPressedHandler(hWin, _WsHookEditChnCommonTouchPressedProc);
  WmHookWindowTouchReleasedHandler(hWin, _WsHookEditChnCommonTouchReleasedProc);
  if (bKeys) WmHookWindowKeyPressedHandler(hWin, _WsHookEditChnCommonKeyPressedProc);
}

void ChnUnhook(HWIN hWin) {
  if (getManager->IsWindowValid(hWin)) {
    WmRemoveWindowTouchPressedHandler(hWin, _WsHookEditChnCommonTouchPressedProc);
    WmRemoveWindowTouchReleasedHandler(hWin, _WsHookEditChnCommonTouchReleasedProc);
    if (bHookedKeys) WmRemoveWindowKeyPressedHandler(hWin, _WsHookEditChnCommonKeyPressedProc);
  }
  hWinHooked = -1;
}

// The next window of type `type` after hWin among its siblings; null.
VEZU::CWmWindow* ChnNextSibling(HWIN hWin, INT32 type) {
  for (HWIN h = getManager->GetNextWindowHandle(WINDOWTREE_CREATE_ORDER, hWin);
       h > 0 && getManager->IsWindowValid(h);
       h = getManager->GetNextWindowHandle(WINDOWTREE_CREATE_ORDER, h)) {
    VEZU::CWmWindow* w = getManager->GetWindow(h);
    if (w != nullptr && w->GetWindowType() == type) return w;
  }
  return nullptr;
}

// The window a row hooks.
HWIN ChnHookTarget(const ChnRoom& r, ChnSpaceHook hook) {
  const HWIN hParent = r.pParent != nullptr ? r.pParent->GetHandle() : -1;
  switch (hook) {
    case kChnHookParent:
    case kChnHookParentTouch:
      return hParent;
    case kChnHookMain:
      return ChnMainOf(r.e.hWin);
    case kChnHookFlashApp: {
      if (ChnHooksItsContainer(r.e)) return hParent;
      VEZU::CWmWindow* pFlash = ChnNextSibling(r.e.hWin, WINDOW_FLASH);
      return pFlash != nullptr ? pFlash->GetHandle() : -1;
    }
    case kChnHookFlash: {
      VEZU::CWmWindow* pOuter = r.pParent != nullptr ? r.pParent->GetParentWindow() : nullptr;
      return ChnTypeOf(pOuter) == WINDOW_SIMPLE ? pOuter->GetHandle() : hParent;
    }
    default:
      return -1;
  }
}

// Moves window w by (dx, dy) and makes it dh taller.
void ChnMoveWindow(VEZU::CWmWindow* w, int dx, int dy, int dh = 0) {
  if (w == nullptr) return;
  WmRect rect = w->GetWindowRect();
  rect.x += dx;
  rect.y += dy;
  rect.h += dh;
  getManager->SetWindowRect(w->GetHandle(), &rect);
}

void ChnSetHeight(VEZU::CWmWindow* w, int h) {
  if (w == nullptr) return;
  ChnMoveWindow(w, 0, 0, h - w->GetWindowRect().h);
}

BOOL ChnSameRect(const WmRect& a, const WmRect& b) {
  return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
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

// A rectangle of the screen in the edit window's coordinates.
WmRect ChnInEdit(const ChnEdit& e, WmRect box) {
  const WmRect& a = e.pWin->GetAbsRect();
  const WmRect& c = e.pWin->GetClientRect();
  return WmRect{box.x - a.x - c.x, box.y - a.y - c.y, box.w, box.h};
}

// The label over the box (dy lower).
void ChnMoveLabel(const ChnRoom& r, int dy = 0) {
  VEZU::CWmWindow* pLabel = getManager->GetWindow(r.hLabel);
  if (pLabel == nullptr) return;
  WmRect box = ChnInEdit(r.e, ChnSpaceBox(r.e.hWin));
  box.y += dy;
  getManager->SetWindowRect(r.hLabel, &box);
}

// The label at y (edit coordinates) over the box's width.
void ChnPlaceLabelAt(const ChnRoom& r, int y) {
  VEZU::CWmWindow* pLabel = getManager->GetWindow(r.hLabel);
  if (pLabel == nullptr) return;
  WmRect box = ChnInEdit(r.e, ChnSpaceBox(r.e.hWin));
  box.y = y;
  getManager->SetWindowRect(r.hLabel, &box);
}

// The main window and the edit window drawn and the main window shown,
// when drawing is allowed (bFocused: only for the focused edit).
void ChnDrawn(const ChnEdit& e, BOOL bFocused = FALSE) {
  if (_WsEnabledEditChnCommonDrawing(e.hWin, bFocused)) ChnDrawAndShow(e.hWin, TRUE);
}

void ChnShowMain(const ChnEdit& e) {
  const HWIN hMain = ChnMainOf(e.hWin);
  if (getManager->IsWindowValid(hMain)) getManager->ShowWindow(hMain);
}

void ChnDrawMainAndShow(const ChnEdit& e) {
  const HWIN hMain = ChnMainOf(e.hWin);
  if (!getManager->IsWindowValid(hMain)) return;
  getManager->_DrawWindow(hMain, TRUE, __FILE__, __LINE__);
  getManager->ShowWindow(hMain);
}

// An edit on the virtual keypad is drawn itself while the screen is
// upright (its keypad covers the main window), else with its main window;
// the main window is shown.
void ChnDrawOnKeypad(const ChnEdit& e) {
  getManager->_DrawWindow(ChnLandscape() ? ChnMainOf(e.hWin) : e.hWin, TRUE, __FILE__, __LINE__);
  ChnShowMain(e);
}

// The records of what the space changed, as a fresh opening finds them:
// nothing scrolled or resized, the old and new height the edit's.
void ChnResetRecords(const ChnRoom& r) {
  const int h = r.e.pWin->GetWindowRect().h;
  ChnSet(r.p, SEAM_bScrollChanged, 0);
  ChnSet(r.p, SEAM_bHeightChanged, 0);
  ChnSet(r.p, SEAM_nOldHeight, h);
  ChnSet(r.p, SEAM_nNewHeight, h);
}

BOOL ChnHeightChanged(const ChnRoom& r) { return ChnGet(r.p, SEAM_bHeightChanged) != 0; }

// ---- Opening -------------------------------------------------------------------------------

// A dialog-ex container: the record of its scroll and of the edit's
// height; for Chinese input with the focus, room is made when the dialog is
// lower than the edit and the box: a tall edit area gives up the box's
// height, else the dialog scrolls by what is missing and its last item
// (not the edit) collapses. The composer of one application makes its
// last item lower instead.
void ChnOpenDialogEx(ChnRoom& r) {
  CWsDialogEx* d = dynamic_cast<CWsDialogEx*>(r.pParent);
  if (d == nullptr) return;
  const ChnEdit& e = r.e;
  CWsEdit* p = r.p;
  const int H = r.H;
  VEZU::CWmWindow* pFirst = getManager->GetWindow(d->GetFirstItem());
  const int firstY = pFirst != nullptr ? pFirst->GetWindowRect().y : 0;
  ChnResetRecords(r);
  ChnSet(p, SEAM_nScrollHeightOld, firstY);
  ChnSet(p, SEAM_nScrollHeightNew, firstY);
  int posMin = 0, posMax = 0, pos = 0;
  if (getManager->IsWindowValid(d->GetHWinScroll())) {
    WsGetScrollRange(d->GetHWinScroll(), &posMin, &posMax);
    pos = WsGetScrollPos(d->GetHWinScroll());
  }
  ChnSet(p, SEAM_nBackupScrollMax, posMax);
  ChnSet(p, SEAM_nBackupScrollPos, pos);
  const WmRect er = e.pWin->GetWindowRect();
  const int dialogH = d->GetWindowRect().h;
  VEZU::CWmWindow* pLast = getManager->GetWindow(d->GetLastItem());
  if (pLast != nullptr && pLast->GetHandle() == e.hWin) pLast = nullptr;
  auto firstItemY = [&] {
    VEZU::CWmWindow* w = getManager->GetWindow(d->GetFirstItem());
    return w != nullptr ? w->GetWindowRect().y : 0;
  };
  if (r.bChinese && r.bFlag && dialogH < er.y + er.h + H) {
    int editH = er.h;
    if (e.type == WINDOW_EDITAREA && er.h + H > dialogH) {
      editH = er.h - H;
      ChnSetHeight(e.pWin, editH);
      ChnSet(p, SEAM_bHeightChanged, 1);
      ChnSet(p, SEAM_nNewHeight, editH);
      ChnMoveLabel(r);
      ChnDrawn(e);
      if (dialogH >= er.y + editH + H) {
        ChnSet(p, SEAM_nScrollHeightNew, firstItemY());
        ChnShowMain(e);
        return;
      }
    }
    ChnSet(p, SEAM_bScrollChanged, 1);
    d->SetScrollHeight(er.y + editH + H - dialogH);
    if (e.type == WINDOW_EDITFIELD && ChnKeypadLinked(p))
      ChnPlaceLabelAt(r, kChnKeypadLabelY);
    else
      ChnMoveLabel(r);
    if (pLast != nullptr && nTempHeight == 0) {
      nTempHeight = pLast->GetWindowRect().h;
      ChnSetHeight(pLast, 0);
    }
    ChnDrawn(e);
    ChnSet(p, SEAM_nScrollHeightNew, firstItemY());
    if (_WsEnabledEditChnCommonDrawing(e.hWin, TRUE)) ChnShowMain(e);
    return;
  }
  if (e.type == WINDOW_EDITFIELD && ChnIsApp(e, "MySpaceComposer000MySpace") && pLast != nullptr) {
    nTempHeight = pLast->GetWindowRect().h;
    ChnSetHeight(pLast, nTempHeight - H);
  }
  ChnDrawn(e);
}

// An edit taller than the box gives up the box's height (recorded), and
// the label moves to the box.
void ChnShrinkEdit(ChnRoom& r) {
  ChnResetRecords(r);
  const int editH = r.e.pWin->GetWindowRect().h;
  if (editH <= r.H) return;
  ChnSetHeight(r.e.pWin, editH - r.H);
  ChnSet(r.p, SEAM_bHeightChanged, 1);
  ChnSet(r.p, SEAM_nNewHeight, editH - r.H);
  ChnMoveLabel(r);
}

// Any other container: the edit shrinks.
void ChnOpenShrink(ChnRoom& r) {
  ChnShrinkEdit(r);
  ChnDrawn(r.e);
}

// An edit area in a simple window shrinks the same way; its label lies
// over the keypad's box when it is linked to the keypad.
void ChnOpenSimpleArea(ChnRoom& r) {
  ChnOpenShrink(r);
  WmRect keypad{0, 0, 0, 0};
  if (ChnHeightChanged(r) && __WsGetEditChnVKeypadSelectionBoxRect(r.e.hWin, &keypad)) {
    WmRect box = ChnInEdit(r.e, keypad);
    getManager->SetWindowRect(r.hLabel, &box);
  }
}

// An edit field in a label of a simple window moves up by the box's height
// and the simple window gives it up.
void ChnOpenLabelInSimple(ChnRoom& r) {
  VEZU::CWmWindow* pSimple = r.pParent->GetParentWindow();
  ChnMoveWindow(r.e.pWin, 0, -r.H);
  ChnSet(r.p, SEAM_nOldHeight, pSimple->GetWindowRect().h);
  ChnMoveWindow(pSimple, 0, 0, -r.H);
  ChnSet(r.p, SEAM_bHeightChanged, 1);
  ChnSet(r.p, SEAM_nNewHeight, pSimple->GetWindowRect().h);
  ChnMoveLabel(r);
  ChnDrawn(r.e);
}

// The Flash neighbour of the popup whose rectangles call for it.
VEZU::CWmWindow* ChnPopupFlash(const ChnRoom& r) {
  if (!ChnSameRect(r.pParent->GetWindowRect(), kChnFlashPopupRect) ||
      !ChnSameRect(r.e.pWin->GetWindowRect(), kChnFlashPopupEditRect))
    return nullptr;
  return ChnNextSibling(r.pParent->GetHandle(), WINDOW_FLASH);
}

// The media explorer's second popup, of the height given.
CWsPopup* ChnMediaPopup(const ChnRoom& r, int h) {
  if (!ChnIsApp(r.e, "MediaExplorer")) return nullptr;
  CWsPopup* pNext = dynamic_cast<CWsPopup*>(ChnNextSibling(r.pParent->GetHandle(), WINDOW_POPUP));
  return pNext != nullptr && pNext->GetWindowRect().h == h ? pNext : nullptr;
}

// A popup's field on a horizontal screen: the popup loses its dim and the
// main window its soft keys, under which the box then lies; a Flash
// neighbour of one screen and the media explorer's second popup are made
// lower.
void ChnOpenPopup(ChnRoom& r) {
  CWsPopup* pPopup = dynamic_cast<CWsPopup*>(r.pParent);
  CWsMain* pMain = dynamic_cast<CWsMain*>(getManager->GetWindow(ChnMainOf(r.e.hWin)));
  const BOOL bSoftKeys = pMain != nullptr && pMain->HasMainSoftKey();
  const int below = bSoftKeys ? CWsShapeConfig::GetGlobalShape(WS_SHAPE_MAIN_SOFTKEY_HEIGHT) : 0;
  const WmRect box = ChnInEdit(r.e, ChnSpaceBox(r.e.hWin));
  if (pPopup != nullptr) pPopup->SetRemoveDim(TRUE);
  if (pMain != nullptr) pMain->HideMainSoftKey(TRUE);
  if (VEZU::CWmWindow* pFlash = ChnPopupFlash(r); pFlash != nullptr && !bFlashReduceHeight) {
    WsSetFlashApplyForm(pFlash->GetHandle(), FALSE);
    ChnMoveWindow(pFlash, 0, 0, -r.H);
    bFlashReduceHeight = TRUE;
  }
  if (CWsPopup* pNext = ChnMediaPopup(r, kChnMediaPopupHeight)) {
    ChnMoveWindow(pNext, 0, 0, -r.H);
    pNext->SetRemoveDim(TRUE);
  }
  WmRect label{box.x, box.y + below, box.w, box.h};
  getManager->SetWindowRect(r.hLabel, &label);
  ChnDrawn(r.e);
}

// What the box would cover of the edit's bottom below line 144 (0 for
// nothing, or for an input that is not a focused Chinese one); the
// records reset.
int ChnFlashOverlap(const ChnRoom& r) {
  ChnResetRecords(r);
  const WmRect& a = r.e.pWin->GetAbsRect();
  const int overlap = a.y + a.h - kChnFlashBottom;
  return r.bChinese && r.bFlag && overlap > 0 ? overlap : 0;
}

// The Flash window stops following its form and moves up by the overlap,
// which is recorded as the change.
void ChnLiftFlash(const ChnRoom& r, VEZU::CWmWindow* pFlash, int overlap) {
  if (pFlash != nullptr) WsSetFlashApplyForm(pFlash->GetHandle(), FALSE);
  ChnSet(r.p, SEAM_bHeightChanged, 1);
  ChnSet(r.p, SEAM_nNewHeight, overlap);
  ChnMoveWindow(pFlash, 0, -overlap);
}

// The applications with a Flash neighbour: the neighbour and the edit
// field make room for what the box would cover.
void ChnOpenFlashApp(ChnRoom& r) {
  if (const int overlap = ChnFlashOverlap(r)) {
    ChnLiftFlash(r, ChnNextSibling(r.e.hWin, WINDOW_FLASH), overlap);
    ChnMoveWindow(r.e.pWin, 0, -overlap);
    ChnDrawn(r.e);
  }
  SysDebugPrintf(kChnDebug, "Bingo~~~ : %s - %d\n", ChnAppOf(r.e), (int)r.e.hWin);
}

void ChnOpenMainFlashApp(ChnRoom& r) {
  ChnOpenFlashApp(r);
  ChnMoveLabel(r);
}

// The browser's simple window: moved up and made taller when the box
// would cover the field, else made shorter with a temporary simple window
// below it, at the box, taking the touches.
void ChnOpenBrowser(ChnRoom& r) {
  const WmRect box = ChnSpaceBox(r.e.hWin);
  const WmRect& a = r.e.pWin->GetAbsRect();
  if (box.y < a.y + a.h) {
    ChnMoveWindow(r.pParent, 0, -r.H, r.H);
    ChnSet(r.p, SEAM_bHeightChanged, 1);
  } else {
    ChnMoveWindow(r.pParent, 0, 0, -r.H);
    const HWIN hMain = ChnMainOf(r.e.hWin);
    VEZU::CWmWindow* pMain = getManager->GetWindow(hMain);
    if (pMain != nullptr && !getManager->IsWindowValid(hWinTempSimple)) {
      const WmRect m = ChnClientAbs(pMain);
      hWinTempSimple = WsCreateSimple(hMain, box.x - m.x, box.y - m.y, box.w, box.h, nullptr);
      ChnUnhook(hWinHooked);
      ChnHook(hWinTempSimple);
    }
  }
  if (ChnIsApp(r.e, "Facebook")) ChnMoveLabel(r);
  ChnDrawn(r.e);
}

// A Flash container makes room for what the box would cover.
void ChnOpenFlash(ChnRoom& r) {
  if (const int overlap = ChnFlashOverlap(r)) {
    ChnLiftFlash(r, r.pParent, overlap);
    ChnDrawMainAndShow(r.e);
  }
}

// An edit area on the virtual keypad shrinks like any other; its own
// drawing (not the main window's) shows it while the screen is upright.
void ChnOpenKeypadArea(ChnRoom& r) {
  ChnShrinkEdit(r);
  ChnDrawOnKeypad(r.e);
}

// ---- Closing -------------------------------------------------------------------------------

// Undoes ChnOpenDialogEx: the dialog scrolls back, the edit and the last
// item get their heights back.
BOOL ChnCloseDialogEx(ChnRoom& r) {
  CWsDialogEx* d = dynamic_cast<CWsDialogEx*>(r.pParent);
  if (d == nullptr) return TRUE;
  CWsEdit* p = r.p;
  if (ChnGet(p, SEAM_bScrollChanged) != 0) {
    ChnSet(p, SEAM_bScrollChanged, 0);
    VEZU::CWmWindow* pFirst = getManager->GetWindow(d->GetFirstItem());
    if (pFirst != nullptr && pFirst->GetWindowRect().y < ChnGet(p, SEAM_nScrollHeightOld))
      d->SetScrollHeight(ChnGet(p, SEAM_nScrollHeightNew) - ChnGet(p, SEAM_nScrollHeightOld));
    if (r.bFlag) ChnDrawMainAndShow(r.e);
  }
  if (ChnHeightChanged(r)) {
    ChnSet(p, SEAM_bHeightChanged, 0);
    if (r.e.pWin->GetWindowRect().h < ChnGet(p, SEAM_nOldHeight))
      ChnSetHeight(r.e.pWin, ChnGet(p, SEAM_nOldHeight));
  }
  VEZU::CWmWindow* pLast = getManager->GetWindow(d->GetLastItem());
  if (pLast != nullptr && pLast->GetHandle() != r.e.hWin && nTempHeight != 0 &&
      pLast->GetWindowRect().h < nTempHeight)
    ChnSetHeight(pLast, nTempHeight);
  nTempHeight = 0;
  if (r.bFlag) ChnDrawn(r.e, TRUE);
  return TRUE;
}

// A dialog (and a label in a dialog-ex): the edit's height back.
BOOL ChnCloseDialog(ChnRoom& r) {
  if (ChnGet(r.p, SEAM_bScrollChanged) == 0 && !ChnHeightChanged(r)) {
    ChnDrawn(r.e);
    return TRUE;
  }
  ChnSet(r.p, SEAM_bScrollChanged, 0);
  if (ChnHeightChanged(r)) {
    ChnSet(r.p, SEAM_bHeightChanged, 0);
    ChnSetHeight(r.e.pWin, ChnGet(r.p, SEAM_nOldHeight));
  }
  if (r.bFlag && _WsEnabledEditChnCommonDrawing(r.e.hWin, TRUE)) ChnShowMain(r.e);
  return TRUE;
}

// Undoes ChnOpenLabelInSimple: the edit back down, the simple window its
// height back.
BOOL ChnCloseLabelInSimple(ChnRoom& r) {
  if (ChnHeightChanged(r)) {
    ChnSet(r.p, SEAM_bHeightChanged, 0);
    ChnMoveWindow(r.e.pWin, 0, r.H);
    ChnSetHeight(r.pParent->GetParentWindow(), ChnGet(r.p, SEAM_nOldHeight));
  }
  ChnDrawn(r.e);
  return TRUE;
}

// Undoes ChnOpenPopup: the Flash neighbour and the second popup get their
// heights back, the dims and the soft keys return.
BOOL ChnClosePopup(ChnRoom& r) {
  CWsPopup* pPopup = dynamic_cast<CWsPopup*>(r.pParent);
  if (bFlashReduceHeight) {
    bFlashReduceHeight = FALSE;
    if (VEZU::CWmWindow* pFlash = ChnPopupFlash(r)) {
      WsSetFlashApplyForm(pFlash->GetHandle(), TRUE);
      ChnMoveWindow(pFlash, 0, 0, r.H);
    }
  }
  if (pPopup != nullptr) pPopup->SetRemoveDim(FALSE);
  if (CWsMain* pMain = dynamic_cast<CWsMain*>(getManager->GetWindow(ChnMainOf(r.e.hWin))))
    pMain->HideMainSoftKey(FALSE);
  if (CWsPopup* pNext = ChnMediaPopup(r, kChnMediaPopupHeight - r.H)) {
    ChnMoveWindow(pNext, 0, 0, r.H);
    pNext->SetRemoveDim(FALSE);
  }
  ChnDrawn(r.e);
  return TRUE;
}

// Undoes ChnOpenFlashApp: the Flash window and the edit back down.
void ChnFlashAppBack(ChnRoom& r, BOOL bApplyForm) {
  if (!(r.bChinese && ChnHeightChanged(r))) return;
  const int overlap = ChnGet(r.p, SEAM_nNewHeight);
  ChnSet(r.p, SEAM_bScrollChanged, 0);
  ChnSet(r.p, SEAM_bHeightChanged, 0);
  VEZU::CWmWindow* pFlash = ChnNextSibling(r.e.hWin, WINDOW_FLASH);
  if (pFlash != nullptr && bApplyForm) WsSetFlashApplyForm(pFlash->GetHandle(), TRUE);
  ChnMoveWindow(pFlash, 0, overlap);
  ChnMoveWindow(r.e.pWin, 0, overlap);
}

BOOL ChnCloseFlashApp(ChnRoom& r) {
  ChnFlashAppBack(r, FALSE);
  SysDebugPrintf(kChnDebug, "Bingo~~~ : %s - %d\n", ChnAppOf(r.e), (int)r.e.hWin);
  ChnDrawMainAndShow(r.e);
  return FALSE;
}

BOOL ChnCloseMainFlashApp(ChnRoom& r) {
  ChnFlashAppBack(r, TRUE);
  if (r.bFlag) ChnDrawMainAndShow(r.e);
  return FALSE;
}

// Undoes ChnOpenBrowser.
BOOL ChnCloseBrowser(ChnRoom& r) {
  if (ChnHeightChanged(r)) {
    ChnSet(r.p, SEAM_bHeightChanged, 0);
    if (ChnGet(r.p, SEAM_bScrollChanged) == 0) {
      const WmRect rect = r.pParent->GetWindowRect();
      ChnMoveWindow(r.pParent, -rect.x, -rect.y, -r.H);
    }
  } else {
    ChnMoveWindow(r.pParent, 0, 0, r.H);
    if (getManager->IsWindowValid(hWinTempSimple))
      getManager->_DestroyWindow(hWinTempSimple, TRUE, FALSE, __FILE__, __LINE__);
    hWinTempSimple = -1;
  }
  if (r.bFlag) ChnDrawn(r.e);
  return TRUE;
}

// The focus window is a menu box, a message box or a popup.
BOOL ChnMenuHasFocus() {
  const INT32 type = ChnTypeOf(getManager->GetWindow(getManager->GetFocusWindow(SCREEN_0)));
  return type == WINDOW_MENUBOX || type == WINDOW_MESSAGEBOX || type == WINDOW_POPUP;
}

// Undoes ChnOpenShrink: the edit's height back; drawn unless a menu,
// message box or popup has the focus. FALSE, drawing nothing, when no
// window has the focus.
BOOL ChnCloseShrink(ChnRoom& r) {
  if (ChnHeightChanged(r)) {
    ChnSet(r.p, SEAM_bHeightChanged, 0);
    ChnSetHeight(r.e.pWin, ChnGet(r.p, SEAM_nOldHeight));
  }
  if (!getManager->IsWindowValid(getManager->GetFocusWindow(SCREEN_0))) return FALSE;
  if (!r.bFlag) return TRUE;
  if (!ChnMenuHasFocus())
    ChnDrawn(r.e);
  else
    ChnDrawMainAndShow(r.e);
  return TRUE;
}

// Undoes ChnOpenFlash: the Flash window back down (upright screens: at its
// form's rectangle), following its form again.
BOOL ChnCloseFlash(ChnRoom& r) {
  const HWIN hFlash = r.pParent->GetHandle();
  if (r.bChinese && ChnHeightChanged(r)) {
    ChnSet(r.p, SEAM_bScrollChanged, 0);
    ChnSet(r.p, SEAM_bHeightChanged, 0);
    // Upright, the window takes its form's rectangle again; without a form
    // it moves back down as on a horizontal screen.
    WmRect form{0, 0, 0, 0};
    if (!CWsLibIsScreenHorizontal(r.e.hWin) && RsrcFormWindowGetRect(hFlash, &form))
      getManager->SetWindowRect(hFlash, &form);
    else
      ChnMoveWindow(r.pParent, 0, ChnGet(r.p, SEAM_nNewHeight));
    ChnDrawMainAndShow(r.e);
    WsSetFlashApplyForm(hFlash, TRUE);
  }
  return TRUE;
}

// Undoes ChnOpenKeypadArea: the edit's height back, drawn unless a
// message box has the focus.
BOOL ChnCloseKeypadArea(ChnRoom& r) {
  if (!ChnHeightChanged(r)) return TRUE;
  ChnSet(r.p, SEAM_bHeightChanged, 0);
  ChnSetHeight(r.e.pWin, ChnGet(r.p, SEAM_nOldHeight));
  if (ChnTypeOf(getManager->GetWindow(getManager->GetFocusWindow(SCREEN_0))) == WINDOW_MESSAGEBOX)
    return TRUE;
  ChnDrawOnKeypad(r.e);
  return TRUE;
}

// The popup's touch area over the box removed, when the label's drawing
// added it.
void ChnRemoveTouchArea(const VEZU::CWmWindow* pContainer) {
  if (pContainer == nullptr || pContainer->GetHandle() != hWinTouchAreaPopup) return;
  getManager->RemoveTouchArea(hWinTouchAreaPopup, kChnPopupTouchArea);
  hWinTouchAreaPopup = -1;
}

// The room's rows' common view of an edit window.
ChnRoom ChnRoomOf(const ChnEdit& e, BOOL bFlag) {
  CWsEdit* p = e.pEdit;
  return ChnRoom{e,
                 p,
                 ChnParentOf(e),
                 (HWIN)ChnGet(p, SEAM_hWinChnLabel),
                 WsGetEditChnCommonSelBoxHeight(),
                 ChnIsChineseMode(p->GetInputMode()) || ChnIsHwrType(p->GetInputType()),
                 bFlag};
}

}  // namespace

// ====================================================================================
// Opening and closing the space
// ====================================================================================

BOOL WsSetEditChnCommonIMESpace(HWIN hWinEdit, BOOL bFocused, BOOL bDraw) {
  (void)bDraw;
  if (!ChnVerify(hWinEdit)) return FALSE;
  ChnEdit e;
  if (!ChnLookup(hWinEdit, e)) return FALSE;
  CWsEdit* p = e.pEdit;
  if (ChnGet(p, SEAM_bDrawSelectionBox) == 0 || ChnGet(p, SEAM_bProcessIMESpace) != 0) return FALSE;
  ChnSet(p, SEAM_bProcessIMESpace, 1);
  HWIN hLabel = (HWIN)ChnGet(p, SEAM_hWinChnLabel);
  // A second opening while the space is made keeps the first record:
  // recording the changed sizes again would shrink or move the windows once
  // more and lose their sizes for the closing.
  const BOOL bOpen = getManager->IsWindowValid(hLabel);
  if (!bOpen) {
    WmRect box = ChnInEdit(e, ChnSpaceBox(hWinEdit));
    if (ChnIsApp(e, "Browser")) box.y += WsGetEditChnCommonSelBoxHeight();
    SysDebugPrintf(kChnDebug, "__WsDrawEditChnCommonSelectionBox : WsCreateLabel() is called\n");
    hLabel = WsCreateLabel(hWinEdit, kChnLabelStyle, box.x, box.y, box.w, box.h,
                           __gEditChnLabelEventMap);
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
  ChnRoom r = ChnRoomOf(e, bFocused);
  if (bOpen) {
    ChnDrawn(e);
  } else {
    const ChnSpaceRow& row = ChnSpaceOf(e);
    if (hWinHooked != -1) ChnUnhook(hWinHooked);
    ChnHook(ChnHookTarget(r, row.hook), row.hook != kChnHookParentTouch);
    row.open(r);
  }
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
    switch (mode) {
      case EDIT_INPUTMODE_ALPHA:
      case EDIT_INPUTMODE_NUMERIC:
      case EDIT_INPUTMODE_SYMBOL:
        // The handwriting candidates: their predicted phrases too.
        p->SetHwrDisPredict(FALSE);
        [[fallthrough]];
      case EDIT_INPUTMODE_CHINESE_Pinyin:
        ChnResetSelection(p, TRUE, 0);
        ChnSpellRange0(p);
        if (pIme != nullptr) ChnClearAllSpelling(pIme);
        break;
      case EDIT_INPUTMODE_CHINESE_S_Stroke:
      case EDIT_INPUTMODE_CHINESE_T_Stroke:
        // The index digits stay as they are with the strokes' box.
        ChnSet(p, SEAM_bFocusSelectionList, 0);
        ChnSet(p, SEAM_bDrawSelectionBox, 0);
        ChnSet(p, SEAM_bCHNCharSelectMode, 0);
        ChnSet(p, SEAM_nChnSelectionBoxX, 0);
        if (pIme != nullptr) ChnClearAllSpelling(pIme);
        break;
      default:
        break;
    }
  }
  const HWIN hLabel = (HWIN)ChnGet(p, SEAM_hWinChnLabel);
  ChnSet(p, SEAM_hWinChnLabel, -1);
  ChnRemoveTouchArea(ChnParentOf(e));
  if (getManager->IsWindowValid(hLabel))
    getManager->_DestroyWindow(hLabel, FALSE, FALSE, __FILE__, __LINE__);
  if (hWinHooked != -1) ChnUnhook(hWinHooked);
  ChnRoom r = ChnRoomOf(e, bShow);
  const BOOL bResult = ChnSpaceOf(e).close(r);
  ChnSet(p, SEAM_bProcessIMESpace, 0);
  return bResult;
}

// ====================================================================================
// The label window's handlers
// ====================================================================================

namespace {

// The label's edit window, and the popup the edit lies in (null).
BOOL ChnLabelEdit(HWIN hLabel, ChnEdit& e, VEZU::CWmWindow** ppPopup) {
  VEZU::CWmWindow* pLabel = getManager->GetWindow(hLabel);
  VEZU::CWmWindow* pEdit = pLabel != nullptr ? pLabel->GetParentWindow() : nullptr;
  if (pEdit == nullptr || !ChnLookup(pEdit->GetHandle(), e)) return FALSE;
  VEZU::CWmWindow* pParent = ChnParentOf(e);
  *ppPopup = ChnTypeOf(pParent) == WINDOW_POPUP ? pParent : nullptr;
  return TRUE;
}

}  // namespace

BOOL _WsEditChnLabelDrawProc(WmState* pState, WmEvent* pEvent) {
  (void)pState;
  if (pEvent == nullptr) return TRUE;
  const HWIN hLabel = pEvent->draw.hDestWindow;
  if (!ChnVerify(hLabel, "__WsVerifyWindow(hWinChnLabel)", "hDestWindow = %d\n")) return TRUE;
  VEZU::CWmWindow* pEditWin = getManager->GetWindow(hLabel)->GetParentWindow();
  const HWIN hWinEdit = pEditWin != nullptr ? pEditWin->GetHandle() : -1;
  if (!ChnVerify(hWinEdit, "__WsVerifyWindow(hWinEdit)", "hDest = %d\n")) return TRUE;
  // In a popup the box's touches come through the popup's touch area.
  ChnEdit e;
  VEZU::CWmWindow* pPopup = nullptr;
  if (ChnLabelEdit(hLabel, e, &pPopup) && pPopup != nullptr &&
      getManager->AddTouchArea(pPopup->GetHandle(), kChnPopupTouchArea,
                               getManager->GetWindow(hLabel)->GetAbsRect()))
    hWinTouchAreaPopup = pPopup->GetHandle();
  WsDrawEditChnCommonSpellBox(hWinEdit);
  return TRUE;
}

BOOL _WsEditChnLabelDestroyProc(WmState* pState, WmEvent* pEvent) {
  (void)pState;
  if (pEvent == nullptr) return TRUE;
  const HWIN hLabel = pEvent->control.hDestWindow;
  ChnEdit e;
  VEZU::CWmWindow* pPopup = nullptr;
  if (!ChnLabelEdit(hLabel, e, &pPopup)) return TRUE;
  ChnRemoveTouchArea(pPopup);
  if ((HWIN)ChnGet(e.pEdit, SEAM_hWinChnLabel) != hLabel) return TRUE;
  ChnSet(e.pEdit, SEAM_hWinChnLabel, -1);
  WsDeleteEditChnCommonIMESpace(e.hWin, FALSE);
  return TRUE;
}

// ====================================================================================
// The container's hooks
// ====================================================================================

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
  // The hooked container: the window the hook sits on (the event's window
  // for a popup's edit, else the edit's parent, when none is recorded).
  VEZU::CWmWindow* pParent = ChnParentOf(e);
  const HWIN hContainer = getManager->IsWindowValid(hWinHooked) ? hWinHooked
                          : ChnTypeOf(pParent) == WINDOW_POPUP || pParent == nullptr
                              ? hWinCur
                              : pParent->GetHandle();
  const BOOL bKeys = bHookedKeys;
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
      if (getManager->IsWindowValid(hContainer)) ChnHook(hContainer, bKeys);
      SysDebugPrintf(kChnDebug, "_WsHookEditChnCommonTouchPressedProc: Bingo~~~\n");
      return bResult;
    }
  }
  ChnUnhook(hContainer);
  const BOOL bResult = bPressed ? WmCallFirstTouchPressedHandler(pState, pEvent)
                                : WmCallFirstTouchReleasedHandler(pState, pEvent);
  if (getManager->IsWindowValid(hContainer)) ChnHook(hContainer, bKeys);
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
