// The DLL manager component: the object dllMgr with its function table,
// the dispatch entry (the resident image's table entry and the class at
// creation, the event handler "DllMgr" in the system group once the event
// manager runs, the report of modules still loaded at deletion), calls into
// a loaded module's dispatch entry with its DID on the caller stack, the
// accessibility test and the static base of a module, which the manager
// also answers to the system base for the registry and the event manager,
// and the accessibility test to the memory manager for its reallocations.
//
// Relies on: the loaded-module table, the event manager (handler in the
// system group), the OS layer (caller-module stack, static-base stubs) and
// the system base (registry, reports, last error, debug print).
#include <cstring>

#include "DllMgrInternal.h"
#include "DllModuleIds.h"
#include "MemMgr.h"

TDllMgr dllMgr = {nullptr, 0, 0};
HEventHandler hEHDllMgr = INVALID_HOBJ;
BOOL gbDllMgrCreated = FALSE;

namespace {

EDllMgr s_vtbl;

WmEventMapEntry s_eventMap[] = {{EV_REQUEST, EV_REQUEST, __DllClearZombie}, {0, 0, nullptr}};

// While the browser engine is accessible, reallocations hold the watchdog off.
const MemDllSeam s_memSeam = {DllIsAccessible, DID_BROWSER};

UINT32 AddRef() { return ++dllMgr.refCount; }
UINT32 Release() { return --dllMgr.refCount; }

void FillTable() {
  s_vtbl.AddRef = AddRef;
  s_vtbl.Release = Release;
  s_vtbl.Dispatch = DllDispatch;
  s_vtbl.__Load = __DllLoad;
  s_vtbl.__Execute = __DllExecute;
  s_vtbl.__LoadEx = __DllLoadEx;
  s_vtbl.__ExecuteEx = __DllExecuteEx;
  s_vtbl.__Free = __DllFree;
  s_vtbl.__Exit = __DllExit;
  s_vtbl.CallDispatch = DllCallDispatch;
  s_vtbl.IsAccessible = DllIsAccessible;
  s_vtbl.PrintLDT = DllPrintLDT;
  s_vtbl.PrintLdtEx = DllPrintLdtEx;
  s_vtbl.VerifyLDT = DllVerifyLDT;
  s_vtbl.FindDllFile = DllFindDllFile;
  s_vtbl.FindDifFile = DllFindDifFile;
  s_vtbl.GetFileSize = DllGetFileSize;
  s_vtbl._LdtGetSB = _DllLdtGetSB;
  dllMgr.pVtblEDllMgr = &s_vtbl;
}

BOOL Create() {
  SysDebugPrintf(DLL_DBG, "DllDispatch: (DLL_CREATE,...) called\n");
  DllLoadedInfo info = {TRUE, TRUE, {0, 0}, {0, 0}, nullptr};
  if (!__DllExistsLdtEntry(DID_ORVEL_BUILT_IN)) {
    BOOL inserted = __DllInsertLdtEntry(DID_ORVEL_BUILT_IN, &info, DLL_TYPE_STICKY_BIT, TRUE,
                                        DLL_STATE_RUNNING, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TEXT(inserted, "FALSE");
  }
  FillTable();
  // From now on the manager answers the static bases of the modules.
  _SysSetDllSbResolver(_DllLdtGetSB);
  _MemSetDllSeam(&s_memSeam);
  gbDllMgrCreated = TRUE;
  return SysRegisterClass(nullptr, CID_DLLMGR, &dllMgr);
}

BOOL Delete() {
  SysDebugPrintf(DLL_DBG, "DllDispatch: (DLL_DELETE,...) called\n");
  if (!gbDllMgrCreated) return FALSE;  // never created: nothing of it to take down
  if (hEHDllMgr != INVALID_HOBJ) {
    WmDeleteEventHandler(hEHDllMgr);
    hEHDllMgr = INVALID_HOBJ;
  }
  __DllDeleteLdtEntry(DID_ORVEL_BUILT_IN);
  int left = __DllGetLdtCount();
  if (left > 0) {
    SysDebugPrintf(DLL_DBG_FAIL, "DllDispatch: %d Unloaded DLLs exists on shutdown\n", left);
    SysDebugPrintf(
        DLL_DBG_FAIL,
        "DllDispatch:   - For more information, turn on the debug message setttings of DLLMGR.\n");
    DllPrintLdtEx(DLL_DBG);
  }
  _SysSetDllSbResolver(nullptr);
  _MemSetDllSeam(nullptr);
  gbDllMgrCreated = FALSE;
  return SysUnregisterClass(nullptr, CID_DLLMGR);
}

}  // namespace

BOOL __DllManagerRuns(const char* szRequest) {
  if (gbDllMgrCreated) return TRUE;
  SysDebugPrintf(DLL_DBG, "%s: the DLL manager is not created\n", szRequest);
  SysSetLastError(DLLERR_NOT_LOADED);
  return FALSE;
}

BOOL DllDispatch(UINT32 action, ULONG param1, ULONG /*param2*/, void* /*pParam3*/) {
  switch (action) {
    case DLL_CREATE:
      if (param1 == 0) return Create();
      if (param1 == 1) {
        hEHDllMgr = WmCreateEventHandler("DllMgr", nullptr, s_eventMap, _WmGetSysEHGroup(),
                                         EM_EH_CREATE_START);
        return hEHDllMgr != INVALID_HOBJ;
      }
      SysDebugPrintf(DLL_DBG, "DllDispatch: DLL_CREATE, but Unknown param1, %#x\n",
                     static_cast<unsigned>(param1));
      return FALSE;
    case DLL_DELETE:
      return Delete();
    default:
      SysDebugPrintf(DLL_DBG, "DllDispatch: Unknown action, %#x\n", static_cast<unsigned>(action));
      return FALSE;
  }
}

int DllCallDispatch(DID did, UINT32 action, ULONG param1, ULONG param2, void* pParam3) {
  if (!REQUIRE_TEXT(did != DID_ORVEL_BUILT_IN && did != INVALID_DID,
                    "did != DID_ORVEL_BUILT_IN && did != INVALID_DID"))
    return 0;
  if (!__DllManagerRuns("DllCallDispatch")) return 0;
  DID caller = OsGetCurrentDLL();
  SysDebugPrintf(DLL_DBG,
                 "DllCallDispatch: (did=%#x(%s), action=%#x, param1=%uL, param2=%uL, "
                 "pParam3=%#x) called by DLL%#x(%s)\n",
                 static_cast<unsigned>(did), __DllName(did), static_cast<unsigned>(action),
                 static_cast<unsigned>(param1), static_cast<unsigned>(param2),
                 static_cast<unsigned>(reinterpret_cast<uintptr_t>(pParam3)),
                 static_cast<unsigned>(caller), __DllName(caller));
  const LdtEntry* p = __DllViewLdtEntry(did);
  if (p == nullptr) {
    SysDebugPrintf(DLL_DBG_FAIL, "DllCallDispatch: __DllViewLdtEntry failed for did %#x\n",
                   static_cast<unsigned>(did));
    SysSetLastError(DLLERR_NOT_LOADED);
    _SysSaveAssertMsg("DllCallDispatch: DLL not loaded or already deleted (did=0x%X, param1=0x%X)",
                      static_cast<unsigned>(did), static_cast<unsigned>(param1));
    ASSERT_TEXT(FALSE, "FALSE");
    return 0;
  }
  EcomDispatch fn = p->loadedInfo.pDispatch;
  ULONG sb = p->loadedInfo.rwZI.start;
  if (!REQUIRE(fn != NULL)) return 0;
  _OsPushCallerDID(did);
  int result = sb != 0 ? StubDispatch(action, param1, param2, pParam3, fn, sb)
                       : fn(action, param1, param2, pParam3);
  _OsPopCallerDID();
  SysDebugPrintf(DLL_DBG, "DllCallDispatch: returns %d\n", result);
  return result;
}

BOOL DllIsAccessible(DID did) {
  if (!REQUIRE_TEXT(did != INVALID_DID && did != DID_ORVEL_BUILT_IN,
                    "did != INVALID_DID && did != DID_ORVEL_BUILT_IN"))
    return FALSE;
  const LdtEntry* p = __DllViewLdtEntry(did);
  if (p == nullptr || p->state != DLL_STATE_RUNNING) return FALSE;
  if (p->bStandAlone) return TRUE;
  return __DllFindDidEList(&p->autoUsers, did) || __DllFindDidEList(&p->manualUsers, did);
}

BOOL _DllLdtGetSB(DID did, ULONG* pSB) {
  if (!REQUIRE(pSB != NULL)) return FALSE;
  if (did == DID_ORVEL_BUILT_IN) {
    *pSB = 0;
    return TRUE;
  }
  const LdtEntry* p = __DllViewLdtEntry(did);
  if (p == nullptr) {
    SysDebugPrintf(DLL_DBG, "_DllLdtGetSB: Is failed for Did = %#x\n", static_cast<unsigned>(did));
    return FALSE;
  }
  ASSERT(p->did == did);
  ASSERT(p->state == DLL_STATE_RUNNING);
  ASSERT(p->loadedInfo.valid);
  ASSERT(!(p->loadedInfo.bBuiltIn == TRUE && p->loadedInfo.rwZI.start != 0));
  *pSB = p->loadedInfo.rwZI.start;
  return TRUE;
}
