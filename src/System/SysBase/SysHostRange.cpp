// The table of host memory ranges (see SysHostRange.h): a fixed table under
// a host lock, the calling thread's stack from pthread_getattr_np, and the
// program's writable segments from the dynamic loader.
#include "SysHostRange.h"

#include <link.h>
#include <pthread.h>

#include <mutex>

namespace {

// Guards the table, its count and the data flag. It is not recursive, so code holding it must not
// call a function here that locks it again.
std::mutex gLock;
SysHostRange gRanges[SYS_HOST_RANGE_MAX];
int gCount = 0;
bool gDataRegistered = false;

// Takes no lock itself; the caller must already hold gLock.
int Find(uintptr_t start) {
  for (int i = 0; i < gCount; ++i)
    if (gRanges[i].start == start) return i;
  return -1;
}

int ProgramSegments(struct dl_phdr_info* info, size_t, void*) {
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& ph = info->dlpi_phdr[i];
    // The size in memory is tested, not the size in the file, so a segment holding only
    // zero-initialised data still counts.
    if (ph.p_type != PT_LOAD || (ph.p_flags & PF_W) == 0 || ph.p_memsz == 0) continue;
    const uintptr_t a = info->dlpi_addr + ph.p_vaddr;
    _SysRegisterHostRange(SYS_HOST_RANGE_DATA, reinterpret_cast<const void*>(a),
                          reinterpret_cast<const void*>(a + ph.p_memsz));
  }
  // A nonzero result ends dl_iterate_phdr, so the segments of shared libraries are not registered.
  return 1;  // the first object is the program itself
}

}  // namespace

BOOL _SysRegisterHostRange(int kind, const void* start, const void* end) {
  const uintptr_t s = reinterpret_cast<uintptr_t>(start);
  const uintptr_t e = reinterpret_cast<uintptr_t>(end);
  if (e <= s) return FALSE;
  std::lock_guard<std::mutex> lock(gLock);
  int i = Find(s);
  if (i < 0) {
    // Reached only for a new start, so a full table still accepts an update of a range it holds.
    if (gCount >= SYS_HOST_RANGE_MAX) return FALSE;
    i = gCount++;
  }
  gRanges[i] = SysHostRange{s, e, kind};
  return TRUE;
}

BOOL _SysUnregisterHostRange(const void* start) {
  std::lock_guard<std::mutex> lock(gLock);
  const int i = Find(reinterpret_cast<uintptr_t>(start));
  if (i < 0) return FALSE;
  // The last entry fills the gap, so order is not kept: removing index 0 of 3 moves entry 2 there
  // and leaves 2.
  gRanges[i] = gRanges[--gCount];
  return TRUE;
}

BOOL _SysGetCurrentHostStack(uintptr_t* pStart, uintptr_t* pEnd) {
  pthread_attr_t attr;
  if (pthread_getattr_np(pthread_self(), &attr) != 0) return FALSE;
  void* addr = nullptr;
  size_t size = 0;
  const int r = pthread_attr_getstack(&attr, &addr, &size);
  // Destroyed before the result is checked, so the failure path releases it too.
  pthread_attr_destroy(&attr);
  if (r != 0 || addr == nullptr || size == 0) return FALSE;
  *pStart = reinterpret_cast<uintptr_t>(addr);
  *pEnd = *pStart + size;
  return TRUE;
}

BOOL _SysRegisterCurrentHostStack() {
  uintptr_t s = 0, e = 0;
  if (!_SysGetCurrentHostStack(&s, &e)) return FALSE;
  return _SysRegisterHostRange(SYS_HOST_RANGE_STACK, reinterpret_cast<const void*>(s),
                               reinterpret_cast<const void*>(e));
}

void _SysUnregisterCurrentHostStack() {
  uintptr_t s = 0, e = 0;
  if (_SysGetCurrentHostStack(&s, &e)) _SysUnregisterHostRange(reinterpret_cast<const void*>(s));
}

void _SysRegisterProgramData() {
  {
    // The inner block drops the lock before the segment walk, whose callback takes it again
    // through _SysRegisterHostRange and would otherwise deadlock.
    std::lock_guard<std::mutex> lock(gLock);
    if (gDataRegistered) return;
    gDataRegistered = true;
  }
  dl_iterate_phdr(ProgramSegments, nullptr);
}

int _SysGetHostRanges(SysHostRange* pOut, int max) {
  std::lock_guard<std::mutex> lock(gLock);
  for (int i = 0; i < gCount && i < max; ++i) pOut[i] = gRanges[i];
  // May exceed max: with 10 ranges and max 4, 4 are copied and 10 is returned.
  return gCount;
}

BOOL _SysIsHostStackAddr(uintptr_t p) {
  std::lock_guard<std::mutex> lock(gLock);
  for (int i = 0; i < gCount; ++i)
    if (gRanges[i].kind == SYS_HOST_RANGE_STACK && p >= gRanges[i].start && p < gRanges[i].end)
      return TRUE;
  return FALSE;
}
