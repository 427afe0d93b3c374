// The combo box's flat functions as data: one row per function, in the
// row forms of WsCifTable.h. The rows declare the functions
// (WsComboBoxCIF.h), generate their bodies (WsComboBoxCIF.cpp) and drive
// the family's table test.
//
// Handle check (the `check` column):
//   QUIET   the combo box of the handle; a handle that is not a live combo
//           box gives the failure value without a report
//
// Rows:
//   WS_COMBOBOX_CIF_LIST         CALL rows: `call` on the box `p`
//   WS_COMBOBOX_CIF_FIXED_LIST   FIXED rows: what this combo box does not offer
//   WS_COMBOBOX_CIF_CUSTOM_LIST  CUSTOM rows, written out in WsComboBoxCIF.cpp
//
// Relies on the combo box (the members named in the rows).
#pragma once

#include "CWsComboBox.h"
#include "WsCifTable.h"

// clang-format off
#define WS_COMBOBOX_CIF_LIST(X)                                                                    \
  /* Box */                                                                                        \
  X(BOOL, WsSetComboBoxBgBitmap, (HWIN hWin, WmBitmap* pbmBgFocused, WmBitmap* pbmBgNormal),       \
    QUIET, FALSE, p->SetBgBitmap(pbmBgFocused, pbmBgNormal))                                       \
  X(BOOL, WsGetComboBoxBgBitmap, (HWIN hWin, WmBitmap** pbmBgFocused, WmBitmap** pbmBgNormal),     \
    QUIET, FALSE, p->GetBgBitmap(pbmBgFocused, pbmBgNormal))                                       \
  X(BOOL, WsReSizeComboBox, (HWIN hWin), QUIET, FALSE, p->ResizeComboBox())                        \
  X(BOOL, WsSetComboBoxTensionEffectEnable, (HWIN hWin, BOOL bEnable), QUIET, FALSE,               \
    p->SetTensionEffectEnable(bEnable))                                                            \
  X(BOOL, WsSetComboBoxTouchSound, (HWIN hWin, BOOL bTouchSound), QUIET, FALSE,                    \
    p->SetTouchSound(bTouchSound))                                                                 \
  X(BOOL, WsGetComboBoxTouchSound, (HWIN hWin), QUIET, FALSE, p->GetTouchSound())                  \
  /* Title */                                                                                      \
  X(BOOL, WsSetComboBoxTitleText, (HWIN hWin, MCHAR* mszTitle), QUIET, FALSE,                      \
    p->SetTitleText(mszTitle))                                                                     \
  X(BOOL, WsGetComboBoxTitleText, (HWIN hWin, MCHAR* mszTitle), QUIET, FALSE,                      \
    p->GetTitleText(mszTitle))                                                                     \
  X(HTEXT, WsGetComboBoxTitleTextHandle, (HWIN hWin), QUIET, -1, p->GetTitleTextHandle())          \
  X(BOOL, WsSetComboBoxTitleFont, (HWIN hWin, HFNT fntTitle), QUIET, FALSE,                        \
    p->SetTitleFont(fntTitle))                                                                     \
  X(HFNT, WsGetComboBoxTitleFont, (HWIN hWin), QUIET, -1, p->GetTitleFont())                       \
  X(BOOL, WsSetComboBoxTitleTextColor,                                                             \
    (HWIN hWin, COLOR colorTitleTextFocused, COLOR colorTitleTextNormal), QUIET, FALSE,            \
    p->SetTitleTextColor(colorTitleTextFocused, colorTitleTextNormal))                             \
  X(BOOL, WsGetComboBoxTitleTextColor,                                                             \
    (HWIN hWin, COLOR* pcolorTitleTextFocused, COLOR* pcolorTitleTextNormal), QUIET, FALSE,        \
    p->GetTitleTextColor(pcolorTitleTextFocused, pcolorTitleTextNormal))                           \
  X(BOOL, WsSetComboBoxTitleSlidingAction, (HWIN hWin, WmAction action), QUIET, FALSE,             \
    p->SetTitleSlidingAction(action))                                                              \
  X(BOOL, WsAddComboBoxTitleBitmap,                                                                \
    (HWIN hWin, WmPoint* ptPosFocused, WmBitmap* pbmFocused, WmPoint* ptPosNormal,                 \
      WmBitmap* pbmNormal), QUIET, FALSE,                                                          \
    p->AddTitleBitmap(ptPosFocused, pbmFocused, ptPosNormal, pbmNormal))                           \
  X(BOOL, WsInsertComboBoxTitleBitmap,                                                             \
    (HWIN hWin, int iIndex, WmPoint* ptPosFocused, WmBitmap* pbmFocused, WmPoint* ptPosNormal,     \
      WmBitmap* pbmNormal), QUIET, FALSE,                                                          \
    p->InsertTitleBitmap(iIndex, ptPosFocused, pbmFocused, ptPosNormal, pbmNormal))                \
  X(BOOL, WsSetComboBoxTitleBitmap,                                                                \
    (HWIN hWin, int iIndex, WmPoint* ptPosFocused, WmBitmap* pbmFocused, WmPoint* ptPosNormal,     \
      WmBitmap* pbmNormal), QUIET, FALSE,                                                          \
    p->SetTitleBitmap(iIndex, ptPosFocused, pbmFocused, ptPosNormal, pbmNormal))                   \
  X(int, WsDeleteComboBoxTitleBitmap, (HWIN hWin, int iIndex), QUIET, -1,                          \
    p->DeleteTitleBitmap(iIndex))                                                                  \
  X(BOOL, WsDeleteAllComboBoxTitleBitmap, (HWIN hWin), QUIET, FALSE, p->DeleteAllTitleBitmap())    \
  X(BOOL, WsGetComboBoxTitleBitmap,                                                                \
    (HWIN hWin, int iIndex, WmPoint* ptPosFocused, WmBitmap** pbmFocused, WmPoint* ptPosNormal,    \
      WmBitmap** pbmNormal), QUIET, FALSE,                                                         \
    p->GetTitleBitmap(iIndex, ptPosFocused, pbmFocused, ptPosNormal, pbmNormal))                   \
  X(int, WsGetComboBoxTitleBitmapCount, (HWIN hWin), QUIET, -1, p->GetTitleBitmapCount())          \
  /* Edit text */                                                                                  \
  X(HWIN, WsGetComboBoxEditHandle, (HWIN hWin), QUIET, -1, p->GetEditHandle())                     \
  X(BOOL, WsSetComboBoxEditTextFont, (HWIN hWin, HFNT fntEditText), QUIET, FALSE,                  \
    p->SetEditTextFont(fntEditText))                                                               \
  X(HFNT, WsGetComboBoxEditTextFont, (HWIN hWin), QUIET, -1, p->GetEditTextFont())                 \
  X(BOOL, WsSetComboBoxEditTextColor,                                                              \
    (HWIN hWin, COLOR colorEditTextFocused, COLOR colorEditTextNormal), QUIET, FALSE,              \
    p->SetEditTextColor(colorEditTextFocused, colorEditTextNormal))                                \
  X(BOOL, WsGetComboBoxEditTextColor,                                                              \
    (HWIN hWin, COLOR* pcolorEditTextFocused, COLOR* pcolorEditTextNormal), QUIET, FALSE,          \
    p->GetEditTextColor(pcolorEditTextFocused, pcolorEditTextNormal))                              \
  X(BOOL, WsSetComboBoxEditBgColor,                                                                \
    (HWIN hWin, COLOR colorEditBgFocused, COLOR colorEditBgNormal), QUIET, FALSE,                  \
    p->SetEditBgColor(colorEditBgFocused, colorEditBgNormal))                                      \
  X(BOOL, WsGetComboBoxEditBgColor,                                                                \
    (HWIN hWin, COLOR* pcolorEditBgFocused, COLOR* pcolorEditBgNormal), QUIET, FALSE,              \
    p->GetEditBgColor(pcolorEditBgFocused, pcolorEditBgNormal))                                    \
  X(BOOL, WsSetComboBoxEditText, (HWIN hWin, MCHAR* mszText), QUIET, FALSE,                        \
    p->SetEditText(mszText))                                                                       \
  X(BOOL, WsGetComboBoxEditText, (HWIN hWin, MCHAR* mszText, int iLength), QUIET, FALSE,           \
    p->GetEditText(mszText, iLength))                                                              \
  X(BOOL, WsChangeComboBoxEditText, (HWIN hWin, int iIndex, MCHAR* mszText), QUIET, FALSE,         \
    p->ChangeEditText(iIndex, mszText))                                                            \
  X(int, WsGetComboBoxEditTextLength, (HWIN hWin), QUIET, -1, p->GetEditTextLength())              \
  X(BOOL, WsEnableComboBoxEditText, (HWIN hWin, BOOL bEnableEdit), QUIET, FALSE,                   \
    p->EnableEditText(bEnableEdit))                                                                \
  X(BOOL, WsIsComboBoxEditTextEnabled, (HWIN hWin), QUIET, FALSE, p->IsEditTextEnabled())          \
  X(BOOL, WsSetComboBoxEditWidth, (HWIN hWin, int iWidth), QUIET, FALSE, p->SetEditWidth(iWidth))  \
  X(int, WsGetComboBoxEditWidth, (HWIN hWin), QUIET, -1, p->GetEditWidth())                        \
  X(BOOL, WsSetComboBoxEditTextSliding, (HWIN hWin, BOOL bSlide), QUIET, FALSE,                    \
    p->SetEditTextSliding(bSlide))                                                                 \
  X(BOOL, WsGetComboBoxEditTextSliding, (HWIN hWin), QUIET, FALSE, p->GetEditTextSliding())        \
  X(BOOL, WsSetComboBoxTextMaxLength, (HWIN hWin, int iMaxLength), QUIET, FALSE,                   \
    p->SetTextMaxLength(iMaxLength))                                                               \
  X(int, WsGetComboBoxTextMaxLength, (HWIN hWin), QUIET, -1, p->GetTextMaxLength())                \
  /* Drop list */                                                                                  \
  X(HWIN, WsGetComboBoxDropListHandle, (HWIN hWin), QUIET, -1, p->GetDropListHandle())             \
  X(BOOL, WsSetComboBoxTextItemFont, (HWIN hWin, HFNT fntTextItem), QUIET, FALSE,                  \
    p->SetTextItemFont(fntTextItem))                                                               \
  X(HFNT, WsGetComboBoxTextItemFont, (HWIN hWin), QUIET, -1, p->GetTextItemFont())                 \
  X(BOOL, WsSetComboBoxItemTextColor,                                                              \
    (HWIN hWin, COLOR colorItemTextFocused, COLOR colorItemTextNormal), QUIET, FALSE,              \
    p->SetItemTextColor(colorItemTextFocused, colorItemTextNormal))                                \
  X(BOOL, WsGetComboBoxItemTextColor,                                                              \
    (HWIN hWin, COLOR* pcolorItemTextFocused, COLOR* pcolorItemTextNormal), QUIET, FALSE,          \
    p->GetItemTextColor(pcolorItemTextFocused, pcolorItemTextNormal))                              \
  X(BOOL, WsSetComboBoxItemBgColor,                                                                \
    (HWIN hWin, COLOR colorItemBgFocused, COLOR colorItemBgNormal), QUIET, FALSE,                  \
    p->SetItemBgColor(colorItemBgFocused, colorItemBgNormal))                                      \
  X(BOOL, WsGetComboBoxItemBgColor,                                                                \
    (HWIN hWin, COLOR* pcolorItemBgFocused, COLOR* pcolorItemBgNormal), QUIET, FALSE,              \
    p->GetItemBgColor(pcolorItemBgFocused, pcolorItemBgNormal))                                    \
  X(BOOL, WsSetComboBoxItemHeight, (HWIN hWin, int iItemHeight), QUIET, FALSE,                     \
    p->SetItemHeight(iItemHeight))                                                                 \
  X(int, WsGetComboBoxItemHeight, (HWIN hWin), QUIET, -1, p->GetItemHeight())                      \
  X(BOOL, WsSetComboBoxMaxItemLineCount, (HWIN hWin, int iMaxItemLineCount), QUIET, FALSE,         \
    p->SetMaxItemLineCount(iMaxItemLineCount))                                                     \
  X(int, WsGetComboBoxMaxItemLineCount, (HWIN hWin), QUIET, -1, p->GetMaxItemLineCount())          \
  X(BOOL, WsShowComboBoxDrop, (HWIN hWin, BOOL bShow), QUIET, FALSE, p->ShowDrop(bShow))           \
  X(BOOL, WsGetComboBoxDropState, (HWIN hWin), QUIET, FALSE, p->GetDropState())                    \
  X(BOOL, WsSetComboBoxDropEffect, (HWIN hWin, BOOL bDropEffect), QUIET, FALSE,                    \
    p->SetDropEffect(bDropEffect))                                                                 \
  X(BOOL, WsGetComboBoxDropEffect, (HWIN hWin), QUIET, FALSE, p->GetDropEffect())                  \
  X(BOOL, WsSetComboBoxDropListWidth, (HWIN hWin, int iWidth), QUIET, FALSE,                       \
    p->SetDropListWidth(iWidth))                                                                   \
  X(int, WsGetComboBoxDropListWidth, (HWIN hWin), QUIET, -1, p->GetDropListWidth())                \
  X(BOOL, WsSetComboBoxItemResetProc, (HWIN hWin, WsCBXItemReSetProc ReSetItemsProc), QUIET,       \
    FALSE, p->SetItemResetProc(ReSetItemsProc))                                                    \
  /* Items */                                                                                      \
  X(BOOL, WsSetComboBoxCurSelItem, (HWIN hWin, int iIndex), QUIET, FALSE,                          \
    p->SetCurSelItem(iIndex))                                                                      \
  X(int, WsGetComboBoxCurSelItemIndex, (HWIN hWin), QUIET, -1, p->GetCurSelItemIndex())            \
  X(BOOL, WsGetComboBoxTextItem, (HWIN hWin, int iIndex, MCHAR* mszText, int iLength), QUIET,      \
    FALSE, p->GetTextItem(iIndex, mszText, iLength))                                               \
  X(BOOL, WsAddComboBoxTextItem, (HWIN hWin, MCHAR* mszText), QUIET, FALSE,                        \
    p->AddTextItem(mszText))                                                                       \
  X(BOOL, WsInsertComboBoxTextItem, (HWIN hWin, int iIndex, MCHAR* mszText), QUIET, FALSE,         \
    p->InsertTextItem(iIndex, mszText))                                                            \
  X(BOOL, WsSetComboBoxTextItem, (HWIN hWin, int iIndex, MCHAR* mszText), QUIET, FALSE,            \
    p->SetTextItem(iIndex, mszText))                                                               \
  X(BOOL, WsDeleteComboBoxItem, (HWIN hWin, int iIndex), QUIET, FALSE, p->DeleteItem(iIndex))      \
  X(BOOL, WsDeleteAllComboBoxItems, (HWIN hWin), QUIET, FALSE, p->DeleteAllItems())                \
  X(int, WsGetComboBoxItemCount, (HWIN hWin), QUIET, -1, p->GetItemCount())                        \
  X(BOOL, WsSetComboBoxTopItemIndex, (HWIN hWin, int iIndex), QUIET, FALSE,                        \
    p->SetTopItemIndex(iIndex))                                                                    \
  X(int, WsGetComboBoxTopItemIndex, (HWIN hWin), QUIET, -1, p->GetTopItemIndex())                  \
  X(BOOL, WsSetComboBoxBottomItemIndex, (HWIN hWin, int iIndex), QUIET, FALSE,                     \
    p->SetBottomItemIndex(iIndex))                                                                 \
  X(int, WsGetComboBoxBottomItemIndex, (HWIN hWin), QUIET, -1, p->GetBottomItemIndex())            \
  X(int, WsFindComboBoxTextItem, (HWIN hWin, int iStartAfter, MCHAR* mszCompText), QUIET, -1,      \
    p->FindTextItem(iStartAfter, mszCompText))                                                     \
  X(BOOL, WsEnableComboBoxItem, (HWIN hWin, int iIndex, BOOL bEnable), QUIET, FALSE,               \
    p->EnableItem(iIndex, bEnable))                                                                \
  X(BOOL, WsGetComboBoxItemEnabled, (HWIN hWin, int iIndex), QUIET, FALSE,                         \
    p->GetItemEnabled(iIndex))                                                                     \
  /* Progress bar */                                                                               \
  X(BOOL, WsEnabledComboBoxProgress, (HWIN hWin, BOOL bEnabledProgress), QUIET, FALSE,             \
    p->EnableProgress(bEnabledProgress))                                                           \
  X(BOOL, WsIsComboBoxEnabledProgress, (HWIN hWin), QUIET, FALSE, p->IsEnabledProgress())          \
  X(BOOL, WsSetComboBoxProgressRange, (HWIN hWin, int iPosMin, int iPosMax), QUIET, FALSE,         \
    p->SetProgressRange(iPosMin, iPosMax))                                                         \
  X(BOOL, WsGetComboBoxProgressRange, (HWIN hWin, int* piPosMin, int* piPosMax), QUIET, FALSE,     \
    p->GetProgressRange(piPosMin, piPosMax))                                                       \
  X(BOOL, WsSetComboBoxProgressPos, (HWIN hWin, int iPosCur), QUIET, FALSE,                        \
    p->SetProgressPos(iPosCur))                                                                    \
  X(int, WsGetComboBoxProgressPos, (HWIN hWin), QUIET, -1, p->GetProgressPos())                    \
  X(BOOL, WsSetComboBoxProgressStep, (HWIN hWin, int iStep), QUIET, FALSE,                         \
    p->SetProgressStep(iStep))                                                                     \
  X(int, WsGetComboBoxProgressStep, (HWIN hWin), QUIET, -1, p->GetProgressStep())                  \
  X(int, WsStepComboBoxProgress, (HWIN hWin), QUIET, -1, p->StepProgress())
// These rows have no check column because the handle is never looked up: a live combo box and a
// dead handle get the same value. With WS_CIF_DEFINE_FIXED the third row becomes a function whose
// whole body is return -1. The parameter names stand in comments because nothing in the body uses
// them. Params keeps its own parentheses so that its commas do not split it into several macro
// arguments. Notes between the rows must be block comments: a line comment would swallow the rows
// joined to it by the backslashes.
#define WS_COMBOBOX_CIF_FIXED_LIST(X)                                                              \
  /* A combo box has no main item. */                                                              \
  X(BOOL, WsSetComboBoxMainItem, (HWIN /*hWin*/, int /*posItem*/, BOOL /*bMainItem*/), FALSE)      \
  /* Selection goes through WsSetComboBoxCurSelItem. */                                            \
  X(BOOL, WsSelectComboBoxItem, (HWIN /*hWin*/, int /*posItem*/), FALSE)                           \
  /* The selection is read with WsGetComboBoxCurSelItemIndex. */                                   \
  X(int, WsGetSelectedComboBoxItemIndex, (HWIN /*hWin*/), -1)                                      \
  /* The edit text takes its keys as the edit field does. */                                       \
  X(BOOL, WsEnableComboBoxEditKey, (HWIN /*hWin*/, BOOL /*bEnable*/), FALSE)
#define WS_COMBOBOX_CIF_CUSTOM_LIST(X)                                                             \
  /* The title's sliding action, in the flat interface's type. */                                  \
  X(BOOL, WsGetComboBoxTitleSlidingAction, (HWIN hWin, WmAction* pAction), QUIET, FALSE)
// clang-format on
