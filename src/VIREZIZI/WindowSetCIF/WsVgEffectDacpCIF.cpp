// The navigation and alert icon-effect back end (WsVgEffectDacpCIF.h):
// none in this system.
//
// Belongs to the widget-set component; relies on nothing beyond its header.
#include "WsVgEffectDacpCIF.h"

BOOL _WsInitVgEffectDacp(HVGANI) { return FALSE; }
BOOL _WsReleaseVgEffectDacp(HVGANI) { return FALSE; }
BOOL _WsPauseVgEffectDacp(HVGANI) { return FALSE; }
BOOL _WsDrawVgEffectDacp(HVGANI, BOOL) { return FALSE; }
BOOL _WsVgEffectDacpTimerCallback(HVGANI) { return FALSE; }
BOOL _WsSetVgEffectDacpIcon(HVGANI, int, WmVgData*, BOOL) { return FALSE; }
BOOL _WsSetVgEffectDacpType(HVGANI, int) { return FALSE; }
BOOL _WsSetVgEffectDacpTransition(HVGANI, int) { return FALSE; }
BOOL _WsSetVgEffectDacpAnimation(HVGANI, BOOL) { return FALSE; }
BOOL _WsSelectVgEffectDacpIcon(HVGANI, int) { return FALSE; }
BOOL _WsSetVgEffectDacpIconColor(HVGANI, COLOR32, BOOL) { return FALSE; }
BOOL _WsSetVgEffectDacpCircleColor(HVGANI, COLOR32, BOOL) { return FALSE; }
BOOL _WsRotateVgEffectDacpIcon(HVGANI, BOOL) { return FALSE; }
BOOL _WsInitializeVgEffectDacp() { return FALSE; }
BOOL _WsTerminateVgEffectDacp() { return FALSE; }
