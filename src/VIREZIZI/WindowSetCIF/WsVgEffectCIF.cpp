// The icon effects' one-off drawing and the effect layer's start and end
// (WsVgEffectCIF.h).
//
// Belongs to the widget-set component; relies on the graphics core and the
// style drawings (WsVgEffectZa5CIF.h).
#include "WsVgEffectCIF.h"

#include "WsVgEffectZa5CIF.h"

BOOL WsDrawVgImage(HGC hGC, WsVgEffectStyle style, void* pParam) {
  if (!REQUIRE_TEXT(WmVerifyGC(hGC), "WmVerifyGC(hGC)")) return FALSE;
  switch (style) {
    case VG_EFFECT_STYLE_ZA5_CIRCLE_3D:
      __WsDrawVgEffectZa5Circle3D(hGC, pParam);
      break;
    case VG_EFFECT_STYLE_ZA5_CIRCLE:
      __WsDrawVgEffectZa5Circle(hGC, pParam);
      break;
    case VG_EFFECT_STYLE_ZA5_SHADOW:
      __WsDrawVgEffectZa5Shadow(hGC, pParam);
      break;
    default:
      break;
  }
  return TRUE;
}

BOOL _WsInitVgEffect() { return TRUE; }

BOOL _WsTerminateVgEffect() { return TRUE; }
