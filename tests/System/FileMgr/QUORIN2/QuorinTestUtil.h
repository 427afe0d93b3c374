// Shared set-up of the flash library tests: a chip model bound as the
// board's chip, captured assertion reports, and a formatted, opened volume
// with a small partition table.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Bml.h"
#include "BmlInternal.h"
#include "nand/NandChip.h"

namespace qtest {

struct Report {
  std::string kind, expr;
};
// Assertion reports since the last ClearReports, from the test capture
// (reports return to the caller). A test that provokes one declares it
// (capture::ExpectReports).
std::vector<Report> Reports();
void ClearReports();
void InstallReportCapture();

hostnand::NandGeometry Geometry(uint8_t deviceCode);

// Partition table: a frozen boot area (blocks 0-1), a read-only area
// (blocks 2-3, id 3) and the file system (id 8) up to the last usable block.
QUORINPartI SmallTable(UINT32 usableBlocks);
// The board's default table (2048-block chip).
QUORINPartI BoardTable();

// Binds a new chip, runs BML_Init, formats with `table` and opens volume 0.
// Returns the chip; the BML result of each step must be success.
std::unique_ptr<hostnand::NandChip> FormatAndOpen(uint8_t deviceCode, const QUORINPartI& table);
// The same steps over the chip given (already bound).
void FormatAndOpenOn(hostnand::NandChip& chip, const QUORINPartI& table);

// First virtual sector of the first block of the file-system partition.
inline UINT32 FsVsn(UINT32 block) { return block * 256; }

std::vector<UINT8> Pattern(size_t n, UINT32 seed);

// Physical block the BML currently maps a device-0 SBN to.
inline UINT32 PbnOf(UINT32 sbn) {
  FlDevCxt* d = DevCxt(0, 0);
  return _GetPbn(sbn, d->stRsv.pBUMap, &d->stRsv.stBMI);
}

}  // namespace qtest

void _BmlResetForTest();
