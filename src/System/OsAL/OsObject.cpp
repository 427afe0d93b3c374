// Common operations over the OS layer's fixed tables: take a free slot under
// a name, release a slot, find a slot by name. Every table entry starts with
// an OsObj header, so one routine serves tasks, queues, semaphores, timers
// and partitions.
//
// Relies on the global critical section (OsSync.cpp) and the last error.
#include <cstring>

#include "OsALInternal.h"

static OsObj* OsObjAt(void* table, size_t elemSize, int i) {
  return reinterpret_cast<OsObj*>(static_cast<BYTE*>(table) + elemSize * (size_t)i);
}

// Copies at most 31 characters of a name (the rest is cut).
static void OsCopyName(char* dst, const char* src) {
  size_t n = strnlen(src, OBJNAME_MAX - 1);
  memcpy(dst, src, n);
  dst[n] = 0;
}

HObj __OsCreateObject(void* table, size_t elemSize, int elemCount, const char* szName) {
  if (!REQUIRE_TEXT(table != nullptr, "osObjTable != NULL")) return INVALID_HOBJ;
  if (!REQUIRE_TEXT(szName != nullptr && strnlen(szName, OBJNAME_MAX + 1) <= (size_t)OBJNAME_MAX,
                    "szObjName != NULL && AcStrlen(szObjName) <= OBJNAME_MAX")) {
    return INVALID_HOBJ;
  }
  char szCut[OBJNAME_MAX];
  OsCopyName(szCut, szName);
  // Objects of the "zSync" family reuse only slots never owned by a task.
  BOOL bSync = strstr(szCut, "zSync") != nullptr;
  HTask hOwner = OsGetCurrentTask();
  OsCsGuard cs;
  for (int i = 0; i < elemCount; i++) {
    OsObj* pObj = OsObjAt(table, elemSize, i);
    if (pObj->bUsed) continue;
    if (bSync && pObj->hOwnerTask != -1 && pObj->hOwnerTask != 0) continue;
    pObj->bUsed = TRUE;
    memset(pObj->szName, 0, sizeof(pObj->szName));
    OsCopyName(pObj->szName, szCut);
    pObj->hOwnerTask = hOwner;
    return i;
  }
  __OsSetError(OSAL_ERR_NO_FREE_SLOT);
  return INVALID_HOBJ;
}

BOOL __OsDeleteObject(void* table, size_t elemSize, int elemCount, HObj h) {
  if (!ASSERT_TEXT(table != nullptr, "osObjTable != NULL")) return FALSE;
  if (!ASSERT_TEXT(h >= 0 && h < elemCount, "hOO >= 0 && hOO < elemCount")) return FALSE;
  OsObj* pObj = OsObjAt(table, elemSize, h);
  OsCsGuard cs;
  if (!pObj->bUsed) {
    __OsSetError(OSAL_ERR_NOT_IN_USE);
    return FALSE;
  }
  pObj->bUsed = FALSE;
  return TRUE;
}

HObj __OsGetObjectByName(void* table, size_t elemSize, int elemCount, const char* szName) {
  if (table == nullptr || szName == nullptr) {
    __OsSetError(OSAL_ERR_NO_SUCH_NAME);
    return INVALID_HOBJ;
  }
  char szCut[OBJNAME_MAX];
  OsCopyName(szCut, szName);
  OsCsGuard cs;
  for (int i = 0; i < elemCount; i++) {
    OsObj* pObj = OsObjAt(table, elemSize, i);
    if (pObj->bUsed && strcmp(pObj->szName, szCut) == 0) return i;
  }
  __OsSetError(OSAL_ERR_NO_SUCH_NAME);
  return INVALID_HOBJ;
}
