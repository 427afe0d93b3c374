// Run-start reset of the RAM file system (see TestChecks.h): the volumes'
// table is left as the loader leaves it at power-on, zeroed. Linked as an
// object into every test binary that has the file manager
// (tests/CMakeLists.txt).
//
// The RAM file system keeps its volumes in statics, their nodes and file
// data on the platform heap. A run re-creates that heap, so the volumes an
// earlier run of the same process left point into memory that is no longer
// theirs: the file manager's creation would find volume 0 "already
// initialized" and keep the old root. On the handset every boot is a
// process of its own (the factory download is a child, a reset ends the
// run), so only a test process boots twice over a fresh heap.
//
// Relies on: the RAM file system's volume table, the test harness's check
// sets.
#include "FmRamFileSys.h"
#include "TestChecks.h"

namespace {

void RunStart() {
  for (RfsSystem& s : gRfsSystem) s = RfsSystem{};
  gbRfsMounted = FALSE;
}

const harness::CheckSet kRamVolumeReset = {nullptr, nullptr, RunStart, nullptr};

[[maybe_unused]] const bool kRegistered = [] {
  harness::AddCheckSet(&kRamVolumeReset);
  return true;
}();

}  // namespace
