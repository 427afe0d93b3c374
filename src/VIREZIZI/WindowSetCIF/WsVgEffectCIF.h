// The vector-graphics icon effects: their handle and style types, effects
// with a handle (a table of 30 records: created on a graphics context that
// goes into vector mode, played by a timer of their own, paused, drawn,
// shown, set up through their style's back end, destroyed), the one-off
// drawing of a circle or shadow style into a graphics context, and the
// effect layer's start and end.
//
// The styles' drawings and the navigation and alert back ends are empty in
// this system (WsVgEffectZa5CIF.h, WsVgEffectDacpCIF.h), so effects of
// those styles draw nothing and their timers stop after the first tick.
//
// Belongs to the widget-set component; relies on the graphics core (vector
// mode and the current vector context), the event timers and the memory
// manager.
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

// The record of a live effect (heap, owned by the effect table).
struct WsVgEffectInfo {
  HVGANI hVgAni;  // its own index
  HGC hGC;        // the context it draws into
  WsVgEffectStyle style;
  HTimer hTimer;  // -1 when none
  BOOL bInit;     // the style's back end was set up
  BOOL bPause;
  ULONG timerInterval;  // milliseconds
  void* pStyleInfo;     // the back end's data (heap), owned by the record
};

// ---- Effects with a handle ----
// An effect of `style` on a valid context (the rectangle is not used): the
// context goes into vector mode; -1 when the context is not valid (REQUIRE
// "WmVerifyGC(hGC)"), all 30 handles are taken, or it cannot be set up.
HVGANI WsCreateVgEffect(HGC hGC, WsVgEffectStyle style, int x, int y, int w, int h);
// A bad handle is the REQUIRE "WsVerifyVgEffect(hVgAni)" and FALSE in every
// function below.
BOOL WsDestroyVgEffect(HVGANI hVgAni);
// Starts the effect's timer and draws it (and shows the context with
// bShow); the drawing's result (and the showing's).
BOOL WsPlayVgEffect(HVGANI hVgAni, BOOL bShow);
BOOL WsPauseVgEffect(HVGANI hVgAni);
BOOL WsDrawVgEffect(HVGANI hVgAni);
BOOL WsShowVgEffect(HVGANI hVgAni);
// TRUE for a live effect's handle; no report.
BOOL WsVerifyVgEffect(HVGANI hVgAni);
BOOL WsSetVgEffectIcon(HVGANI hVgAni, int iconPos, WmVgData* pVgData);
BOOL WsSetVgEffectDefaultIcon(HVGANI hVgAni, int iconPos, WmVgData* pVgData);
BOOL WsSetVgEffectType(HVGANI hVgAni, int effectType);
BOOL WsSetVgEffectTransition(HVGANI hVgAni, int transitionType);
BOOL WsSetVgEffectAnimation(HVGANI hVgAni, BOOL bAnimation);
BOOL WsSelectVgEffectIcon(HVGANI hVgAni, int iconPos);
BOOL WsSetVgEffectIconColor(HVGANI hVgAni, COLOR32 iconColor, BOOL bChangeColor);
BOOL WsSetVgEffectCircleColor(HVGANI hVgAni, COLOR32 circleColor, BOOL bChangeColor);
BOOL WsRotateVgEffectIcon(HVGANI hVgAni, BOOL bRotate);
// The record of a live effect; null (logged) for another handle.
WsVgEffectInfo* _WsGetVgEffectInfo(HVGANI hVgAni);

// Draws a circle-3D, circle or shadow style once (nothing for the other
// styles); a context that is not valid is the REQUIRE "WmVerifyGC(hGC)"
// (FALSE); TRUE otherwise.
BOOL WsDrawVgImage(HGC hGC, WsVgEffectStyle style, void* pParam);
// The effect layer needs no start or end: both TRUE.
BOOL _WsInitVgEffect();
BOOL _WsTerminateVgEffect();
