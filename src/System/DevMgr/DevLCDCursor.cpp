// The LCD cursor's state (DevLCDCursor.h).
//
// Relies on the system base, the OS layer, the memory manager and the
// system configuration.
#include "DevLCDCursor.h"

#include <cstring>

#include "MemMgr.h"
#include "OsAL.h"
#include "SysConfig.h"

// Keeps the state of a single cursor in one shared record that the setters and getters access
// directly, without taking the cursor mutex themselves. CursorInit has to run first: it resets the
// record, installs an image and creates the mutex that the lock, unlock and delete functions
// depend on. It leaves the cursor disabled and hidden, and CursorSetPos ignores moves until
// CursorSetEnable turns the cursor on. The clip rectangle limits a new position only while the
// cursor is shown. Image slots hold either borrowed pointers or heap copies, and a separate
// ownership flag decides which are freed.
CursorMain_t CursorMain;

namespace {

// The built-in arrow: outline 0x0000, body 0xFFFF, the rest transparent.
constexpr COLOR T = CURSOR_DEFAULT_CHROMAKEY, K = 0x0000, W = 0xFFFF;

// INVALID_HOBJ means that no mutex exists. CursorInit fills the handle and
// CursorDeleteMutexForDisplay resets it.
HMutex ghCursorMutex = INVALID_HOBJ;  // "_cursorlock"
// Images whose copies CursorSetImage made (the others belong to callers or
// are the built-in one, and are never freed here).
bool gOwned[CURSOR_IMAGE_MAX] = {false, false};

// Must run before the image slots are overwritten, or the copies would leak. It clears pointer and
// flag together, so a second call does nothing; borrowed pointers stay in their slots.
void FreeOwnedImages() {
  for (int i = 0; i < CURSOR_IMAGE_MAX; ++i) {
    if (gOwned[i] && CursorMain.pCursorImg[i] != nullptr)
      MemFree(const_cast<COLOR*>(CursorMain.pCursorImg[i]));
    if (gOwned[i]) CursorMain.pCursorImg[i] = nullptr;
    gOwned[i] = false;
  }
}

}  // namespace

// Stored row by row, 15 pixels each, with the arrow's tip at the top left.
const COLOR defaultCursorImg[CURSOR_DEFAULT_W * CURSOR_DEFAULT_H] = {
    K, T, T, T, T, T, T, T, T, T, T, T, T, T, T,  //
    K, K, T, T, T, T, T, T, T, T, T, T, T, T, T,  //
    K, W, K, T, T, T, T, T, T, T, T, T, T, T, T,  //
    K, W, W, K, T, T, T, T, T, T, T, T, T, T, T,  //
    K, W, W, W, K, T, T, T, T, T, T, T, T, T, T,  //
    K, W, W, W, W, K, T, T, T, T, T, T, T, T, T,  //
    K, W, W, W, W, W, K, T, T, T, T, T, T, T, T,  //
    K, W, W, W, W, W, W, K, T, T, T, T, T, T, T,  //
    K, W, W, W, W, W, W, W, K, T, T, T, T, T, T,  //
    K, W, W, W, W, W, K, K, K, K, T, T, T, T, T,  //
    K, W, W, K, W, W, K, T, T, T, T, T, T, T, T,  //
    K, W, K, T, K, W, W, K, T, T, T, T, T, T, T,  //
    K, K, T, T, K, W, W, K, T, T, T, T, T, T, T,  //
    K, T, T, T, T, K, W, W, K, T, T, T, T, T, T,  //
    T, T, T, T, T, K, K, K, K, T, T, T, T, T, T,  //
};
// 225 pixels of 2 bytes each. This catches a change of the size constants or of COLOR, but not a
// forgotten pixel, which would be filled with 0 and show as black.
static_assert(sizeof(defaultCursorImg) == 450, "the built-in image is 15 x 15 pixels");

BOOL CursorInit(INT32 centerX, INT32 centerY, const COLOR* pImg, INT32 w, INT32 h) {
  SysDebugPrintf(LCD_CODE, "CursorInit(cx:%d,cy:%d,img:0x%lX,wi:%d,hi:%d)\n", centerX, centerY,
                 (unsigned long)(uintptr_t)pImg, w, h);
  const INT32 width = SysGetLcdWidth(0), height = SysGetLcdHeight(0);
  // Done before slot 0 is replaced below, so that a repeated start releases the copies made by
  // CursorSetImage.
  FreeOwnedImages();
  CursorMain.bEnable = FALSE;
  CursorMain.bShow = FALSE;
  // Each half is taken only for a size above 0 and below 320, so with a
  // 320-pixel-high screen y keeps its value.
  if (width > 0 && width < 320) CursorMain.x = width / 2;
  if (height > 0 && height < 320) CursorMain.y = height / 2;
  CursorMain.centerX = centerX;
  CursorMain.centerY = centerY;
  CursorMain.ColorChromakey = CURSOR_DEFAULT_CHROMAKEY;
  // The caller's image is kept by pointer, not copied, and must stay valid as long as it is the
  // cursor image. Its ownership flag is false at this point, so it is never freed here.
  if (pImg != nullptr) {
    CursorMain.pCursorImg[0] = pImg;
    CursorMain.w = w;
    CursorMain.h = h;
  } else {
    CursorMain.pCursorImg[0] = defaultCursorImg;
    CursorMain.w = CURSOR_DEFAULT_W;
    CursorMain.h = CURSOR_DEFAULT_H;
  }
  CursorMain.pCursorImg[1] = nullptr;
  CursorMain.bgx = CursorMain.bgy = CursorMain.bgw = CursorMain.bgh = 0;
  CursorMain.pCursorImgBg = nullptr;
  CursorMain.clipX = 1;
  CursorMain.clipY = 1;
  // CursorSetPos stops one short of this edge: on a 240-pixel-wide screen clipX2 is 239 and a
  // shown cursor reaches x 1 to 238.
  CursorMain.clipX2 = width - 1;
  CursorMain.clipY2 = height - 1;
  // A later call reuses the existing mutex. If creation fails, the function returns FALSE although
  // the record has already been reset.
  if (ghCursorMutex == INVALID_HOBJ) ghCursorMutex = OsCreateMutexEx("_cursorlock", MID_LCD);
  if (ghCursorMutex == INVALID_HOBJ) {
    SysDebugPrintf(LCD_CODE, "CursorCreateMutexForDisplay: OsCreateMutex() is failed!\n");
    return FALSE;
  }
  return TRUE;
}

void CursorSetPos(INT32 x, INT32 y) {
  SysDebugPrintf(LCD_CODE, "CursorSetPos(x:%d,y:%d) bShow=%d\n", x, y, CursorMain.bShow);
  if (!CursorMain.bEnable) {
    SysDebugPrintf(LCD_CODE, "CursorSetPos(x:%d,y:%d) bEnable=%d\n", x, y, CursorMain.bEnable);
    return;
  }
  if (CursorMain.bShow) {
    // The lower bound is tested first. With clipX 1 and clipX2 239, x -5 becomes 1 and x 500
    // becomes 238.
    auto limit = [](INT32 v, INT32 lo, INT32 hi) { return v < lo ? lo : (v > hi ? hi : v); };
    CursorMain.x = limit(x, CursorMain.clipX, CursorMain.clipX2 - 1);
    CursorMain.y = limit(y, CursorMain.clipY, CursorMain.clipY2 - 1);
  } else {
    // While the cursor is hidden the position is stored as given, without the clip limits.
    CursorMain.x = x;
    CursorMain.y = y;
    SysDebugPrintf(LCD_CODE, "CursorSetPos(x:%d,y:%d) bShow=%d\n", x, y, CursorMain.bShow);
  }
}

void CursorGetPos(INT32* pX, INT32* pY) {
  if (pX != nullptr) *pX = CursorMain.x;
  if (pY != nullptr) *pY = CursorMain.y;
}
INT32 CursorGetPosX() { return CursorMain.x; }
INT32 CursorGetPosY() { return CursorMain.y; }
INT32 CursorGetW() { return CursorMain.w; }
INT32 CursorGetH() { return CursorMain.h; }
// The pointer is borrowed. If it refers to a copy made by CursorSetImage, the next CursorSetImage
// or CursorInit frees it.
const COLOR* CursorGetImg() { return CursorMain.pCursorImg[0]; }

void CursorSetShow(BOOL bShow) {
  // Any nonzero argument is stored as 1, so the getters return a plain 0 or 1.
  CursorMain.bShow = bShow != 0;
  SysDebugPrintf(LCD_CODE, "CursorSetShow (%d) CursorMain.bShow = %d\n", bShow, CursorMain.bShow);
}
void CursorGetShow(BOOL* pb) {
  if (pb != nullptr) *pb = CursorMain.bShow;
}
BOOL CursorIsShow() { return CursorMain.bShow; }

void CursorSetEnable(BOOL bEnable) {
  CursorMain.bEnable = bEnable != 0;
  SysDebugPrintf(LCD_CODE, "CursorSetEnable (%d) CursorMain.bEnable = %d\n", bEnable,
                 CursorMain.bEnable);
}
void CursorGetEnable(BOOL* pb) {
  if (pb != nullptr) *pb = CursorMain.bEnable;
}
BOOL CursorIsEnable() { return CursorMain.bEnable; }

BOOL CursorSetClipRect(const WmRect* pRect) {
  if (!REQUIRE_TEXT(pRect != nullptr, "pRect")) return FALSE;
  const INT32 width = SysGetLcdWidth(0), height = SysGetLcdHeight(0);
  // The origin is raised to at least 1, and the far edge is then counted from the raised value. On
  // a 240 x 320 screen, (0, 0, 240, 320) gives x1 1 and x2 240, which is cut to 239; y2 goes from
  // 320 to 319.
  const INT32 x1 = pRect->x < 1 ? 1 : pRect->x;
  const INT32 y1 = pRect->y < 1 ? 1 : pRect->y;
  INT32 x2 = x1 + pRect->w - 1, y2 = y1 + pRect->h - 1;
  if (x2 > width - 1) x2 = width - 1;
  if (y2 > height - 1) y2 = height - 1;
  // Only the limits change; the current position is left alone until the next CursorSetPos.
  CursorMain.clipX = x1;
  CursorMain.clipY = y1;
  CursorMain.clipX2 = x2;
  CursorMain.clipY2 = y2;
  SysDebugPrintf(LCD_CODE, "CursorSetClipRect (%d,%d,%d,%d)-->(%d,%d,%d,%d)\n", pRect->x, pRect->y,
                 pRect->w, pRect->h, x1, y1, x2, y2);
  return TRUE;
}

BOOL CursorGetClipRect(WmRect* pRect) {
  if (!REQUIRE_TEXT(pRect != nullptr, "pRect")) return FALSE;
  pRect->x = CursorMain.clipX;
  pRect->y = CursorMain.clipY;
  // The width counts the positions a shown cursor can take: limits 10 and 59 give 49, for x 10 to
  // 58.
  pRect->w = CursorMain.clipX2 - CursorMain.clipX;
  pRect->h = CursorMain.clipY2 - CursorMain.clipY;
  SysDebugPrintf(LCD_CODE, "CursorGetClipRect (%d,%d,%d,%d)-->(%d,%d,%d,%d)\n", CursorMain.clipX,
                 CursorMain.clipY, CursorMain.clipX2, CursorMain.clipY2, pRect->x, pRect->y,
                 pRect->w, pRect->h);
  return TRUE;
}

BOOL CursorSetImage(const WmBitmap* pBitmaps, INT32 count) {
  if (count > CURSOR_IMAGE_MAX) {
    SysDebugPrintf(LCD_CODE, "CursorSetImage:iCount(%d) is too large- MAX(%d)\n", count,
                   CURSOR_IMAGE_MAX);
    ASSERT_TEXT(count <= CURSOR_IMAGE_MAX, "iCount <= CURSOR_IMAGE_MAX");
    // An excess count is cut to the number of slots, so the loop below cannot index past them.
    count = CURSOR_IMAGE_MAX;
  }
  // The old images go before the new ones are checked, so a failed call does not bring them back.
  // For the same reason pBits must not point into a copy obtained from CursorGetImg.
  FreeOwnedImages();
  CursorMain.pCursorImg[0] = CursorMain.pCursorImg[1] = nullptr;
  // A count of 0 needs no array: it just empties both slots and succeeds.
  if (count > 0 && !REQUIRE_TEXT(pBitmaps != nullptr, "pAryBitmap")) return FALSE;
  for (INT32 i = 0; i < count; ++i) {
    const WmBitmap& bm = pBitmaps[i];
    if (!REQUIRE_TEXT(bm.bitsPerPixel == 16, "pAryBitmap[i].bitsPerPixel==16")) return FALSE;
    if (!REQUIRE_TEXT(bm.pBits != nullptr, "pAryBitmap[i].pBits")) return FALSE;
    if (bm.rectW < 1 || bm.rectH < 1) return FALSE;
    // The whole image, rectW x rectH pixels.
    const size_t bytes = (size_t)bm.rectW * (size_t)bm.rectH * sizeof(COLOR);
    // A private copy lets the caller release its bitmap after the call. If a later image fails,
    // the ones already copied stay installed and owned.
    COLOR* copy = static_cast<COLOR*>(MemAlloc(bytes));
    if (copy == nullptr) {
      SysSetLastError(LCD_ERR_NO_MEMORY);
      return FALSE;
    }
    std::memcpy(copy, bm.pBits, bytes);
    CursorMain.pCursorImg[i] = copy;
    // Set only once the slot holds the copy, so FreeOwnedImages frees exactly what was allocated
    // here.
    gOwned[i] = true;
    // The cursor's size comes from the first image alone; the size of the second is not recorded.
    if (i == 0) {
      CursorMain.w = bm.rectW;
      CursorMain.h = bm.rectH;
    }
  }
  return TRUE;
}

void CursorDrawBg(WmScreen) {}
void CursorDrawCursor(WmScreen) {}

// Returns FALSE when no mutex exists as well as when acquiring fails, so callers must test the
// result and unlock only after TRUE.
BOOL CursorLockDisplay() {
  if (ghCursorMutex != INVALID_HOBJ && OsAcquireMutex(ghCursorMutex)) return TRUE;
  SysDebugPrintf(LCD_CODE, "CursorLockDisplay: OsAcquireMutex() is failed!\n");
  return FALSE;
}

BOOL CursorUnlockDisplay() {
  if (ghCursorMutex != INVALID_HOBJ && OsReleaseMutex(ghCursorMutex)) return TRUE;
  SysDebugPrintf(LCD_CODE, "CursorUnlockDisplay: OsReleaseMutex() is failed!\n");
  return FALSE;
}

BOOL CursorDeleteMutexForDisplay() {
  if (ghCursorMutex != INVALID_HOBJ && OsDeleteMutex(ghCursorMutex)) {
    // Reset only after a successful delete, so a failed one can be tried again. Afterwards locking
    // fails until CursorInit creates a new mutex.
    ghCursorMutex = INVALID_HOBJ;
    return TRUE;
  }
  SysDebugPrintf(LCD_CODE, "CursorDeleteMutexForDisplay: OsDeleteMutex() is failed!\n");
  return FALSE;
}
