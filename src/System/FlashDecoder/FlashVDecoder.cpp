// The V format decoder of the flash decoder.
//
// Frame header (16 bytes, little-endian): "IM", width W (u16), height H
// (u16), flags (bit 7 animation, bit 6 32-bit output, bit 5 additive
// residuals, bits 0-4 qp), version 0x5B; for a still image the byte-stream
// and word-stream offsets in units of 4 bytes (u16 at 8 and 10) and the bit
// stream from offset 12; for an animation the frame counts and delay there.
// A later animation frame has a 24-byte header: frame size (u16 at 16),
// byte-stream and word-stream offsets (u16 at 20 and 22), bit stream from 24.
//
// Three streams: the bit stream (block modes, select bits, literal flags,
// residual values), the byte stream (XOR difference codes, or in additive
// mode the 3-bit residual classes read as bits behind 8 zero bits), and the
// word stream (16-bit copy masks and literal pixels), which ends the frame.
//
// Blocks are visited band by band (4 rows; the last band holds H mod 4
// rows), left to right (4 columns; the last block of a band holds W mod 4).
// Each block reads a 2-bit mode: 0 left, 1 up, 2 up-left prediction, 3 every
// row repeats the pixel left of the block. Predicted blocks read a copy mask
// (bit k for pixel k in row order: copy the reference) and code every other
// pixel as a literal or a residual from its reference.
//
// A reference must fall on a pixel of the picture decoded before (never the
// padding column of an odd-width 16-bit output, never a pixel of this band
// right of this block, never below): blocks away from the top band and the
// left edge always satisfy this, so only edge blocks check pixel by pixel.
// A violated reference, an offset outside the frame or an exhausted stream
// ends decoding with RerovurVDecErr_CORRUPT_STREAM.
//
// Relies on FlashDecoder.h, the readers of FlashReaders.h and the shared
// XOR table of the decompressors.
#include <cstring>

#include "DaderCodec.h"
#include "FlashDecoder.h"
#include "FlashReaders.h"

namespace {

int gLastErr = RerovurVDecErr_SUCC;  // Rerovur_Flash_VDec_LastErr

int Fail(int err) {
  gLastErr = err;
  return err;
}

// Geometry of the picture being decoded.
struct VGeometry {
  INT32 W, H, S;  // width, height, row stride in pixels
  INT32 H4;       // rows of the full bands
};

// Band of a row: rows of the full bands give row / 4, the bottom band one more.
inline INT32 BandOf(const VGeometry& g, INT32 row) { return row < g.H4 ? row / 4 : g.H4 / 4; }

// TRUE when the pixel at index q was decoded before pixel (r, c) of the
// block at (bx, by) with the given width.
inline BOOL Decoded(const VGeometry& g, INT64 q, INT32 r, INT32 c, INT32 bx, INT32 by, INT32 bw) {
  if (q < 0) return FALSE;
  INT32 qr = (INT32)(q / g.S), qc = (INT32)(q % g.S);
  if (qc >= g.W || qr >= g.H) return FALSE;  // padding column, or beyond
  INT32 qb = BandOf(g, qr), pb = BandOf(g, by);
  if (qb < pb) return TRUE;
  if (qb > pb) return FALSE;
  if (qc < bx) return TRUE;              // a block left of this one
  if (qc >= bx + bw) return FALSE;       // a block right of this one
  return qr < r || (qr == r && qc < c);  // earlier in this block
}

struct VStreams {
  FdBitReader bits;
  FdBitReader classes;
  FdByteReader bytes;
  FdByteReader words;
  BOOL Failed() const { return bits.failed || classes.failed || bytes.failed || words.failed; }
};

// Decodes one block; FALSE on a damaged stream.
template <bool kAdditive>
BOOL DecodeBlock(const VGeometry& g, VStreams& s, UINT16* out, INT32 bx, INT32 by, INT32 bw,
                 INT32 bh, BOOL bSelect) {
  const UINT32 mode = s.bits.Read(2);
  const INT64 base = (INT64)by * g.S + bx;
  // Edge blocks check every reference; inner blocks cannot go wrong.
  const BOOL bCheck = bx == 0 || by == 0;
  if (mode == 3) {
    for (INT32 r = 0; r < bh; ++r) {
      INT64 q = base + (INT64)r * g.S - 1;
      if (bCheck && !Decoded(g, q, by + r, bx, bx, by, bw)) return FALSE;
      UINT16 v = out[q];
      UINT16* row = out + base + (INT64)r * g.S;
      for (INT32 c = 0; c < bw; ++c) row[c] = v;
    }
    return !s.Failed();
  }
  const INT64 off = mode == 0 ? -1 : mode == 1 ? -(INT64)g.S : -(INT64)g.S - 1;
  const INT32* table = flash_ori_deltaRGB;
  if (bSelect && s.bits.Read(1) == 1) table = flash_deltaRGB_RGB121;
  const UINT32 mask = s.words.Half();
  if (s.Failed()) return FALSE;
  UINT32 k = 0;
  for (INT32 r = 0; r < bh; ++r) {
    UINT16* row = out + base + (INT64)r * g.S;
    for (INT32 c = 0; c < bw; ++c, ++k) {
      UINT16* p = row + c;
      if (bCheck && !Decoded(g, (p - out) + off, by + r, bx + c, bx, by, bw)) {
        // A literal pixel needs no reference: peek whether this one is.
        if (mask & (1u << k)) return FALSE;
        if (s.bits.Read(1) != 1) return FALSE;
        *p = (UINT16)s.words.Half();
        continue;
      }
      if (mask & (1u << k)) {
        *p = p[off];
      } else if (s.bits.Read(1) == 1) {
        *p = (UINT16)s.words.Half();
      } else if (kAdditive) {
        UINT32 G = s.classes.Read(3);
        UINT32 v = s.bits.Read(G + 1);
        *p = (UINT16)((INT32)p[off] + table[(2u << G) + v]);
      } else {
        *p = (UINT16)(p[off] ^ diffTable[s.bytes.Byte()]);
      }
    }
  }
  return !s.Failed();
}

template <bool kAdditive>
BOOL DecodeBlocks(const VGeometry& g, VStreams& s, UINT16* out, BOOL bSelect) {
  const INT32 W4 = g.W & ~3, cw = g.W & 3, ch = g.H & 3;
  for (INT32 by = 0; by < g.H4; by += 4) {
    for (INT32 bx = 0; bx < W4; bx += 4)
      if (!DecodeBlock<kAdditive>(g, s, out, bx, by, 4, 4, bSelect)) return FALSE;
    if (cw > 0 && !DecodeBlock<kAdditive>(g, s, out, W4, by, cw, 4, bSelect)) return FALSE;
  }
  if (ch > 0) {
    for (INT32 bx = 0; bx < W4; bx += 4)
      if (!DecodeBlock<kAdditive>(g, s, out, bx, g.H4, 4, ch, bSelect)) return FALSE;
    if (cw > 0 && !DecodeBlock<kAdditive>(g, s, out, W4, g.H4, cw, ch, bSelect)) return FALSE;
  }
  return TRUE;
}

}  // namespace

int Rerovur_Flash_VDecoder_ParseHeader(const UINT8* pFrame, UINT32 uFrameLen,
                                       RerovurVDecoder_Header* pHeader) {
  if (!REQUIRE(pHeader != NULL)) return Fail(RerovurVDecErr_FAIL);
  if (pFrame == nullptr || uFrameLen < 16 || pFrame[0] != RVD_ID0 || pFrame[1] != RVD_ID1)
    return Fail(RerovurVDecErr_INCORRECT_FILE);
  std::memset(pHeader, 0, sizeof(*pHeader));
  const UINT8 flags = pFrame[6];
  pHeader->Width = FdLe16(pFrame + 2);
  pHeader->Height = FdLe16(pFrame + 4);
  pHeader->mode = (flags & RVD_FLAG_ANIMATION) ? 1 : 0;
  if (pHeader->mode == 1) {
    pHeader->totalFrameNumber = FdLe16(pFrame + 8);
    pHeader->currentFrameNumber = FdLe16(pFrame + 10);
    pHeader->Animation_delaytime = FdLe16(pFrame + 12);
    pHeader->Animation_NoRepeat = pFrame[14];
  }
  pHeader->output_bpp = (flags & RVD_FLAG_OUTPUT32) ? 32 : 16;
  pHeader->version = pFrame[7];
  pHeader->qp = flags & RVD_FLAG_QP_MASK;
  return 1;
}

int Rerovur_Flash_VDecoder_VersionCheck(const UINT8* pFrame, UINT32 uFrameLen) {
  if (pFrame == nullptr || uFrameLen < 8 || pFrame[0] != RVD_ID0 || pFrame[1] != RVD_ID1)
    return Fail(RerovurVDecErr_INCORRECT_FILE);
  if (pFrame[7] != RVD_VERSION) return Fail(RerovurVDecErr_INCORRECT_VERSION);
  return 1;
}

UINT32 IM_Flash_DecodeOneFrame_A9LL(const UINT8* pFrame, UINT32 uFrameLen, UINT16* pOutput,
                                    UINT32 uOutputPixels, UINT32 uStride, int cw, int ch, int qp,
                                    int frameNumber) {
  gLastErr = RerovurVDecErr_SUCC;
  const UINT32 uHeader = frameNumber > 1 ? RVD_ANIM_HEADER_SIZE : RVD_STILL_HEADER_SIZE;
  if (pFrame == nullptr || pOutput == nullptr || frameNumber < 1 || uFrameLen < uHeader ||
      uFrameLen < 16) {
    Fail(RerovurVDecErr_CORRUPT_STREAM);
    return 0;
  }
  VGeometry g;
  g.W = FdLe16(pFrame + 2);
  g.H = FdLe16(pFrame + 4);
  g.S = (INT32)uStride;
  g.H4 = g.H & ~3;
  const BOOL bAdditive = (pFrame[6] & RVD_FLAG_ADDITIVE) != 0;
  // The geometry the caller passes must be the frame's, and the output must
  // hold every row.
  if (g.W == 0 || g.H == 0 || cw != (g.W & 3) || ch != (g.H & 3) || g.S < g.W ||
      (UINT64)g.S * (UINT64)(g.H - 1) + (UINT64)g.W > uOutputPixels) {
    Fail(RerovurVDecErr_CORRUPT_STREAM);
    return 0;
  }
  UINT32 uByteOff, uWordOff, uFrameSize = 0;
  if (frameNumber > 1) {
    uFrameSize = FdLe16(pFrame + 16);
    uByteOff = 4u * FdLe16(pFrame + 20);
    uWordOff = 4u * FdLe16(pFrame + 22);
  } else {
    uByteOff = 4u * FdLe16(pFrame + 8);
    uWordOff = 4u * FdLe16(pFrame + 10);
  }
  if (uByteOff < uHeader || uWordOff < uByteOff || uWordOff > uFrameLen || uFrameSize > uFrameLen) {
    Fail(RerovurVDecErr_CORRUPT_STREAM);
    return 0;
  }
  VStreams s;
  s.bits.Init(pFrame + uHeader, uByteOff - uHeader);
  s.bytes.Init(pFrame + uByteOff, uWordOff - uByteOff);
  s.classes.Init(pFrame + uByteOff, uWordOff - uByteOff, 8);
  s.words.Init(pFrame + uWordOff, uFrameLen - uWordOff);
  const BOOL bSelect = qp != 0;
  BOOL ok = bAdditive ? DecodeBlocks<true>(g, s, pOutput, bSelect)
                      : DecodeBlocks<false>(g, s, pOutput, bSelect);
  if (!ok) {
    Fail(RerovurVDecErr_CORRUPT_STREAM);
    return 0;
  }
  if (frameNumber > 1) return uFrameSize;
  UINT32 uUsed = uWordOff + (UINT32)(s.words.p - (pFrame + uWordOff));
  return (uUsed + 3u) & ~3u;
}

UINT32 Rerovur_Flash_VDecoder_DecodeFrame(const UINT8* pFrame, UINT32 uFrameLen, void* pOutput,
                                          UINT32 uOutputSize) {
  if (!REQUIRE(pOutput != NULL)) {
    Fail(RerovurVDecErr_FAIL);
    return 0;
  }
  if (pFrame == nullptr || uFrameLen < 16 || pFrame[0] != RVD_ID0 || pFrame[1] != RVD_ID1) {
    Fail(RerovurVDecErr_INCORRECT_FILE);
    return 0;
  }
  const UINT8 flags = pFrame[6];
  if (flags & RVD_FLAG_ANIMATION) {
    Fail(RerovurVDecErr_INCORRECT_ANIMATION);
    return 0;
  }
  if (pFrame[7] != RVD_VERSION) {
    Fail(RerovurVDecErr_INCORRECT_VERSION);
    return 0;
  }
  const UINT32 W = FdLe16(pFrame + 2), H = FdLe16(pFrame + 4);
  const int qp = flags & RVD_FLAG_QP_MASK;
  if (!(flags & RVD_FLAG_OUTPUT32)) {
    const UINT32 S = RerovurVStride16(W);
    return IM_Flash_DecodeOneFrame_A9LL(pFrame, uFrameLen, static_cast<UINT16*>(pOutput),
                                        uOutputSize / 2, S, (int)(W & 3), (int)(H & 3), qp, 1);
  }
  if ((UINT64)W * H * 4 > uOutputSize) {
    Fail(RerovurVDecErr_CORRUPT_STREAM);
    return 0;
  }
  UINT16* pWork = static_cast<UINT16*>(DaderAvms_Malloc(W * H * 2 > 0 ? W * H * 2 : 2));
  if (pWork == nullptr) {
    Fail(RerovurVDecErr_FAIL);
    return 0;
  }
  UINT32 used = IM_Flash_DecodeOneFrame_A9LL(pFrame, uFrameLen, pWork, W * H, W, (int)(W & 3),
                                             (int)(H & 3), qp, 1);
  if (used != 0) IM_Flash_Convert16to32(pWork, static_cast<UINT32*>(pOutput), (int)W, (int)H);
  DaderAvms_Free(pWork);
  return used;
}

void IM_Flash_Convert16to32(const UINT16* pSrc, UINT32* pDst, int width, int height) {
  if (!REQUIRE(pSrc != NULL && pDst != NULL) || width <= 0 || height <= 0) return;
  const size_t n = (size_t)width * (size_t)height;
  for (size_t i = 0; i < n; ++i) pDst[i] = flash_convertT[pSrc[i]];
}

int Rerovur_Flash_VDecoder_GetVersion(UINT32* pVersion) {
  if (!REQUIRE(pVersion != NULL)) return 0;
  *pVersion = RVD_DECODER_VERSION;
  return 1;
}

int Rerovur_Flash_VDecoder_GetLastErr() { return gLastErr; }
