// Public interface of the memory manager (component TMemMgr, class
// CID_MEMMGR, module MID_MEMMGR): the platform heaps, the traced allocator
// every block of the platform comes from, the kernel-aligned blocks, the
// standard allocation entry points of system code, the allocation operators
// of the system's classes and an allocator for standard containers.
//
// A traced block carries the allocating file and line in a 12-byte header
// (MemAllocInfo) and a guard byte 0xE1 behind the caller's bytes. Requests of
// up to 512 bytes with the 13 bytes of tracing come from the small-block
// zone, larger ones from the quick-fit heap. Heaps and zone are regions of
// the memory map (OemMemMap.h); the heap lock "MemMgrMutex" is a no-op until
// the OS layer reports itself initialised.
//
// Relies on: SysBase (reports, debug print, registry), the OS layer (the
// recursive heap mutex), the memory map (host memory of the regions).
#pragma once

#include <cstddef>
#include <new>

#include "SysBase.h"
#include "SysTypes.h"

// ---- Heaps ----------------------------------------------------------------
enum HeapType : int {
  HEAP_APP = 0,
  HEAP_KERNEL_NONCACHEABLE = 1,
  HEAP_KERNEL_CACHEABLE = 2,
  HEAP_APPEX2 = HEAP_KERNEL_CACHEABLE,
  HEAP_APPEX3 = 3,
  HEAP_COUNT_MAX = 4,
};

// Product placement of HEAP_APP inside the heap window (target addresses).
constexpr UINT32 MEM_APP_HEAP_START_ADDR = 0x83901000u;
constexpr UINT32 MEM_APP_HEAP_SIZE = 0x43FE000u;

// Heap creation parameters of DLL_CREATE: start addresses and sizes are
// target addresses and byte counts (bit 0 of a size is cleared before use).
struct MemCreateParams {
  const UINT32* pHeaps;
  const UINT32* heapSizes;
  int heapCount;
};

// ---- Traced blocks ----------------------------------------------------------
// Header in front of every traced block's user bytes. The file name is kept
// as a 32-bit reference (_MemFileNameOf turns it back into the text), so the
// header has its target size on this host too.
struct MemAllocInfo {
  UINT32 pszFileName;  // file-name reference of the allocating caller
  UINT32 nLine;        // caller's line, bit 0 cleared; bit 0 = leak-scan mark
  UINT32 nAllocSize;   // n + 13 in bits 0-27; bits 28-31 zero
};
static_assert(sizeof(MemAllocInfo) == 12, "MemAllocInfo is 12 bytes");

constexpr UINT32 MEM_ALLOC_INFO_SIZE = 12;
constexpr UINT32 MEM_GUARD_SIZE = 1;
constexpr UINT32 MEM_TRACE_OVERHEAD = MEM_ALLOC_INFO_SIZE + MEM_GUARD_SIZE;  // 13
constexpr UINT8 MEM_GUARD_BYTE = 0xE1;
constexpr UINT32 MEM_ALLOC_SIZE_MASK = 0x0FFFFFFFu;
constexpr UINT32 MEM_KERNEL_HEAP_MAGIC = 0xEFACEFACu;
constexpr UINT32 MEM_KERNEL_PAD_SIZE = 64;
// Alignment of every user pointer the allocator hands out on this host.
constexpr size_t MEM_USER_ALIGNMENT = 16;

// The file name recorded by the standard entry points; their line is the
// caller's return address (see _MemLineToCodeAddr).
extern const char MEM_FILE_LR[];

// ---- Statistics -------------------------------------------------------------
struct QuickFitStat {
  UINT32 availableChunkCount;  // free chunks in bins
  UINT32 allocatedChunkCount;  // chunks examined by allocations
  UINT32 allocatedBinCount;    // bins examined by allocations
  UINT32 splitCount;
  UINT32 consolCount;
};

struct MemStat {
  UINT32 totalHeapSize;
  UINT32 totalAllocatedMemSize;
  UINT32 totalFreedMemSize;
  UINT32 currentlyAllocatedMemSize;
  UINT32 allocCount;
  UINT32 freeCount;
  UINT32 reallocCount;
  UINT32 reallocWithCopyCount;
  UINT32 totalRequestedMemSize;
  UINT32 maxUsedMemSize;
  UINT32 fragLevel;  // percent 0..100
  QuickFitStat qf;
};

// ---- Debug codes and notifications ------------------------------------------
constexpr UINT32 DBG_MEMMGR_ALLOC = 0x0001;
constexpr UINT32 DBG_MEMMGR_FREE = 0x0002;
constexpr UINT32 DBG_MEMMGR_QF = 0x0040;

// nType of the EV_NOTIFY sent to every main event handler when HEAP_APP runs
// below 10 MiB of free space.
constexpr UINT32 EM_NOTIFY_OUT_OF_MEMORY = 0x10E;
constexpr UINT32 MEM_OUT_OF_MEMORY_LIMIT = 0xA00000;

// Dispatch actions of the memory manager beyond DLL_CREATE / DLL_DELETE.
constexpr UINT32 MEM_DISPATCH_REINIT_HEAP = 2;
constexpr UINT32 MEM_DISPATCH_CLEAN_HEAP = 3;

// ---- Component ----------------------------------------------------------------
struct EMemMgr {
  SysAddRefFn AddRef;
  SysReleaseFn Release;
  SysDispatchFn Dispatch;
  ULONG (*VirtualAlloc)(UINT32 size);
  BOOL (*VirtualFree)(ULONG addr);
  UINT32 (*VirtualGetAvailableSize)();
  void* (*AllocTraceEx)(int iHeap, size_t size, const char* szFileName, int nLine);
  void (*FreeTraceEx)(int iHeap, void* pMem, const char* szFileName, int nLine);
  void* (*CallocTraceEx)(int iHeap, size_t count, size_t elemSize, const char* szFileName,
                         int nLine);
  void* (*ReAllocTraceEx)(int iHeap, void* pMem, size_t size, const char* szFileName, int nLine);
  UINT32 (*GetAvailableSizeEx)(int iHeap);
  MemStat* (*GetStatEx)(int iHeap);
};
static_assert(sizeof(EMemMgr) == 12 * sizeof(void*), "EMemMgr has 12 slots");

UINT32 MemAddRef();
UINT32 MemRelease();
BOOL MemDispatch(UINT32 action, ULONG p1, ULONG p2, void* pParam3);

// ---- Traced calls -------------------------------------------------------------
void* MemAllocTraceEx(int iHeap, size_t size, const char* szFileName, int nLine);
void* MemCallocTraceEx(int iHeap, size_t count, size_t elemSize, const char* szFileName, int nLine);
void* MemReAllocTraceEx(int iHeap, void* pMem, size_t size, const char* szFileName, int nLine);
void MemFreeTraceEx(int iHeap, void* pMem, const char* szFileName, int nLine);
void MemFreeTraceMultiHeap(void* pMem, const char* szFileName, int nLine);
UINT32 MemGetAvailableSizeEx(int iHeap);
MemStat* MemGetStatEx(int iHeap);

// Convenience forms that record the caller's file and line.
// TRUE while the memory manager's own code runs (a failure report raised
// from inside the heap must not allocate again).
extern BOOL gbInMemMgrContext;

#define MemAlloc(size) MemAllocTraceEx(HEAP_APP, (size), __FILE__, __LINE__)
#define MemCalloc(count, size) MemCallocTraceEx(HEAP_APP, (count), (size), __FILE__, __LINE__)
#define MemReAlloc(p, size) MemReAllocTraceEx(HEAP_APP, (p), (size), __FILE__, __LINE__)
#define MemFree(p) MemFreeTraceMultiHeap((p), __FILE__, __LINE__)

// User size of a traced block (n of the request).
UINT32 _MemGetAllocSize(const void* pMem);

void MemSetIsOutOfMemory(BOOL b);
BOOL MemGetIsOutOfMemory();
void __MemSetThreshold(UINT32 kb);
void _MemDisableMutex(BOOL bOn);
int _MemIsHeapAddr(const void* p);
BOOL __MemCheckValidHeapRange(int iHeap, const void* p, const char* file, int line);
int _MemSetUserDefineHeapSize(int x);
int _MemGetUserDefineHeapSize();

// Out-of-memory notification. The event manager installs the sender of the
// EV_NOTIFY (nType EM_NOTIFY_OUT_OF_MEMORY to every main event handler); with
// none installed the flag and the tick are still kept.
typedef void (*MemOutOfMemoryNotifier)(UINT32 nType);
void _MemSetOutOfMemoryNotifier(MemOutOfMemoryNotifier notifier);

// The diagnostics manager, which sits above the memory manager: the
// resource tracker's printer registration and the watchdog. Installing the
// seam (and the memory manager's creation while one is installed) registers
// the block printer for the heap kind, DIAG_RSRC_MEM. A reallocation pauses
// the watchdog through it while the module loader's seam says so.
struct MemDiagSeam {
  void (*setRsrcPrinter)(int kind, void (*printer)(UINT32 debugCode, int key));
  // Pauses the watchdog on behalf of the caller's file and line; TRUE when
  // it was running (only then does the caller resume it).
  BOOL (*pauseWatchdog)(const char* szFileName, int nLine);
  void (*resumeWatchdog)();
};
constexpr int MEM_DIAG_RSRC_MEM = 0;
void _MemSetDiagSeam(const MemDiagSeam* seam);

// The module loader, which also sits above the memory manager: whether a
// module is loaded and callable, and the module while whose code is accessible
// every reallocation holds the calling task's watchdog off (the browser
// engine). The loader installs it when it is created and removes it (NULL)
// when deleted; without it no reallocation touches the watchdog.
struct MemDllSeam {
  BOOL (*isAccessible)(DID did);
  DID watchdogPauseModule;
};
void _MemSetDllSeam(const MemDllSeam* seam);
UINT32 _MemGetOutOfMemoryTick();

// ---- Kernel-aligned blocks -----------------------------------------------------
void* MemKernelAllocTraceEx(size_t size, BOOL bCacheable, UINT32 alignSize, const char* file,
                            int line);
void* MemKernelAllocTrace(size_t size, const char* file, int line);
void MemKernelFreeTrace(void* p, const char* file, int line);
void* MemKernelReAllocTraceEx(void* p, size_t size, BOOL bCacheable, UINT32 alignSize,
                              const char* file, int line);
void* MemKernelReAllocTrace(void* p, size_t size, const char* file, int line);
BOOL MemIsPhysicalAddr(const void* p);

// ---- Virtual heap ------------------------------------------------------------------
// A 32 MB window of virtual addresses from 0x0D000000 in 512 chunks of
// 64 KB, each used chunk backed by a traced HEAP_APP block mapped page by
// page (MemVirtual.cpp). Addresses are host pointers into the memory map's
// window (carried as ULONG; OemMemMapToTarget gives the window address);
// 0 is failure. The window needs the MMU set up (the board's boot). Its
// last 16 MB, from 0x0E000000, is the window of a loaded file module.
constexpr UINT32 MEM_VIRTUAL_CHUNK_SIZE = 0x10000;  // 64 KB
constexpr UINT32 MEM_VIRTUAL_CHUNK_COUNT = 512;
constexpr UINT32 MEM_VIRTUAL_PAGE_SIZE = 4096;
constexpr UINT32 MEM_VIRTUAL_PAD_SIZE = MEM_VIRTUAL_PAGE_SIZE;
constexpr UINT32 MEM_VIRTUAL_PAD_SIZE_MASK = MEM_VIRTUAL_PAD_SIZE - 1;
constexpr UINT32 MEM_VIRTUAL_CHUNK_MAGIC = 0xCAFECAFEu;

struct MemVirtualHeapInfo {
  BOOL bUsed;      // the chunk is mapped
  BOOL bReserved;  // the chunk belongs to a reservation
};
extern MemVirtualHeapInfo gMemVirtualChunkTable[MEM_VIRTUAL_CHUNK_COUNT];

// Head of a chunk's backing block.
struct MemVirtualChunkInfo {
  UINT32 magicCode;  // MEM_VIRTUAL_CHUNK_MAGIC
  UINT32 size;       // 64 KB
  UINT32 totalSize;  // 64 KB; in a region's first chunk: the region's length
};

// Slots of the function table.
ULONG MemVirtualAlloc(UINT32 size);   // size rounded up to whole chunks, at the first free start
BOOL MemVirtualFree(ULONG addr);      // a whole region, by its start
UINT32 MemVirtualGetAvailableSize();  // bytes of chunks neither used nor reserved
// Maps size bytes (a multiple of 64 KB) at the given start (normally a
// reserved one); p or 0.
ULONG MemVirtualAllocEx(ULONG p, UINT32 size);
// Grows or shrinks a region in place; p or 0 (the region keeps its length).
ULONG MemVirtualRealloc(ULONG p, UINT32 size);
// Reserves size / 64 KB chunks at the first free start, or at p; start or 0.
ULONG MemVirtualReserve(UINT32 size);
ULONG MemVirtualReserveEx(ULONG p, UINT32 size);
// Internal steps: map or release one chunk, find a region's header from any
// of its mapped chunks, find the first free start for size bytes.
void* _MemVirtualAllocInternal(void* pMem, UINT32 size);
BOOL _MemVirtualFreeInternal(void* pMem);
MemVirtualChunkInfo* MemGetVirtualChunkHeader(void* p);
void* __MemGetAvailableVirtualHeapStartAddr(UINT32 size);

// ---- Statistics, checks and reports ---------------------------------------------
UINT32 _MemGetFragLevel(int iHeap);
void __MemPrintStat(UINT32 code, int iHeap);
void _MemPrintStat(UINT32 code, int iHeap);
void OemPrintFragInfo(UINT32 code, int iHeap);
BOOL _MemCheckEx(int iHeap, const void* p, const char* file, int line);
void _MemPrintMemoryRegion(UINT32 code, const void* addr, int n);
void _MemPrintBlockInfo(UINT32 code, ULONG addr);

// ---- Leak reports (MemLeak.cpp) ------------------------------------------------------------
// The target RAM regions the leak scan reads, end exclusive. On this host
// the scan also reads every range registered with the system base
// (SysHostRange.h: task stacks, the program's data).
struct MemMarkRange {
  UINT32 startAddr;
  UINT32 endAddr;
};
constexpr int MEM_MARK_RANGE_COUNT = 7;
void OemGetMemMarkRange(const MemMarkRange** ppRanges, int* pCount);
// Clears the mark bit of every allocated block of the zone and the heaps.
void __MemUnMarkAllAllocMem();
// Marks every block referenced from live memory, then lists the zone's
// blocks and heap iHeap's: bShowOnlyLeakMem 1 the unmarked ones ("Leak"),
// 0 all, other values none; bShowAllocFunctionName 1 names the caller of a
// "LR" block by its symbol. Under the heap lock.
void _MemPrintAllocMemInfo(UINT32 code, int iHeap, int bShowOnlyLeakMem,
                           int bShowAllocFunctionName);
// The leak report of heap 0 on the exception channel.
void _MemLeak();
// The mark bit of the block whose user pointer is pMem.
BOOL _MemIsBlockMarked(const void* pMem);
void _MemMark(int iHeap);
void _MemUnmark(int iHeap);
void _MemPrintUnmarkedList(UINT32 code, int iHeap);
// Reports and look-ups over the block-info registry, which no path fills:
// they print their empty forms and find nothing.
void _MemGetMBOverflowStateEx(int iHeap, const char* file, int line);
BOOL __MemGetBlockInfo(int iHeap, const void* pb, const char* file);
void _MemPrintBlockByIndex(UINT32 code, int iHeap, int index);
BOOL _MemCheckHeapAddr(const void* p, void** pStart, UINT32* pSize);
// Registers the block printer through the diagnostics seam, if one is set.
void _MemRegisterBlockPrinter();
// The diagnostics seam installed now, NULL when none.
const MemDiagSeam* _MemGetDiagSeam();

// ---- File names and return addresses of traced blocks ---------------------------
// 32-bit reference of a file-name text (0 for NULL); the text of a reference.
UINT32 _MemFileNameRef(const char* szFileName);
const char* _MemFileNameOf(UINT32 ref);
// A code address as the 32-bit line of a "LR" block (bit 0 cleared), and back.
int _MemCodeAddrToLine(const void* addr);
const void* _MemLineToCodeAddr(int line);

// ---- Standard entry points of system code -------------------------------------------
// The platform's malloc family: HEAP_APP, file "LR", line = the caller's
// return address. They never replace the host process's own malloc.
namespace platform {
void* malloc(size_t n);
void* calloc(size_t count, size_t size);
void* realloc(void* p, size_t n);
void free(void* p);
}  // namespace platform

// Out-of-line halves of the allocation operators (record "LR" and the return
// address into the operator). NULL for n = 0 and on failure; zero-filled.
void* _MemOperatorNew(size_t n) noexcept;
void* _MemOperatorNewTrace(size_t n, const char* file, int line) noexcept;
void _MemOperatorDelete(void* p) noexcept;

// Place in the public section of a class hierarchy's root: every class of
// the hierarchy then allocates from the platform heap, zero-filled, and a
// failed allocation yields NULL (the operators are noexcept). The placement
// form stays available.
#define MEM_DECLARE_OPERATORS()                                                                   \
  static void* operator new(size_t n) noexcept { return _MemOperatorNew(n); }                     \
  static void* operator new[](size_t n) noexcept { return _MemOperatorNew(n); }                   \
  static void* operator new(size_t n, const char* file, int line) noexcept {                      \
    return _MemOperatorNewTrace(n, file, line);                                                   \
  }                                                                                               \
  static void* operator new[](size_t n, const char* file, int line) noexcept {                    \
    return _MemOperatorNewTrace(n, file, line);                                                   \
  }                                                                                               \
  static void* operator new(size_t n, const std::nothrow_t&) noexcept {                           \
    return _MemOperatorNew(n);                                                                    \
  }                                                                                               \
  static void* operator new[](size_t n, const std::nothrow_t&) noexcept {                         \
    return _MemOperatorNew(n);                                                                    \
  }                                                                                               \
  static void* operator new(size_t, void* place) noexcept { return place; }                       \
  static void* operator new[](size_t, void* place) noexcept { return place; }                     \
  static void operator delete(void* p) noexcept { _MemOperatorDelete(p); }                        \
  static void operator delete[](void* p) noexcept { _MemOperatorDelete(p); }                      \
  static void operator delete(void* p, size_t) noexcept { _MemOperatorDelete(p); }                \
  static void operator delete[](void* p, size_t) noexcept { _MemOperatorDelete(p); }              \
  static void operator delete(void* p, const char*, int) noexcept { _MemOperatorDelete(p); }      \
  static void operator delete[](void* p, const char*, int) noexcept { _MemOperatorDelete(p); }    \
  static void operator delete(void* p, const std::nothrow_t&) noexcept { _MemOperatorDelete(p); } \
  static void operator delete[](void* p, const std::nothrow_t&) noexcept {                        \
    _MemOperatorDelete(p);                                                                        \
  }                                                                                               \
  static void operator delete(void*, void*) noexcept {}                                           \
  static void operator delete[](void*, void*) noexcept {}

// Allocation failure of a standard container: the container cannot take a
// NULL, so this reports and stops the run (never returns).
[[noreturn]] void _MemStlAllocFailed(size_t bytes);

// Allocator of standard containers over the platform heap (HEAP_APP).
template <typename T>
struct MemStlAllocator {
  typedef T value_type;
  MemStlAllocator() noexcept = default;
  template <typename U>
  MemStlAllocator(const MemStlAllocator<U>&) noexcept {}

  T* allocate(size_t n) {
    static_assert(alignof(T) <= MEM_USER_ALIGNMENT, "over-aligned type");
    if (n > (size_t)MEM_ALLOC_SIZE_MASK / sizeof(T)) _MemStlAllocFailed((size_t)-1);
    // A zero-length request still gets a block: containers never expect NULL.
    size_t bytes = n == 0 ? 1 : n * sizeof(T);
    void* p = MemAllocTraceEx(HEAP_APP, bytes, "MemStlAllocator", 0);
    if (p == nullptr) _MemStlAllocFailed(n * sizeof(T));
    return static_cast<T*>(p);
  }
  void deallocate(T* p, size_t) noexcept { MemFreeTraceMultiHeap(p, "MemStlAllocator", 0); }

  template <typename U>
  bool operator==(const MemStlAllocator<U>&) const noexcept {
    return true;
  }
  template <typename U>
  bool operator!=(const MemStlAllocator<U>&) const noexcept {
    return false;
  }
};
