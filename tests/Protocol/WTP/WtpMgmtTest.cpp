// TID verification and the management settings of the transaction layer:
// the cache of the last TIDs of three initiators with the window, the wrap
// and TIDnew, the settings switched on and off, and the peer's option
// values with the check of outgoing data against them, which ends a
// transaction whose message the peer cannot take.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Capture.h"
#include "MemMgr.h"
#include "MemTestHooks.h"
#include "WtpInternal.h"

namespace {

class WtpMgmtTest : public ::testing::Test {
 protected:
  void SetUp() override {
    capture::Install();
    capture::SetReportPolicy(capture::ReportPolicy::Return);
    _SysSetDebugLevel(SYS_DEBUG_LEVEL_HIGH);
    gSysDebugConfig.diagnoseInfo[MID_WTP].debugCases = DEBUG_ERR | DEBUG_INFO;
    ASSERT_TRUE(MemDispatch(DLL_CREATE, 0, 0, nullptr));
    WtpInitialize();
    // The cache lives from load to reset; start each case with it empty
    // also when the cases share one process.
    std::memset(aTc, 0, sizeof aTc);
  }

  static Socket Peer(IPV4Addr addr, Port port) {
    Socket s = {};
    s.type = ANY_ANY_IPV4;
    s.address.ipv4 = addr;
    s.port = port;
    return s;
  }
  static bool Logged(const std::string& line) {
    for (const capture::DebugLine& d : capture::DebugLinesOf(MID_WTP))
      if (d.message == line) return true;
    return false;
  }

  Socket local_ = Peer(0x7F000001, 9201);
};

struct WtpTidStep {
  int initiator;  // index into the initiators of the test
  TransactionId tid;
  BOOL fTidNew;
  BOOL accepted;
  TransactionId lastTid;  // of the entry tested, after the step
};

TEST_F(WtpMgmtTest, TidsAreAcceptedWithinTheWindowAndAfterAWrap) {
  const Socket initiators[] = {Peer(0x0A000001, 2000), Peer(0x0A000002, 2000)};
  const WtpTidStep steps[] = {
      {0, 0x1234, FALSE, TRUE, 0x1234},  // a new initiator: at once
      {0, 0x1235, FALSE, TRUE, 0x1235},
      {0, 0x1235, FALSE, TRUE, 0x1235},   // equal
      {0, 0x1200, FALSE, FALSE, 0x1235},  // behind: verified, cache kept
      {0, 0x5235, FALSE, TRUE, 0x5235},   // exactly the window ahead
      {0, 0x1236, FALSE, FALSE, 0x5235},  // 16,383 behind: refused
      {0, 0x1235, FALSE, TRUE, 0x1235},   // 16,384 behind: a wrap
      {1, 0x0010, FALSE, TRUE, 0x0010},
      {1, 0x4011, FALSE, FALSE, 0x0010},  // one beyond the window
      {1, 0x4010, FALSE, TRUE, 0x4010},
      {1, 0x7FF0, FALSE, TRUE, 0x7FF0},
      {1, 0x0005, FALSE, TRUE, 0x0005},  // behind by 32,747: wrapped
      {1, 0x0100, TRUE, FALSE, 0x0000},  // TIDnew: verified, counted from 0
      {1, 0x0001, FALSE, TRUE, 0x0001},
      {0, 0x1236, TRUE, FALSE, 0x0000},  // TIDnew on a known initiator
  };
  for (const WtpTidStep& s : steps) {
    SCOPED_TRACE(testing::Message() << s.initiator << " " << std::hex << s.tid);
    EXPECT_EQ(WtpTestTid(initiators[s.initiator], local_, s.tid, s.fTidNew), s.accepted);
    EXPECT_EQ(aTc[s.initiator].lastTid, s.lastTid);
  }
  EXPECT_TRUE(Logged("WtpTestTid: Find Empty iTc = 1\n"));
  EXPECT_TRUE(Logged("WtpTestTid: Find Same SourceSocket iTc = 0\n"));
}

TEST_F(WtpMgmtTest, AFourthInitiatorIsTestedAgainstTheFirstEntry) {
  const Socket a = Peer(0x0A000001, 1), b = Peer(0x0A000002, 1), c = Peer(0x0A000003, 1);
  const Socket d = Peer(0x0A000004, 1);
  ASSERT_TRUE(WtpTestTid(a, local_, 0x0100, FALSE));
  ASSERT_TRUE(WtpTestTid(b, local_, 0x0200, FALSE));
  ASSERT_TRUE(WtpTestTid(c, local_, 0x0300, FALSE));
  // The same port on another address is another initiator.
  EXPECT_FALSE(WtpTestTid(d, local_, 0x0050, FALSE));  // behind a's 0x0100
  EXPECT_TRUE(Logged("WtpTestTid: Find Most Eldest Used iTc=0\n"));
  EXPECT_TRUE(WtpTestTid(d, local_, 0x0180, FALSE));
  EXPECT_EQ(aTc[0].lastTid, 0x0180);
  EXPECT_EQ(aTc[0].sourceSocket.address.ipv4, 0x0A000001u);  // keeps a's address
  EXPECT_EQ(aTc[1].lastTid, 0x0200);
  EXPECT_EQ(aTc[2].lastTid, 0x0300);
  // a now continues from d's TID.
  EXPECT_FALSE(WtpTestTid(a, local_, 0x0101, FALSE));
}

TEST_F(WtpMgmtTest, ABadTidNewFlagIsRefused) {
  capture::ExpectReports(ASSERTION_REQUIRE, "fTidNew == TRUE || fTidNew ==FALSE");
  EXPECT_FALSE(WtpTestTid(Peer(1, 1), local_, 5, 2));
  EXPECT_FALSE(aTc[0].fUsed);
  EXPECT_EQ(capture::ReportsOfKind(ASSERTION_REQUIRE).size(), 1u);
}

TEST_F(WtpMgmtTest, SettingsSwitchTheirOptionsOn) {
  EXPECT_FALSE(mfOnTotalMsgSize);
  EXPECT_FALSE(mfDelayTransTime);
  WtpOnTotalMsgSize();
  EXPECT_TRUE(mfOnTotalMsgSize);
  WtpOffTotalMsgSize();
  EXPECT_FALSE(mfOnTotalMsgSize);
  EXPECT_TRUE(Logged("WtpOffTotalMsgSize: OFF OptionTPI(TotalMsgSize)\n"));
  WtpSetDelayTransTime(300);
  EXPECT_TRUE(mfDelayTransTime);
  EXPECT_EQ(mDelayTransTime, 300);
  EXPECT_TRUE(Logged("WtpSetDelayTransTime: DelayTime = 300\n"));
  WtpSetMaxRcvUnit(0x01020304);
  EXPECT_TRUE(mfMaxRcvUnit);
  EXPECT_EQ(std::vector<UINT8>(maMaxRcvUnit, maMaxRcvUnit + 4), (std::vector<UINT8>{1, 2, 3, 4}));
  WtpSetMaxGroupSize(4038);
  EXPECT_TRUE(mfMaxGroupSize);
  EXPECT_EQ(std::vector<UINT8>(maMaxGroupSize, maMaxGroupSize + 4),
            (std::vector<UINT8>{0, 0, 0x0F, 0xC6}));
  EXPECT_TRUE(Logged("WtpSetMaxGroupSize: MaxGroupSize = 4038\n"));
}

TEST_F(WtpMgmtTest, PeerOptionsReadAsBigEndianNumbers) {
  UINT8 mru[] = {0x40};
  UINT8 mg[] = {0x0F, 0xC6};
  UINT8 tms[] = {0x01, 0x02, 0x03, 0x04};
  UINT8 tmsSecond[] = {0x09};
  UINT8 wide[] = {0x01, 0x00, 0x00, 0x00, 0x00};
  UINT8 wideZero[] = {0x00, 0x00, 0x00, 0x00, 0x07};
  AllOptTpi opts = {};
  opts.aOptTpi[0] = {OTPI_TYPE_MRU, mru, 1};
  opts.aOptTpi[1] = {OTPI_TYPE_MG, mg, 2};
  opts.aOptTpi[2] = {OTPI_TYPE_TMS, tms, 4};
  opts.aOptTpi[3] = {OTPI_TYPE_TMS, tmsSecond, 1};
  opts.aOptTpi[4] = {OTPI_TYPE_DTT, wide, 5};
  opts.tpiNum = 5;
  aWtp[3].pAllOptTpi = &opts;

  struct Case {
    UINT8 type;
    UINT32 value;
  };
  const Case cases[] = {
      {OTPI_TYPE_MRU, 0x40},
      {OTPI_TYPE_MG, 4038},
      {OTPI_TYPE_TMS, 0x01020304},             // the first of its type
      {OTPI_TYPE_DTT, WTP_OPT_VALUE_NONE},     // wider than 32 bits: no limit
      {OTPI_TYPE_CURTID, WTP_OPT_VALUE_NONE},  // not sent
  };
  for (const Case& c : cases) {
    UINT32 v = 0;
    WtpGetOptTpiValue(3, c.type, &v);
    EXPECT_EQ(v, c.value) << static_cast<int>(c.type);
  }
  opts.aOptTpi[4] = {OTPI_TYPE_DTT, wideZero, 5};
  UINT32 v = 0;
  WtpGetOptTpiValue(3, OTPI_TYPE_DTT, &v);
  EXPECT_EQ(v, 7u);
  // Records past the count are not looked at.
  opts.tpiNum = 1;
  WtpGetOptTpiValue(3, OTPI_TYPE_MG, &v);
  EXPECT_EQ(v, WTP_OPT_VALUE_NONE);
  // No record at all.
  v = 0;
  WtpGetOptTpiValue(4, OTPI_TYPE_MRU, &v);
  EXPECT_EQ(v, WTP_OPT_VALUE_NONE);
  aWtp[3].pAllOptTpi = nullptr;
}

TEST_F(WtpMgmtTest, ASendAboveThePeersLimitEndsTheTransaction) {
  // The release frees the options with the transaction: they are on the
  // heap as the receive path keeps them.
  auto* opts = static_cast<AllOptTpi*>(MemAlloc(sizeof(AllOptTpi)));
  *opts = {};
  auto* mru = static_cast<UINT8*>(MemAlloc(1));
  mru[0] = 64;
  opts->aOptTpi[0] = {OTPI_TYPE_MRU, mru, 1};
  opts->tpiNum = 1;
  WtpEntity& e = aWtp[2];
  e.fUsed = TRUE;
  e.pAllOptTpi = opts;
  e.pData = static_cast<UINT8*>(MemAlloc(10));
  e.length = 10;

  EXPECT_EQ(WtpCheckSend(2, 64, OTPI_TYPE_MRU), WTP_RESULT_OK);
  EXPECT_EQ(WtpCheckSend(2, 100, OTPI_TYPE_MG), WTP_RESULT_OK);  // no MG option
  EXPECT_TRUE(e.fUsed);
  EXPECT_EQ(WtpCheckSend(2, 65, OTPI_TYPE_MRU), WTP_ERR_TOO_LARGE);
  EXPECT_FALSE(e.fUsed);
  EXPECT_EQ(e.pData, nullptr);  // the stored data went with it
  EXPECT_EQ(e.length, 0u);
  EXPECT_TRUE(Logged("WtpCheckSend: Data Length > Max(OptTpi Value)\n"));
  // A transaction without peer options takes anything.
  EXPECT_EQ(WtpCheckSend(5, 0xFFFFFFFF, OTPI_TYPE_MRU), WTP_RESULT_OK);
  EXPECT_EQ(e.pAllOptTpi, nullptr);
}

TEST_F(WtpMgmtTest, GroupBytesKeepTheirSizeWhateverThePeerAsks) {
  UINT8 mg[] = {0x05, 0x46};
  AllOptTpi opts = {};
  opts.aOptTpi[0] = {OTPI_TYPE_MG, mg, 2};
  opts.tpiNum = 1;
  aWtp[0].pAllOptTpi = &opts;
  WtpCalculateGroupBytes(0, 5000);
  EXPECT_EQ(aWtp[0].groupBytes, 4038u);
  EXPECT_TRUE(Logged("WtpCalculateGroupBytes: Maximum group size adjustment irgnored. \n"));
  aWtp[0].pAllOptTpi = nullptr;
}

TEST_F(WtpMgmtTest, BadHandlesAreRefused) {
  capture::ExpectReports(ASSERTION_REQUIRE);
  UINT32 v = 0;
  WtpGetOptTpiValue(WTP_MAX_TRANSACTION, OTPI_TYPE_MRU, &v);
  EXPECT_EQ(v, WTP_OPT_VALUE_NONE);
  WtpGetOptTpiValue(0, OTPI_TYPE_MRU, nullptr);
  EXPECT_EQ(WtpCheckSend(WTP_MAX_TRANSACTION, 1, OTPI_TYPE_MRU), WTP_ERR_BAD_ARG);
  EXPECT_EQ(capture::ReportsOfKind(ASSERTION_REQUIRE).size(), 3u);
}

}  // namespace
