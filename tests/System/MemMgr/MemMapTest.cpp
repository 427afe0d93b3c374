// The memory map as the heaps use it: regions reserved in host memory,
// conversion between host pointers and target addresses both ways, objects
// attached to APP_ZI, pages given back to the host, and the identity-mapped
// SDRAM range.
#include <gtest/gtest.h>

#include <cstring>

#include "OemMemMap.h"

namespace {

TEST(MemMap, RegionsConvertBothWays) {
  ASSERT_TRUE(OemMemMapInit());
  ASSERT_TRUE(OemMemMapInit());  // once reserved, later calls only answer
  const struct {
    OemMemMapRegion region;
    UINT32 base, size;
  } cases[] = {{MEMMAP_REGION_NIMB_HEAP, 0x83900000u, 0x4400000u},
               {MEMMAP_REGION_NIMB_SEG_HEAP, 0x87D00000u, 0x2E1000u}};
  for (const auto& c : cases) {
    UINT8* host = static_cast<UINT8*>(OemMemMapHostBase(c.region));
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(OemMemMapTargetBase(c.region), c.base);
    EXPECT_EQ(OemMemMapSize(c.region), c.size);
    EXPECT_EQ(OemMemMapToTarget(host), c.base);
    EXPECT_EQ(OemMemMapToTarget(host + c.size - 1), c.base + c.size - 1);
    EXPECT_EQ(OemMemMapToHost(c.base + 0x1234), host + 0x1234);
    host[c.size - 1] = 0x5A;  // the memory is there
  }
  // The zone's host base is 4 bytes past a 16-byte boundary (see the header).
  EXPECT_EQ(reinterpret_cast<uintptr_t>(OemMemMapHostBase(MEMMAP_REGION_NIMB_SEG_HEAP)) % 16, 4u);
  EXPECT_EQ(OemMemMapToHost(0x87FE1000u), nullptr);
  EXPECT_EQ(OemMemMapToHost(0x838FFFFFu), nullptr);
  int local = 0;
  EXPECT_EQ(OemMemMapToTarget(&local), 0u);
}

TEST(MemMap, AttachedObjectsGetTargetAddressesInAppZi) {
  static UINT32 object[16];
  static UINT32 other[4];
  EXPECT_TRUE(OemMemMapAttach(0x81C10000u, object, sizeof object));
  EXPECT_TRUE(OemMemMapAttach(0x81C10000u, object, sizeof object));  // the same again
  EXPECT_FALSE(OemMemMapAttach(0x81C10020u, other, sizeof other));   // overlaps
  EXPECT_FALSE(OemMemMapAttach(0x81000000u, other, sizeof other));   // not APP_ZI
  EXPECT_FALSE(OemMemMapAttach(0x827FFFF8u, other, sizeof other));   // runs past its end
  EXPECT_EQ(OemMemMapToTarget(&object[3]), 0x81C1000Cu);
  EXPECT_EQ(OemMemMapToHost(0x81C1000Cu), &object[3]);
  EXPECT_EQ(OemMemMapToHost(0x81C10040u), nullptr);
}

// A discarded range gives its whole pages back: they read as zero, bytes of
// the partial pages at either end keep their values; in both kinds of
// region the heaps use (the heap's memfd, the zone's anonymous memory).
TEST(MemMap, DiscardGivesWholePagesBackAndKeepsTheEnds) {
  ASSERT_TRUE(OemMemMapInit());
  for (OemMemMapRegion region : {MEMMAP_REGION_NIMB_HEAP, MEMMAP_REGION_NIMB_SEG_HEAP}) {
    SCOPED_TRACE(OemMemMapName(region));
    UINT8* host = static_cast<UINT8*>(OemMemMapHostBase(region));
    ASSERT_NE(host, nullptr);
    // Three pages and a bit, starting 100 bytes into a page.
    UINT8* base = host + MEMMAP_PAGE_SIZE - reinterpret_cast<uintptr_t>(host) % MEMMAP_PAGE_SIZE;
    UINT8* from = base + 100;
    const UINT32 len = 3 * MEMMAP_PAGE_SIZE;
    memset(base, 0x6C, 5 * MEMMAP_PAGE_SIZE);
    EXPECT_TRUE(OemMemMapDiscard(from, len));
    for (UINT32 i = 0; i < 5 * MEMMAP_PAGE_SIZE; ++i) {
      bool given = i >= MEMMAP_PAGE_SIZE && i < 3 * MEMMAP_PAGE_SIZE;  // the whole pages
      ASSERT_EQ(base[i], given ? 0 : 0x6C) << i;
    }
    EXPECT_TRUE(OemMemMapDiscard(from, 100));  // no whole page inside: nothing to do
    EXPECT_EQ(from[0], 0x6C);
  }
  int local[2048];
  EXPECT_FALSE(OemMemMapDiscard(local, sizeof local));  // not memory of a region
}

TEST(MemMap, PhysicalAddressRange) {
  const struct {
    UINT32 addr;
    BOOL physical;
  } cases[] = {
      {0x87FFFFFFu, TRUE}, {0x80000000u, TRUE}, {0x88000000u, FALSE}, {0x7FFFFFFFu, FALSE}};
  for (const auto& c : cases)
    EXPECT_EQ(OemDevCpuIsPhysicalAddr(c.addr), c.physical) << std::hex << c.addr;
}

}  // namespace
