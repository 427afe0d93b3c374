// Tests of the case runner (CaseRunner.cpp), the main CTest's shards run:
// a failing case is reported failed by name while the cases around it pass;
// a case never sees what an earlier case of the same shard left behind; a
// case that ends its process early, aborts, leaks or runs past its limit
// fails, and so does one whose leak shows only once the static destructors
// ran, or whose static destructor ends the process badly; the shards of a
// binary together run each case exactly once; the same holds when the
// runner has to start each case anew (a program that has a second thread
// before main) and when the cases get the whole normal exit.
//
// The probes (CaseRunnerProbe.DISABLED_*) are the cases of those shards: a
// check runs this binary as a shard over them in a child process and reads
// the runner's report. Their DISABLED_ prefix keeps them out of CTest's
// list and of a plain run.
//
// Relies on: the case runner, the harness, the host kernel.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Harness.h"
#include "HostTools.h"

#if defined(__SANITIZE_ADDRESS__)
#define CASE_RUNNER_PROBE_LSAN 1
#else
#define CASE_RUNNER_PROBE_LSAN 0
#endif

namespace {

// State a probe leaves behind for the next one to find.
int gLeftByAProbe = 0;
std::string* gHeapLeftByAProbe = nullptr;

// Blocks a probe hands over at exit: the holder's destructor frees its own
// array only, so what it held is a leak once the static destructors ran.
std::vector<std::string*> gHeldUntilExit;
// Set by a probe: the destructor then ends the process with status 3.
bool gFailInStaticDestructor = false;
struct EndsBadlyWhenAsked {
  ~EndsBadlyWhenAsked() {
    if (gFailInStaticDestructor) std::_Exit(3);
  }
} gEndsBadlyWhenAsked;

// With CASE_RUNNER_PROBE_THREAD set, the program has a second thread before
// main, so the runner starts each case as a new process instead of a fork.
[[maybe_unused]] const bool kProbeThread = [] {
  if (std::getenv("CASE_RUNNER_PROBE_THREAD") == nullptr) return false;
  std::thread([] {
    for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
  }).detach();
  return true;
}();

// ---- Probes: cases of the shards the checks run ---------------------------------

TEST(CaseRunnerProbe, DISABLED_FailsOnPurpose) { EXPECT_EQ(1 + 1, 3) << "the probe's failure"; }

TEST(CaseRunnerProbe, DISABLED_LeavesState) {
  gLeftByAProbe = 42;
  gHeapLeftByAProbe = new std::string("left by a probe");
  RunInKernel([] { KnCreateSemaphore("left by a probe", 0); });
}

TEST(CaseRunnerProbe, DISABLED_SeesNothingLeftByAnEarlierCase) {
  EXPECT_EQ(gLeftByAProbe, 0);
  EXPECT_EQ(gHeapLeftByAProbe, nullptr);
  RunInKernel([] {});
}

TEST(CaseRunnerProbe, DISABLED_EndsItsProcessMidBody) {
  std::exit(0);
  EXPECT_TRUE(true);
}

TEST(CaseRunnerProbe, DISABLED_Aborts) { std::abort(); }

TEST(CaseRunnerProbe, DISABLED_LeaksAHostBlock) {
  static char* volatile leaked;
  leaked = new char[64];
  leaked[0] = 1;
  leaked = nullptr;
}

TEST(CaseRunnerProbe, DISABLED_LeaksOnceTheStaticsAreGone) {
  gHeldUntilExit.push_back(new std::string("held by a static until the exit"));
}

TEST(CaseRunnerProbe, DISABLED_FailsInAStaticDestructor) { gFailInStaticDestructor = true; }

TEST(CaseRunnerProbe, DISABLED_PassesAfterTheOthers) {
  bool ran = false;
  RunInKernel([&] { ran = true; });
  EXPECT_TRUE(ran);
}

TEST(CaseRunnerTimeProbe, DISABLED_RunsPastItsLimit) {
  std::this_thread::sleep_for(std::chrono::seconds(60));
}

// ---- Checks ----------------------------------------------------------------------

// Runs this binary as a case runner with `args`; its output and status.
hosttools::CmdResult RunRunner(const std::string& args, const std::string& env = "") {
  char self[PATH_MAX] = {};
  const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
  EXPECT_GT(n, 0);
  return hosttools::RunCmd(env + " " + self + " --gtest_also_run_disabled_tests " + args);
}

// The cases the runner's report lists with `tag` ("PASS", "FAILURE"), from
// the one-line verdicts before the summary.
std::set<std::string> Listed(const std::string& out, const std::string& tag) {
  std::set<std::string> names;
  std::istringstream in(out);
  std::string line;
  const std::string pass = "[   PASS   ] ", fail = "[ FAILURE  ] ";
  const std::string& prefix = tag == "PASS" ? pass : fail;
  while (std::getline(in, line)) {
    if (line.rfind(prefix, 0) != 0) continue;
    std::string name = line.substr(prefix.size());
    name = name.substr(0, name.find_first_of(" :"));
    names.insert(name);
  }
  return names;
}

const std::set<std::string> kPassing = {
    "CaseRunnerProbe.DISABLED_LeavesState",
    "CaseRunnerProbe.DISABLED_SeesNothingLeftByAnEarlierCase",
    "CaseRunnerProbe.DISABLED_PassesAfterTheOthers",
};

std::set<std::string> Failing() {
  std::set<std::string> f = {
      "CaseRunnerProbe.DISABLED_FailsOnPurpose", "CaseRunnerProbe.DISABLED_EndsItsProcessMidBody",
      "CaseRunnerProbe.DISABLED_Aborts", "CaseRunnerProbe.DISABLED_FailsInAStaticDestructor"};
  if (CASE_RUNNER_PROBE_LSAN) {
    f.insert("CaseRunnerProbe.DISABLED_LeaksAHostBlock");
    f.insert("CaseRunnerProbe.DISABLED_LeaksOnceTheStaticsAreGone");
  }
  return f;
}

void CheckProbeShard(const hosttools::CmdResult& r) {
  EXPECT_EQ(r.status, 1) << r.out;
  std::set<std::string> passing = kPassing;
  if (!CASE_RUNNER_PROBE_LSAN) {
    passing.insert("CaseRunnerProbe.DISABLED_LeaksAHostBlock");
    passing.insert("CaseRunnerProbe.DISABLED_LeaksOnceTheStaticsAreGone");
  }
  EXPECT_EQ(Listed(r.out, "PASS"), passing) << r.out;
  EXPECT_EQ(Listed(r.out, "FAILURE"), Failing()) << r.out;
  // Each failure says why, and the failing case's own output is shown.
  EXPECT_NE(
      r.out.find("[ FAILURE  ] CaseRunnerProbe.DISABLED_FailsOnPurpose: failed, exit status 1"),
      std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("the probe's failure"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("[ FAILURE  ] CaseRunnerProbe.DISABLED_EndsItsProcessMidBody: its process "
                       "ended (exit status 0) before the test finished"),
            std::string::npos)
      << r.out;
  EXPECT_NE(
      r.out.find("[ FAILURE  ] CaseRunnerProbe.DISABLED_Aborts: its process ended by signal "),
      std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("[ FAILURE  ] CaseRunnerProbe.DISABLED_FailsInAStaticDestructor: its "
                       "process ended with exit status 3 after the test"),
            std::string::npos)
      << r.out;
  if (CASE_RUNNER_PROBE_LSAN) {
    EXPECT_NE(r.out.find("detected memory leaks"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("[ FAILURE  ] CaseRunnerProbe.DISABLED_LeaksOnceTheStaticsAreGone: its "
                         "process ended with exit status"),
              std::string::npos)
        << r.out;
  }
  const size_t cases = kPassing.size() + Failing().size() + (CASE_RUNNER_PROBE_LSAN ? 0 : 2);
  EXPECT_NE(
      r.out.find(std::to_string(cases) + " case(s), " + std::to_string(cases - Failing().size()) +
                 " passed, " + std::to_string(Failing().size()) + " failed"),
      std::string::npos)
      << r.out;
  // The passing cases print one line each, not their output.
  EXPECT_EQ(r.out.find("[ RUN      ] CaseRunnerProbe.DISABLED_PassesAfterTheOthers"),
            std::string::npos)
      << r.out;
}

TEST(CaseRunner, FailingCasesAreNamedAndTheOthersAreUnaffected) {
  auto r = RunRunner("--gtest_filter=CaseRunnerProbe.* --handset_shard=0/1");
  EXPECT_NE(r.out.find("(forked)"), std::string::npos) << r.out;
  CheckProbeShard(r);
}

// The whole normal exit (the comparison's switch) gives the same verdicts.
TEST(CaseRunner, FullExitOfTheCasesGivesTheSameVerdicts) {
  auto r =
      RunRunner("--gtest_filter=CaseRunnerProbe.* --handset_shard=0/1", "HANDSET_CASE_FULL_EXIT=1");
  EXPECT_NE(r.out.find("(forked)"), std::string::npos) << r.out;
  CheckProbeShard(r);
}

TEST(CaseRunner, CasesStartedAnewWhenTheProgramHasASecondThread) {
  auto r = RunRunner("--gtest_filter=CaseRunnerProbe.* --handset_shard=0/1",
                     "CASE_RUNNER_PROBE_THREAD=1");
  EXPECT_NE(r.out.find("(started anew)"), std::string::npos) << r.out;
  CheckProbeShard(r);
}

TEST(CaseRunner, ShardsTogetherRunEveryCaseOnce) {
  std::set<std::string> seen;
  size_t listed = 0;
  for (int i = 0; i < 3; ++i) {
    auto r =
        RunRunner("--gtest_filter=CaseRunnerProbe.* --handset_shard=" + std::to_string(i) + "/3");
    for (const auto* tag : {"PASS", "FAILURE"}) {
      const auto names = Listed(r.out, tag);
      listed += names.size();
      seen.insert(names.begin(), names.end());
    }
  }
  EXPECT_EQ(listed, seen.size());
  EXPECT_EQ(seen.size(), kPassing.size() + Failing().size() + (CASE_RUNNER_PROBE_LSAN ? 0 : 2));
}

TEST(CaseRunner, CasePastItsLimitIsKilledAndFails) {
  const auto start = std::chrono::steady_clock::now();
  auto r = RunRunner(
      "--gtest_filter=CaseRunnerTimeProbe.* --handset_shard=0/1 --handset_case_timeout=1");
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_NE(r.out.find("[ FAILURE  ] CaseRunnerTimeProbe.DISABLED_RunsPastItsLimit: did not end "
                       "within 1 s (killed)"),
            std::string::npos)
      << r.out;
}

TEST(CaseRunner, PlainRunIsGoogleTestsOwn) {
  auto r = RunRunner("--gtest_filter=CaseRunnerProbe.DISABLED_PassesAfterTheOthers");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("[       OK ] CaseRunnerProbe.DISABLED_PassesAfterTheOthers"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("[  PASSED  ] 1 test."), std::string::npos) << r.out;
}

}  // namespace
