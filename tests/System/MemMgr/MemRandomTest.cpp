// Randomised allocate / free / reallocate sequences checked against a
// reference model: blocks never overlap, contents survive until freed or
// reallocated, nothing is lost once everything is freed, and the heap's own
// consistency walk stays clean.
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "MemFixture.h"

namespace {

struct Live {
  size_t size;
  UINT8 fill;
};

class MemRandomTest : public MemTest, public ::testing::WithParamInterface<unsigned> {
 protected:
  std::map<uintptr_t, Live> live_;  // user pointer -> block

  // The new block [p, p+n) overlaps no live block.
  void ExpectNoOverlap(const UINT8* p, size_t n) {
    uintptr_t a = reinterpret_cast<uintptr_t>(p);
    auto next = live_.lower_bound(a);
    if (next != live_.end()) {
      ASSERT_GE(next->first, a + (n ? n : 1)) << "overlaps the next block";
    }
    if (next != live_.begin()) {
      auto prev = std::prev(next);
      ASSERT_LE(prev->first + (prev->second.size ? prev->second.size : 1), a)
          << "overlaps the previous block";
    }
  }
  void ExpectFill(const UINT8* p, size_t n, UINT8 fill) {
    for (size_t i = 0; i < n; ++i)
      if (p[i] != fill) FAIL() << "byte " << i << " of a " << n << "-byte block changed";
  }
};

size_t RandomSize(std::mt19937& rng) {
  unsigned r = rng() % 100;
  if (r < 70) return 1 + rng() % 600;      // mostly small: zone and small chunks
  if (r < 95) return 600 + rng() % 20000;  // medium chunks
  return 20000 + rng() % 700000;           // a few large, some from the heap top
}

TEST_P(MemRandomTest, ModelAgreesAndNothingIsLost) {
  std::mt19937 rng(GetParam());
  std::vector<uintptr_t> order;  // live pointers, for random picks
  const int kOps = 20000;
  for (int op = 0; op < kOps; ++op) {
    unsigned what = rng() % 10;
    // Allocations and frees balance, so the live set stays well inside the heap.
    if (order.size() > 600) what = 5 + what % 3;
    if (what < 4 || order.empty()) {
      size_t n = RandomSize(rng);
      UINT8* p = static_cast<UINT8*>(rng() % 4 == 0 ? MemCallocTraceEx(HEAP_APP, 1, n, "rand", op)
                                                    : MemAllocTraceEx(HEAP_APP, n, "rand", op));
      ASSERT_NE(p, nullptr);
      ExpectNoOverlap(p, n);
      UINT8 fill = (UINT8)rng();
      memset(p, fill, n);
      live_[reinterpret_cast<uintptr_t>(p)] = {n, fill};
      order.push_back(reinterpret_cast<uintptr_t>(p));
    } else {
      size_t i = rng() % order.size();
      uintptr_t a = order[i];
      Live blk = live_[a];
      UINT8* p = reinterpret_cast<UINT8*>(a);
      ExpectFill(p, blk.size, blk.fill);
      live_.erase(a);
      if (what < 8) {  // 4..7 free, 8..9 reallocate
        MemFreeTraceMultiHeap(p, "rand", op);
        order[i] = order.back();
        order.pop_back();
      } else {
        size_t n = RandomSize(rng);
        UINT8* q = static_cast<UINT8*>(MemReAllocTraceEx(HEAP_APP, p, n, "rand", op));
        ASSERT_NE(q, nullptr);
        ExpectNoOverlap(q, n);
        ExpectFill(q, n < blk.size ? n : blk.size, blk.fill);
        memset(q, blk.fill, n);
        live_[reinterpret_cast<uintptr_t>(q)] = {n, blk.fill};
        order[i] = reinterpret_cast<uintptr_t>(q);
      }
    }
    if (::testing::Test::HasFatalFailure()) return;
    if (op % 2000 == 0) {
      ASSERT_TRUE(HeapConsistent()) << "op " << op;
    }
  }
  ASSERT_TRUE(HeapConsistent());
  EXPECT_EQ(MemTestLeakWalk(nullptr, nullptr), (int)live_.size());
  for (const auto& [a, blk] : live_) {
    ExpectFill(reinterpret_cast<UINT8*>(a), blk.size, blk.fill);
    MemFreeTraceMultiHeap(reinterpret_cast<void*>(a), "rand", -1);
  }
  EXPECT_TRUE(capture::Reports().empty()) << AllReports();
  EXPECT_EQ(MemTestLeakWalk(nullptr, nullptr), 0);
  EXPECT_EQ(Heap().MemStat.currentlyAllocatedMemSize, 0u);
  EXPECT_EQ(Heap().MemStat.allocCount - Heap().MemStat.freeCount, 0u);
  EXPECT_EQ(OemMemGetAvailableSizeEx(HEAP_APP), MEM_APP_HEAP_SIZE);  // every byte free again
  EXPECT_TRUE(HeapConsistent());
}

INSTANTIATE_TEST_SUITE_P(Seeds, MemRandomTest, ::testing::Values(1u, 2u, 3u, 20261216u));

#if defined(__SANITIZE_ADDRESS__)
// Under AddressSanitizer every quick-fit chunk has the shadow its state
// gives it, whichever way it got there (a new heap, allocations carved from
// a free chunk, frees joined with free neighbours, reallocation): an
// allocated chunk is addressable whole; a free one has its head (24 bytes)
// and its last 8 bytes addressable and the body between poisoned. Bodies
// are checked at both ends and every 4 KB.
std::string ShadowFault(UINT8* start, UINT8* end) {
  for (UINT8* c = start; c < end;) {
    UINT32 len = *reinterpret_cast<UINT32*>(c) & ~1u;
    bool inUse = (*reinterpret_cast<UINT32*>(c) & 1u) != 0;
    std::string at = "chunk at +" + std::to_string(c - start) + " (" + std::to_string(len) +
                     (inUse ? " bytes, in use)" : " bytes, free)");
    if (len < 32 || len > (UINT32)(end - c)) return at + ": bad length";
    if (inUse || len == 32) {
      if (__asan_region_is_poisoned(c, len) != nullptr) return at + ": poisoned byte";
    } else {
      if (__asan_region_is_poisoned(c, 24) != nullptr) return at + ": head poisoned";
      if (__asan_region_is_poisoned(c + len - 8, 8) != nullptr) return at + ": tag poisoned";
      UINT8* body = c + 24;
      UINT8* bodyEnd = c + len - 8;
      for (UINT8* g = body; g < bodyEnd; g += (g + 4096 < bodyEnd ? 4096 : 8))
        if (!__asan_address_is_poisoned(g))
          return at + ": body addressable at +" + std::to_string(g - c);
      if (!__asan_address_is_poisoned(bodyEnd - 1)) return at + ": body end addressable";
    }
    c += len;
  }
  return "";
}

TEST_F(MemTest, EveryChunkHasTheShadowOfItsState) {
  EXPECT_EQ("", ShadowFault(HeapStart(), HeapEnd())) << "fresh heap";
  std::mt19937 rng(7);
  std::vector<void*> live;
  for (int op = 0; op < 3000; ++op) {
    unsigned what = rng() % 10;
    if (live.size() > 300) what = 6;
    if (what < 5 || live.empty()) {
      // Sizes above the small-block zone's, some from the heap's top.
      size_t n = rng() % 8 == 0 ? 600000 + rng() % 200000 : 700 + rng() % 30000;
      void* p = MemAllocTraceEx(HEAP_APP, n, "shadow", op);
      ASSERT_NE(p, nullptr);
      live.push_back(p);
    } else {
      size_t i = rng() % live.size();
      if (what < 9) {
        MemFreeTraceMultiHeap(live[i], "shadow", op);
        live[i] = live.back();
        live.pop_back();
      } else {
        void* q = MemReAllocTraceEx(HEAP_APP, live[i], 700 + rng() % 60000, "shadow", op);
        ASSERT_NE(q, nullptr);
        live[i] = q;
      }
    }
    if (op % 250 == 0) ASSERT_EQ("", ShadowFault(HeapStart(), HeapEnd())) << "after op " << op;
  }
  ASSERT_EQ("", ShadowFault(HeapStart(), HeapEnd()));
  for (void* p : live) MemFreeTraceMultiHeap(p, "shadow", -1);
  EXPECT_EQ("", ShadowFault(HeapStart(), HeapEnd())) << "all freed";
  EXPECT_TRUE(capture::Reports().empty()) << AllReports();
  EXPECT_TRUE(HeapConsistent());
}
#endif

}  // namespace
