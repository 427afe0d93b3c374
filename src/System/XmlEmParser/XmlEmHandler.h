// Document handlers, error handlers and the handler stack of the XML parsers.
//
// A parser calls its current document handler for every construct it reads
// and its error handler for every error; a handler may hand the content of
// the current element to another handler (ParseElementContent), which pushes
// a pair onto the handler stack for the duration. Relies on the memory
// manager's allocation operators.
#pragma once

#include "MemMgr.h"
#include "XmlEmDefs.h"
#include "XmlEmElement.h"

class CMXmlParser;
class CMXmlParserErrorHandler;

class CMXmlHandler {
 public:
  MEM_DECLARE_OPERATORS()
  CMXmlHandler() : m_pParser(nullptr) {}
  virtual ~CMXmlHandler() {}

  // Every callback returns TRUE to go on; FALSE stops the parse with
  // ERROR_GENERAL_CONTENTS. Strings belong to the parser and live only
  // during the call; `element` is the span record on top of the parser's
  // element stack.
  virtual bool OnStartDocument() { return TRUE; }
  virtual bool OnEndDocument() { return TRUE; }
  virtual bool OnXmlDecl(const char* version, const char* encoding, const char* standalone,
                         CMXmlElement* element) {
    (void)version;
    (void)encoding;
    (void)standalone;
    (void)element;
    return TRUE;
  }
  virtual bool OnPi(const char* target, const char* data, CMXmlElement* element) {
    (void)target;
    (void)data;
    (void)element;
    return TRUE;
  }
  virtual bool OnDocType(const char* name, const char* docType, CMXmlElement* element) {
    (void)name;
    (void)docType;
    (void)element;
    return TRUE;
  }
  virtual bool OnComment(const char* text, CMXmlElement* element) {
    (void)text;
    (void)element;
    return TRUE;
  }
  virtual bool OnStartElement(const char* name, CMXmlAttribute* attributes, CMXmlElement* element) {
    (void)name;
    (void)attributes;
    (void)element;
    return TRUE;
  }
  virtual bool OnEndElement(const char* name, CMXmlElement* element) {
    (void)name;
    (void)element;
    return TRUE;
  }
  // `length` is 0 for text, the byte count for WBXML opaque data.
  virtual bool OnCharacters(const char* data, CMXmlElement* element, int length) {
    (void)data;
    (void)element;
    (void)length;
    return TRUE;
  }
  virtual bool OnCData(const char* data, CMXmlElement* element) {
    (void)data;
    (void)element;
    return TRUE;
  }

  // Parses the content of the element whose OnStartElement is running with
  // another handler pair (see CMXmlParser::ParseContent).
  bool ParseElementContent(CMXmlHandler* handler, CMXmlParserErrorHandler* errHandler,
                           const char* name, CMXmlAttribute* attributes);

  CMXmlParser* m_pParser;  // the parser driving this handler, NULL outside a parse
};

class CMXmlParserErrorHandler {
 public:
  MEM_DECLARE_OPERATORS()
  virtual ~CMXmlParserErrorHandler() {}
  virtual bool Error(EMXmlParserError code) {
    (void)code;
    return FALSE;
  }
  virtual bool FatalError(EMXmlParserError code) {
    (void)code;
    return FALSE;
  }
};

// Stack of handler pairs; the top node lives inside the parser.
class CMXmlParserHandlerSet {
 public:
  MEM_DECLARE_OPERATORS()
  CMXmlParserHandlerSet() : m_docHandler(nullptr), m_errHandler(nullptr), m_pNext(nullptr) {}
  ~CMXmlParserHandlerSet();

  // Moves the current pair (when there is one) into a new node behind the
  // top and installs the new pair. FALSE for a NULL document handler or
  // when the node cannot be allocated.
  bool Push(CMXmlHandler* doc, CMXmlParserErrorHandler* err);
  // Restores the previous pair; FALSE when there is none.
  bool Pop();

  CMXmlHandler* m_docHandler;
  CMXmlParserErrorHandler* m_errHandler;
  CMXmlParserHandlerSet* m_pNext;
};
