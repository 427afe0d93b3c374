// Power cuts through a store's files (see StoreCut.h).
#include "StoreCut.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "Bml.h"
#include "Capture.h"
#include "DevFlashMem.h"
#include "FileMgr.h"
#include "FmKelda4.h"
#include "Harness.h"
#include "HostTools.h"

namespace storecut {
namespace {

constexpr UINT32 kPartBlocks = 200;
// The volume's journal, kept in its root by the FAT engine.
constexpr const char* kJournal = "/kelda4_150.ess";
// Volume number that FmMountVolume hands out in MountMainVolume and CheckVolume unmounts by; -1
// while nothing is mounted.
int gVol = -1;

QUORINPartI Table() {
  QUORINPartI p;
  // Whatever is not set below, the unused partition entries included, stays 0xFF.
  std::memset(&p, 0xFF, sizeof(p));
  std::memcpy(p.aSig, "QRNPARTI", 8);
  p.nVer = 0x11000;
  // The fill left this count at all ones, and it is the index of the next entry, so it must be
  // zeroed before the first one is added.
  p.nNumOfPartEntry = 0;
  // In the three entries the last two numbers are a start and a length that follow on without a
  // gap: 0 and 2, 2 and 2, then 4 and kPartBlocks, which ends at 203.
  p.stPEntry[p.nNumOfPartEntry++] = {0, 0x22, 0, 2};
  p.stPEntry[p.nNumOfPartEntry++] = {3, 0x02, 2, 2};
  p.stPEntry[p.nNumOfPartEntry++] = {8, 0x01, 4, kPartBlocks};
  return p;
}

bool BringUpFlash(bool fresh) {
  INT32 r = BML_Init();
  if (r != BML_SUCCESS && r != BML_ALREADY_INITIALIZED) return false;
  // A shard's set-up step may have opened the flash library over a board
  // chip of its own (the process's copy of it): the volume is opened again
  // over the chip bound now.
  for (int i = 0; i < 64 && BML_Close(0) == BML_SUCCESS; ++i) {
  }
  if (!fresh) return BML_Open(0) == BML_SUCCESS;
  QUORINPartI t = Table();
  // The partition table has to be written before the volume can be opened with it, and the STL
  // format works on the opened volume; the && chain stops at the first step that fails.
  return BML_Format(0, &t, BML_INIT_FORMAT) == BML_SUCCESS && BML_Open(0) == BML_SUCCESS &&
         kelda4_pdev_nand_quorin_stl_format() == 0;
}

bool Dots(const char* n) { return !std::strcmp(n, ".") || !std::strcmp(n, ".."); }

// A failure comes back as a marker text in place of the bytes, so the file still has its entry in
// the tree and a comparison with a good copy shows it. An empty file is opened but not read.
std::string Content(const std::string& path) {
  FmFileAttribute a;
  if (!FmGetFileAttributes(path.c_str(), &a)) return "<no attributes>";
  std::string s(a.fileSize, '\0');
  HFile h = FmOpenFile(path.c_str(), FM_READ);
  if (h == INVALID_HOBJ) return "<unreadable>";
  UINT32 n = 0;
  if (a.fileSize > 0 && !FmReadFile(h, s.data(), a.fileSize, &n)) s = "<read failed>";
  FmCloseFile(h);
  if (n != a.fileSize) s = "<short read>";
  return s;
}

// Adds everything below `dir` to `out`. A directory is entered under its path with a final '/' and
// no bytes, so that an empty directory appearing or vanishing is noticed too.
void Walk(const std::string& dir, Files* out) {
  HDir h = FmOpenDir(dir.c_str());
  if (h == INVALID_HOBJ) return;
  FmDirEntry e;
  // The names are gathered first and the directory closed before going down, so only one directory
  // handle is open at a time however deep the tree is.
  std::vector<std::pair<std::string, bool>> entries;
  while (FmReadDir(h, &e))
    if (!Dots(e.szName)) entries.push_back({e.szName, e.type == FM_DIR_TYPE});
  FmCloseDir(h);
  for (const auto& [name, isDir] : entries) {
    // For the root the prefix is dropped: "x" becomes "/x" and not "//x", which the comparison
    // with kJournal depends on.
    const std::string p = (dir == "/" ? "" : dir) + "/" + name;
    if (p == kJournal) continue;
    if (isDir) {
      (*out)[p + "/"] = "";
      Walk(p, out);
    } else {
      (*out)[p] = Content(p);
    }
  }
}

// An entry ending in '/' covers the directory and all below it, any other just that exact path:
// "/d/" covers "/d/" and "/d/x" but not "/dx".
bool Own(const std::string& path, const std::vector<std::string>& own) {
  for (const std::string& o : own)
    if (path == o || (!o.empty() && o.back() == '/' && path.compare(0, o.size(), o) == 0))
      return true;
  return false;
}

bool ExportVolume(const std::string& path) {
  t_physical_device_op op;
  if (kelda4_pdev_nand_quorin_get_op(&op) != 0) return false;
  t_physical_device_info info;
  if (op.pfReadStatus(&info, op.pUser) != 0) return false;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  std::vector<UINT8> buf(256 * 512);
  bool ok = true;
  for (UINT32 lsn = 0; ok && lsn < info.dwSectorCount;) {
    // The last piece may be shorter: 600 sectors go out as 256, 256 and 88.
    UINT32 n = std::min<UINT32>(256, info.dwSectorCount - lsn);
    ok =
        FlashBlockDeviceRead(0, lsn, n, buf.data()) == 1 && std::fwrite(buf.data(), 512, n, f) == n;
    lsn += n;
  }
  // fclose comes first so that the file is closed after a failed copy as well; its own result
  // counts because buffered bytes may be written only then.
  return std::fclose(f) == 0 && ok;
}

}  // namespace

hostnand::NandGeometry Geometry() {
  hostnand::NandGeometry g;
  hostnand::GeometryForDeviceCode(0xF1, &g);
  return g;
}

bool MountMainVolume(bool fresh) {
  if (!BringUpFlash(fresh)) return false;
  if (fresh) {
    // The file manager starts over a partition not formatted yet: the FAT
    // port reports that it cannot mount it until the format.
    capture::ExpectReports(ASSERTION_ASSERT, "OemFmKelda4Init failed.");
    capture::ExpectReports(ASSERTION_ASSERT, "statOk");
  }
  if (!OemFmKelda4Register() || !FmDispatch(DLL_CREATE, 0, 0, nullptr)) return false;
  if (fresh && !FmFormatVolume(FM_FS_KELDA4, FM_PARTITION_KELDA4_A)) return false;
  gVol = -1;
  return FmMountVolume("/", "/a", FM_FS_KELDA4, FM_PARTITION_KELDA4_A, &gVol) != FALSE;
}

bool PrepareImage(const std::string& image, const std::function<void()>& body) {
  return powercut::PrepareImage(image, Geometry(), [&](hostnand::NandChip&) {
    capture::Install();
    capture::SetReportPolicy(capture::ReportPolicy::Return);
    RunInKernel([&] { body(); });
  });
}

Files ReadTree(const std::string& root) {
  Files out;
  Walk(root, &out);
  return out;
}

// Each path and each content is stored as its decimal length, a newline and the raw bytes: "/a"
// holding "hi" becomes "2", newline, "/a2", newline, "hi". Contents may therefore hold newlines
// and zero bytes.
bool SaveFiles(const Files& files, const std::string& hostPath) {
  std::vector<unsigned char> out;
  auto put = [&](const std::string& text) {
    const std::string len = std::to_string(text.size()) + "\n";
    out.insert(out.end(), len.begin(), len.end());
    out.insert(out.end(), text.begin(), text.end());
  };
  for (const auto& [path, bytes] : files) {
    put(path);
    put(bytes);
  }
  return hosttools::WriteHostFile(hostPath, out);
}

// Reads back what SaveFiles wrote. On false, `files` may still hold the records read before the
// bad one.
bool LoadFiles(const std::string& hostPath, Files* files) {
  const std::vector<unsigned char> in = hosttools::ReadHostFile(hostPath);
  files->clear();
  size_t at = 0;
  auto get = [&](std::string* text) {
    size_t nl = at;
    while (nl < in.size() && in[nl] != '\n') ++nl;
    if (nl == in.size() || nl == at) return false;
    const size_t len = std::stoul(std::string(in.begin() + (long)at, in.begin() + (long)nl));
    // `nl` is below in.size() here, so the subtraction cannot wrap; a length reaching past the end
    // means a truncated file.
    if (len > in.size() - nl - 1) return false;
    text->assign(in.begin() + (long)nl + 1, in.begin() + (long)(nl + 1 + len));
    at = nl + 1 + len;
    return true;
  };
  while (at < in.size()) {
    std::string path, bytes;
    if (!get(&path) || !get(&bytes)) return false;
    (*files)[path] = bytes;
  }
  // ReadHostFile gives no bytes for a file it cannot open, so empty input counts as a failure.
  return !in.empty();
}

// Returns the first difference found, or "" when there is none. The first pass finds paths gone or
// changed, the second those that are new; paths covered by `own` are passed over in both.
std::string OthersUnchanged(const Files& before, const Files& after,
                            const std::vector<std::string>& own) {
  for (const auto& [path, bytes] : before) {
    if (Own(path, own)) continue;
    auto it = after.find(path);
    if (it == after.end()) return path + " is gone";
    if (it->second != bytes) return path + " changed";
  }
  for (const auto& [path, bytes] : after) {
    (void)bytes;
    if (!Own(path, own) && before.find(path) == before.end()) return path + " appeared";
  }
  return "";
}

// Needs a volume mounted by MountMainVolume and leaves it unmounted, so a second call needs a new
// mount. Returns "" when fsck.fat finds nothing wrong, else the reason.
std::string CheckVolume(const std::string& image) {
  if (gVol < 0 || !FmUnmountVolume(gVol, FM_PARTITION_KELDA4_A))
    return "the main volume does not unmount";
  gVol = -1;
  if (!ExportVolume(image)) return "the volume cannot be exported";
  const std::string fsck = hosttools::FindTool("fsck.fat");
  if (fsck.empty()) return hosttools::MissingTool("fsck.fat");
  // With -n fsck.fat only checks and repairs nothing, so its exit status speaks of the volume as
  // it was exported.
  hosttools::CmdResult r = hosttools::RunCmd(fsck + " -n " + image + " 2>&1");
  std::remove(image.c_str());
  if (r.status != 0) return "fsck.fat: " + r.out;
  return "";
}

}  // namespace storecut
