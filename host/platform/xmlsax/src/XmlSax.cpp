// The XML SAX reader (XmlSax.h) over the text parser of the XML library: a
// document handler of the library forwards each construct to the content
// handler that was set.
//
// Relies on the XML library and the memory manager.
#include "xmlsax/XmlSax.h"

#include <cstring>

#include "MemMgr.h"
#include "XmlEmParser.h"
#include "XmlEmSource.h"

namespace {

constexpr int kSaxAttributesMax = 32;  // attributes of one element in the table on the stack

XmlSaxContentHandler s_handler;
void* s_context = nullptr;
bool s_handlerSet = false;

class SaxForwarder : public CMXmlHandler {
 public:
  bool OnStartDocument() override {
    if (s_handler.StartDocument) s_handler.StartDocument(s_context);
    return TRUE;
  }
  bool OnEndDocument() override {
    if (s_handler.EndDocument) s_handler.EndDocument(s_context);
    return TRUE;
  }
  bool OnPi(const char* target, const char* data, CMXmlElement*) override {
    if (s_handler.ProcessingInstruction)
      s_handler.ProcessingInstruction(s_context, target, data != nullptr ? data : "");
    return TRUE;
  }
  bool OnStartElement(const char* name, CMXmlAttribute* attributes, CMXmlElement*) override {
    if (s_handler.StartElement == nullptr) return TRUE;
    int count = 0;
    for (CMXmlAttribute* a = attributes; a != nullptr; a = a->GetNext()) {
      if (a->GetName() != nullptr) ++count;
    }
    // Every attribute is passed on: a tag with more than the usual few gets
    // a pair table from the heap, and one that cannot be had stops the parse.
    const char* local[2 * kSaxAttributesMax];
    const char** pairs = local;
    if (count > kSaxAttributesMax) {
      pairs = (const char**)XmlEmAlloc((ULONG)(2 * (size_t)count * sizeof(const char*)));
      if (pairs == nullptr) return FALSE;
    }
    int i = 0;
    for (CMXmlAttribute* a = attributes; a != nullptr; a = a->GetNext()) {
      if (a->GetName() == nullptr) continue;
      pairs[2 * i] = a->GetName();
      pairs[2 * i + 1] = a->GetValue() != nullptr ? a->GetValue() : "";
      ++i;
    }
    const XmlSaxAttributes attrs{count, pairs};
    s_handler.StartElement(s_context, "", "", name, &attrs);
    if (pairs != local) XmlEmFree(pairs);
    return TRUE;
  }
  bool OnEndElement(const char* name, CMXmlElement*) override {
    if (s_handler.EndElement) s_handler.EndElement(s_context, "", "", name);
    return TRUE;
  }
  bool OnCharacters(const char* data, CMXmlElement*, int) override {
    if (s_handler.Characters && data != nullptr)
      s_handler.Characters(s_context, data, 0, (int)std::strlen(data));
    return TRUE;
  }
  bool OnCData(const char* data, CMXmlElement*) override {
    if (s_handler.Characters && data != nullptr)
      s_handler.Characters(s_context, data, 0, (int)std::strlen(data));
    return TRUE;
  }
};

}  // namespace

BOOL XmlSaxSetContentHandler(const XmlSaxContentHandler* pHandler, void* pContext) {
  if (pHandler == nullptr) return FALSE;
  s_handler = *pHandler;
  s_context = pContext;
  s_handlerSet = true;
  return TRUE;
}

BOOL XmlSaxSetEntityResolver(void* pResolver) { return pResolver == nullptr; }

BOOL XmlSaxParse(const char* text, int length) {
  if (!s_handlerSet || text == nullptr || length <= 0) return FALSE;
  // The parser stops at a 0 byte: a document is the bytes before the first.
  const void* nul = std::memchr(text, 0, (size_t)length);
  const unsigned size = nul != nullptr ? (unsigned)((const char*)nul - text) : (unsigned)length;
  CMXmlSourceBuffer source(text, size, false);
  SaxForwarder forwarder;
  CMXmlParser* parser = new CMXmlParser();
  if (parser == nullptr) return FALSE;
  parser->SetTrim(false);
  const bool ok = parser->StartParse(&source, &forwarder, nullptr);
  delete parser;
  return ok ? TRUE : FALSE;
}

void XmlSaxFreeDoc() {
  s_handlerSet = false;
  s_context = nullptr;
  std::memset(&s_handler, 0, sizeof s_handler);
}
