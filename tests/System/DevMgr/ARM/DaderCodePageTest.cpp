// Tests of the code-page codec: a hand-made block that pins the format (unit
// copy, mixed unit with byte and halfword distances, table differences,
// literals, the byte-stream tail), round trips of random and code-like data
// through the matching compressor, and damaged or truncated blocks, which
// must fail without reading or writing outside the buffers (ASan).
#include <gtest/gtest.h>

#include "Capture.h"
#include "DaderCodec.h"
#include "DaderPack.h"

using daderpack::Bytes;

namespace {

Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// L = 52: a literal unit, a unit copied from h = 1, a mixed unit, 4 tail bytes.
const Bytes kBits = {0x6B, 0x1C};  // 0 1 | 1 01 0 1 1 00 0 1 1 1 0 | pad
const Bytes kByteStream = {0xA0, 0x10, 0x00, 0x02, 0x07, 0xDE, 0xAD, 0xBE, 0xEF};
const Bytes kHalfStream = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77,
                           0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF,  // literal unit
                           0xEF, 0xBE,               // literal halfword 3 of the mixed unit
                           0x09, 0x00,               // distance 9 of pair 2
                           0x34, 0x12, 0xFE, 0xCA};  // literal halfwords 5 and 6
Bytes FixtureBlock() {
  Bytes hdr;
  daderpack::PutLe32(hdr, 0, 52);
  daderpack::PutLe32(hdr, 4, (uint32_t)kBits.size());
  daderpack::PutLe32(hdr, 8, (uint32_t)kByteStream.size());
  return Cat({hdr, kBits, kByteStream, kHalfStream});
}
const Bytes kFixtureOut = {
    0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF,
    0xEE, 0xFF, 0xEE, 0xFF, 0xEE, 0xFF, 0xEE, 0xFF, 0xEE, 0xFF, 0xEE, 0xFF, 0xEE, 0xFF, 0xEE, 0xFF,
    // copy@16, xor 0x0001, copy@16, literal, xor 0x0100 @9, literal, literal, xor 0x0300 @9
    0x00, 0x11, 0x23, 0x33, 0x44, 0x55, 0xEF, 0xBE, 0xEE, 0xFE, 0x34, 0x12, 0xFE, 0xCA, 0xEE, 0xFC,
    0xDE, 0xAD, 0xBE, 0xEF};

INT32 Decode(const Bytes& in, Bytes* out, UINT32 room) {
  out->assign(room, 0xCD);
  return DADER_FOTADeCompress(in.data(), (UINT32)in.size(), out->data(), room);
}

}  // namespace

TEST(DiffTable, HoldsTheFormatsDifferences) {
  EXPECT_EQ(diffTable[0], 0x0001);
  EXPECT_EQ(diffTable[2], 0x0100);
  EXPECT_EQ(diffTable[119], 0x00FF);
  EXPECT_EQ(diffTable[193], 0x2020);
  EXPECT_EQ(diffTable[226], 0xFF00);
  EXPECT_EQ(diffTable[255], 0x00A8);
  // Every code stands for a different, non-zero difference.
  std::vector<bool> seen(65536, false);
  for (UINT32 i = 0; i < DADER_DIFF_TABLE_SIZE; i++) {
    EXPECT_NE(diffTable[i], 0) << i;
    EXPECT_FALSE(seen[diffTable[i]]) << i;
    seen[diffTable[i]] = true;
  }
}

// The whole table, row by row as the format gives it: the compressor and the
// decoders share it, so a round trip cannot catch a wrong entry.
TEST(DiffTable, EveryEntryIsTheFormatsValue) {
  static const UINT16 kFormat[DADER_DIFF_TABLE_SIZE] = {
      0x0001, 0x0003, 0x0100, 0x0002, 0x0008, 0x0007, 0x0006, 0x0300, 0x0010, 0x0004, 0x0200,
      0x0009, 0x0040, 0x0018, 0x0005, 0x0020, 0x000C, 0x000E, 0x000F, 0x000A, 0x00C0, 0x0800,
      0x0700, 0x0101, 0x0400, 0x000B, 0x0030, 0x0011, 0x0080, 0x0600, 0x000D, 0x0012, 0x001C,
      0x0500, 0x001B, 0x001E, 0x0014, 0x001A, 0x0028, 0x0038, 0x1000, 0x001F, 0x0019, 0x0016,
      0x0060, 0x2000, 0x0013, 0x001D, 0x0103, 0x0024, 0x0017, 0x0015, 0x0102, 0x01C0, 0x0F00,
      0x003C, 0x0301, 0x0C00, 0x1800, 0x0048, 0x0021, 0x0034, 0x0E00, 0x0202, 0x002C, 0x0070,
      0x0A00, 0x0303, 0x0036, 0x0201, 0x003F, 0x0D00, 0x0180, 0x003E, 0x3000, 0x0900, 0x0078,
      0x0022, 0x0050, 0x003A, 0x0041, 0x0107, 0x0033, 0x0106, 0x0026, 0x002A, 0x00A0, 0x0023,
      0x0029, 0x0088, 0x0044, 0x003D, 0x00E0, 0x0032, 0x002E, 0x0039, 0x0031, 0x002D, 0x00F0,
      0x0140, 0x0B00, 0x003B, 0x0058, 0x4000, 0x0037, 0x0035, 0x0068, 0x0302, 0x007C, 0x002F,
      0x0027, 0x0064, 0x0090, 0x0074, 0x0203, 0x0104, 0x006C, 0x1100, 0x03C0, 0x00FF, 0x0025,
      0xF000, 0x1F00, 0x0701, 0x0042, 0x007F, 0x002B, 0x0105, 0x0054, 0x1C00, 0x004C, 0x0801,
      0x0043, 0x6000, 0x005C, 0x007E, 0x00E8, 0x0108, 0x00F8, 0xE000, 0x0206, 0x1E00, 0x0380,
      0x0061, 0x007A, 0x004E, 0x0601, 0x1001, 0x00C8, 0x8000, 0x1D00, 0x00D0, 0x0072, 0x0049,
      0x1600, 0x1A00, 0x0046, 0x7000, 0x010F, 0x0110, 0x0076, 0x1200, 0x1400, 0x0404, 0x0606,
      0x010E, 0x00FC, 0x1700, 0x006E, 0x00FE, 0x1300, 0x0062, 0x0066, 0xC000, 0x0204, 0x0306,
      0x0063, 0x0707, 0x0280, 0x0602, 0x0055, 0x0047, 0x006A, 0x010C, 0x0052, 0x0501, 0x00D8,
      0x0307, 0x0073, 0x0109, 0x0808, 0x0401, 0x004A, 0x2020, 0x005A, 0x0702, 0x00B0, 0x0045,
      0x0207, 0x0304, 0x0402, 0x005E, 0x010A, 0x0079, 0x3800, 0x00F4, 0x1500, 0x01E0, 0x1B00,
      0x0071, 0x1010, 0x00C1, 0x00E4, 0x0502, 0x0056, 0x007D, 0x0081, 0x0077, 0x00CC, 0x0703,
      0x010D, 0x0205, 0x0340, 0x5000, 0x0082, 0x0067, 0xFF00, 0x0120, 0x0069, 0x0098, 0x00C3,
      0x1900, 0x0065, 0x007B, 0x0240, 0x0603, 0x00EC, 0x0059, 0x00FA, 0x0403, 0x0075, 0x006F,
      0x3100, 0x3300, 0x004F, 0x00B8, 0x006D, 0x0208, 0x004D, 0x0111, 0x0051, 0x020E, 0x00DC,
      0x00C4, 0x2100, 0x00A8,
  };
  for (UINT32 i = 0; i < DADER_DIFF_TABLE_SIZE; i++) EXPECT_EQ(diffTable[i], kFormat[i]) << i;
}

TEST(CodePage, HandMadeBlockDecodesByteExact) {
  Bytes out;
  ASSERT_EQ(Decode(FixtureBlock(), &out, 52), 52);
  EXPECT_EQ(out, kFixtureOut);
  EXPECT_EQ(DADER_GetFOTADeCompVersion(), 220);
}

TEST(CodePage, OutputIsExactlyLBytes) {
  Bytes out;
  ASSERT_EQ(Decode(FixtureBlock(), &out, 64), 52);
  for (size_t i = 52; i < 64; i++) EXPECT_EQ(out[i], 0xCD) << i;
}

TEST(CodePage, TwentyBytesAreOneLiteralUnitAndFourTailBytes) {
  Bytes blk;
  daderpack::PutLe32(blk, 0, 20);
  daderpack::PutLe32(blk, 4, 0);
  daderpack::PutLe32(blk, 8, 4);
  Bytes body = {9, 8, 7, 6};                                       // byte stream: the tail
  for (int i = 0; i < 16; i++) body.push_back(uint8_t(0x40 + i));  // halfword stream: unit 0
  blk.insert(blk.end(), body.begin(), body.end());
  Bytes out;
  ASSERT_EQ(Decode(blk, &out, 20), 20);
  for (int i = 0; i < 16; i++) EXPECT_EQ(out[i], 0x40 + i);
  EXPECT_EQ(Bytes(out.begin() + 16, out.end()), Bytes({9, 8, 7, 6}));
}

TEST(CodePage, UnitCopyAtDistanceOneRepeatsThePreviousHalfword) {
  Bytes blk;
  daderpack::PutLe32(blk, 0, 32);
  daderpack::PutLe32(blk, 4, 1);
  daderpack::PutLe32(blk, 8, 0);
  blk.push_back(0x40);  // bits 0 1
  for (int i = 0; i < 16; i++) blk.push_back(uint8_t(i));
  Bytes out;
  ASSERT_EQ(Decode(blk, &out, 32), 32);
  for (int k = 0; k < 8; k++) {
    EXPECT_EQ(out[16 + 2 * k], 14);
    EXPECT_EQ(out[17 + 2 * k], 15);
  }
}

TEST(CodePage, RoundTripsRandomAndCodeLikeData) {
  struct Case {
    const char* name;
    Bytes data;
  } cases[] = {
      {"code page", daderpack::CodeLike(4096, 1)},
      {"code super-block", daderpack::CodeLike(0x20000, 2)},
      {"random page", daderpack::Random(4096, 3)},
      {"zeros", Bytes(4096, 0)},
      {"odd length", daderpack::CodeLike(1001, 4)},
      {"shorter than a unit", daderpack::Random(11, 5)},
      {"empty", Bytes()},
  };
  for (const Case& c : cases) {
    Bytes packed = daderpack::PackCodePage(c.data);
    Bytes out;
    ASSERT_EQ(Decode(packed, &out, (UINT32)c.data.size() + 1), (INT32)c.data.size()) << c.name;
    out.resize(c.data.size());
    EXPECT_EQ(out, c.data) << c.name;
  }
  // Code compresses: a page fits well inside its 4 KB.
  EXPECT_LT(daderpack::PackCodePage(daderpack::CodeLike(4096, 7)).size(), 3000u);
}

TEST(CodePage, OutputLargerThanTheBufferIsRefused) {
  Bytes packed = daderpack::PackCodePage(daderpack::CodeLike(4096, 9));
  Bytes out;
  EXPECT_EQ(Decode(packed, &out, 4095), -1);
  for (UINT8 b : out) ASSERT_EQ(b, 0xCD);  // nothing written
}

TEST(CodePage, TruncatedBlocksFail) {
  capture::ExpectReports(ASSERTION_REQUIRE, "pSrc != NULL");
  capture::Install();
  capture::SetReportPolicy(capture::ReportPolicy::Return);
  capture::ExpectReports(ASSERTION_REQUIRE, "pSrc != NULL");
  Bytes packed = daderpack::PackCodePage(daderpack::CodeLike(4096, 11));
  Bytes out;
  // Every cut of the block, from the header on: the streams end too early
  // or the lengths point past the block. Each cut lives in a buffer of its
  // own size, so ASan sees any read past it.
  for (size_t cut = 0; cut < packed.size(); cut += (cut < 64 ? 1 : 37)) {
    Bytes part(packed.begin(), packed.begin() + cut);
    EXPECT_EQ(Decode(part, &out, 4096), -1) << "cut at " << cut;
  }
  EXPECT_EQ(Decode(FixtureBlock(), &out, 52), 52);
}

TEST(CodePage, DamagedBlocksNeverOverrun) {
  capture::Install();
  capture::SetReportPolicy(capture::ReportPolicy::Return);
  const Bytes good = daderpack::PackCodePage(daderpack::CodeLike(4096, 13));
  uint32_t s = 12345;
  int failed = 0;
  for (int round = 0; round < 400; round++) {
    Bytes bad = good;
    for (int f = 0; f < 1 + round % 4; f++) {
      s = s * 1103515245u + 12345u;
      size_t at = 12 + (s >> 8) % (bad.size() - 12);
      bad[at] ^= uint8_t(1u << ((s >> 4) % 8));
    }
    Bytes out(4096);
    INT32 r = DADER_FOTADeCompress(bad.data(), (UINT32)bad.size(), out.data(), (UINT32)out.size());
    EXPECT_TRUE(r == -1 || r == 4096) << r;
    failed += r == -1;
  }
  // Damage that sends a distance before the output or a stream past its
  // end is caught; other damage gives wrong bytes, not an error.
  EXPECT_GT(failed, 0);
}

TEST(CodePage, HeaderLengthsThatDoNotFitFail) {
  Bytes blk = FixtureBlock();
  Bytes out;
  struct Case {
    uint32_t L, A, B;
  } cases[] = {
      {52, 0xFFFFFFFF, 9},  // bit stream longer than the block
      {52, 2, 0xFFFFFFF0},  // byte stream wraps
      {0x80000000, 2, 9},   // length beyond any result
      {52, 2, 30},          // byte stream swallows the halfwords
  };
  for (const Case& c : cases) {
    Bytes b = blk;
    daderpack::PutLe32(b, 0, c.L);
    daderpack::PutLe32(b, 4, c.A);
    daderpack::PutLe32(b, 8, c.B);
    EXPECT_EQ(Decode(b, &out, 64), -1) << c.L << " " << c.A << " " << c.B;
  }
}

TEST(CodePage, DistanceBeforeTheOutputFails) {
  // The unit copy of the fixture with h = 1 is fine; a mixed unit at unit 1
  // taking byte distance 200 reaches before the output.
  Bytes blk;
  daderpack::PutLe32(blk, 0, 32);
  daderpack::PutLe32(blk, 4, 2);
  daderpack::PutLe32(blk, 8, 2);
  blk.push_back(0xBC);  // U=1, pair 0: 01 (byte distance), pairs 1-3: keep
  blk.push_back(0x00);
  blk.push_back(0xFF);  // mask: every halfword a copy
  blk.push_back(200);   // distance
  for (int i = 0; i < 16; i++) blk.push_back(uint8_t(i));
  Bytes out;
  EXPECT_EQ(Decode(blk, &out, 32), -1);
  blk[15] = 8;  // distance 8: the first unit again
  ASSERT_EQ(Decode(blk, &out, 32), 32);
  EXPECT_EQ(Bytes(out.begin() + 16, out.end()), Bytes(out.begin(), out.begin() + 16));
}
