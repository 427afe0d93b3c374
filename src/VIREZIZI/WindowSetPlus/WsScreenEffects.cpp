// The screen transition routines of the widget library (WsScreenEffects.h):
// each animates a rectangle of a graphics context from a source picture to
// a target picture in six frames (or as its kind moves), then draws the
// target over the rectangle; and the drawing steps the element effects
// (CWsAnimationEffect.cpp) share with them.
//
// Every routine checks its context and pictures with assertions; a picture
// without pixels puts the target on the screen at once. Frames are drawn
// from copies of the rectangle cut out of both pictures, bands are cut
// frame by frame and freed at once.
//
// Relies on the graphics core, the window core (touch-screen mode), the
// system configuration (LCD size) and the effect framework's pause.
#include "WsScreenEffects.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "MemMgr.h"
#include "SysConfig.h"
#include "WmGrpInterfaceCIF.h"

namespace wseffect {

int LcdW() { return gConfigParams.lcd[0].width; }
int LcdH() { return gConfigParams.lcd[0].height; }

bool HasPixels(const WmBitmap* p) {
  return p != nullptr && p->pBits != nullptr && p->rectW > 0 && p->rectH > 0;
}

namespace {

// A plain 16-bit header over w x h pixels.
WmBitmap Header(void* pBits, int w, int h) {
  WmBitmap b;
  std::memset(&b, 0, sizeof b);
  b.type = WM_BITMAP_ALLOC_BY_USER;
  b.compressType = COMPRESS_NONE;
  b.rectW = w;
  b.rectH = h;
  b.bitsPerPixel = 16;
  b.pBits = pBits;
  return b;
}

}  // namespace

bool DrawBand(HGC hGC, int dx, int dy, const WmBitmap* pPicture, int bx, int by, int bw, int bh) {
  if (bw <= 0 || bh <= 0) return true;
  if (!HasPixels(pPicture)) return false;
  COLOR* pBand = _WmGrpGetBitmapEx(bx, by, bw, bh, static_cast<const COLOR*>(pPicture->pBits),
                                   pPicture->rectW, pPicture->rectH, __FILE__, __LINE__);
  if (pBand == nullptr) return false;
  const WmBitmap header = Header(pBand, bw, bh);
  WmDrawBitmap(hGC, dx, dy, &header);
  MemFree(pBand);
  return true;
}

void Pause() { CWmLibDelayEffectsAnimation(WS_EFFECT_FRAME_DELAY); }

namespace {
constexpr int kBlock = 16;
constexpr int kBlockTable = 50;
}  // namespace

bool PlayRandomBlocks(HGC hGC, const WmBitmap* pTarget, int bx, int by, int x, int y, int w, int h,
                      const char* who) {
  const int cols = (w + kBlock - 1) / kBlock;
  const int rows = (h + kBlock - 1) / kBlock;
  // The visited table has 50 x 50 blocks: a larger picture is refused
  // rather than written past the table.
  if (cols > kBlockTable || rows > kBlockTable || cols <= 0 || rows <= 0) {
    SysDebugPrintf(WS_CODE_ERR, "%s: too many blocks (%d x %d)\n", who, cols, rows);
    return false;
  }
  bool visited[kBlockTable][kBlockTable] = {};
  for (int n = 0; n < cols * rows; ++n) {
    int c = 0, r = 0;
    do {
      c = std::rand() % cols;
      r = std::rand() % rows;
    } while (visited[r][c]);
    visited[r][c] = true;
    const int bw = c == cols - 1 ? w - kBlock * c : kBlock;
    const int bh = r == rows - 1 ? h - kBlock * r : kBlock;
    if (!DrawBand(hGC, x + kBlock * c, y + kBlock * r, pTarget, bx + kBlock * c, by + kBlock * r,
                  bw, bh)) {
      SysDebugPrintf(WS_CODE_ERR, "%s: Memofy is full!\n", who);
      continue;
    }
    WmShowGCRectArea(hGC, x + kBlock * c, y + kBlock * r, bw, bh);
  }
  return true;
}

namespace {

// The picture objects of one whole-screen effect, deleted together.
struct Objects {
  HGRPOBJ h[WM_GRP_OBJ_COUNT_MAX];
  int n = 0;
  bool Add(int alpha, int x, int y, const WmBitmap* p) {
    if (n >= WM_GRP_OBJ_COUNT_MAX) return false;
    const HGRPOBJ o = WmGrpObjNewBitmapObj(alpha, x, y, p);
    if (o < 0) return false;
    h[n++] = o;
    return true;
  }
  ~Objects() {
    for (int i = 0; i < n; ++i) WmGrpObjDeleteObj(h[i]);
  }
};

void RedrawAndShow(HGC hGC) {
  WmGrpUtilityMgmtRedrawAll(hGC);
  WmShowGC(hGC);
}

}  // namespace

bool PlaySliding(HGC hGC, const WmBitmap* pSource, const WmBitmap* pTarget, int dx) {
  Objects o;
  if (!o.Add(255, 0, 0, pTarget) || !o.Add(255, 0, 0, pSource)) return false;
  const HGRPOBJ fg = o.h[1];
  RedrawAndShow(hGC);
  const int lcdW = LcdW();
  for (;;) {
    WmGrpObjMoveObj(fg, dx, 0);
    RedrawAndShow(hGC);
    int fx = 0, fy = 0;
    WmGrpObjGetObjPos(fg, &fx, &fy);
    if (fx <= -lcdW || fx >= lcdW) break;
  }
  return true;
}

bool PlayHSlice(HGC hGC, const WmBitmap* pSource, const WmBitmap* pTarget) {
  const int lcdW = LcdW();
  const int n = std::max(1, std::min(LcdH() / 80, 10));
  const int v = std::max(1, lcdW / 40);
  const int srcH = pSource->rectH;
  Objects o;
  if (!o.Add(255, 0, 0, pTarget)) return false;
  // Slices of the source's rows; each header points into the source.
  WmBitmap slice[10];
  int sx[10];
  COLOR* const pSrc = static_cast<COLOR*>(pSource->pBits);
  for (int l = 0; l < n; ++l) {
    const int top = srcH * l / n;
    const int bottom = srcH * (l + 1) / n;
    slice[l] = Header(pSrc + (size_t)top * (size_t)pSource->rectW, pSource->rectW, bottom - top);
    sx[l] = -4 * l * v;
    if (!o.Add(255, 0, top, &slice[l])) return false;
  }
  for (;;) {
    bool inside = false;
    for (int l = 0; l < n; ++l) {
      sx[l] += v;
      int px = 0, py = 0;
      WmGrpObjGetObjPos(o.h[1 + l], &px, &py);
      WmGrpObjSetObjPos(o.h[1 + l], std::max(sx[l], 0), py);
      if (sx[l] > -lcdW && sx[l] < lcdW) inside = true;
    }
    RedrawAndShow(hGC);
    if (!inside) break;
  }
  return true;
}

bool PlayHPages(HGC hGC, const WmBitmap* pSource, const WmBitmap* pTarget) {
  constexpr int kStrips = 15;
  const int w = pSource->rectW, h = pSource->rectH;
  COLOR* strip[kStrips] = {};
  WmBitmap header[kStrips];
  int left[kStrips + 1];
  for (int i = 0; i <= kStrips; ++i) left[i] = w * i / kStrips;
  bool ok = true;
  for (int i = 0; i < kStrips && ok; ++i) {
    const int sw = left[i + 1] - left[i];
    if (sw <= 0) {
      header[i] = Header(nullptr, 0, 0);
      continue;
    }
    strip[i] = _WmGrpGetBitmapEx(left[i], 0, sw, h, static_cast<const COLOR*>(pSource->pBits), w, h,
                                 __FILE__, __LINE__);
    ok = strip[i] != nullptr;
    header[i] = Header(strip[i], sw, h);
  }
  {
    Objects o;
    HGRPOBJ obj[kStrips];
    ok = ok && o.Add(255, 0, 0, pTarget);
    // Strip 0 on top: made last.
    for (int i = kStrips - 1; i >= 0 && ok; --i) {
      ok = o.Add(255, left[i], 0, &header[i]);
      if (ok) obj[i] = o.h[o.n - 1];
    }
    for (int k = 0; k <= kStrips && ok; ++k) {
      RedrawAndShow(hGC);
      if (k > kStrips - 1) break;
      const int step = 2 * (left[k + 1] - left[k]);
      for (int i = 0; i < k; ++i) WmGrpObjMoveObj(obj[i], step, 0);
      WmGrpUtilityMgmtSetAlpha(obj[k], 127);
    }
  }
  for (COLOR* p : strip)
    if (p != nullptr) MemFree(p);
  if (!ok) return false;
  // The last strip would stay half over the target: the effect ends on the
  // target itself.
  WmDrawBitmap(hGC, 0, 0, pTarget);
  WmShowGC(hGC);
  return true;
}

bool PlayFadeIn(HGC hGC, const WmBitmap* pSource, const WmBitmap* pTarget, int startAlpha) {
  Objects o;
  if (!o.Add(startAlpha, 0, 0, pTarget) || !o.Add(startAlpha, 0, 0, pSource)) return false;
  for (int k = 1; k <= 5; ++k) {
    const int fg = (5 - k) * 256 / 5;
    // 256 - 0 would be out of the alpha range: the last frame is opaque.
    const int bg = std::min(256 - fg, 255);
    WmGrpUtilityMgmtSetAlpha(o.h[1], fg);
    WmGrpUtilityMgmtSetAlpha(o.h[0], bg);
    RedrawAndShow(hGC);
  }
  return true;
}

void SetScaledPixels(HGC hGC, const WmBitmap* pPicture, int x, int y, int w, int h, int percent) {
  const COLOR* px = static_cast<const COLOR*>(pPicture->pBits);
  const int offX = ((100 * w - w * percent) / 100) / 2;
  const int offY = ((100 * h - h * percent) / 100) / 2;
  for (int j = 0; j < pPicture->rectH; ++j) {
    const int py = y + j * percent / 100 + offY;
    for (int i = 0; i < pPicture->rectW; ++i) {
      const COLOR c = px[(size_t)j * (size_t)pPicture->rectW + (size_t)i];
      WmSetFgColor(hGC, c);
      WmSetPixel(hGC, x + i * percent / 100 + offX, py, c);
    }
  }
}

void DrawSpreadFrame(HGC hGC, const WmBitmap* p, int cx, int cy, int i, const char* who) {
  const int lcdW = LcdW(), lcdH = LcdH();
  const int W = p->rectW, H = p->rectH;
  const int wRight = (lcdW - cx) / 6 * i, hUp = cy / 6 * i;
  const int wLeft = cx / 6 * i, hDown = (lcdH - cy) / 6 * i;
  bool ok = DrawBand(hGC, cx, cy - hUp, p, W - wRight, 0, wRight, hUp);       // upper right
  ok = DrawBand(hGC, cx - wLeft, cy, p, 0, H - hDown, wLeft, hDown) && ok;    // lower left
  ok = DrawBand(hGC, cx, cy, p, W - wRight, H - hDown, wRight, hDown) && ok;  // lower right
  ok = DrawBand(hGC, cx - wLeft, cy - hUp, p, 0, 0, wLeft, hUp) && ok;        // upper left
  if (!ok) SysDebugPrintf(WS_CODE_ERR, "%s: Memory is full!\n", who);
  WmShowGCRectArea(hGC, cx - wLeft, cy - hUp, wLeft + wRight, hUp + hDown);
}

}  // namespace wseffect

using namespace wseffect;

namespace {

constexpr int kFrames = WS_EFFECT_DEFAULT_FRAMES;

VEZU::CWmWindowManager* WindowManager() { return VEZU::CWmWindowManager::GetInstance(); }

// One routine's run: the checked arguments, the rectangle and the copies of
// it cut out of both pictures.
class Run {
 public:
  // `bandWho` names the routine in the lines of bands that cannot be cut
  // (the routine's own name when null).
  Run(const char* who, int hGC, WmBitmap* pSource, WmBitmap* pTarget, WmRect* prcRect,
      const char* bandWho = nullptr)
      : who_(who),
        bandWho_(bandWho != nullptr ? bandWho : who),
        gc_(hGC),
        S_(pSource),
        T_(pTarget) {
    ASSERT_TEXT(WmVerifyGC(hGC), "WmVerifyGC( hGC )");
    ASSERT_TEXT(pSource != nullptr, "pbmSource");
    ASSERT_TEXT(pTarget != nullptr, "pbmTarget");
    if (prcRect != nullptr)
      r_ = *prcRect;
    else if (pTarget != nullptr)
      r_ = WmRect{0, 0, pTarget->rectW, pTarget->rectH};
  }
  ~Run() {
    if (s_.pBits != nullptr) MemFree(s_.pBits);
    if (t_.pBits != nullptr) MemFree(t_.pBits);
  }

  // Both pictures have pixels; else the target is put up at once (drawn
  // only when it has pixels with bDrawTargetOnly) and the routine ends.
  bool Usable(bool bBarWipe = false) {
    if (HasPixels(S_) && HasPixels(T_) && r_.w > 0 && r_.h > 0) return true;
    if (!bBarWipe || HasPixels(T_)) {
      if (HasPixels(T_)) WmDrawBitmap(gc_, 0, 0, T_);
      if (!bBarWipe) WmShowGC(gc_);
    }
    SysDebugPrintf(WS_CODE_ERR, "%s: Invalid parameter!\n", who_);
    return false;
  }

  // Draws the first picture at (0, 0) and cuts the two copies; FALSE (after
  // putting the target up) when a copy cannot be had.
  bool Begin(const WmBitmap* pFirst) {
    if (pFirst != nullptr) WmDrawBitmap(gc_, 0, 0, pFirst);
    s_ = Copy(S_);
    t_ = Copy(T_);
    ASSERT_TEXT(s_.pBits != nullptr, "bmSource.pBits");
    ASSERT_TEXT(t_.pBits != nullptr, "bmTarget.pBits");
    if (s_.pBits != nullptr && t_.pBits != nullptr) return true;
    WmDrawBitmap(gc_, 0, 0, T_);
    WmShowGC(gc_);
    return false;
  }

  // The target over the rectangle, shown.
  void End() {
    WmDrawBitmap(gc_, r_.x, r_.y, &t_);
    ShowRect();
  }

  void ShowRect() { WmShowGCRectArea(gc_, r_.x, r_.y, r_.w, r_.h); }
  // A band of a copy at (dx, dy); a band that cannot be cut is logged.
  bool Band(const WmBitmap& copy, int dx, int dy, int bx, int by, int bw, int bh) {
    if (DrawBand(gc_, dx, dy, &copy, bx, by, bw, bh)) return true;
    SysDebugPrintf(WS_CODE_ERR, "%s: Memory is full!\n", bandWho_);
    return false;
  }

  const char* who_;
  const char* bandWho_;
  HGC gc_;
  WmBitmap* S_;
  WmBitmap* T_;
  WmRect r_ = {0, 0, 0, 0};
  WmBitmap s_ = {};
  WmBitmap t_ = {};

 private:
  WmBitmap Copy(const WmBitmap* p) {
    WmBitmap b;
    std::memset(&b, 0, sizeof b);
    b.compressType = COMPRESS_NONE;
    b.bitsPerPixel = 16;
    b.rectW = r_.w;
    b.rectH = r_.h;
    b.pBits = _WmGrpGetBitmapEx(r_.x, r_.y, r_.w, r_.h, static_cast<const COLOR*>(p->pBits),
                                p->rectW, p->rectH, __FILE__, __LINE__);
    return b;
  }
};

// Band width of frame k of an opening (growing from 1) or closing
// (shrinking from the full size) slide, within 1..full.
int Grow(int k, int full) { return std::clamp(1 + k * (full / kFrames), 1, std::max(full, 1)); }
int Shrink(int k, int full) {
  return std::clamp(full - k * (full / kFrames), 1, std::max(full, 1));
}

// The routines that draw one band a frame: frame(run, r, k) draws frame k
// of the rectangle r and says whether its band was drawn; a drawn band is
// shown, and with bPause the frame pause follows.
template <class Frame>
BOOL BandFrames(const char* who, int hGC, WmBitmap* pbmSource, WmBitmap* pbmTarget, WmRect* prcRect,
                bool bPause, Frame frame) {
  Run run(who, hGC, pbmSource, pbmTarget, prcRect);
  if (!run.Usable()) return TRUE;
  if (!run.Begin(pbmSource)) return TRUE;
  for (int k = 0; k < kFrames; ++k) {
    if (frame(run, run.r_, k)) run.ShowRect();
    if (bPause) Pause();
  }
  run.End();
  return TRUE;
}

}  // namespace

BOOL CWmLibSpecialEffectsVSlide(int hGC, WmBitmap* pbmSource, WmBitmap* pbmTarget, WmRect* prcRect,
                                int status) {
  return BandFrames("CWmLibSpecialEffectsVSlide", hGC, pbmSource, pbmTarget, prcRect, true,
                    [&](Run& run, const WmRect& r, int k) {
                      if (status == EFFECT_STATUS_START) {
                        const int c = Grow(k, r.w);
                        return run.Band(run.t_, r.x, r.y, r.w - c, 0, c, r.h);
                      }
                      const int c = Shrink(k, r.w);
                      WmDrawBitmap(hGC, r.x, r.y, &run.t_);
                      return run.Band(run.s_, r.x, r.y, r.w - c, 0, c, r.h);
                    });
}

BOOL CWmLibSpecialEffectsVSlideLinked(int hGC, WmBitmap* pbmSource, WmBitmap* pbmTarget,
                                      WmRect* prcRect, int status) {
  // Its bands that cannot be cut are logged under the plain slide's name.
  Run run("CWmLibSpecialEffectsVSlideLinked", hGC, pbmSource, pbmTarget, prcRect,
          "CWmLibSpecialEffectsVSlide");
  if (!run.Usable()) return TRUE;
  if (!run.Begin(pbmSource)) return TRUE;
  const WmRect r = run.r_;
  const bool touch = WindowManager()->IsTouchScreen() != FALSE;
  for (int k = 0; k < kFrames; ++k) {
    bool ok = true;
    if (status == 0) {
      const int c = Grow(k, r.w);
      WmDrawBitmap(hGC, r.x + c, r.y, &run.s_);
      ok = run.Band(run.t_, r.x, r.y, r.w - c, 0, c, r.h);
      if (ok) run.ShowRect();
    } else if (touch) {
      const int c = Shrink(k, r.w);
      WmDrawBitmap(hGC, r.x + c, r.y, &run.t_);
      ok = run.Band(run.s_, r.x, r.y, r.w - c, 0, c, r.h);
      if (ok) run.ShowRect();
    } else {
      WmDrawBitmap(hGC, LcdW() - (k + 1) * (r.w / kFrames), r.y, &run.t_);
      WmShowGC(hGC);
    }
    Pause();
  }
  WmDrawBitmap(hGC, r.x, r.y, &run.t_);
  if (status != 0 && !touch)
    WmShowGC(hGC);
  else
    run.ShowRect();
  return TRUE;
}

BOOL CWmLibSpecialEffectsHSlideUp(int hGC, WmBitmap* pbmSource, WmBitmap* pbmTarget,
                                  WmRect* prcRect, int status) {
  Run run("CWmLibSpecialEffectsHSlideUp", hGC, pbmSource, pbmTarget, prcRect);
  if (!run.Usable()) return TRUE;
  if (!run.Begin(pbmSource)) return TRUE;
  const WmRect r = run.r_;
  if (status == EFFECT_STATUS_START) {
    const bool touch = WindowManager()->IsTouchScreen() != FALSE;
    const int frames = touch ? 2 : kFrames;
    const int step = std::max(r.h / frames, 1);
    int g = 0;
    for (int k = 1; k <= frames; ++k) {
      g = std::min(k * step, r.h);
      bool ok = true;
      if (touch)
        ok = run.Band(run.t_, r.x, r.y + r.h - g, 0, 0, r.w, g);
      else
        WmDrawScaledBitmap(hGC, r.x, r.y + r.h - g, r.w, g, &run.t_);
      if (ok) WmShowGC(hGC);
      Pause();
    }
    if (g < r.h) WmDrawScaledBitmap(hGC, r.x, r.y, r.w, r.h, &run.t_);
  } else {
    for (int k = 0; k < kFrames; ++k) {
      const int e = Shrink(k, r.h);
      WmDrawBitmap(hGC, 0, 0, pbmTarget);
      if (run.Band(run.s_, r.x, r.y + r.h - e, 0, 0, r.w, e)) run.ShowRect();
      Pause();
    }
  }
  run.End();
  return TRUE;
}

BOOL CWmLibSpecialEffectsHSlideDown(int hGC, WmBitmap* pbmSource, WmBitmap* pbmTarget,
                                    WmRect* prcRect, int status) {
  return BandFrames("CWmLibSpecialEffectsHSlideDown", hGC, pbmSource, pbmTarget, prcRect, true,
                    [&](Run& run, const WmRect& r, int k) {
                      if (status == EFFECT_STATUS_START) {
                        const int e = std::clamp((k + 1) * (r.h / kFrames), 1, r.h);
                        return run.Band(run.t_, r.x, r.y, 0, r.h - e, r.w, e);
                      }
                      const int e = Shrink(k, r.h);
                      WmDrawBitmap(hGC, 0, 0, pbmTarget);
                      return run.Band(run.s_, r.x, r.y, 0, r.h - e, r.w, e);
                    });
}

BOOL CWmLibSpecialEffectsHSlideOpen(int hGC, WmBitmap* pbmSource, WmBitmap* pbmTarget,
                                    WmRect* prcRect, int status) {
  // No pause between the frames.
  return BandFrames("CWmLibSpecialEffectsHSlideOpen", hGC, pbmSource, pbmTarget, prcRect, false,
                    [&](Run& run, const WmRect& r, int k) {
                      const int s = r.h / 12;
                      if (status == EFFECT_STATUS_START) {
                        const int band = std::clamp((k + 1) * 2 * s, 1, r.h);
                        return run.Band(run.t_, r.x, r.y + (r.h - band) / 2, 0, 0, r.w, band);
                      }
                      // Closing: the source's band shrinks to the middle line over the target.
                      const int band = std::clamp(r.h - k * 2 * s, 1, r.h);
                      WmDrawBitmap(hGC, r.x, r.y, &run.t_);
                      return run.Band(run.s_, r.x, r.y + (r.h - band) / 2, 0, 0, r.w, band);
                    });
}

namespace {

// Strips of h / 6 shown from the top, or heights growing from the bottom.
void ShowStrips(Run& run, bool fromTop) {
  const WmRect r = run.r_;
  const int t = r.h / kFrames;
  for (int k = 0; k < kFrames; ++k) {
    if (fromTop) {
      WmShowGCRectArea(run.gc_, r.x, r.y + k * t, r.w, t);
    } else {
      const int e = std::clamp((k + 1) * t, 1, r.h);
      WmShowGCRectArea(run.gc_, r.x, r.y + r.h - e, r.w, e);
    }
    Pause();
  }
}

BOOL BarWipe(const char* who, int hGC, WmBitmap* pbmSource, WmBitmap* pbmTarget, WmRect* prcRect,
             bool fromTopWhenOpening, int status) {
  Run run(who, hGC, pbmSource, pbmTarget, prcRect);
  if (!run.Usable(true)) return FALSE;
  if (!run.Begin(pbmTarget)) return TRUE;
  const bool opening = status == EFFECT_STATUS_START;
  ShowStrips(run, opening ? fromTopWhenOpening : !fromTopWhenOpening);
  run.End();
  return TRUE;
}

}  // namespace

BOOL CWmLibSpecialEffectsHBarwipeUp(int hGC, WmBitmap* pbmSource, WmBitmap* pbmTarget,
                                    WmRect* prcRect, int status) {
  return BarWipe("CWmLibSpecialEffectsHBarwipeUp", hGC, pbmSource, pbmTarget, prcRect, false,
                 status);
}

BOOL CWmLibSpecialEffectsHBarwipeDown(int hGC, WmBitmap* pbmSource, WmBitmap* pbmTarget,
                                      WmRect* prcRect, int status) {
  return BarWipe("CWmLibSpecialEffectsHBarwipeDown", hGC, pbmSource, pbmTarget, prcRect, true,
                 status);
}

BOOL CWmLibSpecialEffectsHBarndoor(int hGC, WmBitmap* pbmSource, WmBitmap* pbmTarget,
                                   WmRect* prcRect, int status) {
  return BandFrames("CWmLibSpecialEffectsHBarndoor", hGC, pbmSource, pbmTarget, prcRect, true,
                    [&](Run& run, const WmRect& r, int k) {
                      if (status == EFFECT_STATUS_START) {
                        const int top = std::max(r.h / 2 - (k + 1) * (r.h / 12), 0);
                        const int band = std::min((k + 1) * (r.h / 6), r.h);
                        return run.Band(run.t_, r.x, r.y + top, 0, top, r.w, band);
                      }
                      const int top = k * (r.h / 12);
                      const int band = std::max(r.h - k * (r.h / 6), 1);
                      WmDrawBitmap(hGC, r.x, r.y, &run.t_);
                      return run.Band(run.s_, r.x, r.y + top, 0, top, r.w, band);
                    });
}

BOOL CWmLibSpecialEffectsRandomBlock(int hGC, WmBitmap* pbmSource, WmBitmap* pbmTarget,
                                     WmRect* prcRect) {
  Run run("CWmLibSpecialEffectsRandomBlock", hGC, pbmSource, pbmTarget, prcRect);
  if (!run.Usable()) return TRUE;
  if (!run.Begin(pbmSource)) return TRUE;
  const WmRect r = run.r_;
  const bool ok =
      PlayRandomBlocks(hGC, &run.t_, 0, 0, r.x, r.y, r.w, r.h, "CWmLibSpecialEffectsRandomBlock");
  run.End();
  return ok ? TRUE : FALSE;
}

BOOL CWmLibSpecialEffectsFade(int hGC, WmBitmap* pbmSource, WmBitmap* pbmTarget, WmRect* prcRect,
                              int status) {
  Run run("CWmLibSpecialEffectsFade", hGC, pbmSource, pbmTarget, prcRect);
  if (!run.Usable()) return TRUE;
  if (!run.Begin(pbmSource)) return TRUE;
  const WmRect r = run.r_;
  struct Step {
    bool target;
    int level;
  };
  static constexpr Step kOpen[] = {{false, 34}, {false, 18}, {false, 2}, {false, 0},
                                   {true, 18},  {true, 34},  {true, 50}, {true, 50}};
  static constexpr Step kClose[] = {{false, 66}, {false, 82}, {false, 98},
                                    {true, 84},  {true, 68},  {true, 52}};
  const bool opening = status == EFFECT_STATUS_START;
  const Step* steps = opening ? kOpen : kClose;
  const int count = opening ? (int)std::size(kOpen) : (int)std::size(kClose);
  for (int i = 0; i < count; ++i) {
    WmDrawBitmap(hGC, r.x, r.y, steps[i].target ? &run.t_ : &run.s_);
    WmShowBrightness(hGC, r.x, r.y, r.w, r.h, steps[i].level);
    Pause();
  }
  return TRUE;
}

BOOL CWmLibSpecialEffectsZoomIn(int hGC, WmBitmap* pbmSource, WmBitmap* pbmTarget, WmRect* prcRect,
                                int status) {
  Run run("CWmLibSpecialEffectsZoomIn", hGC, pbmSource, pbmTarget, prcRect);
  if (!run.Usable()) return TRUE;
  if (!run.Begin(pbmSource)) return TRUE;
  const WmRect r = run.r_;
  const bool opening = status == EFFECT_STATUS_START;
  if (opening) WmDrawBitmap(hGC, r.x, r.y, &run.s_);
  for (int k = 1; k <= kFrames; ++k) {
    if (opening) {
      SetScaledPixels(hGC, &run.t_, r.x, r.y, r.w, r.h, k * 16);
    } else {
      WmDrawBitmap(hGC, r.x, r.y, &run.t_);
      SetScaledPixels(hGC, &run.s_, r.x, r.y, r.w, r.h, 100 - k * 16);
    }
    run.ShowRect();
    Pause();
  }
  run.End();
  return TRUE;
}

BOOL CWmLibSpecialEffectsSpread(int hGC, WmBitmap* pbmSource, WmBitmap* pbmTarget, WmRect* prcRect,
                                int status) {
  Run run("CWmLibSpecialEffectsSpread", hGC, pbmSource, pbmTarget, prcRect);
  if (!run.Usable()) return TRUE;
  if (!run.Begin(pbmSource)) return TRUE;
  // Centre of each start corner EFFECT_START_LEFT_UP .. EFFECT_START_RIGHT_MIDDLE_DOWN:
  // quarters of the width, fifths of the height.
  struct Centre {
    int xQuarters;
    int yFifths;
  };
  static constexpr Centre kCentres[] = {
      {1, 1}, {1, 2}, {3, 1}, {3, 2},  // left up, left middle up, right up, right middle up
      {2, 1}, {2, 2}, {2, 3}, {2, 4},  // centre up, middle up, middle down, down
      {1, 4}, {1, 3}, {3, 4}, {3, 3},  // left down, left middle down, right down, right middle down
  };
  int cx = 0, cy = 0;
  if (status >= EFFECT_START_LEFT_UP && status <= EFFECT_START_RIGHT_MIDDLE_DOWN) {
    const Centre& c = kCentres[status - EFFECT_START_LEFT_UP];
    cx = LcdW() * c.xQuarters / 4;
    cy = LcdH() * c.yFifths / 5;
  }
  for (int i = 1; i <= kFrames; ++i) {
    DrawSpreadFrame(hGC, &run.t_, cx, cy, i, "CWmLibSpecialEffectsSpread");
    Pause();
  }
  run.End();
  return TRUE;
}

namespace {

using WholeScreenPlay = bool (*)(HGC, const WmBitmap*, const WmBitmap*);

BOOL WholeScreen(const char* who, int hGC, WmBitmap* pbmSource, WmBitmap* pbmTarget,
                 WholeScreenPlay play) {
  Run run(who, hGC, pbmSource, pbmTarget, nullptr);
  if (!run.Usable()) return TRUE;
  return play(hGC, pbmSource, pbmTarget) ? TRUE : FALSE;
}

}  // namespace

BOOL CWmLibSpecialEffectsRSliding(int hGC, WmBitmap* pbmSource, WmBitmap* pbmTarget,
                                  void* pFrameBuf) {
  (void)pFrameBuf;
  return WholeScreen(
      "CWmLibSpecialEffectsRSliding", hGC, pbmSource, pbmTarget,
      [](HGC g, const WmBitmap* s, const WmBitmap* t) { return PlaySliding(g, s, t, 10); });
}

BOOL CWmLibSpecialEffectsLSliding(int hGC, WmBitmap* pbmSource, WmBitmap* pbmTarget,
                                  void* pFrameBuf) {
  (void)pFrameBuf;
  return WholeScreen(
      "CWmLibSpecialEffectsLSliding", hGC, pbmSource, pbmTarget,
      [](HGC g, const WmBitmap* s, const WmBitmap* t) { return PlaySliding(g, s, t, -10); });
}

BOOL CWmLibSpecialEffectsHSlice(int hGC, WmBitmap* pbmSource, WmBitmap* pbmTarget,
                                void* pFrameBuf) {
  (void)pFrameBuf;
  return WholeScreen("CWmLibSpecialEffectsHSlice", hGC, pbmSource, pbmTarget, PlayHSlice);
}

BOOL CWmLibSpecialEffectsHPages(int hGC, WmBitmap* pbmSource, WmBitmap* pbmTarget,
                                void* pFrameBuf) {
  (void)pFrameBuf;
  return WholeScreen("CWmLibSpecialEffectsHPages", hGC, pbmSource, pbmTarget, PlayHPages);
}

BOOL CWmLibSpecialEffectsFadeIn(int hGC, WmBitmap* pbmSource, WmBitmap* pbmTarget,
                                void* pFrameBuf) {
  (void)pFrameBuf;
  return WholeScreen(
      "CWmLibSpecialEffectsFadeIn", hGC, pbmSource, pbmTarget,
      [](HGC g, const WmBitmap* s, const WmBitmap* t) { return PlayFadeIn(g, s, t, 255); });
}

BOOL CWmLibSpecialEffectsHWhiteSlideLinked(int hGC, WmBitmap* pbmSource, WmBitmap* pbmTarget,
                                           WmRect* prcRect, int status) {
  Run run("CWmLibSpecialEffectsHWhiteSlideLinked", hGC, pbmSource, pbmTarget, prcRect);
  if (!run.Usable()) return TRUE;
  if (!run.Begin(pbmSource)) return TRUE;
  const WmRect r = run.r_;
  const int w = r.w;
  const int b = (w / 4) / 3;
  const bool opening = status == 0;
  int p = opening ? w - w / 4 : w / 4;
  for (int frame = 0;; ++frame) {
    if (frame == 1)
      p += opening ? 2 * b : -2 * b;
    else if (frame > 1)
      p += opening ? std::max(b / 2, 1) : -std::max(b / 2, 1);
    const bool last = opening ? p >= w : p <= 1;
    p = std::clamp(p, 1, std::max(w, 1));
    if (opening) {
      run.Band(run.t_, r.x, r.y, w - p, 0, p, r.h);
      WmDrawFilledRect(hGC, 0xFFFF, r.x + p, r.y, w - p, r.h);
    } else {
      WmDrawBitmap(hGC, r.x + p, r.y, &run.t_);
      WmDrawFilledRect(hGC, 0xFFFF, r.x, r.y, p, r.h);
    }
    WmShowGC(hGC);
    if (last) break;
  }
  run.End();
  return TRUE;
}

BOOL CWmLibSpecialEffectsVTransform(int hGC, WmBitmap* pbmSource, WmBitmap* pbmTarget,
                                    WmRect* prcRect) {
  (void)hGC, (void)pbmSource, (void)pbmTarget, (void)prcRect;
  return TRUE;
}

BOOL CWmLibTatFsEffect(int hGC, WmBitmap* pbmSource, WmBitmap* pbmTarget, const char* name) {
  (void)hGC, (void)pbmSource, (void)pbmTarget, (void)name;
  return TRUE;
}

BOOL CWmLibTatPopupEffect(int hGC, WmBitmap* pbmSource, WmBitmap* pbmTarget, WmRect* prcRect,
                          const char* name) {
  (void)hGC, (void)pbmSource, (void)pbmTarget, (void)prcRect, (void)name;
  return TRUE;
}
