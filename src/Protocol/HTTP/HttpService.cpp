// The HTTP client component: its object with the six request entities, the
// function table EHTTP and the dispatch entry; the table of kept-alive
// connections; the callback contract (every callback runs under the
// requesting module); request time-outs; aborts; and the socket event entry
// HttpEvent that "ProtoInd" calls for the client's sockets.
//
// Everything runs in the task of "ProtoInd" ("Orvel") and takes no lock;
// the mutex "HTTP" exists for the component's sake only.
#include <cstdio>
#include <cstring>

#include "DllMgr.h"
#include "EventMgr.h"
#include "HttpInternal.h"
#include "ProtoMgr.h"

namespace {

THTTP httpSvc;
EHTTP httpVtbl;
UINT32 gAsyncID = 1;

UINT32 __HttpAddRef() { return ++httpSvc.refCount; }
UINT32 __HttpRelease() { return --httpSvc.refCount; }

const ProtoIndServiceRoutes kRoutes = {
    [] { HttpInitialize(); },
    HttpEvent,
    HttpAddChunkEvent,
    [](UINT32 index, UINT32 ipv4, UINT32 id) { HttpAsyncRequest(index, ipv4, id); },
    HttpNotifyEvent,
    NULL,
    NULL,
    NULL,
    NULL,
    NULL,
    NULL,
    NULL,
    NULL};

BOOL __HttpCreate() {
  httpSvc.hMutex = OsCreateMutexEx("HTTP", MID_HTTP);
  if (httpSvc.hMutex == INVALID_HOBJ) return FALSE;
  httpSvc.hHttpTimer = INVALID_HOBJ;
  std::memset(&httpVtbl, 0, sizeof httpVtbl);
  httpVtbl.AddRef = __HttpAddRef;
  httpVtbl.Release = __HttpRelease;
  httpVtbl.Dispatch = HttpDispatch;
  httpVtbl.Req = HttpReq;
  httpVtbl.AbortReq = HttpAbortReq;
  httpVtbl.ChunkedReq = HttpChunkedReq;
  httpVtbl.AddChunk = HttpAddChunk;
  httpVtbl.ResumeReq = HttpResumeReq;
  httpVtbl.PauseReq = HttpPauseReq;
  httpVtbl.CloseConnection = HttpCloseConnection;
  httpVtbl.ChunkedReqEx = HttpChunkedReqEx;
  httpVtbl.SetCertID = HttpSetCertID;
  httpSvc.pVtblEHTTP = &httpVtbl;
  if (!SysRegisterClass(0, CID_HTTP, &httpSvc)) return FALSE;
  _ProtoIndAttachService(&kRoutes);
  // "ProtoInd" initialises the client when it is created; one created
  // before the client was there has missed that.
  if (WmGetEventHandlerByName(EHN_PROTOIND) != INVALID_HOBJ) HttpInitialize();
  return TRUE;
}

BOOL __HttpDelete() {
  if (httpSvc.hMutex != INVALID_HOBJ) {
    OsDeleteMutex(httpSvc.hMutex);
    httpSvc.hMutex = INVALID_HOBJ;
  }
  // The persistent cookies are written when the store closes.
  if (gHttpCookie != NULL) HttpExitCookie(gHttpCookie);
  gHttpCookie = NULL;
  return SysUnregisterClass(0, CID_HTTP);
}

// Runs the body of a callback under the request's module.
template <typename F>
void UnderModule(int index, F call) {
  DID did = __HttpEntity(index).did;
  _OsPushCallerDID(did);
  ULONG sb = 1;
  if (!_DllLdtGetSB(did, &sb))
    SysDebugPrintf(HTTP_DEBUG_ERR, "HTTP %d: module 0x%X not found, callback skipped\n", index,
                   did);
  else if (sb == 0)
    call();
  CHECK(_OsPopCallerDID() == did);
}

HttpSocket* RowOf(HSocket h) {
  if (h == SOCKET_NONEXIST) return NULL;
  for (HttpSocket& r : httpSocket)
    if (r.hPersistentSocket == h) return &r;
  return NULL;
}

// Takes a kept-alive connection out of the table and closes it.
void DropRow(HttpSocket* r) {
  HSocket h = r->hPersistentSocket;
  r->persistentSocket.address.ipv4 = 0;
  r->hPersistentSocket = SOCKET_NONEXIST;
  r->bUsed = FALSE;
  SocketClose(h);
}

// The abort reason of a socket error.
UINT32 SocketErrorReason(INT32 error) {
  switch (error) {
    case 41:
      return HTTP_ERROR_SOCKET_41;
    case 0xFFFA:
    case 0xFFFB:
      return HTTP_ERROR_REFUSED;
    case 0xFFFC:
    case 0xFFFD:
      return HTTP_ERROR_UNREACHABLE;
    case 0xFFFE:
      return HTTP_ERROR_TIMEOUT;
    case 0xFFFF:
      return HTTP_ERROR_NETWORK_DOWN;
    default:
      return HTTP_ERROR_OTHER_SOCKET;
  }
}

bool AbortsOnClose(INT32 error) {
  return error == 41 || error == (INT32)SocketErrorCode(SOCKERR_INTERNAL) ||
         error == (INT32)SocketErrorCode(SOCKERR_CONN_ABORTED);
}

void __HttpExpireCb(HTimer hTimer, ULONG) {
  int index = -1;
  for (int i = 0; i < HTTP_ENTITY_MAX && index < 0; ++i)
    if (__HttpEntity(i).hHttpTimer == hTimer) index = i;
  if (index < 0 || __HttpEntity(index).status == HTTP_STATUS_NULL) {
    SysDebugPrintf(HTTP_DEBUG_ERR, "__HttpExpireCb: no request of timer %d\n", hTimer);
    return;
  }
  HttpEntity& e = __HttpEntity(index);
  if (e.status == HTTP_STATUS_CONNECTING || e.status == HTTP_STATUS_WAITREPLY ||
      e.status == HTTP_STATUS_CHUNKSEND || e.status == HTTP_STATUS_SEND) {
    UINT32 unsent = 0;
    if (e.hSocket != SOCKET_NONEXIST && SocketIoctl(e.hSocket, SOCKET_FIONWRITE, &unsent) &&
        unsent > 0) {
      __HttpStartTimer(index, HTTP_DEFAULT_TIMER_INTERVAL);  // still sending
      return;
    }
  }
  if (e.status == HTTP_STATUS_HEADERLOADED && e.contentLength == 0) {
    // Without a length the body ends when the server stops sending; the
    // connection cannot carry another request after such a body.
    __HttpDeleteSocket(e.hSocket);
    e.bChunkClose = TRUE;
    __HttpMakeResult(index);
    return;
  }
  if (e.status != HTTP_STATUS_DNSLOOKUP) __HttpCloseRequestSocket(index);
  __HttpLocalAbort(index, HTTP_ERROR_TIMEOUT);
}

}  // namespace

THTTP* pHttp = &httpSvc;
HttpSocket httpSocket[HTTP_MAX_SOCKET];
HttpHCookie gHttpCookie = NULL;

BOOL HttpDispatch(UINT32 action, ULONG, ULONG, void*) {
  switch (action) {
    case DLL_CREATE:
      return __HttpCreate();
    case DLL_DELETE:
      return __HttpDelete();
    default:
      return FALSE;
  }
}

BOOL HttpInitialize() {
  if (gHttpCookie == NULL) gHttpCookie = HttpInitCookie(HTTP_COOKIE_PATH, NULL);
  for (HttpEntity& e : httpSvc.httpEntity) {
    std::memset(&e, 0, sizeof e);
    e.status = HTTP_STATUS_NULL;
    e.hSocket = SOCKET_NONEXIST;
    e.hDnsTr = -1;
    e.hHttpTimer = INVALID_HOBJ;
    e.hFile = INVALID_HOBJ;
    e.hProtocol = INVALID_HOBJ;
  }
  for (HttpSocket& r : httpSocket) {
    std::memset(&r, 0, sizeof r);
    r.hPersistentSocket = SOCKET_NONEXIST;
    r.hPersistentApp = INVALID_HOBJ;
    r.bUsed = FALSE;
  }
  return TRUE;
}

char* __HttpCopy(const char* p, size_t n) {
  char* c = static_cast<char*>(MemAlloc(n + 1));
  if (c == NULL) return NULL;
  if (n > 0) std::memcpy(c, p, n);
  c[n] = '\0';
  return c;
}

// ---- Requests ---------------------------------------------------------------------------------

HHttpTr HttpReq(const char* szUrl, UINT8 method, char* szRequestHeader, const char* pRequestBody,
                INT32 requestBodyLen, const char* szProxyAddr, HttpInd httpInd,
                HttpAbortInd httpAbortInd) {
  SysDebugPrintf(HTTP_DEBUG_INFO, "HttpReq: %s method(%u) body(%d) proxy(%s)\n",
                 szUrl != NULL ? szUrl : "", method, requestBodyLen,
                 szProxyAddr != NULL ? szProxyAddr : "");
  return __HttpReqInternal(szUrl, method, szRequestHeader, pRequestBody, requestBodyLen,
                           szProxyAddr, httpInd, httpAbortInd, NULL, NULL, NULL, INVALID_HOBJ,
                           NULL);
}

HHttpTr HttpChunkedReq(const char* szUrl, UINT8 method, char* szRequestHeader,
                       const char* pRequestBody, INT32 requestBodyLen, const char* szProxyAddr,
                       HttpInd httpInd, HttpAbortInd httpAbortInd, HttpChunkInd httpChunkInd,
                       HttpAddChunkInd httpAddChunkInd, HProtocol hProtocol) {
  SysDebugPrintf(HTTP_DEBUG_INFO, "HttpChunkedReq: %s method(%u) body(%d) proxy(%s) bearer(%d)\n",
                 szUrl != NULL ? szUrl : "", method, requestBodyLen,
                 szProxyAddr != NULL ? szProxyAddr : "", hProtocol);
  return __HttpReqInternal(szUrl, method, szRequestHeader, pRequestBody, requestBodyLen,
                           szProxyAddr, httpInd, httpAbortInd, httpChunkInd, httpAddChunkInd, NULL,
                           hProtocol, NULL);
}

HHttpTr HttpChunkedReqEx(const char* szUrl, UINT8 method, char* szRequestHeader,
                         const char* pRequestBody, INT32 requestBodyLen, const char* szProxyAddr,
                         const HTTP_CALLBACK* cb, HProtocol hProtocol,
                         const HttpTimeout* pTimeout) {
  SysDebugPrintf(HTTP_DEBUG_INFO, "HttpChunkedReqEx: %s method(%u) body(%d) proxy(%s) bearer(%d)\n",
                 szUrl != NULL ? szUrl : "", method, requestBodyLen,
                 szProxyAddr != NULL ? szProxyAddr : "", hProtocol);
  if (cb == NULL) {
    SysSetLastError(HTTP_ERROR_BAD_ARGUMENT);
    return -1;
  }
  return __HttpReqInternal(szUrl, method, szRequestHeader, pRequestBody, requestBodyLen,
                           szProxyAddr, cb->httpInd, cb->httpAbortInd, cb->httpChunkInd,
                           cb->httpAddChunkInd, cb->httpNotifyInd, hProtocol, pTimeout);
}

int HttpGetFreeEntities() {
  int n = 0;
  for (const HttpEntity& e : httpSvc.httpEntity) n += e.status == HTTP_STATUS_NULL;
  return n;
}

BOOL HttpEnableCookie(HHttpTr h) {
  if (!__HttpValidIndex(h)) return FALSE;
  __HttpEntity(h).bEnableCookie = TRUE;
  return TRUE;
}

BOOL HttpRemoveAllCookies() {
  HttpRemoveAllCookieByHandle(gHttpCookie);
  return TRUE;
}

UINT32 __HttpNextAsyncID() {
  UINT32 id = gAsyncID;
  gAsyncID = gAsyncID >= 0xFFFFFFFEu ? 1 : gAsyncID + 1;
  return id;
}

UINT8 __HttpTransStatCode(int code) {
  if (code < 200) return static_cast<UINT8>(0x10 + code % 100);
  if (code < 300) return static_cast<UINT8>(0x20 + code % 100);
  if (code < 400) return static_cast<UINT8>(0x30 + code % 100);
  if (code == 449) return 0x53;
  if (code < 500) return static_cast<UINT8>(0x40 + code % 400);
  return static_cast<UINT8>(0x60 + code % 500);
}

// ---- Callbacks --------------------------------------------------------------------------------

void __HttpCallInd(int index, HttpInd cb, UINT8 status, char* szHeaders, char* pBody, INT32 len) {
  if (cb == NULL) {
    // Nobody takes the result: it must not be lost in the heap.
    HTTP_FREE(szHeaders);
    HTTP_FREE(pBody);
    return;
  }
  UnderModule(index, [&] { cb(index, status, szHeaders, pBody, len); });
}

void __HttpCallAbortInd(int index, HttpAbortInd cb, UINT32 reason) {
  if (cb == NULL) return;
  UnderModule(index, [&] { cb(index, reason, FALSE); });
}

void __HttpCallChunkInd(int index, char* pChunk, INT32 len) {
  HttpChunkInd cb = __HttpEntity(index).httpChunkInd;
  if (cb == NULL) {
    HTTP_FREE(pChunk);
    return;
  }
  UnderModule(index, [&] { cb(index, pChunk, len); });
}

void __HttpCallAddChunkInd(int index, INT32 size) {
  HttpAddChunkInd cb = __HttpEntity(index).httpAddChunkInd;
  if (cb != NULL) UnderModule(index, [&] { cb(index, size); });
}

void __HttpCallNotifyInd(int index, INT32 message, void* pData, INT32 len, INT32 error) {
  HttpNotifyInd cb = __HttpEntity(index).httpNotifyInd;
  if (cb != NULL) UnderModule(index, [&] { cb(index, message, pData, len, error); });
}

// ---- Timers -----------------------------------------------------------------------------------

BOOL __HttpCreateTimer(int index) {
  HttpEntity& e = __HttpEntity(index);
  if (e.hHttpTimer != INVALID_HOBJ) return TRUE;
  char szName[16];
  std::snprintf(szName, sizeof szName, "HTTP %d", index);
  e.hHttpTimer = e.bActiveSyncApp ? OsCreateTimer(szName) : WmCreateTimer(szName);
  return e.hHttpTimer != INVALID_HOBJ;
}

BOOL __HttpStartTimer(int index, ULONG ms) {
  HttpEntity& e = __HttpEntity(index);
  if (e.hHttpTimer == INVALID_HOBJ) return FALSE;
  return e.bActiveSyncApp ? OsStartTimer(e.hHttpTimer, ms, __HttpExpireCb, (ULONG)index)
                          : WmStartTimer(e.hHttpTimer, ms, __HttpExpireCb, (ULONG)index);
}

void __HttpCancelTimer(int index) {
  HttpEntity& e = __HttpEntity(index);
  if (e.hHttpTimer == INVALID_HOBJ) return;
  if (e.bActiveSyncApp)
    OsCancelTimer(e.hHttpTimer);
  else
    WmCancelTimer(e.hHttpTimer);
}

void __HttpDeleteTimer(int index) {
  HttpEntity& e = __HttpEntity(index);
  if (e.hHttpTimer == INVALID_HOBJ) return;
  if (e.bActiveSyncApp)
    OsDeleteTimer(e.hHttpTimer);
  else
    WmDeleteTimer(e.hHttpTimer);
  e.hHttpTimer = INVALID_HOBJ;
}

// ---- Kept-alive connections
// ----------------------------------------------------------------------

void __HttpRecordSocket(int index) {
  HttpEntity& e = __HttpEntity(index);
  for (HttpSocket& r : httpSocket) {
    if (r.hPersistentSocket != SOCKET_NONEXIST || r.bUsed) continue;
    r.persistentSocket = e.socket;
    r.hPersistentSocket = e.hSocket;
    r.hPersistentApp = e.hProtocol;
    r.bUsed = TRUE;
    e.bChunkClose = FALSE;
    return;
  }
  // No row free: the connection is closed when the request ends.
}

int __HttpFindReusableSocket(const Socket& target, HProtocol hProtocol) {
  for (int i = 0; i < HTTP_MAX_SOCKET; ++i) {
    const HttpSocket& r = httpSocket[i];
    if (r.hPersistentSocket != SOCKET_NONEXIST && !r.bUsed && r.hPersistentApp == hProtocol &&
        r.persistentSocket.port == target.port &&
        r.persistentSocket.address.ipv4 == target.address.ipv4)
      return i;
  }
  return -1;
}

void __HttpEmptySocket(HSocket h) {
  HttpSocket* r = RowOf(h);
  if (r != NULL) r->bUsed = FALSE;
}

void __HttpDeleteSocket(HSocket h) {
  HttpSocket* r = RowOf(h);
  if (r == NULL) return;
  r->bUsed = FALSE;
  r->hPersistentSocket = SOCKET_NONEXIST;
}

void __HttpCloseRequestSocket(int index) {
  HttpEntity& e = __HttpEntity(index);
  if (e.hSocket == SOCKET_NONEXIST) return;
  __HttpDeleteSocket(e.hSocket);
  SocketClose(e.hSocket);
  e.hSocket = SOCKET_NONEXIST;
}

BOOL HttpCloseConnection(HHttpTr hHttpTr, HProtocol hProtocol) {
  SysDebugPrintf(HTTP_DEBUG_INFO, "HttpCloseConnection: request %d bearer %d\n", hHttpTr,
                 hProtocol);
  if (hProtocol == INVALID_HOBJ) return FALSE;
  for (HttpSocket& r : httpSocket) {
    if (r.hPersistentApp != hProtocol || r.bUsed || r.hPersistentSocket == SOCKET_NONEXIST)
      continue;
    SocketClose(r.hPersistentSocket);
    r.hPersistentSocket = SOCKET_NONEXIST;
    r.hPersistentApp = INVALID_HOBJ;
  }
  return TRUE;
}

void HttpSocketClose(HHttpTr hHttpTr) {
  if (__HttpValidIndex(hHttpTr)) __HttpCloseRequestSocket(hHttpTr);
}

BOOL __HttpSelect(int index, int mask) {
  return SocketAsyncSelectByEventHandler(__HttpEntity(index).hSocket, EHN_PROTOIND,
                                         PROTO_HTTP_ASYNC, mask);
}

// ---- Endings ----------------------------------------------------------------------------------

void __HttpReleaseEntity(int index) {
  HttpEntity& e = __HttpEntity(index);
  __HttpDeleteTimer(index);
  HTTP_FREE(e.szHost);
  HTTP_FREE(e.pHttpSavedReq);
  e.pHttpSavedReqLen = 0;
  e.bPause = FALSE;
  HTTP_FREE(e.szHeaders);
  HTTP_FREE(e.pData);
  e.length = 0;
  e.sendLength = 0;
  e.status = HTTP_STATUS_NULL;
  HTTP_FREE(e.pRequestBody);
  e.requestBodyLength = 0;
  HTTP_FREE(e.szUrl);
  e.bEnableCookie = FALSE;
  e.pUniqueAsyncID = 0;
  e.hDnsTr = -1;
  e.bCertRefused = FALSE;
}

void __HttpLocalAbort(int index, UINT32 reason) {
  if (!__HttpValidIndex(index) || __HttpEntity(index).status == HTTP_STATUS_NULL) return;
  HttpEntity& e = __HttpEntity(index);
  if (e.status != HTTP_STATUS_DNSLOOKUP) __HttpCloseRequestSocket(index);
  e.hSocket = SOCKET_NONEXIST;
  HttpAbortInd abortInd = e.httpAbortInd;
  __HttpReleaseEntity(index);
  e.httpInd = NULL;
  e.httpChunkInd = NULL;
  e.httpAddChunkInd = NULL;
  e.certID = 0;
  // The abort callback stays until this call, so the caller always hears
  // of the failure.
  __HttpCallAbortInd(index, abortInd, reason);
}

BOOL HttpAbortReq(HHttpTr h) {
  if (h == -1) return FALSE;
  if (!__HttpValidIndex(h) || __HttpEntity(h).status == HTTP_STATUS_NULL) {
    SysSetLastError(HTTP_ERROR_BAD_ARGUMENT);
    return FALSE;
  }
  HttpEntity& e = __HttpEntity(h);
  if (e.status != HTTP_STATUS_DNSLOOKUP) __HttpCloseRequestSocket(h);
  e.hSocket = SOCKET_NONEXIST;
  __HttpReleaseEntity(h);
  __HttpCallAbortInd(h, e.httpAbortInd, HTTP_ERROR_USER_ABORT);
  return TRUE;
}

// ---- Socket events ----------------------------------------------------------------------------

void HttpEvent(HSocket hSocket, INT32 event, INT32 errorCode) {
  if (event == SOCKET_EVENT_CLOSE) {
    HttpSocket* r = RowOf(hSocket);
    if (r != NULL) DropRow(r);
  }
  int index = -1;
  for (int i = 0; i < HTTP_ENTITY_MAX && index < 0; ++i)
    if (httpSvc.httpEntity[i].status != HTTP_STATUS_NULL &&
        httpSvc.httpEntity[i].hSocket == hSocket)
      index = i;
  if (index < 0) {
    SysDebugPrintf(HTTP_DEBUG_INFO, "HttpEvent: socket %d event 0x%X belongs to no request\n",
                   hSocket, event);
    // Bytes on an idle kept-alive connection answer no request (surplus of
    // the last response): the next request would take them for its own
    // answer, so the connection is not used again.
    HttpSocket* r = event == SOCKET_EVENT_READ ? RowOf(hSocket) : NULL;
    UINT32 waiting = 0;
    if (r != NULL && !r->bUsed && (!SocketIoctl(hSocket, SOCKET_FIONREAD, &waiting) || waiting > 0))
      DropRow(r);
    return;
  }
  HttpEntity& e = __HttpEntity(index);
  if (e.bPause) {
    if (event == SOCKET_EVENT_READ) return;  // the data waits in the socket
    if (event == SOCKET_EVENT_CLOSE) e.bPause = FALSE;
  }
  if (errorCode != 0 && (event != SOCKET_EVENT_CLOSE || AbortsOnClose(errorCode))) {
    __HttpDeleteSocket(e.hSocket);
    __HttpLocalAbort(index, SocketErrorReason(errorCode));
    return;
  }
  switch (event) {
    case SOCKET_EVENT_CONNECT:
      if (!e.bSecure) __HttpRecordSocket(index);
      break;
    case SOCKET_EVENT_WRITE:
      if (e.status == HTTP_STATUS_CONNECTING || e.status == HTTP_STATUS_CHUNKSEND ||
          e.status == HTTP_STATUS_SEND)
        __HttpWriteEvent(index);
      break;
    case SOCKET_EVENT_READ:
      __HttpReadEvent(index);
      break;
    case SOCKET_EVENT_CLOSE:
      __HttpCloseEvent(index, errorCode);
      break;
    default:
      break;
  }
}
