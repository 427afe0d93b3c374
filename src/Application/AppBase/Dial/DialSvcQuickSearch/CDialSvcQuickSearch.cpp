// The dialler's quick search list and popup (CDialSvcQuickSearch.h).
//
// Relies on the call log's search, the module manager, the widgets' labels
// and combo box, the graphics core, the event timers, the resource bitmaps,
// the text converter and the NV items.
#include "CDialSvcQuickSearch.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "DialRsrc.h"
#include "DialWm.h"
#include "DllMgr.h"
#include "MemMgr.h"
#include "NvMgr.h"
#include "WmGrpInterfaceCIF.h"
#include "WsComboBoxCIF.h"
#include "WsLabelCIF.h"
#include "WsMainCIF.h"
#include "calllog/ClogSearch.h"
#include "wmtext/WmText.h"

namespace {

constexpr int kPopupStyle = 0x8000;
constexpr int kListStyle = 36385;
constexpr int kListRows = 5;
constexpr int kListFont = 19;
constexpr int kTitleFont = 23;
constexpr int kTouchRightMargin = 50;

void Copy(char* dst, size_t size, const char* src, size_t srcSize = SIZE_MAX) {
  // At most size - 1 bytes and the terminator (the source may be longer);
  // a source field of srcSize bytes is read no further, terminated or not.
  const char* s = src != nullptr ? src : "";
  const size_t n = strnlen(s, size - 1 < srcSize ? size - 1 : srcSize);
  std::memcpy(dst, s, n);
  dst[n] = '\0';
}

// The fields of a contacts result entry: the name up to the number, the
// number up to the first value.
constexpr size_t kCtNameField = DIAL_CT_RESULT_NUMBER - DIAL_CT_RESULT_NAME;
constexpr size_t kCtNumberField = DIAL_CT_RESULT_VALUE1 - DIAL_CT_RESULT_NUMBER;

INT32 ReadInt(const UINT8* p) {
  INT32 v = 0;
  std::memcpy(&v, p, sizeof v);
  return v;
}

}  // namespace

// ---- The list ----------------------------------------------------------------------------------

int CDialSvcQuickSearch::__QuickSearchIsMoreBig(const char* a, const char* b) {
  if (b == nullptr || b[0] == '\0') return 1;
  if (a == nullptr || a[0] == '\0') return -1;
  for (size_t i = 0;; ++i) {
    if (a[i] == '\0' || b[i] == '\0') {
      if (a[i] == '\0' && b[i] == '\0') return 0;
      return a[i] == '\0' ? 1 : -1;
    }
    if (a[i] != b[i]) return (signed char)a[i] > (signed char)b[i] ? 1 : -1;
  }
}

void CDialSvcQuickSearch::ClearList() {
  if (m_pList != nullptr) MemFree(m_pList);
  m_pList = nullptr;
  m_nCount = 0;
}

void CDialSvcQuickSearch::SetQuickSearchInfo(const char* pszDigits) {
  ClearList();
  if (pszDigits == nullptr) return;
  UINT8* log = static_cast<UINT8*>(MemAlloc(CLOG_SEARCH_BUFFER_SIZE));
  if (log == nullptr) {
    SysDebugPrintf(DIAL_DBG, "CDialSvcQuickSearch::SetQuickSearchInfo: no memory\n");
    return;
  }
  int logCount = 0;
  if (NvGetInt(NV_DIAL_CALL_LOG_LOCK) != 1) ClogSearchCallLogInfo(pszDigits, &logCount, log);
  if (logCount < 0 || logCount > CLOG_SEARCH_RECORD_MAX) logCount = 0;

  DialCtSearchRequest* request = nullptr;
  int ctCount = 0;
  const UINT8* ct = nullptr;
  if (NvGetInt(NV_DIAL_CONTACT_LOCK) != 1) {
    if (DllIsAccessible(DID_CT)) {
      request = static_cast<DialCtSearchRequest*>(MemAlloc(sizeof *request));
      if (request != nullptr) {
        std::memset(request, 0, sizeof *request);
        Copy(request->digits, DIAL_CT_DIGITS_MAX, pszDigits);
        if (DllCallDispatch(DID_CT, CT_DISPATCH_QUICK_SEARCH, 0, 0, request) == 1) {
          ct = static_cast<const UINT8*>(request->pResults);
          ctCount = ct != nullptr && request->count > 0 ? request->count : 0;
        }
      }
    } else {
      SysDebugPrintf(DIAL_DBG, "CDialSvcQuickSearch: DllIsAccessible(DID_CT) == FALSE\n");
    }
  }
  auto ctNumber = [&](int j) {
    return reinterpret_cast<const char*>(ct + (size_t)j * DIAL_CT_RESULT_SIZE +
                                         DIAL_CT_RESULT_NUMBER);
  };
  auto logRecord = [&](int i) { return log + (size_t)i * CLOG_SEARCH_RECORD_SIZE; };
  auto logNumber = [&](int i) {
    return reinterpret_cast<const char*>(logRecord(i) + CLOG_SEARCH_NUMBER_OFFSET);
  };
  // The call-log entries kept: valid, and not also among the contacts.
  bool keep[CLOG_SEARCH_RECORD_MAX] = {};
  int kept = 0;
  for (int i = 0; i < logCount; ++i) {
    keep[i] = ReadInt(logRecord(i)) != 0;
    for (int j = 0; keep[i] && j < ctCount; ++j)
      if (std::strncmp(logNumber(i), ctNumber(j), DIAL_QS_NUMBER_SIZE) == 0) keep[i] = false;
    if (keep[i]) ++kept;
  }
  const int room = kept + ctCount < DIAL_QS_LIST_MAX ? kept + ctCount : DIAL_QS_LIST_MAX;
  if (room > 0)
    m_pList = static_cast<DialQuickSearchEntry*>(MemAlloc(sizeof(DialQuickSearchEntry) * room));
  if (m_pList != nullptr) {
    int i = 0, j = 0;
    auto nextLog = [&]() {
      while (i < logCount && !keep[i]) ++i;
    };
    nextLog();
    while ((i < logCount || j < ctCount) && m_nCount < room) {
      const bool takeLog =
          j >= ctCount || (i < logCount && __QuickSearchIsMoreBig(logNumber(i), ctNumber(j)) < 0);
      DialQuickSearchEntry& e = m_pList[m_nCount++];
      if (takeLog) {
        Copy(e.number, sizeof e.number, logNumber(i));
        Copy(e.name, sizeof e.name,
             reinterpret_cast<const char*>(logRecord(i) + CLOG_SEARCH_NAME_OFFSET));
        e.value1 = e.value2 = -1;
        ++i;
        nextLog();
      } else {
        const UINT8* r = ct + (size_t)j * DIAL_CT_RESULT_SIZE;
        Copy(e.number, sizeof e.number, ctNumber(j), kCtNumberField);
        Copy(e.name, sizeof e.name, reinterpret_cast<const char*>(r + DIAL_CT_RESULT_NAME),
             kCtNameField);
        e.value1 = ReadInt(r + DIAL_CT_RESULT_VALUE1);
        e.value2 = ReadInt(r + DIAL_CT_RESULT_VALUE2);
        ++j;
      }
    }
  }
  if (m_nCount == 0) ClearList();
  MemFree(log);
  if (request != nullptr) {
    if (request->pResults != nullptr) MemFree(request->pResults);
    MemFree(request);
  }
}

// ---- The popup ----------------------------------------------------------------------------------

CDialSvcQuickSearchUiTouch::CDialSvcQuickSearchUiTouch()
    : m_hWinParent(-1),
      m_hWinQuickSearchList(-1),
      m_hWinTitle(-1),
      m_hWinList(-1),
      m_szNumber(),
      m_iCurrentListItem(-1),
      m_hTimer(INVALID_HOBJ),
      m_hQuickSearchGc(-1),
      m_rcPopup{0, 0, 0, 0},
      m_pbmBg(nullptr),
      m_pfnResult(nullptr),
      m_pResultUser(nullptr) {
  MapEvent(EV_DRAW, &CDialSvcQuickSearchUiTouch::OnWinDraw);
  MapEvent(EV_SHOW, &CDialSvcQuickSearchUiTouch::OnWinShow);
  MapEvent(EV_HIDE, &CDialSvcQuickSearchUiTouch::OnWinHide);
  MapEvent(EV_KEY_PRESSED, &CDialSvcQuickSearchUiTouch::OnWinKeyPressed);
  MapEvent(EV_TOUCH_PRESSED, &CDialSvcQuickSearchUiTouch::OnWinTouchPressed);
  MapEvent(EV_TOUCH_LONGPRESSED, &CDialSvcQuickSearchUiTouch::OnWinTouchOther);
  MapEvent(EV_TOUCH_FLICK, &CDialSvcQuickSearchUiTouch::OnWinTouchOther);
  MapEvent(EV_TOUCH_RELEASED, &CDialSvcQuickSearchUiTouch::OnWinTouchOther);
  MapEvent(EV_TOUCH_MOVE, &CDialSvcQuickSearchUiTouch::OnWinTouchOther);
  MapEvent(EV_NOTIFY, &CDialSvcQuickSearchUiTouch::OnWinNotify);
  MapEvent(EV_ROTATE, &CDialSvcQuickSearchUiTouch::OnWinRotate);
}

CDialSvcQuickSearchUiTouch::~CDialSvcQuickSearchUiTouch() { DestroyTouchQuickSearch(); }

BOOL CDialSvcQuickSearchUiTouch::IsCloseTimerRunning() const {
  return m_hTimer != INVALID_HOBJ && WmIsTimerActive(m_hTimer);
}

void CDialSvcQuickSearchUiTouch::MakeSubGC() {
  if (m_hQuickSearchGc != -1 && WmIsGCValid(m_hQuickSearchGc)) WmDeleteGC(m_hQuickSearchGc);
  m_hQuickSearchGc = -1;
  if (!dialwm::IsWindowValid(m_hWinQuickSearchList) || !dialwm::IsWindowValid(m_hWinParent)) return;
  WmRect parent = {0, 0, 0, 0};
  dialwm::GetWindowRect(m_hWinParent, &parent);
  dialwm::GetWindowRect(m_hWinQuickSearchList, &m_rcPopup);
  m_hQuickSearchGc = WmCreateClientSubGC(m_hWinParent, m_rcPopup.x - parent.x,
                                         m_rcPopup.y - parent.y, m_rcPopup.w, m_rcPopup.h);
  if (m_hQuickSearchGc <= 0) m_hQuickSearchGc = -1;
  if (m_hQuickSearchGc != -1) WmSetBgColor(m_hQuickSearchGc, (COLOR)NvGetInt(NV_DIAL_PAD_BG_COLOR));
}

BOOL CDialSvcQuickSearchUiTouch::CreateTouchQuickSearch(int hWinParent, int app, int form,
                                                        int popupPart, int listPart,
                                                        int titlePart) {
  if (dialwm::IsWindowValid(m_hWinQuickSearchList)) return TRUE;
  m_hWinParent = hWinParent;
  m_hWinQuickSearchList =
      WsCreateLabelForm(hWinParent, kPopupStyle, app, form, popupPart, GetEventMap());
  if (m_hWinQuickSearchList == -1) {
    SysDebugPrintf(DIAL_DBG, "CDialSvcQuickSearchUiTouch ::CreateTouchQuickSearch: no popup\n");
    return FALSE;
  }
  BindWindow(m_hWinQuickSearchList);
  m_pbmBg = RsrcLoadBitmapEx(DIAL_RSRC_BMP_FILE, DIAL_BMP_QUICK_SEARCH_BG, __FILE__, __LINE__);
  if (m_pbmBg == nullptr) {
    SysDebugPrintf(DIAL_DBG,
                   "CDialSvcQuickSearchUiTouch ::CreateTouchQuickSearch: bitmap for Prediction "
                   "PopUp Background image load failed.\n");
    DestroyTouchQuickSearch();
    return FALSE;
  }
  WsSetLabelBgBitmap(m_hWinQuickSearchList, m_pbmBg);
  dialwm::SetWindowBgOpacityLevel(m_hWinQuickSearchList, 0);
  m_hWinTitle =
      WsCreateLabelForm(m_hWinQuickSearchList, kPopupStyle, app, form, titlePart, nullptr);
  if (m_hWinTitle != -1) WsSetLabelAlign(m_hWinTitle, LABEL_ALIGN_CENTER, LABEL_ALIGN_MIDDLE);
  m_hWinList = WsCreateComboBoxForm(m_hWinQuickSearchList, kListStyle, kListRows, app, form,
                                    listPart, GetEventMap());
  if (m_hWinList != -1) {
    BindWindow(m_hWinList);
    dialwm::SetWindowFont(m_hWinList, DialFontOfSize(kListFont));
  }
  MakeSubGC();
  return TRUE;
}

void CDialSvcQuickSearchUiTouch::__SetTitle() {
  if (m_hWinTitle == -1) return;
  char count[16];
  std::snprintf(count, sizeof count, "%d", GetTotalListCount());
  MCHAR wide[16];
  WmConvert2PCode(wide, (INT32)sizeof wide, count);
  dialwm::SetWindowFont(m_hWinTitle, DialFontOfSize(kTitleFont));
  WsSetLabelText(m_hWinTitle, wide);
}

void CDialSvcQuickSearchUiTouch::DrawTouchQuickSearch() {
  if (!dialwm::IsWindowValid(m_hWinQuickSearchList)) return;
  StartCloseTimer();
  if (m_hWinList != -1) {
    WsDeleteAllComboBoxItems(m_hWinList);
    for (int i = 0; i < GetTotalListCount(); ++i) {
      const DialQuickSearchEntry* e = GetEntry(i);
      char row[DIAL_QS_ROW_TEXT_MAX + 1];
      // A row holds at most DIAL_QS_ROW_TEXT_MAX characters; a longer
      // name and number are cut there.
      const int len = std::snprintf(row, sizeof row, "%s %s", e->name, e->number);
      if (len >= (int)sizeof row)
        SysDebugPrintf(DIAL_DBG, "CDialSvcQuickSearchUiTouch: row %d cut to %d characters\n", i,
                       DIAL_QS_ROW_TEXT_MAX);
      MCHAR wide[DIAL_QS_ROW_TEXT_MAX + 1];
      WmConvert2PCode(wide, (INT32)sizeof wide, row);
      WsAddComboBoxTextItem(m_hWinList, wide);
    }
  }
  __SetTitle();
  if (m_hWinList != -1) {
    BindWindow(m_hWinList);
    WsSetComboBoxCurSelItem(m_hWinList, 0);
  }
  m_iCurrentListItem = 0;
  dialwm::DrawWindow(m_hWinQuickSearchList, TRUE);
  dialwm::ShowWindow(m_hWinQuickSearchList);
}

void CDialSvcQuickSearchUiTouch::DestroyTouchQuickSearch() {
  StopCloseTimer();
  if (m_hTimer != INVALID_HOBJ) WmDeleteTimer(m_hTimer);
  m_hTimer = INVALID_HOBJ;
  for (int* h : {&m_hWinList, &m_hWinTitle, &m_hWinQuickSearchList}) {
    if (dialwm::IsWindowValid(*h)) dialwm::DestroyWindow(*h);
    *h = -1;
  }
  if (m_hQuickSearchGc != -1 && WmIsGCValid(m_hQuickSearchGc)) WmDeleteGC(m_hQuickSearchGc);
  m_hQuickSearchGc = -1;
  if (m_pbmBg != nullptr) RsrcFreeBitmapEx(m_pbmBg, __FILE__, __LINE__);
  m_pbmBg = nullptr;
}

void CDialSvcQuickSearchUiTouch::ClearPopupArea() {
  if (m_hQuickSearchGc == -1 || !WmIsGCValid(m_hQuickSearchGc)) return;
  WmClearGC(m_hQuickSearchGc);
  WmShowGC(m_hQuickSearchGc);
}

void CDialSvcQuickSearchUiTouch::ClosePopup() {
  ClearPopupArea();
  DestroyTouchQuickSearch();
}

void CDialSvcQuickSearchUiTouch::ChooseAndClose(int row) {
  m_iCurrentListItem = row;
  OnTouchCommand();
  ClosePopup();
  RedrawParent();
}

void CDialSvcQuickSearchUiTouch::RedrawParent() {
  if (!dialwm::IsWindowValid(m_hWinParent)) return;
  dialwm::DrawWindow(m_hWinParent, TRUE);
  dialwm::ShowWindow(m_hWinParent);
}

void CDialSvcQuickSearchUiTouch::FocusDiallerMain() {
  const HWIN top = _WsGetTopmostMainWindowByZOrder(SCREEN_0, TRUE, (char*)__FILE__, __LINE__);
  if (top != -1 && dialwm::GetEventHandlerByWindow(top) == WmGetEventHandlerByName(DIAL_EH_NAME))
    dialwm::SetFocusWindow(top);
}

void CDialSvcQuickSearchUiTouch::OnTouchCommand() {
  const int row = m_iCurrentListItem < 0 ? 0 : m_iCurrentListItem;
  const DialQuickSearchEntry* e = GetEntry(row);
  Copy(m_szNumber, sizeof m_szNumber, e != nullptr ? e->number : "");
  if (m_pfnResult != nullptr) m_pfnResult(m_szNumber, m_pResultUser);
}

void CDialSvcQuickSearchUiTouch::CloseTimerCallback(HTimer, ULONG param) {
  reinterpret_cast<CDialSvcQuickSearchUiTouch*>(param)->OnCloseTimer();
}

void CDialSvcQuickSearchUiTouch::OnCloseTimer() {
  if (!dialwm::IsWindowValid(m_hWinQuickSearchList)) return;
  ClosePopup();
  RedrawParent();
}

void CDialSvcQuickSearchUiTouch::StartCloseTimer() {
  if (m_hTimer == INVALID_HOBJ) m_hTimer = WmCreateTimer("PshIdleSearchList");
  if (m_hTimer == INVALID_HOBJ) return;
  WmStartTimer(m_hTimer, DIAL_QS_CLOSE_MS, CloseTimerCallback, (ULONG)this);
}

void CDialSvcQuickSearchUiTouch::StopCloseTimer() {
  if (m_hTimer != INVALID_HOBJ && WmIsTimerActive(m_hTimer)) WmCancelTimer(m_hTimer);
}

BOOL CDialSvcQuickSearchUiTouch::OnWinDraw(WmEvent* pEvent) {
  StartCloseTimer();
  return dialwm::CallNextDrawHandler(GetStateRecord(), pEvent);
}

BOOL CDialSvcQuickSearchUiTouch::OnWinShow(WmEvent* pEvent) {
  return dialwm::CallNextShowHandler(GetStateRecord(), pEvent);
}

BOOL CDialSvcQuickSearchUiTouch::OnWinHide(WmEvent* pEvent) {
  return dialwm::CallNextHideHandler(GetStateRecord(), pEvent);
}

BOOL CDialSvcQuickSearchUiTouch::OnWinKeyPressed(WmEvent* pEvent) {
  const UINT16 key = pEvent->key.keyCode;
  if (key == VK_HP_CLEAR) ClosePopup();
  if (key == VK_HP_CLEAR || key == VK_HP_UP) {
    FocusDiallerMain();
    RedrawParent();
  }
  return dialwm::CallNextKeyPressedHandler(GetStateRecord(), pEvent);
}

BOOL CDialSvcQuickSearchUiTouch::OnWinTouchPressed(WmEvent* pEvent) {
  WmRect list = {0, 0, 0, 0};
  const bool inList =
      pEvent->touch.hDestWindow == m_hWinList && dialwm::GetWindowRect(m_hWinList, &list);
  const int x = (INT16)pEvent->touch.rectX;
  if (inList && x > 0 && x < list.w - kTouchRightMargin) {
    ChooseAndClose(WsGetComboBoxCurSelItemIndex(m_hWinList));
    return FALSE;
  }
  return dialwm::CallNextTouchPressedHandler(GetStateRecord(), pEvent);
}

BOOL CDialSvcQuickSearchUiTouch::OnWinTouchOther(WmEvent* pEvent) {
  switch (pEvent->any.type) {
    case EV_TOUCH_LONGPRESSED:
      return dialwm::CallNextTouchLongPressedHandler(GetStateRecord(), pEvent);
    case EV_TOUCH_FLICK:
      return dialwm::CallNextTouchFlickHandler(GetStateRecord(), pEvent);
    case EV_TOUCH_RELEASED:
      return dialwm::CallNextTouchReleasedHandler(GetStateRecord(), pEvent);
    default:
      return dialwm::CallNextTouchMoveHandler(GetStateRecord(), pEvent);
  }
}

BOOL CDialSvcQuickSearchUiTouch::OnWinNotify(WmEvent* pEvent) {
  switch (pEvent->notify.nType) {
    case COMBOBOX_NOTIFY_ITEM_SELECTED: {
      ChooseAndClose(m_hWinList != -1 ? WsGetComboBoxCurSelItemIndex(m_hWinList) : 0);
      return TRUE;
    }
    case COMBOBOX_NOTIFY_DROPDOWN:
      StopCloseTimer();
      return TRUE;
    case COMBOBOX_NOTIFY_LIST_SETFOCUS:
      FocusDiallerMain();
      RedrawParent();
      return TRUE;
    default:
      return dialwm::CallNextNotifyHandler(GetStateRecord(), pEvent);
  }
}

BOOL CDialSvcQuickSearchUiTouch::OnWinRotate(WmEvent* pEvent) {
  dialwm::CallNextRotateHandler(GetStateRecord(), pEvent);
  MakeSubGC();
  return TRUE;
}
