// The board's NAND for tests: the 2048-block chip model bound as the
// board's chip, formatted with the board's default partition table (or with
// every partition writable, for tests that lay images into the read-only
// areas), and the flash library started over it. A failing step is a test
// failure; the Try forms do the same outside a test (a shard set-up step,
// ShardSetUp.h) and return what failed instead.
//
// Relies on: the NAND chip model, the block management layer, the raw NAND
// access.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "SysTypes.h"
#include "nand/NandChip.h"

namespace boardflash {

// Geometry of the board's chip (device code 0xDA).
hostnand::NandGeometry Geometry();

// Binds `chip` to the board, formats it and starts the flash library.
void Format(hostnand::NandChip& chip, bool bAllWritable = false);

// A fresh board chip, formatted as Format does.
std::unique_ptr<hostnand::NandChip> MakeFormatted(bool bAllWritable = false);

// Writes `data` (padded with 0xFF to whole sectors) at NAND byte address
// `addr` (sector-aligned) through the block management layer, one erase
// block at a time.
void Write(UINT32 addr, const std::vector<UINT8>& data);

// Places the NAND header information record in its first copy (block
// 2047): the zero prologue of pages 0 to 3 and the record in page 5, as
// the factory download tool writes it.
void PlaceHeaderInfo(hostnand::NandChip& chip, const void* record, size_t size);

// Format and Write without GoogleTest: "" when every step succeeded,
// otherwise what failed (TryFormat goes on through every step as Format
// does; TryWrite stops at the first failed block as Write does).
std::string TryFormat(hostnand::NandChip& chip, bool bAllWritable = false);
std::string TryWrite(UINT32 addr, const std::vector<UINT8>& data);
// MakeFormatted without GoogleTest; `why` gets "" or what failed (a chip is
// returned whenever one was made, as MakeFormatted does).
std::unique_ptr<hostnand::NandChip> TryMakeFormatted(bool bAllWritable, std::string* why);

}  // namespace boardflash
