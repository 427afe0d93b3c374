// The dialler's touch keypad (CDialTouchKeypad.h).
//
// Relies on the bitmap keypad, the resource tables, the application sound
// service, the dial actions and the main controller.
#include "CDialTouchKeypad.h"

#include <cstring>

#include "CDialAppAction.h"
#include "CDialMainView.h"
#include "appsnd/AppSnd.h"

CDialTouchKeypad::CDialTouchKeypad() : m_pMainController(nullptr), m_keypad() {}

CDialTouchKeypad::~CDialTouchKeypad() = default;

BOOL CDialTouchKeypad::CreateKeypad(int hWinParent) {
  if (!m_keypad.CreateTouchKeypad(hWinParent, DIAL_RSRC_APP, FORM_DIAL_KEYPAD, 0)) return FALSE;
  m_keypad.SetTouchKeypadInfo(__menu__IDM_DIAL_TOUCH_KEYPAD_240X320_NORMAL(), DIAL_RSRC_BMP_FILE);
  m_keypad.RegisterTouchCommandCallback(&CDialTouchKeypad::OnTouchKeypadCommandCallback, this);
  return TRUE;
}

void CDialTouchKeypad::ClearSelectedIcons(int) { m_keypad.SetUnSelectAll(0); }

UINT16 CDialTouchKeypad::KeyOfTouchId(int id) {
  if (id >= DIAL_TOUCH_ID_FIRST_DIGIT && id < DIAL_TOUCH_ID_ASTERISK)
    return (UINT16)(VK_HP_1 + (id - DIAL_TOUCH_ID_FIRST_DIGIT));
  switch (id) {
    case DIAL_TOUCH_ID_ASTERISK:
      return VK_HP_ASTERISK;
    case DIAL_TOUCH_ID_ZERO:
      return VK_HP_0;
    case DIAL_TOUCH_ID_SHARP:
      return VK_HP_SHARP;
    case DIAL_TOUCH_ID_CLEAR:
      return VK_HP_CLEAR;
    default:
      return 0;
  }
}

void CDialTouchKeypad::OnTouchKeypadCommandCallback(int id, int touchType, void* pUserValue) {
  CDialTouchKeypad* pCDialTouchKeypad = static_cast<CDialTouchKeypad*>(pUserValue);
  if (!REQUIRE_TEXT(pCDialTouchKeypad != nullptr, "pCDialTouchKeypad != NULL")) return;
  pCDialTouchKeypad->OnTouchKeypadCommand(id, touchType);
}

void CDialTouchKeypad::OnTouchKeypadCommand(int id, int touchType) {
  if (id >= DIAL_TOUCH_ID_CONTACT_1 && id <= DIAL_TOUCH_ID_CONTACT_3) {
    if (touchType != EV_TOUCH_PRESSED) return;
    static const ULONG kParam[] = {1, 2, 0x8000};
    __AppSndPlayEffectSound(DIAL_SOUND_TOUCH_CONTACT, nullptr, nullptr, TRUE);
    CDialAppAction::SendDispatch(DID_CT, CT_DISPATCH_PICK, kParam[id - DIAL_TOUCH_ID_CONTACT_1], 0,
                                 nullptr);
    return;
  }
  const UINT16 key = KeyOfTouchId(id);
  if (key == 0) {
    SysDebugPrintf(DIAL_DBG, "CDialTouchKeypad::OnTouchKeypadCommandCallback: touch id error\n");
    return;
  }
  UINT16 eventType = 0;
  switch (touchType) {
    case EV_TOUCH_PRESSED:
      eventType = EV_KEY_PRESSED;
      break;
    case EV_TOUCH_LONGPRESSED:
      eventType = EV_KEY_LONGPRESSED;
      break;
    case EV_TOUCH_RELEASED:
      eventType = EV_KEY_RELEASED;
      break;
    default:
      SysDebugPrintf(DIAL_DBG, "CDialTouchKeypad::OnTouchKeypadCommandCallback: touch type %d\n",
                     touchType);
      return;
  }
  if (eventType != EV_KEY_RELEASED) {
    if (id == DIAL_TOUCH_ID_CLEAR)
      __AppSndPlayEffectSound(DIAL_SOUND_CLEAR, nullptr, nullptr, TRUE);
    else
      AppSndPlayKeySoundEx(key, TRUE);
  } else if (id >= DIAL_TOUCH_ID_FIRST_DIGIT && id <= DIAL_TOUCH_ID_SHARP) {
    AppSndPlayVib(DIAL_VIB_KEY_RELEASE);
  }
  if (m_pMainController == nullptr) return;
  WmEvent ev;
  std::memset(&ev, 0, sizeof ev);
  ev.key.type = eventType;
  ev.key.keyCode = key;
  ev.key.hDestWindow = -1;
  m_pMainController->InvokeKeyEvent(&ev);
}
