// Tests of the port transfer and block copy routines over a recording port:
// the bus cycles of every transfer (units in memory order, the first unit of
// a word from its low half, the high byte first where the routine says so),
// the unaligned heads and size groups of the variable writes, checksums of
// known blocks, the block copies with their preconditions and the 16-bit fill.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "AcString.h"
#include "Capture.h"
#include "DaderPack.h"
#include "OemPortXfer.h"
#include "cpu/CpuPort.h"

namespace {

using daderpack::Bytes;

// A buffer with room before it, so a test can start at any alignment.
struct Buf {
  alignas(16) UINT8 raw[1024 + 64];
  UINT8* At(UINT32 misalign) { return raw + 16 + misalign; }
};

std::vector<UINT16> UnitsOf(const UINT8* p, UINT32 bytes) {
  std::vector<UINT16> u;
  for (UINT32 i = 0; i < bytes; i += 2) u.push_back((UINT16)(p[i] | (p[i + 1] << 8)));
  return u;
}

}  // namespace

TEST(PortXfer, Reads16BitUnitsIntoMemoryInOrder) {
  const struct {
    void (*read)(void*, CpuPort*);
    UINT32 bytes;
    bool swap;
  } cases[] = {{OemOptimizedRead512Bx16, 512, false},
               {OemOptimizedRead128Bx16, 128, false},
               {OemOptimizedRead96Bx16, 96, false},
               {OemOptimizedRead512Bx16Swap, 512, true}};
  for (const auto& c : cases) {
    CpuPort port;
    for (UINT32 i = 0; i < c.bytes / 2 + 1; ++i) port.Queue16((UINT16)(0x1100 + i));
    Buf b;
    std::memset(b.raw, 0xCD, sizeof b.raw);
    c.read(b.At(0), &port);
    EXPECT_EQ(port.Reads(), c.bytes / 2);
    for (UINT32 i = 0; i < c.bytes / 2; ++i) {
      const UINT16 v = (UINT16)(0x1100 + i);
      const UINT16 want = c.swap ? (UINT16)((v >> 8) | (v << 8)) : v;
      ASSERT_EQ(b.At(0)[2 * i], (UINT8)want) << i;
      ASSERT_EQ(b.At(0)[2 * i + 1], (UINT8)(want >> 8)) << i;
    }
    EXPECT_EQ(b.At(0)[c.bytes], 0xCD);  // exactly its size
  }
  // Two units make one word, the first in the low half.
  CpuPort port;
  port.Queue16(0x2211);
  port.Queue16(0x4433);
  Buf b;
  OemOptimizedRead96Bx16(b.At(0), &port);
  UINT32 word;
  std::memcpy(&word, b.At(0), 4);
  EXPECT_EQ(word, 0x44332211u);
  // An empty FIFO reads as the idle bus.
  EXPECT_EQ(b.At(0)[4], 0xFF);
}

TEST(PortXfer, FixedWritesSendEveryUnitLowHalfFirst) {
  const Bytes data = daderpack::Random(512, 5);
  for (auto [write, bytes] :
       {std::pair{&OemOptimizedWrite352Bx16, 352u}, std::pair{&OemOptimizedWrite480Bx16, 480u}}) {
    CpuPort port;
    write(data.data(), &port);
    EXPECT_EQ(port.Written(), UnitsOf(data.data(), bytes));
    for (const auto& a : port.Log()) EXPECT_EQ(a.width, 16);
  }
}

TEST(PortXfer, WriteNx16TakesAnyEvenCountAtAnyHalfWordAlignment) {
  const Bytes data = daderpack::Random(600, 6);
  for (UINT32 misalign : {0u, 2u})
    for (UINT32 n : {0u, 2u, 4u, 6u, 8u, 14u, 30u, 32u, 34u, 62u, 64u, 66u, 126u, 510u, 512u}) {
      Buf b;
      std::memcpy(b.At(misalign), data.data(), 600);
      CpuPort port;
      OemOptimizedWriteNx16(b.At(misalign), &port, n);
      EXPECT_EQ(port.Written(), UnitsOf(data.data(), n)) << misalign << " " << n;
      EXPECT_EQ(port.Reads(), 0u);
    }
}

TEST(PortXfer, EightBitTransfersAndTheHighByteFirstWrite) {
  CpuPort in;
  for (UINT32 i = 0; i < 600; ++i) in.Queue8((UINT8)(i * 3));
  Buf b;
  OemOptimizedRead64Bx8(b.At(0), &in);
  OemOptimizedRead512Bx8(b.At(64), &in);
  for (UINT32 i = 0; i < 576; ++i) ASSERT_EQ(b.At(0)[i], (UINT8)(i * 3)) << i;
  EXPECT_EQ(in.Reads(), 576u);
  for (const auto& a : in.Log()) EXPECT_EQ(a.width, 8);
  const Bytes data = daderpack::Random(64, 7);
  CpuPort out;
  OemOptimizedWrite64Bx8(data.data(), &out);
  EXPECT_EQ(out.Written(), std::vector<UINT16>(data.begin(), data.end()));
  CpuPort le;
  const UINT8 pair[] = {0x34, 0x12, 0x78, 0x56};
  OemOptimizedWriteLittleEndShortNx8(pair, &le, 4);
  EXPECT_EQ(le.Written(), (std::vector<UINT16>{0x12, 0x34, 0x56, 0x78}));
}

TEST(PortXfer, ChecksumsOfKnownBlocks) {
  Bytes ff(512, 0xFF);
  EXPECT_EQ(OemOptimizedLittleEndChecksum64BX16(ff.data()), 0x1FFFE0u);
  EXPECT_EQ(OemOptimizedBigEndChecksum64BX16(ff.data()), 0x1FFFE0u);
  EXPECT_EQ(OemOptimizedLittleEndChecksum512BX16(ff.data()), 256u * 0xFFFF);
  Bytes ramp(512);
  for (UINT32 i = 0; i < 512; i += 2) {
    ramp[i] = 0x01;  // units 0x0001 read little-endian, 0x0100 big-endian
    ramp[i + 1] = 0x00;
  }
  EXPECT_EQ(OemOptimizedLittleEndChecksum512BX16(ramp.data()), 256u);
  EXPECT_EQ(OemOptimizedBigEndChecksum512BX16(ramp.data()), 256u * 0x100);
  EXPECT_EQ(OemOptimizedLittleEndChecksum64BX16(ramp.data()), 32u);
  EXPECT_EQ(OemOptimizedBigEndChecksum64BX16(ramp.data()), 32u * 0x100);
}

TEST(PortXfer, BlockCopiesCopyExactlyTheirBlocks) {
  const Bytes data = daderpack::Random(1000, 8);
  // 16-bit units at every combination of word and half-word alignment.
  for (UINT32 da : {0u, 2u})
    for (UINT32 sa : {0u, 2u})
      for (UINT32 count : {0u, 1u, 2u, 3u, 17u, 100u}) {
        Buf d, s;
        std::memset(d.raw, 0xCD, sizeof d.raw);
        std::memcpy(s.At(sa), data.data(), 300);
        OemAcMemcpy16Asm(d.At(da), s.At(sa), count);
        EXPECT_EQ(0, std::memcmp(d.At(da), data.data(), 2 * count)) << da << sa << count;
        EXPECT_EQ(d.At(da)[2 * count], 0xCD) << da << sa << count;
      }
  Buf d, s;
  std::memcpy(s.At(0), data.data(), 960);
  std::memset(d.raw, 0xCD, sizeof d.raw);
  OemAcMemcpy44Alignedx320(d.At(0), s.At(0), 640);
  EXPECT_EQ(0, std::memcmp(d.At(0), data.data(), 640));
  EXPECT_EQ(d.At(0)[640], 0xCD);
  void (*shifted[])(void*, const void*, UINT32) = {OemAcMemcpy41Alignedx32, OemAcMemcpy42Alignedx32,
                                                   OemAcMemcpy43Alignedx32};
  for (UINT32 k = 0; k < 3; ++k) {
    std::memcpy(s.At(k + 1), data.data(), 96);
    std::memset(d.raw, 0xCD, sizeof d.raw);
    shifted[k](d.At(0), s.At(k + 1), 96);
    EXPECT_EQ(0, std::memcmp(d.At(0), data.data(), 96)) << k;
    EXPECT_EQ(d.At(0)[96], 0xCD) << k;
  }
}

TEST(PortXfer, BlockCopiesRefuseWhatWouldRunPastTheirBuffers) {
  capture::ExpectReports(ASSERTION_REQUIRE);
  Buf d, s;
  std::memset(d.raw, 0xCD, sizeof d.raw);
  OemAcMemcpy44Alignedx320(d.At(0), s.At(0), 100);  // not whole blocks
  OemAcMemcpy44Alignedx320(d.At(0), s.At(0), 0);    // no block
  OemAcMemcpy42Alignedx32(d.At(0), s.At(1), 32);    // wrong source alignment
  OemAcMemcpy41Alignedx32(d.At(2), s.At(1), 32);    // destination not word aligned
  OemAcMemcpy16Asm(d.At(1), s.At(0), 4);            // odd destination
  EXPECT_EQ(capture::ReportsOfKind(ASSERTION_REQUIRE).size(), 5u);
  for (UINT8 b : d.raw) ASSERT_EQ(b, 0xCD);
}

// The 16-bit fill stores exactly count units at any half-word alignment and
// touches nothing around them.
TEST(PortXfer, Fill16StoresExactlyItsUnits) {
  for (UINT32 misalign : {0u, 2u})
    for (ULONG count : {0ul, 1ul, 2ul, 3ul, 15ul, 16ul, 17ul, 33ul}) {
      Buf b;
      std::memset(b.raw, 0x5A, sizeof b.raw);
      OemAcMemset16Asm(b.At(misalign), 0xBEEF, count);
      const UINT8* start = b.At(misalign);
      for (const UINT8* p = b.raw; p < b.raw + sizeof b.raw; ++p) {
        const size_t off = static_cast<size_t>(p - start);
        const bool inside = p >= start && off < 2 * count;
        const UINT8 want = inside ? (off % 2 == 0 ? 0xEF : 0xBE) : 0x5A;
        ASSERT_EQ(*p, want) << misalign << " " << count << " at " << (p - b.raw);
      }
    }
}
