// CWsTab: the notification tab (window type WINDOW_TAB), a tabbed pop-up that
// gathers pending events by kind, one page per kind. Each kind
// (WsTabItemMode) may own one sub-window supplied by the application; a strip
// of icons along the top shows the kinds present, most recent first, with
// arrows and a close area. The tab draws through a CWsPopup child that covers
// it (frame and soft-key buttons); CWsTabPopupEventAdaptor routes the pop-up's
// draw, show and touch events and the sub-windows' keys back to the tab. The
// tab tells its own listeners about added, deleted and closed items with
// TAB_NOTIFY_* notifications.
//
// Relies on the widget conventions (WsWidget.h), the popup widget, the
// resource manager's window bitmaps (file named by NV string item 242), the
// NV manager, the graphics core and the application sound service.
#pragma once

#include "CWsPopup.h"
#include "WsListeners.h"
#include "WsWidget.h"

// Pending-event kinds, one 8-bit value; TAB_MODE_INVALID (the 8-bit 255) is
// also "no selection".
enum WsTabItemMode : INT8 {
  TAB_MODE_INVALID = -1,
  TAB_MODE_MISSEDCALL = 0,
  TAB_MODE_DRM_EXPIRED = 1,
  TAB_MODE_DRM_NEW = 2,
  TAB_MODE_DRM_REMINDER = 3,
  TAB_MODE_MESSAGE = 4,
  TAB_MODE_MISSEDEVENT = 5,
  TAB_MODE_EMAIL = 6,
  TAB_MODE_MMS = 7,
  TAB_MODE_CLASS0 = 8,
  TAB_MODE_VOICE_MAIL = 9,
  TAB_MODE_KJAVA = 10,
  TAB_MODE_IM = 11,
  TAB_MODE_ACTIVE_SYNC_EMAIL = 12,
  TAB_MODE_MAX = 13,
};

enum WsTabSoftKey : INT32 {
  TAB_LEFT_SOFT_KEY = 0,
  TAB_MID_SOFT_KEY = 1,
  TAB_RIGHT_SOFT_KEY = 2,
};

enum WsTabStyle : INT32 {
  TAB_STYLE_NORMAL = 0,
};

// Notifications, sent as NotifyWindow(tab, tab, code, 0, 0, null) (base 0x2400).
constexpr UINT16 TAB_NOTIFY_ALL_ITEM_DELETED = SET_WINSET_NOTIFY_BASE(TAB_NOTIFY_BASE) + 1;
constexpr UINT16 TAB_NOTIFY_ONE_ITEM_DELETED = SET_WINSET_NOTIFY_BASE(TAB_NOTIFY_BASE) + 2;
constexpr UINT16 TAB_NOTIFY_ITEM_ADDED = SET_WINSET_NOTIFY_BASE(TAB_NOTIFY_BASE) + 3;
// The close area was touched.
constexpr UINT16 TAB_NOTIFY_ALL_ITEM_DESTROYED = SET_WINSET_NOTIFY_BASE(TAB_NOTIFY_BASE) + 4;

constexpr int TAB_BITMAP_COUNT = 32;
// Icon places besides the modes' (mode m: place 2m selected, 2m + 1 normal).
enum WsTabIconPlace : INT32 {
  TAB_PLACE_LEFT_ARROW = 24,
  TAB_PLACE_LEFT_ARROW_DIM = 25,
  TAB_PLACE_RIGHT_ARROW = 26,
  TAB_PLACE_RIGHT_ARROW_DIM = 27,
  TAB_PLACE_SPARE = 28,
  TAB_PLACE_STRIP_BG = 29,
  TAB_PLACE_LOADED = 30,  // places 0..29 are loaded; 30 and 31 stay empty
};

// Touch regions of the tab (GetTouchRegion).
enum WsTabTouchRegion : INT32 {
  TAB_REGION_NONE = 0,
  TAB_REGION_LEFT_ARROW = 1,
  TAB_REGION_RIGHT_ARROW = 2,
  TAB_REGION_CLOSE = 3,
  TAB_REGION_ICON_FIRST = 4,  // 4 + i: the i-th icon shown
  TAB_REGION_ICON_LAST = 7,
  TAB_REGION_OUTSIDE = 8,
};

class CWsTab;

// Routes the pop-up's draw and show events, its touches and the sub-windows'
// keys to the tab; everything else goes on unchanged.
class CWsTabPopupEventAdaptor : public VEZU::CWmWindowEventAdaptor,
                                public VEZU::CWmKeyEventAdaptor,
                                public VEZU::CWmTouchEventAdaptor {
 public:
  MEM_DECLARE_OPERATORS()
  explicit CWsTabPopupEventAdaptor(CWsTab* pTab) : m_pTab(pTab) {}
  BOOL Draw(WmState* pState, const WmEvent& event) override;
  BOOL Show(WmState* pState, const WmEvent& event) override;
  BOOL KeyPressed(WmState* pState, const WmEvent& event) override;
  BOOL TouchPressed(WmState* pState, const WmEvent& event) override;

  VEZU::CWmListener* AsWindowListener() { return static_cast<VEZU::CWmWindowEventAdaptor*>(this); }
  VEZU::CWmListener* AsKeyListener() { return static_cast<VEZU::CWmKeyEventAdaptor*>(this); }
  VEZU::CWmListener* AsTouchListener() { return static_cast<VEZU::CWmTouchEventAdaptor*>(this); }

 private:
  CWsTab* m_pTab;
};

class CWsTab : public VEZU::CWmWindow,
               public CWsFocusListener,
               public CWsWindowListener,
               public CWsTouchListener {
 public:
  MEM_DECLARE_OPERATORS()
  static CWsTab* Create(HWIN hWinParent, WsTabStyle style, int x, int y, int w, int h,
                        WsListenerVector* pWinListeners = nullptr);
  static CWsTab* CreateInForm(HWIN hWinParent, WsTabStyle style, INT32 did, INT32 form, INT32 item,
                              WsListenerVector* pWinListeners = nullptr);

  CWsTab(INT32 windowType, WmScreen screen, HWIN hParent, INT32 style, const WmRect& rect);
  ~CWsTab() override;

  // Items, by the tab's handle (FALSE, 0 or -1 when it names no tab).
  static BOOL AddItem(HWIN hWinTab, WsTabItemMode mode, HWIN hWinSub);
  static BOOL DeleteItem(HWIN hWinTab, WsTabItemMode mode);
  static BOOL DeleteAllItem(HWIN hWinTab);
  static BOOL SelectItem(HWIN hWinTab, WsTabItemMode mode);
  static WsTabItemMode GetSelectItemMode(HWIN hWinTab);
  static HWIN GetSelectItemHandle(HWIN hWinTab);
  static int GetItemCount(HWIN hWinTab);
  static HWIN GetItemHandle(HWIN hWinTab, WsTabItemMode mode);
  static int GetItemOrder(HWIN hWinTab, int i);
  // The tab a handle names, or null.
  static CWsTab* FromHandle(HWIN hWinTab);

  BOOL SetSoftKeyText(WsTabSoftKey softKey, const MCHAR* text);
  BOOL GetSoftKeyText(WsTabSoftKey softKey, MCHAR* text);
  BOOL DrawSoftKey();
  BOOL SetBackground();
  HWIN GetPopupHandle() const { return m_hWinPopup; }

  // Strip state (the number of AddItem calls minus deletions, the first order
  // place shown and the selected icon's position in the strip).
  int GetAddedCount() const { return m_nItemCount; }
  int GetMoveCount() const { return m_nMoveCount; }
  int GetFocusPosition() const { return m_nFocusPosition; }

  // The region of a point of the tab (tab coordinates).
  static WsTabTouchRegion GetTouchRegion(HWIN hWinTab, int x, int y);
  // The sub-window's rectangle in the pop-up.
  WmRect MeasureSubWindowRect() const;

  BOOL OnReloadLayout() override;
  BOOL FocusIn(WmState* pState, const WmEvent& event) override;
  BOOL Resize(WmState* pState, const WmEvent& event) override;
  BOOL Expose(WmState* pState, const WmEvent& event) override;
  BOOL TouchPressed(WmState* pState, const WmEvent& event) override;

  // The adaptor's handlers.
  BOOL PopupDraw(WmState* pState, const WmEvent& event);
  BOOL PopupShow(WmState* pState, const WmEvent& event);
  BOOL PopupKeyPressed(WmState* pState, const WmEvent& event);
  BOOL PoupTouchPressed(WmState* pState, const WmEvent& event);

 private:
  BOOL Initialize();
  BOOL Refresh();
  BOOL Resize();
  BOOL MakePopup();
  BOOL LoadBitmap();
  void FreeBitmap();
  BOOL DrawItemIcon(HWIN hWinPopup);
  // The sub-window of a mode, -1 for none or a mode outside 0..12.
  HWIN SubOf(int mode) const;
  void MoveToFront(WsTabItemMode mode);
  int OrderIndexOf(int mode, int places) const;
  void Unhook(HWIN hWinSub);
  void StepRight();
  void StepLeft();
  void Settle();
  void ShowSelectedSub();
  BOOL HandlePopupTouch(WmState* pState, const WmEvent& event);
  BOOL NotifySelf(UINT16 code);

  HWIN m_hWinSub[TAB_MODE_MAX];
  WmBitmap* m_pbmIconItem[TAB_BITMAP_COUNT];
  WsTabItemMode m_tabItemMode;
  [[maybe_unused]] INT32 m_nPosTabItem;  // not used

 protected:
  HWIN m_hWinPopup;

 private:
  [[maybe_unused]] void* m_pUserEventMap;  // not used
  INT32 m_nItemCount;
  INT32 m_nMoveCount;
  INT32 m_nFocusPosition;
  WmBitmap* m_pbmBackground;
  INT32 m_nItemOrder[TAB_MODE_MAX];
  CWsTabPopupEventAdaptor* m_pPopupEvnetAdaptor;
};
