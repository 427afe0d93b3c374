// The combo box's geometry and painting (CWsComboBox.h): the rectangles of
// frame, arrow, title, text and drop-down for every style, the direction the
// drop-down opens in, the pictures of "WsRsrcComboBox.rbm", the text and
// title objects and the slide timers of long titles and texts.
//
// Relies on the widget conventions, the main window, the extended list, the
// graphics core and text objects, the resource manager's window bitmaps and
// the NV store.
#include <cstdio>

#include "CWsComboBox.h"
#include "CWsListEx.h"
#include "CWsMain.h"
#include "NvItemIds.h"
#include "NvMgr.h"
#include "RsrcMgr.h"
#include "SysBase.h"
#include "WmGrpInterfaceCIF.h"

namespace {
VEZU::CWmWindowManager* const pWindowManager = VEZU::CWmWindowManager::GetInstance();
constexpr int kComboCodeDraw = 41;

// The value -1 stands for "no window" in this class, so it is ruled out before the window manager
// is asked about the handle.
bool ComboLive(HWIN h) { return h != -1 && pWindowManager->IsWindowValid(h); }

WmBitmap* ComboBitmap(int index) { return _RsrcLoadWindowBitmap(COMBOBOX_RSRC_FILENAME, index); }
// Null is accepted, so a caller that loaded several pictures can free the whole set even when some
// of the loads failed.
void ComboFree(WmBitmap* p) {
  if (p != nullptr) RsrcFreeBitmap(p);
}
}  // namespace

// ---- Layout --------------------------------------------------------------------------------

BOOL CWsComboBox::ReCalcObjectWidth() {
  // A width whose user-setting flag is raised keeps its value. The edit width has to be settled
  // before the list width, because the general list formula adds it in: an edit width of 200, an
  // arrow of 30 and shadow depths of 2 and 2 give a list of 30 + 200 + 2 + 2 = 234.
  if (m_bEditWidthUserSetting && m_bListWidthUserSetting) return TRUE;
  const int W = GetWindowRect().w;
  // In the simple style the extra pixel leaves room for the outer border. With W 200 and an arrow
  // of 20 the edit part is 179 wide and covers columns 1 to 179, while CalcArrowRect puts the
  // arrow at 179, so the two share one column and column 199 stays free.
  if (!m_bEditWidthUserSetting) {
    if (HasStyle(COMBOBOX_STYLE_SIMPLE))
      m_nEditWidth = W - SimpleArrowWidth() - 1;
    else if (!HasStyle(COMBOBOX_STYLE_FRAME))
      m_nEditWidth = W - ArrowWidth();
    else if (HasStyle(COMBOBOX_STYLE_TITLE_LEFT))
      m_nEditWidth =
          TabShape(WS_SHAPE_COMBOBOX_EDITFRAME_WIDTH, WS_SHAPE_COMBOBOX_TAB_EDITFRAME_WIDTH);
    else
      m_nEditWidth = GetClientRect().w -
                     TabShape(WS_SHAPE_COMBOBOX_LEFT_MARGIN, WS_SHAPE_COMBOBOX_TAB_LEFT_MARGIN) -
                     TabShape(WS_SHAPE_COMBOBOX_RIGHT_MARGIN, WS_SHAPE_COMBOBOX_TAB_RIGHT_MARGIN) -
                     ArrowWidth();
  }
  if (!m_bListWidthUserSetting) {
    if (HasStyle(COMBOBOX_STYLE_SIMPLE))
      m_nDropListWidth = W;
    else if (HasStyle(COMBOBOX_STYLE_FRAME) && HasStyle(COMBOBOX_STYLE_TITLE_LEFT))
      m_nDropListWidth =
          TabShape(WS_SHAPE_COMBOBOX_LISTFRAME_WIDTH, WS_SHAPE_COMBOBOX_TAB_LISTFRAME_WIDTH);
    else
      m_nDropListWidth = ArrowWidth() + m_nEditWidth +
                         TabShape(WS_SHAPE_COMBOBOX_LIST_LEFT_SHADOW_DEPTH,
                                  WS_SHAPE_COMBOBOX_TAB_LIST_LEFT_SHADOW_DEPTH) +
                         TabShape(WS_SHAPE_COMBOBOX_LIST_RIGHT_SHADOW_DEPTH,
                                  WS_SHAPE_COMBOBOX_TAB_LIST_RIGHT_SHADOW_DEPTH);
    // This replaces whichever width was chosen just above, including the fixed list frame width of
    // a box with its title on the left. CalcListFrameRect repeats the same formula, so the two
    // must be changed together.
    if (HasStyle(COMBOBOX_STYLE_LIST_AUTOSIZE_V) && !HasStyle(COMBOBOX_STYLE_SIMPLE))
      m_nDropListWidth = Shape(WS_SHAPE_COMBOBOX_LIST_LEFT_SHADOW_DEPTH) + m_nEditWidth +
                         Shape(WS_SHAPE_COMBOBOX_LIST_RIGHT_SHADOW_DEPTH) + ArrowWidth();
  }
  return TRUE;
}

// Recomputes the whole layout in dependency order. Call it after a change of style, size or item
// count, since the drawing methods read the stored rectangles and do not work them out again.
BOOL CWsComboBox::ReCalcRect() {
  if (!VerifySelf(TRUE)) return FALSE;
  if (!REQUIRE_TEXT(GetWindowType() == WINDOW_COMBOBOX, "GetWindowType() == WINDOW_COMBOBOX"))
    return FALSE;
  // The order of the steps below matters, because each works from stored results: the widths feed
  // the title and edit frame, the title rectangle feeds the title text, the edit frame feeds the
  // edit window and the drop position, and the drop-down frame feeds the list inside it.
  ReCalcObjectWidth();
  ApplyDefaultItemForm();
  if (CWsListEx* l = List()) {
    const int n = l->GetAllItemCount();
    // The rows must have the height that CalcListFrameRect multiplies by the line count; with
    // another height the rows would no longer fill the drop-down frame exactly.
    for (int i = 0; i < n; ++i) l->SetLineHeight(m_nItemHeight, i);
  }
  // The frame is kept in the window's own coordinates, so its corner is 0,0. The drop-down frame
  // differs: it is kept in absolute coordinates, with GetAbsRect() added in.
  m_rcComboBoxFrameRect = WmRect{0, 0, GetWindowRect().w, GetWindowRect().h};
  CalcArrowRect();
  CalcTitleRect();
  CalcTitleTextRect();
  CalcEditFrameRect();
  CalcEditWinRect();
  // CalcDropPosition already runs CalcListFrameRect once, with the old direction and line count.
  // It may change both, so the frame has to be computed again before the list is fitted into it.
  CalcDropPosition();
  CalcListFrameRect();
  CalcListExRect();
  // The edit field is a window of its own and does not follow m_rcEditWinRect by itself. Without
  // this step it would stay at its former place after the box changed its layout.
  if (EditFieldLive())
    if (VEZU::CWmWindow* e = pWindowManager->GetWindow(m_hWinEditField)) {
      e->SetWindowRect(m_rcEditWinRect);
      e->AdjustAbsClientRect();
    }
  return TRUE;
}

// Settles the size before the position, since x is counted back from the right edge by the arrow's
// own width. A framed box 240 wide with a right margin of 4 and an arrow of 30 gives x = 240 - 4 -
// 30 - 1 = 205.
BOOL CWsComboBox::CalcArrowRect() {
  const WmRect& F = m_rcComboBoxFrameRect;
  WmRect& a = m_rcDownArrowButton;
  if (HasStyle(COMBOBOX_STYLE_SIMPLE)) {
    a.w = SimpleArrowWidth();
    a.h = F.h - 2;
  } else if (HasStyle(COMBOBOX_STYLE_FRAME)) {
    a.w = ArrowWidth();
    a.h = Shape(HasStyle(COMBOBOX_STYLE_DROP_DOWN_ON_FULL_POPUP)
                    ? WS_SHAPE_COMBOBOX_POPUP_DOWN_ARROW_BTN_HEIGHT
                    : WS_SHAPE_COMBOBOX_DOWN_ARROW_BTN_HEIGHT);
  } else {
    a.w = ArrowWidth();
    a.h = F.h;
  }
  // The tab style was not looked at for the size but comes first for the position. A tab box thus
  // takes its arrow size from its simple, framed or plain style and its place from the tab
  // margins.
  if (HasStyle(COMBOBOX_STYLE_TAB)) {
    a.x = F.w - Shape(WS_SHAPE_COMBOBOX_TAB_RIGHT_MARGIN) - a.w - 1;
    a.y = F.y + Shape(WS_SHAPE_COMBOBOX_TAB_CTRL_TOP_MARGIN);
  } else if (HasStyle(COMBOBOX_STYLE_SIMPLE)) {
    a.x = F.w - a.w - 1;
    a.y = F.y + 1;
  } else if (HasStyle(COMBOBOX_STYLE_FRAME)) {
    a.x = F.w - Shape(WS_SHAPE_COMBOBOX_RIGHT_MARGIN) - a.w - 1;
    // With the title on top, the arrow hangs from the bottom margin: a height of 80, a margin of 4
    // and an arrow of 36 give y = 40. CalcEditFrameRect applies the same rule to the edit frame,
    // which keeps both in one row.
    a.y = HasStyle(COMBOBOX_STYLE_TITLE_TOP)
              ? F.y + F.h - Shape(WS_SHAPE_COMBOBOX_CTRL_BOTTOM_MARGIN) - a.h
              : F.y + Shape(WS_SHAPE_COMBOBOX_CTRL_TOP_MARGIN);
  } else {
    a.x = F.w - a.w - 1;
    a.y = F.y;
  }
  return TRUE;
}

BOOL CWsComboBox::CalcTitleRect() {
  const WmRect& F = m_rcComboBoxFrameRect;
  WmRect& t = m_rcTitleRect;
  // A box without a title keeps this empty rectangle, and so does a tab box with its title on top.
  t = WmRect{F.x, F.y, 0, 0};
  if (HasStyle(COMBOBOX_STYLE_TITLE_TOP)) {
    if (!HasStyle(COMBOBOX_STYLE_TAB)) {
      t.w = F.w;
      t.h = Shape(WS_SHAPE_COMBOBOX_TITLE_HEIGHT);
    }
  } else if (HasStyle(COMBOBOX_STYLE_TITLE_LEFT)) {
    // A left title gets the width that the right margin, the arrow and the edit part leave over,
    // so m_nEditWidth must be up to date. For example 240 - 4 - 30 - 120 = 86, which is also the x
    // at which CalcEditFrameRect starts the edit frame of a tab box.
    t.w = F.w - TabShape(WS_SHAPE_COMBOBOX_RIGHT_MARGIN, WS_SHAPE_COMBOBOX_TAB_RIGHT_MARGIN) -
          ArrowWidth() - m_nEditWidth;
    t.h = F.h;
  }
  return TRUE;
}

// Places the title text inside m_rcTitleRect, less the margins, and then gives up the room taken
// by title icons. DrawTitle and TitleSlideStep use the result both to lay out the text and to
// limit what is refreshed.
BOOL CWsComboBox::CalcTitleTextRect() {
  const WmRect& t = m_rcTitleRect;
  WmRect& d = m_rcDspTitleText;
  const BOOL tab = HasStyle(COMBOBOX_STYLE_TAB);
  if (!HasStyle(COMBOBOX_STYLE_TITLE_LEFT | COMBOBOX_STYLE_TITLE_TOP)) {
    SysDebugPrintf(kComboCodeDraw, "calcDspTitleTextRect: No Title\n");
    d = WmRect{0, 0, 0, 0};
    return TRUE;
  }
  if (HasStyle(COMBOBOX_STYLE_TITLE_TOP) && tab) {
    d = WmRect{t.x, t.y, 0, 0};
  } else if (HasStyle(COMBOBOX_STYLE_TITLE_LEFT) && tab && !HasStyle(COMBOBOX_STYLE_TITLE_TOP)) {
    const int lm = Shape(WS_SHAPE_COMBOBOX_TAB_LEFT_MARGIN);
    const int tm = Shape(WS_SHAPE_COMBOBOX_TAB_TITLE_TOP_MARGIN);
    d = WmRect{t.x + lm, t.y + tm, t.w - (lm + Shape(WS_SHAPE_COMBOBOX_TAB_MID_GAP)),
               t.h - (tm + Shape(WS_SHAPE_COMBOBOX_TAB_TITLE_BOTTOM_MARGIN))};
  } else {
    const int lm = Shape(WS_SHAPE_COMBOBOX_LEFT_MARGIN);
    const int tm = Shape(WS_SHAPE_COMBOBOX_TITLE_TOP_MARGIN);
    const int side = HasStyle(COMBOBOX_STYLE_TITLE_TOP) ? Shape(WS_SHAPE_COMBOBOX_RIGHT_MARGIN)
                                                        : Shape(WS_SHAPE_COMBOBOX_MID_GAP);
    d = WmRect{t.x + lm, t.y + tm, t.w - (lm + side),
               t.h - (tm + Shape(WS_SHAPE_COMBOBOX_TITLE_BOTTOM_MARGIN))};
  }
  const int n = GetTitleBitmapCount();
  // The icon places are read from m_ptTitleFocused and are not worked out here, so the text fits
  // beside the icons as long as those points are current.
  if (n > 0) {
    const int G =
        TabShape(WS_SHAPE_COMBOBOX_TITLE_BITMAP_GAP, WS_SHAPE_COMBOBOX_TAB_TITLE_BITMAP_GAP);
    const WmRect& F = m_rcComboBoxFrameRect;
    if (HasStyle(COMBOBOX_TITLE_BITMAP_LEFT_ALIGN) && m_pbmTitleFocused[n - 1] != nullptr) {
      // The right edge is saved first, because moving x alone would shift the text area instead of
      // narrowing it. With text at x 8 and width 100, and the last icon at 8, 24 wide, with a gap
      // of 4, x becomes 8 + 24 + 4 - 1 = 35 and the width 108 - 35 = 73.
      const int right = d.x + d.w;
      const int e = m_ptTitleFocused[n - 1].x + m_pbmTitleFocused[n - 1]->rectW + G - 1;
      d.x = F.x + e;
      d.w = right - d.x;
    } else if (HasStyle(COMBOBOX_TITLE_BITMAP_RIGHT_ALIGN)) {
      d.w = m_ptTitleFocused[0].x - G - d.x + 2;
    }
  }
  // Wide icons or large margins in a small title can push the size below zero; the text then gets
  // an empty rectangle rather than a negative one.
  if (d.w < 0) d.w = 0;
  if (d.h < 0) d.h = 0;
  return TRUE;
}

BOOL CWsComboBox::CalcEditFrameRect() {
  const WmRect& F = m_rcComboBoxFrameRect;
  // D is the width of the default window rectangle, whereas CalcArrowRect counts from the current
  // frame width F.w. In the branches that use D, the edit frame ends at the arrow when both widths
  // are equal.
  const int D = m_rcDefaultComboBoxWinRect.w;
  const int E = m_nEditWidth;
  const int A = ArrowWidth();
  WmRect& e = m_rcEditFrameRect;
  if (HasStyle(COMBOBOX_STYLE_SIMPLE)) {
    // One pixel is left free on the top, left and bottom for the border; the arrow button of this
    // style is inset in the same way.
    e = WmRect{1, 1, E, F.h - 2};
  } else if (!HasStyle(COMBOBOX_STYLE_FRAME)) {
    e = WmRect{0, 0, F.w - A, EditFrameHeight()};
  } else if (HasStyle(COMBOBOX_STYLE_TAB)) {
    e.y = F.y + Shape(WS_SHAPE_COMBOBOX_TAB_CTRL_TOP_MARGIN);
    e.h = Shape(WS_SHAPE_COMBOBOX_TAB_EDITFRAME_HEIGHT);
    if (HasStyle(COMBOBOX_STYLE_TITLE_LEFT)) {
      // Counted back from the right edge, past the margin and the arrow, so that the edit frame
      // keeps its place next to the arrow whatever room the title has.
      e.x = F.x + F.w - Shape(WS_SHAPE_COMBOBOX_TAB_RIGHT_MARGIN) - A - E;
      e.w = E;
    } else {
      e.x = F.x + Shape(WS_SHAPE_COMBOBOX_TAB_LEFT_MARGIN);
      e.w = D - Shape(WS_SHAPE_COMBOBOX_TAB_LEFT_MARGIN) -
            Shape(WS_SHAPE_COMBOBOX_TAB_RIGHT_MARGIN) - A;
    }
  } else {
    e.h = EditFrameHeight();
    const int lm = Shape(WS_SHAPE_COMBOBOX_LEFT_MARGIN);
    const int rm = Shape(WS_SHAPE_COMBOBOX_RIGHT_MARGIN);
    if (HasStyle(COMBOBOX_STYLE_TITLE_TOP)) {
      e.x = F.x + lm;
      e.w = D - lm - rm - A;
      // Anchored to the bottom margin like the arrow in CalcArrowRect. If the two heights differ,
      // the lower edges still line up.
      e.y = F.y + F.h - Shape(WS_SHAPE_COMBOBOX_CTRL_BOTTOM_MARGIN) - e.h;
    } else if (HasStyle(COMBOBOX_STYLE_TITLE_LEFT)) {
      e.x = F.x + D - rm - A - E;
      e.w = E;
      e.y = F.y + Shape(WS_SHAPE_COMBOBOX_CTRL_TOP_MARGIN);
    } else {
      e.x = F.x + lm;
      e.w = D - lm - rm - A;
      e.y = F.y + Shape(WS_SHAPE_COMBOBOX_CTRL_TOP_MARGIN);
    }
  }
  return TRUE;
}

// Shrinks the edit frame by the margins of the style to get the area for the text. An edit frame
// at 8,4 of 120 by 36 with side margins of 6 and upper and lower margins of 2 gives 14,6 and 108
// by 32. The tab margins win when a box is both tab and simple.
BOOL CWsComboBox::CalcEditWinRect() {
  int l, r, t, b;
  if (HasStyle(COMBOBOX_STYLE_TAB)) {
    l = Shape(WS_SHAPE_COMBOBOX_TAB_EDITFRAME_LEFT_MARGIN);
    r = Shape(WS_SHAPE_COMBOBOX_TAB_EDITFRAME_RIGHT_MARGIN);
    t = Shape(WS_SHAPE_COMBOBOX_TAB_EDITFRAME_TOP_MARGIN);
    b = Shape(WS_SHAPE_COMBOBOX_TAB_EDITFRAME_BOTTOM_MARGIN);
  } else if (HasStyle(COMBOBOX_STYLE_SIMPLE)) {
    l = Shape(WS_SHAPE_COMBOBOX_SIMPLE_EDITFRAME_LEFT_MARGIN);
    r = Shape(WS_SHAPE_COMBOBOX_SIMPLE_EDITFRAME_RIGHT_MARGIN);
    t = Shape(WS_SHAPE_COMBOBOX_SIMPLE_EDITFRAME_TOP_MARGIN);
    b = Shape(WS_SHAPE_COMBOBOX_SIMPLE_EDITFRAME_BOTTOM_MARGIN);
  } else {
    l = Shape(WS_SHAPE_COMBOBOX_EDITFRAME_LEFT_MARGIN);
    r = Shape(WS_SHAPE_COMBOBOX_EDITFRAME_RIGHT_MARGIN);
    t = Shape(WS_SHAPE_COMBOBOX_EDITFRAME_TOP_MARGIN);
    b = Shape(WS_SHAPE_COMBOBOX_EDITFRAME_BOTTOM_MARGIN);
  }
  const WmRect& e = m_rcEditFrameRect;
  m_rcEditWinRect = WmRect{e.x + l, e.y + t, e.w - l - r, e.h - t - b};
  return TRUE;
}

namespace {
int ComboFrameMargin(const CWsComboBox* p, bool landscapePopup) {
  if (!p->HasStyle(COMBOBOX_STYLE_LIST_FRAME)) return 0;
  if (p->HasStyle(COMBOBOX_STYLE_TAB))
    return WsGetShape(p, WS_SHAPE_COMBOBOX_TAB_LISTFRAME_TOP_MARGIN) +
           WsGetShape(p, WS_SHAPE_COMBOBOX_TAB_LISTFRAME_BOTTOM_MARGIN);
  if (p->HasStyle(COMBOBOX_STYLE_SIMPLE)) return 2;
  if (landscapePopup) return 2 * WsGetShape(p, WS_SHAPE_COMBOBOX_POPUP_LISTFRAME_TOP_MARGIN);
  return WsGetShape(p, WS_SHAPE_COMBOBOX_LISTFRAME_TOP_MARGIN) +
         WsGetShape(p, WS_SHAPE_COMBOBOX_LISTFRAME_BOTTOM_MARGIN);
}
}  // namespace

// Chooses whether the list opens downwards or upwards and how many lines it shows. The results,
// m_dropPos and m_nMaxLineCount, are what CalcListFrameRect turns into a rectangle.
BOOL CWsComboBox::CalcDropPosition() {
  const int count = GetItemCount();
  // An empty list needs no room, so the default direction and line count are taken without looking
  // at the main window.
  if (count <= 0) {
    m_dropPos = COMBOBOX_DROP_POS_DOWN;
    m_nMaxLineCount = m_nDefaultMaxLineCount;
    return TRUE;
  }
  const HWIN hMain = MainHandle();
  VEZU::CWmWindow* pMain = pWindowManager->GetWindow(hMain);
  // T and B are the upper and lower limits for the list, in the main window's client coordinates.
  // The starting values stay in force when no main window is found.
  int T = 0;
  int B = 320;
  int mainTop = 0;
  if (pMain != nullptr) {
    B = pMain->GetClientRect().h;
    mainTop = pMain->GetAbsRect().y + pMain->GetClientRect().y;
    for (VEZU::CWmWindow* c = pMain->GetFirstChildWindow(); c != nullptr;
         c = c->GetNextWindowObject()) {
      // Another combo box of tab style in the main window raises the upper limit to its own
      // height, so a list that opens upwards is not counted as fitting where it would cover the
      // tab. The first match ends the search, and the box itself is passed over.
      if (c != this && c->GetWindowType() == WINDOW_COMBOBOX &&
          (c->GetWindowStyle() & COMBOBOX_STYLE_TAB) != 0) {
        T = c->GetWindowRect().h;
        break;
      }
    }
  }
  // CalcListFrameRect gives up with FALSE for a direction that is neither up nor down, so an unset
  // one is replaced before the call.
  if (m_dropPos == COMBOBOX_DROP_POS_INVALID) m_dropPos = COMBOBOX_DROP_POS_DOWN;
  CalcListFrameRect();
  const bool lp = IsLandscape() && HasStyle(COMBOBOX_STYLE_DROP_DOWN_ON_FULL_POPUP);
  const int m = ComboFrameMargin(this, lp);
  int lines = count;
  int cap = Shape(WS_SHAPE_COMBOBOX_ITEM_LINE_MAX);
  if (HasStyle(COMBOBOX_STYLE_DROP_DOWN_ON_FULL_POPUP)) {
    cap = Shape(WS_SHAPE_COMBOBOX_POPUP_ITEM_LINE_MAX);
    if (HasStyle(COMBOBOX_STYLE_LIST_AUTOSIZE_V) && !IsLandscape()) ++cap;
  }
  // Twelve items with a limit of 5 give 5 visible lines, and three items give 3, so the drop-down
  // is no taller than its content.
  if (lines > cap) lines = cap;
  m_nMaxLineCount = lines;
  // The direction is judged with its own row limit, m_nDefaultMaxLineCount, and not with the
  // m_nMaxLineCount just stored.
  const int shown = count < m_nDefaultMaxLineCount ? count : m_nDefaultMaxLineCount;
  const int lh = shown * m_nItemHeight;
  // The absolute position less the top of the main window's client area gives the same coordinates
  // as T and B. bottom is the last row of the edit frame, hence the - 1.
  const int top = GetAbsRect().y + m_rcEditFrameRect.y - mainTop;
  const int bottom = top + m_rcEditFrameRect.h - 1;
  // Down is preferred, then up, then the side with more room. With T 0, B 320, a rim of 8, rows of
  // 160 and an edit height of 36, top 100 gives 135 + 8 + 160 = 303 and opens down. At top 150
  // neither side fits; 150 pixels above against 320 - 185 - 1 = 134 below opens it up. Equal room
  // also opens it up.
  if (bottom + m + lh < B)
    m_dropPos = COMBOBOX_DROP_POS_DOWN;
  else if (top - lh - m >= T)
    m_dropPos = COMBOBOX_DROP_POS_UP;
  else
    m_dropPos = (top - T) < (B - bottom - 1) ? COMBOBOX_DROP_POS_DOWN : COMBOBOX_DROP_POS_UP;
  return TRUE;
}

// Computes the drop-down frame in absolute coordinates from the edit frame, the line count and the
// direction. It runs twice in one layout pass, so it must give the same result when repeated with
// unchanged input.
BOOL CWsComboBox::CalcListFrameRect() {
  if (!VerifySelf(TRUE)) return FALSE;
  InitWidths();
  if (!m_bListWidthUserSetting && HasStyle(COMBOBOX_STYLE_LIST_AUTOSIZE_V) &&
      !HasStyle(COMBOBOX_STYLE_SIMPLE))
    m_nDropListWidth = Shape(WS_SHAPE_COMBOBOX_LIST_LEFT_SHADOW_DEPTH) + m_nEditWidth +
                       Shape(WS_SHAPE_COMBOBOX_LIST_RIGHT_SHADOW_DEPTH) + ArrowWidth();
  const WmRect abs = GetAbsRect();
  const WmRect& e = m_rcEditFrameRect;
  const int L = m_nMaxLineCount;
  const int I = m_nItemHeight;
  const int A = ArrowWidth();
  const bool lp = IsLandscape() && HasStyle(COMBOBOX_STYLE_DROP_DOWN_ON_FULL_POPUP);
  WmRect& f = m_rcDropDownFrameRect;
  if (HasStyle(COMBOBOX_STYLE_LIST_FRAME)) {
    if (HasStyle(COMBOBOX_STYLE_TAB)) {
      f.x = abs.x + e.x + A + e.w + Shape(WS_SHAPE_COMBOBOX_TAB_LIST_RIGHT_SHADOW_DEPTH) -
            m_nDropListWidth;
      f.h = Shape(WS_SHAPE_COMBOBOX_TAB_LISTFRAME_TOP_MARGIN) +
            Shape(WS_SHAPE_COMBOBOX_TAB_LISTFRAME_BOTTOM_MARGIN) + L * I;
    } else if (HasStyle(COMBOBOX_STYLE_SIMPLE)) {
      f.x = abs.x;
      f.h = L * I + 2;
    } else {
      // The list is lined up with the right end of the arrow, plus the shadow, and grows to the
      // left. With abs.x 0, e.x 86, an arrow of 30, an edit width of 120, a shadow of 2 and a list
      // width of 234, x is 86 + 30 + 120 + 2 - 234 = 4.
      f.x = abs.x + e.x + A + e.w + Shape(WS_SHAPE_COMBOBOX_LIST_RIGHT_SHADOW_DEPTH) -
            m_nDropListWidth;
      f.h = lp ? 2 * Shape(WS_SHAPE_COMBOBOX_POPUP_LISTFRAME_TOP_MARGIN) + L * I
               : Shape(WS_SHAPE_COMBOBOX_LISTFRAME_TOP_MARGIN) +
                     Shape(WS_SHAPE_COMBOBOX_LISTFRAME_BOTTOM_MARGIN) + L * I;
    }
  } else {
    f.x = HasStyle(COMBOBOX_STYLE_SIMPLE) ? abs.x : abs.x + e.x + A + e.w - m_nDropListWidth;
    f.h = L * I;
  }
  // The frame touches the edit frame: downwards it starts on the row below it, upwards its last
  // row lies just above. The upward case needs f.h, which is why the height is computed before y.
  // With an unset direction f.x and f.h have already changed when FALSE is returned.
  if (m_dropPos == COMBOBOX_DROP_POS_DOWN)
    f.y = abs.y + e.y + e.h;
  else if (m_dropPos == COMBOBOX_DROP_POS_UP)
    f.y = abs.y + e.y - f.h;
  else
    return FALSE;
  f.w = m_nDropListWidth;
  // A list that would begin left of the screen is moved to 0 with its width unchanged, so x -10
  // and width 234 become 0 and 234. The width is then limited to that of the screen.
  if (f.x < 0) f.x = 0;
  const int sw = CWsLibGetScreenWidth(GetHandle());
  if (f.w > sw) f.w = sw;
  // In a landscape popup the fixed shapes override the position and width found above, whichever
  // direction was chosen. The y shape acts as a base from which the rows are subtracted: 300 with
  // 4 rows of 40 gives 140. The height from above is kept.
  if (lp && HasStyle(COMBOBOX_STYLE_LIST_FRAME)) {
    f.x = Shape(WS_SHAPE_COMBOBOX_DROP_DOWN_ON_FULL_POPUP_X);
    f.y = Shape(WS_SHAPE_COMBOBOX_DROP_DOWN_ON_FULL_POPUP_Y) - L * I;
    f.w = Shape(WS_SHAPE_COMBOBOX_DROP_DOWN_ON_FULL_POPUP_W);
  }
  return TRUE;
}

// Fits the list window into the drop-down frame. The rectangle is relative to the frame's own
// corner, so moving the drop-down does not affect it, but a change of its size does.
BOOL CWsComboBox::CalcListExRect() {
  if (!VerifySelf(TRUE)) return FALSE;
  const WmRect& f = m_rcDropDownFrameRect;
  WmRect& r = m_rcListExWinRect;
  const bool lp = IsLandscape() && HasStyle(COMBOBOX_STYLE_DROP_DOWN_ON_FULL_POPUP);
  if (!HasStyle(COMBOBOX_STYLE_LIST_FRAME)) {
    r = WmRect{0, 0, f.w, f.h};
  } else if (HasStyle(COMBOBOX_STYLE_TAB)) {
    const int l = Shape(WS_SHAPE_COMBOBOX_TAB_LISTFRAME_LEFT_MARGIN);
    const int rt = Shape(WS_SHAPE_COMBOBOX_TAB_LISTFRAME_RIGHT_MARGIN);
    const int t = Shape(WS_SHAPE_COMBOBOX_TAB_LISTFRAME_TOP_MARGIN);
    const int b = Shape(WS_SHAPE_COMBOBOX_TAB_LISTFRAME_BOTTOM_MARGIN);
    r = WmRect{l, t, f.w - l - rt, f.h - t - b};
  } else if (HasStyle(COMBOBOX_STYLE_SIMPLE)) {
    r = WmRect{1, 1, f.w - 2, f.h - 2};
  } else {
    const int l = Shape(WS_SHAPE_COMBOBOX_LISTFRAME_LEFT_MARGIN);
    const int rt = Shape(WS_SHAPE_COMBOBOX_LISTFRAME_RIGHT_MARGIN);
    const int t = lp ? Shape(WS_SHAPE_COMBOBOX_POPUP_LISTFRAME_TOP_MARGIN)
                     : Shape(WS_SHAPE_COMBOBOX_LISTFRAME_TOP_MARGIN);
    const int b = lp ? Shape(WS_SHAPE_COMBOBOX_POPUP_LISTFRAME_TOP_MARGIN)
                     : Shape(WS_SHAPE_COMBOBOX_LISTFRAME_BOTTOM_MARGIN);
    // When the list opens upwards the rim is turned over, so the bottom margin is used at the top.
    // The height loses both margins either way: margins of 2 and 6 move the list from y 2 to y 6
    // and leave its height alone.
    r = WmRect{l, m_dropPos == COMBOBOX_DROP_POS_UP ? b : t, f.w - l - rt, f.h - t - b};
  }
  return TRUE;
}

// Lines up the title icons inside m_rcTitleRect, which must therefore be computed first. Points of
// user-aligned icons are left untouched, as are those of simple boxes and boxes without a title.
BOOL CWsComboBox::CalcTitleBitmapPos() {
  if (HasStyle(COMBOBOX_TITLE_BITMAP_USER_ALIGN) || HasStyle(COMBOBOX_STYLE_SIMPLE) ||
      !HasStyle(COMBOBOX_STYLE_TITLE_LEFT | COMBOBOX_STYLE_TITLE_TOP))
    return TRUE;
  const WmRect& t = m_rcTitleRect;
  const int G =
      TabShape(WS_SHAPE_COMBOBOX_TITLE_BITMAP_GAP, WS_SHAPE_COMBOBOX_TAB_TITLE_BITMAP_GAP);
  // The focused and the normal pictures are placed in separate rounds, because their sizes and
  // their empty slots may differ.
  for (int row = 0; row < 2; ++row) {
    WmBitmap** bms = row == 0 ? m_pbmTitleFocused : m_pbmTitleNormal;
    WmPoint* pts = row == 0 ? m_ptTitleFocused : m_ptTitleNormal;
    // Right-aligned icons are placed from right to left, so slot 0 ends up rightmost. With a title
    // 100 wide at x 0 and a margin of 4, start is 96; an icon 24 wide gets x 73 and ends on column
    // 96, and with a gap of 4 the next one ends on column 69.
    if (HasStyle(COMBOBOX_TITLE_BITMAP_RIGHT_ALIGN)) {
      int start =
          t.x + t.w -
          (HasStyle(COMBOBOX_STYLE_TITLE_LEFT)
               ? TabShape(WS_SHAPE_COMBOBOX_MID_GAP, WS_SHAPE_COMBOBOX_TAB_MID_GAP)
               : TabShape(WS_SHAPE_COMBOBOX_RIGHT_MARGIN, WS_SHAPE_COMBOBOX_TAB_RIGHT_MARGIN));
      for (int i = 0; i < MAX_COMBOBOX_TITLE_ICON; ++i) {
        // An empty slot takes neither width nor gap, so the icons after it close up.
        if (bms[i] == nullptr) continue;
        pts[i].x = start - bms[i]->rectW + 1;
        pts[i].y = t.y + (t.h - bms[i]->rectH) / 2;
        start = pts[i].x - G;
      }
    } else {
      // Centred or left-aligned: the icons run rightwards from x.
      int x = 0;
      if (HasStyle(COMBOBOX_TITLE_BITMAP_CENTER_ALIGN)) {
        // The gap is counted from the second icon on. Two icons of 24 with a gap of 4 make 52,
        // which in a title 100 wide starts 24 pixels in. A row wider than the title starts at its
        // left edge instead of before it.
        int total = 0, n = 0;
        for (int i = 0; i < MAX_COMBOBOX_TITLE_ICON; ++i)
          if (bms[i] != nullptr) total += bms[i]->rectW + (n++ > 0 ? G : 0);
        x = total > t.w ? t.x : t.x + (t.w - total) / 2;
      } else {
        x = t.x + TabShape(WS_SHAPE_COMBOBOX_LEFT_MARGIN, WS_SHAPE_COMBOBOX_TAB_LEFT_MARGIN);
      }
      for (int i = 0; i < MAX_COMBOBOX_TITLE_ICON; ++i) {
        if (bms[i] == nullptr) continue;
        pts[i].x = x;
        pts[i].y = t.y + (t.h - bms[i]->rectH) / 2;
        x += bms[i]->rectW + G;
      }
    }
  }
  return TRUE;
}

// ---- Drawing -------------------------------------------------------------------------------

BOOL CWsComboBox::IsDrawnFocused() const {
  // The box also counts as focused while its list, popup or edit field holds the focus; otherwise
  // it would lose its highlight as soon as the open list took the focus.
  const HWIN f = ScreenFocus();
  return f != -1 && (f == GetHandle() || f == m_hWinListEx || f == m_hWinPopup ||
                     (EditFieldLive() && f == m_hWinEditField));
}

// Looks through the direct children of the main window for a visible keypad. Drawing and the timer
// steps ask this to hold back sliding text while the keypad is up.
BOOL CWsComboBox::VirtualKeypadShown() const {
  VEZU::CWmWindow* pMain = pWindowManager->GetWindow(MainHandle());
  if (pMain == nullptr) return FALSE;
  for (VEZU::CWmWindow* c = pMain->GetFirstChildWindow(); c != nullptr;
       c = c->GetNextWindowObject())
    if (c->GetWindowType() == WINDOW_VIRTUALKEYPAD && c->GetWindowVisibility() == WINDOW_STATE_SHOW)
      return TRUE;
  return FALSE;
}

// Yields the part of the box that its parent's client area lets through, for use as a clip
// rectangle. Without a parent the whole frame is handed back along with FALSE, so a caller that
// ignores the result still has a usable rectangle.
BOOL CWsComboBox::GetParentIntersect(WmRect* pRect) const {
  const HWIN hParent = pWindowManager->GetParentWindowHandle(WINDOWTREE_CREATE_ORDER, GetHandle());
  VEZU::CWmWindow* pParent = pWindowManager->GetWindow(hParent);
  if (!ASSERT_TEXT(pParent != nullptr, "pWinParent")) {
    *pRect = m_rcComboBoxFrameRect;
    return FALSE;
  }
  // The parent's client area in this window's coordinates, met with the frame.
  const WmRect abs = GetAbsRect();
  const int px = pParent->GetAbsRect().x + pParent->GetClientRect().x - abs.x;
  const int py = pParent->GetAbsRect().y + pParent->GetClientRect().y - abs.y;
  // px and py are negative when the box starts inside the parent. A parent area at absolute x 100,
  // 200 wide, and a box at 250, 100 wide, give px -150 and x1 50, so the left 50 columns remain.
  // Without an overlap the size becomes 0, not negative.
  const int x0 = px > 0 ? px : 0;
  const int y0 = py > 0 ? py : 0;
  int x1 = px + pParent->GetClientRect().w;
  int y1 = py + pParent->GetClientRect().h;
  if (x1 > m_rcComboBoxFrameRect.w) x1 = m_rcComboBoxFrameRect.w;
  if (y1 > m_rcComboBoxFrameRect.h) y1 = m_rcComboBoxFrameRect.h;
  *pRect = WmRect{x0, y0, x1 > x0 ? x1 - x0 : 0, y1 > y0 ? y1 - y0 : 0};
  return TRUE;
}

// Paints the background over the full frame, title area included, so title and controls have to be
// drawn after it. It also serves TitleSlideStep for wiping out the previous position of the text.
BOOL CWsComboBox::DrawFrame(HGC hGC, BOOL bFocused) {
  if (!HasStyle(COMBOBOX_STYLE_FRAME)) return TRUE;
  WmRect vis;
  GetParentIntersect(&vis);
  WmSetClipRect(hGC, vis.x, vis.y, vis.w, vis.h);
  WmBitmap* bg = bFocused ? m_pbmFocusedBg : m_pbmNormalBg;
  const WmRect& F = m_rcComboBoxFrameRect;
  if (bg != nullptr) {
    WmDrawBitmap(hGC, F.x, F.y, bg);
  } else {
    const INT32 id = HasStyle(COMBOBOX_STYLE_SIMPLE) ? WS_COLOR_COMBOBOX_EDIT_UNFOCUSED_BG
                     : bFocused                      ? WS_COLOR_COMBOBOX_TITLE_FOCUSED_BG
                                                     : WS_COLOR_COMBOBOX_TITLE_UNFOCUSED_BG;
    WmDrawFilledRect(hGC, Color(id), F.x, F.y, F.w, F.h);
  }
  if (!HasStyle(COMBOBOX_STYLE_SIMPLE) && !HasStyle(COMBOBOX_STYLE_TAB))
    WmDrawFilledRect(hGC, Color(WS_COLOR_COMBOBOX_EDIT_UNFOCUSED_BG), F.x, F.y + F.h - 1, F.w, 1);
  // The clip is dropped here, not put back to what the caller had set. A caller that needs its own
  // clip must set it again, as TitleSlideStep does.
  WmResetClipRect(hGC);
  return TRUE;
}

BOOL CWsComboBox::DrawTitle(HGC hGC, BOOL bFocused) {
  if (!HasStyle(COMBOBOX_STYLE_TITLE_LEFT | COMBOBOX_STYLE_TITLE_TOP)) return TRUE;
  WmRect vis;
  GetParentIntersect(&vis);
  WmSetClipRect(hGC, vis.x, vis.y, vis.w, vis.h);
  for (int i = 0; i < MAX_COMBOBOX_TITLE_ICON; ++i) {
    // The focused picture decides whether a slot is used at all: without it, a normal picture in
    // the same slot is not drawn either.
    if (m_pbmTitleFocused[i] == nullptr) continue;
    if (bFocused)
      WmDrawBitmap(hGC, m_ptTitleFocused[i].x, m_ptTitleFocused[i].y, m_pbmTitleFocused[i]);
    else if (m_pbmTitleNormal[i] != nullptr)
      WmDrawBitmap(hGC, m_ptTitleNormal[i].x, m_ptTitleNormal[i].y, m_pbmTitleNormal[i]);
  }
  if (m_mszTitle[0] != 0 && m_hTextTitle != -1) {
    const HWIN f = ScreenFocus();
    // With the keypad away, the title slides when the box has the focus and sliding is enabled,
    // when the edit field has the focus, or for a tab box even without it. Focus in the list stops
    // the last two cases.
    const BOOL slide = !VirtualKeypadShown() &&
                       ((f == GetHandle() && m_bSetTextSlide) ||
                        (f != m_hWinListEx && ((EditFieldLive() && f == m_hWinEditField) ||
                                               HasStyle(COMBOBOX_STYLE_TAB))));
    WmTextSetFont(m_hTextTitle, m_fntTitle);
    WmTextSetFontFgColor(m_hTextTitle, bFocused ? m_colorTitleTextFocused : m_colorTitleTextNormal);
    WmTextSetAlign(m_hTextTitle, WM_ALIGN_MIDDLE);
    WmTextSetAction(m_hTextTitle, slide ? m_titleSlidingAction : WM_ACTION_CUT_SHORT);
    WmTextDisplay(hGC, &m_rcDspTitleText, m_hTextTitle);
    // The timer is needed only while the text object reports a running action, so a title that
    // does not slide costs no timer. Each tick leads through OnTimer to TitleSlideStep, which
    // starts the timer again.
    if (WmTextIsActionOn(m_hTextTitle) && slide && GetWindowVisibility() != WINDOW_STATE_HIDE) {
      if (!StartTimer(&m_pTitleSlideTimer, "ComboBoxTitleTimer_%d"))
        SysDebugPrintf(kComboCodeDraw, "DrawTitle: Slide timer create is failed!\n");
    } else {
      DeleteTimer(&m_pTitleSlideTimer);
    }
  }
  WmResetClipRect(hGC);
  return TRUE;
}

// Draws the simple style with lines and fills instead of pictures. The button and its arrow swap
// colours with the focus, so the arrow stands out in both states.
BOOL CWsComboBox::DrawCtrlFrameSimple(HGC hGC, BOOL bFocused) {
  const COLOR B = bFocused ? m_colorEditBgFocused : Color(WS_COLOR_COMBOBOX_EDIT_UNFOCUSED_BG);
  const WmRect& e = m_rcEditFrameRect;
  const WmRect& a = m_rcDownArrowButton;
  WmDrawFilledRect(hGC, m_colorEditBgNormal, e.x, e.y, e.w, e.h);
  if (bFocused) WmDrawFilledRect(hGC, B, a.x, a.y, a.w, a.h);
  WmSetFgColor(hGC, B);
  WmDrawRect(hGC, a.x, a.y, a.w, a.h);
  WmSetFgColor(hGC, bFocused ? Color(WS_COLOR_COMBOBOX_EDIT_UNFOCUSED_BG) : m_colorEditBgFocused);
  // Draws a triangle pointing down from pairs of lines, each pair two pixels shorter than the
  // last. For a button of 20 by 28, n is 9, the lengths run 14, 12 and so on to 2, and the rows
  // from 7 to 20, leaving 7 free above and below.
  const int n = (a.w - 2) / 2;
  for (int i = 0; i <= n - 2; ++i) {
    const int len = a.w - 6 - 2 * i;
    // For an even button width the last round reaches length 0: width 20 and i 7 give 20 - 6 - 14
    // = 0. Drawing then would run the line backwards.
    if (len <= 0) break;
    const int x = a.x + 3 + i;
    const int y = a.y + 3 + (a.h - 2 * n - 2) / 2 + 2 * i;
    WmDrawLine(hGC, x, y, x + len - 1, y);
    WmDrawLine(hGC, x, y + 1, x + len - 1, y + 1);
  }
  WmSetFgColor(hGC, B);
  // The top, bottom and left sides are drawn here; the right side is closed by the outline of the
  // arrow button, which shares the last column of the edit frame.
  WmDrawLine(hGC, e.x, e.y, e.x + e.w - 1, e.y);
  WmDrawLine(hGC, e.x, e.y + e.h - 1, e.x + e.w - 1, e.y + e.h - 1);
  WmDrawLine(hGC, e.x, e.y, e.x, e.y + e.h - 1);
  return TRUE;
}

// Selects the arrow and frame pictures by popup mode, orientation, theme and state, then paints
// the edit frame with the arrow on top. TextSlideStep calls it as well, to clear the old text
// before each slide step.
BOOL CWsComboBox::DrawCtrlFrame(HGC hGC, BOOL bFocused) {
  if (HasStyle(COMBOBOX_STYLE_SIMPLE)) return DrawCtrlFrameSimple(hGC, bFocused);
  const BOOL land = IsLandscape();
  const BOOL enabled = GetEnable();
  // A list that is shown permanently does not count as open, so such a box keeps the look of a
  // closed one.
  const BOOL open = m_bDropState && !HasStyle(COMBOBOX_STYLE_ALWAYS_SHOW_LIST);
  const BOOL focusOnBox = ScreenFocus() == GetHandle();
  // The numbers are picture indices for ComboBitmap. A box with its list out is handled like an
  // enabled one, so the disabled picture needs both enabled and m_bDropState to be false.
  int down;
  if (IsPopupMode()) {
    if (open)
      down = land ? 37 : 36;
    else if (m_bDropState || enabled)
      down = land ? (focusOnBox ? 49 : 39) : 38;
    else
      down = land ? 47 : 43;
  } else {
    if (open)
      down = 0;
    else if (m_bDropState || enabled)
      down = (focusOnBox && land) ? 48 : 1;
    else
      down = 24;
  }
  const bool white = ThemeStyle() == COMBOBOX_THEME_WHITE;
  int base;  // left piece of the enabled row; the disabled row follows the table
  int disabled;
  if (!white) {
    base = IsPopupMode() ? 40 : 2;
    disabled = IsPopupMode() ? 44 : 25;
  } else if (HasStyle(COMBOBOX_STYLE_BODY)) {
    base = 40;
    disabled = 44;
  } else if (HasStyle(COMBOBOX_STYLE_DROP_DOWN_ON_FULL_POPUP)) {
    base = 50;
    disabled = 53;
  } else {
    base = 30;
    disabled = 33;
  }
  const bool frameNoTab = HasStyle(COMBOBOX_STYLE_FRAME) && !HasStyle(COMBOBOX_STYLE_TAB);
  // The row starting at disabled is used for a disabled box with its list closed, unless it is
  // framed without the tab style. Such a framed box keeps the enabled pieces, so its edit frame
  // looks the same and the arrow shows the state.
  if (!enabled && !frameNoTab && !m_bDropState) base = disabled;

  WmRect vis;
  GetParentIntersect(&vis);
  WmSetClipRect(hGC, vis.x, vis.y, vis.w, vis.h);
  WmBitmap* pDown = ComboBitmap(down);
  // The arrow is loaded before the frame pieces, so at this exit nothing else has to be freed. The
  // clip still has to be reset.
  if (pDown == nullptr) {
    SysDebugPrintf(kComboCodeDraw, "DrawCtrlFrame: Bitmap(Focused Down Botton) Load fails \n");
    WmResetClipRect(hGC);
    return TRUE;
  }
  // The three pieces must lie next to each other in the resource: base 40 loads 40, 41 and 42 as
  // left, middle and right.
  WmBitmap* pl = ComboBitmap(base);
  WmBitmap* pm = ComboBitmap(base + 1);
  WmBitmap* pr = ComboBitmap(base + 2);
  const WmRect& e = m_rcEditFrameRect;
  const WmRect& a = m_rcDownArrowButton;
  const int tabRm = Shape(WS_SHAPE_COMBOBOX_TAB_RIGHT_MARGIN);
  // A missing frame piece drops the edit frame, but the arrow is still painted and the pieces that
  // did load are freed below.
  if (pl == nullptr || pm == nullptr || pr == nullptr) {
    SysDebugPrintf(kComboCodeDraw, "DrawCtrlFrame: Bitmap(edit frame) Load fails \n");
  } else {
    const bool frameColours = frameNoTab;
    COLOR inside;
    // The focused colour needs both the focus and an open list; a focused box with its list closed
    // is filled like an unfocused one.
    if (bFocused && open)
      inside = Color(frameColours ? WS_COLOR_COMBOBOX_EDIT_FOCUSED_BG
                                  : WS_COLOR_COMBOBOX_TAB_EDIT_FOCUSED_BG);
    else if (m_bDropState || enabled)
      inside = Color(frameColours ? WS_COLOR_COMBOBOX_EDIT_UNFOCUSED_BG
                                  : WS_COLOR_COMBOBOX_TAB_EDIT_UNFOCUSED_BG);
    else
      inside = Color(WS_COLOR_COMBOBOX_TAB_EDIT_DISABLED_BG);
    WmDrawBitmap(hGC, e.x, e.y, pl);
    const int start = e.x + pl->rectW;
    // The middle piece is repeated column by column, also behind the arrow, up to the right piece.
    // An arrow at 205, 30 wide, with a margin of 4 puts the right piece at 232; with e.x 86 and a
    // left piece 6 wide, the middle covers columns 92 to 231.
    const int rightX = a.x + ArrowWidth() - tabRm + 1;
    for (int x = start; x < rightX; ++x) WmDrawBitmap(hGC, x, e.y, pm);
    // The fill leaves the upper and lower rim of the middle piece visible: 2 pixels each for a
    // piece taller than 2, otherwise 1. An edit height of 36 then leaves 32 rows of fill.
    const int border = pm->rectH > 2 ? 2 : 1;
    WmDrawFilledRect(hGC, inside, start, e.y + border, rightX - start, e.h - 2 * border);
    WmDrawBitmap(hGC, rightX, a.y, pr);
  }
  WmDrawBitmap(hGC, IsPopupMode() ? a.x + tabRm : a.x, a.y, pDown);
  ComboFree(pDown);
  ComboFree(pl);
  ComboFree(pm);
  ComboFree(pr);
  WmResetClipRect(hGC);
  return TRUE;
}

namespace {
// Paint width of the progress: the frame width less one, scaled by the
// position unless it is at the maximum. An empty range paints nothing
// below its maximum (no division by zero).
int ComboProgressWidth(int frameW, int min, int max, int cur) {
  const int p = frameW - 1;
  if (cur == max) return p;
  if (max <= min) return 0;
  // The product is formed in long long so that a wide range cannot overflow it. A frame of 201 and
  // a range of 0 to 100 at position 25 give 200 * 25 / 100 = 50. DrawText relies on the same
  // result to split the text colours.
  return (int)((long long)p * (cur - min) / (max - min));
}
}  // namespace

// Paints the bar over the edit frame, so it must follow DrawCtrlFrame, which fills that area.
// Failed loads leave the bar out and still report TRUE.
BOOL CWsComboBox::DrawProgress(HGC hGC) {
  if (!HasStyle(COMBOBOX_STYLE_PROGRESS) || !m_bEnabledProgress) return TRUE;
  WmBitmap* left = ComboBitmap(21);
  if (left == nullptr) {
    SysDebugPrintf(kComboCodeDraw, "drawProgress: Bitmap(left) Load fails \n");
    return TRUE;
  }
  WmBitmap* mid = ComboBitmap(22);
  if (mid == nullptr) {
    SysDebugPrintf(kComboCodeDraw, "drawProgress: Bitmap(mid) Load fails \n");
    ComboFree(left);
    return TRUE;
  }
  const WmRect& e = m_rcEditFrameRect;
  const int p = ComboProgressWidth(e.w, m_nPosMin, m_nPosMax, m_nPosCur);
  if (p > 0) {
    // Column 0 of the left picture goes to e.x and the loop adds p more columns, so the bar ends
    // at e.x + p. At the maximum p is e.w - 1, which is the last column of the frame. A short bar
    // shows just the first columns of the left picture.
    WmDrawSubBitmap(hGC, e.x, e.y, left, 0, 0, 1, left->rectH);
    for (int i = 0; i < p; ++i) {
      if (i == 0)
        WmDrawSubBitmap(hGC, e.x + 1, e.y, left, 1, 0, 1, left->rectH);
      else if (i == 1)
        WmDrawSubBitmap(hGC, e.x + 2, e.y, left, 2, 0, 1, left->rectH);
      else
        WmDrawBitmap(hGC, e.x + 1 + i, e.y, mid);
    }
  }
  ComboFree(left);
  ComboFree(mid);
  return TRUE;
}

BOOL CWsComboBox::DrawItemBitmap(HGC hGC) {
  if (!HasStyle(COMBOBOX_STYLE_LIST_BITMAP) || m_pbmListItem == nullptr) return TRUE;
  const WmRect& e = m_rcEditFrameRect;
  // The picture is centred in a slot of fixed width, so that pictures of different widths share
  // one middle line.
  const int x = e.x + (HasStyle(COMBOBOX_STYLE_LIST_FRAME) ? 4 : 1) +
                (COMBOBOX_LIST_BITMAP_WIDTH - m_pbmListItem->rectW) / 2;
  const int y = e.y + e.h / 2 - m_pbmListItem->rectH / 2;
  return WmDrawBitmap(hGC, x, y, m_pbmListItem);
}

// Copies src and, if it is wider than width, cuts it and ends it with three dots. dest needs room
// for the length of src plus 4 characters, for the dots and the terminator.
void CWsComboBox::ConvertText(MCHAR* dest, const MCHAR* src, HFNT hFont, int width) {
  static const MCHAR kDot[2] = {'.', 0};
  INT32 dotW = 0, h = 0;
  WmGetTextExtent(hFont, kDot, &dotW, &h);
  const int ellipsis = 3 * dotW;
  int n = 0;
  int sum = 0;
  bool over = false;
  for (; src[n] != 0; ++n) {
    INT32 cw = 0;
    WmGetTextExtentN(hFont, &src[n], 1, &cw, &h);
    dest[n] = src[n];
    sum += cw;
    if (sum > width) {
      // The character that went over the limit is already in dest; counting it puts the terminator
      // behind it, and the loop below takes it off again.
      ++n;
      over = true;
      break;
    }
  }
  dest[n] = 0;
  if (!over) return;
  // Drop characters from the end until the kept text and "..." fit.
  while (n > 0) {
    INT32 w = 0;
    WmGetTextExtentN(hFont, dest, n, &w, &h);
    // With a width of 100, characters of 12 and dots of 4, copying stops after 9 characters (108)
    // and the trimming at 7, as 84 + 12 = 96 fits and 96 + 12 does not. In a very narrow field n
    // reaches 0 and the dots stand alone.
    if (w + ellipsis <= width) break;
    --n;
  }
  dest[n] = '.';
  dest[n + 1] = '.';
  dest[n + 2] = '.';
  dest[n + 3] = 0;
}

BOOL CWsComboBox::DrawText(HGC hGC, BOOL bFocused) {
  // The edit field draws its own text; without one the box draws it.
  if (!HasStyle(COMBOBOX_STYLE_DROP_DOWN_LIST) && !IsTouch() && EditFieldLive()) return TRUE;
  // Text in the edit buffer takes precedence over the text of the box; if both are empty there is
  // nothing to draw.
  const MCHAR* shown = m_mszEditText[0] != 0 ? m_mszEditText : m_mszText;
  if (shown[0] == 0 || m_hTextText == -1) return TRUE;
  WmRect r = m_rcEditWinRect;
  if (HasStyle(COMBOBOX_STYLE_LIST_BITMAP) && m_pbmListItem != nullptr) {
    r.x = HasStyle(COMBOBOX_STYLE_TAB) ? m_rcEditWinRect.x + 62 : 70;
    r.w -= COMBOBOX_LIST_BITMAP_WIDTH;
  }
  COLOR colour = bFocused                                           ? m_colorEditTextFocused
                 : GetEnable()                                      ? m_colorEditTextNormal
                 : HasStyle(COMBOBOX_STYLE_DROP_DOWN_ON_FULL_POPUP) ? m_colorEditTextDisable
                                                                    : m_colorTabEditTextDisable;
  // With a progress bar the text stands still: it is cut to fit, and any slide timer is dropped.
  // It is drawn twice at the same place under two clips, so that its colour changes exactly at the
  // edge of the bar.
  if (m_bEnabledProgress && HasStyle(COMBOBOX_STYLE_PROGRESS)) {
    DeleteTimer(&m_pTextSlideTimer);
    // The 4 extra characters are what ConvertText may append to a text of full length: three dots
    // and the terminator.
    MCHAR* buf = new MCHAR[MAX_COMBOBOX_ITEM_TEXT + 4];
    if (buf == nullptr) return FALSE;
    ConvertText(buf, shown, m_fntEditText, r.w);
    const int fh = WmGetFontMaxHeight(m_fntEditText);
    const int y = r.y + (r.h - fh) / 2;
    const int p = ComboProgressWidth(m_rcEditFrameRect.w, m_nPosMin, m_nPosMax, m_nPosCur);
    // The progress edge in the text's terms: the edit window starts one
    // frame margin right of the painted bar, which ends at frame x + p.
    const int edge = m_rcEditWinRect.x + p -
                     TabShape(WS_SHAPE_COMBOBOX_EDITFRAME_LEFT_MARGIN,
                              WS_SHAPE_COMBOBOX_TAB_EDITFRAME_LEFT_MARGIN) +
                     1;
    WmSetFont(hGC, m_fntEditText);
    WmRect old;
    WmGetClipRect(hGC, &old);
    // With the edit window at x 14 and 108 wide, a left margin of 6 and p 55, edge is 14 + 55 - 6
    // + 1 = 64. Columns 14 to 63 take the progress colour and 64 to 121 the usual one. When the
    // edge lies outside the text, one of the two passes is skipped.
    if (edge > r.x) {
      WmSetClipRect(hGC, r.x, r.y, edge - r.x, r.h);
      WmSetFgColor(hGC, Color(WS_COLOR_COMBOBOX_PROGRESS_FG));
      ::WmDrawText(hGC, r.x, y, buf);
    }
    if (edge < r.x + r.w) {
      const int x0 = edge > r.x ? edge : r.x;
      WmSetClipRect(hGC, x0, r.y, r.x + r.w - x0, r.h);
      WmSetFgColor(hGC, colour);
      ::WmDrawText(hGC, r.x, y, buf);
    }
    // The clip found on entry is put back, since the two passes have replaced it.
    WmSetClipRect(hGC, old.x, old.y, old.w, old.h);
    delete[] buf;
    return TRUE;
  }
  // Follows the same precedence as shown, so that the width measured below belongs to the text
  // object that is displayed.
  const HTEXT h = (m_mszEditText[0] != 0 && m_hTextEditText != -1) ? m_hTextEditText : m_hTextText;
  INT32 tw = 0, th = 0;
  WmGetTextExtent(m_fntEditText, shown, &tw, &th);
  // A long text slides while the box is drawn focused and its list closed:
  // the slide timer goes on under the same condition (OnTimer).
  const BOOL slide = !VirtualKeypadShown() && bFocused && m_bSetTextSlide && tw > r.w &&
                     (!m_bDropState || HasStyle(COMBOBOX_STYLE_ALWAYS_SHOW_LIST));
  WmTextSetFont(h, m_fntEditText);
  WmTextSetFontFgColor(h, colour);
  WmTextSetAction(h, slide ? WM_ACTION_SLIDE_LEFT : WM_ACTION_CUT_SHORT);
  WmTextSetAlign(h, WM_ALIGN_MIDDLE);
  WmTextDisplay(hGC, &r, h);
  // The timer runs only while the text is really moving; in every other case an old one is
  // removed, for instance after the focus has left or the list has opened.
  if (slide && WmTextIsActionOn(h)) {
    if (!StartTimer(&m_pTextSlideTimer, "ComboBoxTextTimer_%d"))
      SysDebugPrintf(kComboCodeDraw, "DrawText: Slide timer create is failed!\n");
  } else {
    DeleteTimer(&m_pTextSlideTimer);
  }
  return TRUE;
}

// Repaints the whole box through one graphics context, which is released at the end. The focus
// state is read once and handed on, so that all parts are painted for the same state.
BOOL CWsComboBox::Draw(WmState*, const WmEvent&) {
  ASSERT_TEXT(pWindowManager->VerifyWindowInstance(GetHandle()),
              "pWindowManager->VerifyWindowInstance (GetHandle())");
  const HGC hGC = WmCreateWindowGC(GetHandle());
  if (hGC == -1) return FALSE;
  const BOOL bFocused = IsDrawnFocused();
  if (m_bDropState && !HasStyle(COMBOBOX_STYLE_ALWAYS_SHOW_LIST))
    pWindowManager->SetCurrentTouchArea(m_hWinListEx);
  LoadBgBitmap();
  // The layers go from back to front, and each may cover the one before: the control frame fills
  // the edit area, the progress bar lies on that fill, and the picture and text come last. In
  // another order the text would be painted over.
  DrawFrame(hGC, bFocused);
  DrawTitle(hGC, bFocused);
  DrawCtrlFrame(hGC, bFocused);
  DrawProgress(hGC);
  DrawItemBitmap(hGC);
  DrawText(hGC, bFocused);
  WmDeleteGC(hGC);
  return TRUE;
}

// Paints the rim and background of the drop-down from its own corner, so just the size of
// m_rcDropDownFrameRect is used and its absolute position is not. m_rcListExWinRect is relative to
// the same corner.
BOOL CWsComboBox::DrawListFrame(HGC hGC, BOOL bFocused) {
  if (GetWindowVisibility() == WINDOW_STATE_HIDE || !HasStyle(COMBOBOX_STYLE_LIST_FRAME))
    return TRUE;
  const WmRect f = {0, 0, m_rcDropDownFrameRect.w, m_rcDropDownFrameRect.h};
  const WmRect& l = m_rcListExWinRect;
  if (HasStyle(COMBOBOX_STYLE_SIMPLE)) {
    WmSetFgColor(hGC, Color(WS_COLOR_COMBOBOX_EDIT_UNFOCUSED_BG));
    WmDrawRect(hGC, f.x, f.y, f.w, f.h);
    return TRUE;
  }
  // Both tables follow the order in which b[] is unpacked below: the four corners, then top,
  // bottom, left and right. The last four are not in numerical order, so keep the two tables and
  // the unpacking in step.
  static constexpr int kNormal[8] = {5, 6, 7, 8, 11, 12, 9, 10};
  static constexpr int kWhite[8] = {13, 14, 15, 16, 19, 20, 17, 18};
  const int* ids = ThemeStyle() == COMBOBOX_THEME_WHITE ? kWhite : kNormal;
  WmBitmap* b[8] = {};
  bool ok = true;
  // Loading goes on after a failure, and the frame is drawn only when the set is complete. The
  // loop at the end frees what was loaded in either case.
  for (int i = 0; i < 8; ++i) {
    b[i] = ComboBitmap(ids[i]);
    if (b[i] == nullptr) ok = false;
  }
  if (!ok) {
    SysDebugPrintf(kComboCodeDraw, "DrawCtrlFrame: List Frame Bitmap Load fails \n");
  } else {
    WmBitmap *tl = b[0], *tr = b[1], *bl = b[2], *br = b[3], *top = b[4], *bot = b[5], *left = b[6],
             *right = b[7];
    WmDrawBitmap(hGC, f.x, f.y, tl);
    WmDrawBitmap(hGC, f.x + f.w - tr->rectW, f.y, tr);
    WmDrawBitmap(hGC, f.x, f.y + f.h - bl->rectH, bl);
    WmDrawBitmap(hGC, f.x + f.w - br->rectW, f.y + f.h - br->rectH, br);
    // The edges fill the space between the corners pixel by pixel: a width of 234 with corners of
    // 6 covers x 6 to 227. The limits come from the top corners for both horizontal edges and from
    // the left corners for both vertical ones, so opposite corners need equal sizes.
    for (int x = f.x + tl->rectW; x < f.x + f.w - tr->rectW; ++x) {
      WmDrawBitmap(hGC, x, f.y, top);
      WmDrawBitmap(hGC, x, f.y + f.h - bot->rectH, bot);
    }
    for (int y = f.y + tl->rectH; y < f.y + f.h - bl->rectH; ++y) {
      WmDrawBitmap(hGC, f.x, y, left);
      WmDrawBitmap(hGC, f.x + f.w - right->rectW, y, right);
    }
    WmDrawFilledRect(
        hGC,
        Color(bFocused ? WS_COLOR_COMBOBOX_LIST_FOCUSED_BG : WS_COLOR_COMBOBOX_LIST_UNFOCUSED_BG),
        l.x, l.y, l.w, l.h);
  }
  for (WmBitmap* p : b) ComboFree(p);
  return TRUE;
}

// ---- Slide timers --------------------------------------------------------------------------

void CWsComboBox::DeleteTimer(CWsTimerAdaptor** pp) {
  // Deleting a null pointer does nothing, so callers need no check. Setting the pointer to null
  // matters, because OnTimer and StartTimer decide by it whether a timer exists.
  delete *pp;
  *pp = nullptr;
}

// Creates the timer on first use and merely restarts it afterwards, so the drawing code and the
// slide steps can both call it freely.
BOOL CWsComboBox::StartTimer(CWsTimerAdaptor** pp, const char* nameFormat) {
  if (*pp == nullptr) {
    char name[48];
    // The window handle is part of the name, which keeps the timers of several boxes apart; handle
    // 17 gives "ComboBoxTitleTimer_17".
    std::snprintf(name, sizeof name, nameFormat, (int)GetHandle());
    *pp = CWsTimerAdaptor::CreateTimer(name, this);
    if (*pp == nullptr) return FALSE;
  }
  // A timer that cannot be started is removed, so the next call begins with a new one and OnTimer
  // does not take it for a running one.
  if (!(*pp)->StartTimer(COMBOBOX_SLIDE_MS)) {
    DeleteTimer(pp);
    return FALSE;
  }
  return TRUE;
}

// Serves both timers without looking at which one fired: as long as a title timer exists the title
// is moved, otherwise the text. This is why a finished title timer has to be deleted and not just
// left idle.
void CWsComboBox::OnTimer(CWsTimerAdaptor*) {
  if (!ComboLive(GetHandle())) return;
  if (m_pTitleSlideTimer != nullptr)
    TitleSlideStep();
  else
    TextSlideStep();
}

void CWsComboBox::TextSlideStep() {
  // DrawText shows a text with progress at rest, so a slide that was running before the progress
  // began ends here.
  if (m_bEnabledProgress) {
    DeleteTimer(&m_pTextSlideTimer);
    return;
  }
  if (VirtualKeypadShown() || ScreenFocus() != GetHandle() || m_hTextText == -1) {
    DeleteTimer(&m_pTextSlideTimer);
    return;
  }
  const WmRect& e = m_rcEditFrameRect;
  const HGC hGC = WmCreateWindowGC(GetHandle());
  if (hGC == -1) {
    SysDebugPrintf(kComboCodeDraw, "TextSlideTimerCallback :GC creation failed!\n");
    return;
  }
  WmSetClipRect(hGC, e.x, e.y, e.w, e.h);
  // The frame and the item picture are painted again to cover the text at its old position;
  // otherwise the steps of the slide would pile up on each other.
  DrawCtrlFrame(hGC, TRUE);
  DrawItemBitmap(hGC);
  WmTextChange(hGC, m_hTextText);
  // The timer is started anew at each step, and the slide ends when this is not done. The edit
  // frame alone is brought to the screen, as nothing else has changed.
  if (StartTimer(&m_pTextSlideTimer, "ComboBoxTextTimer_%d")) {
    pWindowManager->ShowWindowRectArea(GetHandle(), e);
  }
  WmDeleteGC(hGC);
}

void CWsComboBox::TitleSlideStep() {
  VEZU::CWmWindow* pMain = pWindowManager->GetWindow(MainHandle());
  // A hidden box ends its slide once the main window reports that it is fully shown. Before that
  // the hidden state is not taken as final, and the timer goes on.
  if (pMain != nullptr && pMain->GetShowComplete() && GetWindowVisibility() == WINDOW_STATE_HIDE) {
    DeleteTimer(&m_pTitleSlideTimer);
    return;
  }
  if (!HasStyle(COMBOBOX_STYLE_TITLE_LEFT | COMBOBOX_STYLE_TITLE_TOP)) return;
  if (VirtualKeypadShown()) {
    DeleteTimer(&m_pTitleSlideTimer);
    return;
  }
  const HWIN f = CWsLibGetFocusWindowByMain(GetHandle());
  const HGC hGC = WmCreateWindowGC(GetHandle());
  if (hGC == -1) {
    SysDebugPrintf(kComboCodeDraw, "TitleSlideTimerCallback :GC creation failed!\n");
    return;
  }
  const WmRect& d = m_rcDspTitleText;
  WmSetClipRect(hGC, d.x, d.y, d.w, d.h);
  // With the focus in the list the title comes to rest: it is drawn once more, cut short, and the
  // timer goes away.
  if (f == m_hWinListEx) {
    DeleteTimer(&m_pTitleSlideTimer);
    DrawFrame(hGC, TRUE);
    // DrawFrame sets and resets a clip of its own, so the one for the title has to be set again
    // before the text is drawn.
    WmSetClipRect(hGC, d.x, d.y, d.w, d.h);
    WmTextSetAction(m_hTextTitle, WM_ACTION_CUT_SHORT);
    WmTextSetAlign(m_hTextTitle, WM_ALIGN_MIDDLE);
    WmTextDisplay(hGC, &d, m_hTextTitle);
  } else if (f == GetHandle() || (EditFieldLive() && f == m_hWinEditField) ||
             HasStyle(COMBOBOX_STYLE_TAB)) {
    // Painting the background again removes the text of the previous step. The timer is then
    // restarted for the next one.
    DrawFrame(hGC, TRUE);
    WmSetClipRect(hGC, d.x, d.y, d.w, d.h);
    WmTextChange(hGC, m_hTextTitle);
    StartTimer(&m_pTitleSlideTimer, "ComboBoxTitleTimer_%d");
  } else {
    // When the focus is elsewhere the slide stops and nothing is painted; the title keeps its last
    // position until the box is drawn again.
    DeleteTimer(&m_pTitleSlideTimer);
  }
  pWindowManager->ShowWindowRectArea(GetHandle(), d);
  WmDeleteGC(hGC);
}
