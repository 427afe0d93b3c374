// Waits for a peer on the host's clock with the run held (PeerWait.h).
#include "PeerWait.h"

#include <gtest/gtest.h>

#include <chrono>

#include "kernel/Kernel.h"

namespace harness {

namespace {

// Holds the run for a scope; a task unwound by the run's end lets go too
// (after the run the call does nothing).
struct Held {
  Held() { KnHoldRun(+1); }
  ~Held() { KnHoldRun(-1); }
  Held(const Held&) = delete;
  Held& operator=(const Held&) = delete;
};

}  // namespace

bool WaitForPeer(const std::function<bool()>& arrived, const std::string& what,
                 const std::function<void()>& step, int wallMs, std::source_location at) {
  if (arrived()) return true;
  const auto start = std::chrono::steady_clock::now();
  const auto end = start + std::chrono::milliseconds(wallMs);
  {
    Held held;
    while (std::chrono::steady_clock::now() < end) {
      if (step)
        step();
      else
        KnSleep(10 * KN_TICKS_PER_SECOND / 1000);
      if (arrived()) return true;
    }
  }
  ADD_FAILURE_AT(at.file_name(), static_cast<int>(at.line()))
      << "no " << what << " within " << wallMs << " ms of real time";
  return false;
}

}  // namespace harness
