// The log's concrete database manager (see UlogContentFrmwkDbMgr.h): the
// URIs of the tables, the factory's registration, the repair of a left-over
// temporary entry, the operations forwarded to the tables, and the lists,
// counts, deletes and single entries through the content framework.
//
// Relies on the base manager, the tables, the content framework, the log
// lists, the handler factory and the log's lock.
#include "UlogContentFrmwkDbMgr.h"

#include <cstdarg>

#include "AcPrintf.h"
#include "AcString.h"
#include "ContentDb2Handler.h"
#include "UlogQueryHandler.h"
#include "UlogSvcLock.h"

const char* const CUlogContentFrmwkDbMgr::m_pszURI[ULOG_DB_TABLE_MAX] = {"ulog/log/distinct",
                                                                         "ulog/log/dupl"};
const char* const CUlogContentFrmwkDbMgr::m_pszTempURI[ULOG_DB_TABLE_MAX] = {
    "ulog/log/distinct/temp", "ulog/log/dupl/temp"};

namespace {
CUlogContentFrmwkDbMgr* gDbMgr = nullptr;

// A condition of a single-entry read; room for a number with every
// character doubled. Empty when it does not fit (nothing is read then).
struct Condition {
  char text[256];
  bool ok = false;
};
void Build(Condition& c, const char* format, ...) SYS_PRINTF_FORMAT(2, 3);
void Build(Condition& c, const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  c.ok = AcVsprintfSEx(c.text, sizeof c.text, __FILE__, __LINE__, format, ap) >= 0;
  va_end(ap);
}

// The escape character of a like pattern, and the text with the pattern's
// wildcards ("%", "_") and that character itself escaped, so that it
// matches as written.
constexpr char kLikeEscape = '\\';
std::string LikeLiteral(const char* text) {
  std::string out;
  for (const char* p = text != nullptr ? text : ""; *p != '\0'; p++) {
    if (*p == '%' || *p == '_' || *p == kLikeEscape) out += kLikeEscape;
    out += *p;
  }
  return out;
}
}  // namespace

CUlogContentFrmwkDbMgr* CUlogContentFrmwkDbMgr::Instance() {
  ULOG_SERVICE_LOCK();
  if (gDbMgr == nullptr) gDbMgr = new CUlogContentFrmwkDbMgr;
  return gDbMgr;
}

UlogDbTableType CUlogContentFrmwkDbMgr::GetDbTableType(const CContentURI& uri) {
  const ContentString distinct = m_pszURI[ULOG_DB_TABLE_DISTINCT],
                      dupl = m_pszURI[ULOG_DB_TABLE_DUPL];
  const bool inDistinct = uri.IsEqual(distinct) || uri.IsSubsetOf(distinct);
  const bool inDupl = uri.IsEqual(dupl) || uri.IsSubsetOf(dupl);
  return !inDistinct && inDupl ? ULOG_DB_TABLE_DUPL : ULOG_DB_TABLE_DISTINCT;
}

const char* CUlogContentFrmwkDbMgr::GetURI(UlogDbTableType table) {
  return table == ULOG_DB_TABLE_DUPL ? m_pszURI[1] : m_pszURI[0];
}

const char* CUlogContentFrmwkDbMgr::GetTempURI(UlogDbTableType table) {
  return table == ULOG_DB_TABLE_DUPL ? m_pszTempURI[1] : m_pszTempURI[0];
}

BOOL CUlogContentFrmwkDbMgr::OnInit() {
  IContentMgr* pCotentMgr = CContentMgr::Instance();
  if (!REQUIRE(pCotentMgr != NULL)) return FALSE;
  return pCotentMgr->RegisterHandler(m_pszFactoryURI, CUlogQueryHandlerFactory::Instance());
}

BOOL CUlogContentFrmwkDbMgr::CheckTempLog() {
  CUlogDB* db = Table(ULOG_DB_TABLE_DISTINCT);
  if (db == nullptr) return FALSE;
  char sql[ULOG_DB_STATEMENT_SIZE];
  AcSprintfS(sql, sizeof sql, "select * from %s where %s = %d", db->GetTableName(),
             db->GetFieldName(ULOG_DB_TEMP_LOG), 1);
  const int rows = ContentQueryText("CUlogContentFrmwkDbMgr::CheckTempLog", sql);
  if (rows < 1) {
    Db2ClearRow();
    return TRUE;
  }
  CUlogSvcDataSet set;
  const BOOL read = db->GetNextRecord(set);
  Db2ClearRow();
  if (!read) return TRUE;
  set.SetTemporary(FALSE);
  CUlogPtr<CUlog> ptr(CUlogSvcGenerator().Generate(set));
  if (!ptr.IsValidPtr()) {
    SysDebugPrintf(ULOG_DBG_FAIL,
                   "CUlogContentFrmwkDbMgr::CheckTempLog: !ptr.IsValidPtr() failed.\n");
    return FALSE;
  }
  db->Update(*ptr);
  return TRUE;
}

// ---- Forwarded to the tables ----

#define ULOG_TABLE_OR_(fail)  \
  CUlogDB* db = Table(table); \
  if (db == nullptr) return fail

const char* CUlogContentFrmwkDbMgr::GetTableName(UlogDbTableType table) {
  ULOG_TABLE_OR_("");
  return db->GetTableName();
}
const char* CUlogContentFrmwkDbMgr::GetFieldName(int field, UlogDbTableType table) {
  ULOG_TABLE_OR_("");
  return db->GetFieldName(field);
}
BOOL CUlogContentFrmwkDbMgr::Insert(CUlog& entry, UlogDbTableType table) {
  ULOG_TABLE_OR_(FALSE);
  return db->Insert(entry);
}
BOOL CUlogContentFrmwkDbMgr::Update(const CUlog& entry, UlogDbTableType table) {
  ULOG_TABLE_OR_(FALSE);
  return db->Update(entry);
}
BOOL CUlogContentFrmwkDbMgr::UpdateToolbarStatus(const CUlog& entry, int state,
                                                 UlogDbTableType table) {
  ULOG_TABLE_OR_(FALSE);
  return db->UpdateToolbarStatus(entry, state);
}
BOOL CUlogContentFrmwkDbMgr::UpdateAllUnreadMissedStatus(int b, UlogDbTableType table) {
  ULOG_TABLE_OR_(FALSE);
  return db->UpdateAllUnreadMissedStatus(b);
}
BOOL CUlogContentFrmwkDbMgr::UpdateUnreadMissedStatusByNumber(const char* number, int b,
                                                              UlogDbTableType table) {
  ULOG_TABLE_OR_(FALSE);
  return db->UpdateUnreadMissedStatusByNumber(number, b);
}
BOOL CUlogContentFrmwkDbMgr::UpdateName(const CUlog& entry, UlogDbTableType table) {
  ULOG_TABLE_OR_(FALSE);
  return db->UpdateName(entry);
}
BOOL CUlogContentFrmwkDbMgr::UpdateNameByVoicemailByLogType(const CUlog& entry,
                                                            UlogDbTableType table) {
  ULOG_TABLE_OR_(FALSE);
  return db->UpdateNameByVoicemailByLogType(entry);
}
BOOL CUlogContentFrmwkDbMgr::UpdateNameByVoicemail(const CUlog& entry, UlogDbTableType table) {
  ULOG_TABLE_OR_(FALSE);
  return db->UpdateNameByVoicemail(entry);
}
BOOL CUlogContentFrmwkDbMgr::UpdateCallerIdPath(const char* pszOldFilePath,
                                                const char* pszNewFilePath, UlogDbTableType table) {
  if (!REQUIRE(pszOldFilePath != NULL) || !REQUIRE(pszNewFilePath != NULL) ||
      !REQUIRE_TEXT(AcStrlen(pszOldFilePath) > 0, "AcStrlen(pszOldFilePath)>0"))
    return FALSE;
  ULOG_TABLE_OR_(FALSE);
  return db->UpdateCallerIdPath(pszOldFilePath, pszNewFilePath);
}
BOOL CUlogContentFrmwkDbMgr::UpdateCallerIdFolder(const char* pszOldFolderName,
                                                  const char* pszNewFolderName,
                                                  UlogDbTableType table) {
  if (!REQUIRE(pszOldFolderName != NULL) || !REQUIRE(pszNewFolderName != NULL) ||
      !REQUIRE_TEXT(AcStrlen(pszOldFolderName) > 0, "AcStrlen(pszOldFolderName)>0"))
    return FALSE;
  ULOG_TABLE_OR_(FALSE);
  return db->UpdateCallerIdFolder(pszOldFolderName, pszNewFolderName);
}
BOOL CUlogContentFrmwkDbMgr::DeleteCallerIdPath(const char* pszOldFilePath, UlogDbTableType table) {
  if (!REQUIRE(pszOldFilePath != NULL) ||
      !REQUIRE_TEXT(AcStrlen(pszOldFilePath) > 0, "AcStrlen(pszOldFilePath)>0"))
    return FALSE;
  ULOG_TABLE_OR_(FALSE);
  return db->DeleteCallerIdPath(pszOldFilePath);
}
BOOL CUlogContentFrmwkDbMgr::DeleteNameByStorage(UlogStorageType storage, UlogDbTableType table) {
  ULOG_TABLE_OR_(FALSE);
  return db->DeleteNameByStorage(storage);
}
BOOL CUlogContentFrmwkDbMgr::Delete(int uniqueId, UlogDbTableType table) {
  ULOG_TABLE_OR_(FALSE);
  return db->Delete(uniqueId);
}
BOOL CUlogContentFrmwkDbMgr::DeleteByBasicNumber(const char* basic, UlogDbTableType table) {
  ULOG_TABLE_OR_(FALSE);
  return db->DeleteByBasicNumber(basic);
}
BOOL CUlogContentFrmwkDbMgr::DeleteAll(UlogLogType type, UlogDbTableType table) {
  ULOG_TABLE_OR_(FALSE);
  return db->DeleteAll(type);
}
BOOL CUlogContentFrmwkDbMgr::DeleteAll(UlogDbTableType table) {
  ULOG_TABLE_OR_(FALSE);
  return db->DeleteAll();
}
BOOL CUlogContentFrmwkDbMgr::GetNextRecord(CUlogSvcDataSet& set, UlogDbTableType table) {
  ULOG_TABLE_OR_(FALSE);
  return db->GetNextRecord(set);
}
double CUlogContentFrmwkDbMgr::GetSum(UlogDbField field, UlogDbTableType table) {
  ULOG_TABLE_OR_(0);
  return db->GetSum(field);
}
double CUlogContentFrmwkDbMgr::GetAverage(UlogDbField field, UlogDbTableType table) {
  ULOG_TABLE_OR_(0);
  return db->GetAverage(field);
}
int CUlogContentFrmwkDbMgr::GetMaxSortIndex(UlogDbTableType table) {
  ULOG_TABLE_OR_(0);
  return db->GetMaxSortIndex();
}
int CUlogContentFrmwkDbMgr::GetMinSortIndex(UlogDbTableType table) {
  ULOG_TABLE_OR_(0);
  return db->GetMinSortIndex();
}
int CUlogContentFrmwkDbMgr::GetMaxSortIndex(UlogLogType type, UlogDbTableType table) {
  ULOG_TABLE_OR_(0);
  return db->GetMaxSortIndex(type);
}
int CUlogContentFrmwkDbMgr::GetMinSortIndex(UlogLogType type, UlogDbTableType table) {
  ULOG_TABLE_OR_(0);
  return db->GetMinSortIndex(type);
}
int CUlogContentFrmwkDbMgr::GetMaxPersonID(UlogDbTableType table) {
  ULOG_TABLE_OR_(-1);
  return db->GetMaxPersonID();
}
#undef ULOG_TABLE_OR_

BOOL CUlogContentFrmwkDbMgr::Update(const IUlogSvcFilter&, UlogDbTableType) { return TRUE; }
BOOL CUlogContentFrmwkDbMgr::SetFilter(const char*, UlogDbTableType) { return TRUE; }
BOOL CUlogContentFrmwkDbMgr::SetOrder(UlogDbField, const char*, UlogDbField, const char*,
                                      UlogDbTableType) {
  return TRUE;
}

// ---- Through the content framework ----

IUlogLogList* CUlogContentFrmwkDbMgr::List(UlogDbTableType table, const ContentString& where,
                                           const ContentString& order) {
  CContentFilter f(nullptr, where.empty() ? nullptr : &where, nullptr,
                   order.empty() ? nullptr : &order);
  CUlogContentList<CUlog>* list = new CUlogContentList<CUlog>(GetURI(table), &f);
  if (list != nullptr && !list->IsValid()) {
    list->Release();
    return nullptr;
  }
  return list;
}

IUlogLogList* CUlogContentFrmwkDbMgr::GetUlogs(const IUlogSvcFilter& filter,
                                               UlogDbTableType table) {
  return List(table, filter.GetFilter(), filter.GetOrder());
}

IUlogLogList* CUlogContentFrmwkDbMgr::GetAllUlog(UlogLogType type, UlogDbTableType table) {
  return List(table, ContentFormat("%s = %d", GetFieldName(ULOG_DB_LOG_TYPE, table), (int)type),
              ContentFormat("%s, %s desc", GetFieldName(ULOG_DB_LOG_TYPE, table),
                            GetFieldName(ULOG_DB_SORT_INDEX, table)));
}

IUlogLogList* CUlogContentFrmwkDbMgr::GetAllUlog(UlogDbTableType table) {
  return List(table, ContentString(),
              ContentFormat("%s desc", GetFieldName(ULOG_DB_SORT_INDEX, table)));
}

IUlogLogList* CUlogContentFrmwkDbMgr::GetAllUlogByLikeNumber(const char* text,
                                                             UlogDbTableType table) {
  // The text is matched as written: its wildcards are escaped for the
  // pattern first; then, as it stands inside a literal of a statement read
  // as a format, its apostrophes and percent signs go doubled.
  CUlogQuoted quoted(LikeLiteral(text).c_str());
  return List(table,
              ContentFormat("%s like '%%%%%s%%%%' escape '%c'", GetFieldName(ULOG_DB_NUMBER, table),
                            quoted.c_str(), kLikeEscape),
              ContentFormat("%s desc, %s desc", GetFieldName(ULOG_DB_NAME, table),
                            GetFieldName(ULOG_DB_NUMBER, table)));
}

IUlogLogList* CUlogContentFrmwkDbMgr::ListOfExtreme(UlogDbField field, UlogDbTableType table,
                                                    bool max) {
  CUlogDB* db = Table(table);
  int v = 0;
  if (db == nullptr || !(max ? db->GetMax(field, v) : db->GetMin(field, v))) {
    SysDebugPrintf(ULOG_DBG_FAIL, max ? "CUlogContentFrmwkDbMgr::GetMax: GetMax() failed!\n"
                                      : "CUlogContentFrmwkDbMgr::GetMax: GetMin() failed!\n");
    return nullptr;
  }
  return List(table, ContentFormat("%s = %d", GetFieldName(field, table), v), ContentString());
}

IUlogLogList* CUlogContentFrmwkDbMgr::GetMax(UlogDbField field, UlogDbTableType table) {
  return ListOfExtreme(field, table, true);
}

IUlogLogList* CUlogContentFrmwkDbMgr::GetMin(UlogDbField field, UlogDbTableType table) {
  return ListOfExtreme(field, table, false);
}

int CUlogContentFrmwkDbMgr::GetCount(const IUlogSvcFilter& filter, UlogDbTableType table) {
  IContentMgr* pCotentMgr = CContentMgr::Instance();
  if (!REQUIRE(pCotentMgr != NULL)) return -1;
  CContentFilter f = filter.GetContentFilter();
  return pCotentMgr->GetContentCount(GetURI(table), &f);
}

BOOL CUlogContentFrmwkDbMgr::Delete(const IUlogSvcFilter& filter, UlogDbTableType table) {
  IContentMgr* pCotentMgr = CContentMgr::Instance();
  if (!REQUIRE(pCotentMgr != NULL)) return FALSE;
  CContentFilter f = filter.GetContentFilter();
  return pCotentMgr->Delete(GetURI(table), &f);
}

// ---- Single entries ----

CUlog* CUlogContentFrmwkDbMgr::GetULOG(const char* pszFilter, UlogDbTableType table) {
  if (!REQUIRE(pszFilter != NULL)) return nullptr;
  IContentMgr* pCotentMgr = CContentMgr::Instance();
  if (!REQUIRE(pCotentMgr != NULL)) return nullptr;
  const ContentString where = pszFilter;
  CContentFilter f(nullptr, &where);
  IContentList* pContentList = pCotentMgr->CreateContentList(GetTempURI(table), &f);
  if (!REQUIRE(pContentList != NULL)) return nullptr;
  CUlog* pUlog = nullptr;
  if (pContentList->GetCount() <= 0) {
    SysDebugPrintf(ULOG_DBG, "CUlogContentFrmwkDbMgr::GetULOG: pContentList->GetCount() <= 0)\n");
  } else {
    IContentListIterator* pIter = pContentList->GetIterator();
    CContent row;
    if (REQUIRE(pIter != NULL) && pIter->GetFirst(row)) {
      pUlog = CUlogSvcGenerator().Generate(row);
      REQUIRE(pUlog != NULL);
    }
  }
  pContentList->Destroy();
  return pUlog;
}

CUlog* CUlogContentFrmwkDbMgr::GetFirstUlog(UlogLogType type, UlogDbTableType table) {
  Condition c;
  Build(c, "%s = %d and %s = %d", GetFieldName(ULOG_DB_LOG_TYPE, table), (int)type,
        GetFieldName(ULOG_DB_SORT_INDEX, table), GetMinSortIndex(type, table));
  return c.ok ? GetULOG(c.text, table) : nullptr;
}

CUlog* CUlogContentFrmwkDbMgr::GetLastUlog(UlogLogType type, UlogDbTableType table) {
  Condition c;
  Build(c, "%s = %d and %s = %d", GetFieldName(ULOG_DB_LOG_TYPE, table), (int)type,
        GetFieldName(ULOG_DB_SORT_INDEX, table), GetMaxSortIndex(type, table));
  return c.ok ? GetULOG(c.text, table) : nullptr;
}

CUlog* CUlogContentFrmwkDbMgr::GetFirstUlog(UlogDbTableType table) {
  Condition c;
  Build(c, "%s = %d", GetFieldName(ULOG_DB_SORT_INDEX, table), GetMinSortIndex(table));
  return c.ok ? GetULOG(c.text, table) : nullptr;
}

CUlog* CUlogContentFrmwkDbMgr::GetLastUlog(UlogDbTableType table) {
  Condition c;
  Build(c, "%s = %d", GetFieldName(ULOG_DB_SORT_INDEX, table), GetMaxSortIndex(table));
  return c.ok ? GetULOG(c.text, table) : nullptr;
}

CUlog* CUlogContentFrmwkDbMgr::GetUlogByUniqueID(int id, UlogDbTableType table) {
  Condition c;
  Build(c, "%s = %d", GetFieldName(ULOG_DB_ULOG_DB_INDEX, table), id);
  return c.ok ? GetULOG(c.text, table) : nullptr;
}

CUlog* CUlogContentFrmwkDbMgr::GetUlogByNumber(UlogLogType type, const char* number,
                                               UlogDbTableType table) {
  Condition c;
  Build(c, "%s = %d and %s = '%s'", GetFieldName(ULOG_DB_LOG_TYPE, table), (int)type,
        GetFieldName(ULOG_DB_NUMBER, table), CUlogQuoted(number).c_str());
  return c.ok ? GetULOG(c.text, table) : nullptr;
}
