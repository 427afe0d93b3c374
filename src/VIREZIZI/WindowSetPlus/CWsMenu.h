// CWsMenu: the option menu (window type WINDOW_MENU), a full-client window
// that shows up to 30 items in one extended list (CWsListEx, its own child
// window) and turns keys, digit shortcuts and touches on that list into
// menu notifications for the application. Menus form chains: a started
// ("root") menu remembers which menu of the chain is current, and the
// clear and right soft keys walk back up the chain.
//
// The application's item array starts with a header record whose flags
// become the menu's flags, then the items; a record carrying MNF_EOM ends
// it. The application's listeners sit on the list window, which sends the
// notifications to itself.
//
// Relies on the extended list, the window core (listeners, hooks, focus,
// notifications), the resource manager (strings, forms, integers), the NV
// store, the main window's soft keys and the effect sounds.
#pragma once

#include "CWsListEx.h"
#include "WsListeners.h"
#include "WsWidget.h"

class CWsMenu;

// MenuFlag bits of the header and item records.
constexpr UINT32 MNF_NUMBERED = 0x1;
constexpr UINT32 MNF_NUMBEREDEX = 0x2;
constexpr UINT32 MNF_HASBITMAPS = 0x4;
constexpr UINT32 MNF_HASCHECKS = 0x8;
constexpr UINT32 MNF_HASRADIOS = 0x10;
constexpr UINT32 MNF_HASNUMBER = 0x20;
constexpr UINT32 MNF_CHECKED = 0x40;
constexpr UINT32 MNF_MENU = 0x100;
constexpr UINT32 MNF_SEPARATOR = 0x200;
constexpr UINT32 MNF_STRING = 0x400;
constexpr UINT32 MNF_SUBMENU = 0x800;
constexpr UINT32 MNF_POPUP = 0x1000;
constexpr UINT32 MNF_OPTION = 0x2000;
constexpr UINT32 MNF_ZOOM = 0x4000;
constexpr UINT32 MNF_NOCHANGE_SCALE = 0x8000;
constexpr UINT32 MNF_SUBMENU_HASNUMBER = 0x10000;
constexpr UINT32 MNF_CENTER_FOCUS = 0x20000;
constexpr UINT32 MNF_MENU_FORM_0 = 0x40000;
constexpr UINT32 MNF_MENU_FORM_1 = 0x80000;
constexpr UINT32 MNF_MENU_FORM_2 = 0x100000;
constexpr UINT32 MNF_MENU_FORM_3 = 0x200000;
constexpr UINT32 MNF_MENU_FORM_4 = 0x400000;
constexpr UINT32 MNF_MENU_FORM_5 = 0x800000;
constexpr UINT32 MNF_EOM = 0x1000000;

// Items a menu holds; displayed numbers stay below MAX_WSMENU_ITEM_CNT.
constexpr int MENU_COUNT_MAX = 30;
constexpr int MAX_WSMENU_ITEM_CNT = 100;
// Longest item text (characters) and item number.
constexpr int MENU_TEXT_MAX = 200;
constexpr int MENU_NUMBER_TEXT_MAX = 20;

// Notification codes of the menu family (those marked sent come from the
// list window to itself).
constexpr UINT16 MENU_NOTIFY_CLOSE = 0x1501;
constexpr UINT16 MENU_NOFIFY_RIGHTEASY_SELECTED = 0x1502;  // sent
constexpr UINT16 MENU_NOTIFY_ITEM_SELECTED = 0x1503;       // sent
constexpr UINT16 MENU_NOFIFY_LEFTEASY_SELECTED = 0x1504;   // sent
constexpr UINT16 MENU_NOFIFY_CLEAR_SELECTED = 0x1505;      // sent
constexpr UINT16 SUBMENU_NOTIFY_ITEM_SELECTED = 0x1506;
constexpr UINT16 MENU_NOTIFY_SUBMENU_CREATE = 0x1507;  // sent
constexpr UINT16 MENU_NOTIFY_SUBMENU_CLOSE = 0x1508;
// The notification type that refreshes the menu's list.
constexpr UINT16 MENU_NOTIFY_REFRESH_TYPE = 0x5F;

// The system strings ReloadStrings puts on the main window's soft keys.
constexpr INT32 MENU_STR_LEFT_SOFTKEY = 72;
constexpr INT32 MENU_STR_RIGHT_SOFTKEY = 153;

// The menu's key hook: the first key listener of the menu window and of
// its list.
class CWsMenuKeyListener : public VEZU::CWmKeyEventAdaptor {
 public:
  MEM_DECLARE_OPERATORS()
  explicit CWsMenuKeyListener(CWsMenu* pMenu) : m_pMenu(pMenu) {}
  BOOL KeyPressed(WmState* pState, const WmEvent& event) override;

 private:
  CWsMenu* m_pMenu;
};

// The menu's touch listener on its list.
class CWsTouchKeyListener : public VEZU::CWmTouchEventAdaptor {
 public:
  MEM_DECLARE_OPERATORS()
  explicit CWsTouchKeyListener(CWsMenu* pMenu) : m_pMenu(pMenu) {}
  BOOL TouchPressed(WmState* pState, const WmEvent& event) override;
  BOOL TouchLongPressed(WmState* pState, const WmEvent& event) override;
  BOOL TouchReleased(WmState* pState, const WmEvent& event) override;
  BOOL TouchDoublePressed(WmState* pState, const WmEvent& event) override;

 private:
  CWsMenu* m_pMenu;
};

class CWsMenu : public VEZU::CWmWindow,
                public CWsWindowListener,
                public CWsKeyListener,
                public CWsFocusListener,
                public CWsTouchListener {
 public:
  MEM_DECLARE_OPERATORS()
  // itemCount counts the records with the header; a negative value scans
  // for the MNF_EOM record. Null for an empty size (REQUIRE report) and
  // when the menu, its list or its listeners cannot be made.
  static CWsMenu* Create(HWIN hWinParent, MenuItem* items, int itemCount, int cmdID, int rectX,
                         int rectY, int rectW, int rectH,
                         WsListenerVector* pWinListeners = nullptr);
  // Over the parent's client area (see the source for the key handset).
  static CWsMenu* Create(HWIN hWinParent, MenuItem* items, int itemCount, int cmdID,
                         WsListenerVector* pWinListeners = nullptr);
  static CWsMenu* CreateForm(HWIN hWinParent, WmScreen screen, INT32 did, INT32 form, INT32 item,
                             MenuItem* items, int itemCount, int cmdID,
                             WsListenerVector* pWinListeners = nullptr);

  CWsMenu(HWIN hWinParent, WmScreen screen, MenuItem* items, int itemCount, int cmdID,
          const WmRect& rect);
  ~CWsMenu() override;

  // ---- Window-core handlers (slot order); only some do work ----
  BOOL OnReloadLayout() override;
  BOOL FocusIn(WmState* pState, const WmEvent& event) override;
  BOOL Notify(WmState* pState, const WmEvent& event) override;
  BOOL Resize(WmState* pState, const WmEvent& event) override;

  // ---- Chain ----
  BOOL Start(int iSelected);
  BOOL Stop();
  BOOL MoveUp(int unused = 0);
  BOOL Refresh(BOOL bShow, BOOL flag = TRUE);
  static BOOL ReloadStrings(HWIN hWinMenu, BOOL bShow);
  HWIN GetCurrent();

  // ---- Items ----
  BOOL AddItem(UINT32 flags, const MCHAR* text, WmBitmap* pbmNormal, WmBitmap* pbmFocused,
               int itemID);
  BOOL DeleteItemByPosition(int iPos);
  BOOL DeleteItemByCommand(int cmdID);
  int GetPositionByCommand(int cmdID);
  MenuItem* GetItemByCommand(int cmdID);
  MenuItem* GetItemByPosition(int iPos);
  BOOL SetStringByPosition(int iPos, const MCHAR* text);
  BOOL SetStringByCommand(int cmdID, const MCHAR* text);
  BOOL SetStringIdByPosition(int iPos, INT32 stringID);
  BOOL SetStringIdByCommand(int cmdID, INT32 stringID);
  BOOL SetBitmapByPosition(int iPos, WmBitmap* pbmNormal, WmBitmap* pbmFocused);
  BOOL SetBitmapByCommand(int cmdID, WmBitmap* pbmNormal, WmBitmap* pbmFocused);
  BOOL CheckItemByPosition(int iPos);
  BOOL CheckItemByCommand(int cmdID);
  // Takes a position (the name is the interface's).
  BOOL UncheckItemByCommand(int iPos);
  BOOL UnCheckItemByCommand(int cmdID);
  BOOL SetEnableItemByPosition(int iPos, BOOL bEnable);
  BOOL SetEnableItemByCommand(int cmdID, BOOL bEnable);
  BOOL GetEnableItemByPosition(int iPos);
  BOOL GetEnableItemByCommand(int cmdID);
  BOOL SetSlideColumnByPosition(int line, int column, int iPos);
  BOOL SelectItemByPosition(int iPos);
  BOOL SelectItemByCommand(int cmdID);
  int GetSelectedItemIndex();
  BOOL SetOriginAlign(int index);
  BOOL SetVibrationState(BOOL b) {
    m_bVibration = b;
    return TRUE;
  }
  HWIN GetListHandle() const { return m_hWinList; }
  int GetItemCount() const { return m_itemCount; }
  UINT32 GetMenuFlags() const { return m_flags; }
  BOOL IsRootMenu() const { return m_bRootMenu; }
  HWIN GetSuperMenu() const { return m_hWinSuperMenu; }
  int GetInitialSelectedItem() const { return m_iSelectedItem; }
  int GetItemIDField() const { return m_itemID; }  // declared, never set by the menu

  // ---- Input ----
  BOOL KeyPressNotify(UINT16 keyCode, int iMenu);
  BOOL MenuKeyPressed(WmState* pState, const WmEvent& event);
  BOOL OperateHpUp(WmState* pState, const WmEvent& event);
  BOOL MenuTouchDoublePressed(WmState* pState, const WmEvent& event);
  BOOL MenuTouchPressed(WmState* pState, const WmEvent& event);
  BOOL MenuTouchReleased(WmState* pState, const WmEvent& event);

 private:
  BOOL Initialize(HWIN hWinParent, MenuItem* items, int itemCount, const WmRect& rect);
  BOOL InitListInfo(MenuItem* items);
  BOOL LayoutResize();
  int LineCount() const;
  CWsListEx* List() const;
  CWsMenu* RootOfChain();
  static CWsMenu* MenuOf(HWIN hWin);
  // Column of the text, of the number (-1 none) in the menu's layout.
  int TextColumn() const;
  int NumberColumn() const;
  BOOL WriteNumber(int listIndex, int number);
  void BuildAlign(WsListExAlignStyle align[][MAX_LISTEX_COLUMN]) const;
  BOOL PassToList(WmState* pState, const WmEvent& event);

  UINT32 m_flags;
  int m_itemID;
  int m_cmdID;
  HWIN m_hWinList;
  BOOL m_bMemAlloc;
  BOOL m_bVibration;
  MenuItem* m_items;
  int m_itemCount;
  int m_iSelectedItem;
  BOOL m_bRootMenu;
  BOOL m_bRotate;
  BOOL m_bOnWheelList;
  HWIN m_hWinSuperMenu;
  HWIN m_hWinCurMenu;
  CWsMenuKeyListener* m_MenuKeyListener;
  CWsTouchKeyListener* m_TouchKeyListener;
  BOOL m_bLeftMargin;
};
