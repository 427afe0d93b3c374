// Shared set-up of the input devices' tests (InputTestSupport.h).
#include "InputTestSupport.h"

#include <cstdio>
#include <cstring>

#include "BootMgr.h"
#include "DevBootMgrPort.h"
#include "DevFlip.h"
#include "DevKeypad.h"
#include "DevLCDCursor.h"
#include "DevPhoneStatus.h"
#include "DevTouch.h"
#include "MemMgr.h"
#include "NvItemIds.h"
#include "NvMgr.h"
#include "board/BoardGpio.h"
#include "board/BoardInput.h"
#include "board/BoardKeypad.h"
#include "board/BoardTouch.h"
#include "panel/Panel.h"

namespace inputtest {

namespace {

std::function<void()> g_body;
std::vector<WmEvent>* g_trace;
std::vector<UINT32>* g_traceMs;
bool s_ackMoves = true;
BYTE s_orvelStack[64 * 1024];
BYTE s_pointUiStack[32 * 1024];

void OrvelEntry(DWORD) { harness::RunBody(g_body); }

BOOL AnyModuleHasNoOwnData(DID, ULONG* pSb) {
  *pSb = 0;
  return TRUE;
}

bool Traced(const WmEvent& e) {
  const UINT16 t = e.any.type;
  if (t == EV_KEY_PRESSED || t == EV_KEY_RELEASED || t == EV_KEY_LONGPRESSED ||
      t == EV_KEY_DOUBLEPRESSED)
    return true;
  if (t >= EV_TOUCH_IND && t <= EV_TOUCH_INNERBOUND_MOVE && t != EV_KEY_DOUBLEPRESSED) return true;
  if (t != EV_NOTIFY) return false;
  switch (e.notify.nType) {
    case EM_NOTIFY_SLIDE_UP:
    case EM_NOTIFY_SLIDE_DOWN:
    case EM_NOTIFY_HOLD_KEY_LOCK:
    case EM_NOTIFY_HOLD_KEY_UNLOCK:
    case EM_NOTIFY_MODE_SWITCH_CHANGED:
    case EM_NOTIFY_CAMERA_MODE_KEY_PRESSED:
    case FLIP_ROTATED:
    case EM_NOTIFY_GO_ASLEEP:
    case EM_NOTIFY_AWAKE:
      return true;
    default:
      return false;
  }
}

// The window core's key slot: records what reaches it and lets it pass;
// takes each move as the window manager does.
BOOL RecordBroker(WmEvent* pEvent, BOOL* /*pbFiltered*/, BOOL* /*pbResult*/) {
  if (g_trace != nullptr && Traced(*pEvent)) {
    g_trace->push_back(*pEvent);
    g_traceMs->push_back(SysGetTick());
  }
  if (s_ackMoves && pEvent->any.type == EV_TOUCH_MOVE) DevPointPadSetMoveCount(-1);
  return TRUE;
}

const char* TouchName(UINT16 t) {
  switch (t) {
    case EV_TOUCH_IND:
      return "EV_TOUCH_IND";
    case EV_TOUCH_PRESSED:
      return "EV_TOUCH_PRESSED";
    case EV_TOUCH_LONGPRESSED:
      return "EV_TOUCH_LONGPRESSED";
    case EV_TOUCH_DB_PRESSED:
      return "EV_TOUCH_DB_PRESSED";
    case EV_TOUCH_RELEASED:
      return "EV_TOUCH_RELEASED";
    case EV_TOUCH_MOVE:
      return "EV_TOUCH_MOVE";
    case EV_TOUCH_HALF_LONGPRESSED:
      return "EV_TOUCH_HALF_LONGPRESSED";
    case EV_TOUCH_UI_ACTIVATED:
      return "EV_TOUCH_UI_ACTIVATED";
    default:
      return "EV_TOUCH_OTHER";
  }
}

std::string NotifyText(const WmNotifyEvent& n) {
  switch (n.nType) {
    case EM_NOTIFY_SLIDE_UP:
      return "SLIDE_UP";
    case EM_NOTIFY_SLIDE_DOWN:
      return "SLIDE_DOWN";
    case EM_NOTIFY_HOLD_KEY_LOCK:
      return "HOLD_KEY_LOCK";
    case EM_NOTIFY_HOLD_KEY_UNLOCK:
      return "HOLD_KEY_UNLOCK";
    case EM_NOTIFY_MODE_SWITCH_CHANGED:
      return "MODE_SWITCH " + std::to_string(n.param1);
    case EM_NOTIFY_CAMERA_MODE_KEY_PRESSED:
      return "CAMERA_MODE_KEY";
    case FLIP_ROTATED:
      return "FLIP_ROTATED " + std::to_string(n.param1);
    case EM_NOTIFY_GO_ASLEEP:
      return "GO_ASLEEP";
    case EM_NOTIFY_AWAKE:
      return "AWAKE";
    default:
      return std::to_string(n.nType);
  }
}

std::string Line(UINT32 ms, const WmEvent& e) {
  std::string out = std::to_string(ms) + " ";
  const UINT16 t = e.any.type;
  if (t == EV_NOTIFY) return out + "EV_NOTIFY " + NotifyText(e.notify);
  if (t == EV_KEY_PRESSED || t == EV_KEY_RELEASED || t == EV_KEY_LONGPRESSED ||
      t == EV_KEY_DOUBLEPRESSED) {
    const char* name = t == EV_KEY_PRESSED       ? "EV_KEY_PRESSED"
                       : t == EV_KEY_RELEASED    ? "EV_KEY_RELEASED"
                       : t == EV_KEY_LONGPRESSED ? "EV_KEY_LONGPRESSED"
                                                 : "EV_KEY_DOUBLEPRESSED";
    return out + name + " " + KeypadGetKeyCodeString(e.key.keyCode);
  }
  const WmTouchEvent& k = e.touch;
  char text[160];
  std::snprintf(text, sizeof text, "%s (%d,%d)", TouchName(t), k.rectX, k.rectY);
  out += text;
  if (k.bMoved) out += " moved";
  if (k.bLongPress) out += " long";
  if (k.bHalfLongPress) out += " halflong";
  if (k.bDbPress) out += " double";
  if (k.bFlick) out += " flick";
  return out;
}

}  // namespace

KnStopReason RunOrvel(std::function<void()> body) {
  return RunOrvel(KN_STOP_IDLE, std::move(body));
}

KnStopReason RunOrvel(KnStopReason expected, std::function<void()> body) {
  g_body = std::move(body);
  return RunInKernel(expected, [] {
    capture::Install();
    capture::SetReportPolicy(capture::ReportPolicy::Return);
    SysDispatch(DLL_CREATE, 0, 0, nullptr);
    TASK_ASSERT(ASSERT_TRUE(
        OsDispatch(DLL_CREATE, 0, 0, reinterpret_cast<void*>(&_WmSendTimerEventCallback))));
    __OsSetOsInitilized();
    TASK_ASSERT(ASSERT_TRUE(MemDispatch(DLL_CREATE, 0, 0, nullptr)));
    TASK_ASSERT(ASSERT_TRUE(EmDispatch(DLL_CREATE, 0, 0, nullptr)));
    _SysSetDllSbResolver(AnyModuleHasNoOwnData);
    HTask t = OsCreateTask("Orvel", 10061, s_orvelStack, sizeof(s_orvelStack), OrvelEntry,
                           DID_ORVEL_BUILT_IN, 0);
    TASK_ASSERT(ASSERT_NE(t, INVALID_HOBJ));
    OsStartTask(t);
  });
}

void StartDevices(const Setup& setup) {
  // The devices' lines are part of what the tests read.
  _SysSetDebugLevel(SYS_DEBUG_LEVEL_MIDDLE);
  for (int mid : {MID_KEYPAD, MID_FLIP, MID_EXCEPTION})
    gSysDebugConfig.diagnoseInfo[mid].debugCases = 0xFFFF;
  _NvTestOverrideInt(NV_SI_PHONE_SLEEP, setup.sleepSeconds);
  _NvTestOverrideInt(BM_NV_PHONE_DIM, setup.dimSeconds);
  _NvTestOverrideInt(NV_SI_LCD_CONTRAST, 8);
  _NvBindEventManager();  // the event manager reads the same items
  PanelReset();
  BoardKeypadReset();
  BoardTouchReset();
  BoardGpioReset();

  TASK_ASSERT(ASSERT_TRUE(PhsDispatch(DLL_CREATE, 0, 0, nullptr)));
  SysSetModuleStatus(MID_PHONESTATUS, SYS_MODULE_STATUS_INITIALIZED);
  TASK_ASSERT(ASSERT_TRUE(FlipDispatch(DLL_CREATE, 0, 0, nullptr)));
  TASK_ASSERT(ASSERT_TRUE(OemLcdInit()));
  TASK_ASSERT(ASSERT_TRUE(LcdDispatch(DLL_CREATE, 0, 0, nullptr)));
  TASK_ASSERT(ASSERT_TRUE(KeyDispatch(DLL_CREATE, 0, 0, nullptr)));
  SysSetModuleStatus(MID_NVMGR, SYS_MODULE_STATUS_INITIALIZED);  // the NV items are loaded
  if (setup.phoneShell) SysSetModuleStatus(MID_PSH, SYS_MODULE_STATUS_INITIALIZED);
  _DevInstallBootMgrPort();

  // The boot manager, as the main task starts it. No DLL manager runs here:
  // the start cannot execute the idle application and says so.
  _OsStartSoftTimerDriver();
  if (setup.bootManager) {
    capture::ExpectReports(ASSERTION_CHECK, "DllExecute(did)");
    TASK_ASSERT(ASSERT_TRUE(BmDispatch(DLL_CREATE, 0, 0, nullptr)));
    TASK_ASSERT(ASSERT_TRUE(BmDispatch(DLL_START, 0, 0, nullptr)));
  }

  if (g_trace == nullptr) {
    g_trace = new std::vector<WmEvent>();
    g_traceMs = new std::vector<UINT32>();
  }
  ClearTrace();
  TASK_ASSERT(ASSERT_TRUE(WmSetEventBroker(EBP_WM_KEY, RecordBroker)));

  if (setup.touch) {
    // The widget library's start: the cursor first, then the touch device,
    // once "PointUI" runs.
    CursorSetEnable(TRUE);
    HTask p = OsCreateTask(POINT_UI_TASK_NAME, POINT_UI_TASK_PRIORITY, s_pointUiStack,
                           sizeof(s_pointUiStack), PointUiTask, DID_ORVEL_BUILT_IN, 0);
    TASK_ASSERT(ASSERT_NE(p, INVALID_HOBJ));
    OsStartTask(p);
    TASK_ASSERT(ASSERT_TRUE(DevTouchInit()));
  }
  PumpFor(0);
  harness::MarkHeapBaseline();
}

void AcknowledgeMoves(bool on) { s_ackMoves = on; }

void Script(const std::string& text) {
  std::vector<BoardInputStep> steps;
  std::string why;
  TASK_ASSERT(ASSERT_TRUE(BoardInputParse(text, &steps, &why)) << why);
  BoardInputStart(steps);
}

void PumpFor(UINT32 ms) {
  const UINT32 end = SysGetTick() + ms;
  WmEvent ev;
  for (;;) {
    const INT32 left = (INT32)(end - SysGetTick());
    const ULONG ticks = left > 0 ? (ULONG)left * 1024 / 1000 + 1 : 0;
    if (WmReceiveEvent(ticks, &ev, nullptr)) {
      WmProcessEvent(&ev);
      continue;
    }
    if (left <= 0) return;
  }
}

void PumpUntil(UINT32 ms) {
  const INT32 left = (INT32)(ms - SysGetTick());
  PumpFor(left > 0 ? (UINT32)left : 0);
}

std::vector<std::string> Trace() {
  std::vector<std::string> out;
  if (g_trace == nullptr) return out;
  for (size_t i = 0; i < g_trace->size(); ++i) out.push_back(Line((*g_traceMs)[i], (*g_trace)[i]));
  return out;
}

void ClearTrace() {
  if (g_trace == nullptr) return;
  g_trace->clear();
  g_traceMs->clear();
}

std::vector<std::string> TraceOf(const std::string& event) {
  std::vector<std::string> out;
  for (const std::string& l : Trace())
    if (l.find(" " + event + " ") != std::string::npos) out.push_back(l);
  return out;
}

std::vector<WmEvent> TracedEvents() {
  return g_trace != nullptr ? *g_trace : std::vector<WmEvent>();
}

std::vector<std::string> KeypadLines() {
  std::vector<std::string> out;
  for (const auto& l : capture::DebugLines())
    if (l.module == MID_KEYPAD || l.module == MID_EXCEPTION || l.module == MID_FLIP)
      out.push_back(l.message);
  return out;
}

bool Logged(const std::string& line) {
  for (const std::string& l : KeypadLines())
    if (l == line) return true;
  return false;
}

}  // namespace inputtest
