// Tests of the canonicalizer: the canonical form of a corpus with
// namespaces, attribute ordering, references and line breaks equals
// xmllint's --c14n and --exc-c14n output; the built-in namespace lists;
// the strict scanner's failures.
#include <gtest/gtest.h>

#include <string>

#include "XmlTestSupport.h"

using namespace xmltest;

namespace {
struct C14nResult {
  bool ok = false;
  std::string text;
};

C14nResult Canon(const std::string& doc, EMCanonicalMethod method, EMDefaultNS list = NSL_UNDEFINE,
                 CMXmlAttribute* nsList = nullptr) {
  C14nResult r;
  CMXmlCanonicalizer* c = new CMXmlCanonicalizer();
  char* out = nullptr;
  int size = -1;
  std::string copy = doc;
  r.ok = c->Canonicalize(out, size, copy.data(), (int)copy.size(), list, method, nsList);
  if (r.ok) {
    r.text.assign(out, size);
    XmlEmFree(out);
  } else {
    EXPECT_EQ(out, nullptr);
  }
  delete c;
  return r;
}

#define LONG_PREFIX                                                                    \
  "zzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzz" \
  "zzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzz"
// Documents whose canonical forms are checked against xmllint.
const char* const kCorpus[] = {
    // attribute order: unqualified attributes by name (bytes: capitals first), then by namespace
    "<r b=\"2\" a=\"1\" B=\"3\" _x=\"4\"/>",
    "<r xmlns:z=\"urn:a\" xmlns:a=\"urn:z\" a:k=\"1\" z:k=\"2\" k=\"0\" z:b=\"3\"/>",
    "<r xmlns:b=\"urn:b\" xmlns:a=\"urn:a\" z=\"1\" a:y=\"2\" b:x=\"3\" b=\"4\"><a:e/></r>",
    // default namespace, redeclaration and undeclaration
    "<r xmlns=\"urn:d\"><c xmlns=\"urn:d\"><d xmlns=\"\"><e xmlns=\"urn:e\"/></d></c></r>",
    "<r xmlns:p=\"urn:1\"><p:c xmlns:p=\"urn:2\"><p:d xmlns:p=\"urn:1\"/></p:c></r>",
    "<p:r xmlns:p=\"urn:p\" xmlns:q=\"urn:q\" xmlns:u=\"urn:unused\"><q:c "
    "p:a=\"1\"><d/></q:c></p:r>",
    "<r xmlns:a=\"urn:a\"><x><a:y><z a:attr=\"v\"/></a:y></x></r>",
    // a prefix of 130 letters sorts by its namespace name like any other
    "<r xmlns:" LONG_PREFIX "=\"urn:a\" xmlns:b=\"urn:b\" b:k=\"1\" " LONG_PREFIX
    ":k=\"2\"><" LONG_PREFIX ":c/></r>",
    // xml: attributes need no declaration
    "<r xml:lang=\"en\" xml:space=\"preserve\"><c xml:lang=\"fr\"/></r>",
    // references and escaping in text and attribute values
    "<r a=\"&lt;&gt;&amp;&quot;&apos;\" b='single \"double\"' c=\"x&#9;y&#10;z&#13;\">"
    "t&#65;&#x42;&gt;&lt;&amp;&quot;&apos;</r>",
    "<r a=\"tab\there\nnewline  two\">text with \t tab</r>",
    "<r>caf\xC3\xA9 \xE2\x82\xAC &#x20AC; &#233;</r>",
    // CDATA, comments, PIs, white space outside the root
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- before -->\n<?pi  data here ?>\n"
    "<r><![CDATA[<a & b> ]]]]><![CDATA[>]]><!--in--><?p?></r>\n<!--after-->\n<?end?>\n",
    "<!DOCTYPE r>\n<r>\n  <c>  spaced  </c>\n</r>",
    // line breaks
    "<r>\r\nline1\r\nline2\rline3\n</r>",
    "<r\r\n a=\"1\"\r\n b=\"x\r\ny\"/>",
    // empty elements and nesting
    "<a><b/><c></c><d><e/></d></a>",
};
}  // namespace

static void CompareWithXmllint(const char* option, EMCanonicalMethod method) {
  std::string tool = RequireProgram("xmllint");
  ASSERT_FALSE(tool.empty());
  int i = 0;
  for (const char* doc : kCorpus) {
    std::string path = TempPath("c14n" + std::to_string(i++) + ".xml");
    WriteFile(path, doc);
    std::string peer;
    ASSERT_EQ(RunCommand(tool + " " + option + " " + path + " 2>/dev/null", &peer), 0) << doc;
    C14nResult ours = Canon(doc, method);
    ASSERT_TRUE(ours.ok) << doc;
    EXPECT_EQ(ours.text, peer) << doc;
  }
}

TEST(XmlCanonicalizerPeer, InclusiveMatchesXmllint) {
  CompareWithXmllint("--c14n", CM_C14N_COMMENT);
}

TEST(XmlCanonicalizerPeer, ExclusiveMatchesXmllint) {
  CompareWithXmllint("--exc-c14n", CM_XC14N_COMMENT);
}

TEST(XmlCanonicalizerPeer, ATagOfManyAttributesMatchesXmllint) {
  // 40 prefixes bound to 7 namespace names, 600 prefixed and 100 plain
  // attributes in scrambled order: each attribute's sort key (namespace name,
  // local name) is looked up once and the rows sorted, ties kept in order.
  std::string tool = RequireProgram("xmllint");
  ASSERT_FALSE(tool.empty());
  std::string doc = "<r";
  for (int i = 0; i < 40; i++) {
    doc += " xmlns:p" + std::to_string(i) + "=\"urn:n" + std::to_string((i * 3) % 7) + "\"";
  }
  for (int i = 0; i < 700; i++) {
    int k = (i * 37) % 700;
    if (k < 100) {
      doc += " a" + std::to_string(k) + "=\"" + std::to_string(i) + "\"";
    } else {
      doc += " p" + std::to_string(k % 40) + ":l" + std::to_string(k % 90) + "x" +
             std::to_string(k / 40) + "=\"v\"";
    }
  }
  doc += "><p3:c p5:z=\"1\"/></r>";
  std::string path = TempPath("c14n-wide.xml");
  WriteFile(path, doc);
  for (auto [option, method] : {std::pair{"--c14n", CM_C14N}, std::pair{"--exc-c14n", CM_XC14N}}) {
    std::string peer;
    ASSERT_EQ(RunCommand(tool + " " + option + " " + path + " 2>/dev/null", &peer), 0);
    C14nResult ours = Canon(doc, method);
    ASSERT_TRUE(ours.ok) << option;
    EXPECT_EQ(ours.text, peer) << option;
  }
}

TEST(XmlCanonicalizer, CommentsOnlyWhenAsked) {
  std::string doc = "<!--a--><r><!--b-->x</r><!--c-->";
  EXPECT_EQ(Canon(doc, CM_C14N).text, "<r>x</r>");
  EXPECT_EQ(Canon(doc, CM_C14N_COMMENT).text, "<!--a-->\n<r><!--b-->x</r>\n<!--c-->");
  EXPECT_EQ(Canon(doc, CM_XC14N).text, "<r>x</r>");
  EXPECT_FALSE(Canon(doc, CM_NONE).ok);
  EXPECT_FALSE(Canon(doc, CM_UNKNOWN).ok);
}

TEST(XmlCanonicalizer, CrLfGivesTheSameTextAsLf) {
  std::string lf = "<r a=\"1\">\n<c>x\ny</c>\n</r>";
  std::string crlf = "<r a=\"1\">\r\n<c>x\r\ny</c>\r\n</r>";
  EXPECT_EQ(Canon(lf, CM_C14N).text, Canon(crlf, CM_C14N).text);
}

TEST(XmlCanonicalizer, OrderAndDuplicates) {
  EXPECT_EQ(Canon("<e b=\"2\" a=\"1\"/>", CM_C14N).text, "<e a=\"1\" b=\"2\"></e>");
  // Two declarations with the same name and value on one tag: written once.
  EXPECT_EQ(Canon("<e xmlns:p=\"u\" xmlns:p=\"u\"/>", CM_C14N).text, "<e xmlns:p=\"u\"></e>");
  // Equal rows apart from each other: the later ones go, the rest keep order.
  EXPECT_EQ(Canon("<e xmlns:p=\"u\" xmlns:q=\"w\" xmlns:p=\"u\" b=\"2\" a=\"1\" b=\"3\" a=\"1\"/>",
                  CM_C14N)
                .text,
            "<e xmlns:p=\"u\" xmlns:q=\"w\" a=\"1\" b=\"2\" b=\"3\"></e>");
}

TEST(XmlCanonicalizer, ExclusiveWithTheProtocolList) {
  C14nResult r =
      Canon("<roap:req a=\"1\"><roap:child/><plain/></roap:req>", CM_XC14N, NSL_XC14N_ROAP_MESSAGE);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.text,
            "<roap:req xmlns:roap=\"urn:oma:bac:dldrm:roap-1.0\" a=\"1\"><roap:child></roap:child>"
            "<plain></plain></roap:req>");
  EXPECT_FALSE(Canon("<nope:req/>", CM_XC14N, NSL_XC14N_ROAP_MESSAGE).ok);
  C14nResult t = Canon("<roap-trigger:roapTrigger><ds:x/></roap-trigger:roapTrigger>", CM_XC14N,
                       NSL_XC14N_ROAP_TRIGGER);
  ASSERT_TRUE(t.ok);
  EXPECT_EQ(t.text,
            "<roap-trigger:roapTrigger xmlns:roap-trigger=\"urn:oma:bac:dldrm:roap-trigger-1.0\">"
            "<ds:x xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\"></ds:x>"
            "</roap-trigger:roapTrigger>");
  EXPECT_FALSE(Canon("<a/>", CM_XC14N, (EMDefaultNS)5).ok);
}

TEST(XmlCanonicalizer, InclusiveDeclarationsAndTheCallersList) {
  EXPECT_EQ(Canon("<r xmlns:a=\"u\"><c xmlns:a=\"u\"/><d xmlns:a=\"v\"/></r>", CM_C14N).text,
            "<r xmlns:a=\"u\"><c></c><d xmlns:a=\"v\"></d></r>");
  CMXmlAttribute* ns = new CMXmlAttribute("xmlns:z", "urn:z");
  ns->SetTail(new CMXmlAttribute("xmlns:a", "urn:a"));
  C14nResult r = Canon("<r xmlns:a=\"urn:own\"><c/></r>", CM_C14N, NSL_UNDEFINE, ns);
  delete ns;
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.text, "<r xmlns:a=\"urn:own\" xmlns:z=\"urn:z\"><c></c></r>");
  C14nResult m = Canon("<r/>", CM_C14N, NSL_XC14N_ROAP_TRIGGER);
  ASSERT_TRUE(m.ok);
  EXPECT_EQ(m.text,
            "<r xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\" xmlns:roap=\"urn:oma:bac:dldrm:"
            "roap-1.0\" xmlns:roap-trigger=\"urn:oma:bac:dldrm:roap-trigger-1.0\" xmlns:xenc="
            "\"http://www.w3.org/2001/04/xmlenc#\" xmlns:xsi=\"http://www.w3.org/2001/"
            "XMLSchema-instance\"></r>");
}

TEST(XmlCanonicalizer, CDataBecomesEscapedText) {
  EXPECT_EQ(Canon("<r><![CDATA[a<b]]></r>", CM_C14N).text, "<r>a&lt;b</r>");
}

TEST(XmlCanonicalizer, StrictScannerFailures) {
  const char* kBad[] = {
      "<r a = \"1\"/>",        // blanks around "="
      "<r a=1/>",              // unquoted value
      "<r a=\"<\"/>",          // "<" in a value
      "<r>",                   // not closed
      "<r></s>",               // other end tag
      "<r/><s/>",              // second root
      "<r>&undeclared;</r>",   // entity the canonical form cannot expand
      "<r>&#0;</r>",           // forbidden character
      "<r><!-- \x01 --></r>",  // control byte in a comment
      "",                      // no root
      "<r a=\"1\"b=\"2\"/>",   // attributes not separated
  };
  for (const char* doc : kBad) EXPECT_FALSE(Canon(doc, CM_C14N).ok) << doc;
}

TEST(XmlCanonicalizer, DeepNestingFailsCleanly) {
  std::string doc;
  for (int i = 0; i < 100000; i++) doc += "<a>";
  for (int i = 0; i < 100000; i++) doc += "</a>";
  EXPECT_FALSE(Canon(doc, CM_C14N).ok);
}
