// SIM event handling: extension records followed only for numbers that
// continue in them (ADN, and MSISDN on a card without EXT5, which shares
// EXT1), the CPHS information numbers with their levels and service
// flags, the delete chain of a GSM record with its extension record, the
// card changes told to a running synchronisation, answers that come
// after the session was closed, the file descriptions as the service keeps
// them, and the usage tables of group names and number types on a delete.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "CtSimCard.h"
#include "CtSimInternal.h"
#include "MemMgr.h"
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

// A record of the CPHS information numbers: alpha length, index level and
// the premium (0x10) and network-specific (0x20) flags, the alpha bytes,
// the BCD length, the type of number, the digits and the extension id.
Bytes InfoNumber(const char* name, UInt8 flags, const std::string& digits, bool intl) {
  Bytes r(24, 0xFF);
  const size_t n = std::strlen(name);
  r[0] = (UInt8)n;
  r[1] = flags;
  std::memcpy(r.data() + 2, name, n);
  UInt8* q = r.data() + 2 + n;
  q[0] = (UInt8)((digits.size() + 1) / 2);
  q[1] = intl ? 0x91 : 0x81;
  for (size_t i = 0; i < digits.size(); i++) {
    const UInt8 d = (UInt8)(digits[i] - '0');
    q[2 + i / 2] = i % 2 == 0 ? (UInt8)(0xF0 | d) : (UInt8)((q[2 + i / 2] & 0x0F) | d << 4);
  }
  return r;
}

TEST(CtSimEvent, InformationNumbersTakeTheirServiceFlagsAndLevels) {
  RunCt([]() {
    SimNetCard card = GsmCard();
    card.cphsInfo = {0x02, 0x03, 0x03};  // customer service profile and information numbers
    InsertSimCard(card);
    constexpr UInt16 kEfInfoNumbers = 0x6F19;
    SetRecordFile(
        kEfInfoNumbers, 24,
        File(5, 24,
             {InfoNumber("Both", 0x31, "123", true), InfoNumber("Net", 0x22, "45", false),
              InfoNumber("Fee", 0x13, "6789", false), InfoNumber("Plain", 0x04, "1", false)}));
    TASK_ASSERT(ASSERT_EQ(CT_LOAD_MEMORY_SUCCESS, LoadPhonebook()));
    const CtSimInfo& sdn = CtSimGetStateInfo()->simInfo[CT_SIM_SDN];
    TASK_ASSERT(ASSERT_EQ(5, sdn.recordCount));
    TASK_ASSERT(ASSERT_NE(nullptr, sdn.pSimInfoNumRecords));
    struct Case {
      const char* name;
      const char* number;
      int intl, level, flag;
    } cases[] = {{"Both", "123", 1, 1, 3},
                 {"Net", "45", 0, 2, 1},
                 {"Fee", "6789", 0, 3, 1},
                 {"Plain", "1", 0, 4, 0}};
    for (int i = 0; i < 4; i++) {
      const CtSimInfoNumRecord& e = sdn.pSimInfoNumRecords[i];
      const Case& c = cases[i];
      EXPECT_EQ(1, e.xdnRecord.bUsed) << c.name;
      EXPECT_STREQ(c.name, e.xdnRecord.szName);
      EXPECT_STREQ(c.number, e.xdnRecord.szPhoneNumber) << c.name;
      EXPECT_EQ(c.intl, e.xdnRecord.bInternational) << c.name;
      EXPECT_EQ(c.level, e.indexLevel) << c.name;
      EXPECT_EQ(c.flag, e.serviceFlag) << c.name;
    }
    EXPECT_EQ(0, sdn.pSimInfoNumRecords[4].xdnRecord.bUsed);
    EXPECT_EQ(0, CtSimGetSDNInfo()->recordCount) << "not listed as service numbers";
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

int gLateAnswers = 0;
INT32 LateRecordAnswer(CtSimFileID, CtSimAccessStatus, INT32, void*, BOOL) {
  gLateAnswers++;
  return 0;
}

TEST(CtSimEvent, AnswersAfterTheSessionIsClosedReachNoCaller) {
  RunCt([]() {
    InsertSimCard(GsmCard());
    SetRecordFile(kEfAdn, 28, File(3, 28, {Xdn("Anna", "01")}));
    TASK_ASSERT(ASSERT_EQ(CT_LOAD_MEMORY_SUCCESS, LoadPhonebook()));
    TASK_ASSERT(ASSERT_TRUE(CtSimClose()));
    gCtSimFileID = CT_SIM_ADN;
    gCtCurrentIndex = 0;
    gCtSimRecordCallback = LateRecordAnswer;
    const size_t mark = SimModemCalls().size();
    // A read of ADN record 1 holding another contact, as the device hands it.
    SimReadFileCnfData* cnf = ReadAnswer(SIM_EFILE_ADN, sizeof(SimDialingNumberInfo));
    SimDialingNumberInfo& dn = cnf->fileData.adn;
    dn.bUsed = TRUE;
    dn.alphaId_len = 4;
    std::memcpy(dn.szAlphaID, "Late", 4);
    std::strcpy(dn.diallingNum, "0999");
    dn.diallingnumLen = 4;
    dn.ext1RecordId = 0xFF;
    CtSimEventCallback(SIM_OK, SIM_EVENT_READ_FILE, cnf, sizeof *cnf);
    EXPECT_EQ(0, gLateAnswers);
    EXPECT_EQ(mark, SimModemCalls().size()) << "nothing asked of the card";
    EXPECT_STREQ("Anna", CtSimGetStateInfo()->simInfo[CT_SIM_ADN].pSimRecordInfo[0].szName);
  });
}

// "index name state" of each result told.
std::vector<std::string> gSyncResults;
BOOL SyncStarts(CtSyncState, BOOL) { return TRUE; }
BOOL RecordSyncResult(int index, void* record, CtSyncRecordState state) {
  gSyncResults.push_back(std::to_string(index) + " " +
                         static_cast<CtSimRecord*>(record)->xdnRecord.szName + " " +
                         std::to_string(state));
  return TRUE;
}

// While a synchronisation runs, each ADN record the card took is told to
// its result callback: added (the record was free), updated (it was in
// use) or deleted; outside a synchronisation the change log takes them.
TEST(CtSimEvent, CardChangesDuringASynchronisationAreToldToItsResultCallback) {
  RunCt([]() {
    Sim().Install(4);
    TASK_ASSERT(ASSERT_TRUE(CtRegisterSyncCallback(SyncStarts, RecordSyncResult)));
    gSyncResults.clear();
    CtSimRecord before = SimCardRecord(CT_SIM_ADN, "Before", "01");
    TASK_ASSERT(ASSERT_TRUE(CtSimRequest(CT_WRITE_SIM_RECORD, 0, &before)));
    SimRunQuiet();
    EXPECT_TRUE(gSyncResults.empty()) << "no synchronisation yet";
    TASK_ASSERT(ASSERT_TRUE(CtStartSync()));
    CtSimRecord r = SimCardRecord(CT_SIM_ADN, "New", "02");
    TASK_ASSERT(ASSERT_TRUE(CtSimRequest(CT_WRITE_SIM_RECORD, 2, &r)));
    SimRunQuiet();
    r = SimCardRecord(CT_SIM_ADN, "Changed", "03");
    TASK_ASSERT(ASSERT_TRUE(CtSimRequest(CT_WRITE_SIM_RECORD, 2, &r)));
    SimRunQuiet();
    TASK_ASSERT(ASSERT_TRUE(CtDbCtDeleteEx(2, CT_RECORD_TYPE_ADN, RecordDbResult, nullptr)));
    SimRunQuiet();
    // 3 added, 4 updated, 5 deleted.
    EXPECT_EQ((std::vector<std::string>{"2 New 3", "2 Changed 4", "2 Changed 5"}), gSyncResults);
    EXPECT_EQ(nullptr, gCtSimSyncResultCallback) << "kept only while it is called";
    TASK_ASSERT(ASSERT_TRUE(CtEndSync()));
    gSyncResults.clear();
    TASK_ASSERT(ASSERT_TRUE(CtSimRequest(CT_WRITE_SIM_RECORD, 3, &r)));
    SimRunQuiet();
    EXPECT_TRUE(gSyncResults.empty()) << "the synchronisation has ended";
  });
}

// The file-description answers the callback was given.
struct InfoAnswer {
  CtSimFileID file;
  bool hasInfo;
  CtSimFileInfo info;
  BOOL result;
};
std::vector<InfoAnswer> gInfoAnswers;
INT32 RecordInfoAnswer(CtSimFileID file, CtSimFileInfo* pInfo, BOOL bResult) {
  InfoAnswer a{file, pInfo != nullptr, {}, bResult};
  if (pInfo != nullptr) a.info = *pInfo;
  gInfoAnswers.push_back(a);
  return 0;
}

// Hands a file description to the event callback as the SIM device does.
void AnswerFileInfo(CtSimFileID file, UINT8 status, const SimFileInfo& info) {
  gCtSimFileID = file;
  gCtGetSimFileInfoCallback = RecordInfoAnswer;
  auto* p = static_cast<SimFileInfo*>(MemAlloc(sizeof(SimFileInfo)));
  *p = info;
  CtSimEventCallback(status, SIM_EVENT_FILE_INFO, p, sizeof *p);
}

TEST(CtSimEvent, FileDescriptionsAreKeptAsTheServiceCanUseThem) {
  RunCt([]() {
    SimNetCard card = GsmCard();
    card.sst[2] &= 0xF3;  // no EXT1 service
    InsertSimCard(card);
    TASK_ASSERT(ASSERT_TRUE(CtSimOpen()));
    struct Case {
      const char* what;
      CtSimFileID file;
      UINT8 status;
      UINT16 fileID;
      UINT8 fileType, acRead, acUpdate;
      BOOL bEnable, bInvalidButRw;
      UINT32 recordLen, recordCount;
      // Expected: a description handed on, the result and what it says.
      bool hasInfo;
      BOOL result;
      INT32 recordLenOut, recordCntOut;
      BOOL bUsed, bEnableOut;
    } cases[] = {
        {"group names beyond ten", CT_SIM_GAS, SIM_OK, SIM_EFILE_TELECOM_PHONEBOOK_GAS, 1, 1, 1,
         TRUE, FALSE, 12, 15, true, TRUE, 12, 10, TRUE, TRUE},
        {"own number only the operator updates", CT_SIM_MSISDN, SIM_OK, SIM_EFILE_MSISDN, 1, 1,
         SIM_ACL_ADM, TRUE, FALSE, 28, 2, true, TRUE, 0, 2, TRUE, TRUE},
        {"own number never updated", CT_SIM_MSISDN, SIM_OK, SIM_EFILE_MSISDN, 1, 1, SIM_ACL_NEVER,
         TRUE, FALSE, 28, 2, true, TRUE, 0, 2, TRUE, TRUE},
        {"own number the user updates", CT_SIM_MSISDN, SIM_OK, SIM_EFILE_MSISDN, 1, 1, 1, TRUE,
         FALSE, 28, 2, true, TRUE, 28, 2, TRUE, TRUE},
        {"never readable", CT_SIM_FDN, SIM_OK, SIM_EFILE_FDN, 1, SIM_ACL_NEVER, 1, TRUE, FALSE, 28,
         5, true, TRUE, 28, 0, FALSE, TRUE},
        {"invalidated but readable and updatable", CT_SIM_SDN, SIM_OK, SIM_EFILE_SDN, 1, 1, 1,
         FALSE, TRUE, 28, 3, true, TRUE, 28, 3, TRUE, TRUE},
        {"extension without its service", CT_SIM_EXT1, SIM_OK, SIM_EFILE_EXT1, 1, 1, 1, TRUE, FALSE,
         13, 4, true, TRUE, 13, 0, FALSE, TRUE},
        {"no fixed dialling file", CT_SIM_FDN, SIM_FILE_NOT_FOUND, SIM_EFILE_FDN, 0, 0, 0, FALSE,
         FALSE, 0, 0, false, FALSE, 0, 0, FALSE, FALSE},
    };
    for (const Case& c : cases) {
      gInfoAnswers.clear();
      SimFileInfo in{};
      in.bValid = TRUE;
      in.fileID = c.fileID;
      in.fileType = c.fileType;
      in.acRead = c.acRead;
      in.acUpdate = c.acUpdate;
      in.bEnable = c.bEnable;
      in.bInvalidbutRWallowed = c.bInvalidButRw;
      in.recordLen = c.recordLen;
      in.recordCount = c.recordCount;
      AnswerFileInfo(c.file, c.status, in);
      TASK_ASSERT(ASSERT_EQ(1u, gInfoAnswers.size()) << c.what);
      const InfoAnswer& a = gInfoAnswers[0];
      EXPECT_EQ(c.file, a.file) << c.what;
      EXPECT_EQ(c.result, a.result) << c.what;
      TASK_ASSERT(ASSERT_EQ(c.hasInfo, a.hasInfo) << c.what);
      if (!c.hasInfo) continue;
      EXPECT_EQ(c.recordLenOut, a.info.recordLen) << c.what;
      EXPECT_EQ(c.recordCntOut, a.info.recordCnt) << c.what;
      EXPECT_EQ(c.bUsed, a.info.bUsed) << c.what;
      EXPECT_EQ(c.bEnableOut, a.info.bEnable) << c.what;
      EXPECT_EQ(c.recordCntOut, gCtSimFileInfo[c.file].recordCnt) << c.what << ": kept";
    }
    // A phonebook reference without records: the card is handled as a GSM
    // card from now on.
    gInfoAnswers.clear();
    SimFileInfo pbr{};
    pbr.fileID = SIM_EFILE_TELECOM_PHONEBOOK_PBR;
    pbr.fileType = 1;
    pbr.recordLen = 64;
    AnswerFileInfo(CT_SIM_PBR, SIM_OK, pbr);
    TASK_ASSERT(ASSERT_EQ(1u, gInfoAnswers.size()));
    EXPECT_FALSE(gInfoAnswers[0].result);
    EXPECT_TRUE(gbCtErrorUsimPhonebook);
  });
}

int gDeleted = 0;
INT32 CountDeleted(CtSimFileID, CtSimAccessStatus status, INT32, void*, BOOL bResult) {
  if (status == CT_CALLBACK_DELETE_SIM_RECORD && bResult) gDeleted++;
  return 0;
}

// A deleted group name marks its record free in the group names' table,
// which the delete makes when none was read yet; a number type's table is
// made only by reading or writing one.
TEST(CtSimEvent, DeletedGroupNameIsFreeInItsTableAndANumberTypeMakesNone) {
  RunCt([]() {
    InsertSimCard(Usim());
    TASK_ASSERT(ASSERT_TRUE(CtSimOpen()));
    gCtSimFileInfo[CT_SIM_GAS].recordCnt = 5;
    gCtSimFileInfo[CT_SIM_AAS].recordCnt = 5;
    gCtSimRecordCallback = CountDeleted;
    gCtSimAccessStatus = CT_CALLBACK_DELETE_SIM_RECORD;
    gCtCurrentIndex = 2;
    for (CtSimFileID f : {CT_SIM_GAS, CT_SIM_AAS}) {
      gCtSimFileID = f;
      CtSimEventCallback(SIM_OK, SIM_EVENT_UPDATE_FILE, nullptr, 0);
    }
    EXPECT_EQ(2, gDeleted);
    TASK_ASSERT(ASSERT_NE(nullptr, gpbCtIsUsedGroup));
    EXPECT_EQ((std::vector<INT32>{-1, -1, 0, -1, -1}),
              std::vector<INT32>(gpbCtIsUsedGroup, gpbCtIsUsedGroup + 5));
    EXPECT_EQ(2, CtSimGetEmptyRecordIndex(CT_SIM_GAS));
    EXPECT_EQ(nullptr, gpbCtIsUsedPhoneType);
    EXPECT_EQ(-1, CtSimGetEmptyRecordIndex(CT_SIM_AAS));
  });
}

// What the record callback was told, as "status index data result".
std::vector<std::string> gRecordAnswers;
INT32 RecordAnswer(CtSimFileID, CtSimAccessStatus status, INT32 index, void* data, BOOL bResult) {
  gRecordAnswers.push_back(std::to_string(status) + " " + std::to_string(index) + " " +
                           (data != nullptr ? "data" : "none") + " " + std::to_string(bResult));
  return 0;
}

// The answers that end a request without a record: a failed read, a read
// without data (no callback, the error noted), a failed update (the
// chain ends at ADN), a search result; the events the phonebook leaves
// alone, and one it never expects.
TEST(CtSimEvent, AnswersWithoutARecordReachTheCallerAsTheirKindSays) {
  RunCt([]() {
    InsertSimCard(GsmCard());
    TASK_ASSERT(ASSERT_TRUE(CtSimOpen()));
    gSysDebugConfig.diagnoseInfo[MID_CT].debugCases = 0xFFFF;
    _SysSetDebugLevel(SYS_DEBUG_LEVEL_HIGH);
    struct Case {
      const char* what;
      UINT8 status, eventType;
      UINT32 dataLen;  // bytes of the answer handed over, 0: none
      INT32 adnIndex;  // gCtUsimAdnIndex before the answer
      std::vector<std::string> told;
      BOOL noError;  // gbCtNoErrorSIM after it
      INT32 adnIndexAfter;
    } cases[] = {
        {"failed read",
         SIM_ERROR,
         SIM_EVENT_READ_FILE,
         0,
         CT_SIM_ENTRY_ADN,
         {"0 3 none 0"},
         TRUE,
         CT_SIM_ENTRY_ADN},
        {"read without data",
         SIM_OK,
         SIM_EVENT_READ_FILE,
         8,
         CT_SIM_ENTRY_ADN,
         {},
         FALSE,
         CT_SIM_ENTRY_ADN},
        {"failed update",
         SIM_ERROR,
         SIM_EVENT_UPDATE_FILE,
         0,
         CT_SIM_ENTRY_EXT1,
         {"8 3 none 0"},
         FALSE,
         CT_SIM_ENTRY_ADN},
        {"search result",
         SIM_OK,
         SIM_EVENT_SEARCH_RECORD,
         16,
         CT_SIM_ENTRY_IAP,
         {"4 1 data 1"},
         TRUE,
         CT_SIM_ENTRY_IAP},
        {"session opened",
         SIM_OK,
         SIM_EVENT_SIM_OPEN,
         0,
         CT_SIM_ENTRY_ADN,
         {},
         TRUE,
         CT_SIM_ENTRY_ADN},
        {"PIN information",
         SIM_OK,
         SIM_EVENT_CHV_INFO,
         0,
         CT_SIM_ENTRY_ADN,
         {},
         TRUE,
         CT_SIM_ENTRY_ADN},
    };
    for (const Case& c : cases) {
      gRecordAnswers.clear();
      gbCtNoErrorSIM = TRUE;
      gCtSimFileID = CT_SIM_ADN;
      gCtCurrentIndex = 3;
      gCtUsimAdnIndex = c.adnIndex;
      gCtSimRecordCallback = RecordAnswer;
      void* data = nullptr;
      if (c.dataLen > 0) {
        data = MemAlloc(c.dataLen);
        std::memset(data, 0, c.dataLen);  // a read answer of no bytes
      }
      CtSimEventCallback(c.status, c.eventType, data, (UINT16)c.dataLen);
      EXPECT_EQ(c.told, gRecordAnswers) << c.what;
      EXPECT_EQ(c.noError, gbCtNoErrorSIM) << c.what;
      EXPECT_EQ(c.adnIndexAfter, gCtUsimAdnIndex) << c.what;
    }
    capture::Reset();
    CtSimEventCallback(SIM_OK, SIM_EVENT_VERIFY_PIN1_IND, nullptr, 0);
    int told = 0;
    for (const capture::DebugLine& l : capture::DebugLinesOf(MID_CT))
      told +=
          l.message == "CtSimEventCallback: eventType=SIM_EVENT_VERIFY_PIN1_IND!!!!!!!!!!!!!!!\n";
    EXPECT_EQ(3, told);
    capture::ExpectReports(ASSERTION_NEVER_GET_HERE, "NEVER_GET_HERE");
    CtSimEventCallback(SIM_OK, SIM_EVENT_EXCHANGE_DATA, nullptr, 0);
    EXPECT_EQ(1u, capture::ReportsOfKind(ASSERTION_NEVER_GET_HERE).size());
  });
}

}  // namespace
