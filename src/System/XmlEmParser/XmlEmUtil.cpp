// Name, value and text checks of the XML library, the base64 codec, the
// error names and the allocation helpers shared by its classes.
//
// Relies on the memory manager's traced allocator (HEAP_APP) for every block
// the library owns.
#include "XmlEmUtil.h"

#include <cstring>

#include "MemMgr.h"
#include "SysBase.h"

// ---- Allocation helpers --------------------------------------------------------

void* _XmlEmAlloc(ULONG size, const char* file, int line) {
  return MemAllocTraceEx(HEAP_APP, size, file, line);
}

void _XmlEmFree(void* p, const char* file, int line) {
  if (p != nullptr) MemFreeTraceMultiHeap(p, file, line);
}

char* _XmlEmStrndup(const char* s, ULONG n, const char* file, int line) {
  if (s == nullptr) return nullptr;
  char* p = (char*)MemAllocTraceEx(HEAP_APP, n + 1, file, line);
  if (p == nullptr) return nullptr;
  memcpy(p, s, n);
  p[n] = 0;
  return p;
}

char* _XmlEmStrdup(const char* s, const char* file, int line) {
  if (s == nullptr) return nullptr;
  return _XmlEmStrndup(s, strlen(s), file, line);
}

static inline int LowerAscii(int c) { return (c >= 'A' && c <= 'Z') ? c + 32 : c; }

int XmlEmStricmp(const char* a, const char* b) {
  for (;; a++, b++) {
    int ca = LowerAscii((unsigned char)*a), cb = LowerAscii((unsigned char)*b);
    if (ca != cb || ca == 0) return ca - cb;
  }
}

int XmlEmStrnicmp(const char* a, const char* b, ULONG n) {
  for (; n > 0; a++, b++, n--) {
    int ca = LowerAscii((unsigned char)*a), cb = LowerAscii((unsigned char)*b);
    if (ca != cb || ca == 0) return ca - cb;
  }
  return 0;
}

// ---- Error names -------------------------------------------------------------------

static const char* const s_parserErrorNames[] = {
    "ERROR_NONE",
    "ERROR_GENERAL_INTERNAL",
    "ERROR_GENERAL_MEMORY",
    "ERROR_GENERAL_CONTENTS",
    "ERROR_GENERAL_INIT",
    "ERROR_UNEXPECTED_EOF",
    "ERROR_XMLDECL",
    "ERROR_UNEXPECTED_TAGCHAR",
    "ERROR_UNEXPECTED_TAGTYPE",
    "ERROR_ATTRIBUTE",
    "ERROR_ATTR_EQUAL_MISSING",
    "ERROR_ETAG_NAME_MISMATCH",
    "ERROR_ETAG_MISMATCH",
    "ERROR_INVALID_CHAR_INQUOTED",
    "ERROR_INVALID_NAMESTRING",
    "ERROR_INVALID_CHARSTRING",
    "ERROR_WB_UNEXPECTED_EOF",
    "ERROR_WB_PI_SYNTAX",
    "ERROR_WB_FAIL_GETNAME",
    "ERROR_WB_CODEPAGE_CHANGE",
    "ERROR_WB_FAIL_GETTOKEN",
    "ERROR_WB_ETAG_NAME_MISMATCH",
    "ERROR_WB_ETAG_MISMATCH",
    "ERROR_WB_GETMB_SYNTAX",
    "ERROR_WB_STRTBL_NONE",
    "ERROR_WB_STRTBL_OFFSET",
    "ERROR_WB_STRTBL_DATA",
    "ERROR_WB_LOAD_DTDTABLE",
    "ERROR_UNKNOWN",
};
static_assert(sizeof(s_parserErrorNames) / sizeof(s_parserErrorNames[0]) == ERROR_UNKNOWN + 1);

const char* XmlParserErrorName(int code) {
  if (code < 0 || code > ERROR_UNKNOWN) return "ERROR_UNKNOWN";
  return s_parserErrorNames[code];
}

// ---- Checks ---------------------------------------------------------------------------

static inline bool IsNameStart(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' || c == 0x7F;
}

bool CXmlEmUtil::IsValidName(const char* text) {
  if (text == nullptr) return FALSE;
  const unsigned char* p = (const unsigned char*)text;
  if (*p == 0) return TRUE;
  if (!IsNameStart(*p)) return FALSE;
  for (p++; *p; p++) {
    if (!(IsNameStart(*p) || (*p >= '0' && *p <= '9') || *p == '-' || *p == '.')) return FALSE;
  }
  return TRUE;
}

int CXmlEmUtil::IsValidValue(const char* text) {
  if (text == nullptr) return 0;
  bool dq = FALSE, sq = FALSE;
  for (const char* p = text; *p; p++) {
    if (*p == '<') return 0;
    if (*p == '"') dq = TRUE;
    if (*p == '\'') sq = TRUE;
  }
  if (dq && sq) return 0;
  if (dq) return 2;
  if (sq) return 3;
  return 1;
}

int CXmlEmUtil::IsValidString(const char* text, const char* forbidden) {
  if (text == nullptr) return 0;
  size_t flen = (forbidden != nullptr) ? strlen(forbidden) : 0;
  for (const unsigned char* p = (const unsigned char*)text; *p; p++) {
    unsigned char c = *p;
    if (!(c == '\t' || c == '\n' || c == '\r' || (c >= 0x20 && c <= 0x7F))) return 0;
    // A partial match restarts one byte after where it began.
    if (flen > 0 && strncmp((const char*)p, forbidden, flen) == 0) return -1;
  }
  return 1;
}

bool CXmlEmUtil::IsAllWhiteSpace(const char* text) {
  if (text == nullptr) return FALSE;
  for (const char* p = text; *p; p++) {
    if (!XmlEmIsSpace(*p)) return FALSE;
  }
  return TRUE;
}

// ---- Base64 ---------------------------------------------------------------------------

const char CXmlEmBase64::CODE[65] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

#define B64_ROW_(x) x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x
const unsigned char CXmlEmBase64::MAP[128] = {
    B64_ROW_(64),
    B64_ROW_(64),
    // 0x20-0x2F: "+" is 62, "/" is 63
    64,
    64,
    64,
    64,
    64,
    64,
    64,
    64,
    64,
    64,
    64,
    62,
    64,
    64,
    64,
    63,
    // 0x30-0x3F: digits 52-61
    52,
    53,
    54,
    55,
    56,
    57,
    58,
    59,
    60,
    61,
    64,
    64,
    64,
    64,
    64,
    64,
    // 0x40-0x5F: capitals 0-25
    64,
    0,
    1,
    2,
    3,
    4,
    5,
    6,
    7,
    8,
    9,
    10,
    11,
    12,
    13,
    14,
    15,
    16,
    17,
    18,
    19,
    20,
    21,
    22,
    23,
    24,
    25,
    64,
    64,
    64,
    64,
    64,
    // 0x60-0x7F: small letters 26-51
    64,
    26,
    27,
    28,
    29,
    30,
    31,
    32,
    33,
    34,
    35,
    36,
    37,
    38,
    39,
    40,
    41,
    42,
    43,
    44,
    45,
    46,
    47,
    48,
    49,
    50,
    51,
    64,
    64,
    64,
    64,
    64,
};
#undef B64_ROW_

int CXmlEmBase64::GuessEncodedSize(int n) { return (n <= 0) ? 0 : 4 * ((n + 2) / 3); }

int CXmlEmBase64::GuessDecodedSize(int n) { return (n <= 0) ? 0 : 3 * ((n + 3) / 4); }

int CXmlEmBase64::GetBase64Code(char c) {
  unsigned char u = (unsigned char)c;
  return (u < 128) ? MAP[u] : 64;
}

bool CXmlEmBase64::Encode(const unsigned char* in, int n, char* out, int outSize) {
  if (!REQUIRE(n >= 0) || !REQUIRE(out != NULL) || !REQUIRE(in != NULL || n == 0)) return FALSE;
  int need = GuessEncodedSize(n);
  if (outSize < need) return FALSE;
  int o = 0;
  int i = 0;
  for (; i + 3 <= n; i += 3) {
    UINT32 v = ((UINT32)in[i] << 16) | ((UINT32)in[i + 1] << 8) | in[i + 2];
    out[o++] = CODE[(v >> 18) & 63];
    out[o++] = CODE[(v >> 12) & 63];
    out[o++] = CODE[(v >> 6) & 63];
    out[o++] = CODE[v & 63];
  }
  if (n - i == 1) {
    UINT32 v = (UINT32)in[i] << 16;
    out[o++] = CODE[(v >> 18) & 63];
    out[o++] = CODE[(v >> 12) & 63];
    out[o++] = '=';
    out[o++] = '=';
  } else if (n - i == 2) {
    UINT32 v = ((UINT32)in[i] << 16) | ((UINT32)in[i + 1] << 8);
    out[o++] = CODE[(v >> 18) & 63];
    out[o++] = CODE[(v >> 12) & 63];
    out[o++] = CODE[(v >> 6) & 63];
    out[o++] = '=';
  }
  return TRUE;
}

int CXmlEmBase64::Decode(const char* in, int inSize, unsigned char* out, int& outSize, bool isEnd) {
  int room = outSize;
  outSize = 0;
  if (!REQUIRE(in != NULL || inSize <= 0) || !REQUIRE(out != NULL || room <= 0)) return 0;
  int produced = 0;
  int collected = 0;     // values of the group in progress
  int consumedFull = 0;  // input characters up to the last completed group
  int producedFull = 0;  // bytes up to the last completed group
  int i = 0;
  bool full = FALSE;
  UINT32 group[4] = {0, 0, 0, 0};
  for (; i < inSize; i++) {
    int v = GetBase64Code(in[i]);
    if (v >= 64) continue;
    group[collected++] = (UINT32)v;
    int byteIndex = -1;
    UINT8 b = 0;
    if (collected == 2) {
      b = (UINT8)((group[0] << 2) | (group[1] >> 4));
      byteIndex = 0;
    } else if (collected == 3) {
      b = (UINT8)(((group[1] & 0xF) << 4) | (group[2] >> 2));
      byteIndex = 1;
    } else if (collected == 4) {
      b = (UINT8)(((group[2] & 3) << 6) | group[3]);
      byteIndex = 2;
    }
    if (byteIndex >= 0) {
      if (produced >= room) {
        // No room for the byte: stop before the group that needs it, as a
        // caller feeding partial input would, and keep what is complete.
        full = TRUE;
        break;
      }
      out[produced++] = b;
    }
    if (collected == 4) {
      collected = 0;
      consumedFull = i + 1;
      producedFull = produced;
    }
  }
  if (!isEnd || full) {
    outSize = producedFull;
    return consumedFull;
  }
  outSize = produced;
  return inSize;
}
