// What the container and the simple window share: both are plain
// WINDOW_SIMPLE windows that paint a background colour and an optional
// background bitmap. Initialisation, metrics and drawing of the two.
//
// Relies on the widget conventions (WsWidget.h) and the graphics-context
// interface of the window core.
#pragma once

#include "WsWidget.h"

// Colours, font and border of a new container or simple window; with a
// main window on SCREEN_0 as parent that shows the display engine's
// picture (MAIN_STYLE_DAM_BG), the background is that picture's key colour
// at full opacity.
void WsPlainWindowInitialize(VEZU::CWmWindow* pWindow);
// Border widths, font and rectangles.
void WsPlainWindowResize(VEZU::CWmWindow* pWindow);
// Clears a window GC with the background colour and draws the bitmap at
// the offset; FALSE when no GC could be made. bDrawNothing: the GC is still
// made and deleted, nothing is drawn.
BOOL WsPlainWindowDraw(VEZU::CWmWindow* pWindow, const WmPoint& offset, const WmBitmap* pBitmap,
                       BOOL bDrawNothing, const char* noGcLog);
