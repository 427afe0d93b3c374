// Bevelled frames of labels, label drawers and popups: a frame colour
// record, the library-wide record WsFrameColor fills, the frame flags and
// WsFrameDrawRect; also the library's graphics debug flag.
//
// Relies on the graphics core.
#pragma once

#include "graphics/WmGrpCore.h"

struct WsFrameColor_t {
  int tableId;
  COLOR inner;
  COLOR left;
  COLOR right;
  COLOR top;
  COLOR bottom;
};

enum WsFrameFlag : UINT32 {
  FRAME_DEFAULT = 0x0000,
  FRAME_NO_LEFT = 0x0001,
  FRAME_NO_RIGHT = 0x0002,
  FRAME_NO_TOP = 0x0004,
  FRAME_NO_BOTTOM = 0x0008,
  FRAME_NO_INNER = 0x0010,
  FRAME_ROUND = 0x0020,
};

// Fill a record; note the argument order left, top, right, bottom.
void WsFrameColorInit(WsFrameColor_t* pColor, COLOR inner, COLOR left, COLOR top, COLOR right,
                      COLOR bottom);
// Fills the one library-wide record (each call overwrites it) and returns it.
WsFrameColor_t* WsFrameColor(COLOR inner, COLOR left, COLOR top, COLOR right, COLOR bottom);
// Draws the frame of (x, y, w, h) on the GC with the flags; the GC's
// foreground colour is kept. TRUE.
BOOL WsFrameDrawRect(HGC hGC, UINT32 flags, int x, int y, int w, int h,
                     const WsFrameColor_t* pColor);

void WsSetGRPDebugOn(BOOL b);
BOOL WsIsGRPDebugOn();
BOOL WsGRPDebugEnd();
