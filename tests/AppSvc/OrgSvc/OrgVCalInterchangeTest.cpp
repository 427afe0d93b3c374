// Calendar interchange with other devices, judged by Python's icalendar
// and vobject (the Debian packages python3-icalendar and python3-vobject,
// run by Debian's own python3): calendars they write import with the
// right rule, reminder and texts; what the organizer exports in 2.0 they
// read back with the same fields, the alarm inside its event and the
// repeat expanding to the same days; export, import and export again give
// the same text in both versions; and the hostile inputs of received
// calendars, each with its result named, in one table. A missing judge
// fails the test.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "FileMgr.h"
#include "HostTools.h"
#include "OrgTestEnv.h"
#include "OrgVCal.h"

// A namespace of its own: the unity build puts this file beside others.
namespace orgvcalinterchange {
namespace {

using namespace orgtest;

// Writes the program and its input into a temporary directory, runs python3 on them and returns
// what it printed. The script finds the input's path in sys.argv[1]. Without python3 the test is
// marked failed and the result is empty; a nonzero exit status also fails the test, but the output
// is still returned so that the caller's own messages can show it.
std::string RunJudge(const std::string& program, const std::string& input = "") {
  std::string py = hosttools::FindTool("/usr/bin/python3");
  if (py.empty()) {
    ADD_FAILURE() << hosttools::MissingTool("/usr/bin/python3");
    return "";
  }
  hosttools::TempDir dir("orgjudge");
  // Both files are written on each run, even when the input is empty, so a script that only writes
  // calendars simply ignores its argument.
  std::string script = dir.Path("judge.py"), in = dir.Path("in.ics");
  EXPECT_TRUE(
      hosttools::WriteHostFile(script, std::vector<unsigned char>(program.begin(), program.end())));
  EXPECT_TRUE(hosttools::WriteHostFile(in, std::vector<unsigned char>(input.begin(), input.end())));
  hosttools::CmdResult r = hosttools::RunArgs({py, script, in});
  EXPECT_EQ(0, r.status)
      << "python3-icalendar and python3-vobject (tools/deps.sh --tests installs them): " << r.out;
  return r.out;
}

// Builds the text json.dumps gives with ensure_ascii=False, so expected values compare byte for
// byte with the judge's lines. Only the quote, the backslash and the newline are escaped here; an
// expected text with a tab or another control character would need more. Example: C:\temp becomes
// "C:\\temp", with the quotes as part of the result.
std::string Json(const std::string& s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += (char)c;
    } else if (c == '\n') {
      out += "\\n";
    } else {
      // Bytes from 0x80 up pass through unchanged, which keeps UTF-8 whole and matches the judge's
      // unescaped output.
      out += (char)c;
    }
  }
  return out + "\"";
}

// Turns the judge's lines of key, tab and value into a map. JSON writes a newline or a tab inside
// a text as an escape, so each value stays on its line and the first tab always ends the key.
// Lines without a tab are dropped, and a repeated key keeps its last value.
std::map<std::string, std::string> Fields(const std::string& out) {
  std::map<std::string, std::string> m;
  size_t at = 0;
  while (at < out.size()) {
    size_t end = out.find('\n', at);
    // A last line without a line end still counts; the step past it then leaves the loop.
    if (end == std::string::npos) end = out.size();
    std::string line = out.substr(at, end - at);
    size_t tab = line.find('\t');
    if (tab != std::string::npos) m[line.substr(0, tab)] = line.substr(tab + 1);
    at = end + 1;
  }
  return m;
}

// Holds the result of one import and owns its record: the destructor gives it back to the
// organizer on every way out of the scope, including a continue in a loop. Pointers and references
// taken from it end with it.
struct Imported {
  BOOL ok = FALSE;
  OrgType kind = (OrgType)99;
  void* record = nullptr;
  ~Imported() { OrgFreeOrgRecord(record); }
  // The casts don't look at kind. The caller has to pick the one that fits the record, because a
  // schedule and an anniversary are different structs behind the same void pointer.
  OrgSch* Sch() const { return static_cast<OrgSch*>(record); }
  OrgAnniv* Anniv() const { return static_cast<OrgAnniv*>(record); }
};

// Fills kind and record in place and keeps the converter's result in ok, so a test can look at a
// refusal as well as at a record. The text passes as a C string and therefore ends at its first
// NUL byte.
void Import(const std::string& text, Imported* out) {
  out->ok = OrgConvertVCal2OrgRecord(text.c_str(), &out->kind, &out->record);
}

// Copies an exported text and frees the original, so the caller's pointer is dead afterwards and
// may be reused for the next export. A null text becomes "<null>", since a std::string can't be
// built from a null pointer and the comparison should fail with something readable.
std::string Take(char* text) {
  std::string s = text != nullptr ? text : "<null>";
  OrgFreeVCal(text);
  return s;
}

// ---- Calendars the judges write -----------------------------------------------------------

struct WantSch {
  // Decides which fields below are compared: for an anniversary only the summary, the start's day,
  // the tick and the unit are read.
  OrgType kind;
  TmDateTime start;
  OrgRepeatTerm term;
  int interval;
  int mask;  // -1: not looked at
  // The first three count only for a monthly repeat, where byDate 0 means that weekCount and
  // dayCount name the day. With dayCount 5 for Friday and the last week, that is the last Friday
  // of the month. exceptWeekends is compared for every schedule.
  int byDate, weekCount, dayCount, exceptWeekends;
  // The last day of the repeat, also where the calendar gives a count instead of a date. A rule
  // with neither is expected to end on 31 December 2030.
  TmDate end;
  // How many units before the start the reminder comes; 0 is a reminder at the start itself, -1 is
  // no reminder, and then the unit isn't compared.
  int tick;
  // An int because schedules and anniversaries have separate enums for their units.
  int unit;
  const char* summary;
  const char* location;
};

// One calendar and the record it must become. The snippets run one after another in a single
// script and share its variables, so each has to assign text anew.
struct WrittenCase {
  const char* name;
  const char* python;  // assigns the calendar's text to `text`
  WantSch want;
};

// Ends that come from a count are worked out by hand. Every second week on Monday and Wednesday
// from 4 May, five times, gives 4, 6, 18 and 20 May and 1 June, so the end is 1 June. The same
// days every week give 4, 6, 11, 13 and 18 May, so the 1.0 case ends on 18 May. The mask 0xA0 is
// the bits of Monday and Wednesday together.
const WrittenCase kWritten[] = {
    {"icalendar: every second week on Monday and Wednesday, five times, a reminder 15 minutes "
     "before, escaped text",
     R"PY(
cal = icalendar.Calendar(); cal.add('prodid', '-//judge//EN'); cal.add('version', '2.0')
e = icalendar.Event()
e.add('summary', 'Team, Sync; weekly\nRoom ü')
e.add('location', 'Raum 3')
e.add('dtstart', datetime(2009, 5, 4, 9, 0)); e.add('dtend', datetime(2009, 5, 4, 10, 0))
e.add('rrule', {'freq': 'weekly', 'interval': 2, 'byday': ['MO', 'WE'], 'count': 5})
a = icalendar.Alarm(); a.add('action', 'DISPLAY'); a.add('trigger', timedelta(minutes=-15))
e.add_component(a); cal.add_component(e)
text = cal.to_ical().decode()
)PY",
     {ORG_TYPE_SCH,
      {2009, 5, 4, 9, 0, 0},
      ORG_REPEAT_EVERY_WEEK,
      2,
      0xA0,
      0,
      0,
      1,
      0,
      {2009, 6, 1},
      15,
      ORG_SCH_TIME_UNIT_MIN,
      "Team, Sync; weekly\nRoom \xC3\xBC",
      "Raum 3"}},
    {"icalendar: daily, five times, a reminder an hour before",
     R"PY(
cal = icalendar.Calendar(); cal.add('prodid', '-//judge//EN'); cal.add('version', '2.0')
e = icalendar.Event(); e.add('summary', 'Daily')
e.add('dtstart', datetime(2009, 5, 4, 9, 0)); e.add('dtend', datetime(2009, 5, 4, 9, 30))
e.add('rrule', {'freq': 'daily', 'count': 5})
a = icalendar.Alarm(); a.add('action', 'DISPLAY'); a.add('trigger', timedelta(hours=-1))
e.add_component(a); cal.add_component(e)
text = cal.to_ical().decode()
)PY",
     {ORG_TYPE_SCH,
      {2009, 5, 4, 9, 0, 0},
      ORG_REPEAT_EVERY_DAY,
      1,
      -1,
      0,
      0,
      -1,
      0,
      {2009, 5, 8},
      1,
      ORG_SCH_TIME_UNIT_HOUR,
      "Daily",
      ""}},
    {"vobject: the last Friday of every month until the year's end, a Chinese summary beyond the "
     "BMP",
     R"PY(
cal = vobject.iCalendar()
e = cal.add('vevent')
e.add('summary').value = '会议 🎉'
e.add('dtstart').value = datetime(2009, 5, 29, 9, 0)
e.add('dtend').value = datetime(2009, 5, 29, 10, 0)
e.add('rrule').value = 'FREQ=MONTHLY;BYDAY=-1FR;UNTIL=20091231T235959'
text = cal.serialize()
)PY",
     {ORG_TYPE_SCH,
      {2009, 5, 29, 9, 0, 0},
      ORG_REPEAT_EVERY_MONTH,
      1,
      -1,
      0,
      ORG_REPEAT_LAST_WEEK,
      5,
      0,
      {2009, 12, 31},
      -1,
      -1,
      "\xE4\xBC\x9A\xE8\xAE\xAE \xF0\x9F\x8E\x89",
      ""}},
    {"icalendar: the second Tuesday of every third month",
     R"PY(
cal = icalendar.Calendar(); cal.add('prodid', '-//judge//EN'); cal.add('version', '2.0')
e = icalendar.Event(); e.add('summary', 'Board')
e.add('dtstart', datetime(2009, 5, 12, 9, 0)); e.add('dtend', datetime(2009, 5, 12, 10, 0))
e.add('rrule', {'freq': 'monthly', 'interval': 3, 'byday': ['TU'], 'bysetpos': [2]})
cal.add_component(e)
text = cal.to_ical().decode()
)PY",
     {ORG_TYPE_SCH,
      {2009, 5, 12, 9, 0, 0},
      ORG_REPEAT_EVERY_MONTH,
      3,
      -1,
      0,
      ORG_REPEAT_2ND_WEEK,
      2,
      0,
      {2030, 12, 31},
      -1,
      -1,
      "Board",
      ""}},
    {"icalendar: working days, a reminder at the start",
     R"PY(
cal = icalendar.Calendar(); cal.add('prodid', '-//judge//EN'); cal.add('version', '2.0')
e = icalendar.Event(); e.add('summary', 'Stand-up')
e.add('dtstart', datetime(2009, 5, 4, 9, 0)); e.add('dtend', datetime(2009, 5, 4, 9, 15))
e.add('rrule', {'freq': 'daily', 'byday': ['MO', 'TU', 'WE', 'TH', 'FR']})
a = icalendar.Alarm(); a.add('action', 'DISPLAY'); a.add('trigger', timedelta(0))
e.add_component(a); cal.add_component(e)
text = cal.to_ical().decode()
)PY",
     {ORG_TYPE_SCH,
      {2009, 5, 4, 9, 0, 0},
      ORG_REPEAT_EVERY_DAY,
      1,
      -1,
      0,
      0,
      -1,
      1,
      {2030, 12, 31},
      0,
      ORG_SCH_TIME_UNIT_MIN,
      "Stand-up",
      ""}},
    {"icalendar: every year on the start's day",
     R"PY(
cal = icalendar.Calendar(); cal.add('prodid', '-//judge//EN'); cal.add('version', '2.0')
e = icalendar.Event(); e.add('summary', 'Xmas')
e.add('dtstart', datetime(2009, 12, 25, 10, 0)); e.add('dtend', datetime(2009, 12, 25, 11, 0))
e.add('rrule', {'freq': 'yearly'})
cal.add_component(e)
text = cal.to_ical().decode()
)PY",
     {ORG_TYPE_SCH,
      {2009, 12, 25, 10, 0, 0},
      ORG_REPEAT_EVERY_YEAR,
      1,
      -1,
      0,
      0,
      -1,
      0,
      {2030, 12, 31},
      -1,
      -1,
      "Xmas",
      ""}},
    {"icalendar: an anniversary on a day, yearly, a reminder the day before",
     R"PY(
cal = icalendar.Calendar(); cal.add('prodid', '-//judge//EN'); cal.add('version', '2.0')
e = icalendar.Event(); e.add('summary', 'Wedding')
e.add('dtstart', date(2009, 6, 14)); e.add('categories', ['ANNIVERSARY'])
e.add('rrule', {'freq': 'yearly'})
a = icalendar.Alarm(); a.add('action', 'DISPLAY'); a.add('trigger', timedelta(days=-1))
e.add_component(a); cal.add_component(e)
text = cal.to_ical().decode()
)PY",
     {ORG_TYPE_ANNIV,
      {2009, 6, 14, 0, 0, 0},
      ORG_REPEAT_EVERY_YEAR,
      1,
      -1,
      0,
      0,
      -1,
      0,
      {0, 0, 0},
      1,
      ORG_ANNIV_TIME_UNIT_DAY,
      "Wedding",
      ""}},
    {"by hand, 1.0: Monday and Wednesday weekly, five times",
     R"PY(
text = ('BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\nSUMMARY:Gym\r\n'
        'DTSTART:20090504T180000\r\nDTEND:20090504T190000\r\nRRULE:W1 MO WE #5\r\n'
        'END:VEVENT\r\nEND:VCALENDAR\r\n')
)PY",
     {ORG_TYPE_SCH,
      {2009, 5, 4, 18, 0, 0},
      ORG_REPEAT_EVERY_WEEK,
      1,
      0xA0,
      0,
      0,
      1,
      0,
      {2009, 5, 18},
      -1,
      -1,
      "Gym",
      ""}},
};

// Python runs once for the whole table, and the calendars are then imported one by one. Order is
// the only link between a text and its expected record.
TEST(OrgVCalInterchange, CalendarsTheJudgesWriteImportWithTheirRulesAndReminders) {
  // The imports the snippets rely on; they stand once at the top because all snippets share the
  // script.
  std::string program =
      "import sys, icalendar, vobject\nfrom datetime import datetime, date, timedelta\n";
  for (size_t k = 0; k < sizeof kWritten / sizeof kWritten[0]; k++) {
    program += kWritten[k].python;
    // The marker goes out right after the snippet, while text still holds this case's calendar.
    // The doubled backslash leaves the \n for Python to read, as a real line break would end its
    // string literal.
    program += "sys.stdout.write('=== " + std::to_string(k) + "\\n' + text)\n";
  }
  std::string out = RunJudge(program);
  std::vector<std::string> texts;
  // Cuts the output at the markers. The body starts behind the marker's own line and runs to the
  // next marker, or to the end for the last one; empty output gives no texts at all.
  for (size_t at = out.find("=== "); at != std::string::npos;) {
    size_t body = out.find('\n', at) + 1;
    size_t next = out.find("=== ", body);
    texts.push_back(out.substr(body, next == std::string::npos ? std::string::npos : next - body));
    at = next;
  }
  // The loop below uses the same index for both arrays, so it may run only when the counts agree.
  // This also stops the test when the judge printed nothing or broke off halfway, and shows what
  // it did print.
  ASSERT_EQ(sizeof kWritten / sizeof kWritten[0], texts.size()) << out;
  RunOrg([&]() {
    // Now lies before every start in the table, the earliest of which is 4 May 2009.
    SetLocalNow(2009, 5, 1, 8, 0, 0);
    SetZone(0);
    for (size_t k = 0; k < texts.size(); k++) {
      const WantSch& w = kWritten[k].want;
      // A failure names the case and shows the calendar exactly as the judge wrote it.
      SCOPED_TRACE(std::string(kWritten[k].name) + "\n" + texts[k]);
      Imported i;
      Import(texts[k], &i);
      TASK_ASSERT(ASSERT_TRUE(i.ok));
      // The kind must be right before the record is cast, and a wrong one would make every later
      // comparison meaningless.
      TASK_ASSERT(ASSERT_EQ(w.kind, i.kind));
      if (w.kind == ORG_TYPE_ANNIV) {
        OrgAnniv* a = i.Anniv();
        EXPECT_STREQ(w.summary, a->szSummary);
        EXPECT_EQ(w.start.day, a->dateTime.day);
        EXPECT_EQ(1, a->bRepeat);
        EXPECT_EQ(w.tick, a->remindTick);
        EXPECT_EQ(w.unit, (int)a->remindTickUnit);
        // The rest of the loop reads fields of a schedule, which this record is not.
        continue;
      }
      OrgSch* s = i.Sch();
      EXPECT_STREQ(w.summary, s->szSummary);
      EXPECT_STREQ(w.location, s->szLocation);
      EXPECT_EQ(w.start.day, s->startDateTime.day);
      EXPECT_EQ(w.start.hour, s->startDateTime.hour);
      EXPECT_EQ(w.term, s->repeatTerm);
      EXPECT_EQ(w.interval, s->repeatInterval);
      if (w.mask >= 0) {
        // Compares the seven upper bits and leaves the lowest one out.
        EXPECT_EQ(w.mask, s->repeatType & 0xFE);
      }
      // The other repeats don't use these three fields, and the table carries mere fillers for
      // them.
      if (w.term == ORG_REPEAT_EVERY_MONTH) {
        EXPECT_EQ(w.byDate, s->repeatByDate);
        EXPECT_EQ(w.weekCount, (int)s->repeatWeekCount);
        EXPECT_EQ(w.dayCount, s->repeatDayCount);
      }
      // A daily rule limited to Monday through Friday has to arrive as a daily repeat with this
      // flag, not as a weekly one.
      EXPECT_EQ(w.exceptWeekends, s->repeatExceptWeekends);
      EXPECT_EQ(w.end.year, s->repeatEndDate.year);
      EXPECT_EQ(w.end.month, s->repeatEndDate.month);
      EXPECT_EQ(w.end.day, s->repeatEndDate.day);
      EXPECT_EQ(w.tick, s->remindTick);
      if (w.tick >= 0) {
        EXPECT_EQ(w.unit, (int)s->remindTickUnit);
      }
    }
  });
}

// ---- What the organizer writes ------------------------------------------------------------

OrgSch Schedule(TmDateTime start, int minutes) {
  OrgSch s{};
  // Gives the fields the callers leave alone their defaults. LastFriday depends on this for its
  // interval and end: its export is expected to say INTERVAL=1 and to have no UNTIL.
  OrgInitalizeScheduleBuffer(&s);
  s.startDateTime = start;
  // Goes through seconds so that the minutes carry into hours and days: 18:30 plus 90 minutes is
  // 20:00.
  s.endDateTime = OrgDateTimeOf(OrgSeconds(start) + 60UL * (ULONG)minutes);
  // A fixed time, so that the record is the same on each run.
  s.lastModifiedTime = (UINT32)Secs(2009, 5, 1, 8, 0, 0);
  return s;
}

// A weekly schedule on Monday and Wednesday every second week until the
// year's end, a reminder 15 minutes before, texts with every character
// the formats escape and some beyond the BMP.
OrgSch Weekly() {
  // 4 May 2009 is a Monday, so the start is itself the first day of the repeat.
  OrgSch s = Schedule({2009, 5, 4, 9, 0, 0}, 60);
  std::snprintf(s.szSummary, sizeof s.szSummary, "%s",
                "Team, Sync; weekly\nRoom \xC3\xBC \xF0\x9F\x8E\x89");
  // A backslash, a semicolon and a comma in one text. The backslashes stand before letters, so one
  // that isn't escaped on export could be taken for the start of an escape when read.
  std::snprintf(s.szDescription, sizeof s.szDescription, "%s", "C:\\temp\\old; a,b");
  std::snprintf(s.szLocation, sizeof s.szLocation, "%s", "Raum 3");
  s.repeatTerm = ORG_REPEAT_EVERY_WEEK;
  s.repeatInterval = 2;
  s.repeatType = ORG_REPEAT_TYPE_MON | ORG_REPEAT_TYPE_WED;
  s.repeatDayCount = 1;
  s.repeatEndDate = {2009, 12, 31};
  // In the export this is a trigger of 15 * 60 = 900 seconds before the start.
  s.remindTick = 15;
  s.remindTickUnit = ORG_SCH_TIME_UNIT_MIN;
  return s;
}

// 29 May 2009 is the last Friday of its month, so the start fits the rule. Interval and end stay
// at the defaults, which makes this the one schedule here that repeats without a set end.
OrgSch LastFriday() {
  OrgSch s = Schedule({2009, 5, 29, 18, 30, 0}, 90);
  std::snprintf(s.szSummary, sizeof s.szSummary, "%s", "Stammtisch");
  s.repeatTerm = ORG_REPEAT_EVERY_MONTH;
  // Chooses the form by week and weekday; with 1 the repeat would go by the day of the month.
  s.repeatByDate = 0;
  s.repeatWeekCount = ORG_REPEAT_LAST_WEEK;
  s.repeatDayCount = 5;
  s.remindTick = 2;
  s.remindTickUnit = ORG_SCH_TIME_UNIT_HOUR;
  return s;
}

// A daily repeat that leaves out the weekend, with a reminder in days. Together with the other two
// schedules this covers all three units: minutes, hours and days.
OrgSch WorkingDays() {
  OrgSch s = Schedule({2009, 5, 4, 9, 0, 0}, 15);
  std::snprintf(s.szSummary, sizeof s.szSummary, "%s", "Stand-up");
  s.repeatTerm = ORG_REPEAT_EVERY_DAY;
  s.repeatExceptWeekends = 1;
  s.repeatEndDate = {2009, 8, 31};
  s.remindTick = 1;
  s.remindTickUnit = ORG_SCH_TIME_UNIT_DAY;
  return s;
}

OrgAnniv Anniversary() {
  OrgAnniv a{};
  OrgInitalizeAnniversaryBuffer(&a);
  std::snprintf(a.szSummary, sizeof a.szSummary, "%s", "Hochzeitstag \xE2\x9D\xA4");
  // The hour matters although the exported start is midnight: it is the time of the reminder. One
  // day before at 15:00 is 24 - 15 = 9 hours before midnight, so the trigger is -32400 seconds.
  a.dateTime = {2009, 12, 25, 15, 0, 0};
  a.bRepeat = 1;
  a.remindTick = 1;
  a.remindTickUnit = ORG_ANNIV_TIME_UNIT_DAY;
  a.lastModifiedTime = (UINT32)Secs(2009, 5, 1, 8, 0, 0);
  return a;
}

// Reads several calendars from one file and prints lines for Fields. Splitting at the end line
// relies on newline='', which keeps the CRLF; the end line is then put back. Keys start with the
// calendar's index, and those from vobject also have "v.". The rule's parts are sorted because
// their order carries no meaning. Only the first four days are taken, as a rule without an end
// would go on without limit. Alarms are counted among the event's own children, so one outside the
// event gives 0.
constexpr const char* kReadCalendars = R"PY(
import sys, json, itertools, icalendar, vobject
def out(k, v):
    sys.stdout.write(k + '\t' + json.dumps(v, ensure_ascii=False) + '\n')
text = open(sys.argv[1], encoding='utf-8', newline='').read()
cals = [c + 'END:VCALENDAR\r\n' for c in text.split('END:VCALENDAR\r\n') if c.strip()]
for i, t in enumerate(cals):
    p = str(i) + '.'
    cal = icalendar.Calendar.from_ical(t)
    out(p + 'version', str(cal['VERSION']))
    ev = cal.walk('VEVENT')[0]
    for k in ('SUMMARY', 'DESCRIPTION', 'LOCATION'):
        if k in ev:
            out(p + k, str(ev[k]))
    if 'CATEGORIES' in ev:
        out(p + 'CATEGORIES', ev['CATEGORIES'].to_ical().decode())
    out(p + 'dtstart', ev.decoded('DTSTART').isoformat())
    if 'RRULE' in ev:
        out(p + 'rrule', ';'.join(sorted(ev['RRULE'].to_ical().decode().split(';'))))
    alarms = [c for c in ev.subcomponents if c.name == 'VALARM']
    out(p + 'alarms', len(alarms))
    if alarms:
        out(p + 'trigger', alarms[0].decoded('TRIGGER').total_seconds())
    v = vobject.readOne(t)
    out(p + 'v.summary', v.vevent.summary.value)
    out(p + 'v.description', v.vevent.description.value)
    if 'valarm' in v.vevent.contents:
        out(p + 'v.trigger', v.vevent.valarm.trigger.value.total_seconds())
    if 'rrule' in v.vevent.contents:
        days = [d.strftime('%Y-%m-%d') for d in itertools.islice(v.vevent.getrruleset(), 4)]
        out(p + 'v.days', ' '.join(days))
)PY";

// The four exports are joined into one text and read in a single run. Their order sets the keys: 0
// is Weekly, 1 LastFriday, 2 WorkingDays and 3 Anniversary.
TEST(OrgVCalInterchange, ExportsReadBackInTheJudgesWithTheSameFields) {
  std::string text;
  RunOrg([&]() {
    SetZone(0);
    char* t = nullptr;
    OrgSch w = Weekly(), f = LastFriday(), d = WorkingDays();
    OrgAnniv a = Anniversary();
    TASK_ASSERT(ASSERT_TRUE(OrgConvertSchRecord2VCal(&w, &t, ORG_VCAL_VER_2_0)));
    // Take frees the text before the next export writes its pointer into the same variable.
    text += Take(t);
    TASK_ASSERT(ASSERT_TRUE(OrgConvertSchRecord2VCal(&f, &t, ORG_VCAL_VER_2_0)));
    text += Take(t);
    TASK_ASSERT(ASSERT_TRUE(OrgConvertSchRecord2VCal(&d, &t, ORG_VCAL_VER_2_0)));
    text += Take(t);
    TASK_ASSERT(ASSERT_TRUE(OrgConvertAnnivRecord2VCal(&a, &t, ORG_VCAL_VER_2_0)));
    text += Take(t);
  });
  // A key the judge didn't print reads as an empty string, so a lost field shows up as a failed
  // comparison and the other checks still run.
  std::map<std::string, std::string> f = Fields(RunJudge(kReadCalendars, text));
  SCOPED_TRACE(text);
  EXPECT_EQ(Json("2.0"), f["0.version"]);
  EXPECT_EQ(Json("Team, Sync; weekly\nRoom \xC3\xBC \xF0\x9F\x8E\x89"), f["0.SUMMARY"]);
  EXPECT_EQ(Json("Team, Sync; weekly\nRoom \xC3\xBC \xF0\x9F\x8E\x89"), f["0.v.summary"]);
  EXPECT_EQ(Json("C:\\temp\\old; a,b"), f["0.DESCRIPTION"]);
  EXPECT_EQ(Json("C:\\temp\\old; a,b"), f["0.v.description"]);
  EXPECT_EQ(Json("Raum 3"), f["0.LOCATION"]);
  // The offset shows that a schedule's start is written in UTC.
  EXPECT_EQ(Json("2009-05-04T09:00:00+00:00"), f["0.dtstart"]);
  // The last day counts in full, so UNTIL is the final second of 31 December.
  EXPECT_EQ(Json("BYDAY=MO,WE;FREQ=WEEKLY;INTERVAL=2;UNTIL=20091231T235959Z;WKST=MO"),
            f["0.rrule"]);
  EXPECT_EQ("1", f["0.alarms"]);  // inside its event
  // Numbers are printed by JSON without quotes, so they are compared as plain text and not through
  // Json. The value is a float, hence the ".0".
  EXPECT_EQ("-900.0", f["0.trigger"]);
  EXPECT_EQ("-900.0", f["0.v.trigger"]);
  // Two days in the first week, none in the second, then two in the third: the interval and both
  // weekdays have to survive to give this list.
  EXPECT_EQ(Json("2009-05-04 2009-05-06 2009-05-18 2009-05-20"), f["0.v.days"]);
  // The last Friday is written as all Fridays of the month with BYSETPOS=-1 picking the last of
  // them. An end left at its default gives no UNTIL.
  EXPECT_EQ(Json("BYDAY=FR;BYSETPOS=-1;FREQ=MONTHLY;INTERVAL=1;WKST=MO"), f["1.rrule"]);
  EXPECT_EQ(Json("2009-05-29 2009-06-26 2009-07-31 2009-08-28"), f["1.v.days"]);
  EXPECT_EQ("-7200.0", f["1.trigger"]);
  EXPECT_EQ(Json("BYDAY=MO,TU,WE,TH,FR;FREQ=DAILY;INTERVAL=1;UNTIL=20090831T235959Z;WKST=MO"),
            f["2.rrule"]);
  EXPECT_EQ(Json("2009-05-04 2009-05-05 2009-05-06 2009-05-07"), f["2.v.days"]);
  EXPECT_EQ("-86400.0", f["2.trigger"]);
  EXPECT_EQ(Json("Hochzeitstag \xE2\x9D\xA4"), f["3.SUMMARY"]);
  EXPECT_EQ(Json("ANNIVERSARY"), f["3.CATEGORIES"]);
  // Midnight with no offset: unlike a schedule, an anniversary is a day that stays the same in
  // each zone.
  EXPECT_EQ(Json("2009-12-25T00:00:00"), f["3.dtstart"]);
  EXPECT_EQ("-32400.0", f["3.trigger"]);  // the day before at 15:00
  EXPECT_EQ(Json("2009-12-25 2010-12-25 2011-12-25 2012-12-25"), f["3.v.days"]);
}

// Export, import, export: the same text, and the same rule and reminder
// in the record, in both versions.
TEST(OrgVCalInterchange, ExportImportExportIsStableInBothVersions) {
  RunOrg([]() {
    // The same fixed now for all zones and versions, so the two exports of a record can be
    // compared as text.
    SetLocalNow(2009, 5, 1, 8, 0, 0);
    // Zones on both sides of zero, because a start that is converted to UTC on export has to come
    // back to the same local hour on import.
    for (int zone : {0, 540, -300}) {
      SetZone(zone);
      for (OrgVCalVer version : {ORG_VCAL_VER_1_0, ORG_VCAL_VER_2_0}) {
        std::vector<OrgSch> schedules = {Weekly(), LastFriday()};
        // The daily rule of 1.0 has no list of weekdays, so a repeat on working days only makes
        // the round trip in 2.0.
        if (version == ORG_VCAL_VER_2_0) schedules.push_back(WorkingDays());
        for (const OrgSch& s : schedules) {
          SCOPED_TRACE(std::string(s.szSummary) + " zone " + std::to_string(zone) + " version " +
                       std::to_string((int)version));
          char* t = nullptr;
          TASK_ASSERT(ASSERT_TRUE(OrgConvertSchRecord2VCal(&s, &t, version)));
          std::string first = Take(t);
          // Declared inside the loop, so each record is freed before the next schedule is
          // imported.
          Imported i;
          Import(first, &i);
          TASK_ASSERT(ASSERT_TRUE(i.ok) << first);
          TASK_ASSERT(ASSERT_EQ(ORG_TYPE_SCH, i.kind));
          // A reference into the record that i owns; it is used until the second export below.
          const OrgSch& r = *i.Sch();
          EXPECT_STREQ(s.szSummary, r.szSummary);
          EXPECT_STREQ(s.szDescription, r.szDescription);
          EXPECT_STREQ(s.szLocation, r.szLocation);
          EXPECT_EQ(s.repeatTerm, r.repeatTerm);
          EXPECT_EQ(s.repeatInterval, r.repeatInterval);
          if (s.repeatTerm == ORG_REPEAT_EVERY_WEEK) {
            // The weekday bits are compared only for the weekly repeat, the one that is made of
            // them.
            EXPECT_EQ(s.repeatType & 0xFE, r.repeatType & 0xFE);
          }
          EXPECT_EQ(s.repeatExceptWeekends, r.repeatExceptWeekends);
          if (s.repeatTerm == ORG_REPEAT_EVERY_MONTH) {
            EXPECT_EQ(s.repeatWeekCount, r.repeatWeekCount);
            EXPECT_EQ(s.repeatDayCount, r.repeatDayCount);
          }
          // For LastFriday this compares the default end of a new record with the end the import
          // gives a rule that has none, so the two have to agree.
          EXPECT_EQ(s.repeatEndDate.year, r.repeatEndDate.year);
          EXPECT_EQ(s.repeatEndDate.month, r.repeatEndDate.month);
          EXPECT_EQ(s.repeatEndDate.day, r.repeatEndDate.day);
          EXPECT_EQ(s.remindTick, r.remindTick);
          EXPECT_EQ(s.remindTickUnit, r.remindTickUnit);
          EXPECT_EQ(s.startDateTime.hour, r.startDateTime.hour);
          // Exports the imported record, not the one the test built. The texts can then match only
          // if the import kept everything the export writes, including fields not compared above,
          // such as the end time.
          TASK_ASSERT(ASSERT_TRUE(OrgConvertSchRecord2VCal(&r, &t, version)));
          EXPECT_EQ(first, Take(t));
        }
        OrgAnniv a = Anniversary();
        char* t = nullptr;
        TASK_ASSERT(ASSERT_TRUE(OrgConvertAnnivRecord2VCal(&a, &t, version)));
        std::string first = Take(t);
        Imported i;
        Import(first, &i);
        TASK_ASSERT(ASSERT_TRUE(i.ok) << first);
        TASK_ASSERT(ASSERT_EQ(ORG_TYPE_ANNIV, i.kind));
        EXPECT_STREQ(a.szSummary, i.Anniv()->szSummary);
        EXPECT_EQ(1, i.Anniv()->bRepeat);
        EXPECT_EQ(a.remindTick, i.Anniv()->remindTick);
        EXPECT_EQ(a.remindTickUnit, i.Anniv()->remindTickUnit);
        // The 2.0 export starts at midnight, so the hour must not be taken from the start alone: 9
        // hours before midnight is 15:00 on the day before.
        EXPECT_EQ(15, i.Anniv()->dateTime.hour);
        TASK_ASSERT(ASSERT_TRUE(OrgConvertAnnivRecord2VCal(i.Anniv(), &t, version)));
        EXPECT_EQ(first, Take(t));
      }
    }
  });
}

// ---- Hostile input ------------------------------------------------------------------------

std::string Cal(const std::string& version, const std::string& body) {
  // Wraps a body into a calendar with CRLF line ends. The body must end its own last line, or
  // END:VCALENDAR would be joined to it.
  return "BEGIN:VCALENDAR\r\nVERSION:" + version + "\r\n" + body + "END:VCALENDAR\r\n";
}

std::string Event(const std::string& start, const std::string& extra) {
  // A schedule that ends at 23:59 on its first day. The start must be a date, a T and a time,
  // since its first nine characters are reused: 20090504T090000 gives the end 20090504T235900. The
  // extra lines bring their own line ends and may be a whole VALARM block.
  return "BEGIN:VEVENT\r\nSUMMARY:s\r\nDTSTART:" + start + "\r\nDTEND:" + start.substr(0, 9) +
         "235900\r\n" + extra + "END:VEVENT\r\n";
}

// Runs a table of received calendars, each either imported and checked field by field or refused
// with a given error. A last case goes through a file instead of a string.
TEST(OrgVCalHostile, EachReceivedCalendarGivesItsNamedResult) {
  struct Case {
    // Shown with each failure, so it says what should come out and not only what goes in.
    const char* result;
    std::string text;
    BOOL ok;
    UINT32 error;  // the last error when refused
    // Runs only for an accepted calendar and only with a record that isn't null, so the checks may
    // use the record directly.
    std::function<void(const Imported&)> check;
  };
  // Fills the check of the refused cases; the loop moves on before it would be called.
  auto none = [](const Imported&) {};
  const std::vector<Case> cases = {
      {"BYDAY=MO,WE every second week: Monday and Wednesday, not Wednesday alone",
       Cal("2.0", Event("20090504T090000", "RRULE:FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,WE\r\n")), TRUE,
       0,
       [](const Imported& i) {
         // Compared without the 0xFE mask, so here the lowest bit has to be clear as well.
         EXPECT_EQ(ORG_REPEAT_TYPE_MON | ORG_REPEAT_TYPE_WED, (UINT32)i.Sch()->repeatType);
         EXPECT_EQ(2, i.Sch()->repeatInterval);
       }},
      {"1.0 D1 #5: five days, the last on the fifth, not until 2030",
       Cal("1.0", Event("20090504T090000", "RRULE:D1 #5\r\n")), TRUE, 0,
       [](const Imported& i) {
         EXPECT_EQ(ORG_REPEAT_EVERY_DAY, i.Sch()->repeatTerm);
         // Five days from 4 May are 4, 5, 6, 7 and 8 May.
         EXPECT_EQ(8, i.Sch()->repeatEndDate.day);
         EXPECT_EQ(2009, i.Sch()->repeatEndDate.year);
       }},
      {"COUNT=3 monthly on the 31st: the last on 31 July",
       Cal("2.0", Event("20090531T090000", "RRULE:FREQ=MONTHLY;COUNT=3\r\n")), TRUE, 0,
       [](const Imported& i) {
         EXPECT_EQ(1, i.Sch()->repeatByDate);
         EXPECT_EQ(7, i.Sch()->repeatEndDate.month);
         EXPECT_EQ(31, i.Sch()->repeatEndDate.day);
       }},
      {"INTERVAL=0 is refused before the conversion says success",
       Cal("2.0", Event("20090504T090000", "RRULE:FREQ=DAILY;INTERVAL=0\r\n")), FALSE,
       Err(ORG_ERR_SCH_INPUT_ERROR), none},
      {"1.0 D0 is refused", Cal("1.0", Event("20090504T090000", "RRULE:D0 #0\r\n")), FALSE,
       Err(ORG_ERR_SCH_INPUT_ERROR), none},
      {"every hour is no repeat the record has: refused",
       Cal("2.0", Event("20090504T090000", "RRULE:FREQ=HOURLY;INTERVAL=2\r\n")), FALSE,
       Err(ORG_ERR_SCH_INPUT_ERROR), none},
      {"every Monday and Wednesday of the month: refused, not made a single day",
       Cal("2.0", Event("20090504T090000", "RRULE:FREQ=MONTHLY;BYDAY=MO,WE\r\n")), FALSE,
       Err(ORG_ERR_SCH_INPUT_ERROR), none},
      {"a yearly repeat every second year: refused",
       Cal("2.0", Event("20090504T090000", "RRULE:FREQ=YEARLY;INTERVAL=2\r\n")), FALSE,
       Err(ORG_ERR_SCH_INPUT_ERROR), none},
      {"COUNT and UNTIL together: refused",
       Cal("2.0", Event("20090504T090000", "RRULE:FREQ=DAILY;COUNT=2;UNTIL=20090510T000000Z\r\n")),
       FALSE, Err(ORG_ERR_SCH_INPUT_ERROR), none},
      {"a 1.0 text that is no rule leaves the schedule without repeat",
       Cal("1.0", Event("20090504T090000", "RRULE:X9 nonsense\r\n")), TRUE, 0,
       [](const Imported& i) { EXPECT_EQ(ORG_REPEAT_NONE, i.Sch()->repeatTerm); }},
      {"2.0 text escapes undone: \\, \\; \\n \\\\",
       Cal("2.0",
           "BEGIN:VEVENT\r\nSUMMARY:a\\, b\\; c\\nd\\\\e\r\nDESCRIPTION:x\\Ny\r\n"
           "LOCATION:R\\;1\r\nDTSTART:20090504T090000\r\nDTEND:20090504T100000\r\nEND:VEVENT\r\n"),
       TRUE, 0,
       [](const Imported& i) {
         // In the calendar the text is a\, b\; c\nd\\e, as the C++ literal doubles each backslash.
         // The last pair must become one backslash and not join with the e behind it.
         EXPECT_STREQ("a, b; c\nd\\e", i.Sch()->szSummary);
         // The capital \N is a line break just like \n.
         EXPECT_STREQ("x\ny", i.Sch()->szDescription);
         EXPECT_STREQ("R;1", i.Sch()->szLocation);
       }},
      {"DTSTART 20090230 is no date: refused, not stored", Cal("2.0", Event("20090230T090000", "")),
       FALSE, Err(ORG_ERR_DATE), none},
      {"an anniversary on 30 February is refused too",
       Cal("2.0",
           "BEGIN:VEVENT\r\nCATEGORIES:ANNIVERSARY\r\nSUMMARY:x\r\nDTSTART:20090230\r\n"
           "END:VEVENT\r\n"),
       FALSE, Err(ORG_ERR_DATE), none},
      {"a soft break before END:VEVENT ends the summary, not the event",
       Cal("1.0",
           "BEGIN:VEVENT\r\nDTSTART:20090504T090000\r\nDTEND:20090504T100000\r\n"
           "SUMMARY;ENCODING=QUOTED-PRINTABLE:abc=\r\nEND:VEVENT\r\n"),
       TRUE, 0, [](const Imported& i) { EXPECT_STREQ("abc", i.Sch()->szSummary); }},
      {"CR-only line ends are lines",
       "BEGIN:VCALENDAR\rVERSION:2.0\rBEGIN:VEVENT\rSUMMARY:cr\rDTSTART:20090504T090000\r"
       "DTEND:20090504T100000\rEND:VEVENT\rEND:VCALENDAR\r",
       TRUE, 0,
       [](const Imported& i) {
         EXPECT_STREQ("cr", i.Sch()->szSummary);
         EXPECT_EQ(9, i.Sch()->startDateTime.hour);
       }},
      {"TRIGGER -PT1H is an hour, not one minute",
       Cal("2.0", Event("20090504T090000",
                        "BEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER:-PT1H\r\nEND:VALARM\r\n")),
       TRUE, 0,
       [](const Imported& i) {
         // One hour stays one tick in hours; 60 ticks in minutes would fail here.
         EXPECT_EQ(1, i.Sch()->remindTick);
         EXPECT_EQ(ORG_SCH_TIME_UNIT_HOUR, i.Sch()->remindTickUnit);
       }},
      {"TRIGGER;RELATED=END counts from the end",
       Cal("2.0",
           "BEGIN:VEVENT\r\nDTSTART:20090504T090000\r\nDTEND:20090504T100000\r\n"
           "BEGIN:VALARM\r\nTRIGGER;RELATED=END:-PT90M\r\nEND:VALARM\r\nEND:VEVENT\r\n"),
       TRUE, 0,
       [](const Imported& i) {
         // The end is 10:00, and 90 minutes before it is 08:30. The record counts from the start
         // at 09:00, which leaves 30 minutes.
         EXPECT_EQ(30, i.Sch()->remindTick);
         EXPECT_EQ(ORG_SCH_TIME_UNIT_MIN, i.Sch()->remindTickUnit);
       }},
      {"characters beyond U+FFFF in a summary are kept",
       Cal("2.0",
           "BEGIN:VEVENT\r\nSUMMARY:\xF0\x9F\x8E\x89 party\r\nDTSTART:20090504T090000\r\n"
           "DTEND:20090504T100000\r\nEND:VEVENT\r\n"),
       TRUE, 0,
       [](const Imported& i) { EXPECT_STREQ("\xF0\x9F\x8E\x89 party", i.Sch()->szSummary); }},
      {"invalid UTF-8 in a 2.0 summary is repaired with U+FFFD",
       Cal("2.0",
           "BEGIN:VEVENT\r\nSUMMARY:a\xFF"
           "b\xC3\r\nDTSTART:20090504T090000\r\n"
           "DTEND:20090504T100000\r\nEND:VEVENT\r\n"),
       TRUE, 0,
       [](const Imported& i) {
         // FF can't occur in UTF-8, and C3 lacks its second byte at the end of the line; each
         // becomes one U+FFFD. The literals are split before the b because it would otherwise be
         // read as another hex digit of the escape.
         EXPECT_STREQ(
             "a\xEF\xBF\xBD"
             "b\xEF\xBF\xBD",
             i.Sch()->szSummary);
       }},
      {"a 2.0 memo (a start, no end) reads its UTF-8 description as UTF-8",
       Cal("2.0",
           "BEGIN:VEVENT\r\nDESCRIPTION:caf\xC3\xA9\r\nDTSTART:20090504T090000\r\n"
           "END:VEVENT\r\n"),
       TRUE, 0,
       [](const Imported& i) {
         // An event without an end becomes a memo, so the kind is checked along with the text,
         // which is read through a third record type.
         EXPECT_EQ(ORG_TYPE_MEMO, i.kind);
         EXPECT_STREQ("caf\xC3\xA9", static_cast<OrgMemo*>(i.record)->szDescription);
       }},
      {"1.0 without CHARSET: UTF-8 text is UTF-8, other text Latin-1, value by value",
       Cal("1.0",
           "BEGIN:VEVENT\r\nSUMMARY:J\xC3\xBCrgen\xE2\x80\x99s caf\xC3\xA9\r\n"
           "LOCATION:Caf\xE9\r\nDTSTART:20090504T090000\r\nDTEND:20090504T100000\r\n"
           "END:VEVENT\r\n"),
       TRUE, 0,
       [](const Imported& i) {
         EXPECT_STREQ("J\xC3\xBCrgen\xE2\x80\x99s caf\xC3\xA9", i.Sch()->szSummary);
         // The byte E9 alone is not valid UTF-8, so this value is read as Latin-1 and becomes C3
         // A9, although the summary of the same event was taken as UTF-8.
         EXPECT_STREQ("Caf\xC3\xA9", i.Sch()->szLocation);
       }},
      {"1.0 CHARSET=SHIFT_JIS, plain and quoted-printable, converted",
       Cal("1.0",
           "BEGIN:VEVENT\r\nSUMMARY;CHARSET=SHIFT_JIS:\x8E\x52\x93\x63\r\n"
           "DESCRIPTION;CHARSET=SHIFT_JIS;ENCODING=QUOTED-PRINTABLE:=91=BE=98Y\r\n"
           "DTSTART:20090504T090000\r\nDTEND:20090504T100000\r\nEND:VEVENT\r\n"),
       TRUE, 0,
       [](const Imported& i) {
         EXPECT_STREQ("\xE5\xB1\xB1\xE7\x94\xB0", i.Sch()->szSummary);
         // The last character is written as =98Y: its second byte 59 is a plain Y.
         // Quoted-printable therefore has to be undone for the whole value before the character
         // set is converted.
         EXPECT_STREQ("\xE5\xA4\xAA\xE9\x83\x8E", i.Sch()->szDescription);
       }},
      {"1.0 Shift_JIS 95 5C right before a ';' stays one character, the ';' text",
       Cal("1.0",
           "BEGIN:VEVENT\r\nSUMMARY;CHARSET=SHIFT_JIS:\x97\x5C\x92\xE8\x95\x5C;\x89\xEF\x8B\x63\r\n"
           "DTSTART:20090504T090000\r\nDTEND:20090504T100000\r\nEND:VEVENT\r\n"),
       TRUE, 0,
       [](const Imported& i) {
         // The byte 5C is also the ASCII backslash. Undoing escapes on the raw bytes would see \;
         // here and break the character, so the bytes have to be read as Shift_JIS characters
         // first.
         EXPECT_STREQ("\xE4\xBA\x88\xE5\xAE\x9A\xE8\xA1\xA8;\xE4\xBC\x9A\xE8\xAD\xB0",
                      i.Sch()->szSummary);  // 予定表;会議
       }},
      {"a text in a character set with no conversion is refused, not stored as Latin-1",
       Cal("1.0", Event("20090504T090000", "LOCATION;CHARSET=X-UNKNOWN:\x8E\x52\r\n")), FALSE,
       Err(ORG_ERR_SCH_INPUT_ERROR), none},
      {"bytes that are not text of the set named are refused too",
       Cal("1.0", Event("20090504T090000", "LOCATION;CHARSET=SHIFT_JIS:A\x81\r\n")), FALSE,
       Err(ORG_ERR_SCH_INPUT_ERROR), none},
      {"a NUL byte (quoted-printable =00) in a summary is dropped, the rest kept",
       Cal("1.0",
           "BEGIN:VEVENT\r\nSUMMARY;ENCODING=QUOTED-PRINTABLE:a=00b\r\n"
           "DTSTART:20090504T090000\r\nDTEND:20090504T100000\r\nEND:VEVENT\r\n"),
       TRUE, 0, [](const Imported& i) { EXPECT_STREQ("ab", i.Sch()->szSummary); }},
  };
  RunOrg([&]() {
    SetLocalNow(2009, 5, 1, 8, 0, 0);
    SetZone(0);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.result);
      // Clears what the previous case left, so a refusal that sets no error of its own can't pass
      // on an old one.
      SysSetLastError(0);
      Imported i;
      Import(c.text, &i);
      EXPECT_EQ(c.ok, i.ok);
      if (!c.ok) {
        // Being refused isn't enough; the reason has to be the one in the table, which tells a bad
        // date from a bad rule or text.
        EXPECT_EQ(c.error, SysGetLastError());
        continue;
      }
      TASK_ASSERT(ASSERT_NE(nullptr, i.record));
      c.check(i);
    }
    // A NUL byte in a received file is skipped: the start behind it is
    // read, and the event does not land at "now".
    std::string file = Cal("1.0", std::string("BEGIN:VEVENT\r\nSUMMARY:a\0b\r\n", 27) +
                                      "DTSTART:20090504T090000\r\nDTEND:20090504T100000\r\n"
                                      "END:VEVENT\r\n");
    // The summary line above is built with the length 27, because a string made from the bare
    // literal would stop at the NUL: 14 bytes for the BEGIN line, 9 up to the a, the NUL, the b
    // and the line end.
    HFile h = FmCreateFile("/nul.vcs", FM_WRITE);
    TASK_ASSERT(ASSERT_NE(INVALID_HOBJ, h));
    // Written with pointer and size, so the NUL byte really gets into the file.
    FmWriteFile(h, file.data(), (UINT32)file.size());
    FmCloseFile(h);
    char* text = nullptr;
    UINT32 size = 0;
    TASK_ASSERT(ASSERT_EQ(0, _OrgReadWholeFile("/nul.vcs", 10000, &text, &size)));
    // One byte fewer than the file: the reader drops the NUL and keeps everything behind it.
    // Import takes a C string, so a NUL left in the text would cut off the start and the end.
    EXPECT_EQ(file.size() - 1, size);
    Imported i;
    Import(text, &i);
    // The import worked on its own copy of the text, and the record keeps its texts in arrays of
    // its own, so the buffer can go before the checks, where a failing one might leave early.
    MemFree(text);
    TASK_ASSERT(ASSERT_TRUE(i.ok));
    EXPECT_STREQ("ab", i.Sch()->szSummary);
    // Now is 1 May at 08:00, so day 4 and hour 9 can only come from the DTSTART behind the NUL.
    EXPECT_EQ(4, i.Sch()->startDateTime.day);
    EXPECT_EQ(9, i.Sch()->startDateTime.hour);
  });
}

}  // namespace
}  // namespace orgvcalinterchange
