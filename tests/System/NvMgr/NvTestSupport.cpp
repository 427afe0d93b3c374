// Shared set-up of the NV manager tests; see NvTestSupport.h.
#include "NvTestSupport.h"

#include <gtest/gtest.h>

#include "Bml.h"
#include "BoardFlash.h"
#include "Capture.h"
#include "FileMgr.h"
#include "Harness.h"
#include "NandFlash.h"

namespace nvtest {

hostnand::NandGeometry BoardGeometry() { return boardflash::Geometry(); }

void FormatBoard(hostnand::NandChip& chip) { boardflash::Format(chip); }

std::unique_ptr<hostnand::NandChip> FormattedBoard() {
  // The capture and its Return policy go in before the chip is formatted, so a report raised
  // during formatting already falls under them.
  capture::Install();
  capture::SetReportPolicy(capture::ReportPolicy::Return);
  auto chip = std::make_unique<hostnand::NandChip>(BoardGeometry());
  FormatBoard(*chip);
  return chip;
}

void BootBoard(hostnand::NandChip& chip) {
  capture::Install();
  capture::SetReportPolicy(capture::ReportPolicy::Return);
  // The order matters: the chip is bound first, because the block layer and then the flash library
  // start up over whichever chip the board holds.
  hostnand::NandSetBoardChip(&chip);
  BML_Init();
  Flash_Init(FALSE);
}

void MountMainVolumeWithNvFolder() {
  // The file manager has to exist before the mount, and the mount before "/NV" can be created.
  TASK_ASSERT(ASSERT_TRUE(FmDispatch(DLL_CREATE, 0, 0, nullptr)));
  int vol = -1;
  TASK_ASSERT(ASSERT_TRUE(FmMountVolume("/", nullptr, FM_FS_RFS, FM_PARTITION_RFS_A, &vol)));
  TASK_ASSERT(ASSERT_TRUE(FmCreateDir("/NV")));
  harness::ExpectHeapBlocksLeft("FmRamFileSys.cpp");  // the RAM volume holds its files there
}

}  // namespace nvtest
