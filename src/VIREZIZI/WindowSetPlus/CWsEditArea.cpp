// The edit area's creation, life cycle, page model, text operations,
// cursor positions and state synchronisation with the input engine
// (CWsEditArea.h).
//
// Relies on the abstract editor, the widget conventions, the timer
// adaptor, the window core, the graphics core's text objects, the input
// engine, the editors' symbol table and the application sound service.
#include "CWsEditArea.h"

#include <cstring>

#include "CWsEditSymbolCharManager.h"
#include "CWsEditWordCompletionWindow.h"
#include "WsEditCIF.h"
#include "WsEditChnCommonCIF.h"
#include "WsTension.h"
#include "WsWidgetFactory.h"
#include "appsnd/AppSnd.h"
#include "wmtext/WmIme.h"
#include "wmtext/WmText.h"

namespace {

VEZU::CWmWindowManager* EaMgr() { return VEZU::CWmWindowManager::GetInstance(); }

constexpr INT32 kEaFullSound = 50;  // effect sound of a refused or cut insertion

int EaCountObjects(const MCHAR* p, int n) {
  int k = 0;
  for (int i = 0; i < n; i++)
    if (p[i] == WM_TEXT_OBJECT_CHAR) k++;
  return k;
}

}  // namespace

// ---- Items ------------------------------------------------------------------------------------

CObjectInfo* CObjectInfo::CreateText(const MCHAR* text, int n) {
  if (text == nullptr) return nullptr;
  if (n < 0) n = WmStrlen(text);
  CObjectInfo* p = new CObjectInfo();
  if (p == nullptr) return nullptr;
  p->m_pText = (MCHAR*)MemAlloc((size_t)(n + 1) * sizeof(MCHAR));
  if (p->m_pText == nullptr) {
    delete p;
    return nullptr;
  }
  memcpy(p->m_pText, text, (size_t)n * sizeof(MCHAR));
  p->m_pText[n] = 0;
  p->m_length = n;
  return p;
}

CObjectInfo* CObjectInfo::CreateObject(WmObjectType type) {
  if (type == WM_OBJECT_TEXT) return nullptr;
  CObjectInfo* p = new CObjectInfo();
  if (p == nullptr) return nullptr;
  p->m_type = type;
  p->m_length = 1;
  p->m_bFocusable = type == WM_OBJECT_IMAGE || type == WM_OBJECT_THUMBNAIL;
  return p;
}

CObjectInfo* CObjectInfo::CreateCopy(const CObjectInfo& other) {
  CObjectInfo* p = other.m_type == WM_OBJECT_TEXT ? CreateText(other.m_pText, other.m_length)
                                                  : CreateObject(other.m_type);
  if (p == nullptr) return nullptr;
  p->m_style = other.m_style;
  p->m_userParam = other.m_userParam;
  p->m_bFocusable = other.m_bFocusable;
  p->m_bFocused = other.m_bFocused;
  return p;
}

CObjectInfo::~CObjectInfo() {
  if (m_pText != nullptr) MemFree(m_pText);
  m_pText = nullptr;
}

// ---- Creation ---------------------------------------------------------------------------------

CWsEditArea::CWsEditArea(INT32 windowType, WmScreen screen, HWIN hParent, INT32 style,
                         const WmRect& rect)
    : VEZU::CWmWindow(windowType, screen, hParent, "UNKNOWN"),
      m_dspScrollRect{0, 0, 0, 0},
      m_dspTextBoxRect{0, 0, 0, 0},
      m_bFocusBorder(FALSE),
      m_hWinScroll(-1),
      m_prevScrollPos(0),
      m_prevScrollPosMax(0),
      m_bScrollDraw(TRUE),
      m_iSMSPageNumber(0),
      m_bSMSPageNumber(FALSE),
      m_bPaging(FALSE),
      m_curPageNum(EDITAREA_NO_PAGE),
      m_totalPageNum(0),
      m_curPageOffset(0),
      m_pCurPage(nullptr),
      m_pPages(nullptr),
      m_pageCount(0),
      m_pageCapacity(0),
      m_limitPageLength(0),
      m_bDefaultPage(FALSE),
      m_bOnMove(FALSE),
      m_bSkipTouchRelease(FALSE),
      m_bEnableTensionEffect(FALSE),
      m_pScrollEffect(nullptr),
      m_pWhole(nullptr),
      m_pCursorTimer(nullptr),
      m_pAbcTimer(nullptr) {
  VEZU::CWmKeyListener::SetType(LISTENER_TYPE_KEY);
  VEZU::CWmFocusListener::SetType(LISTENER_TYPE_FOCUS);
  VEZU::CWmWindowListener::SetType(LISTENER_TYPE_WINDOW);
  VEZU::CWmTouchListener::SetType(LISTENER_TYPE_TOUCH);
  m_hWin = GetHandle();
  m_curPos = 0;
  if (GetErrorCode() != E_SUCCESS) return;
  if (!Initialize(style, rect) || !Resize()) {
    SetErrorCode(E_FAILURE);
    return;
  }
  SetClassName("CWsEditArea");
}

CWsEditArea::~CWsEditArea() {
  // The word-completion overlay the area opened lives on the main window
  // and points at this area: it goes with the area, as does the strip.
  const HWIN hOverlay = GetOverlayWordCompletionWindow();
  SetOverlayWordCompletionWindow(-1);
  if (hOverlay != -1 && EaMgr()->IsWindowValid(hOverlay))
    EaMgr()->_DestroyWindow(hOverlay, 1, 0, __FILE__, __LINE__);
  if (CWsEditWordCompletionWindow* pStrip = CWsEditWordCompletionWindow::GetInstance())
    if (pStrip->GetParentEditHandle() == GetHandle()) pStrip->Destroy();
  if ((GetWindowStyle() & EDITAREA_STYLE_SAVE_INPUTMODE) != 0)
    WriteInputModeConfig(m_inputMode, WINDOW_EDITAREA);
  DeleteTimer(m_pCursorTimer);
  DeleteTimer(m_pKoreanCursorTimer);
  DeleteTimer(m_pTitleSlideTimer);
  DeleteTimer(m_pAbcTimer);
  ReleaseScrollBar();
  // The text engine's SARA AM exception ends with the area.
  WmThaiExceptionThaiFontSaraAm(1, 0);
  // The engine must not keep a page buffer that goes now.
  m_pmszData = nullptr;
  for (int i = 0; i < m_pageCount; i++) DestroyPage(m_pPages[i]);
  if (m_pPages != nullptr) MemFree(m_pPages);
  m_pPages = nullptr;
  m_pageCount = 0;
  m_pCurPage = nullptr;
  if (m_pScrollEffect != nullptr) MemFree(m_pScrollEffect);
  m_pScrollEffect = nullptr;
  if (EaMgr()->IsTouchScreen()) {
    // The overscroll may still spring back over this area, and the library
    // keeps the picture it pulled.
    CWsLibTensionDeleteTimer();
    CWsLibTensionAllocatedMemoryFree();
  }
  if (m_pWhole != nullptr) MemFree(m_pWhole);
  m_pWhole = nullptr;
}

CWsEditArea* CWsEditArea::Create(HWIN hWinParent, INT32 style, int x, int y, int w, int h,
                                 WsListenerVector* pWinListeners) {
  return CWsWidgetFactory<CWsEditArea, WINDOW_EDITAREA>::Create(hWinParent, style, x, y, w, h,
                                                                pWinListeners);
}

CWsEditArea* CWsEditArea::CreateInForm(HWIN hWinParent, INT32 style, INT32 dialogId, INT32 form,
                                       INT32 item, WsListenerVector* pWinListeners) {
  return CWsWidgetFactory<CWsEditArea, WINDOW_EDITAREA>::CreateInForm(
      hWinParent, dialogId, form, item, "pEditArea != NULL", [&](const WmRect& r) {
        return Create(hWinParent, style, r.x, r.y, r.w, r.h, pWinListeners);
      });
}

CWsEditArea* CWsEditArea::FromHandle(HWIN hWin) {
  return CWsWidgetFactory<CWsEditArea, WINDOW_EDITAREA>::FromHandle(hWin);
}

BOOL CWsEditArea::NotifySelf(UINT16 code, ULONG param1, ULONG param2, void* pParam) {
  const HWIN hWin = GetHandle();
  EaMgr()->NotifyWindow(hWin, hWin, code, param1, param2, pParam);
  return EaMgr()->IsWindowValid(hWin);
}

BOOL CWsEditArea::IsFocused() const {
  return EaMgr()->GetFocusWindow(GetDestinationScreen()) == GetHandle();
}

void CWsEditArea::DeleteTimer(CWsTimerAdaptor*& pTimer) {
  delete pTimer;
  pTimer = nullptr;
}

BOOL CWsEditArea::StartTimer(CWsTimerAdaptor*& pTimer, const char* name, UINT32 period) {
  if (pTimer == nullptr) pTimer = CWsTimerAdaptor::CreateTimer(name, this);
  if (pTimer == nullptr) return FALSE;
  return pTimer->StartTimer(period);
}

// ---- Pages ------------------------------------------------------------------------------------

WsEditAreaPage* CWsEditArea::CreatePage(int limit) {
  if (!ASSERT_TEXT(limit > 0, "limitLength")) return nullptr;
  WsEditAreaPage* p = (WsEditAreaPage*)MemCalloc(1, sizeof(WsEditAreaPage));
  if (p == nullptr) return nullptr;
  p->pmszData = (MCHAR*)MemCalloc((size_t)limit + 1, sizeof(MCHAR));
  p->pObjTypes = (UINT8*)MemCalloc((size_t)limit + 1, sizeof(UINT8));
  p->pStyles = (WsEditAreaCharStyle*)MemCalloc((size_t)limit + 1, sizeof(WsEditAreaCharStyle));
  p->ppObjects = (CObjectInfo**)MemCalloc((size_t)limit + 1, sizeof(CObjectInfo*));
  if (p->pmszData == nullptr || p->pObjTypes == nullptr || p->pStyles == nullptr ||
      p->ppObjects == nullptr) {
    DestroyPage(p);
    return nullptr;
  }
  p->limitLength = limit;
  p->remainLength = limit;
  return p;
}

void CWsEditArea::DestroyPage(WsEditAreaPage* pPage) {
  if (pPage == nullptr) return;
  if (pPage->pmszData != nullptr) MemFree(pPage->pmszData);
  if (pPage->pObjTypes != nullptr) MemFree(pPage->pObjTypes);
  if (pPage->pStyles != nullptr) MemFree(pPage->pStyles);
  if (pPage->ppObjects != nullptr) {
    for (int i = 0; i < pPage->nbItems; i++) delete pPage->ppObjects[i];
    MemFree(pPage->ppObjects);
  }
  MemFree(pPage);
}

WsEditAreaPage* CWsEditArea::GetPage(int pageNum) const {
  if (pageNum < 0 || pageNum >= m_pageCount) return nullptr;
  return m_pPages[pageNum];
}

BOOL CWsEditArea::InsertNewPage(int pageNum, BOOL bSetCurPage) {
  if (pageNum == EDITAREA_NO_PAGE) pageNum = m_pCurPage != nullptr ? m_curPageNum + 1 : m_pageCount;
  if (pageNum < 0 || pageNum > m_pageCount) return FALSE;
  const int limit = m_limitPageLength > 0 ? m_limitPageLength : WS_EDITAREA_TEXT_MAX;
  WsEditAreaPage* p = CreatePage(limit);
  if (p == nullptr) return FALSE;
  if (m_pageCount == m_pageCapacity) {
    const int cap = m_pageCapacity == 0 ? 4 : m_pageCapacity * 2;
    WsEditAreaPage** pp =
        (WsEditAreaPage**)MemReAlloc(m_pPages, (size_t)cap * sizeof(WsEditAreaPage*));
    if (pp == nullptr) {
      DestroyPage(p);
      return FALSE;
    }
    m_pPages = pp;
    m_pageCapacity = cap;
  }
  memmove(&m_pPages[pageNum + 1], &m_pPages[pageNum],
          (size_t)(m_pageCount - pageNum) * sizeof(WsEditAreaPage*));
  m_pPages[pageNum] = p;
  m_pageCount++;
  if (m_pCurPage != nullptr && pageNum <= m_curPageNum) m_curPageNum++;
  if (m_pCurPage != nullptr) m_curPageOffset = GetPageOffset(m_curPageNum);
  if (bSetCurPage) return SetCurPage(pageNum);
  return TRUE;
}

BOOL CWsEditArea::AddNewPage(BOOL bSetCurPage) { return InsertNewPage(0, bSetCurPage); }

BOOL CWsEditArea::AppendNewPage(BOOL bSetCurPage) {
  return InsertNewPage(m_pageCount, bSetCurPage);
}

BOOL CWsEditArea::DeletePage(int pageNum) {
  WsEditAreaPage* p = GetPage(pageNum);
  if (p == nullptr) return FALSE;
  const BOOL bCurrent = p == m_pCurPage;
  if (bCurrent) {
    m_pCurPage = nullptr;
    m_pmszData = nullptr;
  }
  KeepPageObjects(p, 0);
  DestroyPage(p);
  memmove(&m_pPages[pageNum], &m_pPages[pageNum + 1],
          (size_t)(m_pageCount - pageNum - 1) * sizeof(WsEditAreaPage*));
  m_pageCount--;
  if (bCurrent) {
    m_curPageNum = EDITAREA_NO_PAGE;
    m_curPageOffset = 0;
    if (m_pageCount > 0) SetCurPage(pageNum < m_pageCount ? pageNum : m_pageCount - 1);
  } else if (m_pCurPage != nullptr) {
    if (pageNum < m_curPageNum) m_curPageNum--;
    m_curPageOffset = GetPageOffset(m_curPageNum);
  }
  RebuildTextObject();
  return TRUE;
}

BOOL CWsEditArea::DeletePageAndSetCurPos(int pageNum) {
  PullEngine();
  if (pageNum == EDITAREA_NO_PAGE) pageNum = m_curPageNum;
  WsEditAreaPage* p = GetPage(pageNum);
  if (p == nullptr) return FALSE;
  const int offset = GetPageOffset(pageNum);
  const BOOL bText = p->length > 0 && DeleteText(offset, offset + p->length);
  const BOOL bPage = m_pageCount > 1 && DeletePage(pageNum);
  SetCurTextObject();
  if (m_pCurPage != nullptr) SetCursorPosByPageConcept(m_curPageOffset);
  SysDebugPrintf(WS_CODE_INFO,
                 "CWsEditArea::deletePageAndSetCurPos: pageCount = %d, currentPage = %d,  "
                 "curentPageLength = %d \n",
                 m_pageCount, m_curPageNum, m_pCurPage != nullptr ? m_pCurPage->length : 0);
  return bText || bPage;
}

BOOL CWsEditArea::SaveCurPage() {
  if (m_pCurPage == nullptr) return FALSE;
  if (m_bInit && m_pImeState != nullptr && WmImeGetText(m_pImeState) == m_pCurPage->pmszData)
    m_pCurPage->length = WmImeGetTextLength(m_pImeState);
  else
    m_pCurPage->length = WmStrlen(m_pCurPage->pmszData);
  m_pCurPage->pmszData[m_pCurPage->length] = 0;
  if (m_bInit) m_pCurPage->remainLength = m_remainLength;
  return TRUE;
}

BOOL CWsEditArea::SetCurPage(int pageNum) {
  if (pageNum == EDITAREA_NO_PAGE) pageNum = m_pageCount - 1;
  WsEditAreaPage* p = GetPage(pageNum);
  if (p == nullptr) return FALSE;
  if (p == m_pCurPage) return TRUE;
  SaveCurPage();
  m_curPageNum = pageNum;
  m_pCurPage = p;
  m_curPageOffset = GetPageOffset(pageNum);
  HandPageToEngine(p->length);
  if (m_userRemainLengthCalcFunc != nullptr)
    RecomputeRemain();
  else
    m_remainLength = p->remainLength;
  if (m_bInit && m_bDrawIndicator && IsFocused()) ChangeIndicator();
  return TRUE;
}

int CWsEditArea::GetPageOffset(int pageNum) const {
  int offset = 0;
  for (int i = 0; i < pageNum && i < m_pageCount; i++) offset += m_pPages[i]->length;
  return offset;
}

int CWsEditArea::GetPageNum(int pos) const {
  if (m_pageCount == 0) return 0;
  int end = 0;
  for (int i = 0; i < m_pageCount; i++) {
    end += m_pPages[i]->length;
    if (pos < end) return i;
    // The end of a page that is not the last belongs to the next page.
  }
  return m_pageCount - 1;
}

int CWsEditArea::GetPageLength(int pageNum) {
  if (pageNum == m_curPageNum) {
    PullEngine();
    SaveCurPage();
  }
  WsEditAreaPage* p = GetPage(pageNum);
  if (!ASSERT_TEXT(p != nullptr, "pPage")) return 0;
  return p->length;
}

BOOL CWsEditArea::SetRemainLengthOfCurPage(int length) {
  if (m_pCurPage == nullptr) return FALSE;
  m_pCurPage->remainLength = length;
  return TRUE;
}

BOOL CWsEditArea::SetPageOn(BOOL b) {
  m_bPaging = b;
  if (!b) {
    m_curPageNum = m_pCurPage != nullptr ? m_curPageNum : 0;
    m_totalPageNum = 0;
  }
  return TRUE;
}

BOOL CWsEditArea::SetPageNumber(int n) {
  if (!REQUIRE_TEXT((GetWindowStyle() & EDITAREA_STYLE_PAGENUMBER) != 0,
                    "( GetWindowStyle() & EDITAREA_STYLE_PAGENUMBER)"))
    return FALSE;
  if (n == EDITAREA_NO_PAGE) {
    m_iSMSPageNumber = -1;
    m_bSMSPageNumber = FALSE;
  } else {
    m_iSMSPageNumber = n;
    m_bSMSPageNumber = TRUE;
  }
  return TRUE;
}

int CWsEditArea::GetPageNumber() const {
  if (!REQUIRE_TEXT((GetWindowStyle() & EDITAREA_STYLE_PAGENUMBER) != 0,
                    "( GetWindowStyle() & EDITAREA_STYLE_PAGENUMBER)"))
    return -1;
  return m_bSMSPageNumber ? m_iSMSPageNumber : m_curPageNum;
}

BOOL CWsEditArea::MakePageLineNumberInfo() {
  m_totalPageNum = m_pageCount;
  return TRUE;
}

// ---- Engine hand-over -------------------------------------------------------------------------

void CWsEditArea::HandPageToEngine(int cursorInPage) {
  if (m_pCurPage == nullptr) return;
  m_pmszData = m_pCurPage->pmszData;
  m_limitLength = m_pCurPage->limitLength;
  if (cursorInPage < 0) cursorInPage = 0;
  if (cursorInPage > m_pCurPage->length) cursorInPage = m_pCurPage->length;
  m_curPos = m_curPageOffset + cursorInPage;
  if (!m_bInit || m_pImeState == nullptr) {
    m_initCursorPos = cursorInPage;
    return;
  }
  WmImeChangeBuffer(m_pImeState, m_pCurPage->pmszData, m_pCurPage->limitLength);
  WmImeSetCursorPos(m_pImeState, cursorInPage);
  WmImeResetStateInfo(m_pImeState);
}

void CWsEditArea::RecomputeRemain() {
  if (m_pCurPage == nullptr) return;
  WsEditAreaPage* p = m_pCurPage;
  if (m_userRemainLengthCalcFunc != nullptr) {
    // The owner's calculator says how many characters must go; they are
    // taken from the end of the page until it is content.
    for (int guard = 0; guard <= p->length; guard++) {
      int remain = 0;
      const int cut = m_userRemainLengthCalcFunc(GetHandle(), p->pmszData, p->length,
                                                 m_capacityForUserRemainLengthCalc, &remain);
      m_remainLength = remain < 0 ? 0 : remain;
      if (cut <= 0 || p->length == 0) break;
      const int n = cut > p->length ? p->length : cut;
      p->length -= n;
      KeepPageObjects(p, EaCountObjects(p->pmszData, p->length));
      p->pmszData[p->length] = 0;
    }
  } else {
    m_remainLength = p->limitLength - p->length;
    if (m_remainLength < 0) m_remainLength = 0;
  }
  p->remainLength = m_remainLength;
}

void CWsEditArea::RebuildTextObject() {
  if (m_hText == -1 || m_hText == 0) return;
  const int total = GetTotalLength();
  MCHAR* plain = (MCHAR*)MemAlloc((size_t)(total + 1) * sizeof(MCHAR));
  if (plain == nullptr) return;
  int n = 0;
  for (int i = 0; i < m_pageCount; i++) {
    const WsEditAreaPage* p = m_pPages[i];
    for (int k = 0; k < p->length; k++)
      if (p->pmszData[k] != WM_TEXT_OBJECT_CHAR) plain[n++] = p->pmszData[k];
  }
  plain[n] = 0;
  // The styles belong to the characters: a text laid out again takes them.
  WmTextInit(m_hText, plain, n, WM_SRC_DYNAMIC);
  MemFree(plain);
  // The objects go back where their U+FFFC stand, in text order.
  int pos = 0;
  for (int i = 0; i < m_pageCount; i++) {
    const WsEditAreaPage* p = m_pPages[i];
    int ordinal = 0;
    for (int k = 0; k < p->length; k++, pos++) {
      if (p->pmszData[k] != WM_TEXT_OBJECT_CHAR) continue;
      const CObjectInfo* pObj = p->ppObjects[ordinal];
      HCOBJ h = WmCObjectCreate(p->pObjTypes[ordinal++]);
      if (h != nullptr && pObj != nullptr) WmCObjectSetFocus(h, pObj->IsFocused());
      if (h != nullptr && !WmTextInsertObject(m_hText, pos, h)) WmCObjectDestroy(h);
    }
  }
  int cursor = m_curPos > total ? total : m_curPos;
  WmTextSetCurIndex(m_hText, cursor < 0 ? 0 : cursor);
  ApplyTextStyles(TRUE);
  m_bCursorChange = TRUE;
}

void CWsEditArea::PullEngine(BOOL bReplaced) {
  if (!m_bInit || m_pImeState == nullptr || m_pCurPage == nullptr) return;
  if (WmImeGetText(m_pImeState) != m_pCurPage->pmszData) return;
  WsEditAreaPage* p = m_pCurPage;
  const int length = WmImeGetTextLength(m_pImeState);
  const int cursor = WmImeGetCursorPos(m_pImeState);
  if (length < 0 || length > p->limitLength || cursor < 0 || cursor > length) return;
  const BOOL bLength = length != p->length;
  if (bLength) {
    // The characters' styles follow the change: what the engine inserted
    // ends at its cursor and takes the style typed there; what it deleted
    // went from just at the cursor.
    if (length > p->length) {
      const int d = length - p->length;
      int at = cursor - d;
      if (at < 0) at = 0;
      const WsEditAreaCharStyle style = StyleForInsert(p, at);
      memmove(&p->pStyles[at + d], &p->pStyles[at],
              (size_t)(p->length - at > 0 ? p->length - at : 0) * sizeof(WsEditAreaCharStyle));
      for (int i = at; i < at + d; i++) p->pStyles[i] = style;
      m_bPendingStyle = FALSE;
    } else {
      const int d = p->length - length;
      const int at = cursor < length ? cursor : length;
      memmove(&p->pStyles[at], &p->pStyles[at + d],
              (size_t)(length - at) * sizeof(WsEditAreaCharStyle));
    }
    // Objects the engine deleted went from just at the cursor (a clear
    // key deletes before it, the cursor then stands where they were).
    const int now = EaCountObjects(p->pmszData, length);
    if (now < p->nbItems) {
      const int at = EaCountObjects(p->pmszData, cursor);
      const int gone = p->nbItems - now;
      memmove(&p->pObjTypes[at], &p->pObjTypes[at + gone], (size_t)(p->nbItems - at - gone));
      DropPageObjects(p, at, at + gone);
    }
    p->nbItems = now;
    p->length = length;
    p->pmszData[length] = 0;
  }
  const int pos = m_curPageOffset + cursor;
  if (!bLength && !bReplaced && pos == m_curPos) return;
  m_curPos = pos;
  if (bLength || bReplaced) {
    const int before = p->length;
    RecomputeRemain();
    if (p->length != before) {
      WmImeChangeBuffer(m_pImeState, p->pmszData, p->limitLength);
      WmImeSetCursorPos(m_pImeState, cursor > p->length ? p->length : cursor);
      m_curPos = m_curPageOffset + WmImeGetCursorPos(m_pImeState);
    }
    RebuildTextObject();
  } else {
    WmTextSetCurIndex(m_hText, m_curPos);
    m_bCursorChange = TRUE;
  }
}

BOOL CWsEditArea::ParseStateInfo(int bObject) {
  (void)bObject;
  if (!m_bInit || m_pImeState == nullptr) return FALSE;
  const UINT16 bits = WmImeGetCurrentStateInfo(m_pImeState);
  if (bits == 0) return FALSE;
  // A letter the engine replaced in place (the same key of a multi-tap
  // again) changes the text without its length or the cursor.
  PullEngine((bits & T9STATINFO_BUFFER_CHANGED) != 0);
  const int wordLen = WmImeGetWordLen(m_pImeState);
  if ((bits & T9STATINFO_COMPOSITION_END) != 0 || wordLen == 0) {
    if (m_hText != -1 && !m_bBlock) TextSetBlock(m_hText, FALSE);
  }
  if ((bits & T9STATINFO_BUFFER_CHANGED) != 0 && m_bBlock) {
    // A change of the text ends a user selection.
    m_bBlock = FALSE;
    TextSetBlock(m_hText, FALSE);
  }
  if (wordLen > 0 && m_hText != -1) {
    WmTextSetRange(m_hText, m_curPos - wordLen, wordLen);
    TextSetBlock(m_hText, TRUE);
  }
  BOOL bIndicator = (bits & T9STATINFO_LANGUAGE_CHANGED) != 0;
  if ((bits & T9STATINFO_NO_MATCHWORD) != 0)
    TurnOnUdb(1);
  else if (IsUdbTurnedOn())
    TurnOnUdb(0);
  if ((bits & (T9STATINFO_MODE_CHANGED | T9STATINFO_CAPSMODE_CHANGED)) != 0) {
    bIndicator = TRUE;
    if (EaMgr()->IsWindowValid(GetHandle())) {
      ULONG code = 255;
      if (m_inputMode == EDIT_INPUTMODE_ALPHA) code = 0;
      if (m_inputMode == EDIT_INPUTMODE_T9) code = 2;
      if (m_inputMode == EDIT_INPUTMODE_NUMERIC) code = 3;
      if (m_inputMode == EDIT_INPUTMODE_SYMBOL) code = 4;
      NotifySelf(EDIT_NOTIFY_MODE_CHANGED, code, m_letterMode);
    }
  }
  if (bIndicator) {
    SetIndicatorChanged(1);
    if (IsFocused()) LoadIndicatorBitmap();
    // The next editor starts in the language and mode the engine took.
    WsSaveInputModeForSEA(GetHandle());
  }
  m_bCursorChange = TRUE;
  WmImeResetStateInfo(m_pImeState);
  return TRUE;
}

// ---- Text -------------------------------------------------------------------------------------

int CWsEditArea::GetTotalLength() const {
  int n = 0;
  for (int i = 0; i < m_pageCount; i++) n += m_pPages[i]->length;
  return n;
}

const MCHAR* CWsEditArea::GetText() const {
  const_cast<CWsEditArea*>(this)->PullEngine();
  const int total = GetTotalLength();
  MCHAR* p = (MCHAR*)MemReAlloc(m_pWhole, (size_t)(total + 1) * sizeof(MCHAR));
  if (p == nullptr) {
    static const MCHAR kEmpty[1] = {0};
    return m_pWhole != nullptr ? m_pWhole : kEmpty;
  }
  m_pWhole = p;
  int n = 0;
  for (int i = 0; i < m_pageCount; i++) {
    memcpy(&p[n], m_pPages[i]->pmszData, (size_t)m_pPages[i]->length * sizeof(MCHAR));
    n += m_pPages[i]->length;
  }
  p[n] = 0;
  return p;
}

const WsEditAreaPage* CWsEditArea::PageAtPos(int pos, int* pAt) const {
  if (pos < 0) return nullptr;
  int offset = 0;
  for (int i = 0; i < m_pageCount; i++) {
    const WsEditAreaPage* p = m_pPages[i];
    if (pos < offset + p->length) {
      *pAt = pos - offset;
      return p;
    }
    offset += p->length;
  }
  return nullptr;
}

int CWsEditArea::GetObjectTypeAt(int pos) const {
  int at = 0;
  const WsEditAreaPage* p = PageAtPos(pos, &at);
  if (p == nullptr) return -1;
  if (p->pmszData[at] != WM_TEXT_OBJECT_CHAR) return WM_OBJECT_TEXT;
  return p->pObjTypes[EaCountObjects(p->pmszData, at)];
}

BOOL CWsEditArea::SetLimitLengthAndInitText(int length) {
  if (length < 1) {
    _SysSaveAssertMsg("CWsEditArea::setLimitLengthAndInitText : parameter length = %d\n", length);
    REQUIRE_TEXT(FALSE, "length>0");
    return FALSE;
  }
  PullEngine();
  m_limitPageLength = length;
  const BOOL bDefaultPage = m_bDefaultPage;
  m_bDefaultPage = FALSE;
  if (m_pageCount == 0) return AppendNewPage(TRUE);
  // The page the area starts with stands for "no page yet": the first
  // limit replaces it, also in the composer's style.
  if (m_pageCount == 1 && !m_bInit &&
      ((GetWindowStyle() & EDITAREA_STYLE_UC) == 0 || bDefaultPage)) {
    // The single page starts again, empty, with the new limit.
    WsEditAreaPage* p = CreatePage(length);
    if (p == nullptr) return FALSE;
    KeepPageObjects(m_pPages[0], 0);
    DestroyPage(m_pPages[0]);
    m_pPages[0] = p;
    m_pCurPage = nullptr;
    m_curPageNum = EDITAREA_NO_PAGE;
    const BOOL ok = SetCurPage(0);
    RebuildTextObject();
    return ok;
  }
  if (m_bInit && m_bOnVirtualKeypad) {
    while (m_pageCount > 0) DeletePage(m_pageCount - 1);
    return AppendNewPage(TRUE);
  }
  return TRUE;
}

int CWsEditArea::InsertIntoPage(WsEditAreaPage* p, int at, const MCHAR* text, int n,
                                WmObjectType type, const CObjectInfo* pItem) {
  int room = p->limitLength - p->length;
  if (p == m_pCurPage && m_userRemainLengthCalcFunc != nullptr && m_remainLength < room)
    room = m_remainLength;
  if (room <= 0 || n <= 0) return 0;
  if (n > room) n = room;
  if (at < 0) at = 0;
  if (at > p->length) at = p->length;
  const int ordinal = EaCountObjects(p->pmszData, at);
  if (type != WM_OBJECT_TEXT) n = 1;
  const WsEditAreaCharStyle style =
      pItem != nullptr && pItem->GetStyle().flags != 0 ? pItem->GetStyle() : StyleForInsert(p, at);
  CObjectInfo* pCopy = nullptr;
  if (type != WM_OBJECT_TEXT) {
    pCopy = pItem != nullptr ? CObjectInfo::CreateCopy(*pItem) : CObjectInfo::CreateObject(type);
    if (pCopy == nullptr) return 0;
    pCopy->SetFocus(FALSE);
  }
  if (m_bPendingStyle && m_pendingPos == GetPageOffset(GetPageIndex(p)) + at)
    m_bPendingStyle = FALSE;
  memmove(&p->pStyles[at + n], &p->pStyles[at],
          (size_t)(p->length - at) * sizeof(WsEditAreaCharStyle));
  for (int i = at; i < at + n; i++) p->pStyles[i] = style;
  memmove(&p->pmszData[at + n], &p->pmszData[at], (size_t)(p->length - at) * sizeof(MCHAR));
  if (type == WM_OBJECT_TEXT) {
    memcpy(&p->pmszData[at], text, (size_t)n * sizeof(MCHAR));
    // Object characters inside text are not objects: they become spaces.
    for (int i = 0; i < n; i++)
      if (p->pmszData[at + i] == WM_TEXT_OBJECT_CHAR) p->pmszData[at + i] = 0x20;
  } else {
    n = 1;
    memmove(&p->pObjTypes[ordinal + 1], &p->pObjTypes[ordinal], (size_t)(p->nbItems - ordinal));
    p->pObjTypes[ordinal] = (UINT8)type;
    memmove(&p->ppObjects[ordinal + 1], &p->ppObjects[ordinal],
            (size_t)(p->nbItems - ordinal) * sizeof(CObjectInfo*));
    p->ppObjects[ordinal] = pCopy;
    p->pmszData[at] = WM_TEXT_OBJECT_CHAR;
    p->nbItems++;
  }
  p->length += n;
  p->pmszData[p->length] = 0;
  return n;
}

BOOL CWsEditArea::DropSelectionBefore(int index) {
  if (!m_bBlock) return FALSE;
  int pos = 0;
  GetCursorPosByPageConcept(&pos);
  const BOOL bAtCursor = index == EDITAREA_NO_PAGE || index == pos;
  if (bAtCursor && m_blockStart != pos) {
    m_bBlock = FALSE;
    DeleteText(m_blockStart, pos);
    NotifySelf(EDITAREA_NOTIFY_BLOCK_SELECT_OFF);
  }
  m_bBlock = FALSE;
  if (m_hText != -1) TextSetBlock(m_hText, FALSE);
  return TRUE;
}

BOOL CWsEditArea::InsertObject(int index, CObjectInfo* pObject) {
  PullEngine();
  if (pObject == nullptr || m_pCurPage == nullptr) return EDITAREA_INSERT_FAIL;
  int pos = 0;
  GetCursorPosByPageConcept(&pos);
  if (index == EDITAREA_NO_PAGE) index = pos;
  if (index < 0 || index > GetTotalLength()) return EDITAREA_INSERT_FAIL;
  // The item goes into the page that holds the position; the cursor
  // follows it when it was inserted at the cursor.
  int pageNum = GetPageNum(index);
  const int offset = GetPageOffset(pageNum);
  if (index - offset > m_pPages[pageNum]->length) pageNum = m_pageCount - 1;
  const BOOL bAtCursor = index == pos;
  if (pageNum != m_curPageNum) {
    SaveCurPage();
    SetCurPage(pageNum);
  }
  WsEditAreaPage* p = m_pCurPage;
  const int at = index - m_curPageOffset;
  const int want = pObject->GetType() == WM_OBJECT_TEXT ? pObject->GetLength() : 1;
  UnfocusCurObject();
  const int n = InsertIntoPage(p, at, pObject->GetText(), want, pObject->GetType(), pObject);
  if (n == 0) return EDITAREA_INSERT_FAIL;
  RecomputeRemain();
  const int cursorInPage =
      bAtCursor ? at + n
                : (pos - m_curPageOffset > at ? pos - m_curPageOffset + n : pos - m_curPageOffset);
  HandPageToEngine(cursorInPage);
  RebuildTextObject();
  SetCurTextObject();
  return n < want ? EDITAREA_CUT_AND_INSERT_SUCCEED : EDITAREA_INSERT_SUCCEED;
}

BOOL CWsEditArea::PasteHText(HTEXT hClipText) {
  if (hClipText == -1 || hClipText == 0 || !WmTextIsValid(hClipText)) return FALSE;
  m_bBlock = FALSE;
  // The text object's items in order: a run of plain characters between
  // embedded objects is one text item; every embedded object is an item
  // of its kind. Each is inserted at the cursor until one does not fit.
  const MCHAR* clip = WmTextGetString(hClipText);
  const INT32 clipLen = WmTextGetLength(hClipText);
  int answer = EDITAREA_INSERT_FAIL;
  INT32 runStart = 0;
  for (INT32 i = 0; i <= clipLen; i++) {
    // An embedded object takes one place of the text object's string.
    HCOBJ hObj = i < clipLen ? WmTextGetObjectFromIndex(hClipText, i, nullptr, nullptr) : nullptr;
    if (i < clipLen && hObj == nullptr) continue;
    if (i > runStart && clip != nullptr) {
      CObjectInfo* pRun = CObjectInfo::CreateText(&clip[runStart], i - runStart);
      answer = pRun != nullptr ? InsertObject(EDITAREA_NO_PAGE, pRun) : EDITAREA_INSERT_FAIL;
      delete pRun;
      if (answer != EDITAREA_INSERT_SUCCEED) break;
    }
    if (hObj == nullptr) break;
    const INT32 type = WmCObjectGetType(hObj);
    CObjectInfo* pItem =
        type == WM_OBJECT_TEXT
            ? CObjectInfo::CreateText(WmCTextObjectGetText(hObj), WmCObjectGetLength(hObj))
            : CObjectInfo::CreateObject((WmObjectType)type);
    answer = pItem != nullptr ? InsertObject(EDITAREA_NO_PAGE, pItem) : EDITAREA_INSERT_FAIL;
    delete pItem;
    if (answer != EDITAREA_INSERT_SUCCEED) break;
    runStart = i + 1;
  }
  if (answer == EDITAREA_INSERT_FAIL) {
    PlayEffectSound();
    return FALSE;
  }
  if (answer == EDITAREA_CUT_AND_INSERT_SUCCEED) PlayEffectSound();
  return TRUE;
}

BOOL CWsEditArea::InsertObjectAndChangeIndicator(int index, CObjectInfo* pObject) {
  int pos = 0;
  GetCursorPosByPageConcept(&pos);
  if (index == EDITAREA_NO_PAGE || index == pos) DropSelectionBefore(index);
  const int r = InsertObject(index, pObject);
  delete pObject;
  if (m_bInit) {
    SetIndicatorChanged(1);
    if (IsFocused()) LoadIndicatorBitmap();
  }
  if (r == EDITAREA_INSERT_FAIL) {
    __AppSndPlayEffectSound(kEaFullSound, nullptr, nullptr, FALSE);
    return FALSE;
  }
  if (r == EDITAREA_CUT_AND_INSERT_SUCCEED)
    __AppSndPlayEffectSound(kEaFullSound, nullptr, nullptr, FALSE);
  return TRUE;
}

BOOL CWsEditArea::AppendText(const MCHAR* text) {
  if (!ASSERT_TEXT(text != nullptr, "mszData")) return FALSE;
  if (text[0] == 0) return FALSE;
  PullEngine();
  if (m_pCurPage == nullptr && !AppendNewPage(TRUE)) return FALSE;
  const int end = GetTotalLength();
  int pos = 0;
  GetCursorPosByPageConcept(&pos);
  if (pos == end) DropSelectionBefore(EDITAREA_NO_PAGE);
  m_bBlock = FALSE;
  CObjectInfo* pItem = CObjectInfo::CreateText(text, -1);
  if (pItem == nullptr) return FALSE;
  // Appended text goes to the end of the last page.
  const int r = InsertObject(end, pItem);
  delete pItem;
  if (r == EDITAREA_INSERT_FAIL) {
    __AppSndPlayEffectSound(kEaFullSound, nullptr, nullptr, FALSE);
    return FALSE;
  }
  if (r == EDITAREA_CUT_AND_INSERT_SUCCEED)
    __AppSndPlayEffectSound(kEaFullSound, nullptr, nullptr, FALSE);
  if (m_bInit) SetSmartLetterModeByCompute();
  return TRUE;
}

BOOL CWsEditArea::ConvertTextToGsm(MCHAR* text, const char* who) {
  if (m_characterMode != EDIT_CHARACTER_GSM) return TRUE;
  const int n = WmStrlen(text);
  MCHAR* copy = (MCHAR*)MemAlloc((size_t)(n + 1) * sizeof(MCHAR));
  if (copy == nullptr) {
    SysSetLastError(0x20029);
    SysDebugPrintf(WS_CODE_ERR, "CWsEditArea::%s: memory allocation failed!\n", who);
    return FALSE;
  }
  memcpy(copy, text, (size_t)(n + 1) * sizeof(MCHAR));
  WmImeChangeUniToGSMCode(text, n, copy, n, m_lockType, m_singleType);
  MemFree(copy);
  return TRUE;
}

BOOL CWsEditArea::InsertText(MCHAR* text) {
  if (!ASSERT_TEXT(text != nullptr, "mszData")) return FALSE;
  if (text[0] == 0) return FALSE;
  PullEngine();
  if (m_pCurPage == nullptr) return FALSE;
  if (!ConvertTextToGsm(text, "insertText")) return FALSE;
  DropSelectionBefore(EDITAREA_NO_PAGE);
  CObjectInfo* pItem = CObjectInfo::CreateText(text, -1);
  if (pItem == nullptr) {
    SysSetLastError(0x20029);
    SysDebugPrintf(WS_CODE_ERR, "CWsEditArea::insertText: memory allocation failed!\n");
    return FALSE;
  }
  const int r = InsertObject(EDITAREA_NO_PAGE, pItem);
  delete pItem;
  if (r == EDITAREA_INSERT_FAIL) {
    __AppSndPlayEffectSound(kEaFullSound, nullptr, nullptr, FALSE);
    return FALSE;
  }
  if (r == EDITAREA_CUT_AND_INSERT_SUCCEED)
    __AppSndPlayEffectSound(kEaFullSound, nullptr, nullptr, FALSE);
  if (m_bInit) SetSmartLetterModeByCompute();
  return TRUE;
}

BOOL CWsEditArea::InsertTextByOffset(const MCHAR* text, int offset,
                                     const WsEditAreaCharStyle* pStyle) {
  if (!ASSERT_TEXT(text != nullptr, "mszData")) return FALSE;
  if (text[0] == 0) return FALSE;
  CObjectInfo* pItem = CObjectInfo::CreateText(text, -1);
  if (pItem == nullptr) return FALSE;
  if (pStyle != nullptr && (pStyle->flags & EDITAREA_STYLE_HAS_FONT) != 0)
    pItem->SetFont(pStyle->hFont);
  if (pStyle != nullptr && (pStyle->flags & EDITAREA_STYLE_HAS_COLOR) != 0)
    pItem->SetFgColor(pStyle->color);
  const int r = InsertObject(offset, pItem);
  delete pItem;
  if (r == EDITAREA_INSERT_FAIL) __AppSndPlayEffectSound(kEaFullSound, nullptr, nullptr, FALSE);
  if (r == EDITAREA_CUT_AND_INSERT_SUCCEED)
    __AppSndPlayEffectSound(kEaFullSound, nullptr, nullptr, FALSE);
  return r != EDITAREA_INSERT_FAIL;
}

BOOL CWsEditArea::SetTextByComputeEx(MCHAR* text) {
  if (!REQUIRE_TEXT(text != nullptr, "mszData")) return FALSE;
  if (m_curPageNum == EDITAREA_NO_PAGE || m_pCurPage == nullptr) return FALSE;
  if (!m_bInit && text[0] == 0) return TRUE;
  if (!ConvertTextToGsm(text, "setTextByComputeEx")) return FALSE;
  // The text replaces everything: one page remains, holding the text.
  while (m_pageCount > 1) DeletePage(m_pageCount - 1);
  WsEditAreaPage* p = m_pPages[0];
  if (m_pCurPage != p) SetCurPage(0);
  p->length = 0;
  KeepPageObjects(p, 0);
  p->pmszData[0] = 0;
  m_pCurObject = nullptr;
  m_bBlock = FALSE;
  RecomputeRemain();
  const int n = WmStrlen(text);
  const int taken = InsertIntoPage(p, 0, text, n, WM_OBJECT_TEXT);
  RecomputeRemain();
  HandPageToEngine(p->length);
  RebuildTextObject();
  if (taken < n) __AppSndPlayEffectSound(kEaFullSound, nullptr, nullptr, FALSE);
  return TRUE;
}

BOOL CWsEditArea::ClearText() {
  if (m_bInit && m_pImeState != nullptr) WmImeResetStateInfo(m_pImeState);
  if (m_pCurPage == nullptr) return TRUE;
  m_pCurPage->length = 0;
  KeepPageObjects(m_pCurPage, 0);
  m_pCurPage->pmszData[0] = 0;
  m_pCurObject = nullptr;
  m_bBlock = FALSE;
  RecomputeRemain();
  HandPageToEngine(0);
  RebuildTextObject();
  if (m_bInit) SetSmartLetterModeByCompute();
  return TRUE;
}

BOOL CWsEditArea::DeleteText(int start, int end) {
  PullEngine();
  if (start > end) {
    const int t = start;
    start = end;
    end = t;
  }
  const int total = GetTotalLength();
  if (start < 0) start = 0;
  if (end > total) end = total;
  if (start >= end) return FALSE;
  // Every page the range meets loses its part of it.
  int offset = 0;
  for (int i = 0; i < m_pageCount; i++) {
    WsEditAreaPage* p = m_pPages[i];
    const int s = start > offset ? start - offset : 0;
    const int e = end - offset < p->length ? end - offset : p->length;
    if (s < e) {
      const int o0 = EaCountObjects(p->pmszData, s);
      const int o1 = EaCountObjects(p->pmszData, e);
      memmove(&p->pObjTypes[o0], &p->pObjTypes[o1], (size_t)(p->nbItems - o1));
      DropPageObjects(p, o0, o1);
      p->nbItems -= o1 - o0;
      memmove(&p->pStyles[s], &p->pStyles[e],
              (size_t)(p->length - e) * sizeof(WsEditAreaCharStyle));
      memmove(&p->pmszData[s], &p->pmszData[e], (size_t)(p->length - e + 1) * sizeof(MCHAR));
      p->length -= e - s;
      if (m_userRemainLengthCalcFunc == nullptr) p->remainLength = p->limitLength - p->length;
    }
    offset += p->length + (s < e ? e - s : 0);
  }
  // The characters go from before a cursor placed at the range's end: the
  // cursor stands where they were.
  const int cursor = start;
  m_bBlock = FALSE;
  m_pCurObject = nullptr;
  m_curPageOffset = GetPageOffset(m_curPageNum);
  // The engine takes the current page as it now is before the cursor may
  // carry it to another page (leaving the page records its length).
  HandPageToEngine(0);
  RecomputeRemain();
  const int pageNum = GetPageNum(cursor);
  if (pageNum != m_curPageNum) {
    SetCurPage(pageNum);
    RecomputeRemain();
  }
  HandPageToEngine(cursor - m_curPageOffset);
  RebuildTextObject();
  return TRUE;
}

BOOL CWsEditArea::DeleteTextAndSetCurText(int start, int end) {
  const BOOL ok = DeleteText(start, end);
  SetCurTextObject();
  return ok;
}

BOOL CWsEditArea::GetTextAndConvertSymbol(MCHAR* buffer, int length) {
  if (length < 0) {
    _SysSaveAssertMsg("CWsEditArea::getTextAndConvertSymbol : parameter length = %d\n", length);
    REQUIRE_TEXT(FALSE, "length>=0");
    return FALSE;
  }
  if (buffer == nullptr) return FALSE;
  if (m_pCurPage == nullptr) {
    // No limit was set yet: the area holds no text.
    buffer[0] = 0;
    return TRUE;
  }
  PullEngine();
  int n = m_pCurPage->length < length ? m_pCurPage->length : length;
  memcpy(buffer, m_pCurPage->pmszData, (size_t)n * sizeof(MCHAR));
  buffer[n] = 0;
  if (n > 0 && m_characterMode != EDIT_CHARACTER_GSM && m_inputMode == EDIT_INPUTMODE_SYMBOL &&
      m_symbolModeType == EDIT_SYMBOLMODE_NORMAL)
    for (int i = 0; i < n; i++)
      if (buffer[i] == WM_TEXT_LINE_FEED) buffer[i] = 0x000A;
  return TRUE;
}

BOOL CWsEditArea::ConvertCurPageLineFeeds(BOOL bToSymbol) {
  PullEngine();
  if (m_pCurPage == nullptr) return FALSE;
  // The engine edits the page's buffer in place: it sees the change too.
  if (bToSymbol)
    CWsEditSymbolCharManager::ConvertCRtoSymbolChar(m_pCurPage->pmszData);
  else
    CWsEditSymbolCharManager::ConvertSymbolChartoCR(m_pCurPage->pmszData);
  RebuildTextObject();
  return TRUE;
}

MCHAR* CWsEditArea::GetTextBufferByCompute(int* pLength) {
  PullEngine();
  if (m_pCurPage == nullptr) return nullptr;
  if (pLength != nullptr) *pLength = m_pCurPage->length;
  return m_pCurPage->pmszData;
}

int CWsEditArea::GetTextLength() {
  PullEngine();
  if (m_pCurPage == nullptr) return 0;
  return m_pCurPage->length - m_pCurPage->nbItems;
}

// ---- Modes ------------------------------------------------------------------------------------

BOOL CWsEditArea::ChangeInputModeAndIndicator(WsEditInputMode mode) {
  if (mode >= EDIT_INPUTMODE_MAX) return FALSE;
  PullEngine();
  const WsEditInputMode old = m_inputMode;
  m_inputMode = mode;
  if (!m_bInit || m_pImeState == nullptr) return TRUE;
  // A composition ends before the engine changes its mode.
  WmImeResetCursor(m_pImeState);
  WmImeChangeMode(m_pImeState, ConvertImeInputMode(mode));
  ParseStateInfo(0);
  if (mode != old && IsFocused()) {
    SetIndicatorChanged(1);
    LoadIndicatorBitmap();
  }
  return TRUE;
}

BOOL CWsEditArea::ChangeInputTypeAndIndicator(WsEditInputType type) {
  if ((unsigned)type >= (unsigned)EDIT_INPUTTYPE_MAX) return FALSE;
  PullEngine();
  if (!SetInputTypeByCompute(type)) return FALSE;
  if (m_bInit && IsFocused()) {
    ChangeIndicator();
    ParseStateInfo(0);
  }
  return TRUE;
}

BOOL CWsEditArea::ChangeLetterModeAndIndicator(WsEditLetterMode mode) {
  if ((unsigned)mode > (unsigned)EDIT_LETTERMODE_CAPITAL) return FALSE;
  PullEngine();
  // Before the first drawing the engine does not exist: the mode is kept
  // and handed over when the engine starts.
  if (!m_bInit || m_pImeState == nullptr)
    m_letterMode = mode;
  else if (!SetLetterModeByCompute(mode))
    return FALSE;
  if (m_bInit && IsFocused()) {
    ChangeIndicator();
    ParseStateInfo(0);
  }
  return TRUE;
}

BOOL CWsEditArea::ChangeLanguageAndIndicator(int language) {
  if (language < LOC_KOREAN || language >= LOC_MAX) {
    _SysSaveAssertMsg("CWsEditArea::changeLanguageAndIndicator: lanugage id is invalid!");
    REQUIRE_TEXT(FALSE, "(language>=LOC_KOREAN&&language<LOC_MAX)");
    return FALSE;
  }
  // The language left behind is kept for the way back (Thai is not), unless
  // the change comes from the language key of a full keyboard.
  int current = LOC_LANG_ENGLISH;
  if (!m_IsHQLanguagePress && m_bInit && GetLanguageByCompute(&current) && current != LOC_LANG_THAI)
    m_previousLanguage = current;
  // A Chinese spelling is dropped and the front end's box closed.
  if (WsIsDrawCHNInputBox(GetHandle())) WsDeleteEditChnCommonIMESpace(GetHandle(), FALSE);
  WsClearEditChnCommonAllSpellCode(GetHandle());
  WsSetCHNInputInit(GetHandle());
  PullEngine();
  if (!SetLanguageByCompute(language)) return FALSE;
  WsEditInputMode mode = EDIT_INPUTMODE_ALPHA;
  if (language == LOC_LANG_CHINESE_S)
    mode = EDIT_INPUTMODE_CHINESE_Pinyin;
  else if (language == LOC_LANG_CHINESE_T)
    mode = EDIT_INPUTMODE_CHINESE_T_Stroke;
  ChangeInputModeAndIndicator(mode);
  if (m_bInit && IsFocused()) ChangeIndicator();
  return TRUE;
}

BOOL CWsEditArea::SetLetterModeForExternalUse(int mode) {
  switch (mode) {
    case EDITAREA_LETTERMODE_NORMAL:
      SetLetterModeLockByCompute(FALSE);
      break;
    case EDITAREA_LETTERMODE_SMALL:
      SetLetterModeByCompute(EDIT_LETTERMODE_SMALL);
      SetLetterModeLockByCompute(TRUE);
      break;
    case EDITAREA_LETTERMODE_CAPITAL:
      SetLetterModeByCompute(EDIT_LETTERMODE_CAPITAL);
      SetLetterModeLockByCompute(TRUE);
      break;
    default:
      break;
  }
  return ChangeIndicator();
}

BOOL CWsEditArea::GetLetterModeForExternalUse(int* pMode) const {
  if (pMode == nullptr) return FALSE;
  if (!m_bLetterModeLock) {
    *pMode = EDITAREA_LETTERMODE_NORMAL;
  } else if (m_letterMode == EDIT_LETTERMODE_SMALL) {
    *pMode = EDITAREA_LETTERMODE_SMALL;
  } else if (m_letterMode == EDIT_LETTERMODE_SHIFT || m_letterMode == EDIT_LETTERMODE_CAPITAL) {
    *pMode = EDITAREA_LETTERMODE_CAPITAL;
  } else {
    return FALSE;
  }
  return TRUE;
}

// ---- Title ----------------------------------------------------------------------------------

BOOL CWsEditArea::SetTitleTextByCompute(MCHAR* title) {
  if (!REQUIRE_TEXT(title != nullptr, "mszTitle")) return FALSE;
  if ((GetWindowStyle() & EDITAREA_STYLE_TITLE_TOP) == 0) {
    SysSetLastError(0x30029);
    SysDebugPrintf(WS_CODE_ERR, "CWsEditArea::setTitleTextByCompute: style is invalid!\n");
    return FALSE;
  }
  if (WmStrlen(title) >= EDITAREA_TITLE_SIZE) {
    SysSetLastError(0x30029);
    SysDebugPrintf(WS_CODE_ERR,
                   "CWsEditArea::setTitleTextByCompute: Exceed the maximum length of text string. "
                   "(length limit : %d) \n",
                   EDITAREA_TITLE_SIZE);
    return FALSE;
  }
  if (m_hTitleText != -1 && m_hTitleText != 0) WmTextDestroy(m_hTitleText);
  m_hTitleText = WmTextCreate(title, -1, WM_SRC_UNKNOW);
  if (m_hTitleText == -1) return FALSE;
  WmTextSetFont(m_hTitleText, GetFont());
  WmTextSetRect(m_hTitleText, &m_dspTitleRect);
  WmTextSetAlign(m_hTitleText, WM_ALIGN_LEFT | WM_ALIGN_MIDDLE);
  WmTextSetAction(m_hTitleText, GetTitleTextSlidingAction());
  return TRUE;
}

BOOL CWsEditArea::SetTitleBitmap(WmPoint* ptNormal, WmBitmap* bmNormal, WmPoint* ptFocused,
                                 WmBitmap* bmFocused) {
  if (!REQUIRE_TEXT((GetWindowStyle() & EDITAREA_STYLE_TITLE_TOP) != 0,
                    "(GetWindowStyle() & EDITAREA_STYLE_TITLE_TOP)"))
    return FALSE;
  m_ptNormal = ptNormal != nullptr ? *ptNormal : WmPoint{0, 0};
  m_ptFocused = ptFocused != nullptr ? *ptFocused : WmPoint{0, 0};
  m_pbmNormal = bmNormal;
  m_pbmFocused = bmFocused != nullptr ? bmFocused : bmNormal;
  return TRUE;
}

// ---- Colours and the clip text's style ----------------------------------------------------

BOOL CWsEditArea::SetTextBgColor(COLOR color) {
  SetBgColor(color);
  if (m_hText != -1 && m_hText != 0) WmTextSetFontBgColor(m_hText, color);
  return TRUE;
}

BOOL CWsEditArea::SetClipTextStyle(HFNT hFont, COLOR fgColor) {
  if (m_hClipText == -1 || m_hClipText == 0 || !WmTextIsValid(m_hClipText)) return FALSE;
  if (hFont != 0xFFFF) WmTextSetFont(m_hClipText, hFont);
  if (fgColor != 0xFFFF) WmTextSetFontFgColor(m_hClipText, fgColor);
  return TRUE;
}

BOOL CWsEditArea::GetTitleTextByCompute(MCHAR* buffer) {
  if (!REQUIRE_TEXT(buffer != nullptr, "pmszTitle")) return FALSE;
  if (!REQUIRE_TEXT((GetWindowStyle() & EDITAREA_STYLE_TITLE_TOP) != 0,
                    "(GetWindowStyle() & EDITAREA_STYLE_TITLE_TOP)"))
    return FALSE;
  if (m_hTitleText == -1 || m_hTitleText == 0) return FALSE;
  WmTextStrncpy(m_hTitleText, buffer, EDITAREA_TITLE_SIZE - 1);
  return TRUE;
}

// ---- Guide text -------------------------------------------------------------------------------

BOOL CWsEditArea::SetInitGuideText(MCHAR* text, BOOL bDisabledColour) {
  if (text == nullptr) {
    _SysSaveAssertMsg("CWsEditArea::setInitGuideText : parameter 1: text is NULL");
    REQUIRE_TEXT(FALSE, "text");
    return FALSE;
  }
  WmStrncpy(m_mszInitGuideText, text, 127);
  m_mszInitGuideText[127] = 0;
  if (m_hInitGuideText != -1 && m_hInitGuideText != 0) WmTextDestroy(m_hInitGuideText);
  m_hInitGuideText = WmTextCreate(m_mszInitGuideText, -1, WM_SRC_DYNAMIC);
  if (m_hInitGuideText == -1) return FALSE;
  WmTextSetFont(m_hInitGuideText, GetFont());
  WmTextSetAlign(m_hInitGuideText, WM_ALIGN_LEFT | WM_ALIGN_TOP);
  WmTextSetFontFgColor(m_hInitGuideText, bDisabledColour
                                             ? m_colorInfo[EDIT_STATE_DISABLED].inputText
                                             : (COLOR)0xC618);
  WmTextSetAction(m_hInitGuideText, WM_ACTION_CUT_SHORT);
  WmTextSetWrap(m_hInitGuideText, WM_WRAP_WORDWRAP);
  return TRUE;
}

BOOL CWsEditArea::IsNeededToDisplayInitGuideText() {
  if (m_hInitGuideText == -1 || m_hInitGuideText == 0 || m_mszInitGuideText[0] == 0) return FALSE;
  if (GetTotalLength() != 0) return FALSE;
  return !IsFocused() || m_initGuideTextDisplayType != EDIT_INITGUIDETEXT_DISPLAY_FOCUSOUT;
}

// ---- Cursor -----------------------------------------------------------------------------------

BOOL CWsEditArea::GetCursorPosByPageConcept(int* pPos) {
  if (pPos == nullptr) return FALSE;
  PullEngine();
  *pPos = m_curPos;
  return TRUE;
}

BOOL CWsEditArea::SetCursorPosByPageConcept(int pos) {
  PullEngine();
  if (m_pCurPage == nullptr) return FALSE;
  const int total = GetTotalLength();
  if (pos < 0) pos = 0;
  if (pos > total) pos = total;
  if (pos < m_curPageOffset || pos > m_curPageOffset + m_pCurPage->length) {
    SaveCurPage();
    SetCurPage(GetPageNum(pos));
  }
  // What was to be typed at another place is not typed here.
  if (pos != m_pendingPos) m_bPendingStyle = FALSE;
  if (!ASSERT_TEXT(pos - m_curPageOffset >= 0, "FALSE")) return FALSE;
  HandPageToEngine(pos - m_curPageOffset);
  if (m_hText != -1) WmTextSetCurIndex(m_hText, m_curPos);
  m_bCursorChange = TRUE;
  return TRUE;
}

BOOL CWsEditArea::SetCursorPosByCompute(int pos) {
  if (m_bInit) UnfocusCurObject();
  if (!SetCursorPosByPageConcept(pos)) return FALSE;
  if (m_bInit) {
    SetCurObject();
    if (m_pCurObject == nullptr || !m_pCurObject->IsFocused()) SetCurTextObject();
  }
  if (m_bInit) ScrollToCursor();
  return TRUE;
}

int CWsEditArea::CursorLine() const {
  if (m_hText == -1 || m_hText == 0) return WM_TEXT_NO_LINE;
  return WmTextLineGetIndex(m_hText, m_curPos);
}

BOOL CWsEditArea::IsCursorInFirstLine() const {
  if (m_hText == -1 || m_hText == 0) return FALSE;
  if (GetTotalLength() == 0) return TRUE;
  const int line = CursorLine();
  if ((GetWindowStyle() & EDITAREA_STYLE_READONLY) != 0) {
    // A read-only area is at its first line while its start is shown.
    return GetScrollY() <= 0;
  }
  if (m_bBlock && m_curPos != 0) return FALSE;
  if (line == WM_TEXT_NO_LINE) return GetTextLineCount() == 1;
  return line == 0;
}

BOOL CWsEditArea::IsCursorInLastLine() const {
  if (GetTotalLength() == 0) return TRUE;
  if (m_hText == -1 || m_hText == 0) return TRUE;
  if ((GetWindowStyle() & EDITAREA_STYLE_READONLY) != 0) return IsDisplayedAtEndPosition();
  const int line = CursorLine();
  const int lines = GetTextLineCount();
  if (!(line == WM_TEXT_NO_LINE || line == lines - 1)) return FALSE;
  if (m_curPageNum != m_pageCount - 1) return FALSE;
  if (m_bBlock && m_pCurPage != nullptr && m_curPos != m_curPageOffset + m_pCurPage->length)
    return FALSE;
  if (m_pCurPage != nullptr) {
    const int at = m_curPos - m_curPageOffset;
    if (at >= 0 && at < m_pCurPage->length && m_pCurPage->pmszData[at] == WM_TEXT_OBJECT_CHAR)
      return FALSE;
  }
  return TRUE;
}
