// Formatted input of the standard-library layer: the bounded scanner
// AcSscanfSEx (the C library's sscanf_s rules with the platform's modifiers)
// and the small scanner AcVSscanf.
//
// Both walk the input with one read position and never write a string
// destination beyond the size its caller gave: a field that does not fit is
// refused, its destination emptied and the scan ended. Floating fields are
// collected into a bounded work buffer and converted with AcAtof. Failures
// are reported through SysBase.h; white space is AcIsspace.
// Each scanner reads a directive's flags, width and modifiers once and
// hands the field to the handler its conversion letter selects in a table
// (one handler per conversion).
#include "AcScanf.h"

#include <climits>
#include <cstdint>
#include <cstring>

#include "AcCtype.h"
#include "AcNumber.h"
#include "AcTextCheck.h"
#include "SysBase.h"

namespace {

bool IsSpace(char c) { return AcIsspace((unsigned char)c) != 0; }

const char* SkipSpace(const char* p) {
  while (IsSpace(*p)) p++;
  return p;
}

// Parses the scan set that follows '[' (f points after it) into member[].
// A ] right after [ or [^ is a member; a-b is a range in either order; a -
// first or last is itself. Returns the position after the closing ], or
// NULL when the set is not closed.
const char* ParseScanSet(const char* f, bool member[256]) {
  memset(member, 0, 256 * sizeof(bool));
  bool negate = false;
  if (*f == '^') {
    negate = true;
    f++;
  }
  if (*f == ']') {
    member[(unsigned char)']'] = true;
    f++;
  }
  while (*f != '\0' && *f != ']') {
    unsigned char a = (unsigned char)f[0];
    if (f[1] == '-' && f[2] != '\0' && f[2] != ']') {
      unsigned char b = (unsigned char)f[2];
      unsigned char lo = a < b ? a : b;
      unsigned char hi = a < b ? b : a;
      for (int c = lo; c <= hi; c++) member[c] = true;
      f += 3;
    } else {
      member[a] = true;
      f++;
    }
  }
  if (*f != ']') return nullptr;
  if (negate) {
    for (int c = 0; c < 256; c++) member[c] = !member[c];
  }
  member[0] = false;
  return f + 1;
}

// Length of the scan-set field at in (at most width when width > 0).
size_t ScanSetLength(const char* in, const bool member[256], int width) {
  size_t n = 0;
  while (in[n] != '\0' && member[(unsigned char)in[n]] && (width <= 0 || n < (size_t)width)) n++;
  return n;
}

// Length of a string field: up to white space or the end, at most width.
size_t StringLength(const char* in, int width) {
  size_t n = 0;
  while (in[n] != '\0' && !IsSpace(in[n]) && (width <= 0 || n < (size_t)width)) n++;
  return n;
}

// Store width of an integer conversion.
enum IntStore { STORE_INT, STORE_SHORT, STORE_LONG, STORE_64 };

// Everything one bounded scan needs.
struct BoundedScan {
  const char* buffer;
  const char* file;
  int line;
  va_list* ap;
  const char* in;
  int assigned = 0;
  bool converted = false;  // a conversion completed (assigned or not)
  int fieldNo = 0;

  const char* FileText() const { return file != nullptr ? file : ""; }

  // Result when the input ends where a directive needs characters.
  int InputFailure() const { return (assigned == 0 && !converted) ? -1 : assigned; }

  // Refuses a string field: reports it, empties the destination and tells
  // the caller to end the scan.
  void RefuseField(char* dest, int size) {
    _SysSaveAssertMsg(
        "AcSscanfS: The %d matched field doesn't have sufficient buffer(size:%d)!called at "
        "\"%s\":%d\n",
        fieldNo, size, FileText(), line);
    ASSERT(FALSE);
    if (dest != nullptr && size > 0) dest[0] = '\0';
  }
};

// Stores an integer as the modifier says. Signed conversions widen with
// their sign, unsigned ones with zeros.
bool StoreInteger(va_list* ap, IntStore store, bool isSigned, UINT64 value) {
  switch (store) {
    case STORE_SHORT: {
      short* p = va_arg(*ap, short*);
      if (p == nullptr) return false;
      *p = (short)(UINT16)value;
      return true;
    }
    case STORE_LONG: {
      long* p = va_arg(*ap, long*);
      if (p == nullptr) return false;
      *p = isSigned ? (long)(INT32)(UINT32)value : (long)(UINT32)value;
      return true;
    }
    case STORE_64: {
      long long* p = va_arg(*ap, long long*);
      if (p == nullptr) return false;
      *p = (long long)value;
      return true;
    }
    case STORE_INT:
    default: {
      int* p = va_arg(*ap, int*);
      if (p == nullptr) return false;
      *p = (int)(UINT32)value;
      return true;
    }
  }
}

// Collects a floating field (sign, digits, one point, exponent) of at most
// width characters at in into buf. Returns the characters consumed, 0 when
// there is no digit, or -1 when the field does not fit the work buffer.
int CollectFloat(const char* in, int width, char* buf, int bufSize, int* pUsed) {
  size_t limit = width > 0 ? (size_t)width : SIZE_MAX;
  size_t n = 0;
  int used = 0;
  bool overflow = false;
  auto take = [&](char c) {
    if (used < bufSize - 1) {
      buf[used] = c;
    } else {
      overflow = true;
    }
    used++;
    n++;
  };
  if (n < limit && (in[n] == '+' || in[n] == '-')) take(in[n]);
  int digits = 0;
  while (n < limit && AcIsdigit((unsigned char)in[n])) {
    take(in[n]);
    digits++;
  }
  if (n < limit && in[n] == '.') {
    take(in[n]);
    while (n < limit && AcIsdigit((unsigned char)in[n])) {
      take(in[n]);
      digits++;
    }
  }
  if (digits == 0) return 0;
  // An exponent only when digits follow the letter (and its sign).
  if (n < limit && (in[n] == 'e' || in[n] == 'E')) {
    size_t k = n + 1;
    if (k < limit && (in[k] == '+' || in[k] == '-')) k++;
    if (k < limit && AcIsdigit((unsigned char)in[k])) {
      while (n < k) take(in[n]);
      while (n < limit && AcIsdigit((unsigned char)in[n])) take(in[n]);
    }
  }
  *pUsed = used;
  buf[used < bufSize ? used : bufSize - 1] = '\0';
  return overflow ? -1 : (int)n;
}

// One conversion of a bounded scan: what its directive says.
struct BoundedSpec {
  bool suppress = false;  // * : the field is read, nothing is stored
  int width = 0;          // 0: no width
  IntStore store = STORE_INT;
  bool longMod = false;    // l: long store, or double for e f g
  bool doubleMod = false;  // L: double for e f g
  bool wide = false;       // w
};

// Reads the flags, width and modifiers of a directive (f after its %) into
// sp. Returns the position of the conversion letter.
const char* ParseBoundedSpec(const char* f, BoundedSpec* sp) {
  if (*f == '*') {
    sp->suppress = true;
    f++;
  }
  while (AcIsdigit((unsigned char)*f)) {
    if (sp->width < 100000000) sp->width = sp->width * 10 + (*f - '0');
    f++;
  }
  for (bool more = true; more;) {
    switch (*f) {
      case 'h':
        sp->store = STORE_SHORT;
        f++;
        break;
      case 'l':
        if (f[1] == 'l') {
          sp->store = STORE_64;
          f += 2;
        } else {
          sp->store = STORE_LONG;
          sp->longMod = true;
          f++;
        }
        break;
      case 'L':
        sp->store = STORE_64;
        sp->doubleMod = true;
        f++;
        break;
      case 'I':
        if (f[1] == '6' && f[2] == '4') {
          sp->store = STORE_64;
          f += 3;
        } else if (f[1] == '3' && f[2] == '2') {
          sp->store = STORE_INT;
          f += 3;
        } else if (f[1] != '\0' && strchr("dioxX", f[1]) != nullptr) {
          f++;  // a bare I: no effect
        } else {
          more = false;  // I is the conversion letter (folded to i)
        }
        break;
      case 'F':
      case 'N':
        if (f[1] != '\0' && strchr("cCdeEfgGinopsSuxX[", f[1]) != nullptr) {
          f++;  // pointer-size modifiers: no effect
        } else {
          more = false;
        }
        break;
      case 'w':
        sp->wide = true;
        f++;
        break;
      default:
        more = false;
        break;
    }
  }
  return f;
}

// A conversion handler of the bounded scan returns kScanGoesOn, or the
// scan's result when the scan ends there. f is the format after the
// conversion letter; a scan set moves it past its closing ].
constexpr int kScanGoesOn = INT_MIN;
using BoundedHandler = int (*)(BoundedScan& s, const BoundedSpec& sp, char lc, const char*& f);

// Stores a string field of len characters, or refuses it.
int StoreBoundedString(BoundedScan& s, const BoundedSpec& sp, size_t len) {
  if (!sp.suppress) {
    char* dest = va_arg(*s.ap, char*);
    int size = va_arg(*s.ap, int);
    if (dest == nullptr || size <= 0 || len >= (size_t)size) {
      s.RefuseField(dest, size);
      return s.assigned;
    }
    memcpy(dest, s.in, len);
    dest[len] = '\0';
    s.assigned++;
  }
  s.in += len;
  s.converted = true;
  return kScanGoesOn;
}

// %n: the characters read so far (no field).
int BoundedCount(BoundedScan& s, const BoundedSpec& sp, char, const char*&) {
  if (!sp.suppress && !StoreInteger(s.ap, sp.store, true, (UINT64)(INT64)(s.in - s.buffer)))
    return s.assigned;
  return kScanGoesOn;
}

// %c: width characters (1 without a width), no terminator.
int BoundedChars(BoundedScan& s, const BoundedSpec& sp, char, const char*&) {
  int count = sp.width > 0 ? sp.width : 1;
  if (*s.in == '\0') return s.InputFailure();
  if (strnlen(s.in, (size_t)count) < (size_t)count) return s.InputFailure();
  if (!sp.suppress) {
    char* dest = va_arg(*s.ap, char*);
    int size = va_arg(*s.ap, int);
    if (dest == nullptr || size <= 0 || count > size) {
      s.RefuseField(dest, size);
      return s.assigned;
    }
    memcpy(dest, s.in, (size_t)count);
    s.assigned++;
  }
  s.in += count;
  s.converted = true;
  return kScanGoesOn;
}

// %s: a word after white space.
int BoundedString(BoundedScan& s, const BoundedSpec& sp, char, const char*&) {
  s.in = SkipSpace(s.in);
  if (*s.in == '\0') return s.InputFailure();
  return StoreBoundedString(s, sp, StringLength(s.in, sp.width));
}

// %[set]: the longest run of members (at least one).
int BoundedScanSet(BoundedScan& s, const BoundedSpec& sp, char, const char*& f) {
  bool member[256];
  const char* next = ParseScanSet(f, member);
  if (next == nullptr) return s.assigned;
  f = next;
  if (*s.in == '\0') return s.InputFailure();
  size_t len = ScanSetLength(s.in, member, sp.width);
  if (len == 0) return s.assigned;
  return StoreBoundedString(s, sp, len);
}

// %d %i %o %u %x %p: an integer after white space, with its sign; i takes
// its base from a 0x or 0 prefix; the 32-bit forms wrap.
int BoundedInteger(BoundedScan& s, const BoundedSpec& sp, char lc, const char*&) {
  s.in = SkipSpace(s.in);
  if (*s.in == '\0') return s.InputFailure();
  size_t limit = sp.width > 0 ? (size_t)sp.width : SIZE_MAX;
  size_t n = 0;
  bool negative = false;
  if (n < limit && (s.in[n] == '+' || s.in[n] == '-')) {
    negative = s.in[n] == '-';
    n++;
  }
  int base = lc == 'o' ? 8 : (lc == 'x' || lc == 'p') ? 16 : lc == 'i' ? 0 : 10;
  bool prefixDigit = false;  // the 0 of a consumed 0x prefix
  if ((base == 16 || base == 0) && n + 1 < limit && s.in[n] == '0' &&
      (s.in[n + 1] == 'x' || s.in[n + 1] == 'X')) {
    n += 2;
    base = 16;
    prefixDigit = true;
  } else if (base == 0) {
    base = (n < limit && s.in[n] == '0') ? 8 : 10;
  }
  bool wide64 = sp.store == STORE_64 || lc == 'p';
  UINT64 value64 = 0;
  UINT32 value32 = 0;
  size_t digits = 0;
  while (n < limit && AcDigitValue(s.in[n]) < base) {
    UINT32 d = (UINT32)AcDigitValue(s.in[n]);
    value64 = value64 * (UINT64)base + d;
    value32 = value32 * (UINT32)base + d;  // 32-bit forms wrap
    n++;
    digits++;
  }
  if (digits == 0 && !prefixDigit) return s.assigned;
  UINT64 value = wide64 ? value64 : (UINT64)value32;
  if (negative) value = wide64 ? 0 - value : (UINT64)(UINT32)(0u - value32);
  s.in += n;
  if (!sp.suppress) {
    bool stored;
    if (lc == 'p') {
      void** p = va_arg(*s.ap, void**);
      stored = p != nullptr;
      if (stored) *p = (void*)(uintptr_t)value;
    } else {
      stored = StoreInteger(s.ap, sp.store, lc == 'd' || lc == 'i', value);
    }
    if (!stored) return s.assigned;
    s.assigned++;
  }
  s.converted = true;
  return kScanGoesOn;
}

// %e %f %g: a floating field after white space, into a float (a double
// with l or L).
int BoundedFloat(BoundedScan& s, const BoundedSpec& sp, char, const char*&) {
  s.in = SkipSpace(s.in);
  if (*s.in == '\0') return s.InputFailure();
  char work[AC_SCANF_FLOAT_STR_SIZE];
  int nFloatStrUsed = 0;
  int consumed = CollectFloat(s.in, sp.width, work, AC_SCANF_FLOAT_STR_SIZE, &nFloatStrUsed);
  if (consumed < 0) {
    _SysSaveAssertMsg(
        "AcSscanfS: The %d matched input field, float string is too big to "
        "convert!(nFloatStrUsed:%d). called at \"%s\":%d\n",
        s.fieldNo, nFloatStrUsed, s.FileText(), s.line);
    ASSERT_TEXT(FALSE, "nFloatStrUsed < nFloatStrSz");
    return s.assigned;
  }
  if (consumed == 0) return s.assigned;
  s.in += consumed;
  if (!sp.suppress) {
    double value = AcAtof(work);
    if (sp.longMod || sp.doubleMod) {
      double* p = va_arg(*s.ap, double*);
      if (p == nullptr) return s.assigned;
      *p = value;
    } else {
      float* p = va_arg(*s.ap, float*);
      if (p == nullptr) return s.assigned;
      *p = (float)value;
    }
    s.assigned++;
  }
  s.converted = true;
  return kScanGoesOn;
}

// The conversions of the bounded scan by their lower-case letter. A letter
// not here ends the scan. Every conversion but %n is a numbered field (the
// number the refusal reports give).
struct BoundedConversion {
  char letter;
  bool field;
  BoundedHandler handler;
};
constexpr BoundedConversion kBoundedConversions[] = {
    {'n', false, BoundedCount},  {'c', true, BoundedChars},   {'s', true, BoundedString},
    {'[', true, BoundedScanSet}, {'d', true, BoundedInteger}, {'i', true, BoundedInteger},
    {'o', true, BoundedInteger}, {'u', true, BoundedInteger}, {'x', true, BoundedInteger},
    {'p', true, BoundedInteger}, {'e', true, BoundedFloat},   {'f', true, BoundedFloat},
    {'g', true, BoundedFloat},
};

const BoundedConversion* BoundedConversionOf(char lc) {
  for (const BoundedConversion& c : kBoundedConversions)
    if (c.letter == lc) return &c;
  return nullptr;
}

// A literal character of the format, or %% (which skips white space
// first): kScanGoesOn when the input matches.
int BoundedLiteral(BoundedScan& s, const char*& f) {
  char want = *f;
  if (*f == '%') {
    s.in = SkipSpace(s.in);
    f++;
  }
  if (*s.in == '\0') return s.InputFailure();
  if (*s.in != want) {
    // Ordinary input reaches this: a debug line, never a fatal report.
    SysDebugPrintf(SYS_DEBUG_CODE(DEBUG_ERR, MID_SYSBASE),
                   "AcSscanfS : Invalid Input Format!called at \"%s\":%d\n", s.FileText(), s.line);
    return s.assigned;
  }
  s.in++;
  f++;
  return kScanGoesOn;
}

int ScanBounded(BoundedScan& s, const char* format) {
  const char* f = format;
  while (*f != '\0') {
    if (IsSpace(*f)) {
      f = SkipSpace(f);
      s.in = SkipSpace(s.in);
      continue;
    }
    int r;
    if (*f != '%' || f[1] == '%') {
      r = BoundedLiteral(s, f);
      if (r != kScanGoesOn) return r;
      continue;
    }
    BoundedSpec sp;
    f = ParseBoundedSpec(f + 1, &sp);
    char conv = *f;
    if (conv == '\0') return s.assigned;
    f++;
    char lc = (char)AcTolower((unsigned char)conv);
    if (conv == 'C' || conv == 'S' || sp.wide ||
        (sp.longMod && (lc == 'c' || lc == 's' || lc == '['))) {
      _SysSaveAssertMsg("AcSscanfS: It doesn't support wide string. called at \"%s\":%d\n",
                        s.FileText(), s.line);
      ASSERT(FALSE);
      return s.assigned;
    }
    const BoundedConversion* c = BoundedConversionOf(lc);
    if (c == nullptr) return s.assigned;  // unknown conversion: the scan ends
    if (c->field) s.fieldNo++;
    r = c->handler(s, sp, lc, f);
    if (r != kScanGoesOn) return r;
  }
  return s.assigned;
}

}  // namespace

int AcSscanfSEx(const char* buffer, const char* format, const char* file, int line, ...) {
  const char* fileText = file != nullptr ? file : "";
  if (format == nullptr) {
    _SysSaveAssertMsg("AcSscanfS : format is NULLl!called at \"%s\":%d\n", fileText, line);
    REQUIRE((format != NULL));
    return -1;
  }
  if (buffer == nullptr) {
    _SysSaveAssertMsg("AcSscanfS : buffer is NULLl!called at \"%s\":%d\n", fileText, line);
    REQUIRE((buffer != NULL));
    return -1;
  }
  va_list ap;
  va_start(ap, line);
  BoundedScan s;
  s.buffer = buffer;
  s.file = file;
  s.line = line;
  s.ap = &ap;
  s.in = buffer;
  int result = ScanBounded(s, format);
  va_end(ap);
  return result;
}

// ---------------------------------------------------------------------------
// AcVSscanf
// ---------------------------------------------------------------------------

namespace {

// Everything one small scan needs.
struct SmallScan {
  va_list* ap;
  const char* in;
  int assigned = 0;
};

// One conversion of a small scan: what its directive says.
struct SmallSpec {
  bool suppress = false;  // * : the field is read, nothing is stored
  int width = 0;          // 0: no width
  char mod = 0;           // h, l or L; 0 for none
  char conv = 0;
};

// A conversion handler of the small scan: false ends the scan. f is the
// format after the conversion letter; a scan set moves it past its ].
using SmallHandler = bool (*)(SmallScan& s, const SmallSpec& sp, const char*& f);

// %e %E %f %g %G: digits and points (and a leading sign) through AcAtof.
bool SmallFloat(SmallScan& s, const SmallSpec& sp, const char*&) {
  size_t limit = sp.width > 0 ? (size_t)sp.width : SIZE_MAX;
  char work[AC_SCANF_FLOAT_STR_SIZE];
  size_t n = 0;
  if (n < limit && (s.in[n] == '+' || s.in[n] == '-')) n++;
  size_t digitsFrom = n;
  while (n < limit && n < sizeof(work) - 1 &&
         (AcIsdigit((unsigned char)s.in[n]) || s.in[n] == '.')) {
    n++;
  }
  if (n == digitsFrom) return false;
  memcpy(work, s.in, n);
  work[n] = '\0';
  s.in += n;
  if (!sp.suppress) {
    double value = AcAtof(work);
    if (sp.mod == 'l' || sp.mod == 'L') {
      *va_arg(*s.ap, double*) = value;
    } else {
      *va_arg(*s.ap, float*) = (float)value;
    }
    s.assigned++;
  }
  return true;
}

// %c: width characters (1 without a width), no terminator.
bool SmallChars(SmallScan& s, const SmallSpec& sp, const char*&) {
  size_t count = sp.width > 0 ? (size_t)sp.width : 1;
  if (strnlen(s.in, count) < count) return false;
  if (!sp.suppress) {
    memcpy(va_arg(*s.ap, char*), s.in, count);
    s.assigned++;
  }
  s.in += count;
  return true;
}

// Stores a string field of len characters (at least one).
bool StoreSmallString(SmallScan& s, const SmallSpec& sp, size_t len) {
  if (len == 0) return false;
  if (!sp.suppress) {
    char* dest = va_arg(*s.ap, char*);
    memcpy(dest, s.in, len);
    dest[len] = '\0';
    s.assigned++;
  }
  s.in += len;
  return true;
}

// %s: up to white space.
bool SmallString(SmallScan& s, const SmallSpec& sp, const char*&) {
  return StoreSmallString(s, sp, StringLength(s.in, sp.width));
}

// %[set]: the longest run of members.
bool SmallScanSet(SmallScan& s, const SmallSpec& sp, const char*& f) {
  bool member[256];
  const char* next = ParseScanSet(f, member);
  if (next == nullptr) return false;
  f = next;
  return StoreSmallString(s, sp, ScanSetLength(s.in, member, sp.width));
}

// %d %u %o %x %X %b: a number up to white space (a - only for d); a digit
// not below the base ends the scan, any other character the number.
bool SmallInteger(SmallScan& s, const SmallSpec& sp, const char*&) {
  const char conv = sp.conv;
  const char* in = s.in;
  size_t limit = sp.width > 0 ? (size_t)sp.width : SIZE_MAX;
  int base = conv == 'o' ? 8 : conv == 'b' ? 2 : (conv == 'x' || conv == 'X') ? 16 : 10;
  size_t n = 0;
  bool negative = false;
  if (conv == 'd' && n < limit && in[n] == '-') {
    negative = true;
    n++;
  }
  if (base == 16 && n + 1 < limit && in[n] == '0' && (in[n + 1] == 'x' || in[n + 1] == 'X')) {
    n += 2;
  }
  UINT32 value = 0;
  size_t digits = 0;
  while (n < limit && in[n] != '\0' && !IsSpace(in[n])) {
    char c = in[n];
    int d;
    if (AcIsdigit((unsigned char)c)) {
      d = c - '0';
      if (d >= base) return false;  // a digit not below the base ends the scan
    } else if (base == 16 && AcIsxdigit((unsigned char)c)) {
      d = AcDigitValue(c);
    } else {
      break;  // a non-digit ends the number
    }
    value = value * (UINT32)base + (UINT32)d;
    n++;
    digits++;
  }
  if (digits == 0) return false;
  s.in += n;
  if (negative) value = 0u - value;
  if (!sp.suppress) {
    if (sp.mod == 'h') {
      *va_arg(*s.ap, short*) = (short)(UINT16)value;
    } else if (sp.mod == 'l') {
      *va_arg(*s.ap, long*) = conv == 'd' ? (long)(INT32)value : (long)value;
    } else {
      *va_arg(*s.ap, int*) = (int)value;
    }
    s.assigned++;
  }
  return true;
}

// %%: a literal %.
bool SmallPercent(SmallScan& s, const SmallSpec&, const char*&) {
  if (*s.in != '%') return false;
  s.in++;
  return true;
}

// The conversions of the small scan by their letter (case counts). A
// letter not here ends the scan.
struct SmallConversion {
  char letter;
  SmallHandler handler;
};
constexpr SmallConversion kSmallConversions[] = {
    {'e', SmallFloat},   {'E', SmallFloat},   {'f', SmallFloat},   {'g', SmallFloat},
    {'G', SmallFloat},   {'c', SmallChars},   {'s', SmallString},  {'[', SmallScanSet},
    {'d', SmallInteger}, {'u', SmallInteger}, {'o', SmallInteger}, {'x', SmallInteger},
    {'X', SmallInteger}, {'b', SmallInteger}, {'%', SmallPercent},
};

SmallHandler SmallHandlerOf(char conv) {
  for (const SmallConversion& c : kSmallConversions)
    if (c.letter == conv) return c.handler;
  return nullptr;
}

// Reads the flags, width (two digits at most) and modifier of a directive
// (f after its %) into sp. Returns the position of the conversion letter.
const char* ParseSmallSpec(const char* f, SmallSpec* sp) {
  if (*f == '*') {
    sp->suppress = true;
    f++;
  }
  for (int k = 0; k < 2 && AcIsdigit((unsigned char)*f); k++)
    sp->width = sp->width * 10 + (*f++ - '0');
  if (*f == 'h' || *f == 'l' || *f == 'L') sp->mod = *f++;
  return f;
}

}  // namespace

int AcVSscanf(const char* buffer, const char* format, va_list args) {
  if (!REQUIRE(buffer != NULL) || !REQUIRE(format != NULL)) return 0;
  va_list ap;
  va_copy(ap, args);
  SmallScan s;
  s.ap = &ap;
  s.in = buffer;
  const char* f = format;
  for (;;) {
    f = SkipSpace(f);
    s.in = SkipSpace(s.in);
    if (*f == '\0') break;
    if (*f != '%') {
      if (*s.in != *f) break;
      s.in++;
      f++;
      continue;
    }
    SmallSpec sp;
    f = ParseSmallSpec(f + 1, &sp);
    sp.conv = *f;
    if (sp.conv == '\0') break;
    f++;
    SmallHandler handler = SmallHandlerOf(sp.conv);
    if (handler == nullptr || !handler(s, sp, f)) break;  // unknown conversion or no match
  }
  va_end(ap);
  return s.assigned;
}
