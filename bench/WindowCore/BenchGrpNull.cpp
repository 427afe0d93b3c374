// The graphics core calls the window core makes while windows are built and
// keys are delivered, answered as a graphics core with nothing to draw.
#include "graphics/WmGrpCore.h"

BOOL _WmWinLockWindow() { return TRUE; }
BOOL _WmWinUnlockWindow() { return TRUE; }
BOOL _WmGrpDestroyGraphics() { return TRUE; }
BOOL __WmSetWindowBgBitmapToGC(HWIN, WmBitmap*, WmRect) { return TRUE; }
