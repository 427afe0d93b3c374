// The media-services allocator over the chip kit's heap: every block is
// recorded under the allocator's own file name and the line of the call,
// so a leak names the allocating entry. Alignment and priority are the
// target allocator's ideas of placement; the kit heap aligns every block
// for any type, which is all the media code needs here.
#include <cstring>

#include "chipkit/KitHeapDbg.h"
#include "chipkit/KitSerial.h"
#include "vmcs.h"
#include "vmcs_internal.h"

namespace {
constexpr const char* kAllocatorFile = "vmcs\\vmcs_dummy.c";
}

void* vmcs_heap_alloc(size_t size, int line) {
  void* block = size > 0 ? OSHEAP_AllocDebug((UInt32)size, kAllocatorFile, line) : nullptr;
  vmcs_assert(block != nullptr, line, kAllocatorFile);
  return block;
}

void vmcs_heap_free(void* block) {
  if (block != nullptr) OSHEAP_Delete(block);
}

void* malloc_priority(int size, int /*alignment*/, int /*priority*/, const char* description) {
  SERIAL_TracePrintf("malloc: size = %d, caller: %s \r\n", size,
                     description != nullptr ? description : "");
  return size > 0 ? vmcs_heap_alloc((size_t)size, __LINE__) : nullptr;
}

void* calloc_priority(int size, int /*alignment*/, int /*priority*/, const char* description) {
  SERIAL_TracePrintf("calloc: size = %d, caller: %s \r\n", size,
                     description != nullptr ? description : "");
  void* block = size > 0 ? vmcs_heap_alloc((size_t)size, __LINE__) : nullptr;
  if (block != nullptr) std::memset(block, 0, (size_t)size);
  return block;
}

void* malloc_external(int size) {
  SERIAL_TracePrintf("malloc: size = %d\r\n", size);
  return size > 0 ? vmcs_heap_alloc((size_t)size, __LINE__) : nullptr;
}

void* malloc_256bit(int size) {
  SERIAL_TracePrintf("malloc: size = %d\r\n", size);
  return size > 0 ? vmcs_heap_alloc((size_t)size, __LINE__) : nullptr;
}

void free_256bit(void* block) { vmcs_heap_free(block); }

int vclib_priorityfree(void* block) {
  vmcs_heap_free(block);
  return 0;
}
