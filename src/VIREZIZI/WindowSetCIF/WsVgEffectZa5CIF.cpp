// The circle and shadow icon-effect drawings (WsVgEffectZa5CIF.h): none.
//
// Belongs to the widget-set component; relies on nothing beyond its header.
#include "WsVgEffectZa5CIF.h"

BOOL __WsDrawVgEffectZa5Circle3D(HGC, void*) { return TRUE; }
BOOL __WsDrawVgEffectZa5Circle(HGC, void*) { return TRUE; }
BOOL __WsDrawVgEffectZa5Shadow(HGC, void*) { return TRUE; }
