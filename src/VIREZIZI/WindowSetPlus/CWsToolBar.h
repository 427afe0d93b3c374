// CWsToolBar: the strip of module tabs at the top of an area of a main
// window (window type WINDOW_TOOLBAR, class name "CWsToolBar"), with up to
// TOOLBAR_ITEM_MAX items. Each item has an icon per state and, as a rule, a
// sub-window (a descendant of the bar) that holds the module's content; the
// bar places the sub-windows under the strip and shows only the current
// item's, only while the bar is active. Left and right keys pressed in any
// sub-window move between the enabled items that have a sub-window; the
// strip shows at most WS_SHAPE_TOOLBAR_MODULE_COUNT_ONE_LINE items and
// scrolls by whole enabled items to keep the current one in view. With
// TOOLBAR_STYLE_CONTENT_HEADER a sliding label under the strip shows the
// current item's header text. The bar keeps three soft-key texts and writes
// them into its main window's soft-key bar at every active draw. A
// highlighted item falls back to normal once it has been current for more
// than two seconds (checked by the 500 ms "ToolBarTimer" while active).
// Activation is told to the bar's own window listeners with
// TOOLBAR_NOTIFY_ACTIVE / TOOLBAR_NOTIFY_INACTIVE.
//
// Relies on the widget conventions (WsWidget.h), the label (header), the
// main window and its soft-key bar, the timer adaptor, the resource
// manager's window bitmaps (file named by NV string item 248), the time
// manager's millisecond clock and the graphics core.
#pragma once

#include "CWsTimerAdaptor.h"
#include "WsListeners.h"
#include "WsWidget.h"

enum WsToolBarItemID : INT8 {
  TOOLBAR_ITEM_INVALID = -1,
  TOOLBAR_ITEM_TARVON_LIVE = 0,
  TOOLBAR_ITEM_MISSED_CALLS = 1,
  TOOLBAR_ITEM_MESSAGES = 2,
  TOOLBAR_ITEM_IM = 3,
  TOOLBAR_ITEM_PROFILES = 4,
  TOOLBAR_ITEM_SHORTCUTS = 5,
  TOOLBAR_ITEM_MISSED_EVENTS = 6,
  TOOLBAR_ITEM_ID_COUNT = 7,
};

enum WsToolBarState : UINT8 {
  TOOLBAR_NORMAL = 0,
  TOOLBAR_SELECTED = 1,
  TOOLBAR_HIGHLIGHT = 2,
  TOOLBAR_STATE_COUNT = 3,
};

enum WsToolBarButton : UINT8 {
  TOOLBAR_BUTTON_POS_LEFT = 0,
  TOOLBAR_BUTTON_POS_MID = 1,
  TOOLBAR_BUTTON_POS_RIGHT = 2,
  TOOLBAR_BUTTON_POS_COUNT = 3,
};

enum WsToolBarMoveDirection : UINT8 {
  TOOLBAR_MOVE_LEFT = 0,
  TOOLBAR_MOVE_RIGHT = 1,
};

// The bar's own pictures, by their index in the bitmap file.
enum WsToolBarBitmap : UINT8 {
  TOOLBAR_BITMAP_ACTIVE_CLOSED_SINGLE_TAB = 0,
  TOOLBAR_BITMAP_ACTIVE_SELECTED_TAB = 1,
  TOOLBAR_BITMAP_ACTIVE_UNSELECTED_SINGLE_TAB = 2,
  TOOLBAR_BITMAP_ACTIVE_WHEEL_ARROWS_LEFT = 3,
  TOOLBAR_BITMAP_ACTIVE_WHEEL_ARROWS_RIGHT = 4,
  TOOLBAR_BITMAP_ACTIVE_SUBWINDOW_UPPER_BORDER = 5,
  TOOLBAR_BITMAP_ACTIVE_CONTENT_HEADER = 6,
  TOOLBAR_BITMAP_COUNT = 7,
};

constexpr int TOOLBAR_ITEM_MAX = 10;
constexpr int TOOLBAR_TEXT_MAX =
    64;  // text units of a soft-key or header text, terminator included

constexpr INT32 TOOLBAR_STYLE_NORMAL = 0x00000001;
constexpr INT32 TOOLBAR_STYLE_CONTENT_HEADER = 0x00000002;

constexpr UINT16 TOOLBAR_NOTIFY_ACTIVE = WsNotifyCode(TOOLBAR_NOTIFY_BASE, 1);    // 0x2601
constexpr UINT16 TOOLBAR_NOTIFY_INACTIVE = WsNotifyCode(TOOLBAR_NOTIFY_BASE, 2);  // 0x2602

constexpr COLOR TOOLBAR_BG_COLOR = 0xF83F;
constexpr UINT32 TOOLBAR_TIMER_MS = 500;
constexpr ULONG TOOLBAR_HIGHLIGHT_MS = 2000;
// A header picture must be 1..TOOLBAR_HEADER_HEIGHT_MAX - 1 pixels high.
constexpr INT32 TOOLBAR_HEADER_HEIGHT_MAX = 200;

typedef struct {
  WsToolBarItemID itemID;
  BOOL bEnable;
  WsToolBarState state;
  HWIN hWinSub;
  WmBitmap* pbmIcons[TOOLBAR_STATE_COUNT];
  ULONG baseTickTime;
  MCHAR contentHeaderText[TOOLBAR_TEXT_MAX];
} WsToolBarItem;

class CWsToolBar : public VEZU::CWmWindow,
                   public CWsKeyListener,
                   public CWsFocusListener,
                   public CWsWindowListener,
                   public CWsTimerSubscription {
 public:
  MEM_DECLARE_OPERATORS()
  static CWsToolBar* Create(HWIN hWinParent, int style, int x, int y, int w, int h,
                            WsListenerVector* pListeners = nullptr);
  static CWsToolBar* CreateInForm(HWIN hWinParent, int style, INT32 did, INT32 form, INT32 item,
                                  WsListenerVector* pListeners = nullptr);
  // The bar a handle names, or null.
  static CWsToolBar* FromHandle(HWIN hWin);

  CWsToolBar(INT32 windowType, WmScreen screen, HWIN hWinParent, INT32 style, const WmRect& rect);
  ~CWsToolBar() override;

  // ---- Handlers (slot order) ----
  BOOL OnReloadLayout() override;
  BOOL KeyPressed(WmState* pState, const WmEvent& event) override;
  BOOL FocusIn(WmState* pState, const WmEvent& event) override;
  BOOL Draw(WmState* pState, const WmEvent& event) override;
  BOOL Resize(WmState* pState, const WmEvent& event) override;
  BOOL Hide(WmState* pState, const WmEvent& event) override;
  BOOL Expose(WmState* pState, const WmEvent& event) override;
  void OnTimer(CWsTimerAdaptor* pAdaptor) override;

  // ---- Activation ----
  BOOL Activate(BOOL bActive);
  BOOL IsActive() const { return m_bActive; }

  // ---- Items (an unknown identifier: FALSE, nothing changed) ----
  // FALSE when TOOLBAR_ITEM_MAX items exist; the icons given become the bar's.
  BOOL AddItem(WsToolBarItemID id, BOOL bEnable, HWIN hWinSub, WmBitmap* pbmNormal,
               WmBitmap* pbmSelected, WmBitmap* pbmHighlight);
  BOOL SetItemSubWindow(WsToolBarItemID id, HWIN hWinSub);
  BOOL SetItemFocusWindow(WsToolBarItemID id, HWIN hWin);
  // A state outside NORMAL..HIGHLIGHT is refused; the very icon already
  // stored for the state is kept, not freed.
  BOOL SetItemIconBitmap(WsToolBarItemID id, WsToolBarState state, WmBitmap* pBitmap);
  BOOL SelectItem(WsToolBarItemID id);
  BOOL SetItemState(WsToolBarItemID id, WsToolBarState state);
  BOOL EnableItem(WsToolBarItemID id, BOOL bEnable);
  BOOL IsEnableItem(WsToolBarItemID id, BOOL* pbEnable) const;
  BOOL DeleteItem(WsToolBarItemID id);
  BOOL DeleteAllItem();
  WsToolBarItemID GetSelectedItemID() const;
  HWIN GetItemWindowHandle(WsToolBarItemID id) const;
  HWIN GetSelectedItemWindowHandle() const;
  INT32 GetItemCount() const { return m_nItemCount; }
  INT32 GetEnableItemCount() const;

  // ---- Soft keys ----
  // A button outside LEFT..RIGHT or a null text is the REQUIRE report and
  // FALSE; a text of TOOLBAR_TEXT_MAX or more characters is kept as its
  // first TOOLBAR_TEXT_MAX - 1.
  BOOL SetSoftKeyText(WsToolBarButton button, const MCHAR* text);
  // Copies the stored text (the buffer takes TOOLBAR_TEXT_MAX units).
  BOOL GetSoftKeyText(WsToolBarButton button, MCHAR* out) const;
  // FALSE when the bar's main window is not a main window with soft keys.
  BOOL SetSoftKey();
  BOOL DrawSoftKey();
  BOOL ShowSoftKey();

  // ---- Content header ----
  BOOL SetContentsHeaderText(WsToolBarItemID id, const MCHAR* text);
  BOOL GetContentsHeaderText(WsToolBarItemID id, MCHAR* out) const;
  BOOL SetContentsHeaderSliding(BOOL b);
  HWIN GetContentHeaderHandle() const { return m_hWinContentHeader; }

  // ---- State for the flat functions and tests ----
  INT32 GetCurrentItemIndex() const { return m_nCurrentItemIndex; }
  INT32 GetShowBaseItemIndex() const { return m_nShowBaseItemIndex; }
  INT32 GetLastCurrentItemIndex() const { return m_nLastCurrentItemIndex; }
  const WsToolBarItem* GetItemSlot(int index) const {
    return index >= 0 && index < TOOLBAR_ITEM_MAX ? &m_toolBarItems[index] : nullptr;
  }
  CWsTimerAdaptor* GetTimer() const { return m_pTimer; }
  // The sub-window rectangle (parent coordinates of the bar's children).
  WmRect GetSubWindowRect() const;
  BOOL CanMoveFocus(WsToolBarMoveDirection dir) const;
  // base, last and the number of enabled items from base on, at most n.
  void GetShowItemInfo(int* pBase, int* pLast, int* pShown) const;

 private:
  BOOL Initialize();
  BOOL Resize();
  void MakeContentHeader();
  BOOL LoadBitmaps();
  void FreeBitmaps();
  static void InitItem(WsToolBarItem* pItem);
  static void CleanupItem(WsToolBarItem* pItem);
  int GetIndexFromItemID(WsToolBarItemID id) const;
  BOOL SetCurrentItemIndex(int index);
  BOOL MeasureSubWindowRect(HWIN hWin);
  BOOL UpdateSubWindowShowHideState();
  BOOL ArrangeShowBaseItemIndex();
  BOOL ResetShowBaseItemIndex();
  BOOL MoveFocus(WsToolBarMoveDirection dir);
  BOOL DrawModuleItem(HGC hGC, int index, int x, int y);
  BOOL HookInto(HWIN hWin);
  void FocusCurrentSub();
  void RedrawNoZOrder();
  INT32 HeaderBitmapHeight() const;
  VEZU::CWmWindow* HeaderLabel() const;
  static ULONG TickTimerGetTime(ULONG base);
  static BOOL TickTimerIsTimeOut(ULONG base, ULONG ms);
  static void TickTimerReset(ULONG* pBase);

  BOOL m_bActive;
  WsToolBarItem m_toolBarItems[TOOLBAR_ITEM_MAX];
  INT32 m_nCurrentItemIndex;
  INT32 m_nLastCurrentItemIndex;
  INT32 m_nItemCount;
  INT32 m_nShowBaseItemIndex;
  MCHAR m_mszSoftKeyText[TOOLBAR_BUTTON_POS_COUNT][TOOLBAR_TEXT_MAX];
  WmBitmap* m_pbmToolBar[TOOLBAR_BITMAP_COUNT];
  HWIN m_hWinContentHeader;
  CWsTimerAdaptor* m_pTimer;
};
