// The content framework's value types: the content URI that names a store
// and its sub-stores by slash-separated tokens (CContentURI), the query
// filter (CContentFilter: columns, condition, condition arguments, order
// and index hint), the input record of named, typed column values to
// insert or update (CContentInput) and the result row of typed column
// values in column order (CContent).
//
// The four are plain values without locking, used on the caller's task.
// Their containers and texts live in the platform heap: STRING and NSTRING
// values and condition arguments are heap copies owned by the object that
// holds them (a column record on its own owns nothing).
//
// Relies on the system base (checks, debug print), the memory manager and
// the text engine's UCS-2 length.
#pragma once

#include <list>
#include <map>
#include <string>
#include <vector>

#include "MemMgr.h"
#include "SysBase.h"
#include "SysCalendar.h"

// Containers of the framework and of the stores above it, over the
// platform heap.
typedef std::basic_string<char, std::char_traits<char>, MemStlAllocator<char>> ContentString;
template <typename T>
using ContentVector = std::vector<T, MemStlAllocator<T>>;
template <typename T>
using ContentList = std::list<T, MemStlAllocator<T>>;
template <typename K, typename V>
using ContentMap = std::map<K, V, std::less<K>, MemStlAllocator<std::pair<const K, V>>>;
typedef ContentVector<ContentString> ContentStringList;
// UCS-2 texts (condition arguments).
typedef ContentVector<WCHAR*> ContentNStringList;

// Debug codes: list and manager traces, getter traces, failures.
constexpr UINT32 CONTENT_DBG_TRACE = SYS_DEBUG_CODE(1, MID_CONTENTFWK);
constexpr UINT32 CONTENT_DBG_GET = SYS_DEBUG_CODE(2, MID_CONTENTFWK);
constexpr UINT32 CONTENT_DBG_FAIL = MID_EXCEPTION;

// Heap copies of 8-bit and UCS-2 texts (NULL for NULL or when memory runs
// out), freed with MemFree.
char* ContentStrDup(const char* text);
WCHAR* ContentNStrDup(const WCHAR* text);

// ---- URI ---------------------------------------------------------------------------------
class CContentURI {
 public:
  MEM_DECLARE_OPERATORS()

  static const int m_URIMinLength = 3;    // the first token before a "/"
  static const int m_URIMaxLength = 256;  // characters of the whole text

  // An invalid text is reported (ASSERT) and kept and tokenised all the same.
  explicit CContentURI(const ContentString& uri);

  // Valid: a "/" (if any) first at index 3 or later, at most 256
  // characters, no "//", no "/" at the end. The empty text is valid.
  static BOOL IsValid(const ContentString& uri);

  const ContentString& GetURIString() const { return m_strURI; }
  int GetURICount() const { return (int)m_vcURItokens.size(); }
  // Tokens pos .. pos+n-1 joined with "/" (the count cut at the last
  // token; empty for a count of 0 or less).
  ContentString GetSubURI(int pos, int n) const;
  BOOL IsEqual(const ContentString& s) const;
  // This URI lies below s.
  BOOL IsSubsetOf(const ContentString& s) const;
  // s lies below this URI.
  BOOL IsSupersetOf(const ContentString& s) const;

 private:
  ContentString m_strURI;
  ContentStringList m_vcURItokens;
};

// ---- Row ---------------------------------------------------------------------------------
class CContent {
 public:
  MEM_DECLARE_OPERATORS()

  enum ContentColumnType : UINT8 {
    CONTENT_COLUMN_TYPE_NONE = 0,
    CONTENT_COLUMN_TYPE_BOOL = 1,
    CONTENT_COLUMN_TYPE_INT8 = 2,
    CONTENT_COLUMN_TYPE_INT16 = 3,
    CONTENT_COLUMN_TYPE_INT32 = 4,
    CONTENT_COLUMN_TYPE_INT = 5,
    CONTENT_COLUMN_TYPE_INT64 = 6,
    CONTENT_COLUMN_TYPE_UINT32 = 7,
    CONTENT_COLUMN_TYPE_FLOAT = 8,
    CONTENT_COLUMN_TYPE_DOUBLE = 9,
    CONTENT_COLUMN_TYPE_DATETIME = 10,
    CONTENT_COLUMN_TYPE_STRING = 11,
    CONTENT_COLUMN_TYPE_NSTRING = 12,
  };

  // One column value. bNull: SQL NULL (the value is then all zero).
  // bBound: a STRING of an input that goes to its statement as a bound
  // parameter, kept as given (CContentInput::SetString).
  struct __ContentColumnData {
    ContentColumnType type;
    BOOL bNull;
    union {
      BOOL bVal;
      INT8 i8Val;
      INT16 i16Val;
      INT32 i32Val;
      int iVal;
      INT64 i64Val;
      float fVal;
      double dbVal;
      UINT32 ui32Val;
      char* pszVal;
      WCHAR* pmszVal;
      TmDateTime datetime;
    };
    BOOL bBound;
  };
  typedef __ContentColumnData ContentColumnData;

  CContent() = default;
  CContent(const CContent& other);
  // Appends the source's columns after this row's own.
  CContent& operator=(const CContent& other);
  virtual ~CContent();

  // Appends a copy (texts copied unless the column is null); the new count.
  int AddFieldData(const ContentColumnData& data);
  // Appends a column converted from a database text (NULL: a null column).
  int AddFieldData(ContentColumnType type, const char* text);

  BOOL GetBool(int index, BOOL& out) const;
  BOOL GetInt8(int index, INT8& out) const;
  BOOL GetInt16(int index, INT16& out) const;
  BOOL GetInt32(int index, INT32& out) const;
  BOOL GetInt(int index, int& out) const;
  BOOL GetUInt32(int index, UINT32& out) const;
  BOOL GetInt64(int index, INT64& out) const;
  BOOL GetFloat(int index, float& out) const;
  BOOL GetDouble(int index, double& out) const;
  BOOL GetDateTime(int index, TmDateTime& out) const;
  BOOL GetString(int index, ContentString& out) const;
  // The row's own UCS-2 text, NULL on an index or type failure.
  const WCHAR* GetNString(int index) const;

  int GetCount() const { return (int)m_vcColumnData.size(); }
  // Frees the texts and empties the row.
  void Init();

 private:
  // The column at index when it has the type; reports and NULL otherwise.
  const ContentColumnData* Column(const char* getter, int index, ContentColumnType type,
                                  const char* typeCheck) const;

  ContentVector<ContentColumnData> m_vcColumnData;
};
typedef CContent::ContentColumnType ContentColumnType;
typedef CContent::ContentColumnData ContentColumnData;

// A deep copy of a column record (texts copied unless null).
ContentColumnData ContentCopyColumn(const ContentColumnData& data);
// Frees the texts of a record that owns them.
void ContentFreeColumn(ContentColumnData& data);

// ---- Filter ------------------------------------------------------------------------------
class CContentFilter {
 public:
  MEM_DECLARE_OPERATORS()

  static const int m_FilterMaxColumnCount = 128;  // column and argument lists: fewer entries
  static const int m_FilterMaxLength = 512;       // condition, order, one argument: fewer chars

  // Any pointer may be NULL. Broken limits are reported (ASSERT) and the
  // values taken all the same.
  CContentFilter(const ContentStringList* columns = nullptr, const ContentString* where = nullptr,
                 const ContentNStringList* whereArgs = nullptr,
                 const ContentString* orderBy = nullptr);
  CContentFilter(const CContentFilter& other);
  CContentFilter& operator=(const CContentFilter& other);
  virtual ~CContentFilter();

  // Setters refuse a broken limit (REQUIRE) and keep the filter.
  BOOL SetColumnNames(const ContentStringList& columns);
  BOOL SetWhere(const ContentString& where);
  // Frees the old arguments, then copies the new ones one by one.
  BOOL SetWhereArg(const ContentNStringList& args);
  BOOL SetOrderBy(const ContentString& orderBy);
  BOOL SetHint(const ContentString& hint);

  BOOL GetColumnNames(ContentStringList& out) const;
  const ContentStringList& GetColumnName() const { return m_vcColumnName; }
  // The name, or the empty text outside the list.
  ContentString GetColumnName(int i) const;
  // Index of the first equal name, -1 when none.
  int GetColumnIndex(const ContentString& name) const;
  const ContentString& GetWhere() const { return m_strWhere; }
  // The filter's own argument pointers (still owned by the filter).
  const ContentNStringList& GetWhereArg() const { return m_vcWhereArg; }
  const ContentString& GetOrderBy() const { return m_strOrderBy; }
  const ContentString& GetHint() const { return m_strHint; }

 private:
  void FreeArgs();
  void CopyArgs(const ContentNStringList& args);

  ContentStringList m_vcColumnName;
  ContentString m_strWhere;
  ContentNStringList m_vcWhereArg;
  ContentString m_strOrderBy;
  ContentString m_strHint;
};

// ---- Input -------------------------------------------------------------------------------
// Column map of an input, ordered by byte-wise comparison of the names:
// names, value texts and bound values of an input all follow this order.
typedef ContentMap<ContentString, ContentColumnData> ContentColumnMap;

class CContentInput {
 public:
  MEM_DECLARE_OPERATORS()

  CContentInput() = default;
  CContentInput(const CContentInput& other);
  // Adds the source's columns; where both have a column the target's stays.
  CContentInput& operator=(const CContentInput& other);
  virtual ~CContentInput();

  // Each stores a column of the matching type (not null) and returns TRUE;
  // a column already present keeps its first value.
  BOOL SetBool(const ContentString& name, BOOL value);
  BOOL SetInt8(const ContentString& name, INT8 value);
  BOOL SetInt16(const ContentString& name, INT16 value);
  BOOL SetInt32(const ContentString& name, INT32 value);
  BOOL SetInt(const ContentString& name, int value);
  BOOL SetInt64(const ContentString& name, INT64 value);
  BOOL SetUInt32(const ContentString& name, UINT32 value);
  BOOL SetFloat(const ContentString& name, float value);
  BOOL SetDouble(const ContentString& name, double value);
  BOOL SetDateTime(const ContentString& name, const TmDateTime& value);
  // A text of at most 256 characters is stored with "'" and "%" doubled
  // (it is written into a statement); a longer one unchanged and marked
  // bBound (it goes to the statement as a parameter).
  BOOL SetString(const ContentString& name, const char* value);
  BOOL SetNString(const ContentString& name, const WCHAR* value);

  // Names in map order; FALSE when the input is empty.
  BOOL GetColumnNames(ContentStringList& out) const;
  // A shallow copy of the record (its texts stay the input's).
  BOOL GetColumnData(const ContentString& name, ContentColumnData& out) const;
  // Replaces the map by a copy of the column map (records whose texts stay
  // the input's).
  void GetColumnDataSet(ContentColumnMap& out) const;
  const ContentColumnMap& GetColumnMap() const { return m_mapColumnData; }
  BOOL IsEmpty() const { return m_mapColumnData.empty() ? TRUE : FALSE; }

  // Frees the texts and empties the input.
  void Init();

 private:
  BOOL Put(const ContentString& name, ContentColumnData& data);
  template <typename T>
  BOOL PutValue(const ContentString& name, ContentColumnType type, T ContentColumnData::*member,
                T value);

  ContentColumnMap m_mapColumnData;
};

// An input that names its own URI; the SQL-backed handler refuses it.
class CContentURIInput : public CContentInput {
 public:
  void SetURI(const ContentString& uri) { m_strURI = uri; }
  const ContentString& GetURI() const { return m_strURI; }

 private:
  ContentString m_strURI;
};
