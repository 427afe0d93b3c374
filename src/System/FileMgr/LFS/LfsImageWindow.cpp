// Host stand-in of the demand-paged image windows (see LfsImageWindow.h):
// one reserved block of host memory per window, a bit per page that says
// whether the page has been filled, and the page filler that picks the
// page's source by the paging service's rule.
//
// Relies on the image decompressors and the uncompressed lengths the image
// file system keeps (gLfsCompInfo, gLfsRCSCompInfo), the raw NAND access
// (Flash_Read_Data and the flash mutex), the memory map for addresses
// outside the windows, and the host's mmap for the windows' memory.
#include "LfsImageWindow.h"

#include <sys/mman.h>

#include <cstring>

#include "DaderCodec.h"
#include "LfsFileSys.h"
#include "NandFlash.h"
#include "OemMemMap.h"

namespace {

constexpr UINT32 kDbgErr = SYS_DEBUG_CODE(DEBUG_ERR, MID_FILEMGR);

struct LfsWindow {
  UINT32 base;
  UINT32 size;
};

// In address order; each window ends where the next begins, the last at
// the end of the paged range.
constexpr LfsWindow kWindows[] = {
    {LFS_VOL1_BASE_ADDR, LFS_VOL2_BASE_ADDR - LFS_VOL1_BASE_ADDR},
    {LFS_VOL2_BASE_ADDR, LFS_VOL0_BASE_ADDR - LFS_VOL2_BASE_ADDR},
    {LFS_VOL0_BASE_ADDR, 0xFA400000u - LFS_VOL0_BASE_ADDR},
};
constexpr int kWindowCount = sizeof(kWindows) / sizeof(kWindows[0]);
constexpr UINT32 kMaxPages = (0xFA400000u - LFS_VOL0_BASE_ADDR) / LFS_WINDOW_PAGE_SIZE;

UINT8* gWindowHost[kWindowCount];
UINT32 gPresent[kWindowCount][(kMaxPages + 31) / 32];
UINT32 gFillCount;

int WindowOf(UINT32 uAddr) {
  for (int w = 0; w < kWindowCount; ++w)
    if (uAddr >= kWindows[w].base && uAddr - kWindows[w].base < kWindows[w].size) return w;
  return -1;
}

BOOL Reserve(int w) {
  if (gWindowHost[w] != NULL) return TRUE;
  void* p = mmap(NULL, kWindows[w].size, PROT_READ | PROT_WRITE,
                 MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (p == MAP_FAILED) {
    SysDebugPrintf(kDbgErr, "LfsWindowMap : cannot reserve window at 0x%08x\n", kWindows[w].base);
    return FALSE;
  }
  gWindowHost[w] = static_cast<UINT8*>(p);
  return TRUE;
}

// Fills one page from its source; TRUE when the page holds its bytes.
BOOL FillPage(UINT32 uPageAddr, UINT8* pHost) {
  const UINT32 uSource = uPageAddr - LFS_WINDOW_FLASH_OFFSET;
  INT32 n = 0;
  FlashAcquireMutex();
  if (uSource >= LFS_DATA_COMP_FLASH_ADDR &&
      uSource - LFS_DATA_COMP_FLASH_ADDR < gLfsCompInfo.org_length) {
    n = DaderDataDecompress(uSource, LFS_WINDOW_PAGE_SIZE, pHost);
  } else if (uSource >= LFS_WINDOW_RSRC_SOURCE &&
             uSource - LFS_WINDOW_RSRC_SOURCE < gLfsRCSCompInfo.org_length) {
    n = DaderVAvivR_Decompress(uSource + LFS_WINDOW_RSRC_FLASH_SHIFT, LFS_WINDOW_PAGE_SIZE, pHost);
  } else {
    n = Flash_Read_Data(pHost, uSource, LFS_WINDOW_PAGE_SIZE) == FLASH_OK
            ? (INT32)LFS_WINDOW_PAGE_SIZE
            : -1;
  }
  FlashReleaseMutex();
  if (n < 0) {
    SysDebugPrintf(kDbgErr, "LfsWindowMap : page 0x%08x (source 0x%08x) cannot be filled\n",
                   uPageAddr, uSource);
    return FALSE;
  }
  // A page past the end of a compressed image is filled as far as the image
  // reaches; the rest reads as zero.
  if ((UINT32)n < LFS_WINDOW_PAGE_SIZE) memset(pHost + n, 0, LFS_WINDOW_PAGE_SIZE - (UINT32)n);
  gFillCount++;
  return TRUE;
}

const UINT8* MapInMemory(UINT32 uAddr, UINT32 uLen) {
  const UINT8* first = static_cast<const UINT8*>(OemMemMapToHost(uAddr));
  if (first == NULL) return NULL;
  if (uLen == 0) return first;
  if (uAddr > 0xFFFFFFFFu - (uLen - 1)) return NULL;
  const UINT8* last = static_cast<const UINT8*>(OemMemMapToHost(uAddr + (uLen - 1)));
  // Both ends in one region: the host block of a region is contiguous.
  if (last == NULL || last - first != (ptrdiff_t)(uLen - 1)) return NULL;
  return first;
}

}  // namespace

UINT32 LfsWindowSize(UINT32 uBase) {
  for (const LfsWindow& w : kWindows)
    if (w.base == uBase) return w.size;
  return 0;
}

const UINT8* LfsWindowMap(UINT32 uAddr, UINT32 uLen) {
  const int w = WindowOf(uAddr);
  if (w < 0) return MapInMemory(uAddr, uLen);
  const UINT32 uOff = uAddr - kWindows[w].base;
  if (uLen > kWindows[w].size - uOff) return NULL;
  if (!Reserve(w)) return NULL;
  if (uLen > 0) {
    const UINT32 first = uOff / LFS_WINDOW_PAGE_SIZE;
    const UINT32 last = (uOff + uLen - 1) / LFS_WINDOW_PAGE_SIZE;
    for (UINT32 p = first; p <= last; ++p) {
      UINT32& word = gPresent[w][p / 32];
      const UINT32 bit = 1u << (p % 32);
      if (word & bit) continue;
      if (!FillPage(kWindows[w].base + p * LFS_WINDOW_PAGE_SIZE,
                    gWindowHost[w] + (size_t)p * LFS_WINDOW_PAGE_SIZE))
        return NULL;
      word |= bit;
    }
  }
  return gWindowHost[w] + uOff;
}

void LfsWindowDropPages() { memset(gPresent, 0, sizeof(gPresent)); }

UINT32 LfsWindowFillCount() { return gFillCount; }
