// The blog client's header fields: 32-bit field ids that name strings
// (the high byte a namespace, the low 24 bits an index) and the header
// list of a request or a multipart part, written out as HTTP header lines.
//
// Namespaces: 0 the fixed header words (gDocHeader; index 26 is the empty
// string, "no value"), 1 strings added at run time (MyBlogAddExtEntityString,
// freed once written), 2 the blog fields of the network service, 3 the MIME
// service's type numbers, 4 the network service's temporary slots (freed
// once written). Namespaces 1 to 4 resolve through callbacks registered by
// namespace id (namespace << 24); the header list registers 1 and 3 itself,
// the network service 2 and 4.
//
// Relies on the memory manager, the MIME service and the system base.
#pragma once

#include <list>

#include "MemMgr.h"
#include "SysBase.h"

// Indexes of gDocHeader, also the document types of the bodies.
enum MIMEFieldID : int {
  MIME_FIELD_CONTENT_TYPE = 2,
  MIME_FIELD_CONTENT_LENGTH = 3,
  MIME_FIELD_TRANSFER_ENCODING = 4,
  MIME_FIELD_CONTENT_DISPOSITION = 5,
  MIME_FIELD_CONTENT_TRANSFER_ENCODING = 6,
  MIME_FIELD_HOST = 7,
  MIME_FIELD_CHUNKED = 9,
  MIME_FIELD_CHARSET = 10,
  MIME_FIELD_TYPE = 11,
  MIME_FIELD_ATTACHMENT = 12,
  MIME_FIELD_FORM_DATA = 13,
  MIME_FIELD_NAME = 14,
  MIME_FIELD_FILE_NAME = 15,
  MIME_FIELD_BOUNDARY = 16,
  MIME_FIELD_MULTIPART_MIXED = 18,
  MIME_FIELD_MULTIPART_FORM_DATA = 19,
  MIME_FIELD_FORM_URLENCODED = 20,
  MIME_FIELD_TEXT_PLAIN = 21,
  MIME_FIELD_TEXT_XML = 22,
  MIME_FIELD_TEXT_HTML = 23,
  MIME_FIELD_UTF8 = 24,
  MIME_FIELD_BINARY = 25,
  MIME_FIELD_NONE = 26,  // no value / no parameter
};

constexpr UINT32 MY_BLOG_NS_DOC_HEADER = 0;
constexpr UINT32 MY_BLOG_NS_EXT_ENTITY = 1;
constexpr UINT32 MY_BLOG_NS_BLOG_FIELD = 2;
constexpr UINT32 MY_BLOG_NS_MIME = 3;
constexpr UINT32 MY_BLOG_NS_TEMP = 4;
constexpr UINT32 MyBlogFieldId(UINT32 ns, UINT32 index) { return (ns << 24) | (index & 0xFFFFFF); }
constexpr UINT32 MyBlogNamespaceOf(UINT32 id) { return id >> 24; }

// A namespace's resolver: the string of `index`; with bRemove set it frees
// what it holds for the index (and may answer NULL).
typedef const char* (*MyBlogExtFieldFn)(UINT32 index, BOOL bRemove);
// Registers the resolver of a namespace id (namespace << 24); a namespace
// already registered keeps its resolver.
void MyBlogAddExtField(UINT32 namespaceId, MyBlogExtFieldFn fn);
void MyBlogEraseExtField(UINT32 namespaceId);
// Stores a copy of the text under a new id of namespace 1; 0 when memory is
// short or the text is NULL. The copy is freed when a header holding the id
// has been written (or MyBlogRemoveHeader is called on it).
UINT32 MyBlogAddExtEntityString(const char* szText);
// The resolvers of namespaces 1 and 3.
const char* MyBlogGetExtTempStr(UINT32 index, BOOL bRemove);
const char* MyBlogGetMIMEStr(UINT32 index, BOOL bRemove);

// The string of a field id; NULL when there is none (namespace 0: indexes 1
// to 26 only).
const char* MyBlogGetHeaderName(UINT32 id);
// Its length; 0 for index 26 and for an id without a string.
int MyBlogGetHeaderSize(UINT32 id);
// Lets namespaces 1 to 4 free what they hold for the id.
void MyBlogRemoveHeader(UINT32 id);
// Copies the id's string and then len bytes of src into buf; the bytes.
int MyBlogCopyFieldValue(char* buf, UINT32 id, const char* src, int len);
// gDocHeader[index] for 1 to 26; NULL otherwise.
const char* MyBlogGetHeadStr(int index);

class MHeaders {
 public:
  MEM_DECLARE_OPERATORS()
  static constexpr int kPairsMax = 5;
  struct Header {
    MEM_DECLARE_OPERATORS()
    UINT32 name;
    UINT32 value[kPairsMax];
    UINT32 param[kPairsMax];  // MIME_FIELD_NONE: no parameter
    int count;
    int size;  // bytes of the written line
  };

  MHeaders();
  ~MHeaders();
  MHeaders(const MHeaders&) = delete;
  MHeaders& operator=(const MHeaders&) = delete;

  // Appends "name: value" (value="param" with a parameter); NULL when memory
  // is short.
  Header* createHeader(UINT32 name, UINT32 value, UINT32 param);
  // Adds a pair (";value" or ";value="param"") to the first header of that
  // name; ignored beyond five pairs or without such a header.
  void appendFieldV(UINT32 name, UINT32 value, UINT32 param);
  Header* getHeader(UINT32 name);
  BOOL isAdded(UINT32 name) { return getHeader(name) != nullptr; }
  // The parameter paired with `value` in the header `name`; -1 when none.
  INT32 findValue(UINT32 name, UINT32 value);
  // Bytes of every header line and the blank line after them.
  int getHeaderSize() const { return m_size + 2; }
  int getHeaderCount() const { return (int)m_headers.size(); }
  void removeField(UINT32 id) { MyBlogRemoveHeader(id); }
  // Frees what the header's ids hold, then the header (it must be out of
  // the list or is taken out).
  void removeHeader(Header* h);
  void removeHeaders();
  // Writes one header line into buf (size bytes); its bytes, or 0 when a
  // value has no string or the line does not fit.
  int writeHeader(const Header* h, char* buf, int size);
  // Writes the headers in order and the blank line into buf (*pLen bytes on
  // entry, the bytes written on return); written headers leave the list.
  // 0 when the next header or the blank line does not fit (the rest stays).
  BOOL writeHsToBuf(char* buf, int* pLen);
  // The gDocHeader index 2 to 7 whose word is the text; -1 otherwise.
  static int getHeaderID(UINT32 name, const char* szText);
  // The next line from hStr on of a response header block that is the
  // header `name` (any case; blanks may stand around the name and before
  // the colon): the start of its value, blanks skipped, and in *pLineEnd
  // the end of its line; NULL when there is none. A name inside another
  // line ("X-Content-Type-Options", a value) is not the header. The HTTP
  // client's own search, so that both read the same lines.
  static const char* findHeadField(const char* hStr, const char* name, const char** pLineEnd);
  // The value of the first header `name` in a response header block, up to
  // its line end, into dst (dstLen bytes with the terminator).
  static BOOL findHeadValue(const char* hStr, const char* name, char* dst, int dstLen);

 private:
  std::list<Header*> m_headers;
  int m_size;
};
