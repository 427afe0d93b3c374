// The image windows read through the CPU (see LfsImageWindow.h): loads of
// the CPU model, which fault absent pages into the demand pager's slots,
// and in-place views of ranges that are present as a whole.
//
// Relies on the CPU port, the memory map (windows' host memory), the
// demand pager's statistics and the image file system's window bases.
#include "LfsImageWindow.h"

#include "LfsFileSys.h"
#include "MmuPaging.h"
#include "OemCpu.h"
#include "OemMemMap.h"

namespace {

struct LfsWindow {
  UINT32 base;
  UINT32 size;
};

// In address order; each window ends where the next begins, the last at
// the end of the paged range.
constexpr LfsWindow kWindows[] = {
    {LFS_VOL1_BASE_ADDR, LFS_VOL2_BASE_ADDR - LFS_VOL1_BASE_ADDR},
    {LFS_VOL2_BASE_ADDR, LFS_VOL0_BASE_ADDR - LFS_VOL2_BASE_ADDR},
    {LFS_VOL0_BASE_ADDR, MMU_DATA_WINDOW_END_ADDR - LFS_VOL0_BASE_ADDR},
};

BOOL InOneWindow(UINT32 uAddr, UINT32 uLen) {
  for (const LfsWindow& w : kWindows)
    if (uAddr - w.base < w.size) return uLen <= w.size - (uAddr - w.base) ? TRUE : FALSE;
  return FALSE;
}

const UINT8* MapInMemory(UINT32 uAddr, UINT32 uLen) {
  const UINT8* first = static_cast<const UINT8*>(OemMemMapToHost(uAddr));
  if (first == nullptr) return nullptr;
  if (uLen == 0) return first;
  if (uAddr > 0xFFFFFFFFu - (uLen - 1)) return nullptr;
  const UINT8* last = static_cast<const UINT8*>(OemMemMapToHost(uAddr + (uLen - 1)));
  // Both ends in one region: the host block of a region is contiguous.
  if (last == nullptr || last - first != (ptrdiff_t)(uLen - 1)) return nullptr;
  return first;
}

}  // namespace

UINT32 LfsWindowSize(UINT32 uBase) {
  for (const LfsWindow& w : kWindows)
    if (w.base == uBase) return w.size;
  return 0;
}

BOOL LfsWindowRead(UINT32 uAddr, void* pDst, UINT32 uLen) {
  if (uLen == 0) return TRUE;
  if (pDst == nullptr || uAddr > 0xFFFFFFFFu - (uLen - 1)) return FALSE;
  return OemCpuLoad(uAddr, pDst, uLen) ? TRUE : FALSE;
}

const UINT8* LfsWindowMap(UINT32 uAddr, UINT32 uLen, BOOL* pbReadable) {
  if (pbReadable != nullptr) *pbReadable = FALSE;
  if (!InOneWindow(uAddr, uLen)) {
    const UINT8* p = MapInMemory(uAddr, uLen);
    if (pbReadable != nullptr) *pbReadable = p != nullptr;
    return p;
  }
  if (pbReadable != nullptr) *pbReadable = TRUE;
  if (uLen == 0) return static_cast<const UINT8*>(OemMemMapToHost(uAddr));
  const UINT32 first = uAddr & ~(LFS_WINDOW_PAGE_SIZE - 1);
  const UINT32 last = (uAddr + (uLen - 1)) & ~(LFS_WINDOW_PAGE_SIZE - 1);
  // Touch every page through the CPU, then make sure none was evicted by a
  // later one (pages of one colour compete for a quarter of the buffer).
  for (UINT32 p = first;; p += LFS_WINDOW_PAGE_SIZE) {
    UINT8 b;
    if (!OemCpuLoad(p == first ? uAddr : p, &b, 1)) {
      if (pbReadable != nullptr) *pbReadable = FALSE;
      return nullptr;
    }
    if (p == last) break;
  }
  for (UINT32 p = first;; p += LFS_WINDOW_PAGE_SIZE) {
    if (!OemMemMapWindowPageMapped(p)) return nullptr;
    if (p == last) break;
  }
  return static_cast<const UINT8*>(OemMemMapToHost(uAddr));
}

UINT32 LfsWindowFillCount() { return guDataPagingCount; }
