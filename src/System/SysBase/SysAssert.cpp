// Assertion reports: the saved message, the report, the break table, the
// target stop, the modem CPU's exception notice and the fatal path.
//
// A report is formatted with the C library's bounded formatter into a
// 1024-byte buffer. While the crash screen is unavailable (debug level 0,
// low-log switch off) it only goes to the debug print with code 184. Else it
// is fatal: the system is frozen through the kernel port, every mutex disabled
// through the OS seam, the exception state set, the report copied to the
// fatal buffer and printed through the fatal print, and the board resets,
// which ends the kernel run as a reset with the report as the reason text.
// Once the exception porting layer has installed its crash port, the fatal
// path also takes the failing context's registers and shows the crash-report
// screen (SysCrash.h), which writes the debug information, before the port's
// reset.
#include <cstdio>
#include <cstdlib>

#include "AcPrintf.h"
#include "OemBoard.h"
#include "OemKernel.h"
#include "SysBase.h"
#include "SysCrash.h"
#include "SysDebugInternal.h"
#include "SysTestHooks.h"

namespace {

char gSavedAssertMsg[SYS_ASSERT_MSG_SIZE];
char gAssertReport[SYS_ASSERT_REPORT_SIZE];
char gFatalReport[SYS_ASSERT_REPORT_SIZE];
// Break table: only ASSERTION_ASSERT stops the target.
UINT32 bSkipAssertion[ASSERTION_MAX] = {0, 1, 1, 1, 1};
SysAssertObserver gAssertObserver = nullptr;
BOOL gSubCpuFailed = FALSE;

// Bounded formatting whose cut is intended (the report texts are cut at
// their buffers' size).
void FormatCut(char* buf, size_t size, const char* format, ...) SYS_PRINTF_FORMAT(3, 4);
void FormatCut(char* buf, size_t size, const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  std::vsnprintf(buf, size, format, ap);
  va_end(ap);
}

bool InKernel() { return OemKernelIsRunning(); }

// Freeze of the porting layer: no interrupt, no switch from here on.
void SysFreeze() {
  if (!InKernel()) return;
  OemKernelDisableInterrupts();
  OemKernelChangePreemption(false);
}

// The final reset. Outside a kernel run there is nothing to reset into, so
// the process ends the way a target reset would end this boot.
[[noreturn]] void SysHwReset(const char* reason) {
  if (InKernel()) OemBoardReset(reason);
  std::fprintf(stderr, "%s", reason);
  std::abort();
}

// The fatal path with the porting layer's crash services: freeze, mutexes
// off, the failing context's registers, the exception kind, the crash-report
// screen with the report as title (which also writes the debug information
// and counts the exception: a report raised while one is shown is a double
// fault, which the porting layer resets at once), then the reset.
[[noreturn]] void FatalThroughPort(const void* caller) {
  const SysCrashPort* port = _SysGetCrashPort();
  if (port->freeze != nullptr)
    port->freeze();
  else
    SysFreeze();
  const SysOsSeam* os = _SysGetOsSeam();
  if (os != nullptr && os->disableAllMutex != nullptr) os->disableAllMutex();
  if (port->dumpRegister != nullptr) port->dumpRegister(caller);
  if (port->setAssertionKind != nullptr) port->setAssertionKind();
  if (_SysGetExceptionCount() == 0)
    FormatCut(gFatalReport, sizeof gFatalReport, "%s", gAssertReport);
  SysFatalDebugPrintf("%s", gAssertReport);
  __SysShowDebugInfo(gAssertReport);
  port->hwReset(gFatalReport);
  SysHwReset(gFatalReport);  // a port whose reset returned
}

}  // namespace

const char* _SysGetSavedAssertMsg() { return gSavedAssertMsg; }
const char* _SysGetFatalReport() { return gFatalReport; }
void _SysSetAssertObserver(SysAssertObserver observer) { gAssertObserver = observer; }

void _SysSaveAssertMsg(const char* format, ...) {
  if (format == nullptr) {
    gSavedAssertMsg[0] = '\0';
    return;
  }
  char scratch[SYS_ASSERT_MSG_SIZE];
  va_list ap;
  va_start(ap, format);
  // Scratch first: a message built from the saved message itself stays right.
  std::vsnprintf(scratch, sizeof scratch, format, ap);
  va_end(ap);
  FormatCut(gSavedAssertMsg, sizeof gSavedAssertMsg, "%s", scratch);
}

void _SysAssertReport(int kind, const char* kindName, const char* expression, const char* file,
                      int line) {
  FormatCut(gAssertReport, sizeof gAssertReport, "%s:%s failed. (file %s, line %d)\n%s\n",
            kindName ? kindName : "", expression ? expression : "", file ? file : "", line,
            gSavedAssertMsg);
  BOOL fatal = _SysGetDebugLevel() != SYS_DEBUG_LEVEL_LOW || _SysIsLowLogOn();

  if (gAssertObserver != nullptr) {
    SysAssertInfo info{kind, kindName, expression,    gSavedAssertMsg,
                       file, line,     gAssertReport, fatal};
    if (gAssertObserver(&info)) return;
  }

  if (!fatal) {
    SysDebugPrintf(MID_EXCEPTION, "%s", gAssertReport);
    return;
  }

  // Fatal: nothing else runs from here on.
  if (_SysGetCrashPort() != nullptr && _SysGetCrashPort()->hwReset != nullptr)
    FatalThroughPort(__builtin_return_address(0));
  SysFreeze();
  const SysOsSeam* os = _SysGetOsSeam();
  if (os != nullptr && os->disableAllMutex != nullptr) os->disableAllMutex();
  UINT32 count = _SysEnterException();
  if (count >= 2) {
    // A fatal report while one is being handled: keep the first report and
    // reset at once, without a second crash screen.
    SysHwReset(gFatalReport);
  }
  FormatCut(gFatalReport, sizeof gFatalReport, "%s", gAssertReport);
  // Crash information: the report through the exception-time print, which
  // reaches the debug UART and the fatal-debug callback.
  SysFatalDebugPrintf("%s", gFatalReport);
  SysPrintRecentDebugMessage(FALSE);
  SysHwReset(gFatalReport);
}

void SysKillTarget() {
  // The target loops for ever for a debugger to catch; here the run stops.
  if (InKernel()) OemKernelStopOnFault("SysKillTarget");
  std::abort();
}

void _SysAssertBreakpoint(Assertion kind) {
  if (kind < ASSERTION_MAX && bSkipAssertion[kind] != 0) return;
  SysKillTarget();
}

BOOL _SysIsSubCpuFailed() { return gSubCpuFailed; }

void _SysInformSubCpuExceptionState() {
  gSubCpuFailed = TRUE;
  _SysSaveAssertMsg("Sub CPU exception occurred!");
  _SysAssertReport(ASSERTION_ASSERT, "ASSERTION_ASSERT", "0", __FILE__, __LINE__);
}
