// The edit field's layout and drawing (CWsEditField.h): the borders of the
// window around the input box, the text and title rectangles, the colours
// per state, the base rectangle, the input-box frame, the title, the text
// scrolled so that the cursor stays visible, and the blinking cursor; the
// free-size style whose borders, font and rectangles follow the window's
// height; the rounded input box; and the Thai SARA AM setting of the text
// engine while a letter is composed.
//
// Relies on the widget conventions, the window core, the graphics core,
// the resource manager's window bitmaps, the NV manager and the text
// engine's UCS-2 functions.
#include <cstdio>
#include <cstring>

#include "CWsEditField.h"
#include "CWsMain.h"
#include "CWsPopupFunction.h"
#include "NvItemIds.h"
#include "NvMgr.h"
#include "RsrcMgr.h"
#include "WmGrpInterfaceCIF.h"
#include "wmtext/WmIme.h"
#include "wmtext/WmText.h"

namespace {

VEZU::CWmWindowManager* EfDrawMgr() { return VEZU::CWmWindowManager::GetInstance(); }

// The edit field's metrics (portrait 240 x 320 and landscape 320 x 240).
enum EfShape : int {
  EF_LEFT_MARGIN,
  EF_RIGHT_MARGIN,
  EF_TOP_MARGIN,
  EF_BOTTOM_MARGIN,
  EF_BASE_RECT_HEIGHT,
  EF_TEXT_LEFT_MARGIN,
  EF_TEXT_RIGHT_MARGIN,
  EF_TEXT_TOP_MARGIN,
  EF_TEXT_BOTTOM_MARGIN,
  EF_TITLE_MARGIN,
  EF_TITLE_BITMAP_TEXT_MARGIN,
  EF_TITLE_TEXT_LEFT_MARGIN,
  EF_TITLE_TEXT_RIGHT_MARGIN,
  EF_TITLE_TEXT_TOP_MARGIN,
  EF_INDEX_VERTICAL_LINE_WIDTH,
  EF_ON_POPUP_TEXT_LEFT_MARGIN,
  EF_ON_POPUP_TEXT_RIGHT_MARGIN,
  EF_ON_POPUP_TEXT_TOP_MARGIN,
  EF_ON_POPUP_TEXT_BOTTOM_MARGIN,
  EF_ON_POPUP_TITLE_TEXT_LEFT_MARGIN,
  EF_ON_POPUP_TITLE_TEXT_UP_MARGIN,
  EF_ON_POPUP_LEFT_MARGIN,
  EF_ON_POPUP_RIGHT_MARGIN,
  EF_ON_POPUP_BOTTOM_MARGIN,
  EF_ON_POPUP_TOP_MARGIN,
  EF_ON_POPUP_BASE_RECT_HEIGHT,
  EF_TITLE_MODE_BITMAP_WIDTH,
  EF_TITLE_DEFUALT_WIDTH,
  EF_SHAPE_COUNT,
};

constexpr int kEfShapes[EF_SHAPE_COUNT][2] = {
    {7, 7}, {9, 9}, {5, 5}, {9, 9}, {27, 27}, {6, 6},   {6, 6},   {6, 6},   {6, 6}, {1, 1},
    {7, 7}, {7, 7}, {6, 6}, {5, 5}, {2, 2},   {7, 7},   {6, 6},   {3, 3},   {3, 3}, {7, 7},
    {5, 5}, {7, 7}, {7, 7}, {4, 4}, {3, 3},   {36, 36}, {42, 42}, {60, 80},
};

constexpr INT32 kEfQwertyDoublePressFn = 8;  // engine QWERTY flag: FN pressed twice

BOOL EfLandscape() { return CWsLibGetScreenWidth(SCREEN_0) > CWsLibGetScreenHeight(SCREEN_0); }

int EfShapeOf(int id) { return kEfShapes[id][EfLandscape() ? 1 : 0]; }

// The nine colours of a state, then the three popup variants of the
// focused state.
struct EfColorSet {
  COLOR borderBg, borderLine, titleText, inputBoxBg, inputBoxLine, lineTop, lineMiddle, lineBottom,
      inputText;
};

constexpr EfColorSet kEfFocus = {0xFFFF, 0x8410, 0x0000, 0xFFFF, 0x3A6B,
                                 0x3A6B, 0x8C71, 0xC618, 0x0000};
constexpr EfColorSet kEfNoFocus = {0xFFFF, 0xC618, 0xDEFB, 0xF7BE, 0x9CF3,
                                   0x9CF3, 0xC618, 0xDEFB, 0x2104};
constexpr EfColorSet kEfDisable = {0xFFFF, 0xC618, 0x8410, 0xE71C, 0xBDF7,
                                   0xBDF7, 0xC618, 0xDEFB, 0x8410};
constexpr EfColorSet kEfSelect = {0xFFFF, 0x8410, 0x0000, 0xCE7F, 0x3A6B,
                                  0x3A6B, 0x8C71, 0xC618, 0x0000};
constexpr COLOR kEfFocusBorderBgPopup = 0xEF7D;
constexpr COLOR kEfFocusInputBoxBgPopup = 0xFFFF;
constexpr COLOR kEfFocusInputTextPopup = 0x0000;

WsEditFieldColorInfo EfInfo(const EfColorSet& s) {
  WsEditFieldColorInfo c = {};
  c.borderBg = s.borderBg;
  c.borderLine = s.borderLine;
  c.titleText = s.titleText;
  c.inputBoxBg = s.inputBoxBg;
  c.inputBoxLine = s.inputBoxLine;
  c.inputBoxLine_Top = s.lineTop;
  c.inputBoxLine_Middle = s.lineMiddle;
  c.inputBoxLine_Bottom = s.lineBottom;
  c.inputText = s.inputText;
  c.borderBgOpacity = c.inputBoxBgOpacity = c.titleTextOpacity = c.inputTextOpacity = 100;
  return c;
}

// Frame bitmap ids in the order top-left, top, top-right, left, right,
// bottom-left, bottom, bottom-right.
constexpr INT32 kEfFramePopup[8] = {54, 58, 55, 59, 60, 56, 61, 57};
constexpr INT32 kEfFramePortrait[8] = {5, 7, 9, 11, 13, 15, 17, 19};
constexpr INT32 kEfFramePortrait3[8] = {62, 64, 66, 68, 70, 72, 74, 76};
constexpr INT32 kEfFrameLandscape[8] = {21, 25, 22, 26, 27, 23, 28, 24};
constexpr INT32 kEfFrameLandscape3[8] = {78, 82, 79, 83, 84, 80, 85, 81};
constexpr INT32 kEfFrameDisabled[8] = {6, 8, 10, 12, 14, 16, 18, 20};
constexpr INT32 kEfFrameDisabled3[8] = {63, 65, 67, 69, 71, 73, 75, 77};

BOOL EfTheme3() { return NvGetInt(NV_SI_MY_THEME_STYLE) == 3; }

// Frames r of the GC with the eight pieces of the window bitmap file, the
// interior cleared with `bg`: edges tiled along the sides, corners last.
// FALSE (nothing drawn) when a piece cannot be loaded; the pieces are
// freed again after drawing.
BOOL EfDrawFrameBitmaps(HGC hGC, const WmRect& r, const INT32 (&ids)[8], COLOR bg) {
  char path[NV_STR_LEN_MAX + 1] = {};
  NvGetString(NV_SI_WINSET_EDITPAGE_BITMAP_FILE, path);
  WmBitmap* pb[8] = {};
  BOOL ok = path[0] != '\0';
  for (int i = 0; ok && i < 8; i++) {
    pb[i] = _RsrcLoadWindowBitmap(path, ids[i]);
    ok = pb[i] != nullptr;
  }
  if (ok) {
    const int cw = pb[0]->rectW, ch = pb[0]->rectH;
    WmDrawFilledRect(hGC, bg, r.x + cw, r.y + ch, r.w - 2 * cw, r.h - 2 * ch);
    for (int x = cw; x < r.w - pb[2]->rectW; x++) {
      WmDrawBitmap(hGC, r.x + x, r.y, pb[1]);
      WmDrawBitmap(hGC, r.x + x, r.y + r.h - pb[6]->rectH, pb[6]);
    }
    for (int y = ch; y < r.h - pb[5]->rectH; y++) {
      WmDrawBitmap(hGC, r.x, r.y + y, pb[3]);
      WmDrawBitmap(hGC, r.x + r.w - pb[4]->rectW, r.y + y, pb[4]);
    }
    WmDrawBitmap(hGC, r.x, r.y, pb[0]);
    WmDrawBitmap(hGC, r.x + r.w - pb[2]->rectW, r.y, pb[2]);
    WmDrawBitmap(hGC, r.x, r.y + r.h - pb[5]->rectH, pb[5]);
    WmDrawBitmap(hGC, r.x + r.w - pb[7]->rectW, r.y + r.h - pb[7]->rectH, pb[7]);
  }
  for (WmBitmap* p : pb)
    if (p != nullptr) RsrcFreeBitmap(p);
  return ok;
}

}  // namespace

BOOL CWsEditField::Initialize(INT32 style, const WmRect& rect) {
  m_hWin = GetHandle();
  const BOOL bTouch = EfDrawMgr()->IsTouchScreen();
  m_inputType = bTouch && EfLandscape() ? EDIT_INPUTTYPE_HARD_QWERTY : EDIT_INPUTTYPE_NORMAL;
  SetWindowStyle(style);
  SetBorderType(1);
  SetWindowRect(rect);
  m_letterMode = EDIT_LETTERMODE_SHIFT;
  EnableIndicator(TRUE);
  SetIndicatorChanged(TRUE);
  if ((style & EDITFIELD_STYLE_TITLE_AUTOROTATE) != 0)
    m_titleWidth = EfShapeOf(EF_TITLE_DEFUALT_WIDTH);
  m_hTitleFont = (style & EDITFIELD_STYLE_FREE_SIZE) != 0 ? 17 : WsGetFont(this, WS_FONT_POPUP);
  if ((style & EDITFIELD_STYLE_NOCURSOR) != 0) {
    // A display-only numeric field.
    m_category = 0x20;
    m_inputMode = EDIT_INPUTMODE_NUMERIC;
  }
  m_line.limit = WS_EDITFIELD_TEXT_MAX;
  RecomputeRemain();
  return TRUE;
}

BOOL CWsEditField::InitColorInfo() {
  const BOOL bPopup = IsPopupStyle();
  m_fieldColor[EDITFIELD_STATE_FOCUSED] = EfInfo(kEfFocus);
  m_fieldColor[EDITFIELD_STATE_NOFOCUSED] = EfInfo(kEfNoFocus);
  m_fieldColor[EDITFIELD_STATE_DISABLED] = EfInfo(kEfDisable);
  m_fieldColor[EDITFIELD_STATE_SELECTED] = EfInfo(kEfSelect);
  // The configured colours where the colour table carries them.
  m_fieldColor[EDITFIELD_STATE_FOCUSED].borderBg =
      WsGetColor(this, WS_COLOR_EDITFIELD_FOCUS_BORDER_BG);
  m_fieldColor[EDITFIELD_STATE_NOFOCUSED].borderBg =
      WsGetColor(this, WS_COLOR_EDITFIELD_NOFOCUS_BORDER_BG);
  m_fieldColor[EDITFIELD_STATE_FOCUSED].inputBoxLine_Top =
      WsGetColor(this, WS_COLOR_EDITFIELD_FOCUS_INPUTBOX_LINE_TOP);
  if (bPopup) {
    for (int s = EDITFIELD_STATE_FOCUSED; s <= EDITFIELD_STATE_DISABLED; s++)
      m_fieldColor[s].borderBg = kEfFocusBorderBgPopup;
    for (int s = EDITFIELD_STATE_FOCUSED; s <= EDITFIELD_STATE_NOFOCUSED; s++) {
      m_fieldColor[s].inputBoxBg = kEfFocusInputBoxBgPopup;
      m_fieldColor[s].inputText = kEfFocusInputTextPopup;
      m_fieldColor[s].titleText = kEfFocus.titleText;
    }
  } else if (!EfLandscape()) {
    // Portrait: the focused field keeps the unfocused frame colours and
    // only the title takes the focused colour.
    WsEditFieldColorInfo& f = m_fieldColor[EDITFIELD_STATE_FOCUSED];
    const WsEditFieldColorInfo& n = m_fieldColor[EDITFIELD_STATE_NOFOCUSED];
    const COLOR title = f.titleText;
    f = n;
    f.titleText = title;
  }
  if (m_bSetAppColor) m_fieldColor[EDITFIELD_STATE_FOCUSED].borderBg = m_borderColor;
  SetBgColor(m_fieldColor[EDITFIELD_STATE_FOCUSED].inputBoxBg);
  SetFgColor(m_fieldColor[EDITFIELD_STATE_FOCUSED].inputText);
  return TRUE;
}

BOOL CWsEditField::Resize() {
  if ((GetWindowStyle() & EDITFIELD_STYLE_FREE_SIZE) != 0) {
    if (!SetFreeSizeStyleClientRect() || !SetFreeSizeStyleInitialRect()) return FALSE;
  } else if (!SetEditClientRect() || !SetEditInitialRect()) {
    return FALSE;
  }
  if (m_bInit) m_bResizedField = TRUE;
  if (!m_bColorByUser) InitColorInfo();
  ResizeTitleWidth();
  return TRUE;
}

INT32 CWsEditField::TitleWidth() {
  if (m_titleWidth != -1) return m_titleWidth;
  INT32 w = 0, h = 0;
  if (m_mszTitleText[0] != 0) WmGetTextExtent(TitleFont(), m_mszTitleText, &w, &h);
  return w;
}

int CWsEditField::TitleBitmapPart(INT32 titleWidth) const {
  if (m_pbmNormal == nullptr) return 0;
  return m_pbmNormal->rectW + m_ptNormal.x +
         (titleWidth > 0 ? EfShapeOf(EF_TITLE_BITMAP_TEXT_MARGIN) : 0);
}

BOOL CWsEditField::SetEditClientRect() {
  const INT32 s = GetWindowStyle();
  const INT32 titleWidth = TitleWidth();
  const int bitmapPart = TitleBitmapPart(titleWidth);
  const int L = EfShapeOf(EF_LEFT_MARGIN), R = EfShapeOf(EF_RIGHT_MARGIN);
  const int T = EfShapeOf(EF_TOP_MARGIN), B = EfShapeOf(EF_BOTTOM_MARGIN);
  const int PL = EfShapeOf(EF_ON_POPUP_LEFT_MARGIN), PR = EfShapeOf(EF_ON_POPUP_RIGHT_MARGIN);
  const int PT = EfShapeOf(EF_ON_POPUP_TOP_MARGIN), PB = EfShapeOf(EF_ON_POPUP_BOTTOM_MARGIN);
  const BOOL bKeypad = IsLinkedToVirtualKeyPad();
  int l = L, r = R, t = T, b = B;
  if ((s & EDITFIELD_STYLE_TITLE_AUTOROTATE) != 0) {
    if (EfLandscape()) {
      l = titleWidth + 2 * L;
    } else if (bKeypad) {
      t = EfShapeOf(EF_BASE_RECT_HEIGHT) + 2;
      b = 6;
    } else {
      t = EfShapeOf(EF_BASE_RECT_HEIGHT) + T;
    }
  } else if ((s & EDITFIELD_STYLE_TITLE_LEFT) != 0) {
    l = bitmapPart + titleWidth + 2 * L;
  } else if ((s & EDITFIELD_STYLE_TITLE_TOP) != 0) {
    if (bKeypad) {
      t = EfShapeOf(EF_BASE_RECT_HEIGHT) + 2;
      b = 6;
    } else {
      t = EfShapeOf(EF_BASE_RECT_HEIGHT) + T;
    }
  } else if ((s & EDITFIELD_STYLE_POPUP_NORMAL) != 0 ||
             ((s & EDITFIELD_STYLE_NORMAL) != 0 && (s & EDITFIELD_STYLE_POPUP) != 0)) {
    l = PL, r = PR, t = PT, b = PB;
  } else if ((s & EDITFIELD_STYLE_POPUP_TITLE_LEFT) != 0) {
    l = bitmapPart + titleWidth + 2 * PL, r = PR, t = PT, b = PB;
  } else if ((s & EDITFIELD_STYLE_POPUP_TITLE_TOP) != 0) {
    l = PL, r = PR, t = EfShapeOf(EF_ON_POPUP_BASE_RECT_HEIGHT) + PT, b = PB;
  } else if ((s & EDITFIELD_STYLE_THIN_BORDER) != 0) {
    l = r = t = b = 1;
  } else if ((s & (EDITFIELD_STYLE_BROWSER | EDITFIELD_STYLE_INPUTBOX_ONLY |
                   EDITFIELD_STYLE_INPUTBOX)) != 0) {
    l = r = t = b = 0;
  }
  // A title wider than the window still leaves one column of input box.
  const int width = GetWindowRect().w;
  if (l + r >= width) l = width - r - 1 > 0 ? width - r - 1 : 0;
  SetLeftBorder(l);
  SetRightBorder(r);
  SetTopBorder(t);
  SetBottomBorder(b);
  SetFont(WsGetFont(this, IsPopupStyle() ? WS_FONT_POPUP : WS_FONT_POPUP));
  AdjustAbsClientRect();
  return TRUE;
}

BOOL CWsEditField::SetEditInitialRect() {
  const INT32 s = GetWindowStyle();
  const WmRect c = GetClientRect();
  const WmRect w = GetWindowRect();
  const int TL = EfShapeOf(EF_TEXT_LEFT_MARGIN), TR = EfShapeOf(EF_TEXT_RIGHT_MARGIN);
  const int TT = EfShapeOf(EF_TEXT_TOP_MARGIN), TB = EfShapeOf(EF_TEXT_BOTTOM_MARGIN);
  const WmRect normal = {c.x + TL, c.y + TT, c.w - TL - TR, c.h - TT - TB};
  const int PTL = EfShapeOf(EF_ON_POPUP_TEXT_LEFT_MARGIN);
  const int PTR = EfShapeOf(EF_ON_POPUP_TEXT_RIGHT_MARGIN);
  const int PTT = EfShapeOf(EF_ON_POPUP_TEXT_TOP_MARGIN);
  const int PTB = EfShapeOf(EF_ON_POPUP_TEXT_BOTTOM_MARGIN);
  const WmRect popup = {c.x + PTL, c.y + PTT, c.w - PTL - PTR, c.h - PTT - PTB};
  const WmRect thin = {c.x + TL, c.y + 1, c.w - TL - TR, c.h - 2};
  const WmRect inset = {c.x + 1, c.y + 1, c.w - 2, c.h - 2};
  const int b = m_pbmNormal != nullptr
                    ? EfShapeOf(EF_TITLE_BITMAP_TEXT_MARGIN) + m_ptNormal.x + m_pbmNormal->rectW
                    : 0;
  auto top = [&] {
    WmRect t;
    t.x = b + EfShapeOf(EF_TITLE_TEXT_LEFT_MARGIN);
    t.y = EfShapeOf(EF_TITLE_TEXT_TOP_MARGIN);
    t.w = w.w - t.x - EfShapeOf(EF_TITLE_TEXT_RIGHT_MARGIN);
    t.h = w.h - t.y - c.h - EfShapeOf(EF_BOTTOM_MARGIN);
    return t;
  };
  auto left = [&] {
    WmRect t;
    t.x = b + EfShapeOf(EF_TITLE_TEXT_LEFT_MARGIN);
    t.y = EfShapeOf(EF_TITLE_TEXT_TOP_MARGIN);
    t.w = w.w - c.w - t.x - EfShapeOf(EF_TITLE_TEXT_LEFT_MARGIN) - EfShapeOf(EF_RIGHT_MARGIN);
    t.h = w.h - EfShapeOf(EF_TITLE_TEXT_TOP_MARGIN) - EfShapeOf(EF_BOTTOM_MARGIN);
    return t;
  };
  const int PTTL = EfShapeOf(EF_ON_POPUP_TITLE_TEXT_LEFT_MARGIN);
  const int PTUP = EfShapeOf(EF_ON_POPUP_TITLE_TEXT_UP_MARGIN);
  const int PB = EfShapeOf(EF_ON_POPUP_BOTTOM_MARGIN);
  if ((s & EDITFIELD_STYLE_TITLE_AUTOROTATE) != 0) {
    m_textRect = normal;
    m_titleRect = EfLandscape() ? left() : top();
  } else if ((s & EDITFIELD_STYLE_TITLE_TOP) != 0) {
    m_textRect = normal;
    m_titleRect = top();
  } else if ((s & EDITFIELD_STYLE_TITLE_LEFT) != 0) {
    m_textRect = normal;
    m_titleRect = left();
  } else if ((s & EDITFIELD_STYLE_POPUP_NORMAL) != 0 ||
             ((s & EDITFIELD_STYLE_NORMAL) != 0 && (s & EDITFIELD_STYLE_POPUP) != 0)) {
    m_textRect = (s & EDITFIELD_STYLE_INPUTBOX_ONLY) != 0 ? c
                 : (s & EDITFIELD_STYLE_THIN_BORDER) != 0 ? thin
                                                          : popup;
  } else if ((s & EDITFIELD_STYLE_POPUP_TITLE_TOP) != 0) {
    m_textRect = popup;
    m_titleRect.x = b + PTTL;
    m_titleRect.y = PTUP;
    m_titleRect.w = w.w - m_titleRect.x - PTTL;
    m_titleRect.h = w.h - m_titleRect.y - c.h - PB;
  } else if ((s & EDITFIELD_STYLE_POPUP_TITLE_LEFT) != 0) {
    m_textRect = popup;
    m_titleRect.x = b + PTTL;
    m_titleRect.y = PTUP;
    m_titleRect.w = w.w - c.w - m_titleRect.x - PTTL - EfShapeOf(EF_ON_POPUP_RIGHT_MARGIN);
    m_titleRect.h = w.h - PTUP - PB;
  } else {
    m_textRect = (s & EDITFIELD_STYLE_INPUTBOX_ONLY) != 0 ? c
                 : (s & EDITFIELD_STYLE_THIN_BORDER) != 0 ? thin
                 : (s & EDITFIELD_STYLE_BROWSER) != 0     ? inset
                                                          : normal;
  }
  return TRUE;
}

BOOL CWsEditField::SetFreeSizeStyleFont(int h) {
  // The series the fonts are made in: every fourth up to 17, every third
  // up to 29, then every second.
  static const HFNT kSeries[] = {1, 5, 9, 13, 17, 20, 23, 26, 29, 31, 33};
  for (HFNT hFont : kSeries) {
    const INT32 fh = WmGetFontMaxHeight(hFont);
    // A handle the font table does not hold is no font to set.
    if (fh <= 0) continue;
    if (fh >= h - 2) break;
    SetFont(hFont);
  }
  return TRUE;
}

BOOL CWsEditField::SetFreeSizeStyleClientRect() {
  const INT32 s = GetWindowStyle();
  const int H = GetWindowRect().h;
  const int L = EfShapeOf(EF_LEFT_MARGIN), R = EfShapeOf(EF_RIGHT_MARGIN);
  const int PL = EfShapeOf(EF_ON_POPUP_LEFT_MARGIN), PR = EfShapeOf(EF_ON_POPUP_RIGHT_MARGIN);
  int l = L, r = R, t = 0, b = 0;
  if ((s & (EDITFIELD_STYLE_TITLE_TOP | EDITFIELD_STYLE_POPUP_TITLE_TOP)) != 0) {
    // The title takes the upper half; the box the lower, its font a sixth
    // smaller than the half.
    const int half = (H + 1) / 2;
    const int d = half / 6;
    SetFreeSizeStyleFont(half - d);
    t = H / 2 + d / 2;
    b = (d + 1) / 2;
    if ((s & EDITFIELD_STYLE_TITLE_TOP) != 0) {
      l = PL;
      r = PR;
    }
  } else if ((s & (EDITFIELD_STYLE_THIN_BORDER | EDITFIELD_STYLE_BROWSER |
                   EDITFIELD_STYLE_INPUTBOX)) != 0) {
    SetFreeSizeStyleFont(H);
    l = r = t = b = 0;
  } else {
    SetFreeSizeStyleFont(H - H / 6);
    t = b = H / 12 + (H / 6) % 2;
    // The title, in the window font, stands left of the box.
    const INT32 titleWidth = TitleWidth();
    const int bitmapPart = TitleBitmapPart(titleWidth);
    if ((s & EDITFIELD_STYLE_TITLE_LEFT) != 0) {
      l = bitmapPart + titleWidth + 2 * L;
    } else if ((s & EDITFIELD_STYLE_POPUP_TITLE_LEFT) != 0) {
      l = bitmapPart + titleWidth + 2 * PL;
      r = PR;
    } else if ((s & EDITFIELD_STYLE_POPUP_NORMAL) != 0) {
      l = PL;
      r = PR;
    }
  }
  // A title wider than the window still leaves one column of input box.
  const int width = GetWindowRect().w;
  if (l + r >= width) l = width - r - 1 > 0 ? width - r - 1 : 0;
  SetLeftBorder(l);
  SetRightBorder(r);
  SetTopBorder(t);
  SetBottomBorder(b);
  SetBgColor(m_fieldColor[EDITFIELD_STATE_FOCUSED].inputBoxBg);
  SetFgColor(m_fieldColor[EDITFIELD_STATE_FOCUSED].inputText);
  AdjustAbsClientRect();
  return TRUE;
}

BOOL CWsEditField::SetFreeSizeStyleInitialRect() {
  const INT32 s = GetWindowStyle();
  const WmRect c = GetClientRect();
  const WmRect w = GetWindowRect();
  const int H = w.h;
  const BOOL bPopup = IsPopupStyle();
  const int tl = bPopup ? EfShapeOf(EF_ON_POPUP_TEXT_LEFT_MARGIN) : EfShapeOf(EF_TEXT_LEFT_MARGIN);
  const int tr =
      bPopup ? EfShapeOf(EF_ON_POPUP_TEXT_RIGHT_MARGIN) : EfShapeOf(EF_TEXT_RIGHT_MARGIN);
  if ((s & EDITFIELD_STYLE_INPUTBOX_ONLY) != 0)
    m_textRect = c;
  else if ((s & EDITFIELD_STYLE_BROWSER) != 0)
    m_textRect = {c.x + 1, c.y + 1, c.w - 2, c.h - 2};
  else
    m_textRect = {c.x + tl, c.y + 2, c.w - tl - tr, c.h - 3};
  // The title, in the window font, is one line of it high.
  const int fh = WmGetFontMaxHeight(TextFont());
  const int bm = m_pbmNormal != nullptr
                     ? EfShapeOf(EF_TITLE_BITMAP_TEXT_MARGIN) + m_ptNormal.x + m_pbmNormal->rectW
                     : 0;
  const int TTL = EfShapeOf(EF_TITLE_TEXT_LEFT_MARGIN);
  const int PTTL = EfShapeOf(EF_ON_POPUP_TITLE_TEXT_LEFT_MARGIN);
  // Centred in the upper half (rounded up), or at the box's own margin.
  const int topY = H / 2 - fh >= 0 ? (H / 2 - fh + 1) / 2 : (H / 2 - fh) / 2;
  const int leftY = H / 12 + (H / 6) % 2;
  WmRect& t = m_titleRect;
  if ((s & EDITFIELD_STYLE_TITLE_TOP) != 0) {
    t.x = bm + TTL;
    t.y = topY;
    t.w = w.w - t.x - EfShapeOf(EF_TITLE_TEXT_RIGHT_MARGIN);
    t.h = fh + 1;
  } else if ((s & EDITFIELD_STYLE_POPUP_TITLE_TOP) != 0) {
    t.x = bm + PTTL;
    t.y = topY;
    t.w = w.w - t.x - PTTL;
    t.h = fh + 1;
  } else if ((s & EDITFIELD_STYLE_TITLE_LEFT) != 0) {
    t.x = bm + TTL;
    t.y = leftY;
    t.w = w.w - c.w - t.x - TTL - EfShapeOf(EF_RIGHT_MARGIN);
    t.h = fh + 1;
  } else if ((s & EDITFIELD_STYLE_POPUP_TITLE_LEFT) != 0) {
    t.x = bm + PTTL;
    t.y = leftY;
    t.w = w.w - c.w - t.x - PTTL - EfShapeOf(EF_ON_POPUP_RIGHT_MARGIN);
    t.h = fh + 1;
  }
  return TRUE;
}

BOOL CWsEditField::DrawRoundInputRect(HGC hGC, int x, int y, int w, int h) {
  if (w < 2 || h < 2) return FALSE;
  const BOOL bEnabled = GetEnable();
  const WmRect r = {x, y, w, h};
  const WsEditFieldColorInfo& c =
      m_fieldColor[bEnabled ? EDITFIELD_STATE_FOCUSED : EDITFIELD_STATE_DISABLED];
  return EfDrawFrameBitmaps(hGC, r, bEnabled ? kEfFramePortrait : kEfFrameDisabled, c.inputBoxBg);
}

BOOL CWsEditField::ResizeTitleWidth() {
  // The editor half reads the rectangles under its own names.
  m_dspTextRect = m_textRect;
  m_dspTitleRect = m_titleRect;
  UpdateTextObject();
  const INT32 s = GetWindowStyle();
  if ((s & (EDITFIELD_STYLE_TITLE_TOP | EDITFIELD_STYLE_POPUP_TITLE_TOP)) == 0) return FALSE;
  if ((s & EDITFIELD_STYLE_DRAW_MODE) != 0 && m_mszTitleText[0] != 0)
    m_titleRect.w -= EfShapeOf(EF_TITLE_MODE_BITMAP_WIDTH) +
                     2 * EfShapeOf(EF_INDEX_VERTICAL_LINE_WIDTH) +
                     EfShapeOf(EF_TITLE_TEXT_RIGHT_MARGIN);
  m_dspTitleRect = m_titleRect;
  return TRUE;
}

BOOL CWsEditField::InitBeforeFirstDrawing() {
  if ((GetWindowStyle() & EDITFIELD_STYLE_FILENAME) != 0) m_inputOption = EDIT_INPUTOPTION_FILENAME;
  if (m_line.length == 0 && m_pmszInitData != nullptr) {
    // Text given to the editor half before the first drawing.
    InsertAtCursor(m_pmszInitData, WmStrlen(m_pmszInitData));
    if (m_initCursorPos >= 0 && m_initCursorPos <= m_line.length) m_line.cursor = m_initCursorPos;
  }
  m_bInit = TRUE;
  if (m_pImeState != nullptr) {
    // The editor's engine takes the field's buffer as its own.
    char lang[EDIT_LANGUAGE_CODE_MAX + 1] = {};
    GetLanguage(lang);
    WmImeInit(m_pImeState, ConvertImeInputMode(m_inputMode), ConvertImeInputType(m_inputType), lang,
              m_line.limit, m_line.text);
  }
  if (m_pmszInitText != nullptr) {
    MemFree(m_pmszInitText);
    m_pmszInitText = nullptr;
  }
  if (m_line.cursor > m_line.length) m_line.cursor = m_line.length;
  RebuildDisplayText();
  ScrollToCursor();
  ResizeTitleWidth();
  return TRUE;
}

void CWsEditField::ScrollToCursor() {
  // Keeps the cursor inside the text rectangle: the display text scrolls
  // left when the cursor passes the right edge and back when it passes the
  // left one.
  const MCHAR* text = GetDisplayText();
  const int index = m_pHypenatedData != nullptr ? GetHyphenCursorPos(m_line.cursor) : m_line.cursor;
  INT32 x = 0, h = 0;
  if (index > 0) WmGetTextExtentN(TextFont(), text, index, &x, &h);
  const int width = m_textRect.w - 2;
  if (x - m_textScrollX > width) m_textScrollX = x - width;
  if (x < m_textScrollX) m_textScrollX = x;
  if (m_textScrollX < 0) m_textScrollX = 0;
  UpdateTextObject();
}

void CWsEditField::UpdateTextObject() {
  // The editor's text object holds what the field shows, laid out on one
  // line from the scrolled start of the text rectangle, with its cursor
  // index at the field's display cursor: readers of the editor (the word
  // completion window placing itself at the cursor) take the cursor
  // rectangle from it.
  if (!m_bInit) return;
  const MCHAR* text = GetDisplayText();
  const int n = WmStrlen(text);
  if (m_hText == -1 || m_hText == 0 || !WmTextIsValid(m_hText)) {
    m_hText = WmTextCreate(text, n, 0);
    if (m_hText == -1) return;
    WmTextSetWrap(m_hText, WM_WRAP_NONE);
  } else {
    WmTextInit(m_hText, text, n, 0);
  }
  WmTextSetFont(m_hText, TextFont());
  const WmRect r = {m_textRect.x - m_textScrollX, m_textRect.y, m_textRect.w + m_textScrollX,
                    m_textRect.h};
  WmTextSetRect(m_hText, &r);
  const int index = m_pHypenatedData != nullptr ? GetHyphenCursorPos(m_line.cursor) : m_line.cursor;
  WmTextSetCurIndex(m_hText, index > n ? n : index);
}

HFNT CWsEditField::TextFont() {
  const HFNT h = GetFont();
  return WmGetFontMaxHeight(h) > 0 ? h : WmGetDefaultFont();
}

HFNT CWsEditField::TitleFont() {
  if ((GetWindowStyle() & EDITFIELD_STYLE_FREE_SIZE) != 0) return TextFont();
  return WmGetFontMaxHeight(m_hTitleFont) > 0 ? m_hTitleFont : WmGetDefaultFont();
}

int CWsEditField::CharIndexAtX(int x) {
  // The character boundary nearest to x (relative to the text rectangle).
  const MCHAR* text = GetDisplayText();
  const int len = WmStrlen(text);
  const int target = x + m_textScrollX;
  int prev = 0;
  for (int i = 1; i <= len; i++) {
    INT32 w = 0, h = 0;
    WmGetTextExtentN(TextFont(), text, i, &w, &h);
    if (target < (prev + w) / 2 + ((prev + w) % 2)) return i - 1;
    prev = w;
  }
  return len;
}

void CWsEditField::Redraw() {
  if (!m_bInit) return;
  const HWIN hWin = GetHandle();
  if (!EfDrawMgr()->IsWindowValid(hWin)) return;
  EfDrawMgr()->_DrawWindow(hWin, FALSE, __FILE__, __LINE__);
  EfDrawMgr()->ShowWindow(hWin);
}

BOOL CWsEditField::DrawBorder(HGC hGC) {
  const INT32 s = GetWindowStyle();
  const BOOL bFocused = IsFocused();
  const BOOL bEnabled = GetEnable();
  const WmRect w = GetWindowRect();
  const WmRect c = GetClientRect();
  if ((s & EDITFIELD_STYLE_INPUTBOX) == 0) {
    // The base rectangle over the whole window.
    const BOOL bFocusLook = (s & EDITFIELD_STYLE_NO_BACKGROUND) == 0 &&
                            (bFocused || (s & EDITFIELD_STYLE_NOFOCUS_DRAWBORDER) != 0);
    const WsEditFieldColorInfo& base =
        m_fieldColor[bFocusLook ? EDITFIELD_STATE_FOCUSED : EDITFIELD_STATE_NOFOCUSED];
    WmDrawFilledRect(hGC, base.borderBg, 0, 0, w.w, w.h);
    const BOOL bPlain = (s & (EDITFIELD_STYLE_LABEL_NORMAL | EDITFIELD_STYLE_THIN_BORDER |
                              EDITFIELD_STYLE_INPUTBOX_ONLY)) != 0;
    if (!bPlain) {
      if (bFocusLook && (s & EDITFIELD_STYLE_NO_BORDER) == 0) {
        WmSetFgColor(hGC, base.borderLine);
        const BOOL bKeys = !EfDrawMgr()->IsTouchScreen();
        if (bKeys && m_drawLine.bDrawFocusTopLine) WmDrawLine(hGC, 0, 0, w.w - 1, 0);
        if (bKeys && m_drawLine.bDrawFocusLeftLine) WmDrawLine(hGC, 0, 0, 0, w.h - 1);
        if (bKeys && m_drawLine.bDrawFocusRightLine) WmDrawLine(hGC, w.w - 1, 0, w.w - 1, w.h - 1);
        if (m_drawLine.bDrawFocusBottomLine) WmDrawLine(hGC, 0, w.h - 1, w.w - 1, w.h - 1);
      } else if (!bFocusLook && m_drawLine.bDrawUnFocusBottomLine) {
        WmSetFgColor(hGC, base.borderLine);
        WmDrawLine(hGC, 0, w.h - 1, w.w - 1, w.h - 1);
      }
    }
  }
  if ((s & EDITFIELD_STYLE_TITLES) != 0) DrawTitleText(hGC);
  // The input box: its interior in the state's box colour, framed.
  const int state = !bEnabled ? EDITFIELD_STATE_DISABLED
                    : (bFocused || (s & EDITFIELD_STYLE_NOFOCUS_DRAWBORDER) != 0)
                        ? EDITFIELD_STATE_FOCUSED
                        : EDITFIELD_STATE_NOFOCUSED;
  const WsEditFieldColorInfo& box = m_fieldColor[state];
  WmDrawFilledRect(hGC, box.inputBoxBg, c.x, c.y, c.w, c.h);
  const BOOL bFrame =
      (s & (EDITFIELD_STYLE_INPUTBOX_ONLY | EDITFIELD_STYLE_NO_BORDER)) == 0 &&
      !(state == EDITFIELD_STATE_NOFOCUSED && (s & EDITFIELD_STYLE_OWNER_REMAINLEN_CB) != 0);
  // The frame pieces of the state: the popup set for popup-styled fields,
  // else the landscape (focused) or portrait set, or the disabled set;
  // theme 3 has its own pieces.
  const BOOL bTheme3 = EfTheme3();
  const INT32(*ids)[8] = &kEfFrameDisabled;
  if (IsPopupStyle() && bEnabled)
    ids = &kEfFramePopup;
  else if (state == EDITFIELD_STATE_DISABLED)
    ids = bTheme3 ? &kEfFrameDisabled3 : &kEfFrameDisabled;
  else if (state == EDITFIELD_STATE_FOCUSED && EfLandscape())
    ids = bTheme3 ? &kEfFrameLandscape3 : &kEfFrameLandscape;
  else
    ids = bTheme3 ? &kEfFramePortrait3 : &kEfFramePortrait;
  if (bFrame && c.w > 1 && c.h > 1 && EfDrawFrameBitmaps(hGC, c, *ids, box.inputBoxBg)) return TRUE;
  if (bFrame && c.w > 1 && c.h > 1) {
    // Without the pieces the frame is drawn in the state's line colours.
    WmSetFgColor(hGC, box.inputBoxLine_Top);
    WmDrawLine(hGC, c.x, c.y, c.x + c.w - 1, c.y);
    WmSetFgColor(hGC, box.inputBoxLine_Middle);
    WmDrawLine(hGC, c.x, c.y, c.x, c.y + c.h - 1);
    WmDrawLine(hGC, c.x + c.w - 1, c.y, c.x + c.w - 1, c.y + c.h - 1);
    WmSetFgColor(hGC, box.inputBoxLine_Bottom);
    WmDrawLine(hGC, c.x, c.y + c.h - 1, c.x + c.w - 1, c.y + c.h - 1);
  }
  return TRUE;
}

BOOL CWsEditField::DrawTitleText(HGC hGC) {
  if (m_mszTitleText[0] == 0 && m_pbmNormal == nullptr) return FALSE;
  const BOOL bFocused = IsFocused();
  const int state = bFocused      ? EDITFIELD_STATE_FOCUSED
                    : GetEnable() ? EDITFIELD_STATE_NOFOCUSED
                                  : EDITFIELD_STATE_DISABLED;
  const WmRect& t = m_titleRect;
  if (m_pbmNormal != nullptr) {
    const WmPoint& p = bFocused ? m_ptFocused : m_ptNormal;
    WmBitmap* pbm = bFocused ? m_pbmFocused : m_pbmNormal;
    WmDrawBitmap(hGC, p.x + EfShapeOf(EF_TITLE_TEXT_LEFT_MARGIN), p.y, pbm);
  }
  if (m_mszTitleText[0] == 0) return TRUE;
  INT32 tw = 0, th = 0;
  WmGetTextExtent(TitleFont(), m_mszTitleText, &tw, &th);
  const BOOL bSlides = bFocused && tw > t.w;
  if (!bSlides) {
    DeleteTimer(m_pTitleTimer);
    m_titleSlideX = 0;
  } else if (m_pTitleTimer == nullptr || !m_pTitleTimer->IsTimerActive()) {
    char name[40];
    snprintf(name, sizeof(name), "EditFieldTitleTimer_%d", (int)GetHandle());
    if (!StartTimer(m_pTitleTimer, name, EDITFIELD_TITLE_SLIDE_PERIOD)) {
      SysDebugPrintf(WS_CODE_ERR, "CWsEditField::drawTitleText : Slide timer create is failed2!\n");
      return FALSE;
    }
  }
  if (bSlides && m_titleSlideX > tw) m_titleSlideX = 0;
  WmSetFont(hGC, TitleFont());
  WmSetFgColor(hGC, m_fieldColor[state].titleText);
  WmSetClipRect(hGC, t.x, t.y, t.w, t.h);
  // A sliding title runs from the left; otherwise it takes its alignment.
  const INT32 align = (INT32)m_titleAlign;
  int x = t.x;
  if (bSlides)
    x -= m_titleSlideX;
  else if ((align & WM_ALIGN_CENTER) != 0)
    x += (t.w - tw) / 2;
  else if ((align & WM_ALIGN_RIGHT) != 0)
    x += t.w - tw;
  int y = t.y + (t.h > th ? (t.h - th) / 2 : 0);
  if ((align & WM_ALIGN_TOP) != 0)
    y = t.y;
  else if ((align & WM_ALIGN_BOTTOM) != 0 && t.h > th)
    y = t.y + t.h - th;
  WmDrawText(hGC, x, y, m_mszTitleText);
  const WmRect full = GetWindowRect();
  WmSetClipRect(hGC, 0, 0, full.w, full.h);
  WmSetFont(hGC, GetFont());
  return TRUE;
}

BOOL CWsEditField::DrawText(HGC hGC) {
  const WmRect& r = m_textRect;
  const BOOL bFocused = IsFocused();
  const WmRect full = GetWindowRect();
  WmSetFont(hGC, GetFont());
  INT32 fh = WmGetFontMaxHeight(TextFont());
  const int y = r.y + (r.h > fh ? (r.h - fh) / 2 : 0);
  WmSetClipRect(hGC, r.x, r.y, r.w, r.h);
  if (IsNeededToDisplayInitGuideText()) {
    WmSetFgColor(hGC, m_bGuideDisabledColour ? m_fieldColor[EDITFIELD_STATE_DISABLED].inputText
                                             : EDITFIELD_GUIDE_TEXT_COLOR);
    WmDrawText(hGC, r.x, y, m_mszInitGuideText);
    WmSetClipRect(hGC, 0, 0, full.w, full.h);
    return TRUE;
  }
  const MCHAR* text = GetDisplayText();
  const int state = bFocused      ? EDITFIELD_STATE_FOCUSED
                    : GetEnable() ? EDITFIELD_STATE_NOFOCUSED
                                  : EDITFIELD_STATE_DISABLED;
  // Unfocused, the text shows from its first character.
  const int scroll = bFocused ? m_textScrollX : 0;
  const int x0 = r.x - scroll;
  if (bFocused && m_line.bBlock) {
    // The selection as a block between its start and the cursor.
    int a = m_line.blockStart, b = m_line.cursor;
    if (a > b) {
      const int t = a;
      a = b;
      b = t;
    }
    INT32 xa = 0, xb = 0, h = 0;
    if (a > 0) WmGetTextExtentN(TextFont(), text, a, &xa, &h);
    if (b > 0) WmGetTextExtentN(TextFont(), text, b, &xb, &h);
    WmDrawFilledRect(hGC, m_fieldColor[EDITFIELD_STATE_SELECTED].inputBoxBg, x0 + xa, y, xb - xa,
                     fh);
  }
  if (bFocused && m_line.bComposing && m_line.composeStart >= 0) {
    // The letter under composition is underlined.
    const int a = GetHyphenCursorPos(m_line.composeStart);
    INT32 xa = 0, xb = 0, h = 0;
    if (a > 0) WmGetTextExtentN(TextFont(), text, a, &xa, &h);
    WmGetTextExtentN(TextFont(), text, a + 1, &xb, &h);
    WmDrawFilledRect(hGC, m_fieldColor[EDITFIELD_STATE_FOCUSED].inputBoxLine_Top, x0 + xa, y + fh,
                     xb - xa, 1);
  }
  ApplySaraAmException();
  WmSetFgColor(hGC, m_fieldColor[state].inputText);
  WmDrawText(hGC, x0, y, text);
  WmSetClipRect(hGC, 0, 0, full.w, full.h);
  return TRUE;
}

void CWsEditField::ApplySaraAmException() {
  constexpr MCHAR kSaraAm = 0x0E33;
  const int cursor = m_line.cursor;
  int column = -1;
  if (m_inputMode == EDIT_INPUTMODE_ALPHA && m_line.bComposing) {
    if (cursor > 0 && m_line.text[cursor - 1] == kSaraAm)
      column = cursor - 1;
    else if (cursor < m_line.length && m_line.text[cursor] == kSaraAm)
      column = cursor;
  }
  if (column >= 0)
    WmThaiExceptionThaiFontSaraAm(0, column);
  else
    WmThaiExceptionThaiFontSaraAm(1, 0);
}

BOOL CWsEditField::DrawCursor(HGC hGC) {
  const WmRect& r = m_textRect;
  const int index = m_pHypenatedData != nullptr ? GetHyphenCursorPos(m_line.cursor) : m_line.cursor;
  INT32 x = 0, h = 0;
  if (index > 0) WmGetTextExtentN(TextFont(), GetDisplayText(), index, &x, &h);
  const INT32 fh = WmGetFontMaxHeight(TextFont());
  const int cx = r.x + x - m_textScrollX;
  const int cy = r.y + (r.h > fh ? (r.h - fh) / 2 : 0);
  if (cx < r.x || cx > r.x + r.w) return FALSE;
  WmDrawFilledRect(hGC, m_fieldColor[EDITFIELD_STATE_FOCUSED].inputText, cx, cy, 1,
                   fh < r.h ? fh : r.h);
  return TRUE;
}

BOOL CWsEditField::Draw(WmState* pState, const WmEvent& event) {
  const HWIN hWinMain = WsGetMainWindow(GetHandle());
  if (!EfDrawMgr()->IsWindowValid(hWinMain)) {
    _SysSaveAssertMsg("CWsEditField::draw : hWinMain = %d\n", (int)hWinMain);
    REQUIRE_TEXT(FALSE, "getManager->IsWindowValid(hWinMain)");
    return FALSE;
  }
  if (!m_bInit) InitBeforeFirstDrawing();
  PullEngine();
  if (m_bResizedField) ScrollToCursor();
  const BOOL bFocused = IsFocused();
  if (bFocused)
    SetIndicatorRemainByte((GetWindowStyle() & EDITFIELD_STYLE_INDEX) != 0 ? m_line.remain : -1);
  const HGC hGC = WmCreateWindowGC(GetHandle());
  if (hGC == -1) {
    SysDebugPrintf(WS_CODE_ERR, "CWsEditFIeld::draw : Client GC creation is failed!\n");
    return FALSE;
  }
  WmSetFont(hGC, GetFont());
  if ((GetWindowStyle() & EDITFIELD_STYLE_INPUTBOX_ONLY) == 0) {
    DrawBorder(hGC);
  } else {
    const WmRect c = GetClientRect();
    const int state = bFocused ? EDITFIELD_STATE_FOCUSED : EDITFIELD_STATE_NOFOCUSED;
    WmDrawFilledRect(hGC, m_fieldColor[state].inputBoxBg, c.x, c.y, c.w, c.h);
  }
  if (bFocused) ScrollToCursor();
  DrawText(hGC);
  DeleteTimer(m_pCursorTimer);
  if (bFocused && (GetWindowStyle() & EDITFIELD_STYLE_NOCURSOR) == 0 && !m_line.bComposing) {
    DrawCursor(hGC);
    m_bShowCursor = FALSE;  // the next tick hides it
    StartTimer(m_pCursorTimer, "EDITFIELD_CURSOR_TIMER", EDITFIELD_CURSOR_PERIOD);
  }
  WmDeleteGC(hGC);
  if (!CallNextListener(pState, event)) {
    SysDebugPrintf(WS_CODE_ERR, "CWsEditFIeld::draw: something wrong in callNextListener.\n");
    return FALSE;
  }
  m_bResizedField = FALSE;
  return TRUE;
}

BOOL CWsEditField::Show(WmState* pState, const WmEvent& event) {
  return CallNextListener(pState, event);
}

BOOL CWsEditField::Hide(WmState* pState, const WmEvent& event) {
  if (m_line.bComposing) CommitComposition();
  return CallNextListener(pState, event);
}

BOOL CWsEditField::Resize(WmState* pState, const WmEvent& event) {
  ASSERT_TEXT(event.key.hDestWindow == GetHandle(), "pEvent.key.hDestWindow==GetHandle()");
  Resize();
  return CallNextListener(pState, event);
}

BOOL CWsEditField::Rotate(WmState* pState, const WmEvent& event) {
  if (EfDrawMgr()->IsTouchScreen()) {
    if (IsLinkedToVirtualKeyPad())
      m_inputType = EfLandscape() ? EDIT_INPUTTYPE_QWERTY : EDIT_INPUTTYPE_NORMAL;
    else
      RotateWithoutKeypad();
  }
  Resize();
  CallNextListener(pState, event);
  return TRUE;
}

void CWsEditField::RotateWithoutKeypad() {
  void* pIme = m_bInit ? m_pImeState : nullptr;
  if (EfLandscape()) {
    // The slide-out keyboard is open: letters come back where numbers or
    // symbols were only the pad's way to reach them.
    if (GetLanguage() == 0) SetLanguageByCompute(NvGetInt(NV_SI_LOCALE_INPUT_LANGUAGE));
    const WsEditInputMode back = m_backupModeForSymbol;
    const WsEditInputMode letters =
        back == EDIT_INPUTMODE_T9 || back == EDIT_INPUTMODE_CHINESE_Pinyin ||
                back == EDIT_INPUTMODE_CHINESE_S_Stroke || back == EDIT_INPUTMODE_T9_SEA
            ? back
            : EDIT_INPUTMODE_ALPHA;
    const BOOL bLettersAllowed = (m_category & 0x03) != 0;
    if (m_inputMode == EDIT_INPUTMODE_NUMERIC && (m_category & 0x20) != 0 && bLettersAllowed) {
      ChangeInputModeAndIndicator(letters);
      if (pIme != nullptr) WmImeSetQwertyFlag(pIme, T9QWERTY_ON_FN_LOCK, 1);
    } else if (m_inputMode == EDIT_INPUTMODE_SYMBOL && (m_category & 0x40) != 0 &&
               bLettersAllowed) {
      ChangeInputModeAndIndicator(letters);
    }
    ChangeInputTypeAndIndicator(EDIT_INPUTTYPE_HARD_QWERTY);
    return;
  }
  const BOOL bFnLock = pIme != nullptr && WmImeGetQwertyFlag(pIme, T9QWERTY_ON_FN_LOCK) != 0;
  ChangeInputTypeAndIndicator(EDIT_INPUTTYPE_NORMAL);
  if (bFnLock) {
    // Numbers the keyboard's FN lock gave stay numbers on the phone pad;
    // the letter mode is kept for the way back.
    if (m_inputMode == EDIT_INPUTMODE_ALPHA || m_inputMode == EDIT_INPUTMODE_T9)
      m_backupModeForSymbol = m_inputMode;
    ChangeInputModeAndIndicator(EDIT_INPUTMODE_NUMERIC);
  } else if (m_inputMode == EDIT_INPUTMODE_FN || m_inputMode == EDIT_INPUTMODE_FN_LOCK) {
    ChangeInputModeAndIndicator(EDIT_INPUTMODE_NUMERIC);
  }
  if (pIme != nullptr) {
    WmImeSetQwertyFlag(pIme, T9QWERTY_ON_FN_KEY, 0);
    WmImeSetQwertyFlag(pIme, T9QWERTY_ON_FN_LOCK, 0);
    WmImeSetQwertyFlag(pIme, kEfQwertyDoublePressFn, 0);
  }
}

BOOL CWsEditField::OnReloadLayout() {
  WsReloadLayout(this);
  return Resize();
}
