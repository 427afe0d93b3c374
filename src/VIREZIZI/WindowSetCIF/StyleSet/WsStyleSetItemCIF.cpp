// The flat functions of a style item (WsStyleSetItemCIF.h).
//
// Belongs to the widget-set component; relies on the style-set items.
#include "WsStyleSetItemCIF.h"

BOOL WsInitializeStyleItem(WsStyleItem* pStyleItem) {
  if (pStyleItem == nullptr) return FALSE;
  *WsStyleItemObject(pStyleItem) = CWsStyleSetItem();
  return TRUE;
}

BOOL WsSetStyleItem(WsStyleItem* pStyleItem, COLOR32 color, int brightness, int opacity,
                    int textStyle, int outlineRGB, int intData) {
  if (pStyleItem == nullptr) return FALSE;
  return WsStyleItemObject(pStyleItem)
      ->SetItem(color, brightness, opacity, textStyle, (COLOR32)outlineRGB, intData);
}

BOOL WsSetStyleItemColor(WsStyleItem* pStyleItem, COLOR32 color) {
  if (pStyleItem == nullptr) return FALSE;
  WsStyleItemObject(pStyleItem)->SetColor(color);
  return TRUE;
}
BOOL WsSetStyleItemBrightness(WsStyleItem* pStyleItem, int brightness) {
  return pStyleItem != nullptr ? WsStyleItemObject(pStyleItem)->SetBrightness(brightness) : FALSE;
}
BOOL WsSetStyleItemOpacity(WsStyleItem* pStyleItem, int opacity) {
  return pStyleItem != nullptr ? WsStyleItemObject(pStyleItem)->SetOpacity(opacity) : FALSE;
}
BOOL WsSetStyleItemTextStyle(WsStyleItem* pStyleItem, int textStyle) {
  if (pStyleItem == nullptr) return FALSE;
  WsStyleItemObject(pStyleItem)->SetTextStyle(textStyle);
  return TRUE;
}
BOOL WsSetStyleItemOutlineRGB(WsStyleItem* pStyleItem, int outlineRGB) {
  if (pStyleItem == nullptr) return FALSE;
  WsStyleItemObject(pStyleItem)->SetOutlineRGB((COLOR32)outlineRGB);
  return TRUE;
}
BOOL WsSetStyleItemIntData(WsStyleItem* pStyleItem, int intData) {
  if (pStyleItem == nullptr) return FALSE;
  WsStyleItemObject(pStyleItem)->SetIntData(intData);
  return TRUE;
}

COLOR32 WsGetStyleItemColor(const WsStyleItem* pStyleItem) {
  return pStyleItem != nullptr ? WsStyleItemObject(pStyleItem)->GetColor() : 0;
}
int WsGetStyleItemBrightness(const WsStyleItem* pStyleItem) {
  return pStyleItem != nullptr ? WsStyleItemObject(pStyleItem)->GetBrightness() : 0;
}
int WsGetStyleItemOpacity(const WsStyleItem* pStyleItem) {
  return pStyleItem != nullptr ? WsStyleItemObject(pStyleItem)->GetOpacity() : 0;
}
int WsGetStyleItemTextStyle(const WsStyleItem* pStyleItem) {
  return pStyleItem != nullptr ? WsStyleItemObject(pStyleItem)->GetTextStyle() : 0;
}
int WsGetStyleItemOutlineRGB(const WsStyleItem* pStyleItem) {
  return pStyleItem != nullptr ? (int)WsStyleItemObject(pStyleItem)->GetOutlineRGB() : 0;
}
int WsGetStyleItemIntData(const WsStyleItem* pStyleItem) {
  return pStyleItem != nullptr ? WsStyleItemObject(pStyleItem)->GetIntData() : 0;
}
COLOR32 WsGetStyleItemColorWithBrightness(const WsStyleItem* pStyleItem) {
  return pStyleItem != nullptr ? WsStyleItemObject(pStyleItem)->GetColorWithBrightness() : 0;
}
COLOR32 WsGetStyleItemDerivativeColor(const WsStyleItem* pStyleItem, WsColorDerivationMethod method,
                                      int value) {
  return pStyleItem != nullptr ? WsStyleItemObject(pStyleItem)->GetDerivativeColor(method, value)
                               : 0;
}
int WsGetStyleItemPercentOpacity(const WsStyleItem* pStyleItem, int percentage) {
  return pStyleItem != nullptr ? WsStyleItemObject(pStyleItem)->GetPercentOpacity(percentage) : 0;
}
