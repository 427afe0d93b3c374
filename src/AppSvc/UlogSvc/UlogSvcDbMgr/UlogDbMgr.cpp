// The base of the log's database manager (see UlogDbMgr.h): the table
// map and start-up, the windowed reads, the per-person reads with their
// grouping queries, and the person-id rewrite.
//
// Relies on the tables, the log lists, the entry generator, the SQL layer
// and NV item 1322 (the name order).
#include "UlogDbMgr.h"

#include <cstdarg>
#include <cstring>

#include "AcNumber.h"
#include "AcPrintf.h"
#include "ContentDb2Handler.h"
#include "NvItemIds.h"
#include "NvMgr.h"

namespace {

struct Sql {
  char text[ULOG_DB_STATEMENT_SIZE];
  bool ok = false;
};

void Build(Sql& s, const char* format, ...) SYS_PRINTF_FORMAT(2, 3);
void Build(Sql& s, const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  s.ok = AcVsprintfSEx(s.text, sizeof s.text, __FILE__, __LINE__, format, ap) >= 0;
  va_end(ap);
}

}  // namespace

void __CheckSetName(CUlogSvcDataSet& set) {
  const bool a = std::strcmp(set.GetDisplayName(), set.GetFirstLastName()) == 0;
  const bool b = std::strcmp(set.GetDisplayName(), set.GetLastFirstName()) == 0;
  if (a == b) {
    SysDebugPrintf(ULOG_DBG, "CUlogDbMgr::__CheckSetName: szName is independent from Contact.\n");
    return;
  }
  const INT32 order = NvGetInt(NV_SI_CT_VIEW_ORDER);
  // Copied first: the setter's source must not be its own field.
  char name[ULOG_NAME_SIZE];
  if (order == 0)
    std::strcpy(name, set.GetFirstLastName());
  else if (order == 1)
    std::strcpy(name, set.GetLastFirstName());
  else
    return;
  set.SetDisplayName(name);
}

CUlogDbMgr::CUlogDbMgr() {
  CUlogDB* pDB = new CUlogDistinctDB;
  if (REQUIRE(pDB != NULL)) m_mapDB[ULOG_DB_TABLE_DISTINCT] = pDB;
  pDB = new CUlogDuplDB;
  if (REQUIRE(pDB != NULL)) m_mapDB[ULOG_DB_TABLE_DUPL] = pDB;
}

CUlogDbMgr::~CUlogDbMgr() {
  for (auto& kv : m_mapDB) {
    CUlogDB* pDB = kv.second;
    if (!REQUIRE(pDB != NULL)) break;
    delete pDB;
  }
  m_mapDB.clear();
}

CUlogDB* CUlogDbMgr::Table(UlogDbTableType table) {
  auto it = m_mapDB.find(table);
  return it != m_mapDB.end() ? it->second : nullptr;
}

BOOL CUlogDbMgr::Init() {
  CreateDB();
  OnInit();
  CheckTempLog();
  return TRUE;
}

BOOL CUlogDbMgr::CreateDB() {
  for (auto& kv : m_mapDB) {
    CUlogDB* pDB = kv.second;
    if (!REQUIRE(pDB != NULL)) return FALSE;
    if (Db2CheckTable(pDB->GetTableName()) == 0) pDB->CreateTable();
  }
  return TRUE;
}

BOOL CUlogDbMgr::UpdateAllPersonId(int oldId, int newId, UlogDbTableType table) {
  CUlogDB* db = Table(table);
  if (db == nullptr) return FALSE;
  Sql s;
  Build(s, "update %s set %s = %d where %s = %d", db->GetTableName(),
        db->GetFieldName(ULOG_DB_PERSON_ID), newId, db->GetFieldName(ULOG_DB_PERSON_ID), oldId);
  int rows = s.ok ? ContentQueryText("CUlogDbMgr::UpdateAllPersonId", s.text) : -1;
  if (rows < 0) {
    SysDebugPrintf(ULOG_DBG_FAIL,
                   "CUlogDbMgr::UpdateAllPersonId: Query Error!! Fail to update data!\n");
    return FALSE;
  }
  ContentCommit();
  if (rows == 0) {
    SysDebugPrintf(ULOG_DBG, "CUlogDbMgr::UpdateAllPersonId : Nothing to update. \n");
    return FALSE;
  }
  return TRUE;
}

// ---- Windowed reads ----

IUlogLogList* CUlogDbMgr::__ReadRows(const char* who, const char* sql, int count,
                                     UlogDbTableType table, bool checkName) {
  CUlogList<CUlog>* list = new CUlogList<CUlog>;
  if (!REQUIRE_TEXT(list != nullptr, "pList != NULL")) return nullptr;
  CUlogDB* db = Table(table);
  int rows = sql != nullptr && db != nullptr ? ContentQueryText(who, sql) : 0;
  if (rows < 0) rows = 0;
  if (sql != nullptr && rows != count)
    SysDebugPrintf(ULOG_DBG,
                   "CUlogDbMgr::GetUlogs: CHECK THE RESULT!! nRowCnt (%d), nAddCount (%d)!\n", rows,
                   count);
  CUlogSvcGenerator gen;
  for (int i = 0; i < rows; i++) {
    CUlogSvcDataSet set;
    if (!db->GetNextRecord(set)) break;
    if (checkName) __CheckSetName(set);
    CUlog* pUlog = gen.Generate(set);
    if (!REQUIRE(pUlog != NULL)) {
      Db2ClearRow();
      list->Release();
      return nullptr;
    }
    list->Add(*pUlog);
  }
  Db2ClearRow();
  ContentCommit();
  return list;
}

IUlogLogList* CUlogDbMgr::GetUlogs(const IUlogSvcFilter& filter, int start, int count,
                                   UlogDbTableType table) {
  CUlogDB* db = Table(table);
  if (db == nullptr) return nullptr;
  const ContentString where = filter.GetFilter(), order = filter.GetOrder();
  Sql s;
  if (!where.empty() && !order.empty())
    Build(s, "select * from %s where %s order by %s limit  %d, %d", db->GetTableName(),
          where.c_str(), order.c_str(), start, count);
  else if (!where.empty())
    Build(s, "select * from %s where %s limit  %d, %d", db->GetTableName(), where.c_str(), start,
          count);
  else if (!order.empty())
    Build(s, "select * from %s order by %s limit  %d, %d", db->GetTableName(), order.c_str(), start,
          count);
  else
    SysDebugPrintf(ULOG_DBG, "CUlogDbMgr::GetUlogs: There is no filter!\n");
  return __ReadRows("CUlogDbMgr::GetUlogs", s.ok ? s.text : nullptr, count, table, false);
}

IUlogLogList* CUlogDbMgr::GetUlogs(int start, int count, UlogDbTableType table) {
  CUlogDB* db = Table(table);
  if (db == nullptr) return nullptr;
  Sql s;
  Build(s, "select * from %s  order by %s desc limit  %d, %d", db->GetTableName(),
        db->GetFieldName(ULOG_DB_SORT_INDEX), start, count);
  return __ReadRows("CUlogDbMgr::GetUlogs", s.ok ? s.text : nullptr, count, table, true);
}

IUlogLogList* CUlogDbMgr::GetUlogs(UlogLogType type, int start, int count, UlogDbTableType table) {
  CUlogDB* db = Table(table);
  if (db == nullptr) return nullptr;
  Sql s;
  Build(s, "select * from %s where %s = %d order by %s desc limit  %d, %d", db->GetTableName(),
        db->GetFieldName(ULOG_DB_LOG_TYPE), (int)type, db->GetFieldName(ULOG_DB_SORT_INDEX), start,
        count);
  return __ReadRows("CUlogDbMgr::GetUlogs", s.ok ? s.text : nullptr, count, table, true);
}

// ---- Per-person reads ----

IUlogLogList* CUlogDbMgr::__ProcessQueryGetPersonID(const char* sql, UlogDbTableType) {
  const int nRowCnt = ContentQueryText("CUlogDbMgr::__ProcessQueryGetPersonID", sql);
  if (!REQUIRE(nRowCnt >= 0)) return nullptr;
  CUlogList<CUlog>* pTempList = new CUlogList<CUlog>;
  if (!REQUIRE(pTempList != NULL)) {
    Db2ClearRow();
    return nullptr;
  }
  for (int i = 0; i < nRowCnt; i++) {
    if (Db2GetNextRow() < 0) {
      SysDebugPrintf(ULOG_DBG, "CUlogDbMgr::__ProcessQueryGetPersonID: Db2GetNextRow() failed!\n");
      continue;
    }
    const char* pColumn = Db2GetColumn(0);
    if (!REQUIRE(pColumn != NULL)) {
      Db2ClearRow();
      pTempList->Release();
      return nullptr;
    }
    CUlogCallLog* placeholder = new CUlogCallLog;
    if (placeholder == nullptr) continue;
    placeholder->SetPersonID(AcAtoi(pColumn));
    pTempList->Add(*placeholder);
  }
  Db2ClearRow();
  return pTempList;
}

CUlog* CUlogDbMgr::__GetRepresentLogInfo(int personId, UlogDbTableType table) {
  CUlogDB* db = Table(table);
  Sql s;
  Build(s, "select * from  %s where %s = %d order by %s desc limit 0,1", db->GetTableName(),
        db->GetFieldName(ULOG_DB_PERSON_ID), personId, db->GetFieldName(ULOG_DB_SORT_INDEX));
  CUlog* pUlog = nullptr;
  if (s.ok && ContentQueryText("CUlogDbMgr::__GetRepresentLogInfo", s.text) > 0) {
    CUlogSvcDataSet set;
    if (db->GetNextRecord(set)) {
      __CheckSetName(set);
      pUlog = CUlogSvcGenerator().Generate(set);
    }
  }
  Db2ClearRow();
  return pUlog;
}

IUlogLogList* CUlogDbMgr::__ByPerson(const char* sql, UlogDbTableType table, bool onlyNumber) {
  IUlogLogList* pTempList = __ProcessQueryGetPersonID(sql, table);
  if (!REQUIRE(pTempList != NULL)) return nullptr;
  IUlogIterator<CUlog>* pIter = pTempList->GetIterator();
  if (!REQUIRE(pIter != NULL)) {
    pTempList->Release();
    return nullptr;
  }
  CUlogList<CUlog>* result = new CUlogList<CUlog>;
  for (pIter->First(); result != nullptr && !pIter->IsDone(); pIter->Next()) {
    CUlog* pUlog = __GetRepresentLogInfo(pIter->GetCurItem()->GetPersonID(), table);
    if (pUlog == nullptr) continue;
    if (onlyNumber && pUlog->GetNumber()[0] == '\0') {
      delete pUlog;
      continue;
    }
    result->Add(*pUlog);
  }
  pIter->Release();
  pTempList->Release();
  ContentCommit();
  return result;
}

namespace {
// The grouping query: person ids with the newest sort index of each.
// where: "" or a condition on the call type; window: count > 0.
void GroupingQuery(Sql& s, CUlogDB* db, const char* where, bool window, int start, int count) {
  const char* t = db->GetTableName();
  const char* person = db->GetFieldName(ULOG_DB_PERSON_ID);
  const char* sort = db->GetFieldName(ULOG_DB_SORT_INDEX);
  if (window)
    Build(s,
          "select f1, f2 from (select %s, max(%s) from %s %s group by %s order by f2 desc limit "
          "%d, %d ) as %s(f1,f2) ",
          person, sort, t, where, person, start, count, t);
  else
    Build(s,
          "select f1, f2 from (select %s, max(%s) from %s %s group by %s order by f2 desc) as "
          "%s(f1,f2) ",
          person, sort, t, where, person, t);
}
}  // namespace

IUlogLogList* CUlogDbMgr::GetUlogsByPerson(int start, int count, UlogDbTableType table) {
  if (!REQUIRE_TEXT(count > 0, "nAddCount > 0")) return nullptr;
  CUlogDB* db = Table(table);
  if (db == nullptr) return nullptr;
  Sql s;
  GroupingQuery(s, db, "", true, start, count);
  return s.ok ? __ByPerson(s.text, table, false) : nullptr;
}

// Persons with entries whose call type compares so with -1 (calls: "> -1",
// messages: "= -1").
IUlogLogList* CUlogDbMgr::__ByPersonOfKind(const char* op, int start, int count,
                                           UlogDbTableType table) {
  if (!REQUIRE_TEXT(count > 0, "nAddCount > 0")) return nullptr;
  CUlogDB* db = Table(table);
  if (db == nullptr) return nullptr;
  char where[64];
  AcSprintfS(where, sizeof where, "where %s %s %d", db->GetFieldName(ULOG_DB_CALL_TYPE), op, -1);
  Sql s;
  GroupingQuery(s, db, where, true, start, count);
  return s.ok ? __ByPerson(s.text, table, false) : nullptr;
}

IUlogLogList* CUlogDbMgr::GetCallLogsByPerson(int start, int count, UlogDbTableType table) {
  return __ByPersonOfKind(">", start, count, table);
}

IUlogLogList* CUlogDbMgr::GetMsgLogsByPerson(int start, int count, UlogDbTableType table) {
  return __ByPersonOfKind("=", start, count, table);
}

// Every person; only those whose newest entry has a number when onlyNumber.
IUlogLogList* CUlogDbMgr::__AllPersons(UlogDbTableType table, bool onlyNumber) {
  CUlogDB* db = Table(table);
  if (db == nullptr) return nullptr;
  Sql s;
  GroupingQuery(s, db, "", false, 0, 0);
  return s.ok ? __ByPerson(s.text, table, onlyNumber) : nullptr;
}

IUlogLogList* CUlogDbMgr::GetAllUlogByPerson(UlogDbTableType table) {
  return __AllPersons(table, false);
}

IUlogLogList* CUlogDbMgr::GetAllUlogOnlyNumber(UlogDbTableType table) {
  return __AllPersons(table, true);
}

int CUlogDbMgr::GetCountAllUlogByPerson(UlogDbTableType table) {
  CUlogDB* db = Table(table);
  if (db == nullptr) return -1;
  Sql s;
  GroupingQuery(s, db, "", false, 0, 0);
  int n = s.ok ? ContentQueryText("CUlogDbMgr::GetCountAllUlogByPerson", s.text) : -1;
  Db2ClearRow();
  ContentCommit();
  return n;
}
