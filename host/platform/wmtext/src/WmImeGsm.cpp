// The input-method engine's store sizes (WmIme.h): GSM 7-bit code units of
// a text under the national locking and single shift tables of the GSM
// alphabet, the byte size of a text as a SIM alpha field, the conversion
// of a text to the characters GSM 7-bit can carry, and the conversions
// between UCS-2 and the SIM alpha identifiers (default alphabet and the
// UCS-2 forms).
//
// Tables: the default alphabet and its extension table; the Turkish
// locking shift table; the Turkish, Spanish and Portuguese single shift
// tables. Spanish has no locking shift table of its own and uses the
// default one; the Portuguese locking shift table is not held, so the
// default one stands for it.
//
// Relies on the C library only.
#include "wmtext/WmIme.h"
#include "wmtext/WmText.h"

namespace {

constexpr WCHAR kNo = 0xFFFF;  // a code with no character

// The default alphabet, code 0x00 to 0x7F (0x1B is the escape).
constexpr WCHAR kDefault[128] = {
    0x0040, 0x00A3, 0x0024, 0x00A5, 0x00E8, 0x00E9, 0x00F9, 0x00EC, 0x00F2, 0x00C7, 0x000A, 0x00D8,
    0x00F8, 0x000D, 0x00C5, 0x00E5, 0x0394, 0x005F, 0x03A6, 0x0393, 0x039B, 0x03A9, 0x03A0, 0x03A8,
    0x03A3, 0x0398, 0x039E, kNo,    0x00C6, 0x00E6, 0x00DF, 0x00C9, 0x0020, 0x0021, 0x0022, 0x0023,
    0x00A4, 0x0025, 0x0026, 0x0027, 0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037, 0x0038, 0x0039, 0x003A, 0x003B,
    0x003C, 0x003D, 0x003E, 0x003F, 0x00A1, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F, 0x0050, 0x0051, 0x0052, 0x0053,
    0x0054, 0x0055, 0x0056, 0x0057, 0x0058, 0x0059, 0x005A, 0x00C4, 0x00D6, 0x00D1, 0x00DC, 0x00A7,
    0x00BF, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067, 0x0068, 0x0069, 0x006A, 0x006B,
    0x006C, 0x006D, 0x006E, 0x006F, 0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,
    0x0078, 0x0079, 0x007A, 0x00E4, 0x00F6, 0x00F1, 0x00FC, 0x00E0,
};

struct GsmPatch {
  UINT8 code;
  WCHAR ch;
};

// The Turkish locking shift table: the default alphabet with these codes.
constexpr GsmPatch kTurkishLocking[] = {
    {0x04, 0x20AC}, {0x05, 0x00E9}, {0x06, 0x00F9}, {0x07, 0x0131}, {0x08, 0x00F2},
    {0x09, 0x00C7}, {0x0B, 0x011E}, {0x0C, 0x011F}, {0x1C, 0x015E}, {0x1D, 0x015F},
    {0x1E, 0x00DF}, {0x1F, 0x00C9}, {0x40, 0x0130}, {0x60, 0x00E7},
};

// Single shift tables (the characters reached through the escape).
constexpr WCHAR kDefaultExt[] = {0x000C, 0x005E, 0x007B, 0x007D, 0x005C,
                                 0x005B, 0x007E, 0x005D, 0x007C, 0x20AC};
// Their codes behind the escape, in the same order.
constexpr UINT8 kDefaultExtCodes[] = {0x0A, 0x14, 0x28, 0x29, 0x2F, 0x3C, 0x3D, 0x3E, 0x40, 0x65};
static_assert(sizeof kDefaultExtCodes == sizeof kDefaultExt / sizeof kDefaultExt[0]);
constexpr WCHAR kTurkishExt[] = {0x000C, 0x005E, 0x007B, 0x007D, 0x005C, 0x005B,
                                 0x007E, 0x005D, 0x007C, 0x011E, 0x0130, 0x015E,
                                 0x00E7, 0x20AC, 0x011F, 0x0131, 0x015F};
constexpr WCHAR kSpanishExt[] = {0x00E7, 0x000C, 0x005E, 0x007B, 0x007D, 0x005C, 0x005B,
                                 0x007E, 0x005D, 0x007C, 0x00C1, 0x00CD, 0x00D3, 0x00DA,
                                 0x00E1, 0x20AC, 0x00ED, 0x00F3, 0x00FA};
constexpr WCHAR kPortugueseExt[] = {0x00EA, 0x00E7, 0x000C, 0x00D4, 0x00F4, 0x00C1, 0x00E1, 0x03A6,
                                    0x0393, 0x005E, 0x03A9, 0x03A0, 0x03A8, 0x03A3, 0x0398, 0x00CA,
                                    0x007B, 0x007D, 0x005C, 0x005B, 0x007E, 0x005D, 0x007C, 0x00C0,
                                    0x00CD, 0x00D3, 0x00DA, 0x00C3, 0x00D5, 0x00C2, 0x20AC, 0x00ED,
                                    0x00F3, 0x00FA, 0x00E3, 0x00F5, 0x00E2};

template <size_t N>
BOOL InList(const WCHAR (&list)[N], WCHAR c) {
  for (WCHAR x : list)
    if (x == c) return TRUE;
  return FALSE;
}

BOOL InLocking(WCHAR c, INT32 lockType) {
  if (c == kNo) return FALSE;
  if (lockType == 1) {
    for (const GsmPatch& p : kTurkishLocking)
      if (p.ch == c) return TRUE;
    for (int code = 0; code < 128; code++) {
      if (kDefault[code] != c) continue;
      BOOL patched = FALSE;
      for (const GsmPatch& p : kTurkishLocking) patched = patched || p.code == code;
      if (!patched) return TRUE;
    }
    return FALSE;
  }
  for (WCHAR x : kDefault)
    if (x == c) return TRUE;
  return FALSE;
}

BOOL InSingle(WCHAR c, INT32 singleType) {
  switch (singleType) {
    case 1:
      return InList(kTurkishExt, c);
    case 2:
      return InList(kSpanishExt, c);
    case 3:
      return InList(kPortugueseExt, c);
    default:
      return InList(kDefaultExt, c);
  }
}

// Base letters of U+00C0 to U+00FF ('\0': no base letter).
constexpr char kLatin1Base[] =
    "AAAAAAACEEEEIIII"    // C0-CF
    "DNOOOOO\0OUUUUYTs"   // D0-DF
    "aaaaaaaceeeeiiii"    // E0-EF
    "dnooooo\0ouuuuyty";  // F0-FF

// The character GSM 7-bit carries for c under the tables.
WCHAR GsmReplacement(WCHAR c, INT32 lockType, INT32 singleType) {
  if (InLocking(c, lockType) || InSingle(c, singleType)) return c;
  WCHAR base = 0;
  if (c >= 0x00C0 && c <= 0x00FF) base = (WCHAR)(unsigned char)kLatin1Base[c - 0x00C0];
  if (c >= 0x0100 && c <= 0x017F) {
    // Latin Extended-A: pairs of capital and small letters.
    static const char kExtABase[] =
        "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIiIiJjKkkLlLlLlLlLlNnNnNnnNnOoOoOoOoRrRrRr"
        "Ss"
        "SsSsSsTtTtTtUuUuUuUuUuUuWwYyYZzZzZzs";
    base = (WCHAR)(unsigned char)kExtABase[c - 0x0100];
  }
  if (base != 0 && (InLocking(base, lockType) || InSingle(base, singleType))) return base;
  return 0x003F;
}

INT32 UnitsOf(WCHAR c, INT32 lockType, INT32 singleType) {
  const WCHAR r = GsmReplacement(c, lockType, singleType);
  return InLocking(r, lockType) ? 1 : 2;
}

}  // namespace

BOOL WmGSMIsGsmChar(WCHAR c, INT32 lockType, INT32 singleType) {
  return InLocking(c, lockType) || InSingle(c, singleType);
}

INT32 WmGSMGetCodeSizeNEx(const WCHAR* pText, INT32 n, INT32 lockType, INT32 singleType) {
  if (pText == nullptr) return 0;
  INT32 size = 0;
  for (INT32 i = 0; i < n && pText[i] != 0; i++) size += UnitsOf(pText[i], lockType, singleType);
  return size;
}

INT32 WmGSMGetCodeSizeEx(const WCHAR* pText, INT32 lockType, INT32 singleType) {
  return WmGSMGetCodeSizeNEx(pText, 0x7FFFFFFF, lockType, singleType);
}

INT32 WmGetSimCodeSizeN(const WCHAR* pText, INT32 n) {
  if (pText == nullptr) return 0;
  INT32 count = 0;
  INT32 gsm = 0;
  BOOL allGsm = TRUE;
  for (; count < n && pText[count] != 0; count++) {
    const WCHAR c = pText[count];
    if (InLocking(c, 0))
      gsm += 1;
    else if (InList(kDefaultExt, c))
      gsm += 2;
    else
      allGsm = FALSE;
  }
  if (count == 0) return 0;
  return allGsm ? gsm : 1 + 2 * count;
}

INT32 WmGetSimCodeSize(const WCHAR* pText) { return WmGetSimCodeSizeN(pText, 0x7FFFFFFF); }

INT32 WmImeChangeUniToGSMCode(WCHAR* pDest, INT32 size, const WCHAR* pSrc, INT32 length,
                              INT32 lockType, INT32 singleType) {
  if (pDest == nullptr || size < 0) return 0;
  INT32 n = 0;
  if (pSrc != nullptr)
    for (; n < size && (length < 0 || n < length) && pSrc[n] != 0; n++)
      pDest[n] = GsmReplacement(pSrc[n], lockType, singleType);
  pDest[n] = 0;
  return n;
}

// ---- The GSM default alphabet as SIM alpha identifiers carry it -------------------------------

namespace {

constexpr UINT8 kEscape = 0x1B;

// The default-alphabet code of c (-1 none); *pExt is set for an extension character.
INT32 GsmCode(WCHAR c, BOOL* pExt) {
  *pExt = FALSE;
  if (c == kNo) return -1;
  for (INT32 code = 0; code < 128; code++)
    if (kDefault[code] == c) return code;
  for (size_t i = 0; i < sizeof kDefaultExtCodes; i++)
    if (kDefaultExt[i] == c) {
      *pExt = TRUE;
      return kDefaultExtCodes[i];
    }
  return -1;
}

// The character of a default-alphabet code, or of an extension code after the escape.
WCHAR GsmChar(UINT8 code, BOOL ext) {
  if (ext) {
    for (size_t i = 0; i < sizeof kDefaultExtCodes; i++)
      if (kDefaultExtCodes[i] == code) return kDefaultExt[i];
    // An unknown extension code shows the default character (TS 23.038).
  }
  const WCHAR c = kDefault[code & 0x7F];
  return c == kNo ? (WCHAR)0x0020 : c;
}

// Appends one unit when room is left (units of the destination, the last for the terminator).
bool PutUnit(WCHAR* pDest, INT32 units, INT32* n, WCHAR c) {
  if (*n + 1 >= units) return false;
  pDest[(*n)++] = c;
  return true;
}

}  // namespace

INT32 WmGetGSMCodeSize(const WCHAR* pText) {
  if (pText == nullptr) return 0;
  INT32 size = 0;
  for (INT32 i = 0; pText[i] != 0; i++) {
    BOOL ext = FALSE;
    if (GsmCode(pText[i], &ext) < 0) return -1;
    size += ext ? 2 : 1;
  }
  return size;
}

INT32 WmConvertPCode2GSM(UINT8* pDest, INT32 size, const WCHAR* pSrc, INT32 count) {
  if (pDest == nullptr || size <= 0) return 0;
  INT32 n = 0;
  for (INT32 i = 0; pSrc != nullptr && (count < 0 || i < count) && pSrc[i] != 0; i++) {
    BOOL ext = FALSE;
    INT32 code = GsmCode(pSrc[i], &ext);
    if (code < 0) code = 0x3F;  // '?'
    const INT32 need = ext ? 2 : 1;
    if (n + need > size - 1) break;
    if (ext) pDest[n++] = kEscape;
    pDest[n++] = (UINT8)code;
  }
  pDest[n] = 0;
  return n;
}

INT32 WmConvertGSM2PCode(WCHAR* pDest, INT32 size, const UINT8* pSrc, INT32 len) {
  const INT32 units = size / 2;
  if (pDest == nullptr || units <= 0) return 0;
  INT32 n = 0;
  for (INT32 i = 0; pSrc != nullptr && i < len && pSrc[i] != 0xFF; i++) {
    BOOL ext = FALSE;
    UINT8 code = pSrc[i] & 0x7F;
    if (code == kEscape && i + 1 < len && pSrc[i + 1] != 0xFF) {
      ext = TRUE;
      code = pSrc[++i] & 0x7F;
    }
    if (!PutUnit(pDest, units, &n, GsmChar(code, ext))) break;
  }
  pDest[n] = 0;
  return n;
}

INT32 WmConvertSIMCode2PCode(WCHAR* pDest, INT32 size, const UINT8* pSrc, INT32 len) {
  const INT32 units = size / 2;
  if (pDest == nullptr || units <= 0) return 0;
  pDest[0] = 0;
  if (pSrc == nullptr || len <= 0) return 0;
  INT32 n = 0;
  if (pSrc[0] == 0x80) {
    for (INT32 i = 1; i + 1 < len; i += 2) {
      const WCHAR c = (WCHAR)(pSrc[i] << 8 | pSrc[i + 1]);
      if (c == 0xFFFF || !PutUnit(pDest, units, &n, c)) break;
    }
  } else if ((pSrc[0] == 0x81 && len >= 3) || (pSrc[0] == 0x82 && len >= 4)) {
    const INT32 count = pSrc[1];
    const WCHAR base = pSrc[0] == 0x81 ? (WCHAR)(pSrc[2] << 7) : (WCHAR)(pSrc[2] << 8 | pSrc[3]);
    INT32 i = pSrc[0] == 0x81 ? 3 : 4;
    for (INT32 k = 0; k < count && i < len; k++, i++) {
      const UINT8 b = pSrc[i];
      WCHAR c;
      if (b & 0x80) {
        c = (WCHAR)(base + (b & 0x7F));
      } else if (b == kEscape && i + 1 < len) {
        c = GsmChar(pSrc[++i] & 0x7F, TRUE);
      } else {
        c = GsmChar(b, FALSE);
      }
      if (!PutUnit(pDest, units, &n, c)) break;
    }
  } else {
    return WmConvertGSM2PCode(pDest, size, pSrc, len);
  }
  pDest[n] = 0;
  return n;
}
