// The callback context of a chip-kit driver on the host board: one kernel
// task per driver that runs, in arrival order, the work the driver's
// interrupt side hands it. The board's input models (keypad, headset
// button, touch panel) change their physical state in whatever context the
// change comes from (an injected interrupt of the input script, or a test's
// task) and queue the driver's reaction here, so that the handset's
// callbacks run in task context, where they may wait, as they do on the
// kit.
//
// The task is made by Start, or by the first Post of a kernel run made in
// task context (a task of an earlier run is gone with it); work posted from
// interrupt context before the task exists is dropped. While it has nothing to do it is parked
// idle, so a quiet board does not keep a run from ending. Work may also wait for a deadline (the
// keypad driver's long-press timer): RunAt queues it for a tick, and Cancel drops queued work of
// one kind.
//
// Relies on the host kernel.
#pragma once

#include <deque>
#include <functional>

#include "kernel/Kernel.h"

class BoardDriverTask {
 public:
  // name: the kernel task's name; priority: its kernel priority.
  BoardDriverTask(const char* name, int priority) : name_(name), priority_(priority) {}

  // Makes the task for this run if it does not exist; from task context.
  bool Start();
  // Queues `work` to run as soon as the task gets the CPU. From a task or
  // interrupt context of a running kernel.
  void Post(std::function<void()> work, int kind = 0);
  // Queues `work` to run at tick `at` (or later, in order of due ticks).
  void RunAt(KnTick at, std::function<void()> work, int kind);
  // Drops the queued work of `kind` that has not started.
  void Cancel(int kind);

 private:
  struct Item {
    KnTick due;
    bool timed;
    int kind;
    std::function<void()> work;
  };
  static void Entry(unsigned long argc, void* argv);
  void Loop();
  bool EnsureTask();
  void Wake();

  const char* name_;
  int priority_;
  KnTask* task_ = nullptr;
  KnEventGroup* events_ = nullptr;
  std::deque<Item> items_;
};
