// Virtual-heap slots of the memory manager's function table.
//
// The virtual heap (a 32 MB window of 64 KB chunks mapped page by page) needs
// the page map of the memory-map object, which is not built yet. Until then
// the window has no chunk to give: allocation answers 0, freeing FALSE and
// the available size 0, each a plain failure the caller already handles.
#include "MemMgrPriv.h"

ULONG MemVirtualAlloc(UINT32 size) {
  MEM_DEBUG(MEM_CODE_EXC, "MemVirtualAlloc: requested size = %dK\n", (int)(size / 1024));
  return 0;
}

BOOL MemVirtualFree(ULONG addr) {
  MEM_DEBUG(MEM_CODE(DBG_MEMMGR_FREE), "MemVirtualFree: 0x%08X\n", (UINT32)addr);
  return FALSE;
}

UINT32 MemVirtualGetAvailableSize() { return 0; }
