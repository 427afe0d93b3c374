// The OEM keypad port: the board side of the keypad device (DevKeypad.h).
// It registers with the kit's keypad driver and translates the driver's key
// positions into the device's driver codes (KeyCodeValue), keeps a short
// key history for the power-off report, hands the keys to the device's
// indications, serves the OEM message task's key and slide messages
// (0xE170 to 0xE172, 0xE175), watches the slide switch on GPIO 30, switches
// the keypad backlight through the power-management driver, and answers the
// device's board questions (side keys, folder state, factory test keys).
//
// Contexts: OemKeyEventPost runs on the kit keypad driver's task, the
// message handlers on "VAZIZEZ", the headset button callbacks on the kit
// accessory driver's task, the slide interrupt at interrupt level and its
// deferred handler "FLIP_H" at HISR level (those two only touch the GPIO
// and post a message).
//
// Relies on the keypad device, the flip and slide device, the OEM message
// task, the chip kit (HISR, messages) and the host board's keypad, GPIO and
// power-management drivers.
#pragma once

#include "SysBase.h"
#include "chipkit/KitMsg.h"

// ---- Key positions ------------------------------------------------------------------------
constexpr int KEY_CODE_VALUE_COUNT = 47;
// Positions the driver passes through untranslated.
constexpr UINT8 KEY_POSITION_END = 81;
constexpr UINT8 KEY_POSITION_EARSWITCH = 137;
// The driver code of the headset button (the ear switch).
constexpr UINT16 KEY_DRIVER_CODE_EARSWITCH = 137;
// Driver code 255 is never handed to the test mode.
constexpr UINT16 KEY_DRIVER_CODE_NO_TEST = 255;
// Driver code of each key position 0 to 46.
extern const UINT16 KeyCodeValue[KEY_CODE_VALUE_COUNT];

// ---- Key history ----------------------------------------------------------------------------
constexpr int KPD_HISTORY_COUNT = 20;
struct KpdHistory {
  UINT16 code;      // the driver's key position
  UINT8 oemact;     // the action recorded here
  UINT8 drive_act;  // written by the kit's driver
};
static_assert(sizeof(KpdHistory) == 4, "a history entry is 4 bytes");
extern KpdHistory kpd_his[KPD_HISTORY_COUNT];
extern int kpd_his_idx;

// ---- Simple test keys
// ----------------------------------------------------------------------------
constexpr int SIMPLE_TEST_KEY_COUNT = 68;
struct SimpleTestKey {
  UINT16 keyCode;  // platform key code
  UINT16 testKey;  // factory test-key number
};
extern const SimpleTestKey simpleTestKeyTable[SIMPLE_TEST_KEY_COUNT];

// ---- Slide line
// ------------------------------------------------------------------------------------
constexpr int KEY_SLIDE_GPIO = 30;
constexpr UINT32 KEY_SLIDE_GPIO_MASK = 0x40000000u;
constexpr UInt16 MSG_FLIP_SLIDE_IND = 0xE175;
// The deferred handler of the slide interrupt.
constexpr Int32 FLIP_HISR_PRIORITY = 1;
constexpr UInt32 FLIP_HISR_STACK_SIZE = 768;
void FlipSlide_init();
void FlipSlide_ISR();
void FlipSlide_HISR_func();
// Level of the slide line: TRUE while the slide is open.
BOOL IsFlipOn();

// ---- Operations
// -----------------------------------------------------------------------------------
BOOL OemKeypadInit();
void OemKeyEventPost(UINT8 position, UINT8 action);
BOOL PlatMsgKeyPressIndHandler(InterTaskMsg_t* msg);
BOOL PlatMsgKeyReleaseIndHandler(InterTaskMsg_t* msg);
BOOL PlatMsgKeyLongPressIndHandler(InterTaskMsg_t* msg);
BOOL PlatMsgFlipSlideIndHandler(InterTaskMsg_t* msg);
void __OemKeyEarButtonPress();
void __OemKeyEarButtonRelease();
void OemKeySetBacklight(BOOL bOn);
// Records the keypad light's state when another driver (the factory
// test's lighting control) switched it, so the next OemKeySetBacklight
// acts on the light as it is.
void OemKeySetBacklightState(BOOL bOn);
BOOL OemKeyIsSideKey(UINT16 code);
UINT16 OemKeyConvertNIMBKeyToSimpleTestKey(UINT16 code);
int OemGetFolderStatus();
int OemKeyGetTouchCoverState();
int OemKeyGetTouchVersion();
BOOL OemKeyIsTouchCoverKey();
int OemKeyGetModeSwitchStatus();
void OemKeySetMultikeyMode();
void OemKeypadDestroy();
void run_key_data();
void WsKeyCallback();

// ---- Factory key injection (message 0xE309)
// ------------------------------------------------------------
constexpr UInt16 MSG_AT_KEY_IND = 0xE309;
// Set by the factory AT command before the message arrives; read here.
extern UINT16 mIndex;
extern BOOL isLongKey;
// The driver code of an injection index (0 for an unknown index).
UINT16 __OemKeyIndexToDriverCode(UINT16 index);
void doAction();
BOOL AT_KeyHandler(InterTaskMsg_t* msg);

// ---- The factory test mode's key hook ------------------------------------------------------
// The factory test mode opens its hook while it runs (TMStartStopSig START) and takes every
// pressed key other than 255 before the platform sees it. It installs its answers here; without
// them the hook is closed.
struct OemKeyTestModeHook {
  BOOL (*isOpen)();                  // TMStartStopSig is START
  void (*dispatch)(UINT16 keyCode);  // TM_key_touch_dispatch
};
void _OemKeySetTestModeHook(const OemKeyTestModeHook* hook);
