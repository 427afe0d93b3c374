// The SSL client service: the component ESsl, client registration, the
// connects, the socket event engine, sending, receiving, closing and the
// queries of a connection. The socket is the carrier TCP socket of a secure
// socket; its events arrive as PROTO_SSL_ASYNC at "ProtoInd", which hands
// them through the secure-socket adapter to SslEvent.
#include <cstring>

#include "OemSslSocket.h"
#include "SecCertMgr.h"
#include "SslHandshake.h"
#include "SslMgr.h"
#include "SslRecord.h"
#include "SslSys.h"
#include "SysBase.h"

extern BOOL gSslRegisterStatus;

namespace {

// Static storage, because gSsl.pVtblESsl keeps pointing here after __SslCreate has filled the
// table.
ESsl gSslVtbl;

constexpr int kEventsAll = 0x17;      // write, read, close, connect
constexpr int kEventsNoWrite = 0x16;  // read, close, connect
// Both values carry the cause in the upper 16 bits and MID_SOCKET in the lower, the form in which
// SysGetLastError is compared. SslConnect and SslSend take either one as "not yet" rather than as
// a failure.
constexpr UINT32 kSocketWouldBlock = (1u << 16) | MID_SOCKET;
constexpr UINT32 kSocketUplinkBlock = (27u << 16) | MID_SOCKET;
constexpr const char* kEventHandler = "ProtoInd";

UINT32 __SslAddRef() { return ++gSsl.refCount; }
// Only counts: nothing is freed when the count reaches zero.
UINT32 __SslRelease() { return --gSsl.refCount; }

// The way from a socket to its connection, null when there is none. Code that has called something
// able to end the connection asks here again by handle, since an old pointer may then be dangling.
SSLConnectionState* __SslConnectionOf(HSocket sock) {
  SSLConnectionState* c = nullptr;
  if (sock == INVALID_HOBJ || !SslFindConnection(&c, sock)) return nullptr;
  return c;
}

// True from the handshake through the change of cipher spec. In this phase the send buffer holds
// handshake flights, and SslSend refuses application data.
bool __SslHandshaking(const SSLConnectionState* c) {
  UINT16 rs = SslRecordState(c->connectionState);
  return rs == SSL_RECORD_STATE_HANDSHAKE || rs == SSL_RECORD_STATE_CHANGE_CIPHER_SPEC;
}

// Asks for the socket's events again: write only while bytes wait to go.
void __SslRearm(HSocket sock) {
  SSLConnectionState* c = __SslConnectionOf(sock);
  if (c == nullptr || !c->isValidSocket) return;
  ksys_sock_asyncselect(sock, PROTO_SSL_ASYNC, kEventHandler,
                        c->uSDataLen > 0 ? kEventsAll : kEventsNoWrite);
}

// Moves the bytes still waiting in a buffer to its front.
void __SslCompact(UINT8* buf, UINT32* pGarbage, UINT32 dataLen) {
  if (*pGarbage == 0) return;
  // The ranges may overlap, hence memmove. With 100 sent bytes in front of 300 waiting ones, bytes
  // 100 to 399 move to 0 to 299.
  if (dataLen > 0) memmove(buf, buf + *pGarbage, dataLen);
  *pGarbage = 0;
}

// The buffer is laid out as sent bytes, waiting bytes, free space. Moving the waiting bytes to the
// front turns the sent part into free space: of 1000 bytes with 200 sent and 300 waiting, 700 are
// free afterwards.
void __SslCompactSend(SSLConnectionState* c) {
  __SslCompact(c->pSendBuffer, &c->uSGarbageLen, c->uSDataLen);
  c->uSFreeLen = c->uSTotalLen - c->uSDataLen;
}

void __SslCompactRecv(SSLConnectionState* c) {
  __SslCompact(c->pRecvBuffer, &c->uRGarbageLen, c->uRDataLen);
  c->uRFreeLen = c->uRTotalLen - c->uRDataLen;
}

// What the direct and the tunnel connect share: the connection with its
// session, the cached session of the server, the offered suites, the
// digests and the socket's events. FALSE when one fails.
BOOL __SslSetUpConnection(HSocket sock, int entity, const Socket& peer, UINT16 version,
                          UINT16 cipher, UINT32 certID) {
  // A null result pointer asks only whether the socket has a connection; a socket carries one at a
  // time.
  if (SslFindConnection(nullptr, sock)) {
    SslPrint("SslConnect: Connection already exists.");
    return FALSE;
  }
  // SSL 3.0 and the RC4 suites only where the settings allow them.
  if (version == VER_SSLv3 && !SslGetSecurityPolicy().bAllowSslV3) {
    SslPrint("SslConnect: SSL 3.0 is not enabled.");
    SslSetError(SSL_ERROR_PROTOCOL_VERSION);
    return FALSE;
  }
  // A suite named by the caller must be among those offered, while the system default skips the
  // test. This and the version check come before any state is created, so a refusal has nothing to
  // undo.
  if (cipher != TLS_SSL_SYSTEM_DEFAULT_CIPHERSUITES && !SslCipherSuiteOffered(cipher)) {
    SslPrint("SslConnect: cipher suite 0x%04X is not offered.", cipher);
    SslSetError(SSL_ERROR_HANDSHAKE_FAILURE);
    return FALSE;
  }
  SSLConnectionState* c = nullptr;
  if (SslCreateNewConnectionState(&c, sock, &peer, version, static_cast<UINT16>(entity), certID) !=
      SSL_ERROR_NO_ERROR)
    return FALSE;
  // From here on each failure closes the new connection again; left in place, it would make the
  // next attempt on this socket fail the check for an existing connection.
  if (!SslSetupNewSession(c, static_cast<UINT16>(entity))) {
    SslPrint("SslConnect: Couldn't set up a new session.");
    SslCloseConnectionImmediate(sock, static_cast<UINT16>(entity));
    return FALSE;
  }
  // The cache is searched by peer address and by the server name of the entity. Finding nothing is
  // no error, and the connection goes on with its new session; an entry that is found but cannot
  // be loaded ends the set-up.
  int index = -1;
  if (__SslFindHSResInfo(&peer, SslGetEntity(static_cast<UINT16>(entity))->szServerName, &index) &&
      __SslLoadHSResInfo(c, index) != SSL_ERROR_NO_ERROR) {
    SslCloseConnectionImmediate(sock, static_cast<UINT16>(entity));
    return FALSE;
  }
  if (cipher != TLS_SSL_SYSTEM_DEFAULT_CIPHERSUITES) {
    c->cipherSuiteId = cipher;
    c->flags |= SSL_F_SPECIFIED_CIPHER;
  }
  // The digests must run before the ClientHello is built, as Finished covers the handshake
  // messages from the first one on. Starting them takes no input and gives no output, hence the
  // null buffers.
  if (SslHandleFinishedSeed(nullptr, nullptr, nullptr, 0, SSL_HASH_START, c) !=
      SSL_ERROR_NO_ERROR) {
    SslCloseConnectionImmediate(sock, static_cast<UINT16>(entity));
    return FALSE;
  }
  // Asked for before SslConnect opens TCP, so that the connect event already has a handler when it
  // comes.
  ksys_sock_asyncselect(sock, PROTO_SSL_ASYNC, kEventHandler, kEventsAll);
  return TRUE;
}

// After the handshake this drains application records and releases a sender that SslSend turned
// away; during the handshake it pushes out what is left of the current flight.
void __SslWriteEvent(SSLConnectionState* c) {
  if (!__SslHandshaking(c)) {
    if (c->uSDataLen > 0) SslFlushSendBuffer(c);
    // Tested anew, because the flush may have emptied the buffer. With nothing waiting, the
    // offsets can be reset without moving bytes.
    if (c->uSDataLen == 0) {
      c->uSGarbageLen = 0;
      c->uSFreeLen = c->uSTotalLen;
      if (c->bSendWBlock) {
        // The sender may go on: its write event comes with the next one.
        c->bSendWBlock = FALSE;
        ksys_sock_asyncselect(c->sock, PROTO_SSL_ASYNC, kEventHandler, kEventsAll);
      }
    }
    return;
  }
  SslStopIdleClock(c);
  SslFlushSendBuffer(c);
}

// The commit step: the session becomes resumable and is cached, the client
// hears that the connection is up.
void __SslCommit(SSLConnectionState* c) {
  // The flag, the clock and the cache are settled before the callback, so a client that acts from
  // inside it finds the connection complete.
  c->bEstablished = TRUE;
  SslStopIdleClock(c);
  SslSetSessionResumable(c->pSession);
  SslCacheSession(c->pSession);
  SslCallbackMgr(SSL_CB_TYPE_COMMIT, nullptr, 0, 0, c);
}

// FALSE when the socket is not to be asked for events again (the peer
// closed, or the connection is gone).
bool __SslReadEvent(SSLConnectionState* c) {
  // Kept apart from c: the calls below can end the connection, and only the handle can then be
  // used to ask whether it still exists.
  HSocket sock = c->sock;
  __SslCompactRecv(c);
  // Grows when the buffer is full or the missing part of a record does not fit. With 1000 bytes
  // free and 3000 missing it grows by one SSL_BUFFER_DEF_SIZE, at most once per event.
  if (c->uRFreeLen == 0 || c->uRFreeLen < c->uRInsufficientLen) {
    UINT8* grown = static_cast<UINT8*>(
        ksys_mem_realloc(c->pRecvBuffer, c->uRTotalLen, c->uRTotalLen + SSL_BUFFER_DEF_SIZE));
    if (grown == nullptr) {
      c->alertLocation = SSL_LOCAL_ALERT;
      SslProcessAlert(SSL_ERROR_INTERNAL_ERROR, c);
      return false;
    }
    // Stored only after the null check, so a failed growth leaves the connection with its old
    // buffer.
    c->pRecvBuffer = grown;
    c->uRTotalLen += SSL_BUFFER_DEF_SIZE;
    c->uRFreeLen += SSL_BUFFER_DEF_SIZE;
  }
  // One record at a time: its header, then what it still lacks.
  UINT32 want = c->uRDataLen == 0 || c->uRInsufficientLen == 0 ? SSL_RECORD_HEADER_SIZE
                                                               : c->uRInsufficientLen;
  // If one growth was not enough, this event reads only what fits and later events bring the rest
  // of the record.
  if (want > c->uRFreeLen) want = c->uRFreeLen;
  // Compaction has put the held bytes at the front, so uRDataLen is also the offset at which new
  // bytes belong.
  int n = ksys_sock_recv(sock, c->pRecvBuffer + c->uRDataLen, static_cast<int>(want), 0);
  SslStopIdleClock(c);
  if (n == 0) {
    // The server closed TCP: the close event or the time-outs end it.
    c->isValidSocket = FALSE;
    return false;
  }
  // A failed read is taken as nothing to read yet: the idle clock stopped above runs again, and
  // the caller asks for further events.
  if (n < 0) {
    SslStartIdleClock(c);
    return true;
  }
  c->uRDataLen += static_cast<UINT32>(n);
  c->uRFreeLen -= static_cast<UINT32>(n);
  // Goes in as the number of bytes held and comes back as the number decoded.
  UINT32 len = c->uRDataLen;
  SSLResult r = SslDecodeRecords(c->pRecvBuffer, &len, c);
  if (r != SSL_ERROR_NO_ERROR) {
    SslProcessAlert(r, c);
    // Handling the alert may have removed the connection; events are asked for again only if it is
    // still there.
    return __SslConnectionOf(sock) != nullptr;
  }
  // Decoded records leave the buffer; a partial record stays at its front.
  c->uRGarbageLen = len;
  // With 600 bytes held and 500 decoded, the first 500 become garbage and the remaining 100 move
  // to the front, where the next read continues behind them.
  c->uRDataLen -= len;
  __SslCompactRecv(c);
  // The clock runs only while more is expected from the server.
  if ((c->connectionState & SSL_STATE_READ_MORE) != 0) SslStartIdleClock(c);
  if (__SslHandshaking(c) && (c->connectionState & SSL_STATE_WRITE_MORE) != 0) {
    // The client's turn; a certificate the user has not answered yet holds
    // the flight back.
    if (c->certStatus != SSL_CERT_STATUS_SUCCESS && c->certStatus != SSL_CERT_STATUS_NOTUSED)
      return true;
    // The certificate question is settled at this point, so its timer is marked inactive before
    // the flight goes out.
    c->bCertActiveTimer = FALSE;
    if (SslSendNextFlight(c) != SSL_ERROR_NO_ERROR) return __SslConnectionOf(sock) != nullptr;
  }
  // Looked at after the flight, so that a commit bit set while decoding or while sending is seen
  // in this same event. The client's callback may close the connection, which is why the result
  // comes from a new lookup.
  if ((c->connectionState & SSL_STATE_COMMIT) != 0) __SslCommit(c);
  return __SslConnectionOf(sock) != nullptr;
}

// Fills the function table and then registers the component. The table is cleared first, so an
// entry not assigned here is null, and it is complete before registration makes it reachable
// through CID_SSL.
BOOL __SslCreate() {
  memset(&gSslVtbl, 0, sizeof gSslVtbl);
  gSslVtbl.AddRef = __SslAddRef;
  gSslVtbl.Release = __SslRelease;
  gSslVtbl.Dispatch = SslDispatch;
  gSslVtbl.SslRegisterClient = SslRegisterClient;
  gSslVtbl.SslUnregisterClient = SslUnregisterClient;
  gSslVtbl.SslConnect = SslConnect;
  gSslVtbl.SslSend = SslSend;
  gSslVtbl.SslRecv = SslRecv;
  gSslVtbl.SslClose = SslClose;
  gSslVtbl.SslSetSessionLifeTime = SslSetSessionLifeTime;
  gSslVtbl.SslSetConnectionWaitTime = SslSetConnectionWaitTime;
  gSslVtbl.SslGetConnectionState = SslGetConnectionState;
  gSslVtbl.SslGetCipherSuiteName = SslGetCipherSuiteName;
  gSslVtbl.SslGetCipherSuiteId = SslGetCipherSuiteId;
  gSslVtbl.SslGetCipherSuiteNameById = SslGetCipherSuiteNameById;
  gSslVtbl.SslAddCertFile = SslAddCertFile;
  gSsl.pVtblESsl = &gSslVtbl;
  return SysRegisterClass(0, CID_SSL, &gSsl);
}

}  // namespace

// ---- The component and its clients -------------------------------------------------------------

BOOL SslDispatch(UINT32 action, ULONG, ULONG, void*) {
  switch (action) {
    case DLL_CREATE:
      return __SslCreate();
    case DLL_DELETE:
      return SysUnregisterClass(0, CID_SSL);
    default:
      NEVER_GET_HERE();
      return FALSE;
  }
}

// Changes no state: the client slot is taken by SslRegisterClientEx.
BOOL SslRegisterClient(HSocket hSocket) {
  SslPrint("SslRegisterClient: socket %d (registration goes with the secure socket)", hSocket);
  return TRUE;
}

BOOL SslUnregisterClient(HSocket hSocket) {
  SslPrint("SslUnregisterClient: socket %d (unregistration goes with the secure socket)", hSocket);
  return TRUE;
}

// Takes the first free client slot and gives it callbacks and timers. When the table is full it
// returns FALSE before anything has been changed.
BOOL SslRegisterClientEx(HSocket hSocket) {
  int i = 0;
  while (i < SSL_MAX_ENTITY && gSsl.sslEntity[i].Status != SSL_STATUS_NULL) ++i;
  if (i == SSL_MAX_ENTITY) {
    SslPrint("__SslFindEntity: Couldn't find the empty SslEntity.");
    return FALSE;
  }
  SslEntity& e = gSsl.sslEntity[i];
  SslInitSession(static_cast<UINT16>(i));
  // The set-up of a connection reads this name to search for a cached session, so a name has to be
  // filled in before connecting if it is to count there.
  e.szServerName[0] = '\0';
  e.hSocket = hSocket;
  e.did = OsGetCurrentDLL();
  const OemSslSocketCallbacks& sc = OemSslSocketGetCallbacks();
  SSLCallbacks cbs;
  memset(&cbs, 0, sizeof cbs);
  // These three events pass through the adapter's own functions; the other three go straight to
  // the callbacks set at this moment. The set is copied into the entity, so a later change of the
  // adapter's callbacks does not reach this client.
  cbs.handshakeInfoCb = __OemSslSocketHandshakeInfo;
  cbs.alertCb = __OemSslSocketAlert;
  cbs.verifyInfoCb = __OemSslSocketVerifyInfo;
  cbs.commitCb = sc.commitCb;
  cbs.terminateCb = sc.terminateCb;
  cbs.appdataCb = sc.appdataCb;
  // Must precede the assignments below, which it would otherwise wipe out.
  memset(&e.SysInfo, 0, sizeof e.SysInfo);
  e.SysInfo.callBacks = cbs;
  e.SysInfo.hTimer = ksys_create_timer("SSLTLSSession");
  e.SysInfo.hConnTimer = ksys_create_timer("SSLTLSConnection");
  e.SysInfo.hConnCloseTimer = ksys_create_timer("SSLTLSConnectionClose");
  // No timer exists yet for certificate verification; the invalid handle says so. Of the three
  // created above, only the session timer is started here.
  e.SysInfo.hCertVerTimer = INVALID_HOBJ;
  ksys_set_timer(e.SysInfo.hTimer, SSL_SESSION_TIMER_MS, SslHandleTimeOut);
  // Shared set-up runs for the first client alone: the count is 0 for it and 1 for the second,
  // which skips this block and so leaves the first client's connections alone.
  if (gNumActiveAppls == 0) {
    SslInitAllConnections();
    CmWpkiInit();
    gSslRegisterStatus = TRUE;
  }
  ++gNumActiveAppls;
  return TRUE;
}

// ---- Connections ------------------------------------------------------------------------------

BOOL SslConnect(HSocket sock, Socket peer, UINT16 version, UINT16 cipher, UINT32 certID) {
  if (!REQUIRE_TEXT(sock != INVALID_HOBJ, "sock != INVALID_HOBJ")) return FALSE;
  int entity = SslFindEntityBySocket(sock);
  if (entity < 0) return FALSE;
  gSsl.sslEntity[entity].Status = SSL_STATUS_ASSIGNED;
  if (!__SslSetUpConnection(sock, entity, peer, version, cipher, certID)) return FALSE;
  if (ksys_sock_connect(sock, &peer)) {
    // Connected at once: nobody else would start the handshake.
    SslSecureConnect(sock);
    return TRUE;
  }
  // Read directly after the failed connect, before another call can replace the error.
  UINT32 err = SysGetLastError();
  SysSetLastError(err == kSocketWouldBlock || err == kSocketUplinkBlock ? SSL_SYSERR_WOULDBLOCK
                                                                        : SSL_SYSERR_CONNECT);
  return FALSE;
}

// Prepares a connection without opening TCP or sending anything; SslSecureConnect starts the
// handshake. Unlike SslConnect it accepts only a client still in SSL_STATUS_SETTING that
// registered this very socket, and it leaves that status as it is.
BOOL SslTunnelConnect(HSocket sock, UINT16 version, UINT16 cipher, Socket peer) {
  if (!REQUIRE_TEXT(sock != INVALID_HOBJ, "sock != INVALID_HOBJ")) return FALSE;
  int entity = -1;
  for (int i = 0; i < SSL_MAX_ENTITY && entity < 0; ++i)
    if (gSsl.sslEntity[i].Status == SSL_STATUS_SETTING && gSsl.sslEntity[i].hSocket == sock)
      entity = i;
  // A socket without its own client would run on another client's
  // callbacks.
  if (entity < 0) return FALSE;
  return __SslSetUpConnection(sock, entity, peer, version, cipher, SSL_CERT_ID_NONE);
}

// Reached both from a connect that completes at once and from the connect event, so it has to bear
// being called twice.
BOOL SslSecureConnect(HSocket sock) {
  SSLConnectionState* c = __SslConnectionOf(sock);
  if (c == nullptr) {
    SslPrint("SslSecureConnect: Couldn't Find the connection.");
    return FALSE;
  }
  // The ClientHello goes once; a later connect event only flushes.
  if (SslStep(c->connectionState) == SSL_CW_CLNT_HELLO &&
      (c->connectionState & SSL_STATE_WRITE_MORE) != 0) {
    if (SslSendNextFlight(c) != SSL_ERROR_NO_ERROR) return FALSE;
  } else {
    SslFlushSendBuffer(c);
  }
  // Also TRUE when the socket has not taken all bytes; write events carry the rest.
  return TRUE;
}

void SslEvent(HSocket sock, INT32 event, INT32) {
  SSLConnectionState* c = __SslConnectionOf(sock);
  // An event can arrive after its connection has ended; it is dropped.
  if (c == nullptr) return;
  switch (event) {
    case SOCKET_EVENT_WRITE:
      __SslWriteEvent(c);
      break;
    case SOCKET_EVENT_READ:
      if (!__SslReadEvent(c)) return;
      break;
    case SOCKET_EVENT_CLOSE:
      // The connection must not be touched after this, and its socket is not asked for further
      // events.
      SslCloseConnection(&c, 0, c->hSession);
      return;
    case SOCKET_EVENT_CONNECT:
      SslSecureConnect(sock);
      break;
    default:
      break;
  }
  // Goes by the handle, not by c, because the handlers above may have ended the connection.
  __SslRearm(sock);
}

BOOL SslCheckWriteEventStatus(HSocket sock) {
  SSLConnectionState* c = __SslConnectionOf(sock);
  if (c == nullptr) return FALSE;
  // Waiting for the ServerHello, the ClientHello may still have bytes that
  // the socket did not take.
  if (__SslHandshaking(c) && SslStep(c->connectionState) == SSL_CR_SRVR_HELLO) __SslWriteEvent(c);
  // The state is read after the write step, and TRUE means that SslSend will accept data.
  return SslRecordState(c->connectionState) == SSL_RECORD_STATE_APP_DATA;
}

// Returns how many bytes were taken, which may be fewer than len; the caller offers the rest
// again. Taken bytes are already encoded and may still wait in the buffer, so they must not be
// offered twice. SSL_ERROR_OCCURRED comes with the reason as last error.
int SslSend(HSocket sock, const UINT8* pData, int len) {
  if (!REQUIRE_TEXT(sock != INVALID_HOBJ, "sock != INVALID_HOBJ") ||
      !REQUIRE_TEXT(pData != nullptr, "pUnitData != NULL"))
    return 0;
  SSLConnectionState* c = __SslConnectionOf(sock);
  if (c == nullptr || len <= 0) return 0;
  if (SslRecordState(c->connectionState) != SSL_RECORD_STATE_APP_DATA) {
    SysSetLastError(SSL_SYSERR_IN_HANDSHAKE);
    return SSL_ERROR_OCCURRED;
  }
  // Bytes an earlier call left go first.
  if (c->uSDataLen > 0) SslFlushSendBuffer(c);
  __SslCompactSend(c);
  // The reserve is room for what a record adds to its content, the header included. As equality is
  // refused too, at least one byte is taken below.
  if (c->uSFreeLen <= SSL_APPDATA_RESERVE) {
    // Tells __SslWriteEvent that a sender is waiting for the buffer to empty.
    c->bSendWBlock = TRUE;
    ksys_sock_asyncselect(sock, PROTO_SSL_ASYNC, kEventHandler, kEventsAll);
    SysSetLastError(SSL_SYSERR_WOULDBLOCK);
    return SSL_ERROR_OCCURRED;
  }
  UINT32 take = c->uSFreeLen - SSL_APPDATA_RESERVE;
  if (static_cast<UINT32>(len) < take) take = static_cast<UINT32>(len);
  // The new record goes behind bytes still waiting, which keeps the records in sequence. Its
  // content starts one header further on, so the record can be encoded in place.
  UINT8* at = c->pSendBuffer + c->uSDataLen;
  memcpy(at + SSL_RECORD_HEADER_SIZE, pData, take);
  // Goes in as the content length and comes back as the length of the whole record. With a stream
  // cipher and a 16-byte MAC, 100 becomes 5 + 100 + 16 = 121.
  UINT32 recLen = take;
  SSLResult r = SslEncodeRecords(at, &recLen, c);
  if (r != SSL_ERROR_NO_ERROR) {
    c->alertLocation = SSL_LOCAL_ALERT;
    SslProcessAlert(r, c);
    // The alert may have left bytes to send, or may have ended the connection; the lookup by
    // handle covers both.
    __SslRearm(sock);
    return 0;
  }
  c->uSDataLen += recLen;
  c->uSFreeLen -= recLen;
  int result = static_cast<int>(take);
  // The socket may take a record in pieces. If it takes 50 of 121 bytes, 50 count as garbage, 71
  // still wait, and the next call sends from offset 50. The bytes are moved only once, after the
  // loop.
  while (c->uSDataLen > 0) {
    int n =
        ksys_sock_send(sock, c->pSendBuffer + c->uSGarbageLen, static_cast<int>(c->uSDataLen), 0);
    if (n > 0) {
      c->uSGarbageLen += static_cast<UINT32>(n);
      c->uSDataLen -= static_cast<UINT32>(n);
      continue;
    }
    if (n == 0) {
      result = 0;
    } else {
      // When the socket is merely busy, result stays at the number of bytes taken, since they are
      // safely held in the buffer for later.
      UINT32 err = SysGetLastError();
      // Bytes the socket did not take go with the next write event.
      if (err != kSocketWouldBlock && err != kSocketUplinkBlock) result = SSL_ERROR_OCCURRED;
    }
    break;
  }
  __SslCompactSend(c);
  __SslRearm(sock);
  return result;
}

// Hands out application data that the read event has already decoded; it does not read the socket
// itself. Without such data it reports would-block.
int SslRecv(HSocket sock, UINT8* pBuf, int len, int) {
  if (!REQUIRE_TEXT(sock != INVALID_HOBJ, "sock != INVALID_HOBJ") ||
      !REQUIRE_TEXT(pBuf != nullptr, "pUnitData != NULL"))
    return 0;
  SSLConnectionState* c = __SslConnectionOf(sock);
  if (c == nullptr) return 0;
  if (!c->bAppData || c->uRecvAppDataLen == 0 || c->pRecvAppData == nullptr || len <= 0) {
    SysSetLastError(SSL_SYSERR_WOULDBLOCK);
    return SSL_ERROR_OCCURRED;
  }
  UINT32 n =
      c->uRecvAppDataLen < static_cast<UINT32>(len) ? c->uRecvAppDataLen : static_cast<UINT32>(len);
  memcpy(pBuf, c->pRecvAppData, n);
  if (n == c->uRecvAppDataLen) {
    // The length is passed as the size of the block, so it is cleared only afterwards.
    ksys_mem_free(&c->pRecvAppData, c->uRecvAppDataLen);
    c->uRecvAppDataLen = 0;
    c->bAppData = FALSE;
    return static_cast<int>(n);
  }
  // A reader with room for 200 of 500 bytes gets the first 200; the other 300 move to the front,
  // where the next call starts copying.
  UINT32 rest = c->uRecvAppDataLen - n;
  memmove(c->pRecvAppData, c->pRecvAppData + n, rest);
  // A block that cannot shrink keeps its size; its tail is unused.
  UINT8* shrunk = static_cast<UINT8*>(ksys_mem_realloc(c->pRecvAppData, c->uRecvAppDataLen, rest));
  if (shrunk != nullptr) c->pRecvAppData = shrunk;
  c->uRecvAppDataLen = rest;
  // The owner reads again for the rest.
  UINT16 shown = static_cast<UINT16>(rest > 0xFFFF ? 0xFFFF : rest);
  // The length shown is capped at 65535 by its 16-bit type. The callback may read or close from
  // inside, so c is not used after it.
  SslCallbackMgr(SSL_CB_TYPE_APPDATA, c->pRecvAppData, shown, SSL_ERROR_NO_ERROR, c);
  return static_cast<int>(n);
}

BOOL SslClose(HSocket sock) {
  if (!REQUIRE_TEXT(sock != INVALID_HOBJ, "sock != INVALID_HOBJ")) return FALSE;
  SSLConnectionState* c = __SslConnectionOf(sock);
  if (c == nullptr) return FALSE;
  // The three marks are set before the alert is processed, because that may end the connection and
  // leave c unusable.
  c->alertLocation = SSL_LOCAL_ALERT;
  c->bProcessAlert = TRUE;
  c->bClosedByOwner = TRUE;
  SslProcessAlert(SSL_ERROR_CLOSE_NOTIFY, c);
  return TRUE;
}

UINT32 SslSetSessionLifeTime(HSocket sock, UINT32 seconds) {
  SSLConnectionState* c = __SslConnectionOf(sock);
  return c != nullptr ? SslSetSessLifeTime(c->pSession, seconds) : 0;
}

UINT32 SslSetConnectionWaitTime(HSocket sock, UINT32 seconds) {
  SSLConnectionState* c = __SslConnectionOf(sock);
  return c != nullptr ? SslSetConnWaitTime(c, seconds) : 0;
}

UINT32 SslGetConnectionState(HSocket sock) {
  SSLConnectionState* c = __SslConnectionOf(sock);
  // All bits set stands for no connection; 0 would not do, as it is the state of a connection that
  // has not started.
  return c != nullptr ? c->connectionState : 0xFFFFFFFFu;
}

UINT16 SslSetProtocolVer(HSocket sock, UINT16 version) {
  SSLConnectionState* c = __SslConnectionOf(sock);
  if (c == nullptr) return 0;
  if (c->connectionState == 0 && (version == VER_SSLv3 || version == VER_TLSv1)) {
    c->uVersion = version;
    // Version and function table change together; otherwise the keys and MACs would follow another
    // version than the one announced.
    c->pMethod = SslGetMethod(version);
  }
  return c->uVersion;
}

UINT16 SslGetCipherSuiteId(HSocket sock) {
  SSLConnectionState* c = __SslConnectionOf(sock);
  // The suite of the current security parameters, not the one asked for at connect, which is kept
  // in cipherSuiteId.
  return c != nullptr ? c->currSecParams.cipherSuite.cipherSuiteID : 0;
}

const char* SslGetCipherSuiteName(HSocket sock) {
  SSLConnectionState* c = __SslConnectionOf(sock);
  return c != nullptr ? SslGetCipherSuiteStr(c->currSecParams.cipherSuite.cipherSuiteID) : nullptr;
}

const char* SslGetCipherSuiteNameById(UINT16 id) { return SslGetCipherSuiteStr(id); }

// Not supported: each call fails and sets the last error, whatever the arguments.
BOOL SslAddCertFile(void*, const char*) {
  SysSetLastError(0x10000);
  return FALSE;
}
