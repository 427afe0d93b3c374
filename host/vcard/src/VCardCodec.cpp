// The vCard codec (see VTypes.h): the property and parameter tables of
// vCard 2.1, the decoder from text to trees and the encoder from trees to
// text, over the codecs' shared engine (VCodec.h).
//
// Relies on the memory manager (heap 0 of the traced allocator) for every
// block it hands out.
#include <string>
#include <vector>

#include "VCodec.h"
#include "vcard/VTypes.h"

namespace {

using vcodec::Code;

// A property's code is its position in this table, so moving or inserting an entry changes the
// meaning of each code after it. Names stand in upper case because DecodeLine compares them with
// an upper-cased name.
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
// DecodeLine also takes these names without "ENCODING=", so a bare BASE64 is read as an encoding
// and not as a type. B and BASE64 share one decoding; 7BIT and 8BIT leave the value text
// unconverted.
constexpr Code kEncodings[] = {{"B", VCARD_ENC_B},
                               {"BASE64", VCARD_ENC_BASE64},
                               {"QUOTED-PRINTABLE", VCARD_ENC_QUOTED_PRINTABLE},
                               {"7BIT", VCARD_ENC_7BIT},
                               {"8BIT", VCARD_ENC_8BIT}};
// Single bits, so that a comma list fits one number: "VALUE=URL,CID" gives 2 | 8 = 10.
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

// The engine calls this through kProfile. CONTEXT and LANGUAGE reach the default branch, and their
// null table makes DecodeLine store the parameter with code 0 and none of its text.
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

// VCardDecode and VCardEncode handle the frame themselves. If VERSION were kept as an object,
// encoding a decoded card would write that line twice.
constexpr const char* kDropped[] = {"BEGIN", "END", "VERSION"};

// Initialised by position, so the order must follow the fields of Profile, and the closing 3 must
// equal the length of kDropped.
const vcodec::Profile kProfile = {kProperties,
                                  VCARD_PROPERTY_COUNT,
                                  kParams,
                                  (int)(sizeof kParams / sizeof kParams[0]),
                                  ValuesOf,
                                  VCARD_PARAM_TYPE,
                                  VCARD_PARAM_ENCODING,
                                  true,
                                  kDropped,
                                  3};

}  // namespace

const char* VCardPropertyName(int property) {
  return property >= 0 && property < VCARD_PROPERTY_COUNT ? kProperties[property] : nullptr;
}

// Null stands for a null text, a text without a card and memory running out alike. When memory
// runs out, the cards already read are freed as well.
VTree* VCardDecode(const char* text) {
  if (text == nullptr) return nullptr;
  VTree* first = nullptr;
  VTree* last = nullptr;
  VTree* card = nullptr;
  for (const std::string& l : vcodec::LogicalLines(text)) {
    // The trimmed upper-case copy serves only the two frame tests. DecodeLine gets the line
    // itself, so the case and blanks of a value survive.
    std::string u = vcodec::Upper(vcodec::Trim(l));
    if (u == "BEGIN:VCARD") {
      card = static_cast<VTree*>(vcodec::Alloc(sizeof(VTree)));
      if (card == nullptr) {
        vcodec::FreeChain(first);
        return nullptr;
      }
      card->treeType = VTREE_TYPE_VCARD;
      // The card joins the chain before its lines are read, so a later failure frees it through
      // first. A second BEGIN without an END simply starts the next card.
      if (last != nullptr)
        last->pNext = card;
      else
        first = card;
      last = card;
      continue;
    }
    if (u == "END:VCARD") {
      // With card null, lines up to the next BEGIN are skipped.
      card = nullptr;
      continue;
    }
    if (card != nullptr && !vcodec::DecodeLine(kProfile, card, l)) {
      vcodec::FreeChain(first);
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
    for (const VObject* o = t->pTop; o != nullptr; o = o->pSibling)
      vcodec::EncodeObject(kProfile, o, true, &out);
    out += "END:VCARD\r\n";
  }
  // The text of the whole chain goes out as one heap block that the caller owns; null when memory
  // runs out.
  return vcodec::Dup(out);
}
