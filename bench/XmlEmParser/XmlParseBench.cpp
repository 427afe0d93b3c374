// Parse throughput (MB/s) and allocations per MB of the text parser, beside
// expat and libxml2's SAX2 parser on the same generated documents: small
// (1, 10 and 100 KB) and large (10 MB). Each reader is given handlers that
// count every element start, element end and piece of text, as an
// application's would hear them; ours runs with its trimming off, so that it
// delivers the white space between elements as the peers do. Before the run
// the three must agree on every document: the same element starts and
// ends, the same runs of text (adjacent pieces joined, as each reader cuts
// text at its own places) and the same number of text bytes after the
// references are replaced, or the program stops. What the peers do and ours
// does not (the documents give none of them work): they check that the
// bytes are well-formed UTF-8 (the documents are ASCII), that every
// character of a name after its first is a name character, that no
// attribute is given twice in one element and that every "&" starts a
// reference they know (ours keeps any other as written, and takes the
// predefined ones in any letter case), and they normalise line breaks
// (there are none).
//
// WBXML: the library's WBXML parser beside libwbxml2's event parser on the
// same binary documents (rights objects of the rights expression language
// with 1, 10 and 100 assets and permissions, encoded by libwbxml2 itself).
// Each side hands every element start, element end and text to a handler
// that counts them; before the run both must count the same events for
// every document (42, 357 and 3,507), or the program stops. The ratios
// ours / libwbxml2 are printed at the end (medians of the repetitions).
//
// Allocations are counted through each reader's own hooks: the platform
// heap's statistics for ours, expat's memory-handling suite and libxml2's
// xmlMemSetup for the peers.
#include <benchmark/benchmark.h>
#include <expat.h>
#include <libxml/parser.h>
#include <wbxml/wbxml.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "BenchFigures.h"
#include "MemTestHooks.h"
#include "XmlEm.h"

// libwbxml2's own event parser. Debian installs no header for it, so its
// entry points and handler record are declared here as the library exports
// them; the callbacks count the same events as ours (element starts and
// ends, text).
extern "C" {
struct WBXMLParser_s;
typedef void (*WbStartDocument)(void* ctx, WBXMLCharsetMIBEnum charset, const void* lang);
typedef void (*WbEndDocument)(void* ctx);
typedef void (*WbStartElement)(void* ctx, void* tag, void** attrs, WB_BOOL empty);
typedef void (*WbEndElement)(void* ctx, void* tag, WB_BOOL empty);
typedef void (*WbCharacters)(void* ctx, WB_UTINY* ch, WB_ULONG start, WB_ULONG length);
typedef void (*WbPi)(void* ctx, const WB_UTINY* target, WB_UTINY* data);
struct WbContentHandler {
  WbStartDocument start_document;
  WbEndDocument end_document;
  WbStartElement start_element;
  WbEndElement end_element;
  WbCharacters characters;
  WbPi pi;
};
WBXMLParser_s* wbxml_parser_create(void);
void wbxml_parser_destroy(WBXMLParser_s* parser);
void wbxml_parser_set_user_data(WBXMLParser_s* parser, void* user_data);
void wbxml_parser_set_content_handler(WBXMLParser_s* parser, WbContentHandler* handler);
WBXMLError wbxml_parser_parse(WBXMLParser_s* parser, WB_UTINY* wbxml, WB_ULONG wbxml_len);
}

namespace {

// A catalogue of records with attributes, text, references and CDATA.
std::string MakeDocument(size_t bytes) {
  std::string d = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<catalog>\n";
  unsigned n = 0;
  while (d.size() + 300 < bytes) {
    std::string id = std::to_string(n++);
    d += "  <item id=\"i" + id + "\" kind=\"book\" lang='en'>\n";
    d += "    <title>Title number " + id + " &amp; more &#x2014; it&apos;s &#233;</title>\n";
    d += "    <author first=\"Ann\" last=\"Lee\"/>\n";
    d += "    <price currency=\"EUR\">12.50</price>\n";
    d += "    <note><![CDATA[<b>cdata</b>]]> plain text &lt;tag&gt; </note>\n";
    d += "  </item>\n";
  }
  d += "</catalog>\n";
  return d;
}

const std::string& Document(size_t bytes) {
  static std::map<size_t, std::string> docs;
  auto it = docs.find(bytes);
  if (it == docs.end()) it = docs.emplace(bytes, MakeDocument(bytes)).first;
  return it->second;
}

// ---- ours -------------------------------------------------------------------

struct Counting : public CMXmlHandler {
  size_t events = 0;
  bool OnStartElement(const char*, CMXmlAttribute*, CMXmlElement*) override {
    events++;
    return TRUE;
  }
  bool OnEndElement(const char*, CMXmlElement*) override {
    events++;
    return TRUE;
  }
  bool OnCharacters(const char*, CMXmlElement*, int) override {
    events++;
    return TRUE;
  }
  bool OnCData(const char*, CMXmlElement*) override {
    events++;
    return TRUE;
  }
};

// What a reader reported for a whole document, for the check before the
// run: element starts and ends, runs of text (pieces with no element event
// between them joined) and their bytes.
struct Tally {
  size_t starts = 0, ends = 0, runs = 0, bytes = 0;
  bool inText = false;
  void Start() {
    starts++;
    inText = false;
  }
  void End() {
    ends++;
    inText = false;
  }
  void Text(size_t n) {
    if (!inText) runs++;
    inText = true;
    bytes += n;
  }
  bool operator==(const Tally& o) const {
    return starts == o.starts && ends == o.ends && runs == o.runs && bytes == o.bytes;
  }
};

struct Tallying : public CMXmlHandler {
  Tally t;
  bool OnStartElement(const char*, CMXmlAttribute*, CMXmlElement*) override {
    t.Start();
    return TRUE;
  }
  bool OnEndElement(const char*, CMXmlElement*) override {
    t.End();
    return TRUE;
  }
  bool OnCharacters(const char* s, CMXmlElement*, int) override {
    t.Text(strlen(s));
    return TRUE;
  }
  bool OnCData(const char* s, CMXmlElement*) override {
    t.Text(strlen(s));
    return TRUE;
  }
};

bool TallyOurs(const std::string& doc, Tally* t) {
  CMXmlParser parser;
  parser.SetTrim(FALSE);
  CMXmlSourceBuffer src(doc.data(), (unsigned)doc.size(), FALSE);
  Tallying h;
  const bool ok = parser.StartParse(&src, &h, nullptr);
  *t = h.t;
  return ok;
}

// Traced allocations made since the last call: the memory manager's
// failure-injection countdown counts every allocation, calloc and realloc.
constexpr int kCountdown = 1 << 30;
void StartCounting() { MemTestFailAllocation(kCountdown); }
UINT32 StopCounting() {
  int pending = MemTestPendingFailure();
  MemTestFailAllocation(0);
  return (UINT32)(kCountdown - pending);
}

void BM_EmParser(benchmark::State& state) {
  const std::string& doc = Document((size_t)state.range(0));
  UINT32 allocs = 0;
  for (auto _ : state) {
    CMXmlParser parser;
    parser.SetTrim(FALSE);
    CMXmlSourceBuffer src(doc.data(), (unsigned)doc.size(), FALSE);
    Counting h;
    StartCounting();
    bool ok = parser.StartParse(&src, &h, nullptr);
    allocs += StopCounting();
    if (!ok) state.SkipWithError("parse failed");
    benchmark::DoNotOptimize(h.events);
  }
  state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)doc.size());
  state.counters["allocs/MB"] =
      (double)allocs / (double)state.iterations() / ((double)doc.size() / 1e6);
}

// ---- expat ------------------------------------------------------------------

size_t g_peerAllocs = 0;
void* CountMalloc(size_t n) {
  g_peerAllocs++;
  return malloc(n);
}
void* CountRealloc(void* p, size_t n) {
  g_peerAllocs++;
  return realloc(p, n);
}
void CountFree(void* p) { free(p); }
char* CountStrdup(const char* s) {
  g_peerAllocs++;
  return strdup(s);
}

bool TallyExpat(const std::string& doc, Tally* t) {
  XML_Parser p = XML_ParserCreate(nullptr);
  XML_SetUserData(p, t);
  XML_SetElementHandler(
      p, [](void* u, const XML_Char*, const XML_Char**) { ((Tally*)u)->Start(); },
      [](void* u, const XML_Char*) { ((Tally*)u)->End(); });
  XML_SetCharacterDataHandler(
      p, [](void* u, const XML_Char*, int n) { ((Tally*)u)->Text((size_t)n); });
  const bool ok = XML_Parse(p, doc.data(), (int)doc.size(), 1) == XML_STATUS_OK;
  XML_ParserFree(p);
  return ok;
}

void BM_Expat(benchmark::State& state) {
  const std::string& doc = Document((size_t)state.range(0));
  XML_Memory_Handling_Suite mm = {CountMalloc, CountRealloc, CountFree};
  size_t allocs = 0;
  for (auto _ : state) {
    size_t events = 0;
    g_peerAllocs = 0;
    XML_Parser p = XML_ParserCreate_MM(nullptr, &mm, nullptr);
    XML_SetUserData(p, &events);
    XML_SetElementHandler(
        p, [](void* u, const XML_Char*, const XML_Char**) { ++*(size_t*)u; },
        [](void* u, const XML_Char*) { ++*(size_t*)u; });
    XML_SetCharacterDataHandler(p, [](void* u, const XML_Char*, int) { ++*(size_t*)u; });
    if (XML_Parse(p, doc.data(), (int)doc.size(), 1) != XML_STATUS_OK) {
      state.SkipWithError("expat failed");
    }
    XML_ParserFree(p);
    allocs += g_peerAllocs;
    benchmark::DoNotOptimize(events);
  }
  state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)doc.size());
  state.counters["allocs/MB"] =
      (double)allocs / (double)state.iterations() / ((double)doc.size() / 1e6);
}

// ---- libxml2 SAX2 -----------------------------------------------------------

bool TallyLibxml2(const std::string& doc, Tally* t) {
  xmlSAXHandler sax;
  memset(&sax, 0, sizeof(sax));
  sax.initialized = XML_SAX2_MAGIC;
  sax.startElementNs = [](void* u, const xmlChar*, const xmlChar*, const xmlChar*, int,
                          const xmlChar**, int, int, const xmlChar**) { ((Tally*)u)->Start(); };
  sax.endElementNs = [](void* u, const xmlChar*, const xmlChar*, const xmlChar*) {
    ((Tally*)u)->End();
  };
  sax.characters = [](void* u, const xmlChar*, int n) { ((Tally*)u)->Text((size_t)n); };
  sax.cdataBlock = sax.characters;
  sax.ignorableWhitespace = sax.characters;
  return xmlSAXUserParseMemory(&sax, t, doc.data(), (int)doc.size()) == 0;
}

void BM_Libxml2Sax(benchmark::State& state) {
  const std::string& doc = Document((size_t)state.range(0));
  xmlSAXHandler sax;
  memset(&sax, 0, sizeof(sax));
  // Only the handlers set here: the default SAX2 handlers expect a parser
  // context where this interface passes the user data.
  sax.initialized = XML_SAX2_MAGIC;
  sax.startElementNs = [](void* u, const xmlChar*, const xmlChar*, const xmlChar*, int,
                          const xmlChar**, int, int, const xmlChar**) { ++*(size_t*)u; };
  sax.endElementNs = [](void* u, const xmlChar*, const xmlChar*, const xmlChar*) { ++*(size_t*)u; };
  sax.characters = [](void* u, const xmlChar*, int) { ++*(size_t*)u; };
  sax.cdataBlock = sax.characters;
  sax.ignorableWhitespace = sax.characters;
  sax.comment = nullptr;
  size_t allocs = 0;
  for (auto _ : state) {
    size_t events = 0;
    g_peerAllocs = 0;
    if (xmlSAXUserParseMemory(&sax, &events, doc.data(), (int)doc.size()) != 0) {
      state.SkipWithError("libxml2 failed");
    }
    allocs += g_peerAllocs;
    benchmark::DoNotOptimize(events);
  }
  state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)doc.size());
  state.counters["allocs/MB"] =
      (double)allocs / (double)state.iterations() / ((double)doc.size() / 1e6);
}

// ---- WBXML --------------------------------------------------------------------

// A rights object with `n` assets, each with its key and a permission to
// play under a count and a time window, and to display.
std::string MakeRights(int n) {
  std::string d =
      "<?xml version=\"1.0\"?>\n<!DOCTYPE o-ex:rights PUBLIC \"-//OMA//DTD DRMREL 1.0//EN\" "
      "\"http://www.oma.org/dtd/dr\">\n<o-ex:rights xmlns:o-ex=\"http://odrl.net/1.1/ODRL-EX\" "
      "xmlns:o-dd=\"http://odrl.net/1.1/ODRL-DD\" "
      "xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#/\"><o-ex:context><o-dd:version>1.0</"
      "o-dd:version></o-ex:context>";
  for (int i = 0; i < n; i++) {
    const std::string k = std::to_string(i);
    d += "<o-ex:agreement><o-ex:asset><o-ex:context><o-dd:uid>cid:asset-" + k +
         "@content.example</o-dd:uid></o-ex:context><ds:KeyInfo><ds:KeyValue>"
         "QUJDREVGR0hJSktMTU5PUA" +
         k +
         "==</ds:KeyValue></ds:KeyInfo></o-ex:asset><o-ex:permission><o-dd:play><o-ex:constraint>"
         "<o-dd:count>" +
         std::to_string(i % 9 + 1) +
         "</o-dd:count><o-dd:datetime><o-dd:start>2026-01-01T00:00:00</o-dd:start><o-dd:end>"
         "2026-12-31T23:59:59</o-dd:end></o-dd:datetime></o-ex:constraint></o-dd:play>"
         "<o-dd:display/></o-ex:permission></o-ex:agreement>";
  }
  d += "</o-ex:rights>\n";
  return d;
}

// The rights object encoded by libwbxml2 (WBXML 1.3, with its string table).
const std::string& Wbxml(int n) {
  static std::map<int, std::string> docs;
  auto it = docs.find(n);
  if (it != docs.end()) return it->second;
  std::string xml = MakeRights(n);
  WBXMLConvXML2WBXML* conv = nullptr;
  std::string out;
  if (wbxml_conv_xml2wbxml_create(&conv) == WBXML_OK) {
    WB_UTINY* wb = nullptr;
    WB_ULONG len = 0;
    if (wbxml_conv_xml2wbxml_run(conv, reinterpret_cast<WB_UTINY*>(xml.data()),
                                 (WB_ULONG)xml.size(), &wb, &len) == WBXML_OK)
      out.assign(reinterpret_cast<const char*>(wb), len);
    std::free(wb);  // libwbxml2 allocates its output with malloc
    wbxml_conv_xml2wbxml_destroy(conv);
  }
  return docs.emplace(n, out).first->second;
}

void BM_EmWbxml(benchmark::State& state) {
  const std::string& doc = Wbxml((int)state.range(0));
  if (doc.empty()) return state.SkipWithError("no WBXML document");
  size_t events = 0;
  for (auto _ : state) {
    CMWbXmlParser parser;
    CMXmlSourceBuffer src(doc.data(), (unsigned)doc.size(), TRUE);
    Counting h;
    if (!parser.StartParse(&src, &h, nullptr)) state.SkipWithError("parse failed");
    events = h.events;
    benchmark::DoNotOptimize(h.events);
  }
  state.counters["events"] = (double)events;
  state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)doc.size());
}

WbContentHandler CountingWbHandler() {
  WbContentHandler h{};
  h.start_element = [](void* u, void*, void**, WB_BOOL) { ++*(size_t*)u; };
  h.end_element = [](void* u, void*, WB_BOOL) { ++*(size_t*)u; };
  h.characters = [](void* u, WB_UTINY*, WB_ULONG, WB_ULONG) { ++*(size_t*)u; };
  return h;
}

// The events libwbxml2's parser reports for a document, -1 when it fails.
long Libwbxml2Events(std::string& in) {
  WbContentHandler h = CountingWbHandler();
  size_t events = 0;
  WBXMLParser_s* p = wbxml_parser_create();
  if (p == nullptr) return -1;
  wbxml_parser_set_user_data(p, &events);
  wbxml_parser_set_content_handler(p, &h);
  const WBXMLError e =
      wbxml_parser_parse(p, reinterpret_cast<WB_UTINY*>(in.data()), (WB_ULONG)in.size());
  wbxml_parser_destroy(p);
  return e == WBXML_OK ? (long)events : -1;
}

// The events our parser reports for a document, -1 when it fails.
long EmWbxmlEvents(const std::string& doc) {
  CMWbXmlParser parser;
  CMXmlSourceBuffer src(doc.data(), (unsigned)doc.size(), TRUE);
  Counting h;
  return parser.StartParse(&src, &h, nullptr) ? (long)h.events : -1;
}

void BM_Libwbxml2(benchmark::State& state) {
  const std::string& doc = Wbxml((int)state.range(0));
  if (doc.empty()) return state.SkipWithError("no WBXML document");
  std::string in = doc;  // the parser takes a writable buffer
  WbContentHandler h = CountingWbHandler();
  size_t events = 0;
  for (auto _ : state) {
    events = 0;
    WBXMLParser_s* p = wbxml_parser_create();
    if (p == nullptr) {
      state.SkipWithError("libwbxml2 failed");
      break;
    }
    wbxml_parser_set_user_data(p, &events);
    wbxml_parser_set_content_handler(p, &h);
    if (wbxml_parser_parse(p, reinterpret_cast<WB_UTINY*>(in.data()), (WB_ULONG)in.size()) !=
        WBXML_OK)
      state.SkipWithError("libwbxml2 failed");
    wbxml_parser_destroy(p);
    benchmark::DoNotOptimize(events);
  }
  state.counters["events"] = (double)events;
  state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)doc.size());
}

BENCHMARK(BM_EmWbxml)->Arg(1)->Arg(10)->Arg(100);
BENCHMARK(BM_Libwbxml2)->Arg(1)->Arg(10)->Arg(100);

void Sizes(benchmark::internal::Benchmark* b) {
  b->Arg(1 << 10)->Arg(10 << 10)->Arg(100 << 10)->Arg(10 << 20);
}

BENCHMARK(BM_EmParser)->Apply(Sizes);
BENCHMARK(BM_Expat)->Apply(Sizes);
BENCHMARK(BM_Libxml2Sax)->Apply(Sizes);

}  // namespace

int main(int argc, char** argv) {
  MemDispatch(DLL_CREATE, 0, 0, nullptr);
  xmlMemSetup(CountFree, CountMalloc, CountRealloc, CountStrdup);
  xmlInitParser();
  benchmark::Initialize(&argc, argv);
  // The three text readers must report the same for every document.
  for (size_t bytes : {size_t(1) << 10, size_t(10) << 10, size_t(100) << 10, size_t(10) << 20}) {
    const std::string& doc = Document(bytes);
    Tally ours, expat, libxml2;
    const bool ok = TallyOurs(doc, &ours) && TallyExpat(doc, &expat) && TallyLibxml2(doc, &libxml2);
    std::printf(
        "%8zu bytes: ours %zu/%zu/%zu/%zu, expat %zu/%zu/%zu/%zu, libxml2 %zu/%zu/%zu/%zu "
        "(starts/ends/text runs/text bytes)\n",
        doc.size(), ours.starts, ours.ends, ours.runs, ours.bytes, expat.starts, expat.ends,
        expat.runs, expat.bytes, libxml2.starts, libxml2.ends, libxml2.runs, libxml2.bytes);
    if (!ok || !(ours == expat) || !(ours == libxml2)) {
      std::fprintf(stderr, "the text readers disagree on the %zu-byte document\n", doc.size());
      return 1;
    }
  }
  // Both WBXML parsers must report the same events for every document.
  for (int n : {1, 10, 100}) {
    std::string in = Wbxml(n);
    const long ours = EmWbxmlEvents(in), peer = Libwbxml2Events(in);
    if (ours < 0 || ours != peer) {
      std::fprintf(stderr, "WBXML, %d assets: ours %ld events, libwbxml2 %ld\n", n, ours, peer);
      return 1;
    }
  }
  FigureReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf(
      "\nXML parse time ours / expat and ours / libxml2 (medians of the repetitions; the peers\n"
      "also check UTF-8, the characters of names, repeated attributes and unknown references,\n"
      "which ours does not):\n");
  for (size_t bytes : {size_t(1) << 10, size_t(10) << 10, size_t(100) << 10, size_t(10) << 20}) {
    std::string arg = "/";
    arg += std::to_string(bytes);
    const double ours = reporter.Ns("BM_EmParser" + arg), expat = reporter.Ns("BM_Expat" + arg),
                 libxml2 = reporter.Ns("BM_Libxml2Sax" + arg);
    if (ours > 0 && expat > 0 && libxml2 > 0)
      std::printf("  %8zu bytes: ours %.1f us, expat %.1f us, libxml2 %.1f us: %.2f, %.2f\n",
                  Document(bytes).size(), ours / 1e3, expat / 1e3, libxml2 / 1e3, ours / expat,
                  ours / libxml2);
  }
  std::printf("\nWBXML parse time ours / libwbxml2's event parser (medians of the repetitions):\n");
  for (int n : {1, 10, 100}) {
    // Appended, not joined with +: GCC 12 warns of a false overlap there.
    std::string arg = "/";
    arg += std::to_string(n);
    const double ours = reporter.Ns("BM_EmWbxml" + arg), peer = reporter.Ns("BM_Libwbxml2" + arg);
    if (ours > 0 && peer > 0)
      std::printf("  %3d assets (%zu bytes, %ld events): ours %.2f us, libwbxml2 %.2f us, %.2f\n",
                  n, Wbxml(n).size(), EmWbxmlEvents(Wbxml(n)), ours / 1e3, peer / 1e3, ours / peer);
  }
  benchmark::Shutdown();
  return 0;
}
