// CWsWheelList: the wheel list (window type WINDOW_WHEELLIST), a container
// that holds a ring of page windows and shows one of them at a time under a
// strip along its top, the wheel area. The wheel area shows where the user
// is: the current page's title between two arrows (normal look), up to five
// folder icons (folder look), an application-drawn strip (user-setting
// look), or a row of tabs (the tab looks of the subclass CWsWheelListTap,
// CWsWheelListTap.h, which Create picks for the tab styles).
//
// The pages are widget windows that the application creates as children
// of the wheel list and hands over with a title. The wheel list hooks its
// key listener (CWsWheelKeyListener) in front of every window of every
// page, so that LEFT and RIGHT pressed anywhere in the current page turn
// to the previous or next page, wrapping at both ends; taps on the wheel
// area and sideways flicks turn pages too. Every turn is notified to the
// application with WHEELLIST_NOTIFY_ITEM_CHANGED; a FALSE answer keeps the
// old page on the screen.
//
// The page store, settings, keys, touches and flicks are in
// CWsWheelList.cpp; the drawing of the wheel area and the sliding title in
// CWsWheelListDraw.cpp.
//
// Relies on the window manager core (listeners and hooks, focus, show,
// notifications), the graphics core and its text objects, the resource
// manager's bitmaps and forms, the NV store (bitmap file names), the
// widget timers, the menu (a menu page's list window), the edit field (its
// cursor and composition, so that LEFT and RIGHT move inside an edit
// field first), the main window and the application sound service.
#pragma once

#include "CWsTimerAdaptor.h"
#include "WsDefine.h"
#include "WsListeners.h"
#include "WsWidget.h"
#include "graphics/WmTextObj.h"

class CWsWheelList;

// ---- Limits --------------------------------------------------------------------------------
constexpr int MAX_WHEELLIST_ITEM = 50;             // pages of a wheel list
constexpr int WHEELLIST_FOLDER_ICON_NUM_MAX = 15;  // pages in the folder and tab styles
constexpr int MAX_WHEELLIST_TEXT_LENGTH = 151;     // title characters with the terminator
constexpr int WHEELLIST_SHOW_ITEM_COUNT_MAX = 5;   // folders visible at once
constexpr int WHEELLIST_DEFAULT_TAB_COUNT = 3;     // tabs visible at start
constexpr int WHEELLIST_SHOW_TAB_COUNT_MAX = 5;    // bound (exclusive) of visible tabs
constexpr UINT32 WHEELLIST_SLIDE_PERIOD_MS = 200;  // one title slide step

// ---- Styles and settings -------------------------------------------------------------------
enum WsWheelListStyle : UINT8 {
  WHEELLIST_STYLE_NONE = 0,
  WHEELLIST_STYLE_NORMAL = 1,
  WHEELLIST_STYLE_BG_FILLED = 2,
  WHEELLIST_STYLE_FOLDER_ICON = 3,
  WHEELLIST_STYLE_TAB = 4,
  WHEELLIST_STYLE_TAB_LAYERED = 5,
  WHEELLIST_STYLE_TAB_TEXT = 6,
  WHEELLIST_STYLE_USER_SETTING = 7,
  WHEELLIST_STYLE_MAX = 8,
};

enum WsWheelListState : UINT8 {
  WHEELLIST_STATE_NORMAL = 0,
  WHEELLIST_STATE_SELECTED = 1,
  WHEELLIST_STATE_DISABLE = 2,
  WHEELLIST_STATE_END = 3,
};

enum WsWheelListArrowPos : UINT8 {
  WHEELLIST_ARROW_POS_NONE = 0,
  WHEELLIST_ARROW_POS_LEFT = 1,
  WHEELLIST_ARROW_POS_RIGHT = 2,
};

enum WsWheelListArrowStyle : UINT8 {
  WHEELLIST_ARROW_STYLE_NONE = 0,
  WHEELLIST_ARROW_STYLE_NORMAL = 1,
  WHEELLIST_ARROW_STYLE_PAGE = 2,
};

enum WsWheelListTitlePosition : UINT8 {
  WHEELLIST_TITLE_LEFT = 0,
  WHEELLIST_TITLE_RIGHT = 1,
  WHEELLIST_TITLE_TOP = 2,
  WHEELLIST_TITLE_BOTTOM = 3,
};

enum WsWheelListTabAlign : UINT16 {
  WHEELLIST_TAB_ALIGN_LEFT = 1,
  WHEELLIST_TAB_ALIGN_CENTER = 2,
  WHEELLIST_TAB_ALIGN_RIGHT = 4,
  WHEELLIST_TAB_ALIGN_TOP = 256,
  WHEELLIST_TAB_ALIGN_MIDDLE = 512,
  WHEELLIST_TAB_ALIGN_BOTTOM = 1024,
};

constexpr UINT16 WHEELLIST_NOTIFY_ITEM_CHANGED = WsNotifyCode(WHEELLIST_NOTIFY_BASE, 1);
static_assert(WHEELLIST_NOTIFY_ITEM_CHANGED == 0x2A01);

// Bitmaps of the wheel list file (NV string item 229).
enum WsWheelListBitmap : INT32 {
  WHEELLIST_BMP_FOLDER = 0,
  WHEELLIST_BMP_FOLDER_FOCUS = 1,
  WHEELLIST_BMP_LEFT_ARROW = 2,
  WHEELLIST_BMP_LEFT_ARROW_PRESSED = 3,
  WHEELLIST_BMP_RIGHT_ARROW = 4,
  WHEELLIST_BMP_RIGHT_ARROW_PRESSED = 5,
  WHEELLIST_BMP_WHEEL_BG = 6,
  WHEELLIST_BMP_TAB_LAYERED_BG = 7,  // 7 + position of the current tab
  WHEELLIST_BMP_TAB_LEFT_ARROW = 10,
  WHEELLIST_BMP_TAB_RIGHT_ARROW = 11,
  WHEELLIST_BMP_TAB_BG_TOPBOTTOM = 12,  // 12..25
  WHEELLIST_BMP_TAB_BG_LEFTRIGHT = 26,  // 26..31
};

// The key listener the wheel list hooks in front of every window of its
// pages: presses and releases go to the wheel list's ListKeyPressed and
// ListKeyReleased.
class CWsWheelKeyListener : public VEZU::CWmKeyEventAdaptor {
 public:
  MEM_DECLARE_OPERATORS()
  explicit CWsWheelKeyListener(CWsWheelList* pWheelList) : m_pWheelList(pWheelList) {}
  BOOL KeyPressed(WmState* pState, const WmEvent& event) override;
  BOOL KeyReleased(WmState* pState, const WmEvent& event) override;

 private:
  CWsWheelList* m_pWheelList;
};

class CWsWheelList : public VEZU::CWmWindow,
                     public CWsWindowListener,
                     public CWsKeyListener,
                     public CWsFocusListener,
                     public CWsTouchListener,
                     public CWsTimerSubscription {
 public:
  MEM_DECLARE_OPERATORS()
  // A wheel list of `style` at (x, y, w, h) of the parent; a CWsWheelListTap
  // for the tab styles. Null for an empty size, a parent that is not a
  // window, or when the window or its listeners cannot be made.
  static CWsWheelList* Create(HWIN hWinParent, INT32 style, int rectX, int rectY, int rectW,
                              int rectH, WsListenerVector* pWinListeners = nullptr);
  // The same at the rectangle of a layout form item, bound to that form.
  static CWsWheelList* CreateForm(HWIN hWinParent, INT32 style, INT32 did, INT32 form, INT32 item,
                                  WsListenerVector* pWinListeners = nullptr);

  CWsWheelList(HWIN hWinParent, INT32 style, const WmRect& rect, WsListenerVector* pWinListeners);
  ~CWsWheelList() override;

  // ---- Window-core handlers ----
  void AdjustClientRect() override;
  BOOL OnReloadLayout() override;
  virtual BOOL DrawStyle();
  virtual BOOL SetSelectedItemIndex(int posItem);
  BOOL FocusIn(WmState* pState, const WmEvent& event) override;
  BOOL TouchPressed(WmState* pState, const WmEvent& event) override;
  BOOL TouchReleased(WmState* pState, const WmEvent& event) override;
  BOOL Draw(WmState* pState, const WmEvent& event) override;
  BOOL Resize(WmState* pState, const WmEvent& event) override;
  BOOL TouchFlicked(WmState* pState, const WmEvent& event) override;
  virtual BOOL SetBottomItemAndClearTopItem();
  virtual BOOL DrawWheelText();
  void OnTimer(CWsTimerAdaptor* pAdaptor) override;

  // ---- Pages ----
  BOOL AddItem(const MCHAR* mszTitle, HWIN hWin);
  BOOL InsertItem(int posItem, const MCHAR* mszTitle, HWIN hWin);
  BOOL DeleteItem(int posWheelListItem);
  BOOL DeleteAllItems();
  int GetSelectedItemIndex() const { return m_iSelectedItem; }
  HWIN GetSelectedItemHandle() const;
  HWIN GetItemHandle(int posItem);
  int GetItemCount() const { return m_itemCount; }

  // ---- Titles, icons, folders ----
  BOOL SetItemTitle(int posItem, const MCHAR* mszTitle);
  BOOL GetItemTitle(int posItem, MCHAR* pmszTitle);
  BOOL SetItemIcon(int posItem, WmBitmap* pbmIcon);
  BOOL GetItemIcon(int posItem, WmBitmap* pbmIcon);
  BOOL SetFolderBitmap(WmBitmap* pbmFolder);
  BOOL GetFolderBitmap(WmBitmap** pbmFolder);
  BOOL SetFolderBitmapByIndex(int nIndex, WmBitmap* pbmFocusFolder, WmBitmap* pbmNonFocusFolder);
  BOOL GetFolderBitmapByIndex(int nIndex, WmBitmap** pbmFocusFolder, WmBitmap** pbmNonFocusFolder);

  // ---- Look settings ----
  BOOL SetArrowStyle(int posArrow, int styleArrow);
  BOOL GetArrowStyle(int posArrow, WsWheelListArrowStyle* pStyleArrow);
  BOOL SetArrow(BOOL bDrawArrow);
  BOOL GetArrow(BOOL* pbDrawArrow);
  BOOL SetDisplayTitle(BOOL bDisplayTitle);
  BOOL SetTitlePosition(int titlePosition);
  BOOL GetTitlePosition(int* pTitlePosition);
  BOOL SetWheelAreaHeight(int nWheelAreaHeight);
  BOOL SetWheelBgBitmap(WmBitmap* pbmBg);
  BOOL SetWheelArrowBitmap(int nState, WmBitmap* pbmLeft, WmBitmap* pbmRight);
  BOOL SetWheelArrowPos(int nState, int arrowPos, WmPoint pt);
  BOOL SetTitleTextFont(int nState, HFNT hFont);
  BOOL SetTitleTextColor(int nState, COLOR color);
  BOOL SetTitleOutLineFont(int nState, BOOL bOutline, COLOR outlineColor);
  // The wheel area's height by style (0 for a style without one).
  int GetWheelAreaHeight();

  // ---- Listeners ----
  BOOL AddAllListenerIntoItem(HWIN hWin);
  BOOL RemoveAllListenerFromItem(HWIN hWin);
  BOOL copyUserEventListenerList(WsListenerVector* pList);
  BOOL SetUserEventMap(WsListenerVector* pList);

  // ---- Input (through the hooked key listener) ----
  BOOL ListKeyPressed(WmState* pState, const WmEvent& event);
  BOOL ListKeyReleased(WmState* pState, const WmEvent& event);

  // ---- Drawing (CWsWheelListDraw.cpp) ----
  // The wheel-area background for the current state, loaded from the wheel
  // list file (the caller frees it); null on failure.
  WmBitmap* LoadWheelBg();
  BOOL SetSlideText(HFNT hFont, COLOR color, HGC hGC);
  BOOL ControllSlideTimer();
  BOOL NeedTextSlideTimer();
  BOOL InitTitleSlideTimer();

  // ---- Read-outs for the tests and the flat functions ----
  int GetTopItem() const { return m_iTopItem; }
  int GetBottomItem() const { return m_iBottomItem; }
  int GetMaxTabCount() const { return m_maxTabCount; }
  const WmRect& GetTitleTextRect() const { return m_rcTitleText; }
  const WmRect& GetTouchFolderRect(int i) const { return m_rcTouchFolder[i]; }
  const WmRect& GetTouchTabRect(int i) const { return m_rcTouchTab[i]; }
  const WmRect& GetTouchLeftArrowRect() const { return m_rcTouchLeftArrow; }
  HTEXT GetTitleTextHandle(int posItem) const {
    return posItem >= 0 && posItem < MAX_WHEELLIST_ITEM ? m_hText[posItem] : -1;
  }
  CWsTimerAdaptor* GetSlideTimer() const { return m_hTitleSlideTimerAdaptor; }

 protected:
  BOOL Initialize(const WmRect& rect, INT32 style, WsListenerVector* pWinListeners);
  BOOL Resize();
  // Stores the page's title in slot `pos` and makes its text object.
  BOOL StoreTitle(int pos, const MCHAR* mszTitle, const char* who);
  void ClearSlot(int pos);
  // The whole AddItem / InsertItem sequence after the type check.
  BOOL PutItem(int pos, const MCHAR* mszTitle, HWIN hWin, BOOL bInsert);
  // Next and previous with the visible window of folders and tabs.
  void TurnPrevious(BOOL bFollowWindow);
  void TurnNext(BOOL bFollowWindow);
  BOOL SetBottomItemAndTopItem();
  // The notification and the steps that show a turn; FALSE when the
  // wheel list was destroyed by the application's listener.
  enum class TurnOrder { Key, Touch, Flick };
  BOOL NotifyAndShowTurn(TurnOrder order, int effectStatus);
  void ApplyShowStates();
  // The window that takes a page's listeners (a menu's list window).
  HWIN ListenerTarget(HWIN hWin, BOOL bRemoving);
  BOOL IsWindowedStyle(BOOL bWithNone) const;
  BOOL IsTouch() const;
  WmBitmap* LoadWheelListBitmap(INT32 index) const;
  static WmBitmap* LoadSpinBitmap(INT32 index);
  static void FreeBitmap(WmBitmap*& p);
  BOOL DrawNormalStyle();
  BOOL DrawUserSettingStyle();
  BOOL DrawFolderIconStyle();
  // The part of `pbm` under m_rcTitleText at (0, 0) of a GC on that rect.
  void DrawBgUnderTitle(HGC hGC, const WmBitmap* pbm);
  // Clears a GC on m_rcTitleText to the window colour and lays the wheel
  // background (the application's or the resource one) under the title.
  void ClearTitleArea(HGC hGC);
  // One slide step of the current page's title in hGC (a GC on
  // m_rcTitleText, its background drawn): the title moves on, the slide
  // timer restarts, the GC is shown, then deleted.
  void StepTitleText(HGC hGC);
  // The start of a slide step: a timer that is not this list's own is
  // reported (as `who`) and ignored; with no title to slide the timer
  // goes. A GC on m_rcTitleText, or -1 when there is no step.
  HGC BeginSlideStep(CWsTimerAdaptor* pAdaptor, const char* who);

  BOOL m_bLeftKeyPressed;
  BOOL m_bRightKeyPressed;
  int m_itemCount;
  int m_iSelectedItem;
  HWIN m_hWinList[MAX_WHEELLIST_ITEM];
  MCHAR m_mszTitle[MAX_WHEELLIST_ITEM][MAX_WHEELLIST_TEXT_LENGTH];
  HFNT m_titleTextFont[WHEELLIST_STATE_END];
  COLOR m_titleTextColor[WHEELLIST_STATE_END];
  BOOL m_bTitleOutLineFont[WHEELLIST_STATE_END];
  COLOR m_titleTextOutLineColor[WHEELLIST_STATE_END];
  WmBitmap* m_bmFocusFolder[WHEELLIST_FOLDER_ICON_NUM_MAX];
  WmBitmap* m_bmNonFocusFolder[WHEELLIST_FOLDER_ICON_NUM_MAX];
  WmRect m_rcUserTextTitle[MAX_WHEELLIST_ITEM];
  WsWheelListArrowStyle m_leftArrow;
  WsWheelListArrowStyle m_rightArrow;
  WsListenerVector* m_pUserEventListeners;
  int m_iTopItem;
  int m_iBottomItem;
  BOOL m_bDrawArrow;
  HTEXT m_hText[MAX_WHEELLIST_ITEM];
  WmRect m_rcTitleText;
  int m_nWheelAreaHeight;
  WmBitmap* m_pbmWheelBg;
  WmBitmap* m_pbmLeftArrow[WHEELLIST_STATE_END];
  WmBitmap* m_pbmRightArrow[WHEELLIST_STATE_END];
  WmBitmap* m_pbmIcon[MAX_WHEELLIST_ITEM];
  CWsTimerAdaptor* m_hTitleSlideTimerAdaptor;
  BOOL m_bDisplayTitle;
  int m_maxTabCount;
  int m_titlePosition;
  UINT16 m_tabAlign;
  COLOR32 m_colorTabItemReplacementColor[WHEELLIST_STATE_END];
  int m_opacityTabItem[WHEELLIST_STATE_END];
  BOOL m_bUserWheelBg;
  WmBitmap* m_pbmUserWheelBg;
  BOOL m_bUserArrow;
  WmBitmap* m_pbmUserLeftArrow[WHEELLIST_STATE_END];
  WmBitmap* m_pbmUserRightArrow[WHEELLIST_STATE_END];
  WmPoint m_ptUserLeftArrow[WHEELLIST_STATE_END];
  WmPoint m_ptUserRightArrow[WHEELLIST_STATE_END];
  WmRect m_rcTouchLeftArrow;
  WmRect m_rcTouchRightArrow;
  WmRect m_rcTouchTab[WHEELLIST_SHOW_TAB_COUNT_MAX];
  WmRect m_rcTouchFolder[WHEELLIST_SHOW_ITEM_COUNT_MAX];
  CWsWheelKeyListener* m_KeyListener;
  // Storage of the application's copied listeners (m_pUserEventListeners
  // points here while there are some).
  WsListenerVector m_userListenerStore;
};
