// The pictures of a style set (CWsStyleSet.h): the generated full-screen
// background (plain colour, recoloured pattern or placed image), the
// preview captured from a main window, the base image decoded from a file,
// and the copies a clone takes.
//
// Every picture a set owns is a WmBitmap record and a separate pixel block
// of the platform heap, allocated with the caller's file and line, and is
// uncompressed 16-bit (RGB565) or 32-bit (0xAARRGGBB). Pixels are read
// only inside the rectangle both pictures cover, so a base image of any
// size never reads or writes past a buffer.
//
// Relies on the image codec (ImgDecodeFileEx, ImgFreeImage), the graphics
// core (frame-buffer capture, decompression), the window manager core
// (windows, screen metrics), the widget library's screen sizes and the
// memory manager.
#include <cstring>

#include "CWsWinSet.h"
#include "StyleSet/CWsStyleSet.h"
#include "WmManager.h"
#include "imgcodec/ImgCodec.h"

namespace {

constexpr COLOR32 kNoReplacement = 0;

BOOL DepthDrawable(const WmBitmap* p) { return p->bitsPerPixel == 16 || p->bitsPerPixel == 32; }

size_t PixelBytes(const WmBitmap* p) {
  return (size_t)p->rectW * (size_t)p->rectH * (size_t)(p->bitsPerPixel / 8);
}

// One pixel of an uncompressed 16- or 32-bit picture as 0xRRGGBB (16-bit
// pixels widened) together with its raw value.
struct Pixel {
  UINT32 raw;
  BOOL wide;  // a 32-bit pixel
};
Pixel ReadPixel(const WmBitmap* p, INT32 x, INT32 y) {
  const size_t i = (size_t)y * (size_t)p->rectW + (size_t)x;
  if (p->bitsPerPixel == 32) return {static_cast<const UINT32*>(p->pBits)[i], TRUE};
  return {static_cast<const UINT16*>(p->pBits)[i], FALSE};
}

// Where a picture of bw x bh goes on a screen of sw x sh: centred, its
// middle cropped on an axis where it is larger than the screen.
struct Placement {
  INT32 dstX, dstY, srcX, srcY, w, h;
};
void PlaceAxis(INT32 b, INT32 s, INT32* dst, INT32* src, INT32* len) {
  if (b <= s) {
    *dst = (s - b) / 2;
    *src = 0;
    *len = b;
  } else {
    *dst = 0;
    *src = (b - s) / 2;
    *len = s;
  }
}
Placement PlaceBitmap(INT32 bw, INT32 bh, INT32 sw, INT32 sh) {
  Placement pl = {};
  PlaceAxis(bw, sw, &pl.dstX, &pl.srcX, &pl.w);
  PlaceAxis(bh, sh, &pl.dstY, &pl.srcY, &pl.h);
  return pl;
}

WmBitmap* AllocBitmapRecord(const char* file, int line) {
  return static_cast<WmBitmap*>(MemCallocTraceEx(HEAP_APP, 1, sizeof(WmBitmap), file, line));
}

}  // namespace

// ---- Picture records ----------------------------------------------------------------------

void CWsStyleSet::FreeBitmap(WmBitmap* pBitmap) {
  if (pBitmap == nullptr) return;
  if (pBitmap->pBits != nullptr) MemFree(pBitmap->pBits);
  MemFree(pBitmap);
}

WmBitmap* CWsStyleSet::GetBitmapFromImageFile(const char* pszImageFilePath, const char* file,
                                              int line) {
  if (!ASSERT(pszImageFilePath)) return nullptr;
  if (pszImageFilePath[0] == '\0') return nullptr;
  ImgImage* pImage = nullptr;
  if (!ImgDecodeFileEx(pszImageFilePath, &pImage, CWsLibGetScreenWidth(SCREEN_0),
                       CWsLibGetScreenHeight(SCREEN_0)) ||
      pImage == nullptr) {
    SysDebugPrintf(WS_CODE_ERR, "CWsStyleSet::getBitmapFromImageFile : ImgDecodeFileEx failed!\n");
    return nullptr;
  }
  if (pImage->width <= 0 || pImage->height <= 0 ||
      (pImage->bitsPerPixel != 16 && pImage->bitsPerPixel != 32) || pImage->pBits == nullptr) {
    SysDebugPrintf(WS_CODE_ERR, "CWsStyleSet::getBitmapFromImageFile : image not valid!\n");
    ImgFreeImage(pImage);
    return nullptr;
  }
  WmBitmap* pWmBitmap = AllocBitmapRecord(file, line);
  if (pWmBitmap == nullptr) {
    SysSetLastError(WS_ERR_NO_MEMORY);
    SysDebugPrintf(WS_CODE_ERR,
                   "CWsStyleSet::getBitmapFromImageFile : pWmBitmap - MemAllocTraceEx failed!\n");
    ImgFreeImage(pImage);
    return nullptr;
  }
  pWmBitmap->type = WM_BITMAP_ALLOC_BY_USER;
  pWmBitmap->compressType = COMPRESS_NONE;
  pWmBitmap->rectW = pImage->width;
  pWmBitmap->rectH = pImage->height;
  pWmBitmap->bitsPerPixel = (UINT8)pImage->bitsPerPixel;
  pWmBitmap->bUseChromakey = FALSE;
  pWmBitmap->colorChromakey = WS_STYLE_SET_CHROMAKEY;
  pWmBitmap->bUseReplacement = FALSE;
  pWmBitmap->colorReplacement = kNoReplacement;
  const size_t bytes = PixelBytes(pWmBitmap);
  pWmBitmap->pBits = MemAllocTraceEx(HEAP_APP, bytes, file, line);
  if (pWmBitmap->pBits == nullptr) {
    SysSetLastError(WS_ERR_NO_MEMORY);
    SysDebugPrintf(WS_CODE_ERR,
                   "CWsStyleSet::getBitmapFromImageFile : ->pBits MemAllocTraceEx failed!\n");
    MemFree(pWmBitmap);
    ImgFreeImage(pImage);
    return nullptr;
  }
  std::memcpy(pWmBitmap->pBits, pImage->pBits, bytes);
  ImgFreeImage(pImage);
  return pWmBitmap;
}

WmBitmap* CWsStyleSet::CopyBitmap(const WmBitmap* pSrcBitmap, const char* file, int line) {
  if (!REQUIRE_TEXT(pSrcBitmap != nullptr, "pSrcBitmap")) return nullptr;
  if (pSrcBitmap->rectW <= 0 || pSrcBitmap->rectH <= 0) {
    _SysSaveAssertMsg("Source bitmap's H or V size is 0\n");
    REQUIRE_TEXT(FALSE, "((0 < pSrcBitmap->rectW) && (0 < pSrcBitmap->rectH))");
    return nullptr;
  }
  const WmBitmap* pFrom = pSrcBitmap;
  WmBitmap* pDecoded = nullptr;
  switch (pSrcBitmap->compressType) {
    case COMPRESS_NONE:
    case COMPRESS_NINEPATCH:  // plain pixels with a marker frame
      break;
    case COMPRESS_RLE:
    case COMPRESS_LZ:
      pDecoded = WmGrpDecompressBitmap(pSrcBitmap);
      if (pDecoded == nullptr) {
        SysDebugPrintf(WS_CODE_ERR,
                       pSrcBitmap->compressType == COMPRESS_RLE
                           ? "CWsStyleSet::copyBitmap : WmDecodeRLEBitmap() is failed!\n"
                           : "CWsStyleSet::copyBitmap : WmDecodeLZBitmap() is failed!\n");
        return nullptr;
      }
      pFrom = pDecoded;
      break;
    default:
      // Other kinds carry a stream whose size the record does not give.
      SysDebugPrintf(WS_CODE_ERR, "CWsStyleSet::copyBitmap : compression not supported!\n");
      return nullptr;
  }
  if (pFrom->bitsPerPixel < 8 || pFrom->pBits == nullptr) {
    SysDebugPrintf(WS_CODE_ERR, "CWsStyleSet::copyBitmap : pixels not valid!\n");
    if (pDecoded != nullptr) _WmFreeBitmap(pDecoded);
    return nullptr;
  }
  WmBitmap* pWmBitmap = AllocBitmapRecord(file, line);
  if (pWmBitmap == nullptr) {
    SysSetLastError(WS_ERR_NO_MEMORY);
    SysDebugPrintf(WS_CODE_ERR, "CWsStyleSet::copyBitmap : pWmBitmap - MemAllocTraceEx failed!\n");
    if (pDecoded != nullptr) _WmFreeBitmap(pDecoded);
    return nullptr;
  }
  *pWmBitmap = *pFrom;
  pWmBitmap->type = WM_BITMAP_ALLOC_BY_USER;
  const size_t bytes = PixelBytes(pFrom);
  pWmBitmap->pBits = MemAllocTraceEx(HEAP_APP, bytes, file, line);
  if (pWmBitmap->pBits == nullptr) {
    SysSetLastError(WS_ERR_NO_MEMORY);
    SysDebugPrintf(WS_CODE_ERR, "CWsStyleSet::copyBitmap : ->pBits MemAllocTraceEx failed!\n");
    MemFree(pWmBitmap);
    if (pDecoded != nullptr) _WmFreeBitmap(pDecoded);
    return nullptr;
  }
  std::memcpy(pWmBitmap->pBits, pFrom->pBits, bytes);
  if (pDecoded != nullptr) _WmFreeBitmap(pDecoded);
  return pWmBitmap;
}

// ---- The generated background ---------------------------------------------------------------

BOOL CWsStyleSet::GeneratedBackgroundImage(const char* file, int line) {
  if (m_pGeneratedBackgroundImage != nullptr) {
    SysDebugPrintf(
        WS_CODE_INFO,
        "CWsStyleSet::generatedBackgroundImage : Previous generatedBackgroundImage clean up\n");
    FreeBitmap(m_pGeneratedBackgroundImage);
    m_pGeneratedBackgroundImage = nullptr;
  }
  const INT32 w = CWsLibGetScreenWidth(SCREEN_0);
  const INT32 h = CWsLibGetScreenHeight(SCREEN_0);
  WmBitmap* pBitmap = AllocBitmapRecord(file, line);
  if (pBitmap == nullptr) {
    SysSetLastError(WS_ERR_NO_MEMORY);
    SysDebugPrintf(WS_CODE_ERR,
                   "CWsStyleSet::generatedBackgroundImage : WmBitmap - MemAllocTraceEx failed!\n");
    return FALSE;
  }
  pBitmap->pBits =
      w > 0 && h > 0 ? MemCallocTraceEx(HEAP_APP, (size_t)w * (size_t)h, 2, file, line) : nullptr;
  if (pBitmap->pBits == nullptr) {
    SysSetLastError(WS_ERR_NO_MEMORY);
    SysDebugPrintf(WS_CODE_ERR,
                   "CWsStyleSet::generatedBackgroundImage : ->pBits MemAllocTraceEx failed!\n");
    MemFree(pBitmap);
    return FALSE;
  }
  pBitmap->type = WM_BITMAP_ALLOC_BY_USER;
  pBitmap->compressType = COMPRESS_NONE;
  pBitmap->rectW = w;
  pBitmap->rectH = h;
  pBitmap->bitsPerPixel = 16;
  pBitmap->bUseChromakey = FALSE;
  pBitmap->colorChromakey = WS_STYLE_SET_CHROMAKEY;
  pBitmap->bUseReplacement = FALSE;
  pBitmap->colorReplacement = kNoReplacement;
  m_pGeneratedBackgroundImage = pBitmap;
  return TRUE;
}

BOOL CWsStyleSet::GenerateBackgroundImage() {
  const INT32 w = CWsLibGetScreenWidth(SCREEN_0);
  const INT32 h = CWsLibGetScreenHeight(SCREEN_0);
  if (w <= 0 || h <= 0) return FALSE;
  switch (m_iBackgroundKind) {
    case WS_STYLE_BACKGROUND_NONE:
      break;
    case WS_STYLE_BACKGROUND_PATTERN:
      // Each screen pixel takes the base pixel at the same place.
      if (m_pBaseImage == nullptr || m_pBaseImage->compressType != COMPRESS_NONE ||
          !DepthDrawable(m_pBaseImage) || m_pBaseImage->rectW < w || m_pBaseImage->rectH < h) {
        SysDebugPrintf(WS_CODE_ERR,
                       "CWsStyleSet::makeBackgroundBitmapForPattern : baseImage not valid!\n");
        return FALSE;
      }
      break;
    case WS_STYLE_BACKGROUND_IMAGE:
      if (m_pBaseImage == nullptr || m_pBaseImage->compressType != COMPRESS_NONE ||
          !DepthDrawable(m_pBaseImage)) {
        SysDebugPrintf(WS_CODE_ERR,
                       "CWsStyleSet::makeBackgroundBitmapForImage : baseImage not valid!\n");
        return FALSE;
      }
      break;
    default:
      SysDebugPrintf(WS_CODE_ERR,
                     "CWsStyleSet::generateBackgroundImage : backgroundKind unknown\n");
      NEVER_GET_HERE();
      return FALSE;
  }
  // The picture follows screen 0's size; its buffer is kept while it holds
  // the screen (the same pixel count in either orientation).
  WmBitmap* pGen = m_pGeneratedBackgroundImage;
  const size_t need = (size_t)w * (size_t)h * 2;
  if (pGen == nullptr || pGen->pBits == nullptr || pGen->bitsPerPixel != 16 ||
      pGen->compressType != COMPRESS_NONE || _MemGetAllocSize(pGen->pBits) < need) {
    if (!GeneratedBackgroundImage(__FILE__, __LINE__)) return FALSE;
  } else {
    // A loaded picture may carry other attributes; a generated one has these.
    pGen->type = WM_BITMAP_ALLOC_BY_USER;
    pGen->rectW = w;
    pGen->rectH = h;
    pGen->bUseChromakey = FALSE;
    pGen->colorChromakey = WS_STYLE_SET_CHROMAKEY;
    pGen->bUseReplacement = FALSE;
    pGen->colorReplacement = kNoReplacement;
  }
  switch (m_iBackgroundKind) {
    case WS_STYLE_BACKGROUND_NONE:
      return MakeBackgroundForNone();
    case WS_STYLE_BACKGROUND_PATTERN:
      return MakeBackgroundForPattern();
    default:
      return MakeBackgroundForImage();
  }
}

BOOL CWsStyleSet::MakeBackgroundForNone() {
  WmBitmap* pGen = m_pGeneratedBackgroundImage;
  const COLOR c = RGB32toRGB555(m_itemTable[WS_STYLE_BACKGROUND].GetColorWithBrightness());
  COLOR* pixels = static_cast<COLOR*>(pGen->pBits);
  const size_t count = (size_t)pGen->rectW * (size_t)pGen->rectH;
  for (size_t i = 0; i < count; ++i) pixels[i] = c;
  return TRUE;
}

BOOL CWsStyleSet::MakeBackgroundForPattern() {
  WmBitmap* pGen = m_pGeneratedBackgroundImage;
  const COLOR32 bg = m_itemTable[WS_STYLE_PATTERN_BACKGROUND].GetColorWithBrightness();
  const COLOR32 fg = m_itemTable[WS_STYLE_PATTERN_FOREGROUND].GetColorWithBrightness();
  COLOR* out = static_cast<COLOR*>(pGen->pBits);
  for (INT32 y = 0; y < pGen->rectH; ++y) {
    for (INT32 x = 0; x < pGen->rectW; ++x) {
      const Pixel p = ReadPixel(m_pBaseImage, x, y);
      BOOL gray;
      UINT32 v;
      if (p.wide) {
        const UINT32 r = (p.raw >> 16) & 0xFF, g = (p.raw >> 8) & 0xFF, b = p.raw & 0xFF;
        gray = r == g && g == b;
        v = r;
      } else {
        const UINT32 r = (p.raw >> 11) & 0x1F, g = (p.raw >> 5) & 0x3F, b = p.raw & 0x1F;
        gray = r == g && g == b;
        v = r * 8;
      }
      COLOR c;
      if (gray) {
        // Per channel S = v x fg + (255 - v) x bg, a 16-bit level.
        UINT32 s[3];
        for (int k = 0; k < 3; ++k) {
          const int shift = 16 - 8 * k;
          s[k] = v * ((fg >> shift) & 0xFF) + (255 - v) * ((bg >> shift) & 0xFF);
        }
        c = (COLOR)((s[0] & 0xF800) | ((s[1] >> 5) & 0x07C0) | ((s[2] >> 11) & 0x001F));
      } else {
        c = p.wide ? RGB32toRGB555(p.raw & 0xFFFFFF) : (COLOR)p.raw;
      }
      out[(size_t)y * (size_t)pGen->rectW + (size_t)x] = c;
    }
  }
  return TRUE;
}

BOOL CWsStyleSet::MakeBackgroundForImage() {
  WmBitmap* pGen = m_pGeneratedBackgroundImage;
  COLOR* out = static_cast<COLOR*>(pGen->pBits);
  std::memset(out, 0, (size_t)pGen->rectW * (size_t)pGen->rectH * 2);
  const Placement pl =
      PlaceBitmap(m_pBaseImage->rectW, m_pBaseImage->rectH, pGen->rectW, pGen->rectH);
  for (INT32 y = 0; y < pl.h; ++y) {
    for (INT32 x = 0; x < pl.w; ++x) {
      const Pixel p = ReadPixel(m_pBaseImage, pl.srcX + x, pl.srcY + y);
      out[(size_t)(pl.dstY + y) * (size_t)pGen->rectW + (size_t)(pl.dstX + x)] =
          p.wide ? RGB32toRGB555(p.raw & 0xFFFFFF) : (COLOR)p.raw;
    }
  }
  return TRUE;
}

// ---- Preview --------------------------------------------------------------------------------

BOOL CWsStyleSet::SetPreviewImage(HWIN hWinMain) {
  VEZU::CWmWindowManager* pManager = VEZU::CWmWindowManager::GetInstance();
  VEZU::CWmWindow* pWinMain = pManager->GetWindow(hWinMain);
  if (!ASSERT(pWinMain)) return FALSE;
  if (!ASSERT_TEXT(WINDOW_MAIN == pWinMain->GetWindowType(),
                   "WINDOW_MAIN == pWinMain->GetWindowType()"))
    return FALSE;
  FreeBitmap(m_pPreviewImage);
  m_pPreviewImage = nullptr;
  WmScreenMetrics metrics = {};
  const COLOR* pFrmbuf = pWinMain->GetMainGraphicBuffer();
  if (!pManager->GetScreenMetrics(metrics, pWinMain->GetDestinationScreen()) ||
      pFrmbuf == nullptr) {
    SysDebugPrintf(WS_CODE_ERR, "CWsStyleSet::setPreviewImage : no frame buffer!\n");
    return FALSE;
  }
  WmBitmap* pCapture = WmCaptureBitmapOnFrmbufEx(pFrmbuf, metrics.screenW, metrics.screenH, 0, 0,
                                                 metrics.screenW, metrics.screenH);
  if (pCapture == nullptr) {
    SysDebugPrintf(WS_CODE_ERR, "CWsStyleSet::setPreviewImage : capture failed!\n");
    return FALSE;
  }
  // Kept in the set's own two-block form, like its other pictures.
  m_pPreviewImage = CopyBitmap(pCapture, __FILE__, __LINE__);
  _WmFreeBitmap(pCapture);
  return m_pPreviewImage != nullptr;
}
