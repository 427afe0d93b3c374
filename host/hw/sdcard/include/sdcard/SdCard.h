// Memory-card model of the board: an SD card whose data lives in a plain
// image file (read and written in place, so mtools, mkfs.fat and fsck.fat
// work on the same file), with insertion and removal, the write-protect
// switch, scripted request failures, a request log and the card's CID and
// CSD registers.
//
// The model is plain host code: it never calls system code. The chip kit's
// removable-memory driver (SdKit.h) reaches the card bound with
// SdSetBoardCard. Byte offsets and lengths of a request must be whole
// 512-byte sectors, as the card's block commands require.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace hostsd {

constexpr uint32_t kSdSectorSize = 512;

// The 128-bit registers as four 32-bit words, word 0 holding bits 127..96
// and word 3 bits 31..0 (the order the kit's driver hands them out).
struct SdRegister {
  uint32_t w[4] = {0, 0, 0, 0};
};

// Bits [start, start + size) of a register (size at most 32).
uint32_t SdRegBits(const SdRegister& r, unsigned start, unsigned size);
void SdRegSetBits(SdRegister* r, unsigned start, unsigned size, uint32_t value);
// The sixteen bytes of a register as the card sends them (bit 127 first).
std::vector<uint8_t> SdRegBytes(const SdRegister& r);

// Card identification fields.
struct SdCid {
  uint8_t manufacturerId = 0x1B;
  uint16_t oemId = 0x534D;        // two ASCII characters
  char productName[6] = "HSDC1";  // five characters
  uint8_t productRevision = 0x10;
  uint32_t serialNumber = 0x12345678;
  uint16_t manufactureDate = 0x0A5;  // 12 bits: year offset << 4 | month
};
SdRegister SdBuildCid(const SdCid& cid);

// CSD of a standard-capacity card (structure version 1.0) of `bytes`
// bytes: the smallest READ_BL_LEN (9..11) and C_SIZE_MULT that describe it
// exactly. False when no exact encoding exists (over 4 GiB or not a
// multiple of the block size).
bool SdBuildCsdV1(uint64_t bytes, SdRegister* out);
// CSD of a high-capacity card (structure version 2.0): C_SIZE counts
// 512 KiB units. False unless bytes is a whole number of units.
bool SdBuildCsdV2(uint64_t bytes, SdRegister* out);
// Capacity in bytes as the CSD describes it (either version); 0 for an
// unknown structure.
uint64_t SdCsdCapacity(const SdRegister& csd);

enum class SdOpKind : uint8_t { Read, Write };

struct SdLoggedOp {
  SdOpKind kind;
  uint64_t offset;  // bytes
  uint64_t length;  // bytes
  bool ok;
};

// One scripted failure: requests of `kind` whose range holds byte `offset`
// (any request when offset is kAny), skipping the first `skip` matches, then
// failing `times` of them (0: for ever).
struct SdFailure {
  static constexpr uint64_t kAny = ~0ull;
  SdOpKind kind = SdOpKind::Read;
  uint64_t offset = kAny;
  uint32_t skip = 0;
  uint32_t times = 1;
};

class SdCard {
 public:
  // Creates (or truncates) an image file of `bytes` zero bytes.
  static bool CreateImageFile(const std::string& path, uint64_t bytes);
  // A card over an existing image file; its size is the card's capacity
  // (rounded down to whole sectors). The CSD is version 1.0 when the size
  // has an exact version 1.0 encoding and `highCapacity` is false, else 2.0
  // (the size must then be a multiple of 512 KiB). Null on failure.
  static std::unique_ptr<SdCard> Open(const std::string& path, bool highCapacity = false);

  ~SdCard();
  SdCard(const SdCard&) = delete;
  SdCard& operator=(const SdCard&) = delete;

  uint64_t Capacity() const { return bytes_; }
  bool HighCapacity() const { return highCapacity_; }
  const SdRegister& Csd() const { return csd_; }
  const SdRegister& Cid() const { return cid_; }
  void SetCid(const SdCid& cid) { cid_ = SdBuildCid(cid); }
  void SetCsd(const SdRegister& csd) { csd_ = csd; }
  const std::string& Path() const { return path_; }

  // Slot and switch.
  void Insert() { inserted_ = true; }
  void Remove() { inserted_ = false; }
  bool Inserted() const { return inserted_; }
  void SetWriteProtect(bool on) { writeProtect_ = on; }
  bool WriteProtected() const { return writeProtect_; }

  // Block commands. True when the request moved every byte. A request fails
  // when the card is out, when it is not sector-aligned or passes the end,
  // on a write while write-protected, and when a scripted failure fires.
  bool Read(uint64_t offset, void* buffer, uint64_t length);
  bool Write(uint64_t offset, const void* buffer, uint64_t length);

  // Direct access for tests: no log, no failures.
  void Peek(uint64_t offset, void* buffer, uint64_t length) const;
  void Poke(uint64_t offset, const void* buffer, uint64_t length);

  void AddFailure(const SdFailure& f) { rules_.push_back({f, 0, 0}); }
  void ClearFailures() { rules_.clear(); }

  const std::vector<SdLoggedOp>& Log() const { return log_; }
  void ClearLog() { log_.clear(); }

 private:
  struct Rule {
    SdFailure f;
    uint32_t seen;
    uint32_t fired;
  };
  SdCard() = default;
  bool Fails(SdOpKind kind, uint64_t offset, uint64_t length);
  bool Valid(uint64_t offset, uint64_t length) const;

  int fd_ = -1;
  std::string path_;
  uint64_t bytes_ = 0;
  bool highCapacity_ = false;
  bool inserted_ = true;
  bool writeProtect_ = false;
  SdRegister csd_;
  SdRegister cid_;
  std::vector<Rule> rules_;
  std::vector<SdLoggedOp> log_;
};

// The card image of a board directory: opens `path`, first creating a blank
// card of `bytesIfMissing` bytes there when no file exists. The file keeps
// its size across boots; null when it cannot be made or opened.
std::unique_ptr<SdCard> SdOpenOrCreateImage(const std::string& path, uint64_t bytesIfMissing,
                                            bool highCapacity = false);

// The card in the board's slot (not owned); null when the board has none.
void SdSetBoardCard(SdCard* card);
SdCard* SdBoardCard();

}  // namespace hostsd
