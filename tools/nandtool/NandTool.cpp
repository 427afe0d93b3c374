// Core of the nandtool host program (see NandTool.h): chip images are
// loaded into the chip model and bound as the board's chip, the block
// management layer opens volume 0 and the sector translation layer opens
// partition 8; sectors move through the flash block device in bounce-
// buffer-sized pieces (so no heap block is needed).
#include "NandTool.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "Bml.h"
#include "DevFlashMem.h"
#include "NandFlash.h"
#include "Stl.h"

// Start-over hooks of the flash library: a tool or test process may open
// several chips one after another.
void _BmlResetForTest();

namespace nandtool {

namespace {

// Upper limit on sectors per device call; both copy loops step by it and size their buffers from
// it, so the two must change together.
constexpr UINT32 kChunk = DEV_FLASH_BOUNCE_SECTORS;
constexpr STLConfig kBoardStl = {96, 1, 30, 1};
constexpr STLConfig kSmallStl = {96, 1, 4, 1};

// The cast prints a negative result as its 32-bit pattern, so -1 gives 0xFFFFFFFF. The text takes
// 10 characters plus the terminator, which fits the 16 bytes.
std::string Hex(INT32 r) {
  char b[16];
  std::snprintf(b, sizeof b, "0x%08X", static_cast<unsigned>(r));
  return b;
}

// The result is false in every case, so callers can report and return in one statement. A null err
// just drops the message.
bool Fail(std::string* err, const std::string& what) {
  if (err) *err = what;
  return false;
}

void StartOver() {
  _StlResetForTest();
  _BmlResetForTest();
}

// The three entries adjoin: blocks 0-1, 2-3, then fsBlocks blocks from block 4. With fsBlocks = 16
// the last one covers blocks 4..19. The starting block 4 must agree with the 4 that Create adds in
// its size check.
QUORINPartI SmallTable(uint32_t fsBlocks) {
  QUORINPartI p;
  std::memset(&p, 0xFF, sizeof p);
  std::memcpy(p.aSig, "QRNPARTI", 8);
  p.nVer = 0x11000;
  // The fill above left this count at all ones, and it indexes the entries below, so it has to be
  // zeroed first. It ends at 3.
  p.nNumOfPartEntry = 0;
  p.stPEntry[p.nNumOfPartEntry++] = {PARTITION_ID_NBL1, 0x22, 0, 2};
  p.stPEntry[p.nNumOfPartEntry++] = {PARTITION_ID_COPIEDOS, BML_PI_ATTR_RO, 2, 2};
  p.stPEntry[p.nNumOfPartEntry++] = {PARTITION_ID_FILESYSTEM, BML_PI_ATTR_RW, 4, fsBlocks};
  return p;
}

}  // namespace

// The chip is bound before the layers start, since they work on the board's chip. If a later step
// fails, dropping c unbinds the chip again through the destructor.
std::unique_ptr<OpenChip> OpenChip::Open(const std::string& chipPath, std::string* err) {
  std::unique_ptr<OpenChip> c(new OpenChip);
  c->chip_ = hostnand::NandChip::Load(chipPath);
  if (!c->chip_) {
    Fail(err, "cannot load the chip image " + chipPath);
    return nullptr;
  }
  c->chip_->AttachFile(chipPath);
  hostnand::NandSetBoardChip(c->chip_.get());
  StartOver();
  if (!OpenBound(&c->sectors_, err)) return nullptr;
  // Set only after OpenBound succeeds; on failure it has closed the volume itself, and the
  // destructor must not close it a second time.
  c->bmlOpen_ = c->stlOpen_ = true;
  return c;
}

// An "already initialized" answer counts as success, so this can run repeatedly in one process.
// *pSectors is written only on success.
bool OpenBound(uint32_t* pSectors, std::string* err) {
  INT32 r = BML_Init();
  if (r != BML_SUCCESS && r != BML_ALREADY_INITIALIZED)
    return Fail(err, "BML_Init failed " + Hex(r));
  if ((r = BML_Open(0)) != BML_SUCCESS) return Fail(err, "BML_Open(0) failed " + Hex(r));
  r = STL_Init();
  if (r != STL_SUCCESS && r != STL_ALREADY_INITIALIZED) {
    BML_Close(0);
    return Fail(err, "STL_Init failed " + Hex(r));
  }
  STLInfo info{0, 0, 0, 0};
  if ((r = STL_Open(0, DEV_FLASH_FAT_PARTITION, &info)) != STL_SUCCESS) {
    BML_Close(0);
    return Fail(err, "STL_Open(0, 8) failed " + Hex(r));
  }
  *pSectors = info.nTotalLogScts;
  return true;
}

// Reverse of the opening order: the partition lies on the volume, so it goes first.
void CloseBound() {
  STL_Close(0, DEV_FLASH_FAT_PARTITION);
  BML_Close(0);
}

OpenChip::~OpenChip() {
  if (stlOpen_) STL_Close(0, DEV_FLASH_FAT_PARTITION);
  if (bmlOpen_) BML_Close(0);
  // Unbinds only if this chip is still the bound one, so another chip bound since then stays in
  // place. chip_ is freed after this body, so the board pointer never outlives it.
  if (hostnand::NandBoardChip() == chip_.get()) hostnand::NandSetBoardChip(nullptr);
}

bool OpenChip::Save(std::string* err) {
  if (stlOpen_) {
    INT32 r = STL_Close(0, DEV_FLASH_FAT_PARTITION);
    // Cleared before the result is checked, so the destructor does not close the partition again
    // even after a failed close. Sector access through this object ends here.
    stlOpen_ = false;
    if (r != STL_SUCCESS) return Fail(err, "STL_Close failed " + Hex(r));
  }
  if (!chip_->Save()) return Fail(err, "cannot write the chip image " + chip_->File());
  return true;
}

// Leaves volume 0 closed on success, so the caller must use OpenBound before moving sectors.
bool FormatBound(const CreateOptions& opt, std::string* err) {
  INT32 r = BML_Init();
  if (r != BML_SUCCESS && r != BML_ALREADY_INITIALIZED)
    return Fail(err, "BML_Init failed " + Hex(r));
  QUORINPartI table;
  if (opt.fsBlocks == 0)
    _FlashBuildDefaultPartI(&table);
  else
    table = SmallTable(opt.fsBlocks);
  if ((r = BML_Format(0, &table, BML_INIT_FORMAT)) != BML_SUCCESS)
    return Fail(err, "BML_Format failed " + Hex(r));
  if ((r = BML_Open(0)) != BML_SUCCESS) return Fail(err, "BML_Open(0) failed " + Hex(r));
  r = STL_Init();
  STLConfig cfg = opt.fsBlocks == 0 ? kBoardStl : kSmallStl;
  // A failed STL_Init skips the format and keeps its code in r, which is then reported by the
  // STL_Format message below.
  if (r == STL_SUCCESS || r == STL_ALREADY_INITIALIZED)
    r = STL_Format(0, DEV_FLASH_FAT_PARTITION, &cfg, 0);
  // Comes before the check of r so that the volume is closed on both outcomes.
  BML_Close(0);
  if (r != STL_SUCCESS) return Fail(err, "STL_Format(0, 8) failed " + Hex(r));
  return true;
}

bool Create(const std::string& chipPath, const CreateOptions& opt, std::string* err) {
  hostnand::NandGeometry g;
  if (!hostnand::GeometryForDeviceCode(opt.deviceCode, &g))
    return Fail(err, "unknown NAND device code " + Hex(opt.deviceCode));
  if (opt.fsBlocks != 0 && opt.fsBlocks + 4 > g.blocks)
    return Fail(err, "partition 8 does not fit the chip");
  auto chip = std::make_unique<hostnand::NandChip>(g);
  hostnand::NandSetBoardChip(chip.get());
  StartOver();
  bool ok = FormatBound(opt, err);
  if (ok && !chip->SaveAs(chipPath)) ok = Fail(err, "cannot write the chip image " + chipPath);
  // Must come before chip is destroyed at return, on success and failure alike.
  hostnand::NandSetBoardChip(nullptr);
  return ok;
}

bool ExportBound(uint32_t sectors, const std::string& outPath, std::string* err) {
  FILE* f = std::fopen(outPath.c_str(), "wb");
  if (!f) return Fail(err, "cannot create " + outPath);
  std::vector<UINT8> buf(kChunk * DEV_FLASH_SECTOR_SIZE);
  bool ok = true;
  for (UINT32 lsn = 0; lsn < sectors && ok; lsn += kChunk) {
    // The last piece may be shorter: with a chunk of 8, 20 sectors would go as 8, 8 and 4.
    UINT32 n = std::min(kChunk, sectors - lsn);
    if (FlashBlockDeviceRead(FM_VOL_ST_TYPE_NAND, lsn, n, buf.data()) != 1)
      ok =
          Fail(err, "read of sectors " + std::to_string(lsn) + "+" + std::to_string(n) + " failed");
    else if (std::fwrite(buf.data(), DEV_FLASH_SECTOR_SIZE, n, f) != n)
      ok = Fail(err, "cannot write " + outPath);
  }
  // Buffered data may reach the disk only at fclose, so its result counts too. An earlier error
  // keeps its own message.
  if (std::fclose(f) != 0 && ok) ok = Fail(err, "cannot write " + outPath);
  return ok;
}

bool Export(const std::string& chipPath, const std::string& outPath, std::string* err) {
  auto c = OpenChip::Open(chipPath, err);
  if (!c) return false;
  return ExportBound(c->Sectors(), outPath, err);
}

bool Import(const std::string& chipPath, const std::string& inPath, std::string* err) {
  FILE* f = std::fopen(inPath.c_str(), "rb");
  if (!f) return Fail(err, "cannot open " + inPath);
  std::fseek(f, 0, SEEK_END);
  long size = std::ftell(f);
  std::fseek(f, 0, SEEK_SET);
  auto c = OpenChip::Open(chipPath, err);
  if (!c) {
    std::fclose(f);
    return false;
  }
  // Rounds up to whole sectors: with 512-byte sectors, 1000 bytes give 2 and an empty file gives
  // 0.
  const UINT64 sectors =
      (static_cast<UINT64>(size) + DEV_FLASH_SECTOR_SIZE - 1) / DEV_FLASH_SECTOR_SIZE;
  // The sign test is needed on its own: an ftell result of -1 wraps in the unsigned sum above and
  // would come out as 0 sectors.
  if (size < 0 || sectors > c->Sectors()) {
    std::fclose(f);
    return Fail(
        err, inPath + " is larger than partition 8 (" + std::to_string(c->Sectors()) + " sectors)");
  }
  std::vector<UINT8> buf(kChunk * DEV_FLASH_SECTOR_SIZE);
  bool ok = true;
  for (UINT32 lsn = 0; lsn < sectors && ok; lsn += kChunk) {
    UINT32 n = static_cast<UINT32>(std::min<UINT64>(kChunk, sectors - lsn));
    // Clearing the buffer for each piece supplies the zero padding and keeps bytes of the previous
    // piece out of a short last one.
    std::memset(buf.data(), 0, buf.size());
    size_t got = std::fread(buf.data(), 1, static_cast<size_t>(n) * DEV_FLASH_SECTOR_SIZE, f);
    if (got == 0 && n > 0)
      ok = Fail(err, "cannot read " + inPath);
    else if (FlashBlockDeviceWrite(FM_VOL_ST_TYPE_NAND, lsn, n, buf.data()) != 1)
      ok = Fail(err,
                "write of sectors " + std::to_string(lsn) + "+" + std::to_string(n) + " failed");
  }
  std::fclose(f);
  // Reached with ok set only when each piece was written; partition sectors past the end of the
  // input are not touched by the loop.
  if (ok) ok = c->Save(err);
  return ok;
}

uint32_t SectorsOf(const std::string& chipPath, std::string* err) {
  auto c = OpenChip::Open(chipPath, err);
  return c ? c->Sectors() : 0;
}

}  // namespace nandtool
