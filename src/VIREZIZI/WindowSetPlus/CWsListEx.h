// CWsListEx: the extended list widget (window type WINDOW_LISTEX, class
// name "CWsListEx"), the list applications, menus, combo boxes and editor
// popups use for rich items. It is the list model (CWsListCtrl) holding
// CWsListExItem items, with one default item formatter that every new item
// copies and one CWsListExView that draws, scrolls and handles keys and
// touch. Per-item operations address a loaded item by its list index and
// answer FALSE (null, -1) when the index holds none; the default setters
// change the default formatter and, where noted, every present item (the
// loaded ones of a block-loaded list); the view setters are forwarded to
// the view and answer FALSE (0) without an extended-list view.
//
// "Orvel" task only. Relies on the list model, the extended-list items and
// formatter, the extended-list view, the touch button (sub-window key
// focus), the scroll bar, the style sets, the shape configuration and the
// resource manager's forms.
#pragma once

#include "CWsListCtrl.h"
#include "CWsListExItem.h"

class CWsListExView;
struct WsAniSceneEx;

// Debug code of the item construction messages.
constexpr int LISTEX_DEBUG_CODE = 184;

class CWsListEx : public CWsListCtrl {
 public:
  MEM_DECLARE_OPERATORS()
  // Refuses ZOOMED_ITEM with CHANGE_SCALE, NOFOCUS or DISPLAY_TEXT_ALL, and
  // CENTER_FOCUS with NOFOCUS; any failure destroys the window and answers
  // null.
  static CWsListEx* Create(HWIN hWinParent, int listExStyle, int itemCountInClientRect, int rectX,
                           int rectY, int rectW, int rectH,
                           WsListenerVector* pWinListeners = nullptr);
  // Rectangle from the window form, item layout from form itemFormData.
  static CWsListEx* CreateForm(HWIN hWinParent, int listExStyle, int itemCountInClientRect,
                               int colCntLine0, int colCntLine1, int colCntLine2, int colCntLine3,
                               int did, int form, int item, int itemFormData,
                               WsListenerVector* pWinListeners = nullptr);
  // True for the style combinations Create refuses.
  static BOOL IsUnsupportedStyle(int listExStyle);

  CWsListEx(HWIN hParent, int style, const WmRect& rect);
  // Deletes the view; the model's end frees the items.
  ~CWsListEx() override;

  BOOL SetDynamicColumnForm(int colCntLine0, int colCntLine1, int colCntLine2, int colCntLine3,
                            int itemFormData);

  // ---- Items ----
  BOOL AddItem(MCHAR* text[][MAX_LISTEX_COLUMN], WmBitmap* pbmNormal[][MAX_LISTEX_COLUMN],
               WmBitmap* pbmSelected[][MAX_LISTEX_COLUMN]);
  BOOL InsertItem(MCHAR* text[][MAX_LISTEX_COLUMN], WmBitmap* pbmNormal[][MAX_LISTEX_COLUMN],
                  WmBitmap* pbmSelected[][MAX_LISTEX_COLUMN], int idx);
  BOOL AddItemFixedStyle(MCHAR* text[][MAX_LISTEX_COLUMN], WmBitmap* pbmNormal[][MAX_LISTEX_COLUMN],
                         WmBitmap* pbmSelected[][MAX_LISTEX_COLUMN]);
  // Puts the item in front of the loaded window whatever idx says.
  BOOL InsertItemFixedStyle(MCHAR* text[][MAX_LISTEX_COLUMN],
                            WmBitmap* pbmNormal[][MAX_LISTEX_COLUMN],
                            WmBitmap* pbmSelected[][MAX_LISTEX_COLUMN], int idx);
  // The model's forms stay reachable.
  using CWsListCtrl::AddItem;
  using CWsListCtrl::AddItemFixedStyle;
  using CWsListCtrl::InsertItem;
  using CWsListCtrl::InsertItemFixedStyle;

  BOOL DeleteAllItem() override;
  BOOL SetFocusedItem(int idx) override;
  BOOL MoveFocusItem(WsListExKeyState keyState, int idx);
  // The item of a loaded index, null when it holds no extended-list item.
  CWsListExItem* GetListExItem(int idx);

  BOOL SetTextItem(MCHAR* pText, int line, int column, int index);
  MCHAR* GetItemText(int line, int column, int index);
  BOOL GetItemTextNCopy(MCHAR* buf, int textSize, int line, int column, int index);
  BOOL GetItemAllTextNCopy(MCHAR* buf, int textSize, int line, int column, int index);
  BOOL SetBitmapItem(WmBitmap* pBitmap, BOOL bFocusState, int line, int column, int index);
  WmBitmap* GetBitmapItem(int line, int column, int index);
  BOOL SetAppInfo(void* pAppInfo, int index);
  void* GetAppInfo(int index);
  BOOL SetDisplayItem(BOOL bDisplay, int index);
  BOOL GetItemDisplayed(int index);
  BOOL SetDisableShowState(BOOL bDisable, int index);
  BOOL GetDisableShowState(int index);
  BOOL SetWindow2Item(HWIN hSubWin, int line, int column, int index);
  HWIN GetSubWindow(int line, int column, int index);
  BOOL GetSubWindowItem(HWIN hSubWin, int line, int column, int* pIndex);
  BOOL SetFocusedSubWindow(HWIN hSubWin);
  HWIN GetFocusedSubWindow() const { return m_idFocusedSubWindow; }

  // ---- Per-item layout ----
  BOOL SetItemForm(int lineCount, int lineHeight, int zoomLineCount, int slideLine, int slideColumn,
                   int index);
  BOOL SetLineHeight(int lineHeight, int index);
  BOOL SetColumnWidth(int line, int* columnW, int index);
  BOOL GetColumnForm(HFNT fonts[][MAX_LISTEX_COLUMN], COLOR normal[][MAX_LISTEX_COLUMN],
                     COLOR selected[][MAX_LISTEX_COLUMN], int index);
  BOOL SetColumnForm(HFNT fonts[][MAX_LISTEX_COLUMN], COLOR normal[][MAX_LISTEX_COLUMN],
                     COLOR selected[][MAX_LISTEX_COLUMN], int index);
  BOOL SetTextAlignStyle(WsListExAlignStyle align[][MAX_LISTEX_COLUMN], int index);
  BOOL SetBitmapPos(WmPoint normal[][MAX_LISTEX_COLUMN], WmPoint selected[][MAX_LISTEX_COLUMN],
                    int index);
  BOOL SetItemBgBitmap(WsListExItemState state, WmBitmap* pBitmap, int index);
  BOOL SetStyleBoxDisplay(BOOL bDisplay, int index);
  BOOL SetZoomDisplayLine(int line, int index);
  BOOL SetFontMode(int line, int column, WsListExFontMode mode, int index);
  BOOL SetSubWindowPos(WmPoint pos[][MAX_LISTEX_COLUMN], int index);
  BOOL SetLeftMarginState(BOOL bLeftMargin, int index);
  BOOL SetTextSwap(BOOL bSwap, int index);

  // ---- Defaults (the default formatter; * also every present item) ----
  BOOL SetDefaultItemForm(int lineCount, int lineHeight, int zoomLineCount, int slideLine,
                          int slideColumn, int columnW[][MAX_LISTEX_COLUMN]);
  BOOL SetDefaultColumnForm(HFNT fonts[][MAX_LISTEX_COLUMN], COLOR normal[][MAX_LISTEX_COLUMN],
                            COLOR selected[][MAX_LISTEX_COLUMN]);  // *
  BOOL SetDefaultBitmapPos(WmPoint normal[][MAX_LISTEX_COLUMN],
                           WmPoint selected[][MAX_LISTEX_COLUMN]);               // *
  BOOL SetDefaultTextAlignStyle(WsListExAlignStyle align[][MAX_LISTEX_COLUMN]);  // *
  BOOL SetDefaultColumnWidth(int line, int* columnW);                            // *
  BOOL SetDefaultSubWindowPos(WmPoint pos[][MAX_LISTEX_COLUMN]);                 // *
  BOOL SetDefaultLeftMarginState(BOOL bLeftMargin);                              // *
  BOOL SetDefaultLineHeight(int lineHeight);                                     // *
  BOOL SetDefaultItemBgBitmap(WsListExItemState state, WmBitmap* pBitmap);
  BOOL SetMaxItemLineCnt(int n);
  BOOL SetDefaultIconReplacementColor(WsListExItemState state, COLOR32 colors[][MAX_LISTEX_COLUMN],
                                      int opacity[][MAX_LISTEX_COLUMN]);
  CWsListExItemFormatter& GetDefaultItemFormatter() { return m_defaultItemFormatter; }

  // ---- View settings (to the CWsListExView) ----
  CWsListExView* GetListExView() const;
  BOOL GetStart2Draw(int* pIdx);
  BOOL GetStartDrawnItem(int* pIdx);
  BOOL GetEndDrawnItem(int* pIdx);
  BOOL SetStartItem2Draw(int idx);
  BOOL GetItemRect(WmRect* pRect, int idx);
  BOOL SetItemCountInClientRect(int n);
  int GetMaxItemCntInClient();
  int GetOneLineItemHeight();
  BOOL GetTouchPressedItemIndex(int x, int y, int* pIndex);
  BOOL GetTouchPressedItemLineAndColumn(int x, int y, int* pLine, int* pColumn);
  BOOL GetTouchMoveScrollState();
  BOOL GetTouchExcuteState();
  BOOL SetTouchExcuteState(BOOL b);
  BOOL SetVibrationState(BOOL b);
  BOOL SetLongKeyInterval(int ms);
  BOOL SetTensionEffectEnable(BOOL b);
  BOOL SetScrollEffectTouchPressed(BOOL b);
  BOOL SetScrollBarDrawState(BOOL b);
  BOOL SetItemDivisionLine(BOOL b);
  // 0xF81F stands for the list's colour configuration 207.
  BOOL SetItemDivisionLineColor(COLOR color);
  BOOL SetBgBitmap(WmBitmap* pBitmap);
  BOOL SetBlankText(MCHAR* pText);
  BOOL SetTopResetPos(int idx);
  BOOL SetBottomResetPos(int idx);
  BOOL SetTextSlideState(BOOL b);
  BOOL SetFocusItemTextColorEnable(BOOL b);
  BOOL SetBitmapBorder(BOOL b);
  BOOL EnableOutLineFont(BOOL b);
  BOOL SetOutLineFontColor(COLOR color);
  BOOL SetItemHeightCenterBitmap(int line, int column, BOOL b);
  BOOL SetStyleBoxAlign(WsListExStyleBox box, WsListExAlignStyle align);
  BOOL GetStyleBoxAlign(WsListExStyleBox box, WsListExAlignStyle* pAlign);
  BOOL SetZoomInterval(int ms);
  BOOL SetFocusItemColumnFont(HFNT fonts[][MAX_LISTEX_COLUMN]);
  BOOL SetFocusRectDrawState(BOOL b);
  BOOL SetFocusItemBgColor(COLOR color);
  COLOR GetFocusItemBgColor();
  BOOL SetFocusItemBgBitmap(WmBitmap* pBitmap);
  BOOL SetFocusItemColumnWidth(int widths[][MAX_LISTEX_COLUMN]);
  BOOL SetFocusItemBgOpacity(int opacity);
  BOOL SetDisabledTextColor(BOOL bFocusState, COLOR color);
  BOOL SetStyleBoxReplacementColor(WsListExItemState state, COLOR32 color, int opacity);
  BOOL SetFocusItemMoveState(BOOL b);
  BOOL SetTextSwapColumnInfo(int srcLine, int srcColumn, int destLine, int destColumn);
  BOOL SetFocusItemBgAnimation(WsAniSceneEx* pScenes, int count);
  BOOL SetBimapHorizontalAlignment(WmAlign align);
  BOOL SetBitmapVerticalAlignment(WmAlign align);

  // ---- Other ----
  BOOL ReloadStyleSetColor();
  int GetLeftMargin();
  BOOL OnReloadLayout() override;
  BOOL MemFreeItem(CWsListItemInterface* pItem, int idx) override;

 private:
  // Runs op(index, item) on every present item (the loaded ones of a
  // block-loaded list) that is an extended-list item.
  template <typename Op>
  void ForEachItem(Op op);
  // A temporary item from the grids and the default formatter, wrapped
  // for display-all lists; null (with the caller's message) on failure.
  CWsListExItem* NewItem(MCHAR* text[][MAX_LISTEX_COLUMN], WmBitmap* pbmNormal[][MAX_LISTEX_COLUMN],
                         WmBitmap* pbmSelected[][MAX_LISTEX_COLUMN], const char* failMessage);
  // Removes the key-focus look of the recorded sub-window; FALSE when it
  // is no touch button.
  BOOL ReleaseSubWindowFocus();

  CWsListExItemFormatter m_defaultItemFormatter;
  HWIN m_idFocusedSubWindow;
};
