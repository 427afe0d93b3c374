// The initiator side of the transaction layer: the transactions this
// handset opens for the session layer (TR-Invoke.req), the Acks, Results
// and Aborts the responder sends back, TR-Result.res, the abort request of
// both roles, and the initiator's timers: R (retry, and the wait after a
// hold-on), A (acknowledgement of a Result), W (wait timeout) and GR (the
// repeat of a packet-group acknowledgement).
//
// The state machine is the table of WtpInitiator.def, walked by WtpRun
// (WtpCommon.cpp); this file holds its guards and actions and the event
// functions that check what they are given and hand the event over.
#include <cstring>

#include "MemMgr.h"
#include "WtpInternal.h"

namespace {

UINT32 RetryInterval(const WtpEntity& e) {
  return e.classType == CLASSTYPE_1 ? INTV_S_R : INTV_B_R;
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

// A received PDU given back to its pool, when it is in one.
void FreePoolPdu(const WtpEvent* ev) {
  if (ev->fBuf) WtpFree(ev->pPdu, TRUE, WTP_POOL_RCV);
}

// ---- Guards ---------------------------------------------------------------------

bool Always(const WtpEvent* ev) { return WtpAlways(ev); }

bool IsClass0(const WtpEvent* ev) { return ev->e->classType == CLASSTYPE_0; }

bool NotReliable(const WtpEvent* ev) {
  return ev->e->classType != CLASSTYPE_1 && ev->e->classType != CLASSTYPE_2;
}

bool NotClass2(const WtpEvent* ev) { return ev->e->classType != CLASSTYPE_2; }

// The responder asks to verify the TID (Tve).
bool AsksTidVerification(const WtpEvent* ev) { return ev->pHeader->h1.ack.tidFlag != 0; }

// An Ack without TPIs.
bool BareAck(const WtpEvent* ev) { return !ev->pHeader->fCon || ev->pAllTpi->tpiNum == 0; }

bool BareAckClass1(const WtpEvent* ev) { return BareAck(ev) && ev->e->classType == CLASSTYPE_1; }

// The hold-on acknowledgement of a class 2 Invoke.
bool FirstBareAckClass2(const WtpEvent* ev) { return BareAck(ev) && !ev->e->fHoldOn; }

bool HasErrorTpi(const WtpEvent* ev) { return (ev->pAllTpi->totalTpiType & WTP_TPISET_ERROR) != 0; }

bool InfoTpiClass1(const WtpEvent* ev) {
  if (ev->e->classType != CLASSTYPE_1) return false;
  for (int i = 0; i < ev->pAllTpi->tpiNum; ++i)
    if (ev->pAllTpi->aTpi[i].tpiType == TPITYPE_INFO) return true;
  return false;
}

bool RidSet(const WtpEvent* ev) { return ev->pHeader->h1.comm.fRid != FALSE; }

// The responder has no segmentation: the Invoke goes again whole.
bool SarNotImplemented(const WtpEvent* ev) {
  return ev->pHeader->h1.abortType == ABORTTYPE_PROVIDER &&
         ev->pHeader->h2.abortCode == ABORTCODE_P_NOT_IMPLEMENTED_SAR && ev->e->pData != nullptr;
}

bool RetriesLeft(const WtpEvent* ev) { return ev->e->cRcr < RCR_MAX; }

bool GroupRetriesUsedUp(const WtpEvent* ev) {
  return ev->e->cRcr >= RCR_MAX || ev->e->packetGroupSize == -1;
}

bool UserAck(const WtpEvent* ev) { return ev->e->fUack != FALSE; }

bool UserAckWaitLeft(const WtpEvent* ev) { return UserAck(ev) && ev->e->cAec < AEC_MAX; }

// ---- Actions ----------------------------------------------------------------------

// The Invoke sent (whole or in segments, WtpSar; *pSent says which); when
// the segmenter could not send it, the transaction is released and the
// result is WTP_ERR_BAD_ARG.
UINT32 SendInvokePdu(WtpEvent* ev, UINT32* pSent) {
  *pSent = WtpSar(ev->iTr, ev->pData, ev->dataLength, ev->fBuf, PDUTYPE_INVOKE, FALSE);
  if (*pSent == WTP_SAR_SEGMENTED || *pSent == WTP_SAR_WHOLE) {
    // The PDU was built from the stored copy: the caller's data end here.
    WtpFree(ev->pData, ev->fBuf, WTP_POOL_SEND);
    return WTP_RESULT_OK;
  }
  SysDebugPrintf(WTP_DEBUG_ERR, "WtpTrInvoke: Error : SAR\n");
  if (ev->e->classType == CLASSTYPE_0) {
    SysDebugPrintf(WTP_DEBUG_INFO, "WtpTrInvoke: Class 0 clear.\n");
  }
  WtpAbortTransaction(ev->iTr);
  return WTP_ERR_BAD_ARG;
}

// Class 0: no copy is kept, nothing is retransmitted.
UINT32 SendUnreliableInvoke(WtpEvent* ev) {
  ev->e->offset = 0;
  UINT32 sent = 0;
  const UINT32 r = SendInvokePdu(ev, &sent);
  // Sent whole, nothing to wait for; in segments, the segmenter holds it.
  if (r == WTP_RESULT_OK && sent == WTP_SAR_WHOLE) WtpAbortTransaction(ev->iTr);
  return r;
}

UINT32 SendInvoke(WtpEvent* ev) {
  WtpEntity& e = *ev->e;
  e.pData = WtpCopy(ev->pData, ev->dataLength);
  if (e.pData == nullptr) {
    SysDebugPrintf(WTP_DEBUG_ERR, "WtpTrInvoke: MemAlloc failed.\n");
    WtpAbortTransaction(ev->iTr);
    return WTP_ERR_NO_MEMORY;
  }
  e.length = ev->dataLength;
  e.offset = 0;
  UINT32 sent = 0;
  const UINT32 r = SendInvokePdu(ev, &sent);
  // In segments, the segmenter has set cRcr and the state and drives the
  // retransmission of the packet groups.
  if (r != WTP_RESULT_OK || sent != WTP_SAR_WHOLE) return r;
  e.cRcr = 0;
  WtpEnter(ev);
  // A timer that cannot be started leaves the transaction without
  // retransmission; it is released rather than left waiting for ever.
  if (WtpStartTimer(&e, RetryInterval(e), WtpITimerToR) != WTP_RESULT_OK) {
    WtpAbortTransaction(ev->iTr);
  }
  return WTP_RESULT_OK;
}

UINT32 RefuseAckClass(WtpEvent* ev) {
  SysDebugPrintf(WTP_DEBUG_ERR, "WtpIRcvAck: Wrong ClassType(%d)\n", ev->e->classType);
  return WTP_ERR_BAD_ARG;
}

// Ack(Tok) for an Ack(Tve); timer R then repeats that Ack.
UINT32 ConfirmTid(WtpEvent* ev) {
  WtpEntity& e = *ev->e;
  for (int i = 0; i < ev->pAllTpi->tpiNum; ++i) {
    const Tpi& t = ev->pAllTpi->aTpi[i];
    if (t.tpiType != TPITYPE_OPTION ||
        (t.tpiSubType != OTPI_TYPE_CURTID && t.tpiSubType != OTPI_TYPE_NOCACHE)) {
      return WTP_ERR_WRONG_PDU;
    }
  }
  const UINT32 sent = WtpSendAck(ev->iTr, e.trId, TRUE, FALSE);
  if (sent == WTP_ERR_NO_MEMORY) return sent;
  ++e.cRcr;
  e.fSendTidOk = TRUE;
  WtpStartTimer(&e, RetryInterval(e), WtpITimerToR);
  WtpFree(ev->pPdu, ev->fBuf, WTP_POOL_RCV);
  return WTP_RESULT_OK;
}

UINT32 ConfirmInvoke(WtpEvent* ev) {
  WtpStopTimer(ev->e);
  DropInvokeCopy(ev->iTr);
  WtpAbortTransaction(ev->iTr);
  WtpUpInvokeCnf(nullptr, 0, FALSE, ev->iTr);
  WtpFree(ev->pPdu, ev->fBuf, WTP_POOL_RCV);
  return WTP_RESULT_OK;
}

// The Invoke is acknowledged and the Result follows later: timer R becomes
// one wait for it, whose expiry aborts at once.
UINT32 HoldOn(WtpEvent* ev) {
  WtpEntity& e = *ev->e;
  WtpStopTimer(&e);
  DropInvokeCopy(ev->iTr);
  e.fHoldOn = TRUE;
  WtpEnter(ev);
  e.cRcr = RCR_MAX;
  WtpStartTimer(&e, WTP_HOLD_ON_WAIT, WtpITimerToR);
  WtpStopSegTimer(ev->iTr);
  WtpUpInvokeCnf(nullptr, 0, FALSE, ev->iTr);
  WtpFree(ev->pPdu, ev->fBuf, WTP_POOL_RCV);
  return WTP_RESULT_OK;
}

// A second hold-on: nothing more to do.
UINT32 AckAgainIgnored(WtpEvent* ev) {
  WtpStopTimer(ev->e);
  DropInvokeCopy(ev->iTr);
  WtpFree(ev->pPdu, ev->fBuf, WTP_POOL_RCV);
  return WTP_RESULT_OK;
}

UINT32 AbortOnErrorTpi(WtpEvent* ev) {
  WtpStopTimer(ev->e);
  SysDebugPrintf(WTP_DEBUG_ERR, "WtpIRcvAck: TPITYPE_ERROR => Abort Transaction\n");
  WtpAbortTransaction(ev->iTr);
  return WTP_ERR_BAD_ARG;
}

// The TPIs of an Ack in order: an Info TPI acknowledges the Invoke with
// exit info (class 1 ends there, class 2 waits for its Result as after a
// hold-on); options are kept and a PSN goes to the segmented sending.
UINT32 TakeAckTpis(WtpEvent* ev) {
  WtpEntity& e = *ev->e;
  WtpStopTimer(&e);
  WtpEnter(ev);
  for (int i = 0; i < ev->pAllTpi->tpiNum; ++i) {
    Tpi& t = ev->pAllTpi->aTpi[i];
    if (t.tpiType != TPITYPE_INFO) {
      if (t.tpiType == TPITYPE_OPTION)
        SysDebugPrintf(WTP_DEBUG_INFO, "WtpIRcvAck: TPITYPE_OPTION\n");
      const UINT32 result = WtpAckProgressTpi(ev->iTr, &t, ev->destSocket, ev->sourceSocket);
      if (result != WTP_RESULT_OK) return result;
      continue;
    }
    SysDebugPrintf(WTP_DEBUG_INFO, "WtpIRcvAck: TPITYPE_INFO\n");
    if (e.classType == CLASSTYPE_1) {
      WtpAbortTransaction(ev->iTr);
    } else {
      e.fHoldOn = TRUE;
      e.state = WTPSTATE_INIT_RESULT_WAIT;
    }
    if (t.dataLen == 0) {
      WtpUpInvokeCnf(nullptr, 0, FALSE, ev->iTr);
    } else {
      // The copy decoded with the TPI passes to the user.
      UINT8* info = t.pData;
      t.pData = nullptr;
      WtpUpInvokeCnf(info, t.dataLen, FALSE, ev->iTr);
    }
  }
  WtpFree(ev->pPdu, ev->fBuf, WTP_POOL_RCV);
  return WTP_RESULT_OK;
}

UINT32 RefuseResultClass(WtpEvent* ev) {
  SysDebugPrintf(WTP_DEBUG_ERR, "WtpIRcvResult: Wrong ClassType(%d)\n", ev->e->classType);
  return WTP_ERR_BAD_ARG;
}

// The Result acknowledges the Invoke (when no hold-on did) and goes to the
// user; timer A waits for the user's acknowledgement.
UINT32 TakeResult(WtpEvent* ev) {
  WtpEntity& e = *ev->e;
  SysDebugPrintf(WTP_DEBUG_INFO, "WtpIRcvResult: ClassType = CLASSTYPE_2\n");
  DropInvokeCopy(ev->iTr);
  WtpStopTimer(&e);
  WtpStopSegTimer(ev->iTr);
  e.cAec = 0;
  UINT8* copy = nullptr;
  if (!ev->fBuf && ev->dataLength > 0) {
    copy = WtpCopy(ev->pData, ev->dataLength);
    if (copy == nullptr) {
      SysDebugPrintf(WTP_DEBUG_ERR, "WtpIRcvResult:  Memory for PDU allocation failed. \n");
      WtpAbortTransaction(ev->iTr);
      WtpUpAbortInd(ABORTCODE_P_MESSAGE_TOO_LARGE, ev->iTr);
      return WTP_ERR_NO_MEMORY;
    }
  }
  WtpStartTimer(&e, INTV_L_A, WtpITimerToA);
  WtpEnter(ev);
  if (!e.fHoldOn) WtpUpInvokeCnf(nullptr, 0, FALSE, ev->iTr);
  if (!ev->fBuf) {
    WtpUpResultInd(copy, ev->dataLength, FALSE, ev->iTr);
  } else if (ev->dataLength == 0) {
    // Nothing to hand over: the buffer goes back here.
    WtpFree(ev->pPdu, TRUE, WTP_POOL_RCV);
    WtpUpResultInd(nullptr, 0, FALSE, ev->iTr);
  } else {
    WtpUpResultInd(ev->pData, ev->dataLength, TRUE, ev->iTr);
  }
  return WTP_RESULT_OK;
}

UINT32 DropDuplicate(WtpEvent* ev) {
  FreePoolPdu(ev);
  return WTP_RESULT_OK;
}

// Our last Ack was lost: the responder sends the Result again, which is
// acknowledged as TR-Result.res did.
UINT32 AckResultAgain(WtpEvent* ev) {
  const WtpEntity& e = *ev->e;
  if (e.length != 0 && e.pData != nullptr) {
    SysDebugPrintf(WTP_DEBUG_INFO, "WtpIRcvResult: Send Ack PDU with Info TPI\n");
  } else {
    SysDebugPrintf(WTP_DEBUG_INFO, "WtpIRcvResult: Send Ack PDU\n");
  }
  const UINT32 sent = WtpSendResultAck(ev->iTr, FALSE);
  if (sent == WTP_ERR_NO_MEMORY) {
    SysDebugPrintf(WTP_DEBUG_ERR, "WtpIRcvResult: WapAllocateBuffer(%ld)\n", 0L);
    return sent;
  }
  FreePoolPdu(ev);
  return WTP_RESULT_OK;
}

UINT32 DropFirstSending(WtpEvent* ev) {
  FreePoolPdu(ev);
  SysDebugPrintf(WTP_DEBUG_INFO, "WtpIRcvResult: pResultHeader->fRid(FALSE) ==> Ignore\n");
  return WTP_RESULT_OK;
}

// Never 0: the caller releases the packet.
UINT32 IgnoreLateSegment(WtpEvent* ev) {
  if (ev->e->state == WTPSTATE_INIT_RESULT_RESP_WAIT) {
    // The message is whole and with the user: its last group is
    // acknowledged with the user's answer.
    SysDebugPrintf(WTP_DEBUG_INFO, "WtpIRcvLateSegment: aWtp[%d] waits for the user ==> Ignore\n",
                   ev->iTr);
  } else {
    SysDebugPrintf(WTP_DEBUG_INFO, "WtpIRcvLateSegment: pHeader->fRid(FALSE) ==> Ignore\n");
  }
  return WTP_ERR_WRONG_PDU;
}

// Our Ack of the last group was lost: the responder resends the packet that
// ends the group, and is acknowledged again. Never 0: the caller releases
// the packet.
UINT32 AckLastGroupAgain(WtpEvent* ev) {
  SysDebugPrintf(WTP_DEBUG_INFO, "WtpIRcvLateSegment: Send Ack PDU again\n");
  const UINT32 sent = WtpSendResultAck(ev->iTr, FALSE);
  return sent == WTP_RESULT_OK ? WTP_ERR_BAD_ARG : sent;
}

UINT32 ResendUnsegmented(WtpEvent* ev) {
  WtpEntity& e = *ev->e;
  SysDebugPrintf(WTP_DEBUG_INFO,
                 "WtpIRcvAbort: ABORTCODE_P_NOT_IMPLEMENTED_SAR => Not Using "
                 "SAR, Must ReSend\n");
  WtpStopSegTimer(ev->iTr);
  e.fUseSAR = FALSE;
  WtpSar(ev->iTr, e.pData, e.length, FALSE, PDUTYPE_INVOKE, FALSE);
  e.cRcr = 0;
  WtpStartTimer(&e, RetryInterval(e), WtpITimerToR);
  return WTP_RESULT_OK;
}

UINT32 TakeAbort(WtpEvent* ev) {
  WtpAbortTransaction(ev->iTr);
  WtpUpAbortInd(ev->pHeader->h2.abortCode, ev->iTr);
  return WTP_RESULT_OK;
}

UINT32 AcknowledgeResult(WtpEvent* ev) {
  WtpEntity& e = *ev->e;
  // The exit info is kept: a retransmitted Result is answered with the
  // same Ack.
  UINT8* kept = nullptr;
  if (ev->dataLength != 0) {
    kept = WtpCopy(ev->pData, ev->dataLength);
    if (kept == nullptr) {
      SysDebugPrintf(WTP_DEBUG_ERR, "WtpTrResultRes: MemAlloc failed.\n");
      return WTP_ERR_NO_MEMORY;
    }
  }
  WtpStopTimer(&e);
  if (e.pData != nullptr) MemFree(e.pData);
  e.pData = kept;
  e.length = ev->dataLength;
  const UINT32 sent = WtpSendResultAck(ev->iTr, FALSE);
  if (sent == WTP_ERR_NO_MEMORY) {
    SysDebugPrintf(WTP_DEBUG_ERR, "WtpTrResultRes: WapAllocateBuffer(%ld)\n", 0L);
    if (kept != nullptr) MemFree(kept);
    e.pData = nullptr;
    e.length = 0;
    return sent;
  }
  // The exit info was copied into the Ack: the caller's data end here once
  // the Ack went out; a failed send leaves them with the caller, which
  // frees them on the failure.
  if (sent != WTP_RESULT_OK)
    SysDebugPrintf(WTP_DEBUG_ERR, "WtpResult =%d\n", sent);
  else if (ev->dataLength != 0)
    WtpFree(ev->pData, ev->fBuf, WTP_POOL_SEND);
  // The last Ack of the transaction may be lost: the transaction waits the
  // wait-timeout interval, in which a Result sent again (RID set) is
  // acknowledged again, before it is released. Released at once, the
  // resent Result would find no entity: it would be answered only through
  // another live transaction with the same peer, and then without the exit
  // info; a resent last packet of a segmented Result would get no answer at
  // all, nor would the Result when no other transaction is live, and the
  // responder would retry unanswered until it gives up. A failed send is
  // reported with the transaction in that wait all the same.
  WtpEnter(ev);
  if (WtpStartTimer(&e, INTV_W, WtpITimerToW) != WTP_RESULT_OK) WtpAbortTransaction(ev->iTr);
  return sent;
}

UINT32 AbortRequested(WtpEvent* ev) { return WtpAbortRequested(ev); }

UINT32 Retransmit(WtpEvent* ev) {
  WtpEntity& e = *ev->e;
  ++e.cRcr;
  SysDebugPrintf(WTP_DEBUG_INFO, "WtpITimerToR: TransactionId=%d, cRCR=%d, State=%d\n", e.trId,
                 e.cRcr, e.state);
  WtpStartTimer(&e, RetryInterval(e), WtpITimerToR);
  if (e.fSendTidOk) {
    SysDebugPrintf(WTP_DEBUG_INFO, "WtpITimerToR: Send Ack(TIDok)\n");
    WtpSendAck(ev->iTr, e.trId, TRUE, TRUE);
  } else if (e.pData == nullptr) {
    SysDebugPrintf(WTP_DEBUG_ERR, "WtpITimerToR: pData is Null(0x%x), return\n", 0);
  } else {
    SysDebugPrintf(WTP_DEBUG_INFO, "WtpITimerToR: Send InvokePdu\n");
    WtpSar(ev->iTr, e.pData, e.length, FALSE, PDUTYPE_INVOKE, TRUE);
  }
  return WTP_RESULT_OK;
}

UINT32 GiveUp(WtpEvent* ev) {
  SysDebugPrintf(WTP_DEBUG_INFO, "WtpITimerToR: aWtp[%d].cRCR == MAX_RCR(%d)\n", ev->iTr, RCR_MAX);
  SysDebugPrintf(WTP_DEBUG_INFO, "WtpITimerToR: Abort Transaction aWtp[%d].trId = %d\n", ev->iTr,
                 ev->e->trId);
  NoResponse(ev->iTr);
  return WTP_RESULT_OK;
}

UINT32 GiveUpGroup(WtpEvent* ev) {
  SysDebugPrintf(WTP_DEBUG_INFO,
                 "WtpITimerToGR: aWtp[%d].cRCR == MAX_RCR(%d), packetGroupSize = %d\n", ev->iTr,
                 RCR_MAX, ev->e->packetGroupSize);
  NoResponse(ev->iTr);
  return WTP_RESULT_OK;
}

UINT32 ResendGroupAck(WtpEvent* ev) {
  WtpEntity& e = *ev->e;
  ++e.cRcr;
  SysDebugPrintf(WTP_DEBUG_INFO, "WtpITimerToGR: TransactionId=%d, cRCR=%d, State=%d\n", e.trId,
                 e.cRcr, e.state);
  WtpStartTimer(&e, INTV_G_R, WtpITimerToGR);
  const UINT8 psn = static_cast<UINT8>(e.packetGroupSize - 1);
  // The group acknowledgement again: the MG option when a maximum group is
  // set, the delay option when one below 100 is set, last the PSN.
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
    return WTP_ERR_NO_MEMORY;
  }
  WtpSendToPeer(ev->iTr, pdu, length, TRUE);
  return WTP_RESULT_OK;
}

UINT32 ExtendAckWait(WtpEvent* ev) {
  WtpEntity& e = *ev->e;
  SysDebugPrintf(WTP_DEBUG_INFO, "WtpITimerToA: aWtp[%d].fUack == TRUE\n", ev->iTr);
  ++e.cAec;
  WtpStartTimer(&e, e.classType == CLASSTYPE_1 ? INTV_S_A : INTV_L_A, WtpITimerToA);
  return WTP_RESULT_OK;
}

UINT32 AbortUnacknowledged(WtpEvent* ev) {
  SysDebugPrintf(WTP_DEBUG_INFO, "WtpITimerToA: aWtp[%d].fUack == TRUE\n", ev->iTr);
  SysDebugPrintf(WTP_DEBUG_INFO, "WtpITimerToA: aWtp[%d].cAec == AEC_MAX\n", ev->iTr);
  WtpAbortTransaction(ev->iTr);
  WtpSendAbort(ev->iTr, ev->e->trId, ABORTTYPE_PROVIDER, ABORTCODE_P_NO_RESPONSE);
  return WTP_RESULT_OK;
}

// The user gave no acknowledgement of its own: the Ack is queued to leave
// with the next PDU to the peer, and the transaction waits timer W.
UINT32 QueueResultAck(WtpEvent* ev) {
  WtpEntity& e = *ev->e;
  SysDebugPrintf(WTP_DEBUG_INFO, "WtpITimerToA: aWtp[%d].fUack == FALSE\n", ev->iTr);
  if (WtpQueueAck(ev->iTr, e.trId, TRUE) == WTP_ERR_NO_MEMORY) return WTP_ERR_NO_MEMORY;
  WtpStartTimer(&e, INTV_W, WtpITimerToW);
  return WTP_RESULT_OK;
}

UINT32 EndWait(WtpEvent* ev) {
  WtpAbortTransaction(ev->iTr);
  return WTP_RESULT_OK;
}

constexpr WtpRow kRows[] = {
#include "WtpInitiator.def"
};

}  // namespace

static_assert(WtpRowsGrouped(kRows), "the rows of each state and event stand together");
constinit const WtpMachine gWtpInitiatorMachine = WtpMakeMachine("initiator", kRows);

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
  WtpEvent ev = WtpEventFor(iTr);
  ev.pHeader = const_cast<FHeader*>(pHeader);
  return WtpRun(WTPEVENT_RCVLATESEGMENT, &ev, WTP_ERR_WRONG_PDU);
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
  WtpOpenEntity(&aWtp[iTr], WTPTYPE_INIT, WTPSTATE_INIT_NULL, classType, tid, sourceSocket,
                destSocket, fAck, Index);
  const UINT16 handle = static_cast<UINT16>(iTr);
  *pTransactionId = handle;

  WtpEvent ev = WtpEventFor(handle);
  ev.pData = pUserData;
  ev.dataLength = length;
  ev.fBuf = fBuf;
  return WtpRun(WTPEVENT_TR_INVOKE_REQ, &ev, WTP_ERR_BAD_ARG);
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
  const WtpEntity& e = aWtp[iTr];
  if (e.wtpType != WTPTYPE_INIT || !WtpTakesEvent(gWtpInitiatorMachine, e.state, WTPEVENT_RCVACK)) {
    SysDebugPrintf(WTP_DEBUG_ERR,
                   "WtpIRcvAck: Wrong Type(or State) aWtp[%d](wtpType=%d,state=%d)\n", iTr,
                   e.wtpType, e.state);
    return WTP_ERR_BAD_ARG;
  }
  WtpEvent ev = WtpPduEvent(static_cast<UINT16>(iTr), sourceSocket, destSocket, pAckHeader, pAllTpi,
                            pPdu, pduLength, fBuf);
  return WtpRun(WTPEVENT_RCVACK, &ev, WTP_ERR_BAD_ARG);
}

UINT32 WtpIRcvResult(Socket sourceSocket, Socket destSocket, UINT8* pUserData, UINT32 length,
                     BOOL fBuf, FHeader* pResultHeader, AllTpi* pAllTpi) {
  if (!REQUIRE(pUserData != NULL) || !REQUIRE(length != 0) ||
      !REQUIRE_TEXT(WtpIsBool(fBuf), "fBuf == TRUE || fBuf ==FALSE") ||
      !REQUIRE(pResultHeader != NULL)) {
    return WTP_ERR_BAD_ARG;
  }
  const TransactionId tid =
      static_cast<TransactionId>(pResultHeader->transactionId & ~WTP_TID_RESPONDER);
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
  if (!WtpRoleTakes(aWtp[iTr], WTPTYPE_INIT, WTPEVENT_RCVRESULT, nullptr)) return WTP_ERR_WRONG_PDU;
  WtpEvent ev;
  if (!WtpDataPduEvent(handle, sourceSocket, destSocket, pResultHeader, pAllTpi, pUserData, length,
                       fBuf, &ev))
    return WTP_ERR_BAD_ARG;
  return WtpRun(WTPEVENT_RCVRESULT, &ev, WTP_ERR_BAD_ARG);
}

UINT32 WtpIRcvAbort(Socket sourceSocket, Socket destSocket, FHeader* pAbortHeader) {
  if (!REQUIRE(pAbortHeader != NULL)) return WTP_ERR_BAD_ARG;
  INT16 iTr = -1;
  if (!WtpFindTr(pAbortHeader->transactionId, destSocket, sourceSocket, &iTr)) {
    SysDebugPrintf(WTP_DEBUG_INFO, "WtpIRcvAbort: Not Founded TransactionId = 0x%x ==> Ignore\n",
                   pAbortHeader->transactionId);
    return WTP_ERR_NOT_FOUND;
  }
  if (!WtpRoleTakes(aWtp[iTr], WTPTYPE_INIT, WTPEVENT_RCVABORT, nullptr)) return WTP_ERR_WRONG_PDU;
  WtpEvent ev = WtpPduEvent(static_cast<UINT16>(iTr), sourceSocket, destSocket, pAbortHeader,
                            nullptr, nullptr, 0, FALSE);
  return WtpRun(WTPEVENT_RCVABORT, &ev, WTP_ERR_WRONG_PDU);
}

UINT32 WtpTrResultRes(UINT8* pExitInfo, UINT32 length, BOOL fBuf, UINT16 iTr) {
  const UINT32 check = WtpCheckExitInfo("WtpTrResultRes", pExitInfo, length, fBuf, iTr,
                                        WTPTYPE_INIT, WTPEVENT_TR_RESULT_RES);
  if (check != WTP_RESULT_OK) return check;
  WtpEvent ev = WtpEventFor(iTr);
  ev.pData = pExitInfo;
  ev.dataLength = length;
  ev.fBuf = fBuf;
  return WtpRun(WTPEVENT_TR_RESULT_RES, &ev, WTP_ERR_BAD_ARG);
}

UINT32 WtpTrAbort(UINT8 abortCode, UINT16 iTr) {
  if (iTr >= WTP_MAX_TRANSACTION || !aWtp[iTr].fUsed) {
    SysDebugPrintf(WTP_DEBUG_ERR, "WtpTrAbort: Wrong Transaction Handle aWtp[%d]\n", iTr);
    return WTP_ERR_NOT_FOUND;
  }
  const WtpEntity& e = aWtp[iTr];
  if (!WtpTakesEvent(WtpMachineOf(e), e.state, WTPEVENT_TR_ABORT_REQ)) {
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
  WtpEvent ev = WtpEventFor(iTr);
  ev.abortType = abortType;
  ev.abortCode = abortCode;
  return WtpRun(WTPEVENT_TR_ABORT_REQ, &ev, WTP_ERR_BAD_ARG);
}

// The initiator's timers trace a timer of an entity that no longer takes
// it, but for the wait timeout's.
void WtpITimerToR(TimerId timerId, UINT32) {
  WtpRunTimer(timerId, {"WtpITimerToR", "%s: Not Found TimerId = %ld\n", WTPTYPE_INIT,
                        WTPEVENT_TIMERTO_R, true});
}

void WtpITimerToA(TimerId timerId, UINT32) {
  WtpRunTimer(timerId, {"WtpITimerToA", "%s: Not Found TimerId = %ld\n", WTPTYPE_INIT,
                        WTPEVENT_TIMERTO_A, true});
}

void WtpITimerToW(TimerId timerId, UINT32) {
  WtpRunTimer(timerId, {"WtpITimerToW", "%s: Not Founded TimerId = %ld\n", WTPTYPE_INIT,
                        WTPEVENT_TIMERTO_W, false});
}

void WtpITimerToGR(TimerId timerId, UINT32) {
  WtpRunTimer(timerId, {"WtpITimerToGR", "%s: Not Found TimerId = %ld\n", WTPTYPE_INIT,
                        WTPEVENT_TIMERTO_GR, true});
}
