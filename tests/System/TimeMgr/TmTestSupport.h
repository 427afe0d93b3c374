// Shared fixtures of the time manager tests: booting the system base, the
// OS layer, the event manager, the NV manager, the time manager and its port
// inside the host kernel; a platform task whose body is a lambda; an alarm
// callback that records every delivery; and the event loop step that polls
// the one-shot alarm and processes what arrived.
#pragma once

#include <functional>
#include <vector>

#include "Capture.h"
#include "EventMgr.h"
#include "EventPlatform.h"
#include "Harness.h"
#include "NvMgr.h"
#include "OemTimeMgr.h"
#include "OsAL.h"
#include "TimeMgr.h"

namespace tmtest {

// Seconds from 1900 of a calendar date and time (through the time manager).
ULONG At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0);

// Boots everything up to the time manager and installs the port. The board
// clock starts at `utcNow` before the kernel runs.
void BootPlatform();

// Runs `body` in a platform task "Orvel" that owns a started event handler,
// after setting the board clock to utcNow. The run must end normally with
// the body returned (see Harness.h).
void RunOnMainTask(ULONG utcNow, std::function<void()> body);

struct Delivery {
  HAlarm hAlarm;
  ULONG param;
  BOOL bPowerOff;
  ULONG alarmCount;
  ULONG localMinute;  // when the callback ran
  DID did;            // the caller module while it ran
};
extern std::vector<Delivery> gDeliveries;
void RecordAlarm(HAlarm hAlarm, ULONG param, BOOL bPowerOff, ULONG alarmCount);

// Processes every event the calling task has now (EventPlatform.h).
using evplatform::DrainEvents;
// Sleeps `minutes` of virtual time one minute at a time, polling the
// one-shot alarm and processing events after each minute.
void PassMinutes(int minutes);

}  // namespace tmtest
