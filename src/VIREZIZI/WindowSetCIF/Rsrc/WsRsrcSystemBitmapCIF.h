// The widget set's system bitmaps seen from its C interface: the
// transmit animations of the indicator and the virtual-edit keys are
// loaded and freed by the widget library (WsSysBitmap.h, included here);
// the icon effects' bitmaps do not exist in this system, so their load
// answers FALSE and their free does nothing.
//
// Belongs to the widget-set component; relies on the widget library's
// system bitmaps.
#pragma once

#include "WsSysBitmap.h"

BOOL _WsLoadVgEffectBitmap();
void _WsFreeVgEffectBitmap();
