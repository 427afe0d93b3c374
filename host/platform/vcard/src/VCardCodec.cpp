// The vCard codec (see VTypes.h): the property and parameter tables of
// vCard, the cards of a text with their versions and nested cards, the
// decoder from text to trees and the encoder from trees to 2.1 text, over
// the codecs' shared engine (VCodec.h).
//
// Relies on the memory manager (heap 0 of the traced allocator) for every
// block it hands out.
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "MemMgr.h"
#include "VCodec.h"
#include "vcard/VTypes.h"

namespace {

using vcodec::Code;

constexpr const char* kProperties[VCARD_PROPERTY_COUNT] = {
    "ADR", "AGENT", "BDAY", "BEGIN", "CATEGORIES", "CLASS", "DAYLIGHT", "EMAIL", "END", "FN", "GEO",
    "KEY", "LABEL", "LOGO", "MAILER", "N", "NAME", "NICKNAME", "NOTE", "ORG", "PHOTO", "PRODID",
    "PROFILE", "REV", "ROLE", "SORT-STRING", "SOUND", "SOURCE", "STATUS", "TEL", "TEXT", "TITLE",
    "TZ", "UID", "URL", "VERSION", "X-ANNIVERSARY", "X-ASSISTANT", "X-CHILDREN", "X-DEPARTMENT",
    "X-GENDER", "X-IRMC-LUID", "X-MANAGER", "X-MS-OL-DEFAULT-POSTAL-ADDRESS",
    "X-PHONETIC-FIRST-NAME", "X-PHONETIC-LAST-NAME", "X-SPOUSE", "X-WAB-GENDER",
    // after the alphabetical ones: the call
    // history's date and time
    "X-IRMC-CALL-DATETIME"};
static_assert(sizeof kProperties / sizeof kProperties[0] == VCARD_PROPERTY_COUNT);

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

const Code* ValuesOf(int parameter, int* count) {
  switch (parameter) {
    case VCARD_PARAM_TYPE:
      *count = (int)(sizeof kTypes / sizeof kTypes[0]);
      return kTypes;
    case VCARD_PARAM_CHARSET:
      *count = (int)(sizeof kCharsets / sizeof kCharsets[0]);
      return kCharsets;
    case VCARD_PARAM_ENCODING:
      *count = (int)(sizeof kEncodings / sizeof kEncodings[0]);
      return kEncodings;
    case VCARD_PARAM_VALUE:
      *count = (int)(sizeof kValues / sizeof kValues[0]);
      return kValues;
    default:
      *count = 0;
      return nullptr;
  }
}

bool Named(int property, std::initializer_list<const char*> names) {
  if (property < 0 || property >= VCARD_PROPERTY_COUNT) return false;
  for (const char* n : names)
    if (std::strcmp(kProperties[property], n) == 0) return true;
  return false;
}

// The properties whose value is a list of components.
bool Structured(int property) { return Named(property, {"N", "ADR", "ORG", "GEO"}); }
bool Binary(int property) { return Named(property, {"PHOTO", "LOGO", "SOUND", "KEY"}); }
bool Text(int property) { return !Binary(property); }

static_assert(std::string_view(kProperties[VCARD_TYPE_VERSION]) == "VERSION");
static_assert(std::string_view(kProperties[VCARD_TYPE_AGENT]) == "AGENT");

constexpr const char* kDropped[] = {"BEGIN", "END"};

const vcodec::Profile kProfile = {kProperties,
                                  VCARD_PROPERTY_COUNT,
                                  kParams,
                                  (int)(sizeof kParams / sizeof kParams[0]),
                                  ValuesOf,
                                  VCARD_PARAM_TYPE,
                                  VCARD_PARAM_ENCODING,
                                  VCARD_PARAM_CHARSET,
                                  Structured,
                                  Text,
                                  Binary,
                                  kDropped,
                                  2};

// 2.1 as its writers use it: "\\", "\;" and "\,", but a backslash before
// any other letter is the letter's own (stored 2.1 text holds such
// backslashes, in paths for one). 3.0 and 4.0: the escapes of RFC 2426
// and RFC 6350.
constexpr vcodec::Dialect k21 = {vcodec::Escapes::kCommaBackslash, false, false};
constexpr vcodec::Dialect k30 = {vcodec::Escapes::kFull, false, false};

// One line of a card, or a card nested in it (the 2.1 AGENT value).
struct Item {
  std::string line;
  bool nested = false;
};

// The dialect of a card: that of its VERSION line, 2.1 without one.
const vcodec::Dialect& DialectOf(const std::vector<Item>& card) {
  for (const Item& it : card) {
    if (it.nested) continue;
    std::string value;
    if (vcodec::LineName(it.line, &value) != "VERSION") continue;
    std::string v = vcodec::Trim(value);
    return v == "3.0" || v == "4.0" ? k30 : k21;
  }
  return k21;
}

// The tree of one card; NULL when memory runs out.
VTree* DecodeCard(const std::vector<Item>& card) {
  auto* t = static_cast<VTree*>(vcodec::Alloc(sizeof(VTree)));
  if (t == nullptr) return nullptr;
  t->treeType = VTREE_TYPE_VCARD;
  const vcodec::Dialect& d = DialectOf(card);
  for (const Item& it : card) {
    if (!it.nested) {
      if (!vcodec::DecodeLine(kProfile, d, t, it.line)) {
        vcodec::FreeChain(t);
        return nullptr;
      }
      continue;
    }
    // A nested card is the value of the AGENT line before it (written
    // without a value of its own); anywhere else it is dropped. Its lines
    // never reach the outer card.
    VObject* agent = t->pCur;
    if (agent == nullptr || !Named(agent->property, {"AGENT"}) || agent->valueCount != 1 ||
        agent->pszValue[0] == nullptr || agent->pszValue[0][0] != '\0')
      continue;
    char* v = vcodec::Dup(it.line);
    if (v == nullptr) {
      vcodec::FreeChain(t);
      return nullptr;
    }
    MemFree(agent->pszValue[0]);
    agent->pszValue[0] = v;
  }
  return t;
}

}  // namespace

const char* VCardPropertyName(int property) {
  return property >= 0 && property < VCARD_PROPERTY_COUNT ? kProperties[property] : nullptr;
}

VTree* VCardDecode(const char* text) {
  if (text == nullptr) return nullptr;
  VTree* first = nullptr;
  VTree* last = nullptr;
  std::vector<Item> card;
  std::string nested;
  int depth = 0;  // 1 inside a card, more inside cards nested in it
  auto close = [&]() {
    VTree* t = DecodeCard(card);
    card.clear();
    if (t == nullptr) return false;
    if (last != nullptr)
      last->pNext = t;
    else
      first = t;
    last = t;
    return true;
  };
  for (const std::string& l : vcodec::LogicalLines(text)) {
    std::string u = vcodec::Upper(vcodec::Trim(l));
    bool begin = u == "BEGIN:VCARD", end = u == "END:VCARD";
    if (depth == 0) {
      if (begin) depth = 1;
      continue;
    }
    if (depth > 1 || begin) {
      nested += l + "\r\n";
      depth += begin ? 1 : end ? -1 : 0;
      if (depth == 1) {
        card.push_back({nested, true});
        nested.clear();
      }
      continue;
    }
    if (end) {
      depth = 0;
      if (!close()) {
        vcodec::FreeChain(first);
        return nullptr;
      }
      continue;
    }
    card.push_back({l, false});
  }
  // A card the text ends inside (its END line missing) is still read.
  if (depth > 0 && !close()) {
    vcodec::FreeChain(first);
    return nullptr;
  }
  return first;
}

char* VCardEncode(VTree* tree) {
  if (tree == nullptr) return nullptr;
  std::string out;
  for (VTree* t = tree; t != nullptr; t = t->pNext) {
    out += "BEGIN:VCARD\r\nVERSION:2.1\r\n";
    for (const VObject* o = t->pTop; o != nullptr; o = o->pSibling)
      if (o->property != VCARD_TYPE_VERSION)
        vcodec::EncodeObject(kProfile, k21, o, true, false, &out);
    out += "END:VCARD\r\n";
  }
  return vcodec::Dup(out);
}
