// The handset program: `handset [--board DIR]`. Opens (or creates) the board
// directory, runs the kernel and, in its first task, creates the platform's
// components in start-up order, reports what it did through the debug print
// and powers the board off. Exit code 0 on a clean power-off.
//
// Relies on the host kernel, the host board and the components of the
// system base layer (standard library, system base, memory, OS layer,
// events, NV items, time, utilities).
#include <cstdio>
#include <cstring>
#include <string>

#include "AnsiC.h"
#include "EventMgr.h"
#include "MemMgr.h"
#include "NvMgr.h"
#include "OemTimeMgr.h"
#include "OsAL.h"
#include "SysBase.h"
#include "TimeMgr.h"
#include "Utility.h"
#include "board/Board.h"
#include "kernel/Kernel.h"

namespace {

struct Step {
  const char* what;
  const char* call;
  BOOL (*create)();
  SysModuleID module;
};

template <size_t N>
void RunSteps(const Step (&steps)[N]) {
  for (const Step& step : steps) {
    BOOL ok = step.create();
    CHECK_TEXT(ok, step.call);
    if (ok) SysSetModuleStatus(step.module, SYS_MODULE_STATUS_INITIALIZED);
    SysDebugPrintf(MID_SYSBASE, "handset: %s %s\n", step.what, ok ? "created" : "failed");
  }
}

// The main platform task: starts the soft timers, creates the components of
// this build, reports and powers the board off.
void OrvelTask(DWORD /*param*/) {
  static const Step steps[] = {
      {"soft-timer driver", "_OsStartSoftTimerDriver()", [] { return _OsStartSoftTimerDriver(); },
       MID_OSAL},
      {"utility", "UtyDispatch(DLL_CREATE, 0, 0, NULL)",
       [] {
         ghMutexSList = OsCreateMutexEx("SList", MID_USER1);
         return UtyDispatch(DLL_CREATE, 0, 0, NULL);
       },
       MID_SYSBASE},
  };
  RunSteps(steps);
  SysDebugPrintf(MID_SYSBASE, "handset: debug level %s, board %s, heap free %u bytes\n",
                 _SysGetStrDebugLevel(), BoardDirectory().c_str(),
                 static_cast<unsigned>(MemGetAvailableSizeEx(HEAP_APP)));
  SysDebugPrintf(MID_SYSBASE, "handset: powering off\n");
  BoardPowerOff("handset: start-up complete");
}

void FirstTask(unsigned long /*argc*/, void* /*argv*/) {
  // Show the start-up on the debug UART.
  if (_SysGetDebugLevel() == SYS_DEBUG_LEVEL_LOW) _SysSetDebugLevel(SYS_DEBUG_LEVEL_MIDDLE);
  gSysDebugConfig.diagnoseInfo[MID_SYSBASE].debugCases = 0xFF;

  // The platform heap exists before any other component, as the kernel's
  // initialisation creates it.
  BOOL heap = MemDispatch(DLL_CREATE, 0, 0, NULL);
  CHECK_TEXT(heap, "MemDispatch(DLL_CREATE, 0, 0, NULL)");

  // Early start-up order: the standard-library layer, the system base, the
  // OS layer (with the event manager's timer-event callback) and the event
  // manager. The main platform task then creates the rest.
  static const Step early[] = {
      {"standard-library layer", "AcDispatch(DLL_CREATE, 0, 0, NULL)",
       [] { return AcDispatch(DLL_CREATE, 0, 0, NULL); }, MID_SYSBASE},
      {"system base", "SysDispatch(DLL_CREATE, 0, 0, NULL)",
       [] { return SysDispatch(DLL_CREATE, 0, 0, NULL); }, MID_SYSBASE},
      {"OS layer", "OsDispatch(DLL_CREATE, 0, 0, _WmSendTimerEventCallback)",
       [] {
         BOOL ok = OsDispatch(DLL_CREATE, 0, 0, reinterpret_cast<void*>(_WmSendTimerEventCallback));
         if (ok) __OsSetOsInitilized();
         return ok;
       },
       MID_OSAL},
      {"event manager", "EmDispatch(DLL_CREATE, 0, 0, NULL)",
       [] { return EmDispatch(DLL_CREATE, 0, 0, NULL); }, MID_EVENTMGR},
      {"NV items", "NvDispatch(DLL_CREATE, 0, 0, NULL)",
       [] {
         BOOL ok = NvDispatch(DLL_CREATE, 0, 0, NULL);
         if (ok) _NvBindEventManager();
         return ok;
       },
       MID_NVMGR},
      {"time manager", "TmDispatch(DLL_CREATE, 0, 0, NULL)",
       [] {
         BOOL ok = TmDispatch(DLL_CREATE, 0, 0, NULL);
         if (ok) OemTmInstallPort();
         return ok;
       },
       MID_TIMEMGR},
  };
  RunSteps(early);

  static BYTE orvelStack[128 * 1024];
  HTask hOrvel = OsCreateTask("Orvel", 10061, orvelStack, sizeof(orvelStack), OrvelTask,
                              DID_ORVEL_BUILT_IN, 0);
  CHECK_TEXT(hOrvel != INVALID_HOBJ && OsStartTask(hOrvel), "OsStartTask(hOrvel)");
}

}  // namespace

int main(int argc, char** argv) {
  std::string dir = BoardDefaultDirectory();
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--board") == 0 && i + 1 < argc) {
      dir = argv[++i];
    } else {
      std::fprintf(stderr, "usage: handset [--board DIR]\n");
      return 2;
    }
  }
  if (!BoardOpen(dir)) {
    std::fprintf(stderr, "handset: cannot open board directory %s\n", dir.c_str());
    return 1;
  }
  KnConfig cfg;
  KnStopReason reason = KnRun(cfg, FirstTask, 0, nullptr, 10);
  if (reason == KN_STOP_POWER_OFF) return 0;
  std::fprintf(stderr, "handset: run ended (%d): %s\n", static_cast<int>(reason), KnLastStopText());
  return 1;
}
