// The write path against an in-memory model: seeded random sequences of
// create, write (also past the end), truncate (down and up), rename (also
// onto an existing file and across directories), delete, make and remove
// directory on mkfs.fat images of FAT12, FAT16 and FAT32. The library's own
// listing and bytes are compared with the model along the way; at the end
// the image must pass "fsck.fat -n" and mtools must read back exactly the
// model's tree ("mdir -/ -a -b") and bytes ("mcopy").
#include <algorithm>
#include <filesystem>
#include <map>
#include <random>
#include <set>

#include "DAZA/kelda4_daza.h"
#include "Kelda4TestSupport.h"

using namespace kelda4test;

namespace {
// Taken out of both the library's listing and the mdir listing before they are compared, because
// the model has no node for it. Erasing it from a set that lacks it does nothing.
constexpr char kJournal[] = "kelda4_150.ess";

struct Node {
  // A node with dir set keeps data empty. Size and byte checks apply to files only.
  bool dir = false;
  std::vector<UINT8> data;
};

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

// The expected state of the volume. Keys are full paths with no leading slash. The root is the
// empty string and has no node, and nothing here checks that a key's parent exists, so Step must
// pick parents from Dirs().
class Model {
 public:
  std::map<std::string, Node> nodes;  // "dir/sub/file"; directories without a trailing '/'

  // Folds case over the whole path because FAT names match without regard to case: with
  // "DATA7.BIN" present, "data7.bin" counts as taken.
  bool ExistsCI(const std::string& p) const {
    for (const auto& [k, n] : nodes)
      if (Lower(k) == Lower(p)) return true;
    return false;
  }
  std::vector<std::string> Dirs() const {
    // The root goes first and is present even in an empty tree. The remove-directory branch of
    // Step relies on this position when it drops the first element.
    std::vector<std::string> d{""};
    for (const auto& [k, n] : nodes)
      if (n.dir) d.push_back(k);
    return d;
  }
  std::vector<std::string> Files() const {
    std::vector<std::string> f;
    for (const auto& [k, n] : nodes)
      if (!n.dir) f.push_back(k);
    return f;
  }
  bool Empty(const std::string& dir) const {
    // Comparing with the slash included keeps siblings apart: for "DIR1", the key "DIR10/x" does
    // not match "DIR1/", while "DIR1/x" does.
    for (const auto& [k, n] : nodes)
      if (k.size() > dir.size() && k.compare(0, dir.size() + 1, dir + "/") == 0) return false;
    return true;
  }
  int Depth(const std::string& p) const {
    // The root has depth 0, "A" has 1 and "A/B/c" has 3.
    return p.empty() ? 0 : 1 + static_cast<int>(std::count(p.begin(), p.end(), '/'));
  }
  // Moves an object and everything under it.
  void Move(const std::string& from, const std::string& to) {
    // Map keys cannot be changed in place, so the tree is rebuilt. Moving "A" to "B/C" turns "A/x"
    // into "B/C" plus "/x". A node already stored at the target would compete for the same key, so
    // the caller erases it first.
    std::map<std::string, Node> out;
    for (auto& [k, n] : nodes) {
      if (k == from)
        out[to] = n;
      else if (k.size() > from.size() && k.compare(0, from.size() + 1, from + "/") == 0)
        out[to + k.substr(from.size())] = n;
      else
        out[k] = n;
    }
    nodes.swap(out);
  }
  // The paths as a listing shows them (directories with a trailing '/').
  std::set<std::string> Listing() const {
    std::set<std::string> s;
    for (const auto& [k, n] : nodes) s.insert(k + (n.dir ? "/" : ""));
    return s;
  }
};

std::string Join(const std::string& dir, const std::string& name) {
  return dir.empty() ? name : dir + "/" + name;
}

struct ModelCase {
  const char* name;
  UINT32 sectors;
  const char* mkfs;
  t_daza_type type;
  UINT32 seed;
};

class Kelda4Model : public Kelda4Write, public ::testing::WithParamInterface<ModelCase> {
 protected:
  Model m;
  // The standard fixes this generator's output, and Rand reduces it with a plain modulo, so a seed
  // gives the same draws on different standard libraries. Adding, removing or reordering a draw
  // changes the whole sequence after it.
  std::mt19937 rng;
  // Counts file creations only; a full root met by mkdir or rename is not added.
  UINT32 skipped = 0;

  UINT32 Rand(UINT32 n) { return n ? static_cast<UINT32>(rng() % n) : 0; }
  template <class T>
  const T& Pick(const std::vector<T>& v) {
    // Needs a non-empty vector, since Rand(0) gives 0 and would index past the end. The result
    // refers into v, so callers passing a temporary copy the string in the same statement.
    return v[Rand(static_cast<UINT32>(v.size()))];
  }

  std::string NewName(const std::string& dir, bool forDir) {
    // Draws again until no existing path clashes. Each pattern offers 1000 numbers and the test
    // runs 400 steps, so a free name remains.
    for (;;) {
      UINT32 k = Rand(1000);
      std::string n;
      switch (Rand(forDir ? 3 : 5)) {
        case 0:
          n = forDir ? "DIR" + std::to_string(k) : "DATA" + std::to_string(k) + ".BIN";
          break;
        case 1:
          n = forDir ? "sub dir " + std::to_string(k) : "note" + std::to_string(k) + ".txt";
          break;
        case 2:
          n = forDir ? "Folder With Long Name " + std::to_string(k)
                     : "Long File Name " + std::to_string(k) + ".text";
          break;
        case 3:  // one basis for many names: aliases with numeric tails
          n = "Report from meeting " + std::to_string(k) + ".doc";
          break;
        default:
          n = "Mixed" + std::to_string(k) + ".Dat";
          break;
      }
      if (!m.ExistsCI(Join(dir, n))) return n;
    }
  }

  std::string Lib(const std::string& p) { return "/a/" + p; }

  void Check(const char* when) {
    std::map<std::string, Listed> ours = ListTree();
    ours.erase(kJournal);
    std::set<std::string> got;
    for (const auto& [p, l] : ours) {
      got.insert(p);
      // Listed directories end in '/', model keys do not. Paths unknown to the model are passed
      // over here and show up in the set comparison below, as do missing ones.
      auto it = m.nodes.find(p.back() == '/' ? p.substr(0, p.size() - 1) : p);
      if (it != m.nodes.end() && !it->second.dir) {
        EXPECT_EQ(it->second.data.size(), l.size) << when << ": size of " << p;
      }
    }
    EXPECT_EQ(m.Listing(), got) << when;
  }

  void CheckBytes(const std::string& p) {
    std::vector<UINT8> got;
    ASSERT_TRUE(ReadAll(Lib(p), &got)) << p;
    EXPECT_EQ(m.nodes[p].data, got) << "bytes of " << p;
  }

  void Step(UINT32 step);
};

void Kelda4Model::Step(UINT32 step) {
  // The draw weights the operations: 22 in 100 create, 20 write, 12 truncate, 14 rename, 10
  // delete, 12 make and 10 remove a directory. With no files the step always creates one, so later
  // branches can pick from files without checking.
  const UINT32 op = Rand(100);
  const std::vector<std::string> files = m.Files();
  if (op < 22 || files.empty()) {  // create and write a new file
    std::string dir = Pick(m.Dirs());
    std::string p = Join(dir, NewName(dir, false));
    // Lengths run from 0 to 5999. Length 0 leaves an empty file and skips the write call.
    std::vector<UINT8> data = Pattern(Rand(6000), step);
    INT32 fd = kelda4_open(W(Lib(p)).data(), O_RDWR | O_CREAT | O_EXCL);
    // Running out of space is accepted only in the root, whose size is fixed on FAT12 and FAT16.
    // The model is left unchanged.
    if (fd < 0 && kelda4_get_errno() == KELDA4_ENOSPC && dir.empty()) {
      skipped++;  // the fixed root is full
      return;
    }
    ASSERT_GE(fd, 0) << "create " << p << " error " << kelda4_get_errno();
    if (!data.empty()) {
      ASSERT_EQ(static_cast<INT32>(data.size()),
                kelda4_write(fd, data.data(), static_cast<UINT32>(data.size())))
          << p << " error " << kelda4_get_errno();
    }
    ASSERT_EQ(0, kelda4_close(fd));
    m.nodes[p] = Node{false, data};
  } else if (op < 42) {  // write inside, across or past the end
    std::string p = Pick(files);
    std::vector<UINT8>& d = m.nodes[p].data;
    UINT32 off = Rand(static_cast<UINT32>(d.size()) + 3000);
    std::vector<UINT8> data = Pattern(1 + Rand(5000), step + 7);
    ASSERT_TRUE(WriteAt(Lib(p), off, data, false)) << "write " << p;
    // Growing comes before the copy, which needs the space. With 100 bytes, an offset of 600 and
    // 50 new bytes, the size becomes 650 and bytes 100 to 599 must read back as zero.
    if (d.size() < off + data.size()) d.resize(off + data.size(), 0);
    std::copy(data.begin(), data.end(), d.begin() + off);
  } else if (op < 54) {  // truncate down or up
    std::string p = Pick(files);
    std::vector<UINT8>& d = m.nodes[p].data;
    // Ranges from 0 to twice the size plus 1999, so both shrinking and growing occur, and an empty
    // file can grow too. Added bytes are expected to be zero.
    UINT32 size = Rand(static_cast<UINT32>(d.size()) * 2 + 2000);
    ASSERT_EQ(0, kelda4_truncate(W(Lib(p)).data(), size))
        << "truncate " << p << " to " << size << " error " << kelda4_get_errno();
    d.resize(size, 0);
  } else if (op < 68) {  // rename a file or a directory
    std::vector<std::string> all = files;
    for (const std::string& d : m.Dirs())
      if (!d.empty()) all.push_back(d);
    std::string src = Pick(all);
    const bool isDir = m.nodes[src].dir;
    std::vector<std::string> targets;
    for (const std::string& d : m.Dirs()) {
      // A directory cannot move into itself or below itself. The trailing slash again keeps "DIR1"
      // from excluding "DIR10".
      bool inside = d == src || d.compare(0, src.size() + 1, src + "/") == 0;
      // Files may go anywhere. For a directory the sum bounds the nesting: a source at depth 2 may
      // go into a directory at depth 3 (3+1+1=5), but not at depth 4 (6).
      if (!isDir || (!inside && m.Depth(d) + 1 + (m.Depth(src) - 1) < 6)) targets.push_back(d);
    }
    if (targets.empty()) return;
    std::string dir = Pick(targets);
    std::string dst;
    std::vector<std::string> victims;
    // Collects files lying directly in dir: the path starts with the prefix and has no further
    // slash after it. The source itself is left out.
    for (const std::string& f : files)
      if (f != src && f.rfind(dir.empty() ? "" : dir + "/", 0) == 0 &&
          f.find('/', dir.empty() ? 0 : dir.size() + 1) == std::string::npos)
        victims.push_back(f);
    // Only a file replaces a file. The draw happens only when a victim exists, so the order of
    // these conditions is part of the seeded sequence.
    if (!isDir && !victims.empty() && Rand(3) == 0) {
      dst = Pick(victims);  // onto an existing file: it is replaced
    } else {
      dst = Join(dir, NewName(dir, isDir));
    }
    INT32 r = kelda4_rename(W(Lib(src)).data(), W(Lib(dst)).data());
    if (r < 0 && kelda4_get_errno() == KELDA4_ENOSPC && dir.empty()) return;
    ASSERT_EQ(0, r) << "rename " << src << " -> " << dst << " error " << kelda4_get_errno();
    // Drops the replaced file before the move; for a fresh name it does nothing.
    m.nodes.erase(dst);
    m.Move(src, dst);
  } else if (op < 78) {  // delete a file
    std::string p = Pick(files);
    ASSERT_EQ(0, kelda4_unlink(W(Lib(p)).data()))
        << "unlink " << p << " error " << kelda4_get_errno();
    m.nodes.erase(p);
  } else if (op < 90) {  // make a directory
    std::vector<std::string> dirs;
    for (const std::string& d : m.Dirs())
      if (m.Depth(d) < 4) dirs.push_back(d);
    std::string dir = Pick(dirs);
    std::string p = Join(dir, NewName(dir, true));
    INT32 r = kelda4_mkdir(W(Lib(p)).data(), 0);
    if (r < 0 && kelda4_get_errno() == KELDA4_ENOSPC && dir.empty()) return;
    ASSERT_EQ(0, r) << "mkdir " << p << " error " << kelda4_get_errno();
    m.nodes[p] = Node{true, {}};
  } else {  // remove a directory (refused while it holds anything)
    std::vector<std::string> dirs = m.Dirs();
    // Removes the root entry, which is not a candidate for rmdir.
    dirs.erase(dirs.begin());
    if (dirs.empty()) return;
    std::string p = Pick(dirs);
    INT32 r = kelda4_rmdir(W(Lib(p)).data());
    // The model decides which outcome is right. A refused removal must report ENOTEMPTY and leaves
    // the model as it was.
    if (m.Empty(p)) {
      ASSERT_EQ(0, r) << "rmdir " << p << " error " << kelda4_get_errno();
      m.nodes.erase(p);
    } else {
      ASSERT_EQ(-1, r) << "rmdir of non-empty " << p;
      EXPECT_EQ(KELDA4_ENOTEMPTY, kelda4_get_errno());
    }
  }
}
}  // namespace

TEST_P(Kelda4Model, RandomOperationsMatchTheModelAndThePeers) {
  const ModelCase& c = GetParam();
  ASSERT_TRUE(RequireTool("mcopy"));
  ASSERT_TRUE(RequireTool("fsck.fat"));
  rng.seed(c.seed);
  ASSERT_TRUE(MakeAndMount(c.sectors, c.mkfs));
  ASSERT_EQ(c.type, Geometry()->enuFAT_Type);
  constexpr UINT32 kSteps = 400;
  for (UINT32 s = 0; s < kSteps; s++) {
    // An ASSERT inside Step only returns from Step, so this wrapper is what ends the test before
    // the model and the volume drift further apart.
    ASSERT_NO_FATAL_FAILURE(Step(s)) << "step " << s;
    // True at steps 99, 199, 299 and 399, so the last comparison follows the final step.
    if (s % 100 == 99) {
      ASSERT_NO_FATAL_FAILURE(Check(("after step " + std::to_string(s)).c_str()));
      for (const std::string& f : m.Files()) ASSERT_NO_FATAL_FAILURE(CheckBytes(f));
    }
  }
  // The sequence really built a tree (the seed is fixed).
  EXPECT_GT(m.Files().size(), 10u) << skipped << " creations found the root full";
  // Dirs() includes the root, so this asks for at least four real directories.
  EXPECT_GT(m.Dirs().size(), 4u);
  EXPECT_TRUE(ess_pstack_guards_ok());
  EXPECT_EQ(0u, ess_pstack_usage());
  UnmountKeep();

  CmdResult fsck = Fsck(img);
  EXPECT_EQ(0, fsck.status) << fsck.out;
  std::vector<std::string> paths = MdirPaths(img);
  std::set<std::string> theirs(paths.begin(), paths.end());
  theirs.erase(kJournal);
  EXPECT_EQ(m.Listing(), theirs);
  std::filesystem::create_directories(tmp.Path("out"));
  // Numbered output files keep the host side flat, so files of the same name in different
  // directories cannot overwrite each other.
  UINT32 k = 0;
  for (const std::string& f : m.Files()) {
    std::vector<UINT8> got;
    std::string dest = tmp.Path("out/" + std::to_string(k++));
    ASSERT_TRUE(McopyOut(img, f, dest, &got)) << f;
    EXPECT_EQ(m.nodes[f].data, got) << "mcopy of " << f;
  }
}

INSTANTIATE_TEST_SUITE_P(Images, Kelda4Model,
                         ::testing::Values(ModelCase{"Fat12", 4096, "-F 12 -s 2", enuDAZA12, 12},
                                           ModelCase{"Fat16", 16384, "-F 16 -s 1", enuDAZA16, 16},
                                           ModelCase{"Fat32", 140000, "-F 32 -s 1", enuDAZA32, 32}),
                         [](const ::testing::TestParamInfo<ModelCase>& i) {
                           // GoogleTest appends this to the test name, so it must be unique and
                           // made of letters and digits.
                           return std::string(i.param.name);
                         });
