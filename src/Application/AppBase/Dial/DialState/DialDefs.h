// The dialler's shared names: its application id, the request kinds of a
// call and the results of its answers, the string ids of its messages, the
// NV items it reads, the resource application of its layout, the length
// of a dialled number and the debug code of its lines.
//
// Relies on the system base (types, debug codes), the module catalogue,
// the event manager's event record and the keypad's key codes.
#pragma once

#include "DevKeypad.h"
#include "DllModuleIds.h"
#include "EventMgr.h"
#include "NvItemIds.h"
#include "SysBase.h"
#include "graphics/WmGrpCore.h"

// ---- The dialler ----------------------------------------------------------------------------
// Its module id (DID_DIAL), its dispatch actions (DialDispatchType) and the
// modules and actions it reaches are rows of the module catalogue
// (DllModuleIds.h).
constexpr int AID_DIAL = 31;               // the dialler in the application manager
constexpr int DIAL_APP_LIST_VALUE = 1313;  // kept by the manager with the list entry
constexpr INT32 DIAL_RSRC_APP = 0xC0071;   // resource application of the layout
constexpr int DIAL_INPUT_LEN_MAX = 128;    // characters of a dialled number
constexpr int DIAL_INPUT_BUF_SIZE = DIAL_INPUT_LEN_MAX + 1;
constexpr const char* DIAL_EH_NAME = "Dial";
constexpr UINT32 DIAL_DBG = SYS_DEBUG_CODE(DEBUG_ERR, MID_PSH);

// Kinds of a call request (the answers' param2).
enum DialCallRequestKind : int {
  CALL_REQUEST_NORMAL = 1,
  CALL_REQUEST_NORMAL_2 = 2,
  CALL_VOICE_REQUEST_SPEED = 3,
  CALL_VIDEO_REQUEST_SPEED = 3,
  CALL_VIDEO_REQUEST_4 = 4,
  CALL_VOICE_REQUEST_NO_SIM = 5,
  CALL_VOICE_REQUEST_PIN_LOCK = 7,
};

// Results of the voice-call application's answer to a call request (the answer's retCode).
enum DialVoiceCallResult : int {
  // No call: no number under a speed-dial key, or the PIN is blocked.
  VOICE_CALL_RESULT_NOT_PLACED = 0,
  VOICE_CALL_RESULT_PLACED = 1,  // the call goes on in the voice-call application
  VOICE_CALL_RESULT_FAILED = 2,
  VOICE_CALL_RESULT_VOICEMAIL = 3,  // a speed dial to the voice mailbox, left to messaging
  VOICE_CALL_RESULT_NOT_CALLABLE = 4,
  VOICE_CALL_RESULT_NO_SIM = 5,
  VOICE_CALL_RESULT_FLIP = 8,  // the call waits on the flip: sub-shell text, or "open the flip"
  VOICE_CALL_RESULT_BARRED = 9,
};

// Results of the video-call application's answer to a call request.
enum DialVideoCallResult : int {
  VIDEO_CALL_RESULT_NOT_PLACED = 2,  // no call: for a speed dial, no number under the key
  VIDEO_CALL_RESULT_PLACED = 3,
  VIDEO_CALL_RESULT_FAILED = 4,
  VIDEO_CALL_RESULT_SPEED_DONE = 5,  // a video speed dial needs nothing more of the dialler
  VIDEO_CALL_RESULT_FLIP = 6,        // the call waits on the flip, as VOICE_CALL_RESULT_FLIP
};

// Result codes of the contacts.
constexpr int CT_RESP_SUCCESS = 0;
constexpr int CT_RESP_INDEX_EMPTY = 2;    // dial by index: no entry at that position
constexpr int CT_RESP_SAVED = 3;          // save to contact: the number is stored
constexpr int CT_RESP_NO_SIM_ENTRY = 6;   // dial by index: the SIM holds no such entry
constexpr int CT_RESP_INDEX_INVALID = 7;  // dial by index: the position is out of range

// Result of the phone-lock application's answer: the lock code was accepted.
constexpr int PHONELOCK_RESULT_UNLOCKED = 0;
// Result of the call settings' answer to a service string: it was sent.
constexpr int CALL_SS_RESULT_SENT = 1;

// Flags of the contacts status word.
constexpr UINT16 CT_STATUS_SIM_FULL_KIND0 = 0x02;
constexpr UINT16 CT_STATUS_SIM_FULL_KIND1 = 0x04;
constexpr UINT16 CT_STATUS_PHONE_FULL_KIND0 = 0x08;
constexpr UINT16 CT_STATUS_PHONE_FULL_KIND1 = 0x10;
constexpr UINT16 CT_STATUS_INITIALISING = 0x20;
constexpr UINT16 CT_STATUS_SAVE_SUBMENU = 0x80;
constexpr UINT16 CT_STATUS_KIND0_CHOICE = 0x100;

// Save storages (the menu commands of the storage menus).
constexpr int DIAL_STORAGE_PHONE = 23;
constexpr int DIAL_STORAGE_SIM = 24;

// ---- Strings (module x 65536 + index) ------------------------------------------------------
constexpr int STR_DIAL_NO_SIM = 0x140053;
constexpr int STR_DIAL_NOT_CALLABLE = 0x1400D5;
constexpr int STR_DIAL_TOO_LONG_TO_SAVE = 0x140078;
constexpr int STR_DIAL_SAVED_EXIT = 0x1400CE;
constexpr int STR_DIAL_INDEX_EMPTY = 0x1400C1;
constexpr int STR_DIAL_INDEX_NO_SIM_ENTRY = 0x140065;
constexpr int STR_DIAL_INDEX_INVALID = 0x140066;
constexpr int STR_DIAL_NO_SPEED_DIAL = 0x140056;
constexpr int STR_DIAL_SAVE_KIND0 = 0x140035;
constexpr int STR_DIAL_SELECT_TYPE_TITLE = 0x1400BA;
constexpr int STR_DIAL_SIM_FULL_KIND1 = 0x1400C2;
constexpr int STR_DIAL_SIM_FULL_KIND0 = 0x14005C;
constexpr int STR_SUBSHELL_CALL_TEXT = 0x160022;
constexpr int STR_VOICE_CALL = 66;
constexpr int STR_VIDEO_CALL = 67;
constexpr int STR_SAVE_KIND1 = 56;
constexpr int STR_CALL_LOG = 963;
constexpr int STR_CONTACTS = 1471;
constexpr int STR_SAVE_TO_CONTACTS = 1026;
constexpr int STR_MESSAGE = 1364;
constexpr int STR_PHONE = 190;
constexpr int STR_SIM = 204;
constexpr int STR_SELECT = 186;
constexpr int STR_BACK = 153;
constexpr int STR_REPLACE = 170;
constexpr int STR_MEMORY_FULL_KIND1 = 712;
constexpr int STR_MEMORY_FULL_KIND0 = 646;
constexpr int STR_CALL_FAILED = 558;
constexpr int STR_PIN_BLOCKED = 407;
constexpr int STR_OPEN_FLIP = 919;
constexpr int STR_CALL_BARRED = 854;
constexpr int STR_RESTART = 368;
constexpr int STR_LANGUAGE_CHANGED = 387;
constexpr int STR_SIM_PHONEBOOK_FULL = 1299;
constexpr int STR_DELETE = 725;

// ---- NV items ----------------------------------------------------------------------------
// The colours are theme colours of the widget set's colour-table copy.
constexpr int NV_DIAL_PAD_BG_COLOR = NV_SI_WINSET_COLOR_ENTRY_313;  // 766
constexpr int NV_DIAL_CURSOR_COLOR = NV_SI_WINSET_COLOR_ENTRY_2;    // 455
constexpr int NV_DIAL_KEYPAD_COLOR = NV_SI_WINSET_COLOR_ENTRY_1;    // 454
// Item 1027 lies past the copy's entries; the copy stores entry 116 there.
constexpr int NV_DIAL_BALLOON_BG_COLOR = 1027;
// 13 items, 668 to 680: entries 215 to 227.
constexpr int NV_DIAL_RAINBOW_FIRST = NV_SI_WINSET_COLOR_ENTRY_215;
constexpr int DIAL_RAINBOW_COUNT = 13;

// Values of NV_SI_DIALING_FONT_TYPE.
enum DialPadFontType : int {
  DIAL_PAD_NATIVE_0 = 0,
  DIAL_PAD_NATIVE_1 = 1,
  DIAL_PAD_HANDWRITING = 2,
  DIAL_PAD_POSTIT = 3,
  DIAL_PAD_LIVING_WORLD = 4,
  DIAL_PAD_UCS_THEME_1 = 5,
  DIAL_PAD_UCS_THEME_2 = 6,
  DIAL_PAD_UCS_THEME_3 = 7,
};

// The main window's soft-key notifications (the soft key's code as the
// sub-type).
constexpr UINT16 DIAL_NOTIFY_MAIN_SOFTKEY_PRESSED = 0x1204;
constexpr UINT16 DIAL_NOTIFY_MAIN_SOFTKEY_LONGPRESSED = 0x1205;
// The soft-button notification of the touch keypad widget: the key code in
// param1.
constexpr UINT16 DIAL_NOTIFY_KEYPAD_KEY = 0x0303;
// The application manager's end notifications (EV_NOTIFY types).
constexpr UINT16 DIAL_NOTIFY_AM_END_FIRST = 3;
constexpr UINT16 DIAL_NOTIFY_AM_END_LAST = 5;

// The font a widget of the dialler is given by number: the number is the
// font's pixel height (a regular face).
HFNT DialFontOfSize(int size);

// Orientation: phone status PS_LCDTYPE 0 portrait, 1 landscape.
BOOL DialIsLandscape();
// No SIM: phone status PS_SIMMODE equal to PSV_SIM_MODE_NOSIM.
BOOL DialIsNoSim();
// A notification's sub-type: nSubType, or the low 16 bits of param1 where
// the widget carries it there.
UINT16 DialNotifySubType(const WmNotifyEvent& notify);
