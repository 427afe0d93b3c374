// The wide formatter: UCS-2 output from a UCS-2 format (AcVsnwprintf,
// AcSnwprintf) and the integer-to-UCS-2 conversion AcItow.
//
// UCS-2 text may lie at odd addresses, so every unit is read and written
// through memcpy. Relies on the system base for reports.
#include <cmath>
#include <cstring>

#include "AcPrintf.h"
#include "AcTextCheck.h"

namespace {

const char kDigits[] = "0123456789abcdef";

inline WCHAR ReadUnit(const WCHAR* p) {
  WCHAR u;
  std::memcpy(&u, p, sizeof u);
  return u;
}
inline void WriteUnit(WCHAR* p, WCHAR u) { std::memcpy(p, &u, sizeof u); }

struct WOut {
  WCHAR* buf;
  ULONG count;
  ULONG pos;
  bool full;
  void Put(WCHAR u) {
    if (pos >= count) {
      full = true;
      return;
    }
    WriteUnit(buf + pos++, u);
  }
  void PutAscii(const char* s) {
    while (*s) Put(static_cast<WCHAR>(static_cast<UINT8>(*s++)));
  }
};

// Digits of a magnitude, most significant first, padded to `width` digits.
void PutNumber(WOut& o, long long value, int radix, int width, WCHAR pad) {
  WCHAR tmp[72];
  WCHAR* end = AcItow(static_cast<long>(value), tmp, radix, width > 64 ? 64 : width, pad);
  for (WCHAR* p = tmp; p < end; ++p) o.Put(ReadUnit(p));
}

void PutWideDouble(WOut& o, double v, int precision) {
  if (std::isnan(v)) {
    o.PutAscii("NaN");
    return;
  }
  if (v < 0) {
    o.Put('-');
    v = -v;
  }
  if (std::isinf(v)) {
    o.PutAscii("Inf");
    return;
  }
  int counter = 6;
  while (v >= 9999999.5) {
    v /= 10;
    ++counter;
  }
  // Scaling up applies only to values that were not scaled down: a value
  // brought below 9999999.5 by division is already in its scientific form.
  while (counter <= 6 && v > 0 && counter > 0) {
    v *= 10;
    --counter;
  }
  // Held in 64 bits: magnitudes of 4294.967296 and more scaled by 10^6 do
  // not fit 32, and the printed value must stay right.
  double fl = std::floor(v);
  double frac = v - fl;
  UINT64 n = static_cast<UINT64>(fl);
  if (frac > 0.5 || (frac == 0.5 && (n & 1))) ++n;

  char text[64];
  size_t len = 0;
  auto add = [&](char c) {
    if (len + 1 < sizeof text) text[len++] = c;
  };
  size_t point = 0;  // index after the '.', 0 when none
  if (counter > 6) {
    char d[24];
    int nd = 0;
    for (UINT64 t = n; t != 0 || nd == 0; t /= 10) d[nd++] = static_cast<char>('0' + t % 10);
    add(d[nd - 1]);
    int last = 0;  // lowest non-zero digit index among the others
    while (last < nd - 1 && d[last] == '0') ++last;
    if (last < nd - 1) {
      add('.');
      point = len;
      for (int i = nd - 2; i >= last; --i) add(d[i]);
    }
    text[len] = '\0';
    if (precision > 0 && point != 0 && len - point > static_cast<size_t>(precision)) {
      len = point + static_cast<size_t>(precision);
      text[len] = '\0';
    }
    for (size_t i = 0; i < len; ++i) o.Put(static_cast<WCHAR>(text[i]));
    o.PutAscii("e+");
    PutNumber(o, counter, 10, counter >= 100 ? 3 : 2, '0');
    return;
  }
  UINT64 scale = 1;
  for (int i = 0; i < 6 - counter; ++i) scale *= 10;
  UINT64 ip = n / scale;
  UINT64 fp = n % scale;
  char digits[24];
  int nd = 0;
  for (UINT64 t = ip; t != 0 || nd == 0; t /= 10) digits[nd++] = static_cast<char>('0' + t % 10);
  while (nd > 0) add(digits[--nd]);
  if (fp != 0) {
    add('.');
    point = len;
    int places = 6 - counter;
    char f[8];
    for (int i = places - 1; i >= 0; --i) {
      f[i] = static_cast<char>('0' + fp % 10);
      fp /= 10;
    }
    int last = places - 1;
    while (last > 0 && f[last] == '0') --last;
    for (int i = 0; i <= last; ++i) add(f[i]);
  }
  text[len] = '\0';
  if (precision > 0 && point != 0 && len - point > static_cast<size_t>(precision)) {
    len = point + static_cast<size_t>(precision);
  }
  for (size_t i = 0; i < len; ++i) o.Put(static_cast<WCHAR>(text[i]));
}

int WideFormat(WCHAR* buffer, ULONG count, const WCHAR* format, va_list ap) {
  WOut o{buffer, count, 0, false};
  const WCHAR* f = format;
  for (WCHAR c = ReadUnit(f); c != 0 && !o.full; c = ReadUnit(++f)) {
    if (c != '%') {
      o.Put(c);
      continue;
    }
    c = ReadUnit(++f);
    WCHAR pad = ' ';
    int width = 0;
    int precision = 0;
    bool padOn = true;
    if (c == '0') {
      pad = '0';
      c = ReadUnit(++f);
    }
    if (c == '-') {
      padOn = false;
      c = ReadUnit(++f);
    }
    while (c >= '0' && c <= '9') {
      width = width * 10 + (c - '0');
      c = ReadUnit(++f);
    }
    if (c == '.') {
      c = ReadUnit(++f);
      while (c >= '0' && c <= '9') {
        precision = precision * 10 + (c - '0');
        c = ReadUnit(++f);
      }
    }
    if (c == 'l') c = ReadUnit(++f);
    if (c == 0) break;
    if (!padOn) width = 0;
    switch (c) {
      case 'c':
        o.Put(static_cast<WCHAR>(static_cast<INT16>(static_cast<signed char>(va_arg(ap, int)))));
        break;
      case 'd':
      case 'i':
        PutNumber(o, va_arg(ap, int), 10, width, pad);
        break;
      case 'u':
        // Read as unsigned so large values print as themselves.
        PutNumber(o, va_arg(ap, unsigned), 10, width, pad);
        break;
      case 'x':
      case 'X':
        PutNumber(o, va_arg(ap, unsigned), 16, width, pad);
        break;
      case 's': {
        const WCHAR* s = va_arg(ap, const WCHAR*);
        if (s == nullptr) break;
        for (WCHAR u = ReadUnit(s); u != 0; u = ReadUnit(++s)) {
          if (o.pos == count) {
            _SysSaveAssertMsg("AcVsnwprintf: count overflow count=d");
            REQUIRE_TEXT(FALSE, "(unsigned int)(cur_buffer_p - buffer) != count");
            return -1;
          }
          o.Put(u);
        }
        break;
      }
      case '%':
        o.Put('%');
        break;
      case 'f':
      case 'g':
        PutWideDouble(o, va_arg(ap, double), precision);
        break;
      default:
        o.Put('?');
        break;
    }
  }
  if (o.pos < count) WriteUnit(buffer + o.pos, 0);
  return static_cast<int>(o.pos);
}

}  // namespace

WCHAR* AcItow(long value, WCHAR* buffer, int radix, int width, WCHAR padChar) {
  if (!AcArgPresent(buffer, "AcItow", "Input Buffer is Null!", "(buffer)")) return nullptr;
  if (radix < 2 || radix > 16) radix = 10;
  unsigned long mag =
      value < 0 ? 0ul - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
  WCHAR* p = buffer;
  if (value < 0) WriteUnit(p++, '-');
  char tmp[72];
  int n = 0;
  do {
    tmp[n++] = kDigits[mag % static_cast<unsigned>(radix)];
    mag /= static_cast<unsigned>(radix);
  } while (mag != 0);
  for (int i = n; i < width; ++i) WriteUnit(p++, padChar);
  while (n > 0) WriteUnit(p++, static_cast<WCHAR>(tmp[--n]));
  return p;
}

int AcVsnwprintf(WCHAR* buffer, ULONG count, const WCHAR* format, va_list ap) {
  if (!AcArgPresent(buffer, "AcVsnwprintf", "Input Buffer is Null!", "(buffer)")) return 0;
  if (!AcArgPresent(format, "AcVsnwprintf", "format Buffer is Null!", "(format)")) return 0;
  return WideFormat(buffer, count, format, ap);
}

int AcSnwprintf(WCHAR* buffer, ULONG count, const WCHAR* format, ...) {
  if (!AcArgPresent(buffer, "AcSnwprintf", "Input Buffer is Null!", "(buffer)")) return 0;
  if (!AcArgPresent(format, "AcSnwprintf", "format Buffer is Null!", "(format)")) return 0;
  va_list ap;
  va_start(ap, format);
  int r = WideFormat(buffer, count, format, ap);
  va_end(ap);
  return r;
}
