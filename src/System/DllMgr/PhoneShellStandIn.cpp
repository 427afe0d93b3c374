// Stand-in of the phone shell (module 0x111000, "PhoneShell"), the first
// application the boot manager starts. The shell itself is an application
// of the window system, which is not part of this image yet; the stand-in
// is the pseudo DLL in its place so that the boot reaches the main loop. It
// answers DLL_CREATE, DLL_START and DLL_DELETE with TRUE, creates nothing
// and draws nothing; the shell's own actions answer FALSE. Like the shell,
// it marks its module (MID_PSH) initialised once started and terminated
// when deleted: the keypad and slide devices let keys through only while
// the idle application runs.
//
// Relies on: the system base (debug print, module status).
#include "DllMgr.h"

BOOL PhoneShellDispatch(UINT32 action, ULONG /*param1*/, ULONG /*param2*/, void* /*pParam3*/) {
  switch (action) {
    case DLL_CREATE:
      SysDebugPrintf(DLL_DBG, "PhoneShellDispatch: stand-in created (draws nothing)\n");
      return TRUE;
    case DLL_START:
      SysDebugPrintf(DLL_DBG, "PhoneShellDispatch: stand-in started\n");
      SysSetModuleStatus(MID_PSH, SYS_MODULE_STATUS_INITIALIZED);
      return TRUE;
    case DLL_DELETE:
      SysDebugPrintf(DLL_DBG, "PhoneShellDispatch: stand-in deleted\n");
      SysSetModuleStatus(MID_PSH, SYS_MODULE_STATUS_TERMINATED);
      return TRUE;
    default:
      return FALSE;
  }
}
