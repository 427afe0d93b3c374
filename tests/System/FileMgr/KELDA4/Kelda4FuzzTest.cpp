// Model-based random testing of the FAT library. Seeded random operations
// (create, write at random offsets also past the end, append, open with
// truncate, truncate, rename across folders, onto existing files and of
// the case only, mkdir, rmdir, unlink, many descriptors kept open and
// written through, bursts of long names) run on FAT12, FAT16 and FAT32
// volumes made by mkfs.fat with several cluster sizes. Each result must be
// the one the in-memory model predicts; the library's listing and bytes
// are compared with the model along the way, and at the end of each run
// the unmounted image must pass fsck.fat -n and mtools must show exactly
// the model's tree and bytes.
//
// In the power-cut mode the power goes at a random device write (half the
// cuts tear that write: only a prefix of its sectors reaches the medium);
// the library starts again over the image (the journal is replayed at mount)
// and fsck.fat must be clean, every operation synced before the cut must
// be kept, and mtools must show every file with its bytes before or after
// the interrupted operation; the run then goes on from what is there.
//
// CI runs a fixed set of seeds. A longer run (tools/fat-fuzz.sh):
//   KELDA4_FUZZ_SECONDS=<s>  run seeds one after another for s seconds
//   KELDA4_FUZZ_SEED=<n>     first seed (default: the fixed CI seeds)
//   KELDA4_FUZZ_STEPS=<n>    operations per run
//   KELDA4_FUZZ_REPORT=<f>   append a line of figures per test to f
//   KELDA4_FUZZ_TRACE=1      print every operation as it runs
//   KELDA4_FUZZ_SHRINK_SECONDS=<s>  time the shrinking of a failure may take (300)
// A failing run prints its seed and a shrunk operation list in the format
// of fixtures/README.md, ready to be saved as a fixture.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <random>

#include "Kelda4JournalTestSupport.h"
#include "Kelda4OpReplay.h"

using namespace kelda4test;

namespace {

struct FuzzCase {
  const char* name;
  FatVolume volume;
  t_daza_type type;
  friend void PrintTo(const FuzzCase& c, std::ostream* os) { *os << c.name; }
};

// Figures of a test's runs.
struct Figures {
  UINT64 runs = 0, ops = 0, cuts = 0, rootFull = 0;
};

UINT32 EnvNumber(const char* name, UINT32 fallback) {
  const char* v = std::getenv(name);
  return v && *v ? static_cast<UINT32>(std::strtoul(v, nullptr, 10)) : fallback;
}

std::string Join(const std::string& dir, const std::string& name) {
  return dir.empty() ? name : dir + "/" + name;
}
std::string ParentOf(const std::string& p) {
  size_t k = p.rfind('/');
  return k == std::string::npos ? std::string() : p.substr(0, k);
}
std::string NameOf(const std::string& p) {
  size_t k = p.rfind('/');
  return k == std::string::npos ? p : p.substr(k + 1);
}
int Depth(const std::string& p) {
  return p.empty() ? 0 : 1 + static_cast<int>(std::count(p.begin(), p.end(), '/'));
}

// What the generator knows of the volume.
struct VolumeInfo {
  UINT32 clusterBytes = 512;
  UINT32 clusters = 0;
  UINT32 rootEntries = 0;  // fixed root (FAT12/16), 0 on FAT32
};

// Directory entries a name takes (short entry and long entries, counted
// as if every name needed long entries).
UINT32 EntriesOf(const std::string& name) {
  return 1 + static_cast<UINT32>((name.size() + 12) / 13);
}

// Random operations valid in the model's state, kept within a third of the
// volume so that no run finds the volume full.
class Generator {
 public:
  Generator(UINT32 seed, const VolumeInfo& vi) : rng_(seed), vi_(vi) {}

  FsOp Next(const FsModel& m) {
    for (;;) {
      FsOp op;
      if (pending_.empty()) {
        op = Propose(m);
      } else {
        op = pending_.front();
        pending_.pop_front();
      }
      if (m.Expect(op) != kUnpredicted) return op;
    }
  }

 private:
  std::mt19937 rng_;
  VolumeInfo vi_;
  std::deque<FsOp> pending_;
  UINT32 counter_ = 0;

  UINT32 R(UINT32 n) { return n ? static_cast<UINT32>(rng_() % n) : 0; }
  template <class T>
  const T& Pick(const std::vector<T>& v) {
    return v[R(static_cast<UINT32>(v.size()))];
  }
  bool FixedRoot(const std::string& dir) const { return dir.empty() && vi_.rootEntries != 0; }

  UINT64 Round(UINT64 size) const {
    return (size + vi_.clusterBytes - 1) / vi_.clusterBytes * vi_.clusterBytes;
  }
  // Bytes the model's tree takes on the volume, directories counted twice
  // their entries (deleted entries keep their place).
  UINT64 Used(const FsModel& m) const {
    UINT64 used = 0;
    std::map<std::string, UINT64> dirEntries;
    for (const auto& [p, n] : m.nodes) {
      if (!n.dir) used += Round(n.data.size());
      dirEntries[ParentOf(p)] += EntriesOf(NameOf(p));
    }
    for (const auto& [d, e] : dirEntries) used += Round((e + 2) * 64);
    return used;
  }
  UINT64 Budget() const { return static_cast<UINT64>(vi_.clusters) * vi_.clusterBytes / 3; }
  UINT32 RootUsed(const FsModel& m) const {
    UINT32 e = 4;  // the journal file
    for (const std::string& c : m.Children("")) e += EntriesOf(NameOf(c));
    return e;
  }

  std::string NewName(const FsModel& m, const std::string& dir, bool forDir, bool longName) {
    for (;;) {
      const UINT32 k = counter_++ % 1000;
      std::string n;
      UINT32 kind = longName ? 7 : R(FixedRoot(dir) ? 3 : (Depth(dir) <= 2 ? 8 : 7));
      if (FixedRoot(dir) && kind == 2) kind = 4;
      switch (kind) {
        case 0:
          n = forDir ? "DIR" + std::to_string(k) : "DATA" + std::to_string(k) + ".BIN";
          break;
        case 1:
          n = forDir ? "sub" + std::to_string(k) : "note" + std::to_string(k) + ".txt";
          break;
        case 2:
          n = forDir ? "Folder With Long Name " + std::to_string(k)
                     : "Long File Name " + std::to_string(k) + ".text";
          break;
        case 3:  // one basis for many names: aliases with numeric tails
          n = "Report from meeting " + std::to_string(k) + ".doc";
          break;
        case 4:
          n = "Mixed" + std::to_string(k) + (forDir ? "" : ".Dat");
          break;
        case 5:
          n = "caf\xC3\xA9 " + std::to_string(k) + (forDir ? "" : ".txt");
          break;
        case 6:
          n = "a.b.c " + std::to_string(k);
          break;
        default: {
          // Mostly 60 to 229 characters; now and then at the limits of a
          // directory name (244 bytes) and of any name (256 characters).
          const char* parts[] = {"x", "Long name with spaces ", "segment-", "abc"};
          const char* part = parts[R(4)];
          const std::string tail = std::to_string(k);
          const size_t len = R(12) == 0 ? 240 + R(20) : 60 + R(170);
          while (n.size() + tail.size() < len) n += part;
          n = n.substr(0, len - tail.size()) + tail;
          break;
        }
      }
      if (m.Find(Join(dir, n)).empty()) return n;
    }
  }

  // A name that differs from `name` in the case of its letters only.
  std::string CaseChange(const std::string& name) {
    for (;;) {
      std::string out = name;
      bool letters = false;
      for (char& c : out) {
        if (!std::isalpha(static_cast<unsigned char>(c)) || (c & 0x80)) continue;
        letters = true;
        if (R(2))
          c = static_cast<char>(std::islower(static_cast<unsigned char>(c)) ? c - 32 : c + 32);
      }
      if (!letters) return name;
      if (out != name) return out;
    }
  }

  std::vector<std::string> Parents(const FsModel& m, int maxDepth) const {
    std::vector<std::string> out;
    for (const std::string& d : m.Dirs())
      if (Depth(d) <= maxDepth) out.push_back(d);
    return out;
  }

  std::string FreeSlotOrAny(const FsModel& m, bool wantFree) {
    if (wantFree) {
      for (UINT32 i = 0; i < 64; i++) {
        UINT32 s = R(32);
        if (!m.fds.count(s)) return std::to_string(s);
      }
      return std::string();
    }
    std::vector<UINT32> open;
    for (const auto& [s, p] : m.fds) open.push_back(s);
    return open.empty() ? std::string() : std::to_string(Pick(open));
  }

  // A write that stays within the budget: its end is moved back when the
  // volume would grow too much.
  void FitWrite(const FsModel& m, const std::string& path, UINT32* off, UINT32* len) {
    const UINT64 size = m.nodes.at(path).data.size();
    const UINT64 used = Used(m);
    UINT64 end = static_cast<UINT64>(*off) + *len;
    if (end > size && used + Round(end) - Round(size) > Budget()) {
      // Overwrite in place instead.
      if (size == 0) {
        *off = 0;
        *len = 0;
        return;
      }
      *off = R(static_cast<UINT32>(size));
      *len = 1 + R(static_cast<UINT32>(size - *off));
    }
  }

  UINT32 WriteLength() {
    switch (R(8)) {
      case 0:
        return 1 + R(16);
      case 1:
        return 20000 + R(50000);
      default:
        return 1 + R(9000);
    }
  }

  FsOp Propose(const FsModel& m) {
    FsOp op;
    const std::vector<std::string> files = m.Files();
    std::vector<std::string> dirs;
    for (const std::string& d : m.Dirs())
      if (!d.empty()) dirs.push_back(d);
    const UINT32 roll = R(100);
    if (roll < 12 || files.empty()) {  // create
      std::string dir = Pick(Parents(m, 5));
      if (FixedRoot(dir) && RootUsed(m) + 4 > vi_.rootEntries / 2)
        dir = dirs.empty() ? dir : Pick(dirs);
      op.kind = OpKind::Mkfile;
      op.a = Join(dir, NewName(m, dir, false, false));
      return op;
    }
    if (roll < 30) {  // write by path: plain, append, open with truncate
      op.kind = OpKind::Write;
      op.a = Pick(files);
      const UINT32 size = static_cast<UINT32>(m.nodes.at(op.a).data.size());
      const UINT32 mode = R(10);
      op.mode = mode < 6 ? 0 : (mode < 8 ? 1 : 2);
      op.seed = rng_();
      op.len = WriteLength();
      op.off = R(size + 4000);
      if (op.mode == 1) op.off = size;
      if (op.mode == 2) {
        FsModel t = m;
        t.nodes[op.a].data.clear();
        FitWrite(t, op.a, &op.off, &op.len);
      } else {
        FitWrite(m, op.a, &op.off, &op.len);
      }
      if (op.mode == 1) op.off = 0;
      return op;
    }
    if (roll < 36) {  // open a descriptor (a file may be open many times)
      std::string slot = FreeSlotOrAny(m, true);
      if (slot.empty()) return Close(m);
      op.kind = OpKind::Open;
      op.a = Pick(files);
      op.slot = static_cast<UINT32>(std::stoul(slot));
      return op;
    }
    if (roll < 46) {  // write through an open descriptor
      std::string slot = FreeSlotOrAny(m, false);
      if (slot.empty()) return Propose(m);
      op.kind = OpKind::FdWrite;
      op.slot = static_cast<UINT32>(std::stoul(slot));
      const std::string& path = m.fds.at(op.slot);
      op.off = R(static_cast<UINT32>(m.nodes.at(path).data.size()) + 4000);
      op.len = WriteLength();
      op.seed = rng_();
      FitWrite(m, path, &op.off, &op.len);
      return op;
    }
    if (roll < 49) {  // truncate through a descriptor
      std::string slot = FreeSlotOrAny(m, false);
      if (slot.empty()) return Propose(m);
      op.kind = OpKind::FdTrunc;
      op.slot = static_cast<UINT32>(std::stoul(slot));
      op.len = TruncSize(m, m.fds.at(op.slot));
      return op;
    }
    if (roll < 53) return Close(m);
    if (roll < 59) {  // truncate by path, down or up
      op.kind = OpKind::Trunc;
      op.a = Pick(files);
      op.len = TruncSize(m, op.a);
      return op;
    }
    if (roll < 73) return Rename(m, files, dirs);
    if (roll < 80) {  // delete a file (an open one is refused)
      op.kind = OpKind::Unlink;
      op.a = Pick(files);
      return op;
    }
    if (roll < 87) {  // make a folder
      std::string dir = Pick(Parents(m, 3));
      if (FixedRoot(dir) && RootUsed(m) + 4 > vi_.rootEntries / 2)
        dir = dirs.empty() ? dir : Pick(dirs);
      op.kind = OpKind::Mkdir;
      op.a = Join(dir, NewName(m, dir, true, false));
      return op;
    }
    if (roll < 92) {  // remove a folder (refused while it holds anything)
      if (dirs.empty()) return Propose(m);
      op.kind = OpKind::Rmdir;
      op.a = Pick(dirs);
      return op;
    }
    if (roll < 94) {  // exclusive create of a name that exists
      op.kind = OpKind::Mkfile;
      op.a = CaseChange(Pick(files));
      return op;
    }
    if (roll < 96) return FullFolder(m);
    // A burst of long names in one folder, some removed again.
    if (dirs.empty()) return Propose(m);
    std::string dir = Pick(dirs);
    if (Depth(dir) > 2) return Propose(m);
    FsModel t = m;
    const UINT32 n = 4 + R(12);
    std::vector<std::string> made;
    for (UINT32 i = 0; i < n; i++) {
      FsOp c;
      c.kind = R(5) ? OpKind::Mkfile : OpKind::Mkdir;
      c.a = Join(dir, NewName(t, dir, c.kind == OpKind::Mkdir, true));
      t.Apply(c);
      pending_.push_back(c);
      if (c.kind == OpKind::Mkfile) made.push_back(c.a);
    }
    for (const std::string& f : made) {
      if (R(3)) continue;
      FsOp u;
      u.kind = OpKind::Unlink;
      u.a = f;
      pending_.push_back(u);
    }
    FsOp first = pending_.front();
    pending_.pop_front();
    return first;
  }

  // A new folder filled with short names up to the end of its first
  // cluster (no free entry left), then renames whose new short name is
  // carried by an object already there: a change of case only, and a
  // rename onto another file of the folder.
  FsOp FullFolder(const FsModel& m) {
    std::vector<std::string> parents;
    for (const std::string& d : Parents(m, 3))
      if (!FixedRoot(d) || RootUsed(m) + 4 <= vi_.rootEntries / 2) parents.push_back(d);
    if (parents.empty()) return Propose(m);
    FsModel t = m;
    const std::string parent = Pick(parents);
    FsOp d;
    d.kind = OpKind::Mkdir;
    d.a = Join(parent, "FULL" + std::to_string(counter_++ % 10000));
    if (!t.Find(d.a).empty()) return Propose(m);
    t.Apply(d);
    const UINT32 perCluster = vi_.clusterBytes / 32;
    std::vector<std::string> names;
    for (UINT32 i = 0; i + 2 < perCluster && i < 200; i++) {
      FsOp c;
      c.kind = OpKind::Mkfile;
      c.a = Join(d.a, (R(2) ? "f" : "F") + std::to_string(i) + (R(2) ? ".dat" : ".DAT"));
      t.Apply(c);
      pending_.push_back(c);
      names.push_back(c.a);
    }
    if (names.size() >= 2) {
      FsOp caseOnly;
      caseOnly.kind = OpKind::Rename;
      caseOnly.a = names[R(static_cast<UINT32>(names.size()))];
      caseOnly.b = Join(d.a, CaseChange(NameOf(caseOnly.a)));
      pending_.push_back(caseOnly);
      FsOp onto;
      onto.kind = OpKind::Rename;
      onto.a = names.front();
      onto.b = names.back();
      pending_.push_back(onto);
    }
    return d;
  }

  UINT32 TruncSize(const FsModel& m, const std::string& path) {
    const UINT32 size = static_cast<UINT32>(m.nodes.at(path).data.size());
    UINT32 s = R(2) ? R(size + 1) : size + R(6000);
    if (s > size && Used(m) + Round(s) - Round(size) > Budget()) s = R(size + 1);
    return s;
  }

  FsOp Close(const FsModel& m) {
    FsOp op;
    std::string slot = FreeSlotOrAny(m, false);
    if (slot.empty()) {
      op.kind = OpKind::Mkfile;
      op.a = NewName(m, "", false, false);
      return op;
    }
    op.kind = OpKind::Close;
    op.slot = static_cast<UINT32>(std::stoul(slot));
    return op;
  }

  FsOp Rename(const FsModel& m, const std::vector<std::string>& files,
              const std::vector<std::string>& dirs) {
    FsOp op;
    op.kind = OpKind::Rename;
    const UINT32 how = R(10);
    std::vector<std::string> all = files;
    all.insert(all.end(), dirs.begin(), dirs.end());
    op.a = Pick(all);
    const bool isDir = m.nodes.at(op.a).dir;
    if (how < 2) {  // the case of the name only
      op.b = Join(ParentOf(op.a), CaseChange(NameOf(op.a)));
      return op;
    }
    if (how < 5 && !isDir && files.size() > 1) {  // onto an existing file
      op.b = Pick(files);
      if (R(3) == 0) op.b = CaseChange(op.b);
      return op;
    }
    if (how == 5 && isDir && dirs.size() > 1) {  // onto an existing (empty) folder
      op.b = Pick(dirs);
      return op;
    }
    // To a new name in some folder, the subtree of a moved folder excluded.
    std::vector<std::string> targets;
    for (const std::string& d : Parents(m, isDir ? 3 : 5)) {
      if (isDir && (d == op.a || d.compare(0, op.a.size() + 1, op.a + "/") == 0)) continue;
      if (FixedRoot(d) && RootUsed(m) + 4 > vi_.rootEntries / 2) continue;
      targets.push_back(d);
    }
    if (targets.empty()) return Propose(m);
    std::string dir = Pick(targets);
    op.b = Join(dir, NewName(m, dir, isDir, false));
    return op;
  }
};

class Kelda4Fuzz : public Kelda4Ops, public ::testing::WithParamInterface<FuzzCase> {
 protected:
  Figures fig;
  const bool trace_ = std::getenv("KELDA4_FUZZ_TRACE") != nullptr;

  struct Failure {
    std::string what;    // "" when the run passed
    bool cut = false;    // at a power cut during `op`
    bool hasOp = false;  // `op` failed (or was cut) and is not in the effective list
    FsOp op;
  };
  static Failure Failed(const std::string& what) { return Failure{what, false, false, FsOp{}}; }

  VolumeInfo Info() {
    const t_daza_boot_record* br = Geometry();
    VolumeInfo vi;
    vi.clusterBytes = br->dwClusterSizeByte;
    vi.clusters = br->dwDataClusterCount;
    vi.rootEntries = br->enuFAT_Type == enuDAZA32 ? 0 : br->dwRootEntryCount;
    return vi;
  }

  // A new library and a fresh volume.
  bool Fresh() {
    runner.Forget();
    kelda4_terminate();
    dev.reset();
    if (kelda4_init() != 0) return false;
    return MakeVolume(GetParam().volume);
  }

  // Creations in a fixed root may find it full (its entries are few and
  // may be fragmented): the operation then changes nothing.
  bool RootFull(const FsOp& op, INT32 got) const {
    if (got != KELDA4_ENOSPC || info0.rootEntries == 0) return false;
    if (op.kind == OpKind::Mkfile || op.kind == OpKind::Mkdir) return ParentOf(op.a).empty();
    if (op.kind == OpKind::Rename) return ParentOf(op.b).empty();
    return false;
  }
  VolumeInfo info0;  // of the volume of the current run

  // One run of `steps` operations from `seed`; the operations that took
  // effect go to *effective (a cut operation whose effect was found after
  // the replay counts as taken).
  Failure RunSeed(UINT32 seed, UINT32 steps, bool cutting, OpList* effective) {
    effective->clear();
    if (!Fresh()) return Failed("the volume could not be made");
    info0 = Info();
    Generator gen(seed, info0);
    std::mt19937 cutRng(seed * 7919u + 17u);
    const UINT32 kMaxGap = 60;
    UINT64 armAt = 0;
    INT32 tear = -1;  // sectors a torn write keeps; -1: the cut write completes
    auto cutAfter = [&](UINT32 k) {
      if (tear < 0)
        dev->CutPowerAfterWrites(k);
      else
        dev->CutPowerInWrite(k, static_cast<UINT32>(tear));
    };
    auto arm = [&] {
      if (!cutting) return;
      UINT32 k = 1 + static_cast<UINT32>(cutRng() % kMaxGap);
      // Half the cuts tear their write, keeping 0 to 7 of its sectors.
      tear = cutRng() % 2 ? static_cast<INT32>(cutRng() % 8) : -1;
      armAt = dev->WriteCount() + k;
      cutAfter(k);
    };
    auto disarm = [&] {
      if (cutting) dev->CutPowerAfterWrites(0xFFFFFFFFu);
    };
    auto rearm = [&] {
      if (!cutting) return;
      UINT64 now = dev->WriteCount();
      cutAfter(armAt > now ? static_cast<UINT32>(armAt - now) : 1u);
    };
    arm();
    fig.runs++;
    for (UINT32 s = 0; s < steps; s++) {
      const FsOp op = gen.Next(model);
      if (trace_) std::printf("%s\n", FormatOp(op).c_str());
      const FsModel before = model;
      const INT32 want = model.Expect(op);
      const INT32 got = runner.Run(op);
      const bool synced = Sync();
      fig.ops++;
      if (cutting && dev->PowerLost()) {
        FsModel after = before;
        if (want == 0) after.Apply(op);
        const std::string at = "power cut during " + FormatOp(op);
        auto cutFail = [&](const std::string& what) {
          return Failure{at + ": " + what, true, true, op};
        };
        if (!Reboot()) return cutFail("the next mount failed");
        if (!Sync()) return cutFail("sync after the replay failed");
        CmdResult f = Fsck(img);
        if (f.status != 0) return cutFail("fsck.fat -n finds\n" + f.out);
        FsTree got;
        if (!MtoolsTree(img, tmp.Dir(), &got)) return cutFail("mtools cannot read the image");
        std::string verdict = JudgeCut(before, after, op, got);
        if (!verdict.empty()) return cutFail(verdict);
        fig.cuts++;
        model.nodes = got;
        model.fds.clear();
        if (got != before.nodes) effective->push_back(op);
        dev->ClearLog();
        arm();
        continue;
      }
      if (RootFull(op, got) && want == 0) {
        fig.rootFull++;
        continue;
      }
      if (got != want)
        return {FormatOp(op) + ": result " + std::to_string(got) + ", the model expects " +
                    std::to_string(want),
                false, true, op};
      if (!synced) return {FormatOp(op) + ": sync failed", false, true, op};
      if (want == 0) model.Apply(op);
      effective->push_back(op);
      if (s % 64 == 63) {
        disarm();
        FsTree lib = LibraryTree();
        dev->ClearLog();
        if (lib != model.nodes)
          return Failed("the library's tree differs from the model's after " + FormatOp(op) + "\n" +
                        TreeDiff(model.nodes, lib));
        rearm();
      }
    }
    disarm();
    FsTree lib = LibraryTree();
    if (lib != model.nodes)
      return Failed("the library's tree differs from the model's at the end\n" +
                    TreeDiff(model.nodes, lib));
    return Failed(UnmountAndJudge());
  }

  // Replays a list on a fresh volume; true when it fails (the last line cut
  // at every write when `cutLast`).
  bool Fails(const OpList& ops, bool cutLast, std::string* why) {
    if (!Fresh()) return false;
    info0 = Info();
    const size_t n = ops.size() - (cutLast ? 1 : 0);
    for (size_t i = 0; i < n; i++) {
      const FsOp& op = ops[i];
      const INT32 want = model.Expect(op);
      if (want == kUnpredicted) return false;
      const INT32 got = runner.Run(op);
      const bool synced = Sync();
      if (RootFull(op, got) && want == 0) continue;
      if (got != want || !synced) {
        *why = "line " + std::to_string(i + 1) + ": " + FormatOp(op) + ": result " +
               std::to_string(got) + ", expected " + std::to_string(want);
        return true;
      }
      if (want == 0) model.Apply(op);
    }
    if (cutLast) {
      if (model.Expect(ops.back()) != 0) return false;
      *why = SweepCuts(ops.back());
      return !why->empty() && why->find("does not succeed") == std::string::npos &&
             why->find("uncut run") == std::string::npos;
    }
    FsTree lib = LibraryTree();
    if (lib != model.nodes) {
      *why = "the library's tree differs from the model's\n" + TreeDiff(model.nodes, lib);
      return true;
    }
    *why = UnmountAndJudge();
    return !why->empty();
  }

  // Operations the model can predict, in order (a list with lines removed
  // may hold operations on objects that no longer exist).
  static OpList Predictable(const OpList& ops) {
    FsModel m;
    OpList out;
    for (const FsOp& op : ops) {
      INT32 want = m.Expect(op);
      if (want == kUnpredicted) continue;
      if (want == 0) m.Apply(op);
      out.push_back(op);
    }
    return out;
  }

  // Removes lines while the failure stays (chunks, then single lines),
  // within a time limit.
  OpList Shrink(OpList ops, bool cutLast, std::string* why) {
    const auto until = std::chrono::steady_clock::now() +
                       std::chrono::seconds(EnvNumber("KELDA4_FUZZ_SHRINK_SECONDS", 300));
    std::string w;
    if (!Fails(ops, cutLast, &w)) return {};
    *why = w;
    const size_t fixedTail = cutLast ? 1 : 0;
    for (size_t chunk = (ops.size() - fixedTail) / 2; chunk >= 1; chunk /= 2) {
      for (size_t at = 0; at + fixedTail < ops.size();) {
        if (std::chrono::steady_clock::now() > until) return ops;
        OpList cand(ops.begin(), ops.begin() + static_cast<long>(at));
        size_t end = std::min(at + chunk, ops.size() - fixedTail);
        cand.insert(cand.end(), ops.begin() + static_cast<long>(end), ops.end());
        OpList pred = cutLast ? OpList(cand.begin(), cand.end() - 1) : cand;
        pred = Predictable(pred);
        if (cutLast) pred.push_back(cand.back());
        if (pred.size() < ops.size() && Fails(pred, cutLast, &w)) {
          ops = pred;
          *why = w;
        } else {
          at += chunk;
        }
      }
      if (chunk == 1) break;
    }
    return ops;
  }

  void Report(const char* mode, double seconds) {
    std::printf(
        "[ figures  ] %s %s: %llu runs, %llu operations, %llu power cuts, %llu creations in a "
        "full root, %.0f s\n",
        GetParam().name, mode, static_cast<unsigned long long>(fig.runs),
        static_cast<unsigned long long>(fig.ops), static_cast<unsigned long long>(fig.cuts),
        static_cast<unsigned long long>(fig.rootFull), seconds);
    if (const char* f = std::getenv("KELDA4_FUZZ_REPORT")) {
      std::ofstream out(f, std::ios::app);
      out << GetParam().name << " " << mode << " runs " << fig.runs << " ops " << fig.ops
          << " cuts " << fig.cuts << " seconds " << static_cast<long>(seconds) << "\n";
    }
  }

  void Campaign(bool cutting, UINT32 ciSeeds, UINT32 ciSteps) {
    ASSERT_TRUE(RequireTool("fsck.fat"));
    ASSERT_TRUE(RequireTool("mcopy"));
    const UINT32 longSeconds = EnvNumber("KELDA4_FUZZ_SECONDS", 0);
    const UINT32 steps = EnvNumber("KELDA4_FUZZ_STEPS", ciSteps);
    UINT32 seed =
        EnvNumber("KELDA4_FUZZ_SEED", 1000u * static_cast<UINT32>(GetParam().type) +
                                          (cutting ? 500u : 0u) + GetParam().volume.sectors % 97u);
    const auto start = std::chrono::steady_clock::now();
    auto elapsed = [&] {
      return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    for (UINT32 i = 0;; i++, seed++) {
      if (longSeconds ? elapsed() >= longSeconds : i >= ciSeeds) break;
      OpList effective;
      Failure f = RunSeed(seed, steps, cutting, &effective);
      if (f.what.empty()) continue;
      ADD_FAILURE() << GetParam().name << (cutting ? " power-cut" : "") << " seed " << seed << " ("
                    << steps << " steps): " << f.what;
      // The list that failed: what took effect, and the line that failed
      // or was cut.
      std::string why;
      OpList list = effective;
      if (f.hasOp) list.push_back(f.op);
      OpList shrunk = Shrink(list, f.cut, &why);
      if (shrunk.empty()) {
        std::printf(
            "The failure did not come back on a replay of the run's %zu operations "
            "(seed %u reproduces it):\n%s",
            list.size(), seed, FormatOps(list).c_str());
      } else {
        std::printf(
            "Shrunk operation list (%zu lines, %s, mkfs.fat %s, %u sectors%s):\n%s"
            "It fails with: %s\n",
            shrunk.size(), GetParam().volume.name, GetParam().volume.mkfs,
            GetParam().volume.sectors, f.cut ? ", power cut at every write of the last line" : "",
            FormatOps(shrunk).c_str(), why.c_str());
      }
      break;
    }
    Report(cutting ? "power-cut" : "plain", elapsed());
    EXPECT_GT(fig.ops, 0u);
    if (cutting) {
      EXPECT_GT(fig.cuts, 0u);
    }
  }
};

}  // namespace

TEST_P(Kelda4Fuzz, SeededOperationsMatchTheModelAndThePeers) { Campaign(false, 2, 300); }

TEST_P(Kelda4Fuzz, PowerCutsLeaveCleanVolumesWithBytesBeforeOrAfter) { Campaign(true, 2, 200); }

INSTANTIATE_TEST_SUITE_P(
    Volumes, Kelda4Fuzz,
    ::testing::Values(FuzzCase{"fat12_512", {"fat12_512", 4096, "-F 12 -s 1"}, enuDAZA12},
                      FuzzCase{"fat12_4k", {"fat12_4k", 16384, "-F 12 -s 8"}, enuDAZA12},
                      FuzzCase{"fat16_512", {"fat16_512", 16384, "-F 16 -s 1"}, enuDAZA16},
                      FuzzCase{"fat16_2k", {"fat16_2k", 40000, "-F 16 -s 4"}, enuDAZA16},
                      FuzzCase{"fat32_512", {"fat32_512", 68000, "-F 32 -s 1"}, enuDAZA32},
                      FuzzCase{"fat32_1k", {"fat32_1k", 136000, "-F 32 -s 2"}, enuDAZA32}),
    [](const ::testing::TestParamInfo<FuzzCase>& i) { return std::string(i.param.name); });
