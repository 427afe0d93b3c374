// Formatted input of the standard-library layer: the bounded scanner
// AcSscanfSEx (the C library's sscanf_s rules with the platform's modifiers)
// and the small scanner AcVSscanf.
//
// Both walk the input with one read position and never write a string
// destination beyond the size its caller gave: a field that does not fit is
// refused, its destination emptied and the scan ended. Floating fields are
// collected into a bounded work buffer and converted with AcAtof. Failures
// are reported through SysBase.h; white space is AcIsspace.
#include "AcScanf.h"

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
  if (*f != ']') return NULL;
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

  const char* FileText() const { return file != NULL ? file : ""; }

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
    if (dest != NULL && size > 0) dest[0] = '\0';
  }
};

// Stores an integer as the modifier says. Signed conversions widen with
// their sign, unsigned ones with zeros.
bool StoreInteger(va_list* ap, IntStore store, bool isSigned, UINT64 value) {
  switch (store) {
    case STORE_SHORT: {
      short* p = va_arg(*ap, short*);
      if (p == NULL) return false;
      *p = (short)(UINT16)value;
      return true;
    }
    case STORE_LONG: {
      long* p = va_arg(*ap, long*);
      if (p == NULL) return false;
      *p = isSigned ? (long)(INT32)(UINT32)value : (long)(UINT32)value;
      return true;
    }
    case STORE_64: {
      long long* p = va_arg(*ap, long long*);
      if (p == NULL) return false;
      *p = (long long)value;
      return true;
    }
    case STORE_INT:
    default: {
      int* p = va_arg(*ap, int*);
      if (p == NULL) return false;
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

int ScanBounded(BoundedScan& s, const char* format) {
  const char* f = format;
  while (*f != '\0') {
    if (IsSpace(*f)) {
      f = SkipSpace(f);
      s.in = SkipSpace(s.in);
      continue;
    }
    if (*f != '%' || f[1] == '%') {
      // A literal character, or %% (which skips white space first).
      char want = *f;
      if (*f == '%') {
        s.in = SkipSpace(s.in);
        f++;
      }
      if (*s.in == '\0') return s.InputFailure();
      if (*s.in != want) {
        // Ordinary input reaches this: a debug line, never a fatal report.
        SysDebugPrintf(SYS_DEBUG_CODE(DEBUG_ERR, MID_SYSBASE),
                       "AcSscanfS : Invalid Input Format!called at \"%s\":%d\n", s.FileText(),
                       s.line);
        return s.assigned;
      }
      s.in++;
      f++;
      continue;
    }
    f++;
    bool suppress = false;
    if (*f == '*') {
      suppress = true;
      f++;
    }
    int width = 0;
    while (AcIsdigit((unsigned char)*f)) {
      if (width < 100000000) width = width * 10 + (*f - '0');
      f++;
    }
    IntStore store = STORE_INT;
    bool longMod = false;  // l: long store, or double for e f g
    bool doubleMod = false;
    bool wide = false;
    for (bool more = true; more;) {
      switch (*f) {
        case 'h':
          store = STORE_SHORT;
          f++;
          break;
        case 'l':
          if (f[1] == 'l') {
            store = STORE_64;
            f += 2;
          } else {
            store = STORE_LONG;
            longMod = true;
            f++;
          }
          break;
        case 'L':
          store = STORE_64;
          doubleMod = true;
          f++;
          break;
        case 'I':
          if (f[1] == '6' && f[2] == '4') {
            store = STORE_64;
            f += 3;
          } else if (f[1] == '3' && f[2] == '2') {
            store = STORE_INT;
            f += 3;
          } else if (f[1] != '\0' && strchr("dioxX", f[1]) != NULL) {
            f++;  // a bare I: no effect
          } else {
            more = false;  // I is the conversion letter (folded to i)
          }
          break;
        case 'F':
        case 'N':
          if (f[1] != '\0' && strchr("cCdeEfgGinopsSuxX[", f[1]) != NULL) {
            f++;  // pointer-size modifiers: no effect
          } else {
            more = false;
          }
          break;
        case 'w':
          wide = true;
          f++;
          break;
        default:
          more = false;
          break;
      }
    }
    char conv = *f;
    if (conv == '\0') return s.assigned;
    f++;
    char lc = (char)AcTolower((unsigned char)conv);
    if (conv == 'C' || conv == 'S' || wide || (longMod && (lc == 'c' || lc == 's' || lc == '['))) {
      _SysSaveAssertMsg("AcSscanfS: It doesn't support wide string. called at \"%s\":%d\n",
                        s.FileText(), s.line);
      ASSERT(FALSE);
      return s.assigned;
    }
    if (lc == 'n') {
      if (!suppress &&
          !StoreInteger(s.ap, store, true, (UINT64)(INT64)(s.in - s.buffer))) {
        return s.assigned;
      }
      continue;
    }
    s.fieldNo++;
    switch (lc) {
      case 'c': {
        int count = width > 0 ? width : 1;
        if (*s.in == '\0') return s.InputFailure();
        if (strnlen(s.in, (size_t)count) < (size_t)count) return s.InputFailure();
        if (!suppress) {
          char* dest = va_arg(*s.ap, char*);
          int size = va_arg(*s.ap, int);
          if (dest == NULL || size <= 0 || count > size) {
            s.RefuseField(dest, size);
            return s.assigned;
          }
          memcpy(dest, s.in, (size_t)count);
          s.assigned++;
        }
        s.in += count;
        s.converted = true;
        break;
      }
      case 's':
      case '[': {
        size_t len;
        if (lc == 's') {
          s.in = SkipSpace(s.in);
          if (*s.in == '\0') return s.InputFailure();
          len = StringLength(s.in, width);
        } else {
          bool member[256];
          const char* next = ParseScanSet(f, member);
          if (next == NULL) return s.assigned;
          f = next;
          if (*s.in == '\0') return s.InputFailure();
          len = ScanSetLength(s.in, member, width);
          if (len == 0) return s.assigned;
        }
        if (!suppress) {
          char* dest = va_arg(*s.ap, char*);
          int size = va_arg(*s.ap, int);
          if (dest == NULL || size <= 0 || len >= (size_t)size) {
            s.RefuseField(dest, size);
            return s.assigned;
          }
          memcpy(dest, s.in, len);
          dest[len] = '\0';
          s.assigned++;
        }
        s.in += len;
        s.converted = true;
        break;
      }
      case 'd':
      case 'i':
      case 'o':
      case 'u':
      case 'x':
      case 'p': {
        s.in = SkipSpace(s.in);
        if (*s.in == '\0') return s.InputFailure();
        size_t limit = width > 0 ? (size_t)width : SIZE_MAX;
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
        bool wide64 = store == STORE_64 || lc == 'p';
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
        if (!suppress) {
          bool stored;
          if (lc == 'p') {
            void** p = va_arg(*s.ap, void**);
            stored = p != NULL;
            if (stored) *p = (void*)(uintptr_t)value;
          } else {
            stored = StoreInteger(s.ap, store, lc == 'd' || lc == 'i', value);
          }
          if (!stored) return s.assigned;
          s.assigned++;
        }
        s.converted = true;
        break;
      }
      case 'e':
      case 'f':
      case 'g':
      case 'a': {
        s.in = SkipSpace(s.in);
        if (*s.in == '\0') return s.InputFailure();
        char work[AC_SCANF_FLOAT_STR_SIZE];
        int nFloatStrUsed = 0;
        int consumed = CollectFloat(s.in, width, work, AC_SCANF_FLOAT_STR_SIZE, &nFloatStrUsed);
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
        if (!suppress) {
          double value = AcAtof(work);
          if (longMod || doubleMod) {
            double* p = va_arg(*s.ap, double*);
            if (p == NULL) return s.assigned;
            *p = value;
          } else {
            float* p = va_arg(*s.ap, float*);
            if (p == NULL) return s.assigned;
            *p = (float)value;
          }
          s.assigned++;
        }
        s.converted = true;
        break;
      }
      default:
        return s.assigned;  // unknown conversion: the scan ends
    }
  }
  return s.assigned;
}

}  // namespace

int AcSscanfSEx(const char* buffer, const char* format, const char* file, int line, ...) {
  const char* fileText = file != NULL ? file : "";
  if (format == NULL) {
    _SysSaveAssertMsg("AcSscanfS : format is NULLl!called at \"%s\":%d\n", fileText, line);
    REQUIRE((format != NULL));
    return -1;
  }
  if (buffer == NULL) {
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

int AcVSscanf(const char* buffer, const char* format, va_list args) {
  if (!REQUIRE(buffer != NULL) || !REQUIRE(format != NULL)) return 0;
  va_list ap;
  va_copy(ap, args);
  const char* in = buffer;
  const char* f = format;
  int assigned = 0;
  for (;;) {
    f = SkipSpace(f);
    in = SkipSpace(in);
    if (*f == '\0') break;
    if (*f != '%') {
      if (*in != *f) break;
      in++;
      f++;
      continue;
    }
    f++;
    bool suppress = false;
    if (*f == '*') {
      suppress = true;
      f++;
    }
    int width = 0;
    for (int k = 0; k < 2 && AcIsdigit((unsigned char)*f); k++) width = width * 10 + (*f++ - '0');
    char mod = 0;
    if (*f == 'h' || *f == 'l' || *f == 'L') mod = *f++;
    char conv = *f;
    if (conv == '\0') break;
    f++;
    size_t limit = width > 0 ? (size_t)width : SIZE_MAX;
    bool ok = true;
    switch (conv) {
      case 'e':
      case 'E':
      case 'f':
      case 'g':
      case 'G': {
        // Digits and points (and a leading sign) through AcAtof.
        char work[AC_SCANF_FLOAT_STR_SIZE];
        size_t n = 0;
        if (n < limit && (in[n] == '+' || in[n] == '-')) n++;
        size_t digitsFrom = n;
        while (n < limit && n < sizeof(work) - 1 &&
               (AcIsdigit((unsigned char)in[n]) || in[n] == '.')) {
          n++;
        }
        if (n == digitsFrom) {
          ok = false;
          break;
        }
        memcpy(work, in, n);
        work[n] = '\0';
        in += n;
        if (!suppress) {
          double value = AcAtof(work);
          if (mod == 'l' || mod == 'L') {
            *va_arg(ap, double*) = value;
          } else {
            *va_arg(ap, float*) = (float)value;
          }
          assigned++;
        }
        break;
      }
      case 'c': {
        size_t count = width > 0 ? (size_t)width : 1;
        if (strnlen(in, count) < count) {
          ok = false;
          break;
        }
        if (!suppress) {
          memcpy(va_arg(ap, char*), in, count);
          assigned++;
        }
        in += count;
        break;
      }
      case 's':
      case '[': {
        size_t len;
        if (conv == 's') {
          len = StringLength(in, width);
        } else {
          bool member[256];
          const char* next = ParseScanSet(f, member);
          if (next == NULL) {
            ok = false;
            break;
          }
          f = next;
          len = ScanSetLength(in, member, width);
        }
        if (len == 0) {
          ok = false;
          break;
        }
        if (!suppress) {
          char* dest = va_arg(ap, char*);
          memcpy(dest, in, len);
          dest[len] = '\0';
          assigned++;
        }
        in += len;
        break;
      }
      case 'd':
      case 'u':
      case 'o':
      case 'x':
      case 'X':
      case 'b': {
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
            if (d >= base) {  // a digit not below the base ends the scan
              ok = false;
              break;
            }
          } else if (base == 16 && AcIsxdigit((unsigned char)c)) {
            d = AcDigitValue(c);
          } else {
            break;  // a non-digit ends the number
          }
          value = value * (UINT32)base + (UINT32)d;
          n++;
          digits++;
        }
        if (!ok) break;
        if (digits == 0) {
          ok = false;
          break;
        }
        in += n;
        if (negative) value = 0u - value;
        if (!suppress) {
          if (mod == 'h') {
            *va_arg(ap, short*) = (short)(UINT16)value;
          } else if (mod == 'l') {
            *va_arg(ap, long*) = conv == 'd' ? (long)(INT32)value : (long)value;
          } else {
            *va_arg(ap, int*) = (int)value;
          }
          assigned++;
        }
        break;
      }
      case '%':
        if (*in != '%') {
          ok = false;
          break;
        }
        in++;
        break;
      default:
        ok = false;  // unknown conversion
        break;
    }
    if (!ok) break;
  }
  va_end(ap);
  return assigned;
}
