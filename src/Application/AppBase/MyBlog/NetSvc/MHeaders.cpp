// The field-id tables and the header list (MHeaders.h).
//
// Relies on the memory manager, the MIME service, the HTTP client's header
// search and the system base.
#include "MHeaders.h"

#include <cstring>
#include <map>

#include "Http.h"
#include "MyBlogDefs.h"
#include "mimesvc/MimeSvc.h"

namespace {

constexpr int kDocHeaderCount = 28;
const char* const gDocHeader[kDocHeaderCount] = {"_docHeader_",
                                                 "",
                                                 "Content-type",
                                                 "Content-Length",
                                                 "Transfer-Encoding",
                                                 "Content-disposition",
                                                 "Content-Transfer-Encoding",
                                                 "Host",
                                                 "",
                                                 "chunked",
                                                 "charset",
                                                 "type",
                                                 "attachment",
                                                 "form-data",
                                                 "name",
                                                 "fileName",
                                                 "boundary",
                                                 "",
                                                 "multipart/mixed",
                                                 "multipart/form-data",
                                                 "application/x-www-form-urlencoded",
                                                 "text/plain",
                                                 "text/xml",
                                                 "text/html",
                                                 "UTF-8",
                                                 "binary",
                                                 "",
                                                 ""};

std::map<UINT32, MyBlogExtFieldFn>& ExtFields() {
  static std::map<UINT32, MyBlogExtFieldFn> table;
  return table;
}
std::map<UINT32, char*>& ExtEntities() {
  static std::map<UINT32, char*> table;
  return table;
}
UINT32 s_nextEntity = 1;

int Len(const char* s) { return s != nullptr ? (int)std::strlen(s) : 0; }

}  // namespace

void MyBlogAddExtField(UINT32 namespaceId, MyBlogExtFieldFn fn) {
  ExtFields().emplace(namespaceId, fn);
}

void MyBlogEraseExtField(UINT32 namespaceId) { ExtFields().erase(namespaceId); }

UINT32 MyBlogAddExtEntityString(const char* szText) {
  if (szText == nullptr) return 0;
  const size_t n = std::strlen(szText);
  char* copy = static_cast<char*>(MemAlloc(n + 1));
  if (copy == nullptr) {
    SysDebugPrintf(MY_BLOG_DBG, "MyBlogAddExtEntityString: MemAlloc fail\n");
    return 0;
  }
  std::memcpy(copy, szText, n + 1);
  // Indexes run through the 24 bits and skip any still in use.
  UINT32 index = s_nextEntity;
  while (ExtEntities().count(MyBlogFieldId(MY_BLOG_NS_EXT_ENTITY, index)) != 0 || index == 0)
    index = (index + 1) & 0xFFFFFF;
  s_nextEntity = (index + 1) & 0xFFFFFF;
  const UINT32 id = MyBlogFieldId(MY_BLOG_NS_EXT_ENTITY, index);
  ExtEntities()[id] = copy;
  return id;
}

const char* MyBlogGetExtTempStr(UINT32 index, BOOL bRemove) {
  const auto it = ExtEntities().find(MyBlogFieldId(MY_BLOG_NS_EXT_ENTITY, index));
  if (it == ExtEntities().end()) return nullptr;
  if (!bRemove) return it->second;
  MemFree(it->second);
  ExtEntities().erase(it);
  return nullptr;
}

const char* MyBlogGetMIMEStr(UINT32 index, BOOL bRemove) {
  if (bRemove) return nullptr;
  return MimeGetMimeStringFromMimeInt((int)index);
}

const char* MyBlogGetHeadStr(int index) {
  if (index < 1 || index > MIME_FIELD_NONE) return nullptr;
  return gDocHeader[index];
}

const char* MyBlogGetHeaderName(UINT32 id) {
  const UINT32 ns = MyBlogNamespaceOf(id);
  const UINT32 index = id & 0xFFFFFF;
  if (ns == MY_BLOG_NS_DOC_HEADER) return MyBlogGetHeadStr((int)index);
  const auto it = ExtFields().find(ns << 24);
  if (it == ExtFields().end() || it->second == nullptr) return nullptr;
  return it->second(index, FALSE);
}

int MyBlogGetHeaderSize(UINT32 id) {
  const char* s = MyBlogGetHeaderName(id);
  if (s == nullptr) {
    if (id != MIME_FIELD_NONE) SysDebugPrintf(MY_BLOG_DBG, "Cannot get field\n");
    return 0;
  }
  return Len(s);
}

void MyBlogRemoveHeader(UINT32 id) {
  const UINT32 ns = MyBlogNamespaceOf(id);
  if (ns < MY_BLOG_NS_EXT_ENTITY || ns > MY_BLOG_NS_TEMP) return;
  const auto it = ExtFields().find(ns << 24);
  if (it != ExtFields().end() && it->second != nullptr) it->second(id & 0xFFFFFF, TRUE);
}

int MyBlogCopyFieldValue(char* buf, UINT32 id, const char* src, int len) {
  const char* s = MyBlogGetHeaderName(id);
  const int n = Len(s);
  if (n > 0) std::memcpy(buf, s, (size_t)n);
  if (src != nullptr && len > 0) std::memcpy(buf + n, src, (size_t)len);
  return n + (len > 0 ? len : 0);
}

// ---- The header list ------------------------------------------------------------------------

MHeaders::MHeaders() : m_size(0) {
  MyBlogAddExtField(MY_BLOG_NS_MIME << 24, MyBlogGetMIMEStr);
  MyBlogAddExtField(MY_BLOG_NS_EXT_ENTITY << 24, MyBlogGetExtTempStr);
}

MHeaders::~MHeaders() { removeHeaders(); }

MHeaders::Header* MHeaders::createHeader(UINT32 name, UINT32 value, UINT32 param) {
  Header* h = new Header();
  if (h == nullptr) {
    SysDebugPrintf(MY_BLOG_DBG, "createHeader:Fail to memalloc\n");
    return nullptr;
  }
  std::memset(h, 0, sizeof *h);
  h->name = name;
  h->value[0] = value;
  h->param[0] = param;
  h->count = 1;
  h->size = MyBlogGetHeaderSize(name) + MyBlogGetHeaderSize(value) + MyBlogGetHeaderSize(param) +
            (param != MIME_FIELD_NONE ? 7 : 4);
  m_headers.push_back(h);
  m_size += h->size;
  return h;
}

void MHeaders::appendFieldV(UINT32 name, UINT32 value, UINT32 param) {
  Header* h = getHeader(name);
  if (h == nullptr) return;
  if (h->count >= kPairsMax) {
    SysDebugPrintf(MY_BLOG_DBG, "appendFieldV : next is bigger than 5\n");
    return;
  }
  h->value[h->count] = value;
  h->param[h->count] = param;
  ++h->count;
  const int grow =
      MyBlogGetHeaderSize(value) + MyBlogGetHeaderSize(param) + (param != MIME_FIELD_NONE ? 4 : 1);
  h->size += grow;
  m_size += grow;
}

MHeaders::Header* MHeaders::getHeader(UINT32 name) {
  for (Header* h : m_headers)
    if (h->name == name) return h;
  return nullptr;
}

INT32 MHeaders::findValue(UINT32 name, UINT32 value) {
  const Header* h = getHeader(name);
  if (h == nullptr) return -1;
  for (int i = 0; i < h->count; ++i)
    if (h->value[i] == value) return (INT32)h->param[i];
  return -1;
}

void MHeaders::removeHeader(Header* h) {
  if (h == nullptr) return;
  for (auto it = m_headers.begin(); it != m_headers.end(); ++it)
    if (*it == h) {
      m_headers.erase(it);
      m_size -= h->size;
      break;
    }
  removeField(h->name);
  for (int i = 0; i < h->count; ++i) {
    removeField(h->value[i]);
    removeField(h->param[i]);
  }
  delete h;
}

void MHeaders::removeHeaders() {
  while (!m_headers.empty()) removeHeader(m_headers.front());
}

int MHeaders::writeHeader(const Header* h, char* buf, int size) {
  if (h == nullptr || buf == nullptr) return 0;
  int at = 0;
  auto put = [&](const char* s, int n) {
    if (at + n > size) return false;
    if (n > 0) std::memcpy(buf + at, s, (size_t)n);
    at += n;
    return true;
  };
  const char* name = MyBlogGetHeaderName(h->name);
  if (name == nullptr || !put(name, Len(name)) || !put(": ", 2)) return 0;
  for (int i = 0; i < h->count; ++i) {
    const char* value = MyBlogGetHeaderName(h->value[i]);
    if (value == nullptr) {
      SysDebugPrintf(MY_BLOG_DBG, "writeHeader: h->value[%d] name is NULL \n", i);
      return 0;
    }
    if (i > 0 && !put(";", 1)) return 0;
    if (!put(value, Len(value))) return 0;
    if (h->param[i] != MIME_FIELD_NONE) {
      const char* param = MyBlogGetHeaderName(h->param[i]);
      if (!put("=\"", 2) || !put(param, Len(param)) || !put("\"", 1)) return 0;
    }
  }
  return put("\r\n", 2) ? at : 0;
}

BOOL MHeaders::writeHsToBuf(char* buf, int* pLen) {
  if (buf == nullptr || pLen == nullptr) return FALSE;
  const int size = *pLen;
  int at = 0;
  while (!m_headers.empty()) {
    Header* h = m_headers.front();
    if (at + h->size > size) {
      *pLen = at;
      return FALSE;
    }
    const int n = writeHeader(h, buf + at, size - at);
    if (n == 0) {
      *pLen = at;
      return FALSE;
    }
    at += n;
    removeHeader(h);
  }
  if (at + 2 > size) {  // the blank line must fit too
    *pLen = at;
    return FALSE;
  }
  buf[at++] = '\r';
  buf[at++] = '\n';
  *pLen = at;
  return TRUE;
}

int MHeaders::getHeaderID(UINT32, const char* szText) {
  if (szText == nullptr) return -1;
  for (int i = MIME_FIELD_CONTENT_TYPE; i <= MIME_FIELD_HOST; ++i)
    if (std::strcmp(gDocHeader[i], szText) == 0) return i;
  return -1;
}

const char* MHeaders::findHeadField(const char* hStr, const char* name, const char** pLineEnd) {
  if (hStr == nullptr || name == nullptr || pLineEnd == nullptr) return nullptr;
  return __HttpFindField(hStr, name, pLineEnd);
}

BOOL MHeaders::findHeadValue(const char* hStr, const char* name, char* dst, int dstLen) {
  if (!REQUIRE_TEXT(hStr != nullptr, "hStr")) return FALSE;
  if (name == nullptr || dst == nullptr || dstLen <= 0) return FALSE;
  const char* end = nullptr;
  const char* v = findHeadField(hStr, name, &end);
  if (v == nullptr) return FALSE;
  const size_t len = (size_t)(end - v);
  if ((int)len >= dstLen) return FALSE;
  std::memcpy(dst, v, len);
  dst[len] = '\0';
  return TRUE;
}
