// The frame buffers of the screen-transition dispatcher kept by the widget
// library between calls (previous, next and merged pictures) and the calls
// that free them; the library's stop frees what is still held
// (CWsWinSetEffect.h); the dispatcher from effect kind to screen routine.
//
// Relies on the memory manager (traced heap) and the screen routines.
#include "CWsWinSetEffect.h"

#include "MemMgr.h"
#include "WsScreenEffects.h"

COLOR* gpPrevFrameBuffer = nullptr;
COLOR* gpNextFrameBuffer = nullptr;
COLOR* gpNextFrameBufferEx = nullptr;
UINT32 gEffectBufferSize = 0;

namespace {
void FreeBuffer(COLOR*& p) {
  if (p != nullptr) MemFree(p);
  p = nullptr;
}
}  // namespace

void CWsLibClearPrevBufferForEffect() { FreeBuffer(gpPrevFrameBuffer); }
void CWsLibClearNextBufferForEffect() { FreeBuffer(gpNextFrameBuffer); }
void CWsLibClearNextBufferExForEffect() { FreeBuffer(gpNextFrameBufferEx); }

BOOL CWsLibRemoveScreenEffect() {
  CWsLibClearPrevBufferForEffect();
  return TRUE;
}

void CWsLibFreeEffectBuffers() {
  CWsLibClearNextBufferForEffect();
  CWsLibClearNextBufferExForEffect();
  CWsLibClearPrevBufferForEffect();
}

BOOL CWmLibSpecialEffects(INT8 effect, int hGC, WmBitmap* prev, WmBitmap* next, WmRect* prcRect,
                          int bStart, int status, void* pFrameBuf) {
  switch (effect) {
    case WINDOW_EFFECT_V_SLIDE:
      return CWmLibSpecialEffectsVSlide(hGC, prev, next, prcRect, bStart);
    case WINDOW_EFFECT_H_SLIDE_UP:
      return CWmLibSpecialEffectsHSlideUp(hGC, prev, next, prcRect, bStart);
    case WINDOW_EFFECT_H_SLIDE_DOWN:
      return CWmLibSpecialEffectsHSlideDown(hGC, prev, next, prcRect, bStart);
    case WINDOW_EFFECT_H_SLIDE_OPEN:
      return CWmLibSpecialEffectsHSlideOpen(hGC, prev, next, prcRect, bStart);
    case WINDOW_EFFECT_H_BARWIPE_UP:
      return CWmLibSpecialEffectsHBarwipeUp(hGC, prev, next, prcRect, bStart);
    case WINDOW_EFFECT_H_BARWIPE_DOWN:
      return CWmLibSpecialEffectsHBarwipeDown(hGC, prev, next, prcRect, bStart);
    case WINDOW_EFFECT_H_BARNDOOR:
      return CWmLibSpecialEffectsHBarndoor(hGC, prev, next, prcRect, bStart);
    case WINDOW_EFFECT_RANDOMBLOCK:
      return CWmLibSpecialEffectsRandomBlock(hGC, prev, next, prcRect);
    case WINDOW_EFFECT_FADE:
      return CWmLibSpecialEffectsFade(hGC, prev, next, prcRect, bStart);
    case WINDOW_EFFECT_ZOOMIN:
      return CWmLibSpecialEffectsZoomIn(hGC, prev, next, prcRect, bStart);
    case WINDOW_EFFECT_SPREAD:
      return CWmLibSpecialEffectsSpread(hGC, prev, next, prcRect, status);
    case WINDOW_EFFECT_R_SLIDING:
      return CWmLibSpecialEffectsRSliding(hGC, prev, next, pFrameBuf);
    case WINDOW_EFFECT_L_SLIDING:
      return CWmLibSpecialEffectsLSliding(hGC, prev, next, pFrameBuf);
    case WINDOW_EFFECT_H_SLICE:
      return CWmLibSpecialEffectsHSlice(hGC, prev, next, pFrameBuf);
    case WINDOW_EFFECT_H_PAGES:
      return CWmLibSpecialEffectsHPages(hGC, prev, next, pFrameBuf);
    case WINDOW_EFFECT_FADE_IN:
      return CWmLibSpecialEffectsFadeIn(hGC, prev, next, pFrameBuf);
    case WINDOW_EFFECT_V_SLIDE_LINKED:
      return CWmLibSpecialEffectsVSlideLinked(hGC, prev, next, prcRect, bStart);
    case WINDOW_EFFECT_V_TRANSFORM:
      return CWmLibSpecialEffectsVTransform(hGC, prev, next, prcRect);
    case WINDOW_EFFECT_H_WHITE_SILIDE_LINKED:
      if (prev != nullptr && next != nullptr) prev->type = next->type;
      return CWmLibSpecialEffectsHWhiteSlideLinked(hGC, prev, next, prcRect, bStart);
    default:
      return 0;
  }
}
