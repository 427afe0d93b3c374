// The handset program: `handset [--board DIR]`. Opens (or creates) the board
// directory, runs the kernel and, in its first task, creates the platform's
// components in start-up order, reports what it did through the debug print
// and powers the board off. Exit code 0 on a clean power-off.
//
// Relies on the host kernel, the host board and the system base.
#include <cstdio>
#include <cstring>
#include <string>

#include "AnsiC.h"
#include "SysBase.h"
#include "board/Board.h"
#include "kernel/Kernel.h"

namespace {

void FirstTask(unsigned long /*argc*/, void* /*argv*/) {
  // Show the start-up on the debug UART.
  if (_SysGetDebugLevel() == SYS_DEBUG_LEVEL_LOW) _SysSetDebugLevel(SYS_DEBUG_LEVEL_MIDDLE);
  gSysDebugConfig.diagnoseInfo[MID_SYSBASE].debugCases = 0xFF;

  // Early start-up order: the standard-library layer, then the system base.
  BOOL ansic = AcDispatch(DLL_CREATE, 0, 0, NULL);
  CHECK_TEXT(ansic, "AcDispatch(DLL_CREATE, 0, 0, NULL)");
  SysDebugPrintf(MID_SYSBASE, "handset: standard-library layer %s\n", ansic ? "created" : "failed");
  BOOL created = SysDispatch(DLL_CREATE, 0, 0, NULL);
  CHECK_TEXT(created, "SysDispatch(DLL_CREATE, 0, 0, NULL)");
  if (created) SysSetModuleStatus(MID_SYSBASE, SYS_MODULE_STATUS_INITIALIZED);
  SysDebugPrintf(MID_SYSBASE, "handset: system base %s (debug level %s, board %s)\n",
                 created ? "created" : "failed", _SysGetStrDebugLevel(), BoardDirectory().c_str());
  SysDebugPrintf(MID_SYSBASE, "handset: powering off\n");
  BoardPowerOff("handset: start-up complete");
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
