// vCard conversion of the contacts database: a contact record to a tree of
// the vCard codec and its text and back, with the character sets of the
// values (3.0 and 4.0 cards UTF-8 unless a CHARSET says otherwise, 2.1
// values without CHARSET UTF-8 when they are UTF-8 throughout and
// ISO-8859-1 otherwise; UTF-8 that is broken repaired with U+FFFD,
// characters beyond U+FFFF kept; a card with a value in a character set
// that was not read refused), phone-number cleaning (an extension dialled
// after a pause) and date cleaning (only dates the calendar has); and the
// whole-phonebook backup and restore, the one-card file test and the
// contact's vCard file.
//
// Relies on the vCard codec (host), the traced allocator, the window
// system's text engine, the time manager, the file manager, the string
// resources and the contact reading and adding functions.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "AnsiC.h"
#include "CtInternal.h"
#include "FileMgr.h"
#include "MemMgr.h"
#include "RsrcMgr.h"
#include "TimeMgr.h"
#include "vcard/VTypes.h"
#include "wmtext/WmText.h"

namespace {

constexpr int kTelBitsText[] = {0x1000108, 0x1000028, 0x1000100, 0x1000020,
                                0x40,      0x1000000, 0x800000};

void* Alloc(size_t n) {
  void* p = CT_ALLOC(n);
  if (p != nullptr) std::memset(p, 0, n);
  return p;
}

char* Dup(const char* s) {
  size_t n = std::strlen(s);
  char* p = static_cast<char*>(Alloc(n + 1));
  if (p != nullptr) std::memcpy(p, s, n);
  return p;
}

// Appends an object; FALSE when memory runs out.
struct Builder {
  VTree* tree = nullptr;
  BOOL ok = TRUE;

  VObject* Add(int property, std::initializer_list<const char*> values) {
    if (!ok) return nullptr;
    auto* o = static_cast<VObject*>(Alloc(sizeof(VObject)));
    if (o == nullptr) {
      ok = FALSE;
      return nullptr;
    }
    o->property = property;
    for (const char* v : values) {
      char* d = Dup(v);
      if (d == nullptr) ok = FALSE;
      o->pszValue[o->valueCount++] = d;
    }
    if (tree->pCur != nullptr)
      tree->pCur->pSibling = o;
    else
      tree->pTop = o;
    tree->pCur = o;
    return o;
  }
  void Param(VObject* o, int parameter, int value) {
    if (o == nullptr || !ok) return;
    auto* p = static_cast<VParam*>(Alloc(sizeof(VParam)));
    if (p == nullptr) {
      ok = FALSE;
      return;
    }
    p->parameter = parameter;
    p->paramValue = value;
    VParam** tail = &o->pParam;
    while (*tail != nullptr) tail = &(*tail)->pNext;
    *tail = p;
  }
  void TextParams(VObject* o) {
    Param(o, VCARD_PARAM_CHARSET, VCARD_CHARSET_UTF_8);
    Param(o, VCARD_PARAM_ENCODING, VCARD_ENC_QUOTED_PRINTABLE);
  }
  VObject* Text(int property, const char* value) {
    VObject* o = Add(property, {value});
    TextParams(o);
    return o;
  }
};

enum TreeKind { TREE_TEXT, TREE_PBAP, TREE_BACKUP };

VTree* BuildTree(const CtRecord* r, TreeKind kind) {
  auto* t = static_cast<VTree*>(Alloc(sizeof(VTree)));
  if (t == nullptr) return nullptr;
  t->treeType = VTREE_TYPE_VCARD;
  Builder b;
  b.tree = t;
  if (!CtIsEmpty(r->szLastName) || !CtIsEmpty(r->szFirstName))
    b.TextParams(b.Add(VCARD_TYPE_N, {r->szLastName, r->szFirstName}));
  if (!CtIsEmpty(r->szDisplayName)) b.Text(VCARD_TYPE_FN, r->szDisplayName);
  for (const CtPhoneInfo& p : r->phoneInfo) {
    if (CtIsEmpty(p.szNumber)) continue;
    int type = p.phoneType;
    int bits = type <= 0   ? kTelBitsText[0]
               : type <= 6 ? kTelBitsText[type]
                           : (kind == TREE_BACKUP ? 0 : kTelBitsText[0]);
    b.Param(b.Add(VCARD_TYPE_TEL, {p.szNumber}), VCARD_PARAM_TYPE, bits);
  }
  if (kind != TREE_PBAP) {
    for (int i = 0; i < 4; i++) {
      if (CtIsEmpty(r->szEMail[i])) continue;
      VObject* o = b.Add(VCARD_TYPE_EMAIL, {r->szEMail[i]});
      b.Param(o, VCARD_PARAM_TYPE,
              (r->emailType[i] != 0 ? VCARD_TYPE_WORK : VCARD_TYPE_HOME) | VCARD_TYPE_INTERNET);
      b.TextParams(o);
    }
    for (int i = 0; i < 2; i++) {
      if (CtIsEmpty(r->szHomePage[i])) continue;
      VObject* o = b.Add(VCARD_TYPE_URL, {r->szHomePage[i]});
      b.Param(o, VCARD_PARAM_TYPE, r->homepageType[i] != 0 ? VCARD_TYPE_WORK : VCARD_TYPE_HOME);
      b.TextParams(o);
    }
    if (!CtIsEmpty(r->szMemo)) b.Text(VCARD_TYPE_NOTE, r->szMemo);
    if (CtDateToDays(&r->birthInfo) > CT_NO_DATE) {
      char date[101];
      AcSprintfS(date, sizeof date, "%02d-%02d-%02dT00:00:00Z", r->birthInfo.year,
                 r->birthInfo.month, r->birthInfo.day);
      b.Add(VCARD_TYPE_BDAY, {date});
    }
    for (int a = 0; a < 2; a++) {
      const CtPostalInfo& p = r->postalInfo[a];
      if (CtIsEmpty(p.szAdditionalInfo) && CtIsEmpty(p.szStreet) && CtIsEmpty(p.szPostalCode) &&
          CtIsEmpty(p.szCity) && CtIsEmpty(p.szStateProvince) && CtIsEmpty(p.szCountry))
        continue;
      VObject* o = b.Add(VCARD_TYPE_ADR, {"", p.szAdditionalInfo, p.szStreet, p.szCity,
                                          p.szStateProvince, p.szPostalCode, p.szCountry});
      b.Param(o, VCARD_PARAM_TYPE, r->postalType[a] != 0 ? VCARD_TYPE_WORK : VCARD_TYPE_HOME);
      b.TextParams(o);
    }
    if (r->saveTime != 0) {
      TmDateTime dt{};
      TmSecondsToDateTime(r->saveTime, &dt);
      char date[101];
      AcSprintfS(date, sizeof date, "%02d-%02d-%02dT%02d:%02d:%02dZ", dt.year, dt.month, dt.day,
                 dt.hour, dt.minute, dt.second);
      b.Add(VCARD_TYPE_REV, {date});
    }
    if (!CtIsEmpty(r->szJobTitle)) b.Text(VCARD_TYPE_TITLE, r->szJobTitle);
    if (!CtIsEmpty(r->szCompany)) b.Text(VCARD_TYPE_ORG, r->szCompany);
    if (!CtIsEmpty(r->szNickName)) b.Text(VCARD_TYPE_NICKNAME, r->szNickName);
    if (kind == TREE_TEXT && !CtIsEmpty(r->szJavaUid)) b.Text(VCARD_TYPE_UID, r->szJavaUid);
  }
  if (!b.ok) {
    VTree* tmp = t;
    __CtFreeVcard(&tmp);
    return nullptr;
  }
  return t;
}

BOOL RecordToText(const CtRecord* r, char** pObject, TreeKind kind) {
  if (!REQUIRE_TEXT(r != nullptr, "pContact")) return FALSE;
  if (!REQUIRE_TEXT(pObject != nullptr, "pObject")) return FALSE;
  VTree* t = BuildTree(r, kind);
  if (t == nullptr) {
    _CtSetLastError();
    SysDebugPrintf(CT_ERR, "CtGetVCard:MemAlloc Failed\n");
    return FALSE;
  }
  *pObject = VCardEncode(t);
  __CtFreeVcard(&t);
  if (*pObject == nullptr) {
    SysDebugPrintf(CT_ERR, "CtGetVCard:VCardEncode MemAlloc Failed\n");
    _CtSetLastError();
    SysDebugPrintf(CT_ERR, "CtGetVCard:MemAlloc Failed\n");
    return FALSE;
  }
  SysDebugPrintf(CT_CODE, "CtGetVCard: VCardEncode is successful pObject=%d\n", 1);
  return TRUE;
}

void __CtGetParamValue(const VParam* p, int* type, int* charset) {
  *type = 0;
  *charset = -1;
  for (; p != nullptr; p = p->pNext) {
    if (p->parameter == VCARD_PARAM_TYPE) *type |= p->paramValue;
    if (p->parameter == VCARD_PARAM_CHARSET) *charset = p->paramValue;
  }
}

// The length of the UTF-8 sequence at p (n bytes left), 0 when the bytes
// there are no character: a stray continuation byte, a lead byte without
// its continuations, an overlong form, a surrogate half or a code point
// past U+10FFFF.
size_t Utf8Length(const unsigned char* p, size_t n) {
  unsigned c = p[0];
  if (c < 0x80) return 1;
  auto cont = [&](size_t k) { return k < n && (p[k] & 0xC0) == 0x80; };
  if (c >= 0xC2 && c <= 0xDF) return cont(1) ? 2 : 0;
  if (c >= 0xE0 && c <= 0xEF) {
    if (!cont(1) || !cont(2)) return 0;
    if (c == 0xE0 && p[1] < 0xA0) return 0;   // overlong
    if (c == 0xED && p[1] >= 0xA0) return 0;  // surrogate half
    return 3;
  }
  if (c >= 0xF0 && c <= 0xF4) {
    if (!cont(1) || !cont(2) || !cont(3)) return 0;
    if (c == 0xF0 && p[1] < 0x90) return 0;   // overlong
    if (c == 0xF4 && p[1] >= 0x90) return 0;  // past U+10FFFF
    return 4;
  }
  return 0;
}

// A text received as UTF-8 made valid UTF-8: every byte that starts no
// character becomes U+FFFD. Broken text is never stored as it came: the
// database, the exports and every reader of them would carry it on.
std::string RepairUtf8(const char* in) {
  std::string out;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(in);
  size_t n = std::strlen(in);
  for (size_t i = 0; i < n;) {
    size_t k = Utf8Length(p + i, n - i);
    if (k == 0) {
      out += "\xEF\xBF\xBD";
      i++;
    } else {
      out.append(in + i, k);
      i += k;
    }
  }
  return out;
}

// Whether a text is UTF-8 throughout.
bool IsUtf8(const char* in) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(in);
  size_t n = std::strlen(in);
  for (size_t i = 0; i < n;) {
    size_t k = Utf8Length(p + i, n - i);
    if (k == 0) return false;
    i += k;
  }
  return true;
}

// The charset a value is read in: its CHARSET's, or without one (a 2.1
// card) UTF-8 when the value is UTF-8 throughout, as other phones write
// such cards, and ISO-8859-1, the version's own, for anything else.
int ValueCharset(int charset, const char* value) {
  if (charset != -1) return charset;
  return IsUtf8(value) ? VCARD_CHARSET_UTF_8 : VCARD_CHARSET_ISO_8859_1;
}

// The text rule: a value of a charset into a field of `size` bytes, at most
// `limit` characters.
void TextRule(char* dest, int size, const char* value, int limit, int charset) {
  if (charset == VCARD_CHARSET_UTF_8) {
    std::string valid = RepairUtf8(value);
    valid.resize((size_t)WmLCodeNSize(valid.c_str(), limit));
    CtCopyUtf8(dest, size, valid.c_str());  // bounded by the field, never inside a character
    return;
  }
  WCHAR wide[2 * 100 + 2];
  if (charset == VCARD_CHARSET_KS_C_5601_1987) {
    int len = WmGetPCodeSizefromKSC5601(value) / 2 - 1;
    WmConvertKSC56012PcodeN(wide, value, len < limit ? len : limit);
  } else {
    WmConvertLatinCode2PCodeN(wide, 2 * limit + 2, value, limit);
  }
  WmConvert2LCode(dest, size, wide);
  dest[size - 1] = '\0';
}

void CopyUtf8Limited(char* dest, int size, const char* value, int limit) {
  TextRule(dest, size, value, limit, VCARD_CHARSET_UTF_8);
}

// Removes line feeds; a text of more than 255 characters becomes empty.
// The text stays UTF-8 throughout: a round trip through UCS-2 would turn
// every character beyond U+FFFF (an emoji in a name) into U+FFFD.
void __CtExtractValidText(char* out, int outSize, const char* in) {
  if (!REQUIRE_TEXT(out != nullptr, "szOutText") || !REQUIRE_TEXT(outSize > 0, "outTextSize>0") ||
      !REQUIRE_TEXT(in != nullptr, "szInText"))
    return;
  if (WmLCodeStrlen(in) > 255) {
    out[0] = '\0';
    return;
  }
  std::string kept;
  for (const char* c = in; *c != '\0'; c++) {
    if (*c == 0x0A) {
      SysDebugPrintf(CT_CODE, "__CtExtractValidString: Invalid charactor %x\n", 0x0A);
      continue;
    }
    kept += *c;
  }
  CtCopyUtf8(out, outSize, kept.c_str());
}

bool IsDialDigit(WCHAR c) { return c == '#' || c == '*' || c == '+' || (c >= '0' && c <= '9'); }

WCHAR Lower(WCHAR c) { return c >= 'A' && c <= 'Z' ? (WCHAR)(c + 32) : c; }

// Whether the text at w (n units) begins with the ASCII word, in any case.
bool StartsWith(const WCHAR* w, int n, const char* word) {
  int k = 0;
  for (; word[k] != '\0'; k++)
    if (k >= n || Lower(w[k]) != word[k]) return false;
  return true;
}

// The length of an extension marker at w[i] ("x", "ext" or "ext." in any
// case, then blanks) that follows a digit and comes before one; 0 for none.
int ExtensionMarker(const WCHAR* w, int n, int i, bool afterDigit) {
  if (!afterDigit) return 0;
  int k = StartsWith(w + i, n - i, "ext.")  ? 4
          : StartsWith(w + i, n - i, "ext") ? 3
          : Lower(w[i]) == 'x'              ? 1
                                            : 0;
  if (k == 0) return 0;
  while (i + k < n && w[i + k] == ' ') k++;
  return i + k < n && w[i + k] >= '0' && w[i + k] <= '9' ? k : 0;
}

// Keeps the dialable characters of units [from, to) of w in kept (at most
// 41): digits, "+", "*" and "#"; the pause letter p becomes the pause P,
// and so does an extension marker between digits, so that the extension is
// dialled after the number instead of being run into it.
void KeepDialable(const WCHAR* w, int from, int to, WCHAR* kept, int* n) {
  bool afterDigit = false;
  for (int i = from; i < to && *n < 41; i++) {
    const WCHAR c = w[i];
    if (IsDialDigit(c)) {
      kept[(*n)++] = c;
      afterDigit = true;
    } else if (c == 'p' || c == 'P') {
      kept[(*n)++] = 'P';
      afterDigit = false;
    } else if (const int k = ExtensionMarker(w, to, i, afterDigit)) {
      kept[(*n)++] = 'P';
      afterDigit = false;
      i += k - 1;
    } else if (c != ' ' && c != '-' && c != '.' && c != '(' && c != ')') {
      afterDigit = false;
    }
  }
}

// A number as the phone dials it, with its extension parameter ("ext=")
// dialled after a pause, in the plain form ("+1-555-0100;ext=33") as in a
// "tel:" URI (vCard 4.0). A URI's other parameters are no digits to dial;
// in the plain form every part that is not an extension is read as before.
void __CtExtractPhoneNumber(char* out, int outSize, const char* in) {
  out[0] = '\0';
  if (WmLCodeStrlen(in) > 255) return;
  WCHAR wide[257], kept[42];
  WmConvert2PCode(wide, sizeof wide, in);
  int len = 0;
  while (wide[len] != 0) len++;
  int n = 0;
  const bool uri = StartsWith(wide, len, "tel:");
  int end = uri ? 4 : 0;
  while (end < len && wide[end] != ';') end++;
  KeepDialable(wide, uri ? 4 : 0, end, kept, &n);
  for (int at = end; at < len;) {
    int next = at + 1;
    while (next < len && wide[next] != ';') next++;
    if (StartsWith(wide + at + 1, next - at - 1, "ext=")) {
      const int before = n;
      if (n > 0 && n < 41) kept[n++] = 'P';
      const int digits = n;
      KeepDialable(wide, at + 5, next, kept, &n);
      if (n == digits) n = before;  // an empty extension adds no pause
    } else if (!uri) {
      KeepDialable(wide, at, next, kept, &n);
    }
    at = next;
  }
  kept[n] = 0;
  WmConvert2LCode(out, outSize, kept);
}

long Num(const char* s, size_t from, size_t count) {
  if (std::strlen(s) < from + count) return -1;
  char buf[8] = {};
  std::memcpy(buf, s + from, count);
  for (size_t k = 0; k < count; k++)
    if (buf[k] < '0' || buf[k] > '9') return -1;
  return std::atol(buf);
}

// A value too short for its form yields an invalid date (-1 fields); a
// date alone in the basic form (BDAY:19800507, as 2.1 cards write a
// birthday) is that date at midnight.
void __CtParseDateTime(TmDateTime* dt, const char* v) {
  *dt = TmDateTime{(INT32)Num(v, 0, 4), -1, -1, 0, 0, 0};
  if (std::strlen(v) > 4 && v[4] == '-') {
    dt->month = (INT32)Num(v, 5, 2);
    dt->day = (INT32)Num(v, 8, 2);
  } else {
    dt->month = (INT32)Num(v, 4, 2);
    dt->day = (INT32)Num(v, 6, 2);
    if (std::strlen(v) >= 15) {
      dt->hour = (INT32)Num(v, 9, 2);
      dt->minute = (INT32)Num(v, 11, 2);
      dt->second = (INT32)Num(v, 13, 2);
    }
  }
}

int DaysInMonth(int year, int month) {
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

// A date of the calendar: 30 February or 31 April is no birthday to keep,
// and a time of day past 23:59:59 no save time.
BOOL ValidDate(const TmDateTime& d) {
  return d.year >= 1900 && d.year <= 2030 && d.month >= 1 && d.month <= 12 && d.day >= 1 &&
         d.day <= DaysInMonth(d.year, d.month) && d.hour >= 0 && d.hour <= 23 && d.minute >= 0 &&
         d.minute <= 59 && d.second >= 0 && d.second <= 59;
}

int TelType(int bits) {
  const BOOL cell = bits & (VCARD_TYPE_CELL | VCARD_TYPE_PCS);
  if (bits & VCARD_TYPE_VIDEO) return CT_PHONE_VIDEO_CALL;
  if (cell && !(bits & VCARD_TYPE_WORK)) return CT_PHONE_MOBILE_PRIVATE;
  if (cell) return CT_PHONE_MOBILE_BUSINESS;
  if ((bits & VCARD_TYPE_HOME) && !(bits & VCARD_TYPE_FAX)) return CT_PHONE_FIXEDLINE_PRIVATE;
  if ((bits & VCARD_TYPE_WORK) && !(bits & VCARD_TYPE_FAX)) return CT_PHONE_FIXEDLINE_BUSINESS;
  if (bits & VCARD_TYPE_FAX) return CT_PHONE_FAX;
  if (bits == 0 || bits == VCARD_TYPE_VOICE || (bits & (VCARD_TYPE_PREF | VCARD_TYPE_PAGER)))
    return CT_PHONE_ETC;
  return -2;  // dropped
}

const char* Value(const VObject* o, int k) {
  return k < o->valueCount && o->pszValue[k] != nullptr ? o->pszValue[k] : nullptr;
}

char* PostalField(CtPostalInfo& p, int value) {
  switch (value) {
    case 1:
      return p.szAdditionalInfo;
    case 2:
      return p.szStreet;
    case 3:
      return p.szCity;
    case 4:
      return p.szStateProvince;
    case 5:
      return p.szPostalCode;
    default:
      return p.szCountry;
  }
}

// Reads the objects of one parsed card into a cleared record (names,
// numbers, addresses and the other properties; `backup` selects the backup
// reader's differences).
void TreeToRecord(const VTree* t, CtRecord* r, BOOL backup) {
  std::memset(r, 0, sizeof *r);
  r->postalType[0] = r->postalType[1] = -1;
  r->defaultGroupIndex = -1;
  r->defaultPhoneIndex = -1;
  for (CtPhoneInfo& p : r->phoneInfo) p.phoneType = CT_PHONE_INVALID;
  int numbers = 0, emails = 0, homes = 0, adrs = 0;
  // A 3.0 or 4.0 card is UTF-8 wherever a CHARSET does not say otherwise;
  // a 2.1 card without CHARSET is ISO-8859-1.
  int implied = -1;
  for (const VObject* o = t->pTop; o != nullptr; o = o->pSibling)
    if (o->property == VCARD_TYPE_VERSION && Value(o, 0) != nullptr) {
      std::string v = Value(o, 0);
      if (v == "3.0" || v == "4.0") implied = VCARD_CHARSET_UTF_8;
      break;
    }
  for (const VObject* o = t->pTop; o != nullptr; o = o->pSibling) {
    int bits = 0, charset = -1;
    __CtGetParamValue(o->pParam, &bits, &charset);
    if (charset == -1) charset = implied;
    if (backup) charset = VCARD_CHARSET_UTF_8;
    auto text = [&](char* dest, int size, const char* v, int limit) {
      TextRule(dest, size, v, limit, ValueCharset(charset, v));
    };
    const char* v1 = Value(o, 0);
    switch (o->property) {
      case VCARD_TYPE_N:
        if (v1 != nullptr && v1[0] != '\0') text(r->szLastName, 151, v1, 50);
        if (Value(o, 1) != nullptr && Value(o, 1)[0] != '\0')
          text(r->szFirstName, 151, Value(o, 1), 50);
        if (!backup) {
          __CtExtractValidText(r->szLastName, 151, r->szLastName);
          __CtExtractValidText(r->szFirstName, 151, r->szFirstName);
        }
        break;
      case VCARD_TYPE_FN:
        if (v1 != nullptr) {
          text(r->szDisplayName, 151, v1, 50);
          if (!backup) __CtExtractValidText(r->szDisplayName, 151, r->szDisplayName);
        }
        break;
      case VCARD_TYPE_TEL: {
        if (numbers >= 5 || v1 == nullptr) break;
        char num[42];
        __CtExtractPhoneNumber(num, sizeof num, v1);
        int type = TelType(bits);
        if (num[0] == '\0' || type == -2) break;
        CtCopy(r->phoneInfo[numbers].szNumber, 42, num);
        r->phoneInfo[numbers].phoneType = (CtPhoneType)type;
        numbers++;
        r->defaultPhoneIndex = 0;
        break;
      }
      case VCARD_TYPE_EMAIL:
        if (emails >= 4 || v1 == nullptr) break;
        text(r->szEMail[emails], 301, v1, 100);
        if (backup)
          r->emailType[emails] =
              o->pParam != nullptr && (o->pParam->paramValue & VCARD_TYPE_WORK) ? 1 : 0;
        else
          r->emailType[emails] = (bits & VCARD_TYPE_WORK) ? 1 : 0;
        emails++;
        break;
      case VCARD_TYPE_URL:
        if (homes >= 2 || v1 == nullptr) break;
        text(r->szHomePage[homes], 301, v1, 100);
        if (backup)
          r->homepageType[homes] =
              o->pParam != nullptr && (o->pParam->paramValue & VCARD_TYPE_WORK) ? 1 : 0;
        else
          r->homepageType[homes] = (bits & VCARD_TYPE_WORK) ? 1 : 0;
        homes++;
        break;
      case VCARD_TYPE_NOTE:
        if (v1 != nullptr) text(r->szMemo, 301, v1, 100);
        break;
      case VCARD_TYPE_REV:
      case VCARD_TYPE_BDAY: {
        if (v1 == nullptr || v1[0] == '\0') break;
        TmDateTime dt;
        __CtParseDateTime(&dt, v1);
        if (!ValidDate(dt)) {
          if (o->property == VCARD_TYPE_BDAY)
            SysDebugPrintf(
                CT_CODE,
                backup ? "CtConvertVCard2Record(): VCARD_TYPE_BDAY day(%d), month(%d), year(%d) \n"
                       : "CtConvertVCard2Record(): day(%d), month(%d), year(%d) \n",
                dt.day, dt.month, dt.year);
          break;
        }
        if (o->property == VCARD_TYPE_REV)
          r->saveTime = (UINT32)TmDateTimeToSeconds(&dt);
        else
          r->birthInfo = TmDate{dt.year, dt.month, dt.day};
        break;
      }
      case VCARD_TYPE_ADR: {
        int a = adrs == 0 ? 0 : 1;
        adrs++;
        CtPostalInfo& p = r->postalInfo[a];
        for (int k = 1; k <= 6; k++) {
          const char* v = Value(o, k);
          if (v == nullptr || v[0] == '\0') continue;
          char* field = PostalField(p, k);
          BOOL shortPart = k == 5 || k == 6;
          text(field, shortPart ? 62 : 152, v, shortPart ? 20 : 50);
        }
        BOOL any = !CtIsEmpty(p.szAdditionalInfo) || !CtIsEmpty(p.szStreet) ||
                   !CtIsEmpty(p.szPostalCode) || !CtIsEmpty(p.szCity) ||
                   !CtIsEmpty(p.szStateProvince) || !CtIsEmpty(p.szCountry);
        if (any) r->postalType[a] = (bits & VCARD_TYPE_WORK) ? 1 : 0;
        break;
      }
      case VCARD_TYPE_TITLE:
        if (v1 != nullptr && v1[0] != '\0') text(r->szJobTitle, 151, v1, 50);
        break;
      case VCARD_TYPE_ORG:
        if (v1 != nullptr && v1[0] != '\0') text(r->szCompany, 151, v1, 50);
        break;
      case VCARD_TYPE_NICKNAME:
        if (v1 != nullptr && v1[0] != '\0') text(r->szNickName, 151, v1, 50);
        break;
      case VCARD_TYPE_UID:
        if (!backup && v1 != nullptr)
          TextRule(r->szJavaUid, 15, v1, 14,
                   ValueCharset(charset, v1) == VCARD_CHARSET_UTF_8 ? VCARD_CHARSET_UTF_8
                                                                    : VCARD_CHARSET_ISO_8859_1);
        break;
      default:
        break;
    }
  }
  // Number order: a mobile number first, then no fax first.
  auto swap = [&](int i) {
    CtPhoneInfo t0 = r->phoneInfo[0];
    r->phoneInfo[0] = r->phoneInfo[i];
    r->phoneInfo[i] = t0;
  };
  auto isMobile = [](int t) {
    return t == CT_PHONE_MOBILE_PRIVATE || t == CT_PHONE_MOBILE_BUSINESS;
  };
  if (!CtIsEmpty(r->phoneInfo[0].szNumber) && !isMobile(r->phoneInfo[0].phoneType))
    for (int i = 1; i < 5 && !CtIsEmpty(r->phoneInfo[i].szNumber); i++)
      if (isMobile(r->phoneInfo[i].phoneType)) {
        swap(i);
        break;
      }
  if (r->phoneInfo[0].phoneType == CT_PHONE_FAX)
    for (int i = 1; i < 5 && !CtIsEmpty(r->phoneInfo[i].szNumber); i++)
      if (r->phoneInfo[i].phoneType != CT_PHONE_FAX) {
        swap(i);
        break;
      }
}

// The first text property of a card that the reader takes whose CHARSET
// names a character set that was not read (the codec had no conversion
// for it, or its bytes were not text of it); NULL when there is none.
// Read as ISO-8859-1 instead, such a value would be stored as garbage.
const char* UnreadCharset(const VTree* t) {
  for (const VObject* o = t->pTop; o != nullptr; o = o->pSibling) {
    switch (o->property) {
      case VCARD_TYPE_N:
      case VCARD_TYPE_FN:
      case VCARD_TYPE_EMAIL:
      case VCARD_TYPE_URL:
      case VCARD_TYPE_NOTE:
      case VCARD_TYPE_ADR:
      case VCARD_TYPE_TITLE:
      case VCARD_TYPE_ORG:
      case VCARD_TYPE_NICKNAME:
      case VCARD_TYPE_UID:
        for (const VParam* p = o->pParam; p != nullptr; p = p->pNext)
          if (p->parameter == VCARD_PARAM_CHARSET && p->paramValue == 0)
            return VCardPropertyName(o->property);
        break;
      default:
        break;
    }
  }
  return nullptr;
}

void JoinNames(char* out, const char* a, const char* b) {
  char joined[303];
  if (CtIsEmpty(a))
    AcSprintfS(joined, sizeof joined, "%s", b);
  else if (CtIsEmpty(b))
    AcSprintfS(joined, sizeof joined, "%s", a);
  else
    AcSprintfS(joined, sizeof joined, "%s %s", a, b);
  CopyUtf8Limited(out, 151, joined, 50);
}

}  // namespace

BOOL __CtFreeVcard(VTree** ppVCard) {
  if (!REQUIRE_TEXT(ppVCard != nullptr, "ppVCard")) return FALSE;
  VTree* t = *ppVCard;
  if (t == nullptr) return TRUE;
  int params = 0;
  for (t->pCur = t->pTop; t->pCur != nullptr;) {
    VObject* o = t->pCur;
    t->pCur = o->pSibling;
    for (int i = 0; i < o->valueCount && i < VOBJECT_VALUE_MAX; i++)
      if (o->pszValue[i] != nullptr) CT_FREE(o->pszValue[i]);
    for (VParam* p = o->pParam; p != nullptr;) {
      VParam* n = p->pNext;
      if (++params % 1000 == 0)
        SysDebugPrintf(CT_CODE, "__CtFreeVcard:\tpParam1 is 0x%x\n", (unsigned)(ULONG)p);
      CT_FREE(p);
      p = n;
    }
    CT_FREE(o);
  }
  CT_FREE(t);
  SysDebugPrintf(CT_CODE, "__CtFreeVcard: Finished the job\n");
  return TRUE;
}

BOOL __CtFreeVcards(VTree** ppVCard) {
  if (ppVCard == nullptr) return TRUE;
  for (VTree* t = *ppVCard; t != nullptr;) {
    VTree* next = t->pNext;
    __CtFreeVcard(&t);
    t = next;
  }
  return TRUE;
}

BOOL CtConvertRecord2VCard(const CtRecord* pContact, char** pObject, int) {
  return RecordToText(pContact, pObject, TREE_TEXT);
}

BOOL CtConvertRecord2VCard4PBAP(const CtRecord* pContact, char** pObject, int) {
  return RecordToText(pContact, pObject, TREE_PBAP);
}

BOOL __CtOneRecord2OneVTree(const CtRecord* pContact, VTree** ppVTree) {
  VTree* t = BuildTree(pContact, TREE_BACKUP);
  if (t == nullptr) {
    SysDebugPrintf(CT_ERR, "CtOneRecord2OneVTree:MemAlloc Failed\n");
    return FALSE;
  }
  *ppVTree = t;
  return TRUE;
}

BOOL __CtOneVTree2OneRecord(VTree* pVTreeCard, CtRecord* pContact) {
  if (!REQUIRE_TEXT(pVTreeCard != nullptr, "pVTreeCard")) return FALSE;
  if (!REQUIRE_TEXT(pContact != nullptr, "pContact")) return FALSE;
  TreeToRecord(pVTreeCard, pContact, TRUE);
  if (CtIsEmpty(pContact->szDisplayName) &&
      (!CtIsEmpty(pContact->szFirstName) || !CtIsEmpty(pContact->szLastName)))
    JoinNames(pContact->szDisplayName, pContact->szFirstName, pContact->szLastName);
  return TRUE;
}

BOOL CtConvertVCard2Record(const char* pObject, CtRecord* pContact) {
  if (!REQUIRE_TEXT(pObject != nullptr, "pObject")) return FALSE;
  if (!REQUIRE_TEXT(pContact != nullptr, "pContact")) return FALSE;
  VTree* t = VCardDecode(pObject);
  if (t == nullptr) {
    SysDebugPrintf(CT_ERR, "CtConvertVCard2CtRecord: VCardDecode fail\n");
    _CtSetLastError();
    return FALSE;
  }
  SysDebugPrintf(CT_CODE, "CtConvertVCard2CtRecord: decode vCard=%d\n", 1);
  if (const char* property = UnreadCharset(t)) {
    SysDebugPrintf(CT_ERR, "CtConvertVCard2CtRecord: %s is in a character set not read\n",
                   property);
    _CtSetLastError(CT_ERR_CHARSET_NOT_READ);
    __CtFreeVcards(&t);
    return FALSE;
  }
  TreeToRecord(t, pContact, FALSE);
  CtRecord* r = pContact;
  if (CtIsEmpty(r->szDisplayName) && (!CtIsEmpty(r->szFirstName) || !CtIsEmpty(r->szLastName)))
    JoinNames(r->szDisplayName, r->szFirstName, r->szLastName);
  if (CtIsEmpty(r->szLFDisplayName) && (!CtIsEmpty(r->szFirstName) || !CtIsEmpty(r->szLastName)))
    JoinNames(r->szLFDisplayName, r->szLastName, r->szFirstName);
  __CtFreeVcards(&t);
  return TRUE;
}

BOOL CtFreeVcard(char* pVCard) {
  if (pVCard != nullptr) CT_FREE(pVCard);
  return TRUE;
}

// ---- Backup, restore and contact files ----

namespace {

constexpr int kBackupMax = 300;

BOOL OwnCardEmpty(const CtRecord* r) {
  for (const char* s : {r->szFirstName, r->szLastName, r->szDisplayName, r->szImage, r->szCompany,
                        r->szJobTitle, r->szMemo})
    if (!CtIsEmpty(s)) return FALSE;
  for (const CtPhoneInfo& p : r->phoneInfo)
    if (!CtIsEmpty(p.szNumber)) return FALSE;
  for (const auto& e : r->szEMail)
    if (!CtIsEmpty(e)) return FALSE;
  for (const auto& e : r->szHomePage)
    if (!CtIsEmpty(e)) return FALSE;
  for (const CtPostalInfo& p : r->postalInfo)
    for (const char* s :
         {p.szAdditionalInfo, p.szStreet, p.szPostalCode, p.szCity, p.szStateProvince, p.szCountry})
      if (!CtIsEmpty(s)) return FALSE;
  return CtDateToDays(&r->birthInfo) == CT_NO_DATE;
}

BOOL Backup(char** pObject, BOOL sim) {
  const char* fn =
      sim ? "CtConvertAllRecordToBackupVcardSIM" : "CtConvertAllRecordToBackupVcardPhone";
  if (pObject == nullptr || CtDbCtGetCnt(sim ? VIEW_IN_SIM : VIEW_IN_PHONE) <= 0) return FALSE;
  auto* used = static_cast<char*>(Alloc(2004));
  auto* r = static_cast<CtRecord*>(Alloc(sizeof(CtRecord)));
  VTree* first = nullptr;
  VTree* last = nullptr;
  BOOL ok = used != nullptr && r != nullptr;
  if (ok && !(sim ? CtDbCtFillSimUsedIdx(used) : CtDbCtFillPhoneUsedIdx(used)))
    SysDebugPrintf(CT_ERR, "%s: CtDbCtFillPhoneUsedIdx is failed", fn);
  if (ok && !CtReadMyRecord(r)) {
    SysDebugPrintf(CT_ERR, "CtRequest: CtReadMyRecord() failed\n");
    ok = FALSE;
  }
  int trees = 0;
  if (ok) {
    if (OwnCardEmpty(r)) CtCopy(r->szDisplayName, 151, "No My NameCard");
    ok = __CtOneRecord2OneVTree(r, &first);
    last = first;
    if (ok) SysDebugPrintf(CT_CODE, "%s: Total %d convert into VTree  \n", fn, ++trees);
  }
  for (int i = 0; ok && i < CT_RECORD_CNT_MAX && trees < kBackupMax; i++) {
    if (used[i] == 0) continue;
    // An index without a record (deleted since the fill) has no card.
    if (!_CtDbCtGetRecord(i, sim ? CT_RECORD_TYPE_ADN : CT_RECORD_TYPE_PHONE, r)) continue;
    // A card that cannot be built fails the backup: a text without it would
    // be taken for the whole phonebook.
    VTree* t = nullptr;
    ok = __CtOneRecord2OneVTree(r, &t);
    if (!ok) break;
    last->pNext = t;
    last = t;
    SysDebugPrintf(CT_CODE, "%s: Total %d convert into VTree  \n", fn, ++trees);
  }
  if (ok) {
    *pObject = VCardEncode(first);
    if (*pObject == nullptr) {
      SysDebugPrintf(CT_ERR, "%s:VCardEncode MemAlloc Failed\n", fn);
      ok = FALSE;
    } else {
      SysDebugPrintf(CT_CODE, "%s: VCardEncode is successful pObject=%d\n", fn, 1);
    }
  }
  if (!ok) SysDebugPrintf(CT_ERR, "%s:MemAlloc Failed\n", fn);
  __CtFreeVcards(&first);
  if (used != nullptr) CT_FREE(used);
  if (r != nullptr) CT_FREE(r);
  return ok;
}

}  // namespace

BOOL CtConvertAllRecordToBackupVcardPhone(char** pObject) { return Backup(pObject, FALSE); }
BOOL CtConvertAllRecordToBackupVcardSIM(char** pObject) { return Backup(pObject, TRUE); }

BOOL CtConvertBackupVcardToAllRecord(char** pObject) {
  if (pObject == nullptr || *pObject == nullptr) return FALSE;
  VTree* chain = VCardDecode(*pObject);
  if (chain == nullptr) {
    SysDebugPrintf(CT_ERR, "CtConvertBackupVcardToAllRecord: VCardDecode fail\n");
    _CtSetLastError();
    return FALSE;
  }
  SysDebugPrintf(CT_CODE, "CtConvertBackupVcardToAllRecord: decode vCard=%d\n", 1);
  auto* r = static_cast<CtRecord*>(Alloc(sizeof(CtRecord)));
  BOOL ok = r != nullptr;
  for (VTree* t = chain; ok && t != nullptr; t = t->pNext) {
    std::memset(r, 0, sizeof *r);
    __CtOneVTree2OneRecord(t, r);
    r->recordType = CT_RECORD_TYPE_PHONE;
    ok = CtDbCtAdd(r);
  }
  if (r != nullptr) CT_FREE(r);
  __CtFreeVcards(&chain);
  return ok;
}

BOOL CtIsVcfToDetailValid(const char* szFileName) {
  if (!REQUIRE_TEXT(szFileName != nullptr, "szFileName")) return FALSE;
  HFile h = FmOpenFile(szFileName, FM_READ);
  if (h == INVALID_HOBJ) return FALSE;
  FmFileAttribute attr;
  if (!FmGetFileAttributes(szFileName, &attr) || attr.fileSize == 0 || attr.fileSize >= 4800) {
    FmCloseFile(h);
    return FALSE;
  }
  auto* data = static_cast<char*>(Alloc(attr.fileSize + 1));
  if (data == nullptr) {
    SysDebugPrintf(CT_ERR, "CtEhDisplayVcardSaveReq: MemAlloc for pData failed\n");
    FmCloseFile(h);
    return FALSE;
  }
  UINT32 got = 0;
  FmReadFile(h, data, attr.fileSize, &got);
  FmCloseFile(h);
  // A NUL byte in the file would end the text there for the decoder and
  // cut the card short: it is no character of a vCard, and is skipped.
  UINT32 w = 0;
  for (UINT32 k = 0; k < got && k < attr.fileSize; k++)
    if (data[k] != '\0') data[w++] = data[k];
  data[w] = '\0';
  VTree* chain = VCardDecode(data);
  CT_FREE(data);
  if (chain == nullptr) {
    SysDebugPrintf(CT_ERR, "CtConvertBackupVcardToAllRecord: VCardDecode fail\n");
    _CtSetLastError();
    return FALSE;
  }
  SysDebugPrintf(CT_CODE, "CtConvertBackupVcardToAllRecord: decode vCard=%d\n", 1);
  BOOL one = chain->pNext == nullptr;
  __CtFreeVcards(&chain);
  return one;
}

namespace {

// A file name keeps only what the file system's UCS-2 names can hold: a
// character beyond U+FFFF is dropped (not turned into U+FFFD), with the
// second of the blanks around it and the blanks it leaves at the end.
void FileNameWithinUcs2(char* name) {
  std::string kept;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(name);
  size_t n = std::strlen(name);
  bool dropped = false;  // a character was dropped since the last one kept
  for (size_t i = 0; i < n;) {
    size_t k = Utf8Length(p + i, n - i);
    if (k == 0) k = 1;
    if (k == 4) {
      dropped = true;
    } else if (!(dropped && name[i] == ' ' && !kept.empty() && kept.back() == ' ')) {
      kept.append(name + i, k);
      dropped = false;
    }
    i += k;
  }
  while (!kept.empty() && kept.back() == ' ') kept.pop_back();
  std::memcpy(name, kept.c_str(), kept.size() + 1);
}

}  // namespace

BOOL CtMakeVcardFile(const CtRecord* pContact, char* szFilePath) {
  char* text = nullptr;
  if (!CtConvertRecord2VCard(pContact, &text, 1)) return FALSE;
  char name[256];
  CtCopy(name, sizeof name, pContact->szDisplayName);
  if (!CtRemoveUnSupportedChar(name))
    SysDebugPrintf(CT_CODE, "CtRemoveUnSupportedChar() failed. %s\n", name);
  const BOOL named = name[0] != '\0';
  FileNameWithinUcs2(name);
  if (!CtAppIsUTF8(name)) {
    SysDebugPrintf(CT_CODE, "CtMakeVcardFile:  szFileName(%s)\n", name);
    name[0] = '\0';
  }
  // A name that the file system cannot hold at all (emoji only) gives the
  // file the contact's number, so that two such contacts do not share,
  // and replace, one "no name" file.
  for (int i = 0; named && name[0] == '\0' && i < 5; i++) {
    if (CtIsEmpty(pContact->phoneInfo[i].szNumber)) continue;
    CtCopy(name, sizeof name, pContact->phoneInfo[i].szNumber);
    CtRemoveUnSupportedChar(name);
    FileNameWithinUcs2(name);
  }
  if (name[0] == '\0') {
    const WCHAR* res = RsrcLoadString(0x80051);
    if (res != nullptr) WmConvert2LCode(name, sizeof name, res);
  }
  char path[256];
  AcSprintfS(path, sizeof path, "/User/Ct/%s.vcf", name);
  CtCopy(szFilePath, 256, path);
  BOOL ok = TRUE;
  HDir d = FmOpenDir("/User/Ct");
  if (d != INVALID_HOBJ) {
    FmCloseDir(d);
  } else if (!FmCreateDir("/User/Ct")) {
    SysDebugPrintf(CT_ERR, "CtMakeVcardFile: IDM_VIA_BLUETOOTH FmCreateDir() failed\n");
    ok = FALSE;
  }
  if (ok) {
    HFile old = FmOpenFile(path, FM_READ);
    if (old != INVALID_HOBJ) {
      FmCloseFile(old);
      ok = FmRemoveFile(path);
    }
  }
  HFile f = ok ? FmCreateFile(path, FM_WRITE) : INVALID_HOBJ;
  if (ok && f == INVALID_HOBJ) {
    SysDebugPrintf(CT_ERR, "CtMakeVcardFile: FmCreateFile Fail \n");
    ok = FALSE;
  }
  if (ok) {
    if (!FmWriteFile(f, text, (UINT32)std::strlen(text))) {
      SysDebugPrintf(CT_ERR, "CtMakeVcardFile: FmWriteFile Fail \n");
      ok = FALSE;
    }
    FmCloseFile(f);
  }
  CtFreeVcard(text);
  return ok;
}
