// Private state of the host kernel, shared by its source files.
//
// One run of the kernel (KnRun) owns a Run record: the 64-bit tick count,
// the ordered deadline queue (timer expiries, wait time-outs, injected
// interrupts), the ready queues by priority, the pending HISRs and the
// registry of live objects. Everything is guarded by one scheduler mutex,
// gKnMutex; the task that holds the CPU is Run::running, and a task's host
// thread runs only while it is that task (the "baton"). A task that gives
// the CPU up at a switch point hands the baton straight to the next ready
// task when nothing else is due (one host switch per task switch); the
// dispatcher loop on the KnRun thread takes it only to run interrupt
// routines and HISRs, to move the clock and to end the run. Each task's
// host thread sleeps on its own parker (one futex word), which the thread
// handing over the baton posts after it has released gKnMutex, so the woken
// thread never finds the mutex taken.
//
// The calls a running task makes most often — switching its preemption,
// masking and unmasking interrupts — take a lock-free path when nothing is
// pending: a task's host thread runs outside the kernel only while it holds
// the CPU (or while it unwinds), so the task may change its own preemption
// setting and the mask word without the scheduler mutex, and Run::attention
// tells it whether a switch point may find work.
//
// Relies on: POSIX threads, the C++ standard library.
#pragma once

#include <pthread.h>

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "kernel/Kernel.h"

namespace kn {

// Thrown inside the host layer to unwind a task's host thread (terminate,
// stop) or an interrupt routine that stops the run. Caught at the top of the
// task thread or around the routine; never reaches system code that expects
// to return, since the calls that throw it do not return.
struct Unwind {};

enum class WaitKind { None, Event, Semaphore, Mutex, Sleep, Idle };
enum class ObjKind { Task, EventGroup, Timer, Hisr, Semaphore };
enum class DlKind { Timer, Timeout, Inject };

// Deadline order: absolute tick, then the order in which it was armed, so
// equal deadlines fire first-armed first.
using Key = std::pair<uint64_t, uint64_t>;

struct Deadline {
  DlKind kind;
  void* obj;  // KnTimer* or KnTask*
  KnIsr isr;  // injected routine
  void* arg;
  bool nmi = false;  // runs even while interrupts are masked
};

// A one-token wake-up word that a single host thread sleeps on (a futex):
// Post leaves the token (and wakes the sleeper if there is one), Wait takes
// it, sleeping until it is there. A token posted before the wait is kept,
// so a wake-up is never lost; an extra one only costs the woken thread a
// look at the scheduler state.
class Parker {
 public:
  void Post();
  void Wait();
  // As Wait, but gives up at `deadline`; returns whether it took the token.
  bool WaitUntil(std::chrono::steady_clock::time_point deadline);

 private:
  // 0: no token, 1: token, 2: the owner sleeps without a token.
  std::atomic<uint32_t> word_{0};
};

constexpr int kPriorities = 256;
constexpr int kHisrPriorities = 3;
constexpr size_t kMinHostStack = 1024 * 1024;

}  // namespace kn

struct KnTask {
  std::string name;
  KnTaskEntry entry = nullptr;
  unsigned long argc = 0;
  void* argv = nullptr;
  size_t stackSize = 0;
  int priority = 0;
  KnTaskState state = KN_TASK_CREATED;
  uint64_t serial = 0;
  bool preempt = true;          // changed only by the task itself while it holds the CPU
  bool suspendPending = false;  // suspended while blocked: stays suspended when the wait ends
  bool parkedIdle = false;      // its waits count as idle, not deadlock
  // Current wait.
  kn::WaitKind waitKind = kn::WaitKind::None;
  void* waitObj = nullptr;
  uint32_t waitBits = 0;
  KnEventOp waitOp = KN_OR;
  uint32_t evActual = 0;
  KnStatus waitResult = KN_SUCCESS;
  bool timeoutArmed = false;
  kn::Key timeoutKey{};
  std::vector<KnSemaphore*> owned;  // mutexes held
  uint64_t burnt = 0;               // CPU ticks burnt since it last blocked (stall check)
  // Host thread.
  pthread_t thread{};
  bool threadStarted = false;
  bool threadExited = false;
  bool dieNow = false;       // asked to unwind (deleted, reset or end of run)
  bool unwinding = false;    // its host stack is being unwound
  kn::Parker park;           // the host thread sleeps here while it does not hold the CPU
  void* userData = nullptr;  // one word for the layer above (KnSetTaskUserData)
};

struct KnEventGroup {
  std::string name;
  uint32_t flags = 0;
  std::deque<KnTask*> waiters;
};

struct KnTimer {
  std::string name;
  KnTimerRoutine routine = nullptr;
  unsigned long id = 0;
  KnTick initial = 0;
  KnTick reschedule = 0;
  bool enabled = false;
  bool armed = false;
  kn::Key key{};
  uint64_t remaining = 0;  // ticks left when disabled
  bool background = false;
};

struct KnHisr {
  std::string name;
  KnHisrEntry entry = nullptr;
  int priority = 0;
  uint32_t activations = 0;
};

struct KnSemaphore {
  std::string name;
  bool isMutex = false;
  uint32_t count = 0;
  KnTask* owner = nullptr;
  std::deque<KnTask*> waiters;
};

namespace kn {

struct Run {
  KnConfig cfg;
  uint64_t now = 0;  // ticks; the low 32 bits are KnGetTicks()
  uint64_t seq = 0;  // arming order of deadlines
  uint64_t taskSerial = 0;
  std::map<Key, Deadline> deadlines;
  std::array<std::deque<KnTask*>, kPriorities> ready;
  // Bit p set when ready[p] is not empty (kept by the ready-queue helpers).
  std::array<uint64_t, kPriorities / 64> readyBits{};
  std::array<std::deque<KnHisr*>, kHisrPriorities> hisrQueue;
  std::vector<KnTask*> tasks;  // creation order
  std::vector<KnTask*> idleWaiters;
  std::vector<KnHisr*> hisrs;  // creation order
  uint64_t stallLimit = 0;     // 0 = no stall check
  std::unordered_map<const void*, ObjKind> live;
  KnTask* running = nullptr;  // holds the CPU; NULL while the dispatcher has it
  KnTask* heldCpu = nullptr;  // yielded while ready with preemption off: gets the CPU back
  // Interrupt mask nesting. Written under gKnMutex, or without it by the task
  // that holds the CPU (nothing else touches it meanwhile); atomic so a
  // foreign thread's query never tears.
  std::atomic<int> mask{0};
  // Cleared only while the running task's switch point would find nothing
  // to do (no stop, no pending HISR, no due or real-time deadline, no ready
  // task above it); anything that may change that sets it again, under
  // gKnMutex. Read without the mutex by the running task's fast paths.
  std::atomic<bool> attention{true};
  int holds = 0;  // outside sources that keep the run alive
  bool stopping = false;
  KnStopReason reason = KN_STOP_NONE;
  std::string why;
  std::condition_variable dispCv;
  // Switch trace.
  std::vector<KnSwitch> trace;
  uint64_t traceLastSerial = 0;  // 0 = idle
  std::string traceLastName;
  // Real-time clock base.
  std::chrono::steady_clock::time_point wallBase;
  uint64_t tickBase = 0;
};

extern std::mutex gKnMutex;
extern Run* gRun;
extern constinit thread_local KnTask* tSelf;
extern constinit thread_local bool tInIsr;

using Lock = std::unique_lock<std::mutex>;

// Something may need a switch at the running task's next switch point.
inline void Attention(Run& r) { r.attention.store(true, std::memory_order_release); }

// The calling thread's task if it holds the CPU, tested without gKnMutex: a
// kernel task's host thread runs outside the kernel only while its task
// holds the CPU or while it unwinds, so a task thread that is not unwinding
// and not in interrupt context is the CPU holder. NULL otherwise (interrupt
// context, a thread that is no task, an unwinding task); such callers take
// the locked path.
inline KnTask* SelfOnCpu() {
  KnTask* self = tSelf;
  if (self == nullptr || tInIsr || self->unwinding) return nullptr;
  return self;
}

// All helpers below expect gKnMutex held and gRun set.
bool IsLive(const Run& r, const void* obj, ObjKind kind);
void SyncClock(Run& r);
uint64_t ToAbsolute(const Run& r, KnTick at);
Key Arm(Run& r, uint64_t when, const Deadline& d);
void Disarm(Run& r, const Key& key);
void MakeReady(Run& r, KnTask* t, bool front);
// Ready-queue changes that keep Run::readyBits in step.
void ReadyInsert(Run& r, KnTask* t, bool front);
void ReadyRemove(Run& r, KnTask* t);  // when queued at its priority
void Wake(Run& r, KnTask* t, KnStatus result);
void RemoveFromWait(Run& r, KnTask* t);
void ReleaseOwned(Run& r, KnTask* t);
// The calling task if it holds the CPU and may switch; NULL otherwise.
KnTask* CpuHolder(const Run& r);
// Checks a blocking call may suspend; reports a fault when it may not.
bool CanBlock(Lock& lk, Run& r, const char* call);
KnStatus Block(Lock& lk, Run& r, KnTask* t, WaitKind kind, void* obj, uint32_t timeout);
// The CPU holder `t` gives up the CPU (its state already says why): the
// next ready task gets it directly, or the dispatcher when an interrupt,
// HISR, stop or clock move comes first. Returns when `t` holds the CPU
// again, with gKnMutex held; unwinds when `t` is to die.
void SwitchOut(Lock& lk, Run& r, KnTask* t);
// Gives the CPU that the caller held (Run::running is the caller or
// nobody) to the next task or to the dispatcher, and releases gKnMutex.
// For a task thread that ends on the CPU.
void HandOffAndUnlock(Lock& lk, Run& r);
// A switch point after something was readied: gives up the CPU when a
// higher-priority task, a due interrupt or a pending HISR should run now.
// Also refreshes Run::attention for the task that stays on the CPU.
void PreemptCheck(Lock& lk, Run& r);
void YieldFront(Lock& lk, Run& r, KnTask* t);
bool HisrPending(const Run& r);
void Fault(Lock& lk, Run& r, const std::string& text);
void RequestStop(Run& r, KnStopReason reason, const char* why);
// Ends the host thread of a task (unwinding it if it is parked) and joins it.
void KillThread(Lock& lk, KnTask* t);
void StartThread(KnTask* t);
void DestroyObject(Run& r, const void* obj, ObjKind kind);

}  // namespace kn
