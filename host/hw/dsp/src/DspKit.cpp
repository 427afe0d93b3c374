// The DSP stand-in's task and record (DspKit.h): one kit task takes up the
// devices' queued work after the DSP's latency and renders the
// synthesizer's blocks when they are due.
#include <cstdio>
#include <mutex>
#include <vector>

#include "DspInternal.h"
#include "chipkit/KitSync.h"
#include "kernel/Kernel.h"

namespace dspkit {
namespace {

std::mutex gLock;  // the record is read by tests from any thread
std::vector<std::string> gCalls;
Event_t gWork = nullptr;
Task_t gTask = nullptr;

constexpr TPriority_t kDspPriority = 2;  // above every task of the baseband

void DspTask() {
  for (;;) {
    const uint64_t next = PolyRun(KnGetTicks());
    Ticks_t wait = TICKS_FOREVER;
    if (next != 0) {
      const uint64_t now = KnGetTicks();
      wait = next > now ? (Ticks_t)(next - now) : 1;
    }
    if (OSEVENT_WaitDebug(gWork, wait, __FILE__, __LINE__) == OSSTATUS_SUCCESS) {
      OSTASK_Sleep(DSP_LATENCY_TICKS);
      AudvocRun();
    }
  }
}

}  // namespace

void Start() {
  if (gTask == nullptr) {
    gWork = OSEVENT_CreateDebug("DspWork", __FILE__, __LINE__);
    gTask = OSTASK_CreateDebug(DspTask, "DSPSIM", kDspPriority, 4096, __FILE__, __LINE__);
    if (gTask != nullptr) KnSetTaskParkedIdle(OSTASK_GetKernelTask(gTask), true);
  }
}

void Wake() {
  Start();
  if (gWork != nullptr) OSEVENT_SetDebug(gWork, __FILE__, __LINE__);
}

void Record(const std::string& call) {
  std::lock_guard<std::mutex> g(gLock);
  gCalls.push_back(call);
}

}  // namespace dspkit

int HAL_AUDIO_Ctrl(int action, void* param, void (*callback)(int result)) {
  char line[48];
  std::snprintf(line, sizeof line, "hal %d %d", action, param ? *static_cast<int*>(param) : -1);
  dspkit::Record(line);
  if (callback != nullptr) callback(0);
  return 0;
}

void AUDIO_TaskPost(uint16_t message) { dspkit::Record("audio " + std::to_string(message)); }

std::vector<std::string> DspKitCalls() {
  std::lock_guard<std::mutex> g(dspkit::gLock);
  return dspkit::gCalls;
}

void DspKitStart() { dspkit::Start(); }

void DspKitReset() {
  {
    std::lock_guard<std::mutex> g(dspkit::gLock);
    dspkit::gCalls.clear();
  }
  dspkit::gTask = nullptr;  // a new run starts a new task
  dspkit::gWork = nullptr;
  dspkit::AudvocReset();
  dspkit::PolyReset();
}
