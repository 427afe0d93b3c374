// The read path against mtools on a corpus of images made by mkfs.fat and
// filled by mmd/mcopy: long names, names told only by the case flags,
// orphan-free deep trees, fragmented files, a file above 1 MiB (fast
// cluster index), an empty file, hidden files and a folder of about a
// thousand entries. Every listing must equal "mdir -/ -a" (paths, short
// names, sizes) and every file's bytes must equal what mcopy copies out.
// The geometry read at mount must equal what fsck.fat -v reports.
#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>

#include "DAZA/kelda4_daza.h"
#include "Kelda4TestSupport.h"

using namespace kelda4test;

namespace {
// One image to build and test: sectors and mkfs go to MakeFatImage, type is what the mount must
// detect, and bigFolder adds the thousand-file folder.
struct CorpusCase {
  const char* name;
  UINT32 sectors;
  const char* mkfs;
  t_daza_type type;
  bool bigFolder;
  // GoogleTest finds this by argument lookup and prints the case's name in place of its raw bytes.
  friend void PrintTo(const CorpusCase& c, std::ostream* os) { *os << c.name; }
};

// Fills an image through mtools; every step must succeed.
bool Fill(const std::string& img, const std::string& src, bool bigFolder) {
  // The commands stop at the first failure through set -e. Deleting the odd-numbered s files
  // leaves gaps between the even ones before mid and large go into the same folder. Contents are
  // random, so the reference must be read back from the image, not computed.
  std::string s =
      "set -e; export MTOOLS_SKIP_CHECK=1; I=" + img + "; S=" + src +
      "; mkdir -p $S/many; cd $S;"
      "printf 'hello, world' > a; : > empty;"
      "head -c 70000 /dev/urandom > mid; head -c 1300000 /dev/urandom > large;"
      "mmd -i $I '::/Long Folder Name' ::/frag ::/d1 ::/d1/d2 ::/d1/d2/d3 ::/d1/d2/d3/d4"
      " ::/d1/d2/d3/d4/Fifth ::/d1/d2/d3/d4/Fifth/six ::/d1/d2/d3/d4/Fifth/six/7;"
      "mcopy -i $I a \"::/Long Folder Name/Read Me.txt\";"
      "mcopy -i $I a ::/readme.txt; mcopy -i $I a ::/NOTES.txt; mcopy -i $I a ::/lower.TXT;"
      "mcopy -i $I a ::/a+b.c; mcopy -i $I a ::/.profile; mcopy -i $I empty ::/empty.dat;"
      "mcopy -i $I mid '::/A name exactly twenty-six';"
      "mcopy -i $I mid '::/" +
      std::string(120, 'n') +
      ".long';"
      "mcopy -i $I mid ::/d1/d2/d3/d4/Fifth/six/7/Deep.Bin;"
      "mcopy -i $I a ::/hidden.sys; mattrib -i $I +h +s ::/hidden.sys;"
      "for i in $(seq 1 30); do head -c $((i*700)) /dev/urandom > s$i; done;"
      "mcopy -i $I s* ::/frag/;"
      "for i in $(seq 1 2 30); do mdel -i $I ::/frag/s$i; done;"
      "mcopy -i $I mid ::/frag/Fragmented.bin;"
      "mcopy -i $I large ::/frag/Large.bin;";
  // Each file holds its own number, so an entry that leads to another file's clusters shows up in
  // the byte comparison.
  if (bigFolder)
    s += "for i in $(seq 1 1000); do printf \"$i\" > many/Item_$i.Data; done;"
         "mmd -i $I ::/Many; mcopy -i $I many/* ::/Many/;";
  std::filesystem::create_directories(src);
  // The temporary stream closes at the end of the statement, so the script is complete on disk
  // before bash reads it.
  std::ofstream(src + "/fill.sh") << s << "\n";
  CmdResult r = Run("bash -x " + src + "/fill.sh");
  EXPECT_EQ(0, r.status) << r.out;
  return r.status == 0;
}

// Geometry fields as "fsck.fat -n -v" prints them.
struct FsckGeometry {
  // -1 marks a value that was not read; it can't equal a real geometry, so a failed parse also
  // fails the comparison.
  long sectorSize = -1, clusterBytes = -1, reserved = -1, fats = -1, entryBits = -1,
       fatSectors = -1, dataSector = -1, clusters = -1, total = -1, rootSector = -1,
       rootEntries = -1;
};

FsckGeometry ReadFsck(const std::string& img) {
  FsckGeometry g;
  if (!RequireTool("fsck.fat")) return g;
  // -n keeps fsck.fat from writing, so the image mounted later is the one measured here.
  CmdResult r = Run(ToolPath("fsck.fat") + " -n -v " + img);
  // The number just before `key` (before=true) or just after it.
  auto num = [&](const std::string& key, long* out, bool before, const char* from = nullptr) {
    // `from` picks the line when a key occurs more than once: "(sector " follows both the root and
    // the data area. If `from` is absent, npos is passed on to the failure below.
    size_t start = from ? r.out.find(from) : 0;
    size_t at = start == std::string::npos ? start : r.out.find(key, start);
    if (at == std::string::npos) {
      ADD_FAILURE() << "fsck.fat output lacks '" << key << "': " << r.out;
      return;
    }
    size_t b, e;
    // Keys start or end right at the digits. In "2 FATs, 16 bit entries" the key " FATs, " yields
    // 2 walking back and 16 walking forward.
    if (before) {
      e = at;
      b = e;
      while (b > 0 && std::isdigit(static_cast<unsigned char>(r.out[b - 1]))) b--;
    } else {
      b = at + key.size();
      e = b;
      while (e < r.out.size() && std::isdigit(static_cast<unsigned char>(r.out[e]))) e++;
    }
    // std::stol would throw on an empty string.
    if (b == e) {
      ADD_FAILURE() << "no number at '" << key << "'";
      return;
    }
    *out = std::stol(r.out.substr(b, e - b));
  };
  num(" bytes per logical sector", &g.sectorSize, true);
  num(" bytes per cluster", &g.clusterBytes, true);
  num(" reserved sector", &g.reserved, true);
  num(" FATs, ", &g.fats, true);
  num(" FATs, ", &g.entryBits, false);
  num("bytes per FAT (= ", &g.fatSectors, false);
  num("(sector ", &g.dataSector, false, "Data area starts at byte");
  num(" data clusters", &g.clusters, true);
  num(" sectors total", &g.total, true);
  // A FAT32 root is a cluster chain without a fixed sector or entry count, so both fields stay -1
  // there.
  if (r.out.find("Root directory starts at byte") != std::string::npos) {
    num("(sector ", &g.rootSector, false, "Root directory starts at byte");
    num(" root directory entries", &g.rootEntries, true);
  }
  return g;
}
}  // namespace

class Kelda4Corpus : public Kelda4Read, public ::testing::WithParamInterface<CorpusCase> {};

TEST_P(Kelda4Corpus, ListingsAndBytesEqualMtools) {
  const CorpusCase& c = GetParam();
  ASSERT_TRUE(RequireTool("mcopy"));
  img = tmp.Path("corpus.img");
  ASSERT_TRUE(MakeFatImage(img, c.sectors, c.mkfs));
  ASSERT_TRUE(Fill(img, tmp.Path("src"), c.bigFolder));
  std::filesystem::create_directories(tmp.Path("out"));
  // The reference copies are taken before the engine mounts the image.
  ASSERT_TRUE(Mtools("mcopy -s -n -i " + img + " '::/*' " + tmp.Path("out") + "/"));

  ASSERT_TRUE(MountImage(img));
  ASSERT_EQ(c.type, Geometry()->enuFAT_Type);
  std::map<std::string, Listed> ours = ListTree();
  std::vector<std::string> paths = MdirPaths(img);
  std::set<std::string> oursPaths, theirs(paths.begin(), paths.end());
  for (const auto& [p, l] : ours) oursPaths.insert(p);
  EXPECT_EQ(theirs, oursPaths);
  // Guards against two equally short lists. Fill makes 9 directories and 28 files, 37 entries; the
  // big folder adds 1001.
  EXPECT_GT(ours.size(), c.bigFolder ? 1000u : 35u);

  std::map<std::string, Listed> mdir = MdirListing(img);
  // With equal counts, finding every mdir path in ours is enough; no reverse pass is needed.
  ASSERT_EQ(mdir.size(), ours.size());
  for (const auto& [p, l] : mdir) {
    auto it = ours.find(p);
    ASSERT_NE(it, ours.end()) << p;
    EXPECT_EQ(l.dir, it->second.dir) << p;
    EXPECT_EQ(l.shortName, it->second.shortName) << p;
    if (!l.dir) {
      EXPECT_EQ(l.size, it->second.size) << p;
    }
  }

  for (const auto& [p, l] : ours) {
    if (l.dir) continue;
    std::vector<UINT8> got;
    // 4093 is no multiple of the sector size: a step covers 7 sectors and 509 bytes, so reads
    // begin and end inside sectors.
    ASSERT_TRUE(ReadAll("/a/" + p, &got, p.find("Large") != std::string::npos ? 65536 : 4093));
    EXPECT_EQ(ReadFile(tmp.Path("out") + "/" + p), got) << p;
  }
  EXPECT_TRUE(ess_pstack_guards_ok());
  // Checked while still mounted: the calls above must have given back all they took.
  EXPECT_EQ(0u, ess_pstack_usage());
  Unmount();
}

TEST_P(Kelda4Corpus, GeometryEqualsFsck) {
  const CorpusCase& c = GetParam();
  img = tmp.Path("geo.img");
  // No Fill here, as the geometry is settled by mkfs alone.
  ASSERT_TRUE(MakeFatImage(img, c.sectors, c.mkfs));
  FsckGeometry g = ReadFsck(img);
  ASSERT_TRUE(MountImage(img));
  const t_daza_boot_record* br = Geometry();
  EXPECT_EQ(g.sectorSize, static_cast<long>(br->dwSectorSize));
  EXPECT_EQ(g.clusterBytes, static_cast<long>(br->dwClusterSizeByte));
  EXPECT_EQ(g.reserved, static_cast<long>(br->dwReservedSectors));
  EXPECT_EQ(g.fats, static_cast<long>(br->dwNumFATs));
  EXPECT_EQ(g.entryBits, br->enuFAT_Type == enuDAZA12   ? 12
                         : br->enuFAT_Type == enuDAZA16 ? 16
                                                        : 32);
  EXPECT_EQ(g.fatSectors, static_cast<long>(br->dwFATSz));
  EXPECT_EQ(g.dataSector, static_cast<long>(br->dwFirstDataSector));
  EXPECT_EQ(g.clusters, static_cast<long>(br->dwDataClusterCount));
  // The 16-bit count is zero when the total doesn't fit: 8192 is held there, while 65536 and
  // 140000 need the 32-bit field.
  UINT32 total =
      br->stBootSector.wTotSec16 ? br->stBootSector.wTotSec16 : br->stBootSector.dwTotSec32;
  EXPECT_EQ(g.total, static_cast<long>(total));
  if (br->enuFAT_Type != enuDAZA32) {
    EXPECT_EQ(g.rootSector, static_cast<long>(br->dwFirstRootSector));
    EXPECT_EQ(g.rootEntries, static_cast<long>(br->dwRootEntryCount));
  }
  Unmount();
}

// Cluster counts must suit the FAT type. 8192 sectors by two give 4096, and the FATs and root
// bring that below the 4085 where FAT16 begins; likewise 65536 falls below 65525, where FAT32
// begins, and 140000 stays above.
INSTANTIATE_TEST_SUITE_P(
    Images, Kelda4Corpus,
    ::testing::Values(CorpusCase{"Fat12", 8192, "-F 12 -s 2", enuDAZA12, false},
                      CorpusCase{"Fat16", 65536, "-F 16 -s 1", enuDAZA16, true},
                      CorpusCase{"Fat32", 140000, "-F 32 -s 1", enuDAZA32, false}),
    [](const ::testing::TestParamInfo<CorpusCase>& i) { return std::string(i.param.name); });
