// The W format decoder of the flash decoder.
//
// Frame (at the next 4-byte boundary of the given address; u32
// little-endian): width, height, kind (1 palette runs, 2 palette runs packed
// by the halfword codec), then the data.
//
// Palette runs: a 16-byte header {palette size N, code-stream length C,
// run-stream length R, unused}, the palette (N 32-bit pixels), the code
// stream (C bytes), the run stream (R bytes), then the literal pixels
// (32-bit, word-aligned since C + R is a multiple of 4). Numbers in the code
// and run streams are byte sums that go on while the byte just added was
// 255 (300 is 255, 45). Code 0 writes the next literal pixel; code p > 0
// writes palette entry p - 1 once and then as many more times as the next
// number of the run stream says.
//
// Packed runs: the halfword codec's block (output length L, bit-stream
// length, byte-stream length, then the bit, byte and halfword streams) whose
// first 16-byte unit is coded apart: 4 literal bytes, then three times a
// distance update followed by two coded halfwords.
//
// Every palette index, count, run, distance and stream read is checked: a
// damaged frame gives -1 and nothing is read or written outside a buffer.
//
// Relies on FlashDecoder.h, FlashReaders.h and the shared XOR table.
#include <cstring>

#include "DaderCodec.h"
#include "FlashDecoder.h"
#include "FlashReaders.h"

namespace {

// Reads a byte-sum number; FALSE when the stream ends inside it or the sum
// exceeds `limit` (no run can be longer than the picture).
inline BOOL ReadNumber(FdByteReader& r, UINT32 limit, UINT32* pValue) {
  UINT32 sum = 0, b;
  do {
    b = r.Byte();
    if (r.failed) return FALSE;
    sum += b;
    if (sum > limit) return FALSE;
  } while (b == 255);
  *pValue = sum;
  return TRUE;
}

// The halfword at index q of the output (little-endian).
inline UINT16 HalfAt(const UINT8* out, UINT32 q) { return FdLe16(out + 2 * q); }
inline void PutHalf(UINT8* out, UINT32 q, UINT32 v) {
  out[2 * q] = (UINT8)v;
  out[2 * q + 1] = (UINT8)(v >> 8);
}

constexpr UINT32 kUnitBytes = 16;
constexpr UINT32 kUnitHalves = 8;

struct PackStreams {
  FdBitReader bits;
  FdByteReader bytes;
  FdByteReader halves;
  BOOL Failed() const { return bits.failed || bytes.failed || halves.failed; }
};

// Distance update: 1 keep, 01 the next byte, 00 the next halfword.
inline void UpdateDistance(PackStreams& s, UINT32* h) {
  if (s.bits.Read(1) == 0) *h = s.bits.Read(1) == 1 ? s.bytes.Byte() : s.halves.Half();
}

// Copy or XOR at distance h; FALSE when h does not point into the output.
inline BOOL CopyHalf(UINT8* out, UINT32 q, UINT32 h) {
  if (h == 0 || h > q) return FALSE;
  PutHalf(out, q, HalfAt(out, q - h));
  return TRUE;
}
inline BOOL XorHalf(UINT8* out, UINT32 q, UINT32 h, UINT32 code) {
  if (h == 0 || h > q) return FALSE;
  PutHalf(out, q, HalfAt(out, q - h) ^ diffTable[code & 0xFF]);
  return TRUE;
}

}  // namespace

INT32 QM_Flash_1st_decode(const UINT8* pData, UINT32 uDataLen, UINT32* pOutput, UINT32 uPixels) {
  if (pData == nullptr || pOutput == nullptr || uDataLen < DFW_RUNS_HEADER_SIZE ||
      uPixels > DFW_MAX_PIXELS)
    return -1;
  const UINT32 N = FdLe32(pData), C = FdLe32(pData + 4), R = FdLe32(pData + 8);
  const UINT64 uBody = uDataLen - DFW_RUNS_HEADER_SIZE;
  if ((UINT64)N * 4 > uBody || (UINT64)C + R > uBody - (UINT64)N * 4) return -1;
  const UINT8* pPalette = pData + DFW_RUNS_HEADER_SIZE;
  FdByteReader codes, runs, literals;
  codes.Init(pPalette + 4 * (UINT64)N, C);
  runs.Init(codes.end, R);
  literals.Init(runs.end, (UINT32)(uBody - (UINT64)N * 4 - C - R));
  UINT32 n = 0;
  while (n < uPixels) {
    UINT32 code;
    if (!ReadNumber(codes, N, &code)) return -1;
    if (code == 0) {
      UINT32 v = literals.Word();
      if (literals.failed) return -1;
      pOutput[n++] = v;
      continue;
    }
    const UINT32 v = FdLe32(pPalette + 4 * (code - 1));
    UINT32 more;
    if (!ReadNumber(runs, uPixels, &more) || more > uPixels - n - 1) return -1;
    for (UINT32 i = 0; i <= more; ++i) pOutput[n++] = v;
  }
  return (INT32)(n * 4);
}

INT32 DaderFlashW_1st_decode(const UINT8* pData, UINT32 uDataLen, UINT32* pOutput, UINT32 uPixels,
                             int bytesPerPixel) {
  if (bytesPerPixel != 4) return -1;
  INT32 r = QM_Flash_1st_decode(pData, uDataLen, pOutput, uPixels);
  return r == (INT32)(uPixels * 4) ? r : -1;
}

INT32 DaderFlashW_2nd_decode(const UINT8* pSrc, UINT32 uSrcLen, UINT8* out, UINT32 uDstSize) {
  if (pSrc == nullptr || out == nullptr || uSrcLen < DFW_PACK_HEADER_SIZE) return -1;
  const UINT32 L = FdLe32(pSrc), A = FdLe32(pSrc + 4), B = FdLe32(pSrc + 8);
  const UINT32 uBody = uSrcLen - DFW_PACK_HEADER_SIZE;
  if (A > uBody || B > uBody - A || L > uDstSize || L > 0x7FFFFFFFu) return -1;
  const UINT8* body = pSrc + DFW_PACK_HEADER_SIZE;
  PackStreams s;
  s.bits.Init(body, A);
  s.bytes.Init(body + A, B);
  s.halves.Init(body + A + B, uBody - A - B);

  const UINT32 uUnits = L / kUnitBytes;
  UINT32 h = 1;
  for (UINT32 u = 0; u < uUnits; ++u) {
    UINT8* unit = out + u * kUnitBytes;
    const UINT32 q0 = u * kUnitHalves;
    if (u == 0) {
      // 4 literal bytes, then three distance updates of two halfwords each
      // coded 1 copy, 01 literal, 00 XOR difference.
      const UINT8* lit = s.halves.Take(4);
      if (lit == nullptr) return -1;
      std::memcpy(unit, lit, 4);
      for (UINT32 pair = 1; pair < 4; ++pair) {
        UpdateDistance(s, &h);
        for (UINT32 q = 2 * pair; q < 2 * pair + 2; ++q) {
          BOOL ok;
          if (s.bits.Read(1) == 1) {
            ok = CopyHalf(out, q, h);
          } else if (s.bits.Read(1) == 1) {
            const UINT8* p = s.halves.Take(2);
            ok = p != nullptr;
            if (ok) std::memcpy(out + 2 * q, p, 2);
          } else {
            ok = XorHalf(out, q, h, s.bytes.Byte());
          }
          if (!ok || s.Failed()) return -1;
        }
      }
      continue;
    }
    if (s.bits.Read(1) == 0) {
      if (s.bits.Read(1) == 1) {
        for (UINT32 k = 0; k < kUnitHalves; ++k)
          if (!CopyHalf(out, q0 + k, h)) return -1;
      } else {
        const UINT8* lit = s.halves.Take(kUnitBytes);
        if (lit == nullptr) return -1;
        std::memcpy(unit, lit, kUnitBytes);
      }
    } else {
      const UINT32 mask = s.bytes.Byte();
      for (UINT32 pair = 0; pair < 4; ++pair) {
        UpdateDistance(s, &h);
        for (UINT32 k = 2 * pair; k < 2 * pair + 2; ++k) {
          BOOL ok;
          if (mask & (0x80u >> k)) {
            ok = CopyHalf(out, q0 + k, h);
          } else if (s.bits.Read(1) == 1) {
            const UINT8* p = s.halves.Take(2);
            ok = p != nullptr;
            if (ok) std::memcpy(unit + 2 * k, p, 2);
          } else {
            ok = XorHalf(out, q0 + k, h, s.bytes.Byte());
          }
          if (!ok || s.Failed()) return -1;
        }
      }
    }
    if (s.Failed()) return -1;
  }
  const UINT32 uTail = L % kUnitBytes;
  if (uTail != 0) {
    const UINT8* lit = s.bytes.Take(uTail);
    if (lit == nullptr) return -1;
    std::memcpy(out + uUnits * kUnitBytes, lit, uTail);
  }
  return (INT32)L;
}

INT32 DaderFlashWCodec_decode(const UINT8* pData, UINT32 uDataLen, UINT32* pOutput, int width,
                              int height, int bytesPerPixel, int kind) {
  if (width < 0 || height < 0 || bytesPerPixel != 4 ||
      (UINT64)width * (UINT64)height > DFW_MAX_PIXELS)
    return -1;
  const UINT32 uPixels = (UINT32)width * (UINT32)height;
  if (kind == (int)DFW_KIND_RUNS)
    return DaderFlashW_1st_decode(pData, uDataLen, pOutput, uPixels, 4);
  if (kind != (int)DFW_KIND_PACKED_RUNS || pData == nullptr || uDataLen < DFW_PACK_HEADER_SIZE)
    return -1;
  const UINT32 L = FdLe32(pData);
  // The palette runs of a picture never need more than their header, a
  // palette entry and a literal per pixel, and a few bytes of codes each.
  if (L < DFW_RUNS_HEADER_SIZE || (UINT64)L > (UINT64)uPixels * 16 + 4096) return -1;
  UINT8* pRuns = static_cast<UINT8*>(DaderFlashW_Malloc(L));
  if (pRuns == nullptr) return -1;
  INT32 r = -1;
  if (DaderFlashW_2nd_decode(pData, uDataLen, pRuns, L) == (INT32)L)
    r = DaderFlashW_1st_decode(pRuns, L, pOutput, uPixels, 4);
  DaderFlashW_Free(pRuns);
  return r;
}

int DaderFlashWDecoder_ParseHeader(const UINT8* pFrame, UINT32 uFrameLen,
                                   DaderFlashWDecoder_Header* pHeader) {
  if (!REQUIRE(pHeader != NULL) || pFrame == nullptr) return -1;
  const UINT32 pad = (UINT32)((4 - ((uintptr_t)pFrame & 3)) & 3);
  if (uFrameLen < pad + 8) return -1;
  pHeader->width = (int)FdLe32(pFrame + pad);
  pHeader->height = (int)FdLe32(pFrame + pad + 4);
  return 1;
}

INT32 DaderFlashW_DecodeFrame(const UINT8* pFrame, UINT32 uFrameLen, UINT32* pOutput,
                              UINT32 uOutputSize) {
  if (pFrame == nullptr || pOutput == nullptr) return -1;
  const UINT32 pad = (UINT32)((4 - ((uintptr_t)pFrame & 3)) & 3);
  if (uFrameLen < pad + DFW_FRAME_HEADER_SIZE) return -1;
  const UINT8* f = pFrame + pad;
  const UINT32 w = FdLe32(f), h = FdLe32(f + 4), kind = FdLe32(f + 8);
  if (w > 0xFFFF || h > 0xFFFF || (UINT64)w * h > DFW_MAX_PIXELS || (UINT64)w * h * 4 > uOutputSize)
    return -1;
  return DaderFlashWCodec_decode(f + DFW_FRAME_HEADER_SIZE, uFrameLen - pad - DFW_FRAME_HEADER_SIZE,
                                 pOutput, (int)w, (int)h, 4, (int)kind);
}
