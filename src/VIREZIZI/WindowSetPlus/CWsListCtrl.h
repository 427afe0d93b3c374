// CWsListCtrl: the list window (WINDOW_LISTEX, class name "CWsListEx") and
// the model half of the list framework. It keeps the ordered store of item
// nodes, the item count and the total height, the focused, radio-checked
// and checked items, its vertical scroll bar and the application's hooks;
// every window, key, focus and touch event goes to its view
// (CWsListViewInterface), which draws and navigates.
//
// A block-loaded list (LISTEX_STYLE_FIXED_ITEM) stores only a run of at
// most LISTEX_MAX_LOADED_ITEMS consecutive items; the count and the total
// height describe the whole list, and missing items are asked for from the
// application with LISTEX_NOTIFY_ADD_ITEM / LISTEX_NOTIFY_INSERT_ITEM, which
// it answers with AddItemFixedStyle(item) / InsertItemFixedStyle(item).
//
// The item store and the checked list are standard containers on the
// ordinary allocator; the nodes and items in them are platform-heap objects
// that the list deletes itself.
//
// "Orvel" task only. Relies on the widget conventions, the scroll bar and
// its factory, the main window (soft keys for editing), the NV manager
// (theme style) and the resource manager's forms.
#pragma once

#include <deque>
#include <list>

#include "CWsListItemNode.h"
#include "CWsListViewInterface.h"
#include "WsListeners.h"

class CWsScrollControl;
class CWsMenu;
class CWsSubListKeyListener;
class CWsSubListWindowListener;
class CWsSubListTouchListener;

// List style bits (the window style word) the list model reads.
constexpr INT32 LISTEX_STYLE_CHECK = 0x02;
constexpr INT32 LISTEX_STYLE_RADIO = 0x04;
constexpr INT32 LISTEX_STYLE_FIXED_ITEM = 0x20;
constexpr INT32 LISTEX_STYLE_WHEELLIST = 0x200;
constexpr INT32 LISTEX_STYLE_COMBOBOX = 0x400;
constexpr INT32 LISTEX_STYLE_TRANSPARENT_BG = 0x800;
constexpr INT32 LISTEX_STYLE_ALPHABLENDING_BG = 0x1000;
constexpr INT32 LISTEX_STYLE_CHANGE_SCALE = 0x8000;
constexpr INT32 LISTEX_STYLE_SUBMENU = 0x20000;
constexpr INT32 LISTEX_STYLE_NOFOCUS = 0x40000;
constexpr INT32 LISTEX_STYLE_CENTER_FOCUS = 0x01000000;

// Notifications of the list, sent to its own window.
constexpr UINT16 LISTEX_NOTIFY_ADD_ITEM = WsNotifyCode(LISTEX_NOTIFY_BASE, 0x01);  // first, count
constexpr UINT16 LISTEX_NOTIFY_INSERT_ITEM = WsNotifyCode(LISTEX_NOTIFY_BASE, 0x02);
constexpr UINT16 LISTEX_NOTIFY_JUMP_ADD_ITEM = WsNotifyCode(LISTEX_NOTIFY_BASE, 0x03);  // unsent
constexpr UINT16 LISTEX_NOTIFY_FIXEDITEM_INFO = WsNotifyCode(LISTEX_NOTIFY_BASE, 0x04);
constexpr UINT16 LISTEX_NOTIFY_SWAP_DB_INDEX = WsNotifyCode(LISTEX_NOTIFY_BASE, 0x05);  // unsent
constexpr UINT16 LISTEX_NOTIFY_MOVE_DB_INDEX = WsNotifyCode(LISTEX_NOTIFY_BASE, 0x06);
constexpr UINT16 LISTEX_NOTIFY_FOCUSED_ITEM = WsNotifyCode(LISTEX_NOTIFY_BASE, 0x07);
constexpr UINT16 LISTEX_NOTIFY_SELECTED_ITEM = WsNotifyCode(LISTEX_NOTIFY_BASE, 0x08);
constexpr UINT16 LISTEX_NOTIFY_OPERATE_CHECKBOX = WsNotifyCode(LISTEX_NOTIFY_BASE, 0x09);
constexpr UINT16 LISTEX_NOTIFY_OPERATE_RADIOBOX = WsNotifyCode(LISTEX_NOTIFY_BASE, 0x0A);
constexpr UINT16 LISTEX_NOTIFY_OPERATE_TREEICON = WsNotifyCode(LISTEX_NOTIFY_BASE, 0x0B);  // unsent
constexpr UINT16 LISTEX_NOTIFY_DESTROY_SUBWIN = WsNotifyCode(LISTEX_NOTIFY_BASE, 0x0C);
// The plain list kind's block (defined for lists; the list classes send none).
constexpr UINT16 LIST_NOTIFY_ITEM_SELECTED = WsNotifyCode(LIST_NOTIFY_BASE, 0x01);
constexpr UINT16 LIST_NOTIFY_ITEM_CHECKED = WsNotifyCode(LIST_NOTIFY_BASE, 0x02);
constexpr UINT16 LIST_NOTIFY_ITEM_UNCHECKED = WsNotifyCode(LIST_NOTIFY_BASE, 0x03);
constexpr UINT16 LIST_NOTIFY_ITEM_END = WsNotifyCode(LIST_NOTIFY_BASE, 0x04);

constexpr int LISTEX_MAX_LOADED_ITEMS = 90;  // stored items of a block-loaded list
constexpr int LISTEX_DEFAULT_BLOCK_ITEMS = 8;
constexpr int LISTEX_MAX_BLOCK_ITEMS = 30;

// Application hook that releases an item's application data when the list
// removes the item. Deleted by the list when replaced or at the list's end
// only when made with bAutoDelete.
class CWsListExAppCallBackInterface {
 public:
  MEM_DECLARE_OPERATORS()
  explicit CWsListExAppCallBackInterface(BOOL bAutoDelete) : m_bAutoDelete(bAutoDelete) {}
  virtual ~CWsListExAppCallBackInterface() {}
  // info: four integers, the item's list index first, the others 0.
  virtual BOOL CallBack(int* info, void* pAppInfo) = 0;
  BOOL IsAutoDelete() const { return m_bAutoDelete; }

 private:
  BOOL m_bAutoDelete;
};

// Application hook told when a touch scroll of the list ends.
class CWsListScrollFinishCallBackInterface {
 public:
  MEM_DECLARE_OPERATORS()
  explicit CWsListScrollFinishCallBackInterface(BOOL bAutoDelete) : m_bAutoDelete(bAutoDelete) {}
  virtual ~CWsListScrollFinishCallBackInterface() {}
  virtual BOOL CallBack(HWIN hWinList) = 0;
  BOOL IsAutoDelete() const { return m_bAutoDelete; }

 private:
  BOOL m_bAutoDelete;
};

class CWsListCtrl : public VEZU::CWmWindow,
                    public CWsWindowListener,
                    public CWsKeyListener,
                    public CWsFocusListener,
                    public CWsTouchListener {
 public:
  MEM_DECLARE_OPERATORS()
  static CWsListCtrl* Create(HWIN hWinParent, int listExStyle, int rectX, int rectY, int rectW,
                             int rectH, WsListenerVector* pWinListeners = nullptr);
  static CWsListCtrl* CreateForm(HWIN hWinParent, int listExStyle, int did, int form, int item,
                                 WsListenerVector* pWinListeners = nullptr);

  CWsListCtrl(HWIN hParent, int style, const WmRect& rect);
  ~CWsListCtrl() override;

  CWsListCtrl(const CWsListCtrl&) = delete;
  CWsListCtrl& operator=(const CWsListCtrl&) = delete;

  BOOL OnReloadLayout() override;

  // ---- Item API ----
  virtual BOOL AddItem(CWsListItemInterface* pItem);
  virtual BOOL InsertItem(CWsListItemInterface* pItem, int nIdx);
  virtual BOOL DeleteItem(int idx);
  virtual BOOL DeleteAllItem();
  virtual BOOL DeleteCheckedItem();
  virtual BOOL IsEmpty();
  virtual BOOL GetFocusedItem(int* pIdx);
  // -1 clears the focus; an index at or above the count is refused.
  virtual BOOL SetFocusedItem(int idx);
  virtual BOOL GetRadioCheckedItem(int* pIdx);
  virtual BOOL SetRadioCheckedItem(int idx);
  virtual BOOL IsFocusedItem(int idx);
  virtual BOOL GetItemEnabled(int idx);
  virtual BOOL EnableItem(int idx, BOOL bEnable);
  virtual BOOL IsItemFocusable(int idx);
  virtual BOOL SetItemFocusableState(int idx, BOOL bFocusable);
  virtual BOOL SetCheckState(int idx, WsListExCheckStyle state);
  virtual WsListExCheckStyle GetCheckState(int idx);
  virtual BOOL SetAllCheckBoxItemState(WsListExCheckStyle state);

  // ---- Window events (to the view) ----
  BOOL Draw(WmState* pState, const WmEvent& event) override;
  BOOL Notify(WmState* pState, const WmEvent& event) override;
  BOOL Show(WmState* pState, const WmEvent& event) override;
  BOOL Resize(WmState* pState, const WmEvent& event) override;
  BOOL Rotate(WmState* pState, const WmEvent& event) override;
  BOOL Expose(WmState* pState, const WmEvent& event) override;
  BOOL Hide(WmState* pState, const WmEvent& event) override;
  virtual BOOL Refresh(WmState* pState, const WmEvent& event);
  // ---- Key, focus and touch events (to the view) ----
  BOOL KeyReleased(WmState* pState, const WmEvent& event) override;
  BOOL KeyLongPressed(WmState* pState, const WmEvent& event) override;
  BOOL KeyPressed(WmState* pState, const WmEvent& event) override;
  BOOL FocusIn(WmState* pState, const WmEvent& event) override;
  BOOL FocusOut(WmState* pState, const WmEvent& event) override;
  BOOL TouchIndicated(WmState* pState, const WmEvent& event) override;
  BOOL TouchPressed(WmState* pState, const WmEvent& event) override;
  BOOL TouchUIActivated(WmState* pState, const WmEvent& event) override;
  BOOL TouchMoved(WmState* pState, const WmEvent& event) override;
  BOOL TouchLongPressed(WmState* pState, const WmEvent& event) override;
  BOOL TouchReleased(WmState* pState, const WmEvent& event) override;
  BOOL TouchDoublePressed(WmState* pState, const WmEvent& event) override;
  BOOL TouchFocusIn(WmState* pState, const WmEvent& event) override;
  BOOL TouchFocusOut(WmState* pState, const WmEvent& event) override;
  BOOL TouchFlicked(WmState* pState, const WmEvent& event) override;
  BOOL TouchFlickHeld(WmState* pState, const WmEvent& event) override;
  BOOL TouchDragged(WmState* pState, const WmEvent& event) override;
  BOOL TouchDropped(WmState* pState, const WmEvent& event) override;
  virtual BOOL SubWinKeyPressed(WmState* pState, const WmEvent& event);
  virtual BOOL SubWinKeyLongPressed(WmState* pState, const WmEvent& event);
  virtual BOOL SubWinKeyReleased(WmState* pState, const WmEvent& event);
  // Hands the item's application data to the application hook; TRUE
  // without a hook, FALSE for a null item.
  virtual BOOL MemFreeItem(CWsListItemInterface* pItem, int idxItem);

  BOOL Initialize(const WmRect& rect, int style);
  BOOL Resize();

  // ---- Items ----
  CWsListItemInterface* GetItem(int idx);
  CWsListItemNodeInterface* GetItemNodeByIndex(int idx);
  int GetAllItemCount() const { return m_nItemCount; }
  int GetHeightOfAllItems() const { return m_heightOfAllItems; }
  int GetStoredItemCount() const { return (int)m_listItems.size(); }
  BOOL FixFocusedItem();

  // ---- Hooks and companions ----
  BOOL SetAppCallBack(CWsListExAppCallBackInterface* pCallBack);
  BOOL SetScrollFinishCallBack(CWsListScrollFinishCallBackInterface* pCallBack);
  CWsListScrollFinishCallBackInterface* GetScrollFinishCallBack() const {
    return m_pScrollFinishCallback;
  }
  void RegisterView(CWsListViewInterface* pView) { m_pView = pView; }
  CWsListViewInterface* GetView() const { return m_pView; }
  CWsScrollControl* GetScrollControl() const { return m_pWndScroll; }
  HWIN GetScrollHandle() const { return m_hWinScroll; }
  void SetSubMenuCallback(CWsMenu* pMenu) { m_subMenuCallback = pMenu; }
  CWsMenu* GetSubMenuCallback() const { return m_subMenuCallback; }
  int GetThemeStyle() const { return m_nThemeStyle; }
  // Made on first use; the extended list puts it on windows inside items.
  CWsSubListKeyListener* GetSubListKeyListener();

  // ---- Block loading ----
  BOOL IsFixedStyle() const { return m_bFixedStyle; }
  BOOL SetLoadBlockSize(int n);
  int GetLoadBlockSize() const { return m_nBlockItems; }
  BOOL SetAllItemCountAndHeight(int count, int height);
  BOOL SetFixedStartIndexAndHeight(int idx);
  BOOL IsVaildPosFixedStyle(int idx);
  int GetFirstLoadedItem();
  int GetLastLoadedItem();
  BOOL AddItemFixedStyle(int idxStart, int nLoadCnt);
  BOOL InsertItemFixedStyle(int idxStart, int nLoadCnt);
  BOOL AddItemFixedStyle(CWsListItemInterface* pItem);
  BOOL InsertItemFixedStyle(CWsListItemInterface* pItem);
  BOOL DeleteItemFixedStyle(int itemHeight, int idx);
  BOOL DeleteItemFixedStyle(int itemHeight, int idx, BOOL bDeleteCheckedList);
  BOOL DeleteCheckedItemFixedStyle(int itemHeight);
  BOOL DeleteAllItemFixedStyle();
  int GetOverFlowCnt();
  BOOL RemoveOverFlowItems(BOOL bDeleteFromEnd, int nCnt);
  BOOL GetRefresh() const { return m_bRefresh; }
  // The checked indexes of a block-loaded check list, ascending.
  const std::list<int>& GetCheckedList() const { return m_listCheckedItem; }

  BOOL HasStyle(INT32 bits) const { return (GetWindowStyle() & bits) != 0; }

 protected:
  // The tree model keeps its top-level nodes in the ordered store and counts
  // the nodes of every level itself.
  std::deque<CWsListItemNodeInterface*>& GetItemStore() { return m_listItems; }
  void SetItemCountValue(int count) { m_nItemCount = count; }
  void SetHeightOfAllItemsValue(int height) { m_heightOfAllItems = height; }

 private:
  BOOL InitializeScrollBar(const WmRect& rect, int style);
  BOOL InitializeScrollBarForTouch(const WmRect& rect, int style);
  BOOL NotifySelf(UINT16 code, ULONG param1, ULONG param2);
  // The focus rule for a new item on key-only screens.
  void GiveFocusToNewItem(CWsListItemInterface* pItem);
  // Removes the stored node at position pos (list index idx): the destroy
  // notification, the application's release, then the node with its clone.
  void RemoveStoredItem(size_t pos, int idx);
  void SetCheckedListEntry(int idx, WsListExCheckStyle state);
  BOOL IsCheckedInList(int idx) const;
  int StoredPos(int idx) const;

  CWsListViewInterface* m_pView;
  std::deque<CWsListItemNodeInterface*> m_listItems;
  CWsScrollControl* m_pWndScroll;
  HWIN m_hWinScroll;
  int m_nItemCount;
  int m_heightOfAllItems;
  CWsListExAppCallBackInterface* m_pAppCallback;
  CWsListScrollFinishCallBackInterface* m_pScrollFinishCallback;
  CWsMenu* m_subMenuCallback;
  int m_idxFocusedItem;
  int m_idxRadioCheckedItem;
  BOOL m_bFixedStyle;
  int m_nBlockItems;
  int m_idxFirstLoadedItem;
  std::list<int> m_listCheckedItem;
  BOOL m_bRefresh;
  CWsSubListKeyListener* m_SubListKeyListener;
  CWsSubListWindowListener* m_SubListWindowListener;
  CWsSubListTouchListener* m_SubListTouchListener;
  int m_nThemeStyle;
};
