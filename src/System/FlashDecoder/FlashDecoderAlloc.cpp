// Allocation services that the flash decoder component supplies to its two
// image decoders: temporary buffers from the platform heap, and plain copies.
//
// Relies on the memory manager.
#include <cstring>

#include "FlashDecoder.h"
#include "MemMgr.h"

void* DaderAvms_Malloc(UINT32 uSize) { return MemAlloc(uSize); }
void DaderAvms_Free(void* p) {
  if (p != nullptr) MemFree(p);
}
void DaderAvms_Memcpy(void* pDst, const void* pSrc, UINT32 uLength) {
  if (uLength != 0) std::memmove(pDst, pSrc, uLength);
}
void* DaderFlashW_Malloc(UINT32 uSize) { return MemAlloc(uSize); }
void DaderFlashW_Free(void* p) {
  if (p != nullptr) MemFree(p);
}
void DaderFlashW_Memcpy(void* pDst, const void* pSrc, UINT32 uLength) {
  if (uLength != 0) std::memmove(pDst, pSrc, uLength);
}
