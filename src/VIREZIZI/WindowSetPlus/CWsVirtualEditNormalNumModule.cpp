// The number module of the 12-key keypad (CWsVirtualEditNormalModule.h):
// digits, '*' and '#' for numeric editors. The digit keys send their key
// codes; '*' and '#' are typed directly, and in DTMF numeric mode a long
// '*' types the pause "P". The mode, cursor and layout keys are disabled
// where the editor offers no alternative.
//
// Relies on the shared keypad-module base, the keypad window and its
// layout manager, and the abstract editor.
#include "CWsEditField.h"
#include "CWsVirtualEditNormalModule.h"
#include "CWsVirtualEditPad.h"

namespace {
constexpr const char* kNumName = "CWsVirtualEditNormalNumModule";
}  // namespace

BOOL CWsVirtualEditNormalNumModule::Init() {
  const int n = LayOutButtons();
  for (int i = 0; i < n; i++) Caption(m_pButtonInfo[i], i);
  if (m_pLayoutManager != nullptr) m_pLayoutManager->ApplyUserSettings();
  return TRUE;
}

void CWsVirtualEditNormalNumModule::Caption(WsVEButtonInfo& b, int i) {
  m_pLayoutManager->InitNormalKeypadButtonInfo(i);
  CWsVirtualEditPad* pad = m_pVirtualEditPad;
  const int key = b.buttonEventType;
  const WsEditNumericModeType numeric = pad->GetNumericModeType();
  b.mszTitleChar[0] = 0;
  b.mszInputChar[0] = 0;
  b.veSysbmpID = VE_SYSBMP_ID_NONE;
  if (key >= '0' && key <= '9') {
    if (key == '0' && numeric != EDIT_NUMERICMODE_NORMAL) {
      VeModulePut(b.mszTitleChar, "0 +");
    } else {
      b.mszTitleChar[0] = (MCHAR)key;
      b.mszTitleChar[1] = 0;
    }
    return;
  }
  switch (key) {
    case VK_HP_CLEAR:
      b.veSysbmpID = VE_SYSBMP_ID_NORMAL_CLEAR;
      break;
    case '#':
      VeModulePut(b.mszInputChar, "#");
      break;
    case '*':
      VeModulePut(b.mszInputChar, numeric == EDIT_NUMERICMODE_DTMF ? "* P" : "*");
      break;
    case WS_VE_SYS_DEFINE:
      VeModulePut(b.mszTitleChar, "P");
      if (numeric == EDIT_NUMERICMODE_NORMAL) b.bDisabled = TRUE;
      break;
    case WS_VE_CMD_MODECHG:
      ModeCaption(b.mszInputChar, FALSE, FALSE, FALSE);
      if (pad->GetCategoryCount() <= 1) b.bDisabled = TRUE;
      break;
    case WS_VE_CMD_T9:
      VeModulePut(b.mszInputChar, "T9");
      b.veSysbmpID = VE_SYSBMP_ID_NORMAL_OFF_BUTTON;
      b.bDisabled = TRUE;
      break;
    case WS_VE_CMD_CURSORMOVE: {
      b.veSysbmpID = VE_SYSBMP_ID_NORMAL_CURSORMOVE;
      const VEZU::CWmWindow* pEdit =
          VEZU::CWmWindowManager::GetInstance()->GetWindow(pad->GetEditWindow());
      if (pEdit != nullptr && pEdit->GetWindowType() == WINDOW_EDITFIELD &&
          (pEdit->GetWindowStyle() & EDITFIELD_STYLE_PASSWORD) != 0)
        b.bDisabled = TRUE;
      break;
    }
    case WS_VE_CMD_LAYOUTCHG:
      b.veSysbmpID = VE_SYSBMP_ID_NORMAL_LAYOUTCHG;
      if (pad->GetInputTypeCount() <= 1) b.bDisabled = TRUE;
      break;
    default:
      break;
  }
}

BOOL CWsVirtualEditNormalNumModule::TouchPressed(WmState*, const WmEvent& event) {
  if (!CallFirstTouchPressedProc(event)) return FALSE;
  WsVEButtonInfo& b = m_pButtonInfo[m_pModuleEventInfo->keyIndex];
  if (!b.bDisabled) b.bSelected = TRUE;
  return CallNextTouchPressedProc(!b.bDisabled);
}

BOOL CWsVirtualEditNormalNumModule::TouchReleased(WmState* pState, const WmEvent& event) {
  if (!CallFirstTouchReleasedProc(event)) return FALSE;
  const HWIN hWinMain = MainWindowOfEdit();
  if (hWinMain == -1) return FALSE;
  WsVEModuleEventInfo* info = m_pModuleEventInfo;
  WsVEButtonInfo& b = m_pButtonInfo[info->keyIndex];
  BOOL bLong = FALSE, bSkip = FALSE;
  if (ReleaseBlocked(b, kNumName, &bLong, &bSkip)) {
    if (bLong) info->bDrawKeypad = TRUE;
    if (bSkip) b.bSelected = FALSE;
    return CallNextTouchReleasedProc(hWinMain);
  }
  const int key = b.buttonEventType;
  BOOL bSent = TRUE;
  if (key == VK_HP_CLEAR || key == ' ' || (key >= '0' && key <= '9')) {
    bSent = SendKey(pState, EV_KEY_RELEASED, key, kNumName);
  } else if (key == '#' || key == '*') {
    const MCHAR one[2] = {(MCHAR)key, 0};
    InsertString(one);
    if (m_editInfo.pEdit != nullptr) m_editInfo.pEdit->SetVirtualKeyStateInfo();
  } else if (key == WS_VE_SYS_DEFINE) {
    bSent = SendKey(pState, EV_KEY_RELEASED, b.mszTitleChar[0], kNumName);
  } else if (key != WS_VE_CMD_T9) {
    DoCommandKey(b);
  }
  if (!bSent) return FALSE;
  return CallNextTouchReleasedProc(hWinMain);
}

BOOL CWsVirtualEditNormalNumModule::TouchLongPressed(WmState* pState, const WmEvent& event) {
  if (!CallFirstTouchLongPressedProc(event)) return FALSE;
  WsVEModuleEventInfo* info = m_pModuleEventInfo;
  WsVEButtonInfo& b = m_pButtonInfo[info->keyIndex];
  const int key = b.buttonEventType;
  if (info->buttonActionType != VE_BUTTON_TOUCH_ACTION_SKIPINPUTPROCESS) {
    if (key == VK_HP_CLEAR || key == ' ' || (key >= '0' && key <= '9')) {
      if (!SendKey(pState, EV_KEY_LONGPRESSED, key, kNumName)) return FALSE;
    } else if (key == '*' && m_pVirtualEditPad->GetNumericModeType() == EDIT_NUMERICMODE_DTMF) {
      // The DTMF pause; the release that follows types nothing.
      const MCHAR pause[2] = {'P', 0};
      InsertString(pause);
      if (m_editInfo.pEdit != nullptr) m_editInfo.pEdit->SetVirtualKeyStateInfo();
      b.bLongPressed = TRUE;
    }
  }
  return CallNextTouchLongPressedProc();
}
