// The drawings of the circle-3D, circle and shadow icon-effect styles:
// empty in this system (TRUE, nothing drawn).
//
// Belongs to the widget-set component; relies on the effect types
// (WsVgEffectCIF.h).
#pragma once

#include "WsVgEffectCIF.h"

BOOL __WsDrawVgEffectZa5Circle3D(HGC hGC, void* pParam);
BOOL __WsDrawVgEffectZa5Circle(HGC hGC, void* pParam);
BOOL __WsDrawVgEffectZa5Shadow(HGC hGC, void* pParam);
