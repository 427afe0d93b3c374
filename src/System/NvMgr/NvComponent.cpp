// The NV item manager as a component: its static object TNvMgr, the function
// table ENvMgr in the fixed slot order, the dispatch entry that creates and
// deletes the manager, and the binding into the event manager's NV seam.
//
// DLL_CREATE creates "NvMutex" and the item folder "/NV", initialises the
// media (item files, flash record, modem items), resets every item to its
// default when the system version is not the current one, switches the
// phone status to its debug state when the debug-state item is 1, and
// registers the class. Relies on the system base (registry), the OS layer
// (mutex), the storage media and the event manager seam.
#include "EmSeams.h"
#include "NvInternal.h"
#include "NvMgr.h"
#include "NvStorage.h"
#include "OsAL.h"

static TNvMgr nvMgr;
static void (*gpfnSetDebugState)(BOOL);

void _NvSetPhoneStatusDebugSwitch(void (*pfnSetDebugState)(BOOL)) {
  gpfnSetDebugState = pfnSetDebugState;
}

UINT32 __NvAddRef() { return ++nvMgr.refCount; }
UINT32 __NvRelease() { return --nvMgr.refCount; }

static const ENvMgr kNvVtbl = {
    __NvAddRef,
    __NvRelease,
    NvDispatch,
    NvGetInt,
    NvGetString,
    NvGetLongString,
    NvSetInt,
    NvSetString,
    NvSetLongString,
    NvFlush,
    NvWriteInt,
    NvWriteString,
    NvWriteLongString,
    NvReset,
    NvLoad,
    NvFlushDefault,
    NvLoadIntDefaultItem,
    NvLoadStringDefaultItem,
    NvWriteIntDefaultItem,
    NvWriteStringDefaultItem,
    NvRestore,
    NvRestoreAll,
    NvBackup,
    NvQueryDefaultFileExisting,
    NvGetDefaultFileVersion,
    NvGetVersion,
    NvReinitialize,
};

TNvMgr* _NvGetComponent() { return &nvMgr; }

BOOL NvDispatch(UINT32 action, ULONG param1, ULONG param2, void* pParam3) {
  (void)param1, (void)param2, (void)pParam3;
  switch (action) {
    case DLL_CREATE: {
      if (hNvMutex == HOBJ_NOT_CREATED || hNvMutex == INVALID_HOBJ) {
        HMutex h = OsCreateMutexEx("NvMutex", MID_NVMGR);
        hNvMutex = (h == INVALID_HOBJ) ? HOBJ_NOT_CREATED : h;
      }
      OsAcquireMutex(hNvMutex);
      // The item files' folder; a failure shows when the files are written.
      _NvGetStorageMedia()->createFolder(NV_FOLDER);
      _NvClearChangeMarks();
      _NvInitMedia();
      if (NvGetInt(NV_SI_SYSTEM_VERSION) != NV_SYSTEM_VERSION_CURRENT) OemNvReset();
      if (NvGetInt(NV_SI_SYSTEM_DEBUG_STATE) == 1 && gpfnSetDebugState != nullptr)
        gpfnSetDebugState(TRUE);
      OsReleaseMutex(hNvMutex);
      nvMgr.pVtblENvMgr = &kNvVtbl;
      return SysRegisterClass(nullptr, CID_NVMGR, &nvMgr);
    }
    case DLL_DELETE:
      OsAcquireMutex(hNvMutex);
      _NvShutdownMedia();
      _NvFreeDefaultIndex();
      OsReleaseMutex(hNvMutex);
      return SysUnregisterClass(nullptr, CID_NVMGR);
    default:
      NEVER_GET_HERE();
      return FALSE;
  }
}

// The event manager names the two items it reads by number.
static_assert(EM_NV_PHONE_SLEEP == NV_SI_PHONE_SLEEP, "event manager's power-save item");
static_assert(EM_NV_ADM_PRE_CONFIGURATION == NV_SI_ADM_PRE_CONFIGURATION,
              "event manager's pre-configuration item");

static int NvGetIntForEventManager(int item) { return NvGetInt(item); }

void _NvBindEventManager() { _EmSetNvGetInt(NvGetIntForEventManager); }
