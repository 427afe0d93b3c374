// Crash state and the crash entry of the system base: the porting layer's
// crash port, the exception flag and count, the modem-CPU flag, the
// background colour, the upload-without-screen marker, the register dump
// request, the callbacks handed to the porting layer at creation, and
// __SysShowDebugInfo with its six steps in fast-interrupt mode; the two
// message screens and the information screen.
//
// Relies on the debug print (exception state and count live there), the OS
// seam (mutexes off) and the crash port; everything after the freeze runs
// with nothing else running beside it, so nothing here locks.
#include <cstring>

#include "SysCrashInternal.h"
#include "SysDebugInternal.h"

namespace {

const SysCrashPort* gPort = nullptr;
BOOL gSubCpuException = FALSE;
BOOL gExtractingCSI = FALSE;
UINT32 gFatalBgColor = SYS_FATAL_BG_COLOR_BLUE;
UINT32 gUploadWithoutScreen = 0;

constexpr UINT32 EXC = MID_EXCEPTION;

void Kick() {
  if (gPort != nullptr && gPort->kickWatchdog != nullptr) gPort->kickWatchdog();
}

// Steps 1 to 6 of the crash entry, run in fast-interrupt mode.
void ShowInFiqMode(void* arg) {
  const char* title = static_cast<const char*>(arg);
  const SysCrashPort* p = gPort;
  // 1. The paging buffer's memory and the colour of the failing processor.
  if (p != nullptr && p->openPagingBuffer != nullptr) p->openPagingBuffer();
  if (_SysIsSubCPUExceptionState()) {
    if (p != nullptr && p->receiveSubCpuDebugInfo != nullptr) p->receiveSubCpuDebugInfo(0);
    _SysSetFatalBgColor(SYS_FATAL_BG_COLOR_GREEN);
  } else {
    _SysSetFatalBgColor(SYS_FATAL_BG_COLOR_BLUE);
  }
  Kick();
  // 2. The screen and the display.
  __SysSetupBlueScreen();
  if (p != nullptr && p->turnOnLcd != nullptr) p->turnOnLcd();
  Kick();
  // 3. The report.
  __SysShowBlueScreen(title);
  Kick();
  // 4. The debug information file and the dump information.
  SysSaveDebugInfoCallback save = _SysGetSaveDebugInfoCallback();
  if (p != nullptr && p->callSaveDebugInfo != nullptr && save != nullptr)
    p->callSaveDebugInfo(save, title);
  if (p != nullptr && p->adspDump != nullptr) p->adspDump(1);
  Kick();
  // 5. The user pages through the report.
  if (gUploadWithoutScreen != SYS_UPLOAD_WITHOUT_SCREEN_MARKER) __SysRunKeyLoop();
  Kick();
  // 6. The report again, without head and tail.
  SysDebugPrintf(EXC, "It exited from blue screen");
  gSysBlueScreen.pHead = nullptr;
  gSysBlueScreen.pTail = nullptr;
  gSysBlueScreen.bCapture = FALSE;
  __SysUpdateBlueScreen();
}

// A screen of one red message with no head or tail.
void ShowMessage(const char* text) {
  if (!__SysIsScreenAvailable()) return;
  __SysSetupBlueScreen();
  if (gPort != nullptr && gPort->turnOnLcd != nullptr) gPort->turnOnLcd();
  SysBlueScreen& s = gSysBlueScreen;
  std::strncpy(s.content, text, sizeof s.content - 1);
  s.content[sizeof s.content - 1] = '\0';
  s.pHead = nullptr;
  s.pTail = nullptr;
  __SysTakeContent();
  s.contentColor = SYS_FATAL_TAIL_COLOR;
  __SysUpdateBlueScreen();
}

}  // namespace

void _SysSetCrashPort(const SysCrashPort* port) { gPort = port; }
const SysCrashPort* _SysGetCrashPort() { return gPort; }

void __SysSetExceptionState() { _SysEnterException(); }
UINT32 __SysGetExceptionCount() { return _SysGetExceptionCount(); }
void __SysSetSubCPUExceptionState() { gSubCpuException = TRUE; }
BOOL _SysIsSubCPUExceptionState() { return gSubCpuException || _SysIsSubCpuFailed(); }
void __SysSetExtractingCSIContext(BOOL b) { gExtractingCSI = b ? TRUE : FALSE; }
BOOL _SysGetExtractingCSIContext() { return gExtractingCSI; }
void _SysSetFatalBgColor(UINT32 color) { gFatalBgColor = color & 0xFFFFFF; }
UINT32 _SysGetFatalBgColor() { return gFatalBgColor; }
void _SysSetUploadWithoutScreenMarker(UINT32 marker) { gUploadWithoutScreen = marker; }

void __SysRegisterDebugCallback() {
  if (gPort != nullptr && gPort->registerDebugCallbacks != nullptr)
    gPort->registerDebugCallbacks(__SysSetExceptionState, __SysGetExceptionCount,
                                  __SysShowDebugInfo);
}

void SysDumpRegister() {
  if (gPort != nullptr && gPort->dumpRegister != nullptr)
    gPort->dumpRegister(__builtin_return_address(0));
}

BOOL __SysIsScreenAvailable() {
  return _SysGetDebugLevel() != SYS_DEBUG_LEVEL_LOW || _SysIsLowLogOn();
}

int __SysShowDebugInfo(const char* title) {
  const SysCrashPort* p = gPort;
  if (p != nullptr && p->freeze != nullptr) p->freeze();
  const SysOsSeam* os = _SysGetOsSeam();
  if (os != nullptr && os->disableAllMutex != nullptr) os->disableAllMutex();
  __SysSetExceptionState();
  // The porting layer keeps the first exception's registers; a second
  // exception keeps both register states and resets there.
  BOOL bGoOn = (p != nullptr && p->exceptionCountCheck != nullptr)
                   ? p->exceptionCountCheck()
                   : (_SysGetExceptionCount() == 1 ? TRUE : FALSE);
  if (!bGoOn || !__SysIsScreenAvailable()) return 0;
  char* arg = const_cast<char*>(title != nullptr ? title : "");
  if (p != nullptr && p->executeInFiqMode != nullptr)
    p->executeInFiqMode(ShowInFiqMode, arg);
  else
    ShowInFiqMode(arg);
  return 0;
}

void __SysShowDoubleFaultMessage() {
  ShowMessage(
      "\n\n\n\n\n\n\n Can't make blue screen\n due to memory crash.\n Please press * \n to "
      "download ramdump.");
}

void __SysShowWatingtMessage() {
  ShowMessage("\n\n\n\n\n\n\n Waiting for a while ....\n It is analyzing \n exception state");
}
