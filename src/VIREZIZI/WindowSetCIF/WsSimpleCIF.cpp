// The flat functions of the simple window (WsSimpleCIF.h).
//
// Belongs to the widget-set component; relies on the simple window, the
// flat-function frame and the resource manager's layout forms.
#include "WsSimpleCIF.h"

#include "WsControlCIFCommon.h"

HWIN WsCreateSimple(HWIN hWinParent, int rectX, int rectY, int rectW, int rectH,
                    WmEventMapEntry* pSimpleEventMap) {
  if (!REQUIRE_TEXT(rectH >= 0 && rectW >= 0, "rectH >= 0 && rectW >= 0")) return -1;
  WsCIFMapListeners listeners(pSimpleEventMap);
  CWsSimple* p = CWsSimple::Create(hWinParent, rectX, rectY, rectW, rectH, listeners.Get());
  return WsControlCifHandleOrFail(p, "WsCreateSimple: fail to create the Main Window \n");
}

HWIN WsCreateSimpleForm(HWIN hWinParent, int did, int form, int item,
                        WmEventMapEntry* pSimpleEventMap) {
  return WsControlCifCreateForm(hWinParent, did, form, item, [&](const WmRect& r) {
    return WsCreateSimple(hWinParent, r.x, r.y, r.w, r.h, pSimpleEventMap);
  });
}

BOOL WsSetSimpleBitmap(HWIN hWin, WmPoint* ptOffset, WmBitmap* pbmBackground) {
  CWsSimple* p = WsFrameQuietWindow<CWsSimple>(hWin);
  if (p == nullptr) return FALSE;
  const WmPoint offset = ptOffset != nullptr ? *ptOffset : WmPoint{0, 0};
  return p->SetSimpleBitmap(offset, pbmBackground);
}
