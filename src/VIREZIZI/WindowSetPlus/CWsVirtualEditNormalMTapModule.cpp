// The multi-tap module of the 12-key keypad (CWsVirtualEditNormalModule.h):
// the digit keys send their key codes and the editor cycles through the
// key's letters; the key is remembered as the pending multi-tap key so the
// pad shows its letters selected. Space, clear and the command keys act as
// in every letter module; the T9 key switches to predictive input where
// the editor allows it.
//
// Relies on the shared keypad-module base, the keypad window and its
// layout manager.
#include "CWsVirtualEditNormalModule.h"
#include "CWsVirtualEditPad.h"
#include "TimeMgr.h"

namespace {
constexpr const char* kMTapName = "CWsVirtualEditNormalMTapModule";
}  // namespace

BOOL CWsVirtualEditNormalMTapModule::Init() {
  const int n = LayOutButtons();
  for (int i = 0; i < n; i++) Caption(m_pButtonInfo[i], i);
  if (m_pLayoutManager != nullptr) m_pLayoutManager->ApplyUserSettings();
  return TRUE;
}

void CWsVirtualEditNormalMTapModule::Caption(WsVEButtonInfo& b, int i) {
  m_pLayoutManager->InitNormalKeypadButtonInfo(i);
  CaptionLetterPad(b, kMTap);
}

BOOL CWsVirtualEditNormalMTapModule::TouchPressed(WmState*, const WmEvent& event) {
  const ULONG start = TmGetElapsedTime();
  if (!CallFirstTouchPressedProc(event)) return FALSE;
  WsVEButtonInfo& b = m_pButtonInfo[m_pModuleEventInfo->keyIndex];
  if (!b.bDisabled) b.bSelected = TRUE;
  const BOOL bOk = CallNextTouchPressedProc(!b.bDisabled && DrawsKeyOnPress(b, FALSE));
  PrintPressTime("VENormalMtap", start);
  return bOk;
}

BOOL CWsVirtualEditNormalMTapModule::TouchReleased(WmState* pState, const WmEvent& event) {
  if (!CallFirstTouchReleasedProc(event)) return FALSE;
  const HWIN hWinMain = MainWindowOfEdit();
  if (hWinMain == -1) return FALSE;
  WsVEButtonInfo& b = m_pButtonInfo[m_pModuleEventInfo->keyIndex];
  BOOL bLong = FALSE, bSkip = FALSE;
  if (ReleaseBlocked(b, kMTapName, &bLong, &bSkip)) {
    if (bLong || bSkip) m_pModuleEventInfo->bResetSelectFlag = TRUE;
  } else if (!ReleaseLetterPad(pState, b, kMTap, kMTapName)) {
    return FALSE;
  }
  return CallNextTouchReleasedProc(hWinMain);
}

BOOL CWsVirtualEditNormalMTapModule::TouchLongPressed(WmState* pState, const WmEvent& event) {
  if (!CallFirstTouchLongPressedProc(event)) return FALSE;
  WsVEButtonInfo& b = m_pButtonInfo[m_pModuleEventInfo->keyIndex];
  if (m_pModuleEventInfo->buttonActionType != VE_BUTTON_TOUCH_ACTION_SKIPINPUTPROCESS &&
      !LongPressLetterPad(pState, b, kMTap, kMTapName))
    return FALSE;
  return CallNextTouchLongPressedProc();
}
