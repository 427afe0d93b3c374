// Set-up that every case of a test program would repeat at its start, done
// once per shard instead. The case runner (CaseRunner.cpp) runs the steps
// registered here in a shard's process before it forks the first case,
// while that process is its one thread, and only then when the shard has
// cases to run; each case's process then starts from what the steps left,
// as its own copy-on-write image, so a case still changes nothing the next
// one sees.
//
// A step must be pure set-up that the cases would otherwise do themselves,
// in the same way, before anything else depends on it: it starts no thread
// and no kernel task, and shares nothing between processes (no MAP_SHARED
// mapping or memfd, which would be one memory for every case; no file it
// keeps open and reads or writes through). A step records failures itself
// (no GoogleTest assertion: there is no test yet) and leaves it to the
// cases to report them.
//
// A plain run (no --handset_shard), a death test's child, and a shard that
// must start its cases as new processes run no step: test code asks
// ShardStepsRan() and otherwise does the work in the case, as always.
//
// Relies on: nothing.
#pragma once

namespace harness {

using ShardStep = void (*)();

// Registers a step (from a static initialiser); steps run in the order
// registered. False when the table is full.
bool AddShardStep(ShardStep step);

// Runs every registered step once (the case runner's call, before the
// first fork of a shard).
void RunShardSteps();

// Whether this process ran the steps: the shard's runner after
// RunShardSteps, and every case forked from it.
bool ShardStepsRan();

}  // namespace harness
