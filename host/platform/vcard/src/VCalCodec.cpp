// The vCalendar codec (see VCalTypes.h): the names of vCalendar 1.0 and
// iCalendar 2.0, the version a text names, and the calendar's BEGIN/END
// structure with its nested components, over the codecs' shared engine
// (VCodec.h).
//
// Relies on the memory manager (heap 0 of the traced allocator).
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "VCodec.h"
#include "vcard/VCalTypes.h"

namespace {

using vcodec::Code;

constexpr const char* kProperties[VCAL_TYPE_NUM] = {
#define VCAL_PROPERTY_NAME(name) name,
#include "vcard/VCalPropertyNames.def"
#undef VCAL_PROPERTY_NAME
    "X-CORVANE-HOLIDAY"};
static_assert(sizeof kProperties / sizeof kProperties[0] == VCAL_TYPE_NUM);

constexpr Code kParams[VCAL_PARAM_NUM] = {
    {"ALTREP", 0},         {"CHARSET", 1},      {"CN", 2},        {"CONTEXT", 3},  {"CUTYPE", 4},
    {"DELEGATED-FROM", 5}, {"DELEGATED-TO", 6}, {"DIR", 7},       {"ENCODING", 8}, {"EXPECT", 9},
    {"FBTYPE", 10},        {"FMTYPE", 11},      {"LANGUAGE", 12}, {"MEMBER", 13},  {"PARTSTAT", 14},
    {"RANGE", 15},         {"RELATED", 16},     {"RELTYPE", 17},  {"ROLE", 18},    {"RSVP", 19},
    {"SENT_BY", 20},       {"STATUS", 21},      {"TYPE", 22},     {"TZID", 23},    {"VALUE", 24}};

constexpr Code kCharsets[] = {{"UTF-8", VCAL_CHARSET_UTF_8},
                              {"UTF-16", VCAL_CHARSET_UTF_16},
                              {"ISO-8859-1", VCAL_CHARSET_ISO_8859_1},
                              {"KS_C_5601-1987", VCAL_CHARSET_KS_C_5601_1987}};
constexpr Code kEncodings[] = {{"B", VCAL_ENC_B},
                               {"BASE64", VCAL_ENC_BASE64},
                               {"QUOTED-PRINTABLE", VCAL_ENC_QUOTED_PRINTABLE},
                               {"7BIT", VCAL_ENC_7BIT},
                               {"8BIT", VCAL_ENC_8BIT}};
constexpr Code kValues[] = {{"BINARY", VCAL_VALUE_BINARY},
                            {"BOOLEAN", VCAL_VALUE_BOOLEAN},
                            {"CAL-ADDRESS", VCAL_VALUE_CAL_ADDRESS},
                            {"CID", VCAL_VALUE_CID},
                            {"CONTENT-ID", VCAL_VALUE_CONTENT_ID},
                            {"DATE", VCAL_VALUE_DATE},
                            {"DATE-TIME", VCAL_VALUE_DATE_TIME},
                            {"DURATION", 0x80},
                            {"FLOAT", 0x100},
                            {"INTEGER", 0x200},
                            {"PERIOD", 0x400},
                            {"RECUR", 0x800},
                            {"TEXT", 0x1000},
                            {"TIME", 0x2000},
                            {"URI", 0x4000},
                            {"URL", 0x8000},
                            {"UTC-OFFSET", 0x10000}};

constexpr Code kRelated[] = {{"START", VCAL_RELATED_START}, {"END", VCAL_RELATED_END}};

template <size_t N>
const Code* Table(const Code (&t)[N], int* count) {
  *count = (int)N;
  return t;
}

const Code* ValuesOf(int parameter, int* count) {
  switch (parameter) {
    case VCAL_PARAM_CHARSET:
      return Table(kCharsets, count);
    case VCAL_PARAM_ENCODING:
      return Table(kEncodings, count);
    case VCAL_PARAM_VALUE:
      return Table(kValues, count);
    case VCAL_PARAM_RELATED:
      return Table(kRelated, count);
    default:
      *count = 0;
      return nullptr;
  }
}

constexpr const char* kDropped[] = {"BEGIN", "END"};

bool Named(int property, std::initializer_list<const char*> names) {
  if (property < 0 || property >= VCAL_TYPE_NUM) return false;
  for (const char* n : names)
    if (std::strcmp(kProperties[property], n) == 0) return true;
  return false;
}

// The properties whose values are text, where the escapes apply; the
// others (instants, rules, durations, numbers, addresses) are written
// as they are.
bool Text(int property) {
  return Named(property,
               {"ACTION", "CALSCALE", "CATEGORIES", "CLASS", "COMMENT", "CONTACT", "DESCRIPTION",
                "LOCATION", "METHOD", "PRODID", "RELATED-TO", "REQUEST-STATUS", "RESOURCES",
                "STATUS", "SUMMARY", "TRANSP", "TZID", "TZNAME", "UID"});
}
bool Binary(int property) { return Named(property, {"ATTACH"}); }

const vcodec::Profile kProfile = {
    kProperties,        VCAL_TYPE_NUM, kParams, VCAL_PARAM_NUM, ValuesOf, -1, VCAL_PARAM_ENCODING,
    VCAL_PARAM_CHARSET, nullptr,       Text,    Binary,         kDropped, 2};

// vCalendar 1.0: "\;" in text, quoted-printable for what a line cannot
// hold. iCalendar (RFC 5545): the text escapes, line breaks as "\n", no
// CHARSET and no quoted-printable.
constexpr vcodec::Dialect k10 = {vcodec::Escapes::kSemicolon, false, false};
constexpr vcodec::Dialect k20 = {vcodec::Escapes::kFull, true, true};

struct Component {
  const char* name;
  int type;
};
constexpr Component kComponents[] = {
    {"VCALENDAR", VCAL_TREE_VCALENDAR}, {"VEVENT", VCAL_TREE_VEVENT},
    {"VTODO", VCAL_TREE_VTODO},         {"VJOURNAL", VCAL_TREE_VJOURNAL},
    {"VFREEBUSY", VCAL_TREE_VFREEBUSY}, {"VTIMEZONE", VCAL_TREE_VTIMEZONE},
    {"VALARM", VCAL_TREE_VALARM},       {"STANDARD", VCAL_TREE_STANDARD},
    {"DAYLIGHT", VCAL_TREE_DAYLIGHT}};

// The components that live inside another one: an alarm inside its event
// or task, the standard and daylight rules inside their time zone.
bool IsSubComponent(int type) {
  return type == VCAL_TREE_VALARM || type == VCAL_TREE_STANDARD || type == VCAL_TREE_DAYLIGHT;
}

// The component kind of a BEGIN or END line's name, 0 for an unknown one.
int KindOf(const std::string& name) {
  for (const Component& c : kComponents)
    if (name == c.name) return c.type;
  return 0;
}

const char* NameOf(int type) {
  for (const Component& c : kComponents)
    if (type == c.type) return c.name;
  return nullptr;
}

// "BEGIN" or "END" and its component's name, upper case; false for any
// other line.
bool Marker(const std::string& line, std::string* word, std::string* name) {
  size_t colon = line.find(':');
  if (colon == std::string::npos) return false;
  std::string w = vcodec::Upper(vcodec::Trim(line.substr(0, colon)));
  if (w != "BEGIN" && w != "END") return false;
  *word = w;
  *name = vcodec::Upper(vcodec::Trim(line.substr(colon + 1)));
  return true;
}

// The version a text names on its calendar's own VERSION line ("" when
// none).
std::string VersionOf(const std::vector<std::string>& lines) {
  int depth = 0;
  bool seen = false;
  for (const std::string& l : lines) {
    std::string word, name;
    if (Marker(l, &word, &name)) {
      if (word == "BEGIN") {
        if (!seen && name != "VCALENDAR") continue;
        seen = true;
        depth++;
      } else if (depth > 0 && --depth == 0) {
        break;
      }
      continue;
    }
    std::string value;
    if (depth == 1 && vcodec::LineName(l, &value) == "VERSION") return vcodec::Trim(value);
  }
  return "";
}

}  // namespace

const char* VCalPropertyName(int property) {
  return property >= 0 && property < VCAL_TYPE_NUM ? kProperties[property] : nullptr;
}

VTree* VCalDecode(const char* text) {
  if (text == nullptr) return nullptr;
  std::vector<std::string> lines = vcodec::LogicalLines(text);
  const vcodec::Dialect& d = VersionOf(lines) == "2.0" ? k20 : k10;
  VTree* calendar = nullptr;
  VTree* last = nullptr;
  // The open components, innermost last; an unknown one is a NULL entry
  // whose lines are dropped.
  std::vector<VTree*> open;
  for (const std::string& l : lines) {
    std::string word, name;
    if (Marker(l, &word, &name)) {
      int kind = KindOf(name);
      if (word == "BEGIN") {
        if (calendar == nullptr && kind != VCAL_TREE_VCALENDAR) continue;
        if (calendar != nullptr && open.empty()) continue;  // after the calendar's end
        VTree* t = nullptr;
        if (kind != 0) {
          t = static_cast<VTree*>(vcodec::Alloc(sizeof(VTree)));
          if (t == nullptr) {
            vcodec::FreeChain(calendar);
            return nullptr;
          }
          t->treeType = kind;
          if (calendar == nullptr)
            calendar = t;
          else
            last->pNext = t;
          last = t;
        }
        open.push_back(t);
      } else if (!open.empty()) {
        open.pop_back();
      }
      continue;
    }
    if (open.empty() || open.back() == nullptr) continue;
    if (!vcodec::DecodeLine(kProfile, d, open.back(), l)) {
      vcodec::FreeChain(calendar);
      return nullptr;
    }
  }
  return calendar;
}

char* VCalEncode(VTree* calendar, int flag) {
  if (calendar == nullptr) return nullptr;
  bool withParams = flag == 0;
  // The version the calendar's VERSION object names; a text written
  // without its VERSION line is read as 1.0, so it is written so.
  bool v20 = false;
  bool prodid = false;
  for (const VObject* o = calendar->pTop; o != nullptr; o = o->pSibling) {
    if (o->property == VCAL_TYPE_VERSION && o->valueCount > 0 && o->pszValue[0] != nullptr)
      v20 = vcodec::Trim(o->pszValue[0]) == "2.0";
    if (Named(o->property, {"PRODID"})) prodid = true;
  }
  v20 = v20 && withParams;
  const vcodec::Dialect& d = v20 ? k20 : k10;
  std::string out = "BEGIN:VCALENDAR\r\n";
  if (withParams) out += v20 ? "VERSION:2.0\r\n" : "VERSION:1.0\r\n";
  // iCalendar names the writer of every calendar.
  if (v20 && !prodid) out += "PRODID:-//Handset//Organizer//EN\r\n";
  for (const VObject* o = calendar->pTop; o != nullptr; o = o->pSibling)
    if (o->property != VCAL_TYPE_VERSION)
      vcodec::EncodeObject(kProfile, d, o, withParams, v20, &out);
  // A component of the chain opens where the one before it is closed;
  // an alarm (or a time zone's rule) is written inside the component it
  // follows.
  const char* openName = nullptr;
  for (const VTree* t = calendar->pNext; t != nullptr; t = t->pNext) {
    const char* name = NameOf(t->treeType);
    if (name == nullptr || t->treeType == VCAL_TREE_VCALENDAR) continue;
    bool sub = IsSubComponent(t->treeType) && openName != nullptr;
    if (!sub && openName != nullptr) {
      out += std::string("END:") + openName + "\r\n";
      openName = nullptr;
    }
    out += std::string("BEGIN:") + name + "\r\n";
    for (const VObject* o = t->pTop; o != nullptr; o = o->pSibling)
      vcodec::EncodeObject(kProfile, d, o, withParams, v20, &out);
    if (sub || IsSubComponent(t->treeType))
      out += std::string("END:") + name + "\r\n";
    else
      openName = name;
  }
  if (openName != nullptr) out += std::string("END:") + openName + "\r\n";
  out += "END:VCALENDAR\r\n";
  return vcodec::Dup(out);
}

void VCalFreeVTreeMemory(VTree* calendar) { vcodec::FreeChain(calendar); }
