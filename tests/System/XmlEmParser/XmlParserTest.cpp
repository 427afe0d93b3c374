// Tests of the text XML parser: events and spans, trimming and references,
// the prolog and misc rules, error codes of malformed documents, name
// replacement, identifier capture, nested handlers, the depth bound, and
// clean failure when any allocation fails.
#include <gtest/gtest.h>

#include <string>

#include "MemTestHooks.h"
#include "XmlTestSupport.h"

using namespace xmltest;

namespace {
// The memory manager is created once per test process.
class MemEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { ASSERT_TRUE(MemDispatch(DLL_CREATE, 0, 0, nullptr)); }
};
// Registering in a static initializer puts the environment in place before the tests are run.
// GoogleTest owns the object from here and deletes it, so nothing else may.
const ::testing::Environment* const g_memEnv =
    ::testing::AddGlobalTestEnvironment(new MemEnvironment());

// Counts the live blocks by a walk whose visitor accepts every block. The tests compare two
// counts, because blocks they did not make can be live as well.
int LiveBlocks() {
  return MemTestLeakWalk([](const MemLiveBlock*, void*) -> BOOL { return TRUE; }, nullptr);
}
}  // namespace

TEST(XmlParser, EventsOfASmallDocument) {
  ParseResult r = ParseText(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE a>\n<!--c1-->\n"
      "<a x=\"1\" y='2'><b/>t<![CDATA[<raw>]]><?pi data?></a>\n<!--end-->",
      true);
  ASSERT_TRUE(r.ok) << r.error;
  // The "-" stands for the absent standalone value, and <b/> gives a start and an end event. The
  // line feeds between the parts give no event.
  std::vector<std::string> want = {"X 1.0|UTF-8|-", "Y a", "C c1", "S a x=1 y=2",
                                   "S b",           "E b", "T t",  "D <raw>",
                                   "P pi|data",     "E a", "C end"};
  EXPECT_EQ(r.events, want);
}

TEST(XmlParser, SpansGiveTheExactSourceOfEachElement) {
  std::string doc = "<r><a k=\"v\">x<b/></a> <c></c ></r>";
  CMXmlParser parser;
  CMXmlSourceBuffer src(doc.data(), (unsigned)doc.size(), FALSE);
  Recorder rec;
  rec.withSpans = true;
  ASSERT_TRUE(parser.StartParse(&src, &rec, nullptr));
  std::vector<std::string> texts;
  // Spans arrive when an element ends, so inner elements come before the ones around them and the
  // root is last. The end offset is inclusive, hence the + 1, and takes in the space of "</c >".
  for (auto s : rec.spans) texts.push_back(doc.substr(s.first, s.second - s.first + 1));
  std::vector<std::string> want = {"<b/>", "<a k=\"v\">x<b/></a>", "<c></c >", doc};
  EXPECT_EQ(texts, want);
}

TEST(XmlParser, EndTagDifferingOnlyInCaseCloses) {
  EXPECT_TRUE(ParseText("<Root><a></A></ROOT>").ok);
}

TEST(XmlParser, QuotesInsideOtherQuotesAreKept) {
  ParseResult r = ParseText("<a x='say \"hi\"' y=\"it's\"/>");
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.events[0], "S a x=say \"hi\" y=it's");
}

TEST(XmlParser, TrimmingAndReferencesInCharacterData) {
  ParseResult on = ParseText("<a> &lt;b&gt; </a>", true);
  ASSERT_TRUE(on.ok);
  EXPECT_EQ(on.events[1], "T <b>");
  // Reference names match in either case, so "&GT;" counts as "&gt;"; without trimming the outer
  // spaces stay.
  ParseResult off = ParseText("<a> &lt;b&GT; </a>", false);
  ASSERT_TRUE(off.ok);
  EXPECT_EQ(off.events[1], "T  <b> ");
  // The other predefined references and numeric ones are replaced too.
  ParseResult num = ParseText("<a>&#65;&apos;&AMP;&quot;</a>", true);
  ASSERT_TRUE(num.ok);
  EXPECT_EQ(num.events[1], "T A'&\"");
  // White space only: no callback with trimming on.
  ParseResult ws = ParseText("<a> \n\t<b/> </a>", true);
  ASSERT_TRUE(ws.ok);
  EXPECT_EQ(ws.events.size(), 4u);
}

TEST(XmlParser, AttributeReferences) {
  ParseResult r = ParseText("<a x=\"&quot;&LT;&amp;&gt;&#x2F;\"/>");
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.events[0], "S a x=\"<&>/");
}

// Each reference as character data and as an attribute value: what the
// handler gets. A reference to a character no document may hold, or one
// that is not written as XML writes it, stays as it stands.
TEST(XmlParser, CharacterReferences) {
  struct Case {
    const char* ref;
    const char* text;
  };
  const Case kCases[] = {
      {"&#65;", "A"},
      {"&#x41;", "A"},
      {"&#x0041;", "A"},
      {"&#000065;", "A"},
      {"&#xe9;", "\xC3\xA9"},
      {"&#233;", "\xC3\xA9"},
      {"&#x20AC;", "\xE2\x82\xAC"},
      {"&#x1F600;", "\xF0\x9F\x98\x80"},
      {"&#x10FFFF;", "\xF4\x8F\xBF\xBF"},
      {"&#9;", "\t"},
      {"&#xA;", "\n"},
      {"&apos;", "'"},
      {"&Apos;", "'"},
      {"&quot;", "\""},
      {"&#0;", "&#0;"},
      {"&#x1F;", "&#x1F;"},
      {"&#xD800;", "&#xD800;"},
      {"&#xFFFE;", "&#xFFFE;"},
      {"&#x110000;", "&#x110000;"},
      {"&#99999999999;", "&#99999999999;"},
      {"&#X41;", "&#X41;"},
      {"&#65", "&#65"},
      {"&#;", "&#;"},
      {"&#x;", "&#x;"},
      {"&#6a;", "&#6a;"},
      {"&nbsp;", "&nbsp;"},
      {"&", "&"},
  };
  // The x and y around the reference keep trimming out of the result and show that exactly its own
  // characters are replaced. For "&#65" the y follows the digits directly, so the missing
  // semicolon leaves the whole "&#65y" as text.
  for (const Case& c : kCases) {
    ParseResult text = ParseText(std::string("<a>x") + c.ref + "y</a>");
    ASSERT_TRUE(text.ok) << c.ref;
    EXPECT_EQ(text.events[1], std::string("T x") + Esc(c.text) + "y") << c.ref;
    ParseResult attr = ParseText(std::string("<a v='x") + c.ref + "y'/>");
    ASSERT_TRUE(attr.ok) << c.ref;
    EXPECT_EQ(attr.events[0], std::string("S a v=x") + Esc(c.text) + "y") << c.ref;
  }
  // A reference is replaced once: "&amp;#65;" is the text "&#65;".
  ParseResult once = ParseText("<a>&amp;#65;&#38;amp;</a>");
  // Likewise "&#38;" gives "&", and the "amp;" behind it is not read again as part of a reference.
  ASSERT_TRUE(once.ok);
  EXPECT_EQ(once.events[1], "T &#65;&amp;");
}

// A value is judged after its references are replaced: "&quot;'" becomes a double and a single
// quote. A later attribute may not hold both kinds, while the first one may.
TEST(XmlParser, SecondAttributeFollowsTheValueRules) {
  // Both quote kinds in the first attribute are accepted...
  EXPECT_TRUE(ParseText("<a x='&quot;&apos;' y=\"'&quot;\"/>").ok == false);
  ParseResult first = ParseText("<a x='\"&quot;x&apos;'/>");
  EXPECT_TRUE(first.ok);
  ParseResult firstBoth = ParseText("<a x=\"&quot;'\"/>");
  EXPECT_TRUE(firstBoth.ok);
  // ...the same value in a later attribute is ERROR_ATTRIBUTE.
  ParseResult second = ParseText("<a y=\"1\" x=\"&quot;'\"/>");
  EXPECT_FALSE(second.ok);
  EXPECT_EQ(second.error, ERROR_ATTRIBUTE);
}

TEST(XmlParser, PrologAndMiscRules) {
  EXPECT_TRUE(ParseText("<!--c--><?xml version='1.0'?><a/>").ok);
  ParseResult second = ParseText("<a/><b/>");
  EXPECT_EQ(second.error, ERROR_UNEXPECTED_TAGTYPE);
  ParseResult dtdInside = ParseText("<a><!DOCTYPE a></a>");
  EXPECT_EQ(dtdInside.error, ERROR_UNEXPECTED_TAGTYPE);
  // A 0 byte ends the document.
  std::string withNul("<a/>\0<b/>", 9);
  // Without the 0 byte, <b/> would be a second root and fail. The length 9 is given because a
  // plain C string would stop at the 0.
  EXPECT_TRUE(ParseText(withNul).ok);
  // Here the 0 byte cuts off the end tag, so a is still open when the document ends.
  std::string nulInside("<a>\0</a>", 8);
  EXPECT_EQ(ParseText(nulInside).error, ERROR_UNEXPECTED_EOF);
}

struct MalformedCase {
  const char* doc;
  int error;
};

TEST(XmlParser, MalformedDocumentsFailWithTheirCodes) {
  static const MalformedCase kCases[] = {
      {"", ERROR_UNEXPECTED_EOF},
      {"<a>", ERROR_UNEXPECTED_EOF},
      {"<a><b></a>", ERROR_ETAG_NAME_MISMATCH},
      {"<a x=1/>", ERROR_INVALID_CHAR_INQUOTED},
      {"<a x=\"<\"/>", ERROR_INVALID_CHAR_INQUOTED},
      {"<a x \"1\"/>", ERROR_ATTR_EQUAL_MISSING},
      {"<a x=\"1\"/ >", ERROR_UNEXPECTED_TAGCHAR},
      {"<1a/>", ERROR_INVALID_NAMESTRING},
      {"text<a/>", ERROR_UNEXPECTED_TAGTYPE},
      {"<a/>text", ERROR_UNEXPECTED_TAGTYPE},
      {"<!x><a/>", ERROR_UNEXPECTED_TAGTYPE},
      {"<?xml encoding='x'?><a/>", ERROR_XMLDECL},
      {"<?xml version='1.0' bogus='x'?><a/>", ERROR_XMLDECL},
      {"<?xml version '1.0'?><a/>", ERROR_ATTR_EQUAL_MISSING},
      {"<a><!-- \x01 --></a>", ERROR_INVALID_CHARSTRING},
      {"<a><![CDATA[x</a>", ERROR_UNEXPECTED_EOF},
      {"<a><![CDAT[x]]></a>", ERROR_UNEXPECTED_TAGCHAR},
      {"<a>text", ERROR_UNEXPECTED_EOF},
      {"<a><?xml version='1.0'?></a>", ERROR_UNEXPECTED_TAGTYPE},
  };
  for (const auto& c : kCases) {
    ParseResult r = ParseText(c.doc);
    EXPECT_FALSE(r.ok) << c.doc;
    EXPECT_EQ(r.error, c.error) << c.doc << " gave " << XmlParserErrorName(r.error);
  }
}

TEST(XmlParser, ErrorHandlerHearsEveryFailureOnce) {
  struct Err : CMXmlParserErrorHandler {
    std::vector<int> codes;
    bool FatalError(EMXmlParserError code) override {
      codes.push_back(code);
      return FALSE;
    }
  } err;
  CMXmlParser parser;
  std::string doc = "<a><b></c></a>";
  CMXmlSourceBuffer src(doc.data(), (unsigned)doc.size(), FALSE);
  Recorder rec;
  EXPECT_FALSE(parser.StartParse(&src, &rec, &err));
  EXPECT_EQ(err.codes, std::vector<int>{ERROR_ETAG_NAME_MISMATCH});
  EXPECT_EQ(parser.GetError(), ERROR_ETAG_NAME_MISMATCH);
  // The first error stays until it is reset.
  std::string ok = "<a/>";
  src.SetDocument(ok.data(), (unsigned)ok.size(), FALSE);
  CMXmlSourceBuffer src2(ok.data(), (unsigned)ok.size(), FALSE);
  // The parse succeeds while GetError still gives the old code, so success has to be read from the
  // return value, not from GetError.
  EXPECT_TRUE(parser.StartParse(&src2, &rec, &err));
  EXPECT_EQ(parser.GetError(), ERROR_ETAG_NAME_MISMATCH);
  parser.ResetError();
  EXPECT_EQ(parser.GetError(), ERROR_NONE);
}

TEST(XmlParser, CallbackReturningFalseStopsWithContentsError) {
  struct Stop : Recorder {
    bool OnStartElement(const char* n, CMXmlAttribute* a, CMXmlElement* e) override {
      // Records the event before the refusal, so "S b" is the last entry: neither the end of b nor
      // c is reported.
      Recorder::OnStartElement(n, a, e);
      return strcmp(n, "b") != 0;
    }
  } rec;
  CMXmlParser parser;
  std::string doc = "<a><b/><c/></a>";
  CMXmlSourceBuffer src(doc.data(), (unsigned)doc.size(), FALSE);
  EXPECT_FALSE(parser.StartParse(&src, &rec, nullptr));
  EXPECT_EQ(parser.GetError(), ERROR_GENERAL_CONTENTS);
  EXPECT_EQ(rec.events.back(), "S b");
  // The handler's link to the parser is cleared after a failed parse too, so the handler is not
  // left pointing at the parser.
  EXPECT_EQ(rec.m_pParser, nullptr);
}

TEST(XmlParser, ReplacementTableClosesUnderTheOtherName) {
  CMXmlParser parser;
  EXPECT_FALSE(parser.SetReplacementTable(2));
  EXPECT_FALSE(parser.SetReplacementTable(-2));
  // The table lets mac and ds:Signature close each other in either direction, and the document
  // uses both. With REP_UNDEFINE the same text is a name mismatch.
  ASSERT_TRUE(parser.SetReplacementTable(REP_ROAP_ROPAYLOAD));
  std::string doc = "<r><mac>x</ds:Signature><ds:Signature></mac></r>";
  CMXmlSourceBuffer src(doc.data(), (unsigned)doc.size(), FALSE);
  Recorder rec;
  EXPECT_TRUE(parser.StartParse(&src, &rec, nullptr));
  ASSERT_TRUE(parser.SetReplacementTable(REP_UNDEFINE));
  CMXmlSourceBuffer src2(doc.data(), (unsigned)doc.size(), FALSE);
  EXPECT_FALSE(parser.StartParse(&src2, &rec, nullptr));
  EXPECT_EQ(parser.GetError(), ERROR_ETAG_NAME_MISMATCH);
}

TEST(XmlParser, IdentifierAttributesAreCapturedWithTheirSpans) {
  CMXmlParser parser;
  CMXmlElementStack ids;
  // The storage has to be set before the parse. An entry's m_name holds the value of the
  // identifier attribute, not the element name, while its span covers the whole element. Id,
  // o-ex:ID and id are all captured.
  parser.SetIdStorage(&ids);
  std::string doc = "<r><a Id=\"one\">x</a><b o-ex:ID='two'/><c id=\"three\"></c></r>";
  CMXmlSourceBuffer src(doc.data(), (unsigned)doc.size(), FALSE);
  Recorder rec;
  ASSERT_TRUE(parser.StartParse(&src, &rec, nullptr));
  std::vector<std::string> got;
  // Top is the newest entry, so the walk gives these elements in reverse order of the document.
  for (CMXmlElement* e = ids.Top(); e != nullptr; e = e->m_pNext) {
    got.push_back(std::string(e->m_name) + "=" + doc.substr(e->m_start, e->m_end - e->m_start + 1));
  }
  std::vector<std::string> want = {"three=<c id=\"three\"></c>", "two=<b o-ex:ID='two'/>",
                                   "one=<a Id=\"one\">x</a>"};
  EXPECT_EQ(got, want);
}

namespace {
// Hands the content of every <sub> element to an inner recorder.
struct Outer : Recorder {
  Recorder inner;
  bool OnStartElement(const char* n, CMXmlAttribute* a, CMXmlElement* e) override {
    Recorder::OnStartElement(n, a, e);
    // ParseElementContent runs inside the start callback and reads up to the end of sub with the
    // inner handler. Its result is returned, so a failed nested parse stops the outer one as well.
    if (strcmp(n, "sub") == 0) return ParseElementContent(&inner, nullptr, nullptr, nullptr);
    return TRUE;
  }
};
}  // namespace

TEST(XmlParser, NestedHandlerReceivesTheElementContent) {
  CMXmlParser parser;
  std::string doc = "<r><sub><x>1</x><y/></sub><z/></r>";
  CMXmlSourceBuffer src(doc.data(), (unsigned)doc.size(), FALSE);
  Outer outer;
  ASSERT_TRUE(parser.StartParse(&src, &outer, nullptr)) << parser.GetError();
  std::vector<std::string> wantOuter = {"S r", "S sub", "E sub", "S z", "E z", "E r"};
  std::vector<std::string> wantInner = {"S sub", "S x", "T 1", "E x", "S y", "E y", "E sub"};
  EXPECT_EQ(outer.events, wantOuter);
  EXPECT_EQ(outer.inner.events, wantInner);
  // On an empty element the nested parse is refused.
  std::string empty = "<r><sub/></r>";
  CMXmlSourceBuffer src2(empty.data(), (unsigned)empty.size(), FALSE);
  Outer outer2;
  EXPECT_FALSE(parser.StartParse(&src2, &outer2, nullptr));
  EXPECT_EQ(parser.GetError(), ERROR_GENERAL_CONTENTS);
  // Without a parser there is nothing to parse with.
  Recorder lone;
  EXPECT_FALSE(lone.ParseElementContent(&lone, nullptr, nullptr, nullptr));
}

TEST(XmlParser, DeepNestingFailsWithTheDepthErrorNotACrash) {
  const int depth = 100000;
  std::string doc;
  doc.reserve(depth * 7 + 8);
  for (int i = 0; i < depth; i++) doc += "<a>";
  for (int i = 0; i < depth; i++) doc += "</a>";
  ParseResult r = ParseText(doc);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error, XML_DEPTH_ERROR);
  // The deepest accepted document still parses.
  std::string ok;
  // The bound is inclusive: exactly XML_PARSER_MAX_DEPTH open elements still pass.
  for (int i = 0; i < XML_PARSER_MAX_DEPTH; i++) ok += "<a>";
  for (int i = 0; i < XML_PARSER_MAX_DEPTH; i++) ok += "</a>";
  EXPECT_TRUE(ParseText(ok).ok);
}

TEST(XmlParser, EveryFailedAllocationFailsCleanly) {
  std::string doc =
      "<?xml version='1.0'?><!DOCTYPE r><!--c--><r a='1' b=\"2\"><x Id='i'>t &amp; u</x>"
      "<![CDATA[d]]><?p q?><y/></r>";
  int before = LiveBlocks();
  int failures = 0;
  // Lets the n-th allocation of the parse fail, with n going up from 1, until a run ends before
  // the failure is reached. That run shows the parse makes fewer than n allocations, so each one
  // has been tried.
  for (int n = 1; n < 200; n++) {
    // Parser, storage, source and recorder are built before the failure is armed, so it can only
    // hit what runs during StartParse. The two on the heap are deleted in each round, or they
    // would count as live at the end.
    CMXmlParser* parser = new CMXmlParser();
    CMXmlElementStack* ids = new CMXmlElementStack();
    ASSERT_NE(parser, nullptr);
    parser->SetIdStorage(ids);
    CMXmlSourceBuffer src(doc.data(), (unsigned)doc.size(), FALSE);
    Recorder rec;
    MemTestFailAllocation(n);
    bool ok = parser->StartParse(&src, &rec, nullptr);
    // A pending count of 0 means the failure was used up. It has to be read before the next call,
    // which disarms the injection and would lose the answer.
    bool injected = MemTestPendingFailure() == 0;
    MemTestFailAllocation(0);
    if (injected) {
      failures++;
      EXPECT_FALSE(ok) << n;
      EXPECT_EQ(parser->GetError(), ERROR_GENERAL_MEMORY) << n;
    } else {
      EXPECT_TRUE(ok);
      delete ids;
      delete parser;
      break;
    }
    delete ids;
    delete parser;
  }
  // The string arena, records, the text buffer and the identifier storage.
  EXPECT_GE(failures, 6);
  EXPECT_EQ(LiveBlocks(), before);
}

TEST(XmlParser, ParserIsReusableAndKeepsNoHandlerNodes) {
  CMXmlParser parser;
  // The first parse leaves the parser's recycled records and scratch buffer;
  // after that, reuse must not grow anything.
  {
    std::string doc = "<a>first</a>";
    CMXmlSourceBuffer src(doc.data(), (unsigned)doc.size(), FALSE);
    Recorder rec;
    ASSERT_TRUE(parser.StartParse(&src, &rec, nullptr));
  }
  int before = LiveBlocks();
  for (int i = 0; i < 50; i++) {
    std::string doc = "<a>" + std::to_string(i) + "</a>";
    CMXmlSourceBuffer src(doc.data(), (unsigned)doc.size(), FALSE);
    Recorder rec;
    ASSERT_TRUE(parser.StartParse(&src, &rec, nullptr));
  }
  EXPECT_EQ(LiveBlocks(), before);
}

TEST(XmlParser, SourceBufferRules) {
  const char doc[] = "ab\0cd";
  CMXmlSourceBuffer s(doc, 5, FALSE);
  EXPECT_EQ(s.GetCh(), 'a');
  // One character has been read, so going back 2 would pass the start of the buffer. Skip(1) then
  // moves to offset 2, the 0 byte.
  EXPECT_FALSE(s.RollBack(2));
  EXPECT_TRUE(s.Skip(1));
  EXPECT_TRUE(s.IsEOF());  // the 0 byte ends a text document
  CMXmlSourceBuffer w(doc, 5, TRUE);
  EXPECT_TRUE(w.Skip(2));
  EXPECT_FALSE(w.IsEOF());
  // The position is 2 with 3 bytes left, so 4 is refused. Added to the position, 0xFFFFFFFF would
  // wrap to 1 in 32 bits and look valid, so a bounds check must not rely on that sum.
  EXPECT_FALSE(w.Skip(4));
  EXPECT_FALSE(w.Skip(0xFFFFFFFFu));
  char out[8];
  // Get takes inclusive offsets from the start of the document, whatever the position, and adds a
  // terminator: 3 to 4 needs 3 bytes of room.
  EXPECT_TRUE(w.Get(out, 3, 4));
  EXPECT_STREQ(out, "cd");
  EXPECT_FALSE(w.Get(out, 4, 5));
  EXPECT_FALSE(w.Get(out, 2, 1));
  EXPECT_FALSE(w.Get(nullptr, 0, 1));
  const char wb[] = "\x03\x01";
  CMXmlSourceBuffer d(wb, 2, FALSE);
  // DetectWbxml decides from the content and overrides the constructor flag both ways: 0x03 or
  // 0xC5 in front turns it on, "<" turns it off.
  d.DetectWbxml();
  EXPECT_TRUE(d.IsWbXml());
  const char hi[] = "\xC5";
  CMXmlSourceBuffer h(hi, 1, FALSE);
  h.DetectWbxml();
  EXPECT_TRUE(h.IsWbXml());
  const char txt[] = "<a/>";
  CMXmlSourceBuffer t(txt, 4, TRUE);
  t.DetectWbxml();
  EXPECT_FALSE(t.IsWbXml());
  CMXmlSource base;
  EXPECT_TRUE(base.IsEOF());
  EXPECT_EQ(base.GetCh(), 0);
}

TEST(XmlParser, ElementStackAndAttributeList) {
  CMXmlElementStack st;
  CMXmlElement* e = nullptr;
  EXPECT_FALSE(st.Pop(&e));
  ASSERT_TRUE(st.Push("a", 1, 2));
  ASSERT_TRUE(st.Push(nullptr, 3, 4));
  // An entry pushed without a name takes the name of the one below it: the top is the entry from 3
  // to 4, as the Pop shows, yet its name is "a".
  EXPECT_STREQ(st.Top()->m_name, "a");
  // A refused Pop removes nothing, so the next one still gets the newest entry.
  EXPECT_FALSE(st.Pop(nullptr));
  ASSERT_TRUE(st.Pop(&e));
  EXPECT_EQ(e->m_start, 3u);
  delete e;

  // SortAdd keeps name order and drops an exact duplicate.
  CMXmlAttribute* head = new CMXmlAttribute("b", "1");
  // The head can change, as it does when "a" goes before "b", so the result must be stored. "B"
  // with "1" equals "b" with "1" because case is ignored in names, and it is dropped.
  head = head->SortAdd(new CMXmlAttribute("d", "1"));
  head = head->SortAdd(new CMXmlAttribute("c", "1"));
  head = head->SortAdd(new CMXmlAttribute("B", "1"));
  head = head->SortAdd(new CMXmlAttribute("a", "1"));
  std::string order;
  for (CMXmlAttribute* a = head; a != nullptr; a = a->GetNext()) order += a->GetName();
  EXPECT_EQ(order, "abcd");
  EXPECT_EQ(head->Find("C", nullptr)->GetName(), std::string("c"));
  EXPECT_EQ(head->Find(nullptr, nullptr), nullptr);
  // Add appends behind the last attribute, which is why "ok" ends the order checked below. The
  // refused calls add nothing.
  EXPECT_EQ(head->Add("ok", "v"), CMXmlAttribute::ERROR_NONE);
  EXPECT_EQ(head->Add("9bad", "v"), CMXmlAttribute::ERROR_PARAM);
  EXPECT_EQ(head->Add("n", "<"), CMXmlAttribute::ERROR_PARAM);
  EXPECT_EQ(head->Add(nullptr, "v"), CMXmlAttribute::ERROR_PARAM);
  EXPECT_EQ(head->Set("x", "'\""), CMXmlAttribute::ERROR_PARAM);
  // SetNext hangs the former rest behind the new attribute's chain.
  CMXmlAttribute* chain = new CMXmlAttribute("p", "1");
  chain->SetTail(new CMXmlAttribute("q", "1"));
  head->SetNext(chain);
  order.clear();
  for (CMXmlAttribute* a = head; a != nullptr; a = a->GetNext()) order += a->GetName();
  EXPECT_EQ(order, "apqbcdok");
  head->SetNext(nullptr);
  EXPECT_EQ(head->GetNext(), nullptr);
  delete head;
}
