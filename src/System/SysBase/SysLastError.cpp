// Per-task last error: one word per platform task handle (0 to 49) and one
// shared word for interrupt context and for code outside a platform task.
//
// Relies on the OS seam for the current platform task and on the kernel port
// for "are we in interrupt context".
#include "OemKernel.h"
#include "SysBase.h"

namespace {
UINT32 gTaskLastError[SYS_LAST_ERROR_TASK_COUNT];
UINT32 gSharedLastError;

UINT32* LastErrorWord() {
  if (OemKernelInInterrupt()) return &gSharedLastError;
  const SysOsSeam* os = _SysGetOsSeam();
  HTask t = (os != nullptr && os->getCurrentTask != nullptr) ? os->getCurrentTask() : INVALID_HOBJ;
  if (t < 0 || t >= SYS_LAST_ERROR_TASK_COUNT) return &gSharedLastError;
  return &gTaskLastError[t];
}
}  // namespace

void SysSetLastError(UINT32 err) { *LastErrorWord() = err; }
UINT32 SysGetLastError() { return *LastErrorWord(); }
