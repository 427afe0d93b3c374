// Tests of the XML SAX reader stand-in: a document's callbacks in document
// order with its attributes, text with its references (numeric ones too)
// decoded, a CDATA section, processing instructions, every attribute of
// a tag wider than the reader's table on the stack, a document cut at a
// 0 byte, a malformed document stopping at its fault with FALSE, and
// parsing refused without a handler.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "Harness.h"
#include "PlatformTask.h"
#include "xmlsax/XmlSax.h"

namespace {

// Every callback as one line; text runs of white space only are left out
// (the reader passes them on like any other text).
struct Recorder {
  std::vector<std::string> lines;
};

XmlSaxContentHandler Handler() {
  XmlSaxContentHandler h{};
  h.StartDocument = [](void* c) { static_cast<Recorder*>(c)->lines.push_back("start-doc"); };
  h.EndDocument = [](void* c) { static_cast<Recorder*>(c)->lines.push_back("end-doc"); };
  h.StartElement = [](void* c, const char* uri, const char* local, const char* qName,
                      const XmlSaxAttributes* a) {
    EXPECT_STREQ(uri, "");
    EXPECT_STREQ(local, "");
    std::string line = std::string("<") + qName;
    for (int i = 0; i < a->count; ++i)
      line += std::string(" ") + a->pairs[2 * i] + "=" + a->pairs[2 * i + 1];
    static_cast<Recorder*>(c)->lines.push_back(line);
  };
  h.EndElement = [](void* c, const char*, const char*, const char* qName) {
    static_cast<Recorder*>(c)->lines.push_back(std::string("</") + qName);
  };
  h.Characters = [](void* c, const char* buf, int start, int length) {
    const std::string text(buf + start, (size_t)length);
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) return;
    static_cast<Recorder*>(c)->lines.push_back("text:" + text);
  };
  h.ProcessingInstruction = [](void* c, const char* target, const char* data) {
    static_cast<Recorder*>(c)->lines.push_back(std::string("pi:") + target + "|" + data);
  };
  return h;
}

std::vector<std::string> Parse(const std::string& doc, bool* ok) {
  Recorder rec;
  const XmlSaxContentHandler h = Handler();
  EXPECT_TRUE(XmlSaxSetContentHandler(&h, &rec));
  *ok = XmlSaxParse(doc.data(), (int)doc.size()) != FALSE;
  XmlSaxFreeDoc();
  return rec.lines;
}

TEST(XmlSax, CallbacksFollowTheDocument) {
  RunInKernel([] {
    StartTestMainTask();
    bool ok = false;
    const auto lines = Parse(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<?style kind=\"x\"?>"
        "<resp code=\"200\" ver='1.1'>\n"
        "  <blog id=\"s1&amp;&quot;\"><name>Tom &amp; Jerry &#x41;&#66;</name></blog>\n"
        "  <note><![CDATA[a <b> & c]]></note>\n"
        "  <empty/>\n"
        "</resp>",
        &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(lines,
              (std::vector<std::string>{
                  "start-doc", "pi:style|kind=\"x\"", "<resp code=200 ver=1.1", "<blog id=s1&\"",
                  "<name", "text:Tom & Jerry AB", "</name", "</blog", "<note", "text:a <b> & c",
                  "</note", "<empty", "</empty", "</resp", "end-doc"}));
  });
}

TEST(XmlSax, EveryAttributeOfAWideTagArrives) {
  RunInKernel([] {
    StartTestMainTask();
    // 32 attributes fit the reader's table on the stack; 33 and 100 do not.
    for (int n : {32, 33, 100}) {
      std::string doc = "<r";
      std::string want = "<r";
      for (int i = 0; i < n; ++i) {
        doc += " a" + std::to_string(i) + "=\"" + std::to_string(i) + "\"";
        want += " a" + std::to_string(i) + "=" + std::to_string(i);
      }
      doc += "/>";
      bool ok = false;
      const auto lines = Parse(doc, &ok);
      EXPECT_TRUE(ok) << n;
      EXPECT_EQ(lines, (std::vector<std::string>{"start-doc", want, "</r", "end-doc"})) << n;
    }
  });
}

TEST(XmlSax, MalformedAndRefusedInput) {
  RunInKernel([] {
    StartTestMainTask();
    bool ok = true;
    // Stops at the mismatched end tag: what came before stands.
    auto lines = Parse("<a><b>x</c></a>", &ok);
    EXPECT_FALSE(ok);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[1], "<a");
    EXPECT_EQ(lines[2], "<b");
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "end-doc"), 0);

    // Bytes after a 0 byte are not part of the document.
    const std::string cut("<a>1</a>\0<b>", 12);
    lines = Parse(cut, &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "<b"), 0);

    // No handler, no text, and an entity resolver are refused.
    EXPECT_FALSE(XmlSaxParse("<a/>", 4));
    EXPECT_FALSE(XmlSaxSetContentHandler(nullptr, nullptr));
    Recorder rec;
    const XmlSaxContentHandler h = Handler();
    EXPECT_TRUE(XmlSaxSetContentHandler(&h, &rec));
    EXPECT_FALSE(XmlSaxParse(nullptr, 4));
    EXPECT_FALSE(XmlSaxParse("<a/>", 0));
    XmlSaxFreeDoc();
    int resolver = 0;
    EXPECT_FALSE(XmlSaxSetEntityResolver(&resolver));
    EXPECT_TRUE(XmlSaxSetEntityResolver(nullptr));
  });
}

}  // namespace
