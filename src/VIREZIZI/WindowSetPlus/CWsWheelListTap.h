// CWsWheelListTap: the wheel list (CWsWheelList.h) in its three tab styles:
// WHEELLIST_STYLE_TAB (a row of tab bitmaps with the current page's title
// beside, above or below them), WHEELLIST_STYLE_TAB_LAYERED (one of three
// layered tab backgrounds with an icon and the title) and
// WHEELLIST_STYLE_TAB_TEXT (tabs that carry their own page titles).
// CWsWheelList::Create makes this class for those styles. Pages, keys,
// touches, flicks and the notification are the wheel list's own; this
// class draws the tab looks, keeps the window of visible tabs under
// SetSelectedItemIndex, holds the settings of the tab looks and steps the
// sliding title of the tab looks.
//
// Relies on the wheel list, the window core's GCs, the graphics core and
// its text objects, the resource manager's bitmaps, the shape table and
// the main window.
#pragma once

#include "CWsWheelList.h"

class CWsWheelListTap : public CWsWheelList {
 public:
  MEM_DECLARE_OPERATORS()
  CWsWheelListTap(HWIN hWinParent, INT32 style, const WmRect& rect,
                  WsListenerVector* pWinListeners);
  ~CWsWheelListTap() override;

  BOOL DrawStyle() override;
  BOOL SetSelectedItemIndex(int posItem) override;
  void OnTimer(CWsTimerAdaptor* pAdaptor) override;

  // ---- Settings of the tab looks ----
  BOOL SetDisplayTabCount(int maxTabCount);
  BOOL SetTabAlign(UINT16 tabAlign);
  BOOL GetTabAlign(UINT16* pTabAlign);
  BOOL SetTabItemReplacementColor(int nState, COLOR32 color, int opacity);
  BOOL SetTitleTextRect(int nIndex, const WmRect& rect);
  BOOL GetTitleTextRect(int nIndex, WmRect* pRect);

 private:
  BOOL DrawTabTouch();
  BOOL DrawTabNonTouch();
  BOOL DrawTabIcon();
  BOOL DrawTabLayered();
  BOOL DrawTabText();
  // Every page (the drawn ones with bAll FALSE) has both tab bitmaps.
  BOOL HasTabBitmaps(BOOL bAll) const;
  BOOL IsTabSettingStyle() const;

  BOOL m_bUserTabTextRect;
  // Where the text-tab look drew the current page's tab (window
  // coordinates), so that a slide step can redraw it under the title.
  WmPoint m_ptCurrentTab;
};
