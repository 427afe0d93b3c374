// The header decoder of the session layer: binary header blocks back into
// "Name: value" text, every well-known field by the decoding rule the field
// table gives it (the WSP 1.3 and 1.4 fields too, so that a version, date
// or integer a server sends is not lost), the rules themselves, and the
// single-value decoders behind them.
// Every read is bounded by the block: a field or value that runs past its
// end refuses the whole block.
#include <cstdio>
#include <cstring>
#include <string>

#include "MemMgr.h"
#include "WspHeaderField.h"
#include "WspSession.h"

const WspCodeName wspExtendedContentsType[] = {{"text/vnd.wap.connectivity-xml", 53},
                                               {"application/vnd.wap.connectivity-wbxml", 54},
                                               {"application/pkcs7-mime", 55},
                                               {"application/vnd.wap.hashed-certificate", 56},
                                               {"application/vnd.wap.signed-certificate", 57},
                                               {"application/vnd.wap.cert-response", 58},
                                               {"application/xhtml+xml", 59},
                                               {"application/wml+xml", 60},
                                               {"text/css", 61},
                                               {"application/vnd.wap.mms-message", 62},
                                               {"application/vnd.wap.rollover-certificate", 63},
                                               {"application/vnd.wap.locc+wbxml", 64},
                                               {"application/vnd.wap.loc+xml", 65},
                                               {"application/vnd.syncml.dm+wbxml", 66},
                                               {"application/vnd.syncml.dm+xml", 67},
                                               {"application/vnd.syncml.notification", 68},
                                               {"application/vnd.wap.xhtml+xml", 69},
                                               {"application/vnd.wv.csp.cir", 70},
                                               {"application/vnd.oma.dd+xml", 71},
                                               {"application/vnd.oma.drm.message", 72},
                                               {"application/vnd.oma.drm.content", 73},
                                               {"application/vnd.oma.drm.rights+xml", 74},
                                               {"application/vnd.oma.drm.rights+wbxml", 75},
                                               {"application/vnd.syncml.ds.notification", 78},
                                               {"application/mikey", 82},
                                               {"", 255}};

const WspCodeName wspUnregisterContentsType[3] = {
    {"application/vnd.wap.emn+wbxml", 0x030A},
    {"application/vnd.omaloc-supl-init", 0x0312},
    {"application/vnd.oma.drm.roap-trigger+wbxml", 0x0316}};

const WspCodeName wspHeaderApplId[18] = {
    {"x-wap-application:*", 0x00},        {"x-wap-application:push.sia", 0x01},
    {"x-wap-application:wml.ua", 0x02},   {"x-wap-application:wta.ua", 0x03},
    {"x-wap-application:mms.ua", 0x04},   {"x-wap-application:push.syncml", 0x05},
    {"x-wap-application:loc.ua", 0x06},   {"x-wap-application:syncml.dm", 0x07},
    {"x-wap-application:drm.ua", 0x08},   {"x-wap-application:emn.ua", 0x09},
    {"x-wap-application:wv.ua", 0x0A},    {"x-oma-application:ulp.ua", 0x10},
    {"x-oma-application:dlota.ua", 0x11}, {"x-oma-application:java-ams", 0x12},
    {"x-oma-application:bcast.ua", 0x13}, {"x-oma-nec:otaprov.ua", 0x9001},
    {"x-hutchison:al.ua", 0x9029},        {"x-wap-docomo:imode.mail.ua", 0x8002}};

const char* const wspSecurityType[4] = {"NETWPIN", "USERPIN", "USERNETWPIN", "USERPINMAC"};
const char* const wspEncodeMethod[3] = {"Gzip", "Compress", "Deflate"};

namespace {

constexpr UINT32 WSP_HDEC_DEBUG = SYS_DEBUG_CODE(DEBUG_ERR, MID_WSP);
constexpr UINT32 WSP_DATE_LIMIT = 1924991999;  // 2030-12-31 23:59:59
constexpr UINT8 WSP_LAST_FIELD = 0x43;

// A cursor over a bounded run of octets.
struct Rd {
  const UINT8* d;
  UINT32 len;
  UINT32 pos;
  bool ok;
  bool More() const { return ok && pos < len; }
  UINT8 Peek() const { return d[pos]; }
};

// One value (WspHeaderField.h).
using VKind = WspValueKind;
using Val = WspHeaderValue;

bool __WspReadText(Rd* r, std::string* out) {
  if (!r->More()) {
    r->ok = false;
    return false;
  }
  const void* nul = std::memchr(r->d + r->pos, 0, r->len - r->pos);
  if (nul == nullptr) {
    r->ok = false;
    return false;
  }
  UINT32 end = static_cast<UINT32>(static_cast<const UINT8*>(nul) - r->d);
  UINT32 start = r->pos;
  if (start < end && r->d[start] == 0x7F) ++start;  // Quote
  out->assign(reinterpret_cast<const char*>(r->d + start), end - start);
  r->pos = end + 1;
  return true;
}

// A value by its first octet: text, uintvar length and octets, short
// length and octets, or one Short-integer octet.
bool __WspReadValue(Rd* r, Val* v) {
  if (!r->More()) {
    r->ok = false;
    return false;
  }
  UINT8 o = r->Peek();
  if (o >= 0x80) {
    v->kind = VKind::Short;
    v->octet = o;
    v->p = r->d + r->pos;
    v->n = 1;
    ++r->pos;
    return true;
  }
  if (o >= 0x20 || o == 0x00) {
    std::string t;
    UINT32 start = r->pos;
    if (!__WspReadText(r, &t)) return false;
    v->kind = VKind::Text;
    v->p = r->d + start + (r->d[start] == 0x7F ? 1 : 0);
    v->n = static_cast<UINT32>(t.size());
    return true;
  }
  UINT32 length = o;
  ++r->pos;
  if (o == 0x1F && !WspLRetriveUintvarBounded(r->d, r->len, &r->pos, &length)) {
    r->ok = false;
    return false;
  }
  if (length > r->len - r->pos) {
    r->ok = false;
    return false;
  }
  v->kind = VKind::Bytes;
  v->p = r->d + r->pos;
  v->n = length;
  r->pos += length;
  return true;
}

std::string __WspValText(const Val& v) {
  return v.kind == VKind::Text ? std::string(reinterpret_cast<const char*>(v.p), v.n)
                               : std::string();
}

// Short-integer or Long-integer of up to 4 octets.
bool __WspValInteger(const Val& v, UINT32* out) {
  if (v.kind == VKind::Short) {
    *out = v.octet & 0x7F;
    return true;
  }
  if (v.kind != VKind::Bytes || v.n == 0 || v.n > 4) return false;
  UINT32 x = 0;
  for (UINT32 i = 0; i < v.n; ++i) x = (x << 8) | v.p[i];
  *out = x;
  return true;
}

// An integer at the cursor.
bool __WspReadInteger(Rd* r, UINT32* out) {
  Val v;
  if (!__WspReadValue(r, &v)) return false;
  return __WspValInteger(v, out);
}

std::string __WspDecimalText(UINT32 x) { return std::to_string(x); }

// A Version-value octet: major.minor, or the major alone when the minor is
// 15 (none).
std::string __WspVersionText(UINT8 octet) {
  const UINT32 major = (octet >> 4) & 0x07, minor = octet & 0x0F;
  return minor == 0x0F ? __WspDecimalText(major)
                       : __WspDecimalText(major) + "." + __WspDecimalText(minor);
}

std::string __WspQValueText(UINT32 v) {
  char buf[32];
  if (v == 0) return std::string();
  if (v < 101) {
    UINT32 h = v - 1;
    if (h % 10 == 0)
      std::snprintf(buf, sizeof buf, "; q=%.1f", h / 100.0);
    else
      std::snprintf(buf, sizeof buf, "; q=%.2f", h / 100.0);
  } else {
    std::snprintf(buf, sizeof buf, "; q=%.3f", (v - 100) / 1000.0);
  }
  return buf;
}

bool __WspReadQValue(Rd* r, std::string* out) {
  UINT32 v = 0;
  if (!WspLRetriveUintvarBounded(r->d, r->len, &r->pos, &v)) {
    r->ok = false;
    return false;
  }
  *out = __WspQValueText(v);
  return true;
}

std::string __WspCharsetName(UINT32 number) {
  for (const WspCodeName& c : wspCharset)
    if (c.code == number && c.name[0] != '\0') return c.name;
  return std::string();
}

std::string __WspContentTypeName(UINT32 code) {
  if (code < WSP_CONTENTS_TYPE_COUNT) return wspContentsType[code];
  const char* ext = WspLExtendedDecodeType(code);
  if (ext != nullptr) return ext;
  for (const WspCodeName& u : wspUnregisterContentsType)
    if (u.code == code) return u.name;
  return std::string();
}

std::string __WspFieldName(UINT32 code) {
  return code < WSP_HEADER_FIELD_COUNT ? wspHeaderField[code].name : "";
}

void __WspCivil(UINT32 t, UINT32* y, UINT32* mo, UINT32* d, UINT32* wd) {
  INT64 z = t / 86400 + 719468;
  *wd = static_cast<UINT32>((t / 86400 + 4) % 7);  // 1970-01-01 was a Thursday
  INT64 era = z / 146097;
  UINT32 doe = static_cast<UINT32>(z - era * 146097);
  UINT32 yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  UINT32 doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  UINT32 mp = (5 * doy + 2) / 153;
  *d = doy - (153 * mp + 2) / 5 + 1;
  *mo = mp < 10 ? mp + 3 : mp - 9;
  *y = static_cast<UINT32>(yoe + era * 400) + (*mo <= 2 ? 1 : 0);
}

std::string __WspDateText(UINT32 t) {
  if (t > WSP_DATE_LIMIT) t = WSP_DATE_LIMIT;
  UINT32 y, mo, d, wd;
  __WspCivil(t, &y, &mo, &d, &wd);
  UINT32 hh = (t % 86400) / 3600, mi = (t % 3600) / 60, ss = t % 60;
  if (wd > 6 || mo < 1 || mo > 12 || d > 31) return "Decoding Failed";
  char buf[64];
  switch (wspMachineStatus.dateType) {
    case 0:
      std::snprintf(buf, sizeof buf, "%s %s %-2u %u:%u:%u %u GMT", wspWeek[wd], wspMonth[mo - 1], d,
                    hh, mi, ss, y);
      break;
    case 1:
      std::snprintf(buf, sizeof buf, "%s, %2u-%s-%2u %u:%u:%u GMT", wspWeekDay[wd], d,
                    wspMonth[mo - 1], y % 100, hh, mi, ss);
      break;
    case 2:
      std::snprintf(buf, sizeof buf, "%s, %u %s %u %u:%u:%u GMT", wspWeek[wd], d, wspMonth[mo - 1],
                    y, hh, mi, ss);
      break;
    default:
      return std::string();
  }
  return buf;
}

// One parameter at the cursor; false only when it runs past the data.
bool __WspReadParameter(Rd* r, std::string* out) {
  out->clear();
  if (!r->More()) return true;
  UINT8 o = r->Peek();
  if (o < 0x80) {  // untyped: name text, value text
    std::string name;
    if (!__WspReadText(r, &name)) return false;
    *out = name;
    if (!r->More()) return true;
    Val v;
    if (!__WspReadValue(r, &v)) return false;
    UINT32 x = 0;
    if (v.kind == VKind::Text) {
      if (v.n > 0) out->append("=").append(__WspValText(v));
    } else if (__WspValInteger(v, &x)) {
      out->append("=").append(__WspDecimalText(x));
    }
    return true;
  }
  ++r->pos;
  UINT8 code = o & 0x7F;
  Val v;
  UINT32 x = 0;
  switch (code) {
    case 0x00: {
      std::string q;
      if (!__WspReadQValue(r, &q)) return false;
      *out = q.empty() ? std::string() : q.substr(2);  // without "; "
      return true;
    }
    case 0x01:
      if (!__WspReadValue(r, &v)) return false;
      if (v.kind == VKind::Text)
        *out = "charset=" + __WspValText(v);
      else if (__WspValInteger(v, &x))
        *out = "charset=" + __WspCharsetName(x);
      return true;
    case 0x02:
      if (!__WspReadValue(r, &v)) return false;
      if (v.kind == VKind::Short)
        *out = "level=" + __WspVersionText(v.octet);
      else if (v.kind == VKind::Text)
        *out = "level=" + __WspValText(v);
      return true;
    case 0x03:
    case 0x08:
      if (!__WspReadValue(r, &v)) return false;
      if (__WspValInteger(v, &x))
        *out = (code == 0x03 ? "Type=" : "Padding=") + __WspDecimalText(x);
      return true;
    case 0x05:
    case 0x06:
      if (!__WspReadValue(r, &v)) return false;
      *out = (code == 0x05 ? "Name=" : "Filename=") + __WspValText(v);
      return true;
    case 0x11:
      if (!__WspReadValue(r, &v)) return false;
      if (__WspValInteger(v, &x) && x < 4) *out = std::string("SEC=") + wspSecurityType[x];
      if (r->More() && r->Peek() == (0x80 | 0x12)) {
        ++r->pos;
        Val mac;
        if (!__WspReadValue(r, &mac)) return false;
        *out += "; MAC=" + __WspValText(mac);
      }
      return true;
    case 0x07:  // Differences: a field name
      if (!__WspReadValue(r, &v)) return false;
      *out = std::string("Differences=") +
             (v.kind == VKind::Short ? __WspFieldName(v.octet & 0x7F) : __WspValText(v));
      return true;
    case 0x09:  // Type (multipart), Start, Comment, Domain, Path: texts
    case 0x0A:
    case 0x0C:
    case 0x0D:
    case 0x0F:
    case 0x0E:  // Max-Age: delta seconds
      if (!__WspReadValue(r, &v)) return false;
      for (const WspCodeName& p : wspHeaderParameter)
        if (p.code == code) *out = std::string(p.name) + "=";
      if (v.kind == VKind::Text)
        *out += __WspValText(v);
      else if (__WspValInteger(v, &x))
        *out += code == 0x09 ? __WspContentTypeName(x) : __WspDecimalText(x);
      return true;
    case 0x10:  // Secure: no value (one 0 octet)
      if (r->More() && r->Peek() == 0x00) ++r->pos;
      *out = "Secure";
      return true;
    default:
      return __WspReadValue(r, &v);  // stepped over, nothing written
  }
}

// A value in general form as a cursor of its own.
Rd __WspInner(const Val& v) {
  if (v.kind == VKind::Short) return Rd{v.p, 1, 0, true};
  if (v.kind == VKind::Text) return Rd{v.p, v.n + 1, 0, true};  // with its NUL
  return Rd{v.p, v.n, 0, true};
}

// The first item of a value that may come in general form: a run of
// octets that holds a Long-integer alone is that integer (nothing follows);
// otherwise its first value is read and the cursor stays behind it.
bool __WspGeneralFirst(const Val& v, Rd* in, Val* t) {
  if (v.kind != VKind::Bytes || v.n == 0 ||
      (v.p[0] != 0x00 && v.p[0] < 0x1F && 1u + v.p[0] > v.n)) {
    *t = v;
    in->pos = in->len;
    return true;
  }
  return __WspReadValue(in, t);
}

// The content type or language of charset-like fields: the first item of a
// value that may come in general form, then a q-value.
bool __WspDecodeCharsetOrLanguage(const Val& v, bool language, std::string* out) {
  Rd in = __WspInner(v);
  UINT32 x = 0;
  Val t;
  if (!__WspGeneralFirst(v, &in, &t)) return false;
  if (t.kind == VKind::Text) {
    *out = __WspValText(t);
  } else if (t.kind == VKind::Short && t.octet == 0x80 && !language) {
    out->assign(1, '*');  // Any-charset
  } else if (__WspValInteger(t, &x)) {
    if (!language) {
      *out = __WspCharsetName(x);
    } else {
      for (UINT32 i = 0; i < wspLanguageCount; ++i)
        if (wspLanguage[i].code == x) {
          *out = wspLanguage[i].name;
          break;
        }
    }
  }
  if (in.More()) {
    std::string q;
    if (!__WspReadQValue(&in, &q)) return false;
    *out += q;
  }
  return true;
}

// A credential (challenge false) or a challenge.
bool __WspDecodeAuth(const Val& v, bool challenge, std::string* out) {
  if (v.kind != VKind::Bytes || v.n == 0) {
    *out = __WspValText(v);
    return true;
  }
  Rd in = __WspInner(v);
  if (in.Peek() == 0x80) {
    ++in.pos;
    std::string a, b;
    if (!__WspReadText(&in, &a)) return false;
    if (!a.empty() && a[0] == '"') a.erase(0, 1);
    a = a.substr(0, a.find(' '));
    if (challenge) {
      *out = "basic realm=\"" + a + "\"";
      return true;
    }
    if (!__WspReadText(&in, &b)) return false;
    *out = "basic " + a + "/" + b.substr(0, b.find(' '));
    return true;
  }
  std::string scheme;
  if (!__WspReadText(&in, &scheme)) return false;
  *out = scheme;
  if (challenge && in.More()) {
    std::string realm;
    if (!__WspReadText(&in, &realm)) return false;
    *out += " " + realm;
  }
  bool first = true;
  while (in.More()) {
    std::string p;
    if (!__WspReadParameter(&in, &p)) return false;
    *out += (first && !challenge ? " " : ", ") + p;
    first = false;
  }
  return true;
}

// A content range; open: the entity length may be unknown (0x80).
bool __WspDecodeContentRange(const Val& v, bool open, UINT32 contentsLength, std::string* out) {
  if (v.kind != VKind::Bytes) {
    *out = __WspValText(v);
    return true;
  }
  Rd in = __WspInner(v);
  UINT32 first = 0, length = 0;
  if (!WspLRetriveUintvarBounded(in.d, in.len, &in.pos, &first)) return false;
  const bool unknown = open && in.More() && in.Peek() == 0x80;
  if (!unknown && !WspLRetriveUintvarBounded(in.d, in.len, &in.pos, &length)) return false;
  char buf[48];
  if (unknown)
    std::snprintf(buf, sizeof buf, " bytes %u-%u/*", first, first + contentsLength - 1);
  else
    std::snprintf(buf, sizeof buf, " bytes %u-%u/%u", first, first + contentsLength - 1, length);
  *out = buf;
  return true;
}

// The decoding rule of a well-known field, from the field table; *out
// starts empty.
bool __WspDecodeField(UINT8 code, const Val& v, UINT32 contentsLength, std::string* out) {
  out->clear();
  return wspHeaderField[code].decode(code, v, contentsLength, out);
}

}  // namespace

// ---- Field rules (the decoder column of the field table) ------------------------

bool WspFieldDecodeContentType(UINT8, const Val& v, UINT32, std::string* out) {
  if (v.kind == VKind::Text) {
    *out = v.n == 0 ? "None" : __WspValText(v);
    return true;
  }
  if (v.kind == VKind::Short) {
    *out = __WspContentTypeName(v.octet & 0x7F);
    return true;
  }
  if (v.n == 0) {
    *out = "None";
    return true;
  }
  // Repairs of malformed values from some servers.
  if (v.n == 2 && v.p[0] == 0x00) {
    *out = __WspContentTypeName(v.p[1] & 0x7F);
    return true;
  }
  if (v.n == 2 && v.p[0] == 0x03 && v.p[1] == 0x0A) {
    *out = __WspContentTypeName(0x030A);
    return true;
  }
  Rd in = __WspInner(v);
  UINT32 x = 0;
  Val t;
  if (!__WspGeneralFirst(v, &in, &t)) return false;
  if (t.kind == VKind::Text)
    *out = __WspValText(t);
  else if (__WspValInteger(t, &x))
    *out = __WspContentTypeName(x);
  if (in.More()) {
    std::string p;
    if (!__WspReadParameter(&in, &p)) return false;
    if (!p.empty()) *out += "; " + p;
  }
  return true;
}

bool WspFieldDecodeCharset(UINT8, const Val& v, UINT32, std::string* out) {
  return __WspDecodeCharsetOrLanguage(v, false, out);
}

bool WspFieldDecodeLanguage(UINT8, const Val& v, UINT32, std::string* out) {
  return __WspDecodeCharsetOrLanguage(v, true, out);
}

bool WspFieldDecodeCoding(UINT8, const Val& v, UINT32, std::string* out) {
  if (v.kind == VKind::Short) {
    if ((v.octet & 0x7F) <= 2)
      *out = wspEncodeMethod[v.octet & 0x7F];
    else
      SysDebugPrintf(WSP_HDEC_DEBUG, "WspLDecodeHeader: unknown content coding %u\n", v.octet);
  } else {
    *out = __WspValText(v);
  }
  return true;
}

bool WspFieldDecodeCodingWithQ(UINT8, const Val& v, UINT32, std::string* out) {
  Rd in = __WspInner(v);
  Val t = v;
  if (v.kind == VKind::Bytes && !__WspReadValue(&in, &t)) return false;
  if (t.kind == VKind::Short) {
    const UINT8 token = t.octet & 0x7F;
    if (token <= 2)
      *out = wspEncodeMethod[token];
    else if (token == 3)
      out->assign(1, '*');  // Any-encoding
    else
      SysDebugPrintf(WSP_HDEC_DEBUG, "WspLDecodeHeader: unknown content coding %u\n", t.octet);
  } else {
    *out = __WspValText(t);
  }
  if (v.kind == VKind::Bytes && in.More()) {
    std::string q;
    if (!__WspReadQValue(&in, &q)) return false;
    *out += q;
  }
  return true;
}

bool WspFieldDecodeAcceptRanges(UINT8, const Val& v, UINT32, std::string* out) {
  if (v.kind == VKind::Short)
    *out = v.octet == 0x80 ? "None" : v.octet == 0x81 ? "Bytes" : "";
  else
    *out = __WspValText(v);
  return true;
}

bool WspFieldDecodeConnection(UINT8, const Val& v, UINT32, std::string* out) {
  *out = v.kind == VKind::Short ? (v.octet == 0x80 ? "Close" : "") : __WspValText(v);
  return true;
}

bool WspFieldDecodeTransferEncoding(UINT8, const Val& v, UINT32, std::string* out) {
  *out = v.kind == VKind::Short ? (v.octet == 0x80 ? "chunked" : "") : __WspValText(v);
  return true;
}

bool WspFieldDecodeContentDisposition(UINT8, const Val& v, UINT32, std::string* out) {
  Rd in = __WspInner(v);
  Val t = v;
  if (v.kind == VKind::Bytes && !__WspReadValue(&in, &t)) return false;
  if (t.kind == VKind::Short)
    *out = t.octet == 0x80 ? "form-data" : t.octet == 0x81 ? "attachment" : "";
  else
    *out = __WspValText(t);
  if (v.kind == VKind::Bytes && in.More()) {
    std::string p;
    if (!__WspReadParameter(&in, &p)) return false;
    if (!p.empty()) *out += "; " + p;
  }
  return true;
}

bool WspFieldDecodeInteger(UINT8, const Val& v, UINT32, std::string* out) {
  UINT32 x = 0;
  if (v.kind == VKind::Text)
    *out = __WspValText(v);
  else if (__WspValInteger(v, &x))
    *out = __WspDecimalText(x);
  return true;
}

bool WspFieldDecodeDate(UINT8, const Val& v, UINT32, std::string* out) {
  UINT32 x = 0;
  if (v.kind == VKind::Text)
    *out = __WspValText(v);
  else if (__WspValInteger(v, &x))
    *out = __WspDateText(x);
  return true;
}

bool WspFieldDecodeRetryAfter(UINT8, const Val& v, UINT32, std::string* out) {
  if (v.kind != VKind::Bytes || v.n == 0) return true;
  Rd in = __WspInner(v);
  UINT32 x = 0;
  UINT8 kind = in.d[in.pos++];
  if (!__WspReadInteger(&in, &x)) return in.ok;
  *out = kind == 0x80 ? __WspDateText(x) : __WspDecimalText(x);
  return true;
}

bool WspFieldDecodeMethod(UINT8, const Val& v, UINT32, std::string* out) {
  if (v.kind == VKind::Short) {
    for (const WspCodeName& m : wspMethodType)
      if (m.code == (v.octet & 0x7F)) *out = m.name;
  } else {
    *out = __WspValText(v);
  }
  return true;
}

bool WspFieldDecodeCredentials(UINT8, const Val& v, UINT32, std::string* out) {
  return __WspDecodeAuth(v, false, out);
}

bool WspFieldDecodeChallenge(UINT8, const Val& v, UINT32, std::string* out) {
  return __WspDecodeAuth(v, true, out);
}

bool WspFieldDecodeCacheControl(UINT8, const Val& v, UINT32, std::string* out) {
  if (v.kind == VKind::Short) {
    UINT8 d = v.octet & 0x7F;
    if (d < WSP_CACHE_CONTROL_COUNT) *out = wspCacheControl[d];
    return true;
  }
  if (v.kind == VKind::Text) {
    *out = __WspValText(v);
    return true;
  }
  if (v.n == 0) return true;
  Rd in = __WspInner(v);
  if (in.Peek() >= 0x80) {
    UINT8 d = in.d[in.pos++] & 0x7F;
    if (d >= WSP_CACHE_CONTROL_COUNT) return true;
    Val a;
    if (!__WspReadValue(&in, &a)) return in.ok;
    std::string arg;
    UINT32 x = 0;
    if (d == 0x00 || d == 0x07)
      arg = a.kind == VKind::Short ? __WspFieldName(a.octet & 0x7F) : __WspValText(a);
    else if (__WspValInteger(a, &x))
      arg = __WspDecimalText(x);
    *out = std::string(wspCacheControl[d]) + "=" + arg;
    return true;
  }
  std::string ext;
  if (!__WspReadText(&in, &ext)) return false;
  *out = ext;
  if (in.More()) {
    std::string p;
    if (!__WspReadParameter(&in, &p)) return false;
    *out += "=" + p;
  }
  return true;
}

bool WspFieldDecodePragma(UINT8, const Val& v, UINT32, std::string* out) {
  if (v.kind == VKind::Short) {
    *out = v.octet == 0x80 ? "No-cache" : "";
    return true;
  }
  if (v.kind == VKind::Text) {
    *out = __WspValText(v);
    return true;
  }
  Rd in = __WspInner(v);
  return __WspReadParameter(&in, out);
}

bool WspFieldDecodeOctets(UINT8, const Val& v, UINT32, std::string* out) {
  *out = std::string(reinterpret_cast<const char*>(v.p), v.n);
  return true;
}

bool WspFieldDecodeContentRange(UINT8, const Val& v, UINT32 contentsLength, std::string* out) {
  return __WspDecodeContentRange(v, false, contentsLength, out);
}

bool WspFieldDecodeContentRangeOpen(UINT8, const Val& v, UINT32 contentsLength, std::string* out) {
  return __WspDecodeContentRange(v, true, contentsLength, out);
}

bool WspFieldDecodeRange(UINT8, const Val& v, UINT32, std::string* out) {
  if (v.kind != VKind::Bytes || v.n == 0) return true;
  Rd in = __WspInner(v);
  UINT8 kind = in.d[in.pos++];
  UINT32 a = 0, b = 0;
  char buf[48];
  if (!WspLRetriveUintvarBounded(in.d, in.len, &in.pos, &a)) return false;
  if (kind == 0x80) {
    if (in.More() && !WspLRetriveUintvarBounded(in.d, in.len, &in.pos, &b)) return false;
    std::snprintf(buf, sizeof buf, "bytes=%u-%u", a, b);
  } else {
    std::snprintf(buf, sizeof buf, "bytes=-%u", a);
  }
  *out = buf;
  return true;
}

bool WspFieldDecodeFieldName(UINT8, const Val& v, UINT32, std::string* out) {
  *out = v.kind == VKind::Short ? __WspFieldName(v.octet & 0x7F) : __WspValText(v);
  return true;
}

bool WspFieldDecodeWarning(UINT8, const Val& v, UINT32, std::string* out) {
  if (v.kind == VKind::Short) {
    *out = __WspDecimalText(v.octet & 0x7F);
    return true;
  }
  if (v.kind != VKind::Bytes) {
    *out = __WspValText(v);
    return true;
  }
  Rd in = __WspInner(v);
  UINT32 x = 0;
  if (!__WspReadInteger(&in, &x)) return in.ok;
  *out = __WspDecimalText(x);
  if (in.More()) {
    std::string agent, text;
    if (!__WspReadText(&in, &agent) || !__WspReadText(&in, &text)) return false;
    *out += " " + agent + " " + text;
  }
  return true;
}

bool WspFieldDecodeApplicationId(UINT8, const Val& v, UINT32, std::string* out) {
  if (v.kind == VKind::Text) {
    *out = __WspValText(v);
    return true;
  }
  UINT32 x = 0;
  if (v.kind == VKind::Bytes && v.n == 2 && v.p[0] == 0)
    x = v.p[1];
  else if (!__WspValInteger(v, &x))
    return true;
  for (const WspCodeName& a : wspHeaderApplId)
    if (a.code == x) *out = a.name;
  return true;
}

bool WspFieldDecodeAcceptApplication(UINT8, const Val& v, UINT32, std::string* out) {
  UINT32 x = 0;
  if (v.kind == VKind::Short && v.octet == 0x80)
    out->assign(1, '*');  // not from a literal: GCC 12 misreads that as an overlap
  else if (__WspValInteger(v, &x))
    *out = __WspDecimalText(x);
  else
    *out = __WspValText(v);
  return true;
}

bool WspFieldDecodeProfileWarning(UINT8, const Val& v, UINT32, std::string* out) {
  if (v.kind == VKind::Short) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%lX", static_cast<unsigned long>(v.octet & 0x7F));
    *out = buf;
    return true;
  }
  if (v.kind != VKind::Bytes || v.n == 0) {
    *out = __WspValText(v);
    return true;
  }
  Rd in = __WspInner(v);
  UINT32 x = 0;
  char buf[16];
  std::snprintf(buf, sizeof buf, "%lX", static_cast<unsigned long>(in.d[in.pos++] & 0x7F));
  *out = buf;
  if (in.More()) {
    std::string target;
    if (!__WspReadText(&in, &target)) return false;
    *out += " " + target;
    if (in.More() && __WspReadInteger(&in, &x)) *out += " " + __WspDateText(x);
  }
  return in.ok;
}

bool WspFieldDecodeExpect(UINT8, const Val& v, UINT32, std::string* out) {
  if (v.kind == VKind::Short) {
    *out = v.octet == 0x80 ? "100-continue" : "";
    return true;
  }
  if (v.kind == VKind::Text) {
    *out = __WspValText(v);
    return true;
  }
  // An expectation: its name, its value, then parameters.
  Rd in = __WspInner(v);
  std::string name;
  if (!__WspReadText(&in, &name)) return false;
  *out = name;
  if (in.More()) {
    Val t;
    UINT32 x = 0;
    if (!__WspReadValue(&in, &t)) return false;
    if (__WspValInteger(t, &x) && t.kind != VKind::Text)
      *out += "=" + __WspDecimalText(x);
    else
      *out += "=" + __WspValText(t);
  }
  while (in.More()) {
    std::string p;
    if (!__WspReadParameter(&in, &p)) return false;
    if (!p.empty()) *out += "; " + p;
  }
  return true;
}

bool WspFieldDecodeTe(UINT8, const Val& v, UINT32, std::string* out) {
  static const char* const kTe[] = {"chunked", "identity", "gzip", "compress", "deflate"};
  if (v.kind == VKind::Short) {
    *out = v.octet == 0x81 ? "trailers" : "";
    return true;
  }
  if (v.kind == VKind::Text) {
    *out = __WspValText(v);
    return true;
  }
  Rd in = __WspInner(v);
  Val t;
  if (!__WspReadValue(&in, &t)) return false;
  if (t.kind == VKind::Short && t.octet >= 0x82 && t.octet <= 0x86)
    *out = kTe[t.octet - 0x82];
  else
    *out = __WspValText(t);
  // Q-parameter: the token 0x80 and a Q-value.
  if (in.More() && in.Peek() == 0x80) {
    ++in.pos;
    std::string q;
    if (!__WspReadQValue(&in, &q)) return false;
    *out += q;
  }
  return true;
}

bool WspFieldDecodeSetCookie(UINT8, const Val& v, UINT32, std::string* out) {
  if (v.kind != VKind::Bytes) {
    *out = __WspValText(v);
    return true;
  }
  Rd in = __WspInner(v);
  Val version;
  std::string name, value;
  if (!__WspReadValue(&in, &version) || !__WspReadText(&in, &name) || !__WspReadText(&in, &value))
    return false;
  *out = name + "=" + value + "; Version=" +
         (version.kind == VKind::Short ? __WspVersionText(version.octet) : __WspValText(version));
  while (in.More()) {
    std::string p;
    if (!__WspReadParameter(&in, &p)) return false;
    if (!p.empty()) *out += "; " + p;
  }
  return true;
}

bool WspFieldDecodeCookie(UINT8, const Val& v, UINT32, std::string* out) {
  if (v.kind != VKind::Bytes) {
    *out = __WspValText(v);
    return true;
  }
  Rd in = __WspInner(v);
  Val version;
  if (!__WspReadValue(&in, &version)) return false;
  *out = "$Version=" +
         (version.kind == VKind::Short ? __WspVersionText(version.octet) : __WspValText(version));
  while (in.More()) {
    Val cookie;
    if (!__WspReadValue(&in, &cookie)) return false;
    Rd c = __WspInner(cookie);
    std::string name, value;
    if (cookie.kind != VKind::Bytes || !__WspReadText(&c, &name) || !__WspReadText(&c, &value))
      return false;
    *out += "; " + name + "=" + value;
    if (c.More()) {
      std::string path;
      if (!__WspReadText(&c, &path)) return false;
      *out += "; $Path=" + path;
    }
    if (c.More()) {
      std::string domain;
      if (!__WspReadText(&c, &domain)) return false;
      *out += "; $Domain=" + domain;
    }
  }
  return true;
}

bool WspFieldDecodeEncodingVersion(UINT8, const Val& v, UINT32, std::string* out) {
  if (v.kind == VKind::Short) {
    *out = __WspVersionText(v.octet);
    return true;
  }
  if (v.kind == VKind::Text) {
    *out = __WspValText(v);
    return true;
  }
  Rd in = __WspInner(v);
  if (!in.More() || in.Peek() < 0x80) return false;
  *out = __WspDecimalText(in.d[in.pos++] & 0x7F);
  if (in.More()) {
    Val t;
    if (!__WspReadValue(&in, &t)) return false;
    *out += " " + (t.kind == VKind::Short ? __WspVersionText(t.octet) : __WspValText(t));
  }
  return true;
}

bool WspFieldDecodeText(UINT8, const Val& v, UINT32, std::string* out) {
  *out = __WspValText(v);
  return true;
}

namespace {

char* __WspToHeap(const std::string& s) {
  char* p = static_cast<char*>(MemAlloc(s.size() + 1));
  if (p == nullptr) return nullptr;
  std::memcpy(p, s.data(), s.size());
  p[s.size()] = '\0';
  return p;
}

}  // namespace

WspResult WspSSetOutputDateType(UINT8 dateType) {
  wspMachineStatus.dateType = dateType;
  return WSP_RESULT_NO_ERROR;
}

UINT8 WspSGetOutputDateType() { return wspMachineStatus.dateType; }

const char* WspLExtendedDecodeType(UINT32 code) {
  for (const WspCodeName* e = wspExtendedContentsType; e->code != 255; ++e)
    if (e->code == code) return e->name;
  return nullptr;
}

void WspLMakeDecodeException(INT32, INT32, UINT8, const UINT8*) {}

char* WspLDecodeHeader(const UINT8* sEncodedHeader, UINT32 encodedHeaderLen, INT32 sessionHandle,
                       INT32 transactionId, UINT32 contentsLength, BOOL fContentType) {
  if (sEncodedHeader == nullptr && encodedHeaderLen > 0) return nullptr;
  std::string block;
  if (fContentType) block.push_back(static_cast<char>(0x91));
  if (encodedHeaderLen > 0)
    block.append(reinterpret_cast<const char*>(sEncodedHeader), encodedHeaderLen);
  Rd r{reinterpret_cast<const UINT8*>(block.data()), static_cast<UINT32>(block.size()), 0, true};
  std::string text;
  int lastCode = -1;  // the open line's field code; -1 when none is open
  while (r.More()) {
    UINT8 o = r.Peek();
    if (o < 0x20) {  // padding and short-cut shifts: the page stays
      ++r.pos;
      continue;
    }
    if (o == 0x7F) {  // shift sequence: the octet and its page number
      r.pos += r.pos + 1 < r.len ? 2 : 1;
      continue;
    }
    if (o < 0x80) {  // Application-header
      std::string name, value;
      if (!__WspReadText(&r, &name) || !__WspReadText(&r, &value)) {
        SysDebugPrintf(WSP_HDEC_DEBUG, "WspLDecodeHeader: header runs past the block\n");
        return nullptr;
      }
      if (lastCode >= 0) text += "\r\n";
      text += name + ": " + value + "\r\n";
      lastCode = -1;
      continue;
    }
    UINT8 code = o & 0x7F;
    if (code > WSP_LAST_FIELD) {
      SysDebugPrintf(WSP_HDEC_DEBUG, "WspLDecodeHeader: unknown field code 0x%02X\n", code);
      return nullptr;
    }
    ++r.pos;
    Val v;
    if (!__WspReadValue(&r, &v)) {
      SysDebugPrintf(WSP_HDEC_DEBUG, "WspLDecodeHeader: value of 0x%02X runs past the block\n",
                     code);
      return nullptr;
    }
    std::string value;
    if (!__WspDecodeField(code, v, contentsLength, &value)) {
      SysDebugPrintf(WSP_HDEC_DEBUG, "WspLDecodeHeader: malformed value of 0x%02X\n", code);
      return nullptr;
    }
    // A value its rule could not use is still offered to the hook.
    if (value.empty() && v.n > 0) WspLMakeDecodeException(sessionHandle, transactionId, code, v.p);
    // Separators appended with their lengths, the name without a
    // temporary string.
    if (lastCode == code) {
      text.append(", ", 2);
    } else {
      if (lastCode >= 0) text.append("\r\n", 2);
      text.append(wspHeaderField[code].name).append(": ", 2);
    }
    text.append(value);
    lastCode = code;
  }
  if (lastCode >= 0) text.append("\r\n", 2);
  char* out = __WspToHeap(text);
  if (out == nullptr) WapFatalError(0, "WSP Memory Alloc Failed", 24);
  return out;
}

// ---- Single-value decoders ----------------------------------------------------

namespace {

// The value at data (within length octets) through rule; a new heap text,
// or NULL when the value runs past length, the rule refuses it or the heap
// has no room.
template <typename Rule>
char* __WspDecodeOne(const UINT8* data, UINT32 length, Rule rule) {
  if (data == nullptr || length == 0) return nullptr;
  Rd r{data, length, 0, true};
  std::string text;
  if (!rule(&r, &text)) return nullptr;
  return __WspToHeap(text);
}

// A whole value read first, then given to the field rule of code.
char* __WspDecodeAsField(const UINT8* data, UINT32 length, UINT8 code) {
  return __WspDecodeOne(data, length, [code](Rd* r, std::string* text) {
    Val v;
    return __WspReadValue(r, &v) && __WspDecodeField(code, v, 0, text);
  });
}

}  // namespace

char* WspLHeaderDecodeInteger(const UINT8* data, UINT32 length) {
  return __WspDecodeOne(data, length, [](Rd* r, std::string* text) {
    UINT32 x = 0;
    if (!__WspReadInteger(r, &x)) return false;
    *text = __WspDecimalText(x);
    return true;
  });
}

char* WspLHeaderDecodeIntegerByLength(const UINT8* data, UINT32 length) {
  if (data == nullptr || length == 0 || length > 4) return nullptr;
  UINT32 x = data[0] & 0x7F;
  if (length > 1) {
    x = 0;
    for (UINT32 i = 0; i < length; ++i) x = (x << 8) | data[i];
  }
  return __WspToHeap(__WspDecimalText(x));
}

char* WspLHeaderDecodeCharset(const UINT8* data, UINT32 length) {
  return __WspDecodeOne(data, length, [](Rd* r, std::string* text) {
    Val v;
    UINT32 x = 0;
    if (!__WspReadValue(r, &v)) return false;
    if (v.kind == VKind::Text)
      *text = "charset=" + __WspValText(v);
    else if (__WspValInteger(v, &x))
      *text = "charset=" + __WspCharsetName(x);
    else
      return false;
    return true;
  });
}

char* WspLHeaderDecodeQValue(const UINT8* data, UINT32 length) {
  return __WspDecodeOne(data, length,
                        [](Rd* r, std::string* text) { return __WspReadQValue(r, text); });
}

char* WspLHeaderDecodeVersion(const UINT8* data, UINT32 length) {
  return __WspDecodeOne(data, length, [](Rd* r, std::string* text) {
    Val v;
    if (!__WspReadValue(r, &v)) return false;
    if (v.kind == VKind::Short)
      *text = "level=" + __WspVersionText(v.octet);
    else if (v.kind == VKind::Text)
      *text = __WspValText(v);
    else
      return false;
    return true;
  });
}

char* WspLHeaderDecodeParameter(const UINT8* data, UINT32 length) {
  return __WspDecodeOne(data, length,
                        [](Rd* r, std::string* text) { return __WspReadParameter(r, text); });
}

char* WspLHeaderDecodeCacheControl(const UINT8* data, UINT32 length) {
  return __WspDecodeAsField(data, length, 0x08);
}

char* WspLHeaderDecodeDateValue(const UINT8* data, UINT32 length) {
  return __WspDecodeOne(data, length, [](Rd* r, std::string* text) {
    UINT32 x = 0;
    if (!__WspReadInteger(r, &x)) return false;
    *text = __WspDateText(x);
    return true;
  });
}

char* WspLHeaderDecodeAuth(const UINT8* data, UINT32 length) {
  return __WspDecodeAsField(data, length, 0x07);
}

char* WspLHeaderDecodeChallenge(const UINT8* data, UINT32 length) {
  return __WspDecodeAsField(data, length, 0x2D);
}

BOOL WspLHeaderCopyDecodedString(char** pOutput, const char* decoded) {
  if (pOutput == nullptr || decoded == nullptr) return FALSE;
  const size_t have = *pOutput != nullptr ? std::strlen(*pOutput) : 0;
  const size_t add = std::strlen(decoded);
  char* grown = static_cast<char*>(MemAlloc(have + add + 1));
  if (grown == nullptr) return FALSE;
  if (have != 0) std::memcpy(grown, *pOutput, have);
  std::memcpy(grown + have, decoded, add + 1);
  if (*pOutput != nullptr) MemFree(*pOutput);
  *pOutput = grown;
  return TRUE;
}
