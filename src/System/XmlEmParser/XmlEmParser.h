// The text XML parser of the XML library: a small non-validating parser that
// reads a document from a character source and calls a handler object for
// every construct, giving each callback the construct's span in the source.
//
// Relies on the source, element, attribute and handler classes of this
// library, the system base's debug print and the memory manager's
// allocation operators. The strings a parse hands to its handler (names,
// attribute values, comments, CDATA, declarations) are copied into one
// string arena the parser owns and reuses, released in nesting order as
// each construct ends: no heap block per token. Errors are return values, the first error code kept
// in the parser, and the error handler's FatalError; nothing throws.
#pragma once

#include "MemMgr.h"
#include "XmlEmDefs.h"
#include "XmlEmElement.h"
#include "XmlEmHandler.h"
#include "XmlEmSource.h"

class CMXmlParser {
 public:
  MEM_DECLARE_OPERATORS()
  CMXmlParser();
  virtual ~CMXmlParser();

  // Parses one whole document. A non-NULL src replaces the current source.
  bool StartParse(CMXmlSource* src, CMXmlHandler* handler, CMXmlParserErrorHandler* err);
  CMXmlSource* SetXmlSource(CMXmlSource* src);
  CMXmlSource* GetXmlSource() const { return m_src; }
  void SetTrim(bool trim) { m_skipWhitespace = trim; }
  EMXmlParserError GetError() const { return m_firstError; }
  void ResetError() { m_firstError = ERROR_NONE; }
  // REP_UNDEFINE removes the table, REP_ROAP_ROPAYLOAD and REP_ROAP_TRIGGER
  // select one; anything else returns FALSE and changes nothing.
  bool SetReplacementTable(int table);
  void SetIdStorage(CMXmlElementStack* storage) { m_pIdStorage = storage; }
  CMXmlElementStack* GetIdStorage() const { return m_pIdStorage; }
  // Nested entry called from inside OnStartElement: parses the current
  // element's content with another handler pair.
  bool ParseContent(CMXmlHandler* handler, CMXmlParserErrorHandler* errHandler, const char* name,
                    CMXmlAttribute* attributes);
  // TRUE while the callbacks of an empty-element tag run.
  bool IsEmptyElement() const { return m_emptyElement; }

 private:
  // ---- byte access (direct on a buffer source, virtual otherwise) ----
  int Peek();
  int Next();
  unsigned Offset();
  bool SetOffset(unsigned off);
  int PeekAt(unsigned k);

  EMParserScanType ScanType();
  void SkipSpace();
  bool Fail(EMXmlParserError code);
  void OnError(EMXmlParserError code);
  bool CallbackResult(bool ok);
  const char* Replace(const char* name) const;

  bool ExpectString(const char* s, bool anyCase);
  // ---- string arena: bump allocation in chunks, released in LIFO order ----
  struct ArenaChunk;
  struct ArenaMark {
    ArenaChunk* chunk;
    unsigned used;
  };
  // Releases everything taken from the arena since it was made.
  struct ArenaScope {
    CMXmlParser* parser;
    ArenaMark mark;
    explicit ArenaScope(CMXmlParser* p) : parser(p), mark{p->m_arenaCur, p->m_arenaUsed} {}
    ~ArenaScope() {
      parser->m_arenaCur = mark.chunk;
      parser->m_arenaUsed = mark.used;
    }
    ArenaScope(const ArenaScope&) = delete;
    ArenaScope& operator=(const ArenaScope&) = delete;
  };
  char* ArenaAlloc(unsigned n);
  char* ArenaDup(const char* s);
  // Copies len source bytes from start into the arena, terminated; the
  // position is kept. NULL (reported) when the arena cannot grow.
  char* CopySpan(unsigned start, unsigned len);
  bool ReadName(char** out);
  bool ReadQuoted(char** out, bool decode);
  bool ReadUpTo(const char* terminator, char** out);

  bool ParseProlog();
  bool ParseMisc();
  bool ParseXmlDecl();
  bool ParseDocType();
  bool ParsePi();
  bool ParseComment();
  bool ParseCData();
  bool ParseCharacters();
  bool ParseElement();
  bool ParseEndTag(char* idValue);
  bool ParseContentLoop();
  bool PushTemp(unsigned start, unsigned end, bool* usedStatic);
  void PopTemp(bool usedStatic);
  // Runs one handler callback with a temporary span record start..end on
  // top of the element stack: call gets that record and returns the
  // handler's answer, which goes through CallbackResult.
  template <typename Call>
  bool CallWithSpan(unsigned start, unsigned end, Call call) {
    bool usedStatic;
    if (!PushTemp(start, end, &usedStatic)) return FALSE;
    bool ok = call(m_elementStack.Top());
    PopTemp(usedStatic);
    return CallbackResult(ok);
  }
  void CaptureId(const char* idValue, CMXmlElement* e);
  bool PushElement(unsigned nameStart, unsigned nameLen, unsigned start, unsigned end,
                   char** written);
  void PopElement();
  char* TextBuffer(unsigned len);
  bool ReadNameSpan(unsigned* start, unsigned* len);
  bool ReadQuotedSpan(unsigned* start, unsigned* len);

  CMXmlHandler* Handler() const { return m_hdr.m_docHandler; }

  CMXmlSource* m_src;        // not owned
  CMXmlSourceBuffer* m_buf;  // m_src when it is a buffer source (fast path)
  CMXmlElementStack m_elementStack;
  CMXmlElementStack* m_pIdStorage;  // optional, not owned
  CMXmlParserHandlerSet m_hdr;
  EMXmlParserError m_firstError;
  bool m_skipWhitespace;
  bool m_emptyElement;
  bool m_failed;                     // an error was reported during this parse
  int m_depth;                       // open elements
  const SMStringPair* m_stringPair;  // replacement table or NULL
  CMXmlElement m_temp;               // temporary span record of one callback
  bool m_tempInUse;
  // Allocation economy on the hot path: element records are recycled
  // through a free list, and character data is handed to the handler from
  // one growing scratch buffer the parser owns.
  CMXmlElement* m_pFreeElements;
  CMXmlAttributePool m_attrPool;
  char* m_pText;
  unsigned m_textCap;
  ArenaChunk* m_arenaFirst;  // chunks, kept for the next parse
  ArenaChunk* m_arenaCur;    // chunk being filled; NULL before the first
  unsigned m_arenaUsed;      // bytes used in m_arenaCur
};
