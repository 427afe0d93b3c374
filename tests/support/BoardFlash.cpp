// The board's NAND for tests (see BoardFlash.h).
#include "BoardFlash.h"

#include <gtest/gtest.h>

#include <algorithm>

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

void Write(UINT32 addr, const std::vector<UINT8>& data) {
  ASSERT_EQ(addr % FLASH_SECTOR_SIZE, 0u);
  std::vector<UINT8> buf = data;
  buf.resize((buf.size() + FLASH_SECTOR_SIZE - 1) / FLASH_SECTOR_SIZE * FLASH_SECTOR_SIZE, 0xFF);
  const UINT32 first = addr / FLASH_SECTOR_SIZE;
  const UINT32 count = UINT32(buf.size() / FLASH_SECTOR_SIZE);
  for (UINT32 done = 0; done < count;) {
    // One block at a time keeps each request inside one unit of the layer.
    UINT32 sct = first + done;
    UINT32 n = std::min<UINT32>(FLASH_SCTS_PER_BLK - sct % FLASH_SCTS_PER_BLK, count - done);
    ASSERT_EQ(BML_MWrite(0, sct, n, buf.data() + size_t(done) * FLASH_SECTOR_SIZE, nullptr,
                         BML_FLAG_ECC_ON),
              BML_SUCCESS)
        << "sector " << sct;
    done += n;
  }
}

}  // namespace boardflash
