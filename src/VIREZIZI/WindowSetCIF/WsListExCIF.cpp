// The flat functions of the extended list and the tree list
// (WsListExCIF.h): each resolves the list's handle quietly, picks the
// widget by the window's LISTEX_STYLE_TREE_ITEM bit and calls the operation
// of that name, passing a depth-addressed item's indexes in the form the
// widget takes (the tree list: the depth and four index slots; the
// extended list: the first index).
//
// Belongs to the widget-set component's flat interface; relies on the
// flat-function frame, the window manager, the list model, the extended
// list and the tree list.
#include "WsListExCIF.h"

#include <cstdarg>

#include "WsCifListenerHold.h"

namespace {

VEZU::CWmWindowManager* const pWindowManager = VEZU::CWmWindowManager::GetInstance();

// The smallest width and height a list may be given (the report names them
// WINDOWSET_WIDTH_MIN and WINDOWSET_HEIGHT_MIN).
constexpr int kListExCifWidthMin = 0;
constexpr int kListExCifHeightMin = 0;

// A depth-addressed item: the depth and its index slots (slots past the
// depth are 0 and carry no meaning).
struct ListExCifPath {
  int depth;
  int idx[MAX_LISTEX_DEPTH];
  bool IsValid() const { return depth >= ONE_DEPTH && depth <= MAX_LISTEX_DEPTH; }
};

// Reads the indexes that follow `depth`: the low byte of the promoted depth
// argument, as a signed value, tells how many int arguments there are.
// Nothing is read for a depth outside 1 to 4, so a bad depth never reads
// past what the caller passed.
ListExCifPath ListExCifReadPath(int depthArg, va_list ap) {
  ListExCifPath path = {(INT8)(depthArg & 0xFF), {0, 0, 0, 0}};
  if (!path.IsValid()) return path;
  for (int i = 0; i < path.depth; ++i) path.idx[i] = va_arg(ap, int);
  return path;
}

// Declares `path` from the variadic tail after the parameter `depth`.
#define LISTEX_CIF_READ_PATH(path, depth)        \
  ListExCifPath path;                            \
  do {                                           \
    va_list ap_;                                 \
    va_start(ap_, depth);                        \
    path = ListExCifReadPath((int)(depth), ap_); \
    va_end(ap_);                                 \
  } while (0)

// The tail a tree-list operation takes: the depth and the four slots.
#define LISTEX_CIF_TREE_PATH(path) \
  (WsListExTreeDepth)(path).depth, (path).idx[0], (path).idx[1], (path).idx[2], (path).idx[3]

// The list control of hWin, null when hWin is not a live list.
CWsListCtrl* ListExCifCtrl(HWIN hWin) { return WsFrameQuietWindow<CWsListCtrl>(hWin); }

bool ListExCifIsTree(CWsListCtrl* pCtrl) { return pCtrl->HasStyle(LISTEX_STYLE_TREE_ITEM); }

// The operation on the tree list or on the extended list, by the tree bit.
template <class R, class TreeOp, class ListOp>
R ListExCifEither(HWIN hWin, R fail, TreeOp treeOp, ListOp listOp) {
  CWsListCtrl* pCtrl = ListExCifCtrl(hWin);
  if (pCtrl == nullptr) return fail;
  if (ListExCifIsTree(pCtrl)) {
    CWsListExTree* pTree = WsFrameQuietWindow<CWsListExTree>(hWin);
    return pTree != nullptr ? (R)treeOp(pTree) : fail;
  }
  CWsListEx* pList = WsFrameQuietWindow<CWsListEx>(hWin);
  return pList != nullptr ? (R)listOp(pList) : fail;
}

// The same where both widgets take the same arguments.
template <class R, class Op>
R ListExCifBoth(HWIN hWin, R fail, Op op) {
  return ListExCifEither(hWin, fail, op, op);
}

// The depth-addressed form: refused for a bad depth.
template <class R, class TreeOp, class ListOp>
R ListExCifAt(HWIN hWin, const ListExCifPath& path, R fail, TreeOp treeOp, ListOp listOp) {
  if (!path.IsValid()) return fail;
  return ListExCifEither(hWin, fail, treeOp, listOp);
}

// The extended list only: a tree list gives the failure value.
template <class R, class Op>
R ListExCifListOnly(HWIN hWin, R fail, Op op) {
  CWsListCtrl* pCtrl = ListExCifCtrl(hWin);
  if (pCtrl == nullptr || ListExCifIsTree(pCtrl)) return fail;
  CWsListEx* pList = WsFrameQuietWindow<CWsListEx>(hWin);
  return pList != nullptr ? (R)op(pList) : fail;
}

// The tree list only: an extended list gives the failure value.
template <class R, class Op>
R ListExCifTreeOnly(HWIN hWin, R fail, Op op) {
  CWsListCtrl* pCtrl = ListExCifCtrl(hWin);
  if (pCtrl == nullptr || !ListExCifIsTree(pCtrl)) return fail;
  CWsListExTree* pTree = WsFrameQuietWindow<CWsListExTree>(hWin);
  return pTree != nullptr ? (R)op(pTree) : fail;
}

}  // namespace

// ---- Callback adaptors -----------------------------------------------------------------------

BOOL CWsListExAppCallBackAdaptor::CallBack(int* itemIndex, void* appInfo) {
  return m_p_fnCallBack != nullptr ? m_p_fnCallBack(itemIndex, appInfo) : FALSE;
}

BOOL CWsListScrollFinishCallBackAdaptor::CallBack(HWIN hList) {
  return m_p_fnCallBack != nullptr ? m_p_fnCallBack(hList) : FALSE;
}

// ---- Creation ---------------------------------------------------------------------------------

HWIN WsCreateListEx(HWIN hWinParent, int listExStyle, int itemCountInClientRect, int rectX,
                    int rectY, int rectW, int rectH, WmEventMapEntry* pEventMap) {
  if (!pWindowManager->VerifyWindowInstance(hWinParent)) {
    _SysSaveAssertMsg("hWinParent = %d\n", hWinParent);
    REQUIRE_TEXT(FALSE, "__WsVerifyWindow(hWinParent)");
    return -1;
  }
  if (!REQUIRE_TEXT(!(rectW < kListExCifWidthMin || rectH < kListExCifHeightMin),
                    "!( rectW < WINDOWSET_WIDTH_MIN || rectH < WINDOWSET_HEIGHT_MIN )"))
    return -1;
  // A tree list is never block-loaded.
  if (!REQUIRE_TEXT(
          !((listExStyle & LISTEX_STYLE_FIXED_ITEM) && (listExStyle & LISTEX_STYLE_TREE_ITEM)),
          "!( ( listExStyle & LISTEX_STYLE_FIXED_ITEM ) && ( listExStyle & LISTEX_STYLE_TREE_ITEM "
          ") )"))
    return -1;
  if (!REQUIRE_TEXT(rectH > 0 && rectW > 0, "rectH > 0 && rectW > 0")) return -1;

  WsCIFMapListeners listeners(pEventMap);
  VEZU::CWmWindow* pWin = nullptr;
  if ((listExStyle & LISTEX_STYLE_TREE_ITEM) != 0)
    pWin = CWsListExTree::Create(hWinParent, listExStyle, itemCountInClientRect, rectX, rectY,
                                 rectW, rectH, listeners.Get());
  else
    pWin = CWsListEx::Create(hWinParent, listExStyle, itemCountInClientRect, rectX, rectY, rectW,
                             rectH, listeners.Get());
  return pWin != nullptr ? pWin->GetHandle() : -1;
}

HWIN WsCreateListExForm(HWIN hWinParent, int listExStyle, int itemCountInClientRect,
                        int colCntLine0, int colCntLine1, int colCntLine2, int colCntLine3, int did,
                        int form, int item, int itemFormData, WmEventMapEntry* pEventMap) {
  WsCIFMapListeners listeners(pEventMap);
  VEZU::CWmWindow* pWin = nullptr;
  if ((listExStyle & LISTEX_STYLE_TREE_ITEM) != 0)
    pWin = CWsListExTree::CreateForm(hWinParent, listExStyle, itemCountInClientRect, colCntLine0,
                                     colCntLine1, colCntLine2, colCntLine3, did, form, item,
                                     itemFormData, listeners.Get());
  else
    pWin = CWsListEx::CreateForm(hWinParent, listExStyle, itemCountInClientRect, colCntLine0,
                                 colCntLine1, colCntLine2, colCntLine3, did, form, item,
                                 itemFormData, listeners.Get());
  return pWin != nullptr ? pWin->GetHandle() : -1;
}

// ---- The whole list ----------------------------------------------------------------------------

BOOL WsSetListExDefaultItemForm(HWIN hWin, int lineCount, int lineHeight, int zoomLineCount,
                                int slideLine, int slideColumn, int (*columnW)[5]) {
  return ListExCifBoth(hWin, FALSE, [&](auto* p) {
    return p->SetDefaultItemForm(lineCount, lineHeight, zoomLineCount, slideLine, slideColumn,
                                 columnW);
  });
}
BOOL WsSetListExDefaultColumnForm(HWIN hWin, HFNT (*colFont)[5], COLOR (*colNomalColor)[5],
                                  COLOR (*colSelectColor)[5]) {
  return ListExCifBoth(hWin, FALSE, [&](auto* p) {
    return p->SetDefaultColumnForm(colFont, colNomalColor, colSelectColor);
  });
}
BOOL WsSetListExDefaultBitmapPos(HWIN hWin, WmPoint (*nomalBitmapPos)[5],
                                 WmPoint (*selectBitmapPos)[5]) {
  return ListExCifBoth(hWin, FALSE, [&](auto* p) {
    return p->SetDefaultBitmapPos(nomalBitmapPos, selectBitmapPos);
  });
}
BOOL WsSetListExDefaultSubWindowPos(HWIN hWin, WmPoint (*subWindowPos)[5]) {
  return ListExCifBoth(hWin, FALSE,
                       [&](auto* p) { return p->SetDefaultSubWindowPos(subWindowPos); });
}
BOOL WsSetListExDefaultTextAlignStyle(HWIN hWin, WsListExAlignStyle (*align)[5]) {
  return ListExCifBoth(hWin, FALSE, [&](auto* p) { return p->SetDefaultTextAlignStyle(align); });
}
BOOL WsSetListExDefaultColumnWidth(HWIN hWin, int line, int* columnW) {
  return ListExCifBoth(hWin, FALSE,
                       [&](auto* p) { return p->SetDefaultColumnWidth(line, columnW); });
}
BOOL WsSetListExDefaultLineHeight(HWIN hWin, int lineHeight) {
  return ListExCifBoth(hWin, FALSE, [&](auto* p) { return p->SetDefaultLineHeight(lineHeight); });
}
BOOL WsSetListExDefaultItemBgBitmap(HWIN hWin, WsListExItemState itemState, WmBitmap* pbmItemBg) {
  return ListExCifBoth(hWin, FALSE,
                       [&](auto* p) { return p->SetDefaultItemBgBitmap(itemState, pbmItemBg); });
}
BOOL WsSetListExDefaultLeftMarginState(HWIN hWin, BOOL bLeftMargin) {
  return ListExCifBoth(hWin, FALSE,
                       [&](auto* p) { return p->SetDefaultLeftMarginState(bLeftMargin); });
}
BOOL WsSetListExDefaultIconReplacementColor(HWIN hWin, WsListExItemState itemState,
                                            COLOR32 (*iconReplacementColor)[5],
                                            int (*iconOpacity)[5]) {
  return ListExCifBoth(hWin, FALSE, [&](auto* p) {
    return p->SetDefaultIconReplacementColor(itemState, iconReplacementColor, iconOpacity);
  });
}
BOOL WsSetListExDynamicColumnForm(HWIN hWin, int colCntLine0, int colCntLine1, int colCntLine2,
                                  int colCntLine3, int itemFormData) {
  return ListExCifBoth(hWin, FALSE, [&](auto* p) {
    return p->SetDynamicColumnForm(colCntLine0, colCntLine1, colCntLine2, colCntLine3,
                                   itemFormData);
  });
}
BOOL WsDeleteListExAllItem(HWIN hWin) {
  return ListExCifBoth(hWin, FALSE, [&](auto* p) { return p->DeleteAllItem(); });
}
BOOL WsDeleteListExCheckedItem(HWIN hWin) {
  return ListExCifBoth(hWin, FALSE, [&](auto* p) { return p->DeleteCheckedItem(); });
}
BOOL WsSetListExAllCheckBoxItemState(HWIN hWin, WsListExCheckStyle bState) {
  return ListExCifBoth(hWin, FALSE, [&](auto* p) { return p->SetAllCheckBoxItemState(bState); });
}
int WsGetListExMaxItemCntInClient(HWIN hWin) {
  return ListExCifBoth(hWin, 0, [&](auto* p) { return p->GetMaxItemCntInClient(); });
}
BOOL WsSetListExBlankText(HWIN hWin, MCHAR* pText) {
  return ListExCifBoth(hWin, FALSE, [&](auto* p) { return p->SetBlankText(pText); });
}
BOOL WsSetListExZoomInterval(HWIN hWin, int interval) {
  return ListExCifBoth(hWin, FALSE, [&](auto* p) { return p->SetZoomInterval(interval); });
}
BOOL WsSetListExBgBitmap(HWIN hWin, WmBitmap* pBitmap) {
  return ListExCifBoth(hWin, FALSE, [&](auto* p) { return p->SetBgBitmap(pBitmap); });
}
BOOL WsSetListExFocusItemBgBitmap(HWIN hWin, WmBitmap* pBitmap) {
  return ListExCifBoth(hWin, FALSE, [&](auto* p) { return p->SetFocusItemBgBitmap(pBitmap); });
}
BOOL WsSetListExFocusItemBgAnimation(HWIN hWin, WsAniSceneEx* pBgScenes, int bgSceneCount) {
  return ListExCifBoth(
      hWin, FALSE, [&](auto* p) { return p->SetFocusItemBgAnimation(pBgScenes, bgSceneCount); });
}
BOOL WsSetListExFocusItemBgColor(HWIN hWin, COLOR color) {
  return ListExCifBoth(hWin, FALSE, [&](auto* p) { return p->SetFocusItemBgColor(color); });
}
COLOR WsGetListExFocusItemBgColor(HWIN hWin) {
  return ListExCifBoth(hWin, (COLOR)0, [&](auto* p) { return p->GetFocusItemBgColor(); });
}
BOOL WsSetListExFocusItemBgOpacity(HWIN hWin, int opacity) {
  return ListExCifBoth(hWin, FALSE, [&](auto* p) { return p->SetFocusItemBgOpacity(opacity); });
}
BOOL WsSetListExFocusItemMoveState(HWIN hWin, BOOL state) {
  return ListExCifBoth(hWin, FALSE, [&](auto* p) { return p->SetFocusItemMoveState(state); });
}
BOOL WsSetListExFocusItemTextColorEnable(HWIN hWin, BOOL bEnableTextColor) {
  return ListExCifBoth(hWin, FALSE,
                       [&](auto* p) { return p->SetFocusItemTextColorEnable(bEnableTextColor); });
}
BOOL WsSetListExFocusItemColumnFont(HWIN hWin, HFNT (*colFont)[5]) {
  return ListExCifBoth(hWin, FALSE, [&](auto* p) { return p->SetFocusItemColumnFont(colFont); });
}
BOOL WsSetListExFocusItemColumnWidth(HWIN hWin, HFNT (*colWidth)[5]) {
  static_assert(sizeof(HFNT) == sizeof(int), "width rows are read as int");
  return ListExCifBoth(hWin, FALSE, [&](auto* p) {
    return p->SetFocusItemColumnWidth(reinterpret_cast<int(*)[MAX_LISTEX_COLUMN]>(colWidth));
  });
}
BOOL WsSetListExFocusRectDrawState(HWIN hWin, BOOL bDrawFocusRect) {
  return ListExCifBoth(hWin, FALSE,
                       [&](auto* p) { return p->SetFocusRectDrawState(bDrawFocusRect); });
}
BOOL WsSetListExScrollBarDrawState(HWIN hWin, BOOL bDrawScrollBar) {
  return ListExCifBoth(hWin, FALSE,
                       [&](auto* p) { return p->SetScrollBarDrawState(bDrawScrollBar); });
}
BOOL WsSetListExTextSlideState(HWIN hWin, BOOL bTextSlideState) {
  return ListExCifBoth(hWin, FALSE, [&](auto* p) { return p->SetTextSlideState(bTextSlideState); });
}
BOOL WsSetListExLongKeyInterval(HWIN hWin, int interval) {
  return ListExCifBoth(hWin, FALSE, [&](auto* p) { return p->SetLongKeyInterval(interval); });
}
BOOL WsSetListExBitmapBorder(HWIN hWin, BOOL state) {
  return ListExCifBoth(hWin, FALSE, [&](auto* p) { return p->SetBitmapBorder(state); });
}
BOOL WsSetListExItemCountInClientRect(HWIN hWin, int itemCountInClientRect) {
  return ListExCifBoth(hWin, FALSE,
                       [&](auto* p) { return p->SetItemCountInClientRect(itemCountInClientRect); });
}
BOOL WsSetListExMaxItemLineCnt(HWIN hWin, int maxLineCount) {
  return ListExCifBoth(hWin, FALSE, [&](auto* p) { return p->SetMaxItemLineCnt(maxLineCount); });
}
BOOL WsSetListExTextSwapColumnInfo(HWIN hWin, int srcLine, int srcColumn, int destLine,
                                   int destColumn) {
  return ListExCifBoth(hWin, FALSE, [&](auto* p) {
    return p->SetTextSwapColumnInfo(srcLine, srcColumn, destLine, destColumn);
  });
}
BOOL WsSetListExTouchExcuteState(HWIN hWin, BOOL bExcuteState) {
  return ListExCifBoth(hWin, FALSE, [&](auto* p) { return p->SetTouchExcuteState(bExcuteState); });
}
BOOL WsGetListExTouchExcuteState(HWIN hWin) {
  return ListExCifBoth(hWin, FALSE, [&](auto* p) { return p->GetTouchExcuteState(); });
}
BOOL WsGetListExTouchMoveScrollState(HWIN hWin) {
  return ListExCifBoth(hWin, FALSE, [&](auto* p) { return p->GetTouchMoveScrollState(); });
}
BOOL WsSetListExItemDevisionLine(HWIN hWin, BOOL bDisplay) {
  return ListExCifBoth(hWin, FALSE, [&](auto* p) { return p->SetItemDivisionLine(bDisplay); });
}
BOOL WsSetListExItemDivisionLineColor(HWIN hWin, COLOR divisionLineColor) {
  return ListExCifBoth(hWin, FALSE,
                       [&](auto* p) { return p->SetItemDivisionLineColor(divisionLineColor); });
}
BOOL WsSetListExOutLineFont(HWIN hWin, BOOL bOutLineFont, COLOR color) {
  return ListExCifBoth(hWin, FALSE, [&](auto* p) -> BOOL {
    if (!p->EnableOutLineFont(bOutLineFont)) return FALSE;
    return p->SetOutLineFontColor(color);
  });
}
BOOL WsSetListExVibrationState(HWIN hWin, BOOL bVibration) {
  return ListExCifBoth(hWin, FALSE, [&](auto* p) { return p->SetVibrationState(bVibration); });
}
BOOL WsSetListExTensionEffectEnable(HWIN hWin, BOOL bEnable) {
  return ListExCifBoth(hWin, FALSE, [&](auto* p) { return p->SetTensionEffectEnable(bEnable); });
}
BOOL WsSetListExItemHeightCenterBitmap(HWIN hWin, int line, int column, BOOL bUsed) {
  return ListExCifBoth(hWin, FALSE,
                       [&](auto* p) { return p->SetItemHeightCenterBitmap(line, column, bUsed); });
}
int WsGetListExOneLineItemHeight(HWIN hWin) {
  return ListExCifBoth(hWin, 0, [&](auto* p) { return p->GetOneLineItemHeight(); });
}
BOOL WsReloadListExStyleSetColor(HWIN hWin) {
  return ListExCifBoth(hWin, FALSE, [&](auto* p) { return p->ReloadStyleSetColor(); });
}
BOOL WsSetListExStyleBoxAlign(HWIN hWin, WsListExStyleBox styleBox,
                              WsListExAlignStyle styleBoxAlign) {
  return ListExCifBoth(hWin, FALSE,
                       [&](auto* p) { return p->SetStyleBoxAlign(styleBox, styleBoxAlign); });
}
BOOL WsGetListExStyleBoxAlign(HWIN hWin, WsListExStyleBox styleBox,
                              WsListExAlignStyle* styleBoxAlign) {
  return ListExCifBoth(hWin, FALSE,
                       [&](auto* p) { return p->GetStyleBoxAlign(styleBox, styleBoxAlign); });
}
BOOL WsSetListExStyleBoxReplacementColor(HWIN hWin, WsListExItemState itemState,
                                         COLOR32 styleBoxIconColor, int opacity) {
  return ListExCifBoth(hWin, FALSE, [&](auto* p) {
    return p->SetStyleBoxReplacementColor(itemState, styleBoxIconColor, opacity);
  });
}
BOOL WsSetListExDisabledTextColor(HWIN hWin, BOOL bFocusState, COLOR disabledTextColor) {
  return ListExCifBoth(hWin, FALSE, [&](auto* p) {
    return p->SetDisabledTextColor(bFocusState, disabledTextColor);
  });
}
WsListExTreeDepth WsGetListExTouchPressedItemIndex(HWIN hWin, int XPos, int YPos, int* index) {
  return ListExCifBoth(hWin, INVALID_DEPTH, [&](auto* p) {
    return (WsListExTreeDepth)p->GetTouchPressedItemIndex(XPos, YPos, index);
  });
}
WsListExTreeDepth WsGetListExTouchPressedItemLineAndColumn(HWIN hWin, int XPos, int YPos, int* line,
                                                           int* column) {
  return ListExCifBoth(hWin, INVALID_DEPTH, [&](auto* p) {
    return (WsListExTreeDepth)p->GetTouchPressedItemLineAndColumn(XPos, YPos, line, column);
  });
}

// ---- Items addressed by depth -----------------------------------------------------------------

BOOL WsSetListExItemForm(HWIN hWin, int lineCount, int lineHeight, int zoomLineCount, int slideLine,
                         int slideColumn, int depth, ...) {
  LISTEX_CIF_READ_PATH(path, depth);
  return ListExCifAt(
      hWin, path, FALSE,
      [&](CWsListExTree* t) {
        return t->SetItemForm(lineCount, lineHeight, zoomLineCount, slideLine, slideColumn,
                              LISTEX_CIF_TREE_PATH(path));
      },
      [&](CWsListEx* l) {
        return l->SetItemForm(lineCount, lineHeight, zoomLineCount, slideLine, slideColumn,
                              path.idx[0]);
      });
}
BOOL WsSetListExColumnForm(HWIN hWin, HFNT (*colFont)[5], COLOR (*colNomalColor)[5],
                           COLOR (*colSelectColor)[5], int depth, ...) {
  LISTEX_CIF_READ_PATH(path, depth);
  return ListExCifAt(
      hWin, path, FALSE,
      [&](CWsListExTree* t) {
        return t->SetColumnForm(colFont, colNomalColor, colSelectColor, LISTEX_CIF_TREE_PATH(path));
      },
      [&](CWsListEx* l) {
        return l->SetColumnForm(colFont, colNomalColor, colSelectColor, path.idx[0]);
      });
}
BOOL WsGetListExColumnForm(HWIN hWin, HFNT (*colFont)[5], COLOR (*colNomalColor)[5],
                           COLOR (*colSelectColor)[5], int depth, ...) {
  LISTEX_CIF_READ_PATH(path, depth);
  return ListExCifAt(
      hWin, path, FALSE,
      [&](CWsListExTree* t) {
        return t->GetColumnForm(colFont, colNomalColor, colSelectColor, LISTEX_CIF_TREE_PATH(path));
      },
      [&](CWsListEx* l) {
        return l->GetColumnForm(colFont, colNomalColor, colSelectColor, path.idx[0]);
      });
}
BOOL WsSetListExBitmapPos(HWIN hWin, WmPoint (*nomalBitmapPos)[5], WmPoint (*selectBitmapPos)[5],
                          int depth, ...) {
  LISTEX_CIF_READ_PATH(path, depth);
  return ListExCifAt(
      hWin, path, FALSE,
      [&](CWsListExTree* t) {
        return t->SetBitmapPos(nomalBitmapPos, selectBitmapPos, LISTEX_CIF_TREE_PATH(path));
      },
      [&](CWsListEx* l) { return l->SetBitmapPos(nomalBitmapPos, selectBitmapPos, path.idx[0]); });
}
BOOL WsSetListExSubWindowPos(HWIN hWin, WmPoint (*subWindowPos)[5], int depth, ...) {
  LISTEX_CIF_READ_PATH(path, depth);
  return ListExCifAt(
      hWin, path, FALSE,
      [&](CWsListExTree* t) {
        return t->SetSubWindowPos(subWindowPos, LISTEX_CIF_TREE_PATH(path));
      },
      [&](CWsListEx* l) { return l->SetSubWindowPos(subWindowPos, path.idx[0]); });
}
BOOL WsSetListExTextAlignStyle(HWIN hWin, WsListExAlignStyle (*align)[5], int depth, ...) {
  LISTEX_CIF_READ_PATH(path, depth);
  return ListExCifAt(
      hWin, path, FALSE,
      [&](CWsListExTree* t) { return t->SetTextAlignStyle(align, LISTEX_CIF_TREE_PATH(path)); },
      [&](CWsListEx* l) { return l->SetTextAlignStyle(align, path.idx[0]); });
}
BOOL WsSetListExColumnWidth(HWIN hWin, int line, int* columnW, int depth, ...) {
  LISTEX_CIF_READ_PATH(path, depth);
  return ListExCifAt(
      hWin, path, FALSE,
      [&](CWsListExTree* t) {
        return t->SetColumnWidth(line, columnW, LISTEX_CIF_TREE_PATH(path));
      },
      [&](CWsListEx* l) { return l->SetColumnWidth(line, columnW, path.idx[0]); });
}
BOOL WsSetListExLineHeight(HWIN hWin, int lineHeight, int depth, ...) {
  LISTEX_CIF_READ_PATH(path, depth);
  return ListExCifAt(
      hWin, path, FALSE,
      [&](CWsListExTree* t) { return t->SetLineHeight(lineHeight, LISTEX_CIF_TREE_PATH(path)); },
      [&](CWsListEx* l) { return l->SetLineHeight(lineHeight, path.idx[0]); });
}
BOOL WsAddListExItem(HWIN hWin, MCHAR* (*text)[5], WmBitmap* (*pbmNormal)[5],
                     WmBitmap* (*pbmSelected)[5], int depth, ...) {
  LISTEX_CIF_READ_PATH(path, depth);
  return ListExCifAt(
      hWin, path, FALSE,
      [&](CWsListExTree* t) {
        return t->AddItem(text, pbmNormal, pbmSelected, LISTEX_CIF_TREE_PATH(path));
      },
      [&](CWsListEx* l) { return l->AddItem(text, pbmNormal, pbmSelected); });
}
BOOL WsInsertListExItem(HWIN hWin, MCHAR* (*text)[5], WmBitmap* (*pbmNormal)[5],
                        WmBitmap* (*pbmSelected)[5], int depth, ...) {
  LISTEX_CIF_READ_PATH(path, depth);
  return ListExCifAt(
      hWin, path, FALSE,
      [&](CWsListExTree* t) {
        return t->InsertItem(text, pbmNormal, pbmSelected, LISTEX_CIF_TREE_PATH(path));
      },
      [&](CWsListEx* l) { return l->InsertItem(text, pbmNormal, pbmSelected, path.idx[0]); });
}
BOOL WsDeleteListExItem(HWIN hWin, int depth, ...) {
  LISTEX_CIF_READ_PATH(path, depth);
  return ListExCifAt(
      hWin, path, FALSE,
      [&](CWsListExTree* t) { return t->DeleteItem(LISTEX_CIF_TREE_PATH(path)); },
      [&](CWsListEx* l) { return l->DeleteItem(path.idx[0]); });
}
BOOL WsMoveListExFocusItem(HWIN hWin, WsListExKeyState state, int depth, ...) {
  LISTEX_CIF_READ_PATH(path, depth);
  return ListExCifAt(
      hWin, path, FALSE,
      [&](CWsListExTree* t) { return t->MoveFocusItem(state, LISTEX_CIF_TREE_PATH(path)); },
      [&](CWsListEx* l) { return l->MoveFocusItem(state, path.idx[0]); });
}
BOOL WsSetListExFocusItem(HWIN hWin, int depth, ...) {
  LISTEX_CIF_READ_PATH(path, depth);
  return ListExCifAt(
      hWin, path, FALSE,
      [&](CWsListExTree* t) { return t->SetFocusItem(LISTEX_CIF_TREE_PATH(path)); },
      [&](CWsListEx* l) { return l->SetFocusedItem(path.idx[0]); });
}
BOOL WsSetListExStartItem2Draw(HWIN hWin, int depth, ...) {
  LISTEX_CIF_READ_PATH(path, depth);
  return ListExCifAt(
      hWin, path, FALSE,
      [&](CWsListExTree* t) { return t->SetStartItem2Draw(LISTEX_CIF_TREE_PATH(path)); },
      [&](CWsListEx* l) { return l->SetStartItem2Draw(path.idx[0]); });
}
BOOL WsSetListExCheckBoxItemState(HWIN hWin, WsListExCheckStyle bState, int depth, ...) {
  LISTEX_CIF_READ_PATH(path, depth);
  return ListExCifAt(
      hWin, path, FALSE,
      [&](CWsListExTree* t) { return t->SetCheckState(bState, LISTEX_CIF_TREE_PATH(path)); },
      [&](CWsListEx* l) { return l->SetCheckState(path.idx[0], bState); });
}
WsListExCheckStyle WsGetListExCheckBoxItemState(HWIN hWin, int depth, ...) {
  LISTEX_CIF_READ_PATH(path, depth);
  return ListExCifAt(
      hWin, path, LISTEX_CHECK_OFF,
      [&](CWsListExTree* t) { return t->GetCheckState(LISTEX_CIF_TREE_PATH(path)); },
      [&](CWsListEx* l) { return l->GetCheckState(path.idx[0]); });
}
BOOL WsSetListExRadioBoxItem(HWIN hWin, int depth, ...) {
  LISTEX_CIF_READ_PATH(path, depth);
  return ListExCifAt(
      hWin, path, FALSE,
      [&](CWsListExTree* t) { return t->SetRadioCheckedItem(LISTEX_CIF_TREE_PATH(path)); },
      [&](CWsListEx* l) { return l->SetRadioCheckedItem(path.idx[0]); });
}
BOOL WsSetListExEnableItem(HWIN hWin, BOOL bEnable, int depth, ...) {
  LISTEX_CIF_READ_PATH(path, depth);
  return ListExCifAt(
      hWin, path, FALSE,
      [&](CWsListExTree* t) { return t->SetEnableItem(bEnable, LISTEX_CIF_TREE_PATH(path)); },
      [&](CWsListEx* l) { return l->EnableItem(path.idx[0], bEnable); });
}
BOOL WsGetListExItemEnabled(HWIN hWin, int depth, ...) {
  LISTEX_CIF_READ_PATH(path, depth);
  return ListExCifAt(
      hWin, path, FALSE,
      [&](CWsListExTree* t) { return t->GetItemEnabled(LISTEX_CIF_TREE_PATH(path)); },
      [&](CWsListEx* l) { return l->GetItemEnabled(path.idx[0]); });
}
BOOL WsSetListExDisplayItem(HWIN hWin, BOOL bDisplay, int depth, ...) {
  LISTEX_CIF_READ_PATH(path, depth);
  return ListExCifAt(
      hWin, path, FALSE,
      [&](CWsListExTree* t) { return t->SetDisplayItem(bDisplay, LISTEX_CIF_TREE_PATH(path)); },
      [&](CWsListEx* l) { return l->SetDisplayItem(bDisplay, path.idx[0]); });
}
BOOL WsGetListExItemDisplayed(HWIN hWin, int depth, ...) {
  LISTEX_CIF_READ_PATH(path, depth);
  return ListExCifAt(
      hWin, path, FALSE,
      [&](CWsListExTree* t) { return t->GetItemDisplayed(LISTEX_CIF_TREE_PATH(path)); },
      [&](CWsListEx* l) { return l->GetItemDisplayed(path.idx[0]); });
}
BOOL WsSetListExDisableShowState(HWIN hWin, BOOL bDisableShow, int depth, ...) {
  LISTEX_CIF_READ_PATH(path, depth);
  return ListExCifAt(
      hWin, path, FALSE,
      [&](CWsListExTree* t) {
        return t->SetDisableShowState(bDisableShow, LISTEX_CIF_TREE_PATH(path));
      },
      [&](CWsListEx* l) { return l->SetDisableShowState(bDisableShow, path.idx[0]); });
}
BOOL WsGetListExDisableShowState(HWIN hWin, int depth, ...) {
  LISTEX_CIF_READ_PATH(path, depth);
  return ListExCifAt(
      hWin, path, FALSE,
      [&](CWsListExTree* t) { return t->GetDisableShowState(LISTEX_CIF_TREE_PATH(path)); },
      [&](CWsListEx* l) { return l->GetDisableShowState(path.idx[0]); });
}
BOOL WsSetListExStyleBoxDisplay(HWIN hWin, BOOL bState, int depth, ...) {
  LISTEX_CIF_READ_PATH(path, depth);
  return ListExCifAt(
      hWin, path, FALSE,
      [&](CWsListExTree* t) { return t->SetStyleBoxDisplay(bState, LISTEX_CIF_TREE_PATH(path)); },
      [&](CWsListEx* l) { return l->SetStyleBoxDisplay(bState, path.idx[0]); });
}
BOOL WsSetListExLeftMarginState(HWIN hWin, BOOL bLeftMargin, int depth, ...) {
  LISTEX_CIF_READ_PATH(path, depth);
  return ListExCifAt(
      hWin, path, FALSE,
      [&](CWsListExTree* t) {
        return t->SetLeftMarginState(bLeftMargin, LISTEX_CIF_TREE_PATH(path));
      },
      [&](CWsListEx* l) { return l->SetLeftMarginState(bLeftMargin, path.idx[0]); });
}
BOOL WsSetListExItemBgBitmap(HWIN hWin, WsListExItemState itemState, WmBitmap* pbmItemBg, int depth,
                             ...) {
  LISTEX_CIF_READ_PATH(path, depth);
  return ListExCifAt(
      hWin, path, FALSE,
      [&](CWsListExTree* t) {
        return t->SetItemBgBitmap(itemState, pbmItemBg, LISTEX_CIF_TREE_PATH(path));
      },
      [&](CWsListEx* l) { return l->SetItemBgBitmap(itemState, pbmItemBg, path.idx[0]); });
}
BOOL WsSetListExWindow2Item(HWIN hWin, HWIN hSubWin, int line, int column, int depth, ...) {
  LISTEX_CIF_READ_PATH(path, depth);
  return ListExCifAt(
      hWin, path, FALSE,
      [&](CWsListExTree* t) {
        return t->SetWindow2Item(hSubWin, line, column, LISTEX_CIF_TREE_PATH(path));
      },
      [&](CWsListEx* l) { return l->SetWindow2Item(hSubWin, line, column, path.idx[0]); });
}
HWIN WsGetListExSubWindow(HWIN hWin, int line, int column, int depth, ...) {
  LISTEX_CIF_READ_PATH(path, depth);
  return ListExCifAt(
      hWin, path, (HWIN)-1,
      [&](CWsListExTree* t) { return t->GetSubWindow(line, column, LISTEX_CIF_TREE_PATH(path)); },
      [&](CWsListEx* l) { return l->GetSubWindow(line, column, path.idx[0]); });
}
BOOL WsSetListExFontMode(HWIN hWin, int line, int column, WsListExFontMode fontMode, int depth,
                         ...) {
  LISTEX_CIF_READ_PATH(path, depth);
  return ListExCifAt(
      hWin, path, FALSE,
      [&](CWsListExTree* t) {
        return t->SetFontMode(line, column, fontMode, LISTEX_CIF_TREE_PATH(path));
      },
      [&](CWsListEx* l) { return l->SetFontMode(line, column, fontMode, path.idx[0]); });
}
BOOL WsSetListExTextSwap(HWIN hWin, BOOL bSwap, int depth, ...) {
  LISTEX_CIF_READ_PATH(path, depth);
  return ListExCifAt(
      hWin, path, FALSE,
      [&](CWsListExTree* t) { return t->SetTextSwap(bSwap, LISTEX_CIF_TREE_PATH(path)); },
      [&](CWsListEx* l) { return l->SetTextSwap(bSwap, path.idx[0]); });
}
BOOL WsSetListExDisplayLine(HWIN hWin, int lineIndex, int depth, ...) {
  LISTEX_CIF_READ_PATH(path, depth);
  return ListExCifAt(
      hWin, path, FALSE,
      [&](CWsListExTree* t) {
        return t->SetZoomDisplayLine(lineIndex, LISTEX_CIF_TREE_PATH(path));
      },
      [&](CWsListEx* l) { return l->SetZoomDisplayLine(lineIndex, path.idx[0]); });
}
BOOL WsSetListExAppInfo(HWIN hWin, void* pAppInfo, int depth, ...) {
  LISTEX_CIF_READ_PATH(path, depth);
  return ListExCifAt(
      hWin, path, FALSE,
      [&](CWsListExTree* t) { return t->SetAppInfo(pAppInfo, LISTEX_CIF_TREE_PATH(path)); },
      [&](CWsListEx* l) { return l->SetAppInfo(pAppInfo, path.idx[0]); });
}
void* WsGetListExAppInfo(HWIN hWin, int depth, ...) {
  LISTEX_CIF_READ_PATH(path, depth);
  return ListExCifAt(
      hWin, path, (void*)nullptr,
      [&](CWsListExTree* t) { return t->GetAppInfo(LISTEX_CIF_TREE_PATH(path)); },
      [&](CWsListEx* l) { return l->GetAppInfo(path.idx[0]); });
}
BOOL WsSetListExTextItem(HWIN hWin, MCHAR* pText, int line, int column, int depth, ...) {
  LISTEX_CIF_READ_PATH(path, depth);
  return ListExCifAt(
      hWin, path, FALSE,
      [&](CWsListExTree* t) {
        return t->SetTextItem(pText, line, column, LISTEX_CIF_TREE_PATH(path));
      },
      [&](CWsListEx* l) { return l->SetTextItem(pText, line, column, path.idx[0]); });
}
BOOL WsSetListExBitmapItem(HWIN hWin, WmBitmap* pBitmap, BOOL bFocusState, int line, int column,
                           int depth, ...) {
  LISTEX_CIF_READ_PATH(path, depth);
  return ListExCifAt(
      hWin, path, FALSE,
      [&](CWsListExTree* t) {
        return t->SetBitmapItem(pBitmap, bFocusState, line, column, LISTEX_CIF_TREE_PATH(path));
      },
      [&](CWsListEx* l) {
        return l->SetBitmapItem(pBitmap, bFocusState, line, column, path.idx[0]);
      });
}
MCHAR* WsGetListExItemText(HWIN hWin, int line, int column, int depth, ...) {
  LISTEX_CIF_READ_PATH(path, depth);
  return ListExCifAt(
      hWin, path, (MCHAR*)nullptr,
      [&](CWsListExTree* t) { return t->GetItemText(line, column, LISTEX_CIF_TREE_PATH(path)); },
      [&](CWsListEx* l) { return l->GetItemText(line, column, path.idx[0]); });
}
BOOL WsGetListExItemTextNCopy(HWIN hWin, MCHAR* mszText, int textSize, int line, int column,
                              int depth, ...) {
  LISTEX_CIF_READ_PATH(path, depth);
  return ListExCifAt(
      hWin, path, FALSE,
      [&](CWsListExTree* t) {
        return t->GetItemTextNCopy(mszText, textSize, line, column, LISTEX_CIF_TREE_PATH(path));
      },
      [&](CWsListEx* l) {
        return l->GetItemTextNCopy(mszText, textSize, line, column, path.idx[0]);
      });
}
BOOL WsGetListExItemAllTextNCopy(HWIN hWin, MCHAR* mszText, int textSize, int line, int column,
                                 int depth, ...) {
  LISTEX_CIF_READ_PATH(path, depth);
  return ListExCifAt(
      hWin, path, FALSE,
      [&](CWsListExTree* t) {
        return t->GetItemAllTextNCopy(mszText, textSize, line, column, LISTEX_CIF_TREE_PATH(path));
      },
      [&](CWsListEx* l) {
        return l->GetItemAllTextNCopy(mszText, textSize, line, column, path.idx[0]);
      });
}
BOOL WsGetListExItemRect(HWIN hWin, WmRect* itemRect, int depth, ...) {
  LISTEX_CIF_READ_PATH(path, depth);
  return ListExCifAt(
      hWin, path, FALSE,
      [&](CWsListExTree* t) { return t->GetItemRect(itemRect, LISTEX_CIF_TREE_PATH(path)); },
      [&](CWsListEx* l) { return l->GetItemRect(itemRect, path.idx[0]); });
}

// ---- Extended list only -----------------------------------------------------------------------

BOOL WsAddListExItemFixedStyle(HWIN hWin, MCHAR* (*text)[5], WmBitmap* (*pbmNormal)[5],
                               WmBitmap* (*pbmSelected)[5], int depth, ...) {
  // The indexes are read for the depth's sake; the item goes after the loaded block.
  LISTEX_CIF_READ_PATH(path, depth);
  if (!path.IsValid()) return FALSE;
  return ListExCifListOnly(hWin, FALSE, [&](CWsListEx* l) {
    return l->AddItemFixedStyle(text, pbmNormal, pbmSelected);
  });
}
BOOL WsInsertListExItemFixedStyle(HWIN hWin, MCHAR* (*text)[5], WmBitmap* (*pbmNormal)[5],
                                  WmBitmap* (*pbmSelected)[5], int depth, ...) {
  LISTEX_CIF_READ_PATH(path, depth);
  if (!path.IsValid()) return FALSE;
  return ListExCifListOnly(hWin, FALSE, [&](CWsListEx* l) {
    return l->InsertItemFixedStyle(text, pbmNormal, pbmSelected, path.idx[0]);
  });
}
BOOL WsDeleteListExItemFixedStyle(HWIN hWin, int itemHeight, int depth, ...) {
  LISTEX_CIF_READ_PATH(path, depth);
  if (!path.IsValid()) return FALSE;
  return ListExCifListOnly(
      hWin, FALSE, [&](CWsListEx* l) { return l->DeleteItemFixedStyle(itemHeight, path.idx[0]); });
}
BOOL WsDeleteListExCheckedItemFixedStyle(HWIN hWin, int itemHeight, int depth, ...) {
  LISTEX_CIF_READ_PATH(path, depth);
  if (!path.IsValid()) return FALSE;
  return ListExCifListOnly(
      hWin, FALSE, [&](CWsListEx* l) { return l->DeleteCheckedItemFixedStyle(itemHeight); });
}
BOOL WsIsListExVaildPosFixedStyle(HWIN hWin, int index) {
  return ListExCifListOnly(hWin, FALSE,
                           [&](CWsListEx* l) { return l->IsVaildPosFixedStyle(index); });
}
BOOL WsSetListExAllItemCountAndHeight(HWIN hWin, int allCount, int allHeight) {
  return ListExCifListOnly(
      hWin, FALSE, [&](CWsListEx* l) { return l->SetAllItemCountAndHeight(allCount, allHeight); });
}
BOOL WsSetListExFixedStartIndexAndHeight(HWIN hWin, int index, int height) {
  (void)height;
  return ListExCifListOnly(hWin, FALSE,
                           [&](CWsListEx* l) { return l->SetFixedStartIndexAndHeight(index); });
}
BOOL WsSetListExFixedStyleLoadBlockSize(HWIN hWin, int nBlockSize) {
  return ListExCifListOnly(hWin, FALSE,
                           [&](CWsListEx* l) { return l->SetLoadBlockSize(nBlockSize); });
}
BOOL WsSetListExTopResetPos(HWIN hWin, int depth, ...) {
  LISTEX_CIF_READ_PATH(path, depth);
  if (!path.IsValid()) return FALSE;
  return ListExCifListOnly(hWin, FALSE,
                           [&](CWsListEx* l) { return l->SetTopResetPos(path.idx[0]); });
}
BOOL WsSetListExBottomResetPos(HWIN hWin, int depth, ...) {
  LISTEX_CIF_READ_PATH(path, depth);
  if (!path.IsValid()) return FALSE;
  return ListExCifListOnly(hWin, FALSE,
                           [&](CWsListEx* l) { return l->SetBottomResetPos(path.idx[0]); });
}
WsListExTreeDepth WsGetListExSubWindowItem(HWIN hWin, HWIN hSubWin, int line, int column,
                                           int* index) {
  return ListExCifListOnly(hWin, INVALID_DEPTH, [&](CWsListEx* l) {
    return l->GetSubWindowItem(hSubWin, line, column, index) ? ONE_DEPTH : INVALID_DEPTH;
  });
}
BOOL WsGetListExStart2Draw(HWIN hWin, int* index) {
  return ListExCifListOnly(hWin, FALSE, [&](CWsListEx* l) { return l->GetStart2Draw(index); });
}
BOOL WsGetListExStartDrawnItem(HWIN hWin, int* index) {
  return ListExCifListOnly(hWin, FALSE, [&](CWsListEx* l) { return l->GetStartDrawnItem(index); });
}
BOOL WsGetListExEndDrawnItem(HWIN hWin, int* index) {
  return ListExCifListOnly(hWin, FALSE, [&](CWsListEx* l) { return l->GetEndDrawnItem(index); });
}
int WsGetListExSelectedRadioBoxItem(HWIN hWin, int* index) {
  return ListExCifListOnly(hWin, (int)FALSE,
                           [&](CWsListEx* l) { return (int)l->GetRadioCheckedItem(index); });
}
HWIN WsGetListExFocusedSubWindow(HWIN hWin) {
  return ListExCifListOnly(hWin, (HWIN)-1, [&](CWsListEx* l) { return l->GetFocusedSubWindow(); });
}
BOOL WsSetListExFocusedSubWindow(HWIN hWin, HWIN hSubWin) {
  return ListExCifListOnly(hWin, FALSE,
                           [&](CWsListEx* l) { return l->SetFocusedSubWindow(hSubWin); });
}
HWIN WsGetListExScrollWindowHandle(HWIN hWin) {
  return ListExCifListOnly(hWin, (HWIN)-1, [&](CWsListEx* l) { return l->GetScrollHandle(); });
}

// ---- Tree list only ---------------------------------------------------------------------------

BOOL WsGetListExTreeState(HWIN hWin, int depth, ...) {
  LISTEX_CIF_READ_PATH(path, depth);
  if (!path.IsValid()) return FALSE;
  return ListExCifTreeOnly(
      hWin, FALSE, [&](CWsListExTree* t) { return t->GetTreeState(LISTEX_CIF_TREE_PATH(path)); });
}
BOOL WsSetListExTreeState(HWIN hWin, BOOL bTreeState, int depth, ...) {
  LISTEX_CIF_READ_PATH(path, depth);
  if (!path.IsValid()) return FALSE;
  return ListExCifTreeOnly(hWin, FALSE, [&](CWsListExTree* t) {
    return t->SetTreeState(bTreeState, LISTEX_CIF_TREE_PATH(path));
  });
}
int WsGetListExChildTreeItemCnt(HWIN hWin, int depth, ...) {
  LISTEX_CIF_READ_PATH(path, depth);
  if (!path.IsValid()) return 0;
  return ListExCifTreeOnly(
      hWin, 0, [&](CWsListExTree* t) { return t->GetChildItemCount(LISTEX_CIF_TREE_PATH(path)); });
}
BOOL WsSetListExUserTreeBitmap(HWIN hWin, WmBitmap* pbmCollapsed, WmBitmap* pbmExpanded,
                               WmBitmap* pbmEmpty, WsListExTreeDepth depth) {
  return ListExCifTreeOnly(hWin, FALSE, [&](CWsListExTree* t) {
    return t->SetUserTreeBitmap(pbmCollapsed, pbmExpanded, pbmEmpty, depth);
  });
}
BOOL WsSetListExTreeBmpPos(HWIN hWin, int line, int column) {
  return ListExCifTreeOnly(hWin, FALSE,
                           [&](CWsListExTree* t) { return t->SetTreeBmpPos(line, column); });
}

// ---- The list control -------------------------------------------------------------------------

int WsGetListExAllItemCount(HWIN hWin) {
  CWsListCtrl* pCtrl = ListExCifCtrl(hWin);
  return pCtrl != nullptr ? pCtrl->GetAllItemCount() : 0;
}

int WsGetListExStyle(HWIN hWin) {
  CWsListCtrl* pCtrl = ListExCifCtrl(hWin);
  return pCtrl != nullptr ? (int)pCtrl->GetWindowStyle() : 0;
}

int WsGetListExFocusedItem(HWIN hWin, int* index) {
  return ListExCifEither(
      hWin, 0, [&](CWsListExTree* t) { return t->GetFocusedItemDetph(index); },
      [&](CWsListEx* l) {
        // The list answers TRUE with -1 when nothing is focused: no depth then.
        return l->GetFocusedItem(index) && *index >= 0 ? (int)ONE_DEPTH : 0;
      });
}

BOOL WsSetListExAppCallBack(HWIN hWin, WsFreeListExAppInfo appCallback) {
  CWsListCtrl* pCtrl = ListExCifCtrl(hWin);
  if (pCtrl == nullptr) return FALSE;
  CWsListExAppCallBackAdaptor* pAdaptor = new CWsListExAppCallBackAdaptor(appCallback);
  if (pAdaptor == nullptr) return FALSE;
  if (!pCtrl->SetAppCallBack(pAdaptor)) {
    delete pAdaptor;
    return FALSE;
  }
  return TRUE;
}

BOOL WsSetListExScrollFinishCallBack(HWIN hWin, WsListScrollFinish appCallback) {
  CWsListCtrl* pCtrl = ListExCifCtrl(hWin);
  if (pCtrl == nullptr) return FALSE;
  CWsListScrollFinishCallBackAdaptor* pAdaptor =
      new CWsListScrollFinishCallBackAdaptor(appCallback);
  if (pAdaptor == nullptr) return FALSE;
  if (!pCtrl->SetScrollFinishCallBack(pAdaptor)) {
    delete pAdaptor;
    return FALSE;
  }
  return TRUE;
}

// ---- Functions that change nothing ------------------------------------------------------------

BOOL WsIsListExFocusItem(HWIN hWin, WsListExItemInfo* pItem) {
  (void)hWin;
  (void)pItem;
  return FALSE;
}

BOOL WsSetListExTreeIconExcuteState(HWIN hWin, BOOL bTreeIconExcuteState) {
  (void)bTreeIconExcuteState;
  (void)ListExCifBoth(hWin, FALSE, [](auto*) { return FALSE; });
  return FALSE;
}

BOOL WsSetListExSubMenuCallBack(HWIN hWin, WsSubMenuResize subMenuCallback) {
  (void)subMenuCallback;
  CWsListEx* pList = WsFrameQuietWindow<CWsListEx>(hWin);
  if (pList == nullptr) return FALSE;
  VEZU::CWmWindow* pListWin =
      pWindowManager->GetWindow(pWindowManager->GetParentWindowHandle(1, hWin));
  if (pListWin == nullptr) return FALSE;
  // Only the list of a menu has a sub-menu to resize; the container is checked.
  if (pListWin->GetWindowType() != WINDOW_MENU) {
    _SysSaveAssertMsg("  type = %d\n", (int)pListWin->GetWindowType());
    REQUIRE_TEXT(FALSE, "pListWin->GetWindowType() == WINDOW_MENU");
  }
  return FALSE;
}
