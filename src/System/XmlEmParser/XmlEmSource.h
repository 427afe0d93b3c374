// Character sources of the XML library: the abstract source the parsers read
// and the in-memory buffer source every caller uses.
//
// Bytes are delivered as signed 8-bit values; 0 means "end of input" to the
// text parser. Relies on the memory manager's allocation operators.
#pragma once

#include "MemMgr.h"
#include "XmlEmDefs.h"

class CMXmlParser;
class CMWbXmlParser;

class CMXmlSource {
 public:
  MEM_DECLARE_OPERATORS()
  virtual ~CMXmlSource() {}
  virtual char GetCh() { return 0; }   // next byte, advancing; 0 at the end
  virtual char PeekCh() { return 0; }  // next byte, not advancing; 0 at the end
  virtual bool RollBack(unsigned n) {
    (void)n;
    return FALSE;
  }
  virtual bool IsEOF() { return TRUE; }
  virtual bool Skip(unsigned n) {
    (void)n;
    return FALSE;
  }
  virtual unsigned GetOffset() { return 0; }
  // Copies bytes start..end inclusive into out and terminates it.
  virtual bool Get(char* out, unsigned start, unsigned end) {
    (void)out;
    (void)start;
    (void)end;
    return FALSE;
  }
  virtual bool IsWbXml() { return FALSE; }
};

class CMXmlSourceBuffer : public CMXmlSource {
 public:
  CMXmlSourceBuffer() : m_doc(nullptr), m_size(0), m_idx(0), m_wbxml(FALSE) {}
  CMXmlSourceBuffer(const char* doc, unsigned size, bool isWbxml)
      : m_doc(doc), m_size(size), m_idx(0), m_wbxml(isWbxml) {}
  ~CMXmlSourceBuffer() override {}

  char GetCh() override { return (m_idx < m_size) ? m_doc[m_idx++] : 0; }
  char PeekCh() override { return (m_idx < m_size) ? m_doc[m_idx] : 0; }
  bool RollBack(unsigned n) override;
  bool IsEOF() override;
  bool Skip(unsigned n) override;
  unsigned GetOffset() override { return m_idx; }
  bool Get(char* out, unsigned start, unsigned end) override;
  bool IsWbXml() override { return m_wbxml; }

  // Replaces the document; the position is kept.
  void SetDocument(const char* doc, unsigned size, bool isWbxml) {
    m_doc = doc;
    m_size = size;
    m_wbxml = isWbxml;
  }
  // Marks the document as WBXML when its first byte, read as a signed
  // 8-bit value, is below 9; as text otherwise.
  void DetectWbxml();

 private:
  // The parsers read the buffer directly on their hot paths.
  friend class CMXmlParser;
  friend class CMWbXmlParser;
  const char* m_doc;  // not owned
  unsigned m_size;
  unsigned m_idx;
  bool m_wbxml;
};
