// The content framework's result row (see Content.h): typed column values
// in column order, the conversion of database texts into values, and the
// typed getters with their index and type checks and traces.
//
// Relies on the system base (checks, debug print, saved messages), the
// standard-library layer's number readers and the text copies.
#include "Content.h"

#include <cstdlib>
#include <cstring>

#include "AcNumber.h"

// A plain struct copy would leave two rows holding the same text pointer, and both would free it.
// The two text types therefore get their own duplicate, owned by the row that stores the result.
ContentColumnData ContentCopyColumn(const ContentColumnData& data) {
  ContentColumnData d = data;
  if (d.bNull) return d;
  if (d.type == CContent::CONTENT_COLUMN_TYPE_STRING) d.pszVal = ContentStrDup(data.pszVal);
  if (d.type == CContent::CONTENT_COLUMN_TYPE_NSTRING) d.pmszVal = ContentNStrDup(data.pmszVal);
  return d;
}

// Goes by the type tag, since the two text types are the ones that own memory. Setting the pointer
// to null makes a second call on the same column do nothing.
void ContentFreeColumn(ContentColumnData& data) {
  if (data.type == CContent::CONTENT_COLUMN_TYPE_STRING && data.pszVal != nullptr) {
    MemFree(data.pszVal);
    data.pszVal = nullptr;
  }
  if (data.type == CContent::CONTENT_COLUMN_TYPE_NSTRING && data.pmszVal != nullptr) {
    MemFree(data.pmszVal);
    data.pmszVal = nullptr;
  }
}

CContent::CContent(const CContent& other) {
  for (const ContentColumnData& d : other.m_vcColumnData)
    m_vcColumnData.push_back(ContentCopyColumn(d));
}

CContent& CContent::operator=(const CContent& other) {
  if (this == &other) return *this;
  for (const ContentColumnData& d : other.m_vcColumnData)
    m_vcColumnData.push_back(ContentCopyColumn(d));
  return *this;
}

CContent::~CContent() { Init(); }

void CContent::Init() {
  // The texts have to be freed before the clear, which drops the column structs but not the memory
  // they point to.
  for (ContentColumnData& d : m_vcColumnData) ContentFreeColumn(d);
  m_vcColumnData.clear();
}

// The caller keeps its own texts, as the row stores a duplicate. The result is the new column
// count, so the added column sits at that value minus one.
int CContent::AddFieldData(const ContentColumnData& data) {
  m_vcColumnData.push_back(ContentCopyColumn(data));
  return (int)m_vcColumnData.size();
}

namespace {

// The text as an unsigned decimal number (blanks skipped, stops at the
// first non-digit), kept in 32 bits.
UINT32 ReadUnsigned(const char* text) {
  const char* p = text;
  while (*p == ' ' || *p == '\t') p++;
  // Larger numbers wrap at 32 bits: "4294967295" is kept, "4294967296" comes out as 0. A text with
  // no leading digit, such as "-5", gives 0, which is why ReadSigned takes the sign off first.
  UINT32 v = 0;
  while (*p >= '0' && *p <= '9') v = v * 10u + (UINT32)(*p++ - '0');
  return v;
}

// The text as a decimal number with an optional sign: the signed columns
// keep their negative values (-1 for "none" is common in the stores).
INT32 ReadSigned(const char* text) {
  const char* p = text;
  while (*p == ' ' || *p == '\t') p++;
  const bool negative = *p == '-';
  if (*p == '-' || *p == '+') p++;
  const UINT32 v = ReadUnsigned(p);
  // Negating in unsigned arithmetic covers the lowest value: "-2147483648" is read as 2147483648,
  // which an INT32 cannot hold as a positive number, while 0u minus it converts to the right bits.
  return negative ? (INT32)(0u - v) : (INT32)v;
}

int Digits(const char* text, size_t from, size_t n) {
  // Zero-filled, so the copied part is terminated as long as n is at most 7. Missing parts read as
  // 0: in "2024-03-07" the hour would start at 11, past the length of 10.
  char part[8] = {0};
  size_t len = std::strlen(text);
  for (size_t k = 0; k < n && from + k < len; k++) part[k] = text[from + k];
  return (int)ReadUnsigned(part);
}

}  // namespace

int CContent::AddFieldData(ContentColumnType type, const char* text) {
  ContentColumnData d;
  // Gives a null column the zero value that the getters hand out, and leaves bNull off for the
  // others.
  std::memset(&d, 0, sizeof d);
  d.type = type;
  if (text == nullptr) {
    d.bNull = TRUE;
    m_vcColumnData.push_back(d);
    return (int)m_vcColumnData.size();
  }
  switch (type) {
    case CONTENT_COLUMN_TYPE_BOOL:
      d.bVal = (BOOL)ReadSigned(text);
      break;
    case CONTENT_COLUMN_TYPE_INT32:
      d.i32Val = ReadSigned(text);
      break;
    case CONTENT_COLUMN_TYPE_INT:
      d.iVal = (int)ReadSigned(text);
      break;
    case CONTENT_COLUMN_TYPE_UINT32:
      d.ui32Val = ReadUnsigned(text);
      break;
    case CONTENT_COLUMN_TYPE_INT8:
      // The cast keeps the low 8 bits: "200" is stored as -56.
      d.i8Val = (INT8)ReadSigned(text);
      break;
    case CONTENT_COLUMN_TYPE_INT16:
      d.i16Val = (INT16)ReadSigned(text);
      break;
    case CONTENT_COLUMN_TYPE_INT64:
      d.i64Val = std::strtoll(text, nullptr, 10);
      break;
    case CONTENT_COLUMN_TYPE_FLOAT:
      d.fVal = (float)AcAtof(text);
      break;
    case CONTENT_COLUMN_TYPE_DOUBLE:
      d.dbVal = AcAtof(text);
      break;
    case CONTENT_COLUMN_TYPE_DATETIME:
      // Fixed form YYYY-MM-DD HH:MM:SS; the separators are not looked at.
      d.datetime.year = Digits(text, 0, 4);
      d.datetime.month = Digits(text, 5, 2);
      d.datetime.day = Digits(text, 8, 2);
      d.datetime.hour = Digits(text, 11, 2);
      d.datetime.minute = Digits(text, 14, 2);
      d.datetime.second = Digits(text, 17, 2);
      break;
    case CONTENT_COLUMN_TYPE_STRING:
      d.pszVal = ContentStrDup(text);
      break;
    case CONTENT_COLUMN_TYPE_NSTRING: {
      // The caller hands UCS-2 text through the 8-bit pointer; it may sit
      // at any alignment.
      size_t units = 0;
      WCHAR u = 0;
      // The terminator is counted too, so a text of two characters gives 3 units. Nothing else
      // ends the loop: the caller's text must be terminated.
      do {
        std::memcpy(&u, text + 2 * units, sizeof u);
        units++;
      } while (u != 0);
      d.pmszVal = static_cast<WCHAR*>(MemAlloc(units * sizeof(WCHAR)));
      if (d.pmszVal != nullptr) std::memcpy(d.pmszVal, text, units * sizeof(WCHAR));
      break;
    }
    default:
      // The column is still appended below with a zero value, so the columns after it keep their
      // positions.
      _SysSaveAssertMsg("CContent::AddFieldData: invalid type(%d)\n", (int)type);
      NEVER_GET_HERE();
      break;
  }
  // Stored directly, not through ContentCopyColumn: the texts were allocated in this call and pass
  // to the row, and a further copy would leave the first one without an owner.
  m_vcColumnData.push_back(d);
  return (int)m_vcColumnData.size();
}

const ContentColumnData* CContent::Column(const char* getter, int index, ContentColumnType type,
                                          const char* typeCheck) const {
  SysDebugPrintf(CONTENT_DBG_GET, "CContent::%s: column index = %d, size = %d \n", getter, index,
                 (int)m_vcColumnData.size());
  if (!REQUIRE_TEXT(index >= 0 && index < (int)m_vcColumnData.size(),
                    "nColumnIndex >= 0 && nColumnIndex < (int)m_vcColumnData.size()"))
    return nullptr;
  const ContentColumnData& d = m_vcColumnData[(size_t)index];
  // Nothing is converted between types: GetInt on an INT32 column is refused just as it is on a
  // text column.
  if (!REQUIRE_TEXT(d.type == type, typeCheck)) return nullptr;
  return &d;
}

// Each getter: the value of a column of its type; a null column gives its
// (zero) value and FALSE.
#define CONTENT_GETTER_(Name, T, field, TYPE)                                           \
  BOOL CContent::Get##Name(int index, T& out) const {                                   \
    const ContentColumnData* d = Column("Get" #Name, index, CONTENT_COLUMN_TYPE_##TYPE, \
                                        "data.type == CONTENT_COLUMN_TYPE_" #TYPE);     \
    if (d == nullptr) return FALSE;                                                     \
    out = d->field;                                                                     \
    if (d->bNull) {                                                                     \
      SysDebugPrintf(CONTENT_DBG_GET, "CContent::Get:" #Name " data is NULL\n");        \
      return FALSE;                                                                     \
    }                                                                                   \
    return TRUE;                                                                        \
  }
// An index or type that is refused leaves out untouched, while a null column overwrites it; FALSE
// alone does not tell the two apart.
CONTENT_GETTER_(Bool, BOOL, bVal, BOOL)
CONTENT_GETTER_(Int8, INT8, i8Val, INT8)
CONTENT_GETTER_(Int16, INT16, i16Val, INT16)
CONTENT_GETTER_(Int32, INT32, i32Val, INT32)
CONTENT_GETTER_(Int, int, iVal, INT)
CONTENT_GETTER_(UInt32, UINT32, ui32Val, UINT32)
CONTENT_GETTER_(Int64, INT64, i64Val, INT64)
CONTENT_GETTER_(Float, float, fVal, FLOAT)
CONTENT_GETTER_(Double, double, dbVal, DOUBLE)
CONTENT_GETTER_(DateTime, TmDateTime, datetime, DATETIME)
#undef CONTENT_GETTER_

BOOL CContent::GetString(int index, ContentString& out) const {
  const ContentColumnData* d = Column("GetString", index, CONTENT_COLUMN_TYPE_STRING,
                                      "data.type == CONTENT_COLUMN_TYPE_STRING");
  if (d == nullptr) return FALSE;
  if (d->bNull || d->pszVal == nullptr) {
    out.clear();
    SysDebugPrintf(CONTENT_DBG_GET, "CContent::Get:String data is NULL\n");
    return FALSE;
  }
  out = d->pszVal;
  return TRUE;
}

// The pointer belongs to the row and ends with its Init or destruction, so a caller that needs the
// text longer has to copy it.
const WCHAR* CContent::GetNString(int index) const {
  const ContentColumnData* d = Column("GetNString", index, CONTENT_COLUMN_TYPE_NSTRING,
                                      "data.type == CONTENT_COLUMN_TYPE_NSTRING");
  if (d == nullptr) return nullptr;
  if (d->bNull) SysDebugPrintf(CONTENT_DBG_GET, "CContent::Get:NString data is NULL\n");
  return d->pmszVal;
}
