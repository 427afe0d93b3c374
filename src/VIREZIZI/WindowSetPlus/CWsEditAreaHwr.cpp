// The edit area's handwriting keys (CWsEditArea.h): what a key does in the
// handwriting input types, where it is a character the recogniser
// delivers (CWsEditHwr.cpp enters each as a released key of the edit
// area) or a key of the handwriting keypad. A recognised character is
// entered as it is, stays selected for a moment ("HwrBlockTimer") so that
// the Chinese front end can offer its look-alikes, and a candidate chosen
// in the front end's box replaces it; in simplified Chinese the engine then
// offers the phrases that follow it. Characters outside the GSM alphabet
// open the warning popup once the recognition is entered. In predictive
// text the word-completion strip opens, follows and closes with the
// engine's words, the text making room for it.
//
// Relies on the abstract editor's handwriting state, the input engine,
// the text object, the event manager's timers, the Chinese front end's
// handwriting key procedure, the word-completion strip, the main window's
// soft keys and the non-GSM warning popup.
#include <cstring>

#include "CWsEditArea.h"
#include "CWsEditNonGSMCharErrPopup.h"
#include "CWsEditWordCompletionWindow.h"
#include "CWsMain.h"
#include "WmGrpInterfaceCIF.h"
#include "WsEditAreaCIF.h"
#include "WsEditCIF.h"
#include "WsEditChnCommonCIF.h"
#include "wmtext/WmIme.h"
#include "wmtext/WmImeHwr.h"
#include "wmtext/WmText.h"

namespace {

VEZU::CWmWindowManager* EaHwrMgr() { return VEZU::CWmWindowManager::GetInstance(); }

// The line feed as the editors store it (what the engine's own entry of a
// recognised carriage return writes).
constexpr MCHAR kEaHwrStoredLineFeed = 0x20AF;
constexpr UINT16 kEaHwrCarriageReturn = 13;

BOOL EaHwrIsDigit(UINT16 key) { return key >= '0' && key <= '9'; }

BOOL EaHwrIsSimpChn(WsKeypadHwrRecogMode recog) {
  return recog == KEYPAD_HWR_RECOG_SIMP_CHN || recog == KEYPAD_HWR_RECOG_SINGLE_SIMP_CHN;
}

BOOL EaHwrIsChineseMode(WsEditInputMode mode) {
  return mode == EDIT_INPUTMODE_CHINESE_Pinyin || mode == EDIT_INPUTMODE_CHINESE_S_Stroke ||
         mode == EDIT_INPUTMODE_CHINESE_T_Stroke;
}

// Cancels and deletes a block timer; the handle becomes -1.
void EaHwrKillTimer(HTimer& hTimer) {
  if (hTimer == -1) return;
  WmCancelTimer(hTimer);
  WmDeleteTimer(hTimer);
  hTimer = -1;
}

// Predictive text after a handwriting key: the strip opens, is refilled or
// closes with the engine's words; after a change a strip with its
// background is shown with the main window's editing soft keys.
void EaHwrFollowWordCompletion(CWsEditArea* pArea, UINT16 key, BOOL bChanged) {
  void* pIme = pArea->GetImeState();
  const WsEditInputMode mode = pArea->GetInputMode();
  const WsEditInputType type = pArea->GetInputType();
  CWsEditWordCompletionWindow* pStrip = CWsEditWordCompletionWindow::GetInstance();
  if (WmImeGetWordCounts(pIme) == 0) {
    if (pStrip != nullptr && pStrip->NeedToDestroy()) pStrip->Destroy();
    if (key == VK_HP_SPACE && WmImeGetNumberPredictedWords(pIme) > 0)
      CWsEditWordCompletionWindow::Create(pArea, pIme, VK_HP_SPACE);
  } else if (CWsEditWordCompletionWindow::NeedToCreate(pIme, mode, type, key)) {
    CWsEditWordCompletionWindow::Create(pArea, pIme, key);
  } else if (pStrip != nullptr) {
    if (pStrip->NeedToDestroy())
      pStrip->Destroy();
    else
      pStrip->Reload(type);
  }
  if (!bChanged || mode == EDIT_INPUTMODE_SYMBOL) return;
  pStrip = CWsEditWordCompletionWindow::GetInstance();
  if (pStrip == nullptr || !pStrip->IsDrawingBackground()) return;
  const WmRect show = pStrip->GetShowRect();
  if (show.h <= 0) return;
  const HWIN hWin = pArea->GetHandle();
  if (CWsMain* pMain = CWsMain::GetMainWindow(EaHwrMgr()->GetMainWindowHandle(hWin)))
    pMain->ShowMainSoftKeyForEdit();
  WmShowScreenRectArea(SCREEN_0, show.x, show.y, show.w, show.h);
}

}  // namespace

BOOL CWsEditArea::HwrKeyProc(WmState* pState, const WmEvent& event) {
  if (!EaHwrMgr()->VerifyWindowInstance(event.key.hDestWindow)) {
    _SysSaveAssertMsg("hWin = %d\n", (int)event.key.hDestWindow);
    REQUIRE_TEXT(FALSE, "getManager->VerifyWindowInstance(hWin)");
    return FALSE;
  }
  const HWIN hWin = GetHandle();
  if (!m_bInit) {
    SysDebugPrintf(WS_CODE_ERR, "CWsEditArea::hwrKeyProc : edit info is not initialized!!\n");
    return TRUE;
  }
  const UINT16 type = event.key.type;
  const UINT16 key = event.key.keyCode;
  if (IsLinkedToVirtualKeyPad() && !IsVirtualKeypadKeyEvent() && key != VK_HP_COMPOSITION_END) {
    SysDebugPrintf(WS_CODE_ERR,
                   "CWsEditArea::hwrKeyProc : Virtual keypad is valid, but Edit key event is "
                   "blocked! \n");
    return TRUE;
  }
  if (type == EV_KEY_RELEASED && m_bLongPressed) {
    m_bLongPressed = FALSE;
    return TRUE;
  }
  if (!IsFocused() && m_inputMode != EDIT_INPUTMODE_SYMBOL) return TRUE;
  // Keys are treated on release (and when held); a press only announces one.
  if (type != EV_KEY_RELEASED && type != EV_KEY_LONGPRESSED) return TRUE;
  if (type == EV_KEY_LONGPRESSED) m_bLongPressed = TRUE;  // its release is not a second key
  PullEngine();
  if (m_pImeState == nullptr || m_pCurPage == nullptr) return TRUE;

  const WsEditInputMode mode = m_inputMode;
  const WsKeypadHwrRecogMode recog = m_hwrRecogMode;
  const MCHAR ch = key == kEaHwrCarriageReturn || key == 10 ? kEaHwrStoredLineFeed : (MCHAR)key;
  const int lengthBefore = GetTotalLength();
  BOOL bKeepSelection = TRUE;
  BOOL bReplaced = FALSE;
  BOOL bResult = FALSE;
  // Ends the selection step and takes the Chinese box's input space away.
  auto dropSelection = [&](BOOL bSpace) {
    bKeepSelection = FALSE;
    if (bSpace && m_bDrawSelectionBox) WsDeleteEditChnCommonIMESpace(hWin, TRUE);
  };
  const BOOL bPinyinRecog =
      recog == KEYPAD_HWR_RECOG_PINYIN || recog == KEYPAD_HWR_RECOG_SINGLE_PINYIN;
  if (m_bCHNCharSelectMode && key == VK_HP_OK &&
      !(mode == EDIT_INPUTMODE_CHINESE_Pinyin && bPinyinRecog)) {
    // The candidate chosen in the front end's box replaces the character
    // just written.
    bReplaced = TRUE;
    if (m_bBlock) DeleteText(m_hwrblockStart, m_hwrblockEnd);
    EaHwrKillTimer(m_hTimerBlock);
    Unblock();
    if (!EaHwrMgr()->IsWindowValid(hWin)) return TRUE;
    int n = 0;
    while (n < (int)(sizeof(m_hwrSelectedCandiChar) / sizeof(MCHAR)) &&
           m_hwrSelectedCandiChar[n] != 0)
      n++;
    bResult = n > 0 && WmImeInsertText(m_pImeState, m_hwrSelectedCandiChar, n) > 0;
    // Simplified Chinese: the engine offers the phrases that follow the
    // candidate, which the front end's box shows next.
    if (bResult && EaHwrIsSimpChn(recog))
      bResult = WmImeHwrChnExplicitSymbol(m_pImeState, m_hwrSelectedCandiChar);
    // The candidate arrives whole, not one character per key: nothing more
    // is pending after it.
    m_cntHwrChars = n > 0 ? 1 : 0;
  } else if (key == VK_HP_COMPOSITION_END || key == VK_HP_OK) {
    // Keys of the editor and of the front end's box, not characters: only
    // the front end follows them (an OK in its box starts a choice).
    bResult = FALSE;
  } else if (mode == EDIT_INPUTMODE_ALPHA || EaHwrIsChineseMode(mode) ||
             mode == EDIT_INPUTMODE_ALPHA_SEA) {
    if (m_remainLength == 0) {
      // Full: nothing is entered and nothing stays selected.
      EaHwrKillTimer(m_hTimerBlock);
      if (m_bDrawSelectionBox) WsDeleteEditChnCommonIMESpace(hWin, TRUE);
      WsRegisterEditSoundCallBack(hWin);
      // What the recognition entered before the text filled up is drawn
      // once its last character is refused.
      const BOOL bLast = m_cntHwrChars == 1;
      if (m_cntHwrChars > 0) m_cntHwrChars--;
      if (bLast && EaHwrMgr()->IsWindowValid(hWin)) {
        ScrollToCursor();
        Redraw();
      }
      return TRUE;
    }
    bResult = WmImeExplicitSymbol(m_pImeState, ch);
    const BOOL bThaiSpace =
        (recog == KEYPAD_HWR_RECOG_THAI || recog == KEYPAD_HWR_RECOG_SINGLE_THAI) && key == ' ';
    if (key == kEaHwrCarriageReturn ||
        (recog >= KEYPAD_HWR_RECOG_CHAR && recog <= KEYPAD_HWR_RECOG_SINGLE_NUMBER_SYMBOL) ||
        bThaiSpace)
      dropSelection(TRUE);
  } else if (key == kEaHwrCarriageReturn || key == ' ' || EaHwrIsDigit(key)) {
    bResult = WmImeExplicitSymbol(m_pImeState, ch);
    EaHwrKillTimer(m_hTimerBlock);
    dropSelection(m_inputType == EDIT_INPUTTYPE_HWR);
  } else if (mode == EDIT_INPUTMODE_NUMERIC) {
    bResult = FALSE;
  } else if (mode == EDIT_INPUTMODE_SYMBOL || recog == KEYPAD_HWR_RECOG_NUM_SYM ||
             recog == KEYPAD_HWR_RECOG_ONLY_SYMBOL ||
             recog == KEYPAD_HWR_RECOG_SINGLE_NUMBER_SYMBOL) {
    bResult = WmImeExplicitSymbol(m_pImeState, ch);
  } else {
    bResult = TRUE;  // counted as a change, nothing entered
  }

  // The text after the engine: a full text sounds, the pages and the text
  // object follow, and the letter mode follows the text.
  BOOL bChanged = FALSE;
  if (bResult) {
    if (WmImeGetLastError(m_pImeState) == IME_ERROR_FULL) PlayEffectSound();
    bChanged = ParseStateInfo(0);
    if (bChanged) {
      SetSmartLetterModeByCompute();
      if (m_curPos == 0) m_pCurObject = nullptr;
      if (m_pCurObject == nullptr ||
          (m_pCurObject->GetType() != WM_OBJECT_TEXT && !m_pCurObject->IsFocused()))
        SetCurTextObject();
      if (IsLinkedToVirtualKeyPad()) SetVirtualKeyStateInfo();
    }
  }
  // The word-completion strip: the text makes room for one that opens or
  // stays, and has its whole rectangle back when it goes.
  BOOL bRoomForStrip = FALSE;
  if (CWsEditWordCompletionWindow* pWordComp = CWsEditWordCompletionWindow::GetInstance()) {
    pWordComp->SetKeyCode(key);
    if (!pWordComp->NeedToDestroy()) {
      bRoomForStrip = ResizeTextRectForWordCompletion();
    } else {
      SetEditInitialRect();
      m_bResized = TRUE;
    }
  } else if (CWsEditWordCompletionWindow::NeedToCreate(m_pImeState, mode, m_inputType, key)) {
    bRoomForStrip = ResizeTextRectForWordCompletion();
  }

  // The character just written stays selected until the block timer ends,
  // a candidate replaces it or a touch ends it; several characters written
  // at once are only counted.
  const BOOL bWritten = GetTotalLength() > lengthBefore && m_curPos > 0;
  if (type == EV_KEY_RELEASED && key != VK_HP_CLEAR && key != kEaHwrCarriageReturn && key != ' ' &&
      mode != EDIT_INPUTMODE_CHINESE_Pinyin && !bReplaced && bKeepSelection && bWritten) {
    if (m_nHwrContCharResults <= 1) {
      m_hwrblockCount = 0;
      m_bBlock = TRUE;
      m_bStartBlock = FALSE;
      m_blockStart = m_hwrblockStart = m_curPos - 1;
      m_hwrblockEnd = m_curPos;
      m_bCursorChange = TRUE;
      if (m_hText != -1) {
        WmTextSetRange(m_hText, m_curPos - 1, 1);
        TextSetBlock(m_hText, TRUE);
      }
      if (m_hTimerBlock == -1) m_hTimerBlock = WmCreateTimer("HwrBlockTimer");
      if (m_hTimerBlock != -1) {
        WmCancelTimer(m_hTimerBlock);
        WmStartTimer(m_hTimerBlock,
                     EaHwrIsSimpChn(recog) ? EDIT_TIMEOUT_HWR_STOKE_BLOCK : EDIT_TIMEOUT_HWR_BLOCK,
                     &CWsEditArea::HwrBlockTimeout, (ULONG)hWin);
      }
    } else {
      m_hwrblockCount++;
    }
  }

  // A recognition arrives one character per key: only its last one redraws
  // (also when that one changed nothing: the others did).
  const BOOL bLast = m_cntHwrChars == 1;
  if (m_cntHwrChars > 0) m_cntHwrChars--;
  if ((bChanged || bLast) && m_cntHwrChars == 0) {
    if (mode == EDIT_INPUTMODE_SYMBOL && m_hText != -1) {
      WmTextMakeInfo(m_hText);
      ApplyCurrentLinePositionChange();
      ApplyBlockRangeChange();
    }
    m_bDrawBorder = FALSE;
    if (m_bScrollDraw && EaHwrMgr()->IsWindowValid(m_hWinScroll)) {
      EaHwrMgr()->_DrawWindow(m_hWinScroll, FALSE, __FILE__, __LINE__);
      EaHwrMgr()->ShowWindow(m_hWinScroll);
    }
    ScrollToCursor();
    Redraw();
    if (!EaHwrMgr()->IsWindowValid(hWin)) return TRUE;
  }
  if (m_cntHwrChars == 0 && m_cntNonGSMChars > 0 && IsEnabledNonGSMErrorPopup()) {
    CWsEditNonGSMCharErrPopup::Create(this);
    if (!EaHwrMgr()->IsWindowValid(hWin)) return TRUE;
  }

  // Predictive text: the strip offers the completions of the word, or the
  // words predicted after a space.
  if ((mode == EDIT_INPUTMODE_T9 || mode == EDIT_INPUTMODE_T9_SEA) && m_pImeState != nullptr) {
    EaHwrFollowWordCompletion(this, key, bChanged);
    if (!EaHwrMgr()->IsWindowValid(hWin)) return TRUE;
    if (bRoomForStrip && CWsEditWordCompletionWindow::GetInstance() == nullptr) {
      // Room was made for a strip that did not open: the text takes its
      // whole rectangle back.
      SetEditInitialRect();
      m_bResized = TRUE;
      Redraw();
      if (!EaHwrMgr()->IsWindowValid(hWin)) return TRUE;
    }
  }

  // The Chinese front end follows the written character (its candidates,
  // the chosen one, predicted phrases).
  const BOOL bHandOff = EaHwrIsChineseMode(mode) ||
                        ((mode == EDIT_INPUTMODE_ALPHA || mode == EDIT_INPUTMODE_NUMERIC ||
                          mode == EDIT_INPUTMODE_SYMBOL) &&
                         m_nHwrContCharResults <= 1);
  if (bHandOff && type == EV_KEY_RELEASED && bKeepSelection) {
    WmEvent copy = event;
    copy.key.hDestWindow = hWin;
    _WsEditHwrChnCommonKeyProc(pState, &copy);
  }
  return TRUE;
}

void CWsEditArea::HwrBlockTimeout(HTimer hTimer, ULONG hWinParam) {
  const HWIN hWin = (HWIN)hWinParam;
  if (!WmVerifyTimer(hTimer)) return;
  CWsEditArea* pArea = FromHandle(hWin);
  if (pArea == nullptr || pArea->m_hTimerBlock != hTimer) {
    // Its edit area is gone (or keeps another timer now): no one else
    // deletes this one.
    HTimer hStale = hTimer;
    EaHwrKillTimer(hStale);
    return;
  }
  EaHwrKillTimer(pArea->m_hTimerBlock);
  WsEditAreaUnblock(hWin);
  pArea = FromHandle(hWin);  // the notice of the ended selection may close it
  if (pArea == nullptr) return;
  if (pArea->m_inputType == EDIT_INPUTTYPE_HWR && pArea->m_bDrawSelectionBox) {
    // The front end's box turns to the phrases that follow the character
    // before the cursor.
    pArea->m_bHwrDisPredict = TRUE;
    MCHAR before[2] = {0, 0};
    const HTEXT hText = pArea->m_hText;
    const int pos = pArea->m_curPos;
    if (hText != -1 && pos > 0 && pos <= WmTextGetLength(hText)) {
      const MCHAR* pWhole = WmTextGetString(hText);
      if (pWhole != nullptr) before[0] = pWhole[pos - 1];
    }
    if (pArea->m_pImeState != nullptr && before[0] != 0)
      WmImeHwrChnExplicitSymbol(pArea->m_pImeState, before);
    WsDrawEditChnCommonSpellBox(hWin);
  } else {
    WsDeleteEditChnCommonIMESpace(hWin, FALSE);
  }
  pArea = FromHandle(hWin);
  if (pArea != nullptr) pArea->Redraw();
}
