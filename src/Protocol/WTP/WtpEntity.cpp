// Transaction entities of the WAP transaction layer: the fixed tables, the
// generation of initiator TIDs, the searches of the tables, the address
// rule that tells whether two transport addresses are the same peer, and
// the release of a transaction with everything it holds.
#include <cstring>

#include "MemMgr.h"
#include "WdpDef.h"
#include "WtpInternal.h"

// Keeps the transaction layer's state in fixed arrays, where fUsed marks a taken slot and a
// transaction's index in aWtp serves as its handle. WtpInitialize empties the tables and hooks the
// layer in between the session layer above and the datagram layer below. The searches scan from
// index 0 and hand back the first match through a pointer. Segmentation and reassembly records
// name their transaction by iTr, which is how WtpReleaseTransaction finds them, while a queue is
// found by its address pair.
WtpEntity aWtp[WTP_MAX_TRANSACTION];
SegmentedPdu aSegPdu[WTP_MAX_SEGPDU];
ReassemblePdu aReasmPdu[WTP_MAX_REASMPDU];
Queue queue[WTP_MAX_QUEUE];
UINT16 mGenTid = 0;
// The maxima and intervals are zero until WtpSetConstants has run. RetriesLeft tests cRcr <
// RCR_MAX, so a zero maximum would allow no retry at all.
UINT16 RCR_MAX = 0;
UINT16 AEC_MAX = 0;
UINT32 INTV_S_A = 0;
UINT32 INTV_B_A = 0;
UINT32 INTV_L_A = 0;
UINT32 INTV_S_R = 0;
UINT32 INTV_B_R = 0;
UINT32 INTV_L_R = 0;
UINT32 INTV_G_R = 0;
UINT32 INTV_W = 0;

namespace {

bool NeverEqualKind(UINT8 type) {
  // The last test relies on the numeric order of the bearer constants: a type numbered at or above
  // ANY_CSD_IPV4 never compares equal, and that includes one added there later.
  return type == ANY_ANY_IPV6 || type == GSM_USSD_SERVICECODE || type == TETRA_SDS_IDSI ||
         type >= ANY_CSD_IPV4;
}

// The same 4-octet address and port.
bool SameIpv4End(const Socket& a, const Socket& b) {
  // The address types are not looked at here. SameEndAs checks them first; the second pass of
  // WtpFindTr deliberately goes without.
  return std::memcmp(&a.address, &b.address, 4) == 0 && a.port == b.port;
}

// Two ends of the same address type compared as ends of the kind kind: the
// number string and port of a telephone-number kind, never for the kinds
// without a comparable address, else the 4-octet address and port.
bool SameEndAs(UINT8 kind, const Socket& a, const Socket& b) {
  if (a.type != b.type) return false;
  if (WapIsMsisdnBearer(kind)) {
    // The comparison stops at the terminating zero, so bytes left behind a shorter number do not
    // matter.
    return std::strncmp(reinterpret_cast<const char*>(a.address.msisdn),
                        reinterpret_cast<const char*>(b.address.msisdn),
                        PROTO_MSISDN_ADDR_SIZE) == 0 &&
           a.port == b.port;
  }
  if (NeverEqualKind(kind)) return false;
  return SameIpv4End(a, b);
}

}  // namespace

// Only marks the slot as empty: no buffer is freed, no timer is stopped, and pData and length keep
// their values. Giving up what a live transaction holds is the work of WtpReleaseTransaction.
void WtpResetEntity(WtpEntity* pEntity) {
  pEntity->fUsed = FALSE;
  pEntity->fUseSAR = TRUE;
  // -1 stands for "no timer"; the release calls WapKillTimer for other values only.
  pEntity->timerId = -1;
  pEntity->fHoldOn = FALSE;
  pEntity->invokeDataLen = 0;
  // With this value WtpSendResultAck leaves the PSN out of its Ack, as for a Result that did not
  // come in segments.
  pEntity->lastPsn = WTP_LAST_PSN_NONE;
  pEntity->groupBytes = WTP_GROUP_BYTES;
  // -1 means that no packet group is being received; GroupRetriesUsedUp then counts the retries as
  // spent.
  pEntity->packetGroupSize = -1;
}

// WtpTrInvoke calls this for each new transaction as well, so a value changed elsewhere at run
// time lasts only until the next invoke.
void WtpSetConstants() {
  // RetriesLeft holds for cRcr 0 to 5, which makes six repeats. HoldOn sets cRcr to this maximum
  // so that its single wait is not followed by a resend.
  RCR_MAX = 6;
  AEC_MAX = 6;
  INTV_S_A = 1000;
  INTV_B_A = 2000;
  INTV_L_A = 4000;
  // RetryInterval picks this value for class 1 and INTV_B_R for the other classes.
  INTV_S_R = 7000;
  INTV_B_R = 8000;
  INTV_L_R = 9000;
  INTV_G_R = 15000;
  INTV_W = 40000;
}

// Belongs before the first transaction: the slots are marked free without stopping timers or
// freeing buffers.
void WtpInitialize() {
  // Set here too, so that a responder transaction that starts before the
  // first invoke of this side does not run with zero intervals and maxima.
  WtpSetConstants();
  for (WtpEntity& e : aWtp) WtpResetEntity(&e);
  for (SegmentedPdu& s : aSegPdu) {
    s.fUsed = FALSE;
    s.timerId = -1;
  }
  for (Queue& q : queue) {
    q.fUsed = FALSE;
    q.pConcatPdu = nullptr;
    q.timerId = -1;
  }
  // Clearing the flag is enough, because the searches and the release look at fUsed before
  // anything else in a record.
  for (ReassemblePdu& r : aReasmPdu) r.fUsed = FALSE;

  // The session layer's calls down and the datagrams up.
  WspLowerLayer lower = {};
  lower.TrInvoke = WtpTrInvoke;
  lower.TrResultRes = WtpTrResultRes;
  lower.TrAbort = WtpTrAbort;
  lower.TrInvokeRes = WtpTrInvokeRes;
  WspLSetLowerLayer(&lower);
  WdpUpperLayer upper = {};
  upper.wtpUnitdataInd = WtpTUnitdataInd;
  WdpSetUpperLayer(&upper);
  WdpUpperRefusals refusals = {};
  refusals.wtpUnitdataRefused = WtpTUnitdataRefusedInd;
  WdpSetUpperRefusals(&refusals);
}

// The counter moves before it is returned, so the first TID after start is 1. Once WTP_TID_MAX has
// been handed out the next is 0, then 1 again.
TransactionId WtpNextTid() {
  if (mGenTid >= WTP_TID_MAX) {
    SysDebugPrintf(WTP_DEBUG_INFO,
                   "WtpTrInvoke: Former Transaction ID is bigger 0x7FFE, So Tid start 0x0 again\n");
    mGenTid = 0;
  } else {
    ++mGenTid;
  }
  return mGenTid;
}

BOOL WtpFindAddressEqual(const Socket* socket1, const Socket* socket2) {
  if (socket1 == nullptr || socket2 == nullptr) return FALSE;
  // Passing the type of socket1 loses nothing: SameEndAs refuses ends of different types first.
  return SameEndAs(socket1->type, *socket1, *socket2) ? TRUE : FALSE;
}

// There are three outcomes: TRUE with the matching index, FALSE with a stand-by index, and FALSE
// with -1. A caller must therefore judge a match by the return value, not by *piTr. The sockets
// are given as the transaction sees them, so the receiving functions pass the datagram's
// destination as sourceSocket.
BOOL WtpFindTr(TransactionId tid, Socket sourceSocket, Socket destSocket, INT16* piTr) {
  if (piTr == nullptr) return FALSE;
  for (int i = 0; i < WTP_MAX_TRANSACTION; ++i) {
    const WtpEntity& e = aWtp[i];
    // Both pairs are compared by the kind of the initiator's end.
    const UINT8 kind = e.sourceSocket.type;
    // The TID alone does not identify a transaction: responder entities carry TIDs chosen by their
    // peers, and two peers may choose the same one.
    if (e.fUsed && e.trId == tid && SameEndAs(kind, e.sourceSocket, sourceSocket) &&
        SameEndAs(kind, e.destSocket, destSocket)) {
      *piTr = static_cast<INT16>(i);
      return TRUE;
    }
  }
  SysDebugPrintf(WTP_DEBUG_INFO, "WtpFindTr: Find live iTr just for sending ack pdu.\n");
  // This pass ignores the TID and the address types and compares only four octets and the port,
  // for telephone-number kinds too.
  for (int i = 0; i < WTP_MAX_TRANSACTION; ++i) {
    const WtpEntity& e = aWtp[i];
    if (e.fUsed && SameIpv4End(e.sourceSocket, sourceSocket) &&
        SameIpv4End(e.destSocket, destSocket)) {
      // A stand-by index, only to answer through the same WDP socket.
      SysDebugPrintf(WTP_DEBUG_INFO, "WtpFindTr: Temporary iTr is [%d].\n", i);
      *piTr = static_cast<INT16>(i);
      // Still FALSE although an index was stored. WtpIRcvResult uses that index to acknowledge a
      // repeated Result whose own transaction is gone.
      return FALSE;
    }
  }
  SysDebugPrintf(WTP_DEBUG_INFO, "WtpFindTr: Not Found TransactionId = 0x%x \n", tid);
  *piTr = -1;
  return FALSE;
}

// The slot is not reserved: two calls in a row give the same index unless the slot is taken in
// between. When the table is full, *piTr is left as it was.
BOOL WtpFindNotUsedTr(INT16* piTr) {
  for (int i = 0; i < WTP_MAX_TRANSACTION; ++i) {
    if (!aWtp[i].fUsed) {
      *piTr = static_cast<INT16>(i);
      return TRUE;
    }
  }
  return FALSE;
}

// timerId must be that of a real timer, since -1 would match the first used transaction that has
// none running. A released entity is never found, so a late expiry has no effect on it.
BOOL WtpFindTrWTimerId(TimerId timerId, INT16* piTr) {
  for (int i = 0; i < WTP_MAX_TRANSACTION; ++i) {
    if (aWtp[i].fUsed && aWtp[i].timerId == timerId) {
      *piTr = static_cast<INT16>(i);
      return TRUE;
    }
  }
  return FALSE;
}

// Gives the first record only; ReleaseSegRecords goes through all of them.
BOOL WtpFindSeg(UINT16 iTr, INT16* piSegPdu) {
  for (int i = 0; i < WTP_MAX_SEGPDU; ++i) {
    if (aSegPdu[i].fUsed && aSegPdu[i].iTr == iTr) {
      *piSegPdu = static_cast<INT16>(i);
      return TRUE;
    }
  }
  return FALSE;
}

BOOL WtpFindNotUsedSeg(INT16* piSegPdu) {
  for (int i = 0; i < WTP_MAX_SEGPDU; ++i) {
    if (!aSegPdu[i].fUsed) {
      *piSegPdu = static_cast<INT16>(i);
      return TRUE;
    }
  }
  return FALSE;
}

BOOL WtpFindSegWTimerId(TimerId timerId, INT16* piSegPdu) {
  for (int i = 0; i < WTP_MAX_SEGPDU; ++i) {
    if (aSegPdu[i].fUsed && aSegPdu[i].timerId == timerId) {
      *piSegPdu = static_cast<INT16>(i);
      return TRUE;
    }
  }
  return FALSE;
}

BOOL WtpFindNotUsedReasm(INT16* piReasmPdu) {
  for (int i = 0; i < WTP_MAX_REASMPDU; ++i) {
    if (!aReasmPdu[i].fUsed) {
      *piReasmPdu = static_cast<INT16>(i);
      return TRUE;
    }
  }
  return FALSE;
}

// Queues belong to a pair of addresses, so transactions with the same peer share one. For the
// address kinds that never compare equal no queue is found. *piQueue is written only on success.
BOOL WtpFindQueue(UINT16 iTr, INT16* piQueue) {
  if (iTr >= WTP_MAX_TRANSACTION) return FALSE;
  const WtpEntity& e = aWtp[iTr];
  for (int i = 0; i < WTP_MAX_QUEUE; ++i) {
    if (queue[i].fUsed && WtpFindAddressEqual(&queue[i].sourceSocket, &e.sourceSocket) &&
        WtpFindAddressEqual(&queue[i].destSocket, &e.destSocket)) {
      *piQueue = static_cast<INT16>(i);
      return TRUE;
    }
  }
  return FALSE;
}

// fBuf must tell how pData was obtained: TRUE for a pool buffer, FALSE for heap memory, where
// bufPoolType is ignored. Any pool type other than WTP_POOL_RCV means the send pool.
void WtpFree(UINT8* pData, BOOL fBuf, int bufPoolType) {
  if (pData == nullptr) return;
  if (fBuf) {
    WapFreeBuffer(pData, bufPoolType == WTP_POOL_RCV ? &gWAPRcvBuffersPool : &gWAPSendBuffersPool);
  } else {
    MemFree(pData);
  }
}

namespace {

void ReleaseSegRecords(UINT16 iTr, const WtpReleaseTrace& trace) {
  for (int i = 0; i < WTP_MAX_SEGPDU; ++i) {
    SegmentedPdu& s = aSegPdu[i];
    if (!s.fUsed || s.iTr != iTr) continue;
    // The trace strings are printf formats, so each must fit the arguments given here: record and
    // transaction for findSeg, the record alone for changeSeg. A null string silences its step.
    if (trace.findSeg != nullptr) SysDebugPrintf(WTP_DEBUG_INFO, trace.findSeg, i, iTr);
    if (trace.changeSeg != nullptr) SysDebugPrintf(WTP_DEBUG_INFO, trace.changeSeg, i);
    // With the flag cleared, WtpFindSegWTimerId no longer finds the record, even if its timer
    // could not be stopped.
    s.fUsed = FALSE;
    if (s.timerId != -1) {
      const INT32 result = WapKillTimer(s.timerId);
      if (result != 0) SysDebugPrintf(WTP_DEBUG_ERR, "TERRCHECK ERR = (0x%x)\n", result);
      s.timerId = -1;
    }
  }
}

}  // namespace

// Purely local: no Abort PDU is sent and the session layer is not told. Callers such as NoResponse
// do both themselves.
void WtpAbortTransaction(UINT16 iTr) {
  static constexpr WtpReleaseTrace kTrace = {
      nullptr, nullptr, "WtpAbortTransaction: Change aReasmPdu[%d].fUsed to FALSE\n", nullptr,
      "WtpAbortTransaction: Change aSegPdu[%d].fUsed to FALSE\n"};
  WtpReleaseTransaction(iTr, kTrace);
}

// Pointers and lengths are cleared as their memory is freed, so later releases do not free it
// again. The queue of the address pair is left alone; DropInvokeCopy empties it where needed.
void WtpReleaseTransaction(UINT16 iTr, const WtpReleaseTrace& trace) {
  if (iTr >= WTP_MAX_TRANSACTION) return;
  WtpEntity& e = aWtp[iTr];
  if (e.timerId != -1) {
    if (trace.killTimer != nullptr)
      SysDebugPrintf(WTP_DEBUG_INFO, trace.killTimer, iTr, static_cast<long>(e.timerId));
    const INT32 result = WapKillTimer(e.timerId);
    // The release goes on: a timer that could not be stopped finds no
    // transaction when it expires.
    if (result != 0) SysDebugPrintf(WTP_DEBUG_ERR, "TERRCHECK ERR = (0x%x)\n", result);
    e.timerId = -1;
  }
  // trId and the sockets keep their values, which AbortUnacknowledged needs: it sends its Abort
  // after the release.
  e.fUsed = FALSE;
  e.packetGroupSize = -1;
  if (e.length != 0) {
    // On the initiator side this is a heap copy made by WtpCopy, so it goes to MemFree whatever
    // fBuf says.
    if (e.pData != nullptr) MemFree(e.pData);
    e.pData = nullptr;
    e.length = 0;
  }
  if (e.invokeDataLen != 0) {
    WtpFree(e.pInvokeData, e.fBuf, WTP_POOL_RCV);
    e.pInvokeData = nullptr;
    e.invokeDataLen = 0;
  }
  // The peer's options and the list of missing packets end with the
  // transaction (nothing reads them after the release).
  WtpFreeOptTpi(&e);
  if (e.pMissingPacket != nullptr) MemFree(e.pMissingPacket);
  e.pMissingPacket = nullptr;
  e.missingPacketNum = 0;
  for (int i = 0; i < WTP_MAX_REASMPDU; ++i) {
    ReassemblePdu& r = aReasmPdu[i];
    if (!r.fUsed || r.iTr != iTr) continue;
    if (trace.findReasm != nullptr) SysDebugPrintf(WTP_DEBUG_INFO, trace.findReasm, i, iTr);
    if (trace.changeReasm != nullptr) SysDebugPrintf(WTP_DEBUG_INFO, trace.changeReasm, i);
    r.fUsed = FALSE;
    WtpFree(r.pData, r.fBuf, WTP_POOL_RCV);
    r.pData = nullptr;
  }
  ReleaseSegRecords(iTr, trace);
}

// For a transaction that goes on after its segments are no longer needed, as when DropInvokeCopy
// runs on a hold-on.
void WtpReleaseSeg(UINT16 iTr) {
  static constexpr WtpReleaseTrace kTrace = {nullptr, nullptr, nullptr, nullptr,
                                             "WtpReleaseSeg: Change aSegPdu[%d].fUsed to FALSE\n"};
  ReleaseSegRecords(iTr, kTrace);
}

void WtpPrintValueToString(int kind, UINT32 value) {
  static const char* const kWtpTypes[] = {"WTPTYPE_INIT", "WTPTYPE_RESP"};
  static const char* const kPduTypes[] = {
      "PDUTYPE_NONE",  "PDUTYPE_INVOKE",     "PDUTYPE_RESULT",     "PDUTYPE_ACK",
      "PDUTYPE_ABORT", "PDUTYPE_SEG_INVOKE", "PDUTYPE_SEG_RESULT", "PDUTYPE_NACK"};
  static const char* const kStates[] = {"WTPSTATE_INIT_NULL",
                                        "WTPSTATE_INIT_RESULT_WAIT",
                                        "WTPSTATE_INIT_RESULT_RESP_WAIT",
                                        "WTPSTATE_INIT_WAIT_TIMEOUT",
                                        "WTPSTATE_RESP_LISTEN",
                                        "WTPSTATE_RESP_TIDOK_WAIT",
                                        "WTPSTATE_RESP_INVOKE_RESP_WAIT",
                                        "WTPSTATE_RESP_RESULT_WAIT",
                                        "WTPSTATE_RESP_RESULT_RESP_WAIT",
                                        "WTPSTATE_RESP_WAIT_TIMEOUT"};
  static const char* const kTpiTypes[] = {"TPITYPE_ERROR", "TPITYPE_INFO", "TPITYPE_OPTION",
                                          "TPITYPE_PSN"};
  static const char* const kOptTypes[] = {"OTPI_TYPE_NONE",   "OTPI_TYPE_MRU", "OTPI_TYPE_TMS",
                                          "OTPI_TYPE_DTT",    "OTPI_TYPE_MG",  "OTPI_TYPE_CURTID",
                                          "OTPI_TYPE_NOCACHE"};
  const char* text = "UNKNOWN";
  auto pick = [&](const char* const* names, UINT32 count) {
    // The names stand in the numeric order of their constants, and count must not exceed the
    // table's length. Kind 1 with value 3 prints PDUTYPE_ACK; value 8 stays UNKNOWN.
    if (value < count) text = names[value];
  };
  switch (kind) {
    case 0:
      pick(kWtpTypes, 2);
      break;
    case 1:
      pick(kPduTypes, 8);
      break;
    case 2:
    case 6:
      pick(kStates, 10);
      break;
    case 3:
      pick(kTpiTypes, 4);
      break;
    case 4:
      pick(kOptTypes, 7);
      break;
    case 5:
      text = value == 0 ? "NO_ERROR" : "ERROR";
      break;
    default:
      break;
  }
  SysDebugPrintf(WTP_DEBUG_INFO, "%s\n", text);
}
