// Small helpers shared by the host kernel tests: tasks that run lambdas and
// a log of tick-stamped marks.
//
// Relies on: the test harness and the host kernel.
#pragma once

#include <list>
#include <string>
#include <vector>

#include "Harness.h"

// Owns the bodies of the tasks a test starts; declare it outside the run so
// it outlives every task.
class TaskSet {
 public:
  KnTask* Create(const char* name, int priority, std::function<void()> body) {
    fns_.push_back(std::move(body));
    return KnCreateTask(name, Entry, 0, &fns_.back(), 4096, priority);
  }
  KnTask* Start(const char* name, int priority, std::function<void()> body) {
    KnTask* t = Create(name, priority, std::move(body));
    EXPECT_EQ(KN_SUCCESS, KnResumeTask(t));
    return t;
  }

 private:
  static void Entry(unsigned long, void* argv) { (*static_cast<std::function<void()>*>(argv))(); }
  std::list<std::function<void()>> fns_;
};

// Records "what@tick" marks in the order they happen.
class Marks {
 public:
  void Add(const std::string& what) { marks_.push_back(what + "@" + std::to_string(KnGetTicks())); }
  const std::vector<std::string>& Get() const { return marks_; }

 private:
  std::vector<std::string> marks_;
};

using Strings = std::vector<std::string>;
