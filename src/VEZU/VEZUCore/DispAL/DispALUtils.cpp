// Pixel utilities of the software display layer (DispAL.h): surface merges
// with chroma key, alpha and dimming, planar and line-packed YUV 4:2:0 to
// RGB565, YUV plane re-packing, nearest-neighbour scaling and rotation.
//
// Every loop works on whole pixels with table look-ups and shifts; none
// divides per pixel. Relies on the LCD port's block copies
// (__OemLcdBitBltAsm, __OemLcdBitBltAsmC) and the system base.
#include <algorithm>
#include <cstring>

#include "DispAL.h"
#include "OemDevLcdAsm.h"

namespace {

constexpr UINT32 DISPAL_CODE = SYS_DEBUG_CODE(DEBUG_ERR, MID_DISPAL);

// RGB565 from 8-bit components: red and blue keep their top five bits,
// green its top six, in bits 5..10.
inline UINT16 Pack565(INT32 r, INT32 g, INT32 b) {
  return (UINT16)(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

// ---- YUV tables (module storage, built on first use) ---------------------------------
constexpr int kRangeBase = 256;  // index 0 of the range table is the value -256
// Indexed by a raw chroma byte. The red and blue tables hold whole offsets to add to Y, while the
// two green tables stay in 16.16 fixed point so that their sum is shifted, and so rounded, only
// once.
INT32 gCrrTab[256];
INT32 gCbbTab[256];
INT32 gCrgTab[256];
INT32 gCbgTab[256];
// Clamps -256..511 to 0..255. The widest sums come from blue: 0 - 227 at the low end and 255 + 225
// at the high end, so the table needs no bounds check as long as Y, Cb and Cr are bytes.
UINT8 gRangeLimit[3 * 256];
bool gYuvBuilt = false;

void BuildYuvTables() {
  if (gYuvBuilt) return;
  for (int c = 0; c < 256; ++c) {
    // Chroma is stored with a bias of 128, so a byte of 128 means no colour and adds nothing to
    // any component.
    const INT32 x = c - 128;
    // 91881 is 1.402 * 65536 and 32768 is one half, so the shift rounds to nearest. For c = 255
    // this gives 178, for c = 0 it gives -179.
    gCrrTab[c] = (91881 * x + 32768) >> 16;
    gCbbTab[c] = (116130 * x + 32768) >> 16;
    gCrgTab[c] = -46802 * x;
    // The rounding half for green sits in this table alone; adding it to gCrgTab as well would
    // count it twice in YuvPixel.
    gCbgTab[c] = 32768 - 22554 * x;
  }
  for (int i = 0; i < 3 * 256; ++i) {
    const int v = i - kRangeBase;
    gRangeLimit[i] = (UINT8)(v < 0 ? 0 : (v > 255 ? 255 : v));
  }
  gYuvBuilt = true;
}

// One pixel from Y and its chroma pair. The video conversion keeps the top
// five bits of green, in bits 6..10, and leaves bit 5 clear: its pictures
// carry five bits per component (white is 0xFFDF).
inline UINT16 YuvPixel(INT32 y, INT32 cb, INT32 cr) {
  // Points at the entry for value 0, which makes negative indexes down to -256 valid. With Y, Cb
  // and Cr all 128 the offsets are 0 and the pixel comes out as the grey 0x8410.
  const UINT8* range = gRangeLimit + kRangeBase;
  const INT32 r = range[y + gCrrTab[cr]];
  const INT32 g = range[y + ((gCbgTab[cb] + gCrgTab[cr]) >> 16)];
  const INT32 b = range[y + gCbbTab[cb]];
  return (UINT16)(((r >> 3) << 11) | ((g >> 3) << 6) | (b >> 3));
}

}  // namespace

// Maps a percentage to an alpha of 0..255: 50 gives 128, 99 gives 253, and 100 gives 256, which is
// clamped to 255. Levels above 100 therefore count as opaque and negative ones as transparent.
INT32 DispALUtilsAlphaOfLevel(INT32 level) {
  const INT32 a = level * 256 / 100;
  return a > 255 ? 255 : (a < 0 ? 0 : a);
}

UINT16 DispALUtilsAlphaPixel(UINT16 d, UINT16 s, INT32 level) {
  const INT32 a = DispALUtilsAlphaOfLevel(level);
  if (a == 0) return d;
  if (a == 255) return s;
  const INT32 sr = (s >> 11) << 3, sg = ((s >> 5) & 0x3F) << 2, sb = (s & 0x1F) << 3;
  const INT32 dr = (d >> 11) << 3, dg = ((d >> 5) & 0x3F) << 2, db = (d & 0x1F) << 3;
  // The weights add up to 255 but the shift divides by 256, so 255 is added to make up the
  // difference. Blending 248 with 248 gives (63240 + 255) >> 8 = 248; without it the result would
  // be 247, which Pack565 would drop to the next darker step.
  const INT32 r = (dr * (255 - a) + sr * a + 255) >> 8;
  const INT32 g = (dg * (255 - a) + sg * a + 255) >> 8;
  const INT32 b = (db * (255 - a) + sb * a + 255) >> 8;
  return Pack565(r, g, b);
}

// Clips the crop rectangle against both images, then picks a block copy, a keyed copy, a uniform
// blend or the per-pixel loop. An area that clips away to nothing is a success; FALSE means a
// missing image, rectangle or merge value.
BOOL DispALUtilsMerge(DispALUtilsImageProp* pDest, const DispALUtilsImageProp* pSource,
                      const ScnMgrRect* pCropRect, INT32 dx, INT32 dy, INT32 mergeType,
                      const void* pMergeValue, UINT8* /*pFlagBuffer*/, INT32 dimLevel,
                      const UINT16* pSkipDimColorVal) {
  if (pDest == nullptr || pSource == nullptr || pCropRect == nullptr || pDest->pImage == nullptr ||
      pSource->pImage == nullptr)
    return FALSE;
  INT32 cx = pCropRect->x, cy = pCropRect->y;
  INT32 w = pCropRect->width, h = pCropRect->height;
  // Every edge of the destination: a part left of or above it is dropped
  // together with the source columns and rows that would have gone there.
  if (dx < 0) {
    // With dx = -3, cx = 0 and w = 10, the copy becomes seven columns wide, starting at source
    // column 3 and destination column 0.
    cx -= dx;
    w += dx;
    dx = 0;
  }
  if (dy < 0) {
    cy -= dy;
    h += dy;
    dy = 0;
  }
  // And the source's own edges.
  if (cx < 0) {
    // Runs after the destination clip, and can only move dx to the right, so dx and cx are both
    // non-negative from here on.
    dx -= cx;
    w += cx;
    cx = 0;
  }
  if (cy < 0) {
    dy -= cy;
    h += cy;
    cy = 0;
  }
  w = std::min({w, pDest->width - dx, pSource->width - cx});
  h = std::min({h, pDest->height - dy, pSource->height - cy});
  if (w <= 0 || h <= 0) return TRUE;

  UINT16* dst = static_cast<UINT16*>(pDest->pImage);
  // The crop offset is already applied to src, whereas dst stays at the image origin: the block
  // routines receive dx and dy separately, and the pixel loop adds them itself.
  const UINT16* src =
      static_cast<const UINT16*>(pSource->pImage) + (size_t)cy * pSource->width + cx;
  // Values outside the enumeration's range take the CHROMAKEY_ALPHABLEND route, which returns TRUE
  // and leaves the destination as it was.
  if (mergeType > SCN_MGR_MERGE_CHROMAKEY_ALPHABLEND || mergeType < SCN_MGR_MERGE_NONE)
    mergeType = SCN_MGR_MERGE_CHROMAKEY_ALPHABLEND;
  switch (mergeType) {
    case SCN_MGR_MERGE_NONE:
    case SCN_MGR_MERGE_OVERWRITE:
      // The plain and keyed copies return before dimLevel is looked at, so dimming applies to the
      // blend types only.
      __OemLcdBitBltAsm(dx, dy, w, h, src, pSource->width, dst, pDest->width);
      return TRUE;
    case SCN_MGR_MERGE_CHROMAKEY:
      if (pMergeValue == nullptr) return FALSE;
      __OemLcdBitBltAsmC(dx, dy, w, h, src, pSource->width, dst, pDest->width,
                         *static_cast<const UINT16*>(pMergeValue));
      return TRUE;
    case SCN_MGR_MERGE_CHROMAKEY_ALPHABLEND:
      return TRUE;
    default:
      break;
  }
  if (pMergeValue == nullptr) return FALSE;
  // A matrix merge reads one level byte per pixel, row after row with no padding; the other blends
  // read a single byte for the whole area.
  const UINT8* levels = static_cast<const UINT8*>(pMergeValue);
  const bool matrix = mergeType == SCN_MGR_MERGE_ALPHA_BLEND_MATRIX;
  // Alphas of every level, so the pixel loop only looks them up.
  static UINT8 alphaOf[256];
  static bool alphaBuilt = false;
  if (!alphaBuilt) {
    // Covers every value a level byte can take, so the lookup needs no range check. Entries from
    // 100 upwards are all 255.
    for (INT32 l = 0; l < 256; ++l) alphaOf[l] = (UINT8)DispALUtilsAlphaOfLevel(l);
    alphaBuilt = true;
  }
  // dimLevel is only a switch: any non-zero value gives the same halving of the source pixel.
  const bool dim = dimLevel != 0;
  const bool haveSkip = pSkipDimColorVal != nullptr;
  const UINT16 skip = haveSkip ? *pSkipDimColorVal : 0;
  if (!matrix && !dim) {
    // One alpha for the whole area: the LCD port's blend of a rectangle.
    const UINT32 a = alphaOf[*levels];
    if (a == 0) return TRUE;
    if (a == 255) {
      __OemLcdBitBltAsm(dx, dy, w, h, src, pSource->width, dst, pDest->width);
      return TRUE;
    }
    __OemLcdAlphaBlendAsm(dx, dy, w, h, src, pSource->width, dst, pDest->width, (int)a);
    return TRUE;
  }
  for (INT32 r = 0; r < h; ++r) {
    UINT16* d = dst + (size_t)(dy + r) * pDest->width + dx;
    const UINT16* s = src + (size_t)r * pSource->width;
    for (INT32 c = 0; c < w; ++c) {
      UINT16 sp = s[c];
      // Halves all three components at once. The mask drops the bits that the shift pushed into
      // the neighbouring field, along with green's lowest bit, so white 0xFFFF becomes 0x7BCF. The
      // skip colour is compared with the source pixel before dimming.
      if (dim && (!haveSkip || sp != skip)) sp = (UINT16)((sp >> 1) & 0x7BCF);
      // The matrix pointer advances before the transparent and opaque shortcuts below; moving it
      // after them would put levels and pixels out of step.
      const INT32 a = alphaOf[matrix ? *levels++ : *levels];
      if (a == 0) continue;
      if (a == 255) {
        d[c] = sp;
        continue;
      }
      const UINT16 dp = d[c];
      const INT32 ia = 255 - a;
      // Same arithmetic as DispALUtilsAlphaPixel, with the alpha already looked up; the two must
      // change together to give matching colours.
      const INT32 rr = ((((dp >> 11) << 3) * ia + ((sp >> 11) << 3) * a + 255) >> 8);
      const INT32 gg =
          (((((dp >> 5) & 0x3F) << 2) * ia + (((sp >> 5) & 0x3F) << 2) * a + 255) >> 8);
      const INT32 bb = ((((dp & 0x1F) << 3) * ia + ((sp & 0x1F) << 3) * a + 255) >> 8);
      d[c] = Pack565(rr, gg, bb);
    }
  }
  return TRUE;
}

// Hands out pointers into the module's own tables, so there is nothing to free and writing through
// them would change every conversion here. The range pointer is already centred on value 0.
DispALUtilsYUVTable DispALUtilsCreateYUVTable() {
  BuildYuvTables();
  return DispALUtilsYUVTable{gCrrTab, gCbgTab, gCbbTab, gCrgTab, gRangeLimit + kRangeBase};
}

BOOL DispALUtilsConvertYUV420ToRGB565Video(const UINT8* pInput, UINT16* pOutput, INT32 width,
                                           INT32 height) {
  if (pInput == nullptr || pOutput == nullptr || width <= 0 || height <= 0) return FALSE;
  BuildYuvTables();
  // Chroma planes round odd sizes up: a 5 x 3 picture has 3 x 2 planes, with Cb at byte 15 and Cr
  // at byte 21.
  const INT32 cw = (width + 1) / 2, ch = (height + 1) / 2;
  const UINT8* pY = pInput;
  const UINT8* pCb = pInput + (size_t)width * height;
  const UINT8* pCr = pCb + (size_t)cw * ch;
  for (INT32 i = 0; i < height; ++i) {
    const UINT8* cbRow = pCb + (size_t)(i >> 1) * cw;
    const UINT8* crRow = pCr + (size_t)(i >> 1) * cw;
    const UINT8* yRow = pY + (size_t)i * width;
    UINT16* out = pOutput + (size_t)i * width;
    for (INT32 j = 0; j < width; ++j) out[j] = YuvPixel(yRow[j], cbRow[j >> 1], crRow[j >> 1]);
  }
  return TRUE;
}

// The input's x and y are the first column and row converted. Pixels keep their positions in an
// output of the input's width, so those to the left of x or above y are not written.
BOOL DispALUtilsYUV420LNPKToRGB565(const DispALUtilsImageProp* pInData,
                                   DispALUtilsImageProp* pOutData) {
  if (pInData == nullptr || pOutData == nullptr || pInData->pImage == nullptr ||
      pOutData->pImage == nullptr || pInData->width <= 0 || pInData->height <= 0)
    return FALSE;
  BuildYuvTables();
  const INT32 w = pInData->width, h = pInData->height;
  const UINT8* pY = static_cast<const UINT8*>(pInData->pImage);
  const UINT8* pC = pY + (size_t)w * h;  // rows of w bytes: (Cr, Cb) pairs
  UINT16* out = static_cast<UINT16*>(pOutData->pImage);
  for (INT32 r = std::max(0, pInData->y); r < h; ++r) {
    const UINT8* cRow = pC + (size_t)(r >> 1) * w;
    for (INT32 c = std::max(0, pInData->x); c < w; ++c) {
      const UINT8* pair = cRow + (c & ~1);
      const INT32 cr = pair[0];
      // With an odd width the last column has no second byte in its row, so the first one serves
      // for both components and the read stays inside the row.
      const INT32 cb = (c | 1) < w ? pair[1] : pair[0];
      out[(size_t)r * w + c] = YuvPixel(pY[(size_t)r * w + c], cb, cr);
    }
  }
  return TRUE;
}

// Writes V before U, the (Cr, Cb) order that DispALUtilsYUV420LNPKToRGB565 reads. The buffers must
// not overlap, because the first pair written would destroy U samples not yet read.
BOOL DispALUtilsYUV420PlanarToInterleaved(const DispALUtilsImageProp* pInData,
                                          DispALUtilsImageProp* pOutData) {
  if (pInData == nullptr || pOutData == nullptr || pInData->pImage == nullptr ||
      pOutData->pImage == nullptr)
    return FALSE;
  const INT32 lw = pInData->width - pInData->x, lh = pInData->height - pInData->y;
  if (lw <= 0 || lh <= 0) return FALSE;
  const size_t L = (size_t)lw * lh;
  const UINT8* in = static_cast<const UINT8*>(pInData->pImage);
  UINT8* out = static_cast<UINT8*>(pOutData->pImage);
  std::memcpy(out, in, L);
  const UINT8* pU = in + L;
  // A quarter of the luma size is a full chroma plane when width and height are even. For 4 x 4, U
  // starts at byte 16 and V at 20, so output bytes 16 and 17 come from 20 and 16.
  const UINT8* pV = in + L + L / 4;
  for (size_t k = 0; k < L / 4; ++k) {
    out[L + 2 * k] = pV[k];
    out[L + 2 * k + 1] = pU[k];
  }
  return TRUE;
}

// Pairs come out as (Cb, Cr), the reverse of DispALUtilsYUV420PlanarToInterleaved, so the two
// outputs are not interchangeable. Here too the buffers must be separate.
BOOL DispALUtilsConvertFramePacktoLinePack(const UINT8* pInBuffer, UINT8* pOutBuffer, INT32 width,
                                           INT32 height) {
  if (pInBuffer == nullptr || pOutBuffer == nullptr) {
    SysDebugPrintf(DISPAL_CODE, "DispALUtilsConvertFramePacktoLinePack: Null Pointer(0x%x) (0x%x)",
                   (unsigned)(uintptr_t)pInBuffer, (unsigned)(uintptr_t)pOutBuffer);
    return FALSE;
  }
  if (width <= 0 || height <= 0) return FALSE;
  const size_t n = (size_t)width * height;
  std::memcpy(pOutBuffer, pInBuffer, n);
  const UINT8* pCb = pInBuffer + n;
  const UINT8* pCr = pCb + n / 4;
  for (size_t k = 0; k < n / 4; ++k) {
    pOutBuffer[n + 2 * k] = pCb[k];
    pOutBuffer[n + 2 * k + 1] = pCr[k];
  }
  return TRUE;
}

BOOL DispALUtilsResizeAndColorConvert() { return TRUE; }

BOOL DispALUtilsRGBResize(const DispALUtilsImageProp* pIn, DispALUtilsImageProp* pOut) {
  if (pIn == nullptr || pOut == nullptr || pIn->pImage == nullptr || pOut->pImage == nullptr)
    return FALSE;
  const INT32 iw = pIn->width, ih = pIn->height, ow = pOut->width, oh = pOut->height;
  if (iw <= 0 || ih <= 0 || ow <= 0 || oh <= 0) return FALSE;
  // Source step per output column in 1/256 units, divided out once per picture. Scaling 320
  // columns to 160 gives 510, just under two columns a step.
  const UINT32 sx = ((UINT32)(iw - 1) << 8) / (UINT32)ow;
  const UINT32 sy = ((UINT32)(ih - 1) << 8) / (UINT32)oh;
  const UINT16* in = static_cast<const UINT16*>(pIn->pImage);
  UINT16* out = static_cast<UINT16*>(pOut->pImage);
  for (INT32 i = 0; i < oh; ++i) {
    const INT32 row = std::min((INT32)((sy * (UINT32)i) >> 8), ih - 1);
    const UINT16* s = in + (size_t)row * iw;
    UINT16* d = out + (size_t)i * ow;
    // From the right end, four columns a step.
    INT32 j = ow - 1;
    for (; j >= 3; j -= 4) {
      // Adding 128 rounds to the nearest column. Since sx * ow never exceeds (iw - 1) * 256, the
      // index cannot pass iw - 1 and needs no clamp.
      d[j] = s[(sx * (UINT32)j + 128) >> 8];
      d[j - 1] = s[(sx * (UINT32)(j - 1) + 128) >> 8];
      d[j - 2] = s[(sx * (UINT32)(j - 2) + 128) >> 8];
      d[j - 3] = s[(sx * (UINT32)(j - 3) + 128) >> 8];
    }
    // Takes the ow % 4 columns left at the left end: for a width of 10 the loop above stops with j
    // = 1, leaving columns 1 and 0.
    for (; j >= 0; --j) d[j] = s[(sx * (UINT32)j + 128) >> 8];
  }
  return TRUE;
}

// Works on tightly packed rows of width - x pixels. An unknown rotation returns TRUE with nothing
// written, even without an output. When pOut is given, its image must not share memory with the
// input, as pixels would be overwritten before they are read.
BOOL DispALUtilsRotate(DispALUtilsImageProp* pIn, DispALUtilsImageProp* pOut, INT32 rotation) {
  if (pIn == nullptr || pIn->pImage == nullptr) return FALSE;
  const INT32 w = pIn->width - pIn->x, h = pIn->height - pIn->y;
  if (w <= 0 || h <= 0) return FALSE;
  UINT16* in = static_cast<UINT16*>(pIn->pImage);
  if (rotation > SCN_MGR_ROTATION_NONE_UD || rotation < 0) return TRUE;
  if (pOut == nullptr || pOut->pImage == nullptr) {
    // Only the left-right mirror has an in-place form.
    if (rotation != SCN_MGR_ROTATION_NONE_LR) return FALSE;
    for (INT32 i = 0; i < h; ++i) std::reverse(in + (size_t)i * w, in + (size_t)(i + 1) * w);
    return TRUE;
  }
  UINT16* out = static_cast<UINT16*>(pOut->pImage);
  switch (rotation) {
    case SCN_MGR_ROTATION_NONE:
      std::memcpy(out, in, (size_t)w * h * sizeof(UINT16));
      break;
    case SCN_MGR_ROTATION_90:
      // Clockwise turn: the output has rows of h pixels, each one a source column read from the
      // bottom up. A 3 x 2 image 0 1 2 / 3 4 5 becomes 3 0 / 4 1 / 5 2.
      for (INT32 i = 0; i < w; ++i)
        for (INT32 j = 0; j < h; ++j) out[(size_t)h * i + j] = in[i + (size_t)w * (h - 1 - j)];
      break;
    case SCN_MGR_ROTATION_270:
      // Counter-clockwise turn, taking source columns from the right and reading each downwards:
      // the same 3 x 2 image becomes 2 5 / 1 4 / 0 3.
      for (INT32 i = 0; i < w; ++i)
        for (INT32 j = 0; j < h; ++j) out[(size_t)h * i + j] = in[(size_t)w * j + (w - 1 - i)];
      break;
    case SCN_MGR_ROTATION_180:
      // Reverses both the row order and the pixels within each row; the two mirrors below each do
      // just one of these.
      for (INT32 i = 0; i < h; ++i) {
        const UINT16* s = in + (size_t)i * w;
        UINT16* d = out + (size_t)(h - 1 - i) * w;
        for (INT32 j = 0; j < w; ++j) d[j] = s[w - 1 - j];
      }
      break;
    case SCN_MGR_ROTATION_NONE_LR:
      for (INT32 i = 0; i < h; ++i) {
        const UINT16* s = in + (size_t)i * w;
        UINT16* d = out + (size_t)i * w;
        for (INT32 j = 0; j < w; ++j) d[j] = s[w - 1 - j];
      }
      break;
    case SCN_MGR_ROTATION_NONE_UD:
      for (INT32 i = 0; i < h; ++i)
        std::memcpy(out + (size_t)(h - 1 - i) * w, in + (size_t)i * w, (size_t)w * sizeof(UINT16));
      break;
    default:
      break;
  }
  return TRUE;
}
