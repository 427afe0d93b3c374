// The flat functions of the two rich-item lists: the extended list
// (CWsListEx) and the tree list (CWsListExTree). One set of functions,
// taking the list's window handle first, serves both; which widget a
// handle names is fixed at creation by the style bit
// LISTEX_STYLE_TREE_ITEM. Items are addressed by a tree depth followed by
// one index per level (ONE_DEPTH and the item's position for a plain
// extended list).
//
// Every function but the create functions resolves its handle quietly: a
// handle that is not a live list of the kind the operation needs gives the
// function's failure value (FALSE, 0, LISTEX_CHECK_OFF, INVALID_DEPTH,
// null, or -1 for window handles) without a report, and the list is not
// touched. Errors of the list operation itself come back as its result.
//
// Belongs to the widget-set component's flat interface; relies on the
// flat-function frame, the list model, the extended list and the tree list.
#pragma once

#include "CWsListEx.h"
#include "CWsListExTree.h"
#include "WsFunctionFrame.h"

// The list header's item-settings record; only passed through here.
struct WsListExItemInfo;

// Application hooks of the list, as plain functions.
typedef BOOL (*WsFreeListExAppInfo)(int* itemIndex, void* appInfo);
typedef BOOL (*WsListScrollFinish)(HWIN hList);
typedef BOOL (*WsSubMenuResize)(HWIN hWin, int param);

// The release hook of the list around an application function: called for
// every item the list frees, with the item's index slots and its
// application information.
class CWsListExAppCallBackAdaptor : public CWsListExAppCallBackInterface {
 public:
  explicit CWsListExAppCallBackAdaptor(WsFreeListExAppInfo fn)
      : CWsListExAppCallBackInterface(TRUE), m_p_fnCallBack(fn) {}
  BOOL CallBack(int* itemIndex, void* appInfo) override;

 private:
  WsFreeListExAppInfo m_p_fnCallBack;
};

// The scroll-end hook of the list around an application function.
class CWsListScrollFinishCallBackAdaptor : public CWsListScrollFinishCallBackInterface {
 public:
  explicit CWsListScrollFinishCallBackAdaptor(WsListScrollFinish fn)
      : CWsListScrollFinishCallBackInterface(TRUE), m_p_fnCallBack(fn) {}
  BOOL CallBack(HWIN hList) override;

 private:
  WsListScrollFinish m_p_fnCallBack;
};

// ---- Creation (the new list's handle, or -1) ----
// Reports (REQUIRE) a parent that is not a window, a negative or empty
// rectangle and a block-loaded tree list, and makes no window then.
HWIN WsCreateListEx(HWIN hWinParent, int listExStyle, int itemCountInClientRect, int rectX,
                    int rectY, int rectW, int rectH, WmEventMapEntry* pEventMap);
HWIN WsCreateListExForm(HWIN hWinParent, int listExStyle, int itemCountInClientRect,
                        int colCntLine0, int colCntLine1, int colCntLine2, int colCntLine3, int did,
                        int form, int item, int itemFormData, WmEventMapEntry* pEventMap);

// ---- The whole list (either widget) ----
BOOL WsSetListExDefaultItemForm(HWIN hWin, int lineCount, int lineHeight, int zoomLineCount,
                                int slideLine, int slideColumn, int (*columnW)[5]);
BOOL WsSetListExDefaultColumnForm(HWIN hWin, HFNT (*colFont)[5], COLOR (*colNomalColor)[5],
                                  COLOR (*colSelectColor)[5]);
BOOL WsSetListExDefaultBitmapPos(HWIN hWin, WmPoint (*nomalBitmapPos)[5],
                                 WmPoint (*selectBitmapPos)[5]);
BOOL WsSetListExDefaultSubWindowPos(HWIN hWin, WmPoint (*subWindowPos)[5]);
BOOL WsSetListExDefaultTextAlignStyle(HWIN hWin, WsListExAlignStyle (*align)[5]);
BOOL WsSetListExDefaultColumnWidth(HWIN hWin, int line, int* columnW);
BOOL WsSetListExDefaultLineHeight(HWIN hWin, int lineHeight);
BOOL WsSetListExDefaultItemBgBitmap(HWIN hWin, WsListExItemState itemState, WmBitmap* pbmItemBg);
BOOL WsSetListExDefaultLeftMarginState(HWIN hWin, BOOL bLeftMargin);
BOOL WsSetListExDefaultIconReplacementColor(HWIN hWin, WsListExItemState itemState,
                                            COLOR32 (*iconReplacementColor)[5],
                                            int (*iconOpacity)[5]);
BOOL WsSetListExDynamicColumnForm(HWIN hWin, int colCntLine0, int colCntLine1, int colCntLine2,
                                  int colCntLine3, int itemFormData);
BOOL WsDeleteListExAllItem(HWIN hWin);
BOOL WsDeleteListExCheckedItem(HWIN hWin);
BOOL WsSetListExAllCheckBoxItemState(HWIN hWin, WsListExCheckStyle bState);
int WsGetListExMaxItemCntInClient(HWIN hWin);
BOOL WsSetListExBlankText(HWIN hWin, MCHAR* pText);
BOOL WsSetListExZoomInterval(HWIN hWin, int interval);
BOOL WsSetListExBgBitmap(HWIN hWin, WmBitmap* pBitmap);
BOOL WsSetListExFocusItemBgBitmap(HWIN hWin, WmBitmap* pBitmap);
BOOL WsSetListExFocusItemBgAnimation(HWIN hWin, WsAniSceneEx* pBgScenes, int bgSceneCount);
BOOL WsSetListExFocusItemBgColor(HWIN hWin, COLOR color);
COLOR WsGetListExFocusItemBgColor(HWIN hWin);
BOOL WsSetListExFocusItemBgOpacity(HWIN hWin, int opacity);
BOOL WsSetListExFocusItemMoveState(HWIN hWin, BOOL state);
BOOL WsSetListExFocusItemTextColorEnable(HWIN hWin, BOOL bEnableTextColor);
BOOL WsSetListExFocusItemColumnFont(HWIN hWin, HFNT (*colFont)[5]);
// The rows hold widths (declared with the font handle type, which is an int).
BOOL WsSetListExFocusItemColumnWidth(HWIN hWin, HFNT (*colWidth)[5]);
BOOL WsSetListExFocusRectDrawState(HWIN hWin, BOOL bDrawFocusRect);
BOOL WsSetListExScrollBarDrawState(HWIN hWin, BOOL bDrawScrollBar);
BOOL WsSetListExTextSlideState(HWIN hWin, BOOL bTextSlideState);
BOOL WsSetListExLongKeyInterval(HWIN hWin, int interval);
BOOL WsSetListExBitmapBorder(HWIN hWin, BOOL state);
BOOL WsSetListExItemCountInClientRect(HWIN hWin, int itemCountInClientRect);
BOOL WsSetListExMaxItemLineCnt(HWIN hWin, int maxLineCount);
BOOL WsSetListExTextSwapColumnInfo(HWIN hWin, int srcLine, int srcColumn, int destLine,
                                   int destColumn);
BOOL WsSetListExTouchExcuteState(HWIN hWin, BOOL bExcuteState);
BOOL WsGetListExTouchExcuteState(HWIN hWin);
BOOL WsGetListExTouchMoveScrollState(HWIN hWin);
BOOL WsSetListExItemDevisionLine(HWIN hWin, BOOL bDisplay);
BOOL WsSetListExItemDivisionLineColor(HWIN hWin, COLOR divisionLineColor);
// The colour is set only when the outline font could be switched.
BOOL WsSetListExOutLineFont(HWIN hWin, BOOL bOutLineFont, COLOR color);
BOOL WsSetListExVibrationState(HWIN hWin, BOOL bVibration);
BOOL WsSetListExTensionEffectEnable(HWIN hWin, BOOL bEnable);
BOOL WsSetListExItemHeightCenterBitmap(HWIN hWin, int line, int column, BOOL bUsed);
int WsGetListExOneLineItemHeight(HWIN hWin);
BOOL WsReloadListExStyleSetColor(HWIN hWin);
BOOL WsSetListExStyleBoxAlign(HWIN hWin, WsListExStyleBox styleBox,
                              WsListExAlignStyle styleBoxAlign);
BOOL WsGetListExStyleBoxAlign(HWIN hWin, WsListExStyleBox styleBox,
                              WsListExAlignStyle* styleBoxAlign);
BOOL WsSetListExStyleBoxReplacementColor(HWIN hWin, WsListExItemState itemState,
                                         COLOR32 styleBoxIconColor, int opacity);
BOOL WsSetListExDisabledTextColor(HWIN hWin, BOOL bFocusState, COLOR disabledTextColor);
// The depth of the item under the point (a tree list writes one index per
// level into index[0..3]); INVALID_DEPTH when none.
WsListExTreeDepth WsGetListExTouchPressedItemIndex(HWIN hWin, int XPos, int YPos, int* index);
WsListExTreeDepth WsGetListExTouchPressedItemLineAndColumn(HWIN hWin, int XPos, int YPos, int* line,
                                                           int* column);

// ---- Items addressed by depth (either widget) ----
// The tail is the depth (a WsListExTreeDepth, passed as the int it is
// promoted to) and exactly `depth` int indexes, top level first.
// Depths outside ONE_DEPTH .. FOUR_DEPTH are refused with the failure
// value (no index is read then). The extended list uses the first index.
BOOL WsSetListExItemForm(HWIN hWin, int lineCount, int lineHeight, int zoomLineCount, int slideLine,
                         int slideColumn, int depth, ...);
BOOL WsSetListExColumnForm(HWIN hWin, HFNT (*colFont)[5], COLOR (*colNomalColor)[5],
                           COLOR (*colSelectColor)[5], int depth, ...);
BOOL WsGetListExColumnForm(HWIN hWin, HFNT (*colFont)[5], COLOR (*colNomalColor)[5],
                           COLOR (*colSelectColor)[5], int depth, ...);
BOOL WsSetListExBitmapPos(HWIN hWin, WmPoint (*nomalBitmapPos)[5], WmPoint (*selectBitmapPos)[5],
                          int depth, ...);
BOOL WsSetListExSubWindowPos(HWIN hWin, WmPoint (*subWindowPos)[5], int depth, ...);
BOOL WsSetListExTextAlignStyle(HWIN hWin, WsListExAlignStyle (*align)[5], int depth, ...);
BOOL WsSetListExColumnWidth(HWIN hWin, int line, int* columnW, int depth, ...);
BOOL WsSetListExLineHeight(HWIN hWin, int lineHeight, int depth, ...);
// The extended list appends whatever the index; the tree list adds the
// item as the last child of the node the first depth - 1 indexes name.
BOOL WsAddListExItem(HWIN hWin, MCHAR* (*text)[5], WmBitmap* (*pbmNormal)[5],
                     WmBitmap* (*pbmSelected)[5], int depth, ...);
BOOL WsInsertListExItem(HWIN hWin, MCHAR* (*text)[5], WmBitmap* (*pbmNormal)[5],
                        WmBitmap* (*pbmSelected)[5], int depth, ...);
BOOL WsDeleteListExItem(HWIN hWin, int depth, ...);
BOOL WsMoveListExFocusItem(HWIN hWin, WsListExKeyState state, int depth, ...);
BOOL WsSetListExFocusItem(HWIN hWin, int depth, ...);
BOOL WsSetListExStartItem2Draw(HWIN hWin, int depth, ...);
BOOL WsSetListExCheckBoxItemState(HWIN hWin, WsListExCheckStyle bState, int depth, ...);
WsListExCheckStyle WsGetListExCheckBoxItemState(HWIN hWin, int depth, ...);
BOOL WsSetListExRadioBoxItem(HWIN hWin, int depth, ...);
BOOL WsSetListExEnableItem(HWIN hWin, BOOL bEnable, int depth, ...);
BOOL WsGetListExItemEnabled(HWIN hWin, int depth, ...);
BOOL WsSetListExDisplayItem(HWIN hWin, BOOL bDisplay, int depth, ...);
BOOL WsGetListExItemDisplayed(HWIN hWin, int depth, ...);
BOOL WsSetListExDisableShowState(HWIN hWin, BOOL bDisableShow, int depth, ...);
BOOL WsGetListExDisableShowState(HWIN hWin, int depth, ...);
BOOL WsSetListExStyleBoxDisplay(HWIN hWin, BOOL bState, int depth, ...);
BOOL WsSetListExLeftMarginState(HWIN hWin, BOOL bLeftMargin, int depth, ...);
BOOL WsSetListExItemBgBitmap(HWIN hWin, WsListExItemState itemState, WmBitmap* pbmItemBg, int depth,
                             ...);
BOOL WsSetListExWindow2Item(HWIN hWin, HWIN hSubWin, int line, int column, int depth, ...);
HWIN WsGetListExSubWindow(HWIN hWin, int line, int column, int depth, ...);
BOOL WsSetListExFontMode(HWIN hWin, int line, int column, WsListExFontMode fontMode, int depth,
                         ...);
BOOL WsSetListExTextSwap(HWIN hWin, BOOL bSwap, int depth, ...);
BOOL WsSetListExDisplayLine(HWIN hWin, int lineIndex, int depth, ...);
BOOL WsSetListExAppInfo(HWIN hWin, void* pAppInfo, int depth, ...);
void* WsGetListExAppInfo(HWIN hWin, int depth, ...);
BOOL WsSetListExTextItem(HWIN hWin, MCHAR* pText, int line, int column, int depth, ...);
BOOL WsSetListExBitmapItem(HWIN hWin, WmBitmap* pBitmap, BOOL bFocusState, int line, int column,
                           int depth, ...);
MCHAR* WsGetListExItemText(HWIN hWin, int line, int column, int depth, ...);
BOOL WsGetListExItemTextNCopy(HWIN hWin, MCHAR* mszText, int textSize, int line, int column,
                              int depth, ...);
BOOL WsGetListExItemAllTextNCopy(HWIN hWin, MCHAR* mszText, int textSize, int line, int column,
                                 int depth, ...);
BOOL WsGetListExItemRect(HWIN hWin, WmRect* itemRect, int depth, ...);

// ---- Extended list only (a tree list gives the failure value) ----
// Block loading: the item after / before the loaded block.
BOOL WsAddListExItemFixedStyle(HWIN hWin, MCHAR* (*text)[5], WmBitmap* (*pbmNormal)[5],
                               WmBitmap* (*pbmSelected)[5], int depth, ...);
BOOL WsInsertListExItemFixedStyle(HWIN hWin, MCHAR* (*text)[5], WmBitmap* (*pbmNormal)[5],
                                  WmBitmap* (*pbmSelected)[5], int depth, ...);
BOOL WsDeleteListExItemFixedStyle(HWIN hWin, int itemHeight, int depth, ...);
BOOL WsDeleteListExCheckedItemFixedStyle(HWIN hWin, int itemHeight, int depth, ...);
BOOL WsIsListExVaildPosFixedStyle(HWIN hWin, int index);
BOOL WsSetListExAllItemCountAndHeight(HWIN hWin, int allCount, int allHeight);
// The list keeps the index of the first loaded item; it measures heights itself.
BOOL WsSetListExFixedStartIndexAndHeight(HWIN hWin, int index, int height);
// Accepts 1 to 30 items a block.
BOOL WsSetListExFixedStyleLoadBlockSize(HWIN hWin, int nBlockSize);
BOOL WsSetListExTopResetPos(HWIN hWin, int depth, ...);
BOOL WsSetListExBottomResetPos(HWIN hWin, int depth, ...);
WsListExTreeDepth WsGetListExSubWindowItem(HWIN hWin, HWIN hSubWin, int line, int column,
                                           int* index);
BOOL WsGetListExStart2Draw(HWIN hWin, int* index);
BOOL WsGetListExStartDrawnItem(HWIN hWin, int* index);
BOOL WsGetListExEndDrawnItem(HWIN hWin, int* index);
int WsGetListExSelectedRadioBoxItem(HWIN hWin, int* index);
HWIN WsGetListExFocusedSubWindow(HWIN hWin);
BOOL WsSetListExFocusedSubWindow(HWIN hWin, HWIN hSubWin);
HWIN WsGetListExScrollWindowHandle(HWIN hWin);

// ---- Tree list only (an extended list gives FALSE) ----
BOOL WsGetListExTreeState(HWIN hWin, int depth, ...);
BOOL WsSetListExTreeState(HWIN hWin, BOOL bTreeState, int depth, ...);
int WsGetListExChildTreeItemCnt(HWIN hWin, int depth, ...);
BOOL WsSetListExUserTreeBitmap(HWIN hWin, WmBitmap* pbmCollapsed, WmBitmap* pbmExpanded,
                               WmBitmap* pbmEmpty, WsListExTreeDepth depth);
BOOL WsSetListExTreeBmpPos(HWIN hWin, int line, int column);

// ---- The list control (either widget) ----
// The count of the whole list (a block-loaded list's announced count).
int WsGetListExAllItemCount(HWIN hWin);
int WsGetListExStyle(HWIN hWin);
// The depth of the focused item with its indexes (one per level; the tree
// list writes up to four), 0 when nothing is focused.
int WsGetListExFocusedItem(HWIN hWin, int* index);
BOOL WsSetListExAppCallBack(HWIN hWin, WsFreeListExAppInfo appCallback);
BOOL WsSetListExScrollFinishCallBack(HWIN hWin, WsListScrollFinish appCallback);

// ---- Kept for callers; they change nothing and answer FALSE ----
BOOL WsIsListExFocusItem(HWIN hWin, WsListExItemInfo* pItem);
BOOL WsSetListExTreeIconExcuteState(HWIN hWin, BOOL bTreeIconExcuteState);
// Reports a list whose container is not a menu.
BOOL WsSetListExSubMenuCallBack(HWIN hWin, WsSubMenuResize subMenuCallback);
