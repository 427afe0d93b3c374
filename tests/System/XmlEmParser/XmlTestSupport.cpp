// Helpers shared by the XML library's tests: the recording handler, event
// streams from expat and libxml2 for differential tests, and the runners of
// the peer programs.
#include "XmlTestSupport.h"

#include <expat.h>
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/xmlerror.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "HostTools.h"

namespace xmltest {

// Doubling the backslash keeps the result unambiguous: a newline byte becomes \x0a, while a
// document that really holds the four characters \x0a becomes \\x0a. Bytes from 0x20 up, UTF-8
// sequences included, pass through unchanged.
std::string Esc(const std::string& s) {
  std::string o;
  // The loop variable must be unsigned: where char is signed, bytes from 0x80 up would be
  // negative, pass the test below 0x20 and be escaped too.
  for (unsigned char c : s) {
    if (c == '\\') {
      o += "\\\\";
    } else if (c < 0x20) {
      char b[8];
      snprintf(b, sizeof(b), "\\x%02x", c);
      o += b;
    } else {
      o += (char)c;
    }
  }
  return o;
}

// Writes an absent string as "-", so that it stays distinct from one that is present but empty.
static std::string N(const char* s) { return s != nullptr ? s : "-"; }

bool Recorder::OnXmlDecl(const char* v, const char* enc, const char* sa, CMXmlElement*) {
  events.push_back("X " + N(v) + "|" + N(enc) + "|" + N(sa));
  return TRUE;
}
bool Recorder::OnPi(const char* target, const char* data, CMXmlElement*) {
  // Null data and empty data give the same event, as in the expat and libxml2 streams, so the
  // three can be compared.
  events.push_back("P " + Esc(target) + "|" + Esc(data != nullptr ? data : ""));
  return TRUE;
}
bool Recorder::OnDocType(const char* name, const char*, CMXmlElement*) {
  events.push_back("Y " + Esc(name));
  return TRUE;
}
bool Recorder::OnComment(const char* text, CMXmlElement*) {
  events.push_back("C " + Esc(text));
  return TRUE;
}
bool Recorder::OnStartElement(const char* name, CMXmlAttribute* a, CMXmlElement*) {
  std::string e = "S " + Esc(name);
  // Attributes are recorded in list order, unsorted, so two streams match only if both report the
  // same order.
  for (; a != nullptr; a = a->GetNext())
    e.append(" ").append(Esc(a->GetName())).append("=").append(Esc(a->GetValue()));
  events.push_back(e);
  return TRUE;
}
bool Recorder::OnEndElement(const char* name, CMXmlElement* e) {
  events.push_back("E " + Esc(name));
  // One span is pushed per end event, so spans[i] belongs to the i-th "E" line and not to
  // events[i].
  if (withSpans) spans.push_back({e->m_start, e->m_end});
  return TRUE;
}
bool Recorder::OnCharacters(const char* data, CMXmlElement*, int length) {
  // A positive length bounds the text, which then needs no terminator. With zero or less, data is
  // read up to its null byte.
  std::string t = (length > 0) ? std::string(data, length) : std::string(data);
  events.push_back("T " + Esc(t));
  return TRUE;
}
bool Recorder::OnCData(const char* data, CMXmlElement*) {
  events.push_back("D " + Esc(data));
  return TRUE;
}

// Parsers may deliver one run of text in several calls, cut at different places, so streams are
// comparable only after joining. For example, "S a", "T x", "T y", "E a" becomes "S a", "T xy", "E
// a". Any other event, a "D" included, ends the run.
std::vector<std::string> MergeText(const std::vector<std::string>& events) {
  std::vector<std::string> out;
  for (const auto& e : events) {
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    if (e.rfind("T ", 0) == 0 && !out.empty() && out.back().rfind("T ", 0) == 0) {
      out.back() += e.substr(2);
    } else {
      out.push_back(e);
    }
  }
  return out;
}

namespace {

// A source that is not a buffer: the parsers read it through its virtual
// calls alone, as they read any source of a caller's own.
class ForwardingSource : public CMXmlSource {
 public:
  ForwardingSource(const char* doc, unsigned size, bool binary) : m_in(doc, size, binary) {}
  char GetCh() override { return m_in.GetCh(); }
  char PeekCh() override { return m_in.PeekCh(); }
  bool RollBack(unsigned n) override { return m_in.RollBack(n); }
  bool IsEOF() override { return m_in.IsEOF(); }
  bool Skip(unsigned n) override { return m_in.Skip(n); }
  unsigned GetOffset() override { return m_in.GetOffset(); }
  bool Get(char* out, unsigned start, unsigned end) override { return m_in.Get(out, start, end); }
  bool IsWbXml() override { return m_in.IsWbXml(); }

 private:
  // Both kinds of source serve their bytes from the same buffer class, so a difference in results
  // comes from how the parser reads them.
  CMXmlSourceBuffer m_in;
};

}  // namespace

// One parse of doc by a fresh parser of type P (set up by setup) into a
// recorder, from a buffer source or a source of another kind; binary marks
// a WBXML source.
template <typename P, typename Setup>
static ParseResult RunParse(const std::string& doc, BOOL binary, Setup setup, bool buffer = true) {
  ParseResult r;
  P* parser = new P();
  // The cast gives both branches of the conditional one common type; the two derived pointers do
  // not convert to each other.
  CMXmlSource* src = buffer ? static_cast<CMXmlSource*>(
                                  new CMXmlSourceBuffer(doc.data(), (unsigned)doc.size(), binary))
                            : new ForwardingSource(doc.data(), (unsigned)doc.size(), binary);
  Recorder* rec = new Recorder();
  // Options are set before the parse starts, so they hold for the whole document.
  setup(parser);
  r.ok = parser->StartParse(src, rec, nullptr);
  r.error = parser->GetError();
  // The error and the events are copied out before the parser and the recorder that own them are
  // deleted.
  r.events = rec->events;
  delete rec;
  delete src;
  delete parser;
  return r;
}

ParseResult ParseText(const std::string& doc, bool trim) {
  // The events come back unmerged, unlike those of the peer functions, so a comparison with them
  // needs MergeText first.
  return RunParse<CMXmlParser>(doc, FALSE, [trim](CMXmlParser* p) { p->SetTrim(trim); });
}

ParseResult ParseWbxmlFrom(const std::string& doc, bool buffer) {
  return RunParse<CMWbXmlParser>(
      doc, TRUE, [](CMWbXmlParser*) {}, buffer);
}

// The comparisons are non-fatal: after a mismatch the buffer result is still returned and the
// calling test goes on.
ParseResult ParseWbxml(const std::string& doc) {
  ParseResult r = ParseWbxmlFrom(doc, true);
  // The parser reads a buffer straight and any other source through its
  // virtual calls: both ways read every document alike.
  ParseResult other = ParseWbxmlFrom(doc, false);
  EXPECT_EQ(other.ok, r.ok);
  EXPECT_EQ(other.error, r.error);
  EXPECT_EQ(other.events, r.events);
  return r;
}

// ---- expat ----------------------------------------------------------------------

namespace {
// State carried between the callbacks. Expat sends CDATA content through the ordinary character
// handler, so inCdata decides whether it is text or part of a section.
struct ExpatCtx {
  std::vector<std::string> events;
  bool inCdata = false;
  std::string cdata;
};
}  // namespace

ParseResult ExpatEvents(const std::string& doc) {
  ParseResult r;
  ExpatCtx ctx;
  XML_Parser p = XML_ParserCreate(nullptr);
  XML_SetUserData(p, &ctx);
  XML_SetXmlDeclHandler(p, [](void* u, const XML_Char* v, const XML_Char* enc, int sa) {
    auto* c = (ExpatCtx*)u;
    // Expat passes a negative value when the declaration has no standalone part, 0 for "no" and 1
    // for "yes".
    c->events.push_back("X " + N(v) + "|" + N(enc) + "|" +
                        (sa < 0 ? std::string("-")
                         : sa   ? std::string("yes")
                                : std::string("no")));
  });
  XML_SetStartDoctypeDeclHandler(
      p, [](void* u, const XML_Char* name, const XML_Char*, const XML_Char*, int) {
        ((ExpatCtx*)u)->events.push_back("Y " + Esc(name));
      });
  XML_SetElementHandler(
      p,
      [](void* u, const XML_Char* name, const XML_Char** atts) {
        std::string e = "S " + Esc(name);
        // Names and values alternate in one null-terminated array, hence the step of two.
        for (int i = 0; atts[i] != nullptr; i += 2)
          e.append(" ").append(Esc(atts[i])).append("=").append(Esc(atts[i + 1]));
        ((ExpatCtx*)u)->events.push_back(e);
      },
      [](void* u, const XML_Char* name) { ((ExpatCtx*)u)->events.push_back("E " + Esc(name)); });
  XML_SetCharacterDataHandler(p, [](void* u, const XML_Char* s, int len) {
    auto* c = (ExpatCtx*)u;
    if (c->inCdata) {
      // A section may arrive in several pieces; they are gathered here and become one "D" event
      // when it ends, even if it is empty.
      c->cdata.append(s, len);
    } else {
      c->events.push_back("T " + Esc(std::string(s, len)));
    }
  });
  XML_SetCdataSectionHandler(
      p,
      [](void* u) {
        auto* c = (ExpatCtx*)u;
        c->inCdata = true;
        c->cdata.clear();
      },
      [](void* u) {
        auto* c = (ExpatCtx*)u;
        c->inCdata = false;
        c->events.push_back("D " + Esc(c->cdata));
      });
  XML_SetCommentHandler(
      p, [](void* u, const XML_Char* s) { ((ExpatCtx*)u)->events.push_back("C " + Esc(s)); });
  XML_SetProcessingInstructionHandler(p, [](void* u, const XML_Char* t, const XML_Char* d) {
    ((ExpatCtx*)u)->events.push_back("P " + Esc(t) + "|" + Esc(d != nullptr ? d : ""));
  });
  // The final 1 marks this as the last piece of input, so a truncated document fails instead of
  // waiting for more.
  r.ok = XML_Parse(p, doc.data(), (int)doc.size(), 1) == XML_STATUS_OK;
  r.error = r.ok ? 0 : (int)XML_GetErrorCode(p);
  XML_ParserFree(p);
  // Events seen before an error are kept, so failed parses can be compared as well.
  r.events = MergeText(ctx.events);
  return r;
}

// ---- libxml2 SAX ---------------------------------------------------------------------

static void Quiet(void*, const char*, ...) {}

ParseResult Libxml2Events(const std::string& doc) {
  ParseResult r;
  std::vector<std::string> ev;
  xmlSAXHandler sax;
  // Zeroing leaves unset callbacks null and does not mark the handler as SAX2, so libxml2 calls
  // startElement and endElement. No callback here produces an "X" event.
  memset(&sax, 0, sizeof(sax));
  sax.internalSubset = [](void* u, const xmlChar* name, const xmlChar*, const xmlChar*) {
    ((std::vector<std::string>*)u)->push_back("Y " + Esc((const char*)name));
  };
  sax.startElement = [](void* u, const xmlChar* name, const xmlChar** atts) {
    std::string e = "S " + Esc((const char*)name);
    for (int i = 0; atts != nullptr && atts[i] != nullptr; i += 2) {
      e.append(" ").append(Esc((const char*)atts[i])).append("=");
      e += Esc((const char*)atts[i + 1]);
    }
    ((std::vector<std::string>*)u)->push_back(e);
  };
  sax.endElement = [](void* u, const xmlChar* name) {
    ((std::vector<std::string>*)u)->push_back("E " + Esc((const char*)name));
  };
  sax.characters = [](void* u, const xmlChar* s, int len) {
    ((std::vector<std::string>*)u)->push_back("T " + Esc(std::string((const char*)s, len)));
  };
  // Whitespace that libxml2 judges ignorable is recorded as text too.
  sax.ignorableWhitespace = sax.characters;
  sax.cdataBlock = [](void* u, const xmlChar* s, int len) {
    ((std::vector<std::string>*)u)->push_back("D " + Esc(std::string((const char*)s, len)));
  };
  sax.comment = [](void* u, const xmlChar* s) {
    ((std::vector<std::string>*)u)->push_back("C " + Esc((const char*)s));
  };
  sax.processingInstruction = [](void* u, const xmlChar* t, const xmlChar* d) {
    ((std::vector<std::string>*)u)
        ->push_back("P " + Esc((const char*)t) + "|" + Esc(d != nullptr ? (const char*)d : ""));
  };
  sax.warning = Quiet;
  sax.error = Quiet;
  sax.fatalError = Quiet;
  // This and the entity setting below are library-wide and stay in force after the call.
  xmlSetGenericErrorFunc(nullptr, Quiet);
  // Entities are replaced in attribute values too, as a SAX2 reader sees them.
  xmlSubstituteEntitiesDefault(1);
  int rc = xmlSAXUserParseMemory(&sax, &ev, doc.data(), (int)doc.size());
  r.ok = rc == 0;
  r.error = rc;
  std::vector<std::string> merged = MergeText(ev);
  r.events = merged;
  return r;
}

// ---- Programs and files ----------------------------------------------------------------

int RunCommand(const std::string& command, std::string* out) {
  // Only standard output is captured. The command runs through a shell, so an unknown program
  // normally gives exit status 127, not -1.
  FILE* f = popen(command.c_str(), "r");
  if (f == nullptr) return -1;
  std::string data;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof(buf), f)) > 0) data.append(buf, n);
  // The pipe is read to its end first, so the child is never cut off while writing.
  int status = pclose(f);
  if (out != nullptr) *out = data;
  // A child ended by a signal has no exit status and gives -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string RequireProgram(const char* name) {
  std::string path;
  int rc = RunCommand(std::string("command -v ") + name, &path);
  while (!path.empty() && (path.back() == '\n' || path.back() == '\r')) path.pop_back();
  if (rc != 0 || path.empty()) {
    // The failure is non-fatal, so the caller receives an empty path and must not build a command
    // from it.
    ADD_FAILURE() << "peer program '" << name
                  << "' is missing (install it with tools/deps.sh --tests)";
    return "";
  }
  return path;
}

std::string TempPath(const std::string& name) {
  // One directory, made on first use, serves the whole run: the same name gives the same path in
  // every test.
  static hosttools::TempDir dir("xmltest.");
  return dir.Path(name);
}

void WriteFile(const std::string& path, const std::string& data) {
  std::ofstream f(path, std::ios::binary);
  f.write(data.data(), (std::streamsize)data.size());
}

// A file that cannot be opened reads as an empty string, just like an empty file.
std::string ReadFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

std::string DataPath(const std::string& name) {
  return std::string(XML_TEST_DATA_DIR) + "/" + name;
}

}  // namespace xmltest
