// Drawing of the wheel list (CWsWheelList.h): the draw handler, the choice
// of look by style, the normal look (the current title between two
// arrows), the user-setting look (the application's strip), the folder
// look (up to five folders between two arrows), the wheel-area background
// by state, and the current page's title, which slides sideways one step
// every 200 ms while it does not fit and the list is where the user looks.
// The wheel list draws only its wheel area; the pages draw themselves.
//
// Relies on the window core's GCs, the graphics core and its text
// objects, the resource manager's bitmaps (file names from NV string
// items), the shape, colour and font tables, the main window and the
// widget timers.
#include <cstdio>

#include "CWsMain.h"
#include "CWsWheelList.h"
#include "NvMgr.h"
#include "RsrcMgr.h"
#include "WmGrpInterfaceCIF.h"

namespace {
// Draw clears the window, and DrawStyle then hands over to one look, which makes its own GC. The
// normal and user-setting looks paint the strip, work out m_rcTitleText and call DrawWheelText,
// which repaints that rectangle and displays the title through SetSlideText. SetSlideText also
// starts or drops the slide timer; from then on OnTimer repaints the title rectangle alone,
// without a full draw. So m_rcTitleText is shared state: a look must set it before the title is
// drawn, and each slide step relies on the value from the last draw. The folder look draws no
// title, but like the normal look it records the arrow rectangles for touches.
VEZU::CWmWindowManager* const pManager = VEZU::CWmWindowManager::GetInstance();

// Bitmaps of the spin file the normal look draws its arrows from.
constexpr INT32 kSpinLeftArrow = 0;
constexpr INT32 kSpinLeftArrowPressed = 1;
constexpr INT32 kSpinRightArrow = 2;
constexpr INT32 kSpinRightArrowPressed = 3;

// Left alignment is for a title that follows an icon, where the title rectangle already starts at
// the right place; a title without an icon is centred in its rectangle.
constexpr INT32 kAlignLeftMiddle = WM_ALIGN_LEFT | WM_ALIGN_MIDDLE;      // 513
constexpr INT32 kAlignCenterMiddle = WM_ALIGN_CENTER | WM_ALIGN_MIDDLE;  // 514

// Gives null when the NV item holds no file name or the index is negative, so callers handle a
// missing file and a missing bitmap alike. The path buffer starts zeroed and therefore reads as
// empty if nothing is written to it.
WmBitmap* LoadFromNvFile(INT32 nvItem, INT32 index) {
  char path[NV_STR_LEN_MAX + 1] = {};
  NvGetString(nvItem, path);
  return path[0] != '\0' && index >= 0 ? _RsrcLoadWindowBitmap(path, index) : nullptr;
}

// Width of a title as the text object draws it: a font id that is not an
// open font draws (and so measures) in the default font.
int TextWidth(HFNT hFont, const MCHAR* text) {
  if (WmGetFontMaxHeight(hFont) <= 0) hFont = WmGetDefaultFont();
  INT32 w = 0, h = 0;
  // A null or empty title, or a failed measurement, counts as width 0, so the layout code then
  // places the icon as if it stood alone.
  if (text == nullptr || text[0] == 0 || !WmGetTextExtent(hFont, text, &w, &h)) return 0;
  return w;
}
}  // namespace

WmBitmap* CWsWheelList::LoadWheelListBitmap(INT32 index) const {
  return LoadFromNvFile(NV_SI_WINSET_WHEELLIST_BITMAP_FILE, index);
}

WmBitmap* CWsWheelList::LoadSpinBitmap(INT32 index) {
  return LoadFromNvFile(NV_SI_WINSET_SPIN_BITMAP_FILE, index);
}

// Takes the pointer by reference and clears it, so null and repeated calls do nothing. The drawing
// code uses it just for bitmaps it loaded itself, not for those set by the application.
void CWsWheelList::FreeBitmap(WmBitmap*& p) {
  if (p != nullptr) RsrcFreeBitmap(p);
  p = nullptr;
}

void CWsWheelList::DrawBgUnderTitle(HGC hGC, const WmBitmap* pbm) {
  if (pbm == nullptr) return;
  const WmRect& r = m_rcTitleText;
  // The strip's background is drawn from the window's (0, 0), so the source offset is the title's
  // own position. With the title at x = 70, column 70 of the bitmap lands in column 0 of the GC
  // and joins up with the strip around it.
  WmDrawSubBitmap(hGC, 0, 0, pbm, r.x, r.y, r.w, r.h);
}

// ---- The draw handler ------------------------------------------------------------------------

BOOL CWsWheelList::Draw(WmState*, const WmEvent&) {
  const HWIN hWin = GetHandle();
  if (!REQUIRE_TEXT(pManager->VerifyWindowInstance(hWin), "pManager->VerifyWindowInstance( hWin )"))
    return FALSE;
  ASSERT_TEXT(GetWindowType() == WINDOW_WHEELLIST, "GetWindowType() == WINDOW_WHEELLIST");
  // An empty list must stop here: the normal and user-setting looks index the page arrays with
  // m_iSelectedItem without checking it.
  if (m_itemCount == 0) {
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsWheelList::draw: No items are in WheelList, so there is nothing to draw\n");
    return FALSE;
  }
  const HGC hGC = WmCreateWindowGC(hWin);
  if (hGC == -1) {
    SysDebugPrintf(WS_CODE_INFO, "CWsWheelList::draw:GC creation failed! \n");
    return FALSE;
  }
  // This GC serves just to clear the window to its background colour; the looks draw through GCs
  // of their own.
  WmSetBgColor(hGC, GetBgColor());
  WmClearGC(hGC);
  ApplyShowStates();
  DrawStyle();
  WmDeleteGC(hGC);
  return TRUE;
}

// Returns TRUE even when the chosen look gave up, for example because a bitmap did not load, so
// Draw cannot tell the two cases apart.
BOOL CWsWheelList::DrawStyle() {
  switch (GetWindowStyle()) {
    case WHEELLIST_STYLE_NONE:
      break;
    case WHEELLIST_STYLE_FOLDER_ICON:
      DrawFolderIconStyle();
      break;
    case WHEELLIST_STYLE_USER_SETTING:
      DrawUserSettingStyle();
      break;
    // Styles without a case of their own end up here, WHEELLIST_STYLE_NORMAL among them.
    default:
      DrawNormalStyle();
      break;
  }
  return TRUE;
}

// ---- Normal look -----------------------------------------------------------------------------

BOOL CWsWheelList::DrawNormalStyle() {
  ASSERT_TEXT((GetWindowStyle() & WHEELLIST_STYLE_NORMAL) != 0,
              "GetWindowStyle() & WHEELLIST_STYLE_NORMAL");
  const BOOL bTouch = IsTouch();
  // For the normal style both branches load WHEELLIST_BMP_WHEEL_BG; LoadWheelBg also checks the
  // style and picks by tab position. The bitmap is required even if the application's background
  // is drawn in its place below.
  WmBitmap* pbmBg = bTouch ? LoadWheelListBitmap(WHEELLIST_BMP_WHEEL_BG) : LoadWheelBg();
  if (pbmBg == nullptr) {
    SysDebugPrintf(WS_CODE_INFO, "CWsWheelList::drawWheel : BgBitmap Load fails. \n");
    return FALSE;
  }
  if (bTouch) {
    // The pressed arrows belong to the touch look's set: without them the
    // set is incomplete and nothing is drawn.
    WmBitmap* pLeftPressed = LoadSpinBitmap(kSpinLeftArrowPressed);
    WmBitmap* pRightPressed = LoadSpinBitmap(kSpinRightArrowPressed);
    // The result has to be taken before the two frees, since FreeBitmap sets the pointers to null.
    const BOOL bHave = pLeftPressed != nullptr && pRightPressed != nullptr;
    FreeBitmap(pLeftPressed);
    FreeBitmap(pRightPressed);
    if (!bHave) {
      FreeBitmap(pbmBg);
      return FALSE;
    }
  }
  // The resource arrows are loaded even when the application's arrows or none are drawn, because
  // their size fixes the arrow positions, the touch rectangles and the room left for the title.
  WmBitmap* pLeft = LoadSpinBitmap(kSpinLeftArrow);
  WmBitmap* pRight = LoadSpinBitmap(kSpinRightArrow);
  // Either of the two may have loaded, so both go to FreeBitmap, which accepts null.
  if (pLeft == nullptr || pRight == nullptr) {
    SysDebugPrintf(WS_CODE_INFO, "CWsWheelList::drawWheel : Arrow Bitmap Load fails. \n");
    FreeBitmap(pLeft);
    FreeBitmap(pRight);
    FreeBitmap(pbmBg);
    return FALSE;
  }
  const HGC hGC = WmCreateWindowGC(GetHandle());
  if (hGC == -1) {
    SysDebugPrintf(WS_CODE_INFO, "CWsWheelList::drawWheel :GC creation failed! \n");
    FreeBitmap(pLeft);
    FreeBitmap(pRight);
    FreeBitmap(pbmBg);
    return FALSE;
  }
  const int W = GetWindowRect().w;
  const int hs = WsGetShape(this, WS_SHAPE_WHEELLIST_SPIN_HEIGHT);
  WmDrawBitmap(hGC, 0, 0, m_bUserWheelBg && m_pbmUserWheelBg != nullptr ? m_pbmUserWheelBg : pbmBg);
  if (bTouch) {
    WmSetFgColor(hGC, WsGetColor(this, WS_COLOR_LIST_NOFOCUS_TOP_SIDE));
    // The line takes the last row of the strip, and the title rectangle is hs - 1 high so that
    // repainting the title does not erase it. With hs = 30 the line is at y = 29 and the title
    // covers rows 0 to 28.
    WmDrawLine(hGC, 0, hs - 1, W - 1, hs - 1);
  }
  const int leftX = bTouch ? WsGetShape(this, WS_SHAPE_SPIN_LEFTRIGHT_INNER_MARGIN) : 0;
  const int rightX = W - pLeft->rectW;
  const int arrowY = (hs - pLeft->rectH) / 2;
  // With the application's arrows in use, a side without a bitmap stays blank; the resource arrow
  // does not stand in for it.
  if (m_bDrawArrow) {
    WmBitmap* l = m_bUserArrow ? m_pbmUserLeftArrow[WHEELLIST_STATE_NORMAL] : pLeft;
    WmBitmap* r = m_bUserArrow ? m_pbmUserRightArrow[WHEELLIST_STATE_NORMAL] : pRight;
    if (r != nullptr) WmDrawBitmap(hGC, rightX, arrowY, r);
    if (l != nullptr) WmDrawBitmap(hGC, leftX, arrowY, l);
  }
  // These rectangles are refreshed on each completed layout with the size of the resource arrows,
  // whether or not arrows were drawn.
  m_rcTouchLeftArrow = WmRect{leftX, arrowY, pLeft->rectW, pLeft->rectH};
  m_rcTouchRightArrow = WmRect{rightX, arrowY, pRight->rectW, pRight->rectH};

  const int mo = WsGetShape(this, WS_SHAPE_SPIN_WHEELARROW_OUTER_MARGIN);
  const int mb = WsGetShape(this, WS_SHAPE_SPIN_LEFTRIGHT_BITMAP_MARGIN);
  // The title gets the space between the arrows, less the outer margin on both sides. With W =
  // 200, arrows 10 wide, leftX = 0 and mo = 5, rightX is 190, x is 15 and w is 190 - 15 - 5 = 170,
  // so the space ends at 185.
  const int x = mo + leftX + pLeft->rectW;
  const int w = rightX - x - mo;
  const int tw = TextWidth(WsGetFont(this, WS_FONT_WHEELLIST), m_mszTitle[m_iSelectedItem]);
  const HTEXT hText = m_hText[m_iSelectedItem];
  WmRect rcText = {x, 0, w, hs - 1};
  const WmBitmap* pIcon = m_pbmIcon[m_iSelectedItem];
  if (pIcon != nullptr) {
    const int iw = pIcon->rectW, ih = pIcon->rectH;
    // Icon and title are centred as one block if they fit, otherwise the icon goes to the left
    // edge and the title gets the rest. With x = 15, w = 170, mb = 4, iw = 16 and tw = 80, the sum
    // 100 fits: iconX = 15 + 70 / 2 = 50, and the title starts at 70 with width 111. With tw = 160
    // the sum 180 does not fit: iconX = 19, and the title starts at 39 with width 142. Both end at
    // 181, mb short of the space's end.
    const int iconX = mb + tw + iw < w ? x + (w - mb - tw - iw) / 2 : x + mb;
    WmDrawBitmap(hGC, iconX, (hs - ih) / 2, pIcon);
    rcText = WmRect{iconX + iw + mb, 0, x + w - 2 * mb - iconX - iw, hs - 1};
    if (hText != -1) WmTextSetAlign(hText, kAlignLeftMiddle);
  } else if (hText != -1) {
    WmTextSetAlign(hText, kAlignCenterMiddle);
  }
  // Must be stored before DrawWheelText, which builds its GC from it. The icon lies outside this
  // rectangle, so repainting the title, also on slide steps, leaves the icon on the screen.
  m_rcTitleText = rcText;
  DrawWheelText();
  FreeBitmap(pLeft);
  FreeBitmap(pRight);
  FreeBitmap(pbmBg);
  WmDeleteGC(hGC);
  return TRUE;
}

// ---- User-setting look -------------------------------------------------------------------------

BOOL CWsWheelList::DrawUserSettingStyle() {
  // This look has no resource bitmaps to fall back on, so the application's settings are checked
  // before a GC is made: a positive height, a bitmap if a background was announced, and arrows of
  // its own if arrows are on.
  if (!(m_nWheelAreaHeight > 0)) {
    _SysSaveAssertMsg(
        "__WsWheelListDrawUserSetting : m_nWheelAreaHeight(%d) is 0 or less than 0. \n",
        m_nWheelAreaHeight);
    REQUIRE_TEXT(FALSE, "m_nWheelAreaHeight > 0");
    return FALSE;
  }
  if (m_bUserWheelBg && m_pbmUserWheelBg == nullptr) {
    _SysSaveAssertMsg("m_bUserWheelBg is TRUE, but m_pbmUserWheelBg is invalid. \n");
    REQUIRE_TEXT(FALSE, "m_pbmUserWheelBg != NULL");
    return FALSE;
  }
  if (m_bDrawArrow && m_bUserArrow != TRUE) {
    _SysSaveAssertMsg("m_bDrawArrow is TRUE but m_bUserArrow is FALSE. \n");
    REQUIRE_TEXT(FALSE, "m_bUserArrow == TRUE");
    return FALSE;
  }
  const HGC hGC = WmCreateWindowGC(GetHandle());
  if (hGC == -1) {
    SysDebugPrintf(WS_CODE_INFO, "__WsWheelListDrawUserSetting : GC creation failed! \n");
    return FALSE;
  }
  if (m_bUserWheelBg) WmDrawBitmap(hGC, 0, 0, m_pbmUserWheelBg);
  if (m_bDrawArrow) {
    const int s = WHEELLIST_STATE_NORMAL;
    // An arrow missing on one side is skipped without failing the draw.
    if (m_pbmUserRightArrow[s] != nullptr)
      WmDrawBitmap(hGC, m_ptUserRightArrow[s].x, m_ptUserRightArrow[s].y, m_pbmUserRightArrow[s]);
    if (m_pbmUserLeftArrow[s] != nullptr)
      WmDrawBitmap(hGC, m_ptUserLeftArrow[s].x, m_ptUserLeftArrow[s].y, m_pbmUserLeftArrow[s]);
  }
  // Each page has its own title box, in coordinates of the wheel list window. An empty box is
  // refused only after the background and arrows are drawn, so this exit has to delete the GC.
  const WmRect box = m_rcUserTextTitle[m_iSelectedItem];
  if (!(box.w > 0 && box.h > 0)) {
    _SysSaveAssertMsg(
        "m_rcUserTextTitle[m_iSelectedItem].w(%d), m_rcUserTextTitle[m_iSelectedItem].h(%d) \n",
        box.w, box.h);
    REQUIRE_TEXT(FALSE, "rcWheelBox.w > 0 && rcWheelBox.h > 0");
    WmDeleteGC(hGC);
    return FALSE;
  }
  const int mb = WsGetShape(this, WS_SHAPE_SPIN_LEFTRIGHT_BITMAP_MARGIN);
  const int hs = WsGetShape(this, WS_SHAPE_WHEELLIST_SPIN_HEIGHT);
  const int tw = TextWidth(m_titleTextFont[WHEELLIST_STATE_SELECTED], m_mszTitle[m_iSelectedItem]);
  const HTEXT hText = m_hText[m_iSelectedItem];
  WmRect rcText = box;
  const WmBitmap* pIcon = m_pbmIcon[m_iSelectedItem];
  if (pIcon != nullptr) {
    const int iw = pIcon->rectW, ih = pIcon->rectH;
    // The same block layout as in the normal look, measured inside the page's box. With box.x =
    // 20, box.w = 120, tw = 60, mb = 4 and iw = 16, the sum 80 fits: iconX = 20 + 40 / 2 = 40, and
    // the title runs from 60 with width 76 to 136.
    const int iconX = tw + mb + iw < box.w ? box.x + (box.w - tw - mb - iw) / 2 : box.x + mb;
    WmDrawBitmap(hGC, iconX, (hs - ih) / 2, pIcon);
    rcText = WmRect{iconX + iw + mb, 0, box.x + box.w - 2 * mb - iconX - iw, box.h};
    if (hText != -1) WmTextSetAlign(hText, kAlignLeftMiddle);
  } else if (hText != -1) {
    WmTextSetAlign(hText, kAlignCenterMiddle);
  }
  m_rcTitleText = rcText;
  DrawWheelText();
  WmDeleteGC(hGC);
  return TRUE;
}

// ---- Folder look -------------------------------------------------------------------------------

BOOL CWsWheelList::DrawFolderIconStyle() {
  const HGC hGC = WmCreateWindowGC(GetHandle());
  if (hGC == -1) {
    SysDebugPrintf(WS_CODE_INFO, "CWsWheelList::drawFolder: WmCreateWindowGC fails. \n");
    return FALSE;
  }
  WmSetBgColor(hGC, GetBgColor());
  WmClearGC(hGC);
  const int W = GetClientRect().w;
  // All six bitmaps are required whatever the key state and even if the application set its own
  // folders, so the look is either drawn with a complete set or not at all.
  WmBitmap* bm[6] = {LoadWheelListBitmap(WHEELLIST_BMP_LEFT_ARROW),
                     LoadWheelListBitmap(WHEELLIST_BMP_LEFT_ARROW_PRESSED),
                     LoadWheelListBitmap(WHEELLIST_BMP_RIGHT_ARROW),
                     LoadWheelListBitmap(WHEELLIST_BMP_RIGHT_ARROW_PRESSED),
                     LoadWheelListBitmap(WHEELLIST_BMP_FOLDER_FOCUS),
                     LoadWheelListBitmap(WHEELLIST_BMP_FOLDER)};
  BOOL bAll = TRUE;
  for (WmBitmap* p : bm) bAll = bAll && p != nullptr;
  if (!bAll) {
    SysDebugPrintf(WS_CODE_INFO, "CWsWheelList::drawFolder: Bitmap Load fails. \n");
    for (WmBitmap*& p : bm) FreeBitmap(p);
    WmDeleteGC(hGC);
    return FALSE;
  }
  const int hs = WsGetShape(this, WS_SHAPE_WHEELLIST_SPIN_HEIGHT);
  const int leftXShape = WsGetShape(this, WS_SHAPE_WHEELLIST_FOLDER_SPIN_BUTTON_LEFT_X);
  const int buttonW = WsGetShape(this, WS_SHAPE_WHEELLIST_SPIN_BUTTON_WIDTH);
  // The pressed arrow follows the key flags, so a key press or release shows here once the list is
  // drawn again.
  const WmBitmap* pLeft = m_bLeftKeyPressed ? bm[1] : bm[0];
  const WmBitmap* pRight = m_bRightKeyPressed ? bm[3] : bm[2];
  // The page arrow style moves an arrow 3 pixels outwards. With leftXShape = 10, buttonW = 12 and
  // W = 240, the left arrow goes from 10 to 7 and the right one from 218 to 221.
  const int leftX = leftXShape - (m_leftArrow == WHEELLIST_ARROW_STYLE_PAGE ? 3 : 0);
  const int rightX =
      W - leftXShape - buttonW + (m_rightArrow == WHEELLIST_ARROW_STYLE_PAGE ? 3 : 0);
  const int leftY = (hs - pLeft->rectH) / 2;
  const int rightY = (hs - pRight->rectH) / 2;
  WmDrawBitmap(hGC, leftX, leftY, pLeft);
  WmDrawBitmap(hGC, rightX, rightY, pRight);
  m_rcTouchLeftArrow = WmRect{leftX, leftY, pLeft->rectW, pLeft->rectH};
  m_rcTouchRightArrow = WmRect{rightX, rightY, pRight->rectW, pRight->rectH};

  const int n =
      m_itemCount < WHEELLIST_SHOW_ITEM_COUNT_MAX ? m_itemCount : WHEELLIST_SHOW_ITEM_COUNT_MAX;
  const int fw = WsGetShape(this, WS_SHAPE_WHEELLIST_FOLDER_WIDTH);
  const int fm = WsGetShape(this, WS_SHAPE_WHEELLIST_FOLDER_MARGIN);
  // Centres a row of n folders with n - 1 gaps. With W = 240, n = 3, fw = 30 and fm = 6 the row is
  // 102 wide and starts at 120 - 51 = 69. The row is centred only while m_iTopItem to
  // m_iBottomItem spans n pages, since the loop below draws that range.
  int x = W / 2 - (n * fw + fm * (n - 1)) / 2;
  // Keeps a wide row clear of the left arrow; the row then grows to the right.
  if (x < leftXShape + buttonW + fm) x = leftXShape + buttonW + fm;
  const int y = WsGetShape(this, WS_SHAPE_WHEELLIST_FOLDER_Y_POS);
  // Emptied first, so that slots past the last visible folder do not keep positions from an
  // earlier draw.
  for (WmRect& r : m_rcTouchFolder) r = WmRect{0, 0, 0, 0};
  // i is the page and k its place on the screen: with m_iTopItem = 2, page 4 is recorded in slot
  // 2. The bound on k protects m_rcTouchFolder, while i must stay below
  // WHEELLIST_FOLDER_ICON_NUM_MAX, the size of the folder bitmap arrays.
  for (int i = m_iTopItem, k = 0; i <= m_iBottomItem && k < WHEELLIST_SHOW_ITEM_COUNT_MAX;
       ++i, ++k) {
    const WmBitmap* p;
    if (i == m_iSelectedItem)
      p = m_bmFocusFolder[i] != nullptr ? m_bmFocusFolder[i] : bm[4];
    else
      p = m_bmNonFocusFolder[i] != nullptr ? m_bmNonFocusFolder[i] : bm[5];
    WmDrawBitmap(hGC, x, y, p);
    // The touch rectangle has the size of the bitmap actually drawn, but the step to the next
    // folder uses the shape table's width, so a folder bitmap of another size does not shift its
    // neighbours.
    m_rcTouchFolder[k] = WmRect{x, y, p->rectW, p->rectH};
    x += fw + fm;
  }
  WmDeleteGC(hGC);
  // Only now may these go, as p may point at the default folders among them. The application's
  // folder bitmaps are not in bm and are left alone.
  for (WmBitmap*& p : bm) FreeBitmap(p);
  return TRUE;
}

// ---- Background by state ------------------------------------------------------------------------

WmBitmap* CWsWheelList::LoadWheelBg() {
  if (GetWindowType() != WINDOW_WHEELLIST) {
    _SysSaveAssertMsg(" \t type = %d\n", (int)GetWindowType());
    REQUIRE_TEXT(FALSE, "GetWindowType() == WINDOW_WHEELLIST");
    return nullptr;
  }
  // The place of the current page among the visible ones, from 0. The tab backgrounds are stored
  // one per place, so a value outside the visible range would select a bitmap of another set.
  const int p = m_iSelectedItem - m_iTopItem;
  const INT32 style = GetWindowStyle();
  INT32 index = -1;
  if (style == WHEELLIST_STYLE_NORMAL) {
    index = WHEELLIST_BMP_WHEEL_BG;
  } else if (style == WHEELLIST_STYLE_TAB_LAYERED) {
    index = WHEELLIST_BMP_TAB_LAYERED_BG + p;
  } else if (style == WHEELLIST_STYLE_TAB) {
    const int M = m_maxTabCount;
    if (m_titlePosition == WHEELLIST_TITLE_TOP || m_titlePosition == WHEELLIST_TITLE_BOTTOM) {
      if (!(1 < M && M < 6)) {
        _SysSaveAssertMsg(
            "WheelList Style maxTabCount (%d). This setting cannot be displayed. GUI C O N C E P "
            "T. \n",
            M);
        REQUIRE_TEXT(FALSE, "1 < m_maxTabCount && m_maxTabCount < 6");
        return nullptr;
      }
      // First bitmap for each count of visible tabs, with one bitmap per tab: 12 to 13 for two
      // tabs, 14 to 16 for three, 17 to 20 for four, 21 to 25 for five. With M = 4 and p = 2 the
      // index is 19. Entries 0 and 1 are placeholders that the range check keeps out of use.
      static const INT32 kFirst[] = {0, 0, 12, 14, 17, 21};
      index = kFirst[M] + p;
    } else {
      if (!(0 < M && M < 4)) {
        _SysSaveAssertMsg(
            "WheelList Style maxTabCount (%d). This setting cannot be displayed. GUI C O N C E P "
            "T. \n",
            M);
        REQUIRE_TEXT(FALSE, "0 < m_maxTabCount && m_maxTabCount < 4");
        return nullptr;
      }
      // For titles at the left or right: 26 for one tab, 27 to 28 for two, 29 to 31 for three.
      // With M = 3 and p = 1 the index is 30.
      index = M == 1 ? 26 : (M == 2 ? 27 + p : 29 + p);
    }
  } else {
    _SysSaveAssertMsg("WheelList Style is %d \n", (int)style);
    REQUIRE_TEXT(FALSE,
                 "GetWindowStyle() == WHEELLIST_STYLE_TAB_LAYERED || GetWindowStyle() == "
                 "WHEELLIST_STYLE_TAB || GetWindowStyle() == WHEELLIST_STYLE_NORMAL");
    return nullptr;
  }
  WmBitmap* pbm = LoadWheelListBitmap(index);
  ASSERT_TEXT(pbm != nullptr, "pbmWheelBg");
  return pbm;
}

// ---- Title area and the sliding title
// ---------------------------------------------------------------

BOOL CWsWheelList::DrawWheelText() {
  const WmRect& r = m_rcTitleText;
  // Inside this GC the title's corner is (0, 0), which is why the text object's rectangle is also
  // kept at the origin.
  const HGC hGC = WmCreateWindowSubGC(GetHandle(), r.x, r.y, r.w, r.h);
  if (hGC == -1) {
    SysDebugPrintf(WS_CODE_INFO, "CWsWheelList::DrawWheelText : GC creation failed!\n");
    return FALSE;
  }
  ClearTitleArea(hGC);
  // FALSE here means that the current page has no text object; the cleared background has been
  // painted by then.
  const BOOL ok = SetSlideText(m_titleTextFont[WHEELLIST_STATE_SELECTED],
                               m_titleTextColor[WHEELLIST_STATE_SELECTED], hGC);
  WmDeleteGC(hGC);
  return ok;
}

void CWsWheelList::ClearTitleArea(HGC hGC) {
  // Clearing removes the title at its previous slide position, and leaves a plain background if no
  // bitmap can be loaded.
  WmSetBgColor(hGC, GetBgColor());
  WmClearGC(hGC);
  if (m_bUserWheelBg && m_pbmUserWheelBg != nullptr) {
    DrawBgUnderTitle(hGC, m_pbmUserWheelBg);
    return;
  }
  // Loaded and freed on each call, so without an application background every slide step reads the
  // bitmap again.
  WmBitmap* pLoaded = LoadWheelListBitmap(WHEELLIST_BMP_WHEEL_BG);
  DrawBgUnderTitle(hGC, pLoaded);
  FreeBitmap(pLoaded);
}

BOOL CWsWheelList::SetSlideText(HFNT hFont, COLOR color, HGC hGC) {
  const HTEXT hText = m_iSelectedItem >= 0 ? m_hText[m_iSelectedItem] : -1;
  if (hText == -1) {
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsWheelList::SetSlideText : Text Object is INVALID_HOBJ! number is %d...\n",
                   m_iSelectedItem);
    return FALSE;
  }
  const int w = m_rcTitleText.w, h = m_rcTitleText.h;
  // Only what changed is set again: a change restarts the slide, and a
  // title keeps its slide position from one draw to the next.
  WmRect cur = {0, 0, 0, 0};
  WmTextGetRect(hText, &cur);
  if (cur.x != 0 || cur.y != 0 || cur.w != w || cur.h != h) {
    const WmRect rc = {0, 0, w, h};
    WmTextSetRect(hText, &rc);
  }
  if (WmTextGetFont(hText) != hFont) WmTextSetFont(hText, hFont);
  // The colour is set on every draw without a comparison, unlike the rectangle, font, mode, wrap
  // and action around it.
  WmTextSetFontFgColor(hText, color);
  const INT32 mode =
      m_bTitleOutLineFont[WHEELLIST_STATE_SELECTED] ? WM_FONT_MODE_OUTLINE : WM_FONT_MODE_NORMAL;
  if (WmTextGetFontMode(hText) != mode) WmTextSetFontMode(hText, mode);
  if (mode == WM_FONT_MODE_OUTLINE)
    WmTextSetFontOutlineColor(hText, m_titleTextOutLineColor[WHEELLIST_STATE_SELECTED]);
  // The title has to stay on one line to slide, so wrapping is switched off before the slide
  // action is set.
  if (WmTextGetWrap(hText) != WM_WRAP_NONE) WmTextSetWrap(hText, WM_WRAP_NONE);
  if (WmTextGetAction(hText) != WM_ACTION_SLIDE_LEFT) WmTextSetAction(hText, WM_ACTION_SLIDE_LEFT);
  WmTextDisplay(hGC, 0, 0, w, h, hText);
  // Every draw of the title decides about the timer anew, which is how sliding resumes after a
  // slide step has dropped the timer.
  if (NeedTextSlideTimer())
    ControllSlideTimer();
  else
    InitTitleSlideTimer();
  return TRUE;
}

BOOL CWsWheelList::NeedTextSlideTimer() {
  // On a touch device focus does not matter: a visible list may slide its title.
  if (IsTouch()) return pManager->IsVisibleWindow(GetHandle());
  CWsMain* pMain = CWsMain::GetMainWindow(pManager->GetMainWindowHandle(GetHandle()));
  if (pMain == nullptr || !pManager->IsVisibleWindow(pMain->GetHandle())) return FALSE;
  VEZU::CWmWindow* p = pManager->GetWindow(CWsLibGetFocusWindowByMain(pMain->GetHandle()));
  int steps = 0;
  // Climbs from the focused window to the nearest wheel list. The climb ends in FALSE at the main
  // window or when the parents run out.
  while (true) {
    if (!ASSERT_TEXT(p != nullptr, "pPtrWindow")) return FALSE;
    if (p->GetWindowType() == WINDOW_WHEELLIST) break;
    if (p->GetWindowType() == WINDOW_MAIN) return FALSE;
    p = p->GetParentWindow();
    ++steps;
  }
  // Only the innermost list around the focus slides, and only if the focus is on something inside
  // it. A focused button in a page is two steps below its list and gives TRUE; focus on the list
  // itself gives 0 steps and FALSE. With one wheel list nested in another, focus in the inner one
  // gives FALSE for the outer.
  return p == this && steps >= 1;
}

BOOL CWsWheelList::ControllSlideTimer() {
  const HTEXT hText = m_iSelectedItem >= 0 ? m_hText[m_iSelectedItem] : -1;
  // With no text object or no running slide action there is nothing to time. Dropping the timer is
  // the normal outcome here and counts as success; FALSE is returned only when a timer cannot be
  // created.
  if (hText == -1 || !WmTextIsActionOn(hText)) {
    InitTitleSlideTimer();
    return TRUE;
  }
  if (m_hTitleSlideTimerAdaptor == nullptr) {
    char name[32];
    // The window handle in the name tells the timers of several wheel lists apart.
    snprintf(name, sizeof name, "WheelListTitleTimer_%d", (int)GetHandle());
    m_hTitleSlideTimerAdaptor = CWsTimerAdaptor::CreateTimer(name, this);
    if (m_hTitleSlideTimerAdaptor == nullptr) {
      SysDebugPrintf(WS_CODE_INFO,
                     "CWsWheelList::ControllSlideTimer: Slide timer create is failed!\n");
      return FALSE;
    }
  }
  // An existing timer is reused and started again for one more period, so a redraw between two
  // steps does not create a second one.
  m_hTitleSlideTimerAdaptor->StartTimer(WHEELLIST_SLIDE_PERIOD_MS);
  return TRUE;
}

BOOL CWsWheelList::InitTitleSlideTimer() {
  // Deleting null is harmless, so this may be called whether or not a timer exists; the pointer
  // must be cleared because the other methods take non-null as a live timer.
  delete m_hTitleSlideTimerAdaptor;
  m_hTitleSlideTimerAdaptor = nullptr;
  return TRUE;
}

void CWsWheelList::OnTimer(CWsTimerAdaptor* pAdaptor) {
  const HGC hGC = BeginSlideStep(pAdaptor, "pWheelListWindow");
  if (hGC == -1) return;
  ClearTitleArea(hGC);
  // The GC is deleted in there, so nothing may use it after this call.
  StepTitleText(hGC);
}

HGC CWsWheelList::BeginSlideStep(CWsTimerAdaptor* pAdaptor, const char* who) {
  if (pAdaptor == nullptr ||
      dynamic_cast<CWsWheelList*>(pAdaptor->GetTimerSubscription()) != this) {
    SysDebugPrintf(WS_CODE_INFO,
                   "%s::OnTimer:  (pAdaptor subscription) == NULL or Not This Object.\n", who);
    return -1;
  }
  if (!NeedTextSlideTimer()) {
    // This can delete the very timer that pAdaptor points to, so a caller that gets -1 must not
    // touch pAdaptor again.
    InitTitleSlideTimer();
    return -1;
  }
  // Both devices step the title in a GC on the title rectangle, where the
  // title's text object was last displayed.
  const WmRect& r = m_rcTitleText;
  const HGC hGC = WmCreateWindowSubGC(GetHandle(), r.x, r.y, r.w, r.h);
  if (hGC == -1)
    SysDebugPrintf(WS_CODE_INFO, "CWsWheelList::_SlideTimerCallback : GC creation failed!\n");
  return hGC;
}

void CWsWheelList::StepTitleText(HGC hGC) {
  const WmRect& r = m_rcTitleText;
  const HTEXT hText = m_iSelectedItem >= 0 ? m_hText[m_iSelectedItem] : -1;
  // Without a text object the bare background is still shown and the timer still restarted.
  if (hText != -1) {
    WmTextSetFontFgColor(hText, m_titleTextColor[WHEELLIST_STATE_SELECTED]);
    WmTextChange(hGC, hText);
  }
  // Each step has to start the next period itself. The timer is checked for null because the title
  // may have lost it since the step began.
  if (pManager->IsWindowValid(GetHandle()) && m_hTitleSlideTimerAdaptor != nullptr)
    m_hTitleSlideTimerAdaptor->StartTimer(WHEELLIST_SLIDE_PERIOD_MS);
  // The touch branch shows just the title's area, given in the GC's own coordinates and therefore
  // from (0, 0).
  if (IsTouch())
    WmShowGCRectArea(hGC, 0, 0, r.w, r.h);
  else
    WmShowGC(hGC);
  WmDeleteGC(hGC);
}
