// Shared set-up of the device tests: the platform the devices run on (system
// base, OS layer with the main test task, platform heap, event manager), a
// recorder of the EV_NOTIFY broadcasts that reach the main handler of a
// group, and a RAM volume with "/Debug" for the history files.
//
// Relies on the test harness and capture, the platform task set-up, the
// event manager and the file manager.
#pragma once

#include <vector>

#include "Capture.h"
#include "EventMgr.h"
#include "EventPlatform.h"
#include "Harness.h"

namespace devtest {

// System base, OS layer, "TestMain", platform heap and event manager; the
// heap blocks these keep are marked as the baseline of the heap check.
void BootDevicePlatform();

// Every EV_NOTIFY that reached the recorder, in order.
struct NotifyTrace {
  std::vector<WmNotifyEvent> events;
  // "nType:param1" of each event, for compact comparisons.
  std::vector<std::string> Codes() const;
};

// Makes the calling task the main handler of a new group that records the
// EV_NOTIFY events it is sent into `trace`.
void ListenAsMainHandler(NotifyTrace* trace);

// Makes the calling task the handler named `name` (no group), recording
// the EV_NOTIFY events it is sent into `trace`.
void ListenByName(const char* name, NotifyTrace* trace);

// Adds a second handler to that group, recording into `trace` too; a
// broadcast to every group's main handler must not reach it.
void AddRecordingMember(NotifyTrace* trace);

// Processes every event the calling task has queued; returns how many
// (EventPlatform.h).
using evplatform::DrainEvents;

// Creates the file manager, mounts a RAM volume at "/", makes "/Debug" and
// marks the file manager initialised.
void MountRamVolumeWithDebugFolder();

// Makes the file manager refuse card I/O control (its start-up flag not
// set yet), so storage indications of the card are refused.
void RefuseCardIo();

}  // namespace devtest
