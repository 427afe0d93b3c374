// The kernel port (OemKernel.h) over the host kernel: each call is one
// kernel call, or two for the questions about where the caller runs and
// for ending a task from outside.
//
// Relies on the host kernel.
#include "OemKernel.h"

#include <type_traits>

#include "kernel/Kernel.h"
#include "kernel/KnMemory.h"

// Forwards the port's calls to the host kernel, converting handles on the way in and out and
// reducing status codes to true or false. The assertions here pin what passes through
// untranslated: tick rate, time-out values and routine types. The port keeps no state of its own,
// so an object lives exactly as long as the kernel's. Event-group calls and task deletion handle a
// null handle here, while the other handle calls forward what they get.
static_assert(OEM_KERNEL_TICKS_PER_SECOND == KN_TICKS_PER_SECOND, "the port counts kernel ticks");
static_assert(OEM_KERNEL_NO_WAIT == KN_NO_SUSPEND && OEM_KERNEL_WAIT_FOREVER == KN_SUSPEND,
              "waits take the kernel's time-outs as they stand");
static_assert(std::is_same_v<OemTaskEntry, KnTaskEntry> &&
                  std::is_same_v<OemTimerRoutine, KnTimerRoutine>,
              "task entries and timer routines are handed to the kernel as they stand");

namespace {
// A port handle is the kernel object's own address under an opaque type, so there is no wrapper to
// free, and a null from a refused creation stays null.
KnEventGroup* Group(OemEventGroup group) { return reinterpret_cast<KnEventGroup*>(group); }
KnTask* Task(OemTask task) { return reinterpret_cast<KnTask*>(task); }
KnSemaphore* Semaphore(OemSemaphore semaphore) { return reinterpret_cast<KnSemaphore*>(semaphore); }
KnTimer* Timer(OemTimer timer) { return reinterpret_cast<KnTimer*>(timer); }
}  // namespace

// Subtract unsigned to survive the wrap: from 0xFFFFFFF0 to 0x10 is 0x20, or 32 ticks (31.25 ms).
uint32_t OemKernelGetTicks() { return KnGetTicks(); }
uint64_t OemKernelGetTicks64() { return KnGetTicks64(); }

bool OemKernelInTask() { return KnCurrentTask() != nullptr; }
bool OemKernelInInterrupt() { return KnInInterrupt(); }
bool OemKernelIsRunning() { return KnCurrentTask() != nullptr || KnInInterrupt(); }

int OemKernelDisableInterrupts() { return KnDisableInterrupts(); }
void OemKernelRestoreInterrupts(int previous) { KnRestoreInterrupts(previous); }
bool OemKernelChangePreemption(bool on) { return KnChangePreemption(on); }
// Declared noreturn in the header, so KnStop must not come back.
void OemKernelStopOnFault(const char* why) { KnStop(KN_STOP_FAULT, why); }

void OemKernelSetIdleWait(bool idle) {
  KnTask* self = KnCurrentTask();
  // Outside a task there is nothing to mark. The mark stays on the task until a call with false.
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
  // KN_OR adds the flags to those already raised instead of replacing them.
  return group != nullptr && KnSetEvents(Group(group), flags, KN_OR) == KN_SUCCESS;
}

bool OemKernelWaitEvents(OemEventGroup group, uint32_t flags, uint32_t timeout) {
  if (group == nullptr) return false;
  // The kernel reports which flags came, but the value is dropped. A caller waiting for 0x5 learns
  // only that 0x1, 0x4 or both arrived.
  uint32_t actual = 0;
  return KnRetrieveEvents(Group(group), flags, KN_OR_CONSUME, &actual, timeout) == KN_SUCCESS;
}

OemTask OemKernelCreateTask(const char* name, OemTaskEntry entry, unsigned long arg, void* data,
                            size_t stackSize, int priority) {
  return reinterpret_cast<OemTask>(KnCreateTask(name, entry, arg, data, stackSize, priority));
}

bool OemKernelResetTask(OemTask task, OemTaskEntry entry, unsigned long arg, void* data) {
  return KnResetTask(Task(task), entry, arg, data) == KN_SUCCESS;
}

// Created and reset tasks both wait for this resume, so a reset alone does not run the new entry.
bool OemKernelStartTask(OemTask task) { return KnResumeTask(Task(task)) == KN_SUCCESS; }

void OemKernelDeleteTask(OemTask task) {
  if (task == nullptr) return;
  // Termination comes first so that the delete gets a task that has stopped. The handle must not
  // be used afterwards.
  KnTerminateTask(Task(task));
  KnDeleteTask(Task(task));
}

void OemKernelSleep(uint32_t ticks) { KnSleep(ticks); }

OemSemaphore OemKernelCreateSemaphore(const char* name, uint32_t count) {
  return reinterpret_cast<OemSemaphore>(KnCreateSemaphore(name, count));
}

bool OemKernelObtainSemaphore(OemSemaphore semaphore, uint32_t timeout) {
  return KnObtain(Semaphore(semaphore), timeout) == KN_SUCCESS;
}

bool OemKernelReleaseSemaphore(OemSemaphore semaphore) {
  return KnRelease(Semaphore(semaphore)) == KN_SUCCESS;
}

OemTimer OemKernelCreateTimer(const char* name, OemTimerRoutine routine, unsigned long id,
                              uint32_t initial, uint32_t period, bool enable) {
  return reinterpret_cast<OemTimer>(KnCreateTimer(name, routine, id, initial, period, enable));
}

// Takes no id: the new routine is called with the one given at creation.
bool OemKernelResetTimer(OemTimer timer, OemTimerRoutine routine, uint32_t initial, uint32_t period,
                         bool enable) {
  return KnResetTimer(Timer(timer), routine, initial, period, enable) == KN_SUCCESS;
}

bool OemKernelControlTimer(OemTimer timer, bool enable) {
  return KnControlTimer(Timer(timer), enable) == KN_SUCCESS;
}

// Disable the timer with OemKernelControlTimer first; on false it still exists and the handle
// stays in use.
bool OemKernelDeleteTimer(OemTimer timer) { return KnDeleteTimer(Timer(timer)) == KN_SUCCESS; }

void* OemKernelMapZeroedTable(size_t size, size_t align, const char* who) {
  return KnMapZeroedTable(size, align, who);
}
