// Private declarations of the memory manager: the component object with the
// per-heap allocator state, the quick-fit chunk and bin records, the entry
// points of the quick-fit heap (MemQuickFit.cpp) and of the small-block zone
// (MemSegZone.cpp), the heap lock, and the AddressSanitizer helpers that keep
// the bodies of free blocks poisoned.
//
// Quick-fit links are 32-bit target addresses (chunks in the heap window, bin
// heads in the component object, which the memory map places in APP_ZI), so
// a chunk keeps its 20-byte head on this host. Chunk lengths are multiples of
// 16 and chunks start 16-byte aligned, so every user pointer (chunk + 16) is
// aligned as the host ABI expects of an allocation.
#pragma once

#include "MemMgr.h"
#include "OemMemMap.h"
#include "OsAL.h"

// ---- Quick-fit records ----------------------------------------------------------
struct MallocChunk {
  UINT32 size;        // length, bit 0 = in use
  UINT32 szFileName;  // file-name reference (allocating caller, or freeing one when free)
  UINT32 nLine;
  UINT32 pForward;  // bin links (target addresses), free chunks only
  UINT32 pBackward;
};
static_assert(sizeof(MallocChunk) == 20, "chunk head is 20 bytes");

struct MallocBin {
  MallocChunk header;  // list head of a circular list; empty: links to itself
  BOOL bDirty;
};

constexpr int BIN_COUNT_MAX = 150;
constexpr UINT32 SIZE_SZ = 4;                 // the head word in front of a block
constexpr UINT32 MALLOC_ALIGN = 16;           // chunk lengths and starts
constexpr UINT32 MINSIZE = 32;                // smallest chunk (20-byte head + tag, aligned)
constexpr UINT32 QF_LARGE_REQUEST = 0x80000;  // 512 KB: carved from the heap top
constexpr UINT32 PREV_INUSE_BIT = 1;
// Giving free top-of-heap memory back to the host (MemQuickFit.cpp): from
// QF_TRIM_THRESHOLD bytes free at the top, at most one page per
// QF_TRIM_OPS_PER_PAGE allocations and frees since the last give-back, never
// less than QF_TRIM_MIN at once.
constexpr UINT32 QF_TRIM_THRESHOLD = 0x40000;  // 256 KB
constexpr UINT32 QF_TRIM_OPS_PER_PAGE = 2048;
constexpr UINT32 QF_TRIM_MIN = 0x10000;  // 64 KB

struct MallocAddrs {
  UINT32 pAllocStartAddr;  // first byte of the heap (target)
  UINT32 pAllocEndAddr;    // the heap's last word (start + size - 4)
};

struct HeapState {
  ::MemStat MemStat;
  MallocAddrs mallocAddrs;
  MallocBin binTable[BIN_COUNT_MAX];
  int pMallocMaxBin;  // highest bin possibly non-empty
  int pMallocVictim;  // bin that last received a split or consolidated chunk
};

struct TMemMgr {
  const EMemMgr* pVtblEMemMgr;
  ULONG sb;
  UINT32 refCount;
  HeapState heapState[HEAP_COUNT_MAX];
  UINT32 availableSize[HEAP_COUNT_MAX];
  HMutex hMutex;
};

extern TMemMgr memMgr;
// Target address at which the memory map places memMgr (inside APP_ZI).
constexpr UINT32 MEM_MGR_OBJECT_ADDR = 0x81C00000u;

extern UINT32 MemoryThreshold;
extern BOOL bCheckOutOfMemory;
extern UINT32 nLastTick;
extern int gMemMgrVer;
extern BOOL gbInMemMgrContext;

// ---- Heap lock -------------------------------------------------------------------
// "MemMgrMutex", taken by every traced call: inline, so a call pays the OS
// layer's acquire and release and no wrapper around them. The mutex is made
// out of line, by the first call once the OS layer is up.
void _MemCreateHeapLock();
inline void __MemAcquireMutex() {
  if (memMgr.hMutex == HOBJ_NOT_CREATED) _MemCreateHeapLock();
  if (memMgr.hMutex >= 0) OsAcquireMutex(memMgr.hMutex);
}
inline void __MemReleaseMutex() {
  if (memMgr.hMutex >= 0) OsReleaseMutex(memMgr.hMutex);
}

// A traced call's hold on the heap: the heap lock, and the call's debug
// level for the layers below (MemDebugLevel). Release, or the end of the
// scope, gives both up.
extern int gMemCallDepth;
extern int gMemCallLevel;
class MemHeapHold {
 public:
  explicit MemHeapHold(int level) {
    __MemAcquireMutex();
    if (gMemCallDepth++ == 0) gMemCallLevel = level;
  }
  ~MemHeapHold() { Release(); }
  MemHeapHold(const MemHeapHold&) = delete;
  MemHeapHold& operator=(const MemHeapHold&) = delete;
  void Release() {
    if (!held_) return;
    held_ = false;
    --gMemCallDepth;
    __MemReleaseMutex();
  }

 private:
  bool held_ = true;
};

// ---- Quick-fit heap ---------------------------------------------------------------
BOOL OemMemInit(int iHeap, UINT32 pGlobalHeap, UINT32 size);
void* OemMemAlloc(int iHeap, UINT32 n);
void* OemMemCalloc(int iHeap, UINT32 count, UINT32 size);
void OemMemFree(int iHeap, void* p, const char* file, int line);
void* OemMemReAlloc(int iHeap, void* p, UINT32 n, const char* file, int line);
void* _OemMemAlloc(int iHeap, UINT32 n);
// count * size + 1 zeroed bytes from the bins (never from the zone nor the
// heap's top); NULL for a zero count or size or more than the heap holds.
void* _OemMemCalloc(int iHeap, UINT32 count, UINT32 size);
void _OemMemFree(int iHeap, void* p, const char* file, int line);
void* _OemMemReAlloc(int iHeap, void* p, UINT32 n, const char* file, int line);
UINT32 OemMemGetAvailableSizeEx(int iHeap);
BOOL OemMemFreedStatusCheck(int iHeap, void* p, const char* file, int line);
BOOL OemMemCheck(int iHeap);
void* OemMemGetNextUserAllocPtr(int iHeap, void* p);
UINT32 OemMemGetSizebyAddr(const void* p);
// Mark bit (bit 0 of the traced header's nLine) of the leak scan.
void OemMemMark();
void OemMemUnmark();
void OemMemMarkEx(void* p);
void OemMemPrtUnmark();
UINT32 RequestToSize(UINT32 b);
int SizeToBin(UINT32 s);
// TRUE when block p (chunk + 4) is an in-use chunk of heap iHeap; reads
// nothing that a free chunk keeps poisoned.
BOOL _OemMemIsAllocatedBlock(int iHeap, const void* p);
// Host pointer of heap iHeap's first byte, NULL when the heap is not set up.
UINT8* _OemMemHeapHost(int iHeap);
// TRUE when host pointer p lies strictly inside heap iHeap's range.
BOOL _OemMemInHeap(int iHeap, const void* p);
void DoMallocStats(int iHeap, MallocChunk* chunk);
// Give-backs of free top-of-heap memory to the host since start, and their
// kilobytes.
UINT32 _OemMemTrimCount();
UINT32 _OemMemTrimmedKb();
void DoFreeStats(int iHeap, MallocChunk* chunk);

// ---- Small-block zone ----------------------------------------------------------------
constexpr UINT32 SEG_UNIT_SIZE = 64;
constexpr UINT32 SEG_BIG_BLOCK_SIZE = 512;
constexpr int SEG_UNIT_COUNT = 47168;
constexpr int SEG_BIG_BLOCK_COUNT = 5896;
constexpr int SEG_CLASS_COUNT = 4;
constexpr UINT16 SEGNULL = 0xFFFF;
constexpr UINT16 SEGINUSE = 0xFFFE;
constexpr UINT8 SEG_NO_OWNER = 255;
enum { SegBlockConfigSize = 0, SegBlockConfigBlockSize = 1, SegBlockConfigNumSmallBlocks = 2 };
extern const UINT16 SegBlockConfig[SEG_CLASS_COUNT][3];
extern UINT32 gSegLargestBlockSize;
extern UINT8* pSegHeap;
// OemSegMemIsInSegZoneByAddr for the traced layer's hot paths.
inline bool _SegZoneHolds(const void* p) {
  return pSegHeap != nullptr &&
         reinterpret_cast<uintptr_t>(p) - reinterpret_cast<uintptr_t>(pSegHeap) <
             (uintptr_t)SEG_UNIT_COUNT * SEG_UNIT_SIZE;
}

BOOL OemSegMemInit(void* p, UINT32 size);
void* OemSegMemAlloc(int iHeap, UINT32 n);
void* OemSegMemCalloc(int iHeap, UINT32 count, UINT32 size);
void OemSegMemFree(int iHeap, void* p, const char* file, int line);
void* OemSegMemReAlloc(int iHeap, void* p, UINT32 n, const char* file, int line);
void OemSegMemCleanupHeap(int iHeap);
BOOL OemSegMemIsInSegZoneBySize(UINT32 n);
BOOL OemSegMemIsInSegZoneByAddr(const void* p);
int OemSegMemGetHeapIDByAddr(const void* p);
BOOL OemSegIsAllocatedMem(const void* a);
UINT32 OemSegMemGetSizeByAddr(const void* p);
BOOL OemSegMemFreedStatusCheck(int iHeap, void* p, const char* file, int line);
void* OemSegMemGetNextUserAllocPtr(void* p);
int _SegFindIndexbySize(UINT32 n);
void OemSegMemUnmark();
void OemSegMemPrtUnmark();
void OemSegMemMarkEx(void* p);
// Big blocks given to a class now, and the most ever at once.
int _OemSegAssignedBigBlocks();
int _OemSegPeakAssignedBigBlocks();

// ---- AddressSanitizer ------------------------------------------------------------------
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define MEM_POISON(p, n) ASAN_POISON_MEMORY_REGION((p), (n))
#define MEM_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION((p), (n))
#define MEM_IS_POISONED(p) (__asan_address_is_poisoned(p) != 0)
#else
#define MEM_POISON(p, n) ((void)(p), (void)(n))
#define MEM_UNPOISON(p, n) ((void)(p), (void)(n))
#define MEM_IS_POISONED(p) ((void)(p), false)
#endif

// ---- Debug print -------------------------------------------------------------------------
// The print drops everything at debug level 0 outside an exception; testing
// that first keeps the formatting arguments off the allocation path.
// MEM_DEBUG_IF takes that answer from a caller that read the level already.
//
// A traced call reads the debug level once, and while it holds the heap
// (MemHeapHold) the layers below take that reading from MemDebugLevel
// instead of reading the level again; nested traced calls keep the
// outermost one's. Outside every traced call MemDebugLevel reads the level.
inline int MemDebugLevel() { return gMemCallDepth > 0 ? gMemCallLevel : _SysGetDebugLevel(); }
inline bool MemDebugOn(int level) { return level > 0 || _SysIsExceptionState(); }
inline bool MemDebugOn() { return MemDebugOn(MemDebugLevel()); }
#define MEM_DEBUG_IF(on, code, ...)              \
  do {                                           \
    if (on) SysDebugPrintf((code), __VA_ARGS__); \
  } while (0)
#define MEM_DEBUG(code, ...) MEM_DEBUG_IF(MemDebugOn(), (code), __VA_ARGS__)
#define MEM_CODE(cases) SYS_DEBUG_CODE((cases), MID_MEMMGR)
#define MEM_CODE_EXC ((UINT32)MID_EXCEPTION)

// Target address of a host pointer for reports (0 outside every region).
inline UINT32 MemAddr(const void* p) { return OemMemMapToTarget(p); }

// Reports over the block-info registry (no path of the system fills it).
void __MemCheckMBInfoEx(int iHeap);
void __MemDestroyMBInfoEx(int iHeap);
void _MemGetCurrentlyAllocatedMemListEx(UINT32 code, int iHeap);
void _MemPrintBlockByAddress(UINT32 code, int iHeap, ULONG addr);

// Copies n bytes from p; bytes that AddressSanitizer keeps poisoned read as 0.
void _MemPeekBytes(void* dst, const void* p, UINT32 n);

// The injected allocation failure of the test hooks (MemTestHooks.cpp):
// TRUE once when its countdown reaches 0. Inline, because every traced
// allocation asks and almost never gets a yes.
extern int gMemFailCountdown;
inline BOOL _MemTestShouldFail() {
  if (gMemFailCountdown == 0) return FALSE;
  return --gMemFailCountdown == 0 ? TRUE : FALSE;
}
