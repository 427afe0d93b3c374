// Segmentation and reassembly of the transaction layer, and the building of
// every outgoing Invoke and Result. A message that does not fit into one
// transmit buffer leaves as its first PDU and a series of segmented
// packets in groups the peer acknowledges one by one, lost packets resent
// on request; a segmented message that arrives is kept packet by packet,
// acknowledged group by group, missing packets asked for with a Nack, and
// joined and handed to the initiator or responder when it is complete.
#include <cstring>

#include "MemMgr.h"
#include "WtpInternal.h"

namespace {

constexpr UINT32 BUF = static_cast<UINT32>(WAP_BUFFER_SIZE);

UINT32 DivUp(UINT32 a, UINT32 b) { return (a + b - 1) / b; }

// The option TPIs of an Invoke or Result of class 1 or 2 (the heap copies
// their builders made are freed with FreeTpis); their encoded size.
struct Tpis {
  VHeader v[3];
  int n = 0;
  UINT32 size = 0;
};

void FreeTpis(Tpis* t) {
  for (int i = 0; i < t->n; ++i) {
    if (t->v[i].pData != nullptr) MemFree(t->v[i].pData);
    t->v[i].pData = nullptr;
  }
  t->n = 0;
}

void PrepareTpis(const WtpEntity& e, UINT8 pduType, UINT32 total, bool segmented, Tpis* t) {
  std::memset(t->v, 0, sizeof t->v);
  t->n = 0;
  t->size = 0;
  if (e.classType != CLASSTYPE_1 && e.classType != CLASSTYPE_2) return;
  UINT32 len = 0;
  if (pduType == PDUTYPE_INVOKE && mfMaxRcvUnit &&
      WtpMakeMRUHeader(&t->v[t->n], &len) == WTP_RESULT_OK) {
    t->size += len;
    ++t->n;
  }
  if (mfMaxGroupSize && WtpMakeMGHeader(&t->v[t->n], &len) == WTP_RESULT_OK) {
    t->size += len;
    ++t->n;
  }
  if (segmented && mfOnTotalMsgSize &&
      WtpMakeTMSHeader(&t->v[t->n], total, &len) == WTP_RESULT_OK) {
    t->size += len;
    ++t->n;
  }
}

// The fixed header of an Invoke or Result of the entity.
FHeader FirstHeader(const WtpEntity& e, UINT8 pduType, BOOL fGtr, BOOL fTtr, BOOL fRid) {
  FHeader h;
  std::memset(&h, 0, sizeof h);
  h.pduType = pduType;
  h.transactionId =
      pduType == PDUTYPE_RESULT ? static_cast<TransactionId>(e.trId | WTP_TID_RESPONDER) : e.trId;
  h.h1.comm.fGtr = fGtr;
  h.h1.comm.fTtr = fTtr;
  h.h1.comm.fRid = fRid;
  if (pduType == PDUTYPE_INVOKE) {
    h.h2.invoke.fUp = e.fUack;
    h.h2.invoke.tcl = e.classType;
  }
  return h;
}

// Builds header, TPIs and dataLen octets of data at the end of a fresh
// send-pool buffer (fBuf TRUE), or of a heap block of exactly the PDU's
// size when the pool is empty and fHeapAllowed. NULL when neither can be
// had or the encoder refused.
UINT8* BuildWithData(FHeader* h, Tpis* t, const UINT8* data, UINT32 dataLen, bool fHeapAllowed,
                     UINT32* pLength, BOOL* pfBuf) {
  const UINT32 total = WtpFixedHeaderSize(h->pduType) + t->size + dataLen;
  if (total > BUF) return nullptr;
  UINT8* block = WapAllocateBuffer(&gWAPSendBuffersPool);
  UINT8* end = nullptr;
  *pfBuf = TRUE;
  if (block != nullptr) {
    end = block + BUF;
  } else {
    if (!fHeapAllowed) return nullptr;
    block = static_cast<UINT8*>(MemAlloc(total));
    if (block == nullptr) return nullptr;
    end = block + total;
    *pfBuf = FALSE;
  }
  std::memcpy(end - dataLen, data, dataLen);
  UINT32 length = dataLen;
  bool ok = true;
  for (int i = t->n - 1; i >= 0 && ok; --i) {
    t->v[i].fCon = i < t->n - 1 ? TRUE : FALSE;
    ok = WtpEncodeTpi(&t->v[i], end, &length) != 0;
  }
  h->fCon = t->n > 0 ? TRUE : FALSE;
  if (ok) ok = WtpEncodePdu(h, end, &length) != 0;
  if (!ok) {
    WtpFree(block, *pfBuf, WTP_POOL_SEND);
    return nullptr;
  }
  *pLength = length;
  return end - length;
}

// Builds and sends one packet (PSN 1 and on) of a segmented message.
UINT32 SendPacket(INT16 iSeg, UINT8 psn, UINT32 dataAt, UINT32 dataLen, BOOL fRid) {
  SegmentedPdu& s = aSegPdu[iSeg];
  WtpEntity& e = aWtp[s.iTr];
  const bool last = psn == s.reTransPSN || dataAt + dataLen >= s.totalDataBytes;
  const bool ends = dataAt + dataLen >= s.totalDataBytes;
  FHeader h;
  std::memset(&h, 0, sizeof h);
  h.pduType = s.wtpType == WTPTYPE_INIT ? PDUTYPE_SEG_INVOKE : PDUTYPE_SEG_RESULT;
  h.transactionId = e.trId;
  h.h1.comm.fGtr = (last && !ends) ? TRUE : FALSE;
  h.h1.comm.fTtr = ends ? TRUE : FALSE;
  h.h1.comm.fRid = fRid;
  h.h2.packetSeqNum = psn;
  Tpis none;
  UINT32 length = 0;
  BOOL fBuf = TRUE;
  UINT8* pdu = BuildWithData(&h, &none, e.pData + dataAt, dataLen, false, &length, &fBuf);
  if (pdu == nullptr) return WTP_ERR_NO_MEMORY;
  return WtpSendToPeer(s.iTr, pdu, length, TRUE);
}

UINT32 StartSegTimer(SegmentedPdu* s) {
  if (s->timerId != -1) WapKillTimer(s->timerId);
  s->timerId = WapSetTimer(INTV_G_R, WtpSegTimerToR);
  if (s->timerId == WAP_TIMER_ERROR) {
    s->timerId = -1;
    SysDebugPrintf(WTP_DEBUG_ERR, "TERRCHECK ERR = (0x%x)\n", WAP_TIMER_ERROR);
    return static_cast<UINT32>(WAP_TIMER_ERROR);
  }
  return WTP_RESULT_OK;
}

// The message sent in segments has been acknowledged as a whole.
void MessageAcknowledged(UINT16 iTr) {
  WtpEntity& e = aWtp[iTr];
  WtpStopSegTimer(iTr);
  if (e.wtpType == WTPTYPE_RESP) {
    // The Ack of the last group is the Ack of the Result.
    WtpAbortTransaction(iTr);
    WtpUpResultCnf(nullptr, 0, FALSE, iTr);
    return;
  }
  e.fHoldOn = TRUE;
  e.state = WTPSTATE_INIT_RESULT_WAIT;
  e.cRcr = RCR_MAX;
  WtpStartTimer(&e, WTP_SEG_INVOKE_ACKED_WAIT, WtpITimerToR);
  WtpUpInvokeCnf(nullptr, 0, FALSE, iTr);
}

bool Stored(UINT16 iTr, UINT8 psn, int* pIndex = nullptr) {
  for (int i = 0; i < WTP_MAX_REASMPDU; ++i) {
    if (aReasmPdu[i].fUsed && aReasmPdu[i].iTr == iTr && aReasmPdu[i].psn == psn) {
      if (pIndex != nullptr) *pIndex = i;
      return true;
    }
  }
  return false;
}

UINT32 CountStored(UINT16 iTr) {
  UINT32 n = 0;
  for (const ReassemblePdu& r : aReasmPdu) {
    if (r.fUsed && r.iTr == iTr) ++n;
  }
  return n;
}

// Acknowledges the packets up to psn of a message being received.
UINT32 AckGroup(UINT16 iTr, UINT8 psn) {
  WtpEntity& e = aWtp[iTr];
  Tpis t;
  std::memset(t.v, 0, sizeof t.v);
  UINT8 delay = 0;
  UINT32 len = 0;
  if (mfDelayTransTime) {
    delay = mDelayTransTime < 100 ? static_cast<UINT8>(mDelayTransTime) : 0;
    t.v[t.n].tpiType = TPITYPE_OPTION;
    t.v[t.n].tpi.optTpiType = OTPI_TYPE_DTT;
    t.v[t.n].pData = WtpCopy(&delay, 1);
    t.v[t.n].dataLen = 2;
    ++t.n;
  }
  if (mfMaxGroupSize && WtpMakeMGHeader(&t.v[t.n], &len) == WTP_RESULT_OK) ++t.n;
  t.v[t.n].tpiType = TPITYPE_PSN;
  t.v[t.n].tpi.psn = psn;
  ++t.n;
  FHeader h;
  std::memset(&h, 0, sizeof h);
  h.pduType = PDUTYPE_ACK;
  h.transactionId = e.trId;
  UINT32 length = 0;
  UINT8* pdu = WtpBuildPdu(&h, t.v, t.n, &length);
  FreeTpis(&t);
  if (pdu == nullptr) return WTP_ERR_NO_MEMORY;
  if (e.wtpType == WTPTYPE_INIT) {
    e.cRcr = 0;
    WtpStartTimer(&e, INTV_G_R, WtpITimerToGR);
  }
  return WtpSendToPeer(iTr, pdu, length, TRUE);
}

// The PSNs below upTo that are not stored, into pList (at most 255).
UINT32 ListMissing(UINT16 iTr, UINT32 upTo, UINT8* pList) {
  UINT32 n = 0;
  for (UINT32 p = 0; p < upTo && n < 255; ++p) {
    if (!Stored(iTr, static_cast<UINT8>(p))) pList[n++] = static_cast<UINT8>(p);
  }
  return n;
}

UINT32 SendNack(UINT16 iTr, const UINT8* pList, UINT32 n) {
  WtpEntity& e = aWtp[iTr];
  FHeader h;
  std::memset(&h, 0, sizeof h);
  h.pduType = PDUTYPE_NACK;
  h.transactionId = e.trId;
  h.h2.nack.missingPacketNum = static_cast<UINT8>(n);
  h.h2.nack.pMissingPSN = const_cast<UINT8*>(pList);
  UINT32 length = 0;
  UINT8* pdu = WtpBuildPdu(&h, nullptr, 0, &length);
  if (pdu == nullptr) return WTP_ERR_NO_MEMORY;
  return WtpSendToPeer(iTr, pdu, length, TRUE);
}

// A segmented Result with user acknowledgement: its last group is
// acknowledged by the user's TR-Result.res, not on arrival, so that the
// responder does not end the transaction before the user took the result.
bool LastAckWaitsForUser(const WtpEntity& e) {
  return e.wtpType == WTPTYPE_INIT && e.fUack == TRUE;
}

// The packet is stored, so the PDU is consumed whatever the join gives.
// The list of the last Nack, once none of the packets it named is missing:
// nothing reads it after that, and a transaction that waits on (the last
// wait lasts 40 s) or a session that ends must not hold it.
void ForgetMissing(WtpEntity& e) {
  if (e.pMissingPacket != nullptr) MemFree(e.pMissingPacket);
  e.pMissingPacket = nullptr;
  e.missingPacketNum = 0;
}

void Join(Socket sourceSocket, Socket destSocket, UINT16 iTr, UINT8 lastPsn) {
  const UINT32 result = WtpAllPacketReceived(sourceSocket, destSocket, iTr, lastPsn);
  if (result != WTP_RESULT_OK) {
    SysDebugPrintf(WTP_DEBUG_ERR, "WtpReassemble: join failed (0x%x)\n", result);
  }
}

}  // namespace

UINT32 WtpSar(UINT16 iTr, UINT8* pUserData, UINT32 length, BOOL fBuf, UINT8 pduType,
              BOOL fReTrans) {
  if (!REQUIRE(pUserData != NULL) || !REQUIRE(length != 0) ||
      !REQUIRE_TEXT(WtpIsBool(fBuf), "fBuf == TRUE || fBuf ==FALSE") ||
      !REQUIRE_TEXT(WtpIsBool(fReTrans), "fReTrans == TRUE || fReTrans ==FALSE") ||
      !REQUIRE(iTr < WTP_MAX_TRANSACTION)) {
    return WTP_ERR_BAD_ARG;
  }
  WtpEntity& e = aWtp[iTr];
  const UINT32 header = WtpFixedHeaderSize(pduType);
  const bool reliable = e.classType == CLASSTYPE_1 || e.classType == CLASSTYPE_2;
  const bool sar = e.fUseSAR && reliable;
  Tpis t;
  PrepareTpis(e, pduType, length, false, &t);
  if (header + t.size + length > BUF) {
    FreeTpis(&t);
    if (!sar) return WTP_ERR_BAD_ARG;
    // Segmented: the first PDU carries the TPIs (with the message size).
    PrepareTpis(e, pduType, length, true, &t);
    if (e.pData == nullptr || e.length < length) {
      FreeTpis(&t);
      return WTP_ERR_BAD_ARG;
    }
    FHeader h = FirstHeader(e, pduType, FALSE, FALSE, fReTrans);
    const UINT32 first = BUF - header - t.size;
    UINT32 n = 0;
    BOOL pduBuf = TRUE;
    UINT8* pdu = BuildWithData(&h, &t, pUserData, first, false, &n, &pduBuf);
    FreeTpis(&t);
    if (pdu == nullptr) return WTP_ERR_NO_MEMORY;
    e.offset = first;
    if (WtpSendToPeer(iTr, pdu, n, TRUE) != WTP_RESULT_OK) return WTP_ERR_WDP;
    e.cRcr = 0;
    if (e.wtpType == WTPTYPE_INIT) e.state = WTPSTATE_INIT_RESULT_WAIT;
    INT16 iSeg = -1;
    const UINT32 planned = WtpSegment(e.trId, iTr, length - first, pduType, &iSeg);
    if (planned != WTP_RESULT_OK) return planned;
    const UINT32 sent = WtpSendSegPacketGroup(iSeg, 1);
    // A group cut short by a missing buffer is resent by the group timer.
    if (sent != WTP_RESULT_OK && aSegPdu[iSeg].timerId == -1) StartSegTimer(&aSegPdu[iSeg]);
    return WTP_SAR_SEGMENTED;
  }
  if (pduType == PDUTYPE_RESULT) {
    const UINT32 timer = WtpStartTimer(&e, INTV_L_R, WtpRTimerToR);
    if (timer != WTP_RESULT_OK) {
      FreeTpis(&t);
      return timer;
    }
    if (!fReTrans) e.cRcr = 0;
  }
  FHeader h = FirstHeader(e, pduType, sar ? FALSE : TRUE, TRUE, fReTrans);
  UINT32 n = 0;
  BOOL pduBuf = TRUE;
  UINT8* pdu = BuildWithData(&h, &t, pUserData, length, true, &n, &pduBuf);
  FreeTpis(&t);
  if (pdu == nullptr) return WTP_ERR_NO_MEMORY;
  if (WtpSendToPeer(iTr, pdu, n, pduBuf) != WTP_RESULT_OK) return WTP_ERR_WDP;
  return WTP_SAR_WHOLE;
}

UINT32 WtpSegment(TransactionId, UINT16 iTr, UINT32 length, UINT8 pduType, INT16* piSegPdu) {
  if (!REQUIRE(length != 0) || !REQUIRE(piSegPdu != NULL)) return WTP_ERR_BAD_ARG;
  WtpEntity& e = aWtp[iTr];
  UINT32 room = e.groupBytes;
  if (pduType == PDUTYPE_INVOKE || pduType == PDUTYPE_RESULT) {
    INT16 iSeg = -1;
    if (WtpFindSeg(iTr, &iSeg)) {
      // The message sent again from its start (the whole Invoke resent)
      // takes over the record of its earlier sending, timer stopped: one
      // record a transaction.
      WtpStopSegTimer(iTr);
    } else if (!WtpFindNotUsedSeg(&iSeg)) {
      SysDebugPrintf(WTP_DEBUG_ERR, "WtpSegment: Transaction Max Exceeded");
      return WTP_ERR_NO_ENTITY;
    }
    SegmentedPdu& s = aSegPdu[iSeg];
    std::memset(&s, 0, sizeof s);
    s.fUsed = TRUE;
    s.wtpType = (e.trId & WTP_TID_RESPONDER) != 0 ? WTPTYPE_RESP : WTPTYPE_INIT;
    s.iTr = iTr;
    s.reTransPSN = 0;
    s.cRcr = 0;
    s.timerId = -1;
    s.totalDataBytes = length + e.offset;
    s.sentDataBytes = e.offset;
    *piSegPdu = iSeg;
    room = e.groupBytes > WTP_SEG_DATA ? e.groupBytes - WTP_SEG_DATA : 0;
  } else if (!WtpFindSeg(iTr, piSegPdu)) {
    return WTP_ERR_NOT_FOUND;
  }
  SegmentedPdu& s = aSegPdu[*piSegPdu];
  // The group: as many full packets as its room holds (at least one), cut
  // to what is left of the message.
  UINT32 packets = room < WTP_SEG_DATA ? 1 : DivUp(room, WTP_SEG_DATA);
  const UINT32 needed = DivUp(length, WTP_SEG_DATA);
  if (packets > needed) packets = needed;
  UINT32 groupData = packets * WTP_SEG_DATA;
  if (groupData > length) groupData = length;
  s.curPacketGroupNum = packets;
  s.segLength = BUF;
  s.lastPacketLength = groupData - (packets - 1) * WTP_SEG_DATA + 4;
  s.sentDataBytes = s.totalDataBytes - length;
  return WTP_RESULT_OK;
}

UINT32 WtpSendSegPacketGroup(INT16 iSegPdu, UINT8 startPSN) {
  if (iSegPdu < 0 || iSegPdu >= WTP_MAX_SEGPDU || !aSegPdu[iSegPdu].fUsed) {
    return WTP_ERR_NOT_FOUND;
  }
  SegmentedPdu& s = aSegPdu[iSegPdu];
  if (startPSN == 0) startPSN = 1;
  s.start = startPSN;
  s.reTransPSN = static_cast<UINT8>(startPSN + s.curPacketGroupNum - 1);
  for (UINT32 i = 0; i < s.curPacketGroupNum; ++i) {
    const bool last = i + 1 == s.curPacketGroupNum;
    const UINT32 dataLen = (last ? s.lastPacketLength : s.segLength) - 4;
    const UINT8 psn = static_cast<UINT8>(startPSN + i);
    const UINT32 result = SendPacket(iSegPdu, psn, s.sentDataBytes, dataLen, FALSE);
    if (result != WTP_RESULT_OK) return result;
    s.sentDataBytes += dataLen;
  }
  return StartSegTimer(&s);
}

UINT32 WtpSelReTrans(INT16 iSegPdu, const UINT8* PSN, UINT32 packetLength) {
  if (iSegPdu < 0 || iSegPdu >= WTP_MAX_SEGPDU || !aSegPdu[iSegPdu].fUsed) {
    return WTP_ERR_NOT_FOUND;
  }
  SegmentedPdu& s = aSegPdu[iSegPdu];
  WtpEntity& e = aWtp[s.iTr];
  for (UINT32 i = 0; i < packetLength; ++i) {
    const UINT8 psn = PSN[i];
    UINT32 result = WTP_RESULT_OK;
    if (psn == 0) {
      const UINT8 type = s.wtpType == WTPTYPE_INIT ? PDUTYPE_INVOKE : PDUTYPE_RESULT;
      Tpis t;
      PrepareTpis(e, type, s.totalDataBytes, true, &t);
      const UINT32 header = WtpFixedHeaderSize(type);
      if (header + t.size + e.offset != BUF) {
        FreeTpis(&t);
        return WTP_ERR_BAD_ARG;
      }
      FHeader h = FirstHeader(e, type, FALSE, FALSE, TRUE);
      UINT32 n = 0;
      BOOL fBuf = TRUE;
      UINT8* pdu = BuildWithData(&h, &t, e.pData, e.offset, false, &n, &fBuf);
      FreeTpis(&t);
      if (pdu == nullptr) return WTP_ERR_NO_MEMORY;
      result = WtpSendToPeer(s.iTr, pdu, n, TRUE);
    } else {
      const UINT32 at = e.offset + (psn - 1) * WTP_SEG_DATA;
      if (at >= s.totalDataBytes) return WTP_ERR_BAD_ARG;
      UINT32 n = s.totalDataBytes - at;
      if (n > WTP_SEG_DATA) n = WTP_SEG_DATA;
      result = SendPacket(iSegPdu, psn, at, n, TRUE);
    }
    if (result != WTP_RESULT_OK) return result;
    if (psn == s.reTransPSN) {
      const UINT32 timer = StartSegTimer(&s);
      if (timer != WTP_RESULT_OK) return timer;
    }
  }
  return WTP_RESULT_OK;
}

UINT32 WtpRcvPsnTpi(Socket, Socket, TransactionId, UINT16 iTr, const UINT8* pPsn) {
  if (!REQUIRE(pPsn != NULL)) return WTP_ERR_BAD_ARG;
  const UINT8 psn = *pPsn;
  INT16 iSeg = -1;
  if (!WtpFindSeg(iTr, &iSeg)) {
    if (psn != 0) return WTP_ERR_NOT_FOUND;
    MessageAcknowledged(iTr);
    return WTP_RESULT_OK;
  }
  SegmentedPdu& s = aSegPdu[iSeg];
  if (s.timerId != -1) {
    WapKillTimer(s.timerId);
    s.timerId = -1;
  }
  WtpEntity& e = aWtp[iTr];
  if (psn != s.reTransPSN) {
    // Part of the group arrived: go on after the acknowledged packet.
    const UINT32 done = e.offset + psn * WTP_SEG_DATA;
    if (done >= s.totalDataBytes) return WTP_ERR_NOT_FOUND;
    const UINT32 planned = WtpSegment(e.trId, iTr, s.totalDataBytes - done, PDUTYPE_ACK, &iSeg);
    if (planned != WTP_RESULT_OK) return planned;
    return WtpSendSegPacketGroup(iSeg, static_cast<UINT8>(psn + 1));
  }
  if (s.sentDataBytes < s.totalDataBytes) {
    UINT32 delay = WTP_OPT_VALUE_NONE;
    WtpGetOptTpiValue(iTr, OTPI_TYPE_DTT, &delay);
    if (delay != WTP_OPT_VALUE_NONE && delay != 0) {
      s.timerId = WapSetTimer(delay * 100, WtpSegTimerToDTT);
      if (s.timerId == WAP_TIMER_ERROR) {
        s.timerId = -1;
        return static_cast<UINT32>(WAP_TIMER_ERROR);
      }
      return WTP_RESULT_OK;
    }
    const UINT32 planned =
        WtpSegment(e.trId, iTr, s.totalDataBytes - s.sentDataBytes, PDUTYPE_ACK, &iSeg);
    if (planned != WTP_RESULT_OK) return planned;
    return WtpSendSegPacketGroup(iSeg, static_cast<UINT8>(psn + 1));
  }
  MessageAcknowledged(iTr);
  return WTP_RESULT_OK;
}

void WtpSegTimerToR(TimerId timerId, UINT32) {
  INT16 iSeg = -1;
  if (!WtpFindSegWTimerId(timerId, &iSeg)) return;
  SegmentedPdu& s = aSegPdu[iSeg];
  s.timerId = -1;
  if (s.cRcr < RCR_MAX) {
    ++s.cRcr;
    const UINT8 psn = s.reTransPSN;
    // The resend of the group's last packet starts the timer again.
    if (WtpSelReTrans(iSeg, &psn, 1) != WTP_RESULT_OK && s.timerId == -1) StartSegTimer(&s);
    return;
  }
  const UINT16 iTr = s.iTr;
  WtpAbortTransaction(iTr);
  WtpUpAbortInd(ABORTCODE_P_NO_RESPONSE, iTr);
}

void WtpSegTimerToDTT(TimerId timerId, UINT32) {
  INT16 iSeg = -1;
  if (!WtpFindSegWTimerId(timerId, &iSeg)) return;
  SegmentedPdu& s = aSegPdu[iSeg];
  s.timerId = -1;
  const WtpEntity& e = aWtp[s.iTr];
  if (WtpSegment(e.trId, s.iTr, s.totalDataBytes - s.sentDataBytes, PDUTYPE_ACK, &iSeg) !=
      WTP_RESULT_OK) {
    return;
  }
  WtpSendSegPacketGroup(iSeg, static_cast<UINT8>(s.reTransPSN + 1));
}

UINT32 WtpRcvOptTpi(UINT16 iTr, const Tpi* pTpi) {
  if (!REQUIRE(pTpi != NULL) || !REQUIRE(iTr < WTP_MAX_TRANSACTION)) return WTP_ERR_BAD_ARG;
  WtpEntity& e = aWtp[iTr];
  if (e.pAllOptTpi == nullptr) {
    e.pAllOptTpi = static_cast<AllOptTpi*>(MemAlloc(sizeof(AllOptTpi)));
    if (e.pAllOptTpi == nullptr) return WTP_ERR_NO_MEMORY;
    std::memset(e.pAllOptTpi, 0, sizeof(AllOptTpi));
  }
  AllOptTpi& all = *e.pAllOptTpi;
  if (all.tpiNum >= WTP_MAX_TPI) return WTP_RESULT_OK;
  OptTpi& o = all.aOptTpi[all.tpiNum];
  o.optTpiType = pTpi->tpiSubType;
  o.dataLen = pTpi->dataLen;
  o.pData = WtpCopy(pTpi->pData, pTpi->dataLen);
  if (o.dataLen > 0 && o.pData == nullptr) return WTP_ERR_NO_MEMORY;
  ++all.tpiNum;
  for (int i = 0; i < all.tpiNum; ++i) {
    if (all.aOptTpi[i].optTpiType != OTPI_TYPE_TMS) continue;
    INT32 size = 0;
    for (UINT16 k = 0; k < all.aOptTpi[i].dataLen; ++k)
      size = (size << 8) | all.aOptTpi[i].pData[k];
    e.messageSize = size;
    break;
  }
  return WTP_RESULT_OK;
}

UINT32 WtpReassemble(Socket sourceSocket, Socket destSocket, UINT8* pPdu, UINT32 length, BOOL fBuf,
                     FHeader* pFHeader, AllTpi* pAllTpi) {
  if (!REQUIRE(pPdu != NULL) || !REQUIRE(length != 0) ||
      !REQUIRE_TEXT(WtpIsBool(fBuf), "fBuf == TRUE || fBuf ==FALSE") ||
      !REQUIRE(pFHeader != NULL)) {
    return WTP_ERR_BAD_ARG;
  }
  const BOOL fGtr = pFHeader->h1.comm.fGtr;
  const BOOL fTtr = pFHeader->h1.comm.fTtr;
  const UINT8 type = pFHeader->pduType;
  const TransactionId tid = pFHeader->transactionId;
  INT16 iTr = -1;
  if ((tid & WTP_TID_RESPONDER) != 0) {
    if (!WtpFindTr(static_cast<TransactionId>(tid & ~WTP_TID_RESPONDER), destSocket, sourceSocket,
                   &iTr)) {
      return WTP_ERR_NOT_FOUND;
    }
  } else if (!WtpFindTr(static_cast<TransactionId>(tid + WTP_TID_RESPONDER), sourceSocket,
                        destSocket, &iTr)) {
    if (!WtpFindNotUsedTr(&iTr)) return WTP_ERR_NO_ENTITY;
    // The class and the user-acknowledgement flag come with the Invoke's
    // first packet (below).
    WtpEntity& n = aWtp[iTr];
    WtpOpenEntity(&n, WTPTYPE_RESP, WTPSTATE_RESP_LISTEN, n.classType,
                  static_cast<TransactionId>(tid + WTP_TID_RESPONDER), sourceSocket, destSocket,
                  n.fUack, 0);
  }
  const UINT16 handle = static_cast<UINT16>(iTr);
  WtpEntity& e = aWtp[iTr];
  if (e.wtpType == WTPTYPE_INIT &&
      WtpTakesEvent(gWtpInitiatorMachine, e.state, WTPEVENT_RCVLATESEGMENT)) {
    // The message was joined already: its packets are not stored again.
    return WtpIRcvLateSegment(handle, pFHeader);
  }
  if (type == PDUTYPE_INVOKE) {
    e.classType = pFHeader->h2.invoke.tcl;
    e.fUack = pFHeader->h2.invoke.fUp;
  } else if (type == PDUTYPE_RESULT && e.wtpType == WTPTYPE_INIT) {
    e.cRcr = 0;
    WtpStartTimer(&e, WTP_RETRANS_TIME_INTERVAL_SEG_RESULT, WtpITimerToR);
  }
  WtpKeepOptTpis(handle, pAllTpi);
  const UINT8 psn =
      (type == PDUTYPE_INVOKE || type == PDUTYPE_RESULT) ? 0 : pFHeader->h2.packetSeqNum;
  if (Stored(handle, psn)) {
    // A resent last packet of a group means the Ack was lost: it is
    // answered again once the group is complete.
    UINT8 missing[255];
    if ((fGtr || fTtr) && ListMissing(handle, psn, missing) == 0) AckGroup(handle, psn);
    return WTP_ERR_BAD_ARG;
  }
  INT16 iR = -1;
  if (!WtpFindNotUsedReasm(&iR)) {
    WtpSendAbort(handle, e.trId, ABORTTYPE_PROVIDER, ABORTCODE_P_CAPTEMP_EXCEED);
    WtpAbortTransaction(handle);
    return 0x00090037;
  }
  ReassemblePdu& r = aReasmPdu[iR];
  r.pData = fBuf ? pPdu : WtpCopy(pPdu, length);
  if (r.pData == nullptr) return WTP_ERR_NO_MEMORY;
  r.fUsed = TRUE;
  r.iTr = handle;
  r.psn = psn;
  r.length = length;
  r.fBuf = fBuf;
  r.pduType = type;
  const UINT32 tpiLen = pAllTpi != nullptr ? pAllTpi->totalTpiLen : 0;
  r.headerLen = static_cast<UINT16>(tpiLen + (type == PDUTYPE_RESULT ? 3 : 4));
  if (r.headerLen > length) r.headerLen = static_cast<UINT16>(length);

  if (!fGtr && !fTtr) {
    const UINT32 count = CountStored(handle);
    if (e.lastPsn != WTP_LAST_PSN_NONE) {
      UINT8 missing[255];
      if (ListMissing(handle, e.lastPsn + 1u, missing) == 0) {
        ForgetMissing(e);
        if (!LastAckWaitsForUser(e)) AckGroup(handle, e.lastPsn);
        Join(sourceSocket, destSocket, handle, e.lastPsn);
      }
    } else if (e.packetGroupSize > 0 && count % static_cast<UINT32>(e.packetGroupSize) == 0) {
      ForgetMissing(e);
      AckGroup(handle, static_cast<UINT8>(count - 1));
    }
    return WTP_RESULT_OK;
  }
  if (fTtr) {
    e.lastPsn = psn;
    e.packetGroupSize = static_cast<INT16>(psn + 1);
  } else if (psn + 1 > e.packetGroupSize) {
    e.packetGroupSize = static_cast<INT16>(psn + 1);
  }
  UINT8 missing[255];
  const UINT32 nMissing = ListMissing(handle, psn, missing);
  if (nMissing == 0) {
    ForgetMissing(e);
    if (!fTtr || !LastAckWaitsForUser(e)) AckGroup(handle, psn);
    if (fTtr) Join(sourceSocket, destSocket, handle, psn);
    return WTP_RESULT_OK;
  }
  WtpStopTimer(&e);
  if (e.pMissingPacket != nullptr) MemFree(e.pMissingPacket);
  e.pMissingPacket = WtpCopy(missing, nMissing);
  e.missingPacketNum = static_cast<UINT8>(nMissing);
  e.cAec = 0;
  SendNack(handle, missing, nMissing);
  WtpStartTimer(&e, INTV_G_R, WtpNackTimerToA);
  return WTP_RESULT_OK;
}

void WtpNackTimerToA(TimerId timerId, UINT32) {
  INT16 iTr = -1;
  if (!WtpFindTrWTimerId(timerId, &iTr)) return;
  const UINT16 handle = static_cast<UINT16>(iTr);
  WtpEntity& e = aWtp[iTr];
  e.timerId = -1;
  if (e.cAec < AEC_MAX) {
    ++e.cAec;
    WtpStartTimer(&e, INTV_G_R, WtpNackTimerToA);
    // The Nack is asked again for what is still missing, so that a lost
    // Nack does not end the transaction.
    const UINT32 upTo =
        e.lastPsn != WTP_LAST_PSN_NONE ? e.lastPsn + 1u : static_cast<UINT32>(e.packetGroupSize);
    UINT8 missing[255];
    const UINT32 n = ListMissing(handle, upTo, missing);
    if (n > 0) SendNack(handle, missing, n);
    return;
  }
  WtpAbortTransaction(handle);
  WtpSendAbort(handle, e.trId, ABORTTYPE_PROVIDER, ABORTCODE_P_NO_RESPONSE);
  WtpUpAbortInd(ABORTCODE_P_NO_RESPONSE, handle);
}

UINT32 WtpAllPacketReceived(Socket sourceSocket, Socket destSocket, UINT16 iTr, UINT8 lastPsn) {
  int index[256];
  UINT32 total = 0;
  UINT8 kind = 0;
  for (UINT32 p = 0; p <= lastPsn; ++p) {
    if (!Stored(iTr, static_cast<UINT8>(p), &index[p])) return WTP_ERR_BAD_ARG;
    const ReassemblePdu& r = aReasmPdu[index[p]];
    total += r.length - r.headerLen;
  }
  const UINT8 firstType = aReasmPdu[index[0]].pduType;
  if (firstType == PDUTYPE_INVOKE || firstType == PDUTYPE_SEG_INVOKE) {
    kind = PDUTYPE_INVOKE;
  } else if (firstType == PDUTYPE_RESULT || firstType == PDUTYPE_SEG_RESULT) {
    kind = PDUTYPE_RESULT;
  } else {
    return WTP_ERR_BAD_ARG;
  }
  if (total == 0) return WTP_ERR_BAD_ARG;
  const ReassemblePdu& first = aReasmPdu[index[0]];
  WtpUpProgressInd(iTr, static_cast<INT32>(total), static_cast<INT32>(total),
                   first.pData + first.headerLen, 0);
  const WtpEntity& e = aWtp[iTr];
  if (e.messageSize != 0 && static_cast<UINT32>(e.messageSize) != total) {
    SysDebugPrintf(WTP_DEBUG_INFO, "WtpAllPacketReceived: size %d, announced %d\n", total,
                   e.messageSize);
  }
  // The Nack wait of a responder ends with the message.
  if (e.wtpType == WTPTYPE_RESP) WtpStopTimer(&aWtp[iTr]);
  auto* joined = static_cast<UINT8*>(MemAlloc(total));
  if (joined == nullptr) return WTP_ERR_NO_MEMORY;
  FHeader h;
  std::memset(&h, 0, sizeof h);
  const UINT8* p0 = first.pData;
  h.pduType = kind;
  h.h1.comm.fRid = (p0[0] & 0x01) ? TRUE : FALSE;
  h.h1.comm.fTtr = TRUE;
  h.transactionId = static_cast<TransactionId>((p0[1] << 8) | p0[2]);
  if (kind == PDUTYPE_INVOKE) {
    h.h2.invoke.version = static_cast<UINT8>(p0[3] >> 6);
    h.h2.invoke.fTidNew = (p0[3] & 0x20) ? TRUE : FALSE;
    h.h2.invoke.fUp = (p0[3] & 0x10) ? TRUE : FALSE;
    h.h2.invoke.tcl = static_cast<UINT8>(p0[3] & 0x03);
  }
  UINT32 at = 0;
  for (UINT32 p = 0; p <= lastPsn; ++p) {
    ReassemblePdu& r = aReasmPdu[index[p]];
    std::memcpy(joined + at, r.pData + r.headerLen, r.length - r.headerLen);
    at += r.length - r.headerLen;
    WtpFree(r.pData, r.fBuf, WTP_POOL_RCV);
    r.pData = nullptr;
    r.fUsed = FALSE;
  }
  AllTpi none;
  std::memset(&none, 0, sizeof none);
  UINT32 result = WTP_RESULT_OK;
  if (kind == PDUTYPE_INVOKE) {
    result = WtpRRcvInvoke(sourceSocket, destSocket, joined, total, FALSE, &h, &none);
  } else {
    result = WtpIRcvResult(sourceSocket, destSocket, joined, total, FALSE, &h, &none);
  }
  // Both take copies of what they keep.
  MemFree(joined);
  return result;
}
