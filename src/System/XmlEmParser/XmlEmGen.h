// The XML generator and its output streams.
//
// CMXmlGen writes well-formed XML one construct at a time: each construct is
// validated first, its exact length computed, room reserved, and only then
// written (to an output stream, or in serialize mode into one exactly sized
// block per construct). The span of the last closed element is kept so the
// caller can take that element's exact text. Output streams: a fixed caller
// buffer (CMXmlOutBuffer) or a growing list of blocks (CMXmlOutBlock).
// Relies on the name and value checks and base64 of XmlEmUtil.h, the system
// base's debug print and the memory manager's allocation operators.
#pragma once

#include "MemMgr.h"
#include "XmlEmDefs.h"
#include "XmlEmElement.h"

class CMXmlOutStream {
 public:
  MEM_DECLARE_OPERATORS()
  virtual ~CMXmlOutStream() {}
  // Characters written, -1 on error.
  virtual int Print(const char* text) {
    (void)text;
    return 0;
  }
  virtual int Print(char c) {
    (void)c;
    return 0;
  }
  // Room for n more characters.
  virtual bool IsAvailable(int n) {
    (void)n;
    return 0;
  }
  virtual unsigned GetDocumentSize() { return 0; }
  // New copy of the characters start..end inclusive, terminated; NULL on error.
  virtual char* Get(int start, int end) {
    (void)start;
    (void)end;
    return 0;
  }
};

class CMXmlOutBuffer : public CMXmlOutStream {
 public:
  CMXmlOutBuffer() : m_pDoc(nullptr), m_size(0), m_limit(0) {}
  CMXmlOutBuffer(char* buffer, unsigned length) : m_pDoc(buffer), m_size(0), m_limit(length) {}
  ~CMXmlOutBuffer() override {}

  int Print(const char* text) override;
  int Print(char c) override;
  bool IsAvailable(int n) override;
  unsigned GetDocumentSize() override { return m_size; }
  char* Get(int start, int end) override;

  // Replaces the buffer and resets the size; returns the previous buffer.
  char* SetDocumentBuffer(char* buffer, unsigned length);
  char* GetDocumentBuffer() const { return m_pDoc; }

 private:
  char* m_pDoc;  // not owned; no terminator is written
  unsigned m_size;
  unsigned m_limit;
};

// One block of text in a list.
class CMXmlTextList {
 public:
  MEM_DECLARE_OPERATORS()
  CMXmlTextList() : m_pText(nullptr), m_pNext(nullptr) {}
  ~CMXmlTextList();  // frees the text and the list behind
  char* m_pText;     // owned
  CMXmlTextList* m_pNext;
};

constexpr int XML_OUT_BLOCK_SIZE = 512;  // characters per block of CMXmlOutBlock

class CMXmlOutBlock : public CMXmlOutStream {
 public:
  CMXmlOutBlock()
      : m_pFirst(nullptr),
        m_pCurrent(nullptr),
        m_totalSize(0),
        m_blockSize(XML_OUT_BLOCK_SIZE),
        m_idx(0) {}
  ~CMXmlOutBlock() override { CleanBlock(); }

  int Print(const char* text) override;
  int Print(char c) override;
  bool IsAvailable(int n) override {
    (void)n;
    return TRUE;
  }
  unsigned GetDocumentSize() override { return m_totalSize; }
  char* Get(int start, int end) override;

  // Only before the first block exists.
  bool SetBlockSize(int n);
  // Copies every block into buffer (or a new buffer of size + 1 when NULL),
  // terminated; NULL without any text.
  char* GetDocument(char* buffer);
  void CleanBlock();

 private:
  bool NewBlock();

  CMXmlTextList* m_pFirst;
  CMXmlTextList* m_pCurrent;
  unsigned m_totalSize;
  int m_blockSize;
  int m_idx;  // characters in the current block
};

class CMXmlGen {
 public:
  MEM_DECLARE_OPERATORS()
  enum EMXmlGenError : UINT8 {
    ERROR_NONE = 0,
    ERROR_GENERAL_INTERNAL = 1,
    ERROR_GENERAL_MEMORY = 2,
    ERROR_OUTSTREAM_MISSING = 3,
    ERROR_OUTSTREAM_PRINT = 4,
    ERROR_OUTSTREAM_OVERFLOW = 5,
    ERROR_XMLDECL_VERSION = 6,
    ERROR_XMLDECL_VERSION_MISSING = 7,
    ERROR_XMLDECL_ENCODING = 8,
    ERROR_XMLDECL_STANDALONE = 9,
    ERROR_PI_PITARGET = 10,
    ERROR_PI_PITARGET_MISSING = 11,
    ERROR_PI_INSTRUCTIONS = 12,
    ERROR_DOCTYPE_NAME = 13,
    ERROR_DOCTYPE_NAME_MISSING = 14,
    ERROR_DOCTYPE_DOCTYPE = 15,
    ERROR_COMMENT = 16,
    ERROR_COMMENT_MISSING = 17,
    ERROR_STAG_NAME = 18,
    ERROR_STAG_NAME_MISSING = 19,
    ERROR_ATTRIBUTE_NAME = 20,
    ERROR_ATTRIBUTE_VALUE = 21,
    ERROR_ETAG_NAME = 22,
    ERROR_ETAG_NAME_MISSING = 23,
    ERROR_ETAG_UNEXPECTED = 24,
    ERROR_ETAG_NAME_MISMATCH = 25,
    ERROR_CHARACTERS_DATA = 26,
    ERROR_CHARACTERS_DATA_MISSING = 27,
    ERROR_CDATA_DATA = 28,
    ERROR_CDATA_DATA_MISSING = 29,
    ERROR_KNOWN = 30,
  };
  static const char* ErrorName(int code);

  // Format byte: 255 none; bit 0 line feed before, bit 1 indentation
  // (m_spaceCount x m_depth blanks), bit 4 line feed after.
  static constexpr UINT8 FORMAT_NONE = 255;
  static constexpr UINT8 FORMAT_LF_BEFORE = 0x01;
  static constexpr UINT8 FORMAT_INDENT = 0x02;
  static constexpr UINT8 FORMAT_LF_AFTER = 0x10;

  CMXmlGen();
  virtual ~CMXmlGen();
  virtual bool DoStartDocument() { return TRUE; }
  virtual bool DoEndDocument() { return TRUE; }
  virtual bool OnError(EMXmlGenError code, const char* data);

  bool DoXmlDecl(const char* version, const char* encoding, const char* standalone, UINT8 format);
  bool DoPi(const char* target, const char* data, UINT8 format);
  bool DoDocType(const char* name, const char* docType, UINT8 format);
  bool DoComment(const char* comment, UINT8 format);
  bool DoStartElement(const char* name, CMXmlAttribute* attributes, bool bEmpty, UINT8 format);
  bool DoEndElement(const char* name, UINT8 format);
  bool DoCharacters(const char* data, UINT8 format);
  bool DoCData(const char* data, UINT8 format);
  bool DoElement(const char* name, CMXmlAttribute* attributes, const char* data, UINT8 format);
  bool DoElement(const char* name, CMXmlAttribute* attributes, const unsigned char* bytes, int n,
                 UINT8 format);

  bool GetLastElement(CMXmlElement* out);
  char* Get(int start, int end);
  unsigned GetTotalSize();

  CMXmlOutStream* SetOutStream(CMXmlOutStream* stream);
  CMXmlOutStream* GetOutStream() const { return m_pOut; }
  void SetIndentCount(int n) { m_spaceCount = n; }
  void SetEmptyElement(bool empty) { m_empty = empty; }
  void SetDefaultFormat(UINT8 format) { m_format = format; }
  EMXmlGenError GetError() const { return m_firstError; }
  int GetErrorCount() const { return m_errorCount; }
  void ResetError() {
    m_firstError = ERROR_NONE;
    m_errorCount = 0;
  }

  void StartSerialize();
  unsigned Serialize(char* buffer);
  void EndSerialize();

 private:
  UINT8 Format(UINT8 format) const;
  unsigned FormatHeadLength(UINT8 format) const;
  unsigned FormatTailLength(UINT8 format) const;
  unsigned Position();
  bool AddNewText(unsigned length);
  void PutText(const char* text);
  void PutText(const char* text, unsigned n);
  void PutHead(UINT8 format);
  void PutTail(UINT8 format);
  void PutEscaped(const char* text, bool attribute);
  bool PutMarkup(UINT8 format, const char* open, const char* body, const char* extra,
                 const char* close);
  static unsigned EscapedLength(const char* text, bool attribute);
  void FreeSerializeBlocks();
  bool Fail(EMXmlGenError code, const char* data);

  CMXmlOutStream* m_pOut;  // not owned
  unsigned m_totalSize;
  EMXmlGenError m_firstError;
  int m_errorCount;
  CMXmlTextList* m_pFirst;  // serialize mode blocks
  CMXmlTextList* m_pCurrent;
  unsigned m_idx;
  unsigned m_nMax;
  bool m_serialize;
  bool m_empty;
  UINT8 m_format;
  CMXmlElementStack m_elementStack;
  CMXmlElement* m_pLastElement;
  int m_depth;
  int m_spaceCount;
};
