// The scroll bar's flat functions (WsScrollCIF.h): the quiet frame over
// CWsScrollControl.
//
// Belongs to the widget-set component; relies on the flat-function frame,
// the window manager's screen type and the scroll bar widget.
#include "WsScrollCIF.h"

#include "WsControlCIFCommon.h"

HWIN WsCreateScroll(HWIN hWinParent, int scrollStyle, int rectX, int rectY, int rectW, int rectH,
                    WmEventMapEntry* pEventMap) {
  WsCIFMapListeners listeners(pEventMap);
  CWsScrollControl* p = CWsScrollFactory::Create(hWinParent, scrollStyle, rectX, rectY, rectW,
                                                 rectH, listeners.Get());
  return WsControlCifHandleOrFail(p, "WsCreateScroll: Create is failed!\n");
}

HWIN WsCreateScrollForm(HWIN hWinParent, int scrollStyle, int did, int form, int item,
                        WmEventMapEntry* pEventMap) {
  return WsControlCifCreateForm(hWinParent, did, form, item, [&](const WmRect& r) {
    return WsCreateScroll(hWinParent, scrollStyle, r.x, r.y, r.w, r.h, pEventMap);
  });
}

BOOL WsSetScrollRange(HWIN hWin, int posMin, int posMax, int amountView, int amountData) {
  CWsScrollControl* p = WsFrameQuietWindow<CWsScrollControl>(hWin);
  return p != nullptr ? p->SetRange(posMin, posMax, amountView, amountData) : FALSE;
}
BOOL WsGetScrollRange(HWIN hWin, int* pPosMin, int* pPosMax) {
  CWsScrollControl* p = WsFrameQuietWindow<CWsScrollControl>(hWin);
  return p != nullptr ? p->GetRange(pPosMin, pPosMax) : FALSE;
}
BOOL WsSetScrollPos(HWIN hWin, int posScroll) {
  CWsScrollControl* p = WsFrameQuietWindow<CWsScrollControl>(hWin);
  return p != nullptr ? p->SetPos(posScroll) : FALSE;
}
int WsGetScrollPos(HWIN hWin) {
  CWsScrollControl* p = WsFrameQuietWindow<CWsScrollControl>(hWin);
  return p != nullptr ? p->GetPos() : 0;
}
BOOL WsSetScrollthumbPos(HWIN hWin, int posMin, int posMax) {
  CWsScrollControl* p = WsFrameQuietWindow<CWsScrollControl>(hWin);
  return p != nullptr ? p->SetThumbPos(posMin, posMax) : FALSE;
}
BOOL WsGetScrollthumbPos(HWIN hWin, int* pPosMin, int* pPosMax) {
  CWsScrollControl* p = WsFrameQuietWindow<CWsScrollControl>(hWin);
  return p != nullptr ? p->GetThumbPos(pPosMin, pPosMax) : FALSE;
}
BOOL WsSetScrollColor(HWIN hWin, COLOR color) {
  CWsScrollControl* p = WsFrameQuietWindow<CWsScrollControl>(hWin);
  return p != nullptr ? p->SetScrollColor(color) : FALSE;
}
BOOL WsSetScrollDefaultColor(HWIN hWin) {
  if (VEZU::CWmWindowManager::GetInstance()->IsTouchScreen()) return FALSE;
  CWsScrollControl* p = WsFrameQuietWindow<CWsScrollControl>(hWin);
  return p != nullptr ? p->SetDefaultColor() : FALSE;
}

BOOL WsScrollFadeInEffect(HWIN hWin) {
  CWsScrollControl* p = WsFrameQuietWindow<CWsScrollControl>(hWin);
  return p != nullptr ? p->FadeInEffect() : FALSE;
}
BOOL WsScrollFadeOutEffect(HWIN hWin) {
  CWsScrollControl* p = WsFrameQuietWindow<CWsScrollControl>(hWin);
  return p != nullptr ? p->FadeOutEffect() : FALSE;
}
BOOL WsScrollFadeOutTimerRelease(HWIN hWin) {
  CWsScrollControl* p = WsFrameQuietWindow<CWsScrollControl>(hWin);
  return p != nullptr ? p->FadeOutTimerRelease() : FALSE;
}
BOOL WsScrollReadBackground(HWIN hWin) {
  CWsScrollControl* p = WsFrameQuietWindow<CWsScrollControl>(hWin);
  return p != nullptr ? p->ReadBackground() : FALSE;
}
BOOL WsScrollDrawBackground(HWIN hWin) {
  CWsScrollControl* p = WsFrameQuietWindow<CWsScrollControl>(hWin);
  return p != nullptr ? p->DrawBackground() : FALSE;
}
BOOL WsSetScrollFadeInEffect(HWIN hWin, BOOL bFadeIn) {
  CWsScrollControl* p = WsFrameQuietWindow<CWsScrollControl>(hWin);
  return p != nullptr ? p->SetFadeInEffect(bFadeIn) : FALSE;
}
