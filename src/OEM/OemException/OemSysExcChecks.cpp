// Checks and small services of the exception porting layer: the per-task
// last error, the buffer checks of the bounded memory functions, the stack
// check, task names, the debug level, the log output and the raising of an
// exception from a porting-layer check.
//
// Addresses are target addresses; a buffer or stack that is host memory of
// its own (a host task's stack, the program's static data) is not in any
// of the target ranges, so the stack check also accepts every host stack
// registered with the system base. Relies on the system base, the OS layer
// and the host board's log output.
#include <cstdio>
#include <cstring>

#include "OemSysException.h"
#include "OsAL.h"
#include "SysHostRange.h"
#include "board/Board.h"
#include "cpu/CpuModel.h"
#include "kernel/Kernel.h"

namespace {

constexpr UINT32 EXC = MID_EXCEPTION;
constexpr int kLastErrorWords = OS_TASK_COUNT_MAX + 1;  // one per task slot, and room

UINT32 errnos[kLastErrorWords];
UINT32 errno_ex = 0;

// The word of the calling context: a platform task in a task mode (user,
// system or supervisor) has its own; anything else shares one.
UINT32* LastErrorWord() {
  const UINT32 mode = CpuReadCpsr() & CPU_PSR_MODE_MASK;
  const BOOL bTaskMode = mode == CPU_MODE_USR || mode == CPU_MODE_SYS || mode == CPU_MODE_SVC;
  const HTask h = KnInInterrupt() ? INVALID_HOBJ : OsGetCurrentTask();
  if (bTaskMode && h >= 0 && h < kLastErrorWords) return &errnos[h];
  return &errno_ex;
}

bool InSourceRange(ULONG b) {
  return (b > 0x80000000ul && b < 0x8FFFFFFFul) || (b >= 0xEFB00000ul && b < 0xFA400000ul) ||
         (b >= 0x0D000000ul && b < 0x0F000000ul) || (b >= 0x0A000000ul && b < 0x0A400000ul);
}

bool InDestRange(ULONG b) {
  return (b >= 0x80000000ul && b < 0x8FFFFFFFul) || (b >= 0x0D000000ul && b < 0x0F000000ul) ||
         (b >= 0x0A000000ul && b < 0x0A400000ul);
}

const char kSourceRange[] =
    "((0x80000000 < buf) && (buf < 0x8FFFFFFF)) || ((0xEFB00000 <= buf) && (buf < 0xFA400000)) || "
    "((0x0D000000 <= buf) && (buf < 0x0F000000)) || ((0x0A000000 <= buf) && (buf < 0x0A400000))";
const char kDestRange[] =
    "((0x80000000 <= buf) && (buf < 0x8FFFFFFF)) || ((0x0D000000 <= buf) && (buf < 0x0F000000)) "
    "|| ((0x0A000000 <= buf) && (buf < 0x0A400000))";
const char kStackRange[] =
    "((0x83100000 <= sp) && (sp < 0x83300000)) || ((0x81700000 <= sp) && (sp <= 0x819FFFFF)) || "
    "((0x81C00000 <= sp) && (sp < 0x82800000)) || ((0x83900000 <= sp) && (sp < 0x87D00000))";

BOOL Refuse(const char* what, ULONG buf, const char* func, const char* file, int line,
            const char* range) {
  if (file != nullptr)
    _SysSaveAssertMsg("%s: invalid %s buffer(0x%lx). It is called at \"%s\":%d\n",
                      func != nullptr ? func : "", what, buf, file, line);
  else if (std::strcmp(what, "source") == 0)
    _SysSaveAssertMsg("%s: invalid source buffer(0x%lx)\n", func != nullptr ? func : "", buf);
  else
    _SysSaveAssertMsg("%s: invalid destination buffer(0x%lx). \n", func != nullptr ? func : "",
                      buf);
  _SysAssertReport(ASSERTION_ASSERT, "ASSERTION_ASSERT", range, file != nullptr ? file : __FILE__,
                   file != nullptr ? line : __LINE__);
  return FALSE;
}

}  // namespace

void OemSysSetLastError(UINT32 err) { *LastErrorWord() = err; }
UINT32 OemSysGetLastError() { return *LastErrorWord(); }

BOOL OemSysBufferValidCheckEx(ULONG buf, const char* func, const char* file, int line) {
  return InSourceRange(buf) ? TRUE : Refuse("source", buf, func, file, line, kSourceRange);
}
BOOL OemSysSrcBufferValidCheckEx(ULONG buf, const char* func, const char* file, int line) {
  return OemSysBufferValidCheckEx(buf, func, file, line);
}
BOOL OemSysDestBufferValidCheckEx(ULONG buf, const char* func, const char* file, int line) {
  return InDestRange(buf) ? TRUE : Refuse("destination", buf, func, file, line, kDestRange);
}

BOOL OemSysStackValidCheck(const char* taskName, ULONG sp) {
  if ((sp >= 0x83100000ul && sp < 0x83300000ul) || (sp >= 0x81700000ul && sp <= 0x819FFFFFul) ||
      (sp >= 0x81C00000ul && sp < 0x82800000ul) || (sp >= 0x83900000ul && sp < 0x87D00000ul))
    return TRUE;
  if (_SysIsHostStackAddr((uintptr_t)sp)) return TRUE;
  _SysSaveAssertMsg("OemSysStackValidCheck : invalid stack address.(0x%lx). It is %s stack.\n", sp,
                    taskName != nullptr ? taskName : "");
  _SysAssertReport(ASSERTION_ASSERT, "ASSERTION_ASSERT", kStackRange, __FILE__, __LINE__);
  return FALSE;
}

const char* OemSysGetCurrentTaskName() {
  const char* name = OsGetCurrentTaskName();
  return name != nullptr ? name : "";
}
const char* OemSysGetCurrentErrorTaskName() { return OemSysGetCurrentTaskName(); }
BOOL OemIsDebugLevelLow() { return _SysGetDebugLevel() == SYS_DEBUG_LEVEL_LOW; }
BOOL OemTasksAreLocked() { return FALSE; }
void OemSysDebugPrintString(const char* text) {
  if (text != nullptr) BoardUartWrite(text);
}
void OemSysDebug(const char* text) { SysDebugPrintf(EXC, "%s\n", text != nullptr ? text : ""); }

void OemSysRaiseException(const char* message) {
  if (_SysIsExceptionState()) OemSysHWResetEx(message);
  _SysSaveAssertMsg("%s", message != nullptr ? message : "");
  _SysAssertReport(ASSERTION_ASSERT, "ASSERTION_ASSERT", "0", __FILE__, __LINE__);
}

void OemSysDebugPrintStringRB(const char* /*text*/) {}
void OemSysTracePrintString(const char* /*text*/) {}
void OemSysGetMgsTimeStamp() {}
void OemSysShowOverflowedTasks() {}
void OemSysAriseErrorFatal() {
  for (;;) OemSysBSDelay(OEM_SYS_RESET_DELAY_TURNS);
}
void OemSysKillTarget() {
  for (;;) OemSysBSDelay(OEM_SYS_RESET_DELAY_TURNS);
}

void OemCheckEndian(UINT8* buf, int size) {
  if (buf == nullptr || (size != 2 && size != 4)) return;
  for (int i = 0; i < size / 2; ++i) {
    const UINT8 t = buf[i];
    buf[i] = buf[size - 1 - i];
    buf[size - 1 - i] = t;
  }
}

UINT32 OemGetBit(UINT32 data, int pos) { return pos >= 0 && pos < 32 ? (data >> pos) & 1 : 0; }
