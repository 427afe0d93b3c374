// Fixtures of the boot manager and watchdog tests: booting the system base,
// the OS layer and the event manager in the host kernel, running a body as
// the platform task "Orvel", pumping its events for a stretch of virtual
// time, a recording main handler of an application group, an in-memory file
// seam for the power-off record, and a device seam whose answers a test sets.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "BootMgr.h"
#include "Capture.h"
#include "Harness.h"

namespace bmtest {

// Boots the lower platform and runs `body` as the platform task "Orvel"
// (priority 10061). The run must end normally: the body returns, or ends
// the run with Finish() (the body's event loop would run on). With
// `expected`, the run must stop for that reason (see Harness.h).
KnStopReason RunOrvel(std::function<void()> body);
KnStopReason RunOrvel(KnStopReason expected, std::function<void()> body);
// Ends the body and the run from a test body (harness::EndRun).
[[noreturn]] void Finish();

// Starts the soft timers, creates and starts the boot manager, and processes
// its start.
void StartBootMgr();
// Receives and processes events on the calling task for `ms` of virtual time.
void PumpFor(UINT32 ms);

// The main handler of an application group "Idle": records what it gets.
struct AppRecorder {
  std::vector<WmEvent> events;
  std::vector<WmEvent> Notifies(UINT16 nType) const;
};
HEventHandler CreateAppGroup(AppRecorder* rec);

// Device answers a test can change; installed by InstallDevice().
struct FakeDevice {
  BOOL flipOpen = TRUE;
  BOOL keyLocked = FALSE;
  BOOL keyHeld = FALSE;
  BOOL touched = FALSE;
  BOOL lowBattery = FALSE;
  int battLevel = 80;
  UINT32 bootStatus = 0;
  UINT32 animationEndsAt = 0;  // boot bit 2 (animation) reads set until this tick (ms)
};
extern FakeDevice gDevice;
void InstallDevice();

// The file manager as the power-off record sees it.
struct MemFile {
  std::vector<UINT8> data;
};
extern std::map<std::string, MemFile> gFiles;
extern std::vector<std::pair<std::string, UINT32>> gOpens;  // path, mode
void InstallFiles();

// What the keypad driver does on a key press: a new full-brightness period,
// a wake-up when asleep, then the key event for the focused handler.
void PressKey(HEventHandler dest, UINT16 keyCode);

std::vector<std::string> BootMgrLines();  // messages of MID_BOOTMGR, in order

}  // namespace bmtest
