// The date and time of a scheduled upload as the reservation screen shows
// and edits them: the locale's date order and clock (with the matching
// Flash picker type and keypad editor style), the row texts, and the
// 12-hour clock's conversions both ways.
//
// Relies on the time manager's calendar records and the locale service's
// format codes.
#pragma once

#include "MyBlogDefs.h"
#include "TimeMgr.h"

// A date format code of the locale service as the screen uses it.
struct MyBlogDateOrder {
  BOOL known;       // one of the codes the screen knows
  BOOL yearFirst;   // "%d / %s / %s" (else "%s / %s / %d")
  BOOL monthFirst;  // among day and month, the month comes first
  int flashType;    // bType of the Flash date picker
  int keypadStyle;  // the keypad date editor's style
};
MyBlogDateOrder MyBlogDateOrderOf(UINT32 dateFormat);

constexpr UINT32 MY_BLOG_TIME_FORMAT_24H = 0x1000;
constexpr UINT32 MY_BLOG_TIME_FORMAT_12H = 0x3000;
// The Flash time picker's bType (1 for 24 hours, 0 for 12) and the keypad
// editor's style (32 or 16); -1 for a clock the screen does not know.
int MyBlogTimeFlashType(UINT32 timeFormat);
int MyBlogTimeKeypadStyle(UINT32 timeFormat);

constexpr int MY_BLOG_RESV_TEXT_MAX = 20;  // units of a row text

// The date row text ("15 / 06 / 2009" in the locale's order), with the
// prefix in front (the edited form is "lT=" + text); FALSE, leaving out
// untouched, for an unknown format.
BOOL MyBlogResvDateText(const TmDateTime& t, UINT32 dateFormat, const char* prefix, char* out,
                        int size);
// The time row text: "HH:MM" on the 24-hour clock, "H:MM" + AM/PM text on
// the 12-hour clock (hour 0 shown as 12 AM, 12 as 12 PM); FALSE for an
// unknown clock.
BOOL MyBlogResvTimeText(const TmDateTime& t, UINT32 timeFormat, const char* am, const char* pm,
                        const char* prefix, char* out, int size);

// The 12-hour clock's hour and afternoon flag of a 24-hour hour (hour
// above 12: less 12 with the flag; 12: 12 with the flag; else unchanged).
void MyBlogTo12Hour(int hour24, int* hour12, int* pm);
// Back: the flag adds 12 to hours 1 to 11; hour 12 without it is 0.
int MyBlogFrom12Hour(int hour12, int pm);

// Whether the time is unset (1900-01-01 00:00:00, 0 seconds).
BOOL MyBlogResvTimeIsUnset(const TmDateTime& t);
void MyBlogResvTimeReset(TmDateTime* t);
