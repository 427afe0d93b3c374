// The handset program: `handset [--board DIR] [--seconds N] [--debug-level L]`. Opens (or
// creates) the board directory, runs the kernel and, in its first task,
// creates the platform's components in start-up order; the main platform task
// then runs the event loop until a scripted power-off after N virtual seconds
// shuts the phone down through the boot manager. Exit code 0 on a clean
// power-off.
//
// Relies on the host kernel, the host board and the components of the
// system base layer (standard library, system base, memory, OS layer,
// events, diagnostics, NV items, time, utilities, boot manager).
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "AnsiC.h"
#include "BootMgr.h"
#include "DiagMgr.h"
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

// Virtual seconds the main loop runs before the scripted power-off, and the
// debug level asked for on the command line (-1: keep the board's).
UINT32 gRunSeconds = 10;
int gDebugLevel = -1;

// The host program's own progress lines, beside the system's debug print.
void Log(const char* format, ...) SYS_PRINTF_FORMAT(1, 2);
void Log(const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  std::printf("[handset %7.3f] ", KnGetTicks() / 1024.0);
  std::vprintf(format, args);
  std::printf("\n");
  va_end(args);
}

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
    Log("%s %s", step.what, ok ? "created" : "failed");
  }
}

// The scripted power-off: sleeps, then shuts the phone down through the
// boot manager as the power key would.
void ScriptTask(DWORD /*param*/) {
  OsSleep(static_cast<int>(gRunSeconds * 1024));
  Log("scripted power-off after %u s", static_cast<unsigned>(gRunSeconds));
  BmShutdown();
}

// The main platform task: starts the soft timers and the watchdog, creates
// the components of this build, then runs the event loop until power-off.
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
      {"watchdog", "OsStartTask(hWatchdog)",
       [] {
         static BYTE watchdogStack[8192];
         _DiagRegisterTaskToWatchdog(OsGetCurrentTask(), &gEmMonitor, &gbEmInReceiveEvent,
                                     ORVEL_TASK_WATCHDOG_TIMEOUT_CNT, TRUE);
         HTask h = OsCreateTask("WDOG", NIMB_TASK_PRI_DOG, watchdogStack, sizeof(watchdogStack),
                                _DiagWatchdogMain, DID_WATCHDOG_START, 0);
         if (h == INVALID_HOBJ) return FALSE;
         _DiagRegisterWatchdogTask(h);
         return OsStartTask(h);
       },
       MID_DIAGMGR},
      {"boot manager", "BmDispatch(DLL_START, 0, 0, NULL)",
       []() -> BOOL {
         return BmDispatch(DLL_CREATE, 0, 0, NULL) && BmDispatch(DLL_START, 0, 0, NULL);
       },
       MID_BOOTMGR},
  };
  RunSteps(steps);
  Log("debug level %d, board %s, heap free %u bytes", _SysGetDebugLevel(),
      BoardDirectory().c_str(), static_cast<unsigned>(MemGetAvailableSizeEx(HEAP_APP)));

  static BYTE scriptStack[8192];
  HTask hScript = OsCreateTask("Script", 10050, scriptStack, sizeof(scriptStack), ScriptTask,
                               DID_ORVEL_BUILT_IN, 0);
  CHECK_TEXT(hScript != INVALID_HOBJ && OsStartTask(hScript), "OsStartTask(hScript)");
  Log("main loop");
  WmMainLoop();
}

void FirstTask(unsigned long /*argc*/, void* /*argv*/) {
  // The debug level is the board's retained one (Low on a fresh board, as
  // shipped) unless the command line sets it.
  if (gDebugLevel >= 0) _SysSetDebugLevel(gDebugLevel);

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
      {"diagnostic manager", "DiagDispatch(DLL_CREATE, 0, 0, NULL)",
       [] { return DiagDispatch(DLL_CREATE, 0, 0, NULL); }, MID_DIAGMGR},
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
  std::setvbuf(stdout, nullptr, _IOLBF, 0);  // the log reads live, line by line
  std::string dir = BoardDefaultDirectory();
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--board") == 0 && i + 1 < argc) {
      dir = argv[++i];
    } else if (std::strcmp(argv[i], "--debug-level") == 0 && i + 1 < argc) {
      gDebugLevel = std::atoi(argv[++i]);
    } else if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) {
      gRunSeconds = static_cast<UINT32>(std::strtoul(argv[++i], nullptr, 10));
    } else {
      std::fprintf(stderr, "usage: handset [--board DIR] [--seconds N] [--debug-level 0|1|2]\n");
      return 2;
    }
  }
  if (!BoardOpen(dir)) {
    std::fprintf(stderr, "handset: cannot open board directory %s\n", dir.c_str());
    return 1;
  }
  KnConfig cfg;
  KnStopReason reason = KnRun(cfg, FirstTask, 0, nullptr, 10);
  if (reason == KN_STOP_POWER_OFF) {
    std::printf("[handset] powered off\n");
    return 0;
  }
  std::fprintf(stderr, "handset: run ended (%d): %s\n", static_cast<int>(reason), KnLastStopText());
  return 1;
}
