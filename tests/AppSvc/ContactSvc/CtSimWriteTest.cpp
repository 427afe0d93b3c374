// SIM record writing: the dialling-number record and its extension record
// on a GSM card (taken, full, freed), the chain of linked records of a USIM
// record with its groups and additional numbers, and the chain's end on a
// failed or impossible update, and a write of a file that is never
// written refused before the running request changes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "CtSimCard.h"
#include "CtSimInternal.h"
#include "simmodem/SimModem.h"

using namespace cttest;

namespace {

constexpr const char* k24 = "123456789012345678901234";

// A GSM card with five ADN records and `ext` EXT1 records, loaded.
void GsmWithExt1(int ext, const std::vector<Bytes>& adn = {}, const std::vector<Bytes>& ext1 = {}) {
  InsertSimCard(GsmCard());
  SetRecordFile(kEfAdn, 28, File(5, 28, adn));
  SetRecordFile(kEfExt1, 13, File(ext, 13, ext1));
  TASK_ASSERT(ASSERT_EQ(CT_LOAD_MEMORY_SUCCESS, LoadPhonebook()));
}

CtRecord SimContact(int index, const char* name, std::initializer_list<const char*> numbers) {
  CtRecord r = Phone(name, numbers);
  r.recordType = CT_RECORD_TYPE_ADN;
  r.index = index;
  return r;
}

TEST(CtSimWrite, LongNumberContinuesInAFreeExtensionRecordThatAShortRewriteFrees) {
  RunCt([]() {
    GsmWithExt1(2);
    size_t mark = SimModemCalls().size();
    CtRecord c = SimContact(1, "Long", {k24});
    TASK_ASSERT(ASSERT_TRUE(CtDbCtAdd(&c)));
    SimRunQuiet();
    EXPECT_EQ((std::vector<std::string>{"6F3A rec 2", "6F4A rec 1"}), RecordUpdates(mark));
    EXPECT_EQ(Xdn("Long", "12345678901234567890", 28, false, 1), Record(kEfAdn, 28, 2));
    EXPECT_EQ(Ext("1234"), Record(kEfExt1, 13, 1));
    EXPECT_STREQ(k24, CtSimGetStateInfo()->simInfo[CT_SIM_ADN].pSimRecordInfo[1].szPhoneNumber);
    EXPECT_EQ(std::string(k24) + "\n", Rows("select ph_num0 from contact where id=1"));
    // Shorter now: the extension record is emptied and free again.
    mark = SimModemCalls().size();
    CtRecord s = SimContact(1, "Long", {"0123"});
    TASK_ASSERT(ASSERT_TRUE(CtDbCtUpdate(1, CT_RECORD_TYPE_ADN, &s)));
    SimRunQuiet();
    EXPECT_EQ((std::vector<std::string>{"6F3A rec 2", "6F4A rec 1"}), RecordUpdates(mark));
    EXPECT_EQ(Xdn("Long", "0123"), Record(kEfAdn, 28, 2));
    EXPECT_EQ(Bytes(13, 0xFF), Record(kEfExt1, 13, 1));
    EXPECT_EQ("0123\n", Rows("select ph_num0 from contact where id=1"));
    CtRecord n = SimContact(3, "Next", {"999999999999999999998888"});
    TASK_ASSERT(ASSERT_TRUE(CtDbCtAdd(&n)));
    SimRunQuiet();
    EXPECT_EQ(Xdn("Next", "99999999999999999999", 28, false, 1), Record(kEfAdn, 28, 4))
        << "the freed record is taken first";
    EXPECT_EQ(Ext("8888"), Record(kEfExt1, 13, 1));
  });
}

TEST(CtSimWrite, WithoutAFreeExtensionRecordTheCardKeepsTwentyDigits) {
  RunCt([]() {
    GsmWithExt1(1, {Xdn("Owner", "11111111111111111111", 28, false, 1)}, {Ext("22")});
    const size_t mark = SimModemCalls().size();
    CtSimRecord r = SimCardRecord(CT_SIM_ADN, "Cut", k24);
    TASK_ASSERT(ASSERT_TRUE(CtSimRequest(CT_WRITE_SIM_RECORD, 2, &r)));
    SimRunQuiet();
    EXPECT_EQ(std::vector<std::string>{"6F3A rec 3"}, RecordUpdates(mark));
    EXPECT_EQ(Xdn("Cut", "12345678901234567890"), Record(kEfAdn, 28, 3));
    EXPECT_EQ(Ext("22"), Record(kEfExt1, 13, 1)) << "the owner keeps its extension";
    const _tagXDN* cache = CtSimGetStateInfo()->simInfo[CT_SIM_ADN].pSimRecordInfo;
    EXPECT_STREQ("12345678901234567890", cache[2].szPhoneNumber);
    EXPECT_STREQ("1111111111111111111122", cache[0].szPhoneNumber);
    EXPECT_EQ("12345678901234567890\n", Rows("select ph_num0 from contact where id=2"));
  });
}

TEST(CtSimWrite, UsimRecordWritesItsLinkedRecordsAndGroupIds) {
  RunCt([]() {
    Sim().InstallUsim(10);
    const size_t mark = SimModemCalls().size();
    // 21 characters with the '+': 20 digits, no extension needed.
    CtRecord c = SimContact(3, "Grouped", {"+12345678901234567890", "0999"});
    std::strcpy(c.szNickName, "Gee");
    std::strcpy(c.szEMail[0], "g@x");
    c.bJoinGroup[1] = c.bJoinGroup[4] = 1;
    TASK_ASSERT(ASSERT_TRUE(CtDbCtAdd(&c)));
    SimRunQuiet();
    EXPECT_EQ((std::vector<std::string>{"4F3A rec 4", "4F26 rec 4", "4F40 rec 4", "4F51 rec 4",
                                        "4F50 rec 4"}),
              RecordUpdates(mark));
    EXPECT_EQ(Xdn("Grouped", "12345678901234567890", 28, true), Record(kUsimAdn, 28, 4));
    EXPECT_EQ(Bytes({2, 5, 0, 0, 0, 0, 0, 0, 0, 0}), Record(kUsimGrp, 10, 4));
    EXPECT_EQ(Text("Gee", 20), Record(kUsimSne, 20, 4));
    EXPECT_EQ(Text("g@x", 30), Record(kUsimEmail, 30, 4));
    EXPECT_EQ("Grouped|+12345678901234567890|0999|g@x|1|1\n",
              Rows("select display_name, ph_num0, ph_num1, email0, group1, group4 from contact "
                   "where id=3"));
  });
}

TEST(CtSimWrite, UsimNumbersThatBecameShortNoLongerNameTheirEmptiedExtensionRecords) {
  RunCt([]() {
    InsertSimCard(Usim());
    constexpr UInt16 ext1 = 0x4F4A;
    SetRecordFile(
        kEfPbr, 64,
        File(1, 64, {Pbr({{0xC0, kUsimAdn, 1}, {0xC4, kUsimAnr, 2}}, {}, {{0xC2, ext1, 8}})}));
    const std::string k20 = "12345678901234567890";
    // The number continues in EXT1 record 1, the additional number in record 2.
    Bytes anr = Anr(0, k20);
    anr[14] = 2;
    SetRecordFile(kUsimAdn, 28, File(3, 28, {Xdn("Long", k20, 28, false, 1)}));
    SetRecordFile(kUsimAnr, 15, File(3, 15, {anr}));
    SetRecordFile(ext1, 13, File(3, 13, {Ext("55"), Ext("66")}));
    TASK_ASSERT(ASSERT_EQ(CT_LOAD_MEMORY_SUCCESS, LoadPhonebook()));
    CtSimRecord r;
    TASK_ASSERT(ASSERT_TRUE(CtSimGetRecord(CT_SIM_ADN, 0, &r)));
    EXPECT_STREQ((k20 + "55").c_str(), r.xdnRecord.szPhoneNumber);
    EXPECT_STREQ((k20 + "66").c_str(), r.anrRecord[0].szNumber);
    const size_t mark = SimModemCalls().size();
    CtRecord c = SimContact(0, "Long", {"0123", "0456"});
    TASK_ASSERT(ASSERT_TRUE(CtDbCtUpdate(0, CT_RECORD_TYPE_ADN, &c)));
    SimRunQuiet();
    EXPECT_EQ((std::vector<std::string>{"4F3A rec 1", "4F40 rec 1", "4F4A rec 1", "4F4A rec 2"}),
              RecordUpdates(mark))
        << "the emptied extension records after the records";
    EXPECT_EQ(Xdn("Long", "0123"), Record(kUsimAdn, 28, 1)) << "no extension record named";
    EXPECT_EQ(Anr(0, "0456"), Record(kUsimAnr, 15, 1)) << "no extension record named";
    EXPECT_EQ(Bytes(13 * 3, 0xFF), SimNetFile(ext1));
  });
}

TEST(CtSimWrite, FailedLinkedUpdateEndsTheChainWithOneFailure) {
  RunCt([]() {
    Sim().InstallUsim(10);
    // The second names can no longer be written.
    SetRecordFile(kUsimSne, 20, File(10, 20), 1, 15);
    DbResults().clear();
    size_t mark = SimModemCalls().size();
    CtRecord c = SimContact(2, "Anna", {"0100"});
    std::strcpy(c.szNickName, "Ann");
    std::strcpy(c.szEMail[0], "a@x");
    TASK_ASSERT(ASSERT_TRUE(CtDbCtAddEx(&c, RecordDbResult, nullptr)));
    SimRunQuiet();
    EXPECT_EQ((std::vector<std::string>{"4F3A rec 3", "4F26 rec 3", "4F40 rec 3", "4F51 rec 3"}),
              RecordUpdates(mark))
        << "nothing after the failed update";
    EXPECT_EQ(std::vector<int>{CT_DB_OP_GRP_ADD_FAIL}, DbResults());
    EXPECT_EQ(CT_LOAD_SIM_MEMORY_FAIL, CtSimGetSimLoadingStatus()) << "the card failed";
    EXPECT_EQ("0", Value("select count(*) from contact"));
    // Once the file can be written again, the next write starts with the
    // ADN record.
    SetRecordFile(kUsimSne, 20, File(10, 20));
    DbResults().clear();
    mark = SimModemCalls().size();
    CtRecord b = SimContact(4, "Bert", {"0200"});
    TASK_ASSERT(ASSERT_TRUE(CtDbCtAddEx(&b, RecordDbResult, nullptr)));
    SimRunQuiet();
    const std::vector<std::string> updates = RecordUpdates(mark);
    TASK_ASSERT(ASSERT_FALSE(updates.empty()));
    EXPECT_EQ("4F3A rec 5", updates[0]);
    EXPECT_EQ(std::vector<int>{CT_DB_OP_SUCCESS}, DbResults());
    EXPECT_EQ("Bert\n", Rows("select display_name from contact"));
  });
}

TEST(CtSimWrite, LinkedEmailBeyondItsFileFailsWithoutAskingTheCard) {
  RunCt([]() {
    InsertSimCard(Usim());
    constexpr UInt16 iap = 0x4F25;
    SetRecordFile(
        kEfPbr, 64,
        File(1, 64, {Pbr({{0xC0, kUsimAdn, 1}, {0xC1, iap, 2}}, {{0xCA, kUsimEmail, 3}}, {})}));
    SetRecordFile(kUsimAdn, 28, File(4, 28));
    SetRecordFile(iap, 1, File(4, 1));
    SetRecordFile(kUsimEmail, 22, File(2, 22));
    TASK_ASSERT(ASSERT_EQ(CT_LOAD_MEMORY_SUCCESS, LoadPhonebook()));
    DbResults().clear();
    CtDbRegisterNotifyCb(RecordDbResult, nullptr);
    CtSimRecord r = SimCardRecord(CT_SIM_ADN, "Far", "0300");
    for (CtSimAnrRecord& a : r.anrRecord) a.extIndex = a.recordIndex = a.aasIndex = -1;
    r.sneRecord.recordIndex = -1;
    r.emailRecord = {1, 0, 4, "far@x"};  // record 5 of a file of two
    r.iapRecord.bUsed = 1;
    r.iapRecord.count = 1;
    r.iapRecord.index[0] = 4;
    const size_t mark = SimModemCalls().size();
    TASK_ASSERT(ASSERT_TRUE(CtSimRequest(CT_WRITE_SIM_RECORD, 0, &r)));
    SimRunQuiet();
    EXPECT_EQ((std::vector<std::string>{"4F3A rec 1", "4F25 rec 1"}), RecordUpdates(mark));
    TASK_ASSERT(ASSERT_EQ(1u, DbResults().size()));
    EXPECT_NE(CT_DB_OP_SUCCESS, DbResults()[0]);
  });
}

// A write of a file whose records are never written (SDN, PBR, CCP1, an
// extension file, GRP, IAP) is refused with its line before it reaches the
// card: the running request's file and index, the loading status and the
// error flag stay as they were.
TEST(CtSimWrite, WriteOfAFileThatIsNeverWrittenLeavesTheRunningRequestAlone) {
  RunCt([]() {
    GsmWithExt1(2);
    const CtSimRecord record = SimCardRecord(CT_SIM_ADN, "A", "0123");
    for (const int file : {(int)CT_SIM_SDN, (int)CT_SIM_PBR, (int)CT_SIM_CCP1, (int)CT_SIM_EXT1,
                           (int)CT_SIM_GRP, (int)CT_SIM_IAP}) {
      gCtSimFileID = CT_SIM_FDN;
      gCtCurrentIndex = 3;
      gbCtNoErrorSIM = TRUE;
      const size_t mark = SimModemCalls().size();
      capture::Reset();
      capture::ExpectReports(ASSERTION_NEVER_GET_HERE, "NEVER_GET_HERE");
      EXPECT_FALSE(__CtWriteSimRecord(file, 1, &record, nullptr)) << file;
      EXPECT_EQ(1u, capture::ReportsOfKind(ASSERTION_NEVER_GET_HERE).size()) << file;
      EXPECT_EQ(mark, SimModemCalls().size()) << file << ": nothing reached the card";
      EXPECT_EQ(CT_SIM_FDN, gCtSimFileID) << file;
      EXPECT_EQ(3, gCtCurrentIndex) << file;
      EXPECT_EQ(CT_LOAD_MEMORY_SUCCESS, CtSimGetSimLoadingStatus()) << file;
      EXPECT_TRUE(gbCtNoErrorSIM) << file;
      int refusals = 0;
      for (const capture::DebugLine& l : capture::DebugLinesOf(MID_CT))
        refusals += l.message.rfind("__CtWriteSimRecord : SimUpdateFile", 0) == 0;
      EXPECT_EQ(0, refusals) << file;
    }
  });
}

}  // namespace
