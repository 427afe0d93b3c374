// The WTP wire codec: fixed headers of the seven PDU types and the four
// kinds of TPI in their short and long forms, both ways. Encoders write in
// front of the running PDU and never past one transmit buffer; decoders
// never read past the datagram they are given.
#include <cstring>

#include "MemMgr.h"
#include "WtpInternal.h"

namespace {

constexpr UINT8 CON_BIT = 0x80;
constexpr UINT8 LEN_BIT = 0x04;
// A short TPI keeps its data length in the low two bits of its first octet, hence 3; a long one
// gives it a whole octet of its own, hence 255.
constexpr UINT32 SHORT_TPI_MAX_DATA = 3;
constexpr UINT32 LONG_TPI_MAX_DATA = 255;

BOOL Flag(UINT8 octet, int bit) { return ((octet >> bit) & 1) ? TRUE : FALSE; }

// Room for n more octets in front of a running PDU of *pLength octets.
bool HasRoom(const UINT32* pLength, UINT32 n) {
  // The first test must come first: with *pLength above WAP_BUFFER_SIZE the unsigned subtraction
  // in the second would wrap to a huge number and let the write through.
  return *pLength <= static_cast<UINT32>(WAP_BUFFER_SIZE) &&
         n <= static_cast<UINT32>(WAP_BUFFER_SIZE) - *pLength;
}

// Copies n octets in front of the running PDU and returns the new length.
UINT32 Prepend(UINT8* pEnd, UINT32* pLength, const UINT8* octets, UINT32 n) {
  // pEnd points one past the last octet of the PDU, which grows towards lower addresses. With
  // *pLength 10 and n 4, the octets land at pEnd - 14 to pEnd - 11, directly before the ten
  // already there. Callers check HasRoom first, as nothing is checked here.
  std::memcpy(pEnd - *pLength - n, octets, n);
  *pLength += n;
  return *pLength;
}

// The copy belongs to the caller. Both callers skip the call for zero octets, so a null result
// means only that memory ran out.
UINT8* CopyToHeap(const UINT8* pData, UINT32 n) {
  auto* p = static_cast<UINT8*>(MemAlloc(n));
  if (p != nullptr) std::memcpy(p, pData, n);
  return p;
}

// Fills an option TPI from a 4-octet big-endian value.
UINT32 MakeOptionHeader(VHeader* pVHeader, UINT8 option, const UINT8* value, UINT32* pLen,
                        const char* failLine) {
  // Leading zero octets are dropped, so the value travels in as few octets as it needs. 1400 is 00
  // 00 05 78: skip is 2, kept 2, dataLen 3 and *pLen 4 (one header octet, the option identity, two
  // value octets). From three kept octets on, dataLen passes 3 and the long form adds an octet to
  // *pLen.
  UINT32 skip = 0;
  while (skip < 4 && value[skip] == 0) ++skip;
  const UINT32 kept = 4 - skip;
  // A value of zero keeps no octet: pData stays null, dataLen is 1 for the identity alone, and
  // ReadOptionValue turns such an empty value back into 0.
  UINT8* pData = nullptr;
  if (kept > 0) {
    pData = CopyToHeap(value + skip, kept);
    if (pData == nullptr) {
      SysDebugPrintf(WTP_DEBUG_ERR, "%s", failLine);
      return WTP_ERR_NO_MEMORY;
    }
  }
  // The header is filled only once the copy exists, so a failed call leaves it and *pLen as they
  // were. A pData already in the header is overwritten, not freed.
  pVHeader->tpiType = TPITYPE_OPTION;
  pVHeader->tpi.optTpiType = option;
  pVHeader->pData = pData;
  pVHeader->dataLen = kept + 1;
  *pLen = kept + 2 + (kept + 1 > SHORT_TPI_MAX_DATA ? 1 : 0);
  return WTP_RESULT_OK;
}

}  // namespace

// Zero stands for an unknown type, and both the encoder and the decoder refuse a PDU on it. For a
// Nack, 4 covers the fixed part only; the list of missing packet numbers comes on top.
UINT32 WtpFixedHeaderSize(UINT8 pduType) {
  switch (pduType) {
    case PDUTYPE_RESULT:
    case PDUTYPE_ACK:
      return 3;
    case PDUTYPE_INVOKE:
    case PDUTYPE_ABORT:
    case PDUTYPE_SEG_INVOKE:
    case PDUTYPE_SEG_RESULT:
    case PDUTYPE_NACK:
      return 4;
    default:
      return 0;
  }
}

// Because the PDU grows from its end, this call comes after those that put the user data and the
// TPIs in place. It returns the new total length, or 0 on refusal; each refusal comes before the
// first write, so *pLength is then unchanged.
UINT32 WtpEncodePdu(const FHeader* pFHeader, UINT8* pEnd, UINT32* pLength) {
  if (!REQUIRE(pFHeader != NULL) || !REQUIRE(pEnd != NULL) || !REQUIRE(pLength != NULL)) {
    return 0;
  }
  const UINT32 size = WtpFixedHeaderSize(pFHeader->pduType);
  if (size == 0) return 0;
  const UINT8 type = pFHeader->pduType;
  UINT32 nMissing = 0;
  if (type == PDUTYPE_NACK) {
    nMissing = pFHeader->h2.nack.missingPacketNum;
    if (nMissing > 0 && pFHeader->h2.nack.pMissingPSN == NULL) return 0;
  }
  if (!HasRoom(pLength, size + nMissing)) return 0;

  // The header as one word: CON at bit 31, type at 30..27, the type's
  // bits at 26..24, TID at 23..8, the fourth octet at 7..0.
  UINT32 word = (pFHeader->fCon ? 0x80000000u : 0u) | (static_cast<UINT32>(type & 0x0F) << 27) |
                (static_cast<UINT32>(pFHeader->transactionId) << 8);
  switch (type) {
    case PDUTYPE_INVOKE:
    case PDUTYPE_RESULT:
    case PDUTYPE_SEG_INVOKE:
    case PDUTYPE_SEG_RESULT:
      word |= (pFHeader->h1.comm.fGtr ? 0x04000000u : 0u) |
              (pFHeader->h1.comm.fTtr ? 0x02000000u : 0u) |
              (pFHeader->h1.comm.fRid ? 0x01000000u : 0u);
      if (type == PDUTYPE_INVOKE) {
        // Version 0 and TIDnew 0 always; U/P and the class as given.
        word |= (pFHeader->h2.invoke.fUp ? 0x10u : 0u) | (pFHeader->h2.invoke.tcl & 0x03u);
      } else if (type != PDUTYPE_RESULT) {
        word |= pFHeader->h2.packetSeqNum;
      }
      break;
    case PDUTYPE_ACK:
      word |= (pFHeader->h1.ack.tidFlag ? 0x04000000u : 0u) |
              (pFHeader->h1.ack.fRid ? 0x01000000u : 0u);
      break;
    case PDUTYPE_ABORT:
      word |= (static_cast<UINT32>(pFHeader->h1.abortType & 0x07) << 24) | pFHeader->h2.abortCode;
      break;
    case PDUTYPE_NACK:
      word |= (pFHeader->h1.comm.fRid ? 0x01000000u : 0u) | nMissing;
      break;
    default:
      break;
  }
  // The list goes in first because whatever is written later stands in front of it: on the wire
  // the header precedes the list.
  if (nMissing > 0) Prepend(pEnd, pLength, pFHeader->h2.nack.pMissingPSN, nMissing);
  const UINT8 octets[4] = {static_cast<UINT8>(word >> 24), static_cast<UINT8>(word >> 16),
                           static_cast<UINT8>(word >> 8), static_cast<UINT8>(word)};
  // Only the first size octets are copied, so for the three-octet Result and Ack the lowest octet
  // of the word is dropped.
  return Prepend(pEnd, pLength, octets, size);
}

// Where a PDU carries several TPIs, the last on the wire has to be encoded first. As in
// WtpEncodePdu, 0 means refused with nothing written, and otherwise the result is the running
// length of the whole PDU, not the size of this TPI.
UINT32 WtpEncodeTpi(const VHeader* pVHeader, UINT8* pEnd, UINT32* pLength) {
  if (!REQUIRE(pVHeader != NULL) || !REQUIRE(pEnd != NULL) || !REQUIRE(pLength != NULL)) {
    return 0;
  }
  UINT8 data[2] = {0, 0};
  const UINT8* body = nullptr;  // the data behind the option identity
  UINT32 bodyLen = 0;
  UINT32 dataLen = 0;  // the TPI's length field
  bool hasOptionId = false;
  switch (pVHeader->tpiType) {
    case TPITYPE_ERROR:
      data[0] = static_cast<UINT8>((pVHeader->tpi.err.errTpiType << 4) |
                                   (pVHeader->tpi.err.badTpiType & 0x0F));
      data[1] = pVHeader->tpi.err.unknownContent;
      body = data;
      // The second octet, the unknown content, is sent for that one error type; the others carry
      // just the packed type octet.
      bodyLen = dataLen = (pVHeader->tpi.err.errTpiType == ETPI_TYPE_UNKNOWN_CONTENT) ? 2 : 1;
      break;
    case TPITYPE_INFO:
      body = pVHeader->pData;
      bodyLen = dataLen = pVHeader->dataLen;
      break;
    case TPITYPE_OPTION:
      // dataLen counts the option identity in front of the value.
      if (pVHeader->dataLen == 0) return 0;
      hasOptionId = true;
      body = pVHeader->pData;
      bodyLen = pVHeader->dataLen - 1;
      dataLen = pVHeader->dataLen;
      break;
    case TPITYPE_PSN:
      data[0] = pVHeader->tpi.psn;
      body = data;
      bodyLen = dataLen = 1;
      break;
    default:
      return 0;
  }
  // The length field of the long form is a single octet, so more than 255 cannot be expressed.
  // This also rejects a body that has a length but no pointer.
  if (dataLen > LONG_TPI_MAX_DATA || (bodyLen > 0 && body == NULL)) return 0;
  const bool isLong = dataLen > SHORT_TPI_MAX_DATA;
  const UINT32 headerLen = isLong ? 2 : 1;
  if (!HasRoom(pLength, headerLen + dataLen)) return 0;

  // Written back to front: value, then option identity, then header, which gives header, identity,
  // value on the wire.
  if (bodyLen > 0) Prepend(pEnd, pLength, body, bodyLen);
  if (hasOptionId) Prepend(pEnd, pLength, &pVHeader->tpi.optTpiType, 1);
  UINT8 header[2];
  // First octet: CON at bit 7, the TPI identity at 6..3, the long-form mark at bit 2. A dataLen of
  // 3 goes into bits 1..0; a dataLen of 4 sets LEN_BIT and moves to the second octet.
  header[0] =
      static_cast<UINT8>((pVHeader->fCon ? CON_BIT : 0) | ((pVHeader->tpiType & 0x0F) << 3));
  if (isLong) {
    header[0] |= LEN_BIT;
    header[1] = static_cast<UINT8>(dataLen);
  } else {
    header[0] |= static_cast<UINT8>(dataLen);
  }
  return Prepend(pEnd, pLength, header, headerLen);
}

// The value comes from maMaxRcvUnit, which WtpSetMaxRcvUnit stores in network order. mfMaxRcvUnit
// is not consulted here, and fCon is left for the caller to set.
UINT32 WtpMakeMRUHeader(VHeader* pVHeader, UINT32* pLen) {
  if (!REQUIRE_TEXT(pVHeader != NULL, "pMRUHeader != NULL") || !REQUIRE(pLen != NULL)) {
    return WTP_ERR_BAD_ARG;
  }
  return MakeOptionHeader(pVHeader, OTPI_TYPE_MRU, maMaxRcvUnit, pLen,
                          "WtpMakeMRUHeader: MemAlloc failed.\n");
}

UINT32 WtpMakeMGHeader(VHeader* pVHeader, UINT32* pLen) {
  if (!REQUIRE_TEXT(pVHeader != NULL, "pMGHeader != NULL") || !REQUIRE(pLen != NULL)) {
    return WTP_ERR_BAD_ARG;
  }
  return MakeOptionHeader(pVHeader, OTPI_TYPE_MG, maMaxGroupSize, pLen,
                          "WtpMakeMGHeader: MemAlloc failed.\n");
}

UINT32 WtpMakeTMSHeader(VHeader* pVHeader, UINT32 length, UINT32* pLen) {
  if (!REQUIRE_TEXT(pVHeader != NULL, "pTMSHeader != NULL") || !REQUIRE(length != 0) ||
      !REQUIRE(pLen != NULL)) {
    return WTP_ERR_BAD_ARG;
  }
  const UINT8 value[4] = {static_cast<UINT8>(length >> 24), static_cast<UINT8>(length >> 16),
                          static_cast<UINT8>(length >> 8), static_cast<UINT8>(length)};
  const UINT32 result = MakeOptionHeader(pVHeader, OTPI_TYPE_TMS, value, pLen,
                                         "WtpMakeTMSHeader: MemAlloc failed.\n");
  // This builder alone clears fCon, marking the TPI as the last one of its PDU; the MRU and MG
  // builders do not touch it.
  if (result == WTP_RESULT_OK) pVHeader->fCon = FALSE;
  return result;
}

// *pHeaderLen is set only on success and tells where the TPIs or the data begin; on failure after
// the argument checks it is 0, though some fields of the header may already be filled.
UINT32 WtpDecodeFHeader(const UINT8* pPdu, UINT32 length, FHeader* pFHeader, UINT32* pHeaderLen) {
  if (!REQUIRE(pPdu != NULL) || !REQUIRE(pFHeader != NULL) || !REQUIRE(pHeaderLen != NULL)) {
    return WTP_ERR_BAD_ARG;
  }
  std::memset(pFHeader, 0, sizeof(*pFHeader));
  *pHeaderLen = 0;
  if (length < 1) return WTP_ERR_BAD_ARG;
  const UINT8 first = pPdu[0];
  const UINT8 type = static_cast<UINT8>((first >> 3) & 0x0F);
  UINT32 size = WtpFixedHeaderSize(type);
  if (size == 0) return WTP_ERR_WRONG_PDU;
  if (length < size) return WTP_ERR_BAD_ARG;

  pFHeader->fCon = Flag(first, 7);
  pFHeader->pduType = type;
  pFHeader->transactionId = static_cast<TransactionId>((pPdu[1] << 8) | pPdu[2]);
  const UINT8 fourth = size == 4 ? pPdu[3] : 0;
  switch (type) {
    case PDUTYPE_ACK:
      pFHeader->h1.ack.tidFlag = static_cast<UINT8>(Flag(first, 2));
      pFHeader->h1.ack.fRid = Flag(first, 0);
      break;
    case PDUTYPE_ABORT:
      pFHeader->h1.abortType = static_cast<UINT8>(first & 0x07);
      pFHeader->h2.abortCode = fourth;
      break;
    case PDUTYPE_NACK:
      pFHeader->h1.comm.fRid = Flag(first, 0);
      pFHeader->h2.nack.missingPacketNum = fourth;
      // length is at least size here, so the subtraction cannot wrap. A count of 5 with only 3
      // octets behind the header is refused.
      if (length - size < fourth) return WTP_ERR_BAD_ARG;
      // The list is not copied: the pointer leads into the datagram and is good only as long as
      // that buffer lives.
      pFHeader->h2.nack.pMissingPSN = fourth > 0 ? const_cast<UINT8*>(pPdu + 4) : nullptr;
      size += fourth;
      break;
    default:  // Invoke, Result, Segmented Invoke and Result
      pFHeader->h1.comm.fGtr = Flag(first, 2);
      pFHeader->h1.comm.fTtr = Flag(first, 1);
      pFHeader->h1.comm.fRid = Flag(first, 0);
      if (type == PDUTYPE_INVOKE) {
        pFHeader->h2.invoke.version = static_cast<UINT8>(fourth >> 6);
        pFHeader->h2.invoke.fTidNew = Flag(fourth, 5);
        pFHeader->h2.invoke.fUp = Flag(fourth, 4);
        pFHeader->h2.invoke.tcl = static_cast<UINT8>(fourth & 0x03);
      } else if (type != PDUTYPE_RESULT) {
        pFHeader->h2.packetSeqNum = fourth;
      }
      break;
  }
  *pHeaderLen = size;
  return WTP_RESULT_OK;
}

// Decodes the one TPI at pData and appends it to the set. The set is changed only in the last
// steps, so a refused TPI leaves the earlier entries and their count intact for WtpFreeAllTpi.
UINT32 WtpDecodeTpi(const UINT8* pData, UINT32 avail, AllTpi* pAllTpi) {
  if (!REQUIRE(pData != NULL) || !REQUIRE(pAllTpi != NULL)) return WTP_ERR_BAD_ARG;
  // AllTpi holds five TPIs; a PDU with more is refused.
  if (pAllTpi->tpiNum >= WTP_MAX_TPI) {
    SysDebugPrintf(WTP_DEBUG_ERR, "WtpDecodeTpi: more than %d TPIs\n", WTP_MAX_TPI);
    return WTP_ERR_BAD_ARG;
  }
  const bool isLong = avail >= 1 && (pData[0] & LEN_BIT) != 0;
  const UINT32 headerLen = isLong ? 2 : 1;
  // The length octet is read only when the whole header fits; otherwise length is 0 and the next
  // test refuses the TPI.
  const UINT32 length = avail < headerLen ? 0 : (isLong ? pData[1] : (pData[0] & 0x03u));
  if (avail < headerLen || avail - headerLen < length) {
    SysDebugPrintf(WTP_DEBUG_ERR, "WtpDecodeTpi: TPI runs past the datagram\n");
    return WTP_ERR_BAD_ARG;
  }
  const UINT8 first = pData[0];
  const UINT8 identity = static_cast<UINT8>((first >> 3) & 0x0F);
  const UINT8* body = pData + headerLen;

  Tpi entry = {};
  entry.tpiType = identity;
  entry.tpiLenType = isLong ? LONG_TPI : SHORT_TPI;
  entry.tpiLen = static_cast<UINT16>(headerLen + length);
  UINT8 kind = 0;
  const UINT8* copyFrom = nullptr;
  UINT32 copyLen = 0;
  switch (identity) {
    case TPITYPE_ERROR:
      kind = WTP_TPISET_ERROR;
      break;
    case TPITYPE_INFO:
      kind = WTP_TPISET_INFO;
      copyFrom = body;
      copyLen = length;
      break;
    case TPITYPE_OPTION:
      if (length < 1) return WTP_ERR_BAD_ARG;
      // The range test relies on the known option identities being consecutive from OTPI_TYPE_MRU
      // to OTPI_TYPE_NOCACHE. An option outside it has its own result code, apart from that of an
      // unknown TPI.
      if (body[0] < OTPI_TYPE_MRU || body[0] > OTPI_TYPE_NOCACHE) {
        SysDebugPrintf(WTP_DEBUG_ERR, "WtpDecodeTpi: UNKNOWN TPI CONTENT\n");
        return WTP_ERR_UNKNOWN_OPTION;
      }
      kind = WTP_TPISET_OPTION;
      entry.tpiSubType = body[0];
      copyFrom = body + 1;
      copyLen = length - 1;
      break;
    case TPITYPE_PSN:
      if (length < 1) return WTP_ERR_BAD_ARG;
      kind = WTP_TPISET_PSN;
      copyFrom = body;
      copyLen = 1;
      break;
    default:
      SysDebugPrintf(WTP_DEBUG_ERR, "WtpDecodeTpi: TPI = UNKNOWN\n");
      return WTP_ERR_UNKNOWN_TPI;
  }
  if (copyLen > 0) {
    // The data are copied, so the set outlives the datagram. A user of the set may take a copy
    // over by nulling pData, as TakeAckTpis does with exit info.
    entry.pData = CopyToHeap(copyFrom, copyLen);
    if (entry.pData == nullptr) {
      SysDebugPrintf(WTP_DEBUG_ERR, "WtpDecodeTpi: MemAlloc failed.\n");
      return WTP_ERR_NO_MEMORY;
    }
  }
  // For an option this counts the value without its identity, unlike dataLen of a VHeader, which
  // includes it. tpiLen covers the whole TPI with its header.
  entry.dataLen = static_cast<UINT16>(copyLen);
  pAllTpi->totalTpiLen = static_cast<UINT16>(pAllTpi->totalTpiLen + entry.tpiLen);
  pAllTpi->totalTpiType |= kind;
  pAllTpi->aTpi[pAllTpi->tpiNum++] = entry;
  return WTP_RESULT_OK;
}

UINT32 WtpDecodeAllTpi(const UINT8* pData, UINT32 avail, AllTpi* pAllTpi) {
  if (!REQUIRE(pData != NULL) || !REQUIRE(pAllTpi != NULL)) return WTP_ERR_BAD_ARG;
  // Entries from an earlier use are wiped without being freed, so a set that still owns data has
  // to go through WtpFreeAllTpi first.
  std::memset(pAllTpi, 0, sizeof(*pAllTpi));
  bool more = true;
  while (more) {
    // totalTpiLen doubles as the read position: after a TPI of 2 octets and one of 6, the next
    // starts at offset 8.
    const UINT32 offset = pAllTpi->totalTpiLen;
    // CON of this TPI tells whether another follows. If it promises one and the datagram ends, the
    // next round calls WtpDecodeTpi with no octets left, which refuses the PDU.
    more = offset < avail && (pData[offset] & CON_BIT) != 0;
    const UINT32 result = WtpDecodeTpi(pData + offset, avail - offset, pAllTpi);
    if (result != WTP_RESULT_OK) {
      WtpFreeAllTpi(pAllTpi);
      return result;
    }
  }
  return WTP_RESULT_OK;
}

void WtpFreeAllTpi(AllTpi* pAllTpi) {
  if (pAllTpi == NULL) return;
  for (int i = 0; i < pAllTpi->tpiNum && i < WTP_MAX_TPI; ++i) {
    if (pAllTpi->aTpi[i].pData != nullptr) MemFree(pAllTpi->aTpi[i].pData);
  }
  // Clearing the set makes a second call harmless, as it then finds no entries.
  std::memset(pAllTpi, 0, sizeof(*pAllTpi));
}

UINT16 WtpHtons(UINT16 value) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
  return value;
#else
  return static_cast<UINT16>((value >> 8) | (value << 8));
#endif
}

UINT16 WtpNtohs(UINT16 value) { return WtpHtons(value); }

UINT32 WtpHtonl(UINT32 value) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
  return value;
#else
  // 0x11223344 becomes 0x44332211. Swapping twice restores the value, which is why WtpNtohl can
  // simply call this function.
  return (value >> 24) | ((value >> 8) & 0xFF00u) | ((value << 8) & 0xFF0000u) | (value << 24);
#endif
}

UINT32 WtpNtohl(UINT32 value) { return WtpHtonl(value); }
