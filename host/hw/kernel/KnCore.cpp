// Core of the host kernel: the run (KnRun), the dispatcher, the clock, the
// deadline queue, interrupt masking, injection, burning CPU time, stop and
// deadlock detection, the switch trace and kernel fault reports.
//
// The dispatcher loop runs on the host thread that called KnRun. It fires
// due deadlines (timer routines and injected interrupts in interrupt context,
// wait time-outs), runs pending HISRs, then hands the CPU to the best ready
// task and waits until the CPU comes back to it. A task giving up the CPU at
// a switch point picks the next ready task itself, exactly as the dispatcher
// would, and hands the CPU over directly; it returns the CPU to the
// dispatcher only when a deadline is due, a HISR is pending, the run stops,
// interrupts are masked or nothing is ready. When nothing is ready, virtual
// time jumps to the next deadline; with nothing scheduled but background
// timers the run ends, idle or deadlocked.
//
// Relies on: KnInternal.h (shared state), POSIX threads, Linux futexes.
#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "KnInternal.h"

namespace kn {

std::mutex gKnMutex;
Run* gRun = nullptr;
constinit thread_local KnTask* tSelf = nullptr;
constinit thread_local bool tInIsr = false;

namespace {

KnFaultHook gFaultHook = nullptr;
// Outside sources' probes (KnAddIdleProbe), kept for every later run.
std::vector<KnIdleProbe> gIdleProbes;
KnStopReason gLastReason = KN_STOP_NONE;
std::string gLastText;
std::string gDeadlockReport;
std::vector<KnSwitch> gLastTrace;

}  // namespace

// ---- Parker ------------------------------------------------------------------

static long Futex(std::atomic<uint32_t>* word, int op, uint32_t value, const timespec* timeout) {
  return syscall(SYS_futex, reinterpret_cast<uint32_t*>(word), op, value, timeout, nullptr, 0);
}

void Parker::Post() {
  if (word_.exchange(1, std::memory_order_release) == 2)
    Futex(&word_, FUTEX_WAKE_PRIVATE, 1, nullptr);
}

void Parker::Wait() {
  for (;;) {
    uint32_t v = word_.load(std::memory_order_acquire);
    if (v == 1) {
      if (word_.compare_exchange_strong(v, 0, std::memory_order_acquire)) return;
      continue;
    }
    if (v == 0 && !word_.compare_exchange_strong(v, 2, std::memory_order_relaxed)) continue;
    Futex(&word_, FUTEX_WAIT_PRIVATE, 2, nullptr);
  }
}

bool Parker::WaitUntil(std::chrono::steady_clock::time_point deadline) {
  for (;;) {
    uint32_t v = word_.load(std::memory_order_acquire);
    if (v == 1) {
      if (word_.compare_exchange_strong(v, 0, std::memory_order_acquire)) return true;
      continue;
    }
    auto left = deadline - std::chrono::steady_clock::now();
    if (left <= std::chrono::steady_clock::duration::zero()) {
      // Withdraw the sleeper mark; a token that came meanwhile is taken.
      if (v == 2 && !word_.compare_exchange_strong(v, 0, std::memory_order_relaxed)) continue;
      return false;
    }
    if (v == 0 && !word_.compare_exchange_strong(v, 2, std::memory_order_relaxed)) continue;
    auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
    timespec ts{static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
    Futex(&word_, FUTEX_WAIT_PRIVATE, 2, &ts);
  }
}

static KnTask* PickReady(Run& r);
static void TraceTo(Run& r, const KnTask* t);

bool IsLive(const Run& r, const void* obj, ObjKind kind) {
  if (obj == nullptr) return false;
  auto it = r.live.find(obj);
  return it != r.live.end() && it->second == kind;
}

void SyncClock(Run& r) {
  if (r.cfg.clock != KN_CLOCK_REAL) return;
  auto elapsed = std::chrono::steady_clock::now() - r.wallBase;
  uint64_t ns =
      static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed).count());
  uint64_t ticks = r.tickBase + ns * KN_TICKS_PER_SECOND / 1000000000ull;
  if (ticks > r.now) r.now = ticks;
}

static std::chrono::steady_clock::time_point WallOf(const Run& r, uint64_t tick) {
  uint64_t rel = tick > r.tickBase ? tick - r.tickBase : 0;
  return r.wallBase + std::chrono::nanoseconds(rel * 1000000000ull / KN_TICKS_PER_SECOND);
}

uint64_t ToAbsolute(const Run& r, KnTick at) {
  // A 32-bit tick is read relative to now across the wrap: up to 2^31 ticks
  // ahead is the future, anything else has passed.
  uint32_t delta = at - static_cast<uint32_t>(r.now);
  if (static_cast<int32_t>(delta) < 0) return r.now;
  return r.now + delta;
}

Key Arm(Run& r, uint64_t when, const Deadline& d) {
  Key key{when, ++r.seq};
  r.deadlines.emplace(key, d);
  Attention(r);
  return key;
}

void Disarm(Run& r, const Key& key) { r.deadlines.erase(key); }

void ReadyInsert(Run& r, KnTask* t, bool front) {
  auto& q = r.ready[t->priority];
  if (front)
    q.push_front(t);
  else
    q.push_back(t);
  r.readyBits[t->priority / 64] |= uint64_t{1} << (t->priority % 64);
}

void ReadyRemove(Run& r, KnTask* t) {
  auto& q = r.ready[t->priority];
  for (auto it = q.begin(); it != q.end(); ++it) {
    if (*it == t) {
      q.erase(it);
      break;
    }
  }
  if (q.empty()) r.readyBits[t->priority / 64] &= ~(uint64_t{1} << (t->priority % 64));
}

// The best ready priority, or kPriorities when no task is ready.
static int BestReady(const Run& r) {
  for (size_t w = 0; w < r.readyBits.size(); ++w)
    if (r.readyBits[w] != 0) return int(w * 64) + __builtin_ctzll(r.readyBits[w]);
  return kPriorities;
}

void MakeReady(Run& r, KnTask* t, bool front) {
  t->state = KN_TASK_READY;
  Attention(r);
  ReadyInsert(r, t, front);
}

static void RemoveReady(Run& r, KnTask* t) { ReadyRemove(r, t); }

template <typename Q>
static void EraseFrom(Q& q, KnTask* t) {
  for (auto it = q.begin(); it != q.end(); ++it) {
    if (*it == t) {
      q.erase(it);
      return;
    }
  }
}

void RemoveFromWait(Run& r, KnTask* t) {
  switch (t->waitKind) {
    case WaitKind::Event:
      if (IsLive(r, t->waitObj, ObjKind::EventGroup))
        EraseFrom(static_cast<KnEventGroup*>(t->waitObj)->waiters, t);
      break;
    case WaitKind::Semaphore:
    case WaitKind::Mutex:
      if (IsLive(r, t->waitObj, ObjKind::Semaphore))
        EraseFrom(static_cast<KnSemaphore*>(t->waitObj)->waiters, t);
      break;
    case WaitKind::Idle:
      EraseFrom(r.idleWaiters, t);
      break;
    case WaitKind::Sleep:
    case WaitKind::None:
      break;
  }
  if (t->timeoutArmed) {
    Disarm(r, t->timeoutKey);
    t->timeoutArmed = false;
  }
  t->waitKind = WaitKind::None;
  t->waitObj = nullptr;
}

void Wake(Run& r, KnTask* t, KnStatus result) {
  if (t->timeoutArmed) {
    Disarm(r, t->timeoutKey);
    t->timeoutArmed = false;
  }
  t->waitKind = WaitKind::None;
  t->waitObj = nullptr;
  t->waitResult = result;
  if (t->suspendPending) {
    t->suspendPending = false;
    t->state = KN_TASK_SUSPENDED;
    return;
  }
  MakeReady(r, t, false);
}

void ReleaseOwned(Run& r, KnTask* t) {
  // A mutex held by a task that ends passes to its first waiter, so nobody
  // waits forever on a dead owner.
  std::vector<KnSemaphore*> owned;
  owned.swap(t->owned);
  for (KnSemaphore* m : owned) {
    m->owner = nullptr;
    if (!m->waiters.empty()) {
      KnTask* w = m->waiters.front();
      m->waiters.pop_front();
      m->owner = w;
      w->owned.push_back(m);
      Wake(r, w, KN_SUCCESS);
    }
  }
}

KnTask* CpuHolder(const Run& r) {
  KnTask* self = tSelf;
  if (tInIsr || self == nullptr || r.running != self || self->unwinding) return nullptr;
  return self;
}

bool CanBlock(Lock& lk, Run& r, const char* call) {
  KnTask* self = tSelf;
  if (self != nullptr && self->unwinding) return false;
  if (tInIsr) {
    Fault(lk, r, std::string("blocking call ") + call + " in interrupt context");
    return false;
  }
  if (self == nullptr || r.running != self) {
    Fault(lk, r, std::string("blocking call ") + call + " outside a kernel task");
    return false;
  }
  if (r.mask > 0) {
    Fault(lk, r, std::string("blocking call ") + call + " with interrupts masked");
    return false;
  }
  return true;
}

// Gives the CPU to the task the dispatcher would pick now, when the
// dispatcher has nothing else to do first; returns it (the caller itself
// when it is still the best ready task), or NULL and leaves the CPU to the
// dispatcher. The task's thread is started if it has none yet.
static KnTask* HandOff(Run& r) {
  SyncClock(r);
  KnTask* next = nullptr;
  if (!r.stopping && r.mask == 0 && !HisrPending(r) &&
      (r.deadlines.empty() || r.deadlines.begin()->first.first > r.now))
    next = PickReady(r);
  if (next == nullptr) {
    r.running = nullptr;
    return nullptr;
  }
  TraceTo(r, next);
  next->state = KN_TASK_RUNNING;
  r.running = next;
  Attention(r);  // the new holder refreshes it at its first switch point
  if (!next->threadStarted) StartThread(next);
  return next;
}

// Wakes whoever HandOff gave the CPU to; gKnMutex is already released. The
// run (and so its dispatcher's condition variable) outlives this call: the
// run ends only after every task thread has been joined.
static void WakeHolder(Run& r, KnTask* next) {
  if (next != nullptr)
    next->park.Post();
  else
    r.dispCv.notify_one();
}

// Sleeps, gKnMutex released, until `t` holds the CPU again or is to die;
// returns with gKnMutex held.
static void ParkUntilRunning(Lock& lk, Run& r, KnTask* t) {
  for (;;) {
    t->park.Wait();
    lk.lock();
    if (r.running == t || t->dieNow) return;
    lk.unlock();
  }
}

void HandOffAndUnlock(Lock& lk, Run& r) {
  KnTask* next = HandOff(r);
  lk.unlock();
  WakeHolder(r, next);
}

void SwitchOut(Lock& lk, Run& r, KnTask* t) {
  KnTask* next = HandOff(r);
  if (next != t) {
    lk.unlock();
    WakeHolder(r, next);
    ParkUntilRunning(lk, r, t);
  }
  if (t->dieNow) {
    t->unwinding = true;
    throw Unwind{};
  }
  SyncClock(r);
}

KnStatus Block(Lock& lk, Run& r, KnTask* t, WaitKind kind, void* obj, uint32_t timeout) {
  t->waitKind = kind;
  t->waitObj = obj;
  t->waitResult = KN_SUCCESS;
  t->state = kind == WaitKind::Sleep ? KN_TASK_SLEEPING : KN_TASK_WAITING;
  t->burnt = 0;
  if (timeout != KN_SUSPEND) {
    t->timeoutKey = Arm(r, r.now + timeout, Deadline{DlKind::Timeout, t, nullptr, nullptr});
    t->timeoutArmed = true;
  }
  SwitchOut(lk, r, t);
  return t->waitResult;
}

bool HisrPending(const Run& r) {
  for (const auto& q : r.hisrQueue)
    if (!q.empty()) return true;
  return false;
}

// Whether a task is ready at a priority above (numerically below) `below`.
static bool ReadyAbove(const Run& r, int below) { return BestReady(r) < below; }

static bool NeedSwitch(const Run& r, const KnTask* self) {
  if (r.stopping) return true;  // the dispatcher ends the run and unwinds the task
  if (r.mask > 0) return false;
  if (HisrPending(r)) return true;
  if (!r.deadlines.empty() && r.deadlines.begin()->first.first <= r.now) return true;
  return self->preempt && ReadyAbove(r, self->priority);
}

// What a switch point of `self` could find with interrupts unmasked and
// preemption on. On the real-time clock any deadline may fall due while the
// task runs, so a scheduled deadline keeps the flag up.
static bool SwitchMayBeDue(const Run& r, const KnTask* self) {
  if (r.stopping || HisrPending(r)) return true;
  if (!r.deadlines.empty()) {
    if (r.cfg.clock == KN_CLOCK_REAL) return true;
    if (r.deadlines.begin()->first.first <= r.now) return true;
  }
  return ReadyAbove(r, self->priority);
}

void YieldFront(Lock& lk, Run& r, KnTask* t) {
  MakeReady(r, t, true);
  if (!t->preempt || r.mask > 0) r.heldCpu = t;
  SwitchOut(lk, r, t);
}

void PreemptCheck(Lock& lk, Run& r) {
  KnTask* self = CpuHolder(r);
  if (self == nullptr) return;
  SyncClock(r);
  if (NeedSwitch(r, self)) {
    YieldFront(lk, r, self);
    return;
  }
  r.attention.store(SwitchMayBeDue(r, self), std::memory_order_release);
}

void RequestStop(Run& r, KnStopReason reason, const char* why) {
  if (r.stopping) return;
  r.stopping = true;
  Attention(r);
  r.reason = reason;
  r.why = why != nullptr ? why : "";
  r.dispCv.notify_one();
}

void Fault(Lock& lk, Run& r, const std::string& text) {
  KnFaultHook hook = gFaultHook;
  if (hook == nullptr) {
    std::fprintf(stderr, "kernel fault: %s\n", text.c_str());
    RequestStop(r, KN_STOP_FAULT, text.c_str());
    return;
  }
  lk.unlock();
  hook(text.c_str());
  lk.lock();
}

static void* TaskMain(void* p) {
  KnTask* t = static_cast<KnTask*>(p);
  tSelf = t;
  {
    Lock lk(gKnMutex, std::defer_lock);
    ParkUntilRunning(lk, *gRun, t);
    if (t->dieNow) {
      t->threadExited = true;
      return nullptr;
    }
  }
  try {
    t->entry(t->argc, t->argv);
  } catch (const Unwind&) {
  }
  Lock lk(gKnMutex);
  Run& r = *gRun;
  if (r.running == t) {
    // The task ended on the CPU (returned, terminated itself, or stopped the
    // run): it gives the CPU back for good.
    t->state = KN_TASK_TERMINATED;
    ReleaseOwned(r, t);
    r.mask = 0;
    t->threadExited = true;
    HandOffAndUnlock(lk, r);
    return nullptr;
  }
  t->threadExited = true;
  return nullptr;
}

void StartThread(KnTask* t) {
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  size_t size = t->stackSize < kMinHostStack ? kMinHostStack : t->stackSize;
  size = (size + 4095) & ~static_cast<size_t>(4095);
  pthread_attr_setstacksize(&attr, size);
  int rc = pthread_create(&t->thread, &attr, TaskMain, t);
  pthread_attr_destroy(&attr);
  if (rc != 0) {
    std::fprintf(stderr, "kernel: cannot create the host thread of task '%s'\n", t->name.c_str());
    std::abort();
  }
  t->threadStarted = true;
}

void KillThread(Lock& lk, KnTask* t) {
  if (!t->threadStarted) return;
  if (!t->threadExited) {
    t->dieNow = true;
    t->park.Post();
  }
  // The dying thread may still make kernel calls from destructors while it
  // unwinds, so the scheduler lock is free while it is joined.
  lk.unlock();
  pthread_join(t->thread, nullptr);
  lk.lock();
  t->threadStarted = false;
  t->threadExited = false;
  t->dieNow = false;
  t->unwinding = false;
}

void DestroyObject(Run& r, const void* obj, ObjKind kind) {
  r.live.erase(obj);
  switch (kind) {
    case ObjKind::Task:
      delete static_cast<const KnTask*>(obj);
      break;
    case ObjKind::EventGroup:
      delete static_cast<const KnEventGroup*>(obj);
      break;
    case ObjKind::Timer:
      delete static_cast<const KnTimer*>(obj);
      break;
    case ObjKind::Hisr:
      delete static_cast<const KnHisr*>(obj);
      break;
    case ObjKind::Semaphore:
      delete static_cast<const KnSemaphore*>(obj);
      break;
  }
}

// ---- Dispatcher -----------------------------------------------------------

static void TraceTo(Run& r, const KnTask* t) {
  if (!r.cfg.traceSwitches) return;
  uint64_t serial = t != nullptr ? t->serial : 0;
  if (serial == r.traceLastSerial) return;
  std::string to = t != nullptr ? t->name : std::string();
  r.trace.push_back(KnSwitch{static_cast<KnTick>(r.now), r.traceLastName, to});
  r.traceLastSerial = serial;
  r.traceLastName = to;
}

// Runs an interrupt-context routine without the scheduler lock.
template <typename F>
static void RunInInterrupt(Lock& lk, Run& r, F&& routine) {
  int mask = r.mask;
  lk.unlock();
  tInIsr = true;
  try {
    routine();
  } catch (const Unwind&) {
  }
  tInIsr = false;
  lk.lock();
  r.mask = mask;  // a routine that left interrupts masked does not mask the tasks
}

// Fires one deadline entry and removes it from the queue.
static void FireEntry(Lock& lk, Run& r, std::map<Key, Deadline>::iterator it) {
  uint64_t when = it->first.first;
  Deadline d = it->second;
  r.deadlines.erase(it);
  switch (d.kind) {
    case DlKind::Timeout: {
      KnTask* t = static_cast<KnTask*>(d.obj);
      t->timeoutArmed = false;
      KnStatus result = t->waitKind == WaitKind::Sleep ? KN_SUCCESS : KN_TIMEOUT;
      RemoveFromWait(r, t);
      Wake(r, t, result);
      break;
    }
    case DlKind::Timer: {
      KnTimer* tm = static_cast<KnTimer*>(d.obj);
      // Rearm before the routine runs, so the routine may reset, disable or
      // delete its own timer; nothing touches the timer after the call.
      if (tm->reschedule > 0) {
        tm->key = Arm(r, when + tm->reschedule, Deadline{DlKind::Timer, tm, nullptr, nullptr});
      } else {
        tm->armed = false;
        tm->enabled = false;
        tm->remaining = 0;
      }
      KnTimerRoutine routine = tm->routine;
      unsigned long id = tm->id;
      if (routine != nullptr) RunInInterrupt(lk, r, [&] { routine(id); });
      break;
    }
    case DlKind::Inject:
      RunInInterrupt(lk, r, [&] { d.isr(d.arg); });
      break;
  }
}

// Fires the first deadline if it is due. Returns whether it did.
static bool FireDue(Lock& lk, Run& r) {
  if (r.deadlines.empty() || r.deadlines.begin()->first.first > r.now) return false;
  FireEntry(lk, r, r.deadlines.begin());
  return true;
}

// The first non-maskable injection, or end().
static std::map<Key, Deadline>::iterator FirstNmi(Run& r) {
  auto it = r.deadlines.begin();
  while (it != r.deadlines.end() && !it->second.nmi) ++it;
  return it;
}

// Fires the first due non-maskable injection. Returns whether it did.
static bool FireDueNmi(Lock& lk, Run& r) {
  auto it = FirstNmi(r);
  if (it == r.deadlines.end() || it->first.first > r.now) return false;
  FireEntry(lk, r, it);
  return true;
}

static bool RunHisr(Lock& lk, Run& r) {
  for (auto& q : r.hisrQueue) {
    if (q.empty()) continue;
    KnHisr* h = q.front();
    q.pop_front();
    KnHisrEntry entry = h->entry;
    RunInInterrupt(lk, r, [&] { entry(); });
    // One run per activation; further activations queue it again at the back.
    if (IsLive(r, h, ObjKind::Hisr) && h->activations > 0) {
      --h->activations;
      if (h->activations > 0) q.push_back(h);
    }
    return true;
  }
  return false;
}

static KnTask* PickReady(Run& r) {
  KnTask* held = r.heldCpu;
  r.heldCpu = nullptr;
  if (held != nullptr && held->state == KN_TASK_READY && IsLive(r, held, ObjKind::Task)) {
    RemoveReady(r, held);
    return held;
  }
  int p = BestReady(r);
  if (p == kPriorities) return nullptr;
  auto& q = r.ready[p];
  KnTask* t = q.front();
  q.pop_front();
  if (q.empty()) r.readyBits[p / 64] &= ~(uint64_t{1} << (p % 64));
  return t;
}

static void GiveCpu(Lock& lk, Run& r, KnTask* t) {
  TraceTo(r, t);
  t->state = KN_TASK_RUNNING;
  r.running = t;
  Attention(r);  // the new holder refreshes it at its first switch point
  if (!t->threadStarted) StartThread(t);
  lk.unlock();
  t->park.Post();
  lk.lock();
  // Tasks hand the CPU on among themselves; it comes back here only when
  // the dispatcher has work (see HandOff).
  r.dispCv.wait(lk, [&] { return r.running == nullptr; });
}

static const char* WaitText(const KnTask* t, std::string& out) {
  char buf[256];
  switch (t->waitKind) {
    case WaitKind::Event: {
      const auto* g = static_cast<const KnEventGroup*>(t->waitObj);
      std::snprintf(buf, sizeof buf, "task '%s' waits on event group '%s' (bits 0x%" PRIx32 ")",
                    t->name.c_str(), g->name.c_str(), t->waitBits);
      break;
    }
    case WaitKind::Semaphore: {
      const auto* s = static_cast<const KnSemaphore*>(t->waitObj);
      std::snprintf(buf, sizeof buf, "task '%s' waits on semaphore '%s'", t->name.c_str(),
                    s->name.c_str());
      break;
    }
    case WaitKind::Mutex: {
      const auto* s = static_cast<const KnSemaphore*>(t->waitObj);
      std::snprintf(buf, sizeof buf, "task '%s' waits on mutex '%s' held by '%s'", t->name.c_str(),
                    s->name.c_str(), s->owner != nullptr ? s->owner->name.c_str() : "");
      break;
    }
    default:
      std::snprintf(buf, sizeof buf, "task '%s' is suspended", t->name.c_str());
      break;
  }
  out = buf;
  return out.c_str();
}

// Nothing is ready and nothing but background work is scheduled: the run
// ends, deadlocked when a task is left waiting on an object.
static void StopWhenQuiet(Run& r) {
  bool waiting = false;
  for (const KnTask* t : r.tasks)
    if (t->state == KN_TASK_WAITING && !t->parkedIdle) waiting = true;
  if (!waiting) {
    RequestStop(r, KN_STOP_IDLE, "idle");
    return;
  }
  std::string report;
  size_t count = 0;
  for (const KnTask* t : r.tasks) {
    if (t->parkedIdle) continue;
    if (t->state != KN_TASK_WAITING && t->state != KN_TASK_SUSPENDED) continue;
    std::string line;
    report += WaitText(t, line);
    report += '\n';
    ++count;
  }
  gDeadlockReport = report;
  std::string why = "deadlock: " + std::to_string(count) + " task(s) blocked forever";
  RequestStop(r, KN_STOP_DEADLOCK, why.c_str());
}

// Asks the outside sources for input that has arrived but not yet been
// handed in; the probes run in interrupt context. Returns whether one did.
static bool ProbeOutside(Lock& lk, Run& r) {
  bool found = false;
  const std::vector<KnIdleProbe> probes = gIdleProbes;
  for (KnIdleProbe probe : probes) RunInInterrupt(lk, r, [&] { found = probe() || found; });
  return found;
}

static bool HasForeground(const Run& r) {
  for (const auto& [key, d] : r.deadlines) {
    if (d.kind == DlKind::Timer && static_cast<const KnTimer*>(d.obj)->background) continue;
    return true;
  }
  return false;
}

static void Dispatch(Lock& lk, Run& r) {
  for (;;) {
    if (r.stopping) return;
    SyncClock(r);
    if (r.mask > 0) {
      // A task burning with interrupts masked handed over for a due
      // non-maskable interrupt: run it, then the task goes on.
      if (FireDueNmi(lk, r)) continue;
      KnTask* held = r.heldCpu;
      r.heldCpu = nullptr;
      if (held != nullptr && held->state == KN_TASK_READY) {
        RemoveReady(r, held);
        GiveCpu(lk, r, held);
        continue;
      }
      r.mask = 0;  // nobody holds the mask any more
    }
    if (FireDue(lk, r)) continue;
    if (RunHisr(lk, r)) continue;
    if (KnTask* t = PickReady(r)) {
      GiveCpu(lk, r, t);
      continue;
    }
    if (!r.idleWaiters.empty()) {
      std::vector<KnTask*> waiters;
      waiters.swap(r.idleWaiters);
      for (KnTask* t : waiters) {
        t->waitKind = WaitKind::None;
        Wake(r, t, KN_SUCCESS);
      }
      continue;
    }
    // Input a peer has already sent is handed in before the clock moves or
    // the run ends: its source's own thread may not have got to it yet.
    if (ProbeOutside(lk, r)) continue;
    TraceTo(r, nullptr);
    if (r.holds > 0) {
      // An outside source owes input: time passes in real time until it
      // injects, or until the next deadline.
      auto start = std::chrono::steady_clock::now();
      if (r.deadlines.empty()) {
        r.dispCv.wait(lk);
      } else {
        uint64_t next = r.deadlines.begin()->first.first;
        // On the real clock the deadline has a wall time of its own (the
        // tick count lags the wall clock by up to a tick); in virtual time
        // the wait is the time left to it.
        auto until = r.cfg.clock == KN_CLOCK_REAL
                         ? WallOf(r, next)
                         : start + std::chrono::nanoseconds((next - r.now) * 1000000000ull /
                                                            KN_TICKS_PER_SECOND);
        r.dispCv.wait_until(lk, until);
      }
      if (r.cfg.clock == KN_CLOCK_VIRTUAL) {
        auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                      std::chrono::steady_clock::now() - start)
                      .count();
        uint64_t passed = static_cast<uint64_t>(ns) * KN_TICKS_PER_SECOND / 1000000000ull;
        uint64_t target = r.now + passed;
        if (!r.deadlines.empty() && r.deadlines.begin()->first.first < target)
          target = r.deadlines.begin()->first.first;
        if (target > r.now) r.now = target;
      }
      continue;
    }
    if (!HasForeground(r)) {
      StopWhenQuiet(r);
      return;
    }
    uint64_t next = r.deadlines.begin()->first.first;
    if (r.cfg.clock == KN_CLOCK_VIRTUAL) {
      if (next > r.now) r.now = next;
    } else {
      r.dispCv.wait_until(lk, WallOf(r, next));
    }
  }
}

}  // namespace kn

using namespace kn;

// ---- Running ----------------------------------------------------------------

KnStopReason KnRun(const KnConfig& cfg, KnTaskEntry init, unsigned long argc, void* argv,
                   int priority) {
  Lock lk(gKnMutex);
  if (gRun != nullptr || tSelf != nullptr || init == nullptr || priority < 0 ||
      priority >= kPriorities) {
    return KN_STOP_NONE;
  }
  Run* r = new Run;
  r->cfg = cfg;
  r->now = cfg.startTick;
  r->tickBase = r->now;
  r->wallBase = std::chrono::steady_clock::now();
  gRun = r;
  gDeadlockReport.clear();
  gLastTrace.clear();
  std::srand(cfg.randSeed);

  KnTask* t = new KnTask;
  t->name = "init";
  t->entry = init;
  t->argc = argc;
  t->argv = argv;
  t->priority = priority;
  t->serial = ++r->taskSerial;
  r->live.emplace(t, ObjKind::Task);
  r->tasks.push_back(t);
  MakeReady(*r, t, false);

  Dispatch(lk, *r);

  // Unwind every task thread still alive, one at a time, so destructors on
  // their stacks never run concurrently.
  for (size_t i = 0; i < r->tasks.size(); ++i) KillThread(lk, r->tasks[i]);
  std::vector<std::pair<const void*, ObjKind>> objs(r->live.begin(), r->live.end());
  for (auto& [obj, kind] : objs) DestroyObject(*r, obj, kind);

  gLastReason = r->reason;
  gLastText = r->why;
  gLastTrace = std::move(r->trace);
  KnStopReason reason = r->reason;
  gRun = nullptr;
  delete r;
  return reason;
}

void KnStop(KnStopReason reason, const char* why) {
  Lock lk(gKnMutex);
  Run* r = gRun;
  if (r == nullptr || (tSelf == nullptr && !tInIsr)) {
    std::fprintf(stderr, "kernel: KnStop called outside the kernel\n");
    std::abort();
  }
  RequestStop(*r, reason, why);
  if (!tInIsr && tSelf != nullptr) tSelf->unwinding = true;
  lk.unlock();
  throw Unwind{};
}

KnStopReason KnLastStopReason() {
  Lock lk(gKnMutex);
  return gRun != nullptr ? gRun->reason : gLastReason;
}

const char* KnLastStopText() {
  Lock lk(gKnMutex);
  return gRun != nullptr ? gRun->why.c_str() : gLastText.c_str();
}

void KnAddIdleProbe(KnIdleProbe probe) {
  Lock lk(gKnMutex);
  if (probe == nullptr) return;
  for (KnIdleProbe p : gIdleProbes)
    if (p == probe) return;
  gIdleProbes.push_back(probe);
}

void KnSetFaultHook(KnFaultHook hook) {
  Lock lk(gKnMutex);
  gFaultHook = hook;
}

std::vector<KnSwitch> KnSwitchTrace() {
  Lock lk(gKnMutex);
  return gRun != nullptr ? gRun->trace : gLastTrace;
}

std::string KnDeadlockReport() {
  Lock lk(gKnMutex);
  return gDeadlockReport;
}

size_t KnLiveObjects() {
  Lock lk(gKnMutex);
  return gRun != nullptr ? gRun->live.size() : 0;
}

void KnHoldRun(int delta) {
  Lock lk(gKnMutex);
  if (gRun == nullptr) return;
  gRun->holds += delta;
  if (gRun->holds < 0) gRun->holds = 0;
  gRun->dispCv.notify_one();
}

// ---- Clock and interrupts ---------------------------------------------------

KnTick KnGetTicks() { return static_cast<KnTick>(KnGetTicks64()); }

uint64_t KnGetTicks64() {
  Lock lk(gKnMutex);
  if (gRun == nullptr) return 0;
  SyncClock(*gRun);
  return gRun->now;
}

int KnDisableInterrupts() {
  if (SelfOnCpu() != nullptr) {
    // The CPU holder owns the mask word while it runs: no other task, no
    // interrupt and no dispatcher step runs until it enters the kernel.
    Run& r = *gRun;
    int previous = r.mask.load(std::memory_order_relaxed);
    r.mask.store(previous + 1, std::memory_order_relaxed);
    return previous;
  }
  Lock lk(gKnMutex);
  if (gRun == nullptr) return 0;
  return gRun->mask++;
}

void KnRestoreInterrupts(int previous) {
  int mask = previous < 0 ? 0 : previous;
  if (SelfOnCpu() != nullptr) {
    Run& r = *gRun;
    r.mask.store(mask, std::memory_order_relaxed);
    // Unmasking is a switch point; with nothing pending it has nothing to do.
    if (mask > 0 || !r.attention.load(std::memory_order_acquire)) return;
    Lock lk(gKnMutex);
    PreemptCheck(lk, r);
    return;
  }
  Lock lk(gKnMutex);
  Run* r = gRun;
  if (r == nullptr) return;
  r->mask = mask;
  // Unmasking is a switch point: interrupts that fell due while masked, and
  // a task readied meanwhile, run now.
  if (mask == 0) PreemptCheck(lk, *r);
}

bool KnEnterCritical(int* previousMask) {
  if (KnTask* self = SelfOnCpu()) {
    // The CPU holder owns its preemption setting and the mask word.
    Run& r = *gRun;
    bool old = self->preempt;
    self->preempt = false;
    int previous = r.mask.load(std::memory_order_relaxed);
    r.mask.store(previous + 1, std::memory_order_relaxed);
    *previousMask = previous;
    return old;
  }
  bool old = true;
  if (KnCurrentTask() != nullptr) old = KnChangePreemption(false);
  *previousMask = KnDisableInterrupts();
  return old;
}

void KnLeaveCritical(bool preempt, int previousMask) {
  int mask = previousMask < 0 ? 0 : previousMask;
  if (KnTask* self = SelfOnCpu()) {
    Run& r = *gRun;
    bool wasOn = self->preempt;
    r.mask.store(mask, std::memory_order_relaxed);
    self->preempt = preempt;
    // Unmasking, or turning preemption back on, is a switch point; with
    // nothing pending it has nothing to do.
    bool switchPoint = mask == 0 || (preempt && !wasOn);
    if (!switchPoint || !r.attention.load(std::memory_order_acquire)) return;
    Lock lk(gKnMutex);
    PreemptCheck(lk, r);
    return;
  }
  KnRestoreInterrupts(previousMask);
  if (KnCurrentTask() != nullptr) KnChangePreemption(preempt);
}

bool KnInInterrupt() { return tInIsr; }

bool KnInterruptsMasked() {
  // The CPU holder owns the mask word while it runs (see KnDisableInterrupts).
  if (SelfOnCpu() != nullptr) return gRun->mask.load(std::memory_order_relaxed) > 0;
  Lock lk(gKnMutex);
  return gRun != nullptr && gRun->mask > 0;
}

static void Inject(KnTick at, KnIsr isr, void* arg, bool nmi) {
  Lock lk(gKnMutex);
  Run* r = gRun;
  if (r == nullptr || isr == nullptr) return;
  SyncClock(*r);
  Arm(*r, ToAbsolute(*r, at), Deadline{DlKind::Inject, nullptr, isr, arg, nmi});
  r->dispCv.notify_one();
  PreemptCheck(lk, *r);
}

void KnInject(KnTick at, KnIsr isr, void* arg) { Inject(at, isr, arg, false); }

void KnInjectNonMaskable(KnTick at, KnIsr isr, void* arg) { Inject(at, isr, arg, true); }

void KnSetStallLimit(KnTick ticks) {
  Lock lk(gKnMutex);
  if (gRun != nullptr) gRun->stallLimit = ticks;
}

void KnRunUntil(KnTick at) {
  Inject(
      at, [](void*) { KnStop(KN_STOP_UNTIL, "until"); }, nullptr, false);
}

// The switch point of a burning task: with interrupts masked only a due
// non-maskable interrupt takes the CPU away, and gives it back.
static void BurnSwitchPoint(Lock& lk, Run& r, KnTask* self) {
  if (r.mask == 0 || r.stopping) {
    PreemptCheck(lk, r);
    return;
  }
  auto it = FirstNmi(r);
  if (it != r.deadlines.end() && it->first.first <= r.now) YieldFront(lk, r, self);
}

void KnBurn(uint32_t ms) {
  Lock lk(gKnMutex);
  Run* r = gRun;
  if (r == nullptr) return;
  KnTask* self = CpuHolder(*r);
  if (self == nullptr) return;  // only a task on the CPU consumes CPU time
  uint64_t remaining = static_cast<uint64_t>(ms) * KN_TICKS_PER_SECOND / 1000;
  while (remaining > 0) {
    SyncClock(*r);
    uint64_t step = remaining;
    auto next = r->mask == 0 ? r->deadlines.begin() : FirstNmi(*r);
    if (next != r->deadlines.end()) {
      uint64_t when = next->first.first;
      step = when <= r->now ? 0 : std::min(step, when - r->now);
    }
    if (r->cfg.clock == KN_CLOCK_REAL && step > 0) {
      uint64_t target = r->now + step;
      lk.unlock();
      self->park.WaitUntil(WallOf(*r, target));
      lk.lock();
      uint64_t before = r->now;
      SyncClock(*r);
      step = std::min(remaining, r->now - before);
    } else {
      r->now += step;
    }
    if (step > 0) Attention(*r);  // deadlines may have fallen due
    remaining -= step;
    self->burnt += step;
    if (r->stallLimit > 0 && self->burnt > r->stallLimit) {
      std::string why = "stall: task '" + self->name + "' burnt " + std::to_string(self->burnt) +
                        " ticks without waiting";
      RequestStop(*r, KN_STOP_FAULT, why.c_str());
    }
    BurnSwitchPoint(lk, *r, self);
  }
  BurnSwitchPoint(lk, *r, self);
}

void KnWaitUntilIdle() {
  Lock lk(gKnMutex);
  Run* r = gRun;
  if (r == nullptr || !CanBlock(lk, *r, "KnWaitUntilIdle")) return;
  KnTask* self = tSelf;
  r->idleWaiters.push_back(self);
  Block(lk, *r, self, WaitKind::Idle, nullptr, KN_SUSPEND);
}
