// The two pools of datagram buffers of the WAP stack and the fatal-error
// report. The pools are static data used only from the task that runs the
// stack, so they take no lock.
#include <cstdint>

#include "WapDef.h"

namespace {

Buffer gWAPSendBuffer[WAP_BUFFER_COUNT];
Buffer gWAPRcvBuffer[WAP_BUFFER_COUNT];

}  // namespace

BuffersPool gWAPSendBuffersPool = {WAP_BUFFER_COUNT, 0, gWAPSendBuffer};
BuffersPool gWAPRcvBuffersPool = {WAP_BUFFER_COUNT, 0, gWAPRcvBuffer};

UINT8* WapAllocateBuffer(BuffersPool* aPool) {
  if (aPool == nullptr) return nullptr;
  for (int i = 0; i < aPool->count; ++i) {
    Buffer& b = aPool->buffer[i];
    if (b.state == FREE) {
      b.state = USED;
      return b.data;
    }
  }
  return nullptr;
}

void WapFreeBuffer(const void* data, BuffersPool* aPool) {
  if (aPool == nullptr || data == nullptr) return;
  // Compared as addresses: a heap pointer is no pointer into the pool, and
  // relational operators on unrelated objects are not defined.
  const uintptr_t p = reinterpret_cast<uintptr_t>(data);
  for (int i = 0; i < aPool->count; ++i) {
    Buffer& b = aPool->buffer[i];
    const uintptr_t start = reinterpret_cast<uintptr_t>(b.data);
    if (p >= start && p < start + WAP_BUFFER_SIZE) {
      b.state = FREE;
      return;
    }
  }
}

void WapFatalError(INT32, const void*, INT32) {
  SysDebugPrintf(SYS_DEBUG_CODE(DEBUG_ERR, MID_WDP), "Unrecoverable Protocol Error.\n");
  SysDebugPrintf(SYS_DEBUG_CODE(DEBUG_ERR, MID_WDP), "Shutting down system.\n");
}
