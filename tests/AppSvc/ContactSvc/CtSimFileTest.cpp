// SIM phonebook file access: the session, which files the card offers
// (none without a known card), the mapping of record numbers over the
// phonebook sets of a USIM to the SIM device's files, the information
// numbers in place of SDN on a card that has them, a USIM whose
// phonebook cannot be used read as a GSM card, every file's id on either
// card, the files linked through the IAP, and the file-description request.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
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

TEST(CtSimFile, EveryFileMapsToTheSimDevicesFileOfTheCardType) {
  struct Row {
    int file;
    INT32 record;
    UINT16 gsm, usim;
  } rows[] = {
      {CT_SIM_ADN, 1, SIM_EFILE_ADN, SIM_EFILE_TELECOM_PHONEBOOK_ADN},
      {CT_SIM_ADN, 300, SIM_EFILE_ADN, SIM_EFILE_TELECOM_PHONEBOOK_ADN1},
      {CT_SIM_FDN, 1, SIM_EFILE_FDN, SIM_EFILE_USIM_FDN},
      {CT_SIM_SDN, 1, SIM_EFILE_SDN, SIM_EFILE_SDN},
      {CT_SIM_MSISDN, 1, SIM_EFILE_MSISDN, SIM_EFILE_USIM_MSISDN},
      {CT_SIM_GAS, 1, SIM_EFILE_TELECOM_PHONEBOOK_GAS, SIM_EFILE_TELECOM_PHONEBOOK_GAS},
      {CT_SIM_AAS, 1, SIM_EFILE_TELECOM_PHONEBOOK_AAS, SIM_EFILE_TELECOM_PHONEBOOK_AAS},
      {CT_SIM_PBR, 1, SIM_EFILE_TELECOM_PHONEBOOK_PBR, SIM_EFILE_TELECOM_PHONEBOOK_PBR},
      {CT_SIM_CCP1, 1, SIM_EFILE_TELECOM_PHONEBOOK_CCP1, SIM_EFILE_TELECOM_PHONEBOOK_CCP1},
      {CT_SIM_EXT1, 1, SIM_EFILE_EXT1, SIM_EFILE_TELECOM_PHONEBOOK_EXT1},
      {CT_SIM_EXT2, 1, SIM_EFILE_EXT2, SIM_EFILE_USIM_EXT2},
      {CT_SIM_EXT3, 1, SIM_EFILE_EXT3, SIM_EFILE_USIM_EXT3},
      {CT_SIM_GRP, 254, SIM_EFILE_TELECOM_PHONEBOOK_GRP, SIM_EFILE_TELECOM_PHONEBOOK_GRP},
      {CT_SIM_GRP, 255, SIM_EFILE_TELECOM_PHONEBOOK_GRP1, SIM_EFILE_TELECOM_PHONEBOOK_GRP1},
      {CT_SIM_GCF_PBC, 1, SIM_EFILE_USIM_PHONEBOOK_PBC, SIM_EFILE_USIM_PHONEBOOK_PBC},
      {CT_SIM_GCF_CC, 1, SIM_EFILE_USIM_PHONEBOOK_CC, SIM_EFILE_USIM_PHONEBOOK_CC},
      {CT_SIM_PBC, 254, SIM_EFILE_TELECOM_PHONEBOOK_PBC, SIM_EFILE_TELECOM_PHONEBOOK_PBC},
      {CT_SIM_PBC, 255, SIM_EFILE_TELECOM_PHONEBOOK_PBC1, SIM_EFILE_TELECOM_PHONEBOOK_PBC1},
      {CT_SIM_IAP, 254, SIM_EFILE_TELECOM_PHONEBOOK_IAP, SIM_EFILE_TELECOM_PHONEBOOK_IAP},
      {CT_SIM_IAP, 255, SIM_EFILE_TELECOM_PHONEBOOK_IAP1, SIM_EFILE_TELECOM_PHONEBOOK_IAP1},
      {CT_SIM_EXT5, 1, SIM_EFILE_EXT5, SIM_EFILE_USIM_EXT5},
  };
  RunCt([&]() {
    InsertSimCard(Usim());
    // Two phonebook sets of 254 records each.
    gRecordCnt = 508;
    gbCtSupportPhonebookSet2 = TRUE;
    pCtSimState->phonebookSetCount = 2;
    // A USIM whose phonebook cannot be used maps as a GSM card.
    for (BOOL unusable : {TRUE, FALSE}) {
      gbCtErrorUsimPhonebook = unusable;
      for (const Row& r : rows)
        EXPECT_EQ(unusable ? r.gsm : r.usim, __CtGetSimFileID(r.file, r.record))
            << CtSimFileName(r.file) << " record " << r.record << (unusable ? " GSM" : " USIM");
    }
    capture::ExpectReports(ASSERTION_NEVER_GET_HERE, "NEVER_GET_HERE");
    EXPECT_EQ(SIM_EFILE_INVALID, __CtGetSimFileID(CT_SIM_HIDDEN_KEY, 1));
    TASK_ASSERT(ASSERT_FALSE(capture::Reports().empty()));
    EXPECT_EQ("__CtGetSimFileID: Invalid CtSimFileID (11)", capture::Reports().back().message);
    capture::ExpectReports(ASSERTION_REQUIRE, "simFileID>=0");
    EXPECT_EQ(SIM_EFILE_INVALID, __CtGetSimFileID(-1, 1));
  });
}

TEST(CtSimFile, FilesLinkedThroughTheIapLieInTheSetOfTheirAdnRecord) {
  RunCt([]() {
    InsertSimCard(Usim());
    gRecordCnt = 508;
    gbCtSupportPhonebookSet2 = TRUE;
    pCtSimState->phonebookSetCount = 2;
    gCtPbrInfo[0].entry[CT_SIM_ENTRY_EMAIL].linkType = SIM_PBOOK_LINK_BY_INDEX;
    gCtPbrInfo[0].entry[CT_SIM_ENTRY_SNE].linkType = SIM_PBOOK_LINK_BY_RECORD;
    gCtUsimAdnFileInfo[CT_SIM_ENTRY_EMAIL].recordCnt = 100;
    struct Case {
      const char* what;
      int entry;
      BOOL shared;
      INT32 record, adn;
      UINT16 file;
      INT32 inFile;
    } cases[] = {
        {"first set", CT_SIM_ENTRY_EMAIL, FALSE, 30, 10, SIM_EFILE_TELECOM_PHONEBOOK_EMAIL, 30},
        {"second set's own file", CT_SIM_ENTRY_EMAIL, FALSE, 150, 300,
         SIM_EFILE_TELECOM_PHONEBOOK_EMAIL1, 50},
        {"by record", CT_SIM_ENTRY_SNE, FALSE, 300, 300, SIM_EFILE_TELECOM_PHONEBOOK_SNE1, 46},
        {"extension", CT_SIM_ENTRY_EXT1_ANRB, FALSE, 7, 300, SIM_EFILE_TELECOM_PHONEBOOK_EXT1, 7},
        {"shared with the first set", CT_SIM_ENTRY_EMAIL, TRUE, 60, 300,
         SIM_EFILE_TELECOM_PHONEBOOK_EMAIL, 60},
    };
    for (const Case& c : cases) {
      gCtPbrInfo[1].entry[c.entry].bShared = c.shared;
      INT32 n = c.record;
      EXPECT_EQ(c.file, __CtGetSimRecordFileID(CT_SIM_ADN, c.entry, &n, c.adn)) << c.what;
      EXPECT_EQ(c.inFile, n) << c.what;
    }
    // A shared file's record beyond the file cannot be; it is brought back once.
    capture::ExpectReports(ASSERTION_NEVER_GET_HERE, "NEVER_GET_HERE");
    INT32 n = 150;
    EXPECT_EQ(SIM_EFILE_TELECOM_PHONEBOOK_EMAIL,
              __CtGetSimRecordFileID(CT_SIM_ADN, CT_SIM_ENTRY_EMAIL, &n, 300));
    EXPECT_EQ(50, n);
    n = 1;
    EXPECT_EQ(SIM_EFILE_INVALID, __CtGetSimRecordFileID(CT_SIM_ADN, CT_SIM_ENTRY_AAS, &n, 1));
    EXPECT_EQ("__CtGetSimRecordFileID: Invalid index (16) adnRecordIndex (1)",
              capture::Reports().back().message);
  });
}

// A negative file or entry type, a missing callback or a phonebook set
// without an ADN file of its own is a fault of the caller, reported with
// the failing check; nothing is asked and no file is mapped.
TEST(CtSimFile, ArgumentFaultsAreReportedWithTheirCheck) {
  RunCt([]() {
    InsertSimCard(Usim());
    TASK_ASSERT(ASSERT_TRUE(CtSimOpen()));
    INT32 n = 1;
    const CtSimFileInfoCallback cb = [](CtSimFileID, CtSimFileInfo*, BOOL) { return 0; };
    const struct {
      const char* what;
      int kind;
      const char* check;
      std::function<UINT16()> call;
      UINT16 want;
    } cases[] = {
        {"negative file", ASSERTION_REQUIRE, "simFileID>=0",
         [] { return UINT16(CtSimIsEnabled(-1)); }, FALSE},
        {"negative file of a record", ASSERTION_REQUIRE, "simFileID>=0",
         [&] { return __CtGetSimRecordFileID(-1, CT_SIM_ENTRY_ADN, &n, 1); }, SIM_EFILE_INVALID},
        {"negative entry type", ASSERTION_REQUIRE, "index>=0",
         [&] { return __CtGetSimRecordFileID(CT_SIM_ADN, -1, &n, 1); }, SIM_EFILE_INVALID},
        {"no callback for a set's ADN", ASSERTION_REQUIRE, "callback",
         [] { return UINT16(__CtSimGetADNxFileInfo(nullptr, 1)); }, FALSE},
        {"the first set", ASSERTION_NEVER_GET_HERE, "NEVER_GET_HERE",
         [&] { return UINT16(__CtSimGetADNxFileInfo(cb, 0)); }, FALSE},
        {"a ninth set", ASSERTION_NEVER_GET_HERE, "NEVER_GET_HERE",
         [&] { return UINT16(__CtSimGetADNxFileInfo(cb, 8)); }, FALSE},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(c.what);
      capture::ExpectReports(c.kind, c.check);
      const size_t before = capture::Reports().size();
      EXPECT_EQ(c.want, c.call());
      EXPECT_EQ(before + 1, capture::Reports().size());
      EXPECT_TRUE(pCtSimState->bSimResponded) << "nothing was asked";
    }
    EXPECT_EQ(1, n);
  });
}

int gInfoAnswers = 0;
int CountInfoAnswer(CtSimFileID, CtSimFileInfo*, BOOL) { return ++gInfoAnswers; }

TEST(CtSimFile, FileDescriptionIsAskedOnlyOfFilesWithADescription) {
  RunCt([]() {
    InsertSimCard(GsmCard());
    // Without a session the SIM device refuses: nothing to wait for.
    capture::ExpectReports(ASSERTION_REQUIRE, "__SimVerifyHandle");
    EXPECT_FALSE(CtSimGetFileInfo(CT_SIM_ADN, CountInfoAnswer));
    EXPECT_TRUE(pCtSimState->bSimResponded);
    TASK_ASSERT(ASSERT_TRUE(CtSimOpen()));
    capture::ExpectReports(ASSERTION_NEVER_GET_HERE, "NEVER_GET_HERE");
    for (int f : {CT_SIM_HIDDEN_KEY, CT_SIM_GRP, CT_SIM_PBC, CT_SIM_IAP}) {
      EXPECT_FALSE(CtSimGetFileInfo(f, CountInfoAnswer)) << CtSimFileName(f);
      EXPECT_EQ(f, gCtSimFileID) << "the file is kept before the checks";
    }
    capture::ExpectReports(ASSERTION_REQUIRE, "callback");
    EXPECT_FALSE(CtSimGetFileInfo(CT_SIM_ADN, nullptr));
    EXPECT_EQ(0, gInfoAnswers);
    TASK_ASSERT(ASSERT_TRUE(CtSimGetFileInfo(CT_SIM_ADN, CountInfoAnswer)));
    EXPECT_FALSE(pCtSimState->bSimResponded) << "the answer is awaited";
    EXPECT_TRUE(SimRunUntil([] { return gInfoAnswers == 1; }));
    EXPECT_EQ(CT_SIM_ADN, gCtSimFileID);
  });
}

}  // namespace
