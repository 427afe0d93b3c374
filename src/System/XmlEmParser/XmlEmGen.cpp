// The XML generator: validation, exact sizing, reservation and writing of
// each construct, formatting, element spans and serialize mode.
//
// Relies on the output streams of XmlEmOutStream.cpp, the checks and base64
// of XmlEmUtil.h, the traced allocator and the system base's debug print.
#include "XmlEmGen.h"

#include <cstring>

#include "SysBase.h"
#include "XmlEmUtil.h"

static const char* const s_genErrorNames[] = {
    "ERROR_NONE",
    "ERROR_GENERAL_INTERNAL",
    "ERROR_GENERAL_MEMORY",
    "ERROR_OUTSTREAM_MISSING",
    "ERROR_OUTSTREAM_PRINT",
    "ERROR_OUTSTREAM_OVERFLOW",
    "ERROR_XMLDECL_VERSION",
    "ERROR_XMLDECL_VERSION_MISSING",
    "ERROR_XMLDECL_ENCODING",
    "ERROR_XMLDECL_STANDALONE",
    "ERROR_PI_PITARGET",
    "ERROR_PI_PITARGET_MISSING",
    "ERROR_PI_INSTRUCTIONS",
    "ERROR_DOCTYPE_NAME",
    "ERROR_DOCTYPE_NAME_MISSING",
    "ERROR_DOCTYPE_DOCTYPE",
    "ERROR_COMMENT",
    "ERROR_COMMENT_MISSING",
    "ERROR_STAG_NAME",
    "ERROR_STAG_NAME_MISSING",
    "ERROR_ATTRIBUTE_NAME",
    "ERROR_ATTRIBUTE_VALUE",
    "ERROR_ETAG_NAME",
    "ERROR_ETAG_NAME_MISSING",
    "ERROR_ETAG_UNEXPECTED",
    "ERROR_ETAG_NAME_MISMATCH",
    "ERROR_CHARACTERS_DATA",
    "ERROR_CHARACTERS_DATA_MISSING",
    "ERROR_CDATA_DATA",
    "ERROR_CDATA_DATA_MISSING",
    "ERROR_KNOWN",
};
// ErrorName indexes the table by the code itself, so a code added to the enum needs its name at
// the same position here.
static_assert(sizeof(s_genErrorNames) / sizeof(s_genErrorNames[0]) == CMXmlGen::ERROR_KNOWN + 1);

const char* CMXmlGen::ErrorName(int code) {
  if (code < 0 || code > ERROR_KNOWN) return "ERROR_KNOWN";
  return s_genErrorNames[code];
}

CMXmlGen::CMXmlGen()
    : m_pOut(nullptr),
      m_totalSize(0),
      m_firstError(ERROR_NONE),
      m_errorCount(0),
      m_pFirst(nullptr),
      m_pCurrent(nullptr),
      m_idx(0),
      m_nMax(0),
      m_serialize(FALSE),
      m_empty(FALSE),
      m_format(FORMAT_NONE),
      m_pLastElement(nullptr),
      m_depth(0),
      m_spaceCount(1) {}

// The output stream is not deleted: it stays with whoever passed it to SetOutStream.
CMXmlGen::~CMXmlGen() {
  FreeSerializeBlocks();
  delete m_pLastElement;
}

// Hands back the former stream, so a caller can switch output for a while and then restore it.
CMXmlOutStream* CMXmlGen::SetOutStream(CMXmlOutStream* stream) {
  CMXmlOutStream* prev = m_pOut;
  m_pOut = stream;
  return prev;
}

bool CMXmlGen::OnError(EMXmlGenError code, const char* data) {
  if (code == ERROR_NONE) return FALSE;
  // Only the first error is kept, since later ones tend to follow from it; the count still grows.
  // Once it is set, PutText writes nothing and the Do methods return FALSE at once.
  if (m_firstError == ERROR_NONE) m_firstError = code;
  m_errorCount++;
  if (data != nullptr) {
    SysDebugPrintf(MID_EXCEPTION, "XML Generator ERROR [code %d %s] : %s\n", (int)code,
                   ErrorName(code), data);
  } else {
    SysDebugPrintf(MID_EXCEPTION, "XML Generator ERROR [code %d %s] \n", (int)code,
                   ErrorName(code));
  }
  return FALSE;
}

bool CMXmlGen::Fail(EMXmlGenError code, const char* data) {
  OnError(code, data);
  return FALSE;
}

// ---- Formatting -------------------------------------------------------------------------

UINT8 CMXmlGen::Format(UINT8 format) const {
  // A zero format means that the caller has no wish of its own, so the generator's default
  // applies. A nonzero format replaces the default as a whole; the two are not combined.
  if (format == 0 && m_format != FORMAT_NONE) return m_format;
  return format;
}

// Must count exactly the bytes PutHead writes, because the reservation and the element offsets are
// built on it. With a line break before, indentation, m_depth 3 and m_spaceCount 2 it returns 1 +
// 6 = 7.
unsigned CMXmlGen::FormatHeadLength(UINT8 format) const {
  if (format == FORMAT_NONE) return 0;
  unsigned n = 0;
  if (format & FORMAT_LF_BEFORE) n++;
  if ((format & FORMAT_INDENT) && m_depth > 0 && m_spaceCount > 0) {
    n += (unsigned)(m_spaceCount * m_depth);
  }
  return n;
}

unsigned CMXmlGen::FormatTailLength(UINT8 format) const {
  return (format != FORMAT_NONE && (format & FORMAT_LF_AFTER)) ? 1 : 0;
}

void CMXmlGen::PutHead(UINT8 format) {
  if (format == FORMAT_NONE) return;
  if (format & FORMAT_LF_BEFORE) PutText("\n", 1);
  if ((format & FORMAT_INDENT) && m_depth > 0 && m_spaceCount > 0) {
    static const char kBlanks[] = "                                ";  // 32
    unsigned n = (unsigned)(m_spaceCount * m_depth);
    while (n > 0) {
      // Wide indentation goes out in pieces of at most 32 blanks: 70 blanks are written as 32, 32
      // and 6.
      unsigned k = n < 32 ? n : 32;
      PutText(kBlanks, k);
      n -= k;
    }
  }
}

void CMXmlGen::PutTail(UINT8 format) {
  if (format != FORMAT_NONE && (format & FORMAT_LF_AFTER)) PutText("\n", 1);
}

// ---- Reservation and writing --------------------------------------------------------------

unsigned CMXmlGen::Position() {
  // Offset at which the next reserved construct will begin. In serialize mode the sum of the
  // reservations serves as the position, which holds as long as each construct fills its
  // reservation exactly.
  if (m_serialize) return m_totalSize;
  return (m_pOut != nullptr) ? m_pOut->GetDocumentSize() : 0;
}

void CMXmlGen::FreeSerializeBlocks() {
  delete m_pFirst;
  m_pFirst = nullptr;
  m_pCurrent = nullptr;
  m_idx = 0;
  m_nMax = 0;
}

// Reserves room for one whole construct before its first byte is written, so a construct that does
// not fit fails without leaving half a tag in the output. Callers pass the exact length,
// formatting included, and then fill it through PutText.
bool CMXmlGen::AddNewText(unsigned length) {
  if (length == 0) return Fail(ERROR_GENERAL_INTERNAL, nullptr);
  if (!m_serialize) {
    if (m_pOut == nullptr) return Fail(ERROR_OUTSTREAM_MISSING, nullptr);
    if (!m_pOut->IsAvailable((int)length)) return Fail(ERROR_OUTSTREAM_OVERFLOW, nullptr);
    m_totalSize += length;
    return TRUE;
  }
  CMXmlTextList* b = new CMXmlTextList();
  if (b == nullptr) return Fail(ERROR_GENERAL_MEMORY, nullptr);
  // The extra byte holds the terminator that PutText puts behind the text after each write; Get
  // and Serialize measure the blocks with strlen.
  b->m_pText = (char*)XmlEmAlloc((ULONG)length + 1);
  if (b->m_pText == nullptr) {
    delete b;
    return Fail(ERROR_GENERAL_MEMORY, nullptr);
  }
  b->m_pText[0] = 0;
  if (m_pCurrent != nullptr) {
    m_pCurrent->m_pNext = b;
  } else {
    m_pFirst = b;
  }
  m_pCurrent = b;
  // m_idx and m_nMax describe the newest block only. Earlier blocks are finished and are not
  // written to again.
  m_idx = 0;
  m_nMax = length;
  m_totalSize += length;
  return TRUE;
}

void CMXmlGen::PutText(const char* text, unsigned n) {
  // Writing stops silently after the first error, which lets the constructs issue a row of PutText
  // calls and look at m_firstError once at the end.
  if (m_firstError != ERROR_NONE || n == 0) return;
  if (m_serialize) {
    // Running past the reservation means that a length calculation and the writing code disagree,
    // so it is reported as an internal error instead of growing the block.
    if (m_pCurrent == nullptr || m_idx + n > m_nMax) {
      Fail(ERROR_GENERAL_INTERNAL, nullptr);
      return;
    }
    memcpy(m_pCurrent->m_pText + m_idx, text, n);
    m_idx += n;
    m_pCurrent->m_pText[m_idx] = 0;
    return;
  }
  // The stream prints terminated text: pass it through a small buffer.
  char chunk[129];
  while (n > 0) {
    // text need not be terminated after n bytes, as with the runs from PutEscaped, so each piece
    // is copied and terminated here. 300 bytes go out as 128, 128 and 44.
    unsigned k = n < 128 ? n : 128;
    memcpy(chunk, text, k);
    chunk[k] = 0;
    if (m_pOut->Print(chunk) < 0) {
      Fail(ERROR_OUTSTREAM_PRINT, nullptr);
      return;
    }
    text += k;
    n -= k;
  }
}

void CMXmlGen::PutText(const char* text) { PutText(text, (unsigned)strlen(text)); }

// Attribute values: '"' and '&'; character data: '&', '<' and '>'.
static const char* EscapeOf(char c, bool attribute) {
  if (c == '&') return "&amp;";
  if (attribute) return (c == '"') ? "&quot;" : nullptr;
  if (c == '<') return "&lt;";
  if (c == '>') return "&gt;";
  return nullptr;
}

// Has to agree with PutEscaped byte for byte, which is why both ask EscapeOf. The character data
// a<b counts 1 + 4 + 1 = 6.
unsigned CMXmlGen::EscapedLength(const char* text, bool attribute) {
  unsigned n = 0;
  for (const char* p = text; *p; p++) {
    const char* e = EscapeOf(*p, attribute);
    n += (e != nullptr) ? (unsigned)strlen(e) : 1;
  }
  return n;
}

// Writes the stretches between escaped characters in one go. For the character data a<b& it puts
// "a", "&lt;", "b" and "&amp;"; the last run is then empty and PutText ignores it.
void CMXmlGen::PutEscaped(const char* text, bool attribute) {
  const char* run = text;
  const char* p = text;
  for (; *p; p++) {
    const char* e = EscapeOf(*p, attribute);
    if (e == nullptr) continue;
    PutText(run, (unsigned)(p - run));
    PutText(e);
    run = p + 1;
  }
  PutText(run, (unsigned)(p - run));
}

// ---- Constructs ----------------------------------------------------------------------------

bool CMXmlGen::DoXmlDecl(const char* version, const char* encoding, const char* standalone,
                         UINT8 format) {
  if (m_firstError != ERROR_NONE) return FALSE;
  if (version == nullptr) return Fail(ERROR_XMLDECL_VERSION_MISSING, nullptr);
  if (XmlEmStricmp(version, "1.0") != 0) return Fail(ERROR_XMLDECL_VERSION, version);
  if (encoding != nullptr && CXmlEmUtil::IsValidValue(encoding) == 0) {
    return Fail(ERROR_XMLDECL_ENCODING, encoding);
  }
  // A value written in double quotes may not hold one either.
  if (encoding != nullptr && strchr(encoding, '"') != nullptr)
    return Fail(ERROR_XMLDECL_ENCODING, encoding);
  if (standalone != nullptr && XmlEmStricmp(standalone, "yes") != 0 &&
      XmlEmStricmp(standalone, "no") != 0) {
    return Fail(ERROR_XMLDECL_STANDALONE, standalone);
  }
  UINT8 f = Format(format);
  // The constants are the fixed pieces: 5 for "<?xml", 10 for the version attribute up to its
  // opening quote, 1 for the closing quote and 2 for "?>". Version 1.0 alone gives 5 + 10 + 3 + 1
  // + 2 = 21. Any change to the text written below must be repeated in these sums.
  unsigned len =
      FormatHeadLength(f) + 5 + 10 + (unsigned)strlen(version) + 1 + 2 + FormatTailLength(f);
  if (encoding != nullptr) len += 11 + (unsigned)strlen(encoding) + 1;
  if (standalone != nullptr) len += 13 + (unsigned)strlen(standalone) + 1;
  if (!AddNewText(len)) return FALSE;
  PutHead(f);
  PutText("<?xml version=\"");
  PutText(version);
  PutText("\"");
  if (encoding != nullptr) {
    PutText(" encoding=\"");
    PutText(encoding);
    PutText("\"");
  }
  if (standalone != nullptr) {
    PutText(" standalone=\"");
    PutText(standalone);
    PutText("\"");
  }
  PutText("?>");
  PutTail(f);
  return m_firstError == ERROR_NONE;
}

// Writes one construct with the formatting format: open, body, a blank and
// extra when extra is not empty, then close. TRUE while no error is kept.
bool CMXmlGen::PutMarkup(UINT8 format, const char* open, const char* body, const char* extra,
                         const char* close) {
  // An empty extra is treated like NULL, so no stray blank is left before close. The same flag
  // steers both the length and the writing, which keeps them equal.
  bool hasExtra = extra != nullptr && extra[0] != 0;
  unsigned len = FormatHeadLength(format) + (unsigned)strlen(open) + (unsigned)strlen(body) +
                 (hasExtra ? 1 + (unsigned)strlen(extra) : 0) + (unsigned)strlen(close) +
                 FormatTailLength(format);
  if (!AddNewText(len)) return FALSE;
  PutHead(format);
  PutText(open);
  PutText(body);
  if (hasExtra) {
    PutText(" ");
    PutText(extra);
  }
  PutText(close);
  PutTail(format);
  return m_firstError == ERROR_NONE;
}

bool CMXmlGen::DoPi(const char* target, const char* data, UINT8 format) {
  if (m_firstError != ERROR_NONE) return FALSE;
  if (target == nullptr) return Fail(ERROR_PI_PITARGET_MISSING, nullptr);
  // "xml" in any case is reserved: "<?xml ...?>" reads back as a declaration.
  if (target[0] == 0 || !CXmlEmUtil::IsValidName(target) || XmlEmStricmp(target, "xml") == 0) {
    return Fail(ERROR_PI_PITARGET, target);
  }
  if (data != nullptr && CXmlEmUtil::IsValidString(data, "?>") != 1) {
    return Fail(ERROR_PI_INSTRUCTIONS, data);
  }
  return PutMarkup(Format(format), "<?", target, data, "?>");
}

bool CMXmlGen::DoDocType(const char* name, const char* docType, UINT8 format) {
  if (m_firstError != ERROR_NONE) return FALSE;
  if (name == nullptr) return Fail(ERROR_DOCTYPE_NAME_MISSING, nullptr);
  if (name[0] == 0 || !CXmlEmUtil::IsValidName(name)) return Fail(ERROR_DOCTYPE_NAME, name);
  bool hasText = docType != nullptr && docType[0] != 0;
  // The text may carry an internal subset with markup of its own, so angle brackets are allowed
  // when their numbers match: [<!ELEMENT a ANY>] has one of each and passes.
  if (hasText) {
    int lt = 0, gt = 0;
    for (const char* p = docType; *p; p++) {
      if (*p == '<') lt++;
      if (*p == '>') gt++;
    }
    if (lt != gt) return Fail(ERROR_DOCTYPE_DOCTYPE, docType);
  }
  return PutMarkup(Format(format), "<!DOCTYPE ", name, docType, ">");
}

bool CMXmlGen::DoComment(const char* comment, UINT8 format) {
  if (m_firstError != ERROR_NONE) return FALSE;
  if (comment == nullptr) return Fail(ERROR_COMMENT_MISSING, nullptr);
  if (CXmlEmUtil::IsValidString(comment, "-->") != 1) return Fail(ERROR_COMMENT, comment);
  return PutMarkup(Format(format), "<!--", comment, nullptr, "-->");
}

bool CMXmlGen::DoStartElement(const char* name, CMXmlAttribute* attributes, bool bEmpty,
                              UINT8 format) {
  if (m_firstError != ERROR_NONE) return FALSE;
  if (name == nullptr) return Fail(ERROR_STAG_NAME_MISSING, nullptr);
  if (name[0] == 0 || !CXmlEmUtil::IsValidName(name)) return Fail(ERROR_STAG_NAME, name);
  unsigned nameLen = (unsigned)strlen(name);
  unsigned body = 1 + nameLen;
  // This pass checks every attribute and adds up the length before anything is reserved, so a
  // rejected attribute leaves the output untouched. For name a with attribute b="c" body reaches 2
  // + 6 = 8, and the closing bracket makes it 9.
  for (CMXmlAttribute* a = attributes; a != nullptr; a = a->m_pNext) {
    if (a->m_name == nullptr || a->m_name[0] == 0 || !CXmlEmUtil::IsValidName(a->m_name)) {
      return Fail(ERROR_ATTRIBUTE_NAME, a->m_name);
    }
    if (CXmlEmUtil::IsValidValue(a->m_value) == 0) return Fail(ERROR_ATTRIBUTE_VALUE, a->m_value);
    body += 1 + (unsigned)strlen(a->m_name) + 2 + EscapedLength(a->m_value, TRUE) + 1;
  }
  if (bEmpty) {
    body += m_empty ? 2 : 3 + nameLen + 1;
  } else {
    body += 1;
  }
  UINT8 f = Format(format);
  unsigned head = FormatHeadLength(f);
  // Must be read before AddNewText, which in serialize mode already raises the position by the
  // whole construct. The head is added because the span begins at the "<", not at the line break
  // or indentation.
  unsigned start = Position() + head;
  if (!AddNewText(head + body + FormatTailLength(f))) return FALSE;
  PutHead(f);
  PutText("<");
  PutText(name, nameLen);
  for (CMXmlAttribute* a = attributes; a != nullptr; a = a->m_pNext) {
    PutText(" ");
    PutText(a->m_name);
    PutText("=\"");
    PutEscaped(a->m_value, TRUE);
    PutText("\"");
  }
  if (bEmpty) {
    if (m_empty) {
      PutText("/>");
    } else {
      PutText("></");
      PutText(name, nameLen);
      PutText(">");
    }
  } else {
    PutText(">");
  }
  PutTail(f);
  if (m_firstError != ERROR_NONE) return FALSE;
  // An empty element is complete at once: it is neither pushed nor counted in m_depth, and it
  // becomes the last element directly. The end offset is inclusive, so <a/> starting at 10 has
  // body 4 and spans 10 to 13.
  if (bEmpty) {
    CMXmlElement* e = new CMXmlElement();
    if (e == nullptr || !e->SetElement(name, start, start + body - 1)) {
      delete e;
      return Fail(ERROR_GENERAL_MEMORY, nullptr);
    }
    delete m_pLastElement;
    m_pLastElement = e;
    return TRUE;
  }
  // The end offset 0 is a placeholder that DoEndElement fills in. m_depth rises only after the tag
  // is written, so the start tag is indented at its parent's level and the content one level
  // deeper.
  if (!m_elementStack.Push(name, start, 0)) return Fail(ERROR_GENERAL_MEMORY, nullptr);
  m_depth++;
  return TRUE;
}

bool CMXmlGen::DoEndElement(const char* name, UINT8 format) {
  if (m_firstError != ERROR_NONE) return FALSE;
  if (name == nullptr) return Fail(ERROR_ETAG_NAME_MISSING, nullptr);
  if (name[0] == 0 || !CXmlEmUtil::IsValidName(name)) return Fail(ERROR_ETAG_NAME, name);
  CMXmlElement* open = m_elementStack.Top();
  if (open == nullptr) return Fail(ERROR_ETAG_UNEXPECTED, name);
  CMXmlElement* e = nullptr;
  if (open->m_name == nullptr || XmlEmStricmp(open->m_name, name) != 0) {
    // The open element is removed here too, so the stack and m_depth stay in step even though the
    // error stops further output.
    m_elementStack.Pop(&e);
    delete e;
    m_depth--;
    return Fail(ERROR_ETAG_NAME_MISMATCH, name);
  }
  // Popping and lowering m_depth come before the formatting is measured, so the end tag gets the
  // same indentation depth as its start tag. From here on e is off the stack, and each early
  // return has to delete it.
  m_elementStack.Pop(&e);
  m_depth--;
  UINT8 f = Format(format);
  unsigned nameLen = (unsigned)strlen(name);
  unsigned head = FormatHeadLength(f);
  // Offset of the closing bracket, the last byte of the element. </a> written at position 10
  // without a head gives 10 + 2 + 1 = 13.
  unsigned gtOffset = Position() + head + 2 + nameLen;
  if (!AddNewText(head + 3 + nameLen + FormatTailLength(f))) {
    delete e;
    return FALSE;
  }
  PutHead(f);
  PutText("</");
  PutText(name, nameLen);
  PutText(">");
  PutTail(f);
  if (m_firstError != ERROR_NONE) {
    delete e;
    return FALSE;
  }
  // The record still holds the start offset from DoStartElement, so it now spans the whole
  // element. Ownership passes to m_pLastElement, which thus describes the element closed most
  // recently.
  e->m_end = gtOffset;
  delete m_pLastElement;
  m_pLastElement = e;
  return TRUE;
}

bool CMXmlGen::DoCharacters(const char* data, UINT8 format) {
  if (m_firstError != ERROR_NONE) return FALSE;
  if (data == nullptr) return Fail(ERROR_CHARACTERS_DATA_MISSING, nullptr);
  if (CXmlEmUtil::IsValidString(data, "]]>") != 1) return Fail(ERROR_CHARACTERS_DATA, data);
  // The format is used as given, without Format(), so the default formatting does not slip line
  // breaks or blanks into an element's text. DoCData does the same.
  unsigned len = FormatHeadLength(format) + EscapedLength(data, FALSE) + FormatTailLength(format);
  if (len == 0) return TRUE;  // nothing to write
  if (!AddNewText(len)) return FALSE;
  PutHead(format);
  PutEscaped(data, FALSE);
  PutTail(format);
  return m_firstError == ERROR_NONE;
}

bool CMXmlGen::DoCData(const char* data, UINT8 format) {
  if (m_firstError != ERROR_NONE) return FALSE;
  if (data == nullptr) return Fail(ERROR_CDATA_DATA_MISSING, nullptr);
  if (CXmlEmUtil::IsValidString(data, "]]>") != 1) return Fail(ERROR_CDATA_DATA, data);
  return PutMarkup(format, "<![CDATA[", data, nullptr, "]]>");
}

bool CMXmlGen::DoElement(const char* name, CMXmlAttribute* attributes, const char* data,
                         UINT8 format) {
  if (m_firstError != ERROR_NONE) return FALSE;
  if (data == nullptr && m_empty) return DoStartElement(name, attributes, TRUE, format);
  UINT8 saved = m_format;
  // The default is switched off for the parts of this element. Otherwise a half of the format that
  // comes out as zero would be replaced by the default in Format().
  m_format = FORMAT_NONE;
  // The low four bits go with the start tag and the high four with the end tag, so nothing is put
  // between the tags and the data: 0x13 splits into 0x03 and 0x10.
  UINT8 head = (format == FORMAT_NONE) ? FORMAT_NONE : (UINT8)(format & 0x0F);
  UINT8 tail = (format == FORMAT_NONE) ? FORMAT_NONE : (UINT8)(format & 0xF0);
  // Without data the element is written with no content between its tags.
  bool ok = DoStartElement(name, attributes, FALSE, head) &&
            (data == nullptr || DoCharacters(data, 0)) && DoEndElement(name, tail);
  m_format = saved;
  return ok;
}

bool CMXmlGen::DoElement(const char* name, CMXmlAttribute* attributes, const unsigned char* bytes,
                         int n, UINT8 format) {
  if (m_firstError != ERROR_NONE) return FALSE;
  if (n < 0 || (bytes == nullptr && n > 0)) return Fail(ERROR_CHARACTERS_DATA_MISSING, nullptr);
  // The bytes travel as base64 text. Since text is not NULL past the check below, the element is
  // written as a start tag and an end tag even for n == 0 with m_empty set.
  int size = CXmlEmBase64::GuessEncodedSize(n);
  char* text = (char*)XmlEmAlloc((ULONG)size + 1);
  if (text == nullptr) return Fail(ERROR_GENERAL_MEMORY, nullptr);
  CXmlEmBase64::Encode(bytes, n, text, size);
  text[size] = 0;
  bool ok = DoElement(name, attributes, text, format);
  XmlEmFree(text);
  return ok;
}

// ---- Results ----------------------------------------------------------------------------

bool CMXmlGen::GetLastElement(CMXmlElement* out) {
  // Fails until a first element has been completed. The caller's record receives its own copy of
  // the name, so it stays valid when a later element replaces m_pLastElement.
  if (out == nullptr || m_pLastElement == nullptr) return FALSE;
  return out->SetElement(m_pLastElement->m_name, m_pLastElement->m_start, m_pLastElement->m_end);
}

unsigned CMXmlGen::GetTotalSize() {
  if (m_serialize) return m_totalSize;
  if (m_pOut == nullptr) {
    SysDebugPrintf(MID_XMLPARSER, "GetTotalSize(): Out Stream was not set.\n");
    return 0;
  }
  return m_pOut->GetDocumentSize();
}

char* CMXmlGen::Get(int start, int end) {
  if (!m_serialize) {
    if (m_pOut == nullptr) {
      SysDebugPrintf(MID_XMLPARSER, "CMXmlGen::Get(): Out Stream was not set.\n");
      return nullptr;
    }
    return m_pOut->Get(start, end);
  }
  // Both offsets are inclusive: with 10 bytes in total the largest valid end is 9. They fit the
  // offsets of GetLastElement, so its start and end cut out exactly that element.
  if (start < 0 || end < start || (unsigned)end >= m_totalSize) {
    SysDebugPrintf(MID_XMLPARSER, "CMXmlGen::Get(): invalid Start-End offset\n");
    return nullptr;
  }
  unsigned len = (unsigned)(end - start + 1);
  char* out = (char*)XmlEmAlloc(len + 1);
  if (out == nullptr) return nullptr;
  unsigned pos = 0, w = 0;
  for (CMXmlTextList* b = m_pFirst; b != nullptr && w < len; b = b->m_pNext) {
    unsigned blen = (unsigned)strlen(b->m_pText);
    // Blocks that end before start are passed over. With blocks of 4 and 6 bytes, Get(2, 6) wants
    // 5 bytes: it takes 2 from offset 2 of the first block, then the second block's 6 are cut down
    // to 3.
    if (pos + blen > (unsigned)start) {
      unsigned from = ((unsigned)start > pos) ? (unsigned)start - pos : 0;
      unsigned k = blen - from;
      if (k > len - w) k = len - w;
      memcpy(out + w, b->m_pText + from, k);
      w += k;
    }
    pos += blen;
  }
  out[w] = 0;
  return out;
}

// ---- Serialize mode ----------------------------------------------------------------------

void CMXmlGen::StartSerialize() {
  // Blocks of an earlier run are dropped and offsets begin at 0 again. Open elements, m_depth and
  // a kept error are not touched.
  FreeSerializeBlocks();
  m_serialize = TRUE;
  m_totalSize = 0;
}

unsigned CMXmlGen::Serialize(char* buffer) {
  if (m_pFirst == nullptr) {
    SysDebugPrintf(MID_XMLPARSER, "There is no Generation block.\n");
    return 0;
  }
  if (m_pCurrent != nullptr) m_pCurrent->m_pText[m_idx] = 0;
  unsigned done = 0;
  // A given buffer must hold GetTotalSize() bytes; no terminator is added. With NULL the blocks go
  // to the output stream instead. The blocks are kept in both cases, so the call can be repeated
  // until EndSerialize.
  if (buffer != nullptr) {
    for (CMXmlTextList* b = m_pFirst; b != nullptr; b = b->m_pNext) {
      unsigned len = (unsigned)strlen(b->m_pText);
      memcpy(buffer + done, b->m_pText, len);
      done += len;
    }
  } else {
    if (m_pOut == nullptr) {
      SysDebugPrintf(MID_XMLPARSER, "Out Stream was not set.\n");
      return 0;
    }
    for (CMXmlTextList* b = m_pFirst; b != nullptr; b = b->m_pNext) {
      int r = m_pOut->Print(b->m_pText);
      if (r < 0) {
        SysDebugPrintf(MID_XMLPARSER, "Print out error.. skip..\n");
        // A block that fails to print is left out and the next one is still tried, so the caller
        // learns of the gap only from a return value below GetTotalSize().
        continue;
      }
      done += (unsigned)r;
    }
  }
  if (done != m_totalSize) {
    SysDebugPrintf(MID_XMLPARSER,
                   "Size mismatch between serialized size and internal size.. skip..\n");
  }
  return done;
}

// Discards the collected text, so Serialize or Get must come first. Afterwards constructs go
// straight to the stream again and positions follow its document size.
void CMXmlGen::EndSerialize() {
  FreeSerializeBlocks();
  m_serialize = FALSE;
  m_totalSize = 0;
}
