// The virtual heap of the memory manager: a 32 MB window of virtual
// addresses (0x0D000000) cut into 512 chunks of 64 KB, for services that
// need large regions whose addresses stay fixed while they grow or shrink.
//
// Each used chunk is backed by a traced block of HEAP_APP (64 KB + 4112
// bytes, filled with 0xDD) whose first page-aligned 64 KB are mapped page by
// page into the window through the MMU's page map (_OemDevCpuMapVirtualHeap).
// The block starts with a MemVirtualChunkInfo; the word just before the
// mapped data holds the data's offset in the block, so the header is found
// from any mapped chunk. A region's first header carries its length.
//
// Addresses: the functions take and return host pointers into the memory
// map's window (carried as ULONG), so clients use the region with ordinary
// pointers: the window's host pages follow the page table (OemMemMap.h).
// Internally everything works on the window's target addresses; the chunk
// table and the reports use those.
//
// Every table change and mapping happens under the heap lock (recursive:
// mapping a chunk allocates its block while holding it). Failures return 0
// (FALSE for MemVirtualFree) after their report; the lock is released on
// every return.
//
// Relies on the traced allocator and the heap lock, the MMU's virtual-heap
// page map and the memory map.
#include <cstring>

#include "MemMgrPriv.h"
#include "OemMmu.h"

MemVirtualHeapInfo gMemVirtualChunkTable[MEM_VIRTUAL_CHUNK_COUNT];

namespace {

constexpr UINT32 kBlockSize = MEM_VIRTUAL_CHUNK_SIZE + MEM_VIRTUAL_PAD_SIZE + 16;  // + 4112
constexpr UINT32 kPagesPerChunk = MEM_VIRTUAL_CHUNK_SIZE / MEM_VIRTUAL_PAGE_SIZE;

UINT32 TargetOf(const void* p) { return OemMemMapToTarget(p); }
void* HostOf(UINT32 t) { return OemMemMapToHost(t); }

BOOL InWindow(UINT32 t) {
  return t - NIMB_VIRTUAL_HEAP_START_ADDR < NIMB_VIRTUAL_HEAP_SIZE ? TRUE : FALSE;
}
UINT32 ChunkIndex(UINT32 t) { return (t - NIMB_VIRTUAL_HEAP_START_ADDR) / MEM_VIRTUAL_CHUNK_SIZE; }
UINT32 ChunkAddr(UINT32 index) {
  return NIMB_VIRTUAL_HEAP_START_ADDR + index * MEM_VIRTUAL_CHUNK_SIZE;
}

// Chunks [first, first + count) inside the window and neither used nor
// reserved.
BOOL ChunksFree(UINT32 first, UINT32 count) {
  if (count == 0 || first >= MEM_VIRTUAL_CHUNK_COUNT || count > MEM_VIRTUAL_CHUNK_COUNT - first)
    return FALSE;
  for (UINT32 i = first; i < first + count; ++i)
    if (gMemVirtualChunkTable[i].bUsed || gMemVirtualChunkTable[i].bReserved) return FALSE;
  return TRUE;
}

UINT32 RoundUp(UINT32 n, UINT32 unit) {
  return n > 0xFFFFFFFFu - (unit - 1) ? 0xFFFFFFFFu & ~(unit - 1) : (n + unit - 1) & ~(unit - 1);
}

// Target of the first chunk of a region for the allocation steps below.
UINT32 AllocChunk(UINT32 t) {
  return TargetOf(_MemVirtualAllocInternal(HostOf(t), MEM_VIRTUAL_CHUNK_SIZE));
}

// Releases chunks [first, end) mapped by a call that then failed, so that no
// backing block is left behind in chunks the table still calls free.
void Unwind(UINT32 first, UINT32 end) {
  for (UINT32 i = first; i < end; ++i) {
    _MemVirtualFreeInternal(HostOf(ChunkAddr(i)));
    gMemVirtualChunkTable[i].bUsed = FALSE;
  }
}

}  // namespace

// ---- Internal ---------------------------------------------------------------------------

void* __MemGetAvailableVirtualHeapStartAddr(UINT32 n) {
  const UINT32 count = n / MEM_VIRTUAL_CHUNK_SIZE;
  if (count == 0 || count > MEM_VIRTUAL_CHUNK_COUNT) return nullptr;
  for (UINT32 i = 0; i + count <= MEM_VIRTUAL_CHUNK_COUNT; ++i)
    if (ChunksFree(i, count)) return HostOf(ChunkAddr(i));
  return nullptr;
}

MemVirtualChunkInfo* MemGetVirtualChunkHeader(void* p) {
  UINT32 phys = 0;
  // The offset word sits before the chunk's first page: look from there.
  if (!_OemDevCpuGetPhyAddr(TargetOf(p) & ~(MEM_VIRTUAL_CHUNK_SIZE - 1), &phys)) return nullptr;
  const UINT8* data = static_cast<const UINT8*>(HostOf(phys));
  if (data == nullptr) return nullptr;
  UINT32 offset = 0;
  std::memcpy(&offset, data - 4, 4);
  if (offset < sizeof(MemVirtualChunkInfo) + 4 || offset > MEM_VIRTUAL_PAD_SIZE + 16)
    return nullptr;
  MemVirtualChunkInfo* h = static_cast<MemVirtualChunkInfo*>(HostOf(phys - offset));
  return h != nullptr && h->magicCode == MEM_VIRTUAL_CHUNK_MAGIC ? h : nullptr;
}

void* _MemVirtualAllocInternal(void* pMem, UINT32 size) {
  const UINT32 t = TargetOf(pMem);
  if (!REQUIRE_TEXT(InWindow(t) && !(t & MEM_VIRTUAL_PAD_SIZE_MASK),
                    "(UINT32)pMem >= NIMB_VIRTUAL_HEAP_START_ADDR && (UINT32)pMem < "
                    "NIMB_VIRTUAL_HEAP_START_ADDR + NIMB_VIRTUAL_HEAP_SIZE && "
                    "!((UINT32)pMem&MEM_VIRTUAL_PAD_SIZE_MASK)"))
    return nullptr;
  if (!REQUIRE(size == MEM_VIRTUAL_CHUNK_SIZE)) return nullptr;
  UINT8* block = static_cast<UINT8*>(MemAllocTraceEx(HEAP_APP, kBlockSize, __FILE__, __LINE__));
  if (block == nullptr) return nullptr;
  std::memset(block, 0xDD, kBlockSize);
  const UINT32 start = TargetOf(block);
  MEM_DEBUG(MEM_CODE(DBG_MEMMGR_ALLOC), "_MemVirtualAllocInternal: PhysicalAddr 0x%08X Allocated\n",
            start);
  const UINT32 offset =
      ((start + 16) & MEM_VIRTUAL_PAD_SIZE_MASK) == 0
          ? 16
          : MEM_VIRTUAL_PAD_SIZE + 16 - ((start + 16) & MEM_VIRTUAL_PAD_SIZE_MASK);
  __MemAcquireMutex();
  MemVirtualChunkInfo info = {MEM_VIRTUAL_CHUNK_MAGIC, MEM_VIRTUAL_CHUNK_SIZE,
                              MEM_VIRTUAL_CHUNK_SIZE};
  std::memcpy(block, &info, sizeof(info));
  std::memcpy(block + offset - 4, &offset, 4);
  for (UINT32 k = 0; k < kPagesPerChunk; ++k)
    _OemDevCpuMapVirtualHeap(t + k * MEM_VIRTUAL_PAGE_SIZE,
                             start + offset + k * MEM_VIRTUAL_PAGE_SIZE);
  __MemReleaseMutex();
  MEM_DEBUG(MEM_CODE(DBG_MEMMGR_ALLOC),
            "_MemVirtualAllocInternal: (0x%08X, 0x%08X) Allocated, size=%d\n", t, start + offset,
            (int)size);
  return pMem;
}

BOOL _MemVirtualFreeInternal(void* pMem) {
  const UINT32 t = TargetOf(pMem);
  MEM_DEBUG(MEM_CODE(DBG_MEMMGR_FREE), "_MemVirtualFreeInternal: 0x%08X\n", t);
  UINT32 phys = 0;
  if (!_OemDevCpuGetPhyAddr(t, &phys)) {
    MEM_DEBUG(MEM_CODE(DBG_MEMMGR_FREE),
              "_MemVirtualFreeInternal : can't find logicalAddr(0x%08X) to PhysicalAddr\n", t);
    ASSERT_TEXT(FALSE, "FALSE");
    return FALSE;
  }
  const UINT8* data = static_cast<const UINT8*>(HostOf(phys));
  UINT32 offset = 0;
  if (data != nullptr) std::memcpy(&offset, data - 4, 4);
  MemFreeTraceMultiHeap(HostOf(phys - offset), __FILE__, __LINE__);
  for (UINT32 k = 0; k < kPagesPerChunk; ++k)
    _OemDevCpuUnmapVirtualHeap(t + k * MEM_VIRTUAL_PAGE_SIZE);
  if (InWindow(t)) gMemVirtualChunkTable[ChunkIndex(t)].bUsed = FALSE;
  MEM_DEBUG(MEM_CODE(DBG_MEMMGR_FREE), "_MemVirtualFreeInternal: 0x%08X Freed\n", t);
  return TRUE;
}

// ---- Public ------------------------------------------------------------------------------

ULONG MemVirtualAllocEx(ULONG p, UINT32 size) {
  if (!REQUIRE_TEXT(p != 0, "pMem != NULL")) return 0;
  if (!REQUIRE_TEXT(!(size & 0xFFFF), "!(size&0xFFFF)")) return 0;
  const UINT32 t = TargetOf(reinterpret_cast<void*>(p));
  const UINT32 count = size / MEM_VIRTUAL_CHUNK_SIZE;
  if (!REQUIRE_TEXT(InWindow(t) && !(t & (MEM_VIRTUAL_CHUNK_SIZE - 1)) && count > 0 &&
                        count <= MEM_VIRTUAL_CHUNK_COUNT - ChunkIndex(t),
                    "the region lies in the virtual-heap window on chunk boundaries"))
    return 0;
  MEM_DEBUG(MEM_CODE(DBG_MEMMGR_ALLOC), "MemVirtualAllocEx: requested size = %dK\n",
            (int)(size / 1024));
  __MemAcquireMutex();
  const UINT32 first = ChunkIndex(t);
  // A chunk that is mapped already belongs to a region: mapping it again
  // would hand that region's pages to this one and leave its backing block
  // behind, unreachable. Reserved chunks are the normal target.
  for (UINT32 index = first; index < first + count; ++index) {
    if (!REQUIRE_TEXT(gMemVirtualChunkTable[index].bUsed == FALSE,
                      "gMemVirtualChunkTable[index].bUsed == FALSE")) {
      __MemReleaseMutex();
      return 0;
    }
  }
  for (UINT32 i = 0; i < count; ++i) {
    if (AllocChunk(t + i * MEM_VIRTUAL_CHUNK_SIZE) == 0) {
      REQUIRE_TEXT(FALSE,
                   "_MemVirtualAllocInternal((void *)((UINT32)pMem+i*MEM_VIRTUAL_CHUNK_SIZE), "
                   "MEM_VIRTUAL_CHUNK_SIZE)");
      Unwind(first, first + i);
      __MemReleaseMutex();
      return 0;
    }
  }
  MemVirtualChunkInfo* h = MemGetVirtualChunkHeader(reinterpret_cast<void*>(p));
  if (h != nullptr) h->totalSize = size;
  for (UINT32 i = first; i < first + count; ++i) gMemVirtualChunkTable[i].bUsed = TRUE;
  __MemReleaseMutex();
  MEM_DEBUG(MEM_CODE(DBG_MEMMGR_ALLOC), "MemVirtualAllocEx: alloc success, addr=0x%08X\n", t);
  return p;
}

ULONG MemVirtualAlloc(UINT32 size) {
  MEM_DEBUG(MEM_CODE(DBG_MEMMGR_ALLOC), "MemVirtualAlloc: requested size = %dK\n",
            (int)(size / 1024));
  __MemAcquireMutex();
  const UINT32 n = RoundUp(size, MEM_VIRTUAL_CHUNK_SIZE);
  void* start = __MemGetAvailableVirtualHeapStartAddr(n);
  if (!REQUIRE_TEXT(start != nullptr, "pVirtualStartAddr != NULL")) {
    __MemReleaseMutex();
    return 0;
  }
  const ULONG p = MemVirtualAllocEx(reinterpret_cast<ULONG>(start), n);
  __MemReleaseMutex();
  if (p == 0) return 0;
  MEM_DEBUG(MEM_CODE(DBG_MEMMGR_ALLOC), "MemVirtualAlloc: alloc success, addr=0x%08X\n",
            TargetOf(start));
  return p;
}

BOOL MemVirtualFree(ULONG addr) {
  const UINT32 t = TargetOf(reinterpret_cast<void*>(addr));
  MEM_DEBUG(MEM_CODE(DBG_MEMMGR_FREE), "MemVirtualFree: 0x%08X\n", t);
  __MemAcquireMutex();
  const MemVirtualChunkInfo* h = MemGetVirtualChunkHeader(reinterpret_cast<void*>(addr));
  // Only the start of a mapped region names a region to free.
  if (!REQUIRE_TEXT(h != nullptr && InWindow(t) && !(t & (MEM_VIRTUAL_CHUNK_SIZE - 1)),
                    "MemGetVirtualChunkHeader(pMem) != NULL")) {
    __MemReleaseMutex();
    return FALSE;
  }
  const UINT32 first = ChunkIndex(t);
  UINT32 count = h->totalSize / MEM_VIRTUAL_CHUNK_SIZE;
  if (count > MEM_VIRTUAL_CHUNK_COUNT - first) count = MEM_VIRTUAL_CHUNK_COUNT - first;
  for (UINT32 i = 0; i < count; ++i) {
    if (!_MemVirtualFreeInternal(HostOf(ChunkAddr(first + i)))) {
      __MemReleaseMutex();
      return FALSE;
    }
  }
  for (UINT32 i = first; i < first + count; ++i) gMemVirtualChunkTable[i].bReserved = FALSE;
  __MemReleaseMutex();
  MEM_DEBUG(MEM_CODE(DBG_MEMMGR_FREE), "MemVirtualFree: 0x%08X Freed\n", t);
  return TRUE;
}

ULONG MemVirtualRealloc(ULONG p, UINT32 size) {
  const UINT32 t = TargetOf(reinterpret_cast<void*>(p));
  MEM_DEBUG(MEM_CODE(DBG_MEMMGR_ALLOC), "MemVirtualRealloc: 0x%08X, size=%d\n", t, (int)size);
  // A size of 0 would release the chunk whose header holds the length.
  if (!REQUIRE_TEXT(size != 0, "size != 0")) return 0;
  __MemAcquireMutex();
  MemVirtualChunkInfo* h = MemGetVirtualChunkHeader(reinterpret_cast<void*>(p));
  if (!REQUIRE_TEXT(h != nullptr && InWindow(t) && !(t & (MEM_VIRTUAL_CHUNK_SIZE - 1)),
                    "MemGetVirtualChunkHeader(pMem) != NULL")) {
    __MemReleaseMutex();
    return 0;
  }
  const UINT32 n = RoundUp(size, MEM_VIRTUAL_PAGE_SIZE);
  // Whole chunks, rounded up without the sum wrapping: a size near 4 GB
  // must count as a growth far past the window, never as a shrink to 0.
  const UINT32 newCount = n / MEM_VIRTUAL_CHUNK_SIZE + ((n % MEM_VIRTUAL_CHUNK_SIZE) != 0 ? 1 : 0);
  const UINT32 oldCount = h->totalSize / MEM_VIRTUAL_CHUNK_SIZE;
  const UINT32 first = ChunkIndex(t);
  MEM_DEBUG(MEM_CODE(DBG_MEMMGR_ALLOC), "MemVirtualRealloc: oldSize=%dK, newSize=%dK\n",
            (int)(oldCount * 64), (int)(newCount * 64));
  // A region that would pass the window's end keeps its length; nothing is
  // mapped for it first.
  if (!REQUIRE_TEXT(newCount <= MEM_VIRTUAL_CHUNK_COUNT - first,
                    "first + newCount <= MEM_VIRTUAL_CHUNK_COUNT")) {
    __MemReleaseMutex();
    return 0;
  }
  if (newCount > oldCount) {
    for (UINT32 index = first + oldCount; index < first + newCount; ++index) {
      if (!REQUIRE_TEXT(
              index < MEM_VIRTUAL_CHUNK_COUNT && gMemVirtualChunkTable[index].bUsed == FALSE,
              "gMemVirtualChunkTable[index].bUsed == FALSE")) {
        // The region keeps its length: the chunks added so far go again.
        Unwind(first + oldCount, index);
        __MemReleaseMutex();
        return 0;
      }
      if (AllocChunk(ChunkAddr(index)) == 0) {
        Unwind(first + oldCount, index);
        __MemReleaseMutex();
        REQUIRE_TEXT(FALSE, "FALSE");
        return 0;
      }
      gMemVirtualChunkTable[index].bUsed = TRUE;
    }
  } else {
    for (UINT32 index = first + newCount; index < first + oldCount; ++index) {
      if (!_MemVirtualFreeInternal(HostOf(ChunkAddr(index)))) {
        __MemReleaseMutex();
        return 0;
      }
    }
  }
  h->totalSize = newCount * MEM_VIRTUAL_CHUNK_SIZE;
  __MemReleaseMutex();
  return p;
}

ULONG MemVirtualReserve(UINT32 size) {
  __MemAcquireMutex();
  void* start = __MemGetAvailableVirtualHeapStartAddr(size);
  if (start == nullptr) {
    __MemReleaseMutex();
    MEM_DEBUG(MEM_CODE_EXC, "MemVirtualReserve: reserve fail for size=%d\n", (int)size);
    return 0;
  }
  const UINT32 first = ChunkIndex(TargetOf(start));
  for (UINT32 i = first; i < first + size / MEM_VIRTUAL_CHUNK_SIZE; ++i)
    gMemVirtualChunkTable[i].bReserved = TRUE;
  __MemReleaseMutex();
  MEM_DEBUG(MEM_CODE(DBG_MEMMGR_ALLOC), "MemVirtualReserve: pMem=0x%08X, size=%d reserved\n",
            TargetOf(start), (int)size);
  return reinterpret_cast<ULONG>(start);
}

ULONG MemVirtualReserveEx(ULONG p, UINT32 size) {
  const UINT32 t = TargetOf(reinterpret_cast<void*>(p));
  if (!REQUIRE_TEXT(InWindow(t),
                    "(int)pMem>=NIMB_VIRTUAL_HEAP_START_ADDR && "
                    "(int)pMem<NIMB_VIRTUAL_HEAP_START_ADDR+NIMB_VIRTUAL_HEAP_SIZE"))
    return 0;
  __MemAcquireMutex();
  const UINT32 first = ChunkIndex(t);
  const UINT32 count = size / MEM_VIRTUAL_CHUNK_SIZE;
  if (!(t & (MEM_VIRTUAL_CHUNK_SIZE - 1)) && ChunksFree(first, count)) {
    for (UINT32 i = first; i < first + count; ++i) gMemVirtualChunkTable[i].bReserved = TRUE;
    __MemReleaseMutex();
    MEM_DEBUG(MEM_CODE(DBG_MEMMGR_ALLOC), "MemVirtualReserve: pMem=0x%08X, size=%d reserved\n", t,
              (int)size);
    return p;
  }
  __MemReleaseMutex();
  MEM_DEBUG(MEM_CODE_EXC, "MemVirtualReserve: reserve fail for size=%d\n", (int)size);
  return 0;
}

UINT32 MemVirtualGetAvailableSize() {
  __MemAcquireMutex();
  UINT32 n = 0;
  for (const MemVirtualHeapInfo& c : gMemVirtualChunkTable)
    if (!c.bUsed && !c.bReserved) n += MEM_VIRTUAL_CHUNK_SIZE;
  __MemReleaseMutex();
  return n;
}
