// Test harness: boots the host kernel and runs a test body in its first task.
//
// Relies on: the host kernel (KnRun).
#include "Harness.h"

namespace {

void BodyEntry(unsigned long, void* argv) { (*static_cast<std::function<void()>*>(argv))(); }

}  // namespace

KnStopReason RunInKernel(std::function<void()> body, const KnConfig& cfg) {
  return KnRun(cfg, BodyEntry, 0, &body, kHarnessTaskPriority);
}
