// Shared helpers of the device manager tests: a scratch directory, a chip
// image with a small FAT partition opened through nandtool's core, sector
// patterns that name their sector, and runners for outside programs
// (fsck.fat, mtools, mkfs.fat, nandtool), and the FAT library started over
// the NAND partition. A missing program fails the test.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DevFlashMem.h"
#include "HostTools.h"
#include "NandTool.h"
#include "kelda4_internal.h"

namespace devtest {

using hosttools::CmdResult;
using hosttools::RunCmd;
using hosttools::TempDir;
// Full path of an installed program (hosttools::FindTool); fails the test
// and gives "/nonexistent/<name>" when it is missing.
std::string Tool(const std::string& name);

// 512-byte sectors whose bytes derive from the sector number and a version.
std::vector<UINT8> Sectors(UINT32 first, UINT32 count, UINT32 version);

// Bytes of an LCG stream seeded with `seed`.
std::vector<UINT8> Bytes(size_t n, unsigned seed);

// A library path: the narrow text widened, zero-terminated.
std::vector<t_char> W(const std::string& s);

// The FAT library's NAND driver over the flash block device (the port's own
// NAND device is another component; this is the least a test needs), for a
// partition of `sectors` sectors.
t_physical_device_op NandOp(UINT32 sectors);

// Starts the library and registers the NAND driver for `sectors` sectors.
::testing::AssertionResult StartLibrary(UINT32 sectors);
// Unregisters the NAND driver and ends the library.
void StopLibrary();

// Makes a chip image with partition 8 of `fsBlocks` blocks and opens it.
std::unique_ptr<nandtool::OpenChip> MakeChip(const std::string& path, uint32_t fsBlocks);

}  // namespace devtest
