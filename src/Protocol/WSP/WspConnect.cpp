// The session primitives of the WAP user: connect (with the stack's own
// User-Agent and Profile headers and the client's capabilities), user
// disconnect, suspend and resume, the resume's result, the counts of a
// session's transactions and the teardown of every session.
#include <cstring>
#include <string>

#include "DevPhoneStatus.h"
#include "MemMgr.h"
#include "NvMgr.h"
#include "OsAL.h"
#include "SysConfig.h"
#include "WdpDef.h"
#include "WspHeader.h"
#include "WspSession.h"
#include "WtpDef.h"

namespace {

constexpr UINT32 WSP_CO_DEBUG_INFO = SYS_DEBUG_CODE(DEBUG_INFO, MID_WSP);
constexpr const char* kClientAddr = "127.0.0.1:9201";
constexpr const char* kSecureClientAddr = "127.0.0.1:9203";

bool EmptyAddress(const Socket& s) {
  static const UINT8 zero[4] = {0, 0, 0, 0};
  return std::memcmp(&s.address, zero, 4) == 0;
}

// "Name: value" appended when the value is not empty.
void AppendLine(std::string* text, const char* name, const char* value) {
  // Skipping empty values keeps a bare "Profile: " out of the headers when no URL is stored.
  if (value == nullptr || value[0] == '\0') return;
  // The line break goes between lines and not after the last one: "Accept: a" followed by an agent
  // gives "Accept: a\r\nUser-Agent: x".
  if (!text->empty()) *text += "\r\n";
  *text += name;
  *text += value;
}

// The buffer starts zeroed, so if nothing is written to it the result is an empty string, which
// AppendLine then leaves out.
std::string UserAgent() {
  char ua[NV_STR_LEN_MAX + 1] = {};
  SysGetUAString(ua);
  return ua;
}

// With byService the 3G profile URL is chosen while the phone reports 3G service. Without it the
// service is not asked for and the default URL is always used, as WspSResume does.
std::string Profile(bool byService) {
  char url[NV_STR_LEN_MAX + 1] = {};
  const bool is3g = byService && PhsGetStatus(PS_SVCTYPE) == PSV_NETWORK_3G;
  NvGetString(is3g ? NV_SI_UAPROF_3DINDICATION_URL : NV_SI_UAPROF_DEFAULT_URL, url);
  return url;
}

// A connect that fails once its WDP socket is open: the session stays
// SESSION_NULL with its capabilities cleared, and the socket goes back to
// WDP, which has two of them; a socket kept by a session that never opened
// would leave the next connects without one.
void ConnectFailed(SessionHandle h) {
  // Needs s.hWdpSocket to be set already, so it may be called only after WspLWdpInitEx has
  // succeeded. The transaction entry needs no undoing here, since a connect over WTP records it
  // only after the send has worked.
  SessionState& s = sessionState[h];
  ClearCapability(h);
  s.transactionList[WSP_TRLIST_CONNECT] = WSP_TRLIST_EMPTY;
  s.status = SESSION_NULL;
  WspLWdpSockUnloadEx(s.hWdpSocket);
  s.hProtocol = INVALID_HOBJ;
}

// The end of a session whose last transaction could not be sent: its
// capabilities cleared; the entry freed.
void DropEntry(UINT32 iTransaction) {
  // Only the transaction entry is reset. The session's transactionList slot may still name it, so
  // callers empty that slot themselves.
  transactionState[iTransaction].transactionType = WSP_TR_NULL;
  transactionState[iTransaction].transactionStatus = TRANSACTION_NULL;
}

// The user's disconnect teardown: no PDU; S-Disconnect.ind with what the
// user gave.
void UserTearDown(SessionHandle h, UINT8 fRedirectSecurity, char* redirectAddr, char* errorHeaders,
                  UINT8* pErrorBody, UINT32 errorBodyLen) {
  // The indication comes last, when the status is SESSION_NULL and the socket is given back, so a
  // handler that looks at the session finds it already over. The reason told to the user is
  // REASON_USERREQ in all cases.
  SessionState& s = sessionState[h];
  s.status = SESSION_NULL;
  ClearCapability(h);
  WspLEndSecure(h);
  WspLWdpSockUnloadEx(s.hWdpSocket);
  s.hProtocol = INVALID_HOBJ;
  __WspCallDisconnectInd(h, REASON_USERREQ, fRedirectSecurity, redirectAddr, errorHeaders,
                         pErrorBody, errorBodyLen);
}

// Sends a built PDU as an unacknowledged class 0 invoke of the session;
// a PDU that the transaction layer refused goes back to its pool. Gives
// the transaction layer's result.
UINT32 SendClass0(SessionHandle h, EncodedPData pdu, BOOL fBuf) {
  // Once the send is accepted the PDU belongs to the transaction layer and must not be freed here.
  // fBuf must be the value BufKind gives for this PDU, since it also selects how the memory is
  // released.
  SessionState& s = sessionState[h];
  TransactionId tid = 0;
  const UINT32 sent = WspLWtpTrInvoke(s.clientSocket, s.serverSocket, FALSE, pdu.data, pdu.length,
                                      fBuf, CLASSTYPE_0, &tid, s.hWdpSocket);
  if (sent != WTP_RESULT_OK) WspLFreeSendMemory(pdu.data, fBuf);
  return sent;
}

// A PDU of exactly WAP_BUFFER_SIZE octets still counts as a buffer; one octet more does not. The
// same answer has to go with the PDU to both the send and WspLFreeSendMemory.
BOOL BufKind(const EncodedPData& pdu) {
  return pdu.length <= static_cast<UINT32>(WAP_BUFFER_SIZE) ? TRUE : FALSE;
}

// One record for the whole stack, not one per session; setting it replaces every field and reading
// it gives a copy.
WspSecurityParam wspSecurityParam;

}  // namespace

// The type is what marks the entry as used: the status is TRANSACTION_NULL here just as it is
// after DropEntry, which sets the type to WSP_TR_NULL. The index is not checked, so it must come
// from WspLFindEmptyTransactionTable or an equally bounded source.
void WspLRecordTransaction(UINT32 iTransaction, UINT32 type, SessionHandle h, TransactionId tid) {
  TransactionState& t = transactionState[iTransaction];
  t.transactionType = type;
  t.transactionStatus = TRANSACTION_NULL;
  t.sessionHandle = h;
  t.transactionId = tid;
  t.messageSize = 0;
}

WspSecurityParam WspSGetSecurityParam() { return wspSecurityParam; }

WspResult WspSSetSecurityParam(WspSecurityParam givenParam) {
  wspSecurityParam = givenParam;
  return WSP_RESULT_NO_ERROR;
}

// Does nothing and reports success, whatever session is named.
WspResult WspSResumeRes(SessionHandle, const char*) { return WSP_RESULT_NO_ERROR; }

// A Resume that a client would receive in the server role: nothing to do.
WspResult WspLResumeInd(TransactionId, const UINT8*, UINT32) { return WSP_RESULT_NO_ERROR; }

namespace {

// The connect of both primitives from the client address clientAddr.
WspResult WspSConnectInternal(SessionHandle* pSessionHandle, const char* serverAddr,
                              const char* clientAddr, UINT8 addressType, const char* clientHeaders,
                              Capabilities* pRequestedCapabilities, const WAP_CALLBACK* cb,
                              HProtocol hProtocol) {
  // Everything up to the opening of the socket only checks and searches, so these early returns
  // have nothing to undo.
  if (pSessionHandle == nullptr || serverAddr == nullptr || cb == nullptr) {
    return WSP_RESULT_WRONG_PARAM;
  }
  Socket server = {};
  Socket client = {};
  if (WspLMakeSendAddress(&server, serverAddr, &client, clientAddr,
                          static_cast<ProtoNBA>(addressType)) != WSP_RESULT_NO_ERROR) {
    return WSP_RESULT_NOT_SUITABLE;
  }
  if (EmptyAddress(server) || EmptyAddress(client)) return WSP_RESULT_WRONG_PARAM;
  SessionHandle h = 0;
  UINT32 iTransaction = 0;
  // Neither search reserves what it finds. The session is taken when its status changes and the
  // transaction when it is recorded, both further down.
  if (!WspLFindEmptySessionTable(&h) || !WspLFindEmptyTransactionTable(&iTransaction)) {
    return WSP_RESULT_NO_HANDLE;
  }
  // The stack adds its own User-Agent line below, so a caller's line is refused rather than sent
  // beside it.
  if (WspLHasUserAgent(clientHeaders)) return WSP_RESULT_UAGENT_NOT_ALLOWED;
  const INT32 socket = WspLWdpInitEx(addressType, hProtocol);
  if (socket == -1) {
    SysDebugPrintf(WSP_CO_DEBUG_INFO, "WspSConnect: Socket Creation failed!! \n");
    return WSP_RESULT_UNKNOWN;
  }
  *pSessionHandle = h;
  SessionState& s = sessionState[h];
  s.hWdpSocket = socket;
  s.serverSocket = server;
  s.clientSocket = client;
  // A plain structure copy: the session record takes over the caller's text pointers, and
  // ClearCapability later frees them. The texts must therefore be heap blocks that MemFree
  // accepts, and the caller must not free them after this point. A call refused earlier leaves
  // them with the caller.
  if (pRequestedCapabilities != nullptr) capabilities[h] = *pRequestedCapabilities;
  s.notify = cb->fWaeSNotifyInd != nullptr ? TRUE : FALSE;
  s.cMethod = 0;
  s.cPush = 0;
  s.iCapabilities = h;
  // The slot holds an index into transactionState in one octet; WSP_TRLIST_EMPTY stands for no
  // transaction.
  s.transactionList[WSP_TRLIST_CONNECT] = static_cast<UINT8>(iTransaction);
  s.cb = *cb;
  s.did = OsGetCurrentDLL();
  s.hProtocol = hProtocol;
  s.bSecure = FALSE;

  std::string headers = clientHeaders != nullptr ? clientHeaders : "";
  AppendLine(&headers, "User-Agent: ", UserAgent().c_str());
  AppendLine(&headers, "Profile: ", Profile(true).c_str());
  UINT32 headersLen = 0;
  // A NULL result has two meanings, no headers to send or a failed encoding. The test of
  // headers.empty() before the PDU is built tells them apart.
  UINT8* encodedHeaders =
      headers.empty() ? nullptr : WspLEncodeHeader(headers.c_str(), &headersLen, FALSE);
  // The session's own record is passed as the request, so the encoder lowers it in place. With a
  // default MOMR of 1, a requested 5 is both offered and stored as 1, and the server's answer can
  // then only lower it further.
  const EncodedPData caps = WspLEncodeCapability(h, FALSE, &capabilities[h]);
  EncodedPData pdu = {nullptr, 0};
  if (caps.data != nullptr && (headers.empty() || encodedHeaders != nullptr)) {
    pdu = WspLMakeConnectPDU(wspMachineStatus.version, caps.data, caps.length, encodedHeaders,
                             headersLen);
  }
  // The encoded parts are needed only while the PDU is built, so both are freed before its result
  // is looked at, and the failure path has nothing more to release.
  if (encodedHeaders != nullptr) MemFree(encodedHeaders);
  if (caps.data != nullptr) MemFree(caps.data);
  if (pdu.data == nullptr) {
    ConnectFailed(h);
    return WSP_RESULT_NO_MEMORY;
  }
  // The server's port alone decides on the secure transport; the bSecure argument of WspSConnect
  // only picks the client address. This path returns without recording the transaction or changing
  // the status here, and passes the type and index on for that reason.
  if (server.port == PORT_SECURE_BROWSER) {
    const WspResult secured = WspLSecureCreate(h, pdu, WSP_TR_CONNECT, iTransaction);
    if (secured != WSP_RESULT_NO_ERROR) ConnectFailed(h);
    return secured;
  }
  const BOOL fBuf = BufKind(pdu);
  TransactionId tid = 0;
  const UINT32 sent = WspLWtpTrInvoke(client, server, TRUE, pdu.data, pdu.length, fBuf, CLASSTYPE_2,
                                      &tid, s.hWdpSocket);
  // A refused PDU is still ours and is freed with the same fBuf it was offered with.
  if (sent != WTP_RESULT_OK) {
    ConnectFailed(h);
    WspLFreeSendMemory(pdu.data, fBuf);
    return WSP_RESULT_NOT_RESPONDING;
  }
  // Recorded only now, because the transaction layer has just given the tid by which the answer
  // will be matched. The status leaves SESSION_NULL only after a successful send.
  WspLRecordTransaction(iTransaction, WSP_TR_CONNECT, h, tid);
  s.status = SESSION_CONNECTING;
  return WSP_RESULT_NO_ERROR;
}

}  // namespace

// Insists on a valid protocol handle, which WspSConnectEx does not have and replaces with
// INVALID_HOBJ.
WspResult WspSConnect(SessionHandle* pSessionHandle, const char* serverAddr, UINT8 addressType,
                      const char* clientHeaders, Capabilities* pRequestedCapabilities,
                      const WAP_CALLBACK* cb, HProtocol hProtocol, BOOL bSecure) {
  if (hProtocol == INVALID_HOBJ) {
    SysDebugPrintf(WSP_CO_DEBUG_INFO, "WspSConnect: hProtocol is invalid.\n");
    return WSP_RESULT_WRONG_PARAM;
  }
  return WspSConnectInternal(pSessionHandle, serverAddr, bSecure ? kSecureClientAddr : kClientAddr,
                             addressType, clientHeaders, pRequestedCapabilities, cb, hProtocol);
}

// The client address argument is ignored: kClientAddr is used in every case.
WspResult WspSConnectEx(SessionHandle* pSessionHandle, const char* serverAddr, const char*,
                        UINT8 addressType, const char* clientHeaders,
                        Capabilities* pRequestedCapabilities, const WAP_CALLBACK* cb) {
  return WspSConnectInternal(pSessionHandle, serverAddr, kClientAddr, addressType, clientHeaders,
                             pRequestedCapabilities, cb, INVALID_HOBJ);
}

// The reason given by the caller is not used. What happens depends on the state: without an
// established session nothing is sent, while a connected or suspended one sends a Disconnect PDU
// before the teardown.
WspResult WspSDisconnect(SessionHandle sessionHandle, Reason, UINT8 fRedirectSecurity,
                         char* redirectAddr, char* errorHeaders, UINT8* pErrorBody,
                         UINT32 errorBodyLen) {
  if (!WspLCheckParam(sessionHandle)) return WSP_RESULT_WRONG_PARAM;
  SessionState& s = sessionState[sessionHandle];
  switch (s.status) {
    case SESSION_NULL:
      return WSP_RESULT_NO_SESSION;
    case SESSION_CONNECTING:
    case SESSION_RESUMING:
      // The pending transaction sits in a different slot for each of the two states, so the slot
      // is chosen from the status before UserTearDown resets it. The indication carries no
      // redirect or error data here.
      WspLDropSlotTransaction(
          sessionHandle, s.status == SESSION_CONNECTING ? WSP_TRLIST_CONNECT : WSP_TRLIST_RESUME,
          REASON_DISCONNECT, REASON_DISCONNECT);
      UserTearDown(sessionHandle, 0, nullptr, nullptr, nullptr, 0);
      return WSP_RESULT_NO_ERROR;
    case SESSION_CONNECTED:
      // A connected session first ends its running transactions and then shares the path of a
      // suspended one. If that fails the session stays as it is and no Disconnect is sent.
      if (WspLTerminateTransaction(sessionHandle, REASON_DISCONNECT) != WSP_RESULT_NO_ERROR) {
        return WSP_RESULT_NOT_RESPONDING;
      }
      [[fallthrough]];
    case SESSION_SUSPENDED: {
      const EncodedPData pdu = WspLEncodeDisconnectPDU(sessionHandle);
      if (pdu.data == nullptr) return WSP_RESULT_NO_MEMORY;
      // Only the fatal sending error keeps the session; after any other
      // failed send the session still ends here.
      const UINT32 sent = SendClass0(sessionHandle, pdu, BufKind(pdu));
      // The value -1 marks the fatal error. SendClass0 has by then released a refused PDU, so
      // neither outcome leaves one to free.
      if (WspLCheckFatalError(sessionHandle, sent, 0) == -1) return WSP_RESULT_NOT_RESPONDING;
      UserTearDown(sessionHandle, fRedirectSecurity, redirectAddr, errorHeaders, pErrorBody,
                   errorBodyLen);
      return WSP_RESULT_NO_ERROR;
    }
    default:
      return WSP_RESULT_NO_ERROR;
  }
}

WspResult WspSSuspend(SessionHandle sessionHandle) {
  if (!WspLCheckParam(sessionHandle)) return WSP_RESULT_WRONG_PARAM;
  SessionState& s = sessionState[sessionHandle];
  if (s.status != SESSION_CONNECTED && s.status != SESSION_RESUMING) return WSP_RESULT_NO_SESSION;
  if (s.status == SESSION_RESUMING) {
    // The slot is emptied before its entry is dropped, and the bound test that follows keeps an
    // empty or invalid slot from being used as an index.
    const UINT8 i = s.transactionList[WSP_TRLIST_RESUME];
    s.transactionList[WSP_TRLIST_RESUME] = WSP_TRLIST_EMPTY;
    if (i < WSP_MAX_TRANSACTION) {
      const TransactionId tid = transactionState[i].transactionId;
      DropEntry(i);
      // WSP_TID_PENDING marks a resume whose PDU is still held and has no real transaction number
      // yet. There is nothing to abort in WTP then, so the held PDU is forgotten instead.
      if (tid == WSP_TID_PENDING) {
        WspLForgetHeld(sessionHandle);
      } else {
        WspLWtpTrAbort(REASON_SUSPEND, tid);
      }
    }
  }
  // Suspending is possible only if the resume option survived negotiation; a server that clears
  // this bit in its answer clears it in the session's record too.
  if ((capabilities[sessionHandle].protocolOptions & WSP_CAPABILITY_OPTION_RESUME_FLAG) == 0) {
    return WSP_RESULT_UNABLE;
  }
  if (WspLTerminateTransaction(sessionHandle, REASON_SUSPEND) != WSP_RESULT_NO_ERROR) {
    return WSP_RESULT_NOT_RESPONDING;
  }
  const EncodedPData pdu = WspLMakeSuspendPDU(sessionHandle);
  if (pdu.data == nullptr) return WSP_RESULT_NO_MEMORY;
  // The session counts as suspended, and the user is told so, only after the transaction layer has
  // taken the PDU.
  if (SendClass0(sessionHandle, pdu, BufKind(pdu)) != WTP_RESULT_OK) {
    return WSP_RESULT_NOT_RESPONDING;
  }
  s.status = SESSION_SUSPENDED;
  __WspCallSuspendInd(sessionHandle, REASON_USERREQ);
  return WSP_RESULT_NO_ERROR;
}

WspResult WspSResume(SessionHandle sessionHandle, const char* serverAddr, UINT8 addressType,
                     const char* clientHeaders) {
  if (!WspLCheckParam(sessionHandle)) return WSP_RESULT_WRONG_PARAM;
  SessionState& s = sessionState[sessionHandle];
  // Leaves connected and suspended sessions. A connected one may resume directly, for instance to
  // move to another server address.
  if (s.status == SESSION_NULL || s.status == SESSION_CONNECTING || s.status == SESSION_RESUMING) {
    return WSP_RESULT_NO_SESSION;
  }
  if (s.status == SESSION_CONNECTED &&
      WspLTerminateTransaction(sessionHandle, REASON_SUSPEND) != WSP_RESULT_NO_ERROR) {
    return WSP_RESULT_NOT_RESPONDING;
  }
  UINT32 iTransaction = 0;
  if (!WspLFindEmptyTransactionTable(&iTransaction)) return WSP_RESULT_NO_HANDLE;
  if ((capabilities[sessionHandle].protocolOptions & WSP_CAPABILITY_OPTION_RESUME_FLAG) == 0) {
    return WSP_RESULT_UNABLE;
  }
  // A resume to the secure port goes over the secure transport, from the
  // secure client port.
  Socket server = {};
  Socket client = {};
  // A missing server address gives WSP_RESULT_NOT_SUITABLE here, while the connect primitives
  // answer WSP_RESULT_WRONG_PARAM.
  if (serverAddr == nullptr ||
      WspLMakeSendAddress(&server, serverAddr, &client, kClientAddr,
                          static_cast<ProtoNBA>(addressType)) != WSP_RESULT_NO_ERROR) {
    return WSP_RESULT_NOT_SUITABLE;
  }
  const bool secure = server.port == PORT_SECURE_BROWSER;
  if (secure) client.port = PORT_SECURE_BROWSER;
  if (EmptyAddress(server) || EmptyAddress(client)) return WSP_RESULT_WRONG_PARAM;
  std::string headers = clientHeaders != nullptr ? clientHeaders : "";
  AppendLine(&headers, "Profile: ", Profile(false).c_str());
  AppendLine(&headers, "User-Agent: ", UserAgent().c_str());
  // Built before the stored addresses and the secure connection are touched, so running out of
  // memory here leaves both as they were.
  const EncodedPData pdu = WspLMakeResumePDU(sessionHandle, headers.c_str());
  if (pdu.data == nullptr) return WSP_RESULT_NO_MEMORY;
  // The secure connection of the suspended session ends when the session
  // moves to another one (or to none).
  if (!secure || !WspLSameEnd(server, s.serverSocket) || !WspLSameEnd(client, s.clientSocket)) {
    WspLEndSecure(sessionHandle);
  }
  // The new ends may be stored only after the comparison above, which needs the old ones to see
  // whether the session moves.
  s.serverSocket = server;
  s.clientSocket = client;
  if (secure) return WspLSecureCreate(sessionHandle, pdu, WSP_TR_RESUME, iTransaction);
  const BOOL fBuf = BufKind(pdu);
  TransactionId tid = 0;
  const UINT32 sent = WspLWtpTrInvoke(client, server, TRUE, pdu.data, pdu.length, fBuf, CLASSTYPE_2,
                                      &tid, s.hWdpSocket);
  // Only a result of 1 means the resume is under way. Otherwise the PDU is released here and
  // neither the slot nor the status is changed by this function.
  if (WspLCheckFatalError(sessionHandle, sent, 4) != 1) {
    WspLFreeSendMemory(pdu.data, fBuf);
    return WSP_RESULT_NOT_RESPONDING;
  }
  WspLRecordTransaction(iTransaction, WSP_TR_RESUME, sessionHandle, tid);
  s.transactionList[WSP_TRLIST_RESUME] = static_cast<UINT8>(iTransaction);
  s.status = SESSION_RESUMING;
  return WSP_RESULT_NO_ERROR;
}

// Takes the server's answer to a Resume. A Reply with a success status reconnects the session, a
// Reply with another status ends it, and anything else puts it back to suspended. A tid that
// matches no transaction is ignored without an answer.
void WspLResumeResultInd(TransactionId transactionId, const UINT8* pdu, UINT32 length) {
  UINT32 i = 0;
  if (!WspLTIDMap(transactionId, &i)) return;
  const SessionHandle h = transactionState[i].sessionHandle;
  if (!WspLCheckParam(h) || sessionState[h].status != SESSION_RESUMING) {
    WspLWtpTrAbort(REASON_CONGESTION, transactionId);
    return;
  }
  SessionState& s = sessionState[h];
  // Frees both sides of the link, the transaction entry and the session's slot, so that neither is
  // left pointing at the other.
  auto releaseSlot = [&] {
    DropEntry(i);
    s.transactionList[WSP_TRLIST_RESUME] = WSP_TRLIST_EMPTY;
  };
  // The limit is the negotiated client SDU size; an answer of exactly that size is still taken.
  if (length > capabilities[h].clientSDUSize) {
    // Ends as a teardown: the user is told the session is gone.
    WspLTerminateTransaction(h, REASON_SUSPEND);
    releaseSlot();
    WspLWtpTrAbort(REASON_MRUEXCEEDED, transactionId);
    WspLTearDownSession(h, REASON_MRUEXCEEDED);
    return;
  }
  // The length test comes first because the status is read from the second octet. A Reply of a
  // single octet is treated as a protocol error below.
  if (length >= 2 && pdu[0] == WSP_PDUREPLY_TYPE) {
    const UINT8 status = pdu[1];
    // WSP codes the HTTP 2xx answers in this range, 200 being 0x20. A 404, coded 0x44, falls
    // outside and ends the session.
    if (status >= 0x20 && status <= 0x2F) {
      UINT32 cur = 2;
      UINT32 headersLen = 0;
      char* headers = nullptr;
      // The headers' length starts at octet 2 and is compared with what remains after it. In an
      // answer of 8 octets with a one-octet length, cur becomes 3, so 5 is accepted and 6 is not.
      // Subtracting rather than adding keeps a huge length from wrapping round. A bad or zero
      // length leaves headers NULL and the session still resumes.
      if (WspLRetriveUintvarBounded(pdu, length, &cur, &headersLen) && headersLen <= length - cur &&
          headersLen != 0) {
        headers = WspLDecodeHeader(pdu + cur, headersLen, static_cast<INT32>(h),
                                   static_cast<INT32>(transactionId), 0, FALSE);
      }
      // The slot is free and the session connected before the user is told, so the handler can use
      // the session at once.
      releaseSlot();
      s.status = SESSION_CONNECTED;
      WspLWtpTrResultRes(nullptr, 0, FALSE, transactionId);
      __WspCallResumeCnf(h, headers);
      return;
    }
    // The answer was a proper Reply, so it is acknowledged rather than aborted, and then the
    // session is torn down.
    WspLWtpTrResultRes(nullptr, 0, FALSE, transactionId);
    releaseSlot();
    WspLTerminateTransaction(h, REASON_DISCONNECT);
    WspLTearDownSession(h, REASON_DISCONNECT);
    return;
  }
  WspLTerminateTransaction(h, REASON_SUSPEND);
  releaseSlot();
  // The session survives a malformed answer: the user gets a suspend indication with
  // REASON_PROTOERR and may try to resume again.
  s.status = SESSION_SUSPENDED;
  WspLWtpTrAbort(REASON_PROTOERR, transactionId);
  __WspCallSuspendInd(h, REASON_PROTOERR);
}

// A result of 255 means there is no such session, not a count; a session that is still connecting
// already gives its count, which starts at 0.
UINT32 WspSGetNMethod(SessionHandle sessionHandle) {
  if (!WspLCheckParam(sessionHandle) || sessionState[sessionHandle].status == SESSION_NULL) {
    return 255;
  }
  return sessionState[sessionHandle].cMethod;
}

UINT32 WspSGetNPush(SessionHandle sessionHandle) {
  if (!WspLCheckParam(sessionHandle) || sessionState[sessionHandle].status == SESSION_NULL) {
    return 255;
  }
  return sessionState[sessionHandle].cPush;
}

// Gives the number of sessions that were not SESSION_NULL when the loop reached them, so 0 means
// there was nothing to end.
UINT32 WspSTerminateAllSession(Reason reason) {
  UINT32 n = 0;
  for (SessionHandle h = 0; h < WSP_MAX_SESSION; ++h) {
    if (sessionState[h].status == SESSION_NULL) continue;
    WspLDisconnectSession(h, reason);
    ++n;
  }
  return n;
}
