// Code-page tables of the WBXML parser: the built-in rights expression
// language table and the lookups by public id, name, page and token.
//
// Relies only on the library's definitions; the tables are constant data.
#include <cstring>

#include "WbXmlParser.h"

// Maps the one-byte codes of a WBXML document to names through constant tables nested as document
// type, code page, token kind and code/text pair. LoadDtdTable picks a document type and fills the
// page index, and must succeed before GetTokenC2T can find anything. ChangePage then moves the
// current tag page or attribute page, which the lookups read. Each list ends in a sentinel entry,
// so the loops need no counts.
static const SMTokenPair s_drmrelTags[] = {
    {"o-ex:rights", 0x05},     {"o-ex:context", 0x06},
    {"o-dd:version", 0x07},    {"o-dd:uid", 0x08},
    {"o-ex:agreement", 0x09},  {"o-ex:asset", 0x0A},
    {"ds:KeyInfo", 0x0B},      {"ds:KeyValue", 0x0C},
    {"o-ex:permission", 0x0D}, {"o-dd:play", 0x0E},
    {"o-dd:display", 0x0F},    {"o-dd:execute", 0x10},
    {"o-dd:print", 0x11},      {"o-ex:constraint", 0x12},
    {"o-dd:count", 0x13},      {"o-dd:datetime", 0x14},
    {"o-dd:start", 0x15},      {"o-dd:end", 0x16},
    {"o-dd:interval", 0x17},   {nullptr, 0},
};

static const SMTokenPair s_drmrelAttrStarts[] = {
    {"xmlns:o-ex", 0x05},
    {"xmlns:o-dd", 0x06},
    {"xmlns:ds", 0x07},
    {nullptr, 0},
};

// Codes here have the high bit set and attribute starts do not, which is how ParseAttribute tells
// them apart: 0x85 extends the current value, while 0x05 ends it and begins the next attribute.
static const SMTokenPair s_drmrelAttrValues[] = {
    {"http://odrl.net/1.1/ODRL-EX", 0x85},
    {"http://odrl.net/1.1/ODRL-DD", 0x86},
    {"http://www.w3.org/2000/09/xmldsig#/", 0x87},
    {nullptr, 0},
};

static const SMWbXmlDtdPage s_drmrelPages[] = {
    {0, {s_drmrelTags, s_drmrelAttrStarts, s_drmrelAttrValues}},
    {-1, {nullptr, nullptr, nullptr}},
};

const SMWbXmlDtdInfo wbxml_DTD_List[] = {
    {0x0E, "-//OMA//DTD DRMREL 1.0//EN", s_drmrelPages},
    {0, nullptr, nullptr},
};

CMWbXmlDtdTable::CMWbXmlDtdTable()
    : m_currentPageTag(0), m_currentPageAtt(0), m_publicid(1), m_name(nullptr) {
  for (int i = 0; i < 256; i++) m_page[i] = nullptr;
}

bool CMWbXmlDtdTable::LoadDtdTable(UINT32 publicid, const char* name) {
  const SMWbXmlDtdInfo* found = nullptr;
  for (const SMWbXmlDtdInfo* d = wbxml_DTD_List; d->publicid != 0; d++) {
    if (publicid != 0) {
      if (d->publicid == publicid) found = d;
    } else if (name != nullptr && name[0] != 0 && strcmp(d->name, name) == 0) {
      found = d;
    }
    if (found != nullptr) break;
  }
  if (found == nullptr) return FALSE;
  // Only page 0 is supported by the built-in tables.
  for (const SMWbXmlDtdPage* p = found->page; p->pageindex != -1; p++) {
    if (p->pageindex > 0 || p->pageindex < 0) return FALSE;
  }
  // Reached only once the new table is accepted, so a failed load leaves the previous pages and
  // identifier in place.
  for (int i = 0; i < 256; i++) m_page[i] = nullptr;
  for (const SMWbXmlDtdPage* p = found->page; p->pageindex != -1; p++) m_page[p->pageindex] = p;
  m_publicid = found->publicid;
  m_name = found->name;
  m_currentPageTag = 0;
  m_currentPageAtt = 0;
  return TRUE;
}

bool CMWbXmlDtdTable::GetTokenC2T(EMRefToken ref, UINT8 code, const char** text) {
  if (text == nullptr) return FALSE;
  *text = nullptr;
  // Attribute starts and values share one current page; the UINT8 index cannot leave the 256
  // entries.
  const SMWbXmlDtdPage* page = m_page[(ref == REF_TAG) ? m_currentPageTag : m_currentPageAtt];
  if (page == nullptr || ref < REF_TAG || ref > REF_ATTRVALUE) return FALSE;
  for (const SMTokenPair* t = page->token[ref]; t != nullptr && t->text != nullptr; t++) {
    if (t->code == code) {
      *text = t->text;
      return TRUE;
    }
  }
  return FALSE;
}

bool CMWbXmlDtdTable::ChangePage(EMRefToken ref, UINT8 page) {
  if (ref == REF_TAG) {
    m_currentPageTag = page;
  } else {
    m_currentPageAtt = page;
  }
  // The page is stored even when absent, so later lookups of that kind return FALSE until another
  // switch or load.
  return m_page[page] != nullptr;
}
