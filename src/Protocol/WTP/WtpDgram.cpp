// The datagram path of the transaction layer: received datagrams split
// into their PDUs (a concatenation carries several), each PDU decoded and
// routed to the initiator, the responder or the reassembly; every PDU the
// layer builds sent over plain WDP or, for the secure local ports, through
// the secure transport; and the send queue, in which an acknowledgement
// waits a short time so that it may leave in one datagram with the next
// PDU to the same peer.
#include <cstring>

#include "MemMgr.h"
#include "WdpDef.h"
#include "WtpInternal.h"

namespace {

// While this is null, SendSecure releases the data and reports WTP_ERR_WDP.
WtpSecureSend gSecureSend = nullptr;

constexpr UINT32 QUEUE_BLOCK_MIN = 20;  // octets of a fresh concatenation block

// The prefix has one octet up to a length of 127 and two from 128 on. WritePrefix must use the
// same limit, since WtpSendAll and WtpQueue reserve room by this size.
UINT32 PrefixSize(UINT32 length) { return length < 128 ? 1 : 2; }

// Writes the length prefix of a concatenated PDU; its size.
UINT32 WritePrefix(UINT8* p, UINT32 length) {
  if (length < 128) {
    p[0] = static_cast<UINT8>(length);
    return 1;
  }
  // The top bit marks the two-octet form, which leaves 15 bits, or at most 32767. A length of 300
  // (0x12C) is written as 0x81 0x2C and read back as (1 << 8) | 0x2C.
  p[0] = static_cast<UINT8>(0x80 | ((length >> 8) & 0x7F));
  p[1] = static_cast<UINT8>(length);
  return 2;
}

// A handle outside the table gets index 0 instead of a read past aWtp.
INT32 WdpIndexOf(UINT16 iTr) { return iTr < WTP_MAX_TRANSACTION ? aWtp[iTr].hWdpSocket : 0; }

// The data go to the secure transport (which owns them from then on), or
// are released when none is registered.
UINT32 SendSecure(Socket sourceSocket, Socket destSocket, UINT8* pData, UINT32 length, BOOL fBuf) {
  if (gSecureSend == nullptr) {
    SysDebugPrintf(WTP_DEBUG_ERR, "WtpSendAll: no secure transport for port %d\n",
                   sourceSocket.port);
    WtpFree(pData, fBuf, WTP_POOL_SEND);
    return WTP_ERR_WDP;
  }
  // The entry reports nothing back, so success here only means that the data was handed over.
  gSecureSend(sourceSocket, destSocket, pData, length, fBuf);
  return WTP_RESULT_OK;
}

// WDP keeps a datagram it refused with the sender, which releases it here.
UINT32 SendPlain(Socket sourceSocket, Socket destSocket, UINT8* pData, UINT32 length, BOOL fBuf,
                 INT32 index) {
  // A result other than zero is a refusal.
  if (WdpSendToEx(sourceSocket, destSocket, pData, length, fBuf, index)) {
    SysDebugPrintf(WTP_DEBUG_ERR, "WtpSendAll: WdpSendToEx failed\n");
    WtpFree(pData, fBuf, WTP_POOL_SEND);
    return WTP_ERR_WDP;
  }
  return WTP_RESULT_OK;
}

UINT32 SendByPort(Socket sourceSocket, Socket destSocket, UINT16 iTr, UINT8* pData, UINT32 length,
                  BOOL fBuf) {
  // The source port alone decides which transport is used.
  if (WdpIsSecurePort(sourceSocket.port)) {
    return SendSecure(sourceSocket, destSocket, pData, length, fBuf);
  }
  return SendPlain(sourceSocket, destSocket, pData, length, fBuf, WdpIndexOf(iTr));
}

// Removes the concatenation header of a slot holding one PDU: the block
// then starts with the PDU itself. *pLength receives its length.
UINT8* UnframeSlot(Queue* q, UINT32* pLength) {
  // The header is the zero octet plus the length prefix. A PDU of 127 octets makes a slot of 129
  // and has a header of 2; one of 128 makes 131 and has a header of 3. A single PDU cannot give
  // 130.
  const UINT32 header = q->length < 130 ? 2 : 3;
  UINT8* block = q->pConcatPdu;
  // The PDU is moved to the front instead of returning a pointer behind the header, because the
  // block must later be freed by its start address. The ranges overlap, which calls for memmove.
  std::memmove(block, block + header, q->length - header);
  *pLength = q->length - header;
  return block;
}

// What a slot sends on its own: a slot of one PDU leaves as that PDU, one of
// several as the concatenation it is (its PDUs framed). The block passes to
// the caller; *pLength receives its length.
UINT8* SlotDatagram(Queue* q, UINT32* pLength) {
  const UINT32 first = q->pConcatPdu[1];
  const UINT32 firstLen = (first & 0x80) != 0 ? (((first & 0x7F) << 8) | q->pConcatPdu[2]) : first;
  const UINT32 header = (first & 0x80) != 0 ? 3 : 2;
  UINT8* block = nullptr;
  // If the first PDU and its header fill the slot, it is the only one. With a first PDU of 3
  // octets the sum is 5: a slot length of 5 is sent unframed, while a second PDU of 3 octets makes
  // 9 and keeps the framing.
  if (header + firstLen == q->length) {
    block = UnframeSlot(q, pLength);
  } else {
    block = q->pConcatPdu;
    *pLength = q->length;
  }
  // The block is taken out of the slot so that the WtpEmptyQueue call which follows in the callers
  // does not free it.
  q->pConcatPdu = nullptr;
  return block;
}

// TRUE when the concatenation of the slot already holds this PDU.
bool SlotHolds(const Queue& q, const UINT8* pData, UINT32 length) {
  // Offset 0 holds the zero octet that marks a concatenation, so the walk starts at the first
  // length prefix.
  UINT32 offset = 1;
  while (offset < q.length) {
    const UINT8* p = q.pConcatPdu + offset;
    UINT32 n = p[0];
    UINT32 prefix = 1;
    if ((p[0] & 0x80) != 0) {
      n = ((p[0] & 0x7F) << 8) | p[1];
      prefix = 2;
    }
    // The lengths are compared first, which keeps memcmp within this PDU.
    if (n == length && std::memcmp(p + prefix, pData, length) == 0) return true;
    offset += prefix + n;
  }
  return false;
}

// The used flag must be tested, because WtpEmptyQueue leaves the old addresses in a released slot.
// The direction counts too: swapped addresses are not the same pair.
bool SamePair(const Queue& q, const Socket& sourceSocket, const Socket& destSocket) {
  return q.fUsed && WtpFindAddressEqual(&q.sourceSocket, &sourceSocket) &&
         WtpFindAddressEqual(&q.destSocket, &destSocket);
}

// The protocol-error abort of a PDU of an unknown type.
UINT32 AbortBadType(const UINT8* pPdu, UINT32 length, Socket sourceSocket, Socket destSocket) {
  SysDebugPrintf(WTP_DEBUG_ERR, "WtpDecodePdu: Wrong PDU Type\n");
  // The TID lies in octets 1 and 2, so a shorter PDU cannot be matched to a transaction.
  if (length < 3) return WTP_ERR_WRONG_PDU;
  const TransactionId tid = static_cast<TransactionId>((pPdu[1] << 8) | pPdu[2]);
  INT16 iTr = -1;
  bool found = false;
  // The bit is set in PDUs that come from a responder. The local entity is then the initiator,
  // which holds the addresses the other way round and the TID without the bit.
  if ((tid & WTP_TID_RESPONDER) != 0) {
    found = WtpFindTr(static_cast<TransactionId>(tid & ~WTP_TID_RESPONDER), destSocket,
                      sourceSocket, &iTr);
  } else {
    found = WtpFindTr(tid, sourceSocket, destSocket, &iTr);
  }
  if (!found) return WTP_ERR_WRONG_PDU;
  WtpEntity& e = aWtp[iTr];
  const UINT32 sent =
      WtpSendAbort(static_cast<UINT16>(iTr), e.trId, ABORTTYPE_PROVIDER, ABORTCODE_P_PROTO_ERR);
  // A responder still in the listen state is neither aborted nor reported to the user; only the
  // Abort PDU is sent for it.
  if (e.state != WTPSTATE_RESP_LISTEN) {
    WtpAbortTransaction(static_cast<UINT16>(iTr));
    WtpUpAbortInd(ABORTCODE_P_PROTO_ERR, static_cast<UINT16>(iTr));
  }
  // The result is an error even when the Abort was sent, so that the caller releases the refused
  // PDU.
  return sent != WTP_RESULT_OK ? sent : WTP_ERR_WRONG_PDU;
}

UINT32 HandleNack(const FHeader& h, UINT8* pPdu, BOOL fBuf, Socket sourceSocket,
                  Socket destSocket) {
  const TransactionId tid = static_cast<TransactionId>(h.transactionId ^ WTP_TID_RESPONDER);
  INT16 iTr = -1;
  bool found = false;
  if ((h.transactionId & WTP_TID_RESPONDER) != 0) {
    found = WtpFindTr(tid, destSocket, sourceSocket, &iTr);
  } else {
    found = WtpFindTr(tid, sourceSocket, destSocket, &iTr);
  }
  if (!found) {
    SysDebugPrintf(WTP_DEBUG_ERR, "WtpDecodePdu: Not Founded TransactionId=0x%x\n", tid);
    return WTP_ERR_NOT_FOUND;
  }
  INT16 iSeg = -1;
  if (!WtpFindSeg(static_cast<UINT16>(iTr), &iSeg)) {
    SysDebugPrintf(WTP_DEBUG_ERR,
                   "WtpDecodePdu: Not Founded aSegPdu[1..WTP_RETRANSACTION_COUNT_MAX]\n");
    return WTP_ERR_BAD_ARG;
  }
  // Both timers are stopped before the resend, so neither a transaction timeout nor a group
  // timeout is left pending from the earlier transmission.
  WtpStopTimer(&aWtp[iTr]);
  WtpStopSegTimer(static_cast<UINT16>(iTr));
  UINT32 count = h.h2.nack.missingPacketNum;
  if (count == 0 || count > 3) {
    SysDebugPrintf(WTP_DEBUG_INFO, "WtpDecodePdu: packetNum adjusted %d to %d. \n", count, 3);
    // A PSN list shorter than the count it is taken as is not read past.
    count = h.h2.nack.missingPacketNum == 0 ? 0 : 3;
  }
  UINT8 psns[3] = {0, 0, 0};
  // The count is at most 3 here, the size of the local array.
  if (count > 0) std::memcpy(psns, h.h2.nack.pMissingPSN, count);
  const UINT32 result = WtpSelReTrans(iSeg, psns, count);
  if (result != WTP_RESULT_OK) return result;
  // The group's timer keeps watching for the acknowledgement.
  if (aSegPdu[iSeg].timerId == -1) {
    aSegPdu[iSeg].timerId = WapSetTimer(INTV_G_R, WtpSegTimerToR);
    // A failed set is stored as -1, because WtpStopSegTimer would otherwise try to kill the error
    // value as if it were a timer.
    if (aSegPdu[iSeg].timerId == WAP_TIMER_ERROR) aSegPdu[iSeg].timerId = -1;
  }
  // The Nack is released here only on success. On the error returns above it stays with the
  // caller, which frees it when the result is not WTP_RESULT_OK.
  WtpFree(pPdu, fBuf, WTP_POOL_RCV);
  return WTP_RESULT_OK;
}

// Result and ownership go together: WTP_RESULT_OK means that the PDU has been taken care of,
// another value leaves it to the caller. A branch that frees the PDU and then returns an error
// would have it freed twice.
UINT32 Route(Socket sourceSocket, Socket destSocket, UINT8* pPdu, UINT32 length, BOOL fBuf,
             FHeader* h, UINT32 headerLen, AllTpi* tpis) {
  const bool toInitiator = (h->transactionId & WTP_TID_RESPONDER) != 0;
  switch (h->pduType) {
    case PDUTYPE_INVOKE:
    case PDUTYPE_RESULT:
    case PDUTYPE_SEG_INVOKE:
    case PDUTYPE_SEG_RESULT: {
      // An Invoke or Result with the last-packet flag is a complete message. Without the flag it
      // is the first part of a segmented one and goes to reassembly, as the later segments do.
      const bool whole =
          (h->pduType == PDUTYPE_INVOKE || h->pduType == PDUTYPE_RESULT) && h->h1.comm.fTtr;
      if (!whole) {
        // A later segment with both trailer flags set is dropped without reaching reassembly. It
        // counts as handled, hence the free and the success result.
        if ((h->pduType == PDUTYPE_SEG_INVOKE || h->pduType == PDUTYPE_SEG_RESULT) &&
            h->h1.comm.fGtr && h->h1.comm.fTtr) {
          WtpFree(pPdu, fBuf, WTP_POOL_RCV);
          return WTP_RESULT_OK;
        }
        SysDebugPrintf(WTP_DEBUG_INFO, "WtpDecodePdu: Segmented PDU\n");
        const UINT32 result = WtpReassemble(sourceSocket, destSocket, pPdu, length, fBuf, h, tpis);
        if (result == WTP_RESULT_OK && !fBuf) MemFree(pPdu);
        return result;
      }
      SysDebugPrintf(WTP_DEBUG_INFO, "WtpDecodePdu: Not Segmented PDU\n");
      if (h->pduType == PDUTYPE_RESULT && toInitiator) {
        // A Result is at least one octet of user data or TPIs behind its
        // header; a bare header is malformed and stays with the caller,
        // which releases it.
        if (length == headerLen) {
          SysDebugPrintf(WTP_DEBUG_ERR, "WtpDecodePdu: Result without data\n");
          return WTP_ERR_BAD_ARG;
        }
        // The direction bit has done its work in choosing the role, and the initiator's handler is
        // given the TID without it.
        h->transactionId &= static_cast<TransactionId>(~WTP_TID_RESPONDER);
        const UINT32 result = WtpIRcvResult(sourceSocket, destSocket, pPdu + headerLen,
                                            length - headerLen, fBuf, h, tpis);
        // The handler received a pointer behind the header, which cannot be passed to MemFree, so
        // a heap PDU is freed here by its start. A pool buffer is not released at this point.
        if (result == WTP_RESULT_OK && !fBuf) MemFree(pPdu);
        return result;
      }
      if (h->pduType == PDUTYPE_INVOKE && !toInitiator) {
        const UINT32 result = WtpRRcvInvoke(sourceSocket, destSocket, pPdu + headerLen,
                                            length - headerLen, fBuf, h, tpis);
        // A refused Invoke stays with the caller, which releases it.
        if (result != WTP_RESULT_OK) return result;
        if (!fBuf) MemFree(pPdu);
        return WTP_RESULT_OK;
      }
      // This is reached by an Invoke with the responder bit set or a Result without it, which fit
      // neither role.
      SysDebugPrintf(WTP_DEBUG_ERR, "WtpDecodePdu: Wrong PduType %d\n", h->pduType);
      return WTP_ERR_WRONG_PDU;
    }
    case PDUTYPE_ACK:
      if (toInitiator) {
        h->transactionId &= static_cast<TransactionId>(~WTP_TID_RESPONDER);
        // The Ack handlers get the whole PDU with its header, and nothing is released here, unlike
        // in the Abort branch below.
        return WtpIRcvAck(sourceSocket, destSocket, pPdu, length, fBuf, h, tpis);
      }
      return WtpRRcvAck(sourceSocket, destSocket, pPdu, length, fBuf, h, tpis);
    case PDUTYPE_ABORT: {
      UINT32 result = WTP_RESULT_OK;
      if (toInitiator) {
        h->transactionId &= static_cast<TransactionId>(~WTP_TID_RESPONDER);
        result = WtpIRcvAbort(sourceSocket, destSocket, h);
      } else {
        result = WtpRRcvAbort(sourceSocket, destSocket, h);
      }
      if (result == WTP_RESULT_OK) WtpFree(pPdu, fBuf, WTP_POOL_RCV);
      return result;
    }
    case PDUTYPE_NACK:
      return HandleNack(*h, pPdu, fBuf, sourceSocket, destSocket);
    default:
      return AbortBadType(pPdu, length, sourceSocket, destSocket);
  }
}

}  // namespace

// Null takes the registration back; sends from ports that are not secure are unaffected.
void WtpSetSecureSend(WtpSecureSend send) { gSecureSend = send; }

// Data from the secure transport follows the same path as a plain datagram, including the split
// into PDUs.
void WtpSecUnitdataInd(Socket sourceSocket, Socket destSocket, UINT8* pUserData, UINT32 length,
                       BOOL fBuf) {
  WtpTUnitdataInd(sourceSocket, destSocket, pUserData, length, fBuf);
}

// Takes over the datagram once the argument checks have passed. If one of them fails, nothing is
// freed.
void WtpTUnitdataInd(Socket sourceSocket, Socket destSocket, UINT8* pUserData, UINT32 length,
                     BOOL fBuf) {
  if (!REQUIRE(pUserData != NULL) || !REQUIRE(length != 0) ||
      !REQUIRE_TEXT(fBuf == TRUE || fBuf == FALSE, "fBuf == TRUE || fBuf ==FALSE")) {
    return;
  }
  // A first octet of zero marks a concatenation. Otherwise the datagram is one PDU, and it is
  // freed here only if WtpDecodePdu refused it.
  if (pUserData[0] != 0) {
    SysDebugPrintf(WTP_DEBUG_INFO, "WtpTUnitdataInd: This is Not Concatenated PDU\n");
    if (WtpDecodePdu(sourceSocket, destSocket, pUserData, length, fBuf) != WTP_RESULT_OK) {
      WtpFree(pUserData, fBuf, WTP_POOL_RCV);
    }
    return;
  }
  // The walk steps from prefix to prefix. In a datagram of 9 octets with two PDUs of 3 octets, the
  // prefixes are at offsets 1 and 5, and offset 9 ends the loop.
  UINT32 offset = 1;
  while (offset < length) {
    UINT32 pduLength = pUserData[offset];
    UINT32 prefix = 1;
    if ((pUserData[offset] & 0x80) != 0) {
      // The second length octet must lie inside the datagram before it is read.
      if (offset + 1 >= length) break;
      SysDebugPrintf(WTP_DEBUG_INFO, "WtpTUnitdataInd: Length Field is 2 bytes\n");
      pduLength = ((pUserData[offset] & 0x7F) << 8) | pUserData[offset + 1];
      prefix = 2;
    }
    if (pduLength == 0) {
      SysDebugPrintf(WTP_DEBUG_INFO, "WtpTUnitdataInd: Concatenated Pdu Length is Zero.\n");
      break;
    }
    // A length that runs past the datagram ends the walk: nothing behind
    // the datagram is read.
    if (pduLength > length - offset - prefix) {
      SysDebugPrintf(WTP_DEBUG_ERR, "WtpTUnitdataInd: Concatenated Pdu Length too long.\n");
      break;
    }
    // Each PDU gets its own heap copy because the handlers release PDUs one by one, while the
    // datagram is a single block. This is why FALSE is passed for fBuf below. A zero length was
    // ruled out above, so null means that memory ran out.
    UINT8* copy = WtpCopy(pUserData + offset + prefix, pduLength);
    if (copy == nullptr) {
      SysDebugPrintf(WTP_DEBUG_ERR, "WtpTUnitdataInd: MemAlloc failed.\n");
      break;
    }
    // A refused PDU is freed and the walk goes on, so one bad PDU does not cost the ones behind
    // it.
    if (WtpDecodePdu(sourceSocket, destSocket, copy, pduLength, FALSE) != WTP_RESULT_OK) {
      MemFree(copy);
    }
    offset += prefix + pduLength;
  }
  // This is also reached after a break, so the datagram is released once however the walk ended.
  WtpFree(pUserData, fBuf, WTP_POOL_RCV);
}

void WtpTUnitdataRefusedInd(Socket sourceSocket, Socket destSocket, const UINT8* pHead,
                            UINT32 headLen, UINT32 datagramLen) {
  // The first PDU of the datagram names the transaction (behind the
  // concatenation prefix when there is one).
  UINT32 at = 0;
  // The offset skips the zero octet and the prefix: 2 for a one-octet prefix, 3 when the top bit
  // of the next octet announces two.
  if (pHead != nullptr && headLen > 0 && pHead[0] == 0)
    at = (headLen > 1 && pHead[1] & 0x80) ? 3 : 2;
  // Three octets are needed from there: one with the type and two with the TID.
  if (pHead == nullptr || headLen < at + 3) {
    SysDebugPrintf(WTP_DEBUG_ERR, "WtpTUnitdataRefusedInd: datagram of %u octets dropped\n",
                   static_cast<unsigned>(datagramLen));
    return;
  }
  // The type is in the four bits below the top one: 0x18 gives 3. It is used only in the trace.
  const UINT8 type = static_cast<UINT8>((pHead[at] >> 3) & 0x0F);
  const TransactionId tid = static_cast<TransactionId>((pHead[at + 1] << 8) | pHead[at + 2]);
  INT16 iTr = -1;
  bool found = false;
  if ((tid & WTP_TID_RESPONDER) != 0) {
    found = WtpFindTr(static_cast<TransactionId>(tid & ~WTP_TID_RESPONDER), destSocket,
                      sourceSocket, &iTr);
  } else {
    found = WtpFindTr(static_cast<TransactionId>(tid + WTP_TID_RESPONDER), sourceSocket, destSocket,
                      &iTr);
  }
  if (!found) {
    SysDebugPrintf(WTP_DEBUG_ERR,
                   "WtpTUnitdataRefusedInd: datagram of %u octets (PDU type %u, TID 0x%x) for no "
                   "transaction dropped\n",
                   static_cast<unsigned>(datagramLen), static_cast<unsigned>(type), tid);
    return;
  }
  const UINT16 handle = static_cast<UINT16>(iTr);
  WtpEntity& e = aWtp[iTr];
  SysDebugPrintf(WTP_DEBUG_ERR,
                 "WtpTUnitdataRefusedInd: datagram of %u octets for aWtp[%d] is over the receive "
                 "buffer: transaction aborted\n",
                 static_cast<unsigned>(datagramLen), iTr);
  WtpAbortTransaction(handle);
  WtpSendAbort(handle, e.trId, ABORTTYPE_PROVIDER, ABORTCODE_P_MESSAGE_TOO_LARGE);
  WtpUpAbortInd(ABORTCODE_P_MESSAGE_TOO_LARGE, handle);
}

// The caller keeps the PDU unless the result is WTP_RESULT_OK. An unknown type leads to an Abort
// to the peer, while other header errors are simply returned.
UINT32 WtpDecodePdu(Socket sourceSocket, Socket destSocket, UINT8* pPdu, UINT32 length, BOOL fBuf) {
  if (!REQUIRE(pPdu != NULL) || !REQUIRE(length != 0) ||
      !REQUIRE_TEXT(fBuf == TRUE || fBuf == FALSE, "fBuf == TRUE || fBuf ==FALSE")) {
    return WTP_ERR_BAD_ARG;
  }
  FHeader h;
  UINT32 headerLen = 0;
  const UINT32 decoded = WtpDecodeFHeader(pPdu, length, &h, &headerLen);
  if (decoded == WTP_ERR_WRONG_PDU) return AbortBadType(pPdu, length, sourceSocket, destSocket);
  if (decoded != WTP_RESULT_OK) return decoded;

  AllTpi tpis;
  // Route and WtpFreeAllTpi get this list even when the PDU has no TPIs, so it must be a valid
  // empty one.
  std::memset(&tpis, 0, sizeof tpis);
  if (h.fCon) {
    // The header announces TPIs, but nothing follows it.
    if (headerLen >= length) return WTP_ERR_BAD_ARG;
    const UINT32 result = WtpDecodeAllTpi(pPdu + headerLen, length - headerLen, &tpis);
    if (result != WTP_RESULT_OK) return result;
  }
  const UINT32 result = Route(sourceSocket, destSocket, pPdu, length, fBuf, &h, headerLen, &tpis);
  // The handlers copy what they keep of the TPIs.
  WtpFreeAllTpi(&tpis);
  return result;
}

// The timer is killed first, so that it cannot fire for a slot that is later reused. The addresses
// and iTr stay in the slot; WtpSendAll still reads iTr after this call.
void WtpEmptyQueue(Queue* q) {
  if (q->timerId != -1) {
    WapKillTimer(q->timerId);
    q->timerId = -1;
  }
  if (q->pConcatPdu != nullptr) MemFree(q->pConcatPdu);
  q->pConcatPdu = nullptr;
  q->length = 0;
  q->fUsed = FALSE;
}

// Before a PDU goes out, slots waiting for the same pair of addresses are looked at, and what they
// hold is dropped as a duplicate, joined to the PDU, sent ahead of it or left for its timer.
UINT32 WtpSendAll(Socket sourceSocket, Socket destSocket, UINT16 iTr, UINT8* pData, UINT32 length,
                  BOOL fBuf) {
  if (!REQUIRE(pData != NULL) || !REQUIRE(length != 0) ||
      !REQUIRE_TEXT(fBuf == TRUE || fBuf == FALSE, "fBuf == TRUE || fBuf ==FALSE")) {
    return WTP_ERR_BAD_ARG;
  }
  for (Queue& q : queue) {
    if (!SamePair(q, sourceSocket, destSocket)) continue;
    SysDebugPrintf(WTP_DEBUG_INFO, "WtpSendAll: There is the PDU to send to same address(in Q)\n");
    // The slot holds just this PDU behind a header of 2 octets, for example 5 octets for a PDU of
    // 3. The queued copy is dropped and the PDU is sent once, by the last line.
    if (q.length == length + 2 && std::memcmp(q.pConcatPdu + 2, pData, length) == 0) {
      WtpEmptyQueue(&q);
      break;
    }
    // Joining needs the free room in front of a PDU in a pool buffer. For other memory the slot is
    // left to its timer.
    if (!fBuf) continue;
    const UINT32 prefix = PrefixSize(length);
    if (q.length + length + prefix <= static_cast<UINT32>(WAP_BUFFER_SIZE)) {
      UINT8* start = pData - prefix - q.length;
      // The PDU must lie in a pool buffer with that much room in front.
      bool room = false;
      for (int i = 0; i < WAP_BUFFER_COUNT; ++i) {
        const UINT8* b = gWAPSendBuffersPool.buffer[i].data;
        if (pData >= b && pData < b + WAP_BUFFER_SIZE) {
          // The room in front must take the slot and the new prefix. For a slot of 5 octets and a
          // PDU of 100, 6 octets are needed and the datagram has 106.
          room = static_cast<UINT32>(pData - b) >= prefix + q.length;
        }
      }
      if (!room) continue;
      SysDebugPrintf(WTP_DEBUG_INFO, "WtpSendAll: Send Both Queing PDU and This PDU together\n");
      WritePrefix(pData - prefix, length);
      // The slot's content, with its leading zero octet, ends exactly where the new prefix begins,
      // so the PDU itself need not move.
      std::memcpy(start, q.pConcatPdu, q.length);
      // The total is taken before WtpEmptyQueue sets the slot's length to 0.
      const UINT32 total = q.length + prefix + length;
      WtpEmptyQueue(&q);
      return SendByPort(sourceSocket, destSocket, iTr, start, total, fBuf);
    }
    SysDebugPrintf(WTP_DEBUG_INFO, "WtpSendAll: Buffer Exceeded => Can't Send together\n");
    UINT32 queuedLength = 0;
    UINT8* queued = SlotDatagram(&q, &queuedLength);
    WtpEmptyQueue(&q);
    // The queued block came from the heap, hence FALSE, and it goes out under the handle it was
    // queued with. Being sent first, it keeps its place ahead of the new PDU.
    SendByPort(sourceSocket, destSocket, q.iTr, queued, queuedLength, FALSE);
  }
  return SendByPort(sourceSocket, destSocket, iTr, pData, length, fBuf);
}

// Past the argument checks the data is released here on success and failure alike, since the slot
// keeps a copy. The caller must not touch it afterwards.
UINT32 WtpQueue(Socket sourceSocket, Socket destSocket, UINT16 iTr, UINT8* pData, UINT32 length,
                BOOL fBuf) {
  if (!REQUIRE(pData != NULL) || !REQUIRE(length != 0) ||
      !REQUIRE_TEXT(fBuf == TRUE || fBuf == FALSE, "fBuf == TRUE || fBuf ==FALSE")) {
    return WTP_ERR_BAD_ARG;
  }
  const UINT32 prefix = PrefixSize(length);
  for (int i = 0; i < WTP_MAX_QUEUE; ++i) {
    Queue& q = queue[i];
    if (!SamePair(q, sourceSocket, destSocket)) continue;
    SysDebugPrintf(WTP_DEBUG_INFO, "WtpQueue: queue[%d].fUsed == TRUE\n", i);
    // A PDU that is already waiting is not added again, but the call still succeeds. The timer is
    // not restarted for an added PDU either, so the first one in the slot sets the longest wait.
    if (!SlotHolds(q, pData, length)) {
      // The block grows with what it holds.
      auto* grown = static_cast<UINT8*>(MemReAlloc(q.pConcatPdu, q.length + prefix + length));
      if (grown == nullptr) {
        WtpFree(pData, fBuf, WTP_POOL_SEND);
        return WTP_ERR_NO_MEMORY;
      }
      q.pConcatPdu = grown;
      // The prefix goes at the old end, and the length grows by its size, so the copy below lands
      // right behind it.
      q.length += WritePrefix(grown + q.length, length);
      std::memcpy(grown + q.length, pData, length);
      q.length += length;
      q.iTr = iTr;
    }
    WtpFree(pData, fBuf, WTP_POOL_SEND);
    SysDebugPrintf(WTP_DEBUG_INFO, "WtpQueue: Queuing Data queue[%d]\n", i);
    return WTP_RESULT_OK;
  }
  for (int i = 0; i < WTP_MAX_QUEUE; ++i) {
    Queue& q = queue[i];
    if (q.fUsed) continue;
    const UINT32 need = 1 + prefix + length;
    auto* block = static_cast<UINT8*>(MemAlloc(need > QUEUE_BLOCK_MIN ? need : QUEUE_BLOCK_MIN));
    if (block == nullptr) {
      SysDebugPrintf(WTP_DEBUG_ERR, "WtpQueue: Alloc Buffer\n");
      WtpFree(pData, fBuf, WTP_POOL_SEND);
      return WTP_ERR_NO_MEMORY;
    }
    if (q.pConcatPdu != nullptr) MemFree(q.pConcatPdu);
    q.pConcatPdu = block;
    q.fUsed = TRUE;
    q.sourceSocket = sourceSocket;
    q.destSocket = destSocket;
    // This octet tells a receiver that length prefixes follow, as WtpTUnitdataInd expects.
    // UnframeSlot removes it if the PDU stays alone.
    block[0] = 0x00;
    q.length = 1 + WritePrefix(block + 1, length);
    std::memcpy(block + q.length, pData, length);
    q.length += length;
    WtpFree(pData, fBuf, WTP_POOL_SEND);
    q.iTr = iTr;
    const UINT32 wait =
        (iTr < WTP_MAX_TRANSACTION && aWtp[iTr].classType == CLASSTYPE_1) ? INTV_S_A : INTV_L_A;
    q.timerId = WapSetTimer(wait, WtpSendQueue);
    // Without a timer nothing would flush the slot, so it is emptied and the PDU is lost; the
    // caller learns this from the result. The id is set to -1 first so that WtpEmptyQueue does not
    // kill an invalid timer.
    if (q.timerId == WAP_TIMER_ERROR) {
      SysDebugPrintf(WTP_DEBUG_ERR, "TERRCHECK ERR = (0x%x)\n", WAP_TIMER_ERROR);
      q.timerId = -1;
      WtpEmptyQueue(&q);
      return static_cast<UINT32>(WAP_TIMER_ERROR);
    }
    SysDebugPrintf(WTP_DEBUG_INFO,
                   "WtpQueue: WapSetTimer(%d) queue[%d].timerId=%ld => WtpSendQueue\n", wait, i,
                   static_cast<long>(q.timerId));
    return WTP_RESULT_OK;
  }
  SysDebugPrintf(WTP_DEBUG_ERR, "WtpQueue: Wtp TR_MAX_EXCEEDED\n");
  // No slot has these addresses and none is free. The PDU is dropped, not sent directly.
  WtpFree(pData, fBuf, WTP_POOL_SEND);
  return WTP_ERR_NO_ENTITY;
}

// Sends what a slot holds when no later PDU took it along. The timer id is the only link to the
// slot.
void WtpSendQueue(TimerId timerId, UINT32) {
  for (Queue& q : queue) {
    if (!q.fUsed || q.timerId != timerId) continue;
    q.timerId = -1;  // expired
    UINT32 length = 0;
    UINT8* block = SlotDatagram(&q, &length);
    const Socket src = q.sourceSocket;
    const Socket dst = q.destSocket;
    const UINT16 iTr = q.iTr;
    // The slot is emptied before the send, so it can be used again while the send runs. The block
    // was detached by SlotDatagram, and the addresses and handle are local copies.
    WtpEmptyQueue(&q);
    if (src.port == PORT_SECURE_BROWSER) {
      SendSecure(src, dst, block, length, FALSE);
    } else {
      SendPlain(src, dst, block, length, FALSE, WdpIndexOf(iTr));
    }
    return;
  }
  SysDebugPrintf(WTP_DEBUG_ERR, "WtpSendQueue: Not Found TimerId = %ld\n",
                 static_cast<long>(timerId));
}
