// The views of the extended list.
//
// CWsListExBaseView is a mix-in that holds what the flat and the tree
// extended-list views share: the view style set (WsListCtrlViewStyleSet)
// that the item drawing of CWsListExItem reads (focus colours and opacity,
// disabled text colours, style-box and icon tints, outline fonts, bitmap
// alignment and border, the zoom interval, text sliding, the text-swap
// cells, focus-item widths and fonts, focus background bitmap, number-box
// digits and tree icons), the sub-windows the items registered in the
// current draw pass, the zoom-applied flag and the sliding text.
//
// CWsListExView is the view of CWsListEx: the general list view
// (CWsListView) with the extended base, the key focus on sub-windows inside
// the focused item (left and right walk them, OK acts on a focused touch
// button), the zoomed focused item (after the zoom interval, on its own
// timer), the sliding text of the focused item (a 100 ms timer that
// repaints only the text's rectangle), the one-line item height and the
// cell hit test.
//
// "Orvel" task only. Relies on the general list view, the extended-list
// items and their formatter, the timer adaptor, the style sets, the NV
// manager (bitmap file names, theme colours), the resource manager's
// bitmaps and the LCD status of the device manager.
#pragma once

#include "CWsAnimation.h"
#include "CWsListExItem.h"
#include "CWsListView.h"

constexpr int LISTEX_VIEW_GRID_LINES = MAX_LISTEX_LINE;      // [line] of the per-cell grids
constexpr int LISTEX_VIEW_GRID_COLUMNS = MAX_LISTEX_COLUMN;  // [column]
constexpr int LISTEX_VIEW_ITEM_STATES = LISTEX_ITEMSTATE_MAX;
constexpr int LISTEX_VIEW_SUBWINDOWS = MAX_LISTEX_SUBWINDOW;  // sub-windows tracked per pass
constexpr int LISTEX_VIEW_NUMBER_BITMAPS = 12;                // number-box digit bitmaps per look
constexpr int LISTEX_VIEW_TREE_DEPTHS = MAX_LISTEX_DEPTH;     // depths with their own tree icons
constexpr int LISTEX_VIEW_SLIDE_INTERVAL = 100;  // ms between two steps of the sliding text

// Tree icons of one depth in m_pbmUserTree, and of the two common ones.
enum WsListExTreeIcon : INT32 {
  LISTEX_TREE_ICON_COLLAPSED = 0,
  LISTEX_TREE_ICON_EXPANDED = 1,
  LISTEX_TREE_ICON_LEAF = 2,
};

// The focused-background animation.
struct WsListItemAnimation {
  WsAniSceneEx* pScenes;  // the application's
  int sceneCount;
  int curIndex;
  BOOL bOn;
};

// The view style set; grids are [line 0..3][column 0..4], per-state arrays
// are indexed by WsListExItemState.
struct WsListCtrlViewStyleSet {
  COLOR m_focusItemBgColor;
  int m_focusItemBgOpacity;  // 0..100
  COLOR m_disabledNormalTextColor;
  COLOR m_disabledSelectedTextColor;
  COLOR32 m_styleBoxColor[LISTEX_VIEW_ITEM_STATES];
  int m_styleBoxOpacity[LISTEX_VIEW_ITEM_STATES];
  COLOR32 m_iconNormalReplacementColor[LISTEX_VIEW_GRID_LINES][LISTEX_VIEW_GRID_COLUMNS];
  int m_iconNormalOpacity[LISTEX_VIEW_GRID_LINES][LISTEX_VIEW_GRID_COLUMNS];
  COLOR32 m_iconSelectedReplacementColor[LISTEX_VIEW_GRID_LINES][LISTEX_VIEW_GRID_COLUMNS];
  int m_iconSelectedlOpacity[LISTEX_VIEW_GRID_LINES][LISTEX_VIEW_GRID_COLUMNS];
  COLOR32 m_iconDisabledNormalReplacementColor[LISTEX_VIEW_GRID_LINES][LISTEX_VIEW_GRID_COLUMNS];
  int m_iconDisabledNormalOpacity[LISTEX_VIEW_GRID_LINES][LISTEX_VIEW_GRID_COLUMNS];
  COLOR32 m_iconDisabledSelectedReplacementColor[LISTEX_VIEW_GRID_LINES][LISTEX_VIEW_GRID_COLUMNS];
  int m_iconDisabledSelectedOpacity[LISTEX_VIEW_GRID_LINES][LISTEX_VIEW_GRID_COLUMNS];
  BOOL m_bEnableTextColor;  // focus-item text colours in use
  COLOR m_fontOutLineColor;
  BOOL m_bOutLineFont;
  BOOL m_bBitmapBorder;  // frame around the bitmap of cell (0, 0)
  BOOL m_bItemCenterBitmap;
  int m_itemCenterBitmapLine;
  int m_itemCenterBitmapColumn;
  WmAlign m_bitmapHorizontalAlign;
  WmAlign m_bitmapVerticalAlign;
  WsListExAlignStyle m_styleBoxAlign;
  int m_zoomInterval;  // ms before the focused item zooms; 0 at once
  BOOL m_bTextSlideState;
  int m_swapSrcLine;
  int m_swapSrcColumn;
  int m_swapDestLine;
  int m_swapDestColumn;
  WsListItemAnimation m_itemAnimation;
  BOOL m_bFocusItemMoveState;  // kept, read by nothing
  BOOL m_bUseFocusItemColumnW;
  int m_focusItemColumnW[LISTEX_VIEW_GRID_LINES][LISTEX_VIEW_GRID_COLUMNS];
  BOOL m_bDrawFocusRect;
  BOOL m_bUseFocusItemFont;
  HFNT m_focusItemcolumnFont[LISTEX_VIEW_GRID_LINES][LISTEX_VIEW_GRID_COLUMNS];
  WmBitmap* m_pbmFocusItemBG;                                // the application's
  WmBitmap* m_pbmUnFocusNumber[LISTEX_VIEW_NUMBER_BITMAPS];  // owned
  WmBitmap* m_pbmFocusNumber[LISTEX_VIEW_NUMBER_BITMAPS];    // owned
  int m_treeBmpLine;  // the cell that shows the tree icon; -1 none
  int m_treeBmpColumn;
  WmBitmap* m_pbmTree[2];  // collapsed, expanded (owned by the tree view)
  WmBitmap* m_pbmUserTree[LISTEX_VIEW_TREE_DEPTHS][3];  // the application's
};

class CWsListExBaseView {
 public:
  // The initial settings for the list (its style bits, screen and style
  // set decide the zoom, the colours and the number digits).
  CWsListExBaseView(CWsListCtrl* pListCtrl, int itemCountInClientRect);
  virtual ~CWsListExBaseView();

  CWsListExBaseView(const CWsListExBaseView&) = delete;
  CWsListExBaseView& operator=(const CWsListExBaseView&) = delete;

  // ---- Settings (TRUE unless said otherwise) ----
  // Any of the three boxes; LISTEX_ALIGN_LEFT or LISTEX_ALIGN_RIGHT must be
  // in align, else FALSE; another box is a REQUIRE report.
  BOOL SetStyleBoxAlign(WsListExStyleBox styleBox, WsListExAlignStyle align);
  BOOL GetStyleBoxAlign(WsListExStyleBox styleBox, WsListExAlignStyle* pAlign);
  // A positive interval switches the applied zoom off.
  BOOL SetZoomInterval(int interval);
  // Null switches the focus fonts (widths) off.
  BOOL SetFocusItemColumnFont(HFNT font[][5]);
  BOOL SetFocusItemColumnWidth(int columnW[][5]);
  BOOL SetFocusRectDrawState(BOOL bDraw);
  BOOL SetFocusItemBgColor(COLOR color);
  COLOR GetFocusItemBgColor() const { return m_styleSetInfo.m_focusItemBgColor; }
  BOOL SetFocusItemBgBitmap(WmBitmap* pBitmap);
  BOOL SetFocusItemTextColorEnable(BOOL bEnable);
  BOOL SetBitmapBorder(BOOL bBorder);
  BOOL EnableOutLineFont(BOOL bEnable);
  BOOL SetOutLineFontColor(COLOR color);
  BOOL SetItemHeightCenterBitmap(int line, int column, BOOL bCenter);
  // n <= 100, else a REQUIRE report and FALSE.
  BOOL SetFocusItemBgOpacity(int opacity);
  BOOL SetDisabledTextColor(BOOL bFocusState, COLOR color);
  // WM_ALIGN_LEFT, _CENTER or _RIGHT; else FALSE.
  BOOL SetBimapHorizontalAlignment(WmAlign align);
  // WM_ALIGN_TOP, _MIDDLE or _BOTTOM; else FALSE.
  BOOL SetBitmapVerticalAlignment(WmAlign align);
  BOOL SetIconReplacementColor(WsListExItemState itemState, COLOR32 color[][5], int opacity[][5]);
  BOOL SetStyleBoxReplacementColor(WsListExItemState itemState, COLOR32 color, int opacity);
  // Lines 0..3 and columns 0..4, else FALSE.
  BOOL SetTextSwapColumnInfo(int srcLine, int srcColumn, int destLine, int destColumn);
  BOOL SetFocusItemBgAnimation(WsAniSceneEx* pScenes, int sceneCount);
  BOOL SetFocusItemMoveState(BOOL bState);
  BOOL SetItemCountInClientRect(int n);
  int GetItemCountInClientRect() const { return m_itemCountInClientRect; }
  BOOL SetTextSlideState(BOOL bSlide);
  // The first free one of the 40 slots; FALSE for -1 or when all are used.
  BOOL AddSubWin(HWIN hSubWin);
  // The style-set colours for the list's screen and style set.
  BOOL InitStyleSetColor(CWsListCtrl* pListCtrl);

  // ---- State the item drawing and the tests read ----
  WsListCtrlViewStyleSet& GetStyleSetInfo() { return m_styleSetInfo; }
  const WsListCtrlViewStyleSet& GetStyleSetInfo() const { return m_styleSetInfo; }
  BOOL IsZoomApplied() const { return m_bZoomApply; }
  void SetZoomApply(BOOL b) { m_bZoomApply = b; }
  HTEXT GetSlideText() const { return m_hSlideText; }
  HWIN GetSubWin(int k) const {
    return k >= 0 && k < LISTEX_VIEW_SUBWINDOWS ? m_hSubWin[k] : (HWIN)-1;
  }
  BOOL IsStyleBoxTouchPressedState() const { return m_bStyleBoxTouchPressed; }

 protected:
  // Hides every registered sub-window that still exists and empties the
  // slots (start of a draw pass).
  void HideSubWindows();
  // Sets the sliding text back to its start and forgets it.
  void ResetSlideText();
  // The slide cell's text object of an item when it slides now (its
  // action is on); -1 otherwise.
  static HTEXT FindSlidingText(CWsListExItem* pItem);
  // The focused item's sliding text, shared by the list and the tree view
  // (`who` names the view in the traces). Before a draw pass the running
  // timer goes, and the text is set back when it is no longer the focused
  // item's.
  void DropSlideTimer(CWsTimerAdaptor** ppTimer, CWsListExItem* pFocused);
  // hText slides from now on, stepped by the view's timer (made on first
  // use, one per list); FALSE when the timer cannot run.
  BOOL StartSlideTimer(CWsListView& view, HTEXT hText, CWsTimerAdaptor** ppTimer, const char* who);
  // One step at the timer's expiry for the focused item drawn in rcItem
  // (drawn through a client or a window context): while the panel is on,
  // the text moves on and its cell is shown again, or the slide stops when
  // the list lost its focus or an effect runs; then the timer runs again.
  BOOL StepSlideText(CWsListView& view, CWsListExItem* pItem, const WmRect& rcItem, BOOL bClientGC,
                     CWsTimerAdaptor** ppTimer, const char* who);
  // Client height divided by the item count in the client area (the scale
  // and sub-menu rules of the change-scale style).
  int CalcOneLineItemHeight(CWsListCtrl* pListCtrl) const;
  // The two digit sets of a number list from the list bitmap file.
  void LoadNumberBitmaps(CWsListCtrl* pListCtrl);
  void FreeNumberBitmaps();

  WsListCtrlViewStyleSet m_styleSetInfo;
  HWIN m_hSubWin[LISTEX_VIEW_SUBWINDOWS];  // -1 empty
  int m_maxLineCountInClientRect;
  int m_itemCountInClientRect;
  BOOL m_bZoomApply;
  BOOL m_bIsFocusedBgAnimating;
  HTEXT m_hSlideText;  // -1 none
  BOOL m_bStyleBoxTouchPressed;
};

class CWsListExView : public CWsListView, public CWsListExBaseView {
 public:
  // Null for a null list.
  static CWsListExView* Create(CWsListCtrl* pListCtrl, int itemCountInClientRect);

  CWsListExView(CWsListCtrl* pListCtrl, int itemCountInClientRect);
  ~CWsListExView() override;

  // ---- Overrides, in slot order ----
  BOOL Notify(WmState* pState, const WmEvent& event) override;
  BOOL KeyPressed(WmState* pState, const WmEvent& event) override;
  BOOL KeyReleased(WmState* pState, const WmEvent& event) override;
  BOOL FocusIn(WmState* pState, const WmEvent& event) override;
  BOOL FocusOut(WmState* pState, const WmEvent& event) override;
  BOOL TouchUIActivated(WmState* pState, const WmEvent& event) override;
  BOOL SubWinKeyPressed(WmState* pState, const WmEvent& event) override;
  BOOL DrawItemDivisionLine(HGC hGC, BOOL state, WmRect rect) override;
  BOOL StopItemEffectTimer() override;
  BOOL SetPrevDrawing(HGC hGC) override;
  BOOL SetAfterDrawing(HGC hGC) override;
  BOOL ProcTouchPressedItem(WmState* pState, const WmEvent& event) override;
  void OnTimer(CWsTimerAdaptor* pAdaptor) override;
  BOOL OperateLeft(WmState* pState, const WmEvent& event) override;
  BOOL OperateRight(WmState* pState, const WmEvent& event) override;
  // The general view's height query, answered by GetItemHeight(idx, ...).
  int GetItemHeight(CWsListItemPos pos, BOOL bFocused) override;

  // ---- New operations ----
  virtual BOOL SlideText();
  virtual BOOL ZoomItem();
  // The item's height, or its zoomed height for the focused item of a
  // zoomed-item list on a key-only screen; 0 without an item.
  virtual int GetItemHeight(int idx, BOOL bFocused);
  virtual BOOL ZoomTimerCallback();
  virtual BOOL TextSlideTimerCallback();

  // ---- Queries ----
  BOOL GetItemRect(WmRect* pRect, int idx);
  int GetOneLineItemHeight();
  BOOL GetTouchPressedItemLineAndColumn(int x, int y, int* pLine, int* pColumn);
  BOOL SetTopResetPos(int idx);
  BOOL SetBottomResetPos(int idx);
  int GetTopResetPos() const { return m_idxTopResetItem; }
  int GetBottomResetPos() const { return m_idxBottomResetItem; }
  // idx less the first drawn index when that is 0..29, else -1.
  int GetPosIndexInClientRect(int idx);
  BOOL IsStyleBoxTouchPressed(int x, int y, int idx);

  CWsTimerAdaptor* GetSlideTimer() const { return m_pSlideTimer; }
  CWsTimerAdaptor* GetZoomTimer() const { return m_pZoomTimer; }

 protected:
  // The focused CWsListExItem, or null.
  CWsListExItem* FocusedExItem(int* pIdx);
  // The recorded rectangle of a drawn item; FALSE when it is not drawn.
  BOOL FindDrawnRect(int idx, WmRect* pRect);
  // The window of the list's focused sub-window when it is a live touch
  // button; null otherwise.
  VEZU::CWmWindow* FocusedSubWindow();
  // Takes the key focus away from a focused sub-window.
  void ClearSubWindowFocus();
  // Passes an OK key event to the focused sub-window's first listener
  // (the button acts); FALSE when there is none.
  BOOL PassKeyToSubWindow(WmState* pState, const WmEvent& event, BOOL* pHandled);
  // One frame with the zoom applied.
  void DrawAndShowZoomed();
  BOOL MoveSubWindowFocus(BOOL bNext);
  void DeleteEffectTimers();
  BOOL HoldsFocusForEffects();

  CWsTimerAdaptor* m_pSlideTimer;
  CWsTimerAdaptor* m_pZoomTimer;
};
