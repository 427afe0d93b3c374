// Test parts in forked children, with their failures kept (see
// ChildProcess.h).
//
// Relies on: GoogleTest (its listeners), the end-of-test checks.
#include "ChildProcess.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "TestChecks.h"

namespace harness {
namespace {

// Appended after GoogleTest's printer, so the failure's text is out first.
class EndOnFailure : public ::testing::EmptyTestEventListener {
  void OnTestPartResult(const ::testing::TestPartResult& result) override {
    if (!result.failed()) return;
    std::fflush(nullptr);
    ::_exit(kChildFailedExit);
  }
};

}  // namespace

void EndChildOnFailure() {
  // Owned by GoogleTest's listener list from here on (the child never
  // returns to the parent's run of the test).
  ::testing::UnitTest::GetInstance()->listeners().Append(new EndOnFailure);
}

void CheckChildEnd() { TestEnding(); }

int RunInChild(const std::function<int()>& body) {
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    EndChildOnFailure();
    const int rc = body();
    CheckChildEnd();
    std::fflush(nullptr);
    ::_exit(rc);
  }
  if (pid < 0) return -1;
  int status = 0;
  pid_t got;
  while ((got = ::waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
  }
  if (got != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace harness
