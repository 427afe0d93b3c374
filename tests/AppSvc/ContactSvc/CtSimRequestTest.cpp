// SIM phonebook requests: codes outside the table, one card access at a
// time, the own number of a card without an MSISDN file, the searches
// that fall back to reads, the reload (for a refresh, or once the card has
// answered), and a card that offers no phonebook file.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "CtSimCard.h"
#include "simmodem/SimModem.h"

using namespace cttest;

namespace {

CtSimRecord OwnNumber(const char* name, const char* number, bool intl) {
  CtSimRecord r = SimCardRecord(CT_SIM_MSISDN, name, number);
  r.xdnRecord.bInternational = intl;
  return r;
}

TEST(CtSimRequest, CodesOutsideTheTableAndRequestsWhileTheCardWorks) {
  RunCt([]() {
    Sim().Install(6, 2, 0);
    Sim().SetAdn(1, "One", "01");
    Sim().SetAdn(2, "Two", "02");
    const INT8 before = CtSimGetStateInfo()->receivedCommand;
    capture::ExpectReports(ASSERTION_REQUIRE, "code >= CT_OPEN_SIM_FILE");
    EXPECT_FALSE(CtSimRequest(-1, 0, nullptr));
    EXPECT_EQ(before, CtSimGetStateInfo()->receivedCommand);
    capture::ExpectReports(ASSERTION_NEVER_GET_HERE, "NEVER_GET_HERE");
    EXPECT_TRUE(CtSimRequest(CT_SIM_COMMAND_END, 0, nullptr));
    EXPECT_TRUE(CtSimRequest(9, 0, nullptr)) << "a gap in the table";
    EXPECT_EQ(before, CtSimGetStateInfo()->receivedCommand);
    // A second request while the card has not answered the first would
    // overwrite the running one: it is refused and the first completes.
    const size_t mark = SimModemCalls().size();
    EXPECT_TRUE(CtDbCtDeleteEx(1, CT_RECORD_TYPE_ADN, nullptr, nullptr));
    EXPECT_FALSE(CtDbCtDeleteEx(2, CT_RECORD_TYPE_ADN, nullptr, nullptr));
    SimRunQuiet();
    EXPECT_EQ(std::vector<std::string>{"6F3A rec 2"}, RecordUpdates(mark));
    EXPECT_EQ(Bytes(28, 0xFF), Record(kEfAdn, 28, 2));
    EXPECT_EQ(Xdn("Two", "02"), Record(kEfAdn, 28, 3));
    EXPECT_TRUE(CtDbCtDeleteEx(2, CT_RECORD_TYPE_ADN, nullptr, nullptr)) << "once it answered";
    SimRunQuiet();
    EXPECT_EQ(Bytes(28, 0xFF), Record(kEfAdn, 28, 3));
  });
}

TEST(CtSimRequest, OwnNumberOfACardWithoutMsisdnFileLivesInTheIniFile) {
  RunCt([]() {
    Sim().Install(4, 2, 0);
    CreateContactHandler();
    EXPECT_TRUE(CtSvcLoadMSISDN());
    SimRunQuiet();
    EXPECT_EQ(std::vector<UINT16>{CT_NOTIFY_LOADED_MSISDN}, ContactNotifications());
    DbResults().clear();
    CtDbRegisterNotifyCb(RecordDbResult, nullptr);
    const size_t mark = SimModemCalls().size();
    CtSimRecord r = OwnNumber("Me", "4912345", true);
    TASK_ASSERT(ASSERT_TRUE(CtSimRequest(CT_WRITE_SIM_RECORD, 0, &r)));
    EXPECT_EQ(std::vector<int>{CT_DB_OP_SUCCESS}, DbResults()) << "completed at once";
    EXPECT_TRUE(RecordUpdates(mark).empty()) << "nothing asked of the card";
    int used = -1;
    const CtSimInfo* own = CtSimGetMSISDNInfo(&used);
    EXPECT_EQ(1, own->recordCount);
    EXPECT_EQ(1, used);
    EXPECT_STREQ("Me", own->pSimRecordInfo[0].szName);
    EXPECT_STREQ("4912345", own->pSimRecordInfo[0].szPhoneNumber);
    EXPECT_EQ(1, own->pSimRecordInfo[0].bInternational);
    TASK_ASSERT(ASSERT_TRUE(CtSimRequest(CT_DELETE_MSISDN_RECORD, 0, &r)));
    EXPECT_EQ((std::vector<int>{CT_DB_OP_SUCCESS, CT_DB_OP_SUCCESS}), DbResults());
    CtSimGetMSISDNInfo(&used);
    EXPECT_EQ(0, used);
    EXPECT_TRUE(RecordUpdates(mark).empty());
  });
}

TEST(CtSimRequest, SearchesThatCannotStartBecomeReadsOfTheirFile) {
  RunCt([]() {
    Sim().Install(3, 2, 2);
    struct Case {
      int code;
      int stored;
    } cases[] = {{CT_SEARCH_ADN_RECORD, CT_READ_ADN_RECORD},
                 {CT_SEARCH_FDN_RECORD, CT_READ_FDN_RECORD},
                 {CT_SEARCH_SDN_RECORD, CT_READ_SDN_RECORD},
                 {CT_PREPARE_EXT1_RECORD, CT_READ_EXT1_RECORD}};
    for (const Case& c : cases) {
      // A GSM card has no search: the file is read record by record.
      TASK_ASSERT(ASSERT_TRUE(CtSimRequest(c.code, 0, nullptr)) << c.code);
      EXPECT_EQ(c.stored, CtSimGetStateInfo()->receivedCommand) << c.code;
      SimRunQuiet();
    }
  });
}

INT32 IgnoreRecord(CtSimFileID, CtSimAccessStatus, INT32, void*, BOOL) { return 0; }

TEST(CtSimRequest, SearchThatCannotRunCountsEveryRecordAsHoldingData) {
  RunCt([]() {
    Sim().InstallUsim(5);
    EXPECT_EQ(0, CtSimGetEmptyRecordIndex(CT_SIM_ADN));
    EXPECT_EQ(-1, CtSimGetEmptyRecordIndex(CT_SIM_GAS)) << "no group read yet";
    // The card has no IAP file to search.
    const size_t mark = SimModemCalls().size();
    EXPECT_FALSE(CtSimSearchRecord(CT_SIM_ADN, CT_SIM_ENTRY_IAP, 0, IgnoreRecord));
    EXPECT_EQ(mark, SimModemCalls().size());
    EXPECT_EQ(-1, CtSimGetEmptyRecordIndex(CT_SIM_ADN)) << "nothing is taken for free";
    EXPECT_EQ(-1, CtSimGetFreeIndex(CT_SIM_ADN));
  });
}

TEST(CtSimRequest, ReloadReadsTheCardAgainForARefreshOrOnceTheCardAnswers) {
  RunCt([]() {
    InsertSimCard(GsmCard());
    SetRecordFile(kEfAdn, 28, File(4, 28, {Xdn("Anna", "01")}));
    TASK_ASSERT(ASSERT_EQ(CT_LOAD_MEMORY_SUCCESS, LoadPhonebook()));
    CreateContactHandler();
    CtSimStateInfo* st = CtSimGetStateInfo();
    // The card changes behind the phone; without a refresh the cache stays.
    SetRecordFile(kEfAdn, 28, File(4, 28, {{}, Xdn("Bert", "02")}));
    size_t mark = SimModemCalls().size();
    EXPECT_TRUE(CtSimReloadData(CT_SIM_ADN, FALSE));
    SimRunQuiet();
    EXPECT_TRUE(RecordReads(mark).empty());
    EXPECT_EQ("0|Anna\n", Rows("select id, display_name from contact"));
    // A refresh reads ADN again, and the rows follow the card.
    EXPECT_TRUE(CtSimReloadData(CT_SIM_ADN, TRUE));
    EXPECT_EQ(CT_LOAD_MEMORY_INITIALIZE, CtSimGetSimLoadingStatus());
    EXPECT_TRUE(SimRunUntil([&] { return st->memLoadingStatus != CT_LOAD_MEMORY_INITIALIZE; }));
    SimRunQuiet();
    EXPECT_EQ(CT_LOAD_MEMORY_SUCCESS, CtSimGetSimLoadingStatus());
    EXPECT_EQ("1|Bert\n", Rows("select id, display_name from contact"));
    EXPECT_EQ(std::vector<UINT16>{CT_NOTIFY_INITIALIZED}, ContactNotifications());
    EXPECT_FALSE(st->bSatRefreshRequest) << "the refresh is done";
    // Asked while the card works on a request, the reload waits for its
    // answer, which then starts it.
    SetRecordFile(kEfAdn, 28, File(4, 28, {{}, {}, Xdn("Cleo", "03")}));
    TASK_ASSERT(ASSERT_TRUE(CtSimRequest(CT_READ_ADN_RECORD, 0, nullptr)));
    EXPECT_TRUE(CtSimReloadData(CT_SIM_ADN, TRUE));
    EXPECT_TRUE(st->bReloadPending);
    EXPECT_TRUE(SimRunUntil([&] { return !st->bReloadPending; }));
    EXPECT_TRUE(SimRunUntil([&] { return Value("select count(*) from contact") == "1"; }));
    SimRunQuiet();
    EXPECT_EQ(CT_LOAD_MEMORY_SUCCESS, CtSimGetSimLoadingStatus());
    EXPECT_EQ("2|Cleo\n", Rows("select id, display_name from contact"));
  });
}

TEST(CtSimRequest, CardWithoutPhonebookFilesEndsLoadingAtOnce) {
  RunCt([]() {
    SimNetCard card = GsmCard();
    card.sst = {0x03, 0x00, 0x00, 0x00};  // no ADN, FDN or SDN
    InsertSimCard(card);
    CreateContactHandler();
    const size_t mark = SimModemCalls().size();
    EXPECT_TRUE(CtSimLoadData());
    EXPECT_EQ(CT_LOAD_MEMORY_SUCCESS, CtSimGetStateInfo()->memLoadingStatus);
    SimRunQuiet();
    EXPECT_EQ(std::vector<UINT16>{CT_NOTIFY_INITIALIZED}, ContactNotifications());
    for (size_t i = mark; i < SimModemCalls().size(); i++)
      EXPECT_EQ(std::string::npos, SimModemCalls()[i].find("EFile")) << SimModemCalls()[i];
  });
}

}  // namespace
