// The combo box's flat functions (WsComboBoxCIF.h).
//
// Belongs to the widget set's flat function interface; relies on the
// flat-function frame, the combo box and the resource manager's forms.
#include "WsComboBoxCIF.h"

#include "RsrcForm.h"
#include "WsCifListenerHold.h"

// ---- Creation ----------------------------------------------------------------------------------

HWIN WsCreateComboBox(HWIN hWinParent, int style, int iMaxDropLineCount, int rectX, int rectY,
                      int rectW, int rectH, WmEventMapEntry* pEventMap) {
  WsListenerVector listeners;
  WsWinSetMakeEventMapToEventLisnter(pEventMap, &listeners);
  WsCifListenerHold hold({&listeners});
  CWsComboBox* p = CWsComboBox::Create(hWinParent, style, iMaxDropLineCount, rectX, rectY, rectW,
                                       rectH, &listeners);
  if (p == nullptr || p->GetHandle() == -1) {
    SysDebugPrintf(SYS_DEBUG_CODE(0, MID_EXCEPTION), "WsCreateComboBox: Create is failed!\n");
    return -1;
  }
  return p->GetHandle();
}

HWIN WsCreateComboBoxForm(HWIN hWinParent, int style, int iMaxDropLineCount, int did, int form,
                          int item, WmEventMapEntry* pEventMap) {
  WmRect rect = {0, 0, 0, 0};
  RsrcFormMeasureWindowRect(hWinParent, did, form, item, &rect);
  const HWIN hWin = WsCreateComboBox(hWinParent, style, iMaxDropLineCount, rect.x, rect.y, rect.w,
                                     rect.h, pEventMap);
  if (hWin != -1) RsrcFormWindowSetForm(hWin, did, form, item);
  return hWin;
}

// ---- Box ----------------------------------------------------------------------------------------

BOOL WsSetComboBoxBgBitmap(HWIN hWinComboBox, WmBitmap* pbmBgFocused, WmBitmap* pbmBgNormal) {
  CWsComboBox* p = WsFrameQuietWindow<CWsComboBox>(hWinComboBox);
  return p != nullptr ? p->SetBgBitmap(pbmBgFocused, pbmBgNormal) : FALSE;
}

BOOL WsGetComboBoxBgBitmap(HWIN hWinComboBox, WmBitmap** pbmBgFocused, WmBitmap** pbmBgNormal) {
  CWsComboBox* p = WsFrameQuietWindow<CWsComboBox>(hWinComboBox);
  return p != nullptr ? p->GetBgBitmap(pbmBgFocused, pbmBgNormal) : FALSE;
}

BOOL WsReSizeComboBox(HWIN hWinComboBox) {
  CWsComboBox* p = WsFrameQuietWindow<CWsComboBox>(hWinComboBox);
  return p != nullptr ? p->ResizeComboBox() : FALSE;
}

BOOL WsSetComboBoxTensionEffectEnable(HWIN hWinComboBox, BOOL bEnable) {
  CWsComboBox* p = WsFrameQuietWindow<CWsComboBox>(hWinComboBox);
  return p != nullptr ? p->SetTensionEffectEnable(bEnable) : FALSE;
}

BOOL WsSetComboBoxTouchSound(HWIN hWinComboBox, BOOL bTouchSound) {
  CWsComboBox* p = WsFrameQuietWindow<CWsComboBox>(hWinComboBox);
  return p != nullptr ? p->SetTouchSound(bTouchSound) : FALSE;
}

BOOL WsGetComboBoxTouchSound(HWIN hWinComboBox) {
  CWsComboBox* p = WsFrameQuietWindow<CWsComboBox>(hWinComboBox);
  return p != nullptr ? p->GetTouchSound() : FALSE;
}

// ---- Title --------------------------------------------------------------------------------------

BOOL WsSetComboBoxTitleText(HWIN hWinComboBox, MCHAR* mszTitle) {
  CWsComboBox* p = WsFrameQuietWindow<CWsComboBox>(hWinComboBox);
  return p != nullptr ? p->SetTitleText(mszTitle) : FALSE;
}

BOOL WsGetComboBoxTitleText(HWIN hWinComboBox, MCHAR* mszTitle) {
  CWsComboBox* p = WsFrameQuietWindow<CWsComboBox>(hWinComboBox);
  return p != nullptr ? p->GetTitleText(mszTitle) : FALSE;
}

HTEXT WsGetComboBoxTitleTextHandle(HWIN hWinComboBox) {
  CWsComboBox* p = WsFrameQuietWindow<CWsComboBox>(hWinComboBox);
  return p != nullptr ? p->GetTitleTextHandle() : -1;
}

BOOL WsSetComboBoxTitleFont(HWIN hWinComboBox, HFNT fntTitle) {
  CWsComboBox* p = WsFrameQuietWindow<CWsComboBox>(hWinComboBox);
  return p != nullptr ? p->SetTitleFont(fntTitle) : FALSE;
}

HFNT WsGetComboBoxTitleFont(HWIN hWinComboBox) {
  CWsComboBox* p = WsFrameQuietWindow<CWsComboBox>(hWinComboBox);
  return p != nullptr ? p->GetTitleFont() : -1;
}

BOOL WsSetComboBoxTitleTextColor(HWIN hWinComboBox, COLOR colorTitleTextFocused,
                                 COLOR colorTitleTextNormal) {
  CWsComboBox* p = WsFrameQuietWindow<CWsComboBox>(hWinComboBox);
  return p != nullptr ? p->SetTitleTextColor(colorTitleTextFocused, colorTitleTextNormal) : FALSE;
}

BOOL WsGetComboBoxTitleTextColor(HWIN hWinComboBox, COLOR* pcolorTitleTextFocused,
                                 COLOR* pcolorTitleTextNormal) {
  CWsComboBox* p = WsFrameQuietWindow<CWsComboBox>(hWinComboBox);
  return p != nullptr ? p->GetTitleTextColor(pcolorTitleTextFocused, pcolorTitleTextNormal) : FALSE;
}

BOOL WsSetComboBoxTitleSlidingAction(HWIN hWinComboBox, WmAction action) {
  CWsComboBox* p = WsFrameQuietWindow<CWsComboBox>(hWinComboBox);
  return p != nullptr ? p->SetTitleSlidingAction(action) : FALSE;
}

BOOL WsGetComboBoxTitleSlidingAction(HWIN hWinComboBox, WmAction* pAction) {
  CWsComboBox* p = WsFrameQuietWindow<CWsComboBox>(hWinComboBox);
  INT32 value = 0;
  if (p == nullptr || pAction == nullptr || !p->GetTitleSlidingAction(&value)) return FALSE;
  *pAction = (WmAction)value;
  return TRUE;
}

BOOL WsAddComboBoxTitleBitmap(HWIN hWinComboBox, WmPoint* ptPosFocused, WmBitmap* pbmFocused,
                              WmPoint* ptPosNormal, WmBitmap* pbmNormal) {
  CWsComboBox* p = WsFrameQuietWindow<CWsComboBox>(hWinComboBox);
  return p != nullptr ? p->AddTitleBitmap(ptPosFocused, pbmFocused, ptPosNormal, pbmNormal) : FALSE;
}

BOOL WsInsertComboBoxTitleBitmap(HWIN hWinComboBox, int iIndex, WmPoint* ptPosFocused,
                                 WmBitmap* pbmFocused, WmPoint* ptPosNormal, WmBitmap* pbmNormal) {
  CWsComboBox* p = WsFrameQuietWindow<CWsComboBox>(hWinComboBox);
  return p != nullptr
             ? p->InsertTitleBitmap(iIndex, ptPosFocused, pbmFocused, ptPosNormal, pbmNormal)
             : FALSE;
}

BOOL WsSetComboBoxTitleBitmap(HWIN hWinComboBox, int iIndex, WmPoint* ptPosFocused,
                              WmBitmap* pbmFocused, WmPoint* ptPosNormal, WmBitmap* pbmNormal) {
  CWsComboBox* p = WsFrameQuietWindow<CWsComboBox>(hWinComboBox);
  return p != nullptr ? p->SetTitleBitmap(iIndex, ptPosFocused, pbmFocused, ptPosNormal, pbmNormal)
                      : FALSE;
}

int WsDeleteComboBoxTitleBitmap(HWIN hWinComboBox, int iIndex) {
  CWsComboBox* p = WsFrameQuietWindow<CWsComboBox>(hWinComboBox);
  return p != nullptr ? p->DeleteTitleBitmap(iIndex) : -1;
}

BOOL WsDeleteAllComboBoxTitleBitmap(HWIN hWinComboBox) {
  CWsComboBox* p = WsFrameQuietWindow<CWsComboBox>(hWinComboBox);
  return p != nullptr ? p->DeleteAllTitleBitmap() : FALSE;
}

BOOL WsGetComboBoxTitleBitmap(HWIN hWinComboBox, int iIndex, WmPoint* ptPosFocused,
                              WmBitmap** pbmFocused, WmPoint* ptPosNormal, WmBitmap** pbmNormal) {
  CWsComboBox* p = WsFrameQuietWindow<CWsComboBox>(hWinComboBox);
  return p != nullptr ? p->GetTitleBitmap(iIndex, ptPosFocused, pbmFocused, ptPosNormal, pbmNormal)
                      : FALSE;
}

int WsGetComboBoxTitleBitmapCount(HWIN hWinComboBox) {
  CWsComboBox* p = WsFrameQuietWindow<CWsComboBox>(hWinComboBox);
  return p != nullptr ? p->GetTitleBitmapCount() : -1;
}

// ---- Edit text ----------------------------------------------------------------------------------

HWIN WsGetComboBoxEditHandle(HWIN hWinComboBox) {
  CWsComboBox* p = WsFrameQuietWindow<CWsComboBox>(hWinComboBox);
  return p != nullptr ? p->GetEditHandle() : -1;
}

BOOL WsSetComboBoxEditTextFont(HWIN hWinComboBox, HFNT fntEditText) {
  CWsComboBox* p = WsFrameQuietWindow<CWsComboBox>(hWinComboBox);
  return p != nullptr ? p->SetEditTextFont(fntEditText) : FALSE;
}

HFNT WsGetComboBoxEditTextFont(HWIN hWinComboBox) {
  CWsComboBox* p = WsFrameQuietWindow<CWsComboBox>(hWinComboBox);
  return p != nullptr ? p->GetEditTextFont() : -1;
}

BOOL WsSetComboBoxEditTextColor(HWIN hWinComboBox, COLOR colorEditTextFocused,
                                COLOR colorEditTextNormal) {
  CWsComboBox* p = WsFrameQuietWindow<CWsComboBox>(hWinComboBox);
  return p != nullptr ? p->SetEditTextColor(colorEditTextFocused, colorEditTextNormal) : FALSE;
}

BOOL WsGetComboBoxEditTextColor(HWIN hWinComboBox, COLOR* pcolorEditTextFocused,
                                COLOR* pcolorEditTextNormal) {
  CWsComboBox* p = WsFrameQuietWindow<CWsComboBox>(hWinComboBox);
  return p != nullptr ? p->GetEditTextColor(pcolorEditTextFocused, pcolorEditTextNormal) : FALSE;
}

BOOL WsSetComboBoxEditBgColor(HWIN hWinComboBox, COLOR colorEditBgFocused,
                              COLOR colorEditBgNormal) {
  CWsComboBox* p = WsFrameQuietWindow<CWsComboBox>(hWinComboBox);
  return p != nullptr ? p->SetEditBgColor(colorEditBgFocused, colorEditBgNormal) : FALSE;
}

BOOL WsGetComboBoxEditBgColor(HWIN hWinComboBox, COLOR* pcolorEditBgFocused,
                              COLOR* pcolorEditBgNormal) {
  CWsComboBox* p = WsFrameQuietWindow<CWsComboBox>(hWinComboBox);
  return p != nullptr ? p->GetEditBgColor(pcolorEditBgFocused, pcolorEditBgNormal) : FALSE;
}

BOOL WsSetComboBoxEditText(HWIN hWinComboBox, MCHAR* mszText) {
  CWsComboBox* p = WsFrameQuietWindow<CWsComboBox>(hWinComboBox);
  return p != nullptr ? p->SetEditText(mszText) : FALSE;
}

BOOL WsGetComboBoxEditText(HWIN hWinComboBox, MCHAR* mszText, int iLength) {
  CWsComboBox* p = WsFrameQuietWindow<CWsComboBox>(hWinComboBox);
  return p != nullptr ? p->GetEditText(mszText, iLength) : FALSE;
}

BOOL WsChangeComboBoxEditText(HWIN hWinComboBox, int iIndex, MCHAR* mszText) {
  CWsComboBox* p = WsFrameQuietWindow<CWsComboBox>(hWinComboBox);
  return p != nullptr ? p->ChangeEditText(iIndex, mszText) : FALSE;
}

int WsGetComboBoxEditTextLength(HWIN hWinComboBox) {
  CWsComboBox* p = WsFrameQuietWindow<CWsComboBox>(hWinComboBox);
  return p != nullptr ? p->GetEditTextLength() : -1;
}

BOOL WsEnableComboBoxEditText(HWIN hWinComboBox, BOOL bEnableEdit) {
  CWsComboBox* p = WsFrameQuietWindow<CWsComboBox>(hWinComboBox);
  return p != nullptr ? p->EnableEditText(bEnableEdit) : FALSE;
}

BOOL WsIsComboBoxEditTextEnabled(HWIN hWinComboBox) {
  CWsComboBox* p = WsFrameQuietWindow<CWsComboBox>(hWinComboBox);
  return p != nullptr ? p->IsEditTextEnabled() : FALSE;
}

BOOL WsSetComboBoxEditWidth(HWIN hWinComboBox, int iWidth) {
  CWsComboBox* p = WsFrameQuietWindow<CWsComboBox>(hWinComboBox);
  return p != nullptr ? p->SetEditWidth(iWidth) : FALSE;
}

int WsGetComboBoxEditWidth(HWIN hWinComboBox) {
  CWsComboBox* p = WsFrameQuietWindow<CWsComboBox>(hWinComboBox);
  return p != nullptr ? p->GetEditWidth() : -1;
}

BOOL WsSetComboBoxEditTextSliding(HWIN hWinComboBox, BOOL bSlide) {
  CWsComboBox* p = WsFrameQuietWindow<CWsComboBox>(hWinComboBox);
  return p != nullptr ? p->SetEditTextSliding(bSlide) : FALSE;
}

BOOL WsGetComboBoxEditTextSliding(HWIN hWinComboBox) {
  CWsComboBox* p = WsFrameQuietWindow<CWsComboBox>(hWinComboBox);
  return p != nullptr ? p->GetEditTextSliding() : FALSE;
}

BOOL WsSetComboBoxTextMaxLength(HWIN hWinComboBox, int iMaxLength) {
  CWsComboBox* p = WsFrameQuietWindow<CWsComboBox>(hWinComboBox);
  return p != nullptr ? p->SetTextMaxLength(iMaxLength) : FALSE;
}

int WsGetComboBoxTextMaxLength(HWIN hWinComboBox) {
  CWsComboBox* p = WsFrameQuietWindow<CWsComboBox>(hWinComboBox);
  return p != nullptr ? p->GetTextMaxLength() : -1;
}

// ---- Drop list ----------------------------------------------------------------------------------

HWIN WsGetComboBoxDropListHandle(HWIN hWinComboBox) {
  CWsComboBox* p = WsFrameQuietWindow<CWsComboBox>(hWinComboBox);
  return p != nullptr ? p->GetDropListHandle() : -1;
}

BOOL WsSetComboBoxTextItemFont(HWIN hWinComboBox, HFNT fntTextItem) {
  CWsComboBox* p = WsFrameQuietWindow<CWsComboBox>(hWinComboBox);
  return p != nullptr ? p->SetTextItemFont(fntTextItem) : FALSE;
}

HFNT WsGetComboBoxTextItemFont(HWIN hWinComboBox) {
  CWsComboBox* p = WsFrameQuietWindow<CWsComboBox>(hWinComboBox);
  return p != nullptr ? p->GetTextItemFont() : -1;
}

BOOL WsSetComboBoxItemTextColor(HWIN hWinComboBox, COLOR colorItemTextFocused,
                                COLOR colorItemTextNormal) {
  CWsComboBox* p = WsFrameQuietWindow<CWsComboBox>(hWinComboBox);
  return p != nullptr ? p->SetItemTextColor(colorItemTextFocused, colorItemTextNormal) : FALSE;
}

BOOL WsGetComboBoxItemTextColor(HWIN hWinComboBox, COLOR* pcolorItemTextFocused,
                                COLOR* pcolorItemTextNormal) {
  CWsComboBox* p = WsFrameQuietWindow<CWsComboBox>(hWinComboBox);
  return p != nullptr ? p->GetItemTextColor(pcolorItemTextFocused, pcolorItemTextNormal) : FALSE;
}

BOOL WsSetComboBoxItemBgColor(HWIN hWinComboBox, COLOR colorItemBgFocused,
                              COLOR colorItemBgNormal) {
  CWsComboBox* p = WsFrameQuietWindow<CWsComboBox>(hWinComboBox);
  return p != nullptr ? p->SetItemBgColor(colorItemBgFocused, colorItemBgNormal) : FALSE;
}

BOOL WsGetComboBoxItemBgColor(HWIN hWinComboBox, COLOR* pcolorItemBgFocused,
                              COLOR* pcolorItemBgNormal) {
  CWsComboBox* p = WsFrameQuietWindow<CWsComboBox>(hWinComboBox);
  return p != nullptr ? p->GetItemBgColor(pcolorItemBgFocused, pcolorItemBgNormal) : FALSE;
}

BOOL WsSetComboBoxItemHeight(HWIN hWinComboBox, int iItemHeight) {
  CWsComboBox* p = WsFrameQuietWindow<CWsComboBox>(hWinComboBox);
  return p != nullptr ? p->SetItemHeight(iItemHeight) : FALSE;
}

int WsGetComboBoxItemHeight(HWIN hWinComboBox) {
  CWsComboBox* p = WsFrameQuietWindow<CWsComboBox>(hWinComboBox);
  return p != nullptr ? p->GetItemHeight() : -1;
}

BOOL WsSetComboBoxMaxItemLineCount(HWIN hWinComboBox, int iMaxItemLineCount) {
  CWsComboBox* p = WsFrameQuietWindow<CWsComboBox>(hWinComboBox);
  return p != nullptr ? p->SetMaxItemLineCount(iMaxItemLineCount) : FALSE;
}

int WsGetComboBoxMaxItemLineCount(HWIN hWinComboBox) {
  CWsComboBox* p = WsFrameQuietWindow<CWsComboBox>(hWinComboBox);
  return p != nullptr ? p->GetMaxItemLineCount() : -1;
}

BOOL WsShowComboBoxDrop(HWIN hWinComboBox, BOOL bShow) {
  CWsComboBox* p = WsFrameQuietWindow<CWsComboBox>(hWinComboBox);
  return p != nullptr ? p->ShowDrop(bShow) : FALSE;
}

BOOL WsGetComboBoxDropState(HWIN hWinComboBox) {
  CWsComboBox* p = WsFrameQuietWindow<CWsComboBox>(hWinComboBox);
  return p != nullptr ? p->GetDropState() : FALSE;
}

BOOL WsSetComboBoxDropEffect(HWIN hWinComboBox, BOOL bDropEffect) {
  CWsComboBox* p = WsFrameQuietWindow<CWsComboBox>(hWinComboBox);
  return p != nullptr ? p->SetDropEffect(bDropEffect) : FALSE;
}

BOOL WsGetComboBoxDropEffect(HWIN hWinComboBox) {
  CWsComboBox* p = WsFrameQuietWindow<CWsComboBox>(hWinComboBox);
  return p != nullptr ? p->GetDropEffect() : FALSE;
}

BOOL WsSetComboBoxDropListWidth(HWIN hWinComboBox, int iWidth) {
  CWsComboBox* p = WsFrameQuietWindow<CWsComboBox>(hWinComboBox);
  return p != nullptr ? p->SetDropListWidth(iWidth) : FALSE;
}

int WsGetComboBoxDropListWidth(HWIN hWinComboBox) {
  CWsComboBox* p = WsFrameQuietWindow<CWsComboBox>(hWinComboBox);
  return p != nullptr ? p->GetDropListWidth() : -1;
}

BOOL WsSetComboBoxItemResetProc(HWIN hWinComboBox, WsCBXItemReSetProc ReSetItemsProc) {
  CWsComboBox* p = WsFrameQuietWindow<CWsComboBox>(hWinComboBox);
  return p != nullptr ? p->SetItemResetProc(ReSetItemsProc) : FALSE;
}

// ---- Items --------------------------------------------------------------------------------------

BOOL WsSetComboBoxCurSelItem(HWIN hWinComboBox, int iIndex) {
  CWsComboBox* p = WsFrameQuietWindow<CWsComboBox>(hWinComboBox);
  return p != nullptr ? p->SetCurSelItem(iIndex) : FALSE;
}

int WsGetComboBoxCurSelItemIndex(HWIN hWinComboBox) {
  CWsComboBox* p = WsFrameQuietWindow<CWsComboBox>(hWinComboBox);
  return p != nullptr ? p->GetCurSelItemIndex() : -1;
}

BOOL WsGetComboBoxTextItem(HWIN hWinComboBox, int iIndex, MCHAR* mszText, int iLength) {
  CWsComboBox* p = WsFrameQuietWindow<CWsComboBox>(hWinComboBox);
  return p != nullptr ? p->GetTextItem(iIndex, mszText, iLength) : FALSE;
}

BOOL WsAddComboBoxTextItem(HWIN hWinComboBox, MCHAR* mszText) {
  CWsComboBox* p = WsFrameQuietWindow<CWsComboBox>(hWinComboBox);
  return p != nullptr ? p->AddTextItem(mszText) : FALSE;
}

BOOL WsInsertComboBoxTextItem(HWIN hWinComboBox, int iIndex, MCHAR* mszText) {
  CWsComboBox* p = WsFrameQuietWindow<CWsComboBox>(hWinComboBox);
  return p != nullptr ? p->InsertTextItem(iIndex, mszText) : FALSE;
}

BOOL WsSetComboBoxTextItem(HWIN hWinComboBox, int iIndex, MCHAR* mszText) {
  CWsComboBox* p = WsFrameQuietWindow<CWsComboBox>(hWinComboBox);
  return p != nullptr ? p->SetTextItem(iIndex, mszText) : FALSE;
}

BOOL WsDeleteComboBoxItem(HWIN hWinComboBox, int iIndex) {
  CWsComboBox* p = WsFrameQuietWindow<CWsComboBox>(hWinComboBox);
  return p != nullptr ? p->DeleteItem(iIndex) : FALSE;
}

BOOL WsDeleteAllComboBoxItems(HWIN hWinComboBox) {
  CWsComboBox* p = WsFrameQuietWindow<CWsComboBox>(hWinComboBox);
  return p != nullptr ? p->DeleteAllItems() : FALSE;
}

int WsGetComboBoxItemCount(HWIN hWinComboBox) {
  CWsComboBox* p = WsFrameQuietWindow<CWsComboBox>(hWinComboBox);
  return p != nullptr ? p->GetItemCount() : -1;
}

BOOL WsSetComboBoxTopItemIndex(HWIN hWinComboBox, int iIndex) {
  CWsComboBox* p = WsFrameQuietWindow<CWsComboBox>(hWinComboBox);
  return p != nullptr ? p->SetTopItemIndex(iIndex) : FALSE;
}

int WsGetComboBoxTopItemIndex(HWIN hWinComboBox) {
  CWsComboBox* p = WsFrameQuietWindow<CWsComboBox>(hWinComboBox);
  return p != nullptr ? p->GetTopItemIndex() : -1;
}

BOOL WsSetComboBoxBottomItemIndex(HWIN hWinComboBox, int iIndex) {
  CWsComboBox* p = WsFrameQuietWindow<CWsComboBox>(hWinComboBox);
  return p != nullptr ? p->SetBottomItemIndex(iIndex) : FALSE;
}

int WsGetComboBoxBottomItemIndex(HWIN hWinComboBox) {
  CWsComboBox* p = WsFrameQuietWindow<CWsComboBox>(hWinComboBox);
  return p != nullptr ? p->GetBottomItemIndex() : -1;
}

int WsFindComboBoxTextItem(HWIN hWinComboBox, int iStartAfter, MCHAR* mszCompText) {
  CWsComboBox* p = WsFrameQuietWindow<CWsComboBox>(hWinComboBox);
  return p != nullptr ? p->FindTextItem(iStartAfter, mszCompText) : -1;
}

BOOL WsEnableComboBoxItem(HWIN hWinComboBox, int iIndex, BOOL bEnable) {
  CWsComboBox* p = WsFrameQuietWindow<CWsComboBox>(hWinComboBox);
  return p != nullptr ? p->EnableItem(iIndex, bEnable) : FALSE;
}

BOOL WsGetComboBoxItemEnabled(HWIN hWinComboBox, int iIndex) {
  CWsComboBox* p = WsFrameQuietWindow<CWsComboBox>(hWinComboBox);
  return p != nullptr ? p->GetItemEnabled(iIndex) : FALSE;
}

// ---- Progress bar -------------------------------------------------------------------------------

BOOL WsEnabledComboBoxProgress(HWIN hWinComboBox, BOOL bEnabledProgress) {
  CWsComboBox* p = WsFrameQuietWindow<CWsComboBox>(hWinComboBox);
  return p != nullptr ? p->EnableProgress(bEnabledProgress) : FALSE;
}

BOOL WsIsComboBoxEnabledProgress(HWIN hWinComboBox) {
  CWsComboBox* p = WsFrameQuietWindow<CWsComboBox>(hWinComboBox);
  return p != nullptr ? p->IsEnabledProgress() : FALSE;
}

BOOL WsSetComboBoxProgressRange(HWIN hWinComboBox, int iPosMin, int iPosMax) {
  CWsComboBox* p = WsFrameQuietWindow<CWsComboBox>(hWinComboBox);
  return p != nullptr ? p->SetProgressRange(iPosMin, iPosMax) : FALSE;
}

BOOL WsGetComboBoxProgressRange(HWIN hWinComboBox, int* piPosMin, int* piPosMax) {
  CWsComboBox* p = WsFrameQuietWindow<CWsComboBox>(hWinComboBox);
  return p != nullptr ? p->GetProgressRange(piPosMin, piPosMax) : FALSE;
}

BOOL WsSetComboBoxProgressPos(HWIN hWinComboBox, int iPosCur) {
  CWsComboBox* p = WsFrameQuietWindow<CWsComboBox>(hWinComboBox);
  return p != nullptr ? p->SetProgressPos(iPosCur) : FALSE;
}

int WsGetComboBoxProgressPos(HWIN hWinComboBox) {
  CWsComboBox* p = WsFrameQuietWindow<CWsComboBox>(hWinComboBox);
  return p != nullptr ? p->GetProgressPos() : -1;
}

BOOL WsSetComboBoxProgressStep(HWIN hWinComboBox, int iStep) {
  CWsComboBox* p = WsFrameQuietWindow<CWsComboBox>(hWinComboBox);
  return p != nullptr ? p->SetProgressStep(iStep) : FALSE;
}

int WsGetComboBoxProgressStep(HWIN hWinComboBox) {
  CWsComboBox* p = WsFrameQuietWindow<CWsComboBox>(hWinComboBox);
  return p != nullptr ? p->GetProgressStep() : -1;
}

int WsStepComboBoxProgress(HWIN hWinComboBox) {
  CWsComboBox* p = WsFrameQuietWindow<CWsComboBox>(hWinComboBox);
  return p != nullptr ? p->StepProgress() : -1;
}

// ---- Functions this combo box does not offer ----------------------------------------------------

BOOL WsSetComboBoxMainItem(HWIN /*hWinComboBox*/, int /*posItem*/, BOOL /*bMainItem*/) {
  // A combo box has no main item.
  return FALSE;
}

BOOL WsSelectComboBoxItem(HWIN /*hWinComboBox*/, int /*posItem*/) {
  // Selection goes through WsSetComboBoxCurSelItem.
  return FALSE;
}

int WsGetSelectedComboBoxItemIndex(HWIN /*hWinComboBox*/) {
  // The selection is read with WsGetComboBoxCurSelItemIndex.
  return -1;
}

BOOL WsEnableComboBoxEditKey(HWIN /*hWinComboBox*/, BOOL /*bEnable*/) {
  // The edit text takes its keys as the edit field does.
  return FALSE;
}
