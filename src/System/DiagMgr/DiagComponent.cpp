// The diagnostic manager's component: the object diagMgr with its function
// table, DiagDispatch (port opened with the command channel as receiver,
// the system base's fatal-debug and print-to-file callbacks, watchdog table
// and scenario log reset, command handlers and resource tracker cleared,
// the tracker's trace callback, mutex "DiagMgr", registration), the
// per-kind command handlers, and the answers it installs into the event
// manager (resource dump of a destroyed handler, watchdog pause around
// synchronous waits, watchdog kicks, the timer printer), the memory manager
// (its block printer) and the boot manager (checkpoint lines). Relies on the
// system base, the OS layer, the event manager's seams and the boot
// manager's checkpoint seam.
#include <cstring>

#include "BootMgr.h"
#include "DiagMgr.h"
#include "EmSeams.h"
#include "MemMgr.h"

TDiagMgr diagMgr = {nullptr, 0, 0, HOBJ_NOT_CREATED, {}, {}, {}, {}, {}};

namespace {
EDiagMgr s_vtbl;

BOOL PauseForEventManager() { return DiagPauseWatchdog(); }
void DumpForEventManager(HEventHandler h, int flags) {
  DiagDumpRsrcAllocByEventHandler(h, flags != 0 ? TRUE : FALSE);
}
void SetPrinterForManagers(int kind, void (*printer)(UINT32 debugCode, int key)) {
  DiagSetRsrcPrinter(static_cast<DiagRsrcType>(kind), printer);
}
static_assert(EM_DIAG_RSRC_TIMER == DIAG_RSRC_TIMER && MEM_DIAG_RSRC_MEM == DIAG_RSRC_MEM);
const EmDiagSeam s_emSeam = {DumpForEventManager, PauseForEventManager, DiagResumeWatchdog,
                             DiagKickWatchdog, SetPrinterForManagers};
// The memory manager's block printer comes the same way: both managers
// exist before this one, which clears the printers at its creation. Its
// reallocations pause the watchdog through the same seam.
const MemDiagSeam s_memSeam = {SetPrinterForManagers, _DiagPauseWatchdogEx, DiagResumeWatchdog};

void CheckpointForBootMgr(UINT32 mid, const char* text) { DiagCheckpointPrintf(mid, "%s", text); }
}  // namespace

UINT32 __DiagAddRef() { return ++diagMgr.refCount; }
UINT32 __DiagRelease() { return --diagMgr.refCount; }

void DiagRegisterCallback(DiagMessageKind kind, DiagCallback callback) {
  int index = kind / DIAG_KIND_LEAP;
  if (!REQUIRE_TEXT(index < DIAG_CALLBACK_COUNT, "kind < DIAG_KIND_MAX/DIAG_KIND_LEAP")) return;
  diagMgr.diagCallback[index] = callback;
}

int _DiagSetSubDiagnose(int iComp) { return iComp; }

DiagCallback _DiagGetCallback(DiagMessageKind kind) {
  int index = kind / DIAG_KIND_LEAP;
  return index < DIAG_CALLBACK_COUNT ? diagMgr.diagCallback[index] : nullptr;
}

BOOL DiagDispatch(UINT32 action, ULONG param1, ULONG param2, void* pParam3) {
  (void)param1;
  (void)param2;
  (void)pParam3;
  switch (action) {
    case DLL_CREATE: {
      OemDiagInit(__DiagParseMessage);
      _SysSetFatalDebugCallback(__DiagFatalDebugCallback);
      _SysSetDebugPrintToFileCallback(__DiagDebugPrintToFileCallback);
      _SysSetSaveDebugInfoCallback(__DiagSaveDebugInfoCallback);
      __DiagInitWatchdog();
      _DiagResetScenarioLog();
      for (DiagCallback& cb : diagMgr.diagCallback) cb = nullptr;
      __DiagInitRsrcTracker();
      _SysSetTraceCallback(__DiagTraceCallback);
      HMutex m = OsCreateMutexEx("DiagMgr", MID_DIAGMGR);
      if (m == INVALID_HOBJ) return FALSE;
      diagMgr.hDiagMutex = m;
      s_vtbl.AddRef = __DiagAddRef;
      s_vtbl.Release = __DiagRelease;
      s_vtbl.Dispatch = DiagDispatch;
      s_vtbl.RegisterCallback = DiagRegisterCallback;
      s_vtbl.Write = DiagWrite;
      s_vtbl.DumpRsrcAllocByEventHandler = DiagDumpRsrcAllocByEventHandler;
      s_vtbl.SetRsrcPrinter = DiagSetRsrcPrinter;
      s_vtbl.SetRsrcExceptionHandler = DiagSetRsrcExceptionHandler;
      diagMgr.pVtblEDiagMgr = &s_vtbl;
      _EmSetDiagSeam(&s_emSeam);
      _MemSetDiagSeam(&s_memSeam);
      _BmSetCheckpointSeam(CheckpointForBootMgr);
      return SysRegisterClass(nullptr, CID_DIAGMGR, &diagMgr);
    }
    case DLL_DELETE:
      if (!OemDiagClose()) return FALSE;
      _EmSetDiagSeam(nullptr);
      _MemSetDiagSeam(nullptr);
      _BmSetCheckpointSeam(nullptr);
      if (diagMgr.hDiagMutex >= 0) OsDeleteMutex(diagMgr.hDiagMutex);
      diagMgr.hDiagMutex = HOBJ_NOT_CREATED;
      return SysUnregisterClass(nullptr, CID_DIAGMGR);
    default:
      SysDebugPrintf(MID_DIAGMGR, "DiagMgrDispatch: Unknown action\n");
      return FALSE;
  }
}
