// The spin box's flat functions (WsSpinCIF.h): the quiet frame over CWsSpin
// and, for colour items, CWsSpinItemColor.
//
// Belongs to the widget-set component; relies on the flat-function frame
// and the spin box widgets.
#include "WsSpinCIF.h"

#include "WsControlCIFCommon.h"

namespace {
// Narrowest width a widget may be given (WINDOWSET_WIDTH_MIN).
constexpr int kSpinCifWidthMin = 0;
}  // namespace

HWIN WsCreateSpin(HWIN hWinParent, int spinStyle, int rectX, int rectY, int rectW,
                  WmEventMapEntry* pEventMap) {
  if (!WsVerifyParent(hWinParent)) return -1;
  if (!REQUIRE_TEXT(!(rectW < kSpinCifWidthMin), "!( rectW < WINDOWSET_WIDTH_MIN )")) return -1;
  if (!REQUIRE_TEXT(rectW > 0, "rectW > 0")) return -1;
  WsCIFMapListeners listeners(pEventMap);
  CWsSpin* p = CWsSpin::Create(hWinParent, spinStyle, rectX, rectY, rectW, listeners.Get());
  return WsControlCifHandleOrFail(p, nullptr);
}

HWIN WsCreateSpinForm(HWIN hWinParent, int spinStyle, int did, int form, int item,
                      WmEventMapEntry* pEventMap) {
  WsCIFMapListeners listeners(pEventMap);
  CWsSpin* p = CWsSpin::CreateForm(hWinParent, spinStyle, did, form, item, listeners.Get());
  return WsControlCifHandleOrFail(p, nullptr);
}

BOOL WsAddSpinTextItem(HWIN hWin, MCHAR* mszText) {
  CWsSpin* p = WsFrameQuietWindow<CWsSpin>(hWin);
  return p != nullptr ? p->AddTextItem(mszText) : FALSE;
}
BOOL WsAddSpinItem(HWIN hWin, MCHAR* mszText, WmBitmap* pbmNormal, WmBitmap* pbmSelected) {
  CWsSpin* p = WsFrameQuietWindow<CWsSpin>(hWin);
  return p != nullptr ? p->AddItem(mszText, pbmNormal, pbmSelected) : FALSE;
}
BOOL WsInsertSpinTextItem(HWIN hWin, int posItem, MCHAR* mszText) {
  CWsSpin* p = WsFrameQuietWindow<CWsSpin>(hWin);
  return p != nullptr ? p->InsertTextItem(posItem, mszText) : FALSE;
}
BOOL WsInsertSpinItem(HWIN hWin, int posItem, MCHAR* mszText, WmBitmap* pbmNormal,
                      WmBitmap* pbmSelected) {
  CWsSpin* p = WsFrameQuietWindow<CWsSpin>(hWin);
  return p != nullptr ? p->InsertItem(posItem, mszText, pbmNormal, pbmSelected) : FALSE;
}
BOOL WsDeleteSpinItem(HWIN hWin, int posSpinItem) {
  CWsSpin* p = WsFrameQuietWindow<CWsSpin>(hWin);
  return p != nullptr ? p->DeleteItem(posSpinItem) : FALSE;
}
BOOL WsDeleteAllSpinItems(HWIN hWin) {
  CWsSpin* p = WsFrameQuietWindow<CWsSpin>(hWin);
  return p != nullptr ? p->DeleteAllItems() : FALSE;
}
BOOL WsSelectSpinItem(HWIN hWin, int posItem) {
  CWsSpin* p = WsFrameQuietWindow<CWsSpin>(hWin);
  return p != nullptr ? p->SetSelectedItemIndex(posItem) : FALSE;
}
int WsGetSelectedSpinItemIndex(HWIN hWin) {
  CWsSpin* p = WsFrameQuietWindow<CWsSpin>(hWin);
  return p != nullptr ? p->GetSelectedItemIndex() : -1;
}
int WsGetSpinItemCount(HWIN hWin) {
  CWsSpin* p = WsFrameQuietWindow<CWsSpin>(hWin);
  return p != nullptr ? p->GetItemCount() : -1;
}
BOOL WsGetSpinTextItem(HWIN hWin, int posItem, MCHAR* pmszText) {
  CWsSpin* p = WsFrameQuietWindow<CWsSpin>(hWin);
  return p != nullptr ? p->GetTextItem(posItem, pmszText) : FALSE;
}
BOOL WsGetSpinItem(HWIN hWin, int posItem, MCHAR* pmszText, WmBitmap** pbmNormal,
                   WmBitmap** pbmSelected) {
  CWsSpin* p = WsFrameQuietWindow<CWsSpin>(hWin);
  return p != nullptr ? p->GetItem(posItem, pmszText, pbmNormal, pbmSelected) : FALSE;
}
BOOL WsSetSpinTextItem(HWIN hWin, int posItem, MCHAR* mszText) {
  CWsSpin* p = WsFrameQuietWindow<CWsSpin>(hWin);
  return p != nullptr ? p->SetTextItem(posItem, mszText) : FALSE;
}
BOOL WsSetSpinItem(HWIN hWin, int posItem, MCHAR* mszText, WmBitmap* pbmNormal,
                   WmBitmap* pbmSelected) {
  CWsSpin* p = WsFrameQuietWindow<CWsSpin>(hWin);
  return p != nullptr ? p->SetItem(posItem, mszText, pbmNormal, pbmSelected) : FALSE;
}
BOOL WsGetSpinPositionByText(HWIN hWin, MCHAR* mszText, int* pSpinItem) {
  CWsSpin* p = WsFrameQuietWindow<CWsSpin>(hWin);
  return p != nullptr ? p->GetPositionByText(mszText, pSpinItem) : FALSE;
}
BOOL WsGetSpinFillColorItem(HWIN hWin, int posSpinItem, COLOR* pFillColor) {
  CWsSpin* p = WsFrameQuietWindow<CWsSpin>(hWin);
  if (p == nullptr) return FALSE;
  // The widget reports a null pFillColor itself.
  INT32 color = 0;
  if (!p->GetFillColorItem(posSpinItem, pFillColor != nullptr ? &color : nullptr)) return FALSE;
  *pFillColor = (COLOR)color;
  return TRUE;
}
BOOL WsGetSpinTextColorItem(HWIN hWin, int posSpinItem, COLOR* pTextColor) {
  CWsSpin* p = WsFrameQuietWindow<CWsSpin>(hWin);
  if (p == nullptr) return FALSE;
  // The widget reports a null pTextColor itself.
  INT32 color = 0;
  if (!p->GetTextColorItem(posSpinItem, pTextColor != nullptr ? &color : nullptr)) return FALSE;
  *pTextColor = (COLOR)color;
  return TRUE;
}
BOOL WsSetSpinFillColorItem(HWIN hWin, int posSpinItem, COLOR fillColor) {
  CWsSpin* p = WsFrameQuietWindow<CWsSpin>(hWin);
  return p != nullptr ? p->SetFillColorItem(posSpinItem, fillColor) : FALSE;
}
BOOL WsSetSpinTextColorItem(HWIN hWin, int posSpinItem, COLOR textColor) {
  CWsSpin* p = WsFrameQuietWindow<CWsSpin>(hWin);
  return p != nullptr ? p->SetTextColorItem(posSpinItem, textColor) : FALSE;
}

BOOL WsAddSpinColorItem(HWIN hWin, COLOR color) {
  CWsSpinItemColor* p = WsFrameQuietWindow<CWsSpinItemColor>(hWin);
  return p != nullptr ? p->AddColorItem(color) : FALSE;
}
BOOL WsInsertSpinColorItem(HWIN hWin, int posItem, COLOR color) {
  CWsSpinItemColor* p = WsFrameQuietWindow<CWsSpinItemColor>(hWin);
  return p != nullptr ? p->InsertColorItem(posItem, color) : FALSE;
}
COLOR WsGetSelectedSpinItemColor(HWIN hWin) {
  CWsSpin* p = WsFrameQuietWindow<CWsSpin>(hWin);
  return p != nullptr ? p->GetSelectedItemColor() : (COLOR)0xFFFF;
}
BOOL WsSetSpinColorItemMaxCount(HWIN hWin, int maxColorItemCount) {
  CWsSpin* p = WsFrameQuietWindow<CWsSpin>(hWin);
  return p != nullptr ? p->SetColorItemMaxCount(maxColorItemCount) : FALSE;
}
BOOL WsSetSpinItemColorStartPos(HWIN hWin, int pos) {
  CWsSpin* p = WsFrameQuietWindow<CWsSpin>(hWin);
  return p != nullptr ? p->SetItemColorStartPos(pos) : FALSE;
}
BOOL WsSetSpinItemColorSelectedPos(HWIN hWin, int pos) {
  CWsSpin* p = WsFrameQuietWindow<CWsSpin>(hWin);
  return p != nullptr ? p->SetItemColorSelectedPos(pos) : FALSE;
}
BOOL WsSetSpinColorItemStartIndex(HWIN hWin, int itemColorStartPos) {
  CWsSpin* p = WsFrameQuietWindow<CWsSpin>(hWin);
  return p != nullptr ? p->SetColorItemStartIndex(itemColorStartPos) : FALSE;
}
BOOL WsSetSpinColorItemSelectedPossition(HWIN hWin, int itemColorSelectedPos) {
  CWsSpin* p = WsFrameQuietWindow<CWsSpin>(hWin);
  return p != nullptr ? p->SetColorItemSelectedPossition(itemColorSelectedPos) : FALSE;
}

BOOL WsGetSpinTitle(HWIN hWin, MCHAR* pmszTitle) {
  CWsSpin* p = WsFrameQuietWindow<CWsSpin>(hWin);
  return p != nullptr ? p->GetTitle(pmszTitle) : FALSE;
}
BOOL WsSetSpinTitle(HWIN hWin, MCHAR* mszTitle) {
  CWsSpin* p = WsFrameQuietWindow<CWsSpin>(hWin);
  return p != nullptr ? p->SetTitle(mszTitle) : FALSE;
}
BOOL WsSetSpinIcon(HWIN hWin, WmBitmap* pbmFocusedIcon, WmBitmap* pbmNoFocusedIcon) {
  CWsSpin* p = WsFrameQuietWindow<CWsSpin>(hWin);
  return p != nullptr ? p->SetIcon(pbmFocusedIcon, pbmNoFocusedIcon) : FALSE;
}
BOOL WsSetSpinIconTail(HWIN hWin, WmBitmap* pbmFocusedIcon, WmBitmap* pbmNoFocusedIcon) {
  CWsSpin* p = WsFrameQuietWindow<CWsSpin>(hWin);
  return p != nullptr ? p->SetIconTail(pbmFocusedIcon, pbmNoFocusedIcon) : FALSE;
}
BOOL WsDeleteSpinIconTail(HWIN hWin) {
  CWsSpin* p = WsFrameQuietWindow<CWsSpin>(hWin);
  return p != nullptr ? p->DeleteIconTail() : FALSE;
}
BOOL WsSetSpinTitleArrow(HWIN hWin, BOOL bDrawArrow) {
  CWsSpin* p = WsFrameQuietWindow<CWsSpin>(hWin);
  return p != nullptr ? p->SetTitleArrow(bDrawArrow) : FALSE;
}
BOOL WsGetSpinTitleArrow(HWIN hWin, BOOL* bDrawArrow) {
  CWsSpin* p = WsFrameQuietWindow<CWsSpin>(hWin);
  return p != nullptr ? p->GetTitleArrow(bDrawArrow) : FALSE;
}
BOOL WsSetSpinBgType(HWIN hWin, WsSpinBgType bgType) {
  CWsSpin* p = WsFrameQuietWindow<CWsSpin>(hWin);
  return p != nullptr ? p->SetBgType(bgType) : FALSE;
}
BOOL WsGetSpinTitleFocus(HWIN, MCHAR*) { return TRUE; }
BOOL WsSetSpinTitleFocus(HWIN, MCHAR*) { return TRUE; }

BOOL WsSetSpinRightKeyPressed(HWIN hWin, BOOL bRightKeyPressed) {
  CWsSpin* p = WsFrameQuietWindow<CWsSpin>(hWin);
  if (p == nullptr) return FALSE;
  p->SetRightKeyPressed(bRightKeyPressed);
  return TRUE;
}
BOOL WsSetSpinLeftKeyPressed(HWIN hWin, BOOL bLeftKeyPressed) {
  CWsSpin* p = WsFrameQuietWindow<CWsSpin>(hWin);
  if (p == nullptr) return FALSE;
  p->SetLeftKeyPressed(bLeftKeyPressed);
  return TRUE;
}
BOOL WsIsSpinLeftKeyPressed(HWIN hWin) {
  CWsSpin* p = WsFrameQuietWindow<CWsSpin>(hWin);
  return p != nullptr ? p->IsLeftKeyPressed() : FALSE;
}
BOOL WsIsSpinRightKeyPressed(HWIN hWin) {
  CWsSpin* p = WsFrameQuietWindow<CWsSpin>(hWin);
  return p != nullptr ? p->IsRightKeyPressed() : FALSE;
}
