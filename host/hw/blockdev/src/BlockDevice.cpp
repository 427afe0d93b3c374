// Simulated block device: memory or image-file backing, call log, failure
// injection and power cut. See BlockDevice.h for the model.
#include "blockdev/BlockDevice.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace blockdev {

std::unique_ptr<BlockDevice> BlockDevice::CreateRam(uint32_t sectorCount) {
  std::unique_ptr<BlockDevice> dev(new BlockDevice());
  dev->sectorCount_ = sectorCount;
  dev->ram_.assign(static_cast<size_t>(sectorCount) * kSectorSize, 0);
  return dev;
}

std::unique_ptr<BlockDevice> BlockDevice::OpenImage(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDWR);
  if (fd < 0) return nullptr;
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    ::close(fd);
    return nullptr;
  }
  std::unique_ptr<BlockDevice> dev(new BlockDevice());
  dev->fd_ = fd;
  dev->sectorCount_ = static_cast<uint32_t>(st.st_size / kSectorSize);
  return dev;
}

bool BlockDevice::CreateImageFile(const std::string& path, uint32_t sectorCount) {
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return false;
  bool ok = ::ftruncate(fd, static_cast<off_t>(sectorCount) * kSectorSize) == 0;
  ::close(fd);
  return ok;
}

BlockDevice::~BlockDevice() {
  if (fd_ >= 0) ::close(fd_);
}

bool BlockDevice::InRange(uint32_t sector, uint32_t count) const {
  return sector <= sectorCount_ && count <= sectorCount_ - sector;
}

void BlockDevice::RawRead(uint32_t sector, void* buffer, uint32_t count) const {
  size_t bytes = static_cast<size_t>(count) * kSectorSize;
  off_t off = static_cast<off_t>(sector) * kSectorSize;
  if (fd_ >= 0) {
    ssize_t got = ::pread(fd_, buffer, bytes, off);
    if (got < static_cast<ssize_t>(bytes)) {
      // A file shorter than its sector count reads as zeros past its end.
      size_t have = got > 0 ? static_cast<size_t>(got) : 0;
      std::memset(static_cast<uint8_t*>(buffer) + have, 0, bytes - have);
    }
  } else {
    std::memcpy(buffer, ram_.data() + off, bytes);
  }
}

void BlockDevice::RawWrite(uint32_t sector, const void* buffer, uint32_t count) {
  size_t bytes = static_cast<size_t>(count) * kSectorSize;
  off_t off = static_cast<off_t>(sector) * kSectorSize;
  if (fd_ >= 0) {
    ssize_t put = ::pwrite(fd_, buffer, bytes, off);
    (void)put;
  } else {
    std::memcpy(ram_.data() + off, buffer, bytes);
  }
}

bool BlockDevice::Intercept(OpKind kind, uint32_t sector, uint32_t count, int* result,
                            uint32_t* moved) {
  *moved = 0;
  if (powerLost_) {
    *result = powerError_;
    return true;
  }
  for (ActiveRule& ar : rules_) {
    const FailureRule& r = ar.rule;
    if (r.kind != kind) continue;
    if (r.sector != FailureRule::kAnySector && (r.sector < sector || r.sector >= sector + count))
      continue;
    if (r.times != 0 && ar.fired >= r.times) continue;
    if (ar.seen++ < r.skip) continue;
    ar.fired++;
    if (r.shortCount >= 0) {
      *moved = std::min<uint32_t>(static_cast<uint32_t>(r.shortCount), count);
      *result = static_cast<int>(*moved);
    } else {
      *result = r.error;
    }
    return true;
  }
  return false;
}

int BlockDevice::Read(uint32_t sector, void* buffer, uint32_t count) {
  int result = static_cast<int>(count);
  uint32_t moved = count;
  if (!InRange(sector, count)) {
    result = kDefaultError;
    moved = 0;
  } else if (Intercept(OpKind::Read, sector, count, &result, &moved)) {
    if (moved) RawRead(sector, buffer, moved);
  } else {
    RawRead(sector, buffer, count);
  }
  log_.push_back({OpKind::Read, sector, count, result});
  return result;
}

int BlockDevice::Write(uint32_t sector, const void* buffer, uint32_t count) {
  int result = static_cast<int>(count);
  uint32_t moved = count;
  if (!InRange(sector, count)) {
    result = kDefaultError;
    moved = 0;
  } else if (Intercept(OpKind::Write, sector, count, &result, &moved)) {
    if (moved) RawWrite(sector, buffer, moved);
  } else if (tearArmed_ && powerCutArmed_ && writesUntilCut_ == 1 && tearKeep_ < count) {
    // The cut tears this write: a prefix of its sectors reaches the medium.
    if (tearKeep_) RawWrite(sector, buffer, tearKeep_);
    powerCutArmed_ = tearArmed_ = false;
    powerLost_ = true;
    result = powerError_;
  } else {
    RawWrite(sector, buffer, count);
    writes_++;
    if (powerCutArmed_ && --writesUntilCut_ == 0) {
      powerCutArmed_ = false;
      powerLost_ = true;
    }
  }
  log_.push_back({OpKind::Write, sector, count, result});
  return result;
}

int BlockDevice::Erase(uint32_t sector, uint32_t count) {
  int result = static_cast<int>(count);
  uint32_t moved = count;
  if (!InRange(sector, count)) {
    result = kDefaultError;
  } else if (!Intercept(OpKind::Erase, sector, count, &result, &moved)) {
    std::vector<uint8_t> ff(static_cast<size_t>(count) * kSectorSize, 0xFF);
    RawWrite(sector, ff.data(), count);
  }
  log_.push_back({OpKind::Erase, sector, count, result});
  return result;
}

void BlockDevice::Peek(uint32_t sector, void* buffer, uint32_t count) const {
  if (InRange(sector, count)) RawRead(sector, buffer, count);
}

void BlockDevice::Poke(uint32_t sector, const void* buffer, uint32_t count) {
  if (InRange(sector, count)) RawWrite(sector, buffer, count);
}

size_t BlockDevice::CountOps(OpKind kind) const {
  return static_cast<size_t>(std::count_if(log_.begin(), log_.end(),
                                           [kind](const LoggedOp& o) { return o.kind == kind; }));
}

void BlockDevice::CutPowerAfterWrites(uint32_t n, int error) {
  powerError_ = error;
  tearArmed_ = false;
  if (n == 0) {
    powerLost_ = true;
    return;
  }
  powerCutArmed_ = true;
  writesUntilCut_ = n;
}

void BlockDevice::CutPowerInWrite(uint32_t n, uint32_t keepSectors, int error) {
  CutPowerAfterWrites(n, error);
  tearArmed_ = n != 0;
  tearKeep_ = keepSectors;
}

void BlockDevice::RestorePower() {
  powerLost_ = false;
  powerCutArmed_ = false;
  tearArmed_ = false;
}

}  // namespace blockdev
