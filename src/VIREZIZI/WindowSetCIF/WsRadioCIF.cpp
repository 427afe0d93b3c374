// The radio button's flat functions (WsRadioCIF.h): the quiet frame over
// CWsRadioButton, and the group functions through the parent's first radio
// child.
//
// Belongs to the widget-set component; relies on the flat-function frame,
// the window manager's window tree and the radio button widget.
#include "WsRadioCIF.h"

#include "WsControlCIFCommon.h"

namespace {

// The window tree in creation order.
constexpr INT32 kRadioCifCreationTree = 1;

// The first child of hWinParent (creation order) whose window type is
// WINDOW_RADIO, or -1 (also when hWinParent is no window).
HWIN RadioCifGetRadioHandle(HWIN hWinParent) {
  VEZU::CWmWindowManager* pManager = VEZU::CWmWindowManager::GetInstance();
  if (pManager->GetWindow(hWinParent) == nullptr) return -1;
  for (HWIN h = pManager->GetFirstChildHandle(kRadioCifCreationTree, hWinParent); h != -1;
       h = pManager->GetNextWindowHandle(kRadioCifCreationTree, h)) {
    const VEZU::CWmWindow* w = pManager->GetWindow(h);
    if (w != nullptr && w->GetWindowType() == WINDOW_RADIO) return h;
  }
  return -1;
}

// The radio button whose group operation serves the parent, or null.
CWsRadioButton* RadioCifGroupLeader(HWIN hWinParent) {
  const HWIN h = RadioCifGetRadioHandle(hWinParent);
  return h != -1 ? WsFrameQuietWindow<CWsRadioButton>(h) : nullptr;
}

}  // namespace

HWIN WsCreateRadio(HWIN hWinParent, WsRadioStyle radioStyle, int radioID, int rectX, int rectY,
                   int rectW, int rectH, WmEventMapEntry* pEventMap) {
  WsCIFMapListeners listeners(pEventMap);
  CWsRadioButton* p = CWsRadioButton::Create(hWinParent, radioStyle, radioID, rectX, rectY, rectW,
                                             rectH, listeners.Get());
  return WsControlCifHandleOrFail(p, "WsCreateRadio: Create is failed!\n");
}

HWIN WsCreateRadioForm(HWIN hWinParent, WsRadioStyle radioStyle, int radioID, int did, int form,
                       int item, WmEventMapEntry* pEventMap) {
  return WsControlCifCreateForm(hWinParent, did, form, item, [&](const WmRect& r) {
    return WsCreateRadio(hWinParent, radioStyle, radioID, r.x, r.y, r.w, r.h, pEventMap);
  });
}

BOOL WsSetRadioText(HWIN hWin, MCHAR* mszText) {
  CWsRadioButton* p = WsFrameQuietWindow<CWsRadioButton>(hWin);
  return p != nullptr ? p->SetText(mszText) : FALSE;
}
BOOL WsGetRadioText(HWIN hWin, MCHAR* pmszText) {
  CWsRadioButton* p = WsFrameQuietWindow<CWsRadioButton>(hWin);
  return p != nullptr ? p->GetText(pmszText, BUTTON_TEXT_LENGTH) : FALSE;
}
BOOL WsSetRadioBitmap(HWIN hWin, WmPoint* pptNormal, WmBitmap* pbmNormal, WmPoint* pptFocused,
                      WmBitmap* pbmFocused) {
  CWsRadioButton* p = WsFrameQuietWindow<CWsRadioButton>(hWin);
  return p != nullptr ? p->SetBitmap(pptNormal, pbmNormal, pptFocused, pbmFocused) : FALSE;
}
BOOL WsGetRadioBitmap(HWIN hWin, WmPoint* pptNormal, WmBitmap** pbmNormal, WmPoint* pptFocused,
                      WmBitmap** pbmFocused) {
  CWsRadioButton* p = WsFrameQuietWindow<CWsRadioButton>(hWin);
  return p != nullptr ? p->GetBitmap(pptNormal, pbmNormal, pptFocused, pbmFocused) : FALSE;
}
BOOL WsSetRadio(HWIN hWin, BOOL bSelect) {
  CWsRadioButton* p = WsFrameQuietWindow<CWsRadioButton>(hWin);
  return p != nullptr ? p->SetSelect(bSelect) : FALSE;
}
BOOL WsGetRadio(HWIN hWin, BOOL* pbSelect) {
  CWsRadioButton* p = WsFrameQuietWindow<CWsRadioButton>(hWin);
  if (p == nullptr || pbSelect == nullptr) return FALSE;
  *pbSelect = p->GetSelect();
  return TRUE;
}
BOOL WsSetRadioSlideState(HWIN hWin, BOOL bSlide) {
  CWsRadioButton* p = WsFrameQuietWindow<CWsRadioButton>(hWin);
  return p != nullptr ? p->SetSlideState(bSlide) : FALSE;
}
BOOL WsSetRadioAlign(HWIN hWin, WsRadioAlignStyle alignH, WsRadioAlignStyle alignV) {
  CWsRadioButton* p = WsFrameQuietWindow<CWsRadioButton>(hWin);
  return p != nullptr ? p->SetAlign(alignH, alignV) : FALSE;
}
BOOL WsGetRadioAlign(HWIN hWin, WsRadioAlignStyle* pAlignH, WsRadioAlignStyle* pAlignV) {
  CWsRadioButton* p = WsFrameQuietWindow<CWsRadioButton>(hWin);
  return p != nullptr ? WsControlCifGetAlign(p, pAlignH, pAlignV) : FALSE;
}

BOOL WsSetRadioGroup(HWIN hWinParent, int groupID, int minID, int maxID, int selectID) {
  CWsRadioButton* p = RadioCifGroupLeader(hWinParent);
  return p != nullptr ? p->SetGroup(hWinParent, groupID, minID, maxID, selectID) : FALSE;
}
BOOL WsGetSelectedRadioID(HWIN hWinParent, int* pSelectID) {
  CWsRadioButton* p = RadioCifGroupLeader(hWinParent);
  return p != nullptr ? p->GetSelectID(hWinParent, pSelectID) : FALSE;
}
BOOL WsDrawRadioGroup(HWIN hWinParent, int groupID) {
  CWsRadioButton* p = RadioCifGroupLeader(hWinParent);
  return p != nullptr ? p->DrawGroup(hWinParent, groupID) : FALSE;
}
BOOL WsShowRadioGroup(HWIN hWinParent, int groupID) {
  CWsRadioButton* p = RadioCifGroupLeader(hWinParent);
  return p != nullptr ? p->ShowGroup(hWinParent, groupID) : FALSE;
}
