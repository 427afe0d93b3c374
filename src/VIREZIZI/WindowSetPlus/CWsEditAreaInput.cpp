// The edit area's keys and touches (CWsEditArea.h): the order of checks a
// key passes, characters through the input engine, the clear key, cursor
// movement over lines and across pages (a selection stays within its
// page), scrolling of a read-only edit area, the multi-tap time-out,
// focus changes, and touches that place the cursor or drag the text (the
// scroll bar seen while a finger is on a touch screen's area).
//
// Relies on the abstract editor, the widget conventions, the window core,
// the graphics core's text objects, the input engine and the application
// sound service.
#include <cstring>

#include "CWsEditArea.h"
#include "CWsEditOverlayWordCompletionWindow.h"
#include "CWsEditWordCompletionWindow.h"
#include "CWsMain.h"
#include "CWsScrollControl.h"
#include "WsEditChnCommonCIF.h"
#include "WsTension.h"
#include "appsnd/AppSnd.h"
#include "locale/LocMgr.h"
#include "wmtext/WmIme.h"

namespace {

VEZU::CWmWindowManager* EaInMgr() { return VEZU::CWmWindowManager::GetInstance(); }

constexpr INT32 kEaTouchSound = 46;  // effect sound of a touch on the edit area
// The engine's qwerty flag that shows FN as locked (beside FN once, 6, and
// FN locked, 9).
constexpr INT32 kEaQwertyFnShownLocked = 8;
constexpr UINT32 kEaAbcPeriod = 1500;

BOOL EaIsMoveKey(UINT16 code) {
  return code == EDITAREA_KEY_LEFT || code == EDITAREA_KEY_RIGHT || code == EDITAREA_KEY_UP ||
         code == EDITAREA_KEY_DOWN;
}

}  // namespace

// ---- Cursor movement ----------------------------------------------------------------------

BOOL CWsEditArea::MoveCursorTo(int type) {
  static const UINT16 kKeys[EDITAREA_CURSOR_MOVET_MAX] = {
      EDITAREA_KEY_LEFT, EDITAREA_KEY_RIGHT, EDITAREA_KEY_UP, EDITAREA_KEY_DOWN,
      EDITAREA_KEY_LEFT, EDITAREA_KEY_RIGHT, EDITAREA_KEY_UP, EDITAREA_KEY_DOWN};
  if (type < 0 || type >= EDITAREA_CURSOR_MOVET_MAX) return FALSE;
  // The application may refuse the move.
  UINT8 cancel = 0;
  const ULONG eventType =
      type >= EDITAREA_CURSOR_MOVE_LEFT_LONG ? EV_KEY_LONGPRESSED : EV_KEY_RELEASED;
  if (!NotifySelf(EDIT_NOTIFY_PRE_CURSOR_MOVE, kKeys[type], eventType, &cancel)) return FALSE;
  if (cancel != 0) return FALSE;
  return CursorMove(type);
}

BOOL CWsEditArea::CursorMove(int type) {
  PullEngine();
  if (m_pCurPage == nullptr || m_hText == -1) return FALSE;
  WmTextMakeInfo(m_hText);
  // A focused object first loses the focus; left and right then only put
  // the cursor before or after it.
  if (m_pCurObject != nullptr && m_pCurObject->IsFocusable() && m_pCurObject->IsFocused()) {
    const int at = m_curObjectPos;
    UnfocusCurObject();
    if (type == EDITAREA_CURSOR_MOVE_LEFT || type == EDITAREA_CURSOR_MOVE_RIGHT) {
      SetCursorPosByPageConcept(type == EDITAREA_CURSOR_MOVE_LEFT ? at : at + 1);
      SetCurTextObject();
      FixBlockingOnAndOffWhenCursorMoved();
      ScrollToCursor();
      return TRUE;
    }
  }
  if (m_pCurObject == nullptr) SetCurTextObject();
  const int pos = m_curPos;
  const int total = GetTotalLength();
  // While selecting, the cursor stays within the current page.
  int lo = m_bBlock ? m_curPageOffset : 0;
  int hi = m_bBlock ? m_curPageOffset + m_pCurPage->length : total;
  if (m_bBlock && m_bEnableBlockTextOnly) {
    // A text-only selection stays within the run of text (characters and
    // emoticons) around its start: images, thumbnails and page lines bound it.
    const auto isText = [this](int at) {
      const int kind = GetObjectTypeAt(at);
      return kind == WM_OBJECT_TEXT || kind == WM_OBJECT_EMOTICON;
    };
    const int start = m_blockStart < lo ? lo : (m_blockStart > hi ? hi : m_blockStart);
    int a = start;
    while (a > lo && isText(a - 1)) a--;
    int b = start;
    while (b < hi && isText(b)) b++;
    lo = a;
    hi = b;
  }
  int to = pos;
  switch (type) {
    case EDITAREA_CURSOR_MOVE_LEFT:
      if (pos <= lo) return FALSE;
      if (pos == m_curPageOffset && m_curPageNum > 0) {
        // At the start of a page the previous page becomes current, the
        // cursor at its end (the same position of the whole text).
        if (m_inputMode == EDIT_INPUTMODE_SYMBOL) return FALSE;
        SetCurPage(m_curPageNum - 1);
        HandPageToEngine(m_pCurPage->length);
        ScrollToCursor();
        return TRUE;
      }
      to = pos - 1;
      break;
    case EDITAREA_CURSOR_MOVE_RIGHT:
      if (pos >= hi) return FALSE;
      if (pos == m_curPageOffset + m_pCurPage->length && m_curPageNum + 1 < m_pageCount) {
        // At the end of a page the next page becomes current, the cursor
        // at its start.
        if (m_inputMode == EDIT_INPUTMODE_SYMBOL) return FALSE;
        SetCurPage(m_curPageNum + 1);
        HandPageToEngine(0);
        ScrollToCursor();
        return TRUE;
      }
      to = pos + 1;
      break;
    case EDITAREA_CURSOR_MOVE_UP:
    case EDITAREA_CURSOR_MOVE_DOWN: {
      const BOOL bUp = type == EDITAREA_CURSOR_MOVE_UP;
      if (bUp ? pos <= lo : pos >= hi) return FALSE;
      const int lines = GetTextLineCount();
      int line = WmTextLineGetIndex(m_hText, pos);
      if (line == WM_TEXT_NO_LINE) line = lines - 1;
      int start = 0, len = 0;
      WmTextLineGetRange(m_hText, line, &start, &len);
      const int column = pos - start;
      const int target = bUp ? line - 1 : line + 1;
      if (target < 0) {
        to = lo;
      } else if (target >= lines) {
        to = hi;
      } else {
        int tStart = 0, tLen = 0;
        WmTextLineGetRange(m_hText, target, &tStart, &tLen);
        // The end of a line that is not the last is the start of the next.
        const int cap = target < lines - 1 && tLen > 0 ? tLen - 1 : tLen;
        to = tStart + (column < cap ? column : cap);
      }
      break;
    }
    case EDITAREA_CURSOR_MOVE_LEFT_LONG:
    case EDITAREA_CURSOR_MOVE_UP_LONG:
      if (pos <= lo) return FALSE;
      to = lo;
      break;
    case EDITAREA_CURSOR_MOVE_RIGHT_LONG:
    case EDITAREA_CURSOR_MOVE_DOWN_LONG:
      if (pos >= hi) return FALSE;
      to = hi;
      break;
    default:
      return FALSE;
  }
  if (to < lo) to = lo;
  if (to > hi) to = hi;
  if (!SetCursorPosByPageConcept(to)) return FALSE;
  SetCurObject();
  // Stepping over an image, thumbnail or page line: it becomes current and
  // takes the focus when it can and no selection runs; the cursor stands
  // before it (left) or after it (right).
  int over = -1;
  if (type == EDITAREA_CURSOR_MOVE_LEFT && to == pos - 1) over = to;
  if (type == EDITAREA_CURSOR_MOVE_RIGHT && to == pos + 1) over = pos;
  CObjectInfo* pOver = over >= 0 ? GetObjectAt(over) : nullptr;
  if (pOver != nullptr && pOver->GetType() != WM_OBJECT_EMOTICON) {
    m_pCurObject = pOver;
    m_curObjectPos = over;
    if (!m_bBlock && pOver->IsFocusable()) {
      pOver->SetFocus(TRUE);
      RebuildTextObject();
    }
  } else if (m_pCurObject == nullptr || !m_pCurObject->IsFocused()) {
    SetCurTextObject();
  }
  FixBlockingOnAndOffWhenCursorMoved();
  ScrollToCursor();
  return TRUE;
}

// ---- Keys ---------------------------------------------------------------------------------

BOOL CWsEditArea::ClearKey(int code, int type, BOOL* pConsumed) {
  if (code != EDITAREA_KEY_CLEAR) return FALSE;
  if (pConsumed != nullptr) *pConsumed = TRUE;
  PullEngine();
  if (m_pCurPage == nullptr) return FALSE;
  const int pos = m_curPos;
  // While an object has the focus only a held clear key is handled.
  if (m_pCurObject != nullptr && m_pCurObject->IsFocused() && type != EV_KEY_LONGPRESSED)
    return FALSE;
  if (type == EV_KEY_RELEASED) {
    if (m_bBlock && m_blockStart != pos) {
      DeleteText(m_blockStart, pos);
      NotifySelf(EDITAREA_NOTIFY_BLOCK_SELECT_OFF);
      return TRUE;
    }
    if (GetTotalLength() == 0 && m_pageCount == 1) {
      NotifySelf(EDITAREA_NOTIFY_CLEAR_IN_EMPTY_TEXT);
      return FALSE;
    }
    if (pos == 0) return FALSE;
    if (pos == m_curPageOffset || m_pImeState == nullptr) {
      // At the start of a page the character before is the previous
      // page's last one.
      return DeleteText(pos - 1, pos);
    }
    WmImeProcessKeyEventWithKeyCode(m_pImeState, EDITAREA_KEY_CLEAR, FALSE);
    ParseStateInfo(0);
    return TRUE;
  }
  if (type == EV_KEY_LONGPRESSED) {
    if (m_inputMode == EDIT_INPUTMODE_SYMBOL && !m_bOnVirtualKeypad) return FALSE;
    if (m_bBlock && m_blockStart != pos) NotifySelf(EDITAREA_NOTIFY_BLOCK_SELECT_OFF);
    m_bBlock = FALSE;
    // A held clear key empties the current page.
    if (m_pImeState != nullptr) {
      WmImeProcessKeyEventWithKeyCode(m_pImeState, EDITAREA_KEY_CLEAR, TRUE);
      ParseStateInfo(0);
    }
    if (m_pCurPage->length != 0) DeleteText(m_curPageOffset, m_curPageOffset + m_pCurPage->length);
    KeepPageObjects(m_pCurPage, 0);
    return TRUE;
  }
  return FALSE;
}

BOOL CWsEditArea::ProcessLongAcceleratorEvent(UINT16 code) {
  BOOL consumed = FALSE;
  if (IsKeyAcceleratorStarted()) return ClearKey(code, EV_KEY_RELEASED, &consumed);
  // The application decides: 0 delete now and repeat, 1 delete once,
  // 2 repeat without deleting now, anything else neither.
  UINT8 decision = 0;
  if (!NotifySelf(EDITAREA_NOTIFY_PREPROCESS_CKEY_ACCELERATOR, 0, 0, &decision)) return FALSE;
  BOOL bDeleted = FALSE;
  if (decision == 0 || decision == 1) {
    bDeleted = ClearKey(code, EV_KEY_RELEASED, &consumed);
    if (!bDeleted) return FALSE;
    if (!NotifySelf(EDITAREA_NOTIFY_CLEAR_CHAR_BY_ACCELERATOR)) return FALSE;
  }
  if (decision == 0 || decision == 2) SetKeyAcceleratorInfo(code);
  return bDeleted;
}

BOOL CWsEditArea::ABCTimeOut(HWIN hWin) {
  const HWIN hFocus = EaInMgr()->GetFocusWindow(GetDestinationScreen());
  if (!EaInMgr()->IsWindowValid(hFocus)) {
    _SysSaveAssertMsg("CWsEditArea::ABCTimeOut : hFocusWindow = %d\n", (int)hFocus);
    REQUIRE_TEXT(FALSE, "getManager->IsWindowValid(hFocusWindow)");
    return FALSE;
  }
  (void)hWin;
  DeleteTimer(m_pAbcTimer);
  ParseStateInfo(0);
  if (m_hText != -1) TextSetBlock(m_hText, FALSE);
  if (!NotifySelf(EDITAREA_NOTIFY_TIMEOUT)) return TRUE;
  Redraw();
  return TRUE;
}

BOOL CWsEditArea::HandleKey(UINT16 type, UINT16 code) {
  const HWIN hWin = GetHandle();
  if (!m_bInit) {
    SysDebugPrintf(WS_CODE_ERR, "CWsEditArea::keyPressed: edit info is not initialized!!\n");
    return TRUE;
  }
  if (IsLinkedToVirtualKeyPad() && !IsVirtualKeypadKeyEvent()) {
    SysDebugPrintf(WS_CODE_ERR,
                   "CWsEditArea::keyPressed: Virtualkeypad is valid, block the key event on "
                   "Edit.\n");
    return TRUE;
  }
  if (!IsFocused()) return TRUE;
  PullEngine();
  if (type == EV_KEY_PRESSED) return TRUE;  // keys are treated on release
  BOOL bChanged = FALSE;
  BOOL bChar = FALSE;
  const BOOL bReadOnly = (GetWindowStyle() & EDITAREA_STYLE_READONLY) != 0;
  // While an object has the focus the characters do not reach the engine.
  const BOOL bObjectFocused = m_pCurObject != nullptr && m_pCurObject->IsFocused();
  if (type == EV_KEY_RELEASED) {
    if (m_bLongPressed) {
      m_bLongPressed = FALSE;
      if (IsKeyAcceleratorStarted()) ResetKeyAcceleratorInfo();
      return TRUE;
    }
    if (bReadOnly) {
      // Only scrolling: a line up or down.
      if (code != EDITAREA_KEY_UP && code != EDITAREA_KEY_DOWN) return TRUE;
      const int lh = m_hText != -1 ? WmTextLineGetHeight(m_hText) : 0;
      bChanged = ScrollMove(GetScrollY() + (code == EDITAREA_KEY_UP ? -lh : lh));
    } else if (code == EDITAREA_KEY_CLEAR) {
      BOOL consumed = FALSE;
      bChanged = ClearKey(code, type, &consumed);
      bChar = bChanged;
    } else if (EaIsMoveKey(code)) {
      const int move = code == EDITAREA_KEY_LEFT    ? EDITAREA_CURSOR_MOVE_LEFT
                       : code == EDITAREA_KEY_RIGHT ? EDITAREA_CURSOR_MOVE_RIGHT
                       : code == EDITAREA_KEY_UP    ? EDITAREA_CURSOR_MOVE_UP
                                                    : EDITAREA_CURSOR_MOVE_DOWN;
      bChanged = MoveCursorTo(move);
    } else if (!bObjectFocused) {
      if (m_bBlock) {
        // A character replaces the selection.
        const int pos = m_curPos;
        m_bBlock = FALSE;
        if (m_blockStart != pos) {
          DeleteText(m_blockStart, pos);
          if (!NotifySelf(EDITAREA_NOTIFY_BLOCK_SELECT_OFF)) return TRUE;
          bChanged = TRUE;
        }
      }
      if (m_pImeState != nullptr && WmImeProcessKeyEventWithKeyCode(m_pImeState, code, FALSE)) {
        ParseStateInfo(0);
        bChanged = TRUE;
        bChar = TRUE;
        if (WmImeGetWordLen(m_pImeState) > 0)
          StartTimer(m_pAbcTimer, "EDITAREA_ABC_TIMER", kEaAbcPeriod);
      }
    }
  } else if (type == EV_KEY_LONGPRESSED) {
    if (bReadOnly) return TRUE;
    if (code == EDITAREA_KEY_CLEAR && IsKeyAcceleratorEnabled()) {
      bChanged = ProcessLongAcceleratorEvent(code);
      if (!EaInMgr()->IsWindowValid(hWin)) return TRUE;
      bChar = bChanged;
    } else if (code == EDITAREA_KEY_CLEAR) {
      BOOL consumed = FALSE;
      bChanged = ClearKey(code, type, &consumed);
      bChar = bChanged;
    } else if (EaIsMoveKey(code)) {
      const int move = code == EDITAREA_KEY_LEFT    ? EDITAREA_CURSOR_MOVE_LEFT_LONG
                       : code == EDITAREA_KEY_RIGHT ? EDITAREA_CURSOR_MOVE_RIGHT_LONG
                       : code == EDITAREA_KEY_UP    ? EDITAREA_CURSOR_MOVE_UP_LONG
                                                    : EDITAREA_CURSOR_MOVE_DOWN_LONG;
      bChanged = MoveCursorTo(move);
    } else if (!bObjectFocused && m_pImeState != nullptr &&
               WmImeProcessKeyEventWithKeyCode(m_pImeState, code, TRUE)) {
      ParseStateInfo(0);
      bChanged = TRUE;
      bChar = TRUE;
    }
    m_bLongPressed = TRUE;
  } else {
    return TRUE;
  }
  if (!EaInMgr()->IsWindowValid(hWin)) return TRUE;
  if (bChanged) {
    if (!bReadOnly) ScrollToCursor();
    m_bDrawBorder = FALSE;
    Redraw();
    if (bChar && EaInMgr()->IsWindowValid(hWin)) NotifySelf(EDIT_NOTIFY_CHAR_COMPOSITIONED, code);
  }
  return TRUE;
}

BOOL CWsEditArea::KeyPressed(WmState* pState, const WmEvent& event) {
  (void)pState;
  if (GetWindowType() != WINDOW_EDITAREA) return FALSE;
  // Handwriting: recognised characters and the handwriting keypad's keys
  // have their own processing; the clear key and the arrows edit as usual,
  // and pinyin recognition spells through the Chinese front end.
  const UINT16 code = event.key.keyCode;
  if ((m_inputType == EDIT_INPUTTYPE_HWR || m_inputType == EDIT_INPUTTYPE_HWR_CONTINUOUS ||
       m_inputType == EDIT_INPUTTYPE_HWR_FULLSCREEN) &&
      code != EDITAREA_KEY_CLEAR && !EaIsMoveKey(code) &&
      m_hwrRecogMode != KEYPAD_HWR_RECOG_PINYIN && m_hwrRecogMode != KEYPAD_HWR_RECOG_SINGLE_PINYIN)
    return HwrKeyProc(pState, event);
  // In a Chinese input mode the front end sees the key first; FALSE: it
  // took the key.
  if (m_inputMode == EDIT_INPUTMODE_CHINESE_Pinyin ||
      m_inputMode == EDIT_INPUTMODE_CHINESE_S_Stroke ||
      m_inputMode == EDIT_INPUTMODE_CHINESE_T_Stroke) {
    WmEvent chnEvent = event;
    if (!_WsEditChnCommonKeyProc(pState, &chnEvent)) return TRUE;
  }
  return HandleKey(event.key.type, event.key.keyCode);
}

BOOL CWsEditArea::KeyReleased(WmState* pState, const WmEvent& event) {
  return KeyPressed(pState, event);
}

BOOL CWsEditArea::KeyLongPressed(WmState* pState, const WmEvent& event) {
  return KeyPressed(pState, event);
}

// ---- Focus --------------------------------------------------------------------------------

BOOL CWsEditArea::FocusIn(WmState* pState, const WmEvent& event) {
  if (m_bInit)
    SetIndicatorRemainByte((GetWindowStyle() & EDITAREA_STYLE_INDEX) != 0 ? m_remainLength : -1);
  CallNextListener(pState, event);
  return TRUE;
}

BOOL CWsEditArea::FocusOut(WmState* pState, const WmEvent& event) {
  // The Chinese front end drops what is typed and closes its box.
  if (WsIsDrawCHNInputBox(GetHandle())) WsDeleteEditChnCommonIMESpace(GetHandle(), FALSE);
  WsClearEditChnCommonAllSpellCode(GetHandle());
  DeleteTimer(m_pCursorTimer);
  // With the tension effect the bar is seen only while the area is touched.
  if (m_bEnableTensionEffect) HideScrollBar();
  m_bLongPressed = FALSE;
  m_bOnMove = FALSE;
  if (m_bInit && m_pImeState != nullptr && WmImeGetWordLen(m_pImeState) > 0) {
    // A composition ends with the focus.
    WmImeResetCursor(m_pImeState);
    DeleteTimer(m_pAbcTimer);
    ParseStateInfo(0);
    if (m_hText != -1 && !m_bBlock) TextSetBlock(m_hText, FALSE);
  }
  CallNextListener(pState, event);
  return TRUE;
}

// ---- Touch --------------------------------------------------------------------------------

BOOL CWsEditArea::GetCursorPosByTouchEvent(const WmEvent& event, int* pPos, WmObjectType* pType) {
  if (m_hText == -1 || !m_bInit) return FALSE;
  WmTextMakeInfo(m_hText);
  const WmRect& r = m_dspTextRect;
  int x = event.touch.rectX, y = event.touch.rectY;
  // A point elsewhere in the box is pulled into the text.
  if (x < r.x) x = r.x;
  if (x >= r.x + r.w) x = r.x + r.w - 1;
  if (y < r.y) y = r.y;
  if (y >= r.y + r.h) y = r.y + r.h - 1;
  const int index = WmTextGetIndexFromPosition(m_hText, x - r.x, y - r.y);
  if (index < 0) return FALSE;
  if (pPos != nullptr) *pPos = index;
  if (pType != nullptr) {
    const int t = GetObjectTypeAt(index);
    *pType = t == WM_OBJECT_THUMBNAIL ? WM_OBJECT_THUMBNAIL : WM_OBJECT_TEXT;
  }
  return TRUE;
}

BOOL CWsEditArea::TouchIndicated(WmState*, const WmEvent&) {
  if (m_pScrollEffect != nullptr) m_pScrollEffect->prevY = m_pScrollEffect->currentY = -1;
  if (GetEnable() && !IsFocused()) {
    EaInMgr()->_SetFocusWindow(GetHandle(), __FILE__, __LINE__);
    m_bSkipTouchRelease = TRUE;
  }
  if (m_inputType != EDIT_INPUTTYPE_HWR_FULLSCREEN)
    __AppSndPlayEffectSound(kEaTouchSound, nullptr, nullptr, TRUE);
  return TRUE;
}

BOOL CWsEditArea::TouchPressed(WmState*, const WmEvent&) {
  // A stroke starts: its first move measures from where the finger went
  // down.
  if (m_pScrollEffect != nullptr) m_pScrollEffect->prevY = m_pScrollEffect->currentY = -1;
  const HWIN hWin = GetHandle();
  if (IsFocused() && WsIsDrawCHNInputBox(hWin)) {
    // A press on the text while the Chinese front end's box is open only
    // cancels what is being spelt and closes the box.
    WsDeleteEditChnCommonIMESpace(hWin, TRUE);
    WsClearEditChnCommonAllSpellCode(hWin);
    m_bDrawSelectionBox = FALSE;
    m_bCHNCharSelectMode = FALSE;
    m_bDrawSpellIndex = FALSE;
    return TRUE;
  }
  if (IsFocused()) {
    // A press closes the word-completion strip; the edit area it lay over
    // is drawn again without it.
    if (CWsEditWordCompletionWindow* pStrip = CWsEditWordCompletionWindow::GetInstance()) {
      auto* pUnder =
          dynamic_cast<CWsEditArea*>(EaInMgr()->GetWindow(pStrip->GetParentEditHandle()));
      const BOOL bOutside =
          pUnder != nullptr && pStrip->IsOutOfTextArea(pUnder->GetDisplayTextRect());
      const HWIN hUnder = pUnder != nullptr ? pUnder->GetHandle() : -1;
      pStrip->Destroy();
      if (pUnder != nullptr && EaInMgr()->IsWindowValid(hUnder))
        pUnder->DrawForCompletionWin(bOutside);
      if (!EaInMgr()->IsWindowValid(hWin)) return TRUE;
    }
    if (auto* pOverlay =
            dynamic_cast<CWsEditOverlayWordCompletionWindow*>(EaInMgr()->GetWindow(m_hWinWordComp)))
      pOverlay->Reload(0);
  }
  if (!m_bEnableTensionEffect) return TRUE;
  InitTensionEffectInfo();
  // A finger on text that springs back only stops it there.
  if (CWsLibGetTensionEffect()) {
    CWsLibTensionDeleteTimer();
    return TRUE;
  }
  // The bar shows where the text stands while the finger is down.
  CWsScrollControl* pBar = GetScrollControl();
  if ((GetWindowStyle() & EDITAREA_STYLE_NOSCROLL) != 0 || pBar == nullptr || !IsFocused())
    return TRUE;
  pBar->FadeOutTimerRelease();
  m_bScrollFadeDue = FALSE;
  if (GetTextLinesTotalHeight() <= m_dspTextRect.h) {
    m_bScrollTouchHeld = FALSE;
    HideScrollBar();
    CWsLibSetTensionScrollBar(-1);
    return TRUE;
  }
  m_bScrollTouchHeld = TRUE;
  EaInMgr()->SetShowState(m_hWinScroll, WINDOW_STATE_SHOW);
  pBar->SetFadeInEffect(TRUE);
  CWsLibSetTensionScrollBar(m_hWinScroll);
  if (GetIsVisible()) {
    m_bScrollDraw = TRUE;
    Redraw();
  }
  return TRUE;
}

BOOL CWsEditArea::TouchReleased(WmState*, const WmEvent& event) {
  const HWIN hWin = GetHandle();
  const BOOL bWasMoving = m_bOnMove;
  // The bar shown since the press fades out after the next drawing; a
  // release that draws nothing else draws the area for it.
  const BOOL bBarHeld = m_bScrollTouchHeld;
  m_bScrollTouchHeld = FALSE;
  auto letBarFade = [&]() {
    if (bBarHeld && EaInMgr()->IsWindowValid(hWin)) Redraw();
  };
  if (m_bEnableTensionEffect && CWsLibGetTensionEffect()) {
    // The pulled text springs back.
    if (m_pScrollEffect != nullptr) m_pScrollEffect->prevY = m_pScrollEffect->currentY = 0;
    m_bOnMove = FALSE;
    CWsLibTensionReleaseEffect(hWin);
    return FALSE;
  }
  m_bOnMove = FALSE;
  if (!IsFocused()) return FALSE;
  if (m_bSkipTouchRelease) {
    m_bSkipTouchRelease = FALSE;
    Redraw();
    return TRUE;
  }
  if (bWasMoving || event.touch.bMoved || event.touch.bFlick) {
    Redraw();
    return TRUE;
  }
  const WmRect& b = m_dspTextBoxRect;
  const int x = event.touch.rectX, y = event.touch.rectY;
  if (!(x > b.x && x < b.x + b.w && y > b.y && y < b.y + b.h)) {
    SysDebugPrintf(WS_CODE_ERR,
                   "CWsEditArea::touchReleased: ignored Touch Release event by TouchFlick flag\n");
    letBarFade();
    return TRUE;
  }
  int index = -1;
  WmObjectType objectType = WM_OBJECT_TEXT;
  if (!GetCursorPosByTouchEvent(event, &index, &objectType)) {
    letBarFade();
    return FALSE;
  }
  if (m_bBlock) {
    m_bBlock = FALSE;
    if (m_hText != -1) TextSetBlock(m_hText, FALSE);
  }
  if (SetCursorPosByCompute(index)) {
    // A touched thumbnail that can take the focus takes it.
    CObjectInfo* pTouched = objectType == WM_OBJECT_THUMBNAIL ? GetObjectAt(index) : nullptr;
    if (pTouched != nullptr && pTouched->IsFocusable() && !m_bBlock) {
      pTouched->SetFocus(TRUE);
      m_pCurObject = pTouched;
      m_curObjectPos = index;
      RebuildTextObject();
    }
    m_bDrawBorder = FALSE;
    Redraw();
  } else {
    letBarFade();
  }
  if (!EaInMgr()->IsWindowValid(hWin)) return TRUE;
  BOOL bFocusOrSelecting = m_pCurObject != nullptr ? m_pCurObject->IsFocused() : m_bBlock;
  NotifySelf(EDITAREA_NOTIFY_CURSOR_MOVE, (ULONG)m_curPos,
             objectType == WM_OBJECT_THUMBNAIL ? 3 : 0, &bFocusOrSelecting);
  return TRUE;
}

BOOL CWsEditArea::TouchMoved(WmState*, const WmEvent& event) {
  if (!IsFocused()) return FALSE;
  m_bOnMove = TRUE;
  if (m_bEnableTensionEffect) return ProcessTouchMoveWithScrollEffect(event);
  // The drag record: where the finger was and is (a first move measures
  // from where it went down).
  int prevY = event.touch.prevY, y = event.touch.rectY;
  if (m_pScrollEffect != nullptr) {
    if (m_pScrollEffect->currentY == -1) m_pScrollEffect->currentY = event.touch.startY;
    m_pScrollEffect->prevY = m_pScrollEffect->currentY;
    m_pScrollEffect->currentY = y;
    prevY = m_pScrollEffect->prevY;
  }
  const int dy = prevY - y;  // a finger moving up moves the text up
  if (dy == 0) return TRUE;
  ParseStateInfo(0);
  if (!MoveScrollByTouchMove(dy)) return TRUE;
  m_bCursorChange = FALSE;
  const HWIN hWin = GetHandle();
  EaInMgr()->CallDrawWindowNoChangeZOrder(hWin, TRUE, FALSE);
  if (EaInMgr()->IsWindowValid(hWin)) EaInMgr()->ShowWindow(hWin);
  return TRUE;
}

BOOL CWsEditArea::TouchDoublePressed(WmState*, const WmEvent&) {
  if (CWsLibIsScreenHorizontal(SCREEN_0) || m_bOnVirtualKeypad) return TRUE;
  __AppSndPlayEffectSound(APP_SND_EFFECT_TOUCH_DOUBLE_CLICK, nullptr, nullptr, TRUE);
  // A focused object keeps the double touch from going further.
  return m_pCurObject != nullptr && m_pCurObject->IsFocused() ? FALSE : TRUE;
}
BOOL CWsEditArea::TouchFlicked(WmState*, const WmEvent&) { return TRUE; }
BOOL CWsEditArea::TouchLongPressed(WmState*, const WmEvent&) { return TRUE; }
BOOL CWsEditArea::TouchFocusIn(WmState*, const WmEvent&) { return TRUE; }
BOOL CWsEditArea::TouchFocusOut(WmState*, const WmEvent&) { return TRUE; }
BOOL CWsEditArea::TouchFlickHeld(WmState*, const WmEvent&) { return TRUE; }
BOOL CWsEditArea::TouchDragged(WmState*, const WmEvent&) { return TRUE; }
BOOL CWsEditArea::TouchDropped(WmState*, const WmEvent&) { return TRUE; }
BOOL CWsEditArea::TouchUIActivated(WmState*, const WmEvent&) { return TRUE; }

// ---- Rotation ---------------------------------------------------------------------------------

void CWsEditArea::RotateInputType() {
  if (!EaInMgr()->IsTouchScreen()) return;
  const BOOL bHorizontal = CWsLibIsScreenHorizontal(SCREEN_0);
  void* pIme = m_bInit ? m_pImeState : nullptr;
  if (m_bOnVirtualKeypad) {
    // The keypad's own editor types on the keypad's qwerty when turned.
    if (bHorizontal) {
      ChangeInputTypeAndIndicator(EDIT_INPUTTYPE_QWERTY);
      return;
    }
    ChangeInputTypeAndIndicator(EDIT_INPUTTYPE_NORMAL);
  } else if (bHorizontal) {
    // The slide-out keyboard is open: letters come back where numbers or
    // symbols were only the pad's way to reach them.
    if (GetLanguage() == LOC_LANG_KOREAN) ChangeLanguageAndIndicator(LocGetInputLanguage(0));
    const WsEditInputMode back = m_backupModeForSymbol;
    const WsEditInputMode letters =
        back == EDIT_INPUTMODE_T9 || back == EDIT_INPUTMODE_CHINESE_Pinyin ||
                back == EDIT_INPUTMODE_CHINESE_S_Stroke || back == EDIT_INPUTMODE_T9_SEA
            ? back
            : EDIT_INPUTMODE_ALPHA;
    const BOOL bLetters = (m_category & 0x03) != 0;
    if (m_inputMode == EDIT_INPUTMODE_NUMERIC && (m_category & 0x20) != 0 && bLetters) {
      ChangeInputModeAndIndicator(letters);
      // Remembers that the numbers came from the turn.
      if (pIme != nullptr) WmImeSetQwertyFlag(pIme, T9QWERTY_ON_FN_LOCK, 1);
    } else if (m_inputMode == EDIT_INPUTMODE_SYMBOL && (m_category & 0x40) != 0 && bLetters) {
      ChangeInputModeAndIndicator(letters);
    }
    ChangeInputTypeAndIndicator(EDIT_INPUTTYPE_HARD_QWERTY);
    return;
  } else if (pIme != nullptr && WmImeGetQwertyFlag(pIme, T9QWERTY_ON_FN_LOCK) != 0) {
    // Back on the pad, numbers where the keyboard's numbers were.
    SetInputTypeByCompute(EDIT_INPUTTYPE_NORMAL);
    if (m_inputMode == EDIT_INPUTMODE_ALPHA || m_inputMode == EDIT_INPUTMODE_T9)
      m_backupModeForSymbol = m_inputMode;
    ChangeInputModeAndIndicator(EDIT_INPUTMODE_NUMERIC);
  } else if (m_inputMode == EDIT_INPUTMODE_FN || m_inputMode == EDIT_INPUTMODE_FN_LOCK) {
    SetInputModeByCompute(EDIT_INPUTMODE_NUMERIC);
  } else {
    ChangeInputTypeAndIndicator(EDIT_INPUTTYPE_NORMAL);
  }
  if (pIme != nullptr) {
    WmImeSetQwertyFlag(pIme, T9QWERTY_ON_FN_KEY, 0);
    WmImeSetQwertyFlag(pIme, T9QWERTY_ON_FN_LOCK, 0);
    WmImeSetQwertyFlag(pIme, kEaQwertyFnShownLocked, 0);
  }
}
