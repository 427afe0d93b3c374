// Request bodies: memory documents and multipart documents (DocObject.h).
//
// Relies on the header list, the file manager, the MIME service and the
// blog utilities' photo resize.
#include "DocObject.h"

#include <cstdio>
#include <cstring>

#include "FileMgr.h"
#include "MyBlogDefs.h"
#include "MyBlogUtil.h"
#include "mimesvc/MimeSvc.h"

// ---- DocObject ------------------------------------------------------------------------------

DocObject::DocObject()
    : m_docType(MIME_FIELD_TEXT_PLAIN),
      m_content(nullptr),
      m_docSize(0),
      m_bError(FALSE),
      m_bConverted(FALSE) {}

DocObject::~DocObject() {
  if (m_content != nullptr) MemFree(m_content);
}

void DocObject::setContent(const char* src, unsigned long len) {
  if (m_content != nullptr) MemFree(m_content);
  m_content = nullptr;
  m_docSize = 0;
  if (src == nullptr || len == 0) return;
  m_content = static_cast<char*>(MemAlloc(len));
  if (m_content == nullptr) {
    SysDebugPrintf(MY_BLOG_DBG, "DocObject::setContent: MemAlloc fail\n");
    return;
  }
  std::memcpy(m_content, src, len);
  m_docSize = len;
}

BOOL DocObject::writeToBuf(char* buf, int* pLen) {
  if (buf == nullptr || pLen == nullptr) return FALSE;
  if (*pLen < 0 || (unsigned long)*pLen < m_docSize) {
    *pLen = 0;
    return FALSE;
  }
  if (m_docSize > 0) std::memcpy(buf, m_content, m_docSize);
  *pLen = (int)m_docSize;
  return TRUE;
}

// ---- MultipartDoc::MBody ----------------------------------------------------------------------

MultipartDoc::MBody::MBody()
    : m_headers(new MHeaders()),
      m_subDoc(nullptr),
      m_data(nullptr),
      m_bFile(FALSE),
      m_dataLen(0),
      m_written(0),
      m_bFirstRead(FALSE),
      m_offset(0),
      m_left(0) {}

MultipartDoc::MBody::~MBody() {
  delete m_headers;
  if (m_data != nullptr) MemFree(m_data);
  delete m_subDoc;
}

void MultipartDoc::MBody::setData(const char* src, unsigned long len, BOOL isFile) {
  if (m_data != nullptr) MemFree(m_data);
  m_data = nullptr;
  m_dataLen = 0;
  m_bFile = isFile;
  if (src == nullptr) return;
  m_data = static_cast<char*>(MemAlloc(len + 1));
  if (m_data == nullptr) {
    SysDebugPrintf(MY_BLOG_DBG, "MultipartDoc::MBody::setData: MemAlloc fail\n");
    return;
  }
  if (len > 0) std::memcpy(m_data, src, len);
  m_data[len] = '\0';
  m_dataLen = len;
}

void MultipartDoc::MBody::setFileData(const char* path, unsigned long fileSize, int pathLen) {
  setData(path, path != nullptr ? (unsigned long)pathLen : 0, TRUE);
  m_dataLen = m_data != nullptr ? fileSize : 0;
}

void MultipartDoc::MBody::setConvertedData(unsigned long len, char* buffer) {
  if (m_data != nullptr) MemFree(m_data);
  m_data = buffer;
  m_dataLen = buffer != nullptr ? len : 0;
  m_bFile = FALSE;
  m_written = 0;
}

const char* MultipartDoc::MBody::getData(unsigned long* pLen) const {
  if (pLen != nullptr) *pLen = m_dataLen;
  return m_data;
}

void MultipartDoc::MBody::setMHeader(MHeaders* headers) {
  if (headers == m_headers) return;
  delete m_headers;
  m_headers = headers;
}

void MultipartDoc::MBody::setCntType(UINT32 type, UINT32 charset, UINT32 typeParam) {
  if (m_headers == nullptr) return;
  m_headers->createHeader(MIME_FIELD_CONTENT_TYPE, type, MIME_FIELD_NONE);
  if (charset != MIME_FIELD_NONE)
    m_headers->appendFieldV(MIME_FIELD_CONTENT_TYPE, MIME_FIELD_CHARSET, charset);
  if (typeParam != MIME_FIELD_NONE)
    m_headers->appendFieldV(MIME_FIELD_CONTENT_TYPE, MIME_FIELD_TYPE, typeParam);
}

int MultipartDoc::MBody::writeFile(char* buf, int n, BOOL* pError) {
  const char* path = m_data;
  FmFileAttribute attr;
  std::memset(&attr, 0, sizeof attr);
  if (path == nullptr || !FmGetFileAttributes(path, &attr)) {
    SysDebugPrintf(MY_BLOG_DBG,
                   m_bFirstRead
                       ? "It's second time to read file, however file is invalid just return 0\n"
                       : "It's first time to read file, however file is invalid just return 0\n");
    *pError = TRUE;
    return 0;
  }
  const HFile h = FmOpenFile(path, FM_READ);
  if (h == INVALID_HOBJ) {
    SysDebugPrintf(MY_BLOG_DBG, "MultipartDoc::MBody::writeFile2 : file open error : %s\n", path);
    *pError = TRUE;
    return 0;
  }
  if (!m_bFirstRead) {
    m_bFirstRead = TRUE;
    m_offset = 0;
    m_left = m_dataLen;
  } else if (!FmSeekFile(h, SEEK_SET, (INT32)m_offset)) {
    FmCloseFile(h);
    SysDebugPrintf(MY_BLOG_DBG, "MultipartDoc::MBody::writeFile2 : file open error : %s\n", path);
    *pError = TRUE;
    return 0;
  }
  const UINT32 want = (UINT32)(m_left < (unsigned long)n ? m_left : (unsigned long)n);
  UINT32 got = 0;
  const BOOL ok = want == 0 || FmReadFile(h, buf, want, &got);
  FmCloseFile(h);
  if (!ok || got != want) {
    // The file shrank or broke since the body was built: its size no
    // longer matches what the Content-Length promised.
    SysDebugPrintf(MY_BLOG_DBG, "MultipartDoc::MBody::writeFile2 : file open error : %s\n", path);
    *pError = TRUE;
    return 0;
  }
  m_offset += got;
  m_left -= got;
  return (int)got;
}

int MultipartDoc::MBody::writeData(char* buf, int space, const char* boundaryLine,
                                   int boundaryLineLen, BOOL* pDone, BOOL* pError) {
  *pDone = FALSE;
  int at = 0;
  if (m_headers != nullptr) {
    const int need = 2 + boundaryLineLen + m_headers->getHeaderSize();
    if (need > space) return 0;
    buf[at++] = '-';
    buf[at++] = '-';
    std::memcpy(buf + at, boundaryLine, (size_t)boundaryLineLen);
    at += boundaryLineLen;
    int len = space - at;
    if (!m_headers->writeHsToBuf(buf + at, &len)) return 0;  // the part waits for a buffer
    at += len;
    delete m_headers;
    m_headers = nullptr;
  }
  const int room = space - at - 2;  // kept for the CRLF after the data
  if (m_subDoc != nullptr) {
    int len = room > 0 ? room : 0;
    const BOOL closed = m_subDoc->writeToBuf(buf + at, &len);
    if (m_subDoc->getDocError()) *pError = TRUE;
    at += len;
    *pDone = closed;
    return at;
  }
  if (m_bFile) {
    if (room > 0 && (!m_bFirstRead || m_left > 0)) at += writeFile(buf + at, room, pError);
    *pDone = !*pError && m_bFirstRead && m_left == 0;
    if (!*pError && !m_bFirstRead && m_dataLen == 0) *pDone = TRUE;
    return at;
  }
  const unsigned long left = m_dataLen - m_written;
  const unsigned long n = room > 0 ? (left < (unsigned long)room ? left : (unsigned long)room) : 0;
  if (n > 0) std::memcpy(buf + at, m_data + m_written, n);
  m_written += n;
  at += (int)n;
  *pDone = m_written == m_dataLen;
  return at;
}

// ---- MultipartDoc
// ---------------------------------------------------------------------------------

MultipartDoc::MultipartDoc(const char* boundary)
    : m_partsSize(0), m_boundaryLine(), m_boundaryLen(0), m_convertPart(nullptr), m_bClosed(FALSE) {
  m_docType = MIME_FIELD_MULTIPART_MIXED;
  const size_t n = boundary != nullptr ? strnlen(boundary, kBoundaryMax) : 0;
  if (n > 0) {
    std::memcpy(m_boundaryLine, boundary, n);
    m_boundaryLine[n] = '\r';
    m_boundaryLine[n + 1] = '\n';
    m_boundaryLen = (int)n + 2;
  }
  m_boundaryLine[m_boundaryLen] = '\0';
}

MultipartDoc::~MultipartDoc() {
  for (MBody* p : m_parts) delete p;
  m_parts.clear();
}

MultipartDoc::MBody* MultipartDoc::createBody() {
  MBody* p = new MBody();
  if (p == nullptr) {
    SysDebugPrintf(MY_BLOG_DBG, "MultipartDoc::createBody: MemAlloc fail\n");
    return nullptr;
  }
  m_parts.push_back(p);
  return p;
}

unsigned long MultipartDoc::getDocSize() { return m_partsSize + (unsigned long)m_boundaryLen + 4; }

BOOL MultipartDoc::writeToBuf(char* buf, int* pLen) {
  if (buf == nullptr || pLen == nullptr) return FALSE;
  const int size = *pLen;
  int at = 0;
  if (m_bError) {
    *pLen = 0;
    return FALSE;
  }
  while (!m_parts.empty()) {
    MBody* part = m_parts.front();
    BOOL done = FALSE;
    BOOL error = FALSE;
    at += part->writeData(buf + at, size - at, m_boundaryLine, m_boundaryLen, &done, &error);
    if (error) {
      m_bError = TRUE;
      SysDebugPrintf(MY_BLOG_DBG, "MultipartDoc::writeToBuf DOC ERROR\n");
      *pLen = 0;
      return FALSE;
    }
    // A finished part whose line end does not fit stays for the next
    // buffer (a part without data ends where its headers fill this one).
    if (!done || size - at < 2) {
      *pLen = at;
      return FALSE;
    }
    buf[at++] = '\r';
    buf[at++] = '\n';
    if (part == m_convertPart) m_convertPart = nullptr;
    delete part;
    m_parts.pop_front();
  }
  if (m_bClosed) {
    *pLen = at;
    return TRUE;
  }
  if (size - at < m_boundaryLen + 4) {
    *pLen = at;
    return FALSE;
  }
  buf[at++] = '-';
  buf[at++] = '-';
  const int b = m_boundaryLen >= 2 ? m_boundaryLen - 2 : 0;
  std::memcpy(buf + at, m_boundaryLine, (size_t)b);
  at += b;
  std::memcpy(buf + at, "--\r\n", 4);
  at += 4;
  m_bClosed = TRUE;
  *pLen = at;
  return TRUE;
}

BOOL MultipartDoc::imageResizeToBuffer(unsigned long* pLen) {
  if (m_convertPart == nullptr) {
    SysDebugPrintf(MY_BLOG_DBG,
                   "MultipartDoc::imageResizeToBuffer : m_convertPart is NULL just return FALSE\n");
    return FALSE;
  }
  if (!m_convertPart->getIsFile()) {
    SysDebugPrintf(MY_BLOG_DBG, "MultipartDoc::imageResizeToBuffer : It's not file\n");
    return FALSE;
  }
  if (m_convertPart->getFilePath() == nullptr) {
    SysDebugPrintf(MY_BLOG_DBG, "MultipartDoc::imageResizeToBuffer : FILE path is NULL \n");
    return FALSE;
  }
  char path[MY_BLOG_PATH_MAX + 1];
  std::snprintf(path, sizeof path, "%s", m_convertPart->getFilePath());
  FmFileAttribute attr;
  std::memset(&attr, 0, sizeof attr);
  if (!FmGetFileAttributes(path, &attr)) {
    SysDebugPrintf(MY_BLOG_DBG,
                   "MultipartDoc::imageResizeToBuffer : FILE WAS DELETED!!!!!!!!!!!!!\n");
    return FALSE;
  }
  UINT8* buffer = nullptr;
  UINT32 length = 0;
  if (!BlogConvertImgToBuffer(path, &length, &buffer)) {
    if (buffer != nullptr) MemFree(buffer);
    return FALSE;
  }
  m_convertPart->setConvertedData(length, reinterpret_cast<char*>(buffer));
  m_partsSize += length;
  if (pLen != nullptr) *pLen = length;
  return TRUE;
}

// ---- MultipartFormDoc
// -----------------------------------------------------------------------------

MultipartFormDoc::MultipartFormDoc(const char* boundary) : MultipartDoc(boundary) {
  m_docType = MIME_FIELD_MULTIPART_FORM_DATA;
}

void MultipartFormDoc::setNameDispos(UINT32 name, const char* value) {
  MBody* part = createBody();
  if (part == nullptr) return;
  MHeaders* h = part->getMHeader();
  h->createHeader(MIME_FIELD_CONTENT_DISPOSITION, MIME_FIELD_FORM_DATA, MIME_FIELD_NONE);
  h->appendFieldV(MIME_FIELD_CONTENT_DISPOSITION, MIME_FIELD_NAME, name);
  const unsigned long len = value != nullptr ? (unsigned long)std::strlen(value) : 0;
  part->setData(value != nullptr ? value : "", len, FALSE);
  increaseDocSize((unsigned long)h->getHeaderSize() + (unsigned long)m_boundaryLen + len + 4);
}

BOOL MultipartFormDoc::setFileDispos(UINT32 name, UINT32 fileName, const char* path, BOOL convert) {
  FmFileAttribute attr;
  std::memset(&attr, 0, sizeof attr);
  if (path == nullptr || !FmGetFileAttributes(path, &attr)) {
    SysDebugPrintf(MY_BLOG_DBG, "MultipartFormDoc::setFileDispos: no file %s\n",
                   path != nullptr ? path : "(null)");
    return FALSE;
  }
  MBody* part = createBody();
  if (part == nullptr) return FALSE;
  MHeaders* h = part->getMHeader();
  h->createHeader(MIME_FIELD_CONTENT_DISPOSITION, MIME_FIELD_FORM_DATA, MIME_FIELD_NONE);
  h->appendFieldV(MIME_FIELD_CONTENT_DISPOSITION, MIME_FIELD_NAME, name);
  h->appendFieldV(MIME_FIELD_CONTENT_DISPOSITION, MIME_FIELD_FILE_NAME, fileName);
  // A type the MIME service does not know still needs a value, or the part's
  // headers could never be written.
  int mime = MimeGetMimeFromPathInt(path);
  if (MimeGetMimeStringFromMimeInt(mime) == nullptr) mime = MIME_APPLICATION_OCTET_STREAM;
  h->createHeader(MIME_FIELD_CONTENT_TYPE, MyBlogFieldId(MY_BLOG_NS_MIME, (UINT32)mime),
                  MIME_FIELD_NONE);
  h->createHeader(MIME_FIELD_CONTENT_TRANSFER_ENCODING, MIME_FIELD_BINARY, MIME_FIELD_NONE);
  part->setFileData(path, attr.fileSize, (int)std::strlen(path));
  if (convert) {
    m_bConverted = TRUE;
    setConvertBody(part);
    increaseDocSize((unsigned long)h->getHeaderSize() + (unsigned long)m_boundaryLen + 4);
  } else {
    increaseDocSize((unsigned long)h->getHeaderSize() + (unsigned long)m_boundaryLen +
                    attr.fileSize + 4);
  }
  return TRUE;
}
