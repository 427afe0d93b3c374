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
//   data extents (SEEK_DATA / SEEK_HOLE).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
  static bool Save(const NandChip& c, const std::string& path) {
    const NandGeometry& g = c.geo_;
    std::string tmp = path + ".tmp";
    int fd = open(tmp.c_str(), O_CREAT | O_TRUNC | O_WRONLY | O_CLOEXEC, 0644);
    if (fd < 0) return false;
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
    bool ok = WriteAll(fd, h.data(), hb, 0);
    std::vector<uint8_t> inv(g.PageBytes());
    for (const auto& [page, row] : c.pages_) {
      bool erased = true;
      for (uint32_t i = 0; i < g.PageBytes(); ++i) {
        inv[i] = uint8_t(~row[i]);
        erased = erased && row[i] == 0xFF;
      }
      if (erased) continue;
      ok = ok && WriteAll(fd, inv.data(), inv.size(), off_t(hb) + off_t(page) * g.PageBytes());
    }
    ok = ok && ftruncate(fd, off_t(hb) + off_t(g.Pages()) * g.PageBytes()) == 0;
    ok = (close(fd) == 0) && ok;
    // Renaming makes the save atomic: a reader sees the old or the new image.
    return ok && rename(tmp.c_str(), path.c_str()) == 0;
  }

  static std::unique_ptr<NandChip> Load(const std::string& path, uint64_t seed) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    uint8_t fixed[64];
    if (!ReadAll(fd, fixed, 64, 0) || std::memcmp(fixed, kMagic, 8) != 0 || Get32(&fixed[8]) != 1) {
      close(fd);
      return nullptr;
    }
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
        g.mainBytes > 8192 || g.spareBytes > 512 || hb != HeaderBytes(g)) {
      close(fd);
      return nullptr;
    }
    auto c = std::make_unique<NandChip>(g, seed);
    std::vector<uint8_t> h(hb);
    if (!ReadAll(fd, h.data(), hb, 0)) {
      close(fd);
      return nullptr;
    }
    const uint8_t* p = &h[64];
    for (uint32_t b = 0; b < g.blocks; ++b, p += 9) {
      c->counters_[b].erases = Get32(p);
      c->counters_[b].programs = Get32(p + 4);
      if (p[8] & 1) c->worn_.insert(b);
    }
    std::memcpy(c->partialPrograms_.data(), p, g.Pages());
    const uint32_t pb = g.PageBytes();
    const off_t end = off_t(hb) + off_t(g.Pages()) * pb;
    std::vector<uint8_t> row(pb);
    off_t pos = hb;
    while (pos < end) {
      off_t data = lseek(fd, pos, SEEK_DATA);
      if (data < 0 || data >= end) break;
      off_t hole = lseek(fd, data, SEEK_HOLE);
      if (hole < 0 || hole > end) hole = end;
      uint32_t firstPage = uint32_t((data - hb) / pb);
      uint32_t lastPage = uint32_t((hole - 1 - hb) / pb);
      for (uint32_t pg = firstPage; pg <= lastPage && pg < g.Pages(); ++pg) {
        if (!ReadAll(fd, row.data(), pb, off_t(hb) + off_t(pg) * pb)) break;
        bool erased = true;
        for (uint8_t& b : row) {
          b = uint8_t(~b);
          erased = erased && b == 0xFF;
        }
        if (!erased) c->pages_[pg] = row;
      }
      pos = off_t(hb) + off_t(lastPage + 1) * pb;
    }
    close(fd);
    c->path_ = path;
    return c;
  }
};

bool NandChip::Save() const { return !path_.empty() && NandImageIo::Save(*this, path_); }
bool NandChip::SaveAs(const std::string& path) const { return NandImageIo::Save(*this, path); }
std::unique_ptr<NandChip> NandChip::Load(const std::string& path, uint64_t seed) {
  return NandImageIo::Load(path, seed);
}

}  // namespace hostnand
