// The software display layer (DispAL.h): the 25 display roles in plain code
// for a screen without display hardware. Each initialised screen has a
// merged buffer of its configured size; each added surface has a final
// buffer holding its prepared image (converted, scaled, rotated). Showing
// an area prepares the shown surface, merges every overlapping surface of
// the screen into the merged buffer, bottom first, and writes the area to
// the LCD port.
//
// The one copy a show can leave out: when the shown surface is the only one
// over the whole screen, opaque, of the screen's size and needing no
// preparation, its final image is exactly what the merged buffer holds
// after the show. Its input then goes straight into the merged buffer and
// the final buffer is written from the merged buffer only when something
// could tell the two apart: before any other show or merge on that screen,
// any change of a surface or screen, or a reader of the record. Every
// picture, the LCD and the buffers as anyone reads them stay the same.
//
// Relies on the screen manager's surface records (through the access
// installed with _DispALSetSurfaceAccess), the pixel utilities, the LCD
// port's display glue (disp_Main_Init, disp_Main_Update), the memory
// manager, the file manager (debug dumps) and the system base.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "DispAL.h"
#include "FileMgr.h"
#include "MemMgr.h"
#include "SysConfig.h"
#include "disp_software.h"

DispALSwScreenInfo swScnInfo[DISPAL_SCREEN_MAX];
DispALRoutingMergeList gSurfaceSwMergeList[DISPAL_SCREEN_MAX];
BOOL bIsFirstTimeUpdate[DISPAL_SURFACE_MAX];

namespace {

constexpr UINT32 DISPAL_CODE = SYS_DEBUG_CODE(DEBUG_ERR, MID_DISPAL);

const DispALSurfaceAccess* gpAccess = nullptr;
UINT16* gpConvertTempBuffer = nullptr;
UINT16* gpResizeTempBuffer = nullptr;
INT32 gTempPixels = 0;  // pixels each scratch buffer holds
BOOL bIsDisplayOnScreen = TRUE;
BOOL bWrite = FALSE;
INT32 gFileIndex = 0;
// Per screen: the surface whose final image is, for now, the screen's
// merged buffer (not yet copied into its final buffer); -1 when none.
HSurface gFinalInMerged[DISPAL_SCREEN_MAX] = {-1, -1, -1, -1};

ScnMgrSurfaceTableInfo* Surface(HSurface h) {
  if (h < 0 || h >= DISPAL_SURFACE_MAX || gpAccess == nullptr || gpAccess->getSurface == nullptr)
    return nullptr;
  ScnMgrSurfaceTableInfo* p = gpAccess->getSurface(h);
  return (p != nullptr && p->pSurfaceProperties != nullptr) ? p : nullptr;
}

bool ValidScreen(INT32 id) { return id >= 0 && id < DISPAL_SCREEN_MAX; }

// The final image a show left in a screen's merged buffer goes into its
// surface's final buffer (the buffer is the screen's size: see ShowsWhole).
void SettleFinal(INT32 screenId) {
  const HSurface h = gFinalInMerged[screenId];
  if (h == -1) return;
  gFinalInMerged[screenId] = -1;
  ScnMgrSurfaceTableInfo* s = Surface(h);
  const DispALSwScreenInfo& scr = swScnInfo[screenId];
  if (s != nullptr && s->pSurfaceFinalBuffer != nullptr && scr.pMergedBuffer != nullptr)
    std::memcpy(s->pSurfaceFinalBuffer, scr.pMergedBuffer,
                (size_t)scr.width * scr.height * scr.bytesPerPixel);
}

void SettleAllFinals() {
  for (INT32 i = 0; i < DISPAL_SCREEN_MAX; ++i) SettleFinal(i);
}

void SetAllFirstTime() {
  for (BOOL& f : bIsFirstTimeUpdate) f = TRUE;
}

// An allocation failure: the text, then a never-get-here report.
void AllocFailed(const char* text) {
  SysDebugPrintf(DISPAL_CODE, "%s", text);
  _SysSaveAssertMsg("%s", text);
  NEVER_GET_HERE();
}

void* AllocZeroed(size_t bytes) {
  void* p = MemAlloc(bytes);
  if (p != nullptr) std::memset(p, 0, bytes);
  return p;
}

void FreeBuffer(void* p) {
  if (p != nullptr) MemFree(p);
}

// The scratch buffers hold at least `pixels` pixels afterwards (false when
// they could not be made).
bool EnsureScratch(INT32 pixels) {
  if (gTempPixels >= pixels && gpConvertTempBuffer != nullptr && gpResizeTempBuffer != nullptr)
    return true;
  FreeBuffer(gpConvertTempBuffer);
  FreeBuffer(gpResizeTempBuffer);
  gpConvertTempBuffer = gpResizeTempBuffer = nullptr;
  gTempPixels = 0;
  gpConvertTempBuffer = static_cast<UINT16*>(AllocZeroed((size_t)pixels * 2));
  if (gpConvertTempBuffer == nullptr) {
    AllocFailed("_DispALSwInitScreen :gpConvertTempBuffer buffer alloc failed\n");
    return false;
  }
  gpResizeTempBuffer = static_cast<UINT16*>(AllocZeroed((size_t)pixels * 2));
  if (gpResizeTempBuffer == nullptr) {
    AllocFailed("_DispALSwInitScreen :gpResizeTempBuffer buffer alloc failed\n");
    FreeBuffer(gpConvertTempBuffer);
    gpConvertTempBuffer = nullptr;
    return false;
  }
  gTempPixels = pixels;
  return true;
}

bool NeedsPreparation(const ScnMgrSurfaceProperties& p) {
  return p.bIsResize || p.colorFormat != SCN_MGR_COLOR_FORMAT_RGB565 ||
         p.rotateValue != SCN_MGR_ROTATION_NONE;
}

bool IsPlanarYuv(ScnMgrColorFormat f) {
  return f == SCN_MGR_COLOR_FORMAT_YCBCR_420_FP || f == SCN_MGR_COLOR_FORMAT_YCBCR_420_PLANAR ||
         f == SCN_MGR_COLOR_FORMAT_YCBCR_420_LP_UV || f == SCN_MGR_COLOR_FORMAT_YCBCR_420_LP_VU;
}

// Size of the final image: the resize size for a resized surface, else the input's.
void FinalSize(const ScnMgrSurfaceProperties& p, INT32* w, INT32* h) {
  *w = p.bIsResize ? p.resizeRect.width : p.inputBuffRect.width;
  *h = p.bIsResize ? p.resizeRect.height : p.inputBuffRect.height;
  if (*w < 0) *w = 0;
  if (*h < 0) *h = 0;
}

size_t FinalBytes(const ScnMgrSurfaceTableInfo& s) {
  INT32 w, h;
  FinalSize(*s.pSurfaceProperties, &w, &h);
  const INT32 bpp = ValidScreen(s.screenId) && swScnInfo[s.screenId].bytesPerPixel > 0
                        ? swScnInfo[s.screenId].bytesPerPixel
                        : 2;
  return (size_t)w * h * bpp;
}

// Inclusive overlap test: touching at one edge pixel counts.
bool Overlaps(const ScnMgrRect& a, const ScnMgrRect& b) {
  if (a.width <= 0 || a.height <= 0 || b.width <= 0 || b.height <= 0) return false;
  if (a.x + a.width - 1 < b.x || b.x + b.width - 1 < a.x) return false;
  if (a.y + a.height - 1 < b.y || b.y + b.height - 1 < a.y) return false;
  return true;
}

// One axis of __DispALSwGetOverlappedRect: the part of the second range
// that the first covers, relative to the second.
void OverlapAxis(INT32 firstStart, INT32 firstExtent, INT32 secondStart, INT32 secondExtent,
                 INT32* pOffset, INT32* pExtent) {
  if (secondStart < firstStart) {
    *pOffset = firstStart - secondStart;
    *pExtent = std::min(secondStart + secondExtent - firstStart, firstExtent);
  } else {
    *pOffset = 0;
    *pExtent = std::min(firstStart + firstExtent - secondStart, secondExtent);
  }
}

ScnMgrRect __DispALSwGetOverlappedRect(const ScnMgrRect& first, const ScnMgrRect& second) {
  ScnMgrRect r{};
  OverlapAxis(first.x, first.width, second.x, second.width, &r.x, &r.width);
  OverlapAxis(first.y, first.height, second.y, second.height, &r.y, &r.height);
  return r;
}

// Where a surface's pixels land in the merged picture when it is not
// resized: the shown surface's source rectangle at the display rectangle's
// place, any other surface's overlap with the display rectangle at its
// render place.
void MergePlace(bool isShown, const ScnMgrRect& source, const ScnMgrRect& disp,
                const ScnMgrRect& render, ScnMgrRect* crop, INT32* dx, INT32* dy) {
  if (isShown) {
    *crop = ScnMgrRect{source.x, source.y, disp.width, disp.height};
    *dx = disp.x;
    *dy = disp.y;
  } else {
    *crop = __DispALSwGetOverlappedRect(disp, render);
    *dx = crop->x + render.x;
    *dy = crop->y + render.y;
  }
}

void __DispALSwWriteBufferToFile(const void* pBuffer, INT32 w, INT32 h, const char* stage) {
  if (!bWrite) return;
  if (pBuffer == nullptr || w < 0 || h < 0 || stage == nullptr) {
    SysDebugPrintf(DISPAL_CODE, "__DispALSwWriteBufferToFile : Invalid Input Param \n");
    return;
  }
  char path[64];
  std::snprintf(path, sizeof path, "/Media/Images/%d%s.raw", (int)gFileIndex, stage);
  ++gFileIndex;
  HFile f = FmCreateFile(path, FM_WRITE | FM_TRUNCATE);
  if (f == INVALID_HOBJ) {
    SysDebugPrintf(DISPAL_CODE, "__DispALSwWriteBufferToFile : FmCreateFile FAILED\n");
    return;
  }
  if (!FmWriteFile(f, pBuffer, (UINT32)w * (UINT32)h * 2))
    SysDebugPrintf(DISPAL_CODE, "__DispALSwWriteBufferToFile :  FmWriteFile FAILED \n");
  if (!FmCloseFile(f))
    SysDebugPrintf(DISPAL_CODE, "__DispALSwWriteBufferToFile : CLOSE FILE FAILED \n");
}

// Step 2 of a display: the shown surface's final image from its input.
void PrepareFinal(ScnMgrSurfaceTableInfo& s) {
  const ScnMgrSurfaceProperties& p = *s.pSurfaceProperties;
  if (s.pSurfaceFinalBuffer == nullptr || s.pSurfaceInputBuffer == nullptr) return;
  const INT32 inW = std::max(0, p.inputBuffRect.width), inH = std::max(0, p.inputBuffRect.height);
  INT32 outW, outH;
  FinalSize(p, &outW, &outH);
  if (!NeedsPreparation(p)) {
    std::memcpy(s.pSurfaceFinalBuffer, s.pSurfaceInputBuffer, (size_t)inW * inH * 2);
    return;
  }
  // Conversion, scaling and rotation work in the screen-size scratch
  // buffers: an image that does not fit them is not prepared.
  if ((INT64)inW * inH > gTempPixels || (INT64)outW * outH > gTempPixels) {
    SysDebugPrintf(DISPAL_CODE, "_DispALSwDisplaySurface: surface %d larger than the screen.\n",
                   (int)s.hSurface);
    return;
  }
  if (IsPlanarYuv(p.colorFormat))
    DispALUtilsConvertYUV420ToRGB565Video(static_cast<const UINT8*>(s.pSurfaceInputBuffer),
                                          gpConvertTempBuffer, inW, inH);
  else
    std::memcpy(gpConvertTempBuffer, s.pSurfaceInputBuffer, (size_t)inW * inH * 2);
  __DispALSwWriteBufferToFile(gpConvertTempBuffer, inW, inH, "Before");
  if (p.bIsResize) {
    DispALUtilsImageProp in{0, 0, inW, inH, gpConvertTempBuffer, SCN_MGR_COLOR_FORMAT_RGB565};
    DispALUtilsImageProp out{0, 0, outW, outH, gpResizeTempBuffer, SCN_MGR_COLOR_FORMAT_RGB565};
    DispALUtilsRGBResize(&in, &out);
  } else {
    std::memcpy(gpResizeTempBuffer, gpConvertTempBuffer, (size_t)inW * inH * 2);
  }
  __DispALSwWriteBufferToFile(gpResizeTempBuffer, outW, outH, "Before");
  switch (p.rotateValue) {
    case SCN_MGR_ROTATION_NONE:
      std::memcpy(s.pSurfaceFinalBuffer, gpResizeTempBuffer, (size_t)outW * outH * 2);
      break;
    case SCN_MGR_ROTATION_180:
    case SCN_MGR_ROTATION_NONE_LR:
    case SCN_MGR_ROTATION_NONE_UD: {
      DispALUtilsImageProp in{0, 0, outW, outH, gpResizeTempBuffer, SCN_MGR_COLOR_FORMAT_RGB565};
      DispALUtilsImageProp out{
          0, 0, outW, outH, s.pSurfaceFinalBuffer, SCN_MGR_COLOR_FORMAT_RGB565};
      DispALUtilsRotate(&in, &out, p.rotateValue);
      break;
    }
    default:
      SysDebugPrintf(DISPAL_CODE, "_DispALSwDisplaySurface: unsupported rotation value : %d.\n",
                     (int)p.rotateValue);
      break;
  }
}

// A show whose merge is one opaque copy of the surface's whole input onto
// the whole screen, the input being its final image as it stands: no
// preparation, input and render rectangle the screen's own, the whole
// screen shown from the input's origin, a merge type that copies (none or
// overwrite ignore the dim level), and no debug dumps (they write the
// final buffer around the merge).
bool ShowsWhole(const ScnMgrSurfaceTableInfo& s, const DispALSwScreenInfo& scr,
                const ScnMgrRect& source, const ScnMgrRect& disp) {
  const ScnMgrSurfaceProperties& p = *s.pSurfaceProperties;
  return !bWrite && !NeedsPreparation(p) && scr.bytesPerPixel == 2 &&
         (p.mergeType == SCN_MGR_MERGE_NONE || p.mergeType == SCN_MGR_MERGE_OVERWRITE) &&
         p.inputBuffRect.width == scr.width && p.inputBuffRect.height == scr.height &&
         p.renderRect.x == 0 && p.renderRect.y == 0 && p.renderRect.width == scr.width &&
         p.renderRect.height == scr.height && source.x == 0 && source.y == 0 && disp.x == 0 &&
         disp.y == 0 && disp.width == scr.width && disp.height == scr.height;
}

// Steps 1 to 4 of showing an area.
ScnMgrError DisplayOrDraw(HSurface hSurface, const ScnMgrRect* pSourceRect,
                          const ScnMgrRect* pDispRect) {
  ScnMgrSurfaceTableInfo* shown = Surface(hSurface);
  if (shown == nullptr || pSourceRect == nullptr || pDispRect == nullptr) return SCN_MGR_FAILURE;
  const INT32 screenId = shown->screenId;
  if (!ValidScreen(screenId) || swScnInfo[screenId].pMergedBuffer == nullptr)
    return SCN_MGR_FAILURE;
  DispALSwScreenInfo& scr = swScnInfo[screenId];

  // The area on the screen; the source position moves with a clipped edge.
  ScnMgrRect disp = *pDispRect;
  ScnMgrRect source = *pSourceRect;
  if (disp.x < 0) {
    source.x -= disp.x;
    disp.width += disp.x;
    disp.x = 0;
  }
  if (disp.y < 0) {
    source.y -= disp.y;
    disp.height += disp.y;
    disp.y = 0;
  }
  disp.width = std::min(disp.width, scr.width - disp.x);
  disp.height = std::min(disp.height, scr.height - disp.y);
  if (disp.width <= 0 || disp.height <= 0) return SCN_MGR_SUCCESS;

  // 1. The overlapping surfaces, top-most first.
  HSurface collected[DISPAL_SURFACE_MAX];
  INT32 n = 0;
  const INT32 count = gpAccess != nullptr && gpAccess->getSurfaceCount != nullptr
                          ? std::min(gpAccess->getSurfaceCount(screenId), DISPAL_SURFACE_MAX)
                          : 0;
  HSurface cur = gpAccess != nullptr && gpAccess->getTopMostSurface != nullptr
                     ? gpAccess->getTopMostSurface(screenId)
                     : -1;
  for (INT32 k = 0; k < count; ++k) {
    ScnMgrSurfaceTableInfo* s = Surface(cur);
    if (s == nullptr) {
      _SysSaveAssertMsg("surface chain of screen %d ends after %d of %d\n", (int)screenId, (int)k,
                        (int)count);
      NEVER_GET_HERE();
      break;
    }
    if (Overlaps(s->pSurfaceProperties->renderRect, disp)) collected[n++] = cur;
    cur = s->hSurfacePrev;
  }

  // A final image held in the merged buffer: the shown surface's own is
  // about to be made again from its input, any other one goes to its
  // final buffer before the merge reads or overwrites it.
  if (gFinalInMerged[screenId] == hSurface && !NeedsPreparation(*shown->pSurfaceProperties) &&
      shown->pSurfaceFinalBuffer != nullptr && shown->pSurfaceInputBuffer != nullptr)
    gFinalInMerged[screenId] = -1;
  else
    SettleFinal(screenId);

  // The shown surface alone over the whole screen: its input is merged
  // straight, and the merged buffer holds its final image.
  if (n == 1 && collected[0] == hSurface && ShowsWhole(*shown, scr, source, disp) &&
      shown->pSurfaceFinalBuffer != nullptr && shown->pSurfaceInputBuffer != nullptr) {
    const ScnMgrSurfaceProperties& p = *shown->pSurfaceProperties;
    DispALUtilsImageProp dest{
        0, 0, scr.width, scr.height, scr.pMergedBuffer, SCN_MGR_COLOR_FORMAT_RGB565};
    DispALUtilsImageProp src{
        0, 0, scr.width, scr.height, shown->pSurfaceInputBuffer, SCN_MGR_COLOR_FORMAT_RGB565};
    const ScnMgrRect crop{0, 0, scr.width, scr.height};
    if (!DispALUtilsMerge(&dest, &src, &crop, 0, 0, p.mergeType, p.pMergingValue, scr.pFlagBuffer,
                          p.dimLevel, nullptr)) {
      PrepareFinal(*shown);
      SysDebugPrintf(DISPAL_CODE, "_DispALSwDisplaySurface: merge failure\n");
      return SCN_MGR_FAILURE;
    }
    gFinalInMerged[screenId] = hSurface;
  } else {
    // 2. The shown surface's final image.
    PrepareFinal(*shown);

    // 3. Merge, bottom-most first.
    DispALUtilsImageProp dest{
        0, 0, scr.width, scr.height, scr.pMergedBuffer, SCN_MGR_COLOR_FORMAT_RGB565};
    INT32 prevType = SCN_MGR_MERGE_NONE;
    const void* prevValue = nullptr;
    for (INT32 k = n - 1; k >= 0; --k) {
      ScnMgrSurfaceTableInfo* s = Surface(collected[k]);
      if (s == nullptr || s->pSurfaceFinalBuffer == nullptr) continue;  // never given a buffer
      const ScnMgrSurfaceProperties& p = *s->pSurfaceProperties;
      const bool isShown = collected[k] == hSurface;
      INT32 fw, fh;
      FinalSize(p, &fw, &fh);
      DispALUtilsImageProp src{0, 0, fw, fh, s->pSurfaceFinalBuffer, SCN_MGR_COLOR_FORMAT_RGB565};
      ScnMgrRect crop;
      INT32 dx, dy;
      if (p.bIsResize) {
        crop = p.bIsCropAfterResize ? p.cropRectAfterResize : p.resizeRect;
        dx = isShown ? disp.x : crop.x + p.renderRect.x;
        dy = isShown ? disp.y : crop.y + p.renderRect.y;
      } else {
        MergePlace(isShown, source, disp, p.renderRect, &crop, &dx, &dy);
      }
      INT32 type = p.mergeType;
      const void* value = p.pMergingValue;
      if (type == SCN_MGR_MERGE_NONE) {
        type = prevType;
        value = prevValue;
      }
      prevType = type;
      prevValue = value;
      const UINT16* skip = p.mergeType == SCN_MGR_MERGE_CHROMAKEY
                               ? static_cast<const UINT16*>(p.pMergingValue)
                               : nullptr;
      __DispALSwWriteBufferToFile(s->pSurfaceFinalBuffer, fw, fh, "Before");
      if (!DispALUtilsMerge(&dest, &src, &crop, dx, dy, type, value, scr.pFlagBuffer, p.dimLevel,
                            skip)) {
        SysDebugPrintf(DISPAL_CODE, "_DispALSwDisplaySurface: merge failure\n");
        return SCN_MGR_FAILURE;
      }
      __DispALSwWriteBufferToFile(scr.pMergedBuffer, scr.width, scr.height, "After");
    }
  }

  // 4. The area to the glass (the main screen device only has one).
  if (bIsDisplayOnScreen && _DispALGetScnDeviceId(screenId) == 0)
    disp_Main_Update(reinterpret_cast<const UINT16*>(scr.pMergedBuffer), (UINT16)scr.width,
                     (UINT16)disp.y, (UINT16)disp.x, (UINT16)disp.height, (UINT16)disp.width,
                     (UINT16)disp.y, (UINT16)disp.x);
  return SCN_MGR_SUCCESS;
}

}  // namespace

void _DispALSetSurfaceAccess(const DispALSurfaceAccess* pAccess) {
  SettleAllFinals();
  gpAccess = pAccess;
}

void _DispALSwSettleFinalBuffers() { SettleAllFinals(); }

ScnMgrError _DispALSwInitScreen(INT32 screenId) {
  if (!ValidScreen(screenId)) return SCN_MGR_FAILURE;
  if (_DispALGetScnDeviceId(screenId) == 0) disp_Main_Init();
  DispALSwScreenInfo& s = swScnInfo[screenId];
  if (s.pMergedBuffer == nullptr) {
    if (screenId >= SYS_LCD_COUNT) return SCN_MGR_FAILURE;  // no LCD configured for it
    s.width = SysGetLcdWidth(screenId);
    s.height = SysGetLcdHeight(screenId);
    s.bytesPerPixel = SysGetLcdBitsPerPixel(screenId) / 8;
    SysDebugPrintf(DISPAL_CODE, "_DispALSwInitScreen :screen w = %d, h = %d, bytesPP = %d\n",
                   (int)s.width, (int)s.height, (int)s.bytesPerPixel);
    const size_t bytes = (size_t)s.width * s.height * s.bytesPerPixel;
    s.pMergedBuffer = static_cast<UINT8*>(AllocZeroed(bytes));
    if (s.pMergedBuffer == nullptr) {
      AllocFailed("_DispALSwInitScreen :screen buffer alloc failed\n");
      return SCN_MGR_FAILURE;
    }
    s.pRotateBuffer = nullptr;
    s.pFlagBuffer = nullptr;
    if (!EnsureScratch(s.width * s.height)) return SCN_MGR_FAILURE;
  }
  s.bMergeHwList = TRUE;
  SetAllFirstTime();
  return SCN_MGR_SUCCESS;
}

ScnMgrError _DispALSwAddSurface(HSurface hSurface) {
  ScnMgrSurfaceTableInfo* s = Surface(hSurface);
  if (s == nullptr) return SCN_MGR_FAILURE;
  SettleAllFinals();
  FreeBuffer(s->pSurfaceFinalBuffer);
  s->pSurfaceFinalBuffer = nullptr;
  const size_t bytes = FinalBytes(*s);
  if (bytes > 0) {
    s->pSurfaceFinalBuffer = static_cast<UINT16*>(AllocZeroed(bytes));
    if (s->pSurfaceFinalBuffer == nullptr) {
      AllocFailed("_DispALSwAddSurface : Mem Alloc failed for final buffer \n");
      return SCN_MGR_FAILURE;
    }
  }
  bIsFirstTimeUpdate[hSurface] = TRUE;
  return SCN_MGR_SUCCESS;
}

ScnMgrError _DispALSwInsertSurface(HSurface hSurface) { return _DispALSwAddSurface(hSurface); }

ScnMgrError _DispALSwModifySurfaceSize(HSurface hSurface) {
  ScnMgrSurfaceTableInfo* s = Surface(hSurface);
  if (s == nullptr) return SCN_MGR_FAILURE;
  SettleAllFinals();
  FreeBuffer(s->pSurfaceFinalBuffer);
  s->pSurfaceFinalBuffer = nullptr;
  const size_t bytes = FinalBytes(*s);
  if (bytes == 0) return SCN_MGR_SUCCESS;
  s->pSurfaceFinalBuffer = static_cast<UINT16*>(AllocZeroed(bytes));
  if (s->pSurfaceFinalBuffer == nullptr) {
    AllocFailed("_DispALSwUpdateSurfaceProperties : Surface final buffer memalloc failed \n");
    return SCN_MGR_FAILURE;
  }
  // The input's bytes as far as both reach (a resized surface's input can
  // be smaller than its final image).
  const ScnMgrSurfaceProperties& p = *s->pSurfaceProperties;
  const size_t inBytes =
      (size_t)std::max(0, p.inputBuffRect.width) * std::max(0, p.inputBuffRect.height) * 2;
  if (s->pSurfaceInputBuffer != nullptr)
    std::memcpy(s->pSurfaceFinalBuffer, s->pSurfaceInputBuffer, std::min(bytes, inBytes));
  return SCN_MGR_SUCCESS;
}

ScnMgrError _DispALSwModifyColorFormat(HSurface) { return SCN_MGR_SUCCESS; }
ScnMgrError _DispALSwReArrangeSurfaceSeq(INT32) { return SCN_MGR_SUCCESS; }

ScnMgrError _DispALSwDisplaySurface(HSurface hSurface, const ScnMgrRect* pSourceRect,
                                    const ScnMgrRect* pDispRect) {
  return DisplayOrDraw(hSurface, pSourceRect, pDispRect);
}

ScnMgrError _DispALSwDrawSurface(HSurface hSurface, const ScnMgrRect* pSourceRect,
                                 const ScnMgrRect* pDispRect) {
  const BOOL saved = bIsDisplayOnScreen;
  bIsDisplayOnScreen = FALSE;
  const ScnMgrError r = DisplayOrDraw(hSurface, pSourceRect, pDispRect);
  bIsDisplayOnScreen = saved;
  return r;
}

ScnMgrError _DispALSwRemoveSurface(HSurface hSurface) {
  ScnMgrSurfaceTableInfo* s = Surface(hSurface);
  if (s == nullptr) return SCN_MGR_FAILURE;
  SettleAllFinals();
  FreeBuffer(s->pSurfaceFinalBuffer);
  s->pSurfaceFinalBuffer = nullptr;
  bIsFirstTimeUpdate[hSurface] = TRUE;
  return SCN_MGR_SUCCESS;
}

ScnMgrError _DispALSwDestroyScreen(INT32 screenId) {
  if (!ValidScreen(screenId)) return SCN_MGR_FAILURE;
  SettleFinal(screenId);
  FreeBuffer(swScnInfo[screenId].pMergedBuffer);
  std::memset(&swScnInfo[screenId], 0, sizeof(DispALSwScreenInfo));
  SetAllFirstTime();
  bool anyLeft = false;
  for (const DispALSwScreenInfo& s : swScnInfo) anyLeft = anyLeft || s.pMergedBuffer != nullptr;
  if (!anyLeft) {
    FreeBuffer(gpConvertTempBuffer);
    FreeBuffer(gpResizeTempBuffer);
    gpConvertTempBuffer = gpResizeTempBuffer = nullptr;
    gTempPixels = 0;
  }
  return SCN_MGR_SUCCESS;
}

ScnMgrError _DispALSwGetMergedPreviousBuffer(INT32 screenId, UINT16* pOut) {
  return _DispALSwGetMergedCurrentBuffer(screenId, pOut);
}

ScnMgrError _DispALSwGetMergedCurrentBuffer(INT32 screenId, UINT16* pOut) {
  if (!ValidScreen(screenId) || pOut == nullptr || swScnInfo[screenId].pMergedBuffer == nullptr)
    return SCN_MGR_FAILURE;
  const DispALSwScreenInfo& s = swScnInfo[screenId];
  std::memcpy(pOut, s.pMergedBuffer, (size_t)s.width * s.height * s.bytesPerPixel);
  return SCN_MGR_SUCCESS;
}

ScnMgrError _DispALSwGetMergedCurrentBufferFromSurfaceList(INT32 screenId, INT32 n,
                                                           const HSurface* pSurfaceList,
                                                           UINT16* pOutBuffer) {
  if (!ValidScreen(screenId) || pOutBuffer == nullptr || (n > 0 && pSurfaceList == nullptr))
    return SCN_MGR_FAILURE;
  INT32 w = swScnInfo[screenId].width, h = swScnInfo[screenId].height;
  if (w <= 0 && screenId < SYS_LCD_COUNT) {
    w = SysGetLcdWidth(screenId);
    h = SysGetLcdHeight(screenId);
  }
  if (w <= 0 || h <= 0) return SCN_MGR_FAILURE;
  std::memset(pOutBuffer, 0, (size_t)w * h * 2);
  bool keyed = false;
  UINT16 key = 0;
  for (INT32 i = 0; i < n; ++i) {
    ScnMgrSurfaceTableInfo* s = Surface(pSurfaceList[i]);
    if (s == nullptr) {
      SysDebugPrintf(DISPAL_CODE,
                     "_DispALSwMergeSwSurfaceList: pSurface is invaild input parameter.\n");
      _SysSaveAssertMsg("_DispALSwMergeSwSurfaceList: pSurface is invaild input parameter.\n");
      NEVER_GET_HERE();
      continue;
    }
    const ScnMgrSurfaceProperties& p = *s->pSurfaceProperties;
    const UINT16* in = static_cast<const UINT16*>(s->pSurfaceInputBuffer);
    const INT32 iw = p.inputBuffRect.width, ih = p.inputBuffRect.height;
    if (in != nullptr && iw > 0 && ih > 0) {
      // The input at its render position, clipped to the buffer's edges.
      const INT32 x0 = std::max(0, p.renderRect.x), y0 = std::max(0, p.renderRect.y);
      const INT32 x1 = std::min(w, p.renderRect.x + iw), y1 = std::min(h, p.renderRect.y + ih);
      for (INT32 y = y0; y < y1; ++y) {
        const UINT16* srow = in + (size_t)(y - p.renderRect.y) * iw - p.renderRect.x;
        UINT16* drow = pOutBuffer + (size_t)y * w;
        for (INT32 x = x0; x < x1; ++x)
          if (!keyed || drow[x] == key) drow[x] = srow[x];
      }
    }
    if (!keyed &&
        (p.mergeType == SCN_MGR_MERGE_CHROMAKEY ||
         p.mergeType == SCN_MGR_MERGE_CHROMAKEY_ALPHABLEND) &&
        p.pMergingValue != nullptr) {
      keyed = true;
      key = *static_cast<const UINT16*>(p.pMergingValue);
    }
  }
  return SCN_MGR_SUCCESS;
}

ScnMgrError _DispALSwGetSurfaceBuffer(HSurface, void**) { return SCN_MGR_SUCCESS; }

ScnMgrError _DispALSwGetSufaceInfoOnDevice(HSurface hSurface, INT32* pLayer,
                                           void** ppDeviceHandle) {
  // The merged buffer handed out as the device's may be written.
  SettleAllFinals();
  ScnMgrSurfaceTableInfo* s = Surface(hSurface);
  if (pLayer != nullptr) *pLayer = 0;
  if (ppDeviceHandle != nullptr)
    *ppDeviceHandle =
        (s != nullptr && ValidScreen(s->screenId)) ? swScnInfo[s->screenId].pMergedBuffer : nullptr;
  return SCN_MGR_SUCCESS;
}

ScnMgrError _DispALSwSetSurfaceMergeAndDim(HSurface) { return SCN_MGR_SUCCESS; }
ScnMgrError _DispALSwSetSurfaceRotation(HSurface) { return SCN_MGR_SUCCESS; }
ScnMgrError _DispALSwSetTVOutStatus(INT32, BOOL) { return SCN_MGR_SUCCESS; }

ScnMgrError _DispALSwRotateScreen(INT32 screenId) {
  if (!ValidScreen(screenId) || screenId >= SYS_LCD_COUNT) return SCN_MGR_FAILURE;
  SettleFinal(screenId);
  DispALSwScreenInfo& s = swScnInfo[screenId];
  s.width = SysGetLcdWidth(screenId);
  s.height = SysGetLcdHeight(screenId);
  s.bytesPerPixel = SysGetLcdBitsPerPixel(screenId) / 8;
  SysDebugPrintf(DISPAL_CODE,
                 "_DispALSwRotateScreen :Rotate has been applied screen w = %d, h = %d, bytesPP = "
                 "%d\n",
                 (int)s.width, (int)s.height, (int)s.bytesPerPixel);
  FreeBuffer(s.pMergedBuffer);
  s.pMergedBuffer = static_cast<UINT8*>(AllocZeroed((size_t)s.width * s.height * s.bytesPerPixel));
  SetAllFirstTime();
  if (s.pMergedBuffer == nullptr) {
    AllocFailed("_DispALSwRotateScreen :Merged buffer alloc failed\n");
    return SCN_MGR_FAILURE;
  }
  return EnsureScratch(s.width * s.height) ? SCN_MGR_SUCCESS : SCN_MGR_FAILURE;
}

ScnMgrError _DispALSwSetTvOutResolution(INT32, INT32) { return SCN_MGR_SUCCESS; }
ScnMgrError _DispALSwDisplayDirectUpdate(HSurface, const ScnMgrRect*) { return SCN_MGR_SUCCESS; }
ScnMgrError _DispALSwSetSurfaceColorBlend(HSurface, BOOL, UINT32, INT32) { return SCN_MGR_SUCCESS; }
ScnMgrError _DispALSwLockLCDDisplay(INT32, BOOL) { return SCN_MGR_SUCCESS; }
BOOL _DispALSwIsHardwareAwake(INT32) { return TRUE; }
void _DIspALSwPrintDisplayInfo(INT32) {}

ScnMgrError _DispALSwMergeSwSurfaceList(HSurface hSurface, const ScnMgrRect* pSourceRect,
                                        const ScnMgrRect* pDispRect) {
  ScnMgrSurfaceTableInfo* shown = Surface(hSurface);
  if (shown == nullptr || pSourceRect == nullptr || pDispRect == nullptr) return SCN_MGR_FAILURE;
  const INT32 screenId = shown->screenId;
  if (!ValidScreen(screenId) || swScnInfo[screenId].pMergedBuffer == nullptr)
    return SCN_MGR_FAILURE;
  SettleFinal(screenId);
  DispALSwScreenInfo& scr = swScnInfo[screenId];
  const DispALRoutingMergeList& list = gSurfaceSwMergeList[screenId];
  const ScnMgrRect& disp = *pDispRect;

  HSurface kept[DISPAL_SURFACE_MAX];
  INT32 n = 0;
  for (INT32 k = std::min(list.countSurface, DISPAL_SURFACE_MAX) - 1; k >= 0; --k) {
    ScnMgrSurfaceTableInfo* s = Surface(list.hSurfaces[k]);
    if (s == nullptr) continue;
    const ScnMgrSurfaceProperties& p = *s->pSurfaceProperties;
    if (!Overlaps(p.renderRect, disp)) continue;
    kept[n++] = list.hSurfaces[k];
    if (p.renderRect.x >= disp.x && p.renderRect.y >= disp.y && p.renderRect.width >= disp.width &&
        p.renderRect.height >= disp.height &&
        (p.mergeType == SCN_MGR_MERGE_NONE || p.mergeType == SCN_MGR_MERGE_OVERWRITE)) {
      scr.bMergeHwList = FALSE;
      break;
    }
  }
  if (NeedsPreparation(*shown->pSurfaceProperties)) return SCN_MGR_SUCCESS;
  const size_t mergedBytes = (size_t)scr.width * scr.height * scr.bytesPerPixel;
  if (list.countSurface <= 1) {
    const ScnMgrSurfaceProperties& p = *shown->pSurfaceProperties;
    const size_t bytes =
        (size_t)std::max(0, p.inputBuffRect.width) * std::max(0, p.inputBuffRect.height) * 2;
    if (shown->pSurfaceInputBuffer != nullptr)
      std::memcpy(scr.pMergedBuffer, shown->pSurfaceInputBuffer, std::min(bytes, mergedBytes));
    return SCN_MGR_SUCCESS;
  }
  DispALUtilsImageProp dest{
      0, 0, scr.width, scr.height, scr.pMergedBuffer, SCN_MGR_COLOR_FORMAT_RGB565};
  for (INT32 k = n - 1; k >= 0; --k) {
    ScnMgrSurfaceTableInfo* s = Surface(kept[k]);
    const ScnMgrSurfaceProperties& p = *s->pSurfaceProperties;
    if (NeedsPreparation(p) || s->pSurfaceInputBuffer == nullptr) continue;
    DispALUtilsImageProp src{0,
                             0,
                             p.inputBuffRect.width,
                             p.inputBuffRect.height,
                             s->pSurfaceInputBuffer,
                             SCN_MGR_COLOR_FORMAT_RGB565};
    const bool isShown = kept[k] == hSurface;
    ScnMgrRect crop;
    INT32 dx, dy;
    MergePlace(isShown, *pSourceRect, disp, p.renderRect, &crop, &dx, &dy);
    const UINT16* skip = p.mergeType == SCN_MGR_MERGE_CHROMAKEY
                             ? static_cast<const UINT16*>(p.pMergingValue)
                             : nullptr;
    if (!DispALUtilsMerge(&dest, &src, &crop, dx, dy, p.mergeType, p.pMergingValue, nullptr,
                          p.dimLevel, skip)) {
      SysDebugPrintf(DISPAL_CODE, "_DispALSwMergeSwSurfaceList: merge failure\n");
      return SCN_MGR_FAILURE;
    }
  }
  return SCN_MGR_SUCCESS;
}

BOOL _DispALSwGetScreenInfo(INT32 screenId, DispALSwScreenInfo* pInfo) {
  if (!ValidScreen(screenId) || pInfo == nullptr) return FALSE;
  *pInfo = swScnInfo[screenId];
  return TRUE;
}

void _DispALSwSetDebugWrite(BOOL b) {
  SettleAllFinals();
  bWrite = b;
  gFileIndex = 0;
}

void _DispALSwReset() {
  for (INT32 i = 0; i < DISPAL_SCREEN_MAX; ++i)
    if (swScnInfo[i].pMergedBuffer != nullptr) _DispALSwDestroyScreen(i);
  std::memset(gSurfaceSwMergeList, 0, sizeof(gSurfaceSwMergeList));
  for (HSurface& h : gFinalInMerged) h = -1;
  bIsDisplayOnScreen = TRUE;
  gpAccess = nullptr;
}
