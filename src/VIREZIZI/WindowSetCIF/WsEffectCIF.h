// The screen-effect flat functions: the overscroll ("tension") effect of
// scrolled windows and the eased steps it moves by, forwarded to the
// widget library; and the effect handles with their elements (pictures
// captured from windows or bitmaps that an effect moves from a start to an
// end position), which live in the library's effect manager.
//
// An element function given a handle that names no effect logs it and
// answers FALSE or null.
//
// Belongs to the widget-set component; relies on the effect manager, the
// overscroll effect and the eased steps of the widget library.
#pragma once

#include "CWsEffect.h"
#include "WsAccelInfo.h"
#include "WsTension.h"

// ---- Overscroll effect ----
BOOL WsTensionStartEffect(HWIN hWin);
BOOL WsTensionReleaseEffect(HWIN hWin);
BOOL WsTensionCheckEffect(int firstDspY, int movePos, int scrollMin, int scrollMax);
BOOL WsTensionReadBackground(HWIN hWin, WmRect rect);
BOOL WsSetTensionReady(BOOL bReady);
BOOL WsGetTensionReady();
BOOL WsGetTensionEffect();
BOOL WsTensionInit();
BOOL WsTensionDeleteTimer();
BOOL WsSetTensionScrollBar(HWIN hWin);
BOOL WsGetTensionMovingState();
BOOL WsGetTensionScreenCaptured();
BOOL WsSetTensionScreenCaptured(BOOL bCaptured);
BOOL _WsTensionAllocatedMemoryFree(char* szFileName, int nLine);
#define WsTensionAllocatedMemoryFree() _WsTensionAllocatedMemoryFree((char*)__FILE__, __LINE__)
BOOL WsSetTensionEffectEnable(BOOL bEnable);
// The eased steps: prepare effectFrame steps over effectHeight pixels,
// then take the next step's distance.
BOOL WsInitAccelInfo(int effectHeight, int effectFrame, BOOL flickFlag);
BOOL WsCalcEffectGap(int effectHeight, int effectFrame, int* effectGap, BOOL flickFlag);

// ---- Effect handles ----
// A handle for a new effect of the kind; -1 when every handle is in use.
HEffect WsCreateEffectHandle(WsEffect effectType);
// FALSE (logged) when the handle holds no effect.
BOOL WsDeleteEffectHandle(HEffect hEffect);

// ---- Elements of an effect ----
BOOL WsSetElementStartPosition(HEffect hEffect, int elementIdx, WmPoint point);
BOOL WsSetElementEndPosition(HEffect hEffect, int elementIdx, WmPoint point);
// Runs the effect.
BOOL WsShowEffect(HEffect hEffect);
// A picture of the window's area (screen coordinates), or of the area of a
// bitmap (of the last shown screen for a null bitmap); null when none is
// made.
WsEffectElement* WsCreateEffectElement(HEffect hEffect, HWIN hWin, const WmRect* pAbsRect);
WsEffectElement* WsCreateEffectElementEx(HEffect hEffect, const WmBitmap* pBitmap,
                                         const WmRect* pAbsRectOfBitmap);
BOOL WsDeleteEffectElement(HEffect hEffect, const WsEffectElement* pEffectElement);
BOOL WsAddEffectElement(HEffect hEffect, WsEffectElement* pEffectElement);
BOOL WsRemoveEffectElement(HEffect hEffect, WsEffectElement* pEffectElement);
BOOL WsSetEffectElementType(HEffect hEffect, WsEffectElement* pEffectElement,
                            WsEffectElementType type);
// Does nothing; TRUE.
BOOL WsInitializeEffectElement(HEffect hEffect, const WsEffectElement* pEffectElement);
// The effect keeps no background: FALSE (logged) when hBgWin is no window,
// else TRUE, nothing changed.
BOOL WsAddBgOfEffect(HEffect hEffect, HWIN hBgWin, WmRect bgRect);
