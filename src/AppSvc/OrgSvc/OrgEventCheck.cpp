// The event families' shared rules (see OrgEvent.h): the record check with
// its repeat-length rules, the month key, and the stored form of the start
// and end times.
//
// Relies on the calendar (OrgCalendar.h) and the time manager's clock for
// the timing trace.
#include "OrgEvent.h"

namespace {

constexpr ULONG kDay = 86400;
// Four years: an event longer than this has no day count.
constexpr ULONG kFourYears = 126230400;

bool DateOk(const TmDateTime& dt) {
  return dt.year >= 1900 && dt.year <= 2030 && dt.day >= 1 &&
         dt.day <= OrgGetMonthDayCnt(dt.year, dt.month);
}

BOOL Fail(OrgError code) {
  OrgSetLastError(code);
  return FALSE;
}

// The shortest gap in days between the weekdays selected in `mask`,
// walking the seven days after the start date; 7 when at most one is
// selected.
int ShortestWeekdayGap(const TmDateTime& start, int mask) {
  int w0 = _OrgWeekday(start.year, start.month, start.day);
  int gap = 7, count = 1;
  for (int k = 1; k <= 7; k++) {
    if ((UINT32)mask & OrgWeekdayBit((w0 + k) % 7)) {
      if (count < gap) gap = count;
      count = 1;
    } else {
      count++;
    }
  }
  return gap;
}

}  // namespace

UINT32 OrgWeekdayBit(int weekday) {
  static const UINT32 kBits[7] = {ORG_REPEAT_TYPE_SUN, ORG_REPEAT_TYPE_MON, ORG_REPEAT_TYPE_TUE,
                                  ORG_REPEAT_TYPE_WED, ORG_REPEAT_TYPE_THU, ORG_REPEAT_TYPE_FRI,
                                  ORG_REPEAT_TYPE_SAT};
  return weekday >= 0 && weekday < 7 ? kBits[weekday] : 0;
}

int __OrgCheckPeriodTerm(const TmDateTime& start, const TmDateTime& end) {
  ULONG s = OrgSeconds(start), e = OrgSeconds(end);
  ULONG diff = e > s ? e - s : 0;
  if (diff > kFourYears) return -1;
  return (int)(diff / kDay);
}

BOOL _OrgCheckEventRecord(const OrgEventTiming& e, int count, int limit, BOOL bAdd,
                          OrgEventCheckKind kind) {
  ULONG t1 = TmGetElapsedTime();
  if (!DateOk(e.start)) return Fail(ORG_ERR_START_DATE);
  if (!DateOk(e.end)) return Fail(ORG_ERR_END_DATE);
  if (e.repeatEndDate.day < 0 ||
      e.repeatEndDate.day > OrgGetMonthDayCnt(e.repeatEndDate.year, e.repeatEndDate.month))
    return Fail(ORG_ERR_REPEAT_END_DATE);
  if (bAdd ? count >= limit : count > limit) return Fail(ORG_ERR_RECORD_CNT_MAX_OVER);
  ULONG s = OrgSeconds(e.start), en = OrgSeconds(e.end);
  if (en < s) return Fail(ORG_ERR_DURATION);

  bool important = kind == ORG_EVENT_CHECK_IMPORTANT_PRIVATE;
  int days = __OrgCheckPeriodTerm(e.start, e.end);
  long interval = e.repeatInterval;
  // Every term but "none" takes the repeat-end rule here, also one past
  // the known terms that the length rules above let through.
  bool repeating = e.repeatTerm != ORG_REPEAT_NONE;
  switch (e.repeatTerm) {
    case ORG_REPEAT_EVERY_DAY:
      if (important ? (days == -1 || days >= interval)
                    : ((long)(en - s) > interval * (long)kDay || en - s > kFourYears))
        return Fail(ORG_ERR_REPEAT_DURATION_TOO_SHORT);
      break;
    case ORG_REPEAT_EVERY_WEEK: {
      if (days == -1 || days >= interval * 7) return Fail(ORG_ERR_REPEAT_DURATION_TOO_SHORT);
      int gap = ShortestWeekdayGap(e.start, e.repeatType);
      if (gap != 7 && days >= gap) return Fail(ORG_ERR_REPEAT_DURATION_TOO_SHORT);
      break;
    }
    case ORG_REPEAT_EVERY_MONTH:
      if (days == -1 || days >= interval * 31) return Fail(ORG_ERR_REPEAT_DURATION_TOO_SHORT);
      break;
    case ORG_REPEAT_EVERY_YEAR:
      // Important and private events take no yearly repeat.
      if (important || days == -1 || days >= interval * 365)
        return Fail(ORG_ERR_REPEAT_DURATION_TOO_SHORT);
      break;
    default:
      break;
  }
  if (!important || repeating) {
    TmDateTime repeatEnd = OrgAtTime(e.repeatEndDate, e.end.hour, e.end.minute, 0);
    if (OrgSeconds(repeatEnd) < en) return Fail(ORG_ERR_REPEAT_DURATION);
  }
  if (e.repeatInterval == 0) return Fail(ORG_ERR_REPEAT_DURATION_TOO_SHORT);
  if (e.repeatTerm == ORG_REPEAT_EVERY_WEEK &&
      ((UINT32)e.repeatType &
       OrgWeekdayBit(_OrgWeekday(e.start.year, e.start.month, e.start.day))) == 0)
    return Fail(ORG_ERR_SCH_INPUT_ERROR);
  if (e.repeatTerm == ORG_REPEAT_EVERY_MONTH) {
    if (e.repeatByDate) {
      if (e.start.day != e.repeatDayCount) return Fail(ORG_ERR_SCH_INPUT_ERROR);
    } else {
      int day = 0;
      if (!OrgSchGetNthWeekNthDay(e.start.year, e.start.month, &day, e.repeatWeekCount,
                                  e.repeatDayCount) ||
          day != e.start.day)
        return Fail(ORG_ERR_SCH_INPUT_ERROR);
    }
  }
  SysDebugPrintf((DBG_ORGSVC_CHECK_SPEED << 16) | MID_ORGSVC,
                 "__OrgCheckRecordError > : gSvcTime2 - gSvcTime1 = %ld\n",
                 (long)(TmGetElapsedTime() - t1));
  return TRUE;
}

int OrgEventMonthKey(const TmDateTime& start, const TmDateTime& end, OrgRepeatTerm term) {
  if (term != ORG_REPEAT_NONE || start.year != end.year || start.month != end.month ||
      start.day != end.day)
    return ORG_MONTH_KEY_REPEATANCE;
  if (start.day == 1 || start.day == OrgGetMonthDayCnt(start.year, start.month))
    return ORG_MONTH_KEY_OVERLAPPED_UTC;
  return start.month;
}

ULONG OrgEventStoredSeconds(const TmDateTime& local) {
  return _OrgCheckLocalToUTC(local) ? _OrgConvertTmDateTimeToUTC(local) : OrgSeconds(local);
}

TmDateTime OrgEventReadSeconds(ULONG stored, int dstOffset) {
  TmDateTime dt = OrgDateTimeOf(stored);
  if (!_OrgCheckUTCToLocal(dt)) return dt;
  if (dstOffset == ORG_DST_CURRENT)
    _OrgConvertUTCToTmDateTime(stored, &dt);
  else
    _OrgConvertUTCToLocalWithDstOffset(stored, dstOffset, &dt);
  return dt;
}

int OrgEventRepeatDayCount(const OrgEventTiming& e) {
  // The check of a monthly repeat by weekday wants the weekday back, or
  // the record read could not be written again unchanged.
  bool byWeekday = e.repeatTerm == ORG_REPEAT_EVERY_MONTH && !e.repeatByDate;
  return byWeekday ? _OrgWeekday(e.start.year, e.start.month, e.start.day) : e.start.day;
}
