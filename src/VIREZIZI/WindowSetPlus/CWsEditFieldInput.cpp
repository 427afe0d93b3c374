// The edit field's key and touch input (CWsEditField.h): which keys reach
// the input engine, which turns them into text per mode (multi-tap and
// predictive letters on the 12-key pad, letters of a QWERTY keyboard,
// numbers, symbols), the clear key with its repeat, cursor movement, the
// multi-tap time-out, focus changes, and touches that place, drag and
// flick the cursor.
//
// Relies on the widget conventions, the window core, the graphics core,
// the input engine, the text engine's UCS-2 functions
// and the application sound service.
#include <cstring>

#include "CWsEditField.h"
#include "CWsEditOverlayWordCompletionWindow.h"
#include "CWsMain.h"
#include "WmGrpInterfaceCIF.h"
#include "WsEditCIF.h"
#include "WsEditChnCommonCIF.h"
#include "appsnd/AppSnd.h"
#include "wmtext/WmIme.h"
#include "wmtext/WmText.h"

namespace {

VEZU::CWmWindowManager* EfInMgr() { return VEZU::CWmWindowManager::GetInstance(); }

constexpr INT32 kEfTouchSound = 46;    // effect sound of a touch on the field
constexpr INT32 kEfFullSound = 50;     // effect sound of a refused character
constexpr int kEfOverlayKind = 2;      // word-completion overlay style of an edit field
constexpr UINT16 kEfVkLang225 = 225;   // the Vietnamese keyboard's symbol key
constexpr UINT16 kEfVkLanguage = 228;  // the slide-out keyboard's language key
// The engine's report of a changed slide-out keyboard mode.
constexpr UINT16 kEfQwertyModeChanged = 0x400;

BOOL EfIsDigit(UINT16 code) { return code >= '0' && code <= '9'; }

// Whether a released key that the Chinese front end left goes on to the
// engine: the predictive categories (1, 3, 5, 6, 7) spell through the front
// end, which leaves the engine space, the punctuation and the keyboard's
// FN and Enter (and, in pinyin, "1" and the end of a composition); the
// other categories leave it "#" (and, in pinyin, "1"). In character
// selection pinyin keeps even those.
BOOL EfChineseKeyToEngine(WsEditInputMode mode, int method, BOOL bCharSelect, UINT16 code) {
  const BOOL bPinyin = mode == EDIT_INPUTMODE_CHINESE_Pinyin;
  if (method == 1 || method == 3 || method == 5 || method == 6 || method == 7) {
    const BOOL bBoth = code == 32 || code == 92 || code == VK_HP_FN || code == VK_HP_ENTER ||
                       code == VK_HP_POINT || code == VK_HP_COMMA;
    if (!bPinyin) return bBoth;
    return !bCharSelect && (bBoth || code == '1' || code == EDITFIELD_KEY_COMPOSITION_END);
  }
  if (code == '#') return TRUE;
  return bPinyin && code == '1' && !bCharSelect;
}

BOOL EfIsPrintable(UINT16 code) {
  return code == 32 || code == 35 || code == 42 || code == 43 || EfIsDigit(code) ||
         (code >= 65 && code <= 90) || code == 92 || code == 203 || code == 207;
}

}  // namespace

BOOL CWsEditField::IsValidKeyCode(UINT16 code) const {
  const BOOL bInvalid = code == 2 || code == 3 || code == 4 || code == 5 || code == 7 ||
                        code == 25 || code == EDITFIELD_KEY_UP || code == EDITFIELD_KEY_DOWN ||
                        code == 205 || code == 212 || code == 213 || code == 214 ||
                        (code >= 1104 && code <= 1178) || code == 1223 || code == 1227 ||
                        code == 1232 || (code >= 1482 && code <= 1485) ||
                        (code == EDITFIELD_KEY_ENTER && !m_bUseCR);
  if (bInvalid) SysDebugPrintf(WS_CODE_ERR, "CWsEditField::IsInvalidKeyCode: invalid key code.\n");
  return !bInvalid;
}

// The engine over the line with the field's mode, key type and case; an
// open composition stays open while the engine already shows the line.
void CWsEditField::AttachEngine() {
  const int limit = m_line.limit < WS_EDITFIELD_TEXT_MAX ? m_line.limit : WS_EDITFIELD_TEXT_MAX;
  if (WmImeGetText(m_pImeState) != m_line.text ||
      WmImeGetTextLength(m_pImeState) != m_line.length || WmImeGetMaxLength(m_pImeState) != limit)
    WmImeChangeBuffer(m_pImeState, m_line.text, limit);
  if (WmImeGetCursorPos(m_pImeState) != m_line.cursor)
    WmImeSetCursorPos(m_pImeState, m_line.cursor);
  UINT16 mode = ConvertImeInputMode(m_inputMode);
  switch (m_inputMode) {
    case EDIT_INPUTMODE_NUMERIC:
    case EDIT_INPUTMODE_NUMERIC_SEA:
      mode = INPUTMODE_NUMBER;
      break;
    case EDIT_INPUTMODE_FN:
    case EDIT_INPUTMODE_FN_LOCK:
      // On a full keyboard the FN flags make numbers of the letter mode
      // under them, which stays; otherwise FN is plain number entry.
      if (WmImeGetQwertyFlag(m_pImeState, T9QWERTY_ON_FN_KEY) != 0 ||
          WmImeGetQwertyFlag(m_pImeState, T9QWERTY_ON_FN_LOCK) != 0)
        mode = WmImeGetMode(m_pImeState);
      else
        mode = INPUTMODE_NUMBER;
      break;
    case EDIT_INPUTMODE_SYMBOL:
    case EDIT_INPUTMODE_SYMBOL_SEA:
      mode = INPUTMODE_SYMBOL;
      break;
    default:
      break;
  }
  if (WmImeGetMode(m_pImeState) != mode) WmImeChangeMode(m_pImeState, mode);
  const BOOL bQwerty = m_inputType == EDIT_INPUTTYPE_QWERTY ||
                       m_inputType == EDIT_INPUTTYPE_HARD_QWERTY ||
                       m_inputMode == EDIT_INPUTMODE_QWERTY;
  const INT32 keyType = bQwerty ? WM_IME_KEYTYPE_QWERTY : WM_IME_KEYTYPE_NORMAL;
  if (WmImeGetInputKeyType(m_pImeState) != keyType) WmImeSetInputKeyType(m_pImeState, keyType);
  const UINT16 caps = WmImeGetCapsMode(m_pImeState);
  const UINT16 wanted = (UINT16)((caps & ~(0x0Fu | CAPSMODE_LOCK)) | (UINT16)m_letterMode |
                                 (m_bLetterLock ? CAPSMODE_LOCK : 0));
  if (caps != wanted) WmImeSetCapsMode(m_pImeState, wanted);
}

// The line after the engine edited it: text length, cursor, the open
// composition (with the key that opened it and the multi-tap timer) and
// the case the engine left.
void CWsEditField::TakeEngine(UINT16 code) {
  int length = WmImeGetTextLength(m_pImeState);
  if (length < 0) length = 0;
  if (length > WS_EDITFIELD_TEXT_MAX) length = WS_EDITFIELD_TEXT_MAX;
  int cursor = WmImeGetCursorPos(m_pImeState);
  if (cursor < 0 || cursor > length) cursor = length;
  m_line.length = length;
  m_line.text[length] = 0;
  m_line.cursor = cursor;
  const int word = WmImeGetWordLen(m_pImeState);
  if (word > 0 && word <= cursor) {
    const int start = cursor - word;
    if (m_line.bComposing && m_line.composeStart == start && m_line.composeKey == code) {
      m_line.composeTaps++;
    } else {
      m_line.composeKey = code;
      m_line.composeTaps = 0;
    }
    m_line.bComposing = TRUE;
    m_line.composeStart = start;
    StartTimer(m_pAbcTimer, "EditFieldAbcTimer", EDITFIELD_TIMEOUT_PERIOD);
  } else if (m_line.bComposing) {
    CommitComposition();
  }
  if (!m_bLetterLock) {
    const INT32 alphabet = WmImeGetAlphabetMode(m_pImeState);
    if (alphabet >= EDIT_LETTERMODE_SMALL && alphabet <= EDIT_LETTERMODE_CAPITAL &&
        alphabet != m_letterMode) {
      m_letterMode = (WsEditLetterMode)alphabet;
      RedrawIndicator();  // a spent shift shows at once
    }
  }
  RecomputeRemain();
  RebuildDisplayText();
  FollowEngineReport();
}

void CWsEditField::FollowEngineReport() {
  const UINT16 bits = WmImeGetCurrentStateInfo(m_pImeState);
  // A word the dictionary does not know offers the user dictionary, which
  // goes again with the next word it knows.
  if ((bits & T9STATINFO_NO_MATCHWORD) != 0)
    TurnOnUdb(TRUE);
  else if (IsUdbTurnedOn())
    TurnOnUdb(FALSE);
  BOOL bIndicator = (bits & (T9STATINFO_LANGUAGE_CHANGED | kEfQwertyModeChanged)) != 0;
  if ((bits & (T9STATINFO_MODE_CHANGED | T9STATINFO_CAPSMODE_CHANGED)) != 0) {
    // The application learns the mode and case the engine moved to (a
    // shift spent on one letter, a mode the engine switched itself).
    bIndicator = TRUE;
    if (!NotifySelf(EDIT_NOTIFY_MODE_CHANGED, ModeChangedCode(m_inputMode), m_letterMode)) return;
  }
  if (!bIndicator) return;
  SetIndicatorChanged(TRUE);
  if (m_bDrawIndicator) RedrawIndicator();
  // The next editor starts in the language and mode the engine took.
  WsSaveInputModeForSEA(GetHandle());
}

// One key through the input engine; TRUE when the text or the cursor
// changed.
BOOL CWsEditField::TypeKey(UINT16 code, BOOL bLong) {
  if (m_pImeState == nullptr) return FALSE;
  const BOOL bPassword =
      (GetWindowStyle() & (EDITFIELD_STYLE_PASSWORD | EDITFIELD_STYLE_PASSWORD_EXTRA_SYMBOL)) != 0;
  if (code == EDITFIELD_KEY_CLEAR && m_line.bBlock && m_line.blockStart != m_line.cursor)
    return DeleteRange(m_line.blockStart, m_line.cursor);
  if (code != EDITFIELD_KEY_CLEAR && code != EDITFIELD_KEY_LEFT && code != EDITFIELD_KEY_RIGHT &&
      code != EDITFIELD_KEY_COMPOSITION_END && m_line.bBlock && m_line.blockStart != m_line.cursor)
    DeleteRange(m_line.blockStart, m_line.cursor);  // typing replaces the selection
  AttachEngine();
  WmImeResetStateInfo(m_pImeState);
  const int oldLength = m_line.length, oldCursor = m_line.cursor;
  const BOOL bWasComposing = m_line.bComposing;
  const MCHAR oldChar = oldCursor > 0 ? m_line.text[oldCursor - 1] : 0;
  if (WmImeProcessKeyEventWithKeyCode(m_pImeState, code, bLong) == 0) return FALSE;
  TakeEngine(code);
  const BOOL bTextSame = m_line.length == oldLength && m_line.cursor == oldCursor &&
                         (oldCursor == 0 || m_line.text[oldCursor - 1] == oldChar);
  if (bTextSame && WmImeGetLastError(m_pImeState) == IME_ERROR_FULL) {
    __AppSndPlayEffectSound(kEfFullSound, nullptr, nullptr, FALSE);
    return FALSE;
  }
  if (m_line.cursor != oldCursor || m_line.length != oldLength) m_line.bBlock = FALSE;
  if (bPassword && m_line.length > oldLength && !m_line.bComposing) ShowLastPasswordChar();
  if (code == EDITFIELD_KEY_LEFT || code == EDITFIELD_KEY_RIGHT) ScrollToCursor();
  return !bTextSame || bWasComposing != m_line.bComposing;
}

BOOL CWsEditField::HandleKey(UINT16 type, UINT16 code, BOOL bFromField) {
  PullEngine();
  const HWIN hWin = GetHandle();
  if (!m_bInit) {
    SysDebugPrintf(WS_CODE_ERR, "CWsEditField::keyPressed: edit info is not initialized!!\n");
    return TRUE;
  }
  if (!bFromField && IsLinkedToVirtualKeyPad() && !IsVirtualKeypadKeyEvent() &&
      code != EDITFIELD_KEY_COMPOSITION_END) {
    // While an on-screen keypad drives the field only its keys count.
    SysDebugPrintf(WS_CODE_ERR,
                   "CWsEditField::keyPressed: Virtual keypad is valid, so Edit key event is "
                   "blocked! \n");
    return TRUE;
  }
  if (!(IsFocused() || m_inputMode == EDIT_INPUTMODE_SYMBOL) || !IsValidKeyCode(code)) return TRUE;
  if (type == EV_KEY_RELEASED && m_remainCalc != nullptr && RefusedByFullField(code)) return TRUE;
  // Past the full-field rule the keyboard's Thai letters and its
  // preconfigured language key take their language codes.
  if (m_inputType == EDIT_INPUTTYPE_HARD_QWERTY) code = QwertyLanguageKeyCode(type, code);
  BOOL bChanged = FALSE;
  if (type == EV_KEY_PRESSED) {
    return TRUE;  // the key is treated on release
  } else if (type == EV_KEY_RELEASED) {
    if (m_bLongPressed) {
      m_bLongPressed = FALSE;
      ResetKeyAcceleratorInfo();
      return TRUE;
    }
    if (code == kEfVkLanguage) return LanguageKey(code);
    if (code == VK_HP_CAPSLOCK && m_inputType == EDIT_INPUTTYPE_HARD_QWERTY && CapsLockKey(code))
      return TRUE;
    if (code == EDITFIELD_KEY_CLEAR && m_line.length == 0) {
      NotifySelf(EDITFIELD_NOTIFY_CLEAR_IN_EMPTY_TEXT);
      return TRUE;
    }
    if (code == '#' && m_line.length == 0 && m_inputOption == EDIT_INPUTOPTION_FILENAME &&
        m_inputMode != EDIT_INPUTMODE_ALPHA && m_inputMode != EDIT_INPUTMODE_ALPHA_SEA) {
      __AppSndPlayEffectSound(kEfFullSound, nullptr, nullptr, FALSE);
      return TRUE;
    }
    if ((EfIsDigit(code) || code == '#') && m_line.bBlock) {
      DeleteText(m_line.blockStart, m_line.cursor);
      if (!NotifySelf(EDITFIELD_NOTIFY_BLOCK_SELECT_OFF)) return TRUE;
      bChanged = TRUE;
    }
    bChanged = TypeKey(code, FALSE) || bChanged;
  } else if (type == EV_KEY_LONGPRESSED) {
    if (m_bLongPressed && !IsKeyAcceleratorStarted()) return TRUE;
    if (code == EDITFIELD_KEY_CLEAR && IsKeyAcceleratorEnabled()) {
      bChanged = ProcessLongAcceleratorEvent(code);
      if (!EfInMgr()->IsWindowValid(hWin)) return TRUE;
    } else if (code == EDITFIELD_KEY_LEFT) {
      if (m_line.cursor != 0) bChanged = SetCursorPosByCompute(0);
    } else if (code == EDITFIELD_KEY_RIGHT) {
      if (m_line.cursor != m_line.length) bChanged = SetCursorPosByCompute(m_line.length);
    } else {
      bChanged = TypeKey(code, TRUE);
    }
    m_bLongPressed = TRUE;
  } else {
    return TRUE;
  }
  if (type == EV_KEY_RELEASED) FollowWordCompletion(code);
  if (!EfInMgr()->IsWindowValid(hWin)) return TRUE;
  if (bChanged) {
    ScrollToCursor();
    Redraw();
    if (EfInMgr()->IsWindowValid(hWin)) NotifySelf(EDIT_NOTIFY_CHAR_COMPOSITIONED, code);
  }
  return TRUE;
}

BOOL CWsEditField::RefusedByFullField(UINT16 code) {
  // A full field swallows the keys that type with the "full" sound: the
  // slide-out keyboard's printable keys, on the other keypads space, "#"
  // and the digits. A letter being composed may still change by its own
  // key; in predictive input only "0" (the next word) goes on.
  const BOOL bChecked = m_inputType == EDIT_INPUTTYPE_HARD_QWERTY
                            ? EfIsPrintable(code)
                            : code == 32 || code == '#' || EfIsDigit(code);
  if (m_line.remain == 0 && bChecked && RefuseKeyOfFullText(code, m_line.bComposing)) return TRUE;
  m_nPrevKeyCode = code;
  return FALSE;
}

void CWsEditField::EndPinyinSymbolInput() {
  // A symbol entered from pinyin ends: the front end goes back to pinyin.
  if (!m_bInputSymbolInPY) return;
  WsSetEditChnCommonInputMode(GetHandle(), EDIT_INPUTMODE_CHINESE_Pinyin, FALSE);
  m_bInputSymbolInPY = FALSE;
}

BOOL CWsEditField::LanguageKey(UINT16 code) {
  const HWIN hWin = GetHandle();
  const BOOL bPassword =
      (GetWindowStyle() & (EDITFIELD_STYLE_PASSWORD | EDITFIELD_STYLE_PASSWORD_EXTRA_SYMBOL)) != 0;
  QwertyLanguageSwitch(m_bNoLangChange || bPassword);
  if (!EfInMgr()->IsWindowValid(hWin)) return TRUE;
  m_line.bBlock = FALSE;  // the selection belongs to the old letters
  if (CWsEditOverlayWordCompletionWindow* pOverlay =
          CWsEditOverlayWordCompletionWindow::FromHandle(GetOverlayWordCompletionWindow()))
    pOverlay->Reload(code);
  m_IsHQLanguagePress = FALSE;
  Redraw();
  return TRUE;
}

BOOL CWsEditField::CapsLockKey(UINT16 code) {
  if (!QwertyCapsLockSwitch(code)) return FALSE;
  const HWIN hMain = EfInMgr()->GetMainWindowHandle(GetHandle());
  if (EfInMgr()->IsWindowValid(hMain)) {
    EfInMgr()->_DrawWindow(hMain, TRUE, __FILE__, __LINE__);
    if (EfInMgr()->IsWindowValid(hMain)) EfInMgr()->ShowWindow(hMain);
  }
  return TRUE;
}

void CWsEditField::FollowWordCompletion(UINT16 code) {
  // Predictive input shows the engine's words beside the cursor after every
  // released key; other modes hide an overlay that is up.
  CWsEditOverlayWordCompletionWindow* pOverlay =
      CWsEditOverlayWordCompletionWindow::FromHandle(GetOverlayWordCompletionWindow());
  if (m_inputMode != EDIT_INPUTMODE_T9 && m_inputMode != EDIT_INPUTMODE_T9_SEA) {
    if (pOverlay != nullptr) pOverlay->Hide();
    return;
  }
  if (pOverlay != nullptr) {
    pOverlay->Reload(code);
    return;
  }
  pOverlay = CWsEditOverlayWordCompletionWindow::Create(kEfOverlayKind, GetHandle(), code);
  if (pOverlay == nullptr) return;
  const HWIN hOverlay = pOverlay->GetHandle();
  SetOverlayWordCompletionWindow(hOverlay);
  EfInMgr()->_DrawWindow(hOverlay, TRUE, __FILE__, __LINE__);
  EfInMgr()->ShowWindow(hOverlay);
}

BOOL CWsEditField::KeyPressed(WmState* pState, const WmEvent& event) {
  const HWIN hWin = GetHandle();
  const BOOL bResult = KeyProcess(pState, event);
  // Any released key but "1" ends a symbol being entered from pinyin.
  if (event.key.type == EV_KEY_RELEASED && event.key.keyCode != '1' &&
      EfInMgr()->IsWindowValid(hWin) && GetWindowType() == WINDOW_EDITFIELD)
    EndPinyinSymbolInput();
  return bResult;
}

BOOL CWsEditField::KeyProcess(WmState* pState, const WmEvent& event) {
  (void)pState;
  if (GetWindowType() != WINDOW_EDITFIELD) {
    SysDebugPrintf(WS_CODE_ERR, "CWsEditField::keyPressed: window type isn't EditField!\n");
    return FALSE;
  }
  UINT16 code = event.key.keyCode;
  if (m_inputType == EDIT_INPUTTYPE_HARD_QWERTY && m_bInit) {
    // The slide-out keyboard: its pre-step first (FN, mail, the keys that
    // reach the symbols), then its backspace is the clear key.
    const HWIN hWin = GetHandle();
    // FN waits while the add-word window is open.
    if (code == VK_HP_FN && GetOnOverlayAddWord()) return TRUE;
    if (GetLanguage() == LOC_LANG_VIETNAMESE && code == VK_HP_SYM) code = kEfVkLang225;
    const BOOL bQwertyResult =
        QwertyPreStep(event.key.type, code, IsFocused(),
                      m_line.bBlock && m_line.blockStart != m_line.cursor, FALSE);
    if (!EfInMgr()->IsWindowValid(hWin)) return TRUE;
    if (code == VK_HP_BACKSPACE) code = EDITFIELD_KEY_CLEAR;
    if (event.key.type == EV_KEY_PRESSED && bQwertyResult && code == VK_HP_FN) {
      // The mode follows the engine's FN flags: FN, FN lock, or the
      // letters again.
      GetInputModeByCompute();
      RedrawIndicator();
      Redraw();
      return TRUE;
    }
  }
  // Handwriting: recognised characters and the handwriting keypad's keys
  // have their own processing; the clear key and the arrows edit as usual.
  if ((m_inputType == EDIT_INPUTTYPE_HWR || m_inputType == EDIT_INPUTTYPE_HWR_CONTINUOUS ||
       m_inputType == EDIT_INPUTTYPE_HWR_FULLSCREEN) &&
      code != EDITFIELD_KEY_CLEAR && code != EDITFIELD_KEY_LEFT && code != EDITFIELD_KEY_RIGHT &&
      code != EDITFIELD_KEY_UP && code != EDITFIELD_KEY_DOWN) {
    if (m_bInit && !IsValidKeyCode(code)) return TRUE;
    WmEvent copy = event;
    copy.key.keyCode = code;
    return HwrKeyProc(pState, copy);
  }
  // In a Chinese input mode the front end sees the key first; FALSE: it
  // took the key.
  if (m_inputMode == EDIT_INPUTMODE_CHINESE_Pinyin ||
      m_inputMode == EDIT_INPUTMODE_CHINESE_S_Stroke ||
      m_inputMode == EDIT_INPUTMODE_CHINESE_T_Stroke) {
    WmEvent chnEvent = event;
    chnEvent.key.keyCode = code;
    if (!_WsEditChnCommonKeyProc(pState, &chnEvent)) return TRUE;
    // What the front end left: a released clear edits as usual; other
    // released keys reach the engine only as its input method allows,
    // the rest count as handled.
    if (event.key.type == EV_KEY_RELEASED && !m_bLongPressed && code != EDITFIELD_KEY_CLEAR &&
        !EfChineseKeyToEngine(m_inputMode, WsGetEditChnCommonInputMethod(), m_bCHNCharSelectMode,
                              code)) {
      Redraw();
      return TRUE;
    }
  }
  return HandleKey(event.key.type, code);
}

BOOL CWsEditField::KeyReleased(WmState* pState, const WmEvent& event) {
  return KeyPressed(pState, event);
}

BOOL CWsEditField::KeyLongPressed(WmState* pState, const WmEvent& event) {
  return KeyPressed(pState, event);
}

BOOL CWsEditField::ProcessLongAcceleratorEvent(UINT16 code) {
  // The editor's repeat timer hands each repeat back as a long press.
  if (IsKeyAcceleratorStarted()) {
    if (m_line.cursor == 0) return FALSE;
    return TypeKey(EDITFIELD_KEY_CLEAR, FALSE);
  }
  INT32 decision = 0;
  if (!NotifySelf(EDITFIELD_NOTIFY_PREPROCESS_CKEY_ACCELERATOR, 0, 0, &decision)) return FALSE;
  const INT8 answer = (INT8)(decision & 0xFF);
  const BOOL bDelete = answer == 0 || answer == 1;
  const BOOL bStart = answer == 0 || answer == 2;
  BOOL bDeleted = FALSE;
  if (bDelete) {
    bDeleted = m_line.cursor > 0 && TypeKey(EDITFIELD_KEY_CLEAR, FALSE);
    if (!bDeleted) return FALSE;
    if (!NotifySelf(EDITFIELD_NOTIFY_CLEAR_CHAR_BY_ACCELERATOR)) return FALSE;
  }
  if (bStart) SetKeyAcceleratorInfo(code);
  return bDeleted;
}

BOOL CWsEditField::ClearKey(int code, int type, BOOL* pConsumed) {
  if (code != EDITFIELD_KEY_CLEAR) return FALSE;
  if (pConsumed != nullptr) *pConsumed = TRUE;
  if (type == EV_KEY_RELEASED) {
    if (m_line.bBlock && m_line.blockStart != m_line.cursor) {
      DeleteText(m_line.blockStart, m_line.cursor);
      NotifySelf(EDITFIELD_NOTIFY_BLOCK_SELECT_OFF);
      return TRUE;
    }
    if (m_line.cursor == 0) {
      if (m_line.length == 0) NotifySelf(EDITFIELD_NOTIFY_CLEAR_IN_EMPTY_TEXT);
      return FALSE;
    }
    return TypeKey(EDITFIELD_KEY_CLEAR, FALSE);
  }
  if (type == EV_KEY_LONGPRESSED) {
    if (!(IsLinkedToVirtualKeyPad() || m_inputMode != EDIT_INPUTMODE_SYMBOL)) return FALSE;
    if (m_line.bBlock) NotifySelf(EDITFIELD_NOTIFY_BLOCK_SELECT_OFF);
    return TypeKey(EDITFIELD_KEY_CLEAR, TRUE);
  }
  return FALSE;
}

BOOL CWsEditField::ABCTimeOut(HWIN hWin) {
  const HWIN hFocus = EfInMgr()->GetFocusWindow(GetDestinationScreen());
  if (!EfInMgr()->IsWindowValid(hFocus)) {
    _SysSaveAssertMsg("CWsEditField::ABCTimeOut : hFocusWindow = %d\n", (int)hFocus);
    REQUIRE_TEXT(FALSE, "getManager->IsWindowValid(hFocusWindow)");
    DeleteTimer(m_pAbcTimer);
    CommitComposition();
    return FALSE;
  }
  VEZU::CWmWindow* pWin = EfInMgr()->GetWindow(hWin);
  SysDebugPrintf(WS_CODE_ERR, " CWsEditField::ABCTimeOut: [%s %s hWin: %d]\n",
                 pWin != nullptr ? pWin->GetEventHanderName() : "",
                 pWin != nullptr ? pWin->GetWindowTypeName() : "", (int)hWin);
  if (pWin == nullptr || pWin->GetWindowType() != WINDOW_EDITFIELD) return FALSE;
  if (!m_bInit) return TRUE;
  DeleteTimer(m_pAbcTimer);
  // Only a tapped letter is committed; a predictive word stays open for
  // the next key.
  const BOOL bMultiTap =
      m_inputMode == EDIT_INPUTMODE_ALPHA || m_inputMode == EDIT_INPUTMODE_ALPHA_SEA;
  if (bMultiTap && m_line.bComposing)
    HandleKey(EV_KEY_RELEASED, EDITFIELD_KEY_COMPOSITION_END, TRUE);
  if (!EfInMgr()->IsWindowValid(hWin)) return TRUE;
  NotifySelf(EDITFIELD_NOTIFY_TIMEOUT);
  return TRUE;
}

BOOL CWsEditField::MoveCursorTo(int type) {
  if (!IsFocused()) {
    SysDebugPrintf(WS_CODE_ERR, "CWsEditField::moveCursorTo: hWin is not foucsed window!!\n");
    return FALSE;
  }
  UINT16 code = 0, evType = 0;
  switch (type) {
    case EDITFIELD_CURSOR_MOVE_LEFT:
      code = EDITFIELD_KEY_LEFT, evType = EV_KEY_RELEASED;
      break;
    case EDITFIELD_CURSOR_MOVE_RIGHT:
      code = EDITFIELD_KEY_RIGHT, evType = EV_KEY_RELEASED;
      break;
    case EDITFIELD_CURSOR_MOVE_LEFT_LONG:
      code = EDITFIELD_KEY_LEFT, evType = EV_KEY_LONGPRESSED;
      break;
    case EDITFIELD_CURSOR_MOVE_RIGHT_LONG:
      code = EDITFIELD_KEY_RIGHT, evType = EV_KEY_LONGPRESSED;
      break;
    default:
      return FALSE;
  }
  UINT8 cancel = 0;
  if (!NotifySelf(EDIT_NOTIFY_PRE_CURSOR_MOVE, code, evType, &cancel)) return FALSE;
  if (cancel == 1) return FALSE;
  m_bLongPressed = FALSE;
  HandleKey(evType, code, TRUE);
  m_bLongPressed = FALSE;
  m_bShowCursor = TRUE;
  return TRUE;
}

// ---- Focus ----------------------------------------------------------------------------------

BOOL CWsEditField::FocusIn(WmState* pState, const WmEvent& event) {
  // The indicator shows the remaining length of an INDEX field, else none.
  if (m_bInit) {
    SetIndicatorRemainByte((GetWindowStyle() & EDITFIELD_STYLE_INDEX) != 0 ? m_line.remain : -1);
    // A field without an indicator of its own leaves it empty, not with
    // the mode of the editor before it.
    if (IsIndicatorEnabled())
      ChangeIndicator();
    else
      EnableSoftKey(FALSE);
  }
  DeleteTimer(m_pTitleTimer);
  m_titleSlideX = 0;
  CallNextListener(pState, event);
  return TRUE;
}

BOOL CWsEditField::FocusOut(WmState* pState, const WmEvent& event) {
  // The overlay's add-word form ends when its field loses the focus, once
  // this focus change is over.
  if (m_bOnAddWord) {
    if (CWsEditOverlayWordCompletionWindow* pForm = CWsEditOverlayWordCompletionWindow::FromHandle(
            EfInMgr()->GetParentWindowHandle(1, GetHandle())))
      pForm->AddWordFieldLeft(GetHandle(), event.focus.hPairWindow);
  }
  // The word-completion overlay goes unless the focus moves into it (its
  // add-word field).
  const HWIN hOverlay = GetOverlayWordCompletionWindow();
  const BOOL bIntoOverlay =
      hOverlay != -1 && EfInMgr()->IsWindowValid(hOverlay) &&
      EfInMgr()->GetParentWindowHandle(1, event.focus.hPairWindow) == hOverlay;
  const BOOL bKeepIndicator =
      FocusKeepsIndicator(event.focus.hPairWindow, bIntoOverlay ? hOverlay : -1);
  if (hOverlay != -1 && EfInMgr()->IsWindowValid(hOverlay) && !bIntoOverlay) {
    SetOverlayWordCompletionWindow(-1);
    EfInMgr()->_DestroyWindow(hOverlay, 1, 0, __FILE__, __LINE__);
  }
  // The Chinese front end drops what is typed and closes its box.
  CloseChineseInputSpace();
  WsClearEditChnCommonAllSpellCode(GetHandle());
  EndPinyinSymbolInput();
  DeleteTimer(m_pTitleTimer);
  DeleteTimer(m_pCursorTimer);
  DeleteTimer(m_pKoreanCursorTimer);
  m_titleSlideX = 0;
  m_scrollEffectType = EDITFIELD_SCROLL_EFFECT_MAX;
  // The next editor shows its own count and input mode.
  if (!bKeepIndicator) LeaveIndicator();
  m_bLongPressed = FALSE;
  ResetKeyAcceleratorInfo();
  // A word being composed stays open while the focus is in the overlay (a
  // finger on its candidate list): the word chosen there replaces it.
  if (m_line.bComposing && !bIntoOverlay) CommitComposition();
  if (m_pPasswordTimer != nullptr) DeleteTimer(m_pPasswordTimer);
  m_passwordClearIndex = -1;
  RebuildDisplayText();
  if (IsUdbTurnedOn()) TurnOnUdb(FALSE);
  CallNextListener(pState, event);
  return TRUE;
}

// ---- Touch ------------------------------------------------------------------------------------

BOOL CWsEditField::TouchIndicated(WmState*, const WmEvent&) {
  // A field that draws its cursor without the focus keeps the focus where
  // it is.
  if (GetEnable() && !IsFocused() && !IsNoFocusDrawCursor()) {
    EfInMgr()->_SetFocusWindow(GetHandle(), __FILE__, __LINE__);
    m_bReceiveTouchInd = TRUE;
  }
  __AppSndPlayEffectSound(kEfTouchSound, nullptr, nullptr, TRUE);
  return TRUE;
}

BOOL CWsEditField::TouchPressed(WmState*, const WmEvent&) {
  if (!IsFocused()) {
    m_bReceiveTouchInd = FALSE;
    return FALSE;
  }
  // A finger on the text ends the word choice the overlay offers (key 0
  // shows no candidates).
  CWsEditOverlayWordCompletionWindow* pOverlay =
      CWsEditOverlayWordCompletionWindow::FromHandle(GetOverlayWordCompletionWindow());
  if (pOverlay != nullptr && pOverlay->GetWindowVisibility() == WINDOW_STATE_SHOW)
    pOverlay->Reload(0);
  return FALSE;
}

BOOL CWsEditField::GetCursorPosByTouchEvent(const WmEvent& event, int* pIndex,
                                            WmObjectType* pObjectType) {
  if (!IsFocused() || !(IsLinkedToVirtualKeyPad() || EfLandscapeForTouch())) return FALSE;
  const WmRect& r = m_textRect;
  int x = event.touch.rectX, y = event.touch.rectY;
  // A point elsewhere in the client rectangle is pulled into the text.
  if (x <= r.x) x = r.x + 1;
  if (x >= r.x + r.w) x = r.x + r.w - 1;
  if (y <= r.y) y = r.y + 1;
  if (y >= r.y + r.h) y = r.y + r.h - 1;
  int index = CharIndexAtX(x - r.x);
  if (m_pHypenatedData != nullptr) {
    // Back from the display index to the digit index.
    int digits = 0;
    for (int i = 0; i < index && m_pHypenatedData[i] != 0; i++)
      if (m_pHypenatedData[i] != EDITFIELD_HYPHEN) digits++;
    index = digits;
  }
  if (index < 0) return FALSE;
  if (pIndex != nullptr) *pIndex = index;
  if (pObjectType != nullptr) *pObjectType = (WmObjectType)0;
  return TRUE;
}

BOOL CWsEditField::EfLandscapeForTouch() const {
  return CWsLibGetScreenWidth(GetDestinationScreen()) >
         CWsLibGetScreenHeight(GetDestinationScreen());
}

BOOL CWsEditField::TouchReleased(WmState*, const WmEvent& event) {
  if (!IsFocused()) return FALSE;
  const HWIN hWin = GetHandle();
  m_nScrollEffectCount = 0;
  if (event.touch.bFlick) return FALSE;
  if (m_inputMode == EDIT_INPUTMODE_QWERTY) {
    SysDebugPrintf(WS_CODE_ERR,
                   "CWsEditField::touchReleased: ignored Touch Release event by TouchFlick flag\n");
    return TRUE;
  }
  if (m_bReceiveTouchInd) {
    SysDebugPrintf(WS_CODE_ERR,
                   "CWsEditField::touchReleased: ignored Touch Release event by TouchInd flag\n");
    m_bReceiveTouchInd = FALSE;
    Redraw();
    return TRUE;
  }
  if (event.touch.bMoved) return FALSE;
  const WmRect c = GetClientRect();
  const int x = event.touch.rectX, y = event.touch.rectY;
  if (x < c.x || x >= c.x + c.w || y < c.y || y >= c.y + c.h) return TRUE;
  int index = -1;
  WmObjectType objectType = (WmObjectType)0;
  if (!GetCursorPosByTouchEvent(event, &index, &objectType)) return TRUE;
  int proposed = index;
  if (!NotifySelf(EDITFIELD_NOTIFY_PRE_CURSORMOVE_BY_TOUCH, (ULONG)index, 0, &proposed))
    return FALSE;
  if (SetCursorPosByCompute(proposed)) {
    m_line.bBlock = FALSE;
    FollowTextChange();
    Redraw();
  }
  if (EfInMgr()->IsWindowValid(hWin))
    NotifySelf(EDITFIELD_NOTIFY_CURSOR_MOVE, (ULONG)m_line.cursor);
  return TRUE;
}

BOOL CWsEditField::TouchMoved(WmState*, const WmEvent& event) {
  if (!IsFocused()) return FALSE;
  // The finger moves the cursor through the text, not the spelling.
  CloseChineseInputSpace();
  const int x = event.touch.rectX, prevX = event.touch.prevX;
  if (x >= prevX) {
    if (m_line.cursor >= m_line.length - 1) {
      if (m_nScrollEffectCount > 0) m_nScrollEffectCount = 0;
      return FALSE;
    }
  } else if (m_line.cursor == 0) {
    if (m_nScrollEffectCount < 0) m_nScrollEffectCount = 0;
    return FALSE;
  }
  m_nScrollEffectCount += prevX - x;
  INT32 w = 0, h = 0;
  const MCHAR zero[2] = {'0', 0};
  WmGetTextExtent(TextFont(), zero, &w, &h);
  if (w <= 0) {
    SysDebugPrintf(WS_CODE_ERR, "CWsEditField::TouchMoved : can't create GC\n");
    SysSetLastError(0x20029);
    return FALSE;
  }
  // 1.5 characters per character width: a drag of two thirds of a "0"
  // moves one character; what is left over stays in the accumulator
  // until the step is reached.
  const int step = (m_nScrollEffectCount * 3) / (2 * w);
  if (step == 0) return FALSE;
  const int to = m_line.cursor - step;
  if (to >= 0 && to <= m_line.length) SetCursorPosByCompute(to);
  m_nScrollEffectCount = 0;
  Redraw();
  return TRUE;
}

BOOL CWsEditField::TouchFlicked(WmState*, const WmEvent& event) {
  if (!EfInMgr()->IsWindowValid(GetHandle())) {
    _SysSaveAssertMsg("CWsEditField::touchFlicked : hWin = %d\n", (int)GetHandle());
    REQUIRE_TEXT(FALSE, "getManager->IsWindowValid(GetHandle())");
    return FALSE;
  }
  const BOOL bLeft = event.touch.rectX < event.touch.startX;
  m_scrollEffectType = bLeft ? EDITFIELD_SCROLL_EFFECT_LEFT : EDITFIELD_SCROLL_EFFECT_RIGHT;
  if (bLeft ? m_line.cursor == 0 : m_line.cursor >= m_line.length) return FALSE;
  m_nScrollEffectCount = 9;
  HandleKey(EV_KEY_RELEASED, bLeft ? EDITFIELD_KEY_LEFT : EDITFIELD_KEY_RIGHT, TRUE);
  m_bShowCursor = TRUE;
  return TRUE;
}

BOOL CWsEditField::TouchDoublePressed(WmState*, const WmEvent&) {
  return EfLandscapeForTouch() || !IsLinkedToVirtualKeyPad();
}
