// Kit tasks over kernel tasks (ChipKit.h, KitTaskCtl.h): creation with the
// kit's priority as the kernel priority, entries with or without an
// argument, destruction from outside, sleep, the look-up of the calling kit
// task and the task profile.
//
// Each kit task keeps a small record (name, entry, the stack size asked for)
// in a registry keyed by its kernel task; records of ended tasks are
// dropped as new tasks are made, and a destroyed task's record at once.
//
// Relies on the host kernel.
#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "KitInternal.h"
#include "chipkit/KitSerial.h"
#include "chipkit/KitTaskCtl.h"

struct KitTask {
  KnTask* kn = nullptr;
  TEntry_t entry = nullptr;
  TArgEntry_t argEntry = nullptr;
  void* arg = nullptr;
  std::string name;
  TPriority_t priority = 0;
  UInt32 stackSize = 0;
};

namespace {

std::mutex gTaskLock;
// Plain heap-held registry: nothing runs at static construction.
std::vector<KitTask*>* gTasks;

std::vector<KitTask*>& Tasks() {
  if (gTasks == nullptr) gTasks = new std::vector<KitTask*>();
  return *gTasks;
}

// Profile stretch: start tick and whether it runs.
KnTick gProfileStart = 0;
KnTick gProfileEnd = 0;
bool gProfileRunning = false;

void KitTaskEntry(unsigned long /*argc*/, void* argv) {
  KitTask* t = static_cast<KitTask*>(argv);
  if (t->argEntry != nullptr) {
    t->argEntry(t->arg);
  } else {
    t->entry();
  }
}

// Drops the records of tasks that have ended (or belong to an earlier run),
// with their kernel tasks: an ended kit task leaves no live object behind.
void PruneLocked() {
  std::vector<KitTask*>& all = Tasks();
  auto end = std::remove_if(all.begin(), all.end(), [](KitTask* t) {
    if (KnTaskGetState(t->kn) != KN_TASK_TERMINATED) return false;
    if (t->kn != KnCurrentTask()) KnDeleteTask(t->kn);  // fails quietly for an earlier run's
    delete t;
    return true;
  });
  all.erase(end, all.end());
}

}  // namespace

namespace {

Task_t CreateTask(TEntry_t entry, TArgEntry_t argEntry, void* arg, const char* name,
                  TPriority_t priority, UInt32 stackSize) {
  if ((entry == nullptr && argEntry == nullptr) || priority < 0 || priority > 255) return nullptr;
  KitTask* t = new KitTask;
  t->entry = entry;
  t->argEntry = argEntry;
  t->arg = arg;
  t->name = name != nullptr ? name : "";
  t->priority = priority;
  t->stackSize = stackSize;
  t->kn = KnCreateTask(t->name.c_str(), KitTaskEntry, 0, t, stackSize, priority);
  if (t->kn == nullptr) {
    delete t;
    return nullptr;
  }
  {
    std::lock_guard<std::mutex> lk(gTaskLock);
    PruneLocked();
    Tasks().push_back(t);
  }
  KnResumeTask(t->kn);  // a higher-priority task runs at once
  return t;
}

}  // namespace

Task_t OSTASK_CreateDebug(TEntry_t entry, const char* name, TPriority_t priority, UInt32 stackSize,
                          const char* /*file*/, int /*line*/) {
  if (entry == nullptr) return nullptr;
  return CreateTask(entry, nullptr, nullptr, name, priority, stackSize);
}

Task_t OSTASK_CreateWithArgDebug(TArgEntry_t entry, void* arg, const char* name,
                                 TPriority_t priority, UInt32 stackSize, const char* /*file*/,
                                 int /*line*/) {
  if (entry == nullptr) return nullptr;
  return CreateTask(nullptr, entry, arg, name, priority, stackSize);
}

OSStatus_t OSTASK_DestroyDebug(Task_t task, const char* /*file*/, int /*line*/) {
  if (task == nullptr) return OSSTATUS_FAILURE;
  KnTask* kn = nullptr;
  bool self = false;
  {
    std::lock_guard<std::mutex> lk(gTaskLock);
    std::vector<KitTask*>& all = Tasks();
    auto it = std::find(all.begin(), all.end(), task);
    if (it == all.end()) return OSSTATUS_FAILURE;
    kn = task->kn;
    self = !KnInInterrupt() && kn == KnCurrentTask();
    if (!self) {
      all.erase(it);
      delete task;
    }
  }
  // A task ending itself cannot delete its own kernel task: it stays
  // terminated, and its record goes with the next prune.
  if (self) KnTerminateTask(kn);  // does not return
  KnTerminateTask(kn);
  kit::OrphanWaitersOf(kn);
  kit::ReleaseMutexesOf(kn);
  KnDeleteTask(kn);
  return OSSTATUS_SUCCESS;
}

void OSTASK_Sleep(Ticks_t ticks) { KnSleep(ticks); }

bool OSTASK_ChangePreemption(bool on) { return KnChangePreemption(on); }

Task_t OSTASK_GetCurrentTask() {
  KnTask* self = KnInInterrupt() ? nullptr : KnCurrentTask();
  if (self == nullptr) return nullptr;
  std::lock_guard<std::mutex> lk(gTaskLock);
  for (KitTask* t : Tasks())
    if (t->kn == self) return t;
  return nullptr;
}

const char* OSTASK_GetName(Task_t task) { return task != nullptr ? task->name.c_str() : ""; }
TPriority_t OSTASK_GetPriority(Task_t task) { return task != nullptr ? task->priority : -1; }
UInt32 OSTASK_GetStackSize(Task_t task) { return task != nullptr ? task->stackSize : 0; }
KnTask* OSTASK_GetKernelTask(Task_t task) { return task != nullptr ? task->kn : nullptr; }

void OSTASK_ProfileReset() {
  gProfileStart = KnGetTicks();
  gProfileRunning = true;
}

void OSTASK_ProfileStop() {
  if (!gProfileRunning) return;
  gProfileEnd = KnGetTicks();
  gProfileRunning = false;
}

bool OSTASK_ProfileRunning() { return gProfileRunning; }

void OSTASK_ProfileLog() {
  KnTick end = gProfileRunning ? KnGetTicks() : gProfileEnd;
  SERIAL_TracePrintf("task profile: %u ticks\r\n", static_cast<unsigned>(end - gProfileStart));
  std::vector<std::string> lines;
  {
    std::lock_guard<std::mutex> lk(gTaskLock);
    for (KitTask* t : Tasks()) {
      KnTaskState st = KnTaskGetState(t->kn);
      if (st == KN_TASK_TERMINATED) continue;
      lines.push_back("task " + t->name + " prio " + std::to_string(t->priority) + " state " +
                      std::to_string(static_cast<int>(st)) + "\r\n");
    }
  }
  for (const std::string& l : lines) SERIAL_TraceOutput(l.c_str());
}

size_t KitLiveTasks() {
  std::lock_guard<std::mutex> lk(gTaskLock);
  size_t n = 0;
  for (KitTask* t : Tasks())
    if (KnTaskGetState(t->kn) != KN_TASK_TERMINATED) ++n;
  return n;
}
