// WCMP over SMS: the control messages with which the SMS bearer tells the
// sender of a short message it could not take why, and the answer to a
// received echo request. Each message goes back as one short message with
// the WCMP element in its user data header.
#include <cstring>

#include "MemMgr.h"
#include "WdpInternal.h"
#include "WdpSms.h"

WdpWcmpInfo gWcmpInfo[WDP_WCMP_INFO_COUNT];

namespace {

constexpr int kBaseLen = 11;  // header length .. the 0 after the address type
constexpr int kAddressChars = 20;

struct TypeFields {
  const UINT8* pData;  // parameter problem: the erroneous data; echo: its data
  int dataLen;
  UINT8 pointer;
  UINT16 maxSize;
  UINT16 idNum, seqNum;
};

// The address block's length for an address type; -1 for a type WCMP does
// not address.
int AddressLength(const WdpAddrInfo& a) {
  switch (a.addressType) {
    case GSM_USSD_MSISDN:
    case GSM_SMS_MSISDN:
    case IS95CDMA_SMS_MSISDN:
      return static_cast<int>(
          strnlen(reinterpret_cast<const char*>(a.desAddr.msisdn), PROTO_MSISDN_ADDR_SIZE));
    case ANY_ANY_IPV6:
      return 1;
    case GSM_USSD_IPV4:
      return 4;
    default:
      return -1;
  }
}

int FieldsLength(UINT8 type, const TypeFields& f) {
  switch (type) {
    case TYPE_PARA_PROB:
      return 1 + f.dataLen;
    case TYPE_MSG_TOO_BIG:
      return 2;
    case TYPE_ECHO_REQ:
    case TYPE_ECHO_REP:
      return 4 + f.dataLen;
    default:
      return 0;
  }
}

const char* DesUnreachText(UINT8 code) {
  switch (code) {
    case CODE_NO_DES:
      return "No route to destination";
    case CODE_PROHIBITED:
      return "Communication administratively prohibited";
    case CODE_ADDR_UNREACH:
      return "Address unreachable";
    case CODE_PORT_UNREACH:
      return "Port unreachable";
    default:
      return "UnKnown code";
  }
}

void CopyNumber(char* dst, const Address& src) {
  const char* s = reinterpret_cast<const char*>(src.msisdn);
  const size_t n = strnlen(s, kAddressChars);
  std::memcpy(dst, s, n);
  dst[n] = '\0';
}

BOOL Send(UINT8 type, UINT8 code, const WdpAddrInfo* a, const TypeFields& f) {
  WdpWcmpInfo* info = nullptr;
  for (int i = 0; i < WDP_WCMP_INFO_COUNT; ++i) {
    if (gWcmpInfo[i].index == 0) {
      info = &gWcmpInfo[i];
      info->index = i;
      break;
    }
  }
  if (info == nullptr) return FALSE;
  info->typeCode = type;
  info->code = code;
  info->addrType = a->addressType;

  const int addrLen = AddressLength(*a);
  if (addrLen < 0) {
    SysDebugPrintf(WDP_DEBUG_ERR, "WCMP: no address form for bearer type %u\n",
                   static_cast<unsigned>(a->addressType));
    return FALSE;
  }
  const int total = kBaseLen + addrLen + FieldsLength(type, f);
  // The message must fit the user data of one short message.
  if (total > TAPI_NETTEXT_DATA_SIZE) {
    SysDebugPrintf(WDP_DEBUG_ERR, "WCMP: message of %d bytes does not fit\n", total);
    return FALSE;
  }
  auto* m = static_cast<UINT8*>(MemAlloc(static_cast<UINT32>(total)));
  if (m == nullptr) {
    SysDebugPrintf(WDP_DEBUG_ERR, "WCMP: no memory\n");
    return FALSE;
  }
  m[0] = static_cast<UINT8>(total - 1);
  m[1] = IEI_WCMP;
  m[2] = static_cast<UINT8>(total - 3);
  m[3] = type;
  m[4] = code;
  m[5] = static_cast<UINT8>(a->port.desPort);
  m[6] = static_cast<UINT8>(a->port.desPort >> 8);
  m[7] = static_cast<UINT8>(a->port.orgPort);
  m[8] = static_cast<UINT8>(a->port.orgPort >> 8);
  m[9] = a->addressType;
  m[10] = 0;
  int at = kBaseLen;
  if (a->addressType == ANY_ANY_IPV6)
    m[at] = a->desAddr.ipv6[0];
  else if (a->addressType == GSM_USSD_IPV4)
    std::memcpy(m + at, &a->desAddr.ipv4, 4);
  else
    std::memcpy(m + at, a->desAddr.msisdn, static_cast<size_t>(addrLen));
  at += addrLen;
  switch (type) {
    case TYPE_PARA_PROB:
      m[at++] = f.pointer;
      if (f.dataLen > 0) std::memcpy(m + at, f.pData, static_cast<size_t>(f.dataLen));
      break;
    case TYPE_MSG_TOO_BIG:
      m[at] = static_cast<UINT8>(f.maxSize);
      m[at + 1] = static_cast<UINT8>(f.maxSize >> 8);
      break;
    case TYPE_ECHO_REQ:
    case TYPE_ECHO_REP:
      m[at] = static_cast<UINT8>(f.idNum >> 8);
      m[at + 1] = static_cast<UINT8>(f.idNum);
      m[at + 2] = static_cast<UINT8>(f.seqNum >> 8);
      m[at + 3] = static_cast<UINT8>(f.seqNum);
      if (f.dataLen > 0) std::memcpy(m + at + 4, f.pData, static_cast<size_t>(f.dataLen));
      break;
    default:
      break;
  }
  info->pWcmpData = m;
  info->wcmpDataLen = total;

  static TapiNetText record;
  __WdpGsmSmsSetDefaultTapiValue(&record);
  record.msgType = TAPI_NETTEXT_MSG_WDP;
  CopyNumber(record.header.origAddress.szAddress, a->desAddr);
  CopyNumber(record.header.destAddress.szAddress, a->orgAddr);
  std::memcpy(record.szData, m, static_cast<size_t>(total));
  record.msgLength = static_cast<UINT8>(total);
  HNetText h = -1;
  TapiSendNetText(&record, &h);
  MemFree(m);
  info->pWcmpData = nullptr;
  info->index = 0;
  if (type == TYPE_DES_UNREACH)
    SysDebugPrintf(WDP_DEBUG_INFO, "WCMP: %s\n", DesUnreachText(code));
  else
    SysDebugPrintf(WDP_DEBUG_INFO, "WCMP: type %u code %u sent\n", static_cast<unsigned>(type),
                   static_cast<unsigned>(code));
  return TRUE;
}

}  // namespace

void __WdpWcmpInitMsg() { std::memset(gWcmpInfo, 0, sizeof gWcmpInfo); }

BOOL __WdpWcmpSendDesUnreachMsg(UINT8 code, const WdpAddrInfo* wdpAddr, int) {
  return Send(TYPE_DES_UNREACH, code, wdpAddr, TypeFields{});
}

BOOL __WdpWcmpSendParaProbMsg(const WdpAddrInfo* wdpAddr, UINT8 indexPoint, const UINT8* pErrData,
                              int dataLen, int) {
  TypeFields f{};
  f.pointer = indexPoint;
  f.pData = pErrData;
  f.dataLen = pErrData != nullptr && dataLen > 0 ? dataLen : 0;
  return Send(TYPE_PARA_PROB, CODE_ERR_HEADER, wdpAddr, f);
}

BOOL __WdpWcmpSendMsgTooBigMsg(UINT16 maxSize, const WdpAddrInfo* wdpAddr, int) {
  TypeFields f{};
  f.maxSize = maxSize;
  return Send(TYPE_MSG_TOO_BIG, CODE_MSG_BIG, wdpAddr, f);
}

BOOL __WdpWcmpSendReassemFailMsg(UINT8 code, const WdpAddrInfo* wdpAddr, int) {
  return Send(TYPE_REASSEM_FAIL, code, wdpAddr, TypeFields{});
}

namespace {
BOOL SendEcho(UINT8 type, UINT8 code, const WdpAddrInfo* a, UINT16 idNum, UINT16 seqNum,
              const UINT8* pData, int len) {
  TypeFields f{};
  f.idNum = idNum;
  f.seqNum = seqNum;
  f.pData = pData;
  f.dataLen = pData != nullptr && len > 0 ? len : 0;
  return Send(type, code, a, f);
}
}  // namespace

BOOL __WdpWcmpSendEchoReqMsg(const WdpAddrInfo* wdpAddr, UINT16 idNum, UINT16 seqNum,
                             const UINT8* pWcmpData, int WcmpDataLen, int) {
  return SendEcho(TYPE_ECHO_REQ, CODE_ECHO_REQ, wdpAddr, idNum, seqNum, pWcmpData, WcmpDataLen);
}

BOOL __WdpWcmpSendEchoRepMsg(const WdpAddrInfo* wdpAddr, UINT16 idNum, UINT16 seqNum,
                             const UINT8* pWcmpData, int WcmpDataLen, int) {
  return SendEcho(TYPE_ECHO_REP, CODE_ECHO_REP, wdpAddr, idNum, seqNum, pWcmpData, WcmpDataLen);
}

BOOL __WdpWcmpRcvMessage(const WdpAddrInfo* wdpAddr, const UINT8* pData, int dataLen,
                         int RefNumIndex) {
  if (dataLen < 2 || pData[1] != IEI_WCMP) return TRUE;
  if (dataLen < 3 || pData[2] == 0) return FALSE;
  if (dataLen < 4) return FALSE;
  switch (pData[3]) {
    case TYPE_ECHO_REQ: {
      // The reply goes back to the request's sender (the send turns the
      // record's numbers around), with the two ports of the request
      // exchanged.
      WdpAddrInfo reply = *wdpAddr;
      reply.port.desPort = wdpAddr->port.orgPort;
      reply.port.orgPort = wdpAddr->port.desPort;
      return __WdpWcmpSendEchoRepMsg(&reply, 0, 0, nullptr, 0, RefNumIndex);
    }
    case TYPE_ECHO_REP:
      SysDebugPrintf(WDP_DEBUG_INFO, "WCMP: echo reply received\n");
      return TRUE;
    default:
      return TRUE;
  }
}
