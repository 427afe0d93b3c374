// Tests of the organizer's exchange formats: vCalendar text of every
// record kind byte for byte in both forms, the import of received texts
// into schedules, memos, anniversaries and tasks (kinds, rules, reminders,
// charsets, UTC), the reminder leads, the ".vcs" file utilities, vNote
// both ways, and the sync registration with the received-record imports.
#include <functional>
#include <string>
#include <vector>

#include "Capture.h"
#include "FileMgr.h"
#include "MemTestHooks.h"
#include "NvMgr.h"
#include "OrgSyncLog.h"
#include "OrgTestEnv.h"
#include "OrgVCal.h"

namespace {

using namespace orgtest;

// Copies the text and frees the converter's buffer in one step, so the pointer passed in is dead
// afterwards. A null text reads as "<null>", which makes a comparison fail with a readable message
// instead of building a string from null.
std::string Take(char* text) {
  std::string s = text != nullptr ? text : "<null>";
  OrgFreeVCal(text);
  return s;
}

// The lines of a text, CR LF removed.
std::vector<std::string> LinesOf(const std::string& text) {
  // A closing CR LF adds no empty last entry, because the loop stops once `at` reaches the size. A
  // last line without CR LF is still kept: `end` becomes the size and the step of 2 runs past it.
  std::vector<std::string> out;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find("\r\n", at);
    if (end == std::string::npos) end = text.size();
    out.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  return out;
}

// Compares whole lines, not substrings: "DTEND:2009" would not match a longer DTEND line. A folded
// line has to be joined before it can be found here.
bool Has(const std::string& text, const std::string& line) {
  for (const std::string& l : LinesOf(text))
    if (l == line) return true;
  return false;
}

// The base record of several tests: Monday 4 May 2009, 09:00 to 10:00 local, repeated on Monday
// and Wednesday up to 31 December, with a reminder ten minutes before. Changing a value here
// changes the expected texts of the export tests and the round trip.
OrgSch WeeklySch() {
  OrgSch s{};
  // Fills the fields this helper does not set. The repeat interval is one of them: the W1 and
  // INTERVAL=1 of the expected rules come from it.
  OrgInitalizeScheduleBuffer(&s);
  std::snprintf(s.szSummary, sizeof s.szSummary, "%s", "Ann's");
  s.startDateTime = {2009, 5, 4, 9, 0, 0};
  s.endDateTime = {2009, 5, 4, 10, 0, 0};
  s.lastModifiedTime = (UINT32)Secs(2009, 5, 1, 8, 0, 0);
  s.repeatTerm = ORG_REPEAT_EVERY_WEEK;
  s.repeatType = ORG_REPEAT_TYPE_MON | ORG_REPEAT_TYPE_WED;
  s.repeatDayCount = 1;
  s.repeatEndDate = {2009, 12, 31};
  s.remindTick = 10;
  s.remindTickUnit = ORG_SCH_TIME_UNIT_MIN;
  return s;
}

TEST(OrgVCalExport, ScheduleInBothForms) {
  RunOrg([]() {
    // The zone is in minutes east of UTC, so 540 is nine hours ahead. The 09:00 start is written
    // as 000000Z, and the alarm at 08:50 local falls at 235000Z on the day before. LAST-MODIFIED
    // is not shifted and carries no Z.
    SetZone(540);
    OrgSch s = WeeklySch();
    char* text = nullptr;
    TASK_ASSERT(ASSERT_TRUE(OrgConvertSchRecord2VCal(&s, &text, ORG_VCAL_VER_1_0)));
    // The empty description still gets its line, while the empty location gets none. The two alarm
    // lines hold the moment of the reminder, not its lead.
    EXPECT_EQ(
        "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\n"
        "SUMMARY;ENCODING=QUOTED-PRINTABLE;CHARSET=UTF-8:Ann's\r\n"
        "DESCRIPTION;ENCODING=QUOTED-PRINTABLE;CHARSET=UTF-8:\r\n"
        "DTSTART:20090504T000000Z\r\nDTEND:20090504T010000Z\r\nLAST-MODIFIED:20090501T080000\r\n"
        "RRULE:W1 MO WE 20091231T000000Z\r\nAALARM:20090503T235000Z\r\n"
        "DALARM:20090503T235000Z\r\nCATEGORIES:MEETING\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n",
        Take(text));
    // Set after the first conversion, so the holiday flag and the location show up in the 2.0 text
    // alone.
    s.setHoliday = 1;
    std::snprintf(s.szLocation, sizeof s.szLocation, "%s", "room 3");
    // `text` still holds the pointer that Take has freed, and a failed conversion can leave it
    // untouched. The assertion has to end the body here, or the next Take would free the same
    // block again. In the rule, UNTIL is the last local second of the end date: 23:59:59 nine
    // hours ahead of UTC is 14:59:59Z.
    TASK_ASSERT(ASSERT_TRUE(OrgConvertSchRecord2VCal(&s, &text, ORG_VCAL_VER_2_0)));
    // 2.0 is iCalendar throughout: its header, plain escaped text, every
    // day of the weekly mask, the alarm inside its event with the lead
    // before the start.
    EXPECT_EQ(
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Handset//Organizer//EN\r\n"
        "BEGIN:VEVENT\r\nSUMMARY:Ann's\r\nDESCRIPTION:\r\nLOCATION:room 3\r\n"
        "DTSTART:20090504T000000Z\r\nDTEND:20090504T010000Z\r\nLAST-MODIFIED:20090501T080000\r\n"
        "RRULE:FREQ=WEEKLY;INTERVAL=1;BYDAY=MO,WE;UNTIL=20091231T145959Z;WKST=MO\r\n"
        "CATEGORIES:MEETING\r\n"
        "X-CORVANE-HOLIDAY:TRUE\r\n"
        "BEGIN:VALARM\r\nTRIGGER:-PT10M\r\nACTION:DISPLAY\r\nEND:VALARM\r\n"
        "END:VEVENT\r\nEND:VCALENDAR\r\n",
        Take(text));
  });
}

TEST(OrgVCalExport, RulesAndDaysOfEveryKind) {
  RunOrg([]() {
    char* text = nullptr;
    // The last Friday, weeks from Monday.
    OrgSch m = WeeklySch();
    // The Monday and Wednesday mask of the base record stays set, but a monthly rule takes its day
    // from repeatDayCount: 5 is Friday, counted from Monday as 1.
    m.repeatTerm = ORG_REPEAT_EVERY_MONTH;
    m.repeatWeekCount = ORG_REPEAT_LAST_WEEK;
    m.repeatDayCount = 5;
    // A tick of -1 means no reminder; 0 would be one at the start itself.
    m.remindTick = -1;
    // No zone has been set yet in this body. The expected UNTIL of 235959Z holds just for a clock
    // that starts out at UTC.
    OrgConvertSchRecord2VCal(&m, &text, ORG_VCAL_VER_2_0);
    // This rule is 81 bytes long and arrives folded, whereas the weekly one of the test before has
    // 71 and stays on one line. Each pass removes three characters, the CR, the LF and the single
    // space that marks the continuation.
    std::string monthly = Take(text);
    // iCalendar folds lines longer than 75 bytes: unfolded, the rule.
    for (size_t at = monthly.find("\r\n "); at != std::string::npos; at = monthly.find("\r\n "))
      monthly.erase(at, 3);
    EXPECT_TRUE(Has(monthly,
                    "RRULE:FREQ=MONTHLY;INTERVAL=1;BYDAY=FR;BYSETPOS=-1;"
                    "UNTIL=20091231T235959Z;WKST=MO"))
        << monthly;
    // A repeat ending 2009-12-31 five hours behind UTC ends the next day.
    SetZone(-300);
    // The 1.0 rule names neither the week nor the weekday, just the kind, the interval and the
    // end. The last local second, 23:59:59 on 31 December, is 04:59:59Z on 1 January, and the rule
    // carries that UTC date.
    OrgConvertSchRecord2VCal(&m, &text, ORG_VCAL_VER_1_0);
    EXPECT_TRUE(Has(Take(text), "RRULE:MP1 20100101T000000Z"));
    // Important events: no day list, their own category.
    OrgImportant e{};
    OrgInitalizeImportantBuffer(&e);
    e.repeatTerm = ORG_REPEAT_EVERY_WEEK;
    // The interval shows up as W2. The Monday set in the next line must not show up in the rule.
    e.repeatInterval = 2;
    e.repeatType = ORG_REPEAT_TYPE_MON;
    e.repeatEndDate = {2009, 12, 30};
    SetZone(0);
    OrgConvertImportantRecord2VCal(&e, &text, ORG_VCAL_VER_1_0);
    std::string imp = Take(text);
    EXPECT_TRUE(Has(imp, "RRULE:W2 20091230T000000Z"));
    EXPECT_TRUE(Has(imp, "CATEGORIES:IMPORTANT"));
    // Private and important events share one record type, so the category is decided by the
    // function called and not by the record.
    OrgConvertPrivateRecord2VCal(&e, &text, ORG_VCAL_VER_1_0);
    EXPECT_TRUE(Has(Take(text), "CATEGORIES:PRIVATE"));
    // Anniversaries and holidays take the whole day.
    _NvTestOverrideInt(NV_SI_ADM_ORG_WEEK_START_SUN, 1);
    OrgAnniv a{};
    OrgInitalizeAnniversaryBuffer(&a);
    // The hour is that of the reminder, not of the event: DTSTART is written at midnight. One day
    // before at 15:00 is 24 - 15 = 9 hours ahead of that midnight, hence the trigger -PT9H.
    a.dateTime = {2009, 12, 25, 15, 0, 0};
    a.bRepeat = 1;
    a.remindTick = 1;
    a.remindTickUnit = ORG_ANNIV_TIME_UNIT_DAY;
    OrgConvertAnnivRecord2VCal(&a, &text, ORG_VCAL_VER_2_0);
    std::string an = Take(text);
    EXPECT_TRUE(Has(an, "DTSTART:20091225T000000"));
    EXPECT_TRUE(Has(an, "DTEND:20091226T000000"));
    // WKST=SU follows the week start setting overridden above; the earlier 2.0 rules, made without
    // it, say MO.
    EXPECT_TRUE(Has(an, "RRULE:FREQ=YEARLY;INTERVAL=1;BYMONTHDAY=25;BYMONTH=12;WKST=SU"));
    EXPECT_TRUE(Has(an, "TRIGGER:-PT9H"));  // the day before at 15:00
    EXPECT_TRUE(Has(an, "CATEGORIES:ANNIVERSARY"));
    // An end on the next day would fall into 2031, past the last year the organizer handles, so
    // DTEND stays on the same day at 23:59. The 1.0 rule ends in #0, which is a repeat without
    // end.
    a.dateTime = {2030, 12, 31, 0, 0, 0};
    OrgConvertAnnivRecord2VCal(&a, &text, ORG_VCAL_VER_1_0);
    an = Take(text);
    EXPECT_TRUE(Has(an, "DTEND:20301231T235900"));
    EXPECT_TRUE(Has(an, "RRULE:YM1 #0"));
    EXPECT_TRUE(Has(an, "AALARM:20301230T000000Z"));
    OrgHoliday h{};
    OrgInitalizeHolidayBuffer(&h);
    h.dateTime = {2009, 5, 5, 0, 0, 0};
    // The record is left without a repeat, so the text must hold no rule at all.
    OrgConvertHolidayRecord2VCal(&h, &text, ORG_VCAL_VER_1_0);
    std::string ho = Take(text);
    EXPECT_TRUE(Has(ho, "CATEGORIES:HOLIDAY"));
    EXPECT_EQ(std::string::npos, ho.find("RRULE"));
  });
}

TEST(OrgVCalExport, TaskAndArguments) {
  RunOrg([]() {
    OrgTodo t{};
    OrgInitalizeTodoBuffer(&t);
    t.startDate = {2009, 5, 1, 9, 30, 0};
    t.dueDate = {2009, 5, 3};
    // A priority of 12 is written as PRIORITY:1. The import test shows that 2 is read as it
    // stands.
    t.priority = 12;
    // A tick of 0 is enough to get alarm lines. Their time comes from alarmTodoDateTime and not
    // from a lead before the due date.
    t.remindTick = 0;
    t.alarmTodoDateTime = {2009, 5, 2, 8, 0, 0};
    t.lastModifiedTime = (UINT32)Secs(2009, 5, 1, 8, 0, 0);
    char* text = nullptr;
    // Version 2.0 is asked for, yet a task is written in the 1.0 form: VERSION:1.0 and AALARM
    // instead of a VALARM. The start time of 09:30 is dropped as well, and DTSTART holds midnight.
    TASK_ASSERT(ASSERT_TRUE(OrgConvertTodoRecord2VCal(&t, &text, ORG_VCAL_VER_2_0)));
    EXPECT_EQ(
        "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VTODO\r\nDTSTART:20090501T000000\r\n"
        "DUE:20090503T000000\r\nAALARM:20090502T080000Z\r\nDALARM:20090502T080000Z\r\n"
        "PRIORITY:1\r\nSTATUS:NEEDS ACTION\r\nCATEGORIES:TASK\r\nLAST-MODIFIED:20090501T080000\r\n"
        "END:VTODO\r\nEND:VCALENDAR\r\n",
        Take(text));
    // The null arguments below are reported as failed requirements, so both reports are announced
    // before the calls that raise them.
    capture::ExpectReports(ASSERTION_REQUIRE, "pTodoRecord");
    capture::ExpectReports(ASSERTION_REQUIRE, "pszVCal");
    EXPECT_FALSE(OrgConvertTodoRecord2VCal(nullptr, &text, ORG_VCAL_VER_1_0));
    EXPECT_FALSE(OrgConvertTodoRecord2VCal(&t, nullptr, ORG_VCAL_VER_1_0));
    EXPECT_FALSE(OrgFreeVCal(nullptr));
  });
}

// Every allocation of a conversion made to fail in turn: the tree's own
// ones give the allocation line and leave the caller's pointer alone, the
// encoder's gives its line first and a null text; the holiday's lines bear
// the names it writes.
TEST(OrgVCalExport, FailedAllocationsTraceTheConversionsNames) {
  // The heap raises this report for allocations that the loop below makes fail, so it is announced
  // before the body starts.
  capture::ExpectReports(ASSERTION_ASSERT, "memory full");
  RunOrg([]() {
    ShowOrgLines();
    const OrgSch sch = WeeklySch();
    OrgImportant imp{};
    OrgInitalizeImportantBuffer(&imp);
    OrgAnniv anniv{};
    OrgInitalizeAnniversaryBuffer(&anniv);
    anniv.dateTime = {2009, 12, 25, 0, 0, 0};
    OrgHoliday hol{};
    OrgInitalizeHolidayBuffer(&hol);
    hol.dateTime = {2009, 5, 5, 0, 0, 0};
    OrgTodo todo{};
    OrgInitalizeTodoBuffer(&todo);
    // `alloc` and `encoder` are the names expected at the head of the two trace lines. `run`
    // captures the records by reference and they stay unchanged, so each attempt repeats the same
    // allocations and the n-th one is the same place in the code.
    const struct {
      const char* alloc;
      const char* encoder;
      std::function<BOOL(char**)> run;
    } cases[] = {
        {"OrgConvertSchRecord2VCal", "OrgConvertSchRecord2VCal",
         [&](char** t) { return OrgConvertSchRecord2VCal(&sch, t, ORG_VCAL_VER_2_0); }},
        {"OrgConvertImportantRecord2VCal", "OrgConvertImportantRecord2VCal",
         [&](char** t) { return OrgConvertImportantRecord2VCal(&imp, t, ORG_VCAL_VER_1_0); }},
        {"OrgConvertPrivateRecord2VCal", "OrgConvertPrivateRecord2VCal",
         [&](char** t) { return OrgConvertPrivateRecord2VCal(&imp, t, ORG_VCAL_VER_1_0); }},
        {"OrgConvertAnnivRecord2VCal", "OrgConvertAnnivRecord2VCal",
         [&](char** t) { return OrgConvertAnnivRecord2VCal(&anniv, t, ORG_VCAL_VER_1_0); }},
        {"OrgConvertAnnivRecord2VCal", "OrgConvertHoidayRecord2VCal",
         [&](char** t) { return OrgConvertHolidayRecord2VCal(&hol, t, ORG_VCAL_VER_1_0); }},
        {"OrgConvertTodoRecord2VCal", "OrgConvertTodoRecord2VCal",
         [&](char** t) { return OrgConvertTodoRecord2VCal(&todo, t, ORG_VCAL_VER_1_0); }},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(c.encoder);
      const std::string allocLine = std::string(c.alloc) + ":MemAlloc Failed\n";
      const std::string encoderLine = std::string(c.encoder) + ":VCalEncode MemAlloc Failed\n";
      int encoderFailures = 0;
      bool converted = false;
      // Fails the first allocation, then the second, and so on. The first attempt that succeeds
      // made fewer than n allocations, so each earlier one has had its turn. The limit of 400 just
      // keeps a conversion that fails every time from looping forever.
      for (int n = 1; n < 400 && !converted; n++) {
        // The address of a local tells two failures apart: a pointer that still equals it was left
        // alone, while a null was written by the conversion.
        char sentinel = 0;
        char* text = &sentinel;
        // Drops the lines of the attempt before; the checks below compare the full list of
        // matching lines.
        capture::Reset();
        MemTestFailAllocation(n);
        converted = c.run(&text) == TRUE;
        // Disarms the hook before anything else can allocate, since on success the failure has not
        // been used up.
        MemTestFailAllocation(0);
        if (converted) {
          EXPECT_TRUE(OrgFreeVCal(text));
          break;
        }
        std::vector<std::string> lines;
        // Other exception lines are ignored; just the two known ones are kept, in the order they
        // were written, because that order is checked too.
        for (const capture::DebugLine& l : capture::DebugLinesOf(MID_EXCEPTION))
          if (l.message == allocLine || l.message == encoderLine) lines.push_back(l.message);
        // A null text means the failure struck inside the encoder. It leaves two lines, the
        // encoder's first and the general allocation line after it.
        if (text == nullptr) {
          encoderFailures++;
          EXPECT_EQ((std::vector<std::string>{encoderLine, allocLine}), lines) << n;
        } else {
          EXPECT_EQ(&sentinel, text) << n;
          EXPECT_EQ((std::vector<std::string>{allocLine}), lines) << n;
        }
      }
      // Catches a loop that ran into its limit. The count after it proves that at least one
      // failure reached the encoder; without it the null branch could go untested unnoticed.
      EXPECT_TRUE(converted);
      EXPECT_GE(encoderFailures, 1);
    }
  });
}

// ---- Import ---------------------------------------------------------------------------------

std::string Cal(const std::string& version, const std::string& body) {
  // END:VCALENDAR is appended directly, so a body has to close its own last line with CR LF.
  return "BEGIN:VCALENDAR\r\nVERSION:" + version + "\r\n" + body + "END:VCALENDAR\r\n";
}

// Owns the record of one import and frees it at the end of the scope, also when the import left it
// null. A copy would free the same record twice, so it is passed by pointer or reference. The kind
// starts at 99, a value that cannot pass for one of the kinds expected here.
struct Imported {
  BOOL ok = FALSE;
  OrgType kind = (OrgType)99;
  void* record = nullptr;
  ~Imported() { OrgFreeOrgRecord(record); }
};

// Overwrites the record pointer without freeing an old one, so each import needs an Imported of
// its own.
void Import(const std::string& text, Imported* out) {
  out->ok = OrgConvertVCal2OrgRecord(text.c_str(), &out->kind, &out->record);
}

TEST(OrgVCalImport, KindOfTheReceivedEvent) {
  RunOrg([]() {
    SetLocalNow(2009, 5, 1, 8, 0, 0);
    // This event has no DTEND, and that makes it a memo. The same lines with a DTEND become a
    // schedule, and a HOLIDAY category does not change that.
    const std::string memoLike =
        "BEGIN:VEVENT\r\nSUMMARY:s\r\nDESCRIPTION:buy milk\r\nDTSTART:20090502T090000\r\n";
    Imported memo;
    Import(Cal("1.0", memoLike + "END:VEVENT\r\n"), &memo);
    EXPECT_TRUE(memo.ok);
    EXPECT_EQ(ORG_TYPE_MEMO, memo.kind);
    EXPECT_STREQ("buy milk", static_cast<OrgMemo*>(memo.record)->szDescription);
    Imported sch;
    Import(Cal("1.0", memoLike + "DTEND:20090502T100000\r\nCATEGORIES:HOLIDAY\r\nEND:VEVENT\r\n"),
           &sch);
    EXPECT_TRUE(sch.ok);
    EXPECT_EQ(ORG_TYPE_SCH, sch.kind);
    EXPECT_STREQ("s", static_cast<OrgSch*>(sch.record)->szSummary);
    Imported anniv;
    Import(Cal("1.0",
               "BEGIN:VEVENT\r\nCATEGORIES:ANNIVERSARY\r\nSUMMARY:wedding\r\n"
               "DTSTART:19800614T000000\r\nRRULE:YM1 #0\r\nAALARM:19800607T090000\r\n"
               "END:VEVENT\r\n"),
           &anniv);
    EXPECT_TRUE(anniv.ok);
    EXPECT_EQ(ORG_TYPE_ANNIV, anniv.kind);
    // The alarm on 7 June at 09:00 is seven days before 14 June and becomes one week. Its hour
    // moves into dateTime, because an anniversary keeps the time of its reminder there and not
    // that of the event.
    OrgAnniv* a = static_cast<OrgAnniv*>(anniv.record);
    EXPECT_EQ(1, a->bRepeat);
    EXPECT_EQ(1, a->remindTick);
    EXPECT_EQ(ORG_ANNIV_TIME_UNIT_WEEK, a->remindTickUnit);
    EXPECT_EQ(9, a->dateTime.hour);
    // A calendar without an event or task counts as a success with a null record. A caller has to
    // check the record as well as the result before using it.
    Imported none;
    Import(Cal("1.0", "BEGIN:VTIMEZONE\r\nTZID:x\r\nEND:VTIMEZONE\r\n"), &none);
    EXPECT_TRUE(none.ok);
    EXPECT_EQ(nullptr, none.record);
    Imported bad;
    Import("no calendar here", &bad);
    EXPECT_FALSE(bad.ok);
  });
}

// The cast is not checked. Call it after the import has succeeded, and for an event with a DTEND,
// which is what makes it a schedule.
OrgSch* SchOf(const Imported& i) { return static_cast<OrgSch*>(i.record); }

TEST(OrgVCalImport, RepeatRulesOfBothVersions) {
  RunOrg([]() {
    SetLocalNow(2009, 5, 1, 8, 0, 0);
    SetZone(540);
    struct Case {
      const char* version;
      const char* start;  // local unless it ends in Z
      const char* rule;
      OrgRepeatTerm term;
      // weekCount counts from 0: 12 May 2009 is the second Tuesday and gives 1, the last Friday
      // gives 4. dayCount is the day of the month when byDate is 1, otherwise the weekday with
      // Monday as 1. In the mask 0x20 is Wednesday, and 0x50 is Tuesday with Thursday. A -1 in
      // dayCount or mask leaves that field unchecked.
      int interval, byDate, weekCount, dayCount, mask;
      // A rule without an end, or with #0, is stored as ending on 31 December 2030. An unreadable
      // rule gives no repeat but does not fail the import.
      TmDate end;
    } cases[] = {
        {"2.0",
         "20090515T090000",
         "FREQ=MONTHLY;INTERVAL=1;BYMONTHDAY=15",
         ORG_REPEAT_EVERY_MONTH,
         1,
         1,
         0,
         15,
         -1,
         {2030, 12, 31}},
        {"2.0",
         "20090529T090000",
         "FREQ=MONTHLY;INTERVAL=1;BYDAY=FR;BYSETPOS=-1",
         ORG_REPEAT_EVERY_MONTH,
         1,
         0,
         4,
         5,
         -1,
         {2030, 12, 31}},
        {"2.0",
         "20090504T090000",
         "FREQ=DAILY;INTERVAL=3;UNTIL=20091231T000000Z",
         ORG_REPEAT_EVERY_DAY,
         3,
         0,
         0,
         -1,
         -1,
         {2009, 12, 31}},
        {"2.0",
         "20090506T090000",
         "FREQ=WEEKLY;INTERVAL=2;BYDAY=WE",
         ORG_REPEAT_EVERY_WEEK,
         2,
         0,
         0,
         3,
         0x20,
         {2030, 12, 31}},
        {"1.0",
         "20090505T090000",
         "W2 TU TH 20091231T000000Z",
         ORG_REPEAT_EVERY_WEEK,
         2,
         0,
         0,
         2,
         0x50,
         {2009, 12, 31}},
        {"1.0",
         "20090515T090000",
         "MD1 20091231T000000Z",
         ORG_REPEAT_EVERY_MONTH,
         1,
         1,
         0,
         15,
         -1,
         {2009, 12, 31}},
        {"1.0",
         "20090512T090000",
         "MP1 #0",
         ORG_REPEAT_EVERY_MONTH,
         1,
         0,
         1,
         2,
         -1,
         {2030, 12, 31}},
        {"1.0",
         "20090515T090000",
         "YM1 #0",
         ORG_REPEAT_EVERY_YEAR,
         1,
         0,
         0,
         -1,
         -1,
         {2030, 12, 31}},
        {"1.0", "20090515T090000", "X9 nonsense", ORG_REPEAT_NONE, 1, 0, 0, -1, -1, {2030, 12, 31}},
    };
    for (const Case& c : cases) {
      // Keeps the date and the T, nine characters, and adds ten o'clock: "20090515T090000" gives
      // "20090515T100000". The event needs this end to be read as a schedule.
      std::string end = std::string(c.start).substr(0, 9) + "100000";
      Imported i;
      Import(Cal(c.version, std::string("BEGIN:VEVENT\r\nDTSTART:") + c.start + "\r\nDTEND:" + end +
                                "\r\nRRULE:" + c.rule + "\r\nEND:VEVENT\r\n"),
             &i);
      // Has to stop before SchOf, whose result is dereferenced in the checks that follow.
      TASK_ASSERT(ASSERT_TRUE(i.ok) << c.rule);
      OrgSch* s = SchOf(i);
      EXPECT_EQ(c.term, s->repeatTerm) << c.rule;
      EXPECT_EQ(c.interval, s->repeatInterval) << c.rule;
      EXPECT_EQ(c.byDate, s->repeatByDate) << c.rule;
      EXPECT_EQ(c.weekCount, (int)s->repeatWeekCount) << c.rule;
      if (c.dayCount >= 0) {
        EXPECT_EQ(c.dayCount, s->repeatDayCount) << c.rule;
      }
      if (c.mask >= 0) {
        EXPECT_EQ(c.mask, s->repeatType) << c.rule;
      }
      EXPECT_EQ(c.end.year, s->repeatEndDate.year) << c.rule;
      EXPECT_EQ(c.end.month, s->repeatEndDate.month) << c.rule;
      EXPECT_EQ(c.end.day, s->repeatEndDate.day) << c.rule;
    }
  });
}

TEST(OrgVCalImport, TimesRemindersAndTasks) {
  RunOrg([]() {
    SetLocalNow(2009, 5, 1, 8, 0, 0);
    SetZone(540);
    Imported i;
    Import(Cal("1.0",
               "BEGIN:VEVENT\r\nDTSTART:20090501T010000Z\r\nDTEND:20090501T020000Z\r\n"
               "AALARM:20090501T005000Z\r\nLAST-MODIFIED:20090401T120000Z\r\nEND:VEVENT\r\n"),
           &i);
    TASK_ASSERT(ASSERT_TRUE(i.ok));
    OrgSch* s = SchOf(i);
    // 01:00Z is 10:00 nine hours ahead of UTC. The alarm at 00:50Z is shifted the same way, so the
    // lead stays ten minutes.
    EXPECT_EQ(10, s->startDateTime.hour);
    EXPECT_EQ(10, s->remindTick);
    EXPECT_EQ(ORG_SCH_TIME_UNIT_MIN, s->remindTickUnit);
    EXPECT_EQ(Secs(2009, 4, 1, 12, 0, 0), s->lastModifiedTime);  // as written
    // A 2.0 VALARM after the event.
    Imported v;
    Import(Cal("2.0",
               "BEGIN:VEVENT\r\nDTSTART:20090502T090000\r\nDTEND:20090502T100000\r\nEND:VEVENT\r\n"
               "BEGIN:VALARM\r\nTRIGGER:-PT15M\r\nTRIGGER;VALUE=DATE-TIME:20090502T080000Z\r\n"
               "END:VALARM\r\n"),
           &v);
    TASK_ASSERT(ASSERT_TRUE(v.ok));
    // The alarm holds two triggers. The absolute one, 08:00Z, is 17:00 local and lies after the
    // 09:00 start, so it could give no lead; the relative -PT15M decides.
    EXPECT_EQ(15, SchOf(v)->remindTick);
    // A task.
    Imported t;
    Import(Cal("1.0",
               "BEGIN:VTODO\r\nSUMMARY:report\r\nDUE:\r\nSTATUS:COMPLETED\r\nPRIORITY:2\r\n"
               "AALARM:20090502T000000Z\r\nEND:VTODO\r\n"),
           &t);
    TASK_ASSERT(ASSERT_TRUE(t.ok));
    EXPECT_EQ(ORG_TYPE_TODO, t.kind);
    OrgTodo* td = static_cast<OrgTodo*>(t.record);
    EXPECT_STREQ("report", td->szSummary);
    // An empty DUE falls back to the last year handled, 2030.
    EXPECT_EQ(2030, td->dueDate.year);
    EXPECT_EQ(2030, td->startDate.year);  // no start: the due date's
    EXPECT_TRUE(td->bStatus);
    EXPECT_EQ(2, td->priority);
    EXPECT_EQ(1, td->remindTick);
    // The alarm keeps its own moment, turned into local time: 00:00Z is 09:00.
    EXPECT_EQ(9, td->alarmTodoDateTime.hour);
    // A start in 2031 is past the last year, so the whole import is refused and the last error
    // says it was the date.
    Imported late;
    Import(Cal("1.0", "BEGIN:VTODO\r\nDTSTART:20310101T000000\r\nEND:VTODO\r\n"), &late);
    EXPECT_FALSE(late.ok);
    EXPECT_EQ(Err(ORG_ERR_DATE), SysGetLastError());
  });
}

TEST(OrgVCalImport, ReminderLeads) {
  RunOrg([]() {
    // Leads before 2 May 2009, 09:00. The largest unit that divides the lead exactly is taken: 120
    // minutes are 2 hours, but 90 stay minutes, and 49 hours stay hours because they are no whole
    // number of days. The alarm in 2006 lies 1001 days back, 143 whole weeks, and is refused with
    // -1, as is one a minute after the start.
    struct {
      TmDateTime alarm;
      int tick;
      OrgSchRemindTickUnit unit;
    } cases[] = {{{2009, 5, 2, 8, 50, 0}, 10, ORG_SCH_TIME_UNIT_MIN},
                 {{2009, 5, 2, 7, 0, 0}, 2, ORG_SCH_TIME_UNIT_HOUR},
                 {{2009, 5, 2, 7, 30, 0}, 90, ORG_SCH_TIME_UNIT_MIN},
                 {{2009, 5, 1, 9, 0, 0}, 1, ORG_SCH_TIME_UNIT_DAY},
                 {{2009, 4, 30, 8, 0, 0}, 49, ORG_SCH_TIME_UNIT_HOUR},
                 {{2009, 4, 18, 9, 0, 0}, 2, ORG_SCH_TIME_UNIT_WEEK},
                 {{2009, 5, 2, 9, 0, 0}, 0, ORG_SCH_TIME_UNIT_MIN},
                 {{2006, 8, 5, 9, 0, 0}, -1, ORG_SCH_TIME_UNIT_MIN},
                 {{2009, 5, 2, 9, 1, 0}, -1, ORG_SCH_TIME_UNIT_MIN}};
    for (auto& c : cases) {
      // Both outputs start with values no case expects, so a call that wrote nothing would fail
      // the checks. For a refused lead the unit is not compared.
      int tick = 77;
      OrgSchRemindTickUnit unit = ORG_SCH_TIME_UNIT_MONTH;
      __OrgSetSchRemindTickNUnit(&tick, &unit, {2009, 5, 2, 9, 0, 0}, c.alarm);
      EXPECT_EQ(c.tick, tick) << c.alarm.day << " " << c.alarm.hour;
      if (c.tick != -1) {
        EXPECT_EQ(c.unit, unit) << c.alarm.day << " " << c.alarm.hour;
      }
    }
    int tick = 0;
    OrgAnnivRemindTickUnit au{};
    // Counts calendar days and ignores the hour of the alarm: from 13 May 09:00 to 20 May 00:00 is
    // less than seven full days, yet it gives one week.
    __OrgSetAnnivRemindTickNUnit(&tick, &au, {2009, 5, 20, 0, 0, 0}, {2009, 5, 13, 9, 0, 0});
    EXPECT_EQ(1, tick);
    EXPECT_EQ(ORG_ANNIV_TIME_UNIT_WEEK, au);
    __OrgSetAnnivRemindTickNUnit(&tick, &au, {2009, 5, 20, 0, 0, 0}, {2009, 5, 17, 9, 0, 0});
    EXPECT_EQ(3, tick);
    EXPECT_EQ(ORG_ANNIV_TIME_UNIT_DAY, au);
    OrgTodoRemindTickUnit tu{};
    tick = 5;
    // The alarm lies a day after the due date. The task variant answers FALSE and leaves the tick
    // as it was, where the schedule variant writes -1.
    EXPECT_FALSE(
        OrgSetTodoRemindTickNUnit(&tick, &tu, {2009, 5, 1, 0, 0, 0}, {2009, 5, 2, 0, 0, 0}));
    EXPECT_EQ(5, tick);
    EXPECT_TRUE(
        OrgSetTodoRemindTickNUnit(&tick, &tu, {2009, 5, 15, 0, 0, 0}, {2009, 5, 1, 0, 0, 0}));
    EXPECT_EQ(2, tick);
    EXPECT_EQ(ORG_TODO_TIME_UNIT_WEEK, tu);
  });
}

TEST(OrgVCalImport, CharsetsOfTheTexts) {
  RunOrg([]() {
    SetLocalNow(2009, 5, 1, 8, 0, 0);
    Imported i;
    // KS C 5601 first; the UTF-8 one after it reads with both flags.
    Import(Cal("1.0",
               "BEGIN:VEVENT\r\nSUMMARY;CHARSET=KS_C_5601-1987:\xc7\xd1\xb1\xdb\r\n"
               "DESCRIPTION;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=ED=95=9C caf=C3=A9\r\n"
               "LOCATION:caf\xe9 caf\xe9 caf\xe9 caf\xe9\r\nDTSTART:20090502T090000\r\n"
               "DTEND:20090502T100000\r\nEND:VEVENT\r\n"),
           &i);
    TASK_ASSERT(ASSERT_TRUE(i.ok));
    // Two characters of two bytes each become three bytes each: records hold UTF-8 whatever
    // charset the text declared.
    EXPECT_STREQ("\xed\x95\x9c\xea\xb8\x80", SchOf(i)->szSummary);
    EXPECT_STREQ("\xed\x95\x9c caf\xc3\xa9", SchOf(i)->szDescription);
    // A 1.0 text that declares no charset reads as Latin-1.
    Imported latin;
    Import(Cal("1.0",
               "BEGIN:VEVENT\r\nSUMMARY:caf\xe9 caf\xe9 caf\xe9 caf\xe9\r\n"
               "DTSTART:20090502T090000\r\nDTEND:20090502T100000\r\nEND:VEVENT\r\n"),
           &latin);
    TASK_ASSERT(ASSERT_TRUE(latin.ok));
    // Each byte E9, an accented e in Latin-1, is stored as the two bytes C3 A9.
    EXPECT_STREQ("caf\xc3\xa9 caf\xc3\xa9 caf\xc3\xa9 caf\xc3\xa9", SchOf(latin)->szSummary);
    // iCalendar text is UTF-8 without a CHARSET.
    Imported ical;
    Import(Cal("2.0",
               "BEGIN:VEVENT\r\nSUMMARY:caf\xc3\xa9\r\nLOCATION:0123456789abcdefghij\r\n"
               "DTSTART:20090502T090000\r\nDTEND:20090502T100000\r\nEND:VEVENT\r\n"),
           &ical);
    TASK_ASSERT(ASSERT_TRUE(ical.ok));
    EXPECT_STREQ("caf\xc3\xa9", SchOf(ical)->szSummary);
    EXPECT_STREQ("0123456789abcde", SchOf(ical)->szLocation);  // 15 characters kept
  });
}

TEST(OrgVCalImport, ExportedScheduleReadsBackTheSame) {
  RunOrg([]() {
    SetLocalNow(2009, 5, 1, 8, 0, 0);
    SetZone(540);
    OrgSch s = WeeklySch();
    // The text holds what the encoding has to protect: the equals sign that starts an escape, the
    // semicolon that separates parameters, and a character of three bytes.
    std::snprintf(s.szDescription, sizeof s.szDescription, "%s", "a=b; c\xed\x95\x9c");
    char* text = nullptr;
    TASK_ASSERT(ASSERT_TRUE(OrgConvertSchRecord2VCal(&s, &text, ORG_VCAL_VER_1_0)));
    Imported i;
    Import(Take(text), &i);
    TASK_ASSERT(ASSERT_TRUE(i.ok));
    OrgSch* r = SchOf(i);
    EXPECT_STREQ(s.szSummary, r->szSummary);
    EXPECT_STREQ(s.szDescription, r->szDescription);
    EXPECT_EQ(9, r->startDateTime.hour);
    EXPECT_EQ(ORG_REPEAT_EVERY_WEEK, r->repeatTerm);
    EXPECT_EQ(s.repeatType, r->repeatType);
    // The rule carries 20091231T000000Z, which is 09:00 on the 31st in this zone, so the end date
    // comes back unchanged.
    EXPECT_EQ(31, r->repeatEndDate.day);
    EXPECT_EQ(10, r->remindTick);
    EXPECT_EQ(s.lastModifiedTime, r->lastModifiedTime);
  });
}

// An empty text makes an empty file: the write is skipped and counts as a success. The handle is
// closed even when the write fails.
bool WriteFile(const char* path, const std::string& text) {
  HFile h = FmCreateFile(path, FM_WRITE);
  if (h == INVALID_HOBJ) return false;
  bool ok = text.empty() || FmWriteFile(h, text.data(), (UINT32)text.size());
  FmCloseFile(h);
  return ok;
}

std::string ReadFile(const char* path) {
  HFile h = FmOpenFile(path, FM_READ);
  if (h == INVALID_HOBJ) return "<none>";
  std::string out;
  char buf[512];
  UINT32 got = 0;
  while (FmReadFile(h, buf, sizeof buf, &got) && got > 0) out.append(buf, got);
  FmCloseFile(h);
  return out;
}

TEST(OrgVCalFiles, FileUtilities) {
  RunOrg([]() {
    const std::string two = Cal("1.0",
                                "BEGIN:VEVENT\r\nSUMMARY;CHARSET=UTF-8:a\r\nEND:VEVENT\r\n"
                                "BEGIN:VEVENT\r\nSUMMARY:b\r\nEND:VEVENT\r\n");
    const std::string task = Cal("1.0", "BEGIN:VTODO\r\nSUMMARY:t\r\nEND:VTODO\r\n");
    TASK_ASSERT(ASSERT_TRUE(WriteFile("/two.vcs", two)));
    TASK_ASSERT(ASSERT_TRUE(WriteFile("/task.VCS", task)));
    TASK_ASSERT(ASSERT_TRUE(WriteFile("/task.txt", task)));
    // FALSE here means two events; for the ".txt" below it means a refused name, although its
    // content is a single task. The extension is compared without regard to case.
    EXPECT_FALSE(OrgIsOneEventVCalendar("/two.vcs"));
    EXPECT_TRUE(OrgIsOneEventVCalendar("/task.VCS"));
    EXPECT_FALSE(OrgIsOneEventVCalendar("/task.txt"));
    // This query does not look at the extension. TRUE is the answer for a task, and FALSE stands
    // both for events and for a file that cannot be read.
    EXPECT_TRUE(OrgGetTreeTypeVCal("/task.txt"));
    EXPECT_FALSE(OrgGetTreeTypeVCal("/two.vcs"));
    EXPECT_FALSE(OrgGetTreeTypeVCal("/missing.vcs"));
    // Rewrites the file in place, so it has to come after the queries on the same file. The
    // parameters go, and so does the VERSION line.
    EXPECT_TRUE(OrgConvertVCal2VCalWithNoParam("/two.vcs"));
    EXPECT_EQ(
        "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nSUMMARY:a\r\nEND:VEVENT\r\nBEGIN:VEVENT\r\n"
        "SUMMARY:b\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n",
        ReadFile("/two.vcs"));
    // No file with "~" added to the name may be left behind by the rewrite.
    EXPECT_EQ("<none>", ReadFile("/two.vcs~"));
    // A refused name must leave the content untouched, which the next line checks.
    EXPECT_FALSE(OrgConvertVCal2VCalWithNoParam("/task.txt"));
    EXPECT_EQ(task, ReadFile("/task.txt"));
  });
}

// Each utility's failure leaves its own trace: a name that is no ".vcs",
// a file that cannot be read, a text that does not decode, a buffer that
// cannot be had (the rewrite's trace names the tree-type query).
TEST(OrgVCalFiles, FailuresTraceTheirCause) {
  // The heap reports each allocation made to fail.
  capture::ExpectReports(ASSERTION_ASSERT, "memory full");
  RunOrg([]() {
    ShowOrgLines();
    TASK_ASSERT(ASSERT_TRUE(WriteFile("/bad.vcs", "no calendar here\r\n")));
    TASK_ASSERT(ASSERT_TRUE(WriteFile("/cal.vcs", Cal("1.0", "BEGIN:VTODO\r\nEND:VTODO\r\n"))));
    TASK_ASSERT(ASSERT_TRUE(WriteFile("/cal.txt", "x")));
    using Utility = BOOL (*)(const char*);
    // One row is one call expected to fail with exactly one trace line. The tree-type query has no
    // row for a wrong extension because it accepts any name.
    struct Case {
      Utility run;
      const char* path;
      int failAlloc;  // the allocation made to fail, 0 none
      const char* trace;
    };
    const Case cases[] = {
        {OrgIsOneEventVCalendar, "/cal.txt", 0,
         "OrgIsOneEventVCalendar:  File extension isn't vcs.\n"},
        {OrgConvertVCal2VCalWithNoParam, "/cal.txt", 0,
         "OrgConvertVCal2VCalWithNoParam:  File extension isn't vcs.\n"},
        {OrgGetTreeTypeVCal, "/none.vcs", 0,
         "OrgGetTreeTypeVCal:  FmOpenFile(/none.vcs) failed!\n"},
        {OrgIsOneEventVCalendar, "/none.vcs", 0,
         "OrgIsOneEventVCalendar:  FmOpenFile(/none.vcs) failed!\n"},
        {OrgConvertVCal2VCalWithNoParam, "/none.vcs", 0,
         "OrgConvertVCal2VCalWithNoParam:  FmOpenFile(/none.vcs) failed!\n"},
        {OrgGetTreeTypeVCal, "/bad.vcs", 0, "OrgGetTreeTypeVCal: VCalDecode fail\n"},
        {OrgIsOneEventVCalendar, "/bad.vcs", 0, "OrgIsOneEventVCalendar: VCalDecode fail\n"},
        {OrgConvertVCal2VCalWithNoParam, "/bad.vcs", 0,
         "OrgConvertVCal2VCalWithNoParam: VCalDecode fail\n"},
        {OrgIsOneEventVCalendar, "/cal.vcs", 1, "OrgIsOneEventVCalendar:MemAlloc failed.\n"},
        {OrgConvertVCal2VCalWithNoParam, "/cal.vcs", 1, "OrgGetTreeTypeVCal:MemAlloc failed.\n"},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.trace);
      // Clears the trace, so the count of 1 belongs to this row alone.
      capture::Reset();
      MemTestFailAllocation(c.failAlloc);
      EXPECT_FALSE(c.run(c.path));
      MemTestFailAllocation(0);
      EXPECT_EQ(1, Lines(c.trace, MID_EXCEPTION));
    }
    // Sees the lines since the last reset, that is, those of the last row. The rewrite with a
    // failed allocation must therefore stay the last row, or this check proves nothing.
    EXPECT_EQ(0, Lines("OrgConvertVCal2VCalWithNoParam:MemAlloc", MID_EXCEPTION));
  });
}

// ---- vNote ------------------------------------------------------------------------------------

TEST(OrgVNote, MemoToNoteAndBack) {
  RunOrg([]() {
    OrgMemo m{};
    // The 55 seconds are dropped from DCREATED, which reads 080700, while the 5 seconds of the
    // modification time are kept.
    m.dateTime = {2009, 5, 1, 8, 7, 55};
    m.lastModifiedTime = (UINT32)Secs(2009, 5, 1, 8, 0, 5);
    char* text = nullptr;
    TASK_ASSERT(ASSERT_TRUE(OrgConvertRecord2VNote(&m, &text)));
    // An empty description gives no BODY line at all.
    EXPECT_EQ(
        "BEGIN:VNOTE\r\nVERSION:1.1\r\nDCREATED:20090501T080700\r\n"
        "LAST-MODIFIED:20090501T080005\r\nEND:VNOTE\r\n",
        Take(text));
    std::snprintf(m.szDescription, sizeof m.szDescription, "%s", "line one=\xed\x95\x9c");
    TASK_ASSERT(ASSERT_TRUE(OrgConvertRecord2VNote(&m, &text)));
    std::string note = Take(text);
    EXPECT_TRUE(Has(note, "BODY;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:line=20one=3D=ED=95=9C"));
    // Starts as another kind, so the check for a memo proves that the conversion wrote it.
    OrgType kind = ORG_TYPE_SCH;
    void* back = nullptr;
    TASK_ASSERT(ASSERT_TRUE(OrgConvertVNote2OrgRecord(note.c_str(), &kind, &back)));
    EXPECT_EQ(ORG_TYPE_MEMO, kind);
    OrgMemo* b = static_cast<OrgMemo*>(back);
    EXPECT_STREQ(m.szDescription, b->szDescription);
    EXPECT_EQ(7, b->dateTime.minute);
    EXPECT_EQ(0, b->dateTime.second);
    EXPECT_EQ(m.lastModifiedTime, b->lastModifiedTime);
    EXPECT_TRUE(OrgFreeOrgMemoRecord(back));
  });
}

TEST(OrgVNote, ReceivedNotes) {
  RunOrg([]() {
    SetLocalNow(2009, 5, 1, 14, 25, 40);
    // Returns a copy of the memo, so the record can be freed before the checks. When nothing was
    // read the copy is all zero, and `ok` tells the two apart.
    auto read = [](const std::string& body, BOOL* ok) {
      OrgType kind{};
      void* r = nullptr;
      *ok = OrgConvertVNote2OrgRecord(
          ("BEGIN:VNOTE\r\nVERSION:1.1\r\n" + body + "END:VNOTE\r\n").c_str(), &kind, &r);
      OrgMemo m = r != nullptr ? *static_cast<OrgMemo*>(r) : OrgMemo{};
      OrgFreeOrgMemoRecord(r);
      return m;
    };
    BOOL ok = FALSE;
    // Without DCREATED the note takes the current local time, 14:25:40, with the seconds set to 0.
    OrgMemo m = read("BODY:x\r\n", &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(14, m.dateTime.hour);
    EXPECT_EQ(25, m.dateTime.minute);
    EXPECT_EQ(0, m.dateTime.second);
    // An hour of 0 in DCREATED is replaced by the current hour, 14, while the day and the minute
    // are taken from the text.
    m = read("DCREATED:20090420T003000\r\n", &ok);
    EXPECT_EQ(14, m.dateTime.hour);
    EXPECT_EQ(30, m.dateTime.minute);
    EXPECT_EQ(20, m.dateTime.day);
    m = read("DCREATED:18991231T100000\r\n", &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(Err(ORG_ERR_DATE), SysGetLastError());
    // A body of 1200 characters is accepted and cut to the first 1000, not refused.
    m = read("BODY:" + std::string(1200, 'z') + "\r\n", &ok);
    EXPECT_EQ(std::string(1000, 'z'), m.szDescription);
    m = read("BODY;CHARSET=KS_C_5601-1987:\xc7\xd1\r\n", &ok);
    EXPECT_STREQ("\xed\x95\x9c", m.szDescription);
  });
}

// Malformed notes from a peer: each is read without a block left behind
// (the body's end checks the heap).
TEST(OrgVNote, MalformedNotesLeaveNothingBehind) {
  RunOrg([]() {
    struct Case {
      const char* text;
      BOOL ok;
      const char* description;
    };
    // Each text has more BEGIN lines than END lines, and the second one's END is damaged, yet both
    // must convert. In the first the later BODY replaces the earlier one.
    const Case kCases[] = {
        // A second BEGIN inside the note: the first note is read on.
        {"BEGIN:VNOTE\r\nBODY:one\r\nBEGIN:VNOTE\r\nBODY:two\r\nEND:VNOTE\r\n", TRUE, "two"},
        {"BEGIN:VNOTE\r\nBEGIN:VNOTE\r\nBODY;CHARSET=C01-17:\xb0\xa1\xb0ODY;CHARSET=C01-17:"
         "\xb0\xa1\xb0\r\n\x12ND1VNOTE\r\n",
         // Bytes that are no UTF-8 become U+FFFD each, never stored as sent.
         TRUE,
         "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbdODY;CHARSET=C01-17:"
         "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},
    };
    for (const Case& c : kCases) {
      OrgType kind{};
      void* r = nullptr;
      EXPECT_EQ(c.ok, OrgConvertVNote2OrgRecord(c.text, &kind, &r)) << c.text;
      if (r != nullptr) {
        EXPECT_STREQ(c.description, static_cast<OrgMemo*>(r)->szDescription);
      }
      OrgFreeOrgMemoRecord(r);
    }
  });
}

// ---- Sync registration and received records -----------------------------------------------

std::vector<std::string> gStates;
// Adds "kind state" for each call. Nothing empties the list, so another test registering this
// function would find the entries of the first.
void State(OrgType kind, int state) {
  gStates.push_back(std::to_string(kind) + " " + std::to_string(state));
}
// Does nothing and is there for its address: with OtherResult it shows which registration is in
// force.
void Result(OrgType, int, const void*, int) {}
void OtherResult(OrgType, int, const void*, int) {}

TEST(OrgSync, RegistrationAndSyncFlags) {
  RunOrg([]() {
    EXPECT_TRUE(OrgRegisterSyncCallback(State, Result));
    // A refused registration must leave the first result callback in place.
    EXPECT_FALSE(OrgRegisterSyncCallback(nullptr, OtherResult));
    EXPECT_EQ(Result, gOrgSyncResultCallback);
    EXPECT_TRUE(OrgStartSync(ORG_TYPE_SCH));
    // A kind already in sync is refused, and the list below shows no second state call for it.
    EXPECT_FALSE(OrgStartSync(ORG_TYPE_SCH));
    EXPECT_FALSE(gbOrgSchSvcWriteChangeLog);
    EXPECT_TRUE(OrgStartSync(ORG_TYPE_ANNIV));
    EXPECT_TRUE(OrgStopSync(ORG_TYPE_MEMO) == FALSE);
    EXPECT_TRUE(OrgStartSync(ORG_TYPE_MEMO));
    EXPECT_TRUE(OrgStopSync(ORG_TYPE_MEMO));
    EXPECT_TRUE(OrgStopSync(ORG_TYPE_SCH));
    // State 0 is a start and 1 a stop. Starting anniversaries succeeds without a state call, and
    // so does the refused stop of memos leave no entry.
    EXPECT_EQ((std::vector<std::string>{"0 0", "6 0", "6 1", "0 1"}), gStates);
    EXPECT_TRUE(gbOrgTodoSvcWriteChangeLog);
  });
}

// Has no DTEND and is therefore read as a memo; the event after it has one and is read as a
// schedule.
const std::string kMemoEvent =
    Cal("1.0", "BEGIN:VEVENT\r\nDESCRIPTION:call\r\nDTSTART:20090502T090000\r\nEND:VEVENT\r\n");
const std::string kSchEvent =
    Cal("1.0",
        "BEGIN:VEVENT\r\nSUMMARY:s\r\nDTSTART:20090502T090000\r\nDTEND:20090502T100000\r\n"
        "END:VEVENT\r\n");

TEST(OrgSync, ReceivedFilesAreSizedConvertedAndAdded) {
  RunOrg([]() {
    SetLocalNow(2009, 5, 1, 8, 0, 0);
    TASK_ASSERT(ASSERT_TRUE(WriteFile("/empty.vcs", "")));
    // A file of exactly 10000 bytes, and one byte more.
    std::string body = kSchEvent.substr(0, kSchEvent.size() - 15);
    // These are the 15 bytes cut from the end of the event above. The padding goes in between, and
    // its own line costs 8 bytes more: "X-PAD:" and CR LF.
    std::string tail = "END:VCALENDAR\r\n";
    std::string fill(10000 - body.size() - tail.size() - 8, 'p');
    std::string exact = body + "X-PAD:" + fill + "\r\n" + tail;
    TASK_ASSERT(ASSERT_EQ(10000u, exact.size()));
    TASK_ASSERT(ASSERT_TRUE(WriteFile("/exact.vcs", exact)));
    TASK_ASSERT(ASSERT_TRUE(WriteFile("/over.vcs", exact + " ")));
    OrgType kind{};
    for (const char* p : {"/empty.vcs", "/over.vcs", "/missing.vcs"}) {
      // Clears the error of the file before; otherwise the same code left over from it would
      // satisfy the check.
      SysSetLastError(0);
      EXPECT_EQ(-1, OrgAddOrgRecordViaBT(p, &kind)) << p;
      EXPECT_EQ(Err(ORG_ERR_UNKNOWN), SysGetLastError()) << p;
    }
    EXPECT_EQ(0, OrgAddOrgRecordViaIrDA("/exact.vcs"));
    EXPECT_EQ(1, OrgGetSchRecordCount());
    // Over infrared a memo is not taken; over Bluetooth it is.
    TASK_ASSERT(ASSERT_TRUE(WriteFile("/memo.vcs", kMemoEvent)));
    // A memo that is not taken also returns 0, the same value as the index of a first record. Just
    // the count tells whether something was stored.
    EXPECT_EQ(0, OrgAddOrgRecordViaIrDA("/memo.vcs"));
    EXPECT_EQ(0, OrgGetMemoRecordCount());
    EXPECT_EQ(0, OrgAddOrgRecordViaBT("/memo.vcs", &kind));
    EXPECT_EQ(ORG_TYPE_MEMO, kind);
    EXPECT_EQ(1, OrgGetMemoRecordCount());
    // The extension decides the format, in any case.
    TASK_ASSERT(ASSERT_TRUE(WriteFile("/note.VNT", "BEGIN:VNOTE\r\nBODY:n\r\nEND:VNOTE\r\n")));
    TASK_ASSERT(ASSERT_TRUE(WriteFile("/note.txt", "BEGIN:VNOTE\r\nBODY:n\r\nEND:VNOTE\r\n")));
    // The result is the index of the new record, 1 for the second memo.
    EXPECT_EQ(1, OrgAddOrgRecordViaBT("/note.VNT", &kind));
    EXPECT_EQ(-1, OrgAddOrgRecordViaBT("/note.txt", &kind));
    EXPECT_EQ(2, OrgGetMemoRecordCount());
  });
}

TEST(OrgSync, FullFamiliesRefuseReceivedRecords) {
  RunOrg([]() {
    SetLocalNow(2009, 5, 1, 8, 0, 0);
    OrgMemo m{};
    m.dateTime = {2009, 5, 1, 9, 0, 0};
    std::snprintf(m.szDescription, sizeof m.szDescription, "%s", "m");
    // Each index must equal k, so the store starts empty and is filled to its limit without gaps.
    for (int k = 0; k < ORG_MEMO_RECORD_CNT_MAX; k++)
      TASK_ASSERT(ASSERT_EQ(k, OrgAddMemoRecord(&m)));
    TASK_ASSERT(ASSERT_TRUE(WriteFile("/memo.vcs", kMemoEvent)));
    OrgType kind{};
    // The text itself is valid; the full store is what refuses it. Memos go over Bluetooth here
    // because infrared does not take them, and each family reports its own error.
    EXPECT_EQ(-1, OrgAddOrgRecordViaBT("/memo.vcs", &kind));
    EXPECT_EQ(Err(ORG_ERR_MEMO_RECORD_CNT_MAX_OVER), SysGetLastError());
    OrgSch s{};
    OrgInitalizeScheduleBuffer(&s);
    for (int k = 0; k < ORG_SCH_RECORD_CNT_MAX; k++) TASK_ASSERT(ASSERT_EQ(k, OrgAddSchRecord(&s)));
    TASK_ASSERT(ASSERT_TRUE(WriteFile("/sch.vcs", kSchEvent)));
    EXPECT_EQ(-1, OrgAddOrgRecordViaIrDA("/sch.vcs"));
    EXPECT_EQ(Err(ORG_ERR_RECORD_CNT_MAX_OVER), SysGetLastError());
  });
}

}  // namespace
