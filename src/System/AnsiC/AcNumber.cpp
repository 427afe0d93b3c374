// Number parsing and integer-to-text conversion of the standard-library
// layer (AcStrtoul, AcAtoi, AcAtoin, AcAtof, AcItoa).
//
// The parsers follow the C library's prefix rules but not its overflow
// rules: values wrap modulo 2^32, as the platform's callers expect when they
// read hexadecimal words and negative numbers through the unsigned parser.
// NULL arguments and buffer addresses are reported through SysBase.h; white
// space and digits are the ASCII classes of AcCtype.h.
#include "AcNumber.h"

#include <cmath>
#include <cstring>

#include "AcCtype.h"
#include "AcTextCheck.h"
#include "SysBase.h"

namespace {

// Digits and exponents within which AcAtof sums the digits of each part and
// scales by the powers of ten as they stand: no power there leaves the
// double range.
constexpr long kPlainPlaces = 300;

// The conversion of AcStrtoul after its argument checks. It reads no byte at
// or beyond limit (NULL: up to the terminator), which lets AcAtoin parse a
// prefix of a text in place.
UINT32 ParseUnsigned(const char* nptr, const char* limit, char** endptr, int base) {
  auto more = [limit](const char* p) { return (limit == nullptr || p < limit) && *p != '\0'; };
  const char* p = nptr;
  while (more(p) && AcIsspace((unsigned char)*p)) p++;
  bool negative = false;
  if (more(p) && (*p == '+' || *p == '-')) {
    negative = (*p == '-');
    p++;
  }
  const char* prefixX = nullptr;  // the x of a consumed 0x prefix
  if ((base == 0 || base == 16) && more(p) && *p == '0' && more(p + 1) &&
      (p[1] == 'x' || p[1] == 'X')) {
    prefixX = p + 1;
    p += 2;
    base = 16;
  } else if (base == 0) {
    base = (more(p) && *p == '0') ? 8 : 10;
  }
  UINT32 value = 0;
  const char* digits = p;
  while (more(p)) {
    int d = AcDigitValue(*p);
    if (d >= base) break;
    value = value * (UINT32)base + (UINT32)d;  // wraps modulo 2^32 by design
    p++;
  }
  if (p == digits) {
    // No digits: the 0 of a 0x prefix is the number; otherwise nothing was.
    if (endptr != nullptr) *endptr = (char*)(prefixX != nullptr ? prefixX : nptr);
    return 0;
  }
  if (endptr != nullptr) *endptr = (char*)p;
  return negative ? (UINT32)(0u - value) : value;
}

}  // namespace

UINT32 AcStrtoul(const char* nptr, char** endptr, int base) {
  if (nptr == nullptr) {
    _SysSaveAssertMsg("AcStrtoul : Input Buffer is Null!\n");
    REQUIRE((nptr));
    return 0xFFFFFFFFu;
  }
  // *endptr is an output: what it holds on entry is not examined, so a
  // caller may pass the address of an uninitialised or NULL pointer.
  if (!AcCheckSrcBuffer(nptr, "AcStrtoul")) return 0xFFFFFFFFu;
  if (base < 0 || base == 1 || base > 36) return 0;
  return ParseUnsigned(nptr, nullptr, endptr, base);
}

int AcAtoi(const char* s) { return (int)AcStrtoul(s, nullptr, 10); }

int AcAtoin(const char* szStr, int n) {
  if (szStr == nullptr) {
    _SysSaveAssertMsg("AcAtoin : szStr is NULL!\n");
    REQUIRE((szStr));
    return 0;
  }
  if (!AcCheckSrcBuffer(szStr, "AcAtoin")) return 0;
  const char* p = szStr;
  while (AcIsspace((unsigned char)*p)) p++;
  if (n <= 0) return 0;
  if (strnlen(p, (size_t)n + 1) <= (size_t)n) return (int)AcStrtoul(szStr, nullptr, 10);
  // Parse the first n characters in place: the same value as a parse of a
  // terminated copy of them, without a heap block that could be missing.
  return (int)ParseUnsigned(p, p + n, nullptr, 10);
}

double AcAtof(const char* s) {
  if (s == nullptr) {
    _SysSaveAssertMsg("AcAtof : Input Buffer is Null!\n");
    REQUIRE((s));
    return 0.0;
  }
  if (!AcCheckSrcBuffer(s, "AcAtof")) return 0.0;
  const char* p = s;
  while (*p == '\t' || *p == '\n' || *p == '\r' || *p == ' ') p++;
  bool negative = false;
  if (*p == '+' || *p == '-') {
    negative = (*p == '-');
    p++;
  }
  const char* intStart = p;
  while (AcIsdigit((unsigned char)*p)) p++;
  const char* intEnd = p;
  const char* fracStart = p;
  const char* fracEnd = p;
  if (*p == '.') {
    fracStart = ++p;
    while (AcIsdigit((unsigned char)*p)) p++;
    fracEnd = p;
  }
  if (intStart == intEnd && fracStart == fracEnd) return 0.0;
  int exponent = 0;
  if (*p == 'D' || *p == 'E' || *p == 'd' || *p == 'e') {
    p++;
    bool negativeExp = false;
    if (*p == '+' || *p == '-') {
      negativeExp = (*p == '-');
      p++;
    }
    // Capped so that a long run of exponent digits cannot overflow the
    // counter; any exponent this large already gives zero or infinity.
    while (AcIsdigit((unsigned char)*p)) {
      if (exponent < 100000) exponent = exponent * 10 + (*p - '0');
      p++;
    }
    if (negativeExp) exponent = -exponent;
  }
  const char* significant = intStart;  // leading zeros add nothing
  while (significant < intEnd && *significant == '0') significant++;
  double value = 0.0;
  if (intEnd - significant <= kPlainPlaces && fracEnd - fracStart <= kPlainPlaces &&
      exponent >= -kPlainPlaces && exponent <= kPlainPlaces) {
    // Each digit times the power of ten of its place.
    int place = 0;
    for (const char* q = intEnd; q > significant; place++) value += (*--q - '0') * pow(10.0, place);
    double fraction = 0.0;
    place = 0;
    for (const char* q = fracEnd; q > fracStart; place++)
      fraction += (*--q - '0') * pow(10.0, place);
    value += fraction * pow(10.0, -(double)(fracEnd - fracStart));
    if (exponent != 0) value *= pow(10.0, exponent);
  } else {
    // Places or an exponent beyond the double range: the powers of the
    // sums above would overflow or underflow (a zero digit times an
    // infinite power, or a sum times a vanished one, is not the number), so
    // each non-zero digit is scaled by the power of its place and the
    // exponent together.
    long place = (long)(intEnd - significant) - 1 + exponent;
    for (const char* q = significant; q < intEnd; q++, place--)
      if (*q != '0') value += (*q - '0') * pow(10.0, (double)place);
    for (const char* q = fracStart; q < fracEnd; q++, place--)
      if (*q != '0') value += (*q - '0') * pow(10.0, (double)place);
  }
  return negative ? -value : value;
}

char* AcItoa(int value, char* text, int base) {
  if (text == nullptr) {
    _SysSaveAssertMsg("AcItoa : Output Buffer is Null!\n");
    REQUIRE((text));
    return nullptr;
  }
  if (base < 2 || base > 16) {
    _SysSaveAssertMsg("AcItoa : invalid base(%d)!\n", base);
    REQUIRE(base >= 2 && base <= 16);
    text[0] = '\0';
    return text;
  }
  static const char kDigits[] = "0123456789ABCDEF";
  char* p = text;
  // The magnitude in unsigned arithmetic, so that INT_MIN is written right.
  UINT32 magnitude = value < 0 ? 0u - (UINT32)value : (UINT32)value;
  if (value < 0) *p++ = '-';
  char* digits = p;
  do {
    *p++ = kDigits[magnitude % (UINT32)base];
    magnitude /= (UINT32)base;
  } while (magnitude != 0);
  *p = '\0';
  // Digits came least significant first: reverse them in place.
  for (char* q = p - 1; digits < q; digits++, q--) {
    char t = *digits;
    *digits = *q;
    *q = t;
  }
  return text;
}
