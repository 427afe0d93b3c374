// The listener of the shared end-of-test checks (see TestChecks.h), added
// to GoogleTest's listeners when the test program starts. Linked as an
// object into every test binary by tests/CMakeLists.txt, so a new binary has
// it without asking.
//
// GoogleTest calls OnTestEnd of its listeners in reverse order, so this
// listener, appended after the result printer, adds its failures before the
// printer writes the test's verdict.
//
// Relies on: GoogleTest, the harness's check registry.
#include "TestChecks.h"

#include <gtest/gtest.h>

namespace {

class EndOfTestChecks : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { harness::TestStarting(); }
  void OnTestEnd(const ::testing::TestInfo&) override { harness::TestEnding(); }
};

[[maybe_unused]] const bool kRegistered = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new EndOfTestChecks);
  return true;
}();

}  // namespace
