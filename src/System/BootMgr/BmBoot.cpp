// The boot manager's boot entry and boot log: BmBoot, which the platform's
// last entry point calls to hand the start over to the platform tasks, the
// configuration path it keeps, the porting layer's boot it calls, and the
// boot log that start-up and shutdown write their creation and deletion
// lines to.
//
// Relies on the system base (debug print, last error) and the standard
// library layer's bounded formatting. The porting layer's boot (OemBmBoot,
// in the start-up) is installed through _BmSetOemBoot, so the boot manager
// does not depend on the start-up that sits above it.
#include <cstdarg>
#include <cstring>

#include "AcPrintf.h"
#include "BmInternal.h"

namespace {
char gszBmConfigFile[BM_CONFIG_PATH_LEN] = "/Debug/NimbConfig.txt";
BmOemBootFn gpfOemBoot = nullptr;
BmBootLogFn gpfBootLog = nullptr;
}  // namespace

const char* _BmGetConfigFile() { return gszBmConfigFile; }
void _BmSetOemBoot(BmOemBootFn fn) { gpfOemBoot = fn; }
void _BmSetBootLogHook(BmBootLogFn fn) { gpfBootLog = fn; }

void _BmBootLog(UINT32 code, const char* format, ...) {
  char line[256];
  va_list args;
  va_start(args, format);
  AcDebugVsnprintf(line, sizeof(line), format, args);
  va_end(args);
  SysDebugPrintf(code, "%s", line);
  if (gpfBootLog != nullptr) {
    size_t n = std::strlen(line);
    while (n > 0 && (line[n - 1] == '\n' || line[n - 1] == '\r')) line[--n] = 0;
    gpfBootLog(line);
  }
}

BOOL BmBoot(const char* szConfigFile, BmBootParams* pParams, BmStartupCallback pfCallback) {
  _BmBootLog(BM_CODE, "BmBoot: Initializing Orvel...\n");
  if (pfCallback != nullptr) pfCallback();
  if (szConfigFile != nullptr) {
    // At most 255 characters are kept, always terminated.
    std::strncpy(gszBmConfigFile, szConfigFile, sizeof(gszBmConfigFile) - 1);
    gszBmConfigFile[sizeof(gszBmConfigFile) - 1] = 0;
  }
  if (gpfOemBoot == nullptr) {
    SysSetLastError(BM_ERR_NOT_SUPPORTED);
    return FALSE;
  }
  return gpfOemBoot(szConfigFile, pParams);
}
