// The handwriting part of an input-method engine state, shared by the
// engine's handwriting sources (WmHwrInk.cpp: set-up, ink, timer, pen;
// WmHwrRecog.cpp: the recognisers).
//
// Relies on the C library only.
#pragma once

#include "SysTypes.h"
#include "wmtext/WmImeHwr.h"

struct ImeHwrPoint {
  INT16 x;
  INT16 y;
};

struct ImeHwrState {
  INT32 areaX, areaY, areaW, areaH;  // the writing area (WmImeHWRSetArea)
  INT32 writeLeft, writeTop, writeRight, writeBottom, writeMargin;
  INT32 mode;  // recognition mode
  WmImeHwrTimerCallback callback;
  INT32 hWin;  // the editor window handed to the callback
  BOOL bEnableCR;
  INT32 bgW, bgH;  // size of the canvas background (0: none)
  // Ink: every point, and where each stroke starts.
  ImeHwrPoint ink[WM_IME_HWR_INK_MAX];
  INT32 inkCount;
  INT32 strokeStart[WM_IME_HWR_STROKE_MAX];
  INT32 strokeCount;
  BOOL bPenDown;  // a stroke is open
  HTimer hTimer;  // -1 until first needed
  BOOL bTimerPending;
  BOOL bCharEntry;  // keys are recognised characters
};

// The handwriting part of a state, made on first use (NULL: no state or
// no memory).
ImeHwrState* ImeHwrOf(void* pState);
// Forgets the ink (after a recognition or a module start).
void ImeHwrClearInk(ImeHwrState* h);
