// Memory map object: the host memory behind the platform's regions and the
// conversion between host pointers and target addresses.
//
// The heap window and the small-block zone are each one anonymous host
// mapping, reserved (not committed: pages are taken as they are touched) the
// first time OemMemMapInit runs. Attached objects are statically placed host
// objects given a target address inside APP_ZI. All state is in static
// tables; nothing here runs from a static constructor.
#include "OemMemMap.h"

#include <sys/mman.h>

#include <cstdint>

namespace {

struct MemMapRegion {
  UINT32 targetBase;
  UINT32 size;
  UINT32 hostSkew;  // bytes between the mapping's start and the host base
  UINT8* host;      // host base; NULL until reserved
};

MemMapRegion gMemMapRegions[MEMMAP_REGION_COUNT] = {
    {NIMB_HEAP_START_ADDR, NIMB_HEAP_END_ADDR - NIMB_HEAP_START_ADDR, 0, nullptr},
    {NIMB_SEG_HEAP_START_ADDR, NIMB_SEG_HEAP_SIZE, MEMMAP_SEG_HEAP_HOST_SKEW, nullptr},
    {APP_ZI_START_ADDR, APP_ZI_END_ADDR - APP_ZI_START_ADDR, 0, nullptr},
};

// Objects attached to APP_ZI: their own host memory, not the region's.
constexpr int MEMMAP_ATTACH_MAX = 8;
struct MemMapAttachment {
  UINT32 target;
  UINT32 size;
  UINT8* host;
};
MemMapAttachment gMemMapAttach[MEMMAP_ATTACH_MAX];
int gMemMapAttachCount;

BOOL ReserveRegion(MemMapRegion& r) {
  if (r.host != nullptr) return TRUE;
  size_t len = (size_t)r.size + r.hostSkew;
  void* p = mmap(nullptr, len, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE,
                 -1, 0);
  if (p == MAP_FAILED) return FALSE;
  r.host = static_cast<UINT8*>(p) + r.hostSkew;
  return TRUE;
}

}  // namespace

BOOL OemMemMapInit() {
  // APP_ZI holds only attached objects: its own memory is never reserved.
  return ReserveRegion(gMemMapRegions[MEMMAP_REGION_NIMB_HEAP]) &&
         ReserveRegion(gMemMapRegions[MEMMAP_REGION_NIMB_SEG_HEAP]);
}

void* OemMemMapHostBase(OemMemMapRegion region) {
  if (region < 0 || region >= MEMMAP_REGION_COUNT) return nullptr;
  return gMemMapRegions[region].host;
}

UINT32 OemMemMapTargetBase(OemMemMapRegion region) {
  if (region < 0 || region >= MEMMAP_REGION_COUNT) return 0;
  return gMemMapRegions[region].targetBase;
}

UINT32 OemMemMapSize(OemMemMapRegion region) {
  if (region < 0 || region >= MEMMAP_REGION_COUNT) return 0;
  return gMemMapRegions[region].size;
}

BOOL OemMemMapAttach(UINT32 target, void* host, UINT32 size) {
  if (host == nullptr || size == 0) return FALSE;
  if (target < APP_ZI_START_ADDR || target >= APP_ZI_END_ADDR || size > APP_ZI_END_ADDR - target)
    return FALSE;
  for (int i = 0; i < gMemMapAttachCount; ++i) {
    const MemMapAttachment& a = gMemMapAttach[i];
    if (a.target == target && a.host == host && a.size == size) return TRUE;  // again
    if (target < a.target + a.size && a.target < target + size) return FALSE;
  }
  if (gMemMapAttachCount >= MEMMAP_ATTACH_MAX) return FALSE;
  gMemMapAttach[gMemMapAttachCount++] = {target, size, static_cast<UINT8*>(host)};
  return TRUE;
}

void* OemMemMapToHost(UINT32 target) {
  for (int i = 0; i < MEMMAP_REGION_COUNT; ++i) {
    const MemMapRegion& r = gMemMapRegions[i];
    if (r.host != nullptr && target - r.targetBase < r.size)
      return r.host + (target - r.targetBase);
  }
  for (int i = 0; i < gMemMapAttachCount; ++i) {
    const MemMapAttachment& a = gMemMapAttach[i];
    if (target - a.target < a.size) return a.host + (target - a.target);
  }
  return nullptr;
}

UINT32 OemMemMapToTarget(const void* host) {
  uintptr_t h = reinterpret_cast<uintptr_t>(host);
  for (int i = 0; i < MEMMAP_REGION_COUNT; ++i) {
    const MemMapRegion& r = gMemMapRegions[i];
    uintptr_t base = reinterpret_cast<uintptr_t>(r.host);
    if (r.host != nullptr && h - base < r.size) return r.targetBase + (UINT32)(h - base);
  }
  for (int i = 0; i < gMemMapAttachCount; ++i) {
    const MemMapAttachment& a = gMemMapAttach[i];
    uintptr_t base = reinterpret_cast<uintptr_t>(a.host);
    if (h - base < a.size) return a.target + (UINT32)(h - base);
  }
  return 0;
}

BOOL OemDevCpuIsPhysicalAddr(UINT32 addr) {
  return addr >= SDRAM_START_ADDR && addr < SDRAM_END_ADDR ? TRUE : FALSE;
}
