// Tests of the image decompressors' platform services as the demand pager
// uses them: the read cache's statistics (requests, full and partial hits,
// large direct reads, misses, bytes requested and read), the resource set's
// argument order and its count of failed flash reads, fill, copy and sleep,
// the buffer stack used last in, first out, and copy and fill checked
// against the heap block of their destination.
#include <gtest/gtest.h>

#include <cstring>

#include "AcString.h"
#include "Capture.h"
#include "DaderCodec.h"
#include "DaderImagePriv.h"
#include "DaderPack.h"
#include "DaderTestEnv.h"
#include "MemMgr.h"

using daderpack::Bytes;
using dadertest::FlashBoard;
using dadertest::RunPlatform;
using dadertest::WriteFlash;

TEST_F(FlashBoard, CacheStatisticsCountEveryKindOfRequest) {
  const UINT32 base = 0x2F00000;
  const Bytes pattern = daderpack::Random(32768, 61);
  WriteFlash(base, pattern);
  RunPlatform([&] {
    UINT8 out[5000];
    // Two 4-byte header reads: one 6,144-byte load, the second a full hit.
    ASSERT_EQ(DaderFlashRead(out, base + 8, 4), 4);
    ASSERT_EQ(DaderFlashRead(out + 4, base + 12, 4), 4);
    EXPECT_EQ(0, std::memcmp(out, pattern.data() + 8, 8));
    EXPECT_EQ(uDataRequestCount, 2u);
    EXPECT_EQ(uDataNoCacheCount, 1u);
    EXPECT_EQ(uDataFullCacheHit, 1u);
    EXPECT_EQ(lluDataLoadActualTotal, 6144u);
    EXPECT_EQ(lluDataLoadRequestTotal, 2u * 2048);
    EXPECT_EQ(uCachedFlashAddress, base);
    // 100 bytes starting 50 before the window's end: 50 from the cache, the
    // window reloaded at the next 2,048 boundary, the other 50 from it.
    ASSERT_EQ(DaderFlashRead(out, base + 6144 - 50, 100), 100);
    EXPECT_EQ(0, std::memcmp(out, pattern.data() + 6144 - 50, 100));
    EXPECT_EQ(uDataPartialCacheHit, 1u);
    EXPECT_EQ(uCachedFlashAddress, base + 6144);
    EXPECT_EQ(lluDataLoadActualTotal, 2u * 6144);
    // 5,000 bytes go straight to flash and leave the window as it is.
    ASSERT_EQ(DaderFlashRead(out, base + 100, 5000), 5000);
    EXPECT_EQ(0, std::memcmp(out, pattern.data() + 100, 5000));
    EXPECT_EQ(uDataNonCompRequest, 1u);
    EXPECT_EQ(uCachedFlashAddress, base + 6144);
    EXPECT_EQ(lluDataLoadActualTotal, 2u * 6144 + 3 * 2048);
    EXPECT_EQ(uDataRequestCount, 4u);
    EXPECT_EQ(std::memcmp(gpCachedFlashBuf, pattern.data() + 6144, 6144), 0);
    // The resource set counted nothing.
    EXPECT_EQ(uVAvivRDataRequestCount, 0u);
    DaderIoStats s{};
    _DaderIoGetStats(FALSE, &s);
    EXPECT_EQ(s.fullHits, 1u);
    EXPECT_EQ(s.partialHits, 1u);
    EXPECT_EQ(s.nonCompReads, 1u);
    EXPECT_EQ(s.misses, 1u);
    EXPECT_EQ(s.flashReads, 3u);
  });
}

TEST_F(FlashBoard, ResourceSetTakesTheAddressFirstAndCountsFailedReads) {
  const UINT32 base = DADER_RESOURCE_IMAGE_FLASH_ADDR;
  const Bytes pattern = daderpack::Random(8192, 62);
  WriteFlash(base, pattern);
  RunPlatform([&] {
    gSysDebugConfig.diagnoseInfo[MID_FILEMGR].debugCases = 0xFFFF;
    _SysSetDebugLevel(SYS_DEBUG_LEVEL_HIGH);
    UINT8 out[512];
    ASSERT_EQ(DaderVAviv_Read_Nand(base + 16, out, 64), 64);
    EXPECT_EQ(0, std::memcmp(out, pattern.data() + 16, 64));
    ASSERT_EQ(__DaderVAviv_Read_Nand(out, base + 100, 8), 8);
    EXPECT_EQ(uVAvivRDataFullCacheHit, 1u);
    EXPECT_EQ(uVAvivRCachedFlashAddress, base);
    // Across the end of the device: the load fails, then the direct read.
    EXPECT_EQ(DaderVAviv_Read_Nand(0x10000000u - 256, out, 512), -1);
    EXPECT_EQ(uVAvivRFlashReadDataError, 2u);
    bool seen = false;
    for (const auto& l : capture::DebugLinesOf(MID_FILEMGR))
      seen |= l.message.find("__DaderVAviv_Read_Nand :  Flash_Read_Data failed.") == 0;
    EXPECT_TRUE(seen);
    // Fill, copy and sleep.
    UINT8 buf[16];
    EXPECT_EQ(DaderVAviv_Memset(buf, 0x5A, sizeof buf), buf);
    EXPECT_EQ(buf[15], 0x5A);
    EXPECT_EQ(DaderMemset(buf, 0, 8), buf);
    EXPECT_EQ(buf[7], 0);
    EXPECT_EQ(buf[8], 0x5A);
    DaderVAviv_Memcpy(buf, pattern.data(), 4);
    EXPECT_EQ(0, std::memcmp(buf, pattern.data(), 4));
    EXPECT_EQ(DaderVAviv_Sleep(25), 25u);
  });
}

TEST_F(FlashBoard, FiveNestedAllocationsUseTheFourBuffersThenTheHeap) {
  RunPlatform([] {
    gSysDebugConfig.diagnoseInfo[MID_FILEMGR].debugCases = 0xFFFF;
    _SysSetDebugLevel(SYS_DEBUG_LEVEL_HIGH);
    void* p[5];
    for (int i = 0; i < 5; ++i) p[i] = DaderVAviv_MemAlloc(1000);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(p[i], ppDaderVavivRAllocBuf[i]) << i;
    EXPECT_EQ(DaderVavivRMemAllocDepth, 4u);
    bool heapLine = false;
    for (const auto& l : capture::DebugLinesOf(MID_FILEMGR))
      heapLine |= l.message ==
                  "RerovurMemAlloc : MemMgr Heap usage in Rerovur detected, size(1000), depth(4)\n";
    EXPECT_TRUE(heapLine);
    for (int i = 4; i >= 0; --i) DaderVAviv_MemFree(p[i]);
    EXPECT_EQ(DaderVavivRMemAllocDepth, 0u);
    for (BOOL used : bDaderVavivRAllocUsed) EXPECT_FALSE(used);
  });
}

namespace {

// A heap block of 32 bytes as the lookup reports it, inside a larger array
// so that a copy the check lets through stays in bounds.
constexpr ULONG kOutputBlockSize = 32;
alignas(16) UINT8 gOutputBlock[64];

BOOL OutputBlockLookup(const void* p, ULONG* start, ULONG* size) {
  auto a = reinterpret_cast<ULONG>(p);
  auto s = reinterpret_cast<ULONG>(gOutputBlock);
  if (a < s || a >= s + kOutputBlockSize) return FALSE;
  *start = s;
  *size = kOutputBlockSize;
  return TRUE;
}

}  // namespace

TEST_F(FlashBoard, CopyAndFillPastTheDestinationsHeapBlockAreRefused) {
  capture::ExpectReports(ASSERTION_REQUIRE, "((chunkStart+chunkSize) >= ((ULONG)pDest+length))");
  capture::ExpectReports(ASSERTION_REQUIRE, "((chunkStart+chunkSize) >= ((ULONG)pMem+length))");
  RunPlatform([] {
    _SysSetDebugLevel(SYS_DEBUG_LEVEL_HIGH);
    _AcSetHeapBlockLookup(OutputBlockLookup);
    std::memset(gOutputBlock, 0x11, sizeof gOutputBlock);
    UINT8 src[24];
    for (int i = 0; i < 24; ++i) src[i] = (UINT8)(i + 1);
    UINT8* dest = gOutputBlock + 24;  // 8 bytes left in the block
    DaderMemcpy(dest, src, 8);
    EXPECT_EQ(dest[7], 8);
    DaderMemcpy(dest, src + 8, 9);
    DaderVAviv_Memcpy(dest, src + 8, 9);
    DaderMemset(dest, 0, 9);
    DaderVAviv_Memset(dest, 0, 9);
    _AcSetHeapBlockLookup(nullptr);
    EXPECT_EQ(0, std::memcmp(dest, src, 8));  // nothing written by the refused calls
    EXPECT_EQ(capture::Reports().size(), 4u);
  });
}
