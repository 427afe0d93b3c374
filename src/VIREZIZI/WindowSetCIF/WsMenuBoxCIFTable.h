// The menu box's flat functions as data: one row per function, in the
// row forms of WsCifTable.h. The rows declare the functions
// (WsMenuBoxCIF.h), generate their bodies (WsMenuBoxCIF.cpp) and drive the
// family's table test.
//
// Handle check (the `check` column):
//   QUIET   the menu box of the handle; a handle that is not a live menu
//           box gives the failure value without a report
//
// Rows:
//   WS_MENUBOX_CIF_LIST      CALL rows: `call` on the box `p`, or one of the
//                            box's operations that take its handle
//   WS_MENUBOX_CIF_OUT_LIST  OUT rows: a null out-pointer is FALSE, quietly
//
// Relies on the menu box (the members named in the rows).
#pragma once

#include "CWsMenuBox.h"
#include "WsCifTable.h"

// clang-format off
#define WS_MENUBOX_CIF_LIST(X)                                                                     \
  /* Items */                                                                                      \
  X(BOOL, WsAddMenuBoxTextItem, (HWIN hWin, MCHAR* mszText, int itemID), QUIET, FALSE,             \
    p->AddTextItem(mszText, itemID))                                                               \
  X(BOOL, WsAddMenuBoxItem,                                                                        \
    (HWIN hWin, MCHAR* mszText, int itemID, WmPoint* pptNormal, WmBitmap* pbmNormal,               \
      WmPoint* pptSelected, WmBitmap* pbmSelected), QUIET, FALSE,                                  \
    p->AddItem(mszText, itemID, pptNormal, pbmNormal, pptSelected, pbmSelected))                   \
  X(BOOL, WsInsertMenuBoxTextItem, (HWIN hWin, int posItem, MCHAR* mszText, int itemID), QUIET,    \
    FALSE, p->InsertTextItem(posItem, mszText, itemID))                                            \
  X(BOOL, WsInsertMenuBoxItem,                                                                     \
    (HWIN hWin, int posItem, MCHAR* mszText, int itemID, WmPoint* pptNormal, WmBitmap* pbmNormal,  \
      WmPoint* pptSelected, WmBitmap* pbmSelected), QUIET, FALSE,                                  \
    p->InsertItem(posItem, mszText, itemID, pptNormal, pbmNormal, pptSelected, pbmSelected))       \
  X(BOOL, WsSetMenuBoxTextItem, (HWIN hWin, int posItem, MCHAR* mszText, int itemID), QUIET,       \
    FALSE, p->SetTextItem(posItem, mszText, itemID))                                               \
  X(BOOL, WsSetMenuBoxItem,                                                                        \
    (HWIN hWin, int posItem, MCHAR* mszText, int itemID, WmPoint* pptNormal, WmBitmap* pbmNormal,  \
      WmPoint* pptSelected, WmBitmap* pbmSelected), QUIET, FALSE,                                  \
    p->SetItem(posItem, mszText, itemID, pptNormal, pbmNormal, pptSelected, pbmSelected))          \
  X(BOOL, WsDeleteMenuBoxItem, (HWIN hWin, int posItem), QUIET, FALSE, p->DeleteItem(posItem))     \
  X(BOOL, WsDeleteAllMenuBoxItems, (HWIN hWin), QUIET, FALSE, p->DeleteAllItems())                 \
  X(BOOL, WsSelectMenuBoxItem, (HWIN hWin, int posItem), QUIET, FALSE, p->SelectItem(posItem))     \
  X(int, WsGetSelectedMenuBoxItemIndex, (HWIN hWin), QUIET, 0, p->GetSelectedItemIndex())          \
  X(int, WsGetMenuBoxItemCount, (HWIN hWin), QUIET, 0, p->GetItemCount())                          \
  X(BOOL, WsGetMenuBoxItem,                                                                        \
    (HWIN hWin, int posItem, MCHAR* pmszText, WmPoint* pptNormal, WmBitmap** pbmNormal,            \
      WmPoint* pptSelected, WmBitmap** pbmSelected), QUIET, FALSE,                                 \
    p->GetItem(posItem, pmszText, pptNormal, pbmNormal, pptSelected, pbmSelected))                 \
  X(BOOL, WsGetMenuBoxTextItem, (HWIN hWin, int posItem, MCHAR* pmszText), QUIET, FALSE,           \
    p->GetTextItem(posItem, pmszText))                                                             \
  X(BOOL, WsEnableMenuBoxItem, (HWIN hWin, int posItem, BOOL bEnable), QUIET, FALSE,               \
    p->EnableItem(posItem, bEnable))                                                               \
  X(BOOL, WsIsMenuBoxItemEnabled, (HWIN hWin, int posItem), QUIET, FALSE,                          \
    p->IsItemEnabled(posItem))                                                                     \
  /* Title */                                                                                      \
  X(BOOL, WsSetMenuBoxTitle, (HWIN hWin, MCHAR* mszText), QUIET, FALSE, p->SetTitle(mszText))      \
  X(BOOL, WsGetMenuBoxTitle, (HWIN hWin, MCHAR* pmszText), QUIET, FALSE, p->GetTitle(pmszText))    \
  X(BOOL, WsSetMenuBoxTitlePosition, (HWIN hWin, WsMenuBoxTitlePosition position), QUIET, FALSE,   \
    p->SetTitlePosition(position))                                                                 \
  X(WsMenuBoxTitlePosition, WsGetMenuBoxTitlePosition, (HWIN hWin), QUIET,                         \
    (WsMenuBoxTitlePosition)-1, p->GetTitlePosition())                                             \
  X(BOOL, WsSetMenuBoxTitleColor, (HWIN hWin, MenuBoxTitleColor* pTitleColor), QUIET, FALSE,       \
    p->SetTitleColor(pTitleColor))                                                                 \
  /* Marks */                                                                                      \
  X(BOOL, WsSetMenuBoxDefaultItem, (HWIN hWin, int posDefaultItem), QUIET, FALSE,                  \
    p->SetDefaultItem(posDefaultItem))                                                             \
  X(int, WsGetMenuBoxDefaultItemIndex, (HWIN hWin), QUIET, 0, p->GetDefaultItem())                 \
  X(BOOL, WsCascadeMenuBoxItem, (HWIN hWin, int posItem, BOOL bCascaded), QUIET, FALSE,            \
    p->CascadeItem(posItem, bCascaded))                                                            \
  X(BOOL, WsSeparateMenuBoxItem, (HWIN hWin, int posItem, BOOL bSeparated), QUIET, FALSE,          \
    p->SeparateItem(posItem, bSeparated))                                                          \
  X(int, WsGetMenuBoxPositionByCommand, (HWIN hWin, int cmdID), QUIET, 0,                          \
    p->GetPositionByCommand(cmdID))                                                                \
  X(BOOL, WsSetMenuBoxRadio, (HWIN hWin, BOOL bRadio), QUIET, FALSE,                               \
    CWsMenuBox::SetRadio(hWin, bRadio))                                                            \
  X(BOOL, WsGetMenuBoxRadio, (HWIN hWin, BOOL* pbRadio), QUIET, FALSE,                             \
    CWsMenuBox::GetRadio(hWin, pbRadio))                                                           \
  X(BOOL, WsSetMenuBoxItemRadio, (HWIN hWin, int posItem), QUIET, FALSE, p->SetItemRadio(posItem)) \
  X(int, WsGetRadioSetMenuBoxItemIndex, (HWIN hWin), QUIET, 0, p->GetItemRadio())                  \
  X(BOOL, WsSetMenuBoxDisabledItemState, (HWIN hWin, BOOL bShowDisabledItem), QUIET, FALSE,        \
    CWsMenuBox::SetDisabledItemState(hWin, bShowDisabledItem))                                     \
  X(BOOL, WsGetMenuBoxDisabledItemState, (HWIN hWin, BOOL* pbShowDisabledItem), QUIET, FALSE,      \
    CWsMenuBox::GetDisabledItemState(hWin, pbShowDisabledItem))                                    \
  X(BOOL, WsSetMenuBoxNumStatus, (HWIN hWin, BOOL bDrawNumber), QUIET, FALSE,                      \
    CWsMenuBox::SetNumStatus(hWin, bDrawNumber))                                                   \
  X(BOOL, WsGetMenuBoxNumStatus, (HWIN hWin, BOOL* bDrawNumber), QUIET, FALSE,                     \
    CWsMenuBox::GetNumStatus(hWin, bDrawNumber))                                                   \
  /* Secondary boxes */                                                                            \
  X(BOOL, WsLinkMenuBoxSecondaryMenuBox, (HWIN hWin, int posItem, HWIN hWinSecondaryMenuBox),      \
    QUIET, FALSE, CWsMenuBox::LinkSecondaryMenuBox(hWin, posItem, hWinSecondaryMenuBox))           \
  X(BOOL, WsGetMenuBoxLinkedSecondaryMenuBox,                                                      \
    (HWIN hWin, int posItem, HWIN* pHWinSecondaryMenuBox), QUIET, FALSE,                           \
    CWsMenuBox::GetLinkedSecondaryMenuBox(hWin, posItem, pHWinSecondaryMenuBox))                   \
  /* Showing, hiding and placing */                                                                \
  X(BOOL, WsShowMenuBoxEx, (HWIN hWin, BOOL bShowSoftKey), QUIET, FALSE,                           \
    CWsMenuBox::ShowMenuBoxEx(hWin, bShowSoftKey))                                                 \
  X(BOOL, WsShowMenuBox, (HWIN hWin), QUIET, FALSE, CWsMenuBox::ShowMenuBox(hWin))                 \
  X(BOOL, WsHideMenuBox, (HWIN hWin), QUIET, FALSE, CWsMenuBox::HideMenuBox(hWin))                 \
  X(BOOL, WsSetMenuBoxBgImageFlag, (HWIN hWin, BOOL bGetBackground), QUIET, FALSE,                 \
    p->SetBgImageFlag(bGetBackground))                                                             \
  X(BOOL, WsSetMenuBoxRestoreBgImage, (HWIN hWin, BOOL bRestoreBgImage), QUIET, FALSE,             \
    p->SetRestoreBgImage(bRestoreBgImage))                                                         \
  X(BOOL, WsGetMenuBoxRestoreBgImage, (HWIN hWin, BOOL* pbRestoreBgImage), QUIET, FALSE,           \
    p->GetRestoreBgImage(pbRestoreBgImage))                                                        \
  X(BOOL, WsSetMenuBoxRestoreSoftKey, (HWIN hWin, BOOL bRestoreSoftKey), QUIET, FALSE,             \
    p->SetRestoreSoftKey(bRestoreSoftKey))                                                         \
  /* the box's answer (TRUE); *pbRestoreSoftKey is not written */                                  \
  X(BOOL, WsGetMenuBoxRestoreSoftKey, (HWIN hWin, BOOL* /*pbRestoreSoftKey*/), QUIET, FALSE,       \
    p->GetRestoreSoftKey())                                                                        \
  X(BOOL, WsSetMenuBoxPos, (HWIN hWin, int pos), QUIET, FALSE, p->SetPos(pos))                     \
  X(BOOL, WsSetMenuBoxBoundBasedInfo, (HWIN hWin, MenuBoxBoundBaseInfo boundBaseInfo), QUIET,      \
    FALSE, p->SetBoundBasedInfo(&boundBaseInfo))                                                   \
  X(BOOL, WsSetMenuBoxBaseDelta, (HWIN hWin, int deltaY), QUIET, FALSE, p->SetBaseDelta(deltaY))   \
  /* sets (bSetOrClear TRUE) or clears the configuration bits; the configuration before            \
     the call */                                                                                   \
  X(int, WsSetMenuBoxConfiguration, (HWIN hWin, WsMenuBoxConfig config, BOOL bSetOrClear), QUIET,  \
    -1, p->SetConfiguration(config, bSetOrClear))                                                  \
  X(BOOL, WsSetMenuBoxExposeEvent, (HWIN hWin, BOOL bSendExposeEvent), QUIET, FALSE,               \
    CWsMenuBox::SetExposeEvent(hWin, bSendExposeEvent))                                            \
  X(BOOL, WsSetMenuBoxAsyncEvent, (HWIN hWin, BOOL bAsyncExposeEvent), QUIET, FALSE,               \
    CWsMenuBox::SetAsyncEvent(hWin, bAsyncExposeEvent))                                            \
  X(BOOL, WsSetMenuBoxButtonBitmap,                                                                \
    (HWIN hWin, WsMenuBoxButton button, WmPoint* pptNormal, WmBitmap* pbmNormal,                   \
      WmPoint* pptPressed, WmBitmap* pbmPressed), QUIET, FALSE,                                    \
    p->SetButtonBitmap(button, pptNormal, pbmNormal, pptPressed, pbmPressed))                      \
  X(BOOL, WsGetMenuboxShowMenuStatus, (HWIN hWin), QUIET, FALSE, p->GetShowMenuStatus())           \
  X(BOOL, __WsMenuboxGetGrayEffect, (HWIN hWin, BOOL* pbEffect), QUIET, FALSE,                     \
    p->GetGrayEffect(pbEffect))
#define WS_MENUBOX_CIF_OUT_LIST(X)                                                                 \
  /* the item's state stored through the out-pointer */                                            \
  X(BOOL, WsIsMenuBoxItemCascaded, (HWIN hWin, int posItem, BOOL* bCascaded), QUIET, FALSE,        \
    bCascaded, p->IsItemCascaded(posItem))                                                         \
  X(BOOL, WsIsMenuBoxItemSeparated, (HWIN hWin, int posItem, BOOL* bSeparated), QUIET, FALSE,      \
    bSeparated, p->IsItemSeparated(posItem))
// clang-format on
