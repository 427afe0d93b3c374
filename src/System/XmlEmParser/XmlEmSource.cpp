// The in-memory character source of the XML library.
//
// Relies on the system base's debug print for its diagnostics.
#include "XmlEmSource.h"

#include <cstring>

#include "SysBase.h"

bool CMXmlSourceBuffer::RollBack(unsigned n) {
  if (m_idx < n) return FALSE;
  m_idx -= n;
  return TRUE;
}

bool CMXmlSourceBuffer::Skip(unsigned n) {
  // Compared in 64 bits so that a huge n cannot wrap past the end.
  if ((UINT64)m_idx + n > m_size) return FALSE;
  m_idx += n;
  return TRUE;
}

bool CMXmlSourceBuffer::IsEOF() {
  if (m_idx >= m_size) return TRUE;
  if (!m_wbxml && m_doc[m_idx] == 0) {
    SysDebugPrintf(MID_XMLPARSER, "CMXmlSourceBuffer::IsEOF() : Unexpected EOF detected.\n");
    return TRUE;
  }
  return FALSE;
}

bool CMXmlSourceBuffer::Get(char* out, unsigned start, unsigned end) {
  if (out == nullptr) return FALSE;
  if (end < start || end >= m_size) {
    SysDebugPrintf(MID_XMLPARSER, "CMXmlSourceBuffer::Get() : Invalid offset.\n");
    return FALSE;
  }
  memcpy(out, m_doc + start, end - start + 1);
  out[end - start + 1] = 0;
  return TRUE;
}

void CMXmlSourceBuffer::DetectWbxml() {
  if (m_doc == nullptr) return;
  if (m_size > 0 && (signed char)m_doc[0] < 9) {
    m_wbxml = TRUE;
    SysDebugPrintf(MID_XMLPARSER, "WbXml Detected.\n");
  } else {
    m_wbxml = FALSE;
  }
}
