// Kit tasks over kernel tasks (ChipKit.h): creation with the kit's priority
// as the kernel priority, sleep, and the look-up of the calling kit task.
//
// Each kit task keeps a small record (name, entry, the stack size asked for)
// in a registry keyed by its kernel task; records of ended tasks are
// dropped as new tasks are made.
//
// Relies on the host kernel.
#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "KitInternal.h"

struct KitTask {
  KnTask* kn = nullptr;
  TEntry_t entry = nullptr;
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

void KitTaskEntry(unsigned long /*argc*/, void* argv) { static_cast<KitTask*>(argv)->entry(); }

// Drops the records of tasks that have ended (or belong to an earlier run).
void PruneLocked() {
  std::vector<KitTask*>& all = Tasks();
  auto end = std::remove_if(all.begin(), all.end(), [](KitTask* t) {
    if (KnTaskGetState(t->kn) != KN_TASK_TERMINATED) return false;
    delete t;
    return true;
  });
  all.erase(end, all.end());
}

}  // namespace

Task_t OSTASK_CreateDebug(TEntry_t entry, const char* name, TPriority_t priority, UInt32 stackSize,
                          const char* /*file*/, int /*line*/) {
  if (entry == nullptr || priority < 0 || priority > 255) return nullptr;
  KitTask* t = new KitTask;
  t->entry = entry;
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

size_t KitLiveTasks() {
  std::lock_guard<std::mutex> lk(gTaskLock);
  size_t n = 0;
  for (KitTask* t : Tasks())
    if (KnTaskGetState(t->kn) != KN_TASK_TERMINATED) ++n;
  return n;
}
