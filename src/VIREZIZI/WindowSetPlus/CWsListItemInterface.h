// CWsListItemInterface: what every item of a list implements (the
// element-based item, the extended-list item), with the item states and
// check states the lists share. A list never keeps the caller's item: it
// stores a Clone() in one of its item nodes (CWsListItemNode.h).
//
// Relies on the window manager core's types.
#pragma once

#include "WsWidget.h"

class CWsListCtrl;

// State an item is drawn in; per-state arrays of the items are indexed by it.
enum WsListItemState : UINT8 {
  LIST_ITEM_STATE_NORMAL = 0,
  LIST_ITEM_STATE_SELECTED = 1,
  LIST_ITEM_STATE_FOCUSED = 2,
  LIST_ITEM_STATE_MAX = 3,
};

// Check state of an item of a check or radio list.
enum WsListExCheckStyle : UINT8 {
  LISTEX_CHECK_OFF = 0,
  LISTEX_CHECK_ON = 1,
  LISTEX_CHECK_PART_ON = 2,
};

class CWsListItemInterface {
 public:
  MEM_DECLARE_OPERATORS()
  // A new copy of the item (null when memory runs out); the caller owns it.
  virtual CWsListItemInterface* Clone() = 0;
  virtual ~CWsListItemInterface() {}
  virtual BOOL DrawItem(CWsListCtrl* pListCtrl, HGC hGC, WmRect& rcItem, WsListItemState state,
                        int nNumber) = 0;
  virtual int GetItemHeight() = 0;
  virtual BOOL SetCheckState(WsListExCheckStyle state) = 0;
  virtual BOOL EnableItem(BOOL bEnable) = 0;
  virtual BOOL SetDisplayState(BOOL bDisplay) = 0;
  virtual BOOL SetFocusableState(BOOL bFocusable) = 0;
  virtual WsListExCheckStyle GetCheckState() = 0;
  virtual BOOL IsEnabled() = 0;
  virtual BOOL IsDisplayable() = 0;
  virtual BOOL IsFocusable() = 0;
  virtual BOOL SetAppInfo(void* pAppInfo) = 0;
  virtual void* GetAppInfo() = 0;
  // Drops the item's cached picture.
  virtual BOOL DeleteBitmapCache() = 0;
};
