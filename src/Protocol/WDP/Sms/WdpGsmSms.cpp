// WDP over SMS: datagrams sent as one or more short messages through the
// telephony service, and received short messages (possibly concatenated
// from several) turned back into datagrams for the WDP manager.
#include <cctype>
#include <cstring>

#include "MemMgr.h"
#include "WdpInternal.h"
#include "WdpSms.h"

WdpSmsData gSendData;
WdpSmsData gRcvData[WDP_SMS_RCV_STATES];

namespace {

constexpr int kSendBufSize = 190;
UINT8 gSendBuf[kSendBufSize];
HNetText hNetText = -1;

constexpr int kSingleHeader = 7;  // UDHL + port element
constexpr int kSplitHeader = 12;  // UDHL + port element + 8-bit concatenation element
constexpr int kSingleMaxData = WDP_SMS_MAX_SIZE - kSingleHeader;  // 133
constexpr int kSplitPiece = WDP_SMS_MAX_SIZE - kSplitHeader;      // 128
constexpr int kAddressChars = 20;  // of the telephony record's addresses

WmEventMapEntry __WdpGsmSmsEventMap[] = {
    {EV_CREATE, EV_CREATE, WdpGsmSmsCreateEventHandler},
    {EVGRP_TAPI_BEGIN, EVGRP_TAPI_END, WdpGsmSmsTapiEventHandler},
    {0, 0, nullptr},
};
WmEventHandler gWdpGsmSmsHandler = {EHN_WDPGSMSMS, nullptr, __WdpGsmSmsEventMap};

void FreeSegments(WdpSmsData& d) {
  for (int i = 0; i < WDP_MAX_SAR; ++i) {
    WdpSarStore& s = d.sarInfo.sarStore[i];
    if (s.pData != nullptr) MemFree(s.pData);
    s = WdpSarStore{FALSE, nullptr, 0};
  }
}

// The reset values of a state; `keepRef` keeps the send state's counter of
// split datagrams, which numbers the references of the datagrams one after
// another.
void __WdpGsmSmsDataInitialize(WdpSmsData& d, bool keepRef) {
  const UINT16 ref = d.sarInfo.sarData.refNo;
  d.phase = SMS_PHASE_2;
  d.headerType = BINARY_HEADER;
  d.fSar = 1;
  d.sarInfo.IeId = IEI_SAR;
  d.sarInfo.sarData = WdpSarData{keepRef ? ref : UINT16(0), 0, 0};
  d.sarInfo.sarLen = 0;
  std::memset(&d.wdpAddr, 0, sizeof d.wdpAddr);
  d.wdpAddr.addressType = GSM_SMS_MSISDN;
  d.hGsmSmsTimer = WAP_TIMER_ERROR;
  d.totalLen = d.rcvDataLen = d.sentDataLen = 0;
  d.pSentData = d.pRcvData = nullptr;
  d.pData = nullptr;
}

void StopTimer(WdpSmsData& d) {
  if (d.hGsmSmsTimer != WAP_TIMER_ERROR) WapKillTimer(d.hGsmSmsTimer);
  d.hGsmSmsTimer = WAP_TIMER_ERROR;
}

// A receive state given up: timer stopped, pieces freed, idle.
void Drop(int index) {
  StopTimer(gRcvData[index]);
  __WdpGsmSmsInitEntityByIndex(index);
  gRcvData[index].status = WDP_GSM_SMS_IDLE;
}

void __WdpGsmSmsInit() {
  std::memset(&gSendData, 0, sizeof gSendData);
  __WdpGsmSmsDataInitialize(gSendData, false);
  for (int i = 0; i < WDP_SMS_RCV_STATES; ++i) {
    std::memset(&gRcvData[i], 0, sizeof gRcvData[i]);
    __WdpGsmSmsDataInitialize(gRcvData[i], false);
    gRcvData[i].status = WDP_GSM_SMS_IDLE;
  }
}

void CopyNumber(char* dst, const char* src, size_t max) {
  size_t n = strnlen(src, max);
  std::memcpy(dst, src, n);
  dst[n] = '\0';
}

// An address of the telephony record into a state's address: an
// international number gets its "+".
void TakeAddress(Address& dst, const TapiNetTextAddressInfo& src) {
  std::memset(dst.msisdn, 0, PROTO_MSISDN_ADDR_SIZE);
  char* out = reinterpret_cast<char*>(dst.msisdn);
  size_t at = 0;
  const size_t n = strnlen(src.szAddress, TAPI_NETTEXT_ADDRESS_SIZE);
  if (src.ton == 1 && (n == 0 || src.szAddress[0] != '+')) out[at++] = '+';
  std::memcpy(out + at, src.szAddress, n);
}

bool ContainsKeyword(const UINT8* ud, int len, const char* key, int* pAt) {
  const int k = static_cast<int>(std::strlen(key));
  for (int i = 0; i + k <= len; ++i) {
    int j = 0;
    while (j < k && std::toupper(ud[i + j]) == key[j]) ++j;
    if (j == k) {
      *pAt = i;
      return true;
    }
  }
  return false;
}

// The reference of a binary header's concatenation element, by the scan of
// its leading elements; false when there is none.
bool ScanReference(const UINT8* ud, int len, UINT16* pRef) {
  const int end = 1 + ud[0] < len ? 1 + ud[0] : len;
  int i = 1;
  while (i + 1 < end) {
    const UINT8 iei = ud[i], l = ud[i + 1];
    if (iei == IEI_PORT && l == 4) {
      i += 6;
      continue;
    }
    if (iei == IEI_SAR && l == 3 && i + 2 < end) {
      *pRef = ud[i + 2];
      return true;
    }
    if (iei == IEI_SAR_LONG && l == 4 && i + 3 < end) {
      *pRef = static_cast<UINT16>(ud[i + 2] << 8 | ud[i + 3]);
      return true;
    }
    return false;
  }
  return false;
}

struct TextHeader {
  bool ok;  // the fields fit in the user data
  bool concatenated;
  UINT16 desPort, orgPort;
  UINT16 ref;
  UINT8 total, seq;
  int dataAt;
};

TextHeader __WdpGsmSmsDecodingTextHeader(const UINT8* ud, int len, int keyAt, bool isLong) {
  TextHeader h{};
  int p = keyAt + (isLong ? 6 : 5);
  const int portBytes = isLong ? 4 : 2;
  if (p + 2 * portBytes > len) return h;
  auto port = [&](int at) -> UINT16 {
    return isLong ? static_cast<UINT16>(ud[at + 1] | ud[at + 3] << 8)
                  : static_cast<UINT16>(ud[at] << 8 | ud[at + 1]);
  };
  h.desPort = port(p);
  h.orgPort = port(p + portBytes);
  p += 2 * portBytes;
  if (p >= len) return h;
  if (ud[p] != 0x20) {
    if (p + 7 > len) return h;
    h.concatenated = true;
    h.ref = static_cast<UINT16>(ud[p] << 8 | ud[p + 1]);
    h.total = ud[p + 3];
    h.seq = ud[p + 5];
    p += 6;
  }
  h.dataAt = p + 1;  // the terminator
  h.ok = true;
  return h;
}

int PickState(bool hasRef, UINT16 ref) {
  if (hasRef) {
    for (int i = 0; i < WDP_SMS_RCV_STATES; ++i)
      if (gRcvData[i].status != WDP_GSM_SMS_IDLE && gRcvData[i].sarInfo.sarData.refNo == ref)
        return i;
  }
  for (int i = 0; i < WDP_SMS_RCV_STATES; ++i)
    if (gRcvData[i].status == WDP_GSM_SMS_IDLE) return i;
  return -1;
}

// Hands the complete datagram of receive state `index` to the WDP manager.
void Deliver(int index, UINT8* pData, int length) {
  WdpSmsData& d = gRcvData[index];
  Socket source{};
  source.type = GSM_SMS_MSISDN;
  // "centre:originator", cut to the address field (its last byte the NUL).
  char* out = reinterpret_cast<char*>(source.address.msisdn);
  size_t at = 0;
  auto append = [&](const UINT8* text) {
    const char* t = reinterpret_cast<const char*>(text);
    for (size_t i = 0;
         i < PROTO_MSISDN_ADDR_SIZE && t[i] != '\0' && at + 1 < size_t(PROTO_MSISDN_ADDR_SIZE); ++i)
      out[at++] = t[i];
  };
  append(d.wdpAddr.scAddr.msisdn);
  if (at + 1 < size_t(PROTO_MSISDN_ADDR_SIZE)) out[at++] = ':';
  append(d.wdpAddr.orgAddr.msisdn);
  out[at] = '\0';
  source.port = d.wdpAddr.port.orgPort;
  Socket dest{};
  dest.type = GSM_SMS_MSISDN;
  dest.address = d.wdpAddr.desAddr;
  dest.port = d.wdpAddr.port.desPort;
  StopTimer(d);
  d.status = WDP_GSM_SMS_IDLE;
  __WdpDataInd(source, dest, pData, static_cast<UINT32>(length), FALSE);
  __WdpGsmSmsInitEntityByIndex(index);
}

// Refusals after a state was chosen: the WCMP answer, the state given up.
BOOL RefuseReassembly(int index) {
  __WdpWcmpSendReassemFailMsg(CODE_REASSEM_TIME_EXCEED, &gRcvData[index].wdpAddr, index);
  Drop(index);
  return FALSE;
}
BOOL RefuseParameter(int index, const UINT8* ud, int len) {
  __WdpWcmpSendParaProbMsg(&gRcvData[index].wdpAddr, 1, ud, len, index);
  Drop(index);
  return FALSE;
}

// A piece of a concatenated datagram into its slot; the whole datagram once
// every piece is there.
BOOL TakePiece(int index, const UINT8* data, int length) {
  WdpSmsData& d = gRcvData[index];
  const UINT8 seq = d.sarInfo.sarData.segCnt, total = d.sarInfo.sarData.totalNo;
  // A piece numbered 0 lies in slot 0, which no count of the pieces 1 to
  // total looks at: it is freed with the state and never delivered.
  if (length == 0 || seq >= WDP_MAX_SAR) return RefuseReassembly(index);
  WdpSarStore& slot = d.sarInfo.sarStore[seq];
  auto* copy = static_cast<UINT8*>(MemAlloc(static_cast<UINT32>(length)));
  if (copy == nullptr) return RefuseReassembly(index);
  std::memcpy(copy, data, static_cast<size_t>(length));
  if (slot.pData != nullptr) MemFree(slot.pData);  // a repeated piece replaces the first
  slot = WdpSarStore{TRUE, copy, length};

  int sum = 0;
  bool all = total < WDP_MAX_SAR;
  for (int i = 1; all && i <= total; ++i) {
    if (!d.sarInfo.sarStore[i].bUsed)
      all = false;
    else
      sum += d.sarInfo.sarStore[i].length;
  }
  if (!all) {
    StopTimer(d);
    d.hGsmSmsTimer = WapSetTimer(WDP_SMS_REASSEMBLY_MS, __WdpGsmSmsExpire);
    if (d.hGsmSmsTimer == WAP_TIMER_ERROR)
      SysDebugPrintf(WDP_DEBUG_ERR, "WdpOverSms: no reassembly timer for ref %u\n",
                     static_cast<unsigned>(d.sarInfo.sarData.refNo));
    return TRUE;
  }
  auto* whole = static_cast<UINT8*>(MemAlloc(static_cast<UINT32>(sum)));
  if (whole == nullptr) return RefuseReassembly(index);
  int at = 0;
  for (int i = 1; i <= total; ++i) {
    WdpSarStore& s = d.sarInfo.sarStore[i];
    std::memcpy(whole + at, s.pData, static_cast<size_t>(s.length));
    at += s.length;
    MemFree(s.pData);
    s = WdpSarStore{FALSE, nullptr, 0};
  }
  Deliver(index, whole, sum);
  return TRUE;
}

// Sends the next message of the datagram of the send state.
BOOL SendNext() {
  WdpSmsData& d = gSendData;
  const bool split = d.totalLen > kSingleMaxData;
  const int headerLen = split ? kSplitHeader : kSingleHeader;
  auto* header = static_cast<UINT8*>(MemAlloc(static_cast<UINT32>(headerLen)));
  if (header == nullptr) return FALSE;
  header[0] = static_cast<UINT8>(headerLen - 1);
  header[1] = IEI_PORT;
  header[2] = 4;
  header[3] = static_cast<UINT8>(d.wdpAddr.port.desPort >> 8);
  header[4] = static_cast<UINT8>(d.wdpAddr.port.desPort);
  header[5] = static_cast<UINT8>(d.wdpAddr.port.orgPort >> 8);
  header[6] = static_cast<UINT8>(d.wdpAddr.port.orgPort);
  int piece = d.totalLen - d.sentDataLen;
  if (split) {
    if (piece > kSplitPiece) piece = kSplitPiece;
    header[7] = IEI_SAR;
    header[8] = 3;
    header[9] = static_cast<UINT8>(d.sarInfo.sarData.refNo);
    header[10] = d.sarInfo.sarData.totalNo;
    header[11] = static_cast<UINT8>(d.sentDataLen / kSplitPiece + 1);
  }
  std::memcpy(gSendBuf, header, static_cast<size_t>(headerLen));
  std::memcpy(gSendBuf + headerLen, d.pSentData + d.sentDataLen, static_cast<size_t>(piece));
  MemFree(header);

  static TapiNetText record;
  __WdpGsmSmsSetDefaultTapiValue(&record);
  record.msgType = TAPI_NETTEXT_MSG_WDP;
  record.header.msgStatus = TAPI_NETTEXT_STATUS_SENT;
  CopyNumber(record.header.origAddress.szAddress,
             reinterpret_cast<const char*>(d.wdpAddr.orgAddr.msisdn), kAddressChars);
  CopyNumber(record.header.destAddress.szAddress,
             reinterpret_cast<const char*>(d.wdpAddr.desAddr.msisdn), kAddressChars);
  std::memcpy(record.szData, gSendBuf, static_cast<size_t>(headerLen + piece));
  record.msgLength = static_cast<UINT8>(headerLen + piece);
  HNetText h = -1;
  TapiSendNetText(&record, &h);  // its end comes as TAPI_EVENT_NETTEXT_SENTSTATUS
  d.sentDataLen += piece;
  if (d.sentDataLen >= d.totalLen) __WdpGsmSmsInitEntityByIndex(-1);
  return TRUE;
}

}  // namespace

WmEventHandler* WdpGsmSmsGetInstance() { return &gWdpGsmSmsHandler; }

void __WdpGsmSmsInitEntityByIndex(int index) {
  if (index < 0) {
    if (gSendData.pSentData != nullptr) MemFree(gSendData.pSentData);
    __WdpGsmSmsDataInitialize(gSendData, true);
    return;
  }
  if (index >= WDP_SMS_RCV_STATES) return;
  FreeSegments(gRcvData[index]);
  __WdpGsmSmsDataInitialize(gRcvData[index], false);
}

BOOL WdpGsmSmsCreateEventHandler(WmState*, WmEvent*) {
  __WdpGsmSmsInit();
  __WdpWcmpInitMsg();
  return TapiRegisterClient(TAPI_NETTEXT_WDP, nullptr, TRUE);
}

BOOL WdpGsmSmsTapiEventHandler(WmState* pState, WmEvent* pEvent) {
  const TapiEvent& ev = reinterpret_cast<const TapiClientEvent*>(pEvent)->tapiEvent;
  switch (ev.eventType) {
    case TAPI_EVENT_NETTEXT_INCOM:
      __WdpGsmSmsPushDataInd(pState, &ev);
      break;
    case TAPI_EVENT_NETTEXT_SENTSTATUS:
      __WdpGsmSmsSentDataInd(pState, &ev);
      break;
    case TAPI_EVENT_NETTEXT_CB_INCOM:
    case TAPI_EVENT_NETTEXT_CONNECT:
    case TAPI_EVENT_NETTEXT_ORIG:
      SysDebugPrintf(WDP_DEBUG_INFO, "WdpOverSms: telephony event %u\n",
                     static_cast<unsigned>(ev.eventType));
      break;
    default:
      break;
  }
  return TRUE;
}

void __WdpGsmSmsSetDefaultTapiValue(TapiNetText* p) {
  std::memset(p, 0, sizeof *p);
  p->header.msgRef = 0;
  TapiGetCallbackNumber(&p->header.origAddress);
  TapiGetServiceCenterAddress(&p->header.scAddress);
  char* sc = p->header.scAddress.szAddress;
  if (sc[0] == '0' && sc[1] == '0') {
    // "00" of an international number written as "+": one character less.
    std::memmove(sc + 1, sc + 2, strnlen(sc + 2, TAPI_NETTEXT_ADDRESS_SIZE - 2) + 1);
    sc[0] = '+';
  }
  p->header.priority = TapiGetPriority();
  p->header.bReject = FALSE;
  p->header.bReply = TapiGetReplyPath();
  p->header.bStatusReport = TapiGetNetTextStatusReport();
  p->header.bUDHI = FALSE;
  p->header.msgStatus = TAPI_NETTEXT_STATUS_UNSENT;
  TapiGetDataCodingScheme(&p->header.dcs);
  p->header.dcs.bMsgClassSet = FALSE;
  p->header.dcs.classType = TAPI_NETTEXT_CLASS_NONE;
  p->bearer = TapiNetTextGetPreferredBearer();
  p->nUDH = 0;
  p->msgLength = 0;
  p->header.pid = 0;
  p->header.validity.vpType = TAPI_NETTEXT_VP_NOT_USED;
  p->header.validity.vpValue = 255;
}

BOOL __WdpGsmSmsSendData(const WdpAddrInfo* wpdAddress, const UINT8* pData, INT32 dataLen) {
  WdpSmsData& d = gSendData;
  if (d.sentDataLen != 0) {
    // One message is outstanding at a time: a new datagram waits for no
    // split one.
    SysDebugPrintf(WDP_DEBUG_ERR, "WdpOverSms: a datagram is still being sent\n");
    return FALSE;
  }
  if (pData == nullptr || dataLen <= 0) return FALSE;
  // The later messages of a split datagram go out after the caller has
  // released its buffer: the send state keeps a copy.
  auto* copy = static_cast<UINT8*>(MemAlloc(static_cast<UINT32>(dataLen)));
  if (copy == nullptr) return FALSE;
  std::memcpy(copy, pData, static_cast<size_t>(dataLen));
  if (d.pSentData != nullptr) MemFree(d.pSentData);
  d.wdpAddr = *wpdAddress;
  d.pSentData = copy;
  d.pData = copy;
  d.totalLen = dataLen;
  if (dataLen > kSingleMaxData) {
    ++d.sarInfo.sarData.refNo;
    d.sarInfo.sarData.totalNo = static_cast<UINT8>((dataLen + kSplitPiece - 1) / kSplitPiece);
  }
  if (!SendNext()) {
    __WdpGsmSmsInitEntityByIndex(-1);
    return FALSE;
  }
  return TRUE;
}

BOOL __WdpGsmSmsSentDataInd(WmState*, const TapiEvent* pEvent) {
  WdpSmsData& d = gSendData;
  if (d.sentDataLen == 0 || d.sentDataLen >= d.totalLen) return TRUE;
  if (pEvent->param2 != 0) {
    // A failed message ends the datagram: its remaining messages would
    // arrive without it.
    SysDebugPrintf(WDP_DEBUG_ERR, "WdpOverSms: send failed (%lu), datagram dropped\n",
                   static_cast<unsigned long>(pEvent->param2));
    __WdpGsmSmsInitEntityByIndex(-1);
    return TRUE;
  }
  if (!SendNext()) {
    SysDebugPrintf(WDP_DEBUG_ERR, "WdpOverSms: no memory for the next message\n");
    __WdpGsmSmsInitEntityByIndex(-1);
  }
  return TRUE;
}

BOOL __WdpGsmSmsPushDataInd(WmState*, const TapiEvent* pEvent) {
  static TapiNetText msg;
  hNetText = static_cast<HNetText>(pEvent->param1);
  if (!TapiGetNetTextInfo(TAPI_NETTEXT_MSG_WDP, hNetText, &msg)) return FALSE;
  const UINT8* ud = msg.szData;
  const int len = msg.msgLength < TAPI_NETTEXT_DATA_SIZE ? msg.msgLength : TAPI_NETTEXT_DATA_SIZE;
  if (len == 0) return FALSE;

  int keyAt = 0;
  const bool text = ContainsKeyword(ud, len, "//SCK", &keyAt);
  const bool textLong = text && keyAt + 5 < len && std::toupper(ud[keyAt + 5]) == 'L';
  UINT16 ref = 0;
  bool hasRef = false;
  TextHeader th{};
  if (text) {
    // The pieces of one datagram with text headers meet in one state by the
    // header's own reference.
    th = __WdpGsmSmsDecodingTextHeader(ud, len, keyAt, textLong);
    hasRef = th.ok && th.concatenated;
    ref = th.ref;
  } else {
    hasRef = ScanReference(ud, len, &ref);
  }
  const int index = PickState(hasRef, ref);
  if (index < 0) {
    SysDebugPrintf(WDP_DEBUG_ERR, "WdpOverSms: no free receive state\n");
    return FALSE;
  }
  WdpSmsData& d = gRcvData[index];
  d.status = WDP_GSM_SMS_RECEIVED;
  StopTimer(d);
  TakeAddress(d.wdpAddr.orgAddr, msg.header.origAddress);
  TakeAddress(d.wdpAddr.scAddr, msg.header.scAddress);

  const UINT8* data = nullptr;
  int dataLen = 0;
  if (text) {
    d.headerType = textLong ? TEXT_HEADER_LONG : TEXT_HEADER;
    if (!th.ok) return RefuseParameter(index, ud, len);
    WdpSarData& sar = d.sarInfo.sarData;
    if (sar.totalNo == 0 && sar.segCnt == 0) {
      if (th.desPort == 0 || th.orgPort == 0) {
        __WdpWcmpSendDesUnreachMsg(CODE_PORT_UNREACH, &d.wdpAddr, index);
        Drop(index);
        return FALSE;
      }
      d.wdpAddr.port.desPort = th.desPort;
      d.wdpAddr.port.orgPort = th.orgPort;
    }
    sar = th.concatenated ? WdpSarData{th.ref, th.total, th.seq} : WdpSarData{};
    data = ud + th.dataAt;
    dataLen = len - th.dataAt;
  } else {
    switch (ud[1]) {
      case IEI_SAR:
      case IEI_PORT:
      case IEI_SAR_LONG:
        break;
      case IEI_WCMP: {
        const BOOL r = __WdpWcmpRcvMessage(&d.wdpAddr, ud, len, index);
        Drop(index);
        return r;
      }
      default:
        return RefuseParameter(index, ud, len);
    }
    d.headerType = BINARY_HEADER;
    const int udhl = ud[0];
    if (udhl + 1 > len) return RefuseParameter(index, ud, len);
    WdpSarData& sar = d.sarInfo.sarData;
    bool concatenated = false;
    int i = 1;
    while (i < udhl + 1) {
      const UINT8 iei = ud[i];
      const int l = i + 1 < udhl + 1 ? ud[i + 1] : -1;
      if (iei == IEI_PORT && l == 4 && i + 5 < udhl + 1) {
        d.wdpAddr.port.desPort = static_cast<UINT16>(ud[i + 2] << 8 | ud[i + 3]);
        d.wdpAddr.port.orgPort = static_cast<UINT16>(ud[i + 4] << 8 | ud[i + 5]);
        i += 6;
      } else if ((iei == IEI_SAR && l == 3 && i + 4 < udhl + 1) ||
                 (iei == IEI_SAR_LONG && l == 4 && i + 5 < udhl + 1)) {
        const bool wide = iei == IEI_SAR_LONG;
        const UINT16 r = wide ? static_cast<UINT16>(ud[i + 2] << 8 | ud[i + 3]) : ud[i + 2];
        if (sar.refNo != 0 && sar.refNo != r) return RefuseReassembly(index);
        sar.refNo = r;
        sar.totalNo = ud[i + (wide ? 4 : 3)];
        sar.segCnt = ud[i + (wide ? 5 : 4)];
        concatenated = true;
        i += wide ? 6 : 5;
      } else {
        ++i;
      }
    }
    if (!concatenated) sar = WdpSarData{};
    data = ud + udhl + 1;
    dataLen = len - (udhl + 1);
    if (dataLen > WDP_SMS_MAX_SIZE) {
      __WdpWcmpSendMsgTooBigMsg(WDP_SMS_MAX_SIZE, &d.wdpAddr, index);
      Drop(index);
      return FALSE;
    }
  }

  if (d.sarInfo.sarData.totalNo != 0) return TakePiece(index, data, dataLen);
  if (dataLen == 0) return RefuseParameter(index, ud, len);
  auto* whole = static_cast<UINT8*>(MemAlloc(static_cast<UINT32>(dataLen)));
  if (whole == nullptr) {
    __WdpWcmpSendDesUnreachMsg(CODE_ADDR_UNREACH, &d.wdpAddr, index);
    Drop(index);
    return FALSE;
  }
  std::memcpy(whole, data, static_cast<size_t>(dataLen));
  Deliver(index, whole, dataLen);
  return TRUE;
}

void __WdpGsmSmsExpire(TimerId timerId, UINT32) {
  for (int i = 0; i < WDP_SMS_RCV_STATES; ++i) {
    WdpSmsData& d = gRcvData[i];
    if (d.hGsmSmsTimer == timerId && d.status == WDP_GSM_SMS_RECEIVED) {
      d.hGsmSmsTimer = WAP_TIMER_ERROR;  // it has fired: nothing to stop
      __WdpWcmpSendReassemFailMsg(CODE_REASSEM_TIME_EXCEED, &d.wdpAddr, i);
      Drop(i);
      return;
    }
  }
  SysDebugPrintf(WDP_DEBUG_ERR, "Unknown timer expired\n");
}
