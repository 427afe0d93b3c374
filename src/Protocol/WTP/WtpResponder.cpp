// The responder side of the transaction layer: transactions a server opens
// towards the handset (confirmed and unconfirmed push). An Invoke creates
// the entity, passes the TID test or is held until the initiator confirms
// its TID, and reaches the user as TR-Invoke.ind; TR-Invoke.res and
// TR-Result.req answer it; the initiator's Acks and Aborts and the
// responder's timers A, R and W drive it to its end.
#include <cstring>

#include "MemMgr.h"
#include "WtpInternal.h"

namespace {

// Sends an Abort for an Invoke that creates no entity, through the entity
// (found or stand-by) the lookup gave.
UINT32 RefuseInvoke(INT16 iTr, TransactionId tid, UINT8 reason) {
  if (iTr < 0) return WTP_RESULT_OK;
  const UINT32 sent =
      WtpSendAbort(static_cast<UINT16>(iTr), static_cast<TransactionId>(tid | 0x8000),
                   ABORTTYPE_PROVIDER, reason);
  if (sent == WTP_ERR_NO_MEMORY) {
    SysDebugPrintf(WTP_DEBUG_ERR, "WtpRRcvInvoke: WapAllocateBuffer(%lx)\n", 0L);
  }
  return sent;
}

bool TimerEntity(TimerId timerId, const char* name, INT16* piTr) {
  if (!WtpFindTrWTimerId(timerId, piTr)) {
    SysDebugPrintf(WTP_DEBUG_ERR, "%s: Not Found TimerId = %ld\n", name,
                   static_cast<long>(timerId));
    return false;
  }
  aWtp[*piTr].timerId = -1;
  return true;
}

// The Invoke's data as the user gets them: the pool buffer itself, or a
// heap copy. NULL when the copy cannot be made.
UINT8* UserData(UINT8* data, UINT32 length, BOOL fBuf) {
  if (fBuf || length == 0) return data;
  return WtpCopy(data, length);
}

}  // namespace

UINT32 WtpRRcvInvoke(Socket sourceSocket, Socket destSocket, UINT8* pUserData, UINT32 length,
                     BOOL fBuf, FHeader* pInvokeHeader, AllTpi* pAllTpi) {
  if (!REQUIRE(pUserData != NULL) ||
      !REQUIRE_TEXT(WtpIsBool(fBuf), "fBuf == TRUE || fBuf ==FALSE") ||
      !REQUIRE(pInvokeHeader != NULL)) {
    return WTP_ERR_BAD_ARG;
  }
  const TransactionId received = pInvokeHeader->transactionId;
  const TransactionId tid = static_cast<TransactionId>(received + 0x8000);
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
    WtpEntity& n = aWtp[iTr];
    WtpResetEntity(&n);
    WtpFreeOptTpi(&n);
    n.fUsed = TRUE;
    n.packetGroupSize = -1;
    n.wtpType = WTPTYPE_RESP;
    n.classType = pInvokeHeader->h2.invoke.tcl;
    n.trId = tid;
    n.sourceSocket = sourceSocket;
    n.destSocket = destSocket;
    n.fUack = pInvokeHeader->h2.invoke.fUp;
    n.state = WTPSTATE_RESP_LISTEN;
    n.cRcr = 0;
    n.cAec = 0;
    n.pData = nullptr;
    n.length = 0;
    n.pInvokeData = nullptr;
    n.hWdpSocket = 0;
  }
  const UINT16 handle = static_cast<UINT16>(iTr);
  WtpEntity& e = aWtp[iTr];
  if (e.wtpType != WTPTYPE_RESP ||
      (e.state != WTPSTATE_RESP_LISTEN && e.state != WTPSTATE_RESP_TIDOK_WAIT &&
       e.state != WTPSTATE_RESP_INVOKE_RESP_WAIT && e.state != WTPSTATE_RESP_WAIT_TIMEOUT)) {
    SysDebugPrintf(WTP_DEBUG_ERR, "WtpRRcvInvoke: Wrong wtpType(%d) or state(%d)\n", e.wtpType,
                   e.state);
    return WTP_ERR_BAD_ARG;
  }
  const UINT32 tpiLen = pAllTpi != nullptr ? pAllTpi->totalTpiLen : 0;
  if (tpiLen > length) return WTP_ERR_BAD_ARG;
  WtpKeepOptTpis(handle, pAllTpi);
  UINT8* data = pUserData + tpiLen;
  const UINT32 dataLen = length - tpiLen;
  bool kept = false;  // the datagram buffer passed on or held

  switch (e.state) {
    case WTPSTATE_RESP_LISTEN: {
      const UINT8 cls = e.classType;
      if (cls == CLASSTYPE_0) {
        UINT8* user = UserData(data, dataLen, fBuf);
        if (user == nullptr && dataLen > 0) {
          SysDebugPrintf(WTP_DEBUG_ERR, "WtpRRcvInvoke: MemAlloc failed.\n");
          WtpAbortTransaction(handle);
          return WTP_ERR_NO_MEMORY;
        }
        WtpAbortTransaction(handle);
        kept = fBuf && dataLen > 0;
        WtpUpInvokeInd(sourceSocket, destSocket, pInvokeHeader->h2.invoke.fUp, user, dataLen,
                       dataLen > 0 ? fBuf : FALSE, CLASSTYPE_0, handle);
        break;
      }
      if (WtpTestTid(sourceSocket, destSocket, received, pInvokeHeader->h2.invoke.fTidNew)) {
        SysDebugPrintf(WTP_DEBUG_INFO, "WtpRRcvInvoke: Valid Tid\n");
        UINT8* user = UserData(data, dataLen, fBuf);
        if (user == nullptr && dataLen > 0) {
          SysDebugPrintf(WTP_DEBUG_ERR, "WtpRRcvInvoke: MemAlloc failed.\n");
          WtpAbortTransaction(handle);
          return WTP_ERR_NO_MEMORY;
        }
        WtpStartTimer(&e, cls == CLASSTYPE_1 ? INTV_S_A : INTV_B_A, WtpRTimerToA);
        e.fUack = pInvokeHeader->h2.invoke.fUp;
        e.state = WTPSTATE_RESP_INVOKE_RESP_WAIT;
        kept = fBuf && dataLen > 0;
        WtpUpInvokeInd(sourceSocket, destSocket, e.fUack, user, dataLen, dataLen > 0 ? fBuf : FALSE,
                       cls, handle);
        break;
      }
      SysDebugPrintf(WTP_DEBUG_INFO, "WtpRRcvInvoke: InValid Tid => Send Ack PDU(TID_TVE)\n");
      UINT8* held = UserData(data, dataLen, fBuf);
      if (held == nullptr && dataLen > 0) {
        SysDebugPrintf(WTP_DEBUG_ERR, "WtpRRcvInvoke: MemAlloc failed.\n");
        WtpAbortTransaction(handle);
        return WTP_ERR_NO_MEMORY;
      }
      e.pInvokeData = held;
      e.invokeDataLen = dataLen;
      e.fBuf = dataLen > 0 ? fBuf : FALSE;
      kept = fBuf && dataLen > 0;
      e.state = WTPSTATE_RESP_TIDOK_WAIT;
      WtpSendAck(handle, e.trId, TRUE, FALSE);
      break;
    }
    case WTPSTATE_RESP_TIDOK_WAIT:
      if (pInvokeHeader->h1.comm.fRid) {
        WtpSendAck(handle, e.trId, TRUE, FALSE);
      } else {
        SysDebugPrintf(WTP_DEBUG_INFO, "WtpRRcvInvoke: Ignore\n");
      }
      break;
    case WTPSTATE_RESP_INVOKE_RESP_WAIT:
      break;
    default:  // WAIT_TIMEOUT
      if (!pInvokeHeader->h1.comm.fRid) break;
      SysDebugPrintf(WTP_DEBUG_INFO, "WtpRRcvInvoke: fRid = TRUE\n");
      if (e.length != 0 && e.pData != nullptr) {
        WtpSendInfoAck(handle, e.trId, TRUE, e.pData, e.length, FALSE);
      } else {
        WtpSendAck(handle, e.trId, FALSE, TRUE);
      }
      break;
  }
  if (fBuf && !kept) WtpFree(pUserData, TRUE, WTP_POOL_RCV);
  return WTP_RESULT_OK;
}

UINT32 WtpTrInvokeRes(UINT8* pExitInfo, UINT32 length, BOOL fBuf, UINT16 iTr) {
  const UINT32 check = WtpCheckExitInfo("WtpTrInvokeRes", pExitInfo, length, fBuf, iTr,
                                        WTPTYPE_RESP, WTPSTATE_RESP_INVOKE_RESP_WAIT);
  if (check != WTP_RESULT_OK) return check;
  WtpEntity& e = aWtp[iTr];
  switch (e.classType) {
    case CLASSTYPE_1: {
      if (!fBuf && length != 0) return WTP_ERR_TOO_LARGE;
      WtpStopTimer(&e);
      if (length != 0) {
        e.pData = WtpCopy(pExitInfo, length);
        if (e.pData == nullptr) {
          SysDebugPrintf(WTP_DEBUG_ERR, "MALLOC ERROR\n");
          return WTP_ERR_NO_MEMORY;
        }
        e.length = length;
      }
      const UINT32 queued = length != 0
                                ? WtpSendInfoAck(iTr, e.trId, FALSE, pExitInfo, length, TRUE)
                                : WtpQueueAck(iTr, e.trId, FALSE);
      if (queued == WTP_ERR_NO_MEMORY) {
        SysDebugPrintf(WTP_DEBUG_ERR, "WtpTrInvokeRes: WapAllocateBuffer(%lx)\n", 0L);
      }
      // The exit info was copied into the Ack: the caller's buffer ends here.
      if (length != 0) WtpFree(pExitInfo, TRUE, WTP_POOL_SEND);
      if (queued != WTP_RESULT_OK) return queued;
      WtpStartTimer(&e, INTV_W, WtpRTimerToW);
      e.state = WTPSTATE_RESP_WAIT_TIMEOUT;
      return WTP_RESULT_OK;
    }
    case CLASSTYPE_2:
      WtpStartTimer(&e, INTV_B_A, WtpRTimerToA);
      e.state = WTPSTATE_RESP_RESULT_WAIT;
      if (length != 0) WtpFree(pExitInfo, fBuf, WTP_POOL_SEND);
      return WTP_RESULT_OK;
    default:
      SysDebugPrintf(WTP_DEBUG_ERR, "WtpTrInvokeRes: ClassType is 0\n");
      return WTP_ERR_BAD_ARG;
  }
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
  WtpEntity& e = aWtp[iTr];
  if (e.wtpType != WTPTYPE_RESP || e.state != WTPSTATE_RESP_RESULT_WAIT) {
    SysDebugPrintf(WTP_DEBUG_ERR, "WtpTrResult: Wrong wtpType(%d) or state(%d)\n", e.wtpType,
                   e.state);
    return WTP_ERR_BAD_ARG;
  }
  e.cRcr = 0;
  WtpStopTimer(&e);
  const UINT32 check = WtpCheckSend(iTr, length, OTPI_TYPE_MRU);
  if (check != WTP_RESULT_OK) return check;
  WtpCalculateGroupBytes(iTr, length);
  // A Result given again after a failed send replaces the copy kept of
  // the first one.
  if (e.pData != nullptr) MemFree(e.pData);
  e.pData = WtpCopy(pUserData, length);
  if (e.pData == nullptr) {
    SysDebugPrintf(WTP_DEBUG_ERR, "MALLOC ERROR\n");
    return WTP_ERR_NO_MEMORY;
  }
  e.length = length;
  e.offset = 0;
  const UINT32 sent = WtpSar(iTr, pUserData, length, fBuf, PDUTYPE_RESULT, FALSE);
  if (sent == WTP_SAR_WHOLE) {
    WtpFree(pUserData, fBuf, WTP_POOL_SEND);
    e.state = WTPSTATE_RESP_RESULT_RESP_WAIT;
    return WTP_RESULT_OK;
  }
  if (sent == WTP_SAR_SEGMENTED) {
    // The segmenter sends from the stored copy; the Ack of the last group
    // ends the transaction as the Ack of a whole Result does.
    WtpFree(pUserData, fBuf, WTP_POOL_SEND);
    e.state = WTPSTATE_RESP_RESULT_RESP_WAIT;
    return WTP_RESULT_OK;
  }
  return sent;
}

UINT32 WtpRRcvAck(Socket sourceSocket, Socket destSocket, UINT8* pPdu, UINT32 length, BOOL fBuf,
                  FHeader* pAckHeader, AllTpi* pAllTpi) {
  if (!REQUIRE(pPdu != NULL) || !REQUIRE(length != 0) ||
      !REQUIRE_TEXT(WtpIsBool(fBuf), "fBuf == TRUE || fBuf ==FALSE") ||
      !REQUIRE(pAckHeader != NULL) || !REQUIRE(pAllTpi != NULL)) {
    return WTP_ERR_BAD_ARG;
  }
  const TransactionId tid = static_cast<TransactionId>(pAckHeader->transactionId + 0x8000);
  INT16 iTr = -1;
  if (!WtpFindTr(tid, sourceSocket, destSocket, &iTr)) {
    SysDebugPrintf(WTP_DEBUG_INFO, "WtpRRcvAck: Not Founded TransactionId = 0x%x => Ignore\n", tid);
    return WTP_ERR_NOT_FOUND;
  }
  const UINT16 handle = static_cast<UINT16>(iTr);
  WtpEntity& e = aWtp[iTr];
  if (e.wtpType == WTPTYPE_RESP && e.state == WTPSTATE_RESP_LISTEN) {
    SysDebugPrintf(WTP_DEBUG_ERR, "WtpRRcvAck: Wrong State\n");
    return WTP_ERR_WRONG_PDU;
  }
  if (e.wtpType != WTPTYPE_RESP ||
      (e.state != WTPSTATE_RESP_TIDOK_WAIT && e.state != WTPSTATE_RESP_RESULT_RESP_WAIT)) {
    SysDebugPrintf(WTP_DEBUG_ERR, "WtpRRcvAck: Wrong wtpType(%d) or state(%d)\n", e.wtpType,
                   e.state);
    return WTP_ERR_BAD_ARG;
  }
  if (e.state == WTPSTATE_RESP_TIDOK_WAIT) {
    if ((e.classType != CLASSTYPE_1 && e.classType != CLASSTYPE_2) || !pAckHeader->h1.ack.tidFlag) {
      return WTP_ERR_BAD_ARG;
    }
    WtpStartTimer(&e, INTV_B_A, WtpRTimerToA);
    e.cAec = 0;
    e.state = WTPSTATE_RESP_INVOKE_RESP_WAIT;
    UINT8* held = e.pInvokeData;
    const UINT32 heldLen = e.invokeDataLen;
    e.pInvokeData = nullptr;
    e.invokeDataLen = 0;
    WtpUpInvokeInd(e.sourceSocket, e.destSocket, e.fUack, held, heldLen, e.fBuf, e.classType,
                   handle);
    WtpFree(pPdu, fBuf, WTP_POOL_RCV);
    return WTP_RESULT_OK;
  }
  WtpStopTimer(&e);
  WtpStopSegTimer(handle);
  if (!pAckHeader->fCon || pAllTpi->tpiNum == 0) {
    WtpAbortTransaction(handle);
    WtpUpResultCnf(nullptr, 0, FALSE, handle);
    WtpFree(pPdu, fBuf, WTP_POOL_RCV);
    return WTP_RESULT_OK;
  }
  for (int i = 0; i < pAllTpi->tpiNum; ++i) {
    Tpi& t = pAllTpi->aTpi[i];
    switch (t.tpiType) {
      case TPITYPE_ERROR:
        SysDebugPrintf(WTP_DEBUG_ERR, "WtpRRcvAck: TPITYPE_ERROR\n");
        SysDebugPrintf(WTP_DEBUG_ERR, "WtpRRcvAck: Abort Transaction = %d\n", handle);
        WtpAbortTransaction(handle);
        return WTP_ERR_BAD_ARG;
      case TPITYPE_INFO: {
        SysDebugPrintf(WTP_DEBUG_INFO, "WtpRRcvAck: TPITYPE_INFO\n");
        WtpAbortTransaction(handle);
        UINT8* info = t.pData;
        t.pData = nullptr;
        WtpUpResultCnf(info, info != nullptr ? t.dataLen : 0, FALSE, handle);
        break;
      }
      default: {
        const UINT32 r = WtpAckProgressTpi(handle, &t, destSocket, sourceSocket);
        if (r != WTP_RESULT_OK) return r;
        break;
      }
    }
  }
  WtpFree(pPdu, fBuf, WTP_POOL_RCV);
  return WTP_RESULT_OK;
}

UINT32 WtpRRcvAbort(Socket sourceSocket, Socket destSocket, FHeader* pAbortHeader) {
  if (!REQUIRE(pAbortHeader != NULL)) return WTP_ERR_BAD_ARG;
  const TransactionId tid = static_cast<TransactionId>(pAbortHeader->transactionId ^ 0x8000);
  INT16 iTr = -1;
  if (!WtpFindTr(tid, sourceSocket, destSocket, &iTr)) {
    SysDebugPrintf(WTP_DEBUG_INFO, "WtpRRcvAbort: Not Found Transaction = %d => Ignore\n", tid);
    return WTP_ERR_NOT_FOUND;
  }
  WtpEntity& e = aWtp[iTr];
  if (e.wtpType != WTPTYPE_RESP || e.state < WTPSTATE_RESP_TIDOK_WAIT) {
    SysDebugPrintf(WTP_DEBUG_ERR, "WtpRRcvAbort: Wrong wtpType(%d) or state(%d)\n", e.wtpType,
                   e.state);
    return WTP_ERR_BAD_ARG;
  }
  const UINT8 state = e.state;
  WtpAbortTransaction(static_cast<UINT16>(iTr));
  if (state >= WTPSTATE_RESP_INVOKE_RESP_WAIT) {
    WtpUpAbortInd(pAbortHeader->h2.abortCode, static_cast<UINT16>(iTr));
  }
  return WTP_RESULT_OK;
}

void WtpRTimerToA(TimerId timerId, UINT32) {
  INT16 iTr = -1;
  if (!TimerEntity(timerId, "WtpRTimerToA", &iTr)) return;
  const UINT16 handle = static_cast<UINT16>(iTr);
  WtpEntity& e = aWtp[iTr];
  if (e.wtpType != WTPTYPE_RESP ||
      (e.state != WTPSTATE_RESP_INVOKE_RESP_WAIT && e.state != WTPSTATE_RESP_RESULT_WAIT)) {
    return;
  }
  if (e.state == WTPSTATE_RESP_RESULT_WAIT) {
    WtpSendAck(handle, e.trId, FALSE, TRUE);
    return;
  }
  if (e.fUack) {
    if (e.cAec < AEC_MAX) {
      ++e.cAec;
      WtpStartTimer(&e, INTV_B_A, WtpRTimerToA);
      SysDebugPrintf(WTP_DEBUG_INFO,
                     "WtpRTimerToA: WapSetTimer(INTV_B_A) aWtp[%d].timerId=%d => WtpRTimerToA\n",
                     iTr, e.timerId);
      return;
    }
    WtpAbortTransaction(handle);
    WtpSendAbort(handle, e.trId, ABORTTYPE_PROVIDER, ABORTCODE_P_NO_RESPONSE);
    return;
  }
  SysDebugPrintf(WTP_DEBUG_INFO, "WtpRTimerToA: aWtp[%d].fUack == FALSE\n", iTr);
  if (e.classType == CLASSTYPE_1) {
    SysDebugPrintf(WTP_DEBUG_INFO, "WtpRTimerToA: CLASSTYPE_1\n");
    if (WtpQueueAck(handle, e.trId, FALSE) == WTP_ERR_NO_MEMORY) {
      SysDebugPrintf(WTP_DEBUG_ERR, "WtpRTimerToA: WapAllocateBuffer(%lx)\n", 0L);
      return;
    }
    WtpStartTimer(&e, INTV_W, WtpRTimerToW);
    e.state = WTPSTATE_RESP_WAIT_TIMEOUT;
  } else if (e.classType == CLASSTYPE_2) {
    SysDebugPrintf(WTP_DEBUG_INFO, "WtpRTimerToA: CLASSTYPE_2\n");
    WtpSendAck(handle, e.trId, FALSE, FALSE);
    e.state = WTPSTATE_RESP_RESULT_WAIT;
  } else {
    SysDebugPrintf(WTP_DEBUG_ERR, "WtpRTimerToA: Not proper ClassType = %d\n", e.classType);
  }
}

void WtpRTimerToR(TimerId timerId, UINT32) {
  INT16 iTr = -1;
  if (!TimerEntity(timerId, "WtpRTimerToR", &iTr)) return;
  const UINT16 handle = static_cast<UINT16>(iTr);
  WtpEntity& e = aWtp[iTr];
  if (e.wtpType != WTPTYPE_RESP || e.state != WTPSTATE_RESP_RESULT_RESP_WAIT) return;
  if (e.cRcr < RCR_MAX && e.pData != nullptr) {
    ++e.cRcr;
    WtpSar(handle, e.pData, e.length, FALSE, PDUTYPE_RESULT, TRUE);
    return;
  }
  WtpAbortTransaction(handle);
  WtpUpAbortInd(ABORTCODE_P_NO_RESPONSE, handle);
}

void WtpRTimerToW(TimerId timerId, UINT32) {
  INT16 iTr = -1;
  if (!TimerEntity(timerId, "WtpRTimerToW", &iTr)) return;
  WtpEntity& e = aWtp[iTr];
  if (e.wtpType != WTPTYPE_RESP || e.state != WTPSTATE_RESP_WAIT_TIMEOUT) return;
  if (e.classType != CLASSTYPE_1) {
    SysDebugPrintf(WTP_DEBUG_ERR, "WtpRTimerToW: Wrong ClassType(%d)\n", e.classType);
    return;
  }
  WtpAbortTransaction(static_cast<UINT16>(iTr));
}
