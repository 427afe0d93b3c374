// Request building and sending of the HTTP client: the checks and escaping
// of a caller's request, the URL split into host, port and path, the
// request line and header block in their fixed order, the body, the CONNECT
// step of a secure request through a proxy, the name look-up, the queueing
// of the request to "ProtoInd", the choice between a kept-alive connection
// and a new socket, and the sending as write events allow.
//
// The request start runs in the caller's task; everything after queueing
// runs in "ProtoInd".
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "AcString.h"
#include "EventMgr.h"
#include "HttpInternal.h"
#include "NvMgr.h"
#include "ProtoMgr.h"
#include "SslSocket.h"
#include "SysConfig.h"
#include "telsvc/TapiService.h"

namespace {

struct HttpUnsafeChar {
  INT32 unsafeChar;
  const char* hexVal;
};
constexpr HttpUnsafeChar httpUnsafeChar[14] = {
    {' ', "%20"}, {'"', "%22"}, {'<', "%3C"}, {'>', "%3E"},  {'#', "%23"},
    {'{', "%7B"}, {'}', "%7D"}, {'|', "%7C"}, {'\\', "%5C"}, {'^', "%5E"},
    {'~', "%7E"}, {'[', "%5B"}, {']', "%5D"}, {'`', "%60"},
};

struct HttpMethodRow {
  const char* szMethodName;
  UINT8 methodCode;
};
constexpr HttpMethodRow httpMethodType[HTTP_METHOD_COUNT] = {
    {"GET", HTTP_METHOD_GET},        {"OPTIONS", HTTP_METHOD_OPTIONS},
    {"HEAD", HTTP_METHOD_HEAD},      {"DELETE", HTTP_METHOD_DELETE},
    {"TRACE", HTTP_METHOD_TRACE},    {"POST", HTTP_METHOD_POST},
    {"PUT", HTTP_METHOD_PUT},        {"CONNECT", HTTP_METHOD_CONNECT},
    {"POST", HTTP_METHOD_POST_SLOW},
};

constexpr const char* kHttpVersion = "HTTP/1.1";
constexpr const char* kConnection = "Connection: keep-alive";
constexpr const char* kProxyConnection = "Proxy-Connection: Keep-Alive";
constexpr const char* kUserAgent = "User-Agent:";
constexpr const char* kProfile = "x-wap-profile:";
constexpr const char* kImageProxy = "Image-Proxy:Needed";
constexpr const char* kContentLength = "Content-Length:";
constexpr const char* kContentType = "Content-type:";
constexpr const char* kTransferEncoding = "Transfer-Encoding:";
constexpr const char* kActiveSync = "User-Agent: RoadSync/3.0";
constexpr const char* kNullProxy = "0.0.0.0";

bool HasBody(UINT8 method) {
  return method == HTTP_METHOD_POST || method == HTTP_METHOD_PUT || method == HTTP_METHOD_POST_SLOW;
}

const char* MethodName(UINT8 method) {
  for (const HttpMethodRow& m : httpMethodType)
    if (m.methodCode == method) return m.szMethodName;
  return NULL;
}

// Appends into a buffer of fixed size; `ok` turns false instead of
// overflowing.
struct Text {
  char* buf;
  size_t cap;
  size_t len = 0;
  bool ok = true;
  void Add(const char* s, size_t n) {
    if (!ok || len + n + 1 > cap) {
      ok = false;
      return;
    }
    std::memcpy(buf + len, s, n);
    len += n;
    buf[len] = '\0';
  }
  void Add(const char* s) { Add(s, std::strlen(s)); }
  void Line(const char* s) {
    Add(s);
    Add("\r\n", 2);
  }
};

// The escaped URL: a new block of 3 x length + 1 bytes.
char* Escape(const char* szUrl) {
  size_t n = std::strlen(szUrl);
  char* out = static_cast<char*>(MemAlloc(3 * n + 1));
  if (out == NULL) return NULL;
  char* p = out;
  for (size_t i = 0; i < n; ++i) {
    unsigned char c = static_cast<unsigned char>(szUrl[i]);
    const char* hex = NULL;
    for (const HttpUnsafeChar& u : httpUnsafeChar)
      if (u.unsafeChar == c) hex = u.hexVal;
    if (hex != NULL) {
      std::memcpy(p, hex, 3);
      p += 3;
    } else if (c >= 32 && c <= 123) {
      *p++ = static_cast<char>(c);
    } else {
      std::snprintf(p, 4, "%%%02X", c);
      p += 3;
    }
  }
  *p = '\0';
  return out;
}

// Cuts every header line that begins with `name` (without regard to case),
// through its line feed, out of the text in place.
void CutLines(char* text, const char* name) {
  for (char* p = AcStristr(text, name); p != NULL; p = AcStristr(p, name)) {
    char* end = std::strchr(p, '\n');
    end = end != NULL ? end + 1 : p + std::strlen(p);
    std::memmove(p, end, std::strlen(end) + 1);
  }
}

struct UrlParts {
  char* szHost = NULL;  // heap copy without the port
  INT32 port = 0;
  INT32 absUrlPoint = 0;
};

bool ParseUrl(const char* url, bool secure, UrlParts* out) {
  if (AcStrnicmp(url, "http", 4) != 0) return false;
  const char* colon = std::strchr(url, ':');
  if (colon == NULL || std::strncmp(colon + 1, "//", 2) != 0) return false;
  const char* host = colon + 3;
  const char* slash = std::strchr(host, '/');
  const char* hostEnd = slash != NULL ? slash : host + std::strlen(host);
  const char* portColon = static_cast<const char*>(std::memchr(host, ':', hostEnd - host));
  INT32 port = secure ? 443 : 80;
  const char* nameEnd = hostEnd;
  if (portColon != NULL) {
    size_t digits = hostEnd - portColon - 1;
    if (digits > 5) return false;
    port = 0;
    for (const char* d = portColon + 1; d < hostEnd; ++d) {
      if (*d < '0' || *d > '9') return false;
      port = port * 10 + (*d - '0');
    }
    // A port a connection can use: none, 0 and those past 65535 (which the
    // socket's 16 bits would turn into another) are refused.
    if (port < 1 || port > 65535) return false;
    nameEnd = portColon;
  }
  out->szHost = __HttpCopy(host, nameEnd - host);
  if (out->szHost == NULL) return false;
  out->port = port;
  out->absUrlPoint = static_cast<INT32>(hostEnd - url);
  return true;
}

// The x-wap-profile text for the network's access value.
bool ProfileLine(Text* t) {
  TapiNetworkInfo info;
  std::memset(&info, 0, sizeof info);
  if (!TapiGetNetworkInfo(&info)) return false;
  INT8 access = static_cast<INT8>(info.psSeviceType);
  char nv[NV_LONGSTR_LEN_MAX + 1];
  std::memset(nv, 0, sizeof nv);
  NvGetString(access == 1 || access == 2 ? HTTP_NV_PROFILE_2G : HTTP_NV_PROFILE, nv);
  // The whole line, name, blank and quotes included, has at most 265
  // characters.
  size_t room = HTTP_PROFILE_LINE_MAX - std::strlen(kProfile) - 3;
  t->Add(kProfile);
  t->Add(" \"");
  t->Add(nv, strnlen(nv, room));
  t->Line("\"");
  return true;
}

void Refuse(UINT32 error) { SysSetLastError(error); }

// Sends PROTO_HTTP_ASYNC_REQUEST {index, address, id} to "ProtoInd".
bool QueueRequest(int index, UINT32 ipv4) {
  HttpEntity& e = __HttpEntity(index);
  e.pUniqueAsyncID = __HttpNextAsyncID();
  struct AsyncRequestEvent {
    ProtoEvent e;
    UINT32 uniqueID;  // the word after hProtocol
  };
  static_assert(sizeof(AsyncRequestEvent) <= sizeof(WmEvent));
  static_assert(offsetof(AsyncRequestEvent, uniqueID) ==
                offsetof(ProtoEvent, hProtocol) + sizeof(HProtocol));
  WmEvent ev;
  std::memset(&ev, 0, sizeof ev);
  AsyncRequestEvent* a = reinterpret_cast<AsyncRequestEvent*>(&ev);
  a->e.type = PROTO_HTTP_ASYNC_REQUEST;
  a->e.hDestEventHandler = WmGetEventHandlerByName(EHN_PROTOIND);
  a->e.hSocket = SOCKET_NONEXIST;
  a->e.param = static_cast<UINT32>(index);
  a->e.hProtocol = static_cast<HProtocol>(ipv4);
  a->uniqueID = e.pUniqueAsyncID;
  return WmSendEvent(&ev) == TRUE;
}

void __HttpDNSResInd(HDnsTr hDnsTr, INT8 dnserror, SocketHostInfo* pHostInfo) {
  int index = -1;
  for (int i = 0; i < HTTP_ENTITY_MAX && index < 0; ++i)
    if (__HttpEntity(i).hDnsTr == hDnsTr && __HttpEntity(i).status == HTTP_STATUS_DNSLOOKUP)
      index = i;
  if (index < 0) {
    SysDebugPrintf(HTTP_DEBUG_INFO, "__HttpDNSResInd: look-up %d belongs to no request\n", hDnsTr);
    return;
  }
  if (dnserror != SOCKET_DNS_SUCCESS || pHostInfo == NULL || pHostInfo->addrCount < 1) {
    __HttpCancelTimer(index);
    __HttpEntity(index).hSocket = SOCKET_NONEXIST;
    SysSetLastError(HTTP_ERROR_LOOKUP);
    __HttpLocalAbort(index, HTTP_ERROR_LOOKUP);
    return;
  }
  if (!QueueRequest(index, pHostInfo->addr[0])) __HttpLocalAbort(index, HTTP_ERROR_CONNECTION);
}

// Frees what a refused request start had allocated.
struct StartScratch {
  char* escaped = NULL;
  char* request = NULL;
  char* tunnel = NULL;
  UrlParts url;
  ~StartScratch() {
    HTTP_FREE(escaped);
    HTTP_FREE(request);
    HTTP_FREE(tunnel);
    HTTP_FREE(url.szHost);
  }
};

}  // namespace

BOOL __HttpIsSlowAccess(BOOL* pbKnown) {
  TapiNetworkInfo info;
  std::memset(&info, 0, sizeof info);
  BOOL known = TapiGetNetworkInfo(&info);
  if (pbKnown != NULL) *pbKnown = known;
  INT8 access = static_cast<INT8>(info.psSeviceType);
  return known && (access == 1 || access == 2);
}

HHttpTr __HttpReqInternal(const char* szUrl, UINT8 method, char* szRequestHeader,
                          const char* pRequestBody, INT32 requestBodyLen, const char* szProxyAddr,
                          HttpInd httpInd, HttpAbortInd httpAbortInd, HttpChunkInd httpChunkInd,
                          HttpAddChunkInd httpAddChunkInd, HttpNotifyInd httpNotifyInd,
                          HProtocol hProtocol, const HttpTimeout* pTimeout) {
  StartScratch s;
  if (szUrl == NULL || szUrl[0] == '\0' || szRequestHeader == NULL) {
    Refuse(HTTP_ERROR_BAD_ARGUMENT);
    return -1;
  }
  size_t proxyLen = szProxyAddr != NULL ? std::strlen(szProxyAddr) : 0;
  if (proxyLen > (size_t)HTTP_PROXY_ADDR_MAX) {
    Refuse(HTTP_ERROR_PROXY_TOO_LONG);
    return -1;
  }
  bool proxy = proxyLen > 0 && AcStrnicmp(szProxyAddr, kNullProxy, 7) != 0;
  INT64 total = (INT64)std::strlen(szRequestHeader) + (requestBodyLen > 0 ? requestBodyLen : 0);
  if (total > HTTP_REQUEST_SIZE_MAX) {
    Refuse(HTTP_ERROR_TOO_LARGE);
    return -1;
  }
  s.escaped = Escape(szUrl);
  if (s.escaped == NULL) {
    Refuse(HTTP_ERROR_NO_ENTITY);
    return -1;
  }
  int index = -1;
  for (int i = 0; i < HTTP_ENTITY_MAX && index < 0; ++i)
    if (__HttpEntity(i).status == HTTP_STATUS_NULL) index = i;
  if (index < 0) {
    Refuse(HTTP_ERROR_NO_ENTITY);
    return -1;
  }
  HttpEntity& e = __HttpEntity(index);
  e.bActiveSyncApp = AcStristr(szRequestHeader, kActiveSync) != NULL;
  HTTP_FREE(e.szHost);
  const char* colon = std::strchr(s.escaped, ':');
  bool secure = colon != NULL && colon - s.escaped == 5 && AcStrnicmp(s.escaped, "https", 5) == 0;
  bool chunkedUpload = false;
  if (char* te = AcStristr(szRequestHeader, kTransferEncoding)) {
    char* end = std::strchr(te, '\n');
    end = end != NULL ? end + 1 : te + std::strlen(te);
    std::memmove(te, end, std::strlen(end) + 1);
    chunkedUpload = true;
    if (httpChunkInd == NULL || httpAddChunkInd == NULL) {
      Refuse(HTTP_ERROR_BAD_ARGUMENT);
      return -1;
    }
  }
  if (!proxy || secure) {
    if (!ParseUrl(s.escaped, secure, &s.url)) {
      Refuse(HTTP_ERROR_BAD_ARGUMENT);
      return -1;
    }
  }
  if (httpInd == NULL || httpAbortInd == NULL) {
    Refuse(HTTP_ERROR_BAD_ARGUMENT);
    return -1;
  }
  size_t urlLen = std::strlen(s.escaped);
  size_t hdrLen = std::strlen(szRequestHeader);
  size_t cap = urlLen + hdrLen + HTTP_REQUEST_BUFFER_EXTRA;
  s.request = static_cast<char*>(MemAlloc(cap));
  if (s.request == NULL) {
    Refuse(HTTP_ERROR_NO_MEMORY);
    return -1;
  }
  const char* methodName = MethodName(method);
  if (methodName == NULL) {
    Refuse(HTTP_ERROR_BAD_ARGUMENT);
    return -1;
  }
  e.bGetSlow = method == HTTP_METHOD_POST_SLOW;
  Text t{s.request, cap};
  t.buf[0] = '\0';
  // The request target: the path, or the whole URL for a proxy.
  const char* target = proxy && !secure ? s.escaped : s.escaped + s.url.absUrlPoint;
  if (target[0] == '\0') target = "/";
  bool tunnel = secure && proxy;
  size_t connectLineEnd = 0;
  if (tunnel) {
    char port[12];
    std::snprintf(port, sizeof port, "%d", (int)s.url.port);
    t.Add("CONNECT ");
    t.Add(s.url.szHost);
    t.Add(":");
    t.Add(port);
    t.Add(" ");
    t.Line(kHttpVersion);
    connectLineEnd = t.len;
  } else {
    t.Add(methodName);
    t.Add(" ");
    t.Add(target);
    t.Add(" ");
    t.Line(kHttpVersion);
  }
  if (!secure) t.Line(proxy ? kProxyConnection : kConnection);
  // The caller's lines end with exactly one line end; an empty text adds
  // none (a lone line end would close the header block here).
  size_t callerLen = hdrLen;
  while (callerLen > 0 &&
         (szRequestHeader[callerLen - 1] == '\r' || szRequestHeader[callerLen - 1] == '\n'))
    --callerLen;
  if (callerLen > 0) {
    t.Add(szRequestHeader, callerLen);
    t.Add("\r\n", 2);
  }
  if (AcStristr(szRequestHeader, kUserAgent) == NULL) {
    char ua[NV_LONGSTR_LEN_MAX + 1];
    std::memset(ua, 0, sizeof ua);
    SysGetUAString(ua);
    ua[HTTP_UA_MAX] = '\0';
    if (ua[0] != '\0') {
      t.Add(kUserAgent);
      t.Add(" ");
      t.Line(ua);
    }
  }
  if (!ProfileLine(&t)) {
    Refuse(HTTP_ERROR_OTHER_SOCKET);
    return -1;
  }
  if (g_IsPromotionAPN == 1) t.Line(kImageProxy);
  if (!t.ok) {
    Refuse(HTTP_ERROR_NO_MEMORY);
    return -1;
  }
  if (tunnel) {
    s.tunnel = __HttpCopy(s.request, t.len);
    if (s.tunnel == NULL) {
      Refuse(HTTP_ERROR_NO_MEMORY);
      return -1;
    }
    CutLines(s.tunnel, kContentLength);
    CutLines(s.tunnel, kContentType);
  }
  if (HasBody(method) && requestBodyLen > 0 && pRequestBody != NULL) {
    e.pRequestBody = __HttpCopy(pRequestBody, (size_t)requestBodyLen);
    if (e.pRequestBody == NULL) {
      Refuse(HTTP_ERROR_NO_MEMORY);
      return -1;
    }
    e.requestBodyLength = requestBodyLen;
  }
  e.bTunnel = tunnel;
  if (tunnel) {
    // The real request: its own request line and every header line.
    char line[HTTP_SAVED_LINE_MAX + 1];
    int n = std::snprintf(line, sizeof line, "%s %s %s\r\n", methodName, target, kHttpVersion);
    if (n < 0 || n > HTTP_SAVED_LINE_MAX) {
      // A line cut to the limit would lose its end and its target's rest:
      // the request behind the tunnel would not be the one asked for.
      __HttpReleaseEntity(index);
      Refuse(HTTP_ERROR_TOO_LARGE);
      return -1;
    }
    size_t rest = t.len - connectLineEnd;
    e.pHttpSavedReqLen = static_cast<UINT32>(n + rest + 1);
    e.pHttpSavedReq = static_cast<char*>(MemAlloc(e.pHttpSavedReqLen));
    if (e.pHttpSavedReq == NULL) {
      __HttpReleaseEntity(index);
      Refuse(HTTP_ERROR_NO_MEMORY);
      return -1;
    }
    std::memcpy(e.pHttpSavedReq, line, (size_t)n);
    std::memcpy(e.pHttpSavedReq + n, s.request + connectLineEnd, rest);
    e.pHttpSavedReq[n + rest] = '\0';
    e.bSaveChunked = chunkedUpload;
    HTTP_FREE(s.request);
  }
  ULONG timeout = pTimeout == NULL ? HTTP_DEFAULT_TIMER_INTERVAL : pTimeout->respTimeout;
  e.respTimeout = timeout > HTTP_MAX_TIMER_INTERVAL ? HTTP_MAX_TIMER_INTERVAL : timeout;
  if (!__HttpCreateTimer(index)) {
    __HttpReleaseEntity(index);
    Refuse(HTTP_ERROR_BAD_ARGUMENT);
    return -1;
  }
  // The default bearer is the protocol manager's.
  if (hProtocol == INVALID_HOBJ) hProtocol = __ProtoGetDefaultProtocol();

  // Name look-up of the server or the proxy.
  e.hProtocol = hProtocol;
  e.port = s.url.port;
  e.absUrlPoint = s.url.absUrlPoint;
  SocketHostInfo info;
  std::memset(&info, 0, sizeof info);
  HDnsTr hDnsTr = -1;
  UINT32 literal = 0xFFFFFFFF;
  if (proxy) {
    std::strncpy(e.szProxyAddr, szProxyAddr, HTTP_PROXY_ADDR_MAX);
    e.szProxyAddr[HTTP_PROXY_ADDR_MAX] = '\0';
    char host[HTTP_PROXY_ADDR_MAX + 1];
    std::strcpy(host, e.szProxyAddr);
    char* c = std::strchr(host, ':');
    e.port = 0;
    if (c != NULL) {
      *c = '\0';
      e.port = std::atoi(c + 1);
    }
    char dotted[HTTP_PROXY_ADDR_MAX + 1];
    std::strcpy(dotted, host);
    literal = SocketInetAddr(dotted);
    if (literal == 0xFFFFFFFF)
      hDnsTr = SocketGetHostByNameEx(hProtocol, host, __HttpDNSResInd, &info);
    else
      info.addrCount = 1, info.addr[0] = literal;
  } else {
    e.szProxyAddr[0] = '\0';
    hDnsTr = SocketGetHostByNameEx(hProtocol, s.url.szHost, __HttpDNSResInd, &info);
  }
  if (hDnsTr == -1 && info.addrCount < 1) {
    __HttpReleaseEntity(index);
    Refuse(HTTP_ERROR_LOOKUP);
    return -1;
  }
  __HttpStartTimer(index, HTTP_DEFAULT_TIMER_INTERVAL);
  e.hDnsTr = hDnsTr;
  e.operationType = HTTP_OPERATION_BROWSING;
  e.szHeaders = tunnel ? s.tunnel : s.request;
  s.tunnel = NULL;
  s.request = NULL;
  e.bChunked = chunkedUpload && !tunnel;
  e.szUrl = __HttpCopy(s.escaped, urlLen);
  e.httpInd = httpInd;
  e.httpAbortInd = httpAbortInd;
  e.httpChunkInd = httpChunkInd;
  e.httpAddChunkInd = httpAddChunkInd;
  e.httpNotifyInd = httpNotifyInd;
  e.status = HTTP_STATUS_DNSLOOKUP;
  e.pUniqueAsyncID = 0;
  e.bPsuedo = FALSE;
  e.method = method;
  e.did = OsGetCurrentDLL();
  e.hSocket = SOCKET_NONEXIST;
  e.bSecure = secure;
  e.bCertRefused = FALSE;
  e.contentLength = 0;
  e.currentRecvLength = 0;
  e.sendLength = 0;
  if (e.szUrl == NULL) {
    __HttpReleaseEntity(index);
    Refuse(HTTP_ERROR_NO_MEMORY);
    return -1;
  }
  if (hDnsTr == -1 && !QueueRequest(index, info.addr[0])) {
    __HttpReleaseEntity(index);
    Refuse(HTTP_ERROR_CONNECTION);
    return -1;
  }
  return index;
}

BOOL HttpAsyncRequest(UINT32 index, UINT32 ipv4Addr, UINT32 uniqueID) {
  if (!__HttpValidIndex((int)index)) return TRUE;
  HttpEntity& e = __HttpEntity((int)index);
  if (e.status == HTTP_STATUS_NULL || e.pUniqueAsyncID != uniqueID) {
    SysDebugPrintf(HTTP_DEBUG_INFO, "HttpAsyncRequest: request %u (id %u) is gone\n", index,
                   uniqueID);
    return TRUE;
  }
  Socket target;
  std::memset(&target, 0, sizeof target);
  target.type = ANY_ANY_IPV4;
  target.address.ipv4 = ipv4Addr;
  target.port = static_cast<Port>(e.port);
  size_t hdr = e.szHeaders != NULL ? std::strlen(e.szHeaders) : 0;
  // Pieces of a chunked upload added during the look-up follow the request.
  char* collected = e.pData;
  size_t collectedLen = collected != NULL ? (size_t)e.length : 0;
  e.pData = NULL;
  e.length = 0;
  if (e.bTunnel) {
    e.pData = static_cast<char*>(MemAlloc(hdr + 3));
    if (e.pData != NULL) {
      std::memcpy(e.pData, e.szHeaders, hdr);
      std::memcpy(e.pData + hdr, "\r\n", 3);
      e.length = static_cast<INT32>(hdr + 2);
    }
  } else {
    char* cookie = e.bEnableCookie ? HttpGetCookie(gHttpCookie, e.szUrl) : NULL;
    size_t cookieLen = cookie != NULL ? std::strlen(cookie) + 2 : 0;
    size_t body = HasBody(e.method) && e.pRequestBody != NULL ? (size_t)e.requestBodyLength : 0;
    size_t total = hdr + cookieLen + 2 + body + collectedLen;
    e.pData = static_cast<char*>(MemAlloc(total + 1));
    if (e.pData != NULL) {
      char* p = e.pData;
      std::memcpy(p, e.szHeaders, hdr);
      p += hdr;
      if (cookie != NULL) {
        std::memcpy(p, cookie, cookieLen - 2);
        std::memcpy(p + cookieLen - 2, "\r\n", 2);
        p += cookieLen;
      }
      std::memcpy(p, "\r\n", 2);
      p += 2;
      if (body > 0) std::memcpy(p, e.pRequestBody, body);
      if (collectedLen > 0) std::memcpy(p + body, collected, collectedLen);
      e.pData[total] = '\0';
      e.length = static_cast<INT32>(total);
      HTTP_FREE(e.pRequestBody);
      e.requestBodyLength = 0;
    }
    HTTP_FREE(cookie);
  }
  HTTP_FREE(collected);
  HTTP_FREE(e.szHeaders);
  if (e.pData == NULL) {
    SysSetLastError(HTTP_ERROR_NO_MEMORY);
    __HttpLocalAbort((int)index, HTTP_ERROR_CONNECTION);
    return FALSE;
  }
  e.sendLength = 0;
  if (!__HttpSendReq((int)index, target)) {
    UINT32 reason = SysGetLastError();
    __HttpDeleteTimer((int)index);
    HTTP_FREE(e.pData);
    HTTP_FREE(e.pHttpSavedReq);
    __HttpLocalAbort((int)index, reason);
    return FALSE;
  }
  return TRUE;
}

void __HttpNameSecureServer(int index) {
  HttpEntity& e = __HttpEntity(index);
  // The host of the URL, as the look-up took it: after "//", up to the
  // first "/", without the port.
  const char* url = e.szUrl != NULL ? std::strstr(e.szUrl, "//") : NULL;
  char host[256];
  host[0] = '\0';
  if (url != NULL) {
    url += 2;
    size_t n = std::strcspn(url, "/");
    const char* colon = static_cast<const char*>(std::memchr(url, ':', n));
    if (colon != NULL) n = static_cast<size_t>(colon - url);
    if (n < sizeof host) {
      std::memcpy(host, url, n);
      host[n] = '\0';
    }
  }
  // Without a name the certificate must name the address the connection
  // went to, which no name can stand in for.
  if (host[0] == '\0' || !SslSocketSetServerName(e.hSocket, host))
    SysDebugPrintf(HTTP_DEBUG_ERR, "HTTP %d: no server name for the secure socket\n", index);
}

BOOL __HttpSendReq(int index, const Socket& target) {
  HttpEntity& e = __HttpEntity(index);
  if (e.operationType == HTTP_OPERATION_BROWSING && !e.bSecure) {
    int row = __HttpFindReusableSocket(target, e.hProtocol);
    if (row >= 0) {
      e.hSocket = httpSocket[row].hPersistentSocket;
      httpSocket[row].bUsed = TRUE;
      e.socket = target;
      __HttpStartTimer(index, HTTP_DEFAULT_TIMER_INTERVAL);
      e.status = HTTP_STATUS_CONNECTING;
      e.bPsuedo = TRUE;
      __HttpWriteEvent(index);  // the connection is writable already
      return TRUE;
    }
  }
  int protocol = e.bSecure && e.szProxyAddr[0] == '\0' ? SOCKET_PROTO_SSL : SOCKET_PROTO_TCP;
  HSocket h = SocketCreateEx(0, SOCKET_TYPE_STREAM, protocol, e.hProtocol);
  if (h == SOCKET_NONEXIST) {
    SysSetLastError(HTTP_ERROR_SOCKET);
    return FALSE;
  }
  e.hSocket = h;
  if (protocol == SOCKET_PROTO_SSL) {
    SocketSetSockOpt(h, SOCKET_SOL_SOCKET, SOCKET_SO_SSLCERTID, &e.certID, sizeof e.certID);
    __HttpNameSecureServer(index);
  }
  int rcv = e.bGetSlow ? HTTP_RCVBUF_SLOW : HTTP_RCVBUF;
  SocketSetSockOpt(h, SOCKET_SOL_SOCKET, SOCKET_SO_RCVBUF, &rcv, sizeof rcv);
  int snd = __HttpIsSlowAccess(NULL) ? HTTP_SNDBUF_2G : HTTP_SNDBUF;
  SocketSetSockOpt(h, SOCKET_SOL_SOCKET, SOCKET_SO_SNDBUF, &snd, sizeof snd);
  if (!__HttpSelect(index, HTTP_SOCKET_MASK_CONNECT)) {
    // A socket the client cannot hear from is of no use.
    SocketClose(h);
    e.hSocket = SOCKET_NONEXIST;
    SysSetLastError(HTTP_ERROR_SOCKET);
    return FALSE;
  }
  if (e.hProtocol != INVALID_HOBJ)
    SocketSetSockOpt(h, SOCKET_SOL_PROTO, SOCKET_SO_PROTOBEARER, &e.hProtocol, sizeof e.hProtocol);
  if (e.operationType == HTTP_OPERATION_BROWSING)
    __HttpStartTimer(index, HTTP_DEFAULT_TIMER_INTERVAL);
  BOOL ok = SocketConnect(h, target);
  UINT32 err = SysGetLastError();
  if (!ok && err != SocketErrorCode(SOCKERR_IS_CONNECTED) &&
      err != SocketErrorCode(SOCKERR_WOULDBLOCK) && err != SocketErrorCode(SOCKERR_UPLINK_BLOCK)) {
    SocketClose(h);
    e.hSocket = SOCKET_NONEXIST;
    SysSetLastError(HTTP_ERROR_CONNECTION);
    return FALSE;
  }
  e.status = HTTP_STATUS_CONNECTING;
  e.socket = target;
  e.bChunkClose = TRUE;  // cleared when the connection gets a kept-alive row
  return TRUE;
}

namespace {

void WaitForRoom(int index) {
  HttpEntity& e = __HttpEntity(index);
  e.status = e.bChunked ? HTTP_STATUS_CHUNKSEND : HTTP_STATUS_SEND;
  __HttpSelect(index, HTTP_SOCKET_MASK_SEND);
}

void SendPortNotice(int index) {
  HttpEntity& e = __HttpEntity(index);
  Socket local, peer;
  std::memset(&local, 0, sizeof local);
  std::memset(&peer, 0, sizeof peer);
  SocketGetSockName(e.hSocket, &local, NULL);
  SocketGetPeerName(e.hSocket, &peer, NULL);
  HttpPortInfo ports{local.port, peer.port};
  __HttpCallNotifyInd(index, HTTP_NOTIFY_PORT, &ports, 0, 0);
}

}  // namespace

void __HttpWriteEvent(int index) {
  HttpEntity& e = __HttpEntity(index);
  if (e.pData == NULL || e.length == 0) return;
  __HttpStartTimer(index, e.respTimeout);
  for (int tries = 0; tries < HTTP_SEND_TRIES && e.length > 0; ++tries) {
    int n = SocketSend(e.hSocket, e.pData + e.sendLength, e.length, 0);
    if (n > 0) {
      e.length -= n;
      e.sendLength += n;
      continue;
    }
    UINT32 err = SysGetLastError();
    if (err == SocketErrorCode(SOCKERR_SSL_IN_HANDSHAKE)) {
      __HttpSelect(index, HTTP_SOCKET_MASK_SEND);
      return;
    }
    if (err == SocketErrorCode(SOCKERR_WOULDBLOCK) ||
        err == SocketErrorCode(SOCKERR_UPLINK_BLOCK)) {
      WaitForRoom(index);
      return;
    }
    __HttpCloseRequestSocket(index);
    __HttpLocalAbort(index, HTTP_ERROR_CONNECTION);
    return;
  }
  if (e.length > 0) {
    WaitForRoom(index);
    return;
  }
  e.sendLength = 0;
  e.status = e.bChunked ? HTTP_STATUS_CHUNKSEND : HTTP_STATUS_SEND;
  HTTP_FREE(e.pData);
  if (e.status == HTTP_STATUS_CHUNKSEND) {
    WmEvent ev;
    std::memset(&ev, 0, sizeof ev);
    ProtoEvent* a = reinterpret_cast<ProtoEvent*>(&ev);
    a->type = PROTO_HTTP_ADDCHUNK;
    a->hDestEventHandler = WmGetEventHandlerByName(EHN_PROTOIND);
    a->hSocket = SOCKET_NONEXIST;
    a->param = static_cast<UINT32>(index);
    WmSendEvent(&ev);
  } else {
    e.status = HTTP_STATUS_WAITREPLY;
  }
  __HttpSelect(index, HTTP_SOCKET_MASK_SEND);
  SendPortNotice(index);
}
