// Private stream readers of the flash decoder's image decoders. Each reader
// is bounded by its stream: a read past the end marks it failed and yields
// 0, and the decoder turns a failed reader into its error result.
//
// Relies on SysBase.h only.
#pragma once

#include "SysBase.h"

inline UINT32 FdLe32(const UINT8* p) {
  return (UINT32)p[0] | ((UINT32)p[1] << 8) | ((UINT32)p[2] << 16) | ((UINT32)p[3] << 24);
}
inline UINT16 FdLe16(const UINT8* p) { return (UINT16)(p[0] | (p[1] << 8)); }

// Bits taken most significant first; bytes shifted into a 64-bit
// accumulator from the right.
struct FdBitReader {
  const UINT8* p;
  const UINT8* end;
  UINT64 acc;
  UINT32 bits;
  BOOL failed;

  // leadingZeroBits: unread zero bits that precede the first byte.
  void Init(const UINT8* pStream, UINT32 uLength, UINT32 leadingZeroBits = 0) {
    p = pStream;
    end = pStream + uLength;
    acc = 0;
    bits = leadingZeroBits;
    failed = FALSE;
  }
  inline UINT32 Read(UINT32 n) {
    if (bits < n) {
      while (bits <= 56 && p < end) {
        acc = (acc << 8) | *p++;
        bits += 8;
      }
      if (bits < n) {
        failed = TRUE;
        bits = 0;
        return 0;
      }
    }
    bits -= n;
    return (UINT32)(acc >> bits) & ((1u << n) - 1u);
  }
};

// Forward reader of a byte-aligned stream.
struct FdByteReader {
  const UINT8* p;
  const UINT8* end;
  BOOL failed;

  void Init(const UINT8* pStream, UINT32 uLength) {
    p = pStream;
    end = pStream + uLength;
    failed = FALSE;
  }
  inline const UINT8* Take(UINT32 n) {
    if ((UINT32)(end - p) < n) {
      failed = TRUE;
      p = end;
      return nullptr;
    }
    const UINT8* r = p;
    p += n;
    return r;
  }
  inline UINT32 Byte() {
    if (p >= end) {
      failed = TRUE;
      return 0;
    }
    return *p++;
  }
  inline UINT32 Half() {
    const UINT8* b = Take(2);
    return b ? FdLe16(b) : 0;
  }
  inline UINT32 Word() {
    const UINT8* b = Take(4);
    return b ? FdLe32(b) : 0;
  }
};
