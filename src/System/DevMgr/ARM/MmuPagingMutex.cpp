// The paging mutex of the demand pager (see MmuPaging.h).
//
// Relies on the OS layer's mutexes and the system base's module status.
#include "MmuPaging.h"
#include "OsAL.h"

HMutex hPagingMutex = HOBJ_NOT_CREATED;

void PagingAcquireMutex() {
  if (hPagingMutex == HOBJ_NOT_CREATED &&
      SysGetModuleStatus(MID_OSAL) == SYS_MODULE_STATUS_INITIALIZED)
    hPagingMutex = OsCreateMutex("PagingMutex");
  if (hPagingMutex != HOBJ_NOT_CREATED && hPagingMutex != INVALID_HOBJ)
    OsAcquireMutex(hPagingMutex);
}

void PagingReleaseMutex() {
  if (hPagingMutex != HOBJ_NOT_CREATED && hPagingMutex != INVALID_HOBJ)
    OsReleaseMutex(hPagingMutex);
}
