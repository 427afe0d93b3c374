// The queue of input handed in from outside the kernel
// (board/BoardInputQueue.h). Batches come in under a host lock from any
// thread; everything else (the steps waiting, what the queue holds down,
// the pace) is touched only in the kernel's interrupt context, by the one
// routine that drains the intake and applies what is due.
#include "board/BoardInputQueue.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <map>
#include <mutex>

#include "kernel/Kernel.h"

namespace {

std::mutex gIntakeLock;
std::deque<std::vector<BoardInputStep>> gIntake;
std::atomic<BoardInputStepFn> gTrace{nullptr};

// A step waiting, with its batch.
struct Waiting {
  BoardInputStep step;
  uint64_t batch;
  KnTick came;
};

// What the queue holds down: a key position, or the pen.
constexpr int kPenLane = -1;
constexpr int kNoLane = -2;

struct QueueState {
  std::deque<Waiting> waiting;
  uint64_t nextBatch = 0;
  // The tick each started batch started at, and the time of its first step.
  std::map<uint64_t, std::pair<KnTick, uint32_t>> started;
  // The lanes down, with the tick each went down.
  std::map<int, KnTick> down;
  bool paced = false;  // a down or up was applied, at lastPaced
  KnTick lastPaced = 0;
  bool pumpAt = false;  // a pump is injected for pumpTick
  KnTick pumpTick = 0;
};
QueueState gState;

bool Before(KnTick a, KnTick b) { return static_cast<int32_t>(a - b) < 0; }
KnTick Later(KnTick a, KnTick b) { return Before(a, b) ? b : a; }

int LaneOf(const BoardInputStep& s) {
  switch (s.kind) {
    case BOARD_INPUT_KEY_DOWN:
    case BOARD_INPUT_KEY_UP:
      return s.a;
    case BOARD_INPUT_TOUCH:
    case BOARD_INPUT_MOVE:
    case BOARD_INPUT_LIFT:
      return kPenLane;
    default:
      return kNoLane;
  }
}

bool IsDown(const BoardInputStep& s) {
  return s.kind == BOARD_INPUT_KEY_DOWN || s.kind == BOARD_INPUT_TOUCH;
}
bool IsUp(const BoardInputStep& s) {
  return s.kind == BOARD_INPUT_KEY_UP || s.kind == BOARD_INPUT_LIFT;
}

// Whether the waiting step at `at` may go next, whatever the time: steps
// of one lane keep their order, and so do the downs; a down waits while
// anything is down; the up of a lane that is down (or the pen's move)
// passes whatever else waits, so that the down waiting for it can follow;
// every other step keeps its place.
bool MayGo(size_t at) {
  const Waiting& w = gState.waiting[at];
  const int lane = LaneOf(w.step);
  if (lane == kNoLane) return at == 0;
  const bool passes = !IsDown(w.step) && gState.down.count(lane) != 0;
  for (size_t i = 0; i < at; ++i) {
    const BoardInputStep& earlier = gState.waiting[i].step;
    if (LaneOf(earlier) == lane) return false;
    if (passes) continue;
    if (!IsDown(w.step) || LaneOf(earlier) == kNoLane || IsDown(earlier)) return false;
  }
  return !IsDown(w.step) || gState.down.empty();
}

// The earliest tick the waiting step at `at` may go at.
KnTick EarliestTick(size_t at) {
  const Waiting& w = gState.waiting[at];
  KnTick t = w.came;
  auto started = gState.started.find(w.batch);
  if (started != gState.started.end())
    t = Later(t, started->second.first +
                     BoardInputMsToTicks(w.step.ms - std::min(w.step.ms, started->second.second)));
  if (IsDown(w.step) || IsUp(w.step)) {
    if (gState.paced) t = Later(t, gState.lastPaced + BoardInputMsToTicks(BOARD_INPUT_SCAN_MS));
    auto held = gState.down.find(LaneOf(w.step));
    if (IsUp(w.step) && held != gState.down.end())
      t = Later(t, held->second + BoardInputMsToTicks(BOARD_INPUT_MIN_HOLD_MS));
  }
  return t;
}

void Apply(const Waiting& w, KnTick now) {
  const int lane = LaneOf(w.step);
  if (gState.started.count(w.batch) == 0) gState.started[w.batch] = {now, w.step.ms};
  if (IsDown(w.step)) gState.down[lane] = now;
  if (IsUp(w.step)) gState.down.erase(lane);
  if (IsDown(w.step) || IsUp(w.step)) {
    gState.paced = true;
    gState.lastPaced = now;
  }
  if (BoardInputStepFn trace = gTrace.load()) trace(w.step);
  BoardInputApply(w.step);
}

void PumpIsr(void*);

void PumpAt(KnTick at) {
  if (gState.pumpAt && !Before(at, gState.pumpTick)) return;
  gState.pumpAt = true;
  gState.pumpTick = at;
  KnInject(at, PumpIsr, nullptr);
}

// Interrupt context: takes in the batches handed over, then applies every
// step that may go now, the earliest first (in queue order among equals),
// and asks to run again when the next one is due.
void PumpIsr(void*) {
  const KnTick now = KnGetTicks();
  if (gState.pumpAt && !Before(now, gState.pumpTick)) gState.pumpAt = false;
  {
    std::lock_guard<std::mutex> g(gIntakeLock);
    for (std::vector<BoardInputStep>& batch : gIntake) {
      const uint64_t id = gState.nextBatch++;
      for (BoardInputStep& s : batch) gState.waiting.push_back(Waiting{std::move(s), id, now});
    }
    gIntake.clear();
  }
  for (;;) {
    size_t best = gState.waiting.size();
    KnTick bestTick = 0;
    for (size_t i = 0; i < gState.waiting.size(); ++i) {
      if (!MayGo(i)) continue;
      const KnTick t = EarliestTick(i);
      if (best == gState.waiting.size() || Before(t, bestTick)) {
        best = i;
        bestTick = t;
      }
    }
    if (best == gState.waiting.size()) return;  // what waits waits for a hand
    if (Before(now, bestTick)) {
      PumpAt(bestTick);
      return;
    }
    const Waiting w = gState.waiting[best];
    gState.waiting.erase(gState.waiting.begin() + static_cast<std::ptrdiff_t>(best));
    Apply(w, now);
    // A batch whose steps are all applied needs its start no more.
    bool more = false;
    for (const Waiting& o : gState.waiting) more = more || o.batch == w.batch;
    if (!more) gState.started.erase(w.batch);
  }
}

}  // namespace

void BoardInputQueueSteps(std::vector<BoardInputStep> steps) {
  if (steps.empty()) return;
  {
    std::lock_guard<std::mutex> g(gIntakeLock);
    gIntake.push_back(std::move(steps));
  }
  KnInject(KnGetTicks(), PumpIsr, nullptr);
}

void BoardInputQueueSetTrace(BoardInputStepFn fn) { gTrace = fn; }

void BoardInputQueueReset() {
  {
    std::lock_guard<std::mutex> g(gIntakeLock);
    gIntake.clear();
  }
  gState = QueueState();
}
