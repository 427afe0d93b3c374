// The system base's own component: TSysBase with its 23-slot table ESysBase,
// the dispatch entry SysDispatch, the millisecond tick, and the module-name
// services that the OS layer installs for slots 13 to 17.
//
// Relies on the registry (SysRegistry.cpp) and on the kernel port's clock.
#include "OemKernel.h"
#include "SysBase.h"
#include "SysConfig.h"
#include "SysCrash.h"
#include "SysDebugInternal.h"

TSysBase gSysBase;
ESysBase gESysBase;

namespace {
const SysDllNameFunctions* gDllNames = nullptr;

const char* GetDllNameByDID(DID did) {
  return gDllNames && gDllNames->getDllNameByDID ? gDllNames->getDllNameByDID(did) : nullptr;
}
const char* GetAppNameByDID(DID did) {
  return gDllNames && gDllNames->getAppNameByDID ? gDllNames->getAppNameByDID(did) : nullptr;
}
DID GetDidByDllName(const char* name) {
  return gDllNames && gDllNames->getDidByDllName ? gDllNames->getDidByDllName(name) : INVALID_DID;
}
DID GetDidByAppName(const char* name) {
  return gDllNames && gDllNames->getDidByAppName ? gDllNames->getDidByAppName(name) : INVALID_DID;
}
BOOL IsDefaultPseudoDLL(DID did) {
  return gDllNames && gDllNames->isDefaultPseudoDLL ? gDllNames->isDefaultPseudoDLL(did) : FALSE;
}
}  // namespace

void _SysSetDllNameFunctions(const SysDllNameFunctions* fns) { gDllNames = fns; }

static_assert(SYS_TICKS_PER_SECOND == OEM_KERNEL_TICKS_PER_SECOND,
              "the system counts the kernel's ticks");

// From the whole tick count: milliseconds of the 32-bit tick would fall back
// to 0 after 2^32 ticks, short of 2^32 ms, and break differences across it.
UINT32 SysGetTick() { return static_cast<UINT32>(SysTicksToMs(OemKernelGetTicks64())); }
UINT32 SysGetRealTick() { return SysGetTick(); }

UINT32 __SysAddRef() { return ++gSysBase.refCount; }
UINT32 __SysRelease() { return --gSysBase.refCount; }

BOOL SysDispatch(UINT32 action, ULONG /*param1*/, ULONG /*param2*/, void* /*pParam3*/) {
  switch (action) {
    case DLL_CREATE:
      // The porting layer's exception entries get the crash callbacks.
      __SysRegisterDebugCallback();
      gESysBase = ESysBase{
          __SysAddRef,        __SysRelease,       SysDispatch,         __SysRegisterClass,
          SysUnregisterClass, SysGetInterface,    SysGetInterfaceEx,   SysSetLastError,
          SysGetLastError,    SysDebugPrintf,     SysTracePrintf,      _SysAssertBreakpoint,
          _SysAssertReport,   GetDllNameByDID,    GetAppNameByDID,     GetDidByDllName,
          GetDidByAppName,    IsDefaultPseudoDLL, _SysGetDiagnoseInfo, _SysIsLcdHorizontal,
          SysGetUAString,     SysGetTick,         _SysGetDebugLevel};
      gSysBase.pVtblESysBase = &gESysBase;
      return SysRegisterClass(nullptr, CID_SYSBASE, &gSysBase);
    case DLL_DELETE:
      return SysUnregisterClass(nullptr, CID_SYSBASE);
    default:
      NEVER_GET_HERE();
      return FALSE;
  }
}
