// Memory partitions: one pool of equal-sized buffers carved from a block the
// caller supplies, with a one-byte-per-buffer in-use map at the block's
// start. No heap is used; the OS layer has room for one partition.
//
// Relies on the common table operations and the critical section.
#include <cstring>

#include "OsALInternal.h"

// Turns a caller's memory block into numbered buffers and hands them out by address. A handle is
// an index into osAL.osPartitionTable, accepted only while in range and in use. Creating claims an
// entry through the common object routine and then records the block's layout. Allocating goes
// from a map index to an address, freeing goes from an address back to the index, and deleting
// requires a map with no buffer out. Map changes run under the critical section, and the debug
// prints come after it is left.
static BOOL __OsVerifyPartition(HPartition hPart) {
  return hPart >= 0 && hPart < OS_PARTITION_COUNT_MAX && osAL.osPartitionTable[hPart].obj.bUsed;
}

// The block must hold bufCount + bufCount * bufSize bytes, and it stays the caller's memory. With
// 10 buffers of 64 bytes that is 650 bytes: the map at offsets 0 to 9, the buffers at 10 to 649.
HPartition OsCreatePartition(const char* szPartName, void* pStartAddr, UINT bufCount,
                             ULONG bufSize) {
  if (!REQUIRE(szPartName != NULL && pStartAddr != NULL && bufCount > 0 && bufSize > 0))
    return INVALID_HOBJ;
  HTask hCurrentTask = OsGetCurrentTask();
  ASSERT(hCurrentTask != INVALID_HOBJ);
  HPartition h = __OsCreateObject(osAL.osPartitionTable, sizeof(OsPartition),
                                  OS_PARTITION_COUNT_MAX, szPartName);
  if (h == INVALID_HOBJ) return INVALID_HOBJ;
  OsPartition* pPart = &osAL.osPartitionTable[h];
  // Zero means free, so only the map is cleared; the buffers keep whatever the block held.
  memset(pStartAddr, 0, bufCount);
  {
    OsCsGuard cs;
    pPart->pStartAddr = static_cast<BYTE*>(pStartAddr);
    pPart->pBufAddr = pPart->pStartAddr + bufCount;
    pPart->bufCount = bufCount;
    pPart->bufSize = bufSize;
  }
  SysDebugPrintf(OS_DBG_PARTITION, "OsCreatePartition: Task %s(%d) created partition %s(%d).\n",
                 __OsTaskNameForPrint(hCurrentTask), hCurrentTask, pPart->obj.szName, h);
  return h;
}

// Takes the lowest free index. With bufSize 64 and a map starting 1, 1, 0 the result is pBufAddr +
// 128. *pBuffer is written only on success.
BOOL OsAllocateBuffer(HPartition hPart, void** pBuffer) {
  if (!REQUIRE(__OsVerifyPartition(hPart) && pBuffer != NULL)) return FALSE;
  HTask hCurrentTask = OsGetCurrentTask();
  ASSERT(hCurrentTask != INVALID_HOBJ);
  OsPartition* pPart = &osAL.osPartitionTable[hPart];
  BYTE* pFound = nullptr;
  {
    // Finding and marking share one guard, otherwise two tasks could take the same buffer.
    OsCsGuard cs;
    for (ULONG i = 0; i < pPart->bufCount; i++) {
      if (pPart->pStartAddr[i] == 0) {
        pPart->pStartAddr[i] = 1;
        pFound = pPart->pBufAddr + i * pPart->bufSize;
        break;
      }
    }
  }
  if (pFound == nullptr) {
    __OsSetError(OSAL_ERR_NO_FREE_BUFFER);
    return FALSE;
  }
  *pBuffer = pFound;
  SysDebugPrintf(OS_DBG_PARTITION,
                 "OsAllocateBuffer: Task %s(%d) allocates a buffer 0x%X in partition %s(%d).\n",
                 __OsTaskNameForPrint(hCurrentTask), hCurrentTask, (unsigned)(uintptr_t)pFound,
                 pPart->obj.szName, hPart);
  return TRUE;
}

// The division rounds down, so an address inside a buffer selects that buffer: offset 130 with
// bufSize 64 gives index 2.
BOOL OsFreeBuffer(HPartition hPart, void* pBuffer) {
  if (!REQUIRE(__OsVerifyPartition(hPart) && pBuffer != NULL)) return FALSE;
  OsPartition* pPart = &osAL.osPartitionTable[hPart];
  HTask hCurrentTask = OsGetCurrentTask();
  {
    OsCsGuard cs;
    // Unsigned: an address below the buffers also lands outside.
    ULONG i = (ULONG)((uintptr_t)pBuffer - (uintptr_t)pPart->pBufAddr) / pPart->bufSize;
    if (i >= pPart->bufCount) {
      __OsSetError(OSAL_ERR_OUTSIDE_PARTITION);
      return FALSE;
    }
    // A second free of the same buffer ends here with the map unchanged.
    if (pPart->pStartAddr[i] == 0) {
      __OsSetError(OSAL_ERR_BUFFER_NOT_ALLOCATED);
      return FALSE;
    }
    pPart->pStartAddr[i] = 0;
  }
  SysDebugPrintf(OS_DBG_PARTITION,
                 "OsFreeBuffer: Task %s(%d) frees a buffer 0x%X in partition %s(%d).\n",
                 __OsTaskNameForPrint(hCurrentTask), hCurrentTask, (unsigned)(uintptr_t)pBuffer,
                 pPart->obj.szName, hPart);
  return TRUE;
}

BOOL OsDeletePartition(HPartition hPart) {
  if (!REQUIRE(__OsVerifyPartition(hPart))) return FALSE;
  HTask hCurrentTask = OsGetCurrentTask();
  ASSERT(hCurrentTask != INVALID_HOBJ);
  OsPartition* pPart = &osAL.osPartitionTable[hPart];
  {
    OsCsGuard cs;
    for (ULONG i = 0; i < pPart->bufCount; i++) {
      if (pPart->pStartAddr[i] == 1) {
        __OsSetError(OSAL_ERR_PARTITION_BUSY);
        return FALSE;
      }
    }
    pPart->pStartAddr = nullptr;
    pPart->pBufAddr = nullptr;
  }
  // Only the in-use flag is cleared, so the name can still be printed below.
  if (!__OsDeleteObject(osAL.osPartitionTable, sizeof(OsPartition), OS_PARTITION_COUNT_MAX, hPart))
    return FALSE;
  SysDebugPrintf(OS_DBG_PARTITION, "OsDeletePartition: Task %s(%d) deleted partition %s(%d).\n",
                 __OsTaskNameForPrint(hCurrentTask), hCurrentTask, pPart->obj.szName, hPart);
  return TRUE;
}

HPartition OsGetPartitionByName(const char* szPartName) {
  if (!REQUIRE(szPartName != NULL)) return INVALID_HOBJ;
  return __OsGetObjectByName(osAL.osPartitionTable, sizeof(OsPartition), OS_PARTITION_COUNT_MAX,
                             szPartName);
}

// Free entries are skipped because they may still carry the name and sizes of a deleted partition.
void _OsTracePartitions() {
  for (int i = 0; i < OS_PARTITION_COUNT_MAX; i++) {
    const OsPartition* p = &osAL.osPartitionTable[i];
    if (!p->obj.bUsed) continue;
    SysDebugPrintf(OS_DBG_TRACE,
                   "_OsTracePartitions: [%d] Name %s, StartAddr, 0x%X TotalBuffers %d, BufferSize "
                   "%d, OwnerTask %s(%d)\n",
                   i, p->obj.szName, (unsigned)(uintptr_t)p->pStartAddr, (int)p->bufCount,
                   (int)p->bufSize, __OsTaskNameForPrint(p->obj.hOwnerTask), p->obj.hOwnerTask);
  }
}
