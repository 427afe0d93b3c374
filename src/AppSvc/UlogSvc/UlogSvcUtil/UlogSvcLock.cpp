// The unified log's service mutex (see UlogSvcLock.h).
//
// Relies on the OS layer's named recursive mutexes and the system base.
#include "UlogSvcLock.h"

#include "AcString.h"
#include "OsAL.h"

// Keeps the one mutex handle that all CUlogSvcMutex objects share. Create must run before Lock has
// anything to take, and Delete puts the handle back to INVALID_HOBJ, after which Lock and Release
// answer FALSE again.
HMutex CUlogSvcMutex::m_hMutex = INVALID_HOBJ;

BOOL CUlogSvcMutex::Create(const char* pszName) {
  if (!REQUIRE(pszName != NULL)) return FALSE;
  if (!REQUIRE(AcStrlen(pszName) > 0)) return FALSE;
  // The new handle waits in a local until it is known to be valid, so a failed creation leaves
  // m_hMutex as it was.
  HMutex h = OsCreateMutex(pszName);
  if (h == INVALID_HOBJ) {
    SysDebugPrintf(ULOG_DBG, "CUlogSvcMutex::Create: m_hMutex == INVALID_HOBJ\n");
    return FALSE;
  }
  m_hMutex = h;
  SysDebugPrintf(ULOG_DBG, "CUlogSvcMutex::Create: m_hMutex(%d)\n", m_hMutex);
  return TRUE;
}

BOOL CUlogSvcMutex::Delete() {
  if (m_hMutex == INVALID_HOBJ) {
    SysDebugPrintf(ULOG_DBG, "CUlogSvcMutex::Delete: m_hMutex == INVALID_HOBJ\n");
    return FALSE;
  }
  OsDeleteMutex(m_hMutex);
  m_hMutex = INVALID_HOBJ;
  return TRUE;
}

BOOL CUlogSvcMutex::Lock() {
  if (m_hMutex == INVALID_HOBJ) {
    SysDebugPrintf(ULOG_DBG, "CUlogSvcMutex::Lock: m_hMutex == INVALID_HOBJ\n");
    return FALSE;
  }
  return OsAcquireMutex(m_hMutex);
}

BOOL CUlogSvcMutex::Release() {
  if (m_hMutex == INVALID_HOBJ) {
    SysDebugPrintf(ULOG_DBG, "CUlogSvcMutex::Release: m_hMutex == INVALID_HOBJ\n");
    return FALSE;
  }
  return OsReleaseMutex(m_hMutex);
}
