// The LCD cursor (DevLCDCursor): the state of a software pointer on the
// main screen (position, hot spot, image size, clip rectangle, up to two
// images, enabled and shown). The touch device moves it while it polls the
// panel and reads its position; the window system paints it from this
// state (the drawing hooks here do nothing).
//
// The mutex "_cursorlock" guards the record for callers that take it
// (CursorLockDisplay / CursorUnlockDisplay); the calls below take no lock.
//
// Relies on the system base, the OS layer (mutex), the memory manager and
// the system configuration (main screen size).
#pragma once

#include "DevLCD.h"

constexpr int CURSOR_IMAGE_MAX = 2;
constexpr int CURSOR_DEFAULT_W = 15;
constexpr int CURSOR_DEFAULT_H = 15;
constexpr COLOR CURSOR_DEFAULT_CHROMAKEY = 0xF81F;  // transparent pixels of the built-in image

struct CursorMain_t {
  BOOL bEnable, bShow;
  INT32 clipX, clipY, clipX2, clipY2;  // inclusive corners
  INT32 x, y;
  INT32 w, h;              // image size
  INT32 centerX, centerY;  // hot spot within the image
  COLOR ColorChromakey;
  const COLOR* pCursorImg[CURSOR_IMAGE_MAX];
  INT32 bgx, bgy, bgw, bgh;
  COLOR* pCursorImgBg;  // saved background (not filled here)
};
extern CursorMain_t CursorMain;
// The built-in 15 x 15 arrow (450 bytes), transparent where it is
// CURSOR_DEFAULT_CHROMAKEY.
extern const COLOR defaultCursorImg[CURSOR_DEFAULT_W * CURSOR_DEFAULT_H];

BOOL CursorInit(INT32 centerX, INT32 centerY, const COLOR* pImg, INT32 w, INT32 h);
void CursorSetPos(INT32 x, INT32 y);
void CursorGetPos(INT32* pX, INT32* pY);
INT32 CursorGetPosX();
INT32 CursorGetPosY();
INT32 CursorGetW();
INT32 CursorGetH();
const COLOR* CursorGetImg();
void CursorSetShow(BOOL bShow);
void CursorGetShow(BOOL* pb);
BOOL CursorIsShow();
void CursorSetEnable(BOOL bEnable);
void CursorGetEnable(BOOL* pb);
BOOL CursorIsEnable();
BOOL CursorSetClipRect(const WmRect* pRect);
BOOL CursorGetClipRect(WmRect* pRect);
// Takes copies of the first two 16-bit bitmaps (rectW x rectH pixels each)
// and the first one's size; the copies made by an earlier call are freed.
BOOL CursorSetImage(const WmBitmap* pBitmaps, INT32 count);
void CursorDrawBg(WmScreen screen);
void CursorDrawCursor(WmScreen screen);
BOOL CursorLockDisplay();
BOOL CursorUnlockDisplay();
BOOL CursorDeleteMutexForDisplay();
