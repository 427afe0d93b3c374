// Group membership: the timed batch of long phone selections (slices of
// 100, one callback, a cancel that keeps the first slice), a selection that
// changes nothing, the member counters of single joins and leaves, the
// default group reset, and the SIM side driven by the SIM phonebook.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "CtSimCard.h"
#include "CtTestEnv.h"
#include "EventMgr.h"
#include "simmodem/SimModem.h"

using namespace cttest;

namespace {

// The callback below appends each result here, so a test can check both what was reported and how
// often. It is shared by the tests, which clear it before they pass the callback.
std::vector<CtDbOpRet> gResults;
void Record(void*, CtDbOpRet r) { gResults.push_back(r); }

// 120 bare phone contacts, ids 0 to 119; ids 60 to 119 are members of
// group 1, whose counter says so.
void Members120() {
  // The default groups come first, because the update further down needs the row of group 1 to
  // exist.
  EXPECT_TRUE(CtDbGrpDefault());
  // The recursive part counts x from 0 to 119, and each value becomes one row. This fills the
  // table in a single statement, without the work CtDbCtAdd does for a contact.
  EXPECT_GE(
      Db2Query("insert into contact (id, devtype, group1) with recursive c(x) as (select 0 union "
               "all select x + 1 "
               "from c where x < 119) select x, 0, case when x >= 60 then 1 else 0 end from c"),
      0);
  // The rows were not added through the service, so the same ids are taken out of idx_contact by
  // hand.
  EXPECT_GE(Db2Query("delete from idx_contact where id < 120"), 0);
  EXPECT_GE(Db2Query("update groups set members = 60 where id = 1 and devtype = 0"), 0);
  Db2Commit();
}

// Processes the calling task's next event (a timer run); FALSE when none
// came within 20 ms of virtual time.
bool OneEvent() {
  // A selection's timer must fire within the 20 ms, or the caller takes the queue for empty.
  WmEvent ev;
  if (!WmReceiveEvent(20, &ev, nullptr)) return false;
  WmProcessEvent(&ev);
  return true;
}

// Ends after 20 ms without an event. A batch that sets its timer again for each slice is therefore
// run to its end.
void AllEvents() {
  while (OneEvent()) {
  }
}

TEST(CtMembership, LongSelectionRunsInSlicesOfAHundredWithOneCallback) {
  RunCt([]() {
    Members120();
    // The marks are indexed by contact key. The array is static, so it takes no room on the stack
    // but keeps its content, and it is cleared before use.
    static UINT8 marks[CT_RECORD_CNT_MAX];
    std::memset(marks, 0, sizeof marks);
    for (int i = 0; i < 60; i++) marks[i] = CT_MARK_JOIN;
    for (int i = 60; i < 120; i++) marks[i] = CT_MARK_LEAVE;
    gResults.clear();
    // The 120 is the number of changes, more than one slice holds. The call only sets up the work;
    // the table changes when the timer runs.
    TASK_ASSERT(
        ASSERT_TRUE(CtDbGrpChangeCtMemberEx2(1, CT_USE_TYPE_PHONE, marks, 120, Record, nullptr)));
    EXPECT_EQ("60", Value("select count(*) from contact where group1=1"))
        << "nothing before the first run";
    // The first run takes the marks of keys 0 to 99: 60 joins and 40 leaves. Of the old members 60
    // to 119, 20 are then still in the group.
    TASK_ASSERT(ASSERT_TRUE(OneEvent()));
    EXPECT_EQ("60", Value("select count(*) from contact where id < 60 and group1=1")) << "60 joins";
    EXPECT_EQ("20", Value("select count(*) from contact where id >= 60 and group1=1"))
        << "40 of 60 left";
    // No result is reported between slices; the one callback comes after the last.
    EXPECT_TRUE(gResults.empty());
    AllEvents();
    EXPECT_EQ((std::vector<CtDbOpRet>{CT_DB_OP_SUCCESS}), gResults);
    EXPECT_EQ("60|0\n", Rows("select (select count(*) from contact where id < 60 and group1=1), "
                             "(select count(*) from contact where id >= 60 and group1=1)"));
    // Sixty joined and sixty left, so the counter ends where it began, although the members are
    // all different.
    EXPECT_EQ("60", Value("select members from groups where id=1 and devtype=0"));
    // The rollback drops whatever was not committed, so a count that is still right afterwards
    // shows that the batch committed its work.
    Db2Rollback();
    EXPECT_EQ("60", Value("select count(*) from contact where id < 60 and group1=1"))
        << "committed at the end";
  });
}

TEST(CtMembership, CancelAfterTheFirstSliceKeepsItAndReportsTheCancel) {
  RunCt([]() {
    Members120();
    static UINT8 marks[CT_RECORD_CNT_MAX];
    std::memset(marks, 0, sizeof marks);
    for (int i = 0; i < 60; i++) marks[i] = CT_MARK_JOIN;
    for (int i = 60; i < 120; i++) marks[i] = CT_MARK_LEAVE;
    gResults.clear();
    TASK_ASSERT(
        ASSERT_TRUE(CtDbGrpChangeCtMemberEx2(1, CT_USE_TYPE_PHONE, marks, 120, Record, nullptr)));
    TASK_ASSERT(ASSERT_TRUE(OneEvent()));
    // The cancel itself returns FALSE. Its outcome comes through the callback, once the pending
    // timer event has been processed.
    EXPECT_FALSE(CtDbGrpCancelChangeCtMemberEx2());
    AllEvents();
    EXPECT_EQ((std::vector<CtDbOpRet>{CT_DB_OP_GRP_USER_CANCEL}), gResults);
    Db2Rollback();
    // The 60 joins and the 20 members not yet reached make 80. The cancel doesn't undo a slice
    // that has run, and the rollback before this shows that the slice was committed.
    EXPECT_EQ("80", Value("select count(*) from contact where group1=1"))
        << "the first 100 changes stay";
    EXPECT_EQ("80", Value("select members from groups where id=1 and devtype=0")) << "recounted";
    EXPECT_FALSE(OneEvent()) << "the timer is gone";
  });
}

TEST(CtMembership, ShortSelectionAndSelectionsThatChangeNothing) {
  RunCt([]() {
    Members120();
    static UINT8 marks[CT_RECORD_CNT_MAX];
    std::memset(marks, 0, sizeof marks);
    // The marks say stay for exactly the 60 members, with no join and no leave, so the number of
    // changes passed below is 0.
    for (int i = 60; i < 120; i++) marks[i] = CT_MARK_STAY;
    gResults.clear();
    // The counter is made wrong, so that the 60 seen later can only come from a recount.
    EXPECT_GE(Db2Query("update groups set members = 5 where id = 1 and devtype = 0"), 0);
    Db2Commit();
    EXPECT_TRUE(CtDbGrpChangeCtMemberEx2(1, CT_USE_TYPE_PHONE, marks, 0, Record, nullptr))
        << "as many stays as members: done at once";
    EXPECT_EQ((std::vector<CtDbOpRet>{CT_DB_OP_SUCCESS}), gResults);
    EXPECT_EQ("60", Value("select members from groups where id=1 and devtype=0")) << "recounted";
    // Now 59 stays stand against 60 members. With no join or leave marked, this is refused instead
    // of being taken as a removal.
    marks[60] = 0;
    EXPECT_FALSE(CtDbGrpChangeCtMemberEx(1, CT_USE_TYPE_PHONE, marks, Record, nullptr))
        << "fewer stays";
    // The one result is still that of the first call, since the list was not cleared in between.
    EXPECT_EQ(1u, gResults.size()) << "and no callback";
    EXPECT_FALSE(OneEvent()) << "nothing runs on a timer";
  });
}

TEST(CtMembership, CountersOfSingleJoinsAndLeavesAndTheDefaultGroup) {
  RunCt([]() {
    TASK_ASSERT(ASSERT_TRUE(CtDbGrpDefault()));
    // The contact has a number, a home page and a city but no e-mail, so that the counters can be
    // told apart.
    CtRecord r = Phone("Anna", {"0401"});
    std::strcpy(r.szHomePage[0], "http://anna.test");
    std::strcpy(r.postalInfo[0].szCity, "Town");
    r.bJoinGroup[2] = TRUE;
    TASK_ASSERT(ASSERT_TRUE(CtDbCtAdd(&r)));
    const char* counters =
        "select members, members_has_phone, members_has_email, members_has_phone_email, "
        "members_has_homepage, "
        "members_has_postal_address from groups where id=2 and devtype=0";
    // The third value counts members with an e-mail and is 0, yet the fourth is 1: one of phone
    // and e-mail is enough for the combined counter.
    EXPECT_EQ("1|1|0|1|1|1\n", Rows(counters));
    static UINT8 marks[CT_RECORD_CNT_MAX];
    std::memset(marks, 0, sizeof marks);
    // The contact joined when it was added, so this join finds it in the group already and must
    // not count it twice.
    marks[r.index] = CT_MARK_JOIN;
    EXPECT_TRUE(CtDbGrpChangeCtMemberEx(2, CT_USE_TYPE_PHONE, marks, nullptr, nullptr));
    EXPECT_EQ("1|1|0|1|1|1\n", Rows(counters)) << "joining again changes no counter";
    EXPECT_EQ("2", Value("select group_defaultindex from contact"));
    // Leaving takes the contact out of every counter it was in, and its default group falls back
    // to -1.
    EXPECT_TRUE(CtDbGrpDeleteCtMember(r.index, 2, CT_USE_TYPE_PHONE));
    EXPECT_EQ("0|0|0|0|0|0\n", Rows(counters));
    // The four characters taken are "-1|0", which leaves off the line end that Rows adds.
    EXPECT_EQ("-1|0", Rows("select group_defaultindex, group2 from contact").substr(0, 4));
    EXPECT_FALSE(CtDbGrpIsCtMember(r.index, 2, CT_USE_TYPE_PHONE));
    EXPECT_FALSE(CtDbGrpIsCtMember(1999, 2, CT_USE_TYPE_PHONE)) << "no such contact";
    std::memset(marks, 0, sizeof marks);
    marks[r.index] = CT_MARK_STAY;
    // The temporary vector of zero marks lives until the call returns, which is enough because
    // nothing is left to run later.
    EXPECT_FALSE(CtDbGrpRemoveCtMemberEx(
        2, CT_USE_TYPE_PHONE, std::vector<UINT8>(CT_RECORD_CNT_MAX, 0).data(), nullptr, nullptr))
        << "nothing chosen";
    // For a removal a stay mark counts as chosen. The contact has left the group already, and the
    // call still succeeds.
    EXPECT_TRUE(CtDbGrpRemoveCtMemberEx(2, CT_USE_TYPE_PHONE, marks, nullptr, nullptr));
  });
}

TEST(CtMembership, SimGroupsAreChangedByTheSimPhonebook) {
  RunCt([]() {
    Sim().InstallUsim(10);
    Sim().AddAdnRow(4, "Simon", "01");
    // The group has device type 1, so it is a SIM group and separate from a phone group with the
    // same id.
    EXPECT_GE(Db2Query("insert into groups (id, devtype, name, members) values (3, 1, 'Card', 0)"),
              0);
    Db2Commit();
    static UINT8 marks[CT_RECORD_CNT_MAX];
    std::memset(marks, 0, sizeof marks);
    // The number of modem calls is noted so that the refused selection can be shown to send none.
    const size_t calls = SimModemCalls().size();
    EXPECT_FALSE(CtDbGrpChangeCtMemberEx(3, CT_USE_TYPE_SIM, marks, Record, nullptr))
        << "no marked SIM contact";
    EXPECT_EQ(calls, SimModemCalls().size()) << "and nothing asked of the card";
    marks[4] = CT_MARK_JOIN;
    gResults.clear();
    TASK_ASSERT(ASSERT_TRUE(CtDbGrpChangeCtMemberEx(3, CT_USE_TYPE_SIM, marks, Record, nullptr)));
    // The card answers later, so the table and the callback may be checked only after the pending
    // SIM work has run.
    SimRunQuiet();
    // The card's group record of the contact names group 3 (id 4); the
    // table follows it.
    EXPECT_EQ(Bytes({4, 0, 0, 0, 0, 0, 0, 0, 0, 0}), cttest::Record(kUsimGrp, 10, 5));
    EXPECT_EQ("1|1\n", Rows("select (select group3 from contact where id=4 and devtype=1), "
                            "(select members from groups where id=3 and devtype=1)"));
    EXPECT_EQ(std::vector<CtDbOpRet>{CT_DB_OP_SUCCESS}, gResults);
    // The flags are indexed by group id, so the 1 at position 3 means group 3. The contact is in
    // it already and the member count stays 1.
    int join[10] = {0, 0, 0, 1, 0, 0, 0, 0, 0, 0};
    EXPECT_TRUE(CtDbGrpUpdateCtMemberSim(3, 4, join)) << "a second call finds the column set";
    EXPECT_EQ("1", Value("select members from groups where id=3 and devtype=1"));
    // The success only means that the request was taken; the card record and the table are checked
    // after the next run.
    EXPECT_TRUE(CtDbGrpDeleteCtMember(4, 3, CT_USE_TYPE_SIM));
    SimRunQuiet();
    // With no group left, the ten bytes are all zero. Record 5 belongs to contact 4, because the
    // card counts its records from one. The name is qualified since the callback in this file is
    // called Record too.
    EXPECT_EQ(Bytes(10, 0x00), cttest::Record(kUsimGrp, 10, 5));
    EXPECT_EQ("0|0\n", Rows("select (select group3 from contact where id=4 and devtype=1), "
                            "(select members from groups where id=3 and devtype=1)"));
  });
}

// A group is a phone or a SIM group: any other device type takes no member
// out, neither from the table nor from the card.
TEST(CtMembership, OnlyPhoneAndSimGroupsLoseMembers) {
  RunCt([]() {
    Sim().InstallUsim(10);
    Sim().AddAdnRow(4, "Simon", "01");
    TASK_ASSERT(ASSERT_TRUE(CtDbGrpDefault()));
    CtRecord r = Phone("Anna", {"0401"});
    r.bJoinGroup[2] = TRUE;
    TASK_ASSERT(ASSERT_TRUE(CtDbCtAdd(&r)));
    // The SIM contact is put in group 2 in the table, so each side has a member that a wrong
    // removal could take.
    EXPECT_GE(Db2Query("update contact set group2 = 1 where devtype = 1"), 0);
    Db2Commit();
    const size_t calls = SimModemCalls().size();
    capture::ExpectReports(ASSERTION_ASSERT,
                           "devtype == CT_USE_TYPE_PHONE || devtype == CT_USE_TYPE_SIM");
    for (CtDeviceType devtype : {CT_USE_TYPE_SIM_AND_PHONE, CT_USE_TYPE_NONE}) {
      EXPECT_FALSE(CtDbGrpDeleteCtMemberAll(2, devtype)) << devtype;
      EXPECT_FALSE(CtDbGrpDeleteCtMember(r.index, 2, devtype)) << devtype;
    }
    EXPECT_EQ(calls, SimModemCalls().size()) << "nothing asked of the card";
    EXPECT_EQ("1|1\n", Rows("select (select group2 from contact where devtype=0), "
                            "(select group2 from contact where devtype=1)"));
    int checks = 0;
    // Two device types with two calls each make four reports. More would mean that a call passed
    // the check on to another one that checks again.
    for (const capture::Report& rep : capture::ReportsOfKind(ASSERTION_ASSERT))
      checks += rep.expression == "devtype == CT_USE_TYPE_PHONE || devtype == CT_USE_TYPE_SIM";
    EXPECT_EQ(4, checks) << "one check a call";
  });
}

// A selection of a device type that is neither the phone's nor the SIM's
// walks the phone contacts, but the recount of such a group is refused and
// the callback says so, at once or after a batch alike.
TEST(CtMembership, SelectionsOfAnotherDeviceTypeReportTheRefusedRecount) {
  RunCt([]() {
    Members120();
    static UINT8 marks[CT_RECORD_CNT_MAX];
    std::memset(marks, 0, sizeof marks);
    // One join is handled at once, so the first two calls report before they return.
    marks[0] = CT_MARK_JOIN;
    gResults.clear();
    // The refused recount raises this assertion, which is announced for all three selections.
    capture::ExpectReports(ASSERTION_ASSERT, "FALSE");
    // The call returns TRUE although the recount fails, so a caller learns of the failure only
    // from the callback.
    EXPECT_TRUE(CtDbGrpChangeCtMemberEx(1, CT_USE_TYPE_SIM_AND_PHONE, marks, Record, nullptr));
    EXPECT_TRUE(CtDbGrpRemoveCtMemberEx(1, CT_USE_TYPE_SIM_AND_PHONE, marks, Record, nullptr));
    // Sixty joins and sixty leaves make 120 changes, enough to send the third selection through
    // the timed batch.
    for (int i = 0; i < 120; i++) marks[i] = i < 60 ? CT_MARK_JOIN : CT_MARK_LEAVE;
    TASK_ASSERT(ASSERT_TRUE(
        CtDbGrpChangeCtMemberEx2(1, CT_USE_TYPE_SIM_AND_PHONE, marks, 120, Record, nullptr)));
    AllEvents();
    EXPECT_EQ((std::vector<CtDbOpRet>{CT_DB_OP_GRP_ADD_MEMBER_FAIL, CT_DB_OP_GRP_ADD_MEMBER_FAIL,
                                      CT_DB_OP_GRP_ADD_MEMBER_FAIL}),
              gResults);
  });
}

}  // namespace
