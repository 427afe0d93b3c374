// The edit field's layout and drawing (CWsEditField.h): the borders of the
// window around the input box, the text and title rectangles, the colours
// per state, the base rectangle, the input-box frame, the title that
// slides when it does not fit, the text scrolled so that the cursor stays
// visible, the blinking cursor and the block cursor under a Korean
// syllable being composed; the free-size style whose borders, font and
// rectangles follow the window's height; the rounded input box; and the
// Thai SARA AM setting of the text engine while a letter is composed.
//
// Every size is a WS_SHAPE_EDITFIELD_ shape and every colour a
// WS_COLOR_EDITFIELD_ colour of the window's configuration (a layout form
// bound to the window overrides them); theme 3 takes some colours from the
// NV copy of the system colour table.
//
// Relies on the widget conventions, the window core, the graphics core,
// the resource manager's window bitmaps, the NV manager and the text
// engine's UCS-2 functions.
#include <cstdio>
#include <cstring>

#include "CWsEditAddWordPopup.h"
#include "CWsEditField.h"
#include "CWsEditMatchWordPopup.h"
#include "CWsIndicator.h"
#include "CWsMain.h"
#include "CWsPopupFunction.h"
#include "NvItemIds.h"
#include "NvMgr.h"
#include "RsrcMgr.h"
#include "WmGrpInterfaceCIF.h"
#include "WsEditChnCommonCIF.h"
#include "WsEditInputBox.h"
#include "wmtext/WmIme.h"
#include "wmtext/WmText.h"

namespace {

VEZU::CWmWindowManager* EfDrawMgr() { return VEZU::CWmWindowManager::GetInstance(); }

constexpr INT32 kEfQwertyDoublePressFn = 8;  // engine QWERTY flag: FN pressed twice
constexpr int kEfTitleSlideStep = 2;         // pixels a sliding title moves a tick
constexpr INT32 kEfMainStylePopup = 0x10;    // MAIN_STYLE_POPUP: a popup main window

// The theme whose backgrounds and texts come from the NV copy of the
// system colour table (item 454 + entry - 1 holds entry `entry`).
constexpr INT32 kEfTheme = 3;
constexpr int kEfNvBorderBg = NV_SI_WINSET_COLOR_ENTRY_1;              // item 454
constexpr int kEfNvText = NV_SI_WINSET_COLOR_ENTRY_2;                  // item 455
constexpr int kEfNvInputBoxBg = NV_SI_WINSET_COLOR_ENTRY_160;          // item 613
constexpr int kEfNvDisabledInputBoxBg = NV_SI_WINSET_COLOR_ENTRY_162;  // item 615
static_assert(kEfNvBorderBg == 454 && kEfNvText == 455 && kEfNvInputBoxBg == 613 &&
                  kEfNvDisabledInputBoxBg == 615,
              "theme colour items");

BOOL EfLandscape() { return CWsLibGetScreenWidth(SCREEN_0) > CWsLibGetScreenHeight(SCREEN_0); }

INT32 EfShape(const CWsEditField* f, INT32 id) { return WsGetShape(f, id); }

// hWin is hOuter or lies inside it.
BOOL EfIsInside(VEZU::CWmWindowManager* m, HWIN hWin, HWIN hOuter) {
  for (VEZU::CWmWindow* w = m->GetWindow(hWin); w != nullptr; w = w->GetParentWindow())
    if (w->GetHandle() == hOuter) return TRUE;
  return FALSE;
}

BOOL EfTheme3() { return NvGetInt(NV_SI_MY_THEME_STYLE) == kEfTheme; }

COLOR EfNvColor(int item) { return (COLOR)NvGetInt(item); }

// Clears a rectangle of the GC to a colour at an opacity (percent).
void EfClear(HGC hGC, COLOR colour, int opacity, int x, int y, int w, int h) {
  if (w <= 0 || h <= 0) return;
  WmDrawTransparentFilledRect(hGC, colour, opacity < 0 || opacity > 100 ? 100 : opacity, x, y, w,
                              h);
}

// Frame bitmap ids in the order top-left, top, top-right, left, right,
// bottom-left, bottom, bottom-right.
constexpr INT32 kEfFramePopup[8] = {54, 58, 55, 59, 60, 56, 61, 57};
constexpr INT32 kEfFramePortrait[8] = {5, 7, 9, 11, 13, 15, 17, 19};
constexpr INT32 kEfFramePortrait3[8] = {62, 64, 66, 68, 70, 72, 74, 76};
constexpr INT32 kEfFrameLandscape3[8] = {78, 82, 79, 83, 84, 80, 85, 81};
constexpr INT32 kEfFrameDisabled3[8] = {63, 65, 67, 69, 71, 73, 75, 77};

}  // namespace

BOOL WsDrawEditFrame(HGC hGC, const WmRect& r, const INT32 (&ids)[8], const WsEditColorInfo& c,
                     BOOL bLinesWithoutPieces) {
  if (r.w < 2 || r.h < 2) return FALSE;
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
    EfClear(hGC, c.inputBoxBg, c.inputBoxBgOpacity, r.x + cw, r.y + ch, r.w - 2 * cw, r.h - 2 * ch);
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
  } else if (bLinesWithoutPieces) {
    EfClear(hGC, c.inputBoxBg, c.inputBoxBgOpacity, r.x, r.y, r.w, r.h);
    WmSetFgColor(hGC, c.inputBoxLine_Top);
    WmDrawLine(hGC, r.x, r.y, r.x + r.w - 1, r.y);
    WmSetFgColor(hGC, c.inputBoxLine_Middle);
    WmDrawLine(hGC, r.x, r.y, r.x, r.y + r.h - 1);
    WmDrawLine(hGC, r.x + r.w - 1, r.y, r.x + r.w - 1, r.y + r.h - 1);
    WmSetFgColor(hGC, c.inputBoxLine_Bottom);
    WmDrawLine(hGC, r.x, r.y + r.h - 1, r.x + r.w - 1, r.y + r.h - 1);
  }
  for (WmBitmap* p : pb)
    if (p != nullptr) RsrcFreeBitmap(p);
  return ok;
}

BOOL CWsEditField::Initialize(INT32 style, const WmRect& rect) {
  m_hWin = GetHandle();
  const BOOL bTouch = EfDrawMgr()->IsTouchScreen();
  m_inputType = bTouch && EfLandscape() ? EDIT_INPUTTYPE_HARD_QWERTY : EDIT_INPUTTYPE_NORMAL;
  SetWindowStyle(style);
  SetBorderType(1);
  SetWindowRect(rect);
  m_letterMode = EDIT_LETTERMODE_SHIFT;
  SetTitleTextSlidingAction(WM_ACTION_SLIDING_LEFT);
  EnableIndicator(TRUE);
  SetIndicatorChanged(TRUE);
  EnableSymbolIndex(TRUE);
  if ((style & EDITFIELD_STYLE_TITLE_AUTOROTATE) != 0)
    m_titleWidth = EfShape(this, WS_SHAPE_EDITFIELD_TITLE_DEFUALT_WIDTH);
  m_hTitleFont =
      (style & EDITFIELD_STYLE_FREE_SIZE) != 0 ? 17 : WsGetFont(this, WS_FONT_EDITFIELD_TITLE);
  // Digits typed are a phone number (the engine's "+" and pause rules)
  // unless the style says otherwise.
  if ((style & EDITFIELD_STYLE_NO_PHONENUM_INPUT) == 0)
    SetNumericModeTypeByCompute(EDIT_NUMERICMODE_PHONENUM);
  if ((style & EDITFIELD_STYLE_NOCURSOR) != 0) {
    // A display-only numeric field, without the soft keys' input modes.
    SetCategoryByCompute(0x20, TRUE);
    m_inputMode = EDIT_INPUTMODE_NUMERIC;
    EnableSoftKey(FALSE);
  }
  // Text starts its sentences with a capital; a password is typed as it is.
  if ((style & (EDITFIELD_STYLE_PASSWORD | EDITFIELD_STYLE_PASSWORD_EXTRA_SYMBOL)) == 0)
    SetSmartLetterMode(EDIT_SMART_LETTERMODE_SENTENCE);
  m_line.limit = WS_EDITFIELD_TEXT_MAX;
  RecomputeRemain();
  return TRUE;
}

BOOL CWsEditField::InitColorInfo() {
  CWsEdit::InitColorInfo();
  const BOOL bPopup = IsPopupStyle();
  const BOOL bTheme3 = EfTheme3();
  auto nine = [this](WsEditColorInfo& d, const WsEditStateColorIds& k) {
    d.borderBg = WsGetColor(this, k.borderBg);
    d.borderLine = WsGetColor(this, k.borderLine);
    d.titleText = WsGetColor(this, k.titleText);
    d.inputBoxBg = WsGetColor(this, k.inputBoxBg);
    d.inputBoxLine = WsGetColor(this, k.inputBoxLine);
    d.inputBoxLine_Top = WsGetColor(this, k.lineTop);
    d.inputBoxLine_Middle = WsGetColor(this, k.lineMiddle);
    d.inputBoxLine_Bottom = WsGetColor(this, k.lineBottom);
    d.inputText = WsGetColor(this, k.inputText);
  };
  const COLOR popupBorderBg = WsGetColor(this, WS_COLOR_EDITFIELD_FOCUS_BORDER_BG_POPUP);
  const COLOR popupBoxBg = WsGetColor(this, WS_COLOR_EDITFIELD_FOCUS_INPUTBOX_BG_POPUP);
  const COLOR popupText = WsGetColor(this, WS_COLOR_EDITFIELD_FOCUS_INPUT_TEXT_POPUP);
  WsEditColorInfo& f = m_colorInfo[EDIT_STATE_FOCUSED];
  WsEditColorInfo& n = m_colorInfo[EDIT_STATE_NOFOCUSED];
  WsEditColorInfo& d = m_colorInfo[EDIT_STATE_DISABLED];
  if (bPopup) {
    nine(f, kWsEditFocusColorIds);
    f.borderBg = popupBorderBg;
    f.inputBoxBg = popupBoxBg;
    f.inputText = popupText;
  } else if (EfLandscape()) {
    nine(f, kWsEditFocusColorIds);
  } else {
    // Portrait: the focused field keeps the unfocused frame colours and
    // only the title takes the focused colour.
    nine(f, kWsEditNoFocusColorIds);
    f.titleText = WsGetColor(this, WS_COLOR_EDITFIELD_FOCUS_TITLE_TEXT);
    if (bTheme3) {
      f.borderBg = EfNvColor(kEfNvBorderBg);
      f.titleText = f.inputText = EfNvColor(kEfNvText);
      f.inputBoxBg = EfNvColor(kEfNvInputBoxBg);
    }
  }
  nine(n, kWsEditNoFocusColorIds);
  if (bPopup) {
    n.borderBg = popupBorderBg;
    n.titleText = WsGetColor(this, WS_COLOR_EDITFIELD_FOCUS_TITLE_TEXT);
    n.inputBoxBg = popupBoxBg;
    n.inputText = popupText;
  } else if (bTheme3) {
    n.borderBg = EfNvColor(kEfNvBorderBg);
    n.inputBoxBg = EfNvColor(kEfNvInputBoxBg);
    n.inputText = EfNvColor(kEfNvText);
  }
  nine(d, kWsEditDisableColorIds);
  if (bPopup)
    d.borderBg = popupBorderBg;
  else if (bTheme3)
    d.inputBoxBg = EfNvColor(kEfNvDisabledInputBoxBg);
  nine(m_colorInfo[EDIT_STATE_SELECTED], kWsEditSelectColorIds);
  if (m_bSetAppColor) f.borderBg = m_borderColor;
  SetBgColor(f.inputBoxBg);
  SetFgColor(f.inputText);
  return TRUE;
}

BOOL CWsEditField::Resize() {
  if ((GetWindowStyle() & EDITFIELD_STYLE_FREE_SIZE) != 0) {
    if (!SetFreeSizeStyleClientRect() || !SetFreeSizeStyleInitialRect()) return FALSE;
  } else if (!SetEditClientRect() || !SetEditInitialRect()) {
    return FALSE;
  }
  // The next drawing gives the text objects the new rectangles.
  if (m_bInit) m_bResizedField = TRUE;
  if (!m_bSetColorByUser) InitColorInfo();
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
         (titleWidth > 0 ? EfShape(this, WS_SHAPE_EDITFIELD_TITLE_BITMAP_TEXT_MARGIN) : 0);
}

BOOL CWsEditField::SetEditClientRect() {
  const INT32 s = GetWindowStyle();
  const INT32 titleWidth = TitleWidth();
  const int bitmapPart = TitleBitmapPart(titleWidth);
  const int L = EfShape(this, WS_SHAPE_EDITFIELD_LEFT_MARGIN);
  const int R = EfShape(this, WS_SHAPE_EDITFIELD_RIGHT_MARGIN);
  const int T = EfShape(this, WS_SHAPE_EDITFIELD_TOP_MARGIN);
  const int B = EfShape(this, WS_SHAPE_EDITFIELD_BOTTOM_MARGIN);
  const int PL = EfShape(this, WS_SHAPE_EDITFIELD_ON_POPUP_LEFT_MARGIN);
  const int PR = EfShape(this, WS_SHAPE_EDITFIELD_ON_POPUP_RIGHT_MARGIN);
  const int PT = EfShape(this, WS_SHAPE_EDITFIELD_ON_POPUP_TOP_MARGIN);
  const int PB = EfShape(this, WS_SHAPE_EDITFIELD_ON_POPUP_BOTTOM_MARGIN);
  const int base = EfShape(this, WS_SHAPE_EDITFIELD_BASE_RECT_HEIGHT);
  const BOOL bKeypad = IsLinkedToVirtualKeyPad();
  const INT32 borderType = GetBorderType();
  // Border types other than 0 and 1 keep the borders the window has.
  BOOL bSet = TRUE;
  int l = L, r = R, t = T, b = B;
  if (borderType == 0) {
    // The plain margins.
  } else if (borderType != 1) {
    bSet = FALSE;
  } else if ((s & EDITFIELD_STYLE_TITLE_AUTOROTATE) != 0) {
    if (EfLandscape()) {
      l = titleWidth + 2 * L;
    } else if (bKeypad) {
      t = base + 2;
      b = 6;
    } else {
      t = base + T;
    }
  } else if ((s & EDITFIELD_STYLE_TITLE_LEFT) != 0) {
    l = bitmapPart + titleWidth + 2 * L;
  } else if ((s & EDITFIELD_STYLE_TITLE_TOP) != 0) {
    if (bKeypad) {
      t = base + 2;
      b = 6;
    } else {
      t = base + T;
    }
  } else if ((s & EDITFIELD_STYLE_POPUP_NORMAL) != 0 ||
             ((s & EDITFIELD_STYLE_NORMAL) != 0 && (s & EDITFIELD_STYLE_POPUP) != 0)) {
    l = PL, r = PR, t = PT, b = PB;
  } else if ((s & EDITFIELD_STYLE_POPUP_TITLE_LEFT) != 0) {
    l = bitmapPart + titleWidth + 2 * PL, r = PR, t = PT, b = PB;
  } else if ((s & EDITFIELD_STYLE_POPUP_TITLE_TOP) != 0) {
    l = PL, r = PR, t = EfShape(this, WS_SHAPE_EDITFIELD_ON_POPUP_BASE_RECT_HEIGHT) + PT, b = PB;
  } else if ((s & EDITFIELD_STYLE_THIN_BORDER) != 0) {
    l = r = t = b = 1;
  } else if ((s & (EDITFIELD_STYLE_BROWSER | EDITFIELD_STYLE_INPUTBOX_ONLY |
                   EDITFIELD_STYLE_INPUTBOX)) != 0) {
    l = r = t = b = 0;
  }
  if (bSet) {
    // A title wider than the window still leaves one column of input box.
    const int width = GetWindowRect().w;
    if (l + r >= width) l = width - r - 1 > 0 ? width - r - 1 : 0;
    SetLeftBorder(l);
    SetRightBorder(r);
    SetTopBorder(t);
    SetBottomBorder(b);
  }
  const INT32 font = IsPopupStyle()                             ? WS_FONT_EDITFIELD_ON_POPUP_TITLE
                     : (s & EDITFIELD_STYLE_INPUTBOX_ONLY) != 0 ? WS_FONT_COMBOBOX
                                                                : WS_FONT_EDITFIELD;
  SetFont(WsGetFont(this, font));
  SetBgColor(m_colorInfo[EDIT_STATE_FOCUSED].inputBoxBg);
  SetFgColor(m_colorInfo[EDIT_STATE_FOCUSED].inputText);
  AdjustAbsClientRect();
  return TRUE;
}

BOOL CWsEditField::SetEditInitialRect() {
  const INT32 s = GetWindowStyle();
  const WmRect c = GetClientRect();
  const WmRect w = GetWindowRect();
  const int TL = EfShape(this, WS_SHAPE_EDITFIELD_TEXT_LEFT_MARGIN);
  const int TR = EfShape(this, WS_SHAPE_EDITFIELD_TEXT_RIGHT_MARGIN);
  const int TT = EfShape(this, WS_SHAPE_EDITFIELD_TEXT_TOP_MARGIN);
  const int TB = EfShape(this, WS_SHAPE_EDITFIELD_TEXT_BOTTOM_MARGIN);
  const WmRect normal = {c.x + TL, c.y + TT, c.w - TL - TR, c.h - TT - TB};
  const int PTL = EfShape(this, WS_SHAPE_EDITFIELD_ON_POPUP_TEXT_LEFT_MARGIN);
  const int PTR = EfShape(this, WS_SHAPE_EDITFIELD_ON_POPUP_TEXT_RIGHT_MARGIN);
  const int PTT = EfShape(this, WS_SHAPE_EDITFIELD_ON_POPUP_TEXT_TOP_MARGIN);
  const int PTB = EfShape(this, WS_SHAPE_EDITFIELD_ON_POPUP_TEXT_BOTTOM_MARGIN);
  const WmRect popup = {c.x + PTL, c.y + PTT, c.w - PTL - PTR, c.h - PTT - PTB};
  const WmRect thin = {c.x + TL, c.y + 1, c.w - TL - TR, c.h - 2};
  const WmRect inset = {c.x + 1, c.y + 1, c.w - 2, c.h - 2};
  const int b = m_pbmNormal != nullptr
                    ? EfShape(this, WS_SHAPE_EDITFIELD_TITLE_BITMAP_TEXT_MARGIN) + m_ptNormal.x +
                          m_pbmNormal->rectW
                    : 0;
  const int TTL = EfShape(this, WS_SHAPE_EDITFIELD_TITLE_TEXT_LEFT_MARGIN);
  const int TTT = EfShape(this, WS_SHAPE_EDITFIELD_TITLE_TEXT_TOP_MARGIN);
  const int BM = EfShape(this, WS_SHAPE_EDITFIELD_BOTTOM_MARGIN);
  auto top = [&] {
    WmRect t;
    t.x = b + TTL;
    t.y = TTT;
    t.w = w.w - t.x - EfShape(this, WS_SHAPE_EDITFIELD_TITLE_TEXT_RIGHT_MARGIN);
    t.h = w.h - t.y - c.h - BM;
    return t;
  };
  auto left = [&] {
    WmRect t;
    t.x = b + TTL;
    t.y = TTT;
    t.w = w.w - c.w - t.x - TTL - EfShape(this, WS_SHAPE_EDITFIELD_RIGHT_MARGIN);
    t.h = w.h - TTT - BM;
    return t;
  };
  const int PTTL = EfShape(this, WS_SHAPE_EDITFIELD_ON_POPUP_TITLE_TEXT_LEFT_MARGIN);
  const int PTUP = EfShape(this, WS_SHAPE_EDITFIELD_ON_POPUP_TITLE_TEXT_UP_MARGIN);
  const int PB = EfShape(this, WS_SHAPE_EDITFIELD_ON_POPUP_BOTTOM_MARGIN);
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
    m_titleRect.w =
        w.w - c.w - m_titleRect.x - PTTL - EfShape(this, WS_SHAPE_EDITFIELD_ON_POPUP_RIGHT_MARGIN);
    m_titleRect.h = w.h - PTUP - PB;
  } else {
    m_textRect = (s & EDITFIELD_STYLE_INPUTBOX_ONLY) != 0 ? c
                 : (s & EDITFIELD_STYLE_THIN_BORDER) != 0 ? thin
                 : (s & EDITFIELD_STYLE_BROWSER) != 0     ? inset
                                                          : normal;
  }
  // The editor half reads the rectangles under its own names; the title's
  // is narrowed for the input-mode bitmap at the next drawing.
  m_dspTextRect = m_textRect;
  m_dspTitleRect = m_titleRect;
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
  const int L = EfShape(this, WS_SHAPE_EDITFIELD_LEFT_MARGIN),
            R = EfShape(this, WS_SHAPE_EDITFIELD_RIGHT_MARGIN);
  const int PL = EfShape(this, WS_SHAPE_EDITFIELD_ON_POPUP_LEFT_MARGIN),
            PR = EfShape(this, WS_SHAPE_EDITFIELD_ON_POPUP_RIGHT_MARGIN);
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
  SetBgColor(m_colorInfo[EDIT_STATE_FOCUSED].inputBoxBg);
  SetFgColor(m_colorInfo[EDIT_STATE_FOCUSED].inputText);
  AdjustAbsClientRect();
  return TRUE;
}

BOOL CWsEditField::SetFreeSizeStyleInitialRect() {
  const INT32 s = GetWindowStyle();
  const WmRect c = GetClientRect();
  const WmRect w = GetWindowRect();
  const int H = w.h;
  const BOOL bPopup = IsPopupStyle();
  const int tl = bPopup ? EfShape(this, WS_SHAPE_EDITFIELD_ON_POPUP_TEXT_LEFT_MARGIN)
                        : EfShape(this, WS_SHAPE_EDITFIELD_TEXT_LEFT_MARGIN);
  const int tr = bPopup ? EfShape(this, WS_SHAPE_EDITFIELD_ON_POPUP_TEXT_RIGHT_MARGIN)
                        : EfShape(this, WS_SHAPE_EDITFIELD_TEXT_RIGHT_MARGIN);
  if ((s & EDITFIELD_STYLE_INPUTBOX_ONLY) != 0)
    m_textRect = c;
  else if ((s & EDITFIELD_STYLE_BROWSER) != 0)
    m_textRect = {c.x + 1, c.y + 1, c.w - 2, c.h - 2};
  else
    m_textRect = {c.x + tl, c.y + 2, c.w - tl - tr, c.h - 3};
  // The title, in the window font, is one line of it high.
  const int fh = WmGetFontMaxHeight(TextFont());
  const int bm = m_pbmNormal != nullptr
                     ? EfShape(this, WS_SHAPE_EDITFIELD_TITLE_BITMAP_TEXT_MARGIN) + m_ptNormal.x +
                           m_pbmNormal->rectW
                     : 0;
  const int TTL = EfShape(this, WS_SHAPE_EDITFIELD_TITLE_TEXT_LEFT_MARGIN);
  const int PTTL = EfShape(this, WS_SHAPE_EDITFIELD_ON_POPUP_TITLE_TEXT_LEFT_MARGIN);
  // Centred in the upper half (rounded up), or at the box's own margin.
  const int topY = H / 2 - fh >= 0 ? (H / 2 - fh + 1) / 2 : (H / 2 - fh) / 2;
  const int leftY = H / 12 + (H / 6) % 2;
  WmRect& t = m_titleRect;
  if ((s & EDITFIELD_STYLE_TITLE_TOP) != 0) {
    t.x = bm + TTL;
    t.y = topY;
    t.w = w.w - t.x - EfShape(this, WS_SHAPE_EDITFIELD_TITLE_TEXT_RIGHT_MARGIN);
    t.h = fh + 1;
  } else if ((s & EDITFIELD_STYLE_POPUP_TITLE_TOP) != 0) {
    t.x = bm + PTTL;
    t.y = topY;
    t.w = w.w - t.x - PTTL;
    t.h = fh + 1;
  } else if ((s & EDITFIELD_STYLE_TITLE_LEFT) != 0) {
    t.x = bm + TTL;
    t.y = leftY;
    t.w = w.w - c.w - t.x - TTL - EfShape(this, WS_SHAPE_EDITFIELD_RIGHT_MARGIN);
    t.h = fh + 1;
  } else if ((s & EDITFIELD_STYLE_POPUP_TITLE_LEFT) != 0) {
    t.x = bm + PTTL;
    t.y = leftY;
    t.w = w.w - c.w - t.x - PTTL - EfShape(this, WS_SHAPE_EDITFIELD_ON_POPUP_RIGHT_MARGIN);
    t.h = fh + 1;
  }
  m_dspTextRect = m_textRect;
  m_dspTitleRect = m_titleRect;
  return TRUE;
}

BOOL CWsEditField::DrawRoundInputRect(HGC hGC, int x, int y, int w, int h) {
  if (w < 2 || h < 2) return FALSE;
  const BOOL bEnabled = GetEnable();
  const WmRect r = {x, y, w, h};
  const WsEditColorInfo& c = m_colorInfo[bEnabled ? EDIT_STATE_FOCUSED : EDIT_STATE_DISABLED];
  // Only the pieces make a rounded box: without them nothing is drawn.
  return WsDrawEditFrame(hGC, r, bEnabled ? kEfFramePortrait : kWsEditFrameDisabled, c, FALSE);
}

BOOL CWsEditField::ResizeTitleWidth() {
  // The title's drawing rectangle is the layout's, narrowed (once, however
  // often this runs) for the input-mode bitmap of a DRAW_MODE field.
  m_dspTitleRect = m_titleRect;
  const INT32 s = GetWindowStyle();
  if ((s & (EDITFIELD_STYLE_TITLE_TOP | EDITFIELD_STYLE_POPUP_TITLE_TOP)) == 0) return FALSE;
  if ((s & EDITFIELD_STYLE_DRAW_MODE) != 0 && m_mszTitleText[0] != 0)
    m_dspTitleRect.w -= EfShape(this, WS_SHAPE_EDITFIELD_TITLE_MODE_BITMAP_WIDTH) +
                        2 * EfShape(this, WS_SHAPE_EDITFIELD_INDEX_VERTICAL_LINE_WIDTH) +
                        EfShape(this, WS_SHAPE_EDITFIELD_TITLE_TEXT_RIGHT_MARGIN);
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
    GiveEngineTextRules();
  }
  ApplyFirstDrawingModes();
  if (m_pmszInitText != nullptr) {
    MemFree(m_pmszInitText);
    m_pmszInitText = nullptr;
  }
  if (m_line.cursor > m_line.length) m_line.cursor = m_line.length;
  RebuildDisplayText();
  m_dspTextRect = m_textRect;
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

BOOL CWsEditField::IsSymbolPopupOpen() const {
  return m_hWinSymbolPopup != -1 && EfDrawMgr()->IsWindowValid(m_hWinSymbolPopup);
}

// ---- Frame ----------------------------------------------------------------------------------

BOOL CWsEditField::DrawFocusedBaseRect(HGC hGC, int x, int y, int w, int h) {
  const WsEditColorInfo& f = m_colorInfo[EDIT_STATE_FOCUSED];
  EfClear(hGC, f.borderBg, f.borderBgOpacity, x, y, w, h);
  const INT32 s = GetWindowStyle();
  if ((s & (EDITFIELD_STYLE_LABEL_NORMAL | EDITFIELD_STYLE_THIN_BORDER |
            EDITFIELD_STYLE_INPUTBOX_ONLY | EDITFIELD_STYLE_NO_BORDER)) != 0)
    return TRUE;
  // The lines run on the outermost pixels; a key handset also marks the
  // focused field on its other sides.
  WmSetFgColor(hGC, f.borderLine);
  if (!EfDrawMgr()->IsTouchScreen()) {
    if (m_drawLine.bDrawFocusTopLine) WmDrawLine(hGC, x, y, x + w - 1, y);
    if (m_drawLine.bDrawFocusLeftLine) WmDrawLine(hGC, x, y, x, y + h - 1);
    if (m_drawLine.bDrawFocusRightLine) WmDrawLine(hGC, x + w - 1, y, x + w - 1, y + h - 1);
  }
  if (m_drawLine.bDrawFocusBottomLine) WmDrawLine(hGC, x, y + h - 1, x + w - 1, y + h - 1);
  return TRUE;
}

BOOL CWsEditField::DrawNoFocusedBaseRect(HGC hGC, int x, int y, int w, int h) {
  const WsEditColorInfo& n = m_colorInfo[EDIT_STATE_NOFOCUSED];
  EfClear(hGC, n.borderBg, n.borderBgOpacity, x, y, w, h);
  const INT32 s = GetWindowStyle();
  if ((s & (EDITFIELD_STYLE_LABEL_NORMAL | EDITFIELD_STYLE_THIN_BORDER |
            EDITFIELD_STYLE_INPUTBOX_ONLY)) != 0)
    return TRUE;
  if (m_drawLine.bDrawUnFocusBottomLine) {
    WmSetFgColor(hGC, n.borderLine);
    WmDrawLine(hGC, x, y + h - 1, x + w - 1, y + h - 1);
  }
  return TRUE;
}

BOOL CWsEditField::DrawFocusedRect(HGC hGC, int x, int y, int w, int h) {
  const BOOL bEnabled = GetEnable();
  const BOOL bTheme3 = EfTheme3();
  const WmRect r = {x, y, w, h};
  const WsEditColorInfo& c = m_colorInfo[bEnabled ? EDIT_STATE_FOCUSED : EDIT_STATE_DISABLED];
  if (IsPopupStyle())
    WsDrawEditFrame(hGC, r, kEfFramePopup, c);
  else if (!bEnabled)
    WsDrawEditFrame(hGC, r, bTheme3 ? kEfFrameDisabled3 : kWsEditFrameDisabled, c);
  else if (EfLandscape())
    WsDrawEditFrame(hGC, r, bTheme3 ? kEfFrameLandscape3 : kWsEditFrameLandscape, c);
  else
    WsDrawEditFrame(hGC, r, bTheme3 ? kEfFramePortrait3 : kEfFramePortrait, c);
  return TRUE;
}

BOOL CWsEditField::DrawNoFocusedRect(HGC hGC, int x, int y, int w, int h) {
  const BOOL bEnabled = GetEnable();
  const BOOL bTheme3 = EfTheme3();
  const WmRect r = {x, y, w, h};
  const WsEditColorInfo& c = m_colorInfo[bEnabled ? EDIT_STATE_NOFOCUSED : EDIT_STATE_DISABLED];
  if ((GetWindowStyle() & (EDITFIELD_STYLE_INPUTBOX_ONLY | EDITFIELD_STYLE_OWNER_REMAINLEN_CB)) !=
      0) {
    // These boxes have no frame of their own while not focused.
    EfClear(hGC, c.inputBoxBg, c.inputBoxBgOpacity, x, y, w, h);
    return TRUE;
  }
  if (IsPopupStyle() && bEnabled)
    WsDrawEditFrame(hGC, r, kEfFramePopup, c);
  else if (bEnabled)
    WsDrawEditFrame(hGC, r, bTheme3 ? kEfFramePortrait3 : kEfFramePortrait, c);
  else
    WsDrawEditFrame(hGC, r, bTheme3 ? kEfFrameDisabled3 : kWsEditFrameDisabled, c);
  return TRUE;
}

BOOL CWsEditField::DrawBorder() {
  const HGC hGC = WmCreateWindowGC(GetHandle());
  if (hGC == -1) {
    SysDebugPrintf(WS_CODE_ERR, "CWsEditField::drawBorder: Window GC creation is failed!\n");
    return FALSE;
  }
  WmSetFont(hGC, GetFont());
  const INT32 s = GetWindowStyle();
  const BOOL bFocusLook = IsFocused() || (s & EDITFIELD_STYLE_NOFOCUS_DRAWBORDER) != 0;
  const WmRect w = GetWindowRect();
  const WmRect c = GetClientRect();
  EfClear(hGC, GetBgColor(), 100, c.x, c.y, c.w, c.h);
  if ((s & EDITFIELD_STYLE_INPUTBOX) == 0) {
    // The base rectangle over the whole window.
    if ((s & EDITFIELD_STYLE_NO_BACKGROUND) == 0 && bFocusLook)
      DrawFocusedBaseRect(hGC, 0, 0, w.w, w.h);
    else
      DrawNoFocusedBaseRect(hGC, 0, 0, w.w, w.h);
  }
  const BOOL bHasTitle = m_mszTitleText[0] != 0 || m_pbmNormal != nullptr;
  if (((s & (EDITFIELD_STYLE_TITLE_AUTOROTATE | EDITFIELD_STYLE_TITLE_LEFT |
             EDITFIELD_STYLE_POPUP_TITLE_LEFT)) != 0 &&
       bHasTitle) ||
      (s & (EDITFIELD_STYLE_TITLE_TOP | EDITFIELD_STYLE_POPUP_TITLE_TOP)) != 0) {
    DrawTitleText(hGC);
    DrawTitleBitmap(hGC);
  }
  if (bFocusLook)
    DrawFocusedRect(hGC, c.x, c.y, c.w, c.h);
  else
    DrawNoFocusedRect(hGC, c.x, c.y, c.w, c.h);
  WmDeleteGC(hGC);
  return TRUE;
}

BOOL CWsEditField::DrawTitleBitmap(HGC hGC) {
  if (m_pbmNormal == nullptr) return FALSE;
  // The focused bitmap keys out its chroma colour as every bitmap does.
  const BOOL bFocused = IsFocused();
  const WmPoint& p = bFocused ? m_ptFocused : m_ptNormal;
  WmBitmap* pbm = bFocused ? m_pbmFocused : m_pbmNormal;
  return WmDrawBitmap(hGC, p.x + EfShape(this, WS_SHAPE_EDITFIELD_TITLE_TEXT_LEFT_MARGIN), p.y,
                      pbm);
}

// ---- Title ----------------------------------------------------------------------------------

BOOL CWsEditField::DrawTitleText(HGC hGC) {
  if (m_mszTitleText[0] == 0) return FALSE;
  const BOOL bFocused = IsFocused();
  const int state = bFocused      ? EDIT_STATE_FOCUSED
                    : GetEnable() ? EDIT_STATE_NOFOCUSED
                                  : EDIT_STATE_DISABLED;
  const WmRect& t = m_dspTitleRect;
  INT32 tw = 0, th = 0;
  WmGetTextExtent(TitleFont(), m_mszTitleText, &tw, &th);
  // Only the focused title slides, and only when it does not fit.
  const BOOL bSlides = bFocused && tw > t.w;
  if (!bSlides) {
    DeleteTimer(m_pTitleTimer);
    m_titleSlideX = 0;
  } else if (m_pTitleTimer == nullptr || !m_pTitleTimer->IsTimerActive()) {
    char name[40];
    snprintf(name, sizeof(name), "EditFieldTitleTimer_%d", (int)GetHandle());
    if (!StartTimer(m_pTitleTimer, name, EDITFIELD_TITLE_SLIDE_PERIOD)) {
      SysDebugPrintf(WS_CODE_ERR, "CWsEditField::drawTitleText : Slide timer create is failed2!\n");
      DeleteTimer(m_pTitleTimer);
      return FALSE;
    }
  }
  if (bSlides && m_titleSlideX > tw) m_titleSlideX = 0;
  WmSetFont(hGC, TitleFont());
  WmSetFgColor(hGC, m_colorInfo[state].titleText);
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

void CWsEditField::SlideTimeout(HTimer hTimer) {
  (void)hTimer;
  const VEZU::CWmWindow* pEditFieldWin = this;
  if (pEditFieldWin->GetWindowType() != WINDOW_EDITFIELD) {
    _SysSaveAssertMsg("CWsEditField::slideTimeout : handle = %d \t type = %d\n", (int)GetHandle(),
                      (int)pEditFieldWin->GetWindowType());
    REQUIRE_TEXT(FALSE, "pEditFieldWin->GetWindowType() == WINDOW_EDITFIELD");
    return;
  }
  if (!IsFocused() || m_mszTitleText[0] == 0) {
    // The title slides only while the field has the focus.
    DeleteTimer(m_pTitleTimer);
    m_titleSlideX = 0;
    return;
  }
  const HGC hGC = WmCreateWindowGC(GetHandle());
  if (hGC == -1) {
    SysDebugPrintf(WS_CODE_ERR, "CWsEditField::slideTimeout : GC creation failed!\n");
    DeleteTimer(m_pTitleTimer);
    return;
  }
  // One step on, drawn and shown in the title rectangle alone.
  const WmRect t = m_dspTitleRect;
  const WsEditColorInfo& f = m_colorInfo[EDIT_STATE_FOCUSED];
  EfClear(hGC, f.borderBg, f.borderBgOpacity, t.x, t.y, t.w, t.h);
  m_titleSlideX += kEfTitleSlideStep;
  DrawTitleText(hGC);
  if (m_pTitleTimer != nullptr) m_pTitleTimer->StartTimer(EDITFIELD_TITLE_SLIDE_PERIOD);
  WmShowGCRectArea(hGC, t.x, t.y, t.w, t.h);
  WmDeleteGC(hGC);
}

// ---- Text -----------------------------------------------------------------------------------

BOOL CWsEditField::DrawText(HGC hGC) {
  if (IsSymbolPopupOpen()) {
    // The popup shows the text in its band: the field only keeps the text
    // object's layout up to date.
    if (m_hText != -1 && m_hText != 0 && WmTextIsValid(m_hText)) WmTextMakeInfo(m_hText);
    return TRUE;
  }
  const WmRect& r = m_textRect;
  const BOOL bCursorOwner = IsFocused() || IsNoFocusDrawCursor();
  const WmRect full = GetWindowRect();
  WmSetFont(hGC, GetFont());
  INT32 fh = WmGetFontMaxHeight(TextFont());
  const int y = r.y + (r.h > fh ? (r.h - fh) / 2 : 0);
  WmSetClipRect(hGC, r.x, r.y, r.w, r.h);
  if (IsNeededToDisplayInitGuideText()) {
    WmSetFgColor(hGC, m_bGuideDisabledColour ? m_colorInfo[EDIT_STATE_DISABLED].inputText
                                             : EDITFIELD_GUIDE_TEXT_COLOR);
    WmDrawText(hGC, r.x, y, m_mszInitGuideText);
    WmSetClipRect(hGC, 0, 0, full.w, full.h);
    return TRUE;
  }
  if (bCursorOwner) {
    ScrollToCursor();
    // A key handset draws the text of the field being edited opaque,
    // whatever the window's foreground opacity.
    if (!EfDrawMgr()->IsTouchScreen()) WmSetFgOpacityLevel(hGC, 100);
  }
  const MCHAR* text = GetDisplayText();
  const int state = IsFocused()   ? EDIT_STATE_FOCUSED
                    : GetEnable() ? EDIT_STATE_NOFOCUSED
                                  : EDIT_STATE_DISABLED;
  // Unfocused, the text shows from its first character.
  const int scroll = bCursorOwner ? m_textScrollX : 0;
  const int x0 = r.x - scroll;
  if (bCursorOwner && m_line.bBlock) {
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
    WmDrawFilledRect(hGC, m_colorInfo[EDIT_STATE_SELECTED].inputBoxBg, x0 + xa, y, xb - xa, fh);
  }
  if (bCursorOwner && m_line.bComposing && m_line.composeStart >= 0 &&
      KoreanCompositionLength() == 0) {
    // The letter under composition is underlined (a Korean syllable has
    // its block cursor instead).
    const int a = GetHyphenCursorPos(m_line.composeStart);
    INT32 xa = 0, xb = 0, h = 0;
    if (a > 0) WmGetTextExtentN(TextFont(), text, a, &xa, &h);
    WmGetTextExtentN(TextFont(), text, a + 1, &xb, &h);
    WmDrawFilledRect(hGC, m_colorInfo[EDIT_STATE_FOCUSED].inputBoxLine_Top, x0 + xa, y + fh,
                     xb - xa, 1);
  }
  ApplySaraAmException();
  WmSetFgColor(hGC, m_colorInfo[state].inputText);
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

// ---- Cursors --------------------------------------------------------------------------------

BOOL CWsEditField::DrawCursor(HGC hGC, WmRect* pCursorRect, BOOL bDraw) {
  const WmRect& r = m_textRect;
  const int index = m_pHypenatedData != nullptr ? GetHyphenCursorPos(m_line.cursor) : m_line.cursor;
  INT32 x = 0, h = 0;
  if (index > 0) WmGetTextExtentN(TextFont(), GetDisplayText(), index, &x, &h);
  const INT32 fh = WmGetFontMaxHeight(TextFont());
  const int cx = r.x + x - m_textScrollX;
  const int cy = r.y + (r.h > fh ? (r.h - fh) / 2 : 0);
  if (cx < r.x || cx > r.x + r.w) return FALSE;
  const WmRect c = {cx, cy, 1, fh < r.h ? fh : r.h};
  if (pCursorRect != nullptr) *pCursorRect = c;
  if (bDraw) WmDrawFilledRect(hGC, m_colorInfo[EDIT_STATE_FOCUSED].inputText, c.x, c.y, c.w, c.h);
  return TRUE;
}

int CWsEditField::KoreanCompositionLength() const {
  if (!m_bInit || !m_line.bComposing || m_line.composeStart < 0) return 0;
  if (GetLanguage() != LOC_LANG_KOREAN) return 0;
  const int n = m_line.cursor - m_line.composeStart;
  return n > 0 ? n : 0;
}

BOOL CWsEditField::DrawKoreanCursor(HGC hGC, WmRect* pCursorRect, BOOL bDraw) {
  const int n = KoreanCompositionLength();
  if (n == 0) return FALSE;
  // A two-pixel block under the syllable, at the bottom of the text line,
  // kept to an even width as the text objects' block cursor is.
  const WmRect& r = m_textRect;
  const MCHAR* text = GetDisplayText();
  const int end = m_pHypenatedData != nullptr ? GetHyphenCursorPos(m_line.cursor) : m_line.cursor;
  const int start =
      m_pHypenatedData != nullptr ? GetHyphenCursorPos(m_line.composeStart) : m_line.composeStart;
  INT32 xa = 0, xb = 0, h = 0;
  if (start > 0) WmGetTextExtentN(TextFont(), text, start, &xa, &h);
  WmGetTextExtentN(TextFont(), text, end, &xb, &h);
  const INT32 fh = WmGetFontMaxHeight(TextFont());
  const int lineY = r.y + (r.h > fh ? (r.h - fh) / 2 : 0);
  int bottom = lineY + fh;
  if (bottom > r.y + r.h) bottom = r.y + r.h;
  int x = r.x + xa - m_textScrollX;
  int w = xb - xa;
  if (w % 2 != 0) w--;
  if (x < r.x) {
    w -= r.x - x;
    x = r.x;
  }
  if (x + w > r.x + r.w) w = r.x + r.w - x;
  if (w <= 0 || bottom - 2 < r.y) return FALSE;
  const WmRect c = {x, bottom - 2, w, 2};
  if (pCursorRect != nullptr) *pCursorRect = c;
  if (bDraw) WmDrawFilledRect(hGC, m_colorInfo[EDIT_STATE_FOCUSED].inputText, c.x, c.y, c.w, c.h);
  return TRUE;
}

void CWsEditField::CursorTimeout(HTimer hTimer) {
  if (hTimer == -1) {
    SysDebugPrintf(WS_CODE_ERR, "CWsEditField::cursorTimeout: hTimer is I N V A L I D \n");
    return;
  }
  if (!IsFocused() && !IsNoFocusDrawCursor()) {
    SysDebugPrintf(WS_CODE_ERR,
                   "CWsEditField::cursorTimeout: hCursorTimer is deleted becuase EDITFIELD is "
                   "UNfocused \n");
    DeleteTimer(m_pCursorTimer);
    return;
  }
  const HGC hGC = WmCreateWindowGC(GetHandle());
  if (hGC == -1) {
    SysDebugPrintf(WS_CODE_ERR, "CWsEditField::cursorTimeout: Window GC creation is failed!\n");
    DeleteTimer(m_pCursorTimer);
    return;
  }
  if (!IsCursorDisabled()) {
    // The text rectangle is drawn again with or without the cursor; only
    // the cursor's rectangle goes to the display.
    const WsEditColorInfo& f = m_colorInfo[EDIT_STATE_FOCUSED];
    const WmRect& t = m_textRect;
    EfClear(hGC, f.inputBoxBg, f.inputBoxBgOpacity, t.x, t.y, t.w, t.h);
    DrawText(hGC);
    WmRect c = {};
    const BOOL bPlaced = DrawCursor(hGC, &c, m_bShowCursor);
    m_bShowCursor = !m_bShowCursor;
    if (bPlaced) WmShowGCRectArea(hGC, c.x, c.y, c.w, c.h);
  }
  WmDeleteGC(hGC);
  if (m_pCursorTimer != nullptr) m_pCursorTimer->StartTimer(EDITFIELD_CURSOR_PERIOD);
}

void CWsEditField::KoreanCursorTimeout(HTimer hTimer) {
  if (hTimer == -1) {
    SysDebugPrintf(WS_CODE_ERR, "CWsEditField::KoreanCursorTimeout: hTimer is I N V A L I D \n");
    return;
  }
  if (!IsFocused() && !IsNoFocusDrawCursor()) {
    DeleteTimer(m_pKoreanCursorTimer);
    return;
  }
  if (!IsCursorDisabled()) {
    WmRect c = {};
    if (!DrawKoreanCursor(-1, &c, FALSE)) {
      // The syllable was committed: its block cursor has nothing to mark.
      DeleteTimer(m_pKoreanCursorTimer);
      return;
    }
    const HGC hGC = WmCreateWindowGC(GetHandle());
    if (hGC == -1) {
      SysDebugPrintf(WS_CODE_ERR,
                     "CWsEditField::KoreanCursorTimeout: Window GC creation is failed!\n");
      DeleteTimer(m_pKoreanCursorTimer);
      return;
    }
    const WsEditColorInfo& f = m_colorInfo[EDIT_STATE_FOCUSED];
    const WmRect& t = m_textRect;
    EfClear(hGC, f.inputBoxBg, f.inputBoxBgOpacity, t.x, t.y, t.w, t.h);
    DrawText(hGC);
    DrawKoreanCursor(hGC, &c, m_bShowKoreanCursor);
    m_bShowKoreanCursor = !m_bShowKoreanCursor;
    WmShowGCRectArea(hGC, c.x, c.y, c.w, c.h);
    WmDeleteGC(hGC);
  }
  if (m_pKoreanCursorTimer != nullptr) m_pKoreanCursorTimer->StartTimer(EDITFIELD_CURSOR_PERIOD);
}

// ---- Drawing --------------------------------------------------------------------------------

void CWsEditField::DrawCompanions() {
  VEZU::CWmWindowManager* m = EfDrawMgr();
  const HWIN hWin = GetHandle();
  // Whatever the field opened over itself stays in front of it and keeps
  // the keys while it is open.
  if (IsSymbolPopupOpen()) {
    SysDebugPrintf(WS_CODE_INFO, "CWsEditFIeld::draw : Try to set focus to %d\n",
                   (int)m_hWinSymbolPopup);
    // A popup whose keys go to a window of its own (the page symbol
    // popup's edit) keeps the focus there.
    if (!EfIsInside(m, m->GetFocusWindow(GetDestinationScreen()), m_hWinSymbolPopup))
      m->_SetFocusWindow(m_hWinSymbolPopup, __FILE__, __LINE__);
    m->_DrawWindow(m_hWinSymbolPopup, TRUE, __FILE__, __LINE__);
  }
  if (m->IsWindowValid(m_hWinAddwordPopup) && m_pAddWordPopup != nullptr) {
    const HWIN hField = m_pAddWordPopup->GetAddWordPopupEditField();
    if (m->IsWindowValid(hField)) m->_SetFocusWindow(hField, __FILE__, __LINE__);
    m->_DrawWindow(m_hWinAddwordPopup, TRUE, __FILE__, __LINE__);
    m->ShowWindow(m_hWinAddwordPopup);
  }
  if (m->IsWindowValid(m_hWinMatchwordPopup) && m_pMatchWordPopup != nullptr) {
    const HWIN hList = m_pMatchWordPopup->GetMatchWordList();
    if (m->IsWindowValid(hList)) m->_SetFocusWindow(hList, __FILE__, __LINE__);
    m->_DrawWindow(m_hWinMatchwordPopup, TRUE, __FILE__, __LINE__);
    m->ShowWindow(m_hWinMatchwordPopup);
  }
  if (!m_bOnVirtualKeypad && m->IsWindowValid(m_hWinVirtualKeypad)) {
    const VEZU::CWmWindow* pMain = m->GetWindow(WsGetMainWindow(hWin));
    const BOOL bPopupMain = pMain != nullptr && (pMain->GetWindowStyle() & kEfMainStylePopup) != 0;
    m->_DrawWindow(m_hWinVirtualKeypad, TRUE, __FILE__, __LINE__);
    m->ShowWindow(m_hWinVirtualKeypad);
    if (!bPopupMain || IsFocused()) m->_SetFocusWindow(m_hWinVirtualKeypad, __FILE__, __LINE__);
  }
}

BOOL CWsEditField::Draw(WmState* pState, const WmEvent& event) {
  const HWIN hWin = GetHandle();
  const HWIN hWinMain = WsGetMainWindow(hWin);
  if (!EfDrawMgr()->IsWindowValid(hWinMain)) {
    _SysSaveAssertMsg("CWsEditField::draw : hWinMain = %d\n", (int)hWinMain);
    REQUIRE_TEXT(FALSE, "getManager->IsWindowValid(hWinMain)");
    return FALSE;
  }
  if (!m_bInit) InitBeforeFirstDrawing();
  PullEngine();
  const BOOL bSymbolPopup = IsSymbolPopupOpen();
  if (m_bResizedField) {
    // The text objects take the new rectangles (the text object stays in
    // the symbol popup's band while one is open; the title follows the
    // layout all the same).
    if (!bSymbolPopup) {
      m_dspTextRect = m_textRect;
      UpdateTextObject();
    }
    m_bCursorChange = TRUE;
    ResizeTitleWidth();
  }
  // The remaining length as the field counts it.
  if (m_bInit) {
    RecomputeRemain();
    m_remainLength = m_line.remain;
  }
  const BOOL bFocused = IsFocused();
  if (bFocused) {
    SetIndicatorRemainByte((GetWindowStyle() & EDITFIELD_STYLE_INDEX) != 0 ? m_line.remain : -1);
    if (CWsIndicator* pIndicator = GetIndicator()) {
      pIndicator->DrawRemainByte();
      if (m_bIndicatorChanged && m_bDrawIndicator) {
        // The input-mode bitmap changed since the last drawing: drawn now
        // and put on the display by Show.
        m_bIndicatorChanged = FALSE;
        pIndicator->DrawInputMode();
        SetNeedToShowIndicator(TRUE);
      }
    }
    m_bCursorChange = TRUE;
  }
  const HGC hGC = WmCreateWindowGC(hWin);
  if (hGC == -1) {
    SysDebugPrintf(WS_CODE_ERR, "CWsEditFIeld::draw : Client GC creation is failed!\n");
    return FALSE;
  }
  const INT32 s = GetWindowStyle();
  WmSetFont(hGC, GetFont());
  // The text rectangle's background: the unfocused box colour for a popup
  // or input-box field that has no focus look, else the focused one.
  const BOOL bUnfocusedBox = (IsPopupStyle() || (s & EDITFIELD_STYLE_INPUTBOX) != 0) && !bFocused &&
                             (s & EDITFIELD_STYLE_NOFOCUS_DRAWBORDER) == 0;
  const WsEditColorInfo& box =
      m_colorInfo[bUnfocusedBox ? EDIT_STATE_NOFOCUSED : EDIT_STATE_FOCUSED];
  EfClear(hGC, box.inputBoxBg, box.inputBoxBgOpacity, m_textRect.x, m_textRect.y, m_textRect.w,
          m_textRect.h);
  if ((s & EDITFIELD_STYLE_INPUTBOX_ONLY) == 0) DrawBorder();
  DrawText(hGC);
  if (!bSymbolPopup) {
    DeleteTimer(m_pCursorTimer);
    DeleteTimer(m_pKoreanCursorTimer);
    const BOOL bCursorOwner = bFocused || IsNoFocusDrawCursor();
    if (bCursorOwner && (s & EDITFIELD_STYLE_NOCURSOR) == 0) {
      if (!m_line.bComposing) {
        if (!IsCursorDisabled()) DrawCursor(hGC);
        m_bShowCursor = FALSE;  // the next tick hides it
        StartTimer(m_pCursorTimer, "EDITFIELD_CURSOR_TIMER", EDITFIELD_CURSOR_PERIOD);
      } else if (KoreanCompositionLength() > 0) {
        // The syllable being composed gets a block cursor under it.
        if (!IsCursorDisabled()) DrawKoreanCursor(hGC);
        m_bShowKoreanCursor = FALSE;
        StartTimer(m_pKoreanCursorTimer, "EDITFIELD_CURSOR_TIMER", EDITFIELD_CURSOR_PERIOD);
      }
    }
  }
  WmDeleteGC(hGC);
  DrawCompanions();
  if (!EfDrawMgr()->IsWindowValid(hWin)) return TRUE;
  if (!CallNextListener(pState, event)) {
    SysDebugPrintf(WS_CODE_ERR, "CWsEditFIeld::draw: something wrong in callNextListener.\n");
    return FALSE;
  }
  m_bResizedField = FALSE;
  if (EfDrawMgr()->IsWindowValid(m_hWinChnLabel)) {
    EfDrawMgr()->_DrawWindow(m_hWinChnLabel, TRUE, __FILE__, __LINE__);
    EfDrawMgr()->ShowWindow(m_hWinChnLabel);
  }
  return TRUE;
}

BOOL CWsEditField::Show(WmState* pState, const WmEvent& event) {
  ShowForEdit();
  // A symbol popup over the field shows with it.
  if (IsSymbolPopupOpen()) EfDrawMgr()->ShowWindow(m_hWinSymbolPopup);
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
  // The box's space is laid out for the old orientation. The browser's
  // page was scrolled to make room for it: the flag has the close scroll
  // it back.
  if (WsIsDrawCHNInputBox(GetHandle())) {
    const char* handler = GetEventHanderName();
    if (handler != nullptr && strcmp(handler, "Browser") == 0) m_bScrollChanged = TRUE;
    CloseChineseInputSpace();
  }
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

void CWsEditField::CloseChineseInputSpace() {
  if (WsIsDrawCHNInputBox(GetHandle())) WsDeleteEditChnCommonIMESpace(GetHandle(), FALSE);
}

void CWsEditField::RotateWithoutKeypad() {
  void* pIme = m_bInit ? m_pImeState : nullptr;
  if (EfLandscape()) {
    // The slide-out keyboard is open: letters come back where numbers or
    // symbols were only the pad's way to reach them.
    if (GetLanguage() == 0) SetLanguageByCompute(NvGetInt(NV_SI_LOCALE_INPUT_LANGUAGE));
    const WsEditInputMode letters = KeyboardLettersMode();
    if (letters != EDIT_INPUTMODE_MAX) {
      const BOOL bNumeric = m_inputMode == EDIT_INPUTMODE_NUMERIC;
      ChangeInputModeAndIndicator(letters);
      if (bNumeric && pIme != nullptr) WmImeSetQwertyFlag(pIme, T9QWERTY_ON_FN_LOCK, 1);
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

WsEditInputMode CWsEditField::KeyboardLettersMode() const {
  if ((m_category & 0x03) == 0) return EDIT_INPUTMODE_MAX;
  const BOOL bNumeric = m_inputMode == EDIT_INPUTMODE_NUMERIC && (m_category & 0x20) != 0;
  const BOOL bSymbol = m_inputMode == EDIT_INPUTMODE_SYMBOL && (m_category & 0x40) != 0;
  if (!bNumeric && !bSymbol) return EDIT_INPUTMODE_MAX;
  const WsEditInputMode back = m_backupModeForSymbol;
  return back == EDIT_INPUTMODE_T9 || back == EDIT_INPUTMODE_CHINESE_Pinyin ||
                 back == EDIT_INPUTMODE_CHINESE_S_Stroke || back == EDIT_INPUTMODE_T9_SEA
             ? back
             : EDIT_INPUTMODE_ALPHA;
}

void CWsEditField::ApplyFirstDrawingModes() {
  if (m_pImeState == nullptr || !EfDrawMgr()->IsTouchScreen() || IsLinkedToVirtualKeyPad()) return;
  if (!EfLandscape()) {
    // The keyboard is closed: no FN state of it is left.
    WmImeSetQwertyFlag(m_pImeState, T9QWERTY_ON_FN_KEY, 0);
    WmImeSetQwertyFlag(m_pImeState, T9QWERTY_ON_FN_LOCK, 0);
    WmImeSetQwertyFlag(m_pImeState, kEfQwertyDoublePressFn, 0);
    return;
  }
  // The keyboard is open: digits of a numeric field are its FN lock over
  // the letters, a symbol field types its symbols from the keyboard.
  const WsEditInputMode letters = KeyboardLettersMode();
  if (letters == EDIT_INPUTMODE_MAX) return;
  const BOOL bNumeric = m_inputMode == EDIT_INPUTMODE_NUMERIC;
  m_inputMode = letters;
  if (bNumeric) WmImeSetQwertyFlag(m_pImeState, T9QWERTY_ON_FN_LOCK, 1);
}

BOOL CWsEditField::OnReloadLayout() {
  WsReloadLayout(this);
  return Resize();
}
