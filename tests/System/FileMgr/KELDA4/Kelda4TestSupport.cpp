// Helpers of the FAT library tests; see Kelda4TestSupport.h.
#include "Kelda4TestSupport.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>

#include "MemMgr.h"

namespace kelda4test {

std::vector<t_char> W(const std::string& s) {
  std::vector<t_char> w(s.begin(), s.end());
  w.push_back(0);
  return w;
}

namespace {
SimDriver* Drv(void* u) { return static_cast<SimDriver*>(u); }
INT32 Init(void* u) {
  Drv(u)->inits++;
  return 0;
}
INT32 Open(void* u) {
  Drv(u)->opens++;
  return 0;
}
INT32 Close(void* u) {
  Drv(u)->closes++;
  return 0;
}
INT32 Status(t_physical_device_info* info, void* u) {
  SimDriver* d = Drv(u);
  std::memset(info, 0, sizeof *info);
  info->dwSectorSize = 512;
  info->dwSectorSizeBits = 9;
  info->dwSectorCount = d->dev->SectorCount();
  info->dwStartSector = 0;
  info->dwEndSector = d->dev->SectorCount() - 1;
  info->dwPageSizeInSector = d->dev->PageSizeInSectors();
  info->dwSectorsPerHead = 63;
  info->wHeadsPerCylinder = 255;
  info->dwFlag = d->flags | (d->dev->Removable() ? UINT32{KELDA4_PDEV_REMOVABLE} : 0u) |
                 (d->dev->EraseSupported() ? UINT32{KELDA4_PDEV_ERASE} : 0u);
  for (size_t i = 0; i < d->name.size() && i < KELDA4_DEVICE_NAME_LEN - 1; i++)
    info->szDeviceName[i] = static_cast<t_char>(d->name[i]);
  return 0;
}
INT32 ReadS(UINT32 s, UINT8* b, UINT32 c, void* u) { return Drv(u)->dev->Read(s, b, c); }
INT32 WriteS(UINT32 s, UINT8* b, UINT32 c, void* u) { return Drv(u)->dev->Write(s, b, c); }
INT32 EraseS(UINT32 s, UINT32 c, void* u) { return Drv(u)->dev->Erase(s, c); }
INT32 Ioctl(UINT32 cmd, void* buf, void* u) {
  switch (cmd) {
    case KELDA4_IOCTL_PDEV_INIT:
      return Init(u);
    case KELDA4_IOCTL_PDEV_OPEN:
      return Open(u);
    case KELDA4_IOCTL_PDEV_CLOSE:
      return Close(u);
    case KELDA4_IOCTL_PDEV_STAT:
      return Status(static_cast<t_physical_device_info*>(buf), u);
    default:
      return KELDA4_EINVALID;
  }
}
}  // namespace

t_physical_device_op SimDriver::Op() {
  t_physical_device_op op;
  std::memset(&op, 0, sizeof op);
  op.pfInit = Init;
  op.pfOpen = Open;
  op.pfClose = Close;
  op.pfReadStatus = Status;
  op.pfReadSector = ReadS;
  op.pfWriteSector = WriteS;
  op.pfEraseSector = EraseS;
  op.pfIoctl = Ioctl;
  op.pUser = this;
  return op;
}

bool RequireTool(const std::string& tool) {
  // A judge found once stays installed for the rest of the process (the
  // power-cut sweeps ask before every one of their thousands of runs); a
  // missing one is looked for, and fails the test, every time.
  static std::set<std::string> found;
  if (found.count(tool) != 0) return true;
  CmdResult r = Run("command -v " + tool + " || ls /usr/sbin/" + tool + " /sbin/" + tool);
  bool ok = r.status == 0 && !r.out.empty();
  EXPECT_TRUE(ok) << "the judge program '" << tool
                  << "' is not installed (tools/deps.sh installs it)";
  if (ok) found.insert(tool);
  return ok;
}

std::vector<UINT8> HostFileBytes(const std::string& path) {
  std::vector<UINT8> out;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return out;
  struct stat st;
  if (::fstat(fileno(f), &st) == 0 && st.st_size > 0) out.resize(static_cast<size_t>(st.st_size));
  size_t got = std::fread(out.data(), 1, out.size(), f);
  out.resize(got);
  // Whatever the file grew by since (or all of it, when its size is unknown).
  UINT8 more[4096];
  size_t n;
  while ((n = std::fread(more, 1, sizeof more, f)) > 0) out.insert(out.end(), more, more + n);
  std::fclose(f);
  return out;
}

void Kelda4Test::SetUp() {
  // The library takes its tables (the fast cluster index of a large file
  // opened for reading) from the platform heap, as on the handset.
  ASSERT_TRUE(MemDispatch(DLL_CREATE, 0, 0, NULL));
  ASSERT_EQ(0, kelda4_init());
}

void Kelda4Test::TearDown() { kelda4_terminate(); }

INT32 Kelda4Test::Register(SimDriver& d) {
  t_physical_device_op op = d.Op();
  return kelda4_pdev_reg(&op, 1, 1);
}

namespace {
std::string Sbin(const std::string& tool) {
  for (const char* dir : {"/usr/sbin/", "/sbin/", "/usr/bin/"}) {
    std::string p = std::string(dir) + tool;
    if (std::filesystem::exists(p)) return p;
  }
  return tool;
}
}  // namespace

bool MakeFatImage(const std::string& path, UINT32 sectors, const std::string& options) {
  if (!RequireTool("mkfs.fat")) return false;
  std::filesystem::remove(path);
  CmdResult r =
      Run(Sbin("mkfs.fat") + " -C " + options + " " + path + " " + std::to_string(sectors / 2));
  EXPECT_EQ(0, r.status) << r.out;
  return r.status == 0;
}

long FsckFreeClusters(const std::string& path) {
  if (!RequireTool("fsck.fat")) return -1;
  CmdResult r = Run(Sbin("fsck.fat") + " -n -v " + path);
  // "...: 3 files, 12/2036 clusters" : used/total
  size_t at = r.out.find(" files, ");
  long used = 0, total = 0;
  if (at == std::string::npos ||
      std::sscanf(r.out.c_str() + at, " files, %ld/%ld clusters", &used, &total) != 2) {
    ADD_FAILURE() << "fsck.fat said: " << r.out;
    return -1;
  }
  return total - used;
}

std::string MtoolsLabel(const std::string& path) {
  if (!RequireTool("mlabel")) return "<error>";
  CmdResult r = Run("MTOOLS_SKIP_CHECK=1 mlabel -s -i " + path + " ::");
  if (r.status != 0) return "<error>";
  // " Volume label is NAME" or " Volume has no label"
  const std::string key = "Volume label is ";
  size_t at = r.out.find(key);
  if (at != std::string::npos) {
    std::string s = r.out.substr(at + key.size());
    s = s.substr(0, s.find('\n'));
    while (!s.empty() && (s.back() == ' ' || s.back() == '\n' || s.back() == '\r')) s.pop_back();
    // mlabel may append "(abbr=...)" for long labels; keep the first field.
    size_t paren = s.find(" (abbr=");
    if (paren != std::string::npos) s = s.substr(0, paren);
    return s;
  }
  return "";
}

}  // namespace kelda4test
