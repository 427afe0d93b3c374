// The icon effects' bitmaps (WsRsrcSystemBitmapCIF.h): none in this system.
//
// Belongs to the widget-set component; relies on nothing beyond its header.
#include "WsRsrcSystemBitmapCIF.h"

BOOL _WsLoadVgEffectBitmap() { return FALSE; }

void _WsFreeVgEffectBitmap() {}
