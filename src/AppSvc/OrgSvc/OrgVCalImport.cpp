// vCalendar import (see OrgVCal.h): the kind of record a received
// component becomes (schedule, memo, anniversary or task), the reading of
// its properties with their charsets, date-times and 1.0 or 2.0 repeat
// rules, the reminder leads, and the utilities of ".vcs" files.
//
// Relies on the vCalendar codec, the record families' default records and
// checks, the calendar, the text engine's conversions and the file
// manager.
#include <cctype>
#include <cstring>
#include <string>

#include "AcNumber.h"
#include "FileMgr.h"
#include "MemMgr.h"
#include "OrgVCal.h"
#include "wmtext/WmText.h"

namespace {

constexpr ULONG kDay = 86400;

const char* Value(const VObject* o) {
  return o != nullptr && o->valueCount > 0 && o->pszValue[0] != nullptr ? o->pszValue[0] : "";
}

int CharsetOf(const VObject* o) {
  int bits = 0;
  for (const VParam* p = o->pParam; p != nullptr; p = p->pNext)
    if (p->parameter == VCAL_PARAM_CHARSET) bits |= p->paramValue;
  return bits;
}

// One reading of a component: its charset flags, added up over the text
// properties read so far and never cleared within it.
struct Reading {
  OrgVCalVer version;
  int charset = 0;
};

// A text property into a record field of `size` bytes, keeping at most
// `limit` characters of a value first taken up to `copyMax` bytes.
void ReadText(Reading* rd, const VObject* o, char* field, size_t size, int limit, size_t copyMax) {
  rd->charset |= CharsetOf(o);
  const char* v = Value(o);
  WCHAR wide[1001];
  int cap = limit < 1000 ? limit : 1000;
  // iCalendar text is UTF-8 whatever it declares; a 1.0 text that declares
  // nothing is taken as Latin-1.
  bool latin1 = (rd->charset & VCAL_CHARSET_ISO_8859_1) != 0 ||
                (rd->charset == 0 && rd->version != ORG_VCAL_VER_2_0);
  if (latin1) {
    int n = (int)std::strlen(v);
    WmConvertLatinCode2PCodeN(wide, (INT32)sizeof wide, v, n < cap ? n : cap);
  } else {
    std::string copy(v, std::min(std::strlen(v), copyMax));
    if (rd->charset == VCAL_CHARSET_KS_C_5601_1987) {
      WmConvertKSC56012PcodeN(wide, copy.c_str(), cap);
    } else {
      WCHAR all[1000];
      WmConvert2PCode(all, 2000, copy.c_str());
      WmStrncpy(wide, all, cap);
    }
  }
  WmConvert2LCode(field, (INT32)size, wide);
  field[size - 1] = '\0';
}

// The number of n characters from position at; the positions past the
// value's end count as nothing.
int Digits(const char* s, size_t at, size_t n) {
  size_t len = std::strlen(s);
  int v = 0;
  for (size_t k = at; k < at + n && k < len; k++)
    if (std::isdigit((unsigned char)s[k])) v = v * 10 + (s[k] - '0');
  return v;
}

bool InRange(const TmDateTime& d) { return d.year >= 1900 && d.year <= 2030; }

// A date-time value read in place and, when UTC, taken to local time.
bool ReadInstant(const char* v, TmDateTime* out, const char* failTrace) {
  if (__OrgParseDateTime(out, v) && !OrgConvertTmDateTimeToLocal(out)) {
    SysDebugPrintf(ORG_DBG_FAIL, "%s", failTrace);
    return false;
  }
  return true;
}

ULONG SecondsOf(const char* v) {
  TmDateTime d{};
  __OrgParseDateTime(&d, v);
  return d.year >= 1900 && d.year <= 2031 ? OrgSeconds(d) : 0;
}

// The first CATEGORIES of a component.
const char* FirstCategories(const VObject* o) {
  for (; o != nullptr; o = o->pSibling)
    if (o->property == VCAL_TYPE_CATEGORIES) return Value(o);
  return nullptr;
}

// ---- Repeat rules ------------------------------------------------------------------------
bool StartsWith(const std::string& s, const char* p) { return s.rfind(p, 0) == 0; }

// The number of the first (up to four) digits from position at, up to a
// blank or the end.
int RuleInterval(const std::string& r, size_t at) {
  int v = 0, n = 0;
  for (size_t k = at; k < r.size() && r[k] != ' ' && n < 4; k++)
    if (std::isdigit((unsigned char)r[k])) v = v * 10 + (r[k] - '0'), n++;
  return v;
}

int DayNumber(const std::string& code) {
  static const char* const kCodes[7] = {"SU", "MO", "TU", "WE", "TH", "FR", "SA"};
  for (int d = 0; d < 7; d++)
    if (code == kCodes[d]) return d;
  return -1;
}

bool __OrgParseSchRepeatanceRule(const std::string& r, OrgVCalVer version, OrgSch* s) {
  if (version == ORG_VCAL_VER_2_0) {
    char f = r.size() > 5 ? r[5] : '\0';
    if (f == 'D') s->repeatTerm = ORG_REPEAT_EVERY_DAY;
    if (f == 'W') s->repeatTerm = ORG_REPEAT_EVERY_WEEK;
    if (f == 'M') s->repeatTerm = ORG_REPEAT_EVERY_MONTH;
    size_t at = r.find("INTERVAL=");
    s->repeatInterval = at == std::string::npos ? 1 : RuleInterval(r.substr(0, at + 13), at + 9);
    return true;
  }
  size_t letters = 1;
  if (!r.empty() && r[0] == 'D') {
    s->repeatTerm = ORG_REPEAT_EVERY_DAY;
  } else if (!r.empty() && r[0] == 'W') {
    s->repeatTerm = ORG_REPEAT_EVERY_WEEK;
  } else if (StartsWith(r, "MD") || StartsWith(r, "MP")) {
    s->repeatTerm = ORG_REPEAT_EVERY_MONTH;
    s->repeatByDate = r[1] == 'D' ? 1 : 0;
    letters = 2;
  } else if (StartsWith(r, "YM1") || StartsWith(r, "Y1 #0")) {
    s->repeatTerm = ORG_REPEAT_EVERY_YEAR;
    s->repeatInterval = 1;
    return true;
  } else {
    return false;
  }
  s->repeatInterval = RuleInterval(r, letters);
  if (s->repeatTerm == ORG_REPEAT_EVERY_WEEK) {
    s->repeatType = 0;
    size_t pos = r.find(' ');
    while (pos != std::string::npos) {
      size_t next = r.find(' ', pos + 1);
      std::string token =
          r.substr(pos + 1, next == std::string::npos ? std::string::npos : next - pos - 1);
      if (token.size() == 2 && std::strchr("FMSTW", token[0]) != nullptr) {
        int d = DayNumber(token);
        if (d >= 0) s->repeatType |= (int)OrgWeekdayBit(d);
      }
      pos = next;
    }
  }
  return true;
}

// The repeat end of a rule: a date-time as written (TRUE: UTC), or FALSE
// with `none` set when the rule has none.
bool __OrgParseSchRepeatanceDateTime(const std::string& r, OrgVCalVer version, TmDateTime* out,
                                     bool* none) {
  *none = true;
  if (version == ORG_VCAL_VER_2_0) {
    size_t at = r.find("UNTIL", r.size() > 5 ? 5 : r.size());
    if (at == std::string::npos) return false;
    size_t eq = r.find('=', at);
    if (eq == std::string::npos) return false;
    *none = false;
    return __OrgParseDateTime(out, r.c_str() + eq + 1);
  }
  size_t from = StartsWith(r, "MD") || StartsWith(r, "MP") ? 4 : 3;
  for (size_t k = from; k < r.size(); k++) {
    if (std::isdigit((unsigned char)r[k]) && r[k - 1] == ' ') {
      *none = false;
      return __OrgParseDateTime(out, r.c_str() + k);
    }
  }
  return false;
}

void __OrgParseSchRepeatanceDayCount(const std::string& r, OrgVCalVer version, OrgSch* s) {
  const TmDateTime& st = s->startDateTime;
  int weekday = _OrgWeekday(st.year, st.month, st.day);
  if (version != ORG_VCAL_VER_2_0) {
    switch (s->repeatTerm) {
      case ORG_REPEAT_EVERY_DAY:
      case ORG_REPEAT_EVERY_YEAR:
        s->repeatExceptWeekends = 0;
        break;
      case ORG_REPEAT_EVERY_WEEK:
        s->repeatDayCount = weekday;
        break;
      case ORG_REPEAT_EVERY_MONTH:
        if (s->repeatByDate == 1) {
          s->repeatDayCount = st.day;
        } else {
          UINT8 week = 0;
          OrgGetDatePostion(&week, &s->repeatDayCount, st.year, st.month, st.day);
          s->repeatWeekCount = (OrgRepeatWeekCount)week;
        }
        break;
      default:
        break;
    }
    return;
  }
  auto dayAt = [&](size_t at, int* out) {  // the code after "BYDAY="; false for a list
    *out = -1;
    if (at >= r.size()) return true;
    std::string code = r.substr(at, 2);
    if (at + 2 < r.size() && r[at + 2] == ',') return false;
    *out = DayNumber(code);
    return true;
  };
  switch (s->repeatTerm) {
    case ORG_REPEAT_EVERY_DAY: {
      size_t b = r.find('B');
      if (b != std::string::npos) s->repeatExceptWeekends = r.compare(b, 5, "BYDAY") == 0 ? 1 : 0;
      break;
    }
    case ORG_REPEAT_EVERY_WEEK: {
      size_t b = r.find("BYDAY");
      int d = -1;
      s->repeatDayCount = b != std::string::npos && dayAt(b + 6, &d) && d >= 0 ? d : weekday;
      break;
    }
    case ORG_REPEAT_EVERY_MONTH:
      for (size_t b = r.find('B'); b != std::string::npos; b = r.find('B', b + 1)) {
        if (r.compare(b, 10, "BYMONTHDAY") == 0) {
          s->repeatByDate = 1;
          s->repeatDayCount = Digits(r.c_str(), b + 11, 2);
          return;
        }
        s->repeatByDate = 0;
        if (r.compare(b, 5, "BYDAY") == 0) {
          int d = -1;
          if (!dayAt(b + 6, &d)) return;
          if (d >= 0) s->repeatDayCount = d;
        } else if (r.compare(b, 5, "BYSET") == 0) {
          size_t eq = r.find('=', b);
          if (eq != std::string::npos && r.compare(eq + 1, 2, "-1") == 0)
            s->repeatWeekCount = ORG_REPEAT_LAST_WEEK;
          else if (eq != std::string::npos && eq + 1 < r.size() &&
                   std::isdigit((unsigned char)r[eq + 1]))
            s->repeatWeekCount = (OrgRepeatWeekCount)(r[eq + 1] - '0');
        } else {
          s->repeatDayCount = weekday;
        }
      }
      break;
    default:
      break;
  }
}

bool __OrgParseAnnivRepeatanceRule(const std::string& r, OrgVCalVer version) {
  if (version == ORG_VCAL_VER_2_0) return r.size() > 5 && r[5] == 'Y';
  return StartsWith(r, "YM1") || StartsWith(r, "Y1 #0");
}

// ---- The kinds' readings ------------------------------------------------------------------
// An AALARM or DALARM kept until the component's end (year -1: none).
struct Reminder {
  TmDateTime aalarm = {-1, 0, 0, 0, 0, 0};
  TmDateTime dalarm = {-1, 0, 0, 0, 0, 0};
  const TmDateTime* Pick() const {
    return aalarm.year != -1 ? &aalarm : dalarm.year != -1 ? &dalarm : nullptr;
  }
};

bool ReadReminder(const VObject* o, Reminder* rem, const char* failTrace) {
  TmDateTime d{};
  if (!ReadInstant(Value(o), &d, failTrace)) return false;
  (o->property == VCAL_TYPE_AALARM ? rem->aalarm : rem->dalarm) = d;
  return true;
}

// The properties every kind reads alike: its summary, description and
// reminder candidates. 1 when o was one of them, 0 when not, -1 when its
// reading failed.
template <typename R>
int ReadShared(Reading* rd, const VObject* o, R* r, Reminder* rem, const char* failTrace) {
  switch (o->property) {
    case VCAL_TYPE_SUMMARY:
      ReadText(rd, o, r->szSummary, sizeof r->szSummary, 100, 300);
      return 1;
    case VCAL_TYPE_DESCRIPTION:
      ReadText(rd, o, r->szDescription, sizeof r->szDescription, 100, 300);
      return 1;
    case VCAL_TYPE_AALARM:
    case VCAL_TYPE_DALARM:
      return ReadReminder(o, rem, failTrace) ? 1 : -1;
    default:
      return 0;
  }
}

BOOL _OrgConvertVObject2SchRecord(const VObject* first, OrgSch* s, OrgVCalVer version) {
  static const char* const kFail = "_OrgConvertVObject2SchRecord: OrgConvertTmDateTimeToLocal\n";
  Reading rd{version};
  Reminder rem;
  for (const VObject* o = first; o != nullptr; o = o->pSibling) {
    int shared = ReadShared(&rd, o, s, &rem, kFail);
    if (shared < 0) return FALSE;
    if (shared > 0) continue;
    switch (o->property) {
      case VCAL_TYPE_LOCATION:
        ReadText(&rd, o, s->szLocation, sizeof s->szLocation, 15, 45);
        break;
      case VCAL_TYPE_DTSTART:
        if (!ReadInstant(Value(o), &s->startDateTime, kFail)) return FALSE;
        break;
      case VCAL_TYPE_DTEND:
        if (!ReadInstant(Value(o), &s->endDateTime, kFail)) return FALSE;
        break;
      case VCAL_TYPE_LAST_MODIFIED:
        s->lastModifiedTime = (UINT32)SecondsOf(Value(o));
        break;
      case VCAL_TYPE_RRULE: {
        std::string rule(Value(o), std::min<size_t>(std::strlen(Value(o)), 300));
        if (!__OrgParseSchRepeatanceRule(rule, version, s)) break;
        const TmDateTime& st = s->startDateTime;
        if (s->repeatType == 0)
          s->repeatType = (int)OrgWeekdayBit(_OrgWeekday(st.year, st.month, st.day));
        TmDateTime end{};
        bool none = true;
        bool utc = __OrgParseSchRepeatanceDateTime(rule, version, &end, &none);
        bool ok =
            !none && (!utc || OrgConvertTmDateTimeToLocal(&end)) &&
            _OrgIsDateTimeValid(end.year, end.month, end.day, end.hour, end.minute, end.second);
        if (!ok) end = {2030, 12, 31, 23, 59, 59};
        s->repeatEndDate = OrgDateOf(end);
        __OrgParseSchRepeatanceDayCount(rule, version, s);
        break;
      }
      case VCAL_TYPE_X_CORVANE_HOLIDAY:
        if (std::strcmp(Value(o), "TRUE") == 0) s->setHoliday = 1;
        break;
      default:
        break;
    }
  }
  if (s->lastModifiedTime == 0) s->lastModifiedTime = (UINT32)TmGetTime();
  if (s->repeatEndDate.year > 2030) s->repeatEndDate = {2030, 12, 31};
  if (!__OrgCheckRecordError(s, FALSE)) {
    UINT32 err = SysGetLastError() >> 16;
    if (err != ORG_ERR_REPEAT_END_DATE && err != ORG_ERR_REPEAT_DURATION_TOO_SHORT) {
      SysDebugPrintf(ORG_DBG_FAIL, "_OrgConvertVObject2SchRecord: __OrgCheckRecordError\n");
      return FALSE;
    }
    // Kept, without its repeat.
    s->repeatTerm = ORG_REPEAT_NONE;
  }
  if (const TmDateTime* at = rem.Pick())
    __OrgSetSchRemindTickNUnit(&s->remindTick, &s->remindTickUnit, s->startDateTime, *at);
  return TRUE;
}

BOOL _OrgConvertVObject2AnnivRecord(const VObject* first, OrgAnniv* a, OrgVCalVer version) {
  static const char* const kFail = "_OrgConvertVObject2AnnivRecord: OrgConvertTmDateTimeToLocal\n";
  Reading rd{version};
  Reminder rem;
  for (const VObject* o = first; o != nullptr; o = o->pSibling) {
    int shared = ReadShared(&rd, o, a, &rem, kFail);
    if (shared < 0) return FALSE;
    if (shared > 0) continue;
    switch (o->property) {
      case VCAL_TYPE_DTSTART:
        if (!ReadInstant(Value(o), &a->dateTime, kFail)) return FALSE;
        break;
      case VCAL_TYPE_LAST_MODIFIED:
        a->lastModifiedTime = SecondsOf(Value(o));
        break;
      case VCAL_TYPE_RRULE:
        if (__OrgParseAnnivRepeatanceRule(Value(o), version)) a->bRepeat = 1;
        break;
      case VCAL_TYPE_X_CORVANE_HOLIDAY:
        if (std::strcmp(Value(o), "TRUE") == 0) a->setHoliday = 1;
        break;
      default:
        break;
    }
  }
  if (a->lastModifiedTime == 0) a->lastModifiedTime = TmGetTime();
  if (const TmDateTime* at = rem.Pick()) {
    __OrgSetAnnivRemindTickNUnit(&a->remindTick, &a->remindTickUnit, a->dateTime, *at);
    a->dateTime.hour = at->hour;
    a->dateTime.minute = at->minute;
  }
  return TRUE;
}

BOOL _OrgConvertVObject2TodoRecord(const VObject* first, OrgTodo* t, OrgVCalVer version) {
  static const char* const kFail = "_OrgConvertVObject2SchRecord: OrgConvertTmDateTimeToLocal\n";
  Reading rd{version};
  Reminder rem;
  bool hasStart = false;
  for (const VObject* o = first; o != nullptr; o = o->pSibling) {
    int shared = ReadShared(&rd, o, t, &rem, kFail);
    if (shared < 0) return FALSE;
    if (shared > 0) continue;
    switch (o->property) {
      case VCAL_TYPE_DTSTART:
      case VCAL_TYPE_DUE: {
        TmDateTime d{};
        bool due = o->property == VCAL_TYPE_DUE;
        if (due && Value(o)[0] == '\0') {
          t->dueDate = {2030, 12, 31};
          break;
        }
        if (!ReadInstant(Value(o), &d, kFail)) return FALSE;
        if (!InRange(d)) {
          OrgSetLastError(ORG_ERR_DATE);
          return FALSE;
        }
        if (due) {
          t->dueDate = OrgDateOf(d);
        } else {
          t->startDate.year = d.year, t->startDate.month = d.month, t->startDate.day = d.day;
          hasStart = true;
        }
        break;
      }
      case VCAL_TYPE_PRIORITY:
        t->priority = AcAtoi(Value(o));
        break;
      case VCAL_TYPE_STATUS:
        t->bStatus = __OrgParseTodoStatus(Value(o));
        break;
      case VCAL_TYPE_LAST_MODIFIED:
        t->lastModifiedTime = (UINT32)SecondsOf(Value(o));
        break;
      default:
        break;
    }
  }
  if (!hasStart)
    t->startDate.year = t->dueDate.year, t->startDate.month = t->dueDate.month,
    t->startDate.day = t->dueDate.day;
  if (!_OrgCheckTodoRecordError(t, FALSE)) {
    SysDebugPrintf(ORG_DBG_FAIL, "_OrgConvertVObject2SchRecord: _OrgCheckTodoRecordError\n");
    return FALSE;
  }
  if (t->lastModifiedTime == 0) t->lastModifiedTime = (UINT32)TmGetTime();
  if (const TmDateTime* at = rem.Pick()) {
    t->alarmTodoDateTime = *at;
    t->remindTick = 1;
  }
  return TRUE;
}

BOOL __OrgConvertVObject2MemoRecord(const VObject* first, OrgMemo* m) {
  Reading rd{ORG_VCAL_VER_1_0};
  bool hasStart = false, hasEnd = false;
  for (const VObject* o = first; o != nullptr; o = o->pSibling) {
    switch (o->property) {
      case VCAL_TYPE_DESCRIPTION:
        ReadText(&rd, o, m->szDescription, sizeof m->szDescription, 1000, 3000);
        break;
      case VCAL_TYPE_DTSTART:
        if (__OrgParseDateTime(&m->dateTime, Value(o)))
          SysDebugPrintf(MID_ORGSVC,
                         "__OrgConvertVObject2MemoRecord: VCAL_TYPE_DTSTART is UTC time format!");
        if (!InRange(m->dateTime)) {
          OrgSetLastError(ORG_ERR_DATE);
          return FALSE;
        }
        hasStart = true;
        break;
      case VCAL_TYPE_DTEND:
        hasEnd = true;
        break;
      case VCAL_TYPE_LAST_MODIFIED: {
        TmDateTime d{};
        if (__OrgParseDateTime(&d, Value(o)))
          SysDebugPrintf(
              MID_ORGSVC,
              "__OrgConvertVObject2MemoRecord: VCAL_TYPE_LAST_MODIFIED is UTC time format!");
        if (!InRange(d)) {
          OrgSetLastError(ORG_ERR_DATE);
          return FALSE;
        }
        m->lastModifiedTime = (UINT32)OrgSeconds(d);
        break;
      }
      default:
        break;
    }
  }
  if (m->lastModifiedTime == 0) m->lastModifiedTime = (UINT32)TmGetTime();
  return m->szDescription[0] != '\0' && hasStart && !hasEnd ? TRUE : FALSE;
}

OrgVCalVer VersionOf(const VTree* calendar) {
  for (const VObject* o = calendar->pTop; o != nullptr; o = o->pSibling) {
    if (o->property != VCAL_TYPE_VERSION) continue;
    if (std::strcmp(Value(o), "1.0") == 0) return ORG_VCAL_VER_1_0;
    if (std::strcmp(Value(o), "2.0") == 0) return ORG_VCAL_VER_2_0;
    break;
  }
  return ORG_VCAL_VER_1_0;
}

template <typename R>
R* NewRecord() {
  void* p = MemAllocTraceEx(0, sizeof(R), __FILE__, __LINE__);
  if (p != nullptr) std::memset(p, 0, sizeof(R));
  return static_cast<R*>(p);
}

// A VALARM's relative TRIGGER: the minutes of "-PT<n>M", -1 for any other
// form.
int TriggerMinutes(const char* v) {
  if (std::strncmp(v, "-PT", 3) != 0) return -1;
  std::string digits;
  for (const char* c = v + 3; *c != '\0' && *c != 'M'; c++) digits += *c;
  return AcAtoi(digits.c_str());
}

}  // namespace

BOOL __OrgParseDateTime(TmDateTime* pDateTime, const char* value) {
  if (!REQUIRE(pDateTime != NULL && value != NULL)) return FALSE;
  *pDateTime = {Digits(value, 0, 4), Digits(value, 4, 2),  Digits(value, 6, 2),
                Digits(value, 9, 2), Digits(value, 11, 2), Digits(value, 13, 2)};
  return std::strlen(value) >= 16 && value[15] == 'Z' ? TRUE : FALSE;
}

BOOL __OrgParseTodoStatus(const char* value) {
  return value != nullptr && std::strcmp(value, "COMPLETED") == 0 ? TRUE : FALSE;
}

BOOL _OrgCheckAnnivCategories(const char* text) {
  return text != nullptr && std::strcmp(text, "ANNIVERSARY") == 0 ? TRUE : FALSE;
}
BOOL _OrgCheckHolidayCategories(const char* text) {
  return text != nullptr && std::strcmp(text, "HOLIDAY") == 0 ? TRUE : FALSE;
}
BOOL _OrgCheckImportantCategories(const char* text) {
  return text != nullptr && std::strcmp(text, "IMPORTANT") == 0 ? TRUE : FALSE;
}
BOOL _OrgCheckPrivateCategories(const char* text) {
  return text != nullptr && std::strcmp(text, "PRIVATE") == 0 ? TRUE : FALSE;
}

namespace {

// Clamps an instant into 1900-01-01 to 2030-12-31, its time of day kept.
TmDateTime Clamp(TmDateTime t) {
  if (t.year < 1900) t.year = 1900, t.month = 1, t.day = 1;
  if (t.year > 2030) t.year = 2030, t.month = 12, t.day = 31;
  return t;
}

// The lead of a date's reminder in weeks (when whole days divide by 7) or
// days; false when the alarm lies after the date or 999 weeks before it.
bool WeeksOrDays(TmDateTime date, TmDateTime alarm, int* pTick, bool* pWeeks) {
  alarm = Clamp(alarm);
  alarm.second = 0;
  date.hour = alarm.hour, date.minute = alarm.minute, date.second = 0;
  long d = (long)OrgSeconds(date) - (long)OrgSeconds(alarm);
  if (d < 0 || d > 604195200L) return false;
  long days = d / (long)kDay;
  *pWeeks = days % 7 == 0;
  *pTick = (int)(*pWeeks ? days / 7 : days);
  return true;
}

}  // namespace

void __OrgSetSchRemindTickNUnit(int* pTick, OrgSchRemindTickUnit* pUnit, TmDateTime start,
                                TmDateTime alarm) {
  if (!REQUIRE(pTick != NULL && pUnit != NULL)) return;
  start.second = 0;
  alarm = Clamp(alarm);
  alarm.second = 0;
  long d = (long)OrgSeconds(start) - (long)OrgSeconds(alarm);
  if (d < 0 || d > 999L * (long)kDay) {
    *pTick = -1;
    return;
  }
  long minutes = d / 60, hours = d / 3600, days = d / (long)kDay;
  auto byHours = [&]() {
    if (hours % 24 == 0)
      *pTick = (int)days, *pUnit = ORG_SCH_TIME_UNIT_DAY;
    else
      *pTick = (int)hours, *pUnit = ORG_SCH_TIME_UNIT_HOUR;
  };
  if (d < 3600) {
    *pTick = (int)minutes, *pUnit = ORG_SCH_TIME_UNIT_MIN;
  } else if (d < (long)kDay) {
    if (minutes % 60 == 0)
      *pTick = (int)hours, *pUnit = ORG_SCH_TIME_UNIT_HOUR;
    else
      *pTick = (int)minutes, *pUnit = ORG_SCH_TIME_UNIT_MIN;
  } else if (d < 7L * (long)kDay) {
    byHours();
  } else if (days % 7 == 0) {
    *pTick = (int)(hours / 168), *pUnit = ORG_SCH_TIME_UNIT_WEEK;
  } else {
    byHours();
  }
  if (*pTick == 0) *pUnit = ORG_SCH_TIME_UNIT_MIN;
}

void __OrgSetAnnivRemindTickNUnit(int* pTick, OrgAnnivRemindTickUnit* pUnit, TmDateTime date,
                                  TmDateTime alarm) {
  if (!REQUIRE(pTick != NULL && pUnit != NULL)) return;
  bool weeks = false;
  if (!WeeksOrDays(date, alarm, pTick, &weeks)) {
    *pTick = -1;
    return;
  }
  *pUnit = weeks ? ORG_ANNIV_TIME_UNIT_WEEK : ORG_ANNIV_TIME_UNIT_DAY;
}

BOOL OrgSetTodoRemindTickNUnit(int* pTick, OrgTodoRemindTickUnit* pUnit, TmDateTime start,
                               TmDateTime alarm) {
  if (!REQUIRE(pTick != NULL && pUnit != NULL)) return FALSE;
  int tick = 0;
  bool weeks = false;
  if (!WeeksOrDays(start, alarm, &tick, &weeks)) return FALSE;
  *pTick = tick;
  *pUnit = weeks ? ORG_TODO_TIME_UNIT_WEEK : ORG_TODO_TIME_UNIT_DAY;
  return TRUE;
}

BOOL OrgConvertVCal2OrgRecord(const char* pszVCal, OrgType* pType, void** ppOrgRecord) {
  if (!REQUIRE_TEXT(pszVCal != NULL, "pszVCal")) return FALSE;
  if (!REQUIRE_TEXT(ppOrgRecord != NULL, "ppOrgRecord")) return FALSE;
  if (!REQUIRE(pType != NULL)) return FALSE;
  VTree* calendar = VCalDecode(pszVCal);
  if (calendar == nullptr) {
    SysDebugPrintf(ORG_DBG_FAIL, "OrgConvertVCal2OrgRecord: VCalDecode fail\n");
    return FALSE;
  }
  OrgVCalVer version = VersionOf(calendar);
  void* record = nullptr;  // the record of the latest event or task
  OrgType kind = ORG_TYPE_SCH;
  bool eventRecord = false;  // the record is an event a VALARM may add to
  auto fail = [&]() {
    VCalFreeVTreeMemory(calendar);
    return FALSE;
  };
  auto replace = [&](void* r) {
    if (record != nullptr && record != r) MemFree(record);
    record = r;
    *ppOrgRecord = r;
  };
  auto noMemory = [&]() {
    SysDebugPrintf(ORG_DBG_FAIL, "OrgConvertVCal2OrgRecord : *ppOrgRecord - MemAlloc failed!\n");
    return fail();
  };
  for (const VTree* t = calendar->pNext; t != nullptr; t = t->pNext) {
    if (t->treeType == VCAL_TREE_VEVENT) {
      kind = _OrgCheckAnnivCategories(FirstCategories(t->pTop)) ? ORG_TYPE_ANNIV : ORG_TYPE_SCH;
      *pType = kind;
      if (kind == ORG_TYPE_SCH) {
        OrgMemo* memo = NewRecord<OrgMemo>();
        if (memo == nullptr) return noMemory();
        if (__OrgConvertVObject2MemoRecord(t->pTop, memo)) {
          replace(memo);
          *pType = ORG_TYPE_MEMO;
          VCalFreeVTreeMemory(calendar);
          return TRUE;
        }
        MemFree(memo);
        OrgSch* s = NewRecord<OrgSch>();
        if (s == nullptr) return noMemory();
        OrgInitalizeScheduleBuffer(s);
        s->index = ORG_INVALID_INDEX;
        replace(s);
        eventRecord = true;
        if (!_OrgConvertVObject2SchRecord(t->pTop, s, version)) return fail();
      } else {
        OrgAnniv* a = NewRecord<OrgAnniv>();
        if (a == nullptr) return noMemory();
        OrgInitalizeAnniversaryBuffer(a);
        a->index = ORG_INVALID_INDEX;
        replace(a);
        eventRecord = true;
        if (!_OrgConvertVObject2AnnivRecord(t->pTop, a, version)) return fail();
      }
    } else if (t->treeType == VCAL_TREE_VTODO) {
      *pType = kind = ORG_TYPE_TODO;
      OrgTodo* td = NewRecord<OrgTodo>();
      if (td == nullptr) return noMemory();
      OrgInitalizeTodoBuffer(td);
      td->index = ORG_INVALID_INDEX;
      replace(td);
      eventRecord = false;
      if (!_OrgConvertVObject2TodoRecord(t->pTop, td, version)) return fail();
    } else if (t->treeType == VCAL_TREE_VALARM) {
      for (const VObject* o = t->pTop; o != nullptr; o = o->pSibling) {
        if (o->property != VCAL_TYPE_TRIGGER) continue;
        int minutes = TriggerMinutes(Value(o));
        if (minutes < 0) {
          SysDebugPrintf(
              MID_ORGSVC,
              " OrgConvertVCal2OrgRecord: VALARM VCAL_TYPE_TRIGGER Not supported type \n");
          continue;
        }
        if (!eventRecord) continue;
        if (kind == ORG_TYPE_SCH) {
          OrgSch* s = static_cast<OrgSch*>(record);
          TmDateTime at = OrgDateTimeOf(OrgSeconds(s->startDateTime) - 60UL * (ULONG)minutes);
          __OrgSetSchRemindTickNUnit(&s->remindTick, &s->remindTickUnit, s->startDateTime, at);
        } else {
          OrgAnniv* a = static_cast<OrgAnniv*>(record);
          TmDateTime at = OrgDateTimeOf(OrgSeconds(a->dateTime) - 60UL * (ULONG)minutes);
          __OrgSetAnnivRemindTickNUnit(&a->remindTick, &a->remindTickUnit, a->dateTime, at);
          a->dateTime.hour = at.hour;
          a->dateTime.minute = at.minute;
        }
      }
    }
  }
  VCalFreeVTreeMemory(calendar);
  return TRUE;
}

BOOL OrgFreeOrgRecord(void* record) {
  if (record != nullptr) MemFree(record);
  return TRUE;
}

int _OrgReadWholeFile(const char* path, UINT32 maxSize, char** pText, UINT32* pSize) {
  HFile h = FmOpenFile(path, FM_READ);
  if (h == INVALID_HOBJ) return 1;
  FmFileAttribute attr{};
  UINT32 size = FmGetFileAttributes(path, &attr) ? attr.fileSize : 0;
  if (size == 0 || size > maxSize) {
    FmCloseFile(h);
    return 2;
  }
  char* text = static_cast<char*>(MemAllocTraceEx(0, size + 1, __FILE__, __LINE__));
  if (text == nullptr) {
    FmCloseFile(h);
    return 3;
  }
  std::memset(text, 0, size + 1);
  UINT32 got = 0;
  FmReadFile(h, text, size, &got);
  FmCloseFile(h);
  *pText = text;
  *pSize = got;
  return 0;
}

namespace {

// The lower-case extension of a path.
std::string Extension(const char* path) {
  char ext[10] = "";
  FmGetFileExtEx(path, ext, (int)sizeof ext);
  std::string e = ext;
  for (char& c : e) c = (char)std::tolower((unsigned char)c);
  return e;
}

// Reads and decodes a ".vcs" (or any) file: the calendar, or NULL after
// the operation's trace.
VTree* DecodeFile(const char* path, const char* name, bool needVcs) {
  if (needVcs && Extension(path) != "vcs") {
    SysDebugPrintf(ORG_DBG_FAIL, "%s:  File extension isn't vcs.\n", name);
    return nullptr;
  }
  char* text = nullptr;
  UINT32 size = 0;
  int rc = _OrgReadWholeFile(path, 0xFFFFFFF0u, &text, &size);
  if (rc == 1 || rc == 2) {
    SysDebugPrintf(ORG_DBG_FAIL, "%s:  FmOpenFile(%s) failed!\n", name, path);
    return nullptr;
  }
  if (rc == 3) {
    SysDebugPrintf(ORG_DBG_FAIL, "%s:MemAlloc failed.\n", name);
    return nullptr;
  }
  VTree* t = VCalDecode(text);
  MemFree(text);
  if (t == nullptr) SysDebugPrintf(ORG_DBG_FAIL, "%s: VCalDecode fail\n", name);
  return t;
}

}  // namespace

BOOL OrgGetTreeTypeVCal(const char* path) {
  if (!REQUIRE(path != NULL)) return FALSE;
  VTree* t = DecodeFile(path, "OrgGetTreeTypeVCal", false);
  if (t == nullptr) return FALSE;
  BOOL todo = t->pNext != nullptr && t->pNext->treeType == VCAL_TREE_VTODO ? TRUE : FALSE;
  VCalFreeVTreeMemory(t);
  return todo;
}

BOOL OrgIsOneEventVCalendar(const char* path) {
  if (!REQUIRE(path != NULL)) return FALSE;
  VTree* t = DecodeFile(path, "OrgIsOneEventVCalendar", true);
  if (t == nullptr) return FALSE;
  int events = 0;
  for (const VTree* c = t->pNext; c != nullptr && events < 2; c = c->pNext)
    events += c->treeType == VCAL_TREE_VEVENT;
  VCalFreeVTreeMemory(t);
  return events < 2 ? TRUE : FALSE;
}

BOOL OrgConvertVCal2VCalWithNoParam(const char* path) {
  if (!REQUIRE(path != NULL)) return FALSE;
  VTree* t = DecodeFile(path, "OrgConvertVCal2VCalWithNoParam", true);
  if (t == nullptr) return FALSE;
  char* text = VCalEncode(t, 1);
  VCalFreeVTreeMemory(t);
  if (text == nullptr) {
    SysDebugPrintf(ORG_DBG_FAIL, "OrgConvertTodoRecord2VCal:VCalEncode MemAlloc Failed\n");
    return FALSE;
  }
  // The new text goes to a file of its own first: the old one stays until
  // the new one is whole.
  std::string temp = std::string(path) + "~";
  HFile h = FmCreateFile(temp.c_str(), FM_WRITE);
  if (h == INVALID_HOBJ) {
    SysDebugPrintf(ORG_DBG_FAIL, "OrgConvertTodoRecord2VCal: FmCreateFile failed \n");
    MemFree(text);
    return FALSE;
  }
  BOOL written = FmWriteFile(h, text, (UINT32)std::strlen(text));
  FmCloseFile(h);
  MemFree(text);
  if (!written) {
    SysDebugPrintf(ORG_DBG_FAIL, "OrgConvertTodoRecord2VCal: FmWriteFile failed! \n");
    FmRemoveFile(temp.c_str());
    return FALSE;
  }
  if (!FmRemoveFile(path) || !FmMoveFile(temp.c_str(), path)) {
    FmRemoveFile(temp.c_str());
    return FALSE;
  }
  return TRUE;
}
