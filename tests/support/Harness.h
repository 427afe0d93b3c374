// Test harness: runs a test body inside the host kernel, in virtual time,
// and fails the test when the run did not end the way the test expects.
//
//   RunInKernel(body);                  // body must run to its end, the run end normally
//   RunInKernel(body, cfg);             // the same with a kernel configuration
//   RunInKernel(KN_STOP_RESET, body);   // the run must end with a reset (body need not end)
//   RunInKernel(KN_STOP_RESET, body, cfg);
//   EXPECT_EQ(BoardLastPowerReason(), ...);   // then check the recorded cause
//
// Normal end (the default, also asked for by passing KN_STOP_IDLE): every
// body of the run returned, or one called harness::EndRun(), and the run
// stopped idle (KN_STOP_IDLE) or at a time limit (KN_STOP_UNTIL). Anything
// else fails the test, naming the reason: a deadlock with the blocked tasks
// (KnDeadlockReport), a kernel fault with its text, a reset, power-off or
// watchdog bite with its cause, a time limit reached before the body ended.
// With another reason given, the run must stop for exactly that reason.
// Every form returns the reason. The run wrappers of the test folders
// (RunOs, RunFm, RunOrvel, ...) take the same optional leading reason.
//
// In a body:
//   harness::EndRun();       // the body is done: stop the run now (tasks
//                            // that would run on are cut; KN_STOP_UNTIL;
//                            // a body still running on another task
//                            // fails the test: it did not get to its end)
//   TASK_ASSERT(ASSERT_...); // ASSERT_* in a kernel task: a failure ends
//                            // the run (the test has failed already)
// A wrapper that runs the test's body (or a helper task's body) on a task
// of its own runs it there through harness::RunBody(body), so the run
// counts as ended normally only once that body has returned; a body that
// turns into a server loop on purpose calls harness::EndBody() first. A
// wrapper that makes the task announces the body first (AnnounceBody), so
// that a body whose task has not got to it yet counts as running too.
//
// Checks at the end of every test, in every test binary (nothing to link or
// call; see TestChecks.cpp):
// - every assertion report (the five kinds, never-get-here included) and
//   every fatal report the test did not declare fails it with the report's
//   text. Declare with capture::ExpectReports(kind, text) (Capture.h).
// - at the end of a body that ran the platform heap, every heap block still
//   allocated fails the test with its size, file and line. A fixture whose
//   components keep blocks for the whole run calls
//   harness::MarkHeapBaseline() after its set-up (blocks live then are not
//   counted); a test that means to leave blocks calls
//   harness::ExpectHeapBlocksLeft(), or ExpectHeapBlocksLeft("File.cpp")
//   for the blocks allocated in one source file (a RAM volume's files).
//
// GoogleTest's EXPECT_* work from any kernel task. ASSERT_* returns only from
// the function it is written in; inside kernel tasks wrap it in TASK_ASSERT.
//
// Relies on: GoogleTest, the host kernel.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <source_location>
#include <string>

#include "kernel/Kernel.h"

constexpr int kHarnessTaskPriority = 100;

// Runs `body` in a kernel task (priority kHarnessTaskPriority); the run must
// end normally with the body ended. A failure names the caller's line.
KnStopReason RunInKernel(std::function<void()> body, const KnConfig& cfg = {},
                         std::source_location at = std::source_location::current());
// As above, the run must stop with `expected` (KN_STOP_IDLE: a normal end).
KnStopReason RunInKernel(KnStopReason expected, std::function<void()> body,
                         const KnConfig& cfg = {},
                         std::source_location at = std::source_location::current());

namespace harness {

// Runs the test's body on the calling kernel task and records that it
// started and, when it returns, that it ended. `announced`: the body was
// counted by AnnounceBody when its task was made.
void RunBody(const std::function<void()>& body, bool announced = false);
// Counts a body as running from now on, before the task that will run it
// (with RunBody(body, true)) is made: the run cannot end normally, EndRun
// included, while that task has not got to the body and returned.
void AnnounceBody();
// Takes back an announcement whose task could not be made.
void WithdrawBody();
// Marks the calling task's body as ended and stops the run (KN_STOP_UNTIL);
// the run counts as ended normally only when no other body is still running.
[[noreturn]] void EndRun();
// Marks the calling task's body as ended while the task goes on (it serves
// events for ever); the run ends normally once the other bodies end.
void EndBody();

// Checks a finished run against the expectation; adds a failure naming the
// reason when it does not match. For wrappers that drive KnRun themselves
// (RunInKernel does this for everything else).
bool CheckStop(KnStopReason expected, KnStopReason got,
               std::source_location at = std::source_location::current());
// Text of a stop reason ("deadlock", "reset", ...).
const char* StopName(KnStopReason reason);

// Platform-heap blocks live now stay out of the end-of-body heap check.
void MarkHeapBaseline();
// The test leaves platform-heap blocks allocated on purpose: any block, or
// only those allocated in source files whose name contains `fromFile`.
void ExpectHeapBlocksLeft(const char* fromFile = nullptr);

}  // namespace harness

// Stop text of a run ended by a failed TASK_ASSERT (the failure itself is
// already recorded, so the stop check adds nothing).
constexpr const char* kTaskAssertStopText = "fatal test assertion in a kernel task";

// Runs `assertion` (an ASSERT_* or any statement with fatal gtest failures);
// on a fatal failure the run stops and the calling task is unwound.
// A failing ASSERT_* returns from the lambda before it marks completion.
#define TASK_ASSERT(assertion)                                        \
  do {                                                                \
    bool taskAssertDone_ = false;                                     \
    [&]() {                                                           \
      assertion;                                                      \
      taskAssertDone_ = true;                                         \
    }();                                                              \
    if (!taskAssertDone_) KnStop(KN_STOP_FAULT, kTaskAssertStopText); \
  } while (0)
