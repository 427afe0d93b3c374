// Power cuts during every journalled operation of the FAT engine. For each
// operation the device writes of an uncut run are counted; then for every
// write k the operation runs again on the same starting image with the
// power cut after write k, the library starts again over the image (the
// journal is replayed at mount) and the result is judged from outside:
// fsck.fat -n finds nothing (no cross-linked or lost cluster, FAT copies
// equal), and mtools sees a state the operation allows — a rename leaves
// exactly one of the two names, a deleted file is whole or gone, a
// truncated or written file has its old or its new size with the old
// bytes intact — and every file on the volume has its bytes from before or
// after the operation (the file written or truncated may mix old and new
// bytes in place, never show bytes of neither state).
//
// Every boot is a child process, so nothing the library holds in memory
// survives a cut.
//
// For chasing a failure: KELDA4_POWERCUT_OP=<name> sweeps one operation,
// KELDA4_POWERCUT_K=<k> starts at cut k, KELDA4_TRACE_WRITES=1 prints the
// uncut run's device writes, KELDA4_POWERCUT_KEEP=<file> keeps the image of
// the first failing cut.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "ChildProcess.h"
#include "Kelda4JournalTestSupport.h"
#include "Kelda4OpList.h"

using namespace kelda4test;

namespace {

// A file's bytes as mtools reads them; `present` false when it is not there.
std::vector<UINT8> MtoolsRead(const std::string& image, const std::string& path, bool* present) {
  std::string out = image + ".read";
  std::remove(out.c_str());
  CmdResult r =
      hosttools::RunArgs({"mcopy", "-n", "-i", image, "::" + path, out}, {"MTOOLS_SKIP_CHECK=1"});
  *present = r.status == 0;
  std::vector<UINT8> b = *present ? ReadFile(out) : std::vector<UINT8>();
  std::remove(out.c_str());
  return b;
}

bool IsPrefix(const std::vector<UINT8>& a, const std::vector<UINT8>& whole) {
  return a.size() <= whole.size() && std::equal(a.begin(), a.end(), whole.begin());
}

struct Op {
  const char* name;
  std::function<INT32()> run;
  // Judges the image after the remount; returns "" when the state is allowed.
  std::function<std::string(const std::string& image)> check;
};

std::string CheckOneOf(const std::string& image, const std::string& a, const std::string& b) {
  bool pa = false, pb = false;
  std::vector<UINT8> da = MtoolsRead(image, a, &pa), db = MtoolsRead(image, b, &pb);
  if (pa == pb) return pa ? "both names exist" : "neither name exists";
  const std::vector<UINT8>& d = pa ? da : db;
  std::vector<UINT8> want(Payload().begin(), Payload().begin() + 3000);
  return d == want ? "" : "content changed";
}

std::vector<Op> Operations() {
  const std::vector<UINT8> small(Payload().begin(), Payload().begin() + 3000);
  return {
      {"rename", JournalledRun("rename"),
       [](const std::string& img) {
         return CheckOneOf(img, "data.bin", "dir/Renamed Long Name.bin");
       }},
      {"rename_over_existing", JournalledRun("rename_over_existing"),
       [](const std::string& img) {
         bool pa = false, pb = false;
         std::vector<UINT8> da = MtoolsRead(img, "data.bin", &pa),
                            db = MtoolsRead(img, "other.bin", &pb);
         std::vector<UINT8> want(Payload().begin(), Payload().begin() + 3000);
         if (!pb) return std::string("target name gone");
         if (pa && db != std::vector<UINT8>(600, 0x42))
           return std::string("both names name the source");
         if (!pa && db != want) return std::string("renamed file's content changed");
         return std::string();
       }},
      {"unlink", JournalledRun("unlink"),
       [](const std::string& img) {
         bool p = false;
         std::vector<UINT8> d = MtoolsRead(img, "data.bin", &p);
         std::vector<UINT8> want(Payload().begin(), Payload().begin() + 3000);
         return !p || d == want ? std::string() : std::string("file neither whole nor gone");
       }},
      {"truncate_shrink", JournalledRun("truncate_shrink"),
       [](const std::string& img) {
         bool p = false;
         std::vector<UINT8> d = MtoolsRead(img, "data.bin", &p);
         if (!p) return std::string("file gone");
         if (d.size() != 100 && d.size() != 3000) return "size " + std::to_string(d.size());
         return IsPrefix(d, Payload()) ? std::string() : std::string("bytes changed");
       }},
      {"truncate_extend", JournalledRun("truncate_extend"),
       [](const std::string& img) {
         bool p = false;
         std::vector<UINT8> d = MtoolsRead(img, "data.bin", &p);
         if (!p) return std::string("file gone");
         if (d.size() != 9000 && d.size() != 3000) return "size " + std::to_string(d.size());
         std::vector<UINT8> want(Payload().begin(), Payload().begin() + 3000);
         if (!std::equal(want.begin(), want.end(), d.begin()))
           return std::string("old bytes changed");
         for (size_t i = 3000; i < d.size(); i++)
           if (d[i] != 0) return std::string("extension not zero");
         return std::string();
       }},
      {"append", JournalledRun("append"),
       [](const std::string& img) {
         bool p = false;
         std::vector<UINT8> d = MtoolsRead(img, "data.bin", &p);
         if (!p) return std::string("file gone");
         if (d.size() != 3000 && d.size() != 5000) return "size " + std::to_string(d.size());
         std::vector<UINT8> want(Payload().begin(), Payload().begin() + 3000);
         return std::equal(want.begin(), want.end(), d.begin()) ? std::string()
                                                                : std::string("old bytes changed");
       }},
      {"mkdir", JournalledRun("mkdir"), [](const std::string&) { return std::string(); }},
      {"rmdir", JournalledRun("rmdir"), [](const std::string&) { return std::string(); }},
  };
}

// The files whose bytes an operation writes or truncates in place.
std::set<std::string> DataFiles(const std::string& op) {
  if (op == "append" || op == "truncate_shrink" || op == "truncate_extend") return {"data.bin"};
  return {};
}

struct Layout {
  const char* name;
  const char* mkfs;
  UINT32 sectors;
  friend void PrintTo(const Layout& c, std::ostream* os) { *os << c.name; }
};

class Kelda4PowerCut : public Kelda4Journal, public ::testing::WithParamInterface<Layout> {
 protected:
  std::vector<UINT8> base;
  bool MakeBase() {
    if (!MakeOperationsImage("pc.img", GetParam().sectors, GetParam().mkfs)) return false;
    kelda4_terminate();
    EXPECT_EQ(0, kelda4_init());
    base = ReadFile(img);
    return true;
  }
};

}  // namespace

TEST_P(Kelda4PowerCut, EveryWriteOfEveryJournalledOperation) {
  ASSERT_TRUE(MakeBase());
  CmdResult f0 = Fsck(img);
  ASSERT_EQ(0, f0.status) << f0.out;
  FsTree baseTree;
  ASSERT_TRUE(MtoolsTree(img, tmp.Dir(), &baseTree));
  // Boots start from a library with nothing mounted.
  kelda4_terminate();
  ASSERT_EQ(0, kelda4_init());
  const char* only = std::getenv("KELDA4_POWERCUT_OP");
  const std::string countFile = tmp.Path("writes");
  for (const Op& op : Operations()) {
    if (only && std::string(only) != op.name) continue;
    SCOPED_TRACE(op.name);
    // Uncut boot: is the operation there, and how many device writes does
    // it make (the unmount after it not counted)?
    WriteFile(img, base);
    int rc = harness::RunInChild([&] {
      if (!MountImage(img, 0)) return 10;
      uint64_t w0 = dev->WriteCount();
      INT32 r = op.run();
      INT32 err = kelda4_get_errno();
      uint64_t n = dev->WriteCount() - w0;
      if (std::getenv("KELDA4_TRACE_WRITES"))
        for (const blockdev::LoggedOp& o : dev->Log())
          if (o.kind != blockdev::OpKind::Read)
            std::printf("%s %s %u+%u\n", op.name, o.kind == blockdev::OpKind::Write ? "W" : "E",
                        o.sector, o.count);
      WriteFile(countFile, std::vector<UINT8>(reinterpret_cast<UINT8*>(&n),
                                              reinterpret_cast<UINT8*>(&n) + sizeof n));
      if (r < 0) std::printf("%s failed with %d\n", op.name, err);
      kelda4_umount(W("/a/").data());  // the state after, for the byte checks
      return r < 0 ? 11 : 0;
    });
    ASSERT_EQ(0, rc) << op.name << " failed on an uncut run";
    std::vector<UINT8> cnt = ReadFile(countFile);
    ASSERT_EQ(sizeof(uint64_t), cnt.size());
    uint64_t total = 0;
    std::memcpy(&total, cnt.data(), sizeof total);
    ASSERT_GT(total, 0u);
    FsTree afterTree;
    ASSERT_TRUE(MtoolsTree(img, tmp.Dir(), &afterTree));
    uint64_t kFirst = std::getenv("KELDA4_POWERCUT_K")
                          ? std::strtoull(std::getenv("KELDA4_POWERCUT_K"), nullptr, 10)
                          : 1;
    for (uint64_t k = kFirst; k <= total; k++) {
      WriteFile(img, base);
      rc = harness::RunInChild([&] {
        if (!MountImage(img, 0)) return 10;
        dev->CutPowerAfterWrites(static_cast<uint32_t>(k));
        op.run();
        return 0;
      });
      ASSERT_EQ(0, rc) << "boot before cut " << k;
      // The next boot replays the journal at mount.
      rc = harness::RunInChild([&] {
        if (!MountImage(img, 0)) return 10;
        return kelda4_umount(W("/a/").data()) == 0 ? 0 : 11;
      });
      EXPECT_EQ(0, rc) << op.name << ": mount after cut " << k;
      CmdResult f = Fsck(img);
      const bool fsckOk = f.status == 0;
      EXPECT_TRUE(fsckOk) << op.name << " cut after write " << k << " of " << total << ":\n"
                          << f.out;
      std::string why = op.check(img);
      EXPECT_EQ("", why) << op.name << " cut after write " << k << " of " << total;
      FsTree got;
      std::string bytes = MtoolsTree(img, tmp.Dir(), &got)
                              ? JudgeTrees(baseTree, afterTree, DataFiles(op.name), false, got)
                              : "mtools cannot read the image";
      EXPECT_EQ("", bytes) << op.name << " cut after write " << k << " of " << total;
      if (rc != 0 || !fsckOk || !why.empty() || !bytes.empty()) {
        if (const char* keep = std::getenv("KELDA4_POWERCUT_KEEP")) WriteFile(keep, ReadFile(img));
        break;
      }  // one report per operation is enough
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Fat, Kelda4PowerCut,
                         ::testing::Values(Layout{"fat12", "-F 12 -s 1", 4096},
                                           Layout{"fat16", "-F 16 -s 1", 16384},
                                           Layout{"fat32", "-F 32 -s 1", 68000}),
                         [](const ::testing::TestParamInfo<Layout>& i) { return i.param.name; });
