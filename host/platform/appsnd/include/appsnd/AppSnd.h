// Application sound service as the widgets call it: effect sounds, key
// sounds, the key-sound classes and short vibrations.
//
// This host layer stands in for the demand-paged application sound service
// until the audio subsystem is built: nothing is played. Every call appends
// a record (which call, its arguments, the virtual time in milliseconds of
// SysGetTick) to a bounded log that tests read and clear; the callers rely
// only on the sound or vibration being started and read no result.
//
// Relies on the system base (types, tick counter).
#pragma once

#include <cstddef>

#include "SysTypes.h"

// Effect sounds; the numbers are the service's.
enum AppSndEffectType : INT32 {
  // Popup and message box alerts.
  APP_SND_EFFECT_CONFIRM = 37,
  APP_SND_EFFECT_CONFIRM_ALERT = 38,
  APP_SND_EFFECT_DIALOG = 39,
  APP_SND_EFFECT_DIALOG_ALERT = 40,
  APP_SND_EFFECT_WARNING = 41,
  APP_SND_EFFECT_MANNER_MODE_OFF = 42,
  APP_SND_EFFECT_CONFIRM_SUB_LCD = 43,
  APP_SND_EFFECT_TOUCH_START = 46,
  APP_SND_EFFECT_TOUCH_DOUBLE_CLICK = 50,
  APP_SND_EFFECT_TOUCH_BACK = 55,
  APP_SND_EFFECT_TOUCH_TOOL_BAR = 71,
  APP_SND_EFFECT_TOUCH_JOG_DIAL = 83,
};

// Short vibrations.
enum AppSndVibType : INT32 {
  APP_SND_VIB_TOUCH_CLICK = 0,
  APP_SND_VIB_TOUCH_LIST_UP_DOWN = 4,
  APP_SND_VIB_TOUCH_TOOLBAR = 6,
  APP_SND_VIB_TOUCH_LIST_END = 10,
};

// Key types: the number-pad keys 0 to 11 and the clear key.
enum AppSndKeyType : INT32 {
  APP_SND_KEY_NUM_FIRST = 0,
  APP_SND_KEY_NUM_LAST = 11,
  APP_SND_KEY_HP_LEFTEASY = 26,   // left soft key
  APP_SND_KEY_HP_RIGHTEASY = 27,  // right soft key
  APP_SND_KEY_HP_CLEAR = 30,
};

// Classes of key types (bits, combined by OR).
enum AppSndKeyTypeClass : INT32 {
  APP_SND_KEY_TYPE_CLASS_NUM = 8,
  APP_SND_KEY_TYPE_CLASS_SYMBOL = 16,
};

// Which sound a key press makes.
enum AppSndKeySoundClass : INT32 {
  APP_SND_KEY_SOUND_CLASS_NORMAL = 0,
  APP_SND_KEY_SOUND_CLASS_DIALING = 1,
  APP_SND_KEY_SOUND_CLASS_FLASH_PEN = 2,
  APP_SND_KEY_SOUND_CLASS_FLASH_POSTIT = 3,
  APP_SND_KEY_SOUND_CLASS_WINSET_MENU = 5,
  APP_SND_KEY_SOUND_CLASS_INACTIVE = 7,
};

// Called when an effect sound ends (the widgets pass none).
typedef void (*AppSndCallback)(void* param);

// Plays effect `effect`, with its vibration when bVibration is TRUE.
BOOL __AppSndPlayEffectSound(INT32 effect, AppSndCallback callback, void* param, BOOL bVibration);
// Plays a short vibration.
BOOL AppSndPlayVib(INT32 type);
// Plays the key sound of `keyType`, with vibration when bVibration is TRUE.
BOOL __AppSndPlayKeySound(INT32 keyType, BOOL bVibration);
// Plays the key sound of the key with code keyCode (a key event's code,
// not a key type), with vibration when bVibration is TRUE.
BOOL AppSndPlayKeySoundEx(UINT16 keyCode, BOOL bVibration);
// Sets the sound class of every key type of the classes in `classType`.
BOOL __AppSndSetKeySoundClass(INT32 classType, INT32 soundClass, const char* file, INT32 line);
// Sets the sound class of one key type; FALSE (the call still recorded)
// for a key type outside 0..31.
BOOL __AppSndSetKeySoundClassByKeyType(INT32 keyType, INT32 soundClass, const char* file,
                                       INT32 line);

// ---- Record of the calls -------------------------------------------------------------
enum AppSndCall : INT32 {
  APP_SND_CALL_PLAY_EFFECT_SOUND = 1,
  APP_SND_CALL_PLAY_VIB = 2,
  APP_SND_CALL_PLAY_KEY_SOUND = 3,
  APP_SND_CALL_SET_KEY_SOUND_CLASS = 4,
  APP_SND_CALL_SET_KEY_SOUND_CLASS_BY_KEY_TYPE = 5,
  APP_SND_CALL_PLAY_KEY_SOUND_EX = 6,  // arg0 is the key code
};

// One call. `arg0` is the effect, vibration type, key type, key code or
// key-type class; `arg1` the sound class (0 otherwise); `bVibration` the flag of the
// two play calls; `callback`/`param` those of an effect sound; `line` the
// caller's line of the two class setters (0 otherwise).
struct AppSndRecord {
  AppSndCall call;
  INT32 arg0;
  INT32 arg1;
  BOOL bVibration;
  AppSndCallback callback;
  void* param;
  INT32 line;
  UINT32 timeMs;  // SysGetTick() at the call
};

// The log keeps the first APP_SND_RECORD_MAX calls after a clear; later
// calls are counted as dropped.
constexpr size_t APP_SND_RECORD_MAX = 256;

size_t AppSndRecordCount();
// Record i (0 = oldest), NULL past the end.
const AppSndRecord* AppSndRecordAt(size_t i);
size_t AppSndRecordDropped();
void AppSndRecordClear();
// Sound class last set for a key type 0..31 (by either setter).
INT32 AppSndGetKeySoundClass(INT32 keyType);
