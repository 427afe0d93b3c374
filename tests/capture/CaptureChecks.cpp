// Registers the test capture with the shared end-of-test checks (see
// Capture.h and TestChecks.h): the observers are installed when the program
// starts, each test begins with an empty capture and the Target policy, and
// a report the test did not declare fails it. Linked as an object into
// every test binary that has the system base (tests/CMakeLists.txt).
//
// Relies on: the test capture, the harness's check registry.
#include "Capture.h"
#include "TestChecks.h"

namespace {

const harness::CheckSet kCaptureChecks = {capture::TestStart, capture::TestEnd, nullptr, nullptr};

[[maybe_unused]] const bool kRegistered = [] {
  capture::Install();
  harness::AddCheckSet(&kCaptureChecks);
  return true;
}();

}  // namespace
