// The widget set as a component: the component record vezuWinSet, whose
// first member points to the function table vezuWinSetVtbl
// (WsFunctionTable.h), registered under CID_GWESWINSET, and its dispatch
// entry WsDispatch, which the window manager's component calls while it is
// created and deleted.
//
// DLL_CREATE: the NV reset and restore rule (__WsSetResotreResetNV), the
// widget library's start (a failed start ends the creation with FALSE and
// registers nothing), the backlight from the LCD contrast item (NV 263,
// tenths), the widget set's event handler (WsEventHandler.h),
// then the table is filled and registered. DLL_DELETE: the library frees its
// windows and bitmaps, then the class is unregistered (that answer is returned). Any other action
// answers FALSE and does nothing.
//
// Relies on the widget library (start, stop, profile), the NV manager, the
// phone status, the screen manager's backlight and the system base's class
// registry.
#pragma once

#include "NvItemIds.h"
#include "WsFunctionTable.h"

static_assert(CID_GWESWINSET == 0x0100001D, "class id of the widget set");

// The component record: the table, the static base of the module that owns
// it (never set by the widget set: 0), the reference count.
struct TGWESWinSet {
  EGWESWinSet* pVtblEGWESWinSet;
  ULONG sb;
  UINT32 refCount;
};

extern TGWESWinSet vezuWinSet;
extern EGWESWinSet vezuWinSetVtbl;

// Add or take one reference; the new count. Nothing is freed at 0.
UINT32 __WsAddRef();
UINT32 __WsRelease();
// Fills the table, points the record at it and registers the record; the
// registry's answer.
BOOL __WsConstruct();
// Unregisters the class; the registry's answer. The table is left as it is.
BOOL __WsDestruct();
// The transition effects keep no cache on this handset; TRUE.
BOOL __WsCreateTatEffectCache();
BOOL __WsDeleteTatEffectCache();
// The start-up rule for the NV profile: with the current profile version
// (item 451 at NV_WINDOWSET_VERSION) the profile is rewritten only when the
// LCD type differs from item 1113 (nothing flushed); otherwise (first start
// or another version) the profile is written, the skin colour item set to
// 1, the system colour set to black, the version item set and NV flushed.
// TRUE.
BOOL __WsSetResotreResetNV();

// Everything the component does on the screen once it is up; FALSE for
// unknown actions.
BOOL WsDispatch(UINT32 action, ULONG param1, ULONG param2, void* pParam3);
