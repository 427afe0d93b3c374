// The key commands of the dial pad: every key that reaches the dialler
// passes the drawing step (the number display takes the key: insert,
// delete, cursor moves) and then the action step (place a call, open a
// menu, start the quick search, run a special code, end the dialler);
// also the soft-key notifications and the focus changes.
//
// One instance, made on first use and deleted with the main controller;
// it holds no state between keys. Its destructor deletes the single
// instances of the menus and the memory-full box.
//
// Relies on the pad frame, the dial actions and checks, the menus, the
// balloon popup, the application sound service, the application manager's
// key mapping, the phone status and the NV items.
#pragma once

#include "DialDefs.h"
#include "appfw/CMApp.h"

class CDialPadView;

constexpr int DIAL_SOUND_INPUT_FULL = 44;
constexpr int DIAL_SOUND_BUTTON3 = 54;
// The two-digit code that starts the simple factory test on a test SIM.
constexpr const char* DIAL_FACTORY_TEST_CODE = "99";

class CDialPadKeyCommand : public CMObject {
 public:
  static CDialPadKeyCommand* Instance();
  static CDialPadKeyCommand* GetInstance() { return s_pInstance; }
  static void Destroy();
  ~CDialPadKeyCommand() override;

  // A key event; the action step's result, or 1 when the key was only
  // drawn; 0 for a null event (reported) or view (logged).
  BOOL OnKeyCommand(CDialPadView* pView, WmEvent* pEvent);
  // Soft-key notifications; 1 (0 for a null event or view).
  BOOL OnNotifyCommand(CDialPadView* pView, WmEvent* pEvent);
  // Focus gained or lost; 1.
  BOOL OnFocusCommand(CDialPadView* pView, WmEvent* pEvent);
  // Replaces the number; 0 without a view.
  BOOL OnSetString(CDialPadView* pView, const char* pszString);

 private:
  CDialPadKeyCommand() = default;
  static CDialPadKeyCommand* s_pInstance;
  BOOL __SetDrawKey(CDialPadView* pView, WmEvent* pEvent);
  BOOL __SetActionKey(CDialPadView* pView, WmEvent* pEvent);
  BOOL __SetActionKeyPressed(CDialPadView* pView, UINT16 key);
  BOOL __SetActionKeyLongPressed(CDialPadView* pView, UINT16 key);
  BOOL __SetActionSoftkey(CDialPadView* pView, UINT16 key);
  void __MaxInput();
  void SetKeySoundClass(int soundClass);
};
