// The organizer's lunisolar calendar (see OrgCalendar.h): the table of
// lunar years 1899 to 2030 and the conversions between solar and lunar
// dates over it. Lunar 1899-01-01 is solar 1899-02-10.
//
// Relies on the day counts of OrgCalendar.cpp.
#include "OrgCalendar.h"

const INT8 skk[ORG_LUNAR_YEAR_COUNT][12] = {
#include "OrgLunarTable.inc"
};

namespace {

// Days of a month code: the month itself and its leap month (0: none).
constexpr int kMainDays[7] = {0, 29, 30, 29, 29, 30, 30};
constexpr int kLeapDays[7] = {0, 0, 0, 29, 30, 29, 30};

int Code(int row, int month) {
  int c = skk[row][month];
  return c >= 1 && c <= 6 ? c : 1;
}

int LunarYearDays(int row) {
  int n = 0;
  for (int m = 0; m < 12; m++) n += kMainDays[Code(row, m)] + kLeapDays[Code(row, m)];
  return n;
}

bool IsSolarLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

}  // namespace

void OrgConvertSolar2Lunar(int year, int month, int day, TmDate* pLunar) {
  if (!REQUIRE(pLunar != NULL)) return;
  int base = OrgGetPassedDays(1899, 2, 10);
  SysDebugPrintf(MID_ORGSVC, "td1 = %d\n", base);
  *pLunar = {0, 0, 0};
  // A date outside the table's years (or with no such month or day) has no
  // lunar date; its day number could not even be counted at the ends of int.
  if (year < ORG_LUNAR_FIRST_YEAR || year > ORG_LUNAR_LAST_YEAR + 1 || month < 1 || month > 12 ||
      day < 1 || day > 31)
    return;
  int t = _OrgPassedDaysUnchecked(year, month, day) - base + 1;
  if (t < 1) return;
  int row = 0;
  while (row < ORG_LUNAR_YEAR_COUNT && t > LunarYearDays(row)) t -= LunarYearDays(row++);
  if (row == ORG_LUNAR_YEAR_COUNT) return;
  for (int m = 0; m < 12; m++) {
    int c = Code(row, m);
    if (t <= kMainDays[c]) {
      *pLunar = {ORG_LUNAR_FIRST_YEAR + row, m + 1, t};
      return;
    }
    t -= kMainDays[c];
    if (kLeapDays[c] != 0) {
      if (t <= kLeapDays[c]) {
        *pLunar = {ORG_LUNAR_FIRST_YEAR + row, m + 1, t};
        return;
      }
      t -= kLeapDays[c];
    }
  }
}

void OrgConvertLunar2Solar(int year, int month, int day, TmDate* pSolar) {
  if (!REQUIRE(pSolar != NULL)) return;
  *pSolar = {0, 0, 0};
  if (year < ORG_LUNAR_FIRST_YEAR || year > ORG_LUNAR_LAST_YEAR || month < 1 || month > 12) return;
  int row = year - ORG_LUNAR_FIRST_YEAR;
  long f = 0;
  for (int r = 0; r < row; r++) f += LunarYearDays(r);
  for (int m = 0; m < month - 1; m++) f += kMainDays[Code(row, m)] + kLeapDays[Code(row, m)];
  // Day 1 is solar 1899-01-01; lunar 1899-01-01 is day 41.
  long h = f + day + 40;
  if (h < 1) return;
  int y = 1899;
  while (h > (IsSolarLeap(y) ? 366 : 365)) h -= IsSolarLeap(y++) ? 366 : 365;
  int m = 1;
  while (m < 12 && h > OrgGetMonthDayCnt(y, m)) h -= OrgGetMonthDayCnt(y, m++);
  *pSolar = {y, m, (int)h};
}
