// What the three event families (schedules, important and private events)
// share inside the organizer: the timing fields of an event as one view,
// the record check before a write, the month key, and the way their start
// and end are stored (UTC when in range) and read back.
//
// Relies on the calendar (OrgCalendar.h).
#pragma once

#include "OrgRecord.h"

// The timing fields of an event record.
struct OrgEventTiming {
  TmDateTime start;
  TmDateTime end;
  OrgRepeatTerm repeatTerm;
  int repeatInterval;
  BOOL repeatExceptWeekends;
  BOOL repeatByDate;
  OrgRepeatWeekCount repeatWeekCount;
  int repeatDayCount;
  int repeatType;
  TmDate repeatEndDate;
  int remindTick;
  OrgSchRemindTickUnit remindTickUnit;
};

template <typename R>
OrgEventTiming OrgEventTimingOf(const R& r) {
  return OrgEventTiming{r.startDateTime,   r.endDateTime,          r.repeatTerm,
                        r.repeatInterval,  r.repeatExceptWeekends, r.repeatByDate,
                        r.repeatWeekCount, r.repeatDayCount,       r.repeatType,
                        r.repeatEndDate,   r.remindTick,           r.remindTickUnit};
}

// The two variants of the record check: the schedules', and the important
// and private events' (a daily repeat bounded by days, no yearly repeat,
// the repeat end checked only for repeating events).
enum OrgEventCheckKind : int {
  ORG_EVENT_CHECK_SCHEDULE = 0,
  ORG_EVENT_CHECK_IMPORTANT_PRIVATE = 1,
};

// The record check (stops at the first failure, stores its code, FALSE).
// count is the family's present number of records, limit its maximum.
BOOL _OrgCheckEventRecord(const OrgEventTiming& e, int count, int limit, BOOL bAdd,
                          OrgEventCheckKind kind);
// The event's length in whole days, -1 when it lasts more than four years.
int __OrgCheckPeriodTerm(const TmDateTime& start, const TmDateTime& end);
// The month key of an event (OrgRecord.h).
int OrgEventMonthKey(const TmDateTime& start, const TmDateTime& end, OrgRepeatTerm term);

// Seconds of a start or end as stored: UTC when the conversion stays in
// range, else the local seconds.
ULONG OrgEventStoredSeconds(const TmDateTime& local);
// The local date-time of stored seconds: converted from UTC (with the
// row's daylight-saving offset, or the current one when dstOffset is
// ORG_DST_CURRENT) when that stays in range, else as stored.
constexpr int ORG_DST_CURRENT = 0x7FFFFFFF;
TmDateTime OrgEventReadSeconds(ULONG stored, int dstOffset);
// The repeat-day field a read by index restores, since no column holds it:
// the start's weekday for a monthly repeat by weekday, else the start's
// day of the month.
int OrgEventRepeatDayCount(const OrgEventTiming& e);
