// vCalendar import (see OrgVCal.h): the kind of record a received
// component becomes (schedule, memo, anniversary or task), the reading of
// its properties with their charsets, date-times and 1.0 or 2.0 repeat
// rules, the reminder leads, and the utilities of ".vcs" files.
//
// A received rule is mapped onto the record's repeat as far as the record
// holds it (BYDAY lists, INTERVAL, COUNT and UNTIL; "#n" and end dates of
// 1.0, a count becoming the date of the last occurrence); a rule it cannot
// hold is refused with ORG_ERR_SCH_INPUT_ERROR, never changed into another
// repeat. Dates the calendar does not have are refused with ORG_ERR_DATE.
// UTF-8 text goes into the UTF-8 fields as it is, broken bytes replaced; a
// 1.0 text without CHARSET is UTF-8 when it is UTF-8 throughout and Latin-1
// otherwise; a text in a character set that was not read refuses the
// calendar with ORG_ERR_SCH_INPUT_ERROR.
//
// Relies on the vCalendar codec, the record families' default records and
// checks, the calendar, the text engine's conversions and the file
// manager.
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "AcNumber.h"
#include "FileMgr.h"
#include "MemMgr.h"
#include "OrgVCal.h"
#include "OrgVCalTree.h"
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

// The length of the UTF-8 sequence at p (n bytes left), 0 when the bytes
// there are no character (a stray or missing continuation byte, an
// overlong form, a surrogate half, a code point past U+10FFFF).
size_t Utf8Length(const unsigned char* p, size_t n) {
  unsigned c = p[0];
  if (c < 0x80) return 1;
  auto cont = [&](size_t k) { return k < n && (p[k] & 0xC0) == 0x80; };
  if (c >= 0xC2 && c <= 0xDF) return cont(1) ? 2 : 0;
  if (c >= 0xE0 && c <= 0xEF) {
    if (!cont(1) || !cont(2) || (c == 0xE0 && p[1] < 0xA0) || (c == 0xED && p[1] >= 0xA0)) return 0;
    return 3;
  }
  if (c >= 0xF0 && c <= 0xF4) {
    if (!cont(1) || !cont(2) || !cont(3) || (c == 0xF0 && p[1] < 0x90) ||
        (c == 0xF4 && p[1] >= 0x90))
      return 0;
    return 4;
  }
  return 0;
}

// Whether a text is UTF-8 throughout.
bool IsUtf8(const char* in) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(in);
  size_t n = std::strlen(in);
  for (size_t i = 0; i < n;) {
    size_t k = Utf8Length(p + i, n - i);
    if (k == 0) return false;
    i += k;
  }
  return true;
}

// Whether a component holds a property whose CHARSET names a character set
// that was not read (the codec had no conversion for it, or its bytes were
// not text of it): read as Latin-1 instead, it would be stored as garbage.
bool HasUnreadCharset(const VObject* first) {
  for (const VObject* o = first; o != nullptr; o = o->pSibling)
    for (const VParam* p = o->pParam; p != nullptr; p = p->pNext)
      if (p->parameter == VCAL_PARAM_CHARSET && p->paramValue == 0) return true;
  return false;
}

}  // namespace

std::string _OrgVCalUtf8Text(const char* in, size_t maxBytes, int maxChars) {
  std::string out;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(in);
  size_t n = std::strlen(in);
  int chars = 0;
  for (size_t i = 0; i < n && chars < maxChars;) {
    size_t k = Utf8Length(p + i, n - i);
    const char* piece = k == 0 ? "\xEF\xBF\xBD" : in + i;
    size_t len = k == 0 ? 3 : k;
    if (out.size() + len > maxBytes) break;
    out.append(piece, len);
    i += k == 0 ? 1 : k;
    chars++;
  }
  return out;
}

namespace {

// A text property into a record field of `size` bytes, keeping at most
// `limit` characters of a value first taken up to `copyMax` bytes.
void ReadText(Reading* rd, const VObject* o, char* field, size_t size, int limit, size_t copyMax) {
  rd->charset |= CharsetOf(o);
  const char* v = Value(o);
  WCHAR wide[1001];
  int cap = limit < 1000 ? limit : 1000;
  // iCalendar text without a CHARSET is UTF-8; a 1.0 text that declares
  // nothing is UTF-8 when it is UTF-8 throughout, as other devices write
  // it, and Latin-1, the version's own, otherwise.
  bool latin1 = (rd->charset & VCAL_CHARSET_ISO_8859_1) != 0 ||
                (rd->charset == 0 && rd->version != ORG_VCAL_VER_2_0 && !IsUtf8(v));
  if (latin1) {
    int n = (int)std::strlen(v);
    WmConvertLatinCode2PCodeN(wide, (INT32)sizeof wide, v, n < cap ? n : cap);
  } else if (rd->charset == 0 || rd->charset == VCAL_CHARSET_UTF_8) {
    // UTF-8 into a UTF-8 field: no UCS-2 on the way, which would turn
    // every character beyond U+FFFF into U+FFFD; broken bytes become
    // U+FFFD each, never stored as they came.
    std::string text = _OrgVCalUtf8Text(v, size - 1, cap);
    std::memcpy(field, text.c_str(), text.size() + 1);
    return;
  } else {
    std::string copy = rd->charset == VCAL_CHARSET_KS_C_5601_1987
                           ? std::string(v, std::min(std::strlen(v), copyMax))
                           : _OrgVCalUtf8Text(v, copyMax, 1 << 30);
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

bool ValidInstant(const TmDateTime& d);

// Whether a date-time is one of the calendar (the range of years is the
// readings' own check).
bool ValidInstant(const TmDateTime& d) {
  return d.month >= 1 && d.month <= 12 && d.day >= 1 &&
         d.day <= OrgGetMonthDayCnt(d.year, d.month) && d.hour >= 0 && d.hour <= 23 &&
         d.minute >= 0 && d.minute <= 59 && d.second >= 0 && d.second <= 60;
}

// A date-time value read in place and, when UTC, taken to local time. A
// value that names no instant of the calendar (30 February, 25:00) is
// refused with ORG_ERR_DATE: kept, it would be stored as a day that does
// not exist or moved to another.
bool ReadInstant(const char* v, TmDateTime* out, const char* failTrace) {
  BOOL utc = __OrgParseDateTime(out, v);
  if (!ValidInstant(*out)) {
    OrgSetLastError(ORG_ERR_DATE);
    SysDebugPrintf(ORG_DBG_FAIL, "%s", failTrace);
    return false;
  }
  if (utc && !OrgConvertTmDateTimeToLocal(out)) {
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

int DayNumber(const std::string& code) {
  static const char* const kCodes[7] = {"SU", "MO", "TU", "WE", "TH", "FR", "SA"};
  for (int d = 0; d < 7; d++)
    if (code == kCodes[d]) return d;
  return -1;
}

std::string UpperOf(std::string s) {
  for (char& c : s) c = (char)std::toupper((unsigned char)c);
  return s;
}

std::vector<std::string> SplitOn(const std::string& s, char sep) {
  std::vector<std::string> out(1);
  for (char c : s) {
    if (c == sep)
      out.emplace_back();
    else
      out.back() += c;
  }
  return out;
}

// A whole number of at most `digits` digits (with a sign where allowed);
// false for anything else.
bool Number(const std::string& s, int digits, bool sign, int* out) {
  size_t at = 0;
  bool neg = false;
  if (sign && !s.empty() && (s[0] == '+' || s[0] == '-')) neg = s[0] == '-', at = 1;
  if (s.size() == at || s.size() - at > (size_t)digits) return false;
  int v = 0;
  for (size_t k = at; k < s.size(); k++) {
    if (!std::isdigit((unsigned char)s[k])) return false;
    v = v * 10 + (s[k] - '0');
  }
  *out = neg ? -v : v;
  return true;
}

// One BYDAY entry: an optional ordinal (0 for none) and the weekday.
struct DayEntry {
  int ordinal = 0;
  int weekday = -1;
};

bool ReadDays(const std::string& list, std::vector<DayEntry>* out) {
  for (const std::string& e : SplitOn(list, ',')) {
    if (e.size() < 2) return false;
    DayEntry d;
    d.weekday = DayNumber(e.substr(e.size() - 2));
    std::string ord = e.substr(0, e.size() - 2);
    if (d.weekday < 0 || (!ord.empty() && (!Number(ord, 2, true, &d.ordinal) || d.ordinal == 0)))
      return false;
    out->push_back(d);
  }
  return true;
}

// A week position of a rule (1 to 4, or -1 for the last) as the record's
// week count; false for a position the record has none for.
bool WeekCountOf(int position, OrgRepeatWeekCount* out) {
  if (position >= 1 && position <= 4) {
    *out = (OrgRepeatWeekCount)(position - 1);
    return true;
  }
  if (position == -1) {
    *out = ORG_REPEAT_LAST_WEEK;
    return true;
  }
  return false;
}

// The repeat of a received rule as far as a schedule record holds it.
struct RepeatRule {
  OrgRepeatTerm term = ORG_REPEAT_NONE;
  int interval = 1;
  BOOL exceptWeekends = 0;
  BOOL byDate = 0;
  OrgRepeatWeekCount weekCount = ORG_REPEAT_1ST_WEEK;
  int dayCount = -1;  // -1: from the start date
  int mask = 0;       // weekly days; 0: the start's weekday
  bool weekStartsSunday = false;
  int count = 0;       // number of occurrences, 0: no count
  bool until = false;  // an end instant was given
  TmDateTime end{};
  bool endUtc = false;
};

// What a rule reading comes to.
enum RuleResult {
  RULE_HELD,          // the record holds the rule
  RULE_UNRECOGNISED,  // not a rule: the schedule stays without repeat
  RULE_REFUSED,       // a rule the record cannot hold: the import refuses it
};

// An end instant of a rule: a date, or a date and time (UTC with "Z");
// false for anything that is no valid instant.
bool ReadEnd(const std::string& v, RepeatRule* r) {
  bool dateOnly = v.size() == 8;
  bool utc = v.size() == 16 && v[15] == 'Z';
  if (!dateOnly && !(v.size() == 15 || utc)) return false;
  for (size_t k = 0; k < v.size(); k++)
    if (k != 8 && k != 15 && !std::isdigit((unsigned char)v[k])) return false;
  if (!dateOnly && v[8] != 'T') return false;
  __OrgParseDateTime(&r->end, v.c_str());
  if (dateOnly) r->end.hour = r->end.minute = r->end.second = 0;
  // A day the calendar has (past 2030 it is held to 2030-12-31 later).
  if (r->end.year < 1900 || !ValidInstant(r->end)) return false;
  r->until = true;
  r->endUtc = utc;
  return true;
}

// An iCalendar rule (RFC 5545): its parts in any order.
RuleResult ReadRule20(const std::string& text, const TmDateTime& start, RepeatRule* r) {
  std::string freq, byDay, byMonthDay, byMonth, bySetPos, wkst;
  bool hasCount = false;
  for (const std::string& part : SplitOn(text, ';')) {
    if (part.empty()) continue;
    size_t eq = part.find('=');
    if (eq == std::string::npos) return RULE_REFUSED;
    std::string key = UpperOf(part.substr(0, eq)), value = UpperOf(part.substr(eq + 1));
    if (key == "FREQ") {
      freq = value;
    } else if (key == "INTERVAL") {
      if (!Number(value, 4, false, &r->interval)) return RULE_REFUSED;
    } else if (key == "COUNT") {
      if (!Number(value, 6, false, &r->count) || r->count == 0) return RULE_REFUSED;
      hasCount = true;
    } else if (key == "UNTIL") {
      if (!ReadEnd(value, r)) return RULE_REFUSED;
    } else if (key == "BYDAY") {
      byDay = value;
    } else if (key == "BYMONTHDAY") {
      byMonthDay = value;
    } else if (key == "BYMONTH") {
      byMonth = value;
    } else if (key == "BYSETPOS") {
      bySetPos = value;
    } else if (key == "WKST") {
      wkst = value;
    } else if (!StartsWith(key, "X-")) {
      return RULE_REFUSED;  // by hour, minute, second, week number, day of the year...
    }
  }
  if (freq.empty()) return RULE_UNRECOGNISED;
  if (hasCount && r->until) return RULE_REFUSED;  // the two exclude each other
  if (r->interval == 0) return RULE_REFUSED;
  std::vector<DayEntry> days;
  if (!byDay.empty() && !ReadDays(byDay, &days)) return RULE_REFUSED;
  auto noOrdinals = [&]() {
    for (const DayEntry& d : days)
      if (d.ordinal != 0) return false;
    return true;
  };
  if (freq == "DAILY") {
    r->term = ORG_REPEAT_EVERY_DAY;
    if (!byMonthDay.empty() || !byMonth.empty() || !bySetPos.empty()) return RULE_REFUSED;
    if (!days.empty()) {
      int mask = 0;
      for (const DayEntry& d : days) mask |= 1 << d.weekday;
      if (!noOrdinals() || mask != 0x3E) return RULE_REFUSED;  // Monday to Friday only
      r->exceptWeekends = 1;
    }
  } else if (freq == "WEEKLY") {
    r->term = ORG_REPEAT_EVERY_WEEK;
    if (!byMonthDay.empty() || !byMonth.empty() || !bySetPos.empty() || !noOrdinals())
      return RULE_REFUSED;
    for (const DayEntry& d : days) r->mask |= (int)OrgWeekdayBit(d.weekday);
    if (days.size() == 1) r->dayCount = days[0].weekday;
    // Weeks of more than one start on the day the record says.
    if (wkst == "SU")
      r->weekStartsSunday = true;
    else if (!wkst.empty() && wkst != "MO" && r->interval > 1)
      return RULE_REFUSED;
  } else if (freq == "MONTHLY") {
    r->term = ORG_REPEAT_EVERY_MONTH;
    if (!byMonth.empty()) return RULE_REFUSED;
    if (!byMonthDay.empty()) {
      int day = 0;
      if (!days.empty() || !bySetPos.empty() || !Number(byMonthDay, 2, false, &day) || day < 1 ||
          day > 31)
        return RULE_REFUSED;
      r->byDate = 1;
      r->dayCount = day;
    } else if (!days.empty()) {
      int position = days[0].ordinal;
      if (days.size() != 1) return RULE_REFUSED;
      if (!bySetPos.empty()) {
        if (position != 0 || !Number(bySetPos, 3, true, &position)) return RULE_REFUSED;
      }
      if (!WeekCountOf(position, &r->weekCount)) return RULE_REFUSED;
      r->byDate = 0;
      r->dayCount = days[0].weekday;
    } else {
      if (!bySetPos.empty()) return RULE_REFUSED;
      r->byDate = 1;  // the start's day of every month
      r->dayCount = start.day;
    }
  } else if (freq == "YEARLY") {
    // The record repeats a year on the start's day, every year.
    r->term = ORG_REPEAT_EVERY_YEAR;
    int v = 0;
    if (r->interval != 1 || !days.empty() || !bySetPos.empty()) return RULE_REFUSED;
    if (!byMonth.empty() && (!Number(byMonth, 2, false, &v) || v != start.month))
      return RULE_REFUSED;
    if (!byMonthDay.empty() && (!Number(byMonthDay, 2, false, &v) || v != start.day))
      return RULE_REFUSED;
  } else {
    return RULE_REFUSED;  // every second, minute or hour
  }
  return RULE_HELD;
}

// A vCalendar 1.0 rule: the frequency with its interval, the modifiers,
// then the number of occurrences ("#n", "#0" for ever) or the end.
RuleResult ReadRule10(const std::string& text, const TmDateTime& start, RepeatRule* r) {
  std::vector<std::string> tokens;
  for (const std::string& t : SplitOn(text, ' '))
    if (!t.empty()) tokens.push_back(UpperOf(t));
  if (tokens.empty()) return RULE_UNRECOGNISED;
  const std::string& head = tokens[0];
  size_t letters = StartsWith(head, "MD") || StartsWith(head, "MP") || StartsWith(head, "YM") ||
                           StartsWith(head, "YD")
                       ? 2
                       : 1;
  char f = head[0];
  if (f != 'D' && f != 'W' && f != 'M' && f != 'Y') return RULE_UNRECOGNISED;
  if (!Number(head.substr(letters), 4, false, &r->interval)) {
    // "Y1 #0" is how the yearly repeat has also been written.
    if (head != "Y1") return RULE_UNRECOGNISED;
    r->interval = 1;
  }
  if (r->interval == 0) return RULE_REFUSED;
  if (letters == 1 && f == 'M') return RULE_REFUSED;  // every n minutes
  // The last token may end the repeat.
  size_t last = tokens.size();
  if (last > 1) {
    const std::string& t = tokens.back();
    if (t[0] == '#') {
      if (!Number(t.substr(1), 6, false, &r->count)) return RULE_REFUSED;
      last--;
    } else if (std::isdigit((unsigned char)t[0]) && t.size() >= 8) {
      if (!ReadEnd(t, r)) return RULE_REFUSED;
      last--;
    }
  }
  std::vector<std::string> mods(tokens.begin() + 1, tokens.begin() + (long)last);
  if (f == 'D') {
    r->term = ORG_REPEAT_EVERY_DAY;
    if (!mods.empty()) return RULE_REFUSED;
  } else if (f == 'W') {
    r->term = ORG_REPEAT_EVERY_WEEK;
    for (const std::string& m : mods) {
      int d = DayNumber(m);
      if (d < 0) return RULE_REFUSED;
      r->mask |= (int)OrgWeekdayBit(d);
    }
  } else if (head[1] == 'D') {
    r->term = ORG_REPEAT_EVERY_MONTH;
    r->byDate = 1;
    r->dayCount = start.day;
    if (mods.size() > 1) return RULE_REFUSED;
    if (mods.size() == 1 && (!Number(mods[0], 2, false, &r->dayCount) || r->dayCount < 1))
      return RULE_REFUSED;
  } else if (head[1] == 'P') {
    r->term = ORG_REPEAT_EVERY_MONTH;
    r->byDate = 0;
    if (!mods.empty()) {
      // One position ("2+", "1-") and one weekday.
      if (mods.size() != 2 || mods[0].size() != 2 || !std::isdigit((unsigned char)mods[0][0]) ||
          (mods[0][1] != '+' && mods[0][1] != '-'))
        return RULE_REFUSED;
      int position = (mods[0][0] - '0') * (mods[0][1] == '-' ? -1 : 1);
      r->dayCount = DayNumber(mods[1]);
      if (r->dayCount < 0 || !WeekCountOf(position, &r->weekCount)) return RULE_REFUSED;
    }
  } else {
    r->term = ORG_REPEAT_EVERY_YEAR;
    int month = 0;
    if (r->interval != 1 || mods.size() > 1) return RULE_REFUSED;
    if (mods.size() == 1 &&
        (head[1] != 'M' || !Number(mods[0], 2, false, &month) || month != start.month))
      return RULE_REFUSED;
  }
  return RULE_HELD;
}

RuleResult __OrgParseSchRepeatanceRule(const std::string& text, OrgVCalVer version,
                                       const TmDateTime& start, RepeatRule* r) {
  return version == ORG_VCAL_VER_2_0 ? ReadRule20(text, start, r) : ReadRule10(text, start, r);
}

TmDate AddDays(const TmDate& d, long days) {
  return OrgDateOf(OrgDateTimeOf(OrgSeconds(OrgAtTime(d, 12, 0, 0)) + (ULONG)(days * 86400L)));
}

bool Weekend(const TmDate& d) {
  int w = _OrgWeekday(d.year, d.month, d.day);
  return w == 0 || w == 6;
}

const TmDate kLastDate = {2030, 12, 31};

bool After(const TmDate& a, const TmDate& b) {
  return a.year != b.year     ? a.year > b.year
         : a.month != b.month ? a.month > b.month
                              : a.day > b.day;
}

// The date of the last of `count` occurrences, stepped as the organizer
// steps its repeats; 2030-12-31 when they reach past the calendar's end.
TmDate LastOccurrence(const OrgSch& s, int count) {
  TmDate c = OrgDateOf(s.startDateTime);
  const int i = s.repeatInterval;
  switch (s.repeatTerm) {
    case ORG_REPEAT_EVERY_DAY:
      for (int k = 1; k < count && !After(c, kLastDate); k++) {
        c = AddDays(c, i);
        while (s.repeatExceptWeekends == 1 && Weekend(c) && !After(c, kLastDate)) c = AddDays(c, i);
      }
      break;
    case ORG_REPEAT_EVERY_WEEK: {
      // Days of the selected weekdays in every i-th week from the start's.
      int w0 = _OrgWeekday(c.year, c.month, c.day);
      int back = ((UINT32)s.repeatType & ORG_REPEAT_START_SUN) ? w0 : (w0 + 6) % 7;
      long day = 0;
      for (int k = 1; k < count && !After(c, kLastDate);) {
        day++;
        c = AddDays(OrgDateOf(s.startDateTime), day);
        long week = (day + back) / 7;
        int w = _OrgWeekday(c.year, c.month, c.day);
        if (week % i == 0 && ((UINT32)s.repeatType & OrgWeekdayBit(w))) k++;
      }
      break;
    }
    case ORG_REPEAT_EVERY_MONTH: {
      long months = (long)(c.month - 1) + (long)(count - 1) * i;
      long year = c.year + months / 12;
      if (year > 2030) return kLastDate;
      int month = (int)(months % 12) + 1;
      int day = s.repeatDayCount;
      if (s.repeatByDate != 1 &&
          !OrgSchGetNthWeekNthDay((int)year, month, &day, s.repeatWeekCount, s.repeatDayCount))
        day = OrgGetMonthDayCnt((int)year, month);
      if (day > OrgGetMonthDayCnt((int)year, month)) day = OrgGetMonthDayCnt((int)year, month);
      c = {(int)year, month, day};
      break;
    }
    case ORG_REPEAT_EVERY_YEAR:
      if ((long)c.year + count - 1 > 2030) return kLastDate;
      c.year += count - 1;
      if (c.month == 2 && c.day == 29 && OrgGetMonthDayCnt(c.year, 2) == 28) c.day = 28;
      break;
    default:
      break;
  }
  return After(c, kLastDate) ? kLastDate : c;
}

// The repeat end of a held rule: its end instant (taken to local time when
// UTC), the last of its occurrences, or 2030-12-31 without either.
bool __OrgParseSchRepeatanceDateTime(const RepeatRule& r, const OrgSch& s, TmDate* out) {
  if (r.until) {
    TmDateTime end = r.end;
    if (r.endUtc && !OrgConvertTmDateTimeToLocal(&end)) end = {2030, 12, 31, 23, 59, 59};
    *out = OrgDateOf(end);
  } else if (r.count > 0) {
    *out = LastOccurrence(s, r.count);
  } else {
    *out = kLastDate;
  }
  if (After(*out, kLastDate)) *out = kLastDate;
  return true;
}

// Puts a held rule into the schedule: its term and interval, the days of
// a weekly repeat, the day or week position of a monthly one, and its end.
void __OrgParseSchRepeatanceDayCount(const RepeatRule& r, OrgSch* s) {
  const TmDateTime& st = s->startDateTime;
  int weekday = _OrgWeekday(st.year, st.month, st.day);
  s->repeatTerm = r.term;
  s->repeatInterval = r.interval;
  s->repeatExceptWeekends = r.exceptWeekends;
  s->repeatByDate = r.byDate;
  switch (r.term) {
    case ORG_REPEAT_EVERY_WEEK:
      s->repeatType = r.mask != 0 ? r.mask : (int)OrgWeekdayBit(weekday);
      if (r.weekStartsSunday) s->repeatType |= (int)ORG_REPEAT_START_SUN;
      s->repeatDayCount = r.dayCount >= 0 ? r.dayCount : weekday;
      break;
    case ORG_REPEAT_EVERY_MONTH:
      if (r.byDate == 1) {
        s->repeatDayCount = r.dayCount;
      } else if (r.dayCount >= 0) {
        s->repeatWeekCount = r.weekCount;
        s->repeatDayCount = r.dayCount;
      } else {
        UINT8 week = 0;
        OrgGetDatePostion(&week, &s->repeatDayCount, st.year, st.month, st.day);
        s->repeatWeekCount = (OrgRepeatWeekCount)week;
      }
      break;
    default:
      if (s->repeatType == 0) s->repeatType = (int)OrgWeekdayBit(weekday);
      break;
  }
  TmDate end{};
  __OrgParseSchRepeatanceDateTime(r, *s, &end);
  s->repeatEndDate = end;
}

// Whether an anniversary holds the rule: a yearly repeat without end
// (*repeat), or a single occurrence.
RuleResult __OrgParseAnnivRepeatanceRule(const std::string& text, OrgVCalVer version,
                                         const TmDateTime& date, bool* repeat) {
  RepeatRule r;
  RuleResult res = __OrgParseSchRepeatanceRule(text, version, date, &r);
  *repeat = false;
  if (res != RULE_HELD) return res;
  if (r.count == 1) return RULE_HELD;
  // An end before the calendar's last year, or a count, cuts a repeat the
  // record keeps for ever.
  if (r.term != ORG_REPEAT_EVERY_YEAR || r.count > 1 || (r.until && r.end.year < 2030))
    return RULE_REFUSED;
  *repeat = true;
  return RULE_HELD;
}

// The refusal of a rule the record cannot hold: a clear last error, and
// the rule in the trace.
BOOL RefuseRule(const char* who, const std::string& rule) {
  OrgSetLastError(ORG_ERR_SCH_INPUT_ERROR);
  SysDebugPrintf(ORG_DBG_FAIL, "%s: RRULE %s is not held\n", who, rule.c_str());
  return FALSE;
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
  std::string rule;
  bool hasRule = false;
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
      case VCAL_TYPE_RRULE:
        // Read once every property is in: the rule depends on the start.
        rule.assign(Value(o), std::min<size_t>(std::strlen(Value(o)), 300));
        hasRule = true;
        break;
      case VCAL_TYPE_X_CORVANE_HOLIDAY:
        if (std::strcmp(Value(o), "TRUE") == 0) s->setHoliday = 1;
        break;
      default:
        break;
    }
  }
  if (hasRule) {
    RepeatRule r;
    switch (__OrgParseSchRepeatanceRule(rule, version, s->startDateTime, &r)) {
      case RULE_HELD:
        __OrgParseSchRepeatanceDayCount(r, s);
        break;
      case RULE_REFUSED:
        return RefuseRule("_OrgConvertVObject2SchRecord", rule);
      case RULE_UNRECOGNISED:
        break;  // not a rule at all: the schedule stays without repeat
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
  std::string rule;
  bool hasRule = false;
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
        rule = Value(o);
        hasRule = true;
        break;
      case VCAL_TYPE_X_CORVANE_HOLIDAY:
        if (std::strcmp(Value(o), "TRUE") == 0) a->setHoliday = 1;
        break;
      default:
        break;
    }
  }
  // A date the calendar does not have (30 February) is refused, not kept.
  if (!ValidInstant(a->dateTime)) {
    OrgSetLastError(ORG_ERR_DATE);
    SysDebugPrintf(ORG_DBG_FAIL, "_OrgConvertVObject2AnnivRecord: no such date\n");
    return FALSE;
  }
  if (hasRule) {
    bool repeat = false;
    switch (__OrgParseAnnivRepeatanceRule(rule, version, a->dateTime, &repeat)) {
      case RULE_HELD:
        if (repeat) a->bRepeat = 1;
        break;
      case RULE_REFUSED:
        return RefuseRule("_OrgConvertVObject2AnnivRecord", rule);
      case RULE_UNRECOGNISED:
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

// The text of a memo is read in its calendar's version like every other
// kind's: iCalendar text without a CHARSET is UTF-8, not Latin-1.
BOOL __OrgConvertVObject2MemoRecord(const VObject* first, OrgMemo* m, OrgVCalVer version) {
  Reading rd{version};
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
        if (!InRange(m->dateTime) || !ValidInstant(m->dateTime)) {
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

// A VALARM's relative TRIGGER (RFC 5545 duration: "-PT15M", "-P1D",
// "-PT1H30M", "P1W"...) as seconds after the instant it counts from
// (negative: before); false for any other form, an absolute instant among
// them.
bool TriggerSeconds(const char* v, long* out) {
  const char* c = v;
  long sign = 1;
  if (*c == '+' || *c == '-') sign = *c++ == '-' ? -1 : 1;
  if (*c++ != 'P') return false;
  long total = 0;
  bool time = false, any = false;
  while (*c != '\0') {
    if (*c == 'T') {
      if (time) return false;
      time = true;
      c++;
      continue;
    }
    long n = 0;
    int digits = 0;
    while (std::isdigit((unsigned char)*c) && digits < 9) n = n * 10 + (*c++ - '0'), digits++;
    if (digits == 0) return false;
    switch (*c++) {
      case 'W':
        if (time) return false;
        total += n * 604800L;
        break;
      case 'D':
        if (time) return false;
        total += n * 86400L;
        break;
      case 'H':
        if (!time) return false;
        total += n * 3600L;
        break;
      case 'M':
        if (!time) return false;
        total += n * 60L;
        break;
      case 'S':
        if (!time) return false;
        total += n;
        break;
      default:
        return false;
    }
    any = true;
  }
  if (!any) return false;
  *out = sign * total;
  return true;
}

int RelatedOf(const VObject* o) {
  for (const VParam* p = o->pParam; p != nullptr; p = p->pNext)
    if (p->parameter == VCAL_PARAM_RELATED) return p->paramValue;
  return VCAL_RELATED_START;
}

// The instant `seconds` after t, held to the organizer's range.
TmDateTime ShiftInstant(const TmDateTime& t, long seconds) {
  long s = (long)OrgSeconds(t) + seconds;
  return OrgDateTimeOf(s < 0 ? 0 : (ULONG)s);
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
  for (const VTree* t = calendar->pNext; t != nullptr; t = t->pNext)
    if (HasUnreadCharset(t->pTop)) {
      SysDebugPrintf(ORG_DBG_FAIL,
                     "OrgConvertVCal2OrgRecord: a text is in a character set not read\n");
      OrgSetLastError(ORG_ERR_SCH_INPUT_ERROR);
      return fail();
    }
  for (const VTree* t = calendar->pNext; t != nullptr; t = t->pNext) {
    if (t->treeType == VCAL_TREE_VEVENT) {
      kind = _OrgCheckAnnivCategories(FirstCategories(t->pTop)) ? ORG_TYPE_ANNIV : ORG_TYPE_SCH;
      *pType = kind;
      if (kind == ORG_TYPE_SCH) {
        OrgMemo* memo = NewRecord<OrgMemo>();
        if (memo == nullptr) return noMemory();
        if (__OrgConvertVObject2MemoRecord(t->pTop, memo, version)) {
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
        long offset = 0;
        if (!TriggerSeconds(Value(o), &offset)) {
          SysDebugPrintf(
              MID_ORGSVC,
              " OrgConvertVCal2OrgRecord: VALARM VCAL_TYPE_TRIGGER Not supported type \n");
          continue;
        }
        if (!eventRecord) continue;
        bool fromEnd = RelatedOf(o) == VCAL_RELATED_END;
        if (kind == ORG_TYPE_SCH) {
          OrgSch* s = static_cast<OrgSch*>(record);
          TmDateTime at = ShiftInstant(fromEnd ? s->endDateTime : s->startDateTime, offset);
          __OrgSetSchRemindTickNUnit(&s->remindTick, &s->remindTickUnit, s->startDateTime, at);
        } else {
          // An anniversary's day has no end of its own: its reminder
          // counts from the start of the day.
          OrgAnniv* a = static_cast<OrgAnniv*>(record);
          TmDateTime at = ShiftInstant(a->dateTime, offset);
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
  // A NUL byte would end the text for the decoder there and cut what
  // follows (the start of an event among it): it is no character of these
  // formats, and is skipped.
  UINT32 w = 0;
  for (UINT32 k = 0; k < got && k < size; k++)
    if (text[k] != '\0') text[w++] = text[k];
  text[w] = '\0';
  *pText = text;
  *pSize = w;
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
// the operation's trace (`allocName` names the operation in the trace of a
// failed allocation: the rewrite shares the tree-type query's).
VTree* DecodeFile(const char* path, const char* name, bool needVcs,
                  const char* allocName = nullptr) {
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
    SysDebugPrintf(ORG_DBG_FAIL, "%s:MemAlloc failed.\n", allocName != nullptr ? allocName : name);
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
  VTree* t = DecodeFile(path, "OrgConvertVCal2VCalWithNoParam", true, "OrgGetTreeTypeVCal");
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
