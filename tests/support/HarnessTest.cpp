// Tests of the kernel harness and the end-of-test checks: the stop check of
// RunInKernel (normal end, declared stops, deadlock, time limit, a body run
// on a task of its own, EndRun), the report check with and without a
// declaration, parts of a test run in a child process, the platform-heap
// check, and the wait for a peer on the host's clock.
//
// The probes (HarnessProbe.DISABLED_*) are tests that must fail: each is run
// in a child process of this binary, and the check asserts that it failed,
// for the right reason, and never reached its last expectation. They are
// kept out of CTest's list and of a plain run by their DISABLED_ prefix.
//
// Relies on: the harness, the test capture, the system base's reports, the
// memory manager, the host kernel.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <string>
#include <thread>

#include "Capture.h"
#include "ChildProcess.h"
#include "Harness.h"
#include "HostTools.h"
#include "MemMgr.h"
#include "PeerWait.h"
#include "SysBase.h"
#include "board/Board.h"

namespace {

// Text the probes' last expectation prints: a probe that shows it ran on
// past the point where its run should have ended.
constexpr const char* kLastExpectation = "the probe reached its last expectation";

// ---- Probes: each must fail ---------------------------------------------------

TEST(HarnessProbe, DISABLED_BodyDeadlocksBeforeItsLastExpectation) {
  RunInKernel([] {
    KnEventGroup* never = KnCreateEventGroup("never set");
    uint32_t got = 0;
    KnRetrieveEvents(never, 1, KN_OR, &got, KN_SUSPEND);
    EXPECT_TRUE(false) << kLastExpectation;
  });
}

TEST(HarnessProbe, DISABLED_LevelOneAssertionEndsTheRun) {
  BoardUartSetMuted(true);
  RunInKernel([] {
    _SysSetDebugLevel(SYS_DEBUG_LEVEL_MIDDLE);
    _SysSaveAssertMsg("probe message\n");
    REQUIRE(1 + 1 == 3);
    EXPECT_TRUE(false) << kLastExpectation;
  });
}

TEST(HarnessProbe, DISABLED_UndeclaredReportInABody) {
  RunInKernel([] {
    _SysSetDebugLevel(SYS_DEBUG_LEVEL_LOW);  // the report returns
    _SysSaveAssertMsg("undeclared probe\n");
    EXPECT_EQ(REQUIRE(2 + 2 == 5), 0);
  });
}

// Runs one probe in a child process; its output and exit status.
hosttools::CmdResult RunProbe(const std::string& name) {
  char self[PATH_MAX] = {};
  ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
  EXPECT_GT(n, 0);
  return hosttools::RunCmd(std::string(self) +
                           " --gtest_also_run_disabled_tests --gtest_filter=HarnessProbe." + name);
}

TEST(HarnessProbes, DeadlockBeforeTheLastExpectationFailsTheTest) {
  auto r = RunProbe("DISABLED_BodyDeadlocksBeforeItsLastExpectation");
  EXPECT_NE(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("[  FAILED  ] HarnessProbe.DISABLED_BodyDeadlocksBeforeItsLastExpectation"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("the run ended in a deadlock before the test body ended"), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("task 'init' waits on event group 'never set'"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find(kLastExpectation), std::string::npos) << r.out;
}

TEST(HarnessProbes, LevelOneAssertionThatEndsTheRunFailsTheTest) {
  auto r = RunProbe("DISABLED_LevelOneAssertionEndsTheRun");
  EXPECT_NE(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("[  FAILED  ] HarnessProbe.DISABLED_LevelOneAssertionEndsTheRun"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("the run ended with a reset before the test body ended, cause: "
                       "ASSERTION_REQUIRE:1 + 1 == 3 failed."),
            std::string::npos)
      << r.out;
  // The report itself is named too.
  EXPECT_NE(r.out.find("unexpected assertion report"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find(kLastExpectation), std::string::npos) << r.out;
}

TEST(HarnessProbes, UndeclaredReportFailsTheTestWithItsText) {
  auto r = RunProbe("DISABLED_UndeclaredReportInABody");
  EXPECT_NE(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("[  FAILED  ] HarnessProbe.DISABLED_UndeclaredReportInABody"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("unexpected assertion report"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("ASSERTION_REQUIRE:2 + 2 == 5 failed."), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("undeclared probe"), std::string::npos) << r.out;
}

// ---- Reports declared by the test -------------------------------------------------

TEST(HarnessReports, DeclaredReportPasses) {
  capture::ExpectReports(ASSERTION_REQUIRE, "2 + 2 == 5");
  RunInKernel([] { EXPECT_EQ(REQUIRE(2 + 2 == 5), 0); });
  ASSERT_EQ(capture::Reports().size(), 1u);
  EXPECT_EQ(capture::Reports()[0].expression, "2 + 2 == 5");
}

TEST(HarnessReports, DeclaredFatalReportPassesWhenTheResetIsExpected) {
  BoardUartSetMuted(true);
  capture::ExpectReports(ASSERTION_CHECK);
  EXPECT_EQ(KN_STOP_RESET, RunInKernel(KN_STOP_RESET, [] {
              _SysSetDebugLevel(SYS_DEBUG_LEVEL_MIDDLE);
              CHECK(false);
            }));
  EXPECT_EQ(BoardLastPowerEvent(), BOARD_RESET);
  EXPECT_EQ(std::string(KnLastStopText()).rfind("ASSERTION_CHECK:false failed.", 0), 0u);
}

// ---- Stop reasons ----------------------------------------------------------------

TEST(HarnessStop, NormalEndPassesAndReturnsIdle) {
  bool ran = false;
  EXPECT_EQ(KN_STOP_IDLE, RunInKernel([&] { ran = true; }));
  EXPECT_TRUE(ran);
}

TEST(HarnessStop, ExpectedStopMustHappen) {
  EXPECT_NONFATAL_FAILURE(RunInKernel(KN_STOP_POWER_OFF, [] {}),
                          "the test expected the run to end with a power-off, but the run went "
                          "idle after the test body ended");
}

TEST(HarnessStop, UnexpectedPowerOffNamesItsCause) {
  EXPECT_NONFATAL_FAILURE(RunInKernel([] { BoardPowerOff("battery empty"); }),
                          "the run ended with a power-off before the test body ended, cause: "
                          "battery empty");
}

TEST(HarnessStop, TimeLimitBeforeTheBodyEndsFails) {
  EXPECT_NONFATAL_FAILURE(RunInKernel([] {
                            KnRunUntil(KnGetTicks() + 100);
                            KnSleep(1000);
                          }),
                          "the run reached its time limit before the test body ended");
}

TEST(HarnessStop, TimeLimitAfterTheBodyEndedIsANormalEnd) {
  EXPECT_EQ(KN_STOP_UNTIL, RunInKernel([] {
              KnRunUntil(KnGetTicks() + 100);
              // A foreground timer that would keep the run going for ever.
              KnCreateTimer(
                  "forever", [](unsigned long) {}, 0, 10, 10, true);
            }));
}

TEST(HarnessStop, ExpectedTimeLimitNeedNotEndTheBody) {
  EXPECT_EQ(KN_STOP_UNTIL, RunInKernel(KN_STOP_UNTIL, [] {
              KnRunUntil(KnGetTicks() + 100);
              KnSleep(1000);
            }));
}

TEST(HarnessStop, EndRunEndsTheBodyAndCutsTasksThatWouldRunOn) {
  bool after = false;
  EXPECT_EQ(KN_STOP_UNTIL, RunInKernel([&] {
              KnCreateTimer(
                  "forever", [](unsigned long) {}, 0, 10, 10, true);
              harness::EndRun();
              after = true;
            }));
  EXPECT_FALSE(after);
}

// Starts "Other" (priority 50) with `body` as a harness body of its own.
void StartOtherBody(std::function<void()>* body) {
  KnTask* t = KnCreateTask(
      "Other",
      [](unsigned long, void* b) { harness::RunBody(*static_cast<std::function<void()>*>(b)); }, 0,
      body, 4096, 50);
  KnResumeTask(t);
}

// Waits for ever on an event group of that name that nothing sets.
void WaitForever(const char* name) {
  KnEventGroup* never = KnCreateEventGroup(name);
  uint32_t got = 0;
  KnRetrieveEvents(never, 1, KN_OR, &got, KN_SUSPEND);
}

TEST(HarnessStop, BodyOnATaskOfItsOwnMustEnd) {
  static std::function<void()> inner;
  inner = [] { WaitForever("never"); };
  // The set-up body returns at once; the test's body runs on "Other" and
  // never ends.
  EXPECT_NONFATAL_FAILURE(RunInKernel([] { StartOtherBody(&inner); }),
                          "task 'Other' waits on event group 'never'");
}

// A task waiting for its next event is parked idle (no deadlock): a body
// left there ends the run as idle, which is no normal end either.
TEST(HarnessStop, BodyParkedIdleOnATaskOfItsOwnMustEnd) {
  static std::function<void()> inner;
  inner = [] {
    KnSetTaskParkedIdle(KnCurrentTask(), true);
    WaitForever("next event");
  };
  EXPECT_NONFATAL_FAILURE(RunInKernel([] { StartOtherBody(&inner); }),
                          "the run went idle before the test body ended");
}

// EndRun ends the caller's body; the one on "Other", still asleep in it or
// already returned, decides whether the run ended normally.
TEST(HarnessStop, EndRunWhileABodyOnAnotherTaskRunsFails) {
  static std::function<void()> inner;
  static bool innerEnded;
  innerEnded = false;
  inner = [] {
    KnSleep(1000);
    innerEnded = true;
  };
  EXPECT_NONFATAL_FAILURE(RunInKernel([] {
                            StartOtherBody(&inner);
                            KnSleep(10);
                            harness::EndRun();
                          }),
                          "the run reached its time limit before the test body ended "
                          "(harness::EndRun() was called while a test body on another task was "
                          "still running (or had not begun))");
  EXPECT_FALSE(innerEnded);
}

TEST(HarnessStop, EndRunAfterTheOtherBodiesEndedIsANormalEnd) {
  static std::function<void()> inner;
  static bool innerEnded;
  innerEnded = false;
  inner = [] {
    KnSleep(5);
    innerEnded = true;
  };
  EXPECT_EQ(KN_STOP_UNTIL, RunInKernel([] {
              StartOtherBody(&inner);
              KnSleep(10);
              harness::EndRun();
            }));
  EXPECT_TRUE(innerEnded);
}

// A body announced when its task is made (below the harness's priority, so
// it begins only once the set-up body waits or ends) counts from then on.
void StartLaterBody(std::function<void()>* body) {
  harness::AnnounceBody();
  KnTask* t = KnCreateTask(
      "Later",
      [](unsigned long, void* b) {
        harness::RunBody(*static_cast<std::function<void()>*>(b), true);
      },
      0, body, 4096, 200);
  KnResumeTask(t);
}

TEST(HarnessStop, AnnouncedBodyCountsBeforeItsTaskBegins) {
  static std::function<void()> inner;
  static bool innerRan;
  innerRan = false;
  inner = [] { innerRan = true; };
  EXPECT_NONFATAL_FAILURE(RunInKernel([] {
                            StartLaterBody(&inner);
                            harness::EndRun();
                          }),
                          "(harness::EndRun() was called while a test body on another task was "
                          "still running (or had not begun))");
  EXPECT_FALSE(innerRan);
  // Left to run, it begins once the set-up body returned, and the run ends
  // normally with it.
  EXPECT_EQ(KN_STOP_IDLE, RunInKernel([] { StartLaterBody(&inner); }));
  EXPECT_TRUE(innerRan);
}

TEST(HarnessStop, DeadlockCanBeTheExpectation) {
  EXPECT_EQ(KN_STOP_DEADLOCK, RunInKernel(KN_STOP_DEADLOCK, [] {
              KnSemaphore* s = KnCreateSemaphore("empty", 0);
              KnObtain(s, KN_SUSPEND);
            }));
  EXPECT_NE(KnDeadlockReport().find("task 'init' waits on semaphore 'empty'"), std::string::npos);
}

TEST(HarnessStop, FailedTaskAssertIsNotReportedTwice) {
  EXPECT_FATAL_FAILURE_ON_ALL_THREADS(RunInKernel([] { TASK_ASSERT(ASSERT_EQ(1, 2)); }),
                                      "Expected equality");
}

// ---- Parts run in a child process ---------------------------------------------------

// What the child's checks find is its exit status; the parent records
// nothing of it (the child's failure text is printed as it happens).
TEST(HarnessChild, ChildEndsWithItsBodysValueOrAsFailed) {
  EXPECT_EQ(7, harness::RunInChild([] { return 7; }));
  // A failed expectation ends the child there: its part does not go on.
  EXPECT_EQ(harness::kChildFailedExit, harness::RunInChild([] {
              EXPECT_EQ(1, 2) << "failed in the child on purpose";
              return 3;
            }));
  // A kernel run in the child that stops before its body ended.
  EXPECT_EQ(harness::kChildFailedExit, harness::RunInChild([] {
              RunInKernel([] {
                KnEventGroup* never = KnCreateEventGroup("never set");
                uint32_t got = 0;
                KnRetrieveEvents(never, 1, KN_OR, &got, KN_SUSPEND);
              });
              return 0;
            }));
  // A report the test did not declare, seen in the child only.
  EXPECT_EQ(harness::kChildFailedExit, harness::RunInChild([] {
              RunInKernel([] {
                _SysSetDebugLevel(SYS_DEBUG_LEVEL_LOW);  // the report returns
                EXPECT_EQ(REQUIRE(2 + 2 == 5), 0);
              });
              return 0;
            }));
  EXPECT_TRUE(capture::Reports().empty());
}

TEST(HarnessChild, ReportDeclaredBeforeTheForkPassesInTheChild) {
  capture::ExpectReports(ASSERTION_REQUIRE, "2 + 2 == 5");
  EXPECT_EQ(0, harness::RunInChild([] {
              RunInKernel([] {
                _SysSetDebugLevel(SYS_DEBUG_LEVEL_LOW);
                EXPECT_EQ(REQUIRE(2 + 2 == 5), 0);
              });
              return 0;
            }));
}

// ---- Platform heap -----------------------------------------------------------------

void StartHeap() { TASK_ASSERT(ASSERT_TRUE(MemDispatch(DLL_CREATE, 0, 0, nullptr))); }

TEST(HarnessHeap, BlockLeftAtTheEndOfTheBodyFails) {
  EXPECT_NONFATAL_FAILURE_ON_ALL_THREADS(RunInKernel([] {
                                           StartHeap();
                                           void* kept = MemAllocTraceEx(HEAP_APP, 100, "probe", 7);
                                           EXPECT_NE(kept, nullptr);
                                           void* freed =
                                               MemAllocTraceEx(HEAP_APP, 9000, "probe", 9);
                                           MemFreeTraceEx(HEAP_APP, freed, "probe", 10);
                                         }),
                                         "1 platform-heap block(s) still allocated at the end of "
                                         "the test body");
}

TEST(HarnessHeap, LeftBlockNamesItsSizeFileAndLine) {
  EXPECT_NONFATAL_FAILURE_ON_ALL_THREADS(RunInKernel([] {
                                           StartHeap();
                                           MemAllocTraceEx(HEAP_APP, 100, "probe", 8);
                                         }),
                                         "100 bytes from probe:8");
}

TEST(HarnessHeap, BlocksBeforeTheBaselineAndDeclaredBlocksPass) {
  RunInKernel([] {
    StartHeap();
    EXPECT_NE(MemAllocTraceEx(HEAP_APP, 100, "fixture", 1), nullptr);
    harness::MarkHeapBaseline();
    void* p = MemAllocTraceEx(HEAP_APP, 200, "body", 2);
    MemFreeTraceEx(HEAP_APP, p, "body", 3);
  });
  harness::ExpectHeapBlocksLeft();
  RunInKernel([] {
    StartHeap();
    EXPECT_NE(MemAllocTraceEx(HEAP_APP, 300, "meant", 4), nullptr);
  });
}

// ---- Waiting for a peer ---------------------------------------------------------

// A peer thread that takes its time is waited for with the run held:
// meanwhile virtual time passes no faster than real time, so a time-out of
// the system as long as the peer's delay cannot overtake it.
TEST(HarnessPeerWait, APeerThreadIsWaitedForWithTheClockHeldToRealTime) {
  std::atomic<bool> done{false};
  std::thread peer;
  RunInKernel([&] {
    const auto wall = std::chrono::steady_clock::now();
    const KnTick ticks = KnGetTicks();
    peer = std::thread([&done] {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      done = true;
    });
    EXPECT_TRUE(harness::WaitForPeer([&] { return done.load(); }, "flag of the peer"));
    const auto wallMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::steady_clock::now() - wall)
                            .count();
    const long virtualMs = static_cast<long>(KnGetTicks() - ticks) * 1000 / KN_TICKS_PER_SECOND;
    // The task's own turns do not count (on a busy machine they take long
    // in real time), so it may be well short of the peer's 300 ms.
    EXPECT_GE(virtualMs, 100) << "the held clock stood still while the peer took its time";
    EXPECT_LE(virtualMs, wallMs + 15) << "virtual time ran ahead of the peer";
  });
  peer.join();
}

TEST(HarnessPeerWait, APeerThatNeverComesFailsNamingWhatDidNotArrive) {
  RunInKernel([] {
    EXPECT_NONFATAL_FAILURE(
        harness::WaitForPeer([] { return false; }, "answer of the peer", {}, 100),
        "no answer of the peer within 100 ms of real time");
  });
}

}  // namespace
