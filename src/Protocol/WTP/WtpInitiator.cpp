// The initiator side of the transaction layer: the transactions this
// handset opens for the session layer (TR-Invoke.req), the Acks, Results
// and Aborts the responder sends back, TR-Result.res, the abort request of
// both roles, and the initiator's timers: R (retry, and the wait after a
// hold-on), A (acknowledgement of a Result), W (wait timeout) and GR (the
// repeat of a packet-group acknowledgement).
#include <cstring>

#include "MemMgr.h"
#include "WtpInternal.h"

namespace {

UINT32 RetryInterval(const WtpEntity& e) {
  return e.classType == CLASSTYPE_1 ? INTV_S_R : INTV_B_R;
}

// The entity of an expired timer, when it is an initiator in one of the
// given states; its timer is then forgotten (the row is already free).
bool TimerEntity(TimerId timerId, const char* name, UINT8 s1, UINT8 s2, INT16* piTr) {
  if (!WtpFindTrWTimerId(timerId, piTr)) {
    SysDebugPrintf(WTP_DEBUG_ERR, "%s: Not Found TimerId = %ld\n", name,
                   static_cast<long>(timerId));
    return false;
  }
  WtpEntity& e = aWtp[*piTr];
  e.timerId = -1;
  if (e.wtpType != WTPTYPE_INIT || (e.state != s1 && e.state != s2)) {
    SysDebugPrintf(WTP_DEBUG_ERR, "%s: Wrong wtpType(%d) or state(%d)\n", name, e.wtpType, e.state);
    return false;
  }
  return true;
}

// Frees the stored invoke copy and empties the queue of the pair. The
// segmentation record of the Invoke goes with the copy: a late Nack or
// group Ack then finds nothing to resend instead of packets of a freed
// message.
void DropInvokeCopy(UINT16 iTr) {
  WtpEntity& e = aWtp[iTr];
  if (e.pData != nullptr) MemFree(e.pData);
  e.pData = nullptr;
  e.length = 0;
  INT16 iQueue = -1;
  if (WtpFindQueue(iTr, &iQueue)) WtpEmptyQueue(&queue[iQueue]);
  WtpReleaseSeg(iTr);
}

// The end of an initiator transaction that got no answer in time.
void NoResponse(UINT16 iTr) {
  WtpSendAbort(iTr, aWtp[iTr].trId, ABORTTYPE_PROVIDER, ABORTCODE_P_NO_RESPONSE);
  WtpAbortTransaction(iTr);
  WtpUpAbortInd(ABORTCODE_P_NO_RESPONSE, iTr);
}

}  // namespace

UINT32 WtpSendResultAck(UINT16 iTr, BOOL fRid) {
  WtpEntity& e = aWtp[iTr];
  FHeader h;
  std::memset(&h, 0, sizeof h);
  h.pduType = PDUTYPE_ACK;
  h.transactionId = e.trId;
  h.h1.ack.fRid = fRid;
  VHeader tpis[2];
  std::memset(tpis, 0, sizeof tpis);
  int n = 0;
  if (e.length != 0 && e.pData != nullptr) {
    tpis[n].tpiType = TPITYPE_INFO;
    tpis[n].pData = e.pData;
    tpis[n].dataLen = e.length % 256;
    ++n;
  }
  // A Result that came in segments: this Ack is also the acknowledgement
  // of its last packet group, which waited for the user.
  if (e.lastPsn != WTP_LAST_PSN_NONE) {
    tpis[n].tpiType = TPITYPE_PSN;
    tpis[n].tpi.psn = e.lastPsn;
    ++n;
  }
  UINT32 length = 0;
  UINT8* pdu = WtpBuildPdu(&h, tpis, n, &length);
  if (pdu == nullptr) return WTP_ERR_NO_MEMORY;
  return WtpSendToPeer(iTr, pdu, length, TRUE);
}

UINT32 WtpIRcvLateSegment(UINT16 iTr, const FHeader* pHeader) {
  const WtpEntity& e = aWtp[iTr];
  if (e.state == WTPSTATE_INIT_RESULT_RESP_WAIT) {
    // The message is whole and with the user: its last group is
    // acknowledged with the user's answer.
    SysDebugPrintf(WTP_DEBUG_INFO, "WtpIRcvLateSegment: aWtp[%d] waits for the user ==> Ignore\n",
                   iTr);
    return WTP_ERR_WRONG_PDU;
  }
  if (!pHeader->h1.comm.fRid) {
    SysDebugPrintf(WTP_DEBUG_INFO, "WtpIRcvLateSegment: pHeader->fRid(FALSE) ==> Ignore\n");
    return WTP_ERR_WRONG_PDU;
  }
  // Our Ack of the last group was lost: the responder resends the packet
  // that ends the group, and is acknowledged again.
  SysDebugPrintf(WTP_DEBUG_INFO, "WtpIRcvLateSegment: Send Ack PDU again\n");
  const UINT32 sent = WtpSendResultAck(iTr, FALSE);
  return sent == WTP_RESULT_OK ? WTP_ERR_BAD_ARG : sent;
}

UINT32 WtpTrInvoke(Socket sourceSocket, Socket destSocket, BOOL fAck, UINT8* pUserData,
                   UINT32 length, BOOL fBuf, UINT8 classType, TransactionId* pTransactionId,
                   INT32 Index) {
  if (!REQUIRE_TEXT(WtpIsBool(fAck), "fAck == TRUE || fAck ==FALSE") ||
      !REQUIRE(pUserData != NULL) || !REQUIRE(length != 0) ||
      !REQUIRE_TEXT(WtpIsBool(fBuf), "fBuf == TRUE || fBuf ==FALSE") ||
      !REQUIRE(pTransactionId != NULL)) {
    return WTP_ERR_BAD_ARG;
  }
  if (classType > CLASSTYPE_2) {
    SysDebugPrintf(WTP_DEBUG_ERR, "WtpTrInvoke: Not Supported Class(%d)\n", classType);
    return WTP_ERR_CLASS;
  }
  if (fBuf && length > static_cast<UINT32>(WAP_BUFFER_SIZE)) {
    SysDebugPrintf(WTP_DEBUG_ERR, "WtpTrInvoke: Wrong Buffer Usage\n");
    return WTP_ERR_BAD_ARG;
  }
  INT16 iTr = -1;
  if (!WtpFindNotUsedTr(&iTr)) {
    SysDebugPrintf(WTP_DEBUG_ERR, "WtpTrInvoke: Transaction Max Exceeded");
    return WTP_ERR_NO_ENTITY;
  }
  const TransactionId tid = WtpNextTid();
  WtpSetConstants();
  WtpEntity& e = aWtp[iTr];
  WtpResetEntity(&e);
  WtpFreeOptTpi(&e);
  e.fUsed = TRUE;
  e.classType = classType;
  e.state = WTPSTATE_INIT_NULL;
  e.trId = tid;
  e.sourceSocket = sourceSocket;
  e.destSocket = destSocket;
  e.fUack = fAck;
  e.wtpType = WTPTYPE_INIT;
  e.fSendTidOk = FALSE;
  e.messageSize = 0;
  e.cRcr = 0;
  e.cAec = 0;
  e.pData = nullptr;
  e.length = 0;
  e.hWdpSocket = Index;
  const UINT16 handle = static_cast<UINT16>(iTr);
  *pTransactionId = handle;

  if (classType != CLASSTYPE_0) {
    e.pData = WtpCopy(pUserData, length);
    if (e.pData == nullptr) {
      SysDebugPrintf(WTP_DEBUG_ERR, "WtpTrInvoke: MemAlloc failed.\n");
      WtpAbortTransaction(handle);
      return WTP_ERR_NO_MEMORY;
    }
    e.length = length;
  }
  e.offset = 0;

  const UINT32 sent = WtpSar(handle, pUserData, length, fBuf, PDUTYPE_INVOKE, FALSE);
  if (sent == WTP_SAR_SEGMENTED) {
    // The segmenter sends from the stored copy.
    WtpFree(pUserData, fBuf, WTP_POOL_SEND);
    return WTP_RESULT_OK;
  }
  if (sent == WTP_SAR_WHOLE) {
    // The PDU was built from a copy: the caller's data end here.
    WtpFree(pUserData, fBuf, WTP_POOL_SEND);
    if (classType == CLASSTYPE_0) {
      WtpAbortTransaction(handle);
      return WTP_RESULT_OK;
    }
    e.cRcr = 0;
    e.state = WTPSTATE_INIT_RESULT_WAIT;
    // A timer that cannot be started leaves the transaction without
    // retransmission; it is released rather than left waiting for ever.
    const UINT32 timer = WtpStartTimer(&e, RetryInterval(e), WtpITimerToR);
    if (timer != WTP_RESULT_OK) {
      WtpAbortTransaction(handle);
      return WTP_RESULT_OK;
    }
    return WTP_RESULT_OK;
  }
  SysDebugPrintf(WTP_DEBUG_ERR, "WtpTrInvoke: Error : SAR\n");
  if (classType == CLASSTYPE_0) SysDebugPrintf(WTP_DEBUG_INFO, "WtpTrInvoke: Class 0 clear.\n");
  WtpAbortTransaction(handle);
  return WTP_ERR_BAD_ARG;
}

UINT32 WtpIRcvAck(Socket sourceSocket, Socket destSocket, UINT8* pPdu, UINT32 pduLength, BOOL fBuf,
                  FHeader* pAckHeader, AllTpi* pAllTpi) {
  if (!REQUIRE(pPdu != NULL) || !REQUIRE(pduLength != 0) ||
      !REQUIRE_TEXT(WtpIsBool(fBuf), "fBuf == TRUE || fBuf ==FALSE") ||
      !REQUIRE(pAckHeader != NULL) || !REQUIRE(pAllTpi != NULL)) {
    return WTP_ERR_BAD_ARG;
  }
  INT16 iTr = -1;
  if (!WtpFindTr(pAckHeader->transactionId, destSocket, sourceSocket, &iTr)) {
    SysDebugPrintf(WTP_DEBUG_ERR, "WtpIRcvAck: Not Founded TransactionId = %d\n",
                   pAckHeader->transactionId);
    return WTP_ERR_NOT_FOUND;
  }
  const UINT16 handle = static_cast<UINT16>(iTr);
  WtpEntity& e = aWtp[iTr];
  if (e.wtpType != WTPTYPE_INIT || e.state != WTPSTATE_INIT_RESULT_WAIT) {
    SysDebugPrintf(WTP_DEBUG_ERR,
                   "WtpIRcvAck: Wrong Type(or State) aWtp[%d](wtpType=%d,state=%d)\n", iTr,
                   e.wtpType, e.state);
    return WTP_ERR_BAD_ARG;
  }
  if (e.classType != CLASSTYPE_1 && e.classType != CLASSTYPE_2) {
    SysDebugPrintf(WTP_DEBUG_ERR, "WtpIRcvAck: Wrong ClassType(%d)\n", e.classType);
    return WTP_ERR_BAD_ARG;
  }

  if (pAckHeader->h1.ack.tidFlag) {
    for (int i = 0; i < pAllTpi->tpiNum; ++i) {
      const Tpi& t = pAllTpi->aTpi[i];
      if (t.tpiType != TPITYPE_OPTION ||
          (t.tpiSubType != OTPI_TYPE_CURTID && t.tpiSubType != OTPI_TYPE_NOCACHE)) {
        return WTP_ERR_WRONG_PDU;
      }
    }
    const UINT32 sent = WtpSendAck(handle, e.trId, TRUE, FALSE);
    if (sent == WTP_ERR_NO_MEMORY) return sent;
    ++e.cRcr;
    e.fSendTidOk = TRUE;
    WtpStartTimer(&e, RetryInterval(e), WtpITimerToR);
    WtpFree(pPdu, fBuf, WTP_POOL_RCV);
    return WTP_RESULT_OK;
  }

  WtpStopTimer(&e);
  if (!pAckHeader->fCon || pAllTpi->tpiNum == 0) {
    DropInvokeCopy(handle);
    if (e.classType == CLASSTYPE_1) {
      WtpAbortTransaction(handle);
      WtpUpInvokeCnf(nullptr, 0, FALSE, handle);
    } else if (!e.fHoldOn) {
      e.fHoldOn = TRUE;
      e.state = WTPSTATE_INIT_RESULT_WAIT;
      e.cRcr = RCR_MAX;
      WtpStartTimer(&e, WTP_HOLD_ON_WAIT, WtpITimerToR);
      WtpStopSegTimer(handle);
      WtpUpInvokeCnf(nullptr, 0, FALSE, handle);
    }
    WtpFree(pPdu, fBuf, WTP_POOL_RCV);
    return WTP_RESULT_OK;
  }

  if ((pAllTpi->totalTpiType & WTP_TPISET_ERROR) != 0) {
    SysDebugPrintf(WTP_DEBUG_ERR, "WtpIRcvAck: TPITYPE_ERROR => Abort Transaction\n");
    WtpAbortTransaction(handle);
    return WTP_ERR_BAD_ARG;
  }
  for (int i = 0; i < pAllTpi->tpiNum; ++i) {
    Tpi& t = pAllTpi->aTpi[i];
    switch (t.tpiType) {
      case TPITYPE_INFO: {
        SysDebugPrintf(WTP_DEBUG_INFO, "WtpIRcvAck: TPITYPE_INFO\n");
        if (e.classType == CLASSTYPE_1) {
          WtpAbortTransaction(handle);
        } else {
          e.fHoldOn = TRUE;
          e.state = WTPSTATE_INIT_RESULT_WAIT;
        }
        if (t.dataLen == 0) {
          WtpUpInvokeCnf(nullptr, 0, FALSE, handle);
        } else {
          // The copy decoded with the TPI passes to the user.
          UINT8* info = t.pData;
          t.pData = nullptr;
          WtpUpInvokeCnf(info, t.dataLen, FALSE, handle);
        }
        break;
      }
      default: {
        const UINT32 result = WtpAckProgressTpi(handle, &t, destSocket, sourceSocket);
        if (result != WTP_RESULT_OK) return result;
        break;
      }
    }
  }
  WtpFree(pPdu, fBuf, WTP_POOL_RCV);
  return WTP_RESULT_OK;
}

UINT32 WtpIRcvResult(Socket sourceSocket, Socket destSocket, UINT8* pUserData, UINT32 length,
                     BOOL fBuf, FHeader* pResultHeader, AllTpi* pAllTpi) {
  if (!REQUIRE(pUserData != NULL) || !REQUIRE(length != 0) ||
      !REQUIRE_TEXT(WtpIsBool(fBuf), "fBuf == TRUE || fBuf ==FALSE") ||
      !REQUIRE(pResultHeader != NULL)) {
    return WTP_ERR_BAD_ARG;
  }
  const TransactionId tid = static_cast<TransactionId>(pResultHeader->transactionId & 0x7FFF);
  INT16 iTr = -1;
  if (!WtpFindTr(tid, destSocket, sourceSocket, &iTr)) {
    SysDebugPrintf(WTP_DEBUG_INFO, "WtpIRcvResult: Not Founded TransactionId = 0x%x ==> Ignore\n",
                   tid);
    if (!pResultHeader->h1.comm.fRid) {
      if (fBuf) WtpFree(pUserData, TRUE, WTP_POOL_RCV);
      return WTP_RESULT_OK;
    }
    if (iTr >= 0) {
      // Our Ack was lost: answer through the stand-by entity's WDP socket.
      FHeader h;
      std::memset(&h, 0, sizeof h);
      h.pduType = PDUTYPE_ACK;
      h.transactionId = tid;
      UINT32 n = 0;
      UINT8* pdu = WtpBuildPdu(&h, nullptr, 0, &n);
      if (pdu != nullptr) {
        WtpSendAll(destSocket, sourceSocket, static_cast<UINT16>(iTr), pdu, n, TRUE);
      }
    } else {
      SysDebugPrintf(WTP_DEBUG_INFO, "WtpIRcvResult: Not Founded TransactionId = 0x%x ==> Check!\n",
                     tid);
    }
    return WTP_ERR_NOT_FOUND;
  }
  const UINT16 handle = static_cast<UINT16>(iTr);
  WtpEntity& e = aWtp[iTr];
  if (e.wtpType != WTPTYPE_INIT || e.state < WTPSTATE_INIT_RESULT_WAIT ||
      e.state > WTPSTATE_INIT_WAIT_TIMEOUT) {
    return WTP_ERR_WRONG_PDU;
  }
  const UINT32 tpiLen = pAllTpi != nullptr ? pAllTpi->totalTpiLen : 0;
  if (tpiLen > length) return WTP_ERR_BAD_ARG;
  WtpKeepOptTpis(handle, pAllTpi);
  UINT8* data = pUserData + tpiLen;
  const UINT32 dataLen = length - tpiLen;

  switch (e.state) {
    case WTPSTATE_INIT_RESULT_WAIT: {
      if (e.classType != CLASSTYPE_2) {
        SysDebugPrintf(WTP_DEBUG_ERR, "WtpIRcvResult: Wrong ClassType(%d)\n", e.classType);
        return WTP_ERR_BAD_ARG;
      }
      SysDebugPrintf(WTP_DEBUG_INFO, "WtpIRcvResult: ClassType = CLASSTYPE_2\n");
      DropInvokeCopy(handle);
      WtpStopTimer(&e);
      WtpStopSegTimer(handle);
      e.cAec = 0;
      UINT8* copy = nullptr;
      if (!fBuf && dataLen > 0) {
        copy = WtpCopy(data, dataLen);
        if (copy == nullptr) {
          SysDebugPrintf(WTP_DEBUG_ERR, "WtpIRcvResult:  Memory for PDU allocation failed. \n");
          WtpAbortTransaction(handle);
          WtpUpAbortInd(ABORTCODE_P_MESSAGE_TOO_LARGE, handle);
          return WTP_ERR_NO_MEMORY;
        }
      }
      WtpStartTimer(&e, INTV_L_A, WtpITimerToA);
      e.state = WTPSTATE_INIT_RESULT_RESP_WAIT;
      if (!e.fHoldOn) WtpUpInvokeCnf(nullptr, 0, FALSE, handle);
      if (fBuf) {
        if (dataLen == 0) {
          // Nothing to hand over: the buffer goes back here.
          WtpFree(pUserData, TRUE, WTP_POOL_RCV);
          WtpUpResultInd(nullptr, 0, FALSE, handle);
        } else {
          WtpUpResultInd(data, dataLen, TRUE, handle);
        }
      } else {
        WtpUpResultInd(copy, dataLen, FALSE, handle);
      }
      return WTP_RESULT_OK;
    }
    case WTPSTATE_INIT_RESULT_RESP_WAIT:
      if (fBuf) WtpFree(pUserData, TRUE, WTP_POOL_RCV);
      return WTP_RESULT_OK;
    default: {  // WAIT_TIMEOUT
      if (!pResultHeader->h1.comm.fRid) {
        if (fBuf) WtpFree(pUserData, TRUE, WTP_POOL_RCV);
        SysDebugPrintf(WTP_DEBUG_INFO, "WtpIRcvResult: pResultHeader->fRid(FALSE) ==> Ignore\n");
        return WTP_RESULT_OK;
      }
      if (e.length != 0 && e.pData != nullptr) {
        SysDebugPrintf(WTP_DEBUG_INFO, "WtpIRcvResult: Send Ack PDU with Info TPI\n");
      } else {
        SysDebugPrintf(WTP_DEBUG_INFO, "WtpIRcvResult: Send Ack PDU\n");
      }
      const UINT32 sent = WtpSendResultAck(handle, FALSE);
      if (sent == WTP_ERR_NO_MEMORY) {
        SysDebugPrintf(WTP_DEBUG_ERR, "WtpIRcvResult: WapAllocateBuffer(%ld)\n", 0L);
        return sent;
      }
      if (fBuf) WtpFree(pUserData, TRUE, WTP_POOL_RCV);
      return WTP_RESULT_OK;
    }
  }
}

UINT32 WtpIRcvAbort(Socket sourceSocket, Socket destSocket, FHeader* pAbortHeader) {
  if (!REQUIRE(pAbortHeader != NULL)) return WTP_ERR_BAD_ARG;
  INT16 iTr = -1;
  if (!WtpFindTr(pAbortHeader->transactionId, destSocket, sourceSocket, &iTr)) {
    SysDebugPrintf(WTP_DEBUG_INFO, "WtpIRcvAbort: Not Founded TransactionId = 0x%x ==> Ignore\n",
                   pAbortHeader->transactionId);
    return WTP_ERR_NOT_FOUND;
  }
  const UINT16 handle = static_cast<UINT16>(iTr);
  WtpEntity& e = aWtp[iTr];
  if (e.wtpType != WTPTYPE_INIT || e.state < WTPSTATE_INIT_RESULT_WAIT ||
      e.state > WTPSTATE_INIT_WAIT_TIMEOUT) {
    return WTP_ERR_WRONG_PDU;
  }
  if (pAbortHeader->h1.abortType == ABORTTYPE_PROVIDER &&
      pAbortHeader->h2.abortCode == ABORTCODE_P_NOT_IMPLEMENTED_SAR && e.pData != nullptr) {
    SysDebugPrintf(WTP_DEBUG_INFO,
                   "WtpIRcvAbort: ABORTCODE_P_NOT_IMPLEMENTED_SAR => Not Using "
                   "SAR, Must ReSend\n");
    WtpStopSegTimer(handle);
    e.fUseSAR = FALSE;
    WtpSar(handle, e.pData, e.length, FALSE, PDUTYPE_INVOKE, FALSE);
    e.cRcr = 0;
    WtpStartTimer(&e, RetryInterval(e), WtpITimerToR);
    e.state = WTPSTATE_INIT_RESULT_WAIT;
    return WTP_RESULT_OK;
  }
  WtpAbortTransaction(handle);
  WtpUpAbortInd(pAbortHeader->h2.abortCode, handle);
  return WTP_RESULT_OK;
}

UINT32 WtpTrResultRes(UINT8* pExitInfo, UINT32 length, BOOL fBuf, UINT16 iTr) {
  const UINT32 check = WtpCheckExitInfo("WtpTrResultRes", pExitInfo, length, fBuf, iTr,
                                        WTPTYPE_INIT, WTPSTATE_INIT_RESULT_RESP_WAIT);
  if (check != WTP_RESULT_OK) return check;
  WtpEntity& e = aWtp[iTr];
  // The exit info is kept: a retransmitted Result is answered with the
  // same Ack.
  UINT8* kept = nullptr;
  if (length != 0) {
    kept = WtpCopy(pExitInfo, length);
    if (kept == nullptr) {
      SysDebugPrintf(WTP_DEBUG_ERR, "WtpTrResultRes: MemAlloc failed.\n");
      return WTP_ERR_NO_MEMORY;
    }
  }
  WtpStopTimer(&e);
  if (e.pData != nullptr) MemFree(e.pData);
  e.pData = kept;
  e.length = length;
  const UINT32 sent = WtpSendResultAck(iTr, FALSE);
  if (sent == WTP_ERR_NO_MEMORY) {
    SysDebugPrintf(WTP_DEBUG_ERR, "WtpTrResultRes: WapAllocateBuffer(%ld)\n", 0L);
    if (kept != nullptr) MemFree(kept);
    e.pData = nullptr;
    e.length = 0;
    return sent;
  }
  // The exit info was copied into the Ack: the caller's data end here.
  if (length != 0) WtpFree(pExitInfo, fBuf, WTP_POOL_SEND);
  if (sent != WTP_RESULT_OK) SysDebugPrintf(WTP_DEBUG_ERR, "WtpResult =%d\n", sent);
  // The last Ack of the transaction may be lost: the transaction waits the
  // wait-timeout interval, in which a Result sent again (RID set) is
  // acknowledged again, before it is released.
  e.state = WTPSTATE_INIT_WAIT_TIMEOUT;
  if (WtpStartTimer(&e, INTV_W, WtpITimerToW) != WTP_RESULT_OK) WtpAbortTransaction(iTr);
  return sent;
}

UINT32 WtpTrAbort(UINT8 abortCode, UINT16 iTr) {
  if (iTr >= WTP_MAX_TRANSACTION || !aWtp[iTr].fUsed) {
    SysDebugPrintf(WTP_DEBUG_ERR, "WtpTrAbort: Wrong Transaction Handle aWtp[%d]\n", iTr);
    return WTP_ERR_NOT_FOUND;
  }
  WtpEntity& e = aWtp[iTr];
  const bool initiator = e.wtpType == WTPTYPE_INIT && e.state >= WTPSTATE_INIT_RESULT_WAIT &&
                         e.state <= WTPSTATE_INIT_WAIT_TIMEOUT;
  const bool responder = e.wtpType == WTPTYPE_RESP && e.state >= WTPSTATE_RESP_INVOKE_RESP_WAIT &&
                         e.state <= WTPSTATE_RESP_WAIT_TIMEOUT;
  if (!initiator && !responder) {
    SysDebugPrintf(WTP_DEBUG_ERR,
                   "WtpTrAbort: Wrong Type(or State) aWtp[%d](wtpType=%d, state=%d)\n", iTr,
                   e.wtpType, e.state);
    return WTP_ERR_BAD_ARG;
  }
  UINT8 abortType = ABORTTYPE_PROVIDER;
  if (abortCode <= 16) {
    abortType = ABORTTYPE_PROVIDER;
  } else if (abortCode >= 224 && abortCode <= 239) {
    abortType = ABORTTYPE_USER;
  } else {
    SysDebugPrintf(WTP_DEBUG_ERR, "WtpTrAbort: Wrong AbortCode(%d)\n", abortCode);
    return WTP_ERR_BAD_ARG;
  }
  // The release first (its timer, data and records), then the Abort from
  // the released entity's addresses.
  WtpAbortTransaction(iTr);
  return WtpSendAbort(iTr, e.trId, abortType, abortCode);
}

void WtpITimerToR(TimerId timerId, UINT32) {
  INT16 iTr = -1;
  if (!TimerEntity(timerId, "WtpITimerToR", WTPSTATE_INIT_RESULT_WAIT, WTPSTATE_INIT_RESULT_WAIT,
                   &iTr)) {
    return;
  }
  const UINT16 handle = static_cast<UINT16>(iTr);
  WtpEntity& e = aWtp[iTr];
  if (e.cRcr < RCR_MAX) {
    ++e.cRcr;
    SysDebugPrintf(WTP_DEBUG_INFO, "WtpITimerToR: TransactionId=%d, cRCR=%d, State=%d\n", e.trId,
                   e.cRcr, e.state);
    WtpStartTimer(&e, RetryInterval(e), WtpITimerToR);
    if (e.fSendTidOk) {
      SysDebugPrintf(WTP_DEBUG_INFO, "WtpITimerToR: Send Ack(TIDok)\n");
      WtpSendAck(handle, e.trId, TRUE, TRUE);
    } else if (e.pData == nullptr) {
      SysDebugPrintf(WTP_DEBUG_ERR, "WtpITimerToR: pData is Null(0x%x), return\n", 0);
    } else {
      SysDebugPrintf(WTP_DEBUG_INFO, "WtpITimerToR: Send InvokePdu\n");
      WtpSar(handle, e.pData, e.length, FALSE, PDUTYPE_INVOKE, TRUE);
    }
    return;
  }
  SysDebugPrintf(WTP_DEBUG_INFO, "WtpITimerToR: aWtp[%d].cRCR == MAX_RCR(%d)\n", iTr, RCR_MAX);
  SysDebugPrintf(WTP_DEBUG_INFO, "WtpITimerToR: Abort Transaction aWtp[%d].trId = %d\n", iTr,
                 e.trId);
  NoResponse(handle);
}

void WtpITimerToA(TimerId timerId, UINT32) {
  INT16 iTr = -1;
  if (!TimerEntity(timerId, "WtpITimerToA", WTPSTATE_INIT_RESULT_RESP_WAIT,
                   WTPSTATE_INIT_RESULT_RESP_WAIT, &iTr)) {
    return;
  }
  const UINT16 handle = static_cast<UINT16>(iTr);
  WtpEntity& e = aWtp[iTr];
  if (e.fUack) {
    SysDebugPrintf(WTP_DEBUG_INFO, "WtpITimerToA: aWtp[%d].fUack == TRUE\n", iTr);
    if (e.cAec < AEC_MAX) {
      ++e.cAec;
      WtpStartTimer(&e, e.classType == CLASSTYPE_1 ? INTV_S_A : INTV_L_A, WtpITimerToA);
      return;
    }
    SysDebugPrintf(WTP_DEBUG_INFO, "WtpITimerToA: aWtp[%d].cAec == AEC_MAX\n", iTr);
    WtpAbortTransaction(handle);
    WtpSendAbort(handle, e.trId, ABORTTYPE_PROVIDER, ABORTCODE_P_NO_RESPONSE);
    return;
  }
  SysDebugPrintf(WTP_DEBUG_INFO, "WtpITimerToA: aWtp[%d].fUack == FALSE\n", iTr);
  if (WtpQueueAck(handle, e.trId, TRUE) == WTP_ERR_NO_MEMORY) return;
  WtpStartTimer(&e, INTV_W, WtpITimerToW);
  e.state = WTPSTATE_INIT_WAIT_TIMEOUT;
}

void WtpITimerToW(TimerId timerId, UINT32) {
  INT16 iTr = -1;
  if (!WtpFindTrWTimerId(timerId, &iTr)) {
    SysDebugPrintf(WTP_DEBUG_ERR, "WtpITimerToW: Not Founded TimerId = %ld\n",
                   static_cast<long>(timerId));
    return;
  }
  aWtp[iTr].timerId = -1;
  if (aWtp[iTr].wtpType != WTPTYPE_INIT || aWtp[iTr].state != WTPSTATE_INIT_WAIT_TIMEOUT) return;
  WtpAbortTransaction(static_cast<UINT16>(iTr));
}

void WtpITimerToGR(TimerId timerId, UINT32) {
  INT16 iTr = -1;
  if (!TimerEntity(timerId, "WtpITimerToGR", WTPSTATE_INIT_RESULT_WAIT, WTPSTATE_INIT_RESULT_WAIT,
                   &iTr)) {
    return;
  }
  const UINT16 handle = static_cast<UINT16>(iTr);
  WtpEntity& e = aWtp[iTr];
  if (e.cRcr >= RCR_MAX || e.packetGroupSize == -1) {
    SysDebugPrintf(WTP_DEBUG_INFO,
                   "WtpITimerToGR: aWtp[%d].cRCR == MAX_RCR(%d), packetGroupSize = %d\n", iTr,
                   RCR_MAX, e.packetGroupSize);
    NoResponse(handle);
    return;
  }
  ++e.cRcr;
  SysDebugPrintf(WTP_DEBUG_INFO, "WtpITimerToGR: TransactionId=%d, cRCR=%d, State=%d\n", e.trId,
                 e.cRcr, e.state);
  WtpStartTimer(&e, INTV_G_R, WtpITimerToGR);
  const UINT8 psn = static_cast<UINT8>(e.packetGroupSize - 1);
  // Sent as the reassembly acknowledges a group (same TPIs, same order).
  VHeader tpis[3];
  std::memset(tpis, 0, sizeof tpis);
  int n = 0;
  UINT32 unused = 0;
  if (mfMaxGroupSize && WtpMakeMGHeader(&tpis[n], &unused) == WTP_RESULT_OK) ++n;
  UINT8 delay = 0;
  if (mfDelayTransTime && mDelayTransTime < 100) {
    delay = static_cast<UINT8>(mDelayTransTime);
    tpis[n].tpiType = TPITYPE_OPTION;
    tpis[n].tpi.optTpiType = OTPI_TYPE_DTT;
    tpis[n].pData = &delay;
    tpis[n].dataLen = 2;
    ++n;
  }
  tpis[n].tpiType = TPITYPE_PSN;
  tpis[n].tpi.psn = psn;
  ++n;
  FHeader h;
  std::memset(&h, 0, sizeof h);
  h.pduType = PDUTYPE_ACK;
  h.transactionId = e.trId;
  UINT32 length = 0;
  UINT8* pdu = WtpBuildPdu(&h, tpis, n, &length);
  if (mfMaxGroupSize && tpis[0].tpiType == TPITYPE_OPTION &&
      tpis[0].tpi.optTpiType == OTPI_TYPE_MG && tpis[0].pData != nullptr) {
    MemFree(tpis[0].pData);
  }
  if (pdu == nullptr) {
    SysDebugPrintf(WTP_DEBUG_ERR, "WtpITimerToGR: WapAllocateBuffer(%lx)\n", 0L);
    return;
  }
  WtpSendToPeer(handle, pdu, length, TRUE);
}
