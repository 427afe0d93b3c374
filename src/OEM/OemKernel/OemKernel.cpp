// The kernel port (OemKernel.h) over the host kernel: each call is one
// kernel call, or two for the questions about where the caller runs.
//
// Relies on the host kernel.
#include "OemKernel.h"

#include <kernel/Kernel.h>

static_assert(OEM_KERNEL_TICKS_PER_SECOND == KN_TICKS_PER_SECOND, "the port counts kernel ticks");
static_assert(OEM_EVENT_NO_WAIT == KN_NO_SUSPEND && OEM_EVENT_WAIT_FOREVER == KN_SUSPEND,
              "event waits take the kernel's time-outs as they stand");

namespace {
KnEventGroup* Group(OemEventGroup group) { return reinterpret_cast<KnEventGroup*>(group); }
}  // namespace

uint32_t OemKernelGetTicks() { return KnGetTicks(); }

bool OemKernelInTask() { return KnCurrentTask() != nullptr; }
bool OemKernelInInterrupt() { return KnInInterrupt(); }
bool OemKernelIsRunning() { return KnCurrentTask() != nullptr || KnInInterrupt(); }

int OemKernelDisableInterrupts() { return KnDisableInterrupts(); }
void OemKernelRestoreInterrupts(int previous) { KnRestoreInterrupts(previous); }
bool OemKernelChangePreemption(bool on) { return KnChangePreemption(on); }
void OemKernelStopOnFault(const char* why) { KnStop(KN_STOP_FAULT, why); }

void OemKernelSetIdleWait(bool idle) {
  KnTask* self = KnCurrentTask();
  if (self != nullptr) KnSetTaskParkedIdle(self, idle);
}

void OemKernelBusyWait(uint32_t ms) { KnBurn(ms); }

OemEventGroup OemKernelCreateEventGroup(const char* name) {
  return reinterpret_cast<OemEventGroup>(KnCreateEventGroup(name));
}

void OemKernelDeleteEventGroup(OemEventGroup group) {
  if (group != nullptr) KnDeleteEventGroup(Group(group));
}

bool OemKernelSetEvents(OemEventGroup group, uint32_t flags) {
  return group != nullptr && KnSetEvents(Group(group), flags, KN_OR) == KN_SUCCESS;
}

bool OemKernelWaitEvents(OemEventGroup group, uint32_t flags, uint32_t timeout) {
  if (group == nullptr) return false;
  uint32_t actual = 0;
  return KnRetrieveEvents(Group(group), flags, KN_OR_CONSUME, &actual, timeout) == KN_SUCCESS;
}
