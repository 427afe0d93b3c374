// The window system's component (WmDispatch), created in the main task's
// start order: it sets up the window manager's tables, starts the graphics
// core, installs the window procedures in the event loop, hands the window
// print routines to the diagnostics and the graphics services to the window
// manager, and gives screen 0 its first root window (the idle root), drawn
// and shown, so that the panel shows the window system from boot on.
//
// Relies on the window manager core, the flat interface (window procedures,
// print routines), the graphics-context interface, the graphics core, the
// event manager, the diagnostics and the system base.
#pragma once

#include "EventMgr.h"
#include "SysBase.h"
#include "graphics/WmGrpCore.h"

// DLL_CREATE starts the window system (see above); DLL_DELETE releases what
// the window system keeps (nothing: windows belong to their owners) and
// leaves the procedures installed; DLL_START does nothing. TRUE on success.
BOOL WmDispatch(UINT32 action, ULONG param1, ULONG param2, void* pParam3);

// The window system's own event handler ("WinCore"), owner of the idle
// root; -1 before the window system starts.
HEventHandler _WmGetWinCoreEventHandler();

// Background of the idle root (RGB565).
constexpr COLOR WM_IDLE_ROOT_BG_COLOR = 0x18E3;
