// The flat functions of a style item on its own (a WsStyleItem inside a
// set or the caller's own): setting it whole or field by field, reading
// its fields and the colours and opacity derived from it. A null item
// gives FALSE or 0 and touches nothing.
//
// Belongs to the widget-set component; relies on the style-set items.
#pragma once

#include "WsStyleSetTypeCIF.h"

// Colour 0xFFFFFF, brightness 0, opacity 100, the rest 0.
BOOL WsInitializeStyleItem(WsStyleItem* pStyleItem);
// FALSE, nothing changed, for a brightness outside -100..100 or an opacity
// outside 0..100 (reported).
BOOL WsSetStyleItem(WsStyleItem* pStyleItem, COLOR32 color, int brightness, int opacity,
                    int textStyle, int outlineRGB, int intData);
BOOL WsSetStyleItemColor(WsStyleItem* pStyleItem, COLOR32 color);
BOOL WsSetStyleItemBrightness(WsStyleItem* pStyleItem, int brightness);
BOOL WsSetStyleItemOpacity(WsStyleItem* pStyleItem, int opacity);
BOOL WsSetStyleItemTextStyle(WsStyleItem* pStyleItem, int textStyle);
BOOL WsSetStyleItemOutlineRGB(WsStyleItem* pStyleItem, int outlineRGB);
BOOL WsSetStyleItemIntData(WsStyleItem* pStyleItem, int intData);
COLOR32 WsGetStyleItemColor(const WsStyleItem* pStyleItem);
int WsGetStyleItemBrightness(const WsStyleItem* pStyleItem);
int WsGetStyleItemOpacity(const WsStyleItem* pStyleItem);
int WsGetStyleItemTextStyle(const WsStyleItem* pStyleItem);
int WsGetStyleItemOutlineRGB(const WsStyleItem* pStyleItem);
int WsGetStyleItemIntData(const WsStyleItem* pStyleItem);
COLOR32 WsGetStyleItemColorWithBrightness(const WsStyleItem* pStyleItem);
COLOR32 WsGetStyleItemDerivativeColor(const WsStyleItem* pStyleItem, WsColorDerivationMethod method,
                                      int value);
// percentage x opacity / 100, rounded.
int WsGetStyleItemPercentOpacity(const WsStyleItem* pStyleItem, int percentage);
