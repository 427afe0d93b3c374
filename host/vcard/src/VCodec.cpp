// The codecs' shared engine (see VCodec.h): tree blocks, logical lines,
// content lines to objects with their parameters and transfer encodings,
// and objects back to content lines.
//
// Relies on the memory manager (heap 0 of the traced allocator).
#include "VCodec.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "MemMgr.h"

namespace vcodec {
namespace {

// The name is trimmed and upper-cased but the table is not, so table names must be upper case: "
// base64" finds BASE64. Since -1 means unknown, codes must not be negative.
int Find(const Code* table, int count, const std::string& name) {
  std::string u = Upper(Trim(name));
  for (int k = 0; k < count; k++)
    if (u == table[k].name) return table[k].value;
  return -1;
}

// Matches the whole value, so a combination of bits finds no name; EncodeObject therefore asks for
// type names one bit at a time.
const char* NameOf(const Code* table, int count, int value) {
  for (int k = 0; k < count; k++)
    if (table[k].value == value) return table[k].name;
  return nullptr;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  // Through unsigned char, because toupper is undefined for negative values, which bytes above 127
  // have where char is signed.
  c = (char)std::toupper((unsigned char)c);
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "=41" becomes 4 * 16 + 1 = 65, the letter A. An "=" without two hex digits after it is kept as
// it stands.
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

// Each letter adds six bits and each full eight give a byte. "TQ==" brings 19 and 16, so acc is
// 1232 with 12 bits; 1232 >> 4 is 77, "M", and the four bits left over are dropped.
std::string B64Decode(const std::string& s) {
  std::string r;
  int acc = 0, bits = 0;
  for (char c : s) {
    // strchr also finds the terminator of kB64, so a zero byte is kept away from it. Padding,
    // blanks and other characters outside the alphabet are skipped.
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
  // One or two bytes are left over: "M" gives "TQ==" and "Ma" gives "TWE=". Without a remainder no
  // padding is written.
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
  // Starting with one empty value means there is at least one even for empty input, so DecodeLine
  // may read head[0]. Empty places keep their position: ";John" gives "" and "John".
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
  // Added at the end, which keeps the order of the line. The new block's pNext is already null
  // because Alloc clears it.
  VParam** tail = &o->pParam;
  while (*tail != nullptr) tail = &(*tail)->pNext;
  *tail = p;
  return true;
}

// Looks only before the colon, so the words inside a value do not count. Both the bare name and
// "ENCODING=QUOTED-PRINTABLE" are found.
bool HeadHasQp(const std::string& line) {
  size_t colon = line.find(':');
  return colon != std::string::npos &&
         Upper(line.substr(0, colon)).find("QUOTED-PRINTABLE") != std::string::npos;
}

// The last encoding parameter wins, as in DecodeLine, so a value is written back under the
// encoding it was read with.
int Encoding(const Profile& pr, const VObject* o) {
  int e = 0;
  for (const VParam* p = o->pParam; p != nullptr; p = p->pNext)
    if (p->parameter == pr.encodingParam) e = p->paramValue;
  return e;
}

const Code* ValuesOf(const Profile& pr, int parameter, int* count) {
  *count = 0;
  return pr.values != nullptr ? pr.values(parameter, count) : nullptr;
}

}  // namespace

std::string Upper(std::string s) {
  for (char& c : s) c = (char)std::toupper((unsigned char)c);
  return s;
}

std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t");
  return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

// The clearing is relied on: Dup gets its terminator from it, and new objects, parameters and
// trees get their null links and zero counts.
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

// Frees the values, the parameters and the object, but does not unlink it: the caller must take it
// out of its tree first or be freeing the whole tree.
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
    // The link is read before the block that holds it is freed.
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

std::vector<std::string> LogicalLines(const char* text) {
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
  std::vector<std::string> lines;
  for (size_t i = 0; i < raw.size(); i++) {
    std::string l = raw[i];
    while (i + 1 < raw.size()) {
      // The header test keeps a base64 value ending in "=" padding from swallowing the next line.
      // This case comes before folding, so a blank that opens the continued line stays part of the
      // value; folding removes one blank.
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
  return lines;
}

// pCur must be the last object of the list, which makes adding a single step. The new object's
// pSibling must be null, or the list would run on into another one.
void Append(VTree* t, VObject* o) {
  if (t->pCur != nullptr)
    t->pCur->pSibling = o;
  else
    t->pTop = o;
  t->pCur = o;
}

bool DecodeLine(const Profile& pr, VTree* t, const std::string& line) {
  size_t colon = line.find(':');
  // Blank lines from LogicalLines also end here, as they have no colon.
  if (colon == std::string::npos) return true;
  std::vector<std::string> head = SplitValues(line.substr(0, colon), false);
  std::string name = Upper(Trim(head[0]));
  // A group prefix is cut off: "item1.TEL" is looked up as TEL.
  size_t dot = name.rfind('.');
  if (dot != std::string::npos) name = name.substr(dot + 1);
  int property = -1;
  for (int k = 0; k < pr.propertyCount; k++)
    if (name == pr.properties[k]) property = k;
  if (property < 0) return true;
  for (int k = 0; k < pr.droppedCount; k++)
    if (name == pr.dropped[k]) return true;
  auto* o = static_cast<VObject*>(Alloc(sizeof(VObject)));
  if (o == nullptr) return false;
  o->property = property;
  int encoding = 0;
  bool ok = true;
  int encCount = 0;
  const Code* encValues = ValuesOf(pr, pr.encodingParam, &encCount);
  for (size_t k = 1; k < head.size() && ok; k++) {
    std::string p = Trim(head[k]);
    if (p.empty()) continue;
    size_t eq = p.find('=');
    // A part without "=" counts as a type unless it names an encoding: in "TEL;HOME" HOME is a
    // type, in "PHOTO;BASE64" BASE64 is the encoding.
    int parameter = pr.typeParam;
    std::string value = p;
    if (eq != std::string::npos) {
      parameter = Find(pr.params, pr.paramCount, p.substr(0, eq));
      value = p.substr(eq + 1);
      if (parameter < 0) continue;  // a parameter of its own kind (X-...): dropped
    } else if (encValues != nullptr && Find(encValues, encCount, p) >= 0) {
      parameter = pr.encodingParam;
    }
    if (parameter < 0) continue;
    int count = 0;
    const Code* table = ValuesOf(pr, parameter, &count);
    int code = 0;
    size_t start = 0;
    // "TYPE=HOME,WORK" makes one parameter with both bits, while "HOME;WORK" makes two parameters.
    // After a closing comma start equals the size, which substr still accepts and answers with an
    // empty name.
    while (table != nullptr && start <= value.size()) {  // comma lists
      size_t comma = value.find(',', start);
      std::string v =
          value.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
      int c = Find(table, count, v);
      // Unknown names add nothing, so a parameter whose names are all unknown is still stored,
      // with code 0.
      if (c > 0) code |= c;
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
    if (parameter == pr.encodingParam) encoding = code;
    ok = AddParam(o, parameter, code);
  }
  std::string raw = line.substr(colon + 1);
  std::vector<std::string> values;
  // The text is split before quoted-printable is decoded, so a semicolon written as "=3B" stays
  // inside its value. Base64 is not split at all.
  if (encoding & (VCARD_ENC_BASE64 | VCARD_ENC_B)) {
    values.push_back(B64Decode(raw));
  } else if (encoding & VCARD_ENC_QUOTED_PRINTABLE) {
    if (pr.splitValues)
      for (const std::string& v : SplitValues(raw, true)) values.push_back(QpDecode(v));
    else
      values.push_back(QpDecode(raw));
  } else if (pr.splitValues) {
    values = SplitValues(raw, true);
  } else {
    values.push_back(raw);
  }
  // Values past VOBJECT_VALUE_MAX are dropped. valueCount rises only after a copy succeeded, so
  // FreeObject sees just the values that exist.
  for (size_t k = 0; ok && k < values.size() && k < VOBJECT_VALUE_MAX; k++) {
    o->pszValue[k] = Dup(values[k]);
    ok = o->pszValue[k] != nullptr;
    if (ok) o->valueCount++;
  }
  if (!ok) {
    FreeObject(o);
    return false;
  }
  Append(t, o);
  return true;
}

void EncodeObject(const Profile& pr, const VObject* o, bool withParams, std::string* out) {
  if (o->property < 0 || o->property >= pr.propertyCount) return;
  std::string line = pr.properties[o->property];
  for (const VParam* p = withParams ? o->pParam : nullptr; p != nullptr; p = p->pNext) {
    int count = 0;
    const Code* table = ValuesOf(pr, p->parameter, &count);
    if (p->parameter == pr.typeParam && table != nullptr) {
      // Each type bit is written as a bare name, in bit order and not in the order read. Bits
      // without a name are left out.
      for (unsigned bit = 1; bit != 0 && bit <= 0x40000000u; bit <<= 1)
        if ((unsigned)p->paramValue & bit) {
          const char* n = NameOf(table, count, (int)bit);
          if (n != nullptr) line += std::string(";") + n;
        }
      continue;
    }
    const char* pname = NameOf(pr.params, pr.paramCount, p->parameter);
    const char* vname = table != nullptr ? NameOf(table, count, p->paramValue) : nullptr;
    // Needs both names, so a parameter with code 0 or with no value table is not written.
    if (pname != nullptr && vname != nullptr) line += std::string(";") + pname + "=" + vname;
  }
  line += ':';
  // Read from the object even when its parameters are not written out.
  int enc = Encoding(pr, o);
  if (enc & (VCARD_ENC_BASE64 | VCARD_ENC_B)) {
    if (o->valueCount > 0 && o->pszValue[0] != nullptr) line += B64Encode(o->pszValue[0]);
  } else {
    for (int k = 0; k < o->valueCount && k < VOBJECT_VALUE_MAX; k++) {
      if (k > 0) line += ';';
      const char* v = o->pszValue[k] != nullptr ? o->pszValue[k] : "";
      for (const char* c = v; *c != '\0'; c++) {
        unsigned char b = (unsigned char)*c;
        if (enc & VCARD_ENC_QUOTED_PRINTABLE) {
          // Blanks, control and non-ASCII bytes are escaped too: "a b" becomes "a=20b". With ";"
          // escaped, a bare semicolon can only separate values.
          if (b < 33 || b > 126 || b == '=' || b == ';') {
            char hex[4];
            std::snprintf(hex, sizeof hex, "=%02X", b);
            line += hex;
          } else {
            line += (char)b;
          }
        } else if (b == ';' && pr.splitValues) {
          // SplitValues turns this back into a plain semicolon when the line is read.
          line += "\\;";
        } else {
          line += (char)b;
        }
      }
    }
  }
  *out += line + "\r\n";
}

}  // namespace vcodec
