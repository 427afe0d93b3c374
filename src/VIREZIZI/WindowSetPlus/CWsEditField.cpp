// The edit field's creation, life cycle, text operations, limits,
// password masking, hyphenated numbers, modes and title settings
// (CWsEditField.h).
//
// Relies on the abstract editor, the widget conventions, the timer
// adaptor, the window core, the text engine's UCS-2 functions and the
// application sound service.
#include "CWsEditField.h"

#include <cstdio>
#include <cstring>

#include "CWsWinSet.h"
#include "WmGrpInterfaceCIF.h"
#include "WsEditChnCommonCIF.h"
#include "WsWidgetFactory.h"
#include "appsnd/AppSnd.h"
#include "wmtext/WmIme.h"
#include "wmtext/WmText.h"

namespace {

VEZU::CWmWindowManager* EfMgr() { return VEZU::CWmWindowManager::GetInstance(); }

constexpr UINT32 kEfErrBadArgument = 0x30029;  // error 3 of MID_WINSET

}  // namespace

CWsEditField::CWsEditField(INT32 windowType, WmScreen screen, HWIN hParent, INT32 style,
                           const WmRect& rect)
    : VEZU::CWmWindow(windowType, screen, hParent, "UNKNOWN"),
      m_drawLine{},
      m_bSetAppColor(FALSE),
      m_borderColor(0),
      m_mszTitleText{},
      m_hTitleFont(-1),
      m_titleAlign((WmAlign)(WM_ALIGN_LEFT | WM_ALIGN_MIDDLE)),
      m_titleWidth(-1),
      m_bEnablePassWdTimer(FALSE),
      m_echoChar(EDITFIELD_ECHO_CHAR),
      m_mszDspPasswordText{},
      m_pPasswordTimer(nullptr),
      m_bSetReverseText(FALSE),
      m_bEmptySymbolText(FALSE),
      m_pHypenatedData(nullptr),
      m_hypernatedDataCurPos(0),
      m_bReceiveTouchInd(FALSE),
      m_bUseCR(FALSE),
      m_scrollEffectType(EDITFIELD_SCROLL_EFFECT_MAX),
      m_line{},
      m_pmszInitText(nullptr),
      m_remainCalc(nullptr),
      m_remainCapacity(0),
      m_textRect{0, 0, 0, 0},
      m_titleRect{0, 0, 0, 0},
      m_textScrollX(0),
      m_ptNormal{0, 0},
      m_ptFocused{0, 0},
      m_pbmNormal(nullptr),
      m_pbmFocused(nullptr),
      m_mszInitGuideText{},
      m_bGuideDisabledColour(FALSE),
      m_bResizedField(FALSE),
      m_bShowCursor(TRUE),
      m_bLetterLock(FALSE),
      m_passwordClearIndex(-1),
      m_titleSlideX(0),
      m_nScrollEffectCount(0),
      m_pCursorTimer(nullptr),
      m_pKoreanCursorTimer(nullptr),
      m_pTitleTimer(nullptr),
      m_pAbcTimer(nullptr) {
  VEZU::CWmKeyListener::SetType(LISTENER_TYPE_KEY);
  VEZU::CWmFocusListener::SetType(LISTENER_TYPE_FOCUS);
  VEZU::CWmWindowListener::SetType(LISTENER_TYPE_WINDOW);
  VEZU::CWmTouchListener::SetType(LISTENER_TYPE_TOUCH);
  m_hWin = GetHandle();
  m_line.limit = WS_EDITFIELD_TEXT_MAX;
  m_line.remain = WS_EDITFIELD_TEXT_MAX;
  m_line.composeStart = -1;
  if (GetErrorCode() != E_SUCCESS) return;
  if (!Initialize(style, rect) || !Resize()) {
    SetErrorCode(E_FAILURE);
    return;
  }
  SetClassName("CWsEditField");
}

CWsEditField::~CWsEditField() {
  // The word-completion overlay the field opened lives on the main window
  // and points at this field: it goes with the field.
  const HWIN hOverlay = GetOverlayWordCompletionWindow();
  SetOverlayWordCompletionWindow(-1);
  if (hOverlay != -1 && EfMgr()->IsWindowValid(hOverlay))
    EfMgr()->_DestroyWindow(hOverlay, 1, 0, __FILE__, __LINE__);
  // The field's input mode is kept for the next edit field (numeric,
  // symbol, FN and QWERTY modes are not kept).
  if ((GetWindowStyle() & EDITFIELD_STYLE_SAVE_INPUTMODE) != 0)
    WriteInputModeConfig(m_inputMode, WINDOW_EDITFIELD);
  DeleteTimer(m_pAbcTimer);
  DeleteTimer(m_pCursorTimer);
  DeleteTimer(m_pKoreanCursorTimer);
  DeleteTimer(m_pTitleTimer);
  if (m_pPasswordTimer != nullptr) {
    SysDebugPrintf(WS_CODE_ERR,
                   "CWsEditField::~CWsEditField: hPasswordTimer is deleted becuase EDITFIELD is "
                   "destructed\n");
    DeleteTimer(m_pPasswordTimer);
  }
  // The text engine's SARA AM exception ends with the field.
  WmThaiExceptionThaiFontSaraAm(1, 0);
  if (m_pHypenatedData != nullptr) MemFree(m_pHypenatedData);
  m_pHypenatedData = nullptr;
  if (m_pmszInitText != nullptr) MemFree(m_pmszInitText);
  m_pmszInitText = nullptr;
}

CWsEditField* CWsEditField::Create(HWIN hWinParent, INT32 style, int x, int y, int w, int h,
                                   WsListenerVector* pWinListeners) {
  return CWsWidgetFactory<CWsEditField, WINDOW_EDITFIELD>::Create(hWinParent, style, x, y, w, h,
                                                                  pWinListeners);
}

CWsEditField* CWsEditField::CreateInForm(HWIN hWinParent, INT32 style, INT32 dialogId, INT32 form,
                                         INT32 item, WsListenerVector* pWinListeners) {
  return CWsWidgetFactory<CWsEditField, WINDOW_EDITFIELD>::CreateInForm(
      hWinParent, dialogId, form, item, "pEditField != NULL", [&](const WmRect& r) {
        return Create(hWinParent, style, r.x, r.y, r.w, r.h, pWinListeners);
      });
}

CWsEditField* CWsEditField::FromHandle(HWIN hWin) {
  return CWsWidgetFactory<CWsEditField, WINDOW_EDITFIELD>::FromHandle(hWin);
}

BOOL CWsEditField::NotifySelf(UINT16 code, ULONG param1, ULONG param2, void* pParam) {
  const HWIN hWin = GetHandle();
  EfMgr()->NotifyWindow(hWin, hWin, code, param1, param2, pParam);
  return EfMgr()->IsWindowValid(hWin);
}

BOOL CWsEditField::IsFocused() const {
  return EfMgr()->GetFocusWindow(GetDestinationScreen()) == GetHandle();
}

BOOL CWsEditField::IsPopupStyle() const {
  return (GetWindowStyle() & (EDITFIELD_STYLE_POPUP_NORMAL | EDITFIELD_STYLE_POPUP_TITLE_TOP |
                              EDITFIELD_STYLE_POPUP_TITLE_LEFT | EDITFIELD_STYLE_POPUP)) != 0;
}

void CWsEditField::DeleteTimer(CWsTimerAdaptor*& pTimer) {
  delete pTimer;
  pTimer = nullptr;
}

BOOL CWsEditField::StartTimer(CWsTimerAdaptor*& pTimer, const char* name, UINT32 period) {
  if (pTimer == nullptr) pTimer = CWsTimerAdaptor::CreateTimer(name, this);
  if (pTimer == nullptr) return FALSE;
  return pTimer->StartTimer(period);
}

// ---- The line ------------------------------------------------------------------------------

void CWsEditField::RecomputeRemain() {
  if (m_remainCalc != nullptr) {
    // The owner's calculator says how many characters must go; they are
    // taken from the end until it is content.
    for (int guard = 0; guard <= m_line.length; guard++) {
      int remain = 0;
      const int cut =
          m_remainCalc(GetHandle(), m_line.text, m_line.length, m_remainCapacity, &remain);
      m_line.remain = remain < 0 ? 0 : remain;
      if (cut <= 0 || m_line.length == 0) break;
      const int n = cut > m_line.length ? m_line.length : cut;
      m_line.length -= n;
      m_line.text[m_line.length] = 0;
      if (m_line.cursor > m_line.length) m_line.cursor = m_line.length;
    }
    return;
  }
  m_line.remain = m_line.limit - m_line.length;
  if (m_line.remain < 0) m_line.remain = 0;
}

int CWsEditField::InsertAtCursor(const MCHAR* text, int n) {
  if (text == nullptr || n <= 0) return 0;
  int room = m_line.limit - m_line.length;
  if (room > WS_EDITFIELD_TEXT_MAX - m_line.length) room = WS_EDITFIELD_TEXT_MAX - m_line.length;
  if (room <= 0) return 0;
  if (n > room) n = room;
  memmove(&m_line.text[m_line.cursor + n], &m_line.text[m_line.cursor],
          (size_t)(m_line.length - m_line.cursor) * sizeof(MCHAR));
  memcpy(&m_line.text[m_line.cursor], text, (size_t)n * sizeof(MCHAR));
  m_line.length += n;
  m_line.cursor += n;
  m_line.text[m_line.length] = 0;
  RecomputeRemain();
  RebuildDisplayText();
  return n;
}

BOOL CWsEditField::DeleteRange(int start, int end) {
  if (start > end) {
    const int t = start;
    start = end;
    end = t;
  }
  if (start < 0) start = 0;
  if (end > m_line.length) end = m_line.length;
  if (start >= end) return FALSE;
  memmove(&m_line.text[start], &m_line.text[end],
          (size_t)(m_line.length - end + 1) * sizeof(MCHAR));
  m_line.length -= end - start;
  if (m_line.cursor >= end)
    m_line.cursor -= end - start;
  else if (m_line.cursor > start)
    m_line.cursor = start;
  m_line.bBlock = FALSE;
  if (m_line.bComposing) CommitComposition();
  RecomputeRemain();
  RebuildDisplayText();
  return TRUE;
}

void CWsEditField::CommitComposition() {
  // The engine's word ends with the field's.
  if (m_bInit && m_pImeState != nullptr && WmImeGetText(m_pImeState) == m_line.text &&
      WmImeGetWordLen(m_pImeState) > 0)
    WmImeResetCursor(m_pImeState);
  m_line.bComposing = FALSE;
  m_line.composeStart = -1;
  m_line.composeKey = 0;
  m_line.composeTaps = 0;
  DeleteTimer(m_pAbcTimer);
}

void CWsEditField::SyncEngine() {
  // The editor half's copies of the line's numbers.
  m_limitLength = m_line.limit;
  m_remainLength = m_line.remain;
  m_curPos = m_line.cursor;
  m_bBlock = m_line.bBlock;
  m_blockStart = m_line.blockStart;
  if (!m_bInit || m_pImeState == nullptr) return;
  // Only what differs is handed over, so that a composition the engine
  // holds stays open and its change bits stay for the readers of the
  // engine's state (the on-screen keypad).
  const int limit = m_line.limit < WS_EDITFIELD_TEXT_MAX ? m_line.limit : WS_EDITFIELD_TEXT_MAX;
  if (WmImeGetText(m_pImeState) != m_line.text ||
      WmImeGetTextLength(m_pImeState) != m_line.length || WmImeGetMaxLength(m_pImeState) != limit)
    WmImeChangeBuffer(m_pImeState, m_line.text, limit);
  if (WmImeGetCursorPos(m_pImeState) != m_line.cursor)
    WmImeSetCursorPos(m_pImeState, m_line.cursor);
}

void CWsEditField::PullEngine() {
  if (!m_bInit || m_pImeState == nullptr || WmImeGetText(m_pImeState) != m_line.text) return;
  const int length = WmImeGetTextLength(m_pImeState);
  const int cursor = WmImeGetCursorPos(m_pImeState);
  const int word = WmImeGetWordLen(m_pImeState);
  const BOOL bWord = word > 0 && word <= cursor;
  if (length == m_line.length && cursor == m_line.cursor && bWord == m_line.bComposing) return;
  if (length < 0 || length > m_line.limit || cursor < 0 || cursor > length) return;
  m_line.length = length;
  m_line.text[length] = 0;
  m_line.cursor = cursor;
  if (bWord) {
    // A word the engine composes (a chosen candidate, a word completion)
    // is the field's open composition.
    m_line.bComposing = TRUE;
    m_line.composeStart = cursor - word;
    m_line.composeKey = 0;
    m_line.composeTaps = 0;
  } else if (m_line.bComposing) {
    CommitComposition();
  }
  m_line.bBlock = FALSE;
  RecomputeRemain();
  RebuildDisplayText();
}

void CWsEditField::RebuildDisplayText() {
  SyncEngine();
  const INT32 style = GetWindowStyle();
  if ((style & (EDITFIELD_STYLE_PASSWORD | EDITFIELD_STYLE_PASSWORD_EXTRA_SYMBOL)) != 0) {
    // Every character masked, at most the buffer's size less the
    // terminator; the one character still shown in clear (just typed, or
    // under composition) is copied over its mask.
    int n = m_line.length;
    if (n > EDITFIELD_PASSWORD_BUFFER_MAX - 1) n = EDITFIELD_PASSWORD_BUFFER_MAX - 1;
    for (int i = 0; i < n; i++) m_mszDspPasswordText[i] = m_echoChar;
    m_mszDspPasswordText[n] = 0;
    if (m_line.bComposing && m_line.composeStart >= 0 && m_line.composeStart < n)
      m_mszDspPasswordText[m_line.composeStart] = m_line.text[m_line.composeStart];
    else if (m_passwordClearIndex >= 0 && m_passwordClearIndex < n)
      m_mszDspPasswordText[m_passwordClearIndex] = m_line.text[m_passwordClearIndex];
  }
  if (m_pHypenatedData != nullptr && m_bInit) {
    // The library's phone-number rule places the hyphens (at most three):
    // the buffer holds the limit and four more characters. A number it
    // leaves alone (one beginning with "#", "*", "+" or "0", or too long
    // for it) shows as typed.
    const int size = m_line.limit + 4;
    MCHAR* p = (MCHAR*)MemReAlloc(m_pHypenatedData, (size_t)size * sizeof(MCHAR));
    if (p == nullptr) {
      _SysSaveAssertMsg("CWsEditFIeld::draw : pHypenatedData MemCalloc Error!");
      REQUIRE_TEXT(FALSE, "m_pHypenatedData");
      return;
    }
    m_pHypenatedData = p;
    WmStrncpy(m_pHypenatedData, m_line.text, size - 1);
    m_pHypenatedData[size - 1] = 0;
    CWsLibSetHyphen(m_pHypenatedData, size * (int)sizeof(MCHAR), m_line.text);
    m_hypernatedDataCurPos = GetHyphenCursorPos(m_line.cursor);
  }
  UpdateTextObject();
}

const MCHAR* CWsEditField::GetDisplayText() const {
  if ((GetWindowStyle() & (EDITFIELD_STYLE_PASSWORD | EDITFIELD_STYLE_PASSWORD_EXTRA_SYMBOL)) != 0)
    return m_mszDspPasswordText;
  if (m_pHypenatedData != nullptr && m_bInit) return m_pHypenatedData;
  return m_line.text;
}

int CWsEditField::GetHyphenCursorPos(int pos) const {
  if (m_pHypenatedData == nullptr) return pos;
  const int len = WmStrlen(m_pHypenatedData);
  // The display index of digit `pos`: count the hyphens among the first
  // pos + hyphens characters, one more when a hyphen stands there.
  int hyphens = 0;
  int i = 0;
  for (; i < len && i < pos + hyphens; i++)
    if (m_pHypenatedData[i] == EDITFIELD_HYPHEN) hyphens++;
  int index = pos + hyphens;
  if (index < len && m_pHypenatedData[index] == EDITFIELD_HYPHEN && pos > 0) index++;
  return index > len ? len : index;
}

// ---- Text operations -------------------------------------------------------------------------

BOOL CWsEditField::AppendText(const MCHAR* text) {
  PullEngine();
  if (text == nullptr) return FALSE;
  const int n = WmStrlen(text);
  if (n <= 0) return FALSE;
  if (!m_bInit) {
    // Before the first drawing the text is set, not appended.
    _SysSaveAssertMsg(
        "CWsEditField::appendText : AppendEditText can't be used during editor initializing");
    REQUIRE_TEXT(FALSE, "m_bInit");
    return FALSE;
  }
  if (m_line.bComposing) CommitComposition();
  m_line.cursor = m_line.length;
  m_line.bBlock = FALSE;
  if (InsertAtCursor(text, n) == 0) return FALSE;
  FollowTextChange();
  Redraw();
  return TRUE;
}

void CWsEditField::FollowTextChange() {
  if (!m_bInit) return;
  // A capital is due again at the start of a sentence, and a keypad that
  // shows the editor's state learns the new one.
  SetSmartLetterModeByCompute();
  if (IsLinkedToVirtualKeyPad()) SetVirtualKeyStateInfo();
}

BOOL CWsEditField::InsertText(MCHAR* pText) {
  PullEngine();
  if (!m_bInit) {
    _SysSaveAssertMsg("CWsEditField::insertText : can't be used during editor initializing");
    REQUIRE_TEXT(FALSE, "m_bInit");
    return FALSE;
  }
  if (pText == nullptr) return FALSE;
  if (m_line.bComposing) CommitComposition();
  const int n = WmStrlen(pText);
  BOOL bDone = FALSE;
  if (m_pImeState != nullptr) {
    // Through the engine, whose change bits then tell an on-screen keypad
    // what happened.
    AttachEngine();
    WmImeResetStateInfo(m_pImeState);
    bDone = n > 0 && WmImeInsertText(m_pImeState, pText, n) > 0;
    if (bDone) TakeEngine(0);
  } else {
    bDone = InsertAtCursor(pText, n) > 0;
  }
  if (!bDone) {
    __AppSndPlayEffectSound(50, nullptr, nullptr, FALSE);
    return FALSE;
  }
  Redraw();
  return TRUE;
}

BOOL CWsEditField::InsertObject(int index, CObjectInfo* pObject) {
  PullEngine();
  if (!ASSERT_TEXT(pObject != nullptr, "pObject")) return EDITAREA_INSERT_FAIL;
  // The editor hands the graphics core's embedded objects over under this
  // name; the one-line field takes text objects (emoticons need the
  // multi-line text model of the edit area).
  const HCOBJ hObj = reinterpret_cast<HCOBJ>(pObject);
  if (WmCObjectGetType(hObj) != WM_OBJECT_TEXT) return EDITAREA_INSERT_FAIL;
  if (index == 0xFFFF) index = m_line.cursor;
  if (index < 0 || index > m_line.length || !m_bInit || m_pImeState == nullptr)
    return EDITAREA_INSERT_FAIL;
  const MCHAR* text = WmCTextObjectGetText(hObj);
  const int n = WmCObjectGetLength(hObj);
  int result = EDITAREA_INSERT_FAIL;
  if (text != nullptr && n > 0 && m_line.remain > 0) {
    if (m_line.bComposing) CommitComposition();
    const int put = n > m_line.remain ? m_line.remain : n;
    m_line.cursor = index;
    AttachEngine();
    WmImeResetStateInfo(m_pImeState);
    const int before = m_line.length;
    if (WmImeInsertText(m_pImeState, text, put) > 0) {
      TakeEngine(0);
      // The owner's remaining-length callback may have taken some back.
      result = put == n && m_line.length - before == n ? EDITAREA_INSERT_SUCCEED
                                                       : EDITAREA_CUT_AND_INSERT_SUCCEED;
    }
  }
  m_line.bBlock = FALSE;
  RecomputeRemain();
  RebuildDisplayText();
  if (result != EDITAREA_INSERT_FAIL) Redraw();
  return result;
}

BOOL CWsEditField::AppendChar(MCHAR ch) {
  const MCHAR text[2] = {ch, 0};
  return AppendText(text);
}

BOOL CWsEditField::SetTextByComputeEx(MCHAR* text) {
  ASSERT_TEXT(text != nullptr, "mszText");
  const int n = text != nullptr ? WmStrlen(text) : 0;
  if (!m_bInit) {
    if (m_pmszInitText != nullptr) MemFree(m_pmszInitText);
    m_pmszInitText = nullptr;
    m_line.length = m_line.cursor = 0;
    m_line.text[0] = 0;
    if (n > 0) {
      m_pmszInitText = (MCHAR*)MemAlloc((size_t)(n + 1) * sizeof(MCHAR));
      if (m_pmszInitText != nullptr) memcpy(m_pmszInitText, text, (size_t)(n + 1) * sizeof(MCHAR));
      InsertAtCursor(text, n);
    }
    RecomputeRemain();
    return TRUE;
  }
  CommitComposition();
  DeleteTimer(m_pPasswordTimer);
  m_passwordClearIndex = -1;
  m_line.length = m_line.cursor = 0;
  m_line.text[0] = 0;
  m_line.bBlock = FALSE;
  m_textScrollX = 0;
  RecomputeRemain();
  if (n > 0) InsertAtCursor(text, n);
  RebuildDisplayText();
  FollowTextChange();
  Redraw();
  return TRUE;
}

BOOL CWsEditField::GetTextByCompute(MCHAR* buffer, int size) {
  PullEngine();
  if (buffer == nullptr || size <= 0) return FALSE;
  if (m_bInit && m_pImeState != nullptr && WmImeGetText(m_pImeState) == m_line.text) {
    // The editor's rules over the engine's text: a file name without its
    // stray spaces and full stops, a GSM field's text in GSM codes.
    SyncEngine();
    return CWsEdit::GetTextByCompute(buffer, size - 1);
  }
  int n = m_line.length < size - 1 ? m_line.length : size - 1;
  if (n < 0) n = 0;
  memcpy(buffer, m_line.text, (size_t)n * sizeof(MCHAR));
  buffer[n] = 0;
  return TRUE;
}

BOOL CWsEditField::ClearText() {
  CommitComposition();
  if (!m_bInit && m_pmszInitText != nullptr) {
    MemFree(m_pmszInitText);
    m_pmszInitText = nullptr;
  }
  m_line.length = m_line.cursor = 0;
  m_line.text[0] = 0;
  m_line.bBlock = FALSE;
  m_textScrollX = 0;
  m_passwordClearIndex = -1;
  RecomputeRemain();
  RebuildDisplayText();
  FollowTextChange();
  if (m_bInit) Redraw();
  return TRUE;
}

BOOL CWsEditField::ClearCharAtCursorPos() {
  PullEngine();
  if (!m_bInit) return FALSE;
  if (m_line.cursor >= m_line.length) return FALSE;
  return DeleteRange(m_line.cursor, m_line.cursor + 1);
}

BOOL CWsEditField::DeleteText(int start, int end) {
  PullEngine();
  if (start == end) return FALSE;
  const int later = start > end ? start : end;
  if (later < 0 || later > m_line.length) return FALSE;
  // The range goes backwards from its later end, where the cursor is put:
  // the cursor ends at the range's start.
  if (m_line.bComposing) CommitComposition();
  m_line.cursor = later;
  return DeleteRange(start, end);
}

BOOL CWsEditField::SetCursorPosByCompute(int pos) {
  PullEngine();
  if (pos < 0 || pos > m_line.length) return FALSE;
  if (m_line.bComposing) CommitComposition();
  m_line.cursor = pos;
  SyncEngine();
  // The engine's change bits belong to what happened before the cursor
  // was placed: a keypad reading them later would act on them again.
  if (m_bInit && m_pImeState != nullptr) WmImeResetStateInfo(m_pImeState);
  if (m_bInit) {
    m_hypernatedDataCurPos = GetHyphenCursorPos(pos);
    ScrollToCursor();
  }
  return TRUE;
}

BOOL CWsEditField::SetBlock(int start) {
  PullEngine();
  if (start < 0 || start > m_line.length || start == m_line.cursor) return FALSE;
  m_line.bBlock = TRUE;
  m_line.blockStart = start;
  return TRUE;
}

BOOL CWsEditField::SetLimitLengthAndInitText(int length) {
  PullEngine();
  if (length <= 0 || length > WS_EDITFIELD_TEXT_MAX) return FALSE;
  m_line.limit = length;
  if (m_line.length > length) {
    // A shorter limit cuts the text at its end.
    m_line.length = length;
    m_line.text[length] = 0;
    if (m_line.cursor > length) m_line.cursor = length;
    if (m_line.bComposing) CommitComposition();
  }
  RecomputeRemain();
  RebuildDisplayText();
  if (m_bInit) ScrollToCursor();
  return TRUE;
}

void CWsEditField::SetUserRemainCalcCallback(WsEditFieldRemainCalcFunc func, ULONG capacity) {
  m_remainCalc = func;
  m_remainCapacity = capacity;
  RecomputeRemain();
}

BOOL CWsEditField::InitHyphenatedNumericInput() {
  if (m_bInit) return FALSE;
  if (m_pHypenatedData != nullptr) return TRUE;
  m_pHypenatedData = (MCHAR*)MemCalloc(1, sizeof(MCHAR));
  if (m_pHypenatedData == nullptr) {
    _SysSaveAssertMsg("CWsEditField::setHyphenatedNumericInput: MemCalloc Error!");
    REQUIRE_TEXT(FALSE, "m_pHypenatedData");
    return FALSE;
  }
  return TRUE;
}

BOOL CWsEditField::SetEchoChar(MCHAR ch) {
  m_echoChar = ch;
  RebuildDisplayText();
  return TRUE;
}

void CWsEditField::ShowLastPasswordChar() {
  // A character typed in numeric, QWERTY or symbol mode is shown in clear
  // for a second when the password timer is enabled.
  if (!m_bEnablePassWdTimer || m_line.cursor <= 0) return;
  const WsEditInputMode mode = m_inputMode;
  if (mode != EDIT_INPUTMODE_NUMERIC && mode != EDIT_INPUTMODE_QWERTY &&
      mode != EDIT_INPUTMODE_SYMBOL)
    return;
  m_passwordClearIndex = m_line.cursor - 1;
  RebuildDisplayText();
  StartTimer(m_pPasswordTimer, "EDIT_PASSWORD_TIMER", EDITFIELD_PASSWORD_PERIOD);
}

BOOL CWsEditField::ParseInfo() {
  PullEngine();
  if (!m_bInit) return FALSE;
  if (m_pImeState != nullptr) {
    // The engine edits the field's buffer in place; its length and cursor
    // are the line's after a change made through it.
    const int length = WmImeGetTextLength(m_pImeState);
    if (length >= 0 && length <= m_line.limit) {
      m_line.length = length;
      m_line.text[length] = 0;
      m_line.cursor = WmImeGetCursorPos(m_pImeState);
    }
  }
  if (m_line.cursor > m_line.length) m_line.cursor = m_line.length;
  RecomputeRemain();
  RebuildDisplayText();
  ScrollToCursor();
  return TRUE;
}

BOOL CWsEditField::IsCompositionOnInAbcMode() const { return m_line.bComposing; }

BOOL CWsEditField::IsCompositionOnInT9Mode() const {
  return m_inputMode == EDIT_INPUTMODE_T9 && m_line.bComposing;
}

// ---- Modes ------------------------------------------------------------------------------------

BOOL CWsEditField::ChangeInputModeAndIndicator(WsEditInputMode mode) {
  if (mode >= EDIT_INPUTMODE_MAX) return FALSE;
  if (m_line.bComposing) CommitComposition();
  const WsEditInputMode old = m_inputMode;
  m_inputMode = (GetWindowStyle() & EDITFIELD_STYLE_NOCURSOR) != 0 ? EDIT_INPUTMODE_NUMERIC : mode;
  if (m_inputMode != old && m_bInit)
    NotifySelf(EDIT_NOTIFY_MODE_CHANGED, ModeChangedCode(m_inputMode), m_letterMode);
  if (m_bInit && m_pImeState != nullptr) AttachEngine();  // the engine's mode follows
  RedrawIndicator();
  return TRUE;
}

ULONG CWsEditField::ModeChangedCode(WsEditInputMode mode) {
  switch (mode) {
    case EDIT_INPUTMODE_ALPHA:
      return 0;
    case EDIT_INPUTMODE_T9:
      return 2;
    case EDIT_INPUTMODE_NUMERIC:
      return 3;
    case EDIT_INPUTMODE_SYMBOL:
      return 4;
    default:
      return 255;
  }
}

BOOL CWsEditField::ChangeInputTypeAndIndicator(WsEditInputType type) {
  if (type >= EDIT_INPUTTYPE_MAX) return FALSE;
  m_inputType = type;
  if (m_bInit && m_pImeState != nullptr) AttachEngine();
  RedrawIndicator();
  return TRUE;
}

BOOL CWsEditField::ChangeLetterModeAndIndicator(WsEditLetterMode mode) {
  if (mode > EDIT_LETTERMODE_CAPITAL) return FALSE;
  m_letterMode = mode;
  if (m_bInit && m_pImeState != nullptr) AttachEngine();
  RedrawIndicator();
  return TRUE;
}

BOOL CWsEditField::ChangeLanguageAndIndicator(int language) {
  if (language < LOC_KOREAN || language >= LOC_MAX) {
    _SysSaveAssertMsg("CWsEditField::changeLanguageAndIndicator: lanugage id is invalid!");
    REQUIRE_TEXT(FALSE, "(language>=LOC_KOREAN&&language<LOC_MAX)");
    return FALSE;
  }
  // The language left behind is kept for the way back (Thai is not), unless
  // the change comes from the language key of a full keyboard.
  int current = LOC_LANG_ENGLISH;
  if (!m_IsHQLanguagePress && m_bInit && GetLanguageByCompute(&current) && current != LOC_LANG_THAI)
    m_previousLanguage = current;
  // A composition still open belongs to the old language: it is committed;
  // a Chinese spelling is dropped and the front end's box closed.
  if (m_line.bComposing) CommitComposition();
  CloseChineseInputSpace();
  WsClearEditChnCommonAllSpellCode(GetHandle());
  WsSetCHNInputInit(GetHandle());
  // The editor hands the language to a started engine and stores it.
  if (!SetLanguageByCompute(language)) return FALSE;
  WsEditInputMode mode = EDIT_INPUTMODE_ALPHA;
  if (language == LOC_LANG_CHINESE_S)
    mode = EDIT_INPUTMODE_CHINESE_Pinyin;
  else if (language == LOC_LANG_CHINESE_T)
    mode = EDIT_INPUTMODE_CHINESE_T_Stroke;
  else if (m_bOnAddWord && m_inputMode == EDIT_INPUTMODE_ALPHA_SEA)
    mode = EDIT_INPUTMODE_ALPHA_SEA;
  ChangeInputModeAndIndicator(mode);
  if (!m_bInit || !IsFocused()) return FALSE;
  return ChangeIndicator();
}

BOOL CWsEditField::SetLetterModeForExternalUse(int mode) {
  switch (mode) {
    case EDITFIELD_LETTERMODE_NORMAL:
      m_bLetterLock = FALSE;
      break;
    case EDITFIELD_LETTERMODE_SMALL:
      m_letterMode = EDIT_LETTERMODE_SMALL;
      m_bLetterLock = TRUE;
      break;
    case EDITFIELD_LETTERMODE_CAPITAL:
      m_letterMode = EDIT_LETTERMODE_CAPITAL;
      m_bLetterLock = TRUE;
      break;
    default:
      return FALSE;
  }
  if (m_bInit && m_pImeState != nullptr) AttachEngine();
  RedrawIndicator();
  return TRUE;
}

void CWsEditField::RedrawIndicator() {
  // The input-mode indicator shows the focused field's mode, case and
  // language.
  if (m_bInit && IsFocused()) ChangeIndicator();
}

BOOL CWsEditField::GetLetterModeForExternalUse(int* pLetterMode) const {
  if (!REQUIRE_TEXT(pLetterMode != nullptr, "pLetterMode")) return FALSE;
  if (!m_bLetterLock)
    *pLetterMode = EDITFIELD_LETTERMODE_NORMAL;
  else
    *pLetterMode = m_letterMode == EDIT_LETTERMODE_SMALL ? EDITFIELD_LETTERMODE_SMALL
                                                         : EDITFIELD_LETTERMODE_CAPITAL;
  return TRUE;
}

BOOL CWsEditField::SetDefaultAlphaMode(int mode) {
  switch (mode) {
    case EDITFIELD_DEFAULT_ALPHA_MODE_SMALL:
      m_letterMode = EDIT_LETTERMODE_SMALL;
      return TRUE;
    case EDITFIELD_DEFAULT_ALPHA_MODE_NORMAL:
      m_letterMode = EDIT_LETTERMODE_SHIFT;
      return TRUE;
    case EDITFIELD_DEFAULT_ALPHA_MODE_CAPITAL:
      m_letterMode = EDIT_LETTERMODE_CAPITAL;
      return TRUE;
    default:
      return FALSE;
  }
}

// ---- Title and guide text -----------------------------------------------------------------

BOOL CWsEditField::SetTitleTextByCompute(MCHAR* title) {
  if (!REQUIRE_TEXT((GetWindowStyle() & EDITFIELD_STYLE_TITLES) != 0,
                    "EDITFIELD_STYLE_TITLE_LEFT|EDITFIELD_STYLE_TITLE_TOP|"
                    "EDITFIELD_STYLE_POPUP_TITLE_TOP|EDITFIELD_STYLE_POPUP_TITLE_LEFT|"
                    "EDITFIELD_STYLE_TITLE_AUTOROTATE"))
    return FALSE;
  if (title == nullptr) return FALSE;
  const int n = WmStrlen(title);
  if (n >= EDITFIELD_TITLE_SIZE) {
    SysSetLastError(kEfErrBadArgument);
    SysDebugPrintf(WS_CODE_ERR,
                   "CWsEditField::setTitleTextByCompute: Exceed the maximum length of text "
                   "string. (length limit : %d) \n",
                   EDITFIELD_TITLE_SIZE);
    return FALSE;
  }
  INT32 tw = 0, th = 0;
  WmGetTextExtent(TitleFont(), title, &tw, &th);
  const int limit = GetWindowRect().w - 1 - 7 - 6 - 9;  // title and window margins
  if (tw > limit)
    SysDebugPrintf(WS_CODE_ERR,
                   "CWsEditField::setTitleTextByCompute: Exceed the title length.(title length "
                   "limit by rectW: %d) \n",
                   limit);
  WmStrncpy(m_mszTitleText, title, EDITFIELD_TITLE_SIZE - 1);
  m_titleSlideX = 0;
  return Resize();
}

BOOL CWsEditField::GetTitleTextByCompute(MCHAR* buffer) {
  if (!REQUIRE_TEXT((GetWindowStyle() & EDITFIELD_STYLE_TITLES) != 0,
                    "EDITFIELD_STYLE_TITLE_LEFT|EDITFIELD_STYLE_TITLE_TOP|"
                    "EDITFIELD_STYLE_POPUP_TITLE_TOP|EDITFIELD_STYLE_POPUP_TITLE_LEFT|"
                    "EDITFIELD_STYLE_TITLE_AUTOROTATE"))
    return FALSE;
  if (buffer == nullptr) return FALSE;
  WmStrncpy(buffer, m_mszTitleText, EDITFIELD_TITLE_SIZE - 1);
  return TRUE;
}

BOOL CWsEditField::SetTitleFont(HFNT hFont) {
  if (!REQUIRE_TEXT(hFont >= 0, "_WmVerifyFont( hFont )")) return FALSE;
  m_hTitleFont = hFont >= 26 ? 24 : hFont;
  return TRUE;
}

BOOL CWsEditField::SetTitleTextAlign(WmAlign align) {
  if (m_mszTitleText[0] == 0) return FALSE;
  m_titleAlign = align;
  return TRUE;
}

BOOL CWsEditField::SetTitleBitmap(WmPoint* ptNormal, WmBitmap* bmNormal, WmPoint* ptFocused,
                                  WmBitmap* bmFocused) {
  if ((GetWindowStyle() & EDITFIELD_STYLE_TITLES) == 0) return FALSE;
  m_ptNormal = ptNormal != nullptr ? *ptNormal : WmPoint{0, 0};
  m_ptFocused = ptFocused != nullptr ? *ptFocused : WmPoint{0, 0};
  m_pbmNormal = bmNormal;
  m_pbmFocused = bmFocused != nullptr ? bmFocused : bmNormal;
  return Resize();
}

BOOL CWsEditField::GetTitleBitmap(WmPoint* pptNormal, WmBitmap** pbmNormal, WmPoint* pptFocused,
                                  WmBitmap** pbmFocused) const {
  if (!ASSERT_TEXT(pptNormal != nullptr, "pptNormal") ||
      !ASSERT_TEXT(pbmNormal != nullptr, "pbmNormal") ||
      !ASSERT_TEXT(pptFocused != nullptr, "pptFocused") ||
      !ASSERT_TEXT(pbmFocused != nullptr, "pbmFocused"))
    return FALSE;
  *pptNormal = m_ptNormal;
  *pbmNormal = m_pbmNormal;
  *pptFocused = m_ptFocused;
  *pbmFocused = m_pbmFocused;
  return TRUE;
}

BOOL CWsEditField::SetTitleWidthByCompute(int width) {
  m_titleWidth = width;
  return Resize();
}

BOOL CWsEditField::SetInitGuideText(MCHAR* text, BOOL bDisabledColour) {
  if (text == nullptr) {
    _SysSaveAssertMsg("CWsEditField::setInitGuideText : parameter 2: text is NULL");
    REQUIRE_TEXT(FALSE, "text");
    return FALSE;
  }
  WmStrncpy(m_mszInitGuideText, text, EDITFIELD_TITLE_SIZE - 1);
  m_bGuideDisabledColour = bDisabledColour;
  return TRUE;
}

BOOL CWsEditField::IsNeededToDisplayInitGuideText() {
  if (m_mszInitGuideText[0] == 0 || m_line.length != 0) return FALSE;
  // A guide shown only while the field is left stays away while its cursor
  // shows; one shown while no text is typed stays through the focus.
  return (!IsFocused() && !IsNoFocusDrawCursor()) ||
         m_initGuideTextDisplayType != EDIT_INITGUIDETEXT_DISPLAY_FOCUSOUT;
}

BOOL CWsEditField::SetBorderColor(COLOR colour) {
  m_bSetAppColor = TRUE;
  m_borderColor = colour;
  m_colorInfo[EDIT_STATE_FOCUSED].borderBg = colour;
  return TRUE;
}

// ---- Timers -----------------------------------------------------------------------------------

BOOL CWsEditField::StopItemsTimer() {
  if (m_pTitleTimer != nullptr) m_pTitleTimer->CancelTimer();
  if (m_pCursorTimer != nullptr) m_pCursorTimer->CancelTimer();
  if (m_pKoreanCursorTimer != nullptr) m_pKoreanCursorTimer->CancelTimer();
  if (m_pPasswordTimer != nullptr) m_pPasswordTimer->CancelTimer();
  return TRUE;
}

BOOL CWsEditField::RestartItemsTimer() {
  if (m_pTitleTimer != nullptr) m_pTitleTimer->StartTimer(EDITFIELD_TITLE_SLIDE_PERIOD);
  if (m_pCursorTimer != nullptr) m_pCursorTimer->StartTimer(EDITFIELD_CURSOR_PERIOD);
  if (m_pKoreanCursorTimer != nullptr) m_pKoreanCursorTimer->StartTimer(EDITFIELD_CURSOR_PERIOD);
  if (m_pPasswordTimer != nullptr) m_pPasswordTimer->StartTimer(EDITFIELD_PASSWORD_PERIOD);
  return TRUE;
}

void CWsEditField::OnTimer(CWsTimerAdaptor* pAdaptor) {
  // Every expiry looks the window up again: nothing happens once it has
  // gone.
  if (pAdaptor == nullptr || EfMgr()->GetWindow(GetHandle()) != this) return;
  if (pAdaptor == m_pPasswordTimer) {
    PasswordTimeout();
  } else if (pAdaptor == m_pTitleTimer) {
    SlideTimeout(pAdaptor->GetTimerHandle());
  } else if (GetWindowType() != WINDOW_EDITFIELD) {
    return;
  } else if (pAdaptor == m_pAbcTimer) {
    ABCTimeOut(GetHandle());
  } else if (pAdaptor == m_pCursorTimer) {
    CursorTimeout(pAdaptor->GetTimerHandle());
  } else if (pAdaptor == m_pKoreanCursorTimer) {
    KoreanCursorTimeout(pAdaptor->GetTimerHandle());
  }
}

void CWsEditField::PasswordTimeout() {
  const INT32 winType = GetWindowType();
  if (!REQUIRE_TEXT(winType == WINDOW_EDITFIELD, "winType == WINDOW_EDITFIELD")) return;
  DeleteTimer(m_pPasswordTimer);
  m_passwordClearIndex = -1;
  RebuildDisplayText();
  Redraw();
}
