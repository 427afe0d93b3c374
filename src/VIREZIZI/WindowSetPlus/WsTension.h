// The overscroll ("tension") effect: when the user drags a list or text
// area beyond its first or last line, the content follows the finger by an
// eased amount, leaving a gap in the tension colour, and springs back in
// 30 ms steps when the finger lifts, each step halving the displacement.
// The registered scroll bar's fading thumb is squeezed while the content
// is pulled and stretched back as it returns.
//
// One global state (gTensionEffect) and one captured picture of the moving
// area: only one widget uses them at a time ("Orvel" task, no lock).
//
// The order a widget follows: CWsLibTensionInit when it is set up;
// CWsLibSetTensionScrollBar for its scroll bar; on drawing while
// CWsLibGetTensionReady answers TRUE, CWsLibTensionReadBackground of the
// moving area; on each touch move CWsLibTensionCheckEffect and, while
// CWsLibGetTensionEffect answers TRUE, CWsLibTensionStartEffect instead of
// scrolling; on release CWsLibTensionReleaseEffect; on destruction
// CWsLibTensionDeleteTimer and CWsLibTensionAllocatedMemoryFree.
//
// Relies on the eased steps (WsAccelInfo.h), the scroll bar and its fade
// effect, the window core (contexts, drawing, showing, timers), the NV
// manager (theme colours) and the vector interface (pixel reads and writes
// with scissoring).
#pragma once

#include "WsWidget.h"

struct tagTENSIONEFFECTINFO {
  BOOL bIsTensionReady;         // the widget may capture its background
  BOOL bIsTension;              // an overscroll is in progress
  BOOL bIsDownScreen;           // pulled down beyond the first line (else up beyond the last)
  BOOL bIsScrollBar;            // a scroll bar is registered
  BOOL bIsScreenCaptured;       // the background has been captured
  BOOL bEnableTension;          // the effect is enabled
  BOOL bEndScrollbarExpand;     // cleared when the thumb shrinks back
  int tensionStartYPos;         // displacement of the content; positive moves it up
  int moveH;                    // the last move given to the check
  int scrollBarH;               // thumb height of the registered bar at registration
  int scrollBarTensionH;        // how much the thumb has been stretched
  WmRect drawRect;              // the moving area, window coordinates
  HWIN hWinTension;             // the window in overscroll, -1 none
  HWIN hWinScroll;              // the registered scroll bar, -1 none
  HTimer hTensionReleaseTimer;  // the spring-back timer, -1 none
};
typedef tagTENSIONEFFECTINFO WsTensionEffectInfo;

constexpr UINT32 WS_TENSION_RELEASE_PERIOD_MS = 30;

extern WsTensionEffectInfo gTensionEffect;
extern COLOR* gTensionEffectBG;  // client width x client height pixels, owned

int CWsLibTensionInit();
int CWsLibSetTensionEffectEnable(BOOL bEnable);
int CWsLibSetTensionReady(BOOL bReady);
int CWsLibSetTensionScreenCaptured(BOOL bCaptured);
int CWsLibGetTensionReady();
int CWsLibGetTensionEffect();
int CWsLibGetTensionMovingState();
int CWsLibGetTensionScreenCaptured();
int CWsLibSetTensionScrollBar(HWIN hWin);
// Captures (x, y, w, h) of the window, clipped to its client area.
int CWsLibTensionReadBackground(HWIN hWin, int x, int y, int w, int h);
int CWsLibTensionCheckEffect(int firstDspY, int movePos, int scrollMin, int scrollMax);
// Writes the captured picture at the current displacement on the context
// switched to vector mode (the window's own).
int CWsLibTensionDrawEffectArea(HWIN hWin);
int CWsLibTensionStartEffect(HWIN hWin);
int CWsLibTensionDrawScrollBarDuringTensionEffect(int gap, BOOL bDown);
int CWsLibTensionReleaseEffect(HWIN hWin);
void CWsLibTensionReleaseTimerCallback(HTimer hTimer, ULONG hWin);
int CWsLibTensionDeleteTimer();
int _CWsLibTensionAllocatedMemoryFree(const char* szfilename, int nLine);
#define CWsLibTensionAllocatedMemoryFree() _CWsLibTensionAllocatedMemoryFree(__FILE__, __LINE__)
