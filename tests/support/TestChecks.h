// The shared end-of-test checks of every test binary: a GoogleTest listener
// (TestChecks.cpp) calls the check sets registered here at the start and end
// of each test, and the harness calls them at the start of each run and at
// the end of each run's body. The report check of the test capture and the
// platform-heap check register themselves (CaptureChecks.cpp,
// HeapCheck.cpp); tests/CMakeLists.txt links each into every test binary
// that has the code it checks.
//
// Relies on: GoogleTest.
#pragma once

namespace harness {

// Every member may be null.
struct CheckSet {
  void (*testStart)();  // a test begins: forget the previous test's state
  void (*testEnd)();    // a test ends: add failures for what the test left
  void (*runStart)();   // a kernel run is about to start (outside the kernel)
  void (*bodyEnd)();    // the run's bodies ended (inside the kernel, on the last body's task)
};
// Registers a set (from a static initialiser; the set must outlive the program).
void AddCheckSet(const CheckSet* set);

// Called by the listener around every test: resets the harness's per-test
// state and runs the sets' testStart / testEnd.
void TestStarting();
void TestEnding();

// For the registered sets: whether the current test declared that it leaves
// heap blocks, and the flag the baseline mark sets.
bool HeapBlocksLeftExpected();
// Whether a block allocated in `file` may be left (ExpectHeapBlocksLeft).
bool HeapBlockMayBeLeft(const char* file);
using HeapBaselineFn = void (*)();
void SetHeapBaselineFn(HeapBaselineFn fn);

}  // namespace harness
