// Persistence of the NAND chip model as a sparse image file.
//
// Layout (all numbers little-endian):
//   header, `headerBytes` long (a multiple of 4096):
//     0  "HNANDIMG"         8  u32 version (1)
//     12 u8 maker, u8 device, u8 bus x16, u8 partial-program limit
//     16 u32 blocks, u32 pages per block, u32 main bytes, u32 spare bytes
//     32 u32 headerBytes
//     64 per block: u32 erases, u32 programs, u8 flags (bit 0: worn out)
//        then per page: u8 partial programs since its last erase
//   then every page row (main + spare) at headerBytes + page * pageBytes,
//   stored bit-inverted, so an erased page is a hole of zeros and the file
//   stays sparse: only programmed pages take disk space. A file that is not
//   exactly header plus every page long is refused, never read as a partly
//   erased chip.
//
// Loading reads and checks the header only and keeps the file open; every
// page starts unread. A read of an unread page is served from the file: its
// group of kReadInPages aligned pages is read with one read into a small
// cache of such groups (the flash layers read the first pages of a block
// together), and the page's bytes are inverted from there. Only when an
// unread page is programmed or changed does it get a row of the chip's row
// pool (a stored row of zeros is an erased page and takes none); an erase
// that leaves nothing behind needs no read at all. So a run touches host
// memory only for the pages it changes. Before each read the file's size and
// modification time must still be what the chip knows (the load, or its
// own last write into that file): the pages of a file changed by another
// program are not the chip's any more, and the process stops with the
// reason rather than mix the two. Inside the process, a save that writes
// into a file in place first has every other chip still reading from that
// file read in all it still needs; a save that rewrites the whole file
// (below) reads the saving chip's own unread pages in first, walking only
// the data extents of the file (SEEK_DATA / SEEK_HOLE) in large reads; the
// old file stays open for any other chip still reading it.
//
// Saving: the chip remembers which pages changed since it last loaded or
// wrote its image file, and that file's identity (device, inode, size,
// modification time). When the file is still that one, Save updates it in
// place: each changed page is rewritten (or punched back to a hole when it
// is erased again) and only the 4 KiB header blocks whose bytes differ are
// written. Otherwise (first save, another path, a file changed by someone
// else) the whole image is written to a temporary file renamed over it.
//
// Write-through (SetWriteThrough): the chip keeps its file open for writing,
// with the header mapped, and after each operation that changed anything
// stores the header bytes of the operation's block that differ from the
// file's (its record of counters and wear, the partial-program counts of
// its pages) into the mapping and then writes the rows of the pages
// changed, as an in-place save does; so the next save finds nothing to
// write. The header goes first: a process that ends between the two leaves
// the cells as they were before the operation, which is a state a power
// cut could leave too. Both reach the host's page cache at once, which
// outlives the process however it ends. One system call a program (the
// row) and one an erase (the hole), the header being plain stores: the
// chip does not stat the file after each write, so it cannot tell another
// program's change from its own writes since it last looked; it looks
// before it next reads an unread page or saves, and takes what it finds
// then as its own (the board's lock keeps other runs away from the file).
#include <fcntl.h>
#include <linux/falloc.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "nand/NandChip.h"

namespace hostnand {

namespace {
constexpr char kMagic[8] = {'H', 'N', 'A', 'N', 'D', 'I', 'M', 'G'};
// Pages read from the file together on a read of one of them (aligned),
// and the groups the read cache keeps.
constexpr uint32_t kReadInPages = 2;
constexpr uint32_t kReadCacheSlots = 8;
// Pages of one read when every unread page is read in.
constexpr uint32_t kReadAllPages = 64;

// The chips of the process that still read pages from their image file.
// Never destroyed: a chip that is a static object of its own leaves the
// list when it is destroyed at exit, in whatever order that comes.
std::vector<const NandChip*>& ReadingChips() {
  static auto* chips = new std::vector<const NandChip*>();
  return *chips;
}

int64_t MtimeNs(const struct stat& st) {
  return int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

// The image file a chip still reads from is gone wrong under it: nothing
// sound is left to read, so the process stops with the reason.
[[noreturn]] void ImageLost(const std::string& path, const char* what) {
  std::fprintf(stderr, "NAND image %s: %s while pages of it were still unread; stopping\n",
               path.c_str(), what);
  std::fflush(stderr);
  std::abort();
}

// The same for the file a chip writes through to.
[[noreturn]] void LiveLost(const std::string& path, const std::string& what) {
  std::fprintf(stderr, "NAND image %s: %s while the chip was writing through to it; stopping\n",
               path.c_str(), what.c_str());
  std::fflush(stderr);
  std::abort();
}

void Put32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}
uint32_t Get32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint32_t HeaderBytes(const NandGeometry& g) {
  uint64_t n = 64 + uint64_t(g.blocks) * 9 + g.Pages();
  return uint32_t((n + 4095) / 4096 * 4096);
}
bool WriteAll(int fd, const uint8_t* p, size_t n, off_t at) {
  while (n > 0) {
    ssize_t w = pwrite(fd, p, n, at);
    if (w <= 0) return false;
    p += w;
    n -= size_t(w);
    at += w;
  }
  return true;
}
// Inverts n bytes in place; answers whether any byte is now other than
// 0xFF (the stored row was not all zeros). Word at a time: a loaded image
// passes every programmed page through here.
bool Invert(uint8_t* p, size_t n) {
  uint64_t any = 0;
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t w;
    std::memcpy(&w, p + i, 8);
    any |= w;
    w = ~w;
    std::memcpy(p + i, &w, 8);
  }
  for (; i < n; ++i) {
    any |= p[i];
    p[i] = uint8_t(~p[i]);
  }
  return any != 0;
}
// Writes the inverse of n bytes at src to dst; answers whether any source
// byte was other than zero (the stored row was not erased).
bool InvertInto(uint8_t* dst, const uint8_t* src, size_t n) {
  uint64_t any = 0;
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t w;
    std::memcpy(&w, src + i, 8);
    any |= w;
    w = ~w;
    std::memcpy(dst + i, &w, 8);
  }
  for (; i < n; ++i) {
    any |= src[i];
    dst[i] = uint8_t(~src[i]);
  }
  return any != 0;
}
bool Zero(const uint8_t* p, size_t n) {
  uint64_t any = 0;
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t w;
    std::memcpy(&w, p + i, 8);
    any |= w;
  }
  for (; i < n; ++i) any |= p[i];
  return any == 0;
}
bool ReadAll(int fd, uint8_t* p, size_t n, off_t at) {
  while (n > 0) {
    ssize_t r = pread(fd, p, n, at);
    if (r <= 0) return false;
    p += r;
    n -= size_t(r);
    at += r;
  }
  return true;
}
}  // namespace

struct NandImageIo {
  // Header bytes [at, at + n) as the chip's state gives them (one 4 KiB
  // block of the header at a time when saving in place, the whole header
  // for a new file).
  static void HeaderRange(const NandChip& c, uint32_t at, uint32_t n, uint8_t* out) {
    const NandGeometry& g = c.geo_;
    std::memset(out, 0, n);
    const uint32_t end = at + n;
    auto put = [&](uint32_t where, const uint8_t* bytes, uint32_t len) {
      const uint32_t lo = std::max(where, at), hi = std::min(where + len, end);
      if (lo < hi) std::memcpy(out + (lo - at), bytes + (lo - where), hi - lo);
    };
    uint8_t fixed[64] = {};
    std::memcpy(fixed, kMagic, 8);
    Put32(&fixed[8], 1);
    fixed[12] = g.makerCode;
    fixed[13] = g.deviceCode;
    fixed[14] = g.busX16 ? 1 : 0;
    fixed[15] = uint8_t(g.partialProgramLimit);
    Put32(&fixed[16], g.blocks);
    Put32(&fixed[20], g.pagesPerBlock);
    Put32(&fixed[24], g.mainBytes);
    Put32(&fixed[28], g.spareBytes);
    Put32(&fixed[32], HeaderBytes(g));
    put(0, fixed, sizeof fixed);
    // Block records, 9 bytes each from byte 64: only those inside the range.
    const uint32_t records = 64, recordsEnd = records + 9 * g.blocks;
    if (at < recordsEnd && end > records) {
      const uint32_t first = at > records ? (at - records) / 9 : 0;
      const uint32_t last = std::min<uint32_t>(g.blocks, (end - records + 8) / 9);
      for (uint32_t b = first; b < last; ++b) {
        uint8_t rec[9];
        Put32(rec, c.counters_[b].erases);
        Put32(rec + 4, c.counters_[b].programs);
        rec[8] = c.worn_.count(b) ? 1 : 0;
        put(records + 9 * b, rec, 9);
      }
    }
    put(recordsEnd, c.partialPrograms_.data(), g.Pages());
  }

  static std::vector<uint8_t> Header(const NandChip& c) {
    std::vector<uint8_t> h(HeaderBytes(c.geo_));
    HeaderRange(c, 0, uint32_t(h.size()), h.data());
    return h;
  }

  // Bit-inverted row of a page for the file; false when the page is erased.
  static bool FileRow(const NandChip& c, uint32_t page, std::vector<uint8_t>& inv) {
    const uint8_t* row = c.FindRow(page);
    if (row == nullptr) return false;
    std::memcpy(inv.data(), row, inv.size());
    Invert(inv.data(), inv.size());
    return !Zero(inv.data(), inv.size());
  }

  // Records `fd` (the image now at `path`, holding `header`) as in step
  // with the chip: nothing has changed since.
  static void MarkSynced(const NandChip& c, const std::string& path, int fd,
                         std::vector<uint8_t> header) {
    struct stat st;
    if (fstat(fd, &st) != 0) {
      c.sync_.path.clear();
      return;
    }
    c.sync_.path = path;
    c.sync_.dev = uint64_t(st.st_dev);
    c.sync_.ino = uint64_t(st.st_ino);
    c.sync_.size = int64_t(st.st_size);
    c.sync_.mtimeNs = int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    c.sync_.header = std::move(header);
    for (uint32_t page : c.changedPages_) c.changed_[page >> 6] = 0;
    c.changedPages_.clear();
  }

  // Opens `path` for an in-place update when it is still the file the chip
  // was last in step with; -1 otherwise.
  static int OpenInStep(const NandChip& c, const std::string& path) {
    if (c.sync_.path.empty() || c.sync_.path != path) return -1;
    int fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st;
    bool same = fstat(fd, &st) == 0;
    int64_t mtimeNs = same ? int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec : 0;
    if (!same || !S_ISREG(st.st_mode) || uint64_t(st.st_dev) != c.sync_.dev ||
        uint64_t(st.st_ino) != c.sync_.ino || int64_t(st.st_size) != c.sync_.size ||
        mtimeNs != c.sync_.mtimeNs) {
      close(fd);
      return -1;
    }
    return fd;
  }

  // Checks that the image file is still the one the chip knows, then reads
  // the rows of pages [first, first + count) into buf.
  static void ReadRows(const NandChip::Backing& b, uint32_t pageBytes, uint32_t first,
                       uint32_t count, uint8_t* buf) {
    struct stat st;
    if (fstat(b.fd, &st) != 0) ImageLost(b.path, "cannot be examined any more");
    if (int64_t(st.st_size) != b.size || MtimeNs(st) != b.mtimeNs)
      ImageLost(b.path, "was changed by another program");
    if (!ReadAll(b.fd, buf, size_t(count) * pageBytes,
                 off_t(b.headerBytes) + off_t(first) * pageBytes))
      ImageLost(b.path, "cannot be read any more");
  }

  // Every other chip of the process still reading from the file `fd` is
  // about to have that file written under it: they read in what they
  // still need first.
  static void BeforeWritingInto(const NandChip& c, int fd) {
    struct stat st;
    if (fstat(fd, &st) != 0) return;
    std::vector<const NandChip*> others;
    for (const NandChip* o : ReadingChips())
      if (o != &c && o->backing_.dev == uint64_t(st.st_dev) &&
          o->backing_.ino == uint64_t(st.st_ino))
        others.push_back(o);
    for (const NandChip* o : others) o->ReadAllIn();
  }

  // After the chip's own write into the file it still reads from: that
  // file's new size and time are the chip's own.
  static void AfterOwnWrite(const NandChip& c, int fd) {
    struct stat st;
    if (c.backing_.fd < 0 || fstat(fd, &st) != 0) return;
    if (uint64_t(st.st_dev) != c.backing_.dev || uint64_t(st.st_ino) != c.backing_.ino) return;
    c.backing_.size = int64_t(st.st_size);
    c.backing_.mtimeNs = MtimeNs(st);
  }

  // Writes the rows of the pages changed since the last sync into `fd`
  // and forgets them as changed; false when a write failed.
  static bool WriteChangedPages(const NandChip& c, int fd) {
    const NandGeometry& g = c.geo_;
    const uint32_t pb = g.PageBytes();
    const uint32_t hb = HeaderBytes(g);
    bool ok = true;
    std::vector<uint8_t> inv(pb);
    // Pages in file order; runs of erased pages become one hole each (a
    // hole frees only whole file-system blocks, and a page row is smaller).
    std::vector<uint32_t> pages = c.changedPages_;
    std::sort(pages.begin(), pages.end());
    std::vector<uint8_t> zeros;
    auto punch = [&](uint32_t first, uint32_t count) {
      if (count == 0) return;
      off_t at = off_t(hb) + off_t(first) * pb;
      off_t len = off_t(count) * pb;
      if (fallocate(fd, FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE, at, len) == 0) return;
      // No hole punching here: zeros read back as erased pages all the same.
      zeros.assign(pb, 0);
      for (uint32_t i = 0; i < count; ++i)
        ok = ok && WriteAll(fd, zeros.data(), pb, at + off_t(i) * pb);
    };
    uint32_t runFirst = 0, runCount = 0;
    for (uint32_t page : pages) {
      if (FileRow(c, page, inv)) {
        ok = ok && WriteAll(fd, inv.data(), pb, off_t(hb) + off_t(page) * pb);
        continue;
      }
      if (runCount > 0 && runFirst + runCount == page) {
        ++runCount;
        continue;
      }
      punch(runFirst, runCount);
      runFirst = page;
      runCount = 1;
    }
    punch(runFirst, runCount);
    for (uint32_t page : c.changedPages_) c.changed_[page >> 6] = 0;
    c.changedPages_.clear();
    return ok;
  }

  // The header bytes [at, at + n) as the chip's state gives them, stored
  // into the file's mapped header where they differ from the copy of the
  // file's header (which follows).
  static void StoreHeaderRange(const NandChip& c, uint32_t at, uint32_t n) {
    std::vector<uint8_t>& h = c.sync_.header;
    uint8_t buf[512];
    for (uint32_t done = 0; done < n;) {
      const uint32_t k = std::min<uint32_t>(n - done, sizeof buf);
      HeaderRange(c, at + done, k, buf);
      if (std::memcmp(&h[at + done], buf, k) != 0) {
        std::memcpy(c.liveHeader_ + at + done, buf, k);
        std::memcpy(&h[at + done], buf, k);
      }
      done += k;
    }
  }

  // Opens the chip's file for write-through, its header mapped; false,
  // with the reason, when it cannot be, or is not the file the chip is in
  // step with.
  static bool OpenLive(const NandChip& c, std::string* why) {
    auto fail = [&](const std::string& reason) {
      if (why) *why = reason;
      return false;
    };
    const int fd = open(c.path_.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return fail("cannot open " + c.path_ + ": " + std::strerror(errno));
    struct stat st;
    const uint32_t hb = HeaderBytes(c.geo_);
    if (fstat(fd, &st) != 0 || c.sync_.path != c.path_ || uint64_t(st.st_dev) != c.sync_.dev ||
        uint64_t(st.st_ino) != c.sync_.ino || int64_t(st.st_size) != c.sync_.size ||
        MtimeNs(st) != c.sync_.mtimeNs || c.sync_.header.size() != hb) {
      close(fd);
      return fail("the image " + c.path_ + " changed while it was being saved");
    }
    void* header = mmap(nullptr, hb, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (header == MAP_FAILED) {
      close(fd);
      return fail("cannot map the header of " + c.path_ + ": " + std::strerror(errno));
    }
    BeforeWritingInto(c, fd);
    c.liveFd_ = fd;
    c.liveHeader_ = static_cast<uint8_t*>(header);
    c.liveWritten_ = false;
    return true;
  }

  // The file's size and time as the chip's own last writes left them.
  static void TakeOwnWrites(const NandChip& c) {
    if (c.liveFd_ < 0 || !c.liveWritten_) return;
    struct stat st;
    if (fstat(c.liveFd_, &st) != 0)
      LiveLost(c.path_, std::string("cannot be examined: ") + std::strerror(errno));
    c.sync_.size = int64_t(st.st_size);
    c.sync_.mtimeNs = MtimeNs(st);
    AfterOwnWrite(c, c.liveFd_);
    c.liveWritten_ = false;
  }

  static void CloseLive(const NandChip& c) {
    if (c.liveFd_ < 0) return;
    TakeOwnWrites(c);
    munmap(c.liveHeader_, HeaderBytes(c.geo_));
    close(c.liveFd_);
    c.liveFd_ = -1;
    c.liveHeader_ = nullptr;
  }

  static bool SetWriteThrough(NandChip& c, bool on, std::string* why) {
    if (!on) {
      CloseLive(c);
      return true;
    }
    if (c.liveFd_ >= 0) return true;
    if (c.path_.empty()) {
      if (why) *why = "the chip has no image file";
      return false;
    }
    // In step first: the file then holds the chip as it is now.
    if (!Save(c, c.path_)) {
      if (why) *why = "cannot save the image " + c.path_;
      return false;
    }
    return OpenLive(c, why);
  }

  static void Persist(const NandChip& c, uint32_t block) {
    const NandGeometry& g = c.geo_;
    const uint32_t records = 64, recordsEnd = records + 9 * g.blocks;
    StoreHeaderRange(c, records + 9 * block, 9);
    StoreHeaderRange(c, recordsEnd + block * g.pagesPerBlock, g.pagesPerBlock);
    c.liveWritten_ = true;
    if (!WriteChangedPages(c, c.liveFd_))
      LiveLost(c.path_, std::string("cannot be written: ") + std::strerror(errno));
  }

  static bool SaveInPlace(const NandChip& c, int fd, const std::string& path) {
    BeforeWritingInto(c, fd);
    const NandGeometry& g = c.geo_;
    const uint32_t hb = HeaderBytes(g);
    bool ok = WriteChangedPages(c, fd);
    // The header block by block against the file's: only the blocks that
    // differ are written, and the copy of the file's header follows them.
    std::vector<uint8_t> h = std::move(c.sync_.header);
    if (h.size() != hb) h.assign(hb, 0xFF);  // unknown: every block differs
    uint8_t block[4096];
    for (uint32_t at = 0; at < hb; at += 4096) {
      uint32_t n = std::min<uint32_t>(4096, hb - at);
      HeaderRange(c, at, n, block);
      if (std::memcmp(&h[at], block, n) == 0) continue;
      ok = ok && WriteAll(fd, block, n, at);
      std::memcpy(&h[at], block, n);
    }
    if (ok)
      MarkSynced(c, path, fd, std::move(h));
    else
      c.sync_.path.clear();  // the file is in an unknown state: the next save rewrites it
    AfterOwnWrite(c, fd);
    ok = (close(fd) == 0) && ok;
    return ok;
  }

  static bool Save(const NandChip& c, const std::string& path) {
    TakeOwnWrites(c);
    int inStep = OpenInStep(c, path);
    if (inStep >= 0) return SaveInPlace(c, inStep, path);
    const NandGeometry& g = c.geo_;
    // Every page goes into the new file: the chip's own unread ones are
    // read in first (its old file stays open for other chips).
    c.ReadAllIn();
    std::string tmp = path + ".tmp";
    int fd = open(tmp.c_str(), O_CREAT | O_TRUNC | O_WRONLY | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    std::vector<uint8_t> h = Header(c);
    uint32_t hb = uint32_t(h.size());
    bool ok = WriteAll(fd, h.data(), hb, 0);
    std::vector<uint8_t> inv(g.PageBytes());
    for (const auto& entry : c.pages_) {
      uint32_t page = entry.first;
      if (!FileRow(c, page, inv)) continue;
      ok = ok && WriteAll(fd, inv.data(), inv.size(), off_t(hb) + off_t(page) * g.PageBytes());
    }
    ok = ok && ftruncate(fd, off_t(hb) + off_t(g.Pages()) * g.PageBytes()) == 0;
    // Renaming makes the save atomic: a reader sees the old or the new image.
    ok = ok && rename(tmp.c_str(), path.c_str()) == 0;
    // The chip's own file is now in step with it; a copy elsewhere is not.
    if (ok && path == c.path_) MarkSynced(c, path, fd, std::move(h));
    ok = (close(fd) == 0) && ok;
    // Writing through, the chip goes on with the file now at the path (the
    // one it wrote through to was replaced by someone else, or this save
    // would have been in place).
    if (ok && path == c.path_ && c.liveFd_ >= 0) {
      CloseLive(c);
      std::string why;
      if (!OpenLive(c, &why)) LiveLost(path, why);
    }
    return ok;
  }

  static std::unique_ptr<NandChip> Load(const std::string& path, uint64_t seed, std::string* why) {
    // Every refusal closes the file and names its reason.
    int fd = -1;
    auto refuse = [&](const std::string& reason) -> std::unique_ptr<NandChip> {
      if (fd >= 0) close(fd);
      if (why) *why = reason;
      return nullptr;
    };
    fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return refuse(std::string("cannot open it: ") + std::strerror(errno));
    struct stat st;
    if (fstat(fd, &st) != 0) return refuse(std::string("cannot read it: ") + std::strerror(errno));
    if (!S_ISREG(st.st_mode)) return refuse("it is not a regular file");
    if (st.st_size == 0) return refuse("the file is empty");
    uint8_t fixed[64];
    if (st.st_size < 64 || !ReadAll(fd, fixed, 64, 0) || std::memcmp(fixed, kMagic, 8) != 0)
      return refuse("it is not a NAND image (no image header)");
    if (Get32(&fixed[8]) != 1)
      return refuse("image version " + std::to_string(Get32(&fixed[8])) + " is not supported");
    NandGeometry g;
    g.makerCode = fixed[12];
    g.deviceCode = fixed[13];
    g.busX16 = fixed[14] != 0;
    g.partialProgramLimit = fixed[15];
    g.blocks = Get32(&fixed[16]);
    g.pagesPerBlock = Get32(&fixed[20]);
    g.mainBytes = Get32(&fixed[24]);
    g.spareBytes = Get32(&fixed[28]);
    uint32_t hb = Get32(&fixed[32]);
    if (g.blocks == 0 || g.blocks > 65536 || g.pagesPerBlock == 0 || g.pagesPerBlock > 256 ||
        g.mainBytes == 0 || g.mainBytes > 8192 || g.spareBytes > 512 || hb != HeaderBytes(g))
      return refuse("the image header's geometry is damaged");
    // The image always spans the whole chip (erased pages are holes), so
    // any other length means the file was cut short or added to.
    const off_t expected = off_t(hb) + off_t(g.Pages()) * g.PageBytes();
    if (st.st_size != expected)
      return refuse("the file is " + std::to_string(st.st_size) +
                    " bytes, but an image of its chip (" + std::to_string(g.blocks) +
                    " blocks) is " + std::to_string(expected) + " bytes" +
                    (st.st_size < expected ? " (cut short)" : " (too long)"));
    auto c = std::make_unique<NandChip>(g, seed);
    std::vector<uint8_t> h(hb);
    if (!ReadAll(fd, h.data(), hb, 0)) return refuse("cannot read the image header");
    const uint8_t* p = &h[64];
    for (uint32_t b = 0; b < g.blocks; ++b, p += 9) {
      c->counters_[b].erases = Get32(p);
      c->counters_[b].programs = Get32(p + 4);
      if (p[8] & 1) c->worn_.insert(b);
    }
    std::memcpy(c->partialPrograms_.data(), p, g.Pages());
    // Every page is unread: its row is read in when first needed.
    c->unread_.assign((g.Pages() + 63) / 64, ~uint64_t(0));
    if (g.Pages() % 64 != 0) c->unread_.back() = (uint64_t(1) << (g.Pages() % 64)) - 1;
    c->unreadCount_ = g.Pages();
    NandChip::Backing& b = c->backing_;
    b.path = path;
    b.headerBytes = hb;
    b.dev = uint64_t(st.st_dev);
    b.ino = uint64_t(st.st_ino);
    b.size = int64_t(st.st_size);
    b.mtimeNs = MtimeNs(st);
    c->path_ = path;
    MarkSynced(*c, path, fd, std::move(h));
    b.fd = fd;
    ReadingChips().push_back(c.get());
    return c;
  }
};

void NandChip::ForgetUnread(uint32_t page) const {
  if (!Unread(page)) return;
  unread_[page >> 6] &= ~(uint64_t(1) << (page & 63));
  if (--unreadCount_ == 0) DropBacking();
}

void NandChip::DropBacking() const {
  if (backing_.fd >= 0) close(backing_.fd);
  auto& chips = ReadingChips();
  chips.erase(std::remove(chips.begin(), chips.end(), this), chips.end());
  backing_ = Backing{};
  unread_.clear();
  unread_.shrink_to_fit();
  unreadCount_ = 0;
  readCache_.clear();
  readCache_.shrink_to_fit();
  readCacheGroup_.clear();
}

const uint8_t* NandChip::Stored(uint32_t page) const {
  const uint32_t pb = geo_.PageBytes();
  const uint32_t group = page / kReadInPages;
  const uint32_t slot = group % kReadCacheSlots;
  const size_t groupBytes = size_t(kReadInPages) * pb;
  if (readCache_.empty()) {
    readCache_.resize(kReadCacheSlots * groupBytes);
    readCacheGroup_.assign(kReadCacheSlots, UINT32_MAX);
  }
  uint8_t* rows = &readCache_[slot * groupBytes];
  if (readCacheGroup_[slot] != group) {
    NandImageIo::TakeOwnWrites(*this);
    const uint32_t first = group * kReadInPages;
    const uint32_t count = std::min(kReadInPages, geo_.Pages() - first);
    readCacheGroup_[slot] = UINT32_MAX;
    NandImageIo::ReadRows(backing_, pb, first, count, rows);
    readCacheGroup_[slot] = group;
  }
  return rows + size_t(page - group * kReadInPages) * pb;
}

void NandChip::ReadIn(uint32_t page) const {
  if (!Unread(page)) return;
  const uint32_t pb = geo_.PageBytes();
  const uint8_t* stored = Stored(page);
  if (!Zero(stored, pb)) {
    uint8_t* row = NewRow();
    InvertInto(row, stored, pb);
    pages_.emplace(page, row);
  }
  ForgetUnread(page);  // the last one lets go of the file
}

void NandChip::ReadAllIn() const {
  if (unreadCount_ == 0) return;
  NandImageIo::TakeOwnWrites(*this);
  const uint32_t pb = geo_.PageBytes();
  const uint32_t hb = backing_.headerBytes;
  const off_t end = off_t(hb) + off_t(geo_.Pages()) * pb;
  // Only the data extents can hold programmed pages; a page in a hole is
  // erased and needs no read. The runs of pages in them are found first,
  // so that their rows come from one slab.
  std::vector<std::pair<uint32_t, uint32_t>> runs;  // first page, count
  size_t pages = 0;
  off_t pos = hb;
  while (pos < end) {
    off_t data = lseek(backing_.fd, pos, SEEK_DATA);
    if (data < 0 || data >= end) break;
    off_t hole = lseek(backing_.fd, data, SEEK_HOLE);
    if (hole < 0 || hole > end) hole = end;
    uint32_t firstPage = uint32_t((data - hb) / pb);
    uint32_t lastPage = uint32_t((hole - 1 - hb) / pb);
    if (lastPage >= geo_.Pages()) lastPage = geo_.Pages() - 1;
    runs.emplace_back(firstPage, lastPage - firstPage + 1);
    pages += lastPage - firstPage + 1;
    pos = off_t(hb) + off_t(lastPage + 1) * pb;
  }
  ReserveRows(pages);
  std::vector<uint8_t> buf(size_t(std::min<size_t>(pages, kReadAllPages)) * pb);
  for (const auto& [firstPage, count] : runs) {
    for (uint32_t done = 0; done < count;) {
      const uint32_t pg = firstPage + done;
      const uint32_t n = std::min(count - done, kReadAllPages);
      NandImageIo::ReadRows(backing_, pb, pg, n, buf.data());
      // A row of zeros inside the data is an erased page: it takes no row;
      // a page read in before keeps what it has now.
      for (uint32_t i = 0; i < n; ++i) {
        const uint8_t* stored = &buf[size_t(i) * pb];
        if (!Unread(pg + i) || Zero(stored, pb)) continue;
        uint8_t* row = NewRow();
        InvertInto(row, stored, pb);
        pages_.emplace(pg + i, row);
      }
      done += n;
    }
  }
  DropBacking();  // every page left unread lies in a hole: erased
}

bool NandChip::Save() const { return !path_.empty() && NandImageIo::Save(*this, path_); }
bool NandChip::SetWriteThrough(bool on, std::string* why) {
  return NandImageIo::SetWriteThrough(*this, on, why);
}
void NandChip::Persist(uint32_t block) const { NandImageIo::Persist(*this, block); }
bool NandChip::SaveAs(const std::string& path) const { return NandImageIo::Save(*this, path); }
std::unique_ptr<NandChip> NandChip::Load(const std::string& path, uint64_t seed, std::string* why) {
  return NandImageIo::Load(path, seed, why);
}

}  // namespace hostnand
