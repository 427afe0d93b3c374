// The predictive (T9) module of the 12-key keypad
// (CWsVirtualEditNormalModule.h): the digit keys send the digit on their
// face and the editor's engine predicts the word; key 0 shows the
// change-word picture while a word is typed, and the T9 key switches back
// to multi-tap letters where the editor allows them.
//
// Relies on the shared keypad-module base, the keypad window and its
// layout manager.
#include "CWsVirtualEditNormalModule.h"
#include "CWsVirtualEditPad.h"
#include "TimeMgr.h"

namespace {
// Every touch handler here wraps its own work in two base steps. The CallFirst step finds the
// button and may end the touch by returning FALSE, and the CallNext step draws and notifies.
// Between them the module acts on the button at m_pModuleEventInfo->keyIndex and asks for wider
// redraws through flags in that record. Text leaves in two ways: as key events through SendKey, or
// straight into the editor through InsertString.
constexpr const char* kAmbigName = "CWsVirtualEditNormalAmbigModule";
}  // namespace

// LayOutButtons returns 0 without a keypad record, so Caption, which uses the layout manager
// unchecked, is then not reached. User settings go on last, otherwise the captions would overwrite
// them.
BOOL CWsVirtualEditNormalAmbigModule::Init() {
  const int n = LayOutButtons();
  for (int i = 0; i < n; i++) Caption(m_pButtonInfo[i], i);
  if (m_pLayoutManager != nullptr) m_pLayoutManager->ApplyUserSettings();
  return TRUE;
}

// The layout manager's defaults must come first, because CaptionLetterPad changes only some fields
// and leaves the rest, often bDisabled, as it finds them.
void CWsVirtualEditNormalAmbigModule::Caption(WsVEButtonInfo& b, int i) {
  m_pLayoutManager->InitNormalKeypadButtonInfo(i);
  CaptionLetterPad(b, kAmbig);
}

BOOL CWsVirtualEditNormalAmbigModule::TouchPressed(WmState*, const WmEvent& event) {
  const ULONG start = TmGetElapsedTime();
  if (!CallFirstTouchPressedProc(event)) return FALSE;
  WsVEButtonInfo& b = m_pButtonInfo[m_pModuleEventInfo->keyIndex];
  if (!b.bDisabled) b.bSelected = TRUE;
  const BOOL bOk = CallNextTouchPressedProc(!b.bDisabled);
  PrintPressTime("VENormalAmbig", start);
  return bOk;
}

// A failed SendKey returns before the closing step, so nothing is redrawn or notified.
BOOL CWsVirtualEditNormalAmbigModule::TouchReleased(WmState* pState, const WmEvent& event) {
  if (!CallFirstTouchReleasedProc(event)) return FALSE;
  const HWIN hWinMain = MainWindowOfEdit();
  if (hWinMain == -1) return FALSE;
  WsVEModuleEventInfo* info = m_pModuleEventInfo;
  WsVEButtonInfo& b = m_pButtonInfo[info->keyIndex];
  CWsVirtualEditPad* pad = m_pVirtualEditPad;
  BOOL bLong = FALSE, bSkip = FALSE;
  // A blocked release types nothing but still runs the closing step, so the key is redrawn and the
  // listeners hear of it.
  if (ReleaseBlocked(b, kAmbigName, &bLong, &bSkip)) {
    if (bLong || bSkip) b.bSelected = FALSE;
    if (bLong) info->bDrawKeypad = TRUE;
    return CallNextTouchReleasedProc(hWinMain);
  }
  const int key = b.buttonEventType;
  BOOL bSent = TRUE;
  if (key == VK_HP_CLEAR || key == 202 || (key == ' ' && !IsUrlLayout())) {
    b.bSelected = FALSE;
    bSent = SendKey(pState, EV_KEY_RELEASED, key == 202 ? 10 : key, kAmbigName);
  } else if (key >= '0' && key <= '9') {
    b.bSelected = FALSE;
    // The character sent is the title, which CaptionLetterPad sets from the event code: the '5'
    // key sends '5'.
    bSent = SendKey(pState, EV_KEY_RELEASED, b.mszTitleChar[0], kAmbigName);
  } else if (key == ' ') {
    InsertString(b.mszTitleChar);
    info->bResetSelectFlag = TRUE;
  } else if (key == WS_VE_CMD_T9) {
    // Thai captions are tested before the URL layout, so there the key sends '*' even in a URL
    // field.
    if (!IsLatinCaptions()) {
      bSent = SendKey(pState, EV_KEY_RELEASED, '*', kAmbigName);
    } else if (IsUrlLayout()) {
      InsertString(b.mszTitleChar);
      info->bResetSelectFlag = TRUE;
    } else if ((pad->GetCategory() & 0x01) != 0) {
      const BOOL bSeaThai = pad->GetLanguageID() == LOC_LANG_THAI && m_editInfo.pEdit != nullptr &&
                            *m_editInfo.pEdit->GetSEAMode(SEAM_nSEAEngMode) == 3;
      SwitchMode(bSeaThai ? EDIT_INPUTMODE_ALPHA_SEA : EDIT_INPUTMODE_ALPHA);
    }
  } else if (key == WS_VE_CMD_ALPHA) {
    bSent = SendKey(pState, EV_KEY_RELEASED, '*', kAmbigName);
    b.bSelected = FALSE;
    pad->RefreshMainSoftKey();
    info->bDrawMain = TRUE;
  } else {
    DoCommandKey(b);
  }
  if (!bSent) return FALSE;
  return CallNextTouchReleasedProc(hWinMain);
}

BOOL CWsVirtualEditNormalAmbigModule::TouchLongPressed(WmState* pState, const WmEvent& event) {
  if (!CallFirstTouchLongPressedProc(event)) return FALSE;
  WsVEButtonInfo& b = m_pButtonInfo[m_pModuleEventInfo->keyIndex];
  // A listener's skip answer bypasses the key action only; the closing step still runs.
  if (m_pModuleEventInfo->buttonActionType != VE_BUTTON_TOUCH_ACTION_SKIPINPUTPROCESS &&
      !LongPressLetterPad(pState, b, kAmbig, kAmbigName))
    return FALSE;
  return CallNextTouchLongPressedProc();
}
