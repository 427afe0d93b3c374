// The code-page codec: one stand-alone compressed block (a 4 KB code page or
// a 128 KB super-block) decoded from memory into memory.
//
// Output is made in 16-byte units of eight halfwords. The first unit is
// literal; each later one is a copy of the unit at halfword distance h, a
// literal unit, or a mixed unit whose halfwords are copies, literals or
// copies XORed with a table difference, with h updated before each pair.
// The remaining L mod 16 bytes come last from the byte stream. Distances
// count halfwords back from the halfword being produced and start at 1.
//
// The block is checked as it is read: every stream read stays inside its
// stream, every distance points into the output already produced, and L must
// fit the caller's buffer; otherwise the result is -1.
//
// Relies on DaderCodec.h and the private readers of DaderImagePriv.h.
#include <cstring>

#include "DaderCodec.h"
#include "DaderImagePriv.h"

namespace {

constexpr UINT32 kUnitBytes = 16;
constexpr UINT32 kUnitHalves = 8;
// The most a mixed unit takes after its mask byte: a new distance for each
// pair (two bits and a halfword or a byte) and, for each halfword, a bit
// and a literal halfword or a difference byte.
constexpr UINT32 kMixedMaxBits = 4 * 2 + kUnitHalves;
constexpr UINT32 kMixedMaxHalfBytes = 4 * 2 + kUnitHalves * 2;
constexpr UINT32 kMixedMaxBytes = 4 + kUnitHalves;

// Copies the halfword at distance h back; FALSE when h does not point into
// what was produced. Byte order is kept as stored.
inline BOOL CopyHalf(UINT8* out, UINT32 uHalf, UINT32 h) {
  if (h == 0 || h > uHalf) return FALSE;
  out[2 * uHalf] = out[2 * (uHalf - h)];
  out[2 * uHalf + 1] = out[2 * (uHalf - h) + 1];
  return TRUE;
}

inline BOOL XorHalf(UINT8* out, UINT32 uHalf, UINT32 h, UINT32 code) {
  if (h == 0 || h > uHalf) return FALSE;
  UINT16 v = (UINT16)(DaderLe16(out + 2 * (uHalf - h)) ^ diffTable[code & 0xFF]);
  out[2 * uHalf] = (UINT8)v;
  out[2 * uHalf + 1] = (UINT8)(v >> 8);
  return TRUE;
}

}  // namespace

INT32 DADER_FOTADeCompress(const void* pSrc, UINT32 uSrcLen, void* pDst, UINT32 uDstSize) {
  if (!REQUIRE(pSrc != NULL) || !REQUIRE(pDst != NULL)) return -1;
  const UINT8* src = static_cast<const UINT8*>(pSrc);
  UINT8* out = static_cast<UINT8*>(pDst);
  if (uSrcLen < DADER_FOTA_BLOCK_HEADER_SIZE) return -1;
  const UINT32 L = DaderLe32(src);
  const UINT32 A = DaderLe32(src + 4);
  const UINT32 B = DaderLe32(src + 8);
  const UINT32 uBody = uSrcLen - DADER_FOTA_BLOCK_HEADER_SIZE;
  if (A > uBody || B > uBody - A) return -1;
  if (L > uDstSize || L > 0x7FFFFFFFu) return -1;

  DaderBitReader bits;
  DaderByteReader bytes;
  DaderByteReader halves;
  bits.Init(src + DADER_FOTA_BLOCK_HEADER_SIZE, A);
  bytes.Init(src + DADER_FOTA_BLOCK_HEADER_SIZE + A, B);
  halves.Init(src + DADER_FOTA_BLOCK_HEADER_SIZE + A + B, uBody - A - B);

  const UINT32 uUnits = L / kUnitBytes;
  UINT32 h = 1;
  for (UINT32 u = 0; u < uUnits; u++) {
    UINT8* unit = out + u * kUnitBytes;
    const UINT32 uHalf0 = u * kUnitHalves;  // first halfword of the unit
    if (u == 0) {
      const UINT8* lit = halves.Take(kUnitBytes);
      if (lit == nullptr) return -1;
      std::memcpy(unit, lit, kUnitBytes);
      continue;
    }
    if (bits.Read(1) == 0) {
      if (bits.Read(1) == 1) {
        // A distance that reaches the unit's first halfword reaches every
        // later one. From 8 halfwords back the source is produced whole;
        // nearer, halfword by halfword, so a short distance repeats a pattern.
        if (h == 0 || h > uHalf0) return -1;
        if (h >= kUnitHalves) {
          std::memcpy(unit, unit - 2 * h, kUnitBytes);
        } else {
          for (UINT32 k = 0; k < kUnitHalves; k++)
            std::memcpy(unit + 2 * k, unit + 2 * k - 2 * h, 2);
        }
      } else {
        const UINT8* lit = halves.Take(kUnitBytes);
        if (lit == nullptr) return -1;
        std::memcpy(unit, lit, kUnitBytes);
      }
    } else {
      const UINT32 mask = bytes.Byte();
      UINT32 pair = 0;
      bool haveDistance = false;  // the distance of `pair` is read already
      if (halves.left >= kMixedMaxHalfBytes && bytes.left >= kMixedMaxBytes &&
          bits.Ensure(kMixedMaxBits)) {
        // With the most a mixed unit can take still in all three streams,
        // no read of this unit can run out: the streams are read without
        // checks, from local copies of their positions. Which of copy,
        // literal and difference a halfword is depends on the data, so it
        // is chosen by masks rather than by branches the processor would
        // mispredict: both stream heads are read whatever the halfword is,
        // and each stream advances by what the halfword took. A distance
        // that does not reach the pair leaves the rest of the unit to the
        // checked reads below.
        const UINT64 acc = bits.acc;
        UINT32 nb = bits.bits;
        const UINT8* bp = bytes.p;
        const UINT8* hp = halves.p;
        for (; pair < 4; pair++) {
          if (((acc >> --nb) & 1u) == 0) {
            if (((acc >> --nb) & 1u) != 0) {
              h = *bp++;
            } else {
              h = DaderLe16(hp);
              hp += 2;
            }
          }
          const UINT32 k0 = 2 * pair;
          if (h - 1u >= uHalf0 + k0) {
            haveDistance = true;
            break;
          }
          // The distance reaches the pair's first halfword, so it reaches
          // the second too.
          UINT8* d = unit + 2 * k0;
          for (UINT32 j = 0; j < 2; j++, d += 2) {
            const UINT32 other = ((mask >> (7 - k0 - j)) & 1u) ^ 1u;  // not a copy
            const UINT32 flag = (UINT32)(acc >> (nb - 1)) & 1u;
            nb -= other;
            const UINT32 lit = other & flag;
            const UINT32 dif = other & (flag ^ 1u);
            const UINT32 src = DaderLe16(d - 2 * h);
            const UINT32 diff = diffTable[bp[0]];
            const UINT32 litv = DaderLe16(hp);
            const UINT32 v = ((src ^ (diff & (0u - dif))) & (lit - 1u)) | (litv & (0u - lit));
            bp += dif;
            hp += 2 * lit;
            d[0] = (UINT8)v;
            d[1] = (UINT8)(v >> 8);
          }
        }
        bits.bits = nb;
        bytes.left -= (UINT32)(bp - bytes.p);
        bytes.p = bp;
        halves.left -= (UINT32)(hp - halves.p);
        halves.p = hp;
      }
      for (; pair < 4; pair++) {
        if (!haveDistance && bits.Read(1) == 0)
          h = (bits.Read(1) == 1) ? bytes.Byte() : halves.Half();
        haveDistance = false;
        const UINT32 k0 = 2 * pair;
        for (UINT32 k = k0; k < k0 + 2; k++) {
          BOOL ok;
          if (mask & (0x80u >> k)) {
            ok = CopyHalf(out, uHalf0 + k, h);
          } else if (bits.Read(1) == 1) {
            const UINT8* lit = halves.Take(2);
            ok = lit != nullptr;
            if (ok) std::memcpy(unit + 2 * k, lit, 2);
          } else {
            ok = XorHalf(out, uHalf0 + k, h, bytes.Byte());
          }
          if (!ok) return -1;  // a stream that ran out is caught at the unit's end
        }
      }
    }
    if (bits.failed || bytes.failed || halves.failed) return -1;
  }
  const UINT32 uTail = L % kUnitBytes;
  if (uTail != 0) {
    const UINT8* lit = bytes.Take(uTail);
    if (lit == nullptr) return -1;
    std::memcpy(out + uUnits * kUnitBytes, lit, uTail);
  }
  return (INT32)L;
}

INT32 DADER_GetFOTADeCompVersion() { return DADER_FOTA_DECOMP_VERSION; }
