// The compression service's archive calls on the RAM file system: the
// records of an archive byte by byte, a folder tree packed and unpacked
// again (and judged by the unzip program: its test, its listing and its
// bytes), archives from elsewhere read, and damaged or hostile archives
// refused without anything written outside the target folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "Capture.h"
#include "FileMgr.h"
#include "FmTestFiles.h"
#include "Harness.h"
#include "HostTools.h"
#include "PlatformTask.h"
#include "TimeMgr.h"
#include "cmpsvc/CmpSvc.h"

namespace {

using fmfiles::ReadFile;
using fmfiles::WriteFile;

KnStopReason RunFs(std::function<void()> body) {
  capture::Install();
  capture::SetReportPolicy(capture::ReportPolicy::Return);
  return RunInKernel([&]() {
    StartTestMainTask();
    TASK_ASSERT(ASSERT_TRUE(FmDispatch(DLL_CREATE, 0, 0, nullptr)));
    int vol = -1;
    TASK_ASSERT(ASSERT_TRUE(FmMountVolume("/", nullptr, FM_FS_RFS, FM_PARTITION_RFS_A, &vol)));
    TASK_ASSERT(ASSERT_TRUE(FmCreateDir("/User")));
    TASK_ASSERT(ASSERT_TRUE(FmCreateDir("/Debug")));
    harness::MarkHeapBaseline();
    harness::ExpectHeapBlocksLeft("FmRamFileSys.cpp");  // the RAM volume holds its files there
    body();
  });
}

std::string Le16(uint32_t v) { return {(char)(v & 0xFF), (char)((v >> 8) & 0xFF)}; }
std::string Le32(uint32_t v) { return Le16(v & 0xFFFF) + Le16(v >> 16); }

// MS-DOS time and date of the entry's modification time, as the archive
// records it.
void DosStamp(const char* path, uint32_t* time, uint32_t* date) {
  FmFileAttribute a;
  std::memset(&a, 0, sizeof a);
  EXPECT_TRUE(FmGetFileAttributes(path, &a));
  const TmDateTime& t = a.stModifiedDataTime;
  EXPECT_GE(t.year, 1980);
  *time = (uint32_t)((t.hour << 11) | (t.minute << 5) | (t.second / 2));
  *date = (uint32_t)(((t.year - 1980) << 9) | (t.month << 5) | t.day);
}

// A file written on the host, for the unzip program.
void HostWrite(const std::string& path, const std::string& bytes) {
  std::ofstream f(path, std::ios::binary);
  f.write(bytes.data(), (std::streamsize)bytes.size());
}

std::string Unzip() {
  hosttools::CmdResult r = hosttools::RunCmd("command -v unzip");
  EXPECT_EQ(0, r.status) << "the unzip program is missing (tools/deps.sh --tests installs it)";
  while (!r.out.empty() && (r.out.back() == '\n' || r.out.back() == '\r')) r.out.pop_back();
  return r.out;
}

// Bytes from a fixed seed: they do not compress.
std::string Noise(size_t n) {
  std::string s(n, '\0');
  uint32_t x = 0x12345678;
  for (char& c : s) {
    x = x * 1664525u + 1013904223u;
    c = (char)(x >> 24);
  }
  return s;
}

// An archive of stored entries written the plain way, with the fields a
// test may damage.
struct StoredEntry {
  std::string name;
  std::string data;
  uint16_t flags = 0;
  uint16_t method = 0;
  int32_t crcDelta = 0;   // added to the right CRC
  int32_t sizeDelta = 0;  // added to both recorded sizes
};
uint32_t Crc(const std::string& s) {
  uint32_t c = 0xFFFFFFFFu;
  for (unsigned char b : s) {
    c ^= b;
    for (int k = 0; k < 8; k++) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
  }
  return ~c;
}
std::string StoredZip(const std::vector<StoredEntry>& entries) {
  std::string out, cd;
  for (const StoredEntry& e : entries) {
    const uint32_t crc = Crc(e.data) + (uint32_t)e.crcDelta;
    const uint32_t size = (uint32_t)e.data.size() + (uint32_t)e.sizeDelta;
    const uint32_t at = (uint32_t)out.size();
    std::string common = Le16(e.flags) + Le16(e.method) + Le16(0) + Le16(0x21) + Le32(crc) +
                         Le32(size) + Le32(size) + Le16((uint32_t)e.name.size()) + Le16(0);
    out += Le32(0x04034B50) + Le16(20) + common + e.name + e.data;
    cd += Le32(0x02014B50) + Le16(20) + Le16(20) + common + Le16(0) + Le16(0) + Le16(0) +
          Le32(0x20) + Le32(at) + e.name;
  }
  const uint32_t cdAt = (uint32_t)out.size();
  out += cd + Le32(0x06054B50) + Le16(0) + Le16(0) + Le16((uint32_t)entries.size()) +
         Le16((uint32_t)entries.size()) + Le32((uint32_t)cd.size()) + Le32(cdAt) + Le16(0);
  return out;
}

}  // namespace

// An empty file deflates to the two bytes 03 00 whatever the zlib version,
// so this archive is fixed to the byte: the folder's entry (stored, size 0,
// attribute 0x10), the file's (deflated, CRC 0), the central directory in
// the same order, the end record.
TEST(CmpZip, ArchiveRecordsAreWrittenFieldByField) {
  RunFs([] {
    TmSetTime(3960000123ul);  // 2025-06-27 12:42:03: a date the MS-DOS form can hold
    TASK_ASSERT(ASSERT_TRUE(FmCreateDir("/User/src")));
    TASK_ASSERT(ASSERT_TRUE(FmCreateDir("/User/src/d")));
    TASK_ASSERT(ASSERT_TRUE(WriteFile("/User/src/d/e.txt", "")));
    uint32_t dt = 0, dd = 0, ft = 0, fd = 0;
    DosStamp("/User/src/d", &dt, &dd);
    DosStamp("/User/src/d/e.txt", &ft, &fd);
    TASK_ASSERT(ASSERT_TRUE(CmpZlibZip("/User/src", "/User/a.zip")));

    const std::string dirLocal = Le32(0x04034B50) + Le16(20) + Le16(0) + Le16(0) + Le16(dt) +
                                 Le16(dd) + Le32(0) + Le32(0) + Le32(0) + Le16(2) + Le16(0) + "d/";
    const std::string fileLocal = Le32(0x04034B50) + Le16(20) + Le16(0) + Le16(8) + Le16(ft) +
                                  Le16(fd) + Le32(0) + Le32(2) + Le32(0) + Le16(7) + Le16(0) +
                                  "d/e.txt" + std::string("\x03\x00", 2);
    const std::string dirCentral = Le32(0x02014B50) + Le16(20) + Le16(20) + Le16(0) + Le16(0) +
                                   Le16(dt) + Le16(dd) + Le32(0) + Le32(0) + Le32(0) + Le16(2) +
                                   Le16(0) + Le16(0) + Le16(0) + Le16(0) + Le32(0x10) + Le32(0) +
                                   "d/";
    const std::string fileCentral = Le32(0x02014B50) + Le16(20) + Le16(20) + Le16(0) + Le16(8) +
                                    Le16(ft) + Le16(fd) + Le32(0) + Le32(2) + Le32(0) + Le16(7) +
                                    Le16(0) + Le16(0) + Le16(0) + Le16(0) + Le32(0x20) +
                                    Le32((uint32_t)dirLocal.size()) + "d/e.txt";
    const std::string cd = dirCentral + fileCentral;
    const uint32_t cdAt = (uint32_t)(dirLocal.size() + fileLocal.size());
    const std::string end = Le32(0x06054B50) + Le16(0) + Le16(0) + Le16(2) + Le16(2) +
                            Le32((uint32_t)cd.size()) + Le32(cdAt) + Le16(0);
    EXPECT_EQ(dirLocal + fileLocal + cd + end, ReadFile("/User/a.zip"));
    EXPECT_EQ(30u + 2, dirLocal.size());
    EXPECT_EQ(46u + 2, dirCentral.size());
    EXPECT_EQ(22u, end.size());
  });
}

// A tree with nested, empty and large content goes through the packer and
// back through the reader unchanged; unzip tests the archive, lists the
// same names and gives the same bytes.
TEST(CmpZip, TreeRoundTripsAndTheUnzipProgramAgrees) {
  const std::string noise = Noise(100000);  // several chunks, stored larger than it is
  std::string text;
  for (int i = 0; i < 4000; i++) text += "row " + std::to_string(i) + " of the phone database\n";
  std::string archive;
  RunFs([&] {
    for (const char* d : {"/DB2", "/DB2/sub", "/DB2/sub/deeper", "/DB2/empty"})
      TASK_ASSERT(ASSERT_TRUE(FmCreateDir(d)));
    TASK_ASSERT(ASSERT_TRUE(WriteFile("/DB2/phonedb_data", noise)));
    TASK_ASSERT(ASSERT_TRUE(WriteFile("/DB2/sub/log.txt", text)));
    TASK_ASSERT(ASSERT_TRUE(WriteFile("/DB2/sub/deeper/zero", "")));
    TASK_ASSERT(ASSERT_TRUE(FmCreateDir("/Debug/Out")));
    TASK_ASSERT(ASSERT_TRUE(CmpZlibZip("/DB2/", "/Debug/Out/DB2.sys")));
    archive = ReadFile("/Debug/Out/DB2.sys");
    EXPECT_LT(archive.size(), noise.size() + text.size() / 4);  // the text compressed

    TASK_ASSERT(ASSERT_TRUE(CmpZlibUnzip("/Debug/Out/DB2.sys", "/User/Back")));
    EXPECT_EQ(noise, ReadFile("/User/Back/phonedb_data"));
    EXPECT_EQ(text, ReadFile("/User/Back/sub/log.txt"));
    EXPECT_EQ("", ReadFile("/User/Back/sub/deeper/zero"));
    HDir d = FmOpenDir("/User/Back/empty");
    EXPECT_NE(INVALID_HOBJ, d);
    if (d != INVALID_HOBJ) FmCloseDir(d);
  });

  const std::string unzip = Unzip();
  ASSERT_FALSE(unzip.empty());
  hosttools::TempDir tmp("cmpzip");
  const std::string zip = tmp.Path("DB2.sys");
  HostWrite(zip, archive);
  hosttools::CmdResult t = hosttools::RunCmd(unzip + " -tq " + zip);
  EXPECT_EQ(0, t.status) << t.out;
  hosttools::CmdResult list = hosttools::RunCmd(unzip + " -Z1 " + zip);
  EXPECT_EQ(0, list.status) << list.out;
  std::istringstream names(list.out);
  std::vector<std::string> got;
  for (std::string l; std::getline(names, l);) got.push_back(l);
  std::sort(got.begin(), got.end());
  EXPECT_EQ((std::vector<std::string>{"empty/", "phonedb_data", "sub/", "sub/deeper/",
                                      "sub/deeper/zero", "sub/log.txt"}),
            got);
  hosttools::CmdResult bytes = hosttools::RunCmd(unzip + " -p " + zip + " phonedb_data");
  EXPECT_EQ(0, bytes.status);
  EXPECT_TRUE(bytes.out == noise) << "unzip gave other bytes for phonedb_data";
}

// Archives the packer did not write: stored entries, a folder made for a
// file whose folder has no entry of its own, and one made by the zip
// program.
TEST(CmpZip, ArchivesFromElsewhereAreRead) {
  const std::string unzip = Unzip();  // zip comes with it on this host
  hosttools::TempDir tmp("cmpzipsrc");
  HostWrite(tmp.Path("a.txt"), "alpha alpha alpha alpha\n");
  HostWrite(tmp.Path("b.bin"), Noise(3000));
  hosttools::CmdResult z =
      hosttools::RunCmd("cd " + tmp.Dir() + " && zip -q -X peer.zip a.txt b.bin");
  ASSERT_EQ(0, z.status) << "the zip program is needed here: " << z.out;
  std::ifstream f(tmp.Path("peer.zip"), std::ios::binary);
  const std::string peer((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  RunFs([&] {
    TASK_ASSERT(ASSERT_TRUE(
        WriteFile("/User/s.zip", StoredZip({{"x/y/z.txt", "stored bytes"}, {"top.txt", ""}}))));
    EXPECT_TRUE(CmpZlibUnzip("/User/s.zip", "/User/S"));
    EXPECT_EQ("stored bytes", ReadFile("/User/S/x/y/z.txt"));
    EXPECT_EQ("", ReadFile("/User/S/top.txt"));
    TASK_ASSERT(ASSERT_TRUE(WriteFile("/User/peer.zip", peer)));
    EXPECT_TRUE(CmpZlibUnzip("/User/peer.zip", "/User/P"));
    EXPECT_EQ("alpha alpha alpha alpha\n", ReadFile("/User/P/a.txt"));
    EXPECT_EQ(Noise(3000), ReadFile("/User/P/b.bin"));
  });
}

// Damaged or hostile archives are refused; nothing lands outside the
// target folder.
TEST(CmpZip, DamagedAndHostileArchivesAreRefused) {
  struct Case {
    const char* what;
    std::string archive;
  };
  const std::string good = StoredZip({{"ok.txt", "fine"}});
  std::vector<Case> cases = {
      {"parent part", StoredZip({{"../evil.txt", "x"}})},
      {"inner parent part", StoredZip({{"a/../../evil.txt", "x"}})},
      {"absolute name", StoredZip({{"/evil.txt", "x"}})},
      {"backslash", StoredZip({{"..\\evil.txt", "x"}})},
      {"empty part", StoredZip({{"a//evil.txt", "x"}})},
      {"wrong CRC", StoredZip({{"a.txt", "data", 0, 0, 1, 0}})},
      {"encrypted", StoredZip({{"a.txt", "data", 1, 0, 0, 0}})},
      {"unknown method", StoredZip({{"a.txt", "data", 0, 12, 0, 0}})},
      {"size past the data", StoredZip({{"a.txt", "data", 0, 0, 0, 40}})},
      {"truncated", good.substr(0, good.size() - 5)},
      {"no end record", good.substr(0, good.size() - 22)},
      {"too short", "PK"},
  };
  // The end record's directory offset moved past the archive.
  std::string far = good;
  far[far.size() - 6] = (char)0x7F;
  cases.push_back({"directory offset past the end", far});
  // A local header that names another entry than the directory does.
  std::string other = good;
  other[30] = 'O';
  cases.push_back({"local name differs", other});
  // A deflated entry whose data is not deflate.
  std::string bad = StoredZip({{"a.txt", "data", 0, 8, 0, 0}});
  cases.push_back({"not a deflate stream", bad});

  RunFs([&] {
    TASK_ASSERT(ASSERT_TRUE(FmCreateDir("/User/t")));
    for (const Case& c : cases) {
      TASK_ASSERT(ASSERT_TRUE(WriteFile("/User/bad.zip", c.archive)));
      EXPECT_FALSE(CmpZlibUnzip("/User/bad.zip", "/User/t/u")) << c.what;
      EXPECT_EQ("<absent>", ReadFile("/User/evil.txt")) << c.what;
      EXPECT_EQ("<absent>", ReadFile("/User/t/evil.txt")) << c.what;
      EXPECT_EQ("<absent>", ReadFile("/User/t/u/a.txt")) << c.what;  // a refused file is not left
    }
    TASK_ASSERT(ASSERT_TRUE(WriteFile("/User/good.zip", good)));
    EXPECT_TRUE(CmpZlibUnzip("/User/good.zip", "/User/t/u"));
    EXPECT_EQ("fine", ReadFile("/User/t/u/ok.txt"));
  });
}

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's allocation hooks (declared here: not every
// compiler ships the allocator's header).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*mallocHook)(const volatile void*,
                                                                            size_t),
                                                         void (*freeHook)(const volatile void*));
#endif

namespace {
// The largest host heap block handed out while `gWatch` is set.
std::atomic<bool> gWatch{false};
std::atomic<size_t> gLargest{0};
#if defined(__SANITIZE_ADDRESS__)
void OnMalloc(const volatile void*, size_t size) {
  if (gWatch && size > gLargest) gLargest = size;
}
void OnFree(const volatile void*) {}
#endif
}  // namespace

// An end record whose directory does not fit the archive is refused before
// anything is sized by it (the size field reaches 4 GiB; 256 MiB here).
TEST(CmpZip, EndRecordClaimingAHugeDirectoryIsRefusedUnread) {
#if defined(__SANITIZE_ADDRESS__)
  static const bool installed = __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree) != 0;
  EXPECT_TRUE(installed);
#endif
  std::string bad = StoredZip({{"ok.txt", "fine"}});
  bad.replace(bad.size() - 10, 4, Le32(0x10000000u));  // directory size
  bad.replace(bad.size() - 6, 4, Le32(0));             // directory offset
  RunFs([&] {
    TASK_ASSERT(ASSERT_TRUE(WriteFile("/User/huge.zip", bad)));
    gLargest = 0;
    gWatch = true;
    const BOOL ok = CmpZlibUnzip("/User/huge.zip", "/User/h");
    gWatch = false;
    EXPECT_FALSE(ok);
    EXPECT_EQ("<absent>", ReadFile("/User/h/ok.txt"));
#if defined(__SANITIZE_ADDRESS__)
    // The end-record search takes at most 64 KiB and the copy buffers
    // 16 KiB each; nothing near the claimed size.
    EXPECT_LT(gLargest.load(), (size_t)1 << 20);
#endif
  });
}

// The packer refuses what it cannot do whole, and leaves no archive.
TEST(CmpZip, PackerRefusesAndLeavesNoArchive) {
  RunFs([] {
    TASK_ASSERT(ASSERT_TRUE(FmCreateDir("/User/src")));
    TASK_ASSERT(ASSERT_TRUE(WriteFile("/User/src/f", "f")));
    EXPECT_FALSE(CmpZlibZip("/User/missing", "/User/a.zip"));
    EXPECT_EQ("<absent>", ReadFile("/User/a.zip"));
    EXPECT_FALSE(CmpZlibZip("/User/src", "/User/src/self.zip"));  // it would pack itself
    EXPECT_EQ("<absent>", ReadFile("/User/src/self.zip"));
    EXPECT_FALSE(CmpZlibZip("/User/src/f", "/User/a.zip"));  // a file is not a folder
    EXPECT_EQ("<absent>", ReadFile("/User/a.zip"));
    EXPECT_FALSE(CmpZlibZip(nullptr, "/User/a.zip"));
    EXPECT_FALSE(CmpZlibUnzip("/User/none.zip", "/User/x"));
  });
}
