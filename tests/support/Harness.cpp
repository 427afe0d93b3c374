// Test harness: boots the host kernel, runs a test body in its first task,
// tracks whether the run's bodies ended, and checks why the run stopped
// against what the test expects (see Harness.h). Also keeps the registry of
// the shared end-of-test checks (TestChecks.h).
//
// Relies on: the host kernel (KnRun, KnStop, the stop text and deadlock
// report), GoogleTest.
#include "Harness.h"

#include <string>
#include <vector>

#include "TestChecks.h"

namespace harness {
namespace {

// State of the current run. Bodies run on kernel tasks one at a time, and
// KnRun hands the CPU over under the kernel's lock, so plain fields are
// enough; the test's thread reads them after KnRun returned.
struct RunState {
  int started = 0;     // bodies begun
  int running = 0;     // bodies announced or begun, and not yet returned
  bool ended = false;  // EndRun was called, or the last body returned
};
RunState gRun;

bool gHeapLeftExpected = false;           // any block may be left
std::vector<std::string> gHeapLeftFiles;  // blocks of these files may be left
HeapBaselineFn gHeapBaseline = nullptr;
// Bodies begun on this task (a kernel task is a host thread) and not ended.
thread_local int tOpenBodies = 0;

std::vector<const CheckSet*>& Sets() {
  static std::vector<const CheckSet*> sets;
  return sets;
}

void BodiesEnded() {
  if (gRun.ended) return;
  gRun.ended = true;
  for (const CheckSet* s : Sets())
    if (s->bodyEnd != nullptr) s->bodyEnd();
}

void BodyEntry(unsigned long, void* argv) {
  RunBody(*static_cast<const std::function<void()>*>(argv));
}

const char* kEndRunText = "test body done";
const char* kEndRunCutText =
    "harness::EndRun() was called while a test body on another task was still running (or had "
    "not begun)";

std::string Describe(KnStopReason reason, bool bodiesEnded) {
  std::string when = bodiesEnded ? "after the test body ended" : "before the test body ended";
  std::string text = KnLastStopText();
  switch (reason) {
    case KN_STOP_IDLE:
      return "the run went idle " + when +
             " (its task was suspended, or never started, and nothing else was left to run)";
    case KN_STOP_DEADLOCK:
      return "the run ended in a deadlock " + when + ": " + text + "\n" + KnDeadlockReport();
    case KN_STOP_FAULT:
      return "the run ended with a fault " + when + ": " + text;
    case KN_STOP_RESET:
      return "the run ended with a reset " + when + ", cause: " + text;
    case KN_STOP_POWER_OFF:
      return "the run ended with a power-off " + when + ", cause: " + text;
    case KN_STOP_WATCHDOG:
      return "the run ended with a watchdog bite " + when + ", cause: " + text;
    case KN_STOP_UNTIL:
      return "the run reached its time limit " + when + " (" + text + ")";
    case KN_STOP_NONE:
      break;
  }
  return "the run did not start (called from a kernel task, or inside another run)";
}

}  // namespace

void AddCheckSet(const CheckSet* set) { Sets().push_back(set); }

bool HeapBlocksLeftExpected() { return gHeapLeftExpected; }
bool HeapBlockMayBeLeft(const char* file) {
  if (gHeapLeftExpected) return true;
  for (const std::string& f : gHeapLeftFiles)
    if (file != nullptr && std::string(file).find(f) != std::string::npos) return true;
  return false;
}
void SetHeapBaselineFn(HeapBaselineFn fn) { gHeapBaseline = fn; }

void TestStarting() {
  gHeapLeftExpected = false;
  gHeapLeftFiles.clear();
  for (const CheckSet* s : Sets())
    if (s->testStart != nullptr) s->testStart();
}

void TestEnding() {
  for (const CheckSet* s : Sets())
    if (s->testEnd != nullptr) s->testEnd();
}

void AnnounceBody() {
  ++gRun.running;
  gRun.ended = false;
}

void WithdrawBody() {
  if (gRun.running > 0 && --gRun.running == 0) BodiesEnded();
}

void RunBody(const std::function<void()>& body, bool announced) {
  ++gRun.started;
  if (!announced) ++gRun.running;
  // A body that starts after the others ended (a wrapper's lower-priority
  // body task) is one the run waits for again.
  gRun.ended = false;
  ++tOpenBodies;
  body();
  // Not reached when the body's task is unwound (a stop, a terminate): the
  // body did not end.
  EndBody();
}

void EndBody() {
  if (tOpenBodies == 0) return;  // no body of this task, or ended already
  --tOpenBodies;
  if (--gRun.running == 0) BodiesEnded();
}

void EndRun() {
  // The caller's body ends here. A body still running on another task would
  // be cut by the stop without having got to its end: the run then counts
  // as stopped before the bodies ended.
  while (tOpenBodies > 0) EndBody();
  if (gRun.running > 0) KnStop(KN_STOP_UNTIL, kEndRunCutText);
  BodiesEnded();
  KnStop(KN_STOP_UNTIL, kEndRunText);
}

const char* StopName(KnStopReason reason) {
  switch (reason) {
    case KN_STOP_NONE:
      return "no run";
    case KN_STOP_IDLE:
      return "a normal end";
    case KN_STOP_DEADLOCK:
      return "a deadlock";
    case KN_STOP_POWER_OFF:
      return "a power-off";
    case KN_STOP_RESET:
      return "a reset";
    case KN_STOP_WATCHDOG:
      return "a watchdog bite";
    case KN_STOP_UNTIL:
      return "the time limit";
    case KN_STOP_FAULT:
      return "a fault";
  }
  return "an unknown reason";
}

bool CheckStop(KnStopReason expected, KnStopReason got, std::source_location at) {
  const bool bodiesEnded = gRun.ended;
  if (got == KN_STOP_FAULT && std::string(KnLastStopText()) == kTaskAssertStopText)
    return expected == KN_STOP_FAULT;  // the fatal assertion has failed the test already
  if (expected == KN_STOP_IDLE) {
    if ((got == KN_STOP_IDLE || got == KN_STOP_UNTIL) && bodiesEnded) return true;
    ADD_FAILURE_AT(at.file_name(), at.line()) << Describe(got, bodiesEnded);
    return false;
  }
  if (got == expected) return true;
  ADD_FAILURE_AT(at.file_name(), at.line())
      << "the test expected the run to end with " << StopName(expected) << ", but "
      << Describe(got, bodiesEnded);
  return false;
}

void MarkHeapBaseline() {
  if (gHeapBaseline != nullptr) gHeapBaseline();
}

void ExpectHeapBlocksLeft(const char* fromFile) {
  if (fromFile == nullptr)
    gHeapLeftExpected = true;
  else
    gHeapLeftFiles.push_back(fromFile);
}

}  // namespace harness

KnStopReason RunInKernel(KnStopReason expected, std::function<void()> body, const KnConfig& cfg,
                         std::source_location at) {
  harness::gRun = harness::RunState{};
  for (const harness::CheckSet* s : harness::Sets())
    if (s->runStart != nullptr) s->runStart();
  KnStopReason got = KnRun(cfg, harness::BodyEntry, 0, &body, kHarnessTaskPriority);
  harness::CheckStop(expected, got, at);
  return got;
}

KnStopReason RunInKernel(std::function<void()> body, const KnConfig& cfg, std::source_location at) {
  return RunInKernel(KN_STOP_IDLE, std::move(body), cfg, at);
}
