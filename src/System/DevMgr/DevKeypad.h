// The keypad device (component TDevKey, class CID_KEYPAD, module
// MID_KEYPAD): turns the board's key indications into the window system's
// key events. The OEM keypad port (OEM/OemDevKeypad) calls the indications
// with a code of the keypad driver's code space; the device converts it to
// the platform's key code (VK_HP_...), applies the key-lock, hold-switch,
// filter, test-mode and display-wake rules, drives the display and the
// keypad backlight through the boot manager's power-save control, and sends
// EV_KEY_PRESSED, EV_KEY_RELEASED, EV_KEY_LONGPRESSED or
// EV_KEY_DOUBLEPRESSED to the first live event handler and the focus window
// of the main screen, while fewer than 6 releases are queued.
//
// It also owns the three lock states (key lock, touch-cover lock, hold
// switch lock), the applications' key filter, the QWERTY key test mode, the
// printable key names and the hold switch's notifications to "BootMgr".
//
// The indications run on their caller's task ("VAZIZEZ", the keypad
// driver's callback task, the diagnostic or AT task) and take no lock: the
// flags are plain words, as on the phone.
//
// Relies on the device frame, the event manager, the boot manager's
// power-save services, the phone status, the flip and slide device, the
// touch device, the LCD device, the NV items, the time manager, the
// diagnostic manager and the OEM keypad port.
#pragma once

#include "DevFrame.h"
#include "DevLCD.h"
#include "EventMgr.h"
#include "NvItemIds.h"

constexpr UINT32 KEY_CODE = MID_KEYPAD;            // debug lines of normal flow
constexpr UINT32 KEY_CODE_EXCEPT = MID_EXCEPTION;  // debug lines of exceptional cases

// ---- Platform key codes -----------------------------------------------------------------
// The 121 codes with a printable name (KeypadGetKeyCodeString), in order.
// clang-format off
#define DEV_KEY_CODE_LIST(X)                                                                               \
  X(VK_HP_NONE, 0)                                                                                         \
  X(VK_HP_INVALID, 1)                                                                                      \
  X(VK_HP_POWER_ON, 2)                                                                                     \
  X(VK_HP_POWER_OFF, 3)                                                                                    \
  X(VK_HP_POWER, 4)                                                                                        \
  X(VK_HP_RECALL, 5)                                                                                       \
  X(VK_HP_REDIAL, 7)                                                                                       \
  X(VK_HP_CLEAR, 8)                                                                                        \
  X(VK_HP_CANCEL, 9)                                                                                       \
  X(VK_HP_VOICEREC, 25)                                                                                    \
  X(VK_HP_SPACE, 32)                                                                                       \
  X(VK_HP_SHARP, 35)                                                                                       \
  X(VK_HP_ASTERISK, 42)                                                                                    \
  X(VK_HP_PLUS, 43)                                                                                        \
  X(VK_HP_0, 48)                                                                                           \
  X(VK_HP_1, 49)                                                                                           \
  X(VK_HP_2, 50)                                                                                           \
  X(VK_HP_3, 51)                                                                                           \
  X(VK_HP_4, 52)                                                                                           \
  X(VK_HP_5, 53)                                                                                           \
  X(VK_HP_6, 54)                                                                                           \
  X(VK_HP_7, 55)                                                                                           \
  X(VK_HP_8, 56)                                                                                           \
  X(VK_HP_9, 57)                                                                                           \
  X(VK_HP_A, 65)                                                                                           \
  X(VK_HP_B, 66)                                                                                           \
  X(VK_HP_C, 67)                                                                                           \
  X(VK_HP_D, 68)                                                                                           \
  X(VK_HP_E, 69)                                                                                           \
  X(VK_HP_F, 70)                                                                                           \
  X(VK_HP_G, 71)                                                                                           \
  X(VK_HP_H, 72)                                                                                           \
  X(VK_HP_I, 73)                                                                                           \
  X(VK_HP_J, 74)                                                                                           \
  X(VK_HP_K, 75)                                                                                           \
  X(VK_HP_L, 76)                                                                                           \
  X(VK_HP_M, 77)                                                                                           \
  X(VK_HP_N, 78)                                                                                           \
  X(VK_HP_O, 79)                                                                                           \
  X(VK_HP_P, 80)                                                                                           \
  X(VK_HP_Q, 81)                                                                                           \
  X(VK_HP_R, 82)                                                                                           \
  X(VK_HP_S, 83)                                                                                           \
  X(VK_HP_T, 84)                                                                                           \
  X(VK_HP_U, 85)                                                                                           \
  X(VK_HP_V, 86)                                                                                           \
  X(VK_HP_W, 87)                                                                                           \
  X(VK_HP_X, 88)                                                                                           \
  X(VK_HP_Y, 89)                                                                                           \
  X(VK_HP_Z, 90)                                                                                           \
  X(VK_HP_AUTODIAL, 91)                                                                                    \
  X(VK_HP_WAVEN, 93)                                                                                       \
  X(VK_HP_WHEEL_CW, 191)                                                                                   \
  X(VK_HP_WHEEL_CCW, 192)                                                                                  \
  X(VK_HP_LEFT, 193)                                                                                       \
  X(VK_HP_UP, 194)                                                                                         \
  X(VK_HP_DOWN, 195)                                                                                       \
  X(VK_HP_RIGHT, 196)                                                                                      \
  X(VK_HP_WINDOWDRAW, 197)                                                                                 \
  X(VK_HP_COMPOSITION_END, 198)                                                                            \
  X(VK_HP_CAPSLOCK, 199)                                                                                   \
  X(VK_HP_FN, 200)                                                                                         \
  X(VK_HP_ALT, 201)                                                                                        \
  X(VK_HP_ENTER, 202)                                                                                      \
  X(VK_HP_POINT, 203)                                                                                      \
  X(VK_HP_BACKSPACE, 204)                                                                                  \
  X(VK_HP_MAIL, 205)                                                                                       \
  X(VK_HP_SYM, 206)                                                                                        \
  X(VK_HP_COMMA, 207)                                                                                      \
  X(VK_HP_END, 212)                                                                                        \
  X(VK_HP_SIDEUP, 213)                                                                                     \
  X(VK_HP_SIDEDOWN, 214)                                                                                   \
  X(VK_HP_REJECT, 1104)                                                                                    \
  X(VK_HP_SWITCH, 1105)                                                                                    \
  X(VK_HP_LANGUAGE, 1109)                                                                                  \
  X(VK_HP_HOME, 1112)                                                                                      \
  X(VK_HP_MSG, 1114)                                                                                       \
  X(VK_HP_EARSWITCH, 1115)                                                                                 \
  X(VK_HP_COMMERCE, 1116)                                                                                  \
  X(VK_HP_VCALL, 1117)                                                                                     \
  X(VK_HP_CAMERA, 1118)                                                                                    \
  X(VK_HP_INTERNET, 1119)                                                                                  \
  X(VK_HP_MP3, 1120)                                                                                       \
  X(VK_HP_MP3_BACKWARD, 1121)                                                                              \
  X(VK_HP_MP3_PLAY, 1122)                                                                                  \
  X(VK_HP_MP3_FORWARD, 1123)                                                                               \
  X(VK_HP_TV, 1124)                                                                                        \
  X(VK_HP_HOT_BUTTON1, 1125)                                                                               \
  X(VK_HP_HOT_BUTTON2, 1126)                                                                               \
  X(VK_HP_VIDEO_PLAY, 1136)                                                                                \
  X(VK_HP_VIDEO_FF, 1137)                                                                                  \
  X(VK_HP_VIDEO_REW, 1138)                                                                                 \
  X(VK_HP_VIDEO_STOP, 1139)                                                                                \
  X(VK_HP_VIDEO_RECORD, 1140)                                                                              \
  X(VK_HP_VIDEO_PAUSE, 1141)                                                                               \
  X(VK_HP_VIDEO_RESUME, 1142)                                                                              \
  X(VK_HP_VIDEO_ON_DEMAND, 1143)                                                                           \
  X(VK_HP_CAMERA_ZOOM_IN, 1168)                                                                            \
  X(VK_HP_CAMERA_ZOOM_OUT, 1169)                                                                           \
  X(VK_HP_CAMERA_SHUTTER, 1170)                                                                            \
  X(VK_HP_CAMERA_HALF_SHUTTER, 1171)                                                                       \
  X(VK_HP_TOUCH_WAKEUP, 1172)                                                                              \
  X(VK_HP_HOLD, 1173)                                                                                      \
  X(VK_HP_CAMERA_MODE, 1174)                                                                               \
  X(VK_HP_CUBE, 1175)                                                                                      \
  X(VK_HP_SPORTS, 1176)                                                                                    \
  X(VK_HP_CAMERA_PWR, 1177)                                                                                \
  X(VK_HP_PROJECTOR, 1178)                                                                                 \
  X(VK_HP_SEND, 1223)                                                                                      \
  X(VK_HP_LEFTEASY, 1226)                                                                                  \
  X(VK_HP_RIGHTEASY, 1227)                                                                                 \
  X(VK_HP_MIDEASY, 1228)                                                                                   \
  X(VK_HP_MIDLEFT_EASY, 1229)                                                                              \
  X(VK_HP_MIDRIGHT_EASY, 1230)                                                                             \
  X(VK_HP_NUM_LOCK, 1231)                                                                                  \
  X(VK_HP_MENU, 1232)                                                                                      \
  X(VK_HP_OK, 1233)                                                                                        \
  X(VK_HP_BUTTON1, 1482)                                                                                   \
  X(VK_HP_BUTTON2, 1483)                                                                                   \
  X(VK_HP_BUTTON3, 1484)                                                                                   \
  X(VK_HP_BUTTON4, 1485)
// clang-format on

#define DEV_KEY_CODE_ENUMERATOR_(name, value) name = value,
enum VkHpKeyCode : UINT16 { DEV_KEY_CODE_LIST(DEV_KEY_CODE_ENUMERATOR_) };
#undef DEV_KEY_CODE_ENUMERATOR_
constexpr int DEV_KEY_CODE_NAMES = 121;
// What the conversion answers for a driver code it does not know.
constexpr UINT16 VK_HP_UNKNOWN = 0xFFFF;

// ---- Locks, filter, notifications ----------------------------------------------------------
// KeyLockStatus: KEY_UNLOCK 0, KEY_LOCK 1 (DevLCD.h), kept in 8 bits.
typedef UINT8 KeyLockStatus;

constexpr UINT16 KEY_FILTER_NORMAL = 0;
constexpr UINT16 KEY_FILTER_3X4_KEY = 0x0001;
constexpr UINT16 KEY_FILTER_END_KEY = 0x0002;
constexpr UINT16 KEY_FILTER_SOFT_KEY = 0x0004;
constexpr UINT16 KEY_FILTER_SIDE_KEY = 0x0008;
constexpr UINT16 KEY_FILTER_ALL_KEY = 0x0010;

// Origin of a notification to the boot manager (param1).
constexpr ULONG KEY_DEV_NOTI = 0;
constexpr ULONG KEY_APPL_NOTI = 1;

// Positions of the camera mode switch (KeyModeSwitchStatus).
constexpr int KEY_MODE_SWITCH_CAMERA = 1;

// holdKeyPreEventType when no hold-switch event is remembered.
constexpr UINT16 KEY_HOLD_NO_EVENT = 767;

// The device's keyboard-layout NV item and the layouts that swap "*" and "H".
constexpr int KEY_NV_KEYBOARD_LAYOUT = NV_SI_ADM_PRE_CONFIGURATION;
// The power-save time-out while a key is held (seconds).
constexpr int KEY_HELD_POWER_SAVE_TIMEOUT = 86400;
// Releases queued for "Orvel" at which a new key event is held back.
constexpr int KEY_QUEUED_RELEASE_LIMIT = 6;
// gKeyScenario once the keypad started: scenario logs carry the test-key number.
constexpr UINT32 KEY_SCENARIO_STARTED = 0xABCD;

// Values of phone-status items the key rules read (PhsBGMType, PhsSOSType)
// and of the network-application states they compare.
constexpr INT32 PSV_BGM_NONE = 0, PSV_BGM_PLAY = 1, PSV_BGM_PAUSE = 2, PSV_BGM_STOP = 3;
constexpr INT32 PSV_SOS_NONE = 0, PSV_SOS_PREWAITING = 1, PSV_SOS_WAITING = 2,
                PSV_SOS_ACTIVATED = 3;
constexpr UINT8 PSV_NET_APP_ONSERVICE = 5;
constexpr UINT8 PSV_NET_APP_EX_PLAY_MODE = 2;

// ---- The component ----------------------------------------------------------------------------
struct EDevKey {
  SysAddRefFn AddRef;
  SysReleaseFn Release;
  SysDispatchFn Dispatch;
  BOOL (*Init)();
  void (*SetBacklight)(BOOL bOn);
  void (*FlushKeyBuffer)();
  void (*SetKeyFilter)(UINT16 mask);
};
static_assert(sizeof(EDevKey) == 7 * sizeof(void*), "EDevKey has 7 slots");

struct TDevKey {
  const EDevKey* pVtblEDevKey;
  ULONG sb;
  UINT32 refCount;
  UINT16 keyFilterMask;
  BOOL bSkipKey;       // the current press was consumed: its long press and release drop
  BOOL bCallEndKey;    // the current END press ended or rejected a call
  BOOL bMultikeyMode;  // several keys may be down at once
  KeyLockStatus keyLockStatus;
  KeyLockStatus coverKeyLockStatus;
  KeyLockStatus holdKeyLockStatus;
  BOOL bSkipShortPressKey;  // the press was swallowed while locked with the display off
  BOOL bEnableHoldKey;
  UINT16 holdKeyPreEventType;  // last hold-switch event while locked; 767 none
  BOOL bQwertyKeyTestMode;
};

extern TDevKey devKey;

BOOL KeyDispatch(UINT32 action, ULONG param1, ULONG param2, void* pParam3);
UINT32 __KeyAddRef();
UINT32 __KeyRelease();

// ---- Indications -------------------------------------------------------------------------------
// Driver code in (the OEM port's code space); no result.
void OemKeyPressInd(UINT16 keyCode);
void OemKeyReleaseInd(UINT16 keyCode);
void OemKeyLongPressInd(UINT16 keyCode);
void OemKeyDoublePressInd(UINT16 keyCode);
void OemKeyHoldKeyLockInd();
void OemKeyHoldKeyUnlockInd();
void OemKeyModeSwitchChangeInd(int kind);

// ---- Operations
// -----------------------------------------------------------------------------------
BOOL KeypadInit();
void KeySetBacklight(BOOL bOn);
void KeypadFlushKeyBuffer();
void KeypadSetKeyFilter(UINT16 mask);
UINT16 KeypadGetKeyFilter();
void KeypadSetMultikeyMode(BOOL bOn);
BOOL KeypadGetMultikeyMode();
void KeySetLockStatus(KeyLockStatus status);
KeyLockStatus KeyGetLockStatus();
void KeySetTouchCoverLockStatus(KeyLockStatus status);
KeyLockStatus KeyGetTouchCoverLockStatus();
void KeySetHoldKeyLockStatus(KeyLockStatus status);
KeyLockStatus KeyGetHoldKeyLockStatus();
void KeyEnableHold();
void KeyDisableHold();
void KeySetHoldKeyAwakened(BOOL b);
BOOL KeyGetHoldKeyAwakened();
void KeySetQwertyKeyTestMode(BOOL b);
BOOL KeyGetQwertyKeyTestMode();
void SetSpecialKeyStatus(BOOL b);
BOOL GetSpecialKeyStatus();
BOOL _KeyIsOn();
UINT16 _KeyGetOnKeyCode();
void _KeySetVolumeKeyLongPressState(BOOL b);
BOOL _KeyIsVolumeKeyLongPressed();
BOOL KeyCleanQueuedKeyEvent();
const char* KeypadGetKeyCodeString(UINT16 code);
BOOL KeyIsTouchCoverKey();
int KeyGetFolderStatus();
int KeyGetTouchVersion();
int KeyGetModeSwitchStatus();
void KeyEnableTouchCover();
void KeyDisableTouchCover();
void KeySetTouchCoverBacklight(BOOL bOn);
// Diagnostic injection (DIAG_KIND_KEYPAD): commands 400 press, 401 release,
// 402 long press, with the driver code in hexadecimal ("%04x") as the first
// token of the message.
void _KeyDiagCallback(int command, char** pszBody, int tokenCount);

// ---- Internals shared with the tests ----------------------------------------------------------
// The platform code of a driver code: the conversion, then the "*"/"H" swap
// of the keyboard layouts 7, 9, 22 and 28.
UINT16 _KeyConvertDriverCode(UINT16 keyCode);
// The filter rule (the name keeps the device's spelling).
BOOL __KeyIsFlitered(UINT16 s);
// TRUE when the keypad light time (NV_SI_KEYPAD_LIGHT ...) allows the light
// at `minuteOfDay` (0..1439).
BOOL __KeyIsLightTimeAt(UINT32 minuteOfDay);
// The destination of key events: the first valid handle (1..149) whose
// state is not EHS_DESTROYED; INVALID_HOBJ when there is none.
HEventHandler __KeyGetDestEventHandler();

// Sends an EV_NOTIFY of the given type and first parameter to an event
// handler (the boot manager's, for the key, flip and slide notices), with no
// destination window; WmSendEvent's result.
BOOL _DevSendNotifyEvent(HEventHandler dest, UINT16 nType, ULONG param1);
// The same with param2.
BOOL _DevSendNotifyEventEx(HEventHandler dest, UINT16 nType, ULONG param1, ULONG param2);

// ---- Seam to the window manager core ------------------------------------------------------------
// The focus window of a screen (_WmGetFocusWindow). The window core sits
// above the device manager and installs it when it starts. Absent:
// INVALID_HOBJ, and the window core routes the event to its own focus window.
typedef HWindow (*KeyFocusWindowFn)(WmScreen screen);
void _KeySetFocusWindowQuery(KeyFocusWindowFn fn);
