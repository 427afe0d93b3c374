// The blog client's HTTP service (HTTPSvc.h).
//
// Relies on the HTTP client, the protocol manager, the SIM, the system
// base, the request messages and the blog utilities.
#include "HTTPSvc.h"

#include <cstdio>
#include <cstring>

#include "DevSIM.h"
#include "MyBlogDefs.h"
#include "MyBlogUtil.h"
#include "ProtoMgr.h"
#include "SysConfig.h"

HTTPSvc::Row HTTPSvc::m_reqsTbl[MY_BLOG_HTTP_TABLE_ROWS] = {
    {-1, -1, FALSE}, {-1, -1, FALSE}, {-1, -1, FALSE}, {-1, -1, FALSE}, {-1, -1, FALSE}};
HTTPReqMsg* HTTPSvc::m_reqMsg = nullptr;

namespace {

HttpInd_t* NewInd(HHttpTr hTr, long reqId) {
  auto* ind = static_cast<HttpInd_t*>(MemAlloc(sizeof(HttpInd_t)));
  if (ind == nullptr) return nullptr;
  std::memset(ind, 0, sizeof *ind);
  ind->hTr = hTr;
  ind->reqId = reqId;
  return ind;
}

void Post(UINT32 kind, ULONG param1, HttpInd_t* ind) {
  if (!BlogSendEvent(MY_BLOG_HTTP_EVENT, MY_BLOG_PROTO_EH_NAME, kind, param1, 0, ind))
    HttpIndFree(ind);  // nobody to hand it to
}

// Replaces the final blank line of a header block by "name: value" and a
// new blank line; FALSE when it does not fit.
bool AddLine(char* buf, int* pLen, const char* name, const char* value) {
  const int at = *pLen >= 2 ? *pLen - 2 : 0;
  const int n = std::snprintf(buf + at, (size_t)(MY_BLOG_HTTP_HEADER_BUFFER - at), "%s: %s\r\n\r\n",
                              name, value);
  if (n < 0 || at + n >= MY_BLOG_HTTP_HEADER_BUFFER) {
    std::memcpy(buf + at, "\r\n", 3);  // the block stays whole without it
    return false;
  }
  *pLen = at + n;
  return true;
}

// Two characters of the operator software version, after as many as the
// model name has after its first "-".
void VersionCode(char out[3]) {
  char version[SYS_SW_VERSION_LENGTH_MAX + 1] = "";
  SysGetSWVersion(version, SYS_SW_VERSION_OPERATOR);
  const char* model = SysGetModelName();
  const char* dash = model != nullptr ? std::strchr(model, '-') : nullptr;
  const size_t k = dash != nullptr ? std::strlen(dash + 1) : 0;
  const size_t n = strnlen(version, sizeof version);
  out[0] = k < n ? version[k] : '\0';
  out[1] = k + 1 < n ? version[k + 1] : '\0';
  out[2] = '\0';
}

}  // namespace

void HttpIndFree(HttpInd_t* pInd) {
  if (pInd == nullptr) return;
  if (pInd->szHeaders != nullptr) MemFree(pInd->szHeaders);
  if (pInd->pBody != nullptr) MemFree(pInd->pBody);
  MemFree(pInd);
}

HTTPSvc::HTTPSvc(const char*) {
  for (Row& r : m_reqsTbl) r = {-1, -1, FALSE};
}

HTTPSvc::~HTTPSvc() {
  removeReq();
  cancelAllReq();
  MyBlogUpdateIndicator(MY_BLOG_INDICATOR_IDLE);
}

void HTTPSvc::removeReq() {
  delete m_reqMsg;
  m_reqMsg = nullptr;
}

BOOL HTTPSvc::IsAvailableReqTbl() {
  for (const Row& r : m_reqsTbl)
    if (r.hTr == -1) return TRUE;
  return FALSE;
}

long HTTPSvc::ReqIdOf(HHttpTr hTr) {
  if (hTr < 0) return -1;
  for (const Row& r : m_reqsTbl)
    if (r.hTr == hTr) return r.reqId;
  return -1;
}

void HTTPSvc::FreeRow(HHttpTr hTr) {
  if (hTr < 0) return;
  for (Row& r : m_reqsTbl)
    if (r.hTr == hTr) r = {-1, -1, FALSE};
}

void HTTPSvc::AbortAll() {
  for (Row& r : m_reqsTbl)
    if (r.hTr != -1) {
      const HHttpTr h = r.hTr;
      r = {-1, -1, FALSE};
      HttpAbortReq(h);
    }
}

void HTTPSvc::cancelAllReq() {
  bool any = false;
  for (const Row& r : m_reqsTbl) any = any || r.hTr != -1;
  if (!any) {
    Post(MY_BLOG_HTTP_IND_CANCEL, 0, nullptr);
    return;
  }
  AbortAll();
}

void HTTPSvc::sendEndReqEvt() { Post(MY_BLOG_HTTP_IND_REQ_END, 0, nullptr); }

void HTTPSvc::sendUploadSizeEvt(long bytes) { Post(MY_BLOG_HTTP_IND_SENT, (ULONG)bytes, nullptr); }

int HTTPSvc::writeHeaderBlock(HTTPReqMsg* msg, BOOL converted, long bodyLen, char* buf) {
  if (msg == nullptr || buf == nullptr) return -1;
  // Room is kept for a blank line and the terminator: headers that do
  // not fit stay in the message, and the block still ends with the blank
  // line that each extension header below replaces.
  int len = MY_BLOG_HTTP_HEADER_BUFFER - 3;
  if (!msg->getHeaders(buf, &len)) {
    buf[len++] = '\r';
    buf[len++] = '\n';
  }
  buf[len] = '\0';
  const SimImsiInfo* imsi = SimGetImsiInfo();
  char mcc[sizeof imsi->mcc + 1] = "", mnc[sizeof imsi->mnc + 1] = "";
  if (imsi != nullptr) {
    std::snprintf(mcc, sizeof mcc, "%.*s", (int)sizeof imsi->mcc, imsi->mcc);
    std::snprintf(mnc, sizeof mnc, "%.*s", (int)sizeof imsi->mnc, imsi->mnc);
  }
  char version[3];
  VersionCode(version);
  AddLine(buf, &len, "x-corvane-mcc", mcc);
  AddLine(buf, &len, "x-corvane-mnc", mnc);
  AddLine(buf, &len, "x-corvane-version", version);
  // A resized image's length is known only now; a chunked body needs it
  // too, as its pieces go out as they come.
  if (converted) {
    char length[24];
    std::snprintf(length, sizeof length, "%ld", bodyLen);
    AddLine(buf, &len, "Content-Length", length);
  }
  return len;
}

HHttpTr HTTPSvc::request(HTTPReqMsg* msg, HProtocol hProtocol, int* pReason) {
  int reasonSink = 0;
  if (pReason == nullptr) pReason = &reasonSink;
  *pReason = 0;
  if (msg == nullptr) return -1;
  // 1. The proxy of the data account.
  char proxy[PROTO_PROXY_ADDR_SIZE] = "";
  if (const ProtoNetInfo* info = ProtoGetNetworkInfo(hProtocol); info != nullptr) {
    std::snprintf(proxy, sizeof proxy, "%s", info->szProxyAddr);
    if (std::strncmp(proxy, "0.", 2) == 0) proxy[0] = '\0';
  }
  // 2. One HTTP entity is always left for the other clients.
  if (HttpGetFreeEntities() <= 1) {
    SysDebugPrintf(MY_BLOG_DBG, "Blog table is ok. However Http has No Resource!!!pleas wait\n");
    *pReason = MY_BLOG_HTTP_REASON_NO_ENTITY;
    return -1;
  }
  m_reqMsg = msg;
  // 4. The body: whole, or chunked when large.
  char* body = nullptr;
  long bodyLen = 0;
  bool chunked = false;
  const bool converted = msg->getIsConverted();
  if (msg->getMethod() == HTTP_METHOD_POST) {
    if (converted && !msg->convertImage()) {
      m_reqMsg = nullptr;  // the caller reports the failure and frees it
      *pReason = MY_BLOG_HTTP_REASON_RESIZE;
      return -1;
    }
    bodyLen = msg->getMsgLength();
    if (bodyLen <= MY_BLOG_HTTP_WHOLE_BODY_MAX) {
      if (bodyLen > 0) {
        body = static_cast<char*>(MemAlloc((size_t)bodyLen));
        int len = (int)bodyLen;
        if (body == nullptr || !msg->getBody(body, &len) || len != (int)bodyLen) {
          SysDebugPrintf(MY_BLOG_DBG, "HTTPSvc::request: the body could not be written\n");
          bodyLen = -1;
        }
      }
    } else {
      chunked = true;
      msg->setTransferEncoding(MIME_FIELD_CHUNKED);
    }
  }
  // 5.-7. The headers and the extension headers.
  char* headers = static_cast<char*>(MemAlloc(MY_BLOG_HTTP_HEADER_BUFFER));
  const int headLen = writeHeaderBlock(msg, converted, bodyLen, headers);
  // 8. Lengths.
  if (headLen < 0 || bodyLen < 0) {
    SysDebugPrintf(MY_BLOG_DBG, "headLen or BodyLen < 0\n");
    if (headers != nullptr) MemFree(headers);
    if (body != nullptr) MemFree(body);
    m_reqMsg = nullptr;
    delete msg;
    sendEndReqEvt();
    *pReason = MY_BLOG_HTTP_REASON_LENGTH;
    return -1;
  }
  // 9. Send.
  MyBlogUpdateIndicator(MY_BLOG_INDICATOR_TRANSFER);
  const char* url = msg->getURL();
  HHttpTr hTr = -1;
  if (url != nullptr) {
    static const HTTP_CALLBACK callbacks = {httpInd,         httpAbortInd, httpChunkInd,
                                            httpAddChunkInd, nullptr,      httpNotifyInd};
    hTr = HttpChunkedReqEx(url, msg->getMethod(), headers, body, chunked ? 0 : (INT32)bodyLen,
                           proxy, &callbacks, hProtocol, nullptr);
  }
  MemFree(headers);
  // 10. The whole body went with the request.
  if (body != nullptr) {
    MemFree(body);
    if (hTr >= 0) sendUploadSizeEvt(bodyLen);
  }
  // 11. The table.
  if (hTr >= 0)
    for (Row& r : m_reqsTbl)
      if (r.hTr == -1) {
        r = {hTr, msg->getReqMsgID(), FALSE};
        break;
      }
  if (chunked && hTr >= 0) return hTr;
  // 12. Done with the message.
  m_reqMsg = nullptr;
  delete msg;
  sendEndReqEvt();
  return hTr;
}

// ---- Callbacks ----------------------------------------------------------------------------------

void HTTPSvc::httpInd(HHttpTr hTr, UINT8 status, char* szHeaders, char* pBody, INT32 bodyLen) {
  HttpInd_t* ind = NewInd(hTr, ReqIdOf(hTr));
  FreeRow(hTr);
  if (ind == nullptr) {
    SysDebugPrintf(MY_BLOG_DBG, "HTTPSvc::httpInd : Fail to memalloc for ind \n");
    if (szHeaders != nullptr) MemFree(szHeaders);
    if (pBody != nullptr) MemFree(pBody);
    return;
  }
  ind->status = status;
  ind->szHeaders = szHeaders;
  ind->pBody = pBody;
  ind->bodyLen = bodyLen;
  Post(MY_BLOG_HTTP_IND_RESULT, 0, ind);
}

void HTTPSvc::httpChunkInd(HHttpTr hTr, char* pChunk, INT32 chunkLen) {
  HttpInd_t* ind = NewInd(hTr, 0);
  if (ind == nullptr) {
    SysDebugPrintf(MY_BLOG_DBG, "HTTPSvc::httpChunkInd : Fail to memalloc for ind \n");
    if (pChunk != nullptr) MemFree(pChunk);
    return;
  }
  ind->pBody = pChunk;
  ind->bodyLen = chunkLen;
  Post(MY_BLOG_HTTP_IND_CHUNK, 0, ind);
}

void HTTPSvc::httpNotifyInd(HHttpTr hTr, INT32 message, void*, INT32, INT32) {
  if (hTr < 0) return;
  // A certificate that failed verification is refused, as without a
  // caller to ask: nobody on the phone accepts one unchecked, and the
  // request ends with the certificate error.
  if (message == HTTP_NOTIFY_CERT) HttpPauseReq(hTr, HTTP_CERT_PAUSE);
  if (message != HTTP_NOTIFY_PORT) return;
  for (Row& r : m_reqsTbl)
    if (r.hTr == hTr) r.sent = TRUE;
}

void HTTPSvc::httpAbortInd(HHttpTr hTr, UINT32 reason, BOOL) {
  MyBlogUpdateIndicator(MY_BLOG_INDICATOR_IDLE);
  HttpInd_t* ind = NewInd(hTr, ReqIdOf(hTr));
  // The connection ended before the request went out: the server refused it.
  BOOL sent = TRUE;
  for (const Row& r : m_reqsTbl)
    if (hTr >= 0 && r.hTr == hTr) sent = r.sent;
  if (reason == HTTP_ERROR_CONNECTION && !sent) reason = HTTP_ERROR_REFUSED;
  FreeRow(hTr);
  if (ind == nullptr) {
    SysDebugPrintf(MY_BLOG_DBG, "HTTPSvc::httpAbortInd : Fail to memalloc for ind \n");
    return;
  }
  ind->reason = reason;
  Post(MY_BLOG_HTTP_IND_ABORT, 0, ind);
}

void HTTPSvc::httpAddChunkInd(HHttpTr hTr, INT32 wanted) {
  if (m_reqMsg == nullptr) {
    SysDebugPrintf(MY_BLOG_DBG, "m_reqMsg is NULL just return\n");
    return;
  }
  if (wanted <= 0) return;
  char* data = static_cast<char*>(MemAlloc((size_t)wanted));
  if (data == nullptr) {
    SysDebugPrintf(MY_BLOG_DBG, "HTTPSvc::httpAddChunkInd: MemAlloc fail\n");
    return;
  }
  int len = wanted;
  m_reqMsg->getBody(data, &len);
  if (m_reqMsg->getDocErrorTypes()) {
    SysDebugPrintf(MY_BLOG_DBG, "MY_BLOG: STOP ALL NET TRANSACTION\n");
    MemFree(data);
    AbortAll();
    return;
  }
  HttpAddChunk(hTr, len > 0 ? data : "", len);
  MemFree(data);
  if (len > 0) {
    sendUploadSizeEvt(len);
    return;
  }
  delete m_reqMsg;
  m_reqMsg = nullptr;
  sendEndReqEvt();
}
