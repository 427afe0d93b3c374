// Statistics, checks and reports of the memory manager: the fragmentation
// figure, the statistics report with its free-chunk histogram, the full
// consistency check of a heap with the guard of every live block, the memory
// dump, and the reports over the block-info registry (which no path of the
// system fills, so they print their empty forms).
//
// Reads the heaps through the quick-fit and zone walkers; bytes that
// AddressSanitizer keeps poisoned (free blocks) and addresses outside the
// memory map are never read by the dump.
#include <cstdio>
#include <cstring>

#include "MemMgrPriv.h"

namespace {

// 1234567 -> "1,234,567".
void FormatComma(UINT32 v, char* out, size_t size) {
  char digits[16];
  int n = snprintf(digits, sizeof digits, "%u", v);
  size_t o = 0;
  for (int i = 0; i < n && o + 1 < size; ++i) {
    if (i > 0 && (n - i) % 3 == 0 && o + 1 < size) out[o++] = ',';
    if (o + 1 < size) out[o++] = digits[i];
  }
  out[o] = '\0';
}

inline double Percent(UINT32 part, UINT32 total) { return total ? part * 100.0 / total : 0.0; }

bool ReadableByte(const UINT8* p) { return OemMemMapToTarget(p) != 0 && !MEM_IS_POISONED(p); }

// Guard of the traced block at b that sits in a slot of `room` bytes.
bool BlockGuardOk(const UINT8* b, UINT32 room) {
  const MemAllocInfo* info = reinterpret_cast<const MemAllocInfo*>(b);
  UINT32 total = info->nAllocSize & MEM_ALLOC_SIZE_MASK;
  if (total < MEM_TRACE_OVERHEAD || total > room) return false;
  return b[total - 1] == MEM_GUARD_BYTE;
}

}  // namespace

void _MemPeekBytes(void* dst, const void* p, UINT32 n) {
  UINT8* d = static_cast<UINT8*>(dst);
  const UINT8* s = static_cast<const UINT8*>(p);
  for (UINT32 i = 0; i < n; ++i) d[i] = MEM_IS_POISONED(s + i) ? 0 : s[i];
}

UINT32 _MemGetFragLevel(int iHeap) {
  if (!REQUIRE(0 <= iHeap && iHeap < HEAP_COUNT_MAX)) return 0;
  const MemStat& st = memMgr.heapState[iHeap].MemStat;
  UINT32 freeBytes = st.totalHeapSize - st.currentlyAllocatedMemSize;
  if (freeBytes == 0) {
    MEM_DEBUG(MEM_CODE_EXC,
              "_MemGetFragLevel: Memory is full(totalHeapSize = currentlyAllocatedMemSize)\n");
    return 0;
  }
  UINT32 largest = OemMemGetAvailableSizeEx(iHeap);
  float diff = (float)(freeBytes - largest);
  UINT32 fragLevel = (UINT32)(diff * 100.0 / freeBytes);
  ASSERT(fragLevel <= 100);
  return fragLevel;
}

void OemPrintFragInfo(UINT32 code, int iHeap) {
  static const UINT32 kBounds[8] = {512,       1024,       5 * 1024,   10 * 1024,
                                    50 * 1024, 100 * 1024, 200 * 1024, 4 * 1024 * 1024};
  UINT32 counts[8] = {};
  UINT32 longest = 0;
  UINT8* start = _OemMemHeapHost(iHeap);
  if (start != nullptr) {
    UINT8* limit = start + memMgr.heapState[iHeap].MemStat.totalHeapSize;
    for (UINT8* p = start; p < limit;) {
      const MallocChunk* c = reinterpret_cast<const MallocChunk*>(p);
      if (MEM_IS_POISONED(c)) break;
      UINT32 len = c->size & ~PREV_INUSE_BIT;
      if (len < MINSIZE || len > (UINT32)(limit - p)) break;
      if ((c->size & PREV_INUSE_BIT) == 0) {
        for (int i = 0; i < 8; ++i)
          if (len < kBounds[i]) {
            counts[i]++;
            break;
          }
        if (len > longest) longest = len;
      }
      p += len;
    }
  }
  SysDebugPrintf(code, "OemMemGetAvailableSizeEx: freeMaxSize = %d\n",
                 start ? (int)OemMemGetAvailableSizeEx(iHeap) : 0);
  SysDebugPrintf(code, "OemPrintFragInfox: freeMaxSize = %d\n", (int)longest);
  SysDebugPrintf(code, "OemPrintFragInfo: under512byte count = %d\n", (int)counts[0]);
  SysDebugPrintf(code, "OemPrintFragInfo: under 1k byte count = %d\n", (int)counts[1]);
  SysDebugPrintf(code, "OemPrintFragInfo: under 5k byte count = %d\n", (int)counts[2]);
  SysDebugPrintf(code, "OemPrintFragInfo: under 10k byte count = %d\n", (int)counts[3]);
  SysDebugPrintf(code, "OemPrintFragInfo: under 50k byte count = %d\n", (int)counts[4]);
  SysDebugPrintf(code, "OemPrintFragInfo: under 100k byte count = %d\n", (int)counts[5]);
  SysDebugPrintf(code, "OemPrintFragInfo: under 200k byte count = %d\n", (int)counts[6]);
  SysDebugPrintf(code, "OemPrintFragInfo: under 4M byte count = %d\n", (int)counts[7]);
}

void __MemPrintStat(UINT32 code, int iHeap) {
  if (iHeap < 0 || iHeap >= HEAP_COUNT_MAX) return;
  const MemStat& st = memMgr.heapState[iHeap].MemStat;
  char a[24], b[24];
  UINT32 total = st.totalHeapSize;
  SysDebugPrintf(code, "< Heap %d Information Print Start >\n", iHeap);
  FormatComma(total, a, sizeof a);
  SysDebugPrintf(code, "MemPrintStat: Total heap size\t\t= %13s (Bytes)\n", a);
  FormatComma(st.currentlyAllocatedMemSize, a, sizeof a);
  SysDebugPrintf(code, "MemPrintStat: Allocated size\t\t= %13s (Bytes) (%5.1f%%)\n", a,
                 Percent(st.currentlyAllocatedMemSize, total));
  FormatComma(total - st.currentlyAllocatedMemSize, a, sizeof a);
  SysDebugPrintf(code, "MemPrintStat: Free size\t\t= %13s (Bytes) (%5.1f%%)\n", a,
                 Percent(total - st.currentlyAllocatedMemSize, total));
  FormatComma(st.maxUsedMemSize, a, sizeof a);
  SysDebugPrintf(code, "MemPrintStat: Peak allocated size\t= %13s (Bytes) (%5.1f%%)\n", a,
                 Percent(st.maxUsedMemSize, total));
  FormatComma(total ? _MemGetFragLevel(iHeap) : 0, b, sizeof b);
  SysDebugPrintf(code, "MemPrintStat: Fragmentation level\t= %13s (%%) \n", b);
  SysDebugPrintf(code, "MemPrintStat: Memory Block Info : Allocated = %d\n", 0);
  SysDebugPrintf(code, "MemPrintStat: Memory Block Info : Freed = %d\n", 0);
  SysDebugPrintf(code, "MemPrintStat: Total Real Allocated size(A)    = %d\n", 0);
  SysDebugPrintf(code, "MemPrintStat: Total QuickFit Overhead size(B) = %d\n", 0);
  SysDebugPrintf(code, "MemPrintStat: Total Sum(A+B)                  = %d\n", 0);
  OemPrintFragInfo(code, iHeap);
}

void _MemPrintStat(UINT32 code, int iHeap) {
  __MemAcquireMutex();
  __MemPrintStat(code, iHeap);
  __MemReleaseMutex();
}

BOOL _MemCheckEx(int iHeap, const void*, const char*, int) {
  if (!REQUIRE(0 <= iHeap && iHeap < HEAP_COUNT_MAX)) return FALSE;
  if (_OemMemHeapHost(iHeap) == nullptr) return FALSE;
  __MemAcquireMutex();
  BOOL ok = OemMemCheck(iHeap);
  if (ok && pSegHeap != nullptr) {
    for (void* b = OemSegMemGetNextUserAllocPtr(nullptr); ok && b != nullptr;
         b = OemSegMemGetNextUserAllocPtr(b))
      if (!BlockGuardOk(static_cast<UINT8*>(b), OemSegMemGetSizeByAddr(b))) ok = FALSE;
  }
  for (void* b = ok ? OemMemGetNextUserAllocPtr(iHeap, nullptr) : nullptr; ok && b != nullptr;
       b = OemMemGetNextUserAllocPtr(iHeap, b)) {
    UINT32 len = *reinterpret_cast<UINT32*>(static_cast<UINT8*>(b) - SIZE_SZ) & ~PREV_INUSE_BIT;
    if (!BlockGuardOk(static_cast<UINT8*>(b), len - 8)) ok = FALSE;
  }
  __MemReleaseMutex();
  return ok;
}

void _MemPrintMemoryRegion(UINT32 code, const void* addr, int n) {
  if (n <= 0) return;
  // Lines start on 8-byte boundaries of the address the report names: the
  // target address where the memory map backs addr, the host one elsewhere.
  const uintptr_t host = reinterpret_cast<uintptr_t>(addr);
  const UINT32 target = OemMemMapToTarget(addr);
  const uintptr_t offset = target != 0 ? (target & 7u) : (host & 7u);
  const uintptr_t first = host - offset;
  const int lines = (int)((offset + (uintptr_t)n - 1) / 8) + 1;
  SysDebugPrintf(code, "_MemPrintMemoryRegion:\tnLine = %d\n", lines);
  for (int l = 0; l < lines; ++l) {
    const UINT8* p = reinterpret_cast<const UINT8*>(first + (uintptr_t)l * 8);
    UINT32 t = OemMemMapToTarget(p);
    char line[160];
    int o = snprintf(line, sizeof line, "   %#010x :  ", t != 0 ? t : (UINT32)(first + l * 8));
    char text[17];
    for (int i = 0; i < 8; ++i) {
      bool ok = ReadableByte(p + i);
      UINT8 v = ok ? p[i] : 0;
      o += snprintf(line + o, sizeof line - o, ok ? "  %02X" : "  --", v);
      text[i * 2] = (ok && v >= 0x20 && v < 0x7F) ? (char)v : '.';
      text[i * 2 + 1] = ' ';
    }
    text[15] = '\0';
    snprintf(line + o, sizeof line - o, "     \"%s\"", text);
    SysDebugPrintf(code, "\t%s\n", line);
  }
}

void __MemCheckMBInfoEx(int) {
  MEM_DEBUG(MEM_CODE_EXC, "__MemCheckMBInfoEx: All memory freed completely\n");
}

void __MemDestroyMBInfoEx(int) {}

void _MemGetCurrentlyAllocatedMemListEx(UINT32, int) {}

void _MemPrintBlockByAddress(UINT32 code, int, ULONG addr) {
  SysDebugPrintf(code,
                 "_MemPrintBlockByAddress: There is no allocated memory block that include input "
                 "address(0x%08X)\n",
                 (UINT32)addr);
}

void _MemPrintBlockInfo(UINT32 code, ULONG addr) { _MemPrintBlockByAddress(code, 0, addr); }
