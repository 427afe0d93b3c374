// SIM phonebook file access: the session, which files the card offers
// (none without a known card), the mapping of record numbers over the
// phonebook sets of a USIM to the SIM device's files, the information
// numbers in place of SDN on a card that has them, and a USIM whose
// phonebook cannot be used read as a GSM card.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "CtSimCard.h"
#include "CtSimInternal.h"
#include "simmodem/SimModem.h"

using namespace cttest;

namespace {

TEST(CtSimFile, RecordsBeyondTheFirstPhonebookSetLieInTheSecondSetsFiles) {
  RunCt([]() {
    InsertSimCard(Usim());
    constexpr UInt16 adn1 = 0x4F3A, adn2 = 0x4F3B;
    SetRecordFile(kEfPbr, 64,
                  File(2, 64, {Pbr({{0xC0, adn1, 1}}, {}, {}), Pbr({{0xC0, adn2, 2}}, {}, {})}));
    SetRecordFile(adn1, 28, File(254, 28, {Xdn("First", "01")}));
    std::vector<Bytes> second(46);
    second[45] = Xdn("Second", "02");
    SetRecordFile(adn2, 28, File(254, 28, second));
    EXPECT_EQ(CT_LOAD_MEMORY_SUCCESS, LoadPhonebook());
    EXPECT_EQ(508, CtSimGetStateInfo()->simInfo[CT_SIM_ADN].recordCount);
    EXPECT_EQ(508, CtSimGetStatusType(CT_SIM_STATUS_MAX_RECORD_CNT));
    struct Case {
      INT32 number;
      UINT16 file;
      INT32 record;
    } cases[] = {{1, SIM_EFILE_TELECOM_PHONEBOOK_ADN, 1},
                 {254, SIM_EFILE_TELECOM_PHONEBOOK_ADN, 254},
                 {255, SIM_EFILE_TELECOM_PHONEBOOK_ADN1, 1},
                 {300, SIM_EFILE_TELECOM_PHONEBOOK_ADN1, 46},
                 {508, SIM_EFILE_TELECOM_PHONEBOOK_ADN1, 254}};
    for (const Case& c : cases) {
      INT32 n = c.number;
      EXPECT_EQ(c.file, __CtGetSimRecordFileID(CT_SIM_ADN, CT_SIM_ENTRY_ADN, &n, c.number))
          << c.number;
      EXPECT_EQ(c.record, n) << c.number;
    }
    CtSimRecord r;
    TASK_ASSERT(ASSERT_TRUE(CtSimGetRecord(CT_SIM_ADN, 299, &r)));
    EXPECT_STREQ("Second", r.xdnRecord.szName);
    EXPECT_EQ("0|First\n299|Second\n", Rows("select id, display_name from contact order by id"));
    // The loading read record 300 from the second set's file.
    const std::vector<std::string> reads = RecordReads();
    EXPECT_NE(reads.end(), std::find(reads.begin(), reads.end(), "4F3B rec 46"));
    EXPECT_EQ(reads.end(), std::find(reads.begin(), reads.end(), "4F3A rec 46"));
  });
}

TEST(CtSimFile, UsimWithoutPhonebookRecordsIsReadAsAGsmCard) {
  RunCt([]() {
    InsertSimCard(Usim());
    SetRecordFile(kEfPbr, 64, {});
    SetRecordFile(kEfAdn, 28, File(4, 28, {{}, Xdn("Telecom", "0404")}));
    EXPECT_EQ(CT_LOAD_MEMORY_SUCCESS, LoadPhonebook());
    EXPECT_EQ(SIM_CARD_TYPE_GSM, CtSimGetCardType());
    EXPECT_EQ(SIM_EFILE_ADN, __CtGetSimFileID(CT_SIM_ADN, 1)) << "every file as on a GSM card";
    EXPECT_EQ(SIM_EFILE_EXT1, __CtGetSimFileID(CT_SIM_EXT1, 1));
    EXPECT_EQ(4, CtSimGetStateInfo()->simInfo[CT_SIM_ADN].recordCount);
    EXPECT_EQ("1|Telecom|0404\n", Rows("select id, display_name, ph_num0 from contact"));
  });
}

TEST(CtSimFile, SessionOpensOnceAndTheCardSaysWhichFilesItOffers) {
  RunCt([]() {
    SimNetCard card = GsmCard(0x01, true);
    card.cphsInfo = {0x02, 0x03, 0x03};  // customer service profile and information numbers
    InsertSimCard(card);
    EXPECT_TRUE(CtSimClose()) << "no session yet";
    TASK_ASSERT(ASSERT_TRUE(CtSimOpen()));
    const size_t opened = SimModemCalls().size();
    EXPECT_TRUE(CtSimOpen()) << "the first session stays";
    EXPECT_EQ(opened, SimModemCalls().size());
    EXPECT_TRUE(CtSimIsEnabled(CT_SIM_ADN));
    EXPECT_FALSE(CtSimIsEnabled(CT_SIM_FDN)) << "fixed dialling is off";
    EXPECT_TRUE(CtSimIsEnabled(CT_SIM_SDN));
    EXPECT_FALSE(CtSimIsEnabled(CT_SIM_GAS)) << "a USIM file";
    EXPECT_EQ(SIM_CPHS_INFORMATION_NUMBERS, __CtGetSimFileID(CT_SIM_SDN, 1));
    EXPECT_TRUE(CtSimCheckCphsInfoNumSupportted());
    capture::ExpectReports(ASSERTION_NEVER_GET_HERE, "NEVER_GET_HERE");
    EXPECT_FALSE(CtSimIsEnabled(CT_SIM_EXT1)) << "no file to ask about";
    EXPECT_TRUE(CtSimClose());
    EXPECT_TRUE(CtSimClose());
  });
}

TEST(CtSimFile, WithoutAKnownCardNoPhonebookFileIsOffered) {
  RunCt([]() {
    // No card in the slot; fixed dialling as an earlier card left it.
    TASK_ASSERT(ASSERT_EQ(SIM_CARD_TYPE_UNKNOWN, CtSimGetCardType()));
    gbCtEnabledFDN = TRUE;
    for (int f : {CT_SIM_ADN, CT_SIM_FDN, CT_SIM_SDN, CT_SIM_MSISDN})
      EXPECT_FALSE(CtSimIsEnabled(f)) << CtSimFileName(f);
  });
}

}  // namespace
