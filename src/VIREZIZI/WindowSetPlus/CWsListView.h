// CWsListView: the general view of the list framework. It decides which
// items of its list model (CWsListCtrl) are visible and where, draws them
// into the list window with the empty-list text, the division lines and
// the scroll bar, and moves the focus and scrolls: navigation keys with
// wrapping at the list ends, side-key paging, check and radio toggling,
// key repeat, touch drags, flicks and the overscroll (tension) effect.
//
// The layout is the item to start drawing from with its vertical offset
// (<= 0, a negative offset hides the top of that item); every draw pass
// records up to LISTVIEW_MAX_DRAWN_ITEMS drawn items with their rectangles,
// and hit tests, paging and the scroll position come from these records.
// The general view addresses items by list index (CWsListItemPos::m_iItem);
// the extended, tree and custom views derive from it and override single
// operations.
//
// "Orvel" task only. Relies on the list model, the timer adaptor, the
// flick animation and the tension effect, the scroll bar, the graphics
// engine (contexts, texts, bitmaps), the style sets and the sound service.
#pragma once

#include "CWsListCtrl.h"
#include "CWsListItemPos.h"
#include "CWsListViewInterface.h"
#include "CWsTimerAdaptor.h"
#include "graphics/WmTextObj.h"

class CWsFlickAnimation;

// List style bits the view reads besides those of the model.
constexpr INT32 LISTEX_STYLE_ZOOMED_ITEM = 0x40;
constexpr INT32 LISTEX_STYLE_TREE_ITEM = 0x80;
constexpr INT32 LISTEX_STYLE_BITMAP_BG = 0x2000;
constexpr INT32 LISTEX_STYLE_RESET_STARTPOS = 0x4000;
constexpr INT32 LISTEX_STYLE_MENU = 0x10000;
constexpr INT32 LISTEX_STYLE_CONFIRM_SOUND = 0x80000;

constexpr int LISTVIEW_MAX_DRAWN_ITEMS = 30;      // drawn and recorded in one pass
constexpr int LISTVIEW_LONG_KEY_INTERVAL = 90;    // key repeat, ms
constexpr int LISTVIEW_FLICK_INTERVAL = 10;       // flick and page-scroll step, ms
constexpr int LISTVIEW_MOVE_THRESHOLD = 10;       // pixels before a drag scrolls
constexpr int LISTVIEW_BITMAP_CACHE_ITEMS = 16;   // items whose pictures may stay cached
constexpr int LISTVIEW_SCROLL_END_MARGIN = 10;    // block-loaded bar away from the end
constexpr int LISTVIEW_BLANK_TEXT_STRING = 1394;  // system string of an empty list
constexpr int LISTVIEW_EMPTY_BITMAP_INDEX = 31;   // empty-list picture of the key-only look
constexpr int LISTVIEW_TAP_SOUND = 46;            // sound effect of a tap on a vibration list
constexpr int LISTVIEW_KEY_SOUND_ITEM = 5;        // key-sound class of a number key on an item
constexpr int LISTVIEW_KEY_SOUND_NONE = 7;        // ... on no enabled item
constexpr int LISTVIEW_KEY_SOUND_GENERAL = 24;    // the general key-sound class
constexpr int LISTVIEW_NUMBER_KEY_TYPES = 12;     // number-pad key types 0 .. 11

// Direction of a touch scroll: MOVE_UP moves the content up (later items
// come in), MOVE_DOWN the other way.
enum WsListCtrlTouchMoveDirection : INT32 {
  MOVE_NONE = 0,
  MOVE_UP = 1,
  MOVE_DOWN = 2,
};

// The running drag, flick or page scroll.
struct WsListCtrlScrollEffectInfo {
  BOOL bEndEffect;  // the running scroll effect has finished
  int prevY;        // last touch y of a drag, 0 none
  int effectH;      // distance of the current step
  int totalH;       // distance left in a flick or page scroll
  int moveH;        // signed direction and size; negative scrolls towards later items
  BOOL bTension;    // the effect may end in an overscroll
};

// One drawn item of the last pass.
struct LISTIEM_DRAWN_INFO {
  CWsListItemPos posItem;  // m_iItem -1 when the record is empty
  WmRect m_rcItemRegion;
};

class CWsListView : public CWsListViewInterface, public CWsTimerSubscription {
  // The extended views' shared sliding text reads the view's focus, styles
  // and touch state.
  friend class CWsListExBaseView;

 public:
  explicit CWsListView(CWsListCtrl* pListCtrl);
  ~CWsListView() override;

  CWsListView(const CWsListView&) = delete;
  CWsListView& operator=(const CWsListView&) = delete;

  // ---- CWsListViewInterface ----
  BOOL Draw(WmState* pState, const WmEvent& event) override;
  BOOL Notify(WmState* pState, const WmEvent& event) override;
  BOOL Show(WmState* pState, const WmEvent& event) override;
  BOOL Resize(WmState* pState, const WmEvent& event) override;
  BOOL Rotate(WmState* pState, const WmEvent& event) override;
  BOOL Expose(WmState* pState, const WmEvent& event) override;
  BOOL Hide(WmState* pState, const WmEvent& event) override;
  BOOL Refresh(WmState* pState, const WmEvent& event) override;
  BOOL KeyPressed(WmState* pState, const WmEvent& event) override;
  BOOL KeyReleased(WmState* pState, const WmEvent& event) override;
  BOOL KeyLongPressed(WmState* pState, const WmEvent& event) override;
  BOOL FocusIn(WmState* pState, const WmEvent& event) override;
  BOOL FocusOut(WmState* pState, const WmEvent& event) override;
  BOOL TouchIndicated(WmState* pState, const WmEvent& event) override;
  BOOL TouchPressed(WmState* pState, const WmEvent& event) override;
  BOOL TouchUIActivated(WmState* pState, const WmEvent& event) override;
  BOOL TouchMoved(WmState* pState, const WmEvent& event) override;
  BOOL TouchReleased(WmState* pState, const WmEvent& event) override;
  BOOL TouchLongPressed(WmState* pState, const WmEvent& event) override;
  BOOL TouchDoublePressed(WmState* pState, const WmEvent& event) override;
  BOOL TouchFocusIn(WmState* pState, const WmEvent& event) override;
  BOOL TouchFocusOut(WmState* pState, const WmEvent& event) override;
  BOOL TouchFlicked(WmState* pState, const WmEvent& event) override;
  BOOL TouchFlickHeld(WmState* pState, const WmEvent& event) override;
  BOOL TouchDragged(WmState* pState, const WmEvent& event) override;
  BOOL TouchDropped(WmState* pState, const WmEvent& event) override;
  BOOL SubWinKeyPressed(WmState* pState, const WmEvent& event) override;
  BOOL SubWinKeyLongPressed(WmState* pState, const WmEvent& event) override;
  BOOL SubWinKeyReleased(WmState* pState, const WmEvent& event) override;

  // ---- The view's own operations (derived views override them) ----
  // List index of the first drawn-item record whose rectangle holds the
  // point (edges inclusive); -1 none.
  virtual int GetTouchPressedItemIndex(int x, int y);
  virtual BOOL DrawBackground(HGC hGC);
  virtual BOOL DrawEmptyItem(HGC hGC);
  virtual BOOL DrawItemDivisionLine(HGC hGC, BOOL state, WmRect rect);
  virtual int GetScrollPos();
  virtual BOOL StopItemEffectTimer();
  virtual BOOL SetPrevDrawing(HGC hGC);
  virtual BOOL SetAfterDrawing(HGC hGC);
  virtual BOOL ProcTouchPressedItem(WmState* pState, const WmEvent& event);
  // One draw pass into a new window context.
  virtual BOOL Draw();
  virtual BOOL DrawItem(HGC hGC, CWsListItemPos pos, WsListItemState state, WmRect& rect,
                        int nNumber);
  void OnTimer(CWsTimerAdaptor* pAdaptor) override;
  virtual BOOL OperateUp(WmState* pState, const WmEvent& event);
  virtual BOOL OperateDown(WmState* pState, const WmEvent& event);
  virtual BOOL OperateSideUp(WmState* pState, const WmEvent& event);
  virtual BOOL OperateSideDown(WmState* pState, const WmEvent& event);
  virtual BOOL OperateOK(WmState* pState, const WmEvent& event);
  virtual BOOL OperateToggleCheckBox(WmState* pState, const WmEvent& event);
  virtual BOOL OperateFlick(WmState* pState, const WmEvent& event);
  virtual BOOL OperateMoveUp(int effectH, BOOL bTension);
  virtual BOOL OperateMoveDown(int effectH, BOOL bTension);
  virtual BOOL OperateLeft(WmState* pState, const WmEvent& event);
  virtual BOOL OperateRight(WmState* pState, const WmEvent& event);
  virtual BOOL OperateTouchTap(WmState* pState, const WmEvent& event);
  virtual BOOL OperateScrollPage(BOOL bPageUp);
  virtual CWsListItemInterface* GetItem(CWsListItemPos pos);
  virtual BOOL GetFocusedItem(CWsListItemPos& pos);
  virtual BOOL SetFocusedItem(CWsListItemPos pos);
  virtual BOOL IsFocusedItem(CWsListItemPos pos);
  virtual BOOL ResetFocusedItem();
  virtual int GetItemHeight(CWsListItemPos pos, BOOL bFocused);
  virtual BOOL GetNextVisibleItem(CWsListItemPos pos, CWsListItemPos& out, BOOL bCheckFocusable,
                                  BOOL bTongdori);
  virtual BOOL GetPrevVisibleItem(CWsListItemPos pos, CWsListItemPos& out, BOOL bCheckFocusable,
                                  BOOL bTongdori);
  virtual BOOL GetLastVisibleItem(CWsListItemPos& out);
  virtual BOOL GetFirstVisibleItem(CWsListItemPos& out);
  virtual BOOL CanDrawAllItems();
  virtual BOOL TouchFlickTimerCallback();
  virtual BOOL LongKeyPressTimerCallback();

  // ---- Setters and getters ----
  BOOL SetBlankText(const MCHAR* pText);
  BOOL SetBgBitmap(WmBitmap* pBitmap);
  BOOL SetVibrationState(BOOL b);
  BOOL SetLongKeyInterval(int ms);
  BOOL SetScrollBarDrawState(BOOL b);
  BOOL SetTensionEffectEnable(BOOL b);
  BOOL SetTouchExecuteState(BOOL b);
  BOOL GetTouchExecuteState() const { return m_bTouchExecute; }
  BOOL GetTouchMoveScrollState() const { return m_bScrollMove; }
  BOOL ShowItemDivisionLine(BOOL bShow);
  BOOL IsShownItemDivisionLine() const { return m_bShowItemDivisionLine; }
  // Also switches the line on.
  BOOL SetItemDivisionLineColor(COLOR color);
  COLOR GetItemDivisionLineColor();
  int GetFirstDrawnItem() const { return m_posStartDrawnItem.m_iItem; }
  int GetLastDrawnItem() const { return m_posEndDrawnItem.m_iItem; }
  int GetMaxItemCountInClientRect() const { return m_cntDrawnItems; }
  // Empty list: 0 or less; else 0 <= idx < count. Offset 0.
  BOOL SetStartItem2Draw(int idx);

  // ---- Layout state (also for tests) ----
  CWsListCtrl* GetListCtrl() const { return m_pListCtrl; }
  int GetStartItem2Draw() const { return m_posStartItem2Draw.m_iItem; }
  int GetStartYPos2Draw() const { return m_startYPos2Draw; }
  BOOL IsEndDrawnItemFullyDrawn() const { return m_bIsEndDrawnItemFullyDrawn; }
  const LISTIEM_DRAWN_INFO& GetDrawnInfo(int k) const { return m_posDrawnItems[k]; }
  int GetLongKeyInterval() const { return m_longKeyInterval; }
  BOOL IsEffectRunning() const { return m_bEffectRunning; }
  BOOL IsTouchPressed() const { return m_bTouchPressed; }
  WsListCtrlTouchMoveDirection GetTouchMoveDirection() const { return m_touchMoveDirection; }
  const WsListCtrlScrollEffectInfo& GetScrollEffectInfo() const { return m_scrollEffect; }
  CWsTimerAdaptor* GetFlickTimer() const { return m_pTouchFlickScrollTimer; }
  CWsTimerAdaptor* GetLongKeyTimer() const { return m_pLongKeyPressTimer; }
  CWsFlickAnimation* GetFlickAnimation() const { return m_pflickAnimation; }

  // ---- Layout operations ----
  // Makes pos the last, fully visible item. FALSE for a negative index.
  BOOL AdjustLayoutForEndItem2Draw(CWsListItemPos pos);
  // TRUE when the items from the start item up to pos fit the client height.
  // (The tree view compares places in its visible order.)
  virtual BOOL CanDrawItem(CWsListItemPos pos);
  BOOL GetStartItem2DrawToMoveUp(int moveHeight);
  BOOL GetStartItem2DrawToMoveDown(int moveHeight);
  BOOL AdjustLayoutForSideDown(CWsListItemPos posStart);
  BOOL AdjustLayoutForCenterFocus(int idx);
  BOOL IsDisplayedAtEndPosition();
  BOOL IsDisplayedAtStartPosition();
  void MaintainBitmapCacheItemCount(int idx);
  BOOL InitializeStyleSetColor();
  // Stops both timers and, on touch screens, releases the scroll bar and
  // resets the tension state.
  BOOL Resize();

 protected:
  // Draws the item at pos from rect.y across the client width, then its
  // division line; rect.h becomes the item's height. bTrimBitmapCache makes
  // items far from this one drop their cached pictures first. FALSE (with
  // a trace) without a list, below the client area, for a missing item or
  // when the item or its line fails to draw.
  BOOL DrawOneItem(HGC hGC, CWsListItemPos pos, WsListItemState state, WmRect& rect, int nNumber,
                   BOOL bTrimBitmapCache);

  // ---- Navigation steps (CWsListViewNavigation.cpp) ----
  // The position a key move starts from: the focused item, or the first
  // (bUp) or last drawn item without the focus UI or with NOFOCUS.
  BOOL GetCurrentKeyPos(BOOL bUp, CWsListItemPos& pos);
  // Runs the operation of a view key (up, down, left, right, enter, side
  // up, side down; the wheel moves like up and down) and returns its
  // result; *pKnown is FALSE for any other key, which does nothing.
  BOOL OperateKey(WmState* pState, const WmEvent& event, BOOL* pKnown);
  BOOL GoLastItemForTongdori(WmState* pState, const WmEvent& event, CWsListItemPos posCur);
  BOOL GoFirstItemForTongdori(WmState* pState, const WmEvent& event, CWsListItemPos posCur);
  // A flick towards the top (bUp) or the end by a third of the client height.
  BOOL StartSyntheticFlick(WmState* pState, const WmEvent& event, BOOL bUp);
  // A touch move of the list by effectH towards its end (bUp) or its top;
  // at that end the tension effect (with bTension) or a plain redraw.
  BOOL OperateMove(BOOL bUp, int effectH, BOOL bTension);
  BOOL StartTension(int effectH);
  BOOL TouchScrollEffect();
  void EndOverscroll();
  void EndFlick();
  BOOL StartFlickTimer();
  void FadeOutScroll();
  void ShowScrollWithFadeIn();
  void ReleaseScrollBarForTension();
  BOOL SetKeySound(BOOL bFocus);
  BOOL DeleteTimers();
  // Draws the list and puts it on the display.
  void DrawAndShow();
  // The window DrawAndShow draws: the list, or the nearest window beneath
  // it that clears all of itself when the list's own clear leaves pixels
  // beneath showing through.
  HWIN RedrawRoot() const;
  BOOL IsFocusUIOn() const;
  BOOL IsListFocusWindow();
  BOOL HasStyle(INT32 bits) const;
  BOOL IsWindowAlive() const;
  int ClientHeight() const;
  WmRect ClientRect() const;
  BOOL NotifyList(UINT16 code, int param1, int param2, int* pParam3);

  BOOL DrawEmptyItemForTouch(HGC hGC);
  BOOL DrawEmptyItemForNormal(HGC hGC);
  void ReadTensionBackground();
  void UpdateScrollBar(int yEnd);
  COLOR StyleColorTo16(COLOR32 c) const;

  CWsListCtrl* m_pListCtrl;
  CWsTimerAdaptor* m_pTouchFlickScrollTimer;
  CWsTimerAdaptor* m_pLongKeyPressTimer;
  WmBitmap* m_pbmBG;
  WmBitmap* m_pbmAlphaBlending;
  HTEXT m_hBlankText;
  int m_keyCode;
  int m_longKeyInterval;
  BOOL m_bDrawScrollBar;
  BOOL m_bShowItemDivisionLine;
  COLOR m_colorDivisionLine;
  BOOL m_bVibration;
  BOOL m_bEnableTensionEffect;
  WsListCtrlScrollEffectInfo m_scrollEffect;
  WsListCtrlTouchMoveDirection m_touchMoveDirection;
  BOOL m_bScrollMove;
  BOOL m_bTouchExecute;
  BOOL m_bTouchPressed;
  LISTIEM_DRAWN_INFO m_posDrawnItems[LISTVIEW_MAX_DRAWN_ITEMS];
  BOOL m_bEffectRunning;
  int m_itemYPos2Draw;
  int m_startYPos2Draw;
  BOOL m_bIsEndDrawnItemFullyDrawn;
  CWsListItemPos m_posEndDrawnItem;
  CWsListItemPos m_posStartDrawnItem;
  CWsListItemPos m_posStartItem2Draw;
  int m_cntDrawnItems;
  int m_idxTopResetItem;
  int m_idxBottomResetItem;
  CWsFlickAnimation* m_pflickAnimation;
  int m_nBitmapCacheFirstItemIdx;
  int m_nBitmapCacheMaxItemCnt;
};
