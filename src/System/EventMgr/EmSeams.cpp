// Storage of the event manager's seams towards components built above it
// (NV manager, boot manager, diagnostics manager, event printer), and the
// defaults it answers with until they install themselves. See EmSeams.h.
#include "EmSeams.h"

#include "EmInternal.h"

namespace {
EmNvGetIntFn s_nvGetInt = nullptr;
// Only the pointers are kept, so an installed seam structure must stay alive until another one, or
// null, replaces it.
const EmBootSeam* s_boot = nullptr;
const EmDiagSeam* s_diag = nullptr;
const EmPrinterSeam* s_printer = nullptr;

// Processor of the application side (BM_CPU_APP of the boot manager).
constexpr int EM_BM_CPU_APP = 2;
}  // namespace

void _EmSetNvGetInt(EmNvGetIntFn fn) { s_nvGetInt = fn; }
// A 0 may be the item's real value or mean that no reader is installed; callers cannot tell the
// two apart.
int _EmNvGetInt(int item) { return s_nvGetInt != nullptr ? s_nvGetInt(item) : 0; }

void _EmSetBootSeam(const EmBootSeam* seam) { s_boot = seam; }
HEventHandler _EmGetBootEventHandler() {
  // A seam may leave members null; each is then answered as if the whole seam were absent.
  if (s_boot == nullptr || s_boot->getBootEventHandler == nullptr) return INVALID_HOBJ;
  return s_boot->getBootEventHandler();
}

void _EmSetDiagSeam(const EmDiagSeam* seam) {
  // Installing null removes the seam and registers nothing. Each non-null installation hands over
  // the timer printer again.
  s_diag = seam;
  if (seam != nullptr && seam->setRsrcPrinter != nullptr)
    seam->setRsrcPrinter(EM_DIAG_RSRC_TIMER, _WmPrintTimerInfo);
}
void _EmSetPrinterSeam(const EmPrinterSeam* seam) { s_printer = seam; }

void __WmReportEhfStart(const WmEvent* pEvent, const void* function) {
  if (s_printer != nullptr && s_printer->reportEhfStart != nullptr)
    s_printer->reportEhfStart(pEvent, function);
}
void __WmReportEhfEnd(UINT16 id, const void* function) {
  if (s_printer != nullptr && s_printer->reportEhfEnd != nullptr)
    s_printer->reportEhfEnd(id, function);
}
void _WmReportProcessEventEnd(UINT16 id) {
  if (s_printer != nullptr && s_printer->reportProcessEventEnd != nullptr)
    s_printer->reportProcessEventEnd(id);
}

void __WmDumpRsrcAllocByEventHandler(HEventHandler h) {
  if (s_diag != nullptr && s_diag->dumpRsrcAllocByEventHandler != nullptr)
    s_diag->dumpRsrcAllocByEventHandler(h, 0);
}
// WmWaitEvent resumes the watchdog only after TRUE, so the FALSE default also spares it the resume
// call.
BOOL __WmPauseWatchdog() {
  if (s_diag == nullptr || s_diag->pauseWatchdog == nullptr) return FALSE;
  return s_diag->pauseWatchdog();
}
void __WmKickWatchdog() {
  if (s_diag != nullptr && s_diag->kickWatchdog != nullptr) s_diag->kickWatchdog();
}
void __WmResumeWatchdog() {
  if (s_diag != nullptr && s_diag->resumeWatchdog != nullptr) s_diag->resumeWatchdog();
}

void __WmBmSetPowerSaveTimeout(int seconds, const char* file, int line) {
  if (s_boot != nullptr && s_boot->setPowerSaveTimeout != nullptr)
    s_boot->setPowerSaveTimeout(EM_BM_CPU_APP, seconds, file, line);
}
void __WmBmWakeIfAsleep() {
  // Both members are checked before either is used: without setAwake, the answer of isAwake could
  // not be acted on.
  if (s_boot == nullptr || s_boot->isAwake == nullptr || s_boot->setAwake == nullptr) return;
  if (!s_boot->isAwake(EM_BM_CPU_APP)) s_boot->setAwake(EM_BM_CPU_APP);
}
