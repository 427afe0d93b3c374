// The edit area's keys (CWsEditArea.h): the order of checks every key
// passes (initialisation, the on-screen keypad, the slide-out keyboard's
// pre-step and remaps, the focus, the key filters, read-only refusal, the
// full-text rule), handwriting and the Chinese front end, what each event
// type does with the clear key, the cursor, wheel and side keys, the
// language and caps-lock keys, which keys reach the input engine in each
// mode, the letter mode and current object after the engine, the redraw
// (the Chinese front end's drawing when it draws), word completion in the
// predictive modes and the notification of a composed character; and the
// single cursor movements over lines, pages and objects (a selection stays
// in its page, a text-only selection in its run of text), scrolling of a
// read-only area, the clear key with its repeat accelerator, moving the
// cursor for applications and the multi-tap time-out.
//
// Relies on the abstract editor (selection, accelerator, letter modes,
// keypad state, sounds), the widget conventions, the window core, the
// graphics core's text objects, the input engine, the Chinese front end's
// key procedures, the editors' flat functions (the error sound, the saved
// T9 flag), the word-completion windows, the main window's soft keys and
// the NV manager.
#include <cstring>

#include "CWsEditArea.h"
#include "CWsEditOverlayWordCompletionWindow.h"
#include "CWsEditWordCompletionWindow.h"
#include "CWsMain.h"
#include "CWsScrollControl.h"
#include "NvMgr.h"
#include "WmGrpInterfaceCIF.h"
#include "WsEditCIF.h"
#include "WsEditChnCommonCIF.h"
#include "wmtext/WmIme.h"

namespace {

VEZU::CWmWindowManager* EaKeyMgr() { return VEZU::CWmWindowManager::GetInstance(); }

constexpr UINT16 kVkClear = 8;
constexpr UINT16 kVkSpace = 32;
constexpr UINT16 kVkSharp = 35;
constexpr UINT16 kVkAsterisk = 42;
constexpr UINT16 kVkPlus = 43;
constexpr UINT16 kVkBackslash = 92;
// The slide-out keyboard's language keys.
constexpr UINT16 kVkLang225 = 225;
constexpr UINT16 kVkLanguage = 228;
// "1" as the engine takes it while a symbol is entered from pinyin.
constexpr UINT16 kEaEngineSymbolKey = 60;
// The word-completion overlay's style for an editor of the widget set.
constexpr int kEaOverlayStyleEditField = 2;
// How long a multi-tap letter stays open for the next tap (ms).
constexpr UINT32 kEaAbcPeriod = 1500;

// The text object's cursor movements (by number).
enum EaTextMove : int {
  EA_MOVE_UP = 0,
  EA_MOVE_DOWN = 1,
  EA_MOVE_LEFT = 2,
  EA_MOVE_RIGHT = 3,
  EA_MOVE_FIRST = 4,
  EA_MOVE_END = 5,
  EA_MOVE_PAGE_UP = 6,
  EA_MOVE_PAGE_DOWN = 7,
  EA_MOVE_COMPOSER_PAGE_UP = 8,
  EA_MOVE_COMPOSER_PAGE_DOWN = 9,
  EA_MOVE_SELECTION_PAGE_UP = 10,
  EA_MOVE_SELECTION_PAGE_DOWN = 11,
};

BOOL EaIsDigit(UINT16 code) { return code >= '0' && code <= '9'; }
BOOL EaIsLetter(UINT16 code) { return code >= 'A' && code <= 'Z'; }
BOOL EaIsArrow(UINT16 code) {
  return code == VK_HP_LEFT || code == VK_HP_UP || code == VK_HP_DOWN || code == VK_HP_RIGHT;
}
BOOL EaIsStrokeMode(WsEditInputMode mode) {
  return mode == EDIT_INPUTMODE_CHINESE_S_Stroke || mode == EDIT_INPUTMODE_CHINESE_T_Stroke;
}
// Keys the full-text rule looks at on the slide-out keyboard.
BOOL EaIsQwertyTextKey(UINT16 code) {
  return EaIsDigit(code) || EaIsLetter(code) || code == kVkSharp || code == kVkAsterisk ||
         code == kVkPlus || code == VK_HP_POINT || code == VK_HP_COMMA || code == kVkBackslash ||
         code == kVkSpace;
}

}  // namespace

// ---- Key filters ------------------------------------------------------------------------------

BOOL CWsEditArea::IsValidKeyCode(UINT16 code) const {
  const BOOL bInvalid = (code >= 2 && code <= 5) || code == 7 || code == 25 || code == VK_HP_MAIL ||
                        code == VK_HP_END || (code >= 1104 && code <= 1178) || code == 1223 ||
                        code == VK_HP_RIGHTEASY || code == 1232 || (code >= 1482 && code <= 1485);
  if (bInvalid) SysDebugPrintf(WS_CODE_ERR, "CWsEditArea::IsInvalidKeyCode: invalid key code.\n");
  return !bInvalid;
}

BOOL CWsEditArea::IsValidKeyCodeforReadOnly(UINT16 code) const {
  if (code == VK_HP_WHEEL_CW || code == VK_HP_WHEEL_CCW || code == VK_HP_UP || code == VK_HP_DOWN ||
      code == VK_HP_SIDEUP || code == VK_HP_SIDEDOWN)
    return TRUE;
  SysDebugPrintf(WS_CODE_ERR, "CWsEditArea::keyPressed: EDITAREA_STYLE_READONLY.\n");
  return FALSE;
}

BOOL CWsEditArea::RefusedByFullText(UINT16 code, BOOL bComposing) {
  if (m_userRemainLengthCalcFunc == nullptr) return FALSE;
  if (m_remainLength == 0 && RefuseKeyOfFullText(code, bComposing)) return TRUE;
  m_nPrevKeyCode = code;
  return FALSE;
}

// ---- The slide-out keyboard's pre-step --------------------------------------------------------

BOOL CWsEditArea::QwertyKeyProc(WmState* pState, const WmEvent& event) {
  (void)pState;
  return QwertyPreStep(event.key.type, event.key.keyCode, IsFocused(), m_bBlock,
                       m_pCurObject != nullptr && m_pCurObject->IsFocused());
}

// ---- The language and caps-lock keys ----------------------------------------------------------

void CWsEditArea::ReloadOverlay(UINT16 code) {
  if (CWsEditOverlayWordCompletionWindow* p =
          CWsEditOverlayWordCompletionWindow::FromHandle(m_hWinWordComp))
    p->Reload(code);
}

void CWsEditArea::RedrawMainWindow() {
  const HWIN hMain = EaKeyMgr()->GetMainWindowHandle(GetHandle());
  if (!EaKeyMgr()->IsWindowValid(hMain)) return;
  EaKeyMgr()->_DrawWindow(hMain, TRUE, __FILE__, __LINE__);
  if (EaKeyMgr()->IsWindowValid(hMain)) EaKeyMgr()->ShowWindow(hMain);
}

BOOL CWsEditArea::LanguageKey(UINT16 code) {
  const HWIN hWin = GetHandle();
  QwertyLanguageSwitch(m_bNoLangChange);
  if (!EaKeyMgr()->IsWindowValid(hWin)) return TRUE;
  // A letter being composed ends with the change.
  if (m_hText != -1 && TextIsBlock(m_hText)) {
    m_bBlock = FALSE;
    TextSetBlock(m_hText, FALSE);
  }
  ReloadOverlay(code);
  m_IsHQLanguagePress = FALSE;
  if (!EaKeyMgr()->IsWindowValid(hWin)) return TRUE;
  EaKeyMgr()->CallDrawWindowNoChangeZOrder(hWin, TRUE, FALSE);
  if (EaKeyMgr()->IsWindowValid(hWin)) EaKeyMgr()->ShowWindow(hWin);
  return TRUE;
}

BOOL CWsEditArea::CapsLockKey(UINT16 code) {
  if (!QwertyCapsLockSwitch(code)) return FALSE;
  RedrawMainWindow();
  return TRUE;
}

// ---- Key dispatch -----------------------------------------------------------------------------

BOOL CWsEditArea::KeyPressed(WmState* pState, const WmEvent& event) {
  const HWIN hWin = GetHandle();
  const UINT16 type = event.key.type;
  UINT16 code = event.key.keyCode;
  // 1. Not initialised.
  if (!m_bInit) {
    SysDebugPrintf(WS_CODE_ERR, "CWsEditArea::keyPressed: edit info initialization failed!!\n");
    return TRUE;
  }
  // 2. The keypad's own editor takes only the keypad's keys (and the side
  // keys and the end of a composition).
  if (IsLinkedToVirtualKeyPad() && !IsVirtualKeypadKeyEvent() && code != VK_HP_SIDEDOWN &&
      code != VK_HP_SIDEUP && code != VK_HP_COMPOSITION_END) {
    SysDebugPrintf(WS_CODE_ERR,
                   "CWsEditArea::keyPressed: Virtualkeypad is valid, block the key event on "
                   "Edit.\n");
    return TRUE;
  }
  PullEngine();
  // 3. The slide-out keyboard.
  BOOL bQwertyResult = FALSE;
  if (m_inputType == EDIT_INPUTTYPE_HARD_QWERTY) {
    if (GetLanguage() == LOC_LANG_VIETNAMESE && code == VK_HP_SYM) code = kVkLang225;
    bQwertyResult = QwertyKeyProc(pState, event);
    if (!EaKeyMgr()->IsWindowValid(hWin)) return TRUE;
    if (code == VK_HP_BACKSPACE) code = kVkClear;
    if (type == EV_KEY_RELEASED && EaIsQwertyTextKey(code) &&
        RefusedByFullText(code, m_hText != -1 && TextIsBlock(m_hText)))
      return TRUE;
    code = QwertyLanguageKeyCode(type, code);
  }
  // 4. The focus, the filters and the read-only style. While the Chinese
  // front end's box is drawn the front end also sees the keys refused here
  // (its soft key closes the box); they go no further than the front end.
  const BOOL bChinese = m_inputMode == EDIT_INPUTMODE_CHINESE_Pinyin ||
                        m_inputMode == EDIT_INPUTMODE_CHINESE_S_Stroke;
  if (!IsFocused() && m_inputMode != EDIT_INPUTMODE_SYMBOL) return TRUE;
  const BOOL bValid = IsValidKeyCode(code);
  if (!bValid && !(bChinese && WsIsDrawCHNInputBox(hWin))) return TRUE;
  const BOOL bReadOnly = (GetWindowStyle() & EDITAREA_STYLE_READONLY) != 0;
  if (bReadOnly && !IsValidKeyCodeforReadOnly(code)) return FALSE;
  if (GetWindowType() != WINDOW_EDITAREA) {
    SysDebugPrintf(WS_CODE_ERR, "CWsEditArea::keyPressed: window type isn't editarea!\n");
    return FALSE;
  }
  // 5. A full text.
  if (type == EV_KEY_RELEASED && (EaIsDigit(code) || code == kVkSharp || code == kVkSpace) &&
      RefusedByFullText(code, IsBlocked() || (m_hText != -1 && TextIsBlock(m_hText))))
    return TRUE;
  // 6. Handwriting.
  if ((m_inputType == EDIT_INPUTTYPE_HWR || m_inputType == EDIT_INPUTTYPE_HWR_CONTINUOUS ||
       m_inputType == EDIT_INPUTTYPE_HWR_FULLSCREEN) &&
      code != kVkClear && !EaIsArrow(code) && m_hwrRecogMode != KEYPAD_HWR_RECOG_PINYIN &&
      m_hwrRecogMode != KEYPAD_HWR_RECOG_SINGLE_PINYIN) {
    WmEvent copy = event;
    copy.key.keyCode = code;
    return HwrKeyProc(pState, copy);
  }
  // 7. The Chinese front end sees the key first; FALSE: it took the key.
  if (bChinese) {
    WmEvent copy = event;
    copy.key.keyCode = code;
    if (!_WsEditChnCommonKeyProc(pState, &copy)) return TRUE;
    if (!EaKeyMgr()->IsWindowValid(hWin)) return TRUE;
  }
  if (!bValid) return TRUE;
  const ChnInputMethodCategory method = WsGetEditChnCommonInputMethod();
  const BOOL bCharSelect = m_bCHNCharSelectMode;

  // 8. By the event type.
  BOOL bErrorTone = TRUE;
  BOOL bConsumed = FALSE;
  BOOL bLong = FALSE;
  int result = 0;
  switch (type) {
    case EV_KEY_PRESSED:
      if (m_inputType == EDIT_INPUTTYPE_HARD_QWERTY && code == VK_HP_FN &&
          WsIsDrawCHNInputBox(hWin))
        return TRUE;
      result = bQwertyResult;
      bConsumed = TRUE;
      break;
    case EV_KEY_RELEASED:
      if (m_bLongPressed) {
        // The release of a handled long press.
        m_bLongPressed = FALSE;
        ResetKeyAcceleratorInfo();
        bConsumed = TRUE;
        break;
      }
      if (code == kVkClear) {
        bErrorTone = FALSE;
        result = ClearKey(code, EV_KEY_RELEASED, &bConsumed);
        if (!result &&
            (m_inputType == EDIT_INPUTTYPE_HWR || m_inputType == EDIT_INPUTTYPE_HWR_CONTINUOUS ||
             m_inputType == EDIT_INPUTTYPE_HWR_FULLSCREEN))
          result = TRUE;
        break;
      }
      if ((code >= VK_HP_WHEEL_CW && code <= VK_HP_RIGHT) || code == VK_HP_SIDEUP ||
          code == VK_HP_SIDEDOWN) {
        bErrorTone = FALSE;
        result = bReadOnly ? CursorMoveForReadOnly(EV_KEY_RELEASED, code, &bConsumed)
                           : CursorMove(EV_KEY_RELEASED, code, &bConsumed);
        break;
      }
      if (code == kVkLanguage) return LanguageKey(code);
      if (code == VK_HP_CAPSLOCK && m_inputType == EDIT_INPUTTYPE_HARD_QWERTY && CapsLockKey(code))
        return TRUE;
      if (code == kVkSharp) {
        // The front end's second look: it may take the key or give another.
        WmEvent copy = event;
        copy.key.keyCode = code;
        BOOL bTaken = FALSE, bGoOn = TRUE, bUnused = FALSE;
        int other = code;
        _WsEditChnCommonKeySecondProc(pState, &copy, m_bLongPressed, &bTaken, &bGoOn, &bUnused,
                                      &other);
        if (!EaKeyMgr()->IsWindowValid(hWin)) return TRUE;
        if (bTaken) {
          bConsumed = TRUE;
          break;
        }
        if (other != code) code = (UINT16)other;
      }
      if (m_bBlock && (EaIsDigit(code) || code == kVkSharp)) {
        // The key replaces the selection.
        const WsEditLetterMode letterMode = m_letterMode;
        DeleteText(m_blockStart, m_curPos);
        m_letterMode = letterMode;
        if (!NotifySelf(EDITAREA_NOTIFY_BLOCK_SELECT_OFF)) return TRUE;
      }
      if (code == kVkSharp && m_inputOption == EDIT_INPUTOPTION_FILENAME && GetTotalLength() == 0) {
        PlayEffectSound();
        return TRUE;
      }
      break;
    case EV_KEY_LONGPRESSED:
      if (m_bLongPressed && !IsKeyAcceleratorStarted()) {
        // A held key repeats its long event: it was handled once.
        bConsumed = TRUE;
        break;
      }
      m_bLongPressed = TRUE;
      bLong = TRUE;
      if (code == kVkClear) {
        if (IsKeyAcceleratorEnabled()) {
          result = ProcessLongAcceleratorEvent(code, &bConsumed);
          if (!EaKeyMgr()->IsWindowValid(hWin) || !result) return TRUE;
        } else {
          result = ClearKey(code, EV_KEY_LONGPRESSED, &bConsumed);
        }
      } else if (EaIsArrow(code) ||
                 (bReadOnly && (code == VK_HP_WHEEL_CW || code == VK_HP_WHEEL_CCW))) {
        // A read-only area scrolls instead.
        bErrorTone = FALSE;
        result = bReadOnly ? CursorMoveForReadOnly(EV_KEY_LONGPRESSED, code, &bConsumed)
                           : CursorMove(EV_KEY_LONGPRESSED, code, &bConsumed);
      }
      break;
    default:
      bConsumed = TRUE;
      break;
  }
  if (!EaKeyMgr()->IsWindowValid(hWin)) return TRUE;

  // 9. To the engine, unless consumed or an object has the focus.
  const BOOL bObjectFocused = m_pCurObject != nullptr && m_pCurObject->IsFocused();
  if (!bConsumed && !bObjectFocused && m_pImeState != nullptr) {
    UINT16 key = code;
    BOOL bPass = TRUE;
    const WsEditInputMode mode = m_inputMode;
    if (bLong) {
      // The keypad's editor takes long presses only from the keypad.
      if (IsLinkedToVirtualKeyPad() && !IsVirtualKeypadKeyEvent() && code != VK_HP_COMPOSITION_END)
        bPass = FALSE;
    } else if (method == 1 || method == 3 || method == 5 || method == 6 || method == 7) {
      // The predictive Chinese categories spell through the front end.
      const BOOL bStrokePass = code == kVkSpace || code == VK_HP_ENTER || code == VK_HP_FN ||
                               code == VK_HP_POINT || code == kVkBackslash || code == VK_HP_COMMA;
      if (EaIsStrokeMode(mode)) {
        if (!bStrokePass) {
          bPass = FALSE;
          result = TRUE;
        }
      } else if (mode == EDIT_INPUTMODE_CHINESE_Pinyin) {
        if (bCharSelect || !(code == '1' || code == VK_HP_COMPOSITION_END || bStrokePass)) {
          bPass = FALSE;
          result = TRUE;
        }
      }
    } else if (EaIsStrokeMode(mode)) {
      if (code != kVkSharp) {
        bPass = FALSE;
        result = TRUE;
      }
    } else if (mode == EDIT_INPUTMODE_CHINESE_Pinyin) {
      if (code == '1' && m_bInputSymbolInPY) {
        key = kEaEngineSymbolKey;
      } else if (code != kVkSharp) {
        if (bCharSelect || (m_bDrawSelectionBox && code != '1')) {
          bPass = FALSE;
          result = TRUE;
        }
      }
    } else {
      if (code == '1' && m_bInputSymbolInPY)
        key = kEaEngineSymbolKey;
      else if (code == VK_HP_FN && WsIsDrawCHNInputBox(hWin))
        return TRUE;
    }
    if (bPass) {
      result = WmImeProcessKeyEventWithKeyCode(m_pImeState, key, bLong);
      // The engine's multi-tap letter commits on the area's own timer.
      if (result != 0 && WmImeGetWordLen(m_pImeState) > 0)
        StartTimer(m_pAbcTimer, "EDITAREA_ABC_TIMER", kEaAbcPeriod);
    }
  }

  // 10. The letter mode and the current object after the key; the redraw.
  BOOL bChanged = FALSE;
  if (result != 0) {
    bChanged = ParseAndChangeLetterMode(code, bErrorTone, FALSE);
    if (!EaKeyMgr()->IsWindowValid(hWin)) return TRUE;
    if (bChanged) {
      if (_WsEnabledEditChnCommonDrawing(hWin, TRUE) == 1) {
        const HWIN hMain = EaKeyMgr()->GetMainWindowHandle(hWin);
        if (!m_bDrawSelectionBox) {
          RedrawMainWindow();
        } else if (m_bInputSymbolInPY) {
          EaKeyMgr()->_DrawWindow(hWin, TRUE, __FILE__, __LINE__);
          if (EaKeyMgr()->IsWindowValid(hWin)) EaKeyMgr()->ShowWindow(hWin);
        } else if (EaKeyMgr()->IsWindowValid(hMain)) {
          EaKeyMgr()->_DrawWindow(hMain, TRUE, __FILE__, __LINE__);
          if (EaKeyMgr()->IsWindowValid(hWin))
            EaKeyMgr()->_DrawWindow(hWin, TRUE, __FILE__, __LINE__);
          if (EaKeyMgr()->IsWindowValid(hMain)) EaKeyMgr()->ShowWindow(hMain);
        }
      } else {
        // Only the text is drawn again, the bar over it after it.
        m_bDrawBorder = FALSE;
        EaKeyMgr()->CallDrawWindowNoChangeZOrder(hWin, FALSE, FALSE);
        CWsScrollControl* pBar = GetScrollControl();
        if (m_bScrollDraw && pBar != nullptr && pBar->GetWindowVisibility() == WINDOW_STATE_SHOW)
          EaKeyMgr()->_DrawWindow(m_hWinScroll, FALSE, __FILE__, __LINE__);
      }
      if (!EaKeyMgr()->IsWindowValid(hWin)) return TRUE;
    }
  }

  // 11. Word completion.
  if (type == EV_KEY_RELEASED || type == EV_KEY_LONGPRESSED) {
    CWsEditOverlayWordCompletionWindow* pOverlay =
        CWsEditOverlayWordCompletionWindow::FromHandle(m_hWinWordComp);
    if (m_inputMode == EDIT_INPUTMODE_T9 || m_inputMode == EDIT_INPUTMODE_T9_SEA) {
      const UINT32 start = SysGetTick();
      if (pOverlay == nullptr) {
        pOverlay = CWsEditOverlayWordCompletionWindow::Create(kEaOverlayStyleEditField, hWin, code);
        if (pOverlay != nullptr) {
          const HWIN hOverlay = pOverlay->GetHandle();
          m_hWinWordComp = hOverlay;
          EaKeyMgr()->_DrawWindow(hOverlay, TRUE, __FILE__, __LINE__);
          if (EaKeyMgr()->IsWindowValid(hOverlay)) EaKeyMgr()->ShowWindow(hOverlay);
        }
      } else {
        pOverlay->Reload(code);
      }
      SysDebugPrintf(WS_CODE_INFO, "Time: (EditField)WordCompWin Draw/Show : %u \n",
                     (unsigned)(SysGetTick() - start));
    } else if (pOverlay != nullptr) {
      pOverlay->Hide();
    }
    if (!EaKeyMgr()->IsWindowValid(hWin)) return TRUE;
    CWsEditWordCompletionWindow* pStrip = CWsEditWordCompletionWindow::GetInstance();
    if (bChanged && pStrip != nullptr && pStrip->IsDrawingBackground() &&
        pStrip->GetShowRect().h > 0 && m_inputMode != EDIT_INPUTMODE_SYMBOL) {
      if (CWsMain* pMain = CWsMain::GetMainWindow(EaKeyMgr()->GetMainWindowHandle(hWin)))
        pMain->ShowMainSoftKeyForEdit();
      const WmRect r = pStrip->GetShowRect();
      WmShowScreenRectArea(SCREEN_0, r.x, r.y, r.w, r.h);
    }
  }

  // 12. Shown and announced.
  if (bChanged) {
    if (!m_bSkipShow) EaKeyMgr()->ShowWindow(hWin);
    if (EaKeyMgr()->IsWindowValid(hWin)) NotifySelf(EDIT_NOTIFY_CHAR_COMPOSITIONED, code);
  }
  return TRUE;
}

BOOL CWsEditArea::KeyReleased(WmState* pState, const WmEvent& event) {
  return KeyPressed(pState, event);
}

BOOL CWsEditArea::KeyLongPressed(WmState* pState, const WmEvent& event) {
  return KeyPressed(pState, event);
}

BOOL CWsEditArea::ParseAndChangeLetterMode(UINT16 code, BOOL bErrorTone, BOOL bHwr) {
  if (m_pImeState == nullptr) return FALSE;
  if (WmImeGetLastError(m_pImeState) == IME_ERROR_FULL && bErrorTone) PlayEffectSound();
  // The engine's report; a cursor the area placed for the key is one too.
  const BOOL bPlaced = m_bCursorPlacedByKey;
  m_bCursorPlacedByKey = FALSE;
  if (!ParseStateInfo(0) && !bPlaced) return FALSE;
  if (bHwr && !(m_cntHwrChars == 1 || code == kVkClear)) return FALSE;
  if (code != kVkAsterisk && code != VK_HP_CAPSLOCK) SetSmartLetterModeByCompute();
  if (m_curPos == 0) m_pCurObject = nullptr;
  if (m_pCurObject == nullptr || !m_pCurObject->IsFocused()) SetCurTextObject();
  if (IsLinkedToVirtualKeyPad()) SetVirtualKeyStateInfo();
  return TRUE;
}

// ---- The clear key ----------------------------------------------------------------------------

BOOL CWsEditArea::ClearKey(int code, int type, BOOL* pConsumed) {
  if (code != kVkClear) return FALSE;
  if (pConsumed != nullptr) *pConsumed = TRUE;
  PullEngine();
  if (m_pCurPage == nullptr || m_pImeState == nullptr) return FALSE;
  // While an object has the focus only a held clear key is handled.
  if (m_pCurObject != nullptr && m_pCurObject->IsFocused() && type != EV_KEY_LONGPRESSED)
    return FALSE;
  const int pos = m_curPos;
  if (type == EV_KEY_RELEASED) {
    if (m_bBlock && m_blockStart != pos) {
      DeleteText(m_blockStart, pos);
      NotifySelf(EDITAREA_NOTIFY_BLOCK_SELECT_OFF);
      m_pCurObject = nullptr;
      return TRUE;
    }
    if (pos == 0) {
      if (WmImeGetTextLength(m_pImeState) == 0 && m_pageCount == 1)
        NotifySelf(EDITAREA_NOTIFY_CLEAR_IN_EMPTY_TEXT);
      return FALSE;
    }
    if (WmImeGetTextLength(m_pImeState) == 0) return FALSE;
    // The engine takes one character before the cursor; an object stands
    // there as one U+FFFC, which takes the object with it.
    WmImeResetStateInfo(m_pImeState);
    WmImeProcessKeyEventWithKeyCode(m_pImeState, kVkClear, FALSE);
    m_pCurObject = nullptr;
    return TRUE;
  }
  if (type == EV_KEY_LONGPRESSED) {
    if (m_inputMode == EDIT_INPUTMODE_SYMBOL && !m_bOnVirtualKeypad) return FALSE;
    if (m_bBlock && m_blockStart != pos) NotifySelf(EDITAREA_NOTIFY_BLOCK_SELECT_OFF);
    m_bBlock = FALSE;
    // A held clear key empties the current page.
    WmImeProcessKeyEventWithKeyCode(m_pImeState, kVkClear, TRUE);
    PullEngine();
    if (m_pCurPage->length != 0) DeleteText(m_curPageOffset, m_curPageOffset + m_pCurPage->length);
    KeepPageObjects(m_pCurPage, 0);
    m_pCurObject = nullptr;
    return TRUE;
  }
  return FALSE;
}

BOOL CWsEditArea::ProcessLongAcceleratorEvent(UINT16 code, BOOL* pConsumed) {
  if (IsKeyAcceleratorStarted()) return ClearKey(code, EV_KEY_RELEASED, pConsumed);
  // The application decides: 0 delete now and repeat, 1 delete once,
  // 2 repeat without deleting now, anything else neither.
  UINT8 decision = 0;
  if (!NotifySelf(EDITAREA_NOTIFY_PREPROCESS_CKEY_ACCELERATOR, 0, 0, &decision)) return FALSE;
  BOOL bDeleted = FALSE;
  if (decision == 0 || decision == 1) {
    bDeleted = ClearKey(code, EV_KEY_RELEASED, pConsumed);
    if (!bDeleted) return FALSE;
    // The application hears of the character the key cleared.
    if (!NotifySelf(EDITAREA_NOTIFY_CLEAR_CHAR_BY_ACCELERATOR)) return FALSE;
  }
  if (decision == 0 || decision == 2) SetKeyAcceleratorInfo(code);
  return bDeleted;
}

// ---- Moving the cursor for applications ---------------------------------------------------------

BOOL CWsEditArea::MoveCursorTo(int type) {
  if (!IsFocused()) {
    SysDebugPrintf(WS_CODE_ERR, "CWsEditArea::moveCursorTo: hWin is not foucsed window!!\n");
    return FALSE;
  }
  static const UINT16 kKeys[EDITAREA_CURSOR_MOVET_MAX] = {
      VK_HP_LEFT, VK_HP_RIGHT, VK_HP_UP, VK_HP_DOWN, VK_HP_LEFT, VK_HP_RIGHT, VK_HP_UP, VK_HP_DOWN};
  if (type < 0 || type >= EDITAREA_CURSOR_MOVET_MAX) return FALSE;
  const UINT16 eventType =
      type >= EDITAREA_CURSOR_MOVE_LEFT_LONG ? EV_KEY_LONGPRESSED : EV_KEY_RELEASED;
  // The application may cancel the move.
  UINT8 cancel = 0;
  if (!NotifySelf(EDIT_NOTIFY_PRE_CURSOR_MOVE, kKeys[type], eventType, &cancel)) return FALSE;
  if (cancel == 1) return FALSE;
  WmEvent key = {};
  key.key.type = eventType;
  key.key.hDestEventHandler = VEZU::CWmWindow::GetEventHandler();
  key.key.hDestWindow = GetHandle();
  key.key.keyCode = kKeys[type];
  // A move asked for by the program is no key the user holds: its long
  // press does not swallow the user's next release.
  const BOOL bLongPressed = m_bLongPressed;
  m_bLongPressed = FALSE;
  const BOOL bHandled = KeyPressed(GetWmState(), key);
  m_bLongPressed = bLongPressed;
  if (!bHandled) return FALSE;
  m_bShowCursor = TRUE;
  return TRUE;
}

// ---- Cursor movement ----------------------------------------------------------------------------

BOOL CWsEditArea::IsTextOnlySelection() const { return m_bBlock && m_bEnableBlockTextOnly; }

int CWsEditArea::TextMoveCursor(int pos, int move) {
  const int total = GetTotalLength();
  if (m_hText == -1 || m_hText == 0) return pos;
  WmTextMakeInfo(m_hText);
  const int lines = GetTextLineCount();
  int line = WmTextLineGetIndex(m_hText, pos);
  if (line == WM_TEXT_NO_LINE) line = lines > 0 ? lines - 1 : 0;
  int lineStep = 0;
  switch (move) {
    case EA_MOVE_LEFT:
      return pos > 0 ? pos - 1 : 0;
    case EA_MOVE_RIGHT:
      return pos < total ? pos + 1 : total;
    case EA_MOVE_FIRST:
      return 0;
    case EA_MOVE_END:
      return total;
    case EA_MOVE_UP:
      lineStep = -1;
      break;
    case EA_MOVE_DOWN:
      lineStep = 1;
      break;
    default: {
      // A page: the lines the text rectangle shows.
      const int lh = WmTextLineGetHeight(m_hText);
      int page = lh > 0 ? m_dspTextRect.h / lh : 1;
      if (page < 1) page = 1;
      const BOOL bUp = move == EA_MOVE_PAGE_UP || move == EA_MOVE_COMPOSER_PAGE_UP ||
                       move == EA_MOVE_SELECTION_PAGE_UP;
      lineStep = bUp ? -page : page;
      break;
    }
  }
  int start = 0, len = 0;
  WmTextLineGetRange(m_hText, line, &start, &len);
  const int column = pos - start;
  const int target = line + lineStep;
  if (target < 0) return 0;
  if (target >= lines) return total;
  int tStart = 0, tLen = 0;
  WmTextLineGetRange(m_hText, target, &tStart, &tLen);
  // The end of a line that is not the last is the start of the next.
  const int cap = target < lines - 1 && tLen > 0 ? tLen - 1 : tLen;
  return tStart + (column < cap ? column : cap);
}

void CWsEditArea::PlaceCursorForKey(int pos) {
  WmImeResetStateInfo(m_pImeState);
  SetCursorPosByPageConcept(pos);
  SetCurObject();
  m_bCursorPlacedByKey = TRUE;
}

void CWsEditArea::EndComposition() {
  if (m_hText != -1) TextSetBlock(m_hText, FALSE);
  if (m_pImeState != nullptr) WmImeResetCursor(m_pImeState);
}

int CWsEditArea::TextOnlyBackwardLimit() {
  // Images, thumbnails and page lines right at the selection's start are
  // passed over backwards; the text before them bounds the selection.
  const int pageStart = m_curPageOffset;
  const int pageEnd = m_curPageOffset + m_pCurPage->length;
  int at = m_blockStart;
  if (at >= pageEnd && at > pageStart) at--;
  int k = at;
  BOOL bPassed = FALSE;
  while (k >= pageStart) {
    const int kind = GetObjectTypeAt(k);
    if (kind != WM_OBJECT_IMAGE && kind != WM_OBJECT_THUMBNAIL && kind != WM_OBJECT_PAGELINE) break;
    bPassed = TRUE;
    k--;
  }
  if (k < pageStart) return pageStart;
  const int kind = GetObjectTypeAt(k);
  if (kind != WM_OBJECT_TEXT && kind != WM_OBJECT_EMOTICON) return pageStart;
  if (bPassed) m_blockStart = k + 1;  // the selection starts after that text
  while (k > pageStart) {
    const int before = GetObjectTypeAt(k - 1);
    if (before != WM_OBJECT_TEXT && before != WM_OBJECT_EMOTICON) break;
    k--;
  }
  return k;
}

int CWsEditArea::TextOnlyForwardLimit() {
  const int pageEnd = m_curPageOffset + m_pCurPage->length;
  int k = m_blockStart;
  const int kind = GetObjectTypeAt(k);
  if (kind == -1) return pageEnd;
  if (kind == WM_OBJECT_IMAGE || kind == WM_OBJECT_THUMBNAIL || kind == WM_OBJECT_PAGELINE)
    return m_blockStart;
  while (k < pageEnd) {
    const int t = GetObjectTypeAt(k);
    if (t != WM_OBJECT_TEXT && t != WM_OBJECT_EMOTICON) break;
    k++;
  }
  return k;
}

BOOL CWsEditArea::CursorMove(UINT16 type, UINT16 code, BOOL* pConsumed) {
  if (pConsumed != nullptr) *pConsumed = TRUE;
  PullEngine();
  if (m_pCurPage == nullptr || m_pImeState == nullptr || m_hText == -1) return FALSE;
  // 1. A focused object first loses the focus; left and right then only
  // put the cursor before or after it.
  BOOL bObjectFocused = FALSE;
  if (m_pCurObject != nullptr && m_pCurObject->IsFocusable() && m_pCurObject->IsFocused()) {
    bObjectFocused = TRUE;
    const int at = m_curObjectPos;
    UnfocusCurObject();
    if (type == EV_KEY_RELEASED && (code == VK_HP_LEFT || code == VK_HP_RIGHT)) {
      if (code == VK_HP_LEFT) {
        PlaceCursorForKey(at);
      } else {
        const int after = at + 1;
        const BOOL bPageEnd = after == m_curPageOffset + m_pCurPage->length;
        if (bPageEnd && m_curPageNum + 1 < m_pageCount) {
          if (m_bBlock || m_inputMode == EDIT_INPUTMODE_SYMBOL) return FALSE;
          SetCurPage(m_curPageNum + 1);
          HandPageToEngine(0);
          m_bCursorPlacedByKey = TRUE;
        } else {
          PlaceCursorForKey(after);
        }
      }
      SetCurTextObject();
      FixBlockingOnAndOffWhenCursorMoved();
      return TRUE;
    }
  }
  // 2.
  if (m_pCurObject == nullptr) SetCurTextObject();
  const int pos = m_curPos;
  const WsEditInputMode mode = m_inputMode;
  BOOL bMoved = FALSE;
  if (type == EV_KEY_RELEASED) {
    // 3.
    switch (code) {
      case VK_HP_DOWN:
      case VK_HP_WHEEL_CW:
        bMoved = CursorMoveWhenDownKeyReleased(mode, pos, bObjectFocused);
        break;
      case VK_HP_UP:
      case VK_HP_WHEEL_CCW:
        bMoved = CursorMoveWhenUpKeyReleased(mode, pos);
        break;
      case VK_HP_LEFT:
        bMoved = CursorMoveWhenLeftKeyReleased(mode, pos);
        break;
      case VK_HP_RIGHT:
        bMoved = CursorMoveWhenRightKeyReleased(mode, pos);
        break;
      case VK_HP_SIDEUP:
        bMoved = CursorMoveWhenSideUpKeyReleased(mode, pos);
        break;
      case VK_HP_SIDEDOWN:
        bMoved = CursorMoveWhenSideDownKeyReleased(mode, pos);
        break;
      default:
        return FALSE;
    }
    if (!bMoved) return FALSE;
  } else if (type == EV_KEY_LONGPRESSED) {
    // 4.
    if (code == VK_HP_WHEEL_CW || code == VK_HP_DOWN || code == VK_HP_RIGHT) {
      if (pos < GetTotalLength()) {
        if (!CursorMoveWhenRightDownKeyLongPressed(pos)) return FALSE;
      } else if (mode == EDIT_INPUTMODE_T9 && WmImeGetWordLen(m_pImeState) > 0) {
        // At the end a predictive word under composition takes the key.
        WmImeProcessKeyEventWithKeyCode(m_pImeState, code, TRUE);
      } else {
        return FALSE;
      }
    } else if (code == VK_HP_WHEEL_CCW || code == VK_HP_LEFT || code == VK_HP_UP) {
      if (!CursorMoveWhenLeftUpKeyLongPressed(pos)) return FALSE;
    }
  } else {
    return FALSE;
  }
  // 6.
  FixBlockingOnAndOffWhenCursorMoved();
  return TRUE;
}

BOOL CWsEditArea::CursorMoveWhenLeftKeyReleased(WsEditInputMode mode, int pos) {
  if (pos == 0) return FALSE;
  if (pos == m_curPageOffset && m_curPageNum > 0) {
    // The start of the page: the previous page becomes current, the cursor
    // at its end (the same place of the whole text).
    if (m_bBlock || mode == EDIT_INPUTMODE_SYMBOL) return FALSE;
    SetCurPage(m_curPageNum - 1);
    PlaceCursorForKey(pos);
    return TRUE;
  }
  CObjectInfo* pObj = GetObjectAt(pos - 1);
  if (pObj == nullptr) {
    PlaceCursorForKey(pos - 1);  // text: one character left
    return TRUE;
  }
  const WmObjectType kind = pObj->GetType();
  if (kind != WM_OBJECT_EMOTICON) {
    // An image, thumbnail or page line: not into a text-only selection;
    // it takes the focus when it can and no selection runs.
    if (IsTextOnlySelection()) return FALSE;
    PlaceCursorForKey(pos - 1);
    m_pCurObject = pObj;
    m_curObjectPos = pos - 1;
    if (!m_bBlock && pObj->IsFocusable()) {
      pObj->SetFocus(TRUE);
      RebuildTextObject();
    }
    return TRUE;
  }
  PlaceCursorForKey(pos - 1);  // an emoticon: the cursor at its start
  return TRUE;
}

BOOL CWsEditArea::CursorMoveWhenRightKeyReleased(WsEditInputMode mode, int pos) {
  if (pos >= GetTotalLength()) {
    // At the end a word under composition ends; otherwise nothing.
    if (WmImeGetWordLen(m_pImeState) == 0) return FALSE;
    WmImeProcessKeyEventWithKeyCode(m_pImeState, VK_HP_RIGHT, FALSE);
    m_bCursorPlacedByKey = TRUE;
    return TRUE;
  }
  if (pos == m_curPageOffset + m_pCurPage->length && m_curPageNum + 1 < m_pageCount) {
    // The end of the page: the next page becomes current, the cursor at
    // its start.
    if (m_bBlock || mode == EDIT_INPUTMODE_SYMBOL) return FALSE;
    SetCurPage(m_curPageNum + 1);
    PlaceCursorForKey(pos);
    return TRUE;
  }
  CObjectInfo* pObj = GetObjectAt(pos);
  if (pObj != nullptr && pObj->GetType() != WM_OBJECT_EMOTICON) {
    if (IsTextOnlySelection()) return FALSE;
    PlaceCursorForKey(pos + 1);
    m_pCurObject = pObj;
    m_curObjectPos = pos;
    if (!m_bBlock && pObj->IsFocusable()) {
      pObj->SetFocus(TRUE);
      RebuildTextObject();
    }
    return TRUE;
  }
  PlaceCursorForKey(pos + 1);
  return TRUE;
}

BOOL CWsEditArea::CursorMoveWhenUpKeyReleased(WsEditInputMode mode, int pos) {
  if (pos == 0) return FALSE;
  if (mode == EDIT_INPUTMODE_SYMBOL && !m_bOnVirtualKeypad) return TRUE;
  int to = TextMoveCursor(pos, EA_MOVE_UP);
  if (m_bBlock) {
    if (to < m_curPageOffset) to = m_curPageOffset;
  } else if (to < m_curPageOffset) {
    EndComposition();
  }
  if (IsTextOnlySelection()) {
    const int kind = GetObjectTypeAt(to);
    if (kind == -1) return FALSE;
    if (kind == WM_OBJECT_IMAGE || kind == WM_OBJECT_THUMBNAIL) to++;
  }
  PlaceCursorForKey(to);
  return TRUE;
}

BOOL CWsEditArea::CursorMoveWhenDownKeyReleased(WsEditInputMode mode, int pos,
                                                BOOL bObjectFocused) {
  const int total = GetTotalLength();
  if (pos >= total && !bObjectFocused) return FALSE;
  if (mode == EDIT_INPUTMODE_SYMBOL && !m_bOnVirtualKeypad) return TRUE;
  int to = TextMoveCursor(pos, EA_MOVE_DOWN);
  const int pageEnd = m_curPageOffset + m_pCurPage->length;
  if (m_bBlock) {
    if (to > pageEnd) to = pageEnd;
  } else if (to >= pageEnd && m_curPageNum + 1 < m_pageCount) {
    // The end of the page: the page holding the new place becomes current.
    EndComposition();
    SetCurPage(GetPageNum(to));
  }
  if (IsTextOnlySelection() && to > 0) {
    to--;
    const int kind = GetObjectTypeAt(to);
    if (kind != WM_OBJECT_IMAGE && kind != WM_OBJECT_THUMBNAIL && kind != WM_OBJECT_PAGELINE) to++;
  }
  PlaceCursorForKey(to);
  return TRUE;
}

BOOL CWsEditArea::SideMove(WsEditInputMode mode, int pos, BOOL bUp) {
  const int total = GetTotalLength();
  if (bUp ? pos == 0 : pos >= total) return FALSE;
  if (mode == EDIT_INPUTMODE_SYMBOL && !m_bOnVirtualKeypad) return TRUE;
  int lo = 0, hi = total;
  if (IsTextOnlySelection()) {
    lo = TextOnlyBackwardLimit();
    hi = TextOnlyForwardLimit();
  }
  int to =
      TextMoveCursor(pos, m_bBlock ? (bUp ? EA_MOVE_SELECTION_PAGE_UP : EA_MOVE_SELECTION_PAGE_DOWN)
                                   : (bUp ? EA_MOVE_COMPOSER_PAGE_UP : EA_MOVE_COMPOSER_PAGE_DOWN));
  const int pageStart = m_curPageOffset, pageEnd = m_curPageOffset + m_pCurPage->length;
  if (m_bBlock) {
    if (to < pageStart) to = pageStart;
    if (to > pageEnd) to = pageEnd;
  } else {
    const int newPage = GetPageNum(to);
    const int newPageEnd = GetPageOffset(newPage) + GetPage(newPage)->length;
    if (bUp ? to < pageStart : to == newPageEnd) EndComposition();
    SetCurPage(newPage);
  }
  if (IsTextOnlySelection()) {
    if (to < lo) to = lo;
    if (to > hi) to = hi;
  }
  PlaceCursorForKey(to);
  return TRUE;
}

BOOL CWsEditArea::CursorMoveWhenSideUpKeyReleased(WsEditInputMode mode, int pos) {
  return SideMove(mode, pos, TRUE);
}

BOOL CWsEditArea::CursorMoveWhenSideDownKeyReleased(WsEditInputMode mode, int pos) {
  return SideMove(mode, pos, FALSE);
}

BOOL CWsEditArea::CursorMoveWhenLeftUpKeyLongPressed(int pos) {
  if (pos == 0) return FALSE;
  const int lo = IsTextOnlySelection() ? TextOnlyBackwardLimit() : 0;
  // A single letter being composed in the alphabet mode is remembered.
  const BOOL bLetter = m_inputMode == EDIT_INPUTMODE_ALPHA && WmImeGetWordLen(m_pImeState) == 1;
  int to = TextMoveCursor(pos, EA_MOVE_FIRST);
  if (m_bBlock) {
    if (to < m_curPageOffset) to = m_curPageOffset;
  } else if (to < m_curPageOffset && bLetter) {
    EndComposition();
  }
  if (IsTextOnlySelection() && to < lo) to = lo;
  if (to == pos) return FALSE;
  PlaceCursorForKey(to);
  return TRUE;
}

BOOL CWsEditArea::CursorMoveWhenRightDownKeyLongPressed(int pos) {
  const int hi = IsTextOnlySelection() ? TextOnlyForwardLimit() : GetTotalLength();
  const BOOL bLetter = m_inputMode == EDIT_INPUTMODE_ALPHA && WmImeGetWordLen(m_pImeState) == 1;
  int to = TextMoveCursor(pos, EA_MOVE_END);
  const int pageEnd = m_curPageOffset + m_pCurPage->length;
  if (m_bBlock) {
    if (to > pageEnd) to = pageEnd;
  } else {
    if (bLetter) EndComposition();
    SetCurPage(GetPageNum(to));
  }
  if (IsTextOnlySelection() && to > hi) to = hi;
  if (to == pos) return FALSE;
  PlaceCursorForKey(to);
  return TRUE;
}

BOOL CWsEditArea::CursorMoveForReadOnly(UINT16 type, UINT16 code, BOOL* pConsumed) {
  if (pConsumed != nullptr) *pConsumed = TRUE;
  if (!ASSERT_TEXT(m_hText != INVALID_HOBJ, "m_hText != INVALID_HOBJ")) return FALSE;
  PullEngine();
  if (m_pCurPage == nullptr || m_pImeState == nullptr) return FALSE;
  WmTextMakeInfo(m_hText);
  const int total = GetTotalLength();
  const int n = GetTextLineCount();
  const int lh = WmTextLineGetHeight(m_hText);
  const int d = lh > 0 ? m_dspTextRect.h / lh : n;
  const int pos = m_curPos;
  const BOOL bSymbol = m_inputMode == EDIT_INPUTMODE_SYMBOL;
  auto lineOf = [this, n](int at) {
    const int l = WmTextLineGetIndex(m_hText, at);
    return l == WM_TEXT_NO_LINE ? (n > 0 ? n - 1 : 0) : l;
  };
  auto firstLine = [this, lh]() { return lh > 0 ? GetScrollY() / lh : 0; };
  // A line brought to the top never shows past the text's last page.
  auto lineToTop = [this](int at) {
    WmSetFirstDisplayLineFromIndex(m_hText, at);
    const int max = GetTextLinesTotalHeight() - m_dspTextRect.h;
    if (GetScrollY() > max) WmTextLineSetFirstDisplayY(m_hText, max > 0 ? max : 0);
  };
  const BOOL bDown = code == VK_HP_DOWN || code == VK_HP_WHEEL_CW;
  const BOOL bUp = code == VK_HP_UP || code == VK_HP_WHEEL_CCW;
  if (d >= n) {
    // All lines fit; a text taller than its rectangle still goes back to
    // its start on the way up.
    if (GetTextLinesTotalHeight() > m_dspTextRect.h && type == EV_KEY_RELEASED &&
        (bUp || code == VK_HP_SIDEUP)) {
      PlaceCursorForKey(0);
      return TRUE;
    }
    return FALSE;
  }
  int to = pos;
  if (type == EV_KEY_RELEASED) {
    if (bDown) {
      if (pos >= total) return FALSE;
      if (bSymbol) return TRUE;
      if (lineOf(pos) < d) {
        // Down to line d, each line brought to the top on the way.
        while (lineOf(to) < d && to < total) {
          to = TextMoveCursor(to, EA_MOVE_DOWN);
          lineToTop(to);
        }
      } else {
        if (firstLine() >= n - d) return FALSE;
        to = TextMoveCursor(to, EA_MOVE_DOWN);
      }
    } else if (bUp) {
      if (pos == 0) return FALSE;
      if (bSymbol) return TRUE;
      if (firstLine() >= n - d) {
        // Up line by line until the last page is left.
        while (firstLine() >= n - d && to > 0) {
          to = TextMoveCursor(to, EA_MOVE_UP);
          lineToTop(to);
        }
      } else if (lineOf(pos) < d) {
        to = 0;
      } else {
        to = TextMoveCursor(to, EA_MOVE_UP);
      }
    } else if (code == VK_HP_SIDEUP || code == VK_HP_SIDEDOWN) {
      const BOOL bSideUp = code == VK_HP_SIDEUP;
      if (bSideUp ? pos == 0 : pos >= total) return FALSE;
      if (bSymbol) return TRUE;
      to = TextMoveCursor(pos, bSideUp ? EA_MOVE_PAGE_UP : EA_MOVE_PAGE_DOWN);
    } else {
      return FALSE;
    }
  } else if (type == EV_KEY_LONGPRESSED) {
    if (bSymbol) return FALSE;
    if (bDown) {
      if (pos >= total) return FALSE;
      to = TextMoveCursor(pos, EA_MOVE_END);
    } else if (bUp) {
      if (pos == 0) return FALSE;
      to = TextMoveCursor(pos, EA_MOVE_FIRST);
    } else {
      return FALSE;
    }
  } else {
    return FALSE;
  }
  PlaceCursorForKey(to);
  return TRUE;
}

// ---- The multi-tap time-out -------------------------------------------------------------------

BOOL CWsEditArea::ABCTimeOut(HWIN hWin) {
  const HWIN hFocus = EaKeyMgr()->GetFocusWindow(GetDestinationScreen());
  if (!EaKeyMgr()->IsWindowValid(hFocus)) {
    _SysSaveAssertMsg("CWsEditArea::ABCTimeOut : hFocusWindow = %d\n", (int)hFocus);
    REQUIRE_TEXT(FALSE, "getManager->IsWindowValid(hFocusWindow)");
    return FALSE;
  }
  VEZU::CWmWindow* pFocus = EaKeyMgr()->GetWindow(hFocus);
  VEZU::CWmWindow* pWin = EaKeyMgr()->GetWindow(hWin);
  SysDebugPrintf(WS_CODE_INFO, "CWsEditArea::ABCTimeOut(): [%s %s hWin: %d]\n",
                 pWin != nullptr ? pWin->GetEventHanderName() : "",
                 pWin != nullptr ? pWin->GetWindowTypeName() : "", (int)hWin);
  if (pWin == nullptr || pWin->GetWindowType() != WINDOW_EDITAREA) return TRUE;
  DeleteTimer(m_pAbcTimer);
  if (!m_bInit) return TRUE;
  // Only a tapped letter (or spelling) is committed, through the
  // composition-end key; a predictive word stays open for the next key.
  const BOOL bTapped = m_inputMode == EDIT_INPUTMODE_ALPHA ||
                       m_inputMode == EDIT_INPUTMODE_CHINESE_Pinyin ||
                       m_inputMode == EDIT_INPUTMODE_ALPHA_SEA;
  if (bTapped && m_hText != -1 && TextIsBlock(m_hText)) {
    WmEvent e = {};
    e.key.type = EV_KEY_RELEASED;
    e.key.hDestEventHandler = pFocus->GetEventHandler();
    e.key.hDestWindow = hFocus;
    e.key.keyCode = VK_HP_COMPOSITION_END;
    KeyPressed(GetWmState(), e);
    if (!EaKeyMgr()->IsWindowValid(hFocus)) return TRUE;
  }
  EaKeyMgr()->NotifyWindow(hFocus, hFocus, EDITAREA_NOTIFY_TIMEOUT, 0, 0, nullptr);
  return TRUE;
}
