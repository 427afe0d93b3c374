// The two datagram pools: three buffers each, lowest free index first,
// freeing by any pointer into a data area, and pointers that belong to no
// buffer of the pool.
#include <cstdlib>
#include <cstring>

#include "WapTestEnv.h"

namespace {

struct PoolCase {
  const char* name;
  BuffersPool* pool;
  BuffersPool* other;
};
void PrintTo(const PoolCase& c, std::ostream* os) { *os << c.name; }

class WapBuffer : public ::testing::TestWithParam<PoolCase> {};

TEST_P(WapBuffer, FourthAllocationFailsAndTheLowestFreeBufferComesBack) {
  BuffersPool* pool = GetParam().pool;
  ASSERT_EQ(pool->count, WAP_BUFFER_COUNT);
  UINT8* b[3];
  for (UINT8*& p : b) {
    p = WapAllocateBuffer(pool);
    ASSERT_NE(p, nullptr);
  }
  EXPECT_TRUE(b[0] != b[1] && b[1] != b[2] && b[0] != b[2]);
  // Each is a full data area: writing all of it touches no other buffer.
  for (int i = 0; i < 3; ++i) std::memset(b[i], 0xA0 + i, WAP_BUFFER_SIZE);
  for (int i = 0; i < 3; ++i)
    for (int k = 0; k < WAP_BUFFER_SIZE; ++k) ASSERT_EQ(b[i][k], 0xA0 + i) << i << " " << k;
  EXPECT_EQ(WapAllocateBuffer(pool), nullptr);

  // Freeing by a pointer into the last bytes (a datagram copied to the end
  // of the buffer) frees it; the next allocation gets the lowest free one.
  WapFreeBuffer(b[2] + WAP_BUFFER_SIZE - 1, pool);
  WapFreeBuffer(b[1] + 700, pool);
  EXPECT_EQ(WapAllocateBuffer(pool), b[1]);
  EXPECT_EQ(WapAllocateBuffer(pool), b[2]);
  EXPECT_EQ(WapAllocateBuffer(pool), nullptr);
}

TEST_P(WapBuffer, PointersOutsideThePoolFreeNothing) {
  BuffersPool* pool = GetParam().pool;
  UINT8* b[3];
  for (UINT8*& p : b) p = WapAllocateBuffer(pool);
  UINT8* otherBuf = WapAllocateBuffer(GetParam().other);
  ASSERT_NE(otherBuf, nullptr);
  void* heap = std::malloc(64);
  WapFreeBuffer(heap, pool);
  std::free(heap);
  WapFreeBuffer(otherBuf, pool);
  WapFreeBuffer(nullptr, pool);
  EXPECT_EQ(WapAllocateBuffer(pool), nullptr);
  // The other pool's buffer is still taken: freeing it with this pool did
  // not touch it either.
  EXPECT_NE(WapAllocateBuffer(GetParam().other), otherBuf);
}

INSTANTIATE_TEST_SUITE_P(
    Pools, WapBuffer,
    ::testing::Values(PoolCase{"Send", &gWAPSendBuffersPool, &gWAPRcvBuffersPool},
                      PoolCase{"Rcv", &gWAPRcvBuffersPool, &gWAPSendBuffersPool}),
    [](const ::testing::TestParamInfo<PoolCase>& info) { return std::string(info.param.name); });

}  // namespace
