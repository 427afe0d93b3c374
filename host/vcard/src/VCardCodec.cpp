// The vCard codec (see VTypes.h): the property and parameter tables, the
// decoder from text to trees and the encoder from trees to text.
//
// Relies on the memory manager (heap 0 of the traced allocator) for every
// block it hands out.
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "MemMgr.h"
#include "vcard/VTypes.h"

namespace {

constexpr const char* kProperties[VCARD_PROPERTY_COUNT] = {"ADR",
                                                           "AGENT",
                                                           "BDAY",
                                                           "BEGIN",
                                                           "CATEGORIES",
                                                           "CLASS",
                                                           "DAYLIGHT",
                                                           "EMAIL",
                                                           "END",
                                                           "FN",
                                                           "GEO",
                                                           "KEY",
                                                           "LABEL",
                                                           "LOGO",
                                                           "MAILER",
                                                           "N",
                                                           "NAME",
                                                           "NICKNAME",
                                                           "NOTE",
                                                           "ORG",
                                                           "PHOTO",
                                                           "PRODID",
                                                           "PROFILE",
                                                           "REV",
                                                           "ROLE",
                                                           "SORT-STRING",
                                                           "SOUND",
                                                           "SOURCE",
                                                           "STATUS",
                                                           "TEL",
                                                           "TEXT",
                                                           "TITLE",
                                                           "TZ",
                                                           "UID",
                                                           "URL",
                                                           "VERSION",
                                                           "X-ANNIVERSARY",
                                                           "X-ASSISTANT",
                                                           "X-CHILDREN",
                                                           "X-DEPARTMENT",
                                                           "X-GENDER",
                                                           "X-IRMC-LUID",
                                                           "X-MANAGER",
                                                           "X-MS-OL-DEFAULT-POSTAL-ADDRESS",
                                                           "X-PHONETIC-FIRST-NAME",
                                                           "X-PHONETIC-LAST-NAME",
                                                           "X-SPOUSE",
                                                           "X-WAB-GENDER"};
static_assert(sizeof kProperties / sizeof kProperties[0] == 48);

struct Code {
  const char* name;
  int value;
};
constexpr Code kParams[] = {{"CHARSET", VCARD_PARAM_CHARSET},   {"CONTEXT", VCARD_PARAM_CONTEXT},
                            {"ENCODING", VCARD_PARAM_ENCODING}, {"LANGUAGE", VCARD_PARAM_LANGUAGE},
                            {"TYPE", VCARD_PARAM_TYPE},         {"VALUE", VCARD_PARAM_VALUE}};
constexpr Code kCharsets[] = {{"UTF-8", VCARD_CHARSET_UTF_8},
                              {"UTF-16", VCARD_CHARSET_UTF_16},
                              {"ISO-8859-1", VCARD_CHARSET_ISO_8859_1},
                              {"KS_C_5601-1987", VCARD_CHARSET_KS_C_5601_1987}};
constexpr Code kEncodings[] = {{"B", VCARD_ENC_B},
                               {"BASE64", VCARD_ENC_BASE64},
                               {"QUOTED-PRINTABLE", VCARD_ENC_QUOTED_PRINTABLE},
                               {"7BIT", VCARD_ENC_7BIT},
                               {"8BIT", VCARD_ENC_8BIT}};
constexpr Code kValues[] = {{"INLINE", 1}, {"URL", 2}, {"CONTENT-ID", 4}, {"CID", 8}};
constexpr Code kTypes[] = {
    {"BBS", VCARD_TYPE_BBS},         {"CAR", VCARD_TYPE_CAR},           {"DOM", VCARD_TYPE_DOM},
    {"CELL", VCARD_TYPE_CELL},       {"INTL", VCARD_TYPE_INTL},         {"WORK", VCARD_TYPE_WORK},
    {"FAX", VCARD_TYPE_FAX},         {"MSG", VCARD_TYPE_MSG},           {"HOME", VCARD_TYPE_HOME},
    {"ISDN", VCARD_TYPE_ISDN},       {"INTERNET", VCARD_TYPE_INTERNET}, {"MODEM", VCARD_TYPE_MODEM},
    {"PARCEL", VCARD_TYPE_PARCEL},   {"POSTAL", VCARD_TYPE_POSTAL},     {"X400", VCARD_TYPE_X400},
    {"ATTMAIL", VCARD_TYPE_ATTMAIL}, {"PAGER", VCARD_TYPE_PAGER},       {"GIF", VCARD_TYPE_GIF},
    {"JPEG", VCARD_TYPE_JPEG},       {"PCS", VCARD_TYPE_PCS},           {"BMP", VCARD_TYPE_BMP},
    {"WAVE", VCARD_TYPE_WAVE},       {"PREF", VCARD_TYPE_PREF},         {"VIDEO", VCARD_TYPE_VIDEO},
    {"VOICE", VCARD_TYPE_VOICE}};

std::string Upper(std::string s) {
  for (char& c : s) c = (char)std::toupper((unsigned char)c);
  return s;
}

std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t");
  return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

template <size_t N>
int Find(const Code (&table)[N], const std::string& name) {
  std::string u = Upper(Trim(name));
  for (const Code& c : table)
    if (u == c.name) return c.value;
  return -1;
}

template <size_t N>
const char* NameOf(const Code (&table)[N], int value) {
  for (const Code& c : table)
    if (c.value == value) return c.name;
  return nullptr;
}

void* Alloc(size_t n) {
  void* p = MemAllocTraceEx(0, n, __FILE__, __LINE__);
  if (p != nullptr) std::memset(p, 0, n);
  return p;
}

char* Dup(const std::string& s) {
  char* p = static_cast<char*>(Alloc(s.size() + 1));
  if (p != nullptr) std::memcpy(p, s.data(), s.size());
  return p;
}

void FreeObject(VObject* o) {
  for (int i = 0; i < o->valueCount && i < VOBJECT_VALUE_MAX; i++)
    if (o->pszValue[i] != nullptr) MemFree(o->pszValue[i]);
  for (VParam* p = o->pParam; p != nullptr;) {
    VParam* n = p->pNext;
    MemFree(p);
    p = n;
  }
  MemFree(o);
}

void FreeChain(VTree* t) {
  while (t != nullptr) {
    VTree* next = t->pNext;
    for (VObject* o = t->pTop; o != nullptr;) {
      VObject* n = o->pSibling;
      FreeObject(o);
      o = n;
    }
    MemFree(t);
    t = next;
  }
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = (char)std::toupper((unsigned char)c);
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string QpDecode(const std::string& s) {
  std::string r;
  for (size_t i = 0; i < s.size(); i++) {
    if (s[i] == '=' && i + 2 < s.size() + 0 && HexValue(s[i + 1]) >= 0 && HexValue(s[i + 2]) >= 0) {
      r += (char)(HexValue(s[i + 1]) * 16 + HexValue(s[i + 2]));
      i += 2;
    } else {
      r += s[i];
    }
  }
  return r;
}

constexpr char kB64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string B64Decode(const std::string& s) {
  std::string r;
  int acc = 0, bits = 0;
  for (char c : s) {
    const char* p = c != '\0' ? std::strchr(kB64, c) : nullptr;
    if (p == nullptr) continue;
    acc = (acc << 6) | (int)(p - kB64);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      r += (char)((acc >> bits) & 0xFF);
    }
  }
  return r;
}

std::string B64Encode(const std::string& s) {
  std::string r;
  size_t i = 0;
  for (; i + 2 < s.size(); i += 3) {
    unsigned v =
        ((unsigned char)s[i] << 16) | ((unsigned char)s[i + 1] << 8) | (unsigned char)s[i + 2];
    r += kB64[v >> 18];
    r += kB64[(v >> 12) & 63];
    r += kB64[(v >> 6) & 63];
    r += kB64[v & 63];
  }
  if (i < s.size()) {
    unsigned v = (unsigned char)s[i] << 16;
    if (i + 1 < s.size()) v |= (unsigned char)s[i + 1] << 8;
    r += kB64[v >> 18];
    r += kB64[(v >> 12) & 63];
    r += i + 1 < s.size() ? kB64[(v >> 6) & 63] : '=';
    r += '=';
  }
  return r;
}

// Splits at ";" not escaped by a backslash; "\;" becomes ";".
std::vector<std::string> SplitValues(const std::string& s, bool unescape) {
  std::vector<std::string> r(1);
  for (size_t i = 0; i < s.size(); i++) {
    if (unescape && s[i] == '\\' && i + 1 < s.size() && s[i + 1] == ';') {
      r.back() += ';';
      i++;
    } else if (s[i] == ';') {
      r.emplace_back();
    } else {
      r.back() += s[i];
    }
  }
  return r;
}

bool AddParam(VObject* o, int parameter, int value) {
  auto* p = static_cast<VParam*>(Alloc(sizeof(VParam)));
  if (p == nullptr) return false;
  p->parameter = parameter;
  p->paramValue = value;
  VParam** tail = &o->pParam;
  while (*tail != nullptr) tail = &(*tail)->pNext;
  *tail = p;
  return true;
}

// One content line of a card into an object appended to the tree; false
// when memory runs out (an unknown property is dropped and gives true).
bool DecodeLine(VTree* t, const std::string& line) {
  size_t colon = line.find(':');
  if (colon == std::string::npos) return true;
  std::vector<std::string> head = SplitValues(line.substr(0, colon), false);
  std::string name = Upper(Trim(head[0]));
  size_t dot = name.rfind('.');
  if (dot != std::string::npos) name = name.substr(dot + 1);
  int property = -1;
  for (int k = 0; k < VCARD_PROPERTY_COUNT; k++)
    if (name == kProperties[k]) property = k;
  if (property < 0 || name == "BEGIN" || name == "END" || name == "VERSION") return true;
  auto* o = static_cast<VObject*>(Alloc(sizeof(VObject)));
  if (o == nullptr) return false;
  o->property = property;
  int encoding = 0;
  bool ok = true;
  for (size_t k = 1; k < head.size() && ok; k++) {
    std::string p = Trim(head[k]);
    if (p.empty()) continue;
    size_t eq = p.find('=');
    int parameter = VCARD_PARAM_TYPE;
    std::string value = p;
    if (eq != std::string::npos) {
      parameter = Find(kParams, p.substr(0, eq));
      value = p.substr(eq + 1);
      if (parameter < 0) continue;  // a parameter of its own kind (X-...): dropped
    } else if (Find(kEncodings, p) >= 0) {
      parameter = VCARD_PARAM_ENCODING;
    }
    int code = 0;
    size_t start = 0;
    while (start <= value.size()) {  // comma lists
      size_t comma = value.find(',', start);
      std::string v =
          value.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
      int c = -1;
      switch (parameter) {
        case VCARD_PARAM_TYPE:
          c = Find(kTypes, v);
          break;
        case VCARD_PARAM_CHARSET:
          c = Find(kCharsets, v);
          break;
        case VCARD_PARAM_ENCODING:
          c = Find(kEncodings, v);
          break;
        case VCARD_PARAM_VALUE:
          c = Find(kValues, v);
          break;
        default:
          c = 0;
          break;
      }
      if (c > 0) code |= c;
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
    if (parameter == VCARD_PARAM_ENCODING) encoding = code;
    ok = AddParam(o, parameter, code);
  }
  std::string raw = line.substr(colon + 1);
  std::vector<std::string> values;
  if (encoding & (VCARD_ENC_BASE64 | VCARD_ENC_B)) {
    values.push_back(B64Decode(raw));
  } else if (encoding & VCARD_ENC_QUOTED_PRINTABLE) {
    for (const std::string& v : SplitValues(raw, true)) values.push_back(QpDecode(v));
  } else {
    values = SplitValues(raw, true);
  }
  for (size_t k = 0; ok && k < values.size() && k < VOBJECT_VALUE_MAX; k++) {
    o->pszValue[k] = Dup(values[k]);
    ok = o->pszValue[k] != nullptr;
    if (ok) o->valueCount++;
  }
  if (!ok) {
    FreeObject(o);
    return false;
  }
  if (t->pCur != nullptr)
    t->pCur->pSibling = o;
  else
    t->pTop = o;
  t->pCur = o;
  return true;
}

bool HeadHasQp(const std::string& line) {
  size_t colon = line.find(':');
  return colon != std::string::npos &&
         Upper(line.substr(0, colon)).find("QUOTED-PRINTABLE") != std::string::npos;
}

int Encoding(const VObject* o) {
  int e = 0;
  for (const VParam* p = o->pParam; p != nullptr; p = p->pNext)
    if (p->parameter == VCARD_PARAM_ENCODING) e = p->paramValue;
  return e;
}

void EncodeObject(const VObject* o, std::string* out) {
  const char* name = VCardPropertyName(o->property);
  if (name == nullptr) return;
  std::string line = name;
  for (const VParam* p = o->pParam; p != nullptr; p = p->pNext) {
    if (p->parameter == VCARD_PARAM_TYPE) {
      for (unsigned bit = 1; bit != 0 && bit <= 0x40000000u; bit <<= 1)
        if ((unsigned)p->paramValue & bit) {
          const char* n = NameOf(kTypes, (int)bit);
          if (n != nullptr) line += std::string(";") + n;
        }
      continue;
    }
    const char* pname = NameOf(kParams, p->parameter);
    const char* vname = nullptr;
    if (p->parameter == VCARD_PARAM_CHARSET) vname = NameOf(kCharsets, p->paramValue);
    if (p->parameter == VCARD_PARAM_ENCODING) vname = NameOf(kEncodings, p->paramValue);
    if (p->parameter == VCARD_PARAM_VALUE) vname = NameOf(kValues, p->paramValue);
    if (pname != nullptr && vname != nullptr) line += std::string(";") + pname + "=" + vname;
  }
  line += ':';
  int enc = Encoding(o);
  if (enc & (VCARD_ENC_BASE64 | VCARD_ENC_B)) {
    if (o->valueCount > 0 && o->pszValue[0] != nullptr) line += B64Encode(o->pszValue[0]);
  } else {
    for (int k = 0; k < o->valueCount && k < VOBJECT_VALUE_MAX; k++) {
      if (k > 0) line += ';';
      const char* v = o->pszValue[k] != nullptr ? o->pszValue[k] : "";
      for (const char* c = v; *c != '\0'; c++) {
        unsigned char b = (unsigned char)*c;
        if (enc & VCARD_ENC_QUOTED_PRINTABLE) {
          if (b < 33 || b > 126 || b == '=' || b == ';') {
            char hex[4];
            std::snprintf(hex, sizeof hex, "=%02X", b);
            line += hex;
          } else {
            line += (char)b;
          }
        } else if (b == ';') {
          line += "\\;";
        } else {
          line += (char)b;
        }
      }
    }
  }
  *out += line + "\r\n";
}

}  // namespace

const char* VCardPropertyName(int property) {
  return property >= 0 && property < VCARD_PROPERTY_COUNT ? kProperties[property] : nullptr;
}

VTree* VCardDecode(const char* text) {
  if (text == nullptr) return nullptr;
  // Physical lines.
  std::vector<std::string> raw;
  std::string cur;
  for (const char* p = text; *p != '\0'; p++) {
    if (*p == '\n') {
      if (!cur.empty() && cur.back() == '\r') cur.pop_back();
      raw.push_back(cur);
      cur.clear();
    } else {
      cur += *p;
    }
  }
  if (!cur.empty()) raw.push_back(cur);
  // Logical lines: folded lines joined.
  std::vector<std::string> lines;
  for (size_t i = 0; i < raw.size(); i++) {
    std::string l = raw[i];
    while (i + 1 < raw.size()) {
      if (HeadHasQp(l) && !l.empty() && l.back() == '=') {
        l.pop_back();
        l += raw[++i];
      } else if (!raw[i + 1].empty() && (raw[i + 1][0] == ' ' || raw[i + 1][0] == '\t')) {
        l += raw[++i].substr(1);
      } else {
        break;
      }
    }
    lines.push_back(l);
  }
  VTree* first = nullptr;
  VTree* last = nullptr;
  VTree* card = nullptr;
  for (const std::string& l : lines) {
    std::string u = Upper(Trim(l));
    if (u == "BEGIN:VCARD") {
      card = static_cast<VTree*>(Alloc(sizeof(VTree)));
      if (card == nullptr) {
        FreeChain(first);
        return nullptr;
      }
      card->treeType = VTREE_TYPE_VCARD;
      if (last != nullptr)
        last->pNext = card;
      else
        first = card;
      last = card;
      continue;
    }
    if (u == "END:VCARD") {
      card = nullptr;
      continue;
    }
    if (card != nullptr && !DecodeLine(card, l)) {
      FreeChain(first);
      return nullptr;
    }
  }
  return first;
}

char* VCardEncode(VTree* tree) {
  if (tree == nullptr) return nullptr;
  std::string out;
  for (VTree* t = tree; t != nullptr; t = t->pNext) {
    out += "BEGIN:VCARD\r\nVERSION:2.1\r\n";
    for (const VObject* o = t->pTop; o != nullptr; o = o->pSibling) EncodeObject(o, &out);
    out += "END:VCARD\r\n";
  }
  return Dup(out);
}
