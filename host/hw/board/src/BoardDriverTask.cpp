// The callback context of the board's input drivers (BoardDriverTask.h).
//
// Only the kernel's one running thread touches the queue: posts come from
// kernel tasks or interrupt routines, and the driver task reads it between
// kernel calls, so no host lock is needed.
#include "BoardDriverTask.h"

#include <algorithm>

bool BoardDriverTask::EnsureTask() {
  if (task_ != nullptr) {
    const std::vector<KnTask*> live = KnListTasks();
    if (std::find(live.begin(), live.end(), task_) != live.end()) return true;
    task_ = nullptr;  // made by an earlier run, gone with it
    events_ = nullptr;
    items_.clear();
  }
  // Tasks are made from task context only; work for a driver whose task
  // does not run yet is lost, as input is before a driver starts.
  if (KnInInterrupt()) return false;
  events_ = KnCreateEventGroup(name_);
  task_ = KnCreateTask(name_, Entry, 0, this, 4096, priority_);
  if (task_ == nullptr || events_ == nullptr) return false;
  KnSetTaskParkedIdle(task_, true);
  KnResumeTask(task_);
  return true;
}

bool BoardDriverTask::Start() { return EnsureTask(); }

void BoardDriverTask::Wake() {
  if (events_ != nullptr) KnSetEvents(events_, 1u, KN_OR);
}

void BoardDriverTask::Post(std::function<void()> work, int kind) {
  if (!EnsureTask()) return;
  items_.push_back(Item{0, false, kind, std::move(work)});
  Wake();
}

void BoardDriverTask::RunAt(KnTick at, std::function<void()> work, int kind) {
  if (!EnsureTask()) return;
  items_.push_back(Item{at, true, kind, std::move(work)});
  Wake();
}

void BoardDriverTask::Cancel(int kind) {
  items_.erase(std::remove_if(items_.begin(), items_.end(),
                              [kind](const Item& i) { return i.kind == kind; }),
               items_.end());
}

void BoardDriverTask::Entry(unsigned long /*argc*/, void* argv) {
  static_cast<BoardDriverTask*>(argv)->Loop();
}

void BoardDriverTask::Loop() {
  for (;;) {
    // The first item that is due, in queue order; else the nearest deadline.
    const KnTick now = KnGetTicks();
    auto due = items_.end();
    bool haveDeadline = false;
    KnTick nearest = 0;
    for (auto it = items_.begin(); it != items_.end(); ++it) {
      if (!it->timed || static_cast<int32_t>(now - it->due) >= 0) {
        due = it;
        break;
      }
      if (!haveDeadline || static_cast<int32_t>(it->due - nearest) < 0) nearest = it->due;
      haveDeadline = true;
    }
    if (due != items_.end()) {
      std::function<void()> work = std::move(due->work);
      items_.erase(due);
      work();
      continue;
    }
    uint32_t actual = 0;
    if (haveDeadline) {
      KnSetTaskParkedIdle(task_, false);
      KnRetrieveEvents(events_, 1u, KN_OR_CONSUME, &actual, nearest - now);
      KnSetTaskParkedIdle(task_, true);
    } else {
      KnRetrieveEvents(events_, 1u, KN_OR_CONSUME, &actual, KN_SUSPEND);
    }
  }
}
