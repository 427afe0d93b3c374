// The widget-set component (WsComponent.h): the record, the table and its
// filling, the reference count, the NV start-up rule and the dispatch entry.
//
// Relies on the widget library (start, stop, profile), the NV manager, the
// phone status, the screen manager's backlight and the system base's class
// registry.
#include "WsComponent.h"

#include "DevPhoneStatus.h"
#include "WsEventHandler.h"
#include "WsProfile.h"
#include "graphics/WmGrpCore.h"

// Zero-initialised storage: before the first creation the table is all null
// and nothing is counted.
TGWESWinSet vezuWinSet;
EGWESWinSet vezuWinSetVtbl;

UINT32 __WsAddRef() { return ++vezuWinSet.refCount; }
UINT32 __WsRelease() { return --vezuWinSet.refCount; }

BOOL __WsConstruct() {
#define WS_FILL_(entry, function) vezuWinSetVtbl.entry = function;
#define WS_NULL_(entry, ...) vezuWinSetVtbl.entry = nullptr;
  WS_FUNCTION_TABLE(WS_FILL_, WS_NULL_, WS_NULL_)
#undef WS_FILL_
#undef WS_NULL_
  vezuWinSet.pVtblEGWESWinSet = &vezuWinSetVtbl;
  return __SysRegisterClass(nullptr, CID_GWESWINSET, &vezuWinSet, DID_ORVEL_BUILT_IN);
}

BOOL __WsDestruct() { return SysUnregisterClass(nullptr, CID_GWESWINSET); }

BOOL __WsCreateTatEffectCache() { return TRUE; }
BOOL __WsDeleteTatEffectCache() { return TRUE; }

BOOL __WsSetResotreResetNV() {
  const INT32 lcdType = PhsGetStatus(PS_LCDTYPE);
  if (NvGetInt(NV_WS_PROFILE_VERSION) == NV_WINDOWSET_VERSION) {
    if (NvGetInt(NV_WS_PROFILE_LCD_TYPE) != lcdType) __WsLoadProfile();
    return TRUE;
  }
  __WsLoadProfile();
  NvSetInt(NV_SI_SKIN_COLOR, 1);
  WsSetSystemColor(WINDOW_SYSTEM_COLOR_BLACK);
  NvSetInt(NV_WS_PROFILE_VERSION, NV_WINDOWSET_VERSION);
  NvFlush();
  return TRUE;
}

namespace {

BOOL CreateWinSet() {
  __WsSetResotreResetNV();
  if (!CWsLibStartWinSet()) return FALSE;
  // The LCD contrast item holds tenths of the backlight.
  WmSetScreenBacklight(NvGetInt(NV_SI_LCD_CONTRAST) * 10);
  // The handler reports its own failure; the creation goes on.
  __VEZUCreateEventHandler();
  __WsCreateTatEffectCache();
  return __WsConstruct();
}

BOOL DeleteWinSet() {
  CWsLibFreeWindowSet();
  __WsDeleteTatEffectCache();
  return __WsDestruct();
}

}  // namespace

BOOL WsDispatch(UINT32 action, ULONG param1, ULONG param2, void* pParam3) {
  (void)param1;
  (void)param2;
  (void)pParam3;
  switch (action) {
    case DLL_CREATE:
      return CreateWinSet();
    case DLL_DELETE:
      return DeleteWinSet();
    default:
      return FALSE;
  }
}
