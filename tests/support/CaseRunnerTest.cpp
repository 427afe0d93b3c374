// Tests of the case runner (CaseRunner.cpp), the main CTest's shards run:
// a failing case is reported failed by name while the cases around it pass;
// a case never sees what an earlier case of the same shard left behind; a
// case that ends its process early, aborts, leaks or runs past its limit
// fails, and so does one whose leak shows only once the static destructors
// ran, or whose static destructor ends the process badly; the shards of a
// binary together run each case exactly once; the same holds when the
// runner has to start each case anew (a program that has a second thread
// before main) and when the cases get the whole normal exit. A value built
// once per shard (ShardValue) reaches each forked case as a copy of the
// shard's, while a plain run and a shard without set-up build it in the
// case.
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
#include "ShardSetUp.h"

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

// How often this process built the probes' shard value.
int gValueBuilds = 0;
std::vector<int> ProbeValue() {
  ++gValueBuilds;
  return {1, 2, 3};
}
const harness::ShardValue<std::vector<int>> kProbeValue(ProbeValue);

// The same for a value built in a helper process: the shard's process
// itself never calls its builder.
struct HelperBuilt {
  std::vector<int> numbers;
  std::string text;
  uint32_t code = 0;
  std::vector<std::string> words;
  std::vector<std::vector<uint8_t>> blocks;
  bool operator==(const HelperBuilt&) const = default;
};
int gHelperBuilds = 0;
HelperBuilt HelperValue() {
  ++gHelperBuilds;
  return {{4, 5, 6}, "text", 0xC0DE, {"a", "", "bc"}, {{1}, {}, {2, 3}}};
}
void HelperFields(harness::ShardWire& w, HelperBuilt& v) {
  w(v.numbers, v.text, v.code, v.words, v.blocks);
}
const harness::ShardValue<HelperBuilt> kHelperValue(HelperValue, HelperFields);

// In a forked case: the shard built the value once, before the fork, and
// the case's copy is its own (changing it leaves the next copy as built).
TEST(CaseRunnerValueProbe, DISABLED_ValueComesFromTheShard) {
  EXPECT_TRUE(harness::ShardStepsRan());
  EXPECT_TRUE(kProbeValue.BuiltByShard());
  std::vector<int> v = kProbeValue.Get();
  EXPECT_EQ(v, (std::vector<int>{1, 2, 3}));
  v.push_back(4);
  EXPECT_EQ(kProbeValue.Get(), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(gValueBuilds, 1);
  EXPECT_TRUE(kHelperValue.BuiltByShard());
  EXPECT_EQ(kHelperValue.Get(), HelperValue());
  EXPECT_EQ(gHelperBuilds, 1);  // the call just above
}

// With no shard set-up: every Get builds the value in the case.
TEST(CaseRunnerValueProbe, DISABLED_ValueIsBuiltByTheCase) {
  EXPECT_FALSE(kProbeValue.BuiltByShard());
  const int before = gValueBuilds;
  EXPECT_EQ(kProbeValue.Get(), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(kProbeValue.Get(), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(gValueBuilds, before + 2);
  EXPECT_FALSE(kHelperValue.BuiltByShard());
  EXPECT_EQ(kHelperValue.Get(), HelperValue());
  EXPECT_EQ(gHelperBuilds, 2);
}

// The wire refuses bytes cut short or left over.
TEST(ShardWire, RoundTripsAndRefusesCutOrLongerBytes) {
  HelperBuilt v = HelperValue();
  std::string bytes;
  harness::ShardWire out(&bytes);
  HelperFields(out, v);
  HelperBuilt back;
  harness::ShardWire in(bytes);
  HelperFields(in, back);
  EXPECT_TRUE(in.Complete());
  EXPECT_EQ(back, v);
  for (size_t cut : {size_t(0), size_t(1), bytes.size() / 2, bytes.size() - 1}) {
    HelperBuilt part;
    const std::string cutBytes = bytes.substr(0, cut);
    harness::ShardWire shortIn(cutBytes);
    HelperFields(shortIn, part);
    EXPECT_FALSE(shortIn.Complete()) << cut;
  }
  HelperBuilt longer;
  const std::string longBytes = bytes + "x";
  harness::ShardWire longIn(longBytes);
  HelperFields(longIn, longer);
  EXPECT_FALSE(longIn.Complete());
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

TEST(CaseRunner, ShardValueIsBuiltOnceAndCopiedIntoEachCase) {
  auto r = RunRunner("--gtest_filter=CaseRunnerValueProbe.* --handset_shard=0/1");
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_EQ(Listed(r.out, "PASS"),
            std::set<std::string>{"CaseRunnerValueProbe.DISABLED_ValueComesFromTheShard"})
      << r.out;
  EXPECT_EQ(Listed(r.out, "FAILURE"),
            std::set<std::string>{"CaseRunnerValueProbe.DISABLED_ValueIsBuiltByTheCase"})
      << r.out;
}

TEST(CaseRunner, WithoutShardSetUpTheCaseBuildsTheValue) {
  for (const char* env : {"HANDSET_SHARD_SETUP=0", "CASE_RUNNER_PROBE_THREAD=1"}) {
    auto r = RunRunner("--gtest_filter=CaseRunnerValueProbe.* --handset_shard=0/1", env);
    EXPECT_EQ(r.status, 1) << env << "\n" << r.out;
    EXPECT_EQ(Listed(r.out, "PASS"),
              std::set<std::string>{"CaseRunnerValueProbe.DISABLED_ValueIsBuiltByTheCase"})
        << env << "\n"
        << r.out;
  }
  auto plain = RunRunner("--gtest_filter=CaseRunnerValueProbe.DISABLED_ValueIsBuiltByTheCase");
  EXPECT_EQ(plain.status, 0) << plain.out;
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
