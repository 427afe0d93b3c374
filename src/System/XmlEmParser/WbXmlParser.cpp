// The WBXML parser: header and string table, elements, attributes, content,
// processing instructions, page switches, multi-byte integers and error
// reports.
//
// Relies on the library's source, element and handler classes, the code-page
// tables of WbXmlDtdTable.cpp, the traced allocator and the system base's
// debug print. Every length and offset read from the document is checked
// against the input that remains before anything is allocated or copied.
//
// A parse allocates nothing per element once its records exist: names are
// the code-page table's or the string table's text, element and attribute
// records are recycled, text is handed to the handler where it lies (an
// inline string of a buffer source ends with its own 0 byte; a string-table
// entry in the parser's copy of the table), attribute values are built in
// the parser's arena, and the code-page table, the copy of the string
// table and the scratch buffer serve the next document too.
#include "WbXmlParser.h"

#include <cstring>

#include "SysBase.h"
#include "XmlEmOwned.h"
#include "XmlEmUtil.h"

using xmlem::OwnedAttrs;

static inline bool IsLiteralToken(UINT8 b) { return (b & WBXML_TAG_MASK) == WBXML_LITERAL; }

CMWbXmlParser::CMWbXmlParser()
    : m_src(nullptr),
      m_buf(nullptr),
      m_firstError(ERROR_NONE),
      m_dtdTable(nullptr),
      m_strtbl(nullptr),
      m_tableSize(0),
      m_tableCap(0),
      m_wbstate(TAG_STATE),
      m_failed(FALSE),
      m_depth(0),
      m_pFreeElements(nullptr),
      m_pScratch(nullptr),
      m_scratchCap(0) {
  m_temp.m_nameBorrowed = TRUE;  // it shares the current element's name
}

CMWbXmlParser::~CMWbXmlParser() {
  m_elementStack.Clear();
  delete m_pFreeElements;  // deletes the whole free list
  delete m_dtdTable;
  XmlEmFree(m_strtbl);
  XmlEmFree(m_pScratch);
}

CMXmlSource* CMWbXmlParser::SetXmlSource(CMXmlSource* src) {
  CMXmlSource* prev = m_src;
  m_src = src;
  return prev;
}

// ---- Errors ---------------------------------------------------------------------------

void CMWbXmlParser::OnError(EMXmlParserError code) {
  if (m_firstError == ERROR_NONE) m_firstError = code;
  m_failed = TRUE;
  if (m_hdr.m_errHandler != nullptr) m_hdr.m_errHandler->FatalError(code);
  const char* name = XmlParserErrorName(code);
  SysDebugPrintf(MID_EXCEPTION, "======> WB XML Parser ERROR [code %d: %s] <=======\n", (int)code,
                 name);
  if (m_src == nullptr) return;
  unsigned pos = m_src->GetOffset();
  SysDebugPrintf(MID_XMLPARSER, "---- Source Position : %ld ----\n", (long)pos);
  // Up to 40 bytes from 20 before the position, ten to a line.
  char line[256];
  int n = 0;
  unsigned before = (pos < 20) ? pos : 20;
  if (!m_src->RollBack(before)) before = 0;
  for (unsigned i = 0; i < 40; i++) {
    unsigned o = m_src->GetOffset();
    if (m_src->IsEOF()) break;
    UINT8 b = (UINT8)m_src->GetCh();
    if (m_src->GetOffset() == o) break;
    static const char kHex[] = "0123456789abcdef";
    size_t nameLen = strlen(name);
    if (n + 16 + (int)nameLen >= (int)sizeof(line)) break;
    if (i == before) {
      line[n++] = '0';
      line[n++] = 'x';
    }
    line[n++] = kHex[b >> 4];
    line[n++] = kHex[b & 15];
    line[n++] = ',';
    if (i == before) {
      memcpy(line + n, "[ << ", 5);
      n += 5;
      memcpy(line + n, name, nameLen);
      n += (int)nameLen;
      memcpy(line + n, " ]", 2);
      n += 2;
    }
    if ((i + 1) % 10 == 0 && n + 1 < (int)sizeof(line)) line[n++] = '\n';
    if (n >= 210) break;
  }
  line[n < 210 ? n : 210] = 0;
  unsigned now = m_src->GetOffset();
  if (now >= pos) {
    m_src->RollBack(now - pos);
  } else {
    m_src->Skip(pos - now);
  }
  SysDebugPrintf(MID_XMLPARSER, "%s\n", line);
  SysDebugPrintf(MID_XMLPARSER, "------------------ERROR END -------------------\n");
}

bool CMWbXmlParser::Fail(EMXmlParserError code) {
  OnError(code);
  return FALSE;
}

bool CMWbXmlParser::CallbackResult(bool ok) {
  if (ok) return TRUE;
  if (!m_failed) OnError(ERROR_GENERAL_CONTENTS);
  return FALSE;
}

// ---- Bytes, integers and strings -------------------------------------------------------

inline bool CMWbXmlParser::AtEnd() {
  return (m_buf != nullptr) ? m_buf->m_idx >= m_buf->m_size : m_src->IsEOF();
}

inline unsigned CMWbXmlParser::Offset() {
  return (m_buf != nullptr) ? m_buf->m_idx : m_src->GetOffset();
}

inline UINT8 CMWbXmlParser::TakeByte() {
  return (m_buf != nullptr) ? (UINT8)m_buf->m_doc[m_buf->m_idx++] : (UINT8)m_src->GetCh();
}

inline bool CMWbXmlParser::ReadByte(UINT8* b) {
  if (AtEnd()) return Fail(ERROR_WB_UNEXPECTED_EOF);
  *b = TakeByte();
  return TRUE;
}

inline bool CMWbXmlParser::PeekByte(UINT8* b) {
  if (AtEnd()) return Fail(ERROR_WB_UNEXPECTED_EOF);
  *b = (m_buf != nullptr) ? (UINT8)m_buf->m_doc[m_buf->m_idx] : (UINT8)m_src->PeekCh();
  return TRUE;
}

// TRUE when at least n more bytes remain; the position is kept.
bool CMWbXmlParser::HasBytes(UINT32 n) {
  if (m_buf != nullptr) return m_buf->m_idx <= m_buf->m_size && m_buf->m_size - m_buf->m_idx >= n;
  if (n == 0) return TRUE;
  if (!m_src->Skip(n)) return FALSE;
  m_src->RollBack(n);
  return TRUE;
}

bool CMWbXmlParser::ReadMbUint32(UINT32* v) {
  UINT32 value = 0;
  for (int i = 0; i < WBXML_MB_MAX_BYTES + 1; i++) {
    if (i == WBXML_MB_MAX_BYTES) return Fail(ERROR_WB_GETMB_SYNTAX);
    UINT8 b;
    if (!ReadByte(&b)) return FALSE;
    value = (value << 7) | (b & 0x7F);
    if ((b & 0x80) == 0) break;
  }
  *v = value;
  return TRUE;
}

char* CMWbXmlParser::Scratch(unsigned n) {
  if (n + 1 > m_scratchCap) {
    unsigned cap = (m_scratchCap == 0) ? 256 : m_scratchCap;
    while (cap < n + 1) cap *= 2;
    char* p = (char*)XmlEmAlloc(cap);
    if (p == nullptr) {
      Fail(ERROR_GENERAL_MEMORY);
      return nullptr;
    }
    XmlEmFree(m_pScratch);
    m_pScratch = p;
    m_scratchCap = cap;
  }
  return m_pScratch;
}

bool CMWbXmlParser::ReadInlineString(const char** out, unsigned* len) {
  *out = nullptr;
  if (m_buf != nullptr) {
    // The string and its 0 byte stay where they are in the document.
    const char* doc = m_buf->m_doc;
    const unsigned start = m_buf->m_idx, size = m_buf->m_size;
    const char* nul = (start < size) ? (const char*)memchr(doc + start, 0, size - start) : nullptr;
    if (nul == nullptr) {
      if (start < size) m_buf->m_idx = size;
      return Fail(ERROR_WB_UNEXPECTED_EOF);
    }
    *len = (unsigned)(nul - (doc + start));
    *out = doc + start;
    m_buf->m_idx = *len + start + 1;
    return TRUE;
  }
  // Another source: measured, then copied into the scratch buffer.
  unsigned start = m_src->GetOffset();
  UINT32 n = 0;
  for (;;) {
    UINT8 b;
    if (!ReadByte(&b)) return FALSE;
    if (b == 0) break;
    n++;
  }
  char* s = Scratch(n);
  if (s == nullptr) return FALSE;
  m_src->RollBack(m_src->GetOffset() - start);
  for (UINT32 i = 0; i < n; i++) s[i] = m_src->GetCh();
  s[n] = 0;
  m_src->GetCh();  // the terminator
  *out = s;
  *len = n;
  return TRUE;
}

bool CMWbXmlParser::StringFromTable(UINT32 offset, const char** out) {
  *out = nullptr;
  if (m_strtbl == nullptr || m_tableSize == 0) return Fail(ERROR_WB_STRTBL_NONE);
  if (offset >= m_tableSize) return Fail(ERROR_WB_STRTBL_OFFSET);
  const char* s = m_strtbl + offset;
  const char* nul = (const char*)memchr(s, 0, m_tableSize - offset);
  if (nul == nullptr || nul == s) return Fail(ERROR_WB_STRTBL_DATA);
  *out = s;
  return TRUE;
}

bool CMWbXmlParser::ReadTableString(const char** out) {
  *out = nullptr;
  UINT32 offset;
  if (!ReadMbUint32(&offset)) return FALSE;
  return StringFromTable(offset, out);
}

bool CMWbXmlParser::ReadStringValue(UINT8 token, const char** out, unsigned* len) {
  bool isInline = token == WBXML_STR_I || (token >= WBXML_EXT_I_0 && token <= WBXML_EXT_I_2);
  if (isInline) {
    if (!ReadInlineString(out, len)) return FALSE;
  } else {
    if (!ReadTableString(out)) return FALSE;
    *len = (unsigned)strlen(*out);
  }
  if (AtEnd()) return Fail(ERROR_WB_UNEXPECTED_EOF);
  return TRUE;
}

// Writes the UTF-8 form of a character code, terminated, and gives its
// length; codes beyond Unicode give nothing.
static int EncodeUtf8(UINT32 cp, char out[5]) {
  int n = 0;
  if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    n = 0;
  } else if (cp < 0x80) {
    out[n++] = (char)cp;
  } else if (cp < 0x800) {
    out[n++] = (char)(0xC0 | (cp >> 6));
    out[n++] = (char)(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out[n++] = (char)(0xE0 | (cp >> 12));
    out[n++] = (char)(0x80 | ((cp >> 6) & 0x3F));
    out[n++] = (char)(0x80 | (cp & 0x3F));
  } else {
    out[n++] = (char)(0xF0 | (cp >> 18));
    out[n++] = (char)(0x80 | ((cp >> 12) & 0x3F));
    out[n++] = (char)(0x80 | ((cp >> 6) & 0x3F));
    out[n++] = (char)(0x80 | (cp & 0x3F));
  }
  out[n] = 0;
  return n;
}

bool CMWbXmlParser::SwitchPage() {
  UINT8 b, page;
  if (!ReadByte(&b)) return FALSE;
  if (b != WBXML_SWITCH_PAGE) return Fail(ERROR_GENERAL_INTERNAL);
  if (!ReadByte(&page)) return FALSE;
  if (m_dtdTable == nullptr) return Fail(ERROR_WB_CODEPAGE_CHANGE);
  EMRefToken ref = (m_wbstate == TAG_STATE) ? REF_TAG : REF_ATTRSTART;
  if (!m_dtdTable->ChangePage(ref, page)) return Fail(ERROR_WB_CODEPAGE_CHANGE);
  return TRUE;
}

// ---- Records ------------------------------------------------------------------------------

bool CMWbXmlParser::PushElement(const char* name, unsigned start) {
  CMXmlElement* e = m_pFreeElements;
  if (e != nullptr) {
    m_pFreeElements = e->m_pNext;
    e->m_pNext = nullptr;
  } else {
    e = new CMXmlElement();
    if (e == nullptr) return Fail(ERROR_GENERAL_MEMORY);
  }
  // A handler may have given the record a name of its own (SetElement).
  if (!e->m_nameBorrowed) XmlEmFree(e->m_name);
  e->m_nameBorrowed = TRUE;
  e->m_name = const_cast<char*>(name);
  e->m_start = start;
  e->m_end = Offset();
  e->m_pNext = m_elementStack.m_pTop;
  m_elementStack.m_pTop = e;
  return TRUE;
}

void CMWbXmlParser::PopElement() {
  CMXmlElement* e = nullptr;
  if (!m_elementStack.Pop(&e)) return;
  e->m_pNext = m_pFreeElements;
  m_pFreeElements = e;
}

void CMWbXmlParser::PushTemp(unsigned start) {
  CMXmlElement* top = m_elementStack.m_pTop;
  m_temp.m_name = (top != nullptr) ? top->m_name : nullptr;
  m_temp.m_start = start;
  m_temp.m_end = Offset();
  m_temp.m_pNext = top;
  m_elementStack.m_pTop = &m_temp;
}

void CMWbXmlParser::PopTemp() {
  if (ASSERT(m_elementStack.m_pTop == &m_temp)) m_elementStack.m_pTop = m_temp.m_pNext;
  m_temp.m_name = nullptr;
  m_temp.m_pNext = nullptr;
}

// ---- Document -------------------------------------------------------------------------

bool CMWbXmlParser::StartParse(CMXmlSource* src, CMXmlHandler* handler,
                               CMXmlParserErrorHandler* err) {
  if (src != nullptr) m_src = src;
  m_failed = FALSE;
  m_depth = 0;
  m_wbstate = TAG_STATE;
  m_elementStack.Clear();
  m_values.Reset();  // what a failed parse left
  // A buffer marked as WBXML is read directly; any other source (and a
  // buffer marked as text, whose end-of-input test differs) through its
  // virtual calls.
  m_buf = dynamic_cast<CMXmlSourceBuffer*>(m_src);
  if (m_buf != nullptr && !m_buf->m_wbxml) m_buf = nullptr;
  if (handler == nullptr) return Fail(ERROR_GENERAL_INTERNAL);
  if (!m_hdr.Push(handler, err)) return Fail(ERROR_GENERAL_MEMORY);
  bool ok = FALSE;
  if (m_src == nullptr) {
    Fail(ERROR_GENERAL_INIT);
  } else {
    ok = CallbackResult(handler->OnStartDocument()) && ParseHeader();
    UINT8 b = 0;
    while (ok && !AtEnd() && PeekByte(&b) && b == WBXML_PI) ok = ParsePi();
    ok = ok && ParseElement();
    while (ok && !AtEnd() && PeekByte(&b) && b == WBXML_PI) ok = ParsePi();
    ok = ok && CallbackResult(handler->OnEndDocument());
  }
  m_elementStack.Clear();
  m_depth = 0;
  m_buf = nullptr;
  // The pair pushed for this document is taken off again (see CMXmlParser).
  if (!m_hdr.Pop()) {
    m_hdr.m_docHandler = nullptr;
    m_hdr.m_errHandler = nullptr;
  }
  return ok;
}

bool CMWbXmlParser::ParseHeader() {
  unsigned start = Offset();
  UINT8 version;
  UINT32 publicid, index = 0, charset, length;
  if (!ReadByte(&version) || !ReadMbUint32(&publicid)) return FALSE;
  if (publicid == 0 && !ReadMbUint32(&index)) return FALSE;
  if (!ReadMbUint32(&charset) || !ReadMbUint32(&length)) return FALSE;
  // The table length is checked against the input before anything is
  // allocated: a length near 2^32 would otherwise wrap the allocation size.
  if (!HasBytes(length)) return Fail(ERROR_WB_UNEXPECTED_EOF);
  m_tableSize = 0;
  if (length > 0) {
    if (length + 1 > m_tableCap) {
      XmlEmFree(m_strtbl);
      m_tableCap = 0;
      m_strtbl = (char*)XmlEmAlloc((ULONG)length + 1);
      if (m_strtbl == nullptr) return Fail(ERROR_GENERAL_MEMORY);
      m_tableCap = length + 1;
    }
    if (m_buf != nullptr) {
      memcpy(m_strtbl, m_buf->m_doc + m_buf->m_idx, length);
      m_buf->m_idx += length;
    } else {
      for (UINT32 i = 0; i < length; i++) m_strtbl[i] = m_src->GetCh();
    }
    m_strtbl[length] = 0;
    m_tableSize = length;
  }
  if (m_dtdTable == nullptr) {
    m_dtdTable = new CMWbXmlDtdTable();
    if (m_dtdTable == nullptr) return Fail(ERROR_GENERAL_MEMORY);
  }
  bool loaded;
  if (publicid != 0) {
    loaded = m_dtdTable->LoadDtdTable(publicid, nullptr);
  } else {
    const char* name = nullptr;
    if (m_tableSize > 0 && index < m_tableSize &&
        memchr(m_strtbl + index, 0, m_tableSize - index) != nullptr) {
      name = m_strtbl + index;
    }
    loaded = name != nullptr && m_dtdTable->LoadDtdTable(0, name);
  }
  if (!loaded) return Fail(ERROR_WB_LOAD_DTDTABLE);
  PushTemp(start);
  bool ok = m_hdr.m_docHandler->OnXmlDecl(nullptr, nullptr, nullptr, m_elementStack.Top());
  PopTemp();
  return CallbackResult(ok);
}

// ---- Elements, attributes, content ---------------------------------------------------------

bool CMWbXmlParser::ParseElement() {
  if (m_depth >= XML_PARSER_MAX_DEPTH) return Fail(XML_DEPTH_ERROR);
  unsigned start = Offset();
  UINT8 tag;
  if (!PeekByte(&tag)) return FALSE;
  m_wbstate = TAG_STATE;
  if (tag == WBXML_SWITCH_PAGE && !SwitchPage()) return FALSE;
  if (!ReadByte(&tag)) return FALSE;
  const char* name;
  if (IsLiteralToken(tag)) {
    if (!ReadTableString(&name)) return FALSE;
  } else if (!m_dtdTable->GetTokenC2T(REF_TAG, tag & WBXML_TAG_MASK, &name)) {
    return Fail(ERROR_WB_FAIL_GETTOKEN);
  }
  // The attribute values live in the arena until the start callback is done.
  const xmlem::StringArena::Mark values = m_values.Here();
  OwnedAttrs attrs;
  if ((tag & WBXML_HAS_ATTRS) && !ParseAttributes(&attrs.p)) return FALSE;
  if (!PushElement(name, start)) return FALSE;
  m_depth++;
  if (!CallbackResult(m_hdr.m_docHandler->OnStartElement(name, attrs.p, m_elementStack.Top()))) {
    return FALSE;
  }
  m_attrPool.Give(attrs.p);
  attrs.p = nullptr;
  m_values.Release(values);
  if (tag & WBXML_HAS_CONTENT) {
    UINT8 end;
    if (!ParseContent() || !ReadByte(&end)) return FALSE;
  }
  CMXmlElement* top = m_elementStack.Top();
  top->m_end = Offset();
  if (!CallbackResult(m_hdr.m_docHandler->OnEndElement(name, top))) return FALSE;
  PopElement();
  m_depth--;
  return TRUE;
}

bool CMWbXmlParser::ParseAttributes(CMXmlAttribute** list) {
  m_wbstate = ATTR_STATE;
  CMXmlAttribute* tail = nullptr;  // last of the list, so appending stays cheap
  for (;;) {
    UINT8 b;
    if (!PeekByte(&b)) return FALSE;
    if (b == WBXML_END) {
      TakeByte();
      break;
    }
    if (!ParseAttribute(list, &tail)) return FALSE;
  }
  m_wbstate = TAG_STATE;
  return TRUE;
}

bool CMWbXmlParser::ParseAttribute(CMXmlAttribute** list, CMXmlAttribute** tail) {
  m_wbstate = ATTR_STATE;
  UINT8 b;
  if (!PeekByte(&b)) return FALSE;
  if (b == WBXML_SWITCH_PAGE && !SwitchPage()) return FALSE;
  if (!ReadByte(&b)) return FALSE;
  const char* name;
  if (IsLiteralToken(b)) {
    if (!ReadTableString(&name)) return FALSE;
  } else if (!m_dtdTable->GetTokenC2T(REF_ATTRSTART, b, &name)) {
    return Fail(ERROR_WB_FAIL_GETTOKEN);
  }
  CMXmlAttribute* attr = m_attrPool.Take();
  if (attr == nullptr) return Fail(ERROR_GENERAL_MEMORY);
  attr->m_name = const_cast<char*>(name);
  if (*tail == nullptr) {
    *list = attr;
  } else {
    (*tail)->m_pNext = attr;
  }
  *tail = attr;
  // The value: every value token's text appended in the arena's open string.
  m_values.Open();
  for (;;) {
    UINT8 v;
    if (!PeekByte(&v)) return FALSE;
    if (v == WBXML_SWITCH_PAGE) {
      if (!SwitchPage()) return FALSE;
      continue;
    }
    bool isValue = (v & 0x80) || v == WBXML_ENTITY || v == WBXML_STR_I ||
                   (v >= WBXML_EXT_I_0 && v <= WBXML_EXT_I_2);
    if (!isValue) break;
    TakeByte();
    const char* text = nullptr;
    unsigned len = 0;
    char utf8[5];
    switch (v) {
      case WBXML_ENTITY: {
        UINT32 cp;
        if (!ReadMbUint32(&cp)) return FALSE;
        len = (unsigned)EncodeUtf8(cp, utf8);
        text = utf8;
        break;
      }
      case WBXML_STR_I:
      case WBXML_EXT_I_0:
      case WBXML_EXT_I_1:
      case WBXML_EXT_I_2:
      case WBXML_STR_T:
      case WBXML_EXT_T_0:
      case WBXML_EXT_T_1:
      case WBXML_EXT_T_2:
        if (!ReadStringValue(v, &text, &len)) return FALSE;
        break;
      case WBXML_EXT_0:
      case WBXML_EXT_1:
      case WBXML_EXT_2:
        break;
      default:
        if (!m_dtdTable->GetTokenC2T(REF_ATTRVALUE, v, &text)) return Fail(ERROR_WB_FAIL_GETTOKEN);
        len = (unsigned)strlen(text);
        break;
    }
    if (len > 0 && !m_values.Append(text, len)) return Fail(ERROR_GENERAL_MEMORY);
  }
  attr->m_value = m_values.Finish();
  if (attr->m_value == nullptr) return Fail(ERROR_GENERAL_MEMORY);
  m_wbstate = TAG_STATE;
  return TRUE;
}

bool CMWbXmlParser::Characters(const char* text, unsigned start, int length) {
  PushTemp(start);
  bool ok = m_hdr.m_docHandler->OnCharacters(text, m_elementStack.Top(), length);
  PopTemp();
  return CallbackResult(ok);
}

bool CMWbXmlParser::ParseContent() {
  for (;;) {
    unsigned start = Offset();
    UINT8 b;
    if (!PeekByte(&b)) return FALSE;
    if (b == WBXML_END) return TRUE;
    switch (b) {
      case WBXML_ENTITY: {
        TakeByte();
        UINT32 cp;
        if (!ReadMbUint32(&cp)) return FALSE;
        // The character is delivered rather than dropped, so no text is lost.
        char utf8[5];
        if (EncodeUtf8(cp, utf8) > 0 && !Characters(utf8, start, 0)) return FALSE;
        break;
      }
      case WBXML_STR_I:
      case WBXML_EXT_I_0:
      case WBXML_EXT_I_1:
      case WBXML_EXT_I_2:
      case WBXML_STR_T:
      case WBXML_EXT_T_0:
      case WBXML_EXT_T_1:
      case WBXML_EXT_T_2: {
        TakeByte();
        const char* text;
        unsigned len;
        if (!ReadStringValue(b, &text, &len)) return FALSE;
        if (!Characters(text, start, 0)) return FALSE;
        break;
      }
      case WBXML_EXT_0:
      case WBXML_EXT_1:
      case WBXML_EXT_2:
        TakeByte();
        break;
      case WBXML_PI:
        if (!ParsePi()) return FALSE;
        break;
      case WBXML_OPAQUE: {
        TakeByte();
        SysDebugPrintf(MID_XMLPARSER, "WBXML Opaque Used[%x]\n", start);
        UINT32 length;
        if (!ReadMbUint32(&length)) return FALSE;
        // Checked against the input before the copy (see ParseHeader).
        if (!HasBytes(length)) return Fail(ERROR_WB_UNEXPECTED_EOF);
        char* data = Scratch(length);
        if (data == nullptr) return FALSE;
        if (m_buf != nullptr) {
          memcpy(data, m_buf->m_doc + m_buf->m_idx, length);
          m_buf->m_idx += length;
        } else {
          for (UINT32 i = 0; i < length; i++) data[i] = m_src->GetCh();
        }
        data[length] = 0;
        if (!Characters(data, start, (int)length)) return FALSE;
        break;
      }
      default:
        if (!ParseElement()) return FALSE;
        break;
    }
  }
}

bool CMWbXmlParser::ParsePi() {
  UINT8 b;
  if (!ReadByte(&b)) return FALSE;
  if (b != WBXML_PI) return Fail(ERROR_WB_PI_SYNTAX);
  const xmlem::StringArena::Mark values = m_values.Here();
  OwnedAttrs attrs;
  CMXmlAttribute* tail = nullptr;
  if (!ParseAttribute(&attrs.p, &tail)) return FALSE;
  m_wbstate = TAG_STATE;
  if (!ReadByte(&b)) return FALSE;
  if (b != WBXML_END) return Fail(ERROR_WB_PI_SYNTAX);
  m_attrPool.Give(attrs.p);
  attrs.p = nullptr;
  m_values.Release(values);
  return TRUE;
}
