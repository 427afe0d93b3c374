// The vCalendar codec (see VCalTypes.h): the names of vCalendar 1.0 and
// iCalendar 2.0 and the calendar's BEGIN/END structure over the codecs'
// shared engine (VCodec.h).
//
// Relies on the memory manager (heap 0 of the traced allocator).
#include <string>
#include <vector>

#include "VCodec.h"
#include "vcard/VCalTypes.h"

namespace {

using vcodec::Code;

// Translates between calendar text and a chain of trees, leaving the syntax of single lines to the
// shared engine, which gets the name tables through kProfile. Decoding keeps a stack of open
// components: BEGIN and END lines push and pop, and other lines go to the innermost tree. Trees
// are chained in the order of their BEGIN lines, calendar first, with no link to the enclosing
// component. Encoding walks that chain and writes each component as a block of its own. A
// property's code is its position in this table, so the order must agree with the VCAL_TYPE_
// constants.
constexpr const char* kProperties[VCAL_TYPE_NUM] = {"AALARM",
                                                    "ACTION",
                                                    "ATTACH",
                                                    "ATTENDEE",
                                                    "BEGIN",
                                                    "CALSCALE",
                                                    "CATEGORIES",
                                                    "CLASS",
                                                    "COMMENT",
                                                    "COMPLETED",
                                                    "CONTACT",
                                                    "CREATED",
                                                    "DALARM",
                                                    "DAYLIGHT",
                                                    "DCREATED",
                                                    "DESCRIPTION",
                                                    "DTEND",
                                                    "DTSTAMP",
                                                    "DTSTART",
                                                    "DUE",
                                                    "DURATION",
                                                    "END",
                                                    "EXDATE",
                                                    "EXRULE",
                                                    "FREEBUSY",
                                                    "GEO",
                                                    "LAST-MODIFIED",
                                                    "LOCATION",
                                                    "MALARM",
                                                    "METHOD",
                                                    "ORGANIZER",
                                                    "PALARM",
                                                    "PERCENT-COMPLETE",
                                                    "PRIORITY",
                                                    "PRODID",
                                                    "RDATE",
                                                    "RECURRENCE-ID",
                                                    "RELATED-TO",
                                                    "REPEAT",
                                                    "REQUEST-STATUS",
                                                    "RESOURCES",
                                                    "RNUM",
                                                    "RRULE",
                                                    "SEQUENCE",
                                                    "STANDARD",
                                                    "STATUS",
                                                    "SUMMARY",
                                                    "TRANSP",
                                                    "TRIGGER",
                                                    "TZ",
                                                    "TZID",
                                                    "TZNAME",
                                                    "TZOFFSETFROM",
                                                    "TZOFFSETTO",
                                                    "TZURL",
                                                    "URL",
                                                    "UID",
                                                    "VALARM",
                                                    "VCALENDAR",
                                                    "VERSION",
                                                    "VEVENT",
                                                    "VFREEBUSY",
                                                    "VJOURNAL",
                                                    "VTIMEZONE",
                                                    "X-CORVANE-HOLIDAY"};
static_assert(sizeof kProperties / sizeof kProperties[0] == VCAL_TYPE_NUM);

// ValuesOf and kProfile refer to these codes through the VCAL_PARAM_ constants, so the numbers
// here must stay in step with them.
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
// The codes written as numbers are one bit each, doubling from 0x80 for DURATION to 0x10000 for
// UTC-OFFSET; an added value needs a bit of its own.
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

// The length is deduced from the array, so a table can grow without a count to maintain.
template <size_t N>
const Code* Table(const Code (&t)[N], int* count) {
  *count = (int)N;
  return t;
}

// Chooses the table of coded values for a parameter. One without such a table, CN for example,
// gives NULL and a count of 0.
const Code* ValuesOf(int parameter, int* count) {
  switch (parameter) {
    case VCAL_PARAM_CHARSET:
      return Table(kCharsets, count);
    case VCAL_PARAM_ENCODING:
      return Table(kEncodings, count);
    case VCAL_PARAM_VALUE:
      return Table(kValues, count);
    default:
      *count = 0;
      return nullptr;
  }
}

constexpr const char* kDropped[] = {"BEGIN", "END"};

// The initialisers are positional and must follow the field order of vcodec::Profile. The closing
// 2 is the number of names in kDropped and has to change with that list.
const vcodec::Profile kProfile = {
    kProperties, VCAL_TYPE_NUM,       kParams, VCAL_PARAM_NUM, ValuesOf,
    -1,          VCAL_PARAM_ENCODING, false,   kDropped,       2};

struct Component {
  const char* name;
  int type;
};
// Read in both directions, by KindOf when decoding and by NameOf when encoding. No kind may be 0,
// since KindOf answers 0 for an unknown name.
constexpr Component kComponents[] = {
    {"VCALENDAR", VCAL_TREE_VCALENDAR}, {"VEVENT", VCAL_TREE_VEVENT},
    {"VTODO", VCAL_TREE_VTODO},         {"VJOURNAL", VCAL_TREE_VJOURNAL},
    {"VFREEBUSY", VCAL_TREE_VFREEBUSY}, {"VTIMEZONE", VCAL_TREE_VTIMEZONE},
    {"VALARM", VCAL_TREE_VALARM},       {"STANDARD", VCAL_TREE_STANDARD},
    {"DAYLIGHT", VCAL_TREE_DAYLIGHT}};

// The component kind of a BEGIN or END line's name, 0 for an unknown one.
int KindOf(const std::string& name) {
  for (const Component& c : kComponents)
    if (name == c.name) return c.type;
  return 0;
}

// NULL for a kind outside the table, which VCalEncode takes as a sign to skip the tree.
const char* NameOf(int type) {
  for (const Component& c : kComponents)
    if (type == c.type) return c.name;
  return nullptr;
}

// "BEGIN" or "END" and its component's name, upper case; false for any
// other line.
bool Marker(const std::string& line, std::string* word, std::string* name) {
  // Everything before the first colon counts as the word, so "begin:vevent" gives BEGIN and
  // VEVENT, while "BEGIN;X=1:VEVENT" is no marker and is treated as a property line.
  size_t colon = line.find(':');
  if (colon == std::string::npos) return false;
  std::string w = vcodec::Upper(vcodec::Trim(line.substr(0, colon)));
  if (w != "BEGIN" && w != "END") return false;
  *word = w;
  *name = vcodec::Upper(vcodec::Trim(line.substr(colon + 1)));
  return true;
}

}  // namespace

// Codes outside the table give NULL; 0 gives "AALARM" and 4 gives "BEGIN".
const char* VCalPropertyName(int property) {
  return property >= 0 && property < VCAL_TYPE_NUM ? kProperties[property] : nullptr;
}

// Gives the calendar's tree, with its components behind it along pNext. For BEGIN:VCALENDAR,
// BEGIN:VEVENT, BEGIN:VALARM, END:VALARM, SUMMARY:x the chain is calendar, event, alarm, and
// SUMMARY lands in the event, which is innermost again after the alarm closed. Components still
// open at the end of the text are kept. NULL means no text, no calendar or a failure on the way.
VTree* VCalDecode(const char* text) {
  if (text == nullptr) return nullptr;
  VTree* calendar = nullptr;
  VTree* last = nullptr;
  // The open components, innermost last; an unknown one is a NULL entry
  // whose lines are dropped.
  std::vector<VTree*> open;
  for (const std::string& l : vcodec::LogicalLines(text)) {
    std::string word, name;
    if (Marker(l, &word, &name)) {
      int kind = KindOf(name);
      if (word == "BEGIN") {
        // Nothing is opened before the calendar itself, so a component ahead of it is not pushed
        // and its lines are dropped.
        if (calendar == nullptr && kind != VCAL_TREE_VCALENDAR) continue;
        // An empty stack with a calendar present means the calendar has closed; a second calendar
        // in the same text is therefore passed over.
        if (calendar != nullptr && open.empty()) continue;  // after the calendar's end
        VTree* t = nullptr;
        if (kind != 0) {
          // Only treeType and the link from the tree before are set below, so the block must
          // arrive with its pointers already NULL.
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
        // Unknown components are pushed too, so that their END pops their own entry and not the
        // one around them. With BEGIN:X-FOO inside an event, the lines up to END:X-FOO are dropped
        // and the event then continues. A known component nested in an unknown one still gets its
        // tree.
        open.push_back(t);
      } else if (!open.empty()) {
        // END closes the innermost component whatever name it carries; with nothing open it is
        // ignored.
        open.pop_back();
      }
      continue;
    }
    // The test for an empty stack must come first, as back() on an empty vector is undefined.
    if (open.empty() || open.back() == nullptr) continue;
    // One line that fails gives up the whole result: the chain built so far is freed and no
    // partial calendar is returned.
    if (!vcodec::DecodeLine(kProfile, open.back(), l)) {
      vcodec::FreeChain(calendar);
      return nullptr;
    }
  }
  return calendar;
}

// A flag of 0 writes parameters and the VERSION line; any other value leaves out both. The text
// returned is a separate block that the caller has to free.
char* VCalEncode(VTree* calendar, int flag) {
  if (calendar == nullptr) return nullptr;
  bool withParams = flag == 0;
  std::string out = "BEGIN:VCALENDAR\r\n";
  if (withParams) out += "VERSION:1.0\r\n";
  // The calendar's own VERSION object is skipped because the header above has settled that line: a
  // tree decoded from VERSION:2.0 is written as VERSION:1.0 with flag 0, and without a version
  // otherwise.
  for (const VObject* o = calendar->pTop; o != nullptr; o = o->pSibling)
    if (o->property != VCAL_TYPE_VERSION) vcodec::EncodeObject(kProfile, o, withParams, &out);
  for (const VTree* t = calendar->pNext; t != nullptr; t = t->pNext) {
    const char* name = NameOf(t->treeType);
    // Skipped before anything is written, so no BEGIN is left without its END. A further VCALENDAR
    // tree can be in the chain when the text nested one; its objects are left out.
    if (name == nullptr || t->treeType == VCAL_TREE_VCALENDAR) continue;
    out += std::string("BEGIN:") + name + "\r\n";
    for (const VObject* o = t->pTop; o != nullptr; o = o->pSibling)
      vcodec::EncodeObject(kProfile, o, withParams, &out);
    out += std::string("END:") + name + "\r\n";
  }
  out += "END:VCALENDAR\r\n";
  return vcodec::Dup(out);
}

// Expects the first tree, as returned by VCalDecode; the components behind it belong to the same
// chain and must not be freed on their own.
void VCalFreeVTreeMemory(VTree* calendar) { vcodec::FreeChain(calendar); }
