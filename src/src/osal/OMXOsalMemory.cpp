// Memory of the media framework's OS layer (OMX_OSAL.h): zero-filled blocks
// of the kit's system heap and of its physically contiguous heap, sizes
// rounded up to a multiple of 16, each allocation traced with the caller's
// file and line.
//
// Relies on the chip kit's heaps.
#include <cstring>

#include "OMX_OSAL.h"
#include "chipkit/KitHeapDbg.h"

namespace {

// Rounds up to 16; a size so large that it would wrap is refused (0).
OMX_U32 Round16(OMX_U32 size) {
  if (size > 0xFFFFFFF0u) return 0;
  return (size + 15u) & ~15u;
}

}  // namespace

OMX_PTR OMX_OSAL_MallocDebug(OMX_U32 size, const char* file, OMX_U32 line) {
  OMX_U32 rounded = Round16(size);
  void* p = OSHEAP_AllocDebug(rounded, file, static_cast<int>(line));
  if (p != nullptr) std::memset(p, 0, rounded);
  return p;
}

void OMX_OSAL_FreeDebug(OMX_PTR p, const char* /*file*/, OMX_U32 /*line*/) { OSHEAP_Delete(p); }

OMX_PTR OMX_OSAL_MallocPhysDebug(OMX_U32 size, OMX_U32* phyAddr, const char* file, OMX_U32 line) {
  OMX_U32 rounded = Round16(size);
  void* p = OSHEAP_AllocPhysDebug(rounded, phyAddr, file, static_cast<int>(line));
  if (p != nullptr) std::memset(p, 0, rounded);
  return p;
}

void OMX_OSAL_FreePhysDebug(OMX_PTR pAddr, OMX_PTR /*vAddr*/, const char* file, OMX_U32 line) {
  OSHEAP_FreePhysDebug(pAddr, file, static_cast<int>(line));
}
