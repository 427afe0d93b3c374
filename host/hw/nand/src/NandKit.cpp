// The chip kit's NAND controller calls over the chip model.
//
// Each page call is one chip operation (read, program or erase), so the
// power-cut counter of the model counts exactly the operations the driver
// issues. Relies on the chip bound with NandSetBoardChip.
#include "nand/NandKit.h"

#include <cstring>
#include <vector>

#include "nand/NandChip.h"
#include "nand/NandMmio.h"

using hostnand::NandBoardChip;
using hostnand::NandOpKind;

namespace {
std::vector<uint8_t> gLocks;  // lock state per block
bool gTight = false;

// The page row a read or program is assembled in, reused by every call
// (one per thread: nothing in a read or program waits for another task).
uint8_t* RowBuffer(size_t bytes) {
  thread_local std::vector<uint8_t> row;
  if (row.size() < bytes) row.resize(bytes);
  return row.data();
}

bool PageOf(uint32_t byteAddr, uint32_t* page) {
  auto* chip = NandBoardChip();
  if (!chip) return false;
  const auto& g = chip->Geometry();
  if (byteAddr % g.mainBytes != 0) return false;
  *page = byteAddr / g.mainBytes;
  return *page < g.Pages();
}
}  // namespace

int NANDInit() { return NandBoardChip() != nullptr ? 1 : 0; }

uint16_t NANDGetDID() {
  auto* chip = NandBoardChip();
  return chip ? chip->ReadId() : 0;
}

int NANDReadPageSpareEcc(uint32_t byteAddr, uint8_t* main, uint8_t* spare, uint8_t* eccReport) {
  uint32_t page;
  if (!PageOf(byteAddr, &page) || main == nullptr || spare == nullptr) return 0;
  auto* chip = NandBoardChip();
  const auto& g = chip->Geometry();
  uint8_t* row = RowBuffer(g.PageBytes());
  if (!chip->Read(page, 0, row, g.PageBytes())) return 0;
  std::memcpy(main, row, g.mainBytes);
  std::memcpy(spare, row + g.mainBytes, g.spareBytes);
  if (eccReport) std::memset(eccReport, 0, 4);
  return 1;
}

int NANDReadSpare(uint32_t byteAddr, uint8_t* spare) {
  uint32_t page;
  if (!PageOf(byteAddr, &page) || spare == nullptr) return 0;
  auto* chip = NandBoardChip();
  const auto& g = chip->Geometry();
  return chip->Read(page, g.mainBytes, spare, g.spareBytes, NandOpKind::ReadSpare) ? 1 : 0;
}

int NANDProgramPageSpareEcc(uint32_t byteAddr, uint32_t mainLen, const uint8_t* main,
                            const uint8_t* spare, uint8_t* eccReport) {
  uint32_t page;
  if (!PageOf(byteAddr, &page) || main == nullptr || spare == nullptr) return 0;
  auto* chip = NandBoardChip();
  const auto& g = chip->Geometry();
  if (mainLen != g.mainBytes) return 0;
  uint8_t* row = RowBuffer(g.PageBytes());
  std::memcpy(row, main, g.mainBytes);
  std::memcpy(row + g.mainBytes, spare, g.spareBytes);
  if (eccReport) std::memset(eccReport, 0, 4);
  return chip->Program(page, 0, row, g.PageBytes()) ? 1 : 0;
}

int NANDProgramSpare(uint32_t byteAddr, const uint8_t* spare) {
  uint32_t page;
  if (!PageOf(byteAddr, &page) || spare == nullptr) return 0;
  auto* chip = NandBoardChip();
  const auto& g = chip->Geometry();
  return chip->Program(page, g.mainBytes, spare, g.spareBytes) ? 1 : 0;
}

int NANDBlockErase(uint32_t pbn) {
  auto* chip = NandBoardChip();
  return chip && chip->Erase(pbn) ? 1 : 0;
}

void NANDLock() { NandMmioNoteLock(true); }
void NANDUnlock() { NandMmioNoteLock(false); }

int NANDUnlockRange(uint32_t firstBlock, uint32_t count) {
  auto* chip = NandBoardChip();
  if (!chip || gTight) return 0;
  gLocks.resize(chip->Geometry().blocks, NAND_LOCKED);
  for (uint32_t b = firstBlock; b < firstBlock + count && b < gLocks.size(); ++b)
    gLocks[b] = NAND_UNLOCKED;
  return 1;
}

int NANDLockTight() {
  gTight = true;
  for (auto& s : gLocks) s = NAND_LOCK_TIGHT;
  return 1;
}

uint8_t NANDGetLockState(uint32_t block) {
  if (block >= gLocks.size()) return gTight ? NAND_LOCK_TIGHT : NAND_LOCKED;
  return gLocks[block];
}
