// The option menu's flat functions (WsMenuCIF.h): each finds the menu of a
// handle quietly and calls one method of it; the older menu's functions
// answer their fixed value.
//
// Belongs to the widget-set component; relies on the menu widget and the
// flat-function frame.
#include "WsMenuCIF.h"

#include "WsCifListenerHold.h"

namespace {
CWsMenu* MenuOf(HWIN hWinMenu) { return WsFrameQuietWindow<CWsMenu>(hWinMenu); }
HWIN HandleOrZero(VEZU::CWmWindow* p) { return p != nullptr ? p->GetHandle() : 0; }
}  // namespace

// ---- Creation ------------------------------------------------------------------------------

HWIN WsCreateMenu(HWIN hWinParent, MenuItem* items, int itemCount, int cmdID,
                  WmEventMapEntry* pEventMap) {
  WsCIFMapListeners listeners(pEventMap);
  return HandleOrZero(CWsMenu::Create(hWinParent, items, itemCount, cmdID, listeners.Get()));
}

HWIN WsCreateMenuForm(HWIN hWinParent, int did, int form, int item, MenuItem* items, int itemCount,
                      int cmdID, WmEventMapEntry* pEventMap) {
  WsCIFMapListeners listeners(pEventMap);
  return HandleOrZero(CWsMenu::CreateForm(hWinParent, SCREEN_0, did, form, item, items, itemCount,
                                          cmdID, listeners.Get()));
}

// ---- Operations ----------------------------------------------------------------------------

BOOL WsStartMenu(HWIN hWinMenu, int iSelected) {
  CWsMenu* p = MenuOf(hWinMenu);
  return p != nullptr ? p->Start(iSelected) : FALSE;
}

BOOL WsStopMenu(HWIN hWinMenu) {
  CWsMenu* p = MenuOf(hWinMenu);
  return p != nullptr ? p->Stop() : FALSE;
}

BOOL WsReloadMenuStrings(HWIN hWinMenu, BOOL bShow) {
  if (MenuOf(hWinMenu) == nullptr) return FALSE;
  return CWsMenu::ReloadStrings(hWinMenu, bShow);
}

BOOL WsRefreshMenu(HWIN hWinMenu, BOOL bShow, BOOL bKeepFocus) {
  CWsMenu* p = MenuOf(hWinMenu);
  return p != nullptr ? p->Refresh(bShow, bKeepFocus) : FALSE;
}

BOOL WsAddMenuItem(HWIN hWinMenu, UINT flags, MCHAR* mszText, WmBitmap* pbmBitmap1,
                   WmBitmap* pbmBitmap2, int itemID) {
  CWsMenu* p = MenuOf(hWinMenu);
  return p != nullptr ? p->AddItem(flags, mszText, pbmBitmap1, pbmBitmap2, itemID) : FALSE;
}

BOOL WsDeleteMenuItemByCommand(HWIN hWinMenu, int cmdID) {
  CWsMenu* p = MenuOf(hWinMenu);
  return p != nullptr ? p->DeleteItemByCommand(cmdID) : FALSE;
}

BOOL WsDeleteMenuItemByPosition(HWIN hWinMenu, int iPos) {
  CWsMenu* p = MenuOf(hWinMenu);
  return p != nullptr ? p->DeleteItemByPosition(iPos) : FALSE;
}

BOOL WsMoveUpMenu(HWIN hWinMenu, BOOL bOkCancel) {
  CWsMenu* p = MenuOf(hWinMenu);
  return p != nullptr ? p->MoveUp(bOkCancel) : FALSE;
}

BOOL WsSetMenuVibrationState(HWIN hWinMenu, BOOL bVibration) {
  CWsMenu* p = MenuOf(hWinMenu);
  return p != nullptr ? p->SetVibrationState(bVibration) : FALSE;
}

MenuItem* WsGetMenuItemByPosition(HWIN hWinMenu, int iPos) {
  CWsMenu* p = MenuOf(hWinMenu);
  return p != nullptr ? p->GetItemByPosition(iPos) : nullptr;
}

MenuItem* WsGetMenuItemByCommand(HWIN hWinMenu, int cmdID) {
  CWsMenu* p = MenuOf(hWinMenu);
  return p != nullptr ? p->GetItemByCommand(cmdID) : nullptr;
}

int WsGetMenuItemCount(HWIN hWinMenu) {
  CWsMenu* p = MenuOf(hWinMenu);
  return p != nullptr ? p->GetItemCount() : -1;
}

int WsGetMenuPositionByCommand(HWIN hWinMenu, int cmdID) {
  CWsMenu* p = MenuOf(hWinMenu);
  return p != nullptr ? p->GetPositionByCommand(cmdID) : -1;
}

BOOL WsSetMenuStringByCommand(HWIN hWinMenu, int cmdID, MCHAR* mszText) {
  CWsMenu* p = MenuOf(hWinMenu);
  return p != nullptr ? p->SetStringByCommand(cmdID, mszText) : FALSE;
}

BOOL WsSetMenuStringByPosition(HWIN hWinMenu, int iPos, MCHAR* mszText) {
  CWsMenu* p = MenuOf(hWinMenu);
  return p != nullptr ? p->SetStringByPosition(iPos, mszText) : FALSE;
}

BOOL WsSetMenuStringIdByCommand(HWIN hWinMenu, int cmdID, int stringID) {
  CWsMenu* p = MenuOf(hWinMenu);
  return p != nullptr ? p->SetStringIdByCommand(cmdID, stringID) : FALSE;
}

BOOL WsSetMenuStringIdByPosition(HWIN hWinMenu, int iPos, int stringID) {
  CWsMenu* p = MenuOf(hWinMenu);
  return p != nullptr ? p->SetStringIdByPosition(iPos, stringID) : FALSE;
}

BOOL WsSetMenuBitmapByCommand(HWIN hWinMenu, int cmdID, WmBitmap* pbmNormal, WmBitmap* pbmFocused) {
  CWsMenu* p = MenuOf(hWinMenu);
  return p != nullptr ? p->SetBitmapByCommand(cmdID, pbmNormal, pbmFocused) : FALSE;
}

BOOL WsSetMenuBitmapByPosition(HWIN hWinMenu, int iPos, WmBitmap* pbmNormal, WmBitmap* pbmFocused) {
  CWsMenu* p = MenuOf(hWinMenu);
  return p != nullptr ? p->SetBitmapByPosition(iPos, pbmNormal, pbmFocused) : FALSE;
}

BOOL WsSetMenuSlideColumnByPosition(HWIN hWinMenu, int line, int column, int iPos) {
  CWsMenu* p = MenuOf(hWinMenu);
  return p != nullptr ? p->SetSlideColumnByPosition(line, column, iPos) : FALSE;
}

BOOL WsCheckMenuItemByCommand(HWIN hWinMenu, int cmdID) {
  CWsMenu* p = MenuOf(hWinMenu);
  return p != nullptr ? p->CheckItemByCommand(cmdID) : FALSE;
}

BOOL WsCheckMenuItemByPosition(HWIN hWinMenu, int iPos) {
  CWsMenu* p = MenuOf(hWinMenu);
  return p != nullptr ? p->CheckItemByPosition(iPos) : FALSE;
}

BOOL WsUncheckMenuItemByCommand(HWIN hWinMenu, int cmdID) {
  CWsMenu* p = MenuOf(hWinMenu);
  // The menu's uncheck operation takes a position.
  return p != nullptr ? p->UncheckItemByCommand(p->GetPositionByCommand(cmdID)) : FALSE;
}

BOOL WsUncheckMenuItemByPosition(HWIN hWinMenu, int iPos) {
  CWsMenu* p = MenuOf(hWinMenu);
  return p != nullptr ? p->UncheckItemByCommand(iPos) : FALSE;
}

BOOL WsSetEnableMenuItemByCommand(HWIN hWinMenu, int cmdID, BOOL bEnable) {
  CWsMenu* p = MenuOf(hWinMenu);
  return p != nullptr ? p->SetEnableItemByCommand(cmdID, bEnable) : FALSE;
}

BOOL WsGetEnableMenuItemByCommand(HWIN hWinMenu, int cmdID) {
  CWsMenu* p = MenuOf(hWinMenu);
  return p != nullptr ? p->GetEnableItemByCommand(cmdID) : FALSE;
}

BOOL WsSetEnableMenuItemByPosition(HWIN hWinMenu, int iPos, BOOL bEnable) {
  CWsMenu* p = MenuOf(hWinMenu);
  return p != nullptr ? p->SetEnableItemByPosition(iPos, bEnable) : FALSE;
}

BOOL WsGetEnableMenuItemByPosition(HWIN hWinMenu, int iPos) {
  CWsMenu* p = MenuOf(hWinMenu);
  return p != nullptr ? p->GetEnableItemByPosition(iPos) : FALSE;
}

int WsGetSelectedMenuItemIndex(HWIN hWinMenu) {
  CWsMenu* p = MenuOf(hWinMenu);
  return p != nullptr ? p->GetSelectedItemIndex() : -1;
}

BOOL WsSelectMenuItemByCommand(HWIN hWinMenu, int cmdID) {
  CWsMenu* p = MenuOf(hWinMenu);
  return p != nullptr ? p->SelectItemByCommand(cmdID) : FALSE;
}

BOOL WsSelectMenuItemByPosition(HWIN hWinMenu, int iPos) {
  CWsMenu* p = MenuOf(hWinMenu);
  return p != nullptr ? p->SelectItemByPosition(iPos) : FALSE;
}

HWIN WsGetCurrentMenu(HWIN hWinMenu) {
  CWsMenu* p = MenuOf(hWinMenu);
  return p != nullptr ? p->GetCurrent() : -1;
}

HWIN WsGetMenuListHandle(HWIN hWinMenu) {
  CWsMenu* p = MenuOf(hWinMenu);
  return p != nullptr ? p->GetListHandle() : -1;
}

// ---- Fixed answers -------------------------------------------------------------------------

BOOL WsCreateSubMenu(HWIN, MenuItem*, WmBitmap*, BOOL, int, WmEventMapEntry*) { return FALSE; }
BOOL WsAddMenuZoomedItem(HWIN, int, WsZListItemInfo*) { return FALSE; }
BOOL WsDeleteMenuZoomedItem(HWIN, int) { return FALSE; }
BOOL WsMoveDownMenu(HWIN, int) { return FALSE; }
BOOL WsSetMenuTitle(HWIN, MCHAR*) { return TRUE; }
BOOL WsSetSubMenuByCommand(HWIN, int, HWIN) { return FALSE; }
BOOL WsSetSubMenuByPosition(HWIN, int, HWIN) { return FALSE; }
BOOL WsSetSubMenuExeCallBack(HWIN, WsExecuteSubMenu) { return FALSE; }
BOOL WsGetMenuItemRect(HWIN, int, WmRect*) { return TRUE; }
BOOL WsSetMenuItemSwitch(HWIN, int, MCHAR*, BOOL) { return FALSE; }
BOOL WsGetMenuItemSwitch(HWIN, int, MCHAR*, BOOL*) { return FALSE; }
BOOL WsAddSubMenuItem(HWIN, MCHAR*, WmBitmap*, WmBitmap*, int) { return FALSE; }
BOOL WsInsertSubMenuItem(HWIN, MCHAR*, WmBitmap*, WmBitmap*, int, int) { return FALSE; }
BOOL WsDeleteSubMenuItem(HWIN, int) { return FALSE; }
BOOL WsDeleteSubMenuItemByCommand(HWIN, int) { return FALSE; }
BOOL WsDeleteSubMenuAllItem(HWIN) { return FALSE; }
BOOL WsSetSubMenuZoomedItem(HWIN, MCHAR*, int) { return TRUE; }
BOOL WsSelectSubMenuItemByCommand(HWIN, int) { return FALSE; }
BOOL WsSelectSubMenuItemByPosition(HWIN, int) { return FALSE; }
int WsGetSubMenuPositionByCommand(HWIN, int) { return 0; }
BOOL WsSetSubMenuCountMax(HWIN, int) { return FALSE; }
BOOL WsIsCreatedSubMenu(HWIN) { return FALSE; }
BOOL WsDestroySubMenu(HWIN) { return FALSE; }
int WsGetSelectedSubMenuItemIndex(HWIN) { return 0; }
int WsGetSubMenuAllItemCount(HWIN) { return 0; }
BOOL WsSetSubMenuSlideColumn(HWIN, int, int, int) { return FALSE; }
BOOL WsSetSubMenuStartItem(HWIN, int) { return FALSE; }
BOOL WsSetSubMenuItemText(HWIN, MCHAR*, int) { return FALSE; }
BOOL WsSetSubMenuItemBitmap(HWIN, WmBitmap*, WmBitmap*, int) { return FALSE; }
BOOL WsSetSubMenuEnableItemByPosition(HWIN, int, BOOL) { return FALSE; }
int WsGetSubMenuStartItem(HWIN) { return 0; }
