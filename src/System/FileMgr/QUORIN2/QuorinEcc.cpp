// Hamming codes of the software ECC.
//
// For every address bit k of the data bits there are two parities, P(k,0)
// over the bits whose address has bit k clear and P(k,1) over those with it
// set; each is stored inverted (1 when the number of one bits is even). The
// pairs are packed in a fixed order per bus width. A single flipped data
// bit shows as exactly one difference in every pair; its address is the
// set of pairs whose P(k,1) differs.
#include "QuorinEcc.h"

#include "Quorin2OAM.h"

namespace {

// Pair order in the packed code, bits 0-1 first.
constexpr UINT8 kMainOrderX8[12] = {5, 6, 7, 8, 9, 10, 11, 0, 1, 2, 3, 4};
constexpr UINT8 kMainOrderX16[12] = {6, 7, 8, 9, 10, 11, 0, 1, 2, 3, 4, 5};
constexpr UINT8 kSpareOrderX8[5] = {4, 0, 1, 2, 3};
constexpr UINT8 kSpareOrderX16[5] = {0, 1, 2, 3, 4};

inline UINT32 Parity8(UINT32 v) {
  v ^= v >> 4;
  v ^= v >> 2;
  v ^= v >> 1;
  return v & 1;
}

// Packs the parities of `nBytes` bytes (address bits: 3 bit-in-byte bits,
// then the byte index bits) into a code word of 2 × nPairs bits.
//
// Eight bytes at a time: with byte i = 8w + l, the row accumulator (the
// exclusive or of the indices of the odd-parity bytes) splits into w and l.
// Bit b of w is the parity of the exclusive or of every word whose index
// has bit b set; those sums come from halving the words pairwise, one
// index bit per round (the odd members of a round are the words with that
// bit set), so each word is folded in a handful of operations instead of
// having its own parity taken. The bits of l are the parities of the byte
// lanes of all words folded together, taken over the lanes whose number
// has that bit set.
UINT32 Compute(const UINT8* pBuf, UINT32 nBytes, const UINT8* order, int nPairs) {
  UINT32 colXor = 0, rowAcc = 0, total = 0;
  UINT32 i = 0;
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  constexpr UINT32 kMaxWords = ECC_MAIN_BYTES / 8;
  UINT32 n = nBytes / 8 < kMaxWords ? nBytes / 8 : kMaxWords;
  if (n != 0) {
    UINT64 v[kMaxWords];
    // First round straight from the buffer: index bit 0.
    UINT64 odd = 0;
    UINT32 m = 0;
    for (UINT32 j = 0; j + 1 < n; j += 2, ++m) {
      UINT64 e, o;
      __builtin_memcpy(&e, pBuf + 8 * j, 8);
      __builtin_memcpy(&o, pBuf + 8 * j + 8, 8);
      odd ^= o;
      v[m] = e ^ o;
    }
    if (n & 1) __builtin_memcpy(&v[m++], pBuf + 8 * (n - 1), 8);
    UINT32 row = (UINT32)__builtin_parityll(odd);
    for (UINT32 bit = 1; m > 1; ++bit) {
      odd = 0;
      UINT32 k = 0;
      for (UINT32 j = 0; j + 1 < m; j += 2, ++k) {
        odd ^= v[j + 1];
        v[k] = v[j] ^ v[j + 1];
      }
      if (m & 1) v[k++] = v[m - 1];
      m = k;
      row |= (UINT32)__builtin_parityll(odd) << bit;
    }
    const UINT64 lanes = v[0];
    rowAcc = row << 3;
    rowAcc |= (UINT32)__builtin_parityll(lanes & 0xFF00FF00FF00FF00ull);
    rowAcc |= (UINT32)__builtin_parityll(lanes & 0xFFFF0000FFFF0000ull) << 1;
    rowAcc |= (UINT32)__builtin_parityll(lanes & 0xFFFFFFFF00000000ull) << 2;
    total = (UINT32)__builtin_parityll(lanes);
    UINT64 c = lanes ^ (lanes >> 32);
    c ^= c >> 16;
    c ^= c >> 8;
    colXor = (UINT32)c & 0xFFu;
    i = 8 * n;
  }
#endif
  for (; i < nBytes; ++i) {
    colXor ^= pBuf[i];
    if (Parity8(pBuf[i])) {
      rowAcc ^= i;
      total ^= 1;
    }
  }
  UINT32 code = 0;
  for (int j = 0; j < nPairs; ++j) {
    int k = order[j];
    UINT32 p1;
    if (k < 3) {
      UINT32 mask = 0;
      for (int b = 0; b < 8; ++b)
        if (b & (1 << k)) mask |= 1u << b;
      p1 = Parity8(colXor & mask);
    } else {
      p1 = (rowAcc >> (k - 3)) & 1;
    }
    UINT32 p0 = p1 ^ total;
    // Stored inverted: 1 when the count of ones is even.
    code |= (p0 ^ 1) << (2 * j);
    code |= (p1 ^ 1) << (2 * j + 1);
  }
  return code;
}

INT32 Compare(UINT32 stored, UINT32 computed, int nPairs, const UINT8* order, UINT8* pBuf,
              UINT32 nBytes) {
  UINT32 d = stored ^ computed;
  if (d == 0) return ECC_NO_ERROR;
  int bits = __builtin_popcount(d);
  if (bits == 1) return ECC_CODE_ERROR;
  // A single data bit differs in exactly one bit of every pair. All pairs
  // are checked (not one sample pair), so that no multi-bit pattern is ever
  // taken for a single error and "corrected" into worse data.
  UINT32 pairMask = (1u << (2 * nPairs)) - 1;
  if (bits == nPairs && (((d ^ (d >> 1)) & 0x555555u & pairMask) == (0x555555u & pairMask))) {
    UINT32 addr = 0;
    for (int j = 0; j < nPairs; ++j)
      if (d & (1u << (2 * j + 1))) addr |= 1u << order[j];
    if (addr >= nBytes * 8) return ECC_UNCORRECTABLE;
    if (pBuf == nullptr) return ECC_CORRECTED_ONE;
    UINT8 mask = (UINT8)(1u << (addr & 7));
    BOOL wasOne = (pBuf[addr >> 3] & mask) != 0;
    pBuf[addr >> 3] ^= mask;
    return wasOne ? ECC_CORRECTED_ONE : ECC_CORRECTED_ZERO;
  }
  return ECC_UNCORRECTABLE;
}

}  // namespace

void ECC_GenM(UINT8* pCode, const UINT8* pBuf, UINT32 nBWidth) {
  UINT32 c = Compute(pBuf, ECC_MAIN_BYTES, nBWidth == 1 ? kMainOrderX16 : kMainOrderX8, 12);
  pCode[0] = (UINT8)c;
  pCode[1] = (UINT8)(c >> 8);
  pCode[2] = (UINT8)(c >> 16);
}

void ECC_GenS(UINT8* pCode, const UINT8* pBuf, UINT32 nBWidth) {
  UINT32 c = Compute(pBuf, ECC_SPARE_BYTES, nBWidth == 1 ? kSpareOrderX16 : kSpareOrderX8, 5);
  pCode[0] = (UINT8)c;
  pCode[1] = (UINT8)((c >> 8) | 0xFC);  // bits 2-7 of the second byte are 1
}

INT32 ECC_CompM(UINT8* pStored, UINT8* pComputed, UINT8* pBuf, UINT32 nBWidth) {
  UINT32 s = pStored[0] | pStored[1] << 8 | (UINT32)pStored[2] << 16;
  UINT32 c = pComputed[0] | pComputed[1] << 8 | (UINT32)pComputed[2] << 16;
  OAM_Debug("[ECC : MSG] nEcc1 = %x nEccFN901 = %x \n", (unsigned)s, (unsigned)c);
  return Compare(s, c, 12, nBWidth == 1 ? kMainOrderX16 : kMainOrderX8, pBuf, ECC_MAIN_BYTES);
}

INT32 ECC_CompS(UINT8* pStored, UINT8* pComputed, UINT8* pBuf, UINT32 nBWidth) {
  UINT32 s = pStored[0] | (pStored[1] & 0x03u) << 8;
  UINT32 c = pComputed[0] | (pComputed[1] & 0x03u) << 8;
  OAM_Debug("[ECC : MSG] nEcc2 = %x nEccFN902 = %x \n", (unsigned)s, (unsigned)c);
  return Compare(s, c, 5, nBWidth == 1 ? kSpareOrderX16 : kSpareOrderX8, pBuf, ECC_SPARE_BYTES);
}
