// Tests of the log's timer (periodic ticks until killed, also from its own
// tick), the test fill (at once and one log type per tick, with its
// listener), and the call-history vCard files (a name holding a line
// break written quoted-printable; the cards read back by Python's vobject,
// the Debian package python3-vobject, as the outside judge).
#include <cstring>
#include <string>
#include <vector>

#include "FileMgr.h"
#include "HostTools.h"
#include "MemTestHooks.h"
#include "UlogSvcTest.h"
#include "UlogSvcVcard.h"
#include "UlogTestEnv.h"

namespace {

using namespace ulogtest;

// Serves the test task's events for ms milliseconds of virtual time.
void Pump(UINT32 ms) {
  const UINT32 start = SysGetTick();
  while (SysGetTick() - start < ms) {
    WmEvent ev;
    if (WmReceiveEvent(ms - (SysGetTick() - start), &ev, nullptr)) WmProcessEvent(&ev);
  }
}

class Ticker : public CUlogSvcTimer {
 public:
  std::vector<UINT32> ticks;  // virtual ms of each tick of timer 3
  int killAt = -1;            // kills timer 3 from its own tick number killAt
 protected:
  void OnTick(unsigned long id) override {
    if (id != 3) return;
    ticks.push_back(SysGetTick());
    if ((int)ticks.size() == killAt) KillTimer(3);
  }
};

TEST(UlogTimer, TicksRepeatAtThePeriodUntilKilled) {
  RunUlog([]() {
    Ticker t;
    ShowLines();
    EXPECT_TRUE(t.SetTimer(3, 500));
    EXPECT_EQ(1, Lines("UlogSvcTimer__3 created"));
    const UINT32 start = SysGetTick();
    Pump(1600);
    TASK_ASSERT(ASSERT_EQ(3u, t.ticks.size()));
    EXPECT_NEAR(500.0, (double)(t.ticks[0] - start), 2.0);
    EXPECT_NEAR(500.0, (double)(t.ticks[2] - t.ticks[1]), 2.0);
    EXPECT_TRUE(t.KillTimer(3));
    Pump(1000);
    EXPECT_EQ(3u, t.ticks.size());
    // An id never set: both look-ups fail and the kill still answers TRUE.
    EXPECT_TRUE(t.KillTimer(9));
    EXPECT_EQ(1, Lines("__DeleteElement: m_map doesn't have an element (9)"));
    // Killed from its own tick: no tick after it.
    Ticker k;
    k.killAt = 2;
    k.SetTimer(3, 100);
    Pump(1000);
    EXPECT_EQ(2u, k.ticks.size());
  });
}

// Makes real event-handler timers; the record of the first one made finds
// no memory.
class RecordlessTicker : public Ticker {
 public:
  std::vector<HTimer> created, deleted;

 protected:
  HTimer OnCreate(const char* name) override {
    const HTimer h = CUlogSvcTimer::OnCreate(name);
    if (created.empty()) MemTestFailAllocation(1);
    created.push_back(h);
    return h;
  }
  BOOL OnDelete(const TimerInfo& info) override {
    deleted.push_back(info.hTimer);
    return CUlogSvcTimer::OnDelete(info);
  }
};

TEST(UlogTimer, ATimerWithoutItsRecordIsDeletedAtOnceAndNeverTicks) {
  RunUlog([]() {
    capture::ExpectReports(ASSERTION_REQUIRE, "pObj != NULL");
    RecordlessTicker t;
    EXPECT_FALSE(t.SetTimer(3, 100));
    EXPECT_EQ(0, MemTestPendingFailure());
    TASK_ASSERT(ASSERT_EQ(1u, t.created.size()));
    EXPECT_NE(INVALID_HOBJ, t.created[0]);
    EXPECT_EQ(t.created, t.deleted);
    Pump(500);
    EXPECT_TRUE(t.ticks.empty());
    // The next try gets its record and ticks.
    EXPECT_TRUE(t.SetTimer(3, 100));
    Pump(250);
    EXPECT_EQ(2u, t.ticks.size());
    EXPECT_TRUE(t.KillTimer(3));
    EXPECT_EQ(2u, t.deleted.size());
  });
}

TEST(UlogTestFill, OneTypeGetsThirtyEntriesWithThirtyCopiesEach) {
  RunUlog([]() {
    CUlogSvcTest::Instance();
    harness::MarkHeapBaseline();
    Add(Call(ULOG_LOG_MISSED, "777"));
    EXPECT_TRUE(CUlogSvcTest::Instance()->MakeUlogFull(ULOG_LOG_MISSED));
    EXPECT_EQ("30|30\n", Rows("select count(*), min(sncount) from UlogDistinctDbTable"));
    EXPECT_EQ("900\n", Rows("select count(*) from UlogDuplDbTable"));
    // Copies of missed calls carry the fixed time and no cost.
    EXPECT_EQ("1|1095100204|-1|1\n",
              Rows("select count(distinct starttime), min(starttime), max(callcost), "
                   "min(istoolbaron) from UlogDuplDbTable where clogdbindex > 30 and "
                   "lognumber like '010333900%%'"));
    EXPECT_EQ("0103339001\n", Rows("select lognumber from UlogDistinctDbTable where "
                                   "lognumber like '%%1' and clogdbindex = 2"));
    // A full type gets no new entries.
    EXPECT_TRUE(CUlogSvcTest::Instance()->MakeUlogFull(ULOG_LOG_MISSED));
    EXPECT_EQ("900\n", Rows("select count(*) from UlogDuplDbTable"));
  });
}

int gDone = 0;
unsigned long gDoneParam = 0;
void Done(unsigned long p) {
  gDone++;
  gDoneParam = p;
}

// Puts n condensed entries of a type already full (30 copies counted)
// straight into the table.
void FullEntries(int type, int n) {
  char sql[1024];
  std::snprintf(sql, sizeof sql,
                "with recursive r(x) as (select 1 union all select x + 1 from r where x < %d) "
                "insert into UlogDistinctDbTable select %d * 100 + x, %d * 100 + x, %d * 100 + x, "
                "0, %d * 100 + x, -1, 0, 0, 0, 0, %d, 0, 0, -1, -1, -1, -1, 30, 0, 0, '', "
                "'n' || x, 'n' || x, '', '', '', '', 0, 0, '', 0, 0, '', '' from r",
                n, type, type, type, type, type);
  Rows(sql);
}

TEST(UlogTestFill, TimedFillTellsItsCallbackOnceAfterTheSixthTick) {
  RunUlog([]() {
    CUlogSvcTest::Instance();
    __DefaultListener::Instance();
    harness::MarkHeapBaseline();
    // Every type full but the sent messages, one entry short: the fill of
    // each tick is then quick, and the fourth tick's shows.
    for (int type = 0; type < 5; type++) FullEntries(type, type == ULOG_LOG_SENT_MSG ? 29 : 30);
    UlogMakeLogFullRemainUserData(Done, 42);
    UlogMakeLogFullRemainUserData(Done, 42);  // the listener is not added twice
    Pump(3500);
    EXPECT_EQ("29\n", Rows("select count(*) from UlogDistinctDbTable where logtype = 3"));
    Pump(1000);
    EXPECT_EQ("30\n", Rows("select count(*) from UlogDistinctDbTable where logtype = 3"));
    EXPECT_EQ("30\n", Rows("select count(*) from UlogDuplDbTable"));
    Pump(1000);
    EXPECT_EQ(0, gDone);
    Pump(1000);
    EXPECT_EQ(1, gDone);
    EXPECT_EQ(42ul, gDoneParam);
    Pump(3000);
    EXPECT_EQ(1, gDone);
    EXPECT_TRUE(CUlogSvcTest::Instance()->RemoveListener(__DefaultListener::Instance()));
  });
}

std::string ReadText(const char* path) {
  HFile h = FmOpenFile(path, FM_READ);
  if (h == INVALID_HOBJ) return "<none>";
  std::string s;
  char buf[512];
  UINT32 got = 0;
  while (FmReadFile(h, buf, sizeof buf, &got) && got > 0) s.append(buf, got);
  FmCloseFile(h);
  return s;
}

TEST(UlogVcard, HistoryKindsAsWholeFilesAndOneFilePerEntry) {
  RunUlog([]() {
    TASK_ASSERT(ASSERT_TRUE(FmCreateDir("/User/pb")));
    UlogInfo named = Call(ULOG_LOG_TERMINATED, "+441234", 1000, 1010);
    std::strcpy(named.szName, "Ann");
    Add(named);
    Add(Call(ULOG_LOG_ORIGINATED, "", 2000, 2000));
    Add(Msg(ULOG_LOG_SENT_MSG, "999"));
    EXPECT_FALSE(UlogMakeTotalVcardFileByType(ULOG_CONVERT_MISSED_CALL, "/User/pb"));
    EXPECT_EQ("<none>", ReadText("/User/pb/mch.vcf"));
    EXPECT_TRUE(UlogMakeTotalVcardFileByType(ULOG_CONVERT_ALL_CALLS, "/User/pb"));
    EXPECT_EQ(
        "BEGIN:VCARD\r\nVERSION:2.1\r\nX-IRMC-CALL-DATETIME:19000101T003320\r\nEND:VCARD\r\n"
        "BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=UTF-8:Ann\r\nTEL:+441234\r\n"
        "X-IRMC-CALL-DATETIME:19000101T001640\r\nEND:VCARD\r\n",
        ReadText("/User/pb/cch.vcf"));
    // A file there already is replaced, not appended to.
    TASK_ASSERT(
        ASSERT_TRUE(UlogMakeTotalVcardFileByType(ULOG_CONVERT_TERMINATED_CALL, "/User/pb")));
    TASK_ASSERT(
        ASSERT_TRUE(UlogMakeTotalVcardFileByType(ULOG_CONVERT_TERMINATED_CALL, "/User/pb")));
    EXPECT_EQ(std::string::npos, ReadText("/User/pb/ich.vcf").find("BEGIN:VCARD", 1));
    EXPECT_TRUE(UlogMakeEachVcardFileByType(ULOG_CONVERT_ALL_CALLS, "/User/pb"));
    EXPECT_NE(std::string::npos, ReadText("/User/pb/1.vcf").find("TEL:+441234"));
    EXPECT_EQ("<none>", ReadText("/User/pb/2.vcf"));
    EXPECT_FALSE(UlogMakeTotalVcardFileByType((UlogConvertType)7, "/User/pb"));
  });
}

TEST(UlogVcard, ANameHoldingALineBreakIsWrittenQuotedPrintableNotAsPropertiesOfItsOwn) {
  RunUlog([]() {
    TASK_ASSERT(ASSERT_TRUE(FmCreateDir("/User/pb")));
    // A caller's name from the network that would end the name's line and
    // add a telephone number and a card of its own.
    UlogInfo named = Call(ULOG_LOG_TERMINATED, "5551234", 1000, 1010);
    std::strcpy(named.szName, "Ann\r\nTEL:999\r\nEND:VCARD\r\nBEGIN:VCARD\tX");
    Add(named);
    EXPECT_TRUE(UlogMakeTotalVcardFileByType(ULOG_CONVERT_ALL_CALLS, "/User/pb"));
    const std::string text = ReadText("/User/pb/cch.vcf");
    EXPECT_EQ(
        "BEGIN:VCARD\r\nVERSION:2.1\r\n"
        "N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Ann=0D=0ATEL:999=0D=0AEND:VCARD=0D=0A"
        "BEGIN:VCARD=09X\r\nTEL:5551234\r\nX-IRMC-CALL-DATETIME:19000101T001640\r\n"
        "END:VCARD\r\n",
        text);
    // Read back, the card is one, with the name as it was and one number.
    VTree* cards = VCardDecode(text.c_str());
    TASK_ASSERT(ASSERT_NE(cards, nullptr));
    EXPECT_EQ(cards->pNext, nullptr);
    int tels = 0;
    for (VObject* o = cards->pTop; o != nullptr; o = o->pSibling) {
      if (o->property == VCARD_TYPE_N) {
        EXPECT_STREQ(named.szName, o->pszValue[0]);
      }
      if (o->property == VCARD_TYPE_TEL) ++tels;
    }
    EXPECT_EQ(1, tels);
    CUlogSvcVcard::FreeVcard(cards);
  });
}

// The cards of a vCard text as vobject reads them, one line a card: its
// name's family part, its numbers and its call time (json), or the
// judge's error output.
std::string VobjectCards(const std::string& text) {
  const std::string py = hosttools::FindTool("/usr/bin/python3");
  if (py.empty()) {
    ADD_FAILURE() << hosttools::MissingTool("/usr/bin/python3");
    return "";
  }
  static const char kJudge[] =
      "import sys, json, vobject\n"
      "for c in vobject.readComponents(open(sys.argv[1], encoding='utf-8').read()):\n"
      "    n = c.contents.get('n', [])\n"
      "    t = c.contents.get('x-irmc-call-datetime', [])\n"
      "    print(json.dumps([n[0].value.family if n else None,\n"
      "                      [x.value for x in c.contents.get('tel', [])],\n"
      "                      t[0].value if t else None], ensure_ascii=False))\n";
  hosttools::TempDir dir("ulogvcard");
  const std::string script = dir.Path("judge.py"), in = dir.Path("cch.vcf");
  EXPECT_TRUE(hosttools::WriteHostFile(
      script, std::vector<unsigned char>(kJudge, kJudge + sizeof kJudge - 1)));
  EXPECT_TRUE(hosttools::WriteHostFile(in, std::vector<unsigned char>(text.begin(), text.end())));
  hosttools::CmdResult r = hosttools::RunArgs({py, script, in});
  EXPECT_EQ(0, r.status) << "python3-vobject (tools/deps.sh --tests installs it): " << r.out;
  return r.out;
}

TEST(UlogVcard, VobjectReadsEveryCardWithItsNameNumberAndCallTime) {
  RunUlog([]() {
    TASK_ASSERT(ASSERT_TRUE(FmCreateDir("/User/pb")));
    struct Entry {
      UlogLogType type;
      const char* number;
      const char* name;
      UINT32 start;
    };
    const Entry kEntries[] = {
        {ULOG_LOG_TERMINATED, "+441234", "J\xC3\xBCrgen M\xC3\xBCller; Jr., Esq.", 1000},
        {ULOG_LOG_MISSED, "5551234", "Ann\r\nTEL:999", 2000},
        {ULOG_LOG_ORIGINATED, "", "", 3000},
    };
    for (const Entry& e : kEntries) {
      UlogInfo i = Call(e.type, e.number, e.start, e.start + 5);
      std::strcpy(i.szName, e.name);
      Add(i);
    }
    TASK_ASSERT(ASSERT_TRUE(UlogMakeTotalVcardFileByType(ULOG_CONVERT_ALL_CALLS, "/User/pb")));
    // Newest first; each card holds only what its entry has.
    EXPECT_EQ(
        "[null, [], \"19000101T005000\"]\n"
        "[\"Ann\\r\\nTEL:999\", [\"5551234\"], \"19000101T003320\"]\n"
        "[\"J\xC3\xBCrgen M\xC3\xBCller; Jr., Esq.\", [\"+441234\"], \"19000101T001640\"]\n",
        VobjectCards(ReadText("/User/pb/cch.vcf")));
  });
}

}  // namespace
