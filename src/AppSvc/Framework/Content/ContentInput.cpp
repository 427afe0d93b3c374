// The content framework's input record (see Content.h): named, typed
// column values kept in name order, with the escaping of short texts that
// go into a statement and deep copies of every text.
//
// Relies on the system base, the memory manager and the text copies of
// the value types.
#include <cstring>

#include "Content.h"

namespace {

// Texts longer than this are bound as statement parameters, never written
// into a statement, and so are not escaped.
constexpr size_t kInlineTextMax = 256;

ContentColumnData Column(ContentColumnType type) {
  ContentColumnData d;
  std::memset(&d, 0, sizeof d);
  d.type = type;
  d.bNull = FALSE;
  return d;
}

}  // namespace

CContentInput::CContentInput(const CContentInput& other) {
  for (const auto& kv : other.m_mapColumnData)
    m_mapColumnData.emplace(kv.first, ContentCopyColumn(kv.second));
}

CContentInput& CContentInput::operator=(const CContentInput& other) {
  if (this == &other) return *this;
  for (const auto& kv : other.m_mapColumnData)
    if (m_mapColumnData.find(kv.first) == m_mapColumnData.end())
      m_mapColumnData.emplace(kv.first, ContentCopyColumn(kv.second));
  return *this;
}

CContentInput::~CContentInput() { Init(); }

void CContentInput::Init() {
  // The map goes with its texts: records that point at freed texts must
  // not stay behind for a later copy or for the destructor.
  for (auto& kv : m_mapColumnData) ContentFreeColumn(kv.second);
  m_mapColumnData.clear();
}

BOOL CContentInput::Put(const ContentString& name, ContentColumnData& data) {
  if (m_mapColumnData.find(name) != m_mapColumnData.end()) {
    ContentFreeColumn(data);
    return TRUE;
  }
  m_mapColumnData.emplace(name, data);
  return TRUE;
}

// A column of a plain value: the type and the union member it is held in.
template <typename T>
BOOL CContentInput::PutValue(const ContentString& name, ContentColumnType type,
                             T ContentColumnData::*member, T value) {
  ContentColumnData d = Column(type);
  d.*member = value;
  return Put(name, d);
}

BOOL CContentInput::SetBool(const ContentString& name, BOOL value) {
  return PutValue(name, CContent::CONTENT_COLUMN_TYPE_BOOL, &ContentColumnData::bVal, value);
}
BOOL CContentInput::SetInt8(const ContentString& name, INT8 value) {
  return PutValue(name, CContent::CONTENT_COLUMN_TYPE_INT8, &ContentColumnData::i8Val, value);
}
BOOL CContentInput::SetInt16(const ContentString& name, INT16 value) {
  return PutValue(name, CContent::CONTENT_COLUMN_TYPE_INT16, &ContentColumnData::i16Val, value);
}
BOOL CContentInput::SetInt32(const ContentString& name, INT32 value) {
  return PutValue(name, CContent::CONTENT_COLUMN_TYPE_INT32, &ContentColumnData::i32Val, value);
}
BOOL CContentInput::SetInt(const ContentString& name, int value) {
  return PutValue(name, CContent::CONTENT_COLUMN_TYPE_INT, &ContentColumnData::iVal, value);
}
BOOL CContentInput::SetInt64(const ContentString& name, INT64 value) {
  return PutValue(name, CContent::CONTENT_COLUMN_TYPE_INT64, &ContentColumnData::i64Val, value);
}
BOOL CContentInput::SetUInt32(const ContentString& name, UINT32 value) {
  return PutValue(name, CContent::CONTENT_COLUMN_TYPE_UINT32, &ContentColumnData::ui32Val, value);
}
BOOL CContentInput::SetFloat(const ContentString& name, float value) {
  return PutValue(name, CContent::CONTENT_COLUMN_TYPE_FLOAT, &ContentColumnData::fVal, value);
}
BOOL CContentInput::SetDouble(const ContentString& name, double value) {
  return PutValue(name, CContent::CONTENT_COLUMN_TYPE_DOUBLE, &ContentColumnData::dbVal, value);
}
BOOL CContentInput::SetDateTime(const ContentString& name, const TmDateTime& value) {
  return PutValue(name, CContent::CONTENT_COLUMN_TYPE_DATETIME, &ContentColumnData::datetime,
                  value);
}

BOOL CContentInput::SetString(const ContentString& name, const char* value) {
  ContentColumnData d = Column(CContent::CONTENT_COLUMN_TYPE_STRING);
  const char* text = value != nullptr ? value : "";
  if (std::strlen(text) <= kInlineTextMax) {
    ContentString s;
    for (const char* p = text; *p != '\0'; p++) {
      s += *p;
      if (*p == '\'' || *p == '%') s += *p;
    }
    d.pszVal = ContentStrDup(s.c_str());
  } else {
    d.pszVal = ContentStrDup(text);
    // Decided here, where the text's own length is known: its escaped form
    // may be longer than the limit and must still go into the statement.
    d.bBound = TRUE;
  }
  return Put(name, d);
}

BOOL CContentInput::SetNString(const ContentString& name, const WCHAR* value) {
  static const WCHAR kEmpty[1] = {0};
  ContentColumnData d = Column(CContent::CONTENT_COLUMN_TYPE_NSTRING);
  d.pmszVal = ContentNStrDup(value != nullptr ? value : kEmpty);
  return Put(name, d);
}

BOOL CContentInput::GetColumnNames(ContentStringList& out) const {
  if (m_mapColumnData.empty()) return FALSE;
  for (const auto& kv : m_mapColumnData) out.push_back(kv.first);
  return TRUE;
}

BOOL CContentInput::GetColumnData(const ContentString& name, ContentColumnData& out) const {
  auto it = m_mapColumnData.find(name);
  if (it == m_mapColumnData.end()) return FALSE;
  out = it->second;
  return TRUE;
}

void CContentInput::GetColumnDataSet(ContentColumnMap& out) const { out = m_mapColumnData; }
