// Helpers of the device manager tests; see DevTestSupport.h.
#include "DevTestSupport.h"

#include <cstdio>
#include <cstring>

namespace devtest {

std::string Tool(const std::string& name) {
  std::string path = hosttools::FindTool(name);
  // ADD_FAILURE does not end the test, so the caller goes on and needs a path that is not empty.
  if (path.empty()) ADD_FAILURE() << hosttools::MissingTool(name);
  return path.empty() ? "/nonexistent/" + name : path;
}

std::vector<UINT8> Sectors(UINT32 first, UINT32 count, UINT32 version) {
  // Widened before the product: 8388608 sectors of 512 bytes are 2^32, which would wrap to 0 in 32
  // bits.
  std::vector<UINT8> v(static_cast<size_t>(count) * 512);
  for (UINT32 i = 0; i < count; i++) {
    UINT32 x = (first + i) * 2654435761u ^ (version * 40503u + 17u);
    UINT8* p = v.data() + static_cast<size_t>(i) * 512;
    for (UINT32 k = 0; k < 512; k++) {
      x = x * 1103515245u + 12345u;
      p[k] = static_cast<UINT8>(x >> 16);
    }
    UINT32 lsn = first + i;
    // The number and version replace the first eight bytes, in host byte order. Sectors(100, 2, 3)
    // gives a second sector that starts with 101 and 3, so a misplaced or stale sector can be
    // named.
    std::memcpy(p, &lsn, 4);
    std::memcpy(p + 4, &version, 4);
  }
  return v;
}

std::vector<UINT8> Bytes(size_t n, unsigned seed) {
  std::vector<UINT8> v(n);
  for (auto& b : v) b = static_cast<UINT8>((seed = seed * 1103515245u + 12345u) >> 16);
  return v;
}

std::vector<t_char> W(const std::string& s) {
  // Each byte becomes one t_char; no multi-byte text is decoded.
  std::vector<t_char> w(s.begin(), s.end());
  w.push_back(0);
  return w;
}

namespace {

// Shared by all tables from NandOp: a later call also changes the size an earlier table reports.
UINT32 gSectors = 0;  // the NAND partition's size for the driver's status
INT32 Status(t_physical_device_info* info, void*) {
  std::memset(info, 0, sizeof *info);
  info->dwSectorSize = 512;
  info->dwSectorSizeBits = 9;
  info->dwSectorCount = gSectors;
  // The last sector is inclusive, 999 for 1000 sectors, so the count must be at least 1.
  info->dwEndSector = gSectors - 1;
  info->dwPageSizeInSector = 1;
  info->dwSectorsPerHead = 63;
  info->wHeadsPerCylinder = 255;
  const char* name = "/dev/nf";
  for (int i = 0; name[i]; i++) info->szDeviceName[i] = static_cast<t_char>(name[i]);
  info->dwFlag = KELDA4_PDEV_INTERNAL | KELDA4_PDEV_ERASE | KELDA4_PDEV_MEDIA_NAND;
  return 0;
}
INT32 Nop(void*) { return 0; }
// Success is the number of sectors, not zero, so the flash device's yes or no is turned into the
// count or KELDA4_EIO.
INT32 ReadS(UINT32 s, UINT8* b, UINT32 c, void*) {
  return FlashBlockDeviceRead(FM_VOL_ST_TYPE_NAND, s, c, b) ? static_cast<INT32>(c) : KELDA4_EIO;
}
INT32 WriteS(UINT32 s, UINT8* b, UINT32 c, void*) {
  return FlashBlockDeviceWrite(FM_VOL_ST_TYPE_NAND, s, c, b) ? static_cast<INT32>(c) : KELDA4_EIO;
}
INT32 EraseS(UINT32 s, UINT32 c, void*) {
  return FlashBlockDeviceDelete(FM_VOL_ST_TYPE_NAND, s, c) ? static_cast<INT32>(c) : KELDA4_EIO;
}
INT32 Ioctl(UINT32 cmd, void* buf, void* u) {
  switch (cmd) {
    case KELDA4_IOCTL_PDEV_INIT:
    case KELDA4_IOCTL_PDEV_OPEN:
    case KELDA4_IOCTL_PDEV_CLOSE:
      return Nop(u);
    case KELDA4_IOCTL_PDEV_STAT:
      return Status(static_cast<t_physical_device_info*>(buf), u);
    default:
      return KELDA4_EINVALID;
  }
}

}  // namespace

t_physical_device_op NandOp(UINT32 sectors) {
  gSectors = sectors;
  t_physical_device_op op;
  // Operations not set below stay null.
  std::memset(&op, 0, sizeof op);
  op.pfInit = Nop;
  op.pfOpen = Nop;
  op.pfClose = Nop;
  op.pfReadStatus = Status;
  op.pfReadSector = ReadS;
  op.pfWriteSector = WriteS;
  op.pfEraseSector = EraseS;
  op.pfIoctl = Ioctl;
  return op;
}

::testing::AssertionResult StartLibrary(UINT32 sectors) {
  // The library has to be initialised before a device can be registered.
  if (kelda4_init() != 0) return ::testing::AssertionFailure() << "kelda4_init failed";
  t_physical_device_op op = NandOp(sectors);
  if (kelda4_pdev_reg(&op, 1, 1) != 0)
    return ::testing::AssertionFailure() << "device registration failed";
  return ::testing::AssertionSuccess();
}

void StopLibrary() {
  // The name must be the one Status reports, and the two numbers those given at registration.
  kelda4_pdev_unreg(W("/dev/nf").data(), 1, 1);
  kelda4_terminate();
}

std::unique_ptr<nandtool::OpenChip> MakeChip(const std::string& path, uint32_t fsBlocks) {
  nandtool::CreateOptions opt;
  opt.fsBlocks = fsBlocks;
  std::string err;
  // Neither check ends the test, so on failure the caller gets a null pointer and must test it.
  EXPECT_TRUE(nandtool::Create(path, opt, &err)) << err;
  auto c = nandtool::OpenChip::Open(path, &err);
  EXPECT_NE(nullptr, c) << err;
  return c;
}

}  // namespace devtest
