// The slider's looks (CWsSlideViewStyle.h).
//
// Relies on the slider control and its view functions, the window manager
// core, the event manager's timers, the graphics engine, the LCD status of
// the device manager, the NV manager and the configuration tables.
#include "CWsSlideViewStyle.h"

#include <cstdio>

#include "CWsSlideControl.h"
#include "CWsSlideView.h"
#include "DevLCD.h"
#include "NvMgr.h"
#include "WmGrpInterfaceCIF.h"

namespace {
VEZU::CWmWindowManager* const pWindowManager = VEZU::CWmWindowManager::GetInstance();

constexpr INT32 NV_SLIDE_FILE = NV_SI_WINSET_SLIDE_BITMAP_FILE;
// Margin of the transparent look's fill inside its track picture.
constexpr int SLIDE_TRANSPARENT_SLIDEBAR_MARGIN = 2;
constexpr HFNT SLIDE_FONT_VALUE = 29;  // the touch and brightness looks' value font
// CWsSlideView::DrawToneVolumeText uses the same font number for the partial redraw; change both,
// or the number changes its size during a drag.
constexpr HFNT SLIDE_FONT_LEVEL = 23;  // the tone-volume number

// Theme pictures of one drawing, freed together.
class Pictures {
 public:
  // Runs on each way out of a DrawProc, so early returns need no clean-up of pictures. Slots that
  // were not loaded are passed as null, which WsSlideFreeBitmap therefore has to accept.
  ~Pictures() {
    for (WmBitmap*& b : m_p) {
      WsSlideFreeBitmap(b);
      b = nullptr;
    }
  }
  // The picture stays owned by this object, so callers must not free it or keep it beyond the
  // drawing. `slot` is not checked and must be 0 to 5; loading a slot twice would lose the first
  // picture.
  WmBitmap* Load(int slot, INT32 index) {
    m_p[slot] = WsSlideLoadBitmap(NV_SLIDE_FILE, index);
    return m_p[slot];
  }
  WmBitmap* operator[](int slot) const { return m_p[slot]; }

 private:
  WmBitmap* m_p[6] = {};
};

// Fill of the touch and progress tracks and the thumb steps: the position
// clamped into the range, as a share of the range; 0 for an empty range.
int Share(const CWsSlideControl* w, int pixels) {
  const int span = w->GetMaxPos() - w->GetMinPos();
  if (span <= 0) return 0;
  int pos = w->GetPos();
  if (pos < w->GetMinPos()) pos = w->GetMinPos();
  if (pos > w->GetMaxPos()) pos = w->GetMaxPos();
  // Goes through whole percent, so the result moves in steps of one hundredth. Range 0 to 7,
  // position 2, 200 pixels: 200 / 7 = 28 percent, giving 56 pixels, where the direct quotient
  // would be 57. The long long keeps the products from overflowing.
  return (int)((long long)(pos - w->GetMinPos()) * 100 / span * pixels / 100);
}

// The position clamped into the range, counted from the minimum.
int Offset(const CWsSlideControl* w) {
  // For a range of 5 to 10, position 3 gives 0, 7 gives 2 and 12 gives 5, so the thumb stays on
  // the track whatever position is set.
  int pos = w->GetPos();
  if (pos < w->GetMinPos()) pos = w->GetMinPos();
  if (pos > w->GetMaxPos()) pos = w->GetMaxPos();
  return pos - w->GetMinPos();
}

// Gives a colour id for WsGetColor, not a colour. Focus is tested first, so a focused slider gets
// the focus colour even when it is disabled.
INT32 TextColorId(const CWsSlideControl* w) {
  return WsSlideIsScreenFocus(w) ? WS_COLOR_SLIDE_FOCUS_TEXT
         : w->GetEnable()        ? WS_COLOR_SLIDE_UNFOCUS_ACTIVE_TEXT
                                 : WS_COLOR_SLIDE_UNFOCUS_DEACTIVE_TEXT;
}

// The end text's allowance: shortened with the mark, drawn at x (or right
// aligned to `right` when x < 0). A shortened right text keeps the place of
// the characters it stands for: its x is `right` less the width of the text
// up to and including the first character past the allowance, so the mark
// ends short of the edge.
void DrawEndText(HGC hGC, const MCHAR* text, int allow, int x, int right, int y) {
  MCHAR buf[SLIDE_TEXT_MAX + 1];
  const int n = WsSlideShortenText(hGC, text, allow, buf, SLIDE_TEXT_MAX + 1);
  if (n <= 0) return;
  if (x < 0) {
    // A shortened text comes back one character shorter than the first prefix that was too wide.
    // If 8 of 10 characters are the first too wide, n is 7 and n + 1 = 8 characters are measured;
    // a text that fits is measured whole.
    const BOOL bShortened = n < WsSlideTextLen(text);
    INT32 w = 0, h = 0;
    WmGetGCTextExtentN(hGC, text, bShortened ? n + 1 : n, &w, &h);
    x = right - w;
  }
  WmDrawTextN(hGC, x, y, buf, n);
}
}  // namespace

// ---- Base ------------------------------------------------------------------------------------

CWsSlideViewStyle::CWsSlideViewStyle(CWsSlideControl* pWindow)
    : m_pWindow(pWindow),
      m_hWin(pWindow->GetHandle()),
      m_hTimer(-1),
      m_nSlideTextX(0),
      m_bSlidingText(TRUE),
      m_bSliding(FALSE) {}

// The running timer holds this object's address as its parameter, so it has to be gone before the
// object is.
CWsSlideViewStyle::~CWsSlideViewStyle() { DeleteTimer(); }

// Harmless to call again, since the handle is reset to -1. That value also tells DrawSlidingText
// that it may create a new timer.
void CWsSlideViewStyle::DeleteTimer() {
  if (m_hTimer != -1) WmDeleteTimer(m_hTimer);
  m_hTimer = -1;
}

BOOL CWsSlideViewStyle::Focus(WmState*, const WmEvent& event) {
  // Just records the focus. The next DrawSlidingText or timer tick reads the flag, and a tick that
  // finds it cleared deletes the timer.
  m_bSlidingText = event.focus.bFocus != 0;
  return TRUE;
}

// Draws the main text centred if it fits, else from the left edge and cut off by a clip rectangle.
// It measures with the font already set in the context.
BOOL CWsSlideViewStyle::DrawText(HGC hGC) {
  CWsSlideControl* w = m_pWindow;
  const MCHAR* text = w->PeekText();
  if (text[0] == 0) return TRUE;
  const BOOL bBorder = (w->GetWindowStyle() & SLIDE_STYLE_BG_BORDER) != 0;
  const int left = WsGetShape(w, WS_SHAPE_SLIDE_LEFT_MARGIN);
  const int volume = WsGetShape(w, WS_SHAPE_SLIDE_VOLUME_WIDTH);
  // Room between the margins and a volume-width strip on both sides. With a width of 240, margins
  // of 10 and strips of 20 this is 180; a text 100 wide then starts at 10 + 20 + 40 = 70.
  const int tw =
      w->GetSlideRect().w - left - WsGetShape(w, WS_SHAPE_SLIDE_RIGHT_MARGIN) - 2 * volume;
  const int width = WsSlideTextWidth(hGC, text);
  const BOOL bFits = width > 0 && width <= tw;
  if (WsSlideIsMainFocus(w))
    WmSetFgColor(hGC, WsGetColor(w, bBorder ? WS_COLOR_SLIDE_BORDER_TEXT : WS_COLOR_SLIDE_TEXT));
  else
    WmSetFgColor(hGC, WsSlideNvColor(bBorder && !bFits ? 486 : 485));
  if (bFits) {
    const int y = bBorder ? WsGetShape(w, WS_SHAPE_SLIDE_FONT_UP_MARGIN)
                          : WsGetShape(w, WS_SHAPE_SLIDE_TOP_MARGIN) +
                                WsGetShape(w, WS_SHAPE_SLIDE_TEXT_SLIDE_GAP_MARGIN);
    WmDrawText(hGC, left + volume + (tw - width) / 2, y, text);
    return TRUE;
  }
  const int x = left + volume;
  const int y = bBorder ? WsGetShape(w, WS_SHAPE_SLIDE_FONT_UP_MARGIN)
                        : WsGetShape(w, WS_SHAPE_SLIDE_BORDER_HEIGHT) -
                              WsGetShape(w, WS_SHAPE_SLIDE_FONT_BOTTOM_MARGIN) -
                              WmGetFontMaxHeight(WmGetFont(hGC));
  // The clip cuts the overlong text at the right end of its room; a negative room becomes an empty
  // clip. It must be reset afterwards, because the caller goes on drawing in the same context.
  WmSetClipRect(hGC, x, y, tw > 0 ? tw : 0, WmGetFontMaxHeight(WmGetFont(hGC)));
  WmDrawText(hGC, x, y, text);
  WmResetClipRect(hGC);
  return TRUE;
}

BOOL CWsSlideViewStyle::DrawToneBg(HGC hGC) {
  CWsSlideControl* w = m_pWindow;
  const WmRect& c = w->GetClientRect();
  // The caller's text colour is put back at the end, since the lines below change it and the looks
  // draw on with the same context.
  const COLOR fg = WmGetFgColor(hGC);
  if (WsSlideIsScreenFocus(w)) {
    WmDrawFilledRect(hGC, WsSlideNvColor(462), c.x, c.y, c.w, c.h);
    WmSetFgColor(hGC, WsSlideNvColor(480));
    WmDrawLine(hGC, c.x, c.y, c.x + c.w - 1, c.y);
    WmSetFgColor(hGC, WsGetColor(w, WS_COLOR_CHECK_FOCUS_BOTTOM_SIDE));
    WmDrawLine(hGC, c.x, c.y + c.h - 1, c.x + c.w - 1, c.y + c.h - 1);
  } else {
    WmDrawFilledRect(hGC, WsGetColor(w, WS_COLOR_LIST_NOFOCUS_INNER), c.x, c.y, c.w, c.h);
    WmSetFgColor(hGC, WsGetColor(w, WS_COLOR_LIST_NOFOCUS_BOTTOM_SIDE));
    WmDrawLine(hGC, c.x, c.y + c.h - 1, c.x + c.w - 2, c.y + c.h - 1);
  }
  WmSetFgColor(hGC, fg);
  return TRUE;
}

// Draws one bar per position up to the maximum, rising from left to right, with the bars below the
// current position lit. The count comes from the maximum alone, so the minimum has no influence.
BOOL CWsSlideViewStyle::DrawToneVolumeLevel(HGC hGC) {
  CWsSlideControl* w = m_pWindow;
  const int n = w->GetMaxPos();
  // The bars need at least two levels to rise.
  if (n < 2) return TRUE;
  const WmRect& s = w->GetSlideRect();
  const COLOR fg = WmGetFgColor(hGC);
  // A bar takes three quarters of its share of the width and the gap the rest. Width 160 and 8
  // bars: share 20, bar 15, pitch 20. Whole-number division can leave some pixels unused at the
  // right.
  const int bw = (WsGetShape(w, WS_SHAPE_SLIDE_D_WIDTH) / n) * 3 / 4;
  const int pitch = bw * 4 / 3;
  const int hmax = WsGetShape(w, WS_SHAPE_SLIDE_D_LEVEL_MAX_HEIGHT);
  // The rise is rounded down and the remainder goes to the first bar, so the last one is exactly
  // hmax high. hmax 40 and 8 bars: step 39 / 7 = 5, h0 = 40 - 35 = 5, heights 5, 10 and so on up
  // to 40.
  int step = (hmax - 1) / (n - 1);
  if (step < 0) step = 0;
  const int h0 = hmax - step * (n - 1);
  const int bottom = WsGetShape(w, WS_SHAPE_SLIDE_D_LEVEL_RECT_HEIGHT_INTERVAL) + s.h / 2;
  const BOOL bFocus = WsSlideIsScreenFocus(w);
  for (int k = 0; k < n; ++k) {
    const int hk = h0 + step * k;
    const int x = WsGetShape(w, WS_SHAPE_SLIDE_D_LEVEL_MARGIN) + k * pitch + s.x;
    const int top = bottom - hk;
    // Position 3 lights bars 0, 1 and 2; position 0 lights none.
    if (k < w->GetPos()) {
      WmDrawFilledRect(hGC,
                       WsGetColor(w, bFocus ? WS_COLOR_SLIDE_FOCUS_ACTIVE_RECT
                                            : WS_COLOR_SLIDE_UNFOCUS_ACTIVE_RECT),
                       x, top, bw, hk);
      WmSetFgColor(hGC, WsGetColor(w, bFocus ? WS_COLOR_SLIDE_FOCUS_RECT_LINE
                                             : WS_COLOR_SLIDE_UNFOCUS_RECT_LINE));
      WmDrawLine(hGC, x, bottom - 1, x + bw, bottom - 1);
      WmDrawLine(hGC, x + bw, bottom - 1, x + bw, top);
    } else {
      WmDrawFilledRect(hGC,
                       WsGetColor(w, bFocus ? WS_COLOR_SLIDE_FOCUS_DEACTIVE_RECT
                                            : WS_COLOR_SLIDE_UNFOCUS_DEACTIVE_RECT),
                       x, top, bw, hk);
    }
  }
  WmSetFgColor(hGC, fg);
  return TRUE;
}

// Draws the left text in one of three ways: whole if it fits, shortened with the mark if the
// slider has no focus, else sliding. For sliding it paints the first picture and starts the timer;
// SlidingTimerCallback then moves the text without a full redraw.
BOOL CWsSlideViewStyle::DrawSlidingText(HGC hGC) {
  CWsSlideControl* w = m_pWindow;
  const MCHAR* label = w->PeekTextIndex(SLIDE_LEFT_TEXT_INDEX);
  const int L = WsGetShape(w, WS_SHAPE_SLIDE_FONT_LEFT_MARGIN);
  const int U = WsGetShape(w, WS_SHAPE_SLIDE_FONT_UP_MARGIN);
  const int V = w->GetSlideRect().w - 2 * L;
  const int fh = WmGetFontMaxHeight(WmGetFont(hGC));
  const int width = WsSlideTextWidth(hGC, label);
  WmSetClipRect(hGC, L, U, V > 0 ? V : 0, fh);
  if (width <= V) {
    WmDrawText(hGC, L, U, label);
    WmResetClipRect(hGC);
    return TRUE;
  }
  if (!WsSlideIsScreenFocus(w) || !m_bSlidingText) {
    MCHAR buf[SLIDE_TEXT_MAX + 1];
    const int n = WsSlideShortenText(hGC, label, V, buf, SLIDE_TEXT_MAX + 1);
    if (n > 0) WmDrawTextN(hGC, L, U, buf, n);
    // With the flag cleared, the text begins again at the left margin when the focus returns.
    m_bSliding = FALSE;
    WmResetClipRect(hGC);
    return TRUE;
  }
  // The timer has already moved the text, so a full redraw in between continues at m_nSlideTextX
  // instead of jumping back to the start.
  if (m_bSliding) {
    WmDrawFilledRect(hGC, WsSlideNvColor(462), L, U, V, fh);
    WmSetFgColor(hGC, WsGetColor(w, WS_COLOR_SLIDE_BORDER_TEXT));
    if (-m_nSlideTextX >= width) m_nSlideTextX = V;
    WmDrawText(hGC, m_nSlideTextX, U, label);
  } else {
    // First picture of a slide: the text stands at the left margin, and the first tick moves it on
    // from there.
    WmDrawText(hGC, L, U, label);
    m_nSlideTextX = L;
  }
  WmResetClipRect(hGC);
  // One timer serves the whole slide, because the callback starts it again itself. Without this
  // test each redraw would create another timer and lose the handle of the former one.
  if (m_hTimer == -1) {
    char name[32];
    snprintf(name, sizeof(name), "SlideTimer_%d", (int)m_hWin);
    m_hTimer = WmCreateTimer(name);
    if (m_hTimer == -1) return FALSE;
    if (!WmStartTimer(m_hTimer, SLIDE_TEXT_SLIDING_MS, SlidingTimerCallback, (ULONG)this)) {
      // Resets the handle to -1, so the next redraw tries again; an unstarted timer left in
      // m_hTimer would block sliding for good.
      DeleteTimer();
      return FALSE;
    }
  }
  return TRUE;
}

// One step of the slide. The timer is started again at the end, so each return before that point
// ends the sliding. `param` is the look itself, which is alive here because its destructor deletes
// the timer.
void CWsSlideViewStyle::SlidingTimerCallback(HTimer hTimer, ULONG param) {
  if (hTimer == -1 || param == 0) return;
  CWsSlideViewStyle* self = reinterpret_cast<CWsSlideViewStyle*>(param);
  if (!pWindowManager->IsWindowValid(self->m_hWin)) return;
  CWsSlideControl* w = self->m_pWindow;
  // When the focus has gone the timer is deleted, not just left stopped, so that DrawSlidingText
  // creates a fresh one later.
  if (!WsSlideIsMainFocus(w) || !self->m_bSlidingText) {
    self->DeleteTimer();
    return;
  }
  // While the main LCD has another status nothing is drawn and the text keeps its place, but the
  // timer runs on, so the slide resumes from there.
  if (LcdGetStatus(LCD_MAIN) == 1) {
    const HGC hGC = __WmCreateWindowGC(self->m_hWin, __FILE__, __LINE__);
    if (hGC == -1) return;
    const MCHAR* label = w->PeekTextIndex(SLIDE_LEFT_TEXT_INDEX);
    WmSetFont(hGC, w->GetFont());
    const int width = WsSlideTextWidth(hGC, label);
    const int L = CWsShapeConfig::GetGlobalShape(WS_SHAPE_SLIDE_FONT_LEFT_MARGIN);
    const int U = CWsShapeConfig::GetGlobalShape(WS_SHAPE_SLIDE_FONT_UP_MARGIN);
    const int V = w->GetSlideRect().w - 2 * L;
    // The text or the room may have changed since the slide began; a label that now fits needs no
    // sliding. The context is released first because this leaves early.
    if (width < V) {
      __WmDeleteGC(hGC, FALSE, __FILE__, __LINE__);
      self->DeleteTimer();
      return;
    }
    const int fh = WmGetFontMaxHeight(WmGetFont(hGC));
    // Erases the text at its old place. The colour is the one CWsSlideView::DrawViewStyle clears a
    // focused bordered slider with, so the filled strip doesn't stand out there.
    WmDrawFilledRect(hGC, WsSlideNvColor(462), L, U, V, fh);
    WmSetClipRect(hGC, L, U, V, fh);
    WmSetFgColor(hGC, CWsColorConfig::GetWindowColor(WS_COLOR_SLIDE_BORDER_TEXT));
    // Moves 2 pixels per tick. Once the whole text has left on the left it enters again at V: a
    // text 260 wide in a room of 200 goes down to -260 and jumps to 200.
    self->m_nSlideTextX -= 2;
    if (self->m_nSlideTextX <= -width) self->m_nSlideTextX = V;
    WmDrawText(hGC, self->m_nSlideTextX, U, label);
    // From now on a full redraw takes the sliding branch of DrawSlidingText and keeps the place
    // reached.
    self->m_bSliding = TRUE;
    WmShowGC(hGC);
    __WmDeleteGC(hGC, FALSE, __FILE__, __LINE__);
  }
  if (pWindowManager->IsWindowValid(self->m_hWin) && self->m_hTimer != -1)
    WmStartTimer(self->m_hTimer, SLIDE_TEXT_SLIDING_MS, SlidingTimerCallback, param);
}

// ---- Normal ----------------------------------------------------------------------------------

BOOL CWsSlideViewNormal::DrawProc(HGC hGC) {
  CWsSlideControl* w = m_pWindow;
  const WmRect& r = w->GetWindowRect();
  const WmRect& s = w->GetSlideRect();
  Pictures p;
  // Pictures set on the control come before the theme's. They are not put into `p`, so the
  // control's own bitmaps are not freed with it.
  const WmBitmap* pTrack = w->GetSlideBg() != nullptr ? w->GetSlideBg() : p.Load(0, IDB_SLIDE_BG);
  const WmBitmap* pThumb = w->GetSlider() != nullptr ? w->GetSlider() : p.Load(1, IDB_SLIDE_THUMB);
  if (pTrack == nullptr || pThumb == nullptr) {
    // Gives the context back on failure; CWsSlideView::Draw tests the handle before deleting it,
    // which keeps it from being released twice.
    __WmDeleteGC(hGC, FALSE, __FILE__, __LINE__);
    return FALSE;
  }
  WmDrawBitmap(hGC, (s.w - pTrack->rectW) / 2 + 1, (r.h - pTrack->rectH) / 2, pTrack);
  const int bgW = WsGetShape(w, WS_SHAPE_SLIDE_BG_BITMAP_WIDTH);
  const int span = w->GetMaxPos() - w->GetMinPos();
  // Pixels per position over the track less the thumb's own width, so the thumb ends flush at the
  // maximum. Track 180, thumb 20, range 0 to 10: 16 per step. The float avoids a growing error:
  // for a range of 0 to 7 a whole step of 22 would end at 154 instead of 160.
  const float unit = span > 0 ? (float)(bgW - pThumb->rectW) / (float)span : 0.0f;
  WmDrawBitmap(hGC, (s.w - bgW) / 2 + (int)((float)Offset(w) * unit), (r.h - pThumb->rectH) / 2,
               pThumb);
  if (w->PeekText()[0] != 0) DrawText(hGC);
  return TRUE;
}

// ---- Touch -----------------------------------------------------------------------------------

BOOL CWsSlideViewTouch::DrawProc(HGC hGC) {
  CWsSlideControl* w = m_pWindow;
  Pictures p;
  // All six pictures are loaded before the first one is drawn, so a missing one leaves no
  // half-painted track. The chain stops at the first failure, and `p` frees those already loaded.
  if (p.Load(0, IDB_SLIDE_TOUCH_TILE) == nullptr || p.Load(1, IDB_SLIDE_TOUCH_LEFT) == nullptr ||
      p.Load(2, IDB_SLIDE_TOUCH_RIGHT) == nullptr ||
      p.Load(3, w->GetTouchMove() ? IDB_SLIDE_TOUCH_THUMB_MOVING : IDB_SLIDE_TOUCH_THUMB) ==
          nullptr ||
      p.Load(4, IDB_SLIDE_TOUCH_FILL) == nullptr ||
      p.Load(5, IDB_SLIDE_TOUCH_FILL_START) == nullptr)
    return FALSE;
  const WmRect& r = w->GetWindowRect();
  const int W = r.w, H = r.h;
  const int E = p[1]->rectW, Eh = p[1]->rectH;
  // The stretch between the two end pieces. F, the filled part of it, is counted from the end of
  // the left piece.
  const int T = W - 2 * E;
  const int bandY = H / 2;
  const WmBitmap* pThumb = p[3];
  // Puts the thumb's middle on the middle of the end pieces. H = 60, end piece 10 high, thumb 24
  // high: band from 30 to 40, thumb top 30 + 5 - 12 = 23, both centred on 35.
  const int thumbY = H / 2 + Eh / 2 - pThumb->rectH / 2;
  int F = Share(w, T);
  if (w->GetPos() >= w->GetMaxPos() && w->GetMaxPos() > w->GetMinPos()) F = T;
  if (F > T) F = T;
  if (F < 0) F = 0;
  WmDrawBitmap(hGC, 0, bandY, p[1]);
  for (int i = 0; i < T; ++i) WmDrawBitmap(hGC, E + i, bandY, p[0]);
  WmDrawBitmap(hGC, E + T, bandY, p[2]);
  WmDrawBitmap(hGC, 1, bandY + 1, p[5]);
  // The fill is drawn pixel column by pixel column over the finished track, and the thumb after
  // it, so this order decides what covers what.
  for (int j = 0; j < F; ++j) WmDrawBitmap(hGC, E + j, bandY + 1, p[4]);
  int tx = 0;
  // At both ends the thumb is kept wholly on the track. With E = 6, T = 188 and a thumb of 30, an
  // empty track puts it at 6 and a full one at 164, its right edge on 194. Half way, at F = 94, it
  // is centred on the end of the fill, at 85.
  if (F == 0)
    tx = E;
  else if (F == T)
    tx = E + T - pThumb->rectW;
  else if (F < pThumb->rectW / 2)
    tx = E + F;
  else
    tx = E + F - pThumb->rectW / 2;
  WmDrawBitmap(hGC, tx, thumbY, pThumb);
  WmSetFont(hGC, SLIDE_FONT_VALUE);
  WmSetFgColor(hGC, w->GetFgColor());
  if (w->GetValueVisible()) {
    const int nw = WsSlideNumberWidth(hGC, w->GetPos());
    WsSlideDrawNumber(hGC, W / 2 - nw / 2, 0, w->GetPos());
  }
  // Leaves 50 pixels free between the two end texts, where the centred value stands. A width of
  // 240 gives each text 95 pixels.
  const int allow = (W - 50) / 2;
  const MCHAR* left = w->PeekTextIndex(SLIDE_LEFT_TEXT_INDEX);
  const MCHAR* right = w->PeekTextIndex(SLIDE_RIGHT_TEXT_INDEX);
  if (left[0] != 0) DrawEndText(hGC, left, allow, 0, 0, 0);
  // The -1 asks DrawEndText to align the text to the right edge W; a left text is given its x
  // directly.
  if (right[0] != 0) DrawEndText(hGC, right, allow, -1, W, 0);
  return TRUE;
}

// ---- Progress --------------------------------------------------------------------------------

BOOL CWsSlideViewProgress::DrawProc(HGC hGC) {
  CWsSlideControl* w = m_pWindow;
  // This look clears the whole window itself before loading its pictures, so after a failed load
  // the window is left empty.
  WsSlideClear(hGC, w, w->GetBgColor());
  Pictures p;
  if (p.Load(0, IDB_SLIDE_TOUCH_LEFT) == nullptr || p.Load(1, IDB_SLIDE_TOUCH_RIGHT) == nullptr ||
      p.Load(2, IDB_SLIDE_TOUCH_TILE) == nullptr ||
      p.Load(3, IDB_SLIDE_TOUCH_FILL_START) == nullptr ||
      p.Load(4, IDB_SLIDE_TOUCH_FILL) == nullptr ||
      p.Load(5, w->GetTouchMove() ? IDB_SLIDE_TOUCH_THUMB_MOVING : IDB_SLIDE_TOUCH_THUMB) ==
          nullptr) {
    SysDebugPrintf(WS_CODE_ERR, "__WsSlideDrawProgressBar: bitmap load fails. \n");
    __WmDeleteGC(hGC, FALSE, __FILE__, __LINE__);
    return FALSE;
  }
  const WmRect& r = w->GetWindowRect();
  const int W = r.w, H = r.h;
  const HFNT hNumber = WsGetFont(w, WS_FONT_SLIDE_NUMBER);
  WmSetFont(hGC, hNumber);
  // Two zeros measure the room set aside for the level at the right edge, so a level of two digits
  // fits.
  static const MCHAR kDigits[] = {'0', '0', 0};
  const int nw = WsSlideTextWidth(hGC, kDigits);
  const int E = p[0]->rectW;
  const WmBitmap* pTile = p[2];
  const WmBitmap* pThumb = p[5];
  // The thumb follows the stored move X, not the position, unlike in the touch look. The number
  // below does show the position, so the control has to keep the two in step.
  int X = w->GetMoveX();
  int S = 0, bandY = 0, T = 0, thumbY = 0, F = 0, thumbMax = 0;
  if (CWsLibIsScreenHorizontal(w->GetHandle())) {
    // On a horizontal screen the bar takes the right half and leaves room for the number. W = 400,
    // E = 6, nw = 20 and a thumb of 30 give S = 200, T = 168 and thumbMax = 344, so the thumb's
    // right edge ends at 374, where the track ends too.
    S = W / 2;
    bandY = (H - pTile->rectH) / 2;
    T = W / 2 - 2 * E - nw;
    thumbY = (H - pThumb->rectH) / 2;
    if (X > W - E) X = W - E;
    if (X < E + S) X = E + S;
    F = X - E - S < T ? X - E - S : T;
    thumbMax = W - E - pThumb->rectW - nw;
  } else {
    // The thumb's top is at H / 2 on a vertical screen, and the band is lowered by half the height
    // difference so both have the same middle.
    bandY = H / 2 + (pThumb->rectH - pTile->rectH) / 2;
    T = W - 2 * E;
    thumbY = H / 2;
    if (X > W - E) X = W - E;
    if (X < E) X = E;
    F = X - E;
    thumbMax = W - E - pThumb->rectW;
  }
  if (F > T) F = T;
  if (F < 0) F = 0;
  WmDrawBitmap(hGC, S, bandY, p[0]);
  for (int i = 0; i < T; ++i) WmDrawBitmap(hGC, S + E + i, bandY, pTile);
  WmDrawBitmap(hGC, S + E + T, bandY, p[1]);
  WmDrawBitmap(hGC, S, bandY, p[3]);
  for (int j = 0; j < F; ++j) WmDrawBitmap(hGC, S + E + j, bandY, p[4]);
  // Centred on the end of the fill, then limited. The left limit is applied last, so it wins if
  // the track is too short for the thumb.
  int tx = S + E + F - pThumb->rectW / 2;
  if (tx > thumbMax) tx = thumbMax;
  if (tx < S + E) tx = S + E;
  WmDrawBitmap(hGC, tx, thumbY, pThumb);
  const int up = WsGetShape(w, WS_SHAPE_SLIDE_PROGRESS_FONT_UP_MARGIN);
  if (w->PeekTextIndex(SLIDE_LEFT_TEXT_INDEX)[0] != 0) {
    WmSetFgColor(hGC, WsGetColor(w, WS_COLOR_SLIDE_PROGRESS_LEVEL_TEXT));
    WsSlideDrawNumber(hGC, W - nw, up, w->GetPos());
    // DrawSlidingText draws in the current colour unless the text is sliding, so the level's
    // colour has to be replaced first.
    WmSetFgColor(hGC, WsGetColor(w, TextColorId(w)));
    DrawSlidingText(hGC);
  }
  const MCHAR* right = w->PeekTextIndex(SLIDE_RIGHT_TEXT_INDEX);
  if (right[0] != 0) WmDrawText(hGC, w->GetSlideRect().w - WsSlideTextWidth(hGC, right), up, right);
  // The context is deleted here on success as well, so a caller must not draw with it afterwards
  // without testing it.
  __WmDeleteGC(hGC, FALSE, __FILE__, __LINE__);
  return TRUE;
}

// ---- Transparent -----------------------------------------------------------------------------

BOOL CWsSlideViewTransparent::DrawProc(HGC hGC) {
  CWsSlideControl* w = m_pWindow;
  Pictures p;
  if (p.Load(0, IDB_SLIDE_TRANSPARENT_TRACK) == nullptr ||
      p.Load(1, IDB_SLIDE_TRANSPARENT_THUMB) == nullptr) {
    __WmDeleteGC(hGC, FALSE, __FILE__, __LINE__);
    SysDebugPrintf(WS_CODE_ERR, "drawBGTransparent: Bitmap Pointer is Null.\n");
    return FALSE;
  }
  const WmRect& r = w->GetWindowRect();
  const WmRect& s = w->GetSlideRect();
  // Two thirds of the free height lie above the track: a window 60 high and a track of 12 give y0
  // = 32.
  const int x0 = (s.w - p[0]->rectW) / 2, y0 = ((r.h - p[0]->rectH) * 2) / 3;
  const int barW = WsGetShape(w, WS_SHAPE_SLIDE_TRANSPARENT_SLIDEBAR_WIDTH);
  const int span = w->GetMaxPos() - w->GetMinPos();
  const int unit = span > 0 ? barW / span : 0;
  const int m = SLIDE_TRANSPARENT_SLIDEBAR_MARGIN;
  const int bx = x0 + m, by = y0 + m;
  // Whole pixels per position. A bar of 150 and a range of 0 to 10 give 15 per step: offset 4
  // fills 60 pixels, and offset 10 reaches 150, which the next line widens to 152.
  int f = unit * Offset(w);
  if (f >= barW) f = barW + 2;
  const int fillH = p[0]->rectH - 2 * m;
  WmDrawBitmap(hGC, x0, y0, p[0]);
  const BOOL bAbove = Offset(w) > 0;
  if (bAbove && f > 0) WmDrawFilledRect(hGC, WsSlideNvColor(462), bx, by, f, fillH);
  // At the minimum there is no fill and the thumb is centred on the track's left edge, x0; above
  // it the thumb stands at the end of the fill. Its picture rests on the fill's top line.
  const int cx = bAbove ? bx + f : bx - m;
  WmDrawBitmap(hGC, cx - p[1]->rectW / 2, by - p[1]->rectH, p[1]);
  return TRUE;
}

// ---- Brightness ------------------------------------------------------------------------------

BOOL CWsSlideViewBrightness::DrawProc(HGC hGC) { return DrawBrightness(hGC, FALSE); }

// Serves the full redraw and the drag. With bMoving the thumb follows the finger and shows the
// direction; otherwise it is placed by the position. The context stays the caller's in both cases,
// on failure too.
BOOL CWsSlideViewBrightness::DrawBrightness(HGC hGC, BOOL bMoving) {
  CWsSlideControl* w = m_pWindow;
  const char* const prefix = bMoving ? "drawMoveBrightness:" : "drawBrightness:";
  // Refused before anything is painted, so the picture on the screen stays as it is when no touch
  // drag is going on.
  if (bMoving && !w->GetTouchMove()) return FALSE;
  const WmRect& r = w->GetWindowRect();
  const WmRect& s = w->GetSlideRect();
  WmDrawFilledRect(hGC, w->GetBgColor(), s.x, s.y, s.w, s.h);
  Pictures p;
  if (p.Load(0, IDB_SLIDE_MINUS_ICON) == nullptr) {
    SysDebugPrintf(WS_CODE_ERR, "%s IDB_SLIDE_MINUS Bitmap Pointer is Null\n", prefix);
    return FALSE;
  }
  if (p.Load(1, IDB_SLIDE_PLUS_ICON) == nullptr) {
    SysDebugPrintf(WS_CODE_ERR, "%s IDB_SLIDE_PLUS Bitmap Pointer is Null\n", prefix);
    return FALSE;
  }
  if (p.Load(2, IDB_SLIDE_BG) == nullptr) {
    SysDebugPrintf(WS_CODE_ERR, "%s Bitmap Pointer is Null.\n", prefix);
    return FALSE;
  }
  const INT32 thumb = !bMoving                   ? IDB_SLIDE_THUMB
                      : w->GetChangeState() == 1 ? IDB_SLIDE_BRIGHTNESS_THUMB_LEFT
                                                 : IDB_SLIDE_BRIGHTNESS_THUMB_RIGHT;
  if (p.Load(3, thumb) == nullptr) {
    SysDebugPrintf(WS_CODE_ERR, "%s Bitmap Pointer is Null\n", prefix);
    return FALSE;
  }
  const WmBitmap* pTrack = p[2];
  const WmBitmap* pThumb = p[3];
  const int tx = (r.w - pTrack->rectW) / 2, ty = r.h - pTrack->rectH;
  const HFNT hFont = WsGetFont(w, WS_FONT_SLIDE);
  const int textY = ty + (pTrack->rectH - WmGetFontMaxHeight(hFont)) / 2;
  WmDrawBitmap(hGC, tx, ty, pTrack);
  const int barX = tx + WsGetShape(w, WS_SHAPE_SLIDE_BRIGHTNESS_SLIDEBAR_LEFT_MARGIN);
  const int barY = ty + WsGetShape(w, WS_SHAPE_SLIDE_BRIGHTNESS_SLIDEBAR_UP_MARGIN);
  const int barW = WsGetShape(w, WS_SHAPE_SLIDE_BRIGHTNESS_SLIDEBAR_WIDTH);
  WmDrawFilledRect(hGC, WsSlideNvColor(524), barX, barY, barW,
                   WsGetShape(w, WS_SHAPE_SLIDE_BRIGHTNESS_SLIDEBAR_HEIGHT));
  int thumbX = 0;
  if (!bMoving) {
    const int span = w->GetMaxPos() - w->GetMinPos();
    // Here the thumb may pass the bar's end by 2 pixels. Bar 150, thumb 20, range 0 to 11: 132 /
    // 11 = 12 per step, so at the maximum its right edge is at barX + 152.
    const float unit = span > 0 ? (float)(barW - pThumb->rectW + 2) / (float)span : 0.0f;
    thumbX = (int)((float)Offset(w) * unit + (float)barX);
  } else {
    thumbX = w->GetMoveX() - pThumb->rectW / 2;
    SysDebugPrintf(WS_CODE_INFO, "drawMoveBrightness: sliderX_before:%d.\n", thumbX);
    // The left limit is checked after the right one and wins if the bar is narrower than the
    // thumb. With barX = 45 and a thumb of 20, move X 30 gives 20, which becomes 45.
    if (thumbX > barX + barW - pThumb->rectW) thumbX = barX + barW - pThumb->rectW;
    if (thumbX < barX) thumbX = barX;
    SysDebugPrintf(WS_CODE_INFO, "drawMoveBrightness: sliderX:%d, slide_start:%d, slide_end:%d.\n",
                   thumbX, barX, barX + barW);
  }
  WmDrawBitmap(hGC, thumbX, ty, pThumb);
  const WmBitmap* pMinus = p[0];
  const WmBitmap* pPlus = p[1];
  const int iy = ty + (pTrack->rectH - pMinus->rectH) / 2;
  // Centres the minus icon in the strip beside the track, and the plus icon gets the same distance
  // from the right. Window 240, track width 180, icon 14: strip 30, so mx = 8; a plus icon 16 wide
  // then stands at 216.
  int mx = ((r.w - WsGetShape(w, WS_SHAPE_SLIDE_BG_BITMAP_WIDTH)) / 2 - pMinus->rectW) / 2;
  if (mx < 0) mx = 0;
  int px = r.w - mx - pPlus->rectW;
  if (px < 0) px = s.w - pPlus->rectW;
  WmDrawBitmap(hGC, mx, iy, pMinus);
  WmDrawBitmap(hGC, px, iy, pPlus);
  WmSetFont(hGC, hFont);
  WmSetFgColor(hGC, WsGetColor(w, WS_COLOR_SLIDE_TEXT));
  WsSlideDrawNumber(hGC, tx + 3, textY, w->GetMinPos() + 1);
  WsSlideDrawNumber(hGC, barX + barW + 3, textY, w->GetMaxPos() + 1);
  const MCHAR* left = w->PeekTextIndex(SLIDE_LEFT_TEXT_INDEX);
  const MCHAR* right = w->PeekTextIndex(SLIDE_RIGHT_TEXT_INDEX);
  const int lm = WsGetShape(w, WS_SHAPE_SLIDE_LEFT_MARGIN);
  const int um = WsGetShape(w, WS_SHAPE_SLIDE_INDICATOR_UP_MARGIN);
  if (left[0] != 0) {
    WmDrawText(hGC, lm, um, left);
    const int lw = WsSlideTextWidth(hGC, left);
    WmSetFont(hGC, SLIDE_FONT_VALUE);
    WsSlideDrawNumber(hGC, lm + lw + 6, um - WmGetFontMaxHeight(SLIDE_FONT_VALUE) / 3,
                      w->GetPos() + 1);
    // The right text below is measured and drawn with this font, so the larger value font must not
    // stay set.
    WmSetFont(hGC, hFont);
  }
  if (right[0] != 0)
    WmDrawText(hGC, s.w - WsGetShape(w, WS_SHAPE_SLIDE_RIGHT_MARGIN) - WsSlideTextWidth(hGC, right),
               um, right);
  return TRUE;
}

// ---- Volume ----------------------------------------------------------------------------------

BOOL CWsSlideViewVolume::DrawProc(HGC hGC) {
  CWsSlideControl* w = m_pWindow;
  const WmRect& c = w->GetClientRect();
  const WmRect& r = w->GetWindowRect();
  const WmRect& s = w->GetSlideRect();
  COLOR empty = 0;
  // The focused background is limited to SCREEN_0; a focused slider on another screen gets the
  // plain one.
  if (WsSlideIsScreenFocus(w) && w->GetDestinationScreen() == SCREEN_0) {
    WmDrawFilledRect(hGC, WsSlideNvColor(462), c.x, c.y, c.w, c.h);
    // Each row holds an NV colour item and the line's distance from the top of the client area:
    // three lines at the top edge, one at the bottom.
    const int rows[4][2] = {{480, 0}, {494, 1}, {495, 2}, {467, c.h - 1}};
    for (const auto& row : rows) {
      WmSetFgColor(hGC, WsSlideNvColor(row[0]));
      WmDrawLine(hGC, c.x, c.y + row[1], c.x + c.w - 1, c.y + row[1]);
    }
    // Unlit cells take the colour of the focused background, so only the lit ones stand out.
    empty = WsSlideNvColor(462);
  } else {
    const COLOR fg = WmGetFgColor(hGC);
    WmDrawFilledRect(hGC, WsGetColor(w, WS_COLOR_LIST_NOFOCUS_INNER), c.x, c.y, c.w, c.h);
    WmSetFgColor(hGC, WsGetColor(w, WS_COLOR_LIST_NOFOCUS_BOTTOM_SIDE));
    WmDrawLine(hGC, c.x, c.y + c.h - 1, c.x + c.w - 2, c.y + c.h - 1);
    WmSetFgColor(hGC, fg);
    empty = WsSlideNvColor(485);
  }
  const BOOL bMain = WsSlideIsMainFocus(w);
  const BOOL b14 = w->GetMaxPos() == 14;
  const COLOR full = WsSlideNvColor(454);
  Pictures p;
  const WmBitmap* pFrame =
      p.Load(0, bMain ? (b14 ? IDB_SLIDE_VOLUME14_CELL_FOCUS : IDB_SLIDE_VOLUME_CELL_FOCUS)
                      : (b14 ? IDB_SLIDE_VOLUME14_CELL : IDB_SLIDE_VOLUME_CELL));
  if (pFrame == nullptr) return FALSE;
  const HFNT hFont = w->GetFont();
  const BOOL bTitle = w->PeekText()[0] != 0;
  if (bTitle) {
    WmSetFont(hGC, hFont);
    WmSetFgColor(hGC, bMain ? WsSlideNvColor(454) : WsSlideNvColor(485));
    WmDrawText(hGC, WsGetShape(w, WS_SHAPE_SLIDE_FONT_LEFT_MARGIN),
               r.h / 2 - WmGetFontMaxHeight(hFont) - 6, w->PeekText());
  }
  const int fx = (r.w - pFrame->rectW) / 2;
  // With a title the cell frame is centred in the lower half, else in the whole window. Height 80,
  // frame 26, s.y = 0: 40 + 7 = 47 with a title, 27 without.
  const int fy =
      bTitle ? r.h / 2 + (r.h / 2 - pFrame->rectH) / 2 + s.y : s.y + (r.h - pFrame->rectH) / 2;
  WmDrawBitmap(hGC, fx, fy, pFrame);
  // Cells are 16 pixels apart and 10 by 24 in size, one pixel inside the frame: cell 0 starts at
  // fx + 1, cell 13 at fx + 209. The frame picture has to be drawn to this spacing.
  for (int i = 0; i < w->GetMaxPos(); ++i)
    WmDrawFilledRect(hGC, w->GetPos() != 0 && i < w->GetPos() ? full : empty, fx + 16 * i + 1,
                     fy + 1, 10, 24);
  return TRUE;
}

// ---- Tone volume -----------------------------------------------------------------------------

BOOL CWsSlideViewToneVolume::DrawProc(HGC hGC) {
  CWsSlideControl* w = m_pWindow;
  const WmRect& r = w->GetWindowRect();
  const WmRect& s = w->GetSlideRect();
  // The background fills the whole client area, so it has to come before the bars and icons.
  DrawToneBg(hGC);
  DrawToneVolumeLevel(hGC);
  Pictures p;
  const int top = WsGetShape(w, WS_SHAPE_SLIDE_TOP_MARGIN);
  const int plusMargin = WsGetShape(w, WS_SHAPE_SLIDE_BG_PLUS_MARGIN);
  // The minus and plus icons are optional: a missing one is skipped and the rest still drawn. A
  // missing mute picture, by contrast, ends the drawing.
  if (p.Load(0, IDB_SLIDE_MINUS_ICON) != nullptr) WmDrawBitmap(hGC, s.x + plusMargin, top, p[0]);
  if (p.Load(1, IDB_SLIDE_PLUS_ICON) != nullptr)
    WmDrawBitmap(hGC, r.w - plusMargin - p[1]->rectW, top, p[1]);
  if (w->GetMute()) {
    const WmBitmap* pMute =
        p.Load(2, WsSlideIsMainFocus(w) ? IDB_SLIDE_MUTE_FOCUS : IDB_SLIDE_MUTE_UNFOCUS);
    if (pMute == nullptr) {
      __WmDeleteGC(hGC, FALSE, __FILE__, __LINE__);
      return FALSE;
    }
    // The mute picture stands right of the minus icon, and moves to that icon's place when it
    // couldn't be loaded.
    const int iconW = p[0] != nullptr ? p[0]->rectW : 0;
    WmDrawBitmap(hGC, iconW + plusMargin + s.x, s.h - pMute->rectH - 12, pMute);
  }
  if (w->PeekText()[0] != 0) DrawText(hGC);
  return TRUE;
}

// ---- Bordered --------------------------------------------------------------------------------

void CWsSlideViewBgBorder::SetStyleSetFgColor(HGC hGC) {
  WmSetFgColor(hGC, WsGetColor(m_pWindow, TextColorId(m_pWindow)));
}

void CWsSlideViewBgBorder::SetStyleSetBgColor(HGC, HGC hSubGC) {
  // Sets the colour in the sub-context alone; DrawProc reads it back with WmGetBgColor to fill the
  // number's area.
  WmSetBgColor(hSubGC, WsGetColor(m_pWindow, WsSlideIsMainFocus(m_pWindow)
                                                 ? WS_COLOR_SLIDE_FOCUS_ACTIVE_RECT_BG
                                                 : WS_COLOR_SLIDE_DEACTIVE_RECT_BG));
}

// The main drawing of the bordered look: track, thumb, icon, level and texts. FALSE means that one
// of its three pictures is missing, and DrawProc then takes its other way of drawing.
BOOL CWsSlideViewBgBorder::DrawToneVolume(HGC hGC) {
  CWsSlideControl* w = m_pWindow;
  const WmRect& r = w->GetWindowRect();
  const WmRect& s = w->GetSlideRect();
  WmDrawFilledRect(hGC, w->GetBgColor(), s.x, s.y, s.w, s.h);
  Pictures p;
  const WmBitmap* pIcon =
      p.Load(0, (w->GetWindowStyle() & SLIDE_STYLE_VIBE) != 0 ? IDB_SLIDE_TONE_VIBE_ICON
                                                              : IDB_SLIDE_TONE_ICON);
  if (pIcon == nullptr) {
    SysDebugPrintf(WS_CODE_ERR, "DrawToneVolume: IDB_SLIDE_MINUS Bitmap Pointer is Null\n");
    return FALSE;
  }
  const WmBitmap* pTrack = p.Load(1, IDB_SLIDE_TONE_TRACK);
  if (pTrack == nullptr) {
    SysDebugPrintf(WS_CODE_ERR, "DrawToneVolume: Bitmap Pointer is Null.\n");
    return FALSE;
  }
  const WmBitmap* pThumb = p.Load(2, IDB_SLIDE_TONE_THUMB);
  if (pThumb == nullptr) {
    SysDebugPrintf(WS_CODE_ERR, "DrawToneVolume: Bitmap Pointer is Null\n");
    return FALSE;
  }
  const int tx = pIcon->rectW + (r.w - pTrack->rectW) / 2;
  const int ty = r.h - pTrack->rectH - WsGetShape(w, WS_SHAPE_SLIDE_D_LEVEL_NUMBER_UP_MARGIN);
  WmDrawBitmap(hGC, tx, ty, pTrack);
  const int span = w->GetMaxPos() - w->GetMinPos();
  int thumbX = 0;
  // The maximum is set directly, so rounding in the float product can't leave the thumb a pixel
  // short. It also settles an empty range: with minimum, maximum and position equal, the thumb
  // stands at the right end.
  if (w->GetPos() >= w->GetMaxPos()) {
    thumbX = tx + pTrack->rectW - pThumb->rectW;
  } else {
    const float unit = span > 0 ? (float)(pTrack->rectW - pThumb->rectW) / (float)span : 0.0f;
    // Track 160, thumb 20, range 0 to 7: 20 pixels per position, so position 3 puts the thumb at
    // tx + 60.
    thumbX = (int)((float)Offset(w) * unit) + tx;
  }
  WmDrawBitmap(hGC, thumbX, ty, pThumb);
  int margin = WsGetShape(w, WS_SHAPE_SLIDE_D_LEVEL_MARGIN);
  if (margin < 0) margin = 0;
  const int iconY = ty + (pTrack->rectH - pIcon->rectH) / 2;
  WmDrawBitmap(hGC, margin, iconY, pIcon);
  if (w->PeekTextIndex(SLIDE_LEFT_TEXT_INDEX)[0] != 0) {
    SetStyleSetFgColor(hGC);
    WmSetFont(hGC, SLIDE_FONT_LEVEL);
    WsSlideDrawNumber(hGC,
                      WsGetShape(w, WS_SHAPE_SLIDE_D_LEVEL_MARGIN) +
                          WsGetShape(w, WS_SHAPE_SLIDE_D_LEVEL_NUMBER_RIGHT_MARGIN) + pIcon->rectW,
                      iconY, w->GetPos());
    // DrawSlidingText measures with the context's font, while the timer callback sets GetFont
    // itself. Both must use the same font, or the text would change its size at the first tick.
    WmSetFont(hGC, w->GetFont());
    DrawSlidingText(hGC);
  }
  const MCHAR* right = w->PeekTextIndex(SLIDE_RIGHT_TEXT_INDEX);
  if (right[0] != 0)
    WmDrawText(hGC, s.w - WsGetShape(w, WS_SHAPE_SLIDE_RIGHT_MARGIN) - WsSlideTextWidth(hGC, right),
               WsGetShape(w, WS_SHAPE_SLIDE_INDICATOR_UP_MARGIN), right);
  return TRUE;
}

BOOL CWsSlideViewBgBorder::DrawBackground(HGC hGC) {
  CWsSlideControl* w = m_pWindow;
  const INT32 style = w->GetWindowStyle();
  // The box belongs to the bars of a tone slider; a slider that also has the brightness bit gets
  // none.
  if ((style & SLIDE_STYLE_TONE_VOLUME) == 0 || (style & SLIDE_STYLE_LCDBRIGHTNESS) != 0)
    return TRUE;
  DrawToneBg(hGC);
  const WmRect& r = w->GetWindowRect();
  const WmRect& s = w->GetSlideRect();
  const int margin = WsGetShape(w, WS_SHAPE_SLIDE_D_LEVEL_BG_MARGIN);
  const int boxH = WsGetShape(w, WS_SHAPE_SLIDE_D_LEVEL_BG_HEIGHT);
  // Box inside the window's margins, centred in the lower half. Window 240, margin 8, s.x = 0:
  // from 8 to 232. s.h = 80, box 30, s.y = 0: top 40 + 5 = 45, bottom 75.
  const int left = s.x + margin, right = left + r.w - 2 * margin;
  const int top = s.y + s.h / 2 + (s.h / 2 - boxH) / 2, bottom = top + boxH;
  const COLOR fg = WmGetFgColor(hGC);
  if (WsSlideIsScreenFocus(w)) {
    WmDrawFilledRect(hGC, WsGetColor(w, WS_COLOR_SLIDE_FOCUS_ACTIVE_RECT_BG), left, top,
                     right - left, bottom - top);
    WmSetFgColor(hGC, WsGetColor(w, WS_COLOR_SLIDE_FOCUS_ACTIVE_RECT_BG_BORDER));
    // One pixel more each way, so the outline runs on `right` and `bottom` themselves, like the
    // single lines of the unfocused box.
    WmDrawRect(hGC, left, top, right - left + 1, bottom - top + 1);
  } else {
    WmDrawFilledRect(hGC, WsGetColor(w, WS_COLOR_SLIDE_DEACTIVE_RECT_BG), left, top, right - left,
                     bottom - top);
    WmSetFgColor(hGC, WsGetColor(w, WS_COLOR_SLIDE_DEACTIVE_RECT_BG_BORDER));
    WmDrawLine(hGC, left, top, right, top);
    WmDrawLine(hGC, left, top, left, bottom);
    WmSetFgColor(hGC, WsSlideNvColor(491));
    WmDrawLine(hGC, right, top, right, bottom);
    WmDrawLine(hGC, left, bottom, right, bottom);
    WmDrawLine(hGC, left + 1, top + 1, right - 1, top + 1);
    WmDrawLine(hGC, left + 1, top + 1, left + 1, bottom - 1);
  }
  WmSetFgColor(hGC, fg);
  return TRUE;
}

BOOL CWsSlideViewBgBorder::DrawLCDBrightnessBg(HGC hGC, const WmRect& rect) {
  WmSetFgColor(hGC, m_pWindow->GetBgColor());
  WmDrawLine(hGC, 29, rect.y, 29, rect.y + rect.h);
  // Cuts the bar into steps with ten lines in the background colour, 15 pixels apart: the first at
  // rect.x + 16, the last at rect.x + 151.
  for (int i = 1; i <= 10; ++i)
    WmDrawLine(hGC, rect.x + 15 * i + 1, rect.y, rect.x + 15 * i + 1, rect.y + rect.h);
  WmSetFgColor(hGC, m_pWindow->GetFgColor());
  return TRUE;
}

BOOL CWsSlideViewBgBorder::DrawProc(HGC hGC) {
  // What follows is drawn just when DrawToneVolume lacks a picture. It paints its own background
  // and shows either bars or a thumb, depending on the style.
  if (DrawToneVolume(hGC)) return TRUE;
  CWsSlideControl* w = m_pWindow;
  const INT32 style = w->GetWindowStyle();
  const WmRect& r = w->GetWindowRect();
  const WmRect& s = w->GetSlideRect();
  const BOOL bLcd = (style & SLIDE_STYLE_LCDBRIGHTNESS) != 0;
  const BOOL bTone = (style & SLIDE_STYLE_TONE_VOLUME) != 0;
  DrawBackground(hGC);
  // Drawing changes the control here: position 0 sets mute, which picks the mute icon below.
  // Nothing in this method clears it again at a higher position.
  if (w->GetPos() == 0) w->SetMute(TRUE);
  INT32 iconIndex = -1;
  if (bLcd)
    iconIndex = IDB_SLIDE_MINUS;
  else if (bTone)
    iconIndex = (style & SLIDE_STYLE_VIBE) != 0    ? IDB_SLIDE_BORDER_VIBE
                : w->GetMute() && w->GetPos() == 0 ? IDB_SLIDE_BORDER_MUTE
                                                   : IDB_SLIDE_BORDER_TONE;
  // Neither a brightness nor a tone slider, so there is no icon to show and the drawing ends after
  // the background.
  if (iconIndex == -1) return FALSE;
  Pictures p;
  const BOOL bFocus = WsSlideIsScreenFocus(w);
  const WmBitmap* pIcon = p.Load(0, iconIndex);
  if (pIcon == nullptr) {
    // Reported for the focused slider alone; for others the failure is just returned.
    if (bFocus)
      SysDebugPrintf(WS_CODE_ERR, "drawBgBorder: IDB_SLIDE_MINUS Bitmap Pointer is NULL.\n");
    return FALSE;
  }
  const WmBitmap* pPlus = nullptr;
  if (bLcd) {
    pPlus = p.Load(1, IDB_SLIDE_PLUS);
    if (pPlus == nullptr) {
      if (bFocus)
        SysDebugPrintf(WS_CODE_ERR, "drawBgBorder: IDB_SLIDE_PLUS Bitmap Pointer is NULL.\n");
      return FALSE;
    }
    const WmBitmap* pBar = p.Load(2, IDB_SLIDE_BG);
    // The bar picture is optional, and the step lines depend on it because they are placed by its
    // rectangle.
    if (pBar != nullptr) {
      const WmRect bar = {s.x + pIcon->rectW + 2 * WsGetShape(w, WS_SHAPE_SLIDE_BG_PLUS_MARGIN),
                          (r.h - pBar->rectH) / 2, pBar->rectW, pBar->rectH};
      WmDrawBitmap(hGC, bar.x, bar.y, pBar);
      DrawLCDBrightnessBg(hGC, bar);
    }
  }
  const int iy = s.y + s.h / 2 + (s.h / 2 - pIcon->rectH) / 2;
  const int ix = ((r.w - WsGetShape(w, WS_SHAPE_SLIDE_BG_BITMAP_WIDTH)) / 2 - pIcon->rectW) / 2;
  if (bLcd) {
    WmDrawBitmap(hGC, ix, iy, pIcon);
    WmDrawBitmap(hGC, r.w - ix - pPlus->rectW, iy, pPlus);
  } else {
    WmDrawBitmap(hGC, WsGetShape(w, WS_SHAPE_SLIDE_D_LEVEL_LEFT_MARGIN) + ix, iy, pIcon);
    // The number has a context of its own, so its area is filled with its own background. If that
    // context can't be made, the number alone is left out.
    const HGC hSub = __WmCreateWindowSubGC(
        w->GetHandle(), r.w - WsGetShape(w, WS_SHAPE_SLIDE_D_LEVEL_NUMBER_RIGHT_MARGIN),
        WsGetShape(w, WS_SHAPE_SLIDE_D_LEVEL_NUMBER_UP_MARGIN) + s.h / 2,
        WsGetShape(w, WS_SHAPE_SLIDE_D_LEVEL_NUMBER_WIDTH),
        WsGetShape(w, WS_SHAPE_SLIDE_D_LEVEL_NUMBER_HEIGHT), __FILE__, __LINE__);
    if (hSub != -1) {
      SetStyleSetBgColor(hGC, hSub);
      WmDrawFilledRect(hSub, WmGetBgColor(hSub), 0, 0,
                       WsGetShape(w, WS_SHAPE_SLIDE_D_LEVEL_NUMBER_WIDTH),
                       WsGetShape(w, WS_SHAPE_SLIDE_D_LEVEL_NUMBER_HEIGHT));
      WmSetFont(hSub, WsGetFont(w, WS_FONT_SLIDE_NUMBER));
      SetStyleSetFgColor(hSub);
      WsSlideDrawNumber(hSub, 0, 0, w->GetPos());
      __WmDeleteGC(hSub, FALSE, __FILE__, __LINE__);
    }
  }
  const WmBitmap* pThumb = p.Load(3, IDB_SLIDE_THUMB);
  if (pThumb == nullptr) return FALSE;
  if (bTone && !bLcd) {
    DrawToneVolumeLevel(hGC);
  } else {
    const int rm = WsGetShape(w, WS_SHAPE_SLIDE_RIGHT_MARGIN);
    const int lm = WsGetShape(w, WS_SHAPE_SLIDE_LINE_MARGIN);
    const int span = w->GetMaxPos() - w->GetMinPos();
    // Travel of the thumb's middle between the margins. s.w = 240, rm = 10 and lm = 5 leave 210,
    // or 21 per step for a range of 0 to 10; position 5 puts the middle at 105 + 15 = 120.
    const float unit = span > 0 ? (float)(s.w - 2 * (rm + lm)) / (float)span : 0.0f;
    int ty = s.y + (s.h - pThumb->rectH) / 2;
    // One end text is enough to move the thumb down by the top margin.
    if (w->PeekTextIndex(SLIDE_LEFT_TEXT_INDEX)[0] != 0 ||
        w->PeekTextIndex(SLIDE_RIGHT_TEXT_INDEX)[0] != 0)
      ty += WsGetShape(w, WS_SHAPE_SLIDE_TOP_MARGIN);
    WmDrawBitmap(hGC, (int)((float)Offset(w) * unit) + rm + lm - pThumb->rectW / 2, ty, pThumb);
  }
  SetStyleSetFgColor(hGC);
  const MCHAR* right = w->PeekTextIndex(SLIDE_RIGHT_TEXT_INDEX);
  if (right[0] != 0)
    WmDrawText(hGC,
               s.w - WsGetShape(w, WS_SHAPE_SLIDE_FONT_LEFT_MARGIN) - WsSlideTextWidth(hGC, right),
               WsGetShape(w, WS_SHAPE_SLIDE_FONT_UP_MARGIN), right);
  DrawText(hGC);
  if (right[0] != 0) DrawSlidingText(hGC);
  return TRUE;
}
