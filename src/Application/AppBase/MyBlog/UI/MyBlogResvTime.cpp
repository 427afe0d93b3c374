// The reservation screen's date and time texts (MyBlogResvTime.h).
//
// Relies on the system base's calendar.
#include "MyBlogResvTime.h"

#include <cstdio>

MyBlogDateOrder MyBlogDateOrderOf(UINT32 dateFormat) {
  switch (dateFormat) {
    case 8:
    case 16:
      return {TRUE, FALSE, FALSE, 0, 1};
    case 32:
    case 240:
      return {TRUE, FALSE, TRUE, 1, 2};
    case 9:
    case 48:
      return {TRUE, TRUE, FALSE, 2, 4};
    case 10:
    case 64:
      return {TRUE, TRUE, TRUE, 3, 8};
    default:
      SysDebugPrintf(MY_BLOG_DBG, "LocGetDefaultDateFormat() failed\n");
      return {FALSE, FALSE, FALSE, 0, 1};
  }
}

int MyBlogTimeFlashType(UINT32 timeFormat) {
  if (timeFormat == MY_BLOG_TIME_FORMAT_24H) return 1;
  if (timeFormat == MY_BLOG_TIME_FORMAT_12H) return 0;
  return -1;
}

int MyBlogTimeKeypadStyle(UINT32 timeFormat) {
  if (timeFormat == MY_BLOG_TIME_FORMAT_24H) return 32;
  if (timeFormat == MY_BLOG_TIME_FORMAT_12H) return 16;
  return -1;
}

BOOL MyBlogResvDateText(const TmDateTime& t, UINT32 dateFormat, const char* prefix, char* out,
                        int size) {
  const MyBlogDateOrder order = MyBlogDateOrderOf(dateFormat);
  if (!order.known) return FALSE;
  char day[8], month[8];
  std::snprintf(day, sizeof day, "%02d", (int)t.day);
  std::snprintf(month, sizeof month, "%02d", (int)t.month);
  const char* first = order.monthFirst ? month : day;
  const char* second = order.monthFirst ? day : month;
  if (order.yearFirst)
    std::snprintf(out, (size_t)size, "%s%d / %s / %s", prefix, (int)t.year, first, second);
  else
    std::snprintf(out, (size_t)size, "%s%s / %s / %d", prefix, first, second, (int)t.year);
  return TRUE;
}

BOOL MyBlogResvTimeText(const TmDateTime& t, UINT32 timeFormat, const char* am, const char* pm,
                        const char* prefix, char* out, int size) {
  char minute[8];
  std::snprintf(minute, sizeof minute, "%02d", (int)t.minute);
  if (timeFormat == MY_BLOG_TIME_FORMAT_24H) {
    std::snprintf(out, (size_t)size, "%s%02d:%s", prefix, (int)t.hour, minute);
    return TRUE;
  }
  if (timeFormat != MY_BLOG_TIME_FORMAT_12H) return FALSE;
  int hour = (int)t.hour;
  int afternoon = 0;
  if (hour == 0) {
    hour = 12;
  } else {
    MyBlogTo12Hour((int)t.hour, &hour, &afternoon);
  }
  std::snprintf(out, (size_t)size, "%s%02d:%s%s", prefix, hour, minute, afternoon ? pm : am);
  return TRUE;
}

void MyBlogTo12Hour(int hour24, int* hour12, int* pm) {
  if (hour24 > 12) {
    *hour12 = hour24 - 12;
    *pm = 1;
  } else {
    *hour12 = hour24;
    *pm = hour24 == 12 ? 1 : 0;
  }
}

int MyBlogFrom12Hour(int hour12, int pm) {
  if (pm && hour12 >= 1 && hour12 <= 11) return hour12 + 12;
  if (!pm && hour12 == 12) return 0;
  return hour12;
}

BOOL MyBlogResvTimeIsUnset(const TmDateTime& t) { return TmDateTimeToSeconds(&t) == 0; }

void MyBlogResvTimeReset(TmDateTime* t) { *t = {1900, 1, 1, 0, 0, 0}; }
