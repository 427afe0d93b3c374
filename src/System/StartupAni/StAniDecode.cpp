// Frame decoders of the power-on animation: the frame-file dispatcher, the
// run-length coding, LZ with pixel-flagged literal runs, LZ with a flag
// array, raw pixels and 4-byte pixels.
//
// Literal runs of the LZ codings: in the first, a run ends with the word
// whose bit 5 is set (that bit is cleared in the pixel written); in the
// second, the flag of word k (bit 2 x (k mod 4) of flag byte k / 4) marks
// the run's last word. Both start with one literal run, then take byte
// pairs of the match section: a copy of a count of pixels from a distance
// back (one pixel after the other, so overlapping copies repeat), followed
// by a literal run when the pair's flag bit says so. The odd-length form of
// the first and the second coding end by replacing the last pixel written
// with the next literal word.
//
// Every count, distance and stream read is checked against the input and
// the output room: a damaged frame (bad flash, a broken theme file) ends
// with -1 and never a read or write outside a buffer.
//
// Relies on StartupAni.h and the system base (debug print).
#include <cstring>

#include "StartupAni.h"

namespace {

constexpr UINT32 kDbg = MID_BOOTMGR;

inline UINT16 Le16(const UINT8* p) { return (UINT16)(p[0] | (p[1] << 8)); }

// Bounded reader of 16-bit little-endian words.
struct WordReader {
  const UINT8* p;
  const UINT8* end;
  BOOL Next(UINT16* pWord) {
    if (end - p < 2) return FALSE;
    *pWord = Le16(p);
    p += 2;
    return TRUE;
  }
};

// The first coding's literal run.
BOOL FlaggedRun(WordReader& lits, UINT16* out, UINT32 cap, UINT32* pN) {
  for (;;) {
    UINT16 w;
    if (!lits.Next(&w) || *pN >= cap) return FALSE;
    out[(*pN)++] = (UINT16)(w & ~0x20);
    if (w & 0x20) return TRUE;
  }
}

// The second coding's literal run: words until one whose flag is set.
struct FlagRun {
  WordReader lits;
  const UINT8* flags;
  UINT32 flagLen;
  UINT32 k;  // index of the next literal word
  BOOL Run(UINT16* out, UINT32 cap, UINT32* pN) {
    for (;;) {
      UINT16 w;
      if (!lits.Next(&w) || *pN >= cap || k / 4 >= flagLen) return FALSE;
      out[(*pN)++] = w;
      BOOL last = (flags[k / 4] >> (2 * (k % 4))) & 1;
      ++k;
      if (last) return TRUE;
    }
  }
};

inline BOOL Copy(UINT16* out, UINT32 cap, UINT32* pN, UINT32 count, UINT32 dist) {
  if (count == 0) return TRUE;
  if (dist == 0 || dist > *pN || count > cap - *pN) return FALSE;
  UINT16* p = out + *pN;
  for (UINT32 i = 0; i < count; ++i) p[i] = p[(INT64)i - dist];
  *pN += count;
  return TRUE;
}

// The name of a frame file's header: its bytes up to the 0 byte inside the
// 16-byte header ("" when there is none).
void HeaderName(const UINT8* pIn, UINT32 uInLen, char name[ANI_FRAME_HEADER_SIZE]) {
  name[0] = 0;
  if (uInLen < ANI_FRAME_HEADER_SIZE) return;
  const void* nul = std::memchr(pIn, 0, ANI_FRAME_HEADER_SIZE);
  if (nul == nullptr) return;
  std::memcpy(name, pIn, ANI_FRAME_HEADER_SIZE);
}

}  // namespace

INT32 __RLEDecodeImage(UINT16* pOut, UINT32 uOutPixels, const UINT8* pIn, UINT32 uInLen, int width,
                       int height) {
  if (pOut == nullptr || pIn == nullptr || width <= 0 || height <= 0 ||
      (UINT64)width * (UINT64)height > uOutPixels)
    return -1;
  const UINT32 total = (UINT32)width * (UINT32)height;
  WordReader r{pIn, pIn + uInLen};
  UINT32 n = 0;
  while (n < total) {
    UINT16 w;
    if (!r.Next(&w)) return -1;  // the data ends before the picture
    if (!(w & 0x20)) {
      pOut[n++] = w;
      continue;
    }
    const UINT32 count = w >> 6;
    UINT16 v;
    if (!r.Next(&v)) return -1;
    if (count > total - n) {
      SysDebugPrintf(kDbg, "__RLEDecodeImage: Invalid encoded data!\n");
      return -1;
    }
    for (UINT32 i = 0; i < count; ++i) pOut[n++] = v;
  }
  return (INT32)n;
}

INT32 __LZDecodeImage(const UINT8* pIn, UINT32 uInLen, UINT16* pOut, UINT32 uOutPixels) {
  if (pIn == nullptr || pOut == nullptr || uInLen < 2) return -1;
  UINT32 L = (UINT32)pIn[0] << 8 | pIn[1];
  const BOOL bOdd = (L & 1) != 0;
  UINT32 start = 2;
  if (bOdd) {
    if (uInLen < 4) return -1;
    L = (L & ~1u) | (UINT32)pIn[2] << 15 | (UINT32)pIn[3] << 23;
    start = 4;
  }
  if (L > uInLen - start) return -1;
  const UINT8* match = pIn + start;
  WordReader lits{match + L, pIn + uInLen};
  UINT32 n = 0;
  if (!FlaggedRun(lits, pOut, uOutPixels, &n)) return -1;
  for (UINT32 i = 0; i + 1 < L; i += 2) {
    const UINT32 b0 = match[i], b1 = match[i + 1];
    if (!Copy(pOut, uOutPixels, &n, b0 >> 4, (b0 & 7) << 8 | b1)) return -1;
    if ((b0 & 8) && !FlaggedRun(lits, pOut, uOutPixels, &n)) return -1;
  }
  if (bOdd) {
    UINT16 w;
    if (!lits.Next(&w) || n == 0) return -1;
    pOut[n - 1] = w;
  }
  return (INT32)n;
}

INT32 __LZDecodeImage32(const UINT8* pIn, UINT32 uInLen, UINT16* pOut, UINT32 uOutPixels) {
  if (pIn == nullptr || pOut == nullptr || uInLen < 8) return -1;
  const UINT32 L = ((UINT32)pIn[2] << 15 | (UINT32)pIn[0] << 8 | pIn[1]) & ~1u;
  const UINT32 F = (UINT32)pIn[6] << 15 | (UINT32)pIn[4] << 8 | pIn[5];
  if (L > uInLen - 8 || F > uInLen - 8 - L) return -1;
  const UINT8* match = pIn + 8;
  FlagRun run{{match + L, match + L + F}, match + L + F, uInLen - 8 - L - F, 0};
  UINT32 n = 0;
  if (!run.Run(pOut, uOutPixels, &n)) return -1;
  for (UINT32 i = 0; i + 1 < L; i += 2) {
    const UINT32 b0 = match[i], b1 = match[i + 1];
    if (!Copy(pOut, uOutPixels, &n, (b0 >> 1) & 0x3F, b1)) return -1;
    if ((b0 & 0x80) && !run.Run(pOut, uOutPixels, &n)) return -1;
  }
  UINT16 w;
  if (!run.lits.Next(&w) || n == 0) return -1;
  pOut[n - 1] = w;
  return (INT32)n;
}

INT32 __DecodeImage(UINT16* pOut, UINT32 uOutPixels, const UINT8* pIn, UINT32 uInLen, int width,
                    int height) {
  if (pOut == nullptr || pIn == nullptr || width <= 0 || height <= 0) return -1;
  const UINT64 total64 = (UINT64)width * (UINT64)height;
  const UINT32 cap = (UINT32)(total64 < uOutPixels ? total64 : uOutPixels);
  char name[ANI_FRAME_HEADER_SIZE];
  HeaderName(pIn, uInLen, name);
  const UINT8* body = pIn + ANI_FRAME_HEADER_SIZE;
  const UINT32 bodyLen = uInLen >= ANI_FRAME_HEADER_SIZE ? uInLen - ANI_FRAME_HEADER_SIZE : 0;
  if (std::strcmp(name, ANI_HEADER_RLE) == 0)
    return __RLEDecodeImage(pOut, uOutPixels, body, bodyLen, width, height);
  if (std::strcmp(name, ANI_HEADER_LZ_18) == 0 || std::strcmp(name, ANI_HEADER_LZ_24) == 0)
    return __LZDecodeImage32(body, bodyLen, pOut, cap);
  if (std::strcmp(name, ANI_HEADER_LZ) == 0) return __LZDecodeImage(body, bodyLen, pOut, cap);
  const BOOL b18 = std::strcmp(name, ANI_HEADER_NO_18) == 0;
  if (b18 || std::strcmp(name, ANI_HEADER_NO_24) == 0) {
    // The display is 16-bit: each 4-byte pixel becomes RGB565.
    UINT32 n = bodyLen / 4 < cap ? bodyLen / 4 : cap;
    for (UINT32 i = 0; i < n; ++i) {
      const UINT8* p = body + 4 * i;
      UINT32 v = (UINT32)p[0] | (UINT32)p[1] << 8 | (UINT32)p[2] << 16 | (UINT32)p[3] << 24;
      UINT32 r, g, b;
      if (b18) {
        r = (v >> 12) & 0x3F, g = (v >> 6) & 0x3F, b = v & 0x3F;
        pOut[i] = (UINT16)((r >> 1) << 11 | g << 5 | (b >> 1));
      } else {
        r = (v >> 16) & 0xFF, g = (v >> 8) & 0xFF, b = v & 0xFF;
        pOut[i] = (UINT16)((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
      }
    }
    return (INT32)n;
  }
  // No coding named: the file is the pixels themselves.
  UINT32 n = uInLen / 2 < cap ? uInLen / 2 : cap;
  for (UINT32 i = 0; i < n; ++i) pOut[i] = Le16(pIn + 2 * i);
  return (INT32)n;
}
