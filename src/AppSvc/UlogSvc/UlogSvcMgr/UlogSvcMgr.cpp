// The unified log's service manager (see UlogSvcMgr.h).
//
// Relies on the log's managers, the counters, the contact sync and the
// contacts service.
#include "UlogSvcMgr.h"

#include "CtSvc.h"
#include "UlogContentFrmwkDbMgr.h"
#include "UlogSvcAccountMgr.h"
#include "UlogSvcContactSync.h"
#include "UlogSvcDistinctMgr.h"
#include "UlogSvcDuplMgr.h"
#include "UlogSvcLock.h"

namespace {
CUlogSvcMgr* gSvcMgr = nullptr;
}  // namespace

CUlogSvcMgr* CUlogSvcMgr::Instance() {
  ULOG_SERVICE_LOCK();
  if (gSvcMgr == nullptr) gSvcMgr = new CUlogSvcMgr;
  return gSvcMgr;
}

BOOL CUlogSvcMgr::Init() {
  CUlogContentFrmwkDbMgr* pDbMgr = CUlogContentFrmwkDbMgr::Instance();
  if (!REQUIRE(pDbMgr != NULL)) return FALSE;
  pDbMgr->Init();
  CUlogSvcDistinctMgr* pDistinctLogMgr = CUlogSvcDistinctMgr::Instance();
  if (!REQUIRE(pDistinctLogMgr != NULL)) return FALSE;
  pDistinctLogMgr->Init();
  CUlogSvcDuplMgr* pDuplLogMgr = CUlogSvcDuplMgr::Instance();
  if (!REQUIRE(pDuplLogMgr != NULL)) return FALSE;
  pDuplLogMgr->Init();
  CUlogSvcAccountMgr* pAccountMgr = CUlogSvcAccountMgr::Instance();
  if (!REQUIRE(pAccountMgr != NULL)) return FALSE;
  pAccountMgr->Init();
  CtRegisterCtInfoManipulateCallback(CUlogSvcContactSync::ContactSync);
  return TRUE;
}

BOOL CUlogSvcMgr::Exit() {
  ULOG_SERVICE_LOCK();
  CUlogSvcAccountMgr* pAccountMgr = CUlogSvcAccountMgr::Instance();
  if (!REQUIRE(pAccountMgr != NULL)) return FALSE;
  return pAccountMgr->Exit();
}
