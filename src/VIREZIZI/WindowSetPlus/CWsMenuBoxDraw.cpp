// The menu box's layout and painting (CWsMenuBox.h): which shown items are
// on screen, the box's size from its theme pictures and the shape table,
// its place (above the soft keys, aligned, at a free x, inside caller
// bounds, or beside the item that opened a secondary box), the theme
// pictures copied at creation, and the painting of the frame, the items
// (focus picture, radio marks, numbers, icons, text cut with an ellipsis or
// sliding, cascade arrows, separators), the title, the scroll bar or the
// drawn arrows of a plain box and the darkening of a box without focus.
//
// Relies on the widget conventions, the main window, the item store, the
// scroll bar factory, the configuration tables, the resource manager's
// window bitmaps, the NV store and the graphics core.
#include <cstdio>

#include "CWsMain.h"
#include "CWsMenuBox.h"
#include "CWsPopupFunction.h"
#include "CWsScrollFactory.h"
#include "DevPhoneStatus.h"
#include "NvItemIds.h"
#include "NvMgr.h"
#include "RsrcMgr.h"
#include "SysConfig.h"
#include "WmGrpInterfaceCIF.h"
#include "wmtext/WmText.h"

namespace {
// Fetched once while the program's static objects are set up, then used by the whole file without
// further null checks.
VEZU::CWmWindowManager* const pWindowManager = VEZU::CWmWindowManager::GetInstance();

// The value of NV_SI_MY_THEME_STYLE that makes LoadImage take the second set of picture numbers
// and DrawItem take its colours from the system table.
constexpr int kMenuBoxWhiteTheme = 3;
// System colours of the white theme's unfocused item text and of the item
// background while a drag scrolls the box.
constexpr int kMenuBoxWhiteItemTextSysColor = 150;
constexpr int kMenuBoxWhiteItemBgSysColor = 151;
constexpr int kMenuBoxScrollType = 386;
// Strength of the black laid over a box without focus. DarkenBitmapBase uses it for the frame
// pictures and DrawAllItems for the rows, so that frame and rows come out equally dark.
constexpr int kMenuBoxDimOpacity = 40;
constexpr int kMenuBoxSplitOpacity = 20;
// Free width a title needs beside its text, two pixels on each side. A title with less room slides
// instead of being centred.
constexpr int kMenuBoxTitleGap = 4;
// Added to the configured radio margin, so that the number, icon and text start to the right of
// the radio mark.
constexpr int kMenuBoxRadioExtra = 40;
constexpr COLOR kMenuBoxBlack = 0x0000;
constexpr COLOR kMenuBoxWhite = 0xFFFF;
// The check pattern of the shading (rows alternately 0xAA and 0x55).
constexpr UINT8 kMenuBoxCheckPattern[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};

// A stored handle can be -1 (none) or can outlive its window, so both are tested before the handle
// is used.
bool MenuBoxLive(HWIN h) { return h != -1 && pWindowManager->IsWindowValid(h); }

// The caller owns the result and gives it back with RsrcFreeBitmap. The path starts zeroed, so an
// NV item that yields no string gives null and no load is tried.
WmBitmap* MenuBoxLoadFromNv(INT32 nvItem, INT32 id) {
  char path[NV_STR_LEN_MAX + 1] = {};
  NvGetString(nvItem, path);
  return path[0] != '\0' ? _RsrcLoadWindowBitmap(path, id) : nullptr;
}

// The width starts at 0, so a measurement that writes nothing reads as an empty text.
int MenuBoxTextWidth(HFNT hFont, const MCHAR* text) {
  INT32 w = 0, h = 0;
  WmGetTextExtent(hFont, text, &w, &h);
  return w;
}
}  // namespace

HFNT CWsMenuBox::GetMenuBoxFont(INT32 id) const {
  // A font whose greatest height is 0 counts as not loaded. Without the fallback, texts would be
  // measured and painted with a font that has no height.
  const HFNT f = WsGetFont(this, id);
  return WmGetFontMaxHeight(f) > 0 ? f : WmGetDefaultFont();
}

// ---- Geometry helpers --------------------------------------------------------------------------

int CWsMenuBox::ItemHeight() const {
  // Secondary means "not NORMAL" in this class, so a box with neither style bit takes the
  // secondary measures here and in the border helpers below.
  return WsGetShape(this,
                    IsPrimary() ? WS_SHAPE_MENUBOX_HEIGHT : WS_SHAPE_MENUBOX_SECONDARY_HEIGHT);
}
int CWsMenuBox::FocusedItemHeight() const {
  return WsGetShape(this, IsPrimary() ? WS_SHAPE_MENUBOX_HEIGHT_SELECTED
                                      : WS_SHAPE_MENUBOX_SECONDARY_HEIGHT_SELECTED);
}
int CWsMenuBox::BorderLeft() const {
  // A plain box paints no frame inset, so its four borders are 0 and its rows start at the client
  // edge.
  if (IsPlain()) return 0;
  return WsGetShape(
      this, IsPrimary() ? WS_SHAPE_MENUBOX_BORDER_LEFT : WS_SHAPE_MENUBOX_SECONDARY_BORDER_LEFT);
}
int CWsMenuBox::BorderRight() const {
  if (IsPlain()) return 0;
  return WsGetShape(
      this, IsPrimary() ? WS_SHAPE_MENUBOX_BORDER_RIGHT : WS_SHAPE_MENUBOX_SECONDARY_BORDER_RIGHT);
}
int CWsMenuBox::BorderTop() const {
  if (IsPlain()) return 0;
  return WsGetShape(
      this, IsPrimary() ? WS_SHAPE_MENUBOX_BORDER_TOP : WS_SHAPE_MENUBOX_SECONDARY_BORDER_TOP);
}
int CWsMenuBox::BorderBottom() const {
  if (IsPlain()) return 0;
  return WsGetShape(this, IsPrimary() ? WS_SHAPE_MENUBOX_BORDER_BOTTOM
                                      : WS_SHAPE_MENUBOX_SECONDARY_BORDER_BOTTOM);
}
int CWsMenuBox::TopTitleHeight() const {
  // Every position except BOTTOM is laid out as a top title, including LEFT and RIGHT. The result
  // is the distance the rows are pushed down, which is why a bottom title gives 0.
  if (!HasTitle() || m_titlePosition == MENUBOX_TITLE_POSTION_BOTTOM) return 0;
  return WsGetShape(this, WS_SHAPE_MENUBOX_TITLE_HEIGHT);
}

WmBitmap* CWsMenuBox::LoadTitleTopBitmap() const {
  // Null has two meanings: no such picture is wanted, or it could not be loaded. Callers tell them
  // apart by testing TopTitleHeight() as well.
  if (!IsPrimary() || TopTitleHeight() == 0) return nullptr;
  return MenuBoxLoadFromNv(NV_SI_WINSET_MENUBOX_BITMAP_FILE, MENUBOX_TITLE_TOP_BITMAP_ID);
}

int CWsMenuBox::GetMaxShowItemCount() {
  // A title takes the place of one row: with a configured maximum of 6, a titled box has room for
  // 5.
  return WsGetShape(this, WS_SHAPE_MENUBOX_MAXIMUM_SHOW_ITEM) - (HasTitle() ? 1 : 0);
}

int CWsMenuBox::GetMaxShowCount() {
  // This count drives the visible range, the scroll bar's range and the test whether the list
  // overflows, while the box height is taken from GetMaxShowItemCount().
  if (pWindowManager->IsTouchScreen()) return GetMaxShowItemCount();
  return WsGetShape(this, WS_SHAPE_MENUBOX_MAXIMUM_SHOW_ITEM);
}

// ---- Visible range -----------------------------------------------------------------------------

BOOL CWsMenuBox::MeasureShowItems(BOOL bEnsureShowSelectedItem) {
  // Works out the first and last shown index on screen. With 10 items and 4 rows, a base of 8
  // would run past the end and becomes 6, so the range is 6 to 9. At least one row is assumed,
  // whatever the shape table says.
  int m = GetMaxShowCount();
  if (m < 1) m = 1;
  MakeShowItemList();
  const int n = m_nShowItemCount;
  int b = m_nShowBaseIndex;
  if (b + m - 1 >= n) b = n - m > 0 ? n - m : 0;
  // Moves the range just far enough to include the focused item. With base 3 and 4 rows, focus on
  // 9 gives 3 + 9 - 6 = 6, and focus on 2 gives 2. Painting passes FALSE, so that a scroll which
  // leaves the focused item off screen is not undone.
  if (bEnsureShowSelectedItem) {
    const int s = m_nShowSelectedItem;
    if (s < b) b = s;
    if (s > b + m - 1) b += s - (b + m - 1);
  }
  // A focused index of -1 (no focused item) would otherwise leave a negative base.
  if (b < 0) b = 0;
  m_nShowBaseIndex = b;
  const int e = b + m - 1;
  m_nShowEndIndex = n - 1 < e ? n - 1 : e;
  // On an empty list the end index is 0 although no item 0 exists, so loops over the range must
  // also test against m_nShowItemCount.
  if (m_nShowEndIndex < 0) m_nShowEndIndex = 0;
  return TRUE;
}

// ---- Layout ------------------------------------------------------------------------------------

BOOL CWsMenuBox::Resize() {
  // The window's own borders are zero because the box paints its frame inside the client area and
  // shifts its rows by BorderLeft() and BorderTop() itself.
  SetLeftBorder(0);
  SetRightBorder(0);
  SetTopBorder(0);
  SetBottomBorder(0);
  SetFont(GetMenuBoxFont(WS_FONT_MENUBOX));
  // Marks the layout as outdated. ResizeRect clears the mark when it has finished.
  m_pMenuBoxItem->RequestResizeRect();
  const BOOL ok = ResizeRect(GetHandle());
  // The bar's place and height are fixed when it is created, so a resize throws it away. The next
  // DrawAllItems makes a new one if the list still overflows. The handle is reset even if the
  // window has already gone.
  if (m_hWinScroll != -1) {
    if (MenuBoxLive(m_hWinScroll))
      pWindowManager->_DestroyWindow(m_hWinScroll, TRUE, FALSE, __FILE__, __LINE__);
    m_hWinScroll = -1;
  }
  return ok;
}

BOOL CWsMenuBox::Resize(WmState*, const WmEvent&) { return Resize(); }

BOOL CWsMenuBox::CalculateBoundaryWidth(int bl, int br, int* pW) {
  (void)bl;
  (void)br;
  // The body picture sets the width, because it is tiled down the box unscaled. The shape table
  // serves only while no picture is loaded.
  const WmBitmap* body =
      m_pbmMenuBox[IsPrimary() ? MENUBOX_BITMAP_PRIMARY_BODY : MENUBOX_BITMAP_SECONDARY_BODY];
  int w = body != nullptr ? body->rectW : WsGetShape(this, WS_SHAPE_MENUBOX_WIDTH);
  const HWIN hParent = pWindowManager->GetParentWindowHandle(WINDOWTREE_CREATE_ORDER, GetHandle());
  VEZU::CWmWindow* pParent = pWindowManager->GetWindow(hParent);
  // Reference width for the two relative styles below: the parent's client area, or the screen
  // when there is no parent.
  const int refW =
      pParent != nullptr ? pParent->GetClientRect().w : CWsLibGetScreenWidth(GetHandle());
  if (IsPrimary() && (m_nMenuboxStyle & MENUBOX_STYLE_FULL_WIDTH) != 0)
    w = refW - WsGetShape(this, WS_SHAPE_MENUBOX_X_POS);
  // Six tenths of the reference width, for example 144 of 240. This replaces the picture's width,
  // as the full-width style does for a primary box.
  if (IsSecondary() && (m_nMenuboxStyle & MENUBOX_STYLE_DVBH) != 0) w = refW * 6 / 10;
  *pW = w;
  return TRUE;
}

// Needs the range from MeasureShowItems, since separators are counted only for the rows on screen.
// Example: 4 rows of 30 with a focused height of 40 give 120 + 10 = 130, then a title of 36 makes
// 166, to which separators and the top and bottom borders are added.
BOOL CWsMenuBox::CalculateBoundaryHeight(int bt, int bb, int* pH) {
  int k = m_nShowItemCount;
  const int maxK = GetMaxShowItemCount();
  if (k > maxK) k = maxK;
  // An empty box still gets the height of one row.
  if (k < 1) k = 1;
  int h = k * ItemHeight();
  // Exactly one row is counted at the focused height, as DrawAllItems paints one row taller than
  // the rest.
  h += FocusedItemHeight() - ItemHeight();
  if (HasTitle()) h += WsGetShape(this, WS_SHAPE_MENUBOX_TITLE_HEIGHT);
  for (int i = m_nShowBaseIndex; i <= m_nShowEndIndex && i < m_nShowItemCount; ++i)
    if (m_pMenuBoxItem->IsItemSeparated(m_nShowMenuBoxItems[i]))
      h += WsGetShape(this, WS_SHAPE_MENUBOX_SEPARATOR_HEIGHT);
  *pH = bt + (h > 0 ? h : 1) + bb;
  return TRUE;
}

// Places the box in the parent's client coordinates. It starts from the bottom edge, corrects the
// height for soft keys and caller bounds, and then chooses x by alignment.
BOOL CWsMenuBox::ProcessAlignment(int w, int h, const WmRect* pRcMain, WmRect* pRcBox) {
  const WmRect& R = *pRcMain;
  const int xPos = WsGetShape(this, WS_SHAPE_MENUBOX_X_POS);
  const MenuBoxBoundBaseInfo& bb = m_boundBaseInfo;
  const BOOL bBound = m_alignMenuBox == MENUBOX_ALIGN_BOUND_BASED;
  const BOOL bTopDown = bBound && bb.baseMode == MENUBOX_BOUND_BASE_MODE_TOP_DOWN;
  // Standing on the bottom: a box 166 high in an area of 320 starts at 154, and a soft key margin
  // of 30 lifts it to 124. A top-down bound box starts at 0 and ignores that margin.
  int y = bTopDown ? 0 : R.h - h;
  if (!bTopDown && m_bShowSoftKey) y -= WsGetShape(this, WS_SHAPE_MENUBOX_MARGIN_BOTTOM);
  // The vertical base is a distance from the edge the box stands on, so it is added when counting
  // from the top and subtracted when counting from the bottom.
  if (bBound && bb.verticalBase != -1) y += bTopDown ? bb.verticalBase : -bb.verticalBase;
  // Replaces all the vertical steps above, including the soft key margin. With 155 pixels free, 78
  // go above the box and 77 below.
  if (m_alignMenuBox == MENUBOX_ALIGN_CENTER_MIDDLE) y = (R.h - h) - (R.h - h) / 2;
  int x = xPos;
  switch (m_alignMenuBox) {
    case MENUBOX_ALIGN_CENTER:
    case MENUBOX_ALIGN_CENTER_MIDDLE:
      x = xPos + (R.w - w) / 2;
      break;
    case MENUBOX_ALIGN_RIGHT:
      x = R.w - w - xPos;
      break;
    case MENUBOX_ALIGN_FREE_POSITION:
      x = m_nFreePosition;
      break;
    case MENUBOX_ALIGN_BOUND_BASED:
      // A box wider than the space between the bounds starts at the left bound and runs past the
      // right one.
      if (bb.rightBound - bb.leftBound < w) {
        x = bb.leftBound;
      } else if (bb.alignMode == MENUBOX_ALIGN_LEFT) {
        x = bb.baseLine;
        if (x + w > bb.rightBound) x = bb.rightBound - w;
      } else {
        x = bb.baseLine - w;
        if (x < bb.leftBound) x = bb.leftBound;
      }
      break;
    default:
      x = xPos;
      break;
  }
  // The margin holds for all alignments, so a caller's free position or left bound smaller than it
  // is moved right.
  if (x < xPos) x = xPos;
  *pRcBox = WmRect{x, y, w, h};
  return TRUE;
}

// Finds the y of the row in hPrimary that opened hSecondary, by adding up the heights of the rows
// above it from the first visible one. The result is the primary's window y plus that sum.
BOOL CWsMenuBox::GetItemPosY(HWIN hPrimary, HWIN hSecondary, int* pY) {
  *pY = 0;
  CWsMenuBox* p = FromHandle(hPrimary);
  if (p == nullptr) return FALSE;
  int y = p->BorderTop() + p->TopTitleHeight();
  const int sep = WsGetShape(p, WS_SHAPE_MENUBOX_SEPARATOR_HEIGHT);
  for (int i = p->m_nShowBaseIndex; i < p->m_nShowItemCount; ++i) {
    const WsMenuBoxItem* r = p->m_pMenuBoxItem->GetRecord(p->m_nShowMenuBoxItems[i]);
    if (r == nullptr) break;
    if (r->hWinSecondaryMenuBox == hSecondary) {
      // Rows below the focused one are pushed down by its extra height. With a top border of 10,
      // rows of 30 and a focused row of 40 at index 1, row 2 starts at 10 + 30 + 30 + 10 = 80.
      if (i > p->m_nShowSelectedItem) y += p->FocusedItemHeight() - p->ItemHeight();
      *pY = y + p->GetWindowRect().y;
      return TRUE;
    }
    y += p->ItemHeight();
    if (r->bSeparated) y += sep;
  }
  // TRUE does not mean that the row was found: if no item from the base on is linked to
  // hSecondary, *pY is still 0.
  return TRUE;
}

BOOL CWsMenuBox::ProcessSecondaryAlignment(HWIN hWin, const WmRect* pRcMain, WmRect* pRcBox) {
  CWsMenuBox* pLinked = FromHandle(hWin);
  if (pLinked == nullptr) return FALSE;
  // The linked box is laid out first because its window rectangle is needed below. If it is itself
  // a linked secondary box, this goes on down the chain, so the links must end at a box without a
  // live link.
  pLinked->ResizeRect(hWin);
  const WmRect& L = pLinked->GetWindowRect();
  const int scrollW = WsGetShape(this, WS_SHAPE_LIST_SCROLL_WIDTH);
  // Overlaps the linked box's right edge a little. A box at x 10, 150 wide, with an overlap of 20
  // gives x = 140. If that would not leave the scroll width free at the right, the box is moved
  // left to fit.
  int x = L.x + L.w - WsGetShape(this, WS_SHAPE_MENUBOX_INTERSECTED_REGION_WIDTH);
  if (x + pRcBox->w > pRcMain->w - scrollW) x = pRcMain->w - pRcBox->w - scrollW;
  if (x < 0) x = WsGetShape(this, WS_SHAPE_MENUBOX_X_POS) + 4;
  int y = 0;
  GetItemPosY(hWin, GetHandle(), &y);
  // Lifts the box by its top border, so that the area below its frame, not the frame itself, is
  // level with the row that opened it.
  if (!IsPlain()) y -= BorderTop();
  // A box opened from a low row is moved up until its bottom edge meets the bottom of the area.
  if (y + pRcBox->h > pRcMain->h) y = pRcMain->h - pRcBox->h;
  pRcBox->x = x;
  pRcBox->y = y;
  return TRUE;
}

BOOL CWsMenuBox::ResizeRect(HWIN hWin) {
  // A call for another box is passed on to that box, which then meets its own handle and does the
  // work with its own fields.
  if (hWin != GetHandle()) {
    CWsMenuBox* p = FromHandle(hWin);
    return p != nullptr ? p->ResizeRect(hWin) : FALSE;
  }
  const HWIN hParent = pWindowManager->GetParentWindowHandle(WINDOWTREE_CREATE_ORDER, hWin);
  VEZU::CWmWindow* pParent = pWindowManager->GetWindow(hParent);
  if (pParent == nullptr) return FALSE;
  WmRect R = pParent->GetClientRect();
  const HWIN hMain = pWindowManager->GetMainWindowHandle(hWin);
  CWsMain* pMain = CWsMain::GetMainWindow(hMain);
  // Lets the box stand on the tool box's lower edge rather than above it. This applies only if the
  // parent is the main window itself and the caller's bounds are not counted from the top.
  if (m_boundBaseInfo.baseMode == MENUBOX_BOUND_BASE_MODE_NORMAL && pMain != nullptr &&
      (pMain->GetWindowStyle() & MAIN_STYLE_TOOLBOX) != 0 && hParent == hMain)
    R.h += WsGetShape(this, WS_SHAPE_MAIN_TOOLBOX_HEIGHT_4CLIENT);
  const int bl = BorderLeft(), br = BorderRight(), bt = BorderTop(), bb = BorderBottom();
  // Must come before the height, which depends on the visible range. TRUE also brings the focused
  // item back on screen whenever the box is laid out.
  MeasureShowItems(TRUE);
  int w = 0, h = 0;
  CalculateBoundaryWidth(bl, br, &w);
  CalculateBoundaryHeight(bt, bb, &h);
  WmRect box = {0, 0, w, h};
  ProcessAlignment(w, h, &R, &box);
  // A secondary box keeps the ordinary alignment from above while the box it is linked to does not
  // exist.
  if (IsSecondary() && MenuBoxLive(m_hWinLinkedMenuBox))
    ProcessSecondaryAlignment(m_hWinLinkedMenuBox, &R, &box);
  // The caller's vertical shift comes last, so it moves primary and secondary boxes alike and is
  // not limited to the area again.
  box.y += m_nDeltaY;
  // The client and absolute rectangles are derived from the window rectangle, so it has to be set
  // first. Painting reads the client one and RegisterTouchArea the absolute one.
  SetWindowRect(box);
  AdjustClientRect();
  AdjustAbsRect();
  if (HasTitle()) {
    const int th = WsGetShape(this, WS_SHAPE_MENUBOX_TITLE_HEIGHT);
    // A bottom title sits directly above the bottom border: height 176, title 36 and border 5 give
    // y = 135.
    const int ty = m_titlePosition == MENUBOX_TITLE_POSTION_BOTTOM ? box.h - th - bb : bt;
    m_rcTitle = WmRect{bl, ty, box.w, th > 0 ? th : 1};
  } else {
    m_rcTitle = WmRect{0, 0, 0, 0};
  }
  m_pMenuBoxItem->SetResizeRect(FALSE);
  return TRUE;
}

// Dimming rule: only behind a primary, opaque box over a main window that
// is not the idle screen with an indicator.
BOOL CWsMenuBox::CalcGrayRectY(HWIN hMain) {
  CWsMain* pMain = CWsMain::GetMainWindow(hMain);
  // Cleared before the lookup, so that without a main window nothing is dimmed.
  m_bDrawGrayBackgroundEffect = FALSE;
  if (pMain == nullptr) return FALSE;
  const INT32 ms = pMain->GetWindowStyle();
  const BOOL bIdleIndicator = (ms & MAIN_STYLE_IDLE) != 0 && (ms & MAIN_STYLE_INDICATOR) != 0;
  if (IsPrimary() && !IsTransparent() && !IsTransparentOverlay() && !bIdleIndicator)
    m_bDrawGrayBackgroundEffect = TRUE;
  // Where the dimming picture starts, so that an indicator bar stays clear. DrawFrameBackground
  // uses it as the picture's y.
  m_nGrayedRectY =
      pMain->IsIndicatorMainStyle() ? WsGetShape(this, WS_SHAPE_MAIN_INDICATOR_HEIGHT) : 0;
  return TRUE;
}

// ---- Theme pictures ----------------------------------------------------------------------------

BOOL CWsMenuBox::LoadImage() {
  // Frees the old set first, since this also runs when Draw notices a changed theme. It leaves
  // every slot null, so pictures not reached after a failure read as missing.
  UnloadImage();
  const BOOL bWhite = NvGetInt(NV_SI_MY_THEME_STYLE) == kMenuBoxWhiteTheme;
  const INT32* ids = bWhite ? menuboxWhiteBitmapID : menuboxBitmapID;
  for (int i = 0; i < MENUBOX_BITMAP_COUNT; ++i) {
    const INT32 nv = i < MENUBOX_BITMAP_FIRST_OF_210 ? NV_SI_WINSET_MENUBOX_BITMAP_FILE
                                                     : NV_SI_WINSET_MESSAGEBOX_BITMAP_FILE;
    WmBitmap* src = MenuBoxLoadFromNv(nv, ids[i]);
    if (src == nullptr) {
      SysDebugPrintf(WS_CODE_INFO, "CWsMenuBox LoadImage: bitmap %d not loaded\n", (int)ids[i]);
      return FALSE;
    }
    // The box keeps its own copy, so the loaded picture can go back at once. The copies are freed
    // with _WmFreeBitmap in UnloadImage, the loaded ones with RsrcFreeBitmap; the two must not be
    // mixed.
    m_pbmMenuBox[i] = WmCaptureBitmapOnBitmapEx(src, 0, 0, src->rectW, src->rectH);
    RsrcFreeBitmap(src);
    if (m_pbmMenuBox[i] == nullptr) return FALSE;
  }
  // Recorded only after all the pictures are in place. After a failed theme change the old value
  // still differs from the setting, and the next Draw tries again.
  m_nThemeStyle = NvGetInt(NV_SI_MY_THEME_STYLE);
  return TRUE;
}

BOOL CWsMenuBox::UnloadImage() {
  // Iterates by reference so that the slots themselves are nulled, which makes a second call
  // harmless.
  for (WmBitmap*& p : m_pbmMenuBox) {
    if (p != nullptr) _WmFreeBitmap(p);
    p = nullptr;
  }
  return TRUE;
}

BOOL CWsMenuBox::PreLoadBGBitmap() {
  // No window carries a local style set, so a transparent box has no
  // background picture and is painted on white.
  m_pbmBackgroundBitmap = nullptr;
  return TRUE;
}

// ---- Texts -------------------------------------------------------------------------------------

BOOL CWsMenuBox::GetNumberedText(int n, MCHAR* text) {
  char buf[16];
  // The trailing space is the gap between number and text, because DrawItem moves on by the width
  // of this string. The caller's buffer must hold 16 characters.
  std::snprintf(buf, sizeof buf, "%d ", n);
  return WmConvert2PCode(text, 16 * (INT32)sizeof(MCHAR), buf) > 0;
}

void CWsMenuBox::CutText(HFNT hFont, const MCHAR* text, int room, MCHAR* out) {
  const int len = WmStrlen(text);
  int i = 0;
  for (; i < len && i < MENUBOX_MAX_TEXT_LEN - 1; ++i) out[i] = text[i];
  out[i] = 0;
  // A text that exactly fills the room is kept whole, while a cut one must be narrower than the
  // room.
  if (MenuBoxTextWidth(hFont, out) <= room) return;
  // Tries ever shorter prefixes and measures each with the mark attached. For a text of 6
  // characters it tries 4 of them plus the mark, then 3, and so on down to the mark alone.
  for (int k = len - 1; k >= 1; --k) {
    const int keep = k - 1;
    for (int j = 0; j < keep; ++j) out[j] = text[j];
    out[keep] = MENUBOX_ELLIPSIS;
    out[keep + 1] = 0;
    if (MenuBoxTextWidth(hFont, out) < room) return;
  }
  // Reached when even the mark is too wide, or for a single character that does not fit. The mark
  // is shown regardless.
  out[0] = MENUBOX_ELLIPSIS;
  out[1] = 0;
}

// ---- Painting ----------------------------------------------------------------------------------

BOOL CWsMenuBox::DrawFrameBackground(BOOL bDim) {
  const HGC hFrame = GetMainFrameGC();
  if (hFrame == -1 || !WmVerifyGC(hFrame)) return FALSE;
  // Clearing to the key colour makes the whole plane transparent and wipes what an earlier
  // position of the box or its dimming left there.
  WmSetBgColor(hFrame, MENUBOX_KEY_COLOR);
  WmClearGC(hFrame);
  if (!bDim || !m_bDrawGrayBackgroundEffect) return TRUE;
  CWsMain* pMain = CWsMain::GetMainWindow(pWindowManager->GetMainWindowHandle(GetHandle()));
  if (pMain != nullptr && pMain->IsIndicatorMainStyle()) {
    WmBitmap* pbm = MenuBoxLoadFromNv(NV_SI_WINSET_MESSAGEBOX_BITMAP_FILE, MENUBOX_DIM_BITMAP_ID);
    if (pbm == nullptr) return FALSE;
    WmDrawBitmap(hFrame, 0, m_nGrayedRectY, pbm);
    RsrcFreeBitmap(pbm);
    return TRUE;
  }
  return WmDrawPatternFilledRect(hFrame, kMenuBoxBlack, kMenuBoxCheckPattern, 0, 0,
                                 gConfigParams.lcd[0].width, gConfigParams.lcd[0].height);
}

// Paints what lies behind the rows. A transparent box gets shaded white, an overlay box its
// background colour, and any other box the frame plane plus top and bottom pictures; the body
// between them is painted row by row in DrawItem.
BOOL CWsMenuBox::DrawBackground(HGC hGC, const WmRect& rect) {
  const WmRect& c = GetClientRect();
  if (IsTransparent()) {
    WmDrawFilledRect(hGC, kMenuBoxWhite, 0, 0, c.w, c.h);
    WmDrawPatternFilledRect(hGC, WsGetColor(this, WS_COLOR_WINDOW_SHADING), kMenuBoxCheckPattern,
                            rect.x, rect.y, rect.w, rect.h);
    return TRUE;
  }
  if (IsTransparentOverlay()) {
    WmDrawFilledRect(hGC, GetBgColor(), 0, 0, c.w, c.h);
    return TRUE;
  }
  // The main window is dimmed from the second drawing on: the first one
  // is the one the show effect brings in.
  if (!m_bMovingEnabled) DrawFrameBackground(!m_bFirstDrawMenuBox);
  // A primary box with its title at the top starts with the title-top
  // picture, which the title is drawn on.
  WmBitmap* titleTop = LoadTitleTopBitmap();
  // A title strip that cannot be loaded fails the whole painting, and DrawAllItems then returns
  // FALSE before any row is drawn.
  if (IsPrimary() && TopTitleHeight() > 0 && titleTop == nullptr) return FALSE;
  WmBitmap* top =
      titleTop != nullptr
          ? titleTop
          : m_pbmMenuBox[IsPrimary() ? MENUBOX_BITMAP_PRIMARY_TOP : MENUBOX_BITMAP_SECONDARY_TOP];
  WmBitmap* bottom =
      m_pbmMenuBox[IsPrimary() ? MENUBOX_BITMAP_PRIMARY_BOTTOM : MENUBOX_BITMAP_SECONDARY_BOTTOM];
  const BOOL ok = top != nullptr && bottom != nullptr;
  if (ok) {
    WmDrawBitmap(hGC, 0, 0, top);
    // Set against the lower client edge, so the bottom picture follows the box height whatever the
    // number of rows.
    WmDrawBitmap(hGC, 0, c.h - bottom->rectH, bottom);
    // The frame of a box that has lost the focus and is not over the
    // topmost visible main window is drawn darker.
    const CWsMain* pTop = CWsMain::GetTopmostVisibleMainWindowByZOrder(GetDestinationScreen());
    const HWIN hMain = pWindowManager->GetMainWindowHandle(GetHandle());
    if (!HasMainFocus() && (pTop == nullptr || pTop->GetHandle() != hMain)) {
      DarkenBitmapBase(hGC, top, 0, 0);
      DarkenBitmapBase(hGC, bottom, 0, c.h - bottom->rectH);
    }
  }
  // Frees only the picture loaded above. The other frame pictures belong to the box and stay for
  // the next painting.
  if (titleTop != nullptr) RsrcFreeBitmap(titleTop);
  return ok;
}

void CWsMenuBox::DarkenBitmapBase(HGC hGC, const WmBitmap* pBitmap, int x, int y) {
  if (pBitmap == nullptr || pBitmap->bitsPerPixel != 32 || pBitmap->pBits == nullptr) return;
  const UINT32* px = static_cast<const UINT32*>(pBitmap->pBits);
  // Runs of pixels with alpha, row by row.
  for (int row = 0; row < pBitmap->rectH; ++row) {
    // Rows are taken to follow each other without padding, rectW pixels apart.
    const UINT32* line = px + row * pBitmap->rectW;
    for (int col = 0; col < pBitmap->rectW;) {
      // The alpha is the top byte, so any value above 0xFFFFFF has some: 0x01000000 is darkened
      // and 0x00FFFFFF is skipped. This keeps cut-out corners of the frame from turning into dark
      // blocks.
      if (line[col] <= 0xFFFFFF) {
        ++col;
        continue;
      }
      int end = col;
      while (end < pBitmap->rectW && line[end] > 0xFFFFFF) ++end;
      // One call per run rather than per pixel: opaque pixels 3 to 7 end at 8 and are filled as a
      // single strip 5 wide.
      WmDrawTransparentFilledRect(hGC, kMenuBoxBlack, kMenuBoxDimOpacity, x + col, y + row,
                                  end - col, 1);
      col = end;
    }
  }
}

// Paints one row in the coordinates of the rows' own drawing area. The order matters: background,
// focus picture, then radio mark, number, icon and text from left to right, each moving x on, and
// last the arrow and the line below.
BOOL CWsMenuBox::DrawItem(HGC hGC, int showIndex, BOOL bSelected, const WmRect& itemRect,
                          int clientEndX, WmBitmap* pArrowFocus, WmBitmap* pArrowOther,
                          WmBitmap* pRadioMark, WmBitmap* pRadioUnmark) {
  const WsMenuBoxItem* r = m_pMenuBoxItem->GetRecord(GetShowItemPosition(showIndex));
  if (r == nullptr) return FALSE;
  const int bl = BorderLeft();
  WmBitmap* body =
      m_pbmMenuBox[IsPrimary() ? MENUBOX_BITMAP_PRIMARY_BODY : MENUBOX_BITMAP_SECONDARY_BODY];
  WmBitmap* focus =
      m_pbmMenuBox[IsPrimary() ? MENUBOX_BITMAP_PRIMARY_FOCUS : MENUBOX_BITMAP_SECONDARY_FOCUS];
  // Transparent boxes and primary overlay boxes keep the background that DrawBackground painted,
  // so no body is laid over it.
  const BOOL bPaintBody = !(IsTransparent() || (IsTransparentOverlay() && IsPrimary()));
  // The white theme takes its item colours from the system colour table.
  const BOOL bWhite = NvGetInt(NV_SI_MY_THEME_STYLE) == kMenuBoxWhiteTheme;
  if (bPaintBody) {
    // While a drag moves the rows, a plain fill takes the place of the tiled body picture. It has
    // the focus picture's width and left edge.
    if (m_bMovingEnabled) {
      WmDrawFilledRect(hGC,
                       bWhite ? CWsLibGetSysColor(kMenuBoxWhiteItemBgSysColor)
                              : WsGetColor(this, WS_COLOR_MENUBOX_NORMAL_ITEM_BG),
                       bl + 1, itemRect.y, focus != nullptr ? focus->rectW : itemRect.w,
                       itemRect.h);
    } else if (body != nullptr) {
      // The body picture is as wide as the box while this area starts at the left border, hence
      // -bl. It is repeated downwards to fill the row, and the step of 1 keeps a picture without
      // height from looping for ever.
      for (int row = 0; row<itemRect.h; row += body->rectH> 0 ? body->rectH : 1)
        WmDrawBitmap(hGC, -bl, itemRect.y + row, body);
    }
  }
  if (bSelected && focus != nullptr) WmDrawBitmap(hGC, bl + 1, itemRect.y, focus);

  COLOR textColor;
  // Focus is tested before the enabled state, so a disabled item that has the focus is written in
  // the selected colour.
  if (bSelected)
    textColor = IsTransparent() ? WsGetColor(this, WS_COLOR_MENUBOX_TRANSPARENT_SELECT_ITEM_TEXT)
                                : WsGetColor(this, WS_COLOR_MENUBOX_SELECT_ITEM_TEXT);
  else if (!r->bEnabled)
    textColor = WsGetColor(this, WS_COLOR_MENUBOX_DISABLE_ITEM_TEXT);
  else if (IsTransparent())
    textColor = WsGetColor(this, WS_COLOR_MENUBOX_TRANSPARENT_NORMAL_ITEM_TEXT);
  else if (bWhite)
    textColor = CWsLibGetSysColor(kMenuBoxWhiteItemTextSysColor);
  else
    textColor = WsGetColor(this, WS_COLOR_MENUBOX_NORMAL_ITEM_TEXT);

  int x = itemRect.x + WsGetShape(this, WS_SHAPE_MENUBOX_ITEM_MARGIN);
  // Half of the extra height of a focused row, 5 for heights of 30 and 40. It keeps the radio mark
  // at mid-height when its row grows.
  const int offset = (FocusedItemHeight() - ItemHeight()) / 2;
  if (m_bRadio) {
    // m_nRadioSetItem is a position in the item store, so the shown index is translated before the
    // comparison. The two differ when some items are not shown.
    WmBitmap* mark = GetShowItemPosition(showIndex) == m_nRadioSetItem ? pRadioMark : pRadioUnmark;
    if (mark != nullptr)
      WmDrawBitmap(
          hGC, itemRect.x + WsGetShape(this, WS_SHAPE_MENUBOX_RADIO_X),
          itemRect.y + WsGetShape(this, WS_SHAPE_MENUBOX_RADIO_Y) + (bSelected ? offset : 0), mark);
    x += WsGetShape(this, WS_SHAPE_MENUBOX_ITEM_MARGIN_FOR_RADIO) + kMenuBoxRadioExtra;
  }
  WmSetFgColor(hGC, textColor);
  if (m_bDrawNumber) {
    MCHAR num[16] = {};
    // Numbers follow the shown index and start at 1, so they run without gaps even when the store
    // holds items that are not shown.
    if (GetNumberedText(showIndex + 1, num)) {
      const HFNT hNum = GetMenuBoxFont(WS_FONT_MENUBOX_NUMBER);
      WmSetFont(hGC, hNum);
      INT32 nw = 0, nh = 0;
      WmGetTextExtent(hNum, num, &nw, &nh);
      WmDrawText(hGC, x, itemRect.y + (itemRect.h - nh) / 2, num);
      x += nw;
    }
  }
  // A focused item without a selected icon keeps its normal one. An item that has only a selected
  // icon shows none until it gets the focus.
  WmBitmap* icon = bSelected && r->pbmSelected != nullptr ? r->pbmSelected : r->pbmNormal;
  if (icon != nullptr) {
    // The first icon painted while the check is on sets the size for all later ones; a non-zero
    // m_nNormalBItmapW prevents measuring again. After a first icon of 24 by 24, one of 32 by 24
    // is drawn scaled to 24 by 24.
    if (m_bBitmapSizeCheck && m_nNormalBItmapW == 0) {
      m_nNormalBItmapW = r->pbmNormal != nullptr ? r->pbmNormal->rectW : icon->rectW;
      m_nNormalBItmapH = r->pbmNormal != nullptr ? r->pbmNormal->rectH : icon->rectH;
      m_nSelectedBItmapW = r->pbmSelected != nullptr ? r->pbmSelected->rectW : m_nNormalBItmapW;
      m_nSelectedBItmapH = r->pbmSelected != nullptr ? r->pbmSelected->rectH : m_nNormalBItmapH;
      if (m_nNormalBItmapW >= itemRect.w || m_nNormalBItmapH >= itemRect.h)
        m_bBitmapSizeCheck = FALSE;
    }
    const WmPoint pt = bSelected ? r->pptSelected : r->pptNormal;
    // An icon y of 0 asks for vertical centring. Any other value is a distance from the top of the
    // row.
    const int iy = itemRect.y + pt.y + (bSelected ? 0 : offset) +
                   (pt.y == 0 ? (itemRect.h - icon->rectH) / 2 : 0);
    const BOOL bFits = icon->rectW <= m_nNormalBItmapW && icon->rectH <= m_nNormalBItmapH;
    if (bFits || m_nNormalBItmapW == 0)
      WmDrawBitmap(hGC, x + pt.x, iy, icon);
    else
      WmDrawScaledBitmap(hGC, x + pt.x, iy, m_nNormalBItmapW, m_nNormalBItmapH, icon);
    m_nStartSlideX = x;
    x += (bFits ? icon->rectW : m_nNormalBItmapW) + WsGetShape(this, WS_SHAPE_MENUBOX_ITEM_MARGIN);
  }

  const HFNT hFont = bSelected         ? GetMenuBoxFont(WS_FONT_MENUBOX_SELECTED)
                     : IsTransparent() ? GetMenuBoxFont(WS_FONT_MENUBOX_FOR_TRANSPARENT)
                                       : GetMenuBoxFont(WS_FONT_MENUBOX);
  WmSetFont(hGC, hFont);
  const int room = clientEndX - x;
  INT32 tw = 0, th = 0;
  WmGetTextExtent(hFont, r->mszText, &tw, &th);
  const int ty = itemRect.y + (itemRect.h - th) / 2;
  // Only a focused, enabled item whose text is too wide slides; any other long text is cut.
  if (tw > room && bSelected && r->bEnabled) {
    // A slide starts from the beginning only when another item takes it over. Repainting the same
    // row keeps m_nSlideTextX, so the text does not jump back.
    if (m_nSlideItem != showIndex) {
      m_rcSlide = WmRect{x, itemRect.y, room, itemRect.h};
      m_nSlideItem = showIndex;
      m_nSlideTextX = 0;
    }
    // Keeps the moving text off the icon on its left and the arrow on its right.
    WmSetClipRect(hGC, x, itemRect.y, room > 0 ? room : 0, itemRect.h);
    WmDrawText(hGC, x + m_nSlideTextX, ty, r->mszText);
    WmSetClipRect(hGC, 0, 0, 0, 0);
    // The timer runs only while the box holds the focus. DrawAllItems stops it before the rows are
    // painted, so a full painting starts again with the first, longer delay.
    if (m_hSlideTimerAdaptor == nullptr && HasMainFocus())
      StartTimer(&m_hSlideTimerAdaptor, "MenuBoxSlideTimer_%d", MENUBOX_SLIDE_FIRST_MS);
  } else {
    // The cut is made in a local copy. The item keeps its full text for when it gets the focus.
    MCHAR cut[MENUBOX_MAX_TEXT_LEN] = {};
    CutText(hFont, r->mszText, room, cut);
    WmDrawText(hGC, x, ty, cut);
  }

  if (r->bCascaded && (m_configuration & MENUBOX_CONFIG_HIDE_SECONDARY_MENU_ICON) == 0) {
    const int ay = itemRect.y + (itemRect.h - WsGetShape(this, WS_SHAPE_MENUBOX_ARROW_HEIGHT)) / 2;
    if (IsTransparent()) {
      const int ax = itemRect.w - WsGetShape(this, WS_SHAPE_MENUBOX_ARROW_MARGIN) -
                     WsGetShape(this, WS_SHAPE_MENUBOX_ARROW_WIDTH);
      WmSetFgColor(hGC, WsGetColor(this, WS_COLOR_MENUBOX_SELECT_ITEM_BG));
      const int n = ItemHeight() > 20 ? 5 : 4;
      const int len = n == 5 ? 8 : 6;
      // Draws a triangle pointing right from upright lines that shrink by one pixel at both ends:
      // with n = 5 the columns span 8, 6, 4, 2 and 0 pixels.
      for (int i = 0; i < n; ++i) WmDrawLine(hGC, ax + i, ay + i, ax + i, ay + len - i);
    } else if (IsPlain()) {
      if (pArrowOther != nullptr)
        WmDrawBitmap(hGC, itemRect.w + WsGetShape(this, WS_SHAPE_MENUBOX_ARROW_WIDTH), ay,
                     pArrowOther);
    } else {
      WmBitmap* a = bSelected ? pArrowFocus : pArrowOther;
      if (a != nullptr)
        WmDrawBitmap(hGC,
                     itemRect.w - WsGetShape(this, WS_SHAPE_MENUBOX_ARROW_MARGIN) -
                         WsGetShape(this, WS_SHAPE_MENUBOX_ARROW_WIDTH),
                     ay, a);
    }
  }

  const int bottom = itemRect.y + itemRect.h;
  const int fw = focus != nullptr ? focus->rectW : itemRect.w;
  // The separator lies below the row, outside itemRect, so the caller has to move on by the
  // separator height as well.
  if (r->bSeparated) {
    if (bPaintBody && body != nullptr)
      for (int row = 0; row < WsGetShape(this, WS_SHAPE_MENUBOX_SEPARATOR_HEIGHT); ++row)
        WmDrawBitmap(hGC, -bl, bottom + row, body);
    const INT32 ids[4] = {WS_COLOR_MENUBOX_NORMAL_ITEM_BG, WS_COLOR_MENUBOX_SELECT_ITEM_BG_GR2,
                          WS_COLOR_MENUBOX_BORDER_SHADOW1, WS_COLOR_MENUBOX_NORMAL_ITEM_BG};
    for (int i = 0; i < 4; ++i) {
      WmSetFgColor(hGC, WsGetColor(this, ids[i]));
      WmDrawLine(hGC, bl + 1, bottom + i, bl + fw, bottom + i);
    }
  } else if (bPaintBody && !bSelected && (showIndex != m_nShowEndIndex || m_nMovingBaseY != 0)) {
    // A faint line on the row's last pixel. It is left out under the focused row and under the
    // last visible one, unless a drag has the rows partly scrolled and another row follows.
    WmDrawTransparentFilledRect(hGC, WsGetColor(this, WS_COLOR_MENUBOX_SPLIT_LINE),
                                kMenuBoxSplitOpacity, bl + 1, bottom - 1, fw, 1);
  }
  return TRUE;
}

BOOL CWsMenuBox::CreateScrollBar(int x, int y, int h) {
  // A bar that still exists is kept as it is, so a new place or height takes effect only after
  // Resize() has destroyed it.
  if (m_hWinScroll != -1 && MenuBoxLive(m_hWinScroll)) return TRUE;
  CWsScrollControl* pBar = CWsScrollFactory::Create(
      GetHandle(), kMenuBoxScrollType, x, y, WsGetShape(this, WS_SHAPE_SCROLL_THUMB_WIDTH_THIN), h);
  if (pBar == nullptr) return FALSE;
  m_hWinScroll = pBar->GetHandle();
  // The listener is made once and reused for every later bar. The casts below pick the matching
  // one of its two base classes.
  if (m_pScrollEventAdaptor == nullptr) m_pScrollEventAdaptor = new CWsScrollEventAdaptor(this);
  if (m_pScrollEventAdaptor != nullptr) {
    pBar->AddWindowListener(static_cast<VEZU::CWmWindowEventAdaptor*>(m_pScrollEventAdaptor));
    pBar->AddTouchListener(static_cast<VEZU::CWmTouchEventAdaptor*>(m_pScrollEventAdaptor));
  }
  pBar->SetReservedByWindowSet(TRUE);
  // The bar starts hidden. DrawAllItems shows it through ShowOrHideScrollBar when the window
  // manager is in its focus state.
  pWindowManager->SetShowState(m_hWinScroll, WINDOW_STATE_HIDE);
  const int m = GetMaxShowCount();
  // Positions are first visible indices: 10 items with 4 rows give 0 to 6, a page of 4 and a total
  // of 10. DrawScroll passes m_nShowBaseIndex unchanged for this reason.
  pBar->SetRange(0, m_nShowItemCount - m, m, m_nShowItemCount);
  return TRUE;
}

BOOL CWsMenuBox::ShowOrHideScrollBar(BOOL bShow) {
  if (m_hWinScroll == -1 || !MenuBoxLive(m_hWinScroll)) return TRUE;
  VEZU::CWmWindow* w = pWindowManager->GetWindow(m_hWinScroll);
  CWsScrollControl* pBar = dynamic_cast<CWsScrollControl*>(w);
  if (bShow) return pWindowManager->SetShowState(m_hWinScroll, WINDOW_STATE_SHOW);
  // Hides at once only if the bar is visible and does not take on a fade-out itself.
  if (w != nullptr && w->GetWindowVisibility() == WINDOW_STATE_SHOW &&
      (pBar == nullptr || !pBar->FadeOutEffect()))
    return pWindowManager->SetShowState(m_hWinScroll, WINDOW_STATE_HIDE);
  return TRUE;
}

// Returns the former setting, so a caller can see whether it changed. Any slide is dropped as
// well, and the text starts from its beginning when the focus is next painted.
BOOL CWsMenuBox::SetShowFocusItem(BOOL bShow) {
  const BOOL old = m_bShowFocusedItem;
  m_bShowFocusedItem = bShow;
  m_nSlideTextX = 0;
  StopTimer(&m_hSlideTimerAdaptor);
  m_nSlideItem = -1;
  return old;
}

BOOL CWsMenuBox::DrawPlainScrollArrow(HGC hGC, WmRect rect) {
  // Takes the title out of the area, so that the arrows stand beside the rows. rect is a copy, so
  // the caller's rectangle is unchanged.
  if (HasTitle()) {
    const int th = WsGetShape(this, WS_SHAPE_MENUBOX_TITLE_HEIGHT);
    if (m_titlePosition != MENUBOX_TITLE_POSTION_BOTTOM) rect.y += th;
    rect.h -= th;
  }
  WmSetFgColor(hGC, WsGetColor(this, WS_COLOR_MENUBOX_SELECT_ITEM_BG));
  const int ux = rect.x + rect.w - 12, uy = rect.y + 6;
  // The up arrow grows from its tip: for a width of 120 the first line is the point x = 112 and
  // the fifth runs from 108 to 116. The down arrow below shrinks in the same way.
  for (int i = 0; i < 5; ++i) WmDrawLine(hGC, ux + 4 - i, uy + i, ux + 4 + i, uy + i);
  const int dx = rect.x + rect.w - 12, dy = rect.y + rect.h - 11;
  for (int i = 0; i < 5; ++i) WmDrawLine(hGC, dx + i, dy + i, dx + 8 - i, dy + i);
  return TRUE;
}

BOOL CWsMenuBox::DrawScroll() {
  if (m_hWinScroll != -1 && MenuBoxLive(m_hWinScroll)) {
    CWsScrollControl* pBar =
        dynamic_cast<CWsScrollControl*>(pWindowManager->GetWindow(m_hWinScroll));
    // The bar is brought to the current base before it is drawn, since the base may have moved
    // since the last painting.
    if (pBar != nullptr) pBar->SetPos(m_nShowBaseIndex);
    pWindowManager->CallDrawWindowNoChangeZOrder(m_hWinScroll, FALSE, FALSE);
  }
  return TRUE;
}

// Paints the title in a window GC of its own, so that the title timer can repaint it without the
// rows. The background is laid first each time, or a sliding text would leave traces.
BOOL CWsMenuBox::DrawTitle(BOOL bOnTimer) {
  if (!HasTitle()) return TRUE;
  const HGC hGC = WmCreateWindowGC(GetHandle());
  if (hGC == -1) return FALSE;
  const WmRect& t = m_rcTitle;
  WmSetClipRect(hGC, t.x, t.y, t.w, t.h);
  const HFNT hFont = IsTransparent() ? GetMenuBoxFont(WS_FONT_MENUBOX_FOR_TRANSPARENT)
                                     : GetMenuBoxFont(WS_FONT_MENUBOX);
  WmSetFont(hGC, hFont);
  if (IsTransparent() &&
      !(m_bCustomTitleColor && m_titleColorSet.enable[MENUBOX_TITLE_COLOR_BACKGROUND])) {
    WmDrawFilledRect(hGC, kMenuBoxWhite, t.x, t.y, t.w, t.h);
    WmDrawPatternFilledRect(hGC, WsGetColor(this, WS_COLOR_WINDOW_SHADING), kMenuBoxCheckPattern,
                            t.x, t.y, t.w, t.h);
  } else {
    WmBitmap* body =
        m_pbmMenuBox[IsPrimary() ? MENUBOX_BITMAP_PRIMARY_BODY : MENUBOX_BITMAP_SECONDARY_BODY];
    WmBitmap* titleTop = body != nullptr && !m_bCustomTitleColor ? LoadTitleTopBitmap() : nullptr;
    // A flat colour serves when the caller has set title colours, and also when the pictures are
    // missing. A missing title strip is therefore no failure here.
    if (body == nullptr || m_bCustomTitleColor || (TopTitleHeight() > 0 && titleTop == nullptr)) {
      const COLOR bg = m_bCustomTitleColor && m_titleColorSet.enable[MENUBOX_TITLE_COLOR_BACKGROUND]
                           ? m_titleColorSet.colors[MENUBOX_TITLE_COLOR_BACKGROUND]
                           : WsGetColor(this, WS_COLOR_MENUBOX_TITLE_BG);
      WmDrawFilledRect(hGC, bg, t.x, t.y, t.w, t.h);
    } else if (titleTop != nullptr) {
      // A top title stands on the title-top picture (drawn again here so
      // that a sliding step starts from it).
      WmDrawBitmap(hGC, 0, 0, titleTop);
    } else {
      // A title at the bottom, or on a secondary box, has no picture of its own and stands on the
      // repeated body picture.
      for (int row = 0; row<t.h; row += body->rectH> 0 ? body->rectH : 1)
        WmDrawBitmap(hGC, 0, t.y + row, body);
    }
    if (titleTop != nullptr) RsrcFreeBitmap(titleTop);
  }
  const COLOR fg = m_bCustomTitleColor && m_titleColorSet.enable[MENUBOX_TITLE_COLOR_FORGROUND]
                       ? m_titleColorSet.colors[MENUBOX_TITLE_COLOR_FORGROUND]
                       : WsGetColor(this, WS_COLOR_MENUBOX_TITLE_TEXT);
  WmSetFgColor(hGC, fg);
  INT32 tw = 0, th = 0;
  WmGetTextExtent(hFont, m_mszTitle, &tw, &th);
  const BOOL bFits = tw + kMenuBoxTitleGap <= t.w;
  // A fitting title is centred: width 200 and text 100 give 96 / 2 + 2 = 50. A longer one starts 2
  // pixels in and moves left as m_nTitleSlideVector grows.
  int x = bFits ? (t.w - tw - kMenuBoxTitleGap) / 2 + 2 : 2 - m_nTitleSlideVector;
  // Once the text has left on the left side it comes in again from the right: for a width of 200
  // the vector becomes -196 and x 198.
  if (!bFits && m_nTitleSlideVector > tw) {
    m_nTitleSlideVector = kMenuBoxTitleGap - t.w;
    x = 2 - m_nTitleSlideVector;
  }
  const int y = t.y + (t.h - th) / 2;
  const BOOL bOutline =
      IsTransparent() || IsTransparentOverlay() ||
      (m_bCustomTitleColor && m_titleColorSet.enable[MENUBOX_TITLE_COLOR_OUTLINE]);
  if (bOutline) {
    const COLOR oc = m_bCustomTitleColor && m_titleColorSet.enable[MENUBOX_TITLE_COLOR_OUTLINE]
                         ? m_titleColorSet.colors[MENUBOX_TITLE_COLOR_OUTLINE]
                         : kMenuBoxWhite;
    WmDrawOutlineText(hGC, t.x + x, y, m_mszTitle, oc);
  } else {
    WmDrawText(hGC, t.x + x, y, m_mszTitle);
  }
  if (IsPlain()) {
    // Two nested rectangles make a frame two pixels thick in the text colour.
    WmSetFgColor(hGC, fg);
    WmDrawRect(hGC, t.x, t.y, t.w, t.h);
    WmDrawRect(hGC, t.x + 1, t.y + 1, t.w - 2, t.h - 2);
  }
  // A timer step has to bring its own change to the screen. In a full painting the box is shown as
  // a whole afterwards.
  if (bOnTimer) WmShowGC(hGC);
  WmDeleteGC(hGC);
  if (!bFits && HasMainFocus() && m_hTitleTimerAdaptor == nullptr)
    StartTimer(&m_hTitleTimerAdaptor, "MenuBoxTitleSlideTimer_%d", MENUBOX_SLIDE_FIRST_MS);
  return TRUE;
}

BOOL CWsMenuBox::DrawSelectItemText(BOOL bOnTimer) {
  const WsMenuBoxItem* r = m_pMenuBoxItem->GetRecord(GetShowItemPosition(m_nSlideItem));
  if (r == nullptr) return FALSE;
  const int bl = BorderLeft(), bt = BorderTop() + TopTitleHeight();
  // m_rcSlide was recorded in the rows' area, so the left border, top border and title height are
  // added to reach window coordinates.
  const HGC hGC = WmCreateWindowSubGC(GetHandle(), m_rcSlide.x + bl,
                                      m_rcSlide.y + bt - m_nMovingBaseY, m_rcSlide.w, m_rcSlide.h);
  if (hGC == -1) return FALSE;
  const HFNT hFont = GetMenuBoxFont(WS_FONT_MENUBOX_SELECTED);
  WmSetFont(hGC, hFont);
  WmBitmap* focus =
      m_pbmMenuBox[IsPrimary() ? MENUBOX_BITMAP_PRIMARY_FOCUS : MENUBOX_BITMAP_SECONDARY_FOCUS];
  // Wipes the previous step with the matching piece of the focus picture. That picture starts at
  // bl + 1, so with a border of 4 and a slide at x 40 the piece begins at column 35.
  if (bOnTimer && focus != nullptr)
    WmDrawSubBitmap(hGC, 0, 0, focus, m_rcSlide.x - (bl + 1), 0, m_rcSlide.w, m_rcSlide.h);
  WmSetFgColor(hGC, IsTransparent()
                        ? WsGetColor(this, WS_COLOR_MENUBOX_TRANSPARENT_SELECT_ITEM_TEXT)
                        : WsGetColor(this, WS_COLOR_MENUBOX_SELECT_ITEM_TEXT));
  INT32 tw = 0, th = 0;
  WmGetTextExtent(hFont, r->mszText, &tw, &th);
  WmDrawText(hGC, m_nSlideTextX, (FocusedItemHeight() - th) / 2, r->mszText);
  if (bOnTimer && m_bDrawFocusRect) {
    WmShowGC(hGC);
    // Moves on by two pixels for the next step. A text 150 wide in a room of 100 runs from 0 to
    // -152, where nothing of it is left, and then starts again at 100 on the right edge.
    m_nSlideTextX -= 2;
    if (m_nSlideTextX + tw < 0) m_nSlideTextX = m_rcSlide.w;
  }
  WmDeleteGC(hGC);
  return TRUE;
}

void CWsMenuBox::RegisterTouchArea() {
  const WmRect& a = GetAbsRect();
  // Leaves out a rim of two pixels on each side, so a box of 100 by 50 reacts within 96 by 46.
  const WmRect inset = {a.x + 2, a.y + 2, a.w - 4, a.h - 4};
  if (IsPrimary()) {
    pWindowManager->AddTouchArea(GetHandle(), 1, inset);
    // In landscape the tool box of the main window stays touchable beside
    // the box: a strip of its width down the screen's right edge.
    const CWsMain* pMain = CWsMain::GetMainWindow(pWindowManager->GetMainWindowHandle(GetHandle()));
    if (PhsGetStatus(PS_LCDTYPE) == 1 && pMain != nullptr &&
        (pMain->GetWindowStyle() & MAIN_STYLE_TOOLBOX) != 0) {
      const int w = WsGetShape(this, WS_SHAPE_MAIN_TOOLBOX_WIDTH_4CLIENT);
      pWindowManager->AddTouchArea(GetHandle(), 2,
                                   WmRect{CWsLibGetScreenWidth(GetHandle()) - w, 2, w,
                                          CWsLibGetScreenHeight(GetHandle()) - 2});
    }
    pWindowManager->SetCurrentTouchArea(GetHandle());
    return;
  }
  // Follows the links down to the first box of the chain, because the touch areas of all its
  // secondary boxes are registered there. The limit of 8 steps ends the walk even if the links
  // form a ring.
  HWIN h = m_hWinLinkedMenuBox;
  HWIN first = -1;
  for (int guard = 0; guard < 8; ++guard) {
    CWsMenuBox* p = FromHandle(h);
    if (p == nullptr) break;
    first = h;
    h = p->m_hWinLinkedMenuBox;
  }
  if (first != -1) {
    // The secondary box's own handle serves as the area number, which keeps the areas of several
    // open boxes apart.
    pWindowManager->AddTouchArea(first, (int)GetHandle(), inset);
    pWindowManager->SetCurrentTouchArea(first);
  }
}

// Paints the whole box at its present layout, without placing it again or showing it. It returns
// FALSE when a needed picture or GC is missing or there is no item; pictures loaded before then
// are released on every way out.
BOOL CWsMenuBox::DrawAllItems() {
  const BOOL bTouch = pWindowManager->IsTouchScreen();
  char arrowPath[NV_STR_LEN_MAX + 1] = {};
  NvGetString(NV_SI_WINSET_MENUBOX_BITMAP_FILE, arrowPath);
  WmBitmap* pArrowFocus = nullptr;
  WmBitmap* pArrowOther = nullptr;
  WmBitmap* pRadioMark = nullptr;
  WmBitmap* pRadioUnmark = nullptr;
  auto release = [&] {
    for (WmBitmap* p : {pArrowFocus, pArrowOther, pRadioMark, pRadioUnmark})
      if (p != nullptr) RsrcFreeBitmap(p);
  };
  // A key handset loads its arrows for each painting, while a touch screen uses the box's own
  // copies.
  if (!bTouch) {
    pArrowFocus = MenuBoxLoadFromNv(NV_SI_WINSET_MENUBOX_BITMAP_FILE, 1);
    pArrowOther = MenuBoxLoadFromNv(NV_SI_WINSET_MENUBOX_BITMAP_FILE, 0);
    if (pArrowFocus == nullptr || pArrowOther == nullptr) {
      release();
      return FALSE;
    }
  }
  if (m_bRadio) {
    pRadioMark = MenuBoxLoadFromNv(NV_SI_WINSET_RADIO_BITMAP_FILE, 1);
    pRadioUnmark = MenuBoxLoadFromNv(NV_SI_WINSET_RADIO_BITMAP_FILE, 0);
    if (pRadioMark == nullptr || pRadioUnmark == nullptr) {
      release();
      return FALSE;
    }
  }
  // Separate names for the arrows in use, so that release() frees only what was loaded here and
  // not the box's own copies.
  WmBitmap* arrowF = bTouch ? m_pbmMenuBox[MENUBOX_BITMAP_CASCADE_ARROW_FOCUS] : pArrowFocus;
  WmBitmap* arrowO = bTouch ? m_pbmMenuBox[MENUBOX_BITMAP_CASCADE_ARROW] : pArrowOther;

  // FALSE leaves a scrolled list where it is, even with the focused item out of view.
  MeasureShowItems(FALSE);
  if (m_nShowItemCount == 0) {
    release();
    return FALSE;
  }
  const HGC hGC = WmCreateWindowGC(GetHandle());
  if (hGC == -1) {
    release();
    return FALSE;
  }
  const int bl = BorderLeft(), br = BorderRight(), bt = BorderTop(), bb = BorderBottom();
  const WmRect& c = GetClientRect();
  const WmRect inner =
      bTouch ? WmRect{0, 0, c.w, c.h} : WmRect{bl, bt, c.w - bl - br, c.h - bt - bb};
  if (!DrawBackground(hGC, inner)) {
    WmDeleteGC(hGC);
    release();
    return FALSE;
  }
  const int topTitle = TopTitleHeight();
  const int titleH = HasTitle() ? WsGetShape(this, WS_SHAPE_MENUBOX_TITLE_HEIGHT) : 0;
  int areaW = bTouch ? c.w - bl : c.w - bl - br;
  const int areaH = c.h - bt - bb - titleH;
  int itemW = areaW;
  BOOL anyCascade = FALSE;
  // Looks at all shown items, not just the visible ones. A single cascade arrow shortens the text
  // of every row, so the texts end at the same column and do not change width while scrolling.
  for (int i = 0; i < m_nShowItemCount; ++i)
    if (m_pMenuBoxItem->IsItemCascaded(m_nShowMenuBoxItems[i])) anyCascade = TRUE;
  int textEnd = itemW - WsGetShape(this, anyCascade ? WS_SHAPE_MENUBOX_ITEM_MARGIN_FOR_CASCADE
                                                    : WS_SHAPE_MENUBOX_ITEM_MARGIN);
  const int m = GetMaxShowCount();
  if (m_nShowItemCount > m) {
    // A plain box gives up some row width for its drawn arrows; any other overflowing box gets the
    // scroll bar.
    if (IsPlain()) {
      itemW -= WsGetShape(this, WS_SHAPE_MENUBOX_PLAIN_SCROLL_MARGIN);
      textEnd -= WsGetShape(this, WS_SHAPE_MENUBOX_PLAIN_SCROLL_MARGIN);
    } else {
      CreateScrollBar(c.w - bl - WsGetShape(this, WS_SHAPE_SCROLL_THUMB_WIDTH_THIN) - br + 1,
                      bt + topTitle, c.h - bt - bb - titleH);
    }
  }
  // DrawItem starts the timer again if the focused text still needs to slide. If it does not, the
  // timer stays off.
  StopTimer(&m_hSlideTimerAdaptor);
  if (pWindowManager->IsFocusUIState()) {
    m_bShowFocusedItem = TRUE;
    ShowOrHideScrollBar(TRUE);
  }
  // The rows get an area of their own, so that rows partly scrolled out at the top or bottom do
  // not paint over the title or the frame.
  const HGC hItems =
      WmCreateWindowSubGC(GetHandle(), bl, bt + topTitle, areaW, areaH > 0 ? areaH : 1);
  if (hItems == -1) {
    WmDeleteGC(hGC);
    release();
    return FALSE;
  }
  int last = m_nShowEndIndex;
  // With the rows shifted up by part of a row, one more row comes into view at the bottom. At a
  // shift of 12 the first row starts at -12 and the gap below is filled by this one.
  if (bTouch && m_nMovingBaseY != 0 && last + 1 < m_nShowItemCount) ++last;
  int y = bTouch ? -m_nMovingBaseY : 0;
  const int sep = WsGetShape(this, WS_SHAPE_MENUBOX_SEPARATOR_HEIGHT);
  for (int i = m_nShowBaseIndex; i <= last && i < m_nShowItemCount; ++i) {
    const BOOL bFocus = i == m_nShowSelectedItem;
    // The focused row keeps its taller height on a touch screen even while its focus is not shown,
    // so the rows below do not jump when it appears.
    const int h = bFocus ? FocusedItemHeight() : ItemHeight();
    const BOOL bSelected = bFocus && (!bTouch || m_bShowFocusedItem);
    DrawItem(hItems, i, bSelected, WmRect{0, y, itemW, h}, textEnd, arrowF, arrowO, pRadioMark,
             pRadioUnmark);
    y += h;
    if (m_pMenuBoxItem->IsItemSeparated(m_nShowMenuBoxItems[i])) y += sep;
  }
  WmDeleteGC(hItems);
  DrawScroll();
  if (IsPlain() && m_nShowItemCount > m) DrawPlainScrollArrow(hGC, WmRect{0, 0, c.w, c.h});
  const BOOL bFocused = HasMainFocus();
  // On a touch screen only the rows are darkened here, because DrawBackground treats the frame
  // pictures; a key handset covers the whole client area.
  if (!bFocused && !IsTransparent() && !IsTransparentOverlay()) {
    if (bTouch)
      WmDrawTransparentFilledRect(hGC, kMenuBoxBlack, kMenuBoxDimOpacity, bl, bt + topTitle, areaW,
                                  areaH);
    else
      WmDrawTransparentFilledRect(hGC, kMenuBoxBlack, kMenuBoxDimOpacity, 0, 0, c.w, c.h);
  }
  WmDeleteGC(hGC);
  // Comes after the darkening, so the title is painted on top of it.
  DrawTitle(FALSE);
  release();
  if (bFocused) CheckPointNewItemSelect();
  return TRUE;
}

BOOL CWsMenuBox::DrawMenuBoxReDraw() {
  // Cleared first, so that DrawBackground also dims the main window in this painting.
  m_bFirstDrawMenuBox = FALSE;
  if (!DrawAllItems()) return FALSE;
  return pWindowManager->ShowWindow(GetHandle());
}

// ---- Window events
// -------------------------------------------------------------------------------

BOOL CWsMenuBox::Draw(WmState* pState, const WmEvent& event) {
  MakeShowItemList();
  if (m_nShowItemCount == 0) return TRUE;
  // The layout has to be current before painting, because DrawAllItems works from the client
  // rectangle and m_rcTitle.
  ResizeRect(GetHandle());
  // A secondary box coming up redraws the box below it, which has lost the
  // focus to it and is drawn dimmed.
  if (IsSecondary() && !m_bShowMenuBox) {
    CWsMenuBox* pLinked = FromHandle(m_hWinLinkedMenuBox);
    if (pLinked != nullptr) pLinked->DrawMenuBoxReDraw();
  }
  // Notices a theme changed since the pictures were copied and replaces them before they are used.
  if (NvGetInt(NV_SI_MY_THEME_STYLE) != m_nThemeStyle) LoadImage();
  if (!m_bShowSoftKey && !CallNextListener(pState, event))
    SysDebugPrintf(WS_CODE_INFO, "draw: WmCallNextDrawHandler returns false. \n");
  const BOOL ok = DrawAllItems();
  // Cleared only after painting, so that the first painting leaves the main window undimmed and
  // later ones dim it.
  m_bFirstDrawMenuBox = FALSE;
  // Comes after the layout, as the touch area is taken from the absolute rectangle set there.
  RegisterTouchArea();
  return ok;
}

BOOL CWsMenuBox::Show(WmState*, const WmEvent&) {
  const HWIN hWin = GetHandle();
  const HWIN hMain = pWindowManager->GetMainWindowHandle(hWin);
  // Follows the decision made in CalcGrayRectY, so the overlay's dimming and the main window's
  // fade apply to the same boxes as the painted dimming.
  if (m_bDrawGrayBackgroundEffect) {
    const HGC hOverlay = __WmGetOverlayGC(hWin);
    if (hOverlay != -1) WmSetGCSurfaceDimmingLevel(hOverlay, 25);
    WsSetMainFadeEffect(hMain, TRUE);
  }
  CWsMain* pMain = CWsMain::GetMainWindow(hMain);
  if (pMain != nullptr) m_iMainOrientation = pMain->GetOrientation();
  // The box's plane covers the screen (the dimming lies in it).
  pWindowManager->ShowWindowRectArea(
      hWin, WmRect{0, 0, CWsLibGetScreenWidth(hWin), CWsLibGetScreenHeight(hWin)});
  m_bOpen = TRUE;
  // The show event comes before the show call reads the switch: it reads
  // it itself, so that a box with effect sounds off opens quietly.
  m_bSoundEffect = NvGetInt(NV_SI_MODE_EFFECT_SOUNDS_ON) != 0;
  // The opening sound belongs to primary boxes and is played once. Clearing the flag keeps a
  // repeated show event silent.
  if (IsPrimary() && m_bSoundEffect && m_bSoundFirstOpenEffect) {
    SetSoundEffect();
    m_bSoundFirstOpenEffect = FALSE;
  }
  return TRUE;
}

BOOL CWsMenuBox::OnReloadLayout() {
  // Settles an unfinished drag on a whole row. With a focused height of 40, a shift of 25 moves
  // the base on by one item and a shift of 15 falls back; the base does not pass the last item.
  const int h = FocusedItemHeight();
  if (m_nMovingBaseY != 0 && h > 0 && m_nMovingBaseY >= h / 2 &&
      m_nShowBaseIndex + 1 < m_nShowItemCount)
    ++m_nShowBaseIndex;
  m_nMovingBaseY = 0;
  m_bMovingEnabled = FALSE;
  if (!DrawFrameBackground(TRUE))
    SysDebugPrintf(WS_CODE_INFO, "CWsMenuBox rotate: GC creation failed!\n");
  CalcGrayRectY(pWindowManager->GetMainWindowHandle(GetHandle()));
  // Marks the layout as outdated before ResizeRect works out size and place for the new screen.
  m_pMenuBoxItem->RequestResizeRect();
  return ResizeRect(GetHandle());
}
