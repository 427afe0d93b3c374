// The vector-graphics icon effects: their handle and style types, the
// one-off drawing of a circle or shadow style into a graphics context, and
// the effect layer's start and end.
//
// The styles' drawings and the navigation and alert back ends are empty in
// this system (WsVgEffectZa5CIF.h, WsVgEffectDacpCIF.h).
//
// Belongs to the widget-set component; relies on the graphics core.
#pragma once

#include "WsWidget.h"

// An effect's handle: its index 0 .. 29 in the effect table; -1 for none.
typedef int HVGANI;
constexpr int WS_VG_EFFECT_MAX = 30;

enum WsVgEffectStyle : INT32 {
  VG_EFFECT_STYLE_ZA5_CIRCLE_3D = 0,
  VG_EFFECT_STYLE_ZA5_CIRCLE = 1,
  VG_EFFECT_STYLE_ZA5_SHADOW = 2,
  VG_EFFECT_STYLE_DACP_NAVIGATION = 3,
  VG_EFFECT_STYLE_DACP_ALERT = 4,
};

// An icon's vector data (its layout belongs to the icon's producer).
typedef struct tagWmVgData WmVgData;

// Draws a circle-3D, circle or shadow style once (nothing for the other
// styles); a context that is not valid is the REQUIRE "WmVerifyGC(hGC)"
// (FALSE); TRUE otherwise.
BOOL WsDrawVgImage(HGC hGC, WsVgEffectStyle style, void* pParam);
// The effect layer needs no start or end: both TRUE.
BOOL _WsInitVgEffect();
BOOL _WsTerminateVgEffect();
