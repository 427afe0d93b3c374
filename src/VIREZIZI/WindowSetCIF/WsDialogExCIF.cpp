// The dialog-ex flat functions (WsDialogExCIF.h).
//
// Belongs to the widget set's flat function interface; relies on the
// dialog functions' shared pieces, the scrolling dialog and the resource
// manager's forms.
#include "WsDialogExCIF.h"

#include "RsrcForm.h"

namespace {

// Turns handle-based calls into calls on the dialog object: the shared check looks the handle up,
// and the object's answer, or a fixed failure value, goes back to the caller. Creation takes
// another path, in which the event map is split by the group table below and its first two groups
// reach CWsDialogEx::Create as listeners. Data exchange runs in a circle: an update enters the
// dialog, the dialog calls the adaptor, the adaptor calls the application's function, and that
// function comes back through the WsDxdx functions. The adaptor's function pointer is state shared
// by the dialogs set up here, so a function has to be stored before an update can reach it.
constexpr UINT32 DIALOGEX_CIF_CODE = SYS_DEBUG_CODE(0, MID_EXCEPTION);

// The callback kinds of each listener group, each list ending with WM_EVENT_END.
constexpr INT8 kDialogExGroups[3][WS_DIALOG_EVENTMAP_SLOTS] = {
    {WS_DIALOG_INPUT_GROUP},
    {WM_EVENT_TOUCH_DROP, WM_EVENT_DRAW, WM_EVENT_RESIZE, WM_EVENT_ROTATE, WM_EVENT_EXPOSE,
     WM_EVENT_HIDE, WM_EVENT_DESTROY, WM_EVENT_END},
    {WM_EVENT_KEYPRESSED, WM_EVENT_END},
};

// A macro, so that __FILE__ and __LINE__ expand in the function that uses it and a report names
// that function's line. The type text says WINDOW_DIALOGEX, which is what tells these reports from
// the WINDOW_DIALOG ones.
#define DIALOGEX_CHECK(hWin)                                                                   \
  WsDialogCheckWindow((hWin), "hWin = %d\n", "pDialogWin->GetWindowType() == WINDOW_DIALOGEX", \
                      __FILE__, __LINE__)

// Finds the dialog through the exchange record, since the WsDxdx functions get no dialog handle of
// their own. The caller passes its own line, because __LINE__ taken in here would be the same for
// all three.
CWsDialogEx* DialogExOfExchange(WsDlgDataExchange* pDX, int line) {
  if (pDX == nullptr) {
    // Tested before hWinDialog is read, as the record is dereferenced in the next step.
    _SysAssertReport(ASSERTION_ASSERT, "ASSERTION_ASSERT", "pDX", __FILE__, line);
    return nullptr;
  }
  // Calls the check directly, not through DIALOGEX_CHECK, because the macro would put this line in
  // the report instead of the caller's.
  return WsDialogCheckWindow(pDX->hWinDialog, "hWin = %d\n",
                             "pDialogWin->GetWindowType() == WINDOW_DIALOGEX", __FILE__, line);
}

}  // namespace

// Hides the base class's GetInstance, so this file's adaptor holds a function pointer separate
// from the one the dialog functions use. The constructor is protected, which leaves this static as
// the way to get one.
CWsDialogExDxAdaptor* CWsDialogExDxAdaptor::GetInstance() {
  static CWsDialogExDxAdaptor instance;
  // The static lives until the program ends, so a dialog may keep this pointer for its whole life.
  return &instance;
}

// ---- Creation and size -------------------------------------------------------------------------

BOOL _WsDialogExMakeEventMapEntry(WmEventMapEntry* pEventMap,
                                  WmEventMapEntry (*resultEventMap)[WS_DIALOG_EVENTMAP_SLOTS]) {
  // The group table lists WM_EVENT_TOUCH_DROP in groups 0 and 1 and WM_EVENT_KEYPRESSED in groups
  // 0 and 2, so the groups are not disjoint.
  return WsDialogSplitEventMap(pEventMap, resultEventMap, kDialogExGroups);
}

// A null event map does not stop creation: the split answers FALSE, both listener vectors stay
// empty and the dialog is created without application listeners. A rejected parent or a negative
// size gives -1 before anything is created.
HWIN WsCreateDialogEx(HWIN hWinParent, int style, int rectX, int rectY, int rectW, int rectH,
                      WmEventMapEntry* pEventMap) {
  if (!WsDialogCheckCreate(hWinParent, rectW, rectH, __FILE__, __LINE__)) return -1;
  // The lambda captures by reference, which holds because WsDialogCreateFrame calls it before
  // returning. Group 2 of the split is not passed on: the third listener slot is null.
  return WsDialogCreateFrame(pEventMap, kDialogExGroups, [&](TDialogExCallerEventListener l) {
    return CWsDialogEx::Create(hWinParent, style, rectX, rectY, rectW, rectH, l);
  });
}

// Creates the dialog at the rectangle measured from the form, then ties the form to the new
// window. Parent and size checks are those of WsCreateDialogEx.
HWIN WsCreateDialogExForm(HWIN hWinParent, int style, int did, int form, int item,
                          WmEventMapEntry* pEventMap) {
  // Zeroed first, so a measurement that writes nothing yields a 0 by 0 dialog at 0,0, which still
  // passes the check for sizes not below 0.
  WmRect rect = {0, 0, 0, 0};
  RsrcFormMeasureWindowRect(hWinParent, did, form, item, &rect);
  const HWIN hWin = WsCreateDialogEx(hWinParent, style, rect.x, rect.y, rect.w, rect.h, pEventMap);
  // Only a real window gets the form; -1 is the failure value of WsCreateDialogEx and goes back to
  // the caller unchanged.
  if (hWin != -1) RsrcFormWindowSetForm(hWin, did, form, item);
  return hWin;
}

BOOL WsResizeDialogExRect(HWIN hWinDialog, WmRect rcResize, BOOL bNotArrangePosition) {
  CWsDialogEx* pDialog = DIALOGEX_CHECK(hWinDialog);
  if (pDialog == nullptr) return FALSE;
  pDialog->SetWindowRect(rcResize);
  // Runs after SetWindowRect, so that the adjustment sees the new rectangle and not the old one.
  pDialog->AdjustAbsClientRect();
  // The flag is passed on with every resize, so a caller who wants TRUE kept has to give it each
  // time.
  pDialog->SetNotArrangeForOverlayKeypad(bNotArrangePosition);
  SysDebugPrintf(DIALOGEX_CIF_CODE, "WsResizeDialogExRect : bNotArrangePosition = %d \n",
                 (int)bNotArrangePosition);
  return TRUE;
}

// ---- Items -------------------------------------------------------------------------------------

int WsAddDialogExItem(HWIN hWinDialog, HWIN hWinItem) {
  CWsDialogEx* pDialog = DIALOGEX_CHECK(hWinDialog);
  // Only the dialog handle is checked here; hWinItem goes to AddItem as it came.
  return pDialog != nullptr ? pDialog->AddItem(hWinItem) : 0;
}

int WsInsertDialogExItem(HWIN hWinDialog, int posItem, HWIN hWinNewItem) {
  CWsDialogEx* pDialog = DIALOGEX_CHECK(hWinDialog);
  return pDialog != nullptr ? pDialog->InsertItem(posItem, hWinNewItem) : 0;
}

// Has two failure values: 0 for a rejected dialog handle and -1 for a dialog with no item at that
// index. Callers have to test for both.
HWIN WsGetDialogExItemHandle(HWIN hWinDialog, int index) {
  CWsDialogEx* pDialog = DIALOGEX_CHECK(hWinDialog);
  if (pDialog == nullptr) return 0;
  VEZU::CWmWindow* pItem = pDialog->GetParentItemWindow(index);
  return pItem != nullptr ? pItem->GetHandle() : -1;
}

int WsGetDialogExItemIndex(HWIN hWinDialog, HWIN hWinItem) {
  CWsDialogEx* pDialog = DIALOGEX_CHECK(hWinDialog);
  if (pDialog == nullptr) return 0;
  // Items are looked up by window object, so the handle is first resolved by the window manager. A
  // rejected dialog gives 0, not a negative value, so 0 alone does not prove that the item was
  // found.
  return pDialog->GetItemIndex(VEZU::CWmWindowManager::GetInstance()->GetWindow(hWinItem));
}

BOOL WsDeleteDialogExItem(HWIN hWinDialog, int index) {
  CWsDialogEx* pDialog = DIALOGEX_CHECK(hWinDialog);
  return pDialog != nullptr ? pDialog->DeleteItem(index) : FALSE;
}

BOOL WsDeleteDialogExAllItems(HWIN hWinDialog) {
  CWsDialogEx* pDialog = DIALOGEX_CHECK(hWinDialog);
  return pDialog != nullptr ? pDialog->DeleteAllItems() : FALSE;
}

int WsGetDialogExItemCount(HWIN hWinDialog) {
  CWsDialogEx* pDialog = DIALOGEX_CHECK(hWinDialog);
  // A rejected handle also counts 0, so 0 does not prove a live, empty dialog.
  return pDialog != nullptr ? pDialog->GetItemCount() : 0;
}

BOOL WsLinkDialogExItem(HWIN hWinDialog, int index, HWIN hChildItem) {
  CWsDialogEx* pDialog = DIALOGEX_CHECK(hWinDialog);
  return pDialog != nullptr ? pDialog->LinkItem(index, hChildItem) : FALSE;
}

BOOL WsLinkExDialogExItem(HWIN hWinDialog, int index, HWIN hChildItem) {
  CWsDialogEx* pDialog = DIALOGEX_CHECK(hWinDialog);
  return pDialog != nullptr ? pDialog->LinkItemEx(index, hChildItem) : FALSE;
}

HWIN WsGetDialogExLastItem(HWIN hWinDialog) {
  CWsDialogEx* pDialog = DIALOGEX_CHECK(hWinDialog);
  // Failure is 0 here, while the create functions fail with -1.
  return pDialog != nullptr ? pDialog->GetLastItem() : 0;
}

BOOL WsSetDialogExItemPosition(HWIN hWinDialog, HWIN hWinItem) {
  CWsDialogEx* pDialog = DIALOGEX_CHECK(hWinDialog);
  return pDialog != nullptr ? pDialog->SetItemPosition(hWinItem) : FALSE;
}

// ---- Focus and scrolling -----------------------------------------------------------------------

int WsGetDialogExFocusItemIndex(HWIN hWinDialog) {
  CWsDialogEx* pDialog = DIALOGEX_CHECK(hWinDialog);
  // Goes from the focused window to its index in two steps; the result of GetFocusItemWindow is
  // handed on without a null test.
  return pDialog != nullptr ? pDialog->GetItemIndex(pDialog->GetFocusItemWindow()) : 0;
}

BOOL WsSetDialogExFocusItem(HWIN hWinDialog, int index) {
  CWsDialogEx* pDialog = DIALOGEX_CHECK(hWinDialog);
  if (pDialog == nullptr) return FALSE;
  // An index without an item makes GetParentItemWindow return null, and that null is passed on, so
  // the answer for such an index is SetFocusItemWindow's.
  return pDialog->SetFocusItemWindow(pDialog->GetParentItemWindow(index));
}

// Answers TRUE without looking at the handle, even for a dead one, so success here says nothing
// about the dialog.
BOOL WsSetDialogExTabOrder(HWIN /*hWinDialog*/) { return TRUE; }

BOOL WsSetDialogExScrollHeight(HWIN hWinDialog, int scrollHeight) {
  CWsDialogEx* pDialog = DIALOGEX_CHECK(hWinDialog);
  return pDialog != nullptr ? pDialog->SetScrollHeight(scrollHeight) : FALSE;
}

BOOL WsSetDialogExScrollSetting(HWIN hWinDialog, BOOL bScrollSet) {
  CWsDialogEx* pDialog = DIALOGEX_CHECK(hWinDialog);
  if (pDialog == nullptr) return FALSE;
  pDialog->SetScrollSetting(bScrollSet);
  // TRUE means that the handle was accepted; SetScrollSetting's outcome is not reported.
  return TRUE;
}

BOOL WsIsDialogExFocusItemWindowClipped(HWIN hWinDialog) {
  CWsDialogEx* pDialog = DIALOGEX_CHECK(hWinDialog);
  return pDialog != nullptr ? pDialog->IsFocusItemWindowClipped() : FALSE;
}

// Neither the handle nor the flag is read, so no report is made for a bad handle.
BOOL WsSetDialogExPassHookHandler(HWIN /*hWin*/, BOOL /*bPass*/) { return TRUE; }

HTimer WsGetDialogExLongKeyPressedTimer(HWIN hWinDialog) {
  // Needs no null test, since the shared helper accepts null and answers 0 for it.
  return WsDialogLongKeyPressedTimerOf(DIALOGEX_CHECK(hWinDialog));
}

void WsSetDialogExLongKeyPressedTimer(HWIN hWinDialog, HTimer /*hTimer*/) {
  // Called for its report alone: a bad handle is still noticed, but the timer is dropped and a
  // later get is not affected by it.
  DIALOGEX_CHECK(hWinDialog);
}

// ---- Data exchange -----------------------------------------------------------------------------

BOOL WsSetDialogExDataExchange(HWIN hWinDialog, DoDataExchange p_fnDdx) {
  CWsDialogEx* pDialog = DIALOGEX_CHECK(hWinDialog);
  if (pDialog == nullptr) return FALSE;
  CWsDialogExDxAdaptor* pAdaptor = CWsDialogExDxAdaptor::GetInstance();
  // Reached only with a good handle, so a bad one leaves the stored function alone. The pointer is
  // shared: set f for dialog A, then g for dialog B, and an update of A calls g as well. With a
  // null function the earlier one stays, and the dialog is still given the adaptor.
  pAdaptor->SetDdx(p_fnDdx);
  return pDialog->SetDdx(pAdaptor);
}

BOOL WsUpdateDialogExData(HWIN hWinDialog, BOOL bSaveAndValidate) {
  CWsDialogEx* pDialog = DIALOGEX_CHECK(hWinDialog);
  // The dialog reaches the application's function through the adaptor, and the WsDxdx calls made
  // there find this dialog again through the record's hWinDialog.
  return pDialog != nullptr ? pDialog->UpdateDdx(bSaveAndValidate) : FALSE;
}

// Meant to be called from the application's exchange function with the record it was given. It
// returns nothing, so a bad record shows only in the report and mszTextBuf is left as it was.
void WsDxdxText(WsDlgDataExchange* pDX, HWIN hWin, MCHAR* mszTextBuf, int bufLength) {
  CWsDialogEx* pDialog = DialogExOfExchange(pDX, __LINE__);
  if (pDialog != nullptr) pDialog->DdxText(pDX, hWin, mszTextBuf, bufLength);
}

void WsDxdxCheck(WsDlgDataExchange* pDX, HWIN hWin, BOOL* pbCheck) {
  CWsDialogEx* pDialog = DialogExOfExchange(pDX, __LINE__);
  // On a rejected record *pbCheck keeps its old value, so the application should initialise it
  // before the exchange.
  if (pDialog != nullptr) pDialog->DdxCheck(pDX, hWin, pbCheck);
}

void WsDxdxSpin(WsDlgDataExchange* pDX, HWIN hWin, int* pSpin) {
  CWsDialogEx* pDialog = DialogExOfExchange(pDX, __LINE__);
  // As with the other two, hWin is not checked here; DdxSpin receives it together with the record.
  if (pDialog != nullptr) pDialog->DdxSpin(pDX, hWin, pSpin);
}
