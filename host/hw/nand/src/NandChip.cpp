// NAND chip model: cell semantics, fault injection, counters and the
// operation log. Persistence, and reading in the rows of a loaded chip that
// are still unread in its image file, are in NandImage.cpp.
//
// Every operation goes through Begin/Finish, which count it, consult the
// armed power cut and record it in the log. A torn program clears a random
// subset of the bits it was asked to clear; a torn or failed erase sets a
// random subset of the block's cleared bits. Randomness comes from the
// chip's own seeded generator, so a run repeats exactly. A loaded chip's
// page still unread in its image file is read from the file's bytes
// (Stored) and gets a row of its own (FindRow, Row) only when it changes,
// so the chip behaves as if it had read its whole image at the load.
// With write-through on, Finish hands every program and erase to Persist
// before anything else follows from it (a power cut's action among them),
// and each direct change of the cells or the wear does the same.
#include "nand/NandChip.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>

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
    : geo_(g),
      partialPrograms_(g.Pages(), 0),
      counters_(g.blocks),
      rng_(seed),
      changed_((g.Pages() + 63) / 64, 0) {}

NandChip::~NandChip() {
  SetWriteThrough(false);
  DropBacking();
}

void NandChip::AttachFile(const std::string& path) {
  SetWriteThrough(false);
  path_ = path;
}

uint32_t NandChip::UnreadPages() const { return unreadCount_; }

const uint8_t* NandChip::FindRow(uint32_t page) const {
  if (Unread(page)) ReadIn(page);
  auto it = pages_.find(page);
  return it == pages_.end() ? nullptr : it->second;
}

void NandChip::MarkChanged(uint32_t page) const {
  uint64_t& word = changed_[page >> 6];
  const uint64_t bit = uint64_t(1) << (page & 63);
  if (word & bit) return;
  word |= bit;
  changedPages_.push_back(page);
}

uint8_t* NandChip::NewRow() const {
  if (!freeRows_.empty()) {
    uint8_t* row = freeRows_.back();
    freeRows_.pop_back();
    return row;
  }
  if (slabLeft_ == 0) {
    // Rows are needed only for the pages a run changes (and for every page
    // when a loaded chip is saved elsewhere): small slabs from the heap,
    // left untouched until a row is used.
    constexpr size_t kSlabRows = 16;
    slabs_.emplace_back(new uint8_t[kSlabRows * geo_.PageBytes()]);
    slabNext_ = slabs_.back().get();
    slabLeft_ = kSlabRows;
  }
  uint8_t* row = slabNext_;
  slabNext_ += geo_.PageBytes();
  --slabLeft_;
  return row;
}

void NandChip::ReserveRows(size_t n) const {
  if (freeRows_.size() + slabLeft_ >= n) return;
  for (; slabLeft_ > 0; --slabLeft_, slabNext_ += geo_.PageBytes()) freeRows_.push_back(slabNext_);
  const size_t want = n - freeRows_.size();
  slabs_.emplace_back(new uint8_t[want * geo_.PageBytes()]);
  slabNext_ = slabs_.back().get();
  slabLeft_ = want;
}

uint8_t* NandChip::Row(uint32_t page) {
  bool made = false;
  uint8_t* row = Row(page, &made);
  if (made) std::memset(row, 0xFF, geo_.PageBytes());
  return row;
}

uint8_t* NandChip::Row(uint32_t page, bool* made) {
  MarkChanged(page);
  *made = false;
  if (const uint8_t* have = FindRow(page)) return const_cast<uint8_t*>(have);
  uint8_t* row = NewRow();
  pages_.emplace(page, row);
  *made = true;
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
  if (liveFd_ >= 0 && (kind == NandOpKind::Program || kind == NandOpKind::Erase)) Persist(block);
  if (torn) StrikePowerCut();
}

void NandChip::StrikePowerCut() {
  cutAt_ = 0;
  off_ = true;
  cutHappened_ = true;
  // Written through, the file already holds the torn operation.
  if (!path_.empty() && liveFd_ < 0) Save();
  switch (cutAction_) {
    case PowerCutAction::ChipOff:
      return;
    case PowerCutAction::ExitProcess:
      _exit(kPowerCutExitCode);
    case PowerCutAction::StopKernel:
#ifdef HOST_NAND_HAS_KERNEL
      if (KnCurrentTask() != nullptr || KnInInterrupt())
        KnStop(KN_STOP_POWER_OFF, "NAND power cut");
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
  // A row made for a whole page is filled with the data itself (an erased
  // row ANDed with the data is the data).
  bool made = false;
  const bool whole = !torn && !fail && column == 0 && len == geo_.PageBytes();
  uint8_t* row = whole ? Row(page, &made) : Row(page);
  if (made) {
    std::memcpy(row, data, len);
  } else if (!torn && !fail) {
    // Whole: the bits the data clears go, the rest stay (row AND data),
    // many bytes at a time.
    uint8_t* dst = row + column;
    for (size_t i = 0; i < len; ++i) dst[i] &= data[i];
  } else {
    for (uint32_t i = 0; i < len; ++i) {
      uint8_t clear = uint8_t(row[column + i] & ~data[i]);  // bits this program clears
      clear &= uint8_t(rng_());
      row[column + i] &= uint8_t(~clear);
    }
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
    // A page still unread in the image file needs its row only when the
    // erase leaves bits of it behind; otherwise it simply becomes erased
    // (marked changed in case the file holds a row for it).
    if (Unread(p) && !torn && !fail) {
      ForgetUnread(p);
      MarkChanged(p);
      continue;
    }
    if (FindRow(p) == nullptr) continue;
    auto it = pages_.find(p);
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
      if ((it->first >> 20) / geo_.pagesPerBlock == block)
        it = stuck_.erase(it);
      else
        ++it;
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
  if (Unread(page)) {
    const uint8_t* stored = Stored(page) + column;
    for (uint32_t i = 0; i < len; ++i) out[i] = uint8_t(~stored[i]);
    return;
  }
  const uint8_t* row = FindRow(page);
  if (row == nullptr)
    std::memset(out, 0xFF, len);
  else
    std::memcpy(out, row + column, len);
}

void NandChip::Poke(uint32_t page, uint32_t column, const uint8_t* data, uint32_t len) {
  std::memcpy(Row(page) + column, data, len);
  if (liveFd_ >= 0) Persist(page / geo_.pagesPerBlock);
}

bool NandChip::PageErased(uint32_t page) const {
  if (Unread(page)) {
    const uint8_t* stored = Stored(page);
    return std::all_of(stored, stored + geo_.PageBytes(), [](uint8_t b) { return b == 0; });
  }
  const uint8_t* row = FindRow(page);
  if (row == nullptr) return true;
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
  if (liveFd_ >= 0) Persist(block);
}

void NandChip::FailNextProgram(uint32_t page) { failProgram_.insert(page); }
void NandChip::FailNextErase(uint32_t block) { failErase_.insert(block); }
void NandChip::WearOut(uint32_t block) {
  worn_.insert(block);
  if (liveFd_ >= 0) Persist(block);
}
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
  if (liveFd_ >= 0)
    for (uint32_t b = 0; b < geo_.blocks; ++b) Persist(b);
}

}  // namespace hostnand
