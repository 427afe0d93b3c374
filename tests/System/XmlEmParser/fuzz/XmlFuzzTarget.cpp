// libFuzzer targets of the XML library. One source, three targets chosen at
// compile time: XML_FUZZ_TEXT (text parser, trimming on and off, with an
// identifier storage and the replacement table), XML_FUZZ_WBXML (WBXML
// parser) and XML_FUZZ_C14N (canonicalizer, inclusive and exclusive).
// Any input that crashes goes into data/fuzz-regressions/, which the
// regression test runs through every parser.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "XmlEm.h"

namespace {
// Handler that looks at everything it is given.
struct Sink : public CMXmlHandler {
  size_t bytes = 0;
  bool OnStartElement(const char* name, CMXmlAttribute* a, CMXmlElement* e) override {
    bytes += strlen(name) + e->m_end - e->m_start;
    for (; a != nullptr; a = a->GetNext()) bytes += strlen(a->GetName()) + strlen(a->GetValue());
    return TRUE;
  }
  bool OnCharacters(const char* data, CMXmlElement*, int length) override {
    bytes += length > 0 ? (size_t)length : strlen(data);
    return TRUE;
  }
};

bool g_ready = false;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!g_ready) {
    MemDispatch(DLL_CREATE, 0, 0, nullptr);
    g_ready = true;
  }
  const char* doc = (const char*)data;
#if defined(XML_FUZZ_TEXT)
  for (int trim = 0; trim < 2; trim++) {
    CMXmlParser* parser = new CMXmlParser();
    CMXmlElementStack* ids = new CMXmlElementStack();
    parser->SetIdStorage(ids);
    parser->SetTrim(trim != 0);
    parser->SetReplacementTable(REP_ROAP_ROPAYLOAD);
    CMXmlSourceBuffer src(doc, (unsigned)size, FALSE);
    Sink sink;
    parser->StartParse(&src, &sink, nullptr);
    delete ids;
    delete parser;
  }
#elif defined(XML_FUZZ_WBXML)
  CMWbXmlParser* parser = new CMWbXmlParser();
  CMXmlSourceBuffer src(doc, (unsigned)size, TRUE);
  Sink sink;
  parser->StartParse(&src, &sink, nullptr);
  delete parser;
#elif defined(XML_FUZZ_C14N)
  static const EMCanonicalMethod kMethods[] = {CM_C14N_COMMENT, CM_XC14N};
  for (EMCanonicalMethod m : kMethods) {
    CMXmlCanonicalizer* c = new CMXmlCanonicalizer();
    char* out = nullptr;
    int outSize = 0;
    char* copy = (char*)XmlEmAlloc((ULONG)size + 1);
    if (copy != nullptr) {
      memcpy(copy, doc, size);
      copy[size] = 0;
      if (c->Canonicalize(out, outSize, copy, (int)size, NSL_UNDEFINE, m, nullptr)) XmlEmFree(out);
      XmlEmFree(copy);
    }
    delete c;
  }
#else
#error "choose XML_FUZZ_TEXT, XML_FUZZ_WBXML or XML_FUZZ_C14N"
#endif
  return 0;
}
