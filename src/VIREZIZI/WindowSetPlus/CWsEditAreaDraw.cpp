// The edit area's layout, drawing and scrolling (CWsEditArea.h): the
// input box, text and scroll-bar rectangles per style, the colour table,
// the frames of the styles (title band, thick border, composer box, plain
// box) with their pieces, the title that slides while it does not fit,
// the word-wrapped text from the first displayed line with the Thai SARA
// AM setting of the text engine, the blinking cursor and the block cursor
// of a composing Korean syllable, scrolling to a position, and the finger
// scroll, which beyond the text's start or end hands over to the
// library's overscroll ("tension") effect. The scroll bar window is made
// and moved by the layout and drawn after the area (CWsEditAreaScroll.cpp
// keeps it).
//
// Relies on the abstract editor's cursor drawing, the widget conventions,
// the window core, the graphics core's drawing and text objects, the
// library's tension effect, the Chinese front end's spelling box and the
// NV manager.
#include <cstring>

#include "CWsEditAddWordPopup.h"
#include "CWsEditArea.h"
#include "CWsEditMatchWordPopup.h"
#include "CWsEditWordCompletionWindow.h"
#include "CWsIndicator.h"
#include "CWsMain.h"
#include "CWsScrollControl.h"
#include "NvItemIds.h"
#include "NvMgr.h"
#include "WmGrpInterfaceCIF.h"
#include "WsEditChnCommonCIF.h"
#include "WsTension.h"
#include "wmtext/WmIme.h"
#include "wmtext/WmText.h"

namespace {

VEZU::CWmWindowManager* EaDrawMgr() { return VEZU::CWmWindowManager::GetInstance(); }

BOOL EaLandscape() { return CWsLibGetScreenWidth(SCREEN_0) > CWsLibGetScreenHeight(SCREEN_0); }

// The edit area's metrics (portrait, landscape) whose places in the shape
// table (ids 92 to 108, 531) other widgets' rows hold; the rest of its
// geometry comes from the shape table (WS_SHAPE_EDITAREA_...).
constexpr int kEaLeftMargin[2] = {7, 7};
constexpr int kEaBottomMargin[2] = {5, 5};
constexpr int kEaTextLeftMargin[2] = {5, 5};
constexpr int kEaTextTopMargin[2] = {3, 4};
constexpr int kEaTextTopMarginTitle[2] = {4, 4};
constexpr int kEaTitleInnerHeight[2] = {40, 40};
constexpr int kEaScrollWidth[2] = {5, 7};
constexpr int kEaTitleModeBitmapWidth = 42;
constexpr int kEaThumbWidth = 4;
constexpr int kEaTitleX = 7;
constexpr int kEaTitleY = 7;
constexpr int kEaTitleMargin = 1;
// Below these the text rectangle that a word-completion strip left behind
// is too small to type into: the layout is made again when the strip goes.
constexpr int kEaWordCompMinTextHeight = 69;  // EDIT_INPUTTYPE_NORMAL
constexpr int kEaWordCompMinTextWidth = 157;  // EDIT_INPUTTYPE_QWERTY
int EaShape(const int (&v)[2]) { return v[EaLandscape() ? 1 : 0]; }

// The colour table's three states (focused, not focused, disabled), as
// window colours.
struct EaColorIds {
  INT32 borderBg, borderLine, titleText, inputBoxBg, inputBoxLine, inputText;
};
constexpr EaColorIds kEaColors[3] = {
    {WS_COLOR_EDITAREA_FOCUS_BORDER_BG, WS_COLOR_EDITAREA_FOCUS_BORDER_LINE,
     WS_COLOR_EDITAREA_FOCUS_TITLE_TEXT, WS_COLOR_EDITAREA_FOCUS_INPUTBOX_BG,
     WS_COLOR_EDITAREA_FOCUS_INPUTBOX_LINE, WS_COLOR_EDITAREA_FOCUS_INPUT_TEXT},
    {WS_COLOR_EDITAREA_NOFOCUS_BORDER_BG, WS_COLOR_EDITAREA_NOFOCUS_BORDER_LINE,
     WS_COLOR_EDITAREA_NOFOCUS_TITLE_TEXT, WS_COLOR_EDITAREA_NOFOCUS_INPUTBOX_BG,
     WS_COLOR_EDITAREA_NOFOCUS_INPUTBOX_LINE, WS_COLOR_EDITAREA_NOFOCUS_INPUT_TEXT},
    {WS_COLOR_EDITAREA_DISABLE_BORDER_BG, WS_COLOR_EDITAREA_DISABLE_BORDER_LINE,
     WS_COLOR_EDITAREA_DISABLE_TITLE_TEXT, WS_COLOR_EDITAREA_DISABLE_INPUTBOX_BG,
     WS_COLOR_EDITAREA_DISABLE_INPUTBOX_LINE, WS_COLOR_EDITAREA_DISABLE_INPUT_TEXT},
};

// Clears a rectangle of the GC to a colour at an opacity (0 to 100), also
// on a window whose GCs keep their pixels when cleared.
void EaClear(HGC hGC, COLOR colour, int opacity, int x, int y, int w, int h) {
  if (w <= 0 || h <= 0) return;
  WmDrawTransparentFilledRect(hGC, colour, opacity, x, y, w, h);
}

constexpr MCHAR kEaSaraAm = 0x0E33;

}  // namespace

BOOL CWsEditArea::Initialize(INT32 style, const WmRect& rect) {
  m_hWin = GetHandle();
  SetWindowStyle(style);
  SetWindowRect(rect);
  EnableExternBuffer();
  m_letterMode = EDIT_LETTERMODE_SHIFT;
  m_curPageNum = EDITAREA_NO_PAGE;
  m_bDrawBorder = TRUE;  // the first drawing draws the frame
  const BOOL bTouch = EaDrawMgr()->IsTouchScreen();
  m_bEnableTensionEffect = bTouch;
  if (bTouch) {
    m_pScrollEffect = (WsEditAreaScrollEffectInfo*)MemCalloc(1, sizeof(WsEditAreaScrollEffectInfo));
    if (m_pScrollEffect == nullptr) return FALSE;
    m_pScrollEffect->prevY = -1;
    m_pScrollEffect->currentY = -1;
    static const INT32 kFrameItems[EDITAREA_SCROLLFRAME_MAX] = {
        NV_SI_TOUCH_LIST_SCROLL_FRAME1, NV_SI_TOUCH_LIST_SCROLL_FRAME2,
        NV_SI_TOUCH_LIST_SCROLL_FRAME3, NV_SI_TOUCH_LIST_SCROLL_FRAME4,
        NV_SI_TOUCH_LIST_SCROLL_FRAME5};
    for (int i = 0; i < EDITAREA_SCROLLFRAME_MAX; i++)
      m_pScrollEffect->touchScrollFrameLevel[i] = NvGetInt(kFrameItems[i]);
  }
  if ((style & EDITAREA_STYLE_READONLY) != 0) m_bDrawIndicator = FALSE;
  // The first page exists from the start, with the default limit.
  m_limitPageLength = WS_EDITAREA_TEXT_MAX;
  if (!AppendNewPage(TRUE)) return FALSE;
  m_bDefaultPage = TRUE;
  m_hText = WmTextCreate(nullptr, 0, WM_SRC_DYNAMIC);
  if (m_hText == -1) return FALSE;
  WmTextSetWrap(m_hText, WM_WRAP_WORDWRAP);
  WmTextSetAlign(m_hText, WM_ALIGN_LEFT | WM_ALIGN_TOP);
  return TRUE;
}

BOOL CWsEditArea::InitColorInfo() {
  CWsEdit::InitColorInfo();
  for (int s = EDIT_STATE_FOCUSED; s <= EDIT_STATE_DISABLED; s++) {
    WsEditColorInfo& c = m_colorInfo[s];
    const EaColorIds& k = kEaColors[s];
    c.borderBg = WsGetColor(this, k.borderBg);
    c.borderLine = WsGetColor(this, k.borderLine);
    c.titleText = WsGetColor(this, k.titleText);
    c.inputBoxBg = WsGetColor(this, k.inputBoxBg);
    c.inputBoxLine = WsGetColor(this, k.inputBoxLine);
    c.inputText = WsGetColor(this, k.inputText);
  }
  if (NvGetInt(NV_SI_MY_THEME_STYLE) == 3) {
    m_colorInfo[EDIT_STATE_FOCUSED].inputBoxBg = m_colorInfo[EDIT_STATE_NOFOCUSED].inputBoxBg =
        (COLOR)NvGetInt(NV_SI_WINSET_COLOR_ENTRY_1);
    m_colorInfo[EDIT_STATE_FOCUSED].inputText = m_colorInfo[EDIT_STATE_NOFOCUSED].inputText =
        (COLOR)NvGetInt(NV_SI_WINSET_COLOR_ENTRY_2);
  }
  // The text background is the window's: the focused box background.
  SetBgColor(m_colorInfo[EDIT_STATE_FOCUSED].inputBoxBg);
  SetFgColor(m_colorInfo[EDIT_STATE_FOCUSED].inputText);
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
    const int m = WsGetShape(this, WS_SHAPE_EDITAREA_THICKBORDER_BORDER_MARGIN);
    box = {m, m, W - 2 * m, H - 2 * m};
    if ((s & (EDITAREA_STYLE_INDEX | EDITAREA_STYLE_PAGENUMBER)) != 0)
      box.h -= WsGetShape(this, WS_SHAPE_EDITAREA_THICKBORDER_INDEX_HEIGHT);
  } else {
    const int m = WsGetShape(this, WS_SHAPE_EDITAREA_UC_BORDER_MARGIN);
    box = {m, WsGetShape(this, WS_SHAPE_EDITAREA_UC_BORDER_TOP_MARGIN), W - 2 * m,
           H - WsGetShape(this, WS_SHAPE_EDITAREA_UC_BORDER_TOP_MARGIN) - m};
    // The composer's dashboard: a column on the left of a rotating one on a
    // horizontal screen, else a strip below the box.
    if ((s & (EDITAREA_STYLE_INDEX | EDITAREA_STYLE_PAGENUMBER)) != 0) {
      if ((s & EDITAREA_STYLE_UC_AUTOROTATE) != 0 && EaLandscape()) {
        box.x += WsGetShape(this, WS_SHAPE_EDITAREA_INDEX_RECT_WIDTH);
        box.w -= WsGetShape(this, WS_SHAPE_EDITAREA_INDEX_RECT_WIDTH);
      } else {
        box.h -= WsGetShape(this, WS_SHAPE_EDITAREA_UC_INDEX_RECT_HEIGHT);
      }
    }
  }
  WmRect text = {};
  if ((s & EDITAREA_STYLE_UC) != 0) {
    text = {box.x + WsGetShape(this, WS_SHAPE_EDITAREA_UC_TEXT_LEFT_MARGIN),
            box.y + WsGetShape(this, WS_SHAPE_EDITAREA_UC_TEXT_TOP_MARGIN),
            box.w - WsGetShape(this, WS_SHAPE_EDITAREA_UC_TEXT_LEFT_MARGIN) -
                WsGetShape(this, WS_SHAPE_EDITAREA_UC_TEXT_RIGHT_MARGIN),
            box.h - WsGetShape(this, WS_SHAPE_EDITAREA_UC_TEXT_TOP_MARGIN) -
                WsGetShape(this, WS_SHAPE_EDITAREA_UC_TEXT_BOTTOM_MARGIN)};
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
                       ? WsGetShape(this, WS_SHAPE_EDITAREA_THICKBORDER_SCROLL_WIDTH)
                       : EaShape(kEaScrollWidth);
    m_dspScrollRect = {box.x + box.w - sw, bTouch ? 0 : box.y, sw, box.h};
    text.w -= sw;
    m_bScrollDraw = TRUE;
  } else {
    m_dspScrollRect = {W - kEaThumbWidth, 0, kEaThumbWidth, H};
    // Without touch screen the bar stops above the index strip.
    if (!bTouch && (s & (EDITAREA_STYLE_INDEX | EDITAREA_STYLE_PAGENUMBER)) != 0) {
      if ((s & EDITAREA_STYLE_UC) != 0)
        m_dspScrollRect.h -= WsGetShape(this, WS_SHAPE_EDITAREA_UC_INDEX_RECT_HEIGHT);
      else if ((s & EDITAREA_STYLE_THICK_BORDER) != 0)
        m_dspScrollRect.h -= WsGetShape(this, WS_SHAPE_EDITAREA_THICKBORDER_INDEX_HEIGHT);
    }
    // With the tension effect the fading bar floats over the box; the text
    // (and a title) keep clear of it either way.
    if (!m_bEnableTensionEffect) box.w -= kEaThumbWidth;
    text.w -= kEaThumbWidth;
    m_bScrollDraw = TRUE;
  }
  m_dspTitleRect = {0, 0, 0, 0};
  if ((s & EDITAREA_STYLE_TITLE_TOP) != 0) {
    m_dspTitleRect = {kEaTitleX, kEaTitleY, W - kEaTitleMargin - 2 * EaShape(kEaLeftMargin),
                      WsGetShape(this, WS_SHAPE_EDITAREA_TITLE_HEIGHT)};
    if ((s & (EDITAREA_STYLE_NOSCROLL | EDITAREA_STYLE_INDIALOG)) == 0)
      m_dspTitleRect.w -= kEaThumbWidth;
  }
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

void CWsEditArea::ShowFromY(int y) {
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
}

BOOL CWsEditArea::ScrollMove(int y) {
  if (m_hText == -1 || GetTotalLength() == 0) return FALSE;
  ShowFromY(y);
  m_bShowCursor = FALSE;  // the next blink shows it
  return TRUE;
}

BOOL CWsEditArea::MoveScrollByTouchMove(int dy) {
  if (m_hText == -1 || GetTotalLength() == 0 || CursorLine() == WM_TEXT_NO_LINE) return FALSE;
  const int y = GetScrollY();
  int max = GetTextLinesTotalHeight() - m_dspTextRect.h;
  if (max < 0) max = 0;
  int target = y + dy;
  if (target > max) target = max;
  if (target < 0) target = 0;
  const BOOL bOverscroll = (y <= 0 && dy < 0) || (y >= max && dy > 0);
  if (bOverscroll && m_pScrollEffect != nullptr) {
    // Towards an end already shown the move is cut into steps, more for a
    // longer move (NV items 397 to 400), each limited to the text.
    const int C = GetClientRect().h;
    const int d = dy < 0 ? -dy : dy;
    const int* level = m_pScrollEffect->touchScrollFrameLevel;
    int steps = d < C / 16  ? 1
                : d < C / 8 ? level[0]
                : d < C / 4 ? level[1]
                : d < C / 2 ? level[2]
                            : level[3];
    if (steps < 1) steps = 1;
    int step = dy / steps;
    if (step == 0) step = dy > 0 ? 1 : -1;
    int at = y;
    for (int i = 1; i <= steps; i++) {
      at = i == steps ? target : at + step;
      ShowFromY(at);
      at = GetScrollY();
    }
  } else {
    ShowFromY(target);
  }
  m_bShowCursor = FALSE;
  return TRUE;
}

BOOL CWsEditArea::InitTensionEffectInfo() {
  CWsLibSetTensionEffectEnable(m_bEnableTensionEffect);
  return TRUE;
}

BOOL CWsEditArea::ProcessTouchMoveWithScrollEffect(const WmEvent& event) {
  WsEditAreaScrollEffectInfo* pDrag = m_pScrollEffect;
  if (pDrag == nullptr) return TRUE;
  const HWIN hWin = GetHandle();
  if (event.touch.prevY == pDrag->prevY || event.touch.rectY == pDrag->currentY) return TRUE;
  if (pDrag->currentY == -1) pDrag->currentY = event.touch.startY;
  pDrag->prevY = pDrag->currentY;
  pDrag->currentY = event.touch.rectY;
  if (CWsLibGetTensionEffect()) CWsLibTensionDeleteTimer();
  const int move = pDrag->prevY - pDrag->currentY;
  if (move == 0) return TRUE;
  const int total = GetTextLinesTotalHeight();
  const int max = total > m_dspTextRect.h ? total - m_dspTextRect.h : 0;
  // The bar shows where the text stands and follows the pull.
  CWsScrollControl* pBar = GetScrollControl();
  if ((GetWindowStyle() & EDITAREA_STYLE_NOSCROLL) != 0 || pBar == nullptr) {
    CWsLibSetTensionScrollBar(-1);
  } else if (total > m_dspTextRect.h) {
    EaDrawMgr()->SetShowState(m_hWinScroll, WINDOW_STATE_SHOW);
    pBar->SetFadeInEffect(TRUE);
    CWsLibSetTensionScrollBar(m_hWinScroll);
  } else {
    EaDrawMgr()->SetShowState(m_hWinScroll, WINDOW_STATE_HIDE);
    CWsLibSetTensionScrollBar(-1);
  }
  if (CWsLibGetTensionEffect() || CWsLibGetTensionReady())
    CWsLibTensionCheckEffect(GetScrollY(), move, 0, max);
  if (CWsLibGetTensionEffect() && IsFocused()) {
    // The library pulls the picture of the box: no cursor blinks in it.
    // The timers stay, stopped, for the library to restart the cursor once
    // the text is back in place.
    m_bCursorChange = FALSE;
    CancelCursorTimers();
    if (CWsLibGetTensionReady()) {
      // One drawing takes the picture the pull moves (the drawing starts
      // the cursor again: it stops once more).
      CWsLibSetTensionReady(TRUE);
      EaDrawMgr()->_DrawWindow(hWin, FALSE, __FILE__, __LINE__);
      if (EaDrawMgr()->IsWindowValid(hWin)) EaDrawMgr()->ShowWindow(hWin);
      CWsLibSetTensionReady(FALSE);
      if (FromHandle(hWin) != this) return TRUE;
      CancelCursorTimers();
    }
    if (EaDrawMgr()->IsWindowValid(hWin)) CWsLibTensionStartEffect(hWin);
    return TRUE;
  }
  ParseStateInfo(0);
  MoveScrollByTouchMove(move);
  m_bCursorChange = FALSE;
  EaDrawMgr()->CallDrawWindowNoChangeZOrder(hWin, TRUE, FALSE);
  if (EaDrawMgr()->IsWindowValid(hWin)) EaDrawMgr()->ShowWindow(hWin);
  return TRUE;
}

void CWsEditArea::CancelCursorTimers() {
  if (m_pCursorTimer != nullptr && m_pCursorTimer->IsTimerActive()) m_pCursorTimer->CancelTimer();
  if (m_pKoreanCursorTimer != nullptr && m_pKoreanCursorTimer->IsTimerActive())
    m_pKoreanCursorTimer->CancelTimer();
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

// ---- Frames ---------------------------------------------------------------------------------

BOOL CWsEditArea::DrawBorder(HGC hGC) {
  const INT32 s = GetWindowStyle();
  const BOOL bFocused = IsFocused();
  const WmRect wr = GetWindowRect();
  const WmRect cl = GetClientRect();
  const WmRect& box = m_dspTextBoxRect;
  // The base rectangle: the client's corner, the window's size.
  const int bx = cl.x, by = cl.y, bw = wr.w;
  int bh = wr.h;
  const WsEditColorInfo& f = m_colorInfo[EDIT_STATE_FOCUSED];
  const WsEditColorInfo& n = m_colorInfo[EDIT_STATE_NOFOCUSED];
  auto base = [&]() {
    if (bFocused)
      DrawFocusedBaseRect(hGC, bx, by, bw, bh);
    else
      DrawNoFocusedBaseRect(hGC, bx, by, bw, bh);
  };
  auto inputBox = [&]() {
    if (bFocused)
      DrawFocusedRect(hGC, box.x, box.y, box.w, box.h);
    else
      DrawNoFocusedRect(hGC, box.x, box.y, box.w, box.h);
  };
  if ((s & EDITAREA_STYLE_TITLE_TOP) != 0) {
    base();
    if (m_hTitleText != -1 && m_hTitleText != 0) {
      WmRect title = m_dspTitleRect;
      WmTextGetRect(m_hTitleText, &title);
      DeleteTimer(m_pTitleSlideTimer);
      if (bFocused) {
        WmTextSetFontFgColor(m_hTitleText, f.titleText);
        if (WmTextGetAction(m_hTitleText) != (INT32)GetTitleTextSlidingAction())
          WmTextSetAction(m_hTitleText, GetTitleTextSlidingAction());
        WmTextDisplay(hGC, &title, m_hTitleText);
        // A title that does not fit slides while the area has the focus.
        if (WmTextIsActionOn(m_hTitleText))
          StartTimer(m_pTitleSlideTimer, "EDITAREA_TITLE_SLIDE_TIMER", EDITAREA_TITLE_SLIDE_PERIOD);
      } else {
        WmTextSetFontFgColor(
            m_hTitleText,
            m_colorInfo[GetEnable() ? EDIT_STATE_NOFOCUSED : EDIT_STATE_DISABLED].titleText);
        WmTextSetAction(m_hTitleText, WM_ACTION_CUT_SHORT);
        WmTextDisplay(hGC, &title, m_hTitleText);
      }
    }
    inputBox();
    DrawTitleBitmap(hGC);
  } else if ((s & EDITAREA_STYLE_THICK_BORDER) != 0) {
    base();
    inputBox();
  } else if ((s & EDITAREA_STYLE_UC) != 0) {
    // The dashboard's strip is drawn by the dashboard, not by the base.
    if ((s & (EDITAREA_STYLE_INDEX | EDITAREA_STYLE_PAGENUMBER)) != 0 &&
        !((s & EDITAREA_STYLE_UC_AUTOROTATE) != 0 && EaLandscape()))
      bh -= WsGetShape(this, WS_SHAPE_EDITAREA_UC_INDEX_RECT_HEIGHT);
    base();
    if (bFocused)
      EaClear(hGC, GetBgColor(), f.inputBoxBgOpacity, box.x, box.y, box.w, box.h);
    else
      EaClear(hGC, EaDrawMgr()->IsTouchScreen() ? GetBgColor() : n.inputBoxBg, n.inputBoxBgOpacity,
              box.x, box.y, box.w, box.h);
  } else {
    // An invisible area keeps the look it was last drawn with.
    if (GetIsVisible()) m_bFocusBorder = bFocused;
    const int w = (s & EDITAREA_STYLE_NOSCROLL) != 0 ? wr.w : wr.w - kEaThumbWidth;
    if (m_bFocusBorder)
      EaClear(hGC, GetBgColor(), f.inputBoxBgOpacity, cl.x, cl.y, w, wr.h);
    else
      EaClear(hGC, n.inputBoxBg, n.inputBoxBgOpacity, cl.x, cl.y, w, wr.h);
  }
  return TRUE;
}

// The end x and the width of a frame piece: the scroll bar's thumb stands
// at the right unless there is no bar or the bar lies in the box.
void CWsEditArea::PieceExtent(int x, int* pW, int* pEndX) const {
  *pEndX = x + *pW - 1;
  if ((GetWindowStyle() & (EDITAREA_STYLE_NOSCROLL | EDITAREA_STYLE_INDIALOG)) == 0) {
    *pEndX -= kEaThumbWidth;
    *pW -= kEaThumbWidth;
  }
}

BOOL CWsEditArea::DrawFocusedBaseRect(HGC hGC, int x, int y, int w, int h) {
  ASSERT_TEXT(WmVerifyGC(hGC), "WmVerifyGC( hGC )");
  const INT32 s = GetWindowStyle();
  int endX = 0;
  PieceExtent(x, &w, &endX);
  const WsEditColorInfo& f = m_colorInfo[EDIT_STATE_FOCUSED];
  EaClear(hGC, f.borderBg, f.borderBgOpacity, x, y, w, h);
  if ((s & EDITAREA_STYLE_THICK_BORDER) != 0 && (s & EDITAREA_STYLE_INDEX) != 0) {
    // The white page above the index strip.
    const WmRect wr = GetWindowRect();
    const int m = WsGetShape(this, WS_SHAPE_EDITAREA_THICKBORDER_BORDER_MARGIN);
    int pw = wr.w - 2 * m;
    if (GetScrollControl() != nullptr && m_bScrollDraw) pw -= kEaThumbWidth;
    WmDrawFilledRect(hGC, 0xFFFF, m, m, pw,
                     wr.h - 2 * m - WsGetShape(this, WS_SHAPE_EDITAREA_THICKBORDER_INDEX_HEIGHT));
  }
  WmSetFgColor(hGC, f.borderBg);
  WmDrawLine(hGC, x, y, endX, y);
  WmDrawLine(hGC, x, y + h - 1, endX, y + h - 1);
  return TRUE;
}

BOOL CWsEditArea::DrawNoFocusedBaseRect(HGC hGC, int x, int y, int w, int h) {
  ASSERT_TEXT(WmVerifyGC(hGC), "WmVerifyGC( hGC )");
  const INT32 s = GetWindowStyle();
  int endX = 0;
  PieceExtent(x, &w, &endX);
  const WsEditColorInfo& n = m_colorInfo[EDIT_STATE_NOFOCUSED];
  EaClear(hGC, n.borderBg, n.borderBgOpacity, x, y, w, h);
  if ((s & EDITAREA_STYLE_THICK_BORDER) != 0 && (s & EDITAREA_STYLE_INDEX) != 0) {
    WmSetFgColor(hGC, n.borderBg);
    WmDrawLine(hGC, x + 42, y + h - 26, w, y + h - 26);
  }
  WmSetFgColor(hGC, n.borderLine);
  WmDrawLine(hGC, x, y + h - 1, endX, y + h - 1);
  return TRUE;
}

BOOL CWsEditArea::DrawFocusedRect(HGC hGC, int x, int y, int w, int h) {
  ASSERT_TEXT(WmVerifyGC(hGC), "WmVerifyGC( hGC )");
  if ((GetWindowStyle() & (EDITAREA_STYLE_TITLE_TOP | EDITAREA_STYLE_THICK_BORDER)) == 0)
    return TRUE;
  int endX = 0;
  PieceExtent(x, &w, &endX);
  const WsEditColorInfo& f = m_colorInfo[EDIT_STATE_FOCUSED];
  EaClear(hGC, f.inputBoxBg, f.inputBoxBgOpacity, x, y, w, h);
  return TRUE;
}

BOOL CWsEditArea::DrawNoFocusedRect(HGC hGC, int x, int y, int w, int h) {
  ASSERT_TEXT(WmVerifyGC(hGC), "WmVerifyGC( hGC )");
  const INT32 s = GetWindowStyle();
  int endX = 0;
  PieceExtent(x, &w, &endX);
  const WsEditColorInfo& n = m_colorInfo[EDIT_STATE_NOFOCUSED];
  EaClear(hGC, n.inputBoxBg, n.inputBoxBgOpacity, x, y, w, h);
  const int bottom = y + h - 1;
  WmSetFgColor(hGC, n.borderLine);
  if ((s & EDITAREA_STYLE_THICK_BORDER) != 0 && (s & EDITAREA_STYLE_INDEX) != 0)
    WmDrawLine(hGC, 0, 0, 0,
               bottom + 2 * WsGetShape(this, WS_SHAPE_EDITAREA_THICKBORDER_BORDER_MARGIN));
  WmDrawLine(hGC, x, y + 1, x, bottom);
  WmDrawLine(hGC, endX, y + 1, endX, bottom);
  WmDrawLine(hGC, x, y, endX, y);
  WmDrawLine(hGC, x + 1, bottom, x + w - 2, bottom);
  // The corners in the box's colour: a rounded look.
  WmSetPixel(hGC, x, y, n.inputBoxBg);
  WmSetPixel(hGC, endX, y, n.inputBoxBg);
  WmSetPixel(hGC, x, bottom, n.inputBoxBg);
  WmSetPixel(hGC, endX, bottom, n.inputBoxBg);
  return TRUE;
}

BOOL CWsEditArea::DrawTitleBitmap(HGC hGC) {
  if (m_pbmNormal == nullptr) return FALSE;
  WmBitmap* pbm = IsFocused() && m_pbmFocused != nullptr ? m_pbmFocused : m_pbmNormal;
  return WmDrawBitmap(hGC, m_dspTitleRect.x, m_dspTitleRect.y, pbm);
}

BOOL CWsEditArea::ResizeTitleWidth() {
  const INT32 s = GetWindowStyle();
  if (m_hTitleText == -1 || m_hTitleText == 0 || (s & EDITAREA_STYLE_INDEX) == 0 ||
      (s & EDITAREA_STYLE_TITLE_TOP) == 0)
    return FALSE;
  WmRect r = m_dspTitleRect;
  if ((s & EDITAREA_STYLE_DRAW_MODE) != 0) {
    // Room for the input-mode bitmap on the title line.
    r.w -= kEaTitleModeBitmapWidth +
           2 * WsGetShape(this, WS_SHAPE_EDITAREA_INDEX_VERTICAL_LINE_WIDTH) + kEaTitleX;
    if (r.w < 1) r.w = 1;
  }
  WmTextSetRect(m_hTitleText, &r);
  return TRUE;
}

// ---- Text -----------------------------------------------------------------------------------

int CWsEditArea::NodeOffset() const {
  // The run of characters the cursor stands in begins after the object
  // before it.
  int pos = m_curPos;
  while (pos > 0 && GetObjectTypeAt(pos - 1) == WM_OBJECT_TEXT) pos--;
  return pos;
}

void CWsEditArea::ApplySaraAmException() {
  const int node = NodeOffset();
  if (m_hText == -1 || m_hText == 0 || m_pCurPage == nullptr ||
      m_inputMode != EDIT_INPUTMODE_ALPHA || !TextIsBlock(m_hText)) {
    WmThaiExceptionThaiFontSaraAm(1, node);
    return;
  }
  const int cursor = m_curPos;
  const int at = cursor - m_curPageOffset;
  const MCHAR* page = m_pCurPage->pmszData;
  const BOOL bHwr = m_inputType == EDIT_INPUTTYPE_HWR ||
                    m_inputType == EDIT_INPUTTYPE_HWR_CONTINUOUS ||
                    m_inputType == EDIT_INPUTTYPE_HWR_FULLSCREEN;
  const int before = cursor - 1 > 0 ? cursor - 1 : 0;
  if (at > 0 && page[at - 1] == kEaSaraAm) {
    WmThaiExceptionThaiFontSaraAm(0, bHwr ? before : (node + 1 < cursor - 1 ? node + 1 : before));
  } else if (at >= 0 && at < m_pCurPage->length && page[at] == kEaSaraAm) {
    WmThaiExceptionThaiFontSaraAm(0, bHwr ? before : node);
  } else {
    WmThaiExceptionThaiFontSaraAm(1, node);
  }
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
  ApplySaraAmException();
  const int state = !GetEnable()  ? EDIT_STATE_DISABLED
                    : IsFocused() ? EDIT_STATE_FOCUSED
                                  : EDIT_STATE_NOFOCUSED;
  // The state's text colour for the whole text, then the characters' own
  // colours over it (a disabled area shows all its text alike).
  INT32 rangeStart = 0, rangeLength = 0;
  WmTextGetRange(m_hText, &rangeStart, &rangeLength);
  WmTextSetRange(m_hText, 0, 0);
  WmTextSetFontFgColor(m_hText, m_colorInfo[state].inputText);
  WmTextSetRange(m_hText, rangeStart, rangeLength);
  if (state != EDIT_STATE_DISABLED) ApplyTextStyles(TRUE, FALSE);
  WmTextSetFontBgColor(m_hText,
                       state == EDIT_STATE_FOCUSED ? GetBgColor() : m_colorInfo[state].inputBoxBg);
  WmRect r = m_dspTextRect;
  WmTextDisplay(hGC, &r, m_hText);
  return TRUE;
}

BOOL CWsEditArea::DrawAreaCursor(HGC hGC, WmRect* pCursorRect, BOOL bDraw) {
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
  if (pCursorRect != nullptr) *pCursorRect = WmRect{x, y, 2, h};
  if (!bDraw) return TRUE;
  COLOR colour = m_colorInfo[EDIT_STATE_FOCUSED].inputText;
  WmTextGetFontFgColor(m_hText, WmTextGetCurIndex(m_hText), &colour);
  WmSetFgColor(hGC, colour);
  WmDrawLine(hGC, x, y, x, y + h - 1);
  WmDrawLine(hGC, x + 1, y, x + 1, y + h - 1);
  return TRUE;
}

int CWsEditArea::KoreanCompositionLength() {
  if (!m_bInit || m_pImeState == nullptr || m_hText == -1 || !TextIsBlock(m_hText)) return 0;
  int language = LOC_LANG_ENGLISH;
  if (!GetLanguageByCompute(&language) || language != LOC_LANG_KOREAN) return 0;
  return WmImeGetWordLen(m_pImeState);
}

// ---- Drawing ----------------------------------------------------------------------------------

BOOL CWsEditArea::Draw(WmState* pState, const WmEvent& event) {
  if (!m_bInit && !InitBeforeFirstDrawing()) return FALSE;
  PullEngine();
  const INT32 style = GetWindowStyle();
  const HWIN hWin = GetHandle();
  if (m_bResized) {
    ResizeTextObject();
    ScrollToCursor();
    if ((style & EDITAREA_STYLE_TITLE_TOP) != 0 && m_hTitleText != -1 && m_hTitleText != 0) {
      WmTextSetRect(m_hTitleText, &m_dspTitleRect);
      ResizeTitleWidth();
    }
    if (CWsScrollControl* pBar = GetScrollControl()) {
      pBar->SetWindowRect(m_dspScrollRect);
      pBar->AdjustAbsClientRect();
    }
  }
  const HGC hGC = WmCreateWindowGC(hWin);
  if (hGC == -1) {
    SysDebugPrintf(WS_CODE_ERR, "CWsEditArea::draw: Window GC creation is failed!\n");
    SysSetLastError(0x20029);
    return FALSE;
  }
  WmSetFont(hGC, GetFont());
  const BOOL bFocused = IsFocused();
  // The frame is drawn again unless only the text changed (key handling
  // clears m_bDrawBorder); a sliding title needs it every time.
  if (m_bDrawBorder || !bFocused || m_pTitleSlideTimer != nullptr) {
    WmClearGC(hGC);
    DrawBorder(hGC);
  }
  m_bDrawBorder = TRUE;
  // The owner's calculator may count differently after a change of text
  // or language: the count the indicator shows is recomputed. The engine's
  // "full" error stays set after the key it refused: sounding it here
  // would repeat that key's tone at every drawing.
  if (m_bInit) ComputeSEACommonRemainLength(FALSE);
  if (bFocused) DrawIndicatorParts();
  if (!EaDrawMgr()->IsTouchScreen() && (style & EDITAREA_STYLE_UC) != 0 &&
      (style & (EDITAREA_STYLE_INDEX | EDITAREA_STYLE_PAGENUMBER)) != 0) {
    if ((style & EDITAREA_STYLE_UC_AUTOROTATE) != 0)
      DrawUCDashboardWhenRotated(hGC);
    else
      DrawUCDashboard(hGC);
    WmSetFont(hGC, GetFont());
  }
  if (bFocused) {
    // The text's background: the whole box while an on-screen keypad
    // drives the area.
    const WmRect& r =
        EaDrawMgr()->IsWindowValid(m_hWinVirtualKeypad) ? m_dspTextBoxRect : m_dspTextRect;
    EaClear(hGC, GetBgColor(), m_colorInfo[EDIT_STATE_FOCUSED].inputBoxBgOpacity, r.x, r.y, r.w,
            r.h);
  }
  DrawText(hGC);
  if (EaDrawMgr()->IsWindowValid(m_hWinChnLabel)) WsDrawEditChnCommonSpellBox(hWin);
  DeleteTimer(m_pCursorTimer);
  DeleteTimer(m_pKoreanCursorTimer);
  const BOOL bObjectFocused = m_pCurObject != nullptr && m_pCurObject->IsFocused();
  if (bFocused && !bObjectFocused && (style & EDITAREA_STYLE_READONLY) == 0) {
    if (!TextIsBlock(m_hText)) {
      if (!IsCursorDisabled()) DrawAreaCursor(hGC);
      m_bShowCursor = FALSE;  // the next tick hides it
      StartTimer(m_pCursorTimer, "EDITAREA_CURSOR_TIMER", EDITAREA_CURSOR_PERIOD);
    } else if (const int length = KoreanCompositionLength()) {
      // The syllable being composed gets a block cursor under it.
      WmRect c = {};
      DrawKoreanCursor(hGC, m_dspTextRect, m_hText, length, &c, TRUE);
      m_bShowKoreanCursor = FALSE;
      StartTimer(m_pKoreanCursorTimer, "EDITAREA_CURSOR_TIMER", EDITAREA_CURSOR_PERIOD);
    }
  }
  WmDeleteGC(hGC);
  DrawScrollBar();
  BringCompanionsToFront();
  if (!EaDrawMgr()->IsWindowValid(hWin)) return TRUE;
  if (!CallNextListener(pState, event)) {
    SysDebugPrintf(WS_CODE_ERR,
                   "CWsEditArea::draw: something wrong in calling callNextListener.\n");
    return FALSE;
  }
  m_bResized = FALSE;
  return TRUE;
}

void CWsEditArea::DrawIndicatorParts() {
  SetIndicatorRemainByte((GetWindowStyle() & EDITAREA_STYLE_INDEX) != 0 ? m_remainLength : -1);
  CWsIndicator* pIndicator = GetIndicator();
  if (pIndicator == nullptr) return;
  pIndicator->DrawRemainByte();
  if (m_bIndicatorChanged && m_bDrawIndicator) {
    // The input-mode bitmap changed since the last drawing: drawn now and
    // put on the display by Show.
    m_bIndicatorChanged = FALSE;
    pIndicator->DrawInputMode();
    SetNeedToShowIndicator(TRUE);
  }
}

void CWsEditArea::BringCompanionsToFront() {
  VEZU::CWmWindowManager* m = EaDrawMgr();
  if (m->IsWindowValid(m_hWinSymbolPopup))
    SysDebugPrintf(WS_CODE_INFO, "CWsEditArea::draw: Try to set focus to symbolpopup[%d]\n",
                   (int)m_hWinSymbolPopup);
  // A companion drawn over the area keeps the keys while it is open: the
  // area's redraw must not leave it behind or without the focus.
  if (m->IsWindowValid(m_hWinAddwordPopup) && m_pAddWordPopup != nullptr) {
    const HWIN hField = m_pAddWordPopup->GetAddWordPopupEditField();
    if (m->IsWindowValid(hField)) m->_SetFocusWindow(hField, __FILE__, __LINE__);
    m->_DrawWindow(m_hWinAddwordPopup, TRUE, __FILE__, __LINE__);
    m->ShowWindow(m_hWinAddwordPopup);
  }
  if (m->IsWindowValid(m_hWinMatchwordPopup) && m_pMatchWordPopup != nullptr &&
      m->IsWindowValid(m_pMatchWordPopup->GetMatchWordList())) {
    m->_SetFocusWindow(m_pMatchWordPopup->GetMatchWordList(), __FILE__, __LINE__);
    m->_DrawWindow(m_hWinMatchwordPopup, TRUE, __FILE__, __LINE__);
    m->ShowWindow(m_hWinMatchwordPopup);
  }
  if (!m_bOnVirtualKeypad && m->IsWindowValid(m_hWinVirtualKeypad)) {
    m->_SetFocusWindow(m_hWinVirtualKeypad, __FILE__, __LINE__);
    m->_DrawWindow(m_hWinVirtualKeypad, TRUE, __FILE__, __LINE__);
    m->ShowWindow(m_hWinVirtualKeypad);
  }
}

// ---- Timers -----------------------------------------------------------------------------------

void CWsEditArea::CursorTimeout(HTimer hTimer, HWIN hWin) {
  if (hTimer == -1) return;
  CWsEditArea* a = FromHandle(hWin);
  if (a == nullptr || a->m_pCursorTimer == nullptr) return;
  if (!a->IsFocused()) {
    a->DeleteTimer(a->m_pCursorTimer);
    return;
  }
  const HGC hGC = WmCreateWindowGC(hWin);
  if (hGC == -1) {
    SysDebugPrintf(WS_CODE_ERR, "CWsEditArea::cursorTimeout: Window GC creation is failed!\n");
    return;
  }
  if (a->IsCursorDisabled()) {
    a->m_pCursorTimer->StartTimer(EDITAREA_CURSOR_PERIOD);
    WmDeleteGC(hGC);
    return;
  }
  // The text rectangle drawn again with or without the cursor; only the
  // cursor's rectangle goes to the display.
  const WmRect& t = a->m_dspTextRect;
  WmDrawFilledRect(hGC, a->GetBgColor(), t.x, t.y, t.w, t.h);
  a->DrawText(hGC);
  WmRect c = {0, 0, 0, 0};
  if (a->DrawAreaCursor(hGC, &c, a->m_bShowCursor)) {
    a->m_bShowCursor = !a->m_bShowCursor;
    a->m_pCursorTimer->StartTimer(EDITAREA_CURSOR_PERIOD);
    WmShowGCRectArea(hGC, c.x, c.y, c.w, c.h);
  } else {
    // No cursor to blink (it lies outside the text rectangle).
    a->DeleteTimer(a->m_pCursorTimer);
  }
  // A word-completion strip over the text stays on top of it.
  if (a->m_inputType == EDIT_INPUTTYPE_NORMAL && a->GetWordCompletionWindow() != nullptr)
    a->GetWordCompletionWindow()->Redraw();
  WmDeleteGC(hGC);
}

void CWsEditArea::KoreanCursorTimeout(HTimer hTimer, HWIN hWin) {
  if (hTimer == -1) {
    SysDebugPrintf(WS_CODE_ERR, "CWsEditArea::KoreanCursorTimeout: hTimer is I N V A L I D \n");
    return;
  }
  CWsEditArea* a = FromHandle(hWin);
  if (a == nullptr || a->m_pKoreanCursorTimer == nullptr) return;
  if (!a->IsFocused()) {
    a->DeleteTimer(a->m_pKoreanCursorTimer);
    return;
  }
  if (!a->IsCursorDisabled()) {
    const int length = a->KoreanCompositionLength();
    if (length == 0) {
      // The syllable was committed: its block cursor has nothing to mark.
      a->DeleteTimer(a->m_pKoreanCursorTimer);
      return;
    }
    const HGC hGC = WmCreateWindowGC(hWin);
    if (hGC == -1) {
      SysDebugPrintf(WS_CODE_ERR,
                     "CWsEditArea::KoreanCursorTimeout: Window GC creation is failed!\n");
      return;
    }
    const WmRect& t = a->m_dspTextRect;
    WmDrawFilledRect(hGC, a->GetBgColor(), t.x, t.y, t.w, t.h);
    a->DrawText(hGC);
    WmRect c = {};
    a->DrawKoreanCursor(hGC, t, a->m_hText, length, &c, a->m_bShowKoreanCursor);
    a->m_bShowKoreanCursor = !a->m_bShowKoreanCursor;
    WmDeleteGC(hGC);
    EaDrawMgr()->ShowWindow(hWin);
  }
  if (a->m_pKoreanCursorTimer != nullptr)
    a->m_pKoreanCursorTimer->StartTimer(EDITAREA_CURSOR_PERIOD);
}

void CWsEditArea::SlideTimeout(HTimer hTimer, HWIN hWin) {
  VEZU::CWmWindow* pEditAreaWin = EaDrawMgr()->GetWindow(hWin);
  if (hTimer == -1 || pEditAreaWin == nullptr) return;
  if (pEditAreaWin->GetWindowType() != WINDOW_EDITAREA) {
    _SysSaveAssertMsg("CWsEditArea::slideTimeout : handle = %d \t type = %d\n", (int)hWin,
                      (int)pEditAreaWin->GetWindowType());
    REQUIRE_TEXT(FALSE, "pEditAreaWin->GetWindowType() == WINDOW_EDITAREA");
    return;
  }
  CWsEditArea* a = FromHandle(hWin);
  if (a == nullptr || a->m_pTitleSlideTimer == nullptr) return;
  if (!a->IsFocused() || a->m_hTitleText == -1 || a->m_hTitleText == 0) {
    // The title slides only while the area has the focus.
    a->DeleteTimer(a->m_pTitleSlideTimer);
    return;
  }
  const HGC hGC = WmCreateWindowGC(hWin);
  if (hGC == -1) {
    SysDebugPrintf(WS_CODE_ERR, "CWsEditArea::slideTimeout : GC creation failed!\n");
    return;
  }
  WmRect title = a->m_dspTitleRect;
  WmTextGetRect(a->m_hTitleText, &title);
  const WsEditColorInfo& f = a->m_colorInfo[EDIT_STATE_FOCUSED];
  EaClear(hGC, f.borderBg, f.borderBgOpacity, title.x, title.y, title.w, title.h);
  WmTextChange(hGC, a->m_hTitleText);
  if (a->m_pTitleSlideTimer != nullptr)
    a->m_pTitleSlideTimer->StartTimer(EDITAREA_TITLE_SLIDE_PERIOD);
  WmShowGCRectArea(hGC, title.x, title.y, title.w, title.h);
  WmDeleteGC(hGC);
}

void CWsEditArea::OnTimer(CWsTimerAdaptor* pAdaptor) {
  const HWIN hWin = GetHandle();
  if (FromHandle(hWin) != this || pAdaptor == nullptr) return;
  if (pAdaptor == m_pAbcTimer) {
    ABCTimeOut(hWin);
  } else if (pAdaptor == m_pCursorTimer) {
    CursorTimeout(pAdaptor->GetTimerHandle(), hWin);
  } else if (pAdaptor == m_pKoreanCursorTimer) {
    KoreanCursorTimeout(pAdaptor->GetTimerHandle(), hWin);
  } else if (pAdaptor == m_pTitleSlideTimer) {
    SlideTimeout(pAdaptor->GetTimerHandle(), hWin);
  }
}

BOOL CWsEditArea::Show(WmState* pState, const WmEvent& event) {
  ShowForEdit();
  return CallNextListener(pState, event);
}

BOOL CWsEditArea::Hide(WmState* pState, const WmEvent& event) {
  DeleteTimer(m_pCursorTimer);
  DeleteTimer(m_pKoreanCursorTimer);
  DeleteTimer(m_pTitleSlideTimer);
  return CallNextListener(pState, event);
}

BOOL CWsEditArea::Resize(WmState* pState, const WmEvent& event) {
  Resize();
  return CallNextListener(pState, event);
}

BOOL CWsEditArea::Rotate(WmState* pState, const WmEvent& event) {
  if (m_bEnableTensionEffect && GetScrollControl() != nullptr) {
    HideScrollBar();
    CWsLibSetTensionScrollBar(-1);
  }
  const HGC hGC = WmCreateWindowGC(GetHandle());
  if (hGC == -1) {
    SysDebugPrintf(WS_CODE_ERR, "CWsEditArea::OnReloadLayout: Window GC creation is failed!\n");
  } else {
    DrawBorder(hGC);
    WmDeleteGC(hGC);
  }
  if (WsIsDrawCHNInputBox(GetHandle())) {
    m_bScrollChanged = FALSE;
    WsDeleteEditChnCommonIMESpace(GetHandle(), FALSE);
  }
  RotateInputType();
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
