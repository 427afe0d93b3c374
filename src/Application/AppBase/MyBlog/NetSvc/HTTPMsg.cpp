// The blog client's HTTP messages (HTTPMsg.h).
//
// Relies on the header list, the request bodies and the memory manager.
#include "HTTPMsg.h"

#include <strings.h>

#include <cstring>

#include "MyBlogDefs.h"

namespace {

constexpr char kScheme[] = "https://";
constexpr size_t kSchemeLen = sizeof kScheme - 1;

char* CopyOf(const char* a, const char* b) {
  const size_t na = std::strlen(a), nb = b != nullptr ? std::strlen(b) : 0;
  char* p = static_cast<char*>(MemAlloc(na + nb + 1));
  if (p == nullptr) return nullptr;
  std::memcpy(p, a, na);
  if (nb > 0) std::memcpy(p + na, b, nb);
  p[na + nb] = '\0';
  return p;
}

}  // namespace

// ---- HTTPMsg ----------------------------------------------------------------------------------

HTTPMsg::HTTPMsg() : m_headers(new MHeaders()), m_raw(nullptr), m_rawLen(0), m_body(nullptr) {}

HTTPMsg::~HTTPMsg() {
  delete m_headers;
  if (m_raw != nullptr) MemFree(m_raw);
  delete m_body;
}

void HTTPMsg::setMHeaders(MHeaders* headers) {
  if (headers == m_headers) return;
  delete m_headers;
  m_headers = headers;
}

MHeaders::Header* HTTPMsg::setHeader(UINT32 name, UINT32 value, UINT32 param) {
  return m_headers != nullptr ? m_headers->createHeader(name, value, param) : nullptr;
}

void HTTPMsg::appendHeader(UINT32 name, UINT32 value, UINT32 param) {
  if (m_headers != nullptr) m_headers->appendFieldV(name, value, param);
}

BOOL HTTPMsg::getHeaders(char* buf, int* pLen) {
  if (m_headers == nullptr) return FALSE;
  return m_headers->writeHsToBuf(buf, pLen);
}

void HTTPMsg::setBody(DocObject* doc) {
  if (doc == m_body) return;
  delete m_body;
  m_body = doc;
}

BOOL HTTPMsg::getBody(char* buf, int* pLen) {
  if (pLen == nullptr) return FALSE;
  if (m_body == nullptr) {
    *pLen = 0;
    return FALSE;
  }
  return m_body->writeToBuf(buf, pLen);
}

BOOL HTTPMsg::getMsg(char* buf, int* pLen) {
  if (buf == nullptr || pLen == nullptr) return FALSE;
  const int size = *pLen;
  int head = size;
  if (!getHeaders(buf, &head)) {
    *pLen = head;
    return FALSE;
  }
  int body = size - head;
  const BOOL done = m_body == nullptr || getBody(buf + head, &body);
  *pLen = head + (m_body != nullptr ? body : 0);
  return done;
}

long HTTPMsg::getMsgLength() {
  if (m_body != nullptr) return (long)m_body->getDocSize();
  return m_rawLen;
}

BOOL HTTPMsg::convertImage() {
  if (m_body == nullptr || (m_body->getDocType() != MIME_FIELD_MULTIPART_FORM_DATA &&
                            m_body->getDocType() != MIME_FIELD_MULTIPART_MIXED)) {
    SysDebugPrintf(MY_BLOG_DBG, "HTTPMsg::convertImage: no multipart body\n");
    return FALSE;
  }
  unsigned long len = 0;
  return static_cast<MultipartDoc*>(m_body)->imageResizeToBuffer(&len);
}

// ---- HTTPReqMsg ---------------------------------------------------------------------------------

HTTPReqMsg::HTTPReqMsg()
    : m_url(nullptr),
      m_host(nullptr),
      m_query("?"),
      m_queryUsed(FALSE),
      m_reqId(-1),
      m_method(HTTP_METHOD_GET) {}

HTTPReqMsg::~HTTPReqMsg() {
  if (m_url != nullptr) MemFree(m_url);
  if (m_host != nullptr) MemFree(m_host);
}

BOOL HTTPReqMsg::setURL(const char* host, const char* path) {
  if (host == nullptr || path == nullptr) {
    SysDebugPrintf(MY_BLOG_DBG, "setURL : host or url is null \n");
    return FALSE;
  }
  char* url = CopyOf(host, path);
  if (url == nullptr) {
    SysDebugPrintf(MY_BLOG_DBG, "setURL : MemAlloc fail\n");
    return FALSE;
  }
  if (m_url != nullptr) MemFree(m_url);
  m_url = url;
  return TRUE;
}

BOOL HTTPReqMsg::setURL(const char* url) {
  if (url == nullptr) {
    SysDebugPrintf(MY_BLOG_DBG, "setURL : host or url is null \n");
    return FALSE;
  }
  return setURL(url, "");
}

BOOL HTTPReqMsg::setParam(const char* name, const char* value) {
  if (!ASSERT_TEXT(name != nullptr && name != value, "paramName!=NULL && paramName!=value"))
    return FALSE;
  const size_t used = std::strlen(m_query);
  const size_t nName = std::strlen(name), nValue = value != nullptr ? std::strlen(value) : 0;
  const size_t amp = used > 1 ? 1 : 0;
  if (used + amp + nName + 1 + nValue >= (size_t)kQueryMax) {
    SysDebugPrintf(MY_BLOG_DBG, "HTTPReqMsg::setParam: the query is full, %s left out\n", name);
    return FALSE;
  }
  char* w = m_query + used;
  if (amp) *w++ = '&';
  std::memcpy(w, name, nName);
  w += nName;
  *w++ = '=';
  if (nValue > 0) std::memcpy(w, value, nValue);
  w[nValue] = '\0';
  return TRUE;
}

const char* HTTPReqMsg::getURL() {
  if (m_url == nullptr) return nullptr;
  const bool hasScheme = strncasecmp(m_url, kScheme, kSchemeLen) == 0;
  const bool addQuery = !m_queryUsed && m_query[1] != '\0';
  if (hasScheme && !addQuery) return m_url;
  const size_t nUrl = std::strlen(m_url);
  const size_t nScheme = hasScheme ? 0 : kSchemeLen;
  const size_t nQuery = addQuery ? std::strlen(m_query) : 0;
  const size_t size = nScheme + nUrl + nQuery + 1;
  char* url = static_cast<char*>(MemReAlloc(m_url, size));
  if (url == nullptr) {
    SysDebugPrintf(MY_BLOG_DBG, "HTTPReqMsg:: MemReAlloc is failed! [0x%x, %d]\n",
                   (unsigned)(uintptr_t)m_url, (int)size);
    return nullptr;
  }
  std::memmove(url + nScheme, url, nUrl);
  if (nScheme > 0) std::memcpy(url, kScheme, nScheme);
  if (nQuery > 0) std::memcpy(url + nScheme + nUrl, m_query, nQuery);
  url[size - 1] = '\0';
  m_url = url;
  if (addQuery) m_queryUsed = TRUE;
  return m_url;
}

void HTTPReqMsg::setEntityExHeader(UINT32 name, UINT32 value) {
  setHeader(name, value, MIME_FIELD_NONE);
}

void HTTPReqMsg::setContentLength(UINT32 value) {
  setHeader(MIME_FIELD_CONTENT_LENGTH, value, MIME_FIELD_NONE);
}

void HTTPReqMsg::setTransferEncoding(UINT32 value) {
  setHeader(MIME_FIELD_TRANSFER_ENCODING, value, MIME_FIELD_NONE);
}
