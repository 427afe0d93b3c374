// The tree widget (CWsListExTree.h): creation with its view, items added,
// changed and read by path, moving the focused item, paths back from the
// focus and from a touch, the default formatter with the changes that run
// over the whole tree, and the view settings.
//
// Relies on the tree model, the extended-list items and formatter, the
// tree views, the style sets and the scroll bar.
#include "CWsListExTree.h"

#include "CWsListCtrlListener.h"
#include "CWsScrollControl.h"
#include "CWsTreeListExView.h"
#include "StyleSet/CWsStyleSet.h"

namespace {
VEZU::CWmWindowManager* const pWindowManager = VEZU::CWmWindowManager::GetInstance();

// The styles the tree does not support.
constexpr INT32 kTreeUnsupportedStyles[] = {
    LISTEX_STYLE_SUBMENU,        LISTEX_STYLE_CENTER_FOCUS, LISTEX_STYLE_TEXT_NUMBER,
    LISTEX_STYLE_NUMBER,         LISTEX_STYLE_FIXED_ITEM,   LISTEX_STYLE_COMBOBOX,
    LISTEX_STYLE_RESET_STARTPOS, LISTEX_STYLE_MENU,
};

// The colour that stands for the list's colour configuration 207.
constexpr COLOR TREE_DIVISION_LINE_CONFIG_COLOR = 0xF81F;
}  // namespace

// ---- Creation ----------------------------------------------------------------------------------

BOOL CWsListExTree::IsUnsupportedStyle(int listExStyle) {
  for (INT32 bit : kTreeUnsupportedStyles)
    if ((listExStyle & bit) != 0) return TRUE;
  return FALSE;
}

CWsListExTree* CWsListExTree::Create(HWIN hWinParent, int listExStyle, int itemCountInClientRect,
                                     int rectX, int rectY, int rectW, int rectH,
                                     WsListenerVector* pWinListeners) {
  if (IsUnsupportedStyle(listExStyle)) {
    SysDebugPrintf(WS_CODE_INFO, "CWsListExTree::Create: style is not supported.\n");
    return nullptr;
  }
  if (!WsVerifyParent(hWinParent)) return nullptr;
  const WmRect rect = {rectX, rectY, rectW, rectH};
  CWsListExTree* p = new CWsListExTree(hWinParent, listExStyle | LISTEX_STYLE_TREE_ITEM, rect);
  if (p == nullptr) {
    WsSetNoMemoryError();
    return nullptr;
  }
  if (p->GetErrorCode() != E_SUCCESS ||
      !WsAttachListeners(
          p,
          {static_cast<VEZU::CWmWindowListener*>(p), static_cast<VEZU::CWmKeyListener*>(p),
           static_cast<VEZU::CWmFocusListener*>(p), static_cast<VEZU::CWmTouchListener*>(p)},
          pWinListeners)) {
    WsDiscardFailedWidget(p);
    return nullptr;
  }
  CWsTreeListExView* pView = CWsTreeListExView::Create(p, itemCountInClientRect);
  if (pView == nullptr) {
    WsDiscardFailedWidget(p);
    return nullptr;
  }
  p->RegisterView(pView);
  return p;
}

CWsListExTree* CWsListExTree::CreateForm(HWIN hWinParent, int listExStyle,
                                         int itemCountInClientRect, int colCntLine0,
                                         int colCntLine1, int colCntLine2, int colCntLine3, int did,
                                         int form, int item, int itemFormData,
                                         WsListenerVector* pWinListeners) {
  if (hWinParent == -1) return nullptr;
  CWsListExTree* p = WsCreateInForm(hWinParent, did, form, item, [&](const WmRect& rect) {
    return Create(hWinParent, listExStyle, itemCountInClientRect, rect.x, rect.y, rect.w, rect.h,
                  pWinListeners);
  });
  if (p == nullptr) {
    REQUIRE_TEXT(FALSE, "pListExTree != NULL");
    return nullptr;
  }
  p->SetDynamicColumnForm(colCntLine0, colCntLine1, colCntLine2, colCntLine3, itemFormData);
  return p;
}

CWsListExTree::CWsListExTree(HWIN hParent, int style, const WmRect& rect)
    : CWsTreeListCtrl(hParent, style, rect) {
  SetClassName("CWsListExTree");
}

CWsListExTree::~CWsListExTree() {
  CWsListViewInterface* pView = GetView();
  RegisterView(nullptr);
  delete pView;
}

BOOL CWsListExTree::SetDynamicColumnForm(int colCntLine0, int colCntLine1, int colCntLine2,
                                         int colCntLine3, int itemFormData) {
  const int colCnt[MAX_LISTEX_LINE] = {colCntLine0, colCntLine1, colCntLine2, colCntLine3};
  m_defaultItemFormatter.SetItemFormData(this, colCnt, itemFormData);
  return TRUE;
}

CWsTreeListExView* CWsListExTree::GetTreeView() const {
  return dynamic_cast<CWsTreeListExView*>(GetView());
}

CWsListExItem* CWsListExTree::GetListExItem(HLISTITEM hItem) {
  return dynamic_cast<CWsListExItem*>(GetItemByHandle(hItem));
}

// ---- Adding and deleting -----------------------------------------------------------------------

HLISTITEM CWsListExTree::AddListExItem(MCHAR* text[][MAX_LISTEX_COLUMN],
                                       WmBitmap* pbmNormal[][MAX_LISTEX_COLUMN],
                                       WmBitmap* pbmSelected[][MAX_LISTEX_COLUMN],
                                       HLISTITEM hParent, int idx, BOOL bAppend) {
  if (hParent == TREE_NO_HANDLE) return TREE_NO_HANDLE;
  CWsListExItem* pItem = new CWsListExItem(text, pbmNormal, pbmSelected, m_defaultItemFormatter);
  if (pItem == nullptr) {
    SysDebugPrintf(WS_CODE_ERR, "CWsListExTree::AddItem - failed to Create a CWsListExItem\n");
    return TREE_NO_HANDLE;
  }
  const HLISTITEM h = bAppend ? CWsTreeListCtrl::AddItem(hParent, pItem)
                              : CWsTreeListCtrl::InsertItem(pItem, hParent, idx);
  delete pItem;
  return h;
}

BOOL CWsListExTree::DeleteItemAt(HLISTITEM h) {
  if (GetItemNode(h) == nullptr) return FALSE;
  CWsTreeListExView* pView = GetTreeView();
  if (pView != nullptr && pView->GetFirstDrawnItem() == h) {
    // The page starts from the previous sibling, else from the parent.
    HLISTITEM hStart = GetPrevItemHandle(h);
    if (hStart == TREE_NO_HANDLE) hStart = GetParentItemHandle(h);
    pView->SetStartItem2Draw(pView->PosOf(hStart > 0 ? hStart : TREE_NO_HANDLE));
  }
  return CWsTreeListCtrl::DeleteItem(h);
}

BOOL CWsListExTree::DeleteAllItem() {
  const BOOL ok = CWsTreeListCtrl::DeleteAllItem();
  CWsTreeListExView* pView = GetTreeView();
  if (pView != nullptr) {
    CWsListItemPos none;
    none.m_iParam1 = 0;
    pView->SetStartItem2Draw(none);
  }
  return ok;
}

BOOL CWsListExTree::CopyChildren(HLISTITEM hFrom, HLISTITEM hTo) {
  const int n = CWsTreeListCtrl::GetChildItemCount(hFrom);
  for (int i = 0; i < n; i++) {
    const HLISTITEM hChild = GetItemHandle(hFrom, i);
    const HLISTITEM hCopy = CWsTreeListCtrl::AddItem(hTo, GetItemByHandle(hChild));
    if (hCopy == TREE_NO_HANDLE || !CopyChildren(hChild, hCopy)) return FALSE;
    if (IsExpanded(hChild)) GetItemNode(hCopy)->Expand(TRUE, FALSE);
  }
  return TRUE;
}

BOOL CWsListExTree::MoveFocusItemTo(WsListExKeyState keyState, HLISTITEM hParent, int idx) {
  HLISTITEM hFocused = TREE_NO_HANDLE;
  if (!GetFocusedItem(&hFocused) || GetItemNode(hFocused) == nullptr) return FALSE;
  if (hParent == TREE_NO_HANDLE || idx < 0) return FALSE;
  // A node cannot move into its own subtree.
  for (HLISTITEM h = hParent; h > 0; h = GetParentItemHandle(h))
    if (h == hFocused) return FALSE;
  if (hParent == GetParentItemHandle(hFocused) && GetIndex(hParent, hFocused) < idx) idx++;
  if (keyState == LISTEX_MOVE_DOWN) idx++;
  const BOOL bExpanded = IsExpanded(hFocused);
  const HLISTITEM hNew = CWsTreeListCtrl::InsertItem(GetItemByHandle(hFocused), hParent, idx);
  if (hNew == TREE_NO_HANDLE) return FALSE;
  // The moved node keeps its subtree (a copy of the item alone would lose it).
  if (!CopyChildren(hFocused, hNew)) {
    CWsTreeListCtrl::DeleteItem(hNew);
    return FALSE;
  }
  if (bExpanded) GetItemNode(hNew)->Expand(TRUE, FALSE);
  if (!CWsTreeListCtrl::DeleteItem(hFocused)) return FALSE;
  return SetFocusedItem(hNew);
}

// ---- Items by path -----------------------------------------------------------------------------

// The path operations: resolve the path that ends the argument list, then
// act on the node's item (or the node); a path that names no item answers
// the failure value.
#define TREE_PATH_OP(Ret, Fail, Name, Params, Body) \
  Ret CWsListExTree::Name##At Params {              \
    CWsListExItem* pItem = GetListExItem(h);        \
    if (pItem == nullptr) return Fail;              \
    Body                                            \
  }

TREE_PATH_OP(BOOL, FALSE, SetFocusItem, (HLISTITEM h), return CWsTreeListCtrl::SetFocusedItem(h);)
TREE_PATH_OP(BOOL, FALSE, SetCheckState, (HLISTITEM h, WsListExCheckStyle state),
             return CWsTreeListCtrl::SetCheckState(h, state);)
TREE_PATH_OP(BOOL, FALSE, SetRadioCheckedItem, (HLISTITEM h),
             return CWsTreeListCtrl::SetRadioCheckedItem(h);)
TREE_PATH_OP(WsListExCheckStyle, LISTEX_CHECK_OFF, GetCheckState, (HLISTITEM h),
             return CWsTreeListCtrl::GetCheckState(h);)
TREE_PATH_OP(BOOL, FALSE, GetItemEnabled, (HLISTITEM h), return pItem->IsEnabled();)
TREE_PATH_OP(BOOL, FALSE, SetItemEnabled, (HLISTITEM h, BOOL bEnable),
             return CWsTreeListCtrl::SetEnableItem(h, bEnable);)
TREE_PATH_OP(BOOL, FALSE, SetEnableItem, (HLISTITEM h, BOOL bEnable),
             return CWsTreeListCtrl::SetEnableItem(h, bEnable);)
TREE_PATH_OP(BOOL, FALSE, GetItemDisplayed, (HLISTITEM h), return pItem->IsDisplayable();)
TREE_PATH_OP(BOOL, FALSE, SetDisplayItem, (HLISTITEM h, BOOL bDisplay),
             return pItem->SetDisplayState(bDisplay);)
TREE_PATH_OP(BOOL, FALSE, SetTextItem, (HLISTITEM h, MCHAR* pText, int line, int column),
             return pItem->SetText(pText, line, column);)
TREE_PATH_OP(BOOL, FALSE, SetBitmapItem,
             (HLISTITEM h, WmBitmap* pBitmap, BOOL bFocusState, int line, int column),
             return pItem->SetBitmapItem(pBitmap, bFocusState, line, column);)
TREE_PATH_OP(MCHAR*, nullptr, GetItemText, (HLISTITEM h, int line, int column),
             return pItem->GetItemText(line, column);)
TREE_PATH_OP(BOOL, FALSE, GetItemTextNCopy,
             (HLISTITEM h, MCHAR* buf, int textSize, int line, int column),
             return buf != nullptr && pItem->GetItemTextNCopy(buf, textSize, line, column);)
TREE_PATH_OP(
    BOOL, FALSE, GetItemAllTextNCopy, (HLISTITEM h, MCHAR* buf, int textSize, int line, int column),
    if (!HasStyle(LISTEX_STYLE_DISPLAY_TEXT_ALL)) {
      REQUIRE_TEXT(FALSE, "GetWindowStyle() & LISTEX_STYLE_DISPLAY_TEXT_ALL");
      return FALSE;
    } return buf != nullptr &&
        pItem->GetItemAllTextNCopy(buf, textSize, line, column);)
TREE_PATH_OP(BOOL, FALSE, SetDisableShowState, (HLISTITEM h, BOOL bDisable),
             return CWsTreeListCtrl::SetEnableItem(h, !bDisable);)
TREE_PATH_OP(BOOL, FALSE, GetItemRect, (HLISTITEM h, WmRect* pRect),
             CWsTreeListExView* pView = GetTreeView();
             return pView != nullptr && pView->GetItemRect(pRect, h);)
TREE_PATH_OP(BOOL, FALSE, SetItemBgBitmap,
             (HLISTITEM h, WsListExItemState state, WmBitmap* pBitmap),
             return pItem->SetItemBgBitmap(state, pBitmap);)
TREE_PATH_OP(BOOL, FALSE, SetAppInfo, (HLISTITEM h, void* pAppInfo),
             return pItem->SetAppInfo(pAppInfo);)
TREE_PATH_OP(void*, nullptr, GetAppInfo, (HLISTITEM h), return pItem->GetAppInfo();)
TREE_PATH_OP(BOOL, FALSE, SetWindow2Item, (HLISTITEM h, HWIN hSubWin, int line, int column),
             return pItem->SetWindow2Item(hSubWin, GetSubListKeyListener(), line, column);)
TREE_PATH_OP(HWIN, -1, GetSubWindow, (HLISTITEM h, int line, int column),
             return pItem->GetSubWindow(line, column);)
TREE_PATH_OP(BOOL, FALSE, GetColumnForm,
             (HLISTITEM h, HFNT fonts[][MAX_LISTEX_COLUMN], COLOR normal[][MAX_LISTEX_COLUMN],
              COLOR selected[][MAX_LISTEX_COLUMN]),
             return pItem->GetColumnForm(fonts, normal, selected);)
TREE_PATH_OP(BOOL, FALSE, SetColumnForm,
             (HLISTITEM h, HFNT fonts[][MAX_LISTEX_COLUMN], COLOR normal[][MAX_LISTEX_COLUMN],
              COLOR selected[][MAX_LISTEX_COLUMN]),
             return pItem->SetColumnForm(fonts, normal, selected);)
TREE_PATH_OP(BOOL, FALSE, SetColumnWidth, (HLISTITEM h, int line, int* columnW),
             return pItem->SetColumnWidth(line, columnW);)
TREE_PATH_OP(
    BOOL, FALSE, SetItemForm,
    (HLISTITEM h, int lineCount, int lineHeight, int zoomLineCount, int slideLine, int slideColumn),
    const int before = pItem->GetItemHeight();
    if (lineCount != -1) pItem->SetLineCount(lineCount);
    if (zoomLineCount != -1) pItem->SetZoomLineCount(zoomLineCount);
    if (slideLine != -1 && slideColumn != -1) pItem->SetSlideLineColumn(slideLine, slideColumn);
    if (lineHeight != -1) {
      pItem->SetLineHeight(lineHeight);
      SetHeightOfAllItemsValue(GetHeightOfAllItems() + pItem->GetItemHeight() - before);
    } return TRUE;)
TREE_PATH_OP(BOOL, FALSE, SetTextAlignStyle,
             (HLISTITEM h, WsListExAlignStyle align[][MAX_LISTEX_COLUMN]),
             return pItem->SetTextAlignStyle(align);)
TREE_PATH_OP(BOOL, FALSE, SetBitmapPos,
             (HLISTITEM h, WmPoint normal[][MAX_LISTEX_COLUMN],
              WmPoint selected[][MAX_LISTEX_COLUMN]),
             return pItem->SetBitmapPos(normal, selected);)
TREE_PATH_OP(BOOL, FALSE, SetLineHeight, (HLISTITEM h, int lineHeight),
             return pItem->SetLineHeight(lineHeight);)
TREE_PATH_OP(BOOL, FALSE, SetZoomDisplayLine, (HLISTITEM h, int line),
             return pItem->SetZoomDisplayLine(line);)
TREE_PATH_OP(BOOL, FALSE, SetLeftMarginState, (HLISTITEM h, BOOL bLeftMargin),
             return pItem->SetLeftMarginState(bLeftMargin);)
TREE_PATH_OP(BOOL, FALSE, SetFontMode, (HLISTITEM h, int line, int column, WsListExFontMode mode),
             return pItem->SetFontMode(line, column, mode);)
TREE_PATH_OP(BOOL, FALSE, SetStyleBoxDisplay, (HLISTITEM h, BOOL bDisplay),
             return pItem->SetStyleBoxDisplay(bDisplay);)
TREE_PATH_OP(BOOL, FALSE, SetSubWindowPos, (HLISTITEM h, WmPoint pos[][MAX_LISTEX_COLUMN]),
             return pItem->SetSubWindowPos(pos);)
TREE_PATH_OP(BOOL, FALSE, SetTextSwap, (HLISTITEM h, BOOL bSwap), return pItem->SetTextSwap(bSwap);)
TREE_PATH_OP(BOOL, FALSE, SetStartItem2Draw, (HLISTITEM h),
             CWsTreeListExView* pView = GetTreeView();
             return pView != nullptr && pView->SetStartItem2Draw(pView->PosOf(h));)
TREE_PATH_OP(BOOL, FALSE, SetTreeState, (HLISTITEM h, BOOL bExpand), return Expand(h, bExpand);)
TREE_PATH_OP(BOOL, FALSE, GetTreeState, (HLISTITEM h), return IsExpanded(h);)
#undef TREE_PATH_OP

int CWsListExTree::GetChildItemCountAt(HLISTITEM h) {
  return h == TREE_NO_HANDLE ? -1 : CWsTreeListCtrl::GetChildItemCount(h);
}

BOOL CWsListExTree::GetDisableShowStateAt(HLISTITEM h) {
  CWsListExItem* pItem = GetListExItem(h);
  return pItem == nullptr || !pItem->IsEnabled();
}

// ---- Paths back from handles -------------------------------------------------------------------

int CWsListExTree::GetFocusedItemDetph(int index[MAX_LISTEX_DEPTH]) {
  HLISTITEM h = TREE_NO_HANDLE;
  if (index == nullptr || !GetFocusedItem(&h)) return 0;
  return GetPathOfItem(h, index);
}

int CWsListExTree::GetTouchPressedItemIndex(int x, int y, int index[MAX_LISTEX_DEPTH]) {
  CWsTreeListExView* pView = GetTreeView();
  HLISTITEM h = TREE_NO_HANDLE;
  if (pView == nullptr || index == nullptr || !pView->GetTouchPressedItemHandle(x, y, &h)) return 0;
  return GetPathOfItem(h, index);
}

int CWsListExTree::GetTouchPressedItemLineAndColumn(int x, int y, int* pLine, int* pColumn) {
  CWsTreeListExView* pView = GetTreeView();
  HLISTITEM h = TREE_NO_HANDLE;
  if (pView == nullptr || pLine == nullptr || pColumn == nullptr ||
      !pView->GetTouchPressedItemLineAndColumn(x, y, pLine, pColumn) ||
      !pView->GetTouchPressedItemHandle(x, y, &h))
    return 0;
  return GetDepth(h);
}

// ---- Handle forms ------------------------------------------------------------------------------

BOOL CWsListExTree::SetTextItem(HLISTITEM hItem, MCHAR* pText, int line, int column) {
  CWsListExItem* p = GetListExItem(hItem);
  return p != nullptr && p->SetText(pText, line, column);
}

BOOL CWsListExTree::SetBitmapItem(HLISTITEM hItem, WmBitmap* pBitmap, BOOL bFocusState, int line,
                                  int column) {
  CWsListExItem* p = GetListExItem(hItem);
  return p != nullptr && p->SetBitmapItem(pBitmap, bFocusState, line, column);
}

MCHAR* CWsListExTree::GetItemText(HLISTITEM hItem, int line, int column) {
  CWsListExItem* p = GetListExItem(hItem);
  return p == nullptr ? nullptr : p->GetItemText(line, column);
}

// ---- Defaults ----------------------------------------------------------------------------------

template <typename Op>
BOOL CWsListExTree::ForEachNode(HLISTITEM hItem, Op op) {
  if (hItem == TREE_NO_HANDLE) return FALSE;
  if (hItem != TREE_ROOT_HANDLE) {
    CWsListExItem* p = GetListExItem(hItem);
    if (GetItemNode(hItem) == nullptr) return FALSE;
    if (p != nullptr) op(p);
  }
  const int n = CWsTreeListCtrl::GetChildItemCount(hItem);
  for (int i = 0; i < n; i++) ForEachNode(GetItemHandle(hItem, i), op);
  return TRUE;
}

BOOL CWsListExTree::SetDefaultItemForm(int lineCount, int lineHeight, int zoomLineCount,
                                       int slideLine, int slideColumn,
                                       int columnW[][MAX_LISTEX_COLUMN]) {
  m_defaultItemFormatter.SetItemFormat(lineCount, lineHeight, zoomLineCount, columnW);
  m_defaultItemFormatter.SetSlideLineColumn(slideLine, slideColumn);
  m_defaultItemFormatter.InitColumnForm(this);
  return TRUE;
}

BOOL CWsListExTree::SetDefaultBitmapPos(WmPoint normal[][MAX_LISTEX_COLUMN],
                                        WmPoint selected[][MAX_LISTEX_COLUMN]) {
  return m_defaultItemFormatter.SetBitmapPos(normal, selected);
}

BOOL CWsListExTree::SetDefaultTextAlignStyle(WsListExAlignStyle align[][MAX_LISTEX_COLUMN]) {
  if (!ASSERT_TEXT(align != nullptr, "align")) return FALSE;
  return m_defaultItemFormatter.SetTextAlignStyle(align);
}

BOOL CWsListExTree::SetDefaultSubWindowPos(WmPoint pos[][MAX_LISTEX_COLUMN]) {
  return m_defaultItemFormatter.SetSubWindowPos(pos);
}

BOOL CWsListExTree::SetDefaultLeftMarginState(BOOL bLeftMargin) {
  m_defaultItemFormatter.SetLeftMarginState(bLeftMargin);
  return TRUE;
}

BOOL CWsListExTree::SetDefaultItemBgBitmap(WsListExItemState state, WmBitmap* pBitmap) {
  return m_defaultItemFormatter.SetItemBgBitmap(state, pBitmap);
}

BOOL CWsListExTree::SetMaxItemLineCnt(int n) { return m_defaultItemFormatter.SetMaxItemLineCnt(n); }

BOOL CWsListExTree::SetDefaultColumnForm(HFNT fonts[][MAX_LISTEX_COLUMN],
                                         COLOR normal[][MAX_LISTEX_COLUMN],
                                         COLOR selected[][MAX_LISTEX_COLUMN]) {
  m_defaultItemFormatter.SetColumnForm(fonts, normal, selected);
  return SetDefaultColumnForm(TREE_ROOT_HANDLE, fonts, normal, selected);
}

BOOL CWsListExTree::SetDefaultColumnWidth(int line, int* columnW) {
  if (!CWsListExItemFormatter::IsValidLine(line) || columnW == nullptr) return FALSE;
  m_defaultItemFormatter.SetColumnWidth(line, columnW);
  return SetDefaultColumnWidth(TREE_ROOT_HANDLE, line, columnW);
}

BOOL CWsListExTree::SetDefaultLineHeight(int lineHeight) {
  m_defaultItemFormatter.SetLineHeight(lineHeight);
  return SetDefaultLineHeight(TREE_ROOT_HANDLE, lineHeight);
}

BOOL CWsListExTree::SetDefaultColumnForm(HLISTITEM hItem, HFNT fonts[][MAX_LISTEX_COLUMN],
                                         COLOR normal[][MAX_LISTEX_COLUMN],
                                         COLOR selected[][MAX_LISTEX_COLUMN]) {
  return ForEachNode(hItem, [&](CWsListExItem* p) { p->SetColumnForm(fonts, normal, selected); });
}

BOOL CWsListExTree::SetDefaultColumnWidth(HLISTITEM hItem, int line, int* columnW) {
  if (!CWsListExItemFormatter::IsValidLine(line) || columnW == nullptr) return FALSE;
  return ForEachNode(hItem, [&](CWsListExItem* p) { p->SetColumnWidth(line, columnW); });
}

BOOL CWsListExTree::SetDefaultLineHeight(HLISTITEM hItem, int lineHeight) {
  return ForEachNode(hItem, [&](CWsListExItem* p) { p->SetLineHeight(lineHeight); });
}

// ---- View settings -----------------------------------------------------------------------------

// The settings forwarded to the view unchanged: (result, name, failure
// value, parameters, arguments).
#define TREE_VIEW_SETTINGS(X)                                                                      \
  X(BOOL, SetItemCountInClientRect, FALSE, (int n), (n))                                           \
  X(int, GetOneLineItemHeight, 0, (), ())                                                          \
  X(BOOL, SetZoomInterval, FALSE, (int ms), (ms))                                                  \
  X(BOOL, SetFocusItemColumnFont, FALSE, (HFNT fonts[][MAX_LISTEX_COLUMN]), (fonts))               \
  X(BOOL, SetFocusRectDrawState, FALSE, (BOOL b), (b))                                             \
  X(BOOL, SetFocusItemBgColor, FALSE, (COLOR color), (color))                                      \
  X(COLOR, GetFocusItemBgColor, 0, (), ())                                                         \
  X(BOOL, SetFocusItemBgBitmap, FALSE, (WmBitmap * pBitmap), (pBitmap))                            \
  X(BOOL, SetFocusItemBgOpacity, FALSE, (int opacity), (opacity))                                  \
  X(BOOL, SetFocusItemColumnWidth, FALSE, (int widths[][MAX_LISTEX_COLUMN]), (widths))             \
  X(BOOL, SetFocusItemTextColorEnable, FALSE, (BOOL b), (b))                                       \
  X(BOOL, SetFocusItemMoveState, FALSE, (BOOL b), (b))                                             \
  X(BOOL, SetFocusItemBgAnimation, FALSE, (WsAniSceneEx * pScenes, int count), (pScenes, count))   \
  X(BOOL, SetBlankText, FALSE, (MCHAR * pText), (pText))                                           \
  X(BOOL, SetStyleBoxAlign, FALSE, (WsListExStyleBox box, WsListExAlignStyle align), (box, align)) \
  X(BOOL, GetStyleBoxAlign, FALSE, (WsListExStyleBox box, WsListExAlignStyle * pAlign),            \
    (box, pAlign))                                                                                 \
  X(BOOL, SetStyleBoxReplacementColor, FALSE,                                                      \
    (WsListExItemState state, COLOR32 color, int opacity), (state, color, opacity))                \
  X(BOOL, SetDisabledTextColor, FALSE, (BOOL bFocusState, COLOR color), (bFocusState, color))      \
  X(BOOL, SetBgBitmap, FALSE, (WmBitmap * pBitmap), (pBitmap))                                     \
  X(BOOL, SetBitmapBorder, FALSE, (BOOL b), (b))                                                   \
  X(BOOL, EnableOutLineFont, FALSE, (BOOL b), (b))                                                 \
  X(BOOL, SetOutLineFontColor, FALSE, (COLOR color), (color))                                      \
  X(BOOL, SetItemHeightCenterBitmap, FALSE, (int line, int column, BOOL b), (line, column, b))     \
  X(BOOL, SetTensionEffectEnable, FALSE, (BOOL b), (b))                                            \
  X(BOOL, SetScrollBarDrawState, FALSE, (BOOL b), (b))                                             \
  X(BOOL, SetTextSlideState, FALSE, (BOOL b), (b))                                                 \
  X(BOOL, SetTextSwapColumnInfo, FALSE,                                                            \
    (int srcLine, int srcColumn, int destLine, int destColumn),                                    \
    (srcLine, srcColumn, destLine, destColumn))                                                    \
  X(BOOL, SetVibrationState, FALSE, (BOOL b), (b))                                                 \
  X(BOOL, SetTreeBmpPos, FALSE, (int line, int column), (line, column))                            \
  X(BOOL, SetUserTreeBitmap, FALSE,                                                                \
    (WmBitmap * pCollapsed, WmBitmap * pExpanded, WmBitmap * pLeaf, WsListExTreeDepth depth),      \
    (pCollapsed, pExpanded, pLeaf, depth))

#define TREE_VIEW_FORWARD(Ret, Name, Fail, Params, Args) \
  Ret CWsListExTree::Name Params {                       \
    CWsTreeListExView* pView = GetTreeView();            \
    return pView == nullptr ? Fail : pView->Name Args;   \
  }
TREE_VIEW_SETTINGS(TREE_VIEW_FORWARD)
#undef TREE_VIEW_FORWARD
#undef TREE_VIEW_SETTINGS

int CWsListExTree::GetMaxItemCntInClient() {
  CWsTreeListExView* pView = GetTreeView();
  return pView == nullptr ? 0 : pView->GetMaxItemCountInClientRect();
}

BOOL CWsListExTree::SetItemDivisionLine(BOOL b) {
  CWsTreeListExView* pView = GetTreeView();
  return pView != nullptr && pView->ShowItemDivisionLine(b);
}

BOOL CWsListExTree::SetItemDivisionLineColor(COLOR color) {
  CWsTreeListExView* pView = GetTreeView();
  if (pView == nullptr) return FALSE;
  if (color == TREE_DIVISION_LINE_CONFIG_COLOR)
    color = WsGetColor(this, WS_COLOR_LIST_NOFOCUS_TOP_SIDE);
  return pView->SetItemDivisionLineColor(color);
}

BOOL CWsListExTree::SetLongKeyInterval(int ms) {
  CWsTreeListExView* pView = GetTreeView();
  if (pView == nullptr) return FALSE;
  pView->SetLongKeyInterval(ms);
  return TRUE;
}

BOOL CWsListExTree::GetTouchExcuteState() {
  CWsTreeListExView* pView = GetTreeView();
  return pView != nullptr && pView->GetTouchExecuteState();
}

BOOL CWsListExTree::SetTouchExcuteState(BOOL b) {
  CWsTreeListExView* pView = GetTreeView();
  return pView != nullptr && pView->SetTouchExecuteState(b);
}

BOOL CWsListExTree::GetTouchMoveScrollState() {
  CWsTreeListExView* pView = GetTreeView();
  return pView != nullptr && pView->GetTouchMoveScrollState();
}

BOOL CWsListExTree::SetScrollEffectTouchPressed(BOOL) {
  // Accepted by a tree with a view; its touch handling has no setting it changes.
  return GetTreeView() != nullptr;
}

BOOL CWsListExTree::SetDefaultIconReplacementColor(WsListExItemState state,
                                                   COLOR32 colors[][MAX_LISTEX_COLUMN],
                                                   int opacity[][MAX_LISTEX_COLUMN]) {
  CWsTreeListExView* pView = GetTreeView();
  return pView != nullptr && pView->SetIconReplacementColor(state, colors, opacity);
}

BOOL CWsListExTree::ReloadStyleSetColor() {
  CWsStyleSet* pSet = CWsStyleSet::GetLocal(GetHandle());
  if (pSet == nullptr) return FALSE;
  CWsStyleSetItem* pBg = pSet->GetItem(WS_STYLE_BACKGROUND);
  CWsStyleSetItem* pText = pSet->GetItem(WS_STYLE_LIST_TEXT);
  CWsStyleSetItem* pTextFocus = pSet->GetItem(WS_STYLE_LIST_TEXT_FOCUS);
  if (pBg == nullptr || pText == nullptr || pTextFocus == nullptr) return FALSE;
  SetBgColor(RGB32toRGB555(pBg->GetColorWithBrightness()));
  pWindowManager->SetWindowBgOpacityLevel(GetHandle(), pBg->GetOpacity(), 1);
  // Only later nodes take the theme's text colours.
  m_defaultItemFormatter.SetAllColumnColor(RGB32toRGB555(pText->GetColorWithBrightness()),
                                           RGB32toRGB555(pTextFocus->GetColorWithBrightness()));
  if (GetTreeView() != nullptr) GetTreeView()->InitStyleSetColor(this);
  if (GetScrollControl() != nullptr) GetScrollControl()->SetDefaultColor();
  return TRUE;
}
