// The keypad device's key codes: the printable names of the 121 platform
// codes, the conversion of a driver code with the keyboard layout's swap,
// and the key groups the rules test (DevKeypadPriv.h).
//
// Relies on the event manager's key-code conversion, the NV items, the
// phone status (idle state) and the OEM keypad port (extra side keys).
#include <cstdio>

#include "DevKeypadPriv.h"
#include "DevPhoneStatus.h"
#include "NvMgr.h"
#include "OemDevKeypad.h"

namespace {

struct KeyName {
  UINT16 code;
  const char* name;
};
#define DEV_KEY_NAME_ROW_(name, value) {value, #name},
constexpr KeyName kKeyNames[] = {DEV_KEY_CODE_LIST(DEV_KEY_NAME_ROW_)};
#undef DEV_KEY_NAME_ROW_
static_assert(sizeof(kKeyNames) / sizeof(kKeyNames[0]) == DEV_KEY_CODE_NAMES,
              "121 printable key codes");

constexpr UINT16 kSideKeys[] = {
    VK_HP_0,
    VK_HP_1,
    VK_HP_2,
    VK_HP_3,
    VK_HP_4,
    VK_HP_5,
    VK_HP_6,
    VK_HP_7,
    VK_HP_8,
    VK_HP_9,
    VK_HP_ASTERISK,
    VK_HP_SHARP,
    VK_HP_END,
    VK_HP_SIDEUP,
    VK_HP_SIDEDOWN,
    VK_HP_CAMERA,
    VK_HP_MP3_BACKWARD,
    VK_HP_MP3_PLAY,
    VK_HP_MP3_FORWARD,
    VK_HP_CAMERA_SHUTTER,
    VK_HP_CAMERA_HALF_SHUTTER,
    VK_HP_HOLD,
    VK_HP_SEND,
};

bool IsDigitOrStarOrSharp(UINT16 s) {
  return (s >= VK_HP_0 && s <= VK_HP_9) || s == VK_HP_ASTERISK || s == VK_HP_SHARP;
}

}  // namespace

const char* KeypadGetKeyCodeString(UINT16 code) {
  for (const KeyName& k : kKeyNames)
    if (k.code == code) return k.name;
  return "NULL";
}

UINT16 _KeyConvertDriverCode(UINT16 keyCode) {
  UINT16 s = _WmConvertForeignEventToNimbEvent(keyCode);
  switch (NvGetInt(KEY_NV_KEYBOARD_LAYOUT)) {
    case 7:
    case 9:
    case 22:
    case 28:
      if (s == VK_HP_ASTERISK)
        s = VK_HP_J;
      else if (s == VK_HP_H)
        s = VK_HP_ASTERISK;
      break;
    default:
      break;
  }
  return s;
}

KeyText __KeyDescribe(UINT16 s, UINT16 m) {
  KeyText t;
  std::snprintf(t.text, sizeof t.text, "%s(s:0x%X,m:0x%X)", KeypadGetKeyCodeString(s), s, m);
  return t;
}

BOOL __KeyIsInvalidKey(UINT16 s) {
  return s == VK_HP_NONE || s == VK_HP_INVALID || s == VK_HP_UNKNOWN;
}

BOOL __KeyIsConvertKey(UINT16 s) { return s == VK_HP_CAPSLOCK || s == VK_HP_FN || s == VK_HP_SYM; }

BOOL __KeyIsSideKey(UINT16 s) {
  for (UINT16 k : kSideKeys)
    if (k == s) return TRUE;
  return OemKeyIsSideKey(s);
}

BOOL __KeyIs3x4Key(UINT16 s) {
  if (IsDigitOrStarOrSharp(s)) return TRUE;
  return s == VK_HP_END && !PhsIsIdleState();
}

BOOL __KeyIsNaviKey(UINT16 s) {
  return s == VK_HP_LEFT || s == VK_HP_UP || s == VK_HP_DOWN || s == VK_HP_RIGHT;
}

BOOL __KeyIsVolumeKey(UINT16 s) { return s == VK_HP_SIDEUP || s == VK_HP_SIDEDOWN; }
