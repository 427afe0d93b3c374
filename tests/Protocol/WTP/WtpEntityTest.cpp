// The transaction tables: initiator TIDs and their wrap, the address rule
// that tells whether two transport addresses are one peer, finding a
// transaction (with the stand-by index for unknown TIDs), the searches for
// free records, and the release of a transaction with its timer, stored
// data, reassembly and segmentation records, run on the WAP service's
// buffers and timers in virtual time; and the segmentation record of an
// Invoke sent again and the copy of a Result given again, against
// datagrams and timer expiries given by hand.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "Capture.h"
#include "EventPlatform.h"
#include "Harness.h"
#include "MemMgr.h"
#include "WdpDef.h"
#include "WtpInternal.h"

namespace {

WmEventMapEntry gWtpUserMap[] = {{0, 0, nullptr}};
int gWtpUserState;

// The platform up to the event manager, the WAP service created, the
// soft-timer carrier started, a current event handler that owns the WAP
// timers and the transaction tables set up, with body run in "Orvel".
void RunWtpEntity(std::function<void()> body) {
  capture::Install();
  // The body runs in a task of its own, made by SpawnTask: the run ends
  // normally only once that task got to the body's end.
  RunInKernel([&] {
    evplatform::BootEventPlatform();
    evplatform::ResolveNoOwnData();
    TASK_ASSERT(ASSERT_TRUE(MemDispatch(DLL_CREATE, 0, 0, nullptr)));
    HTask t = evplatform::SpawnTask("Orvel", 10061, [&] {
      TASK_ASSERT(ASSERT_TRUE(WapDispatch(DLL_CREATE, 0, 0, nullptr)));
      TASK_ASSERT(ASSERT_TRUE(_OsStartSoftTimerDriver()));
      HEventHandler h = __WmCreateEventHandler(
          "WtpUser", reinterpret_cast<WmState*>(&gWtpUserState), gWtpUserMap, _WmGetSysEHGroup(),
          EM_EH_CREATE_START, DID_ORVEL_BUILT_IN, FALSE, NULL);
      TASK_ASSERT(ASSERT_NE(h, INVALID_HOBJ));
      WmSetCurrentEventHandler(h);
      WtpInitialize();
      body();
    });
    TASK_ASSERT(ASSERT_NE(t, INVALID_HOBJ));
  });
}

Socket WtpIpEnd(IPV4Addr addr, Port port, ProtoNBA type = ANY_ANY_IPV4) {
  Socket s = {};
  s.type = type;
  s.address.ipv4 = addr;
  s.port = port;
  return s;
}

Socket WtpNumberEnd(const char* number, Port port, ProtoNBA type = GSM_SMS_MSISDN) {
  Socket s = {};
  s.type = type;
  std::strncpy(reinterpret_cast<char*>(s.address.msisdn), number, PROTO_MSISDN_ADDR_SIZE - 1);
  s.port = port;
  return s;
}

void WtpTimerNoop(TimerId, UINT32) {}

// A timer routine given an id no transaction holds names itself and the id
// in its own words, and changes nothing.
TEST(WtpTimers, AnExpiryNoTransactionHoldsIsOnlyTraced) {
  RunWtpEntity([] {
    gSysDebugConfig.diagnoseInfo[MID_WTP].debugCases = 0xFFFF;
    _SysSetDebugLevel(SYS_DEBUG_LEVEL_HIGH);
    const struct {
      TimerProc routine;
      const char* line;
    } kRoutines[] = {
        {WtpITimerToR, "WtpITimerToR: Not Found TimerId = 5\n"},
        {WtpITimerToA, "WtpITimerToA: Not Found TimerId = 5\n"},
        {WtpITimerToW, "WtpITimerToW: Not Founded TimerId = 5\n"},
        {WtpITimerToGR, "WtpITimerToGR: Not Found TimerId = 5\n"},
        {WtpRTimerToA, "WtpRTimerToA: Not Founded TimerId = 5\n"},
        {WtpRTimerToR, "WtpRTimerToR: Not Found TimerId = 5\n"},
        {WtpRTimerToW, "WtpRTimerToW: Not Found TimerId = 5\n"},
    };
    for (const auto& r : kRoutines) {
      capture::Reset();
      r.routine(5, 0);
      std::vector<std::string> lines;
      for (const capture::DebugLine& l : capture::DebugLinesOf(MID_WTP)) lines.push_back(l.message);
      EXPECT_EQ(lines, std::vector<std::string>{r.line});
      for (const WtpEntity& e : aWtp) EXPECT_FALSE(e.fUsed);
    }
  });
}

TEST(WtpTid, InitiatorTidsStartAtOneAndWrapToZero) {
  mGenTid = 0;
  EXPECT_EQ(WtpNextTid(), 1);
  EXPECT_EQ(WtpNextTid(), 2);
  mGenTid = 0x7FFE;
  EXPECT_EQ(WtpNextTid(), 0x7FFF);
  EXPECT_EQ(WtpNextTid(), 0);  // never a TID with bit 15 set
  EXPECT_EQ(WtpNextTid(), 1);
}

TEST(WtpAddressRule, SocketsAreEqualByTheirKind) {
  struct Case {
    const char* name;
    Socket a;
    Socket b;
    BOOL equal;
  };
  const Case cases[] = {
      {"same ipv4", WtpIpEnd(0x0A000001, 9201), WtpIpEnd(0x0A000001, 9201), TRUE},
      {"other port", WtpIpEnd(0x0A000001, 9201), WtpIpEnd(0x0A000001, 9200), FALSE},
      {"other address", WtpIpEnd(0x0A000001, 9201), WtpIpEnd(0x0A000002, 9201), FALSE},
      {"other kind", WtpIpEnd(1, 9201), WtpIpEnd(1, 9201, GSM_GPRS_IPV4), FALSE},
      {"gprs ipv4", WtpIpEnd(1, 9201, GSM_GPRS_IPV4), WtpIpEnd(1, 9201, GSM_GPRS_IPV4), TRUE},
      {"same number", WtpNumberEnd("+4912345", 2948), WtpNumberEnd("+4912345", 2948), TRUE},
      {"other number", WtpNumberEnd("+4912345", 2948), WtpNumberEnd("+4912346", 2948), FALSE},
      {"number other port", WtpNumberEnd("+4912345", 2948), WtpNumberEnd("+4912345", 2949), FALSE},
      {"ipv6", WtpIpEnd(1, 1, ANY_ANY_IPV6), WtpIpEnd(1, 1, ANY_ANY_IPV6), FALSE},
      {"service code", WtpIpEnd(1, 1, GSM_USSD_SERVICECODE), WtpIpEnd(1, 1, GSM_USSD_SERVICECODE),
       FALSE},
      {"any psd", WtpIpEnd(1, 1, ANY_PSD_IPV4), WtpIpEnd(1, 1, ANY_PSD_IPV4), FALSE},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WtpFindAddressEqual(&c.a, &c.b), c.equal) << c.name;
    EXPECT_EQ(WtpFindAddressEqual(&c.b, &c.a), c.equal) << c.name;
  }
}

TEST(WtpTables, TransactionsAreFoundByTidAndBothEnds) {
  RunWtpEntity([] {
    const Socket local = WtpIpEnd(0x0A000001, 49152);
    const Socket peer = WtpIpEnd(0x0A000063, 9201);
    INT16 iTr = 99;
    for (int i = 0; i < WTP_MAX_TRANSACTION; ++i) {
      EXPECT_TRUE(WtpFindNotUsedTr(&iTr));
      EXPECT_EQ(iTr, i);
      aWtp[i].fUsed = TRUE;
      aWtp[i].trId = static_cast<TransactionId>(i + 1);
      aWtp[i].sourceSocket = local;
      aWtp[i].destSocket = peer;
    }
    // A thirteenth transaction has no entity.
    EXPECT_FALSE(WtpFindNotUsedTr(&iTr));

    EXPECT_TRUE(WtpFindTr(5, local, peer, &iTr));
    EXPECT_EQ(iTr, 4);
    // An unknown TID on the same ends: a stand-by index, but not found.
    EXPECT_FALSE(WtpFindTr(0x100, local, peer, &iTr));
    EXPECT_EQ(iTr, 0);
    // Another peer: nothing.
    EXPECT_FALSE(WtpFindTr(5, local, WtpIpEnd(0x0A000064, 9201), &iTr));
    EXPECT_EQ(iTr, -1);

    aWtp[7].timerId = 3;
    EXPECT_TRUE(WtpFindTrWTimerId(3, &iTr));
    EXPECT_EQ(iTr, 7);
    aWtp[7].fUsed = FALSE;
    EXPECT_FALSE(WtpFindTrWTimerId(3, &iTr));
    EXPECT_TRUE(WtpFindNotUsedTr(&iTr));
    EXPECT_EQ(iTr, 7);

    // Queue slots are found by the entity's two ends.
    queue[2].fUsed = TRUE;
    queue[2].sourceSocket = local;
    queue[2].destSocket = peer;
    INT16 iQueue = -1;
    EXPECT_TRUE(WtpFindQueue(4, &iQueue));
    EXPECT_EQ(iQueue, 2);
    queue[2].destSocket.port = 9200;
    EXPECT_FALSE(WtpFindQueue(4, &iQueue));
  });
}

// A transaction's two pairs of ends are compared by the kind of its
// initiator's end: a peer end of another kind counts as that kind's end.
TEST(WtpTables, BothPairsAreComparedByTheKindOfTheInitiatorsEnd) {
  RunWtpEntity([] {
    // Ends whose first 4 octets agree and whose fields differ after them.
    const Socket numberPeer = WtpNumberEnd("12345678", 2948);
    const Socket otherNumberPeer = WtpNumberEnd("12345679", 2948);
    const Socket ipv4Peer = WtpIpEnd(0x31313131, 9201);  // "1111"
    Socket otherIpv4Peer = ipv4Peer;
    otherIpv4Peer.address.msisdn[4] = '2';
    struct Case {
      const char* name;
      Socket local;
      Socket peer;
      Socket askedPeer;
      BOOL found;
    };
    const Case cases[] = {
        {"ipv4 end, psd peer", WtpIpEnd(0x0A000001, 49152),
         WtpIpEnd(0x0A000063, 9201, ANY_PSD_IPV4), WtpIpEnd(0x0A000063, 9201, ANY_PSD_IPV4), TRUE},
        {"ipv4 end, number peer by its first octets", WtpIpEnd(0x0A000001, 49152), numberPeer,
         otherNumberPeer, TRUE},
        {"psd end, ipv4 peer", WtpIpEnd(0x0A000001, 49152, ANY_PSD_IPV4),
         WtpIpEnd(0x0A000063, 9201), WtpIpEnd(0x0A000063, 9201), FALSE},
        {"number end, ipv4 peer by the whole field", WtpNumberEnd("+4912345", 2948), ipv4Peer,
         otherIpv4Peer, FALSE},
        {"number end, same ipv4 peer", WtpNumberEnd("+4912345", 2948), ipv4Peer, ipv4Peer, TRUE},
    };
    for (const Case& c : cases) {
      WtpInitialize();
      aWtp[2].fUsed = TRUE;
      aWtp[2].trId = 5;
      aWtp[2].sourceSocket = c.local;
      aWtp[2].destSocket = c.peer;
      INT16 iTr = 99;
      EXPECT_EQ(WtpFindTr(5, c.local, c.askedPeer, &iTr), c.found) << c.name;
      if (c.found) EXPECT_EQ(iTr, 2) << c.name;
    }
    WtpInitialize();
  });
}

TEST(WtpTables, ReleasingATransactionFreesAllItHolds) {
  RunWtpEntity([] {
    WtpEntity& e = aWtp[3];
    e.fUsed = TRUE;
    e.packetGroupSize = 2;
    e.state = WTPSTATE_INIT_RESULT_WAIT;
    e.trId = 42;
    e.timerId = WapSetTimer(1000, WtpTimerNoop);
    TASK_ASSERT(ASSERT_GE(e.timerId, 0));
    e.pData = static_cast<UINT8*>(MemAlloc(20));
    e.length = 20;
    // Invoke data held back in a receive buffer.
    e.pInvokeData = WapAllocateBuffer(&gWAPRcvBuffersPool);
    e.invokeDataLen = 10;
    e.fBuf = TRUE;

    // Two reassembly records of this transaction (one in a receive buffer,
    // one a heap copy) and one of another.
    INT16 iReasm = -1;
    TASK_ASSERT(ASSERT_TRUE(WtpFindNotUsedReasm(&iReasm)));
    aReasmPdu[iReasm] = {TRUE, 3, 1, WapAllocateBuffer(&gWAPRcvBuffersPool), 100, 4, TRUE, 5};
    TASK_ASSERT(ASSERT_TRUE(WtpFindNotUsedReasm(&iReasm)));
    aReasmPdu[iReasm] = {TRUE, 3, 2, static_cast<UINT8*>(MemAlloc(50)), 50, 4, FALSE, 5};
    UINT8* otherData = static_cast<UINT8*>(MemAlloc(8));
    aReasmPdu[2] = {TRUE, 4, 1, otherData, 8, 4, FALSE, 5};
    // A segmentation record with a running timer.
    aSegPdu[5].fUsed = TRUE;
    aSegPdu[5].iTr = 3;
    aSegPdu[5].timerId = WapSetTimer(2000, WtpTimerNoop);
    TASK_ASSERT(ASSERT_GE(aSegPdu[5].timerId, 0));
    INT16 iSeg = -1;
    EXPECT_TRUE(WtpFindSeg(3, &iSeg));
    EXPECT_EQ(iSeg, 5);
    EXPECT_TRUE(WtpFindSegWTimerId(aSegPdu[5].timerId, &iSeg));

    gSysDebugConfig.diagnoseInfo[MID_WTP].debugCases = 0xFFFF;
    _SysSetDebugLevel(SYS_DEBUG_LEVEL_HIGH);
    capture::Reset();
    WtpAbortTransaction(3);
    std::vector<std::string> lines;
    for (const capture::DebugLine& l : capture::DebugLinesOf(MID_WTP)) lines.push_back(l.message);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "WtpAbortTransaction: Change aReasmPdu[0].fUsed to FALSE\n",
                         "WtpAbortTransaction: Change aReasmPdu[1].fUsed to FALSE\n",
                         "WtpAbortTransaction: Change aSegPdu[5].fUsed to FALSE\n"}));
    EXPECT_FALSE(e.fUsed);
    EXPECT_EQ(e.timerId, -1);
    EXPECT_EQ(e.packetGroupSize, -1);
    EXPECT_EQ(e.pData, nullptr);
    EXPECT_EQ(e.length, 0u);
    EXPECT_EQ(e.pInvokeData, nullptr);
    EXPECT_EQ(e.invokeDataLen, 0u);
    // The state, TID and ends stay for late PDUs.
    EXPECT_EQ(e.state, WTPSTATE_INIT_RESULT_WAIT);
    EXPECT_EQ(e.trId, 42);
    EXPECT_FALSE(aReasmPdu[0].fUsed);
    EXPECT_FALSE(aReasmPdu[1].fUsed);
    EXPECT_TRUE(aReasmPdu[2].fUsed);
    EXPECT_FALSE(aSegPdu[5].fUsed);
    EXPECT_EQ(aSegPdu[5].timerId, -1);
    // Both timers stopped and both receive buffers back in their pool.
    for (const TimerTable& t : WapTimerTable) EXPECT_EQ(t.status, WAP_TIMER_FREE);
    UINT8* buffers[WAP_BUFFER_COUNT];
    for (UINT8*& b : buffers) {
      b = WapAllocateBuffer(&gWAPRcvBuffersPool);
      EXPECT_NE(b, nullptr);
    }
    for (UINT8* b : buffers) WapFreeBuffer(b, &gWAPRcvBuffersPool);

    // A second release changes nothing more.
    WtpAbortTransaction(3);
    EXPECT_TRUE(aReasmPdu[2].fUsed);
    EXPECT_EQ(aReasmPdu[2].pData, otherData);
    WtpAbortTransaction(WTP_MAX_TRANSACTION);  // no such handle: ignored
    MemFree(otherData);
  });
}

TEST(WtpTables, InitialisationResetsEveryRecord) {
  RunWtpEntity([] {
    aWtp[0].fUsed = TRUE;
    aWtp[0].lastPsn = 3;
    aSegPdu[11].fUsed = TRUE;
    queue[11].fUsed = TRUE;
    aReasmPdu[254].fUsed = TRUE;
    WtpInitialize();
    // The protocol constants hold their values from the start.
    EXPECT_EQ(RCR_MAX, 6);
    EXPECT_EQ(AEC_MAX, 6);
    EXPECT_EQ(INTV_S_A, 1000u);
    EXPECT_EQ(INTV_B_R, 8000u);
    EXPECT_EQ(INTV_L_R, 9000u);
    EXPECT_EQ(INTV_G_R, 15000u);
    EXPECT_EQ(INTV_W, 40000u);
    for (const WtpEntity& e : aWtp) {
      EXPECT_FALSE(e.fUsed);
      EXPECT_TRUE(e.fUseSAR);
      EXPECT_EQ(e.timerId, -1);
      EXPECT_EQ(e.lastPsn, 254);
      EXPECT_EQ(e.groupBytes, 4038u);
      EXPECT_EQ(e.packetGroupSize, -1);
    }
    INT16 i = -1;
    EXPECT_TRUE(WtpFindNotUsedSeg(&i));
    EXPECT_FALSE(aSegPdu[11].fUsed);
    EXPECT_FALSE(queue[11].fUsed);
    EXPECT_EQ(queue[11].timerId, -1);
    EXPECT_FALSE(aReasmPdu[254].fUsed);
    for (ReassemblePdu& r : aReasmPdu) r.fUsed = TRUE;
    EXPECT_FALSE(WtpFindNotUsedReasm(&i));
    WtpInitialize();
  });
}

// ---- Segmented sending against datagrams given by hand ----------------------

std::vector<std::string> gWtpSent;  // the PDUs WTP sent, through the secure path

void WtpSendRecorder(Socket, Socket, UINT8* p, UINT32 n, BOOL fBuf) {
  gWtpSent.emplace_back(reinterpret_cast<char*>(p), n);
  WtpFree(p, fBuf, WTP_POOL_SEND);
}

void WtpDropData(UINT8* p, UINT32 n, BOOL f, TransactionId) {
  if (p != nullptr && n != 0) WtpFree(p, f, WTP_POOL_RCV);
}

int gWtpInvoked = -1;  // the handle of the last TR-Invoke.ind

const WtpUpperLayer kWtpDropAll = {
    [](Socket, Socket, BOOL, UINT8* p, UINT32 n, BOOL f, UINT8, TransactionId h) {
      WtpDropData(p, n, f, h);
      gWtpInvoked = h;
    },
    WtpDropData,
    WtpDropData,
    WtpDropData,
    [](UINT8, TransactionId) {},
    nullptr,
};

// A datagram from the peer, in a heap block of its size.
void WtpFromPeer(const Socket& peer, const Socket& local, std::initializer_list<UINT8> octets) {
  auto* p = static_cast<UINT8*>(MemAlloc(static_cast<UINT32>(octets.size())));
  std::memcpy(p, std::data(octets), octets.size());
  WtpTUnitdataInd(peer, local, p, static_cast<UINT32>(octets.size()), FALSE);
}

// The expiry of a running WAP timer, as the event manager brings it.
void WtpExpire(TimerId row) {
  TimerTable& t = WapTimerTable[row];
  if (t.status != WAP_TIMER_RUNNING || !WmCancelTimer(t.idEvent)) return;
  WapTimerProc(t.idEvent, 0);
}

size_t WtpSegRecordsOf(UINT16 h) {
  size_t n = 0;
  for (const SegmentedPdu& s : aSegPdu) n += s.fUsed && s.iTr == h ? 1 : 0;
  return n;
}

// A segmented Invoke sent again from its start (the first packet of a
// segmented Result came, the rest did not) keeps one segmentation record;
// once the Result has come, no timer of an earlier sending resends packets.
TEST(WtpSegmentation, AnInvokeSentAgainKeepsOneRecordAndTheResultEndsItsSending) {
  RunWtpEntity([] {
    WtpSetUpperLayer(&kWtpDropAll);
    WtpSetSecureSend(WtpSendRecorder);
    gWtpSent.clear();
    const Socket local = WtpIpEnd(0x7F000001, PORT_SECURE_BROWSER);
    const Socket peer = WtpIpEnd(0x7F000002, 9201);
    auto* msg = static_cast<UINT8*>(MemAlloc(4000));
    std::memset(msg, 'm', 4000);
    TransactionId h = 0;
    TASK_ASSERT(ASSERT_EQ(WtpTrInvoke(local, peer, FALSE, msg, 4000, FALSE, CLASSTYPE_2, &h, 0),
                          WTP_RESULT_OK));
    TASK_ASSERT(ASSERT_EQ(gWtpSent.size(), 3u));  // the Invoke, PSN 1 and 2
    const UINT8 tid0 = static_cast<UINT8>(0x80 | (aWtp[h].trId >> 8));
    const UINT8 tid1 = static_cast<UINT8>(aWtp[h].trId);
    WtpFromPeer(peer, local, {0x10, tid0, tid1, 'p'});
    // The Result's wait ends twice: the Invoke goes again from its start.
    for (int k = 0; k < 2; ++k) WtpExpire(aWtp[h].timerId);
    size_t resent = 0;
    for (const std::string& pdu : gWtpSent) resent += static_cast<UINT8>(pdu[0]) == 0x09 ? 1 : 0;
    EXPECT_EQ(resent, 2u) << "the Invoke again, RID set";
    EXPECT_EQ(WtpSegRecordsOf(h), 1u);

    WtpFromPeer(peer, local, {0x12, tid0, tid1, 'o', 'k'});
    EXPECT_EQ(aWtp[h].state, WTPSTATE_INIT_RESULT_RESP_WAIT);
    EXPECT_EQ(WtpSegRecordsOf(h), 0u);
    const size_t seen = gWtpSent.size();
    for (TimerId row = 0; row < WAP_TIMERPOOL_COUNT; ++row)
      if (row != aWtp[h].timerId) WtpExpire(row);
    for (size_t i = seen; i < gWtpSent.size(); ++i)
      EXPECT_LT(static_cast<UINT8>(gWtpSent[i][0]) & 0x78, 0x28) << "a Segmented Invoke";
    WtpAbortTransaction(h);
    WtpSetSecureSend(nullptr);
  });
}

// A Result whose segmented send failed (no free segmentation record) stays
// with the user, who gives it again: the copy kept of the first is not
// left behind (the heap check at the end of the run sees every block).
TEST(WtpSegmentation, AResultGivenAgainAfterAFailedSendReplacesItsCopy) {
  RunWtpEntity([] {
    WtpSetUpperLayer(&kWtpDropAll);
    gWtpInvoked = -1;
    WtpSetSecureSend(WtpSendRecorder);
    gWtpSent.clear();
    const Socket local = WtpIpEnd(0x7F000001, PORT_SECURE_BROWSER);
    const Socket peer = WtpIpEnd(0x7F000002, 9201);
    WtpFromPeer(peer, local, {0x0A, 0x00, 0x05, 0x02, 'G', 'E', 'T'});
    TASK_ASSERT(ASSERT_GE(gWtpInvoked, 0));
    const UINT16 h = static_cast<UINT16>(gWtpInvoked);
    TASK_ASSERT(ASSERT_EQ(WtpTrInvokeRes(nullptr, 0, FALSE, h), WTP_RESULT_OK));
    // Every segmentation record taken by other transactions.
    for (SegmentedPdu& s : aSegPdu) {
      s.fUsed = TRUE;
      s.iTr = WTP_MAX_TRANSACTION;
    }
    auto* result = static_cast<UINT8*>(MemAlloc(4000));
    std::memset(result, 'r', 4000);
    EXPECT_EQ(WtpTrResult(result, 4000, FALSE, h), WTP_ERR_NO_ENTITY);
    EXPECT_EQ(aWtp[h].state, WTPSTATE_RESP_RESULT_WAIT);
    for (SegmentedPdu& s : aSegPdu) s.fUsed = FALSE;
    EXPECT_EQ(WtpTrResult(result, 4000, FALSE, h), WTP_RESULT_OK);
    EXPECT_EQ(aWtp[h].state, WTPSTATE_RESP_RESULT_RESP_WAIT);
    WtpAbortTransaction(h);
    WtpSetSecureSend(nullptr);
  });
}

}  // namespace
