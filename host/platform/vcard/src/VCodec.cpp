// The codecs' shared engine (see VCodec.h): tree blocks, logical lines,
// content lines to objects with their parameters, escapes and transfer
// encodings, and objects back to content lines.
//
// Every pass over a line is linear: parameters are appended through a tail
// pointer and repeated ones fold into the node already there, so a line of
// tens of thousands of parameters costs as many steps as its length.
//
// Relies on the memory manager (heap 0 of the traced allocator) and the C
// library's iconv (text in other character sets).
#include "VCodec.h"

#include <iconv.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "MemMgr.h"

namespace {

unsigned long long gSteps = 0;

}  // namespace

unsigned long long VCodecSteps() { return gSteps; }

namespace vcodec {
namespace {

int Find(const Code* table, int count, const std::string& name) {
  std::string u = Upper(Trim(name));
  for (int k = 0; k < count; k++)
    if (u == table[k].name) return table[k].value;
  return -1;
}

const char* NameOf(const Code* table, int count, int value) {
  for (int k = 0; k < count; k++)
    if (table[k].value == value) return table[k].name;
  return nullptr;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = (char)std::toupper((unsigned char)c);
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

constexpr char kB64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string B64Decode(const std::string& s) {
  std::string r;
  int acc = 0, bits = 0;
  for (char c : s) {
    Step();
    const char* p = c != '\0' ? std::strchr(kB64, c) : nullptr;
    if (p == nullptr) continue;
    acc = ((acc << 6) | (int)(p - kB64)) & 0xFFFFFF;
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      r += (char)((acc >> bits) & 0xFF);
    }
  }
  return r;
}

std::string B64Encode(const char* s, size_t n) {
  std::string r;
  size_t i = 0;
  for (; i + 2 < n; i += 3) {
    unsigned v =
        ((unsigned char)s[i] << 16) | ((unsigned char)s[i + 1] << 8) | (unsigned char)s[i + 2];
    r += kB64[v >> 18];
    r += kB64[(v >> 12) & 63];
    r += kB64[(v >> 6) & 63];
    r += kB64[v & 63];
  }
  if (i < n) {
    unsigned v = (unsigned char)s[i] << 16;
    if (i + 1 < n) v |= (unsigned char)s[i + 1] << 8;
    r += kB64[v >> 18];
    r += kB64[(v >> 12) & 63];
    r += i + 1 < n ? kB64[(v >> 6) & 63] : '=';
    r += '=';
  }
  return r;
}

// A NUL inside a text value would end it early for every reader of the
// tree: it is dropped, and the rest of the value kept.
std::string WithoutNul(std::string s) {
  size_t w = 0;
  for (char c : s)
    if (c != '\0') s[w++] = c;
  s.resize(w);
  return s;
}

// Whether the escape "\c" is one of the dialect's.
bool IsEscape(vcodec::Escapes e, char c) {
  switch (e) {
    case Escapes::kNone:
      return false;
    case Escapes::kSemicolon:
      return c == ';';
    case Escapes::kCommaBackslash:
      return c == ';' || c == ',' || c == '\\';
    case Escapes::kFull:
      return c == ';' || c == ',' || c == '\\' || c == 'n' || c == 'N';
  }
  return false;
}

// Which bytes of a text in the named character set are characters of
// their own, one byte long. A writer's separators and escapes are such
// characters; the same byte as the second half of a two-byte character
// (Shift_JIS writes the kanji for "table" as 95 5C) is text, and so is a
// byte of a stateful set's two-byte mode (ISO-2022-JP). Each character is
// found by handing iconv one more byte until it takes them. Empty when iconv
// does not know the set or the bytes are not text of it.
std::vector<bool> LoneBytes(const std::string& charset, const std::string& text) {
  iconv_t cd = iconv_open("UTF-8", charset.c_str());
  if (cd == (iconv_t)-1) return {};
  std::vector<bool> lone(text.size(), false);
  char* ip = const_cast<char*>(text.data());
  size_t left = text.size();
  bool ok = true;
  while (ok && left > 0) {
    size_t take = 1;
    for (;; take++) {
      Step();
      char buf[32];
      char* op = buf;
      size_t ol = sizeof buf;
      size_t il = take;
      if (iconv(cd, &ip, &il, &op, &ol) != (size_t)-1) break;
      if (errno != EINVAL || take >= left || take >= 8) {
        ok = false;
        break;
      }
    }
    if (!ok) break;
    if (take == 1) lone[text.size() - left] = true;
    left -= take;
  }
  iconv_close(cd);
  if (!ok) lone.clear();
  return lone;
}

// The components of a raw value. Escapes and separators are recognised in
// the text as written; quoted-printable applies to the characters between
// them, so "=3B" is a semicolon inside a component, as writers of 2.1 and
// 1.0 text have always meant it. With `charset` named (a set whose
// two-byte characters may end in an ASCII byte), a byte is a separator or
// an escape only where it is a character of its own in that set.
std::vector<std::string> DecodeValue(std::string raw, bool qp, Escapes esc, bool split,
                                     const std::string& charset) {
  // A soft line break that found no line to join (the value's last line)
  // leaves its "=": it is no character of the value.
  if (qp && !raw.empty() && raw.back() == '=') raw.pop_back();
  // The value's bytes, quoted-printable octets decoded; `written` marks the
  // bytes that stand in the line as themselves.
  std::string bytes;
  std::vector<bool> written;
  bytes.reserve(raw.size());
  written.reserve(raw.size());
  for (size_t i = 0; i < raw.size(); i++) {
    Step();
    if (qp && raw[i] == '=' && i + 2 < raw.size() && HexValue(raw[i + 1]) >= 0 &&
        HexValue(raw[i + 2]) >= 0) {
      bytes += (char)(HexValue(raw[i + 1]) * 16 + HexValue(raw[i + 2]));
      written.push_back(false);
      i += 2;
    } else {
      bytes += raw[i];
      written.push_back(true);
    }
  }
  const std::vector<bool> lone = charset.empty() ? std::vector<bool>() : LoneBytes(charset, bytes);
  auto syntax = [&](size_t j) { return written[j] && (lone.empty() || lone[j]); };
  std::vector<std::string> out(1);
  for (size_t j = 0; j < bytes.size(); j++) {
    Step();
    const char c = bytes[j];
    if (c == '\\' && syntax(j) && j + 1 < bytes.size() && written[j + 1] &&
        IsEscape(esc, bytes[j + 1])) {
      const char n = bytes[++j];
      out.back() += (n == 'n' || n == 'N') ? '\n' : n;
    } else if (c == ';' && split && syntax(j)) {
      out.emplace_back();
    } else {
      out.back() += c;
    }
  }
  return out;
}

// The head of a content line: its name and parameters, and where the
// value starts. A double quote opens a quoted parameter value only right
// after "=" or a comma of a value list, so a stray quote of a 2.1 writer
// does not hide the colon.
struct Head {
  std::string name;
  std::vector<std::string> params;  // "NAME=VALUE" or a bare value, quotes removed
  size_t valueStart = std::string::npos;
};

Head ParseHead(const std::string& line) {
  Head h;
  std::string token;
  bool inQuote = false, inName = true, sawEq = false;
  for (size_t i = 0; i < line.size(); i++) {
    Step();
    char c = line[i];
    if (inQuote) {
      if (c == '"')
        inQuote = false;
      else
        token += c;
      continue;
    }
    if (c == '"' && !inName && sawEq && !token.empty() &&
        (token.back() == '=' || token.back() == ',')) {
      inQuote = true;
      continue;
    }
    if (c == ';' || c == ':') {
      if (inName)
        h.name = token;
      else if (!token.empty())
        h.params.push_back(token);
      token.clear();
      inName = false;
      sawEq = false;
      if (c == ':') {
        h.valueStart = i + 1;
        return h;
      }
      continue;
    }
    if (c == '=') sawEq = true;
    token += c;
  }
  return h;
}

std::string NameOnly(const std::string& rawName) {
  std::string name = Upper(Trim(rawName));
  size_t dot = name.rfind('.');
  return dot != std::string::npos ? name.substr(dot + 1) : name;
}

// Whether a raw line opens or closes a component.
bool IsMarker(const std::string& raw) {
  size_t a = 0;
  while (a < raw.size() && (raw[a] == ' ' || raw[a] == '\t')) a++;
  auto starts = [&](const char* w) {
    size_t n = std::strlen(w);
    if (raw.size() - a < n) return false;
    for (size_t k = 0; k < n; k++)
      if (std::toupper((unsigned char)raw[a + k]) != w[k]) return false;
    return true;
  };
  return starts("BEGIN:") || starts("END:");
}

// Reads the head of a logical line as it grows, each byte once: whether
// its parameters name QUOTED-PRINTABLE (-1 while the colon is still to
// come).
struct QpScan {
  size_t pos = 0;
  std::string token;
  bool inQuote = false, qp = false, done = false;
  int Result(const std::string& l) {
    for (; !done && pos < l.size(); pos++) {
      Step();
      char c = l[pos];
      if (c == '"') inQuote = !inQuote;
      if (inQuote) continue;
      if (c == ';' || c == ':') {
        std::string u = Upper(Trim(token));
        if (u == "QUOTED-PRINTABLE" || u == "ENCODING=QUOTED-PRINTABLE") qp = true;
        token.clear();
        done = c == ':';
        continue;
      }
      if (token.size() < 32) token += c;
    }
    if (!done) return -1;
    return qp ? 1 : 0;
  }
};

// The parameters of one object as they are added: a repeated TYPE adds
// its bits to the first TYPE node, a parameter equal to the latest one of
// its code adds nothing, any other is appended at the tail.
struct ParamList {
  VObject* o;
  VParam* tail = nullptr;
  VParam* type = nullptr;
  VParam* last[64] = {};
  bool Add(int parameter, int value, int typeParam) {
    if (parameter == typeParam && type != nullptr) {
      type->paramValue |= value;
      return true;
    }
    int slot = parameter >= 0 && parameter < 64 ? parameter : -1;
    if (slot >= 0 && last[slot] != nullptr && last[slot]->paramValue == value) return true;
    auto* p = static_cast<VParam*>(Alloc(sizeof(VParam)));
    if (p == nullptr) return false;
    p->parameter = parameter;
    p->paramValue = value;
    if (tail != nullptr)
      tail->pNext = p;
    else
      o->pParam = p;
    tail = p;
    if (parameter == typeParam) type = p;
    if (slot >= 0) last[slot] = p;
    return true;
  }
};

// A value in a character set the parameter tables have no code for, as
// UTF-8 through iconv; false when iconv does not know the set or the bytes
// are not text of it.
bool ToUtf8(const std::string& charset, const std::string& in, std::string* out) {
  iconv_t cd = iconv_open("UTF-8", charset.c_str());
  if (cd == (iconv_t)-1) return false;
  out->clear();
  char* ip = const_cast<char*>(in.data());
  size_t il = in.size();
  bool ok = true;
  while (ok && il > 0) {
    char buf[1024];
    char* op = buf;
    size_t ol = sizeof buf;
    Step(il < sizeof buf ? il : sizeof buf);
    const size_t r = iconv(cd, &ip, &il, &op, &ol);
    out->append(buf, (size_t)(op - buf));
    ok = r != (size_t)-1 || errno == E2BIG;
  }
  if (ok) {  // a shift state left open is closed
    char buf[16];
    char* op = buf;
    size_t ol = sizeof buf;
    ok = iconv(cd, nullptr, nullptr, &op, &ol) != (size_t)-1;
    out->append(buf, (size_t)(op - buf));
  }
  iconv_close(cd);
  return ok;
}

int Encoding(const Profile& pr, const VObject* o) {
  int e = 0;
  for (const VParam* p = o->pParam; p != nullptr; p = p->pNext) {
    Step();
    if (p->parameter == pr.encodingParam) e = p->paramValue;
  }
  return e;
}

const Code* ValuesOf(const Profile& pr, int parameter, int* count) {
  *count = 0;
  return pr.values != nullptr ? pr.values(parameter, count) : nullptr;
}

bool IsControl(unsigned char b) { return (b < 0x20 && b != '\t') || b == 0x7F; }

// One value as the dialect writes it, quoted-printable when qp.
void EncodeValue(const Dialect& d, bool qp, bool text, const char* v, std::string* line) {
  for (const char* c = v; *c != '\0'; c++) {
    Step();
    unsigned char b = (unsigned char)*c;
    if (d.escapeBreaks) {
      if (b == '\r' || b == '\n') {
        if (text) *line += "\\n";
        if (b == '\r' && c[1] == '\n') c++;
        continue;
      }
      if (IsControl(b)) continue;  // a text of this version holds none
    }
    if (text) {
      bool esc = false;
      switch (d.escapes) {
        case Escapes::kFull:
        case Escapes::kCommaBackslash:
          esc = b == '\\' || b == ';' || b == ',';
          break;
        case Escapes::kSemicolon:
          esc = b == ';' && !qp;  // quoted-printable writes it as =3B
          break;
        case Escapes::kNone:
          break;
      }
      if (esc) {
        *line += '\\';
        *line += (char)b;
        continue;
      }
    }
    if (qp && (b < 33 || b > 126 || b == '=' || b == ';')) {
      char hex[4];
      std::snprintf(hex, sizeof hex, "=%02X", b);
      *line += hex;
    } else {
      *line += (char)b;
    }
  }
}

// Folds a line at 75 bytes, continuation lines starting with a blank;
// never inside a UTF-8 character.
std::string Fold(const std::string& line) {
  if (line.size() <= 75) return line;
  std::string out;
  size_t at = 0, width = 75;
  while (line.size() - at > width) {
    size_t cut = at + width;
    while (cut > at + 1 && ((unsigned char)line[cut] & 0xC0) == 0x80) cut--;
    out.append(line, at, cut - at);
    out += "\r\n ";
    at = cut;
    width = 74;
  }
  out.append(line, at, std::string::npos);
  return out;
}

}  // namespace

void Step(unsigned long long n) { gSteps += n; }

std::string Upper(std::string s) {
  for (char& c : s) c = (char)std::toupper((unsigned char)c);
  return s;
}

std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t");
  return a == std::string::npos ? "" : s.substr(a, b - a + 1);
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

std::vector<std::string> LogicalLines(const char* text) {
  std::vector<std::string> raw;
  std::string cur;
  for (const char* p = text; *p != '\0'; p++) {
    Step();
    if (*p == '\r' || *p == '\n') {
      raw.push_back(cur);
      cur.clear();
      if (*p == '\r' && p[1] == '\n') p++;
    } else {
      cur += *p;
    }
  }
  if (!cur.empty()) raw.push_back(cur);
  std::vector<std::string> lines;
  for (size_t i = 0; i < raw.size(); i++) {
    std::string l = raw[i];
    QpScan scan;
    while (i + 1 < raw.size()) {
      const std::string& next = raw[i + 1];
      if (scan.Result(l) == 1 && !l.empty() && l.back() == '=' && !IsMarker(next)) {
        l.pop_back();
        l += next;
        i++;
      } else if (!next.empty() && (next[0] == ' ' || next[0] == '\t')) {
        l.append(next, 1, std::string::npos);
        i++;
      } else {
        break;
      }
    }
    lines.push_back(std::move(l));
  }
  return lines;
}

std::string LineName(const std::string& line, std::string* value) {
  Head h = ParseHead(line);
  if (h.valueStart == std::string::npos) return "";
  if (value != nullptr) *value = line.substr(h.valueStart);
  return NameOnly(h.name);
}

void Append(VTree* t, VObject* o) {
  if (t->pCur != nullptr)
    t->pCur->pSibling = o;
  else
    t->pTop = o;
  t->pCur = o;
}

bool DecodeLine(const Profile& pr, const Dialect& d, VTree* t, const std::string& line) {
  Head h = ParseHead(line);
  if (h.valueStart == std::string::npos) return true;
  std::string name = NameOnly(h.name);
  int property = -1;
  for (int k = 0; k < pr.propertyCount && property < 0; k++)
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
  ParamList params{o};
  std::string otherCharset;  // a CHARSET value the table has no code for
  for (size_t k = 0; k < h.params.size() && ok; k++) {
    const std::string& p = h.params[k];
    size_t eq = p.find('=');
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
    while (table != nullptr && start <= value.size()) {  // comma lists
      size_t comma = value.find(',', start);
      std::string v =
          value.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
      int c = Find(table, count, v);
      if (c > 0) code |= c;
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
    if (parameter == pr.encodingParam) encoding = code;
    if (parameter == pr.charsetParam) otherCharset = code == 0 ? Trim(value) : "";
    ok = params.Add(parameter, code, pr.typeParam);
  }
  // Text in a character set the tables have no code for (SHIFT_JIS,
  // ISO-2022-JP, windows-1252, ...) and UTF-16 text are read here and handed
  // on as UTF-8, and the CHARSET then says so. Text that does not convert
  // (bytes that are not text of the set, a UTF-16 text of an odd length)
  // keeps its bytes and the CHARSET code 0: a set not read, which the reader
  // refuses rather than taking for another.
  VParam* charsetNode =
      pr.charsetParam >= 0 && pr.charsetParam < 64 ? params.last[pr.charsetParam] : nullptr;
  const bool binary = pr.binary != nullptr && pr.binary(property);
  int charsetCount = 0;
  const Code* charsets = ValuesOf(pr, pr.charsetParam, &charsetCount);
  const int utf8 = charsets != nullptr ? Find(charsets, charsetCount, "UTF-8") : -1;
  const int utf16 = charsets != nullptr ? Find(charsets, charsetCount, "UTF-16") : -1;
  std::string textSet;
  if (ok && charsetNode != nullptr && !binary && utf8 > 0) {
    if (charsetNode->paramValue == 0 && !otherCharset.empty())
      textSet = otherCharset;
    else if (utf16 > 0 && charsetNode->paramValue == utf16)
      textSet = "UTF-16";
  }
  std::string raw = line.substr(h.valueStart);
  std::vector<std::string> values;
  const bool base64 = (encoding & (VCARD_ENC_BASE64 | VCARD_ENC_B)) != 0;
  if (base64) {
    std::string bytes = B64Decode(raw);
    if (binary) o->numOfBiData = (int)bytes.size();
    values.push_back(std::move(bytes));
  } else {
    bool text = pr.text == nullptr || pr.text(property);
    bool split = pr.structured != nullptr && pr.structured(property);
    // UTF-16 text keeps the line's own separators and escapes, which are
    // ASCII as written; a set of two-byte characters that may end in an
    // ASCII byte is split only between its characters.
    values = DecodeValue(raw, (encoding & VCARD_ENC_QUOTED_PRINTABLE) != 0,
                         text ? d.escapes : Escapes::kNone, split,
                         textSet == "UTF-16" ? std::string() : textSet);
  }
  if (!textSet.empty()) {
    std::vector<std::string> converted(values.size());
    bool all = true;
    for (size_t k = 0; all && k < values.size(); k++) {
      // UTF-16 without a byte-order mark is big-endian (RFC 2781); iconv's
      // own "UTF-16" would take the host's order.
      const std::string& v = values[k];
      const bool bom =
          v.size() >= 2 && (((unsigned char)v[0] == 0xFE && (unsigned char)v[1] == 0xFF) ||
                            ((unsigned char)v[0] == 0xFF && (unsigned char)v[1] == 0xFE));
      const bool utf16Text = textSet == "UTF-16";
      all = (!utf16Text || v.size() % 2 == 0) &&
            ToUtf8(utf16Text && !bom ? std::string("UTF-16BE") : textSet, v, &converted[k]);
    }
    if (all) {
      values.swap(converted);
      charsetNode->paramValue = utf8;
    } else {
      charsetNode->paramValue = 0;
    }
  }
  if (!(binary && base64))
    for (std::string& v : values) v = WithoutNul(std::move(v));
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

void EncodeObject(const Profile& pr, const Dialect& d, const VObject* o, bool withParams, bool fold,
                  std::string* out) {
  if (o->property < 0 || o->property >= pr.propertyCount) return;
  int enc = Encoding(pr, o);
  bool b64 = (enc & (VCARD_ENC_BASE64 | VCARD_ENC_B)) != 0;
  bool qp = !b64 && (enc & VCARD_ENC_QUOTED_PRINTABLE) != 0;
  if (d.escapeBreaks) qp = false;  // the version has no quoted-printable
  // A value holding a line break, written plain, would end its line and
  // let the rest pass for properties of their own: it goes
  // quoted-printable, and the line says so.
  bool addQp = false;
  if (!b64 && !qp && !d.escapeBreaks)
    for (int k = 0; k < o->valueCount && k < VOBJECT_VALUE_MAX && !addQp; k++)
      for (const char* c = o->pszValue[k]; c != nullptr && *c != '\0' && !addQp; c++)
        addQp = IsControl((unsigned char)*c);
  std::string line = pr.properties[o->property];
  for (const VParam* p = withParams ? o->pParam : nullptr; p != nullptr; p = p->pNext) {
    int count = 0;
    const Code* table = ValuesOf(pr, p->parameter, &count);
    if (p->parameter == pr.typeParam && table != nullptr) {
      for (unsigned bit = 1; bit != 0 && bit <= 0x40000000u; bit <<= 1)
        if ((unsigned)p->paramValue & bit) {
          const char* n = NameOf(table, count, (int)bit);
          if (n != nullptr) line += std::string(";") + n;
        }
      continue;
    }
    if (d.dropTransferParams &&
        (p->parameter == pr.charsetParam ||
         (p->parameter == pr.encodingParam && !(p->paramValue & (VCARD_ENC_BASE64 | VCARD_ENC_B)))))
      continue;
    const char* pname = NameOf(pr.params, pr.paramCount, p->parameter);
    const char* vname = table != nullptr ? NameOf(table, count, p->paramValue) : nullptr;
    if (pname != nullptr && vname != nullptr) line += std::string(";") + pname + "=" + vname;
  }
  if (addQp) {
    line += ";ENCODING=QUOTED-PRINTABLE";
    qp = true;
  }
  line += ':';
  if (b64) {
    if (o->valueCount > 0 && o->pszValue[0] != nullptr)
      line += B64Encode(o->pszValue[0],
                        o->numOfBiData > 0 ? (size_t)o->numOfBiData : std::strlen(o->pszValue[0]));
  } else {
    bool text = pr.text == nullptr || pr.text(o->property);
    for (int k = 0; k < o->valueCount && k < VOBJECT_VALUE_MAX; k++) {
      if (k > 0) line += ';';
      EncodeValue(d, qp, text, o->pszValue[k] != nullptr ? o->pszValue[k] : "", &line);
    }
  }
  *out += (fold ? Fold(line) : line) + "\r\n";
}

}  // namespace vcodec
