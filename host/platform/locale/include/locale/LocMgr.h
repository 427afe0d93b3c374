// The locale manager's answers the resource manager, the log, the dialler
// and the editors need: the current language id, the id the string files
// carry for their language blocks; the input language; the default date
// and time formats and the text of a date and time in a format. A
// demand-paged service on the target; here the least of it: the phone's
// language NV item (NV_SI_LOCALE_LANGUAGE) with a region kept in memory,
// the input language item (NV_SI_LOCALE_INPUT_LANGUAGE), and the default
// formats (NV_SI_LOCALE_DATE_FORMAT, NV_SI_LOCALE_TIME_FORMAT).
//
// Relies on the NV manager.
#pragma once

#include "SysCalendar.h"
#include "SysTypes.h"

// Language ids of the string files.
constexpr INT32 LOC_LANGUAGE_KOREAN = 0;
constexpr INT32 LOC_LANGUAGE_ENGLISH = 1;

// The current language id.
INT32 LocGetLocale();
// The current region (0 until set).
INT32 LocGetRegion();
// Makes `language` (an NV_SI_LANGUAGE_ value) the phone's language, stored
// in NV_SI_LOCALE_LANGUAGE, with `region`; FALSE for a negative language.
BOOL LocSetLocale(INT32 language, INT32 region);
// The input language id (NV_SI_LOCALE_INPUT_LANGUAGE); the argument is the
// editor kind asking (0 for the phone's default).
INT32 LocGetInputLanguage(INT32 kind);
// Makes `language` (an NV_SI_LANGUAGE_ value) the phone's input language;
// FALSE for a negative language.
BOOL LocSetInputLanguage(INT32 language);
// The current locale as a language code ("en", "de", ...; "ko" for a
// language without one), the form the network services send.
const char* LocGetCurrentLocaleString();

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

// Date formats (LocDateFormat), below 0x1000 so that a date format and a
// time format add up to one format word. Digits give the width of a part:
// 4Y "2009", 2Y "09", 2M "03", 3M "Mar", 2D "07", D "7". The values are the
// codes the phone's settings store (the NV default 16 is day, month, year)
// and its applications read the order of the parts from: 8 and 16 day
// first, 32 and 240 month first, 9 and 48 year then day, 10 and 64 year
// then month; the two without a year have codes of their own.
enum LocDateFormat : INT32 {
  LOC_DF_NONE = 0,
  LOC_DF_3MD4Y = 240,  // "Mar 7, 2009"
  LOC_DF_4YD3M = 48,   // "2009 7 Mar"
  LOC_DF_4Y3MD = 64,   // "2009 Mar 7"
  LOC_DF_2D2M4Y = 16,  // "07/03/2009"
  LOC_DF_2M2D2Y = 32,  // "03/07/09"
  LOC_DF_2Y2D2M = 9,   // "09/07/03"
  LOC_DF_2Y2M2D = 10,  // "09/03/07"
  LOC_DF_2D2M2Y = 8,   // "07/03/09"
  LOC_DF_3MD = 0x101,  // "Mar 7"
  LOC_DF_D3M = 0x102,  // "7 Mar"
};

// The user's default date format: the NV item NV_SI_LOCALE_DATE_FORMAT;
// LOC_DF_2D2M4Y for a value that is no date format.
LocDateFormat LocGetDefaultDateFormat();

// The text of a date and time in a format word (a date format plus a time
// format; either part may be absent): the date, one space and the time
// ("18:05", "06:05 PM", "06:05P", "6:05 PM", "6:05P"). reserved is 0.
// FALSE for a NULL argument, a format word without a known part, or a
// buffer too small (then emptied).
BOOL LocGetDateTimeFormatEx(const TmDateTime* pDateTime, INT32 format, INT32 reserved, char* pBuf,
                            INT32 bufSize);
