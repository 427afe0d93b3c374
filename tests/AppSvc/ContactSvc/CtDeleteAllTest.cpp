// Deleting all contacts of a store and batches of phone contacts: the
// batch's rows, phone lines, group counters, ids, speed-dial slots and
// callbacks; the phone delete-all with its clean-up actions, the SIM
// contacts put back and the delete-all notice called once; the SIM and
// unknown storages.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "CtInternal.h"
#include "CtSimCard.h"
#include "CtTestEnv.h"

using namespace cttest;

namespace {

// The deleted records the change callbacks heard of: key and numbers.
std::vector<std::string> gDeleted;
BOOL RecordDeleted(const CtRecord* r, const CtRecord*, CtManipulateType type) {
  std::string s = type == CT_MANIPULATE_DELETE_ALL_IN_PHONE ? "all" : "";
  if (type == CT_MANIPULATE_DELETE && r != nullptr) {
    s = std::to_string(r->index) + ":" + r->szDisplayName;
    for (const CtPhoneInfo& p : r->phoneInfo)
      if (p.szNumber[0] != '\0') s += std::string(" ") + p.szNumber;
  }
  if (!s.empty()) gDeleted.push_back(s);
  return TRUE;
}

std::string Counters(int group) {
  return Rows(("select members, members_has_phone, members_has_email, members_has_phone_email, "
               "members_has_homepage, members_has_postal_address from groups where devtype=0 and "
               "id=" +
               std::to_string(group))
                  .c_str());
}

// Three phone contacts in group 2, each with two numbers and an e-mail, the
// second also with a homepage and a postal address; a speed-dial slot on
// the first; one SIM row.
void FillBatch() {
  EXPECT_GE(Db2Query("insert into groups (id, devtype, name) values (2, 0, 'g2')"), 0);
  Db2Commit();
  for (int i = 0; i < 3; i++) {
    CtRecord r = Phone(("P" + std::to_string(i)).c_str(), {("0300" + std::to_string(i)).c_str(),
                                                           ("0700" + std::to_string(i)).c_str()});
    std::strcpy(r.szEMail[0], "p@x.y");
    r.bJoinGroup[2] = 1;
    if (i == 1) {
      std::strcpy(r.szHomePage[0], "http://p1");
      std::strcpy(r.postalInfo[0].szCity, "Town");
    }
    EXPECT_TRUE(CtDbCtAdd(&r));
  }
  EXPECT_GE(Db2Query("insert into contact (id, devtype, display_name) values (4, 1, 'Sim')"), 0);
  Db2Commit();
  CtDbSdLoadTable();
  EXPECT_TRUE(CtDbSdAddRecord(3, CT_RECORD_TYPE_PHONE, 0, 1));
}

TEST(CtDeleteAll, BatchTakesItsContactsWithLinesCountersIdsSlotsAndEveryNumber) {
  RunCt([]() {
    FillBatch();
    EXPECT_EQ("3|3|3|3|1|1\n", Counters(2));
    EXPECT_EQ("1997", Value("select count(*) from idx_contact"));
    CtRegisterCtInfoManipulateCallback(RecordDeleted);
    EXPECT_EQ(3, CtDbCtDeletePhoneBulk(5));
    EXPECT_EQ(0, CtDbCtDeletePhoneBulk(5));
    EXPECT_EQ("1|Sim\n", Rows("select devtype, display_name from contact"));
    EXPECT_EQ("0", Value("select count(*) from phoneline"));
    EXPECT_EQ("0|0|0|0|0|0\n", Counters(2));
    EXPECT_EQ("2000", Value("select count(*) from idx_contact"));
    EXPECT_TRUE(CtDbSdIsEmpty(3));
    EXPECT_EQ("0", Value("select count(*) from speeddial"));
    EXPECT_EQ(
        (std::vector<std::string>{"0:P0 03000 07000", "1:P1 03001 07001", "2:P2 03002 07002"}),
        gDeleted);
    int n = -7;
    EXPECT_EQ(nullptr, CtGetSearchedNumberInfoSet("0300", &n));
    EXPECT_EQ(-7, n);
    capture::ExpectReports(ASSERTION_ASSERT);
    EXPECT_EQ(-1, CtDbCtDeletePhoneBulk(0));
  });
}

TEST(CtDeleteAll, PhoneDeleteAllPutsTheSimContactsBackAndNotifiesOnce) {
  RunCt([]() {
    Sim().Install(5);
    Sim().AddAdnRow(1, "S1", "0111");
    FillBatch();
    Neighbours().smlReady = TRUE;
    Neighbours().smlCalls.clear();
    Neighbours().clogStorages.clear();
    gDeleted.clear();
    CtRegisterCtInfoManipulateCallback(RecordDeleted);
    static std::vector<CtDbOpRet> notes;
    TASK_ASSERT(ASSERT_TRUE(CtDbCtDeleteAllEx(
        VIEW_IN_PHONE, [](void*, CtDbOpRet r) { notes.push_back(r); }, nullptr)));
    EXPECT_EQ(std::vector<CtDbOpRet>{CT_DB_OP_SUCCESS}, notes);
    EXPECT_EQ("1|S1\n", Rows("select devtype, display_name from contact order by devtype"));
    EXPECT_EQ("1|0111\n", Rows("select devtype, ph_num from phoneline"));
    EXPECT_EQ("0|0|0|0|0|0\n", Counters(2));
    EXPECT_EQ("2000", Value("select count(*) from idx_contact"));
    EXPECT_EQ("0", Value("select count(*) from speeddial where devtype=0"));
    EXPECT_EQ(std::vector<std::string>{"all"}, gDeleted);
    EXPECT_EQ((std::vector<std::string>{"deleteall", "save"}), Neighbours().smlCalls);
    EXPECT_EQ(std::vector<int>{CLOG_STORAGE_PHONE}, Neighbours().clogStorages);
    EXPECT_EQ(0, gCtSvcInfo.recordCount[CT_CNT_PHONE]);
    // A second delete-all without a new registration tells nobody.
    TASK_ASSERT(ASSERT_TRUE(CtDbCtDeleteAll(VIEW_IN_PHONE)));
    EXPECT_EQ(1u, notes.size());
    SimRunQuiet();
  });
}

// The phone lines go with every contact, so the SIM contacts put back get
// theirs again also when the card is the one seen before (its digest
// unchanged, which the rebuild after a card load waits for).
TEST(CtDeleteAll, PhoneDeleteAllOfAnUnchangedCardGivesTheSimContactsTheirLinesBack) {
  RunCt([]() {
    Sim().Install(5);
    Sim().AddAdnRow(1, "S1", "0111");
    FillBatch();
    TASK_ASSERT(ASSERT_TRUE(_CtSvcSetSHA1()));
    TASK_ASSERT(ASSERT_TRUE(_CtSvcIsSameSHA1()));
    TASK_ASSERT(ASSERT_FALSE(_CtSvcWasSHA1Changed()));
    TASK_ASSERT(ASSERT_TRUE(CtDbCtDeleteAll(VIEW_IN_PHONE)));
    EXPECT_EQ("1|S1\n", Rows("select devtype, display_name from contact"));
    EXPECT_EQ("1|0111\n", Rows("select devtype, ph_num from phoneline"));
    int n = 0;
    CtSearchedNumberInfo* hits = CtGetSearchedNumberInfoSet("0111", &n);
    TASK_ASSERT(ASSERT_NE(nullptr, hits));
    EXPECT_EQ(1, n);
    EXPECT_STREQ("S1", hits[0].szName);
    MemFree(hits);
    SimRunQuiet();
  });
}

// A batch whose last step fails takes nothing: rows, phone lines, group
// counters and speed-dial slots stay as they were.
TEST(CtDeleteAll, FailedBatchLeavesEverythingAsItWas) {
  RunCt([]() {
    FillBatch();
    EXPECT_GE(Db2Query("drop table idx_contact"), 0);
    Db2Commit();
    EXPECT_EQ(-1, CtDbCtDeletePhoneBulk(5));
    EXPECT_EQ("3", Value("select count(*) from contact where devtype=0"));
    EXPECT_EQ("6", Value("select count(*) from phoneline"));
    EXPECT_EQ("3|3|3|3|1|1\n", Counters(2));
    EXPECT_FALSE(CtDbSdIsEmpty(3));
  });
}

// A clean-up action that fails is tried again by every later step, so the
// actions after it are left undone while the delete-all still answers
// TRUE; a failing first statement answers FALSE and tells the callback.
TEST(CtDeleteAll, FailedActionHoldsTheRestAndAFailedTruncateTellsTheCallback) {
  RunCt([]() {
    FillBatch();
    EXPECT_GE(Db2Query("drop table groups"), 0);
    Db2Commit();
    gDeleted.clear();
    CtRegisterCtInfoManipulateCallback(RecordDeleted);
    TASK_ASSERT(ASSERT_TRUE(CtDbCtDeleteAll(VIEW_IN_PHONE)));
    EXPECT_EQ("0", Value("select count(*) from contact"));
    EXPECT_EQ("0", Value("select count(*) from phoneline"));
    EXPECT_EQ("1", Value("select count(*) from speeddial")) << "action 2 never ran";
    EXPECT_TRUE(gDeleted.empty()) << "action 5 never ran";
    EXPECT_GE(Db2Query("drop table contact"), 0);
    Db2Commit();
    static std::vector<CtDbOpRet> notes;
    for (CtViewStorage storage : {VIEW_IN_PHONE, VIEW_IN_ALL}) {
      notes.clear();
      const size_t simCalls = SimModemCalls().size();
      EXPECT_FALSE(CtDbCtDeleteAllEx(
          storage, [](void*, CtDbOpRet r) { notes.push_back(r); }, nullptr))
          << storage;
      EXPECT_EQ(std::vector<CtDbOpRet>{CT_DB_OP_CT_DELETE_ALL_FAIL}, notes) << storage;
      EXPECT_EQ(simCalls, SimModemCalls().size()) << storage;
    }
    EXPECT_FALSE(CtDbCtDeleteAll(VIEW_IN_ALL));
  });
}

TEST(CtDeleteAll, SimStorageAnswersFalseAndTheCallbackHearsTheEnd) {
  RunCt([]() {
    Sim().Install(5);
    Sim().AddAdnRow(2, "S2", "0222");
    static std::vector<CtDbOpRet> notes;
    EXPECT_FALSE(CtDbCtDeleteAllEx(
        VIEW_IN_SIM, [](void*, CtDbOpRet r) { notes.push_back(r); }, nullptr));
    TASK_ASSERT(ASSERT_TRUE(SimRunUntil([] { return !notes.empty(); })));
    EXPECT_EQ(std::vector<CtDbOpRet>{CT_DB_OP_SUCCESS}, notes);
    EXPECT_EQ(Bytes(28, 0xFF), Record(kEfAdn, 28, 3));
    EXPECT_EQ("0", Value("select count(*) from contact"));
    EXPECT_FALSE(CtDbCtDeleteAll(VIEW_IN_SIM));
    SimRunQuiet();
    capture::ExpectReports(ASSERTION_ASSERT, "iewType < VIEW_END");
    EXPECT_FALSE(CtDbCtDeleteAllEx(VIEW_END, nullptr, nullptr));
    EXPECT_FALSE(CtDbCtDeleteAll(VIEW_END));
  });
}

}  // namespace
