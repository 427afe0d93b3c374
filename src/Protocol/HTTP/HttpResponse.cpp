// Response reception and result delivery of the HTTP client: reading into
// the request's 100 KiB buffer (at most about 4 KiB per read event), the
// end of the header block, the status line, how the body ends (none,
// Content-Length, chunked transfer coding, the connection closing), the
// delivery to the caller's callbacks whole or in pieces (the chunks of a
// chunked response, pseudo chunks of a large body), the CONNECT step of a
// tunnel, and whether the connection stays open for the next request.
//
// Runs in "ProtoInd" only. Header texts and bodies handed to the callbacks
// pass to the caller.
//
// A response that breaks HTTP's own rules (a header line without a colon,
// a Content-Length that is no decimal number, a chunk size that is no
// hexadecimal one) is refused: read leniently, such a response lets the
// sender decide where the client thinks one response ends and the next
// begins. So is a line that cannot end inside the receive buffer (a status
// or header line, a header block, a chunk-size line): what a server sends
// before a line ends is bounded by that buffer. A secure response whose
// body ends with the connection is whole only when the server closed it
// with its close notify; a connection that merely broke off may have cut it
// short, and the caller is told so.
#include <cstring>

#include "AcString.h"
#include "HttpInternal.h"
#include "SslSocket.h"

namespace {

constexpr const char* kChunked = "Chunked";
constexpr const char* kPseudoChunkLine = "Transfer-Encoding: Chunked\r\n";

// Removes the socket from the table, closes it and ends the request.
void Fail(int index, UINT32 reason) {
  __HttpCloseRequestSocket(index);
  __HttpLocalAbort(index, reason);
}

// Whether a Connection line of the header block asks to close.
bool AsksClose(const char* headers) {
  const char* end = headers;
  for (const char* v = __HttpFindField(headers, "Connection", &end); v != NULL;
       v = __HttpFindField(end, "Connection", &end))
    if (AcStrnicmp(v, "close", 5) == 0) return true;
  return false;
}

bool IsChunked(const char* headers) {
  const char* end = headers;
  if (__HttpFindField(headers, "Content-Length", &end) != NULL) return false;  // the length governs
  const char* te = __HttpFindField(headers, "Transfer-Encoding", &end);
  for (int n = 0; te != NULL && n < 2; ++n) {
    if (AcStrnicmp(te, kChunked, std::strlen(kChunked)) == 0) return true;
    te = __HttpFindField(end, "Transfer-Encoding", &end);
  }
  return false;
}

constexpr INT32 kLengthsDisagree = -2;
constexpr INT32 kLengthInvalid = -3;

// A Content-Length value: decimal digits up to the first NUL, LF, CR,
// blank or semicolon; kLengthInvalid for anything else (a sign, a letter,
// no digit at all).
INT32 LengthValue(const char* v) {
  INT64 n = 0;
  const char* start = v;
  while (*v >= '0' && *v <= '9') {
    if (n <= 0x7FFFFFFF) n = n * 10 + (*v - '0');
    ++v;
  }
  if (v == start ||
      (*v != '\0' && *v != '\n' && *v != '\r' && *v != ' ' && *v != '\t' && *v != ';'))
    return kLengthInvalid;
  return n > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<INT32>(n);
}

// Content-Length's value; -1 without the line. Two lines that disagree
// leave the body's end unknown (either could be the one a proxy on the way
// went by): kLengthsDisagree. A value that is no length: kLengthInvalid.
INT32 ContentLength(const char* headers) {
  const char* end = headers;
  const char* v = __HttpFindField(headers, "Content-Length", &end);
  if (v == NULL) return -1;
  INT32 n = LengthValue(v);
  if (n == kLengthInvalid) return kLengthInvalid;
  while ((v = __HttpFindField(end, "Content-Length", &end)) != NULL) {
    INT32 m = LengthValue(v);
    if (m == kLengthInvalid) return kLengthInvalid;
    if (m != n) return kLengthsDisagree;
  }
  return n;
}

// Whether every header line below the status line is a field with a name
// and a colon (a line that begins with a blank continues the one before).
bool HeaderLinesWellFormed(const char* headers) {
  for (const char* line = std::strchr(headers, '\n'); line != NULL;) {
    ++line;
    const char* next = std::strchr(line, '\n');
    size_t n = next != NULL ? static_cast<size_t>(next - line) : std::strlen(line);
    if (n > 0 && line[n - 1] == '\r') --n;
    if (n > 0 && line[0] != ' ' && line[0] != '\t') {
      const char* colon = static_cast<const char*>(std::memchr(line, ':', n));
      if (colon == NULL || colon == line) return false;
    }
    line = next;
  }
  return true;
}

// A response that has no body, whatever its header lines say.
bool HasNoBody(int code, UINT8 method) {
  return (code >= 100 && code <= 199) || code == 204 || code == 304 || method == HTTP_METHOD_HEAD;
}

// Removes the status line from the header block.
void DropStatusLine(char* headers) {
  char* lf = std::strchr(headers, '\n');
  if (lf == NULL) {
    headers[0] = '\0';
    return;
  }
  std::memmove(headers, lf + 1, std::strlen(lf + 1) + 1);
}

void StoreCookies(int index) {
  HttpEntity& e = __HttpEntity(index);
  if (e.bEnableCookie && e.szHeaders != NULL && e.szUrl != NULL)
    HttpSetCookie(gHttpCookie, e.szUrl, e.szHeaders);
}

// Hands the bytes held to the caller as one piece. Bytes past a known
// length belong to no response: they are dropped, and the connection,
// whose next bytes could not be told apart from them, is closed at the end.
void DeliverHeld(int index) {
  HttpEntity& e = __HttpEntity(index);
  char* p = e.pData;
  INT32 n = e.length;
  if (e.contentLength > 0 && n > e.contentLength - e.currentRecvLength) {
    n = e.contentLength - e.currentRecvLength;
    e.bChunkClose = TRUE;
  }
  e.currentRecvLength += n;
  e.pData = NULL;
  e.length = 0;
  e.dynamicBufferLength = 0;
  __HttpCallChunkInd(index, p, n);
}

// The last piece of a pseudo-chunked response (its length reached).
void FinishPseudo(int index) {
  HttpEntity& e = __HttpEntity(index);
  __HttpDeleteTimer(index);
  __HttpEmptySocket(e.hSocket);
  HTTP_FREE(e.pData);
  HTTP_FREE(e.szHeaders);
  HTTP_FREE(e.pRequestBody);
  HTTP_FREE(e.szUrl);
  e.length = 0;
  e.status = HTTP_STATUS_NULL;
  e.hDnsTr = -1;
  e.bEnableCookie = FALSE;
  if (e.bChunkClose) __HttpCloseRequestSocket(index);
  e.bChunkClose = FALSE;
  e.hSocket = SOCKET_NONEXIST;
  __HttpCallChunkInd(index, NULL, 0);
}

// The size of a chunk-size line of n characters: hexadecimal digits, then
// nothing, blanks or a chunk extension after a semicolon; -1 for a line
// without digits, with anything else after them, or a size that does not
// fit.
INT64 ChunkSize(const char* p, INT32 n) {
  INT64 v = 0;
  INT32 i = 0;
  for (; i < n; ++i) {
    char c = p[i];
    int d = c >= '0' && c <= '9'   ? c - '0'
            : c >= 'a' && c <= 'f' ? c - 'a' + 10
            : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                   : -1;
    if (d < 0) break;
    v = v * 16 + d;
    if (v > 0x7FFFFFFF) return -1;
  }
  if (i == 0) return -1;
  while (i < n && (p[i] == ' ' || p[i] == '\t')) ++i;
  if (i < n && p[i] != ';') return -1;
  return v;
}

// Delivers every complete chunk held; ends the request at the last one.
void DecodeChunks(int index) {
  HttpEntity& e = __HttpEntity(index);
  while (e.status == HTTP_STATUS_CHUNKRECV && e.pData != NULL) {
    INT32 eol = -1;
    for (INT32 i = 0; i < e.length && eol < 0; ++i)
      if (e.pData[i] == '\r' || e.pData[i] == '\n') eol = i;
    if (eol < 0) {
      // The size line is not complete yet; one that fills the whole buffer
      // never will be, and waiting for its end would hold the request (and
      // the reading of its socket) for good.
      if (e.length >= e.dynamicBufferLength) Fail(index, HTTP_ERROR_TOO_LARGE);
      return;
    }
    INT64 size = ChunkSize(e.pData, eol);
    if (size < 0) {
      Fail(index, HTTP_ERROR_CHUNK_SIZE);
      return;
    }
    if (e.dynamicBufferLength - e.length - HTTP_CHUNKED_NEXT_LENGTH_MARGIN < size) {
      INT64 grown = (INT64)e.dynamicBufferLength + size + HTTP_CHUNKED_NEXT_LENGTH_MARGIN;
      // A chunk the buffer's length cannot count does not fit; one larger
      // than the heap's free room is out of memory without asking the heap,
      // which takes a request beyond its size for a caller's fault.
      if (grown > 0x7FFFFFFF) {
        Fail(index, HTTP_ERROR_CHUNK_SIZE);
        return;
      }
      char* p = grown <= (INT64)MemGetAvailableSizeEx(HEAP_APP)
                    ? static_cast<char*>(MemAlloc((size_t)grown))
                    : NULL;
      if (p == NULL) {
        Fail(index, HTTP_ERROR_NO_MEMORY);
        return;
      }
      std::memcpy(p, e.pData, (size_t)e.length);
      MemFree(e.pData);
      e.pData = p;
      e.dynamicBufferLength = static_cast<INT32>(grown);
    }
    if (size == 0) {
      // The last chunk; trailers are not read.
      HTTP_FREE(e.pData);
      e.length = 0;
      e.status = HTTP_STATUS_NULL;
      __HttpDeleteTimer(index);
      __HttpEmptySocket(e.hSocket);
      if (e.bChunkClose) __HttpCloseRequestSocket(index);
      e.bChunkClose = FALSE;
      e.hSocket = SOCKET_NONEXIST;
      __HttpReleaseEntity(index);
      __HttpCallChunkInd(index, NULL, 0);
      return;
    }
    INT32 at = eol;
    if (at < e.length && e.pData[at] == '\r') ++at;
    if (at >= e.length) return;  // the line feed may follow
    if (e.pData[at] == '\n') ++at;
    if (e.length - at < size + 2) return;  // the chunk is not complete yet
    char* chunk = __HttpCopy(e.pData + at, (size_t)size);
    if (chunk == NULL) {
      Fail(index, HTTP_ERROR_NO_MEMORY);
      return;
    }
    if (e.httpChunkInd == NULL) {
      MemFree(chunk);
      Fail(index, HTTP_ERROR_NO_CHUNK_CALLBACK);
      return;
    }
    INT32 consumed = at + static_cast<INT32>(size) + 2;
    std::memmove(e.pData, e.pData + consumed, (size_t)(e.length - consumed));
    e.length -= consumed;
    e.currentRecvLength += static_cast<INT32>(size);
    __HttpCallChunkInd(index, chunk, static_cast<INT32>(size));
    // The callback may have ended the request.
  }
}

// Reads what the socket holds into the buffer: false when the request has
// ended.
bool Read(int index) {
  HttpEntity& e = __HttpEntity(index);
  __HttpCancelTimer(index);
  if (e.pData == NULL) {
    e.pData = static_cast<char*>(MemAlloc(HTTP_DYNAMIC_BUFFER_LEN_MAX));
    if (e.pData == NULL) {
      Fail(index, HTTP_ERROR_NO_MEMORY);
      return false;
    }
    e.dynamicBufferLength = HTTP_DYNAMIC_BUFFER_LEN_MAX;
    e.length = 0;
  }
  INT32 read = 0;
  while (read < HTTP_READ_PER_EVENT && e.length < e.dynamicBufferLength) {
    int n = SocketRecv(e.hSocket, e.pData + e.length, e.dynamicBufferLength - e.length, 0);
    if (n <= 0) break;
    e.length += n;
    read += n;
  }
  return true;
}

void BodyStage(int index) {
  HttpEntity& e = __HttpEntity(index);
  while (e.status != HTTP_STATUS_CHUNKRECV && e.length > HTTP_PSEUDO_CHUNK_THRESHOLD) {
    if (e.httpChunkInd == NULL) {
      Fail(index, HTTP_ERROR_NO_CHUNK_CALLBACK);
      return;
    }
    if (e.status == HTTP_STATUS_HEADERLOADED) {
      __HttpMakeChunkedResult(index, TRUE);
      if (e.status != HTTP_STATUS_PSUEDOCHUNKRECV) return;
    }
    DeliverHeld(index);
    if (e.status != HTTP_STATUS_PSUEDOCHUNKRECV) return;  // ended by the caller
    if (e.contentLength > 0 && e.currentRecvLength >= e.contentLength) {
      FinishPseudo(index);
      return;
    }
  }
  __HttpSelect(index, HTTP_SOCKET_MASK_RECV);
  __HttpStartTimer(index, HTTP_DEFAULT_TIMER_INTERVAL);
  switch (e.status) {
    case HTTP_STATUS_HEADERLOADED:
      // Without a Content-Length the body ends with the connection.
      if (e.contentLength > 0 && e.length >= e.contentLength) __HttpMakeResult(index);
      break;
    case HTTP_STATUS_CHUNKRECV:
      DecodeChunks(index);
      break;
    case HTTP_STATUS_PSUEDOCHUNKRECV:
      if (e.contentLength > 0) {
        if (e.length > 0 && e.currentRecvLength + e.length >= e.contentLength) DeliverHeld(index);
        if (e.status == HTTP_STATUS_PSUEDOCHUNKRECV && e.currentRecvLength >= e.contentLength)
          FinishPseudo(index);
      }
      break;
    default:
      break;
  }
}

// Takes one header block from the bytes held and acts on it; TRUE when it
// was an interim answer and the bytes after it wait to be read as the
// next one.
bool HeaderBlock(int index) {
  HttpEntity& e = __HttpEntity(index);
  if (e.length <= 3) return false;
  const char* p = e.pData;
  // The first CR LF CR LF or LF LF ends the block.
  INT32 crlf = -1, lflf = -1;
  for (INT32 i = 0; i + 1 < e.length && crlf < 0 && lflf < 0; ++i) {
    if (p[i] == '\n' && p[i + 1] == '\n') lflf = i;
    if (i + 3 < e.length && std::memcmp(p + i, "\r\n\r\n", 4) == 0) crlf = i;
  }
  INT32 keep, next;  // header bytes kept (with one line end), start of the body
  if (crlf >= 0) {
    keep = crlf + 2;
    next = crlf + 4;
  } else if (lflf >= 0) {
    keep = lflf + 1;
    next = lflf + 2;
  } else {
    // Not complete yet; a header block that fills the whole buffer never
    // will be.
    if (e.length >= e.dynamicBufferLength) Fail(index, HTTP_ERROR_TOO_LARGE);
    return false;
  }
  // The header block is handed on as a text: a NUL inside it would cut it
  // short, and the lines after it (with the client's own additions) would
  // be lost to every reader.
  if (std::memchr(p, '\0', (size_t)keep) != NULL) {
    Fail(index, HTTP_ERROR_CONNECTION);
    return false;
  }
  HTTP_FREE(e.szHeaders);
  e.szHeaders = __HttpCopy(p, (size_t)keep);
  if (e.szHeaders == NULL) {
    Fail(index, HTTP_ERROR_NO_MEMORY);
    return false;
  }
  INT32 rest = e.length - next;
  if (rest > 0) {
    std::memmove(e.pData, e.pData + next, (size_t)rest);
    e.length = rest;
  } else {
    HTTP_FREE(e.pData);
    e.length = 0;
    e.dynamicBufferLength = 0;
  }
  int code = _HttpGetStatusCode(index);
  // Not a response, or one whose status line carries no status code.
  if (std::strncmp(e.szHeaders, "HTTP", 4) != 0 || code < 100 || code > 599 ||
      !HeaderLinesWellFormed(e.szHeaders)) {
    Fail(index, HTTP_ERROR_CONNECTION);
    return false;
  }
  // A response to HEAD never has a body, whatever its header lines say.
  if (HasNoBody(code, e.method)) {
    __HttpMakeResult(index);
    return code == 100 && e.status == HTTP_STATUS_WAITREPLY && e.pData != NULL && e.length > 0;
  }
  if (!IsChunked(e.szHeaders)) {
    if (e.bTunnel) {
      __HttpMakeResult(index);
      return false;
    }
    INT32 cl = ContentLength(e.szHeaders);
    if (cl == kLengthsDisagree || cl == kLengthInvalid) {
      Fail(index, HTTP_ERROR_CONNECTION);
      return false;
    }
    e.contentLength = cl > 0 ? cl : 0;
    e.status = HTTP_STATUS_HEADERLOADED;
    if (cl >= 0 && e.length >= cl) __HttpMakeResult(index);
    return false;
  }
  if (e.httpChunkInd == NULL) {
    Fail(index, HTTP_ERROR_NO_CHUNK_CALLBACK);
    return false;
  }
  e.status = HTTP_STATUS_HEADERLOADED;
  __HttpMakeChunkedResult(index, FALSE);
  if (e.status == HTTP_STATUS_CHUNKRECV) DecodeChunks(index);
  return false;
}

void HeaderStage(int index) {
  __HttpSelect(index, HTTP_SOCKET_MASK_RECV);
  __HttpStartTimer(index, HTTP_DEFAULT_TIMER_INTERVAL);
  // The bytes that follow an interim answer begin the final one: taken in
  // turn here rather than by nested calls, so that a server's run of
  // interim answers costs no stack.
  while (HeaderBlock(index)) {
  }
}

}  // namespace

// The second blank-separated word of the status line (0 without one): the
// line ends at its CR or LF, so a word of a header line below is never
// taken for the code.
int _HttpGetStatusCode(int index) {
  const char* h = __HttpEntity(index).szHeaders;
  if (h == NULL) return -1;
  size_t line = std::strcspn(h, "\r\n");
  const char* sp = static_cast<const char*>(std::memchr(h, ' ', line));
  if (sp == NULL) return 0;
  while (*sp == ' ') ++sp;
  int code = 0;
  for (int digits = 0; digits < 3 && *sp >= '0' && *sp <= '9'; ++digits)
    code = code * 10 + (*sp++ - '0');
  return *sp >= '0' && *sp <= '9' ? 0 : code;
}

void __HttpReadEvent(int index) {
  HttpEntity& e = __HttpEntity(index);
  HttpStatus s = e.status;
  if (s != HTTP_STATUS_WAITREPLY && s != HTTP_STATUS_HEADERLOADED && s != HTTP_STATUS_CHUNKRECV &&
      s != HTTP_STATUS_PSUEDOCHUNKRECV)
    return;
  if (!Read(index)) return;
  if (s == HTTP_STATUS_WAITREPLY)
    HeaderStage(index);
  else
    BodyStage(index);
}

void __HttpMakeChunkedResult(int index, BOOL bPsuedo) {
  HttpEntity& e = __HttpEntity(index);
  int code = _HttpGetStatusCode(index);
  if (e.szHeaders == NULL) {
    Fail(index, HTTP_ERROR_CONNECTION);
    return;
  }
  DropStatusLine(e.szHeaders);
  if (AsksClose(e.szHeaders) || e.bSecure) e.bChunkClose = TRUE;
  if (bPsuedo) {
    size_t n = std::strlen(e.szHeaders);
    size_t add = std::strlen(kPseudoChunkLine);
    char* grown = static_cast<char*>(MemAlloc(n + add + 1));
    if (grown == NULL) {
      Fail(index, HTTP_ERROR_NO_MEMORY);
      return;
    }
    std::memcpy(grown, e.szHeaders, n);
    std::memcpy(grown + n, kPseudoChunkLine, add + 1);
    MemFree(e.szHeaders);
    e.szHeaders = grown;
    e.status = HTTP_STATUS_PSUEDOCHUNKRECV;
  } else {
    e.status = HTTP_STATUS_CHUNKRECV;
  }
  StoreCookies(index);
  char* headers = e.szHeaders;
  e.szHeaders = NULL;
  __HttpCallInd(index, e.httpInd, __HttpTransStatCode(code), headers, NULL, 0);
}

void __HttpMakeResult(int index) {
  HttpEntity& e = __HttpEntity(index);
  __HttpCancelTimer(index);
  int code = _HttpGetStatusCode(index);
  if (code == 100) {
    HTTP_FREE(e.szHeaders);
    e.status = HTTP_STATUS_WAITREPLY;
    __HttpStartTimer(index, HTTP_DEFAULT_TIMER_INTERVAL);
    // The bytes that follow begin the final answer; the header stage reads
    // them next.
    return;
  }
  if (e.bTunnel) {
    if (code < 200 || code > 299 || !SocketSwitchToTunnel(e.hSocket, e.socket, e.certID)) {
      Fail(index, HTTP_ERROR_TUNNEL);
      return;
    }
    __HttpNameSecureServer(index);
    __HttpStartTimer(index, HTTP_DEFAULT_TIMER_INTERVAL);
    HTTP_FREE(e.szHeaders);
    HTTP_FREE(e.pData);
    size_t saved = e.pHttpSavedReq != NULL ? std::strlen(e.pHttpSavedReq) : 0;
    size_t body = e.pRequestBody != NULL ? (size_t)e.requestBodyLength : 0;
    e.pData = static_cast<char*>(MemAlloc(e.pHttpSavedReqLen + body + 4));
    if (e.pData == NULL) {
      Fail(index, HTTP_ERROR_TUNNEL);
      return;
    }
    std::memcpy(e.pData, e.pHttpSavedReq, saved);
    std::memcpy(e.pData + saved, "\r\n", 2);
    if (body > 0) std::memcpy(e.pData + saved + 2, e.pRequestBody, body);
    e.length = static_cast<INT32>(saved + 2 + body);
    e.sendLength = 0;
    HTTP_FREE(e.pHttpSavedReq);
    HTTP_FREE(e.pRequestBody);
    e.requestBodyLength = 0;
    e.bChunked = e.bSaveChunked;
    __HttpSelect(index, HTTP_SOCKET_MASK_TUNNEL);
    e.status = HTTP_STATUS_CONNECTING;
    e.bTunnel = FALSE;
    return;
  }
  char* headers = e.szHeaders;
  e.szHeaders = NULL;
  // Bytes past the body's end (its length, or a response without body)
  // belong to no response: the body ends where it should, and the
  // connection, whose next bytes could not be told apart from them, is not
  // used again.
  INT32 end = HasNoBody(code, e.method) ? 0 : headers != NULL ? ContentLength(headers) : -1;
  if (end >= 0 && e.pData != NULL && e.length > end) {
    e.length = end;
    e.bChunkClose = TRUE;
  }
  if (headers != NULL) DropStatusLine(headers);
  __HttpEmptySocket(e.hSocket);
  if ((headers != NULL && AsksClose(headers)) || (code >= 300 && code <= 399) || e.bChunkClose ||
      e.bSecure)
    __HttpCloseRequestSocket(index);
  e.bChunkClose = FALSE;
  e.hSocket = SOCKET_NONEXIST;
  if (e.bEnableCookie && headers != NULL && e.szUrl != NULL)
    HttpSetCookie(gHttpCookie, e.szUrl, headers);
  __HttpDeleteTimer(index);
  char* body = e.pData;
  INT32 bodyLen = e.length;
  if (body != NULL && bodyLen == 0) HTTP_FREE(body);
  e.pData = NULL;
  e.length = 0;
  e.contentLength = 0;
  e.httpChunkInd = NULL;
  e.status = HTTP_STATUS_NULL;
  e.hDnsTr = -1;
  HTTP_FREE(e.pRequestBody);
  HTTP_FREE(e.szUrl);
  e.bEnableCookie = FALSE;
  __HttpCallInd(index, e.httpInd, __HttpTransStatCode(code), headers, body, bodyLen);
}

void __HttpCloseEvent(int index, INT32 errorCode) {
  HttpEntity& e = __HttpEntity(index);
  __HttpDeleteSocket(e.hSocket);
  // The body's end is the connection's, and the secure connection broke
  // off without the server's close notify.
  const bool truncated = e.bSecure && e.contentLength <= 0 &&
                         errorCode == static_cast<INT32>(SSL_SOCKET_CLOSE_TRUNCATED);
  switch (e.status) {
    case HTTP_STATUS_HEADERLOADED:
      // A body without length ends here; one shorter than its length was
      // cut off and is no result.
      if (e.contentLength > 0 && e.length < e.contentLength)
        Fail(index, HTTP_ERROR_CONNECTION);
      else if (truncated)
        Fail(index, HTTP_ERROR_TRUNCATED);
      else
        __HttpMakeResult(index);
      break;
    case HTTP_STATUS_CHUNKRECV:
      DecodeChunks(index);
      // Without its last chunk the body was cut off: no result, and no
      // waiting for a time-out on a connection that is gone.
      if (e.status == HTTP_STATUS_CHUNKRECV) Fail(index, HTTP_ERROR_CONNECTION);
      break;
    case HTTP_STATUS_PSUEDOCHUNKRECV:
      if (e.pData != NULL && e.length > 0) DeliverHeld(index);
      if (e.status != HTTP_STATUS_PSUEDOCHUNKRECV) break;  // ended by the caller
      if (e.contentLength > 0 && e.currentRecvLength < e.contentLength) {
        Fail(index, HTTP_ERROR_CONNECTION);  // shorter than its length: cut off
        break;
      }
      if (truncated) {
        Fail(index, HTTP_ERROR_TRUNCATED);
        break;
      }
      __HttpDeleteTimer(index);
      __HttpCloseRequestSocket(index);
      __HttpReleaseEntity(index);
      __HttpCallChunkInd(index, NULL, 0);
      break;
    case HTTP_STATUS_DNSLOOKUP:
      break;
    default:
      // A connection that ends because its certificate was refused ends
      // the request with a certificate error.
      Fail(index, e.bCertRefused ? HTTP_ERROR_CERTIFICATE : HTTP_ERROR_CONNECTION);
      break;
  }
}
