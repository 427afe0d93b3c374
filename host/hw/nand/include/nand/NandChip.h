// NAND flash chip model of the board: geometry, cell semantics, faults,
// counters, operation log and persistence.
//
// The chip is a large-page SLC part: pages of 2048 main + 64 spare bytes,
// 64 pages a block, the block count of its device code. Contents are kept
// sparse (only pages that hold programmed bits take memory), so the largest
// part of the table costs nothing until it is written. Erase sets every bit
// of a block to 1; programming can only clear bits (the new value is the AND
// of old and given data); a page accepts a limited number of partial
// programs. Faults are injected deterministically or from a seeded generator:
// factory bad blocks, program and erase failures, transient and stuck bit
// flips, and a power cut at the N-th operation that tears that operation and
// ends the run. The chip persists in a sparse image file (see NandImage.cpp):
// saved on request, or written through, operation by operation, so that the
// file is at every instant what the chip is (SetWriteThrough).
// A chip loaded from an image leaves its pages in that file until something
// needs them: reads are served from the file (through a small cache), and a
// page gets a row of its own only when it is programmed or changed. So a
// load costs nothing per stored page, and results are the same as if every
// page had been read at the load. The file must therefore stay as it is
// while the chip lives, but for the chip's own saves and writes-through
// (other chips of the process read in what they still need first); a
// change by anything else stops the process with the reason.
//
// The model is plain host code: it never calls system code. The controller
// calls the low-level driver uses are in NandKit.h, the register accessor in
// NandMmio.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace hostnand {

// Geometry of one chip.
struct NandGeometry {
  uint8_t makerCode = 0xEC;
  uint8_t deviceCode = 0xDA;
  uint32_t blocks = 2048;
  uint32_t pagesPerBlock = 64;
  uint32_t mainBytes = 2048;
  uint32_t spareBytes = 64;
  bool busX16 = false;
  uint32_t partialProgramLimit = 4;  // programs a page accepts between erases

  uint32_t PageBytes() const { return mainBytes + spareBytes; }
  uint32_t Pages() const { return blocks * pagesPerBlock; }
};

// The geometry of a device code of the board's supported-chip table; false
// when the code is unknown.
bool GeometryForDeviceCode(uint8_t deviceCode, NandGeometry* out);

enum class NandOpKind : uint8_t { ReadPage, ReadSpare, Program, Erase, ReadId };
const char* NandOpName(NandOpKind k);

struct NandLogEntry {
  uint64_t index;  // operation number since the chip was created or loaded (1 = first)
  NandOpKind kind;
  uint32_t block;
  uint32_t page;    // page within the chip (erase: first page of the block)
  uint32_t column;  // program: first byte written inside the page
  uint32_t length;  // program: bytes written
  bool ok;          // the chip reported success
  bool torn;        // the power cut struck this operation
};

struct NandBlockCounters {
  uint32_t erases = 0;
  uint32_t programs = 0;  // program operations on pages of the block
  uint32_t reads = 0;
  uint32_t eraseFailures = 0;
  uint32_t programFailures = 0;
};

// What happens when the armed power cut strikes. The torn state is saved to
// the image file (when the chip has one) before any of these.
enum class PowerCutAction : uint8_t {
  ChipOff,      // the chip stays off: this and every later operation fails (pure model tests)
  StopKernel,   // KnStop with the power-off reason (inside a kernel run)
  ExitProcess,  // _exit(kPowerCutExitCode): the process is the run (power-cut harness)
};
constexpr int kPowerCutExitCode = 86;

// What happens when a page is programmed beyond its partial-program limit.
enum class OverProgramPolicy : uint8_t { Refuse, Allow };

class NandChip {
 public:
  explicit NandChip(const NandGeometry& g, uint64_t seed = 1);
  ~NandChip();
  NandChip(const NandChip&) = delete;
  NandChip& operator=(const NandChip&) = delete;

  const NandGeometry& Geometry() const { return geo_; }

  // ---- Cell operations (each counts as one operation) --------------------
  // Reads `len` bytes of a page from byte `column` (main then spare, one
  // 2112-byte row). Applies stuck and transient bit flips.
  bool Read(uint32_t page, uint32_t column, uint8_t* out, uint32_t len,
            NandOpKind kind = NandOpKind::ReadPage);
  // Programs `len` bytes from `column` (AND into the cells). One partial program.
  bool Program(uint32_t page, uint32_t column, const uint8_t* data, uint32_t len);
  bool Erase(uint32_t block);
  uint16_t ReadId();  // maker << 8 | device

  // ---- Direct access for tests (no operation counted, no faults) ---------
  void Peek(uint32_t page, uint32_t column, uint8_t* out, uint32_t len) const;
  void Poke(uint32_t page, uint32_t column, const uint8_t* data, uint32_t len);  // overwrite
  bool PageErased(uint32_t page) const;
  bool BlockErased(uint32_t block) const;

  // ---- Faults --------------------------------------------------------------
  // Writes the factory bad mark (0x00 in spare byte 0, and 1 on a x16 bus, of
  // pages 0 and 1) and makes later erases of the block fail.
  void MarkFactoryBad(uint32_t block);
  // The next program of this page fails (a random part of its bits is programmed).
  void FailNextProgram(uint32_t page);
  // The next erase of this block fails (a random part is erased).
  void FailNextErase(uint32_t block);
  // Every later erase and program of this block fails.
  void WearOut(uint32_t block);
  // Random failures per operation, in parts per million, from the seeded generator.
  void SetFailureRates(uint32_t programPpm, uint32_t erasePpm);
  // A bit that reads inverted on the next `reads` reads of the page, then heals.
  void FlipBitTransient(uint32_t page, uint32_t byte, uint8_t bit, uint32_t reads = 1);
  // A bit that always reads as `value` until the block is erased.
  void StickBit(uint32_t page, uint32_t byte, uint8_t bit, uint8_t value);
  void ClearBitFaults();

  // Arms a power cut at the n-th operation from now (n = 1: the next one).
  void ArmPowerCut(uint64_t n, PowerCutAction action);
  void DisarmPowerCut();
  bool PoweredOff() const { return off_; }
  void PowerOn() { off_ = false; }
  bool PowerCutHappened() const { return cutHappened_; }

  void SetOverProgramPolicy(OverProgramPolicy p) { overPolicy_ = p; }
  uint64_t OverPrograms() const { return overPrograms_; }

  // ---- Counters and log ----------------------------------------------------
  uint64_t Operations() const { return opCount_; }
  const NandBlockCounters& Counters(uint32_t block) const { return counters_.at(block); }
  uint64_t TotalErases() const;
  uint64_t TotalPrograms() const;
  uint64_t TotalPageReads() const;
  void ResetCounters();
  const std::vector<NandLogEntry>& Log() const { return log_; }
  void ClearLog() { log_.clear(); }
  void SetLogging(bool on) { logging_ = on; }

  // ---- Persistence ---------------------------------------------------------
  // Binds the chip to an image file; Save writes it (sparse, see NandImage.cpp).
  // When the file is still the image this chip last loaded or saved there,
  // Save updates it in place: only the pages changed since then and the
  // header blocks that differ are written.
  // Attaching (or detaching, with "") turns write-through off.
  void AttachFile(const std::string& path);
  const std::string& File() const { return path_; }
  bool Save() const;
  // Write-through: while on, the attached image file follows the chip
  // operation by operation. Every program and erase (a torn or failed one
  // as it left the cells) and every direct change reaches the file before
  // the call returns: first the header bytes it changed (the block's
  // counters and wear, the partial-program counts), then the pages' rows.
  // So a process that ends at any instant leaves in the file the chip of
  // that instant, as a power cut there would leave the part. Turning it on
  // brings the file in step first (a save, in place when it can be); false,
  // with the reason, when there is no file or it cannot be opened for
  // writing. A write that fails stops the process with the reason: the chip
  // and its file would part ways. A change by another program is found as
  // before, at the next read of an unread page, when the chip has not
  // written since; after its own writes the chip takes the file as it finds
  // it as its own.
  bool SetWriteThrough(bool on, std::string* why = nullptr);
  bool WriteThrough() const { return liveFd_ >= 0; }
  bool SaveAs(const std::string& path) const;
  // Loads a chip from an image; nullptr when the file is missing, cannot be
  // read, is not an image, or is not exactly as long as its header says
  // (cut short or grown). `why`, when given, receives the reason. The
  // header (geometry, counters, wear, partial programs) is read at once; a
  // page's row when it is first needed (see the top of the file).
  static std::unique_ptr<NandChip> Load(const std::string& path, uint64_t seed = 1,
                                        std::string* why = nullptr);
  // Pages whose rows are still only in the image file (for tests).
  uint32_t UnreadPages() const;

 private:
  friend struct NandImageIo;
  struct Stuck {
    uint8_t value;
  };
  struct Transient {
    uint32_t reads;
  };

  bool Begin(NandOpKind kind, uint32_t block, uint32_t page, bool* torn);
  void Finish(NandOpKind kind, uint32_t block, uint32_t page, uint32_t col, uint32_t len, bool ok,
              bool torn);
  void StrikePowerCut();
  // Write-through of what an operation on `block` changed (NandImage.cpp):
  // the block's header bytes and every page changed since the last write.
  void Persist(uint32_t block) const;
  uint8_t* Row(uint32_t page);  // the page's row (made erased when absent); marks it changed
  // The same, but a row made for it is left unfilled (and *made set): for a
  // caller that writes the whole row at once.
  uint8_t* Row(uint32_t page, bool* made);
  // The page's row, nullptr when the page is erased; a page still unread
  // in the image file gets its row (when it holds data) first.
  const uint8_t* FindRow(uint32_t page) const;
  bool Unread(uint32_t page) const {
    return !unread_.empty() && ((unread_[page >> 6] >> (page & 63)) & 1) != 0;
  }
  // The image file behind a loaded chip (NandImage.cpp): an unread page's
  // bytes as the file stores them (bit-inverted; valid until the next
  // call); giving an unread page its row; every unread page its row; a
  // page whose stored bytes no longer matter (erased whole); letting go of
  // the file.
  const uint8_t* Stored(uint32_t page) const;
  void ReadIn(uint32_t page) const;
  void ReadAllIn() const;
  void ForgetUnread(uint32_t page) const;
  void DropBacking() const;
  // Rows of the row pool: uninitialised; a freed one is reused first.
  uint8_t* NewRow() const;
  void FreeRow(uint8_t* row) const { freeRows_.push_back(row); }
  // At least `n` rows ready without a further allocation (one slab).
  void ReserveRows(size_t n) const;
  void MarkChanged(uint32_t page) const;
  bool Chance(uint32_t ppm);
  static uint64_t BitKey(uint32_t page, uint32_t byte, uint8_t bit) {
    return (uint64_t(page) << 20) | (uint64_t(byte) << 3) | bit;
  }

  NandGeometry geo_;
  // The row store: filled in from the image file also by const readers
  // (Peek, PageErased, saving), hence mutable.
  mutable std::unordered_map<uint32_t, uint8_t*> pages_;  // absent page = erased (once read in)
  // The rows pages_ points to live in slabs of the chip's row pool, so a
  // chip of thousands of changed pages costs a few allocations to fill and
  // to free; an erased page's row goes to the free list.
  mutable std::vector<std::unique_ptr<uint8_t[]>> slabs_;
  mutable std::vector<uint8_t*> freeRows_;
  mutable uint8_t* slabNext_ = nullptr;
  mutable size_t slabLeft_ = 0;  // rows left at slabNext_
  // The image file the chip was loaded from, while pages are still unread
  // in it: one bit a page (set = its row is only in the file), the open
  // file and its identity at the load or at the chip's own last write into
  // it, checked before every read (NandImage.cpp).
  struct Backing {
    int fd = -1;
    std::string path;
    uint32_t headerBytes = 0;
    uint64_t dev = 0, ino = 0;
    int64_t size = 0, mtimeNs = 0, ctimeNs = 0;
  };
  mutable std::vector<uint64_t> unread_;  // empty = nothing unread
  mutable uint32_t unreadCount_ = 0;
  mutable Backing backing_;
  // Groups of stored rows last read from the file, by group number modulo
  // the slot count (empty until the first read).
  mutable std::vector<uint8_t> readCache_;
  mutable std::vector<uint32_t> readCacheGroup_;  // group in each slot, UINT32_MAX = none
  std::vector<uint8_t> partialPrograms_;          // per page since erase
  std::vector<NandBlockCounters> counters_;
  std::set<uint32_t> failProgram_, failErase_, worn_;
  std::map<uint64_t, Stuck> stuck_;
  std::map<uint64_t, Transient> transient_;
  uint32_t programPpm_ = 0, erasePpm_ = 0;
  std::mt19937_64 rng_;
  uint64_t opCount_ = 0;
  uint64_t cutAt_ = 0;  // absolute operation number, 0 = disarmed
  PowerCutAction cutAction_ = PowerCutAction::ChipOff;
  bool off_ = false;
  bool cutHappened_ = false;
  OverProgramPolicy overPolicy_ = OverProgramPolicy::Refuse;
  uint64_t overPrograms_ = 0;
  bool logging_ = true;
  std::vector<NandLogEntry> log_;
  std::string path_;
  // The image file as last loaded or written, for in-place saves
  // (NandImage.cpp): which pages changed since, and the file's identity.
  struct ImageSync {
    std::string path;  // "" = no file in step with the chip
    uint64_t dev = 0, ino = 0;
    int64_t size = 0, mtimeNs = 0;
    std::vector<uint8_t> header;  // header bytes as in the file
  };
  mutable ImageSync sync_;
  // Write-through (NandImage.cpp): the image file opened for it (-1 = off),
  // its header mapped, and whether the chip wrote into it since it last
  // took the file's size and time.
  mutable int liveFd_ = -1;
  mutable uint8_t* liveHeader_ = nullptr;
  mutable bool liveWritten_ = false;
  mutable std::vector<uint64_t> changed_;       // a bit a page: changed since the sync
  mutable std::vector<uint32_t> changedPages_;  // the pages marked in changed_
};

// The chip the board's controller drives (NandKit.h, NandMmio.h). Not owned.
void NandSetBoardChip(NandChip* chip);
NandChip* NandBoardChip();

}  // namespace hostnand
