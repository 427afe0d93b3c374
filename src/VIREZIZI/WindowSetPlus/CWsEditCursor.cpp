// The abstract editor's cursor, blocks, clipboard, key accelerator and
// colours (CWsEdit.h): where the text cursor and the Korean composition
// cursor stand and how they are drawn, the multi-tap time-out callback,
// tick arithmetic, block selection, the editor's clip text, the repeated
// clear key ("EDIT_KEYACCELERATOR_TIMER") and the colour records.
//
// Relies on the text objects and graphics contexts, the input-method
// engine, the window manager core, the event manager's soft timers and the
// device manager's key and touch state.
#include <cstring>

#include "CWsEdit.h"
#include "CWsEditArea.h"
#include "CWsEditField.h"
#include "DevTouch.h"
#include "WmDevicePort.h"
#include "wmtext/WmIme.h"

namespace {

VEZU::CWmWindowManager* const pWindowManager = VEZU::CWmWindowManager::GetInstance();

BOOL LiveText(HTEXT h) { return h != -1 && h != 0; }

// The cursor colour: the disguise colour when the disguise font is on
// (white without one), else the text's own colour (white by default).
COLOR CursorColor(HTEXT hText) {
  COLOR color = 0xFFFF;
  if (WmTextIsSetDisplayFontDisguiseFlag(hText)) {
    if (!WmTextGetFontDisguiseFgColor(hText, &color)) color = 0xFFFF;
  } else if (!WmTextGetFontFgColor(hText, WmTextGetCurIndex(hText), &color)) {
    color = 0xFFFF;
  }
  return color;
}

// The cursor rectangle's start: the text object's current rectangle, which
// is relative to where the text is shown, moved to the text rectangle, with
// its top kept inside the text rectangle; FALSE when there is none.
BOOL CursorStart(const WmRect& textRect, HTEXT hText, WmRect* pRect) {
  if (!ASSERT_TEXT(LiveText(hText), "WmTextIsValid(hText)")) return FALSE;
  if (!WmTextGetCurRect(hText, pRect) || pRect->h == 0) return FALSE;
  pRect->x += textRect.x;
  pRect->y += textRect.y;
  if (pRect->y < textRect.y) {
    pRect->h -= textRect.y - pRect->y;
    pRect->y = textRect.y;
  }
  return TRUE;
}

// Keeps a cursor x inside the right edge: exactly on it moves one pixel
// left, beyond it there is nothing to draw.
BOOL FitRightEdge(const WmRect& textRect, int* pX) {
  const int right = textRect.x + textRect.w;
  if (*pX > right) return FALSE;
  if (*pX == right) (*pX)--;
  return TRUE;
}

void CutAtBottom(const WmRect& textRect, WmRect* pRect) {
  const int bottom = textRect.y + textRect.h;
  if (pRect->y + pRect->h > bottom) pRect->h = bottom - pRect->y;
  if (pRect->h < 0) pRect->h = 0;
}

}  // namespace

// ---- Cursor -------------------------------------------------------------------------------

BOOL CWsEdit::DrawCursor(HGC hGC, WmRect textRect, HTEXT hText, WmRect* pCursorRect, BOOL bDraw) {
  WmRect r = {};
  if (!CursorStart(textRect, hText, &r)) return FALSE;
  const BOOL bBlock = WmTextIsBlock(hText);
  int x = bBlock ? r.x + r.w : r.x - 1;
  if (!bBlock && x < textRect.x) x = textRect.x;
  if (!FitRightEdge(textRect, &x)) return FALSE;
  r.x = x;
  r.w = 2;
  CutAtBottom(textRect, &r);
  if (pCursorRect != nullptr) *pCursorRect = r;
  if (bDraw) {
    WmSetFgColor(hGC, CursorColor(hText));
    WmDrawLine(hGC, x, r.y, x, r.y + r.h - 1);
    if (!bBlock) WmDrawLine(hGC, x + 1, r.y, x + 1, r.y + r.h - 1);
  }
  return TRUE;
}

BOOL CWsEdit::DrawKoreanCursor(HGC hGC, WmRect textRect, HTEXT hText, int compositionLength,
                               WmRect* pCursorRect, BOOL bDraw) {
  WmRect r = {};
  if (!CursorStart(textRect, hText, &r)) return FALSE;
  int x = r.x;
  if (!FitRightEdge(textRect, &x)) return FALSE;
  CutAtBottom(textRect, &r);
  INT32 w = 0;
  INT32 h = 0;
  const INT32 index = WmTextGetCurIndex(hText);
  const INT32 start = index - compositionLength < 0 ? 0 : index - compositionLength;
  WmTextGetRangeRect(hText, start, index - start, &w, &h);
  WmRect c = {x - w, r.y + h - 1, (w % 2 != 0) ? w - 1 : w, 2};
  if (pCursorRect != nullptr) *pCursorRect = c;
  if (bDraw) {
    WmSetFgColor(hGC, CursorColor(hText));
    WmClearGCRectArea(hGC, c.x, c.y, c.w, c.h);
    WmDrawLine(hGC, c.x, c.y, c.x + c.w - 1, c.y);
    WmDrawLine(hGC, c.x, c.y + 1, c.x + c.w - 1, c.y + 1);
  }
  return TRUE;
}

BOOL CWsEdit::CallbackABCTimeOut(HWIN hWinEdit) {
  if (hWinEdit == -1) {
    SysDebugPrintf(WS_CODE_INFO, "CWsEdit::callbackABCTimeOut: hWinEdit handle is Invialid\n");
    return FALSE;
  }
  if (!pWindowManager->IsWindowValid(hWinEdit)) {
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsEdit::callbackABCTimeOut: hWinEdit isn't valid window handle\n");
    return FALSE;
  }
  WsEditWindowInfo info = {};
  if (!GetEditWindowInfo(hWinEdit, info)) return FALSE;
  return info.edit->ABCTimeOut(hWinEdit);
}

ULONG CWsEdit::GetTickTime(ULONG tick) {
  const ULONG now = SysGetTick();
  // Past a wrap of the 32-bit counter the distance is one less.
  if (now < tick) return (ULONG)(0xFFFFFFFFu - tick + now);
  return now - tick;
}

BOOL CWsEdit::IsTickTimerIsOn(ULONG tick, ULONG ticks) { return GetTickTime(tick) < ticks; }

BOOL CWsEdit::ApplyCurrentLinePositionChange() {
  if (m_bCursorChange && LiveText(m_hText)) {
    if (m_bResized) WmSetFirstDisplayLineFromIndex(m_hText, 0);
    WmSetFirstDisplayLineFromIndex(m_hText, m_curPos);
    WmTextSetCurIndex(m_hText, m_curPos);
    m_bDisabledCursor = FALSE;
    m_bCursorChange = FALSE;
  }
  return TRUE;
}

BOOL CWsEdit::SetTitleTextSlidingAction(WmAction action) {
  if (action < WM_ACTION_SLIDING_LEFT || action > WM_ACTION_SLIDING_UP) {
    _SysSaveAssertMsg("CWsEdit::setTitleTextSlidingAction: action parameter is wrong!!- %d",
                      (int)action);
    REQUIRE_TEXT(FALSE, "(action>=WM_ACTION_SLIDING_LEFT && action<=WM_ACTION_SLIDING_UP)");
    return FALSE;
  }
  m_titleSlidingAction = action;
  return TRUE;
}

BOOL CWsEdit::SetInitGuideTextDisplayType(WsEditInitGuideTextDisplayType type) {
  ASSERT_TEXT(type < EDIT_INITGUIDETEXT_DISPLAY_MAX,
              "(displayType>=EDIT_INITGUIDETEXT_DISPLAY_FOCUSOUT)&&(displayType<EDIT_"
              "INITGUIDETEXT_DISPLAY_MAX)");
  m_initGuideTextDisplayType = type;
  return TRUE;
}

// ---- Blocks ---------------------------------------------------------------------------------

BOOL CWsEdit::StartBlock() {
  BOOL bComposing = WmImeGetWordLen(m_pImeState) > 0;
  if (m_inputMode == EDIT_INPUTMODE_ALPHA && WmImeGetWordLen(m_pImeState) == 1) bComposing = TRUE;
  WmImeResetCursor(m_pImeState);
  if (IsLinkedToVirtualKeyPad() && bComposing) SetVirtualKeyStateInfo();
  m_bBlock = TRUE;
  m_bStartBlock = TRUE;
  int pos = 0;
  GetCursorPosByPageConcept(&pos);
  m_blockStart = pos;
  return TRUE;
}

BOOL CWsEdit::Unblock() {
  if (!m_bBlock) return FALSE;
  if (LiveText(m_hText)) TextSetBlock(m_hText, FALSE);
  m_bBlock = FALSE;
  m_bStartBlock = FALSE;
  return SendEditNotify(EDITAREA_NOTIFY_BLOCK_SELECT_OFF, EDITFIELD_NOTIFY_BLOCK_SELECT_OFF);
}

BOOL CWsEdit::GetBlockRange(int* pStart, int* pLength) {
  if (pStart == nullptr || pLength == nullptr || !m_bBlock) return FALSE;
  int pos = 0;
  GetCursorPosByPageConcept(&pos);
  *pStart = pos < m_blockStart ? pos : m_blockStart;
  *pLength = pos < m_blockStart ? m_blockStart - pos : pos - m_blockStart;
  return *pLength >= 1;
}

BOOL CWsEdit::HasCursorMovedFromBlockStartPos() {
  if (!m_bBlock) return FALSE;
  int pos = 0;
  GetCursorPosByPageConcept(&pos);
  return pos != m_blockStart;
}

BOOL CWsEdit::FixBlockingOnAndOffWhenCursorMoved() {
  int pos = 0;
  GetCursorPosByPageConcept(&pos);
  if (m_bStartBlock && pos != m_blockStart) {
    m_bStartBlock = FALSE;
    SendEditNotify(EDITAREA_NOTIFY_BLOCK_SELECT_ON, EDITFIELD_NOTIFY_BLOCK_SELECT_ON);
  } else if (m_bBlock && !m_bStartBlock && pos == m_blockStart) {
    m_bStartBlock = TRUE;
    SendEditNotify(EDITAREA_NOTIFY_BLOCK_SELECT_OFF, EDITFIELD_NOTIFY_BLOCK_SELECT_OFF);
  }
  return TRUE;
}

BOOL CWsEdit::ApplyBlockRangeChange() {
  if (!m_bBlock || !LiveText(m_hText)) return TRUE;
  const int start = m_curPos < m_blockStart ? m_curPos : m_blockStart;
  const int length = m_curPos < m_blockStart ? m_blockStart - m_curPos : m_curPos - m_blockStart;
  if (length == 0) {
    TextSetBlock(m_hText, FALSE);
  } else {
    WmTextSetRange(m_hText, start, length);
    TextSetBlock(m_hText, TRUE);
  }
  return TRUE;
}

BOOL CWsEdit::TextSetBlock(HTEXT hText, BOOL bBlock) {
  int langID = LOC_LANG_ENGLISH;
  GetLanguageByCompute(&langID);
  return langID == LOC_LANG_KOREAN ? WmTextSetHCursor(hText, bBlock)
                                   : WmTextSetBlock(hText, bBlock);
}

BOOL CWsEdit::TextIsBlock(HTEXT hText) {
  int langID = LOC_LANG_ENGLISH;
  GetLanguageByCompute(&langID);
  return langID == LOC_LANG_KOREAN ? WmTextIsHCursor(hText) : WmTextIsBlock(hText);
}

// ---- Clipboard ------------------------------------------------------------------------------

BOOL CWsEdit::Copy() {
  int start = 0;
  int length = 0;
  if (!GetBlockRange(&start, &length)) return CopyObject(FALSE);
  if (LiveText(m_hClipText)) WmTextDestroy(m_hClipText);
  m_hClipText = -1;
  const HTEXT hCopy = LiveText(m_hText) ? WmTextCreateCopyText(m_hText, start, length) : -1;
  if (!ASSERT_TEXT(LiveText(hCopy), "FALSE")) return TRUE;
  m_hClipText = hCopy;
  m_bBlock = FALSE;
  m_bStartBlock = FALSE;
  TextSetBlock(m_hText, FALSE);
  return TRUE;
}

BOOL CWsEdit::Cut() {
  int start = 0;
  int length = 0;
  if (!GetBlockRange(&start, &length)) return CopyObject(TRUE);
  if (LiveText(m_hClipText)) WmTextDestroy(m_hClipText);
  m_hClipText = -1;
  const HTEXT hCopy = LiveText(m_hText) ? WmTextCreateCopyText(m_hText, start, length) : -1;
  if (ASSERT_TEXT(LiveText(hCopy), "FALSE")) m_hClipText = hCopy;
  m_bBlock = FALSE;
  m_bStartBlock = FALSE;
  if (LiveText(m_hText)) TextSetBlock(m_hText, FALSE);
  ASSERT_TEXT(DeleteText(start, start + length),
              "DeleteText(blockStart, blockStart + blockLength)");
  SetCurTextObject();
  if (LiveText(m_hText)) {
    WmTextMakeInfo(m_hText);
    if (WmTextLineGetTotalHeight(m_hText) <= m_dspTextRect.h) {
      WmSetFirstDisplayLineFromIndex(m_hText, 0);
      m_bCursorChange = TRUE;
    }
  }
  return TRUE;
}

BOOL CWsEdit::Paste() {
  if (!LiveText(m_hClipText) || !LiveText(m_hText)) return FALSE;
  if (m_bBlock) {
    int pos = 0;
    GetCursorPosByPageConcept(&pos);
    const int start = pos < m_blockStart ? pos : m_blockStart;
    const int end = pos < m_blockStart ? m_blockStart : pos;
    if (end > start) DeleteText(start, end);
    m_bBlock = FALSE;
    m_bStartBlock = FALSE;
    TextSetBlock(m_hText, FALSE);
    SendEditNotify(EDITAREA_NOTIFY_BLOCK_SELECT_OFF, EDITFIELD_NOTIFY_BLOCK_SELECT_OFF);
  }
  // The edit area takes its own items (CObjectInfo), not the graphics
  // core's embedded objects: it converts the clip text itself.
  if (GetEditWindowType() == WINDOW_EDITAREA)
    return static_cast<CWsEditArea*>(this)->PasteHText(m_hClipText);
  int pos = 0;
  GetCursorPosByPageConcept(&pos);
  INT32 line = WmTextLineGetIndex(m_hText, pos);
  if (line == WM_TEXT_NO_LINE) line = WmTextLineGetNbLines(m_hText);
  // The clip's objects in order; a run of plain characters between them
  // is handed over as one text object (the text object keeps plain runs
  // as characters, not as objects).
  int answer = EDITAREA_INSERT_FAIL;
  const MCHAR* clip = WmTextGetString(m_hClipText);
  const INT32 clipLen = WmTextGetLength(m_hClipText);
  INT32 runStart = 0;
  for (INT32 i = 0; i <= clipLen; i++) {
    HCOBJ hObj = i < clipLen ? WmTextGetObjectFromIndex(m_hClipText, i, nullptr, nullptr) : nullptr;
    if (i < clipLen && hObj == nullptr) continue;
    if (i > runStart && clip != nullptr) {
      HCOBJ hRun = WmCTextObjectCreate(&clip[runStart], i - runStart);
      answer = hRun != nullptr ? InsertObject(0xFFFF, reinterpret_cast<CObjectInfo*>(hRun))
                               : EDITAREA_INSERT_FAIL;
      if (hRun != nullptr) WmCObjectDestroy(hRun);
      if (answer != EDITAREA_INSERT_SUCCEED) break;
    }
    runStart = i + 1;
    if (hObj == nullptr) continue;
    answer = InsertObject(0xFFFF, reinterpret_cast<CObjectInfo*>(hObj));
    if (answer != EDITAREA_INSERT_SUCCEED) break;
  }
  if (m_bInit) {
    WmTextLineSetCurLine(m_hText, line - 1 < 0 ? 0 : line - 1);
    WmTextMakeInfo(m_hText);
  }
  if (answer == EDITAREA_INSERT_FAIL) {
    PlayEffectSound();
    return FALSE;
  }
  if (answer == EDITAREA_CUT_AND_INSERT_SUCCEED) PlayEffectSound();
  return TRUE;
}

BOOL CWsEdit::Remove() {
  int start = 0;
  int length = 0;
  if (!GetBlockRange(&start, &length)) return FALSE;
  ASSERT_TEXT(DeleteText(start, start + length),
              "DeleteText(blockStart, blockStart + blockLength)");
  SetCurTextObject();
  m_bBlock = FALSE;
  m_bStartBlock = FALSE;
  return TRUE;
}

BOOL CWsEdit::GetClippedText(HTEXT* phText) {
  if (phText == nullptr) return FALSE;
  *phText = m_hClipText;
  return LiveText(m_hClipText);
}

BOOL CWsEdit::SetClippedText(HTEXT hText) {
  if (!LiveText(hText)) return FALSE;
  if (LiveText(m_hClipText) && m_hClipText != hText) WmTextDestroy(m_hClipText);
  m_hClipText = hText;
  return TRUE;
}

BOOL CWsEdit::IsCliped() { return LiveText(m_hClipText); }

BOOL CWsEdit::DeleteClipedText() {
  if (!LiveText(m_hClipText)) return FALSE;
  WmTextDestroy(m_hClipText);
  m_hClipText = -1;
  return TRUE;
}

// ---- Key accelerator ---------------------------------------------------------------------------

BOOL CWsEdit::InitKeyAcceleratorInfo() {
  m_keyAcceleratorInfo = {-1, -1, -1, 0, TRUE, FALSE};
  return TRUE;
}

BOOL CWsEdit::SetKeyAcceleratorInfo(int keyCode) {
  if (!m_keyAcceleratorInfo.bEnable) return FALSE;
  m_keyAcceleratorInfo.hWin = m_hWin;
  if (m_keyAcceleratorInfo.hAcceleratorTimer != -1)
    __WmDeleteTimer(m_keyAcceleratorInfo.hAcceleratorTimer, __FILE__, __LINE__);
  m_keyAcceleratorInfo.hAcceleratorTimer =
      __WmCreateTimer("EDIT_KEYACCELERATOR_TIMER", __FILE__, __LINE__);
  if (m_keyAcceleratorInfo.hAcceleratorTimer == -1) return FALSE;
  WmStartTimer(m_keyAcceleratorInfo.hAcceleratorTimer, EDIT_KEYACCELERATOR_START_MS,
               &CWsEdit::KeyAcceleratorTimeOut, (ULONG)m_hWin);
  m_keyAcceleratorInfo.keyCode = keyCode;
  m_keyAcceleratorInfo.count = 0;
  m_keyAcceleratorInfo.bStarted = TRUE;
  return TRUE;
}

BOOL CWsEdit::ResetKeyAcceleratorInfo() {
  m_keyAcceleratorInfo.hWin = m_hWin;
  if (m_keyAcceleratorInfo.hAcceleratorTimer != -1)
    __WmDeleteTimer(m_keyAcceleratorInfo.hAcceleratorTimer, __FILE__, __LINE__);
  m_keyAcceleratorInfo.hAcceleratorTimer = -1;
  m_keyAcceleratorInfo.keyCode = -1;
  m_keyAcceleratorInfo.count = 0;
  m_keyAcceleratorInfo.bStarted = FALSE;
  return TRUE;
}

void CWsEdit::KeyAcceleratorTimeOut(HTimer, ULONG param) {
  const HWIN hWinEdit = (HWIN)param;
  if (hWinEdit == -1) {
    SysDebugPrintf(WS_CODE_INFO, "KeyAcceleratorTimeOut:  hWinEdit handle is Invialid\n");
    return;
  }
  if (!pWindowManager->IsWindowValid(hWinEdit)) {
    SysDebugPrintf(WS_CODE_INFO, "KeyAcceleratorTimeOut:  hWinEdit isn't valid window handle\n");
    return;
  }
  WsEditWindowInfo info = {};
  if (!GetEditWindowInfo(hWinEdit, info)) {
    SysDebugPrintf(WS_CODE_INFO, "KeyAcceleratorTimeOut : hWinEdit isn't edit window handle\n");
    return;
  }
  CWsEdit* e = info.edit;
  const HWIN hFocus = CWsLibGetFocusWindowByMain(hWinEdit);
  if (!pWindowManager->VerifyWindowInstance(hFocus)) {
    _SysSaveAssertMsg("hFocusWindow = %d\n", (int)hFocus);
    REQUIRE_TEXT(FALSE, "getManager->VerifyWindowInstance(hFocusWindow)");
    return;
  }
  VEZU::CWmWindow* pFocus = pWindowManager->GetWindow(hFocus);
  SysDebugPrintf(WS_CODE_INFO, " KeyAcceleratorTimeOut): [%s %s hWin: %d]\n",
                 pFocus != nullptr ? pFocus->GetEventHanderName() : "",
                 pFocus != nullptr ? pFocus->GetWindowTypeName() : "", (int)hFocus);

  BOOL bHeld = TRUE;
  if (hFocus != hWinEdit)
    bHeld = FALSE;
  else if (e->m_inputType == EDIT_INPUTTYPE_HARD_QWERTY)
    bHeld = _WmDevKeyIsOn();
  else
    bHeld = DevTouchIsOn();
  if (!bHeld) {
    e->ResetKeyAcceleratorInfo();
    return;
  }

  int units = 1;
  if (e->m_keyAcceleratorInfo.count == 0)
    units = 3;
  else if (e->m_keyAcceleratorInfo.count < 3)
    units = 2;
  if (e->m_keyAcceleratorInfo.count < 3) e->m_keyAcceleratorInfo.count++;

  UINT8 answer = EDIT_CONTROL_ACCELERATORTIMER_OPERATE_AND_RESTART;
  e->SendEditNotify(EDITAREA_NOTIFY_PREPROCESS_CKEY_ACCELERATOR,
                    EDITFIELD_NOTIFY_PREPROCESS_CKEY_ACCELERATOR, 0, &answer);
  if (!pWindowManager->IsWindowValid(hWinEdit)) return;

  if (answer == EDIT_CONTROL_ACCELERATORTIMER_OPERATE_AND_RESTART ||
      answer == EDIT_CONTROL_ACCELERATORTIMER_OPERATE_AND_STOP) {
    if (e->GetTextLength() <= 0) {
      e->ResetKeyAcceleratorInfo();
      return;
    }
    WmEvent event = {};
    event.key.type = EV_KEY_LONGPRESSED;
    event.key.hDestWindow = hFocus;
    event.key.keyCode = (UINT16)e->m_keyAcceleratorInfo.keyCode;
    if (CWsEditField* pField = dynamic_cast<CWsEditField*>(info.window))
      pField->ProcessKeyEvent(nullptr, event);
    else if (CWsEditArea* pArea = dynamic_cast<CWsEditArea*>(info.window))
      pArea->ProcessKeyEvent(nullptr, event);
    if (!pWindowManager->IsWindowValid(hWinEdit)) return;
    e->SendEditNotify(EDITAREA_NOTIFY_CLEAR_CHAR_BY_ACCELERATOR,
                      EDITFIELD_NOTIFY_CLEAR_CHAR_BY_ACCELERATOR);
    if (!pWindowManager->IsWindowValid(hWinEdit)) return;
  }
  if (answer == EDIT_CONTROL_ACCELERATORTIMER_OPERATE_AND_STOP ||
      answer == EDIT_CONTROL_ACCELERATORTIMER_NOTOPERATE_AND_STOP) {
    e->ResetKeyAcceleratorInfo();
    return;
  }
  if (e->m_keyAcceleratorInfo.hAcceleratorTimer != -1)
    WmStartTimer(e->m_keyAcceleratorInfo.hAcceleratorTimer,
                 (ULONG)units * EDIT_KEYACCELERATOR_UNIT_MS, &CWsEdit::KeyAcceleratorTimeOut,
                 (ULONG)hWinEdit);
}

// ---- Colours --------------------------------------------------------------------------------

BOOL CWsEdit::InitColorInfo() {
  memset(m_colorInfo, 0, sizeof(m_colorInfo));
  for (WsEditColorInfo& c : m_colorInfo) {
    c.borderBgOpacity = 100;
    c.inputBoxBgOpacity = 100;
    c.titleTextOpacity = 100;
    c.inputTextOpacity = 100;
  }
  return TRUE;
}

namespace {

// The colours an application sets and reads: the three input-box line
// colours of the themed frames stay the editor's own.
void CopyUserColors(WsEditColorInfo& d, const WsEditColorInfo& s) {
  d.borderBg = s.borderBg;
  d.borderLine = s.borderLine;
  d.titleText = s.titleText;
  d.inputBoxBg = s.inputBoxBg;
  d.inputBoxLine = s.inputBoxLine;
  d.inputText = s.inputText;
  d.borderBgOpacity = s.borderBgOpacity;
  d.inputBoxBgOpacity = s.inputBoxBgOpacity;
  d.titleTextOpacity = s.titleTextOpacity;
  d.inputTextOpacity = s.inputTextOpacity;
}

}  // namespace

BOOL CWsEdit::SetColorInfo(const WsEditColorInfo* pColorInfo) {
  if (pColorInfo == nullptr) return FALSE;
  m_bSetColorByUser = TRUE;
  for (int i = 0; i < EDIT_STATE_MAX; i++) {
    CopyUserColors(m_colorInfo[i], pColorInfo[i]);
  }
  return TRUE;
}

BOOL CWsEdit::GetColorInfo(WsEditColorInfo* pColorInfo) const {
  if (pColorInfo == nullptr) return FALSE;
  for (int i = 0; i < EDIT_STATE_MAX; i++) {
    CopyUserColors(pColorInfo[i], m_colorInfo[i]);
  }
  return TRUE;
}
