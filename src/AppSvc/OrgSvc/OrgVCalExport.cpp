// vCalendar export (see OrgVCal.h): a calendar tree with one event or task
// component per record, its properties in the record kind's order, 1.0
// repeat rules and AALARM/DALARM reminders or 2.0 FREQ= rules and a VALARM
// component, then the codec's text. A 2.0 conversion names its version in
// the tree, so that the codec writes iCalendar (the VALARM inside its
// event, its TRIGGER the lead as a duration); its rules hold every weekday
// of the weekly mask, the standard week positions and the repeat's end.
//
// Relies on the vCalendar codec, the calendar's UTC conversions and the NV
// item of the week's first day.
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "AcPrintf.h"
#include "MemMgr.h"
#include "NvMgr.h"
#include "OrgEvent.h"
#include "OrgVCal.h"
#include "OrgVCalTree.h"

namespace {

constexpr const char* kDayCodes[7] = {"SU", "MO", "TU", "WE", "TH", "FR", "SA"};

// The 2.0 week start: Sunday when the NV item says so.
const char* WeekStart() { return NvGetInt(NV_SI_ADM_ORG_WEEK_START_SUN) == 1 ? "SU" : "MO"; }

// The day code of a weekday number; the start's weekday for a number
// outside 0 to 6 (a record never read back through its rule).
const char* DayCode(int weekday, const TmDateTime& start) {
  if (weekday < 0 || weekday > 6) weekday = _OrgWeekday(start.year, start.month, start.day);
  return kDayCodes[weekday];
}

std::string Cut(std::string s, size_t n) { return s.size() > n ? s.substr(0, n) : s; }

std::string Format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* fmt, ...) {
  char buf[128];
  va_list ap;
  va_start(ap, fmt);
  std::vsnprintf(buf, sizeof buf, fmt, ap);
  va_end(ap);
  return buf;
}

// The repeat end of a 1.0 rule: the end date at 23:59:59 local, as a UTC
// date at midnight.
std::string RepeatEnd(const TmDate& end) {
  TmDate d = end;
  _OrgConvertTmDateTo0Zone(&d);
  return Format("%04d%02d%02dT000000Z", d.year, d.month, d.day);
}

// The weekday codes of a weekly mask, joined by `sep` (each followed by
// it when `trailing`).
std::string DayList(int mask, const char* sep, bool trailing) {
  static const UINT32 kBits[7] = {ORG_REPEAT_TYPE_SUN, ORG_REPEAT_TYPE_MON, ORG_REPEAT_TYPE_TUE,
                                  ORG_REPEAT_TYPE_WED, ORG_REPEAT_TYPE_THU, ORG_REPEAT_TYPE_FRI,
                                  ORG_REPEAT_TYPE_SAT};
  std::string days;
  for (int d = 0; d < 7; d++) {
    if (!((UINT32)mask & kBits[d])) continue;
    if (!days.empty() && !trailing) days += sep;
    days += kDayCodes[d];
    if (trailing) days += sep;
  }
  return days;
}

// The end of a 2.0 rule: the last day at 23:59:59 local as a UTC
// instant (the start is written in UTC, so the end must be); none for a
// repeat that runs to the calendar's end. Left out, the repeat would go
// on for ever for every receiver.
std::string Until(const TmDate& end) {
  if (end.year > 2030 || (end.year == 2030 && end.month == 12 && end.day >= 31)) return "";
  TmDateTime t = {end.year, end.month, end.day, 23, 59, 59};
  _OrgConvertTmDateTimeTo0Zone(&t);
  return Format(";UNTIL=%04d%02d%02dT%02d%02d%02dZ", t.year, t.month, t.day, t.hour, t.minute,
                t.second);
}

std::string EventRule20(const OrgEventTiming& e) {
  int i = e.repeatInterval;
  const char* w = WeekStart();
  switch (e.repeatTerm) {
    case ORG_REPEAT_EVERY_DAY:
      return e.repeatExceptWeekends == 1
                 ? Format("FREQ=DAILY;INTERVAL=%d;BYDAY=MO,TU,WE,TH,FR;WKST=%s", i, w)
                 : Format("FREQ=DAILY;INTERVAL=%d;WKST=%s", i, w);
    case ORG_REPEAT_EVERY_WEEK: {
      // Every day of the weekly mask, and the week's first day as the
      // record counts its weeks (they matter from an interval of two).
      std::string days = DayList(e.repeatType, ",", false);
      if (days.empty()) days = DayCode(e.repeatDayCount, e.start);
      return Format("FREQ=WEEKLY;INTERVAL=%d;BYDAY=%s;WKST=%s", i, days.c_str(),
                    ((UINT32)e.repeatType & ORG_REPEAT_START_SUN) ? "SU" : "MO");
    }
    case ORG_REPEAT_EVERY_MONTH:
      // The week of the month as the standard counts it: 1 to 4, -1 for
      // the last.
      return e.repeatByDate == 1
                 ? Format("FREQ=MONTHLY;INTERVAL=%d;BYMONTHDAY=%d;WKST=%s", i, e.repeatDayCount, w)
                 : Format(
                       "FREQ=MONTHLY;INTERVAL=%d;BYDAY=%s;BYSETPOS=%d;WKST=%s", i,
                       DayCode(e.repeatDayCount, e.start),
                       e.repeatWeekCount == ORG_REPEAT_LAST_WEEK ? -1 : (int)e.repeatWeekCount + 1,
                       w);
    default:  // yearly, on the start's day and month, as the record repeats it
      return Format("FREQ=YEARLY;INTERVAL=1;BYMONTHDAY=%d;BYMONTH=%d;WKST=%s", e.start.day,
                    e.start.month, w);
  }
}

// The rule of an event; `dayList` writes the weekly days of 1.0 rules
// (schedules only). A rule is never cut short: a cut one would say
// another repeat, or none a reader can take.
std::string EventRule(const OrgEventTiming& e, OrgVCalVer version, bool dayList) {
  int i = e.repeatInterval;
  if (version == ORG_VCAL_VER_2_0) {
    std::string r = EventRule20(e);
    return r.insert(r.rfind(";WKST="), Until(e.repeatEndDate));
  }
  std::string end = RepeatEnd(e.repeatEndDate);
  switch (e.repeatTerm) {
    case ORG_REPEAT_EVERY_DAY:
      return Format("D%d ", i) + end;
    case ORG_REPEAT_EVERY_WEEK:
      return Format("W%d ", i) + (dayList ? DayList(e.repeatType, " ", true) : "") + end;
    case ORG_REPEAT_EVERY_MONTH:
      return Format(e.repeatByDate == 1 ? "MD%d " : "MP%d ", i) + end;
    default:
      return "YM1 " + end;
  }
}

// An iCalendar duration of `seconds` (negative: before): weeks when they
// are whole, else days and the time of day.
std::string Duration(long seconds) {
  std::string sign = seconds < 0 ? "-" : "";
  long d = seconds < 0 ? -seconds : seconds;
  if (d == 0) return "PT0S";
  if (d % 604800 == 0) return sign + Format("P%ldW", d / 604800);
  std::string out = sign + "P";
  if (d >= 86400) out += Format("%ldD", d / 86400);
  d %= 86400;
  if (d != 0) {
    out += "T";
    if (d >= 3600) out += Format("%ldH", d / 3600);
    if (d % 3600 >= 60) out += Format("%ldM", d % 3600 / 60);
    if (d % 60 != 0) out += Format("%ldS", d % 60);
  }
  return out;
}

// The reminder of an event or an anniversary: AALARM and DALARM (1.0) or a
// VALARM component inside the event (2.0), its TRIGGER the reminder's lead
// before the start as written (`from`), as iCalendar readers count it.
bool AddReminder(VTree* event, const TmDateTime& instant, const TmDateTime& from,
                 OrgVCalVer version) {
  if (version != ORG_VCAL_VER_2_0) {
    std::string at = OrgVCalUtcInstant(instant);
    return OrgVCalAddProperty(event, VCAL_TYPE_AALARM, at) != nullptr &&
           OrgVCalAddProperty(event, VCAL_TYPE_DALARM, at) != nullptr;
  }
  auto* alarm = static_cast<VTree*>(OrgVCalAlloc(sizeof(VTree)));
  if (alarm == nullptr) return false;
  alarm->treeType = VCAL_TREE_VALARM;
  alarm->pNext = event->pNext;
  event->pNext = alarm;
  long lead = (long)OrgSeconds(instant) - (long)OrgSeconds(from);
  return OrgVCalAddProperty(alarm, VCAL_TYPE_TRIGGER, Duration(lead)) != nullptr &&
         OrgVCalAddProperty(alarm, VCAL_TYPE_ACTION, "DISPLAY") != nullptr;
}

std::string LastModified(ULONG seconds) { return OrgVCalLocalInstant(OrgDateTimeOf(seconds)); }

// Schedules and the important and private events share everything up to
// their categories.
template <typename R>
bool EventProperties(VTree* t, const R& r, OrgVCalVer version, bool schedule) {
  OrgEventTiming e = OrgEventTimingOf(r);
  if (!OrgVCalAddText(t, VCAL_TYPE_SUMMARY, r.szSummary) ||
      !OrgVCalAddText(t, VCAL_TYPE_DESCRIPTION, r.szDescription))
    return false;
  if (r.szLocation[0] != '\0' && !OrgVCalAddText(t, VCAL_TYPE_LOCATION, r.szLocation)) return false;
  if (!OrgVCalAddProperty(t, VCAL_TYPE_DTSTART, OrgVCalUtcInstant(r.startDateTime)) ||
      !OrgVCalAddProperty(t, VCAL_TYPE_DTEND, OrgVCalUtcInstant(r.endDateTime)) ||
      !OrgVCalAddProperty(t, VCAL_TYPE_LAST_MODIFIED, LastModified(r.lastModifiedTime)))
    return false;
  if (r.repeatTerm != ORG_REPEAT_NONE &&
      !OrgVCalAddProperty(t, VCAL_TYPE_RRULE, EventRule(e, version, schedule)))
    return false;
  if (r.remindTick != -1) {
    TmDateTime instant{};
    __OrgConvertRemindTickToDateTime(r.remindTick, r.remindTickUnit, r.startDateTime, &instant);
    if (!AddReminder(t, instant, r.startDateTime, version)) return false;
  }
  return true;
}

// The anniversaries' and holidays' day: from midnight to the next, or to
// 23:59 on the last day of the range.
template <typename R>
bool DayProperties(VTree* t, const R& r) {
  TmDateTime start = {r.dateTime.year, r.dateTime.month, r.dateTime.day, 0, 0, 0};
  TmDateTime end = start.year == 2030 && start.month == 12 && start.day == 31
                       ? TmDateTime{2030, 12, 31, 23, 59, 0}
                       : OrgDateTimeOf(OrgSeconds(start) + 86400);
  return OrgVCalAddText(t, VCAL_TYPE_SUMMARY, r.szSummary) &&
         OrgVCalAddText(t, VCAL_TYPE_DESCRIPTION, r.szDescription) &&
         OrgVCalAddProperty(t, VCAL_TYPE_DTSTART, OrgVCalLocalInstant(start)) &&
         OrgVCalAddProperty(t, VCAL_TYPE_DTEND, OrgVCalLocalInstant(end)) &&
         OrgVCalAddProperty(t, VCAL_TYPE_LAST_MODIFIED, LastModified(r.lastModifiedTime));
}

template <typename R>
bool YearlyRule(VTree* t, const R& r, OrgVCalVer version) {
  if (r.bRepeat != 1) return true;
  std::string rule = version == ORG_VCAL_VER_2_0
                         ? Format("FREQ=YEARLY;INTERVAL=1;BYMONTHDAY=%d;BYMONTH=%d;WKST=%s",
                                  r.dateTime.day, r.dateTime.month, WeekStart())
                         : std::string("YM1 #0");
  return OrgVCalAddProperty(t, VCAL_TYPE_RRULE, rule) != nullptr;
}

// The common steps: the calendar with its inner component, the record's
// properties, the codec's text.
// A 2.0 conversion tells the codec so with the calendar's VERSION: the
// rules, the VALARM and the text are iCalendar, and a text headed 1.0
// would be read as vCalendar by every receiver.
template <typename Fill>
BOOL Convert(char** pszVCal, int componentType, const char* name, const char* encoderName,
             OrgVCalVer version, Fill fill) {
  auto* calendar = static_cast<VTree*>(OrgVCalAlloc(sizeof(VTree)));
  auto* inner = static_cast<VTree*>(OrgVCalAlloc(sizeof(VTree)));
  bool ok = calendar != nullptr && inner != nullptr;
  if (ok) {
    calendar->treeType = VCAL_TREE_VCALENDAR;
    inner->treeType = componentType;
    calendar->pNext = inner;
    ok = (version != ORG_VCAL_VER_2_0 ||
          OrgVCalAddProperty(calendar, VCAL_TYPE_VERSION, "2.0") != nullptr) &&
         fill(inner);
  } else if (inner != nullptr) {
    MemFree(inner);
  }
  if (!ok) {
    SysDebugPrintf(ORG_DBG_FAIL, "%s:MemAlloc Failed\n", name);
    VCalFreeVTreeMemory(calendar);
    return FALSE;
  }
  *pszVCal = VCalEncode(calendar, 0);
  if (*pszVCal == nullptr) {
    SysDebugPrintf(ORG_DBG_FAIL, "%s:VCalEncode MemAlloc Failed\n", encoderName);
    SysDebugPrintf(ORG_DBG_FAIL, "%s:MemAlloc Failed\n", name);
    VCalFreeVTreeMemory(calendar);
    return FALSE;
  }
  VCalFreeVTreeMemory(calendar);
  return TRUE;
}

}  // namespace

BOOL __OrgConvertRemindTickToDateTime(int tick, OrgSchRemindTickUnit unit, TmDateTime start,
                                      TmDateTime* pOut) {
  if (!REQUIRE(pOut != NULL)) return FALSE;
  long lead = 0;
  switch (unit) {
    case ORG_SCH_TIME_UNIT_MIN:
      lead = 60L * tick;
      break;
    case ORG_SCH_TIME_UNIT_HOUR:
      lead = 3600L * tick;
      break;
    case ORG_SCH_TIME_UNIT_DAY:
      lead = 86400L * tick;
      break;
    case ORG_SCH_TIME_UNIT_WEEK:
      lead = 604800L * tick;
      break;
    case ORG_SCH_TIME_UNIT_MONTH:
      lead = 28L * 86400 * tick;
      break;
    default:
      break;
  }
  long s = (long)OrgSeconds(start);
  *pOut = lead > s ? start : OrgDateTimeOf((ULONG)(s - lead));
  return TRUE;
}

BOOL __OrgConvertAnnivRemindTickToDateTime(int tick, OrgAnnivRemindTickUnit unit, TmDateTime date,
                                           TmDateTime* pOut) {
  if (!REQUIRE(pOut != NULL)) return FALSE;
  long lead = unit == ORG_ANNIV_TIME_UNIT_DAY     ? 86400L * tick
              : unit == ORG_ANNIV_TIME_UNIT_WEEK  ? 604800L * tick
              : unit == ORG_ANNIV_TIME_UNIT_MONTH ? 28L * 86400 * tick
                                                  : 0;
  long s = (long)OrgSeconds(date);
  *pOut = lead > s ? date : OrgDateTimeOf((ULONG)(s - lead));
  return TRUE;
}

BOOL _OrgConvertSchRecord2VTree(VTree* pEvent, const OrgSch* pRecord, OrgVCalVer version) {
  if (!REQUIRE(pEvent != NULL && pRecord != NULL)) return FALSE;
  return EventProperties(pEvent, *pRecord, version, true) &&
                 OrgVCalAddProperty(pEvent, VCAL_TYPE_CATEGORIES, "MEETING") &&
                 (pRecord->setHoliday != 1 ||
                  OrgVCalAddProperty(pEvent, VCAL_TYPE_X_CORVANE_HOLIDAY, "TRUE"))
             ? TRUE
             : FALSE;
}

BOOL _OrgConvertImportantRecord2VTree(VTree* pEvent, const OrgImportant* pRecord,
                                      OrgVCalVer version) {
  if (!REQUIRE(pEvent != NULL && pRecord != NULL)) return FALSE;
  return EventProperties(pEvent, *pRecord, version, false) &&
                 OrgVCalAddProperty(pEvent, VCAL_TYPE_CATEGORIES, "IMPORTANT")
             ? TRUE
             : FALSE;
}

BOOL _OrgConvertPrivateRecord2VTree(VTree* pEvent, const OrgPrivate* pRecord, OrgVCalVer version) {
  if (!REQUIRE(pEvent != NULL && pRecord != NULL)) return FALSE;
  return EventProperties(pEvent, *pRecord, version, false) &&
                 OrgVCalAddProperty(pEvent, VCAL_TYPE_CATEGORIES, "PRIVATE")
             ? TRUE
             : FALSE;
}

BOOL _OrgConvertAnnivRecord2VTree(VTree* pEvent, const OrgAnniv* pRecord, OrgVCalVer version) {
  if (!REQUIRE(pEvent != NULL && pRecord != NULL)) return FALSE;
  const OrgAnniv& r = *pRecord;
  if (!DayProperties(pEvent, r) || !YearlyRule(pEvent, r, version)) return FALSE;
  if (r.remindTick != -1) {
    TmDateTime instant{};
    __OrgConvertAnnivRemindTickToDateTime(r.remindTick, r.remindTickUnit, r.dateTime, &instant);
    TmDateTime day = {r.dateTime.year, r.dateTime.month, r.dateTime.day, 0, 0, 0};
    if (!AddReminder(pEvent, instant, day, version)) return FALSE;
  }
  if (r.setHoliday == 1 && !OrgVCalAddProperty(pEvent, VCAL_TYPE_X_CORVANE_HOLIDAY, "TRUE"))
    return FALSE;
  return OrgVCalAddProperty(pEvent, VCAL_TYPE_CATEGORIES, "ANNIVERSARY") ? TRUE : FALSE;
}

BOOL _OrgConvertHolidayRecord2VTree(VTree* pEvent, const OrgHoliday* pRecord, OrgVCalVer version) {
  if (!REQUIRE(pEvent != NULL && pRecord != NULL)) return FALSE;
  return DayProperties(pEvent, *pRecord) && YearlyRule(pEvent, *pRecord, version) &&
                 OrgVCalAddProperty(pEvent, VCAL_TYPE_CATEGORIES, "HOLIDAY")
             ? TRUE
             : FALSE;
}

BOOL _OrgConvertTodoRecord2VTree() { return TRUE; }

BOOL OrgConvertSchRecord2VCal(const OrgSch* pSchRecord, char** pszVCal, OrgVCalVer version) {
  if (!REQUIRE_TEXT(pSchRecord != NULL, "pSchRecord")) return FALSE;
  if (!REQUIRE_TEXT(pszVCal != NULL, "pszVCal")) return FALSE;
  return Convert(pszVCal, VCAL_TREE_VEVENT, "OrgConvertSchRecord2VCal", "OrgConvertSchRecord2VCal",
                 version,
                 [&](VTree* t) { return _OrgConvertSchRecord2VTree(t, pSchRecord, version); });
}

BOOL OrgConvertImportantRecord2VCal(const OrgImportant* pImportantRecord, char** pszVCal,
                                    OrgVCalVer version) {
  if (!REQUIRE_TEXT(pImportantRecord != NULL, "pImportantRecord")) return FALSE;
  if (!REQUIRE_TEXT(pszVCal != NULL, "pszVCal")) return FALSE;
  return Convert(pszVCal, VCAL_TREE_VEVENT, "OrgConvertImportantRecord2VCal",
                 "OrgConvertImportantRecord2VCal", version, [&](VTree* t) {
                   return _OrgConvertImportantRecord2VTree(t, pImportantRecord, version);
                 });
}

BOOL OrgConvertPrivateRecord2VCal(const OrgPrivate* pPrivateRecord, char** pszVCal,
                                  OrgVCalVer version) {
  if (!REQUIRE_TEXT(pPrivateRecord != NULL, "pPrivateRecord")) return FALSE;
  if (!REQUIRE_TEXT(pszVCal != NULL, "pszVCal")) return FALSE;
  return Convert(pszVCal, VCAL_TREE_VEVENT, "OrgConvertPrivateRecord2VCal",
                 "OrgConvertPrivateRecord2VCal", version, [&](VTree* t) {
                   return _OrgConvertPrivateRecord2VTree(t, pPrivateRecord, version);
                 });
}

BOOL OrgConvertAnnivRecord2VCal(const OrgAnniv* pAnnivRecord, char** pszVCal, OrgVCalVer version) {
  if (!REQUIRE_TEXT(pAnnivRecord != NULL, "pAnnivRecord")) return FALSE;
  if (!REQUIRE_TEXT(pszVCal != NULL, "pszVCal")) return FALSE;
  return Convert(pszVCal, VCAL_TREE_VEVENT, "OrgConvertAnnivRecord2VCal",
                 "OrgConvertAnnivRecord2VCal", version,
                 [&](VTree* t) { return _OrgConvertAnnivRecord2VTree(t, pAnnivRecord, version); });
}

BOOL OrgConvertHolidayRecord2VCal(const OrgHoliday* pHolidayRecord, char** pszVCal,
                                  OrgVCalVer version) {
  if (!REQUIRE_TEXT(pHolidayRecord != NULL, "pHolidayRecord")) return FALSE;
  if (!REQUIRE_TEXT(pszVCal != NULL, "pszVCal")) return FALSE;
  return Convert(pszVCal, VCAL_TREE_VEVENT, "OrgConvertAnnivRecord2VCal",
                 "OrgConvertHoidayRecord2VCal", version, [&](VTree* t) {
                   return _OrgConvertHolidayRecord2VTree(t, pHolidayRecord, version);
                 });
}

BOOL OrgConvertTodoRecord2VCal(const OrgTodo* pTodoRecord, char** pszVCal, OrgVCalVer) {
  if (!REQUIRE_TEXT(pTodoRecord != NULL, "pTodoRecord")) return FALSE;
  if (!REQUIRE_TEXT(pszVCal != NULL, "pszVCal")) return FALSE;
  const OrgTodo& r = *pTodoRecord;
  return Convert(
      pszVCal, VCAL_TREE_VTODO, "OrgConvertTodoRecord2VCal", "OrgConvertTodoRecord2VCal",
      ORG_VCAL_VER_1_0, [&](VTree* t) {
        if (r.szSummary[0] != '\0' && !OrgVCalAddText(t, VCAL_TYPE_SUMMARY, r.szSummary))
          return false;
        if (r.szDescription[0] != '\0' &&
            !OrgVCalAddText(t, VCAL_TYPE_DESCRIPTION, r.szDescription))
          return false;
        std::string start =
            Format("%04d%02d%02dT000000", r.startDate.year, r.startDate.month, r.startDate.day);
        // The due date's year is padded with blanks, as written.
        std::string due =
            Format("%4d%02d%02dT000000", r.dueDate.year, r.dueDate.month, r.dueDate.day);
        if (!OrgVCalAddProperty(t, VCAL_TYPE_DTSTART, start) ||
            !OrgVCalAddProperty(t, VCAL_TYPE_DUE, due))
          return false;
        if (r.remindTick != -1) {
          std::string at = OrgVCalUtcInstant(r.alarmTodoDateTime);
          if (!OrgVCalAddProperty(t, VCAL_TYPE_AALARM, at) ||
              !OrgVCalAddProperty(t, VCAL_TYPE_DALARM, at))
            return false;
        }
        return OrgVCalAddProperty(t, VCAL_TYPE_PRIORITY, Cut(Format("%d", r.priority), 1)) &&
               OrgVCalAddProperty(t, VCAL_TYPE_STATUS, r.bStatus ? "COMPLETED" : "NEEDS ACTION") &&
               OrgVCalAddProperty(t, VCAL_TYPE_CATEGORIES, "TASK") &&
               OrgVCalAddProperty(t, VCAL_TYPE_LAST_MODIFIED, LastModified(r.lastModifiedTime));
      });
}

BOOL OrgFreeVCal(char* pszVCal) {
  if (pszVCal == nullptr) return FALSE;
  MemFree(pszVCal);
  return TRUE;
}
