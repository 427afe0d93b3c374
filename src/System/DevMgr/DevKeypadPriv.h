// Private to the keypad device's files: the key groups the rules test, the
// module state of the key in flight, and the condition helpers.
//
// Relies on DevKeypad.h.
#pragma once

#include "DevKeypad.h"

// ---- Key groups (on a platform code) ----------------------------------------------------
BOOL __KeyIsInvalidKey(UINT16 s);  // 0, 1 and 0xFFFF
BOOL __KeyIsConvertKey(UINT16 s);  // CAPSLOCK, FN, SYM: may be held with another key
BOOL __KeyIsSideKey(UINT16 s);     // the side keys, and those the OEM port adds
BOOL __KeyIs3x4Key(UINT16 s);      // digits, "*", "#", END outside the idle state
BOOL __KeyIsNaviKey(UINT16 s);
BOOL __KeyIsVolumeKey(UINT16 s);

// "name(s:0x..,m:0x..)" of a key in flight, for the log lines.
struct KeyText {
  char text[64];
};
KeyText __KeyDescribe(UINT16 s, UINT16 m);
