// The dialler's touch keypad: the twelve-key bitmap keypad below the
// number in portrait, built from the resources, whose touches become the
// key events hardware keys produce (handed to the main controller), with
// the key tones and the short vibration of a release; the contact keys
// (ids 17 to 19) ask the contacts application for a number.
//
// Relies on the bitmap keypad, the resource tables, the application
// sound service and the dial actions.
#pragma once

#include "CDialSvcTouchKeypad.h"

class CDialMainController;

// Touch ids of the dialler's keys.
constexpr int DIAL_TOUCH_ID_FIRST_DIGIT = 5;  // '1' .. '9' are 5 .. 13
constexpr int DIAL_TOUCH_ID_ASTERISK = 14;
constexpr int DIAL_TOUCH_ID_ZERO = 15;
constexpr int DIAL_TOUCH_ID_SHARP = 16;
constexpr int DIAL_TOUCH_ID_CONTACT_1 = 17;
constexpr int DIAL_TOUCH_ID_CONTACT_2 = 18;
constexpr int DIAL_TOUCH_ID_CONTACT_3 = 19;
constexpr int DIAL_TOUCH_ID_CLEAR = 20;
constexpr int DIAL_SOUND_TOUCH_CONTACT = 46;
constexpr int DIAL_SOUND_CLEAR = 54;
constexpr int DIAL_VIB_KEY_RELEASE = 1;  // the short vibration of a key's release

class CDialTouchKeypad : public CMObject {
 public:
  CDialTouchKeypad();
  ~CDialTouchKeypad() override;

  void SetConnectMainController(CDialMainController* pController) {
    m_pMainController = pController;
  }
  // Makes the keypad in the main window (FORM_DIAL_KEYPAD) with the
  // portrait table and the dialler's bitmap file.
  BOOL CreateKeypad(int hWinParent);
  void ClearSelectedIcons(int);
  CDialSvcTouchKeypad* GetKeypad() { return &m_keypad; }

  // The key code of a touch id; 0 for an id that is no key.
  static UINT16 KeyOfTouchId(int id);
  static void OnTouchKeypadCommandCallback(int id, int touchType, void* pUserValue);

 private:
  void OnTouchKeypadCommand(int id, int touchType);
  CDialMainController* m_pMainController;
  CDialSvcTouchKeypad m_keypad;
};
