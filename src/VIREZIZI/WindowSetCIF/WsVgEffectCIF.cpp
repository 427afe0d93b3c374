// The icon effects (WsVgEffectCIF.h): the table of effects with a handle,
// their timer, the forwarding of drawing and settings to the style's back
// end, the one-off drawing and the effect layer's start and end.
//
// Belongs to the widget-set component; relies on the graphics core (vector
// mode, the current vector context, showing a context), the event timers,
// the memory manager and the style back ends (WsVgEffectDacpCIF.h,
// WsVgEffectZa5CIF.h).
#include "WsVgEffectCIF.h"

#include <cstdio>
#include <cstring>

#include "MemMgr.h"
#include "WmGrpInterfaceCIF.h"
#include "WsVgEffectDacpCIF.h"
#include "WsVgEffectZa5CIF.h"

namespace {
constexpr ULONG VG_EFFECT_TIMER_INTERVAL = 50;

WsVgEffectInfo* gVgEffectInfoTbl[WS_VG_EFFECT_MAX] = {};

bool IsDacp(WsVgEffectStyle style) {
  return style == VG_EFFECT_STYLE_DACP_NAVIGATION || style == VG_EFFECT_STYLE_DACP_ALERT;
}

// The record of a handle given to a function: a bad handle and a record
// gone by now are reported.
WsVgEffectInfo* CheckedInfo(HVGANI hVgAni) {
  if (!REQUIRE_TEXT(WsVerifyVgEffect(hVgAni), "WsVerifyVgEffect(hVgAni)")) return nullptr;
  WsVgEffectInfo* pVgEffectInfo = _WsGetVgEffectInfo(hVgAni);
  if (!REQUIRE_TEXT(pVgEffectInfo != nullptr, "pVgEffectInfo")) return nullptr;
  return pVgEffectInfo;
}

BOOL InitStyle(WsVgEffectInfo* p) {
  if (p->bInit) return TRUE;
  if (IsDacp(p->style)) return _WsInitVgEffectDacp(p->hVgAni);
  SysDebugPrintf(MID_VGE, "__WsInitVgEffect: Invalid style [%d]\n", (int)p->style);
  return FALSE;
}

BOOL DrawStyle(WsVgEffectInfo* p) {
  if (IsDacp(p->style)) return _WsDrawVgEffectDacp(p->hVgAni, TRUE);
  SysDebugPrintf(MID_VGE, "__WsDrawVgEffect: Invalid style [%d]\n", (int)p->style);
  return FALSE;
}

// Whether another live effect draws into the effect's context.
bool SharedContext(const WsVgEffectInfo* p) {
  for (const WsVgEffectInfo* q : gVgEffectInfoTbl)
    if (q != nullptr && q != p && q->hGC == p->hGC) return true;
  return false;
}

void FreeRecord(HVGANI hVgAni) {
  WsVgEffectInfo* p = gVgEffectInfoTbl[hVgAni];
  if (p == nullptr) return;
  MemFree(p->pStyleInfo);
  MemFree(p);
  gVgEffectInfoTbl[hVgAni] = nullptr;
}

void TimerCallback(HTimer, ULONG param) {
  const HVGANI hVgAni = (HVGANI)param;
  WsVgEffectInfo* p = _WsGetVgEffectInfo(hVgAni);
  if (p == nullptr) return;
  if (p->bPause) {
    SysDebugPrintf(MID_VGE, "__WsVgEffectTimerCallback: This is not a play state. [%d]\n", hVgAni);
    return;
  }
  if (!IsDacp(p->style)) {
    SysDebugPrintf(MID_VGE, "__WsVgEffectTimerCallback: Invalid style [%d]\n", (int)p->style);
    return;
  }
  const BOOL bMore = _WsVgEffectDacpTimerCallback(hVgAni);
  WmShowGC(p->hGC);
  if (bMore && !WmStartTimer(p->hTimer, p->timerInterval, TimerCallback, (ULONG)hVgAni))
    SysDebugPrintf(MID_VGE, "__WsVgEffectTimerCallback: WmStartTimer is failed! [%d]\n", hVgAni);
}

// A setting of the style's back end: logged under MID_VGE for the
// navigation and alert styles, the "Invalid style" line for the others.
template <class Call>
BOOL Setting(HVGANI hVgAni, const char* invalidLine, Call call) {
  WsVgEffectInfo* p = CheckedInfo(hVgAni);
  if (p == nullptr) return FALSE;
  if (!IsDacp(p->style)) {
    SysDebugPrintf(MID_EXCEPTION, invalidLine, (int)p->style);
    return FALSE;
  }
  return call();
}
}  // namespace

BOOL WsVerifyVgEffect(HVGANI hVgAni) {
  return hVgAni >= 0 && hVgAni < WS_VG_EFFECT_MAX && gVgEffectInfoTbl[hVgAni] != nullptr;
}

WsVgEffectInfo* _WsGetVgEffectInfo(HVGANI hVgAni) {
  if (!WsVerifyVgEffect(hVgAni)) {
    SysDebugPrintf(MID_VGE, "_WsGetVgEffectInfo: Invalid handle! [%d]\n", hVgAni);
    return nullptr;
  }
  return gVgEffectInfoTbl[hVgAni];
}

HVGANI WsCreateVgEffect(HGC hGC, WsVgEffectStyle style, int, int, int, int) {
  if (!REQUIRE_TEXT(WmVerifyGC(hGC), "WmVerifyGC(hGC)")) return -1;
  HVGANI hVgAni = -1;
  for (int i = 0; i < WS_VG_EFFECT_MAX && hVgAni == -1; ++i)
    if (gVgEffectInfoTbl[i] == nullptr) hVgAni = i;
  if (hVgAni == -1) {
    SysDebugPrintf(MID_EXCEPTION, "WsCreateVgEffect: HVGANI handle overflow!\n");
    return -1;
  }
  if (!WmSetGrpType(hGC, 1)) {
    SysDebugPrintf(MID_VGE, "WsCreateVgEffect: EGL initailize is failed! [%d]\n", (int)hGC);
    return -1;
  }
  WsVgEffectInfo* p = static_cast<WsVgEffectInfo*>(MemAlloc(sizeof(WsVgEffectInfo)));
  if (p == nullptr) {
    SysDebugPrintf(MID_VGE, "WsCreateVgEffect: Memory allocation is failed!\n");
    WmSetGrpType(hGC, 0);
    return -1;
  }
  memset(p, 0, sizeof *p);
  gVgEffectInfoTbl[hVgAni] = p;
  p->hVgAni = hVgAni;
  p->hGC = hGC;
  p->style = style;
  p->hTimer = INVALID_HOBJ;
  p->timerInterval = VG_EFFECT_TIMER_INTERVAL;
  p->bPause = FALSE;
  InitStyle(p);  // its result is not needed to go on
  char name[32];
  snprintf(name, sizeof name, "VgEffect_%d", hVgAni);
  p->hTimer = WmCreateTimer(name);
  if (p->hTimer == INVALID_HOBJ) {
    SysDebugPrintf(MID_VGE, "WsCreateVgEffect: fail to create timer.\n");
    FreeRecord(hVgAni);
    // The context goes back to ordinary drawing with the effect it served.
    WmSetGrpType(hGC, 0);
    return -1;
  }
  SysDebugPrintf(MID_VGE, "WsCreateVgEffect: Effect is created. [%d, %d]\n", hVgAni, (int)style);
  return hVgAni;
}

BOOL WsDestroyVgEffect(HVGANI hVgAni) {
  WsVgEffectInfo* p = CheckedInfo(hVgAni);
  if (p == nullptr) return FALSE;
  const HGC hOld = WmGetCurrentVGE();
  if (!WmSetCurrentVGE(p->hGC)) {
    SysDebugPrintf(MID_VGE, "WsDestroyVgEffect: MakeCurrent is failed! [%d]\n", hVgAni);
    return FALSE;
  }
  if (IsDacp(p->style)) _WsReleaseVgEffectDacp(hVgAni);
  if (p->hTimer != INVALID_HOBJ) {
    WmDeleteTimer(p->hTimer);
    p->hTimer = INVALID_HOBJ;
  }
  // The context goes back to ordinary drawing with its last effect: other
  // effects on it still need it in vector mode.
  if (!SharedContext(p)) WmSetGrpType(p->hGC, 0);
  if (hOld != -1 && hOld != p->hGC && WmVerifyGC(hOld) && !WmSetCurrentVGE(hOld)) {
    SysDebugPrintf(MID_VGE, "WsDestroyVgEffect: MakeCurrent is failed - 1! [%d]\n", hVgAni);
    return FALSE;
  }
  FreeRecord(hVgAni);
  SysDebugPrintf(MID_VGE, "WsDestroyVgEffect: Effect is destroyed. [%d]\n", hVgAni);
  return TRUE;
}

BOOL WsPlayVgEffect(HVGANI hVgAni, BOOL bShow) {
  WsVgEffectInfo* p = CheckedInfo(hVgAni);
  if (p == nullptr) return FALSE;
  if (!WmSetCurrentVGE(p->hGC)) {
    SysDebugPrintf(MID_VGE, "WsPlayVgEffect: MakeCurrent is failed! [%d]\n", hVgAni);
    return FALSE;
  }
  if (!WmStartTimer(p->hTimer, p->timerInterval, TimerCallback, (ULONG)hVgAni)) {
    SysDebugPrintf(MID_VGE, "WsPlayVgEffect: WmStartTimer is failed! [%d]\n", hVgAni);
    return FALSE;
  }
  p->bPause = FALSE;
  BOOL bResult = DrawStyle(p);
  if (bShow) bResult = WmShowGC(p->hGC) && bResult;
  SysDebugPrintf(MID_VGE, "WsPlayVgEffect: Effect is playing. [%d]\n", hVgAni);
  return bResult;
}

BOOL WsPauseVgEffect(HVGANI hVgAni) {
  WsVgEffectInfo* p = CheckedInfo(hVgAni);
  if (p == nullptr) return FALSE;
  if (p->hTimer != INVALID_HOBJ) WmCancelTimer(p->hTimer);
  p->bPause = TRUE;
  if (!IsDacp(p->style)) {
    SysDebugPrintf(MID_EXCEPTION, "WsPauseVgEffect: Invalid style [%d]\n", (int)p->style);
    return FALSE;
  }
  _WsPauseVgEffectDacp(hVgAni);
  SysDebugPrintf(MID_VGE, "WsPauseVgEffect: Effect is paused. [%d]\n", hVgAni);
  return TRUE;
}

BOOL WsDrawVgEffect(HVGANI hVgAni) {
  WsVgEffectInfo* p = CheckedInfo(hVgAni);
  if (p == nullptr) return FALSE;
  if (!WmSetCurrentVGE(p->hGC)) {
    SysDebugPrintf(MID_VGE, "WsDrawVgEffect: MakeCurrent is failed! [%d]\n", hVgAni);
    return FALSE;
  }
  DrawStyle(p);
  SysDebugPrintf(MID_VGE, "WsDrawVgEffect: Effect is drawn. [%d]\n", hVgAni);
  return TRUE;
}

BOOL WsShowVgEffect(HVGANI hVgAni) {
  WsVgEffectInfo* p = CheckedInfo(hVgAni);
  if (p == nullptr) return FALSE;
  WmShowGC(p->hGC);
  SysDebugPrintf(MID_VGE, "WsShowVgEffect: Effect is shown. [%d]\n", hVgAni);
  return TRUE;
}

BOOL WsSetVgEffectIcon(HVGANI hVgAni, int iconPos, WmVgData* pVgData) {
  return Setting(hVgAni, "WsSetVgEffectIcon: Invalid style [%d]\n", [&] {
    _WsSetVgEffectDacpIcon(hVgAni, iconPos, pVgData, FALSE);
    SysDebugPrintf(MID_VGE, "WsSetVgEffectIcon: Set icon [%d, %d]\n", hVgAni, iconPos);
    return TRUE;
  });
}

BOOL WsSetVgEffectDefaultIcon(HVGANI hVgAni, int iconPos, WmVgData* pVgData) {
  return Setting(hVgAni, "WsSetVgEffectDefaultIcon: Invalid style [%d]\n", [&] {
    _WsSetVgEffectDacpIcon(hVgAni, iconPos, pVgData, TRUE);
    SysDebugPrintf(MID_VGE, "WsSetVgEffectDefaultIcon: Set default icon [%d, %d]\n", hVgAni,
                   iconPos);
    return TRUE;
  });
}

BOOL WsSetVgEffectType(HVGANI hVgAni, int effectType) {
  return Setting(hVgAni, "WsSetVgEffectType: Invalid style [%d]\n", [&] {
    const BOOL b = _WsSetVgEffectDacpType(hVgAni, effectType);
    SysDebugPrintf(MID_VGE, "WsSetVgEffectType: Set effect [%d, %d]\n", hVgAni, effectType);
    return b;
  });
}

BOOL WsSetVgEffectTransition(HVGANI hVgAni, int transitionType) {
  return Setting(hVgAni, "WsSetVgEffectTransition: Invalid style [%d]\n", [&] {
    _WsSetVgEffectDacpTransition(hVgAni, transitionType);
    SysDebugPrintf(MID_VGE, "WsSetVgEffectTransition: Set transition [%d, %d]\n", hVgAni,
                   transitionType);
    return TRUE;
  });
}

BOOL WsSetVgEffectAnimation(HVGANI hVgAni, BOOL bAnimation) {
  return Setting(hVgAni, "WsSetVgEffectAnimation: Invalid style [%d]\n", [&] {
    _WsSetVgEffectDacpAnimation(hVgAni, bAnimation);
    SysDebugPrintf(MID_VGE, "WsSetVgEffectAnimation: Set DaCP animation on(1)/off(0) [%d, %d]\n",
                   hVgAni, (int)bAnimation);
    return TRUE;
  });
}

BOOL WsSelectVgEffectIcon(HVGANI hVgAni, int iconPos) {
  return Setting(hVgAni, "WsSelectVgEffectIcon: Invalid style [%d]\n", [&] {
    const BOOL b = _WsSelectVgEffectDacpIcon(hVgAni, iconPos);
    SysDebugPrintf(MID_VGE, "WsSelectVgEffectIcon: Select icon [%d, %d]\n", hVgAni, iconPos);
    return b;
  });
}

BOOL WsSetVgEffectIconColor(HVGANI hVgAni, COLOR32 iconColor, BOOL bChangeColor) {
  return Setting(hVgAni, "WsSetVgEffectIconColor: Invalid style [%d]\n", [&] {
    const BOOL b = _WsSetVgEffectDacpIconColor(hVgAni, iconColor, bChangeColor);
    SysDebugPrintf(MID_VGE, "WsSetVgEffectIconColor: Change icon Color [%d, %u, %d]\n", hVgAni,
                   (unsigned)iconColor, (int)bChangeColor);
    return b;
  });
}

BOOL WsSetVgEffectCircleColor(HVGANI hVgAni, COLOR32 circleColor, BOOL bChangeColor) {
  return Setting(hVgAni, "WsSetVgEffectCircleColor: Invalid style [%d]\n", [&] {
    const BOOL b = _WsSetVgEffectDacpCircleColor(hVgAni, circleColor, bChangeColor);
    SysDebugPrintf(MID_VGE, "WsSetVgEffectCircleColor: Change circle effect Color [%d, %u, %d]\n",
                   hVgAni, (unsigned)circleColor, (int)bChangeColor);
    return b;
  });
}

BOOL WsRotateVgEffectIcon(HVGANI hVgAni, BOOL bRotate) {
  return Setting(hVgAni, "WsRotateVgEffectIcon: Invalid style [%d]\n",
                 [&] { return _WsRotateVgEffectDacpIcon(hVgAni, bRotate); });
}

BOOL WsDrawVgImage(HGC hGC, WsVgEffectStyle style, void* pParam) {
  if (!REQUIRE_TEXT(WmVerifyGC(hGC), "WmVerifyGC(hGC)")) return FALSE;
  switch (style) {
    case VG_EFFECT_STYLE_ZA5_CIRCLE_3D:
      __WsDrawVgEffectZa5Circle3D(hGC, pParam);
      break;
    case VG_EFFECT_STYLE_ZA5_CIRCLE:
      __WsDrawVgEffectZa5Circle(hGC, pParam);
      break;
    case VG_EFFECT_STYLE_ZA5_SHADOW:
      __WsDrawVgEffectZa5Shadow(hGC, pParam);
      break;
    default:
      break;
  }
  return TRUE;
}

BOOL _WsInitVgEffect() { return TRUE; }

BOOL _WsTerminateVgEffect() { return TRUE; }
