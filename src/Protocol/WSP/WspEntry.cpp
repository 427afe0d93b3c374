// The session layer's entries for the transaction layer below: a
// transaction the server starts (Disconnect and pushes), the confirmation
// of an invoke, the result of a connect or a method, the confirmation of a
// result, the abort of a transaction and the progress of a segmented
// result; the connect confirmation and the server's Disconnect they lead
// to; and the port route table of the stack. Every entry frees the data it
// is given (a receive-pool buffer or a heap block).
#include <cstring>

#include "AcNumber.h"
#include "AcString.h"
#include "MemMgr.h"
#include "WdpDef.h"
#include "WspHeader.h"
#include "WspSession.h"
#include "WtpDef.h"

namespace {

constexpr UINT32 WSP_EN_DEBUG_INFO = SYS_DEBUG_CODE(DEBUG_INFO, MID_WSP);
constexpr UINT32 WSP_EN_DEBUG_ERR = SYS_DEBUG_CODE(DEBUG_ERR, MID_WSP);

void WspLFreeRcvMemory(UINT8* pUnitData, UINT32 unitdataSize, BOOL fBuf) {
  if (unitdataSize == 0 || pUnitData == nullptr) return;
  if (fBuf) {
    WapFreeBuffer(pUnitData, &gWAPRcvBuffersPool);
  } else {
    MemFree(pUnitData);
  }
}

bool SameEnd(const Socket& a, const Socket& b) {
  return a.type == b.type && std::memcmp(&a.address, &b.address, 4) == 0 && a.port == b.port;
}

// The session of a server transaction: its server socket the source, its
// client socket the destination.
bool FindSession(const Socket& source, const Socket& dest, SessionHandle* pSession) {
  for (SessionHandle i = 0; i < WSP_MAX_SESSION; ++i) {
    const SessionState& s = sessionState[i];
    if (s.status != SESSION_NULL && SameEnd(s.serverSocket, source) &&
        SameEnd(s.clientSocket, dest)) {
      *pSession = i;
      return true;
    }
  }
  return false;
}

// Releases the entry of the connect or resume slot and empties the slot.
void ReleaseSlot(SessionHandle session, UINT8 slot) {
  SessionState& s = sessionState[session];
  const UINT8 i = s.transactionList[slot];
  if (i < WSP_MAX_TRANSACTION) {
    transactionState[i].transactionType = WSP_TR_NULL;
    transactionState[i].transactionStatus = TRANSACTION_NULL;
  }
  s.transactionList[slot] = WSP_TRLIST_EMPTY;
}

// The layers of the stack as bits of a route, from WDP up to the WAP user.
constexpr UINT8 ROUTE_TO_WDP = 0x01;
constexpr UINT8 ROUTE_TO_WTLS = 0x02;
constexpr UINT8 ROUTE_TO_WTP = 0x04;
constexpr UINT8 ROUTE_TO_WSP = 0x08;
constexpr UINT8 ROUTE_TO_BROWSER = 0x10;
constexpr UINT8 ROUTE_TO_NOWHERE = 0x80;

struct WapRouteTable {
  UINT16 port;
  UINT8 route;  // the layers a datagram of the port passes
};

constexpr UINT8 ROUTE_CL = ROUTE_TO_WDP | ROUTE_TO_WSP | ROUTE_TO_BROWSER;
constexpr UINT8 ROUTE_CL_SECURE = ROUTE_CL | ROUTE_TO_WTLS;

const WapRouteTable wapRouteTable[] = {
    {49152, ROUTE_CL},
    {9200, ROUTE_CL},
    {29200, ROUTE_CL},
    {9201, ROUTE_CL | ROUTE_TO_WTP},
    {9202, ROUTE_CL_SECURE},
    {29202, ROUTE_CL_SECURE},
    {9203, ROUTE_CL_SECURE | ROUTE_TO_WTP},
    {9204, ROUTE_TO_WDP},
    {9205, ROUTE_TO_WDP},
    {9206, ROUTE_TO_WDP | ROUTE_TO_WTLS},
    {9207, ROUTE_TO_WDP | ROUTE_TO_WTLS},
    {0, 0},
};

UINT32 FindRoute(UINT16 port, UINT32 protocolId, bool up) {
  const WapRouteTable* row = nullptr;
  for (const WapRouteTable& r : wapRouteTable) {
    if (r.port == 0) break;
    if (r.port == port) row = &r;
  }
  if (row == nullptr) return ROUTE_TO_NOWHERE;
  UINT32 bit = protocolId;
  for (int i = 0; i < 7; ++i) {
    bit = up ? (bit << 1) : (bit >> 1);
    if ((bit & row->route) != 0) return bit;
  }
  return bit;
}

// The address texts of a connectionless datagram by the destination's
// bearer type: MSISDN or IPv4 texts; FALSE (nothing made) for the bearer
// types WSP cannot address or when the heap has no room.
bool MakeAddressTexts(const Socket& source, const Socket& dest, char** pSource, char** pDest) {
  *pSource = nullptr;
  *pDest = nullptr;
  if (WapIsMsisdnBearer(dest.type)) {
    *pSource = WspLMakeMSISDNAddress(&source);
    *pDest = WspLMakeMSISDNAddress(&dest);
  } else if (dest.type != ANY_ANY_IPV6 && dest.type != GSM_USSD_SERVICECODE &&
             dest.type != TETRA_SDS_IDSI && dest.type < ANY_CSD_IPV4) {
    *pSource = WspLMakeAddress(&source);
    *pDest = WspLMakeAddress(&dest);
  }
  if (*pSource != nullptr && *pDest != nullptr) return true;
  if (*pSource != nullptr) MemFree(*pSource);
  if (*pDest != nullptr) MemFree(*pDest);
  *pSource = nullptr;
  *pDest = nullptr;
  return false;
}

// The body of a connectionless datagram in a new heap block; NULL for no
// body or when the heap has no room.
UINT8* CopyBody(const UINT8* from, UINT32 length) {
  if (length == 0) return nullptr;
  UINT8* body = static_cast<UINT8*>(WspLMemAlloc(length));
  if (body != nullptr) std::memcpy(body, from, length);
  return body;
}

// A connectionless push: the push service first when it came to a push
// port, then the user's handler; what nobody takes is freed.
void UnitPushInd(const Socket& source, const Socket& dest, const UINT8* pdu, UINT32 length) {
  UINT32 cur = 2;
  UINT32 headersLen = 0;
  if (!WspLRetriveUintvarBounded(pdu, length, &cur, &headersLen) || headersLen > length - cur)
    return;
  const UINT8 tid = pdu[0];
  const UINT32 bodyLen = length - cur - headersLen;
  char* headers =
      headersLen != 0 ? WspLDecodeHeader(pdu + cur, headersLen, 255, tid, bodyLen, TRUE) : nullptr;
  UINT8* body = CopyBody(pdu + cur + headersLen, bodyLen);
  char* sourceText = nullptr;
  char* destText = nullptr;
  bool taken = false;
  if ((bodyLen == 0 || body != nullptr) && MakeAddressTexts(source, dest, &sourceText, &destText)) {
    const UINT32 deliveredLen = body != nullptr ? bodyLen : 0;
    if ((dest.port == PORT_CL_PUSH || dest.port == PORT_SECURE_CL_PUSH) &&
        gWspPushService != nullptr) {
      taken = gWspPushService(sourceText, destText, dest.type, tid, headers, body, deliveredLen) !=
              FALSE;
    }
    if (!taken && fWaeSUnitPushInd != nullptr) {
      taken = fWaeSUnitPushInd(sourceText, destText, dest.type, tid, headers, body, deliveredLen) !=
              FALSE;
    }
    if (!taken) {
      MemFree(sourceText);
      MemFree(destText);
    }
  }
  if (!taken) {
    SysDebugPrintf(WSP_EN_DEBUG_INFO, "WspTUnitdataInd: connectionless push not taken\n");
    if (headers != nullptr) MemFree(headers);
    if (body != nullptr) MemFree(body);
  }
}

}  // namespace

void WspTrInvokeInd(Socket sourceSocket, Socket destSocket, BOOL, UINT8* pUserData, UINT32 length,
                    BOOL fBuf, UINT8 classType, TransactionId transactionId) {
  if (length == 0 || pUserData == nullptr) {
    if (classType != CLASSTYPE_0) WspLWtpTrAbort(REASON_PROTOERR, transactionId);
    return;
  }
  SessionHandle session = 0;
  if (!FindSession(sourceSocket, destSocket, &session)) {
    SysDebugPrintf(WSP_EN_DEBUG_INFO,
                   "WspTrInvokeInd: WSP client received PDU not match exist sesson\n");
    if (classType != CLASSTYPE_0) WspLWtpTrAbort(REASON_DISCONNECT, transactionId);
    WspLFreeRcvMemory(pUserData, length, fBuf);
    return;
  }
  if (length > capabilities[session].clientSDUSize) {
    if (classType != CLASSTYPE_0) WspLWtpTrAbort(REASON_PROTOERR, transactionId);
    WspLFreeRcvMemory(pUserData, length, fBuf);
    return;
  }
  switch (pUserData[0]) {
    case WSP_PDUDISCONNECT_TYPE:
      if (classType == CLASSTYPE_0) WspLDisconnectInd(transactionId, pUserData, length);
      break;
    case WSP_PDUPUSH_TYPE:
      if (classType == CLASSTYPE_0) WspLPushInd(session, transactionId, pUserData, length);
      break;
    case WSP_PDUCONFIRMEDPUSH_TYPE:
      if (classType == CLASSTYPE_1) {
        WspLConfirmedPushInd(session, transactionId, pUserData, length);
      } else if (classType != CLASSTYPE_0) {
        WspLWtpTrAbort(REASON_PROTOERR, transactionId);
      }
      break;
    default:
      SysDebugPrintf(WSP_EN_DEBUG_INFO, "WspTrInvokeInd: WSP Client received PDU not supported\n");
      if (classType != CLASSTYPE_0) WspLWtpTrAbort(REASON_PROTOERR, transactionId);
      break;
  }
  WspLFreeRcvMemory(pUserData, length, fBuf);
}

void WspTrInvokeCnf(UINT8* pExitInfo, UINT32 length, BOOL fBuf, TransactionId transactionId) {
  UINT32 i = 0;
  if (!WspLTIDMap(transactionId, &i)) {
    WspLWtpTrAbort(REASON_CONGESTION, transactionId);
    WspLFreeRcvMemory(pExitInfo, length, fBuf);
    return;
  }
  TransactionState& t = transactionState[i];
  if (t.transactionType == WSP_TR_METHOD && WspLCheckParam(t.sessionHandle)) {
    const UINT32 status = sessionState[t.sessionHandle].status;
    if (status == SESSION_CONNECTED) {
      if (t.transactionStatus == METHOD_REQUESTING) {
        t.transactionStatus = METHOD_WAITING;
        __WspCallMethodInvokeCnf(t.sessionHandle, transactionId);
      } else {
        SysDebugPrintf(WSP_EN_DEBUG_INFO, "WspTrInvokeCnf: method status %u\n",
                       static_cast<unsigned>(t.transactionStatus));
      }
    } else if (status == SESSION_CONNECTING) {
      WspLWtpTrAbort(REASON_DISCONNECT, transactionId);
    } else if (status == SESSION_RESUMING) {
      WspLWtpTrAbort(REASON_RESUME, transactionId);
    }
  }
  WspLFreeRcvMemory(pExitInfo, length, fBuf);
}

void WspTrResultInd(UINT8* pUnitData, UINT32 unitdataSize, BOOL fBuf, TransactionId transactionId) {
  UINT32 i = 0;
  const bool found = WspLTIDMap(transactionId, &i) != FALSE;
  if (unitdataSize == 0 || pUnitData == nullptr) {
    if (!found) return;
    const TransactionState& t = transactionState[i];
    switch (t.transactionType) {
      case WSP_TR_CONNECT:
        WspLDisconnectSession(t.sessionHandle, REASON_PROTOERR);
        break;
      case WSP_TR_METHOD:
        WspLMethodAbort(REASON_PROTOERR, transactionId);
        break;
      case WSP_TR_RESUME:
        WspLSuspendSession(REASON_PROTOERR, t.sessionHandle);
        break;
      default:
        WspLWtpTrAbort(REASON_PROTOERR, transactionId);
        break;
    }
    return;
  }
  if (!found) {
    WspLWtpTrAbort(REASON_PROTOERR, transactionId);
  } else {
    switch (transactionState[i].transactionType) {
      case WSP_TR_CONNECT:
        WspLConnectCnf(transactionId, pUnitData, unitdataSize);
        break;
      case WSP_TR_METHOD:
        WspLMethodResultInd(transactionId, pUnitData, unitdataSize);
        break;
      case WSP_TR_RESUME:
        WspLResumeResultInd(transactionId, pUnitData, unitdataSize);
        break;
      default:
        break;
    }
  }
  WspLFreeRcvMemory(pUnitData, unitdataSize, fBuf);
}

void WspTrResultCnf(UINT8* pExitInfo, UINT32 length, BOOL fBuf, TransactionId) {
  WspLFreeRcvMemory(pExitInfo, length, fBuf);
}

void WspTrAbortInd(UINT8 abortCode, TransactionId transactionId) {
  UINT32 i = 0;
  if (!WspLTIDMap(transactionId, &i)) return;
  TransactionState& t = transactionState[i];
  const SessionHandle session = t.sessionHandle;
  if (!WspLCheckParam(session)) return;
  SessionState& s = sessionState[session];
  switch (t.transactionType) {
    case WSP_TR_CONNECT:
      if (s.status != SESSION_CONNECTING) return;
      WspLTerminateTransaction(session, REASON_CONNECTERR);
      ReleaseSlot(session, WSP_TRLIST_CONNECT);
      WspLTearDownSession(session, abortCode);
      return;
    case WSP_TR_METHOD:
      if (abortCode == REASON_DISCONNECT) {
        WspLDisconnectSession(session, abortCode);
      } else if (abortCode == REASON_SUSPEND) {
        WspLSuspendSession(abortCode, session);
      } else {
        if (s.cMethod > 0) --s.cMethod;
        UINT32 slot = 0;
        if (WspLFindTransactionListByI(i, &slot)) {
          WspLClearTransactionTable(session, i);
          __WspCallMethodAbortInd(session, transactionId, abortCode);
        }
      }
      return;
    case WSP_TR_RESUME:
      if (s.status != SESSION_RESUMING) return;
      if (abortCode == REASON_DISCONNECT) {
        WspLTerminateTransaction(session, REASON_DISCONNECT);
        ReleaseSlot(session, WSP_TRLIST_RESUME);
        WspLTearDownSession(session, abortCode);
      } else if (abortCode == REASON_SUSPEND) {
        WspLTerminateTransaction(session, REASON_SUSPEND);
        ReleaseSlot(session, WSP_TRLIST_RESUME);
        s.status = SESSION_SUSPENDED;
        __WspCallSuspendInd(session, abortCode);
      }
      return;
    case WSP_TR_PUSH:
      if (abortCode == REASON_DISCONNECT) {
        WspLDisconnectSession(session, abortCode);
      } else if (abortCode == REASON_SUSPEND) {
        WspLSuspendSession(abortCode, session);
      } else {
        if (s.cPush > 0) --s.cPush;
        UINT32 slot = 0;
        if (WspLFindTransactionListByI(i, &slot)) WspLClearTransactionTable(session, i);
      }
      return;
    default:
      return;
  }
}

// The progress of a segmented result: the headers of the first segment
// (with the body size they announce) and the sizes after it go to the
// user's notify upcall when it asked for them.
INT32 WspProgressInd(TransactionId transactionId, INT32 totalSize, INT32 currentSize,
                     UINT8* pCurrentData, UINT8 notify) {
  UINT32 i = 0;
  if (!WspLTIDMap(transactionId, &i)) return 0;
  TransactionState& t = transactionState[i];
  const SessionHandle session = t.sessionHandle;
  if (!WspLCheckParam(session)) return 0;
  const SessionState& s = sessionState[session];
  const bool notifying =
      s.cb.fWaeSNotifyInd != nullptr && s.notify &&
      (t.transactionStatus == METHOD_REQUESTING || t.transactionStatus == METHOD_WAITING);
  if (totalSize != 0) {
    if (notifying) __WspCallNotifyInd(session, i, notify, totalSize, currentSize, nullptr);
    return totalSize;
  }
  if (t.messageSize != 0) {
    if (notifying) {
      __WspCallNotifyInd(session, i, notify, t.messageSize, currentSize - t.headerSize, nullptr);
    }
    return t.messageSize;
  }
  if (pCurrentData == nullptr || currentSize < 1) return -1;
  const UINT32 size = static_cast<UINT32>(currentSize);
  UINT32 cur = (pCurrentData[0] & 0x80) != 0 ? 9 : 5;
  if (size < cur + 4) return -1;
  UINT32 headersLen = 0;
  if (!WspLRetriveUintvarBounded(pCurrentData, size, &cur, &headersLen) ||
      headersLen > static_cast<UINT32>(WAP_BUFFER_SIZE) || headersLen > size - cur) {
    return -1;
  }
  char* headers = WspLDecodeHeader(pCurrentData + cur, headersLen, 0,
                                   static_cast<INT32>(transactionId), size, TRUE);
  if (headers == nullptr) return -1;
  const char* field = nullptr;
  for (const char* p = headers; *p != '\0'; ++p) {
    if (AcStrnicmp(p, "Content-Length", 14) == 0) {
      field = p;
      break;
    }
  }
  if (field != nullptr) {
    const char* colon = std::strchr(field, ':');
    t.messageSize = colon != nullptr ? AcAtoi(colon + 1) : -1;
    t.headerSize = static_cast<INT32>(cur + headersLen);
  } else {
    t.messageSize = -1;
  }
  if (notifying) {
    __WspCallNotifyInd(session, i, WSP_NOTIFY_HEADERLOADED, t.messageSize, 0, headers);
    __WspCallNotifyInd(session, i, notify, t.messageSize, currentSize - t.headerSize, nullptr);
  } else {
    if (t.transactionStatus != METHOD_REQUESTING && t.transactionStatus != METHOD_WAITING) {
      SysDebugPrintf(WSP_EN_DEBUG_INFO, "WspProgressInd: Not sutable Transaction State %d. \n",
                     t.transactionStatus);
    }
    MemFree(headers);
  }
  return t.messageSize;
}

void WspTUnitdataInd(Socket sourceSocket, Socket destSocket, UINT8* pUnitData, UINT32 unitdataSize,
                     BOOL fBuf) {
  if (sourceSocket.type != destSocket.type || pUnitData == nullptr || unitdataSize < 2) {
    WspLFreeRcvMemory(pUnitData, unitdataSize, fBuf);
    return;
  }
  const UINT8 tid = pUnitData[0];
  if (pUnitData[1] == WSP_PDUREPLY_TYPE) {
    CLessTransactionState* entry = nullptr;
    for (CLessTransactionState& c : cLessTransactionState) {
      if (c.state == 1 && c.transactionId == tid) {
        entry = &c;
        break;
      }
    }
    UINT32 cur = 3;
    UINT32 headersLen = 0;
    if (entry != nullptr && unitdataSize >= 4 &&
        WspLRetriveUintvarBounded(pUnitData, unitdataSize, &cur, &headersLen) &&
        headersLen <= unitdataSize - cur) {
      if (entry->timerId >= 0) WapKillTimer(entry->timerId);
      entry->state = 0;
      const UINT8 status = pUnitData[2];
      const UINT32 bodyLen = unitdataSize - cur - headersLen;
      char* headers = headersLen != 0
                          ? WspLDecodeHeader(pUnitData + cur, headersLen, 255, tid, bodyLen, TRUE)
                          : nullptr;
      UINT8* body = CopyBody(pUnitData + cur + headersLen, bodyLen);
      char* source = nullptr;
      char* dest = nullptr;
      if (entry->pResultInd != nullptr && (bodyLen == 0 || body != nullptr) &&
          MakeAddressTexts(sourceSocket, destSocket, &source, &dest)) {
        entry->pResultInd(source, dest, destSocket.type, tid, status, headers, body, bodyLen);
      } else {
        // Nobody can be told: what was decoded is freed here.
        if (source != nullptr) MemFree(source);
        if (dest != nullptr) MemFree(dest);
        if (headers != nullptr) MemFree(headers);
        if (body != nullptr) MemFree(body);
      }
    }
  } else if (pUnitData[1] == WSP_PDUPUSH_TYPE) {
    UnitPushInd(sourceSocket, destSocket, pUnitData, unitdataSize);
  }
  WspLFreeRcvMemory(pUnitData, unitdataSize, fBuf);
}

void WspTUnitdataRefusedInd(Socket, Socket, const UINT8* pHead, UINT32 headLen,
                            UINT32 datagramLen) {
  if (pHead == nullptr || headLen < 2 || pHead[1] != WSP_PDUREPLY_TYPE) {
    SysDebugPrintf(WSP_EN_DEBUG_ERR,
                   "WspTUnitdataRefusedInd: datagram of %u octets over the receive buffer "
                   "dropped\n",
                   static_cast<unsigned>(datagramLen));
    return;
  }
  const UINT8 tid = pHead[0];
  for (CLessTransactionState& c : cLessTransactionState) {
    if (c.state != 1 || c.transactionId != tid) continue;
    SysDebugPrintf(WSP_EN_DEBUG_ERR,
                   "WspTUnitdataRefusedInd: reply of %u octets to transaction %u is over the "
                   "%d-octet receive buffer: aborted\n",
                   static_cast<unsigned>(datagramLen), static_cast<unsigned>(tid),
                   NIMB_WDP_MAX_BUFFER);
    if (c.timerId >= 0) WapKillTimer(c.timerId);
    c.timerId = -1;
    c.state = 0;
    if (c.pAbortInd != nullptr) c.pAbortInd(tid, REASON_MRUEXCEEDED);
    return;
  }
  SysDebugPrintf(WSP_EN_DEBUG_INFO,
                 "WspTUnitdataRefusedInd: refused reply to transaction %u, which is not "
                 "waiting\n",
                 static_cast<unsigned>(tid));
}

void WspSecUnitdataInd(Socket sourceSocket, Socket destSocket, UINT8* pUnitData,
                       UINT32 unitdataSize, BOOL fBuf) {
  WspTUnitdataInd(sourceSocket, destSocket, pUnitData, unitdataSize, fBuf);
}

UINT32 WspLFindUpwardRoute(UINT16 port, UINT32 protocolId) {
  return FindRoute(port, protocolId, true);
}

UINT32 WspLFindDownwardRoute(UINT16 port, UINT32 protocolId) {
  return FindRoute(port, protocolId, false);
}

void WspLDisconnectInd(TransactionId transactionId, const UINT8* pdu, UINT32 length) {
  UINT32 cur = 1;
  UINT32 id = 0;
  if (length < 2 || !WspLRetriveUintvarBounded(pdu, length, &cur, &id)) return;
  SessionHandle session = 0;
  if (!WspLGetSessionHandle(id, &session)) return;
  switch (sessionState[session].status) {
    case SESSION_CONNECTED:
    case SESSION_SUSPENDED:
      WspLTerminateTransaction(session, REASON_DISCONNECT);
      WspLTearDownSession(session, REASON_DISCONNECT);
      break;
    case SESSION_RESUMING:
      WspLDropSlotTransaction(session, WSP_TRLIST_RESUME, REASON_DISCONNECT, REASON_DISCONNECT);
      WspLTearDownSession(session, REASON_DISCONNECT);
      break;
    default:
      WspLWtpTrAbort(REASON_PROTOERR, transactionId);
      break;
  }
}

void WspLConnectCnf(TransactionId transactionId, const UINT8* pdu, UINT32 length) {
  UINT32 i = 0;
  if (!WspLTIDMap(transactionId, &i)) return;
  const SessionHandle session = transactionState[i].sessionHandle;
  if (!WspLCheckParam(session) || sessionState[session].status != SESSION_CONNECTING) {
    WspLWtpTrAbort(REASON_CONGESTION, transactionId);
    return;
  }
  SessionState& s = sessionState[session];
  if (length > capabilities[session].clientSDUSize) {
    WspLWtpTrAbort(REASON_MRUEXCEEDED, transactionId);
    ReleaseSlot(session, WSP_TRLIST_CONNECT);
    WspLTerminateTransaction(session, REASON_DISCONNECT);
    WspLTearDownSession(session, REASON_DISCONNECT);
    return;
  }
  WspLWtpTrResultRes(nullptr, 0, FALSE, transactionId);
  switch (pdu[0]) {
    case WSP_PDUCONNECTREPLY_TYPE: {
      UINT32 cur = 1;
      UINT32 id = 0;
      UINT32 capLen = 0;
      UINT32 headersLen = 0;
      if (!WspLRetriveUintvarBounded(pdu, length, &cur, &id) ||
          !WspLRetriveUintvarBounded(pdu, length, &cur, &capLen) ||
          !WspLRetriveUintvarBounded(pdu, length, &cur, &headersLen) || capLen > length - cur ||
          headersLen > length - cur - capLen) {
        WspLDisconnectSession(session, REASON_PROTOERR);
        return;
      }
      WspLDecodeCapability(session, FALSE, pdu + cur, capLen);
      char* headers = nullptr;
      if (headersLen != 0) {
        headers = WspLDecodeHeader(pdu + cur + capLen, headersLen, static_cast<INT32>(session),
                                   static_cast<INT32>(transactionId), 0, FALSE);
      }
      s.sessionId = id;
      s.status = SESSION_CONNECTED;
      ReleaseSlot(session, WSP_TRLIST_CONNECT);
      __WspCallConnectCnf(session, headers, &capabilities[session]);
      return;
    }
    case WSP_PDUREDIRECT_TYPE: {
      if (length < 2) {
        WspLDisconnectSession(session, REASON_PROTOERR);
        return;
      }
      const UINT8 flags = pdu[1];
      const UINT8 security = flags & 0x40;
      const Reason reason = (flags & 0x80) != 0 ? 0x31 : 0x32;
      WspLTerminateTransaction(session, REASON_CONNECTERR);
      char* addresses = WspLDecodeAddr(pdu + 2, length - 2);
      if (addresses == nullptr) {
        SysDebugPrintf(WSP_EN_DEBUG_ERR, "WspLConnectCnf: redirect addresses not decoded\n");
        return;
      }
      ReleaseSlot(session, WSP_TRLIST_CONNECT);
      s.status = SESSION_NULL;
      ClearCapability(session);
      WspLEndSecure(session);
      WspLWdpSockUnloadEx(s.hWdpSocket);
      s.hProtocol = INVALID_HOBJ;
      __WspCallDisconnectIndOwned(session, reason, security, addresses, nullptr, nullptr, 0);
      return;
    }
    case WSP_PDUREPLY_TYPE: {
      ReleaseSlot(session, WSP_TRLIST_CONNECT);
      s.status = SESSION_NULL;
      ClearCapability(session);
      WspLEndSecure(session);
      WspLWdpSockUnloadEx(s.hWdpSocket);
      s.hProtocol = INVALID_HOBJ;
      UINT32 cur = 2;
      UINT32 headersLen = 0;
      char* headers = nullptr;
      UINT8* body = nullptr;
      UINT32 bodyLen = 0;
      const Reason status = length > 1 ? pdu[1] : static_cast<Reason>(REASON_PROTOERR);
      if (length > 2 && WspLRetriveUintvarBounded(pdu, length, &cur, &headersLen) &&
          headersLen <= length - cur) {
        bodyLen = length - cur - headersLen;
        if (headersLen != 0) {
          headers = WspLDecodeHeader(pdu + cur, headersLen, static_cast<INT32>(session),
                                     static_cast<INT32>(transactionId), bodyLen, TRUE);
        }
        if (bodyLen != 0) {
          body = static_cast<UINT8*>(WspLMemAlloc(bodyLen));
          if (body != nullptr) {
            std::memcpy(body, pdu + cur + headersLen, bodyLen);
          } else {
            bodyLen = 0;
          }
        }
      }
      __WspCallDisconnectIndOwned(session, status, 0, nullptr, headers, body, bodyLen);
      return;
    }
    default:
      WspLDisconnectSession(session, REASON_PROTOERR);
      return;
  }
}
