// Loading of the SIM phonebook: a GSM card with its extension records, a
// USIM's used ADN records and their linked records in entry order, two
// phonebook sets sharing their second-name file, a USIM whose EF PBR names
// a file the phonebook does not know (read as a GSM card), the service
// numbers last (none when SDN has no records), fixed dialling with an
// invalidated ADN (FDN alone), and the database copy in batches of 50 with
// a loading progress that only grows.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "CtSimCard.h"
#include "CtSimInternal.h"
#include "TimeMgr.h"
#include "simmodem/SimModem.h"

using namespace cttest;

namespace {

TEST(CtSimLoad, GsmCardLoadsAdnWithItsExtensionAndMirrorsTheRecords) {
  RunCt([]() {
    InsertSimCard(GsmCard());
    SetRecordFile(
        kEfAdn, 28,
        File(5, 28, {Xdn("Anna", "0123"), {}, Xdn("Long", "12345678901234567890", 28, false, 1)}));
    SetRecordFile(kEfExt1, 13, File(3, 13, {Ext("4567")}));
    EXPECT_EQ(CT_LOAD_MEMORY_SUCCESS, LoadPhonebook());
    const CtSimInfo& adn = CtSimGetStateInfo()->simInfo[CT_SIM_ADN];
    TASK_ASSERT(ASSERT_EQ(5, adn.recordCount));
    EXPECT_STREQ("Anna", adn.pSimRecordInfo[0].szName);
    EXPECT_STREQ("123456789012345678904567", adn.pSimRecordInfo[2].szPhoneNumber);
    EXPECT_EQ("0|Anna\n2|Long\n", Rows("select id, display_name from contact order by id"));
    // The open request's completion step goes on with the ADN pass as a
    // record read's does: the next records, then the end of the pass.
    CreateContactHandler();
    const size_t mark = SimModemCalls().size();
    EXPECT_TRUE(CtSimEventHandler(CT_OPEN_SIM_FILE, 2));
    SimRunQuiet();
    EXPECT_EQ((std::vector<std::string>{"6F3A rec 4", "6F3A rec 5"}), ReadsOf({kEfAdn}, mark));
    EXPECT_EQ(std::vector<UINT16>{CT_NOTIFY_INITIALIZED}, ContactNotifications());
  });
}

}  // namespace

namespace {

TEST(CtSimLoad, UsimReadsOnlyUsedAdnRecordsAndTheirLinkedRecordsInEntryOrder) {
  RunCt([]() {
    InsertSimCard(Usim());
    constexpr UInt16 adn = 0x4F3A, iap = 0x4F25, anr = 0x4F40, email = 0x4F50;
    SetRecordFile(
        kEfPbr, 64,
        File(1, 64,
             {Pbr({{0xC0, adn, 1}, {0xC1, iap, 2}, {0xC4, anr, 3}}, {{0xCA, email, 4}}, {})}));
    SetRecordFile(adn, 28, File(8, 28, {Xdn("Anna", "0100"), {}, {}, {}, {}, Xdn("Bert", "0105")}));
    SetRecordFile(iap, 1, File(8, 1, {{0x02}, {}, {}, {}, {}, {0x01}}));
    SetRecordFile(anr, 15, File(8, 15, {Anr(0, "1111", 15, true), {}, {}, {}, {}, Anr(0, "5555")}));
    SetRecordFile(email, 22,
                  File(3, 22, {Text("b@x", 22, true, 1, 6), Text("a@x", 22, true, 1, 1)}));
    EXPECT_EQ(CT_LOAD_MEMORY_SUCCESS, LoadPhonebook());
    EXPECT_EQ((std::vector<std::string>{"4F3A rec 1", "4F3A rec 6", "4F25 rec 1", "4F25 rec 6",
                                        "4F40 rec 1", "4F40 rec 6", "4F50 rec 2", "4F50 rec 1"}),
              ReadsOf({adn, iap, anr, email}));
    CtSimRecord r;
    TASK_ASSERT(ASSERT_TRUE(CtSimGetRecord(CT_SIM_ADN, 5, &r)));
    EXPECT_STREQ("Bert", r.xdnRecord.szName);
    EXPECT_STREQ("5555", r.anrRecord[0].szNumber);
    EXPECT_STREQ("b@x", r.emailRecord.szText);
    EXPECT_EQ(0, r.emailRecord.recordIndex);
    EXPECT_EQ("Anna|+1111|a@x\nBert|5555|b@x\n",
              Rows("select display_name, ph_num1, email0 from contact order by id"));
  });
}

}  // namespace

namespace {

TEST(CtSimLoad, UsimSkipsTheEmailAnIapRowDoesNotName) {
  RunCt([]() {
    InsertSimCard(Usim());
    constexpr UInt16 adn = 0x4F3A, iap = 0x4F25, sne = 0x4F51, email = 0x4F50;
    // Second names and e-mails are linked through the IAP; ADN record 1
    // has a second name and no e-mail.
    SetRecordFile(
        kEfPbr, 64,
        File(1, 64,
             {Pbr({{0xC0, adn, 1}, {0xC1, iap, 2}}, {{0xC3, sne, 4}, {0xCA, email, 3}}, {})}));
    SetRecordFile(adn, 28, File(4, 28, {Xdn("None", "01"), Xdn("Mail", "02")}));
    SetRecordFile(iap, 2, File(4, 2, {{0x01, 0xFF}, {0xFF, 0x02}}));
    SetRecordFile(sne, 22, File(2, 22, {Text("Nick", 22, true, 1, 1)}));
    SetRecordFile(email, 22, File(2, 22, {{}, Text("m@x", 22, true, 1, 2)}));
    EXPECT_EQ(CT_LOAD_MEMORY_SUCCESS, LoadPhonebook());
    EXPECT_EQ((std::vector<std::string>{"4F3A rec 1", "4F3A rec 2", "4F25 rec 1", "4F25 rec 2",
                                        "4F51 rec 1", "4F50 rec 2"}),
              ReadsOf({adn, iap, sne, email}));
    EXPECT_EQ("None|Nick|\nMail||m@x\n",
              Rows("select display_name, nick_name, email0 from contact order by id"));
  });
}

// Two phonebook sets whose IAP-linked second names share one file (the
// same short file id): the second set's entry is marked shared, its IAP
// numbers name records of the whole file, and a new contact of the second
// set takes a free record of that set's half of it.
TEST(CtSimLoad, TwoSetsSharingTheSecondNameFileUseItsHalves) {
  RunCt([]() {
    InsertSimCard(Usim());
    constexpr UInt16 adn1 = 0x4F3A, iap1 = 0x4F25, adn2 = 0x4F3B, iap2 = 0x4F27, sne = 0x4F51;
    SetRecordFile(kEfPbr, 64,
                  File(2, 64,
                       {Pbr({{0xC0, adn1, 1}, {0xC1, iap1, 2}}, {{0xC3, sne, 4}}, {}),
                        Pbr({{0xC0, adn2, 9}, {0xC1, iap2, 10}}, {{0xC3, sne, 4}}, {})}));
    SetRecordFile(adn1, 28, File(3, 28, {Xdn("One", "01")}));
    SetRecordFile(iap1, 1, File(3, 1, {{0x01}}));
    SetRecordFile(adn2, 28, File(3, 28, {Xdn("Two", "02")}));
    SetRecordFile(iap2, 1, File(3, 1, {{0x03}}));
    SetRecordFile(sne, 22,
                  File(4, 22, {Text("Uno", 22, true, 1, 1), {}, Text("Dos", 22, true, 9, 1)}));
    TASK_ASSERT(ASSERT_EQ(CT_LOAD_MEMORY_SUCCESS, LoadPhonebook()));
    EXPECT_TRUE(gCtPbrInfo[1].entry[CT_SIM_ENTRY_SNE].bShared);
    EXPECT_EQ((std::vector<std::string>{"4F51 rec 1", "4F51 rec 3"}), ReadsOf({sne}));
    EXPECT_EQ("One|Uno\nTwo|Dos\n",
              Rows("select display_name, nick_name from contact order by id"));
    // Record 2 of the second set: its half of the file is records 3 and 4,
    // of which 3 is taken.
    const size_t mark = SimModemCalls().size();
    CtRecord c = Phone("Tres", {"03"});
    c.recordType = CT_RECORD_TYPE_ADN;
    c.index = 4;
    std::strcpy(c.szNickName, "Drei");
    TASK_ASSERT(ASSERT_TRUE(CtDbCtAdd(&c)));
    SimRunQuiet();
    EXPECT_EQ((std::vector<std::string>{"4F3B rec 2", "4F27 rec 2", "4F51 rec 4"}),
              RecordUpdates(mark));
    EXPECT_EQ(Bytes{0x04}, Record(iap2, 1, 2));
    EXPECT_EQ(Text("Drei", 22, true, 9, 2), Record(sne, 22, 4));
  });
}

TEST(CtSimLoad, UsimWithoutIapLinkedFilesNeverReadsTheIap) {
  RunCt([]() {
    InsertSimCard(Usim());
    constexpr UInt16 adn = 0x4F3A, iap = 0x4F25, sne = 0x4F51;
    // An IAP file, but no file linked through it.
    SetRecordFile(kEfPbr, 64,
                  File(1, 64, {Pbr({{0xC0, adn, 1}, {0xC1, iap, 2}, {0xC3, sne, 4}}, {}, {})}));
    SetRecordFile(adn, 28, File(3, 28, {Xdn("Anna", "01")}));
    SetRecordFile(iap, 1, File(3, 1));
    SetRecordFile(sne, 20, File(3, 20, {Text("Ann", 20)}));
    EXPECT_EQ(CT_LOAD_MEMORY_SUCCESS, LoadPhonebook());
    EXPECT_TRUE(ReadsOf({iap}).empty());
    EXPECT_EQ((std::vector<std::string>{"4F51 rec 1"}), ReadsOf({sne}));
  });
}

// The positions of the first set's PBR entries are those of the PBR: a
// type 1 second name listed before a type 2 additional number keeps its
// place although its entry type comes later.
TEST(CtSimLoad, PbrEntriesKeepThePbrsOrder) {
  RunCt([]() {
    InsertSimCard(Usim());
    constexpr UInt16 adn = 0x4F3A, iap = 0x4F25, sne = 0x4F51, anr = 0x4F40;
    SetRecordFile(
        kEfPbr, 64,
        File(1, 64, {Pbr({{0xC0, adn, 1}, {0xC1, iap, 2}, {0xC3, sne, 4}}, {{0xC4, anr, 3}}, {})}));
    SetRecordFile(adn, 28, File(2, 28, {Xdn("Anna", "01")}));
    SetRecordFile(iap, 1, File(2, 1, {{0x01}}));
    SetRecordFile(sne, 20, File(2, 20));
    SetRecordFile(anr, 17, File(2, 17, {Anr(0, "0102", 17, false, 1, 1)}));
    TASK_ASSERT(ASSERT_EQ(CT_LOAD_MEMORY_SUCCESS, LoadPhonebook()));
    const CtUsimCommonInfo& u = CtSimGetStateInfo()->usimCommonInfo;
    TASK_ASSERT(ASSERT_EQ(4, u.pbrEntryCount));
    std::vector<int> types;
    std::vector<bool> linkedByIndex;
    for (int i = 0; i < 5; i++) {
      if (i < u.pbrEntryCount) types.push_back(u.pbrEntry[i].entryType);
      linkedByIndex.push_back(CtSimIsRecordLinkByIndex(i) != FALSE);
    }
    EXPECT_EQ(
        (std::vector<int>{CT_SIM_ENTRY_ADN, CT_SIM_ENTRY_IAP, CT_SIM_ENTRY_SNE, CT_SIM_ENTRY_ANR}),
        types);
    EXPECT_EQ((std::vector<bool>{false, false, false, true, false}), linkedByIndex);
  });
}

// Counts the log lines of the phonebook equal to `line`.
int LinesOf(const char* line) {
  int n = 0;
  for (const capture::DebugLine& l : capture::DebugLinesOf(MID_CT)) n += l.message == line;
  return n;
}
constexpr const char* kFdnPassEnd = "BmSetPowerSaveMode TRUE : CT_READ_FDN_RECORD\n";

// SDN is read last, after ADN and FDN, and ends the loading; an SDN file
// without records ends it at its information.
TEST(CtSimLoad, ServiceNumbersEndTheLoadingAndAnEmptySdnEndsItAtItsInformation) {
  struct Case {
    const char* what;
    Bytes sdn;
    std::vector<std::string> reads;
    int used;
    BOOL enabled;
  } cases[] = {{"two of three used",
                File(3, 28, {Xdn("Help", "100"), {}, Xdn("Taxi", "300")}),
                {"6F49 rec 1", "6F49 rec 2", "6F49 rec 3"},
                2,
                TRUE},
               {"no records", {}, {}, 0, FALSE}};
  RunCt([&]() {
    gSysDebugConfig.diagnoseInfo[MID_CT].debugCases = 0xFFFF;
    _SysSetDebugLevel(SYS_DEBUG_LEVEL_HIGH);
    for (const Case& c : cases) {
      CtSimReleaseData();
      capture::Reset();
      InsertSimCard(GsmCard(0x01, true));
      SetRecordFile(kEfSdn, 28, c.sdn, 1, 15);
      CreateContactHandler();
      const size_t mark = SimModemCalls().size();
      TASK_ASSERT(ASSERT_EQ(CT_LOAD_MEMORY_SUCCESS, LoadPhonebook()) << c.what);
      EXPECT_EQ(c.reads, ReadsOf({kEfSdn}, mark)) << c.what;
      const std::vector<std::string> all = RecordReads(mark);
      if (!c.reads.empty()) EXPECT_EQ(c.reads.back(), all.back()) << c.what << ": the last read";
      const CtSimStateInfo* st = CtSimGetStateInfo();
      EXPECT_EQ(c.used, st->simInfo[CT_SIM_SDN].usedCount) << c.what;
      EXPECT_EQ(c.enabled, st->bSdnEnabled) << c.what;
      EXPECT_EQ(std::vector<UINT16>{CT_NOTIFY_INITIALIZED}, ContactNotifications()) << c.what;
      if (c.used > 0) EXPECT_STREQ("Taxi", st->simInfo[CT_SIM_SDN].pSimRecordInfo[2].szName);
      EXPECT_EQ(0, LinesOf(kFdnPassEnd)) << c.what << ": the FDN pass did not end the loading";
    }
  });
}

// The FDN pass tells of the power-save release where it ends the loading,
// on a card without service numbers (with them the SDN pass ends it, and
// the FDN pass tells nothing: see the test above).
TEST(CtSimLoad, FdnPassEndsTheLoadingOfACardWithoutServiceNumbers) {
  RunCt([&]() {
    gSysDebugConfig.diagnoseInfo[MID_CT].debugCases = 0xFFFF;
    _SysSetDebugLevel(SYS_DEBUG_LEVEL_HIGH);
    InsertSimCard(GsmCard());
    TASK_ASSERT(ASSERT_EQ(CT_LOAD_MEMORY_SUCCESS, LoadPhonebook()));
    EXPECT_EQ(1, LinesOf(kFdnPassEnd));
  });
}

// A loading step whose next request the card access cannot start (here a
// request from outside while the card has not answered) still answers
// TRUE, and the step in effect stays the one before.
TEST(CtSimLoad, StepsAnswerTrueWhenTheirNextRequestCannotStart) {
  RunCt([]() {
    InsertSimCard(GsmCard());
    TASK_ASSERT(ASSERT_EQ(CT_LOAD_MEMORY_SUCCESS, LoadPhonebook()));
    CtSimStateInfo& st = *CtSimGetStateInfo();
    for (int step : {CT_GET_GAS_INFO, CT_GET_EXT1_INFO, CT_READ_PBR_RECORD, CT_SEARCH_ADN_RECORD}) {
      st.bSimResponded = FALSE;
      st.receivedCommand = CT_READ_SDN_RECORD;
      const size_t mark = SimModemCalls().size();
      EXPECT_TRUE(CtSimEventHandler(step, 0)) << step;
      EXPECT_EQ(CT_READ_SDN_RECORD, st.receivedCommand) << step;
      EXPECT_EQ(mark, SimModemCalls().size()) << step << ": nothing asked of the card";
    }
    st.bSimResponded = TRUE;
  });
}

// Fixed dialling on and an ADN file the card keeps invalidated and not
// readable: the loading leaves ADN out and reads FDN, whose progress the
// loading status reports.
TEST(CtSimLoad, FixedDiallingWithAnInvalidatedAdnLoadsFdnOnly) {
  RunCt([]() {
    SimNetCard card = GsmCard();
    card.fdn = true;
    InsertSimCard(card);
    SetRecordFile(kEfAdn, 28, File(4, 28, {Xdn("Anna", "01")}));
    SetRecordFile(kEfFdn, 28, File(3, 28, {{}, Xdn("Fixed", "112")}));
    TASK_ASSERT(ASSERT_EQ(CT_LOAD_MEMORY_SUCCESS, LoadPhonebook()));
    CtSimStateInfo* st = CtSimGetStateInfo();
    // The ADN information as the card gives it for an invalidated ADN.
    st->memLoadingStatus = CT_LOAD_MEMORY_INITIALIZE;
    const size_t mark = SimModemCalls().size();
    CtSimFileInfo adn = {};
    adn.recordLen = 28;
    adn.recordCnt = 4;
    adn.acRead = adn.acUpdate = 1;
    adn.bUsed = TRUE;
    adn.bEnable = FALSE;
    __CtSimFileCallback(CT_SIM_ADN, &adn, TRUE);
    std::vector<int> totals;
    EXPECT_TRUE(SimRunUntil([&] {
      CtSimLoadingProgress p;
      if (CtSimGetLoadingStatus(&p) != CT_LOAD_MEMORY_INITIALIZE) return true;
      if (totals.empty() || totals.back() != p.total) totals.push_back(p.total);
      return false;
    }));
    SimRunQuiet();
    EXPECT_EQ(CT_LOAD_MEMORY_SUCCESS, CtSimGetSimLoadingStatus());
    EXPECT_EQ((std::vector<std::string>{"6F3B rec 1", "6F3B rec 2", "6F3B rec 3"}),
              ReadsOf({kEfAdn, kEfFdn}, mark));
    EXPECT_EQ(std::vector<int>{3}, totals) << "the FDN records";
    EXPECT_EQ(nullptr, st->simInfo[CT_SIM_ADN].pSimRecordInfo);
    EXPECT_EQ(0, CtSimGetStatusType(CT_SIM_STATUS_USED_RECORD_CNT));
    EXPECT_STREQ("Fixed", st->simInfo[CT_SIM_FDN].pSimRecordInfo[1].szName);
  });
}

// The SIM device hands on only the file tags it knows: a record naming
// another one is given to the phonebook's callback as the device would.
std::vector<std::string> gPbrCalls;
INT32 PbrFileAnswer(CtSimFileID f, CtSimFileInfo*, BOOL ok) {
  gPbrCalls.push_back("file " + std::to_string(f) + (ok ? " ok" : " failed"));
  return 0;
}
INT32 PbrRecordAnswer(CtSimFileID f, CtSimAccessStatus, INT32, void*, BOOL) {
  gPbrCalls.push_back("record " + std::to_string(f));
  return 0;
}

TEST(CtSimLoad, UsimWhosePbrNamesAnUnknownFileIsReadAsAGsmCard) {
  RunCt([]() {
    Sim().InstallUsim(3);
    TASK_ASSERT(ASSERT_EQ(SIM_CARD_TYPE_USIM, CtSimGetCardType()));
    gCtSimFileID = CT_SIM_PBR;
    gCtCurrentIndex = 0;
    gCtGetSimFileInfoCallback = PbrFileAnswer;
    gCtSimRecordCallback = PbrRecordAnswer;
    SimReadFileCnfData* cnf = ReadAnswer(SIM_EFILE_TELECOM_PHONEBOOK_PBR, sizeof(SimPBookPBRInfo));
    SimPBookPBRInfo& pbr = cnf->fileData.pbr;
    pbr.bUsed = TRUE;
    pbr.totalEntryCount = 2;
    pbr.entry[0] = {SIM_PBOOK_ENTRY_ADN, SIM_PBOOK_LINK_BY_RECORD, 0x4F3A, TRUE, 1};
    pbr.entry[1] = {0xCF, SIM_PBOOK_LINK_BY_RECORD, 0x4F3F, TRUE, 9};
    capture::ExpectReports(ASSERTION_NEVER_GET_HERE, "NEVER_GET_HERE");
    CtSimEventCallback(SIM_OK, SIM_EVENT_READ_FILE, cnf, sizeof *cnf);
    EXPECT_EQ(std::vector<std::string>{"file 6 failed"}, gPbrCalls);
    EXPECT_EQ(1u, capture::ReportsOfKind(ASSERTION_NEVER_GET_HERE).size());
    EXPECT_EQ(SIM_CARD_TYPE_GSM, CtSimGetCardType()) << "the GSM view of the card from now on";
    EXPECT_EQ(SIM_EFILE_ADN, __CtGetSimFileID(CT_SIM_ADN, 1));
  });
}

TEST(CtSimLoad, UsimRecordsLongerThanTheSearchPatternAreFound) {
  RunCt([]() {
    InsertSimCard(Usim());
    constexpr UInt16 adn = 0x4F3A;
    SetRecordFile(kEfPbr, 64, File(1, 64, {Pbr({{0xC0, adn, 1}}, {}, {})}));
    // 64-byte records: the search pattern holds their first 50 bytes.
    const char* name = "Fifty bytes of name: more than the search pattern";
    SetRecordFile(adn, 64, File(3, 64, {{}, Xdn(name, "0102", 64)}));
    EXPECT_EQ(CT_LOAD_MEMORY_SUCCESS, LoadPhonebook());
    // The reading starts at record 1 and then goes to the used records only.
    EXPECT_EQ((std::vector<std::string>{"4F3A rec 1", "4F3A rec 2"}), ReadsOf({adn}));
    CtSimRecord r;
    TASK_ASSERT(ASSERT_TRUE(CtSimGetRecord(CT_SIM_ADN, 1, &r)));
    EXPECT_EQ(std::string(name, 40), r.xdnRecord.szName) << "an alpha identifier holds 40 bytes";
    EXPECT_EQ(0, CtSimGetStateInfo()->simInfo[CT_SIM_ADN].pSimRecordInfo[2].bUsed);
    EXPECT_EQ("1", Value("select count(*) from contact"));
  });
}

TEST(CtSimLoad, ChangedUsimPhonebookIsCopiedFiftyRecordsATick) {
  RunCt([]() {
    InsertSimCard(Usim());
    constexpr UInt16 adn = 0x4F3A;
    SetRecordFile(kEfPbr, 64, File(1, 64, {Pbr({{0xC0, adn, 1}}, {}, {})}));
    std::vector<Bytes> records;
    for (int i = 0; i < 120; i++) {
      char name[8];
      std::snprintf(name, sizeof name, "N%03d", i);
      records.push_back(Xdn(name, std::string("0").append(std::to_string(100 + i))));
    }
    SetRecordFile(adn, 28, File(130, 28, records));
    gSysDebugConfig.diagnoseInfo[MID_CT].debugCases = 0xFFFF;
    _SysSetDebugLevel(SYS_DEBUG_LEVEL_HIGH);
    CtSimLoadData();
    std::vector<std::string> counts;
    std::string last = "0";
    const ULONG start = TmGetElapsedTime();
    std::vector<ULONG> at;
    // The loading progress only grows: the copy's walk counts on from the reads.
    std::vector<int> progress;
    EXPECT_TRUE(SimRunUntil([&] {
      CtSimLoadingProgress p;
      CtSimGetLoadingStatus(&p);
      if (progress.empty() || p.done != progress.back()) progress.push_back(p.done);
      const std::string n = Value("select count(*) from contact");
      if (n != last) {
        counts.push_back(n);
        at.push_back(TmGetElapsedTime() - start);
        last = n;
      }
      return CtSimGetStateInfo()->memLoadingStatus != CT_LOAD_MEMORY_INITIALIZE;
    }));
    EXPECT_EQ((std::vector<std::string>{"50", "100", "120"}), counts);
    TASK_ASSERT(ASSERT_EQ(3u, at.size()));
    EXPECT_LT(at[0], at[1]) << "the second batch on a later tick";
    EXPECT_LT(at[1], at[2]);
    for (size_t i = 1; i < progress.size(); i++)
      EXPECT_LT(progress[i - 1], progress[i]) << "step " << i;
    // 120 records read, then the 130 records of the file walked, of the
    // 130 to read and 130 to walk.
    CtSimLoadingProgress p;
    CtSimGetLoadingStatus(&p);
    EXPECT_EQ(260, p.total);
    EXPECT_EQ(250, p.done);
    int ended = 0;
    for (const capture::DebugLine& l : capture::DebugLinesOf(MID_CT))
      ended += l.message.rfind("__CtDbOpTimeOut: total time: add SIM to EmDB = ", 0) == 0;
    EXPECT_EQ(2, ended) << "the end of a USIM's copy is told twice";
    SimRunQuiet();
    EXPECT_EQ("N000|N119\n", Rows("select min(display_name), max(display_name) from contact"));
  });
}

// The progress of a linked file's read counts every file in use numbered
// before it, PBC included although the pass never reads it: with ADN, PBC
// and second names of 4 records each, the second name of record 0 is at
// 4 + 4 + 1 of the 16 to go, and the copy walks the 4 ADN records on. The
// second-name read tells its fields.
TEST(CtSimLoad, UsimProgressCountsEveryFileInUseBeforeTheOneRead) {
  RunCt([]() {
    InsertSimCard(Usim());
    constexpr UInt16 adn = 0x4F3A, pbc = 0x4F09, sne = 0x4F51;
    SetRecordFile(kEfPbr, 64,
                  File(1, 64, {Pbr({{0xC0, adn, 1}, {0xC5, pbc, 5}, {0xC3, sne, 4}}, {}, {})}));
    SetRecordFile(adn, 28, File(4, 28, {Xdn("Anna", "01")}));
    SetRecordFile(pbc, 2, File(4, 2, {}, 0x00));
    SetRecordFile(sne, 20, File(4, 20, {Text("Ann", 20)}));
    gSysDebugConfig.diagnoseInfo[MID_CT].debugCases = 0xFFFF;
    _SysSetDebugLevel(SYS_DEBUG_LEVEL_HIGH);
    TASK_ASSERT(ASSERT_EQ(CT_LOAD_MEMORY_SUCCESS, LoadPhonebook()));
    EXPECT_EQ((std::vector<std::string>{"4F51 rec 1"}), ReadsOf({sne}));
    CtSimLoadingProgress p;
    CtSimGetLoadingStatus(&p);
    EXPECT_EQ(16, p.total);
    EXPECT_EQ(4 + 4 + 1 + 4, p.done);
    std::vector<std::string> fields;
    for (const capture::DebugLine& l : capture::DebugLinesOf(MID_CT))
      if (l.message.rfind("\tCT_SIM_ENTRY_SNE simSneInfo.", 0) == 0)
        fields.push_back(l.message.substr(0, l.message.find(" : ")));
    EXPECT_EQ((std::vector<std::string>{"\tCT_SIM_ENTRY_SNE simSneInfo.bUsed",
                                        "\tCT_SIM_ENTRY_SNE simSneInfo.fileID",
                                        "\tCT_SIM_ENTRY_SNE simSneInfo.secondNameAlphaIDLen",
                                        "\tCT_SIM_ENTRY_SNE simSneInfo.szSecondNameAlphaID",
                                        "\tCT_SIM_ENTRY_SNE simSneInfo.adnSFI",
                                        "\tCT_SIM_ENTRY_SNE simSneInfo.adnRecordNumber"}),
              fields);
  });
}

}  // namespace
