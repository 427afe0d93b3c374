// Segregated small-block zone of the memory manager: one region of 5,896
// big blocks of 512 bytes (47,168 units of 64 bytes), shared by all heaps.
// A big block is given to one of four classes (64, 128, 256, 512 bytes) when
// the class runs dry and keeps that class. Free lists, counts, classes and
// owners live in static tables indexed by unit or big block; blocks carry no
// header of their own. No lock: the traced layer calls under the heap lock.
//
// Under AddressSanitizer every unallocated block of the zone is poisoned.
#include <cstdio>
#include <cstring>

#include "MemMgrPriv.h"

// The columns are block size in bytes, size in 64-byte units, and blocks per big block. Units
// times blocks is 8 in each row, and sizes ascend, which the first-fit size search relies on.
const UINT16 SegBlockConfig[SEG_CLASS_COUNT][3] = {
    {64, 1, 8},
    {128, 2, 4},
    {256, 4, 2},
    {512, 8, 1},
};
UINT32 gSegLargestBlockSize = 512;
UINT8* pSegHeap;

namespace {

// Indexed by a block's first unit: the next free unit of the same class, SEGNULL at the end of a
// list, or SEGINUSE while the block is allocated.
UINT16 SegFreeList[SEG_UNIT_COUNT];
// Entry 3 serves two purposes: it is the free list of the 512-byte class and also the pool from
// which the smaller classes take big blocks.
UINT16 SegFreeListHead[SEG_CLASS_COUNT];
// Number of allocated blocks in each big block, from 0 up to the class's block count.
INT8 SegInfo[SEG_BIG_BLOCK_COUNT];
// Class index of each big block; 3 also stands for one that is still unassigned.
INT8 SegType[SEG_BIG_BLOCK_COUNT];
// Owning heap, recorded only at a block's first unit. The other units of a larger block keep
// SEG_NO_OWNER.
UINT8 SegHeapIDType[SEG_UNIT_COUNT];
int gSegAssigned;      // big blocks not in the unassigned pool
int gSegPeakAssigned;  // most at once

constexpr UINT32 SEG_ZONE_SIZE = (UINT32)SEG_UNIT_COUNT * SEG_UNIT_SIZE;
static_assert(SEG_ZONE_SIZE == NIMB_SEG_HEAP_SIZE, "zone size");

inline UINT32 UnitsOf(int type) { return SegBlockConfig[type][SegBlockConfigBlockSize]; }
inline UINT32 SizeOf(int type) { return SegBlockConfig[type][SegBlockConfigSize]; }
inline UINT8* UnitAddr(UINT32 unit) { return pSegHeap + unit * SEG_UNIT_SIZE; }

void NoteAssigned(int delta) {
  gSegAssigned += delta;
  if (gSegAssigned > gSegPeakAssigned) gSegPeakAssigned = gSegAssigned;
}

// Where a block handed back by a caller stands.
enum SegState { SEG_ALLOCATED, SEG_MISALIGNED, SEG_NOT_ALLOCATED };

// The address must lie in the zone, since the offset indexes the tables without a range test.
// Offset 0x140 is unit 5: in a 64-byte class it can be a block start, but in the 128-byte class 5
// & 1 is 1, so it is reported as not allocated.
SegState Examine(const void* p, UINT32* pUnit) {
  UINT32 off = (UINT32)(static_cast<const UINT8*>(p) - pSegHeap);
  *pUnit = off / SEG_UNIT_SIZE;
  if ((off & 0x3F) != 0) return SEG_MISALIGNED;
  UINT32 unit = *pUnit;
  int type = SegType[unit / 8];
  // A block starts on a multiple of its class's units, a power of two.
  if (SegFreeList[unit] == SEGINUSE && (unit & (UnitsOf(type) - 1)) == 0) return SEG_ALLOCATED;
  return SEG_NOT_ALLOCATED;
}

void ReportMisaligned(const void* p) {
  _MemPrintMemoryRegion(MEM_CODE_EXC, p, 80);
  _SysSaveAssertMsg("Tried freeing 0x%.8x which is not 64-byte aligned.", MemAddr(p));
  ASSERT_TEXT(FALSE, "(memoffset & 0x3F) == 0");
}

void ReportNotAllocated(void* p, const char* file, int line) {
  _MemPrintMemoryRegion(MEM_CODE_EXC, p, 80);
  if (MemDebugLevel() > 0) {
    char text[SEG_UNIT_SIZE + 1];
    // A freed block is kept poisoned; its "Freed at" text is read through a
    // short unpoisoned window.
    bool poisoned = MEM_IS_POISONED(p);
    // Poison is put back only if it was there before, so a pointer into the middle of a live block
    // does not leave part of that block poisoned.
    if (poisoned) MEM_UNPOISON(p, SEG_UNIT_SIZE);
    memcpy(text, p, SEG_UNIT_SIZE);
    if (poisoned) MEM_POISON(p, SEG_UNIT_SIZE);
    text[SEG_UNIT_SIZE] = '\0';
    if (strncmp(text, "Freed at file", 13) == 0)
      _SysSaveAssertMsg("Memory is being freed twice (0x%x)(\"%s\":%d).\nPreviously %s\n",
                        MemAddr(p), file, line, text);
    else
      _SysSaveAssertMsg("Memory crash is detected, while freeing (0x%x)(\"%s\":%d).\n", MemAddr(p),
                        file, line);
  } else {
    // At debug level 0 a free writes no text into the block, so there is nothing to tell a double
    // free from a corrupted pointer.
    _SysSaveAssertMsg("Memory is being freed twice (0x%x)(%s,%d).", MemAddr(p), file, line);
  }
  REQUIRE_TEXT(FALSE, "FALSE");
}

}  // namespace

// Takes the first class that is large enough: 65 gives class 1 (128 bytes), and anything above 512
// gives 0xFFFF.
int _SegFindIndexbySize(UINT32 n) {
  for (int i = 0; i < SEG_CLASS_COUNT; ++i)
    if (n <= SizeOf(i)) return i;
  return 0xFFFF;
}

BOOL OemSegMemInit(void*, UINT32) {
  pSegHeap = static_cast<UINT8*>(OemMemMapHostBase(MEMMAP_REGION_NIMB_SEG_HEAP));
  if (!REQUIRE_TEXT(pSegHeap != nullptr, "small-block zone reserved")) return FALSE;
  for (int u = 0; u < SEG_UNIT_COUNT; ++u) {
    SegFreeList[u] = SEGNULL;
    SegHeapIDType[u] = SEG_NO_OWNER;
  }
  for (int b = 0; b < SEG_BIG_BLOCK_COUNT; ++b) {
    // Chains the big blocks through their first units, 0 to 8 to 16 and so on, ending with SEGNULL
    // at unit 47160.
    SegFreeList[b * 8] = (b + 1 < SEG_BIG_BLOCK_COUNT) ? (UINT16)((b + 1) * 8) : SEGNULL;
    SegType[b] = 3;
    SegInfo[b] = 0;
  }
  SegFreeListHead[0] = SegFreeListHead[1] = SegFreeListHead[2] = SEGNULL;
  SegFreeListHead[3] = 0;
  gSegAssigned = gSegPeakAssigned = 0;
  MEM_POISON(pSegHeap, SEG_ZONE_SIZE);
  return TRUE;
}

// Returns null for size 0, for sizes above 512, before init, and when both the class list and the
// pool are empty. It does not fall back to a free block of a larger class.
void* OemSegMemAlloc(int iHeap, UINT32 n) {
  if (n == 0) {
    MEM_DEBUG(MEM_CODE(DBG_MEMMGR_ALLOC), "OemSegMemAlloc: Zero size alloc\n");
    return nullptr;
  }
  int type = _SegFindIndexbySize(n);
  if (type == 0xFFFF || pSegHeap == nullptr) return nullptr;
  if (SegFreeListHead[type] == SEGNULL && SegFreeListHead[3] == SEGNULL) return nullptr;
  if (SegFreeListHead[type] == SEGNULL) {
    // Give the first unassigned big block to the class.
    UINT16 unit = SegFreeListHead[3];
    // The pool head must advance first, because the loop below overwrites the link stored at this
    // unit. For the 128-byte class and unit 16 the loop builds 16, 18, 20, 22, SEGNULL.
    SegFreeListHead[3] = SegFreeList[unit];
    UINT32 step = UnitsOf(type);
    UINT32 count = SegBlockConfig[type][SegBlockConfigNumSmallBlocks];
    for (UINT32 j = 0; j < count; ++j)
      SegFreeList[unit + j * step] = (j + 1 < count) ? (UINT16)(unit + (j + 1) * step) : SEGNULL;
    SegFreeListHead[type] = unit;
    SegInfo[unit / 8] = 0;
    SegType[unit / 8] = (INT8)type;
    NoteAssigned(1);
  } else if (type == 3) {
    NoteAssigned(1);  // a whole big block leaves the unassigned pool
  }
  UINT16 head = SegFreeListHead[type];
  if (head == SEGINUSE) {
    _SysSaveAssertMsg("SegFreeListHead[%d]==%d.", type, head);
    ASSERT_TEXT(FALSE, "SegFreeListHead[type] != SEGINUSE");
    return nullptr;
  }
  int idx = head / 8;
  if (SegType[idx] != type) {
    _SysSaveAssertMsg("SegType[%d] == %d != %d.", idx, SegType[idx], type);
    ASSERT_TEXT(FALSE, "SegType[idx] == type");
    return nullptr;
  }
  SegInfo[idx]++;
  ASSERT(SegInfo[idx] <= SegBlockConfig[type][SegBlockConfigNumSmallBlocks]);
  SegHeapIDType[head] = (UINT8)iHeap;
  // The next link is read before SEGINUSE replaces it in the same entry; the other order would
  // lose the rest of the list.
  SegFreeListHead[type] = SegFreeList[head];
  SegFreeList[head] = SEGINUSE;
  UINT8* p = UnitAddr(head);
  // The full class size is opened, not just n bytes, because a reallocation may grow in place up
  // to that size.
  MEM_UNPOISON(p, SizeOf(type));
  return p;
}

void* OemSegMemCalloc(int iHeap, UINT32 count, UINT32 size) {
  // The 64-bit sum cannot overflow. The extra byte means 4 * 128 gives 513 and is refused, while a
  // zero count still yields a 64-byte block.
  UINT64 total = (UINT64)count * size + 1;
  if (total > SEG_BIG_BLOCK_SIZE) return nullptr;
  void* p = OemSegMemAlloc(iHeap, (UINT32)total);
  if (p != nullptr) memset(p, 0, (size_t)total);
  return p;
}

void OemSegMemFree(int, void* p, const char* file, int line) {
  UINT32 unit;
  switch (Examine(p, &unit)) {
    case SEG_MISALIGNED:
      ReportMisaligned(p);
      return;  // freeing inside a block would corrupt the lists
    case SEG_NOT_ALLOCATED:
      ReportNotAllocated(p, file, line);
      return;
    case SEG_ALLOCATED:
      break;
  }
  int idx = (int)unit / 8;
  int type = SegType[idx];
  // The text goes in before the block is poisoned, and a later double free reads it back. Both
  // forms fit the smallest block: 14 + 34 + 7 + 8 characters, or 17 + 31 + 7 + 8, make 63 plus the
  // terminator.
  if (MemDebugLevel() > 0) {
    const char* name = file != nullptr ? file : "";
    size_t len = strlen(name);
    char* text = static_cast<char*>(p);
    if (len < 35)
      snprintf(text, SEG_UNIT_SIZE, "Freed at file %s, line %.8d", name, line);
    else
      snprintf(text, SEG_UNIT_SIZE, "Freed at file ...%s, line %.8d", name + len - 31, line);
  }
  if (!REQUIRE_TEXT(SegInfo[idx] > 0, "SegInfo[idx] > 0")) return;
  SegInfo[idx]--;
  SegHeapIDType[unit] = SEG_NO_OWNER;
  // Pushed at the head, so the block freed last is reused first. A big block of a smaller class
  // stays with that class even when its count drops to 0.
  SegFreeList[unit] = SegFreeListHead[type];
  SegFreeListHead[type] = (UINT16)unit;
  // Class 3 shares its list with the pool, so this big block may next be carved up for a smaller
  // class.
  if (type == 3) NoteAssigned(-1);
  MEM_POISON(p, SizeOf(type));
}

// TRUE means that p is the start of an allocated block; otherwise the problem is reported as in a
// free, but no table changes.
BOOL OemSegMemFreedStatusCheck(int, void* p, const char* file, int line) {
  UINT32 unit;
  switch (Examine(p, &unit)) {
    case SEG_ALLOCATED:
      return TRUE;
    case SEG_MISALIGNED:
      ReportMisaligned(p);
      return FALSE;
    case SEG_NOT_ALLOCATED:
      ReportNotAllocated(p, file, line);
      return FALSE;
  }
  return FALSE;
}

// Compares against the class size, not the size first requested: a 128-byte block asked for 100
// stays put, and 129 moves it to a 256-byte block. Blocks never shrink. On failure the result is
// null and the old block stays allocated.
void* OemSegMemReAlloc(int iHeap, void* p, UINT32 n, const char* file, int line) {
  if (p == nullptr) return OemSegMemAlloc(iHeap, n);
  UINT32 old = OemSegMemGetSizeByAddr(p);
  if (old >= n) return p;
  void* q = OemSegMemAlloc(iHeap, n);
  if (q == nullptr) return nullptr;
  memcpy(q, p, old);
  OemSegMemFree(iHeap, p, file, line);
  return q;
}

void OemSegMemCleanupHeap(int iHeap) {
  if (pSegHeap == nullptr) return;
  for (UINT32 unit = 0; unit < (UINT32)SEG_UNIT_COUNT; ++unit) {
    // Owners are set only at first units, so the walk can step unit by unit without taking the
    // inside of a larger block for a block of its own.
    if (SegHeapIDType[unit] != iHeap || SegFreeList[unit] != SEGINUSE) continue;
    int idx = (int)unit / 8;
    int type = SegType[idx];
    if (!REQUIRE_TEXT(SegInfo[idx] > 0, "SegInfo[j] > 0")) return;
    SegInfo[idx]--;
    MEM_DEBUG(MEM_CODE_EXC, "Salvaged heap %d leak at 0x%.8x type %d\n", iHeap,
              MemAddr(UnitAddr(unit)), type);
    SegHeapIDType[unit] = SEG_NO_OWNER;
    SegFreeList[unit] = SegFreeListHead[type];
    SegFreeListHead[type] = (UINT16)unit;
    if (type == 3) NoteAssigned(-1);
    MEM_POISON(UnitAddr(unit), SizeOf(type));
  }
}

BOOL OemSegMemIsInSegZoneBySize(UINT32 n) {
  return n >= 1 && n <= SEG_BIG_BLOCK_SIZE ? TRUE : FALSE;
}

BOOL OemSegMemIsInSegZoneByAddr(const void* p) {
  if (pSegHeap == nullptr) return FALSE;
  // An address below the base wraps to a huge unsigned offset, so the single comparison checks
  // both ends of the zone.
  uintptr_t off = reinterpret_cast<uintptr_t>(p) - reinterpret_cast<uintptr_t>(pSegHeap);
  return off < SEG_ZONE_SIZE ? TRUE : FALSE;
}

// Gives the owner only for addresses in a block's first 64 bytes; further inside a larger block
// the answer is SEG_NO_OWNER.
int OemSegMemGetHeapIDByAddr(const void* p) {
  if (!OemSegMemIsInSegZoneByAddr(p)) return SEG_NO_OWNER;
  return SegHeapIDType[(static_cast<const UINT8*>(p) - pSegHeap) / SEG_UNIT_SIZE];
}

BOOL OemSegIsAllocatedMem(const void* a) {
  if (!OemSegMemIsInSegZoneByAddr(a)) return FALSE;
  UINT32 off = (UINT32)(static_cast<const UINT8*>(a) - pSegHeap);
  if ((off & 0x3F) != 0) return FALSE;
  return SegHeapIDType[off / SEG_UNIT_SIZE] != SEG_NO_OWNER ? TRUE : FALSE;
}

// Works for any address inside a block, as the class belongs to the whole big block. The address
// must be in the zone; an unassigned big block reports 512.
UINT32 OemSegMemGetSizeByAddr(const void* p) {
  UINT32 unit = (UINT32)(static_cast<const UINT8*>(p) - pSegHeap) / SEG_UNIT_SIZE;
  return SizeOf(SegType[unit / 8]);
}

// Walks allocated blocks in address order; null starts the walk and null ends it. Needs an
// initialized zone.
void* OemSegMemGetNextUserAllocPtr(void* p) {
  UINT8* last = UnitAddr(SEG_UNIT_COUNT - 1);
  if (!ASSERT_TEXT(
          p == nullptr || (static_cast<UINT8*>(p) >= pSegHeap && static_cast<UINT8*>(p) <= last),
          "(pIterMemUserAllocPtr == NULL) || ( ((UINT32)pIterMemUserAllocPtr >= "
          "(UINT32)pSegHeap) && ( (UINT32) pIterMemUserAllocPtr <= "
          "(UINT32)pEndUserAllocPtr))"))
    return nullptr;
  UINT32 unit = 0;
  if (p != nullptr) {
    unit = (UINT32)(static_cast<UINT8*>(p) - pSegHeap) / SEG_UNIT_SIZE;
    unit += UnitsOf(SegType[unit / 8]);
  }
  while (unit < (UINT32)SEG_UNIT_COUNT) {
    if (SegFreeList[unit] == SEGINUSE) return UnitAddr(unit);
    // Stepping by the class's units always lands on a block start, as each class divides a big
    // block evenly. Unassigned big blocks are class 3 and are skipped 8 units at a time.
    unit += UnitsOf(SegType[unit / 8]);
  }
  return nullptr;
}

int _OemSegAssignedBigBlocks() { return gSegAssigned; }
int _OemSegPeakAssignedBigBlocks() { return gSegPeakAssigned; }

// Mark bits of the leak scan over the zone's allocated blocks.
void OemSegMemUnmark() {
  if (pSegHeap == nullptr) return;
  // Each allocated block is taken to begin with a MemAllocInfo. Bit 0 of its nLine is the mark,
  // cleared here before a scan sets it again.
  for (void* b = OemSegMemGetNextUserAllocPtr(nullptr); b != nullptr;
       b = OemSegMemGetNextUserAllocPtr(b))
    static_cast<MemAllocInfo*>(b)->nLine &= ~1u;
}

// Lists the blocks left without a mark, so it is meaningful only after unmarking and then marking
// what is still reachable.
void OemSegMemPrtUnmark() {
  if (pSegHeap == nullptr) return;
  for (void* b = OemSegMemGetNextUserAllocPtr(nullptr); b != nullptr;
       b = OemSegMemGetNextUserAllocPtr(b)) {
    const MemAllocInfo* info = static_cast<const MemAllocInfo*>(b);
    if ((info->nLine & 1u) != 0) continue;
    MEM_DEBUG(MEM_CODE_EXC, "[Segre] pMem=0x%08X, size=%d, alloc file=%s, line=0x%08x (%d) \n",
              MemAddr(static_cast<UINT8*>(b) + MEM_ALLOC_INFO_SIZE),
              (int)((info->nAllocSize & MEM_ALLOC_SIZE_MASK) - MEM_TRACE_OVERHEAD),
              _MemFileNameOf(info->pszFileName), info->nLine, (int)info->nLine);
  }
}

// Takes the address just past the MemAllocInfo header and steps back to the block start. Pointers
// outside the zone or not matching an allocated block's start are ignored without a report.
void OemSegMemMarkEx(void* p) {
  UINT8* b = static_cast<UINT8*>(p) - MEM_ALLOC_INFO_SIZE;
  if (!OemSegMemIsInSegZoneByAddr(b)) return;
  UINT32 unit;
  if (Examine(b, &unit) == SEG_ALLOCATED) reinterpret_cast<MemAllocInfo*>(b)->nLine |= 1u;
}
