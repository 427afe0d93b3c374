// The element effects (CWsAnimationEffect.h): the common frame of
// ShowEffect (element list, source and target pair, a screen context of
// screen 0) and the frames of each kind.
//
// Positions: (x, y) is the target's start point and W x H its size, (sx,
// sy) the source's start point; bands are cut out of a picture at
// coordinates relative to that picture. The kinds that play through
// picture objects (slidings, slices, pages, fade-in) draw on a screen
// context over the target's rectangle, so every frame reaches the screen
// and the captured pictures stay untouched.
//
// Relies on the effect framework (element list, pause) and the drawing
// steps of the screen routines (WsScreenEffects.h).
#include "CWsAnimationEffect.h"

#include <algorithm>

#include "WmGrpInterfaceCIF.h"
#include "WsScreenEffects.h"

using namespace wseffect;

BOOL CWsAnimationEffect::ShowEffect() { return TRUE; }

BOOL CWsAnimationEffect::_CheckElementRect(int bEnableDifferentElementRect,
                                           CWsEffectElement* pList) {
  (void)pList;
  return bEnableDifferentElementRect != 0 ? TRUE : FALSE;
}

namespace {

// The start index and the last index, when they differ by exactly one.
bool PairIndices(CWsEffectElement* pList, int* pStart, int* pLast) {
  if (pList == nullptr) return false;
  *pStart = pList->GetEffectElementStartIndex();
  *pLast = pList->GetEffectElementLastIndex();
  return *pStart >= 0 && (*pLast - *pStart == 1 || *pStart - *pLast == 1);
}

}  // namespace

WsEffectElement* CWsAnimationEffect::_GetSourceElement(CWsEffectElement* pList) {
  int start = 0, last = 0;
  if (!PairIndices(pList, &start, &last)) return nullptr;
  WsEffectElement* p = pList->GetEffectElement(start);
  return p != nullptr && p->elementIndex == start ? p : nullptr;
}

WsEffectElement* CWsAnimationEffect::_GetTargetElement(CWsEffectElement* pList) {
  int start = 0, last = 0;
  if (!PairIndices(pList, &start, &last)) return nullptr;
  WsEffectElement* p = pList->GetEffectElement(last);
  return p != nullptr && p->elementIndex == last ? p : nullptr;
}

namespace {

// What a kind's frames work with.
struct Frame {
  HGC gc;
  const WmBitmap* S;  // source picture
  const WmBitmap* T;  // target picture
  int x, y, W, H;     // target's start point and size
  int sx, sy;         // source's start point
  int N;              // frames
  const char* who;

  void ShowRect() const { WmShowGCRectArea(gc, x, y, W, H); }
  // A band of the target (or source) cut at picture coordinates.
  void Band(const WmBitmap* p, int dx, int dy, int bx, int by, int bw, int bh) const {
    if (!DrawBand(gc, dx, dy, p, bx, by, bw, bh))
      SysDebugPrintf(WS_CODE_ERR, "%s: ShowEffect : band skipped\n", who);
  }
};

typedef BOOL (*PlayFn)(const Frame& f);

BOOL PlayVSlide(const Frame& f) {
  WmDrawBitmap(f.gc, f.sx, f.sy, f.S);
  const int s = f.W / f.N;
  for (int k = 0; k < f.N; ++k) {
    const int c = std::clamp(1 + k * s, 1, f.W);
    f.Band(f.T, f.x, f.y, f.W - c, 0, c, f.H);
    f.ShowRect();
    Pause();
  }
  WmDrawBitmap(f.gc, f.x, f.y, f.T);
  f.ShowRect();
  return TRUE;
}

BOOL PlayHSlideUp(const Frame& f) {
  const int frames = f.N - 4;
  if (frames <= 0) return FALSE;
  const int s = f.H / frames;
  WmBitmap header = *f.T;
  int g = 0;
  for (int k = 1; k <= frames; ++k) {
    g = std::clamp(k * s, 1, f.H);
    header.rectH = g;
    WmDrawBitmap(f.gc, f.x, f.y + f.H - g, &header);
    WmShowGC(f.gc);
    Pause();
  }
  if (g < f.H) {
    header.rectH = f.H;
    WmDrawScaledBitmap(f.gc, f.x, f.y, f.W, f.H, &header);
    WmShowGC(f.gc);
  }
  return TRUE;
}

BOOL PlayHSlideDown(const Frame& f) {
  WmDrawBitmap(f.gc, f.sx, f.sy, f.S);
  const int s = f.W / f.N;
  for (int k = 1; k <= f.N; ++k) {
    const int g = std::clamp(k * s, 1, f.H);
    f.Band(f.T, f.x, f.y, 0, f.H - g, f.W, g);
    f.ShowRect();
    Pause();
  }
  f.Band(f.T, f.x, f.y, 0, 0, f.W, f.H);
  f.ShowRect();
  return TRUE;
}

BOOL PlayHSlideOpen(const Frame& f) {
  WmDrawBitmap(f.gc, f.sx, f.sy, f.S);
  const int s = (f.H / 2) / f.N;
  for (int k = 1; k <= f.N; ++k) {
    const int g = std::clamp(k * 2 * s, 1, f.H);
    f.Band(f.T, f.x, f.y + (f.H - g) / 2, 0, 0, f.W, g);
    f.ShowRect();
  }
  WmDrawBitmap(f.gc, f.x, f.y, f.T);
  f.ShowRect();
  return TRUE;
}

BOOL PlayHBarWipeUp(const Frame& f) {
  WmDrawBitmap(f.gc, f.sx, f.sy, f.T);
  const int s = f.H / f.N;
  for (int k = 1; k <= f.N; ++k) {
    const int h = std::clamp(k * s, 1, f.H);
    WmDrawBitmap(f.gc, f.x, f.y + f.H - h, f.T);
    WmShowGCRectArea(f.gc, f.x, f.y + f.H - h, f.W, h);
    Pause();
  }
  WmDrawBitmap(f.gc, f.x, f.y, f.T);
  f.ShowRect();
  return TRUE;
}

BOOL PlayHBarWipeDown(const Frame& f) {
  WmDrawBitmap(f.gc, f.sx, f.sy, f.T);
  const int t = std::max(f.S->rectH / 10, 1);
  int top = 0;
  for (int k = 0; k < f.N; ++k) {
    WmShowGCRectArea(f.gc, f.x, f.y + top, f.W, t);
    Pause();
    top += t;
  }
  f.ShowRect();
  return TRUE;
}

BOOL PlayHBarnDoor(const Frame& f) {
  WmDrawBitmap(f.gc, f.sx, f.sy, f.S);
  const int s = (f.H / 2) / f.N;
  int top = f.H / 2, band = 0;
  for (int k = 0; k < f.N; ++k) {
    top = std::max(top - std::max(s, 1), 0);
    band = std::min(band + std::max(2 * s, 1), f.H - top);
    f.Band(f.T, f.x, f.y + top, 0, top, f.W, band);
    f.ShowRect();
    Pause();
  }
  f.Band(f.T, f.x, f.y, 0, 0, f.W, f.H);
  f.ShowRect();
  return TRUE;
}

// The blocks are shown one at a time from a context lifted above the
// screen's overlays, so a block is seen even where an overlay lies; the
// context goes back under them at the end.
BOOL PlayRandomBlock(const Frame& f) {
  WmDrawBitmap(f.gc, f.sx, f.sy, f.S);
  WmSetOverlayGC(f.gc, TRUE);
  const bool ok = PlayRandomBlocks(f.gc, f.T, 0, 0, f.x, f.y, f.W, f.H, f.who);
  WmSetOverlayGC(f.gc, FALSE);
  return ok ? TRUE : FALSE;
}

BOOL PlayFade(const Frame& f) {
  int level = 50;
  for (int k = 0; k < 3; ++k) {
    WmDrawBitmap(f.gc, f.x, f.y, f.S);
    level -= 16;
    WmShowBrightness(f.gc, f.x, f.y, f.S->rectW, f.S->rectH, level);
  }
  WmDrawBitmap(f.gc, f.x, f.y, f.S);
  WmShowBrightness(f.gc, f.x, f.y, f.S->rectW, f.S->rectH, 0);
  level = 0;
  for (int k = 0; k < 3; ++k) {
    level += 16;
    WmDrawBitmap(f.gc, f.x, f.y, f.T);
    WmShowBrightness(f.gc, f.sx, f.sy, f.W, f.H, level);
  }
  WmDrawBitmap(f.gc, f.x, f.y, f.T);
  WmShowBrightness(f.gc, f.x, f.y, f.W, f.H, 50);
  return TRUE;
}

BOOL PlayZoomIn(const Frame& f) {
  WmDrawBitmap(f.gc, f.sx, f.sy, f.S);
  const int p = 100 / f.N;
  for (int k = 1; k <= f.N; ++k) {
    SetScaledPixels(f.gc, f.T, f.x, f.y, f.W, f.H, k * p);
    f.ShowRect();
  }
  WmDrawBitmap(f.gc, f.x, f.y, f.T);
  f.ShowRect();
  return TRUE;
}

BOOL PlaySpread(const Frame& f) {
  WmDrawBitmap(f.gc, f.sx, f.sy, f.S);
  const int cx = LcdW() / 4, cy = LcdH() / 5;
  for (int i = 1; i <= 5; ++i) DrawSpreadFrame(f.gc, f.T, cx, cy, i, f.who);
  f.Band(f.T, f.x, f.y, 0, 0, f.W, f.H);
  f.ShowRect();
  return TRUE;
}

// The picture-object kinds draw on a screen context over the target's
// rectangle, the pictures at its (0, 0).
BOOL OnTargetRect(const Frame& f, bool (*play)(HGC, const WmBitmap*, const WmBitmap*)) {
  const HGC hGC = __WmCreateScreenSubGC(SCREEN_0, f.x, f.y, f.W, f.H, __FILE__, __LINE__);
  if (!WmVerifyGC(hGC)) return FALSE;
  const bool ok = play(hGC, f.S, f.T);
  WmDeleteGC(hGC);
  return ok ? TRUE : FALSE;
}

BOOL PlayRSliding(const Frame& f) {
  return OnTargetRect(
      f, [](HGC g, const WmBitmap* s, const WmBitmap* t) { return PlaySliding(g, s, t, 10); });
}

BOOL PlayLSliding(const Frame& f) {
  return OnTargetRect(
      f, [](HGC g, const WmBitmap* s, const WmBitmap* t) { return PlaySliding(g, s, t, -10); });
}

BOOL PlayHSlice(const Frame& f) { return OnTargetRect(f, wseffect::PlayHSlice); }

BOOL PlayHPages(const Frame& f) { return OnTargetRect(f, wseffect::PlayHPages); }

BOOL PlayFadeIn(const Frame& f) {
  return OnTargetRect(f, [](HGC g, const WmBitmap* s, const WmBitmap* t) {
    return wseffect::PlayFadeIn(g, s, t, 63);
  });
}

// Here (x, y) is the source's start point and W x H its size; the target
// pushes the source to the right.
BOOL PlayVSlideLinked(const Frame& f) {
  const int x = f.sx, y = f.sy, W = f.S->rectW, H = f.S->rectH;
  const int tw = f.T->rectW;
  WmDrawBitmap(f.gc, x, y, f.S);
  const int s = tw / f.N;
  for (int k = 0; k < f.N; ++k) {
    const int c = std::clamp(1 + k * s, 1, tw);
    WmDrawBitmap(f.gc, x + c, y, f.S);
    f.Band(f.T, x, y, tw - c, 0, c, f.T->rectH);
    WmShowGCRectArea(f.gc, x, y, W, H);
  }
  WmDrawBitmap(f.gc, x, y, f.T);
  WmShowGCRectArea(f.gc, x, y, W, H);
  return TRUE;
}

BOOL RunElementEffect(CWsEffect* pEffect, const char* who, PlayFn play, bool bSlideUp) {
  CWsEffectElement* pList = pEffect->GetEffectElementInstance();
  if (pList == nullptr) return FALSE;
  if (!CWsAnimationEffect::_CheckElementRect(1, pList)) {
    pEffect->SetEffectError(WS_EFFECT_ERROR_ELEMENT);
    SysDebugPrintf(WS_CODE_ERR, "%s: ShowEffect : _CheckElementRect() return FALSE\n", who);
    return FALSE;
  }
  const WsEffectElement* src = CWsAnimationEffect::_GetSourceElement(pList);
  const WsEffectElement* dst = CWsAnimationEffect::_GetTargetElement(pList);
  if (src == nullptr || dst == nullptr) return FALSE;
  const bool pixels = HasPixels(src->pBitmap) && HasPixels(dst->pBitmap);
  if (!pixels && !bSlideUp) return FALSE;
  const HGC hGC = __WmCreateScreenGC(SCREEN_0, __FILE__, __LINE__);
  if (!WmVerifyGC(hGC)) return FALSE;
  const Frame f = {hGC,
                   src->pBitmap,
                   dst->pBitmap,
                   dst->startPoint.x,
                   dst->startPoint.y,
                   dst->pBitmap != nullptr ? dst->pBitmap->rectW : 0,
                   dst->pBitmap != nullptr ? dst->pBitmap->rectH : 0,
                   src->startPoint.x,
                   src->startPoint.y,
                   pEffect->GetEffectFrameCount(),
                   who};
  BOOL result = TRUE;
  if (!pixels) {
    if (HasPixels(f.T)) WmDrawBitmap(hGC, f.x, f.y, f.T);
    WmShowGC(hGC);
  } else if (f.N <= 0) {
    result = FALSE;
  } else {
    result = play(f);
  }
  WmDeleteGC(hGC);
  return result;
}

}  // namespace

#define WS_ELEMENT_EFFECT_SHOW_(Name, Play, bSlideUp) \
  BOOL Name::ShowEffect() { return RunElementEffect(this, #Name, Play, bSlideUp); }
WS_ELEMENT_EFFECT_SHOW_(CWsVSlideEffect, PlayVSlide, false)
WS_ELEMENT_EFFECT_SHOW_(CWsHSlideUpEffect, PlayHSlideUp, true)
WS_ELEMENT_EFFECT_SHOW_(CWsHSlideDownEffect, PlayHSlideDown, false)
WS_ELEMENT_EFFECT_SHOW_(CWsHSlideOpenEffect, PlayHSlideOpen, false)
WS_ELEMENT_EFFECT_SHOW_(CWsHBarWipeUpEffect, PlayHBarWipeUp, false)
WS_ELEMENT_EFFECT_SHOW_(CWsHBarWipeDownEffect, PlayHBarWipeDown, false)
WS_ELEMENT_EFFECT_SHOW_(CWsHBarnDoorEffect, PlayHBarnDoor, false)
WS_ELEMENT_EFFECT_SHOW_(CWsRandomBlockEffect, PlayRandomBlock, false)
WS_ELEMENT_EFFECT_SHOW_(CWsFadeEffect, PlayFade, false)
WS_ELEMENT_EFFECT_SHOW_(CWsZoomInEffect, PlayZoomIn, false)
WS_ELEMENT_EFFECT_SHOW_(CWsSpreadEffect, PlaySpread, false)
WS_ELEMENT_EFFECT_SHOW_(CWsRSlidingEffect, PlayRSliding, false)
WS_ELEMENT_EFFECT_SHOW_(CWsLSlidingEffect, PlayLSliding, false)
WS_ELEMENT_EFFECT_SHOW_(CWsHSliceEffect, PlayHSlice, false)
WS_ELEMENT_EFFECT_SHOW_(CWsHPagesEffect, PlayHPages, false)
WS_ELEMENT_EFFECT_SHOW_(CWsFadeInEffect, PlayFadeIn, false)
WS_ELEMENT_EFFECT_SHOW_(CWsVSlideLinkedEffect, PlayVSlideLinked, false)
#undef WS_ELEMENT_EFFECT_SHOW_
