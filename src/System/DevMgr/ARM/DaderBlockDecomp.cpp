// The block decoder of the IMRC images (data and resource image alike).
//
// A block is stored (bit-stream length 0 in its table row: its bytes as
// they are) or compressed: a bit stream, then a byte stream. A compressed
// block is made of 16-byte units. The first unit is 4 literal bytes and six
// halfwords under three distance updates; each later unit is a mixed unit
// (copy mask, then four distance updates each followed by two halfwords), a
// 16-byte copy from distance a, or 16 literal bytes. Distances count bytes
// back; copies and differences still work on halfwords, byte by byte in
// order, so a distance of 1 repeats the byte before. A block that ends the
// image with fewer than 16 bytes over ends with that many literal bytes.
//
// Blocks are independent: a distance may only reach back to the start of its
// own block. Every read stays inside the block's streams and every write
// inside the caller's output; anything else makes the decode fail (-1).
//
// Relies on DaderCodec.h and DaderImagePriv.h.
#include <cstring>

#include "DaderCodec.h"
#include "DaderImagePriv.h"

namespace {

constexpr UINT32 kUnitBytes = 16;

struct BlockDecoder {
  DaderBitReader bits;
  DaderByteReader bytes;
  UINT8* out;  // start of the block's output
  UINT32 pos;  // bytes produced in this block
  UINT32 a;    // current distance in bytes
  UINT32 maxDist;
  UINT32 midDist;
  BOOL bad;

  BOOL Failed() const { return bad || bits.failed || bytes.failed; }

  void Copy2() {
    if (a == 0 || a > pos) {
      bad = TRUE;
      return;
    }
    out[pos] = out[pos - a];
    out[pos + 1] = out[pos + 1 - a];
    pos += 2;
  }
  void Xor2(UINT32 code) {
    if (a == 0 || a > pos) {
      bad = TRUE;
      return;
    }
    const UINT16 d = diffTable[code & 0xFF];
    out[pos] = (UINT8)(out[pos - a] ^ (d & 0xFF));
    out[pos + 1] = (UINT8)(out[pos + 1 - a] ^ (d >> 8));
    pos += 2;
  }
  void Literal(UINT32 n) {
    const UINT8* lit = bytes.Take(n);
    if (lit == nullptr) return;
    std::memcpy(out + pos, lit, n);
    pos += n;
  }
  // Distance update: 1 keeps a, 01 reads MidDist bits, 00 MaxDist bits.
  void UpdateDistance() {
    if (bits.Read(1) == 1) return;
    a = (bits.Read(1) == 1) ? bits.Read(midDist) : bits.Read(maxDist);
  }
  // A halfword of the first unit: 1 copy, 01 literal, 00 difference.
  void FirstUnitHalf() {
    if (bits.Read(1) == 1) {
      Copy2();
    } else if (bits.Read(1) == 1) {
      Literal(2);
    } else {
      Xor2(bytes.Byte());
    }
  }

  void FirstUnit() {
    Literal(4);
    if (bits.Read(1) == 1)
      a = 4;
    else
      a = (bits.Read(1) == 1) ? bits.Read(midDist) : bits.Read(maxDist);
    FirstUnitHalf();
    FirstUnitHalf();
    for (int i = 0; i < 2 && !Failed(); i++) {
      UpdateDistance();
      FirstUnitHalf();
      FirstUnitHalf();
    }
  }

  void LaterUnit() {
    if (bits.Read(1) == 1) {
      const UINT32 mask = bytes.Byte();
      for (UINT32 k = 0; k < 8 && !Failed(); k += 2) {
        UpdateDistance();
        for (UINT32 j = k; j < k + 2 && !Failed(); j++) {
          if (mask & (0x80u >> j))
            Copy2();
          else if (bits.Read(1) == 1)
            Literal(2);
          else
            Xor2(bytes.Byte());
        }
      }
    } else if (bits.Read(1) == 1) {
      if (a == 0 || a > pos) {
        bad = TRUE;
        return;
      }
      // Byte by byte, so an overlapping copy repeats a pattern.
      for (UINT32 i = 0; i < kUnitBytes; i++, pos++) out[pos] = out[pos - a];
    } else {
      Literal(kUnitBytes);
    }
  }
};

// Decodes one compressed block of uProduce bytes.
BOOL DecodeCompressedBlock(const UINT8* pBlock, UINT32 uBitLen, UINT32 uByteLen, UINT8* pOut,
                           UINT32 uProduce, UINT32 uMaxDist, UINT32 uMidDist) {
  BlockDecoder d;
  d.bits.Init(pBlock, uBitLen);
  d.bytes.Init(pBlock + uBitLen, uByteLen);
  d.out = pOut;
  d.pos = 0;
  d.a = 0;
  d.maxDist = uMaxDist;
  d.midDist = uMidDist;
  d.bad = FALSE;
  const UINT32 uUnits = uProduce / kUnitBytes;
  for (UINT32 u = 0; u < uUnits && !d.Failed(); u++) {
    if (u == 0)
      d.FirstUnit();
    else
      d.LaterUnit();
    if (!d.Failed() && d.pos != (u + 1) * kUnitBytes) d.bad = TRUE;
  }
  if (!d.Failed() && uProduce % kUnitBytes != 0) d.Literal(uProduce % kUnitBytes);
  return !d.Failed() && d.pos == uProduce;
}

}  // namespace

INT32 _DaderBlockDecode(const DaderImageState* st, const UINT8* pIn, UINT32 uInLen, UINT32 uCount,
                        UINT8* pOut, UINT32 uOutSize, UINT32 uMaxDist, UINT32 uMidDist,
                        UINT32 uBlockSize, UINT32 uFirstBlock) {
  if (!REQUIRE(st != NULL) || !REQUIRE(pIn != NULL || uInLen == 0) || !REQUIRE(pOut != NULL))
    return -1;
  if (st->blockTable == nullptr || uBlockSize == 0 || uCount > uOutSize || uCount > 0x7FFFFFFFu)
    return -1;
  if (uMaxDist == 0 || uMaxDist > DADER_IMRC_MAX_DIST_BITS || uMidDist == 0 || uMidDist > uMaxDist)
    return -1;
  UINT32 uProduced = 0;
  UINT32 uInPos = 0;
  UINT32 uBlock = uFirstBlock;
  while (uProduced < uCount) {
    if (uBlock >= st->blockCount) return -1;
    // Every block but the last of the request makes S bytes.
    const UINT32 uProduce = (uCount - uProduced < uBlockSize) ? uCount - uProduced : uBlockSize;
    const UINT32 uBitLen = st->blockTable[2 * uBlock];
    const UINT32 uByteLen = st->blockTable[2 * uBlock + 1];
    const UINT32 uInLeft = uInLen - uInPos;
    if (uBitLen == 0) {
      // A stored block must hold exactly the bytes its place in the image
      // covers, or every later block would land at the wrong offset.
      if (uByteLen != uProduce || uByteLen > uInLeft) return -1;
      std::memcpy(pOut + uProduced, pIn + uInPos, uByteLen);
    } else {
      if (uBitLen > uInLeft || uByteLen > uInLeft - uBitLen) return -1;
      if (!DecodeCompressedBlock(pIn + uInPos, uBitLen, uByteLen, pOut + uProduced, uProduce,
                                 uMaxDist, uMidDist))
        return -1;
    }
    uInPos += uBitLen + uByteLen;
    uProduced += uProduce;
    uBlock++;
  }
  return (INT32)uProduced;
}
