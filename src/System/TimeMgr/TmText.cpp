// Text forms of dates and times: two-digit fields with a colon (times) or
// slashes (dates), the 12-hour clock with am/pm or, for Korean, the words
// for morning and afternoon in front (EUC-KR bytes). The language comes from
// NV_SI_LOCALE_LANGUAGE (0 is Korean). Relies on the NV item manager and
// the standard-library layer's bounded formatting.
#include <cstdio>
#include <cstring>

#include "AnsiC.h"
#include "NvMgr.h"
#include "TmInternal.h"

namespace {
constexpr const char kMorningKo[] = "\xBF\xC0\xC0\xFC";    // 오전
constexpr const char kAfternoonKo[] = "\xBF\xC0\xC8\xC4";  // 오후
constexpr int NV_SI_LANGUAGE_KOREAN = 0;
// Largest text any of these functions writes, with the NUL.
constexpr int TM_TEXT_MAX = 32;
}  // namespace

void TmTimeToString(const TmTime* pTime, UINT32 format, char* pszString) {
  if (!REQUIRE(pTime != NULL)) return;
  if (!REQUIRE(pszString != NULL)) return;
  int h = pTime->hour, m = pTime->minute;
  switch (format) {
    case TfColon:
      std::snprintf(pszString, TM_TEXT_MAX, "%02d:%02d", h > 12 ? h - 12 : h, m);
      return;
    case TfColon24h:
      std::snprintf(pszString, TM_TEXT_MAX, "%02d:%02d", h, m);
      return;
    case TfColonAMPM: {
      int h12 = h == 0 ? 12 : h > 12 ? h - 12 : h;
      if (NvGetInt(NV_SI_LOCALE_LANGUAGE) != NV_SI_LANGUAGE_KOREAN)
        std::snprintf(pszString, TM_TEXT_MAX, "%02d:%02d %s", h12, m, h < 12 ? "am" : "pm");
      else
        std::snprintf(pszString, TM_TEXT_MAX, "%s %02d:%02d", h < 12 ? kMorningKo : kAfternoonKo,
                      h12, m);
      return;
    }
    default:
      NEVER_GET_HERE();
      pszString[0] = '\0';
      return;
  }
}

void TmDateToString(const TmDate* pDate, UINT32 format, char* pszString) {
  if (!REQUIRE(pDate != NULL)) return;
  if (!REQUIRE(pszString != NULL)) return;
  // Counted in LONG, so that no year, however far, overflows the count.
  const LONG y = (LONG)pDate->year - (pDate->year >= 2000 ? 2000 : 1900);
  int mo = pDate->month, d = pDate->day;
  if (format != DfDMYWithSlashes && format != DfMDYWithSlashes && format != DfYDMWithSlashes &&
      format != DfYMDWithSlashes) {
    NEVER_GET_HERE();
    pszString[0] = '\0';
    return;
  }
  if (NvGetInt(NV_SI_LOCALE_LANGUAGE) == NV_SI_LANGUAGE_KOREAN) format = DfYMDWithSlashes;
  switch (format) {
    case DfDMYWithSlashes:
      std::snprintf(pszString, TM_TEXT_MAX, "%02d/%02d/%02ld", d, mo, y);
      break;
    case DfMDYWithSlashes:
      std::snprintf(pszString, TM_TEXT_MAX, "%02d/%02d/%02ld", mo, d, y);
      break;
    case DfYDMWithSlashes:
      std::snprintf(pszString, TM_TEXT_MAX, "%02ld/%02d/%02d", y, d, mo);
      break;
    default:
      std::snprintf(pszString, TM_TEXT_MAX, "%02ld/%02d/%02d", y, mo, d);
      break;
  }
}

void TmDateTimeToString(const TmDateTime* pDateTime, UINT32 dateFormat, UINT32 timeFormat,
                        char* pszString) {
  if (!REQUIRE(pDateTime != NULL)) return;
  if (!REQUIRE(pszString != NULL)) return;
  char d[TM_TEXT_MAX], t[TM_TEXT_MAX];
  TmDate date = {pDateTime->year, pDateTime->month, pDateTime->day};
  TmTime time = {pDateTime->hour, pDateTime->minute, pDateTime->second};
  TmDateToString(&date, dateFormat, d);
  TmTimeToString(&time, timeFormat, t);
  // Format into scratch of the bounded size, then copy only the text, so a
  // caller's buffer that holds the result is never written beyond it.
  char text[300];
  if (AcSprintfSEx(text, sizeof(text), __FILE__, __LINE__, "%s %s", d, t) < 0) text[0] = '\0';
  std::memcpy(pszString, text, std::strlen(text) + 1);
}

void TmDateTimeToStringDT(const TmDateTime* pDateTime, UINT32 dateFormat, UINT32 timeFormat,
                          char* pszStringD, char* pszStringT) {
  if (!REQUIRE(pDateTime != NULL)) return;
  if (!REQUIRE(pszStringD != NULL)) return;
  if (!REQUIRE(pszStringT != NULL)) return;
  TmDate date = {pDateTime->year, pDateTime->month, pDateTime->day};
  TmTime time = {pDateTime->hour, pDateTime->minute, pDateTime->second};
  TmDateToString(&date, dateFormat, pszStringD);
  TmTimeToString(&time, timeFormat, pszStringT);
}
