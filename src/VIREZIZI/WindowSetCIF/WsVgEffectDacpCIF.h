// The back end of the navigation and alert icon-effect styles. This system
// has none: every function does nothing and answers FALSE, so an effect of
// these styles draws nothing and its timer is not started again.
//
// Belongs to the widget-set component; relies on the effect types
// (WsVgEffectCIF.h).
#pragma once

#include "WsVgEffectCIF.h"

BOOL _WsInitVgEffectDacp(HVGANI hVgAni);
BOOL _WsReleaseVgEffectDacp(HVGANI hVgAni);
BOOL _WsPauseVgEffectDacp(HVGANI hVgAni);
BOOL _WsDrawVgEffectDacp(HVGANI hVgAni, BOOL bDraw);
BOOL _WsVgEffectDacpTimerCallback(HVGANI hVgAni);
BOOL _WsSetVgEffectDacpIcon(HVGANI hVgAni, int iconPos, WmVgData* pVgData, BOOL bDefault);
BOOL _WsSetVgEffectDacpType(HVGANI hVgAni, int effectType);
BOOL _WsSetVgEffectDacpTransition(HVGANI hVgAni, int transitionType);
BOOL _WsSetVgEffectDacpAnimation(HVGANI hVgAni, BOOL bAnimation);
BOOL _WsSelectVgEffectDacpIcon(HVGANI hVgAni, int iconPos);
BOOL _WsSetVgEffectDacpIconColor(HVGANI hVgAni, COLOR32 iconColor, BOOL bChangeColor);
BOOL _WsSetVgEffectDacpCircleColor(HVGANI hVgAni, COLOR32 circleColor, BOOL bChangeColor);
BOOL _WsRotateVgEffectDacpIcon(HVGANI hVgAni, BOOL bRotate);
BOOL _WsInitializeVgEffectDacp();
BOOL _WsTerminateVgEffectDacp();
