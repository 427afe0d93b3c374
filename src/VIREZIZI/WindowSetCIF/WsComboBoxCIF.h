// The combo box's flat functions: an edit text with a drop-down list, a
// title with bitmaps and an optional progress bar (CWsComboBox). Apart from
// the create functions each takes the box's handle first and answers FALSE
// (-1 for a count, an index, a width, a height, a font or a handle) without
// a report when the handle is not a live combo box.
//
// Belongs to the widget set's flat function interface; relies on the
// flat-function frame, the combo box and the resource manager's forms.
#pragma once

#include "CWsComboBox.h"
#include "CWsEdit.h"
#include "WsFunctionFrame.h"

// ---- Creation ----
// A combo box whose drop-down list shows iMaxDropLineCount lines; the
// handle, or -1 (with the line "WsCreateComboBox: Create is failed!").
HWIN WsCreateComboBox(HWIN hWinParent, int style, int iMaxDropLineCount, int rectX, int rectY,
                      int rectW, int rectH, WmEventMapEntry* pEventMap);
// The same at the rectangle of a layout form's item, bound to that form.
HWIN WsCreateComboBoxForm(HWIN hWinParent, int style, int iMaxDropLineCount, int did, int form,
                          int item, WmEventMapEntry* pEventMap);

// ---- Box ----
BOOL WsSetComboBoxBgBitmap(HWIN hWinComboBox, WmBitmap* pbmBgFocused, WmBitmap* pbmBgNormal);
BOOL WsGetComboBoxBgBitmap(HWIN hWinComboBox, WmBitmap** pbmBgFocused, WmBitmap** pbmBgNormal);
BOOL WsReSizeComboBox(HWIN hWinComboBox);
BOOL WsSetComboBoxTensionEffectEnable(HWIN hWinComboBox, BOOL bEnable);
BOOL WsSetComboBoxTouchSound(HWIN hWinComboBox, BOOL bTouchSound);
BOOL WsGetComboBoxTouchSound(HWIN hWinComboBox);

// ---- Title ----
BOOL WsSetComboBoxTitleText(HWIN hWinComboBox, MCHAR* mszTitle);
BOOL WsGetComboBoxTitleText(HWIN hWinComboBox, MCHAR* mszTitle);
HTEXT WsGetComboBoxTitleTextHandle(HWIN hWinComboBox);
BOOL WsSetComboBoxTitleFont(HWIN hWinComboBox, HFNT fntTitle);
HFNT WsGetComboBoxTitleFont(HWIN hWinComboBox);
BOOL WsSetComboBoxTitleTextColor(HWIN hWinComboBox, COLOR colorTitleTextFocused,
                                 COLOR colorTitleTextNormal);
BOOL WsGetComboBoxTitleTextColor(HWIN hWinComboBox, COLOR* pcolorTitleTextFocused,
                                 COLOR* pcolorTitleTextNormal);
BOOL WsSetComboBoxTitleSlidingAction(HWIN hWinComboBox, WmAction action);
BOOL WsGetComboBoxTitleSlidingAction(HWIN hWinComboBox, WmAction* pAction);
BOOL WsAddComboBoxTitleBitmap(HWIN hWinComboBox, WmPoint* ptPosFocused, WmBitmap* pbmFocused,
                              WmPoint* ptPosNormal, WmBitmap* pbmNormal);
BOOL WsInsertComboBoxTitleBitmap(HWIN hWinComboBox, int iIndex, WmPoint* ptPosFocused,
                                 WmBitmap* pbmFocused, WmPoint* ptPosNormal, WmBitmap* pbmNormal);
BOOL WsSetComboBoxTitleBitmap(HWIN hWinComboBox, int iIndex, WmPoint* ptPosFocused,
                              WmBitmap* pbmFocused, WmPoint* ptPosNormal, WmBitmap* pbmNormal);
int WsDeleteComboBoxTitleBitmap(HWIN hWinComboBox, int iIndex);
BOOL WsDeleteAllComboBoxTitleBitmap(HWIN hWinComboBox);
BOOL WsGetComboBoxTitleBitmap(HWIN hWinComboBox, int iIndex, WmPoint* ptPosFocused,
                              WmBitmap** pbmFocused, WmPoint* ptPosNormal, WmBitmap** pbmNormal);
int WsGetComboBoxTitleBitmapCount(HWIN hWinComboBox);

// ---- Edit text ----
HWIN WsGetComboBoxEditHandle(HWIN hWinComboBox);
BOOL WsSetComboBoxEditTextFont(HWIN hWinComboBox, HFNT fntEditText);
HFNT WsGetComboBoxEditTextFont(HWIN hWinComboBox);
BOOL WsSetComboBoxEditTextColor(HWIN hWinComboBox, COLOR colorEditTextFocused,
                                COLOR colorEditTextNormal);
BOOL WsGetComboBoxEditTextColor(HWIN hWinComboBox, COLOR* pcolorEditTextFocused,
                                COLOR* pcolorEditTextNormal);
BOOL WsSetComboBoxEditBgColor(HWIN hWinComboBox, COLOR colorEditBgFocused, COLOR colorEditBgNormal);
BOOL WsGetComboBoxEditBgColor(HWIN hWinComboBox, COLOR* pcolorEditBgFocused,
                              COLOR* pcolorEditBgNormal);
BOOL WsSetComboBoxEditText(HWIN hWinComboBox, MCHAR* mszText);
BOOL WsGetComboBoxEditText(HWIN hWinComboBox, MCHAR* mszText, int iLength);
BOOL WsChangeComboBoxEditText(HWIN hWinComboBox, int iIndex, MCHAR* mszText);
int WsGetComboBoxEditTextLength(HWIN hWinComboBox);
BOOL WsEnableComboBoxEditText(HWIN hWinComboBox, BOOL bEnableEdit);
BOOL WsIsComboBoxEditTextEnabled(HWIN hWinComboBox);
BOOL WsSetComboBoxEditWidth(HWIN hWinComboBox, int iWidth);
int WsGetComboBoxEditWidth(HWIN hWinComboBox);
BOOL WsSetComboBoxEditTextSliding(HWIN hWinComboBox, BOOL bSlide);
BOOL WsGetComboBoxEditTextSliding(HWIN hWinComboBox);
BOOL WsSetComboBoxTextMaxLength(HWIN hWinComboBox, int iMaxLength);
int WsGetComboBoxTextMaxLength(HWIN hWinComboBox);

// ---- Drop list ----
HWIN WsGetComboBoxDropListHandle(HWIN hWinComboBox);
BOOL WsSetComboBoxTextItemFont(HWIN hWinComboBox, HFNT fntTextItem);
HFNT WsGetComboBoxTextItemFont(HWIN hWinComboBox);
BOOL WsSetComboBoxItemTextColor(HWIN hWinComboBox, COLOR colorItemTextFocused,
                                COLOR colorItemTextNormal);
BOOL WsGetComboBoxItemTextColor(HWIN hWinComboBox, COLOR* pcolorItemTextFocused,
                                COLOR* pcolorItemTextNormal);
BOOL WsSetComboBoxItemBgColor(HWIN hWinComboBox, COLOR colorItemBgFocused, COLOR colorItemBgNormal);
BOOL WsGetComboBoxItemBgColor(HWIN hWinComboBox, COLOR* pcolorItemBgFocused,
                              COLOR* pcolorItemBgNormal);
BOOL WsSetComboBoxItemHeight(HWIN hWinComboBox, int iItemHeight);
int WsGetComboBoxItemHeight(HWIN hWinComboBox);
BOOL WsSetComboBoxMaxItemLineCount(HWIN hWinComboBox, int iMaxItemLineCount);
int WsGetComboBoxMaxItemLineCount(HWIN hWinComboBox);
BOOL WsShowComboBoxDrop(HWIN hWinComboBox, BOOL bShow);
BOOL WsGetComboBoxDropState(HWIN hWinComboBox);
BOOL WsSetComboBoxDropEffect(HWIN hWinComboBox, BOOL bDropEffect);
BOOL WsGetComboBoxDropEffect(HWIN hWinComboBox);
BOOL WsSetComboBoxDropListWidth(HWIN hWinComboBox, int iWidth);
int WsGetComboBoxDropListWidth(HWIN hWinComboBox);
BOOL WsSetComboBoxItemResetProc(HWIN hWinComboBox, WsCBXItemReSetProc ReSetItemsProc);

// ---- Items ----
BOOL WsSetComboBoxCurSelItem(HWIN hWinComboBox, int iIndex);
int WsGetComboBoxCurSelItemIndex(HWIN hWinComboBox);
BOOL WsGetComboBoxTextItem(HWIN hWinComboBox, int iIndex, MCHAR* mszText, int iLength);
BOOL WsAddComboBoxTextItem(HWIN hWinComboBox, MCHAR* mszText);
BOOL WsInsertComboBoxTextItem(HWIN hWinComboBox, int iIndex, MCHAR* mszText);
BOOL WsSetComboBoxTextItem(HWIN hWinComboBox, int iIndex, MCHAR* mszText);
BOOL WsDeleteComboBoxItem(HWIN hWinComboBox, int iIndex);
BOOL WsDeleteAllComboBoxItems(HWIN hWinComboBox);
int WsGetComboBoxItemCount(HWIN hWinComboBox);
BOOL WsSetComboBoxTopItemIndex(HWIN hWinComboBox, int iIndex);
int WsGetComboBoxTopItemIndex(HWIN hWinComboBox);
BOOL WsSetComboBoxBottomItemIndex(HWIN hWinComboBox, int iIndex);
int WsGetComboBoxBottomItemIndex(HWIN hWinComboBox);
int WsFindComboBoxTextItem(HWIN hWinComboBox, int iStartAfter, MCHAR* mszCompText);
BOOL WsEnableComboBoxItem(HWIN hWinComboBox, int iIndex, BOOL bEnable);
BOOL WsGetComboBoxItemEnabled(HWIN hWinComboBox, int iIndex);

// ---- Progress bar ----
BOOL WsEnabledComboBoxProgress(HWIN hWinComboBox, BOOL bEnabledProgress);
BOOL WsIsComboBoxEnabledProgress(HWIN hWinComboBox);
BOOL WsSetComboBoxProgressRange(HWIN hWinComboBox, int iPosMin, int iPosMax);
BOOL WsGetComboBoxProgressRange(HWIN hWinComboBox, int* piPosMin, int* piPosMax);
BOOL WsSetComboBoxProgressPos(HWIN hWinComboBox, int iPosCur);
int WsGetComboBoxProgressPos(HWIN hWinComboBox);
BOOL WsSetComboBoxProgressStep(HWIN hWinComboBox, int iStep);
int WsGetComboBoxProgressStep(HWIN hWinComboBox);
int WsStepComboBoxProgress(HWIN hWinComboBox);

// ---- Functions this combo box does not offer ----
BOOL WsSetComboBoxMainItem(HWIN hWinComboBox, int posItem, BOOL bMainItem);
BOOL WsSelectComboBoxItem(HWIN hWinComboBox, int posItem);
int WsGetSelectedComboBoxItemIndex(HWIN hWinComboBox);
BOOL WsEnableComboBoxEditKey(HWIN hWinComboBox, BOOL bEnable);
