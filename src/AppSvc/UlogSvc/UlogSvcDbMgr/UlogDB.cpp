// The log tables (see UlogDB.h): creation with their indexes, the unique
// ids, insert and update of whole entries, the partial updates and
// deletes, the reading of rows into row records and the aggregates.
//
// Relies on the SQL layer, the content framework's finished-text calls,
// the row record, the number toolbox and the log's filters.
#include "UlogDB.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>

#include "AcNumber.h"
#include "AcPrintf.h"
#include "AcString.h"
#include "ContentDb2Handler.h"
#include "UlogSvcFilter.h"
#include "UlogSvcUtil.h"

const char* const CUlogDB::m_pszFieldName[ULOG_DB_CNT_MAX] = {
    "clogdbindex",   "sortindex",     "personid",     "iscnap",      "handle",    "parentid",
    "starttime",     "endtime",       "wifitime",     "gsmtime",     "logtype",   "calltype",
    "linetype",      "phonetype",     "storagetype",  "callcost",    "ctindex",   "sncount",
    "stagetype",     "isvideoshare",  "aliasaddress", "basicnumber", "lognumber", "logname",
    "firstlastname", "lastfirstname", "callerid",     "istoolbaron", "templog",   "dummystring",
    "msglogtype",    "msglogid",      "emailname",    "emailaddress"};

CUlogQuoted::CUlogQuoted(const char* text) {
  for (const char* p = text != nullptr ? text : ""; *p != '\0'; p++) {
    m_text += *p;
    if (*p == '\'' || *p == '%') m_text += *p;
  }
}

namespace {

// A statement text; empty when it does not fit the statement buffer.
struct Statement {
  char text[ULOG_DB_STATEMENT_SIZE];
  bool ok = false;
};

void Build(Statement& s, const char* format, ...) SYS_PRINTF_FORMAT(2, 3);
void Build(Statement& s, const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  s.ok = AcVsprintfSEx(s.text, sizeof s.text, __FILE__, __LINE__, format, ap) >= 0;
  va_end(ap);
}

int Run(const char* who, const Statement& s) { return s.ok ? ContentQueryText(who, s.text) : -1; }

// An unsigned decimal column text (the times).
UINT32 UIntText(const char* t) { return (UINT32)std::strtoul(t, nullptr, 10); }

}  // namespace

// ---- Creation ----

BOOL CUlogDB::CreateTable() {
  if (Db2CheckTable(GetTableName()) != 1) OnCreateTable();
  return TRUE;
}

BOOL CUlogDB::CreateWithIndexes(const char* who, const IndexSpec* indexes, int count) {
  const char* const* f = m_pszFieldName;
  Statement s;
  Build(s,
        "create table %s ( %s %s, %s %s, %s %s, %s %s, %s %s, %s %s, %s %s, %s %s, %s %s, %s %s, "
        "%s %s, %s %s, %s %s, %s %s, %s %s, %s %s, %s %s, %s %s, %s %s, %s %s, %s %s(%d), "
        "%s %s(%d),%s %s(%d), %s %s(%d), %s %s(%d), %s %s(%d), %s %s(%d), %s %s, %s %s, "
        "%s %s(%d),%s %s,%s %s, %s %s(%d), %s %s(%d))",
        GetTableName(), f[0], "int primary key", f[1], "int", f[2], "int", f[3], "int", f[4], "int",
        f[5], "int", f[6], "bigint", f[7], "bigint", f[8], "bigint", f[9], "bigint", f[10], "int",
        f[11], "int", f[12], "int", f[13], "int", f[14], "int", f[15], "int", f[16], "int", f[17],
        "int", f[18], "int", f[19], "int", f[20], "varchar", 129, f[21], "varchar", 81, f[22],
        "varchar", 81, f[23], "varchar", 154, f[24], "varchar", 154, f[25], "varchar", 154, f[26],
        "varchar", 256, f[27], "int", f[28], "int", f[29], "nvarchar", 51, f[30], "int", f[31],
        "int", f[32], "varchar", 301, f[33], "varchar", 301);
  if (Run(who, s) < 0) {
    SysDebugPrintf(ULOG_DBG_FAIL, "%s::OnCreateTable: Fail to create table!\n", who);
    return FALSE;
  }
  // Each statement is committed on its own: a failed one rolls the
  // connection back, and the table and the indexes made before it stay.
  ContentCommit();
  for (int i = 0; i < count; i++) {
    const IndexSpec& x = indexes[i];
    if (x.second == ULOG_DB_CNT_MAX)
      Build(s, "create index %s on %s (%s %s )", x.name, GetTableName(), f[x.first], x.firstOrder);
    else
      Build(s, "create index %s on %s (%s %s, %s %s)", x.name, GetTableName(), f[x.first],
            x.firstOrder, f[x.second], x.secondOrder);
    if (Run(who, s) < 0) {
      SysDebugPrintf(ULOG_DBG_FAIL, "%s::CreateIndex: Fail to create %s index!\n", who, x.label);
      break;
    }
    ContentCommit();
  }
  return TRUE;
}

const char* CUlogDistinctDB::GetFieldName(int field) const {
  return field >= 0 && field < ULOG_DB_CNT_MAX ? m_pszFieldName[field] : "";
}
const char* CUlogDuplDB::GetFieldName(int field) const {
  return field >= 0 && field < ULOG_DB_CNT_MAX ? m_pszFieldName[field] : "";
}

BOOL CUlogDistinctDB::OnCreateTable() {
  static const IndexSpec kIndexes[] = {
      {"UlogDistinctIndexSortIdx", ULOG_DB_SORT_INDEX, "desc", ULOG_DB_CNT_MAX, nullptr,
       "single ULOG_DB_SORT_INDEX"},
      {"UlogDistinctIndexLogType", ULOG_DB_LOG_TYPE, "desc", ULOG_DB_CNT_MAX, nullptr,
       "single ULOG_DB_LOG_TYPE"},
      {"UlogDistinctIndexHandle", ULOG_DB_HANDLE, "desc", ULOG_DB_CNT_MAX, nullptr,
       "single ULOG_DB_HANDLE"},
      {"UlogDistinctIndexPHandle", ULOG_DB_PARENT_ID, "desc", ULOG_DB_CNT_MAX, nullptr,
       "single ULOG_DB_PARENT_ID"},
      {"UlogDistinctIndexBasicNumber", ULOG_DB_BASIC_NUMBER, "desc", ULOG_DB_CNT_MAX, nullptr,
       "single ULOG_DB_BASIC_NUMBER"},
      {"UlogDistinctOpenDbIndex", ULOG_DB_LOG_TYPE, "asc", ULOG_DB_SORT_INDEX, "desc",
       "multi ULOG_DB_LOG_TYPE and ULOG_DB_SORT_INDEX"},
      {"UlogDistinctIndexTypeNumber", ULOG_DB_LOG_TYPE, "asc", ULOG_DB_NUMBER, "desc",
       "multi ULOG_DB_LOG_TYPE and ULOG_DB_NUMBER"},
  };
  return CreateWithIndexes("CUlogDistinctDB", kIndexes, 7);
}

BOOL CUlogDuplDB::OnCreateTable() {
  static const IndexSpec kIndexes[] = {
      {"UlogDuplIndexSortIdx", ULOG_DB_SORT_INDEX, "desc", ULOG_DB_CNT_MAX, nullptr,
       "single [ULOG_DB_SORT_INDEX]"},
      {"UlogDuplIndexPHandle", ULOG_DB_PARENT_ID, "desc", ULOG_DB_CNT_MAX, nullptr,
       "single [ULOG_DB_PARENT_ID]"},
      {"UlogDuplOpenDbIndex", ULOG_DB_LOG_TYPE, "asc", ULOG_DB_SORT_INDEX, "desc",
       "multi [ULOG_DB_LOG_TYPE, ULOG_DB_SORT_INDEX]"},
  };
  return CreateWithIndexes("CUlogDuplDB", kIndexes, 3);
}

// ---- Reading one value ----

int CUlogDB::QueryInt(const char* sql, bool* gotRow, bool* isNull) {
  *gotRow = false;
  *isNull = true;
  int rows = ContentQueryText("CUlogDB", sql);
  int v = 0;
  if (rows > 0) {
    if (Db2GetNextRow() < 0) {
      Db2ClearRow();
      *gotRow = true;
      *isNull = false;
      return -1;
    }
    *gotRow = true;
    const char* t = Db2GetColumn(0);
    *isNull = t == nullptr;
    if (t != nullptr) v = AcAtoi(t);
  }
  Db2ClearRow();
  ContentCommit();
  return v;
}

int CUlogDB::GetUnusedDbIndex() {
  Statement s;
  Build(s, "select max(%s) from %s", GetFieldName(ULOG_DB_ULOG_DB_INDEX), GetTableName());
  if (!s.ok) return 0;
  bool row = false, null = true;
  int v = QueryInt(s.text, &row, &null);
  if (!row) return 0;
  if (v == -1 && !null) return -1;
  return null ? 1 : v + 1;
}

int CUlogDB::GetMaxSortIndex() {
  Statement s;
  Build(s, "select max(%s) from %s", GetFieldName(ULOG_DB_SORT_INDEX), GetTableName());
  bool row = false, null = true;
  return s.ok ? QueryInt(s.text, &row, &null) : 0;
}

int CUlogDB::GetMinSortIndex() {
  Statement s;
  Build(s, "select min(%s) from %s", GetFieldName(ULOG_DB_SORT_INDEX), GetTableName());
  bool row = false, null = true;
  return s.ok ? QueryInt(s.text, &row, &null) : 0;
}

int CUlogDB::GetMaxSortIndex(UlogLogType type) {
  Statement s;
  Build(s, "select max(%s) from %s where %s = %d", GetFieldName(ULOG_DB_SORT_INDEX), GetTableName(),
        GetFieldName(ULOG_DB_LOG_TYPE), (int)type);
  bool row = false, null = true;
  return s.ok ? QueryInt(s.text, &row, &null) : 0;
}

int CUlogDB::GetMinSortIndex(UlogLogType type) {
  Statement s;
  Build(s, "select min(%s) from %s where %s = %d", GetFieldName(ULOG_DB_SORT_INDEX), GetTableName(),
        GetFieldName(ULOG_DB_LOG_TYPE), (int)type);
  bool row = false, null = true;
  return s.ok ? QueryInt(s.text, &row, &null) : 0;
}

int CUlogDB::GetMaxPersonID() {
  Statement s;
  Build(s, "select max(%s) from %s", GetFieldName(ULOG_DB_PERSON_ID), GetTableName());
  if (!s.ok) return -1;
  bool row = false, null = true;
  int v = QueryInt(s.text, &row, &null);
  return row ? v : -1;
}

BOOL CUlogDB::GetMax(UlogDbField field, int& out) {
  Statement s;
  Build(s, "select max(%s) from %s", GetFieldName(field), GetTableName());
  bool row = false, null = true;
  int v = s.ok ? QueryInt(s.text, &row, &null) : 0;
  if (!row || null) return FALSE;
  out = v;
  return TRUE;
}

BOOL CUlogDB::GetMin(UlogDbField field, int& out) {
  Statement s;
  Build(s, "select min(%s) from %s", GetFieldName(field), GetTableName());
  bool row = false, null = true;
  int v = s.ok ? QueryInt(s.text, &row, &null) : 0;
  if (!row || null) return FALSE;
  out = v;
  return TRUE;
}

namespace {
double Aggregate(CUlogDB* db, const char* fn, UlogDbField field) {
  Statement s;
  Build(s, "select %s(%s) from %s", fn, db->GetFieldName(field), db->GetTableName());
  double v = 0;
  if (Run("CUlogDB::GetSum", s) > 0 && Db2GetNextRow() >= 0 && Db2GetColumn(0) != nullptr)
    v = AcAtof(Db2GetColumn(0));
  Db2ClearRow();
  ContentCommit();
  return v;
}
}  // namespace

double CUlogDB::GetSum(UlogDbField field) { return Aggregate(this, "sum", field); }
double CUlogDB::GetAverage(UlogDbField field) { return Aggregate(this, "avg", field); }

int CUlogDB::GetCount(const IUlogSvcFilter& filter) {
  Statement s;
  const ContentString where = filter.GetFilter();
  if (where.empty())
    Build(s, "select count(%s) from %s", GetFieldName(ULOG_DB_ULOG_DB_INDEX), GetTableName());
  else
    Build(s, "select count(%s) from %s where %s", GetFieldName(ULOG_DB_ULOG_DB_INDEX),
          GetTableName(), where.c_str());
  int n = s.ok ? ContentQueryRecordCountText("CUlogDB::GetCount", s.text) : -1;
  ContentCommit();
  return n < 0 ? -1 : n;
}

// ---- Rows ----

BOOL CUlogDB::GetNextRecord(CUlogSvcDataSet& set) {
  if (Db2GetNextRow() < 0) {
    SysDebugPrintf(ULOG_DBG_FAIL, "CUlogDB::GetNextRecord: Db2GetNextRow() failed!\n");
    return FALSE;
  }
  return CopyDataFromDB(set);
}

BOOL CUlogDB::CopyDataFromDB(CUlogSvcDataSet& set) {
  // Every column but dummystring, in column order: integers as decimals
  // (the four times unsigned), the rest as text. A missing column stops
  // the copy there, keeping the fields read before it.
  using Setter = void (*)(CUlogSvcDataSet&, const char*);
  static const struct {
    int column;
    Setter set;
  } kColumns[] = {
      {0, [](CUlogSvcDataSet& d, const char* t) { d.SetUniqueID(AcAtoi(t)); }},
      {1, [](CUlogSvcDataSet& d, const char* t) { d.SetSortIndex(AcAtoi(t)); }},
      {2, [](CUlogSvcDataSet& d, const char* t) { d.SetPersonID(AcAtoi(t)); }},
      {3, [](CUlogSvcDataSet& d, const char* t) { d.SetCnapLog(AcAtoi(t)); }},
      {4, [](CUlogSvcDataSet& d, const char* t) { d.SetHandle(AcAtoi(t)); }},
      {5, [](CUlogSvcDataSet& d, const char* t) { d.SetParentID(AcAtoi(t)); }},
      {6, [](CUlogSvcDataSet& d, const char* t) { d.SetStartTime(UIntText(t)); }},
      {7, [](CUlogSvcDataSet& d, const char* t) { d.SetEndTime(UIntText(t)); }},
      {8, [](CUlogSvcDataSet& d, const char* t) { d.SetWiFiTotalTime(UIntText(t)); }},
      {9, [](CUlogSvcDataSet& d, const char* t) { d.SetGsmTotalTime(UIntText(t)); }},
      {10, [](CUlogSvcDataSet& d, const char* t) { d.SetLogType(AcAtoi(t)); }},
      {11, [](CUlogSvcDataSet& d, const char* t) { d.SetCallType(AcAtoi(t)); }},
      {12, [](CUlogSvcDataSet& d, const char* t) { d.SetLineType(AcAtoi(t)); }},
      {13, [](CUlogSvcDataSet& d, const char* t) { d.SetPhoneType(AcAtoi(t)); }},
      {14, [](CUlogSvcDataSet& d, const char* t) { d.SetStorageType(AcAtoi(t)); }},
      {15, [](CUlogSvcDataSet& d, const char* t) { d.SetCallCost(AcAtoi(t)); }},
      {16, [](CUlogSvcDataSet& d, const char* t) { d.SetCtIndex(AcAtoi(t)); }},
      {17, [](CUlogSvcDataSet& d, const char* t) { d.SetDuplLogCount(AcAtoi(t)); }},
      {18, [](CUlogSvcDataSet& d, const char* t) { d.Set2StageType(AcAtoi(t)); }},
      {19, [](CUlogSvcDataSet& d, const char* t) { d.SetVideoShareLog(AcAtoi(t)); }},
      {20, [](CUlogSvcDataSet& d, const char* t) { d.Set2StageAliasAddress(t); }},
      {21, [](CUlogSvcDataSet& d, const char* t) { d.SetBasicNumber(t); }},
      {22, [](CUlogSvcDataSet& d, const char* t) { d.SetNumber(t); }},
      {23, [](CUlogSvcDataSet& d, const char* t) { d.SetDisplayName(t); }},
      {24, [](CUlogSvcDataSet& d, const char* t) { d.SetFirstLastName(t); }},
      {25, [](CUlogSvcDataSet& d, const char* t) { d.SetLastFirstName(t); }},
      {26, [](CUlogSvcDataSet& d, const char* t) { d.SetCallerIdPath(t); }},
      {27, [](CUlogSvcDataSet& d, const char* t) { d.SetToolBarOn(AcAtoi(t)); }},
      {28, [](CUlogSvcDataSet& d, const char* t) { d.SetTemporary(AcAtoi(t)); }},
      {30, [](CUlogSvcDataSet& d, const char* t) { d.SetMsgLogType(AcAtoi(t)); }},
      {31, [](CUlogSvcDataSet& d, const char* t) { d.SetMsgLogID(AcAtoi(t)); }},
      {32, [](CUlogSvcDataSet& d, const char* t) { d.SetEmailDisplayName(t); }},
      {33, [](CUlogSvcDataSet& d, const char* t) { d.SetEmailAddress(t); }},
  };
  for (const auto& c : kColumns) {
    const char* text = Db2GetColumn(c.column);
    if (!REQUIRE_TEXT(text != nullptr, "pszColumn != NULL")) return FALSE;
    c.set(set, text);
  }
  return TRUE;
}

// ---- Whole entries ----

BOOL CUlogDB::Insert(CUlog& entry) {
  const int nDbIndex = GetUnusedDbIndex();
  entry.SetUniqueID(nDbIndex);
  if (nDbIndex == ULOG_INVALID_DB_INDEX) {
    SysDebugPrintf(ULOG_DBG_FAIL, "CUlogDB::Insert: nDbIndex is ULOG_INVALID_DB_INDEX!\n");
    return FALSE;
  }
  CUlogSvcDataSet d(entry);
  char basic[ULOG_NUMBER_SIZE] = "";
  CUlogSvcUtil::ExtractBasicNum(d.GetNumber(), basic);
  Statement s;
  Build(s,
        "insert into %s values ( %d, %d, %d, %d, %d, %d, %lu, %lu, %lu, %lu, %d, %d, %d, %d, %d, "
        "%d, %d, %d, %d, %d, '%s', '%s', '%s', '%s', '%s', '%s', '%s', %d, %d, ?, %d, %d, '%s', "
        "'%s')",
        GetTableName(), d.GetUniqueID(), d.GetSortIndex(), d.GetPersonID(), d.IsCnapLog(),
        d.GetHandle(), d.GetParentID(), (unsigned long)d.GetStartTime(),
        (unsigned long)d.GetEndTime(), (unsigned long)d.GetWiFiTotalTime(),
        (unsigned long)d.GetGsmTotalTime(), d.GetLogType(), d.GetCallType(), d.GetLineType(),
        d.GetPhoneType(), d.GetStorageType(), d.GetCallCost(), d.GetCtIndex(), d.GetDuplLogCount(),
        (int)d.Get2StageDialingInfo()->vt2StageType, d.IsVideoShareLog(),
        CUlogQuoted(d.Get2StageDialingInfo()->aliasAddress).c_str(), CUlogQuoted(basic).c_str(),
        CUlogQuoted(d.GetNumber()).c_str(), CUlogQuoted(d.GetDisplayName()).c_str(),
        CUlogQuoted(d.GetFirstLastName()).c_str(), CUlogQuoted(d.GetLastFirstName()).c_str(),
        CUlogQuoted(d.GetCallerIdPath()).c_str(), d.IsToolBarOn(), d.IsTemporary(),
        d.GetMsgLogType(), d.GetMsgLogID(), CUlogQuoted(d.GetEmailDisplayName()).c_str(),
        CUlogQuoted(d.GetEmailAddress()).c_str());
  hDb2Stmt h = s.ok ? ContentStmtCreateText("CUlogDB::Insert", s.text) : -1;
  if (h < 0) return FALSE;
  Db2Bind* p = Db2StmtGetBindParamFields(h);
  if (p != nullptr && p[0].pBuffer != nullptr) {
    // An empty nvarchar(51): 102 zero bytes.
    std::memset(p[0].pBuffer, 0, p[0].bufferLength < 102 ? p[0].bufferLength : 102);
    p[0].bufferType = DBKIT_BUF_NSTRING;
    *p[0].pLength = 0;
    if (p[0].pIsNull != nullptr) *p[0].pIsNull = 0;
  }
  if (Db2StmtExecute(h) < 0) {
    Db2StmtDestroy(h);
    ContentRollback();
    SysDebugPrintf(ULOG_DBG_FAIL,
                   "CUlogDB::Insert: query(%s) failed or there is no data to change.\n", s.text);
    return FALSE;
  }
  Db2StmtDestroy(h);
  ContentCommit();
  return TRUE;
}

BOOL CUlogDB::Change(const char* who, const char* sql, bool needRows) {
  // The lines name what the statement does: "update" or "delete".
  const char* what = std::strncmp(sql, "delete", 6) == 0 ? "delete" : "update";
  int rows = ContentQueryText(who, sql);
  if (rows < 0) {
    SysDebugPrintf(ULOG_DBG_FAIL, "%s: Query Error!! Fail to %s data!\n", who, what);
    return FALSE;
  }
  ContentCommit();
  if (rows == 0) {
    SysDebugPrintf(ULOG_DBG, "%s : Nothing to %s. \n", who, what);
    return needRows ? FALSE : TRUE;
  }
  return TRUE;
}

BOOL CUlogDB::Update(const CUlog& entry) {
  CUlogSvcDataSet d(entry);
  char basic[ULOG_NUMBER_SIZE] = "";
  CUlogSvcUtil::ExtractBasicNum(d.GetNumber(), basic);
  const char* const* f = m_pszFieldName;
  Statement s;
  Build(s,
        "update %s set %s = %d, %s = %d, %s = %d, %s = %d, %s = %lu, %s = %lu, %s = %lu,  %s = "
        "%lu,  %s = %d,  %s = %d,  %s = %d,  %s = %d,  %s = %d,  %s = %d,  %s = %d,  %s = %d,  %s "
        "= %d,  %s = %d, %s = '%s', %s = '%s', %s = '%s', %s = '%s', %s = '%s', %s = '%s', %s = "
        "'%s',  %s = %d,  %s = %d,  %s = %d,  %s = %d , %s = '%s', %s = '%s' where %s = %d",
        GetTableName(), f[1], d.GetSortIndex(), f[2], d.GetPersonID(), f[3], d.IsCnapLog(), f[5],
        d.GetParentID(), f[6], (unsigned long)d.GetStartTime(), f[7], (unsigned long)d.GetEndTime(),
        f[8], (unsigned long)d.GetWiFiTotalTime(), f[9], (unsigned long)d.GetGsmTotalTime(), f[10],
        d.GetLogType(), f[11], d.GetCallType(), f[12], d.GetLineType(), f[13], d.GetPhoneType(),
        f[14], d.GetStorageType(), f[15], d.GetCallCost(), f[16], d.GetCtIndex(), f[17],
        d.GetDuplLogCount(), f[18], (int)d.Get2StageDialingInfo()->vt2StageType, f[19],
        d.IsVideoShareLog(), f[20], CUlogQuoted(d.Get2StageDialingInfo()->aliasAddress).c_str(),
        f[21], CUlogQuoted(basic).c_str(), f[22], CUlogQuoted(d.GetNumber()).c_str(), f[23],
        CUlogQuoted(d.GetDisplayName()).c_str(), f[24], CUlogQuoted(d.GetFirstLastName()).c_str(),
        f[25], CUlogQuoted(d.GetLastFirstName()).c_str(), f[26],
        CUlogQuoted(d.GetCallerIdPath()).c_str(), f[27], d.IsToolBarOn(), f[28], d.IsTemporary(),
        f[30], d.GetMsgLogType(), f[31], d.GetMsgLogID(), f[32],
        CUlogQuoted(d.GetEmailDisplayName()).c_str(), f[33],
        CUlogQuoted(d.GetEmailAddress()).c_str(), f[0], d.GetUniqueID());
  if (!s.ok) return FALSE;
  int rows = ContentQueryText("CUlogDB::Update", s.text);
  if (rows < 0) {
    SysDebugPrintf(ULOG_DBG_FAIL, "CUlogDB::Update: Query Error!! Fail to update data!\n");
    return FALSE;
  }
  ContentCommit();
  if (rows == 0) {
    SysDebugPrintf(ULOG_DBG, "CUlogDB::Update : Nothing to update. \n");
    return FALSE;
  }
  return TRUE;
}

// ---- Partial updates and deletes ----

BOOL CUlogDB::UpdateToolbarStatus(const CUlog& entry, int state) {
  Statement s;
  Build(s, "update %s set %s =%d where %s =%d", GetTableName(), m_pszFieldName[27], state,
        m_pszFieldName[0], entry.GetUniqueID());
  return s.ok && Change("CUlogDB::UpdateToolbarStatus", s.text, true);
}

BOOL CUlogDB::UpdateAllUnreadMissedStatus(int b) {
  Statement s;
  Build(s, "update %s set %s = %d where %s = %d", GetTableName(), m_pszFieldName[27], b,
        m_pszFieldName[27], !b);
  return s.ok && Change("CUlogDB::UpdateAllUnreadMissedStatus", s.text, true);
}

BOOL CUlogDB::UpdateUnreadMissedStatusByNumber(const char* number, int b) {
  Statement s;
  Build(s, "update %s set %s = %d where %s = %d and %s = '%s'", GetTableName(), m_pszFieldName[27],
        b, m_pszFieldName[27], !b, m_pszFieldName[22], CUlogQuoted(number).c_str());
  return s.ok && Change("CUlogDB::UpdateUnreadMissedStatusByNumber", s.text, true);
}

BOOL CUlogDB::UpdateName(const CUlog& e) {
  Statement s;
  Build(s, "update %s set %s = '%s', %s = '%s', %s = '%s' where %s = '%s' and %s = %d",
        GetTableName(), m_pszFieldName[23], CUlogQuoted(e.GetDisplayName()).c_str(),
        m_pszFieldName[24], CUlogQuoted(e.GetFirstLastName()).c_str(), m_pszFieldName[25],
        CUlogQuoted(e.GetLastFirstName()).c_str(), m_pszFieldName[22],
        CUlogQuoted(e.GetNumber()).c_str(), m_pszFieldName[10], e.GetLogType());
  return s.ok && Change("CUlogDB::UpdateName", s.text, true);
}

BOOL CUlogDB::UpdateNameByVoicemailByLogType(const CUlog& e) {
  Statement s;
  Build(s,
        "update %s set %s = %d, %s = %d, %s = %d, %s = '%s', %s = '%s' where %s = '%s' and %s = %d",
        GetTableName(), m_pszFieldName[13], e.GetPhoneType(), m_pszFieldName[16], e.GetCtIndex(),
        m_pszFieldName[14], e.GetStorageType(), m_pszFieldName[23],
        CUlogQuoted(e.GetDisplayName()).c_str(), m_pszFieldName[26],
        CUlogQuoted(e.GetCallerIdPath()).c_str(), m_pszFieldName[21],
        CUlogQuoted(e.GetBasicNumber()).c_str(), m_pszFieldName[10], e.GetLogType());
  return s.ok && Change("CUlogDB::UpdateNameByVoicemailByLogType", s.text, true);
}

BOOL CUlogDB::UpdateNameByVoicemail(const CUlog& e) {
  Statement s;
  Build(s, "update %s set %s = %d, %s = %d, %s = %d, %s = '%s', %s = '%s' where %s = '%s'",
        GetTableName(), m_pszFieldName[13], e.GetPhoneType(), m_pszFieldName[16], e.GetCtIndex(),
        m_pszFieldName[14], e.GetStorageType(), m_pszFieldName[23],
        CUlogQuoted(e.GetDisplayName()).c_str(), m_pszFieldName[26],
        CUlogQuoted(e.GetCallerIdPath()).c_str(), m_pszFieldName[21],
        CUlogQuoted(e.GetBasicNumber()).c_str());
  return s.ok && Change("CUlogDB::UpdateNameByVoicemail", s.text, true);
}

BOOL CUlogDB::UpdateCallerIdPath(const char* pszOldFilePath, const char* pszNewFilePath) {
  if (!REQUIRE(pszOldFilePath != NULL) || !REQUIRE(pszNewFilePath != NULL) ||
      !REQUIRE_TEXT(AcStrlen(pszOldFilePath) > 0, "AcStrlen(pszOldFilePath)>0"))
    return FALSE;
  Statement s;
  Build(s, "update %s set %s ='%s' where %s ='%s'", GetTableName(), m_pszFieldName[26],
        CUlogQuoted(pszNewFilePath).c_str(), m_pszFieldName[26],
        CUlogQuoted(pszOldFilePath).c_str());
  return s.ok && Change("CUlogDB::UpdateCallerIdPath", s.text, true);
}

BOOL CUlogDB::UpdateCallerIdFolder(const char*, const char*) { return TRUE; }

BOOL CUlogDB::DeleteCallerIdPath(const char* pszOldFilePath) {
  if (!REQUIRE(pszOldFilePath != NULL) ||
      !REQUIRE_TEXT(AcStrlen(pszOldFilePath) > 0, "AcStrlen(pszOldFilePath)>0"))
    return FALSE;
  Statement s;
  Build(s, "update %s set %s ='' where %s ='%s'", GetTableName(), m_pszFieldName[26],
        m_pszFieldName[26], CUlogQuoted(pszOldFilePath).c_str());
  return s.ok && Change("CUlogDB::DeleteCallerIdPath", s.text, true);
}

BOOL CUlogDB::DeleteNameByStorage(UlogStorageType storage) {
  Statement s;
  Build(s, "update %s set %s ='', %s ='', %s ='', %s ='', %s = %d, %s = %d where %s =%d",
        GetTableName(), m_pszFieldName[23], m_pszFieldName[24], m_pszFieldName[25],
        m_pszFieldName[26], m_pszFieldName[13], -1, m_pszFieldName[14], -1, m_pszFieldName[14],
        (int)storage);
  return s.ok && Change("CUlogDB::DeleteNameByStorage", s.text, true);
}

BOOL CUlogDB::Delete(int uniqueId) {
  Statement s;
  Build(s, "delete from %s where %s = %d", GetTableName(), m_pszFieldName[0], uniqueId);
  return s.ok && Change("CUlogDB::Delete", s.text, true);
}

BOOL CUlogDB::DeleteByBasicNumber(const char* basic) {
  Statement s;
  Build(s, "delete from %s where %s = '%s'", GetTableName(), m_pszFieldName[21],
        CUlogQuoted(basic).c_str());
  return s.ok && Change("CUlogDB::DeleteByBasicNumber", s.text, false);
}

BOOL CUlogDB::DeleteAll(UlogLogType type) {
  Statement s;
  Build(s, "delete from %s where %s = %d", GetTableName(), m_pszFieldName[10], (int)type);
  return s.ok && Change("CUlogDB::DeleteAll", s.text, false);
}

BOOL CUlogDB::DeleteAll() {
  Statement s;
  Build(s, "delete from %s", GetTableName());
  return s.ok && Change("CUlogDB::DeleteAll", s.text, false);
}
