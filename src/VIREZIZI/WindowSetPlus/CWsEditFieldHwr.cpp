// The edit field's handwriting keys (CWsEditField.h): what a key does in
// the handwriting input types, where it is a character the recogniser
// delivers (CWsEditHwr.cpp enters each as a released key of the field) or
// a key of the handwriting keypad. Characters the field's mode takes are
// entered as they are; a recognition of several characters is drawn once,
// after its last one; characters outside the GSM alphabet open the
// warning popup.
//
// Relies on the abstract editor's handwriting state, the input engine,
// the non-GSM warning popup and the application sound service.
#include "CWsEditField.h"
#include "CWsEditNonGSMCharErrPopup.h"
#include "appsnd/AppSnd.h"
#include "wmtext/WmIme.h"

namespace {

VEZU::CWmWindowManager* EfHwrMgr() { return VEZU::CWmWindowManager::GetInstance(); }

constexpr INT32 kEfHwrFullSound = 50;  // effect sound of a refused character
// The line feed as the editors store it (what the engine's own entry of a
// recognised carriage return writes).
constexpr MCHAR kEfHwrStoredLineFeed = 0x20AF;

}  // namespace

BOOL CWsEditField::HwrKeyProc(WmState* pState, const WmEvent& event) {
  (void)pState;
  const HWIN hWin = GetHandle();
  const UINT16 type = event.key.type;
  const UINT16 code = event.key.keyCode;
  if (!m_bInit) {
    SysDebugPrintf(WS_CODE_ERR, "CWsEditField::hwrKeyProc : edit info is not initialized!!\n");
    return TRUE;
  }
  if (IsLinkedToVirtualKeyPad() && !IsVirtualKeypadKeyEvent() &&
      code != EDITFIELD_KEY_COMPOSITION_END) {
    SysDebugPrintf(WS_CODE_ERR,
                   "CWsEditField::hwrKeyProc : Virtual keypad is valid, but Edit key event is "
                   "blocked! \n");
    return TRUE;
  }
  if (!IsFocused() && m_inputMode != EDIT_INPUTMODE_SYMBOL) return TRUE;
  if (type == EV_KEY_RELEASED && m_bLongPressed) {
    m_bLongPressed = FALSE;
    return FALSE;
  }
  // Keys are treated on release (and when held); a press only announces one.
  if (type != EV_KEY_RELEASED && type != EV_KEY_LONGPRESSED) return TRUE;
  PullEngine();
  BOOL bChanged = FALSE;
  if (code == EDITFIELD_KEY_CLEAR) {
    if (m_line.length == 0) {
      if (type == EV_KEY_RELEASED) NotifySelf(EDITFIELD_NOTIFY_CLEAR_IN_EMPTY_TEXT);
      return TRUE;
    }
    BOOL bLong = FALSE;
    if (type == EV_KEY_LONGPRESSED && !m_bLongPressed) {
      m_bLongPressed = TRUE;
      bLong = TRUE;
    }
    bChanged = TypeKey(EDITFIELD_KEY_CLEAR, bLong);
  } else {
    // A long press enters its character once: its release is not another.
    if (type == EV_KEY_LONGPRESSED) m_bLongPressed = TRUE;
    // The composition end and OK are keys, not characters.
    const BOOL bKey = code == EDITFIELD_KEY_COMPOSITION_END || code == VK_HP_OK;
    const BOOL bLiteral =
        !bKey &&
        (m_inputMode == EDIT_INPUTMODE_ALPHA || code == ' ' || (code >= '0' && code <= '9') ||
         m_inputMode == EDIT_INPUTMODE_NUMERIC || m_inputMode == EDIT_INPUTMODE_SYMBOL ||
         m_hwrRecogMode == KEYPAD_HWR_RECOG_ONLY_SYMBOL ||
         m_hwrRecogMode == KEYPAD_HWR_RECOG_NUM_SYM);
    if (bLiteral && m_pImeState != nullptr) {
      const MCHAR ch = code == 13 || code == 10 ? kEfHwrStoredLineFeed : (MCHAR)code;
      const BOOL bPassword =
          (GetWindowStyle() & (EDITFIELD_STYLE_PASSWORD | EDITFIELD_STYLE_PASSWORD_EXTRA_SYMBOL)) !=
          0;
      AttachEngine();
      WmImeResetStateInfo(m_pImeState);
      const int oldLength = m_line.length;
      if (WmImeExplicitSymbol(m_pImeState, ch)) {
        TakeEngine(code);
        bChanged = m_line.length != oldLength;
        m_line.bBlock = FALSE;
        if (bPassword && bChanged) ShowLastPasswordChar();
      } else if (WmImeGetLastError(m_pImeState) == IME_ERROR_FULL) {
        __AppSndPlayEffectSound(kEfHwrFullSound, nullptr, nullptr, FALSE);
      }
    }
  }
  // A recognition arrives one character per key: the field is drawn after
  // its last one (also when that one found the field full).
  if (m_cntHwrChars > 1) {
    m_cntHwrChars--;
    return TRUE;
  }
  if (m_inputMode == EDIT_INPUTMODE_SYMBOL) UpdateTextObject();
  ScrollToCursor();
  Redraw();
  if (!EfHwrMgr()->IsWindowValid(hWin)) return TRUE;
  if (bChanged) NotifySelf(EDIT_NOTIFY_CHAR_COMPOSITIONED, code);
  if (!EfHwrMgr()->IsWindowValid(hWin)) return TRUE;
  if (IsEnabledNonGSMErrorPopup()) CWsEditNonGSMCharErrPopup::Create(this);
  return TRUE;
}
