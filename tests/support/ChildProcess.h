// Parts of a test run in a forked child of the test process (one boot of
// the handset whose memory dies with the child, a run cut by a power loss),
// without losing what the child's GoogleTest checks found: an EXPECT_* or
// ASSERT_* that fails in the child, a kernel run there that stops for a
// reason it did not expect, or a report it did not declare would otherwise
// be recorded in the child alone and go with it. Here a failure recorded
// in the child ends it at once (its text printed as it happens) with
// kChildFailedExit, which the parent sees as the child's exit status.
//
//   int rc = harness::RunInChild([&] { ...; return 0; });
//   ASSERT_EQ(0, rc);   // kChildFailedExit: a check in the child failed
//
// A rig that forks on its own calls EndChildOnFailure() first thing in the
// child and CheckChildEnd() when the child's part is done.
//
// Relies on: GoogleTest, the end-of-test checks (TestChecks.h).
#pragma once

#include <functional>

namespace harness {

// Exit status of a child that recorded a GoogleTest failure.
constexpr int kChildFailedExit = 120;

// In a child just forked: a GoogleTest failure from now on flushes the
// output and ends the process with kChildFailedExit.
void EndChildOnFailure();
// In a child whose part is done: the end-of-test checks of what it saw (a
// report it did not declare fails, and so ends it as above).
void CheckChildEnd();

// Forks; the child runs `body`, then CheckChildEnd(), and ends with the
// body's return value (or kChildFailedExit, as above). Returns the child's
// exit status, -1 when it could not start or did not end by exiting.
int RunInChild(const std::function<int()>& body);

}  // namespace harness
