// Hamming codes of the software ECC: the packed layout per bus width, and
// correction of every single-bit flip in main data and spare.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "QuorinEcc.h"
#include "QuorinTestUtil.h"

namespace {

// Pair order of the packed codes, bits 0-1 of byte 0 first, as the layout gives it.
const int kMainX8[12] = {5, 6, 7, 8, 9, 10, 11, 0, 1, 2, 3, 4};
const int kMainX16[12] = {6, 7, 8, 9, 10, 11, 0, 1, 2, 3, 4, 5};
// The spare code covers 3 bytes, or 24 bits, so it needs five pairs: they can address 32 bits, of
// which 24 to 31 do not occur.
const int kSpareX8[5] = {4, 0, 1, 2, 3};
const int kSpareX16[5] = {0, 1, 2, 3, 4};

// Code of a data block holding exactly one 1 bit at address `a`: P(k,1) sees
// one 1 bit when bit k of a is set (odd: stored 0), P(k,0) otherwise.
UINT32 ExpectedOneBit(UINT32 a, const int* order, int pairs) {
  UINT32 code = 0;
  for (int j = 0; j < pairs; ++j) {
    // Pair j stands for address bit order[j]. A set bit makes the pair 01 and a clear one makes it
    // 10, so with twelve pairs address 0 gives 0xAAAAAA and address 4095 gives 0x555555.
    UINT32 set = (a >> order[j]) & 1;
    code |= (set) << (2 * j);  // P(k,0): odd when the bit is clear -> stored 0
    code |= (set ^ 1) << (2 * j + 1);
  }
  return code;
}

}  // namespace

TEST(SoftwareEcc, MainCodeLayoutPerBusWidth) {
  struct Case {
    UINT32 bw;
    const int* order;
  } cases[] = {{LLD_BW_X08, kMainX8}, {LLD_BW_X16, kMainX16}};
  const UINT32 addrs[] = {0, 1, 7, 8, 9, 255, 256, 1234, 2048, 4095};
  for (const auto& c : cases) {
    for (UINT32 a : addrs) {
      std::vector<UINT8> d(512, 0);
      // The low three bits of the address pick the bit within a byte and the rest pick the byte:
      // address 1234 is bit 2 of byte 154.
      d[a >> 3] = UINT8(1u << (a & 7));
      UINT8 code[3];
      ECC_GenM(code, d.data(), c.bw);
      UINT32 got = code[0] | code[1] << 8 | (UINT32)code[2] << 16;
      EXPECT_EQ(got, ExpectedOneBit(a, c.order, 12)) << "bw " << c.bw << " addr " << a;
    }
  }
}

TEST(SoftwareEcc, SpareCodeLayoutPerBusWidth) {
  struct Case {
    UINT32 bw;
    const int* order;
  } cases[] = {{LLD_BW_X08, kSpareX8}, {LLD_BW_X16, kSpareX16}};
  for (const auto& c : cases) {
    for (UINT32 a = 0; a < 24; ++a) {
      UINT8 d[3] = {0, 0, 0};
      d[a >> 3] = UINT8(1u << (a & 7));
      UINT8 code[2];
      ECC_GenS(code, d, c.bw);
      UINT32 got = code[0] | (code[1] & 3u) << 8;
      EXPECT_EQ(got, ExpectedOneBit(a, c.order, 5)) << "bw " << c.bw << " addr " << a;
      // Five pairs fill ten bits, hence the mask of 3 above; the six bits left over in the second
      // byte have to read as 1.
      EXPECT_EQ(code[1] & 0xFC, 0xFC);
    }
  }
}

// Each parity covers an even number of bits, 2048 in the main data and 8, 12 or 16 in the spare,
// so a uniform fill gives even parity, which is stored as 1. An erased sector thus agrees with its
// erased code bytes.
TEST(SoftwareEcc, ErasedAndZeroSectorsGiveAllOnes) {
  for (UINT32 bw : {LLD_BW_X08, LLD_BW_X16}) {
    for (UINT8 fill : {UINT8(0xFF), UINT8(0x00)}) {
      std::vector<UINT8> d(512, fill);
      UINT8 code[3];
      ECC_GenM(code, d.data(), bw);
      EXPECT_EQ(code[0], 0xFF);
      EXPECT_EQ(code[1], 0xFF);
      EXPECT_EQ(code[2], 0xFF);
    }
    UINT8 s[3] = {0xFF, 0xFF, 0xFF}, sc[2];
    ECC_GenS(sc, s, bw);
    EXPECT_EQ(sc[0], 0xFF);
    EXPECT_EQ(sc[1], 0xFF);
  }
}

TEST(SoftwareEcc, EverySingleMainBitFlipIsCorrected) {
  for (UINT32 bw : {LLD_BW_X08, LLD_BW_X16}) {
    std::vector<UINT8> good = qtest::Pattern(512, 7 + bw);
    UINT8 stored[3];
    ECC_GenM(stored, good.data(), bw);
    for (UINT32 a = 0; a < 4096; ++a) {
      std::vector<UINT8> d = good;
      d[a >> 3] ^= UINT8(1u << (a & 7));
      UINT8 s[3] = {stored[0], stored[1], stored[2]}, c[3];
      ECC_GenM(c, d.data(), bw);
      // The stored code goes first and the freshly computed one second. The repair happens in the
      // data buffer itself, which the comparison with the good data below relies on.
      INT32 r = ECC_CompM(s, c, d.data(), bw);
      BOOL wasOne = (good[a >> 3] >> (a & 7)) & 1;
      // A 1 that reads as 0 is the disturbance case.
      ASSERT_EQ(r, wasOne ? ECC_CORRECTED_ZERO : ECC_CORRECTED_ONE) << "bit " << a;
      ASSERT_EQ(d, good) << "bit " << a;
    }
  }
}

TEST(SoftwareEcc, EverySingleSpareBitFlipIsCorrected) {
  for (UINT32 bw : {LLD_BW_X08, LLD_BW_X16}) {
    // Seven of these 24 bits are 1, so both results occur for each width: ECC_CORRECTED_ZERO seven
    // times and ECC_CORRECTED_ONE seventeen times.
    const UINT8 good[3] = {0x12, 0xF0, 0x08};
    UINT8 stored[2];
    ECC_GenS(stored, good, bw);
    for (UINT32 a = 0; a < 24; ++a) {
      UINT8 d[3] = {good[0], good[1], good[2]};
      d[a >> 3] ^= UINT8(1u << (a & 7));
      UINT8 s[2] = {stored[0], stored[1]}, c[2];
      ECC_GenS(c, d, bw);
      INT32 r = ECC_CompS(s, c, d, bw);
      BOOL wasOne = (good[a >> 3] >> (a & 7)) & 1;
      ASSERT_EQ(r, wasOne ? ECC_CORRECTED_ZERO : ECC_CORRECTED_ONE) << "bit " << a;
      ASSERT_EQ(0, std::memcmp(d, good, 3)) << "bit " << a;
    }
  }
}

// One flipped data bit changes exactly one half of each pair. With two flips, a pair whose address
// bit is equal in both cancels out and a pair whose address bit differs changes in both halves, so
// the difference cannot pass for a single flip.
TEST(SoftwareEcc, TwoFlipsInOneSectorAreUncorrectable) {
  std::vector<UINT8> good = qtest::Pattern(512, 3);
  UINT8 stored[3];
  ECC_GenM(stored, good.data(), LLD_BW_X08);
  UINT32 x = 99;
  for (int i = 0; i < 3000; ++i) {
    x = x * 1103515245u + 12345u;
    UINT32 a = (x >> 8) % 4096, b = (x >> 20) % 4096;
    // Flipping the same bit twice would restore the good sector, which is not an uncorrectable
    // one.
    if (a == b) continue;
    std::vector<UINT8> d = good;
    d[a >> 3] ^= UINT8(1u << (a & 7));
    d[b >> 3] ^= UINT8(1u << (b & 7));
    std::vector<UINT8> before = d;
    UINT8 s[3] = {stored[0], stored[1], stored[2]}, c[3];
    ECC_GenM(c, d.data(), LLD_BW_X08);
    ASSERT_EQ(ECC_CompM(s, c, d.data(), LLD_BW_X08), ECC_UNCORRECTABLE) << a << "," << b;
    ASSERT_EQ(d, before);  // nothing "corrected" into worse data
  }
}

TEST(SoftwareEcc, FlipInStoredCodeOnlyLeavesDataAlone) {
  std::vector<UINT8> good = qtest::Pattern(512, 5);
  UINT8 stored[3];
  ECC_GenM(stored, good.data(), LLD_BW_X08);
  // A flip in the stored code leaves one differing bit out of 24, while a flipped data bit leaves
  // twelve; that difference is what tells the two apart.
  for (int bit = 0; bit < 24; ++bit) {
    UINT8 s[3] = {stored[0], stored[1], stored[2]}, c[3];
    s[bit / 8] ^= UINT8(1u << (bit % 8));
    std::vector<UINT8> d = good;
    ECC_GenM(c, d.data(), LLD_BW_X08);
    EXPECT_EQ(ECC_CompM(s, c, d.data(), LLD_BW_X08), ECC_CODE_ERROR);
    EXPECT_EQ(d, good);
  }
}
