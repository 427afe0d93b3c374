// The board's NAND for tests (see BoardFlash.h).
#include "BoardFlash.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "Bml.h"
#include "NandFlash.h"

namespace boardflash {

// A failed lookup is recorded as a test failure but does not stop the caller, which still receives
// the geometry object.
hostnand::NandGeometry Geometry() {
  hostnand::NandGeometry g;
  EXPECT_TRUE(hostnand::GeometryForDeviceCode(0xDA, &g));
  return g;
}

// Returns an empty string on success, otherwise the text of each step that failed; a failure does
// not stop the later steps. The chip has to be installed before BML_Init, since the layer works on
// the board's chip.
std::string TryFormat(hostnand::NandChip& chip, bool bAllWritable) {
  std::string why;
  hostnand::NandSetBoardChip(&chip);
  INT32 r = BML_Init();
  // The layer may already be initialised by an earlier chip in the same process, so that answer
  // counts as success.
  if (r != BML_SUCCESS && r != BML_ALREADY_INITIALIZED)
    why += "BML_Init returned " + std::to_string(r) + "; ";
  QUORINPartI table;
  _FlashBuildDefaultPartI(&table);
  if (bAllWritable)
    for (UINT32 i = 0; i < table.nNumOfPartEntry; i++) table.stPEntry[i].nAttr = BML_PI_ATTR_RW;
  r = BML_Format(0, &table, BML_INIT_FORMAT);
  if (r != BML_SUCCESS) why += "BML_Format returned " + std::to_string(r) + "; ";
  r = Flash_Init(FALSE);
  if (r != 0) why += "Flash_Init returned " + std::to_string(r) + "; ";
  return why;
}

// Returns null only when the geometry is unknown. A chip whose formatting failed is still
// returned, so the caller must look at *why, which is empty on success.
std::unique_ptr<hostnand::NandChip> TryMakeFormatted(bool bAllWritable, std::string* why) {
  hostnand::NandGeometry g;
  if (!hostnand::GeometryForDeviceCode(0xDA, &g)) {
    *why = "no geometry for the board's device code 0xDA";
    return nullptr;
  }
  auto chip = std::make_unique<hostnand::NandChip>(g);
  *why = TryFormat(*chip, bAllWritable);
  return chip;
}

void Format(hostnand::NandChip& chip, bool bAllWritable) {
  EXPECT_EQ(TryFormat(chip, bAllWritable), "");
}

std::unique_ptr<hostnand::NandChip> MakeFormatted(bool bAllWritable) {
  auto chip = std::make_unique<hostnand::NandChip>(Geometry());
  Format(*chip, bAllWritable);
  return chip;
}

std::string TryWrite(UINT32 addr, const std::vector<UINT8>& data) {
  if (addr % FLASH_SECTOR_SIZE != 0)
    return "address " + std::to_string(addr) + " is not sector-aligned";
  std::vector<UINT8> buf = data;
  // Rounds up to whole sectors: one sector plus one byte becomes two, padded with 0xFF, the value
  // of erased flash. Empty data stays empty and nothing is written.
  buf.resize((buf.size() + FLASH_SECTOR_SIZE - 1) / FLASH_SECTOR_SIZE * FLASH_SECTOR_SIZE, 0xFF);
  const UINT32 first = addr / FLASH_SECTOR_SIZE;
  const UINT32 count = UINT32(buf.size() / FLASH_SECTOR_SIZE);
  for (UINT32 done = 0; done < count;) {
    // One block at a time keeps each request inside one unit of the layer.
    UINT32 sct = first + done;
    // Stops at the block's end: with 2 sectors left in the block and 5 to write, the requests are
    // 2, then 3.
    UINT32 n = std::min<UINT32>(FLASH_SCTS_PER_BLK - sct % FLASH_SCTS_PER_BLK, count - done);
    const INT32 r = BML_MWrite(0, sct, n, buf.data() + size_t(done) * FLASH_SECTOR_SIZE, nullptr,
                               BML_FLAG_ECC_ON);
    if (r != BML_SUCCESS)
      return "BML_MWrite of sector " + std::to_string(sct) + " returned " + std::to_string(r);
    done += n;
  }
  return "";
}

void Write(UINT32 addr, const std::vector<UINT8>& data) { ASSERT_EQ(TryWrite(addr, data), ""); }

}  // namespace boardflash

namespace boardflash {

// Writes straight into the chip with Poke, not through BML. Pages 0 to 3 of the area get zeros at
// offsets 0 and 2048, page 4 is left as it is, and the record goes to page 5.
void PlaceHeaderInfo(hostnand::NandChip& chip, const void* record, size_t size) {
  const std::vector<UINT8> zeros(512, 0);
  for (UINT32 p = 0; p < 4; ++p) {
    chip.Poke(NAND_INFO_1ST_PAGE + p, 0, zeros.data(), 512);
    chip.Poke(NAND_INFO_1ST_PAGE + p, 2048, zeros.data(), 8);
  }
  chip.Poke(NAND_INFO_1ST_PAGE + 5, 0, static_cast<const UINT8*>(record), size);
}

}  // namespace boardflash
