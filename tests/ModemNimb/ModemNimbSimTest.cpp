// Tests of the modem SIM adaptation against the simulated card, with the
// confirmations caught byte for byte where the SIM device would take them:
// the card path of requests, reads answered locally (over-long reads, the
// operator PLMN list, with the operator table checked against its
// generator), the fixed-dialling digit cache and the data-call check, PLMN
// coding and selector decoding, the start-up's IMSI layout and language
// choice, a card taken out while it is read, lent to the SIM access client
// or gone before an open (the open refused waits for the next card), the
// CHV and fixed-dialling operations, the pending table's bound and its
// free entries, the file-information answers of both card types, and the
// answers of a tag with nothing pending.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "HostTools.h"
#include "MemMgr.h"
#include "ModemNimbSim.h"
#include "TelTestSupport.h"

using namespace teltest;

namespace {

using Bytes = std::vector<UINT8>;

struct Cnf {
  HSIM h;
  UINT8 type, status;
  Bytes data;
};
std::vector<Cnf> gCnf;

void Recorder(HSIM h, UINT8 type, UINT8 status, void* p, UINT32 n) {
  Cnf c{h, type, status, {}};
  if (p != nullptr) c.data.assign(static_cast<UINT8*>(p), static_cast<UINT8*>(p) + n);
  gCnf.push_back(c);
}

// Telephony platform, the SIM port with the recorder in place of the SIM
// device, and `card` in the slot, detected unless told otherwise.
void BootAdaptation(const SimNetCard* card, bool insert = true) {
  gCnf.clear();
  BootTelephony();
  OemSimInit();
  gpOemSimCallbackFunc = Recorder;
  if (card != nullptr) SimNetSetCard(*card);
  if (insert) {
    SimNetInsertCard(10);
    WaitMs(600);
  }
  harness::MarkHeapBaseline();
}

Bytes Request(HSIM h, UINT8 api, const Bytes& payload) {
  Bytes r(OEM_SIM_REQ_HEADER_SIZE + payload.size() + 1);
  OemSimWriteRequestHeader(r.data(), {h, api, static_cast<UINT32>(payload.size())});
  if (!payload.empty())
    std::memcpy(r.data() + OEM_SIM_REQ_HEADER_SIZE, payload.data(), payload.size());
  return r;
}

Bytes ReadPayload(UINT16 fileID, UINT8 type, UINT32 index, UINT32 len) {
  SimReadFileReqData rd{};
  rd.fileID = fileID;
  rd.fileType = type;
  rd.recordIndex = index;
  rd.recordMode = SIM_RECORD_ABSOLUTE;
  rd.dataLen = len;
  Bytes p(SIM_READ_FILE_REQ_SIZE);
  SimEncodeReadFileReq(p.data(), rd);
  return p;
}

// An FDN record (ADN layout, 28 bytes) holding `bcd`.
Bytes FdnRecord(const Bytes& bcd, UINT8 lenByte) {
  Bytes r(28, 0xFF);
  r[0] = 'x';
  r[14] = lenByte;
  r[15] = 0x81;
  std::copy(bcd.begin(), bcd.end(), r.begin() + 16);
  return r;
}

SimNetCard OpenCard() {
  SimNetCard c;
  c.pin1Enabled = false;
  return c;
}

// `c` is an open confirmation for `h` with `status`.
void ExpectOpenAnswer(const Cnf& c, HSIM h, UINT8 status) {
  EXPECT_EQ(h, c.h);
  EXPECT_EQ(SIM_EVENT_SIM_OPEN, c.type);
  EXPECT_EQ(status, c.status);
}

// `card` put into the slot and read up to ready.
void PutCardIn(const SimNetCard& card) {
  SimNetSetCard(card);
  SimNetInsertCard(10);
  WaitMs(600);
  EXPECT_EQ(BM_SIM_READY, bmSimVar.bmSimState);
}

TEST(ModemNimbSim, PlmnIdentityCoding) {
  UINT8 out[3];
  EXPECT_TRUE(__ModemNimbConvertMccMnc2Plmn(nullptr, 262, 1, out));
  EXPECT_EQ((Bytes{0x62, 0xF2, 0x10}), Bytes(out, out + 3));
  EXPECT_FALSE(__ModemNimbConvertMccMnc2Plmn(nullptr, 262, 100, out));
  EXPECT_EQ((Bytes{0xFF, 0xFF, 0xFF}), Bytes(out, out + 3));
  const BOOL three = TRUE;
  EXPECT_TRUE(__ModemNimbConvertMccMnc2Plmn(&three, 310, 260, out));
  EXPECT_EQ((Bytes{0x13, 0x00, 0x62}), Bytes(out, out + 3));
  EXPECT_FALSE(__ModemNimbConvertMccMnc2Plmn(nullptr, 1000, 1, out));
}

TEST(ModemNimbSim, FdnDigitsMatchWithWildcards) {
  RunInKernel([] {
    BootAdaptation(nullptr, false);
    const Bytes rec = FdnRecord({0x21, 0x4D}, 3);  // "12?4"
    __ModemNimbDecodeCacheFDN(rec.data(), rec.size(), 0, SIM_RECORD_ABSOLUTE);
    EXPECT_STREQ("12?4", bm_fdn_cache[0]);
    EXPECT_TRUE(__ModemNimbCmpFDNDigits("1234", 4));
    EXPECT_TRUE(__ModemNimbCmpFDNDigits("+12*45", 6));
    EXPECT_FALSE(__ModemNimbCmpFDNDigits("123", 3));
    EXPECT_FALSE(__ModemNimbCmpFDNDigits("12a4", 4));
    // A length byte beyond 11 leaves the cache as it was; NEXT shifts by one.
    const Bytes longRec = FdnRecord({0x21}, 12);
    __ModemNimbDecodeCacheFDN(longRec.data(), longRec.size(), 0, SIM_RECORD_ABSOLUTE);
    EXPECT_STREQ("12?4", bm_fdn_cache[0]);
    const Bytes star = FdnRecord({0xAA, 0xB9}, 3);  // "**9#"
    __ModemNimbDecodeCacheFDN(star.data(), star.size(), 0, SIM_RECORD_NEXT);
    EXPECT_STREQ("**9#", bm_fdn_cache[1]);
    __ModemNimbDecodeCacheFDN(star.data(), star.size(), 254, SIM_RECORD_NEXT);  // entry 255: none
    // A record too short for the ADN layout is not read.
    __ModemNimbDecodeCacheFDN(star.data(), 5, 3, SIM_RECORD_ABSOLUTE);
    EXPECT_STREQ("", bm_fdn_cache[3]);
  });
}

TEST(ModemNimbSim, DataCallsUnderFixedDiallingNeedAnEntry) {
  RunInKernel([] {
    SimNetCard card = OpenCard();
    card.fdn = true;
    BootAdaptation(&card);
    EXPECT_FALSE(_BlOrvelFDNCheckForPSCalls());
    const Bytes rec = FdnRecord({0x9A, 0xB9}, 3);  // "*99#"
    __ModemNimbDecodeCacheFDN(rec.data(), rec.size(), 7, SIM_RECORD_ABSOLUTE);
    EXPECT_STREQ("*99#", bm_fdn_cache[7]);
    EXPECT_TRUE(_BlOrvelFDNCheckForPSCalls());
  });
}

TEST(ModemNimbSim, FdnUpdateWritesTheCacheAtOnce) {
  RunInKernel([] {
    SimNetCard card = OpenCard();
    BootAdaptation(&card);
    const Bytes rec = FdnRecord({0x21, 0x43}, 3);  // "1234"
    Bytes payload(SIM_UPDATE_FILE_RAW_FIXED_SIZE);
    SimEncodeUpdateFileRawHead(
        payload.data(), {SIM_EFILE_FDN, SIM_FTYPE_LINEAR_FIXED, 0, 5, SIM_RECORD_ABSOLUTE, 28});
    payload.insert(payload.end(), rec.begin(), rec.end());
    payload.resize(payload.size() + SIM_UPDATE_FILE_RAW_TAIL_SIZE, 0);
    const Bytes r = Request(4, OEM_SIM_API_ID_UPDATE_RECORD, payload);
    EXPECT_TRUE(ModemNimbSimSendRequest(r.data(), r.size()));
    EXPECT_STREQ("1234", bm_fdn_cache[4]);
    WaitMs(200);
    // The card wants PIN2 for the write: the answer maps the refusal.
    ASSERT_EQ(1u, gCnf.size());
    EXPECT_EQ(SIM_EVENT_UPDATE_FILE, gCnf[0].type);
    EXPECT_EQ(SIM_ACCESS_DENIED, gCnf[0].status);
    EXPECT_EQ((Bytes{0x3B, 0x6F, 0, 0, 0, 0, 0}), gCnf[0].data);
  });
}

// A record read of EF FDN is confirmed with the record and, when the card
// gave it, fills the cache entry of the requested record; a refused read
// leaves the cache as it was.
TEST(ModemNimbSim, AnFdnRecordReadFillsTheDigitCache) {
  const struct {
    const char* what;
    UINT8 readAcl;
    UINT8 status;
    const char* entry;
  } cases[] = {
      {"read allowed", 0, SIM_OK, "5678"},
      {"PIN2 wanted", 2, SIM_ACCESS_DENIED, ""},
  };
  RunInKernel([&] {
    SimNetCard card = OpenCard();
    BootAdaptation(&card);
    const Bytes rec = FdnRecord({0x65, 0x87}, 3);  // "5678"
    Bytes file(5 * 28, 0xFF);
    std::copy(rec.begin(), rec.end(), file.begin() + 2 * 28);
    for (const auto& c : cases) {
      SCOPED_TRACE(c.what);
      gCnf.clear();
      __ModemNimbClearFdnCache();
      SimNetSetFile(SIM_EFILE_FDN, SIM_KIT_FTYPE_LINEAR_FIXED, 28, file, c.readAcl, 2);
      const Bytes r = Request(4, OEM_SIM_API_ID_READ_RECORD,
                              ReadPayload(SIM_EFILE_FDN, SIM_FTYPE_LINEAR_FIXED, 3, 28));
      EXPECT_TRUE(ModemNimbSimSendRequest(r.data(), r.size()));
      WaitMs(200);
      ASSERT_EQ(1u, gCnf.size());
      EXPECT_EQ(4, gCnf[0].h);
      EXPECT_EQ(SIM_EVENT_READ_FILE, gCnf[0].type);
      EXPECT_EQ(c.status, gCnf[0].status);
      Bytes want = {0x3B, 0x6F, 0, 0, 0, 0};
      if (c.status == SIM_OK) {
        want[2] = 28;
        want.insert(want.end(), rec.begin(), rec.end());
      }
      EXPECT_EQ(want, gCnf[0].data);
      EXPECT_STREQ(c.entry, bm_fdn_cache[2]);
      EXPECT_STREQ("", bm_fdn_cache[3]);
    }
  });
}

TEST(ModemNimbSim, OverlongBinaryReadIsAnsweredLocally) {
  RunInKernel([] {
    SimNetCard card = OpenCard();
    BootAdaptation(&card);
    const Bytes r = Request(5, OEM_SIM_API_ID_READ_BINARY,
                            ReadPayload(SIM_EFILE_SPN, SIM_FTYPE_TRANSPARENT, 0, 1531));
    EXPECT_TRUE(ModemNimbSimSendRequest(r.data(), r.size()));
    ASSERT_EQ(1u, gCnf.size());
    EXPECT_EQ(5, gCnf[0].h);
    EXPECT_EQ(SIM_EVENT_READ_FILE, gCnf[0].type);
    EXPECT_EQ(SIM_NOT_SUPPORTED, gCnf[0].status);
    EXPECT_EQ((Bytes{0x46, 0x6F, 0, 0, 0, 0, 0}), gCnf[0].data);
    EXPECT_TRUE(ModemLines("SIM_SendBinaryEFileReadReq").empty());
    const Bytes ok = Request(5, OEM_SIM_API_ID_READ_BINARY,
                             ReadPayload(SIM_EFILE_SPN, SIM_FTYPE_TRANSPARENT, 0, 1530));
    EXPECT_TRUE(ModemNimbSimSendRequest(ok.data(), ok.size()));
    EXPECT_EQ((std::vector<std::string>{
                  "SIM_SendBinaryEFileReadReq 5 6F46 off 0 len 1530 df FFFF path 3F00"}),
              ModemLines("SIM_SendBinaryEFileReadReq"));
    WaitMs(200);
  });
}

TEST(ModemNimbSim, OperatorPlmnListComesFromTheBuiltInTable) {
  RunInKernel([] {
    SimNetCard card = OpenCard();
    BootAdaptation(&card);
    const Bytes r = Request(6, OEM_SIM_API_ID_READ_BINARY,
                            ReadPayload(SIM_EFILE_OPLMNwAct, SIM_FTYPE_TRANSPARENT, 0, 100));
    EXPECT_TRUE(ModemNimbSimSendRequest(r.data(), r.size()));
    ASSERT_EQ(1u, gCnf.size());
    EXPECT_EQ(SIM_OK, gCnf[0].status);
    ASSERT_EQ(18010u, gCnf[0].data.size());
    EXPECT_EQ(SIM_EFILE_OPLMNwAct, SimGet16(gCnf[0].data.data()));
    EXPECT_EQ(18004u, SimGet32(gCnf[0].data.data() + 2));
    SimPlmnListInfo* list = static_cast<SimPlmnListInfo*>(MemAlloc(sizeof(SimPlmnListInfo)));
    SimDecodePlmnList(gCnf[0].data.data() + 6, list);
    // The table holds more valid rows than the list has room for.
    EXPECT_EQ(495, list->plmnCount);
    EXPECT_EQ((Bytes{0x00, 0xF1, 0x10}),
              Bytes(list->plmnNames[0].plmn, list->plmnNames[0].plmn + 3));
    EXPECT_STREQ("Test PLMN 1-1", list->plmnNames[0].szPlmnName);
    EXPECT_EQ(0x80, list->plmnNames[0].accessTechnology[1]);
    EXPECT_STREQ("Test PLMN 2-1", list->plmnNames[2].szPlmnName);
    // The operators follow by MCC: 202-01 first.
    EXPECT_EQ((Bytes{0x02, 0xF2, 0x10}),
              Bytes(list->plmnNames[3].plmn, list->plmnNames[3].plmn + 3));
    EXPECT_NE(0, list->plmnNames[3].plmnNameLen);
    MemFree(list);
    EXPECT_TRUE(ModemLines("SIM_SendBinaryEFileReadReq").empty());
  });
}

TEST(ModemNimbSim, BuiltInOperatorTableStartsWithTheTestNetworks) {
  ASSERT_EQ(766u, std::size(bmnetwk_network_table));
  const struct {
    UINT32 mcc, mnc;
    const char* name;
  } kTest[] = {{1, 1, "Test PLMN 1-1"}, {1, 2, "Test PLMN 1-2"}, {2, 1, "Test PLMN 2-1"}};
  for (size_t i = 0; i < std::size(kTest); ++i) {
    EXPECT_EQ(kTest[i].mcc, bmnetwk_network_table[i].mcc);
    EXPECT_EQ(kTest[i].mnc, bmnetwk_network_table[i].mnc);
    EXPECT_STREQ(kTest[i].name, bmnetwk_network_table[i].longName);
  }
  UINT32 mcc = 0;
  for (size_t i = std::size(kTest); i < std::size(bmnetwk_network_table); ++i) {
    const ModemNimbNetworkRow& r = bmnetwk_network_table[i];
    EXPECT_LE(mcc, r.mcc) << i;  // ordered by MCC
    mcc = r.mcc;
    EXPECT_GE(r.band, 1u);
    EXPECT_LE(r.band, 6u);
    EXPECT_NE('\0', r.longName[0]) << i;
    EXPECT_NE('\0', r.shortName[0]) << i;
  }
}

// The generator of the built-in table refuses an operator list too short
// for the table instead of writing a shorter one.
TEST(ModemNimbSim, OperatorTableGeneratorRefusesAShortList) {
  const std::string py = hosttools::FindTool("/usr/bin/python3");
  ASSERT_FALSE(py.empty()) << hosttools::MissingTool("/usr/bin/python3");
  const std::string gen = "'" + py + "' '" MODEMNIMB_SOURCE_ROOT "/tools/gen_operator_table.py' ";
  const std::string out = ::testing::TempDir() + "ModemNimbOperators.inc";
  const std::string list = ::testing::TempDir() + "operators-short.xml";
  {
    std::ofstream xml(list);
    xml << "<serviceproviders><country code=\"es\"><provider><name>Uno</name>"
           "<gsm><network-id mcc=\"214\" mnc=\"1\"/></gsm></provider></country>"
           "</serviceproviders>";
  }
  const hosttools::CmdResult r = hosttools::RunCmd(gen + "'" + out + "' '" + list + "' 2>&1");
  std::remove(list.c_str());
  std::remove(out.c_str());
  EXPECT_NE(0, r.status);
  EXPECT_NE(std::string::npos, r.out.find("the list gives only 4 rows")) << r.out;
}

TEST(ModemNimbSim, OperatorListRowsFollowBandAndNameRules) {
  RunInKernel([] {
    const ModemNimbNetworkRow kRows[] = {
        {214, 1, 1, "ES 01", "Spain Net One"},    {214, 1, 2, "ES 01", "Spain Net One"},
        {214, 1, 6, "ES 01", "Spain Net One"},    {214, 4, 1, "ES 04", "Spain Net Four"},
        {262, 1, 5, "DE 01", "Germany Net One"},  {234, 15, 1, "UK 15", "United Kingdom Net 15"},
        {310, 260, 6, "US 260", "United States"}, {1234, 1, 1, "bad", "Invalid Country Code"},
        {262, 2, 6, "DE 02", "Germany Net Two"},
    };
    BootAdaptation(nullptr, false);
    SimPlmnListInfo* list = _ModemNimbBuildOplmnList(kRows, std::size(kRows));
    ASSERT_NE(nullptr, list);
    ASSERT_EQ(4, list->plmnCount);  // bands collapse; band 5, MNC 260 and MCC 1234 drop
    // "Spain Net One" on GSM, GSM and UTRAN: one entry, the last band kept.
    EXPECT_STREQ("Spain Net One", list->plmnNames[0].szPlmnName);
    EXPECT_EQ((Bytes{0x80, 0x00}),
              Bytes(list->plmnNames[0].accessTechnology, list->plmnNames[0].accessTechnology + 2));
    EXPECT_EQ((Bytes{0x12, 0xF4, 0x10}),
              Bytes(list->plmnNames[0].plmn, list->plmnNames[0].plmn + 3));
    EXPECT_STREQ("Spain Net Four", list->plmnNames[1].szPlmnName);
    EXPECT_EQ(0x80, list->plmnNames[1].accessTechnology[1]);
    EXPECT_STREQ("United Kingdom Net ", list->plmnNames[2].szPlmnName);  // 21 cut to 19
    EXPECT_EQ(19, list->plmnNames[2].plmnNameLen);
    EXPECT_STREQ("Germany Net Two", list->plmnNames[3].szPlmnName);
    EXPECT_EQ(0x80, list->plmnNames[3].accessTechnology[0]);
    MemFree(list);
  });
}

TEST(ModemNimbSim, PlmnSelectorDecodingStopsAtTheFiller) {
  RunInKernel([] {
    BootAdaptation(nullptr, false);
    const Bytes sel = {0x62, 0xF2, 0x10, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF};
    SimPlmnListInfo* list = static_cast<SimPlmnListInfo*>(MemAlloc(sizeof(SimPlmnListInfo)));
    std::memset(list, 0xEE, sizeof *list);
    EXPECT_TRUE(OemSimDecodePlmn(SIM_EFILE_PLMNSEL, list, sel.data(), sel.size()));
    EXPECT_EQ(3, list->plmnCount);
    EXPECT_EQ(1, list->plmnUsedCount);
    EXPECT_EQ((Bytes{0x62, 0xF2, 0x10}),
              Bytes(list->plmnNames[0].plmn, list->plmnNames[0].plmn + 3));
    EXPECT_EQ((Bytes{0x00, 0x80}),
              Bytes(list->plmnNames[0].accessTechnology, list->plmnNames[0].accessTechnology + 2));
    EXPECT_EQ(0, list->plmnNames[1].plmnNameLen);  // codes of 0: no name
    EXPECT_EQ(0, list->plmnNames[2].plmn[0]);      // cleared after the filler
    MemFree(list);
  });
}

TEST(ModemNimbSim, StartUpStoresTheImsiInItsFileLayout) {
  RunInKernel([] {
    SimNetCard card = OpenCard();
    BootAdaptation(&card);
    EXPECT_EQ(BM_SIM_READY, bmSimVar.bmSimState);
    EXPECT_EQ(9, bmSimVar.imsiLen);
    EXPECT_EQ((Bytes{0x08, 0x20, 0x41, 0x40, 0x10, 0x32, 0x54, 0x76, 0x98}),
              Bytes(bmSimVar.imsi, bmSimVar.imsi + 9));
    EXPECT_EQ(3, bmSimVar.eccLen);
    EXPECT_EQ(1, ModemLineAt("SIM_SendWholeBinaryEFileReadReq 0 6FB7 df 7F20 path 3F00") >= 0);
    // An open now is confirmed at once with the full record.
    const Bytes r = Request(4, OEM_SIM_API_ID_SIM_OPEN, {});
    EXPECT_TRUE(ModemNimbSimSendRequest(r.data(), r.size()));
    ASSERT_EQ(1u, gCnf.size());
    EXPECT_EQ(SIM_EVENT_SIM_OPEN, gCnf[0].type);
    ASSERT_EQ(SIM_OPEN_DATA_SIZE, gCnf[0].data.size());
    SimOpenData od;
    SimDecodeOpenData(gCnf[0].data.data(), &od);
    EXPECT_EQ(SIM_PIN_STATUS_DISABLED, od.pin1Status);
    EXPECT_TRUE(od.simPhoneBook.bPresent);
    EXPECT_EQ(0xFF, od.ecc[3]);  // padded behind the codes
  });
}

// The detection sets the adaptation up only when it finds a card: an empty
// slot is the no-card handling alone, so the SIM device's own set-up,
// which the kit's card search lets come first, is where a phone without a
// card starts; the open that follows it is refused at once.
TEST(ModemNimbSim, OnlyADetectedCardSetsTheAdaptationUp) {
  RunInKernel([] {
    gCnf.clear();
    BootTelephony();
    SIM_DETECTION_t d;
    std::memset(&d, 0xFF, sizeof d);
    d.sim_appl_type = SIM_APPL_INVALID;
    SimNetBroadcastRaw(MSG_SIM_DETECTION_IND, &d, sizeof d, 10);
    WaitMs(100);
    EXPECT_EQ(BM_NO_SIM, bmSimVar.bmSimState);
    EXPECT_EQ(nullptr, gpOemSimCallbackFunc) << "the empty slot set the adaptation up";
    // The kit's search ends after the device started: the same finding.
    OemSimInit();
    gpOemSimCallbackFunc = Recorder;
    EXPECT_EQ(BM_SIM_INIT_STATE, bmSimVar.bmSimState);
    SimNetBroadcastRaw(MSG_SIM_DETECTION_IND, &d, sizeof d, 10);
    WaitMs(100);
    const Bytes r = Request(4, OEM_SIM_API_ID_SIM_OPEN, {});
    EXPECT_TRUE(ModemNimbSimSendRequest(r.data(), r.size()));
    ASSERT_EQ(1u, gCnf.size());
    EXPECT_EQ(SIM_EVENT_SIM_OPEN, gCnf[0].type);
    EXPECT_EQ(SIM_CARD_NOT_PRESENT, gCnf[0].status);
  });
}

// A card detected before the device starts sets the adaptation up itself.
TEST(ModemNimbSim, ACardDetectedBeforeTheDeviceSetsTheAdaptationUp) {
  RunInKernel([] {
    gCnf.clear();
    BootTelephony();
    const SimNetCard card = OpenCard();
    SimNetSetCard(card);
    SimNetInsertCard(10);
    WaitMs(600);
    EXPECT_NE(nullptr, gpOemSimCallbackFunc);
    EXPECT_EQ(BM_SIM_READY, bmSimVar.bmSimState);
  });
}

// A card taken out while its files are read is not made ready: the waiting
// open is refused at once (card not present) and later ones too; a card put
// in then is read from the start and confirms the open that waits.
TEST(ModemNimbSim, ACardTakenOutDuringItsReadIsNotMadeReady) {
  RunInKernel([] {
    const SimNetCard card = OpenCard();
    BootAdaptation(&card, false);
    constexpr HSIM kShell = 5;
    ModemNimbSimOpenRequest({kShell, OEM_SIM_API_ID_SIM_OPEN, 0});
    SimNetInsertCard(10);
    WaitMs(100);  // detected, its emergency codes read
    SimNetRemoveCard(1);
    WaitMs(600);  // past the time its cached files would have been read
    EXPECT_EQ(BM_NO_SIM, bmSimVar.bmSimState);
    ASSERT_EQ(1u, gCnf.size());
    ExpectOpenAnswer(gCnf[0], kShell, SIM_CARD_NOT_PRESENT);
    ModemNimbSimOpenRequest({kShell, OEM_SIM_API_ID_SIM_OPEN, 0});
    ASSERT_EQ(2u, gCnf.size());
    EXPECT_EQ(SIM_CARD_NOT_PRESENT, gCnf[1].status);
    PutCardIn(card);
    ASSERT_EQ(3u, gCnf.size());
    ExpectOpenAnswer(gCnf[2], kShell, SIM_OK);
  });
}

// An open refused for want of a card waits for the next card, which
// confirms it, however often the kit reports the empty slot in between:
// with the slot empty from the start the open waits for the kit's finding
// (its card search) and is refused then; once the card in use was taken
// out, no finding is to come and the open is refused at once.
TEST(ModemNimbSim, AnOpenRefusedForWantOfACardWaitsForTheNextCard) {
  RunInKernel([] {
    BootAdaptation(nullptr, false);
    const SimNetCard card = OpenCard();
    constexpr HSIM kShell = 5;
    auto emptySlotFound = [] {
      SimNetInsertCard(10);  // the kit searches the empty slot, then reports it
      WaitMs(SIMNET_CARD_SEARCH_MS + 100);
    };
    for (const bool wasReady : {false, true}) {
      SCOPED_TRACE(wasReady ? "the card taken out once ready" : "no card from the start");
      gCnf.clear();
      if (wasReady) {
        ASSERT_EQ(BM_SIM_READY, bmSimVar.bmSimState);
        SimNetRemoveCard(1);
        WaitMs(100);
      }
      ModemNimbSimOpenRequest({kShell, OEM_SIM_API_ID_SIM_OPEN, 0});
      if (!wasReady) {
        EXPECT_TRUE(gCnf.empty()) << "refused before the kit looked for a card";
        emptySlotFound();
      }
      ASSERT_EQ(1u, gCnf.size());
      ExpectOpenAnswer(gCnf[0], kShell, SIM_CARD_NOT_PRESENT);
      emptySlotFound();
      EXPECT_EQ(BM_NO_SIM, bmSimVar.bmSimState);
      EXPECT_EQ(1u, gCnf.size()) << "the empty slot found again refused the open again";
      PutCardIn(card);
      ASSERT_EQ(2u, gCnf.size());
      ExpectOpenAnswer(gCnf[1], kShell, SIM_OK);
    }
  });
}

// The open record of a card shows that card's files: a card put in after
// one with a service provider name and a service table, which has neither,
// shows none.
TEST(ModemNimbSim, ANextCardShowsOnlyItsOwnFiles) {
  RunInKernel([] {
    SimNetCard first = OpenCard();
    first.spn = Bytes(16, 'A');
    BootAdaptation(&first);
    ASSERT_EQ(BM_SIM_READY, bmSimVar.bmSimState);
    EXPECT_EQ(16, bmSimVar.spnLen);
    EXPECT_NE(0, bmSimVar.sstLen);
    SimNetRemoveCard(1);
    WaitMs(100);
    SimNetCard next = OpenCard();
    next.sst.clear();
    PutCardIn(next);
    gCnf.clear();
    const Bytes r = Request(4, OEM_SIM_API_ID_SIM_OPEN, {});
    EXPECT_TRUE(ModemNimbSimSendRequest(r.data(), r.size()));
    ASSERT_EQ(1u, gCnf.size());
    ASSERT_EQ(SIM_OPEN_DATA_SIZE, gCnf[0].data.size());
    SimOpenData od;
    SimDecodeOpenData(gCnf[0].data.data(), &od);
    EXPECT_EQ(0, od.spnLen);
    EXPECT_EQ(0, od.sstLen);
  });
}

TEST(ModemNimbSim, UsimTakesItsLanguageFromPlWhenLiIsEmptyAndBuildsPhonebookPaths) {
  RunInKernel([] {
    SimNetCard card = OpenCard();
    card.type = SIM_APPL_3G;
    BootAdaptation(&card, false);
    SIM_DETECTION_t d;
    std::memset(&d, 0xFF, sizeof d);
    d.sim_appl_type = SIM_APPL_3G;
    d.pl_language_list[0] = 'e';
    d.pl_language_list[1] = 'n';
    SimNetInsertCard(10);  // the card is detected ...
    WaitMs(600);
    SimNetBroadcastRaw(MSG_SIM_DETECTION_IND, &d, sizeof d, 10);  // ... and reports no LI
    WaitMs(600);
    EXPECT_EQ(30, bmSimVar.langLen);
    EXPECT_EQ('e', bmSimVar.lang[0]);
    EXPECT_EQ('n', bmSimVar.lang[1]);
    EXPECT_GE(ModemLineAt("SIM_SendEFileInfoReq 0 6FB7 df 7FFF path 3F00"), 0);
    EXPECT_GE(ModemLineAt("SIM_SendGenRecReadReq 0 6FB7 df 7FFF"), 0);
    EXPECT_EQ(1, bmSimVar.ueccRecordCount);
    ModemNimbSimPath p;
    __ModemNimbGetSimFilePath(SIM_EFILE_USIM_PHONEBOOK_PBR, &p);
    EXPECT_EQ(0x4F30, p.fileID);
    EXPECT_EQ(0x5F3A, p.dfID);
    EXPECT_EQ(2, p.pathLen);
    EXPECT_EQ(0x7FFF, p.path[1]);
    __ModemNimbGetSimFilePath(SIM_EFILE_TELECOM_PHONEBOOK_PBR, &p);
    EXPECT_EQ(0x7F10, p.path[1]);
    __ModemNimbGetSimFilePath(SIM_EFILE_USIM_SMS, &p);
    EXPECT_EQ(0x6F3C, p.fileID);
    EXPECT_EQ(0x7FFF, p.dfID);
    __ModemNimbGetSimFilePath(SIM_CPHS_DYNAMICFLAGS, &p);
    EXPECT_EQ(0x7F40, p.dfID);
    __ModemNimbSimUtilConvFileID(SIM_EFILE_ADN, &p);
    EXPECT_EQ(0x7F10, p.path[1]);
    __ModemNimbSimUtilConvFileID(SIM_EFILE_SPN, &p);
    EXPECT_EQ(0x7F20, p.path[1]);
  });
}

// A PIN payload: the type byte and the code field of 9 characters.
Bytes PinField(UINT8 type, const char* code) {
  Bytes f(SIM_PIN_DATA_SIZE, 0);
  f[0] = type;
  std::memcpy(f.data() + 1, code, std::strlen(code));
  return f;
}

TEST(ModemNimbSim, ChvAndFixedDiallingOperationsAreConfirmedWithTheirAttempts) {
  RunInKernel([] {
    SimNetCard card = OpenCard();  // PIN1 "1234", PIN2 "5678", PIN1 off
    BootAdaptation(&card);
    ASSERT_EQ(BM_SIM_READY, bmSimVar.bmSimState);
    const struct {
      UINT8 api, pinType;
      const char *code, *code2;  // code2 for a change: the new code
      UINT8 type, chvop, left;
    } kCases[] = {
        // A wrong old PIN2 asks the kit for the PIN2 attempts left.
        {OEM_SIM_API_ID_CHANGE_CHV, SIM_PTYPE_CHV2, "0000", "1111", SIM_EVENT_CHANGE_CHV,
         SIM_CHV_CODEERROR, 2},
        {OEM_SIM_API_ID_CHANGE_CHV, SIM_PTYPE_CHV2, "5678", "1111", SIM_EVENT_CHANGE_CHV,
         SIM_CHVOP_SUCCESS, 0},
        // Enabling and disabling always concern PIN1 and count its attempts.
        {OEM_SIM_API_ID_ENABLE_CHV, SIM_PTYPE_CHV2, "9999", nullptr, SIM_EVENT_ENABLE_CHV,
         SIM_CHV_CODEERROR, 2},
        {OEM_SIM_API_ID_ENABLE_CHV, SIM_PTYPE_CHV1, "1234", nullptr, SIM_EVENT_ENABLE_CHV,
         SIM_CHVOP_SUCCESS, 0},
        {OEM_SIM_API_ID_DISABLE_CHV, SIM_PTYPE_CHV1, "1234", nullptr, SIM_EVENT_DISABLE_CHV,
         SIM_CHVOP_SUCCESS, 0},
        // Fixed dialling is switched with PIN2 (changed to 1111 above).
        {OEM_SIM_API_ID_ENABLE_FDN, SIM_PTYPE_CHV2, "1111", nullptr, SIM_EVENT_ENABLE_FDN,
         SIM_CHVOP_SUCCESS, 0},
        {OEM_SIM_API_ID_DISABLE_FDN, SIM_PTYPE_CHV2, "0000", nullptr, SIM_EVENT_DISABLE_FDN,
         SIM_CHV_CODEERROR, 2},
    };
    for (const auto& c : kCases) {
      gCnf.clear();
      Bytes payload = PinField(c.pinType, c.code);
      if (c.code2 != nullptr) {
        const Bytes second = PinField(c.pinType, c.code2);
        payload.insert(payload.end(), second.begin(), second.end());
      }
      const Bytes r = Request(7, c.api, payload);
      EXPECT_TRUE(ModemNimbSimSendRequest(r.data(), r.size())) << int(c.api);
      WaitMs(300);
      ASSERT_EQ(1u, gCnf.size()) << int(c.api) << " " << c.code;
      EXPECT_EQ(7, gCnf[0].h);
      EXPECT_EQ(c.type, gCnf[0].type) << int(c.api);
      EXPECT_EQ(SIM_OK, gCnf[0].status) << int(c.api);
      EXPECT_EQ((Bytes{c.chvop, c.left}), gCnf[0].data) << int(c.api) << " " << c.code;
      // The PIN request record is free again.
      EXPECT_EQ(
          Bytes(sizeof globPinReqDetails, 0xFF),
          Bytes(reinterpret_cast<const UINT8*>(&globPinReqDetails),
                reinterpret_cast<const UINT8*>(&globPinReqDetails) + sizeof globPinReqDetails));
    }
    EXPECT_EQ(2u, ModemLines("SIM_SendSetOperStateReq").size());
    EXPECT_EQ(1, SIM_IsOperationRestricted());  // the wrong PIN2 left fixed dialling on
    // A verify of a PIN type without a CHV sends nothing and is taken.
    gCnf.clear();
    const Bytes bad = Request(7, OEM_SIM_API_ID_VERIFY_CHV, PinField(9, "1234"));
    EXPECT_TRUE(ModemNimbSimSendRequest(bad.data(), bad.size()));
    WaitMs(300);
    EXPECT_TRUE(gCnf.empty());
    EXPECT_TRUE(ModemLines("SIM_SendVerifyChvReq").empty());
  });
}

TEST(ModemNimbSim, ACardLentToTheSimAccessClientIsNoRemoval) {
  RunInKernel([] {
    SimNetCard card = OpenCard();
    BootAdaptation(&card);
    const Bytes open = Request(6, OEM_SIM_API_ID_SIM_OPEN, {});
    EXPECT_TRUE(ModemNimbSimSendRequest(open.data(), open.size()));
    ASSERT_EQ(1u, gCnf.size());
    ASSERT_EQ(BM_SIM_READY, bmSimVar.bmSimState);
    gCnf.clear();
    bSapConnected = TRUE;
    SimNetRemoveCard(1);  // the card is lent: the kit reports it gone
    WaitMs(300);
    EXPECT_EQ(BM_SIM_INIT_STATE, bmSimVar.bmSimState);
    EXPECT_TRUE(Sap_gate);
    EXPECT_EQ(0, bmSimVar.SimOpenReceived);
    EXPECT_EQ(0, bmSimVar.bInitFilesRead);
    EXPECT_TRUE(gCnf.empty());  // no failure confirmation
    // The next card-gone report only takes the mark back.
    SimNetRemoveCard(1);
    WaitMs(300);
    EXPECT_FALSE(Sap_gate);
    EXPECT_EQ(BM_SIM_INIT_STATE, bmSimVar.bmSimState);
    EXPECT_TRUE(gCnf.empty());
    bSapConnected = FALSE;
  });
}

TEST(ModemNimbSim, PendingTableKeepsTenEntries) {
  RunInKernel([] {
    BootAdaptation(nullptr, false);
    for (int i = 0; i < MODEMNIMB_SIM_PENDING_MAX; ++i)
      EXPECT_EQ(i, __ModemNimbSimStorePending(100 + i, SIM_EFILE_ADN, OEM_SIM_API_ID_READ_RECORD));
    EXPECT_EQ(-1, __ModemNimbSimStorePending(200, SIM_EFILE_ADN, OEM_SIM_API_ID_READ_RECORD));
    EXPECT_EQ(-1, __ModemNimbSimStorePending(100, SIM_EFILE_FDN, OEM_SIM_API_ID_READ_RECORD));
    UINT16 f = 0;
    int idx = -1;
    EXPECT_TRUE(__ModemNimbSimUtilGetFileID(105, &f, &idx));
    EXPECT_EQ(5, idx);
    __ModemNimbSimReleasePending(idx);
    EXPECT_FALSE(__ModemNimbSimUtilGetFileID(105, &f, &idx));
    EXPECT_EQ(-1, globFileIDDet[5].key);
    EXPECT_EQ(0xFFFF, globFileIDDet[5].fileID);
    EXPECT_EQ(OEM_SIM_API_ID_SIM_TO_ME_END, globFileIDDet[5].apiID);
    EXPECT_EQ(0, __ModemNimbSimOwnTag());
    EXPECT_EQ(5, __ModemNimbSimStorePending(0, SIM_EFILE_ECC, OEM_SIM_API_ID_READ_BINARY));
    EXPECT_EQ(25, __ModemNimbSimOwnTag());
    // Access results and conditions map as the baseband defines them.
    EXPECT_EQ(SIM_ACCESS_DENIED, __ModemNimbSimMapNimbFileAccessResult(SIMACCESS_NEED_CHV2));
    EXPECT_EQ(SIM_ERROR, __ModemNimbSimMapNimbFileAccessResult(SIMACCESS_SUCCESS));
    EXPECT_EQ(SIM_ACL_ADM, __ModemNimbSimUtilMapACL(TRUE, 140));
    EXPECT_EQ(SIM_ACL_RFU, __ModemNimbSimUtilMapACL(FALSE, 3));
    EXPECT_EQ(SIM_ACL_NEVER, __ModemNimbSimUtilMapACL(FALSE, 15));
  });
}

// The baseband's file information for the pending request of tag 7.
struct FileInfoCase {
  const char* what;
  SIM_APPL_TYPE_t appl;
  UINT16 fileID;
  SIM_EFILE_INFO_t kit;
  UINT8 status;
  SimFileInfo want;  // bValid unused
};

// Each case of the card type `appl` answered on one booted adaptation.
void RunFileInfoCases(SIM_APPL_TYPE_t appl) {
  using K = SIM_EFILE_INFO_t;
  const FileInfoCase cases[] = {
      {"transparent, GSM nibbles",
       SIM_APPL_2G,
       SIM_EFILE_SPN,
       K{SIMACCESS_SUCCESS, SIM_KIT_FTYPE_TRANSPARENT, 17, 0, 0, 4, 15, 3, 9, 9, 9, 9, TRUE, FALSE},
       SIM_OK,
       {0, SIM_EFILE_SPN, SIM_FTYPE_TRANSPARENT, SIM_ACL_ALW, SIM_ACL_ADM, SIM_ACL_NEVER,
        SIM_ACL_RFU, TRUE, 17, 0, 17, FALSE}},
      {"linear fixed, USIM key references",
       SIM_APPL_3G,
       SIM_EFILE_ADN,
       K{SIMACCESS_SUCCESS, SIM_KIT_FTYPE_LINEAR_FIXED, 280, 28, 0, 0, 0, 0, 17, 129, 127, 11, TRUE,
         FALSE},
       SIM_OK,
       {0, SIM_EFILE_ADN, SIM_FTYPE_LINEAR_FIXED, SIM_ACL_CHV1, SIM_ACL_CHV2, SIM_ACL_NEVER,
        SIM_ACL_ADM, TRUE, 28, 10, 280, FALSE}},
      {"invalidated record file, not readable",
       SIM_APPL_2G,
       SIM_EFILE_ADN,
       K{SIMACCESS_SUCCESS, SIM_KIT_FTYPE_CYCLIC, 50, 5, 1, 2, 4, 4, 0, 0, 0, 0, FALSE, FALSE},
       SIM_OK,
       {0, SIM_EFILE_ADN, SIM_FTYPE_CYCLIC, SIM_ACL_CHV1, SIM_ACL_CHV2, SIM_ACL_ADM, SIM_ACL_ADM,
        FALSE, 5, 0, 0, FALSE}},
      {"refused: type only, status mapped",
       SIM_APPL_2G,
       SIM_EFILE_ADN,
       K{SIMACCESS_NOT_FOUND, 7, 50, 5, 1, 1, 1, 1, 1, 1, 1, 1, TRUE, TRUE},
       SIM_FILE_NOT_FOUND,
       {0, SIM_EFILE_ADN, SIM_FTYPE_INVALID_TYPE, 0, 0, 0, 0, FALSE, 0, 0, 0, FALSE}},
      {"operator list file, whatever the baseband says",
       SIM_APPL_2G,
       SIM_EFILE_OPLMNwAct,
       K{SIMACCESS_NOT_FOUND, SIM_KIT_FTYPE_TRANSPARENT, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
       SIM_OK,
       {0, SIM_EFILE_OPLMNwAct, SIM_FTYPE_TRANSPARENT, SIM_ACL_CHV1, SIM_ACL_ADM, SIM_ACL_RFU,
        SIM_ACL_RFU, TRUE, SIM_PLMN_LIST_WIRE_SIZE, 0, SIM_PLMN_LIST_WIRE_SIZE, FALSE}},
  };
  RunInKernel([&] {
    SimNetCard card = OpenCard();
    card.type = appl;
    BootAdaptation(&card);
    ASSERT_EQ(appl, SIM_GetApplicationType());
    for (const FileInfoCase& c : cases) {
      if (c.appl != appl) continue;
      SCOPED_TRACE(c.what);
      gCnf.clear();
      ASSERT_EQ(0, __ModemNimbSimStorePending(7, c.fileID, OEM_SIM_API_ID_GET_FILE_INFO));
      K kit = c.kit;
      InterTaskMsg_t msg{};
      msg.msgType = MSG_SIM_EFILE_INFO_RSP;
      msg.clientID = 7;
      msg.dataLength = sizeof kit;
      msg.dataBuf = &kit;
      EXPECT_TRUE(BdModemNimbSimFileInfoRsp(&msg));
      EXPECT_FALSE(__ModemNimbSimUtilGetFileID(7, nullptr, nullptr));
      ASSERT_EQ(1u, gCnf.size());
      EXPECT_EQ(7, gCnf[0].h);
      EXPECT_EQ(SIM_EVENT_FILE_INFO, gCnf[0].type);
      EXPECT_EQ(c.status, gCnf[0].status);
      ASSERT_EQ(static_cast<size_t>(SIM_FILE_INFO_SIZE), gCnf[0].data.size());
      SimFileInfo got{};
      SimDecodeFileInfo(gCnf[0].data.data(), &got);
      const SimFileInfo& w = c.want;
      EXPECT_EQ(w.fileID, got.fileID);
      EXPECT_EQ(w.fileType, got.fileType);
      EXPECT_EQ((Bytes{w.acRead, w.acUpdate, w.acInvalidate, w.acRehabilitate}),
                (Bytes{got.acRead, got.acUpdate, got.acInvalidate, got.acRehabilitate}));
      EXPECT_EQ(w.bEnable, got.bEnable);
      EXPECT_EQ(w.recordLen, got.recordLen);
      EXPECT_EQ(w.recordCount, got.recordCount);
      EXPECT_EQ(w.fileSize, got.fileSize);
      EXPECT_EQ(w.bInvalidbutRWallowed, got.bInvalidbutRWallowed);
      // An answer of a tag with nothing pending is left alone.
      msg.clientID = 8;
      EXPECT_FALSE(BdModemNimbSimFileInfoRsp(&msg));
      EXPECT_EQ(1u, gCnf.size());
    }
  });
}

TEST(ModemNimbSim, FileInformationIsRebuiltFromTheBasebandsAnswer) {
  RunFileInfoCases(SIM_APPL_2G);
}

TEST(ModemNimbSim, UsimFileInformationMapsKeyReferences) { RunFileInfoCases(SIM_APPL_3G); }

TEST(ModemNimbSim, AClientsEccFileInformationIsTheStartUpStep) {
  RunInKernel([] {
    SimNetCard card = OpenCard();
    BootAdaptation(&card);
    const Bytes r = Request(6, OEM_SIM_API_ID_GET_FILE_INFO, Bytes{0xB7, 0x6F});
    EXPECT_TRUE(ModemNimbSimSendRequest(r.data(), r.size()));
    EXPECT_EQ((std::vector<std::string>{"SIM_SendEFileInfoReq 6 6FB7 df FFFF path 3F00"}),
              ModemLines("SIM_SendEFileInfoReq 6"));
    WaitMs(200);
    EXPECT_TRUE(gCnf.empty());
    EXPECT_FALSE(__ModemNimbSimUtilGetFileID(6, nullptr, nullptr));
  });
}

// An answer whose tag has nothing pending is left alone by every handler,
// with a debug line of its own.
TEST(ModemNimbSim, AnswersOfATagWithNothingPendingAreIgnoredWithALine) {
  const struct {
    BOOL (*handler)(InterTaskMsg_t*);
    const char* line;
  } cases[] = {
      {BdModemNimbSimFileInfoRsp, "file info for tag 9 not pending"},
      {BdModemNimbSimReadFileRsp, "read for tag 9 not pending"},
      {BdModemNimbSimUpdateFileRsp, "update for tag 9 not pending"},
      {BdModemNimbSimSearchFileRsp, "search for tag 9 not pending"},
      {BdModemNimbSimGenRecReadFileRsp, "record read for tag 9 not pending"},
  };
  RunInKernel([&] {
    SimNetCard card = OpenCard();
    BootAdaptation(&card);
    EnableDebugLines();
    UINT8 payload[64] = {};
    for (const auto& c : cases) {
      SCOPED_TRACE(c.line);
      capture::Reset();
      gCnf.clear();
      InterTaskMsg_t msg{};
      msg.clientID = 9;
      msg.dataLength = sizeof payload;
      msg.dataBuf = payload;
      EXPECT_FALSE(c.handler(&msg));
      EXPECT_TRUE(gCnf.empty());
      int found = 0;
      for (const capture::DebugLine& l : capture::DebugLines())
        if (l.line.find(c.line) != std::string::npos) ++found;
      EXPECT_EQ(1, found);
    }
  });
}

TEST(ModemNimbSim, DamagedRequestRecordsAreRefused) {
  RunInKernel([] {
    SimNetCard card = OpenCard();
    BootAdaptation(&card);
    Bytes r = Request(4, OEM_SIM_API_ID_READ_RECORD, Bytes(10, 0));  // needs 28
    EXPECT_FALSE(ModemNimbSimSendRequest(r.data(), r.size()));
    r = Request(4, OEM_SIM_API_ID_READ_RECORD, ReadPayload(SIM_EFILE_ADN, 2, 1, 28));
    EXPECT_FALSE(ModemNimbSimSendRequest(r.data(), 20));  // record shorter than its dataLen
    Bytes up(SIM_UPDATE_FILE_RAW_FIXED_SIZE);
    SimEncodeUpdateFileRawHead(up.data(), {SIM_EFILE_ADN, SIM_FTYPE_LINEAR_FIXED, 0, 1, 1, 500});
    r = Request(4, OEM_SIM_API_ID_UPDATE_RECORD, up);  // claims 500 bytes it does not carry
    EXPECT_FALSE(ModemNimbSimSendRequest(r.data(), r.size()));
    r = Request(4, OEM_SIM_API_ID_GET_CHV_INFO, {});
    EXPECT_FALSE(ModemNimbSimSendRequest(r.data(), r.size()));
    EXPECT_TRUE(ModemLines("SIM_SendRecordEFileReadReq").empty());
    EXPECT_TRUE(ModemLines("SIM_SendLinearEFileUpdateReq").empty());
  });
}

}  // namespace
