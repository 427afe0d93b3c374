// The edit area's focus changes, touches and rotation (CWsEditArea.h):
// touches that place the cursor or drag the text (the scroll bar seen
// while a finger is on a touch screen's area, the library's tension effect
// beyond the text's ends), and the input type and mode the slide-out
// keyboard brings or takes back when the screen turns. The keys are in
// CWsEditAreaKeys.cpp.
//
// Relies on the abstract editor, the widget conventions, the window core,
// the graphics core's text objects, the input engine, the library's tension
// effect, the Chinese front end, the word-completion windows, the locale
// service and the application sound service.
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

}  // namespace

// ---- Focus --------------------------------------------------------------------------------

BOOL CWsEditArea::FocusIn(WmState* pState, const WmEvent& event) {
  if (m_bInit) {
    SetIndicatorRemainByte((GetWindowStyle() & EDITAREA_STYLE_INDEX) != 0 ? m_remainLength : -1);
    ChangeIndicator();
    // A word still being composed shows as the block again.
    const int wordLen = m_pImeState != nullptr ? WmImeGetWordLen(m_pImeState) : 0;
    if (wordLen > 0 && m_hText != -1) {
      WmTextSetRange(m_hText, m_curPos - wordLen, wordLen);
      TextSetBlock(m_hText, TRUE);
    }
  }
  m_bDrawBorder = TRUE;
  if (m_hTitleText != -1 && m_hTitleText != 0)
    WmTextSetAction(m_hTitleText, GetTitleTextSlidingAction());
  CallNextListener(pState, event);
  return TRUE;
}

BOOL CWsEditArea::FocusOut(WmState* pState, const WmEvent& event) {
  const HWIN hNewFocus = event.focus.hPairWindow;
  // The word-completion overlay goes unless the focus moves into it.
  const HWIN hOverlay = GetOverlayWordCompletionWindow();
  const BOOL bOverlay = hOverlay != -1 && EaInMgr()->IsWindowValid(hOverlay);
  const BOOL bKeepIndicator = FocusKeepsIndicator(hNewFocus, bOverlay ? hOverlay : -1);
  if (bOverlay && EaInMgr()->GetParentWindowHandle(1, hNewFocus) != hOverlay) {
    SetOverlayWordCompletionWindow(-1);
    EaInMgr()->_DestroyWindow(hOverlay, 1, 0, __FILE__, __LINE__);
  }
  // The Chinese front end drops what is typed and closes its box.
  if (WsIsDrawCHNInputBox(GetHandle())) WsDeleteEditChnCommonIMESpace(GetHandle(), FALSE);
  WsClearEditChnCommonAllSpellCode(GetHandle());
  DeleteTimer(m_pCursorTimer);
  DeleteTimer(m_pKoreanCursorTimer);
  // With the tension effect the bar is seen only while the area is touched.
  if (m_bEnableTensionEffect) HideScrollBar();
  // The next editor shows its own count and input mode.
  if (!bKeepIndicator) LeaveIndicator();
  if (m_hTitleText != -1 && m_hTitleText != 0) WmTextSetAction(m_hTitleText, WM_ACTION_CUT_SHORT);
  if (m_bInit && m_pImeState != nullptr && WmImeGetWordLen(m_pImeState) > 0) {
    // A composition ends with the focus.
    WmImeResetCursor(m_pImeState);
    DeleteTimer(m_pAbcTimer);
    ParseStateInfo(0);
    if (m_hText != -1 && !m_bBlock) TextSetBlock(m_hText, FALSE);
  }
  if (IsUdbTurnedOn()) TurnOnUdb(FALSE);
  m_bShowCursor = FALSE;
  m_bLongPressed = FALSE;
  m_bOnMove = FALSE;
  m_bSkipTouchRelease = FALSE;
  m_bDrawBorder = TRUE;
  CallNextListener(pState, event);
  return TRUE;
}

// ---- Touch --------------------------------------------------------------------------------

BOOL CWsEditArea::GetCursorPosByTouchEvent(const WmEvent& event, int* pPos, WmObjectType* pType) {
  if (m_hText == -1 || !m_bInit || !IsFocused()) return FALSE;
  const WmRect& r = m_dspTextRect;
  const WmRect& b = m_dspTextBoxRect;
  int x = event.touch.rectX, y = event.touch.rectY;
  // Only a point strictly inside the box has a place in the text; one in
  // the box but not strictly inside the text rectangle is pulled into it.
  if (!(x > b.x && x < b.x + b.w && y > b.y && y < b.y + b.h)) return FALSE;
  if (x <= r.x) x = r.x + 1;
  if (x >= r.x + r.w) x = r.x + r.w - 1;
  if (y <= r.y) y = r.y + 1;
  if (y >= r.y + r.h) y = r.y + r.h - 1;
  WmTextMakeInfo(m_hText);
  const int index = WmTextGetIndexFromPosition(m_hText, x - r.x, y - r.y);
  if (index < 0) return FALSE;
  if (pPos != nullptr) *pPos = index;
  if (pType != nullptr) {
    const int t = GetObjectTypeAt(index);
    *pType = t == WM_OBJECT_THUMBNAIL ? WM_OBJECT_THUMBNAIL : WM_OBJECT_TEXT;
  }
  return TRUE;
}

void CWsEditArea::CloseCompletionStrip(BOOL bOnlyWhenDue) {
  CWsEditWordCompletionWindow* pStrip = CWsEditWordCompletionWindow::GetInstance();
  if (pStrip == nullptr || (bOnlyWhenDue && !pStrip->NeedToDestroy())) return;
  // The edit area the strip lay over is drawn again without it.
  auto* pUnder = dynamic_cast<CWsEditArea*>(EaInMgr()->GetWindow(pStrip->GetParentEditHandle()));
  const BOOL bOutside = pUnder != nullptr && pStrip->IsOutOfTextArea(pUnder->GetDisplayTextRect());
  const HWIN hUnder = pUnder != nullptr ? pUnder->GetHandle() : -1;
  pStrip->Destroy();
  if (pUnder != nullptr && EaInMgr()->IsWindowValid(hUnder)) pUnder->DrawForCompletionWin(bOutside);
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
    // A press closes the word-completion strip.
    CloseCompletionStrip(FALSE);
    if (!EaInMgr()->IsWindowValid(hWin)) return TRUE;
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
  // A symbol being entered from pinyin keeps the cursor where it is.
  if (m_bInputSymbolInPY) return FALSE;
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
  // The selection ends where the finger puts the cursor; the application
  // hears of it.
  if (m_bBlock) {
    Unblock();
    if (!EaInMgr()->IsWindowValid(hWin)) return TRUE;
  }
  const int before = m_curPos;
  if (SetCursorPosByCompute(index)) {
    // The letter case follows the new place (a capital at a sentence's
    // start).
    if (m_curPos != before) SetSmartLetterModeByCompute();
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
  // A strip whose word the drag leaves behind closes.
  const HWIN hWin = GetHandle();
  CloseCompletionStrip(TRUE);
  if (!EaInMgr()->IsWindowValid(hWin)) return TRUE;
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
