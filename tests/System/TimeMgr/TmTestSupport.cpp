// Fixtures of the time manager tests (see TmTestSupport.h).
#include "TmTestSupport.h"

#include <cstring>

#include "board/BoardRtc.h"

namespace tmtest {

// RunOnMainTask does not empty this list, so deliveries of an earlier run stay until a test clears
// them.
std::vector<Delivery> gDeliveries;

namespace {
// Carries the test body to MainTaskEntry, whose only parameter is a DWORD.
std::function<void()> g_body;

BOOL AcceptAll(WmState*, WmEvent*) { return TRUE; }
// The first entry spans all 16-bit event ids; the null entry ends the map.
WmEventMapEntry kAcceptAllMap[] = {{0x0000, 0xFFFF, AcceptAll}, {0, 0, nullptr}};

void MainTaskEntry(DWORD) {
  HEventHandler h =
      WmCreateEventHandler("TmTestEH", nullptr, kAcceptAllMap, INVALID_HOBJ, EM_EH_CREATE_START);
  WmSetCurrentEventHandler(h);
  // Handles the events of the handler's creation, so the body begins with it started.
  DrainEvents();
  harness::RunBody(g_body);
}
}  // namespace

ULONG At(int y, int mo, int d, int h, int mi, int s) {
  TmDateTime dt = {y, mo, d, h, mi, s};
  return TmDateTimeToSeconds(&dt);
}

void BootPlatform() {
  capture::Install();
  evplatform::BootEventPlatform();
  NvDispatch(DLL_CREATE, 0, 0, nullptr);
  TmDispatch(DLL_CREATE, 0, 0, nullptr);
  OemTmInstallPort();
}

void RunOnMainTask(ULONG utcNow, std::function<void()> body) {
  g_body = std::move(body);
  // The clock is set before the kernel runs, so the time manager already finds utcNow when it is
  // created.
  BoardRtcReset();
  BoardRtcSetSeconds((uint32_t)utcNow);
  RunInKernel([&] {
    BootPlatform();
    HTask t =
        OsCreateTask("Orvel", 10061, nullptr, 64 * 1024, MainTaskEntry, DID_ORVEL_BUILT_IN, 0);
    TASK_ASSERT(ASSERT_NE(t, INVALID_HOBJ));
    OsStartTask(t);
  });
}

void RecordAlarm(HAlarm hAlarm, ULONG param, BOOL bPowerOff, ULONG alarmCount) {
  gDeliveries.push_back(
      {hAlarm, param, bPowerOff, alarmCount, TmGetLocalTime() / 60, OsGetCurrentDLL()});
}

void PassMinutes(int minutes) {
  for (int i = 0; i < minutes; ++i) {
    // 60 * 1024 ticks are one minute. The alarm is polled before draining so that its events are
    // handled within the same minute.
    OsSleep(61440);
    TmProcessAlarm(0);
    DrainEvents();
  }
}

}  // namespace tmtest
