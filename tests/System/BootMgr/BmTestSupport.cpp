// Fixtures of the boot manager and watchdog tests (see BmTestSupport.h).
#include "BmTestSupport.h"

#include <cstring>

#include "EventMgr.h"
#include "EventPlatform.h"
#include "NvMgr.h"

namespace bmtest {

namespace {
// The task entry takes only a DWORD, so the body reaches the task through this global: RunOrvel
// stores it before the kernel run starts, and OrvelEntry runs it once the task is scheduled.
std::function<void()> g_body;
void OrvelEntry(DWORD) { harness::RunBody(g_body); }

// pState is really the AppRecorder that CreateAppGroup cast to WmState*, so this handler may only
// be used with a state made that way.
BOOL RecordApp(WmState* pState, WmEvent* pEvent) {
  reinterpret_cast<AppRecorder*>(pState)->events.push_back(*pEvent);
  return TRUE;
}
WmEventMapEntry kAppMap[] = {{0x0000, 0xFFFF, RecordApp}, {0, 0, nullptr}};
WmEventHandler s_appHandler;

// The lambdas read gDevice on each call, so a test can change an answer after InstallDevice()
// without installing again.
const BmDevSeam kDevSeam = {
    [] { return gDevice.flipOpen; },
    [] { return gDevice.keyLocked; },
    [] { return (BOOL)FALSE; },
    [] { return gDevice.keyHeld; },
    [] { return gDevice.touched; },
    [] { return gDevice.lowBattery; },
    nullptr,
    nullptr,
    [] { return gDevice.battLevel; },
    [] {
      UINT32 bits = gDevice.bootStatus;
      // The signed difference keeps the comparison right when the tick counter wraps: at tick
      // 0xFFFFFFF0 with an end of 0x10 it is -32, so the bit is still set.
      if ((INT32)(SysGetTick() - gDevice.animationEndsAt) < 0) bits |= 2;
      return bits;
    },
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    [](int drive[20], int oem[20], int* pIndex) {
      // The two tables hold distinct values so that they can't be confused: slot 7 reads 7 in
      // drive and 107 in oem.
      for (int i = 0; i < 20; ++i) {
        drive[i] = i;
        oem[i] = 100 + i;
      }
      *pIndex = 7;
    },
    nullptr,
    nullptr,
};

// A file handle is an index into this list. Entries are not removed on close, so opening the same
// path again gives a new handle.
std::vector<std::string> s_handleNames;

const BmFileSeam kFileSeam = {
    [](const char* path, UINT32* pSize) -> BOOL {
      auto it = gFiles.find(path);
      if (it == gFiles.end()) return FALSE;
      *pSize = (UINT32)it->second.data.size();
      return TRUE;
    },
    [](const char* path, UINT32 mode) -> int {
      gOpens.emplace_back(path, mode);
      MemFile& f = gFiles[path];
      // The lookup above creates a missing file. Only append mode keeps earlier content; another
      // mode starts the file empty.
      if (mode != BM_FILE_APPEND) f.data.clear();
      s_handleNames.push_back(path);
      return (int)s_handleNames.size() - 1;
    },
    [](int h, const void* data, UINT32 size) -> int {
      const UINT8* p = static_cast<const UINT8*>(data);
      MemFile& f = gFiles[s_handleNames[h]];
      f.data.insert(f.data.end(), p, p + size);
      return (int)size;
    },
    [](int) -> BOOL { return TRUE; },
};
}  // namespace

FakeDevice gDevice;
std::map<std::string, MemFile> gFiles;
std::vector<std::pair<std::string, UINT32>> gOpens;

KnStopReason RunOrvel(std::function<void()> body) {
  return RunOrvel(KN_STOP_IDLE, std::move(body));
}

KnStopReason RunOrvel(KnStopReason expected, std::function<void()> body) {
  g_body = std::move(body);
  return RunInKernel(expected, [] {
    capture::Install();
    capture::SetReportPolicy(capture::ReportPolicy::Return);
    evplatform::BootEventPlatform();
    evplatform::ResolveNoOwnData();
    // Static because the task goes on using its stack after this lambda has returned.
    static BYTE stack[64 * 1024];
    HTask t = OsCreateTask("Orvel", 10061, stack, sizeof(stack), OrvelEntry, DID_ORVEL_BUILT_IN, 0);
    TASK_ASSERT(ASSERT_NE(t, INVALID_HOBJ));
    // The set-up is done: "Orvel" runs ahead of it at once, and its body
    // may end the run (Finish) before this one got back from the start.
    harness::EndBody();
    OsStartTask(t);
  });
}

void Finish() { harness::EndRun(); }

void StartBootMgr() {
  // No DLL manager runs here: the start cannot execute the idle application
  // and says so.
  capture::ExpectReports(ASSERTION_CHECK, "DllExecute(did)");
  _OsStartSoftTimerDriver();
  TASK_ASSERT(ASSERT_TRUE(BmDispatch(DLL_CREATE, 0, 0, nullptr)));
  TASK_ASSERT(ASSERT_TRUE(BmDispatch(DLL_START, 0, 0, nullptr)));
  PumpFor(0);
}

void PumpFor(UINT32 ms) {
  UINT32 end = SysGetTick() + ms;
  WmEvent ev;
  for (;;) {
    INT32 left = (INT32)(end - SysGetTick());
    // Converts milliseconds to ticks at 1024 per second, plus one so that rounding down can't cut
    // the wait short: 500 ms gives 513 ticks.
    ULONG ticks = left > 0 ? (ULONG)left * 1024 / 1000 + 1 : 0;
    if (WmReceiveEvent(ticks, &ev, nullptr)) {
      WmProcessEvent(&ev);
      continue;
    }
    // Reached only when no event came, so PumpFor(0) still handles everything already queued
    // before it returns.
    if (left <= 0) return;
  }
}

std::vector<WmEvent> AppRecorder::Notifies(UINT16 nType) const {
  std::vector<WmEvent> out;
  for (const WmEvent& e : events)
    if (e.any.type == EV_NOTIFY && e.notify.nType == nType) out.push_back(e);
  return out;
}

HEventHandler CreateAppGroup(AppRecorder* rec) {
  // There is one static handler, so a second call overwrites the first group's. The recorder is
  // held by pointer and must outlive the group.
  std::memset(&s_appHandler, 0, sizeof(s_appHandler));
  std::strcpy(s_appHandler.szName, "Idle");
  s_appHandler.pState = reinterpret_cast<WmState*>(rec);
  s_appHandler.eventMap = kAppMap;
  HEHGroup g = WmCreateEHGroup("Idle", &s_appHandler);
  return WmCreateEventHandler("Idle", reinterpret_cast<WmState*>(rec), kAppMap, g,
                              EM_EH_CREATE_START);
}

void InstallDevice() { _BmSetDevSeam(&kDevSeam); }
void InstallFiles() { _BmSetFileSeam(&kFileSeam); }

void PressKey(HEventHandler dest, UINT16 keyCode) {
  BmSetPowerSaveTimeoutEx(BM_CPU_APP, NvGetInt(BM_NV_PHONE_SLEEP), __FILE__, __LINE__);
  // Waking comes before the send, so the key event is not sent while the phone still counts as
  // asleep.
  if (!BmIsAwake(BM_CPU_APP)) BmSetAwake(BM_CPU_APP, TRUE);
  WmEvent ev;
  std::memset(&ev, 0, sizeof(ev));
  ev.key.type = EV_KEY_PRESSED;
  ev.key.hDestEventHandler = dest;
  ev.key.hDestWindow = INVALID_HOBJ;
  ev.key.keyCode = keyCode;
  WmSendEvent(&ev);
}

std::vector<std::string> BootMgrLines() {
  std::vector<std::string> out;
  for (const auto& l : capture::DebugLinesOf(MID_BOOTMGR)) out.push_back(l.message);
  return out;
}

}  // namespace bmtest
