// Shared set-up of the NV manager tests: the board's NAND chip model
// formatted with the default partition table and booted again from a chip
// image, and the main test task with the RAM file system mounted as the
// main volume holding the item folder "/NV".
//
// Relies on: the NAND chip model, the block management layer and flash
// library, the file manager and the test harness.
#pragma once

#include <memory>

#include "nand/NandChip.h"

namespace nvtest {

// The board's chip: the geometry of its device code.
hostnand::NandGeometry BoardGeometry();

// Binds `chip` to the board, formats it with the default partition table
// and starts the flash library over it.
void FormatBoard(hostnand::NandChip& chip);

// A fresh board chip, formatted as FormatBoard does, with the assertion
// capture installed and returning.
std::unique_ptr<hostnand::NandChip> FormattedBoard();

// Binds an already formatted `chip` (a fresh boot of an image) with the
// assertion capture returning, and starts the flash library over it.
void BootBoard(hostnand::NandChip& chip);

// From the main test task, with the memory manager created: creates the
// file manager, mounts the RAM file system at "/" and makes "/NV". A
// failure ends the kernel run.
void MountMainVolumeWithNvFolder();

}  // namespace nvtest
