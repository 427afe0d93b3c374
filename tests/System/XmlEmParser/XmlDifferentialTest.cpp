// Differential tests of the text parser: generated well-formed documents
// give the same event stream from our parser as from expat and from
// libxml2's SAX parser, up to the differences the parser defines (the
// allow-list below); malformed documents fail with the parser's codes and
// are rejected by the peers as well.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "XmlTestSupport.h"

using namespace xmltest;

namespace {

// ---- Allow-list: how our events differ from a conformant reader's, by design.
//  1. Character data: line breaks are delivered as written (CR LF stays).
//  2. Attribute values are not normalised (tab, CR and LF stay).
//  3. libxml2's SAX interface reports no XML declaration.
// References (the predefined five and numeric ones) are replaced as a
// conformant reader replaces them. AllowListed() maps our events onto what
// a conformant reader reports, so that everything else must match exactly.
std::string Unesc(const std::string& s) {
  std::string o;
  for (size_t i = 0; i < s.size(); i++) {
    if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == '\\') {
      o += '\\';
      i++;
    } else if (s[i] == '\\' && i + 3 < s.size() && s[i + 1] == 'x') {
      o += (char)std::stoi(s.substr(i + 2, 2), nullptr, 16);
      i += 3;
    } else {
      o += s[i];
    }
  }
  return o;
}

std::string NormaliseLineBreaks(std::string s) {
  std::string o;
  for (size_t i = 0; i < s.size(); i++) {
    if (s[i] == '\r') {
      o += '\n';
      if (i + 1 < s.size() && s[i + 1] == '\n') i++;
    } else {
      o += s[i];
    }
  }
  return o;
}

// Our text events mapped through the allow-list.
std::vector<std::string> AllowListed(const std::vector<std::string>& ours) {
  std::vector<std::string> out;
  for (const auto& e : ours) {
    if (e.rfind("T ", 0) == 0) {
      out.push_back("T " + Esc(NormaliseLineBreaks(Unesc(e.substr(2)))));
    } else {
      out.push_back(e);
    }
  }
  return MergeText(out);
}

// Generated well-formed documents in the parser's scope: no entity
// declarations.
struct Generator {
  std::mt19937 rng;
  explicit Generator(unsigned seed) : rng(seed) {}
  unsigned R(unsigned n) { return rng() % n; }

  std::string Name() {
    static const char* kNames[] = {
        "a", "b", "item", "x-y", "p:q", "_u", "n.1", "caf\xC3\xA9", "\xE6\x97\xA5\xE6\x9C\xAC"};
    return kNames[R(9)];
  }
  std::string Text() {
    static const char* kPieces[] = {"plain",       " ",        "\n",     "\r\n",     "\t",
                                    "&lt;",        "&gt;",     "&amp; ", "&quot;",   "&apos;",
                                    "&#65;",       "&#x263A;", "'",      "\"",       ">",
                                    "caf\xC3\xA9", "]]",       "?",      "&#x1F600;"};
    std::string t;
    unsigned n = 1 + R(5);
    for (unsigned i = 0; i < n; i++) t += kPieces[R(19)];
    // "]]>" may not appear in character data, nor form where this text
    // meets the next one.
    for (size_t k; (k = t.find("]]>")) != std::string::npos;) t.insert(t.begin() + k + 2, ' ');
    if (t.ends_with("]]")) t += " ";
    return t;
  }
  // Attribute values: in the first attribute anything; later ones may not
  // decode to "<" or to both quote characters (the attribute list's rules).
  std::string Value(bool first, char quote) {
    static const char* kPieces[] = {"v",      " ",      "\t",   "&amp; ",      "&gt;", "&#66;",
                                    "&apos;", "&quot;", "&lt;", "caf\xC3\xA9", "\n"};
    std::string v;
    unsigned n = R(4);
    bool dq = false, sq = false;
    for (unsigned i = 0; i < n; i++) {
      std::string p = kPieces[R(11)];
      if (!first && p == "&lt;") continue;
      if (p == "&quot;") {
        if (!first && sq) continue;
        dq = true;
      }
      if (p == "&apos;" && !first && dq) continue;
      if (p == "&apos;") sq = true;
      v += p;
    }
    (void)quote;
    return v;
  }
  std::string Attrs() {
    std::string s;
    unsigned n = R(4);
    static const char* kAttr[] = {"k", "id", "x:y", "data-1", "z"};
    bool used[5] = {false, false, false, false, false};
    for (unsigned i = 0; i < n; i++) {
      unsigned k = R(5);
      if (used[k]) continue;
      used[k] = true;
      char q = R(2) ? '"' : '\'';
      s += std::string(R(2) ? " " : "\n  ") + kAttr[k] + (R(3) ? "=" : " = ") + q +
           Value(s.empty(), q) + q;
    }
    return s;
  }
  void Element(std::string& out, int depth) {
    std::string name = Name();
    out += "<" + name + Attrs();
    if (depth > 4 || R(5) == 0) {
      out += R(2) ? "/>" : " />";
      return;
    }
    out += ">";
    unsigned n = R(6);
    for (unsigned i = 0; i < n; i++) {
      switch (R(6)) {
        case 0:
          Element(out, depth + 1);
          break;
        case 1:
          out += Text();
          break;
        case 2:
          out += "<!--" + std::string(R(2) ? "note" : " - x ") + "-->";
          break;
        case 3:
          out += "<?pi" + std::string(R(2) ? " some data" : "") + "?>";
          break;
        case 4:
          out += "<![CDATA[" + std::string(R(2) ? "<&>" : "]] x") + "]]>";
          break;
        default:
          Element(out, depth + 1);
          break;
      }
    }
    out += "</" + name + (R(4) ? "" : " ") + ">";
  }
  std::string Document() {
    std::string d;
    if (R(2))
      d += "<?xml version=\"1.0\"" + std::string(R(2) ? " encoding=\"UTF-8\"" : "") + "?>\n";
    if (R(3) == 0) d += "<!DOCTYPE doc>\n";
    if (R(3) == 0) d += "<!--prolog-->\n";
    if (R(3) == 0) d += "<?style type=\"x\"?>";
    Element(d, 0);
    if (R(2)) d += "\n<!--end-->\n";
    return d;
  }
};

// Our attribute values mapped as a conformant reader reports them.
std::string NormaliseAttrValue(const std::string& v) {
  std::string s = v;
  for (auto& c : s) {
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  }
  return s;
}

// Records our events with attribute values mapped through the allow-list.
struct MappedRecorder : Recorder {
  bool OnStartElement(const char* name, CMXmlAttribute* a, CMXmlElement*) override {
    std::string e = "S " + Esc(name);
    for (; a != nullptr; a = a->GetNext()) {
      e.append(" ").append(Esc(a->GetName())).append("=");
      e += Esc(NormaliseAttrValue(a->GetValue()));
    }
    events.push_back(e);
    return TRUE;
  }
};

ParseResult OursMapped(const std::string& doc) {
  ParseResult r;
  CMXmlParser parser;
  CMXmlSourceBuffer src(doc.data(), (unsigned)doc.size(), FALSE);
  MappedRecorder rec;
  parser.SetTrim(FALSE);
  r.ok = parser.StartParse(&src, &rec, nullptr);
  r.error = parser.GetError();
  r.events = AllowListed(rec.events);
  return r;
}

std::vector<std::string> WithoutDecl(const std::vector<std::string>& ev) {
  std::vector<std::string> out;
  for (const auto& e : ev) {
    if (e.rfind("X ", 0) != 0) out.push_back(e);
  }
  return out;
}

}  // namespace

TEST(XmlDifferential, GeneratedDocumentsMatchExpatAndLibxml2) {
  int compared = 0;
  for (unsigned seed = 1; seed <= 400; seed++) {
    Generator g(seed);
    std::string doc = g.Document();
    ParseResult ours = OursMapped(doc);
    ASSERT_TRUE(ours.ok) << "seed " << seed << " error " << XmlParserErrorName(ours.error) << "\n"
                         << doc;
    ParseResult ex = ExpatEvents(doc);
    ASSERT_TRUE(ex.ok) << "expat rejects seed " << seed << "\n" << doc;
    EXPECT_EQ(ours.events, ex.events) << "seed " << seed << "\n" << doc;
    ParseResult lx = Libxml2Events(doc);
    ASSERT_TRUE(lx.ok) << "libxml2 rejects seed " << seed << "\n" << doc;
    EXPECT_EQ(WithoutDecl(ours.events), lx.events) << "seed " << seed << "\n" << doc;
    compared++;
  }
  EXPECT_EQ(compared, 400);
}

struct MalformedCase {
  const char* doc;
  int error;
};

TEST(XmlDifferential, MalformedDocumentsFailHereAndInThePeers) {
  static const MalformedCase kCases[] = {
      {"<a><b></a></b>", ERROR_ETAG_NAME_MISMATCH},
      {"<a>", ERROR_UNEXPECTED_EOF},
      {"<a x=\"1></a>", ERROR_INVALID_CHAR_INQUOTED},
      {"<a x=1></a>", ERROR_INVALID_CHAR_INQUOTED},
      {"<a x></a>", ERROR_ATTR_EQUAL_MISSING},
      {"<a></a><b/>", ERROR_UNEXPECTED_TAGTYPE},
      {"</a>", ERROR_UNEXPECTED_TAGTYPE},
      {"<a><!DOCTYPE a></a>", ERROR_UNEXPECTED_TAGTYPE},
      {"<a>x<!a></a>", ERROR_UNEXPECTED_TAGTYPE},
      {"<a><-b/></a>", ERROR_INVALID_NAMESTRING},
      {"<a><![CDATA[x]></a>", ERROR_UNEXPECTED_EOF},
      {"<a><!--x</a>", ERROR_UNEXPECTED_EOF},
      {"<a><?pi x</a>", ERROR_UNEXPECTED_EOF},
      {"<a x=\"1\" y=\"&quot;&apos;\" z=\"&lt;\"/>", ERROR_ATTRIBUTE},
      {"<?xml standalone='yes'?><a/>", ERROR_XMLDECL},
      {"<a/ >", ERROR_UNEXPECTED_TAGCHAR},
      {"<a><!-- \x02 --></a>", ERROR_INVALID_CHARSTRING},
  };
  for (const auto& c : kCases) {
    ParseResult ours = ParseText(c.doc);
    EXPECT_FALSE(ours.ok) << c.doc;
    EXPECT_EQ(ours.error, c.error) << c.doc << " gave " << XmlParserErrorName(ours.error);
    // The attribute-list rule (both quotes in a later attribute) is ours
    // alone; everything else is malformed for the peers too.
    if (c.error != ERROR_ATTRIBUTE) {
      EXPECT_FALSE(ExpatEvents(c.doc).ok) << c.doc;
      EXPECT_FALSE(Libxml2Events(c.doc).ok) << c.doc;
    }
  }
}

TEST(XmlDifferential, EveryTruncationOfAGeneratedDocumentFails) {
  for (unsigned seed = 1; seed <= 5; seed++) {
    Generator g(seed);
    std::string doc;
    g.Element(doc, 0);
    ASSERT_TRUE(ParseText(doc).ok) << doc;
    for (size_t n = 0; n < doc.size(); n++) {
      ParseResult r = ParseText(doc.substr(0, n));
      EXPECT_FALSE(r.ok) << n << " of " << doc;
      EXPECT_NE(r.error, ERROR_NONE);
    }
  }
}
