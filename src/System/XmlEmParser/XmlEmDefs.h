// Shared definitions of the XML library: limits, the parser error codes that
// the text and WBXML parsers share, scan results, replacement tables, and the
// small allocation and text helpers every class of the library uses.
//
// Relies on the system base (debug print, module ids) and on the memory
// manager's traced allocator: every string the library owns comes from
// HEAP_APP with the allocating file and line.
#pragma once

#include "SysTypes.h"

// ---- Limits -------------------------------------------------------------

// Deepest element nesting either parser accepts. Each level costs a few
// stack frames of recursion; documents of the handset (rights objects,
// protocol messages, signatures) nest fewer than 20 levels. A deeper
// document fails with XML_DEPTH_ERROR instead of exhausting the task stack.
constexpr int XML_PARSER_MAX_DEPTH = 256;

// ---- Parser errors (text and WBXML parsers) ------------------------------

enum EMXmlParserError : UINT8 {
  ERROR_NONE = 0,
  ERROR_GENERAL_INTERNAL = 1,
  ERROR_GENERAL_MEMORY = 2,
  ERROR_GENERAL_CONTENTS = 3,
  ERROR_GENERAL_INIT = 4,
  ERROR_UNEXPECTED_EOF = 5,
  ERROR_XMLDECL = 6,
  ERROR_UNEXPECTED_TAGCHAR = 7,
  ERROR_UNEXPECTED_TAGTYPE = 8,
  ERROR_ATTRIBUTE = 9,
  ERROR_ATTR_EQUAL_MISSING = 10,
  ERROR_ETAG_NAME_MISMATCH = 11,
  ERROR_ETAG_MISMATCH = 12,
  ERROR_INVALID_CHAR_INQUOTED = 13,
  ERROR_INVALID_NAMESTRING = 14,
  ERROR_INVALID_CHARSTRING = 15,
  ERROR_WB_UNEXPECTED_EOF = 16,
  ERROR_WB_PI_SYNTAX = 17,
  ERROR_WB_FAIL_GETNAME = 18,
  ERROR_WB_CODEPAGE_CHANGE = 19,
  ERROR_WB_FAIL_GETTOKEN = 20,
  ERROR_WB_ETAG_NAME_MISMATCH = 21,
  ERROR_WB_ETAG_MISMATCH = 22,
  ERROR_WB_GETMB_SYNTAX = 23,
  ERROR_WB_STRTBL_NONE = 24,
  ERROR_WB_STRTBL_OFFSET = 25,
  ERROR_WB_STRTBL_DATA = 26,
  ERROR_WB_LOAD_DTDTABLE = 27,
  ERROR_UNKNOWN = 28,
};

// A document nested deeper than XML_PARSER_MAX_DEPTH: the content cannot be
// accepted, so it is reported as a contents error.
constexpr EMXmlParserError XML_DEPTH_ERROR = ERROR_GENERAL_CONTENTS;

// Name of an error code, as printed ("ERROR_UNEXPECTED_EOF"); "ERROR_UNKNOWN"
// for a value outside the list.
const char* XmlParserErrorName(int code);

// ---- Scan results of the text parser ----------------------------------------

enum EMParserScanType {
  TYPE_UNEXPECTED_EOF = 0,
  TYPE_WHITE_SPACE = 1,
  TYPE_XML_DECL = 2,
  TYPE_DOC_TYPE = 3,
  TYPE_START_ELEMENT = 4,
  TYPE_END_ELEMENT = 5,
  TYPE_COMMENT = 6,
  TYPE_PI = 7,
  TYPE_CDATA = 8,
  TYPE_CHARACTERS = 9,
  TYPE_SYNTAX_ERROR = 10,
  TYPE_UNKNOWN = 11,
};

// ---- Name replacement tables ------------------------------------------------

struct SMStringPair {
  const char* name;
  const char* rep_name;
};

enum EMStringReplacement {
  REP_UNDEFINE = -1,
  REP_ROAP_ROPAYLOAD = 0,
  REP_ROAP_TRIGGER = 1,
  REP_MAX = 2,
};

extern const SMStringPair* const xml_StringReplacement_List[REP_MAX];

// ---- Helpers over the traced allocator ------------------------------------------

void* _XmlEmAlloc(ULONG size, const char* file, int line);
void _XmlEmFree(void* p, const char* file, int line);
char* _XmlEmStrdup(const char* s, const char* file, int line);
char* _XmlEmStrndup(const char* s, ULONG n, const char* file, int line);
#define XmlEmAlloc(size) _XmlEmAlloc((size), __FILE__, __LINE__)
#define XmlEmFree(p) _XmlEmFree((p), __FILE__, __LINE__)
#define XmlEmStrdup(s) _XmlEmStrdup((s), __FILE__, __LINE__)
#define XmlEmStrndup(s, n) _XmlEmStrndup((s), (n), __FILE__, __LINE__)

// ASCII letter-case-insensitive comparisons (the library compares names and
// references this way; bytes 0x80 and above compare as they are).
int XmlEmStricmp(const char* a, const char* b);
int XmlEmStrnicmp(const char* a, const char* b, ULONG n);

inline bool XmlEmIsSpace(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
