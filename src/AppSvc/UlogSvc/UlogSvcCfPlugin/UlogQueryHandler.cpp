// The log's content handler and its factory (see UlogQueryHandler.h).
//
// Relies on the SQL layer, the content framework, the log's database
// manager and NV item 1322.
#include "UlogQueryHandler.h"

#include <cstring>

#include "AcPrintf.h"
#include "NvItemIds.h"
#include "NvMgr.h"
#include "UlogContentFrmwkDbMgr.h"
#include "UlogSvcLock.h"

#define I_ CContent::CONTENT_COLUMN_TYPE_INT
#define B_ CContent::CONTENT_COLUMN_TYPE_BOOL
#define U_ CContent::CONTENT_COLUMN_TYPE_UINT32
#define S_ CContent::CONTENT_COLUMN_TYPE_STRING
const ContentColumnType kUlogRowLayout[ULOG_DB_CNT_MAX] = {
    I_, I_, I_, B_, I_, I_, U_, U_, U_, U_, I_, I_, I_, I_, I_, I_, I_,
    I_, I_, B_, S_, S_, S_, S_, S_, S_, S_, B_, B_, S_, I_, I_, S_, S_};
#undef I_
#undef B_
#undef U_
#undef S_

UlogDbTableType CUlogQueryHandler::Table() const {
  return CUlogContentFrmwkDbMgr::GetDbTableType(m_oURI);
}

ContentString CUlogQueryHandler::GetIDColumnName() {
  return m_pDbMgr != nullptr ? m_pDbMgr->GetFieldName(ULOG_DB_ULOG_DB_INDEX, Table()) : "";
}

ContentString CUlogQueryHandler::GetTableName() {
  return m_pDbMgr != nullptr ? m_pDbMgr->GetTableName(Table()) : "";
}

BOOL CUlogQueryHandler::GetColumnTypes(ContentVector<ContentColumnType>& out) {
  out.assign(kUlogRowLayout, kUlogRowLayout + ULOG_DB_CNT_MAX);
  return TRUE;
}

BOOL CUlogQueryHandler::GetContents(int from, int count, ContentVector<CContent>& out) {
  ContentString query = "select * from " + GetTableName();
  if (!GetWhere().empty()) query += " where " + GetWhere();
  if (!m_oFilter.GetOrderBy().empty()) query += " order by " + m_oFilter.GetOrderBy();
  char sql[ULOG_DB_STATEMENT_SIZE];
  if (AcSprintfS(sql, sizeof sql, " %s limit %d, %d", query.c_str(), from, count) < 0) return FALSE;
  const int rows = ContentQueryText("CUlogQueryHandler::GetContents", sql);
  const INT32 order = NvGetInt(NV_SI_CT_VIEW_ORDER);
  for (int r = 0; r < rows; r++) {
    if (Db2GetNextRow() < 0) {
      SysDebugPrintf(ULOG_DBG_FAIL, "CUlogQueryHandler::GetContents: Db2GetNextRow() failed!\n");
      Db2ClearRow();
      return FALSE;
    }
    CContent row;
    for (int c = 0; c < ULOG_DB_CNT_MAX; c++) {
      const char* text = Db2GetColumn(c);
      if (c == ULOG_DB_NAME) {
        const char* n = text != nullptr ? text : "";
        const char* a = Db2GetColumn(ULOG_DB_FIRST_LAST_NAME);
        const char* b = Db2GetColumn(ULOG_DB_LAST_FIRST_NAME);
        a = a != nullptr ? a : "";
        b = b != nullptr ? b : "";
        const bool isA = std::strcmp(n, a) == 0, isB = std::strcmp(n, b) == 0;
        // A name derived from a contact follows the chosen order; one
        // that stands on its own (or another order value) stays.
        if (isA != isB && (order == 0 || order == 1)) text = order == 0 ? a : b;
      }
      row.AddFieldData(kUlogRowLayout[c], text);
    }
    out.push_back(row);
  }
  Db2ClearRow();
  ContentCommit();
  return TRUE;
}

namespace {
CUlogQueryHandlerFactory* gFactory = nullptr;
}  // namespace

CUlogQueryHandlerFactory* CUlogQueryHandlerFactory::Instance() {
  ULOG_SERVICE_LOCK();
  if (gFactory == nullptr) gFactory = new CUlogQueryHandlerFactory;
  return gFactory;
}

IContentHandler* CUlogQueryHandlerFactory::Create(const ContentString& uri,
                                                  const CContentFilter* filter) {
  CUlogQueryHandler* pQueryHandler = new CUlogQueryHandler(CUlogContentFrmwkDbMgr::Instance());
  if (!REQUIRE(pQueryHandler != NULL)) return nullptr;
  pQueryHandler->SetFilter(CContentURI(uri), filter);
  return pQueryHandler;
}
