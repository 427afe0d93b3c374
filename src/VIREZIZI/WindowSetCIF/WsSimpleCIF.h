// The flat functions of the simple window (a plain child window for
// applications and editors that paints a background colour and an
// optional picture): creating one from a C event map, by rectangle or in
// a layout form's item, and giving it its picture by window handle.
//
// A negative size is a REQUIRE report and -1; a window that cannot be
// made is a debug line under MID_EXCEPTION and -1. Setting the picture of
// a handle that is not a live simple window answers FALSE without a
// report.
//
// Belongs to the widget-set component; relies on the simple window and the
// flat-function frame.
#pragma once

#include "CWsSimple.h"

HWIN WsCreateSimple(HWIN hWinParent, int rectX, int rectY, int rectW, int rectH,
                    WmEventMapEntry* pSimpleEventMap);
// The rectangle of the form's item, measured relative to hWinParent; the
// form is bound to the new window.
HWIN WsCreateSimpleForm(HWIN hWinParent, int did, int form, int item,
                        WmEventMapEntry* pSimpleEventMap);
// The picture drawn at ptOffset of the window (null: at its top-left
// corner); null pbmBackground: none. The caller keeps the picture alive.
BOOL WsSetSimpleBitmap(HWIN hWin, WmPoint* ptOffset, WmBitmap* pbmBackground);
