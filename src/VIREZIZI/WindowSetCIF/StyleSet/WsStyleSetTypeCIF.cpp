// The colour functions of the style sets' C interface (WsStyleSetTypeCIF.h).
//
// Belongs to the widget-set component; relies on the style-set items.
#include "WsStyleSetTypeCIF.h"

COLOR32 WsGetRGB32ByBrightness(COLOR32 baseColor, int brightness) {
  return CWsStyleSetItem::GetRGB32ByBrightness(baseColor, brightness);
}

COLOR32 WsGetDerivativeColor(COLOR32 baseColor, int brightness, WsColorDerivationMethod method,
                             int value) {
  return CWsStyleSetItem::GetDerivativeColor(baseColor, brightness, method, value);
}
