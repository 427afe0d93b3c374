// The dialog's flat functions (WsDialogCIF.h) and what the two dialog files
// share: the event-map split, the check of a dialog handle, the create
// checks, the long-key timer and the data-exchange adaptor.
//
// Belongs to the widget set's flat function interface; relies on the
// flat-function frame, the scrolling dialog, the resource manager's forms
// and the Chinese input front end's selection-box test.
#include "WsDialogCIF.h"

#include "RsrcForm.h"
#include "WsEditChnCommonCIF.h"

namespace {

VEZU::CWmWindowManager* const pDialogManager = VEZU::CWmWindowManager::GetInstance();

constexpr UINT32 DIALOG_CIF_CODE = SYS_DEBUG_CODE(0, MID_EXCEPTION);

// The callback kinds of each listener group, each list ending with WM_EVENT_END.
constexpr INT8 kDialogGroups[3][WS_DIALOG_EVENTMAP_SLOTS] = {
    {WS_DIALOG_INPUT_GROUP},
    {WM_EVENT_TOUCH_DROP, WM_EVENT_DRAW, WM_EVENT_RESIZE, WM_EVENT_ROTATE, WM_EVENT_EXPOSE,
     WM_EVENT_HIDE, WM_EVENT_END},
    {WM_EVENT_KEYPRESSED, WM_EVENT_END},
};

constexpr const char* kDialogTypeText = "pDialogWin->GetWindowType() == WINDOW_DIALOG";

#define DIALOG_CHECK_AS(hWin, saved) \
  WsDialogCheckWindow((hWin), (saved), kDialogTypeText, __FILE__, __LINE__)
#define DIALOG_CHECK(hWin) DIALOG_CHECK_AS((hWin), "hWinDialog = %d\n")

BOOL DialogGroupHas(const INT8* group, WmEventType kind) {
  for (int i = 0; i < WS_DIALOG_EVENTMAP_SLOTS && group[i] != WM_EVENT_END; ++i)
    if (group[i] == (INT8)kind) return TRUE;
  return FALSE;
}

// The dialog of an exchange record, after the record's checks; null when
// the record or its dialog is refused.
CWsDialogEx* DialogOfExchange(WsDlgDataExchange* pDX, const char* saved, int line) {
  if (pDX == nullptr) {
    _SysAssertReport(ASSERTION_ASSERT, "ASSERTION_ASSERT", "pDX", __FILE__, line);
    return nullptr;
  }
  return WsDialogCheckWindow(pDX->hWinDialog, saved, kDialogTypeText, __FILE__, line);
}

}  // namespace

// ---- Shared by both dialog files --------------------------------------------------------------

BOOL WsDialogSplitEventMap(const WmEventMapEntry* pEventMap,
                           WmEventMapEntry (*resultEventMap)[WS_DIALOG_EVENTMAP_SLOTS],
                           const INT8 (*groups)[WS_DIALOG_EVENTMAP_SLOTS]) {
  if (pEventMap == nullptr) return FALSE;
  const WmEventMapEntry* end = pEventMap;
  while (end->fromEvent != 0xFFFF) ++end;
  for (int g = 0; g < 3; ++g) {
    int slot = 0;
    for (const WmEventMapEntry* e = pEventMap; e != end; ++e) {
      for (UINT32 t = e->fromEvent; t <= e->toEvent; ++t) {
        if (!DialogGroupHas(groups[g], pDialogManager->ConvertEventToCallback((UINT16)t))) continue;
        // The last slot is the terminator's.
        if (slot >= WS_DIALOG_EVENTMAP_SLOTS - 1) break;
        resultEventMap[g][slot] = *e;
        SysDebugPrintf(DIALOG_CIF_CODE, "resultEventMap[%d].fromEvent =  0x%x\n", slot,
                       (unsigned)e->fromEvent);
        ++slot;
      }
    }
    resultEventMap[g][slot] = *end;
  }
  return TRUE;
}

HTimer WsDialogLongKeyPressedTimerOf(CWsDialogEx* pDialog) {
  if (pDialog == nullptr) return 0;
  // No timer runs while no key is held.
  CWsTimerAdaptor* pTimer = pDialog->GetLongKeyPressedTimer();
  return pTimer != nullptr ? pTimer->GetTimerHandle() : 0;
}

CWsDialogEx* WsDialogCheckWindow(HWIN hWinDialog, const char* savedFormat, const char* typeText,
                                 const char* file, int line) {
  if (!pDialogManager->IsWindowValid(hWinDialog)) {
    _SysSaveAssertMsg(savedFormat, hWinDialog);
    _SysAssertReport(ASSERTION_REQUIRE, "ASSERTION_REQUIRE", "pgManager->IsWindowValid(hWinDialog)",
                     file, line);
    return nullptr;
  }
  VEZU::CWmWindow* pDialogWin = pDialogManager->GetWindow(hWinDialog);
  if (pDialogWin == nullptr) return nullptr;
  if (pDialogWin->GetWindowType() != WINDOW_DIALOGEX) {
    _SysSaveAssertMsg("handle = %d \t type = %d\n", hWinDialog, (int)pDialogWin->GetWindowType());
    _SysAssertReport(ASSERTION_REQUIRE, "ASSERTION_REQUIRE", typeText, file, line);
    return nullptr;
  }
  return dynamic_cast<CWsDialogEx*>(pDialogWin);
}

BOOL WsDialogCheckCreate(HWIN hWinParent, int rectW, int rectH, const char* file, int line) {
  if (!pDialogManager->VerifyWindowInstance(hWinParent)) {
    _SysSaveAssertMsg("hWinParent = %d\n", hWinParent);
    _SysAssertReport(ASSERTION_REQUIRE, "ASSERTION_REQUIRE",
                     "pgManager->VerifyWindowInstance(hWinParent)", file, line);
    return FALSE;
  }
  if (rectH < 0 || rectW < 0) {
    _SysAssertReport(ASSERTION_REQUIRE, "ASSERTION_REQUIRE", "rectH >= 0 && rectW >= 0", file,
                     line);
    return FALSE;
  }
  return TRUE;
}

// ---- The data-exchange adaptor ---------------------------------------------------------------

CWsDialogDxAdaptor* CWsDialogDxAdaptor::GetInstance() {
  static CWsDialogDxAdaptor instance;
  return &instance;
}

void CWsDialogDxAdaptor::SetDdx(DoDataExchange p_fnDdx) {
  if (p_fnDdx == nullptr) {
    _SysAssertReport(ASSERTION_REQUIRE, "ASSERTION_REQUIRE", "p_fnDdx", __FILE__, __LINE__);
    return;
  }
  m_fnDdx = p_fnDdx;
}

BOOL CWsDialogDxAdaptor::DialogDx(const WmState* pState, WsDlgDataExchange* pDX) {
  if (m_fnDdx != nullptr) m_fnDdx(const_cast<WmState*>(pState), pDX);
  return TRUE;
}

// ---- Creation ----------------------------------------------------------------------------------

BOOL _WsDialogMakeEventMapEntry(WmEventMapEntry* pEventMap,
                                WmEventMapEntry (*resultEventMap)[WS_DIALOG_EVENTMAP_SLOTS]) {
  return WsDialogSplitEventMap(pEventMap, resultEventMap, kDialogGroups);
}

HWIN WsCreateDialog(HWIN hWinParent, int style, DlgDialog* pDlgDialog, int rectX, int rectY,
                    int rectW, int rectH, WmState* /*pState*/, WmEventMapEntry* pEventMap) {
  if (!WsDialogCheckCreate(hWinParent, rectW, rectH, __FILE__, __LINE__)) return -1;
  if (pDlgDialog == nullptr) {
    _SysAssertReport(ASSERTION_ASSERT, "ASSERTION_ASSERT", "pDlgDialog", __FILE__, __LINE__);
    return -1;
  }
  return WsDialogCreateFrame(pEventMap, kDialogGroups, [&](TDialogExCallerEventListener l) {
    return CWsDialogEx::CreateWithRsrc(hWinParent, style, pDlgDialog, rectX, rectY, rectW, rectH,
                                       l);
  });
}

HWIN WsCreateDialogForm(HWIN hWndParent, int style, DlgDialog* pDlgDialog, int did, int form,
                        int item, WmState* pState, WmEventMapEntry* pDialogEventMap) {
  WmRect rect = {0, 0, 0, 0};
  RsrcFormMeasureWindowRect(hWndParent, did, form, item, &rect);
  const HWIN hWin = WsCreateDialog(hWndParent, style, pDlgDialog, rect.x, rect.y, rect.w, rect.h,
                                   pState, pDialogEventMap);
  if (hWin != -1) RsrcFormWindowSetForm(hWin, did, form, item);
  return hWin;
}

// ---- Data exchange -----------------------------------------------------------------------------

BOOL WsUpdateDialogData(HWIN hWinDialog, BOOL bSaveAndValidate) {
  CWsDialogEx* pDialog = DIALOG_CHECK(hWinDialog);
  return pDialog != nullptr ? pDialog->UpdateDdx(bSaveAndValidate) : FALSE;
}

BOOL WsSetDialogDataExchange(HWIN hWinDialog, DoDataExchange p_fnDdx) {
  CWsDialogEx* pDialog = DIALOG_CHECK(hWinDialog);
  if (pDialog == nullptr) return FALSE;
  CWsDialogDxAdaptor* pAdaptor = CWsDialogDxAdaptor::GetInstance();
  pAdaptor->SetDdx(p_fnDdx);
  return pDialog->SetDdx(pAdaptor);
}

void WsDdxText(WsDlgDataExchange* pDX, int resourceID, MCHAR* mszTextBuf, int bufLength) {
  CWsDialogEx* pDialog = DialogOfExchange(pDX, "hWinDialog = %d\n", __LINE__);
  if (pDialog == nullptr) return;
  VEZU::CWmWindow* pItem = pDialog->GetParentItemWindow(resourceID);
  if (pItem != nullptr) pDialog->DdxText(pDX, pItem->GetHandle(), mszTextBuf, bufLength);
}

void WsDdxCheck(WsDlgDataExchange* pDX, int resourceID, BOOL* pbCheck) {
  CWsDialogEx* pDialog = DialogOfExchange(pDX, "hWin = %d\n", __LINE__);
  if (pDialog == nullptr) return;
  VEZU::CWmWindow* pItem = pDialog->GetParentItemWindow(resourceID);
  if (pItem != nullptr) pDialog->DdxCheck(pDX, pItem->GetHandle(), pbCheck);
}

void WsDdxSpin(WsDlgDataExchange* pDX, int resourceID, int* pSpin) {
  CWsDialogEx* pDialog = DialogOfExchange(pDX, "hWinDialog = %d\n", __LINE__);
  if (pDialog == nullptr) return;
  VEZU::CWmWindow* pItem = pDialog->GetParentItemWindow(resourceID);
  if (pItem != nullptr) pDialog->DdxSpin(pDX, pItem->GetHandle(), pSpin);
}

// ---- Items, focus and scrolling ----------------------------------------------------------------

BOOL WsSetDialogScrollHeight(HWIN hWinDialog, int scrollHeight) {
  CWsDialogEx* pDialog = DIALOG_CHECK_AS(hWinDialog, "hWin = %d\n");
  if (pDialog == nullptr) return FALSE;
  // While the Chinese input box is up under a focused editor, scrolling
  // would move the editor away from its box.
  const HWIN hFocus = pDialogManager->GetFocusWindow(SCREEN_0);
  if (VEZU::CWmWindow* pFocus = pDialogManager->GetWindow(hFocus)) {
    const INT32 type = pFocus->GetWindowType();
    if ((type == WINDOW_EDITAREA || type == WINDOW_EDITFIELD) && WsIsDrawCHNInputBox(hFocus))
      return FALSE;
  }
  return pDialog->SetScrollHeight(scrollHeight);
}

HWIN WsGetDialogItem(HWIN hWinDialog, int resourceID) {
  CWsDialogEx* pDialog = DIALOG_CHECK(hWinDialog);
  if (pDialog == nullptr) return 0;
  VEZU::CWmWindow* pItem = pDialog->GetParentItemWindow(resourceID);
  return pItem != nullptr ? pItem->GetHandle() : -1;
}

int WsGetDialogFocusItem(HWIN hWinDialog) {
  CWsDialogEx* pDialog = DIALOG_CHECK(hWinDialog);
  return pDialog != nullptr ? pDialog->GetItemIndex(pDialog->GetFocusItemWindow()) : 0;
}

BOOL WsSetDialogFocusItem(HWIN hWinDialog, int resourceID) {
  CWsDialogEx* pDialog = DIALOG_CHECK(hWinDialog);
  if (pDialog == nullptr) return FALSE;
  return pDialog->SetFocusItemWindow(pDialog->GetParentItemWindow(resourceID));
}

BOOL WsSetDialogTabOrder(HWIN hWinDialog) { return DIALOG_CHECK(hWinDialog) != nullptr; }

BOOL WsLinkDialogItem(HWIN hWinDialog, int resourceID, HWIN hChildItem) {
  CWsDialogEx* pDialog = DIALOG_CHECK(hWinDialog);
  return pDialog != nullptr ? pDialog->LinkItem(resourceID, hChildItem) : FALSE;
}

BOOL WsSetDialogPassHookHandler(HWIN /*hWin*/, BOOL /*bPass*/) { return TRUE; }

HWIN WsGetDialogLastItem(HWIN hWinDialog) {
  CWsDialogEx* pDialog = DIALOG_CHECK(hWinDialog);
  return pDialog != nullptr ? pDialog->GetLastItem() : 0;
}

HTimer WsGetDialogLongKeyPressedTimer(HWIN hWinDialog) {
  return WsDialogLongKeyPressedTimerOf(DIALOG_CHECK(hWinDialog));
}

void WsSetDialogLongKeyPressedTimer(HWIN hWinDialog, HTimer /*hTimer*/) {
  DIALOG_CHECK(hWinDialog);
}
