// The slider's view (CWsSlideView.h): the full redraw with the background
// every look shares, the two partial redraws of a drag and the forwarding
// of the setting values to the setting model.
//
// Relies on the slider control, its looks, tick row and setting models,
// the window manager core, the graphics engine, the NV manager and the
// configuration tables.
#include "CWsSlideView.h"

#include <cstdio>

#include "CWsSlideControl.h"
#include "CWsSlideScaleMark.h"
#include "CWsSlideSetting.h"
#include "CWsSlideViewStyle.h"
#include "CWsSliderPos.h"
#include "NvMgr.h"
#include "WmGrpInterfaceCIF.h"

namespace {
// Fetched once while the program's static objects are set up, so GetInstance must already work at
// that moment.
VEZU::CWmWindowManager* const pWindowManager = VEZU::CWmWindowManager::GetInstance();

constexpr INT32 NV_SLIDE_FILE = NV_SI_WINSET_SLIDE_BITMAP_FILE;
// The margin of the minus and plus icons beside a touch-screen track.
constexpr int SLIDE_TRANSPARENT_BG_LEFT_MARGIN = 2;
constexpr MCHAR kShortMark = 0x20AD;
}  // namespace

// ---- Drawing functions shared by the looks ----------------------------------------------------

int WsSlideTextLen(const MCHAR* text) {
  int n = 0;
  while (text != nullptr && text[n] != 0) ++n;
  return n;
}

// Width in pixels with the font currently set in hGC, so a caller that right-aligns or centres
// must set the font before measuring, not between measuring and drawing.
int WsSlideTextWidth(HGC hGC, const MCHAR* text) {
  INT32 w = 0, h = 0;
  if (text == nullptr || text[0] == 0) return 0;
  WmGetGCTextExtent(hGC, text, &w, &h);
  return w;
}

// Measures longer and longer prefixes until one is wider than `allow`; n stays 0 when the whole
// text fits. The answer is the number of characters put in `out` without the terminator, which
// DrawEndText compares with the full length to learn whether the text was shortened. Null text has
// length 0 and gives an empty `out`.
int WsSlideShortenText(HGC hGC, const MCHAR* text, int allow, MCHAR* out, int outSize) {
  const int len = WsSlideTextLen(text);
  int n = 0;
  for (int i = 1; i <= len; ++i) {
    INT32 w = 0, h = 0;
    WmGetGCTextExtentN(hGC, text, i, &w, &h);
    if (w > allow) {
      n = i;
      break;
    }
  }
  if (n == 0) {
    // It fits whole.
    const int k = len < outSize - 1 ? len : outSize - 1;
    for (int i = 0; i < k; ++i) out[i] = text[i];
    out[k] = 0;
    return k;
  }
  // Even the first character is too wide, so the mark is left out as well and the caller gets 0
  // characters.
  if (n == 1) {
    out[0] = 0;
    return 0;
  }
  // The first prefix that is too wide has n characters; two are dropped and the mark added. With n
  // = 8 the result is 6 characters and the mark, answer 7; with n = 2 it is the mark alone. The
  // bound outSize - 2 leaves room for mark and terminator, so outSize must be at least 2.
  int k = n - 2 < outSize - 2 ? n - 2 : outSize - 2;
  for (int i = 0; i < k; ++i) out[i] = text[i];
  out[k++] = kShortMark;
  out[k] = 0;
  return k;
}

int WsSlideNumberWidth(HGC hGC, int value) {
  char s[16];
  MCHAR m[16];
  const int n = snprintf(s, sizeof(s), "%d", value);
  // The count from snprintf leaves out the terminator, so i <= n copies the zero too and ends `m`.
  // The longest 32-bit value, -2147483648, takes 12 of the 16 places.
  for (int i = 0; i <= n; ++i) m[i] = (MCHAR)(unsigned char)s[i];
  return WsSlideTextWidth(hGC, m);
}

void WsSlideDrawNumber(HGC hGC, int x, int y, int value) {
  char s[16];
  MCHAR m[16];
  const int n = snprintf(s, sizeof(s), "%d", value);
  for (int i = 0; i <= n; ++i) m[i] = (MCHAR)(unsigned char)s[i];
  WmDrawText(hGC, x, y, m);
}

BOOL WsSlideIsScreenFocus(const CWsSlideControl* pWindow) {
  return pWindowManager->GetFocusWindow(pWindow->GetDestinationScreen()) == pWindow->GetHandle();
}

BOOL WsSlideIsMainFocus(const CWsSlideControl* pWindow) {
  return CWsLibGetFocusWindowByMain(pWindow->GetHandle()) == pWindow->GetHandle();
}

COLOR WsSlideNvColor(int item) { return (COLOR)NvGetInt(item); }

void WsSlideClear(HGC hGC, const CWsSlideControl* pWindow, COLOR colour) {
  const WmRect& r = pWindow->GetWindowRect();
  WmSetBgColor(hGC, colour);
  WmDrawFilledRect(hGC, colour, 0, 0, r.w, r.h);
}

// ---- The view --------------------------------------------------------------------------------

CWsSlideView::CWsSlideView(CWsSlideControl* pWindow)
    : m_pWindow(pWindow), m_pSlideView(nullptr), m_pSetting(nullptr), m_pbmTransparentBg(nullptr) {}

// The view owns the look, the setting model and the background bitmap, including one handed in
// through SetTransparentBg. Deleting the look also stops its sliding-text timer, whose callback
// holds a raw pointer to the look.
CWsSlideView::~CWsSlideView() {
  if (m_pbmTransparentBg != nullptr) _WmFreeBitmap(m_pbmTransparentBg);
  m_pbmTransparentBg = nullptr;
  delete m_pSlideView;
  m_pSlideView = nullptr;
  delete m_pSetting;
  m_pSetting = nullptr;
}

// Creates the look on first use and keeps it until the view is destroyed, so style bits changed
// later don't switch the look. The order of the tests is the precedence: a slider with both
// SLIDE_STYLE_BG_BORDER and SLIDE_STYLE_TONE_VOLUME gets the bordered look.
CWsSlideViewStyle* CWsSlideView::GetSlideView() {
  if (m_pSlideView != nullptr) return m_pSlideView;
  const INT32 style = m_pWindow->GetWindowStyle();
  if ((style & SLIDE_STYLE_VOLUME) != 0)
    m_pSlideView = new CWsSlideViewVolume(m_pWindow);
  else if ((style & SLIDE_STYLE_BG_BORDER) != 0)
    m_pSlideView = new CWsSlideViewBgBorder(m_pWindow);
  else if ((style & SLIDE_STYLE_BG_TRANSPARENT) != 0)
    m_pSlideView = new CWsSlideViewTransparent(m_pWindow);
  else if ((style & SLIDE_STYLE_LCDBRIGHTNESS) != 0)
    m_pSlideView = new CWsSlideViewBrightness(m_pWindow);
  else if ((style & SLIDE_STYLE_TONE_VOLUME) != 0)
    m_pSlideView = new CWsSlideViewToneVolume(m_pWindow);
  else if ((style & SLIDE_STYLE_TOUCH) != 0)
    m_pSlideView = new CWsSlideViewTouch(m_pWindow);
  else if ((style & SLIDE_STYLE_PROGRESS_BAR) != 0)
    m_pSlideView = new CWsSlideViewProgress(m_pWindow);
  else
    m_pSlideView = new CWsSlideViewNormal(m_pWindow);
  if (m_pSlideView == nullptr) WsSetNoMemoryError();
  return m_pSlideView;
}

// Created on first use like the look, and null for a slider without a setting bit. The value
// functions at the end read m_pSetting directly, so they have a model to ask only after this has
// run once, for example through a full redraw.
CWsSlideSetting* CWsSlideView::GetSlideSetting() {
  if (m_pSetting != nullptr) return m_pSetting;
  const INT32 style = m_pWindow->GetWindowStyle();
  if ((style & SLIDE_STYLE_SETTING_COLOR) != 0)
    m_pSetting = new CWsSettingColor(m_pWindow);
  else if ((style & SLIDE_STYLE_SETTING_BRIGHTNESS) != 0)
    m_pSetting = new CWsSettingBrightness(m_pWindow);
  else if ((style & SLIDE_STYLE_SETTING_OPACITY) != 0)
    m_pSetting = new CWsSettingOpacity(m_pWindow);
  else if ((style & SLIDE_STYLE_SETTING_FONT) != 0)
    m_pSetting = new CWsSettingFont(m_pWindow);
  else
    return nullptr;
  if (m_pSetting == nullptr) WsSetNoMemoryError();
  return m_pSetting;
}

BOOL CWsSlideView::Focus(WmState* pState, const WmEvent& event) {
  if (GetSlideView() != nullptr) m_pSlideView->Focus(pState, event);
  return TRUE;
}

// Order of a full redraw: tick row if the style asks for it, else capture of what lies behind,
// plain clear, then DrawViewStyle, which either completes the picture or leaves the look to be
// drawn here.
BOOL CWsSlideView::Draw(WmState* pState, const WmEvent& event) {
  const INT32 style = m_pWindow->GetWindowStyle();
  if ((style & SLIDE_STYLE_SCALE_MARK) != 0) {
    CWsSlideScaleMark* pMark = m_pWindow->GetSlideScaleMark();
    return pMark != nullptr ? pMark->Draw(pState, event) : FALSE;
  }
  const HWIN hWin = m_pWindow->GetHandle();
  const HGC hGC = __WmCreateWindowGC(hWin, __FILE__, __LINE__);
  if (hGC == -1) return FALSE;
  if ((style & SLIDE_STYLE_BG_TRANSPARENT) != 0) {
    // The former capture is freed and replaced at each transparent redraw, before this redraw
    // paints anything. Without a main buffer m_pbmTransparentBg stays null, so readers of
    // GetTransparentBg must expect null.
    if (m_pbmTransparentBg != nullptr) _WmFreeBitmap(m_pbmTransparentBg);
    m_pbmTransparentBg = nullptr;
    const COLOR* pFrame = CWsLibGetWindowMainBuffer(hWin);
    const WmRect& a = m_pWindow->GetAbsRect();
    if (pFrame != nullptr)
      m_pbmTransparentBg = WmCaptureBitmapOnFrmbufEx(
          pFrame, CWsLibGetScreenWidth(hWin), CWsLibGetScreenHeight(hWin), a.x, a.y, a.w, a.h);
  }
  DrawBgColorOpacity(hGC);
  BOOL bDrawn = FALSE;
  if (!DrawViewStyle(hGC, &bDrawn)) {
    // The validity test is needed because some looks delete the context themselves,
    // CWsSlideViewProgress on success too and others when a picture is missing. Deleting without
    // the test would release the same handle twice.
    if (WmIsGCValid(hGC)) __WmDeleteGC(hGC, FALSE, __FILE__, __LINE__);
    return FALSE;
  }
  if (bDrawn) {
    if (WmIsGCValid(hGC)) __WmDeleteGC(hGC, FALSE, __FILE__, __LINE__);
    return FALSE;
  }
  // Reached by the touch, progress, tone-volume and normal looks, which DrawViewStyle leaves
  // undrawn. Drawing any other look here as well would paint it twice.
  if (GetSlideView() != nullptr) m_pSlideView->DrawProc(hGC);
  if (WmIsGCValid(hGC)) __WmDeleteGC(hGC, FALSE, __FILE__, __LINE__);
  return TRUE;
}

BOOL CWsSlideView::DrawBgColorOpacity(HGC hGC) {
  // SetBgColor changes the control itself, not just this context, so later readers of GetBgColor
  // see the new colour. DrawViewStyle sets it again for the bordered and brightness cases.
  if ((m_pWindow->GetWindowStyle() & SLIDE_STYLE_LCDBRIGHTNESS) != 0)
    m_pWindow->SetBgColor(WsSlideNvColor(506));
  WsSlideClear(hGC, m_pWindow, m_pWindow->GetBgColor());
  return TRUE;
}

// Tests volume and border first, as GetSlideView does, so the branch and the look agree. *pDrawn
// tells Draw that nothing is left to paint; the FALSE answer is kept for a failed normal
// background, after which no look is drawn.
BOOL CWsSlideView::DrawViewStyle(HGC hGC, BOOL* pDrawn) {
  const INT32 style = m_pWindow->GetWindowStyle();
  *pDrawn = FALSE;
  if ((style & SLIDE_STYLE_VOLUME) != 0) {
    if (GetSlideView() != nullptr) m_pSlideView->DrawProc(hGC);
    *pDrawn = TRUE;
    return TRUE;
  }
  if ((style & SLIDE_STYLE_BG_BORDER) != 0) {
    // The background follows the focus at each redraw. It is stored in the control because
    // CWsSlideViewBgBorder::DrawToneVolume and the partial redraws fill with GetBgColor and have
    // to match this clear.
    m_pWindow->SetBgColor(WsSlideNvColor(WsSlideIsScreenFocus(m_pWindow) ? 462 : 481));
    WsSlideClear(hGC, m_pWindow, m_pWindow->GetBgColor());
    if (GetSlideView() != nullptr) m_pSlideView->DrawProc(hGC);
    *pDrawn = TRUE;
    return TRUE;
  }
  if ((style & (SLIDE_STYLE_SETTING_COLOR | SLIDE_STYLE_SETTING_BRIGHTNESS |
                SLIDE_STYLE_SETTING_OPACITY | SLIDE_STYLE_SETTING_FONT)) != 0) {
    if (GetSlideSetting() != nullptr) m_pSetting->DrawProc(hGC);
    *pDrawn = TRUE;
    return TRUE;
  }
  if (!DrawNormalBackground(hGC)) return FALSE;
  if ((style & SLIDE_STYLE_LCDBRIGHTNESS) != 0) {
    m_pWindow->SetBgColor(WsSlideNvColor(481));
    // This clear covers what DrawNormalBackground has just painted; the brightness look draws its
    // own icons, end numbers and texts on the empty area.
    WsSlideClear(hGC, m_pWindow, m_pWindow->GetBgColor());
    if (GetSlideView() != nullptr) m_pSlideView->DrawProc(hGC);
    *pDrawn = TRUE;
  } else if ((style & SLIDE_STYLE_BG_TRANSPARENT) != 0) {
    if (GetSlideView() != nullptr) m_pSlideView->DrawProc(hGC);
    *pDrawn = TRUE;
  }
  return TRUE;
}

BOOL CWsSlideView::DrawNormalBackground(HGC hGC) {
  CWsSlideControl* w = m_pWindow;
  const INT32 style = w->GetWindowStyle();
  // The touch look paints its own track, value and end texts, so nothing is prepared for it; TRUE
  // lets the drawing go on.
  if ((style & SLIDE_STYLE_TOUCH) != 0) return TRUE;
  const WmRect& r = w->GetWindowRect();
  const WmRect& s = w->GetSlideRect();
  const BOOL bTouchScreen = pWindowManager->IsTouchScreen();
  if ((style & SLIDE_STYLE_BG_TRANSPARENT) != 0 && bTouchScreen) {
    WsSlideClear(hGC, w, w->GetBgColor());
  } else if (bTouchScreen) {
    WmDrawFilledRect(hGC, w->GetBgColor(), s.x, s.y, s.w, s.h);
  } else {
    WmClearGCRectArea(hGC, s.x, s.y, s.w, s.h);
  }
  const MCHAR* left = w->PeekTextIndex(SLIDE_LEFT_TEXT_INDEX);
  const MCHAR* right = w->PeekTextIndex(SLIDE_RIGHT_TEXT_INDEX);
  const int indicatorY = WsGetShape(w, WS_SHAPE_SLIDE_INDICATOR_UP_MARGIN);
  const int rightEdge = s.w - WsGetShape(w, WS_SHAPE_SLIDE_RIGHT_MARGIN);
  if (bTouchScreen) {
    WmBitmap* pMinus = WsSlideLoadBitmap(NV_SLIDE_FILE, IDB_SLIDE_MINUS);
    if (pMinus == nullptr) {
      SysDebugPrintf(WS_CODE_ERR, "drawNormalBackground: IDB_SLIDE_MINUS Bitmap Pointer is Null\n");
      return FALSE;
    }
    WmBitmap* pPlus = WsSlideLoadBitmap(NV_SLIDE_FILE, IDB_SLIDE_PLUS);
    if (pPlus == nullptr) {
      // The minus picture is already loaded at this point and has to be released before leaving.
      WsSlideFreeBitmap(pMinus);
      SysDebugPrintf(WS_CODE_ERR, "drawNormalBackground: IDB_SLIDE_PLUS Bitmap Pointer is Null\n");
      return FALSE;
    }
    // The plus picture's height centres both icons, so the two pictures need the same height to
    // stand level.
    const int y = (r.h - pPlus->rectH) / 2;
    WmDrawBitmap(hGC, SLIDE_TRANSPARENT_BG_LEFT_MARGIN + 1, y, pMinus);
    WmDrawBitmap(hGC, s.w - SLIDE_TRANSPARENT_BG_LEFT_MARGIN - pPlus->rectW, y, pPlus);
    WsSlideFreeBitmap(pMinus);
    WsSlideFreeBitmap(pPlus);
    WmSetFgColor(hGC, WsGetColor(w, WS_COLOR_SLIDE_TEXT));
    if (left[0] != 0) WmDrawText(hGC, WsGetShape(w, WS_SHAPE_SLIDE_LEFT_MARGIN), indicatorY, left);
    if (right[0] != 0) WmDrawText(hGC, rightEdge - WsSlideTextWidth(hGC, right), indicatorY, right);
    return TRUE;
  }
  const HFNT hFont = WsGetFont(w, WS_FONT_SLIDE);
  WmSetFont(hGC, hFont);
  int x = WsGetShape(w, WS_SHAPE_SLIDE_D_LEVEL_BG_MARGIN);
  int y = 0, rx = 0;
  if ((style & SLIDE_STYLE_BG_TRANSPARENT) != 0) {
    y = 2;
    // Left edge of the maximum's number, leaving one widest character free, or half of one in the
    // branch below. With s.w = 240, x = 4 and a width of 12 that gives 224 here and 230 there.
    rx = s.w - x - WmGetFontMaxWidth(hFont);
  } else {
    y = r.h - WmGetFontMaxHeight(hFont) - WsGetShape(w, WS_SHAPE_SLIDE_FONT_UP_MARGIN);
    rx = s.w - x - WmGetFontMaxWidth(hFont) / 2;
  }
  if (w->GetMinBitmap() != nullptr) {
    WmDrawBitmap(hGC, x, y, w->GetMinBitmap());
    x += w->GetMinBitmap()->rectW;
  }
  if (w->GetMaxBitmap() != nullptr) {
    WmDrawBitmap(hGC, rx - w->GetMaxBitmap()->rectW, y, w->GetMaxBitmap());
    rx -= w->GetMaxBitmap()->rectW;
  }
  WmSetFgColor(hGC, WsGetColor(w, WS_COLOR_SLIDE_TEXT));
  // Positions are shown counted from 1: a range of 0 to 14 is labelled 1 and 15.
  WsSlideDrawNumber(hGC, x, y, w->GetMinPos() + 1);
  WsSlideDrawNumber(hGC, rx, y, w->GetMaxPos() + 1);
  if (left[0] != 0) {
    // This font stays set for the right text below, which is measured and drawn with it, so its
    // right edge still lands on rightEdge.
    WmSetFont(hGC, WsGetFont(w, WS_FONT_SLIDE_BORDER));
    WsSlideDrawNumber(hGC, r.w / 2, indicatorY, w->GetPos() + 1);
    WmDrawText(hGC, WsGetShape(w, WS_SHAPE_SLIDE_LEFT_MARGIN), indicatorY, left);
  }
  if (right[0] != 0) WmDrawText(hGC, rightEdge - WsSlideTextWidth(hGC, right), indicatorY, right);
  return TRUE;
}

// ---- Partial redraws -------------------------------------------------------------------------

BOOL CWsSlideView::DrawMoveBrightness(HGC hGC) {
  CWsSlideViewStyle* pLook = GetSlideView();
  // Guards the cast below. GetSlideView tests the volume, border and transparent bits before the
  // brightness bit, so with one of them set the look would be another class.
  if (pLook == nullptr || (m_pWindow->GetWindowStyle() & SLIDE_STYLE_LCDBRIGHTNESS) == 0 ||
      (m_pWindow->GetWindowStyle() &
       (SLIDE_STYLE_VOLUME | SLIDE_STYLE_BG_BORDER | SLIDE_STYLE_BG_TRANSPARENT)) != 0)
    return FALSE;
  return static_cast<CWsSlideViewBrightness*>(pLook)->DrawBrightness(hGC, TRUE);
}

// Repaints just the track and thumb during a drag, through a sub-context of trackW by trackH
// pixels placed on the track. The icon is loaded for its size alone, which the track and the
// number are placed by. The number follows when levelChange is not 0.
BOOL CWsSlideView::DrawMoveToneVolume(int levelChange, int trackW, int trackH) {
  CWsSlideControl* w = m_pWindow;
  const HWIN hWin = w->GetHandle();
  const INT32 style = w->GetWindowStyle();
  WmBitmap* pIcon =
      WsSlideLoadBitmap(NV_SLIDE_FILE, (style & SLIDE_STYLE_VIBE) != 0 ? IDB_SLIDE_TONE_VIBE_ICON
                                                                       : IDB_SLIDE_TONE_ICON);
  if (pIcon == nullptr) {
    SysDebugPrintf(WS_CODE_ERR, "drawMoveToneVolume: IDB_SLIDE_MINUS Bitmap Pointer is Null\n");
    return FALSE;
  }
  WmBitmap* pTrack = WsSlideLoadBitmap(NV_SLIDE_FILE, IDB_SLIDE_TONE_TRACK);
  if (pTrack == nullptr) {
    WsSlideFreeBitmap(pIcon);
    SysDebugPrintf(WS_CODE_ERR, "drawMoveToneVolume: Bitmap Pointer is Null.\n");
    return FALSE;
  }
  WmBitmap* pThumb =
      WsSlideLoadBitmap(NV_SLIDE_FILE, w->GetChangeState() == 1 ? IDB_SLIDE_TONE_THUMB_LEFT
                                                                : IDB_SLIDE_TONE_THUMB_RIGHT);
  if (pThumb == nullptr) {
    WsSlideFreeBitmap(pIcon);
    WsSlideFreeBitmap(pTrack);
    SysDebugPrintf(WS_CODE_ERR, "drawMoveToneVolume: Bitmap Pointer is Null\n");
    return FALSE;
  }
  const WmRect& r = w->GetWindowRect();
  const int iconW = pIcon->rectW, iconH = pIcon->rectH;
  // The same track origin as in CWsSlideViewBgBorder::DrawToneVolume; the two must change
  // together, or the track would jump between a drag and the next full redraw.
  const int tx = iconW + (r.w - pTrack->rectW) / 2;
  const int ty = r.h - pTrack->rectH - WsGetShape(w, WS_SHAPE_SLIDE_D_LEVEL_NUMBER_UP_MARGIN);
  BOOL ok = TRUE;
  const HGC hSub = __WmCreateWindowSubGC(hWin, tx, ty, trackW, trackH, __FILE__, __LINE__);
  if (hSub == -1) {
    SysDebugPrintf(WS_CODE_ERR, "drawMoveToneVolume: GC creation failed!\n");
    ok = FALSE;
  } else {
    WmDrawFilledRect(hSub, w->GetBgColor(), 0, 0, trackW, trackH);
    WmDrawBitmap(hSub, 0, 0, pTrack);
    // Centres the thumb on the finger in window coordinates, then clamps it and shifts it to the
    // sub-context. With tx = 40, a track of 160 and a thumb of 20: move X 100 gives 90 and then
    // 50; 30 gives 20, left of the track, so 0; 195 ends past 200, so 140.
    int x = w->GetMoveX() - pThumb->rectW / 2;
    SysDebugPrintf(WS_CODE_INFO, "drawMoveToneVolume: sliderX_before:%d.\n", x);
    if (x < tx)
      x = 0;
    else if (x + pThumb->rectW > tx + pTrack->rectW)
      x = pTrack->rectW - pThumb->rectW;
    else
      x -= tx;
    SysDebugPrintf(WS_CODE_INFO, "drawMoveToneVolume: sliderX:%d, slide_start:%d, slide_end:%d.\n",
                   x, tx, tx + pTrack->rectW);
    WmDrawBitmap(hSub, x, 0, pThumb);
    WmShowGC(hSub);
    __WmDeleteGC(hSub, FALSE, __FILE__, __LINE__);
  }
  // Copied now because the number's place below needs it after the picture is freed.
  const int trackHeight = pTrack->rectH;
  WsSlideFreeBitmap(pIcon);
  WsSlideFreeBitmap(pTrack);
  WsSlideFreeBitmap(pThumb);
  if (ok && levelChange != 0) DrawToneVolumeText(iconW, (trackHeight - iconH) / 2, ty);
  return ok;
}

BOOL CWsSlideView::DrawToneVolumeText(int x, int yInside, int y) {
  CWsSlideControl* w = m_pWindow;
  const HFNT hFont = (HFNT)23;
  const int fh = WmGetFontMaxHeight(hFont);
  // The area starts where DrawToneVolume puts the number, so a drag overwrites the old value in
  // place. It is half as wide as the font is high: a height of 20 gives 10 by 20 pixels.
  const HGC hSub =
      __WmCreateWindowSubGC(w->GetHandle(),
                            x + WsGetShape(w, WS_SHAPE_SLIDE_D_LEVEL_MARGIN) +
                                WsGetShape(w, WS_SHAPE_SLIDE_D_LEVEL_NUMBER_RIGHT_MARGIN),
                            y, fh / 2, fh, __FILE__, __LINE__);
  if (hSub == -1) {
    SysDebugPrintf(WS_CODE_ERR, "drawToneVolumeText: GC creation failed!\n");
    return FALSE;
  }
  WmDrawFilledRect(hSub, w->GetBgColor(), 0, 0, fh / 2, fh);
  if (w->PeekTextIndex(SLIDE_LEFT_TEXT_INDEX)[0] != 0) {
    WmSetFont(hSub, hFont);
    WmSetFgColor(hSub, WsGetColor(w, WsSlideIsScreenFocus(w) ? WS_COLOR_SLIDE_FOCUS_TEXT
                                     : w->GetEnable()        ? WS_COLOR_SLIDE_UNFOCUS_ACTIVE_TEXT
                                                      : WS_COLOR_SLIDE_UNFOCUS_DEACTIVE_TEXT));
    WsSlideDrawNumber(hSub, 0, yInside, w->GetPos());
  }
  WmShowGC(hSub);
  __WmDeleteGC(hSub, FALSE, __FILE__, __LINE__);
  return TRUE;
}

// ---- Setting values --------------------------------------------------------------------------

COLOR32 CWsSlideView::GetSettingRGB() { return m_pSetting != nullptr ? m_pSetting->GetRGB() : 0; }
// Until GetSlideSetting has created a model this answers -1, as do opacity, font and the colour
// with brightness. GetSettingRGB answers 0 instead, which can't be told from black.
int CWsSlideView::GetSettingBrightness() {
  return m_pSetting != nullptr ? m_pSetting->GetBrightness() : -1;
}
int CWsSlideView::GetSettingOpacity() {
  return m_pSetting != nullptr ? m_pSetting->GetOpacity() : -1;
}
COLOR32 CWsSlideView::GetSettingRGBWithBrightness() {
  return m_pSetting != nullptr ? m_pSetting->GetRGBWithBrightness() : (COLOR32)-1;
}
int CWsSlideView::GetSettingFont() { return m_pSetting != nullptr ? m_pSetting->GetFont() : -1; }
// Without a model the colour is dropped, not kept for later, so GetSlideSetting must have run
// before a caller sets a value.
BOOL CWsSlideView::SetSettingRGB(COLOR32 c) {
  return m_pSetting != nullptr ? m_pSetting->SetRGB(c) : FALSE;
}
BOOL CWsSlideView::SetSettingExtractedRGB(COLOR32 c) {
  return m_pSetting != nullptr ? m_pSetting->SetExtractedRGB(c) : FALSE;
}
