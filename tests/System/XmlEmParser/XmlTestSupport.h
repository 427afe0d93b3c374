// Helpers shared by the XML library's tests: a handler that records the
// parser's callbacks as text events, runners for the peer programs (expat,
// libxml2, xmllint, xml2wbxml, wbxml2xml, base64) and small file helpers.
//
// Peer programs are required: a missing one fails the test that needs it.
#pragma once

#include <string>
#include <vector>

#include "XmlEm.h"

namespace xmltest {

// One text line per callback: "S name a=v ...", "E name", "T text",
// "D cdata", "C comment", "P target data", "X version encoding standalone",
// "Y doctype-name"; texts are escaped so that every event is one line.
struct Recorder : public CMXmlHandler {
  std::vector<std::string> events;
  std::vector<std::pair<unsigned, unsigned>> spans;  // element spans at OnEndElement
  bool withSpans = false;
  bool OnXmlDecl(const char* version, const char* encoding, const char* standalone,
                 CMXmlElement* e) override;
  bool OnPi(const char* target, const char* data, CMXmlElement* e) override;
  bool OnDocType(const char* name, const char* docType, CMXmlElement* e) override;
  bool OnComment(const char* text, CMXmlElement* e) override;
  bool OnStartElement(const char* name, CMXmlAttribute* attributes, CMXmlElement* e) override;
  bool OnEndElement(const char* name, CMXmlElement* e) override;
  bool OnCharacters(const char* data, CMXmlElement* e, int length) override;
  bool OnCData(const char* data, CMXmlElement* e) override;
};

// Escapes control bytes and backslashes so a text fits on one line.
std::string Esc(const std::string& s);
// Joins adjacent text events ("T ...") into one.
std::vector<std::string> MergeText(const std::vector<std::string>& events);

struct ParseResult {
  bool ok = false;
  int error = 0;
  std::vector<std::string> events;
};
ParseResult ParseText(const std::string& doc, bool trim = false);
// A WBXML parse from a buffer source, checked to read the same from a
// source of another kind (which the parser reads through its virtual calls).
ParseResult ParseWbxml(const std::string& doc);
// A WBXML parse from a buffer source, or from a source of another kind.
ParseResult ParseWbxmlFrom(const std::string& doc, bool buffer);

// Peers as libraries (linked into the test binary).
ParseResult ExpatEvents(const std::string& doc);
ParseResult Libxml2Events(const std::string& doc);

// Runs a shell command; returns its exit status and fills out with stdout.
int RunCommand(const std::string& command, std::string* out);
// The absolute path of a peer program; the test fails when it is missing.
std::string RequireProgram(const char* name);
std::string TempPath(const std::string& name);
void WriteFile(const std::string& path, const std::string& data);
std::string ReadFile(const std::string& path);
std::string DataPath(const std::string& name);

}  // namespace xmltest
