// Power-cut sweep: the reusable test tool that cuts the power at every NAND
// operation of a piece of work, reboots from the chip image the cut left
// behind, and checks the invariants there.
//
// Every run happens in a child process, exactly as on the handset a power
// cut ends the run and the next boot is a new process over the same board:
// static tables of the system start fresh each time, and nothing of a cut
// run leaks into the next. The calling process must not have touched the
// system's state (or started a kernel run) before calling these; do the
// preparation with PrepareImage. The children record no NAND register-access
// trace (NandMmioTrace), which nothing of a sweep reads.
//
//   powercut::Scenario s;
//   s.image = dir + "/nand.img";               // prepared with PrepareImage
//   s.boot = [](NandChip&) { BML_Init(); BML_Open(0); };   // not cut
//   s.operation = [](NandChip&) { ...the work to cut... };
//   s.verify = [](NandChip& chip) -> std::string { ... return "" when sound; };
//   powercut::Report r = powercut::SweepPowerCuts(s);
//   EXPECT_TRUE(r.failures.empty()) << r.Summary();
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "nand/NandChip.h"

namespace powercut {

struct Scenario {
  std::string image;  // chip image the sweep starts from (left unchanged)
  uint64_t seed = 1;  // seed of the chip model; each cut uses seed + N
  // Brings the system up over the bound chip; its operations are not cut.
  std::function<void(hostnand::NandChip&)> boot;
  // The work whose every operation is cut in turn.
  std::function<void(hostnand::NandChip&)> operation;
  // Runs in a fresh process over the image a cut left behind (chip bound as
  // the board's chip). `cutAt` is the operation that was cut (0: the work
  // completed). Returns "" when the invariants hold, else what is wrong.
  std::function<std::string(hostnand::NandChip&, uint64_t cutAt)> verify;
  // Wraps the work of each child (for example to run it inside a kernel
  // run); the default calls it directly.
  std::function<void(const std::function<void()>&)> runner;
};

struct Report {
  uint64_t operations = 0;  // NAND operations of the work when not cut
  uint64_t cutsTried = 0;
  std::vector<std::string> failures;  // "cut at N: <what verify said>"
  std::string Summary() const;
};

// Creates `path` with a fresh chip of geometry `g`, runs `setup` over it in
// a child process (chip bound as the board's chip) and saves it.
bool PrepareImage(const std::string& path, const hostnand::NandGeometry& g,
                  const std::function<void(hostnand::NandChip&)>& setup, uint64_t seed = 1);

// Number of chip operations `operation` issues after `boot`.
uint64_t CountOperations(const Scenario& s);

// Cuts at operations firstCut .. lastCut of the work (lastCut 0 or beyond
// the work: up to its last operation, N = CountOperations), verifying each;
// when the range reaches the end, one more run completes the work and is
// verified too. Long sweeps can be split into ranges run as separate tests.
Report SweepPowerCuts(const Scenario& s, uint64_t firstCut = 1, uint64_t lastCut = 0);

// A fresh directory under $TMPDIR (or /tmp), removed with its content when
// the calling process exits normally.
std::string MakeTempDir(const std::string& tag);

}  // namespace powercut
