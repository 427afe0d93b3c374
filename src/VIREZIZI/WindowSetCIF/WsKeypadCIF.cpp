// The touch keypad's flat functions (WsKeypadCIF.h): the quiet frame over
// CWsKeypad.
//
// Belongs to the widget-set component; relies on the flat-function frame
// and the touch keypad widget.
#include "WsKeypadCIF.h"

#include "WsControlCIFCommon.h"

HWIN WsCreateKeypad(HWIN hWinParent, int keypadKeyStyle, int rectX, int rectY, int rectW, int rectH,
                    WmEventMapEntry* pEventMap, HWIN hWinOwner) {
  WsCIFMapListeners listeners(pEventMap);
  CWsKeypad* p = CWsKeypad::Create(hWinParent, keypadKeyStyle, rectX, rectY, rectW, rectH,
                                   listeners.Get(), hWinOwner);
  return WsControlCifHandleOrFail(p, "WsCreateKeypad: Create is failed!\n");
}

HWIN WsCreateKeypadForm(HWIN hWinParent, int keypadkeyStyle, int did, int form, int item,
                        WmEventMapEntry* pEventMap, HWIN hWinOwner) {
  const HWIN hWin = WsControlCifCreateForm(hWinParent, did, form, item, [&](const WmRect& r) {
    return WsCreateKeypad(hWinParent, keypadkeyStyle, r.x, r.y, r.w, r.h, pEventMap, hWinOwner);
  });
  return hWin != -1 ? hWin : 0;
}

BOOL WsSetKeypadButtonInfo(HWIN hWin, WsKeypadKeyButton keypadKeyButtonIndex, MCHAR* titleChar,
                           MCHAR* contentsChar, WmBitmap* pTitleBitmap, WmBitmap* pSelTitleBitmap,
                           WmBitmap* pContentsBitmap, WmBitmap* pSelContentsBitmap) {
  CWsKeypad* p = WsFrameQuietWindow<CWsKeypad>(hWin);
  return p != nullptr
             ? p->SetButtonInfo(keypadKeyButtonIndex, titleChar, contentsChar, pTitleBitmap,
                                pSelTitleBitmap, pContentsBitmap, pSelContentsBitmap)
             : FALSE;
}
BOOL WsSetKeypadButtonTextColor(HWIN hWin, WsKeypadKeyButton keypadKeyButtonIndex,
                                COLOR titleContentsColor, BOOL bTitle) {
  CWsKeypad* p = WsFrameQuietWindow<CWsKeypad>(hWin);
  return p != nullptr ? p->SetButtonTextColor(keypadKeyButtonIndex, titleContentsColor, bTitle)
                      : FALSE;
}
BOOL WsSetKeypadButtonTextSelectedColor(HWIN hWin, WsKeypadKeyButton keypadKeyButtonIndex,
                                        COLOR selTitleContentsColor, BOOL bTitle) {
  CWsKeypad* p = WsFrameQuietWindow<CWsKeypad>(hWin);
  return p != nullptr
             ? p->SetButtonTextSelectedColor(keypadKeyButtonIndex, selTitleContentsColor, bTitle)
             : FALSE;
}
BOOL WsSetKeypadButtonTextFont(HWIN hWin, WsKeypadKeyButton keypadKeyButtonIndex,
                               HFNT hTitleContentsFont, BOOL bTitle) {
  CWsKeypad* p = WsFrameQuietWindow<CWsKeypad>(hWin);
  return p != nullptr ? p->SetButtonTextFont(keypadKeyButtonIndex, hTitleContentsFont, bTitle)
                      : FALSE;
}
BOOL WsSetKeypadButtonTextSelectedFont(HWIN hWin, WsKeypadKeyButton keypadKeyButtonIndex,
                                       HFNT hSelTitleContentsFont, BOOL bTitle) {
  CWsKeypad* p = WsFrameQuietWindow<CWsKeypad>(hWin);
  return p != nullptr
             ? p->SetButtonTextSelectedFont(keypadKeyButtonIndex, hSelTitleContentsFont, bTitle)
             : FALSE;
}
BOOL WsSetKeypadButtonContentsRect(HWIN hWin, WsKeypadKeyButton keypadKeyButtonIndex,
                                   WmRect rcTitleContentsRect, BOOL bTitle) {
  CWsKeypad* p = WsFrameQuietWindow<CWsKeypad>(hWin);
  return p != nullptr ? p->SetButtonContentRect(keypadKeyButtonIndex, rcTitleContentsRect, bTitle)
                      : FALSE;
}
BOOL WsSetKeypadButtonContentsSelectedRect(HWIN hWin, WsKeypadKeyButton keypadKeyButtonIndex,
                                           WmRect rcSelTitleContentsRect, BOOL bTitle) {
  CWsKeypad* p = WsFrameQuietWindow<CWsKeypad>(hWin);
  return p != nullptr
             ? p->SetButtonContentSelectedRect(keypadKeyButtonIndex, rcSelTitleContentsRect, bTitle)
             : FALSE;
}
BOOL WsSetKeypadButtonEnabled(HWIN hWin, WsKeypadKeyButton keypadKeyButtonIndex, BOOL bEnabled) {
  CWsKeypad* p = WsFrameQuietWindow<CWsKeypad>(hWin);
  return p != nullptr ? p->SetButtonEnabled(keypadKeyButtonIndex, bEnabled) : FALSE;
}
BOOL WsSetKeypadButtonRetKeyEvent(HWIN hWin, WsKeypadKeyButton keypadKeyButtonIndex,
                                  int retKeyEvent) {
  CWsKeypad* p = WsFrameQuietWindow<CWsKeypad>(hWin);
  return p != nullptr ? p->SetButtonRetKeyEvent(keypadKeyButtonIndex, retKeyEvent) : FALSE;
}

BOOL WsKeypadKeySelectedButtonUnSelect(HWIN hWin) {
  CWsKeypad* p = WsFrameQuietWindow<CWsKeypad>(hWin);
  return p != nullptr ? p->KeySelectedButtonUnSelect() : FALSE;
}
BOOL WsKeypadKeyEnableWindow(HWIN hWin, BOOL bEnable) {
  CWsKeypad* p = WsFrameQuietWindow<CWsKeypad>(hWin);
  return p != nullptr ? p->KeyEnableWindow(bEnable) : FALSE;
}
WsKeypadKeyStyle WsGetKeypadKeyStyle(HWIN hWin) {
  CWsKeypad* p = WsFrameQuietWindow<CWsKeypad>(hWin);
  return p != nullptr ? p->GetKeyStyle() : KEYPAD_MAX_STYLE;
}
