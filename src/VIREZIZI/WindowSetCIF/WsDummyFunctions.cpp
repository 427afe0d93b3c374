// The constant answers of the flat functions of absent widgets
// (WsDummyFunctions.h).
//
// Belongs to the widget-set component; relies on nothing beyond the types.
#include "WsDummyFunctions.h"

// ---- Background images of message boxes and popups ----
BOOL WsSetMessageBoxBgImageFlag(HWIN, BOOL) { return FALSE; }
// Parameters are left unnamed throughout because none is read, which also avoids unused-parameter
// warnings.
BOOL __WsRestoreMessageBoxFocus(HWIN) { return FALSE; }
BOOL WsSetPopupBgImageFlag(HWIN, BOOL) { return FALSE; }
// Callers have to test for null before using the bitmap; it cannot be told from a popup that
// merely has no image.
WmBitmap* __WsGetPopupBackGroundImage(HWIN) { return nullptr; }
BOOL __WsSetPopupBackGroundImage(HWIN, WmBitmap*) { return FALSE; }
// FALSE tells the caller that the colour was not taken; nothing is kept for a later draw.
BOOL WsSetTitleBgColor(HWIN, COLOR) { return FALSE; }
BOOL WsSetBodyBgColor(HWIN, COLOR) { return FALSE; }
BOOL WsSetPopupBgImageRedraw(HWIN, BOOL) { return FALSE; }

// ---- Call box ----
HWIN WsCreateCallBox(HWIN, int, int, WmEventMapEntry*) { return -1; }
// Gives the same -1 as the plain create function, so one test of the form hWin != -1 serves both.
HWIN WsCreateCallBoxForm(HWIN, int, int, int, WmEventMapEntry*) { return -1; }
BOOL WsAddCallBoxTextItem(HWIN, MCHAR*, int) { return FALSE; }
BOOL WsInsertCallBoxTextItem(HWIN, int, MCHAR*, int) { return FALSE; }
BOOL WsDeleteAllCallBoxItems(HWIN) { return FALSE; }
BOOL WsDeleteCallBoxItem(HWIN, int) { return FALSE; }
// Differs from the list counts, which are 0. A loop running while i < count ends at once with
// either value, but a test for count == 0 does not recognise this one as empty.
int WsGetCallBoxItemCount(HWIN) { return -1; }
BOOL WsSetCallBoxTextItem(HWIN, int, MCHAR*) { return FALSE; }
// The buffer is not written, not even with a terminator, so text in it after FALSE is whatever the
// caller had there.
BOOL WsGetCallBoxTextItem(HWIN, int, MCHAR*) { return FALSE; }
BOOL WsSetCallBoxTimeTitle(HWIN, MCHAR*) { return FALSE; }
BOOL WsGetCallBoxTimeTitle(HWIN, MCHAR*) { return FALSE; }
BOOL WsSetCallBoxMiddleMargin(HWIN, int) { return FALSE; }
// A failure mark and not a distance: used in layout arithmetic it would shift a position by one
// pixel.
int WsGetCallBoxMiddleMargin(HWIN) { return -1; }
BOOL WsSetCallBoxCallState(HWIN, WsCallBoxCallState) { return FALSE; }
// Does not depend on the setter above, which answers FALSE and stores nothing, so a set followed
// by a get does not give the value back.
WsCallBoxCallState WsGetCallBoxCallState(HWIN) { return CALLBOX_STATE_ACTIVE; }
BOOL WsSetCallBoxStyle(HWIN, WsCallBoxStyle) { return FALSE; }
// The enumerator is -1, so code that uses the style as an array index has to test for it first.
WsCallBoxStyle WsGetCallBoxStyle(HWIN) { return CALLBOX_STYLE_ERROR; }
BOOL WsSetCallBoxEditArea(HWIN, HWIN) { return FALSE; }
// No edit area is -1 here and not 0; a test against zero would take it for a handle.
HWIN WsGetCallBoxEditArea(HWIN) { return -1; }
BOOL WsSetCallBoxEditAreaTitle(HWIN, MCHAR*) { return FALSE; }
BOOL WsGetCallBoxEditAreaTitle(HWIN, MCHAR*) { return FALSE; }
BOOL WsSetCallBoxEditAreaText(HWIN, MCHAR*) { return FALSE; }
BOOL WsGetCallBoxEditAreaText(HWIN, MCHAR*) { return FALSE; }
BOOL WsSetCallBoxCheck(HWIN, int, BOOL) { return FALSE; }
// *BOOL stays unchanged, so the return value has to be tested before the check state is read.
BOOL WsGetCallBoxCheck(HWIN, int, BOOL*) { return FALSE; }
BOOL WsSelectCallBoxItem(HWIN, int) { return FALSE; }
// Is 0 although the item count is -1, so it must not be read as "the first item is selected".
// Check the window handle first.
int WsGetSelectedCallBoxItemIndex(HWIN) { return 0; }
BOOL WsSetCallBoxUUSCount(HWIN, int) { return FALSE; }
int WsGetCallBoxUUSCount(HWIN) { return 0; }
BOOL WsSetCallBoxUUSIconStyle(HWIN, WsCallBoxUUSIconStyle) { return FALSE; }
// Pairs with a count of 0 above: the count reads as "none", while the style reads as an error.
WsCallBoxUUSIconStyle WsGetCallBoxUUSIconStyle(HWIN) { return CALLBOX_UUS_ICON_ERROR; }
BOOL WsDrawCallBoxTimeTitle(HWIN) { return FALSE; }
BOOL WsDrawCallBoxClippedTimeTitle(HWIN, WmRect*) { return FALSE; }
BOOL WsShowCallBoxItemStyle(HWIN, int, BOOL) { return FALSE; }
BOOL WsSetCallBoxBitmap(HWIN, WmPoint*, WmBitmap*) { return FALSE; }
// Neither the point nor the bitmap pointer is filled in. A caller that starts with an
// uninitialised pointer has to go by FALSE and leave it alone.
BOOL WsGetCallBoxBitmap(HWIN, WmPoint*, WmBitmap**) { return FALSE; }
BOOL WsEnableCallBoxTimeTitleSlide(HWIN, BOOL) { return FALSE; }
BOOL WsSetCallBoxItemID(HWIN, int, int) { return FALSE; }
BOOL WsGetCallBoxItemID(HWIN, int, int*) { return FALSE; }
BOOL WsDrawCallBoxTimeBitmap(HWIN, BOOL) { return FALSE; }
BOOL WsSetCallBoxOtherOneInfo(HWIN, BOOL) { return FALSE; }
BOOL WsSetCallboxZa5Number(HWIN, BOOL, int) { return FALSE; }
BOOL WsIsCallboxListexRadioFocused(HWIN, HWIN) { return FALSE; }

// ---- Single-line and multi-line lists ----
HWIN WsCreateSList(HWIN, int, int, int, int, int, WmEventMapEntry*) { return -1; }
HWIN WsCreateSListForm(HWIN, int, int, int, int, WmEventMapEntry*) { return -1; }
HWIN WsCreateMList(HWIN, int, int, int, int, int, int, int, int, int*, int, int*, int, int*,
                   WmEventMapEntry*) {
  // An application that stops at -1 never gets a list handle to pass to the functions below.
  return -1;
}
HWIN WsCreateMListForm(HWIN, int, int, int, int, int, int, int, int, int, int, WmEventMapEntry*) {
  // The same -1 as WsCreateMList, so both ways of creating the list fail alike.
  return -1;
}
BOOL WsAddSListTextItem(HWIN, MCHAR*) { return FALSE; }
BOOL WsInsertSListTextItem(HWIN, int, MCHAR*) { return FALSE; }
BOOL WsSetSListTextItem(HWIN, int, MCHAR*) { return FALSE; }
BOOL WsAddSListItem(HWIN, MCHAR*, WmPoint*, WmBitmap*, WmPoint*, WmBitmap*) { return FALSE; }
BOOL WsInsertSListItem(HWIN, int, MCHAR*, WmPoint*, WmBitmap*, WmPoint*, WmBitmap*) {
  return FALSE;
}
BOOL WsSetSListItem(HWIN, int, MCHAR*, WmPoint*, WmBitmap*, WmPoint*, WmBitmap*) { return FALSE; }
BOOL WsSetSListItemSwitch(HWIN, int, MCHAR*, BOOL) { return FALSE; }
// Has two outputs, the text and the switch state, and leaves both as the caller set them.
BOOL WsGetSListItemSwitch(HWIN, int, MCHAR*, BOOL*) { return FALSE; }
BOOL WsSetZListItem(HWIN, int, MCHAR*, WmPoint*, WmBitmap*) { return FALSE; }
BOOL WsDeleteListItem(HWIN, int) { return FALSE; }
BOOL WsDeleteAllListItems(HWIN) { return FALSE; }
BOOL WsSelectListItemIndex(HWIN, int) { return FALSE; }
BOOL WsSelectListTopItemIndex(HWIN, int) { return FALSE; }
// The answer stays 0 whatever was selected before, since WsSelectListItemIndex keeps nothing. With
// an item count of 0, index 0 names no item.
int WsGetSelectedListItemIndex(HWIN) { return 0; }
BOOL WsSetListStartPos(HWIN, int) { return FALSE; }
// Zero lets a loop over the items end before its first pass, so the item getters are not reached
// from it.
int WsGetListItemCount(HWIN) { return 0; }
int WsGetListItemCountInListRect(HWIN) { return 0; }
int WsGetListStartPos(HWIN) { return 0; }
BOOL WsGetSListTextItem(HWIN, int, MCHAR*) { return FALSE; }
BOOL WsGetSListItem(HWIN, int, MCHAR*, WmPoint*, WmBitmap**, WmPoint*, WmBitmap**) { return FALSE; }
// Both range ends stay unwritten; a loop from first to last must not start after FALSE.
BOOL WsGetListShownItemRange(HWIN, int*, int*) { return FALSE; }
BOOL WsCheckListItem(HWIN, int, BOOL) { return FALSE; }
BOOL WsGetListChecked(HWIN, int, BOOL*) { return FALSE; }
BOOL WsSetListItemRadio(HWIN, int) { return FALSE; }
int WsGetRadioSetListItemIndex(HWIN) { return 0; }
BOOL WsEnableListItem(HWIN, int, BOOL) { return FALSE; }
// FALSE reads the same as "disabled", so it cannot tell a disabled item from an absent list.
BOOL WsIsListItemEnabled(HWIN, int) { return FALSE; }
BOOL WsSetListFocusDisabledItem(HWIN, BOOL) { return FALSE; }
BOOL WsIsListFocusDisabledItem(HWIN) { return FALSE; }
BOOL WsGetListItemRectInfo(HWIN, int*, int*, int*, int*, int*, int*) { return FALSE; }
// The count is not multiplied by anything: 5 items give 0, just as 1 item does. A layout built on
// it reserves no room.
int WsGetListHeightByItemCount(HWIN, int) { return 0; }
BOOL WsGetListStyle(HWIN, int*) { return FALSE; }
BOOL WsSetListItemHeight(HWIN, int) { return FALSE; }
BOOL WsAddMListItem(HWIN, int, MCHAR**, WmPoint*, WmBitmap**, WmPoint*, WmBitmap**) {
  return FALSE;
}
BOOL WsInsertMListItem(HWIN, int, int, MCHAR**, WmPoint*, WmBitmap**, WmPoint*, WmBitmap**) {
  return FALSE;
}
BOOL WsSetMListItem(HWIN, int, int, MCHAR**, WmPoint*, WmBitmap**, WmPoint*, WmBitmap**) {
  return FALSE;
}
BOOL WsGetMListTextItem(HWIN, int, int, int, MCHAR*) { return FALSE; }
BOOL WsGetMListBitmapItem(HWIN, int, int, int, WmPoint*, WmBitmap**, WmPoint*, WmBitmap**) {
  // Up to four outputs stay untouched here, two points and two bitmap pointers.
  return FALSE;
}
BOOL WsSetMListItemPosition(HWIN, int, int, int*) { return FALSE; }
BOOL WsSetMListColumnFont(HWIN, int, int, HFNT) { return FALSE; }
BOOL WsSetMListColumnColor(HWIN, int, int, COLOR) { return FALSE; }
BOOL WsSetListIndexCountAll(HWIN, int) { return FALSE; }
BOOL WsSetListBlankText(HWIN, MCHAR*) { return FALSE; }
BOOL WsSetListItemSlide(HWIN, BOOL) { return FALSE; }
BOOL WsSetMListTextItem(HWIN, int, int, int, MCHAR*) { return FALSE; }
BOOL WsSetMListBitmapItem(HWIN, int, int, int, WmPoint*, WmBitmap*, WmPoint*, WmBitmap*) {
  return FALSE;
}
BOOL WsSetSListMainItem(HWIN, int, BOOL) { return FALSE; }
BOOL WsIsSListMainItem(HWIN, int) { return FALSE; }
BOOL WsSetSListStrikethrough(HWIN, int, BOOL) { return FALSE; }
BOOL WsSetMListStrikethrough(HWIN, int, int, int, BOOL) { return FALSE; }
BOOL WsSwapSListItem(HWIN, int, int) { return FALSE; }
BOOL WsSwapMListItem(HWIN, int, int) { return FALSE; }
BOOL WsEnableListFocus(HWIN, BOOL) { return FALSE; }
BOOL WsIsListFocusEnabled(HWIN) { return FALSE; }
BOOL WsSetSListCheckBoxVisibleState(HWIN, int, BOOL) { return FALSE; }
BOOL WsSetMListCheckBoxVisibleState(HWIN, int, BOOL) { return FALSE; }
BOOL WsSetListDiffBgItem(HWIN, int, COLOR) { return FALSE; }
BOOL WsIsListItemCheckBoxVisible(HWIN, int) { return FALSE; }
BOOL WsSetListZoomSlideState(HWIN, BOOL) { return FALSE; }
BOOL __WsListSetWindowItem(HWIN, int, int, HWIN*) { return FALSE; }
// The HWIN output is not set to -1 or 0, so it cannot serve as the sign of failure; only the
// return value can.
BOOL __WsListGetWindowItem(HWIN, int, int, HWIN*) { return FALSE; }
BOOL __WsListGetListItemRect(HWIN, int, WmRect*) { return FALSE; }
BOOL __WsListSetDefaultItem(HWIN, int) { return FALSE; }
BOOL __WsListGetDefaultItem(HWIN, int*) { return FALSE; }
BOOL __WsListDrawSelectedItem(HWIN, BOOL) { return FALSE; }
BOOL WsSetMListFirstItemBorder(HWIN, int, BOOL) { return FALSE; }
BOOL WsSetMListColumnWidth(HWIN, int, int, int*) { return FALSE; }
BOOL WsSetMListItemForm(HWIN, int) { return FALSE; }

// ---- Spin list ----
HWIN WsCreateSpinList(HWIN, int, int, int, int, int, BOOL, WmEventMapEntry*) { return -1; }
// As with the other form variants, no form data is looked up before -1 is returned.
HWIN WsCreateSpinListForm(HWIN, int, int, int, int, BOOL, WmEventMapEntry*) { return -1; }
BOOL WsAddSpinListListItem(HWIN, MCHAR*, WmBitmap*, WmBitmap*) { return FALSE; }
BOOL WsAddSpinListSpinItem(HWIN, int, MCHAR*, WmBitmap*, WmBitmap*) { return FALSE; }
BOOL WsDeleteAllSpinListItems(HWIN) { return FALSE; }
BOOL WsSelectSpinListListItem(HWIN, int) { return FALSE; }
BOOL WsSelectSpinListTopListItem(HWIN, int) { return FALSE; }
BOOL WsSelectSpinListSpinItem(HWIN, int, int) { return FALSE; }
BOOL WsGetSpinListListItem(HWIN, int, MCHAR*) { return FALSE; }
BOOL WsGetSpinListSpinItem(HWIN, int, int, MCHAR*) { return FALSE; }
BOOL WsGetSpinListSelectedSpinItem(HWIN, int, MCHAR*) { return FALSE; }
BOOL WsGetSpinListSelectedSpinItemIndex(HWIN, int, int*) { return FALSE; }
// Both index outputs stay as they were; preset them if they are read without testing the result.
BOOL WsGetSelectedSpinListItemIndexes(HWIN, int*, int*) { return FALSE; }
int WsGetSpinListItemCount(HWIN) { return 0; }
// Is 0 for any item index, so a nested loop over spin items ends at once as well.
int WsGetSpinListSpinItemCount(HWIN, int) { return 0; }
BOOL WsGetSpinListSpinFillColorItem(HWIN, int, int, COLOR*) { return FALSE; }
BOOL WsGetSpinListSpinTextColorItem(HWIN, int, int, COLOR*) { return FALSE; }
BOOL WsSetSpinListListItem(HWIN, int, MCHAR*, WmBitmap*) { return FALSE; }
BOOL WsSetSpinListSpinItem(HWIN, int, int, MCHAR*, WmBitmap*, WmBitmap*) { return FALSE; }
BOOL WsSetSpinListSpinFillColorItem(HWIN, int, int, COLOR) { return FALSE; }
BOOL WsSetSpinListSpinTextColorItem(HWIN, int, int, COLOR) { return FALSE; }
BOOL WsGetSpinListCheck(HWIN, int, BOOL*) { return FALSE; }
BOOL WsSetSpinListCheck(HWIN, int, BOOL) { return FALSE; }
BOOL WsEnableSpinListItem(HWIN, int, BOOL) { return FALSE; }
// The state would come through the pointer, so FALSE here means that the call failed and not that
// the item is disabled, unlike WsIsListItemEnabled.
BOOL WsIsSpinListItemEnabled(HWIN, int, BOOL*) { return FALSE; }

// ---- Editor keypad start callback ----
BOOL WsSetEditVirtualKeypadInitCallback(HWIN, WsEditVirtualKeypadInitCallback, ULONG) {
  // The one setter that reports success. Neither the callback nor its user value is stored, so
  // TRUE is no promise of a later call, and set-up work must not wait for the callback.
  return TRUE;
}
