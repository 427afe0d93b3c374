// Formatted output: the bounded formatters over the C library (AcSprintfSEx,
// AcSprintfEx) and the platform's own debug formatter (AcDebugVsnprintf and
// kin), which uses no heap and no C library formatting so that it can run
// inside assertion reports and crash handling.
//
// Relies on the system base for reports and the debug level.
#include "AcPrintf.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "AcTextCheck.h"

namespace {

const char kLowerDigits[] = "0123456789abcdef";
const char kUpperDigits[] = "0123456789ABCDEF";
const char kOverflowMark[] = "OVERFLOW\n";

// Output cursor of the debug formatter. `bounded` false: no limit.
struct Out {
  char* buf;
  ULONG count;
  ULONG pos;
  bool bounded;
  bool overflow;

  void Put(char c) {
    if (overflow) return;
    if (bounded && pos + 1 >= count) {  // no room left for this byte and the NUL
      overflow = true;
      return;
    }
    buf[pos++] = c;
  }
  void Puts(const char* s) {
    while (*s && !overflow) Put(*s++);
  }
};

void PutUnsigned(Out& o, unsigned long long v, unsigned base, const char* digits, int width,
                 char pad) {
  char tmp[24];
  int n = 0;
  do {
    tmp[n++] = digits[v % base];
    v /= base;
  } while (v != 0);
  for (int i = n; i < width; ++i) o.Put(pad);
  while (n > 0) o.Put(tmp[--n]);
}

void PutSigned(Out& o, long long v, int width, char pad) {
  unsigned long long mag =
      v < 0 ? 0ull - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
  if (v < 0) o.Put('-');  // before the padding, not counted in the width
  PutUnsigned(o, mag, 10, kLowerDigits, width, pad);
}

// Rounds a digit text (digits and at most one '.') up by one in its last
// place, carrying as in ordinary decimal rounding.
void RoundUpDigits(char* s, size_t len, char* out, size_t outSize) {
  int carry = 1;
  for (size_t i = len; i-- > 0 && carry;) {
    if (s[i] == '.') continue;
    if (s[i] == '9') {
      s[i] = '0';
    } else {
      ++s[i];
      carry = 0;
    }
  }
  if (carry) {
    std::snprintf(out, outSize, "1%.*s", static_cast<int>(len), s);
  } else {
    std::snprintf(out, outSize, "%.*s", static_cast<int>(len), s);
  }
}

// %f and %g: six significant digits, positional or scientific.
void PutDouble(Out& o, double v, int precision) {
  if (std::isnan(v)) {
    o.Puts("NaN");
    return;
  }
  if (v < 0) {
    o.Put('-');
    v = -v;
  }
  if (std::isinf(v)) {
    o.Puts("Inf");
    return;
  }
  int exp = 5;
  while (v >= 999999.5) {
    v /= 10;
    ++exp;
  }
  while (v > 0 && v < 99999.95) {
    v *= 10;
    --exp;
  }
  // Round half to even to six digits.
  double fl = std::floor(v);
  double frac = v - fl;
  unsigned long n = static_cast<unsigned long>(fl);
  if (frac > 0.5 || (frac == 0.5 && (n & 1))) ++n;
  char d[8];
  std::snprintf(d, sizeof d, "%06lu", n);

  char text[64];
  size_t len = 0;
  size_t fracStart = 0;  // index of the first fraction digit after forced zeros
  bool scientific = exp > 5 || exp < -4;
  auto add = [&](char c) {
    if (len + 1 < sizeof text) text[len++] = c;
  };
  if (n == 0) {
    add('0');
    scientific = false;
    fracStart = len;
  } else if (scientific) {
    add(d[0]);
    int last = 5;
    while (last >= 1 && d[last] == '0') --last;
    if (last >= 1) {
      add('.');
      int i = 1;
      while (i <= last && d[i] == '0') add(d[i++]);
      fracStart = len;
      for (; i <= last; ++i) add(d[i]);
    } else {
      fracStart = len;
    }
  } else if (exp >= 0) {
    for (int i = 0; i <= exp; ++i) add(d[i]);
    int last = 5;
    while (last > exp && d[last] == '0') --last;
    if (last > exp) {
      add('.');
      fracStart = len;
      int i = exp + 1;
      while (i <= last && d[i] == '0') add(d[i++]);
      fracStart = len;
      for (; i <= last; ++i) add(d[i]);
    } else {
      fracStart = len;
    }
  } else {
    add('0');
    add('.');
    for (int i = 0; i < -1 - exp; ++i) add('0');
    int last = 5;
    while (last >= 0 && d[last] == '0') --last;
    fracStart = len;
    for (int i = 0; i <= last; ++i) add(d[i]);
  }
  text[len] = '\0';

  char rounded[80];
  const char* body = text;
  if (precision > 0 && len > fracStart && len - fracStart > static_cast<size_t>(precision)) {
    size_t keep = fracStart + static_cast<size_t>(precision);
    bool up = text[keep] >= '5';
    text[keep] = '\0';
    if (up) {
      RoundUpDigits(text, keep, rounded, sizeof rounded);
      body = rounded;
    }
  }
  o.Puts(body);
  if (scientific) {
    o.Put('e');
    int e = exp;
    o.Put(e < 0 ? '-' : '+');
    if (e < 0) e = -e;
    PutUnsigned(o, static_cast<unsigned>(e), 10, kLowerDigits, e >= 100 ? 3 : 2, '0');
  }
}

// The debug formatter. bounded: stop at count and mark the overflow;
// otherwise write without a bound and refuse %S and precisions.
int DebugFormat(char* buffer, ULONG count, bool bounded, const char* format, va_list ap) {
  Out o{buffer, count, 0, bounded, false};
  for (const char* f = format; *f && !o.overflow; ++f) {
    if (*f != '%') {
      o.Put(*f);
      continue;
    }
    ++f;
    char pad = ' ';
    bool padOn = true;
    int width = 0;
    int precision = 0;
    if (*f == '0') {
      pad = '0';
      ++f;
    }
    if (*f == '-') {
      padOn = false;
      ++f;
    }
    while (*f >= '0' && *f <= '9') width = width * 10 + (*f++ - '0');
    if (bounded && *f == '.') {
      ++f;
      if (*f >= '0' && *f <= '9') {
        precision = *f++ - '0';
      } else {
        precision = 6;
      }
    }
    if (*f == '#') {
      o.Puts("0x");
      ++f;
    }
    if (!padOn) width = 0;
    int longs = 0;
    while (*f == 'l' && longs < 2) {
      ++longs;
      ++f;
    }
    char c = *f;
    if (c == '\0') break;
    if (longs == 2) {
      if (c == 'd') {
        PutSigned(o, va_arg(ap, long long), width, pad);
      } else if (c == 'u') {
        PutUnsigned(o, va_arg(ap, unsigned long long), 10, kLowerDigits, width, pad);
      } else if (c == 'x' || c == 'X') {
        PutUnsigned(o, va_arg(ap, unsigned long long), 16, c == 'x' ? kLowerDigits : kUpperDigits,
                    width, pad);
      } else {
        o.Put('?');
      }
      continue;
    }
    if (longs == 1) {
      // A long is 64-bit on this host; its conversions read a long. Only d
      // takes the signed form after an l (li is an unknown conversion).
      if (c == 'd') {
        PutSigned(o, va_arg(ap, long), width, pad);
      } else if (c == 'u') {
        PutUnsigned(o, va_arg(ap, unsigned long), 10, kLowerDigits, width, pad);
      } else if (c == 'x' || c == 'X') {
        PutUnsigned(o, va_arg(ap, unsigned long), 16, c == 'x' ? kLowerDigits : kUpperDigits, width,
                    pad);
      } else {
        o.Put('?');
      }
      continue;
    }
    switch (c) {
      case 'd':
      case 'i':
        PutSigned(o, va_arg(ap, int), width, pad);
        break;
      case 'u':
        PutUnsigned(o, va_arg(ap, unsigned), 10, kLowerDigits, width, pad);
        break;
      case 'x':
        PutUnsigned(o, va_arg(ap, unsigned), 16, kLowerDigits, width, pad);
        break;
      case 'X':
        PutUnsigned(o, va_arg(ap, unsigned), 16, kUpperDigits, width, pad);
        break;
      case 'c':
        o.Put(static_cast<char>(va_arg(ap, int)));
        break;
      case 's': {
        const char* s = va_arg(ap, const char*);
        o.Puts(s != nullptr ? s : "NULL");
        break;
      }
      case 'S': {
        if (!bounded) {
          o.Put('?');
          break;
        }
        const UINT8* s = va_arg(ap, const UINT8*);
        if (s == nullptr) {
          o.Puts("NULL");
          break;
        }
        // UCS-2 may lie at an odd address: read unit by unit as bytes.
        for (;; s += 2) {
          UINT16 u = static_cast<UINT16>(s[0] | (s[1] << 8));
          if (u == 0) break;
          o.Put(static_cast<char>(u & 0xFF));
        }
        break;
      }
      case 'f':
      case 'g':
        PutDouble(o, va_arg(ap, double), precision);
        break;
      case '%':
        o.Put('%');
        break;
      default:
        o.Put('?');
        break;
    }
  }
  if (o.overflow) {
    // The last ten bytes become the mark and its NUL.
    if (count >= sizeof kOverflowMark) {
      std::memcpy(buffer + count - sizeof kOverflowMark, kOverflowMark, sizeof kOverflowMark);
    } else if (count > 0) {
      buffer[count - 1] = '\0';
    }
    return static_cast<int>(count);
  }
  buffer[o.pos] = '\0';
  return static_cast<int>(o.pos);
}

}  // namespace

int AcDebugVsnprintf(char* buffer, ULONG count, const char* format, va_list ap) {
  if (!AcArgPresent(buffer, "AcDebugVsnprintf", "buffer is NULL!", "(buffer)")) return -1;
  if (!AcArgPresent(format, "AcDebugVsnprintf", "format is NULL!", "(format)")) return -1;
  if (count == 0) return 0;
  return DebugFormat(buffer, count, true, format, ap);
}

int AcDebugSnprintf(char* buffer, ULONG count, const char* format, ...) {
  if (buffer == nullptr || format == nullptr) return -1;
  va_list ap;
  va_start(ap, format);
  int r = AcDebugVsnprintf(buffer, count, format, ap);
  va_end(ap);
  return r;
}

int _AcDebugVsprintf(char* buffer, const char* format, va_list ap) {
  if (!AcArgPresent(buffer, "_AcDebugVsprintf", "buffer is NULL!", "(buffer)")) return -1;
  if (!AcArgPresent(format, "_AcDebugVsprintf", "format is NULL!", "(format)")) return -1;
  return DebugFormat(buffer, 0, false, format, ap);
}

int AcDebugSprintf(char* buffer, const char* format, ...) {
  if (buffer == nullptr || format == nullptr) return -1;
  va_list ap;
  va_start(ap, format);
  int r = _AcDebugVsprintf(buffer, format, ap);
  va_end(ap);
  return r;
}

// ---- Bounded formatters over the C library ----

namespace {
// Formats into scratch memory first, so a destination that is also one of
// the arguments is read before it is written. Returns the full length, or
// -1 on an encoding error; *pText receives the text (caller frees when
// *pHeap is set).
int FormatToScratch(char* stackBuf, size_t stackSize, char** pText, bool* pHeap, const char* format,
                    va_list ap) {
  va_list ap2;
  va_copy(ap2, ap);
  int need = std::vsnprintf(stackBuf, stackSize, format, ap);
  *pHeap = false;
  *pText = stackBuf;
  if (need >= 0 && static_cast<size_t>(need) >= stackSize) {
    char* big = static_cast<char*>(std::malloc(static_cast<size_t>(need) + 1));
    if (big != nullptr) {
      std::vsnprintf(big, static_cast<size_t>(need) + 1, format, ap2);
      *pText = big;
      *pHeap = true;
    }
  }
  va_end(ap2);
  return need;
}
}  // namespace

int AcVsprintfSEx(char* buffer, UINT32 bufferSize, const char* file, int line, const char* format,
                  va_list ap) {
  if (buffer == nullptr) {
    _SysSaveAssertMsg("AcSprintfS: buffer(0x%lx) can not be NULL. It is called at \"%s\":%d\n", 0ul,
                      file, line);
    REQUIRE_TEXT(FALSE, "(buffer != NULL)");
    return -1;
  }
  if (bufferSize == 0) {
    _SysSaveAssertMsg("AcSprintfS: bufferSize can not be 0. It is called at \"%s\":%d\n", file,
                      line);
    REQUIRE_TEXT(FALSE, "(bufferSize != 0)");
    return -1;
  }
  if (format == nullptr) {
    if (_SysGetDebugLevel() > 0) {
      _SysSaveAssertMsg("AcSprintfS: format can not be NULL. It is called at \"%s\":%d\n", file,
                        line);
      ASSERT_TEXT(FALSE, "0");
    }
    return -1;
  }
  char stackBuf[1024];
  char* text = nullptr;
  bool heap = false;
  int need = FormatToScratch(stackBuf, sizeof stackBuf, &text, &heap, format, ap);
  int result = -1;
  if (need >= 0 && static_cast<UINT32>(need) < bufferSize &&
      (static_cast<size_t>(need) < sizeof stackBuf || heap)) {
    std::memcpy(buffer, text, static_cast<size_t>(need) + 1);
    result = need;
  } else if (_SysGetDebugLevel() == 0 || need < 0) {
    buffer[0] = '\0';
  } else {
    // The cut text stays in the buffer.
    size_t keep = bufferSize - 1;
    size_t avail = heap ? static_cast<size_t>(need) : std::strlen(text);
    if (keep > avail) keep = avail;
    std::memcpy(buffer, text, keep);
    buffer[keep] = '\0';
    _SysSaveAssertMsg(
        "AcSprintfS: Buffer size(%d) is too small to save the formatted string(size = %d). It is "
        "called at \"%s\":%d\n",
        static_cast<int>(bufferSize), need + 1, file, line);
    ASSERT_TEXT(FALSE, "0");
  }
  if (heap) std::free(text);
  return result;
}

int AcSprintfSEx(char* buffer, UINT32 bufferSize, const char* file, int line, const char* format,
                 ...) {
  va_list ap;
  va_start(ap, format);
  int r = AcVsprintfSEx(buffer, bufferSize, file, line, format, ap);
  va_end(ap);
  return r;
}

int AcSprintfEx(char* buffer, UINT32 bufferSize, const char* file, int line, const char* format,
                ...) {
  if (buffer == nullptr) {
    _SysSaveAssertMsg("AcSprintfEx: buffer(0x%lx) can not be NULL. It is called at \"%s\":%d\n",
                      0ul, file, line);
    ASSERT_TEXT(FALSE, "buffer != NULL");
    return -1;
  }
  if (format == nullptr) return -1;
  va_list ap;
  va_start(ap, format);
  char stackBuf[1024];
  char* text = nullptr;
  bool heap = false;
  int need = FormatToScratch(stackBuf, sizeof stackBuf, &text, &heap, format, ap);
  va_end(ap);
  if (need < 0) {
    buffer[0] = '\0';
    return -1;
  }
  size_t avail = (heap || static_cast<size_t>(need) < sizeof stackBuf) ? static_cast<size_t>(need)
                                                                       : std::strlen(text);
  size_t limit = bufferSize != 4 ? (bufferSize > 0 ? bufferSize - 1 : 0) : avail;
  size_t n = avail < limit ? avail : limit;
  if (bufferSize != 0) {
    std::memcpy(buffer, text, n);
    buffer[n] = '\0';
  }
  if (bufferSize != 4 && _SysGetDebugLevel() > 0 && static_cast<UINT32>(need) + 1 > bufferSize) {
    _SysSaveAssertMsg(
        "AcSprintfEx: Crash! printed bytes(%d) is greater than buffer(%d), Result buffer(0x%lx, "
        "\"%s\")called at \"%s\":%d\n",
        need, static_cast<int>(bufferSize), reinterpret_cast<ULONG>(buffer), buffer, file, line);
    ASSERT_TEXT(FALSE, "bufferSize >= resultLen +1");
  }
  if (heap) std::free(text);
  return need;
}
