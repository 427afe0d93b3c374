// Core of the nandtool host program: opens a NAND chip image the way the
// handset does (board chip, block management volume 0, sector translation
// partition 8) and moves the FAT partition to and from a plain image file
// through the flash block device (FlashBlockDeviceRead/Write). It can also
// make a new chip image whose partition 8 is formatted for the sector
// translation layer.
//
// Host code for tools and tests: not part of the handset. One chip is open
// at a time. Relies on the flash library (Bml.h, Stl.h), the flash block
// device (DevFlashMem.h) and the chip model (host/hw/nand).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "nand/NandChip.h"

namespace nandtool {

// Layout of a chip image made by Create.
struct CreateOptions {
  uint8_t deviceCode = 0xDA;  // the board's part (2048 blocks)
  // 0: the board's partition table (partition 8 = blocks 808..1980);
  // otherwise a small table: boot blocks 0-1, a read-only area 2-3 and
  // partition 8 of this many blocks from block 4 (for quick tests).
  uint32_t fsBlocks = 0;
};

// A chip image bound as the board chip with partition 8 open.
class OpenChip {
 public:
  // Loads the image and opens the layers; null with *err set on failure.
  static std::unique_ptr<OpenChip> Open(const std::string& chipPath, std::string* err);
  ~OpenChip();  // closes the layers and unbinds the chip (does not save)
  OpenChip(const OpenChip&) = delete;
  OpenChip& operator=(const OpenChip&) = delete;

  uint32_t Sectors() const { return sectors_; }  // logical sectors of partition 8
  hostnand::NandChip& Chip() { return *chip_; }
  // Closes the sector translation partition (its state reaches the chip)
  // and writes the image file.
  bool Save(std::string* err);

 private:
  OpenChip() = default;
  std::unique_ptr<hostnand::NandChip> chip_;
  uint32_t sectors_ = 0;
  bool stlOpen_ = false;
  bool bmlOpen_ = false;
};

// The same steps over the chip already bound as the board's chip (for
// power-cut harnesses, which bind the chip themselves):
// formats the partition table and partition 8;
bool FormatBound(const CreateOptions& opt, std::string* err);
// opens block management volume 0 and partition 8, giving its sectors;
bool OpenBound(uint32_t* pSectors, std::string* err);
// closes them again;
void CloseBound();
// writes `sectors` sectors of the open partition 8 into outPath.
bool ExportBound(uint32_t sectors, const std::string& outPath, std::string* err);

// Makes a new chip image with the partition table and partition 8
// formatted for the sector translation layer.
bool Create(const std::string& chipPath, const CreateOptions& opt, std::string* err);
// Writes every logical sector of partition 8 into outPath.
bool Export(const std::string& chipPath, const std::string& outPath, std::string* err);
// Writes the sectors of a plain image into partition 8 from sector 0 and
// saves the chip. The image must not be larger than the partition; a
// partial last sector is padded with zeros.
bool Import(const std::string& chipPath, const std::string& inPath, std::string* err);
// Logical sectors of partition 8 of a chip image, or 0 with *err set.
uint32_t SectorsOf(const std::string& chipPath, std::string* err);

}  // namespace nandtool
