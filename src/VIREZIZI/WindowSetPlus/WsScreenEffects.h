// The screen transition routines: plain functions that animate from a
// source picture to a target picture over a rectangle of a graphics
// context (CWmLibSpecialEffectsVSlide ... CWmLibSpecialEffectsHWhiteSlideLinked),
// the two entries of scripted effects, which draw nothing, and the drawing
// steps every transition shares (bands cut out of a picture, the LCD
// size, the pause between frames).
//
// The screen-change dispatcher (CWmLibSpecialEffects, CWsWinSetEffect.h)
// picks the routine by kind. Every routine runs to its end on the caller's
// task; pictures are RGB565, rectW x rectH pixels row after row.
//
// Relies on the graphics core (drawing, shows, brightness shows, picture
// objects, rectangle copies), the window core (touch-screen mode) and the
// effect framework (kinds, pause).
#pragma once

#include "CWsEffect.h"

// ---- Routines (TRUE when played; see WsScreenEffects.cpp) ------------------------------------
// status: EFFECT_STATUS_START (1) opens, anything else closes, except the
// linked slides, which open with 0.
BOOL CWmLibSpecialEffectsVSlide(int hGC, WmBitmap* pbmSource, WmBitmap* pbmTarget, WmRect* prcRect,
                                int status);
BOOL CWmLibSpecialEffectsVSlideLinked(int hGC, WmBitmap* pbmSource, WmBitmap* pbmTarget,
                                      WmRect* prcRect, int status);
BOOL CWmLibSpecialEffectsHSlideUp(int hGC, WmBitmap* pbmSource, WmBitmap* pbmTarget,
                                  WmRect* prcRect, int status);
BOOL CWmLibSpecialEffectsHSlideDown(int hGC, WmBitmap* pbmSource, WmBitmap* pbmTarget,
                                    WmRect* prcRect, int status);
BOOL CWmLibSpecialEffectsHSlideOpen(int hGC, WmBitmap* pbmSource, WmBitmap* pbmTarget,
                                    WmRect* prcRect, int status);
BOOL CWmLibSpecialEffectsHBarwipeUp(int hGC, WmBitmap* pbmSource, WmBitmap* pbmTarget,
                                    WmRect* prcRect, int status);
BOOL CWmLibSpecialEffectsHBarwipeDown(int hGC, WmBitmap* pbmSource, WmBitmap* pbmTarget,
                                      WmRect* prcRect, int status);
BOOL CWmLibSpecialEffectsHBarndoor(int hGC, WmBitmap* pbmSource, WmBitmap* pbmTarget,
                                   WmRect* prcRect, int status);
BOOL CWmLibSpecialEffectsRandomBlock(int hGC, WmBitmap* pbmSource, WmBitmap* pbmTarget,
                                     WmRect* prcRect);
BOOL CWmLibSpecialEffectsFade(int hGC, WmBitmap* pbmSource, WmBitmap* pbmTarget, WmRect* prcRect,
                              int status);
BOOL CWmLibSpecialEffectsZoomIn(int hGC, WmBitmap* pbmSource, WmBitmap* pbmTarget, WmRect* prcRect,
                                int status);
// status: the start corner (EFFECT_START_*).
BOOL CWmLibSpecialEffectsSpread(int hGC, WmBitmap* pbmSource, WmBitmap* pbmTarget, WmRect* prcRect,
                                int status);
// Whole-screen routines on the given context (pFrameBuf is the window's
// frame buffer, which they do not need: they draw through hGC).
BOOL CWmLibSpecialEffectsRSliding(int hGC, WmBitmap* pbmSource, WmBitmap* pbmTarget,
                                  void* pFrameBuf);
BOOL CWmLibSpecialEffectsLSliding(int hGC, WmBitmap* pbmSource, WmBitmap* pbmTarget,
                                  void* pFrameBuf);
BOOL CWmLibSpecialEffectsHSlice(int hGC, WmBitmap* pbmSource, WmBitmap* pbmTarget, void* pFrameBuf);
BOOL CWmLibSpecialEffectsHPages(int hGC, WmBitmap* pbmSource, WmBitmap* pbmTarget, void* pFrameBuf);
BOOL CWmLibSpecialEffectsFadeIn(int hGC, WmBitmap* pbmSource, WmBitmap* pbmTarget, void* pFrameBuf);
BOOL CWmLibSpecialEffectsHWhiteSlideLinked(int hGC, WmBitmap* pbmSource, WmBitmap* pbmTarget,
                                           WmRect* prcRect, int status);
// Draw nothing; TRUE.
BOOL CWmLibSpecialEffectsVTransform(int hGC, WmBitmap* pbmSource, WmBitmap* pbmTarget,
                                    WmRect* prcRect);
BOOL CWmLibTatFsEffect(int hGC, WmBitmap* pbmSource, WmBitmap* pbmTarget, const char* name);
BOOL CWmLibTatPopupEffect(int hGC, WmBitmap* pbmSource, WmBitmap* pbmTarget, WmRect* prcRect,
                          const char* name);

// ---- Drawing steps shared by the transitions ----------------------------------------------------
namespace wseffect {

// Size of LCD 0 from the system configuration.
int LcdW();
int LcdH();
// TRUE when the picture has pixels and a size.
bool HasPixels(const WmBitmap* pBitmap);
// Cuts (bx, by, bw, bh) out of the picture into a fresh buffer, draws it at
// (dx, dy) through a plain 16-bit header and frees it. Nothing to draw
// (a size of 0 or less) is TRUE; a band that cannot be cut is FALSE.
bool DrawBand(HGC hGC, int dx, int dy, const WmBitmap* pPicture, int bx, int by, int bw, int bh);
// The pause between frames.
void Pause();
// Random blocks of 16 x 16 over (x, y, w, h) of the target picture, cut at
// (bx, by): every block once in rand() order, each drawn and shown alone.
// FALSE when the picture has more than 50 blocks a row or a column.
bool PlayRandomBlocks(HGC hGC, const WmBitmap* pTarget, int bx, int by, int x, int y, int w, int h,
                      const char* who);
// The whole-screen kinds on a context that shows the screen (kinds 11 to
// 15): source and target at (0, 0) of hGC. startAlpha is the alpha the two
// fade-in objects start with.
bool PlaySliding(HGC hGC, const WmBitmap* pSource, const WmBitmap* pTarget, int dx);
bool PlayHSlice(HGC hGC, const WmBitmap* pSource, const WmBitmap* pTarget);
bool PlayHPages(HGC hGC, const WmBitmap* pSource, const WmBitmap* pTarget);
bool PlayFadeIn(HGC hGC, const WmBitmap* pSource, const WmBitmap* pTarget, int startAlpha);
// Sets every pixel of the picture, scaled by percent around the centre of
// (x, y, w, h), at its scaled place of the context (the zoom kinds).
void SetScaledPixels(HGC hGC, const WmBitmap* pPicture, int x, int y, int w, int h, int percent);
// The four growing parts of the spread around (cx, cy) in frame i of 6,
// cut from the picture's corners; shows the area they cover.
void DrawSpreadFrame(HGC hGC, const WmBitmap* pPicture, int cx, int cy, int i, const char* who);

}  // namespace wseffect
