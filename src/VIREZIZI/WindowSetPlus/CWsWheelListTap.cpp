// The tab looks of the wheel list (CWsWheelListTap.h): the tab row on
// touch and keypad devices, the layered tabs, the text tabs, their title
// area and slide step, the window of visible tabs and the tab settings.
//
// Relies on the wheel list, the window core's GCs, the graphics core and
// its text objects, the resource manager's bitmaps, the shape table and
// the main window.
#include "CWsWheelListTap.h"

#include "CWsMain.h"
#include "RsrcMgr.h"
#include "WmGrpInterfaceCIF.h"

namespace {
VEZU::CWmWindowManager* const pManager = VEZU::CWmWindowManager::GetInstance();

constexpr INT32 kAlignLeftMiddle = WM_ALIGN_LEFT | WM_ALIGN_MIDDLE;      // 513
constexpr INT32 kAlignCenterMiddle = WM_ALIGN_CENTER | WM_ALIGN_MIDDLE;  // 514
// Width of a tab of the keypad tab look with the title beside the tabs.
constexpr int kKeypadTabWidth = 34;

BOOL IsTitleAboveOrBelow(int titlePosition) {
  return titlePosition == WHEELLIST_TITLE_TOP || titlePosition == WHEELLIST_TITLE_BOTTOM;
}
}  // namespace

CWsWheelListTap::CWsWheelListTap(HWIN hWinParent, INT32 style, const WmRect& rect,
                                 WsListenerVector* pWinListeners)
    : CWsWheelList(hWinParent, style, rect, pWinListeners) {
  m_bUserTabTextRect = FALSE;
  m_ptCurrentTab = WmPoint{0, 0};
  if (GetErrorCode() == E_SUCCESS) SetClassName("CWsWheelListTap");
}

CWsWheelListTap::~CWsWheelListTap() {}

BOOL CWsWheelListTap::IsTabSettingStyle() const {
  return GetWindowStyle() == WHEELLIST_STYLE_TAB || GetWindowStyle() == WHEELLIST_STYLE_TAB_TEXT;
}

// ---- Visible tabs and settings
// -------------------------------------------------------------------

BOOL CWsWheelListTap::SetSelectedItemIndex(int posItem) {
  if (!pManager->VerifyWindowInstance(GetHandle())) {
    _SysSaveAssertMsg("hWin = %d\n", GetHandle());
    REQUIRE_TEXT(FALSE, "pManager->VerifyWindowInstance(GetHandle())");
    return FALSE;
  }
  if (!REQUIRE_TEXT(!(posItem < 0 || posItem >= m_itemCount),
                    "!( posItem < 0 || posItem >= m_itemCount)"))
    return FALSE;
  if (posItem < m_iTopItem || posItem > m_iBottomItem) {
    const int M = m_maxTabCount;
    if (posItem < M - 1) {
      m_iTopItem = 0;
      m_iBottomItem = M - 1;
    } else {
      m_iTopItem = posItem - M + 1;
      m_iBottomItem = posItem;
    }
  }
  m_iSelectedItem = posItem;
  return TRUE;
}

BOOL CWsWheelListTap::SetDisplayTabCount(int maxTabCount) {
  if (!REQUIRE_TEXT(IsTabSettingStyle(),
                    "GetWindowStyle() == WHEELLIST_STYLE_TAB || "
                    "GetWindowStyle() == WHEELLIST_STYLE_TAB_TEXT") ||
      !REQUIRE_TEXT(maxTabCount > 0 && maxTabCount < WHEELLIST_SHOW_TAB_COUNT_MAX,
                    "maxTabCount > 0 && maxTabCount < WHEELLIST_SHOW_TAB_COUNT_MAX"))
    return FALSE;
  if (maxTabCount == 1 && !IsTouch() && m_titlePosition != WHEELLIST_TITLE_LEFT) {
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsWheelList::SetDisplayTabCount : maxTabCount cannot be 1 when titlePosition "
                   "is not WHEELLIST_TITLE_LEFT\n");
    return FALSE;
  }
  m_maxTabCount = maxTabCount;
  m_iBottomItem = (maxTabCount < m_itemCount ? maxTabCount : m_itemCount) - 1;
  return TRUE;
}

BOOL CWsWheelListTap::SetTabAlign(UINT16 tabAlign) {
  if (!REQUIRE_TEXT(IsTabSettingStyle(),
                    "GetWindowStyle() == WHEELLIST_STYLE_TAB || "
                    "GetWindowStyle() == WHEELLIST_STYLE_TAB_TEXT"))
    return FALSE;
  m_tabAlign = tabAlign;
  return TRUE;
}

BOOL CWsWheelListTap::GetTabAlign(UINT16* pTabAlign) {
  if (!REQUIRE_TEXT(IsTabSettingStyle(),
                    "GetWindowStyle() == WHEELLIST_STYLE_TAB || "
                    "GetWindowStyle() == WHEELLIST_STYLE_TAB_TEXT") ||
      pTabAlign == nullptr)
    return FALSE;
  *pTabAlign = m_tabAlign;
  return TRUE;
}

BOOL CWsWheelListTap::SetTabItemReplacementColor(int nState, COLOR32 color, int opacity) {
  if (!REQUIRE_TEXT(IsTabSettingStyle(),
                    "GetWindowStyle() == WHEELLIST_STYLE_TAB || "
                    "GetWindowStyle() == WHEELLIST_STYLE_TAB_TEXT") ||
      !REQUIRE_TEXT(nState == WHEELLIST_STATE_NORMAL || nState == WHEELLIST_STATE_SELECTED ||
                        nState == WHEELLIST_STATE_DISABLE,
                    "nState == WHEELLIST_STATE_NORMAL || nState == WHEELLIST_STATE_SELECTED || "
                    "nState == WHEELLIST_STATE_DISABLE"))
    return FALSE;
  m_colorTabItemReplacementColor[nState] = color;
  m_opacityTabItem[nState] = opacity;
  return TRUE;
}

BOOL CWsWheelListTap::SetTitleTextRect(int nIndex, const WmRect& rect) {
  if (nIndex < 0 || nIndex >= MAX_WHEELLIST_ITEM) return FALSE;
  m_rcUserTextTitle[nIndex] = rect;
  m_bUserTabTextRect = TRUE;
  return TRUE;
}

BOOL CWsWheelListTap::GetTitleTextRect(int nIndex, WmRect* pRect) {
  if (!REQUIRE_TEXT(GetWindowStyle() == WHEELLIST_STYLE_TAB_TEXT ||
                        GetWindowStyle() == WHEELLIST_STYLE_USER_SETTING,
                    "GetWindowStyle() == WHEELLIST_STYLE_TAB_TEXT || GetWindowStyle() == "
                    "WHEELLIST_STYLE_USER_SETTING") ||
      !REQUIRE_TEXT(nIndex >= 0 && nIndex < MAX_WHEELLIST_ITEM,
                    "nIndex >= 0 && nIndex < MAX_WHEELLIST_ITEM") ||
      pRect == nullptr)
    return FALSE;
  *pRect = m_rcUserTextTitle[nIndex];
  return TRUE;
}

// ---- Drawing
// ----------------------------------------------------------------------------------------

BOOL CWsWheelListTap::DrawStyle() {
  switch (GetWindowStyle()) {
    case WHEELLIST_STYLE_TAB_LAYERED:
      DrawTabLayered();
      break;
    case WHEELLIST_STYLE_TAB:
      if (IsTouch())
        DrawTabTouch();
      else
        DrawTabNonTouch();
      break;
    default:
      DrawTabText();
      break;
  }
  return TRUE;
}

BOOL CWsWheelListTap::HasTabBitmaps(BOOL bAll) const {
  const int first = bAll ? 0 : m_iTopItem;
  const int last = bAll ? m_itemCount - 1 : m_iBottomItem;
  for (int j = first; j <= last && j < WHEELLIST_FOLDER_ICON_NUM_MAX; ++j)
    if (m_bmFocusFolder[j] == nullptr || m_bmNonFocusFolder[j] == nullptr) return FALSE;
  return TRUE;
}

BOOL CWsWheelListTap::DrawTabTouch() {
  ASSERT_TEXT(GetWindowType() == WINDOW_WHEELLIST, "GetWindowType() == WINDOW_WHEELLIST");
  WmBitmap* pLeft = LoadWheelListBitmap(WHEELLIST_BMP_TAB_LEFT_ARROW);
  WmBitmap* pRight = LoadWheelListBitmap(WHEELLIST_BMP_TAB_RIGHT_ARROW);
  if (pLeft == nullptr || pRight == nullptr || !HasTabBitmaps(TRUE)) {
    FreeBitmap(pLeft);
    FreeBitmap(pRight);
    return FALSE;
  }
  const HGC hGC = WmCreateWindowGC(GetHandle());
  if (hGC == -1) {
    SysDebugPrintf(WS_CODE_INFO, "__WsWheelListDrawTab: WmCreateWindowGC fails. \n");
    FreeBitmap(pLeft);
    FreeBitmap(pRight);
    return FALSE;
  }
  WmSetBgColor(hGC, GetBgColor());
  WmClearGC(hGC);
  if (m_bUserWheelBg && m_pbmUserWheelBg != nullptr) WmDrawBitmap(hGC, 0, 0, m_pbmUserWheelBg);
  int tw = m_bmFocusFolder[0]->rectW;
  if (tw == 0) tw = WsGetShape(this, WS_SHAPE_WHEELLIST_TAB_WIDTH);
  if (m_titlePosition != WHEELLIST_TITLE_LEFT) {
    SysDebugPrintf(WS_CODE_INFO,
                   "__WsWheelListDrawTab: Sorry, this titlePosition is not supported. Please "
                   "contact with VEZU. \n");
    WmDeleteGC(hGC);
    FreeBitmap(pLeft);
    FreeBitmap(pRight);
    return FALSE;
  }
  const int W = GetWindowRect().w;
  const int th = WsGetShape(this, WS_SHAPE_WHEELLIST_TAB_HEIGHT);
  const int lh = WsGetShape(this, WS_SHAPE_WHEELLIST_TAB_LABEL_HEIGHT);
  const int n = m_itemCount;
  const int c = m_maxTabCount < n ? m_maxTabCount : n;
  const int al = pLeft->rectW, ar = pRight->rectW;
  const int xl = W - 2 * al - tw * c;
  const int ya = (th - pLeft->rectH) / 2;
  const WmRect rcTitle = {4, (th - lh) / 2, c == 1 ? W - tw - ar - 4 : W - al - ar - tw * c - 4,
                          lh};
  if (m_maxTabCount < n && m_bDrawArrow) {
    WmDrawBitmap(hGC, xl, ya, pLeft);
    WmDrawBitmap(hGC, W - al, ya, pRight);
    m_rcTouchLeftArrow = WmRect{xl, ya, al, pLeft->rectH};
    m_rcTouchRightArrow = WmRect{W - al, ya, ar, pRight->rectH};
  }
  for (WmRect& r : m_rcTouchTab) r = WmRect{0, 0, 0, 0};
  for (int k = 0, j = m_iTopItem; j <= m_iBottomItem && k < WHEELLIST_SHOW_TAB_COUNT_MAX;
       ++k, ++j) {
    const WmBitmap* p = j == m_iSelectedItem ? m_bmFocusFolder[j] : m_bmNonFocusFolder[j];
    const int x = xl + al + (tw - p->rectW) / 2 + tw * k;
    WmDrawBitmap(hGC, x, th - p->rectH - 2, p);
    m_rcTouchTab[k] = WmRect{x, 0, p->rectW, th};
  }
  if (m_bDisplayTitle) {
    if (m_hText[m_iSelectedItem] != -1) WmTextSetAlign(m_hText[m_iSelectedItem], kAlignLeftMiddle);
    m_rcTitleText = rcTitle;
    DrawWheelText();
  }
  WmDeleteGC(hGC);
  FreeBitmap(pLeft);
  FreeBitmap(pRight);
  return TRUE;
}

BOOL CWsWheelListTap::DrawTabNonTouch() {
  if (!REQUIRE_TEXT(pManager->VerifyWindowInstance(GetHandle()),
                    "pManager->VerifyWindowInstance( GetHandle() )"))
    return FALSE;
  if (!DrawTabIcon()) {
    SysDebugPrintf(WS_CODE_INFO, " CWsWheelList::drawTab : drawTabIcon() fails! \n");
    return FALSE;
  }
  if (m_bDisplayTitle) {
    if (m_hText[m_iSelectedItem] != -1)
      WmTextSetAlign(m_hText[m_iSelectedItem],
                     IsTitleAboveOrBelow(m_titlePosition) ? kAlignCenterMiddle : kAlignLeftMiddle);
    DrawWheelText();
  }
  return TRUE;
}

BOOL CWsWheelListTap::DrawTabIcon() {
  WmBitmap* pBg = LoadWheelBg();
  WmBitmap* pLeft = LoadWheelListBitmap(WHEELLIST_BMP_TAB_LEFT_ARROW);
  WmBitmap* pRight = LoadWheelListBitmap(WHEELLIST_BMP_TAB_RIGHT_ARROW);
  const auto freeAll = [&] {
    FreeBitmap(pBg);
    FreeBitmap(pLeft);
    FreeBitmap(pRight);
  };
  if (pLeft == nullptr || pRight == nullptr) {
    SysDebugPrintf(WS_CODE_INFO, " CWsWheelList::drawTabIcon : Arrow bitmap loading fails. \n");
    freeAll();
    return FALSE;
  }
  if (!HasTabBitmaps(TRUE)) {
    freeAll();
    return FALSE;
  }
  const HGC hGC = WmCreateWindowGC(GetHandle());
  if (hGC == -1) {
    SysDebugPrintf(WS_CODE_INFO, "CWsWheelList::drawTabIcon : WmCreateWindowGC fails.\n");
    freeAll();
    return FALSE;
  }
  const int W = GetWindowRect().w;
  const int M = m_maxTabCount;
  const int a = pLeft->rectW, ha = pLeft->rectH;
  const int th = WsGetShape(this, WS_SHAPE_WHEELLIST_TAB_HEIGHT);
  const int lh = WsGetShape(this, WS_SHAPE_WHEELLIST_TAB_LABEL_HEIGHT);
  const int tw = IsTitleAboveOrBelow(m_titlePosition) ? (W - 2 * a) / M : kKeypadTabWidth;
  int lx, ly, rx;
  WmRect rcTitle;
  switch (m_titlePosition) {
    case WHEELLIST_TITLE_LEFT:
      lx = W - 2 * a - tw * M;
      ly = (th - ha) / 2;
      rx = W - a;
      rcTitle = WmRect{5, (th - lh) / 2, M == 1 ? W - tw - a - 5 : W - 2 * a - tw * M - 5, lh};
      break;
    case WHEELLIST_TITLE_RIGHT:
      lx = 0;
      ly = (th - ha) / 2;
      rx = a + tw * M;
      rcTitle = WmRect{rx + a + 5, (th - lh) / 2, W - rx - a - 5, lh};
      break;
    case WHEELLIST_TITLE_TOP:
      lx = 0;
      ly = th + (th - ha) / 2;
      rx = W - a;
      rcTitle = WmRect{0, 0, W, lh};
      break;
    case WHEELLIST_TITLE_BOTTOM:
      lx = 0;
      ly = (th - ha) / 2;
      rx = W - a;
      rcTitle = WmRect{0, th, W, lh};
      break;
    default:
      SysDebugPrintf(WS_CODE_INFO,
                     " CWsWheelList::drawTabIcon : m_titlePosition(%d) is not valid \n",
                     m_titlePosition);
      WmDeleteGC(hGC);
      freeAll();
      return FALSE;
  }
  if (pBg != nullptr) WmDrawBitmap(hGC, 0, 0, pBg);
  if (M > 1) {
    WmDrawBitmap(hGC, lx, ly, pLeft);
    WmDrawBitmap(hGC, rx, ly, pRight);
    m_rcTouchLeftArrow = WmRect{lx, ly, a, ha};
    m_rcTouchRightArrow = WmRect{rx, ly, pRight->rectW, pRight->rectH};
  }
  for (WmRect& r : m_rcTouchTab) r = WmRect{0, 0, 0, 0};
  for (int k = 0, j = m_iTopItem; j <= m_iBottomItem && k < WHEELLIST_SHOW_TAB_COUNT_MAX;
       ++k, ++j) {
    const WmBitmap* p = j == m_iSelectedItem ? m_bmFocusFolder[j] : m_bmNonFocusFolder[j];
    const int x = lx + a + (tw - p->rectW) / 2 + tw * k;
    WmDrawBitmap(hGC, x, th - p->rectH - 2, p);
    m_rcTouchTab[k] = WmRect{x, 0, p->rectW, th};
  }
  m_rcTitleText = rcTitle;
  WmDeleteGC(hGC);
  freeAll();
  return TRUE;
}

BOOL CWsWheelListTap::DrawTabLayered() {
  const HGC hGC = WmCreateWindowGC(GetHandle());
  if (hGC == -1) {
    SysDebugPrintf(WS_CODE_INFO, "CWsWheelList::drawTabLayered : WmCreateWindowGC fails. \n");
    return FALSE;
  }
  WmSetBgColor(hGC, GetBgColor());
  WmClearGC(hGC);
  WmBitmap* bg[3] = {LoadWheelListBitmap(WHEELLIST_BMP_TAB_LAYERED_BG),
                     LoadWheelListBitmap(WHEELLIST_BMP_TAB_LAYERED_BG + 1),
                     LoadWheelListBitmap(WHEELLIST_BMP_TAB_LAYERED_BG + 2)};
  if (bg[0] == nullptr || bg[1] == nullptr || bg[2] == nullptr) {
    SysDebugPrintf(WS_CODE_INFO, "CWsWheelList::drawTabLayered : Bitmap load failed.... \n");
    for (WmBitmap*& p : bg) FreeBitmap(p);
    WmDeleteGC(hGC);
    return FALSE;
  }
  int p = m_iSelectedItem - m_iTopItem;
  if (p < 0 || p > 2) p = 0;
  WmDrawBitmap(hGC, 0, 0, bg[p]);
  if (m_pbmIcon[m_iSelectedItem] != nullptr)
    WmDrawBitmap(hGC, 20 * p + 5, 7, m_pbmIcon[m_iSelectedItem]);
  const int areaH = WsGetShape(this, WS_SHAPE_WHEELLIST_TAB_LAYERED_TEXTAREA_HEIGHT);
  m_rcTitleText = WmRect{WsGetShape(this, WS_SHAPE_WHEELLIST_TAB_LAYERED_TEXT_LEFTMARGIN) +
                             p * WsGetShape(this, WS_SHAPE_WHEELLIST_TAB_LAYERED_TEXT_INTERVAL),
                         (WsGetShape(this, WS_SHAPE_WHEELLIST_TAB_LAYERED_HEIGHT) - areaH) / 2,
                         WsGetShape(this, WS_SHAPE_WHEELLIST_TAB_LAYERED_TEXTAREA_WIDTH), areaH};
  if (m_hText[m_iSelectedItem] != -1) WmTextSetAlign(m_hText[m_iSelectedItem], kAlignCenterMiddle);
  DrawWheelText();
  for (WmBitmap*& b : bg) FreeBitmap(b);
  WmDeleteGC(hGC);
  return TRUE;
}

BOOL CWsWheelListTap::DrawTabText() {
  const HGC hGC = WmCreateWindowGC(GetHandle());
  if (hGC == -1) {
    SysDebugPrintf(WS_CODE_INFO, "CWsWheelList::drawTabText: WmCreateWindowGC fails. \n");
    return FALSE;
  }
  WmSetBgColor(hGC, GetBgColor());
  WmClearGC(hGC);
  if (m_bUserWheelBg && m_pbmUserWheelBg != nullptr) WmDrawBitmap(hGC, 0, 0, m_pbmUserWheelBg);
  if (m_bmFocusFolder[0] == nullptr || !HasTabBitmaps(FALSE)) {
    WmDeleteGC(hGC);
    return FALSE;
  }
  const int W = GetWindowRect().w;
  const int tw = m_bmFocusFolder[0]->rectW, th = m_bmFocusFolder[0]->rectH;
  const int H = m_nWheelAreaHeight;
  const int y = (m_tabAlign & WHEELLIST_TAB_ALIGN_TOP)      ? 0
                : (m_tabAlign & WHEELLIST_TAB_ALIGN_MIDDLE) ? (H - th) / 2
                                                            : H - th;
  const int x0 = (m_tabAlign & WHEELLIST_TAB_ALIGN_LEFT)     ? 0
                 : (m_tabAlign & WHEELLIST_TAB_ALIGN_CENTER) ? (W - tw * m_maxTabCount) / 2
                                                             : W - tw * m_maxTabCount;
  for (WmRect& r : m_rcTouchTab) r = WmRect{0, 0, 0, 0};
  for (int k = 0, j = m_iTopItem; j <= m_iBottomItem && k < WHEELLIST_SHOW_TAB_COUNT_MAX;
       ++k, ++j) {
    const BOOL bCur = j == m_iSelectedItem;
    const int state = bCur ? WHEELLIST_STATE_SELECTED : WHEELLIST_STATE_NORMAL;
    const WmBitmap* p = bCur ? m_bmFocusFolder[j] : m_bmNonFocusFolder[j];
    const int x = x0 + (tw - p->rectW) / 2 + tw * k;
    WmSetReplacementColor(hGC, m_colorTabItemReplacementColor[state]);
    WmSetFgOpacityLevel(hGC, m_opacityTabItem[state]);
    WmDrawBitmap(hGC, x, y, p);
    WmRect rcText = {x, y, p->rectW, p->rectH};
    if (m_bUserTabTextRect) {
      const WmRect& r = m_rcUserTextTitle[j];
      rcText = WmRect{x + r.x, y + r.y, r.w, r.h};
    }
    if (bCur) {
      m_rcTitleText = rcText;
      m_ptCurrentTab = WmPoint{x, y};
    }
    const HTEXT hText = m_hText[j];
    if (hText != -1 && rcText.w > 0 && rcText.h > 0) {
      WmTextSetFont(hText, m_titleTextFont[state]);
      WmTextSetFontFgColor(hText, m_titleTextColor[state]);
      WmTextSetFontMode(hText,
                        m_bTitleOutLineFont[state] ? WM_FONT_MODE_OUTLINE : WM_FONT_MODE_NORMAL);
      if (m_bTitleOutLineFont[state])
        WmTextSetFontOutlineColor(hText, m_titleTextOutLineColor[state]);
      WmTextSetAlign(hText, kAlignCenterMiddle);
      WmTextSetWrap(hText, WM_WRAP_NONE);
      WmTextSetAction(hText, WM_ACTION_SLIDE_LEFT);
      // Each title is displayed in a GC on its own text rectangle, the
      // frame the slide step works in.
      const WmRect rcObj = {0, 0, rcText.w, rcText.h};
      WmTextSetRect(hText, &rcObj);
      const HGC hSub = WmCreateWindowSubGC(GetHandle(), rcText.x, rcText.y, rcText.w, rcText.h);
      if (hSub != -1) {
        WmTextDisplay(hSub, 0, 0, rcText.w, rcText.h, hText);
        WmDeleteGC(hSub);
      }
    }
    m_rcTouchTab[k] = WmRect{x, 0, m_bmFocusFolder[j]->rectW, H};
  }
  CWsMain* pTop = CWsMain::GetTopmostMainWindowByZOrder(CWmLibGetScreen(GetHandle()), TRUE);
  if (NeedTextSlideTimer() && pTop != nullptr &&
      pTop == CWsMain::GetMainWindow(pManager->GetMainWindowHandle(GetHandle())))
    ControllSlideTimer();
  else
    InitTitleSlideTimer();
  WmDeleteGC(hGC);
  return TRUE;
}

// ---- Slide step (the title area is drawn by CWsWheelList::DrawWheelText)
// -------------------------------------------------------------------

void CWsWheelListTap::OnTimer(CWsTimerAdaptor* pAdaptor) {
  const HGC hGC = BeginSlideStep(pAdaptor, "CWsWheelListTap");
  if (hGC == -1) return;
  const WmRect& r = m_rcTitleText;
  WmSetBgColor(hGC, GetBgColor());
  WmClearGC(hGC);
  const INT32 style = GetWindowStyle();
  if (style == WHEELLIST_STYLE_TAB_LAYERED) {
    WmBitmap* pBg = LoadWheelBg();
    DrawBgUnderTitle(hGC, pBg);
    FreeBitmap(pBg);
  } else if (style == WHEELLIST_STYLE_TAB) {
    if (m_bUserWheelBg && m_pbmUserWheelBg != nullptr) DrawBgUnderTitle(hGC, m_pbmUserWheelBg);
  } else {
    if (!IsTouch()) {
      WmSetReplacementColor(hGC, m_colorTabItemReplacementColor[WHEELLIST_STATE_SELECTED]);
      WmSetFgOpacityLevel(hGC, m_opacityTabItem[WHEELLIST_STATE_SELECTED]);
    } else if (m_bUserWheelBg && m_pbmUserWheelBg != nullptr) {
      DrawBgUnderTitle(hGC, m_pbmUserWheelBg);
    }
    const WmBitmap* pTab = m_iSelectedItem >= 0 && m_iSelectedItem < WHEELLIST_FOLDER_ICON_NUM_MAX
                               ? m_bmFocusFolder[m_iSelectedItem]
                               : nullptr;
    if (pTab != nullptr) WmDrawBitmap(hGC, m_ptCurrentTab.x - r.x, m_ptCurrentTab.y - r.y, pTab);
  }
  StepTitleText(hGC);
}
