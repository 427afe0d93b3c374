// Helpers of the journal tests; see Kelda4JournalTestSupport.h.
#include "Kelda4JournalTestSupport.h"

#include <cstdio>
#include <cstring>
#include <fstream>

namespace kelda4test {

// Needs at least the first 48 bytes of a boot sector with nonzero sector and cluster sizes, since
// both are divisors and nothing is checked here.
RawGeometry ParseGeometry(const std::vector<UINT8>& b) {
  RawGeometry g;
  const UINT8* p = b.data();
  UINT32 bps = kelda4_le16(p + 11);
  g.sectorsPerCluster = p[13];
  g.reserved = kelda4_le16(p + 14);
  g.fats = p[16];
  UINT32 rootEnt = kelda4_le16(p + 17);
  // A zero 16-bit total means the count is in the 32-bit field; the FAT size below falls back the
  // same way.
  UINT32 tot = kelda4_le16(p + 19) ? kelda4_le16(p + 19) : kelda4_le32(p + 32);
  g.fatSectors = kelda4_le16(p + 22) ? kelda4_le16(p + 22) : kelda4_le32(p + 36);
  // Rounds up to whole sectors: 512 entries of 32 bytes at 512 bytes a sector give 32. FAT32 has 0
  // root entries, so this gives 0.
  g.rootSectors = (rootEnt * 32 + bps - 1) / bps;
  g.firstData = g.reserved + g.fats * g.fatSectors + g.rootSectors;
  g.clusters = (tot - g.firstData) / g.sectorsPerCluster;
  // The FAT width follows from the cluster count alone: 4084 clusters is still FAT12, 4085 is
  // FAT16 and 65525 is FAT32.
  g.fatBits = g.clusters < 4085 ? 12 : (g.clusters < 65525 ? 16 : 32);
  g.rootCluster = g.fatBits == 32 ? kelda4_le32(p + 44) : 0;
  return g;
}

UINT32 RawGetFat(const std::vector<UINT8>& b, const RawGeometry& g, UINT32 copy, UINT32 n) {
  // Offsets take sectors as 512 bytes, so the image must be made with that size.
  size_t base = (static_cast<size_t>(g.reserved) + static_cast<size_t>(copy) * g.fatSectors) * 512;
  // The top four bits of a FAT32 entry are reserved and not part of the cluster number.
  if (g.fatBits == 32) return kelda4_le32(&b[base + 4 * n]) & 0x0FFFFFFF;
  if (g.fatBits == 16) return kelda4_le16(&b[base + 2 * n]);
  // FAT12 packs two entries into three bytes: entry 3 starts at byte 4 and takes the upper 12 bits
  // of the pair, while entry 2 starts at byte 3 and takes the lower 12.
  size_t o = base + n + n / 2;
  UINT32 v = b[o] | (b[o + 1] << 8);
  return (n & 1) ? v >> 4 : v & 0xFFF;
}

void RawSetFat(std::vector<UINT8>& b, const RawGeometry& g, UINT32 n, UINT32 value) {
  for (UINT32 k = 0; k < g.fats; k++) {
    size_t base = (static_cast<size_t>(g.reserved) + static_cast<size_t>(k) * g.fatSectors) * 512;
    if (g.fatBits == 32) {
      kelda4_put_le32(&b[base + 4 * n], value);
    } else if (g.fatBits == 16) {
      kelda4_put_le16(&b[base + 2 * n], static_cast<UINT16>(value));
    } else {
      size_t o = base + n + n / 2;
      if (n & 1) {
        // The low nibble belongs to entry n - 1 and must survive. Writing 0xABC to entry 3 puts
        // 0xC in the high nibble of byte 4 and 0xAB in byte 5.
        b[o] = static_cast<UINT8>((b[o] & 0x0F) | ((value << 4) & 0xF0));
        b[o + 1] = static_cast<UINT8>(value >> 4);
      } else {
        b[o] = static_cast<UINT8>(value);
        // Here the high nibble of the second byte is the start of entry n + 1.
        b[o + 1] = static_cast<UINT8>((b[o + 1] & 0xF0) | ((value >> 8) & 0x0F));
      }
    }
  }
}

// {5, 6, 9} writes 5 -> 6, 6 -> 9 and 9 -> end. An empty list changes nothing, and clusters
// outside the list keep their entries.
void RawChain(std::vector<UINT8>& b, const RawGeometry& g, const std::vector<UINT32>& cl) {
  UINT32 end = g.fatBits == 32 ? 0x0FFFFFFF : (g.fatBits == 16 ? 0xFFFF : 0xFFF);
  for (size_t i = 0; i < cl.size(); i++)
    RawSetFat(b, g, cl[i], i + 1 < cl.size() ? cl[i + 1] : end);
}

// With a single FAT there is nothing to compare and the result is true.
bool FatsEqual(const std::vector<UINT8>& b, const RawGeometry& g) {
  for (UINT32 k = 1; k < g.fats; k++) {
    size_t a = static_cast<size_t>(g.reserved) * 512;
    size_t c = (static_cast<size_t>(g.reserved) + static_cast<size_t>(k) * g.fatSectors) * 512;
    if (std::memcmp(&b[a], &b[c], static_cast<size_t>(g.fatSectors) * 512) != 0) return false;
  }
  return true;
}

bool PutJournal(const std::string& image, const std::vector<UINT8>& ring) {
  std::string host = image + ".journal";
  WriteFile(host, ring);
  bool ok = Mtools("mcopy -o -i " + image + " " + host + " ::kelda4_150.ess");
  ok = ok && Mtools("mattrib -i " + image + " +h +s ::kelda4_150.ess");
  // The host copy goes away whether or not mtools succeeded.
  std::remove(host.c_str());
  return ok;
}

std::vector<UINT8> GetJournal(const std::string& image) {
  std::string host = image + ".out";
  // A leftover host file must go first, or a failed mcopy would hand back its old bytes.
  std::remove(host.c_str());
  Mtools("mcopy -n -i " + image + " ::kelda4_150.ess " + host);
  std::vector<UINT8> r = ReadFile(host);
  std::remove(host.c_str());
  return r;
}

bool MakeJournalImage(const std::string& path, UINT32 sectors, const std::string& mkfsOptions,
                      const std::vector<UINT8>* ring) {
  if (!MakeFatImage(path, sectors, mkfsOptions)) return false;
  std::vector<UINT8> zeros(KELDA4_DAZA_LOG_FILE_SIZE, 0);
  return PutJournal(path, ring ? *ring : zeros);
}

// The record is taken by value, so stamping it leaves the caller's copy alone. Stamp 3 gives
// signatures SIG1 + 3 and SIG1 + 4 and puts 0x30000 in the type; only the stamp's low 16 bits fit
// there.
std::vector<UINT8> EncodeRecord(t_daza_log rec, UINT32 stamp, bool fat12) {
  std::vector<UINT8> out(512, 0);
  UINT32 type = rec.dwLogType & enuLOG_Mask;
  rec.dwLogVer = KELDA4_DAZA_LOG_VERSION;
  rec.dwLogSig = stamp + KELDA4_DAZA_LOG_SIG1;
  rec.dwLogSig2 = rec.dwLogSig + 1;
  rec.dwLogType = type | (stamp << 16);
  kelda4_fs_daza_log_encode(&rec, out.data(), fat12 ? 1 : 0);
  return out;
}

const std::vector<UINT8>& Payload() {
  static std::vector<UINT8> p = [] {
    std::vector<UINT8> v(5000);
    // The bytes run 3, 10, 17 and so on modulo 256, repeating after 256 bytes, so a shift by less
    // than that shows up in a comparison.
    for (size_t i = 0; i < v.size(); i++) v[i] = static_cast<UINT8>(i * 7 + 3);
    return v;
  }();
  return p;
}

// Building the list runs nothing; each lambda touches the volume only when called, so "/a/" must
// be mounted by then.
const std::vector<JournalledOp>& JournalledOps() {
  static const std::vector<JournalledOp> ops = {
      {"rename",
       [] {
         return kelda4_rename(W("/a/data.bin").data(), W("/a/dir/Renamed Long Name.bin").data());
       }},
      {"rename_over_existing",
       [] { return kelda4_rename(W("/a/data.bin").data(), W("/a/other.bin").data()); }},
      {"unlink", [] { return kelda4_unlink(W("/a/data.bin").data()); }},
      {"truncate_shrink", [] { return kelda4_truncate(W("/a/data.bin").data(), 100); }},
      {"truncate_extend", [] { return kelda4_truncate(W("/a/data.bin").data(), 9000); }},
      {"append",
       [] {
         INT32 fd = kelda4_open(W("/a/data.bin").data(), O_RDWR | O_APPEND);
         if (fd < 0) return fd;
         // Continues the payload where the 3,000-byte file stops, so the appended file equals all
         // 5,000 payload bytes.
         INT32 r = kelda4_write(fd, Payload().data() + 3000, 2000);
         INT32 c = kelda4_close(fd);
         // The file is closed even after a failed write, and the write's error takes precedence
         // over the result of the close.
         return r < 0 ? r : c;
       }},
      {"mkdir", [] { return kelda4_mkdir(W("/a/dir/A New Directory").data(), 0); }},
      {"rmdir", [] { return kelda4_rmdir(W("/a/empty").data()); }},
  };
  return ops;
}

std::function<INT32()> JournalledRun(const std::string& name) {
  for (const JournalledOp& op : JournalledOps())
    if (name == op.name) return op.run;
  ADD_FAILURE() << "no journalled operation " << name;
  // ADD_FAILURE does not stop the test, so the caller still needs something callable; an empty
  // std::function would throw when run.
  return [] { return static_cast<INT32>(KELDA4_EINVALID); };
}

bool Kelda4Journal::MakeOperationsImage(const std::string& name, UINT32 sectors,
                                        const std::string& mkfs) {
  // Reboot mounts img again, so it has to name this image.
  img = tmp.Path(name);
  if (!MakeJournalImage(img, sectors, mkfs)) return false;
  std::string host = tmp.Path("payload");
  WriteFile(host, std::vector<UINT8>(Payload().begin(), Payload().begin() + 3000));
  std::string other = tmp.Path("other");
  WriteFile(other, std::vector<UINT8>(600, 0x42));
  // The folders come first because x.bin is copied into "dir" below.
  if (!Mtools("mmd -i " + img + " ::dir ::empty")) return false;
  if (!Mtools("mcopy -i " + img + " " + host + " ::data.bin")) return false;
  if (!Mtools("mcopy -i " + img + " " + other + " ::other.bin")) return false;
  if (!Mtools("mcopy -i " + img + " " + other + " ::dir/x.bin")) return false;
  if (!MountImage(img, KELDA4_MOUNT_LOG_INIT)) return false;
  Unmount();
  return true;
}

// Gives null when the lookup of "/a/" returns a negative id; otherwise points into the library's
// own table, which the caller does not own.
t_volume_table_entry* Kelda4Journal::Vol() {
  INT32 v = kelda4_vm_get_volume_id(W("/a/").data());
  return v < 0 ? nullptr : &stVolumeTable[v];
}

bool Kelda4Journal::Reboot(UINT32 flags) {
  // Power goes before kelda4_terminate so that nothing written during shutdown reaches the image.
  // A cut already made by the test is kept as it is.
  if (!dev->PowerLost()) dev->CutPowerAfterWrites(0);
  kelda4_terminate();
  dev->RestorePower();
  dev->ClearFailures();
  // The old device is let go before MountImage opens the same image again.
  dev.reset();
  EXPECT_EQ(0, kelda4_init());
  return MountImage(img, flags);
}

}  // namespace kelda4test
