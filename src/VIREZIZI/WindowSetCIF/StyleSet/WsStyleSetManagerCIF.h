// The flat functions of the style-set manager: the manager record, the
// current set (the one widgets draw with) and the per-window sets, which
// this system does not keep.
//
// Belongs to the widget-set component; relies on the style sets of the
// widget library.
#pragma once

#include "WsStyleSetTypeCIF.h"

// The manager record (there is one; nothing is created).
WsStyleSetManager* WsCreateStyleManager();
// Does nothing; TRUE.
BOOL WsDestroyStyleManager();
// Makes the set current and answers the previous current set. A null set
// empties the current set: the next WsGetCurrentStyleSet falls back to the
// built-in prime set.
WsStyleSet* WsSetAsCurrentStyleSet(WsStyleSet* pStyleSet);
// The current set; the prime set (made on first use) when none is.
WsStyleSet* WsGetCurrentStyleSet();
// Windows have no set of their own: both answer null.
WsStyleSet* WsSetLocalStyleSet(HWIN hWin, WsStyleSet* pStyleSet);
WsStyleSet* WsGetLocalStyleSet(HWIN hWin);
