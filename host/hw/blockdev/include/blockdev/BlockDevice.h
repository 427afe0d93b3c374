// Simulated block device of 512-byte sectors for the storage tests.
//
// A device is backed either by memory or by an image file (read and written
// in place with pread/pwrite, so outside tools such as sfdisk, mkfs.fat,
// fsck.fat and mtools can prepare and inspect the same file). It records
// every transfer in a call log, can fail chosen transfers, can shorten a
// transfer, and can model a power cut: after the N-th write has completed
// every later transfer fails and nothing more reaches the medium.
//
// The device knows nothing of the system above it; drivers adapt it to
// their operation records. Results: a transfer returns the number of
// sectors moved (which a short-transfer injection may make smaller than
// asked) or a negative error code chosen by the test (kDefaultError when
// none was chosen). Relies only on the C++ library and POSIX file calls.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace blockdev {

constexpr uint32_t kSectorSize = 512;
constexpr int kDefaultError = -5;  // what a failing transfer returns unless told otherwise

enum class OpKind { Read, Write, Erase };

// One logged transfer: kind, first sector, sector count as asked, and the
// result the device gave.
struct LoggedOp {
  OpKind kind;
  uint32_t sector;
  uint32_t count;
  int result;
  bool operator==(const LoggedOp& o) const {
    return kind == o.kind && sector == o.sector && count == o.count;
  }
};

// Describes one failure to inject. The rule matches transfers of `kind`
// whose range holds `sector` (any range when sector is kAnySector); it
// skips the first `skip` matches and then fires `times` times (0: for ever).
// A firing rule returns `error`, or, when `shortCount` is set, moves only
// that many sectors and reports that count.
struct FailureRule {
  static constexpr uint32_t kAnySector = 0xFFFFFFFFu;
  OpKind kind = OpKind::Write;
  uint32_t sector = kAnySector;
  uint32_t skip = 0;
  uint32_t times = 1;
  int error = kDefaultError;
  int shortCount = -1;  // >= 0: a short transfer of this many sectors instead of an error
};

class BlockDevice {
 public:
  // A zero-filled device held in memory.
  static std::unique_ptr<BlockDevice> CreateRam(uint32_t sectorCount);
  // A device over an existing image file; its size gives the sector count
  // (a partial last sector is ignored). Null when the file cannot be opened.
  static std::unique_ptr<BlockDevice> OpenImage(const std::string& path);
  // Creates (or truncates) an image file of `sectorCount` zero sectors.
  static bool CreateImageFile(const std::string& path, uint32_t sectorCount);

  ~BlockDevice();
  BlockDevice(const BlockDevice&) = delete;
  BlockDevice& operator=(const BlockDevice&) = delete;

  uint32_t SectorCount() const { return sectorCount_; }

  // Properties a driver reports upward.
  void SetPageSizeInSectors(uint32_t sectors) { pageSize_ = sectors; }
  uint32_t PageSizeInSectors() const { return pageSize_; }
  void SetRemovable(bool on) { removable_ = on; }
  bool Removable() const { return removable_; }
  void SetEraseSupported(bool on) { erase_ = on; }
  bool EraseSupported() const { return erase_; }

  // Transfers. Erase fills the sectors with 0xFF.
  int Read(uint32_t sector, void* buffer, uint32_t count);
  int Write(uint32_t sector, const void* buffer, uint32_t count);
  int Erase(uint32_t sector, uint32_t count);

  // Direct access that bypasses the log, the failures and the power cut;
  // for tests that prepare or inspect the medium.
  void Peek(uint32_t sector, void* buffer, uint32_t count) const;
  void Poke(uint32_t sector, const void* buffer, uint32_t count);

  // Call log.
  const std::vector<LoggedOp>& Log() const { return log_; }
  void ClearLog() { log_.clear(); }
  size_t CountOps(OpKind kind) const;

  // Failure injection.
  void AddFailure(const FailureRule& rule) { rules_.push_back({rule, 0, 0}); }
  void ClearFailures() { rules_.clear(); }

  // Power cut: the `n`-th write from now (1 = the next) completes, then the
  // power is gone: every later transfer fails with `error`.
  void CutPowerAfterWrites(uint32_t n, int error = kDefaultError);
  // Power cut inside a write: the `n`-th write from now puts down only its
  // first `keepSectors` sectors (all of them when it has no more) and fails
  // with `error`; the power is gone from then on. Models a multi-sector
  // transfer torn by the cut.
  void CutPowerInWrite(uint32_t n, uint32_t keepSectors, int error = kDefaultError);
  bool PowerLost() const { return powerLost_; }
  // Power back (the medium keeps what was written before the cut).
  void RestorePower();
  uint64_t WriteCount() const { return writes_; }

 private:
  struct ActiveRule {
    FailureRule rule;
    uint32_t seen;
    uint32_t fired;
  };
  BlockDevice() = default;
  bool InRange(uint32_t sector, uint32_t count) const;
  // Returns true and sets *result when an injected failure or the power
  // cut decides this transfer.
  bool Intercept(OpKind kind, uint32_t sector, uint32_t count, int* result, uint32_t* moved);
  void RawRead(uint32_t sector, void* buffer, uint32_t count) const;
  void RawWrite(uint32_t sector, const void* buffer, uint32_t count);

  uint32_t sectorCount_ = 0;
  std::vector<uint8_t> ram_;
  int fd_ = -1;
  uint32_t pageSize_ = 1;
  bool removable_ = false;
  bool erase_ = false;
  std::vector<LoggedOp> log_;
  std::vector<ActiveRule> rules_;
  bool powerCutArmed_ = false;
  uint32_t writesUntilCut_ = 0;
  bool tearArmed_ = false;
  uint32_t tearKeep_ = 0;
  int powerError_ = kDefaultError;
  bool powerLost_ = false;
  uint64_t writes_ = 0;
};

}  // namespace blockdev
