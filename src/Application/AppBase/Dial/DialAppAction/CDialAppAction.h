// The dialler's way out to the other applications: a finished input
// becomes a voice call, a video call, a speed dial, a message, a contact
// to save, a dial-by-position request, a service or lock code, a language
// change or a profile change, sent through the module manager's dispatch
// call (the module started first when it is not running). The answers come
// back as events to the application controller.
//
// All operations are static.
//
// Relies on the module manager, the dial checks, the call service, the
// idle shell's parser, the locale service, the boot manager, the phone
// status, the widgets' topmost main window, the text converter, the
// message boxes and the NV items.
#pragma once

#include "DialDefs.h"

// What a dial action may be (SendAppAction takes none of them yet).
enum DialAppActionType : int { DIAL_APP_ACTION_NONE = 0 };

// The messaging application's compose request (6,104 bytes on the wire;
// the first word points to the text, which follows it in the same block;
// the messenger frees the block).
constexpr size_t DIAL_MSG_REQUEST_SIZE = 6104;
constexpr int DIAL_MSG_TEXT_SIZE = 256;
// Results of the administration application's service codes.
constexpr int DIAL_ADMIN_NO_SIM_MODE_ON = 88;
constexpr int DIAL_ADMIN_NO_SIM_MODE_OFF = 89;
constexpr int DIAL_SERVICE_CODE_UCS2_BYTES = 258;

class CDialAppAction {
 public:
  // The module's dispatch result; 0 when the module cannot be started.
  static int SendDispatch(DID did, unsigned long action, unsigned long param1, unsigned long param2,
                          void* pParam3);
  static void DestroyDialApp();
  static int SendAppAction(DialAppActionType type, int, int, void*);

  // 1 when the input was handled, 0 for a null (reported) or empty input.
  static int SendVoiceCall(int byLongPress, const char* pszDialInput);
  static int SendSpeedDial(const char* pszDialInput);
  static int SendVideoCall(int, const char* pszDialInput);
  // 0 when the digits hold '*', '+' or 'P', or hold '#' and are longer than
  // 2 characters; else 1.
  static int CheckSpeedDialNumber(const char* pszDigits);
  static int SendMessage(const char* pszDigits);
  static int SendEasySearch(const char* pszDigits);
  static int SendToContact4Saving(const char* pszDigits, int param1, int param2);
  // storage: DIAL_STORAGE_PHONE or DIAL_STORAGE_SIM.
  static int SaveToContact(const char* pszDigits, int storage);
  // The contacts status word (0 when the contacts give none).
  static UINT16 GetContactStatus();
  // The '#' key: dial by position, service codes, lock-code procedures.
  static int SetActionSharpKey(const char* pszDigits);
  static int SetProfileChange();

 private:
  // A call request to the voice or video call application.
  static int SendCallRequest(DID did, unsigned long action, int kind, const char* pszNumber,
                             unsigned long param1);
};
