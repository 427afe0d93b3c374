// Tests of the XML generator and its output streams: validation and escaping
// of every construct, formatting, element spans, serialize mode, the stream
// limits, and generated documents re-parsed by expat and libxml2.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "XmlTestSupport.h"

using namespace xmltest;

namespace {
// A generator writing into a block stream, with the text at hand.
struct Gen {
  // Members are destroyed in reverse order, so gen goes before the stream it was told to write to.
  // Keep out declared first.
  CMXmlOutBlock out;
  CMXmlGen gen;
  Gen() { gen.SetOutStream(&out); }
  // Returns the text written so far and leaves the stream as it is, so a test can call it again
  // after more output. An empty stream is answered first because GetDocument gives null there, and
  // a std::string must not be built from null.
  std::string Text() {
    if (out.GetDocumentSize() == 0) return "";
    char* p = out.GetDocument(nullptr);
    std::string s(p);
    XmlEmFree(p);
    return s;
  }
};
// Copies a string the library handed over and releases it. Null becomes "<null>", so an unexpected
// failure shows as a text mismatch instead of a null read.
std::string Take(char* p) {
  if (p == nullptr) return "<null>";
  std::string s(p);
  XmlEmFree(p);
  return s;
}
}  // namespace

TEST(XmlGen, DeclarationRules) {
  Gen g;
  EXPECT_TRUE(g.gen.DoXmlDecl("1.0", "UTF-8", nullptr, 0));
  EXPECT_EQ(g.Text(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
  Gen v;
  EXPECT_FALSE(v.gen.DoXmlDecl("1.1", nullptr, nullptr, 0));
  EXPECT_EQ(v.gen.GetError(), CMXmlGen::ERROR_XMLDECL_VERSION);
  Gen s;
  EXPECT_FALSE(s.gen.DoXmlDecl("1.0", nullptr, "maybe", 0));
  EXPECT_EQ(s.gen.GetError(), CMXmlGen::ERROR_XMLDECL_STANDALONE);
  EXPECT_EQ(s.Text(), "");
  // Every operation fails while an error is recorded, until it is reset.
  EXPECT_FALSE(s.gen.DoComment("x", 0));
  s.gen.ResetError();
  EXPECT_TRUE(s.gen.DoXmlDecl("1.0", nullptr, "YES", 0));
  EXPECT_EQ(s.Text(), "<?xml version=\"1.0\" standalone=\"YES\"?>");
}

// One operation that must fail, with the code it must record. op is a plain function pointer, so
// the lambdas in the table cannot capture anything.
struct GenErrorCase {
  const char* what;
  int error;
  bool (*op)(CMXmlGen&);
};

TEST(XmlGen, EveryValidationFailureHasItsCode) {
  static const GenErrorCase kCases[] = {
      {"no version", CMXmlGen::ERROR_XMLDECL_VERSION_MISSING,
       [](CMXmlGen& g) { return g.DoXmlDecl(nullptr, nullptr, nullptr, 0); }},
      {"bad encoding", CMXmlGen::ERROR_XMLDECL_ENCODING,
       [](CMXmlGen& g) { return g.DoXmlDecl("1.0", "a<b", nullptr, 0); }},
      {"quote in encoding", CMXmlGen::ERROR_XMLDECL_ENCODING,
       [](CMXmlGen& g) { return g.DoXmlDecl("1.0", "a\"b", nullptr, 0); }},
      {"no target", CMXmlGen::ERROR_PI_PITARGET_MISSING,
       [](CMXmlGen& g) { return g.DoPi(nullptr, "d", 0); }},
      {"bad target", CMXmlGen::ERROR_PI_PITARGET, [](CMXmlGen& g) { return g.DoPi("1x", "d", 0); }},
      // "<?xml d?>" would read back as an XML declaration: the target is reserved.
      {"target xml", CMXmlGen::ERROR_PI_PITARGET,
       [](CMXmlGen& g) { return g.DoPi("xml", "d", 0); }},
      {"target XmL", CMXmlGen::ERROR_PI_PITARGET, [](CMXmlGen& g) { return g.DoPi("XmL", "", 0); }},
      {"PI end in data", CMXmlGen::ERROR_PI_INSTRUCTIONS,
       [](CMXmlGen& g) { return g.DoPi("t", "a?>b", 0); }},
      {"no doctype name", CMXmlGen::ERROR_DOCTYPE_NAME_MISSING,
       [](CMXmlGen& g) { return g.DoDocType(nullptr, nullptr, 0); }},
      {"bad doctype name", CMXmlGen::ERROR_DOCTYPE_NAME,
       [](CMXmlGen& g) { return g.DoDocType("a b", nullptr, 0); }},
      {"unbalanced doctype", CMXmlGen::ERROR_DOCTYPE_DOCTYPE,
       [](CMXmlGen& g) { return g.DoDocType("a", "[<!ELEMENT a ANY>>", 0); }},
      {"no comment", CMXmlGen::ERROR_COMMENT_MISSING,
       [](CMXmlGen& g) { return g.DoComment(nullptr, 0); }},
      {"comment end", CMXmlGen::ERROR_COMMENT, [](CMXmlGen& g) { return g.DoComment("a-->", 0); }},
      {"no tag name", CMXmlGen::ERROR_STAG_NAME_MISSING,
       [](CMXmlGen& g) { return g.DoStartElement(nullptr, nullptr, FALSE, 0); }},
      {"bad tag name", CMXmlGen::ERROR_STAG_NAME,
       [](CMXmlGen& g) { return g.DoStartElement("a<", nullptr, FALSE, 0); }},
      {"bad attribute name", CMXmlGen::ERROR_ATTRIBUTE_NAME,
       [](CMXmlGen& g) {
         CMXmlAttribute a("1a", "v");
         return g.DoStartElement("a", &a, FALSE, 0);
       }},
      {"bad attribute value", CMXmlGen::ERROR_ATTRIBUTE_VALUE,
       [](CMXmlGen& g) {
         CMXmlAttribute a("x", "a<b");
         return g.DoStartElement("a", &a, FALSE, 0);
       }},
      {"no end name", CMXmlGen::ERROR_ETAG_NAME_MISSING,
       [](CMXmlGen& g) { return g.DoEndElement(nullptr, 0); }},
      {"bad end name", CMXmlGen::ERROR_ETAG_NAME,
       [](CMXmlGen& g) { return g.DoEndElement("-", 0); }},
      {"unexpected end", CMXmlGen::ERROR_ETAG_UNEXPECTED,
       [](CMXmlGen& g) { return g.DoEndElement("a", 0); }},
      {"end mismatch", CMXmlGen::ERROR_ETAG_NAME_MISMATCH,
       [](CMXmlGen& g) {
         // The start tag has to succeed: if it failed, && would skip the end tag and the case
         // would report the code of the start tag.
         return g.DoStartElement("a", nullptr, FALSE, 0) && g.DoEndElement("b", 0);
       }},
      {"no data", CMXmlGen::ERROR_CHARACTERS_DATA_MISSING,
       [](CMXmlGen& g) { return g.DoCharacters(nullptr, 0); }},
      {"CDATA end in text", CMXmlGen::ERROR_CHARACTERS_DATA,
       [](CMXmlGen& g) { return g.DoCharacters("a]]>", 0); }},
      {"byte 0xC3 in text", CMXmlGen::ERROR_CHARACTERS_DATA,
       [](CMXmlGen& g) { return g.DoCharacters("caf\xC3\xA9", 0); }},
      {"no CDATA", CMXmlGen::ERROR_CDATA_DATA_MISSING,
       [](CMXmlGen& g) { return g.DoCData(nullptr, 0); }},
      {"CDATA end in CDATA", CMXmlGen::ERROR_CDATA_DATA,
       [](CMXmlGen& g) { return g.DoCData("]]>", 0); }},
  };
  // Every case gets a fresh generator, since a recorded error would make the next operation fail
  // with the old code. The count of 1 shows that one bad call records one error.
  for (const auto& c : kCases) {
    Gen g;
    EXPECT_FALSE(c.op(g.gen)) << c.what;
    EXPECT_EQ(g.gen.GetError(), c.error) << c.what;
    EXPECT_EQ(g.gen.GetErrorCount(), 1) << c.what;
  }
}

TEST(XmlGen, EscapingOfValuesAndText) {
  Gen g;
  CMXmlAttribute a("a", "say \"x\" & y");
  ASSERT_TRUE(g.gen.DoStartElement("e", &a, FALSE, 0));
  ASSERT_TRUE(g.gen.DoCharacters("1 < 2 > 0 & done", 0));
  ASSERT_TRUE(g.gen.DoCData("<raw & stuff>", 0));
  // The end name is matched without regard to case, so "E" closes "e", and it is written as given
  // here, not as the start tag had it.
  ASSERT_TRUE(g.gen.DoEndElement("E", 0));
  EXPECT_EQ(g.Text(),
            "<e a=\"say &quot;x&quot; &amp; y\">1 &lt; 2 &gt; 0 &amp; done"
            "<![CDATA[<raw & stuff>]]></E>");
}

// In these results format 0x11 puts a line feed on both sides of a tag, and 0x13 also indents by
// the indent count times the number of open elements. Two open elements at 2 spaces give the 4
// spaces before <c>.
TEST(XmlGen, FormatLineFeedsAndIndentation) {
  Gen g;
  g.gen.SetIndentCount(2);
  ASSERT_TRUE(g.gen.DoStartElement("a", nullptr, FALSE, 255));
  ASSERT_TRUE(g.gen.DoStartElement("b", nullptr, FALSE, 255));
  unsigned before = g.out.GetDocumentSize();
  ASSERT_TRUE(g.gen.DoStartElement("c", nullptr, FALSE, 0x13));
  EXPECT_EQ(g.Text().substr(before), "\n    <c>\n");
  // The default format stands in for 0 on tags but not on character data.
  g.gen.SetDefaultFormat(0x11);
  unsigned mark = g.out.GetDocumentSize();
  ASSERT_TRUE(g.gen.DoCharacters("t", 0));
  ASSERT_TRUE(g.gen.DoEndElement("c", 0));
  EXPECT_EQ(g.Text().substr(mark), "t\n</c>\n");
  // Empty text with no format writes nothing and succeeds.
  unsigned n = g.out.GetDocumentSize();
  EXPECT_TRUE(g.gen.DoCharacters("", 0));
  EXPECT_EQ(g.out.GetDocumentSize(), n);
}

TEST(XmlGen, ElementsWholeAndBase64) {
  Gen g;
  const unsigned char bytes[5] = {1, 2, 3, 4, 5};
  // The overload with a byte count writes base64: 1, 2, 3 become "AQID" and the remaining 4, 5
  // become "BAU=", padded to four characters.
  ASSERT_TRUE(g.gen.DoElement("k", nullptr, bytes, 5, 0));
  EXPECT_EQ(g.Text(), "<k>AQIDBAU=</k>");
  Gen e;
  // The flag picks the form of an element without content. While it is TRUE, x and y come out as
  // "<x/>" and "<y/>"; once it is cleared, the call used for y gives "<z></z>".
  e.gen.SetEmptyElement(TRUE);
  ASSERT_TRUE(e.gen.DoElement("x", nullptr, (const char*)nullptr, 0));
  ASSERT_TRUE(e.gen.DoStartElement("y", nullptr, TRUE, 0));
  e.gen.SetEmptyElement(FALSE);
  ASSERT_TRUE(e.gen.DoStartElement("z", nullptr, TRUE, 0));
  ASSERT_TRUE(e.gen.DoElement("w", nullptr, "t", 0x11));
  EXPECT_EQ(e.Text(), "<x/><y/><z></z>\n<w>t</w>\n");
}

TEST(XmlGen, SerializeModeAndLastElementSpan) {
  CMXmlGen gen;
  // No output stream is set: serialize mode keeps the output inside the generator, so the calls
  // below do not fail with ERROR_OUTSTREAM_MISSING.
  gen.StartSerialize();
  ASSERT_TRUE(gen.DoXmlDecl("1.0", nullptr, nullptr, 0));
  ASSERT_TRUE(gen.DoStartElement("sig", nullptr, FALSE, 0));
  ASSERT_TRUE(gen.DoCharacters("abc", 0));
  ASSERT_TRUE(gen.DoEndElement("sig", 0));
  char buf[128];
  unsigned n = gen.Serialize(buf);
  EXPECT_EQ(n, gen.GetTotalSize());
  std::string text(buf, n);
  EXPECT_EQ(text, "<?xml version=\"1.0\"?><sig>abc</sig>");
  CMXmlElement last;
  ASSERT_TRUE(gen.GetLastElement(&last));
  EXPECT_STREQ(last.m_name, "sig");
  // m_end is the offset of the last character, not one past it. The declaration takes 0 to 20, so
  // the element runs from 21 to 34 and its length is 34 - 21 + 1 = 14.
  EXPECT_EQ(text.substr(last.m_start, last.m_end - last.m_start + 1), "<sig>abc</sig>");
  EXPECT_EQ(Take(gen.Get((int)last.m_start, (int)last.m_end)), "<sig>abc</sig>");
  EXPECT_EQ(gen.Get(5, 4), nullptr);
  EXPECT_EQ(gen.Get(0, (int)n), nullptr);
  // Printing the blocks to a stream gives the same text.
  CMXmlOutBlock out;
  gen.SetOutStream(&out);
  // With no buffer, Serialize writes to the output stream and still returns the full length.
  EXPECT_EQ(gen.Serialize(nullptr), n);
  EXPECT_EQ(Take(out.GetDocument(nullptr)), text);
  gen.EndSerialize();
  EXPECT_EQ(gen.Serialize(buf), 0u);
}

TEST(XmlGen, StreamSpansInStreamMode) {
  Gen g;
  ASSERT_TRUE(g.gen.DoStartElement("r", nullptr, FALSE, 0));
  CMXmlAttribute a("k", "v");
  // An element written as empty is finished at once, so it becomes the last element although r is
  // still open. Its span leaves out what the format adds.
  ASSERT_TRUE(g.gen.DoStartElement("e", &a, TRUE, 0x01));
  CMXmlElement last;
  ASSERT_TRUE(g.gen.GetLastElement(&last));
  EXPECT_EQ(Take(g.gen.Get((int)last.m_start, (int)last.m_end)), "<e k=\"v\"></e>");
  ASSERT_TRUE(g.gen.DoEndElement("r", 0x01));
  ASSERT_TRUE(g.gen.GetLastElement(&last));
  EXPECT_EQ(last.m_start, 0u);
  EXPECT_EQ(Take(g.gen.Get((int)last.m_start, (int)last.m_end)), g.Text());
}

TEST(XmlGen, OutBufferLimits) {
  char buf[10];
  CMXmlOutBuffer out(buf, sizeof(buf));
  // Print writes what fits and returns that count, here 10 of 12 characters; once the buffer is
  // full it returns -1. No byte is kept back for a terminator.
  EXPECT_EQ(out.Print("0123456789AB"), 10);
  EXPECT_EQ(out.GetDocumentSize(), 10u);
  EXPECT_EQ(out.Print('x'), -1);
  EXPECT_EQ(Take(out.Get(2, 4)), "234");
  EXPECT_EQ(out.Get(4, 2), nullptr);
  EXPECT_EQ(out.Get(0, 10), nullptr);
  EXPECT_EQ(out.Print((const char*)nullptr), -1);
  EXPECT_FALSE(out.IsAvailable(1));
  EXPECT_EQ(out.SetDocumentBuffer(buf, 4), buf);
  EXPECT_TRUE(out.IsAvailable(4));
  EXPECT_FALSE(out.IsAvailable(5));
  // The generator asks for room first and writes nothing that does not fit.
  CMXmlGen gen;
  gen.SetOutStream(&out);
  // "<abcd>" needs 6 bytes and the buffer has 4. Print on its own would cut the text short; the
  // generator refuses the whole tag.
  EXPECT_FALSE(gen.DoStartElement("abcd", nullptr, FALSE, 0));
  EXPECT_EQ(gen.GetError(), CMXmlGen::ERROR_OUTSTREAM_OVERFLOW);
  EXPECT_EQ(out.GetDocumentSize(), 0u);
  CMXmlGen noStream;
  EXPECT_FALSE(noStream.DoComment("x", 0));
  EXPECT_EQ(noStream.GetError(), CMXmlGen::ERROR_OUTSTREAM_MISSING);
  EXPECT_EQ(noStream.GetTotalSize(), 0u);
}

TEST(XmlGen, OutBlockAcrossBlocks) {
  CMXmlOutBlock out;
  ASSERT_TRUE(out.SetBlockSize(4));
  EXPECT_EQ(out.GetDocument(nullptr), nullptr);
  EXPECT_EQ(out.Print("abcdefghij"), 10);
  EXPECT_FALSE(out.SetBlockSize(8));
  EXPECT_EQ(out.Print('k'), 1);
  EXPECT_EQ(out.GetDocumentSize(), 11u);
  EXPECT_EQ(Take(out.GetDocument(nullptr)), "abcdefghijk");
  // Offsets count through the whole document. With blocks of 4, offset 3 ends the first block and
  // 8 begins the third, so one Get joins three blocks.
  EXPECT_EQ(Take(out.Get(3, 8)), "defghi");
  EXPECT_EQ(out.Get(3, 11), nullptr);
  char buf[16];
  EXPECT_EQ(std::string(out.GetDocument(buf)), "abcdefghijk");
  out.CleanBlock();
  EXPECT_EQ(out.GetDocumentSize(), 0u);
}

// Generated documents read back the same in expat and libxml2.
TEST(XmlGenPeer, GeneratedDocumentsReparseInExpatAndLibxml2) {
  for (int seed = 1; seed <= 40; seed++) {
    unsigned state = (unsigned)seed * 2654435761u;
    // Pseudo-random number from 0 to n - 1; n must not be 0. Unsigned arithmetic wraps by
    // definition, and the upper bits are used because the low bits of such a generator repeat
    // after short cycles.
    auto rnd = [&](unsigned n) {
      state = state * 1103515245u + 12345u;
      return (state >> 16) % n;
    };
    // The picks below are rnd(8) for these texts and rnd(6) for the values, so a new entry needs
    // its bound raised too.
    static const char* kTexts[] = {"plain",      "a < b", "x & y",  "q > r",
                                   "\"quoted\"", "it's",  " \t\n ", "mixed <&> all"};
    static const char* kValues[] = {"v", "a&b", "say \"hi\"", "it's", "tab\there", ""};
    Gen g;
    // Expected events: C comment, S start, E end, T text, D CDATA, P processing instruction. The
    // XML declaration gets no entry.
    std::vector<std::string> want;
    ASSERT_TRUE(g.gen.DoXmlDecl("1.0", "UTF-8", nullptr, 0));
    ASSERT_TRUE(g.gen.DoComment(" head ", 0x10));
    want.push_back("C  head ");
    std::vector<std::string> open;
    int elements = 0;
    auto startElement = [&](bool empty) {
      std::string name = std::string("e").append(std::to_string(elements++));
      CMXmlAttribute* attrs = nullptr;
      std::string ev = "S " + name;
      unsigned na = rnd(3);
      for (unsigned i = 0; i < na; i++) {
        std::string an = std::string("a").append(std::to_string(i));
        const char* v = kValues[rnd(6)];
        CMXmlAttribute* a = new CMXmlAttribute(an.c_str(), v);
        if (attrs == nullptr) {
          attrs = a;
        } else {
          attrs->SetTail(a);
        }
        // The document gets v as it stands and only the expected copy is changed: the tab in
        // "tab\there" is expected back as a space.
        std::string vv = v;
        for (auto& c : vv) {
          if (c == '\t') c = ' ';  // attribute-value normalisation of the readers
        }
        ev += " " + an + "=" + Esc(vv);
      }
      EXPECT_TRUE(g.gen.DoStartElement(name.c_str(), attrs, empty, 0));
      delete attrs;
      want.push_back(ev);
      if (empty) {
        want.push_back("E " + name);
      } else {
        open.push_back(name);
      }
    };
    startElement(false);
    for (int step = 0; step < 30; step++) {
      switch (rnd(6)) {
        case 0:
          startElement(false);
          break;
        case 1:
          startElement(true);
          break;
        case 2: {
          const char* t = kTexts[rnd(8)];
          EXPECT_TRUE(g.gen.DoCharacters(t, 0));
          // The readers report neighbouring texts as one event, so text after text extends the
          // last entry: "plain" then "x & y" makes a single T event. Anything between them starts
          // a new one.
          if (!want.empty() && want.back().rfind("T ", 0) == 0) {
            want.back() += Esc(t);
          } else {
            want.push_back("T " + Esc(t));
          }
          break;
        }
        case 3:
          EXPECT_TRUE(g.gen.DoCData("<cdata & more>", 0));
          want.push_back("D <cdata & more>");
          break;
        case 4:
          EXPECT_TRUE(g.gen.DoPi("pi", "some data", 0));
          want.push_back("P pi|some data");
          break;
        default:
          // The first open element is the root. It stays open until the loop is done, because text
          // and CDATA are not allowed outside the document element.
          if (open.size() > 1) {
            EXPECT_TRUE(g.gen.DoEndElement(open.back().c_str(), 0));
            want.push_back("E " + open.back());
            open.pop_back();
          }
          break;
      }
    }
    while (!open.empty()) {
      EXPECT_TRUE(g.gen.DoEndElement(open.back().c_str(), 0));
      want.push_back("E " + open.back());
      open.pop_back();
    }
    std::string doc = g.Text();
    ParseResult ex = ExpatEvents(doc);
    ASSERT_TRUE(ex.ok) << doc;
    std::vector<std::string> exEvents;
    // Expat also reports the declaration, which want leaves out, so its X events are dropped
    // before comparing.
    for (auto& e : ex.events) {
      if (e[0] != 'X') exEvents.push_back(e);
    }
    EXPECT_EQ(exEvents, want) << doc;
    ParseResult lx = Libxml2Events(doc);
    ASSERT_TRUE(lx.ok) << doc;
    EXPECT_EQ(lx.events, want) << doc;
    // For the library's own parser only acceptance is checked here, not the events.
    ParseResult ours = ParseText(doc);
    ASSERT_TRUE(ours.ok) << doc;
  }
}
