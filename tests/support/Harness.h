// Test harness: runs a test body inside the host kernel.
//
// RunInKernel boots the kernel in virtual time, runs the body in a kernel
// task (priority kHarnessTaskPriority) and returns when the run stops, with
// the reason. GoogleTest's EXPECT_* work from any kernel task. ASSERT_*
// returns only from the function it is written in; inside kernel tasks wrap
// it in TASK_ASSERT, which ends the whole run (KN_STOP_FAULT) when the
// assertion fails, so nothing runs on after a fatal failure.
//
// Relies on: GoogleTest, the host kernel.
#pragma once

#include <gtest/gtest.h>
#include <kernel/Kernel.h>

#include <functional>

constexpr int kHarnessTaskPriority = 100;

KnStopReason RunInKernel(std::function<void()> body, const KnConfig& cfg = {});

// Runs `assertion` (an ASSERT_* or any statement with fatal gtest failures);
// on a fatal failure the run stops and the calling task is unwound.
// A failing ASSERT_* returns from the lambda before it marks completion.
#define TASK_ASSERT(assertion)                                                            \
  do {                                                                                    \
    bool taskAssertDone_ = false;                                                         \
    [&]() {                                                                               \
      assertion;                                                                          \
      taskAssertDone_ = true;                                                             \
    }();                                                                                  \
    if (!taskAssertDone_) KnStop(KN_STOP_FAULT, "fatal test assertion in a kernel task"); \
  } while (0)
