// SIM phonebook edit completion: a contact moved to another record (the
// old record deleted, the new one written, the rows following), the
// delete-all record by record, the removal of a group or number type after
// the records that use it, a delete while a bulk operation is stopped, and
// the database mirror's modes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "CtSimCard.h"
#include "simmodem/SimModem.h"

using namespace cttest;

namespace {

TEST(CtSimEdit, ContactMovedToAnotherRecordIsDeletedThenWrittenAgain) {
  RunCt([]() {
    InsertSimCard(GsmCard());
    SetRecordFile(kEfAdn, 28, File(6, 28, {{}, {}, Xdn("Old", "0222")}));
    TASK_ASSERT(ASSERT_EQ(CT_LOAD_MEMORY_SUCCESS, LoadPhonebook()));
    DbResults().clear();
    const size_t mark = SimModemCalls().size();
    CtRecord r = Phone("Moved", {"0444"});
    r.recordType = CT_RECORD_TYPE_ADN;
    r.index = 4;
    TASK_ASSERT(ASSERT_TRUE(CtDbCtUpdateEx(2, CT_RECORD_TYPE_ADN, &r, RecordDbResult, nullptr)));
    SimRunQuiet();
    EXPECT_EQ((std::vector<std::string>{"6F3A rec 3", "6F3A rec 5"}), RecordUpdates(mark));
    EXPECT_EQ(Bytes(28, 0xFF), Record(kEfAdn, 28, 3));
    EXPECT_EQ(Xdn("Moved", "0444"), Record(kEfAdn, 28, 5));
    EXPECT_EQ(std::vector<int>{CT_DB_OP_SUCCESS}, DbResults());
    EXPECT_EQ("4|Moved|0444\n", Rows("select id, display_name, ph_num0 from contact"));
  });
}

TEST(CtSimEdit, DeleteAllTakesTheUsedRecordsInTurnAndAnEmptyFileEndsAtOnce) {
  RunCt([]() {
    InsertSimCard(GsmCard());
    std::vector<Bytes> used(8);
    used[3] = Xdn("Three", "03");
    used[7] = Xdn("Seven", "07");
    SetRecordFile(kEfAdn, 28, File(9, 28, used));
    TASK_ASSERT(ASSERT_EQ(CT_LOAD_MEMORY_SUCCESS, LoadPhonebook()));
    EXPECT_EQ("2", Value("select count(*) from contact"));
    CtDbRegisterNotifyCb(RecordDbResult, nullptr);
    DbResults().clear();
    size_t mark = SimModemCalls().size();
    TASK_ASSERT(ASSERT_TRUE(CtSimRequest(CT_DELETE_ALL_ADN_RECORD, 0, nullptr)));
    SimRunQuiet();
    EXPECT_EQ((std::vector<std::string>{"6F3A rec 4", "6F3A rec 8"}), RecordUpdates(mark));
    EXPECT_EQ(std::vector<int>{CT_DB_OP_SUCCESS}, DbResults());
    EXPECT_EQ(0, CtSimGetStateInfo()->bDeleteAllSim);
    EXPECT_EQ("0", Value("select count(*) from contact"));
    EXPECT_EQ(9, CtSimGetStateInfo()->simInfo[CT_SIM_ADN].recordCount)
        << "the file keeps its records";
    EXPECT_EQ(0, CtSimGetStatusType(CT_SIM_STATUS_USED_RECORD_CNT));
    // Nothing left to delete.
    DbResults().clear();
    mark = SimModemCalls().size();
    TASK_ASSERT(ASSERT_TRUE(CtSimRequest(CT_DELETE_ALL_ADN_RECORD, 0, nullptr)));
    EXPECT_EQ(std::vector<int>{CT_DB_OP_SUCCESS}, DbResults());
    EXPECT_EQ(0, CtSimGetStateInfo()->bDeleteAllSim);
    SimRunQuiet();
    EXPECT_TRUE(RecordUpdates(mark).empty());
  });
}

// A USIM with group names 1 "Work" and 2 "Club", number types 1 "Fax" and
// 2 "Pager", and Anna (record 1) in group 1 with a fax number.
void UsimWithGroupsAndTypes() {
  InsertSimCard(Usim());
  SetRecordFile(kEfPbr, 64,
                File(1, 64,
                     {Pbr({{0xC0, kUsimAdn, 1}, {0xC4, kUsimAnr, 2}, {0xC6, kUsimGrp, 5}}, {},
                          {{0xC8, kUsimGas, 6}, {0xC7, kUsimAas, 7}})}));
  SetRecordFile(kUsimAdn, 28, File(3, 28, {Xdn("Anna", "0100")}));
  SetRecordFile(kUsimAnr, 15, File(3, 15, {Anr(1, "0111")}));
  SetRecordFile(kUsimGrp, 4, File(3, 4, {{1, 0, 0, 0}}, 0x00));
  SetRecordFile(kUsimGas, 12, File(3, 12, {Text("Work", 12), Text("Club", 12)}));
  SetRecordFile(kUsimAas, 12, File(3, 12, {Text("Fax", 12), Text("Pager", 12)}));
  TASK_ASSERT(ASSERT_EQ(CT_LOAD_MEMORY_SUCCESS, LoadPhonebook()));
}

// A bulk operation of the contacts database that is stopped takes no
// answer: a delete of a SIM contact made meanwhile ends on the card and in
// the table without a result to its caller; once the operation is closed
// the caller hears of its delete again.
TEST(CtSimEdit, DeleteWhileABulkOperationIsStoppedTellsNoCaller) {
  RunCt([]() {
    InsertSimCard(GsmCard());
    SetRecordFile(kEfAdn, 28, File(4, 28, {Xdn("One", "01"), Xdn("Two", "02")}));
    TASK_ASSERT(ASSERT_EQ(CT_LOAD_MEMORY_SUCCESS, LoadPhonebook()));
    CtRecord p = Phone("Phone", {"0300"});
    TASK_ASSERT(ASSERT_TRUE(CtDbCtAdd(&p)));
    CtDbBulkOpInit();
    const HDB h = CtDbBulkOpOpen(DB_BO_CT_DELETE_PHONE, nullptr, nullptr);
    CtDbBulkOpExec(h);
    TASK_ASSERT(ASSERT_TRUE(CtDbBulkOpStop(h)));
    struct Case {
      const char* what;
      int key;
      std::vector<int> results;
    } cases[] = {{"bulk operation stopped", 0, {}},
                 {"bulk operation closed", 1, {CT_DB_OP_SUCCESS}}};
    for (const Case& c : cases) {
      if (c.key == 1) TASK_ASSERT(ASSERT_TRUE(CtDbBulkOpClose(h)));
      DbResults().clear();
      TASK_ASSERT(ASSERT_TRUE(CtDbCtDeleteEx(c.key, CT_RECORD_TYPE_ADN, RecordDbResult, nullptr))
                  << c.what);
      SimRunQuiet();
      EXPECT_EQ(Bytes(28, 0xFF), Record(kEfAdn, 28, c.key + 1)) << c.what;
      EXPECT_EQ(c.results, DbResults()) << c.what;
    }
    EXPECT_EQ("Phone\n", Rows("select display_name from contact")) << "both SIM rows gone";
  });
}

TEST(CtSimEdit, GroupIsRemovedFromItsMembersBeforeItsName) {
  RunCt([]() {
    UsimWithGroupsAndTypes();
    EXPECT_EQ("0|Work\n1|Club\n", Rows("select id, name from groups where devtype=1 order by id"));
    EXPECT_EQ("1\n", Rows("select group0 from contact where id=0"));
    DbResults().clear();
    size_t mark = SimModemCalls().size();
    CtGroupRecord g{};
    g.devtype = CT_USE_TYPE_SIM;
    g.index = 1;
    TASK_ASSERT(ASSERT_TRUE(CtDbGrpDeleteEx(&g, RecordDbResult, nullptr)));
    SimRunQuiet();
    EXPECT_EQ(std::vector<std::string>{"4F4C rec 2"}, RecordUpdates(mark)) << "no member";
    EXPECT_EQ(Bytes(12, 0xFF), Record(kUsimGas, 12, 2));
    EXPECT_EQ(std::vector<int>{CT_DB_OP_SUCCESS}, DbResults());
    DbResults().clear();
    mark = SimModemCalls().size();
    g.index = 0;
    TASK_ASSERT(ASSERT_TRUE(CtDbGrpDeleteEx(&g, RecordDbResult, nullptr)));
    SimRunQuiet();
    EXPECT_EQ((std::vector<std::string>{"4F26 rec 1", "4F4C rec 1"}), RecordUpdates(mark));
    EXPECT_EQ(Bytes({0, 0, 0, 0}), Record(kUsimGrp, 4, 1));
    EXPECT_EQ(Bytes(12, 0xFF), Record(kUsimGas, 12, 1));
    EXPECT_EQ(std::vector<int>{CT_DB_OP_SUCCESS}, DbResults());
    EXPECT_EQ("", Rows("select id from groups where devtype=1"));
    EXPECT_EQ("0\n", Rows("select group0 from contact where id=0"));
    EXPECT_EQ(Xdn("Anna", "0100"), Record(kUsimAdn, 28, 1)) << "the contact stays";
  });
}

TEST(CtSimEdit, NumberTypeIsRemovedFromItsNumbersBeforeItsName) {
  RunCt([]() {
    UsimWithGroupsAndTypes();
    DbResults().clear();
    size_t mark = SimModemCalls().size();
    TASK_ASSERT(ASSERT_TRUE(CtSimDeleteSimPhoneType(1, RecordDbResult, nullptr)));
    SimRunQuiet();
    EXPECT_EQ(std::vector<std::string>{"4F4D rec 2"}, RecordUpdates(mark)) << "no number uses it";
    EXPECT_EQ(std::vector<int>{CT_DB_OP_SUCCESS}, DbResults());
    DbResults().clear();
    mark = SimModemCalls().size();
    TASK_ASSERT(ASSERT_TRUE(CtSimDeleteSimPhoneType(0, RecordDbResult, nullptr)));
    SimRunQuiet();
    EXPECT_EQ((std::vector<std::string>{"4F40 rec 1", "4F4D rec 1"}), RecordUpdates(mark));
    EXPECT_EQ(std::vector<int>{CT_DB_OP_SUCCESS}, DbResults());
    EXPECT_EQ(Bytes(12, 0xFF), Record(kUsimAas, 12, 1));
    CtSimRecord r;
    TASK_ASSERT(ASSERT_TRUE(CtSimGetRecord(CT_SIM_ADN, 0, &r)));
    EXPECT_STREQ("0111", r.anrRecord[0].szNumber) << "the number stays";
    EXPECT_EQ(-1, r.anrRecord[0].aasIndex);
    EXPECT_EQ(0, CtSimGetStatusType(CT_SIM_STATUS_USED_AAS_CNT));
    EXPECT_FALSE(CtSimisUsedSimPhoneType(0));
  });
}

TEST(CtSimEdit, NumberTypeTheCardCannotReadFailsToItsCaller) {
  RunCt([]() {
    UsimWithGroupsAndTypes();
    DbResults().clear();
    TASK_ASSERT(ASSERT_TRUE(CtSimReadNewSimPhoneType(1, RecordDbResult, nullptr)));
    SimRunQuiet();
    EXPECT_EQ(std::vector<int>{CT_DB_OP_SUCCESS}, DbResults());
    // The number types can no longer be read.
    SetRecordFile(kUsimAas, 12, File(3, 12, {Text("Fax", 12), Text("Pager", 12)}), 15);
    DbResults().clear();
    TASK_ASSERT(ASSERT_TRUE(CtSimReadNewSimPhoneType(1, RecordDbResult, nullptr)));
    SimRunQuiet();
    EXPECT_EQ(std::vector<int>{CT_DB_OP_GRP_ADD_FAIL}, DbResults());
    EXPECT_EQ(CT_LOAD_SIM_MEMORY_FAIL, CtSimGetSimLoadingStatus());
  });
}

TEST(CtSimEdit, MemberChangeWritesEveryMarkedRecordThenReportsOnce) {
  RunCt([]() {
    UsimWithGroupsAndTypes();
    SetRecordFile(kUsimAdn, 28,
                  File(3, 28, {Xdn("Anna", "0100"), Xdn("Bert", "0200"), Xdn("Cleo", "0300")}));
    CtSimReleaseData();
    TASK_ASSERT(ASSERT_EQ(CT_LOAD_MEMORY_SUCCESS, LoadPhonebook()));
    static UINT8 marks[CT_RECORD_CNT_MAX];
    std::memset(marks, 0, sizeof marks);
    marks[0] = CT_MARK_LEAVE;  // Anna leaves group 1
    marks[2] = CT_MARK_JOIN;   // Cleo joins it
    DbResults().clear();
    const size_t mark = SimModemCalls().size();
    TASK_ASSERT(
        ASSERT_TRUE(CtDbGrpChangeCtMemberEx(0, CT_USE_TYPE_SIM, marks, RecordDbResult, nullptr)));
    SimRunQuiet();
    EXPECT_EQ((std::vector<std::string>{"4F26 rec 1", "4F26 rec 3"}), RecordUpdates(mark));
    EXPECT_EQ(Bytes({0, 0, 0, 0}), Record(kUsimGrp, 4, 1));
    EXPECT_EQ(Bytes({1, 0, 0, 0}), Record(kUsimGrp, 4, 3));
    EXPECT_EQ(std::vector<int>{CT_DB_OP_SUCCESS}, DbResults());
    EXPECT_EQ("0|0\n1|0\n2|1\n", Rows("select id, group0 from contact order by id"));
  });
}

TEST(CtSimEdit, MirrorModeOutsideTheTableIsRefused) {
  RunCt([]() {
    Sim().Install(4, 2, 0);
    EXPECT_EQ(CT_SIM_ERR_MODE_NOT_SUPPORT, __CtSimSyncNotify(9, nullptr, 0, nullptr));
    EXPECT_EQ("0", Value("select count(*) from contact"));
  });
}

}  // namespace
