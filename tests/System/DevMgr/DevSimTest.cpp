// Tests of the SIM device with the modem SIM adaptation against the
// simulated card: a card that starts, asks for PIN1, takes the right PIN
// after a wrong one, blocks after three and is unblocked with the PUK;
// sessions and their busy rules; records written and read through sessions
// byte for byte; caches that answer later sessions without another
// baseband request; damaged answers and packets refused inside their
// bounds; the packet link's demultiplexing; the component's table.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "DevSIM.h"
#include "DeviceTestSupport.h"
#include "MemMgr.h"
#include "ModemNimbSim.h"
#include "ModemNimbSimDevice.h"
#include "OemMessageHandler.h"
#include "simmodem/SimModem.h"
#include "simmodem/SimNet.h"

namespace {

using Bytes = std::vector<UINT8>;

// What a client callback received.
struct Got {
  UINT8 status;
  UINT8 type;
  UINT32 len;
  Bytes data;
};
std::vector<Got> gGot;
std::vector<Got> gOther;

void Record(std::vector<Got>& into, UINT8 status, UINT8 type, void* p, UINT32 len) {
  Got g{status, type, len, {}};
  if (p != nullptr) {
    g.data.assign(static_cast<UINT8*>(p), static_cast<UINT8*>(p) + len);
    MemFree(p);  // the event's data belongs to the callback
  }
  into.push_back(g);
}
void Callback(UINT8 s, UINT8 t, void* p, UINT32 n) { Record(gGot, s, t, p, n); }
void OtherCallback(UINT8 s, UINT8 t, void* p, UINT32 n) { Record(gOther, s, t, p, n); }

WmEventMapEntry kNoMap[] = {{0, 0, nullptr}};

void WaitMs(UInt32 ms) { KnSleep(static_cast<KnTick>(static_cast<uint64_t>(ms) * 1024 / 1000)); }

// Lets the card and the adaptation run, then processes this task's events.
void Settle(UInt32 ms = 600) {
  WaitMs(ms);
  devtest::DrainEvents();
}

// Platform, an event handler for this task, the OEM message task, the SIM
// device, and `card` in the slot (inserted unless told otherwise).
void BootSim(const SimNetCard* card, bool insert = true) {
  gGot.clear();
  gOther.clear();
  devtest::BootDevicePlatform();
  static WmEventHandler desc = {"SimTest", nullptr, nullptr};
  HEHGroup g = WmCreateEHGroup("SimTestGroup", &desc);
  TASK_ASSERT(ASSERT_NE(g, INVALID_HOBJ));
  const HEventHandler eh = WmCreateEventHandler("SimTest", nullptr, kNoMap, g, EM_EH_CREATE_START);
  TASK_ASSERT(ASSERT_NE(INVALID_HOBJ, eh));
  WmSetCurrentEventHandler(eh);  // the sessions' opener
  TASK_ASSERT(ASSERT_NE(nullptr, VaziZezTask_Run()));
  TASK_ASSERT(ASSERT_TRUE(SimDispatch(DLL_CREATE, 0, 0, nullptr)));
  if (card != nullptr) SimNetSetCard(*card);
  if (insert) {
    SimNetInsertCard(10);
    // An empty slot is reported when the kit's card search ends.
    Settle(card != nullptr ? 600 : 600 + SIMNET_CARD_SEARCH_MS);
  }
  harness::MarkHeapBaseline();
}

SimPinData Pin(UINT8 type, const char* code) {
  SimPinData p;
  std::memset(&p, 0, sizeof p);
  p.pinType = type;
  std::snprintf(p.szChvCode, sizeof p.szChvCode, "%s", code);
  return p;
}

SimChvOpStatus ChvOf(const Got& g) {
  SimChvOpStatus s{0xFF, 0xFF};
  if (g.data.size() == sizeof s) std::memcpy(&s, g.data.data(), sizeof s);
  return s;
}

int ModemCount(const std::string& prefix) {
  int n = 0;
  for (const std::string& l : SimModemCalls()) n += l.compare(0, prefix.size(), prefix) == 0;
  return n;
}

SimNetCard PinCard() {
  SimNetCard c;
  c.spn = {0x01, 'T',  'e',  's',  't',  0xFF, 0xFF, 0xFF,
           0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  c.cphsInfo = {0x02, 0xC3, 0x00};  // phase 2: customer service profile, short name
  c.ons = "Test Operator";
  c.onss = "TestOp";
  return c;
}

SimNetCard OpenCard() {
  SimNetCard c = PinCard();
  c.pin1Enabled = false;
  return c;
}

// ---- Start-up and PIN ---------------------------------------------------------------------------

TEST(DevSim, CardAsksForPinAndOpensAfterTheRightOneFollowingAWrongOne) {
  RunInKernel([] {
    SimNetCard card = PinCard();
    BootSim(&card);
    const HSIM h = SimOpen(Callback);
    TASK_ASSERT(ASSERT_EQ(SIM_HANDLE_BASE, h));
    Settle();
    TASK_ASSERT(ASSERT_EQ(1u, gGot.size()));
    EXPECT_EQ(SIM_EVENT_VERIFY_PIN1_IND, gGot[0].type);
    EXPECT_EQ(SIM_OK, gGot[0].status);
    EXPECT_EQ(0u, gGot[0].len);  // cached, not sent along
    // What a card waiting for PIN1 shows: ICCID, language, emergency codes.
    EXPECT_EQ(SIM_PIN_STATUS_ENABLED, SimGetPin1Status());
    UINT8 iccid[10];
    EXPECT_EQ(10u, SimGetIccidInfo(iccid));
    EXPECT_EQ(0x98, iccid[0]);
    EXPECT_EQ(1, SimGetEccRecordCountInfo());
    EXPECT_STREQ("112", SimGetEccInfo()->ecc1);
    EXPECT_FALSE(SimGetImsiInfo()->bValid);

    SimPinData wrong = Pin(SIM_PTYPE_CHV1, "0000");
    EXPECT_TRUE(SimVerifyCHV(h, &wrong));
    Settle();
    TASK_ASSERT(ASSERT_EQ(2u, gGot.size()));
    EXPECT_EQ(SIM_EVENT_VERIFY_CHV, gGot[1].type);
    EXPECT_EQ(SIM_CHV_CODEERROR, ChvOf(gGot[1]).simChvOpStatus);
    EXPECT_EQ(2, ChvOf(gGot[1]).pinRetriesLeft);

    SimPinData right = Pin(SIM_PTYPE_CHV1, "1234");
    EXPECT_TRUE(SimVerifyCHV(h, &right));
    Settle(1000);
    TASK_ASSERT(ASSERT_EQ(4u, gGot.size()));
    EXPECT_EQ(SIM_EVENT_VERIFY_CHV, gGot[2].type);
    EXPECT_EQ(SIM_CHVOP_SUCCESS, ChvOf(gGot[2]).simChvOpStatus);
    EXPECT_EQ(SIM_EVENT_SIM_OPEN, gGot[3].type);  // once the card's files are read
    EXPECT_EQ(SIM_OK, gGot[3].status);
    EXPECT_EQ(BM_SIM_READY, bmSimVar.bmSimState);
    EXPECT_STREQ("214", SimGetImsiInfo()->mcc);
    EXPECT_STREQ("04", SimGetImsiInfo()->mnc);
    EXPECT_TRUE(SimSupportCphs());
    EXPECT_STREQ("Test Operator", SimGetOperatorNameInfo()->operatorName);
    EXPECT_STREQ("TestOp", SimGetOperatorNameShortFormInfo()->operatorNameShortForm);
    EXPECT_EQ(SIM_CARD_TYPE_GSM, SimGetCardType());
    EXPECT_TRUE(SimUtilSstService(SimGetSstInfo(), SIM_SST_SMS));
    // The PIN digits never reached the modem's log or a debug line.
    for (const std::string& l : SimModemCalls()) EXPECT_EQ(std::string::npos, l.find("1234")) << l;
    Settle(1000);
    EXPECT_EQ(4u, gGot.size());  // the open confirmation went out once
  });
}

TEST(DevSim, ThreeWrongPinsBlockAndThePukUnblocks) {
  RunInKernel([] {
    SimNetCard card = PinCard();
    BootSim(&card);
    const HSIM h = SimOpen(Callback);
    Settle();
    SimPinData wrong = Pin(SIM_PTYPE_CHV1, "9999");
    const UINT8 want[3][2] = {{SIM_CHV_CODEERROR, 2}, {SIM_CHV_CODEERROR, 1}, {SIM_CHV_BLOCKED, 0}};
    for (int i = 0; i < 3; ++i) {
      gGot.clear();
      EXPECT_TRUE(SimVerifyCHV(h, &wrong));
      Settle();
      TASK_ASSERT(ASSERT_EQ(1u, gGot.size()));
      EXPECT_EQ(want[i][0], ChvOf(gGot[0]).simChvOpStatus) << i;
      EXPECT_EQ(want[i][1], ChvOf(gGot[0]).pinRetriesLeft) << i;
    }
    EXPECT_EQ(SIM_PUK_STATUS, SIM_GetPinStatus());
    // The right PIN is refused now.
    gGot.clear();
    SimPinData right = Pin(SIM_PTYPE_CHV1, "1234");
    EXPECT_TRUE(SimVerifyCHV(h, &right));
    Settle();
    EXPECT_EQ(SIM_CHV_BLOCKED, ChvOf(gGot.at(0)).simChvOpStatus);
    // A wrong PUK counts down the PUK's attempts.
    gGot.clear();
    SimPinData badPuk = Pin(SIM_PTYPE_PUK1, "11111111");
    SimPinData newPin = Pin(SIM_PTYPE_CHV1, "4321");
    EXPECT_TRUE(SimUnblockCHV(h, &badPuk, &newPin));
    Settle();
    TASK_ASSERT(ASSERT_EQ(1u, gGot.size()));
    EXPECT_EQ(SIM_EVENT_UNBLOCK_CHV, gGot[0].type);
    EXPECT_EQ(SIM_CHV_CODEERROR, ChvOf(gGot[0]).simChvOpStatus);
    EXPECT_EQ(9, ChvOf(gGot[0]).pinRetriesLeft);
    // The right PUK sets the new PIN and the card opens.
    gGot.clear();
    SimPinData puk = Pin(SIM_PTYPE_PUK1, "12345678");
    EXPECT_TRUE(SimUnblockCHV(h, &puk, &newPin));
    Settle(1000);
    TASK_ASSERT(ASSERT_EQ(2u, gGot.size()));
    EXPECT_EQ(SIM_CHVOP_SUCCESS, ChvOf(gGot[0]).simChvOpStatus);
    EXPECT_EQ(SIM_EVENT_SIM_OPEN, gGot[1].type);
    EXPECT_EQ(3, SimNetPin1AttemptsLeft());
    EXPECT_EQ(10, SimNetPuk1AttemptsLeft());
    EXPECT_EQ(BM_SIM_READY, bmSimVar.bmSimState);
  });
}

TEST(DevSim, NoCardAnswersTheOpenWithCardNotPresent) {
  RunInKernel([] {
    BootSim(nullptr);  // detection of an empty slot
    EXPECT_EQ(BM_NO_SIM, bmSimVar.bmSimState);
    SimOpen(Callback);
    Settle();
    TASK_ASSERT(ASSERT_EQ(1u, gGot.size()));
    EXPECT_EQ(SIM_EVENT_SIM_OPEN, gGot[0].type);
    EXPECT_EQ(SIM_CARD_NOT_PRESENT, gGot[0].status);
    EXPECT_EQ(0u, gGot[0].len);
    EXPECT_EQ(SIM_CARD_TYPE_GSM, SimGetCardType());  // caches untouched (zeroed)
    EXPECT_EQ(0u, SimGetDeviceContext()->simOpenData.iccidLen);
  });
}

// ---- Sessions and caches ------------------------------------------------------------------------

TEST(DevSim, LaterSessionsReadTheCachesWithoutAnotherBasebandRequest) {
  RunInKernel([] {
    SimNetCard card = OpenCard();
    BootSim(&card);
    const HSIM first = SimOpen(Callback);
    Settle(1000);
    TASK_ASSERT(ASSERT_EQ(1u, gGot.size()));
    EXPECT_EQ(SIM_EVENT_SIM_OPEN, gGot[0].type);
    const size_t calls = SimModemCalls().size();
    const HSIM second = SimOpen(OtherCallback);
    EXPECT_NE(first, second);
    EXPECT_EQ(SIM_HANDLE_BASE + 1, second);
    Settle();
    EXPECT_TRUE(gOther.empty());  // no event: the caches answer
    EXPECT_EQ(calls, SimModemCalls().size());
    EXPECT_STREQ("214", SimGetImsiInfo()->mcc);
    EXPECT_EQ(SIM_PIN_STATUS_DISABLED, SimGetPin1Status());
    EXPECT_EQ(calls, SimModemCalls().size());
    // The same caller with the same callback gets its session back.
    EXPECT_EQ(first, SimOpen(Callback));
    EXPECT_TRUE(SimClose(second));
    EXPECT_FALSE(SimClose(second));
  });
}

// Reading a PBR record names the phonebook set before the answer comes;
// an open to the modem is sent and answered whatever sessions are open.
TEST(DevSim, PbrReadsNameTheSetAndAnOpenToTheModemAlwaysAsks) {
  RunInKernel([] {
    SimNetCard card = OpenCard();
    BootSim(&card);
    SimOpen(Callback);
    Settle(1000);
    const HSIM h = SimOpen(OtherCallback);
    for (UINT16 pbr :
         {UINT16(SIM_EFILE_TELECOM_PHONEBOOK_PBR), UINT16(SIM_EFILE_USIM_PHONEBOOK_PBR)}) {
      SimReadFileReqData rd{};
      rd.fileID = pbr;
      rd.fileType = SIM_FTYPE_LINEAR_FIXED;
      rd.recordIndex = pbr == SIM_EFILE_TELECOM_PHONEBOOK_PBR ? 2 : 1;
      rd.dataLen = 20;
      EXPECT_TRUE(SimReadFile(h, &rd));
      EXPECT_EQ(rd.recordIndex, SimGetDeviceContext()->phoneBookSet);
      Settle();
    }
    // A plain open of a later session is answered by the caches alone.
    gGot.clear();
    EXPECT_NE(-1, SimOpen(Callback));
    Settle(1000);
    EXPECT_TRUE(gGot.empty());
    EXPECT_NE(-1, SimOpenToModem(Callback));
    Settle(1000);
    TASK_ASSERT(ASSERT_EQ(1u, gGot.size()));
    EXPECT_EQ(SIM_EVENT_SIM_OPEN, gGot[0].type);
  });
}

TEST(DevSim, BusySessionsRefuseRequestsAndClosing) {
  RunInKernel([] {
    SimNetCard card = OpenCard();
    BootSim(&card);
    const HSIM h = SimOpen(Callback);
    Settle(1000);
    SimReadFileReqData rd{};
    rd.fileID = SIM_EFILE_ADN;
    rd.fileType = SIM_FTYPE_LINEAR_FIXED;
    rd.recordIndex = 0;
    rd.dataLen = 28;
    EXPECT_FALSE(SimReadFile(h, &rd));  // record 0
    EXPECT_FALSE(__SimIsSessionBusy(SimGetSession(h)));
    rd.recordIndex = 1;
    EXPECT_TRUE(SimReadFile(h, &rd));
    EXPECT_TRUE(__SimIsSessionBusy(SimGetSession(h)));
    EXPECT_FALSE(SimReadFile(h, &rd));
    EXPECT_FALSE(SimClose(h));
    Settle();
    EXPECT_FALSE(__SimIsSessionBusy(SimGetSession(h)));
    EXPECT_TRUE(SimClose(h));
  });
}

TEST(DevSim, ArgumentChecksReportAndRefuse) {
  capture::ExpectReports(ASSERTION_REQUIRE, "__SimVerifyHandle(hSim) && (pPinData!=NULL)");
  capture::ExpectReports(ASSERTION_REQUIRE, "(searchStringLen<=50)");
  capture::ExpectReports(ASSERTION_REQUIRE, "pIccid!=NULL");
  RunInKernel([] {
    SimNetCard card = OpenCard();
    BootSim(&card);
    const HSIM h = SimOpen(Callback);
    Settle(1000);
    EXPECT_FALSE(SimVerifyCHV(h, nullptr));
    SimSearchRecordReqData s{};
    s.fileID = SIM_EFILE_ADN;
    s.searchStringLen = 51;
    EXPECT_FALSE(SimSearchRecord(h, &s));
    EXPECT_EQ(0u, SimGetIccidInfo(nullptr));
    EXPECT_FALSE(SimGetCHVInfo(h));
    EXPECT_FALSE(SimSetMessengerStatus(h, SIM_MESSENGER_INIT_COMPLETE));  // refused by the modem
    EXPECT_FALSE(__SimIsSessionBusy(SimGetSession(h)));
  });
}

// ---- Records through sessions -------------------------------------------------------------------

const Bytes kAdnBob = {0x42, 0x6F, 0x62, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                       0xFF, 0xFF, 0xFF, 0xFF, 0x04, 0x81, 0x21, 0x43, 0x65, 0xFF,
                       0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

TEST(DevSim, AdnRecordWrittenAndReadBackByteForByte) {
  RunInKernel([] {
    SimNetCard card = OpenCard();
    BootSim(&card);
    const HSIM h = SimOpen(Callback);
    Settle(1000);
    gGot.clear();
    SimUpdateFileReqData* up =
        static_cast<SimUpdateFileReqData*>(MemAlloc(sizeof(SimUpdateFileReqData)));
    std::memset(up, 0, sizeof *up);
    up->fileID = SIM_EFILE_ADN;
    up->fileType = SIM_FTYPE_LINEAR_FIXED;
    up->recordIndex = 2;
    up->recordMode = SIM_RECORD_ABSOLUTE;
    up->dataLen = 28;
    up->fileData.adn.bUsed = TRUE;
    up->fileData.adn.alphaId_len = 3;
    std::memcpy(up->fileData.adn.szAlphaID, "Bob", 3);
    up->fileData.adn.numberingPlanIdent = 1;
    std::strcpy(up->fileData.adn.diallingNum, "123456");
    up->fileData.adn.capaConfigId = 0xFF;
    up->fileData.adn.ext1RecordId = 0xFF;
    EXPECT_TRUE(SimUpdateFile(h, up));
    MemFree(up);
    Settle();
    TASK_ASSERT(ASSERT_EQ(1u, gGot.size()));
    EXPECT_EQ(SIM_EVENT_UPDATE_FILE, gGot[0].type);
    EXPECT_EQ(SIM_OK, gGot[0].status);
    EXPECT_EQ((Bytes{0x3A, 0x6F, 0, 0, 0, 0, 0}), gGot[0].data);
    const Bytes file = SimNetFile(0x6F3A);
    EXPECT_EQ(kAdnBob, Bytes(file.begin() + 28, file.begin() + 56));
    EXPECT_EQ(Bytes(28, 0xFF), Bytes(file.begin(), file.begin() + 28));
    EXPECT_EQ(1, ModemCount("SIM_SendLinearEFileUpdateReq 4 6F3A rec 2 len 28 df FFFF path 3F00"));

    gGot.clear();
    SimReadFileReqData rd{};
    rd.fileID = SIM_EFILE_ADN;
    rd.fileType = SIM_FTYPE_LINEAR_FIXED;
    rd.recordIndex = 2;
    rd.recordMode = SIM_RECORD_ABSOLUTE;
    rd.dataLen = 28;
    EXPECT_TRUE(SimReadFile(h, &rd));
    Settle();
    TASK_ASSERT(ASSERT_EQ(1u, gGot.size()));
    EXPECT_EQ(SIM_EVENT_READ_FILE, gGot[0].type);
    TASK_ASSERT(ASSERT_EQ(sizeof(SimReadFileCnfData), gGot[0].data.size()));
    const auto* cnf = reinterpret_cast<const SimReadFileCnfData*>(gGot[0].data.data());
    EXPECT_EQ(SIM_EFILE_ADN, cnf->fileID);
    EXPECT_EQ(28u, cnf->dataLen);
    EXPECT_TRUE(cnf->fileData.adn.bUsed);
    EXPECT_STREQ("Bob", cnf->fileData.adn.szAlphaID);
    EXPECT_STREQ("123456", cnf->fileData.adn.diallingNum);
    EXPECT_EQ(1, ModemCount("SIM_SendRecordEFileReadReq 4 6F3A rec 2 len 28"));
  });
}

TEST(DevSim, UpdateLengthsAreBoundedAndFileInfoCountsRecords) {
  RunInKernel([] {
    SimNetCard card = OpenCard();
    BootSim(&card);
    const HSIM h = SimOpen(Callback);
    Settle(1000);
    gGot.clear();
    SimUpdateFileReqData* up =
        static_cast<SimUpdateFileReqData*>(MemAlloc(sizeof(SimUpdateFileReqData)));
    std::memset(up, 0, sizeof *up);
    up->fileID = SIM_EFILE_ADN;
    up->fileType = SIM_FTYPE_LINEAR_FIXED;
    up->recordIndex = 1;
    up->dataLen = 769;
    EXPECT_FALSE(SimUpdateFile(h, up));
    up->dataLen = 0;
    EXPECT_FALSE(SimUpdateFile(h, up));
    up->fileID = SIM_EFILE_SST;  // no encoder
    up->dataLen = 4;
    EXPECT_FALSE(SimUpdateFile(h, up));
    // Record 0 of a record file is refused with a trace of type and index.
    _SysSetDebugLevel(SYS_DEBUG_LEVEL_HIGH);
    gSysDebugConfig.diagnoseInfo[MID_SIM].debugCases = 0xFFFF;
    capture::Reset();
    up->fileID = SIM_EFILE_ADN;
    up->recordIndex = 0;
    up->dataLen = 28;
    EXPECT_FALSE(SimUpdateFile(h, up));
    std::string lines;
    for (const capture::DebugLine& l : capture::DebugLinesOf(MID_SIM)) lines += l.message;
    EXPECT_NE(lines.find("SimUpdateFile: Failed, The File Type : 2  & recordIndex :0 "),
              std::string::npos)
        << lines;
    MemFree(up);
    EXPECT_FALSE(__SimIsSessionBusy(SimGetSession(h)));
    EXPECT_TRUE(SimGetFileInfo(h, SIM_EFILE_ADN));
    Settle();
    TASK_ASSERT(ASSERT_EQ(1u, gGot.size()));
    TASK_ASSERT(ASSERT_EQ(sizeof(SimFileInfo), gGot[0].data.size()));
    const auto* fi = reinterpret_cast<const SimFileInfo*>(gGot[0].data.data());
    EXPECT_EQ(SIM_FTYPE_LINEAR_FIXED, fi->fileType);
    EXPECT_EQ(28u, fi->recordLen);
    EXPECT_EQ(10u, fi->recordCount);
    EXPECT_EQ(SIM_ACL_CHV1, fi->acRead);
    EXPECT_EQ(10, SimGetDeviceContext()->simPrintInfo.adnCount);
  });
}

// ---- Damaged answers ----------------------------------------------------------------------------

TEST(DevSim, DamagedAnswersAreRefusedInsideTheirBounds) {
  RunInKernel([] {
    SimNetCard card = OpenCard();
    BootSim(&card);
    const HSIM h = SimOpen(Callback);
    Settle(1000);
    gGot.clear();
    // A read answer claiming 200 bytes more than it carries.
    SimNetDamageNextFileAnswer(200);
    SimReadFileReqData rd{};
    rd.fileID = SIM_EFILE_ADN;
    rd.fileType = SIM_FTYPE_LINEAR_FIXED;
    rd.recordIndex = 1;
    rd.dataLen = 28;
    EXPECT_TRUE(SimReadFile(h, &rd));
    Settle();
    TASK_ASSERT(ASSERT_EQ(1u, gGot.size()));
    EXPECT_EQ(SIM_ERROR, gGot[0].status);
    const auto* cnf = reinterpret_cast<const SimReadFileCnfData*>(gGot[0].data.data());
    EXPECT_EQ(0u, cnf->dataLen);
    EXPECT_FALSE(__SimIsSessionBusy(SimGetSession(h)));  // the session is free again
    // A search answer claiming more record numbers than it carries.
    gGot.clear();
    SimNetDamageNextFileAnswer(50);
    SimSearchRecordReqData s{};
    s.fileID = SIM_EFILE_ADN;
    s.searchStringLen = 1;
    s.searchString[0] = 0xFF;
    EXPECT_TRUE(SimSearchRecord(h, &s));
    Settle();
    TASK_ASSERT(ASSERT_EQ(1u, gGot.size()));
    EXPECT_EQ(SIM_EVENT_SEARCH_RECORD, gGot[0].type);
    EXPECT_EQ(SIM_ERROR, gGot[0].status);
    EXPECT_EQ(6u, gGot[0].data.size());
    // A short detection indication is refused without reading past it.
    const UINT8 shortDetection[3] = {SIM_APPL_2G, 0x01, 0x02};
    SimNetBroadcastRaw(MSG_SIM_DETECTION_IND, shortDetection, sizeof shortDetection, 10);
    Settle();
    EXPECT_EQ(BM_SIM_READY, bmSimVar.bmSimState);
  });
}

TEST(DevSim, ConfirmationForAnOutOfRangeHandleIsDroppedWithItsReport) {
  capture::ExpectReports(ASSERTION_REQUIRE, "__SimVerifyHandle(hSim)");
  RunInKernel([] {
    BootSim(nullptr, false);
    SimInternalCallback(40, SIM_EVENT_FILE_INFO, SIM_OK, nullptr, 0);
    // A valid but unused handle is dropped without an event or a report.
    UINT8 d[SIM_FILE_INFO_SIZE] = {};
    SimInternalCallback(9, SIM_EVENT_FILE_INFO, SIM_OK, d, sizeof d);
    Settle();
    EXPECT_TRUE(gGot.empty());
  });
}

// A read answer reaches the client with its file id and length whatever its
// status; only a successful one is decoded.
TEST(DevSim, ReadAnswersCarryTheirFileAndLengthAndOnlySuccessIsDecoded) {
  RunInKernel([] {
    BootSim(nullptr, false);
    const HSIM h = SimOpen(Callback);
    Bytes raw(SIM_READ_FILE_CNF_HEADER_SIZE + 28, 0xFF);
    SimPut16(raw.data(), SIM_EFILE_ADN);
    SimPut32(raw.data() + 2, 28);
    std::memcpy(raw.data() + SIM_READ_FILE_CNF_HEADER_SIZE, "Bob", 3);
    raw[SIM_READ_FILE_CNF_HEADER_SIZE + 14] = 2;     // BCD length
    raw[SIM_READ_FILE_CNF_HEADER_SIZE + 15] = 0x81;  // type of number
    raw[SIM_READ_FILE_CNF_HEADER_SIZE + 16] = 0x21;  // "12"
    const struct {
      UINT8 status;
      const char* alpha;
    } kCases[] = {{SIM_OK, "Bob"}, {SIM_ERROR, ""}};
    for (const auto& k : kCases) {
      gGot.clear();
      SimInternalCallback(h, SIM_EVENT_READ_FILE, k.status, raw.data(),
                          static_cast<UINT32>(raw.size()));
      Settle();
      TASK_ASSERT(ASSERT_EQ(1u, gGot.size()));
      EXPECT_EQ(k.status, gGot[0].status);
      TASK_ASSERT(ASSERT_EQ(sizeof(SimReadFileCnfData), gGot[0].data.size()));
      const auto* cnf = reinterpret_cast<const SimReadFileCnfData*>(gGot[0].data.data());
      EXPECT_EQ(SIM_EFILE_ADN, cnf->fileID);
      EXPECT_EQ(28u, cnf->dataLen);
      EXPECT_STREQ(k.alpha, cnf->fileData.adn.szAlphaID);
      EXPECT_EQ(k.status, SimGetDeviceContext()->simPrintInfo.readFileInfoStatus);
    }
  });
}

// The diagnostic report names every session and every record count kept.
TEST(DevSim, TheReportListsSessionsAndEveryRecordCount) {
  RunInKernel([] {
    BootSim(nullptr, false);
    const HSIM h = SimOpen(Callback);
    SimPrintInfo& pi = SimGetDeviceContext()->simPrintInfo;
    pi.adnCount = 1, pi.extCount = 2, pi.smsCount = 3, pi.msisdnCount = 4, pi.iapCount = 5;
    pi.sneCount = 6, pi.anrCount = 7, pi.emailCount = 8, pi.grpCount = 9, pi.aasCount = 10;
    pi.gasCount = 11;
    // The report's lines pass the print's filter.
    _SysSetDebugLevel(SYS_DEBUG_LEVEL_HIGH);
    gSysDebugConfig.diagnoseInfo[MID_SIM].debugCases = 0xFFFF;
    capture::Reset();
    _SimPrintCallbackInfo(SIM_CODE);
    std::string all;
    for (const capture::DebugLine& l : capture::DebugLines()) all += l.message;
    EXPECT_NE(all.find("handle " + std::to_string(h)), std::string::npos) << all;
    EXPECT_NE(all.find("adn 1 ext 2 sms 3 msisdn 4 iap 5 sne 6 anr 7 email 8 grp 9 aas 10 gas 11"),
              std::string::npos)
        << all;
  });
}

// The getters over the open data: an ICCID length above 10 is cut (and kept
// cut), the phonebook capability follows the open data, and the release-4
// services are asked of the card type's own service table, all five at once.
TEST(DevSim, GettersCutTheIccidAndAskTheCardTypesServiceTable) {
  RunInKernel([] {
    BootSim(nullptr, false);
    SimDeviceContext* ctx = SimGetDeviceContext();
    for (UINT8 i = 0; i < 10; ++i) ctx->simOpenData.iccid[i] = static_cast<UINT8>(0x10 + i);
    ctx->simOpenData.iccidLen = 12;
    UINT8 out[16];
    std::memset(out, 0xEE, sizeof out);
    EXPECT_EQ(10u, SimGetIccidInfo(out));
    EXPECT_EQ(10u, ctx->simOpenData.iccidLen);
    EXPECT_EQ(0x19, out[9]);
    EXPECT_EQ(0xEE, out[10]);

    ctx->simOpenData.usimLocalPhoneBook.bPresent = TRUE;
    const SimPhoneBookCapabilityInfo* cap = SimGetPhoneBookCapabilityInfo();
    EXPECT_FALSE(cap->bSimPhoneBook);
    EXPECT_TRUE(cap->bUsimLocalPhoneBook);
    EXPECT_FALSE(cap->bUsimGlobalPhoneBook);

    const int sst[] = {SIM_SST_CFIS, SIM_SST_MWIS, SIM_SST_MBDN, SIM_SST_PLMN_NETWORK_NAME,
                       SIM_SST_OPERATOR_PLMN_LIST};
    const int ust[] = {SIM_UST_CFIS, SIM_UST_MWIS, SIM_UST_MBDN, SIM_UST_PLMN_NETWORK_NAME,
                       SIM_UST_OPERATOR_PLMN_LIST};
    struct Case {
      UINT8 cardType;
      bool sstAll, ustAll;
      int sstMissing;  // one of the five left out of the SST, or 0
      BOOL expected;
    };
    const Case cases[] = {
        {SIM_CARD_TYPE_GSM, true, false, 0, TRUE},
        {SIM_CARD_TYPE_GSM, true, true, SIM_SST_MWIS, FALSE},
        {SIM_CARD_TYPE_GSM, false, true, 0, FALSE},  // a USIM table does not count for GSM
        {SIM_CARD_TYPE_USIM, false, true, 0, TRUE},
        {SIM_CARD_TYPE_USIM, true, false, 0, FALSE},
        {SIM_CARD_TYPE_UNKNOWN, true, true, 0, FALSE},
    };
    for (const Case& c : cases) {
      std::memset(&ctx->sstInfo, 0, sizeof ctx->sstInfo);
      std::memset(&ctx->ustInfo, 0, sizeof ctx->ustInfo);
      for (int n : sst) ctx->sstInfo.sst.service[n - 1] = c.sstAll && n != c.sstMissing;
      for (int n : ust) ctx->ustInfo.ust.service[n - 1] = c.ustAll;
      ctx->simOpenData.cardType = c.cardType;
      EXPECT_EQ(c.expected, SimSupportRel4Cphs()) << int(c.cardType) << " " << c.sstMissing;
    }
  });
}

// The phonebook file tables and the PBR record counter start empty with
// the device: after a second start the first PBR record decoded is set 1
// again, and the files of the first start's cards are gone.
TEST(DevSim, EveryStartNumbersTheFirstPbrRecordAsSetOne) {
  UINT8 rec[20];
  std::memset(rec, 0xFF, sizeof rec);
  const UINT8 used[] = {0xA8, 0x0A, 0xC0, 0x03, 0x4F, 0x3A, 0x01, 0xC4, 0x03, 0x4F, 0x11, 0x02};
  std::memcpy(rec, used, sizeof used);
  for (int start = 0; start < 2; ++start) {
    RunInKernel([&] {
      BootSim(nullptr, false);
      EXPECT_EQ(0, SimGetRealFID(0xFF1A)) << start;  // no set 2 learned yet
      SimPBookPBRInfo pbr;
      for (int n = 0; n < 2 - start; ++n) {
        ASSERT_TRUE(SimUtilDecodePBR(&pbr, rec, sizeof rec, SIM_EFILE_TELECOM_PHONEBOOK_PBR));
        // The first record of each start is set 1; the first start reads a second one.
        EXPECT_EQ(n == 0 ? 0xFF07 : 0xFF1A, pbr.entry[0].fileID) << start << " " << n;
      }
      EXPECT_EQ(0x4F3A, SimGetRealFID(0xFF07));
    });
  }
}

TEST(DevSim, EventOfAModuleWithoutAStaticBaseIsConsumedAndItsDataReleased) {
  RunInKernel([] {
    BootSim(nullptr, false);
    WmEvent e;
    std::memset(&e, 0, sizeof e);
    e.any.type = SIM_EVENT_START;
    SimCallbackEvent ev{};
    ev.eventType = SIM_EVENT_SIM_OPEN;
    ev.callback = Callback;
    ev.did = 0x7777;  // not loaded: no static base, its code is not called
    ev.pData = MemAlloc(16);
    ev.dataLen = 16;
    struct View {  // the SIM event right after the destination handle
      WM_EVENT_HEADER;
      SimCallbackEvent simEvent;
    };
    reinterpret_cast<View*>(&e)->simEvent = ev;
    BOOL filtered = FALSE, result = FALSE;
    EXPECT_TRUE(_SimFilterEvent(&e, &filtered, &result));
    EXPECT_TRUE(filtered);
    EXPECT_TRUE(gGot.empty());
    // The heap check at the end of the body finds the data block freed.
  });
}

// ---- Packet link --------------------------------------------------------------------------------

Bytes Packet(UINT32 cls, UINT32 api, const Bytes& body, UINT32 claim = 0xFFFFFFFF) {
  Bytes p(12);
  SimPut32(p.data(), cls);
  SimPut32(p.data() + 4, api);
  SimPut32(p.data() + 8, claim == 0xFFFFFFFF ? static_cast<UINT32>(body.size()) : claim);
  p.reserve(p.size() + body.size());
  p.insert(p.end(), body.begin(), body.end());
  return p;
}

TEST(DevSim, PacketLinkDemultiplexesRequestsAndConfirmations) {
  RunInKernel([] {
    SimNetCard card = OpenCard();
    BootSim(&card, false);  // the card is not detected: the open waits
    const HSIM h = SimOpen(Callback);
    Settle();
    EXPECT_TRUE(gGot.empty());
    // An open confirmation arriving as a packet (id 25).
    SimOpenData od{};
    od.pin1Status = SIM_PIN_STATUS_DISABLED;
    od.cardType = SIM_CARD_TYPE_GSM;
    od.iccidLen = 12;  // cut to 10 when cached
    od.iccid[0] = 0x89;
    od.eccLen = 9;
    std::memset(od.ecc, 0xFF, sizeof od.ecc);
    od.ecc[0] = 0x11;
    od.ecc[1] = 0xF2;
    Bytes body(OEM_SIM_CNF_HEADER_SIZE + SIM_OPEN_DATA_SIZE);
    OemSimWriteConfirmationHeader(body.data(), {h, SIM_EVENT_SIM_OPEN, SIM_OK,
                                                OEM_SIM_API_ID_SIM_OPEN_CNF, SIM_OPEN_DATA_SIZE});
    SimEncodeOpenData(body.data() + OEM_SIM_CNF_HEADER_SIZE, od);
    const Bytes pkt = Packet(SIM_PACKET_CLASS_SIM, OEM_SIM_API_ID_SIM_OPEN_CNF, body);
    EXPECT_TRUE(__SimPacketReceiveCallback(pkt.data(), pkt.size()));
    EXPECT_TRUE(SimGetDeviceContext()->simPrintInfo.bOpenSimCallback);
    Settle();
    TASK_ASSERT(ASSERT_EQ(1u, gGot.size()));
    EXPECT_EQ(SIM_EVENT_SIM_OPEN, gGot[0].type);
    UINT8 iccid[10];
    EXPECT_EQ(10u, SimGetIccidInfo(iccid));
    EXPECT_EQ(0x89, iccid[0]);
    EXPECT_EQ(3, SimGetEccRecordCountInfo());

    // Ids 0 and 48 are ignored; a body longer than the packet is refused.
    EXPECT_FALSE(__SimPacketReceiveCallback(Packet(0, 0, {}).data(), 12));
    EXPECT_FALSE(__SimPacketReceiveCallback(Packet(0, 48, {}).data(), 12));
    const Bytes lying = Packet(SIM_PACKET_CLASS_SIM, OEM_SIM_API_ID_SIM_OPEN_CNF, body, 5000);
    EXPECT_FALSE(__SimPacketReceiveCallback(lying.data(), lying.size()));
    // A confirmation whose data length runs past the body is refused.
    Bytes shortBody(body.begin(), body.begin() + OEM_SIM_CNF_HEADER_SIZE + 100);
    const Bytes cut = Packet(SIM_PACKET_CLASS_SIM, OEM_SIM_API_ID_SIM_OPEN_CNF, shortBody);
    EXPECT_FALSE(__SimPacketReceiveCallback(cut.data(), cut.size()));
    // The SIM toolkit class has no port in this image.
    EXPECT_FALSE(__SimPacketReceiveCallback(Packet(1, 1, {}).data(), 12));

    // A request (id 3) reaches the modem adaptation and the baseband.
    Bytes req(OEM_SIM_REQ_HEADER_SIZE + 2 + 1);
    OemSimWriteRequestHeader(req.data(), {h, OEM_SIM_API_ID_GET_FILE_INFO, 2});
    SimPut16(req.data() + OEM_SIM_REQ_HEADER_SIZE, SIM_EFILE_SMS);
    const Bytes rp = Packet(SIM_PACKET_CLASS_SIM, OEM_SIM_API_ID_GET_FILE_INFO, req);
    EXPECT_TRUE(__SimPacketReceiveCallback(rp.data(), rp.size()));
    EXPECT_EQ(1, ModemCount("SIM_SendEFileInfoReq 4 6F3C"));
    // A request record whose payload runs past it is refused.
    OemSimWriteRequestHeader(req.data(), {h, OEM_SIM_API_ID_GET_FILE_INFO, 200});
    const Bytes bad = Packet(SIM_PACKET_CLASS_SIM, OEM_SIM_API_ID_GET_FILE_INFO, req);
    EXPECT_FALSE(__SimPacketReceiveCallback(bad.data(), bad.size()));
    Settle();
    EXPECT_TRUE(__SimSendPacket(SIM_PACKET_CLASS_SIM, 3, 2, req.data()));
  });
}

// ---- Component ----------------------------------------------------------------------------------

TEST(DevSim, CreateRegistersTheFilledTableAndTheAdaptationsReadTheCard) {
  RunInKernel([] {
    SimNetCard card = OpenCard();
    BootSim(&card);
    const EDevSIM* e = static_cast<const EDevSIM*>(SysGetInterface(CID_SIM));
    TASK_ASSERT(ASSERT_NE(nullptr, e));
    const void* const* slots = reinterpret_cast<const void* const*>(e);
    for (size_t i = 0; i < sizeof(EDevSIM) / sizeof(void*); ++i)
      EXPECT_NE(nullptr, slots[i]) << "slot " << i;
    EXPECT_EQ(&SimDispatch, e->Dispatch);
    EXPECT_EQ(1u, devSIM.refCount);
    EXPECT_EQ(&_SimFilterEvent, WmGetEventBroker(EBP_SIM));
    EXPECT_FALSE(SimDispatch(DLL_START, 0, 0, nullptr));
    SimOpen(Callback);
    Settle(1000);
    char mcc[4], mnc[4];
    EXPECT_TRUE(ModemNimbSimGetImsiMccMnc(mcc, mnc));
    EXPECT_STREQ("214", mcc);
    EXPECT_STREQ("04", mnc);
    EXPECT_TRUE(ModemNimbSimIsSmsStorageOffered());
    EXPECT_TRUE(SimDispatch(DLL_DELETE, 0, 0, nullptr));
    EXPECT_FALSE(ModemNimbSimIsSmsStorageOffered());
  });
}

TEST(DevSim, UsimOpenRecordIsCachedWithinTheCachesBounds) {
  RunInKernel([] {
    BootSim(nullptr, false);
    const HSIM h = SimOpen(Callback);
    SimOpenData od{};
    od.cardType = SIM_CARD_TYPE_USIM;
    od.pin1Status = SIM_PIN_STATUS_ENABLED;
    od.lpLen = 4;
    std::memcpy(od.lp, "enxx", 4);
    od.ueccRecordCount = 14;  // more than the 10 cached
    od.ueccRecordLen = 4;
    std::memset(od.ueccRecordData, 0xFF, sizeof od.ueccRecordData);
    for (int i = 0; i < 10; ++i) {
      od.ueccRecordData[50 * i] = 0x11;
      od.ueccRecordData[50 * i + 1] = 0xF2;
      od.ueccRecordData[50 * i + 3] = static_cast<UINT8>(i);
    }
    od.ust[0] = 0x00;
    od.ust[1] = 0x02;  // service 10: SMS
    od.ustLen = 2;
    od.ratLen = 3;  // decoded as one byte
    od.rat = 2;
    od.bRatModPresent = TRUE;
    od.imsiLen = 9;
    const UINT8 imsi[9] = {0x08, 0x29, 0x43, 0x51, 0x10, 0x32, 0x54, 0x76, 0x98};
    std::memcpy(od.imsi, imsi, 9);
    Bytes body(OEM_SIM_CNF_HEADER_SIZE + SIM_OPEN_DATA_SIZE);
    OemSimWriteConfirmationHeader(body.data(), {h, SIM_EVENT_SIM_OPEN, SIM_OK,
                                                OEM_SIM_API_ID_SIM_OPEN_CNF, SIM_OPEN_DATA_SIZE});
    SimEncodeOpenData(body.data() + OEM_SIM_CNF_HEADER_SIZE, od);
    Bytes pkt(12 + body.size());
    SimPut32(pkt.data() + 4, OEM_SIM_API_ID_SIM_OPEN_CNF);
    SimPut32(pkt.data() + 8, static_cast<UINT32>(body.size()));
    std::copy(body.begin(), body.end(), pkt.begin() + 12);
    EXPECT_TRUE(__SimPacketReceiveCallback(pkt.data(), pkt.size()));
    Settle();
    TASK_ASSERT(ASSERT_EQ(1u, gGot.size()));
    EXPECT_EQ(SIM_CARD_TYPE_USIM, SimGetCardType());
    EXPECT_EQ(10, SimGetUEccRecordCountInfo());
    EXPECT_STREQ("112", SimGetUEccInfo()[9].ecc);
    EXPECT_EQ(9, SimGetUEccInfo()[9].serviceCategory);  // the last byte & 0x1F
    EXPECT_EQ(2u, SimGetLiInfo()->liCount);
    EXPECT_EQ(1, SimGetLiInfo()->li[0]);
    EXPECT_TRUE(SimRatIsPresent());
    EXPECT_EQ(SIM_RAT_MODE_3G, SimGetRatInfo()->rat);
    EXPECT_STREQ("234", SimGetImsiInfo()->mcc);
    EXPECT_TRUE(ModemNimbSimIsSmsStorageOffered());
    EXPECT_FALSE(SimSupportRel4Cphs());
  });
}

}  // namespace
