// Tests of the image file system's services under the IMRC decompressors on
// the board's NAND: the 6 KB read cache (hits, partial hits, bypass, failed
// reads), the stack of four static buffers with its heap fall-back and its
// report lines, and both images decompressed from their flash addresses.
#include <gtest/gtest.h>

#include <cstring>

#include "Capture.h"
#include "DaderCodec.h"
#include "DaderImagePriv.h"
#include "DaderPack.h"
#include "DaderTestEnv.h"
#include "Harness.h"
#include "MemMgr.h"
#include "NandFlash.h"

using daderpack::Bytes;
using dadertest::FlashBoard;
using dadertest::RunPlatform;
using dadertest::WriteFlash;

namespace {

DaderIoStats Stats(BOOL resource = FALSE) {
  DaderIoStats s{};
  _DaderIoGetStats(resource, &s);
  return s;
}

bool LineSeen(const std::string& needle) {
  for (const auto& l : capture::DebugLinesOf(MID_FILEMGR))
    if (l.message.find(needle) != std::string::npos) return true;
  return false;
}

void EnableFileMgrLines() {
  gSysDebugConfig.diagnoseInfo[MID_FILEMGR].debugCases = 0xFFFF;
  _SysSetDebugLevel(SYS_DEBUG_LEVEL_HIGH);
}

}  // namespace

TEST_F(FlashBoard, ReadCacheServesHitsAndBypassesLongReads) {
  const UINT32 base = 0x2F00000;
  const Bytes pattern = daderpack::Random(32768, 41);
  WriteFlash(base, pattern);
  struct Step {
    const char* name;
    UINT32 offset, length;
    UINT32 flashReads;  // reads that reach the flash
    UINT32 hits;
  } steps[] = {
      {"miss fills the cache at the 2048 boundary", 2048 + 10, 100, 1, 0},
      {"inside the window", 2048 + 4000, 2000, 0, 1},
      {"starts inside, ends beyond: cached head and a refill", 2048 + 6000, 300, 1, 1},
      {"the refilled window", 8192 + 100, 50, 0, 1},
      {"longer than 4096 bypasses", 0, 5000, 1, 0},
      {"the cache survived the bypass", 8192 + 200, 10, 0, 1},
      {"a miss elsewhere", 20000, 4096, 1, 0},
  };
  for (const Step& s : steps) {
    DaderIoStats before = Stats();
    Bytes out(s.length);
    ASSERT_EQ(DaderFlashRead(out.data(), base + s.offset, s.length), (INT32)s.length) << s.name;
    EXPECT_TRUE(std::equal(out.begin(), out.end(), pattern.begin() + s.offset)) << s.name;
    DaderIoStats after = Stats();
    EXPECT_EQ(after.flashReads - before.flashReads, s.flashReads) << s.name;
    EXPECT_EQ(after.readHits - before.readHits, s.hits) << s.name;
    EXPECT_EQ(after.readRequests - before.readRequests, 1u) << s.name;
  }
  EXPECT_EQ(DaderFlashReadRequestCount(), (UINT32)std::size(steps));
  EXPECT_EQ(DaderFlashReadHitCount(), 4u);
  // The resource image's cache is its own.
  EXPECT_EQ(Stats(TRUE).readRequests, 0u);
}

TEST_F(FlashBoard, FailedFlashReadIsAFailure) {
  Bytes out(512);
  EXPECT_EQ(DaderFlashRead(out.data(), 0xFFFFF000, 512), -1);
  EXPECT_EQ(DaderVAviv_Read_Nand(0x10000000 - 256, out.data(), 512), -1);
}

TEST_F(FlashBoard, StaticBuffersAreAStackWithAHeapFallBack) {
  capture::ExpectReports(ASSERTION_REQUIRE, "s.used[i]");
  RunPlatform([] {
    EnableFileMgrLines();
    void* a = DaderMemAlloc(5120);
    void* b = DaderMemAlloc(100);
    EXPECT_EQ(Stats().slotDepth, 2u);
    void* big = DaderMemAlloc(5121);  // too large: heap
    EXPECT_TRUE(
        LineSeen("RerovurMemAlloc : MemMgr Heap usage in Rerovur detected, size(5121), depth(2)"));
    void* c = DaderMemAlloc(10);
    void* d = DaderMemAlloc(10);
    EXPECT_EQ(Stats().slotDepth, 4u);
    void* e = DaderMemAlloc(10);  // stack full: heap
    EXPECT_EQ(Stats().heapAllocs, 2u);
    for (void* p : {a, b, c, d}) ASSERT_NE(p, nullptr);
    std::memset(a, 1, 5120);  // the whole slot is the caller's
    DaderMemFree(e);
    DaderMemFree(big);
    EXPECT_TRUE(LineSeen("RerovurMemFree : MemMgr Heap usage in Rerovur detected"));
    DaderMemFree(d);
    DaderMemFree(c);
    // Freed out of order: the depth falls to 1 while slot 1 is still held,
    // so the next block is reported and comes from the heap.
    DaderMemFree(a);
    capture::Reset();
    void* f = DaderMemAlloc(10);
    EXPECT_TRUE(LineSeen("RerovurMemAlloc : twist allocation detected, size(10), depth(1)"));
    EXPECT_NE(f, b);
    DaderMemFree(f);
    DaderMemFree(b);
    EXPECT_EQ(Stats().slotDepth, 0u);
    // A buffer given back twice is reported and leaves the stack alone.
    capture::ExpectReports(ASSERTION_REQUIRE, "used[i]");
    void* g = DaderMemAlloc(10);
    void* h = DaderMemAlloc(10);
    DaderMemFree(h);
    DaderMemFree(h);
    EXPECT_EQ(capture::ReportsOfKind(ASSERTION_REQUIRE).size(), 1u);
    EXPECT_EQ(Stats().slotDepth, 1u);
    DaderMemFree(g);
    // The resource image's buffers are separate.
    void* r = DaderVAviv_MemAlloc(10);
    EXPECT_EQ(Stats(TRUE).slotDepth, 1u);
    EXPECT_EQ(Stats().slotDepth, 0u);
    DaderVAviv_MemFree(r);
  });
}

TEST_F(FlashBoard, DataImageFromItsFlashAddress) {
  const Bytes data = daderpack::CodeLike(6 * 4096 + 300, 43);
  WriteFlash(DADER_DATA_IMAGE_FLASH_ADDR, daderpack::PackImrc(data, daderpack::ImrcParams()));
  RunPlatform([&] {
    EnableFileMgrLines();
    TASK_ASSERT(ASSERT_EQ(DaderDataDecompInit(DADER_DATA_IMAGE_FLASH_ADDR), 1));
    EXPECT_EQ(Stats().slotDepth, 2u);  // the two tables
    // The demand pager's request: one aligned page, a page across two blocks.
    for (UINT32 off : {0u, 4096u, 5u * 4096u, 100u, 6u * 4096u}) {
      Bytes out(4096, 0xCD);
      INT32 got = DaderDataDecompress(DADER_DATA_IMAGE_FLASH_ADDR + off, 4096, out.data());
      UINT32 want = std::min<UINT32>(4096, (UINT32)data.size() - off);
      TASK_ASSERT(ASSERT_EQ(got, (INT32)want) << off);
      EXPECT_TRUE(std::equal(out.begin(), out.begin() + want, data.begin() + off)) << off;
      EXPECT_EQ(Stats().slotDepth, 2u) << off;
    }
    EXPECT_GT(DaderFlashReadHitCount(), 0u);
    EXPECT_EQ(DaderDataDecompShutdown(), 1);
    EXPECT_EQ(Stats().slotDepth, 0u);
  });
}

TEST_F(FlashBoard, ResourceImageFromItsFlashAddress) {
  const Bytes data = daderpack::CodeLike(4 * 4096, 45);
  WriteFlash(DADER_RESOURCE_IMAGE_FLASH_ADDR,
             daderpack::PackImrc(data, daderpack::ResourceParams()));
  RunPlatform([&] {
    TASK_ASSERT(ASSERT_EQ(DaderDataDecompInit(DADER_RESOURCE_IMAGE_FLASH_ADDR), -1));
    TASK_ASSERT(ASSERT_EQ(DaderVAvivR_DecompInit(DADER_RESOURCE_IMAGE_FLASH_ADDR), 1));
    Bytes out(8192);
    EXPECT_EQ(DaderVAvivR_Decompress(DADER_RESOURCE_IMAGE_FLASH_ADDR + 4096, 8192, out.data()),
              8192);
    EXPECT_TRUE(std::equal(out.begin(), out.end(), data.begin() + 4096));
    Bytes all(data.size());
    EXPECT_EQ(
        DaderVAvivR_Decomp_Buf(DADER_RESOURCE_IMAGE_FLASH_ADDR, all.data(), (UINT32)all.size()),
        (INT32)data.size());
    EXPECT_EQ(all, data);
    EXPECT_EQ(Stats(TRUE).slotDepth, 2u);  // only the open image's tables
    EXPECT_EQ(Stats().readRequests, 1u);   // only the data instance's refused header read
    DaderVAvivR_DecompShutdown();
  });
}
