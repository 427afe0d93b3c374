// Unicode character classes and case maps of the standard-library layer.
//
// Looks a unit up in the generated two-level tables of AcUnicodeTables.inc:
// the high byte selects a 256-entry block (identical blocks are shared), the
// low byte the entry. Re-entrant, read-only data. Relies on AcWctype.h and
// the generated include.
#include "AcWctype.h"

namespace {

#include "AcUnicodeTables.inc"

int ClassWord(int c) {
  if (c < 0 || c > 0xFFFF) return 0;
  return garAcWCTypeData[garAcWCTypeIndex[c >> 8] + (c & 0xFF)];
}

int ApplyDelta(int c, const UINT16* index, const INT16* data) {
  int delta = data[index[c >> 8] + (c & 0xFF)];
  return (c + delta) & 0xFFFF;
}

}  // namespace

int AcIswctype(int c, int mask) { return ClassWord(c) & mask; }
int AcIswupper(int c) { return AcIswctype(c, AC_WCTYPE_UPPER); }
int AcIswlower(int c) { return AcIswctype(c, AC_WCTYPE_LOWER); }
int AcIswdigit(int c) { return AcIswctype(c, AC_WCTYPE_DIGIT); }
int AcIswspace(int c) { return AcIswctype(c, AC_WCTYPE_SPACE); }
int AcIswpunct(int c) { return AcIswctype(c, AC_WCTYPE_PUNCT); }
int AcIswcntrl(int c) { return AcIswctype(c, AC_WCTYPE_CNTRL); }
int AcIswxdigit(int c) { return AcIswctype(c, AC_WCTYPE_XDIGIT); }
int AcIswalpha(int c) { return AcIswctype(c, AC_WCTYPE_ALPHA); }
int AcIswalnum(int c) { return AcIswctype(c, AC_WCTYPE_ALPHA | AC_WCTYPE_DIGIT); }
int AcIsgraph(int c) { return AcIswctype(c, AC_WCTYPE_ALPHA | AC_WCTYPE_PUNCT | AC_WCTYPE_DIGIT); }
int AcIswprint(int c) {
  return AcIswctype(c, AC_WCTYPE_ALPHA | AC_WCTYPE_BLANK | AC_WCTYPE_PUNCT | AC_WCTYPE_DIGIT);
}
int AcIswascii(int c) { return c >= 0 && c < 128; }

int AcTowlower(int c) {
  if (c < 0 || c > 0xFFFF) return c;
  if (c <= 0xFF && !AcIswupper(c)) return c;
  return ApplyDelta(c, garAcWLowerDeltaIndex, garAcWLowerDeltaData);
}

int AcTowupper(int c) {
  if (c < 0 || c > 0xFFFF) return c;
  if (c <= 0xFF && !AcIswlower(c)) return c;
  return ApplyDelta(c, garAcWUpperDeltaIndex, garAcWUpperDeltaData);
}

const char* AcGetUnicodeVersion() { return AC_UNICODE_VERSION; }
