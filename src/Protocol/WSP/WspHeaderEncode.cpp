// The header code tables and the header encoder of the session layer: the
// content-type, charset, parameter, cache-directive, method, language and
// date-name tables the decoder shares, the value primitives, the encoding
// rules of the field table (WspHeaderField.h) and the encoder that walks
// it, line by line, from HTTP-style header text.
#include <strings.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "MemMgr.h"
#include "WspHeaderField.h"

// ---- Tables -------------------------------------------------------------

const char* const wspContentsType[WSP_CONTENTS_TYPE_COUNT] = {
    "*/*",
    "text/*",
    "text/html",
    "text/plain",
    "text/x-hdml",
    "text/x-ttml",
    "text/x-vCalendar",
    "text/x-vCard",
    "text/vnd.wap.wml",
    "text/vnd.wap.wmlscript",
    "text/vnd.wap.wta-event",
    "multipart/*",
    "multipart/mixed",
    "multipart/form-data",
    "multipart/byteranges",
    "multipart/alternative",
    "application/*",
    "application/java-vm",
    "application/x-www-form-urlencoded",
    "application/x-hdmlc",
    "application/vnd.wap.wmlc",
    "application/vnd.wap.wmlscriptc",
    "application/vnd.wap.wta-eventc",
    "application/vnd.wap.uaprof",
    "application/vnd.wap.wtls-ca-certificate",
    "application/vnd.wap.wtls-user-certificate",
    "application/x-x509-ca-cert",
    "application/x-x509-user-cert",
    "image/*",
    "image/gif",
    "image/jpeg",
    "image/tiff",
    "image/png",
    "image/vnd.wap.wbmp",
    "application/vnd.wap.multipart.*",
    "application/vnd.wap.multipart.mixed",
    "application/vnd.wap.multipart.form-data",
    "application/vnd.wap.multipart.byteranges",
    "application/vnd.wap.multipart.alternative",
    "application/xml",
    "text/xml",
    "application/vnd.wap.wbxml",
    "application/x-x968-cross-cert",
    "application/x-x968-ca-cert",
    "application/x-x968-user-cert",
    "text/vnd.wap.si",
    "application/vnd.wap.sic",
    "text/vnd.wap.sl",
    "application/vnd.wap.slc",
    "text/vnd.wap.co",
    "application/vnd.wap.coc",
    "application/vnd.wap.multipart.related",
    "application/vnd.wap.sia"};

const WspCodeName wspCharset[WSP_CHARSET_COUNT] = {{"big5", 2026},     {"iso-10646-ucs-2", 1000},
                                                   {"iso-8859-1", 4},  {"iso-8859-2", 5},
                                                   {"iso-8859-3", 6},  {"iso-8859-4", 7},
                                                   {"iso-8859-5", 8},  {"iso-8859-6", 9},
                                                   {"iso-8859-7", 10}, {"iso-8859-8", 11},
                                                   {"iso-8859-9", 12}, {"shift-JIS", 17},
                                                   {"us-ascii", 3},    {"utf-8", 106},
                                                   {"none", 38},       {"", 0xFFFF}};

const WspCodeName wspHeaderParameter[WSP_PARAMETER_COUNT] = {
    {"Q", 0x00},        {"Charset", 0x01},     {"Level", 0x02},   {"Type", 0x03}, {"Name", 0x05},
    {"FileName", 0x06}, {"Differences", 0x07}, {"Padding", 0x08}, {"Type", 0x09}, {"Start", 0x0A},
    {"Comment", 0x0C},  {"Domain", 0x0D},      {"Max-Age", 0x0E}, {"Path", 0x0F}, {"Secure", 0x10}};

const char* const wspCacheControl[WSP_CACHE_CONTROL_COUNT] = {
    "No-cache", "No-store", "Max-age",      "Max-stale",       "Min-fresh",       "Only-if-cached",
    "Public",   "Private",  "No-transform", "Must-revalidate", "Proxy-revalidate"};

const WspCodeName wspMethodType[WSP_METHOD_COUNT] = {
    {"GET", 0x40},   {"OPTIONS", 0x41}, {"HEAD", 0x42}, {"DELETE", 0x43},
    {"TRACE", 0x44}, {"POST", 0x60},    {"PUT", 0x61}};

const WspCodeName wspLanguage[] = {{"English", 0x19},
                                   {"en", 0x19},
                                   {"Korean", 0x3D},
                                   {"*", 0x00},
                                   {"Afar", 0x01},
                                   {"aa", 0x01},
                                   {"Abkhazian", 0x02},
                                   {"ab", 0x02},
                                   {"Afrikaans", 0x03},
                                   {"af", 0x03},
                                   {"Amharic", 0x04},
                                   {"am", 0x04},
                                   {"Arabic", 0x05},
                                   {"ar", 0x05},
                                   {"Assamese", 0x06},
                                   {"as", 0x06},
                                   {"Aymara", 0x07},
                                   {"ay", 0x07},
                                   {"Azerbaijani", 0x08},
                                   {"az", 0x08},
                                   {"Bashkir", 0x09},
                                   {"ba", 0x09},
                                   {"Byelorussian", 0x0A},
                                   {"be", 0x0A},
                                   {"Bulgarian", 0x0B},
                                   {"bg", 0x0B},
                                   {"Bihari", 0x0C},
                                   {"bh", 0x0C},
                                   {"Bislama", 0x0D},
                                   {"bi", 0x0D},
                                   {"Bengali", 0x0E},
                                   {"Bangla", 0x0E},
                                   {"bn", 0x0E},
                                   {"Tibetan", 0x0F},
                                   {"bo", 0x0F},
                                   {"Breton", 0x10},
                                   {"br", 0x10},
                                   {"Catalan", 0x11},
                                   {"ca", 0x11},
                                   {"Corsican", 0x12},
                                   {"co", 0x12},
                                   {"Czech", 0x13},
                                   {"cs", 0x13},
                                   {"Welsh", 0x14},
                                   {"cy", 0x14},
                                   {"Danish", 0x15},
                                   {"da", 0x15},
                                   {"German", 0x16},
                                   {"de", 0x16},
                                   {"Bhutani", 0x17},
                                   {"dz", 0x17},
                                   {"Greek", 0x18},
                                   {"el", 0x18},
                                   {"Esperanto", 0x81},
                                   {"eo", 0x81},
                                   {"Spanish", 0x1B},
                                   {"es", 0x1B},
                                   {"Estonian", 0x1C},
                                   {"et", 0x1C},
                                   {"Basque", 0x1D},
                                   {"eu", 0x1D},
                                   {"Persian", 0x1E},
                                   {"fa", 0x1E},
                                   {"Finnish", 0x1F},
                                   {"fi", 0x1F},
                                   {"Fiji", 0x20},
                                   {"fj", 0x20},
                                   {"Faeroese", 0x82},
                                   {"fo", 0x82},
                                   {"French", 0x22},
                                   {"fr", 0x22},
                                   {"Frisian", 0x83},
                                   {"fy", 0x83},
                                   {"Irish", 0x24},
                                   {"ga", 0x24},
                                   {"Scots Gaelic", 0x25},
                                   {"gd", 0x25},
                                   {"Galician", 0x26},
                                   {"gl", 0x26},
                                   {"Guarani", 0x27},
                                   {"gn", 0x27},
                                   {"Gujarati", 0x28},
                                   {"gu", 0x28},
                                   {"Hausa", 0x29},
                                   {"ha", 0x29},
                                   {"Hebrew", 0x2A},
                                   {"he", 0x2A},
                                   {"Hindi", 0x2B},
                                   {"hi", 0x2B},
                                   {"Croatian", 0x2C},
                                   {"hr", 0x2C},
                                   {"Hungarian", 0x2D},
                                   {"hu", 0x2D},
                                   {"Armenian", 0x2E},
                                   {"hy", 0x2E},
                                   {"Interlingua", 0x84},
                                   {"ia", 0x84},
                                   {"Indonesian", 0x30},
                                   {"id", 0x30},
                                   {"Interlingue", 0x86},
                                   {"ie", 0x86},
                                   {"Inupiak", 0x87},
                                   {"ik", 0x87},
                                   {"Icelandic", 0x33},
                                   {"is", 0x33},
                                   {"Italian", 0x34},
                                   {"it", 0x34},
                                   {"Inuktitut", 0x89},
                                   {"iu", 0x89},
                                   {"Japanese", 0x36},
                                   {"ja", 0x36},
                                   {"Javanese", 0x37},
                                   {"jw", 0x37},
                                   {"Georgian", 0x38},
                                   {"ka", 0x38},
                                   {"Kazakh", 0x39},
                                   {"kk", 0x39},
                                   {"Greenlandic", 0x8A},
                                   {"kl", 0x8A},
                                   {"Cambodian", 0x3B},
                                   {"km", 0x3B},
                                   {"Kannada", 0x3C},
                                   {"kn", 0x3C},
                                   {"Kashmiri", 0x3E},
                                   {"ks", 0x3E},
                                   {"Kurdish", 0x3F},
                                   {"ku", 0x3F},
                                   {"Kirghiz", 0x40},
                                   {"ky", 0x40},
                                   {"Latin", 0x8B},
                                   {"la", 0x8B},
                                   {"Lingala", 0x42},
                                   {"ln", 0x42},
                                   {"Laothian", 0x43},
                                   {"lo", 0x43},
                                   {"Lithuanian", 0x44},
                                   {"lt", 0x44},
                                   {"Latvian", 0x45},
                                   {"Lettish", 0x45},
                                   {"lv", 0x45},
                                   {"Malagasy", 0x46},
                                   {"mg", 0x46},
                                   {"Maori", 0x47},
                                   {"mi", 0x47},
                                   {"Macedonian", 0x48},
                                   {"mk", 0x48},
                                   {"Malayalam", 0x49},
                                   {"ml", 0x49},
                                   {"Mongolian", 0x4A},
                                   {"mn", 0x4A},
                                   {"Moldavian", 0x4B},
                                   {"mo", 0x4B},
                                   {"Marathi", 0x4C},
                                   {"mr", 0x4C},
                                   {"Malay", 0x4D},
                                   {"ms", 0x4D},
                                   {"Maltese", 0x4E},
                                   {"mt", 0x4E},
                                   {"Burmese", 0x4F},
                                   {"my", 0x4F},
                                   {"Nauru", 0x50},
                                   {"na", 0x50},
                                   {"Nepali", 0x51},
                                   {"ne", 0x51},
                                   {"Dutch", 0x52},
                                   {"nl", 0x52},
                                   {"Norwegian", 0x53},
                                   {"no", 0x53},
                                   {"Occitan", 0x54},
                                   {"oc", 0x54},
                                   {"(Afan) Oromo", 0x55},
                                   {"(Afan)Oromo", 0x55},
                                   {"om", 0x55},
                                   {"Oriya", 0x56},
                                   {"or", 0x56},
                                   {"Punjabi", 0x57},
                                   {"pa", 0x57},
                                   {"Polish", 0x58},
                                   {"pl", 0x58},
                                   {"Pashto", 0x59},
                                   {"Pushto", 0x59},
                                   {"ps", 0x59},
                                   {"Portuguese", 0x5A},
                                   {"pt", 0x5A},
                                   {"Quechua", 0x5B},
                                   {"qu", 0x5B},
                                   {"Rhaeto-Romance", 0x8C},
                                   {"rm", 0x8C},
                                   {"Kirundi", 0x5D},
                                   {"rn", 0x5D},
                                   {"Romanian", 0x5E},
                                   {"ro", 0x5E},
                                   {"Russian", 0x5F},
                                   {"ru", 0x5F},
                                   {"Kinyarwanda", 0x60},
                                   {"rw", 0x60},
                                   {"Sanskrit", 0x61},
                                   {"sa", 0x61},
                                   {"Sindhi", 0x62},
                                   {"sd", 0x62},
                                   {"Sangho", 0x63},
                                   {"sg", 0x63},
                                   {"Serbo-Croatian", 0x64},
                                   {"sh", 0x64},
                                   {"Sinhalese", 0x65},
                                   {"si", 0x65},
                                   {"Slovak", 0x66},
                                   {"sk", 0x66},
                                   {"Slovenian", 0x67},
                                   {"sl", 0x67},
                                   {"Samoan", 0x68},
                                   {"sm", 0x68},
                                   {"Shona", 0x69},
                                   {"sn", 0x69},
                                   {"Somali", 0x6A},
                                   {"so", 0x6A},
                                   {"Albanian", 0x6B},
                                   {"sq", 0x6B},
                                   {"Serbian", 0x6C},
                                   {"sr", 0x6C},
                                   {"Siswati", 0x6D},
                                   {"ss", 0x6D},
                                   {"Sesotho", 0x6E},
                                   {"st", 0x6E},
                                   {"Sundanese", 0x6F},
                                   {"su", 0x6F},
                                   {"Swedish", 0x70},
                                   {"sv", 0x70},
                                   {"Swahili", 0x71},
                                   {"sw", 0x71},
                                   {"Tamil", 0x72},
                                   {"ta", 0x72},
                                   {"Telugu", 0x73},
                                   {"te", 0x73},
                                   {"Tajik", 0x74},
                                   {"tg", 0x74},
                                   {"Thai", 0x75},
                                   {"th", 0x75},
                                   {"Tigrinya", 0x76},
                                   {"ti", 0x76},
                                   {"Turkmen", 0x77},
                                   {"tk", 0x77},
                                   {"Tagalog", 0x78},
                                   {"tl", 0x78},
                                   {"Setswana", 0x79},
                                   {"tn", 0x79},
                                   {"Tonga", 0x7A},
                                   {"to", 0x7A},
                                   {"Turkish", 0x7B},
                                   {"tr", 0x7B},
                                   {"Tsonga", 0x7C},
                                   {"ts", 0x7C},
                                   {"Tatar", 0x7D},
                                   {"tt", 0x7D},
                                   {"Twi", 0x7E},
                                   {"tw", 0x7E},
                                   {"Uighur", 0x7F},
                                   {"ug", 0x7F},
                                   {"Ukrainian", 0x1A},
                                   {"uk", 0x1A},
                                   {"Urdu", 0x21},
                                   {"ur", 0x21},
                                   {"Uzbek", 0x23},
                                   {"uz", 0x23},
                                   {"Vietnamese", 0x2F},
                                   {"vi", 0x2F},
                                   {"Volapuk", 0x85},
                                   {"vo", 0x85},
                                   {"Wolof", 0x31},
                                   {"wo", 0x31},
                                   {"Xhosa", 0x32},
                                   {"xh", 0x32},
                                   {"Yiddish", 0x88},
                                   {"yi", 0x88},
                                   {"Yoruba", 0x35},
                                   {"yo", 0x35},
                                   {"Zhuang", 0x3A},
                                   {"za", 0x3A},
                                   {"Chinese", 0x41},
                                   {"zh", 0x41},
                                   {"Zulu", 0x5C},
                                   {"zu", 0x5C},
                                   {"Ko", 0x3D}};
const UINT32 wspLanguageCount = sizeof wspLanguage / sizeof wspLanguage[0];

const char* const wspWeek[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const wspWeekDay[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                   "Thursday", "Friday", "Saturday"};
const char* const wspMonth[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

namespace {

constexpr UINT32 WSP_HDR_DEBUG_ERR = SYS_DEBUG_CODE(DEBUG_ERR, MID_WSP);

constexpr UINT8 F_CONTENT_TYPE = 0x11;  // kept apart and put first
// Field names a field reference (Vary, a cache directive's field) is
// looked up among: rows 0x00 to 0x42.
constexpr UINT8 F_LAST_REFERENCED = 0x42;

using Out = std::string;

struct Token {
  const char* name;
  UINT8 value;
};
const Token wspTokenConnection[] = {{"Close", 128}};
const Token wspTokenEncoding[] = {{"Gzip", 128}, {"Compress", 129}, {"Deflate", 130}};
const Token wspTokenTransfer[] = {{"Chunked", 128}};
const Token wspTokenDisposition[] = {{"form-data", 128}, {"attachment", 129}};
const Token wspTokenRanges[] = {{"None", 128}, {"Bytes", 129}};

std::string __WspTrim(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
  return s.substr(b, e - b);
}

bool __WspEqualNoCase(const std::string& a, const char* b) {
  size_t n = std::strlen(b);
  if (a.size() != n) return false;
  for (size_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// Splits a list at ", " (the comma and the character after it).
std::string __WspNextItem(const std::string& v, size_t* pos) {
  size_t comma = v.find(',', *pos);
  std::string item;
  if (comma == std::string::npos) {
    item = v.substr(*pos);
    *pos = v.size();
  } else {
    item = v.substr(*pos, comma - *pos);
    *pos = comma + 2 > v.size() ? v.size() : comma + 2;
  }
  return __WspTrim(item);
}

int __WspFieldCode(const std::string& name) {
  for (UINT32 i = 0; i <= F_LAST_REFERENCED; ++i)
    if (__WspEqualNoCase(name, wspHeaderFieldName[i])) return static_cast<int>(i);
  return -1;
}

UINT32 __WspDecimal(const std::string& s) {
  return static_cast<UINT32>(std::strtoul(s.c_str(), nullptr, 10));
}

bool __WspStartsWithDigit(const std::string& s) {
  return !s.empty() && std::isdigit(static_cast<unsigned char>(s[0])) != 0;
}

void __WspAppend(Out* out, const EncodedData& e) {
  out->append(reinterpret_cast<const char*>(e.data), e.length);
}

void __WspAppendInteger(Out* out, UINT32 value) {
  __WspAppend(out, WspLHeaderEncodeInteger(value));
}

void __WspAppendUintvar(Out* out, UINT32 value) { __WspAppend(out, WspLEncodeUintvar(value)); }

// Text-string: a leading Quote when the first octet has its top bit set.
void __WspAppendText(Out* out, const std::string& s) {
  if (!s.empty() && (static_cast<UINT8>(s[0]) & 0x80) != 0) out->push_back(0x7F);
  out->append(s);
  out->push_back('\0');
}

// Text-string, or Quoted-string for a text that starts with '"'.
void __WspAppendString(Out* out, const std::string& s) {
  if (!s.empty() && s[0] == '"') {
    std::string t = s;
    if (t.size() > 1 && t.back() == '"') t.pop_back();
    out->append(t);
    out->push_back('\0');
    return;
  }
  __WspAppendText(out, s);
}

void __WspAppendValueLength(Out* out, UINT32 length) {
  __WspAppend(out, WspLHeaderEncodeValueLength(length));
}

// A value in the general form: Value-length and the value.
void __WspAppendGeneral(Out* out, const Out& body) {
  __WspAppendValueLength(out, static_cast<UINT32>(body.size()));
  out->append(body);
}

void __WspAppendQValue(Out* out, const std::string& q) {
  __WspAppend(out, WspLHeaderEncodeQValue(q.c_str()));
}

void __WspAppendVersion(Out* out, const std::string& v) {
  __WspAppend(out, WspLHeaderEncodeVersion(v.c_str()));
}

// The charset number as integer, or the name as text.
void __WspAppendCharset(Out* out, const std::string& name) {
  for (UINT32 i = 0; i < WSP_CHARSET_ENCODE_ROWS; ++i)
    if (__WspEqualNoCase(name, wspCharset[i].name)) {
      __WspAppendInteger(out, wspCharset[i].code);
      return;
    }
  __WspAppendText(out, name);
}

void __WspAppendParameter(Out* out, const std::string& text) {
  std::string p = __WspTrim(text);
  size_t eq = p.find('=');
  std::string name = __WspTrim(p.substr(0, eq));
  std::string value = eq == std::string::npos ? std::string() : __WspTrim(p.substr(eq + 1));
  int code = -1;
  for (const WspCodeName& row : wspHeaderParameter)
    if (__WspEqualNoCase(name, row.name)) {
      code = row.code;
      break;
    }
  if (eq != std::string::npos) {
    switch (code) {
      case 0x00:
        out->push_back(static_cast<char>(0x80));
        __WspAppendQValue(out, value);
        return;
      case 0x01:
        out->push_back(static_cast<char>(0x81));
        __WspAppendCharset(out, value);
        return;
      case 0x02:
        out->push_back(static_cast<char>(0x82));
        __WspAppendVersion(out, value);
        return;
      case 0x03:
      case 0x08:
        out->push_back(static_cast<char>(0x80 | code));
        __WspAppendInteger(out, __WspDecimal(value));
        return;
      case 0x05:
      case 0x06:
        out->push_back(static_cast<char>(0x80 | code));
        __WspAppendText(out, value);
        return;
      default:
        break;
    }
  }
  __WspAppendText(out, name);
  if (eq == std::string::npos)
    out->push_back('\0');
  else
    __WspAppendText(out, value);
}

// A content type as code or text; with ';' the general form with one
// parameter.
void __WspAppendContentType(Out* out, const std::string& item) {
  size_t semi = item.find(';');
  std::string type = __WspTrim(item.substr(0, semi));
  Out body;
  INT32 code = WspLFindContentsType(type.c_str());
  if (code >= 0)
    body.push_back(static_cast<char>(0x80 | code));
  else
    __WspAppendText(&body, type);
  if (semi == std::string::npos) {
    out->append(body);
    return;
  }
  __WspAppendParameter(&body, item.substr(semi + 1));
  __WspAppendGeneral(out, body);
}

void __WspAppendTokenOrText(Out* out, const std::string& item, const Token* tokens, size_t n) {
  for (size_t i = 0; i < n; ++i)
    if (__WspEqualNoCase(item, tokens[i].name)) {
      out->push_back(static_cast<char>(tokens[i].value));
      return;
    }
  __WspAppendText(out, item);
}

void __WspAppendLanguage(Out* out, const std::string& item) {
  size_t semi = item.find(';');
  std::string lang = __WspTrim(item.substr(0, semi));
  bool hasQ = false;
  std::string q;
  if (semi != std::string::npos) {
    // The q-value follows the '=' of "; q=".
    size_t eq = item.find('=', semi);
    if (eq != std::string::npos) {
      hasQ = true;
      q = __WspTrim(item.substr(eq + 1));
    }
  }
  int code = -1;
  for (UINT32 i = 0; i < wspLanguageCount; ++i)
    if (__WspEqualNoCase(lang, wspLanguage[i].name)) {
      code = wspLanguage[i].code;
      break;
    }
  if (code >= 0 && !hasQ) {
    __WspAppendInteger(out, static_cast<UINT32>(code));
    return;
  }
  Out body;
  if (code >= 0)
    __WspAppendInteger(&body, static_cast<UINT32>(code));
  else
    __WspAppendText(&body, lang);
  if (hasQ) __WspAppendQValue(&body, q);
  __WspAppendGeneral(out, body);
}

void __WspAppendFieldRef(Out* out, const std::string& name) {
  int f = __WspFieldCode(name);
  if (f >= 0)
    out->push_back(static_cast<char>(0x80 | f));
  else
    __WspAppendText(out, name);
}

void __WspAppendCacheControl(Out* out, const std::string& item) {
  size_t eq = item.find('=');
  std::string name = __WspTrim(item.substr(0, eq));
  std::string arg = eq == std::string::npos ? std::string() : __WspTrim(item.substr(eq + 1));
  int d = -1;
  for (UINT32 i = 0; i < WSP_CACHE_CONTROL_COUNT; ++i)
    if (__WspEqualNoCase(name, wspCacheControl[i])) {
      d = static_cast<int>(i);
      break;
    }
  if (d < 0) {
    size_t semi = item.find(';');
    Out body;
    __WspAppendText(&body, __WspTrim(item.substr(0, semi)));
    if (semi != std::string::npos) __WspAppendParameter(&body, item.substr(semi + 1));
    __WspAppendGeneral(out, body);
    return;
  }
  if (eq != std::string::npos && (d == 0x00 || d == 0x07)) {
    Out body;
    body.push_back(static_cast<char>(0x80 | d));
    __WspAppendFieldRef(&body, arg);
    __WspAppendGeneral(out, body);
    return;
  }
  if (eq != std::string::npos && d >= 0x02 && d <= 0x04) {
    Out body;
    body.push_back(static_cast<char>(0x80 | d));
    __WspAppendInteger(&body, __WspDecimal(arg));
    __WspAppendGeneral(out, body);
    return;
  }
  out->push_back(static_cast<char>(0x80 | d));
}

bool __WspIsBasic(const std::string& v) {
  return v.size() >= 5 && __WspEqualNoCase(v.substr(0, 5), "basic");
}

void __WspAppendAuth(Out* out, const std::string& v) {
  Out body;
  if (__WspIsBasic(v)) {
    std::string rest = __WspTrim(v.substr(5));
    size_t colon = rest.find(':');
    body.push_back(static_cast<char>(0x80));
    __WspAppendText(&body, rest.substr(0, colon));
    __WspAppendText(&body, colon == std::string::npos ? std::string() : rest.substr(colon + 1));
  } else {
    size_t semi = v.find(';');
    __WspAppendText(&body, __WspTrim(v.substr(0, semi)));
    if (semi != std::string::npos) __WspAppendParameter(&body, v.substr(semi + 1));
  }
  __WspAppendGeneral(out, body);
}

void __WspAppendChallenge(Out* out, const std::string& v) {
  Out body;
  if (__WspIsBasic(v)) {
    size_t eq = v.find('=');
    body.push_back(static_cast<char>(0x80));
    __WspAppendString(&body, eq == std::string::npos ? std::string() : __WspTrim(v.substr(eq + 1)));
  } else {
    size_t blank = v.find(' ');
    __WspAppendText(&body, v.substr(0, blank));
    size_t comma = v.find(',');
    if (comma != std::string::npos) __WspAppendParameter(&body, v.substr(comma + 1));
  }
  __WspAppendGeneral(out, body);
}

// "bytes first-last/length".
void __WspAppendContentRange(Out* out, const std::string& v) {
  size_t blank = v.find(' ');
  std::string spec = __WspTrim(blank == std::string::npos ? v : v.substr(blank + 1));
  size_t slash = spec.find('/');
  UINT32 first = __WspDecimal(spec);
  UINT32 length = slash == std::string::npos ? 0 : __WspDecimal(spec.substr(slash + 1));
  Out body;
  __WspAppendUintvar(&body, first);
  __WspAppendUintvar(&body, length);
  __WspAppendGeneral(out, body);
}

// "bytes=first-last" or "bytes=-n".
void __WspAppendRange(Out* out, const std::string& item) {
  size_t eq = item.find('=');
  std::string spec = eq == std::string::npos ? item : __WspTrim(item.substr(eq + 1));
  Out body;
  if (!spec.empty() && spec[0] == '-') {
    body.push_back(static_cast<char>(0x81));
    __WspAppendUintvar(&body, __WspDecimal(spec.substr(1)));
  } else {
    size_t dash = spec.find('-');
    body.push_back(static_cast<char>(0x80));
    __WspAppendUintvar(&body, __WspDecimal(spec));
    __WspAppendUintvar(&body, dash == std::string::npos ? 0 : __WspDecimal(spec.substr(dash + 1)));
  }
  __WspAppendGeneral(out, body);
}

void __WspAppendWarning(Out* out, const std::string& item) {
  size_t b1 = item.find(' ');
  Out body;
  __WspAppendInteger(&body, __WspDecimal(item.substr(0, b1)));
  if (b1 != std::string::npos) {
    std::string rest = __WspTrim(item.substr(b1 + 1));
    size_t b2 = rest.find(' ');
    if (b2 != std::string::npos) {
      __WspAppendText(&body, rest.substr(0, b2));
      __WspAppendString(&body, __WspTrim(rest.substr(b2 + 1)));
    }
  }
  __WspAppendGeneral(out, body);
}

void __WspAppendMethod(Out* out, const std::string& item) {
  for (const WspCodeName& m : wspMethodType)
    if (__WspEqualNoCase(item, m.name)) {
      out->push_back(static_cast<char>(0x80 | m.code));
      return;
    }
  __WspAppendText(out, item);
}

void __WspAppendCode(Out* out, int code) { out->push_back(static_cast<char>(0x80 | code)); }

// An Application-header: name and value as texts.
void __WspAppendUnknown(Out* out, const std::string& name, const std::string& value) {
  out->append(name);
  out->push_back('\0');
  __WspAppendText(out, value);
}

// Each item of value (split at ", ") as a field of its own: the code, then
// what appendItem writes for the item.
template <typename AppendItem>
void __WspEachItem(Out* out, UINT8 code, const std::string& value, AppendItem appendItem) {
  size_t pos = 0;
  do {
    std::string item = __WspNextItem(value, &pos);
    __WspAppendCode(out, code);
    appendItem(item);
  } while (pos < value.size());
}

int __WspMonthIndex(const char* m) {
  for (int i = 0; i < 12; ++i)
    if (strncasecmp(m, wspMonth[i], 3) == 0) return i;
  return -1;
}

// Days from 1970-01-01 to the given civil date.
INT64 __WspDaysFromCivil(INT64 y, unsigned m, unsigned d) {
  y -= m <= 2 ? 1 : 0;
  const INT64 era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<INT64>(doe) - 719468;
}

// The bytes as one encoded value; empty when they do not fit.
EncodedData __WspToEncodedData(const Out& out) {
  EncodedData e;
  std::memset(&e, 0, sizeof e);
  if (out.size() <= sizeof e.data) {
    std::memcpy(e.data, out.data(), out.size());
    e.length = static_cast<UINT32>(out.size());
  }
  return e;
}

}  // namespace

// ---- Field rules (the encoder column of the field table) ------------------

void WspFieldEncodeContentTypes(Out* out, UINT8 code, const std::string& value) {
  __WspEachItem(out, code, value, [&](const std::string& it) { __WspAppendContentType(out, it); });
}

void WspFieldEncodeCharsets(Out* out, UINT8 code, const std::string& value) {
  __WspEachItem(out, code, value, [&](const std::string& it) {
    Out cs;
    __WspAppendCharset(&cs, it);
    if (cs.size() == 1)
      out->append(cs);
    else
      __WspAppendGeneral(out, cs);
  });
}

void WspFieldEncodeLanguages(Out* out, UINT8 code, const std::string& value) {
  __WspEachItem(out, code, value, [&](const std::string& it) { __WspAppendLanguage(out, it); });
}

void WspFieldEncodeCodings(Out* out, UINT8 code, const std::string& value) {
  __WspEachItem(out, code, value, [&](const std::string& it) {
    __WspAppendTokenOrText(out, it, wspTokenEncoding, 3);
  });
}

void WspFieldEncodeAcceptRanges(Out* out, UINT8 code, const std::string& value) {
  __WspEachItem(out, code, value,
                [&](const std::string& it) { __WspAppendTokenOrText(out, it, wspTokenRanges, 2); });
}

void WspFieldEncodeConnection(Out* out, UINT8 code, const std::string& value) {
  __WspEachItem(out, code, value, [&](const std::string& it) {
    __WspAppendTokenOrText(out, it, wspTokenConnection, 1);
  });
}

void WspFieldEncodeTransferEncoding(Out* out, UINT8 code, const std::string& value) {
  __WspEachItem(out, code, value, [&](const std::string& it) {
    __WspAppendTokenOrText(out, it, wspTokenTransfer, 1);
  });
}

void WspFieldEncodeContentDisposition(Out* out, UINT8 code, const std::string& value) {
  __WspEachItem(out, code, value, [&](const std::string& it) {
    __WspAppendTokenOrText(out, it, wspTokenDisposition, 2);
  });
}

void WspFieldEncodeTexts(Out* out, UINT8 code, const std::string& value) {
  __WspEachItem(out, code, value, [&](const std::string& it) { __WspAppendText(out, it); });
}

void WspFieldEncodeInteger(Out* out, UINT8 code, const std::string& value) {
  __WspAppendCode(out, code);
  __WspAppendInteger(out, __WspDecimal(value));
}

void WspFieldEncodeDate(Out* out, UINT8 code, const std::string& value) {
  __WspAppendCode(out, code);
  __WspAppendInteger(out, wspLHeaderTimeStringToTime(value.c_str()));
}

void WspFieldEncodeMethods(Out* out, UINT8 code, const std::string& value) {
  __WspEachItem(out, code, value, [&](const std::string& it) { __WspAppendMethod(out, it); });
}

void WspFieldEncodeCredentials(Out* out, UINT8 code, const std::string& value) {
  __WspAppendCode(out, code);
  __WspAppendAuth(out, value);
}

void WspFieldEncodeChallenge(Out* out, UINT8 code, const std::string& value) {
  __WspAppendCode(out, code);
  __WspAppendChallenge(out, value);
}

void WspFieldEncodeCacheControls(Out* out, UINT8 code, const std::string& value) {
  __WspEachItem(out, code, value, [&](const std::string& it) { __WspAppendCacheControl(out, it); });
}

void WspFieldEncodeContentMd5(Out* out, UINT8 code, const std::string& value) {
  __WspAppendCode(out, code);
  __WspAppendValueLength(out, static_cast<UINT32>(value.size()));
  out->append(value);
}

void WspFieldEncodeContentRange(Out* out, UINT8 code, const std::string& value) {
  __WspAppendCode(out, code);
  __WspAppendContentRange(out, value);
}

void WspFieldEncodeRanges(Out* out, UINT8 code, const std::string& value) {
  __WspEachItem(out, code, value, [&](const std::string& it) { __WspAppendRange(out, it); });
}

void WspFieldEncodeRetryAfter(Out* out, UINT8 code, const std::string& value) {
  __WspAppendCode(out, code);
  Out body;
  if (__WspStartsWithDigit(value)) {
    body.push_back(static_cast<char>(0x81));
    __WspAppendInteger(&body, __WspDecimal(value));
  } else {
    body.push_back(static_cast<char>(0x80));
    __WspAppendInteger(&body, wspLHeaderTimeStringToTime(value.c_str()));
  }
  __WspAppendGeneral(out, body);
}

void WspFieldEncodeFieldNames(Out* out, UINT8 code, const std::string& value) {
  __WspEachItem(out, code, value, [&](const std::string& it) { __WspAppendFieldRef(out, it); });
}

void WspFieldEncodeWarnings(Out* out, UINT8 code, const std::string& value) {
  __WspEachItem(out, code, value, [&](const std::string& it) { __WspAppendWarning(out, it); });
}

void WspFieldEncodePragma(Out* out, UINT8 code, const std::string& value) {
  __WspEachItem(out, code, value, [&](const std::string& it) {
    if (__WspEqualNoCase(it, "No-cache")) {
      out->push_back(static_cast<char>(0x80));
    } else {
      Out body;
      __WspAppendParameter(&body, it);
      __WspAppendGeneral(out, body);
    }
  });
}

void WspFieldEncodeApplicationId(Out* out, UINT8 code, const std::string& value) {
  if (__WspStartsWithDigit(value)) {
    __WspAppendCode(out, code);
    __WspAppendInteger(out, __WspDecimal(value));
  } else {
    WspFieldEncodeTexts(out, code, value);
  }
}

void WspFieldEncodeNamedText(Out* out, UINT8 code, const std::string& value) {
  __WspAppendUnknown(out, wspHeaderField[code].name, value);
}

void WspFieldEncodeAcceptApplication(Out* out, UINT8 code, const std::string& value) {
  __WspAppendCode(out, code);
  if (value == "*")
    out->push_back(static_cast<char>(0x80));
  else
    __WspAppendInteger(out, __WspDecimal(value));
}

// ---- Primitives -----------------------------------------------------------

EncodedData WspLHeaderEncodeInteger(UINT32 value) {
  EncodedData e;
  std::memset(&e, 0, sizeof e);
  if (value < 0x80) {
    e.data[0] = static_cast<UINT8>(0x80 | value);
    e.length = 1;
    return e;
  }
  UINT32 n = value <= 0xFF ? 1 : value <= 0xFFFF ? 2 : value <= 0xFFFFFF ? 3 : 4;
  e.data[0] = static_cast<UINT8>(n);
  for (UINT32 i = 0; i < n; ++i) e.data[1 + i] = static_cast<UINT8>(value >> (8 * (n - 1 - i)));
  e.length = n + 1;
  return e;
}

EncodedData WspLHeaderEncodeValueLength(UINT32 length) {
  EncodedData e;
  std::memset(&e, 0, sizeof e);
  if (length <= 30) {
    e.data[0] = static_cast<UINT8>(length);
    e.length = 1;
    return e;
  }
  EncodedData u = WspLEncodeUintvar(length);
  e.data[0] = 31;
  std::memcpy(e.data + 1, u.data, u.length);
  e.length = u.length + 1;
  return e;
}

EncodedData WspLHeaderEncodeVersion(const char* version) {
  EncodedData e;
  std::memset(&e, 0, sizeof e);
  UINT32 major = static_cast<UINT32>(std::strtoul(version, nullptr, 10));
  const char* dot = std::strchr(version, '.');
  UINT32 minor = dot != nullptr ? static_cast<UINT32>(std::strtoul(dot + 1, nullptr, 10)) : 0x0F;
  e.data[0] = static_cast<UINT8>(0x80 | ((major & 0x07) << 4) | (minor & 0x0F));
  e.length = 1;
  return e;
}

EncodedData WspLHeaderEncodeQValue(const char* qvalue) {
  double q = std::strtod(qvalue, nullptr);
  UINT32 v;
  if (std::strlen(qvalue) <= 3)
    v = static_cast<UINT32>(q * 100 + 1.1);
  else
    v = static_cast<UINT32>(q * 1000 + 100.1);
  return WspLEncodeUintvar(v);
}

EncodedData WspLHeaderEncodeCharset(const char* charset) {
  Out out;
  __WspAppendCharset(&out, charset);
  return __WspToEncodedData(out);
}

EncodedData WspLHeaderEncodeParameter(const char* parameter) {
  Out out;
  __WspAppendParameter(&out, parameter);
  return __WspToEncodedData(out);
}

INT32 WspLFindContentsType(const char* text) {
  std::string s = text;
  size_t end = s.find_first_of(" ;");
  std::string word = s.substr(0, end);
  for (UINT32 i = 0; i < WSP_CONTENTS_TYPE_COUNT; ++i)
    if (__WspEqualNoCase(word, wspContentsType[i])) return static_cast<INT32>(i);
  return -1;
}

UINT32 wspLHeaderTimeStringToTime(const char* text) {
  if (text == nullptr || std::strlen(text) < 4) return 0;
  char mon[16] = {0};
  int day = 0, year = 0, hh = 0, mm = 0, ss = 0;
  int got = 0;
  if (text[3] == ',') {  // Sun, 06 Nov 1994 08:49:37 GMT
    got = std::sscanf(text + 4, "%d %3s %d %d:%d:%d", &day, mon, &year, &hh, &mm, &ss);
  } else if (text[3] == ' ') {  // Sun Nov  6 08:49:37 1994
    got = std::sscanf(text + 4, "%3s %d %d:%d:%d %d", mon, &day, &hh, &mm, &ss, &year);
  } else {  // Sunday, 06-Nov-94 08:49:37 GMT
    const char* comma = std::strchr(text, ',');
    if (comma != nullptr)
      got = std::sscanf(comma + 1, " %d-%3s-%d %d:%d:%d", &day, mon, &year, &hh, &mm, &ss);
    if (got >= 3 && year < 100) year += year < 50 ? 2000 : 1900;
  }
  int month = __WspMonthIndex(mon);
  if (got < 3 || month < 0 || day < 1 || day > 31 || year < 1970) return 0;
  INT64 days =
      __WspDaysFromCivil(year, static_cast<unsigned>(month + 1), static_cast<unsigned>(day));
  INT64 t = days * 86400 + hh * 3600 + mm * 60 + ss;
  if (t < 0 || t > 0xFFFFFFFFLL) return 0;
  return static_cast<UINT32>(t);
}

// ---- Encoder --------------------------------------------------------------

UINT8* WspLEncodeHeader(const char* headers, UINT32* pEncodedLen, BOOL fContentType) {
  if (pEncodedLen != nullptr) *pEncodedLen = 0;
  if (headers == nullptr || headers[0] == '\0') return nullptr;
  Out fields;
  Out contentType;
  const char* p = headers;
  while (*p != '\0') {
    const char* eol = std::strchr(p, '\r');
    const char* lineEnd = eol != nullptr ? eol : p + std::strlen(p);
    std::string line(p, lineEnd);
    p = lineEnd;
    if (*p == '\r') ++p;
    if (*p == '\n') ++p;
    size_t colon = line.find(':');
    if (colon == std::string::npos) continue;  // no field on this line
    std::string name = __WspTrim(line.substr(0, colon));
    std::string value = __WspTrim(line.substr(colon + 1));
    if (name.empty()) continue;
    const int code = __WspFieldCode(name);
    const WspFieldEncoder encode = code >= 0 ? wspHeaderField[code].encode : nullptr;
    if (encode == nullptr) {
      __WspAppendUnknown(&fields, name, value);
    } else if (code == F_CONTENT_TYPE) {
      Out ct;
      encode(&ct, F_CONTENT_TYPE, value);
      // The content-type position takes the value without its code.
      contentType.append(fContentType ? ct.substr(1) : ct);
    } else {
      encode(&fields, static_cast<UINT8>(code), value);
    }
  }
  Out all = contentType + fields;
  if (all.empty()) return nullptr;
  UINT8* block = static_cast<UINT8*>(MemAlloc(all.size()));
  if (block == nullptr) {
    SysDebugPrintf(WSP_HDR_DEBUG_ERR,
                   "WspLEncodeHeader:Buffer Allocation is failed for encoded header.\n");
    return nullptr;
  }
  std::memcpy(block, all.data(), all.size());
  if (pEncodedLen != nullptr) *pEncodedLen = static_cast<UINT32>(all.size());
  return block;
}
