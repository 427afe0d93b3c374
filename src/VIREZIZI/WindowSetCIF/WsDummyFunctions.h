// Flat functions of widgets this handset does not have: the call box,
// the single-line and multi-line lists, the spin list, the background
// images of message boxes and popups and the editor keypad's start
// callback. They keep the names and parameter lists applications and the
// widget set's function table expect; each ignores its arguments, touches
// nothing and answers a constant: 0 (FALSE, no item, null), except -1 for
// the create functions (no window) and for the call box's item count,
// middle margin, style (CALLBOX_STYLE_ERROR), edit area (no window) and UUS
// icon style (CALLBOX_UUS_ICON_ERROR), and 1 for the call box's call state
// (CALLBOX_STATE_ACTIVE) and the keypad callback setter (TRUE).
//
// Belongs to the widget-set component; relies on the window-system types.
#pragma once

#include "WsWidget.h"

// The answers of the call box that does not exist.
enum WsCallBoxCallState : INT32 { CALLBOX_STATE_ACTIVE = 1 };
// The fixed INT32 base lets the type hold -1 and any other 32-bit value, but a plain integer needs
// a cast to be passed to WsSetCallBoxStyle.
enum WsCallBoxStyle : INT32 { CALLBOX_STYLE_ERROR = -1 };
// A type of its own although its value equals CALLBOX_STYLE_ERROR, so the two cannot be swapped as
// arguments. The enumerators are unscoped, so their names must stay unique among everything that
// includes this header.
enum WsCallBoxUUSIconStyle : INT32 { CALLBOX_UUS_ICON_ERROR = -1 };

// Called by an editor when its on-screen keypad starts (never here).
typedef BOOL (*WsEditVirtualKeypadInitCallback)(HWIN hWin, ULONG userParam);

// ---- Background images of message boxes and popups ----
BOOL WsSetMessageBoxBgImageFlag(HWIN, BOOL);
// Parameter types have to match the definitions exactly. C++ allows overloads, so a change made on
// one side alone still compiles there as another function, and callers then fail at link time.
BOOL __WsRestoreMessageBoxFocus(HWIN);
BOOL WsSetPopupBgImageFlag(HWIN, BOOL);
// Returns a pointer and no success flag, so null is the only sign of failure.
WmBitmap* __WsGetPopupBackGroundImage(HWIN);
BOOL __WsSetPopupBackGroundImage(HWIN, WmBitmap*);
BOOL WsSetTitleBgColor(HWIN, COLOR);
BOOL WsSetBodyBgColor(HWIN, COLOR);
BOOL WsSetPopupBgImageRedraw(HWIN, BOOL);

// ---- Call box ----
HWIN WsCreateCallBox(HWIN, int, int, WmEventMapEntry*);
// Takes three integers where WsCreateCallBox takes two, both followed by the event map; the two
// calls are not interchangeable.
HWIN WsCreateCallBoxForm(HWIN, int, int, int, WmEventMapEntry*);
BOOL WsAddCallBoxTextItem(HWIN, MCHAR*, int);
BOOL WsInsertCallBoxTextItem(HWIN, int, MCHAR*, int);
BOOL WsDeleteAllCallBoxItems(HWIN);
BOOL WsDeleteCallBoxItem(HWIN, int);
// Signed on purpose of its answer: storing it in an unsigned variable would turn -1 into a huge
// count.
int WsGetCallBoxItemCount(HWIN);
BOOL WsSetCallBoxTextItem(HWIN, int, MCHAR*);
BOOL WsGetCallBoxTextItem(HWIN, int, MCHAR*);
BOOL WsSetCallBoxTimeTitle(HWIN, MCHAR*);
BOOL WsGetCallBoxTimeTitle(HWIN, MCHAR*);
BOOL WsSetCallBoxMiddleMargin(HWIN, int);
int WsGetCallBoxMiddleMargin(HWIN);
BOOL WsSetCallBoxCallState(HWIN, WsCallBoxCallState);
// Has no error value: the one enumerator of its type is also its answer, so the result cannot show
// that the call box is absent.
WsCallBoxCallState WsGetCallBoxCallState(HWIN);
BOOL WsSetCallBoxStyle(HWIN, WsCallBoxStyle);
WsCallBoxStyle WsGetCallBoxStyle(HWIN);
BOOL WsSetCallBoxEditArea(HWIN, HWIN);
// The result is a window handle, to be compared with -1 before it is passed on.
HWIN WsGetCallBoxEditArea(HWIN);
BOOL WsSetCallBoxEditAreaTitle(HWIN, MCHAR*);
BOOL WsGetCallBoxEditAreaTitle(HWIN, MCHAR*);
BOOL WsSetCallBoxEditAreaText(HWIN, MCHAR*);
BOOL WsGetCallBoxEditAreaText(HWIN, MCHAR*);
BOOL WsSetCallBoxCheck(HWIN, int, BOOL);
// Two channels: the return value says whether the call worked, the BOOL pointer is for the state.
// Only the first carries anything here.
BOOL WsGetCallBoxCheck(HWIN, int, BOOL*);
BOOL WsSelectCallBoxItem(HWIN, int);
int WsGetSelectedCallBoxItemIndex(HWIN);
BOOL WsSetCallBoxUUSCount(HWIN, int);
int WsGetCallBoxUUSCount(HWIN);
BOOL WsSetCallBoxUUSIconStyle(HWIN, WsCallBoxUUSIconStyle);
WsCallBoxUUSIconStyle WsGetCallBoxUUSIconStyle(HWIN);
BOOL WsDrawCallBoxTimeTitle(HWIN);
BOOL WsDrawCallBoxClippedTimeTitle(HWIN, WmRect*);
BOOL WsShowCallBoxItemStyle(HWIN, int, BOOL);
BOOL WsSetCallBoxBitmap(HWIN, WmPoint*, WmBitmap*);
// Takes WmBitmap** where the setter takes WmBitmap*, as the getter's bitmap is an output.
BOOL WsGetCallBoxBitmap(HWIN, WmPoint*, WmBitmap**);
BOOL WsEnableCallBoxTimeTitleSlide(HWIN, BOOL);
BOOL WsSetCallBoxItemID(HWIN, int, int);
BOOL WsGetCallBoxItemID(HWIN, int, int*);
BOOL WsDrawCallBoxTimeBitmap(HWIN, BOOL);
BOOL WsSetCallBoxOtherOneInfo(HWIN, BOOL);
BOOL WsSetCallboxZa5Number(HWIN, BOOL, int);
BOOL WsIsCallboxListexRadioFocused(HWIN, HWIN);

// ---- Single-line and multi-line lists ----
HWIN WsCreateSList(HWIN, int, int, int, int, int, WmEventMapEntry*);
HWIN WsCreateSListForm(HWIN, int, int, int, int, WmEventMapEntry*);
// Takes eight integers, then three int arrays or outputs with an integer between each pair. With
// so many neighbouring ints, the compiler does not notice two swapped arguments.
HWIN WsCreateMList(HWIN, int, int, int, int, int, int, int, int, int*, int, int*, int, int*,
                   WmEventMapEntry*);
// Ten plain integers and no int pointers, unlike WsCreateMList, so arguments cannot be carried
// over from one to the other by position.
HWIN WsCreateMListForm(HWIN, int, int, int, int, int, int, int, int, int, int, WmEventMapEntry*);
BOOL WsAddSListTextItem(HWIN, MCHAR*);
BOOL WsInsertSListTextItem(HWIN, int, MCHAR*);
BOOL WsSetSListTextItem(HWIN, int, MCHAR*);
BOOL WsAddSListItem(HWIN, MCHAR*, WmPoint*, WmBitmap*, WmPoint*, WmBitmap*);
BOOL WsInsertSListItem(HWIN, int, MCHAR*, WmPoint*, WmBitmap*, WmPoint*, WmBitmap*);
BOOL WsSetSListItem(HWIN, int, MCHAR*, WmPoint*, WmBitmap*, WmPoint*, WmBitmap*);
BOOL WsSetSListItemSwitch(HWIN, int, MCHAR*, BOOL);
BOOL WsGetSListItemSwitch(HWIN, int, MCHAR*, BOOL*);
// Takes one point and bitmap pair, while WsSetSListItem takes two.
BOOL WsSetZListItem(HWIN, int, MCHAR*, WmPoint*, WmBitmap*);
BOOL WsDeleteListItem(HWIN, int);
BOOL WsDeleteAllListItems(HWIN);
BOOL WsSelectListItemIndex(HWIN, int);
BOOL WsSelectListTopItemIndex(HWIN, int);
// There is no negative "nothing selected" answer, so callers should look at WsGetListItemCount
// before using the index.
int WsGetSelectedListItemIndex(HWIN);
BOOL WsSetListStartPos(HWIN, int);
int WsGetListItemCount(HWIN);
int WsGetListItemCountInListRect(HWIN);
int WsGetListStartPos(HWIN);
BOOL WsGetSListTextItem(HWIN, int, MCHAR*);
// Both bitmaps are outputs through WmBitmap**; the adding and setting forms take plain WmBitmap*
// in the same places.
BOOL WsGetSListItem(HWIN, int, MCHAR*, WmPoint*, WmBitmap**, WmPoint*, WmBitmap**);
BOOL WsGetListShownItemRange(HWIN, int*, int*);
BOOL WsCheckListItem(HWIN, int, BOOL);
BOOL WsGetListChecked(HWIN, int, BOOL*);
BOOL WsSetListItemRadio(HWIN, int);
int WsGetRadioSetListItemIndex(HWIN);
BOOL WsEnableListItem(HWIN, int, BOOL);
BOOL WsIsListItemEnabled(HWIN, int);
BOOL WsSetListFocusDisabledItem(HWIN, BOOL);
BOOL WsIsListFocusDisabledItem(HWIN);
// Six separate int outputs, none of them written, so a caller should give them starting values or
// skip them on FALSE.
BOOL WsGetListItemRectInfo(HWIN, int*, int*, int*, int*, int*, int*);
int WsGetListHeightByItemCount(HWIN, int);
BOOL WsGetListStyle(HWIN, int*);
BOOL WsSetListItemHeight(HWIN, int);
// Text and bitmaps come as pointers to pointers, in contrast to the WsAddSListItem form, which
// takes one text and single bitmaps.
BOOL WsAddMListItem(HWIN, int, MCHAR**, WmPoint*, WmBitmap**, WmPoint*, WmBitmap**);
BOOL WsInsertMListItem(HWIN, int, int, MCHAR**, WmPoint*, WmBitmap**, WmPoint*, WmBitmap**);
BOOL WsSetMListItem(HWIN, int, int, MCHAR**, WmPoint*, WmBitmap**, WmPoint*, WmBitmap**);
BOOL WsGetMListTextItem(HWIN, int, int, int, MCHAR*);
// Here WmBitmap** marks outputs, although the same type marks inputs in WsSetMListItem.
BOOL WsGetMListBitmapItem(HWIN, int, int, int, WmPoint*, WmBitmap**, WmPoint*, WmBitmap**);
BOOL WsSetMListItemPosition(HWIN, int, int, int*);
BOOL WsSetMListColumnFont(HWIN, int, int, HFNT);
BOOL WsSetMListColumnColor(HWIN, int, int, COLOR);
BOOL WsSetListIndexCountAll(HWIN, int);
BOOL WsSetListBlankText(HWIN, MCHAR*);
BOOL WsSetListItemSlide(HWIN, BOOL);
BOOL WsSetMListTextItem(HWIN, int, int, int, MCHAR*);
BOOL WsSetMListBitmapItem(HWIN, int, int, int, WmPoint*, WmBitmap*, WmPoint*, WmBitmap*);
BOOL WsSetSListMainItem(HWIN, int, BOOL);
BOOL WsIsSListMainItem(HWIN, int);
BOOL WsSetSListStrikethrough(HWIN, int, BOOL);
BOOL WsSetMListStrikethrough(HWIN, int, int, int, BOOL);
BOOL WsSwapSListItem(HWIN, int, int);
BOOL WsSwapMListItem(HWIN, int, int);
BOOL WsEnableListFocus(HWIN, BOOL);
BOOL WsIsListFocusEnabled(HWIN);
BOOL WsSetSListCheckBoxVisibleState(HWIN, int, BOOL);
BOOL WsSetMListCheckBoxVisibleState(HWIN, int, BOOL);
BOOL WsSetListDiffBgItem(HWIN, int, COLOR);
BOOL WsIsListItemCheckBoxVisible(HWIN, int);
BOOL WsSetListZoomSlideState(HWIN, BOOL);
BOOL __WsListSetWindowItem(HWIN, int, int, HWIN*);
// Has the same parameter types as __WsListSetWindowItem, so a mix-up of the two compiles without a
// complaint.
BOOL __WsListGetWindowItem(HWIN, int, int, HWIN*);
BOOL __WsListGetListItemRect(HWIN, int, WmRect*);
BOOL __WsListSetDefaultItem(HWIN, int);
BOOL __WsListGetDefaultItem(HWIN, int*);
BOOL __WsListDrawSelectedItem(HWIN, BOOL);
BOOL WsSetMListFirstItemBorder(HWIN, int, BOOL);
BOOL WsSetMListColumnWidth(HWIN, int, int, int*);
BOOL WsSetMListItemForm(HWIN, int);

// ---- Spin list ----
HWIN WsCreateSpinList(HWIN, int, int, int, int, int, BOOL, WmEventMapEntry*);
// Has one integer fewer than WsCreateSpinList; the BOOL and the event map still come last.
HWIN WsCreateSpinListForm(HWIN, int, int, int, int, BOOL, WmEventMapEntry*);
BOOL WsAddSpinListListItem(HWIN, MCHAR*, WmBitmap*, WmBitmap*);
BOOL WsAddSpinListSpinItem(HWIN, int, MCHAR*, WmBitmap*, WmBitmap*);
BOOL WsDeleteAllSpinListItems(HWIN);
BOOL WsSelectSpinListListItem(HWIN, int);
BOOL WsSelectSpinListTopListItem(HWIN, int);
BOOL WsSelectSpinListSpinItem(HWIN, int, int);
BOOL WsGetSpinListListItem(HWIN, int, MCHAR*);
BOOL WsGetSpinListSpinItem(HWIN, int, int, MCHAR*);
BOOL WsGetSpinListSelectedSpinItem(HWIN, int, MCHAR*);
// The index comes through the pointer and the BOOL is only the outcome; using the return value as
// an index would compile but always give 0.
BOOL WsGetSpinListSelectedSpinItemIndex(HWIN, int, int*);
BOOL WsGetSelectedSpinListItemIndexes(HWIN, int*, int*);
int WsGetSpinListItemCount(HWIN);
int WsGetSpinListSpinItemCount(HWIN, int);
BOOL WsGetSpinListSpinFillColorItem(HWIN, int, int, COLOR*);
BOOL WsGetSpinListSpinTextColorItem(HWIN, int, int, COLOR*);
// Takes one bitmap, while WsAddSpinListListItem takes two and WsSetSpinListSpinItem also takes
// two.
BOOL WsSetSpinListListItem(HWIN, int, MCHAR*, WmBitmap*);
BOOL WsSetSpinListSpinItem(HWIN, int, int, MCHAR*, WmBitmap*, WmBitmap*);
BOOL WsSetSpinListSpinFillColorItem(HWIN, int, int, COLOR);
BOOL WsSetSpinListSpinTextColorItem(HWIN, int, int, COLOR);
BOOL WsGetSpinListCheck(HWIN, int, BOOL*);
BOOL WsSetSpinListCheck(HWIN, int, BOOL);
BOOL WsEnableSpinListItem(HWIN, int, BOOL);
// Takes an output pointer, which WsIsListItemEnabled does not, so the two results have to be read
// differently.
BOOL WsIsSpinListItemEnabled(HWIN, int, BOOL*);

// ---- Editor keypad start callback ----
BOOL WsSetEditVirtualKeypadInitCallback(HWIN, WsEditVirtualKeypadInitCallback, ULONG);
