// SIM event handling: extension records followed only for numbers that
// continue in them (ADN, and MSISDN on a card without EXT5, which shares
// EXT1), and the delete chain of a GSM record with its extension record.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "CtSimCard.h"
#include "simmodem/SimModem.h"

using namespace cttest;

namespace {

const std::string k20 = "12345678901234567890";
const std::string k18 = "123456789012345678";

TEST(CtSimEvent, ExtensionRecordsAreReadOnlyForNumbersThatContinue) {
  RunCt([]() {
    InsertSimCard(GsmCard());
    SetRecordFile(
        kEfAdn, 28,
        File(3, 28, {Xdn("Zero", "0101", 28, false, 0), Xdn("Three", k20, 28, false, 3)}));
    SetRecordFile(kEfExt1, 13, File(4, 13, {Ext("77"), {}, Ext("55")}));
    SetRecordFile(kEfMsisdn, 28,
                  File(2, 28, {Xdn("Short", k18, 28, false, 2), Xdn("Long", k20, 28, true, 1)}));
    EXPECT_EQ(CT_LOAD_MEMORY_SUCCESS, LoadPhonebook());
    EXPECT_EQ((std::vector<std::string>{"6F3A rec 1", "6F3A rec 2", "6F4A rec 3", "6F3A rec 3"}),
              ReadsOf({kEfAdn, kEfExt1}));
    const _tagXDN* adn = CtSimGetStateInfo()->simInfo[CT_SIM_ADN].pSimRecordInfo;
    EXPECT_STREQ("0101", adn[0].szPhoneNumber);
    EXPECT_EQ(-1, adn[0].extIndex);
    EXPECT_STREQ((k20 + "55").c_str(), adn[1].szPhoneNumber);
    EXPECT_EQ(2, adn[1].extIndex);
    const size_t mark = SimModemCalls().size();
    TASK_ASSERT(ASSERT_TRUE(CtSvcLoadMSISDN()));
    SimRunQuiet();
    // 18 digits do not continue; 20 do, in EXT1 as the card has no EXT5.
    EXPECT_EQ((std::vector<std::string>{"6F40 rec 1", "6F40 rec 2", "6F4A rec 1"}),
              RecordReads(mark));
    int used = 0;
    const CtSimInfo* own = CtSimGetMSISDNInfo(&used);
    EXPECT_EQ(2, used);
    EXPECT_STREQ(k18.c_str(), own->pSimRecordInfo[0].szPhoneNumber);
    EXPECT_STREQ((k20 + "77").c_str(), own->pSimRecordInfo[1].szPhoneNumber);
    EXPECT_EQ(1, own->pSimRecordInfo[1].bInternational);
  });
}

TEST(CtSimEvent, DeletingARecordEmptiesItsExtensionRecordNext) {
  RunCt([]() {
    InsertSimCard(GsmCard());
    SetRecordFile(kEfAdn, 28, File(3, 28, {{}, Xdn("Long", k20, 28, false, 2)}));
    SetRecordFile(kEfExt1, 13, File(2, 13, {{}, Ext("9")}));
    TASK_ASSERT(ASSERT_EQ(CT_LOAD_MEMORY_SUCCESS, LoadPhonebook()));
    DbResults().clear();
    const size_t mark = SimModemCalls().size();
    TASK_ASSERT(ASSERT_TRUE(CtDbCtDeleteEx(1, CT_RECORD_TYPE_ADN, RecordDbResult, nullptr)));
    SimRunQuiet();
    EXPECT_EQ((std::vector<std::string>{"6F3A rec 2", "6F4A rec 2"}), RecordUpdates(mark));
    EXPECT_EQ(Bytes(28, 0xFF), Record(kEfAdn, 28, 2));
    EXPECT_EQ(Bytes(13, 0xFF), Record(kEfExt1, 13, 2));
    EXPECT_EQ(std::vector<int>{CT_DB_OP_SUCCESS}, DbResults());
    EXPECT_EQ("0", Value("select count(*) from contact"));
    // The extension record is free for the next long number.
    CtRecord n = Phone("Next", {(k20 + "12").c_str()});
    n.recordType = CT_RECORD_TYPE_ADN;
    n.index = 0;
    TASK_ASSERT(ASSERT_TRUE(CtDbCtAdd(&n)));
    SimRunQuiet();
    EXPECT_EQ(Xdn("Next", k20, 28, false, 1), Record(kEfAdn, 28, 1)) << "the first free one";
    EXPECT_EQ(Ext("12"), Record(kEfExt1, 13, 1));
  });
}

}  // namespace
