// The locale manager's current language, default formats and date-time
// texts (see LocMgr.h).
#include "locale/LocMgr.h"

#include <cstdio>
#include <string>

#include "NvItemIds.h"
#include "NvMgr.h"

namespace {
INT32 gRegion = 0;
}  // namespace

INT32 LocGetLocale() { return NvGetInt(NV_SI_LOCALE_LANGUAGE); }

INT32 LocGetRegion() { return gRegion; }

BOOL LocSetLocale(INT32 language, INT32 region) {
  if (language < 0) return FALSE;
  if (!NvWriteInt(NV_SI_LOCALE_LANGUAGE, language)) return FALSE;
  gRegion = region;
  return TRUE;
}

INT32 LocGetInputLanguage(INT32) { return NvGetInt(NV_SI_LOCALE_INPUT_LANGUAGE); }

BOOL LocSetInputLanguage(INT32 language) {
  if (language < 0) return FALSE;
  NvSetInt(NV_SI_LOCALE_INPUT_LANGUAGE, language);
  return TRUE;
}

const char* LocGetCurrentLocaleString() {
  // Language ids of the string files, in order.
  static const char* const kCodes[] = {"ko", "en", "de", "fr", "it", "nl", "es", "sv", "da", "pt",
                                       "fi", "no", "el", "tr", "hu", "pl", "ru", "cs", "ro", "sk",
                                       "sl", "hr", "lv", "et", "lt", "uk", "mk", "kk", "bg", "is"};
  const INT32 language = LocGetLocale();
  if (language < 0 || language >= (INT32)(sizeof kCodes / sizeof kCodes[0])) return kCodes[0];
  return kCodes[language];
}

LocTimeFormat LocGetDefaultTimeFormat() {
  switch (NvGetInt(NV_SI_LOCALE_TIME_FORMAT)) {
    case LOC_TF_2h2m2T:
      return LOC_TF_2h2m2T;
    case LOC_TF_2h2mT:
      return LOC_TF_2h2mT;
    case LOC_TF_h2m2T:
      return LOC_TF_h2m2T;
    case LOC_TF_h2mT:
      return LOC_TF_h2mT;
    default:
      return LOC_TF_2H2m;
  }
}

LocDateFormat LocGetDefaultDateFormat() {
  const INT32 v = NvGetInt(NV_SI_LOCALE_DATE_FORMAT);
  switch (v) {
    case LOC_DF_3MD4Y:
    case LOC_DF_4YD3M:
    case LOC_DF_4Y3MD:
    case LOC_DF_2D2M4Y:
    case LOC_DF_2M2D2Y:
    case LOC_DF_2Y2D2M:
    case LOC_DF_2Y2M2D:
    case LOC_DF_2D2M2Y:
    case LOC_DF_3MD:
    case LOC_DF_D3M:
      return (LocDateFormat)v;
    default:
      return LOC_DF_2D2M4Y;
  }
}

namespace {

const char* const kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

bool DateText(const TmDateTime& t, INT32 f, std::string* out) {
  const char* mon = t.month >= 1 && t.month <= 12 ? kMonths[t.month - 1] : "???";
  const int y2 = t.year % 100;
  char b[64];
  switch (f) {
    case LOC_DF_3MD4Y:
      std::snprintf(b, sizeof b, "%s %d, %04d", mon, t.day, t.year);
      break;
    case LOC_DF_4YD3M:
      std::snprintf(b, sizeof b, "%04d %d %s", t.year, t.day, mon);
      break;
    case LOC_DF_4Y3MD:
      std::snprintf(b, sizeof b, "%04d %s %d", t.year, mon, t.day);
      break;
    case LOC_DF_2D2M4Y:
      std::snprintf(b, sizeof b, "%02d/%02d/%04d", t.day, t.month, t.year);
      break;
    case LOC_DF_2M2D2Y:
      std::snprintf(b, sizeof b, "%02d/%02d/%02d", t.month, t.day, y2);
      break;
    case LOC_DF_2Y2D2M:
      std::snprintf(b, sizeof b, "%02d/%02d/%02d", y2, t.day, t.month);
      break;
    case LOC_DF_2Y2M2D:
      std::snprintf(b, sizeof b, "%02d/%02d/%02d", y2, t.month, t.day);
      break;
    case LOC_DF_2D2M2Y:
      std::snprintf(b, sizeof b, "%02d/%02d/%02d", t.day, t.month, y2);
      break;
    case LOC_DF_3MD:
      std::snprintf(b, sizeof b, "%s %d", mon, t.day);
      break;
    case LOC_DF_D3M:
      std::snprintf(b, sizeof b, "%d %s", t.day, mon);
      break;
    default:
      return false;
  }
  *out = b;
  return true;
}

bool TimeText(const TmDateTime& t, INT32 f, std::string* out) {
  const int h12 = t.hour % 12 == 0 ? 12 : t.hour % 12;
  const char* pm = t.hour >= 12 ? "PM" : "AM";
  char b[32];
  switch (f) {
    case LOC_TF_2H2m:
      std::snprintf(b, sizeof b, "%02d:%02d", t.hour, t.minute);
      break;
    case LOC_TF_2h2m2T:
      std::snprintf(b, sizeof b, "%02d:%02d %s", h12, t.minute, pm);
      break;
    case LOC_TF_2h2mT:
      std::snprintf(b, sizeof b, "%02d:%02d%c", h12, t.minute, pm[0]);
      break;
    case LOC_TF_h2m2T:
      std::snprintf(b, sizeof b, "%d:%02d %s", h12, t.minute, pm);
      break;
    case LOC_TF_h2mT:
      std::snprintf(b, sizeof b, "%d:%02d%c", h12, t.minute, pm[0]);
      break;
    default:
      return false;
  }
  *out = b;
  return true;
}

}  // namespace

BOOL LocGetDateTimeFormatEx(const TmDateTime* pDateTime, INT32 format, INT32, char* pBuf,
                            INT32 bufSize) {
  if (pDateTime == nullptr || pBuf == nullptr || bufSize <= 0) return FALSE;
  pBuf[0] = '\0';
  const INT32 dateFormat = format & 0x0FFF, timeFormat = format & ~0x0FFF;
  std::string date, time;
  const bool hasDate = dateFormat != 0, hasTime = timeFormat != 0;
  if ((hasDate && !DateText(*pDateTime, dateFormat, &date)) ||
      (hasTime && !TimeText(*pDateTime, timeFormat, &time)) || (!hasDate && !hasTime))
    return FALSE;
  std::string text = hasDate && hasTime ? date + " " + time : date + time;
  if ((INT32)text.size() >= bufSize) return FALSE;
  std::snprintf(pBuf, (size_t)bufSize, "%s", text.c_str());
  return TRUE;
}
