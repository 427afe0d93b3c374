// The debug print: filter by module and case bits, the line prefix, the
// routing to the debug UART, the print-to-file callback, the debug message
// file ring, the recent-message ring, the screen buffer and the request
// broker; the production-silent and the exception-time prints; the debug
// and trace levels and the print's switches.
//
// Relies on the OS and event seams for the task, module and event context,
// on the kernel port for interrupt context and the tick, on the board for the
// debug UART and the retained level word, and on the debug formatter
// (AcDebugVsnprintf), which needs no heap. All buffers are static.
#include <cstdio>
#include <cstring>

#include "AcPrintf.h"
#include "OemBoard.h"
#include "OemKernel.h"
#include "SysBase.h"
#include "SysDebugInternal.h"
#include "SysTestHooks.h"

const char* gpFileName = nullptr;
int gLineNum = 0;

namespace {

// ---- Switches and state ----
UINT32 gExceptionState;
UINT32 gExceptionCount;
UINT32 gLowLog;
UINT32 gToFile;
int gDebugFileHandle = -1;
UINT32 gRecentToRequestBroker;
SysOutput gOutput = SYS_DEBUG_OUTPUT_UART;
SysTraceCallback gTraceCallback;
SysFatalDebugCallback gFatalCallback;
SysSaveDebugInfoCallback gSaveDebugInfoCallback;
SysDebugPrintToFileCallback gPrintToFileCallback;
SysDebugFileWriteFn gFileWrite;
SysDebugFileRewindFn gFileRewind;
SysDebugLineObserver gLineObserver;

char* gSBuffer;
UINT32 gSBufferSize;
int gSBufferWidth;

UINT32 gLineCounter = 1;
UINT32 gSilentLineCounter = 1;
UINT32 gTraceLineCounter = 1;
UINT32 gFatalLineCounter = 1;

// ---- Buffers ----
struct BufferSet {
  char prefix[DEBUG_CODE_SIZE_MAX];
  char line[DEBUG_LINE_SIZE_MAX];
};
BufferSet gSets[SYS_DEBUG_BUFFER_SET_COUNT];
UINT32 gSetInUse[SYS_DEBUG_BUFFER_SET_COUNT];
BufferSet gSilentSet;

char gRecentRing[SYS_RECENT_RING_SIZE];
char* gRecentPos = gRecentRing;

char gFileBuffers[2][SYS_DEBUG_FILE_BUFFER_SIZE];
UINT32 gFileFill[2];
int gFileActive;
UINT32 gFilePosition;

char gFatalMessage[DEBUG_MESSAGE_SIZE_MAX];
char gFatalLine[DEBUG_LINE_SIZE_MAX];
char gFatalPrefix[DEBUG_CODE_SIZE_MAX];

bool InKernel() { return OemKernelIsRunning(); }

// The global critical section: the OS layer's once it exists, interrupt
// masking of the kernel before that.
struct CriticalSection {
  UINT8 cs = 0;
  int mask = 0;
  bool viaOs = false;
  bool viaKernel = false;
  CriticalSection() {
    const SysOsSeam* os = _SysGetOsSeam();
    if (os != nullptr && os->enterCriticalSection != nullptr &&
        os->leaveCriticalSection != nullptr) {
      os->enterCriticalSection(&cs);
      viaOs = true;
    } else if (InKernel()) {
      mask = OemKernelDisableInterrupts();
      viaKernel = true;
    }
  }
  ~CriticalSection() {
    if (viaOs) {
      _SysGetOsSeam()->leaveCriticalSection(&cs);
    } else if (viaKernel) {
      OemKernelRestoreInterrupts(mask);
    }
  }
};

// Porting-layer outputs.
void OemSysDebugPrintString(const char* text) { OemBoardUartWrite(text); }
void OemSysDebugPrintStringRB(const char* /*text*/) {}  // no request broker on this board
BOOL OemTasksAreLocked() { return FALSE; }
BOOL OemSysIsMassProduction() { return FALSE; }

UINT32 LevelWord() { return OemBoardGetRetainedWord(OEM_BOARD_RETAINED_DEBUG_LEVEL); }

bool TaskContext() { return !OemKernelInInterrupt(); }

// Filter of the normal print; true when the line passes.
bool Passes(UINT32 code) {
  int level = static_cast<int>(LevelWord() & 0xFF);
  if (!(level > 0 || gLowLog || gExceptionState)) return false;
  if (gLowLog && !gExceptionState) return false;
  UINT32 module = code & 0x3FF;
  bool exceptionLine = module == MID_EXCEPTION && gExceptionState;
  if (module != SYS_DEBUG_ALL_MODULES && !exceptionLine) {
    if (module >= static_cast<UINT32>(SYS_MODULE_RECORD_COUNT)) return false;
    INT32 cases = gSysDebugConfig.diagnoseInfo[module].debugCases;
    if (cases == 0) return false;
    UINT32 mask = code >> 16;
    if (mask != 0 && (mask & static_cast<UINT32>(cases)) == 0) return false;
  }
  if (!gExceptionState && OemTasksAreLocked()) return false;
  if (gExceptionState && module != MID_EXCEPTION) return false;
  return true;
}

void AppendRecent(const char* line) {
  size_t len = std::strlen(line);
  if (len >= static_cast<size_t>(SYS_RECENT_RING_SIZE)) return;
  char* end = gRecentRing + SYS_RECENT_RING_SIZE;
  if (gRecentPos < gRecentRing || gRecentPos >= end) {
    gRecentPos = gRecentRing;
    return;
  }
  if (static_cast<size_t>(end - gRecentPos) < len + 1) {
    std::memset(gRecentPos, 0, static_cast<size_t>(end - gRecentPos));
    gRecentPos = gRecentRing;
  }
  std::memcpy(gRecentPos, line, len + 1);
  gRecentPos += len;
  if (gRecentPos == end - 1) gRecentPos = gRecentRing;
}

void AppendFile(const char* line) {
  if ((LevelWord() & 0xFF) == 0) return;
  UINT32 len = static_cast<UINT32>(std::strlen(line));
  if (len > SYS_DEBUG_FILE_BUFFER_SIZE) len = SYS_DEBUG_FILE_BUFFER_SIZE;
  int a = gFileActive;
  if (gFileFill[a] + len <= SYS_DEBUG_FILE_BUFFER_SIZE) {
    std::memcpy(gFileBuffers[a] + gFileFill[a], line, len);
    gFileFill[a] += len;
    return;
  }
  if (gFilePosition + gFileFill[a] >= SYS_DEBUG_FILE_RING_SIZE) {
    if (gFileRewind != nullptr) gFileRewind(gDebugFileHandle);
    gFilePosition = 0;
  }
  gFileBuffers[a][SYS_DEBUG_FILE_BUFFER_SIZE - 1] = '\n';
  if (gFileWrite != nullptr)
    gFileWrite(gDebugFileHandle, gFileBuffers[a], SYS_DEBUG_FILE_BUFFER_SIZE);
  gFilePosition += gFileFill[a];
  int b = 1 - a;
  std::memset(gFileBuffers[b], 0, SYS_DEBUG_FILE_BUFFER_SIZE);
  std::memcpy(gFileBuffers[b], line, len);
  gFileFill[b] = len;
  gFileActive = b;
}

// Appends text to the screen buffer, wrapped at its width. Text that would
// pass the buffer's size is dropped.
void AppendScreen(const char* text) {
  if (gSBuffer == nullptr || text == nullptr || text[0] == '\0' || gSBufferWidth == 0) return;
  size_t used = strnlen(gSBuffer, gSBufferSize);
  auto put = [&](const char* p, size_t n) {
    for (size_t i = 0; i < n; ++i) {
      if (used + 1 >= gSBufferSize) return;
      gSBuffer[used++] = p[i] == '\t' ? ' ' : p[i];
    }
    gSBuffer[used] = '\0';
  };
  if (gSBufferWidth < 0) {
    put(text, std::strlen(text));
    return;
  }
  size_t w = static_cast<size_t>(gSBufferWidth);
  const char* p = text;
  while (*p) {
    const char* nl = std::strchr(p, '\n');
    if (nl != nullptr) {
      size_t n = static_cast<size_t>(nl - p);
      if (n <= w) {
        put(p, n + 1);
        p = nl + 1;
      } else {
        put(p, w);
        put("\n", 1);
        p += w;
      }
    } else {
      size_t n = std::strlen(p);
      while (n > w) {
        put(p, w);
        put("\n", 1);
        p += w;
        n -= w;
      }
      put(p, n);
      p += n;
    }
  }
}

struct PrintKind {
  bool secure;  // the production-silent print: own set, no broker, no file buffers
};

void Compose(UINT32 code, const char* format, va_list ap, PrintKind kind) {
  bool taskCtx = TaskContext();
  BufferSet* set = nullptr;
  int setIndex = -1;
  if (kind.secure) {
    set = &gSilentSet;
  } else {
    CriticalSection cs;
    for (int i = 0; i < SYS_DEBUG_BUFFER_SET_COUNT; ++i) {
      if (gSetInUse[i] == 0) {
        gSetInUse[i] = 1;
        setIndex = i;
        break;
      }
    }
    // A fifth print in progress at once finds no set and drops its line.
    if (setIndex < 0) return;
    set = &gSets[setIndex];
  }

  int group = -1;
  int handler = -1;
  UINT32 eventId = 0;
  if (taskCtx) {
    const SysEventSeam* ev = _SysGetEventSeam();
    if (ev != nullptr) {
      if (ev->getCurrentGroup) group = ev->getCurrentGroup();
      if (ev->getCurrentHandler) handler = ev->getCurrentHandler();
      if (ev->getCurrentEventId) eventId = ev->getCurrentEventId();
    }
  }
  HTask task = -1;
  int module = -1;
  bool readTask = (gOutput == SYS_DEBUG_OUTPUT_FILE && gToFile) ||
                  (gOutput != SYS_DEBUG_OUTPUT_FILE && taskCtx);
  if (readTask) {
    const SysOsSeam* os = _SysGetOsSeam();
    task = (os != nullptr && os->getCurrentTask != nullptr) ? os->getCurrentTask() : -1;
    module = _SysGetCurrentDLL();
  }

  UINT32 t1 = SysGetTick();
  UINT32 t2 = SysGetTick();
  unsigned seconds = static_cast<UINT16>(t1 / 1000);
  unsigned millis = t2 % 1000;
  UINT32& counter = kind.secure ? gSilentLineCounter : gLineCounter;
  unsigned number = counter % 10000;
  ++counter;

  UINT32 mid = code & 0x3FF;
  const char* name = "ALL";
  if (mid != SYS_DEBUG_ALL_MODULES && mid < static_cast<UINT32>(SYS_MODULE_RECORD_COUNT)) {
    const char* full = gSysDebugConfig.diagnoseInfo[mid].szCompName;
    name = std::strlen(full) >= 4 ? full + 4 : "";
  }
  if (task != -1) {
    std::snprintf(set->prefix, sizeof set->prefix,
                  "%04u %03u.%03u %01d.%03X.%02d.%02d:%04X %-10s> ", number, seconds, millis, task,
                  static_cast<unsigned>(module) & 0xFFF, group, handler, eventId, name);
  } else {
    std::snprintf(set->prefix, sizeof set->prefix, "%04u %03u.%03u -1.%03X.-1.-1:%04X %-10s> ",
                  number, seconds, millis, static_cast<unsigned>(module) & 0xFFF, eventId, name);
  }
  set->prefix[DEBUG_CODE_SIZE_MAX - 1] = '\0';

  size_t plen = std::strlen(set->prefix);
  std::memcpy(set->line, set->prefix, plen + 1);
  AcDebugVsnprintf(set->line + plen, DEBUG_LINE_SIZE_MAX - plen, format, ap);
  // A message without a final line feed gets one when it fits (line and
  // line feed within 1223 bytes); an over-long line is cut below.
  size_t total = std::strlen(set->line);
  if ((total == plen || set->line[total - 1] != '\n') && total + 1 <= DEBUG_LINE_SIZE_MAX - 1) {
    set->line[total] = '\n';
    set->line[total + 1] = '\0';
  }
  set->line[DEBUG_LINE_SIZE_MAX - 2] = '\n';
  set->line[DEBUG_LINE_SIZE_MAX - 1] = '\0';
  const char* message = set->line + plen;

  if (gLineObserver != nullptr) {
    SysDebugLineInfo info{code, static_cast<int>(mid), set->line, message};
    gLineObserver(&info);
  }

  bool uart = gOutput == SYS_DEBUG_OUTPUT_UART || gOutput == SYS_DEBUG_OUTPUT_UART_AND_FILE;
  bool file = gOutput == SYS_DEBUG_OUTPUT_FILE || gOutput == SYS_DEBUG_OUTPUT_UART_AND_FILE;
  if (!kind.secure && gOutput == SYS_DEBUG_OUTPUT_REQUESTBROKER)
    OemSysDebugPrintStringRB(set->line);
  if (uart) OemSysDebugPrintString(set->prefix);
  if (file && gPrintToFileCallback != nullptr) gPrintToFileCallback(message);
  if (!kind.secure && gOutput == SYS_DEBUG_OUTPUT_FILE && gToFile) AppendFile(set->line);
  if (uart) OemSysDebugPrintString(message);
  if ((LevelWord() & 0xFF) > 0 &&
      (gOutput == SYS_DEBUG_OUTPUT_UART || (gOutput == SYS_DEBUG_OUTPUT_FILE && gToFile)) &&
      !gExceptionState && !gRecentToRequestBroker) {
    AppendRecent(set->line);
  }
  if (gOutput == SYS_DEBUG_OUTPUT_SBUFFER && gSBuffer != nullptr) AppendScreen(message);

  if (setIndex >= 0) {
    CriticalSection cs;
    gSetInUse[setIndex] = 0;
  }
}

}  // namespace

// ---- Prints ----

void SysDebugVPrintf(UINT32 code, const char* format, va_list ap) {
  if (!Passes(code)) return;
  if (format == nullptr) return;
  Compose(code, format, ap, PrintKind{false});
}

void SysDebugPrintf(UINT32 code, const char* format, ...) {
  if (!Passes(code)) return;
  va_list ap;
  va_start(ap, format);
  SysDebugVPrintf(code, format, ap);
  va_end(ap);
}

void SysSecureDebugPrintf(UINT32 code, const char* format, ...) {
  if (OemSysIsMassProduction()) return;
  if (!Passes(code) || format == nullptr) return;
  va_list ap;
  va_start(ap, format);
  Compose(code, format, ap, PrintKind{true});
  va_end(ap);
}

void SysTracePrintf(UINT32 /*code*/, const char* /*format*/) { (void)gTraceLineCounter; }

BOOL _SysIsDebugEnabled(UINT32 code) { return Passes(code) ? TRUE : FALSE; }

void SysFatalDebugPrintf(const char* format, ...) {
  if (format == nullptr) return;
  UINT32 t1 = SysGetTick();
  UINT32 t2 = SysGetTick();
  int group = -1;
  int handler = -1;
  UINT32 eventId = 0;
  // An exception is handled in abort or interrupt mode; the event manager's
  // current group, handler and event are still those of the code it stopped,
  // which is what the report wants to show.
  const SysEventSeam* ev = _SysGetEventSeam();
  if (ev != nullptr) {
    if (ev->getCurrentGroup) group = ev->getCurrentGroup();
    if (ev->getCurrentHandler) handler = ev->getCurrentHandler();
    if (ev->getCurrentEventId) eventId = ev->getCurrentEventId();
  }
  int overflowCheck = std::snprintf(
      gFatalPrefix, sizeof gFatalPrefix, "M%04u %03u.%03u --.--.%02d.%02d:%04X EXCEPTION > ",
      gFatalLineCounter++, static_cast<unsigned>(static_cast<UINT16>(t1 / 1000)), t2 % 1000, group,
      handler, eventId);
  ASSERT(overflowCheck < DEBUG_CODE_SIZE_MAX);
  va_list ap;
  va_start(ap, format);
  AcDebugVsnprintf(gFatalMessage, sizeof gFatalMessage, format, ap);
  va_end(ap);
  gFatalMessage[DEBUG_MESSAGE_SIZE_MAX - 1] = '\0';
  std::snprintf(gFatalLine, sizeof gFatalLine, "%s%s", gFatalPrefix, gFatalMessage);
  if (gLineObserver != nullptr) {
    SysDebugLineInfo info{0, MID_EXCEPTION, gFatalLine, gFatalMessage};
    gLineObserver(&info);
  }
  OemSysDebugPrintString(gFatalLine);
  if (gFatalCallback != nullptr) gFatalCallback(gFatalLine);
}

void _SysReplayRecentRing(const char* ring, UINT32 size, UINT32 pos,
                          void (*out)(const char* text, void* ctx), void* ctx) {
  if (ring == nullptr || out == nullptr || size == 0 || size > SYS_RECENT_RING_SIZE || pos >= size)
    return;
  const char* end = ring + size;
  // Older text lies after the write position (up to the ring's end).
  const char* after = ring + pos + 1;
  if (after < end && *after == '\0') ++after;
  static char chunk[SYS_RECENT_RING_SIZE + 1];
  // The older region may hold several lines separated by the zero bytes of
  // the copies; replay every non-empty piece in order.
  for (const char* p = after; p < end;) {
    size_t n = strnlen(p, static_cast<size_t>(end - p));
    if (n > 0) {
      std::memcpy(chunk, p, n);
      chunk[n] = '\0';
      out(chunk, ctx);
    }
    p += n + 1;
  }
  if (pos > 0) {
    std::memcpy(chunk, ring, pos);
    chunk[pos] = '\0';
    // The newest text ends at the first zero before the write position.
    if (chunk[0] != '\0') out(chunk, ctx);
  }
}

void SysPrintRecentDebugMessage(BOOL bToFile) {
  char* pos = gRecentPos;
  if (pos < gRecentRing || pos >= gRecentRing + SYS_RECENT_RING_SIZE) return;
  _SysReplayRecentRing(
      gRecentRing, SYS_RECENT_RING_SIZE, static_cast<UINT32>(pos - gRecentRing),
      [](const char* text, void* ctx) {
        if (*static_cast<BOOL*>(ctx)) {
          if (gPrintToFileCallback != nullptr) gPrintToFileCallback(text);
        } else {
          OemSysDebugPrintString(text);
        }
      },
      &bToFile);
}

void SysDebuStringRequestBroker(char* text) {
  if (text != nullptr) OemSysDebugPrintStringRB(text);
}

// ---- Levels and switches ----

UINT32 _SysGetDebugLevelWord() { return LevelWord(); }

void _SysSetDebugLevel(int level) {
  UINT32 w = (LevelWord() & ~0xFFu) | (static_cast<UINT32>(level) & 0xFF);
  OemBoardSetRetainedWord(OEM_BOARD_RETAINED_DEBUG_LEVEL, w);
}

int _SysGetDebugLevel() { return static_cast<int>(LevelWord() & 0xFF); }

const char* _SysGetStrDebugLevel() {
  switch (_SysGetDebugLevel()) {
    case SYS_DEBUG_LEVEL_LOW:
      return "Low";
    case SYS_DEBUG_LEVEL_MIDDLE:
      return "Middle";
    case SYS_DEBUG_LEVEL_HIGH:
      return "High";
    default:
      return nullptr;
  }
}

void _SysSetTraceLevel(int level) {
  UINT32 w = (LevelWord() & ~0xFF00u) | (static_cast<UINT32>(level) & 0xFF00);
  OemBoardSetRetainedWord(OEM_BOARD_RETAINED_DEBUG_LEVEL, w);
  INT16 cases = -1;
  if (level == SYS_TRACE_LEVEL_MIDDLE || level == SYS_TRACE_LEVEL_HIGH) {
    cases = 255;
  } else if (level == SYS_TRACE_LEVEL_LOW) {
    cases = 0;
  }
  if (cases < 0) return;
  for (auto& d : gSysDebugConfig.diagnoseInfo) d.traceCases = cases;
}

int _SysGetTraceLevel() { return static_cast<int>(LevelWord() & 0xFF00); }

void _SysSetDebugOutput(SysOutput output) { gOutput = output; }
SysOutput _SysGetDebugOutput() { return gOutput; }
void _SysSetTraceCallback(SysTraceCallback cb) { gTraceCallback = cb; }
void _SysSetFatalDebugCallback(SysFatalDebugCallback cb) { gFatalCallback = cb; }
void _SysSetSaveDebugInfoCallback(SysSaveDebugInfoCallback cb) { gSaveDebugInfoCallback = cb; }
SysSaveDebugInfoCallback _SysGetSaveDebugInfoCallback() { return gSaveDebugInfoCallback; }
void _SysSetDebugPrintToFileCallback(SysDebugPrintToFileCallback cb) { gPrintToFileCallback = cb; }
void _SysSetDebugLineObserver(SysDebugLineObserver observer) { gLineObserver = observer; }

void __SysSetDebugSBufferEx(char* buffer, UINT32 size, int charsPerLine) {
  gSBuffer = buffer;
  gSBufferSize = size;
  gSBufferWidth = charsPerLine;
}

void __SysSetDebugSBuffer(char* buffer, int charsPerLine) {
  __SysSetDebugSBufferEx(buffer, SYS_DEBUG_SBUFFER_SIZE, charsPerLine);
}

void _SysSetLowLogSwitch(BOOL on) { gLowLog = on ? 1 : 0; }
BOOL _SysIsLowLogOn() { return gLowLog != 0; }
void _SysSetDebugToFile(BOOL on, int fileHandle) {
  gToFile = on ? 1 : 0;
  gDebugFileHandle = fileHandle;
}
void _SysSetRecentToRequestBroker(BOOL on) { gRecentToRequestBroker = on ? 1 : 0; }
void _SysSetDebugFileIo(SysDebugFileWriteFn write, SysDebugFileRewindFn rewind) {
  gFileWrite = write;
  gFileRewind = rewind;
}

void _SysSetExceptionState(BOOL on) { gExceptionState = on ? 1 : 0; }
BOOL _SysIsExceptionState() { return gExceptionState != 0; }
UINT32 _SysGetExceptionCount() { return gExceptionCount; }
UINT32 _SysEnterException() {
  gExceptionState = 1;
  return ++gExceptionCount;
}

// ---- Buffer address checks ----
// Host memory has no fixed data regions; what can be told apart is a NULL
// or zero-page address, which is refused as the target refuses an address
// outside its data regions.
namespace {
BOOL CheckAddress(const void* buffer, const char* funcName, const char* file, int line,
                  const char* what) {
  if (reinterpret_cast<ULONG>(buffer) >= 0x1000) return TRUE;
  if (file != nullptr) {
    _SysSaveAssertMsg("%s: invalid %s buffer(0x%lx). It is called at \"%s\":%d\n",
                      funcName ? funcName : "", what, reinterpret_cast<ULONG>(buffer), file, line);
  } else {
    _SysSaveAssertMsg("%s: invalid %s buffer(0x%lx)\n", funcName ? funcName : "", what,
                      reinterpret_cast<ULONG>(buffer));
  }
  _SysAssertReport(ASSERTION_ASSERT, "ASSERTION_ASSERT", "(ULONG)buf >= HOST_DATA_START",
                   file ? file : __FILE__, file ? line : __LINE__);
  return FALSE;
}
}  // namespace

BOOL SysBufferValidCheckEx(const void* buffer, const char* funcName, const char* file, int line) {
  return CheckAddress(buffer, funcName, file, line, "source");
}
BOOL SysSrcBufferValidCheckEx(const void* buffer, const char* funcName, const char* file,
                              int line) {
  return CheckAddress(buffer, funcName, file, line, "source");
}
BOOL SysDestBufferValidCheckEx(const void* buffer, const char* funcName, const char* file,
                               int line) {
  return CheckAddress(buffer, funcName, file, line, "destination");
}

void _SysAppendDebugSBuffer(const char* text) { AppendScreen(text); }
