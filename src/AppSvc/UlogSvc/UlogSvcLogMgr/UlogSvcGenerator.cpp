// The entry generator (see UlogSvcGenerator.h).
//
// Relies on the entry classes, the row record and the table layout.
#include "UlogSvcGenerator.h"

#include "UlogDB.h"

namespace {

bool IsCall(int type) { return type >= ULOG_LOG_ORIGINATED && type <= ULOG_LOG_MISSED; }
bool IsMsg(int type) { return type == ULOG_LOG_SENT_MSG || type == ULOG_LOG_RECEIVED_MSG; }

CUlog* Unknown(const char* what, int type) {
  _SysSaveAssertMsg("CUlogSvcGenerator::Generate: %s (%d)", what, type);
  NEVER_GET_HERE();
  return nullptr;
}

// A new entry of the type's kind made from src.
template <typename Src>
CUlog* Make(const Src& src, int type, const char* what) {
  CUlog* pUlog = nullptr;
  if (IsCall(type))
    pUlog = new CUlogCallLog(src);
  else if (IsMsg(type))
    pUlog = new CUlogMsgLog(src);
  else
    return Unknown(what, type);
  REQUIRE(pUlog != NULL);
  return pUlog;
}

}  // namespace

CUlog* CUlogSvcGenerator::Generate(const CUlog& entry) {
  const int type = entry.GetLogType();
  CUlog* pUlog = nullptr;
  if (IsCall(type)) {
    const CUlogCallLog* pCallLog = UlogAsCallLog(&entry);
    if (!REQUIRE(pCallLog != NULL)) return nullptr;
    pUlog = new CUlogCallLog(*pCallLog);
  } else if (IsMsg(type)) {
    const CUlogMsgLog* pMsgLog = UlogAsMsgLog(&entry);
    if (!REQUIRE(pMsgLog != NULL)) return nullptr;
    pUlog = new CUlogMsgLog(*pMsgLog);
  } else {
    return Unknown("iLogType", type);
  }
  REQUIRE(pUlog != NULL);
  return pUlog;
}

CUlog* CUlogSvcGenerator::Generate(const UlogInfo& info) {
  return Make(info, info.iLogType, "iLogType");
}

CUlog* CUlogSvcGenerator::Generate(const CContent& row) {
  int type = -1;
  if (row.GetCount() > ULOG_DB_LOG_TYPE) row.GetInt(ULOG_DB_LOG_TYPE, type);
  return Make(row, type, "nType");
}

CUlog* CUlogSvcGenerator::Generate(const CUlogSvcDataSet& set) {
  return Make(set, set.GetLogType(), "iLogType");
}
