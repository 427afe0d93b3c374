// Helpers of the FAT write-path tests; see Kelda4WriteSupport.h.
#include "Kelda4WriteSupport.h"

namespace kelda4test {

// The image name is fixed, so a second call in one test overwrites the first image; unmount before
// calling again.
bool Kelda4Write::MakeAndMount(UINT32 sectors, const std::string& options, UINT32 flags) {
  img = tmp.Path("w.img");
  if (!MakeFatImage(img, sectors, options)) return false;
  return MountImage(img, flags);
}

// The order matters: the volume goes first, then the registration, and only then the device the
// driver points to. Afterwards dev is null, so a test can't peek until it mounts again.
void Kelda4Write::UnmountKeep() {
  EXPECT_EQ(0, kelda4_umount(W("/a/").data())) << kelda4_get_errno();
  kelda4_pdev_unreg(W("/dev/nf").data(), 1, 1);
  dev.reset();
}

// Empty data with create set only makes the file. An offset past the end is allowed and leaves the
// gap to the library. A failed close fails the test but not the result.
bool Kelda4Write::WriteAt(const std::string& path, UINT32 offset, const std::vector<UINT8>& data,
                          bool create) {
  INT32 fd = kelda4_open(W(path).data(), O_RDWR | (create ? O_CREAT : 0));
  EXPECT_GE(fd, 0) << path << " error " << kelda4_get_errno();
  if (fd < 0) return false;
  bool ok = kelda4_lseek(fd, static_cast<INT32>(offset), 0) == static_cast<INT32>(offset);
  EXPECT_TRUE(ok) << path << " error " << kelda4_get_errno();
  if (ok && !data.empty()) {
    INT32 n = kelda4_write(fd, data.data(), static_cast<UINT32>(data.size()));
    EXPECT_EQ(static_cast<INT32>(data.size()), n) << path << " error " << kelda4_get_errno();
    ok = n == static_cast<INT32>(data.size());
  }
  EXPECT_EQ(0, kelda4_close(fd)) << kelda4_get_errno();
  return ok;
}

bool Kelda4Write::WriteFile(const std::string& path, const std::vector<UINT8>& data) {
  return WriteAt(path, 0, data, true);
}

std::vector<UINT8> Kelda4Write::RawFat(UINT32 copy) {
  const t_daza_boot_record* br = Geometry();
  std::vector<UINT8> out(static_cast<size_t>(br->dwFATSz) * br->dwSectorSize);
  // With 1 reserved sector and 12 sectors per FAT, copy 1 starts at sector 13, scaled to device
  // sectors.
  UINT32 hw = (br->dwReservedSectors + copy * br->dwFATSz) * br->dwHW_SectorCount;
  // Both caches are flushed first, since Peek reads the device and would miss entries still held
  // in memory.
  kelda4_bcm_sync_dev(stVolumeTable[kelda4_vm_get_volume_id(W("/a/").data())].stBootRecord.wDevId,
                      0);
  kelda4_fcm_sync_dev(stVolumeTable[kelda4_vm_get_volume_id(W("/a/").data())].stBootRecord.wDevId,
                      enuFCACHE_SYNC);
  dev->Peek(hw, out.data(), static_cast<UINT32>(out.size() / 512));
  return out;
}

// A linear congruential sequence: a shorter pattern is the start of a longer one with the same
// seed. Bits 16 to 23 are used because the low bits repeat quickly.
std::vector<UINT8> Pattern(UINT32 len, UINT32 seed) {
  std::vector<UINT8> v(len);
  UINT32 x = seed * 2654435761u + 12345;
  for (UINT32 i = 0; i < len; i++) {
    x = x * 1103515245u + 12345;
    v[i] = static_cast<UINT8>(x >> 16);
  }
  return v;
}

CmdResult Fsck(const std::string& image) {
  if (!RequireTool("fsck.fat")) return CmdResult{};
  return hosttools::RunArgs({ToolPath("fsck.fat"), "-n", image});
}

bool McopyOut(const std::string& image, const std::string& path, const std::string& dest,
              std::vector<UINT8>* out) {
  CmdResult r =
      hosttools::RunArgs({"mcopy", "-n", "-i", image, "::/" + path, dest}, {"MTOOLS_SKIP_CHECK=1"});
  EXPECT_EQ(0, r.status) << path << ": " << r.out;
  if (r.status != 0) return false;
  *out = HostFileBytes(dest);
  return true;
}

}  // namespace kelda4test
