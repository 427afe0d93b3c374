// CWsCustomList: the custom list widget (class name "CWsCustomList"): a
// custom list model that owns its view (CWsCustomListView) and a default
// element format (CWsCustomListItemFormat) the application describes the
// element layout on and gives to its items. The view's settings are
// reachable through the list; each forwarder answers FALSE, 0 or -1 when
// the list has no custom view.
//
// "Orvel" task only. Relies on the custom list model, view, items and
// format.
#pragma once

#include "CWsCustomListCtrl.h"
#include "CWsCustomListItemFormat.h"

class CWsCustomListView;

class CWsCustomList : public CWsCustomListCtrl {
 public:
  MEM_DECLARE_OPERATORS()
  // Unsupported styles are refused (logged); any failure destroys the
  // window and answers null.
  static CWsCustomList* Create(HWIN hWinParent, int customListStyle, int rectX, int rectY,
                               int rectW, int rectH, WsListenerVector* pWinListeners = nullptr);
  static CWsCustomList* CreateForm(HWIN hWinParent, int listExStyle, int did, int form, int item,
                                   WsListenerVector* pWinListeners = nullptr);

  CWsCustomList(HWIN hParent, int style, const WmRect& rect);
  // Deletes the view and the default format; the model's end follows.
  ~CWsCustomList() override;

  // Every item, then the view starts at item 0 again.
  BOOL DeleteAllItem() override;

  CWsCustomListItemFormat* GetItemFormat() const { return m_pDefaultItemFormat; }
  CWsCustomListView* GetCustomView() const;

  BOOL SetBlankText(const MCHAR* pText);
  BOOL SetBgBitmap(WmBitmap* pBitmap);
  BOOL ShowItemDivisionLine(BOOL bShow);
  BOOL IsShownItemDivisionLine() const;
  BOOL SetItemDivisionLineColor(COLOR color);
  COLOR GetItemDivisionLineColor() const;
  BOOL SetStartItem2Draw(int idx);
  BOOL SetDisabledItemTextColor(COLOR color);
  COLOR GetDisabledItemTextColor() const;
  BOOL SetDisabledItemSelectedTextColor(COLOR color);
  COLOR GetDisabledItemSelectedTextColor() const;
  int GetTouchPressedItemIndex(int x, int y) const;
  BOOL GetTouchPressedItemElement(int x, int y, int& idxItem, int& idElement) const;
  int GetFirstDrawnItem() const;
  int GetLastDrawnItem() const;

 private:
  CWsCustomListItemFormat* m_pDefaultItemFormat;
};
