// What the initiator, the responder and the segmentation share: the walk of
// the state machines' tables, the PDUs they build in a transmit buffer
// (Acks, Aborts, an Ack with exit info), the send towards a transaction's
// peer, the transaction timers, and the table of the user's entries through
// which the layer reports upwards.
#include <cstring>

#include "MemMgr.h"
#include "WapDef.h"
#include "WtpInternal.h"

namespace {

// The table starts with null entries, and each WtpUp function tests the one it needs, so a user
// may register only some of them.
WtpUpperLayer gUpper;

// Data offered upwards belongs to the user's entry once it is called. When there is no entry,
// nobody else would release the data, so it is freed here. A null pointer or a zero length counts
// as nothing handed over.
void FreeGiven(UINT8* pData, UINT32 length, BOOL fBuf) {
  if (pData == nullptr || length == 0) return;
  WtpFree(pData, fBuf, WTP_POOL_RCV);
}

}  // namespace

// The structure is copied, so the caller's own need not outlive the call. Passing null clears the
// entries again, after which indications are dropped and their data released.
void WtpSetUpperLayer(const WtpUpperLayer* ops) {
  gUpper = ops != nullptr ? *ops : WtpUpperLayer{};
}

void WtpUpInvokeInd(Socket sourceSocket, Socket destSocket, BOOL fAck, UINT8* pUserData,
                    UINT32 length, BOOL fBuf, UINT8 classType, UINT16 iTr) {
  if (gUpper.TrInvokeInd == nullptr) return FreeGiven(pUserData, length, fBuf);
  gUpper.TrInvokeInd(sourceSocket, destSocket, fAck, pUserData, length, fBuf, classType, iTr);
}

void WtpUpInvokeCnf(UINT8* pExitInfo, UINT32 length, BOOL fBuf, UINT16 iTr) {
  if (gUpper.TrInvokeCnf == nullptr) return FreeGiven(pExitInfo, length, fBuf);
  gUpper.TrInvokeCnf(pExitInfo, length, fBuf, iTr);
}

void WtpUpResultInd(UINT8* pUnitData, UINT32 length, BOOL fBuf, UINT16 iTr) {
  if (gUpper.TrResultInd == nullptr) return FreeGiven(pUnitData, length, fBuf);
  gUpper.TrResultInd(pUnitData, length, fBuf, iTr);
}

void WtpUpResultCnf(UINT8* pExitInfo, UINT32 length, BOOL fBuf, UINT16 iTr) {
  if (gUpper.TrResultCnf == nullptr) return FreeGiven(pExitInfo, length, fBuf);
  gUpper.TrResultCnf(pExitInfo, length, fBuf, iTr);
}

void WtpUpAbortInd(UINT8 abortCode, UINT16 iTr) {
  if (gUpper.TrAbortInd != nullptr) gUpper.TrAbortInd(abortCode, iTr);
}

// With no entry registered the answer is 0, the same as a user's entry returning 0.
INT32 WtpUpProgressInd(UINT16 iTr, INT32 totalSize, INT32 currentSize, UINT8* pCurrentData,
                       UINT8 notify) {
  if (gUpper.ProgressInd == nullptr) return 0;
  return gUpper.ProgressInd(iTr, totalSize, currentSize, pCurrentData, notify);
}

void WtpKeepOptTpis(UINT16 iTr, const AllTpi* pAllTpi) {
  if (pAllTpi == nullptr) return;
  for (int i = 0; i < pAllTpi->tpiNum; ++i) {
    // The result is ignored on purpose of the loop: an option that is refused does not keep the
    // ones behind it from being looked at.
    if (pAllTpi->aTpi[i].tpiType == TPITYPE_OPTION) WtpRcvOptTpi(iTr, &pAllTpi->aTpi[i]);
  }
}

UINT32 WtpAckProgressTpi(UINT16 iTr, const Tpi* pTpi, Socket localSocket, Socket peerSocket) {
  if (pTpi->tpiType == TPITYPE_OPTION) return WtpRcvOptTpi(iTr, pTpi);
  if (pTpi->tpiType == TPITYPE_PSN) {
    return WtpRcvPsnTpi(localSocket, peerSocket, aWtp[iTr].trId, iTr, pTpi->pData);
  }
  return WTP_RESULT_OK;
}

// Null comes back both for empty input and for a failed allocation. A caller that must tell them
// apart has to rule out a zero length first, as WtpTUnitdataInd does. The copy is heap memory, to
// be released with MemFree.
UINT8* WtpCopy(const UINT8* pData, UINT32 n) {
  if (n == 0 || pData == nullptr) return nullptr;
  auto* p = static_cast<UINT8*>(MemAlloc(n));
  if (p != nullptr) std::memcpy(p, pData, n);
  return p;
}

// The PDU is built backwards from the end of a pool buffer: the last TPI first, the fixed header
// at the end. The result therefore points into the buffer, not at its start, and the free room in
// front lets WtpSendAll put a queued concatenation before it. On failure the buffer is returned to
// the pool, the result is null and *pLength is left as it was.
UINT8* WtpBuildPdu(FHeader* pFHeader, VHeader* pTpis, int nTpi, UINT32* pLength) {
  UINT8* buffer = WapAllocateBuffer(&gWAPSendBuffersPool);
  if (buffer == nullptr) {
    SysDebugPrintf(WTP_DEBUG_ERR, "MALLOC ERROR or BUFFER NOT AVAILABLE\n");
    return nullptr;
  }
  UINT8* end = buffer + WAP_BUFFER_SIZE;
  UINT32 length = 0;
  bool ok = true;
  for (int i = nTpi - 1; i >= 0 && ok; --i) {
    // The flag says that another TPI follows. With two TPIs, index 1 is encoded first with FALSE,
    // then index 0 with TRUE.
    pTpis[i].fCon = i < nTpi - 1 ? TRUE : FALSE;
    ok = WtpEncodeTpi(&pTpis[i], end, &length) != 0;
  }
  pFHeader->fCon = nTpi > 0 ? TRUE : FALSE;
  if (ok) ok = WtpEncodePdu(pFHeader, end, &length) != 0;
  if (!ok) {
    WapFreeBuffer(buffer, &gWAPSendBuffersPool);
    return nullptr;
  }
  *pLength = length;
  return end - length;
}

// An entity keeps its addresses as seen from the initiator, so a responder sends with the two
// swapped.
UINT32 WtpSendToPeer(UINT16 iTr, UINT8* pPdu, UINT32 length, BOOL fBuf) {
  const WtpEntity& e = aWtp[iTr];
  if (e.wtpType == WTPTYPE_INIT) {
    return WtpSendAll(e.sourceSocket, e.destSocket, iTr, pPdu, length, fBuf);
  }
  return WtpSendAll(e.destSocket, e.sourceSocket, iTr, pPdu, length, fBuf);
}

// The Ack leaves at once, with no TPIs: a count of 0 skips the loop in WtpBuildPdu and leaves fCon
// FALSE. WtpQueueAck is the variant that may wait.
UINT32 WtpSendAck(UINT16 iTr, TransactionId tid, BOOL tidFlag, BOOL fRid) {
  FHeader h;
  std::memset(&h, 0, sizeof h);
  h.pduType = PDUTYPE_ACK;
  h.transactionId = tid;
  h.h1.ack.tidFlag = static_cast<UINT8>(tidFlag);
  h.h1.ack.fRid = fRid;
  UINT32 length = 0;
  UINT8* pdu = WtpBuildPdu(&h, nullptr, 0, &length);
  if (pdu == nullptr) return WTP_ERR_NO_MEMORY;
  return WtpSendToPeer(iTr, pdu, length, TRUE);
}

UINT32 WtpSendAbort(UINT16 iTr, TransactionId tid, UINT8 abortType, UINT8 reason) {
  FHeader h;
  std::memset(&h, 0, sizeof h);
  h.pduType = PDUTYPE_ABORT;
  h.transactionId = tid;
  h.h1.abortType = abortType;
  h.h2.abortCode = reason;
  UINT32 length = 0;
  UINT8* pdu = WtpBuildPdu(&h, nullptr, 0, &length);
  if (pdu == nullptr) return WTP_ERR_NO_MEMORY;
  return WtpSendToPeer(iTr, pdu, length, TRUE);
}

// WTP_RESULT_OK here means that the Ack is queued, not that it was sent. It leaves with a later
// PDU between the same addresses or when the slot's timer runs out. The TID flag stays 0 from the
// memset.
UINT32 WtpQueueAck(UINT16 iTr, TransactionId tid, BOOL fRid) {
  FHeader h;
  std::memset(&h, 0, sizeof h);
  h.pduType = PDUTYPE_ACK;
  h.transactionId = tid;
  h.h1.ack.fRid = fRid;
  UINT32 length = 0;
  UINT8* pdu = WtpBuildPdu(&h, nullptr, 0, &length);
  if (pdu == nullptr) return WTP_ERR_NO_MEMORY;
  const WtpEntity& e = aWtp[iTr];
  if (e.wtpType == WTPTYPE_INIT) {
    return WtpQueue(e.sourceSocket, e.destSocket, iTr, pdu, length, TRUE);
  }
  return WtpQueue(e.destSocket, e.sourceSocket, iTr, pdu, length, TRUE);
}

// Checks exit info before a user's request changes anything: first the arguments, then the handle,
// then role and state, and last the limits checked by WtpCheckSend. The data is not released here,
// whatever the result.
UINT32 WtpCheckExitInfo(const char* name, const UINT8* pExitInfo, UINT32 length, BOOL fBuf,
                        UINT16 iTr, UINT8 wtpType, UINT8 event) {
  constexpr UINT32 WTP_EXIT_INFO_MAX = 1345;
  if (!REQUIRE_TEXT(WtpIsBool(fBuf), "fBuf == TRUE || fBuf ==FALSE")) return WTP_ERR_BAD_ARG;
  if (fBuf && length > static_cast<UINT32>(WAP_BUFFER_SIZE)) {
    SysDebugPrintf(WTP_DEBUG_ERR, "%s: Wrong Buffer Usage\n", name);
    return WTP_ERR_BAD_ARG;
  }
  // One Info TPI carries at most 255 octets (its length octet).
  if (length > WTP_EXIT_INFO_MAX || length > 255) {
    SysDebugPrintf(WTP_DEBUG_ERR, "%s: pExitInfo data is Too Big length(%ld)\n", name,
                   static_cast<long>(length));
    return WTP_ERR_TOO_LARGE;
  }
  // Null is accepted only with a length of 0, which means that there is no exit info.
  if (length != 0 && pExitInfo == nullptr) return WTP_ERR_BAD_ARG;
  // The range test must come first, as it guards the index into aWtp.
  if (iTr >= WTP_MAX_TRANSACTION || !aWtp[iTr].fUsed) {
    SysDebugPrintf(WTP_DEBUG_ERR, "%s: Not Founded Transaction Handle = %d\n", name, iTr);
    return WTP_ERR_NOT_FOUND;
  }
  const WtpEntity& e = aWtp[iTr];
  // The responder's answer names its role and state in the shared words,
  // the initiator's names the entity too.
  if (!WtpRoleTakes(e, wtpType, event, wtpType == WTPTYPE_RESP ? name : nullptr)) {
    if (wtpType == WTPTYPE_INIT)
      SysDebugPrintf(WTP_DEBUG_ERR, "%s: Wrong Type(or State) aWtp[%d](wtpType=%d, state=%d)\n",
                     name, iTr, e.wtpType, e.state);
    return WTP_ERR_BAD_ARG;
  }
  // Both limits must hold; when the first check fails, its result is returned and the second is
  // not made.
  UINT32 check = WtpCheckSend(iTr, length, OTPI_TYPE_MRU);
  if (check == WTP_RESULT_OK) check = WtpCheckSend(iTr, length, OTPI_TYPE_MG);
  return check;
}

UINT32 WtpSendInfoAck(UINT16 iTr, TransactionId tid, BOOL fRid, const UINT8* pInfo, UINT32 length,
                      BOOL fQueue) {
  FHeader h;
  std::memset(&h, 0, sizeof h);
  h.pduType = PDUTYPE_ACK;
  h.transactionId = tid;
  h.h1.ack.fRid = fRid;
  VHeader info;
  std::memset(&info, 0, sizeof info);
  info.tpiType = TPITYPE_INFO;
  info.pData = const_cast<UINT8*>(pInfo);
  // The length must already be at most 255, which WtpCheckExitInfo enforces: 255 stays 255, but
  // 256 would become 0.
  info.dataLen = length % 256;
  UINT32 pduLength = 0;
  UINT8* pdu = WtpBuildPdu(&h, &info, 1, &pduLength);
  if (pdu == nullptr) return WTP_ERR_NO_MEMORY;
  const WtpEntity& e = aWtp[iTr];
  if (!fQueue) return WtpSendToPeer(iTr, pdu, pduLength, TRUE);
  if (e.wtpType == WTPTYPE_INIT) {
    return WtpQueue(e.sourceSocket, e.destSocket, iTr, pdu, pduLength, TRUE);
  }
  return WtpQueue(e.destSocket, e.sourceSocket, iTr, pdu, pduLength, TRUE);
}

// An entity has one timer at a time, so the old one is stopped before the new one is set. If
// setting fails, timerId stays at -1 from that stop, and the caller gets the timer error instead
// of WTP_RESULT_OK.
UINT32 WtpStartTimer(WtpEntity* pEntity, UINT32 ms, TimerProc proc) {
  WtpStopTimer(pEntity);
  const TimerId id = WapSetTimer(ms, proc);
  if (id == WAP_TIMER_ERROR) {
    SysDebugPrintf(WTP_DEBUG_ERR, "TERRCHECK ERR = (0x%x)\n", WAP_TIMER_ERROR);
    return static_cast<UINT32>(WAP_TIMER_ERROR);
  }
  pEntity->timerId = id;
  return WTP_RESULT_OK;
}

// The value -1 stands for no timer, which makes a second call harmless. The id is dropped even if
// the kill reports an error, so it is not used again.
void WtpStopTimer(WtpEntity* pEntity) {
  if (pEntity->timerId == -1) return;
  const INT32 result = WapKillTimer(pEntity->timerId);
  if (result != 0) SysDebugPrintf(WTP_DEBUG_ERR, "TERRCHECK ERR = (0x%x)\n", result);
  pEntity->timerId = -1;
}

void WtpStopSegTimer(UINT16 iTr) {
  INT16 iSeg = -1;
  if (!WtpFindSeg(iTr, &iSeg)) return;
  SegmentedPdu& s = aSegPdu[iSeg];
  if (s.timerId == -1) return;
  WapKillTimer(s.timerId);
  s.timerId = -1;
}

// The entity owns the table and the data of its entries. The entries go first because they are
// reached through the table, and the cleared pointer makes a repeated call return at once.
void WtpFreeOptTpi(WtpEntity* pEntity) {
  AllOptTpi* all = pEntity->pAllOptTpi;
  if (all == nullptr) return;
  for (int i = 0; i < all->tpiNum && i < WTP_MAX_TPI; ++i) {
    if (all->aOptTpi[i].pData != nullptr) MemFree(all->aOptTpi[i].pData);
  }
  MemFree(all);
  pEntity->pAllOptTpi = nullptr;
}

// ---- The state machines -------------------------------------------------------

const WtpMachine& WtpMachineOf(const WtpEntity& e) {
  return e.wtpType == WTPTYPE_RESP ? gWtpResponderMachine : gWtpInitiatorMachine;
}

// The two range tests guard the table index. A true result only says that rows exist for the pair;
// their guards may still refuse the event.
bool WtpTakesEvent(const WtpMachine& m, UINT8 state, UINT8 event) {
  return state < WTP_STATE_COUNT && event < WTP_EVENT_COUNT && m.first[state][event] != WTP_NO_ROW;
}

// The rows of a state and event lie next to each other: with first 4 and rowsOf 3, rows 4, 5 and 6
// are tried. The first guard that accepts wins, so the order of rows in the table matters.
const WtpRow* WtpFindRow(const WtpMachine& m, UINT8 state, UINT8 event, const WtpEvent* ev) {
  if (!WtpTakesEvent(m, state, event)) return nullptr;
  const WtpRow* r = m.rows + m.first[state][event];
  for (const WtpRow* end = r + m.rowsOf[state][event]; r < end; ++r)
    if (r->guard(ev)) return r;
  return nullptr;
}

// Runs one event against the entity's current state. When no row fits, the caller's noRow value
// comes back and the state is unchanged.
UINT32 WtpRun(UINT8 event, WtpEvent* ev, UINT32 noRow) {
  WtpEntity& e = *ev->e;
  const WtpRow* row = WtpFindRow(WtpMachineOf(e), e.state, event, ev);
  if (row == nullptr) return noRow;
  // The row must be in the event before the action runs, because WtpEnter reads the next state
  // from it. Guards run earlier and cannot rely on it.
  ev->row = row;
  ev->entered = false;
  const UINT32 result = row->action(ev);
  // The state moves only after a successful action. It is left alone if the action already entered
  // it through WtpEnter, if the row ends in release, or if the action gave the entity up, since
  // the slot is then no longer in use.
  if (result == WTP_RESULT_OK && !ev->entered && row->next != WTPSTATE_RELEASED && e.fUsed)
    e.state = row->next;
  return result;
}

// Lets an action take the row's next state before it has finished. WtpRun then does not set the
// state again, so a change made later in the action survives, and the new state stays even if the
// action fails.
void WtpEnter(WtpEvent* ev) {
  if (ev->row->next != WTPSTATE_RELEASED) ev->e->state = ev->row->next;
  ev->entered = true;
}

// The handle is used as an index without a check, so the caller must have validated it.
WtpEvent WtpEventFor(UINT16 iTr) {
  WtpEvent ev{};
  ev.iTr = iTr;
  ev.e = &aWtp[iTr];
  return ev;
}

WtpEvent WtpPduEvent(UINT16 iTr, Socket sourceSocket, Socket destSocket, FHeader* pHeader,
                     AllTpi* pAllTpi, UINT8* pPdu, UINT32 pduLength, BOOL fBuf) {
  WtpEvent ev = WtpEventFor(iTr);
  ev.sourceSocket = sourceSocket;
  ev.destSocket = destSocket;
  ev.pHeader = pHeader;
  ev.pAllTpi = pAllTpi;
  ev.pPdu = pPdu;
  ev.pduLength = pduLength;
  ev.fBuf = fBuf;
  return ev;
}

// The length covers the TPIs and the user data behind them. With 50 octets and 6 of TPIs, the data
// starts at offset 6 and has 44 octets. If the TPIs claim more than the length, the result is
// false before an option is kept or *pEv is written, and the subtraction below cannot wrap.
bool WtpDataPduEvent(UINT16 iTr, Socket sourceSocket, Socket destSocket, FHeader* pHeader,
                     AllTpi* pAllTpi, UINT8* pUserData, UINT32 length, BOOL fBuf, WtpEvent* pEv) {
  const UINT32 tpiLen = pAllTpi != nullptr ? pAllTpi->totalTpiLen : 0;
  if (tpiLen > length) return false;
  WtpKeepOptTpis(iTr, pAllTpi);
  *pEv = WtpPduEvent(iTr, sourceSocket, destSocket, pHeader, pAllTpi, pUserData, length, fBuf);
  pEv->pData = pUserData + tpiLen;
  pEv->dataLength = length - tpiLen;
  return true;
}

// Fills a slot for a new transaction. The first state comes from the caller, not from a table row,
// and no timer is started.
void WtpOpenEntity(WtpEntity* pEntity, UINT8 wtpType, UINT8 state, UINT8 classType,
                   TransactionId tid, Socket sourceSocket, Socket destSocket, BOOL fUack,
                   INT32 hWdpSocket) {
  WtpEntity& e = *pEntity;
  WtpResetEntity(&e);
  WtpFreeOptTpi(&e);
  e.fUsed = TRUE;
  e.wtpType = wtpType;
  e.state = state;
  e.classType = classType;
  e.trId = tid;
  e.sourceSocket = sourceSocket;
  e.destSocket = destSocket;
  e.fUack = fUack;
  e.fSendTidOk = FALSE;
  e.messageSize = 0;
  e.cRcr = 0;
  e.cAec = 0;
  e.pData = nullptr;
  e.length = 0;
  e.pInvokeData = nullptr;
  e.hWdpSocket = hWdpSocket;
}

// A null name suppresses the trace, for callers that report the refusal themselves or expect it.
bool WtpRoleTakes(const WtpEntity& e, UINT8 wtpType, UINT8 event, const char* name) {
  if (e.wtpType == wtpType && WtpTakesEvent(WtpMachineOf(e), e.state, event)) return true;
  if (name != nullptr)
    SysDebugPrintf(WTP_DEBUG_ERR, "%s: Wrong wtpType(%d) or state(%d)\n", name, e.wtpType, e.state);
  return false;
}

void WtpRunTimer(TimerId timerId, const WtpTimerRoutine& r) {
  INT16 iTr = -1;
  if (!WtpFindTrWTimerId(timerId, &iTr)) {
    // The format comes from the routine's record, so it must take a string and then a long.
    SysDebugPrintf(WTP_DEBUG_ERR, r.notFound, r.name, static_cast<long>(timerId));
    return;
  }
  WtpEntity& e = aWtp[iTr];
  // The timer has expired, so its id is forgotten before the action runs. Clearing it afterwards
  // would lose the id of a timer the action has just started.
  e.timerId = -1;
  if (!WtpRoleTakes(e, r.wtpType, r.event, r.traceRole ? r.name : nullptr)) return;
  WtpEvent ev = WtpEventFor(static_cast<UINT16>(iTr));
  WtpRun(r.event, &ev, WTP_ERR_BAD_ARG);
}

bool WtpAlways(const WtpEvent*) { return true; }

UINT32 WtpAbortRequested(WtpEvent* ev) {
  static constexpr WtpReleaseTrace kTrace = {"WtpTrAbort: WapKillTimer(aWtp[%d].timerId=%ld)\n",
                                             "WtpTrAbort: FIND aReasmPdu[%d].iTr = %d\n",
                                             "WtpTrAbort: CHANGE aReasmPdu[%d].fUsed to FALSE\n",
                                             "WtpTrAbort: FIND aSegPdu[%d].iTr = 0x%x\n",
                                             "WtpTrAbort: CHANGE aSegPdu[%d].fUsed to FALSE\n"};
  // The release first (its timer, data and records), then the Abort from
  // the released entity's addresses.
  WtpReleaseTransaction(ev->iTr, kTrace);
  const UINT32 sent = WtpSendAbort(ev->iTr, ev->e->trId, ev->abortType, ev->abortCode);
  // The transaction is already released at this point, so a failed send costs the peer its Abort
  // but does not bring the transaction back.
  if (sent == WTP_ERR_NO_MEMORY)
    SysDebugPrintf(WTP_DEBUG_ERR, "WtpTrAbort: WapAllocateBuffer(%ld)\n", 0L);
  return sent;
}
