// Public interface of the HTTP client: the asynchronous HTTP/1.1 user agent
// of the platform (class CID_HTTP). A caller hands over a URL, a method, a
// block of request header lines and an optional body and gets the response
// later through its callbacks: HttpInd with the status, the header lines
// and the body, or, for chunked and large responses, HttpInd with the
// header lines followed by the body in pieces through HttpChunkInd and a
// null piece at the end. A request that fails after it was accepted ends
// with exactly one HttpAbortInd carrying the reason.
//
// Up to 6 requests run at once (HHttpTr 0 to 5, -1 none) over up to 5
// kept-alive connections. The client has no task: it runs in the protocol
// manager's handler "ProtoInd", and callers use it from that handler's
// task ("Orvel"); callbacks run there too and may start or abort requests.
// Header texts and bodies given to callbacks belong to the callee, who
// frees them with MemFreeTraceMultiHeap.
//
// Failures set the last error, or are abort reasons, as
// (error number << 16) | 47 (HTTP_ERROR_* below).
#pragma once

#include "ProtoDef.h"
#include "SysBase.h"

typedef HObj HHttpTr;  // request handle 0 to 5, -1 none

constexpr int HTTP_ENTITY_MAX = 6;
constexpr int HTTP_MAX_SOCKET = 5;  // kept-alive connections

// ---- Methods (the WSP method numbers where WSP has one) ---------------------------------------
enum HttpMethod : UINT8 {
  HTTP_METHOD_GET = 64,
  HTTP_METHOD_OPTIONS = 65,
  HTTP_METHOD_HEAD = 66,
  HTTP_METHOD_DELETE = 67,
  HTTP_METHOD_TRACE = 68,
  HTTP_METHOD_POST = 96,
  HTTP_METHOD_PUT = 97,
  HTTP_METHOD_CONNECT = 112,
  HTTP_METHOD_POST_SLOW = 128,  // a POST with a small receive buffer
};
constexpr int HTTP_METHOD_COUNT = 9;

// ---- Errors ------------------------------------------------------------------------------------
constexpr UINT32 HttpErrorCode(UINT32 n) { return (n << 16) | (UINT32)MID_HTTP; }
constexpr UINT32 HTTP_ERROR_BAD_ARGUMENT = HttpErrorCode(1);    // 65583
constexpr UINT32 HTTP_ERROR_CHUNK_SIZE = HttpErrorCode(2);      // negative chunk size
constexpr UINT32 HTTP_ERROR_PROXY_TOO_LONG = HttpErrorCode(3);  // more than 518 characters
constexpr UINT32 HTTP_ERROR_NO_MEMORY = HttpErrorCode(4);       // 262191
constexpr UINT32 HTTP_ERROR_CONNECTION = HttpErrorCode(5);      // 327727
constexpr UINT32 HTTP_ERROR_SOCKET = HttpErrorCode(6);          // socket not created or selected
constexpr UINT32 HTTP_ERROR_NETWORK_DOWN = HttpErrorCode(7);    // 458799
constexpr UINT32 HTTP_ERROR_TIMEOUT = HttpErrorCode(8);         // 524335
constexpr UINT32 HTTP_ERROR_UNREACHABLE = HttpErrorCode(9);     // 589871
constexpr UINT32 HTTP_ERROR_REFUSED = HttpErrorCode(10);        // 655407
constexpr UINT32 HTTP_ERROR_OTHER_SOCKET = HttpErrorCode(11);   // 720943
constexpr UINT32 HTTP_ERROR_NO_CHUNK_CALLBACK = HttpErrorCode(12);  // 786479
constexpr UINT32 HTTP_ERROR_USER_ABORT = HttpErrorCode(13);         // 852015
constexpr UINT32 HTTP_ERROR_TOO_LARGE = HttpErrorCode(14);          // header and body above 1 MiB
constexpr UINT32 HTTP_ERROR_TUNNEL = HttpErrorCode(17);             // 1114159
constexpr UINT32 HTTP_ERROR_LOOKUP = HttpErrorCode(19);             // 1245231
constexpr UINT32 HTTP_ERROR_NO_ENTITY = HttpErrorCode(21);          // 1376303
constexpr UINT32 HTTP_ERROR_SOCKET_41 = HttpErrorCode(23);          // 1507375
// The server's certificate was refused: it failed verification and no
// caller could be asked, or the caller refused it.
constexpr UINT32 HTTP_ERROR_CERTIFICATE = HttpErrorCode(24);  // 1572911
// A secure response whose body ends with the connection lost the
// connection without the server's close notify: the body may be cut short.
constexpr UINT32 HTTP_ERROR_TRUNCATED = HttpErrorCode(25);  // 1638447
static_assert(HTTP_ERROR_USER_ABORT == 852015);

// ---- Callbacks ---------------------------------------------------------------------------------
// The result: status in the WSP form (0x20 for 200, 0x44 for 404, ...), the
// response header lines and the body (null, 0 when there is none).
typedef void (*HttpInd)(HHttpTr hHttpTr, UINT8 status, char* szHeaders, char* pBody, INT32 bodyLen);
// The failure of a running request; bData is always FALSE.
typedef void (*HttpAbortInd)(HHttpTr hHttpTr, UINT32 reason, BOOL bData);
// One piece of the body; a null piece of length 0 ends it.
typedef void (*HttpChunkInd)(HHttpTr hHttpTr, char* pChunk, INT32 chunkLen);
// Ready for the next piece of a chunked upload, of about that size.
typedef void (*HttpAddChunkInd)(HHttpTr hHttpTr, INT32 recommendedSize);
typedef void (*HttpDownloadNotifyInd)(HHttpTr hHttpTr, INT32 value);
// Port and certificate notices (HttpNotifyMessage).
typedef void (*HttpNotifyInd)(HHttpTr hHttpTr, INT32 message, void* pData, INT32 dataLen,
                              INT32 error);

enum HttpNotifyMessage : INT32 {
  HTTP_NOTIFY_CERT = 0,
  HTTP_DELIVER_CERT = 1,
  HTTP_NOTIFY_PORT = 2,
  HTTP_NOTIFY_CLIENT_CERT_REQ = 3,
};
// The data of HTTP_NOTIFY_PORT.
struct HttpPortInfo {
  UINT16 localPort;
  UINT16 peerPort;
};

// The argument of HttpPauseReq and HttpResumeReq.
enum HttpMessage : INT32 {
  HTTP_CERT_RESUME = 0,
  HTTP_CERT_PAUSE = 1,
  HTTP_DOWNLOAD_RESUME = 16,
  HTTP_DOWNLOAD_PAUSE = 17,
  HTTP_CLIENT_CERT_RESUME = 32,
  HTTP_CLIENT_CERT_PAUSE = 33,
};

struct HTTP_CALLBACK {
  HttpInd httpInd;
  HttpAbortInd httpAbortInd;
  HttpChunkInd httpChunkInd;
  HttpAddChunkInd httpAddChunkInd;
  HttpDownloadNotifyInd httpDownloadNotifyInd;  // never called
  HttpNotifyInd httpNotifyInd;
};

struct HttpTimeout {
  UINT32 respTimeout;  // ms; above 1,800,000 is cut to it
};

// ---- The component -----------------------------------------------------------------------------
struct EHTTP {
  UINT32 (*AddRef)();
  UINT32 (*Release)();
  BOOL (*Dispatch)(UINT32 action, ULONG param1, ULONG param2, void* pParam3);
  HHttpTr (*Req)(const char* szUrl, UINT8 method, char* szRequestHeader, const char* pRequestBody,
                 INT32 requestBodyLen, const char* szProxyAddr, HttpInd httpInd,
                 HttpAbortInd httpAbortInd);
  BOOL (*AbortReq)(HHttpTr hHttpTr);
  HHttpTr (*ChunkedReq)(const char* szUrl, UINT8 method, char* szRequestHeader,
                        const char* pRequestBody, INT32 requestBodyLen, const char* szProxyAddr,
                        HttpInd httpInd, HttpAbortInd httpAbortInd, HttpChunkInd httpChunkInd,
                        HttpAddChunkInd httpAddChunkInd, HProtocol hProtocol);
  BOOL (*AddChunk)(HHttpTr hHttpTr, const char* pChunk, INT32 chunkLen);
  void* DownloadReq;       // not filled
  void* DownloadAbortReq;  // not filled
  BOOL (*ResumeReq)(HHttpTr hHttpTr, INT32 message);
  BOOL (*PauseReq)(HHttpTr hHttpTr, INT32 message);
  BOOL (*CloseConnection)(HHttpTr hHttpTr, HProtocol hProtocol);
  HHttpTr (*ChunkedReqEx)(const char* szUrl, UINT8 method, char* szRequestHeader,
                          const char* pRequestBody, INT32 requestBodyLen, const char* szProxyAddr,
                          const HTTP_CALLBACK* cb, HProtocol hProtocol,
                          const HttpTimeout* pTimeout);
  BOOL (*SetCertID)(HHttpTr hHttpTr, INT32 certID);
};

// The next line of a header block from `p` on that starts with `field`
// and a colon (without regard to case; a name inside another line, as in
// "X-Original-Content-Length", is not it): the start of its value, blanks
// skipped, and in *lineEnd its end; null when there is none. Callers read
// the header lines of the answers they are handed with it too, so that they
// find the lines the client itself went by.
const char* __HttpFindField(const char* p, const char* field, const char** lineEnd);

// DLL_CREATE makes the mutex "HTTP", registers EHTTP and hands the client's
// entries to "ProtoInd"; DLL_DELETE takes it down.
BOOL HttpDispatch(UINT32 action, ULONG param1, ULONG param2, void* pParam3);
// Opens the cookie store and frees every request and kept-alive row; run
// when "ProtoInd" is created (or at DLL_CREATE when it already exists).
BOOL HttpInitialize();

// ---- Requests ---------------------------------------------------------------------------------
// Each returns the request handle, or -1 with the last error. The header
// text is the caller's block of header lines (it may be empty, not NULL);
// a "Transfer-Encoding:" line in it is cut out in place and makes the body
// an upload the caller adds piece by piece (HttpAddChunk). The proxy is
// "host:port" or a dotted address with its port; empty or "0.0.0.0..." is
// none. hProtocol -1 takes the protocol manager's default bearer.
HHttpTr HttpReq(const char* szUrl, UINT8 method, char* szRequestHeader, const char* pRequestBody,
                INT32 requestBodyLen, const char* szProxyAddr, HttpInd httpInd,
                HttpAbortInd httpAbortInd);
HHttpTr HttpChunkedReq(const char* szUrl, UINT8 method, char* szRequestHeader,
                       const char* pRequestBody, INT32 requestBodyLen, const char* szProxyAddr,
                       HttpInd httpInd, HttpAbortInd httpAbortInd, HttpChunkInd httpChunkInd,
                       HttpAddChunkInd httpAddChunkInd, HProtocol hProtocol);
HHttpTr HttpChunkedReqEx(const char* szUrl, UINT8 method, char* szRequestHeader,
                         const char* pRequestBody, INT32 requestBodyLen, const char* szProxyAddr,
                         const HTTP_CALLBACK* cb, HProtocol hProtocol, const HttpTimeout* pTimeout);
// Ends a running request: one HttpAbortInd with HTTP_ERROR_USER_ABORT.
BOOL HttpAbortReq(HHttpTr hHttpTr);
// Closes the idle kept-alive connections of a bearer.
BOOL HttpCloseConnection(HHttpTr hHttpTr, HProtocol hProtocol);
// Removes the request's connection from the kept-alive table and closes it.
void HttpSocketClose(HHttpTr hHttpTr);
int HttpGetFreeEntities();
BOOL HttpEnableCookie(HHttpTr hHttpTr);
BOOL HttpRemoveAllCookies();

// ---- Chunked upload, pausing, certificates -----------------------------------------------------
// Appends a piece of the upload (sent as it is: the caller's header lines
// state the body's length); a null piece or length 0 is the last one.
BOOL HttpAddChunk(HHttpTr hHttpTr, const char* pChunk, INT32 chunkLen);
// HTTP_DOWNLOAD_PAUSE holds a chunked or pseudo-chunked response's data in
// the socket until HTTP_DOWNLOAD_RESUME; HTTP_CERT_PAUSE and
// HTTP_CERT_RESUME answer a secure connection's certificate question.
BOOL HttpPauseReq(HHttpTr hHttpTr, INT32 message);
BOOL HttpResumeReq(HHttpTr hHttpTr, INT32 message);
// The certificate id of the request's secure connection (before it opens).
BOOL HttpSetCertID(HHttpTr hHttpTr, INT32 certID);

// ---- Entries of "ProtoInd"
// -----------------------------------------------------------------------
void HttpEvent(HSocket hSocket, INT32 event, INT32 errorCode);
BOOL HttpAsyncRequest(UINT32 index, UINT32 ipv4Addr, UINT32 uniqueID);
void HttpAddChunkEvent(UINT32 index);
// "ProtoInd"'s handler of PROTO_SSL_CERT_EVT: the server certificate of a secure
// connection (hCert, its verification error err, 255 none) for the caller to judge.
void HttpNotifyEvent(HSocket hSocket, UINT32 hCert, INT32 err);
