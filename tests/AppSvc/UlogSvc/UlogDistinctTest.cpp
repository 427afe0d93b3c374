// Tests of the distinct and duplicate managers through the flat functions:
// adding and merging by counterpart, person ids across log types, the
// per-type limit and its evictions, the full history under each condensed
// entry with its own limit, temporary entries, updates by a record and
// voice-mail names from a card's record (texts without terminators), and
// the changes told to the call-log application.
#include <cstring>
#include <functional>
#include <string>

#include "UlogTestEnv.h"

namespace {

using namespace ulogtest;

TEST(UlogDistinct, RepeatedNumberMergesAndOtherTypesShareThePerson) {
  RunUlog([]() {
    UlogInfo a = Add(Call(ULOG_LOG_TERMINATED, "+4401234567890", 1000, 1060));
    UlogInfo b = Add(Call(ULOG_LOG_TERMINATED, "01234567890", 2000, 2030));
    UlogInfo c = Add(Call(ULOG_LOG_ORIGINATED, "1234567890", 3000, 3010));
    EXPECT_EQ(a.nDbIndex, b.nDbIndex);
    EXPECT_EQ(2, b.nSnCount);
    EXPECT_EQ(2000u, b.tmStart);
    EXPECT_NE(b.nDbIndex, c.nDbIndex);
    EXPECT_EQ(a.nPersonID, c.nPersonID);
    EXPECT_EQ("1|1|2|+4401234567890|34567890\n2|0|1|1234567890|34567890\n",
              Rows("select clogdbindex, logtype, sncount, lognumber, basicnumber from "
                   "UlogDistinctDbTable order by clogdbindex"));
    // The full history holds each call under its condensed entry.
    EXPECT_EQ("1|1|1\n2|1|1\n3|0|2\n",
              Rows("select clogdbindex, logtype, parentid from UlogDuplDbTable order by "
                   "clogdbindex"));
    EXPECT_EQ(2, b.nSnDbLastIndex);
    // The merge told an update and an add.
    EXPECT_EQ(4, Refreshes());
  });
}

TEST(UlogDistinct, ThirtyFirstCounterpartEvictsTheOldestOfItsTypeOnly) {
  RunUlog([]() {
    Add(Call(ULOG_LOG_ORIGINATED, "7000"));
    for (int i = 0; i < 30; i++) Add(Call(ULOG_LOG_MISSED, std::to_string(100 + i).c_str()));
    EXPECT_EQ(30, UlogGetCallLogCountEx(ULOG_LOG_MISSED));
    // A known number still evicts the oldest first, then merges.
    UlogInfo again = Add(Call(ULOG_LOG_MISSED, "115"));
    EXPECT_EQ(2, again.nSnCount);
    EXPECT_EQ("29|101\n", Rows("select count(*), min(lognumber) from UlogDistinctDbTable where "
                               "logtype = 2"));
    // The merge left room: the next counterpart fills it.
    Add(Call(ULOG_LOG_MISSED, "999"));
    EXPECT_EQ("30|101\n", Rows("select count(*), min(lognumber) from UlogDistinctDbTable where "
                               "logtype = 2"));
    EXPECT_EQ(1, UlogGetCallLogCountEx(ULOG_LOG_ORIGINATED));
    // The evicted entry took its history with it.
    EXPECT_EQ("0|1\n", Rows("select sum(lognumber = '100'), sum(lognumber = '101') from "
                            "UlogDuplDbTable"));
    // A temporary entry is added even with the type full.
    UlogInfo t = Call(ULOG_LOG_MISSED, "555");
    t.bTemporary = TRUE;
    t = Add(t);
    EXPECT_EQ(0, t.hLog);
    EXPECT_EQ(1, t.nSnCount);
    EXPECT_EQ(31, UlogGetCallLogCountEx(ULOG_LOG_MISSED));
  });
}

TEST(UlogDistinct, CountStopsAtThirtyAndNoNumberIsOneCounterpart) {
  RunUlog([]() {
    UlogInfo r;
    for (int i = 0; i < 31; i++) r = Add(Call(ULOG_LOG_TERMINATED, "0123456789"));
    EXPECT_EQ(30, r.nSnCount);
    // The history keeps 30 under the entry: the oldest of the type goes.
    EXPECT_EQ("30|2\n", Rows("select count(*), min(sortindex) from UlogDuplDbTable"));
    UlogInfo a = Add(Call(ULOG_LOG_MISSED, ""));
    UlogInfo b = Add(Call(ULOG_LOG_MISSED, ""));
    EXPECT_EQ(a.nDbIndex, b.nDbIndex);
    EXPECT_EQ(2, b.nSnCount);
  });
}

TEST(UlogDistinct, MessageOfALinkedContactCarriesItsDefaultNumber) {
  RunUlog([]() {
    const int key = AddContact("Ann", {"+447700900123", "0207"});
    UlogInfo m = Msg(ULOG_LOG_RECEIVED_MSG, "12345");
    m.nCtIndex = key;
    m.iStorageType = ULOG_STORAGE_PHONE;
    m = Add(m);
    EXPECT_STREQ("+447700900123", m.szNumber);
    EXPECT_EQ("+447700900123|00900123\n",
              Rows("select lognumber, basicnumber from UlogDistinctDbTable"));
    EXPECT_EQ(1u, UlogGetRcvMsgCounter());
  });
}

TEST(UlogDistinct, UpdatesOfAllMatchingEntriesAndVoiceMailNames) {
  RunUlog([]() {
    Add(Call(ULOG_LOG_ORIGINATED, "+4412345678"));
    Add(Call(ULOG_LOG_MISSED, "012345678"));
    Add(Call(ULOG_LOG_MISSED, "999"));
    UlogInfo named = Call(ULOG_LOG_ORIGINATED, "12345678");
    std::strcpy(named.szName, "Ann");
    EXPECT_TRUE(UlogSetAllCallLogInfo(ULOG_UPDATE_NAME, &named));
    EXPECT_EQ("+4412345678|Ann\n012345678|Ann\n999|\n",
              Rows("select lognumber, logname from UlogDistinctDbTable order by clogdbindex"));
    UlogMBDNInfo mb{};
    std::strcpy(mb.szAddress, "999");
    const WCHAR vm[] = {'V', 'M', 0};
    std::memcpy(mb.mszAlphaID, vm, sizeof vm);
    EXPECT_FALSE(IUlogSvcDistinctMgr::Instance()->UpdateNameByVoicemail(mb));
    EXPECT_TRUE(IUlogSvcDuplMgr::Instance()->UpdateNameByVoicemail(ULOG_LOG_MISSED, mb));
    mb.bUsed = TRUE;
    EXPECT_TRUE(UlogUpdateCallLogNameByVoicemail(&mb));
    EXPECT_TRUE(IUlogSvcDuplMgr::Instance()->UpdateNameByVoicemail(mb));
    EXPECT_EQ("VM|-1|-1\n", Rows("select logname, storagetype, ctindex from UlogDistinctDbTable "
                                 "where lognumber = '999'"));
    EXPECT_EQ("VM|-1\n", Rows("select logname, phonetype from UlogDuplDbTable "
                              "where lognumber = '999'"));
    ShowLines();
    EXPECT_FALSE(IUlogSvcDistinctMgr::Instance()->Delete(12345));
    EXPECT_EQ(1, Lines("CUlogSvcDistinctMgr::Delete: !ptr.IsValidPtr() failed."));
  });
}

TEST(UlogDistinct, AnUpdateRecordsNumberWithoutTerminatorIsComparedWithinItsField) {
  RunUlog([]() {
    Add(Call(ULOG_LOG_MISSED, "07700900123"));
    // The number fills its 81 bytes; its first 80 characters end in the
    // call's last eight digits. Read past its field, the name after it
    // would start a DTMF tail ('P') and the entry would not match.
    UlogInfo rec = Call(ULOG_LOG_MISSED, "");
    const std::string number = std::string(72, '4') + "00900123" + "9";
    ASSERT_EQ(sizeof rec.szNumber, number.size());
    std::memcpy(rec.szNumber, number.data(), sizeof rec.szNumber);
    std::strcpy(rec.szName, "Pat");
    EXPECT_TRUE(UlogSetAllCallLogInfo(ULOG_UPDATE_NAME, &rec));
    EXPECT_EQ("07700900123|Pat\n", Rows("select lognumber, logname from UlogDistinctDbTable"));
  });
}

TEST(UlogDistinct, AVoiceMailRecordWithoutTerminatorsIsReadWithinItsFields) {
  RunUlog([]() {
    Add(Call(ULOG_LOG_MISSED, "07700900999"));
    // The card's record fills both fields: 82 digits and 41 name
    // characters (U+0101, no zero byte), no terminator in either. The
    // number is taken as its first 80 characters (the length of a log's
    // number), whose last eight digits match the call; the name as its
    // first 40.
    UlogMBDNInfo mb{};
    mb.bUsed = TRUE;
    const std::string number = std::string(72, '1') + "00900999" + "77";
    ASSERT_EQ(sizeof mb.szAddress, number.size());
    std::memcpy(mb.szAddress, number.data(), sizeof mb.szAddress);
    for (WCHAR& c : mb.mszAlphaID) c = 0x0101;
    EXPECT_TRUE(UlogUpdateCallLogNameByVoicemail(&mb));
    EXPECT_TRUE(IUlogSvcDuplMgr::Instance()->UpdateNameByVoicemail(ULOG_LOG_MISSED, mb));
    std::string name;
    for (int i = 0; i < 40; ++i) name += "\xC4\x81";
    EXPECT_EQ(name + "|00900999\n", Rows("select logname, basicnumber from UlogDistinctDbTable"));
    EXPECT_EQ(name + "\n", Rows("select logname from UlogDuplDbTable"));
  });
}

// Writes the change kind of each announcement, with '-' when it passed no
// entry.
class KindRecorder : public IUlogObserver, public CUlogObject {
 public:
  BOOL Update(const CUlogSvcSubject* s, CUlogObject* pObject, const IUlogSvcFilter*) override {
    told += std::to_string((int)s->GetChangeType()) + (pObject != nullptr ? " " : "- ");
    return TRUE;
  }
  std::string told;
};

// Each change of the condensed view is announced once with its kind, and
// with the entry where it has one; an operation that finds nothing to
// change announces nothing.
TEST(UlogDistinct, EachChangeIsAnnouncedWithItsKind) {
  RunUlog([]() {
    IUlogSvcDistinctMgr* d = IUlogSvcDistinctMgr::Instance();
    KindRecorder rec;
    TASK_ASSERT(ASSERT_TRUE(d->GetSubject()->Attach(&rec, 1)));
    UlogMBDNInfo mb{};
    mb.bUsed = TRUE;
    std::strcpy(mb.szAddress, "111");
    const auto first = [d] { return CUlogPtr<CUlog>(d->GetFirstUlog(ULOG_LOG_MISSED)); };
    const struct {
      const char* what;
      std::function<BOOL()> run;
      BOOL result;
      const char* told;
    } steps[] = {
        {"new counterpart", [] { return Add(Call(ULOG_LOG_MISSED, "111")).nDbIndex > 0; }, TRUE,
         "0 "},
        {"merged", [] { return Add(Call(ULOG_LOG_MISSED, "111")).nDbIndex > 0; }, TRUE, "1 0 "},
        {"toolbar", [&] { return d->UpdateToolbarStatus(*first(), 1); }, TRUE, "5 "},
        {"all unread missed", [d] { return d->UpdateAllUnreadMissedStatus(0); }, TRUE, "6- "},
        {"unread missed of a number", [d] { return d->UpdateUnreadMissedStatusByNumber("111", 1); },
         TRUE, "7- "},
        {"voice-mail names", [&] { return d->UpdateNameByVoicemail(mb); }, TRUE, "3 "},
        {"voice-mail names of a type",
         [&] { return d->UpdateNameByVoicemail(ULOG_LOG_MISSED, mb); }, TRUE, "4 "},
        {"absent entry", [d] { return d->Delete(12345); }, FALSE, ""},
        {"basic number", [d] { return d->DeleteByBasicNumber("111"); }, TRUE, "13 "},
        {"another counterpart", [] { return Add(Call(ULOG_LOG_MISSED, "222")).nDbIndex > 0; }, TRUE,
         "0 "},
        {"deleted all of a type", [d] { return d->DeleteAll(ULOG_LOG_MISSED); }, TRUE, "15 "},
        {"deleted all", [d] { return d->DeleteAll(); }, TRUE, "15- "},
    };
    for (const auto& step : steps) {
      SCOPED_TRACE(step.what);
      rec.told.clear();
      EXPECT_EQ(step.result, step.run());
      EXPECT_EQ(step.told, rec.told);
    }
    EXPECT_TRUE(d->GetSubject()->Detach(&rec, 1));
  });
}

TEST(UlogDuplicate, ToolbarStatusOfOneHistoryEntryOnly) {
  RunUlog([]() {
    UlogInfo m = Call(ULOG_LOG_MISSED, "111");
    m.bToolbarOn = TRUE;
    Add(m);
    Add(m);
    CUlogPtr<CUlog> h(IUlogSvcDuplMgr::Instance()->GetUlogByUniqueID(1));
    TASK_ASSERT(ASSERT_TRUE(h.IsValidPtr()));
    EXPECT_TRUE(IUlogSvcDuplMgr::Instance()->UpdateToolbarStatus(*h, FALSE));
    EXPECT_EQ("1|0\n2|1\n", Rows("select clogdbindex, istoolbaron from UlogDuplDbTable"));
    EXPECT_EQ("1\n", Rows("select istoolbaron from UlogDistinctDbTable"));
    int n = 0;
    EXPECT_TRUE(UlogGetDuplLogToolbarOnCount(ULOG_LOG_MISSED, &n));
    EXPECT_EQ(1, n);
    // Marking every missed call read reaches the history too.
    EXPECT_TRUE(UlogSetAllUnreadMissedStatus(FALSE));
    EXPECT_EQ("0\n", Rows("select sum(istoolbaron) from UlogDuplDbTable"));
  });
}

}  // namespace
