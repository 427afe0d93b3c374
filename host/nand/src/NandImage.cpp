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
//   stays sparse: only programmed pages take disk space. Loading walks the
//   data extents (SEEK_DATA / SEEK_HOLE), reads the runs of pages in large
//   reads into one reused buffer and inverts each programmed page from it
//   into the next row of one slab of the chip's row pool, so every row is
//   written once and never read back while loading. A file that is not
//   exactly header plus every page long is refused, never read as a partly
//   erased chip.
//
// Saving: the chip remembers which pages changed since it last loaded or
// wrote its image file, and that file's identity (device, inode, size,
// modification time). When the file is still that one, Save updates it in
// place: each changed page is rewritten (or punched back to a hole when it
// is erased again) and only the 4 KiB header blocks whose bytes differ are
// written. Otherwise (first save, another path, a file changed by someone
// else) the whole image is written to a temporary file renamed over it.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <linux/falloc.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "nand/NandChip.h"

namespace hostnand {

namespace {
constexpr char kMagic[8] = {'H', 'N', 'A', 'N', 'D', 'I', 'M', 'G'};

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
  static std::vector<uint8_t> Header(const NandChip& c) {
    const NandGeometry& g = c.geo_;
    uint32_t hb = HeaderBytes(g);
    std::vector<uint8_t> h(hb, 0);
    std::memcpy(h.data(), kMagic, 8);
    Put32(&h[8], 1);
    h[12] = g.makerCode;
    h[13] = g.deviceCode;
    h[14] = g.busX16 ? 1 : 0;
    h[15] = uint8_t(g.partialProgramLimit);
    Put32(&h[16], g.blocks);
    Put32(&h[20], g.pagesPerBlock);
    Put32(&h[24], g.mainBytes);
    Put32(&h[28], g.spareBytes);
    Put32(&h[32], hb);
    uint8_t* p = &h[64];
    for (uint32_t b = 0; b < g.blocks; ++b, p += 9) {
      Put32(p, c.counters_[b].erases);
      Put32(p + 4, c.counters_[b].programs);
      p[8] = c.worn_.count(b) ? 1 : 0;
    }
    std::memcpy(p, c.partialPrograms_.data(), g.Pages());
    return h;
  }

  // Bit-inverted row of a page for the file; false when the page is erased.
  static bool FileRow(const NandChip& c, uint32_t page, std::vector<uint8_t>& inv) {
    auto it = c.pages_.find(page);
    if (it == c.pages_.end()) return false;
    std::memcpy(inv.data(), it->second, inv.size());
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
    for (uint32_t page : c.changedPages_) c.changed_[page] = 0;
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

  static bool SaveInPlace(const NandChip& c, int fd, const std::string& path) {
    const NandGeometry& g = c.geo_;
    const uint32_t pb = g.PageBytes();
    std::vector<uint8_t> h = Header(c);
    const uint32_t hb = uint32_t(h.size());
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
      for (uint32_t i = 0; i < count; ++i) ok = ok && WriteAll(fd, zeros.data(), pb, at + off_t(i) * pb);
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
    const std::vector<uint8_t>& old = c.sync_.header;
    for (uint32_t at = 0; at < hb; at += 4096) {
      uint32_t n = std::min<uint32_t>(4096, hb - at);
      if (old.size() == h.size() && std::memcmp(&old[at], &h[at], n) == 0) continue;
      ok = ok && WriteAll(fd, &h[at], n, at);
    }
    if (ok) MarkSynced(c, path, fd, std::move(h));
    else c.sync_.path.clear();  // the file is in an unknown state: the next save rewrites it
    ok = (close(fd) == 0) && ok;
    return ok;
  }

  static bool Save(const NandChip& c, const std::string& path) {
    int inStep = OpenInStep(c, path);
    if (inStep >= 0) return SaveInPlace(c, inStep, path);
    const NandGeometry& g = c.geo_;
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
        g.mainBytes > 8192 || g.spareBytes > 512 || hb != HeaderBytes(g))
      return refuse("the image header's geometry is damaged");
    // The image always spans the whole chip (erased pages are holes), so
    // any other length means the file was cut short or added to.
    const off_t expected = off_t(hb) + off_t(g.Pages()) * g.PageBytes();
    if (st.st_size != expected)
      return refuse("the file is " + std::to_string(st.st_size) + " bytes, but an image of its chip (" +
                    std::to_string(g.blocks) + " blocks) is " + std::to_string(expected) + " bytes" +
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
    const uint32_t pb = g.PageBytes();
    const off_t end = off_t(hb) + off_t(g.Pages()) * pb;
    // The runs of pages that hold data (first page, count), found first so
    // that every row is read into one slab, a run with one read.
    std::vector<std::pair<uint32_t, uint32_t>> runs;
    size_t rows = 0;
    off_t pos = hb;
    while (pos < end) {
      off_t data = lseek(fd, pos, SEEK_DATA);
      if (data < 0 || data >= end) break;
      off_t hole = lseek(fd, data, SEEK_HOLE);
      if (hole < 0 || hole > end) hole = end;
      uint32_t firstPage = uint32_t((data - hb) / pb);
      uint32_t lastPage = uint32_t((hole - 1 - hb) / pb);
      if (lastPage >= g.Pages()) lastPage = g.Pages() - 1;
      runs.emplace_back(firstPage, lastPage - firstPage + 1);
      rows += lastPage - firstPage + 1;
      pos = off_t(hb) + off_t(lastPage + 1) * pb;
    }
    uint8_t* row = rows > 0 ? c->NewRows(rows) : nullptr;
    uint8_t* const rowsEnd = row + rows * pb;
    c->pages_.reserve(rows);
    constexpr uint32_t kReadPages = 64;  // pages of one read (about 132 KiB for 2 KiB pages)
    std::vector<uint8_t> buf(size_t(std::min<size_t>(rows, kReadPages)) * pb);
    for (const auto& [firstPage, count] : runs) {
      for (uint32_t done = 0; done < count;) {
        uint32_t n = std::min(count - done, kReadPages);
        uint32_t pg = firstPage + done;
        if (!ReadAll(fd, buf.data(), size_t(n) * pb, off_t(hb) + off_t(pg) * pb))
          return refuse("cannot read pages " + std::to_string(pg) + " to " +
                        std::to_string(pg + n - 1));
        // A row of zeros inside the data is an erased page: it takes no row.
        for (uint32_t i = 0; i < n; ++i)
          if (InvertInto(row, &buf[size_t(i) * pb], pb)) {
            c->pages_.emplace(pg + i, row);
            row += pb;
          }
        done += n;
      }
    }
    for (; row < rowsEnd; row += pb) c->FreeRow(row);  // rows left over for later programs
    c->path_ = path;
    MarkSynced(*c, path, fd, std::move(h));
    close(fd);
    return c;
  }
};

bool NandChip::Save() const { return !path_.empty() && NandImageIo::Save(*this, path_); }
bool NandChip::SaveAs(const std::string& path) const { return NandImageIo::Save(*this, path); }
std::unique_ptr<NandChip> NandChip::Load(const std::string& path, uint64_t seed, std::string* why) {
  return NandImageIo::Load(path, seed, why);
}

}  // namespace hostnand
