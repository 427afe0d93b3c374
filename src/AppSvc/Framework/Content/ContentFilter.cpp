// The content framework's query filter (see Content.h): column list,
// condition with its UCS-2 arguments, order and index hint, with the
// limits that the constructor reports and the setters enforce.
//
// Relies on the system base's checks and debug print, the memory manager
// and the text engine's UCS-2 length.
#include "Content.h"
#include "wmtext/WmText.h"

CContentFilter::CContentFilter(const ContentStringList* columns, const ContentString* where,
                               const ContentNStringList* whereArgs, const ContentString* orderBy) {
  if (columns != nullptr) {
    ASSERT_TEXT(columns->size() < (size_t)m_FilterMaxColumnCount,
                "pvcColumnName->size() < m_FilterMaxColumnCount");
    m_vcColumnName = *columns;
  }
  if (where != nullptr) {
    ASSERT_TEXT(where->size() < (size_t)m_FilterMaxLength, "pstrWhere->size() < m_FilterMaxLength");
    m_strWhere = *where;
  }
  if (orderBy != nullptr) {
    ASSERT_TEXT(orderBy->size() < (size_t)m_FilterMaxLength,
                "pstrOrderBy->size() < m_FilterMaxLength");
    m_strOrderBy = *orderBy;
  }
  if (whereArgs != nullptr) {
    ASSERT_TEXT(whereArgs->size() < (size_t)m_FilterMaxColumnCount,
                "pvcWhereArg->size() < m_FilterMaxColumnCount");
    for (WCHAR* a : *whereArgs)
      ASSERT_TEXT(WmStrlen(a) < m_FilterMaxLength,
                  "WmStrlen((*pvcWhereArg)[i]) < m_FilterMaxLength");
    CopyArgs(*whereArgs);
  }
}

CContentFilter::CContentFilter(const CContentFilter& other)
    : m_vcColumnName(other.m_vcColumnName),
      m_strWhere(other.m_strWhere),
      m_strOrderBy(other.m_strOrderBy),
      m_strHint(other.m_strHint) {
  CopyArgs(other.m_vcWhereArg);
}

CContentFilter& CContentFilter::operator=(const CContentFilter& other) {
  if (this == &other) return *this;
  m_vcColumnName = other.m_vcColumnName;
  m_strWhere = other.m_strWhere;
  FreeArgs();
  CopyArgs(other.m_vcWhereArg);
  m_strOrderBy = other.m_strOrderBy;
  m_strHint = other.m_strHint;
  return *this;
}

CContentFilter::~CContentFilter() {
  FreeArgs();
  SysDebugPrintf(CONTENT_DBG_TRACE, "CContentFilter dest\n");
}

void CContentFilter::FreeArgs() {
  for (WCHAR* a : m_vcWhereArg) MemFree(a);
  m_vcWhereArg.clear();
}

void CContentFilter::CopyArgs(const ContentNStringList& args) {
  for (WCHAR* a : args) m_vcWhereArg.push_back(ContentNStrDup(a));
}

BOOL CContentFilter::SetColumnNames(const ContentStringList& columns) {
  if (!REQUIRE_TEXT(columns.size() < (size_t)m_FilterMaxColumnCount,
                    "vcColumnName.size() < m_FilterMaxColumnCount"))
    return FALSE;
  m_vcColumnName = columns;
  return TRUE;
}

BOOL CContentFilter::SetWhere(const ContentString& where) {
  if (!REQUIRE_TEXT(where.size() < (size_t)m_FilterMaxLength,
                    "strWhere.size() < m_FilterMaxLength"))
    return FALSE;
  m_strWhere = where;
  return TRUE;
}

BOOL CContentFilter::SetWhereArg(const ContentNStringList& args) {
  if (!REQUIRE_TEXT(args.size() < (size_t)m_FilterMaxColumnCount,
                    "vcWhereArg.size() < m_FilterMaxColumnCount"))
    return FALSE;
  FreeArgs();
  for (WCHAR* a : args) {
    if (!REQUIRE_TEXT(WmStrlen(a) < m_FilterMaxLength,
                      "WmStrlen(vcWhereArg[i]) < m_FilterMaxLength"))
      return FALSE;
    m_vcWhereArg.push_back(ContentNStrDup(a));
  }
  return TRUE;
}

BOOL CContentFilter::SetOrderBy(const ContentString& orderBy) {
  if (!REQUIRE_TEXT(orderBy.size() < (size_t)m_FilterMaxLength,
                    "strOrderBy.size() < m_FilterMaxLength"))
    return FALSE;
  m_strOrderBy = orderBy;
  return TRUE;
}

BOOL CContentFilter::SetHint(const ContentString& hint) {
  m_strHint = hint;
  return TRUE;
}

BOOL CContentFilter::GetColumnNames(ContentStringList& out) const {
  out = m_vcColumnName;
  return TRUE;
}

ContentString CContentFilter::GetColumnName(int i) const {
  if (i < 0 || i >= (int)m_vcColumnName.size()) return ContentString();
  return m_vcColumnName[(size_t)i];
}

int CContentFilter::GetColumnIndex(const ContentString& name) const {
  for (size_t i = 0; i < m_vcColumnName.size(); i++)
    if (m_vcColumnName[i] == name) return (int)i;
  return -1;
}
