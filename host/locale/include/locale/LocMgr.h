// The locale manager's answers the resource manager needs: the current
// language id, the id the string files carry for their language blocks.
// A demand-paged service on the target; here the least of it: the phone's
// language NV item (NV_SI_LOCALE_LANGUAGE) and the default time format
// (NV_SI_LOCALE_TIME_FORMAT).
//
// Relies on the NV manager.
#pragma once

#include "SysTypes.h"

// Language ids of the string files.
constexpr INT32 LOC_LANGUAGE_KOREAN = 0;
constexpr INT32 LOC_LANGUAGE_ENGLISH = 1;

// The current language id.
INT32 LocGetLocale();

// Time formats (LocTimeFormat): in steps of 0x1000 so that a date format
// and a time format add up to one format word. 2H2m is 24-hour "HH:mm";
// the lower-case h forms are 12-hour, with (2T) or without (T) a two-letter
// AM/PM mark, and with (2h) or without (h) a leading zero.
enum LocTimeFormat : INT32 {
  LOC_TF_2H2m = 0x1000,
  LOC_TF_2h2m2T = 0x2000,
  LOC_TF_2h2mT = 0x3000,
  LOC_TF_h2m2T = 0x4000,
  LOC_TF_h2mT = 0x5000,
};

// The user's default time format: the NV item NV_SI_LOCALE_TIME_FORMAT;
// LOC_TF_2H2m for a value that is no time format.
LocTimeFormat LocGetDefaultTimeFormat();
