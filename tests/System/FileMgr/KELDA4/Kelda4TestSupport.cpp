// Shared helpers of the FAT library tests; see Kelda4TestSupport.h.
#include "Kelda4TestSupport.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sstream>

#include "MemMgr.h"

namespace kelda4test {

// Decodes by the lead byte: its high bits give the number of continuation bytes, and each of those
// adds six bits. For C3 A9, cp starts as 3, one byte follows, and (3 << 6) | 0x29 gives 0xE9.
// Callers pass W(...).data() straight into a library call, which works because the temporary
// vector lives until the end of that full expression; a pointer kept longer would dangle.
std::vector<t_char> W(const std::string& s) {
  std::vector<t_char> w;
  for (size_t i = 0; i < s.size();) {
    UINT8 c = static_cast<UINT8>(s[i]);
    UINT32 cp = c, more = 0;
    if (c >= 0xF0) {
      cp = c & 0x07;
      more = 3;
    } else if (c >= 0xE0) {
      cp = c & 0x0F;
      more = 2;
    } else if (c >= 0xC0) {
      cp = c & 0x1F;
      more = 1;
    }
    i++;
    // The size check ends a sequence cut off by the end of the string, so the character is built
    // from the bytes that were there.
    for (UINT32 k = 0; k < more && i < s.size(); k++, i++)
      cp = (cp << 6) | (static_cast<UINT8>(s[i]) & 0x3F);
    w.push_back(static_cast<t_char>(cp > 0xFFFF ? '?' : cp));
  }
  w.push_back(0);
  return w;
}

namespace {
// The library hands back the pUser pointer that Op() stored, which is the SimDriver itself.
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
// Describes the simulated device as 512-byte sectors (1 << 9) numbered from 0. The end sector is
// inclusive, hence the count minus one: 20000 sectors end at 19999.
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
  // Flags preset by the test are merged with what the device itself reports, so a test can add
  // flags but cannot hide these two.
  info->dwFlag = d->flags | (d->dev->Removable() ? UINT32{KELDA4_PDEV_REMOVABLE} : 0u) |
                 (d->dev->EraseSupported() ? UINT32{KELDA4_PDEV_ERASE} : 0u);
  // Copies at most KELDA4_DEVICE_NAME_LEN - 1 characters; the memset above has already put the
  // terminating zero behind them. Widening byte by byte suits ASCII names.
  for (size_t i = 0; i < d->name.size() && i < KELDA4_DEVICE_NAME_LEN - 1; i++)
    info->szDeviceName[i] = static_cast<t_char>(d->name[i]);
  return 0;
}
INT32 ReadS(UINT32 s, UINT8* b, UINT32 c, void* u) { return Drv(u)->dev->Read(s, b, c); }
INT32 WriteS(UINT32 s, UINT8* b, UINT32 c, void* u) { return Drv(u)->dev->Write(s, b, c); }
INT32 EraseS(UINT32 s, UINT32 c, void* u) { return Drv(u)->dev->Erase(s, c); }
// Offers the same four operations as the direct function pointers, through the same functions, so
// the counters go up whichever way the library calls.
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

// The record carries the address of this object, so the SimDriver must stay in place and alive for
// as long as the device is registered. The memset leaves any field not set here null.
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
  bool ok = !hosttools::FindTool(tool).empty();
  // EXPECT records the failure but does not leave the caller, so callers must test the returned
  // value and stop by themselves.
  EXPECT_TRUE(ok) << hosttools::MissingTool(tool);
  return ok;
}

std::string ToolPath(const std::string& tool) {
  std::string path = hosttools::FindTool(tool);
  return path.empty() ? tool : path;
}

void Kelda4Test::SetUp() {
  // The library takes its tables (the fast cluster index of a large file
  // opened for reading) from the platform heap, as on the handset.
  ASSERT_TRUE(MemDispatch(DLL_CREATE, 0, 0, nullptr));
  // Comes after the heap is created, because the library draws on it. Both checks are ASSERTs: a
  // failed start keeps the test body from running.
  ASSERT_EQ(0, kelda4_init());
}

void Kelda4Test::TearDown() { kelda4_terminate(); }

INT32 Kelda4Test::Register(SimDriver& d) {
  t_physical_device_op op = d.Op();
  return kelda4_pdev_reg(&op, 1, 1);
}

bool MakeFatImage(const std::string& path, UINT32 sectors, const std::string& options) {
  if (!RequireTool("mkfs.fat")) return false;
  // mkfs.fat -C creates the file and refuses one that already exists, so a leftover image has to
  // go first.
  std::filesystem::remove(path);
  // mkfs.fat counts blocks of 1024 bytes, two sectors each: 20000 sectors become 10000 blocks, and
  // an odd count loses its last sector. The options and path go through the shell unquoted.
  CmdResult r =
      Run(ToolPath("mkfs.fat") + " -C " + options + " " + path + " " + std::to_string(sectors / 2));
  EXPECT_EQ(0, r.status) << r.out;
  return r.status == 0;
}

long FsckFreeClusters(const std::string& path) {
  if (!RequireTool("fsck.fat")) return -1;
  CmdResult r = Run(ToolPath("fsck.fat") + " -n -v " + path);
  // "...: 3 files, 12/2036 clusters" : used/total
  size_t at = r.out.find(" files, ");
  long used = 0, total = 0;
  // The npos test must come first, since the pointer passed to sscanf is built from the position.
  // Both numbers must be read; for 12/2036 the result is 2024.
  if (at == std::string::npos ||
      std::sscanf(r.out.c_str() + at, " files, %ld/%ld clusters", &used, &total) != 2) {
    ADD_FAILURE() << "fsck.fat said: " << r.out;
    return -1;
  }
  return total - used;
}

// Tells three outcomes apart: the label's text, an empty string when the volume has none, and
// "<error>" when the tool is missing or fails.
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

std::string Narrow(const t_char* w) {
  char out[1024];
  // The returned count sets the string's length, so the buffer needs no terminator here.
  UINT32 n = kelda4_wcstombs(out, w, sizeof out - 1);
  return std::string(out, n);
}

// The fixture owns the device and drv merely borrows it. The driver is registered under the name
// "/dev/nf", while the mount names "/dev/nf0". The result reflects the mount; a failed
// registration shows up as a test failure.
bool Kelda4Read::MountImage(const std::string& path, UINT32 flags) {
  dev = blockdev::BlockDevice::OpenImage(path);
  EXPECT_NE(nullptr, dev);
  if (!dev) return false;
  drv.dev = dev.get();
  drv.name = "/dev/nf";
  EXPECT_EQ(0, Register(drv));
  INT32 r = kelda4_mount(W("/dev/nf0").data(), W("/a/").data(), W("RORIVI").data(), flags);
  EXPECT_EQ(0, r) << "last error " << kelda4_get_errno();
  return r == 0;
}

// The volume goes before its device: unregistering first would take the driver away while the
// volume is still mounted on it.
void Kelda4Read::Unmount() {
  EXPECT_EQ(0, kelda4_umount(W("/a/").data())) << kelda4_get_errno();
  kelda4_pdev_unreg(W("/dev/nf").data(), 1, 1);
}

// Points into the library's own volume table instead of a copy, so use it only while the volume is
// mounted. It is null when "/a/" has no volume.
t_daza_boot_record* Kelda4Read::Geometry() {
  INT32 v = kelda4_vm_get_volume_id(W("/a/").data());
  return v < 0 ? nullptr : &stVolumeTable[v].stBootRecord.u.daza;
}

// Walks the tree with a list of directories still to visit instead of recursion. Paths are
// relative to dir, and the empty string stands for the starting directory itself.
std::map<std::string, Listed> Kelda4Read::ListTree(const std::string& dir) {
  std::map<std::string, Listed> out;
  std::vector<std::string> todo{""};
  while (!todo.empty()) {
    std::string rel = todo.back();
    todo.pop_back();
    t_DIR* d = kelda4_opendir(W(dir + rel).data());
    EXPECT_NE(nullptr, d) << "opendir " << rel << " error " << kelda4_get_errno();
    if (d == nullptr) continue;
    t_stat st;
    while (t_dirent* e = kelda4_readdir_stat(d, &st)) {
      std::string name = Narrow(e->d_name);
      // Following these two entries would make the walk go round forever.
      if (name == "." || name == "..") continue;
      Listed l;
      l.dir = st.st_mode & 0x10;
      l.size = st.st_size;
      l.shortName = Narrow(e->szShort);
      // The trailing slash marks a directory in the result and also lets the path serve as the
      // prefix for its children: "dir/" and "sub" give "dir/sub/".
      std::string path = rel + name + (l.dir ? "/" : "");
      out[path] = l;
      if (l.dir) todo.push_back(path);
    }
    // readdir returns null both at the end and on an error; ENOENT is what identifies a normal
    // end.
    EXPECT_EQ(KELDA4_ENOENT, kelda4_get_errno()) << "listing " << rel << " ended early";
    EXPECT_EQ(0, kelda4_closedir(d));
  }
  return out;
}

// Reads until a call returns 0 or an error. False means the open failed; a read error is reported
// as a test failure, with the bytes read so far left in out.
bool Kelda4Read::ReadAll(const std::string& path, std::vector<UINT8>* out, UINT32 chunk) {
  out->clear();
  INT32 fd = kelda4_open(W(path).data(), O_RDONLY);
  EXPECT_GE(fd, 0) << path << " error " << kelda4_get_errno();
  if (fd < 0) return false;
  std::vector<UINT8> buf(chunk);
  for (;;) {
    INT32 n = kelda4_read(fd, buf.data(), chunk);
    EXPECT_GE(n, 0) << path << " error " << kelda4_get_errno();
    if (n <= 0) break;
    out->insert(out->end(), buf.begin(), buf.begin() + n);
  }
  EXPECT_EQ(0, kelda4_close(fd));
  return true;
}

bool Mtools(const std::string& cmd) {
  CmdResult r = Run("MTOOLS_SKIP_CHECK=1 " + cmd);
  EXPECT_EQ(0, r.status) << cmd << ": " << r.out;
  return r.status == 0;
}

std::vector<std::string> MdirPaths(const std::string& image) {
  std::vector<std::string> out;
  if (!RequireTool("mdir")) return out;
  CmdResult r = Run("MTOOLS_SKIP_CHECK=1 mdir -/ -a -b -i " + image + " ::");
  EXPECT_EQ(0, r.status) << r.out;
  std::istringstream in(r.out);
  std::string line;
  while (std::getline(in, line)) {
    // Keeps the lines that start with "::/" and cuts off those three characters, so "::/DIR/FILE"
    // becomes "DIR/FILE".
    if (line.rfind("::/", 0) != 0) continue;
    out.push_back(line.substr(3));
  }
  return out;
}

// Parses the listing line by line: a "Directory for" line sets the prefix for the entries after
// it, and an entry line is split at fixed columns for the short name and at the date for the rest.
std::map<std::string, Listed> MdirListing(const std::string& image) {
  std::map<std::string, Listed> out;
  if (!RequireTool("mdir")) return out;
  CmdResult r = Run("MTOOLS_SKIP_CHECK=1 mdir -/ -a -i " + image + " ::");
  EXPECT_EQ(0, r.status) << r.out;
  std::istringstream in(r.out);
  std::string line, dir;
  auto trim = [](std::string t) {
    while (!t.empty() && t.back() == ' ') t.pop_back();
    while (!t.empty() && t.front() == ' ') t.erase(t.begin());
    return t;
  };
  auto isDate = [](const std::string& t, size_t i) {
    // The length test comes first so that the indexing below stays inside the string.
    if (i + 10 > t.size() || t[i + 4] != '-' || t[i + 7] != '-') return false;
    for (size_t k : {0, 1, 2, 3, 5, 6, 8, 9})
      if (!std::isdigit(static_cast<unsigned char>(t[i + k]))) return false;
    return true;
  };
  while (std::getline(in, line)) {
    if (line.rfind("Directory for ::/", 0) == 0) {
      // 17 is the length of "Directory for ::/". The root leaves an empty prefix, which gets no
      // slash.
      dir = line.substr(17);
      if (!dir.empty()) dir += "/";
      continue;
    }
    // "BASE____ EXT  <size or <DIR>> yyyy-mm-dd  hh:mm  long name"
    if (line.size() < 24 || line[8] != ' ') continue;
    // Eight characters of base name, a space and three of extension fill columns 0 to 11. The size
    // has no fixed width, so its end is found by searching for the date.
    std::string rest = line.substr(12);
    size_t d = 0;
    while (d < rest.size() && !isDate(rest, d)) d++;
    if (d >= rest.size()) continue;
    std::string sizeField = trim(rest.substr(0, d));
    std::string afterDate = trim(rest.substr(d + 10));
    // After trimming, this starts with the time, so the first space separates it from the long
    // name; with no space there is no long name.
    size_t sp = afterDate.find(' ');
    std::string lfn = sp == std::string::npos ? "" : trim(afterDate.substr(sp));
    std::string base = trim(line.substr(0, 8)), ext = trim(line.substr(9, 3));
    if (base == "." || base == "..") continue;
    Listed l;
    l.dir = sizeField == "<DIR>";
    if (!l.dir) {
      std::string digits;
      // mdir groups digits with spaces, so "1 234 567" is joined to 1234567. The digit check must
      // precede stoul, which throws on text that is not a number.
      for (char c : sizeField)
        if (c != ' ') digits += c;
      if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) continue;
      l.size = static_cast<UINT32>(std::stoul(digits));
    }
    l.shortName = base + (ext.empty() ? "" : "." + ext);
    std::string name = lfn.empty() ? l.shortName : lfn;
    out[dir + name + (l.dir ? "/" : "")] = l;
  }
  return out;
}

bool Kelda4Write::MakeAndMount(UINT32 sectors, const std::string& options, UINT32 flags) {
  img = tmp.Path("w.img");
  if (!MakeFatImage(img, sectors, options)) return false;
  return MountImage(img, flags);
}

void Kelda4Write::UnmountKeep() {
  Unmount();
  // Follows Unmount(), which still needs the device. From here drv.dev is stale until MountImage
  // sets it again.
  dev.reset();
}

// No truncate flag is passed to the open. Empty data skips the write, so the call then just opens,
// or creates, the file.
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

// Needs a mounted volume, because Geometry() is used without a null check. The start is converted
// from volume sectors to device sectors: with 1 reserved sector, 20 per FAT and a factor of 1,
// copy 1 starts at sector 21.
std::vector<UINT8> Kelda4Write::RawFat(UINT32 copy) {
  const t_daza_boot_record* br = Geometry();
  std::vector<UINT8> out(static_cast<size_t>(br->dwFATSz) * br->dwSectorSize);
  UINT32 hw = (br->dwReservedSectors + copy * br->dwFATSz) * br->dwHW_SectorCount;
  // Peek looks at the device directly, so both sync calls have to run before it for changes held
  // in memory to be seen.
  kelda4_bcm_sync_dev(stVolumeTable[kelda4_vm_get_volume_id(W("/a/").data())].stBootRecord.wDevId,
                      0);
  kelda4_fcm_sync_dev(stVolumeTable[kelda4_vm_get_volume_id(W("/a/").data())].stBootRecord.wDevId,
                      enuFCACHE_SYNC);
  dev->Peek(hw, out.data(), static_cast<UINT32>(out.size() / 512));
  return out;
}

// A linear congruential generator whose arithmetic wraps at 32 bits by design. Bits 16 to 23 are
// taken because the lowest bits of such a generator repeat after very few steps. With the same
// seed, a shorter pattern is the beginning of a longer one.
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
  // Arguments go to mcopy without a shell, so a path with spaces needs no quoting. -n overwrites
  // dest without asking, which would otherwise wait for an answer. On failure out is left as it
  // was.
  CmdResult r =
      hosttools::RunArgs({"mcopy", "-n", "-i", image, "::/" + path, dest}, {"MTOOLS_SKIP_CHECK=1"});
  EXPECT_EQ(0, r.status) << path << ": " << r.out;
  if (r.status != 0) return false;
  *out = ReadFile(dest);
  return true;
}

}  // namespace kelda4test
