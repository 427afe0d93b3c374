// CWsListExTree: the tree widget, the tree counterpart of the extended list
// (CWsListEx). It is the tree model (CWsTreeListCtrl) holding extended-list
// items (CWsListExItem), with one default item formatter that new items
// copy and a CWsTreeListExView that draws and handles keys and touch.
// Its item operations address an item by a path: a depth (1 to 4) followed
// by as many indexes, the index of the item among its siblings at levels
// 1, 2, ... in that order; a path that leaves the tree makes the operation
// fail (FALSE, 0, -1 or null) without a message. The view settings are
// forwarded to the view (FALSE or 0 without one).
//
// "Orvel" task only. Relies on the tree model, the extended-list items and
// formatter, the tree views, the style sets and the scroll bar.
#pragma once

#include "CWsListExItem.h"
#include "CWsTreeListCtrl.h"

class CWsTreeListExView;
struct WsAniSceneEx;

class CWsListExTree : public CWsTreeListCtrl {
 public:
  // Refuses the sub-menu, centre-focus, number, text-number, block-loaded,
  // combo-box, start-position-reset and menu styles ("CWsListExTree::Create:
  // style is not supported.\n"); any failure destroys the window and
  // answers null.
  static CWsListExTree* Create(HWIN hWinParent, int listExStyle, int itemCountInClientRect,
                               int rectX, int rectY, int rectW, int rectH,
                               WsListenerVector* pWinListeners = nullptr);
  static CWsListExTree* CreateForm(HWIN hWinParent, int listExStyle, int itemCountInClientRect,
                                   int colCntLine0, int colCntLine1, int colCntLine2,
                                   int colCntLine3, int did, int form, int item, int itemFormData,
                                   WsListenerVector* pWinListeners = nullptr);
  static BOOL IsUnsupportedStyle(int listExStyle);

  CWsListExTree(HWIN hParent, int style, const WmRect& rect);
  // Deletes the view; the model's end frees the nodes.
  ~CWsListExTree() override;

  CWsListExTree(const CWsListExTree&) = delete;
  CWsListExTree& operator=(const CWsListExTree&) = delete;

  BOOL SetDynamicColumnForm(int colCntLine0, int colCntLine1, int colCntLine2, int colCntLine3,
                            int itemFormData);

  // The model's handle forms stay reachable.
  using CWsTreeListCtrl::AddItem;
  using CWsTreeListCtrl::DeleteItem;
  using CWsTreeListCtrl::GetCheckState;
  using CWsTreeListCtrl::GetChildItemCount;
  using CWsTreeListCtrl::GetItemEnabled;
  using CWsTreeListCtrl::InsertItem;
  using CWsTreeListCtrl::SetCheckState;
  using CWsTreeListCtrl::SetEnableItem;
  using CWsTreeListCtrl::SetRadioCheckedItem;

  // ---- Items by path ----
  // The first depth - 1 indexes name the parent; the item becomes its last
  // child. TRUE when a handle was given.
  template <typename... I>
  BOOL AddItem(MCHAR* text[][MAX_LISTEX_COLUMN], WmBitmap* pbmNormal[][MAX_LISTEX_COLUMN],
               WmBitmap* pbmSelected[][MAX_LISTEX_COLUMN], WsListExTreeDepth depth, I... idx) {
    if (depth < ONE_DEPTH) return FALSE;
    return AddListExItem(text, pbmNormal, pbmSelected,
                         PathHandle((WsListExTreeDepth)(depth - 1), idx...), 0,
                         TRUE) != TREE_NO_HANDLE;
  }
  // The first depth - 1 indexes name the parent, the last one the place.
  template <typename... I>
  BOOL InsertItem(MCHAR* text[][MAX_LISTEX_COLUMN], WmBitmap* pbmNormal[][MAX_LISTEX_COLUMN],
                  WmBitmap* pbmSelected[][MAX_LISTEX_COLUMN], WsListExTreeDepth depth, I... idx) {
    const int path[] = {static_cast<int>(idx)..., -1};
    if (depth < ONE_DEPTH || (int)depth > (int)sizeof...(I)) return FALSE;
    return AddListExItem(text, pbmNormal, pbmSelected, ResolvePath(depth - 1, path),
                         path[depth - 1], FALSE) != TREE_NO_HANDLE;
  }
  BOOL DeleteAllItem() override;
  template <typename... I>
  BOOL DeleteItem(WsListExTreeDepth depth, I... idx) {
    return DeleteItemAt(PathHandle(depth, idx...));
  }
  template <typename... I>
  BOOL SetFocusItem(WsListExTreeDepth depth, I... idx) {
    return SetFocusItemAt(PathHandle(depth, idx...));
  }
  template <typename... I>
  BOOL SetCheckState(WsListExCheckStyle state, WsListExTreeDepth depth, I... idx) {
    return SetCheckStateAt(PathHandle(depth, idx...), state);
  }
  template <typename... I>
  BOOL SetRadioCheckedItem(WsListExTreeDepth depth, I... idx) {
    return SetRadioCheckedItemAt(PathHandle(depth, idx...));
  }
  template <typename... I>
  WsListExCheckStyle GetCheckState(WsListExTreeDepth depth, I... idx) {
    return GetCheckStateAt(PathHandle(depth, idx...));
  }
  template <typename... I>
  BOOL GetItemEnabled(WsListExTreeDepth depth, I... idx) {
    return GetItemEnabledAt(PathHandle(depth, idx...));
  }
  template <typename... I>
  BOOL SetItemEnabled(BOOL bEnable, WsListExTreeDepth depth, I... idx) {
    return SetItemEnabledAt(PathHandle(depth, idx...), bEnable);
  }
  template <typename... I>
  BOOL SetEnableItem(BOOL bEnable, WsListExTreeDepth depth, I... idx) {
    return SetEnableItemAt(PathHandle(depth, idx...), bEnable);
  }
  template <typename... I>
  BOOL GetItemDisplayed(WsListExTreeDepth depth, I... idx) {
    return GetItemDisplayedAt(PathHandle(depth, idx...));
  }
  template <typename... I>
  BOOL SetDisplayItem(BOOL bDisplay, WsListExTreeDepth depth, I... idx) {
    return SetDisplayItemAt(PathHandle(depth, idx...), bDisplay);
  }
  template <typename... I>
  BOOL SetTextItem(MCHAR* pText, int line, int column, WsListExTreeDepth depth, I... idx) {
    return SetTextItemAt(PathHandle(depth, idx...), pText, line, column);
  }
  template <typename... I>
  BOOL SetBitmapItem(WmBitmap* pBitmap, BOOL bFocusState, int line, int column,
                     WsListExTreeDepth depth, I... idx) {
    return SetBitmapItemAt(PathHandle(depth, idx...), pBitmap, bFocusState, line, column);
  }
  template <typename... I>
  MCHAR* GetItemText(int line, int column, WsListExTreeDepth depth, I... idx) {
    return GetItemTextAt(PathHandle(depth, idx...), line, column);
  }
  template <typename... I>
  BOOL GetItemTextNCopy(MCHAR* buf, int textSize, int line, int column, WsListExTreeDepth depth,
                        I... idx) {
    return GetItemTextNCopyAt(PathHandle(depth, idx...), buf, textSize, line, column);
  }
  template <typename... I>
  BOOL GetItemAllTextNCopy(MCHAR* buf, int textSize, int line, int column, WsListExTreeDepth depth,
                           I... idx) {
    return GetItemAllTextNCopyAt(PathHandle(depth, idx...), buf, textSize, line, column);
  }
  template <typename... I>
  int GetChildItemCount(WsListExTreeDepth depth, I... idx) {
    return GetChildItemCountAt(PathHandle(depth, idx...));
  }
  template <typename... I>
  BOOL GetDisableShowState(WsListExTreeDepth depth, I... idx) {
    return GetDisableShowStateAt(PathHandle(depth, idx...));
  }
  template <typename... I>
  BOOL SetDisableShowState(BOOL bDisable, WsListExTreeDepth depth, I... idx) {
    return SetDisableShowStateAt(PathHandle(depth, idx...), bDisable);
  }
  template <typename... I>
  BOOL GetItemRect(WmRect* pRect, WsListExTreeDepth depth, I... idx) {
    return GetItemRectAt(PathHandle(depth, idx...), pRect);
  }
  template <typename... I>
  BOOL SetItemBgBitmap(WsListExItemState state, WmBitmap* pBitmap, WsListExTreeDepth depth,
                       I... idx) {
    return SetItemBgBitmapAt(PathHandle(depth, idx...), state, pBitmap);
  }
  template <typename... I>
  BOOL SetAppInfo(void* pAppInfo, WsListExTreeDepth depth, I... idx) {
    return SetAppInfoAt(PathHandle(depth, idx...), pAppInfo);
  }
  template <typename... I>
  void* GetAppInfo(WsListExTreeDepth depth, I... idx) {
    return GetAppInfoAt(PathHandle(depth, idx...));
  }
  template <typename... I>
  BOOL SetWindow2Item(HWIN hSubWin, int line, int column, WsListExTreeDepth depth, I... idx) {
    return SetWindow2ItemAt(PathHandle(depth, idx...), hSubWin, line, column);
  }
  template <typename... I>
  HWIN GetSubWindow(int line, int column, WsListExTreeDepth depth, I... idx) {
    return GetSubWindowAt(PathHandle(depth, idx...), line, column);
  }
  template <typename... I>
  BOOL GetColumnForm(HFNT fonts[][MAX_LISTEX_COLUMN], COLOR normal[][MAX_LISTEX_COLUMN],
                     COLOR selected[][MAX_LISTEX_COLUMN], WsListExTreeDepth depth, I... idx) {
    return GetColumnFormAt(PathHandle(depth, idx...), fonts, normal, selected);
  }
  template <typename... I>
  BOOL SetColumnForm(HFNT fonts[][MAX_LISTEX_COLUMN], COLOR normal[][MAX_LISTEX_COLUMN],
                     COLOR selected[][MAX_LISTEX_COLUMN], WsListExTreeDepth depth, I... idx) {
    return SetColumnFormAt(PathHandle(depth, idx...), fonts, normal, selected);
  }
  template <typename... I>
  BOOL SetColumnWidth(int line, int* columnW, WsListExTreeDepth depth, I... idx) {
    return SetColumnWidthAt(PathHandle(depth, idx...), line, columnW);
  }
  template <typename... I>
  BOOL SetItemForm(int lineCount, int lineHeight, int zoomLineCount, int slideLine, int slideColumn,
                   WsListExTreeDepth depth, I... idx) {
    return SetItemFormAt(PathHandle(depth, idx...), lineCount, lineHeight, zoomLineCount, slideLine,
                         slideColumn);
  }
  template <typename... I>
  BOOL SetTextAlignStyle(WsListExAlignStyle align[][MAX_LISTEX_COLUMN], WsListExTreeDepth depth,
                         I... idx) {
    return SetTextAlignStyleAt(PathHandle(depth, idx...), align);
  }
  template <typename... I>
  BOOL SetBitmapPos(WmPoint normal[][MAX_LISTEX_COLUMN], WmPoint selected[][MAX_LISTEX_COLUMN],
                    WsListExTreeDepth depth, I... idx) {
    return SetBitmapPosAt(PathHandle(depth, idx...), normal, selected);
  }
  template <typename... I>
  BOOL SetLineHeight(int lineHeight, WsListExTreeDepth depth, I... idx) {
    return SetLineHeightAt(PathHandle(depth, idx...), lineHeight);
  }
  template <typename... I>
  BOOL SetZoomDisplayLine(int line, WsListExTreeDepth depth, I... idx) {
    return SetZoomDisplayLineAt(PathHandle(depth, idx...), line);
  }
  template <typename... I>
  BOOL SetLeftMarginState(BOOL bLeftMargin, WsListExTreeDepth depth, I... idx) {
    return SetLeftMarginStateAt(PathHandle(depth, idx...), bLeftMargin);
  }
  template <typename... I>
  BOOL SetFontMode(int line, int column, WsListExFontMode mode, WsListExTreeDepth depth, I... idx) {
    return SetFontModeAt(PathHandle(depth, idx...), line, column, mode);
  }
  template <typename... I>
  BOOL SetStyleBoxDisplay(BOOL bDisplay, WsListExTreeDepth depth, I... idx) {
    return SetStyleBoxDisplayAt(PathHandle(depth, idx...), bDisplay);
  }
  template <typename... I>
  BOOL SetSubWindowPos(WmPoint pos[][MAX_LISTEX_COLUMN], WsListExTreeDepth depth, I... idx) {
    return SetSubWindowPosAt(PathHandle(depth, idx...), pos);
  }
  template <typename... I>
  BOOL SetTextSwap(BOOL bSwap, WsListExTreeDepth depth, I... idx) {
    return SetTextSwapAt(PathHandle(depth, idx...), bSwap);
  }
  template <typename... I>
  BOOL SetStartItem2Draw(WsListExTreeDepth depth, I... idx) {
    return SetStartItem2DrawAt(PathHandle(depth, idx...));
  }
  template <typename... I>
  BOOL SetTreeState(BOOL bExpand, WsListExTreeDepth depth, I... idx) {
    return SetTreeStateAt(PathHandle(depth, idx...), bExpand);
  }
  template <typename... I>
  BOOL GetTreeState(WsListExTreeDepth depth, I... idx) {
    return GetTreeStateAt(PathHandle(depth, idx...));
  }
  // Moves the focused item (with its subtree) under the parent the first
  // depth - 1 indexes name: before (UP) or after (DOWN) the sibling at the
  // last index, counted without the moved item.
  template <typename... I>
  BOOL MoveFocusItem(WsListExKeyState keyState, WsListExTreeDepth depth, I... idx) {
    const int path[] = {static_cast<int>(idx)..., -1};
    if (depth < ONE_DEPTH || (int)depth > (int)sizeof...(I)) return FALSE;
    return MoveFocusItemTo(keyState, ResolvePath(depth - 1, path), path[depth - 1]);
  }
  // The node a path names: 0 for depth 0, -1 when the path leaves the tree
  // or has fewer indexes than its depth.
  template <typename... I>
  HLISTITEM PathHandle(WsListExTreeDepth depth, I... idx) {
    const int path[] = {static_cast<int>(idx)..., 0};
    return (int)depth > (int)sizeof...(I) ? TREE_NO_HANDLE : ResolvePath(depth, path);
  }

  // ---- Paths back from handles ----
  // The focused item's depth (0 none or deeper than 4) with its path.
  int GetFocusedItemDetph(int index[MAX_LISTEX_DEPTH]);
  int GetTouchPressedItemIndex(int x, int y, int index[MAX_LISTEX_DEPTH]);
  // The cell under the point; the result is the depth of the node there
  // (0 when none or when an output is null).
  int GetTouchPressedItemLineAndColumn(int x, int y, int* pLine, int* pColumn);

  // ---- Handle forms (the views use them) ----
  BOOL SetTextItem(HLISTITEM hItem, MCHAR* pText, int line, int column);
  BOOL SetBitmapItem(HLISTITEM hItem, WmBitmap* pBitmap, BOOL bFocusState, int line, int column);
  MCHAR* GetItemText(HLISTITEM hItem, int line, int column);
  CWsListExItem* GetListExItem(HLISTITEM hItem);

  // ---- Defaults ----
  // Layout and slide cell of the default formatter, then its fonts and
  // colours from the theme. TRUE.
  BOOL SetDefaultItemForm(int lineCount, int lineHeight, int zoomLineCount, int slideLine,
                          int slideColumn, int columnW[][MAX_LISTEX_COLUMN]);
  // The default formatter only: later nodes take the change.
  BOOL SetDefaultBitmapPos(WmPoint normal[][MAX_LISTEX_COLUMN],
                           WmPoint selected[][MAX_LISTEX_COLUMN]);
  BOOL SetDefaultTextAlignStyle(WsListExAlignStyle align[][MAX_LISTEX_COLUMN]);
  BOOL SetDefaultSubWindowPos(WmPoint pos[][MAX_LISTEX_COLUMN]);
  BOOL SetDefaultLeftMarginState(BOOL bLeftMargin);
  BOOL SetDefaultItemBgBitmap(WsListExItemState state, WmBitmap* pBitmap);
  BOOL SetMaxItemLineCnt(int n);
  // The default formatter and every node of the tree, depth first.
  BOOL SetDefaultColumnForm(HFNT fonts[][MAX_LISTEX_COLUMN], COLOR normal[][MAX_LISTEX_COLUMN],
                            COLOR selected[][MAX_LISTEX_COLUMN]);
  BOOL SetDefaultColumnWidth(int line, int* columnW);
  BOOL SetDefaultLineHeight(int lineHeight);
  // Every node of the subtree of hItem (0: the whole tree); -1 fails.
  BOOL SetDefaultColumnForm(HLISTITEM hItem, HFNT fonts[][MAX_LISTEX_COLUMN],
                            COLOR normal[][MAX_LISTEX_COLUMN], COLOR selected[][MAX_LISTEX_COLUMN]);
  BOOL SetDefaultColumnWidth(HLISTITEM hItem, int line, int* columnW);
  BOOL SetDefaultLineHeight(HLISTITEM hItem, int lineHeight);
  CWsListExItemFormatter& GetDefaultItemFormatter() { return m_defaultItemFormatter; }

  // ---- View settings (to the CWsTreeListExView) ----
  CWsTreeListExView* GetTreeView() const;
  BOOL SetItemCountInClientRect(int n);
  int GetMaxItemCntInClient();
  int GetOneLineItemHeight();
  BOOL SetZoomInterval(int ms);
  BOOL SetFocusItemColumnFont(HFNT fonts[][MAX_LISTEX_COLUMN]);
  BOOL SetFocusRectDrawState(BOOL b);
  BOOL SetFocusItemBgColor(COLOR color);
  COLOR GetFocusItemBgColor();
  BOOL SetFocusItemBgBitmap(WmBitmap* pBitmap);
  BOOL SetFocusItemBgOpacity(int opacity);
  BOOL SetFocusItemColumnWidth(int widths[][MAX_LISTEX_COLUMN]);
  BOOL SetFocusItemTextColorEnable(BOOL b);
  BOOL SetFocusItemMoveState(BOOL b);
  BOOL SetFocusItemBgAnimation(WsAniSceneEx* pScenes, int count);
  BOOL SetBlankText(MCHAR* pText);
  BOOL SetStyleBoxAlign(WsListExStyleBox box, WsListExAlignStyle align);
  BOOL GetStyleBoxAlign(WsListExStyleBox box, WsListExAlignStyle* pAlign);
  BOOL SetStyleBoxReplacementColor(WsListExItemState state, COLOR32 color, int opacity);
  BOOL SetDisabledTextColor(BOOL bFocusState, COLOR color);
  BOOL SetItemDivisionLine(BOOL b);
  // 0xF81F stands for the list's colour configuration 207.
  BOOL SetItemDivisionLineColor(COLOR color);
  BOOL SetBgBitmap(WmBitmap* pBitmap);
  BOOL SetBitmapBorder(BOOL b);
  BOOL EnableOutLineFont(BOOL b);
  BOOL SetOutLineFontColor(COLOR color);
  BOOL SetItemHeightCenterBitmap(int line, int column, BOOL b);
  BOOL SetLongKeyInterval(int ms);
  BOOL GetTouchExcuteState();
  BOOL SetTouchExcuteState(BOOL b);
  BOOL GetTouchMoveScrollState();
  BOOL SetTensionEffectEnable(BOOL b);
  BOOL SetScrollEffectTouchPressed(BOOL b);
  BOOL SetScrollBarDrawState(BOOL b);
  BOOL SetTextSlideState(BOOL b);
  BOOL SetTextSwapColumnInfo(int srcLine, int srcColumn, int destLine, int destColumn);
  BOOL SetVibrationState(BOOL b);
  BOOL SetDefaultIconReplacementColor(WsListExItemState state, COLOR32 colors[][MAX_LISTEX_COLUMN],
                                      int opacity[][MAX_LISTEX_COLUMN]);
  BOOL SetTreeBmpPos(int line, int column);
  BOOL SetUserTreeBitmap(WmBitmap* pCollapsed, WmBitmap* pExpanded, WmBitmap* pLeaf,
                         WsListExTreeDepth depth);
  // The window background and opacity from style item 0, the text colours
  // of items 15 and 16 into the default formatter (present nodes keep
  // theirs), the view's and the scroll bar's colours.
  BOOL ReloadStyleSetColor();

 private:
  // The path operations on the node a path named.
  BOOL DeleteItemAt(HLISTITEM h);
  BOOL SetFocusItemAt(HLISTITEM h);
  BOOL SetCheckStateAt(HLISTITEM h, WsListExCheckStyle state);
  BOOL SetRadioCheckedItemAt(HLISTITEM h);
  WsListExCheckStyle GetCheckStateAt(HLISTITEM h);
  BOOL GetItemEnabledAt(HLISTITEM h);
  BOOL SetItemEnabledAt(HLISTITEM h, BOOL bEnable);
  BOOL SetEnableItemAt(HLISTITEM h, BOOL bEnable);
  BOOL GetItemDisplayedAt(HLISTITEM h);
  BOOL SetDisplayItemAt(HLISTITEM h, BOOL bDisplay);
  BOOL SetTextItemAt(HLISTITEM h, MCHAR* pText, int line, int column);
  BOOL SetBitmapItemAt(HLISTITEM h, WmBitmap* pBitmap, BOOL bFocusState, int line, int column);
  MCHAR* GetItemTextAt(HLISTITEM h, int line, int column);
  BOOL GetItemTextNCopyAt(HLISTITEM h, MCHAR* buf, int textSize, int line, int column);
  BOOL GetItemAllTextNCopyAt(HLISTITEM h, MCHAR* buf, int textSize, int line, int column);
  int GetChildItemCountAt(HLISTITEM h);
  BOOL GetDisableShowStateAt(HLISTITEM h);
  BOOL SetDisableShowStateAt(HLISTITEM h, BOOL bDisable);
  BOOL GetItemRectAt(HLISTITEM h, WmRect* pRect);
  BOOL SetItemBgBitmapAt(HLISTITEM h, WsListExItemState state, WmBitmap* pBitmap);
  BOOL SetAppInfoAt(HLISTITEM h, void* pAppInfo);
  void* GetAppInfoAt(HLISTITEM h);
  BOOL SetWindow2ItemAt(HLISTITEM h, HWIN hSubWin, int line, int column);
  HWIN GetSubWindowAt(HLISTITEM h, int line, int column);
  BOOL GetColumnFormAt(HLISTITEM h, HFNT fonts[][MAX_LISTEX_COLUMN],
                       COLOR normal[][MAX_LISTEX_COLUMN], COLOR selected[][MAX_LISTEX_COLUMN]);
  BOOL SetColumnFormAt(HLISTITEM h, HFNT fonts[][MAX_LISTEX_COLUMN],
                       COLOR normal[][MAX_LISTEX_COLUMN], COLOR selected[][MAX_LISTEX_COLUMN]);
  BOOL SetColumnWidthAt(HLISTITEM h, int line, int* columnW);
  BOOL SetItemFormAt(HLISTITEM h, int lineCount, int lineHeight, int zoomLineCount, int slideLine,
                     int slideColumn);
  BOOL SetTextAlignStyleAt(HLISTITEM h, WsListExAlignStyle align[][MAX_LISTEX_COLUMN]);
  BOOL SetBitmapPosAt(HLISTITEM h, WmPoint normal[][MAX_LISTEX_COLUMN],
                      WmPoint selected[][MAX_LISTEX_COLUMN]);
  BOOL SetLineHeightAt(HLISTITEM h, int lineHeight);
  BOOL SetZoomDisplayLineAt(HLISTITEM h, int line);
  BOOL SetLeftMarginStateAt(HLISTITEM h, BOOL bLeftMargin);
  BOOL SetFontModeAt(HLISTITEM h, int line, int column, WsListExFontMode mode);
  BOOL SetStyleBoxDisplayAt(HLISTITEM h, BOOL bDisplay);
  BOOL SetSubWindowPosAt(HLISTITEM h, WmPoint pos[][MAX_LISTEX_COLUMN]);
  BOOL SetTextSwapAt(HLISTITEM h, BOOL bSwap);
  BOOL SetStartItem2DrawAt(HLISTITEM h);
  BOOL SetTreeStateAt(HLISTITEM h, BOOL bExpand);
  BOOL GetTreeStateAt(HLISTITEM h);
  BOOL MoveFocusItemTo(WsListExKeyState keyState, HLISTITEM hParent, int idx);
  // The item of a path's node (not the root), null when there is none.
  CWsListExItem* PathItem(HLISTITEM hItem) { return GetListExItem(hItem); }
  // Builds the temporary item, hands it to the model; the handle or -1.
  HLISTITEM AddListExItem(MCHAR* text[][MAX_LISTEX_COLUMN],
                          WmBitmap* pbmNormal[][MAX_LISTEX_COLUMN],
                          WmBitmap* pbmSelected[][MAX_LISTEX_COLUMN], HLISTITEM hParent, int idx,
                          BOOL bAppend);
  // Runs op on every extended-list item of the subtree of hItem (0: all),
  // depth first from the top.
  template <typename Op>
  BOOL ForEachNode(HLISTITEM hItem, Op op);
  // Copies the children of hFrom under hTo (a moved node keeps its subtree).
  BOOL CopyChildren(HLISTITEM hFrom, HLISTITEM hTo);

  CWsListExItemFormatter m_defaultItemFormatter;
};
