// The socket port's operations and events (OemSocket.h): the socket calls
// over the kit's TCP/IP stack, the option and select conversions, the
// stack's signal callback, the OEM message task's socket messages and the
// delivery of events to the socket owners.
//
// Three tasks enter the port: the socket service's caller (operations), the
// stack's task "TCPIP" (signals) and the OEM message task "VAZIZEZ"
// (messages 0xC000 to 0xC008). Mask changes go through the OEM task; the
// stack's task changes only bufReady and the write bit. Every shared field
// is one 32-bit word written whole, so no lock is taken.
#include "OemSocket.h"

#include <cstring>

#include "EventMgr.h"
#include "OemMessageHandler.h"
#include "OemProtoMgr.h"
#include "tcpip/TcpIpApi.h"

namespace {

constexpr UINT32 OEMSOCK_DEBUG = SYS_DEBUG_CODE(DEBUG_INFO, MID_SOCKET);
constexpr UINT32 OEMSOCK_ERR = SYS_DEBUG_CODE(DEBUG_ERR, MID_SOCKET);

// Only the pointer is kept, so the registered table must stay alive while it is set. While it is
// NULL, FindSlot fails for every descriptor and the operations that need an entry refuse.
const OemSocketService* gpService = NULL;
// Filled by OemSocketInit. While it is INVALID_HOBJ, OemSocketEventCallBack logs and drops what it
// is given.
HEventHandler hProtoEventHandler = INVALID_HOBJ;

// The port's own table of the sockets it created (descriptor and data
// context), walked by the socket service to close a context's sockets.
struct OemSocketRow {
  // The stack's descriptor, not the HSocket that owners see. A free row holds -1 here.
  int sockDesc;
  INT32 contextID;
  BOOL bUsed;
};
// One row more than sockets: a descriptor made while all 24 entries are
// taken is held there until the socket service closes it again.
OemSocketRow gRows[SOCKET_MAX + 1];

// Takes a bare SOCKERR_ number. Results of __ConvertSocketErrorZAzu2NIMB have already been through
// SocketErrorCode and go straight to SysSetLastError instead.
void SetError(UINT32 n) { SysSetLastError(SocketErrorCode(n)); }

OemSocketRow* FindRow(int sockDesc) {
  for (OemSocketRow& r : gRows)
    if (r.bUsed && r.sockDesc == sockDesc) return &r;
  return NULL;
}

// Takes the first free row, so row order says nothing about age or about the service's slot
// numbers. With no free row nothing is recorded and no error is raised.
void AddRow(int sockDesc, INT32 contextID) {
  for (OemSocketRow& r : gRows) {
    if (r.bUsed) continue;
    r = OemSocketRow{sockDesc, contextID, TRUE};
    return;
  }
}

// Turns a stack descriptor into the service's slot. That one number indexes pSetOptEx and sockInfo
// and is also the HSocket handed to owners. Ex and Info check nothing themselves, so call them
// only with a slot from a TRUE result here.
BOOL FindSlot(int sockDesc, int* pSlot) {
  if (gpService == NULL || gpService->findEntityBySocket == NULL) return FALSE;
  return gpService->findEntityBySocket(sockDesc, pSlot);
}

SockSetOptExInfo& Ex(int slot) { return gpService->pSetOptEx[slot]; }
SocketInfo& Info(int slot) { return gpService->pSocket->sockInfo[slot]; }

// Reads the stack's error for this descriptor, so call it straight after the stack call that
// failed.
void SetStackError(int sockDesc) {
  SysSetLastError(__ConvertSocketErrorZAzu2NIMB(t_errno(sockDesc), sockDesc));
}

// Platform addresses and ports are in host order and the stack wants network order: port 80 is
// stored as the bytes 0x00 0x50. Clearing the structure first keeps stray stack memory out of its
// padding.
sockaddr_in ToStack(const Socket& s) {
  sockaddr_in a;
  std::memset(&a, 0, sizeof a);
  a.sin_family = AF_INET;
  a.sin_port = SocketHtons(s.port);
  a.sin_addr.s_addr = SocketHtonl(s.address.ipv4);
  return a;
}

// The reverse of ToStack. The whole output is cleared first, so nothing of the caller's earlier
// value survives.
void FromStack(const sockaddr_in& a, Socket* pOut) {
  std::memset(pOut, 0, sizeof *pOut);
  pOut->type = ANY_ANY_IPV4;
  pOut->address.ipv4 = SocketNtohl(a.sin_addr.s_addr);
  pOut->port = SocketNtohs(a.sin_port);
}

// The option value is the callback pointer itself, so its address is passed. A NULL pointer as the
// value switches the signals off.
BOOL InstallSignal(int sockDesc, bool on) {
  SockSignalCallback cb = on ? _OemZOZESocketCallback : NULL;
  return t_setsockopt(sockDesc, SOL_SOCKET, SO_SIGNAL, &cb, sizeof cb) == 0;
}

// A failed query counts as no data. For the close handling this means that a socket which can no
// longer be asked gets its CLOSE at once instead of waiting for a read.
int RxData(int sockDesc) {
  int n = 0;
  int len = sizeof n;
  if (t_getsockopt(sockDesc, SOL_SOCKET, SO_RXDATA, &n, &len) != 0) return 0;
  return n;
}

// Posts a socket message to the OEM message task.
void PostSocketMsg(UINT16 id, int sockDesc, int mask, int slot, int error) {
  InterTaskMsg_t* msg = AllocInterTaskMsgFromHeapDbg(static_cast<MsgType_t>(id), OEM_SOCKET_MSG_LEN,
                                                     __FILE__, __LINE__);
  if (msg == NULL) {
    SysDebugPrintf(OEMSOCK_ERR, "OemSocket: no message for 0x%04X\n", id);
    return;
  }
  BYTE* p = static_cast<BYTE*>(msg->dataBuf);
  // The payload layout is shared with OemZOZESocketEventInd: descriptor at byte 0, mask at 4, slot
  // at 8 and the error at 80. OEM_SOCKET_MSG_LEN must therefore be at least 84, and a change of
  // offset has to be made on both sides.
  INT32 words[3] = {sockDesc, mask, slot};
  std::memcpy(p, words, sizeof words);
  INT32 e = error;
  std::memcpy(p + 80, &e, sizeof e);
  PostMsgToOem(msg);
}

// A missing or short payload reads as 0. The four bytes must lie wholly inside: offset 80 needs a
// dataLength of 84 or more.
INT32 Word(const InterTaskMsg_t* msg, int offset) {
  INT32 v = 0;
  if (msg->dataBuf != NULL && msg->dataLength >= offset + 4)
    std::memcpy(&v, static_cast<const BYTE*>(msg->dataBuf) + offset, sizeof v);
  return v;
}

// Stack option of a socket option name; 0 when the port refuses the name,
// -1 when it answers without the stack.
int StackOption(int optName, bool bSet) {
  switch (optName) {
    case SOCKET_TCP_NODELAY:
      // The read side never gets this far, because OemSocketGetSockOpt answers this name before
      // asking here.
      return bSet ? TCP_NODELAY : -1;
    case SOCKET_SO_LINGER:
      return SO_LINGER;
    case SOCKET_RCVTIMEO:
      // The two timeouts can be set but not read back; reading them gives 0, which the caller
      // turns into SOCKERR_INVALID_PARAM.
      return bSet ? SO_RCVTIMEO : 0;
    case SOCKET_SNDTIMEO:
      return bSet ? SO_SNDTIMEO : 0;
    case SOCKET_SO_ACCEPTCONN:
      return bSet ? 0 : SO_ACCEPTCONN;
    case SOCKET_SO_ERROR:
      return bSet ? 0 : SO_ERROR;
    case SOCKET_SO_RCVBUF:
      return SO_RCVBUF;
    case SOCKET_SO_SNDBUF:
      return SO_SNDBUF;
    case SOCKET_SO_MAX_MSG_SIZE:
      return bSet ? 0 : SO_MAXMSG;
    case SOCKET_SO_TYPE:
      return bSet ? 0 : SO_TYPE;
    case SOCKET_SO_PROTOBEARER:
    case SOCKET_SO_TIMER_POLLING:  // the socket service polls; the stack has no part in it
      return -1;
    case SOCKET_SO_KEEPALIVE:
      return SO_KEEPALIVE;
    case SOCKET_SO_REUSEADDR:
      return SO_REUSEADDR;
    case SOCKET_IP_TTL:
    case SOCKET_IP_TOS:
    case SOCKET_SO_DONTLINGER:
      return 0;
    default:
      // This range has to be tested before the pass-through below, or the SSL options would reach
      // the stack as unknown numbers.
      if (optName >= SOCKET_SO_SSLVERSION && optName <= SOCKET_SO_SSLCIPHERSUITEID) return 0;
      // Since 0 and -1 are verdicts to the callers, a name with one of those values could not be
      // passed through.
      return optName;  // handed to the stack as it is
  }
}

// Copies a platform set of stack descriptors into the stack's set.
void ToStackSet(const SocketFdSet* pSet, t_fd_set* pOut) {
  std::memset(pOut, 0, sizeof *pOut);
  // The count comes from the caller, so it is cut to the capacity of both arrays; neither the read
  // nor the write below can run past its end.
  UINT32 n = pSet->socketCount > SOCKET_FD_SETSIZE ? SOCKET_FD_SETSIZE : pSet->socketCount;
  if (n > T_FD_SETSIZE) n = T_FD_SETSIZE;
  for (UINT32 i = 0; i < n; ++i) {
    if (pSet->hSocket[i] == -1) {
      SysDebugPrintf(OEMSOCK_DEBUG, "OemSocketSelect: entry %u is -1, skipped\n", i);
      continue;
    }
    // Entries are packed, so positions may differ from the platform set: {5, -1, 7} becomes {5, 7}
    // with fd_count 2.
    pOut->fd_array[pOut->fd_count++] = pSet->hSocket[i];
  }
}

// Rewrites a platform set from the stack's ready set, as socket handles.
void FromStackSet(const t_fd_set& ready, SocketFdSet* pSet) {
  // The set goes in holding stack descriptors and comes out holding HSocket slots, so a caller
  // must refill it before using it for another select. Descriptor 7 in slot 2 comes back as 2.
  UINT32 n = 0;
  for (UINT32 i = 0; i < ready.fd_count; ++i) {
    int slot = -1;
    // A socket may have lost its entry while the select ran. It is left out and the rest move up,
    // so socketCount can be smaller than the stack's ready count.
    if (!FindSlot(static_cast<int>(ready.fd_array[i]), &slot)) {
      SysDebugPrintf(OEMSOCK_DEBUG, "OemSocketSelect: descriptor %ld has no socket\n",
                     ready.fd_array[i]);
      continue;
    }
    pSet->hSocket[n++] = slot;
  }
  pSet->socketCount = n;
}

}  // namespace

// Register the table before OemSocketInit, which clears the per-socket state through it. NULL
// takes the registration back.
void OemSocketSetService(const OemSocketService* pService) { gpService = pService; }

const OemSocketService* _OemSocketRegisteredService() { return gpService; }

// Gives a complete platform error code, ready for SysSetLastError. 0 stays 0, 1 to 22 go through
// the table, larger numbers become SOCKERR_INTERNAL and negative ones SOCKERR_WOULDBLOCK. For
// example stack error 7 selects SOCKERR_CONN_REFUSED.
UINT32 __ConvertSocketErrorZAzu2NIMB(int stackError, int sockDesc) {
  // Indexed by the stack's error number, so the order of the entries is the mapping itself;
  // inserting or sorting entries would shift the meaning of those after them.
  static const UINT8 kMap[24] = {
      SOCKERR_UNDEFINED,     SOCKERR_OUT_OF_MEMORY,
      SOCKERR_TIMEOUT,       SOCKERR_IS_CONNECTED,
      SOCKERR_NOT_SUPPORTED, SOCKERR_CONN_ABORTED,
      SOCKERR_WOULDBLOCK,    SOCKERR_CONN_REFUSED,
      SOCKERR_CONN_RESET,    SOCKERR_NOT_CONNECTED,
      SOCKERR_IN_PROGRESS,   SOCKERR_INVALID_PARAM,
      SOCKERR_MSG_SIZE,      SOCKERR_INVALID_STATE,
      SOCKERR_DESTADDR_REQU, SOCKERR_CONN_RESET,
      SOCKERR_INVALID_PARAM, SOCKERR_INTERNAL,
      SOCKERR_OUT_OF_MEMORY, SOCKERR_HOST_UNREACH,
      SOCKERR_ALREADY_USED,  SOCKERR_FAMILY_NOT_SUPPORTED,
      SOCKERR_WOULDBLOCK,    SOCKERR_INTERNAL,
  };
  UINT32 code = 0;
  if (stackError >= 0 && stackError < 23)
    code = stackError == 0 ? 0 : SocketErrorCode(kMap[stackError]);
  else
    code = SocketErrorCode(stackError < 0 ? SOCKERR_WOULDBLOCK : SOCKERR_INTERNAL);
  SysDebugPrintf(OEMSOCK_DEBUG, "__ConvertSocketErrorZAzu2NIMB: socket(%d) error %d -> 0x%X\n",
                 sockDesc, stackError, code);
  return code;
}

BOOL OemSocketInit() {
  // Looked up once and then used for every event, so the EHN_PROTO handler has to exist before
  // this call.
  hProtoEventHandler = WmGetEventHandlerByName(EHN_PROTO);
  if (gpService != NULL && gpService->pSetOptEx != NULL) {
    for (int i = 0; i < SOCKET_MAX; ++i) {
      SockSetOptExInfo& x = gpService->pSetOptEx[i];
      x.eventMask = 0;
      x.bufReady = 0;
      x.isConnected = 0;
      x.closePending = 0;
    }
  }
  // Rows are marked free without closing their descriptors, so this belongs at start-up, before
  // any socket has been made.
  for (OemSocketRow& r : gRows) r = OemSocketRow{-1, PROTO_INVALID_CONTEXT_ID, FALSE};
  return TRUE;
}

BOOL OemSocketCleanup() { return TRUE; }

int OemSocketCreate(int, int, int) {
  SysDebugPrintf(OEMSOCK_DEBUG, "OemSocketCreate: a socket needs a protocol handle\n");
  return -1;
}

int OemSocketCreateEx(int af, int type, int protocol, HProtocol hProtocol) {
  (void)af;
  (void)protocol;
  // The bearer is checked before the stack is asked for anything, so a refusal here leaves no
  // descriptor to close.
  INT32 context = _OemProtoGetContextIDByHandle(hProtocol);
  if (context == PROTO_INVALID_CONTEXT_ID) {
    SetError(SOCKERR_NOT_CONNECTED);
    return -1;
  }
  // A type that is neither stream nor datagram is passed on unchanged, and the stack decides about
  // it.
  int stackType = type == SOCKET_TYPE_STREAM     ? SOCK_STREAM
                  : type == SOCKET_TYPE_DATAGRAM ? SOCK_DGRAM
                                                 : type;
  int s = t_socket(AF_INET, stackType, 0);
  if (s == -1) return -1;
  // Non-blocking mode keeps the calling task from hanging in the stack; progress is reported
  // through signals instead. A failure of this or of the next two options is only logged, and the
  // descriptor is still returned.
  if (t_setsockopt(s, SOL_SOCKET, SO_NBIO, NULL, 0) != 0)
    SysDebugPrintf(OEMSOCK_ERR, "OemSocketCreateEx: SO_NBIO failed(%d)\n", s);
  int ctx = context;
  if (t_setsockopt(s, SOL_SOCKET, SO_CONTEXT, &ctx, sizeof ctx) != 0)
    SysDebugPrintf(OEMSOCK_ERR, "OemSocketCreateEx: SO_CONTEXT failed(%d)\n", s);
  // Without the callback the stack's signals do not reach _OemZOZESocketCallback, and READ, WRITE,
  // CONNECT and CLOSE events depend on them.
  if (!InstallSignal(s, true))
    SysDebugPrintf(OEMSOCK_ERR, "OemSocketCreateEx: SO_SIGNAL failed(%d)\n", s);
  AddRow(s, context);
  return s;
}

BOOL OemSocketClose(int sockDesc) {
  int slot = -1;
  // The entry and the row are looked up separately, and one of them is enough to go on. Only a
  // descriptor unknown to both is refused.
  bool entry = FindSlot(sockDesc, &slot);
  // A descriptor the port made that no socket entry took yet (the socket
  // service found its table full) is closed all the same.
  OemSocketRow* row = FindRow(sockDesc);
  if (!entry && row == NULL) {
    SetError(SOCKERR_NOT_SOCKET);
    return FALSE;
  }
  // l_onoff is 0, so lingering is off and the close does not wait for unsent data; the 1 in
  // l_linger then has no effect.
  struct linger l = {0, 1};
  t_setsockopt(sockDesc, SOL_SOCKET, SO_LINGER, &l, sizeof l);
  if (entry) {
    // The state is cleared before the stack closes the socket: a signal raised during the close
    // then finds an empty mask. Clearing readEventSentCnt also matters for the next socket in this
    // slot, as a leftover 1 would suppress its first TCP READ event.
    SockSetOptExInfo& x = Ex(slot);
    x.eventMask = 0;
    x.closePending = 0;
    x.isConnected = 0;
    x.bufReady = 0;
    x.readEventSentCnt = 0;
  }
  // The row is given up before the result of the close is known, so after a failed close the port
  // no longer lists the descriptor.
  if (row != NULL) *row = OemSocketRow{-1, PROTO_INVALID_CONTEXT_ID, FALSE};
  if (t_socketclose(sockDesc) != 0) {
    SetStackError(sockDesc);
    return FALSE;
  }
  return TRUE;
}

// There is no entry check here; a bad descriptor is reported by the stack and converted like any
// other error.
BOOL OemSocketBind(int sockDesc, Socket local) {
  sockaddr_in a = ToStack(local);
  if (t_bind(sockDesc, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    SetStackError(sockDesc);
    return FALSE;
  }
  return TRUE;
}

BOOL OemSocketConnect(int sockDesc, Socket peer) {
  int slot = -1;
  if (!FindSlot(sockDesc, &slot)) {
    SetError(SOCKERR_NOT_SOCKET);
    return FALSE;
  }
  SockSetOptExInfo& x = Ex(slot);
  // The old connection state goes before t_connect, because the stack's task may signal as soon as
  // the attempt starts. Clearing afterwards could wipe out a fresh result.
  x.bufReady = 0;
  x.closePending = 0;
  x.isConnected = 0;
  sockaddr_in a = ToStack(peer);
  // On a non-blocking socket, FALSE with the in-progress error is the usual course. The outcome
  // comes later as a signal: SOCK_SIG_CONNECTED leads to a CONNECT event, a fatal SOCK_SIG_ERROR
  // to a CLOSE event.
  if (t_connect(sockDesc, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) return TRUE;
  int e = t_errno(sockDesc);
  if (e == T_EINPROGRESS) SysDebugPrintf(OEMSOCK_DEBUG, "OemSocketConnect: EINPROGRESS\n");
  if (e == T_EISCONN) SysDebugPrintf(OEMSOCK_DEBUG, "OemSocketConnect: EISCONN\n");
  SysSetLastError(__ConvertSocketErrorZAzu2NIMB(e, sockDesc));
  return FALSE;
}

BOOL OemSocketListen(int sockDesc, int backLog) {
  if (t_listen(sockDesc, backLog) != 0) {
    SetStackError(sockDesc);
    return FALSE;
  }
  return TRUE;
}

int OemSocketAccept(int sockDesc, Socket* pPeer) {
  sockaddr_in a;
  std::memset(&a, 0, sizeof a);
  int len = sizeof a;
  int s = t_accept(sockDesc, reinterpret_cast<sockaddr*>(&a), &len);
  if (s == -1) {
    SetStackError(sockDesc);
    return -1;
  }
  // The peer is optional; with NULL the address is dropped and the accepted descriptor is still
  // returned.
  if (pPeer != NULL) FromStack(a, pPeer);
  // The accepted socket works on the listener's data context.
  OemSocketRow* listener = FindRow(sockDesc);
  // A listener without a row gives the new socket PROTO_INVALID_CONTEXT_ID, so a walk by context
  // will not match it.
  AddRow(s, listener != NULL ? listener->contextID : PROTO_INVALID_CONTEXT_ID);
  return s;
}

int OemSocketSend(int sockDesc, const char* pBuf, int len, int) {
  int slot = -1;
  if (!FindSlot(sockDesc, &slot)) {
    SetError(SOCKERR_NOT_SOCKET);
    return -1;
  }
  int n = capi_send(sockDesc, pBuf, len, 0);
  // A positive count may be less than len; the caller has to send the rest itself.
  if (n > 0) return n;
  int e = t_errno(sockDesc);
  // Nothing was sent and the stack names no error. Reporting would-block makes the caller wait for
  // WRITE and try again, where a last error of 0 would tell it nothing.
  if (e == 0) {
    SysDebugPrintf(OEMSOCK_DEBUG, "OemSocketSend: Change that to EWOULDBLOCK\n");
    e = T_EWOULDBLOCK;
  }
  // Marks the send buffer as full, so the next select for WRITE waits for SOCK_SIG_WRITABLE
  // instead of being answered at once in OemZOZESocketEventInd.
  if (e == T_EWOULDBLOCK) Ex(slot).bufReady = 0;
  SysSetLastError(__ConvertSocketErrorZAzu2NIMB(e, sockDesc));
  return -1;
}

int OemSocketSendTo(int sockDesc, const char* pBuf, int len, int, Socket dest) {
  int slot = -1;
  if (!FindSlot(sockDesc, &slot)) {
    SetError(SOCKERR_NOT_SOCKET);
    return -1;
  }
  sockaddr_in a = ToStack(dest);
  int n = capi_sendto(sockDesc, pBuf, len, 0, reinterpret_cast<sockaddr*>(&a), sizeof a);
  if (n > 0) return n;
  int e = t_errno(sockDesc);
  // As in OemSocketSend, this makes the next WRITE event wait for the stack's writable signal.
  if (e == T_EWOULDBLOCK) Ex(slot).bufReady = 0;
  SysSetLastError(__ConvertSocketErrorZAzu2NIMB(e, sockDesc));
  return -1;
}

namespace {

// After a successful receive: a close that waited for the data goes out
// once the stack holds no more.
void SendPendingClose(int sockDesc, int slot) {
  // closePending holds the stack's error number of the waiting close, and 0 means that none waits.
  // The number is passed on unconverted, since OemSocketEventCallBack does the conversion.
  SockSetOptExInfo& x = Ex(slot);
  if (x.closePending != 0 && RxData(sockDesc) == 0)
    OemSocketEventCallBack(sockDesc, SOCKET_EVENT_CLOSE, x.closePending);
}

// An error of 0 after a failed receive is treated as no data yet, so the caller waits for the next
// READ event rather than giving the socket up.
int RecvFailed(int sockDesc) {
  int e = t_errno(sockDesc);
  if (e == T_EWOULDBLOCK || e == 0)
    SetError(SOCKERR_WOULDBLOCK);
  else
    SysSetLastError(__ConvertSocketErrorZAzu2NIMB(e, sockDesc));
  return -1;
}

}  // namespace

int OemSocketRecv(int sockDesc, char* pBuf, int len) {
  int slot = -1;
  if (!FindSlot(sockDesc, &slot)) {
    SetError(SOCKERR_NOT_SOCKET);
    return -1;
  }
  int n = t_recv(sockDesc, pBuf, len, 0);
  // Only -1 is a failure. A result of 0 is returned as a success and still goes through the check
  // for a pending close.
  if (n == -1) return RecvFailed(sockDesc);
  // Checked after the data is taken, so an owner gets the last bytes before it hears of the close.
  SendPendingClose(sockDesc, slot);
  return n;
}

int OemSocketRecvFrom(int sockDesc, char* pBuf, int len, int, Socket* pSrc) {
  int slot = -1;
  if (!FindSlot(sockDesc, &slot)) {
    SetError(SOCKERR_NOT_SOCKET);
    return -1;
  }
  sockaddr_in a;
  std::memset(&a, 0, sizeof a);
  int alen = sizeof a;
  int n = t_recvfrom(sockDesc, pBuf, len, 0, reinterpret_cast<sockaddr*>(&a), &alen);
  if (n == -1) return RecvFailed(sockDesc);
  // The source is written only after a successful receive; on failure the caller's structure stays
  // as it was.
  if (pSrc != NULL) FromStack(a, pSrc);
  SendPendingClose(sockDesc, slot);
  return n;
}

BOOL OemSocketAsyncSelect(int sockDesc, int message, const char* szHandlerName, int event) {
  SysDebugPrintf(OEMSOCK_DEBUG, "OemSocketAsyncSelect: socket(%d) message(0x%X) EHN(%s) 0x%X\n",
                 sockDesc, message, szHandlerName != NULL ? szHandlerName : "", event);
  // The mask is changed by the OEM task, so it may not be in force yet when this returns. message
  // and szHandlerName only go to the log here; OemSocketHandleEvent takes the target from the
  // socket's SocketInfo.
  PostSocketMsg(MSG_OEM_SOCKET_ASYNCSELECT, sockDesc, event, 0, 0);
  return TRUE;
}

BOOL OemSocketIoctl(int sockDesc, int cmd, UINT32* pArg) {
  int slot = -1;
  if (!FindSlot(sockDesc, &slot)) {
    SetError(SOCKERR_INTERNAL);
    return FALSE;
  }
  switch (cmd) {
    case SOCKET_FIONBIO:
      // A NULL argument leaves the switch and ends in SOCKERR_INVALID_PARAM below; FIONREAD does
      // the same.
      if (pArg == NULL) break;
      // This command switches the signal callback, not SO_NBIO. With 0 the events stop, but the
      // blocking mode chosen in OemSocketCreateEx is not touched.
      if (!InstallSignal(sockDesc, *pArg != 0)) {
        SetStackError(sockDesc);
        return FALSE;
      }
      return TRUE;
    case SOCKET_FIONREAD: {
      if (pArg == NULL) break;
      int n = 0;
      int len = sizeof n;
      // The stack is asked directly rather than through RxData, which would turn a failure into 0
      // bytes.
      if (t_getsockopt(sockDesc, SOL_SOCKET, SO_RXDATA, &n, &len) != 0) {
        SetStackError(sockDesc);
        return FALSE;
      }
      *pArg = static_cast<UINT32>(n);
      return TRUE;
    }
    case SOCKET_SIOCATMARK:
      SetError(SOCKERR_NOT_SUPPORTED);
      return FALSE;
    default:
      break;
  }
  SetError(SOCKERR_INVALID_PARAM);
  return FALSE;
}

BOOL OemSocketSetSockOpt(int sockDesc, int level, int optName, void* pOptVal, int optLen) {
  // Options of the protocol level are accepted without any effect. Every other level is ignored,
  // and the translated option goes to the stack at SOL_SOCKET.
  if (level == SOCKET_SOL_PROTO) return TRUE;
  int opt = StackOption(optName, true);
  // The order of meaning matters: -1 is success without the stack, 0 is a refusal. Setting
  // SOCKET_SO_TYPE, for instance, gives 0 and so SOCKERR_INVALID_PARAM.
  if (opt == -1) return TRUE;
  if (opt == 0) {
    SetError(SOCKERR_INVALID_PARAM);
    return FALSE;
  }
  if (t_setsockopt(sockDesc, SOL_SOCKET, opt, pOptVal, optLen) != 0) {
    SetStackError(sockDesc);
    return FALSE;
  }
  return TRUE;
}

BOOL OemSocketGetSockOpt(int sockDesc, int level, int optName, void* pOptVal, int* pOptLen) {
  if (level == SOCKET_SOL_PROTO) return TRUE;
  // Answered as off without asking the stack, whatever was set before; *pOptLen is left alone.
  if (optName == SOCKET_TCP_NODELAY) {
    if (pOptVal != NULL) std::memset(pOptVal, 0, sizeof(int));
    return TRUE;
  }
  int opt = StackOption(optName, false);
  if (opt == -1) return TRUE;
  if (opt == 0) {
    SetError(SOCKERR_INVALID_PARAM);
    return FALSE;
  }
  if (t_getsockopt(sockDesc, SOL_SOCKET, opt, pOptVal, pOptLen) != 0) {
    SetStackError(sockDesc);
    return FALSE;
  }
  // Only at this level is the pending error turned into a platform code; at other levels the
  // caller gets the stack's own number. The value is replaced in place, so the buffer must hold
  // four bytes, and memcpy spares it any alignment demand.
  if (opt == SO_ERROR && level == SOCKET_OPTLEVEL_NONE && pOptVal != NULL) {
    int e = 0;
    std::memcpy(&e, pOptVal, sizeof e);
    UINT32 code = __ConvertSocketErrorZAzu2NIMB(e, sockDesc);
    std::memcpy(pOptVal, &code, sizeof code);
  }
  return TRUE;
}

int OemSocketSelect(int width, SocketFdSet* pReadSet, SocketFdSet* pWriteSet,
                    SocketFdSet* pExceptSet, const SocketTimeval* pTimeout) {
  // A NULL timeout, which in BSD sockets means waiting for ever, is refused, so a select always
  // has a limit.
  if (pTimeout == NULL) {
    SetError(SOCKERR_INVALID_PARAM);
    return -1;
  }
  SocketFdSet* sets[3] = {pReadSet, pWriteSet, pExceptSet};
  t_fd_set stack[3];
  for (int i = 0; i < 3; ++i)
    if (sets[i] != NULL) ToStackSet(sets[i], &stack[i]);
  // The stack waits in milliseconds. 2 s and 500000 us give 2500. Below 1000 us the rest counts as
  // 1 ms, so that 0 s and 300 us does not turn into a mere poll; from 1000 us on it is cut, so
  // 1500 us gives 1.
  long ms = static_cast<long>(pTimeout->tv_sec) * 1000;
  if (pTimeout->tv_usec >= 1000)
    ms += pTimeout->tv_usec / 1000;
  else if (pTimeout->tv_usec > 0)
    ms += 1;
  int n = t_select(width, sets[0] != NULL ? &stack[0] : NULL, sets[1] != NULL ? &stack[1] : NULL,
                   sets[2] != NULL ? &stack[2] : NULL, ms);
  // The sets are rewritten whatever t_select returned, so the caller's input is gone after a
  // timeout as well.
  for (int i = 0; i < 3; ++i)
    if (sets[i] != NULL) FromStackSet(stack[i], sets[i]);
  return n;
}

BOOL OemSocketGetSockName(int sockDesc, Socket* pName) {
  sockaddr_in a;
  std::memset(&a, 0, sizeof a);
  int len = sizeof a;
  if (t_getsockname(sockDesc, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
    SetStackError(sockDesc);
    return FALSE;
  }
  if (pName != NULL) FromStack(a, pName);
  return TRUE;
}

BOOL OemSocketGetPeerName(int sockDesc, Socket* pName) {
  sockaddr_in a;
  std::memset(&a, 0, sizeof a);
  int len = sizeof a;
  if (t_getpeername(sockDesc, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
    SetStackError(sockDesc);
    return FALSE;
  }
  if (pName != NULL) FromStack(a, pName);
  return TRUE;
}

BOOL OemSocketShare(int, HTask) { return FALSE; }

void _OemSocketPrintSocketInfo() {
  SysDebugPrintf(OEMSOCK_DEBUG, "_OemSocketPrintSocketInfo: not support on WinSock\n");
}

// The index counts rows of gRows, not slots of the service. The spare last row lies outside the
// range accepted here.
BOOL OemSocketCheckUsed(int index) {
  return index >= 0 && index < SOCKET_MAX && gRows[index].bUsed;
}

// PROTO_INVALID_CONTEXT_ID answers for a bad index, for a free row and for a socket recorded
// without a context alike.
INT32 OemSocketGetContext(int index) {
  if (index < 0 || index >= SOCKET_MAX) return PROTO_INVALID_CONTEXT_ID;
  return gRows[index].bUsed ? gRows[index].contextID : PROTO_INVALID_CONTEXT_ID;
}

// Leads from a row to the owner's handle by way of the descriptor. A socket that has a row but no
// service entry yet gives SOCKET_NONEXIST.
HSocket OemSocketGetNIMBSocket(int index) {
  if (index < 0 || index >= SOCKET_MAX || gRows[index].sockDesc == -1) return SOCKET_NONEXIST;
  int slot = -1;
  return FindSlot(gRows[index].sockDesc, &slot) ? slot : SOCKET_NONEXIST;
}

// ---- Events ------------------------------------------------------------------------------------

int OemSocketEventCallBack(int sockDesc, int event, int stackError) {
  // First leg of an event: it goes to the protocol manager's handler and still carries the stack
  // descriptor. OemSocketHandleEvent does the second leg and puts the HSocket in its place. The
  // result is 1 when sent and 0 when dropped.
  WmEvent ev;
  std::memset(&ev, 0, sizeof ev);
  ProtoSocketEvent* e = reinterpret_cast<ProtoSocketEvent*>(&ev);
  e->type = PROTO_SOCKET_ASYNC;
  e->hDestEventHandler = hProtoEventHandler;
  e->hSocket = sockDesc;
  e->event = event;
  e->errorCode =
      stackError == 0 ? 0 : static_cast<INT32>(__ConvertSocketErrorZAzu2NIMB(stackError, sockDesc));
  // At most one TCP READ is under way per socket: three signals in a row give one event until
  // OemSocketHandleEvent counts it down. Datagram sockets are not held back, so each signal gives
  // an event.
  if (event == SOCKET_EVENT_READ) {
    int slot = -1;
    if (!FindSlot(sockDesc, &slot)) return 0;
    if (Info(slot).protocol == SOCKET_PROTO_TCP) {
      SockSetOptExInfo& x = Ex(slot);
      if (x.readEventSentCnt >= 1) return 0;
      x.readEventSentCnt = 1;
    }
  }
  if (hProtoEventHandler == INVALID_HOBJ) {
    SysDebugPrintf(OEMSOCK_ERR, "Can't send event hDestEventHandler of ProtoMgr is (%d).\n",
                   hProtoEventHandler);
    return 0;
  }
  return WmSendEvent(&ev) ? 1 : 0;
}

int OemSocketHandleEvent(WmEvent* pEvent) {
  if (pEvent == NULL || pEvent->any.type != PROTO_SOCKET_ASYNC) {
    SysDebugPrintf(OEMSOCK_DEBUG, "OemSocketHandleEvent: not a socket event(0x%X)\n",
                   pEvent != NULL ? pEvent->any.type : 0);
    return 0;
  }
  const ProtoSocketEvent* e = reinterpret_cast<const ProtoSocketEvent*>(pEvent);
  int slot = -1;
  if (!FindSlot(e->hSocket, &slot)) return 0;
  int event = e->event;
  // Owners learn of a failed connection attempt as a CLOSE with its error, so a CONNECT that
  // reaches them always means success.
  if (event == SOCKET_EVENT_CONNECT && e->errorCode != 0) event = SOCKET_EVENT_CLOSE;
  SocketInfo& info = Info(slot);
  if (event == SOCKET_EVENT_READ && info.protocol == SOCKET_PROTO_TCP) {
    SockSetOptExInfo& x = Ex(slot);
    // Reopens the gate closed in OemSocketEventCallBack, and does so before the owner is told, so
    // data arriving from now on can raise the next READ. The normal step is 1 to 0. If the socket
    // was closed in between, 0 becomes -1 and is set back to 0.
    x.readEventSentCnt -= 1;
    if (x.readEventSentCnt != 0) {
      SysDebugPrintf(OEMSOCK_ERR,
                     "Read event counter(%d) is wrong. But, set it as zero(HSocket: %d).\n",
                     x.readEventSentCnt, slot);
      x.readEventSentCnt = 0;
    }
  }
  // The event handler takes precedence; the user callback is used only for a socket without one.
  if (info.hEventHandler != INVALID_HOBJ) {
    WmEvent ev;
    std::memset(&ev, 0, sizeof ev);
    ProtoSocketEvent* out = reinterpret_cast<ProtoSocketEvent*>(&ev);
    // The event type is 16 bits wide, so only the low half of the owner's message number reaches
    // the handler; the callback below gets it whole.
    out->type = static_cast<UINT16>(info.message & 0xFFFF);
    out->hDestEventHandler = info.hEventHandler;
    out->hSocket = slot;
    out->event = event;
    out->errorCode = e->errorCode;
    return WmSendEvent(&ev) ? 1 : 0;
  }
  if (info.eventInd != NULL && gpService->callEventIndCallback != NULL) {
    gpService->callEventIndCallback(slot, info.message, event, e->errorCode);
    return 1;
  }
  SysDebugPrintf(OEMSOCK_ERR, "OemSocketHandleEvent: Both EHN and the user callback are NULL\n");
  return 0;
}

// Runs in the stack's task. READ, WRITE and ACCEPT are sent on from here, while a connect or a
// fatal error is posted to the OEM task, which changes the connection state.
void _OemZOZESocketCallback(long socket, int signal, int error) {
  int desc = static_cast<int>(socket);
  int slot = -1;
  if (!FindSlot(desc, &slot)) {
    SysDebugPrintf(OEMSOCK_DEBUG, "_OemZOZESocketCallback: no socket for %d\n", desc);
    return;
  }
  SockSetOptExInfo& x = Ex(slot);
  switch (signal) {
    case SOCK_SIG_READABLE:
      // A masked READ is not lost: the data stays in the stack, and the next mask change looks for
      // it with RxData.
      if (x.eventMask & SOCKET_EVENT_READ)
        OemSocketEventCallBack(desc, SOCKET_EVENT_READ, 0);
      else
        SysDebugPrintf(OEMSOCK_DEBUG, "_OemZOZESocketCallback: READ masked(%d)\n", slot);
      break;
    case SOCK_SIG_WRITABLE: {
      int type = 0;
      int len = sizeof type;
      t_getsockopt(desc, SOL_SOCKET, SO_TYPE, &type, &len);
      // A datagram socket has no connect step, so it counts as writable at once. For a stream the
      // signal is ignored until MSG_OEM_SOCKET_CONNECT_IND has set isConnected; that handler sets
      // bufReady itself, so WRITE cannot overtake CONNECT.
      if (x.isConnected || type == SOCK_DGRAM) {
        x.bufReady = 1;
        if (x.eventMask & SOCKET_EVENT_WRITE) {
          // WRITE is delivered once per selection. The owner has to select it again after a send
          // that would block, or it gets no further WRITE event.
          x.eventMask &= ~SOCKET_EVENT_WRITE;
          OemSocketEventCallBack(desc, SOCKET_EVENT_WRITE, 0);
        } else {
          SysDebugPrintf(OEMSOCK_DEBUG, "_OemZOZESocketCallback: WRITE masked(%d)\n", slot);
        }
      } else {
        SysDebugPrintf(OEMSOCK_DEBUG, "SOCKET_EVENT_WRITE before connect Indication\n");
      }
      break;
    }
    case SOCK_SIG_ERROR:
      // These five errors end the connection and are reported as a close. Any other error is
      // logged and leaves the socket's state as it is.
      if (error == T_ETIMEDOUT || error == T_ECONNABORTED || error == T_ECONNREFUSED ||
          error == T_ECONNRESET || error == T_ESHUTDOWN)
        PostSocketMsg(MSG_OEM_SOCKET_CLOSE_IND, desc, 0, slot, error);
      else
        SysDebugPrintf(OEMSOCK_DEBUG, "_OemZOZESocketCallback: error %d No Handler\n", error);
      break;
    case SOCK_SIG_CONNECTED:
      PostSocketMsg(MSG_OEM_SOCKET_CONNECT_IND, desc, 0, slot, 0);
      break;
    case SOCK_SIG_ACCEPTED:
      if (x.eventMask & SOCKET_EVENT_ACCEPT)
        OemSocketEventCallBack(desc, SOCKET_EVENT_ACCEPT, 0);
      else
        SysDebugPrintf(OEMSOCK_DEBUG, "_OemZOZESocketCallback: ACCEPT masked(%d)\n", slot);
      break;
    default:
      SysDebugPrintf(OEMSOCK_DEBUG, "_OemZOZESocketCallback: unknown signal %d\n", signal);
      break;
  }
}

// TRUE means the message was dealt with, even when its socket has gone meanwhile or its id is
// unknown; only a NULL message gives FALSE.
BOOL OemZOZESocketEventInd(InterTaskMsg_t* msg) {
  if (msg == NULL) return FALSE;
  int desc = Word(msg, 0);
  int slot = -1;
  switch (static_cast<UINT16>(msg->msgType)) {
    case MSG_OEM_SOCKET_ASYNCSELECT: {
      if (!FindSlot(desc, &slot)) {
        SetError(SOCKERR_NOT_SOCKET);
        return TRUE;
      }
      SockSetOptExInfo& x = Ex(slot);
      // The new mask replaces the old one whole, so an owner must name every event it still wants.
      x.eventMask = Word(msg, 4);
      // If the buffer is already free, the stack may send no further writable signal, so the event
      // is raised here. On a suspended bearer it is held back and the WRITE bit stays set for a
      // later signal.
      if ((x.eventMask & SOCKET_EVENT_WRITE) && x.bufReady &&
          !_OemProtoIsNetworkSuspended(Info(slot).hProtocol)) {
        x.eventMask &= ~SOCKET_EVENT_WRITE;
        OemSocketEventCallBack(desc, SOCKET_EVENT_WRITE, 0);
      }
      // Data that arrived while READ was not selected was signalled to
      // nobody: the owner hears of it now, or it would wait for ever.
      if ((x.eventMask & SOCKET_EVENT_READ) && RxData(desc) > 0)
        OemSocketEventCallBack(desc, SOCKET_EVENT_READ, 0);
      return TRUE;
    }
    case MSG_OEM_SOCKET_CONNECT_REQ:
      SysDebugPrintf(OEMSOCK_DEBUG, "OemZOZESocketEventInd: MSG_OEM_SOCKET_CONNECT_REQ\n");
      return TRUE;
    case MSG_OEM_SOCKET_CONNECT_IND: {
      if (!FindSlot(desc, &slot)) return TRUE;
      SockSetOptExInfo& x = Ex(slot);
      // Both flags are set before any event goes out, so an owner that reacts to CONNECT by
      // selecting WRITE finds the socket ready.
      x.bufReady = 1;
      x.isConnected = 1;
      if (x.eventMask & SOCKET_EVENT_CONNECT) {
        x.eventMask &= ~SOCKET_EVENT_CONNECT;
        OemSocketEventCallBack(desc, SOCKET_EVENT_CONNECT, 0);
      } else {
        SysDebugPrintf(OEMSOCK_DEBUG, "MSG_OEM_SOCKET_CONNECT_IND: CONNECT masked(%d)\n", slot);
      }
      // Comes after CONNECT on purpose. A mask with both bits yields CONNECT and then WRITE, and
      // afterwards holds neither.
      if (x.eventMask & SOCKET_EVENT_WRITE) {
        x.eventMask &= ~SOCKET_EVENT_WRITE;
        OemSocketEventCallBack(desc, SOCKET_EVENT_WRITE, 0);
      }
      return TRUE;
    }
    case MSG_OEM_SOCKET_CLOSE_IND: {
      if (!FindSlot(desc, &slot)) return TRUE;
      SockSetOptExInfo& x = Ex(slot);
      int error = Word(msg, 80);
      if (!(x.eventMask & SOCKET_EVENT_CLOSE)) {
        SysDebugPrintf(OEMSOCK_DEBUG, "MSG_OEM_SOCKET_CLOSE_IND: CLOSE masked(%d)\n", slot);
        return TRUE;
      }
      // Unread data delays the close. With T_ECONNRESET and 300 bytes waiting, the error is kept
      // in closePending, and SendPendingClose raises the CLOSE after the receive that empties the
      // stack.
      if (RxData(desc) < 1) {
        OemSocketEventCallBack(desc, SOCKET_EVENT_CLOSE, error);
      } else {
        SysDebugPrintf(OEMSOCK_DEBUG, "MSG_OEM_SOCKET_CLOSE_IND Pending\n");
        x.closePending = error;
      }
      return TRUE;
    }
    default:
      return TRUE;
  }
}
