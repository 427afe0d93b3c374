// The WBXML parser: header and string table, elements, attributes, content,
// processing instructions, page switches, multi-byte integers and error
// reports.
//
// Relies on the library's source, element and handler classes, the code-page
// tables of WbXmlDtdTable.cpp, the traced allocator and the system base's
// debug print. Every length and offset read from the document is checked
// against the input that remains before anything is allocated or copied.
#include "WbXmlParser.h"

#include <cstring>

#include "SysBase.h"
#include "XmlEmOwned.h"
#include "XmlEmUtil.h"

using xmlem::OwnedAttrs;
using xmlem::OwnedText;
using xmlem::TextBuf;

static inline bool IsLiteralToken(UINT8 b) { return (b & WBXML_TAG_MASK) == WBXML_LITERAL; }

CMWbXmlParser::CMWbXmlParser()
    : m_src(nullptr),
      m_firstError(ERROR_NONE),
      m_dtdTable(nullptr),
      m_strtbl(nullptr),
      m_tableSize(0),
      m_wbstate(TAG_STATE),
      m_failed(FALSE),
      m_depth(0) {}

CMWbXmlParser::~CMWbXmlParser() {
  delete m_dtdTable;
  XmlEmFree(m_strtbl);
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

bool CMWbXmlParser::AtEnd() { return m_src->IsEOF(); }

bool CMWbXmlParser::ReadByte(UINT8* b) {
  if (AtEnd()) return Fail(ERROR_WB_UNEXPECTED_EOF);
  *b = (UINT8)m_src->GetCh();
  return TRUE;
}

bool CMWbXmlParser::PeekByte(UINT8* b) {
  if (AtEnd()) return Fail(ERROR_WB_UNEXPECTED_EOF);
  *b = (UINT8)m_src->PeekCh();
  return TRUE;
}

// TRUE when at least n more bytes remain; the position is kept.
static bool HasBytes(CMXmlSource* src, UINT32 n) {
  if (n == 0) return TRUE;
  if (!src->Skip(n)) return FALSE;
  src->RollBack(n);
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

bool CMWbXmlParser::ReadInlineString(char** out) {
  *out = nullptr;
  unsigned start = m_src->GetOffset();
  UINT32 len = 0;
  for (;;) {
    UINT8 b;
    if (!ReadByte(&b)) return FALSE;
    if (b == 0) break;
    len++;
  }
  char* s = (char*)XmlEmAlloc((ULONG)len + 1);
  if (s == nullptr) return Fail(ERROR_GENERAL_MEMORY);
  m_src->RollBack(m_src->GetOffset() - start);
  for (UINT32 i = 0; i < len; i++) s[i] = m_src->GetCh();
  s[len] = 0;
  m_src->GetCh();  // the terminator
  *out = s;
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

bool CMWbXmlParser::ReadTableString(char** out) {
  *out = nullptr;
  UINT32 offset;
  if (!ReadMbUint32(&offset)) return FALSE;
  const char* s;
  if (!StringFromTable(offset, &s)) return FALSE;
  *out = XmlEmStrdup(s);
  if (*out == nullptr) return Fail(ERROR_GENERAL_MEMORY);
  return TRUE;
}

// The string that follows a string token (its token byte already read):
// inline for STR_I and EXT_I_*, else from the string table. A string that
// ends the input is an error, for a closing END must still follow.
bool CMWbXmlParser::ReadStringValue(UINT8 token, char** out) {
  bool isInline = token == WBXML_STR_I || (token >= WBXML_EXT_I_0 && token <= WBXML_EXT_I_2);
  if (!(isInline ? ReadInlineString(out) : ReadTableString(out))) return FALSE;
  if (AtEnd()) return Fail(ERROR_WB_UNEXPECTED_EOF);
  return TRUE;
}

// Appends the UTF-8 form of a character code to a string owned by the
// caller; codes beyond Unicode add nothing.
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

// ---- Document -------------------------------------------------------------------------

bool CMWbXmlParser::StartParse(CMXmlSource* src, CMXmlHandler* handler,
                               CMXmlParserErrorHandler* err) {
  if (src != nullptr) m_src = src;
  m_failed = FALSE;
  m_depth = 0;
  m_wbstate = TAG_STATE;
  m_elementStack.Clear();
  if (handler == nullptr) return Fail(ERROR_GENERAL_INTERNAL);
  if (!m_hdr.Push(handler, err)) return Fail(ERROR_GENERAL_MEMORY);
  bool ok = FALSE;
  if (m_src == nullptr) {
    Fail(ERROR_GENERAL_INIT);
  } else {
    ok = CallbackResult(handler->OnStartDocument()) && ParseHeader();
    UINT8 b = 0;
    while (ok && !AtEnd() && (UINT8)m_src->PeekCh() == WBXML_PI) ok = ParsePi();
    ok = ok && ParseElement();
    while (ok && !AtEnd() && PeekByte(&b) && b == WBXML_PI) ok = ParsePi();
    ok = ok && CallbackResult(handler->OnEndDocument());
  }
  m_elementStack.Clear();
  m_depth = 0;
  delete m_dtdTable;
  m_dtdTable = nullptr;
  // The pair pushed for this document is taken off again (see CMXmlParser).
  if (!m_hdr.Pop()) {
    m_hdr.m_docHandler = nullptr;
    m_hdr.m_errHandler = nullptr;
  }
  return ok;
}

bool CMWbXmlParser::ParseHeader() {
  unsigned start = m_src->GetOffset();
  UINT8 version;
  UINT32 publicid, index = 0, charset, length;
  if (!ReadByte(&version) || !ReadMbUint32(&publicid)) return FALSE;
  if (publicid == 0 && !ReadMbUint32(&index)) return FALSE;
  if (!ReadMbUint32(&charset) || !ReadMbUint32(&length)) return FALSE;
  // The table length is checked against the input before anything is
  // allocated: a length near 2^32 would otherwise wrap the allocation size.
  if (!HasBytes(m_src, length)) return Fail(ERROR_WB_UNEXPECTED_EOF);
  XmlEmFree(m_strtbl);
  m_strtbl = nullptr;
  m_tableSize = 0;
  if (length > 0) {
    m_strtbl = (char*)XmlEmAlloc((ULONG)length + 1);
    if (m_strtbl == nullptr) return Fail(ERROR_GENERAL_MEMORY);
    for (UINT32 i = 0; i < length; i++) m_strtbl[i] = m_src->GetCh();
    m_strtbl[length] = 0;
    m_tableSize = length;
  }
  delete m_dtdTable;
  m_dtdTable = new CMWbXmlDtdTable();
  if (m_dtdTable == nullptr) return Fail(ERROR_GENERAL_MEMORY);
  bool loaded;
  if (publicid != 0) {
    loaded = m_dtdTable->LoadDtdTable(publicid, nullptr);
  } else {
    const char* name = nullptr;
    if (m_strtbl != nullptr && index < m_tableSize &&
        memchr(m_strtbl + index, 0, m_tableSize - index) != nullptr) {
      name = m_strtbl + index;
    }
    loaded = name != nullptr && m_dtdTable->LoadDtdTable(0, name);
  }
  if (!loaded) return Fail(ERROR_WB_LOAD_DTDTABLE);
  if (!PushElement(nullptr, start)) return FALSE;
  bool ok = m_hdr.m_docHandler->OnXmlDecl(nullptr, nullptr, nullptr, m_elementStack.Top());
  PopElement();
  return CallbackResult(ok);
}

// ---- Elements, attributes, content ---------------------------------------------------------

bool CMWbXmlParser::ParseElement() {
  if (m_depth >= XML_PARSER_MAX_DEPTH) return Fail(XML_DEPTH_ERROR);
  unsigned start = m_src->GetOffset();
  UINT8 tag;
  if (!PeekByte(&tag)) return FALSE;
  m_wbstate = TAG_STATE;
  if (tag == WBXML_SWITCH_PAGE && !SwitchPage()) return FALSE;
  if (!ReadByte(&tag)) return FALSE;
  OwnedText name;
  if (IsLiteralToken(tag)) {
    if (!ReadTableString(&name.p)) return FALSE;
  } else {
    const char* text;
    if (!m_dtdTable->GetTokenC2T(REF_TAG, tag & WBXML_TAG_MASK, &text)) {
      return Fail(ERROR_WB_FAIL_GETTOKEN);
    }
    name.p = XmlEmStrdup(text);
    if (name.p == nullptr) return Fail(ERROR_GENERAL_MEMORY);
  }
  OwnedAttrs attrs;
  if ((tag & WBXML_HAS_ATTRS) && !ParseAttributes(&attrs.p)) return FALSE;
  if (!PushElement(name.p, start)) return FALSE;
  m_depth++;
  if (!CallbackResult(m_hdr.m_docHandler->OnStartElement(name.p, attrs.p, m_elementStack.Top()))) {
    return FALSE;
  }
  delete attrs.p;
  attrs.p = nullptr;
  if (tag & WBXML_HAS_CONTENT) {
    UINT8 end;
    if (!ParseContent() || !ReadByte(&end)) return FALSE;
  }
  CMXmlElement* top = m_elementStack.Top();
  top->m_end = m_src->GetOffset();
  if (!CallbackResult(m_hdr.m_docHandler->OnEndElement(name.p, top))) return FALSE;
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
      m_src->GetCh();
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
  OwnedText name;
  if (IsLiteralToken(b)) {
    if (!ReadTableString(&name.p)) return FALSE;
  } else {
    const char* text;
    if (!m_dtdTable->GetTokenC2T(REF_ATTRSTART, b, &text)) return Fail(ERROR_WB_FAIL_GETTOKEN);
    name.p = XmlEmStrdup(text);
    if (name.p == nullptr) return Fail(ERROR_GENERAL_MEMORY);
  }
  CMXmlAttribute* attr = new CMXmlAttribute(name.p, "");
  if (attr == nullptr || attr->m_name == nullptr || attr->m_value == nullptr) {
    delete attr;
    return Fail(ERROR_GENERAL_MEMORY);
  }
  if (*tail == nullptr) {
    *list = attr;
  } else {
    (*tail)->m_pNext = attr;
  }
  *tail = attr;
  TextBuf value;  // grows by doubling: a long run of value tokens stays linear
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
    m_src->GetCh();
    OwnedText text;
    switch (v) {
      case WBXML_ENTITY: {
        UINT32 cp;
        if (!ReadMbUint32(&cp)) return FALSE;
        char utf8[5];
        EncodeUtf8(cp, utf8);
        value.Add(utf8);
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
        if (!ReadStringValue(v, &text.p)) return FALSE;
        value.Add(text.p);
        break;
      case WBXML_EXT_0:
      case WBXML_EXT_1:
      case WBXML_EXT_2:
        break;
      default: {
        const char* t;
        if (!m_dtdTable->GetTokenC2T(REF_ATTRVALUE, v, &t)) return Fail(ERROR_WB_FAIL_GETTOKEN);
        value.Add(t);
        break;
      }
    }
    if (value.failed) return Fail(ERROR_GENERAL_MEMORY);
  }
  if (value.p != nullptr) {
    XmlEmFree(attr->m_value);
    attr->m_value = value.Take();
  }
  m_wbstate = TAG_STATE;
  return TRUE;
}

bool CMWbXmlParser::Characters(const char* text, unsigned start, int length) {
  if (!PushElement(nullptr, start)) return FALSE;
  bool ok = m_hdr.m_docHandler->OnCharacters(text, m_elementStack.Top(), length);
  PopElement();
  return CallbackResult(ok);
}

bool CMWbXmlParser::PushElement(const char* name, unsigned start) {
  if (!m_elementStack.Push(name, start, m_src->GetOffset())) return Fail(ERROR_GENERAL_MEMORY);
  return TRUE;
}

void CMWbXmlParser::PopElement() {
  CMXmlElement* e = nullptr;
  if (m_elementStack.Pop(&e)) delete e;
}

bool CMWbXmlParser::ParseContent() {
  for (;;) {
    unsigned start = m_src->GetOffset();
    UINT8 b;
    if (!PeekByte(&b)) return FALSE;
    if (b == WBXML_END) return TRUE;
    OwnedText text;
    switch (b) {
      case WBXML_ENTITY: {
        m_src->GetCh();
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
      case WBXML_EXT_T_2:
        m_src->GetCh();
        if (!ReadStringValue(b, &text.p)) return FALSE;
        if (!Characters(text.p, start, 0)) return FALSE;
        break;
      case WBXML_EXT_0:
      case WBXML_EXT_1:
      case WBXML_EXT_2:
        m_src->GetCh();
        break;
      case WBXML_PI:
        if (!ParsePi()) return FALSE;
        break;
      case WBXML_OPAQUE: {
        m_src->GetCh();
        SysDebugPrintf(MID_XMLPARSER, "WBXML Opaque Used[%x]\n", start);
        UINT32 length;
        if (!ReadMbUint32(&length)) return FALSE;
        // Checked against the input before the allocation (see ParseHeader).
        if (!HasBytes(m_src, length)) return Fail(ERROR_WB_UNEXPECTED_EOF);
        text.p = (char*)XmlEmAlloc((ULONG)length + 1);
        if (text.p == nullptr) return Fail(ERROR_GENERAL_MEMORY);
        for (UINT32 i = 0; i < length; i++) text.p[i] = m_src->GetCh();
        text.p[length] = 0;
        if (!Characters(text.p, start, (int)length)) return FALSE;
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
  OwnedAttrs attrs;
  CMXmlAttribute* tail = nullptr;
  if (!ParseAttribute(&attrs.p, &tail)) return FALSE;
  m_wbstate = TAG_STATE;
  if (!ReadByte(&b)) return FALSE;
  if (b != WBXML_END) return Fail(ERROR_WB_PI_SYNTAX);
  return TRUE;
}
