// The edit area's layout, drawing and scrolling (CWsEditArea.h): the
// input box, text and scroll-bar rectangles per style, the colours per
// state, the box with its frame, the word-wrapped text from the first
// displayed line, the blinking cursor, scrolling to a position, and the
// finger scroll with its overscroll ("tension") frames that spring back on
// a timer. The scroll bar window is made and moved by the layout and drawn
// after the area (CWsEditAreaScroll.cpp keeps it).
//
// Relies on the abstract editor's cursor drawing, the widget conventions,
// the window core, the graphics core's drawing and text objects and the
// NV manager.
#include <cstring>

#include "CWsEditArea.h"
#include "CWsEditWordCompletionWindow.h"
#include "CWsMain.h"
#include "CWsScrollControl.h"
#include "NvItemIds.h"
#include "NvMgr.h"
#include "WmGrpInterfaceCIF.h"
#include "wmtext/WmIme.h"

namespace {

VEZU::CWmWindowManager* EaDrawMgr() { return VEZU::CWmWindowManager::GetInstance(); }

BOOL EaLandscape() { return CWsLibGetScreenWidth(SCREEN_0) > CWsLibGetScreenHeight(SCREEN_0); }

// The edit area's metrics (portrait, landscape).
constexpr int kEaLeftMargin[2] = {7, 7};
constexpr int kEaBottomMargin[2] = {5, 5};
constexpr int kEaTextLeftMargin[2] = {5, 5};
constexpr int kEaTextTopMargin[2] = {3, 4};
constexpr int kEaTextTopMarginTitle[2] = {4, 4};
constexpr int kEaTitleInnerHeight[2] = {40, 40};
constexpr int kEaScrollWidth[2] = {5, 7};
constexpr int kEaThickMargin[2] = {3, 4};
constexpr int kEaThickIndexHeight[2] = {25, 25};
constexpr int kEaThickScrollWidth[2] = {5, 5};
constexpr int kEaUcBorderMargin[2] = {3, 7};
constexpr int kEaUcBorderTopMargin[2] = {3, 8};
constexpr int kEaUcTextLeft[2] = {5, 5};
constexpr int kEaUcTextRight[2] = {6, 6};
constexpr int kEaUcTextTop[2] = {3, 3};
constexpr int kEaUcTextBottom[2] = {2, 2};
constexpr int kEaUcIndexRectHeight[2] = {26, 26};
constexpr int kEaUcIndexRectWidth[2] = {34, 40};
constexpr int kEaThumbWidth = 4;
constexpr int kEaTitleX = 7;
constexpr int kEaTitleY = 7;
constexpr int kEaTitleMargin = 1;
constexpr int kEaTitleHeight = 28;
// Below these the text rectangle that a word-completion strip left behind
// is too small to type into: the layout is made again when the strip goes.
constexpr int kEaWordCompMinTextHeight = 69;         // EDIT_INPUTTYPE_NORMAL
constexpr int kEaWordCompMinTextWidth = 157;         // EDIT_INPUTTYPE_QWERTY
constexpr COLOR kEaTitleText[2] = {0x0000, 0x8410};  // focused, not focused

int EaShape(const int (&v)[2]) { return v[EaLandscape() ? 1 : 0]; }

// Colours per state: input-box background, frame line, text.
constexpr COLOR kEaColors[4][3] = {
    {0xFFFF, 0x3A6B, 0x0000},  // focused
    {0xF7BE, 0x9CF3, 0x2104},  // not focused
    {0xE71C, 0xBDF7, 0x8410},  // disabled
    {0xCE7F, 0x3A6B, 0x0000},  // selected
};

// Overscroll steps: the pixels a drag past the end pulls the text and the
// frames it takes to spring back.
constexpr int kEaOverscrollMax = 40;

}  // namespace

BOOL CWsEditArea::Initialize(INT32 style, const WmRect& rect) {
  m_hWin = GetHandle();
  SetWindowStyle(style);
  SetWindowRect(rect);
  EnableExternBuffer();
  m_letterMode = EDIT_LETTERMODE_SHIFT;
  m_curPageNum = EDITAREA_NO_PAGE;
  const BOOL bTouch = EaDrawMgr()->IsTouchScreen();
  m_bEnableTensionEffect = bTouch;
  if (bTouch) {
    m_pScrollEffect = (WsEditAreaScrollEffectInfo*)MemCalloc(1, sizeof(WsEditAreaScrollEffectInfo));
    if (m_pScrollEffect == nullptr) return FALSE;
    m_pScrollEffect->prevY = -1;
    m_pScrollEffect->currentY = -1;
    static const INT32 kFrameItems[EDITAREA_SCROLLFRAME_MAX] = {397, 398, 399, 400, 401};
    for (int i = 0; i < EDITAREA_SCROLLFRAME_MAX; i++)
      m_pScrollEffect->touchScrollFrameLevel[i] = NvGetInt(kFrameItems[i]);
  }
  if ((style & EDITAREA_STYLE_READONLY) != 0) m_bDrawIndicator = FALSE;
  // The first page exists from the start, with the default limit.
  m_limitPageLength = WS_EDITAREA_TEXT_MAX;
  if (!AppendNewPage(TRUE)) return FALSE;
  m_hText = WmTextCreate(nullptr, 0, WM_SRC_DYNAMIC);
  if (m_hText == -1) return FALSE;
  WmTextSetWrap(m_hText, WM_WRAP_WORDWRAP);
  WmTextSetAlign(m_hText, WM_ALIGN_LEFT | WM_ALIGN_TOP);
  return TRUE;
}

BOOL CWsEditArea::InitColorInfo() {
  for (int s = 0; s < 4; s++)
    for (int k = 0; k < 3; k++) m_areaColor[s][k] = kEaColors[s][k];
  if (NvGetInt(NV_SI_MY_THEME_STYLE) == 3) {
    m_areaColor[0][0] = m_areaColor[1][0] = (COLOR)NvGetInt(454);
    m_areaColor[0][2] = m_areaColor[1][2] = (COLOR)NvGetInt(455);
  }
  // The text background is the window's: the focused box background.
  SetBgColor(m_areaColor[0][0]);
  SetFgColor(m_areaColor[0][2]);
  return TRUE;
}

BOOL CWsEditArea::Resize() {
  if (!SetEditClientRect() || !SetEditInitialRect()) return FALSE;
  if (!m_bSetColorByUser) InitColorInfo();
  // The scroll bar window: made once, then moved with the layout.
  if (CWsScrollControl* pBar = GetScrollControl()) {
    pBar->SetWindowRect(m_dspScrollRect);
    pBar->AdjustAbsClientRect();
  } else if (m_hWinScroll == -1 && (GetWindowStyle() & EDITAREA_STYLE_NOSCROLL) == 0) {
    CreateScrollBar();
  }
  ResizeTextObject();
  m_bResized = TRUE;
  return TRUE;
}

BOOL CWsEditArea::SetEditClientRect() {
  SetLeftBorder(0);
  SetRightBorder(0);
  SetTopBorder(0);
  SetBottomBorder(0);
  AdjustAbsClientRect();
  return TRUE;
}

BOOL CWsEditArea::SetEditInitialRect() {
  const INT32 s = GetWindowStyle();
  const WmRect wr = GetWindowRect();
  const int W = wr.w, H = wr.h;
  const BOOL bTouch = EaDrawMgr()->IsTouchScreen();
  WmRect box = {0, 0, W, H};
  // A title keeps its line above the box on every handset: a box over the
  // whole window would put the text under the title.
  if ((bTouch && (s & EDITAREA_STYLE_TITLE_TOP) == 0) ||
      (s & (EDITAREA_STYLE_TITLE_TOP | EDITAREA_STYLE_THICK_BORDER | EDITAREA_STYLE_UC)) == 0) {
    if ((s & EDITAREA_STYLE_DRAW_BORDER) != 0) box = {1, 1, W - 2, H - 2};
  } else if ((s & EDITAREA_STYLE_TITLE_TOP) != 0) {
    const int m = EaShape(kEaLeftMargin);
    box = {m, EaShape(kEaTitleInnerHeight), W - 2 * m,
           H - EaShape(kEaTitleInnerHeight) - EaShape(kEaBottomMargin)};
  } else if ((s & EDITAREA_STYLE_THICK_BORDER) != 0) {
    const int m = EaShape(kEaThickMargin);
    box = {m, m, W - 2 * m, H - 2 * m};
    if ((s & (EDITAREA_STYLE_INDEX | EDITAREA_STYLE_PAGENUMBER)) != 0)
      box.h -= EaShape(kEaThickIndexHeight);
  } else {
    const int m = EaShape(kEaUcBorderMargin);
    box = {m, EaShape(kEaUcBorderTopMargin), W - 2 * m, H - EaShape(kEaUcBorderTopMargin) - m};
    // The composer's dashboard: a column on the left of a rotating one on a
    // horizontal screen, else a strip below the box.
    if ((s & (EDITAREA_STYLE_INDEX | EDITAREA_STYLE_PAGENUMBER)) != 0) {
      if ((s & EDITAREA_STYLE_UC_AUTOROTATE) != 0 && EaLandscape()) {
        box.x += EaShape(kEaUcIndexRectWidth);
        box.w -= EaShape(kEaUcIndexRectWidth);
      } else {
        box.h -= EaShape(kEaUcIndexRectHeight);
      }
    }
  }
  WmRect text = {};
  if ((s & EDITAREA_STYLE_UC) != 0) {
    text = {box.x + EaShape(kEaUcTextLeft), box.y + EaShape(kEaUcTextTop),
            box.w - EaShape(kEaUcTextLeft) - EaShape(kEaUcTextRight),
            box.h - EaShape(kEaUcTextTop) - EaShape(kEaUcTextBottom)};
  } else {
    const int l = EaShape(kEaTextLeftMargin);
    const int t = (s & EDITAREA_STYLE_TITLE_TOP) != 0 ? EaShape(kEaTextTopMarginTitle)
                                                      : EaShape(kEaTextTopMargin);
    text = {box.x + l, box.y + t, box.w - 2 * l, box.h - 2 * t};
  }
  m_dspScrollRect = {0, 0, 0, 0};
  if ((s & EDITAREA_STYLE_NOSCROLL) != 0) {
    m_bScrollDraw = FALSE;
  } else if ((s & EDITAREA_STYLE_INDIALOG) != 0) {
    const int sw = (s & EDITAREA_STYLE_THICK_BORDER) != 0 && (s & EDITAREA_STYLE_TITLE_TOP) == 0
                       ? EaShape(kEaThickScrollWidth)
                       : EaShape(kEaScrollWidth);
    m_dspScrollRect = {box.x + box.w - sw, bTouch ? 0 : box.y, sw, box.h};
    text.w -= sw;
    m_bScrollDraw = TRUE;
  } else {
    m_dspScrollRect = {W - kEaThumbWidth, 0, kEaThumbWidth, H};
    // Without touch screen the bar stops above the index strip.
    if (!bTouch && (s & (EDITAREA_STYLE_INDEX | EDITAREA_STYLE_PAGENUMBER)) != 0) {
      if ((s & EDITAREA_STYLE_UC) != 0)
        m_dspScrollRect.h -= EaShape(kEaUcIndexRectHeight);
      else if ((s & EDITAREA_STYLE_THICK_BORDER) != 0)
        m_dspScrollRect.h -= EaShape(kEaThickIndexHeight);
    }
    // With the tension effect the fading bar floats over the box.
    if (!m_bEnableTensionEffect) {
      box.w -= kEaThumbWidth;
      text.w -= kEaThumbWidth;
    }
    m_bScrollDraw = TRUE;
  }
  m_dspTitleRect = {0, 0, 0, 0};
  if ((s & EDITAREA_STYLE_TITLE_TOP) != 0)
    m_dspTitleRect = {kEaTitleX, kEaTitleY, W - kEaTitleMargin - 2 * EaShape(kEaLeftMargin),
                      kEaTitleHeight};
  if (text.w < 1) text.w = 1;
  if (text.h < 1) text.h = 1;
  m_dspTextBoxRect = box;
  m_dspTextRect = text;
  return TRUE;
}

BOOL CWsEditArea::ResizeTextObject() {
  if (m_hText == -1 || m_hText == 0) return FALSE;
  WmTextSetRect(m_hText, &m_dspTextRect);
  WmTextSetFont(m_hText, GetFont());
  WmTextMakeInfo(m_hText);
  return TRUE;
}

BOOL CWsEditArea::ResizeTextRectForWordCompletion() {
  if (m_hText == -1 || m_hText == 0) return FALSE;
  const int labelY = WsGetShape(this, WS_SHAPE_VIRTUALEDIT_WORDCOMP_LABEL_Y);
  const int labelH = WsGetShape(this, WS_SHAPE_VIRTUALEDIT_WORDCOMP_LABEL_H);
  WmRect& t = m_dspTextRect;
  // A shrink that would leave no line is not made: the text keeps its
  // rectangle (a strip that stays does not shrink it again and again).
  auto shrink = [&t](int by) {
    if (t.h - by < 1) return;
    t.h -= by;
  };
  if (CWsEditWordCompletionWindow::GetInstance() == nullptr && t.y + t.h > labelY)
    shrink(labelH - EaShape(kEaTextTopMargin));
  // The cursor at the end of a line whose next line would lie under the
  // strip: one strip's height more.
  WmTextSetRect(m_hText, &t);
  WmTextMakeInfo(m_hText);
  WmRect c = {};
  if (WmTextGetCurRect(m_hText, &c) && c.h > 0 && t.w - c.x <= 4 && labelY < t.y + c.y + 2 * c.h &&
      t.y + t.h > labelY) {
    shrink(labelH);
    WmTextSetRect(m_hText, &t);
    WmTextMakeInfo(m_hText);
  }
  return TRUE;
}

BOOL CWsEditArea::DrawForCompletionWin(BOOL bStripOutsideText) {
  const HWIN hWin = GetHandle();
  if (!EaDrawMgr()->IsWindowValid(hWin)) return FALSE;
  // A text rectangle the strip left too small for the keypad's input type
  // gets the layout back.
  if ((m_inputType == EDIT_INPUTTYPE_NORMAL && m_dspTextRect.h < kEaWordCompMinTextHeight) ||
      (m_inputType == EDIT_INPUTTYPE_QWERTY && m_dspTextRect.w < kEaWordCompMinTextWidth)) {
    SetEditInitialRect();
    m_bResized = TRUE;
  }
  ParseStateInfo(0);
  if (IsLinkedToVirtualKeyPad()) SetVirtualKeyStateInfo();
  // The frame, and the bar over it, are drawn again where the strip lay
  // outside the text.
  m_bDrawBorder = bStripOutsideText;
  if ((bStripOutsideText || m_bScrollDraw) && GetScrollControl() != nullptr) {
    EaDrawMgr()->_DrawWindow(m_hWinScroll, FALSE, __FILE__, __LINE__);
    EaDrawMgr()->ShowWindow(m_hWinScroll);
  }
  Redraw();
  if (!EaDrawMgr()->IsWindowValid(hWin)) return TRUE;
  if (m_bOnVirtualKeypad && EaDrawMgr()->IsWindowValid(m_hWinVirtualKeypad))
    EaDrawMgr()->ShowWindow(m_hWinVirtualKeypad);
  return TRUE;
}

BOOL CWsEditArea::InitBeforeFirstDrawing() {
  if (m_pCurPage == nullptr && !AppendNewPage(TRUE)) return FALSE;
  if (m_pImeState == nullptr) return FALSE;
  const int cursorInPage = m_curPos - m_curPageOffset;
  char lang[EDIT_LANGUAGE_CODE_MAX + 1] = {};
  GetLanguage(lang);
  m_pmszData = m_pCurPage->pmszData;
  m_limitLength = m_pCurPage->limitLength;
  if (!WmImeInit(m_pImeState, ConvertImeInputMode(m_inputMode), ConvertImeInputType(m_inputType),
                 lang, m_limitLength, m_pmszData))
    return FALSE;
  m_bInit = TRUE;
  SetLetterModeByCompute(m_letterMode);
  HandPageToEngine(cursorInPage);
  RecomputeRemain();
  ResizeTextObject();
  RebuildTextObject();
  ScrollToCursor();
  // What a flexible area grows from.
  m_initialWindowRect = GetWindowRect();
  m_topBottomBorderHeight = m_initialWindowRect.h - m_dspTextRect.h;
  return TRUE;
}

int CWsEditArea::CalcFlexibleEditHeight() const {
  const int total = GetTextLinesTotalHeight();
  const int expected = total + m_topBottomBorderHeight;
  const int initial = m_initialWindowRect.h;
  if (total == 0) return expected >= initial ? m_topBottomBorderHeight + 25 : initial;
  if (m_maximumFlexibleHeight > 0 && expected >= m_maximumFlexibleHeight)
    return m_maximumFlexibleHeight;
  if (m_maximumFlexibleLineNumber > 0 && GetTextLineCount() >= m_maximumFlexibleLineNumber)
    return WmTextLineGetHeight(m_hText) * m_maximumFlexibleLineNumber + m_topBottomBorderHeight;
  return expected > initial ? expected : initial;
}

void CWsEditArea::FlexProcess() {
  // The redraw a resize starts does not resize again.
  if (!m_bDrawChildren) {
    m_bDrawChildren = TRUE;
    return;
  }
  if (m_maximumFlexibleHeight < 1 && m_maximumFlexibleLineNumber < 1) return;
  if (m_maximumFlexibleHeight > 0 && m_initialWindowRect.h >= m_maximumFlexibleHeight) return;
  const int total = GetTextLinesTotalHeight();
  if (total == m_prevTotalTextHeight) return;
  WmRect r = GetWindowRect();
  r.h = CalcFlexibleEditHeight();
  SetWindowRect(r);  // recomputes the absolute rectangle
  Resize();
  // The dialogs, popups and simple windows above lay their items out again.
  BOOL bParent = FALSE;
  for (VEZU::CWmWindow* p = GetParentWindow(); p != nullptr && p->GetWindowType() != WINDOW_MAIN;
       p = p->GetParentWindow()) {
    const INT32 type = p->GetWindowType();
    if (type != WINDOW_DIALOGEX && type != WINDOW_POPUP && type != WINDOW_SIMPLE) continue;
    bParent = TRUE;
    WmEvent ev = {};
    ev.resize.type = EV_RESIZE;
    ev.resize.hDestWindow = p->GetHandle();
    if (!p->CallFirstListener(p->GetWmState(), ev))
      SysDebugPrintf(WS_CODE_ERR,
                     "CWsEditArea::flexProcess : call first resize event handler fails.\n");
  }
  if (!bParent) return;
  m_bDrawChildren = FALSE;
  const HWIN hMain = EaDrawMgr()->GetMainWindowHandle(GetHandle());
  if (EaDrawMgr()->IsWindowValid(hMain)) {
    EaDrawMgr()->_DrawWindow(hMain, TRUE, __FILE__, __LINE__);
    EaDrawMgr()->ShowWindow(hMain);
  }
  m_prevTotalTextHeight = total;
  NotifySelf(EDITAREA_NOTIFY_FLEXIBLE_LINE_CHANGED);
}

int CWsEditArea::GetTextLinesTotalHeight() const {
  return m_hText == -1 ? 0 : WmTextLineGetTotalHeight(m_hText);
}

int CWsEditArea::GetTextLineCount() const {
  return m_hText == -1 ? 0 : WmTextLineGetNbLines(m_hText);
}

int CWsEditArea::GetScrollY() const { return m_hText == -1 ? 0 : WmTextGetScrollY(m_hText); }

BOOL CWsEditArea::IsDisplayedAtEndPosition() const {
  return GetScrollY() >= GetTextLinesTotalHeight() - m_dspTextRect.h;
}

void CWsEditArea::ScrollToCursor() {
  if (m_hText == -1 || m_hText == 0) return;
  WmTextMakeInfo(m_hText);
  int line = CursorLine();
  const int lines = GetTextLineCount();
  if (line == WM_TEXT_NO_LINE) line = lines > 0 ? lines - 1 : 0;
  const int lh = WmTextLineGetHeight(m_hText);
  if (lh <= 0) return;
  const int top = line * lh;
  const int y = GetScrollY();
  if (top < y)
    WmTextLineSetFirstDisplayY(m_hText, top);
  else if (top + lh > y + m_dspTextRect.h)
    WmTextLineSetFirstDisplayY(m_hText, top + lh - m_dspTextRect.h);
  WmTextSetCurIndex(m_hText, m_curPos);
  DisableCursor(FALSE);
  m_bCursorChange = FALSE;
}

BOOL CWsEditArea::ScrollMove(int y) {
  if (m_hText == -1 || GetTotalLength() == 0) return FALSE;
  int max = GetTextLinesTotalHeight() - m_dspTextRect.h;
  if (max < 0) max = 0;
  if (y > max) y = max;
  if (y < 0) y = 0;
  const int lh = WmTextLineGetHeight(m_hText);
  int line = CursorLine();
  if (line == WM_TEXT_NO_LINE) line = GetTextLineCount() - 1;
  const int ly = line * lh;
  // A cursor scrolled out of sight is not drawn.
  DisableCursor(ly < y || ly >= y + m_dspTextRect.h);
  WmTextLineSetFirstDisplayY(m_hText, y);
  m_bCursorChange = FALSE;
  return TRUE;
}

BOOL CWsEditArea::MoveScrollByTouchMove(int dy) {
  if (m_hText == -1 || GetTotalLength() == 0 || CursorLine() == WM_TEXT_NO_LINE) return FALSE;
  const int y = GetScrollY();
  int max = GetTextLinesTotalHeight() - m_dspTextRect.h;
  if (max < 0) max = 0;
  const BOOL bPastStart = y <= 0 && dy < 0;
  const BOOL bPastEnd = y >= max && dy > 0;
  if ((bPastStart || bPastEnd) && m_bEnableTensionEffect) {
    // Overscroll: the text is pulled past its end by a part of the
    // movement, at most kEaOverscrollMax pixels, and springs back on the
    // effect timer.
    int pull = m_overscroll - dy / 2;
    if (pull > kEaOverscrollMax) pull = kEaOverscrollMax;
    if (pull < -kEaOverscrollMax) pull = -kEaOverscrollMax;
    m_overscroll = pull;
    m_scrollEffectType = bPastStart ? EDITAREA_SCROLL_EFFECT_DOWN : EDITAREA_SCROLL_EFFECT_UP;
    if (m_pScrollEffect != nullptr) {
      m_pScrollEffect->effectFrame = EDITAREA_SCROLLFRAME_MAX;
      m_pScrollEffect->effectGap =
          (m_overscroll < 0 ? -m_overscroll : m_overscroll) / EDITAREA_SCROLLFRAME_MAX + 1;
    }
    StartTimer(m_pEffectTimer, "EDITAREA_SCROLLEFFECT_TIMER", EDITAREA_SCROLLEFFECT_PERIOD);
    return TRUE;
  }
  m_overscroll = 0;
  return ScrollMove(y + dy);
}

BOOL CWsEditArea::RestartCursorTimer() {
  if (m_pCursorTimer == nullptr) return FALSE;
  return m_pCursorTimer->StartTimer(EDITAREA_CURSOR_PERIOD);
}

void CWsEditArea::Redraw() {
  if (!m_bInit) return;
  const HWIN hWin = GetHandle();
  if (!EaDrawMgr()->IsWindowValid(hWin)) return;
  EaDrawMgr()->_DrawWindow(hWin, FALSE, __FILE__, __LINE__);
  // The bar lies over the area: drawn after it when its thumb changed.
  CWsScrollControl* pBar = GetScrollControl();
  if (m_bScrollDraw && pBar != nullptr && pBar->GetWindowVisibility() == WINDOW_STATE_SHOW)
    EaDrawMgr()->_DrawWindow(m_hWinScroll, FALSE, __FILE__, __LINE__);
  if (EaDrawMgr()->IsWindowValid(hWin)) EaDrawMgr()->ShowWindow(hWin);
}

BOOL CWsEditArea::DrawBorder(HGC hGC) {
  const BOOL bFocused = IsFocused();
  if (GetIsVisible()) m_bFocusBorder = bFocused;
  const int state = !GetEnable() ? 2 : (m_bFocusBorder ? 0 : 1);
  const WmRect wr = GetWindowRect();
  const COLOR bg = state == 0 ? GetBgColor() : m_areaColor[state][0];
  WmDrawFilledRect(hGC, m_areaColor[1][0], 0, 0, wr.w, wr.h);
  const WmRect& b = m_dspTextBoxRect;
  WmDrawFilledRect(hGC, bg, b.x, b.y, b.w, b.h);
  const INT32 s = GetWindowStyle();
  if ((s & EDITAREA_STYLE_TITLE_TOP) != 0 && m_hTitleText != -1 && m_hTitleText != 0) {
    WmTextSetRect(m_hTitleText, &m_dspTitleRect);
    WmTextSetFontFgColor(m_hTitleText, kEaTitleText[state == 0 ? 0 : 1]);
    WmTextDisplay(hGC, &m_dspTitleRect, m_hTitleText);
  }
  if ((s & (EDITAREA_STYLE_DRAW_BORDER | EDITAREA_STYLE_THICK_BORDER | EDITAREA_STYLE_TITLE_TOP |
            EDITAREA_STYLE_UC)) != 0) {
    WmSetFgColor(hGC, m_areaColor[state][1]);
    WmDrawRect(hGC, b.x - 1 < 0 ? 0 : b.x - 1, b.y - 1 < 0 ? 0 : b.y - 1, b.w + 2, b.h + 2);
  }
  // The title bitmap: the focused one while focused, at the title's corner.
  if ((s & EDITAREA_STYLE_TITLE_TOP) != 0 && m_pbmNormal != nullptr) {
    WmBitmap* pbm = bFocused && m_pbmFocused != nullptr ? m_pbmFocused : m_pbmNormal;
    WmDrawBitmap(hGC, m_dspTitleRect.x, m_dspTitleRect.y, pbm);
  }
  return TRUE;
}

BOOL CWsEditArea::DrawText(HGC hGC) {
  if (m_hText == -1 || m_hText == 0) return FALSE;
  if (IsNeededToDisplayInitGuideText()) {
    // An empty edit area shows its guide text instead.
    WmTextSetRect(m_hInitGuideText, &m_dspTextRect);
    WmTextDisplay(hGC, &m_dspTextRect, m_hInitGuideText);
    return TRUE;
  }
  WmTextMakeInfo(m_hText);
  if ((GetWindowStyle() & EDITAREA_STYLE_FLEXIBLE) != 0) FlexProcess();
  if (m_bCursorChange) ScrollToCursor();
  ApplyBlockRangeChange();
  const int state = !GetEnable() ? 2 : (IsFocused() ? 0 : 1);
  // The state's text colour for the whole text, then the characters' own
  // colours over it (a disabled area shows all its text alike).
  INT32 rangeStart = 0, rangeLength = 0;
  WmTextGetRange(m_hText, &rangeStart, &rangeLength);
  WmTextSetRange(m_hText, 0, 0);
  WmTextSetFontFgColor(m_hText, m_areaColor[state][2]);
  WmTextSetRange(m_hText, rangeStart, rangeLength);
  if (state != 2) ApplyTextStyles(TRUE, FALSE);
  WmTextSetFontBgColor(m_hText, state == 0 ? GetBgColor() : m_areaColor[state][0]);
  WmRect r = m_dspTextRect;
  if (m_overscroll != 0) {
    // The pulled text moves inside its rectangle; what it leaves is box.
    const int shift = m_overscroll;
    WmDrawFilledRect(hGC, state == 0 ? GetBgColor() : m_areaColor[state][0], r.x, r.y, r.w, r.h);
    WmRect moved = {r.x, r.y + shift, r.w, r.h};
    WmSetClipRect(hGC, r.x, r.y, r.w, r.h);
    WmTextDisplay(hGC, &moved, m_hText);
    WmResetClipRect(hGC);
    return TRUE;
  }
  WmTextDisplay(hGC, &r, m_hText);
  return TRUE;
}

BOOL CWsEditArea::DrawAreaCursor(HGC hGC) {
  // The text object gives the cursor relative to the text rectangle.
  WmRect c = {};
  if (m_hText == -1 || !WmTextGetCurRect(m_hText, &c) || c.h == 0) return FALSE;
  const WmRect& t = m_dspTextRect;
  int x = t.x + c.x - 1;
  if (x < t.x) x = t.x;
  if (x > t.x + t.w - 2) x = t.x + t.w - 2;
  int y = t.y + c.y, h = c.h;
  if (y < t.y) {
    h -= t.y - y;
    y = t.y;
  }
  if (y + h > t.y + t.h) h = t.y + t.h - y;
  if (h <= 0) return FALSE;
  COLOR colour = m_areaColor[0][2];
  WmTextGetFontFgColor(m_hText, WmTextGetCurIndex(m_hText), &colour);
  WmSetFgColor(hGC, colour);
  WmDrawLine(hGC, x, y, x, y + h - 1);
  WmDrawLine(hGC, x + 1, y, x + 1, y + h - 1);
  return TRUE;
}

BOOL CWsEditArea::Draw(WmState* pState, const WmEvent& event) {
  if (!m_bInit && !InitBeforeFirstDrawing()) return FALSE;
  PullEngine();
  if (m_bResized) {
    ResizeTextObject();
    ScrollToCursor();
    if (CWsScrollControl* pBar = GetScrollControl()) {
      pBar->SetWindowRect(m_dspScrollRect);
      pBar->AdjustAbsClientRect();
    }
  }
  const HGC hGC = WmCreateWindowGC(GetHandle());
  if (hGC == -1) {
    SysDebugPrintf(WS_CODE_ERR, "CWsEditArea::draw: Window GC creation is failed!\n");
    SysSetLastError(0x20029);
    return FALSE;
  }
  WmSetFont(hGC, GetFont());
  const BOOL bFocused = IsFocused();
  DrawBorder(hGC);
  m_bDrawBorder = TRUE;
  const INT32 style = GetWindowStyle();
  if (!EaDrawMgr()->IsTouchScreen() && (style & EDITAREA_STYLE_UC) != 0 &&
      (style & (EDITAREA_STYLE_INDEX | EDITAREA_STYLE_PAGENUMBER)) != 0) {
    if ((style & EDITAREA_STYLE_UC_AUTOROTATE) != 0)
      DrawUCDashboardWhenRotated(hGC);
    else
      DrawUCDashboard(hGC);
    WmSetFont(hGC, GetFont());
  }
  if (bFocused)
    SetIndicatorRemainByte((GetWindowStyle() & EDITAREA_STYLE_INDEX) != 0 ? m_remainLength : -1);
  DrawText(hGC);
  DeleteTimer(m_pCursorTimer);
  const BOOL bObjectFocused = m_pCurObject != nullptr && m_pCurObject->IsFocused();
  if (bFocused && !bObjectFocused && (GetWindowStyle() & EDITAREA_STYLE_READONLY) == 0 &&
      !TextIsBlock(m_hText) && m_overscroll == 0) {
    if (!IsCursorDisabled()) DrawAreaCursor(hGC);
    m_bShowCursor = FALSE;  // the next tick hides it
    StartTimer(m_pCursorTimer, "EDITAREA_CURSOR_TIMER", EDITAREA_CURSOR_PERIOD);
  }
  WmDeleteGC(hGC);
  DrawScrollBar();
  if (!CallNextListener(pState, event)) {
    SysDebugPrintf(WS_CODE_ERR,
                   "CWsEditArea::draw: something wrong in calling callNextListener.\n");
    return FALSE;
  }
  m_bResized = FALSE;
  return TRUE;
}

void CWsEditArea::OnTimer(CWsTimerAdaptor* pAdaptor) {
  if (FromHandle(GetHandle()) != this) return;
  if (pAdaptor == m_pAbcTimer) {
    // The letter under composition is committed.
    if (m_bInit && m_pImeState != nullptr) WmImeMultiTapTimeOut(m_pImeState);
    ABCTimeOut(GetHandle());
  } else if (pAdaptor == m_pEffectTimer) {
    // One spring-back frame of the overscroll.
    const int gap = m_pScrollEffect != nullptr && m_pScrollEffect->effectGap > 0
                        ? m_pScrollEffect->effectGap
                        : kEaOverscrollMax / EDITAREA_SCROLLFRAME_MAX;
    if (m_overscroll > 0)
      m_overscroll = m_overscroll > gap ? m_overscroll - gap : 0;
    else if (m_overscroll < 0)
      m_overscroll = -m_overscroll > gap ? m_overscroll + gap : 0;
    if (m_pScrollEffect != nullptr && m_pScrollEffect->effectFrame > 0)
      m_pScrollEffect->effectFrame--;
    Redraw();
    if (m_overscroll != 0 && !m_bOnMove)
      m_pEffectTimer->StartTimer(EDITAREA_SCROLLEFFECT_PERIOD);
    else if (m_overscroll == 0)
      m_scrollEffectType = EDITAREA_SCROLL_EFFECT_MAX;
  } else if (pAdaptor == m_pCursorTimer) {
    if (!IsFocused()) {
      DeleteTimer(m_pCursorTimer);
      return;
    }
    m_bShowCursor = !m_bShowCursor;
    const HGC hGC = WmCreateWindowGC(GetHandle());
    if (hGC == -1) {
      SysDebugPrintf(WS_CODE_ERR, "CWsEditArea::cursorTimeout: Window GC creation is failed!\n");
      return;
    }
    if (!IsCursorDisabled()) {
      WmDrawFilledRect(hGC, GetBgColor(), m_dspTextRect.x, m_dspTextRect.y, m_dspTextRect.w,
                       m_dspTextRect.h);
      DrawText(hGC);
      if (m_bShowCursor) DrawAreaCursor(hGC);
    }
    WmDeleteGC(hGC);
    EaDrawMgr()->ShowWindow(GetHandle());
    m_pCursorTimer->StartTimer(EDITAREA_CURSOR_PERIOD);
  }
}

BOOL CWsEditArea::Show(WmState* pState, const WmEvent& event) {
  return CallNextListener(pState, event);
}

BOOL CWsEditArea::Hide(WmState* pState, const WmEvent& event) {
  DeleteTimer(m_pCursorTimer);
  return CallNextListener(pState, event);
}

BOOL CWsEditArea::Resize(WmState* pState, const WmEvent& event) {
  Resize();
  return CallNextListener(pState, event);
}

BOOL CWsEditArea::Rotate(WmState* pState, const WmEvent& event) {
  if (m_bEnableTensionEffect) HideScrollBar();
  if (EaDrawMgr()->IsTouchScreen())
    m_inputType = EaLandscape() ? EDIT_INPUTTYPE_HARD_QWERTY : EDIT_INPUTTYPE_NORMAL;
  Resize();
  CallNextListener(pState, event);
  return TRUE;
}

BOOL CWsEditArea::OnReloadLayout() {
  WsReloadLayout(this);
  return Resize();
}

BOOL CWsEditArea::Notify(WmState* pState, const WmEvent& event) {
  return CallNextListener(pState, event);
}

BOOL CWsEditArea::Expose(WmState* pState, const WmEvent& event) {
  return CallNextListener(pState, event);
}
