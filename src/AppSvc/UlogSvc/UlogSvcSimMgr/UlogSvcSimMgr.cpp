// The log's advice-of-charge figures (see UlogSvcSimMgr.h).
//
// Relies on the log's lock and the system base.
#include "UlogSvcSimMgr.h"

#include "UlogSvcLock.h"

namespace {
// Holds one set of charge figures in memory behind a single object. SetAocInfo copies the caller's
// record in and GetAocInfo copies it out, so neither side keeps a pointer to the other's. Until
// the first SetAocInfo a reader gets zeros.
CUlogSvcSimMgr* gSimMgr = nullptr;

void Trace(const char* op, const UlogAocInfo& i) {
  // Four characters are copied and the fifth byte stays 0, so %s ends even when the currency code
  // has no terminator of its own.
  char code[5] = {0};
  for (int k = 0; k < 4; k++) code[k] = i.puct.currencyCode[k];
  SysDebugPrintf(ULOG_DBG, "CUlogSvcSimMgr::%s: currencyCode (%s) currencyCodeLen (%d)\n", op, code,
                 (int)i.puct.currencyCodeLen);
  SysDebugPrintf(ULOG_DBG,
                 "CUlogSvcSimMgr::%s: eppu (%d) expSign (%d) exp (%d) priceperUnit (%f)\n", op,
                 i.puct.eppu, i.puct.expSign, i.puct.exp, (double)i.puct.priceperUnit);
  SysDebugPrintf(ULOG_DBG, "CUlogSvcSimMgr::%s: acm.value (%d) acmMax.value (%d)\n", op,
                 (int)i.acm.value, (int)i.acmMax.value);
}
}  // namespace

CUlogSvcSimMgr* CUlogSvcSimMgr::Instance() {
  ULOG_SERVICE_LOCK();
  if (gSimMgr == nullptr) gSimMgr = new CUlogSvcSimMgr;
  return gSimMgr;
}

BOOL CUlogSvcSimMgr::SetAocInfo(const UlogAocInfo* pInfo) {
  if (!REQUIRE(pInfo != NULL)) return FALSE;
  m_info = *pInfo;
  Trace("SetAocInfo", m_info);
  return TRUE;
}

BOOL CUlogSvcSimMgr::GetAocInfo(UlogAocInfo* pInfo) {
  if (!REQUIRE(pInfo != NULL)) return FALSE;
  *pInfo = m_info;
  Trace("GetAocInfo", m_info);
  return TRUE;
}
