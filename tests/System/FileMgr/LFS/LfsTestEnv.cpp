// Shared set-up of the image file system tests (see LfsTestEnv.h).
#include "LfsTestEnv.h"

#include <cstring>
#include <map>

#include "Bml.h"
#include "BoardFlash.h"
#include "Capture.h"
#include "Harness.h"
#include "MmuPaging.h"
#include "NandFlash.h"
#include "PlatformTask.h"

namespace lfstest {

Node Dir(const std::string& name, std::vector<Node> kids) {
  Node n;
  n.name = name;
  n.dir = true;
  n.kids = std::move(kids);
  return n;
}

Node File(const std::string& name, Bytes data) {
  Node n;
  n.name = name;
  n.data = std::move(data);
  return n;
}

void PutLe32(Bytes& b, UINT32 at, UINT32 v) {
  for (int i = 0; i < 4; ++i) b[at + i] = (UINT8)(v >> (8 * i));
}

UINT32 Built::Dir(const std::string& path) const {
  for (auto& p : dirOffsets)
    if (p.first == path) return p.second;
  ADD_FAILURE() << "no directory " << path;
  return 0;
}

UINT32 Built::Row(const std::string& path) const {
  for (auto& p : fileRows)
    if (p.first == path) return p.second;
  ADD_FAILURE() << "no file " << path;
  return 0;
}

namespace {

struct Layout {
  std::map<const Node*, UINT32> record;
  std::map<const Node*, UINT32> data;
  UINT32 cursor = LFS_ROOTHEADER_SIZE;
};

UINT32 RecordSize(const Node& d) {
  UINT32 nd = 0, nf = 0;
  for (auto& k : d.kids) (k.dir ? nd : nf)++;
  return LFS_DIR_ENTRY_PARTIAL_SIZE + nd * LFS_SUBDIRHEADER_SIZE + nf * LFS_FILE_HEADER_SIZE;
}

void PlaceRecords(const Node& d, Layout& l) {
  l.record[&d] = l.cursor;
  l.cursor += RecordSize(d);
  for (auto& k : d.kids)
    if (k.dir) PlaceRecords(k, l);
}

void PlaceData(const Node& d, Layout& l) {
  for (auto& k : d.kids)
    if (!k.dir) {
      l.data[&k] = l.cursor;
      l.cursor = (l.cursor + (UINT32)k.data.size() + 3) & ~3u;
    }
  for (auto& k : d.kids)
    if (k.dir) PlaceData(k, l);
}

void PutName(Bytes& b, UINT32 at, const std::string& name) {
  std::memcpy(b.data() + at, name.data(), std::min<size_t>(name.size(), 44));
}

void Write(const Node& d, UINT32 parent, const std::string& path, Layout& l, Built& out) {
  Bytes& b = out.bytes;
  UINT32 at = l.record[&d];
  out.dirOffsets.emplace_back(path.empty() ? "/" : path, at);
  UINT32 nd = 0, nf = 0;
  for (auto& k : d.kids) (k.dir ? nd : nf)++;
  PutLe32(b, at, parent);
  PutLe32(b, at + 4, nd);
  PutLe32(b, at + 8, nf);
  UINT32 row = at + LFS_DIR_ENTRY_PARTIAL_SIZE;
  for (auto& k : d.kids)
    if (k.dir) {
      PutName(b, row, k.name);
      PutLe32(b, row + 44, l.record[&k]);
      row += LFS_SUBDIRHEADER_SIZE;
    }
  for (auto& k : d.kids)
    if (!k.dir) {
      PutName(b, row, k.name);
      PutLe32(b, row + 44, l.data[&k]);
      PutLe32(b, row + 48, (UINT32)k.data.size());
      out.fileRows.emplace_back(path + "/" + k.name, row);
      if (!k.data.empty()) std::memcpy(b.data() + l.data[&k], k.data.data(), k.data.size());
      row += LFS_FILE_HEADER_SIZE;
    }
  for (auto& k : d.kids)
    if (k.dir) Write(k, at, path + "/" + k.name, l, out);
}

}  // namespace

Built BuildImage(const std::string& rootName, const Node& root, UINT32 contentsVersion) {
  Layout l;
  PlaceRecords(root, l);
  l.cursor = (l.cursor + 3) & ~3u;
  PlaceData(root, l);
  Built out;
  out.bytes.assign(l.cursor, 0);
  PutLe32(out.bytes, 0, LFS_VERSION);
  PutLe32(out.bytes, LFS_CONTENTS_VERSION_OFFSET, contentsVersion);
  PutName(out.bytes, LFS_ROOTNAME_OFFSET, rootName);
  PutLe32(out.bytes, LFS_ROOTPOSITION_OFFSET, LFS_ROOTHEADER_SIZE);
  PutLe32(out.bytes, LFS_TOTALSIZE_OFFSET, l.cursor);
  Write(root, 0, "", l, out);
  return out;
}

Node SampleTree() {
  return Dir("",
             {
                 Dir("Bitmap", {Dir("Icons", {File("a.rbm", SampleData("/Bitmap/Icons/a.rbm"))}),
                                File("b.rbm", SampleData("/Bitmap/b.rbm"))}),
                 Dir("String", {}),
                 Dir("Fonts", {File("f.fnt", SampleData("/Fonts/f.fnt"))}),
                 File("readme.txt", SampleData("/readme.txt")),
                 File("big.bin", SampleData("/big.bin")),
             });
}

Bytes SampleData(const std::string& path) {
  if (path == "/Bitmap/Icons/a.rbm") return daderpack::Random(300, 1);
  if (path == "/Bitmap/b.rbm") return daderpack::CodeLike(5000, 2);
  if (path == "/Fonts/f.fnt") return daderpack::Random(77, 3);
  if (path == "/readme.txt") return Bytes{'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'};
  if (path == "/big.bin") return daderpack::CodeLike(20000, 4);
  ADD_FAILURE() << "no sample " << path;
  return {};
}

void WriteFlash(UINT32 addr, const Bytes& data) { boardflash::Write(addr, data); }

void LayImage(LfsVolume v, const Bytes& image) {
  switch (v) {
    case LFS_VOL_0:
      WriteFlash(LFS_VOL0_BASE_ADDR - 0xF0000000u, image);
      break;
    case LFS_VOL_1:
      WriteFlash(LFS_RSRC_COMP_FLASH_ADDR, daderpack::PackImrc(image, daderpack::ResourceParams()));
      break;
    default:
      WriteFlash(LFS_DATA_COMP_FLASH_ADDR, daderpack::PackImrc(image, daderpack::ImrcParams()));
      break;
  }
}

FmPartitionType PartitionOf(LfsVolume v) {
  return v == LFS_VOL_0   ? FM_PARTITION_LFS_A
         : v == LFS_VOL_1 ? FM_PARTITION_LFS_B
                          : FM_PARTITION_LFS_C;
}

const char* RootNameOf(LfsVolume v) {
  return v == LFS_VOL_0 ? "FS" : v == LFS_VOL_1 ? "SystemQVX" : "System";
}

void LfsBoard::SetUp() {
  capture::Install();
  capture::SetReportPolicy(capture::ReportPolicy::Return);
  chip_ = boardflash::MakeFormatted(/*bAllWritable=*/true);
  // The board's boot: the image windows are paged on demand.
  ASSERT_TRUE(OemDevCpuBootMmu());
  capture::Reset();
}

void LfsBoard::Run(const std::function<void()>& body) {
  RunInKernel([&] {
    StartTestMainTask();
    // Error and information lines of the file manager are checked.
    _SysSetDebugLevel(SYS_DEBUG_LEVEL_MIDDLE);
    gSysDebugConfig.diagnoseInfo[MID_FILEMGR].debugCases = 0xFF;
    body();
  });
}

}  // namespace lfstest
