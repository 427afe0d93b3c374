// Copy and move between phone, SIM and FDN: phone contacts handed to the
// SIM phonebook at its free entries, SIM and FDN entries added to the phone
// with their defaults reset, the move telling the widgets before the add
// with the next free phone id, the phone limit, and a key list that stops
// at its first missing key.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "CtSimCard.h"
#include "CtTestEnv.h"

using namespace cttest;

namespace {

// Starts from a phone record built by Phone and turns it into a SIM or FDN one. The index is the
// row key the tests later pass to the copy and move calls, and -1 marks that no default number is
// chosen.
CtRecord SimRecord(int index, const char* name, const char* number, CtRecordType type) {
  CtRecord r = Phone(name, {number});
  std::strcpy(r.szFirstName, name);
  std::strcpy(r.szLFDisplayName, name);
  r.recordType = type;
  r.index = index;
  r.defaultPhoneIndex = -1;
  return r;
}

TEST(CtCopyMove, PhoneToSimTakesTheFreeEntriesAndLeavesThePhoneContact) {
  RunCt([]() {
    // The ADN file gets four entries. SetAdn counts from 0 while Record counts from 1, so filling
    // entry 0 here makes record 2 the first free one.
    Sim().Install(4, 3, 0);
    Sim().SetAdn(0, "Used", "01");
    CtRecord a = Phone("Anna", {"0401", "0402", "0403", "0404", "0405"});
    std::strcpy(a.szEMail[0], "anna@mail.test");
    TASK_ASSERT(ASSERT_TRUE(CtDbCtAdd(&a)));
    CtRecord b = Phone("Bert", {"0501"});
    TASK_ASSERT(ASSERT_TRUE(CtDbCtAdd(&b)));
    int keys[2] = {a.index, b.index};
    // One write runs at a time: the second copy is refused while the card
    // has not taken the first.
    EXPECT_FALSE(CtDbCtCopyPhone2Sim(keys, 2, CT_RECORD_TYPE_PHONE, CT_RECORD_TYPE_ADN));
    // Lets the pending card write finish; until then the record bytes can't be checked and a
    // further copy would be refused.
    SimRunQuiet();
    EXPECT_EQ(Xdn("Anna", "0401"), Record(kEfAdn, 28, 2)) << "the first free ADN entry";
    EXPECT_EQ(Bytes(28, 0xFF), Record(kEfAdn, 28, 3));
    // Passes only Bert's key, since Anna's entry is already on the card and the whole list would
    // ask for her again.
    EXPECT_TRUE(CtDbCtCopyPhone2Sim(keys + 1, 1, CT_RECORD_TYPE_PHONE, CT_RECORD_TYPE_ADN));
    SimRunQuiet();
    EXPECT_EQ(Xdn("Bert", "0501"), Record(kEfAdn, 28, 3));
    EXPECT_EQ("Anna|0405|anna@mail.test\n", Rows("select display_name, ph_num4, email0 from "
                                                 "contact where devtype=0 order by id limit 1"))
        << "the phone contact stays as it was";
    // SIM rows are keyed by the zero-based entry, so record 2 became id 1 and record 3 became id
    // 2.
    EXPECT_EQ("1|Anna\n2|Bert\n",
              Rows("select id, display_name from contact where devtype=1 order by id"));

    // FDN has its own file, so the search for a free entry starts over there and finds record 1
    // even though the ADN file is nearly full.
    EXPECT_TRUE(CtDbCtCopyPhone2Sim(keys, 1, CT_RECORD_TYPE_PHONE, CT_RECORD_TYPE_FDN));
    SimRunQuiet();
    EXPECT_EQ(Xdn("Anna", "0401"), Record(kEfFdn, 28, 1)) << "the first free FDN entry";

    // Takes the last of the four ADN entries. The snapshot on the next line comes after this, so a
    // difference found later could only come from the refused copy.
    Sim().SetAdn(3, "Full", "09");
    const Bytes before = SimNetFile(kEfAdn);
    EXPECT_FALSE(CtDbCtCopyPhone2Sim(keys, 2, CT_RECORD_TYPE_PHONE, CT_RECORD_TYPE_ADN))
        << "a full SIM file";
    SimRunQuiet();
    EXPECT_EQ(before, SimNetFile(kEfAdn)) << "nothing is asked of a full SIM";
  });
}

TEST(CtCopyMove, SimAndFdnEntriesBecomePhoneContactsWithTheirDefaultsReset) {
  RunCt([]() {
    Sim().Install();
    CtRecord s = SimRecord(3, "Simon", "0123456789", CT_RECORD_TYPE_ADN);
    TASK_ASSERT(ASSERT_TRUE(CtDbCtAddSim(&s)));
    // An empty number covers the case where there is no slot that could be the default.
    CtRecord n = SimRecord(4, "Nonumber", "", CT_RECORD_TYPE_ADN);
    std::strcpy(n.szMemo, "m");
    TASK_ASSERT(ASSERT_TRUE(CtDbCtAddSim(&n)));
    CtRecord f = SimRecord(1, "Fixed", "112", CT_RECORD_TYPE_FDN);
    TASK_ASSERT(ASSERT_TRUE(CtDbCtAddSim(&f)));
    int sims[2] = {3, 4};
    EXPECT_TRUE(CtDbCtCopySim2Phone(sims, 2));
    // FDN entries live in fdn_contact with keys of their own, so key 1 here has nothing to do with
    // the SIM keys above.
    int fdns[1] = {1};
    EXPECT_TRUE(CtDbCtCopyFDN2Phone(fdns, 1));
    // The copy hands the add -1 as the default slot of a contact without a
    // number; the add's normalisation stores slot 0 for it.
    EXPECT_EQ(
        "Simon|0123456789|0|-1|-1|-1|-1\n"
        "Nonumber||0|-1|-1|-1|-1\n"
        "Fixed|112|0|-1|-1|-1|-1\n",
        Rows("select display_name, ph_num0, ph_defaultindex, group_defaultindex, "
             "vcall_defaultindex, "
             "mms_defaultindex, email_defaultindex from contact where devtype=0 order by id"));
    EXPECT_EQ("2", Value("select count(*) from contact where devtype=1"))
        << "a copy leaves the source";
    EXPECT_EQ("1", Value("select count(*) from fdn_contact"));
    EXPECT_EQ(3, CtDbCtGetCnt(VIEW_IN_PHONE));
  });
}

TEST(CtCopyMove, AListStopsAtItsFirstMissingKeyAndArgumentsAreChecked) {
  RunCt([]() {
    Sim().Install();
    CtRecord s = SimRecord(3, "Simon", "01", CT_RECORD_TYPE_ADN);
    TASK_ASSERT(ASSERT_TRUE(CtDbCtAddSim(&s)));
    CtRecord t = SimRecord(5, "Tom", "02", CT_RECORD_TYPE_ADN);
    TASK_ASSERT(ASSERT_TRUE(CtDbCtAddSim(&t)));
    // Key 4 has no row: 3 is copied, 4 fails and ends the loop, and 5 is never reached although
    // Tom exists.
    int keys[3] = {3, 4, 5};
    EXPECT_FALSE(CtDbCtCopySim2Phone(keys, 3));
    EXPECT_EQ("Simon\n", Rows("select display_name from contact where devtype=0"))
        << "the first key stays copied";
    // An empty list counts as success and adds nothing.
    EXPECT_TRUE(CtDbCtCopySim2Phone(keys, 0));
    // The expected reports must be announced before the calls that raise them. The negative count
    // trips the first and still answers TRUE; the null list trips the second and answers FALSE.
    capture::ExpectReports(ASSERTION_ASSERT, "recCnt >= 0");
    capture::ExpectReports(ASSERTION_ASSERT, "(cid != NULL)");
    EXPECT_TRUE(CtDbCtCopySim2Phone(keys, -1));
    EXPECT_FALSE(CtDbCtMoveSim2Phone(nullptr, 1));
    EXPECT_EQ(1, CtDbCtGetCnt(VIEW_IN_PHONE));
  });
}

TEST(CtCopyMove, MoveTellsTheWidgetsBeforeTheAddAndKeepsTheSource) {
  RunCt([]() {
    Sim().Install();
    CtRecord s = SimRecord(3, "Simon", "01", CT_RECORD_TYPE_ADN);
    TASK_ASSERT(ASSERT_TRUE(CtDbCtAddSim(&s)));
    CtRecord f = SimRecord(2, "Fixed", "112", CT_RECORD_TYPE_FDN);
    TASK_ASSERT(ASSERT_TRUE(CtDbCtAddSim(&f)));
    CtRecord p = Phone("Anna", {"0401"});
    TASK_ASSERT(ASSERT_TRUE(CtDbCtAdd(&p)));
    // Drops what the set-up adds may have posted, so that position 0 below is the first event of
    // the move.
    Neighbours().widgetEvents.clear();
    // idx_contact holds the free phone ids and an add takes the lowest. It has to be read before
    // the move, which uses that id up.
    int next = std::stoi(Value("select min(id) from idx_contact"));
    int keys[1] = {3};
    EXPECT_TRUE(CtDbCtMoveSim2Phone(keys, 1));
    // The move's notice (birthday, top five) comes before the add's
    // birthday notice.
    TASK_ASSERT(ASSERT_GE(Neighbours().widgetEvents.size(), 3u));
    EXPECT_EQ("onWidgetBirthdayChange", Neighbours().widgetEvents[0]);
    EXPECT_EQ("onWidgetTop5UserAdd", Neighbours().widgetEvents[1]);
    EXPECT_EQ("onWidgetBirthdayChange", Neighbours().widgetEvents[2]);
    char sql[96];
    std::snprintf(sql, sizeof sql, "select display_name from contact where devtype=0 and id=%d",
                  next);
    EXPECT_EQ("Simon", Value(sql))
        << "the id given to the other applications is the one the add takes";
    EXPECT_EQ("1", Value("select count(*) from contact where devtype=1 and id=3"))
        << "the source stays";
    int fdns[1] = {2};
    EXPECT_TRUE(CtDbCtMoveFDN2Phone(fdns, 1));
    // Anna, Simon and Fixed: each move added one phone contact.
    EXPECT_EQ(3, CtDbCtGetCnt(VIEW_IN_PHONE));
  });
}

TEST(CtCopyMove, AFullPhoneTakesNothingMore) {
  RunCt([]() {
    Sim().Install();
    CtRecord s = SimRecord(3, "Simon", "01", CT_RECORD_TYPE_ADN);
    TASK_ASSERT(ASSERT_TRUE(CtDbCtAddSim(&s)));
    // The recursion yields 0 to 1998, which is 1999 phone rows, one short of the limit of 2000.
    EXPECT_GE(Db2Query("insert into contact (id, devtype) with recursive c(x) as (select 0 union "
                       "all select x + 1 "
                       "from c where x < 1998) select x, 0 from c"),
              0);
    // The rows were inserted directly, so their ids must be taken out of the free list by hand.
    // Only 1999 stays free; otherwise the next add would pick an id already in use.
    EXPECT_GE(Db2Query("delete from idx_contact where id < 1999"), 0);
    Db2Commit();
    TASK_ASSERT(ASSERT_EQ(1999, CtDbCtGetCnt(VIEW_IN_PHONE)));
    // The same existing key twice: the first copy becomes contact 2000, and the second can't fail
    // for a missing source, only for the limit.
    int keys[2] = {3, 3};
    EXPECT_FALSE(CtDbCtCopySim2Phone(keys, 2)) << "the second copy finds the phone full";
    EXPECT_EQ(2000, CtDbCtGetCnt(VIEW_IN_PHONE));
    EXPECT_FALSE(CtDbCtMoveSim2Phone(keys, 1));
    EXPECT_EQ(2000, CtDbCtGetCnt(VIEW_IN_PHONE));
  });
}

}  // namespace
