// Tests of the WBXML parser: the header and code-page table selection,
// tokens, attributes and their values, string tables, opaque data, page
// switches and multi-byte integers; documents made by the wbxml tools
// (xml2wbxml, wbxml2xml); truncated and overlong lengths.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Capture.h"
#include "MemTestHooks.h"
#include "XmlTestSupport.h"

using namespace xmltest;

// Takes ints so that bytes above 0x7F can stand in braces without a narrowing error. Appending one
// char at a time keeps zero bytes, which a C string would end at.
static std::string B(std::initializer_list<int> bytes) {
  std::string s;
  for (int b : bytes) s += (char)b;
  return s;
}

// Four bytes long, so the first body token of a document built on it stands at position 4.
static const std::string kHeader = B({0x03, 0x0E, 0x6A, 0x00});  // v1.3, DRMREL, UTF-8, no table

TEST(WbXmlParser, HeaderSelectsTheRightsExpressionTable) {
  // Tag 0x05 has neither the attribute bit 0x80 nor the content bit 0x40, so this one byte gives
  // both the start and the end event and no END token follows.
  ParseResult r = ParseWbxml(B({0x01, 0x0E, 0x6A, 0x00, 0x05}));
  ASSERT_TRUE(r.ok) << XmlParserErrorName(r.error);
  std::vector<std::string> want = {"X -|-|-", "S o-ex:rights", "E o-ex:rights"};
  EXPECT_EQ(r.events, want);
}

TEST(WbXmlParser, PublicIdentifierFromTheStringTable) {
  std::string id = "-//OMA//DTD DRMREL 1.0//EN";
  std::string table = id + '\0';
  // Public id 0 means that the next number is an offset into the string table, here 0. The table's
  // length, 27 with its zero, is below 128 and so fits in one byte.
  std::string doc = B({0x03, 0x00, 0x00, 0x6A, (int)table.size()}) + table + B({0x05});
  EXPECT_TRUE(ParseWbxml(doc).ok);
  std::string other = "-//WAPFORUM//DTD SI 1.0//EN";
  std::string table2 = other + '\0';
  std::string doc2 = B({0x03, 0x00, 0x00, 0x6A, (int)table2.size()}) + table2 + B({0x05});
  // The identifier is read correctly but names a document type with no token table, so loading
  // fails before any tag is read.
  EXPECT_EQ(ParseWbxml(doc2).error, ERROR_WB_LOAD_DTDTABLE);
  EXPECT_EQ(ParseWbxml(B({0x03, 0x01, 0x6A, 0x00, 0x05})).error, ERROR_WB_LOAD_DTDTABLE);
}

// 0xC5 is tag 0x05 with attributes and content, so it needs two END tokens: one after the
// attribute list and one after the content. 0x46 is tag 0x06 with content only. The value tokens
// 0x86 and 0x87 are joined with nothing between them.
TEST(WbXmlParser, TagBitsAttributesAndValues) {
  // o-ex:rights with attributes and content: xmlns:o-ex = the expression
  // language, xmlns:o-dd = two value tokens in a row, then an inline string.
  std::string doc = kHeader + B({0xC5, 0x05, 0x85, 0x06, 0x86, 0x87, 0x07, 0x03, 'x', 0x00, 0x01,
                                 0x46, 0x03, 'h', 'i', 0x00, 0x01, 0x01});
  ParseResult r = ParseWbxml(doc);
  ASSERT_TRUE(r.ok) << XmlParserErrorName(r.error);
  std::vector<std::string> want = {
      "X -|-|-",
      "S o-ex:rights xmlns:o-ex=http://odrl.net/1.1/ODRL-EX "
      "xmlns:o-dd=http://odrl.net/1.1/ODRL-DDhttp://www.w3.org/2000/09/xmldsig#/ xmlns:ds=x",
      "S o-ex:context",
      "T hi",
      "E o-ex:context",
      "E o-ex:rights"};
  EXPECT_EQ(r.events, want);
}

TEST(WbXmlParser, StringTableLiteralsAndOpaque) {
  // The explicit length keeps both zeros; without it the string would stop after "lit". "val"
  // therefore starts at offset 4, which the 0x83 references below use.
  std::string table = std::string("lit\0val\0", 8);
  std::string doc = B({0x03, 0x0E, 0x6A, (int)table.size()}) + table +
                    B({0xC4, 0x00, 0x04, 0x00, 0x83, 0x04, 0x01,  // <lit lit="val">
                       0x83, 0x04,                                // "val"
                       0xC3, 0x03, 'a', 0x00, 'b',                // opaque, 3 bytes
                       0x02, 0x41,                                // entity 'A'
                       0x01});
  ParseResult r = ParseWbxml(doc);
  ASSERT_TRUE(r.ok) << XmlParserErrorName(r.error);
  // Inline data of different kinds is not merged: the table string, the opaque bytes and the
  // entity each give a text event. The zero byte inside the opaque data survives and is shown
  // escaped.
  std::vector<std::string> want = {"X -|-|-",   "S lit lit=val", "T val",
                                   "T a\\x00b", "T A",           "E lit"};
  EXPECT_EQ(r.events, want);
}

// A document, the error code it must end with, and a label that names the row when a check fails.
struct WbErrorCase {
  std::string doc;
  int error;
  const char* what;
};

TEST(WbXmlParser, MalformedDocumentsFailWithTheirCodes) {
  // Three bytes, the last being the terminator. Offset 5 lies outside the table, while offset 2
  // lies inside but points at the terminator and so gives an empty string.
  std::string table = std::string("ab\0", 3);
  std::string withTable = B({0x03, 0x0E, 0x6A, 0x03}) + table;
  // Each row breaks one rule. A multi-byte integer may take at most five bytes, so the sixth is
  // the error. In the row "string is the last thing" the string itself is complete, but the END of
  // its tag is missing.
  const WbErrorCase kCases[] = {
      {kHeader + B({0x00, 0x01, 0x05}), ERROR_WB_CODEPAGE_CHANGE, "switch to page 1"},
      {B({0x03, 0x0E, 0x6A, 0x80, 0x80, 0x80, 0x80, 0x80, 0x00}), ERROR_WB_GETMB_SYNTAX,
       "six-byte integer"},
      {kHeader + B({0x3F}), ERROR_WB_FAIL_GETTOKEN, "unknown tag"},
      {kHeader + B({0x85, 0x30, 0x01}), ERROR_WB_FAIL_GETTOKEN, "unknown attribute"},
      {kHeader + B({0x85, 0x05, 0x99, 0x01}), ERROR_WB_FAIL_GETTOKEN, "unknown value"},
      {kHeader + B({0x44, 0x00}), ERROR_WB_STRTBL_NONE, "literal without table"},
      {withTable + B({0x44, 0x05}), ERROR_WB_STRTBL_OFFSET, "offset past table"},
      {withTable + B({0x44, 0x02}), ERROR_WB_STRTBL_DATA, "empty string"},
      {B({0x03, 0x0E, 0x6A, 0x02, 'a', 'b', 0x44, 0x00}), ERROR_WB_STRTBL_DATA, "unterminated"},
      {kHeader + B({0x45, 0x03, 'x'}), ERROR_WB_UNEXPECTED_EOF, "inline string to the end"},
      {kHeader + B({0x45, 0x03, 'x', 0x00}), ERROR_WB_UNEXPECTED_EOF, "string is the last thing"},
      {kHeader + B({0x45}), ERROR_WB_UNEXPECTED_EOF, "content to the end"},
      {kHeader + B({0x43, 0x05, 0x85, 0x05, 0x01}), ERROR_WB_PI_SYNTAX, "PI not ended"},
      {B({0x03}), ERROR_WB_UNEXPECTED_EOF, "header cut"},
  };
  for (const auto& c : kCases) {
    ParseResult r = ParseWbxml(c.doc);
    EXPECT_FALSE(r.ok) << c.what;
    EXPECT_EQ(r.error, c.error) << c.what << " gave " << XmlParserErrorName(r.error);
  }
}

// A failure prints its code and name, then under the parser's module the
// position and the bytes around it, the one at the position marked with the
// error's name, ten bytes to a line.
TEST(WbXmlParser, ErrorReportShowsTheBytesAroundThePosition) {
  // The unknown tag 0x3F is at position 4 and has been consumed when the error is raised, so the
  // report gives position 5 and marks the byte after it.
  std::string doc = kHeader + B({0x3F, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07});
  _SysSetDebugLevel(SYS_DEBUG_LEVEL_HIGH);
  // Output is switched on for both modules, because the headline goes out under a different module
  // from the position and the bytes.
  gSysDebugConfig.diagnoseInfo[MID_EXCEPTION].debugCases = 0xFFFF;
  gSysDebugConfig.diagnoseInfo[MID_XMLPARSER].debugCases = 0xFFFF;
  // Drops lines captured earlier, since the whole output is compared below.
  capture::Reset();
  ParseResult r = ParseWbxmlFrom(doc, true);
  ASSERT_FALSE(r.ok);
  EXPECT_EQ(r.error, ERROR_WB_FAIL_GETTOKEN);
  std::vector<std::string> all;
  for (const auto& l : capture::DebugLines()) all.push_back(l.message);
  std::vector<std::string> want = {
      "======> WB XML Parser ERROR [code " + std::to_string((int)ERROR_WB_FAIL_GETTOKEN) +
          ": ERROR_WB_FAIL_GETTOKEN] <=======\n",
      "---- Source Position : 5 ----\n",
      "03,0e,6a,00,3f,0x01,[ << ERROR_WB_FAIL_GETTOKEN ]02,03,04,05,\n06,07,\n",
      "------------------ERROR END -------------------\n",
  };
  EXPECT_EQ(all, want);
  std::vector<std::string> parser;
  for (const auto& l : capture::DebugLinesOf(MID_XMLPARSER)) parser.push_back(l.message);
  // The parser's own module gets everything except the headline, hence the comparison from the
  // second entry on.
  EXPECT_EQ(parser, std::vector<std::string>(want.begin() + 1, want.end()));
}

TEST(WbXmlParser, LengthsNear4GiBFailCleanly) {
  // String table length 0xFFFFFFFF (mb_u_int32 8F FF FF FF 7F): would wrap
  // the allocation size to 0 without the check against the input.
  int before = MemTestLeakWalk([](const MemLiveBlock*, void*) -> BOOL { return TRUE; }, nullptr);
  // Each byte carries seven bits and 0x8F supplies the top four, which makes 32 one-bits. Only
  // three bytes follow, so the length has to be refused before anything is allocated for it.
  std::string hugeTable = B({0x03, 0x0E, 0x6A, 0x8F, 0xFF, 0xFF, 0xFF, 0x7F, 'a', 0x00, 0x05});
  ParseResult r = ParseWbxml(hugeTable);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error, ERROR_WB_UNEXPECTED_EOF);
  // The same length on opaque data: added to the current position in 32 bits it would wrap to a
  // smaller number, so an end-of-input test done by that addition would pass.
  std::string hugeOpaque = kHeader + B({0x45, 0xC3, 0x8F, 0xFF, 0xFF, 0xFF, 0x7F, 'x', 0x01, 0x01});
  r = ParseWbxml(hugeOpaque);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error, ERROR_WB_UNEXPECTED_EOF);
  // One byte more than the input holds fails too; exactly the input passes.
  std::string over = kHeader + B({0x45, 0xC3, 0x04, 'a', 'b', 0x01});
  // Length 4 meets three remaining bytes: a, b and the END token.
  EXPECT_EQ(ParseWbxml(over).error, ERROR_WB_UNEXPECTED_EOF);
  // Length 2 takes a and b and leaves 0x01 to close the tag.
  std::string exact = kHeader + B({0x45, 0xC3, 0x02, 'a', 'b', 0x01});
  EXPECT_TRUE(ParseWbxml(exact).ok);
  // The count covers all live traced blocks, so a failed parse that kept its table or a partial
  // value would show here.
  EXPECT_EQ(MemTestLeakWalk([](const MemLiveBlock*, void*) -> BOOL { return TRUE; }, nullptr),
            before);
}

TEST(WbXmlParser, EveryTruncationFailsCleanly) {
  std::string table = std::string("lit\0", 4);
  // One document that combines attributes, an inline string, opaque data, a literal tag and a
  // string-table reference, so the cuts fall inside each of these forms.
  std::string doc = B({0x03, 0x0E, 0x6A, 0x04}) + table +
                    B({0xC5, 0x05, 0x85, 0x01, 0x46, 0x03, 'h', 0x00, 0xC3, 0x01, 'z', 0x01, 0x44,
                       0x00, 0x83, 0x00, 0x01, 0x01});
  // The whole document must pass first; otherwise the failures below would prove nothing about the
  // cuts.
  ASSERT_TRUE(ParseWbxml(doc).ok);
  // Runs from the empty document up to the one that lacks only the last END token.
  for (size_t n = 0; n < doc.size(); n++) {
    ParseResult r = ParseWbxml(doc.substr(0, n));
    EXPECT_FALSE(r.ok) << n;
    // A failed parse must also leave a code, not just return false.
    EXPECT_NE(r.error, ERROR_NONE) << n;
  }
}

TEST(WbXmlParser, DeepNestingFailsWithTheDepthError) {
  std::string doc = kHeader;
  // No tag is ever closed, so a parser without a depth limit would run to the end of the input and
  // report that instead of the depth.
  for (int i = 0; i < 100000; i++) doc += (char)0x46;  // o-ex:context with content
  ParseResult r = ParseWbxml(doc);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error, XML_DEPTH_ERROR);
}

// Traced allocations one parse of doc makes.
static int AllocationsOf(const std::string& doc, ParseResult* r) {
  // A countdown too large to reach zero here, so no allocation fails. Each traced allocation
  // lowers it by one, and the distance travelled is the number of allocations.
  const int kFar = 1 << 30;
  MemTestFailAllocation(kFar);
  *r = ParseWbxmlFrom(doc, true);
  int used = kFar - MemTestPendingFailure();
  // Disarms the countdown so that later allocations are not counted towards a failure.
  MemTestFailAllocation(0);
  return used;
}

TEST(WbXmlParser, LongValueRunsAndAttributeListsCostLinearWork) {
  // One attribute with 4000 value tokens: its value grows by doubling, not
  // by one reallocation (and one copy of everything so far) per token.
  const std::string ex = "http://odrl.net/1.1/ODRL-EX";
  // Tag byte 0x85 has attributes but no content, so the document gives three events: the
  // declaration, the start and the end.
  std::string doc = kHeader + B({0x85, 0x05});
  std::string want;
  for (int i = 0; i < 4000; i++) {
    // Following an attribute start, the byte 0x85 is a value token and no longer a tag.
    doc += (char)0x85;
    want += ex;
  }
  doc += B({0x01});
  ParseResult r;
  int allocations = AllocationsOf(doc, &r);
  ASSERT_TRUE(r.ok) << XmlParserErrorName(r.error);
  ASSERT_EQ(r.events.size(), 3u);
  EXPECT_EQ(r.events[1], "S o-ex:rights xmlns:o-ex=" + want);
  // The value grows to 4000 times 27 characters, about 108,000 bytes. Doubling gets there in under
  // twenty steps, while growing once per token would take thousands.
  EXPECT_LT(allocations, 100);
  // 3000 attributes keep their order (the list is appended at its tail).
  doc = kHeader + B({0x85});
  std::string tag = "S o-ex:rights";
  for (int i = 0; i < 3000; i++) {
    // Names cycle through three codes and values through 26 letters, so neighbours always differ
    // and a swapped or reversed list cannot match. Repeated names are accepted and all kept.
    doc += B({0x05 + i % 3, 0x03, 'a' + i % 26, 0x00});
    tag += std::string(" ") +
           (i % 3 == 0   ? "xmlns:o-ex"
            : i % 3 == 1 ? "xmlns:o-dd"
                         : "xmlns:ds") +
           "=" + (char)('a' + i % 26);
  }
  doc += B({0x01});
  r = ParseWbxml(doc);
  ASSERT_TRUE(r.ok) << XmlParserErrorName(r.error);
  ASSERT_EQ(r.events.size(), 3u);
  EXPECT_EQ(r.events[1], tag);
}

// `n` agreements under a rights element with two attributes, each holding an
// inline string, a string-table string and an entity.
static std::string Agreements(int n) {
  // The table holds a single string, so the reference 0x83 0x00 in each agreement resolves to
  // "cid:x".
  std::string table = std::string("cid:x\0", 6);
  std::string doc = B({0x03, 0x0E, 0x6A, (int)table.size()}) + table +
                    B({0xC5, 0x05, 0x85, 0x06, 0x03, 'v', 0x00, 0x01});
  // Each round gives nine events: three starts, three ends and three texts. 0x49 and 0x48 have
  // content and need their END tokens, while 0x0F is empty and closes itself.
  for (int i = 0; i < n; i++)
    doc += B({0x49, 0x48, 0x03, 'a' + i % 26, 0x00, 0x83, 0x00, 0x02, 0x41, 0x01, 0x0F, 0x01});
  return doc + B({0x01});
}

// Traced allocations of one parse of doc by `parser`, which must succeed.
static int ParseAllocations(CMWbXmlParser& parser, const std::string& doc, Recorder* rec) {
  // The parser comes in by reference because what it keeps between calls is being measured.
  const int kFar = 1 << 30;
  // Built before the countdown is armed, so anything it allocates itself is not counted.
  CMXmlSourceBuffer src(doc.data(), (unsigned)doc.size(), TRUE);
  MemTestFailAllocation(kFar);
  // EXPECT rather than ASSERT: ASSERT cannot be used in a function that returns a value, and the
  // countdown must be disarmed even when the parse fails.
  EXPECT_TRUE(parser.StartParse(&src, rec, nullptr)) << XmlParserErrorName(parser.GetError());
  int used = kFar - MemTestPendingFailure();
  MemTestFailAllocation(0);
  return used;
}

TEST(WbXmlParser, NoHeapBlockPerElementAndNoneOnReuse) {
  CMWbXmlParser parser;
  Recorder rec;
  // The first document: the code-page table, the string table's copy, the
  // records of the deepest path and the attribute values' chunk.
  EXPECT_LE(ParseAllocations(parser, Agreements(3), &rec), 12);
  // Three events belong to the document itself (the declaration and the start and end of the
  // rights element), and nine to each agreement.
  ASSERT_EQ(rec.events.size(), 3u + 3 * 9);
  EXPECT_EQ(rec.events[1], "S o-ex:rights xmlns:o-ex=http://odrl.net/1.1/ODRL-EX xmlns:o-dd=v");
  // Indices 0 to 3 are the declaration and three starts, so the first agreement's texts begin at
  // 4.
  EXPECT_EQ(rec.events[4], "T a");
  EXPECT_EQ(rec.events[5], "T cid:x");
  EXPECT_EQ(rec.events[6], "T A");
  // Thousands of elements later, and the same document again: none at all.
  Recorder many;
  // The nesting is no deeper than in the first document, so the records already held are enough
  // however many elements follow. The recorder's own strings are not traced allocations.
  EXPECT_EQ(ParseAllocations(parser, Agreements(5000), &many), 0);
  EXPECT_EQ(many.events.size(), 3u + 5000 * 9);
  Recorder again;
  EXPECT_EQ(ParseAllocations(parser, Agreements(5000), &again), 0);
  // Equal events show that reused memory carries no leftover text from the parse before.
  EXPECT_EQ(again.events, many.events);
}

namespace {

// Gives the parser's records strings of their own, as a handler may.
struct WbRenamer : public CMXmlHandler {
  // Counts start events, so the test can tell that the handler saw every element.
  int starts = 0;
  bool OnStartElement(const char* name, CMXmlAttribute* attributes, CMXmlElement* e) override {
    (void)name;
    starts++;
    // Only the rights element has attributes here; for the others the pointer is null. A false
    // return makes the parse fail, which the test would report.
    if (attributes != nullptr && attributes->Set("renamed", "value") != CMXmlAttribute::ERROR_NONE)
      return FALSE;
    // Replaces the name alone and passes the recorded start and end back unchanged.
    return e->SetElement("renamed", e->GetStart(), e->GetEnd());
  }
  bool OnCharacters(const char*, CMXmlElement* e, int) override {
    return strcmp(e->GetName(), "renamed") == 0;  // the temporary record takes the element's name
  }
  bool OnEndElement(const char* name, CMXmlElement* e) override {
    // The record shows the handler's name, yet the name argument must still be the document's own.
    // The parser therefore may not take that argument from the record.
    return strcmp(e->GetName(), "renamed") == 0 && strncmp(name, "o-", 2) == 0;
  }
};

}  // namespace

TEST(WbXmlParser, RecordsAHandlerRenamedAreNeitherLeakedNorFreedTwice) {
  // Taken before the parser exists. The inner scope destroys the parser ahead of the second count,
  // so whatever it still holds then is a leak.
  int before = MemTestLeakWalk([](const MemLiveBlock*, void*) -> BOOL { return TRUE; }, nullptr);
  {
    std::string doc = Agreements(20);
    CMWbXmlParser parser;
    // From the second round on, the parser reuses records that were given names in the round
    // before, which is where a stale pointer would be freed again.
    for (int round = 0; round < 3; round++) {
      WbRenamer h;
      CMXmlSourceBuffer src(doc.data(), (unsigned)doc.size(), TRUE);
      EXPECT_TRUE(parser.StartParse(&src, &h, nullptr)) << XmlParserErrorName(parser.GetError());
      // One rights element plus three elements in each of 20 agreements makes 61 starts.
      EXPECT_EQ(h.starts, 1 + 20 * 3) << round;
    }
  }
  EXPECT_EQ(MemTestLeakWalk([](const MemLiveBlock*, void*) -> BOOL { return TRUE; }, nullptr),
            before);
}

TEST(WbXmlParser, DtdTableLookups) {
  CMWbXmlDtdTable t;
  // Before any table is loaded the id is 1, which WBXML reserves for an unknown public identifier.
  EXPECT_EQ(t.GetPublicId(), 1u);
  EXPECT_FALSE(t.LoadDtdTable(0, ""));
  EXPECT_FALSE(t.LoadDtdTable(0x0F, nullptr));
  ASSERT_TRUE(t.LoadDtdTable(0x0E, nullptr));
  const char* text;
  // The kind of reference selects the table, so tags, attribute starts and attribute values each
  // have a number range of their own.
  ASSERT_TRUE(t.GetTokenC2T(REF_TAG, 0x17, &text));
  EXPECT_STREQ(text, "o-dd:interval");
  ASSERT_TRUE(t.GetTokenC2T(REF_ATTRSTART, 0x07, &text));
  EXPECT_STREQ(text, "xmlns:ds");
  ASSERT_TRUE(t.GetTokenC2T(REF_ATTRVALUE, 0x87, &text));
  EXPECT_STREQ(text, "http://www.w3.org/2000/09/xmldsig#/");
  // 0x17 is the last tag code of the page, so 0x18 is the first one refused.
  EXPECT_FALSE(t.GetTokenC2T(REF_TAG, 0x18, &text));
  // Page 0 is the only page accepted of the two tried, which matches the code-page error in the
  // table of malformed documents.
  EXPECT_FALSE(t.ChangePage(REF_TAG, 1));
  EXPECT_TRUE(t.ChangePage(REF_TAG, 0));
}

// ---- Against the wbxml tools ------------------------------------------------------------

// The tree a text parse gives, without prefixes and namespace declarations:
// xml2wbxml reads the source with namespace processing and keeps only
// local names.
static std::vector<std::string> StripPrefixes(const std::vector<std::string>& events) {
  std::vector<std::string> out;
  // Takes a copy of each event, because the text is edited in place.
  for (std::string e : events) {
    if (e[0] == 'S' || e[0] == 'E') {
      size_t colon = e.find(':');
      size_t space = e.find(' ', 2);
      // The colon counts as a prefix mark only when it comes before the first space, so one inside
      // an attribute is left alone: "E o-dd:uid" becomes "E uid". Text events such as "T cid:a@b"
      // never get here.
      if (colon != std::string::npos && (space == std::string::npos || colon < space)) {
        e = e.substr(0, 2) + e.substr(colon + 1);
      }
    }
    if (e[0] == 'X') continue;
    if (e[0] == 'S') {
      size_t x = e.find(" xmlns");
      // Cuts everything from the first namespace declaration to the end, so it suits only elements
      // without other attributes behind it.
      if (x != std::string::npos) e = e.substr(0, x);
    }
    out.push_back(e);
  }
  return out;
}

TEST(WbXmlPeer, DocumentsMadeByXml2wbxmlParseToTheSourceTree) {
  std::string tool = RequireProgram("xml2wbxml");
  ASSERT_FALSE(tool.empty());
// A macro, because the compiler joins adjacent string literals; a variable could not be placed in
// the middle of them.
#define NS                                                                                 \
  " xmlns:o-ex=\"http://odrl.net/1.1/ODRL-EX\" xmlns:o-dd=\"http://odrl.net/1.1/ODRL-DD\"" \
  " xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#/\""
  // Written without white space between the tags, so neither side has blank text events to
  // reconcile.
  const char* kDocs[] = {
      "<o-ex:rights" NS
      "><o-ex:context><o-dd:version>1.0</o-dd:version></o-ex:context>"
      "<o-ex:agreement><o-ex:asset><o-ex:context><o-dd:uid>cid:a@b</o-dd:uid></o-ex:context>"
      "<ds:KeyInfo><ds:KeyValue>AAAA</ds:KeyValue></ds:KeyInfo></o-ex:asset>"
      "<o-ex:permission><o-dd:play><o-ex:constraint><o-dd:count>3</o-dd:count>"
      "</o-ex:constraint></o-dd:play><o-dd:display/></o-ex:permission></o-ex:agreement>"
      "</o-ex:rights>",
      "<o-ex:rights" NS
      "><o-ex:agreement><o-ex:permission><o-dd:print><o-ex:constraint>"
      "<o-dd:datetime><o-dd:start>2020-01-01T00:00:00</o-dd:start><o-dd:end>2021-01-01T00:00:00"
      "</o-dd:end></o-dd:datetime><o-dd:interval>P30D</o-dd:interval></o-ex:constraint>"
      "</o-dd:print><o-dd:execute/></o-ex:permission></o-ex:agreement></o-ex:rights>",
  };
  int i = 0;
  for (const char* body : kDocs) {
    // The DOCTYPE is added only for the tool, which picks the public id from it. The text parser
    // below gets the bare body.
    std::string xml = std::string(
                          "<?xml version=\"1.0\"?>\n<!DOCTYPE o-ex:rights PUBLIC "
                          "\"-//OMA//DTD DRMREL 1.0//EN\" \"http://x/drmrel10.dtd\">\n") +
                      body;
    std::string in = TempPath("src" + std::to_string(i) + ".xml");
    std::string out = TempPath("src" + std::to_string(i) + ".wbxml");
    WriteFile(in, xml);
    ASSERT_EQ(RunCommand(tool + " -o " + out + " " + in + " 2>&1", nullptr), 0);
    std::string wb = ReadFile(out);
    // Also makes sure that the byte at index 1 exists before it is read.
    ASSERT_GT(wb.size(), 4u);
    EXPECT_EQ(wb[1], 0x0E);  // the rights expression public id
    ParseResult bin = ParseWbxml(wb);
    ASSERT_TRUE(bin.ok) << XmlParserErrorName(bin.error);
    ParseResult text = ParseText(body, true);
    ASSERT_TRUE(text.ok);
    EXPECT_EQ(StripPrefixes(bin.events), StripPrefixes(text.events));
    i++;
  }
}

TEST(WbXmlPeer, TokenDocumentsReadTheSameAsWbxml2xmlReadsThem) {
  std::string tool = RequireProgram("wbxml2xml");
  ASSERT_FALSE(tool.empty());
  // Uses every tag code from 0x05 to 0x17 once, along with the three attribute starts and the
  // value tokens 0x85 to 0x87, so a wrong entry in the table shows up as a difference from the
  // tool.
  std::string doc =
      kHeader + B({0xC5, 0x05, 0x85, 0x06, 0x86, 0x07, 0x87, 0x01,        // rights
                   0x46, 0x47, 0x03, '1',  '.',  '0',  0x00, 0x01, 0x01,  // context
                   0x49, 0x4A, 0x48, 0x03, 'c',  'i',  'd',  0x00, 0x01, 0x01, 0x4B, 0x4C, 0x03,
                   'A',  'A',  0x00, 0x01, 0x01, 0x01, 0x4D, 0x4E, 0x52, 0x53, 0x03, '3',  0x00,
                   0x01, 0x54, 0x55, 0x03, 'a',  0x00, 0x01, 0x56, 0x03, 'b',  0x00, 0x01, 0x57,
                   0x03, 'c',  0x00, 0x01, 0x01, 0x01, 0x01, 0x0F, 0x10, 0x11, 0x01, 0x01});
  std::string in = TempPath("tok.wbxml");
  std::string out = TempPath("tok.xml");
  WriteFile(in, doc);
  ASSERT_EQ(RunCommand(tool + " -o " + out + " " + in + " 2>&1", nullptr), 0);
  // The tool's output is XML, so the text parser turns it into events of the same form as ours.
  ParseResult peer = ParseText(ReadFile(out), true);
  ASSERT_TRUE(peer.ok) << XmlParserErrorName(peer.error);
  ParseResult ours = ParseWbxml(doc);
  ASSERT_TRUE(ours.ok) << XmlParserErrorName(ours.error);
  std::vector<std::string> a, b;
  for (auto& e : peer.events) {
    // Only the tree is compared: X events are dropped on both sides, and Y events on the side that
    // was read from text.
    if (e[0] != 'X' && e[0] != 'Y') a.push_back(e);
  }
  for (auto& e : ours.events) {
    if (e[0] != 'X') b.push_back(e);
  }
  // Prefixes and namespace declarations stay in this time, so attribute names, values and order
  // have to agree as well.
  EXPECT_EQ(a, b);
}
