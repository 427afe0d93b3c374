// Output streams of the XML generator: a fixed caller buffer and a growing
// list of heap blocks.
//
// Relies on the library's allocation helpers and the system base's debug
// print for the diagnostics the streams give on misuse.
#include <cstring>

#include "SysBase.h"
#include "XmlEmGen.h"

// ---- CMXmlOutBuffer --------------------------------------------------------------------

char* CMXmlOutBuffer::SetDocumentBuffer(char* buffer, unsigned length) {
  char* prev = m_pDoc;
  m_pDoc = buffer;
  m_limit = length;
  m_size = 0;
  return prev;
}

int CMXmlOutBuffer::Print(const char* text) {
  if (text == nullptr || m_pDoc == nullptr) {
    SysDebugPrintf(MID_XMLPARSER, "CMXmlOutBuffer::Print() : Invalid param\n");
    return -1;
  }
  int n = 0;
  for (; text[n] != 0; n++) {
    if (m_size >= m_limit) {
      SysDebugPrintf(MID_XMLPARSER, "CMXmlOutBuffer::Print() : Size limit\n");
      break;
    }
    m_pDoc[m_size++] = text[n];
  }
  return n;
}

int CMXmlOutBuffer::Print(char c) {
  if (m_pDoc == nullptr || m_size >= m_limit) {
    SysDebugPrintf(MID_XMLPARSER, "CMXmlOutBuffer::Print() : Size limit\n");
    return -1;
  }
  m_pDoc[m_size++] = c;
  return 1;
}

bool CMXmlOutBuffer::IsAvailable(int n) {
  return n >= 0 && (UINT64)m_limit >= (UINT64)m_size + (UINT64)n;
}

char* CMXmlOutBuffer::Get(int start, int end) {
  if (start < 0 || end < start || (unsigned)end >= m_size) {
    SysDebugPrintf(MID_XMLPARSER, "CMXmlOutBuffer::Get() : Invalid param\n");
    return nullptr;
  }
  return XmlEmStrndup(m_pDoc + start, (ULONG)(end - start + 1));
}

// ---- CMXmlTextList ---------------------------------------------------------------------

CMXmlTextList::~CMXmlTextList() {
  XmlEmFree(m_pText);
  CMXmlTextList* p = m_pNext;
  m_pNext = nullptr;
  while (p != nullptr) {
    CMXmlTextList* next = p->m_pNext;
    p->m_pNext = nullptr;
    delete p;
    p = next;
  }
}

// ---- CMXmlOutBlock ---------------------------------------------------------------------

bool CMXmlOutBlock::SetBlockSize(int n) {
  if (m_pFirst != nullptr) {
    SysDebugPrintf(MID_XMLPARSER,
                   "CMXmlOutBlock::SetBlockSize() : Can't change block after first block "
                   "created.\n");
    return FALSE;
  }
  if (!REQUIRE(n > 0)) return FALSE;
  m_blockSize = n;
  return TRUE;
}

void CMXmlOutBlock::CleanBlock() {
  delete m_pFirst;
  m_pFirst = nullptr;
  m_pCurrent = nullptr;
  m_totalSize = 0;
  m_idx = 0;
}

bool CMXmlOutBlock::NewBlock() {
  CMXmlTextList* b = new CMXmlTextList();
  if (b == nullptr) return FALSE;
  b->m_pText = (char*)XmlEmAlloc((ULONG)m_blockSize + 1);
  if (b->m_pText == nullptr) {
    delete b;
    return FALSE;
  }
  b->m_pText[0] = 0;
  if (m_pCurrent != nullptr) {
    m_pCurrent->m_pText[m_idx] = 0;
    m_pCurrent->m_pNext = b;
  } else {
    m_pFirst = b;
  }
  m_pCurrent = b;
  m_idx = 0;
  return TRUE;
}

int CMXmlOutBlock::Print(const char* text) {
  if (text == nullptr) {
    SysDebugPrintf(MID_XMLPARSER, "CMXmlOutBlock::Print() : Invalid param\n");
    return -1;
  }
  int n = 0;
  while (text[n] != 0) {
    if (m_pCurrent == nullptr || m_idx >= m_blockSize) {
      if (!NewBlock()) {
        m_totalSize += n;  // what was written stays counted
        return -1;
      }
    }
    int room = m_blockSize - m_idx;
    int k = 0;
    while (k < room && text[n + k] != 0) k++;
    memcpy(m_pCurrent->m_pText + m_idx, text + n, k);
    m_idx += k;
    m_pCurrent->m_pText[m_idx] = 0;
    n += k;
  }
  m_totalSize += n;
  return n;
}

int CMXmlOutBlock::Print(char c) {
  char s[2] = {c, 0};
  return Print(s);
}

char* CMXmlOutBlock::GetDocument(char* buffer) {
  if (m_pFirst == nullptr || m_totalSize == 0) {
    SysDebugPrintf(MID_XMLPARSER, "CMXmlOutBlock::GetDocument : There is no printed text.\n");
    return nullptr;
  }
  m_pCurrent->m_pText[m_idx] = 0;
  char* out = buffer;
  if (out == nullptr) {
    out = (char*)XmlEmAlloc((ULONG)m_totalSize + 1);
    if (out == nullptr) return nullptr;
  }
  unsigned w = 0;
  for (CMXmlTextList* b = m_pFirst; b != nullptr; b = b->m_pNext) {
    unsigned len = (b == m_pCurrent) ? (unsigned)m_idx : (unsigned)m_blockSize;
    memcpy(out + w, b->m_pText, len);
    w += len;
  }
  out[w] = 0;
  return out;
}

char* CMXmlOutBlock::Get(int start, int end) {
  if (start < 0 || end < start || (unsigned)end >= m_totalSize) {
    SysDebugPrintf(MID_XMLPARSER, "CMXmlOutBlock::Get() : Invalid Start-End offset.\n");
    return nullptr;
  }
  unsigned len = (unsigned)(end - start + 1);
  char* out = (char*)XmlEmAlloc(len + 1);
  if (out == nullptr) return nullptr;
  unsigned pos = 0, w = 0;
  for (CMXmlTextList* b = m_pFirst; b != nullptr && w < len; b = b->m_pNext) {
    unsigned blen = (b == m_pCurrent) ? (unsigned)m_idx : (unsigned)m_blockSize;
    for (unsigned i = 0; i < blen && w < len; i++, pos++) {
      if (pos >= (unsigned)start) out[w++] = b->m_pText[i];
    }
  }
  out[w] = 0;
  return out;
}
