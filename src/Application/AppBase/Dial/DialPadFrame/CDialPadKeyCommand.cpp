// The key commands of the dial pad (CDialPadKeyCommand.h).
//
// Relies on the pad frame, the dial actions and checks, the menus, the
// application sound service, the application manager and the NV items.
#include "CDialPadKeyCommand.h"

#include <cstring>

#include "CDialAppAction.h"
#include "CDialPadView.h"
#include "CDialUtil.h"
#include "CDialUtilUiMenu.h"
#include "DialWm.h"
#include "NvMgr.h"
#include "appmgr/AppMgr.h"
#include "appsnd/AppSnd.h"

CDialPadKeyCommand* CDialPadKeyCommand::s_pInstance = nullptr;

namespace {

bool IsEntryKey(UINT16 key) {
  return key == VK_HP_SHARP || key == VK_HP_ASTERISK || key == VK_HP_PLUS || key == VK_HP_Z ||
         (key >= VK_HP_0 && key <= VK_HP_9);
}

bool IsSearchKey(UINT16 key) {
  return key == VK_HP_CLEAR || key == VK_HP_SHARP || key == VK_HP_ASTERISK || key == VK_HP_PLUS ||
         (key >= VK_HP_0 && key <= VK_HP_9);
}

}  // namespace

CDialPadKeyCommand* CDialPadKeyCommand::Instance() {
  if (s_pInstance == nullptr) s_pInstance = new CDialPadKeyCommand();
  return s_pInstance;
}

void CDialPadKeyCommand::Destroy() {
  delete s_pInstance;
  s_pInstance = nullptr;
}

CDialPadKeyCommand::~CDialPadKeyCommand() {
  CDialUtilUiMenuNormal::Destroy();
  CDialUtilUiMenuTouch::Destroy();
  CDialUtilUiOptionCT::Destroy();
  CDialUtilUiOptionCTMemoryFull::Destroy();
}

BOOL CDialPadKeyCommand::OnKeyCommand(CDialPadView* pView, WmEvent* pEvent) {
  if (!REQUIRE_TEXT(pEvent != nullptr, "pEvent != NULL")) return FALSE;
  if (pView == nullptr) {
    SysDebugPrintf(DIAL_DBG, "CDialPadKeyCommand::OnKeyCommand: no view\n");
    return FALSE;
  }
  if (pEvent->any.type == EV_KEY_RELEASED || __SetDrawKey(pView, pEvent))
    return __SetActionKey(pView, pEvent);
  return TRUE;
}

void CDialPadKeyCommand::__MaxInput() {
  if (NvGetInt(NV_SI_MODE_KEYPAD_VOLUME) == -1) return;
  __AppSndPlayEffectSound(DIAL_SOUND_INPUT_FULL, nullptr, nullptr, TRUE);
}

BOOL CDialPadKeyCommand::__SetDrawKey(CDialPadView* pView, WmEvent* pEvent) {
  const UINT16 type = pEvent->key.type;
  const UINT16 key = pEvent->key.keyCode;
  char digits[DIAL_INPUT_BUF_SIZE] = {};
  pView->GetDialInputString(digits, sizeof digits);
  if (key == VK_HP_CLEAR || key == VK_HP_BACKSPACE) {
    if (digits[0] != '\0') {
      pView->InputDialKey(type, key);
      return TRUE;
    }
    if (DialIsLandscape()) {
      CDialAppAction::DestroyDialApp();
      return FALSE;
    }
    return TRUE;
  }
  if (IsEntryKey(key)) {
    if ((int)std::strlen(digits) >= DIAL_INPUT_LEN_MAX) {
      __MaxInput();
      return FALSE;
    }
    pView->InputDialKey(type, key);
    return TRUE;
  }
  if (key == VK_HP_LEFT || key == VK_HP_UP || key == VK_HP_DOWN || key == VK_HP_RIGHT)
    pView->InputDialKey(type, key);
  return TRUE;
}

BOOL CDialPadKeyCommand::__SetActionKey(CDialPadView* pView, WmEvent* pEvent) {
  CDialUtil::DestroyBalloonPopup();
  const UINT16 key = pEvent->key.keyCode;
  switch (pEvent->any.type) {
    case EV_KEY_PRESSED:
      return __SetActionKeyPressed(pView, key);
    case EV_KEY_LONGPRESSED:
      return __SetActionKeyLongPressed(pView, key);
    case EV_KEY_RELEASED:
      if (IsSearchKey(key)) pView->LaunchQuickSearch();
      return TRUE;
    default:
      SysDebugPrintf(DIAL_DBG, "CDialPadKeyCommand::__SetActionKey: event type 0x%04X\n",
                     pEvent->any.type);
      return TRUE;
  }
}

BOOL CDialPadKeyCommand::__SetActionKeyPressed(CDialPadView* pView, UINT16 key) {
  char digits[DIAL_INPUT_BUF_SIZE] = {};
  const BOOL bRead = pView->GetDialInputString(digits, sizeof digits);
  switch (key) {
    case VK_HP_SEND:
    case VK_HP_EARSWITCH:
    case VK_HP_ENTER:
      if (bRead) CDialAppAction::SendVoiceCall(0, digits);
      return TRUE;
    case VK_HP_SHARP:
      if (bRead) CDialAppAction::SetActionSharpKey(digits);
      return TRUE;
    case VK_HP_DOWN: {
      const int hList = pView->GetPadQuickSearchDropDwonWnd();
      if (DialIsLandscape() && bRead && pView->GetCursorPos() == (int)std::strlen(digits) &&
          dialwm::IsWindowValid(pView->GetPadQuickSearchWnd()) && dialwm::IsWindowValid(hList))
        dialwm::SetFocusWindow(hList);
      return TRUE;
    }
    case VK_HP_LEFTEASY:
    case VK_HP_BUTTON1:
    case VK_HP_BUTTON2:
    case VK_HP_BUTTON3:
    case VK_HP_BUTTON4:
      return __SetActionSoftkey(pView, key);
    case VK_HP_RIGHTEASY:
      CDialAppAction::DestroyDialApp();
      return TRUE;
    default:
      break;
  }
  if ((key >= VK_HP_0 && key <= VK_HP_9) || key == VK_HP_ASTERISK) {
    // The factory-test entry: its second digit just pressed and the whole
    // input exactly the code.
    if (bRead && key == (UINT16)DIAL_FACTORY_TEST_CODE[1] &&
        std::strcmp(digits, DIAL_FACTORY_TEST_CODE) == 0) {
      if (CDialUtil::IsFactoryTestSIM())
        CDialAppAction::SendDispatch(DID_ADMIN, ADMIN_DISPATCH_FACTORY_TEST, 0, 0, nullptr);
      else
        SysDebugPrintf(DIAL_DBG,
                       "CDialPadKeyCommand::__SetActionKeyPressed: not a factory test SIM\n");
    }
    return TRUE;
  }
  return FALSE;
}

BOOL CDialPadKeyCommand::__SetActionKeyLongPressed(CDialPadView* pView, UINT16 key) {
  char digits[DIAL_INPUT_LEN_MAX] = {};
  if (!pView->GetDialInputString(digits, sizeof digits)) {
    SysDebugPrintf(DIAL_DBG, "CDialPadKeyCommand::__SetActionKeyLongPressed: no digits\n");
    return TRUE;
  }
  const int len = (int)std::strlen(digits);
  if (key == VK_HP_SPACE) {
    if (DialIsLandscape())
      CDialAppAction::SetProfileChange();
    else
      SysDebugPrintf(DIAL_DBG,
                     "CDialPadKeyCommand::__SetActionKeyLongPressed: space in portrait\n");
    return TRUE;
  }
  if (key == VK_HP_SHARP) {
    if (std::strcmp(digits, "#") != 0) return TRUE;
    if (!DialIsLandscape())
      CDialAppAction::SetProfileChange();
    else
      SysDebugPrintf(DIAL_DBG, "CDialPadKeyCommand::__SetActionKeyLongPressed: # in landscape\n");
    return TRUE;
  }
  if (key < VK_HP_0 || key > VK_HP_9) return TRUE;
  if (key == VK_HP_0) {
    if (len == 1) return TRUE;  // the '+' just made
    if (len == 2 && digits[0] == '1') {
      CDialAppAction::SendSpeedDial(digits);
      return TRUE;
    }
  }
  int value = 0;
  if (len < 3 && digits[0] != '#' && CDialUtil::ReadsAsValue(digits, &value) && value >= 1 &&
      value <= 18 && CDialAppAction::CheckSpeedDialNumber(digits)) {
    CDialAppAction::SendSpeedDial(digits);
    return TRUE;
  }
  if (!CDialUtil::IsAvailableCallNumber(digits)) {
    CDialUtil::CreateMessageBox(STR_DIAL_NOT_CALLABLE);
    CDialAppAction::DestroyDialApp();
    return TRUE;
  }
  if (CDialUtil::IsLongKeyPressedCall(pView->GetCursorPos(), digits, key))
    CDialAppAction::SendVoiceCall(1, digits);
  return TRUE;
}

BOOL CDialPadKeyCommand::__SetActionSoftkey(CDialPadView* pView, UINT16 key) {
  char digits[DIAL_INPUT_BUF_SIZE] = {};
  if (!pView->GetDialInputString(digits, sizeof digits)) {
    SysDebugPrintf(DIAL_DBG,
                   "CDialPadKeyCommand::__SetActionSoftkey(): GetDialInputString error\n");
    return FALSE;
  }
  const BOOL landscape = DialIsLandscape();
  switch (key) {
    case VK_HP_LEFTEASY:
      CDialUtilUiMenuNormal::CreateMenuBox(digits);
      break;
    case VK_HP_BUTTON1:
      CDialAppAction::SendDispatch(DID_CT, CT_DISPATCH_PICK, 1, 0, nullptr);
      break;
    case VK_HP_BUTTON2:
      if (!landscape) {
        CDialUtilUiMenuTouch::CreateMenuBox(digits);
      } else if ((int)std::strlen(digits) < DIAL_INPUT_LEN_MAX) {
        std::strcat(digits, "P");
        pView->InputDialString(digits);
      }
      break;
    case VK_HP_BUTTON3:
      if (!landscape)
        __AppSndPlayEffectSound(DIAL_SOUND_BUTTON3, nullptr, nullptr, TRUE);
      else
        CDialUtilUiMenuTouch::CreateMenuBox(digits);
      break;
    default:
      break;
  }
  return TRUE;
}

BOOL CDialPadKeyCommand::OnNotifyCommand(CDialPadView* pView, WmEvent* pEvent) {
  if (!REQUIRE_TEXT(pEvent != nullptr, "pEvent != NULL")) return FALSE;
  if (pView == nullptr) {
    SysDebugPrintf(DIAL_DBG, "CDialPadKeyCommand::OnNotifyCommand: no view\n");
    return FALSE;
  }
  const UINT16 softkey = DialNotifySubType(pEvent->notify);
  switch (pEvent->notify.nType) {
    case DIAL_NOTIFY_MAIN_SOFTKEY_PRESSED:
      if (softkey == VK_HP_BUTTON3) pView->InputDialKey(EV_KEY_PRESSED, AmGetMappedKey(softkey));
      break;
    case DIAL_NOTIFY_MAIN_SOFTKEY_LONGPRESSED:
      if (!DialIsLandscape()) {
        if (softkey == VK_HP_BUTTON3 || softkey == VK_HP_CLEAR || softkey == VK_HP_BACKSPACE)
          pView->InputDialKey(EV_KEY_LONGPRESSED, VK_HP_CLEAR);
      } else if (softkey == VK_HP_BUTTON3) {
        pView->InputDialKey(EV_KEY_LONGPRESSED, AmGetMappedKey(softkey));
      }
      break;
    default:
      break;
  }
  return TRUE;
}

void CDialPadKeyCommand::SetKeySoundClass(int soundClass) {
  __AppSndSetKeySoundClass(APP_SND_KEY_TYPE_CLASS_NUM | APP_SND_KEY_TYPE_CLASS_SYMBOL, soundClass,
                           __FILE__, __LINE__);
  __AppSndSetKeySoundClassByKeyType(APP_SND_KEY_HP_CLEAR, soundClass, __FILE__, __LINE__);
}

BOOL CDialPadKeyCommand::OnFocusCommand(CDialPadView* pView, WmEvent* pEvent) {
  if (pEvent == nullptr) return TRUE;
  if (pEvent->focus.bFocus == 1) {
    SetKeySoundClass(CDialUtil::KeySoundClassOfPad());
    __AppSndSetKeySoundClassByKeyType(42, APP_SND_KEY_SOUND_CLASS_DIALING, __FILE__, __LINE__);
    __AppSndSetKeySoundClassByKeyType(43, APP_SND_KEY_SOUND_CLASS_DIALING, __FILE__, __LINE__);
    if (!DialIsLandscape()) AmSetKeyMapping(VK_HP_BUTTON3, VK_HP_CLEAR);
    if (pView != nullptr) pView->StartDialPad();
  } else {
    SetKeySoundClass(APP_SND_KEY_SOUND_CLASS_NORMAL);
    __AppSndSetKeySoundClassByKeyType(42, APP_SND_KEY_SOUND_CLASS_NORMAL, __FILE__, __LINE__);
    __AppSndSetKeySoundClassByKeyType(43, APP_SND_KEY_SOUND_CLASS_NORMAL, __FILE__, __LINE__);
    AmResetKeyMapping(VK_HP_BUTTON3);
    if (pView != nullptr) pView->PauseDialPad();
  }
  return TRUE;
}

BOOL CDialPadKeyCommand::OnSetString(CDialPadView* pView, const char* pszString) {
  if (pView == nullptr) return FALSE;
  pView->InputDialString(pszString);
  return TRUE;
}
