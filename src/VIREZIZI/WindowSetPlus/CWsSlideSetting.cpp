// The setting sliders' models (CWsSlideSetting.h): value tables, value
// look-ups and the four picker drawings.
//
// Relies on the slider control, its theme pictures (string NV item 253),
// the style sets' brightness rule, the graphics engine and the
// configuration tables.
#include "CWsSlideSetting.h"

#include "CWsSlideControl.h"
#include "CWsSlideView.h"
#include "StyleSet/CWsStyleSet.h"
#include "WmGrpInterfaceCIF.h"

namespace {
constexpr INT32 NV_SETTING_FILE = NV_SI_WINSET_SETUPWIZARDTAB_BITMAP_FILE;  // 253

// Each strip of the brightness and opacity pickers is 8 high (their widths
// add up to 198 pixels, the strip size of the shape table).
constexpr int SETTING_STRIP_HEIGHT = 8;

// Pictures of the setting file, by index.
enum : INT32 {
  IDB_SETTING_POPUP_BAR = 0,
  IDB_SETTING_POPUP_LEFT = 1,
  IDB_SETTING_POPUP_RIGHT = 2,
  IDB_SETTING_POPUP_MARKER_BW = 3,
  IDB_SETTING_POPUP_MARKER = 4,
  IDB_SETTING_HUE_BAR = 5,
  IDB_SETTING_LEFT = 6,
  IDB_SETTING_LEFT_FOCUS = 7,
  IDB_SETTING_RIGHT = 8,
  IDB_SETTING_RIGHT_FOCUS = 9,
  IDB_SETTING_COLOR_MARKER = 10,
  IDB_SETTING_BRIGHTNESS_MARKER = 12,
  IDB_SETTING_OPACITY_MARKER = 14,
  IDB_SETTING_FONT_SMALL = 16,
  IDB_SETTING_FONT_LARGE = 17,
  IDB_SETTING_FONT_LEFT = 20,
  IDB_SETTING_FONT_RIGHT = 22,
  IDB_SETTING_FONT_MARKER = 24,
  IDB_SETTING_INDICATOR_BAR = 26,
  IDB_SETTING_INDICATOR_BG_BAR = 27,
  IDB_SETTING_INDICATOR_MARKER = 28,
  IDB_SETTING_INDICATOR_BG_MARKER = 30,
  IDB_SETTING_FRAME = 32,
};

// The widths of the hue, opacity and brightness strips by position.
int HueWidth(int i) { return i < 9 || i >= SLIDE_RGB_COLOR_ITEM - 9 ? 4 : 3; }
int OpacityWidth(int i) { return i < 6 || i >= SLIDE_OPACITY_COLOR_ITEM - 6 ? 9 : 10; }
int BrightnessWidth(int i) { return i < 17 || i >= SLIDE_BRIGHTNESS_COLOR_ITEM - 17 ? 5 : 4; }

int RgbWidth(const CWsSlideSetting* p, int i) { return p->RgbEntry(i).width; }
int OpacityEntryWidth(const CWsSlideSetting* p, int i) { return p->OpacityEntry(i).width; }
int BrightnessEntryWidth(const CWsSlideSetting* p, int i) { return p->BrightnessEntry(i).width; }

// The pictures of one drawing, freed together.
struct Pictures {
  WmBitmap* p[4] = {nullptr, nullptr, nullptr, nullptr};
  ~Pictures() {
    for (WmBitmap* b : p) WsSlideFreeBitmap(b);
  }
  BOOL Load(int slot, INT32 index) {
    p[slot] = WsSlideLoadBitmap(NV_SETTING_FILE, index);
    return p[slot] != nullptr;
  }
};
}  // namespace

const COLOR32 gWsSlideHueTable[SLIDE_RGB_COLOR_ITEM] = {
    0x808080, 0xFF1D00, 0xFF3700, 0xFF4E00, 0xFF6600, 0xFF8300, 0xFF9C00, 0xFFB400, 0xFFCC00,
    0xFFEA00, 0xFFFF00, 0xE4FF00, 0xCCFF00, 0xAEFF00, 0x95FF00, 0x7EFF00, 0x66FF00, 0x48FF00,
    0x30FF00, 0x18FF00, 0x00FF00, 0x00FF1D, 0x00FF36, 0x00FF4E, 0x00FF66, 0x00FF84, 0x00FF9C,
    0x00FFB5, 0x00FFCC, 0x00FFEA, 0x00FCFF, 0x00E4FF, 0x00CCFF, 0x00AEFF, 0x0095FF, 0x007DFF,
    0x0066FF, 0x0048FF, 0x0030FF, 0x0017FF, 0x0000FF, 0x1D00FF, 0x3600FF, 0x4F00FF, 0x6600FF,
    0x8300FF, 0x9C00FF, 0xB400FF, 0xCC00FF, 0xEA00FF, 0xFF00FF, 0xFF00E3, 0xFF00CC, 0xFF00AF,
    0xFF0095, 0xFF007D, 0xFF0066, 0xFF0049, 0xFF002F, 0xFF0000,
};

CWsSlideSetting::CWsSlideSetting(CWsSlideControl* pWindow)
    : m_pWindow(pWindow),
      m_selectedRGB(0),
      m_extractedRGB(0),
      m_settingRGBTable{},
      m_settingOpacityTable{},
      m_settingBrightnessTable{} {
  InitSettingValueInfo(pWindow->GetWindowStyle());
}

void CWsSlideSetting::InitSettingValueInfo(INT32 style) {
  m_selectedRGB = 0;
  if ((style & (SLIDE_STYLE_SETTING_COLOR | SLIDE_STYLE_SETTING_BRIGHTNESS |
                SLIDE_STYLE_SETTING_OPACITY)) == 0)
    return;
  if ((style & SLIDE_STYLE_SETTING_ON_POPUP) != 0) {
    m_settingRGBTable[0] = {0xFFFFFF, 4};
    m_settingRGBTable[1] = {0x000000, 4};
    for (int i = 2; i <= SLIDE_RGB_COLOR_ITEM; ++i)
      m_settingRGBTable[i] = {gWsSlideHueTable[i - 1], HueWidth(i - 1)};
  } else if ((style & SLIDE_STYLE_SETTING_EXTRACT_COLOR) != 0) {
    m_settingRGBTable[0] = {0x00FFFF, 3};
    for (int i = 1; i <= SLIDE_RGB_COLOR_ITEM; ++i)
      m_settingRGBTable[i] = {gWsSlideHueTable[i - 1], HueWidth(i - 1)};
    m_extractedRGB = m_settingRGBTable[0].RGBcolor;
  } else {
    for (int i = 0; i < SLIDE_RGB_COLOR_ITEM; ++i)
      m_settingRGBTable[i] = {gWsSlideHueTable[i], HueWidth(i)};
  }
  for (int b = 0; b < SLIDE_BRIGHTNESS_COLOR_ITEM; ++b)
    m_settingBrightnessTable[b] = {5 * b + SLIDE_SET_BRIGHTNESS_BASE, BrightnessWidth(b)};
  for (int a = 0; a < SLIDE_OPACITY_COLOR_ITEM; ++a)
    m_settingOpacityTable[a] = {SLIDE_SET_OPACITY_MAX - 5 * a, OpacityWidth(a)};
}

// ---- Values ----------------------------------------------------------------------------------

COLOR32 CWsSlideSetting::GetRGB() {
  const INT32 style = m_pWindow->GetWindowStyle();
  const int pos = m_pWindow->GetPos();
  if ((style & SLIDE_STYLE_SETTING_COLOR) != 0 && (style & SLIDE_STYLE_SETTING_INDICATOR) != 0) {
    static constexpr COLOR32 kIndicator[3] = {0xFFFFFF, 0x828282, 0x000000};
    return pos >= 0 && pos < 3 ? kIndicator[pos] : 0;
  }
  if ((style & SLIDE_STYLE_SETTING_COLOR) != 0 && (style & SLIDE_STYLE_SETTING_INDICATOR_BG) != 0)
    return pos == 0 ? 0xFFFFFF : 0;
  if (pos < m_pWindow->GetMinPos() || pos > m_pWindow->GetMaxPos() || pos < 0 ||
      pos > SLIDE_RGB_COLOR_ITEM)
    return 0;
  return m_settingRGBTable[pos].RGBcolor;
}

int CWsSlideSetting::GetBrightness() {
  int pos = m_pWindow->GetPos();
  if (pos < 0) pos = 0;
  if (pos > SLIDE_BRIGHTNESS_COLOR_ITEM - 1) pos = SLIDE_BRIGHTNESS_COLOR_ITEM - 1;
  return m_settingBrightnessTable[pos].brightness;
}

int CWsSlideSetting::GetOpacity() {
  if (!REQUIRE_TEXT((m_pWindow->GetWindowStyle() & SLIDE_STYLE_SETTING_OPACITY) != 0,
                    "(m_pWindow->GetWindowStyle() & SLIDE_STYLE_SETTING_OPACITY)"))
    return -1;
  int pos = m_pWindow->GetPos();
  if (pos < 0) pos = 0;
  if (pos > SLIDE_OPACITY_COLOR_ITEM - 1) pos = SLIDE_OPACITY_COLOR_ITEM - 1;
  return m_settingOpacityTable[pos].opacity;
}

COLOR32 CWsSlideSetting::GetRGBWithBrightness() {
  if (!REQUIRE_TEXT((m_pWindow->GetWindowStyle() & SLIDE_STYLE_SETTING_BRIGHTNESS) != 0,
                    "(m_pWindow->GetWindowStyle() & SLIDE_STYLE_SETTING_BRIGHTNESS)"))
    return (COLOR32)-1;
  return CWsStyleSetItem::GetRGB32ByBrightness(m_selectedRGB, GetBrightness());
}

int CWsSlideSetting::GetFont() {
  if (!REQUIRE_TEXT((m_pWindow->GetWindowStyle() & SLIDE_STYLE_SETTING_FONT) != 0,
                    "(m_pWindow->GetWindowStyle() & SLIDE_STYLE_SETTING_FONT)"))
    return -1;
  return 0;
}

BOOL CWsSlideSetting::SetRGB(COLOR32 colour) {
  const INT32 style = m_pWindow->GetWindowStyle();
  m_selectedRGB = colour;
  if ((style & SLIDE_STYLE_SETTING_COLOR) == 0) return FALSE;
  int pos = -1;
  if ((style & SLIDE_STYLE_SETTING_INDICATOR) != 0) {
    pos = colour == 0 ? 2 : colour == 0x828282 ? 1 : colour == 0xFFFFFF ? 0 : -1;
  } else if ((style & SLIDE_STYLE_SETTING_INDICATOR_BG) != 0) {
    pos = colour == 0 ? 1 : colour == 0xFFFFFF ? 0 : -1;
  } else {
    for (int i = 1; i < SLIDE_RGB_COLOR_ITEM && pos == -1; ++i)
      if (m_settingRGBTable[i].RGBcolor == colour) pos = i;
  }
  if (pos == -1) return FALSE;
  m_pWindow->SetPos(pos);
  return TRUE;
}

BOOL CWsSlideSetting::SetExtractedRGB(COLOR32 colour) {
  const INT32 style = m_pWindow->GetWindowStyle();
  if (!REQUIRE_TEXT((style & SLIDE_STYLE_SETTING_COLOR) != 0 &&
                        (style & SLIDE_STYLE_SETTING_EXTRACT_COLOR) != 0,
                    "( ( m_pWindow->GetWindowStyle() & SLIDE_STYLE_SETTING_COLOR ) && ( "
                    "m_pWindow->GetWindowStyle() & SLIDE_STYLE_SETTING_EXTRACT_COLOR ) )"))
    return -1;
  m_extractedRGB = colour;
  m_settingRGBTable[0].RGBcolor = colour;
  return TRUE;
}

// ---- Drawing ---------------------------------------------------------------------------------

int CWsSlideSetting::MarkerX(int x0, int from, int (*width)(const CWsSlideSetting*, int)) const {
  int x = x0;
  for (int i = from; i < m_pWindow->GetPos(); ++i) x += width(this, i);
  return x;
}

BOOL CWsSlideSetting::SetUpBackground(HGC hGC) {
  const BOOL bFocus = WsSlideIsScreenFocus(m_pWindow);
  const WmRect& r = m_pWindow->GetWindowRect();
  WsSlideClear(hGC, m_pWindow, m_pWindow->GetBgColor());
  if (bFocus) {
    WmSetBgColor(hGC, 0);
    WmDrawTransparentFilledRect(hGC, 0, 50, 0, 0, r.w, r.h);
  } else {
    WmSetBgOpacityLevel(hGC, m_pWindow->GetBgOpacityLevel(TRUE));
  }
  return bFocus;
}

void CWsSlideSetting::StripOrigin(int* pX0, int* pY0) const {
  const WmRect& r = m_pWindow->GetWindowRect();
  *pX0 = (r.w - WsGetShape(m_pWindow, WS_SHAOE_SLIDE_SETTING_COLOR_BG_WIDTH)) / 2;
  *pY0 = (r.h - WsGetShape(m_pWindow, WS_SHAOE_SLIDE_SETTING_COLOR_BG_HEIGHT)) / 2;
}

BOOL CWsSlideSetting::DrawArrowsAndMarker(HGC hGC, int x0, int markerX, int leftArrow,
                                          int rightArrow, int marker) {
  const BOOL bFocus = WsSlideIsScreenFocus(m_pWindow);
  Pictures p;
  if (!p.Load(0, leftArrow + (bFocus ? 1 : 0)) || !p.Load(1, rightArrow + (bFocus ? 1 : 0)) ||
      !p.Load(2, marker + (bFocus ? 1 : 0)))
    return FALSE;
  const int w = m_pWindow->GetWindowRect().w;
  const int y = WsGetShape(m_pWindow, WS_SHAPE_SLIDE_SETTING_COLOR_UP_MARGIN);
  WmDrawBitmap(hGC, x0 / 2, y, p.p[0]);
  WmDrawBitmap(hGC, w - x0 / 2 - p.p[1]->rectW, y, p.p[1]);
  WmDrawBitmap(hGC, markerX, y, p.p[2]);
  return TRUE;
}

BOOL CWsSettingColor::DrawProc(HGC hGC) {
  const INT32 style = m_pWindow->GetWindowStyle();
  const WmRect& r = m_pWindow->GetWindowRect();
  const BOOL bFocus = SetUpBackground(hGC);
  const int min = m_pWindow->GetMinPos(), pos = m_pWindow->GetPos();
  BOOL ok = TRUE;
  if ((style & SLIDE_STYLE_SETTING_ON_POPUP) != 0) {
    Pictures p;
    if (!p.Load(0, IDB_SETTING_POPUP_BAR) || !p.Load(1, IDB_SETTING_POPUP_LEFT) ||
        !p.Load(2, IDB_SETTING_POPUP_RIGHT) ||
        !p.Load(3, pos <= 1 ? IDB_SETTING_POPUP_MARKER_BW : IDB_SETTING_POPUP_MARKER)) {
      ok = FALSE;
    } else {
      const int x0 = (r.w - p.p[0]->rectW) / 2, y0 = (r.h - p.p[0]->rectH) / 2;
      WmDrawBitmap(hGC, x0, y0, p.p[0]);
      WmDrawBitmap(hGC, 0, 0, p.p[1]);
      WmDrawBitmap(hGC, r.w - p.p[2]->rectW, 0, p.p[2]);
      WmDrawBitmap(hGC, MarkerX(x0, min + 1, RgbWidth), pos == 1 ? 10 : 0, p.p[3]);
    }
  } else {
    const BOOL bIndicator = (style & SLIDE_STYLE_SETTING_INDICATOR) != 0;
    const BOOL bIndicatorBg = (style & SLIDE_STYLE_SETTING_INDICATOR_BG) != 0;
    const INT32 bar = bIndicator     ? IDB_SETTING_INDICATOR_BAR
                      : bIndicatorBg ? IDB_SETTING_INDICATOR_BG_BAR
                                     : IDB_SETTING_HUE_BAR;
    const INT32 marker = bIndicator     ? IDB_SETTING_INDICATOR_MARKER
                         : bIndicatorBg ? IDB_SETTING_INDICATOR_BG_MARKER
                                        : IDB_SETTING_COLOR_MARKER;
    Pictures p;
    if (!p.Load(0, bar) || !p.Load(1, marker + (bFocus ? 1 : 0))) {
      ok = FALSE;
    } else {
      const int x0 = (r.w - p.p[0]->rectW) / 2, y0 = (r.h - p.p[0]->rectH) / 2;
      if ((bIndicator || bIndicatorBg) && bFocus) {
        if (p.Load(2, IDB_SETTING_FRAME))
          WmDrawBitmap(hGC, x0 - 1, y0 - 1, p.p[2]);
        else
          ok = FALSE;
      }
      WmDrawBitmap(hGC, x0, y0, p.p[0]);
      int markerX = 0;
      if (bIndicator || bIndicatorBg) {
        markerX = x0 + (pos - min) * p.p[1]->rectW;
      } else if ((style & SLIDE_STYLE_SETTING_EXTRACT_COLOR) != 0) {
        // The extracted colour's slot left of the hues.
        WmDrawFilledRect(hGC, RGB32toRGB565(m_settingRGBTable[0].RGBcolor), x0 - 3, y0, 3,
                         SETTING_STRIP_HEIGHT);
        markerX = MarkerX(x0 - 3, min, RgbWidth);
      } else {
        markerX = MarkerX(x0, min, RgbWidth);
      }
      if (ok)
        ok = DrawArrowsAndMarker(hGC, x0, markerX, IDB_SETTING_LEFT, IDB_SETTING_RIGHT, marker);
    }
  }
  return ok;
}

BOOL CWsSettingBrightness::DrawProc(HGC hGC) {
  const INT32 style = m_pWindow->GetWindowStyle();
  const WmRect& r = m_pWindow->GetWindowRect();
  const BOOL bFocus = SetUpBackground(hGC);
  const int min = m_pWindow->GetMinPos(), pos = m_pWindow->GetPos();
  if ((style & SLIDE_STYLE_SETTING_INDICATOR) != 0) {
    Pictures p;
    if (!p.Load(0, IDB_SETTING_INDICATOR_BG_BAR) ||
        !p.Load(1, IDB_SETTING_INDICATOR_BG_MARKER + (bFocus ? 1 : 0))) {
      SysDebugPrintf(WS_CODE_ERR, "drawSettingBrightness: Bitmap Pointer is Null.\n");
      return FALSE;
    }
    const int x0 = (r.w - p.p[0]->rectW) / 2, y0 = (r.h - p.p[0]->rectH) / 2;
    if (bFocus && p.Load(2, IDB_SETTING_FRAME)) WmDrawBitmap(hGC, x0 - 1, y0 - 1, p.p[2]);
    WmDrawBitmap(hGC, x0, y0, p.p[0]);
    return DrawArrowsAndMarker(hGC, x0, x0 + (pos - min) * p.p[1]->rectW, IDB_SETTING_LEFT,
                               IDB_SETTING_RIGHT, IDB_SETTING_INDICATOR_BG_MARKER);
  }
  int x0 = 0, y0 = 0;
  StripOrigin(&x0, &y0);
  int x = x0;
  for (int b = 0; b < SLIDE_BRIGHTNESS_COLOR_ITEM; ++b) {
    const COLOR32 c = CWsStyleSetItem::GetRGB32ByBrightness(m_selectedRGB,
                                                            m_settingBrightnessTable[b].brightness);
    WmDrawFilledRect(hGC, RGB32toRGB555(c), x, y0, m_settingBrightnessTable[b].width,
                     SETTING_STRIP_HEIGHT);
    x += m_settingBrightnessTable[b].width;
  }
  if (!DrawArrowsAndMarker(hGC, x0, MarkerX(x0, min, BrightnessEntryWidth), IDB_SETTING_LEFT,
                           IDB_SETTING_RIGHT, IDB_SETTING_BRIGHTNESS_MARKER)) {
    SysDebugPrintf(WS_CODE_ERR, "drawSettingBrightness: Bitmap Pointer is Null.\n");
    return FALSE;
  }
  return TRUE;
}

BOOL CWsSettingOpacity::DrawProc(HGC hGC) {
  SetUpBackground(hGC);
  int x0 = 0, y0 = 0;
  StripOrigin(&x0, &y0);
  int x = x0;
  const COLOR c = RGB32toRGB565(m_selectedRGB);
  for (int a = 0; a < SLIDE_OPACITY_COLOR_ITEM; ++a) {
    WmDrawTransparentFilledRect(hGC, c, m_settingOpacityTable[a].opacity, x, y0,
                                m_settingOpacityTable[a].width, SETTING_STRIP_HEIGHT);
    x += m_settingOpacityTable[a].width;
  }
  return DrawArrowsAndMarker(hGC, x0, MarkerX(x0, m_pWindow->GetMinPos(), OpacityEntryWidth),
                             IDB_SETTING_LEFT, IDB_SETTING_RIGHT, IDB_SETTING_OPACITY_MARKER);
}

BOOL CWsSettingFont::DrawProc(HGC hGC) {
  const WmRect& r = m_pWindow->GetWindowRect();
  const BOOL bFocus = SetUpBackground(hGC);
  const int left = WsGetShape(m_pWindow, WS_SHAPE_SLIDE_SETTING_FONT_LEFT_MARGIN);
  const int up = WsGetShape(m_pWindow, WS_SHAPE_SLIDE_SETTING_FONT_UP_MARGIN);
  const int interval = WsGetShape(m_pWindow, WS_SHAPE_SLIDE_SETTING_FONT_INTERVAL);
  Pictures p;
  if (!p.Load(0, IDB_SETTING_FONT_SMALL) || !p.Load(1, IDB_SETTING_FONT_LARGE) ||
      !p.Load(2, IDB_SETTING_FONT_LEFT + (bFocus ? 1 : 0)) ||
      !p.Load(3, IDB_SETTING_FONT_RIGHT + (bFocus ? 1 : 0)))
    return FALSE;
  WmDrawBitmap(hGC, left, up, p.p[0]);
  WmDrawBitmap(hGC, left + interval, up, p.p[1]);
  const int side = (r.w - p.p[0]->rectW) / 4;
  WmDrawBitmap(hGC, side, up, p.p[2]);
  WmDrawBitmap(hGC, r.w - side - p.p[3]->rectW, up, p.p[3]);
  WmBitmap* pMarker =
      WsSlideLoadBitmap(NV_SETTING_FILE, IDB_SETTING_FONT_MARKER + (bFocus ? 1 : 0));
  if (pMarker == nullptr) return FALSE;
  WmDrawBitmap(hGC, left + m_pWindow->GetPos() * interval, up, pMarker);
  WsSlideFreeBitmap(pMarker);
  return TRUE;
}
