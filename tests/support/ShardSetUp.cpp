// The table of shard set-up steps (see ShardSetUp.h). Filled from static
// initialisers, so it is a fixed table with no constructor of its own.
//
// Relies on: nothing.
#include "ShardSetUp.h"

namespace harness {

namespace {

constexpr int kMaxShardSteps = 8;
ShardStep gSteps[kMaxShardSteps];
int gStepCount = 0;
bool gStepsRan = false;

}  // namespace

bool AddShardStep(ShardStep step) {
  if (step == nullptr || gStepCount == kMaxShardSteps) return false;
  gSteps[gStepCount++] = step;
  return true;
}

void RunShardSteps() {
  if (gStepsRan) return;
  gStepsRan = true;
  for (int i = 0; i < gStepCount; ++i) gSteps[i]();
}

bool ShardStepsRan() { return gStepsRan; }

}  // namespace harness
