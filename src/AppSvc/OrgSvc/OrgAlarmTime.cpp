// When an organizer reminder fires (see OrgAlarm.h): the reminder offset
// of an occurrence, the next reminder of an event after now through its
// repeat rule, of an anniversary and of a task, and the validity checks
// the application asks before it saves a record.
//
// Pure arithmetic over local seconds since 1900: nothing is stored or
// armed. Date steps are taken in seconds so that they hold up to the
// 2031 limit, where the time manager's day numbers end.
//
// Relies on the calendar (OrgCalendar.h) and the time manager's clock.
#include "OrgAlarm.h"

namespace {

constexpr ULONG kDay = 86400;
constexpr ULONG kWeek = 7 * kDay;
constexpr UINT32 kDbgAlarm = (DBG_ORGSVC_ALARM << 16) | MID_ORGSVC;

// The date-time `days` days (and `seconds` seconds) later or earlier,
// never before 1900.
TmDateTime Shift(const TmDateTime& dt, long days, long seconds = 0) {
  long s = (long)OrgSeconds(dt) + days * (long)kDay + seconds;
  return OrgDateTimeOf(s < 0 ? 0 : (ULONG)s);
}

int WeekdayOfSeconds(ULONG s) {
  TmDateTime dt = OrgDateTimeOf(s);
  return _OrgWeekday(dt.year, dt.month, dt.day);
}

// The current local minute.
ULONG NowMinute() { return TmGetLocalTime() / 60 * 60; }

// a at or after b ("now >= c" of the repeat steps).
bool AtOrAfter(const TmDateTime& a, const TmDateTime& b) {
  return __OrgDateTimeGreaterThan(a, b) || __OrgdateTimeEqual(a, b);
}

// Adds `months` to the month of dt, carrying into the year; false past
// 2030.
bool AddMonths(TmDateTime* dt, int months) {
  long m = (long)dt->month - 1 + months;
  dt->year += (int)(m / 12);
  dt->month = (int)(m % 12) + 1;
  return dt->year <= 2030;
}

// Rotates the weekday bits of a mask `r` days earlier (Monday - 1 is
// Sunday); the week-start flag stays.
int RotateMask(int mask, int r) {
  int out = mask & (int)ORG_REPEAT_START_SUN;
  for (int w = 0; w < 7; w++)
    if ((UINT32)mask & OrgWeekdayBit(w)) out |= (int)OrgWeekdayBit(((w - r) % 7 + 7) % 7);
  return out;
}

// Weekly: the first selected weekday after now, from the week of the first
// reminder on in steps of `interval` weeks.
bool Weekly(const TmDateTime& start, const TmDateTime& first, int tick, int interval, int mask,
            ULONG now, ULONG endLimit, ULONG* pDue) {
  (void)tick;
  // The reminder falls as many days before the event as the two dates lie
  // apart, so the selected weekdays move by as many days.
  long apart = (long)_OrgPassedDaysUnchecked(start.year, start.month, start.day) -
               _OrgPassedDaysUnchecked(first.year, first.month, first.day);
  int r = (int)(apart % 7);
  if (r != 0) mask = RotateMask(mask, r);
  ULONG firstS = OrgSeconds(first);
  int wd = WeekdayOfSeconds(firstS);
  int back = ((UINT32)mask & ORG_REPEAT_START_SUN) ? wd : (wd + 6) % 7;
  ULONG weekStart = firstS - (ULONG)back * kDay;
  ULONG weekLimit = firstS + kWeek;
  ULONG step = (ULONG)interval * kWeek;
  ULONG last = firstS;
  while (endLimit > now) {
    if (now < weekLimit) {
      ULONG cand = weekStart;
      for (int k = 0; k < 7; k++) {
        if (k > 0) {
          if (cand + kDay >= ORG_TIME_LIMIT_SECONDS) return false;
          cand += kDay;
        }
        if (cand < firstS) continue;
        last = cand;
        if (((UINT32)mask & OrgWeekdayBit(WeekdayOfSeconds(cand))) && cand > now) {
          *pDue = cand;
          return true;
        }
      }
    }
    if (weekStart + step >= ORG_TIME_LIMIT_SECONDS || step == 0) return false;
    weekStart += step;
    weekLimit += step;
  }
  *pDue = last;  // not after now: the caller refuses it
  return true;
}

}  // namespace

BOOL __OrgDateTimeGreaterThan(const TmDateTime& a, const TmDateTime& b) {
  return OrgSeconds(a) > OrgSeconds(b) ? TRUE : FALSE;
}

BOOL __OrgdateTimeEqual(const TmDateTime& a, const TmDateTime& b) {
  return OrgSeconds(a) == OrgSeconds(b) ? TRUE : FALSE;
}

TmDateTime __OrgConvertSchAlarmTime(TmDateTime occurrence, int tick, OrgSchRemindTickUnit unit) {
  switch (unit) {
    case ORG_SCH_TIME_UNIT_MIN:
      return Shift(occurrence, 0, -60L * tick);
    case ORG_SCH_TIME_UNIT_HOUR:
      return Shift(occurrence, 0, -3600L * tick);
    case ORG_SCH_TIME_UNIT_DAY:
      return Shift(occurrence, -(long)tick);
    case ORG_SCH_TIME_UNIT_WEEK:
      return Shift(occurrence, -7L * tick);
    case ORG_SCH_TIME_UNIT_MONTH:  // a month of 28 days
      return Shift(occurrence, -28L * tick);
    default:
      return occurrence;
  }
}

TmDateTime __OrgConvertAnnivAlarmTime(TmDateTime occurrence, int tick,
                                      OrgAnnivRemindTickUnit unit) {
  switch (unit) {
    case ORG_ANNIV_TIME_UNIT_DAY:
      return Shift(occurrence, -(long)tick);
    case ORG_ANNIV_TIME_UNIT_WEEK:
      return Shift(occurrence, -7L * tick);
    case ORG_ANNIV_TIME_UNIT_MONTH:
      return Shift(occurrence, -28L * tick);
    default:
      return occurrence;
  }
}

BOOL __OrgComputeSchAlarmTime(TmDateTime start, OrgRepeatTerm term, int tick,
                              OrgSchRemindTickUnit unit, TmDate endDate, int interval, BOOL byDate,
                              BOOL exceptWeekends, int weekdayMask, UINT32* pDue, UINT32* pLast) {
  if (!REQUIRE(pDue != NULL && pLast != NULL)) return FALSE;
  ULONG now = NowMinute();
  start.second = 0;
  if (!_OrgIsDateTimeValid(start.year, start.month, start.day, start.hour, start.minute, 0) ||
      !_OrgIsDateValid(endDate.year, endDate.month, endDate.day))
    return FALSE;
  // A repetition steps by at least one day, week or month: a step of 0 (or
  // less, from a damaged row) never moves past now, and the searches below
  // would not end.
  if ((term == ORG_REPEAT_EVERY_DAY || term == ORG_REPEAT_EVERY_WEEK ||
       term == ORG_REPEAT_EVERY_MONTH) &&
      interval < 1)
    return FALSE;
  ULONG endLimit = OrgSeconds(OrgAtTime(endDate, start.hour, start.minute, 0));
  TmDateTime first = __OrgConvertSchAlarmTime(start, tick, unit);
  ULONG due = 0;
  switch (term) {
    case ORG_REPEAT_NONE:
      due = OrgSeconds(first);
      endLimit = OrgSeconds(start);
      break;
    case ORG_REPEAT_EVERY_DAY: {
      ULONG step = (ULONG)interval * kDay, c = OrgSeconds(first);
      while (now >= c && endLimit > c && endLimit > now) {
        if (c + step >= ORG_TIME_LIMIT_SECONDS || step == 0) return FALSE;
        c += step;
      }
      if (exceptWeekends == 1) {
        // The skip adds the interval too, not one day.
        for (int wd = WeekdayOfSeconds(c); wd == 6 || wd == 0; wd = WeekdayOfSeconds(c)) {
          if (c + step >= ORG_TIME_LIMIT_SECONDS || step == 0) return FALSE;
          c += step;
        }
      }
      due = c;
      break;
    }
    case ORG_REPEAT_EVERY_WEEK:
      if (!Weekly(start, first, tick, interval, weekdayMask & 0xFF, now, endLimit, &due))
        return FALSE;
      break;
    case ORG_REPEAT_EVERY_MONTH: {
      TmDateTime c = first;
      const TmDateTime nowDt = OrgDateTimeOf(now);
      if (byDate) {
        while (AtOrAfter(nowDt, c) && endLimit > OrgSeconds(c) && endLimit > now) {
          if (c.year > 2030 || !AddMonths(&c, interval)) return FALSE;
        }
      } else {
        UINT8 week = 0;
        int weekday = 0;
        OrgGetDatePostion(&week, &weekday, start.year, start.month, start.day);
        TmDateTime occ = start;
        while (AtOrAfter(nowDt, c) && endLimit > OrgSeconds(c) && endLimit > now) {
          if (!AddMonths(&occ, interval)) return FALSE;
          int day = 0;
          OrgSchGetNthWeekNthDay(occ.year, occ.month, &day, week, weekday);
          occ.day = day;
          c = __OrgConvertSchAlarmTime(occ, tick, unit);
        }
      }
      due = OrgSeconds(c);
      break;
    }
    case ORG_REPEAT_EVERY_YEAR: {
      TmDateTime c = first;
      const TmDateTime n = OrgDateTimeOf(now);
      if (AtOrAfter(n, c)) {
        c.year = n.year;
        if (c.year < 2030 && AtOrAfter(n, c)) c.year++;
      }
      due = OrgSeconds(c);
      break;
    }
    default:
      return FALSE;
  }
  if (due >= ORG_TIME_LIMIT_SECONDS || OrgDateTimeOf(due).year > 2030) {
    SysDebugPrintf(kDbgAlarm, "__OrgComputeSchAlarmTime: lastAlarmTime is over 2030.\n");
    return FALSE;
  }
  *pDue = (UINT32)due;
  *pLast = (UINT32)endLimit;
  return TRUE;
}

namespace {

// The yearly roll of anniversaries (and of repeating tasks): a reminder
// already past moves to this year's date, or next year's.
BOOL RollYearly(TmDateTime c, BOOL bRepeat, UINT32* pDue, const char* overMessage) {
  c.second = 0;
  const TmDateTime now = OrgDateTimeOf(NowMinute());
  if (bRepeat && AtOrAfter(now, c)) {
    c.year = now.year;
    if (AtOrAfter(now, c)) c.year++;
  }
  if (c.year > 2030) {
    SysDebugPrintf(kDbgAlarm, "%s", overMessage);
    return FALSE;
  }
  *pDue = (UINT32)OrgSeconds(c);
  return TRUE;
}

}  // namespace

BOOL __OrgComputeAnnivAlarmTime(TmDateTime date, BOOL bRepeat, int tick,
                                OrgAnnivRemindTickUnit unit, UINT32* pDue) {
  if (!REQUIRE(pDue != NULL)) return FALSE;
  return RollYearly(__OrgConvertAnnivAlarmTime(date, tick, unit), bRepeat, pDue,
                    "__OrgComputeAnnivAlarmTime: alarm time is over 2030.\n");
}

BOOL __OrgComputeTodoAlarmTime(TmDateTime reminder, BOOL bRepeat, UINT32* pDue) {
  if (!REQUIRE(pDue != NULL)) return FALSE;
  return RollYearly(reminder, bRepeat, pDue,
                    "__OrgComputeTodoAlarmTime: alarm time is over 2030.\n");
}

UINT32 __OrgNormalizeDueTime(UINT32 due) {
  int tz = TmGetTimeZoneOffset(), dst = TmGetDayLightSavingOffset();
  return (UINT32)TmConvertUTC2Local(TmConvertLocal2UTC(due, tz, dst), tz, dst);
}

namespace {

// The window of the row creation: before due, and before it again once a
// time inside a daylight-saving change is taken as the time it names (so
// that a reminder the creation refuses is not reported as one that fires).
bool FiresAt(UINT32 due, const UINT32* pLast) {
  for (UINT32 t : {due, __OrgNormalizeDueTime(due)})
    if (!(TmGetLocalTime() < t && (pLast == nullptr || *pLast >= t))) return false;
  return true;
}

BOOL ValidEvent(const char* name, TmDateTime start, OrgRepeatTerm term, int tick,
                OrgSchRemindTickUnit unit, TmDate endDate, int interval, BOOL byDate,
                BOOL exceptWeekends, int weekdayMask) {
  UINT32 due = 0, last = 0;
  if (!__OrgComputeSchAlarmTime(start, term, tick, unit, endDate, interval, byDate, exceptWeekends,
                                weekdayMask, &due, &last))
    return FALSE;
  if (FiresAt(due, &last)) return TRUE;
  SysDebugPrintf(kDbgAlarm, "%s: dueTime is already passed\n", name);
  return FALSE;
}

BOOL ValidDue(const char* name, BOOL computed, UINT32 due) {
  if (!computed) return FALSE;
  if (FiresAt(due, nullptr)) return TRUE;
  SysDebugPrintf(kDbgAlarm, "%s: dueTime is already passed\n", name);
  return FALSE;
}

}  // namespace

BOOL OrgIsValidSchAlarmTimer(TmDateTime start, OrgRepeatTerm term, int tick,
                             OrgSchRemindTickUnit unit, TmDate endDate, int interval, BOOL byDate,
                             BOOL exceptWeekends, int weekdayMask) {
  return ValidEvent("OrgIsValidSchAlarmTimer", start, term, tick, unit, endDate, interval, byDate,
                    exceptWeekends, weekdayMask);
}

BOOL OrgIsValidImportantAlarmTimer(TmDateTime start, OrgRepeatTerm term, int tick,
                                   OrgSchRemindTickUnit unit, TmDate endDate, int interval,
                                   BOOL byDate, BOOL exceptWeekends, int weekdayMask) {
  return ValidEvent("OrgIsValidImportantAlarmTimer", start, term, tick, unit, endDate, interval,
                    byDate, exceptWeekends, weekdayMask);
}

BOOL OrgIsValidPrivateAlarmTimer(TmDateTime start, OrgRepeatTerm term, int tick,
                                 OrgSchRemindTickUnit unit, TmDate endDate, int interval,
                                 BOOL byDate, BOOL exceptWeekends, int weekdayMask) {
  return ValidEvent("OrgIsValidPrivateAlarmTimer", start, term, tick, unit, endDate, interval,
                    byDate, exceptWeekends, weekdayMask);
}

BOOL OrgIsValidAnnivAlarmTimer(TmDateTime date, BOOL bRepeat, int tick,
                               OrgAnnivRemindTickUnit unit) {
  UINT32 due = 0;
  BOOL ok = __OrgComputeAnnivAlarmTime(date, bRepeat, tick, unit, &due);
  return ValidDue("OrgIsValidAnnivAlarmTimer", ok, due);
}

BOOL OrgIsValidTodoAlarmTimer(TmDateTime reminder, BOOL bRepeat) {
  UINT32 due = 0;
  BOOL ok = __OrgComputeTodoAlarmTime(reminder, bRepeat, &due);
  return ValidDue("OrgIsValidTodoAlarmTimer", ok, due);
}
