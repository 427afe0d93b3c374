// The board's NAND for tests (see BoardFlash.h).
#include "BoardFlash.h"

#include <gtest/gtest.h>

#include "Bml.h"
#include "NandFlash.h"

namespace boardflash {

hostnand::NandGeometry Geometry() {
  hostnand::NandGeometry g;
  EXPECT_TRUE(hostnand::GeometryForDeviceCode(0xDA, &g));
  return g;
}

void Format(hostnand::NandChip& chip, bool bAllWritable) {
  hostnand::NandSetBoardChip(&chip);
  INT32 r = BML_Init();
  EXPECT_TRUE(r == BML_SUCCESS || r == BML_ALREADY_INITIALIZED) << r;
  QUORINPartI table;
  _FlashBuildDefaultPartI(&table);
  if (bAllWritable)
    for (UINT32 i = 0; i < table.nNumOfPartEntry; i++) table.stPEntry[i].nAttr = BML_PI_ATTR_RW;
  EXPECT_EQ(BML_Format(0, &table, BML_INIT_FORMAT), BML_SUCCESS);
  EXPECT_EQ(Flash_Init(FALSE), 0);
}

std::unique_ptr<hostnand::NandChip> MakeFormatted(bool bAllWritable) {
  auto chip = std::make_unique<hostnand::NandChip>(Geometry());
  Format(*chip, bAllWritable);
  return chip;
}

}  // namespace boardflash
