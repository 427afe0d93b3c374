// The WBXML parser of the XML library and its code-page tables.
//
// Reads binary-encoded XML from the same character source as the text
// parser and drives the same document handler. Element and attribute names
// come from a built-in code-page table chosen by the document's public
// identifier (the one built in is the rights expression language's).
// Every length read from the document is checked against the input that
// remains, so a damaged or hostile document fails cleanly.
// Relies on the library's source, element and handler classes, the system
// base's debug print and the memory manager's allocation operators.
#pragma once

#include "MemMgr.h"
#include "XmlEmArena.h"
#include "XmlEmDefs.h"
#include "XmlEmElement.h"
#include "XmlEmHandler.h"
#include "XmlEmSource.h"

enum EMWbxmlToken : UINT8 {
  WBXML_SWITCH_PAGE = 0x00,
  WBXML_END = 0x01,
  WBXML_ENTITY = 0x02,
  WBXML_STR_I = 0x03,
  WBXML_LITERAL = 0x04,
  WBXML_EXT_I_0 = 0x40,
  WBXML_EXT_I_1 = 0x41,
  WBXML_EXT_I_2 = 0x42,
  WBXML_PI = 0x43,
  WBXML_LITERAL_C = 0x44,
  WBXML_EXT_T_0 = 0x80,
  WBXML_EXT_T_1 = 0x81,
  WBXML_EXT_T_2 = 0x82,
  WBXML_STR_T = 0x83,
  WBXML_LITERAL_A = 0x84,
  WBXML_EXT_0 = 0xC0,
  WBXML_EXT_1 = 0xC1,
  WBXML_EXT_2 = 0xC2,
  WBXML_OPAQUE = 0xC3,
  WBXML_LITERAL_AC = 0xC4,
};

// Tag byte: identity in the low 6 bits, attributes follow (bit 7), content
// follows (bit 6).
constexpr UINT8 WBXML_TAG_MASK = 0x3F;
constexpr UINT8 WBXML_HAS_ATTRS = 0x80;
constexpr UINT8 WBXML_HAS_CONTENT = 0x40;
constexpr int WBXML_MB_MAX_BYTES = 5;  // an mb_u_int32 has at most 5 bytes

enum EMRefToken {
  REF_TAG = 0,
  REF_ATTRSTART = 1,
  REF_ATTRVALUE = 2,
};

struct SMTokenPair {
  const char* text;
  UINT8 code;
};

struct SMWbXmlDtdPage {
  int pageindex;                // -1 ends a page list
  const SMTokenPair* token[3];  // indexed by EMRefToken
};

struct SMWbXmlDtdInfo {
  UINT32 publicid;   // 0 ends the list
  const char* name;  // public identifier
  const SMWbXmlDtdPage* page;
};

extern const SMWbXmlDtdInfo wbxml_DTD_List[];

class CMWbXmlDtdTable {
 public:
  MEM_DECLARE_OPERATORS()
  CMWbXmlDtdTable();
  virtual ~CMWbXmlDtdTable() {}

  // By public id, or with id 0 by the public identifier's exact name.
  bool LoadDtdTable(UINT32 publicid, const char* name);
  // Text of `code` in the current tag page (REF_TAG) or attribute page.
  bool GetTokenC2T(EMRefToken ref, UINT8 code, const char** text);
  // Sets the current tag page (REF_TAG) or attribute page; TRUE when the
  // table has that page.
  bool ChangePage(EMRefToken ref, UINT8 page);
  UINT32 GetPublicId() const { return m_publicid; }
  const char* GetName() const { return m_name; }

  UINT8 m_currentPageTag;
  UINT8 m_currentPageAtt;
  UINT32 m_publicid;
  const char* m_name;
  const SMWbXmlDtdPage* m_page[256];
};

class CMWbXmlParser {
 public:
  MEM_DECLARE_OPERATORS()
  enum EMWbParserState {
    TAG_STATE = 0,
    ATTR_STATE = 1,
  };

  CMWbXmlParser();
  virtual ~CMWbXmlParser();

  bool StartParse(CMXmlSource* src, CMXmlHandler* handler, CMXmlParserErrorHandler* err);
  CMXmlSource* SetXmlSource(CMXmlSource* src);
  CMXmlSource* GetXmlSource() const { return m_src; }
  EMXmlParserError GetError() const { return m_firstError; }
  void ResetError() { m_firstError = ERROR_NONE; }
  EMWbParserState GetWbParserState() const { return m_wbstate; }
  void SetWbParserState(EMWbParserState state) { m_wbstate = state; }

 private:
  bool Fail(EMXmlParserError code);
  void OnError(EMXmlParserError code);
  bool CallbackResult(bool ok);
  // Byte access: straight into the document when the source is a WBXML
  // buffer (m_buf), through the source's virtual calls otherwise.
  bool AtEnd();
  unsigned Offset();
  UINT8 TakeByte();  // only where AtEnd() is FALSE
  bool ReadByte(UINT8* b);
  bool PeekByte(UINT8* b);
  bool HasBytes(UINT32 n);
  bool ReadMbUint32(UINT32* v);
  // The string after a string token (its token byte already read): its
  // bytes and length, terminated, living until the next string is read (an
  // inline string of a buffer stays in the document, one from the table in
  // the parser's copy of it). A string that ends the input is an error, for
  // a closing END must still follow.
  bool ReadStringValue(UINT8 token, const char** out, unsigned* len);
  bool ReadInlineString(const char** out, unsigned* len);
  bool StringFromTable(UINT32 offset, const char** out);
  bool ReadTableString(const char** out);
  bool SwitchPage();
  bool ParseHeader();
  bool ParseElement();
  bool ParseAttributes(CMXmlAttribute** list);
  // Appends one attribute behind *tail (the list's last, NULL for an empty
  // list) and makes it the new tail; its value is built in m_values.
  bool ParseAttribute(CMXmlAttribute** list, CMXmlAttribute** tail);
  bool ParseContent();
  bool ParsePi();
  bool Characters(const char* text, unsigned start, int length);
  // The element stack: a record spanning `start` to the current offset and
  // naming it by `name` (a table's text, which it does not own), a memory
  // failure when none can be made; and the removal of the top record.
  // Records are recycled through a free list.
  bool PushElement(const char* name, unsigned start);
  void PopElement();
  // The one temporary record of a header or text callback, named as the
  // current element.
  void PushTemp(unsigned start);
  void PopTemp();
  // A scratch buffer of at least n + 1 bytes for a string that must be
  // copied out of the source; NULL (reported) when it cannot grow.
  char* Scratch(unsigned n);

  CMXmlSource* m_src;        // not owned
  CMXmlSourceBuffer* m_buf;  // m_src while a WBXML buffer is parsed (fast path)
  EMXmlParserError m_firstError;
  CMXmlParserHandlerSet m_hdr;
  CMXmlElementStack m_elementStack;
  CMWbXmlDtdTable* m_dtdTable;  // owned; loaded by each document's header
  char* m_strtbl;               // owned copy of the string table
  UINT32 m_tableSize;
  UINT32 m_tableCap;  // bytes allocated for m_strtbl
  EMWbParserState m_wbstate;
  bool m_failed;
  int m_depth;
  CMXmlElement m_temp;  // the temporary record (PushTemp)
  CMXmlElement* m_pFreeElements;
  CMXmlAttributePool m_attrPool;
  char* m_pScratch;
  unsigned m_scratchCap;
  xmlem::StringArena m_values;  // attribute values, until their element's start callback
};
