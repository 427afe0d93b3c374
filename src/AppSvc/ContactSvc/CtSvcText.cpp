// The contacts service's number, text and date helpers (digit count, match
// keys, number and address checks, lower-casing, SQL quoting, file-name
// cleaning, packed dates), and the private helpers of all its files: the
// statement builder and runner, column reading, bounded copies and the
// registry access order.
//
// Relies on the SQL layer, the registry, the NV items, the time manager,
// the window system's text engine and the SIM device (its IMSI).
#include <cstdio>
#include <cstring>

#include "AnsiC.h"
#include "CtInternal.h"
#include "DevSIM.h"
#include "MemMgr.h"
#include "NvMgr.h"
#include "TimeMgr.h"
#include "wmtext/WmText.h"

namespace {

// Builds SQL statements piece by piece in the shared buffer gCtSvcInfo.szQuery and runs them, and
// supplies the text, registry, number and date helpers around that work. A statement goes through
// CtQueryBegin, then CtQueryAppend, then CtQueryRun; the buffer, its length and the cut flag are
// shared, so a second CtQueryBegin discards a statement still being built. Copy and quoting
// helpers take the destination size with the terminator included, unless a fixed size is noted.
// The number of digits used for match keys is cached here after it has been read from the
// registry.
int gQueryLen = 0;
BOOL gQueryCut = FALSE;
// The digit count stored in the registry; -1 means that none has been read yet, and makes the next
// call try the registry again.
int iCLIDigit = -1;

// Countries of the pre-configuration item and their digit counts; every
// other country compares 8 digits.
struct DigitRow {
  int country;
  int digits;
};
constexpr DigitRow kDigitRows[] = {
    {NV_SI_PRE_CONFIGURATION_COUNTRY_CHINA, 11},
    {NV_SI_PRE_CONFIGURATION_COUNTRY_GERMANY, 10},
    {NV_SI_PRE_CONFIGURATION_COUNTRY_PHILIPPINES, 10},
    {NV_SI_PRE_CONFIGURATION_COUNTRY_INDIA, 10},
    {94, 10},  // the four Philippine operator variants
    {95, 10},
    {96, 10},
    {97, 10},
    {NV_SI_PRE_CONFIGURATION_COUNTRY_TAIWAN, 9},
    {NV_SI_PRE_CONFIGURATION_COUNTRY_VIETNAMESE, 9},
    {NV_SI_PRE_CONFIGURATION_COUNTRY_CROATIA, 7},
    {NV_SI_PRE_CONFIGURATION_COUNTRY_HUNGARY, 7},
    {NV_SI_PRE_CONFIGURATION_COUNTRY_TURKEY, 7},
    {NV_SI_PRE_CONFIGURATION_COUNTRY_RUSSIA, 7},
    {NV_SI_PRE_CONFIGURATION_COUNTRY_UKRAINE, 7},
    {NV_SI_PRE_CONFIGURATION_COUNTRY_LATVIA, 7},
    {NV_SI_PRE_CONFIGURATION_COUNTRY_ARAB, 7},
    {NV_SI_PRE_CONFIGURATION_COUNTRY_ICELAND, 7},
    {NV_SI_PRE_CONFIGURATION_COUNTRY_QATAR, 7},
    {NV_SI_PRE_CONFIGURATION_COUNTRY_LEBANON, 7},
    {NV_SI_PRE_CONFIGURATION_COUNTRY_OMAN, 7},
    {NV_SI_PRE_CONFIGURATION_COUNTRY_MOLDOVA, 7},
    {NV_SI_PRE_CONFIGURATION_COUNTRY_MAURITIUS, 7},
    {NV_SI_PRE_CONFIGURATION_COUNTRY_KUWAIT, 7},
    {NV_SI_PRE_CONFIGURATION_COUNTRY_SYRIA, 7},
};
constexpr int kDefaultDigits = 8;

}  // namespace

// ---- Statements ----

void CtQueryBegin(const char* text) {
  // Clearing the cut flag matters as much as emptying the text: while it is set, CtQueryAppend
  // ignores its input. The opening text is passed as an argument, not as the format, so its
  // percent signs stay as they are. Null starts an empty statement.
  gCtSvcInfo.szQuery[0] = '\0';
  gQueryLen = 0;
  gQueryCut = FALSE;
  if (text != nullptr) CtQueryAppend("%s", text);
}

// The format uses up one level of percent signs and CtQueryRunText expects another. A literal
// percent sign in the final SQL therefore needs four in this format: "%%%%" leaves "%%" in the
// buffer. Text passed through a %s argument needs only two.
void CtQueryAppend(const char* format, ...) {
  if (gQueryCut) return;
  va_list ap;
  va_start(ap, format);
  int room = CT_QUERY_SIZE - gQueryLen;
  int n = std::vsnprintf(gCtSvcInfo.szQuery + gQueryLen, (size_t)room, format, ap);
  va_end(ap);
  // vsnprintf returns the length the whole piece needs, without the terminator. With 10 bytes of
  // room, 9 characters fit and 10 count as cut. From then on the statement is marked unusable and
  // later pieces are dropped.
  if (n < 0 || n >= room) {
    gQueryCut = TRUE;
    gQueryLen = CT_QUERY_SIZE - 1;
    gCtSvcInfo.szQuery[gQueryLen] = '\0';
    return;
  }
  gQueryLen += n;
}

BOOL CtQueryIsCut() { return gQueryCut; }

int CtQueryRunText(const char* text) {
  // The statement text is the layer's format: only "%%" may stand in it.
  for (const char* p = text; *p != '\0'; p++)
    if (*p == '%') {
      // Percent signs are consumed in pairs, so "%%%d" passes its first two and is refused at
      // "%d". A single one at the very end is refused too, because the terminator follows it.
      if (p[1] != '%') {
        SysDebugPrintf(CT_ERR, "CtQueryRun: statement holds a conversion, refused\n");
        return DBKIT_ERR_ARG;
      }
      p++;
    }
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-security"
  return Db2Query(text);
#pragma GCC diagnostic pop
}

int CtQueryRun() {
  // A shortened statement could still be valid SQL with a condition missing, so it is never sent.
  if (gQueryCut) {
    SysDebugPrintf(CT_ERR, "CtQueryRun: statement longer than %d bytes, refused\n", CT_QUERY_SIZE);
    return DBKIT_ERR_TOOLONG;
  }
  return CtQueryRunText(gCtSvcInfo.szQuery);
}

int CtColInt(int position) {
  const char* t = Db2GetColumn(position);
  // A null column reads as 0, so callers cannot tell it from a stored zero.
  if (t == nullptr) return 0;
  // Ids, counts, types and flags come back as a few decimal digits, perhaps
  // after a minus sign: those are read here, with the library parser's
  // value (nine digits cannot wrap), since a list reads one for every row.
  // Any other text (white space, a plus sign, longer runs, trailing
  // characters) is the library parser's.
  const char* p = t + (*t == '-' ? 1 : 0);
  int value = 0, digits = 0;
  while (digits < 9 && p[digits] >= '0' && p[digits] <= '9')
    value = value * 10 + (p[digits++] - '0');
  if (digits > 0 && p[digits] == '\0') return p == t ? value : -value;
  return AcAtoi(t);
}

void CtColText(int position, char* dest, int size) { CtCopy(dest, size, Db2GetColumn(position)); }

// The file and line printed are those of this helper, so the name in fn is what identifies the
// failing caller.
void CtPrintQueryError(const char* fn, int rc) {
  SysDebugPrintf(CT_ERR, "%s(): EDBQuery() Error(%d) %s:%d\n", fn, rc, __FILE__, __LINE__);
}

// ---- Text helpers ----

void CtCopy(char* dest, int size, const char* src) {
  // With a usable destination the result is always terminated, and a null source gives an empty
  // string. Longer text is cut at a byte, possibly inside a character; CtCopyUtf8 avoids that.
  if (dest == nullptr || size <= 0) return;
  int n = 0;
  if (src != nullptr)
    while (n < size - 1 && src[n] != '\0') {
      dest[n] = src[n];
      n++;
    }
  dest[n] = '\0';
}

void CtCopyUtf8(char* dest, int size, const char* src) {
  CtCopy(dest, size, src);
  if (dest == nullptr || size <= 0 || src == nullptr) return;
  int n = (int)std::strlen(dest);
  // The source ending at the same place means that everything fitted, so the last character is
  // complete.
  if (src[n] == '\0') return;
  // Cut: drop a partial character at the end.
  int k = n;
  while (k > 0 && ((unsigned char)dest[k - 1] & 0xC0) == 0x80) k--;
  // The byte before k is now the lead of the last character, and it is removed if fewer bytes
  // follow than it announces. Example: "ab" and a 3-byte character into 5 bytes leaves 4 bytes;
  // the lead is at index 2 and only 2 of its 3 bytes are there, so the result is "ab".
  if (k > 0 && ((unsigned char)dest[k - 1] & 0x80)) {
    unsigned char lead = (unsigned char)dest[k - 1];
    int len = (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : (lead & 0xF8) == 0xF0 ? 4 : 1;
    if (n - (k - 1) < len) dest[k - 1] = '\0';
  }
}

namespace {

// Whether the 4 bytes at p are one UTF-8 character beyond U+FFFF.
bool BeyondBmp(const unsigned char* p) {
  if (p[0] < 0xF0 || p[0] > 0xF4) return false;
  // Stopping at the first byte that is no continuation also keeps the test from reading past a
  // terminator.
  for (int k = 1; k < 4; k++)
    if ((p[k] & 0xC0) != 0x80) return false;
  // F0 followed by less than 90 would be an overlong form of a smaller code point, and F4 followed
  // by 90 or more lies past U+10FFFF.
  return !(p[0] == 0xF0 && p[1] < 0x90) && !(p[0] == 0xF4 && p[1] >= 0x90);
}

}  // namespace

// Copies at most maxChars characters, one at a time: k is the number of bytes taken from the
// source and n the number written. Characters beyond U+FFFF are copied as bytes, since one UCS-2
// unit cannot hold them; the others pass through the text engine and back, so n may differ from k.
void CtNameText(char* dest, int size, const char* text, int maxChars) {
  if (dest == nullptr || size <= 0) return;
  dest[0] = '\0';
  if (text == nullptr) return;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
  int used = 0;
  for (int chars = 0; *p != '\0' && chars < maxChars; chars++) {
    char piece[8];
    int n;
    int k = WmLCodeNSize(reinterpret_cast<const char*>(p), 1);
    if (k == 4 && BeyondBmp(p)) {
      std::memcpy(piece, p, 4);
      n = 4;
    } else {
      char one[5] = {};
      std::memcpy(one, p, (size_t)(k < 4 ? k : 4));
      WCHAR unit[2];
      WmConvert2PCode(unit, sizeof unit, one);
      n = WmConvert2LCode(piece, sizeof piece, unit);
    }
    // A character that does not fit ends the copy whole, never in part. A length of 0 must end it
    // too, or the loop would make no progress through the text.
    if (k <= 0 || used + n > size - 1) break;
    std::memcpy(dest + used, piece, (size_t)n);
    used += n;
    p += k;
  }
  dest[used] = '\0';
}

BOOL CtIsEmpty(const char* s) { return s == nullptr || s[0] == '\0'; }

// The size is in WCHAR units, not bytes, and includes the terminator.
void CtWCopy(WCHAR* dest, int units, const WCHAR* src) {
  if (dest == nullptr || units <= 0) return;
  int n = 0;
  if (src != nullptr)
    while (n < units - 1 && src[n] != 0) {
      dest[n] = src[n];
      n++;
    }
  dest[n] = 0;
}

int CtWLen(const WCHAR* s) {
  int n = 0;
  if (s != nullptr)
    while (s[n] != 0) n++;
  return n;
}

// Doubles apostrophes for use inside an SQL string literal. A round may write two bytes, so it
// starts only with room for both and the terminator; a pair is never split. Example: "a'bcd" into
// 6 bytes gives "a''b".
void CtQuoteApostrophes(const char* src, char* dest, int size) {
  int n = 0;
  if (dest == nullptr || size <= 0) return;
  if (src != nullptr)
    for (; *src != '\0' && n < size - 2; src++) {
      if (*src == '\'') dest[n++] = '\'';
      dest[n++] = *src;
    }
  dest[n] = '\0';
}

// Puts CT_LIKE_ESCAPE before the LIKE wildcards and before the escape character itself, so that
// they match literally; the statement has to name that character in its ESCAPE clause. Apostrophes
// are doubled only when bQuote is set. The room rule is that of CtQuoteApostrophes.
void CtQuoteLikeLiteral(const char* src, char* dest, int size, BOOL bQuote) {
  int n = 0;
  if (dest == nullptr || size <= 0) return;
  if (src != nullptr)
    for (; *src != '\0' && n < size - 2; src++) {
      if (*src == '\'' && bQuote)
        dest[n++] = '\'';
      else if (*src == '%' || *src == '_' || *src == CT_LIKE_ESCAPE)
        dest[n++] = CT_LIKE_ESCAPE;
      dest[n++] = *src;
    }
  dest[n] = '\0';
}

// ---- Registry ----

HReg CtRegLoad(const char* name, const char* failLine, const char* errLine) {
  // A name starting with a slash is taken as a full path; any other is placed under
  // CT_REGISTRY_FOLDER. On success the caller owns the handle and has to unload it.
  char path[REG_PATH_LEN_MAX];
  if (name[0] == '/')
    CtCopy(path, sizeof path, name);
  else
    AcSprintfS(path, sizeof path, "%s/%s", CT_REGISTRY_FOLDER, name);
  // The registry loads an absent file empty; the load fails only for a file
  // that is there and cannot be read.
  HReg h = RegLoad(path, REG_LOAD_WRITE);
  if (h == INVALID_HOBJ) {
    // The error is fetched before anything else is called that might replace it. errLine is
    // printed with this code and takes precedence; failLine is printed with the handle value.
    const UINT32 err = SysGetLastError();
    if (errLine != nullptr)
      SysDebugPrintf(CT_CODE, errLine, (int)err);
    else if (failLine != nullptr)
      SysDebugPrintf(CT_CODE, failLine, (int)h);
    return INVALID_HOBJ;
  }
  // Creates an absent file: a flush writes the empty copy (and does nothing
  // to a file that is there and was not changed).
  if (!RegFlush(h)) {
    // The unload could overwrite the flush error, so it is saved first and put back for the
    // caller.
    const UINT32 err = SysGetLastError();
    RegUnload(h);
    SysSetLastError(err);
    if (failLine != nullptr) SysDebugPrintf(CT_CODE, failLine, (int)INVALID_HOBJ);
    return INVALID_HOBJ;
  }
  return h;
}

INT32 CtRegGetInt(HReg h, const char* section, const char* key, INT32 def) {
  INT32 v = def;
  // The default is assigned again because a failed read may have changed v.
  if (!RegGetInt(h, section, key, &v)) v = def;
  return v;
}

void CtRegGetString(HReg h, const char* section, const char* key, char* buf, int size) {
  // The value is read at its full permitted length and shortened afterwards, so that a small
  // buffer receives a prefix ending on a whole character.
  char value[REG_VALUE_LEN_MAX];
  if (!RegGetString(h, section, key, value, sizeof value)) value[0] = '\0';
  CtCopyUtf8(buf, size, value);
}

// The unload runs even when the flush failed, so the handle is released either way; joining the
// two calls with && would skip it. TRUE needs both to succeed.
BOOL CtRegFlushUnload(HReg h) {
  BOOL flushed = RegFlush(h);
  BOOL unloaded = RegUnload(h);
  return flushed && unloaded;
}

// ---- Digit count and match keys ----

int CtSvcGetDigitsCount2Compare() {
  int country = NvGetInt(NV_SI_ADM_PRE_CONFIGURATION);
  int count = kDefaultDigits;
  for (const DigitRow& r : kDigitRows)
    if (r.country == country) count = r.digits;
  // This operator and country code pair overrides the count from the country table. Without IMSI
  // information the table's count stays.
  if (NvGetInt(NV_SI_OPERATOR) == 47) {
    const SimImsiInfo* imsi = SimGetImsiInfo();
    if (imsi != nullptr && std::strcmp(imsi->mcc, "274") == 0) count = 7;
  }
  // Once a count of 0 or more is cached, the registry is not opened again.
  if (iCLIDigit == -1) {
    HReg h = CtRegLoad(CT_FACTORY_SET_FILE,
                       "CtSvcGetDigitsCount2Compare: Decoding hNIMBReg RegLoad() failed. \n");
    if (h != INVALID_HOBJ) {
      iCLIDigit = CtRegGetInt(h, "sectionOne", "CLIDigits", -1);
      if (!RegUnload(h))
        SysDebugPrintf(CT_CODE, "CtPreConfigDataForQVX: hNIMBReg RegUnload() failed. Set CLI \n");
    }
  }
  // Nothing usable is stored: the count worked out above is written to the registry and returned.
  // The cache stays at -1, so the next call reads the stored value back.
  if (iCLIDigit < 0) {
    iCLIDigit = -1;
    HReg h = CtRegLoad(CT_FACTORY_SET_FILE,
                       "CtPreConfigDataForQVX: hNIMBReg RegLoad() failed. Set CLI \n");
    if (h != INVALID_HOBJ) {
      RegSetInt(h, "sectionOne", "CLIDigits", count);
      if (!RegFlush(h))
        SysDebugPrintf(CT_CODE, "CtPreConfigDataForQVX: hNIMBReg RegFlush() failed. Set CLI \n");
      if (!RegUnload(h))
        SysDebugPrintf(CT_CODE, "CtPreConfigDataForQVX: hNIMBReg RegUnload() failed. Set CLI \n");
    }
    return count;
  }
  // The stored count wins over the derived one: with 9 in the registry and 10 from the country
  // table, the result is 9.
  if (count != iCLIDigit) {
    SysDebugPrintf(CT_CODE, "CtPreConfigDataForQVX:  iCLIDigit:%d ,  numberCount:%d\n", iCLIDigit,
                   count);
    return iCLIDigit;
  }
  return count;
}

// Takes the last n characters of the number, or all of a shorter one. With a count of 8,
// "01012345678" gives "12345678". Only the first 41 characters of the source are considered.
BOOL CtSvcGetSrchPhNumSubstring(const char* szSrc, char* szDest) {
  if (CtIsEmpty(szSrc) || szDest == nullptr) return FALSE;
  int n = CtSvcGetDigitsCount2Compare();
  char buf[42];
  CtCopy(buf, sizeof buf, szSrc);
  int len = (int)std::strlen(buf);
  const char* start = len > n ? buf + len - n : buf;
  // The key is at most 10 characters long, and szDest needs 11 bytes.
  CtCopy(szDest, 11, start);
  return TRUE;
}

void CtMakeNumberKey(const char* quotedNumber, char key[22]) {
  // All 22 bytes are cleared, so an empty number gives an empty key and no old bytes remain behind
  // a short one.
  std::memset(key, 0, 22);
  if (!CtIsEmpty(quotedNumber)) CtSvcGetSrchPhNumSubstring(quotedNumber, key);
}

// ---- Number and address checks ----

BOOL CtConvert2ValidPhoneNumber(char* szNumber, BOOL bRemovePlus, BOOL* pbFlag) {
  // May edit the number in place. pbFlag is only ever set to FALSE and is left alone on several
  // paths, so the caller has to initialise it.
  if (szNumber == nullptr) return FALSE;
  int len = (int)std::strlen(szNumber);
  for (int i = 0; i < len; i++) {
    char c = szNumber[i];
    if (!AcIsdigit(c) && std::strchr("#*+?Pp", c) == nullptr) return FALSE;
  }
  if (len > 0 && (szNumber[0] == '*' || szNumber[0] == '#')) {
    BOOL seenDigit = FALSE;
    for (int i = 1; i < len; i++) {
      char c = szNumber[i];
      if (c == '+') return FALSE;
      if (AcIsdigit(c)) {
        seenDigit = TRUE;
        continue;
      }
      // A second separator after digits starts the number part of a code. In "*21*+821" the part
      // begins at the plus sign, index 4; with bRemovePlus the text becomes "*21*821". Another
      // plus sign later, or a part of a single last character, is refused.
      if (seenDigit && (c == '*' || c == '#')) {
        int k = i + 1;
        while (k < len && szNumber[k] != '+' && !AcIsdigit(szNumber[k])) k++;
        // Nothing dialable follows the separator, as in "*100#"; such a code is accepted with the
        // flag untouched.
        if (k >= len) continue;
        if (std::strchr(szNumber + k + 1, '+') != nullptr || k == len - 1) {
          if (pbFlag != nullptr) *pbFlag = FALSE;
          return FALSE;
        }
        if (szNumber[k] == '+' && bRemovePlus)
          std::memmove(szNumber + k, szNumber + k + 1, (size_t)(len - k));
        if (pbFlag != nullptr) *pbFlag = FALSE;
        return TRUE;
      }
    }
    return TRUE;
  }
  // A plus sign is allowed only in front. A number with one keeps the caller's flag, and any
  // other, even an empty one, clears it.
  if (len > 1 && std::strchr(szNumber + 1, '+') != nullptr) return FALSE;
  if (len > 0 && szNumber[0] == '+') return TRUE;
  if (pbFlag != nullptr) *pbFlag = FALSE;
  return TRUE;
}

// Refuses only a leading capital P and blanks; an empty string passes, and other characters are
// not examined.
BOOL CtSvcCheckValidNumber(const char* szNumber) {
  if (!ASSERT_TEXT(szNumber != nullptr, "szNumber")) return FALSE;
  if (szNumber[0] == 'P') {
    SysDebugPrintf(CT_CODE, "CtSvcCheckValidNumber: the number(%s) is 'PXX'.\n", szNumber);
    return FALSE;
  }
  if (std::strchr(szNumber, ' ') != nullptr) {
    SysDebugPrintf(CT_CODE,
                   "CtSvcCheckValidNumber: the number(%s) is inserted 'Space character'.\n",
                   szNumber);
    return FALSE;
  }
  return TRUE;
}

// Requires exactly one "@", not at either end, and none of the listed separators: "a@b" passes,
// "a@b@c" does not.
BOOL CtSvcCheckValidAddress(const char* szAddr) {
  if (CtIsEmpty(szAddr)) return FALSE;
  size_t len = std::strlen(szAddr);
  if (szAddr[0] == '@' || szAddr[len - 1] == '@') return FALSE;
  if (std::strpbrk(szAddr, "\";,") != nullptr) return FALSE;
  int at = 0;
  for (const char* p = szAddr; *p != '\0'; p++) at += *p == '@';
  return at == 1;
}

// ---- Lower-casing and quoting ----

BOOL CtSvcChar2LowerMchar(WCHAR* pDest, int size, const char* szSrc) {
  // The size is in bytes, as in the other conversion calls here, so 2 is just enough for the
  // terminator.
  if (pDest == nullptr || size < 2) return FALSE;
  WmConvert2PCode(pDest, size, szSrc != nullptr ? szSrc : "");
  for (int i = 0; pDest[i] != 0; i++)
    if (WmIsalpha(pDest[i]) && WmIsupper(pDest[i])) pDest[i] = WmTolower(pDest[i]);
  return TRUE;
}

BOOL CtSvcStrToLower(const char* szSrc, char* szDest, int destSize) {
  if (szDest == nullptr || destSize <= 0) return FALSE;
  // Empty input clears the destination but returns FALSE, so that result does not mean szDest was
  // left untouched.
  if (CtIsEmpty(szSrc)) {
    szDest[0] = '\0';
    return FALSE;
  }
  WCHAR buf[102];
  WmConvert2PCode(buf, sizeof buf, szSrc);
  for (int i = 0; buf[i] != 0; i++) buf[i] = AcTowlower(buf[i]);
  WmConvert2LCode(szDest, destSize, buf);
  return TRUE;
}

// Doubles apostrophes for SQL and percent signs for the check in CtQueryRunText: "5%'s" becomes
// "5%%''s". No size is passed, so szDest must hold twice the source length plus one, and must not
// overlap it.
BOOL CtSvcConvQueryString(const char* szSrc, char* szDest) {
  if (szSrc == nullptr || szDest == nullptr) return FALSE;
  char* d = szDest;
  for (const char* s = szSrc; *s != '\0'; s++) {
    if (*s == '\'' || *s == '%') *d++ = *s;
    *d++ = *s;
  }
  *d = '\0';
  return TRUE;
}

// Turns each listed character, dots included, into a blank and then strips leading blanks;
// trailing ones stay. "a/b.c" becomes "a b c". A text of listed characters only ends up empty, yet
// the result is TRUE.
BOOL CtRemoveUnSupportedChar(char* szLawString) {
  if (!REQUIRE_TEXT(szLawString != nullptr, "szLawString")) return FALSE;
  if (szLawString[0] == '\0') return FALSE;
  for (char* p = szLawString; *p != '\0'; p++)
    if (std::strchr(". ?\\/\"|:<>*\n\r\x05", *p) != nullptr) *p = ' ';
  size_t lead = std::strspn(szLawString, " ");
  if (lead > 0) std::memmove(szLawString, szLawString + lead, std::strlen(szLawString + lead) + 1);
  return TRUE;
}

// Converts to UCS-2 and back and compares. Text that does not survive the trip unchanged is
// reported as not UTF-8, which includes anything longer than the 255 bytes the return buffer can
// hold.
BOOL CtAppIsUTF8(const char* szSrc) {
  if (CtIsEmpty(szSrc)) return TRUE;
  WCHAR wide[256];
  char back[256];
  WmConvert2PCode(wide, sizeof wide, szSrc);
  WmConvert2LCode(back, sizeof back, wide);
  if (std::strcmp(back, szSrc) != 0) {
    SysDebugPrintf(CT_CODE, "CtAppIsUTF8 : This is not UTF8. \n");
    return FALSE;
  }
  return TRUE;
}

// ---- Dates ----

UINT32 CtDateToDays(const TmDate* pDate) {
  // The result is a packed decimal date, not a count of days: 7 May 1980 becomes 19800507. Such
  // values sort in date order, but subtracting them does not give days. The day is checked against
  // 31 whatever the month.
  if (!REQUIRE_TEXT(pDate != nullptr, "pDate != NULL")) return 0xFFFFFFFF;
  if (pDate->year < 1900 || pDate->year > 2030 || pDate->month < 1 || pDate->month > 12 ||
      pDate->day < 1 || pDate->day > 31)
    return CT_NO_DATE;
  return (UINT32)(pDate->year * 10000 + pDate->month * 100 + pDate->day);
}

BOOL CtDaysToDate(UINT32 days, TmDate* pDate) {
  if (!REQUIRE_TEXT(pDate != nullptr, "pDate != NULL")) return FALSE;
  if (!REQUIRE_TEXT(days <= CT_LAST_DATE, "days <= 20301231")) return FALSE;
  // Smaller values, 0 among them, are raised to CT_NO_DATE, so the fields come from that constant
  // and the call still succeeds.
  if (days <= CT_NO_DATE) days = CT_NO_DATE;
  pDate->year = (INT32)(days / 10000);
  pDate->month = (INT32)((days % 10000) / 100);
  pDate->day = (INT32)(days % 100);
  return TRUE;
}

// Goes through seconds since the time manager then handles month and year ends. The result is
// written last, so pResult may be the same object as pDate.
BOOL CtGetDateAfterNDays(const TmDate* pDate, TmDate* pResult, int nDays) {
  auto* pTmp = static_cast<TmDateTime*>(CT_ALLOC(sizeof(TmDateTime)));
  if (pTmp == nullptr) {
    SysDebugPrintf(CT_ERR, "CtGetDateAfterNDays: pTmpDateTime MemAlloc failed.\n");
    return FALSE;
  }
  auto* pRes = static_cast<TmDateTime*>(CT_ALLOC(sizeof(TmDateTime)));
  if (pRes == nullptr) {
    SysDebugPrintf(CT_ERR, "CtGetDateAfterNDays: pResultDateTime MemAlloc failed.\n");
    CT_FREE(pTmp);
    return FALSE;
  }
  *pTmp = TmDateTime{pDate->year, pDate->month, pDate->day, 0, 0, 0};
  ULONG seconds = TmDateTimeToSeconds(pTmp);
  // Signed arithmetic lets a negative nDays step back; a day is 86400 seconds.
  seconds = (ULONG)((long)seconds + (long)nDays * 86400L);
  TmSecondsToDateTime(seconds, pRes);
  pResult->year = pRes->year;
  pResult->month = pRes->month;
  pResult->day = pRes->day;
  CT_FREE(pTmp);
  CT_FREE(pRes);
  return TRUE;
}

// TRUE when a is not later than b; equal dates count as TRUE.
BOOL CtCompareDate(const TmDate* a, const TmDate* b) {
  if (a->year != b->year) return a->year < b->year;
  if (a->month != b->month) return a->month < b->month;
  return a->day <= b->day;
}
