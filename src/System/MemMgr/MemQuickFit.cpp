// Quick-fit heap allocator of the memory manager: each heap is one region of
// the heap window cut into chunks with boundary tags and kept in 150
// size-class bins. Requests below 512 KB come from the bins (first fit in the
// exact bin, then the victim bin, then the bins above, then a slow search that
// joins free neighbours); larger ones are carved from the heap's top. The
// allocator keeps each heap's statistics. It takes no lock: the traced layer
// holds the heap lock around every call.
//
// Footprint: free memory at the top that was handed out before goes back to
// the host (the memory map discards its pages) once at least
// QF_TRIM_THRESHOLD bytes of it are free; each give-back is limited to one
// page per QF_TRIM_OPS_PER_PAGE allocations and frees since the last, because
// a page given back costs a host page fault when the heap grows over it
// again, and that must stay a small share of what the allocations themselves
// cost. Per operation this is one comparison on allocation and one on a free
// that reaches the top.
//
// Links are target addresses (see MemMgrPriv.h); the heap window and the
// component object are converted through cached bases of the memory map.
// Under AddressSanitizer the body of every chunk that sits in a bin is
// poisoned, so system code that touches freed memory is caught. A new heap's
// one free chunk gets its poison from a prepared memory file mapped over the
// shadow (see PoisonFreshHeap), so creating a heap does not write the shadow
// of the whole heap.
#include <bit>
#include <cstring>

#if defined(__SANITIZE_ADDRESS__)
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#endif

#include "MemMgrPriv.h"
#include "OemBoard.h"

namespace {

constexpr UINT32 WINDOW_SIZE = NIMB_HEAP_END_ADDR - NIMB_HEAP_START_ADDR;
// Long walks service the hardware watchdog: setting a heap up once per
// QF_INIT_KICK_BYTES of it (and once more), the largest-free-run walk once
// per QF_WALK_KICK_CHUNKS chunks. The memory manager sits below the
// diagnostics manager, so it kicks through the board port directly.
constexpr UINT32 QF_INIT_KICK_BYTES = 4u << 20;
constexpr UINT32 QF_WALK_KICK_CHUNKS = 10000;
UINT8* gQfWindowHost;  // host base of the heap window
UINT32 maxchunks;      // most chunks seen by a consistency walk
// Per heap: end of the memory handed out since its top was last given back
// (memory above it has not been touched since, or was given back).
UINT8* gQfTouchedEnd[HEAP_COUNT_MAX];
UINT32 gQfOpsSinceTrim[HEAP_COUNT_MAX];  // allocations and frees since the last give-back
UINT32 gQfTrimCount;                     // give-backs to the host
UINT32 gQfTrimmedKb;                     // and their kilobytes

inline UINT8* ObjHost() { return reinterpret_cast<UINT8*>(&memMgr); }

inline MallocChunk* C(UINT32 t) {
  UINT32 off = t - NIMB_HEAP_START_ADDR;
  if (off < WINDOW_SIZE && gQfWindowHost != nullptr)
    return reinterpret_cast<MallocChunk*>(gQfWindowHost + off);
  off = t - MEM_MGR_OBJECT_ADDR;
  if (off < sizeof(TMemMgr)) return reinterpret_cast<MallocChunk*>(ObjHost() + off);
  return static_cast<MallocChunk*>(OemMemMapToHost(t));
}

inline UINT32 A(const void* p) {
  uintptr_t h = reinterpret_cast<uintptr_t>(p);
  uintptr_t off = h - reinterpret_cast<uintptr_t>(gQfWindowHost);
  if (gQfWindowHost != nullptr && off < WINDOW_SIZE) return NIMB_HEAP_START_ADDR + (UINT32)off;
  off = h - reinterpret_cast<uintptr_t>(ObjHost());
  if (off < sizeof(TMemMgr)) return MEM_MGR_OBJECT_ADDR + (UINT32)off;
  return OemMemMapToTarget(p);
}

inline HeapState& H(int iHeap) { return memMgr.heapState[iHeap]; }
inline UINT32 Len(const MallocChunk* c) { return c->size & ~PREV_INUSE_BIT; }
inline bool InUse(const MallocChunk* c) { return (c->size & PREV_INUSE_BIT) != 0; }
inline UINT8* B(const void* p) { return (UINT8*)p; }
inline UINT32& Tag(MallocChunk* c) { return *reinterpret_cast<UINT32*>(B(c) + Len(c) - 4); }
inline MallocChunk* At(void* p) { return reinterpret_cast<MallocChunk*>(p); }

inline UINT8* Start(int iHeap) { return B(C(H(iHeap).mallocAddrs.pAllocStartAddr)); }
inline UINT8* Limit(int iHeap) { return Start(iHeap) + H(iHeap).MemStat.totalHeapSize; }

inline void NoteTouched(int iHeap, const MallocChunk* c, UINT32 len) {
  UINT8* end = (UINT8*)c + len;
  if (end > gQfTouchedEnd[iHeap]) gQfTouchedEnd[iHeap] = end;
}

inline void SetHeadTag(MallocChunk* c, UINT32 len, UINT32 inUse) {
  c->size = len | inUse;
  *reinterpret_cast<UINT32*>(B(c) + len - 4) = len;
}

// The body of a binned chunk: everything but its 20-byte head (rounded to
// the granule) and the granule of its tag.
inline void PoisonBody(MallocChunk* c) {
  UINT32 len = Len(c);
  if (len > 32) MEM_POISON(B(c) + 24, len - 32);
}
inline void UnpoisonChunk(MallocChunk* c) { MEM_UNPOISON(c, Len(c)); }

#if defined(__SANITIZE_ADDRESS__)
// Poison for new heaps. A new heap is one free chunk whose body, nearly the
// whole heap, must read as poisoned; writing that poison would touch every
// page of the shadow of the heap (an eighth of its size) in every process
// that creates a heap, while a run uses a small part of it. So the whole
// shadow pages inside the body are mapped privately from a memory file that
// holds the poison value: they read exactly as written poison does, and a
// page is copied only when the allocator changes it. The file is made once
// per process, at load time, so processes forked later share its pages.
struct PoisonFile {
  int fd = -1;
  size_t len = 0;  // bytes: the shadow of the whole heap window
};

// The shadow byte AddressSanitizer writes for a poisoned region, read back
// from a poisoned probe (reading shadow memory must not be instrumented).
__attribute__((no_sanitize_address)) UINT8 ReadShadowByte(uintptr_t addr) {
  size_t scale = 0, offset = 0;
  __asan_get_shadow_mapping(&scale, &offset);
  return *reinterpret_cast<const volatile UINT8*>((addr >> scale) + offset);
}

UINT8 PoisonValue() {
  alignas(16) static UINT8 probe[16];
  MEM_POISON(probe, 8);
  UINT8 v = ReadShadowByte(reinterpret_cast<uintptr_t>(probe));
  MEM_UNPOISON(probe, 8);
  return v;
}

const PoisonFile& ThePoisonFile() {
  static const PoisonFile file = [] {
    PoisonFile f;
    const long page = sysconf(_SC_PAGESIZE);
    if (page <= 0) return f;
    const size_t len = ((WINDOW_SIZE / 8 + (size_t)page - 1) / (size_t)page + 1) * (size_t)page;
    const UINT8 value = PoisonValue();
    if (value == 0) return f;
    int fd = memfd_create("heap-poison", MFD_CLOEXEC);
    if (fd < 0) return f;
    static UINT8 chunk[65536];
    memset(chunk, value, sizeof chunk);
    bool ok = ftruncate(fd, (off_t)len) == 0;
    for (size_t at = 0; ok && at < len; at += sizeof chunk) {
      const size_t n = len - at < sizeof chunk ? len - at : sizeof chunk;
      ok = pwrite(fd, chunk, n, (off_t)at) == (ssize_t)n;
    }
    if (!ok) {
      close(fd);
      return f;
    }
    f.fd = fd;
    f.len = len;
    return f;
  }();
  return file;
}
// Made at load time, before any process of a test program is forked.
[[maybe_unused]] const PoisonFile& gPoisonFileAtLoad = ThePoisonFile();

// Maps the poison file over the shadow pages that lie wholly inside
// [beg, end) (both 8-byte aligned); answers the part of [beg, end) they
// cover, or an empty range when nothing was mapped.
void MapPoison(uintptr_t beg, uintptr_t end, uintptr_t* mappedBeg, uintptr_t* mappedEnd) {
  *mappedBeg = *mappedEnd = beg;
  const PoisonFile& f = ThePoisonFile();
  const long page = sysconf(_SC_PAGESIZE);
  size_t scale = 0, offset = 0;
  __asan_get_shadow_mapping(&scale, &offset);
  if (f.fd < 0 || page <= 0 || scale != 3) return;
  const uintptr_t p = (uintptr_t)page;
  const uintptr_t sb = (((beg >> scale) + offset) + p - 1) & ~(p - 1);
  const uintptr_t se = ((end >> scale) + offset) & ~(p - 1);
  if (se <= sb || se - sb > f.len) return;
  void* m = mmap(reinterpret_cast<void*>(sb), se - sb, PROT_READ | PROT_WRITE,
                 MAP_PRIVATE | MAP_FIXED, f.fd, 0);
  if (m == MAP_FAILED) return;
  *mappedBeg = (sb - offset) << scale;
  *mappedEnd = (se - offset) << scale;
}
#endif

// Gives the fresh chunk c of n bytes (the whole heap) the shadow of a
// binned chunk: head and tag addressable, the body between poisoned; the
// same state UnpoisonChunk and then PoisonBody leave.
void PoisonFreshHeap(MallocChunk* c, [[maybe_unused]] UINT32 n) {
#if defined(__SANITIZE_ADDRESS__)
  if (n > 64 * 1024) {
    const uintptr_t beg = reinterpret_cast<uintptr_t>(B(c) + 24);
    const uintptr_t end = reinterpret_cast<uintptr_t>(B(c) + n - 8);
    uintptr_t mb = 0, me = 0;
    MapPoison(beg, end, &mb, &me);
    if (me > mb && __asan_address_is_poisoned(reinterpret_cast<void*>(mb)) &&
        __asan_address_is_poisoned(reinterpret_cast<void*>(me - 1))) {
      MEM_UNPOISON(c, 24);
      MEM_POISON(reinterpret_cast<void*>(beg), mb - beg);
      MEM_POISON(reinterpret_cast<void*>(me), end - me);
      MEM_UNPOISON(B(c) + n - 8, 8);
      return;
    }
  }
#endif
  UnpoisonChunk(c);
  PoisonBody(c);
}

// A word of a chunk head or tag that a walk may read.
inline bool Readable(const void* p) { return !MEM_IS_POISONED(p) && !MEM_IS_POISONED(B(p) + 3); }

inline bool BinEmpty(MallocBin* bin) { return bin->header.pForward == A(&bin->header); }

// Takes binned chunk c out of its bin and leaves its shadow as it is (head
// and tag addressable, body poisoned): for callers that change only the
// parts of it whose state changes. Unlink makes the whole chunk addressable,
// which for the heap's top chunk (most of the heap) means rewriting the
// shadow of megabytes.
void UnlinkKeepShadow(int iHeap, MallocChunk* c) {
  MallocChunk* f = C(c->pForward);
  MallocChunk* b = C(c->pBackward);
  b->pForward = c->pForward;
  f->pBackward = c->pBackward;
  H(iHeap).MemStat.qf.availableChunkCount--;
}

void Unlink(int iHeap, MallocChunk* c) {
  UnlinkKeepShadow(iHeap, c);
  UnpoisonChunk(c);
}

void RaiseMaxBin(int iHeap, int idx) {
  if (idx > H(iHeap).pMallocMaxBin) H(iHeap).pMallocMaxBin = idx;
}

// `poison` false: the caller has already poisoned the chunk's body.
void PutFront(int iHeap, MallocChunk* c, bool poison = true) {
  int idx = SizeToBin(Len(c));
  MallocBin* bin = &H(iHeap).binTable[idx];
  UINT32 ca = A(c);
  c->pForward = bin->header.pForward;
  c->pBackward = A(&bin->header);
  C(bin->header.pForward)->pBackward = ca;
  bin->header.pForward = ca;
  bin->bDirty = TRUE;
  H(iHeap).MemStat.qf.availableChunkCount++;
  RaiseMaxBin(iHeap, idx);
  if (poison) PoisonBody(c);
}

// `poison` false: the chunk's body is poisoned already.
void PutBack(int iHeap, MallocChunk* c, bool victim, bool poison = true) {
  int idx = SizeToBin(Len(c));
  MallocBin* bin = &H(iHeap).binTable[idx];
  UINT32 ca = A(c);
  c->pBackward = bin->header.pBackward;
  c->pForward = A(&bin->header);
  C(bin->header.pBackward)->pForward = ca;
  bin->header.pBackward = ca;
  H(iHeap).MemStat.qf.availableChunkCount++;
  RaiseMaxBin(iHeap, idx);
  if (victim) H(iHeap).pMallocVictim = idx;
  if (poison) PoisonBody(c);
}

// A chunk that can be walked: inside the heap, sane length, tag equal head.
bool ChunkSane(int iHeap, const MallocChunk* c) {
  UINT8* start = Start(iHeap);
  UINT8* limit = Limit(iHeap);
  if (B(c) < start || B(c) + MINSIZE > limit || ((B(c) - start) % MALLOC_ALIGN) != 0) return false;
  if (MEM_IS_POISONED(c)) return false;
  UINT32 len = Len(c);
  if (len < MINSIZE || len > (UINT32)(limit - B(c)) || (len % MALLOC_ALIGN) != 0) return false;
  return *reinterpret_cast<const UINT32*>(B(c) + len - 4) == len;
}

// Checks a free neighbour before it is joined.
bool __OemFreedChunkStateCheck(int iHeap, MallocChunk* c) {
  if (iHeap == 0) {
    UINT32 back = c->pBackward;
    bool inWindow = back - NIMB_HEAP_START_ADDR < 0x46FFFFFu;
    bool inObject = back - MEM_MGR_OBJECT_ADDR < sizeof(TMemMgr);
    if (!inWindow && !inObject) {
      _SysSaveAssertMsg("Heap memory(Freed Chunk) is crashed!!!, Abnormal chunk address = 0x%08X\n",
                        A(c));
      ASSERT_TEXT(FALSE, "FALSE");
      return false;
    }
  }
  if (!ChunkSane(iHeap, c)) {
    UINT32 len = Len(c);
    UINT32 tag = (len >= MINSIZE && len <= (UINT32)(Limit(iHeap) - B(c))) ? Tag(c) : 0;
    _SysSaveAssertMsg(
        "Heap memory(Freed Chunk) is crashed!!!, chunk address = 0x%08X, forward chunk size = %u, "
        "backward chunk size =%u\n",
        A(c), len, tag);
    ASSERT_TEXT(FALSE, "FALSE");
    return false;
  }
  return true;
}

// Result of looking at the chunk of a block handed back by a caller.
enum ChunkState { CHUNK_IN_USE, CHUNK_BAD_ADDRESS, CHUNK_BAD_TAG, CHUNK_FREE };

ChunkState ExamineChunk(int iHeap, void* p, MallocChunk** out) {
  UINT8* start = Start(iHeap);
  UINT8* limit = Limit(iHeap);
  MallocChunk* c = At(B(p) - SIZE_SZ);
  *out = c;
  if (B(c) < start || B(c) + MINSIZE > limit || ((B(c) - start) % MALLOC_ALIGN) != 0)
    return CHUNK_BAD_ADDRESS;
  // A head inside a binned chunk's poisoned body: the block was freed and
  // joined into a neighbour.
  if (MEM_IS_POISONED(c)) return CHUNK_FREE;
  UINT32 len = Len(c);
  if (len < MINSIZE || len > (UINT32)(limit - B(c))) return CHUNK_BAD_ADDRESS;
  if (Tag(c) != len) return CHUNK_BAD_TAG;
  return InUse(c) ? CHUNK_IN_USE : CHUNK_FREE;
}

// Reports a free of block p (chunk c, already free) from file:line; the
// message names where it was freed before unless the chunk's record is
// poisoned. text is the expression the report carries.
void ReportAlreadyFreed(int iHeap, void* p, MallocChunk* c, const char* file, int line,
                        const char* text) {
  bool stale = MEM_IS_POISONED(c);
  _SysSaveAssertMsg(
      "MemToChunk: Trying to free memory (0x%08X -> \"%s\":%d) that already freed at "
      "(\"%s\":%d) in Heap(%d)\n",
      A(p), file, line, stale ? "?" : _MemFileNameOf(c->szFileName), stale ? 0 : (int)c->nLine,
      iHeap);
  REQUIRE_TEXT(FALSE, text);
}

// MemToChunk: the chunk of block p when it is an allocated chunk of the
// heap; otherwise reports and answers NULL.
MallocChunk* MemToChunk(int iHeap, void* p, const char* file, int line) {
  MallocChunk* c;
  switch (ExamineChunk(iHeap, p, &c)) {
    case CHUNK_IN_USE:
      return c;
    case CHUNK_BAD_ADDRESS:
      _SysSaveAssertMsg(
          "MemToChunk: The pointer ckptr has wrong address(0x%x) freed at (\"%s\":%d) in "
          "Heap(%d)\n",
          A(p), file, line, iHeap);
      ASSERT_TEXT(FALSE, "FALSE");
      __MemPrintStat(MEM_CODE_EXC, 0);
      return nullptr;
    case CHUNK_BAD_TAG:
      _SysSaveAssertMsg(
          "MemToChunk: Trying to free memory that may not be allocated before(0x%08X) at "
          "(\"%s\":%d) in Heap(%d), sz=%d,bksize=%d\n",
          A(p), file, line, iHeap, (int)Len(c), (int)Tag(c));
      REQUIRE_TEXT(FALSE, "sz == bksize");
      return nullptr;
    case CHUNK_FREE:
      break;
  }
  ReportAlreadyFreed(iHeap, p, c, file, line, "pChunk->size != sz");
  return nullptr;
}

// SplitChunk: mode 0 keeps the front k bytes and bins the rest; mode 1 bins
// the front k bytes and gives the back. Answers the chunk the caller keeps.
// `poisonRest` false: the body of the part binned is poisoned already.
MallocChunk* SplitChunk(int iHeap, MallocChunk* c, UINT32 k, int mode, bool poisonRest = true) {
  UINT32 n = Len(c);
  UINT32 room = n - k;
  if (room > H(iHeap).MemStat.totalHeapSize) {
    _SysSaveAssertMsg("Chunk Size(%u) is smaller than requested size(%u)\n", n, k);
    ASSERT_TEXT(FALSE, "room <= memMgr.heapState[iHeap].MemStat.totalHeapSize");
    return c;
  }
  if (mode == 0) {
    if (room < MINSIZE) return c;
    MallocChunk* rem = At(B(c) + k);
    SetHeadTag(c, k, c->size & PREV_INUSE_BIT);
    SetHeadTag(rem, room, 0);
    PutBack(iHeap, rem, true, poisonRest);
    H(iHeap).MemStat.qf.splitCount++;
    return c;
  }
  if (k < MINSIZE) return c;
  MallocChunk* back = At(B(c) + k);
  SetHeadTag(c, k, 0);
  SetHeadTag(back, room, 0);
  PutBack(iHeap, c, true, poisonRest);
  H(iHeap).MemStat.qf.splitCount++;
  return back;
}

// Takes binned chunk c out of its bin and keeps its front k bytes, binning
// the rest when it is long enough: Unlink and SplitChunk (mode 0), with the
// shadow changed only where it must (the front and the rest's head become
// addressable; the rest's body keeps its poison, its tag stays addressable).
MallocChunk* TakeFront(int iHeap, MallocChunk* c, UINT32 k) {
  UINT32 n = Len(c);
  UINT32 room = n - k;
  if (room < MINSIZE || room > H(iHeap).MemStat.totalHeapSize) {
    Unlink(iHeap, c);
    return SplitChunk(iHeap, c, k, 0);
  }
  UnlinkKeepShadow(iHeap, c);
  MEM_UNPOISON(c, room > 32 ? k + 24 : n);
  return SplitChunk(iHeap, c, k, 0, false);
}

// MallocFindSpace: the slow search. Joins free neighbours of the chunks of
// each bin from the highest down and answers (unlinked) the first joined
// chunk long enough, or NULL.
MallocChunk* MallocFindSpace(int iHeap, UINT32 s) {
  HeapState& h = H(iHeap);
  UINT8* start = Start(iHeap);
  UINT8* limit = Limit(iHeap);
  while (h.pMallocMaxBin > 0 && BinEmpty(&h.binTable[h.pMallocMaxBin])) {
    h.binTable[h.pMallocMaxBin].bDirty = FALSE;
    h.pMallocMaxBin--;
  }
  for (int i = h.pMallocMaxBin; i >= 0; --i) {
    h.MemStat.qf.allocatedBinCount++;
    MallocBin* bin = &h.binTable[i];
    UINT32 headA = A(&bin->header);
    MallocChunk* cand = nullptr;
    UINT32 t = bin->header.pBackward;
    while (t != headA) {
      MallocChunk* c = C(t);
      UINT32 nextT = c->pBackward;
      h.MemStat.qf.allocatedChunkCount++;
      bool joined = false;
      while (B(c) > start) {
        UINT32 plen = *reinterpret_cast<UINT32*>(B(c) - 4);
        if (plen < MINSIZE || plen > (UINT32)(B(c) - start)) break;
        MallocChunk* pc = At(B(c) - plen);
        if (InUse(pc) || !__OemFreedChunkStateCheck(iHeap, pc)) break;
        if (!joined) {
          Unlink(iHeap, c);
          joined = true;
        }
        if (A(pc) == nextT) nextT = pc->pBackward;
        if (pc == cand) cand = nullptr;
        Unlink(iHeap, pc);
        SetHeadTag(pc, Len(pc) + Len(c), 0);
        c = pc;
      }
      for (;;) {
        MallocChunk* nc = At(B(c) + Len(c));
        if (B(nc) >= limit || InUse(nc) || !__OemFreedChunkStateCheck(iHeap, nc)) break;
        if (!joined) {
          Unlink(iHeap, c);
          joined = true;
        }
        if (A(nc) == nextT) nextT = nc->pBackward;
        if (nc == cand) cand = nullptr;
        Unlink(iHeap, nc);
        SetHeadTag(c, Len(c) + Len(nc), 0);
        h.MemStat.qf.consolCount++;
      }
      if (joined) {
        PutBack(iHeap, c, true);
        if (Len(c) >= s) cand = c;
      }
      t = nextT;
    }
    bin->bDirty = FALSE;
    if (cand != nullptr) {
      Unlink(iHeap, cand);
      return cand;
    }
  }
  return nullptr;
}

void* QfMallocInternal(int iHeap, UINT32 b) {
  HeapState& h = H(iHeap);
  h.MemStat.totalRequestedMemSize += b;
  h.MemStat.qf.allocatedBinCount++;
  UINT32 s = RequestToSize(b);
  if (s == 0) return nullptr;
  int idx = SizeToBin(s);
  gbInMemMgrContext = TRUE;
  MallocBin* bin = &h.binTable[idx];
  UINT32 headA = A(&bin->header);
  MallocChunk* found = nullptr;
  bool unlinked = false;
  for (UINT32 t = bin->header.pForward; t != headA;) {
    MallocChunk* c = C(t);
    h.MemStat.qf.allocatedChunkCount++;
    if (!REQUIRE_TEXT(c != nullptr && c->size != 0, "pChunk != NULL && pChunk->size != 0")) {
      gbInMemMgrContext = FALSE;
      return nullptr;
    }
    if (Len(c) >= s) {
      found = c;
      break;
    }
    t = c->pForward;
  }
  if (found != nullptr) {
    MEM_DEBUG(MEM_CODE(DBG_MEMMGR_QF),
              "QfMallocInternal: found chunk (%d) for %d (req: %d) bytes\n", (int)Len(found),
              (int)s, (int)b);
  } else {
    MEM_DEBUG(MEM_CODE(DBG_MEMMGR_QF),
              "QfMallocInternal: finding new/dirty/old/unlink chunk (%d) for %d (req: %d) bytes\n",
              idx, (int)s, (int)b);
    MallocBin* vb = &h.binTable[h.pMallocVictim];
    if (!BinEmpty(vb)) {
      MallocChunk* last = C(vb->header.pBackward);
      if (Len(last) >= s) found = last;
    }
    for (int i = idx + 1; found == nullptr; ++i) {
      if (i > h.pMallocMaxBin || i >= BIN_COUNT_MAX) {
        found = MallocFindSpace(iHeap, s);
        unlinked = true;
        break;
      }
      h.MemStat.qf.allocatedBinCount++;
      if (!BinEmpty(&h.binTable[i])) {
        found = C(h.binTable[i].header.pBackward);
        h.pMallocVictim = i;
      }
    }
  }
  if (found == nullptr) {
    gbInMemMgrContext = FALSE;
    return nullptr;
  }
  found = unlinked ? SplitChunk(iHeap, found, s, 0) : TakeFront(iHeap, found, s);
  found->size |= PREV_INUSE_BIT;
  DoMallocStats(iHeap, found);
  gbInMemMgrContext = FALSE;
  return B(found) + SIZE_SZ;
}

// Free chunk c ends at the heap's limit: when at least QF_TRIM_THRESHOLD
// bytes of its body were handed out since the last give-back, gives the
// highest of them back to the host, as many pages as the allocations and
// frees since the last give-back allow (nothing below QF_TRIM_MIN). The chunk's head and
// the heap's last page (the chunk's tag) stay.
void TrimTop(int iHeap, MallocChunk* c) {
  UINT8* from = B(c) + MINSIZE;
  UINT8* to = gQfTouchedEnd[iHeap];
  UINT8* lastPage = Limit(iHeap) - MEMMAP_PAGE_SIZE;
  if (to > lastPage) to = lastPage;
  if (to <= from || (UINT32)(to - from) < QF_TRIM_THRESHOLD) return;
  UINT32 len = (UINT32)(to - from);
  UINT64 allowed = (UINT64)(gQfOpsSinceTrim[iHeap] / QF_TRIM_OPS_PER_PAGE) * MEMMAP_PAGE_SIZE;
  if (len > allowed) len = (UINT32)allowed;
  if (len < QF_TRIM_MIN) return;
  from = to - len;
  if (!OemMemMapDiscard(from, len)) return;
  gQfTouchedEnd[iHeap] = from;
  gQfOpsSinceTrim[iHeap] = 0;
  gQfTrimCount++;
  gQfTrimmedKb += len / 1024;
}

// The free used by reallocation: no joining, front of its bin.
void FreeNoJoin(int iHeap, MallocChunk* c, const char* file, int line) {
  c->size &= ~PREV_INUSE_BIT;
  DoFreeStats(iHeap, c);
  c->szFileName = _MemFileNameRef(file);
  c->nLine = (UINT32)line;
  PutFront(iHeap, c);
}

// Frees in-use chunk c: joins it with its free neighbours (a join with the
// chunk behind counts as a consolidation, as in the slow search and the
// growth in place; taking in the chunk in front does not), puts the joined
// chunk at the front of its bin (file:line recorded as the freeing caller)
// and gives a large free top back to the host.
//
// The largest free neighbour joined keeps the shadow of its body (poisoned
// already); the joined chunk's body is poisoned around it, so freeing next to
// the heap's top chunk does not rewrite the shadow of the whole top.
void FreeJoined(int iHeap, MallocChunk* c, const char* file, int line) {
  c->size &= ~PREV_INUSE_BIT;
  DoFreeStats(iHeap, c);
  UINT8* start = Start(iHeap);
  UINT8* limit = Limit(iHeap);
  HeapState& h = H(iHeap);
  MallocChunk* kept = nullptr;  // neighbour whose body stays poisoned
  UINT32 keptLen = 0;
  auto unlinkNeighbour = [&](MallocChunk* n) {
    UINT32 len = Len(n);
    if (len <= keptLen || len <= 64) {
      Unlink(iHeap, n);
      return;
    }
    if (kept != nullptr) MEM_UNPOISON(kept, keptLen);  // a larger one takes its place
    UnlinkKeepShadow(iHeap, n);
    kept = n;
    keptLen = len;
  };
  while (B(c) > start) {
    UINT32 plen = *reinterpret_cast<UINT32*>(B(c) - 4);
    if (plen < MINSIZE || plen > (UINT32)(B(c) - start)) {
      _SysSaveAssertMsg("pPrevChunk=%08X, pChunk=%08X, (%s,%d)", A(B(c) - plen), A(c), file, line);
      REQUIRE_TEXT(FALSE, "pPrevChunk < pChunk");
      break;
    }
    MallocChunk* pc = At(B(c) - plen);
    if (InUse(pc) || !__OemFreedChunkStateCheck(iHeap, pc)) break;
    unlinkNeighbour(pc);
    SetHeadTag(pc, Len(pc) + Len(c), 0);
    c = pc;
  }
  for (;;) {
    MallocChunk* nc = At(B(c) + Len(c));
    if (B(nc) >= limit || InUse(nc) || !__OemFreedChunkStateCheck(iHeap, nc)) break;
    unlinkNeighbour(nc);
    SetHeadTag(c, Len(c) + Len(nc), 0);
    h.MemStat.qf.consolCount++;
  }
  c->szFileName = _MemFileNameRef(file);
  c->nLine = (UINT32)line;
  if (kept == nullptr) {
    PutFront(iHeap, c);
  } else {
    // The body of c is [c + 24, end - 8); kept's body [kept + 24, kept end - 8)
    // lies inside it and is poisoned already.
    UINT8* body = B(c) + 24;
    UINT8* keptBody = B(kept) + 24;
    UINT8* keptTag = B(kept) + keptLen - 8;
    UINT8* tag = B(c) + Len(c) - 8;
    if (keptBody > body) MEM_POISON(body, (size_t)(keptBody - body));
    if (tag > keptTag) MEM_POISON(keptTag, (size_t)(tag - keptTag));
    PutFront(iHeap, c, false);
  }
  if (B(c) + Len(c) == limit) TrimTop(iHeap, c);
}

}  // namespace

UINT32 _OemMemTrimCount() { return gQfTrimCount; }
UINT32 _OemMemTrimmedKb() { return gQfTrimmedKb; }

UINT32 RequestToSize(UINT32 b) {
  if (b >= 0xFFFFFFF4u) {
    MEM_DEBUG(MEM_CODE(DBG_MEMMGR_QF), "RequestToSize: request %d, limit %d.\n", (int)b,
              (int)0xFFFFFFF4u);
    NEVER_GET_HERE();
    return 0;
  }
  UINT32 s = (b + SIZE_SZ * 2 + MALLOC_ALIGN - 1) & ~(MALLOC_ALIGN - 1);
  return s < MINSIZE ? MINSIZE : s;
}

int SizeToBin(UINT32 s) {
  if (s < 24) {
    _SysSaveAssertMsg("MemMgr -SizeToBin : alloc size(%d) is smaller than minimum chunk size(24)\n",
                      (int)s);
    REQUIRE_TEXT(FALSE, "sz >= MINSIZE");
    return 0;
  }
  // Six bins per doubling from 48 up: the k halvings that bring s below 48
  // are the bit width of s / 48 (s < 48 * 2^k exactly when s / 48 < 2^k),
  // so the bin is found without a loop on every link and allocation.
  const int k = std::bit_width(s / 48);
  const int bin = 6 * k + (int)((s >> k) - 24) / 4;
  return bin < BIN_COUNT_MAX ? bin : BIN_COUNT_MAX - 1;
}

UINT8* _OemMemHeapHost(int iHeap) {
  if (iHeap < 0 || iHeap >= HEAP_COUNT_MAX || H(iHeap).MemStat.totalHeapSize == 0) return nullptr;
  return Start(iHeap);
}

BOOL _OemMemInHeap(int iHeap, const void* p) {
  UINT8* start = _OemMemHeapHost(iHeap);
  if (start == nullptr) return FALSE;
  return B(p) > start && B(p) < start + H(iHeap).MemStat.totalHeapSize ? TRUE : FALSE;
}

void DoMallocStats(int iHeap, MallocChunk* chunk) {
  MemStat& st = H(iHeap).MemStat;
  UINT32 len = Len(chunk);
  NoteTouched(iHeap, chunk, len);
  gQfOpsSinceTrim[iHeap]++;
  st.allocCount++;
  st.totalAllocatedMemSize += len;
  st.currentlyAllocatedMemSize += len;
  UINT32 used = st.totalAllocatedMemSize - st.totalFreedMemSize;
  if (used > st.maxUsedMemSize) st.maxUsedMemSize = used;
}

void DoFreeStats(int iHeap, MallocChunk* chunk) {
  MemStat& st = H(iHeap).MemStat;
  UINT32 len = Len(chunk);
  st.freeCount++;
  gQfOpsSinceTrim[iHeap]++;
  st.totalFreedMemSize += len;
  st.currentlyAllocatedMemSize -= len;
}

BOOL OemMemInit(int iHeap, UINT32 pGlobalHeap, UINT32 size) {
  if (!ASSERT_TEXT(pGlobalHeap != 0, "pGlobalHeap!= NULL")) return FALSE;
  if (!REQUIRE(0 <= iHeap && iHeap < HEAP_COUNT_MAX)) return FALSE;
  size &= ~(MALLOC_ALIGN - 1);
  // A heap must be a 16-byte aligned range of the heap window.
  if (!REQUIRE_TEXT(pGlobalHeap >= NIMB_HEAP_START_ADDR && (pGlobalHeap % MALLOC_ALIGN) == 0 &&
                        size >= MINSIZE && size <= NIMB_HEAP_END_ADDR - pGlobalHeap,
                    "heap inside the heap window"))
    return FALSE;
  gQfWindowHost = static_cast<UINT8*>(OemMemMapHostBase(MEMMAP_REGION_NIMB_HEAP));
  if (!REQUIRE_TEXT(gQfWindowHost != nullptr, "heap window reserved")) return FALSE;
  OemMemMapAttach(MEM_MGR_OBJECT_ADDR, &memMgr, sizeof(memMgr));
  memMgr.availableSize[iHeap] = size;
  for (UINT32 kicked = 0; kicked + QF_INIT_KICK_BYTES <= size; kicked += QF_INIT_KICK_BYTES)
    OemBoardWatchdogKick();
  OemBoardWatchdogKick();

  HeapState& h = H(iHeap);
  for (int i = 0; i < BIN_COUNT_MAX; ++i) {
    MallocBin& bin = h.binTable[i];
    bin.header = MallocChunk{0, 0, 0, A(&bin.header), A(&bin.header)};
    bin.bDirty = FALSE;
  }
  h.pMallocMaxBin = 0;
  h.pMallocVictim = 0;

  // _OemMemInit: the whole heap is one free chunk.
  h.mallocAddrs.pAllocStartAddr = pGlobalHeap;
  h.mallocAddrs.pAllocEndAddr = pGlobalHeap + size - 4;
  h.MemStat.totalHeapSize = size;
  h.MemStat.currentlyAllocatedMemSize = 0;
  UINT8* start = Start(iHeap);
  gQfTouchedEnd[iHeap] = start + MINSIZE;
  gQfOpsSinceTrim[iHeap] = 0;
  MallocChunk* whole = At(start);
  MEM_UNPOISON(whole, 24);
  MEM_UNPOISON(start + size - 8, 8);
  SetHeadTag(whole, size, 0);
  whole->szFileName = 0;
  whole->nLine = 0;
  PoisonFreshHeap(whole, size);
  h.MemStat.qf.availableChunkCount = 0;
  PutFront(iHeap, whole, false);
  MEM_DEBUG(MEM_CODE(DBG_MEMMGR_QF),
            "_OemMemInit : Heap(%d) Start_Addr = %08X, End_Addr = %08X, Size = %d\n", iHeap,
            pGlobalHeap, pGlobalHeap + size - 4, (int)size);
  MemStat& st = h.MemStat;
  st.totalAllocatedMemSize = st.totalFreedMemSize = 0;
  st.allocCount = st.freeCount = st.reallocCount = st.reallocWithCopyCount = 0;
  st.totalRequestedMemSize = st.maxUsedMemSize = 0;
  st.qf = QuickFitStat{};
  // The one free chunk is in its bin: the count says so.
  st.qf.availableChunkCount = 1;
  return TRUE;
}

void* OemMemAlloc(int iHeap, UINT32 n) {
  if (OemSegMemIsInSegZoneBySize(n)) {
    void* p = OemSegMemAlloc(iHeap, n);
    if (p != nullptr) return p;
  }
  return _OemMemAlloc(iHeap, n);
}

void* OemMemCalloc(int iHeap, UINT32 count, UINT32 size) {
  UINT64 total = (UINT64)count * size;
  if (total > 0xFFFFFFFFu) return nullptr;
  void* p = OemMemAlloc(iHeap, (UINT32)total);
  if (p != nullptr) memset(p, 0, (size_t)total);
  return p;
}

void* _OemMemCalloc(int iHeap, UINT32 count, UINT32 size) {
  const UINT64 total = (UINT64)count * size;
  if (count == 0 || size == 0 || total > H(iHeap).MemStat.totalHeapSize) {
    MEM_DEBUG(MEM_CODE_EXC, "OemMemCalloc: Zero size alloc or memory full - size %d\n", (int)total);
    return nullptr;
  }
  void* p = QfMallocInternal(iHeap, (UINT32)total + 1);
  if (p != nullptr) memset(p, 0, (size_t)total + 1);
  return p;
}

void OemMemFree(int iHeap, void* p, const char* file, int line) {
  if (_SegZoneHolds(p))
    OemSegMemFree(iHeap, p, file, line);
  else
    _OemMemFree(iHeap, p, file, line);
}

void* _OemMemAlloc(int iHeap, UINT32 n) {
  HeapState& h = H(iHeap);
  MEM_DEBUG(MEM_CODE(DBG_MEMMGR_QF), "OemMemAlloc: size = %d.", (int)n);
  if (n == 0 || n > h.MemStat.totalHeapSize) {
    MEM_DEBUG(MEM_CODE_EXC, "OemMemAlloc: Zero size alloc or memory full - size %d\n", (int)n);
    return nullptr;
  }
  if (n < QF_LARGE_REQUEST) return QfMallocInternal(iHeap, n);
  UINT32 s = RequestToSize(n);
  UINT8* start = Start(iHeap);
  UINT8* p = Limit(iHeap);
  MallocChunk* found = nullptr;
  gbInMemMgrContext = TRUE;
  // OemMemGetLastChunk: walk down from the top through the tags.
  while (p > start) {
    UINT32 len = *reinterpret_cast<UINT32*>(p - 4);
    if (len < MINSIZE || len > (UINT32)(p - start)) break;
    MallocChunk* c = At(p - len);
    // An exactly fitting chunk serves too (a strict "longer than" would
    // refuse a request that fits the heap's last free run exactly).
    if (!InUse(c) && Len(c) >= s) {
      found = c;
      break;
    }
    p = B(c);
  }
  if (found == nullptr) {
    gbInMemMgrContext = FALSE;
    return nullptr;
  }
  const UINT32 front = Len(found) - s;
  if (front > 32 && front >= MINSIZE) {
    // The front stays binned with its body poisoned as it is; its tag and
    // the back given out become addressable (the back's last granule, the
    // old tag, is already).
    UnlinkKeepShadow(iHeap, found);
    MEM_UNPOISON(B(found) + front - 8, s);
    found = SplitChunk(iHeap, found, front, 1, false);
  } else {
    Unlink(iHeap, found);
    if (front >= MINSIZE) found = SplitChunk(iHeap, found, front, 1);
  }
  found->size |= PREV_INUSE_BIT;
  DoMallocStats(iHeap, found);
  gbInMemMgrContext = FALSE;
  return B(found) + SIZE_SZ;
}

void _OemMemFree(int iHeap, void* p, const char* file, int line) {
  MEM_DEBUG(MEM_CODE(DBG_MEMMGR_QF), "OemMemFree: 0x%x at (\"%s\":%d) in Heap(%d)\n", A(p), file,
            line, iHeap);
  if (p == nullptr) {
    MEM_DEBUG(MEM_CODE(DBG_MEMMGR_QF),
              "OemMemFree : Trying freeing NULL ptr at (\"%s\":%d) in Heap(%d)", file, line, iHeap);
    return;
  }
  MallocChunk* c = MemToChunk(iHeap, p, file, line);
  if (c == nullptr) return;
  gbInMemMgrContext = TRUE;
  FreeJoined(iHeap, c, file, line);
  gbInMemMgrContext = FALSE;
}

void* _OemMemReAlloc(int iHeap, void* p, UINT32 n, const char* file, int line) {
  HeapState& h = H(iHeap);
  MEM_DEBUG(MEM_CODE(DBG_MEMMGR_QF), "OemMemReAlloc: 0x%x for %d bytes at (\"%s\":%d) in Heap(%d).",
            A(p), (int)n, file, line, iHeap);
  if (n == 0 || n > h.MemStat.totalHeapSize) {
    MEM_DEBUG(
        MEM_CODE_EXC,
        "OemMemReAlloc: Zero size alloc or memory full - size %d at (\"%s\":%d) in Heap(%d)\n",
        (int)n, file, line, iHeap);
    return nullptr;
  }
  if (p == nullptr) return QfMallocInternal(iHeap, n);
  UINT32 s = RequestToSize(n);
  MallocChunk* c = MemToChunk(iHeap, p, file, line);
  if (!REQUIRE_TEXT(c != nullptr, "pChunk != NULL")) return nullptr;
  gbInMemMgrContext = TRUE;
  UINT32 oldLen = Len(c);
  h.MemStat.reallocCount++;
  h.MemStat.totalRequestedMemSize += n - oldLen;
  UINT8* limit = Limit(iHeap);
  UINT32 len = oldLen;
  for (;;) {
    MallocChunk* nc = At(B(c) + len);
    if (B(nc) >= limit || InUse(nc) || !__OemFreedChunkStateCheck(iHeap, nc)) break;
    UINT32 nlen = Len(nc);
    Unlink(iHeap, nc);
    len += nlen;
    h.MemStat.totalAllocatedMemSize += nlen;
    h.MemStat.currentlyAllocatedMemSize += nlen;
    h.MemStat.qf.consolCount++;
  }
  SetHeadTag(c, len, PREV_INUSE_BIT);
  if (len >= s) {
    if (len - s >= MINSIZE) {
      h.MemStat.totalAllocatedMemSize -= len - s;
      h.MemStat.currentlyAllocatedMemSize -= len - s;
      SplitChunk(iHeap, c, s, 0);
    }
    NoteTouched(iHeap, c, Len(c));
    c->size |= PREV_INUSE_BIT;
    // The peak counts what the grown block keeps, not what it passed through.
    UINT32 used = h.MemStat.totalAllocatedMemSize - h.MemStat.totalFreedMemSize;
    if (used > h.MemStat.maxUsedMemSize) h.MemStat.maxUsedMemSize = used;
    gbInMemMgrContext = FALSE;
    return p;
  }
  void* q = QfMallocInternal(iHeap, n);
  if (q == nullptr) {
    gbInMemMgrContext = FALSE;
    return nullptr;
  }
  UINT32 copy = oldLen - 8 < n ? oldLen - 8 : n;
  memcpy(q, p, copy);
  FreeNoJoin(iHeap, c, file, line);
  h.MemStat.reallocWithCopyCount++;
  gbInMemMgrContext = FALSE;
  return q;
}

void* OemMemReAlloc(int iHeap, void* p, UINT32 n, const char* file, int line) {
  if (p == nullptr) return OemMemAlloc(iHeap, n);
  if (!_SegZoneHolds(p)) return _OemMemReAlloc(iHeap, p, n, file, line);
  if (OemSegMemIsInSegZoneBySize(n)) {
    void* q = OemSegMemReAlloc(iHeap, p, n, file, line);
    if (q != nullptr) return q;
  }
  void* q = _OemMemAlloc(iHeap, n);
  if (q == nullptr) return nullptr;
  UINT32 old = OemSegMemGetSizeByAddr(p);
  memcpy(q, p, old < n ? old : n);
  OemSegMemFree(iHeap, p, file, line);
  return q;
}

UINT32 OemMemGetAvailableSizeEx(int iHeap) {
  HeapState& h = H(iHeap);
  UINT32 startAddr = h.mallocAddrs.pAllocStartAddr;
  if (startAddr < 0x80000001u || startAddr > 0x8FFFFFFEu) {
    if (_SysIsExceptionState()) return 0;
    _SysSaveAssertMsg("Heap memory is crashed!!!, Heap Index: %d Abnormal chunk address = 0x%08X",
                      iHeap, startAddr);
    ASSERT_TEXT(FALSE, "FALSE");
    return 0;
  }
  UINT8* p = Start(iHeap);
  UINT8* limit = Limit(iHeap);
  UINT32 best = 0, run = 0, count = 0;
  while (p < limit) {
    MallocChunk* c = At(p);
    UINT32 len = Readable(c) ? Len(c) : 0;
    if (len == 0 || len > h.MemStat.totalHeapSize) {
      if (_SysIsExceptionState()) return 0;
      _SysSaveAssertMsg("Heap memory is crashed!!!, Heap Index: %d Abnormal chunk size = %u", iHeap,
                        len);
      ASSERT_TEXT(FALSE, "FALSE");
      return 0;
    }
    if (InUse(c)) {
      run = 0;
    } else {
      run += len;
      if (run > best) best = run;
    }
    if (++count >= 500000) return 0;
    if (count % QF_WALK_KICK_CHUNKS == 0) OemBoardWatchdogKick();
    p += len;
  }
  return best;
}

BOOL _OemMemIsAllocatedBlock(int iHeap, const void* p) {
  if (_OemMemHeapHost(iHeap) == nullptr) return FALSE;
  MallocChunk* c;
  return ExamineChunk(iHeap, const_cast<void*>(p), &c) == CHUNK_IN_USE ? TRUE : FALSE;
}

BOOL OemMemFreedStatusCheck(int iHeap, void* p, const char* file, int line) {
  if (_SegZoneHolds(p)) return OemSegMemFreedStatusCheck(iHeap, p, file, line);
  MallocChunk* c;
  switch (ExamineChunk(iHeap, p, &c)) {
    case CHUNK_IN_USE:
      return TRUE;
    case CHUNK_FREE:
      ReportAlreadyFreed(iHeap, p, c, file, line, "(pChunk->size) % 2 == 1");
      return FALSE;
    default:
      // Not a chunk of this heap at all: the free path reports it in detail.
      return MemToChunk(iHeap, p, file, line) != nullptr ? TRUE : FALSE;
  }
}

BOOL OemMemCheck(int iHeap) {
  HeapState& h = H(iHeap);
  UINT8* start = Start(iHeap);
  UINT8* limit = Limit(iHeap);
  UINT32 max = h.MemStat.totalHeapSize;
  UINT32 chunks = 0, freeChunks = 0, inUseBytes = 0;
  for (UINT8* p = start; p < limit;) {
    MallocChunk* c = At(p);
    UINT32 sz = Readable(c) ? Len(c) : 0;
    if (!REQUIRE_TEXT(!(sz < 2 || sz > max),
                      "!(sz == 0 || sz > memMgr.heapState[iHeap].MemStat.totalHeapSize)"))
      return FALSE;
    UINT32* pszbak = reinterpret_cast<UINT32*>(p + sz - 4);
    bool bad = B(pszbak) + 4 > limit || sz < MINSIZE || sz > max + MINSIZE || !Readable(pszbak);
    if (!bad) bad = sz != *pszbak || *pszbak < MINSIZE || *pszbak > max + MINSIZE;
    if (!REQUIRE_TEXT(!bad,
                      "! (((UINT)pszbak > (UINT)endaddr) || (sz != *pszbak) || (sz < MINSIZE) || "
                      "(*pszbak < MINSIZE) || (sz > (max+MINSIZE)) || (*pszbak > (max+MINSIZE)) )"))
      return FALSE;
    ++chunks;
    if (InUse(c))
      inUseBytes += sz;
    else
      ++freeChunks;
    p += sz;
  }
  if (chunks > maxchunks) maxchunks = chunks;
  UINT32 binned = 0;
  for (int i = 0; i < BIN_COUNT_MAX; ++i) {
    MallocBin* bin = &h.binTable[i];
    UINT32 headA = A(&bin->header);
    for (UINT32 t = bin->header.pForward; t != headA;) {
      MallocChunk* c = C(t);
      bool bad = c == nullptr || c->size == 0;
      if (bad) {
        _SysSaveAssertMsg("pChunk = 0x%08X, pChunk->size = %d\n", t,
                          c == nullptr ? 0 : (int)c->size);
        REQUIRE_TEXT(FALSE, "!(pChunk == NULL || pChunk->size == 0)");
        return FALSE;
      }
      // A binned chunk is free, in this heap, of this bin, and linked both ways.
      if (!REQUIRE_TEXT(!InUse(c) && B(c) >= start && B(c) < limit && SizeToBin(Len(c)) == i &&
                            C(c->pForward) != nullptr && C(c->pForward)->pBackward == t,
                        "binned chunk is free and linked"))
        return FALSE;
      if (++binned > chunks) return REQUIRE_TEXT(FALSE, "bin list is a cycle") ? TRUE : FALSE;
      t = c->pForward;
    }
  }
  // Every free chunk sits in a bin; the statistics agree with the walk.
  if (!REQUIRE_TEXT(binned == freeChunks && binned == h.MemStat.qf.availableChunkCount,
                    "free chunks == binned chunks"))
    return FALSE;
  if (!REQUIRE_TEXT(inUseBytes == h.MemStat.currentlyAllocatedMemSize,
                    "in-use bytes == currentlyAllocatedMemSize"))
    return FALSE;
  return TRUE;
}

void* OemMemGetNextUserAllocPtr(int iHeap, void* p) {
  UINT8* start = Start(iHeap);
  UINT8* limit = Limit(iHeap);
  if (!ASSERT_TEXT(p == nullptr || (B(p) - SIZE_SZ >= start && B(p) - SIZE_SZ < limit),
                   "(pIterMemUserAllocPtr == NULL) || ( ((UINT32)pIterMemUserAllocPtr - SIZE_SZ >= "
                   "startaddr) && ((UINT32)pIterMemUserAllocPtr - SIZE_SZ < endaddr))"))
    return nullptr;
  UINT8* q = start;
  if (p != nullptr) {
    MallocChunk* c = At(B(p) - SIZE_SZ);
    if (Len(c) < MINSIZE) return nullptr;
    q = B(c) + Len(c);
  }
  while (q < limit) {
    MallocChunk* c = At(q);
    UINT32 len = Readable(c) ? Len(c) : 0;
    if (len < MINSIZE || len > (UINT32)(limit - q)) return nullptr;
    if (InUse(c)) return q + SIZE_SZ;
    q += len;
  }
  return nullptr;
}

UINT32 OemMemGetSizebyAddr(const void* p) {
  return *reinterpret_cast<const UINT32*>(B(p) - 16) & ~PREV_INUSE_BIT;
}

namespace {
// Visits every in-use chunk of heap 0.
template <typename Fn>
void ForEachInUse(Fn fn) {
  if (_OemMemHeapHost(0) == nullptr) return;
  for (void* b = OemMemGetNextUserAllocPtr(0, nullptr); b != nullptr;
       b = OemMemGetNextUserAllocPtr(0, b))
    fn(At(B(b) - SIZE_SZ));
}
}  // namespace

void OemMemMark() {
  ForEachInUse([](MallocChunk* c) { c->nLine |= 1u; });
}

void OemMemUnmark() {
  ForEachInUse([](MallocChunk* c) { c->nLine &= ~1u; });
}

void OemMemMarkEx(void* p) {
  if (_OemMemHeapHost(0) == nullptr || !_OemMemInHeap(0, p)) return;
  MallocChunk* c = At(B(p) - 16);
  if (ExamineChunk(0, B(c) + SIZE_SZ, &c) == CHUNK_IN_USE) c->nLine |= 1u;
}

void OemMemPrtUnmark() {
  ForEachInUse([](MallocChunk* c) {
    if ((c->nLine & 1u) != 0) return;
    MEM_DEBUG(MEM_CODE_EXC, "bUsed=1, pMem=0x%08X, size=%d, alloc file=%s, line=0x%08x (%d) \n",
              A(B(c) + 12), (int)(Len(c) - 20), _MemFileNameOf(c->szFileName), c->nLine,
              (int)c->nLine);
  });
}
