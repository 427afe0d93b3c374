// The XML canonicalizer: line-break normalisation, a strict scanner over the
// normalised copy, namespace scopes for the inclusive and exclusive rules,
// canonical ordering of namespace declarations and attributes, reference
// expansion with canonical escaping, and the built-in namespace lists.
//
// Output order follows W3C Canonical XML 1.0 (and Exclusive XML
// Canonicalization 1.0): namespace declarations sorted by the prefix they
// declare (the default namespace first), then attributes sorted by namespace
// name and local name (attributes without namespace first), compared as
// bytes of UTF-8, which is code-point order. Peers that verify the
// signatures use exactly this order.
// Relies on the library's source, attribute and output-block classes, the
// traced allocator and the system base's debug print.
#include "XmlEmCanonicalizer.h"

#include <algorithm>
#include <cstring>

#include "SysBase.h"
#include "XmlEmOwned.h"
#include "XmlEmUtil.h"

// ---- Built-in namespace lists ------------------------------------------------------------

static const SMStringPair s_nsRoapMessage[] = {
    {"xmlns:roap", "urn:oma:bac:dldrm:roap-1.0"},
    {"xmlns:o-ex", "http://odrl.net/1.1/ODRL-EX"},
    {"xmlns:o-dd", "http://odrl.net/1.1/ODRL-DD"},
    {"xmlns:oma-dd", "http://www.openmobilealliance.com/oma-dd"},
    {"xmlns:ds", "http://www.w3.org/2000/09/xmldsig#"},
    {"xmlns:xenc", "http://www.w3.org/2001/04/xmlenc#"},
    {"xmlns:xsi", "http://www.w3.org/2001/XMLSchema-instance"},
    {nullptr, nullptr},
};
static const SMStringPair s_nsRoapTrigger[] = {
    {"xmlns:roap-trigger", "urn:oma:bac:dldrm:roap-trigger-1.0"},
    {"xmlns:roap", "urn:oma:bac:dldrm:roap-1.0"},
    {"xmlns:ds", "http://www.w3.org/2000/09/xmldsig#"},
    {"xmlns:xenc", "http://www.w3.org/2001/04/xmlenc#"},
    {"xmlns:xsi", "http://www.w3.org/2001/XMLSchema-instance"},
    {nullptr, nullptr},
};
const SMStringPair* const xml_Canonical_DefaultNS_List[NSL_MAX] = {s_nsRoapMessage,
                                                                   s_nsRoapTrigger};

static const char kXmlNamespace[] = "http://www.w3.org/XML/1998/namespace";

using xmlem::OwnedAttrs;
using xmlem::OwnedText;
using xmlem::TextBuf;

// ---- Namespace lists ---------------------------------------------------------------------

// A new row holding copies of name and value; NULL when a copy fails.
static CMXmlAttribute* NewRow(const char* name, const char* value) {
  CMXmlAttribute* row = new CMXmlAttribute(name, value);
  if (row == nullptr || row->m_name == nullptr || row->m_value == nullptr) {
    delete row;
    return nullptr;
  }
  return row;
}

namespace {
// Appends rows to a list at its end without walking the list again for
// each row (a tag may carry thousands of attributes).
struct RowTail {
  CMXmlAttribute** head;
  CMXmlAttribute* last;
  explicit RowTail(CMXmlAttribute** list) : head(list), last(*list) {
    while (last != nullptr && last->m_pNext != nullptr) last = last->m_pNext;
  }
  bool Add(CMXmlAttribute* row) {
    if (row == nullptr) return FALSE;
    if (last == nullptr) {
      *head = row;
    } else {
      last->m_pNext = row;
    }
    last = row;
    return TRUE;
  }
  bool Add(const char* name, const char* value) { return Add(NewRow(name, value)); }
  bool AddMarker() { return Add("", ""); }
};
}  // namespace

static bool IsMarker(const CMXmlAttribute* a) { return a->m_name[0] == 0 && a->m_value[0] == 0; }

// Value of the innermost row of that name, NULL when none.
static const char* Innermost(CMXmlAttribute* list, const char* name) {
  const char* v = nullptr;
  for (CMXmlAttribute* a = list; a != nullptr; a = a->m_pNext) {
    if (!IsMarker(a) && strcmp(a->m_name, name) == 0) v = a->m_value;
  }
  return v;
}

// The innermost row declaring the prefix of plen bytes at prefix ("xmlns:"
// followed by exactly that prefix; "xmlns" itself for the default namespace
// when isDefault), NULL when none. The prefix may be of any length.
static CMXmlAttribute* InnermostDecl(CMXmlAttribute* list, const char* prefix, size_t plen,
                                     bool isDefault) {
  CMXmlAttribute* found = nullptr;
  for (CMXmlAttribute* a = list; a != nullptr; a = a->m_pNext) {
    const char* n = a->m_name;
    bool match = isDefault ? strcmp(n, "xmlns") == 0
                           : strncmp(n, "xmlns:", 6) == 0 && strncmp(n + 6, prefix, plen) == 0 &&
                                 n[6 + plen] == 0;
    if (match && !IsMarker(a)) found = a;
  }
  return found;
}

// Drops the last marker and everything after it.
static void DropLastScope(CMXmlAttribute** list) {
  CMXmlAttribute* beforeMarker = nullptr;
  bool found = FALSE;
  CMXmlAttribute* prev = nullptr;
  for (CMXmlAttribute* a = *list; a != nullptr; prev = a, a = a->m_pNext) {
    if (IsMarker(a)) {
      beforeMarker = prev;
      found = TRUE;
    }
  }
  if (!found) return;
  if (beforeMarker == nullptr) {
    delete *list;
    *list = nullptr;
  } else {
    beforeMarker->SetNext(nullptr);
  }
}

static bool IsNsDecl(const char* name) {
  return strcmp(name, "xmlns") == 0 || strncmp(name, "xmlns:", 6) == 0;
}

// The prefix a declaration declares ("" for the default namespace).
static const char* DeclaredPrefix(const char* declName) {
  return (declName[5] == ':') ? declName + 6 : "";
}

// ---- Canonical ordering ------------------------------------------------------------------

namespace {
struct SortKey {
  const char* uri;    // namespace name ("" for none)
  const char* local;  // local name
};
}  // namespace

namespace {
struct KeyedRow {
  CMXmlAttribute* row;
  SortKey key;
  unsigned index;  // position in the list as given
};
}  // namespace

// Puts the rows of *head in canonical order by key, rows of equal key in the
// order given, and drops a row equal in name and value to an earlier one.
// Each key is computed once (an attribute's key looks its prefix up in the
// scope) and the rows are sorted in n log n comparisons, so a tag with
// thousands of attributes costs no more than reading it. FALSE (the list
// untouched) when the work array cannot be allocated.
static bool SortRows(CMXmlAttribute** head, SortKey (*keyOf)(CMXmlAttribute*, void*), void* ctx) {
  unsigned n = 0;
  for (CMXmlAttribute* a = *head; a != nullptr; a = a->m_pNext) n++;
  if (n == 0) return TRUE;
  KeyedRow* rows = (KeyedRow*)XmlEmAlloc((ULONG)(n * sizeof(KeyedRow)));
  if (rows == nullptr) return FALSE;
  unsigned i = 0;
  for (CMXmlAttribute* a = *head; a != nullptr; a = a->m_pNext, i++) {
    rows[i] = {a, keyOf(a, ctx), i};
  }
  for (i = 0; i < n; i++) rows[i].row->m_pNext = nullptr;
  // Equal rows become neighbours, the first given first; the later ones go.
  std::sort(rows, rows + n, [](const KeyedRow& x, const KeyedRow& y) {
    int c = strcmp(x.row->m_name, y.row->m_name);
    if (c == 0) c = strcmp(x.row->m_value, y.row->m_value);
    return c < 0 || (c == 0 && x.index < y.index);
  });
  unsigned kept = 0;
  for (i = 0; i < n; i++) {
    if (kept > 0 && strcmp(rows[kept - 1].row->m_name, rows[i].row->m_name) == 0 &&
        strcmp(rows[kept - 1].row->m_value, rows[i].row->m_value) == 0) {
      delete rows[i].row;
      continue;
    }
    rows[kept++] = rows[i];
  }
  std::sort(rows, rows + kept, [](const KeyedRow& x, const KeyedRow& y) {
    int c = strcmp(x.key.uri, y.key.uri);
    if (c == 0) c = strcmp(x.key.local, y.key.local);
    return c < 0 || (c == 0 && x.index < y.index);
  });
  for (i = 0; i + 1 < kept; i++) rows[i].row->m_pNext = rows[i + 1].row;
  *head = rows[0].row;
  XmlEmFree(rows);
  return TRUE;
}

static SortKey DeclKey(CMXmlAttribute* a, void*) { return {"", DeclaredPrefix(a->m_name)}; }

static SortKey AttrKey(CMXmlAttribute* a, void* ctx) {
  CMXmlAttribute* avail = (CMXmlAttribute*)ctx;
  const char* colon = strchr(a->m_name, ':');
  if (colon == nullptr) return {"", a->m_name};
  // The namespace name of the prefix; an unresolved prefix sorts by itself.
  size_t plen = (size_t)(colon - a->m_name);
  if (plen == 3 && strncmp(a->m_name, "xml", 3) == 0) return {kXmlNamespace, colon + 1};
  CMXmlAttribute* decl = InnermostDecl(avail, a->m_name, plen, FALSE);
  return {decl != nullptr ? decl->m_value : a->m_name, colon + 1};
}

// ---- Reference expansion and escaping --------------------------------------------------------

static int EncodeUtf8(UINT32 cp, char* out) {
  if (cp < 0x80) {
    out[0] = (char)cp;
    return 1;
  }
  if (cp < 0x800) {
    out[0] = (char)(0xC0 | (cp >> 6));
    out[1] = (char)(0x80 | (cp & 0x3F));
    return 2;
  }
  if (cp < 0x10000) {
    out[0] = (char)(0xE0 | (cp >> 12));
    out[1] = (char)(0x80 | ((cp >> 6) & 0x3F));
    out[2] = (char)(0x80 | (cp & 0x3F));
    return 3;
  }
  out[0] = (char)(0xF0 | (cp >> 18));
  out[1] = (char)(0x80 | ((cp >> 12) & 0x3F));
  out[2] = (char)(0x80 | ((cp >> 6) & 0x3F));
  out[3] = (char)(0x80 | (cp & 0x3F));
  return 4;
}

// Expands the reference at s (which starts with '&') into out; returns the
// length of the reference, 0 when it is not one the canonical form can
// expand (an undeclared entity or a malformed or forbidden character).
static unsigned ExpandReference(const char* s, const char* end, TextBuf* out) {
  static const struct {
    const char* ref;
    char c;
  } kNamed[] = {{"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&quot;", '"'}, {"&apos;", '\''}};
  for (const auto& n : kNamed) {
    size_t k = strlen(n.ref);
    if ((size_t)(end - s) >= k && strncmp(s, n.ref, k) == 0) {
      out->Add(n.c);
      return (unsigned)k;
    }
  }
  if (end - s < 4 || s[1] != '#') return 0;
  const char* p = s + 2;
  bool hex = (*p == 'x');
  if (hex) p++;
  UINT32 cp = 0;
  int digits = 0;
  for (; p < end && *p != ';'; p++, digits++) {
    int d;
    if (*p >= '0' && *p <= '9') {
      d = *p - '0';
    } else if (hex && (*p | 0x20) >= 'a' && (*p | 0x20) <= 'f') {
      d = (*p | 0x20) - 'a' + 10;
    } else {
      return 0;
    }
    cp = cp * (hex ? 16 : 10) + (UINT32)d;
    if (cp > 0x10FFFF) return 0;
  }
  if (p >= end || digits == 0) return 0;
  bool legal = cp == 0x9 || cp == 0xA || cp == 0xD || (cp >= 0x20 && cp <= 0xD7FF) ||
               (cp >= 0xE000 && cp <= 0xFFFD) || (cp >= 0x10000 && cp <= 0x10FFFF);
  if (!legal) return 0;
  char buf[4];
  out->Add(buf, (unsigned)EncodeUtf8(cp, buf));
  return (unsigned)(p + 1 - s);
}

// Expands the references of s..end into plain; in an attribute value
// (blankWhite) a literal tab, LF or CR first becomes a blank. FALSE on a
// malformed reference.
static bool ExpandReferences(const char* s, const char* end, bool blankWhite, TextBuf* plain) {
  for (const char* p = s; p < end;) {
    if (*p == '&') {
      unsigned k = ExpandReference(p, end, plain);
      if (k == 0) return FALSE;
      p += k;
    } else if (blankWhite && (*p == '\t' || *p == '\n' || *p == '\r')) {
      plain->Add(' ');
      p++;
    } else {
      plain->Add(*p++);
    }
  }
  return TRUE;
}

// The escape a character takes in canonical text content (inAttr FALSE) or
// in a canonical attribute value (inAttr TRUE); NULL where it stays literal.
static const char* CanonicalEscape(char c, bool inAttr) {
  switch (c) {
    case '&':
      return "&amp;";
    case '<':
      return "&lt;";
    case '>':
      return inAttr ? nullptr : "&gt;";
    case '"':
      return inAttr ? "&quot;" : nullptr;
    case '\t':
      return inAttr ? "&#x9;" : nullptr;
    case '\n':
      return inAttr ? "&#xA;" : nullptr;
    case '\r':
      return "&#xD;";
    default:
      return nullptr;
  }
}

// Appends plain to out with every character escaped as CanonicalEscape says.
static void AddEscaped(const TextBuf& plain, bool inAttr, TextBuf* out) {
  for (unsigned i = 0; i < plain.n; i++) {
    char c = plain.p[i];
    const char* esc = CanonicalEscape(c, inAttr);
    if (esc != nullptr) {
      out->Add(esc);
    } else {
      out->Add(c);
    }
  }
}

// Text content: references expanded, then '&', '<', '>' and CR escaped.
static bool CanonicalText(const char* s, unsigned n, TextBuf* out) {
  TextBuf plain;
  if (!ExpandReferences(s, s + n, FALSE, &plain)) return FALSE;
  AddEscaped(plain, FALSE, out);
  return !plain.failed && !out->failed;
}

// Attribute value: literal white space becomes a blank, references are
// expanded, then '&', '<', '"', tab, LF and CR escaped.
static bool CanonicalAttrValue(const char* s, TextBuf* out) {
  TextBuf plain;
  if (!ExpandReferences(s, s + strlen(s), TRUE, &plain)) return FALSE;
  AddEscaped(plain, TRUE, out);
  if (plain.n == 0) out->Add("", 0);
  return !plain.failed && !out->failed;
}

// ---- Construction and scanner ----------------------------------------------------------------

CMXmlCanonicalizer::CMXmlCanonicalizer()
    : m_pSrc(nullptr),
      m_pOut(nullptr),
      m_pNorm(nullptr),
      m_exclusive(FALSE),
      m_withComment(FALSE),
      m_state(PP_NONE),
      m_pAvailNS(nullptr),
      m_pDisplayedNS(nullptr),
      m_pNeedDisplayNS(nullptr) {}

CMXmlCanonicalizer::~CMXmlCanonicalizer() { Cleanup(); }

void CMXmlCanonicalizer::Cleanup() {
  delete m_pSrc;
  m_pSrc = nullptr;
  delete m_pOut;
  m_pOut = nullptr;
  XmlEmFree(m_pNorm);
  m_pNorm = nullptr;
  delete m_pAvailNS;
  m_pAvailNS = nullptr;
  delete m_pDisplayedNS;
  m_pDisplayedNS = nullptr;
  delete m_pNeedDisplayNS;
  m_pNeedDisplayNS = nullptr;
}

int CMXmlCanonicalizer::Peek() { return (unsigned char)m_pSrc->PeekCh(); }

int CMXmlCanonicalizer::Next() { return (unsigned char)m_pSrc->GetCh(); }

int CMXmlCanonicalizer::PeekAt(unsigned k) {
  if (!m_pSrc->Skip(k)) return 0;
  int c = Peek();
  m_pSrc->RollBack(k);
  return c;
}

unsigned CMXmlCanonicalizer::SkipSpace() {
  unsigned n = 0;
  while (XmlEmIsSpace(Peek())) {
    Next();
    n++;
  }
  return n;
}

bool CMXmlCanonicalizer::Expect(const char* s) {
  for (; *s; s++) {
    if (Peek() != (unsigned char)*s) return FALSE;
    Next();
  }
  return TRUE;
}

CMXmlCanonicalizer::EMParserScanType CMXmlCanonicalizer::ScanType() {
  int c0 = Peek();
  if (c0 == 0) return ST_EOF;
  if (c0 != '<') return XmlEmIsSpace(c0) ? ST_SPACE : ST_CHAR;
  int c1 = PeekAt(1);
  if (c1 == '!') {
    int c2 = PeekAt(2);
    if (c2 == '-') return ST_COMMENT;
    if (c2 == 'D') return ST_DTD;
    if (c2 == '[') return ST_CDATA;
    return ST_ERROR;
  }
  if (c1 == '/') return ST_ETAG;
  if (c1 == '?') {
    if (PeekAt(2) == 'x' && PeekAt(3) == 'm' && PeekAt(4) == 'l' && XmlEmIsSpace(PeekAt(5))) {
      return ST_DECL;
    }
    return ST_PI;
  }
  return ST_STAG;
}

static inline bool IsNameStop(int c) {
  return c <= 0x2C || c == 0x2F || (c >= 0x3B && c <= 0x40) || (c >= 0x5B && c <= 0x5E) ||
         c == 0x60 || (c >= 0x7B && c <= 0x7E);
}

bool CMXmlCanonicalizer::ReadName(char** out) {
  *out = nullptr;
  unsigned start = m_pSrc->GetOffset();
  int c = Peek();
  bool startOk =
      c == ':' || c == '_' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 0x7F;
  if (!startOk) return FALSE;
  Next();
  while (Peek() != 0 && !IsNameStop(Peek())) Next();
  if (Peek() == 0) return FALSE;
  *out = XmlEmStrndup(m_pNorm + start, m_pSrc->GetOffset() - start);
  return *out != nullptr;
}

bool CMXmlCanonicalizer::ReadQuoted(char** out) {
  *out = nullptr;
  int q = Peek();
  if (q != '"' && q != '\'') return FALSE;
  Next();
  unsigned start = m_pSrc->GetOffset();
  for (;;) {
    int c = Peek();
    if (c == 0 || c == '<') return FALSE;
    if (c == q) break;
    Next();
  }
  *out = XmlEmStrndup(m_pNorm + start, m_pSrc->GetOffset() - start);
  Next();
  return *out != nullptr;
}

bool CMXmlCanonicalizer::ReadUpTo(const char* terminator, char** out) {
  *out = nullptr;
  unsigned start = m_pSrc->GetOffset();
  size_t tlen = strlen(terminator);
  for (;;) {
    int c = Peek();
    if (c == 0) return FALSE;
    if (c == (unsigned char)terminator[0]) {
      size_t k = 1;
      while (k < tlen && PeekAt((unsigned)k) == (unsigned char)terminator[k]) k++;
      if (k == tlen) break;
    }
    if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') return FALSE;
    Next();
  }
  *out = XmlEmStrndup(m_pNorm + start, m_pSrc->GetOffset() - start);
  m_pSrc->Skip((unsigned)tlen);
  return *out != nullptr;
}

bool CMXmlCanonicalizer::Print(const char* text) { return m_pOut->Print(text) >= 0; }

bool CMXmlCanonicalizer::Print(const char* text, unsigned n) {
  TextBuf t;
  t.Add(text, n);
  if (t.failed) return FALSE;
  return n == 0 || m_pOut->Print(t.p) >= 0;
}

// ---- Canonicalize ----------------------------------------------------------------------------

bool CMXmlCanonicalizer::Canonicalize(char*& out, int& outSize, char* in, int inSize,
                                      EMDefaultNS list, EMCanonicalMethod method,
                                      CMXmlAttribute* nsList) {
  out = nullptr;
  outSize = 0;
  switch (method) {
    case CM_C14N:
      m_exclusive = FALSE;
      m_withComment = FALSE;
      break;
    case CM_C14N_COMMENT:
      m_exclusive = FALSE;
      m_withComment = TRUE;
      break;
    case CM_XC14N:
      m_exclusive = TRUE;
      m_withComment = FALSE;
      break;
    case CM_XC14N_COMMENT:
      m_exclusive = TRUE;
      m_withComment = TRUE;
      break;
    default:
      SysDebugPrintf(MID_XMLPARSER, "Invalid Canonicalization Method\n");
      return FALSE;
  }
  if (!REQUIRE(in != NULL || inSize <= 0)) return FALSE;
  Cleanup();
  m_state = PP_START;

  // Line breaks: CR LF and a lone CR both become LF.
  int n = 0;
  while (n < inSize && in[n] != 0) n++;
  m_pNorm = (char*)XmlEmAlloc((ULONG)n + 1);
  if (m_pNorm == nullptr) return FALSE;
  int w = 0;
  for (int i = 0; i < n; i++) {
    if (in[i] == '\r') {
      m_pNorm[w++] = '\n';
      if (i + 1 < n && in[i + 1] == '\n') i++;
    } else {
      m_pNorm[w++] = in[i];
    }
  }
  m_pNorm[w] = 0;
  SysDebugPrintf(MID_XMLPARSER, "LineBreak Nomalization [%d]->[%d]\n", n, w);

  m_pSrc = new CMXmlSourceBuffer(m_pNorm, (unsigned)w, FALSE);
  m_pOut = new CMXmlOutBlock();
  if (m_pSrc == nullptr || m_pOut == nullptr) {
    Cleanup();
    return FALSE;
  }

  // Namespaces in scope around the document.
  bool builtIn = FALSE;
  RowTail initial(m_exclusive ? &m_pAvailNS : &m_pNeedDisplayNS);
  if (list == NSL_UNDEFINE) {
    for (CMXmlAttribute* a = nsList; a != nullptr; a = a->m_pNext) {
      if (a->m_name == nullptr || a->m_value == nullptr || !initial.Add(a->m_name, a->m_value)) {
        Cleanup();
        return FALSE;
      }
    }
  } else if (list == NSL_XC14N_ROAP_MESSAGE || list == NSL_XC14N_ROAP_TRIGGER) {
    builtIn = TRUE;
    for (const SMStringPair* p = xml_Canonical_DefaultNS_List[list]; p->name != nullptr; p++) {
      if (!initial.Add(p->name, p->rep_name)) {
        Cleanup();
        return FALSE;
      }
    }
  } else {
    Cleanup();
    return FALSE;
  }

  bool needListWritten = !m_exclusive && m_pNeedDisplayNS != nullptr;
  m_state = PP_PROLOG;
  bool ok = ParseProlog();
  if (ok) {
    m_state = PP_ELEMENT;
    ok = ParseElement(0);
  }
  if (ok) {
    m_state = PP_MISC;
    ok = ParseMisc();
  }
  if (ok) m_state = PP_END;
  if (ok && builtIn) {
    if (!m_exclusive) {
      ok = !needListWritten || m_pNeedDisplayNS == nullptr;
    } else {
      ok = m_pAvailNS != nullptr;
    }
    delete m_pAvailNS;
    m_pAvailNS = nullptr;
  }
  if (ok) {
    int size = (int)m_pOut->GetDocumentSize();
    char* result = (size > 0) ? m_pOut->GetDocument(nullptr) : (char*)XmlEmAlloc(1);
    if (result == nullptr) {
      ok = FALSE;
    } else {
      if (size == 0) result[0] = 0;
      out = result;
      outSize = size;
      SysDebugPrintf(MID_XMLPARSER, "[%d]=>[%d]:Canonicalization Result\n", inSize, size);
    }
  }
  Cleanup();
  return ok;
}

// ---- Prolog and misc ---------------------------------------------------------------------------

bool CMXmlCanonicalizer::ParseProlog() {
  for (;;) {
    switch (ScanType()) {
      case ST_SPACE:
        SkipSpace();
        break;
      case ST_DECL:
        if (!SkipXmlDecl()) return FALSE;
        break;
      case ST_DTD:
        if (!SkipDocType()) return FALSE;
        break;
      case ST_COMMENT:
        if (!ParseComment(FALSE, TRUE)) return FALSE;
        break;
      case ST_PI:
        if (!ParsePi(FALSE, TRUE)) return FALSE;
        break;
      case ST_STAG:
        return TRUE;
      default:
        return FALSE;
    }
  }
}

bool CMXmlCanonicalizer::ParseMisc() {
  for (;;) {
    switch (ScanType()) {
      case ST_EOF:
        return TRUE;
      case ST_SPACE:
        SkipSpace();
        break;
      case ST_COMMENT:
        if (!ParseComment(TRUE, FALSE)) return FALSE;
        break;
      case ST_PI:
        if (!ParsePi(TRUE, FALSE)) return FALSE;
        break;
      default:
        SysDebugPrintf(MID_XMLPARSER, "UnExpected Tag type\n");
        return FALSE;
    }
  }
}

bool CMXmlCanonicalizer::SkipXmlDecl() {
  if (!Expect("<?xml") || SkipSpace() == 0) return FALSE;
  for (;;) {
    SkipSpace();
    if (Peek() == '?') return Expect("?>");
    OwnedText name, value;
    if (!ReadName(&name.p) || !Expect("=") || !ReadQuoted(&value.p)) return FALSE;
  }
}

bool CMXmlCanonicalizer::SkipDocType() {
  if (!Expect("<!DOCTYPE") || SkipSpace() == 0) return FALSE;
  OwnedText name;
  if (!ReadName(&name.p)) return FALSE;
  // External identifier and internal subset: quoted strings may hold any
  // of "[", "]" and ">".
  int quote = 0;
  bool inSubset = FALSE;
  for (;;) {
    int c = Peek();
    if (c == 0) return FALSE;
    if (quote != 0) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '[') {
      inSubset = TRUE;
    } else if (c == ']') {
      inSubset = FALSE;
    } else if (c == '>' && !inSubset) {
      Next();
      return TRUE;
    }
    Next();
  }
}

bool CMXmlCanonicalizer::ParsePi(bool before, bool after) {
  if (!Expect("<?")) return FALSE;
  OwnedText target, data;
  if (!ReadName(&target.p)) return FALSE;
  SkipSpace();
  if (!ReadUpTo("?>", &data.p)) return FALSE;
  if (before && !Print("\n")) return FALSE;
  if (!Print("<?") || !Print(target.p)) return FALSE;
  if (data.p[0] != 0 && (!Print(" ") || !Print(data.p))) return FALSE;
  if (!Print("?>")) return FALSE;
  if (after && !Print("\n")) return FALSE;
  return TRUE;
}

bool CMXmlCanonicalizer::ParseComment(bool before, bool after) {
  if (!Expect("<!--")) return FALSE;
  OwnedText text;
  if (!ReadUpTo("-->", &text.p)) return FALSE;
  if (!m_withComment) return TRUE;
  if (before && !Print("\n")) return FALSE;
  if (!Print("<!--") || !Print(text.p) || !Print("-->")) return FALSE;
  if (after && !Print("\n")) return FALSE;
  return TRUE;
}

// ---- Elements ----------------------------------------------------------------------------------

void CMXmlCanonicalizer::PopScope() {
  DropLastScope(&m_pAvailNS);
  DropLastScope(&m_pDisplayedNS);
}

bool CMXmlCanonicalizer::WriteStartTag(const char* name, CMXmlAttribute* attrs) {
  OwnedAttrs toWrite;  // declarations to write, canonical order
  OwnedAttrs others;   // other attributes, canonical order
  RowTail writeTail(&toWrite.p);
  RowTail otherTail(&others.p);

  RowTail avail(&m_pAvailNS);
  if (!avail.AddMarker()) return FALSE;
  // Inclusive mode: the context declarations are written on the first element
  // (unless the element itself declares the same prefix).
  CMXmlAttribute* context = m_pNeedDisplayNS;
  m_pNeedDisplayNS = nullptr;
  OwnedAttrs contextOwner;
  contextOwner.p = context;
  for (CMXmlAttribute* c = context; c != nullptr; c = c->m_pNext) {
    if (!avail.Add(c->m_name, c->m_value)) return FALSE;
  }
  for (CMXmlAttribute* a = attrs; a != nullptr; a = a->m_pNext) {
    if (IsNsDecl(a->m_name) && !avail.Add(a->m_name, a->m_value)) return FALSE;
  }

  if (!m_exclusive) {
    for (CMXmlAttribute* c = context; c != nullptr; c = c->m_pNext) {
      if (attrs != nullptr && Innermost(attrs, c->m_name) != nullptr) continue;
      if (!writeTail.Add(c->m_name, c->m_value)) return FALSE;
    }
    for (CMXmlAttribute* a = attrs; a != nullptr; a = a->m_pNext) {
      if (!IsNsDecl(a->m_name)) continue;
      const char* shown = Innermost(m_pDisplayedNS, a->m_name);
      if (shown == nullptr && strcmp(a->m_name, "xmlns") == 0) shown = "";
      if (shown != nullptr && strcmp(shown, a->m_value) == 0) continue;
      if (!writeTail.Add(a->m_name, a->m_value)) return FALSE;
    }
  } else {
    // Visibly used prefixes: the element's (or the default namespace) and
    // those of its prefixed attributes, each as a span of the name using it.
    struct Prefix {
      const char* p;
      size_t n;
      bool isDefault;
    };
    Prefix used[64];
    int nUsed = 0;
    auto need = [&](const char* qname, bool element) -> bool {
      const char* colon = strchr(qname, ':');
      Prefix u = {qname, 0, FALSE};
      if (colon == nullptr) {
        if (!element) return TRUE;  // an unprefixed attribute has no namespace
        u.isDefault = TRUE;
      } else {
        u.n = (size_t)(colon - qname);
        if (u.n == 3 && strncmp(qname, "xml", 3) == 0) return TRUE;
      }
      for (int i = 0; i < nUsed; i++) {
        if (used[i].isDefault == u.isDefault && used[i].n == u.n &&
            strncmp(used[i].p, u.p, u.n) == 0) {
          return TRUE;
        }
      }
      if (nUsed >= 63) return FALSE;
      used[nUsed++] = u;
      return TRUE;
    };
    if (!need(name, TRUE)) return FALSE;
    for (CMXmlAttribute* a = attrs; a != nullptr; a = a->m_pNext) {
      if (!IsNsDecl(a->m_name) && !need(a->m_name, FALSE)) return FALSE;
    }
    for (int i = 0; i < nUsed; i++) {
      const Prefix& u = used[i];
      CMXmlAttribute* decl = InnermostDecl(m_pAvailNS, u.p, u.n, u.isDefault);
      if (decl == nullptr && !u.isDefault) return FALSE;  // prefix without declaration in scope
      const char* declName = (decl != nullptr) ? decl->m_name : "xmlns";
      const char* value = (decl != nullptr) ? decl->m_value : "";
      CMXmlAttribute* shownRow = InnermostDecl(m_pDisplayedNS, u.p, u.n, u.isDefault);
      const char* shown = (shownRow != nullptr) ? shownRow->m_value : (u.isDefault ? "" : nullptr);
      if (shown != nullptr && strcmp(shown, value) == 0) continue;
      if (!writeTail.Add(declName, value)) return FALSE;
    }
  }

  for (CMXmlAttribute* a = attrs; a != nullptr; a = a->m_pNext) {
    if (IsNsDecl(a->m_name)) continue;
    if (!otherTail.Add(a->m_name, a->m_value)) return FALSE;
  }
  if (!SortRows(&toWrite.p, DeclKey, nullptr) || !SortRows(&others.p, AttrKey, m_pAvailNS)) {
    return FALSE;
  }

  if (!Print("<") || !Print(name)) return FALSE;
  for (int pass = 0; pass < 2; pass++) {
    for (CMXmlAttribute* a = pass == 0 ? toWrite.p : others.p; a != nullptr; a = a->m_pNext) {
      TextBuf v;
      if (!CanonicalAttrValue(a->m_value, &v)) return FALSE;
      if (!Print(" ") || !Print(a->m_name) || !Print("=\"") || !Print(v.p != nullptr ? v.p : "") ||
          !Print("\"")) {
        return FALSE;
      }
    }
  }
  if (!Print(">")) return FALSE;

  RowTail displayed(&m_pDisplayedNS);
  if (!displayed.AddMarker()) return FALSE;
  for (CMXmlAttribute* a = toWrite.p; a != nullptr; a = a->m_pNext) {
    if (!displayed.Add(a->m_name, a->m_value)) return FALSE;
  }
  return TRUE;
}

bool CMXmlCanonicalizer::ParseElement(int depth) {
  if (depth >= XML_PARSER_MAX_DEPTH) return FALSE;
  if (!Expect("<")) return FALSE;
  OwnedText name;
  if (!ReadName(&name.p)) return FALSE;
  OwnedAttrs attrs;
  RowTail attrTail(&attrs.p);
  for (;;) {
    unsigned ws = SkipSpace();
    int c = Peek();
    if (c == '>' || c == '/') break;
    if (ws == 0) return FALSE;  // attributes are separated by white space
    OwnedText aname, value;
    if (!ReadName(&aname.p) || !Expect("=") || !ReadQuoted(&value.p)) return FALSE;
    if (!attrTail.Add(aname.p, value.p)) return FALSE;
  }
  bool empty = FALSE;
  if (Peek() == '/') {
    Next();
    empty = TRUE;
  }
  if (!Expect(">")) return FALSE;
  if (!WriteStartTag(name.p, attrs.p)) return FALSE;
  if (!empty) {
    for (bool done = FALSE; !done;) {
      switch (ScanType()) {
        case ST_SPACE:
        case ST_CHAR:
          if (!ParseText()) return FALSE;
          break;
        case ST_STAG:
          if (!ParseElement(depth + 1)) return FALSE;
          break;
        case ST_COMMENT:
          if (!ParseComment(FALSE, FALSE)) return FALSE;
          break;
        case ST_PI:
          if (!ParsePi(FALSE, FALSE)) return FALSE;
          break;
        case ST_CDATA:
          if (!ParseCData()) return FALSE;
          break;
        case ST_ETAG:
          done = TRUE;
          break;
        default:
          SysDebugPrintf(MID_XMLPARSER, "UnExpected Tag type\n");
          return FALSE;
      }
    }
    OwnedText ename;
    if (!Expect("</") || !ReadName(&ename.p) || strcmp(ename.p, name.p) != 0) return FALSE;
    SkipSpace();
    if (!Expect(">")) return FALSE;
  }
  if (!Print("</") || !Print(name.p) || !Print(">")) return FALSE;
  PopScope();
  return TRUE;
}

bool CMXmlCanonicalizer::ParseText() {
  unsigned start = m_pSrc->GetOffset();
  while (Peek() != 0 && Peek() != '<') Next();
  if (Peek() == 0) return FALSE;
  TextBuf t;
  if (!CanonicalText(m_pNorm + start, m_pSrc->GetOffset() - start, &t)) return FALSE;
  return t.n == 0 || Print(t.p);
}

bool CMXmlCanonicalizer::ParseCData() {
  if (!Expect("<![CDATA[")) return FALSE;
  OwnedText text;
  if (!ReadUpTo("]]>", &text.p)) return FALSE;
  TextBuf t;
  for (const char* p = text.p; *p; p++) {
    switch (*p) {
      case '&':
        t.Add("&amp;");
        break;
      case '<':
        t.Add("&lt;");
        break;
      case '>':
        t.Add("&gt;");
        break;
      case '\r':
        t.Add("&#xD;");
        break;
      default:
        t.Add(*p);
        break;
    }
  }
  if (t.failed) return FALSE;
  return t.n == 0 || Print(t.p);
}
