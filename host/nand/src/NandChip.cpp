// NAND chip model: cell semantics, fault injection, counters and the
// operation log. Persistence is in NandImage.cpp.
//
// Every operation goes through Begin/Finish, which count it, consult the
// armed power cut and record it in the log. A torn program clears a random
// subset of the bits it was asked to clear; a torn or failed erase sets a
// random subset of the block's cleared bits. Randomness comes from the
// chip's own seeded generator, so a run repeats exactly.
#include "nand/NandChip.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <new>

#ifdef HOST_NAND_HAS_KERNEL
#include "kernel/Kernel.h"
#endif

namespace hostnand {

namespace {
NandChip* gBoardChip = nullptr;
}

void NandSetBoardChip(NandChip* chip) { gBoardChip = chip; }
NandChip* NandBoardChip() { return gBoardChip; }

NandChip::NandChip(const NandGeometry& g, uint64_t seed)
    : geo_(g), partialPrograms_(g.Pages(), 0), counters_(g.blocks), rng_(seed), changed_(g.Pages(), 0) {}

void NandChip::MarkChanged(uint32_t page) const {
  if (changed_[page]) return;
  changed_[page] = 1;
  changedPages_.push_back(page);
}

void NandChip::SlabUnmap::operator()(uint8_t* p) const { munmap(p, bytes); }

uint8_t* NandChip::NewRows(size_t n) {
  size_t bytes = n * geo_.PageBytes();
  void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE,
                 -1, 0);
  if (p == MAP_FAILED) throw std::bad_alloc();
  slabs_.emplace_back(static_cast<uint8_t*>(p), SlabUnmap{bytes});
  return slabs_.back().get();
}

uint8_t* NandChip::NewRow() {
  if (!freeRows_.empty()) {
    uint8_t* row = freeRows_.back();
    freeRows_.pop_back();
    return row;
  }
  if (slabLeft_ == 0) {
    constexpr size_t kSlabRows = 64;  // one block's worth
    slabNext_ = NewRows(kSlabRows);
    slabLeft_ = kSlabRows;
  }
  uint8_t* row = slabNext_;
  slabNext_ += geo_.PageBytes();
  --slabLeft_;
  return row;
}

uint8_t* NandChip::Row(uint32_t page) {
  MarkChanged(page);
  auto it = pages_.find(page);
  if (it != pages_.end()) return it->second;
  uint8_t* row = NewRow();
  std::memset(row, 0xFF, geo_.PageBytes());
  pages_.emplace(page, row);
  return row;
}

bool NandChip::Chance(uint32_t ppm) {
  if (ppm == 0) return false;
  return (rng_() % 1000000u) < ppm;
}

bool NandChip::Begin(NandOpKind kind, uint32_t block, uint32_t page, bool* torn) {
  (void)kind;
  (void)block;
  (void)page;
  *torn = false;
  if (off_) return false;
  ++opCount_;
  if (cutAt_ != 0 && opCount_ == cutAt_) *torn = true;
  return true;
}

void NandChip::Finish(NandOpKind kind, uint32_t block, uint32_t page, uint32_t col, uint32_t len,
                      bool ok, bool torn) {
  if (logging_) log_.push_back({opCount_, kind, block, page, col, len, ok, torn});
  if (torn) StrikePowerCut();
}

void NandChip::StrikePowerCut() {
  cutAt_ = 0;
  off_ = true;
  cutHappened_ = true;
  if (!path_.empty()) Save();
  switch (cutAction_) {
    case PowerCutAction::ChipOff:
      return;
    case PowerCutAction::ExitProcess:
      _exit(kPowerCutExitCode);
    case PowerCutAction::StopKernel:
#ifdef HOST_NAND_HAS_KERNEL
      if (KnCurrentTask() != nullptr || KnInInterrupt()) KnStop(KN_STOP_POWER_OFF, "NAND power cut");
#endif
      return;  // outside a kernel run the chip simply stays off
  }
}

void NandChip::ArmPowerCut(uint64_t n, PowerCutAction action) {
  cutAt_ = n == 0 ? 0 : opCount_ + n;
  cutAction_ = action;
}

void NandChip::DisarmPowerCut() { cutAt_ = 0; }

bool NandChip::Read(uint32_t page, uint32_t column, uint8_t* out, uint32_t len, NandOpKind kind) {
  if (page >= geo_.Pages() || column + len > geo_.PageBytes()) return false;
  uint32_t block = page / geo_.pagesPerBlock;
  bool torn;
  if (!Begin(kind, block, page, &torn)) return false;
  Peek(page, column, out, len);
  // Bit faults: stuck bits always, transient flips for their remaining reads.
  for (auto& [key, s] : stuck_) {
    if ((key >> 20) != page) continue;
    uint32_t byte = uint32_t((key >> 3) & 0x1FFFF);
    uint8_t bit = uint8_t(key & 7);
    if (byte < column || byte >= column + len) continue;
    uint8_t& b = out[byte - column];
    b = uint8_t(s.value ? (b | (1u << bit)) : (b & ~(1u << bit)));
  }
  for (auto it = transient_.begin(); it != transient_.end();) {
    uint64_t key = it->first;
    uint32_t byte = uint32_t((key >> 3) & 0x1FFFF);
    if ((key >> 20) == page && byte >= column && byte < column + len) {
      out[byte - column] ^= uint8_t(1u << (key & 7));
      if (--it->second.reads == 0) {
        it = transient_.erase(it);
        continue;
      }
    }
    ++it;
  }
  counters_[block].reads++;
  Finish(kind, block, page, column, len, true, torn);
  return true;
}

bool NandChip::Program(uint32_t page, uint32_t column, const uint8_t* data, uint32_t len) {
  if (page >= geo_.Pages() || column + len > geo_.PageBytes()) return false;
  uint32_t block = page / geo_.pagesPerBlock;
  bool torn;
  if (!Begin(NandOpKind::Program, block, page, &torn)) return false;
  counters_[block].programs++;
  bool fail = false;
  if (partialPrograms_[page] >= geo_.partialProgramLimit) {
    ++overPrograms_;
    if (overPolicy_ == OverProgramPolicy::Refuse) {
      counters_[block].programFailures++;
      Finish(NandOpKind::Program, block, page, column, len, false, torn);
      return false;
    }
  }
  partialPrograms_[page]++;
  if (failProgram_.erase(page) || worn_.count(block) || Chance(programPpm_)) fail = true;
  uint8_t* row = Row(page);
  for (uint32_t i = 0; i < len; ++i) {
    uint8_t clear = uint8_t(row[column + i] & ~data[i]);  // bits this program clears
    if (torn || fail) clear &= uint8_t(rng_());
    row[column + i] &= uint8_t(~clear);
  }
  // Stuck bits heal only by erase; a new program does not touch them.
  if (fail) counters_[block].programFailures++;
  Finish(NandOpKind::Program, block, page, column, len, !fail, torn);
  return !fail;
}

bool NandChip::Erase(uint32_t block) {
  if (block >= geo_.blocks) return false;
  uint32_t first = block * geo_.pagesPerBlock;
  bool torn;
  if (!Begin(NandOpKind::Erase, block, first, &torn)) return false;
  counters_[block].erases++;
  bool fail = failErase_.erase(block) || worn_.count(block) || Chance(erasePpm_);
  for (uint32_t p = first; p < first + geo_.pagesPerBlock; ++p) {
    partialPrograms_[p] = 0;
    auto it = pages_.find(p);
    if (it == pages_.end()) continue;
    MarkChanged(p);
    if (torn || fail) {
      uint8_t* row = it->second;
      for (uint32_t i = 0; i < geo_.PageBytes(); ++i) row[i] |= uint8_t(rng_());
    } else {
      FreeRow(it->second);
      pages_.erase(it);
    }
  }
  if (!torn && !fail) {
    for (auto it = stuck_.begin(); it != stuck_.end();) {
      if ((it->first >> 20) / geo_.pagesPerBlock == block) it = stuck_.erase(it);
      else ++it;
    }
  }
  if (fail) counters_[block].eraseFailures++;
  Finish(NandOpKind::Erase, block, first, 0, 0, !fail, torn);
  return !fail;
}

uint16_t NandChip::ReadId() {
  bool torn;
  if (!Begin(NandOpKind::ReadId, 0, 0, &torn)) return 0;
  Finish(NandOpKind::ReadId, 0, 0, 0, 0, true, torn);
  return uint16_t(geo_.makerCode << 8 | geo_.deviceCode);
}

void NandChip::Peek(uint32_t page, uint32_t column, uint8_t* out, uint32_t len) const {
  auto it = pages_.find(page);
  if (it == pages_.end()) std::memset(out, 0xFF, len);
  else std::memcpy(out, it->second + column, len);
}

void NandChip::Poke(uint32_t page, uint32_t column, const uint8_t* data, uint32_t len) {
  std::memcpy(Row(page) + column, data, len);
}

bool NandChip::PageErased(uint32_t page) const {
  auto it = pages_.find(page);
  if (it == pages_.end()) return true;
  const uint8_t* row = it->second;
  return std::all_of(row, row + geo_.PageBytes(), [](uint8_t b) { return b == 0xFF; });
}

bool NandChip::BlockErased(uint32_t block) const {
  for (uint32_t p = 0; p < geo_.pagesPerBlock; ++p)
    if (!PageErased(block * geo_.pagesPerBlock + p)) return false;
  return true;
}

void NandChip::MarkFactoryBad(uint32_t block) {
  for (uint32_t p = 0; p < 2; ++p) {
    uint32_t page = block * geo_.pagesPerBlock + p;
    Row(page)[geo_.mainBytes] = 0x00;
    if (geo_.busX16) Row(page)[geo_.mainBytes + 1] = 0x00;
  }
  worn_.insert(block);
}

void NandChip::FailNextProgram(uint32_t page) { failProgram_.insert(page); }
void NandChip::FailNextErase(uint32_t block) { failErase_.insert(block); }
void NandChip::WearOut(uint32_t block) { worn_.insert(block); }
void NandChip::SetFailureRates(uint32_t programPpm, uint32_t erasePpm) {
  programPpm_ = programPpm;
  erasePpm_ = erasePpm;
}

void NandChip::FlipBitTransient(uint32_t page, uint32_t byte, uint8_t bit, uint32_t reads) {
  transient_[BitKey(page, byte, bit)] = Transient{reads};
}

void NandChip::StickBit(uint32_t page, uint32_t byte, uint8_t bit, uint8_t value) {
  stuck_[BitKey(page, byte, bit)] = Stuck{value};
}

void NandChip::ClearBitFaults() {
  stuck_.clear();
  transient_.clear();
}

uint64_t NandChip::TotalErases() const {
  uint64_t n = 0;
  for (const auto& c : counters_) n += c.erases;
  return n;
}
uint64_t NandChip::TotalPrograms() const {
  uint64_t n = 0;
  for (const auto& c : counters_) n += c.programs;
  return n;
}
uint64_t NandChip::TotalPageReads() const {
  uint64_t n = 0;
  for (const auto& c : counters_) n += c.reads;
  return n;
}
void NandChip::ResetCounters() {
  for (auto& c : counters_) c = NandBlockCounters{};
}

}  // namespace hostnand
