// Standard allocation entry points of system code: the platform's malloc
// family (namespace platform, never the host process's own malloc), the
// out-of-line halves of the allocation operators that MEM_DECLARE_OPERATORS
// gives the system's classes, and the failure path of MemStlAllocator.
//
// All work on HEAP_APP and record the file "LR" with the caller's return
// address as the line (_MemCodeAddrToLine), so reports can name the caller.
#include <cstdlib>

#include "MemMgrPriv.h"

#define MEM_CALLER_LINE() _MemCodeAddrToLine(__builtin_return_address(0))

namespace platform {

__attribute__((noinline)) void* malloc(size_t n) {
  return MemCallocTraceEx(HEAP_APP, 1, n, MEM_FILE_LR, MEM_CALLER_LINE());
}

__attribute__((noinline)) void* calloc(size_t count, size_t size) {
  return MemCallocTraceEx(HEAP_APP, count, size, MEM_FILE_LR, MEM_CALLER_LINE());
}

__attribute__((noinline)) void* realloc(void* p, size_t n) {
  return MemReAllocTraceEx(HEAP_APP, p, n, MEM_FILE_LR, MEM_CALLER_LINE());
}

__attribute__((noinline)) void free(void* p) {
  MemFreeTraceMultiHeap(p, MEM_FILE_LR, MEM_CALLER_LINE());
}

}  // namespace platform

__attribute__((noinline)) void* _MemOperatorNew(size_t n) noexcept {
  if (n == 0) return nullptr;
  return MemCallocTraceEx(HEAP_APP, 1, n, MEM_FILE_LR, MEM_CALLER_LINE());
}

void* _MemOperatorNewTrace(size_t n, const char* file, int line) noexcept {
  if (n == 0) return nullptr;
  return MemCallocTraceEx(HEAP_APP, 1, n, file, line);
}

__attribute__((noinline)) void _MemOperatorDelete(void* p) noexcept {
  if (p == nullptr) return;
  MemFreeTraceMultiHeap(p, MEM_FILE_LR, MEM_CALLER_LINE());
}

void _MemStlAllocFailed(size_t bytes) {
  _SysSaveAssertMsg("MemStlAllocator: no memory for %lu bytes\n", (unsigned long)bytes);
  NEVER_GET_HERE();
  // A standard container cannot continue without its storage.
  std::abort();
}
