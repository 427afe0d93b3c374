// The text XML parser: scanning, the prolog, elements with their attributes
// and content, character data and its references, name replacement,
// identifier capture, nested handlers and error reports.
//
// Relies on the library's source, element and handler classes, the traced
// allocator (the string arena's chunks, recycled records, the text scratch
// buffer) and the system base's debug print. Recursion follows element
// nesting and is bounded by XML_PARSER_MAX_DEPTH.
//
// Strings live in the parser's arena: an element's name and attributes from
// its start tag to the end of its end tag, a comment's, PI's, CDATA's or
// declaration's strings for its callback. Each reading function releases
// what it took when it returns, so the arena grows only with the nesting
// depth, and its chunks serve the next document too.
#include "XmlEmParser.h"

#include <cstring>

#include "SysBase.h"
#include "XmlEmOwned.h"
#include "XmlEmUtil.h"

// ---- Replacement tables -----------------------------------------------------------

static const SMStringPair s_repRoapRoPayload[] = {
    {"mac", "ds:Signature"},         {"rights", "o-ex:rights"}, {"signature", "ds:Signature"},
    {"encKey", "xenc:EncryptedKey"}, {nullptr, nullptr},
};
static const SMStringPair s_repRoapTrigger[] = {
    {"signature", "ds:Signature"},
    {"encKey", "xenc:EncryptedKey"},
    {nullptr, nullptr},
};
const SMStringPair* const xml_StringReplacement_List[REP_MAX] = {s_repRoapRoPayload,
                                                                 s_repRoapTrigger};

using xmlem::OwnedAttrs;

// ---- Character classes -----------------------------------------------------------------

enum : unsigned char { CC_NAME_START = 1, CC_NAME_STOP = 2, CC_SPACE = 4 };

struct CharClasses {
  unsigned char c[256];
};

// A name starts with ':', '_', a letter or a byte from 0x80; it ends at the
// first byte of 0x00-0x2C, 0x2F, 0x3B-0x40, 0x5B-0x5E, 0x60 or 0x7B-0x7E.
static constexpr CharClasses MakeCharClasses() {
  CharClasses t{};
  for (int c = 0; c < 256; c++) {
    unsigned char k = 0;
    if (c == ':' || c == '_' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 0x80)
      k |= CC_NAME_START;
    if (c <= 0x2C || c == 0x2F || (c >= 0x3B && c <= 0x40) || (c >= 0x5B && c <= 0x5E) ||
        c == 0x60 || (c >= 0x7B && c <= 0x7E))
      k |= CC_NAME_STOP;
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') k |= CC_SPACE;
    t.c[c] = k;
  }
  return t;
}
static constexpr CharClasses kCharClasses = MakeCharClasses();

static inline bool IsNameStartByte(int c) {
  return (kCharClasses.c[c & 0xFF] & CC_NAME_START) != 0;
}
static inline bool IsNameStop(int c) { return (kCharClasses.c[c & 0xFF] & CC_NAME_STOP) != 0; }
static inline bool IsSpaceByte(unsigned char c) { return (kCharClasses.c[c] & CC_SPACE) != 0; }

static inline int LowerByte(int c) { return (c >= 'A' && c <= 'Z') ? c + 32 : c; }

// Text read up to a terminator may hold tab, LF, CR and bytes 0x20 and above.
static inline bool IsTextByte(int c) { return c == '\t' || c == '\n' || c == '\r' || c >= 0x20; }

// ---- Handler set ----------------------------------------------------------------------

CMXmlParserHandlerSet::~CMXmlParserHandlerSet() {
  CMXmlParserHandlerSet* p = m_pNext;
  m_pNext = nullptr;
  while (p != nullptr) {
    CMXmlParserHandlerSet* next = p->m_pNext;
    p->m_pNext = nullptr;
    delete p;
    p = next;
  }
}

bool CMXmlParserHandlerSet::Push(CMXmlHandler* doc, CMXmlParserErrorHandler* err) {
  if (doc == nullptr) return FALSE;
  if (m_docHandler != nullptr) {
    CMXmlParserHandlerSet* node = new CMXmlParserHandlerSet();
    if (node == nullptr) return FALSE;
    node->m_docHandler = m_docHandler;
    node->m_errHandler = m_errHandler;
    node->m_pNext = m_pNext;
    m_pNext = node;
  }
  m_docHandler = doc;
  m_errHandler = err;
  return TRUE;
}

bool CMXmlParserHandlerSet::Pop() {
  CMXmlParserHandlerSet* node = m_pNext;
  if (node == nullptr) return FALSE;
  m_docHandler = node->m_docHandler;
  m_errHandler = node->m_errHandler;
  m_pNext = node->m_pNext;
  node->m_pNext = nullptr;
  delete node;
  return TRUE;
}

bool CMXmlHandler::ParseElementContent(CMXmlHandler* handler, CMXmlParserErrorHandler* errHandler,
                                       const char* name, CMXmlAttribute* attributes) {
  if (m_pParser == nullptr) {
    SysDebugPrintf(MID_XMLPARSER, "Document Handler does not have parser.\n");
    return FALSE;
  }
  return m_pParser->ParseContent(handler, errHandler, name, attributes);
}

// ---- Construction ---------------------------------------------------------------------

CMXmlParser::CMXmlParser()
    : m_src(nullptr),
      m_buf(nullptr),
      m_pIdStorage(nullptr),
      m_firstError(ERROR_NONE),
      m_skipWhitespace(TRUE),
      m_emptyElement(FALSE),
      m_failed(FALSE),
      m_depth(0),
      m_stringPair(nullptr),
      m_tempInUse(FALSE),
      m_pFreeElements(nullptr),
      m_pText(nullptr),
      m_textCap(0),
      m_arenaFirst(nullptr),
      m_arenaCur(nullptr),
      m_arenaUsed(0) {
  m_temp.m_nameBorrowed = TRUE;  // it shares the current element's name
}

// A chunk of the string arena; the bytes follow the header.
struct CMXmlParser::ArenaChunk {
  ArenaChunk* next;
  unsigned cap;
  char* Bytes() { return (char*)(this + 1); }
};

CMXmlParser::~CMXmlParser() {
  m_temp.m_name = nullptr;  // borrowed, never owned
  m_temp.m_pNext = nullptr;
  m_elementStack.Clear();
  delete m_pFreeElements;  // deletes the whole free list
  XmlEmFree(m_pText);
  while (m_arenaFirst != nullptr) {
    ArenaChunk* next = m_arenaFirst->next;
    XmlEmFree(m_arenaFirst);
    m_arenaFirst = next;
  }
}

// n bytes from the arena: the rest of the current chunk, else the next
// chunk (kept from an earlier parse when it is large enough, else a new one
// twice the size of the current, put in front of it). NULL (reported) when
// no chunk can be allocated.
char* CMXmlParser::ArenaAlloc(unsigned n) {
  ArenaChunk* cur = m_arenaCur;
  if (cur != nullptr && cur->cap - m_arenaUsed >= n) {
    char* p = cur->Bytes() + m_arenaUsed;
    m_arenaUsed += n;
    return p;
  }
  ArenaChunk* next = (cur != nullptr) ? cur->next : m_arenaFirst;
  if (next == nullptr || next->cap < n) {
    unsigned cap = (cur != nullptr) ? cur->cap * 2 : 4096;
    if (cap < n) cap = n;
    ArenaChunk* c = (ArenaChunk*)XmlEmAlloc((ULONG)(sizeof(ArenaChunk) + cap));
    if (c == nullptr) {
      Fail(ERROR_GENERAL_MEMORY);
      return nullptr;
    }
    c->next = next;
    c->cap = cap;
    if (cur != nullptr) {
      cur->next = c;
    } else {
      m_arenaFirst = c;
    }
    next = c;
  }
  m_arenaCur = next;
  m_arenaUsed = n;
  return next->Bytes();
}

char* CMXmlParser::ArenaDup(const char* s) {
  size_t n = strlen(s);
  char* p = ArenaAlloc((unsigned)n + 1);
  if (p != nullptr) memcpy(p, s, n + 1);
  return p;
}

// Pushes a record (recycled when one is free) named by the source bytes at
// nameStart, passed through the replacement table. When the table replaces
// the name, *written receives a copy of the name as written (the caller
// frees it); otherwise it stays NULL.
bool CMXmlParser::PushElement(unsigned nameStart, unsigned nameLen, unsigned start, unsigned end,
                              char** written) {
  *written = nullptr;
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
  e->m_name = CopySpan(nameStart, nameLen);
  bool ok = e->m_name != nullptr;
  const char* rep = ok ? Replace(e->m_name) : nullptr;
  if (ok && rep != e->m_name) {
    // Both strings are the arena's, the written one taken first.
    *written = e->m_name;
    e->m_name = ArenaDup(rep);
    ok = e->m_name != nullptr;
  }
  if (!ok) {
    e->m_pNext = m_pFreeElements;
    m_pFreeElements = e;
    return FALSE;
  }
  e->m_start = start;
  e->m_end = end;
  e->m_pNext = m_elementStack.m_pTop;
  m_elementStack.m_pTop = e;
  return TRUE;
}

// Pops the top record and keeps it for reuse (its name is the arena's).
void CMXmlParser::PopElement() {
  CMXmlElement* e = nullptr;
  if (!m_elementStack.Pop(&e)) return;
  e->m_pNext = m_pFreeElements;
  m_pFreeElements = e;
}

// Scratch buffer of at least len + 1 bytes; NULL (reported) on failure.
char* CMXmlParser::TextBuffer(unsigned len) {
  if (len + 1 > m_textCap) {
    unsigned cap = (m_textCap == 0) ? 256 : m_textCap;
    while (cap < len + 1) cap *= 2;
    char* p = (char*)XmlEmAlloc(cap);
    if (p == nullptr) {
      Fail(ERROR_GENERAL_MEMORY);
      return nullptr;
    }
    XmlEmFree(m_pText);
    m_pText = p;
    m_textCap = cap;
  }
  return m_pText;
}

CMXmlSource* CMXmlParser::SetXmlSource(CMXmlSource* src) {
  CMXmlSource* prev = m_src;
  m_src = src;
  m_buf = dynamic_cast<CMXmlSourceBuffer*>(src);
  return prev;
}

bool CMXmlParser::SetReplacementTable(int table) {
  if (table == REP_UNDEFINE) {
    m_stringPair = nullptr;
    return TRUE;
  }
  if (table < 0 || table >= REP_MAX) return FALSE;
  m_stringPair = xml_StringReplacement_List[table];
  return TRUE;
}

const char* CMXmlParser::Replace(const char* name) const {
  if (m_stringPair == nullptr || name == nullptr) return name;
  for (const SMStringPair* p = m_stringPair; p->name != nullptr; p++) {
    if (strcmp(p->name, name) == 0) return p->rep_name;
  }
  return name;
}

// ---- Byte access ----------------------------------------------------------------------

inline int CMXmlParser::Peek() {
  if (m_buf != nullptr) {
    return (m_buf->m_idx < m_buf->m_size) ? (unsigned char)m_buf->m_doc[m_buf->m_idx] : 0;
  }
  return (unsigned char)m_src->PeekCh();
}

inline int CMXmlParser::Next() {
  if (m_buf != nullptr) {
    return (m_buf->m_idx < m_buf->m_size) ? (unsigned char)m_buf->m_doc[m_buf->m_idx++] : 0;
  }
  return (unsigned char)m_src->GetCh();
}

inline unsigned CMXmlParser::Offset() {
  return (m_buf != nullptr) ? m_buf->m_idx : m_src->GetOffset();
}

bool CMXmlParser::SetOffset(unsigned off) {
  unsigned cur = Offset();
  if (off <= cur) return m_src->RollBack(cur - off);
  return m_src->Skip(off - cur);
}

// Byte k positions ahead (0 = next), or 0 past the end; the position is kept.
int CMXmlParser::PeekAt(unsigned k) {
  if (m_buf != nullptr) {
    unsigned i = m_buf->m_idx + k;
    return (i >= m_buf->m_idx && i < m_buf->m_size) ? (unsigned char)m_buf->m_doc[i] : 0;
  }
  unsigned start = m_src->GetOffset();
  int c = 0;
  for (unsigned i = 0; i <= k; i++) {
    c = (unsigned char)m_src->GetCh();
    if (c == 0) break;
  }
  m_src->RollBack(m_src->GetOffset() - start);
  return c;
}

void CMXmlParser::SkipSpace() {
  if (m_buf != nullptr) {
    const char* doc = m_buf->m_doc;
    unsigned i = m_buf->m_idx, size = m_buf->m_size;
    while (i < size && IsSpaceByte((unsigned char)doc[i])) i++;
    m_buf->m_idx = i;
    return;
  }
  while (XmlEmIsSpace(Peek())) Next();
}

EMParserScanType CMXmlParser::ScanType() {
  int c0 = Peek();
  if (c0 == 0) return TYPE_UNEXPECTED_EOF;
  if (c0 != '<') return XmlEmIsSpace(c0) ? TYPE_WHITE_SPACE : TYPE_CHARACTERS;
  int c1 = PeekAt(1);
  if (c1 == '!') {
    int c2 = PeekAt(2);
    if (c2 == '-') return TYPE_COMMENT;
    if (c2 == 'D') return TYPE_DOC_TYPE;
    if (c2 == '[') return TYPE_CDATA;
    return TYPE_SYNTAX_ERROR;
  }
  if (c1 == '/') return TYPE_END_ELEMENT;
  if (c1 == '?') {
    if ((PeekAt(2) | 0x20) == 'x' && (PeekAt(3) | 0x20) == 'm' && (PeekAt(4) | 0x20) == 'l' &&
        XmlEmIsSpace(PeekAt(5))) {
      return TYPE_XML_DECL;
    }
    return TYPE_PI;
  }
  return TYPE_START_ELEMENT;
}

// ---- Errors ---------------------------------------------------------------------------

void CMXmlParser::OnError(EMXmlParserError code) {
  if (m_firstError == ERROR_NONE) m_firstError = code;
  m_failed = TRUE;
  if (m_hdr.m_errHandler != nullptr) m_hdr.m_errHandler->FatalError(code);
  const char* name = XmlParserErrorName(code);
  SysDebugPrintf(MID_EXCEPTION, "code %d: %s XML PARSE ERROR\n", (int)code, name);
  if (m_src == nullptr) return;
  // Up to 50 bytes before the position and the rest of 100 from it on.
  unsigned pos = m_src->GetOffset();
  unsigned before = (pos < 50) ? pos : 50;
  char pre[51];
  char post[101];
  unsigned np = 0, nq = 0;
  if (m_src->RollBack(before)) {
    for (; np < before; np++) pre[np] = m_src->GetCh();
  }
  pre[np] = 0;
  while (np + nq < 100) {
    unsigned o = m_src->GetOffset();
    char c = m_src->GetCh();
    if (m_src->GetOffset() == o || c == 0) break;
    post[nq++] = c;
  }
  post[nq] = 0;
  SetOffset(pos);
  SysDebugPrintf(MID_EXCEPTION, "[%s]%s[%s]\n", pre, name, post);
}

bool CMXmlParser::Fail(EMXmlParserError code) {
  OnError(code);
  return FALSE;
}

// A handler's answer: FALSE stops the parse with ERROR_GENERAL_CONTENTS,
// unless an error was already reported from inside the callback (a nested
// parse), which is not reported twice.
bool CMXmlParser::CallbackResult(bool ok) {
  if (ok) return TRUE;
  if (!m_failed) OnError(ERROR_GENERAL_CONTENTS);
  return FALSE;
}

// ---- Strings --------------------------------------------------------------------------

// Compares a fixed string at the current position byte by byte.
bool CMXmlParser::ExpectString(const char* s, bool anyCase) {
  for (; *s; s++) {
    int c = Peek();
    if (c == 0) return Fail(ERROR_UNEXPECTED_EOF);
    int want = (unsigned char)*s;
    bool same = anyCase ? (LowerByte(c) == LowerByte(want)) : (c == want);
    if (!same) return Fail(ERROR_UNEXPECTED_TAGCHAR);
    Next();
  }
  return TRUE;
}

char* CMXmlParser::CopySpan(unsigned start, unsigned len) {
  char* s = ArenaAlloc(len + 1);
  if (s == nullptr) return nullptr;
  if (m_buf != nullptr) {
    memcpy(s, m_buf->m_doc + start, len);
  } else {
    unsigned here = Offset();
    SetOffset(start);
    for (unsigned i = 0; i < len; i++) s[i] = (char)Next();
    SetOffset(here);
  }
  s[len] = 0;
  return s;
}

bool CMXmlParser::ReadNameSpan(unsigned* start, unsigned* len) {
  int c = Peek();
  if (c == 0) return Fail(ERROR_UNEXPECTED_EOF);
  if (!IsNameStartByte(c)) return Fail(ERROR_INVALID_NAMESTRING);
  *start = Offset();
  Next();
  if (m_buf != nullptr) {
    const char* doc = m_buf->m_doc;
    unsigned i = m_buf->m_idx, size = m_buf->m_size;
    while (i < size && doc[i] != 0 && !IsNameStop((unsigned char)doc[i])) i++;
    m_buf->m_idx = i;
  } else {
    while (Peek() != 0 && !IsNameStop(Peek())) Next();
  }
  if (Peek() == 0) return Fail(ERROR_UNEXPECTED_EOF);
  *len = Offset() - *start;
  return TRUE;
}

bool CMXmlParser::ReadName(char** out) {
  *out = nullptr;
  unsigned start, len;
  if (!ReadNameSpan(&start, &len)) return FALSE;
  *out = CopySpan(start, len);
  return *out != nullptr;
}

// The character a numeric reference at s ("&#" digits ";" or "&#x" hex
// digits ";") stands for, and the reference's length in *len; 0 when s
// holds no such reference or it names no character an XML document may
// hold (tab, LF, CR, 0x20-0xD7FF, 0xE000-0xFFFD, 0x10000-0x10FFFF).
static UINT32 NumericReference(const char* s, unsigned* len) {
  unsigned i = 2;
  const bool hex = s[2] == 'x';
  if (hex) i++;
  const unsigned first = i;
  UINT32 cp = 0;
  for (;; i++) {
    const char c = s[i];
    UINT32 d;
    if (c >= '0' && c <= '9') {
      d = (UINT32)(c - '0');
    } else if (hex && ((c | 0x20) >= 'a' && (c | 0x20) <= 'f')) {
      d = (UINT32)((c | 0x20) - 'a' + 10);
    } else {
      break;
    }
    cp = cp * (hex ? 16 : 10) + d;
    if (cp > 0x10FFFF) return 0;
  }
  if (i == first || s[i] != ';') return 0;
  const bool allowed = cp == 0x9 || cp == 0xA || cp == 0xD || (cp >= 0x20 && cp <= 0xD7FF) ||
                       (cp >= 0xE000 && cp <= 0xFFFD) || cp >= 0x10000;
  if (!allowed) return 0;
  *len = i + 1;
  return cp;
}

// Writes cp as UTF-8 at w and returns the byte after it.
static char* PutUtf8(char* w, UINT32 cp) {
  if (cp < 0x80) {
    *w++ = (char)cp;
  } else if (cp < 0x800) {
    *w++ = (char)(0xC0 | (cp >> 6));
    *w++ = (char)(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    *w++ = (char)(0xE0 | (cp >> 12));
    *w++ = (char)(0x80 | ((cp >> 6) & 0x3F));
    *w++ = (char)(0x80 | (cp & 0x3F));
  } else {
    *w++ = (char)(0xF0 | (cp >> 18));
    *w++ = (char)(0x80 | ((cp >> 12) & 0x3F));
    *w++ = (char)(0x80 | ((cp >> 6) & 0x3F));
    *w++ = (char)(0x80 | (cp & 0x3F));
  }
  return w;
}

// Replaces, in place, the five predefined references ("&lt;", "&gt;",
// "&amp;", "&quot;", "&apos;", their names in any letter case) and the
// numeric character references (written as UTF-8; never longer than the
// reference) in character data and attribute values alike. An ampersand
// that starts none of them, or a numeric reference to a character a
// document may not hold, stays as written.
static void DecodeRefs(char* s) {
  char* w = strchr(s, '&');
  if (w == nullptr) return;
  const char* r = w;
  while (*r) {
    if (*r == '&') {
      static const struct {
        const char* ref;
        unsigned len;
        char c;
      } kNamed[] = {{"&lt;", 4, '<'},
                    {"&gt;", 4, '>'},
                    {"&amp;", 5, '&'},
                    {"&quot;", 6, '"'},
                    {"&apos;", 6, '\''}};
      bool named = FALSE;
      for (const auto& n : kNamed) {
        if (XmlEmStrnicmp(r, n.ref, n.len) == 0) {
          *w++ = n.c;
          r += n.len;
          named = TRUE;
          break;
        }
      }
      if (named) continue;
      unsigned len = 0;
      const UINT32 cp = (r[1] == '#') ? NumericReference(r, &len) : 0;
      if (cp != 0) {
        w = PutUtf8(w, cp);
        r += len;
        continue;
      }
    }
    *w++ = *r++;
  }
  *w = 0;
}

bool CMXmlParser::ReadQuoted(char** out, bool decode) {
  *out = nullptr;
  unsigned start, len;
  if (!ReadQuotedSpan(&start, &len)) return FALSE;
  *out = CopySpan(start, len);
  if (*out == nullptr) return FALSE;
  if (decode) DecodeRefs(*out);
  return TRUE;
}

// Reads a quoted value and gives the span between the quotes; the position
// ends after the closing quote.
bool CMXmlParser::ReadQuotedSpan(unsigned* startOut, unsigned* lenOut) {
  int q = Peek();
  if (q == 0) return Fail(ERROR_UNEXPECTED_EOF);
  if (q != '"' && q != '\'') return Fail(ERROR_INVALID_CHAR_INQUOTED);
  Next();
  unsigned start = Offset();
  if (m_buf != nullptr) {
    const char* doc = m_buf->m_doc;
    unsigned i = start, size = m_buf->m_size;
    while (i < size) {
      char c = doc[i];
      if (c == q || c == '<' || c == 0) break;
      i++;
    }
    m_buf->m_idx = i;
  }
  for (;;) {
    int c = Peek();
    if (c == 0) return Fail(ERROR_UNEXPECTED_EOF);
    if (c == '<') return Fail(ERROR_INVALID_CHAR_INQUOTED);
    if (c == q) break;
    Next();
  }
  *startOut = start;
  *lenOut = Offset() - start;
  Next();  // the closing quote
  return TRUE;
}

// Reads text up to (not including) the terminator and consumes the
// terminator. Control bytes other than tab, LF and CR fail.
bool CMXmlParser::ReadUpTo(const char* terminator, char** out) {
  *out = nullptr;
  unsigned start = Offset();
  int t0 = (unsigned char)terminator[0];
  size_t tlen = strlen(terminator);
  if (m_buf != nullptr) {
    // Fast path to the terminator or the first byte the loop below rejects.
    const char* doc = m_buf->m_doc;
    unsigned i = start, size = m_buf->m_size;
    for (; i < size; i++) {
      unsigned char c = (unsigned char)doc[i];
      if (c == t0 && size - i >= tlen && memcmp(doc + i, terminator, tlen) == 0) break;
      if (!IsTextByte(c)) break;
    }
    m_buf->m_idx = i;
  }
  for (;;) {
    int c = Peek();
    if (c == 0) return Fail(ERROR_UNEXPECTED_EOF);
    if (c == t0) {
      size_t k = 1;
      while (k < tlen && PeekAt((unsigned)k) == (unsigned char)terminator[k]) k++;
      if (k == tlen) break;
    }
    if (!IsTextByte(c)) return Fail(ERROR_INVALID_CHARSTRING);
    Next();
  }
  unsigned end = Offset();
  *out = CopySpan(start, end - start);
  if (*out == nullptr) return FALSE;
  for (size_t k = 0; k < tlen; k++) Next();
  return TRUE;
}

// ---- Temporary span records -----------------------------------------------------------

// Temporary records share the current element's name without copying it;
// the one static record serves every callback unless one is already in use.
bool CMXmlParser::PushTemp(unsigned start, unsigned end, bool* usedStatic) {
  if (!m_tempInUse) {
    m_tempInUse = TRUE;
    *usedStatic = TRUE;
    CMXmlElement* top = m_elementStack.m_pTop;
    m_temp.m_name = (top != nullptr) ? top->m_name : nullptr;
    m_temp.m_start = start;
    m_temp.m_end = end;
    m_temp.m_pNext = top;
    m_elementStack.m_pTop = &m_temp;
    return TRUE;
  }
  *usedStatic = FALSE;
  if (!m_elementStack.Push(nullptr, start, end)) return Fail(ERROR_GENERAL_MEMORY);
  return TRUE;
}

void CMXmlParser::PopTemp(bool usedStatic) {
  if (usedStatic) {
    if (ASSERT(m_elementStack.m_pTop == &m_temp)) m_elementStack.m_pTop = m_temp.m_pNext;
    m_temp.m_name = nullptr;
    m_temp.m_pNext = nullptr;
    m_tempInUse = FALSE;
    return;
  }
  CMXmlElement* e = nullptr;
  if (m_elementStack.Pop(&e)) delete e;
}

// ---- Document ---------------------------------------------------------------------------

bool CMXmlParser::StartParse(CMXmlSource* src, CMXmlHandler* handler,
                             CMXmlParserErrorHandler* err) {
  if (src != nullptr) SetXmlSource(src);
  m_failed = FALSE;
  m_depth = 0;
  m_emptyElement = FALSE;
  m_elementStack.Clear();
  if (handler == nullptr) return Fail(ERROR_GENERAL_INTERNAL);
  if (!m_hdr.Push(handler, err)) return Fail(ERROR_GENERAL_MEMORY);
  bool ok = FALSE;
  if (m_src == nullptr) {
    Fail(ERROR_GENERAL_INIT);
  } else {
    handler->m_pParser = this;
    // A UTF-8 byte order mark at the start of the document is not content.
    if (Offset() == 0 && PeekAt(0) == 0xEF && PeekAt(1) == 0xBB && PeekAt(2) == 0xBF) {
      m_src->Skip(3);
    }
    ok = CallbackResult(handler->OnStartDocument()) && ParseProlog() && ParseElement();
    if (ok && !m_elementStack.IsEmpty()) ok = Fail(ERROR_ETAG_MISMATCH);
    ok = ok && ParseMisc() && CallbackResult(handler->OnEndDocument());
  }
  m_elementStack.Clear();
  m_depth = 0;
  m_emptyElement = FALSE;
  handler->m_pParser = nullptr;
  // The pair pushed for this document is taken off again, so a parser that
  // is reused for many documents does not grow its handler stack.
  if (!m_hdr.Pop()) {
    m_hdr.m_docHandler = nullptr;
    m_hdr.m_errHandler = nullptr;
  }
  return ok;
}

bool CMXmlParser::ParseProlog() {
  for (;;) {
    switch (ScanType()) {
      case TYPE_UNEXPECTED_EOF:
        return Fail(ERROR_UNEXPECTED_EOF);
      case TYPE_WHITE_SPACE:
        SkipSpace();
        break;
      case TYPE_XML_DECL:
        if (!ParseXmlDecl()) return FALSE;
        break;
      case TYPE_DOC_TYPE:
        if (!ParseDocType()) return FALSE;
        break;
      case TYPE_COMMENT:
        if (!ParseComment()) return FALSE;
        break;
      case TYPE_PI:
        if (!ParsePi()) return FALSE;
        break;
      case TYPE_START_ELEMENT:
        return TRUE;
      default:
        return Fail(ERROR_UNEXPECTED_TAGTYPE);
    }
  }
}

bool CMXmlParser::ParseMisc() {
  for (;;) {
    switch (ScanType()) {
      case TYPE_UNEXPECTED_EOF:
        m_src->IsEOF();  // reports a 0 byte that ends the text early
        return TRUE;
      case TYPE_WHITE_SPACE:
        SkipSpace();
        break;
      case TYPE_COMMENT:
        if (!ParseComment()) return FALSE;
        break;
      case TYPE_PI:
        if (!ParsePi()) return FALSE;
        break;
      default:
        return Fail(ERROR_UNEXPECTED_TAGTYPE);
    }
  }
}

// ---- Prolog constructs ------------------------------------------------------------------

bool CMXmlParser::ParseXmlDecl() {
  unsigned start = Offset();
  // Only reached through ScanType, which saw "<?xml" in any case.
  static const char kDecl[] = "<?xml";
  for (unsigned k = 0; k < 5; k++) {
    if (LowerByte(PeekAt(k)) != kDecl[k]) return Fail(ERROR_GENERAL_INTERNAL);
  }
  if (!ExpectString(kDecl, TRUE)) return FALSE;
  SkipSpace();
  ArenaScope strings(this);
  struct {
    char* p = nullptr;
  } version, encoding, standalone;
  bool first = TRUE;
  for (;;) {
    int c = Peek();
    if (c == 0) return Fail(ERROR_UNEXPECTED_EOF);
    if (!first && c == '?') break;
    const char* key;
    decltype(version)* slot;
    int lc = c | 0x20;
    if (first) {
      if (lc != 'v') return Fail(ERROR_XMLDECL);
      key = "version";
      slot = &version;
    } else if (lc == 'e' && encoding.p == nullptr) {
      key = "encoding";
      slot = &encoding;
    } else if (lc == 's' && standalone.p == nullptr) {
      key = "standalone";
      slot = &standalone;
    } else {
      return Fail(ERROR_XMLDECL);
    }
    if (!ExpectString(key, TRUE)) return FALSE;
    SkipSpace();
    if (Peek() != '=') return Fail(Peek() == 0 ? ERROR_UNEXPECTED_EOF : ERROR_ATTR_EQUAL_MISSING);
    Next();
    SkipSpace();
    if (!ReadQuoted(&slot->p, FALSE)) return FALSE;
    SkipSpace();
    first = FALSE;
  }
  if (!ExpectString("?>", FALSE)) return FALSE;
  return CallWithSpan(start, Offset() - 1, [&](CMXmlElement* top) {
    return Handler()->OnXmlDecl(version.p, encoding.p, standalone.p, top);
  });
}

bool CMXmlParser::ParseDocType() {
  unsigned start = Offset();
  if (!ExpectString("<!DOCTYPE", FALSE)) return FALSE;
  SkipSpace();
  ArenaScope strings(this);
  char* name = nullptr;
  char* text = nullptr;
  if (!ReadName(&name)) return FALSE;
  SkipSpace();
  int c = Peek();
  if (c == 0) return Fail(ERROR_UNEXPECTED_EOF);
  if (c != '>') {
    unsigned ts = Offset();
    int depth = 0;
    for (;;) {
      c = Peek();
      if (c == 0) return Fail(ERROR_UNEXPECTED_EOF);
      if (c == '<') depth++;
      if (c == '>' && --depth < 0) break;
      Next();
    }
    text = CopySpan(ts, Offset() - ts);
    if (text == nullptr) return FALSE;
  }
  Next();  // ">"
  return CallWithSpan(start, Offset() - 1,
                      [&](CMXmlElement* top) { return Handler()->OnDocType(name, text, top); });
}

bool CMXmlParser::ParsePi() {
  unsigned start = Offset();
  if (!ExpectString("<?", FALSE)) return FALSE;
  SkipSpace();
  ArenaScope strings(this);
  char* target = nullptr;
  char* data = nullptr;
  if (!ReadName(&target)) return FALSE;
  SkipSpace();
  if (!ReadUpTo("?>", &data)) return FALSE;
  return CallWithSpan(start, Offset() - 1,
                      [&](CMXmlElement* top) { return Handler()->OnPi(target, data, top); });
}

bool CMXmlParser::ParseComment() {
  unsigned start = Offset();
  if (!ExpectString("<!--", FALSE)) return FALSE;
  ArenaScope strings(this);
  char* text = nullptr;
  if (!ReadUpTo("-->", &text)) return FALSE;
  return CallWithSpan(start, Offset() - 1,
                      [&](CMXmlElement* top) { return Handler()->OnComment(text, top); });
}

bool CMXmlParser::ParseCData() {
  unsigned start = Offset();
  if (!ExpectString("<![CDATA[", FALSE)) return FALSE;
  ArenaScope strings(this);
  char* text = nullptr;
  if (!ReadUpTo("]]>", &text)) return FALSE;
  return CallWithSpan(start, Offset() - 1,
                      [&](CMXmlElement* top) { return Handler()->OnCData(text, top); });
}

// ---- Content -------------------------------------------------------------------------------

bool CMXmlParser::ParseCharacters() {
  unsigned start = Offset();
  if (m_buf != nullptr) {
    // Fast path: the next "<" or the 0 byte that ends the text.
    const char* doc = m_buf->m_doc;
    unsigned size = m_buf->m_size;
    const char* lt = (const char*)memchr(doc + start, '<', size - start);
    unsigned stop = (lt != nullptr) ? (unsigned)(lt - doc) : size;
    const char* nul = (const char*)memchr(doc + start, 0, stop - start);
    if (nul != nullptr || lt == nullptr) {
      m_buf->m_idx = (nul != nullptr) ? (unsigned)(nul - doc) : size;
      return Fail(ERROR_UNEXPECTED_EOF);
    }
    m_buf->m_idx = stop;
  } else {
    for (;;) {
      int c = Peek();
      if (c == 0) return Fail(ERROR_UNEXPECTED_EOF);
      if (c == '<') break;
      Next();
    }
  }
  unsigned end = Offset();  // one past the last byte
  unsigned s = start, e = end;
  if (m_skipWhitespace) {
    // Measure the trimmed text without copying the white space.
    SetOffset(start);
    while (s < e && XmlEmIsSpace(Peek())) {
      Next();
      s++;
    }
    if (s == e) return TRUE;  // all white space: no callback
    if (m_buf != nullptr) {
      while (e > s && XmlEmIsSpace((unsigned char)m_buf->m_doc[e - 1])) e--;
    } else {
      unsigned lastNonSpace = s;
      for (unsigned i = s; i < end; i++) {
        if (!XmlEmIsSpace(Next())) lastNonSpace = i + 1;
      }
      e = lastNonSpace;
    }
    SetOffset(end);
  }
  // The text goes to the handler from the parser's scratch buffer. A nested
  // parse started from the callback cannot reach character data of this
  // element again, but the buffer is detached while the callback runs so
  // that any reentry gets a buffer of its own.
  char* text = TextBuffer(e - s);
  if (text == nullptr) return FALSE;
  if (m_buf != nullptr) {
    memcpy(text, m_buf->m_doc + s, e - s);
  } else {
    SetOffset(s);
    for (unsigned i = 0; i < e - s; i++) text[i] = (char)Next();
    SetOffset(end);
  }
  text[e - s] = 0;
  DecodeRefs(text);
  m_pText = nullptr;
  unsigned cap = m_textCap;
  m_textCap = 0;
  xmlem::OwnedText owner;
  owner.p = text;
  return CallWithSpan(start, end - 1, [&](CMXmlElement* top) {
    bool ok = Handler()->OnCharacters(text, top, 0);
    if (m_pText == nullptr) {
      m_pText = owner.p;
      m_textCap = cap;
      owner.p = nullptr;
    }
    return ok;
  });
}

bool CMXmlParser::ParseContentLoop() {
  for (;;) {
    switch (ScanType()) {
      case TYPE_UNEXPECTED_EOF:
        return Fail(ERROR_UNEXPECTED_EOF);
      case TYPE_END_ELEMENT:
        return TRUE;
      case TYPE_WHITE_SPACE:
      case TYPE_CHARACTERS:
        if (!ParseCharacters()) return FALSE;
        break;
      case TYPE_START_ELEMENT:
        if (!ParseElement()) return FALSE;
        break;
      case TYPE_COMMENT:
        if (!ParseComment()) return FALSE;
        break;
      case TYPE_PI:
        if (!ParsePi()) return FALSE;
        break;
      case TYPE_CDATA:
        if (!ParseCData()) return FALSE;
        break;
      default:
        return Fail(ERROR_UNEXPECTED_TAGTYPE);
    }
  }
}

void CMXmlParser::CaptureId(const char* idValue, CMXmlElement* e) {
  // Called with the element record still on the stack.
  if (idValue == nullptr || m_pIdStorage == nullptr || e == nullptr) return;
  if (!m_pIdStorage->Push(idValue, e->m_start, e->m_end)) Fail(ERROR_GENERAL_MEMORY);
}

bool CMXmlParser::ParseElement() {
  if (m_depth >= XML_PARSER_MAX_DEPTH) return Fail(XML_DEPTH_ERROR);
  unsigned start = Offset();
  if (!ExpectString("<", FALSE)) return FALSE;
  SkipSpace();
  // The element's strings (name, attributes, the identifier) stay in the
  // arena until its end tag has been read.
  ArenaScope strings(this);
  char* idValue = nullptr;
  OwnedAttrs attrs;
  CMXmlAttribute* tail = nullptr;
  unsigned ns, nl;
  if (!ReadNameSpan(&ns, &nl)) return FALSE;
  SkipSpace();
  for (;;) {
    int c = Peek();
    if (c == '/' || c == '>') break;
    unsigned as, al, vs, vl;
    if (!ReadNameSpan(&as, &al)) return FALSE;
    SkipSpace();
    c = Peek();
    if (c == 0) return Fail(ERROR_UNEXPECTED_EOF);
    if (c != '=') return Fail(ERROR_ATTR_EQUAL_MISSING);
    Next();
    SkipSpace();
    if (!ReadQuotedSpan(&vs, &vl)) return FALSE;
    SkipSpace();
    // Attribute records (and their string blocks) are recycled from earlier
    // elements; the list owns each record from here on.
    CMXmlAttribute* a = m_attrPool.Take();
    if (a == nullptr) return Fail(ERROR_GENERAL_MEMORY);
    if (attrs.p == nullptr) {
      attrs.p = a;
    } else {
      tail->m_pNext = a;
    }
    tail = a;
    a->m_name = CopySpan(as, al);
    if (a->m_name == nullptr) return FALSE;
    a->m_value = CopySpan(vs, vl);
    if (a->m_value == nullptr) return FALSE;
    DecodeRefs(a->m_value);
    if (m_pIdStorage != nullptr && idValue == nullptr &&
        (XmlEmStricmp(a->m_name, "Id") == 0 || XmlEmStricmp(a->m_name, "o-ex:id") == 0)) {
      SysDebugPrintf(MID_XMLPARSER, "ID type Attribute found [%s]\n", a->m_value);
      idValue = a->m_value;  // the arena keeps it after the record is recycled
    }
    // The first attribute starts the list as read; later ones follow the
    // attribute list's name and value rules (as CMXmlAttribute::Add).
    if (a != attrs.p &&
        (!CXmlEmUtil::IsValidName(a->m_name) || CXmlEmUtil::IsValidValue(a->m_value) == 0)) {
      return Fail(ERROR_ATTRIBUTE);
    }
  }
  bool empty = FALSE;
  if (Peek() == '/') {
    Next();
    int c = Peek();
    if (c == 0) return Fail(ERROR_UNEXPECTED_EOF);
    if (c != '>') return Fail(ERROR_UNEXPECTED_TAGCHAR);
    empty = TRUE;
  }
  Next();  // ">"
  // The element record keeps the name through the replacement table; the
  // handler hears the name as written.
  char* replacedFrom = nullptr;
  if (!PushElement(ns, nl, start, Offset() - 1, &replacedFrom)) return FALSE;
  m_depth++;
  CMXmlElement* top = m_elementStack.Top();
  const char* written = (replacedFrom != nullptr) ? replacedFrom : top->m_name;
  m_emptyElement = empty;
  bool ok = CallbackResult(Handler()->OnStartElement(written, attrs.p, top));
  if (ok && empty) ok = CallbackResult(Handler()->OnEndElement(written, m_elementStack.Top()));
  m_emptyElement = FALSE;
  if (!ok) return FALSE;
  m_attrPool.Give(attrs.p);
  attrs.p = nullptr;
  if (empty) {
    CaptureId(idValue, m_elementStack.Top());
    PopElement();
    m_depth--;
    return !m_failed;
  }
  if (!ParseContentLoop()) return FALSE;
  return ParseEndTag(idValue);
}

bool CMXmlParser::ParseEndTag(char* idValue) {
  if (!ExpectString("</", FALSE)) return FALSE;
  SkipSpace();
  unsigned ns, nlen;
  if (!ReadNameSpan(&ns, &nlen)) return FALSE;
  SkipSpace();
  int c = Peek();
  if (c == 0) return Fail(ERROR_UNEXPECTED_EOF);
  if (c != '>') return Fail(ERROR_UNEXPECTED_TAGCHAR);
  CMXmlElement* top = m_elementStack.Top();
  if (top == nullptr) return Fail(ERROR_ETAG_MISMATCH);
  const char* stored = top->m_name != nullptr ? top->m_name : "";
  // Usually the end tag repeats the stored name byte for byte and needs no
  // copy; otherwise it is read into a string and compared as the rule says.
  ArenaScope strings(this);
  const char* written = stored;
  if (m_buf == nullptr || strlen(stored) != nlen || memcmp(m_buf->m_doc + ns, stored, nlen) != 0) {
    char* name = CopySpan(ns, nlen);
    if (name == nullptr) return FALSE;
    if (XmlEmStricmp(Replace(name), stored) != 0) return Fail(ERROR_ETAG_NAME_MISMATCH);
    written = name;
  } else if (Replace(stored) != stored && XmlEmStricmp(Replace(stored), stored) != 0) {
    // The stored name is itself replaced: it cannot close this element.
    return Fail(ERROR_ETAG_NAME_MISMATCH);
  }
  top->m_end = Offset();
  Next();  // ">"
  if (!CallbackResult(Handler()->OnEndElement(written, top))) return FALSE;
  CaptureId(idValue, m_elementStack.Top());
  PopElement();
  m_depth--;
  return !m_failed;
}

// ---- Nested handlers ------------------------------------------------------------------------

bool CMXmlParser::ParseContent(CMXmlHandler* handler, CMXmlParserErrorHandler* errHandler,
                               const char* name, CMXmlAttribute* attributes) {
  if (m_emptyElement) return Fail(ERROR_GENERAL_CONTENTS);
  if (handler == nullptr) return Fail(ERROR_GENERAL_INIT);
  if (m_src == nullptr || m_elementStack.IsEmpty()) return Fail(ERROR_GENERAL_INIT);
  if (!m_hdr.Push(handler, errHandler)) return Fail(ERROR_GENERAL_MEMORY);
  handler->m_pParser = this;
  CMXmlElement* top = m_elementStack.Top();
  const char* elementName = (name != nullptr) ? name : top->m_name;
  bool ok = CallbackResult(handler->OnStartDocument()) &&
            CallbackResult(handler->OnStartElement(elementName, attributes, top)) &&
            ParseContentLoop() &&
            CallbackResult(handler->OnEndElement(elementName, m_elementStack.Top())) &&
            CallbackResult(handler->OnEndDocument());
  handler->m_pParser = nullptr;
  m_hdr.Pop();
  return ok;
}
