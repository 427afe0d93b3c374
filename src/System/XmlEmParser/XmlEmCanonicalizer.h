// The XML canonicalizer: turns a document held in memory into the canonical
// text over which XML signatures and message authentication codes are
// computed (W3C Canonical XML 1.0, inclusive or exclusive, with or without
// comments), so that a digest made here matches one made by a conformant
// peer.
//
// Line breaks are normalised, the declaration and document type dropped,
// tags rewritten in one form, references expanded and re-escaped,
// namespace declarations and attributes put in canonical order, and CDATA
// sections turned into escaped text. Two built-in namespace lists give the
// context around a rights-acquisition protocol message and a trigger.
// Relies on the library's source, attribute and output-block classes, the
// traced allocator and the system base's debug print.
#pragma once

#include "MemMgr.h"
#include "XmlEmDefs.h"
#include "XmlEmElement.h"
#include "XmlEmGen.h"
#include "XmlEmSource.h"

enum EMCanonicalMethod : INT32 {
  CM_NONE = 0,
  CM_C14N = 1,           // inclusive, without comments
  CM_C14N_COMMENT = 2,   // inclusive, with comments
  CM_XC14N = 3,          // exclusive, without comments
  CM_XC14N_COMMENT = 4,  // exclusive, with comments
  CM_UNKNOWN = -1,
};

enum EMDefaultNS : INT8 {
  NSL_UNDEFINE = -1,  // use the caller's list
  NSL_XC14N_ROAP_MESSAGE = 0,
  NSL_XC14N_ROAP_TRIGGER = 1,
  NSL_MAX = 2,
};

enum EMParserProgress {
  PP_NONE = 0,
  PP_START = 1,
  PP_PROLOG = 2,
  PP_ELEMENT = 3,
  PP_MISC = 4,
  PP_END = 5,
};

// Rows {declaration name, namespace name}, each list ended by a NULL name.
extern const SMStringPair* const xml_Canonical_DefaultNS_List[NSL_MAX];

class CMXmlCanonicalizer {
 public:
  MEM_DECLARE_OPERATORS()
  enum EMParserScanType {
    ST_EOF = 0,
    ST_SPACE = 1,
    ST_DECL = 2,
    ST_DTD = 3,
    ST_STAG = 4,
    ST_ETAG = 5,
    ST_COMMENT = 6,
    ST_PI = 7,
    ST_CDATA = 8,
    ST_CHAR = 9,
    ST_ERROR = 10,
  };

  CMXmlCanonicalizer();
  virtual ~CMXmlCanonicalizer();

  // On success `out` is a new heap buffer holding the canonical text
  // (terminated; the caller frees it with the platform allocator) and
  // `outSize` its length.
  bool Canonicalize(char*& out, int& outSize, char* in, int inSize, EMDefaultNS list,
                    EMCanonicalMethod method, CMXmlAttribute* nsList);

 private:
  int Peek();
  int PeekAt(unsigned k);
  int Next();
  unsigned SkipSpace();
  bool Expect(const char* s);
  EMParserScanType ScanType();
  bool ReadName(char** out);
  bool ReadQuoted(char** out);
  bool ReadUpTo(const char* terminator, char** out);
  bool Print(const char* text);
  bool Print(const char* text, unsigned n);

  bool ParseProlog();
  bool ParseMisc();
  bool SkipXmlDecl();
  bool SkipDocType();
  bool ParsePi(bool before, bool after);
  bool ParseComment(bool before, bool after);
  bool ParseElement(int depth);
  bool ParseText();
  bool ParseCData();
  bool WriteStartTag(const char* name, CMXmlAttribute* attrs);
  void PopScope();
  void Cleanup();

  CMXmlSourceBuffer* m_pSrc;  // over the normalised copy
  CMXmlOutBlock* m_pOut;
  char* m_pNorm;  // normalised copy of the input
  bool m_exclusive;
  bool m_withComment;
  EMParserProgress m_state;
  CMXmlAttribute* m_pAvailNS;        // declarations in scope (markers between scopes)
  CMXmlAttribute* m_pDisplayedNS;    // declarations written in scope
  CMXmlAttribute* m_pNeedDisplayNS;  // inclusive: still to write on the first element
};
