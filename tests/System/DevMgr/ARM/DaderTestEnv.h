// Shared set-up of the decompressor and code image reader tests: a board
// NAND chip formatted with the board's partition table (every partition
// writable, so a test can lay images down), sector writes of test images at
// flash byte addresses, a memory-backed flash for the IMRC instances, and a
// platform run (system base, OS layer, memory manager) under the kernel.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "DaderImagePriv.h"
#include "DaderPack.h"
#include "nand/NandChip.h"

namespace dadertest {

using daderpack::Bytes;

// Writes `data` at flash byte address `addr` (a multiple of 512); the last
// sector is padded with 0xFF.
void WriteFlash(UINT32 addr, const Bytes& data);

// Runs `body` inside a kernel task after the platform's test set-up; the
// run must end normally with the body returned (see Harness.h).
void RunPlatform(const std::function<void()>& body);

class FlashBoard : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  std::unique_ptr<hostnand::NandChip> chip_;
};

// A flash made of one memory image at a base address, with failure
// injection, for the IMRC instances (installed with _DaderDDC_SetIo /
// _DaderMRD_SetIo). Buffers come from the C heap, so ASan sees every
// overrun of a temporary buffer.
struct MemFlash {
  UINT32 base = 0;
  Bytes image;
  int failReadAt = 0;   // the n-th read from now fails (0: none)
  int failAllocAt = 0;  // the n-th allocation from now fails
  int reads = 0;
  int allocs = 0;
  int frees = 0;
  UINT32 lastAllocSize = 0;
};
extern MemFlash gMemFlash;
extern const DaderImageIo kMemFlashIo;
void UseMemFlash(UINT32 base, const Bytes& image);  // both instances

}  // namespace dadertest
