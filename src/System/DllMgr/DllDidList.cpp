// The growable lists of module ids (DidEList) of the loaded-module table:
// copying, adding with growth in steps of 10, 20, 40, ..., removing, looking
// up, freeing and printing, each change checked against the list's
// validity rule before and after.
//
// Relies on: the traced heap and the system base (reports, last error),
// the OS layer's module-name table.
#include <cstdio>
#include <cstring>

#include "DllMgrInternal.h"
#include "MemMgr.h"

namespace {

// The first of 10, 20, 40, ... greater than n.
int GrownSize(int n) {
  int size = DLL_EMPTY_LIST_SIZE;
  while (size <= n) size *= 2;
  return size;
}

}  // namespace

const char* __DllName(DID did) {
  if (did == DID_ORVEL_BUILT_IN) return "";
  const char* name = _SysGetDllNameByDID(did);
  return name != nullptr ? name : "";
}

BOOL __DllIsValidDidEList(const DidEList* p) {
  if (p == nullptr) return FALSE;
  if (p->listSize < 0 || p->validEntries < 0 || p->validEntries > p->listSize) return FALSE;
  if (p->listSize == 0) return p->pList == nullptr && p->validEntries == 0;
  return p->pList != nullptr;
}

BOOL __DllCopyDidEList(DidEList* pDest, const DID* pSrc, int n) {
  if (!REQUIRE(__DllIsValidDidEList(pDest))) return FALSE;
  if (!REQUIRE(n >= 0 && (n == 0 || pSrc != NULL))) return FALSE;
  if (n == 0) {
    pDest->validEntries = 0;
    return ENSURE(__DllIsValidDidEList(pDest));
  }
  if (pDest->listSize < n) {
    int size = GrownSize(n);
    DID* p = static_cast<DID*>(MemAlloc(static_cast<size_t>(size) * sizeof(DID)));
    if (p == nullptr) {
      SysSetLastError(DLLERR_NOT_ENOUGH_MEMORY);
      return FALSE;
    }
    MemFree(pDest->pList);
    pDest->pList = p;
    pDest->listSize = size;
  }
  std::memcpy(pDest->pList, pSrc, static_cast<size_t>(n) * sizeof(DID));
  pDest->validEntries = n;
  return ENSURE(__DllIsValidDidEList(pDest));
}

BOOL __DllAddDidEList(DidEList* pDest, const DID* pSrc, int n) {
  if (!REQUIRE(__DllIsValidDidEList(pDest))) return FALSE;
  if (!REQUIRE(n >= 0 && (n == 0 || pSrc != NULL))) return FALSE;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < pDest->validEntries; ++j)
      ASSERT_TEXT(pSrc[i] != pDest->pList[j], "pSrc[i] != pEDest->pList[j]");
  if (n == 0) return TRUE;
  int count = pDest->validEntries + n;
  if (pDest->listSize - pDest->validEntries < n) {
    int size = GrownSize(count);
    DID* p = static_cast<DID*>(MemReAlloc(pDest->pList, static_cast<size_t>(size) * sizeof(DID)));
    if (p == nullptr) {
      SysSetLastError(DLLERR_NOT_ENOUGH_MEMORY);
      return FALSE;
    }
    pDest->pList = p;
    pDest->listSize = size;
  }
  std::memcpy(pDest->pList + pDest->validEntries, pSrc, static_cast<size_t>(n) * sizeof(DID));
  pDest->validEntries = count;
  return ENSURE(__DllIsValidDidEList(pDest));
}

BOOL __DllRemoveDidEList(DidEList* p, DID did) {
  if (!REQUIRE(__DllIsValidDidEList(p))) return FALSE;
  for (int i = 0; i < p->validEntries; ++i) {
    if (p->pList[i] != did) continue;
    std::memmove(p->pList + i, p->pList + i + 1,
                 static_cast<size_t>(p->validEntries - i - 1) * sizeof(DID));
    p->validEntries--;
    return ENSURE(__DllIsValidDidEList(p));
  }
  NEVER_GET_HERE();
  return FALSE;
}

BOOL __DllFindDidEList(const DidEList* p, DID did) {
  if (!REQUIRE(__DllIsValidDidEList(p))) return FALSE;
  for (int i = 0; i < p->validEntries; ++i)
    if (p->pList[i] == did) return TRUE;
  return FALSE;
}

void __DllFreeDidEList(DidEList* p) {
  if (p == nullptr) return;
  MemFree(p->pList);
  p->pList = nullptr;
  p->listSize = 0;
  p->validEntries = 0;
}

void __DllPrintDidEList(const DidEList* p, char* szBuf, int size) {
  if (szBuf == nullptr || size < 3) return;
  std::snprintf(szBuf, static_cast<size_t>(size), "(");
  int used = 1;
  if (p != nullptr && __DllIsValidDidEList(p)) {
    for (int i = 0; i < p->validEntries; ++i) {
      char item[64];
      int n = std::snprintf(item, sizeof item, "%s%#10x (%s)", i == 0 ? "" : ", ",
                            static_cast<unsigned>(p->pList[i]), __DllName(p->pList[i]));
      if (n < 0 || used + n + 2 > size) break;  // room for ")" and the NUL
      std::memcpy(szBuf + used, item, static_cast<size_t>(n));
      used += n;
    }
  }
  szBuf[used] = ')';
  szBuf[used + 1] = '\0';
}
