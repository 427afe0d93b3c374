// The slider's flat functions (WsSlideCIF.h): the quiet frame over
// CWsSlideControl.
//
// Belongs to the widget-set component; relies on the flat-function frame
// and the slider widget.
#include "WsSlideCIF.h"

#include "WsControlCIFCommon.h"

HWIN WsCreateSlide(HWIN hWinParent, int slideStyle, int rectX, int rectY, int rectW, int rectH,
                   WmEventMapEntry* pEventMap) {
  WsCIFMapListeners listeners(pEventMap);
  CWsSlideControl* p =
      CWsSlide::Create(hWinParent, slideStyle, rectX, rectY, rectW, rectH, listeners.Get());
  return WsControlCifHandleOrFail(p, "WsCreateSlide: Create is failed!\n");
}

HWIN WsCreateSlideForm(HWIN hWinParent, int slideStyle, int did, int form, int item,
                       WmEventMapEntry* pEventMap) {
  return WsControlCifCreateForm(hWinParent, did, form, item, [&](const WmRect& r) {
    return WsCreateSlide(hWinParent, slideStyle, r.x, r.y, r.w, r.h, pEventMap);
  });
}

BOOL WsSetSlideRange(HWIN hWin, int posMin, int posMax) {
  CWsSlideControl* p = WsFrameQuietWindow<CWsSlideControl>(hWin);
  return p != nullptr ? p->SetRange(posMin, posMax) : FALSE;
}
BOOL WsGetSlideRange(HWIN hWin, int* pPosMin, int* pPosMax) {
  CWsSlideControl* p = WsFrameQuietWindow<CWsSlideControl>(hWin);
  return p != nullptr ? p->GetRange(pPosMin, pPosMax) : FALSE;
}
BOOL WsSetSlidePos(HWIN hWin, int posCur) {
  CWsSlideControl* p = WsFrameQuietWindow<CWsSlideControl>(hWin);
  return p != nullptr ? p->SetPos(posCur) : FALSE;
}
int WsGetSlidePos(HWIN hWin) {
  CWsSlideControl* p = WsFrameQuietWindow<CWsSlideControl>(hWin);
  return p != nullptr ? p->GetPos() : 0;
}
BOOL WsSetSlideText(HWIN hWin, MCHAR* mszText) {
  CWsSlideControl* p = WsFrameQuietWindow<CWsSlideControl>(hWin);
  return p != nullptr ? p->SetText(mszText) : FALSE;
}
BOOL WsGetSlideText(HWIN hWin, MCHAR* pmszText) {
  CWsSlideControl* p = WsFrameQuietWindow<CWsSlideControl>(hWin);
  return p != nullptr ? p->GetText(pmszText) : FALSE;
}
BOOL WsSetSlideTextIndex(HWIN hWin, WsSlideTextIndex slideTextIndex, MCHAR* mszTextIndex) {
  CWsSlideControl* p = WsFrameQuietWindow<CWsSlideControl>(hWin);
  return p != nullptr ? p->SetTextIndex(slideTextIndex, mszTextIndex) : FALSE;
}
BOOL WsGetSlideTextIndex(HWIN hWin, WsSlideTextIndex slideTextIndex, MCHAR* pmszTextIndex) {
  CWsSlideControl* p = WsFrameQuietWindow<CWsSlideControl>(hWin);
  return p != nullptr ? p->GetTextIndex(slideTextIndex, pmszTextIndex) : FALSE;
}
BOOL WsSetSlideLevelNumber(HWIN hWin, int levelNumber) {
  CWsSlideControl* p = WsFrameQuietWindow<CWsSlideControl>(hWin);
  return p != nullptr ? p->SetLevelNumber(levelNumber) : FALSE;
}
BOOL WsGetSlideLevelNumber(HWIN hWin, int* pLevelNumber) {
  CWsSlideControl* p = WsFrameQuietWindow<CWsSlideControl>(hWin);
  return p != nullptr ? p->GetLevelNumber(pLevelNumber) : FALSE;
}
BOOL WsSetSlideMute(HWIN hWin, BOOL bMute) {
  CWsSlideControl* p = WsFrameQuietWindow<CWsSlideControl>(hWin);
  return p != nullptr ? p->SetMute(bMute) : FALSE;
}
BOOL WsGetSlideMute(HWIN hWin, BOOL* pbMute) {
  CWsSlideControl* p = WsFrameQuietWindow<CWsSlideControl>(hWin);
  return p != nullptr ? p->GetMute(pbMute) : FALSE;
}
BOOL WsSetSlideEnable(HWIN hWin, BOOL bKeyEnable) {
  CWsSlideControl* p = WsFrameQuietWindow<CWsSlideControl>(hWin);
  return p != nullptr ? p->SetKeyEnable(bKeyEnable) : FALSE;
}
BOOL WsGetSlideEnable(HWIN hWin, BOOL* pbKeyEnable) {
  CWsSlideControl* p = WsFrameQuietWindow<CWsSlideControl>(hWin);
  return p != nullptr ? p->GetKeyEnable(pbKeyEnable) : FALSE;
}

COLOR32 WsGetSlideSettingRGB(HWIN hWin) {
  CWsSlideControl* p = WsFrameQuietWindow<CWsSlideControl>(hWin);
  return p != nullptr ? p->GetSettingRGB() : 0;
}
int WsGetSlideSettingBrightness(HWIN hWin) {
  CWsSlideControl* p = WsFrameQuietWindow<CWsSlideControl>(hWin);
  return p != nullptr ? p->GetSettingBrightness() : 0;
}
int WsGetSlideSettingOpacity(HWIN hWin) {
  CWsSlideControl* p = WsFrameQuietWindow<CWsSlideControl>(hWin);
  return p != nullptr ? p->GetSettingOpacity() : 0;
}
COLOR32 WsGetSlideSettingRGBWithBrightness(HWIN hWin) {
  CWsSlideControl* p = WsFrameQuietWindow<CWsSlideControl>(hWin);
  return p != nullptr ? p->GetSettingRGBWithBrightness() : 0;
}
int WsGetSlideSettingFont(HWIN hWin) {
  CWsSlideControl* p = WsFrameQuietWindow<CWsSlideControl>(hWin);
  return p != nullptr ? p->GetSettingFont() : 0;
}
BOOL WsSetSlideSettingRGB(HWIN hWin, COLOR32 color) {
  CWsSlideControl* p = WsFrameQuietWindow<CWsSlideControl>(hWin);
  return p != nullptr ? p->SetSettingRGB(color) : FALSE;
}
BOOL WsSetSlideSettingExtractedRGB(HWIN hWin, COLOR32 color) {
  CWsSlideControl* p = WsFrameQuietWindow<CWsSlideControl>(hWin);
  return p != nullptr ? p->SetSettingExtractedRGB(color) : FALSE;
}
BOOL WsSetSlideTransparentBgBitmap(HWIN hWin, WmBitmap* pBitmap) {
  CWsSlideControl* p = WsFrameQuietWindow<CWsSlideControl>(hWin);
  return p != nullptr ? p->SetTransparentBg(pBitmap) : FALSE;
}
