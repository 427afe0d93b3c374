// Private declarations of the HTTP client: the service object with its six
// request entities, the table of kept-alive connections, the request
// states, the limits, and the operations that the request, response and
// upload files share.
#pragma once

#include "Http.h"
#include "HttpCookie.h"
#include "MemMgr.h"
#include "NvItemIds.h"
#include "Socket.h"

constexpr UINT32 HTTP_DEBUG_INFO = SYS_DEBUG_CODE(DEBUG_INFO, MID_HTTP);
constexpr UINT32 HTTP_DEBUG_ERR = SYS_DEBUG_CODE(DEBUG_ERR, MID_HTTP);

// ---- Limits ----------------------------------------------------------------------------------
constexpr ULONG HTTP_DEFAULT_TIMER_INTERVAL = 40000;   // ms: look-up, connect, between reads
constexpr ULONG HTTP_MAX_TIMER_INTERVAL = 1800000;     // ms: the longest response time-out
constexpr int HTTP_PROXY_ADDR_MAX = 518;               // characters of a proxy address
constexpr INT32 HTTP_REQUEST_SIZE_MAX = 1048576;       // header text and first body part
constexpr INT32 HTTP_REQUEST_BUFFER_EXTRA = 1025;      // bytes beyond URL and header text
constexpr INT32 HTTP_DYNAMIC_BUFFER_LEN_MAX = 102400;  // receive buffer
constexpr INT32 HTTP_READ_PER_EVENT = 4096;            // reading stops at this per event
constexpr INT32 HTTP_PSEUDO_CHUNK_THRESHOLD = 25593;   // bytes held before pieces are given
constexpr INT32 HTTP_CHUNKED_NEXT_LENGTH_MARGIN = 10;
constexpr INT32 HTTP_RECOMMENDED_CHUNK_SIZE = 25593;  // told with HttpAddChunkInd
constexpr int HTTP_SEND_TRIES = 5;                    // sends per write event
constexpr int HTTP_SAVED_LINE_MAX = 2047;             // the real request line of a tunnel
constexpr int HTTP_UA_MAX = 256;                      // the platform user-agent text
constexpr int HTTP_PROFILE_LINE_MAX = 265;            // the x-wap-profile line
constexpr int HTTP_RCVBUF_SLOW = 16384;
constexpr int HTTP_RCVBUF = 196608;
constexpr int HTTP_SNDBUF_2G = 10240;
constexpr int HTTP_SNDBUF = 65536;
constexpr int HTTP_SOCKET_MASK_CONNECT =
    SOCKET_EVENT_WRITE | SOCKET_EVENT_CLOSE | SOCKET_EVENT_CONNECT;
constexpr int HTTP_SOCKET_MASK_SEND = SOCKET_EVENT_WRITE | SOCKET_EVENT_READ | SOCKET_EVENT_CLOSE;
constexpr int HTTP_SOCKET_MASK_RECV = SOCKET_EVENT_READ | SOCKET_EVENT_CLOSE;
constexpr int HTTP_SOCKET_MASK_TUNNEL =
    SOCKET_EVENT_WRITE | SOCKET_EVENT_READ | SOCKET_EVENT_CLOSE | SOCKET_EVENT_CONNECT;
constexpr int HTTP_SOCKET_MASK_UPLOAD = SOCKET_EVENT_WRITE | SOCKET_EVENT_CLOSE;
// the x-wap-profile of access values 1 and 2, and of the others (string items)
constexpr int HTTP_NV_PROFILE_2G = NV_SI_UAPROF_DEFAULT_URL;
constexpr int HTTP_NV_PROFILE = NV_SI_UAPROF_3DINDICATION_URL;

// ---- States ----------------------------------------------------------------------------------
enum HttpStatus : UINT8 {
  HTTP_STATUS_DNSLOOKUP = 0,
  HTTP_STATUS_CALLING = 1,  // never entered
  HTTP_STATUS_NULL = 2,     // the entity is free
  HTTP_STATUS_AQUIRED = 3,  // never entered
  HTTP_STATUS_CONNECTING = 4,
  HTTP_STATUS_WAITREPLY = 5,
  HTTP_STATUS_RECVREPLY = 6,  // never entered
  HTTP_STATUS_CHUNKRECV = 7,
  HTTP_STATUS_PSUEDOCHUNKRECV = 8,
  HTTP_STATUS_CHUNKSEND = 9,
  HTTP_STATUS_SEND = 10,
  HTTP_STATUS_HEADERLOADED = 11,
  HTTP_STATUS_CLOSING = 12,  // never entered
  HTTP_STATUS_ABORTING = 13,
  HTTP_STATUS_TUNNELING = 14,  // never entered
};

enum HttpOperationType : UINT8 { HTTP_OPERATION_BROWSING = 0, HTTP_OPERATION_DOWNLOAD = 1 };

struct HttpEntity {
  HttpStatus status;
  UINT8 method;
  HttpOperationType operationType;
  char* pData;  // bytes still to send, or bytes received and not yet delivered
  INT32 length;
  HSocket hSocket;
  HDnsTr hDnsTr;
  HObj hFile;              // reserved
  char* szRequestHeaders;  // reserved
  char* szHost;            // until the name look-up has started
  INT32 port;
  INT32 absUrlPoint;
  HttpInd httpInd;
  char* szHeaders;  // the request header block, later the response's
  char* szUrl;      // the escaped URL, for cookies
  INT32 contentLength;
  INT32 currentRecvLength;
  INT32 sendLength;
  INT32 userRecvLength;  // reserved
  INT32 dynamicBufferLength;
  Socket socket;
  BOOL bChunked;
  BOOL bSecure;
  HTimer hHttpTimer;
  HttpAbortInd httpAbortInd;
  HttpChunkInd httpChunkInd;
  HttpAddChunkInd httpAddChunkInd;
  HttpDownloadNotifyInd httpDownloadNotifyInd;
  HttpNotifyInd httpNotifyInd;
  HProtocol hProtocol;
  DID did;
  BOOL bChunkClose;
  BOOL bTunnel;
  BOOL bPsuedo;
  char* pRequestBody;
  INT32 requestBodyLength;
  char szProxyAddr[HTTP_PROXY_ADDR_MAX + 1];
  BOOL bPause;
  char* pHttpSavedReq;
  UINT32 pHttpSavedReqLen;
  BOOL bSaveChunked;
  INT32 certID;
  BOOL bGetSlow;
  UINT32 respTimeout;
  BOOL bActiveSyncApp;
  BOOL bEnableCookie;
  UINT32 pUniqueAsyncID;
  // The server's certificate was refused (HTTP_CERT_PAUSE): the connection
  // ends, and with it the request, as a certificate error.
  BOOL bCertRefused;
};

struct HttpSocket {
  Socket persistentSocket;
  HSocket hPersistentSocket;
  HProtocol hPersistentApp;
  BOOL bUsed;
};

struct THTTP {
  EHTTP* pVtblEHTTP;
  ULONG sb;
  UINT32 refCount;
  HTimer hHttpTimer;  // reserved: each request has its own timer
  HMutex hMutex;
  HttpEntity httpEntity[HTTP_ENTITY_MAX];
};

extern THTTP* pHttp;
extern HttpSocket httpSocket[HTTP_MAX_SOCKET];
extern HttpHCookie gHttpCookie;  // the client's cookie store

// ---- Shared inside the client -------------------------------------------------------------------
inline bool __HttpValidIndex(int i) { return i >= 0 && i < HTTP_ENTITY_MAX; }
inline HttpEntity& __HttpEntity(int i) { return pHttp->httpEntity[i]; }

// Frees a block of the client and forgets it.
#define HTTP_FREE(p)                \
  do {                              \
    if ((p) != nullptr) MemFree(p); \
    (p) = nullptr;                  \
  } while (0)

// A heap copy of n bytes with a terminating zero (null when memory runs out).
char* __HttpCopy(const char* p, size_t n);

// The request's timer, of the family the request uses.
BOOL __HttpStartTimer(int index, ULONG ms);
void __HttpCancelTimer(int index);
void __HttpDeleteTimer(int index);
BOOL __HttpCreateTimer(int index);

// Callbacks, each run under the request's module.
void __HttpCallInd(int index, HttpInd cb, UINT8 status, char* szHeaders, char* pBody, INT32 len);
void __HttpCallAbortInd(int index, HttpAbortInd cb, UINT32 reason);
void __HttpCallChunkInd(int index, char* pChunk, INT32 len);
void __HttpCallAddChunkInd(int index, INT32 size);
void __HttpCallNotifyInd(int index, INT32 message, void* pData, INT32 len, INT32 error);

// The kept-alive table.
void __HttpRecordSocket(int index);
int __HttpFindReusableSocket(const Socket& target, HProtocol hProtocol);
void __HttpEmptySocket(HSocket hSocket);
void __HttpDeleteSocket(HSocket hSocket);
// Removes the request's socket from the table and closes it (hSocket -1).
void __HttpCloseRequestSocket(int index);
// Tells the secure socket of the request the host its URL names, which
// the server's certificate must name.
void __HttpNameSecureServer(int index);

// Ends a request with one HttpAbortInd.
void __HttpLocalAbort(int index, UINT32 reason);
// Tears the request's own state down (steps shared by every ending): the
// timer, the buffers, cookies flag, the async id; the entity becomes free.
void __HttpReleaseEntity(int index);
// Registers the request's socket with "ProtoInd" for a mask of events.
BOOL __HttpSelect(int index, int mask);
// The WSP form of an HTTP status code.
UINT8 __HttpTransStatCode(int code);
// The next id of a queued request (never 0 or 0xFFFFFFFF).
UINT32 __HttpNextAsyncID();

// ---- Sending (HttpRequest.cpp) ----------------------------------------------------------------
HHttpTr __HttpReqInternal(const char* szUrl, UINT8 method, char* szRequestHeader,
                          const char* pRequestBody, INT32 requestBodyLen, const char* szProxyAddr,
                          HttpInd httpInd, HttpAbortInd httpAbortInd, HttpChunkInd httpChunkInd,
                          HttpAddChunkInd httpAddChunkInd, HttpNotifyInd httpNotifyInd,
                          HProtocol hProtocol, const HttpTimeout* pTimeout);
BOOL __HttpSendReq(int index, const Socket& target);
// A write event: sends what pData holds.
void __HttpWriteEvent(int index);
// TRUE when the access value of the network information is 1 or 2.
BOOL __HttpIsSlowAccess(BOOL* pbKnown);

// ---- Receiving (HttpResponse.cpp) -------------------------------------------------------------
void __HttpReadEvent(int index);
// A close event; errorCode is the event's (SSL_SOCKET_CLOSE_TRUNCATED for a
// secure connection that ended without the server's close notify).
void __HttpCloseEvent(int index, INT32 errorCode);
void __HttpMakeResult(int index);
void __HttpMakeChunkedResult(int index, BOOL bPsuedo);
int _HttpGetStatusCode(int index);
