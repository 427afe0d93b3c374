// The XML SAX reader (a demand-paged service on the target) as the
// applications call it: a content handler of six callbacks is set, a
// document in memory is parsed, and the callbacks run in document order
// on the caller's task before XmlSaxParse returns.
//
// One reader serves the whole system, one document at a time (it is not
// re-entrant): set the handler, parse, then XmlSaxFreeDoc. Element text
// and attribute values arrive with the five predefined references and the
// numeric character references replaced (the characters as UTF-8); any
// other reference reaches the handler as written. One call per run of text
// (white space between elements included) and one per CDATA section.
// Attributes arrive as a count and (name, value) pairs. A document that is
// not well formed stops at the fault: the callbacks made until then stand
// and XmlSaxParse answers FALSE.
//
// Relies on the system's XML library.
#pragma once

#include "SysTypes.h"

struct XmlSaxAttributes {
  int count;                 // pairs
  const char* const* pairs;  // name 0, value 0, name 1, value 1, ...
};

struct XmlSaxContentHandler {
  void (*StartDocument)(void* pContext);
  void (*EndDocument)(void* pContext);
  // uri and localName are "" (the reader knows no name spaces); qName is
  // the element's name as written.
  void (*StartElement)(void* pContext, const char* uri, const char* localName, const char* qName,
                       const XmlSaxAttributes* pAttributes);
  void (*EndElement)(void* pContext, const char* uri, const char* localName, const char* qName);
  // The text is buffer[start] to buffer[start + length - 1].
  void (*Characters)(void* pContext, const char* buffer, int start, int length);
  void (*ProcessingInstruction)(void* pContext, const char* target, const char* data);
};

// Sets the handler (NULL callbacks are skipped) and its context; FALSE for
// a NULL handler.
BOOL XmlSaxSetContentHandler(const XmlSaxContentHandler* pHandler, void* pContext);
// External entities are never fetched; the only resolver accepted is none.
BOOL XmlSaxSetEntityResolver(void* pResolver);
// Parses `length` bytes of text; TRUE when the document was well formed.
BOOL XmlSaxParse(const char* text, int length);
// Releases what the last parse kept and forgets the handler.
void XmlSaxFreeDoc();
