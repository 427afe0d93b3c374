// The responder side of the transaction layer: transactions a server opens
// towards the handset (confirmed and unconfirmed push). An Invoke creates
// the entity, passes the TID test or is held until the initiator confirms
// its TID, and reaches the user as TR-Invoke.ind; TR-Invoke.res and
// TR-Result.req answer it; the initiator's Acks and Aborts and the
// responder's timers A, R and W drive it to its end.
//
// The state machine is the table of WtpResponder.def, walked by WtpRun
// (WtpCommon.cpp); this file holds its guards and actions and the event
// functions that check what they are given and hand the event over.
#include <cstring>

#include "MemMgr.h"
#include "WtpInternal.h"

namespace {

// Sends an Abort for an Invoke that creates no entity, through the entity
// (found or stand-by) the lookup gave.
UINT32 RefuseInvoke(INT16 iTr, TransactionId tid, UINT8 reason) {
  if (iTr < 0) return WTP_RESULT_OK;
  const UINT32 sent =
      WtpSendAbort(static_cast<UINT16>(iTr), static_cast<TransactionId>(tid | WTP_TID_RESPONDER),
                   ABORTTYPE_PROVIDER, reason);
  if (sent == WTP_ERR_NO_MEMORY) {
    SysDebugPrintf(WTP_DEBUG_ERR, "WtpRRcvInvoke: WapAllocateBuffer(%lx)\n", 0L);
  }
  return sent;
}

// The Invoke's data as the user gets them (*pOut): the pool buffer itself,
// or a heap copy. When the copy cannot be made the transaction is released
// and the result is WTP_ERR_NO_MEMORY.
UINT32 TakeInvokeData(const WtpEvent* ev, UINT8** pOut) {
  *pOut = ev->pData;
  if (ev->fBuf || ev->dataLength == 0) return WTP_RESULT_OK;
  *pOut = WtpCopy(ev->pData, ev->dataLength);
  if (*pOut != nullptr) return WTP_RESULT_OK;
  SysDebugPrintf(WTP_DEBUG_ERR, "WtpRRcvInvoke: MemAlloc failed.\n");
  WtpAbortTransaction(ev->iTr);
  return WTP_ERR_NO_MEMORY;
}

// Whether the Invoke's datagram buffer passes on with its data (to the user
// or held), rather than going back to its pool.
bool DataStayInPool(const WtpEvent* ev) { return ev->fBuf && ev->dataLength > 0; }

// ---- Guards ---------------------------------------------------------------------

bool Always(const WtpEvent* ev) { return WtpAlways(ev); }

bool IsClass0(const WtpEvent* ev) { return ev->e->classType == CLASSTYPE_0; }
bool IsClass1(const WtpEvent* ev) { return ev->e->classType == CLASSTYPE_1; }
bool IsClass2(const WtpEvent* ev) { return ev->e->classType == CLASSTYPE_2; }

// The TID test of a class 1 or 2 Invoke (which records the TID it passes).
bool TidPasses(const WtpEvent* ev) {
  return WtpTestTid(ev->sourceSocket, ev->destSocket, ev->receivedTid,
                    ev->pHeader->h2.invoke.fTidNew) != FALSE;
}

bool RidSet(const WtpEvent* ev) { return ev->pHeader->h1.comm.fRid != FALSE; }

// The initiator's Ack(Tok) of a class 1 or 2 Invoke held for its TID.
bool TidConfirmed(const WtpEvent* ev) {
  return (ev->e->classType == CLASSTYPE_1 || ev->e->classType == CLASSTYPE_2) &&
         ev->pHeader->h1.ack.tidFlag != 0;
}

// An Ack without TPIs.
bool BareAck(const WtpEvent* ev) { return !ev->pHeader->fCon || ev->pAllTpi->tpiNum == 0; }

// An Ack with a TPI that ends the transaction: an Error or an Info TPI.
bool EndingTpi(const WtpEvent* ev) {
  for (int i = 0; i < ev->pAllTpi->tpiNum; ++i) {
    const UINT8 type = ev->pAllTpi->aTpi[i].tpiType;
    if (type == TPITYPE_ERROR || type == TPITYPE_INFO) return true;
  }
  return false;
}

bool UserAck(const WtpEvent* ev) { return ev->e->fUack != FALSE; }

bool UserAckWaitLeft(const WtpEvent* ev) { return UserAck(ev) && ev->e->cAec < AEC_MAX; }

bool RetriesLeft(const WtpEvent* ev) { return ev->e->cRcr < RCR_MAX && ev->e->pData != nullptr; }

// ---- Actions ----------------------------------------------------------------------

// Class 0: the transaction ends as the user gets the Invoke.
UINT32 DeliverUnreliable(WtpEvent* ev) {
  UINT8* user = nullptr;
  const UINT32 taken = TakeInvokeData(ev, &user);
  if (taken != WTP_RESULT_OK) return taken;
  WtpAbortTransaction(ev->iTr);
  ev->kept = DataStayInPool(ev);
  WtpUpInvokeInd(ev->sourceSocket, ev->destSocket, ev->pHeader->h2.invoke.fUp, user, ev->dataLength,
                 ev->dataLength > 0 ? ev->fBuf : FALSE, CLASSTYPE_0, ev->iTr);
  return WTP_RESULT_OK;
}

// The TID passed: timer A waits for the user's answer.
UINT32 DeliverInvoke(WtpEvent* ev) {
  WtpEntity& e = *ev->e;
  SysDebugPrintf(WTP_DEBUG_INFO, "WtpRRcvInvoke: Valid Tid\n");
  UINT8* user = nullptr;
  const UINT32 taken = TakeInvokeData(ev, &user);
  if (taken != WTP_RESULT_OK) return taken;
  WtpStartTimer(&e, e.classType == CLASSTYPE_1 ? INTV_S_A : INTV_B_A, WtpRTimerToA);
  e.fUack = ev->pHeader->h2.invoke.fUp;
  WtpEnter(ev);
  ev->kept = DataStayInPool(ev);
  WtpUpInvokeInd(ev->sourceSocket, ev->destSocket, e.fUack, user, ev->dataLength,
                 ev->dataLength > 0 ? ev->fBuf : FALSE, e.classType, ev->iTr);
  return WTP_RESULT_OK;
}

// The TID failed: the data are held and the initiator is asked to confirm
// the TID (Ack with Tve); no timer runs while the transaction waits.
UINT32 HoldForTidCheck(WtpEvent* ev) {
  WtpEntity& e = *ev->e;
  SysDebugPrintf(WTP_DEBUG_INFO, "WtpRRcvInvoke: InValid Tid => Send Ack PDU(TID_TVE)\n");
  UINT8* held = nullptr;
  const UINT32 taken = TakeInvokeData(ev, &held);
  if (taken != WTP_RESULT_OK) return taken;
  e.pInvokeData = held;
  e.invokeDataLen = ev->dataLength;
  e.fBuf = ev->dataLength > 0 ? ev->fBuf : FALSE;
  ev->kept = DataStayInPool(ev);
  WtpEnter(ev);
  WtpSendAck(ev->iTr, e.trId, TRUE, FALSE);
  return WTP_RESULT_OK;
}

UINT32 AskTidAgain(WtpEvent* ev) {
  WtpSendAck(ev->iTr, ev->e->trId, TRUE, FALSE);
  return WTP_RESULT_OK;
}

UINT32 IgnoreFirstSending(WtpEvent*) {
  SysDebugPrintf(WTP_DEBUG_INFO, "WtpRRcvInvoke: Ignore\n");
  return WTP_RESULT_OK;
}

UINT32 Ignore(WtpEvent*) { return WTP_RESULT_OK; }

// The initiator sends the Invoke again: our last Ack was lost.
UINT32 AckInvokeAgain(WtpEvent* ev) {
  const WtpEntity& e = *ev->e;
  SysDebugPrintf(WTP_DEBUG_INFO, "WtpRRcvInvoke: fRid = TRUE\n");
  if (e.length != 0 && e.pData != nullptr) {
    WtpSendInfoAck(ev->iTr, e.trId, TRUE, e.pData, e.length, FALSE);
  } else {
    WtpSendAck(ev->iTr, e.trId, FALSE, TRUE);
  }
  return WTP_RESULT_OK;
}

UINT32 DeliverHeldInvoke(WtpEvent* ev) {
  WtpEntity& e = *ev->e;
  WtpStartTimer(&e, INTV_B_A, WtpRTimerToA);
  e.cAec = 0;
  WtpEnter(ev);
  UINT8* held = e.pInvokeData;
  const UINT32 heldLen = e.invokeDataLen;
  e.pInvokeData = nullptr;
  e.invokeDataLen = 0;
  WtpUpInvokeInd(e.sourceSocket, e.destSocket, e.fUack, held, heldLen, e.fBuf, e.classType,
                 ev->iTr);
  WtpFree(ev->pPdu, ev->fBuf, WTP_POOL_RCV);
  return WTP_RESULT_OK;
}

UINT32 RefuseAck(WtpEvent*) { return WTP_ERR_BAD_ARG; }

// The initiator acknowledged the Result.
UINT32 ConfirmResult(WtpEvent* ev) {
  WtpStopTimer(ev->e);
  WtpStopSegTimer(ev->iTr);
  WtpAbortTransaction(ev->iTr);
  WtpUpResultCnf(nullptr, 0, FALSE, ev->iTr);
  WtpFree(ev->pPdu, ev->fBuf, WTP_POOL_RCV);
  return WTP_RESULT_OK;
}

// The TPIs of the Ack of the Result in order: an Error ends the
// transaction, an Info acknowledges the Result with exit info; options are
// kept and a PSN goes to the segmented sending.
UINT32 TakeAckTpis(WtpEvent* ev) {
  WtpStopTimer(ev->e);
  WtpStopSegTimer(ev->iTr);
  WtpEnter(ev);
  for (int i = 0; i < ev->pAllTpi->tpiNum; ++i) {
    Tpi& t = ev->pAllTpi->aTpi[i];
    if (t.tpiType == TPITYPE_ERROR) {
      SysDebugPrintf(WTP_DEBUG_ERR, "WtpRRcvAck: TPITYPE_ERROR\n");
      SysDebugPrintf(WTP_DEBUG_ERR, "WtpRRcvAck: Abort Transaction = %d\n", ev->iTr);
      WtpAbortTransaction(ev->iTr);
      return WTP_ERR_BAD_ARG;
    }
    if (t.tpiType == TPITYPE_INFO) {
      SysDebugPrintf(WTP_DEBUG_INFO, "WtpRRcvAck: TPITYPE_INFO\n");
      WtpAbortTransaction(ev->iTr);
      UINT8* info = t.pData;
      t.pData = nullptr;
      WtpUpResultCnf(info, info != nullptr ? t.dataLen : 0, FALSE, ev->iTr);
      continue;
    }
    const UINT32 r = WtpAckProgressTpi(ev->iTr, &t, ev->destSocket, ev->sourceSocket);
    if (r != WTP_RESULT_OK) return r;
  }
  WtpFree(ev->pPdu, ev->fBuf, WTP_POOL_RCV);
  return WTP_RESULT_OK;
}

// The user never knew the transaction.
UINT32 ForgetHeldInvoke(WtpEvent* ev) {
  WtpAbortTransaction(ev->iTr);
  return WTP_RESULT_OK;
}

UINT32 TakeAbort(WtpEvent* ev) {
  WtpAbortTransaction(ev->iTr);
  WtpUpAbortInd(ev->pHeader->h2.abortCode, ev->iTr);
  return WTP_RESULT_OK;
}

// Class 1: the Ack (with the exit info) is queued to leave with the next
// PDU to the peer, and the transaction waits timer W.
UINT32 AcknowledgeInvoke(WtpEvent* ev) {
  WtpEntity& e = *ev->e;
  const UINT32 length = ev->dataLength;
  if (!ev->fBuf && length != 0) return WTP_ERR_TOO_LARGE;
  WtpStopTimer(&e);
  // The exit info is kept: an Invoke sent again is answered with the same
  // Ack.
  UINT8* kept = nullptr;
  if (length != 0) {
    kept = WtpCopy(ev->pData, length);
    if (kept == nullptr) {
      SysDebugPrintf(WTP_DEBUG_ERR, "MALLOC ERROR\n");
      return WTP_ERR_NO_MEMORY;
    }
  }
  const UINT32 queued = length != 0
                            ? WtpSendInfoAck(ev->iTr, e.trId, FALSE, ev->pData, length, TRUE)
                            : WtpQueueAck(ev->iTr, e.trId, FALSE);
  if (queued != WTP_RESULT_OK) {
    if (queued == WTP_ERR_NO_MEMORY)
      SysDebugPrintf(WTP_DEBUG_ERR, "WtpTrInvokeRes: WapAllocateBuffer(%lx)\n", 0L);
    // Not taken: the exit info stays the caller's.
    if (kept != nullptr) MemFree(kept);
    return queued;
  }
  if (e.pData != nullptr) MemFree(e.pData);
  e.pData = kept;
  e.length = length;
  // The exit info was copied into the Ack: the caller's buffer ends here.
  if (length != 0) WtpFree(ev->pData, TRUE, WTP_POOL_SEND);
  WtpStartTimer(&e, INTV_W, WtpRTimerToW);
  return WTP_RESULT_OK;
}

// Class 2: the Result will acknowledge the Invoke, or timer A sends a
// hold-on Ack; the exit info is not sent.
UINT32 AwaitResult(WtpEvent* ev) {
  WtpStartTimer(ev->e, INTV_B_A, WtpRTimerToA);
  if (ev->dataLength != 0) WtpFree(ev->pData, ev->fBuf, WTP_POOL_SEND);
  return WTP_RESULT_OK;
}

UINT32 RefuseInvokeResClass(WtpEvent*) {
  SysDebugPrintf(WTP_DEBUG_ERR, "WtpTrInvokeRes: ClassType is 0\n");
  return WTP_ERR_BAD_ARG;
}

UINT32 SendResult(WtpEvent* ev) {
  WtpEntity& e = *ev->e;
  e.cRcr = 0;
  WtpStopTimer(&e);
  const UINT32 check = WtpCheckSend(ev->iTr, ev->dataLength, OTPI_TYPE_MRU);
  if (check != WTP_RESULT_OK) return check;
  WtpCalculateGroupBytes(ev->iTr, ev->dataLength);
  // A Result given again after a failed send replaces the copy kept of
  // the first one.
  if (e.pData != nullptr) MemFree(e.pData);
  e.pData = WtpCopy(ev->pData, ev->dataLength);
  if (e.pData == nullptr) {
    SysDebugPrintf(WTP_DEBUG_ERR, "MALLOC ERROR\n");
    return WTP_ERR_NO_MEMORY;
  }
  e.length = ev->dataLength;
  e.offset = 0;
  // Sent whole, timer R waits for the Ack; in segments, the segmenter sends
  // from the stored copy and the Ack of the last group ends the transaction
  // as the Ack of a whole Result does.
  const UINT32 sent = WtpSar(ev->iTr, ev->pData, ev->dataLength, ev->fBuf, PDUTYPE_RESULT, FALSE);
  if (sent != WTP_SAR_WHOLE && sent != WTP_SAR_SEGMENTED) return sent;
  WtpFree(ev->pData, ev->fBuf, WTP_POOL_SEND);
  return WTP_RESULT_OK;
}

UINT32 AbortRequested(WtpEvent* ev) { return WtpAbortRequested(ev); }

UINT32 ExtendAckWait(WtpEvent* ev) {
  WtpEntity& e = *ev->e;
  ++e.cAec;
  WtpStartTimer(&e, INTV_B_A, WtpRTimerToA);
  SysDebugPrintf(WTP_DEBUG_INFO,
                 "WtpRTimerToA: WapSetTimer(INTV_B_A) aWtp[%d].timerId=%d => WtpRTimerToA\n",
                 ev->iTr, e.timerId);
  return WTP_RESULT_OK;
}

// What a PDU timer A sends gave: a missing transmit buffer is traced; a
// failure keeps the transaction in its state.
UINT32 TimerASent(UINT32 sent) {
  if (sent == WTP_ERR_NO_MEMORY)
    SysDebugPrintf(WTP_DEBUG_ERR, "WtpRTimerToA: WapAllocateBuffer(%lx)\n", 0L);
  return sent;
}

// The user did not answer in AEC_MAX extensions: the initiator is told,
// the user not.
UINT32 AbortUnacknowledged(WtpEvent* ev) {
  WtpAbortTransaction(ev->iTr);
  return TimerASent(
      WtpSendAbort(ev->iTr, ev->e->trId, ABORTTYPE_PROVIDER, ABORTCODE_P_NO_RESPONSE));
}

UINT32 QueueInvokeAck(WtpEvent* ev) {
  WtpEntity& e = *ev->e;
  SysDebugPrintf(WTP_DEBUG_INFO, "WtpRTimerToA: aWtp[%d].fUack == FALSE\n", ev->iTr);
  SysDebugPrintf(WTP_DEBUG_INFO, "WtpRTimerToA: CLASSTYPE_1\n");
  if (TimerASent(WtpQueueAck(ev->iTr, e.trId, FALSE)) == WTP_ERR_NO_MEMORY)
    return WTP_ERR_NO_MEMORY;
  WtpStartTimer(&e, INTV_W, WtpRTimerToW);
  return WTP_RESULT_OK;
}

// The hold-on Ack of a class 2 Invoke: the Result follows later.
UINT32 HoldOn(WtpEvent* ev) {
  SysDebugPrintf(WTP_DEBUG_INFO, "WtpRTimerToA: aWtp[%d].fUack == FALSE\n", ev->iTr);
  SysDebugPrintf(WTP_DEBUG_INFO, "WtpRTimerToA: CLASSTYPE_2\n");
  return TimerASent(WtpSendAck(ev->iTr, ev->e->trId, FALSE, FALSE));
}

UINT32 RefuseTimerClass(WtpEvent* ev) {
  SysDebugPrintf(WTP_DEBUG_INFO, "WtpRTimerToA: aWtp[%d].fUack == FALSE\n", ev->iTr);
  SysDebugPrintf(WTP_DEBUG_ERR, "WtpRTimerToA: Not proper ClassType = %d\n", ev->e->classType);
  return WTP_ERR_BAD_ARG;
}

// The hold-on Ack again, RID set; no further timer.
UINT32 HoldOnAgain(WtpEvent* ev) {
  return TimerASent(WtpSendAck(ev->iTr, ev->e->trId, FALSE, TRUE));
}

// WtpSar starts timer R again and leaves cRcr as it is.
UINT32 ResendResult(WtpEvent* ev) {
  WtpEntity& e = *ev->e;
  ++e.cRcr;
  WtpSar(ev->iTr, e.pData, e.length, FALSE, PDUTYPE_RESULT, TRUE);
  return WTP_RESULT_OK;
}

// No Ack of the Result came: the user is told, the initiator not.
UINT32 GiveUp(WtpEvent* ev) {
  WtpAbortTransaction(ev->iTr);
  WtpUpAbortInd(ABORTCODE_P_NO_RESPONSE, ev->iTr);
  return WTP_RESULT_OK;
}

UINT32 EndWait(WtpEvent* ev) {
  WtpAbortTransaction(ev->iTr);
  return WTP_RESULT_OK;
}

UINT32 RefuseWaitClass(WtpEvent* ev) {
  SysDebugPrintf(WTP_DEBUG_ERR, "WtpRTimerToW: Wrong ClassType(%d)\n", ev->e->classType);
  return WTP_ERR_BAD_ARG;
}

constexpr WtpRow kRows[] = {
#include "WtpResponder.def"
};

}  // namespace

static_assert(WtpRowsGrouped(kRows), "the rows of each state and event stand together");
constinit const WtpMachine gWtpResponderMachine = WtpMakeMachine("responder", kRows);

UINT32 WtpRRcvInvoke(Socket sourceSocket, Socket destSocket, UINT8* pUserData, UINT32 length,
                     BOOL fBuf, FHeader* pInvokeHeader, AllTpi* pAllTpi) {
  if (!REQUIRE(pUserData != NULL) || !REQUIRE(length != 0) ||
      !REQUIRE_TEXT(WtpIsBool(fBuf), "fBuf == TRUE || fBuf ==FALSE") ||
      !REQUIRE(pInvokeHeader != NULL)) {
    return WTP_ERR_BAD_ARG;
  }
  const TransactionId received = pInvokeHeader->transactionId;
  const TransactionId tid = static_cast<TransactionId>(received + WTP_TID_RESPONDER);
  INT16 iTr = -1;
  const bool found = WtpFindTr(tid, sourceSocket, destSocket, &iTr);

  if (pInvokeHeader->h2.invoke.version != 0) {
    const UINT32 r = RefuseInvoke(iTr, received, ABORTCODE_P_WTP_VERSIONONE);
    if (r == WTP_ERR_NO_MEMORY) return r;
    SysDebugPrintf(WTP_DEBUG_ERR, "WtpRRcvInvoke: Wrong Invoke PDU Version(%d)\n",
                   pInvokeHeader->h2.invoke.version);
    // A pool buffer goes back here, a heap datagram to the dispatcher.
    if (fBuf) WtpFree(pUserData, TRUE, WTP_POOL_RCV);
    return WTP_RESULT_OK;
  }
  if (pInvokeHeader->h2.invoke.tcl > CLASSTYPE_2) {
    SysDebugPrintf(WTP_DEBUG_ERR, "WtpRRcvInvoke: Wrong Invoke PDU ClassType(%d)\n",
                   pInvokeHeader->h2.invoke.tcl);
    SysDebugPrintf(WTP_DEBUG_ERR, "WtpRRcvInvoke: Send Abort PDU(PROTOERR)\n");
    const UINT32 r = RefuseInvoke(iTr, received, ABORTCODE_P_PROTO_ERR);
    if (r == WTP_ERR_NO_MEMORY) return r;
    // A pool buffer goes back here, a heap datagram to the dispatcher.
    if (fBuf) WtpFree(pUserData, TRUE, WTP_POOL_RCV);
    return WTP_RESULT_OK;
  }
  if (!found) {
    if (!WtpFindNotUsedTr(&iTr)) {
      SysDebugPrintf(WTP_DEBUG_ERR, "WtpRRcvInvoke: Transaction Max Exceeded");
      return WTP_ERR_NO_ENTITY;
    }
    WtpOpenEntity(&aWtp[iTr], WTPTYPE_RESP, WTPSTATE_RESP_LISTEN, pInvokeHeader->h2.invoke.tcl, tid,
                  sourceSocket, destSocket, pInvokeHeader->h2.invoke.fUp, 0);
  }
  const UINT16 handle = static_cast<UINT16>(iTr);
  if (!WtpRoleTakes(aWtp[iTr], WTPTYPE_RESP, WTPEVENT_RCVINVOKE, "WtpRRcvInvoke"))
    return WTP_ERR_BAD_ARG;
  WtpEvent ev;
  if (!WtpDataPduEvent(handle, sourceSocket, destSocket, pInvokeHeader, pAllTpi, pUserData, length,
                       fBuf, &ev))
    return WTP_ERR_BAD_ARG;
  ev.receivedTid = received;
  const UINT32 result = WtpRun(WTPEVENT_RCVINVOKE, &ev, WTP_ERR_BAD_ARG);
  if (result != WTP_RESULT_OK) return result;
  // A datagram neither passed to the user nor held goes back to its pool
  // (a heap datagram is freed by the dispatcher).
  if (fBuf && !ev.kept) WtpFree(pUserData, TRUE, WTP_POOL_RCV);
  return WTP_RESULT_OK;
}

UINT32 WtpTrInvokeRes(UINT8* pExitInfo, UINT32 length, BOOL fBuf, UINT16 iTr) {
  const UINT32 check = WtpCheckExitInfo("WtpTrInvokeRes", pExitInfo, length, fBuf, iTr,
                                        WTPTYPE_RESP, WTPEVENT_TR_INVOKE_RES);
  if (check != WTP_RESULT_OK) return check;
  WtpEvent ev = WtpEventFor(iTr);
  ev.pData = pExitInfo;
  ev.dataLength = length;
  ev.fBuf = fBuf;
  return WtpRun(WTPEVENT_TR_INVOKE_RES, &ev, WTP_ERR_BAD_ARG);
}

UINT32 WtpTrResult(UINT8* pUserData, UINT32 length, BOOL fBuf, UINT16 iTr) {
  if (!REQUIRE(pUserData != NULL) || !REQUIRE(length != 0) ||
      !REQUIRE_TEXT(WtpIsBool(fBuf), "fBuf == TRUE || fBuf ==FALSE")) {
    return WTP_ERR_BAD_ARG;
  }
  if (iTr >= WTP_MAX_TRANSACTION || !aWtp[iTr].fUsed) {
    SysDebugPrintf(WTP_DEBUG_ERR, "WtpTrResult: Not Founded Transaction Handle = %d\n", iTr);
    return WTP_ERR_NOT_FOUND;
  }
  if (!WtpRoleTakes(aWtp[iTr], WTPTYPE_RESP, WTPEVENT_TR_RESULT_REQ, "WtpTrResult"))
    return WTP_ERR_BAD_ARG;
  WtpEvent ev = WtpEventFor(iTr);
  ev.pData = pUserData;
  ev.dataLength = length;
  ev.fBuf = fBuf;
  return WtpRun(WTPEVENT_TR_RESULT_REQ, &ev, WTP_ERR_BAD_ARG);
}

UINT32 WtpRRcvAck(Socket sourceSocket, Socket destSocket, UINT8* pPdu, UINT32 length, BOOL fBuf,
                  FHeader* pAckHeader, AllTpi* pAllTpi) {
  if (!REQUIRE(pPdu != NULL) || !REQUIRE(length != 0) ||
      !REQUIRE_TEXT(WtpIsBool(fBuf), "fBuf == TRUE || fBuf ==FALSE") ||
      !REQUIRE(pAckHeader != NULL) || !REQUIRE(pAllTpi != NULL)) {
    return WTP_ERR_BAD_ARG;
  }
  const TransactionId tid =
      static_cast<TransactionId>(pAckHeader->transactionId + WTP_TID_RESPONDER);
  INT16 iTr = -1;
  if (!WtpFindTr(tid, sourceSocket, destSocket, &iTr)) {
    SysDebugPrintf(WTP_DEBUG_INFO, "WtpRRcvAck: Not Founded TransactionId = 0x%x => Ignore\n", tid);
    return WTP_ERR_NOT_FOUND;
  }
  const WtpEntity& e = aWtp[iTr];
  if (e.wtpType == WTPTYPE_RESP && e.state == WTPSTATE_RESP_LISTEN) {
    SysDebugPrintf(WTP_DEBUG_ERR, "WtpRRcvAck: Wrong State\n");
    return WTP_ERR_WRONG_PDU;
  }
  if (!WtpRoleTakes(e, WTPTYPE_RESP, WTPEVENT_RCVACK, "WtpRRcvAck")) return WTP_ERR_BAD_ARG;
  WtpEvent ev = WtpPduEvent(static_cast<UINT16>(iTr), sourceSocket, destSocket, pAckHeader, pAllTpi,
                            pPdu, length, fBuf);
  return WtpRun(WTPEVENT_RCVACK, &ev, WTP_ERR_BAD_ARG);
}

UINT32 WtpRRcvAbort(Socket sourceSocket, Socket destSocket, FHeader* pAbortHeader) {
  if (!REQUIRE(pAbortHeader != NULL)) return WTP_ERR_BAD_ARG;
  const TransactionId tid =
      static_cast<TransactionId>(pAbortHeader->transactionId ^ WTP_TID_RESPONDER);
  INT16 iTr = -1;
  if (!WtpFindTr(tid, sourceSocket, destSocket, &iTr)) {
    SysDebugPrintf(WTP_DEBUG_INFO, "WtpRRcvAbort: Not Found Transaction = %d => Ignore\n", tid);
    return WTP_ERR_NOT_FOUND;
  }
  if (!WtpRoleTakes(aWtp[iTr], WTPTYPE_RESP, WTPEVENT_RCVABORT, "WtpRRcvAbort"))
    return WTP_ERR_BAD_ARG;
  WtpEvent ev = WtpPduEvent(static_cast<UINT16>(iTr), sourceSocket, destSocket, pAbortHeader,
                            nullptr, nullptr, 0, FALSE);
  return WtpRun(WTPEVENT_RCVABORT, &ev, WTP_ERR_BAD_ARG);
}

// The responder's timers drop a timer of an entity that no longer takes it
// without a trace.
void WtpRTimerToA(TimerId timerId, UINT32) {
  WtpRunTimer(timerId, {"WtpRTimerToA", "%s: Not Founded TimerId = %ld\n", WTPTYPE_RESP,
                        WTPEVENT_TIMERTO_A, false});
}

void WtpRTimerToR(TimerId timerId, UINT32) {
  WtpRunTimer(timerId, {"WtpRTimerToR", "%s: Not Found TimerId = %ld\n", WTPTYPE_RESP,
                        WTPEVENT_TIMERTO_R, false});
}

void WtpRTimerToW(TimerId timerId, UINT32) {
  WtpRunTimer(timerId, {"WtpRTimerToW", "%s: Not Found TimerId = %ld\n", WTPTYPE_RESP,
                        WTPEVENT_TIMERTO_W, false});
}
