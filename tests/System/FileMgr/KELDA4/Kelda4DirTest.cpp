// Directory behaviour of the FAT engine: the plain walk to a parent (no
// links followed), the end-of-directory free run reaching along the
// existing chain, trimming of trailing free clusters by a listing, room for
// new entries in holes or at the end, numeric-tail aliases, making and
// removing directories (directory zone), cleaning a directory, deleting
// while listing, and symbolic links made by the library. Every image is
// judged by fsck.fat afterwards where it was changed.
#include <cstring>
#include <set>

#include "DAZA/kelda4_daza.h"
#include "Kelda4TestSupport.h"
#include "kelda4_path.h"

using namespace kelda4test;

namespace {
class Kelda4Dir : public Kelda4Write {
 protected:
  INT32 Vol() { return kelda4_vm_get_volume_id(W("/a/").data()); }
  // Clusters of a chain, by walking FAT 0.
  UINT32 ChainLength(UINT32 first) {
    const t_daza_boot_record* br = Geometry();
    UINT32 n = 0;
    for (UINT32 c = first; kelda4_fs_daza_valid_cluster(br, c) && n <= br->dwDataClusterCount;
         n++) {
      UINT32 next = 0;
      if (kelda4_fs_daza_cache_get(Vol(), c, &next) < 0) break;
      c = next;
    }
    return n;
  }
  UINT32 FirstCluster(const std::string& path) {
    t_stat st;
    EXPECT_EQ(0, kelda4_stat(W(path).data(), &st)) << path << " " << kelda4_get_errno();
    return st.st_ino;
  }
  // Short names as listed (szShort) by long name.
  std::map<std::string, std::string> Shorts(const std::string& dir) {
    std::map<std::string, std::string> out;
    t_DIR* d = kelda4_opendir(W(dir).data());
    EXPECT_NE(nullptr, d);
    if (!d) return out;
    while (t_dirent* e = kelda4_readdir(d)) out[Narrow(e->d_name)] = Narrow(e->szShort);
    kelda4_closedir(d);
    return out;
  }
  void ExpectFsckClean() {
    UnmountKeep();
    CmdResult r = Fsck(img);
    EXPECT_EQ(0, r.status) << r.out;
  }
};
}  // namespace

TEST_F(Kelda4Dir, PlainWalkDoesNotFollowLinksWhileTheLinkWalkDoes) {
  ASSERT_TRUE(MakeAndMount(8192, "-F 16 -s 1", KELDA4_MOUNT_NO_LOG));
  ASSERT_EQ(0, kelda4_mkdir(W("/a/A").data(), 0));
  ASSERT_EQ(0, kelda4_mkdir(W("/a/A/B").data(), 0));
  ASSERT_TRUE(WriteFile("/a/A/B/file.txt", Pattern(10, 1)));
  ASSERT_TRUE(WriteFile("/a/A/plain", Pattern(10, 2)));
  ASSERT_EQ(0, kelda4_symlink(W("/a/A/B").data(), W("/a/L").data())) << kelda4_get_errno();
  t_volume_table_entry* v = &stVolumeTable[Vol()];
  const UINT32 b = FirstCluster("/a/A/B");
  struct Case {
    const char* path;
    INT32 result;  // count, or the error
    UINT16 failedAt;
  };
  const Case cases[] = {
      {"/a/A/B/file.txt", 3, 0},
      {"/a/A/B", 2, 0},
      {"/a/x", 1, 0},
      {"/a/A/plain/x", KELDA4_EINVALID, 0},   // a file in the middle
      {"/a/A/missing/x", KELDA4_ENOENT, 1},   // the failing component
      {"/a/L/file.txt", KELDA4_EINVALID, 0},  // a link is just a file here
  };
  for (const Case& c : cases) {
    t_char buf[KELDA4_PATH_BUFFER];
    t_char* comps[KELDA4_PATH_COMPONENTS_MAX + 2];
    t_file_table_entry parent;
    INT32 n = kelda4_vm_resolve_name(nullptr, W(c.path).data(), buf, comps);
    ASSERT_GT(n, 0) << c.path;
    INT32 r = kelda4_vm_path_resolve(nullptr, v, comps, n, &parent);
    EXPECT_EQ(c.result, r) << c.path;
    if (c.result == KELDA4_ENOENT) {
      EXPECT_EQ(c.failedAt, parent.wDummy) << c.path;
    }
    if (r == 3) {
      EXPECT_EQ(b, parent.dwMe) << c.path;
    }
  }
  EXPECT_EQ(0u, ess_pstack_usage());
  // The link walk goes through the link to the same parent.
  std::vector<UINT8> got;
  ASSERT_TRUE(ReadAll("/a/L/file.txt", &got));
  EXPECT_EQ(Pattern(10, 1), got);
  t_stat st;
  EXPECT_EQ(0, kelda4_lstat(W("/a/L").data(), &st));
  EXPECT_EQ(-1, kelda4_lstat(W("/a/A/plain").data(), &st));
  EXPECT_EQ(KELDA4_EINVALID, kelda4_get_errno());
  ExpectFsckClean();
}

namespace {
// The components a link file's body names, as mcopy reads the file.
std::vector<std::string> LinkBodyNames(const std::vector<UINT8>& b) {
  std::vector<std::string> out;
  if (b.size() != KELDA4_SYMLINK_BODY_SIZE) return out;
  const UINT32 len = kelda4_le32(&b[KELDA4_PATH_BUFFER * 2]);
  std::string cur;
  for (UINT32 i = 0; i < len && i < KELDA4_PATH_BUFFER; i++) {
    t_char c = kelda4_le16(&b[2 * i]);
    if (c == 0) {
      out.push_back(cur);
      cur.clear();
    } else {
      cur += static_cast<char>(c);
    }
  }
  EXPECT_EQ(out.size(), kelda4_le32(&b[KELDA4_PATH_BUFFER * 2 + 4]));
  return out;
}
}  // namespace

// A link to a hashed directory names it in its '$' form and lists its
// buckets' files; a link made to a link names the final target; the
// creation's refusals follow the order split, target, link name.
TEST_F(Kelda4Dir, LinksToHashedDirectoriesAndToLinksAndTheirRefusals) {
  ASSERT_TRUE(MakeAndMount(8192, "-F 16 -s 1"));
  ASSERT_EQ(0, kelda4_mkdir(W("/a/$Photos$16$").data(), 0));
  ASSERT_TRUE(WriteFile("/a/$Photos$16$/pic.jpg", Pattern(700, 1)));
  ASSERT_EQ(0, kelda4_symlink(W("/a/$Photos$16$").data(), W("/a/PL").data())) << kelda4_get_errno();
  const std::map<std::string, std::string> listed = Shorts("/a/PL");
  EXPECT_EQ(1u, listed.size());
  EXPECT_EQ(1u, listed.count("pic.jpg"));
  std::vector<UINT8> got;
  ASSERT_TRUE(ReadAll("/a/PL/pic.jpg", &got));
  EXPECT_EQ(Pattern(700, 1), got);
  t_stat st;
  ASSERT_EQ(0, kelda4_stat(W("/a/PL").data(), &st));
  EXPECT_EQ(0x10u, st.st_mode & 0x10);

  ASSERT_TRUE(WriteFile("/a/f.txt", Pattern(10, 2)));
  ASSERT_EQ(0, kelda4_symlink(W("/a/f.txt").data(), W("/a/L1").data()));
  ASSERT_EQ(0, kelda4_symlink(W("/a/L1").data(), W("/a/L2").data())) << kelda4_get_errno();
  ASSERT_TRUE(ReadAll("/a/L2", &got));
  EXPECT_EQ(Pattern(10, 2), got);

  const std::string tooLong = "/a/" + std::string(256, 'x');
  struct Refusal {
    const char* what;
    std::string target, link;
    INT32 error;
  };
  const Refusal refusals[] = {
      {"link name of 256 characters", "/a/f.txt", tooLong, KELDA4_ENAMETOOLONG},
      {"target name of 256 characters", tooLong, "/a/L3", KELDA4_ENAMETOOLONG},
      {"link name too long, target missing", "/a/none", tooLong, KELDA4_ENAMETOOLONG},
      {"target missing", "/a/none", "/a/L3", KELDA4_ENOENT},
      {"link exists", "/a/f.txt", "/a/L1", KELDA4_EEXIST},
      {"target is the drive", "/a/", "/a/L3", KELDA4_EINVAL},
      {"link is the drive", "/a/f.txt", "/a/", KELDA4_EINVAL},
      {"no volume", "/a/f.txt", "/b/L3", KELDA4_ENOENT},
  };
  for (const Refusal& c : refusals) {
    EXPECT_EQ(-1, kelda4_symlink(W(c.target).data(), W(c.link).data())) << c.what;
    EXPECT_EQ(c.error, kelda4_get_errno()) << c.what;
  }
  EXPECT_EQ(0u, ess_pstack_usage());
  ExpectFsckClean();
  ASSERT_TRUE(McopyOut(img, "PL", tmp.Path("pl"), &got));
  EXPECT_EQ(std::vector<std::string>{"$Photos$16$"}, LinkBodyNames(got));
  ASSERT_TRUE(McopyOut(img, "L2", tmp.Path("l2"), &got));
  EXPECT_EQ(std::vector<std::string>{"f.txt"}, LinkBodyNames(got));
}

TEST_F(Kelda4Dir, EndOfDirectoryRunReachesIntoTheNextClusterOfTheChain) {
  // 512-byte clusters hold 16 entries: "." "..", F01..F20 fill two clusters
  // (empty files, so that hiding some of them loses no cluster).
  ASSERT_TRUE(MakeFatImage(tmp.Path("w.img"), 8192, "-F 16 -s 1"));
  img = tmp.Path("w.img");
  std::string s = "set -e; export MTOOLS_SKIP_CHECK=1; cd " + tmp.Path("") + "; mmd -i " + img +
                  " ::/D; for i in $(seq -w 1 20); do : > F$i; mcopy -i " + img +
                  " F$i ::/D/; done";
  ASSERT_EQ(0, kelda4test::Run(s).status);
  ASSERT_TRUE(MountImage(img, KELDA4_MOUNT_NO_LOG));
  const UINT32 d = FirstCluster("/a/D");
  ASSERT_EQ(2u, ChainLength(d));
  Unmount();
  // End the directory at entry 14 of its first cluster; its second cluster
  // stays in the chain.
  const t_daza_boot_record g = [&] {
    MountImage(img, KELDA4_MOUNT_NO_LOG);
    t_daza_boot_record copy = *Geometry();
    Unmount();
    return copy;
  }();
  {
    auto raw = blockdev::BlockDevice::OpenImage(img);
    UINT8 sec[512];
    UINT32 at = (d - 2) * g.dwClusterSize + g.dwFirstDataSector;
    raw->Peek(at, sec, 1);
    sec[14 * 32] = 0;
    raw->Poke(at, sec, 1);
  }
  ASSERT_TRUE(MountImage(img, KELDA4_MOUNT_NO_LOG));
  t_DIR* dir = kelda4_opendir(W("/a/D").data());
  ASSERT_NE(nullptr, dir);
  t_file_table_entry* row = &stFileTable[stOFileTable[dir->fd].dwFileId];
  t_file_table_entry child;
  kelda4_vm_init_scratch(&child, row->wVolId);
  kelda4_vm_set_name(&child, W("nothing here").data());
  ASSERT_EQ(KELDA4_ENOENT, kelda4_fs_daza_lookup(row, &child, enuLOOK_ALL));
  EXPECT_EQ(1024u, child.u.stEODI.dwEOD_Offset);
  EXPECT_EQ(448u, child.u.stEODI.dwEC_StartClusterOffset);
  EXPECT_EQ(18u, child.u.stEODI.dwEC_EntryCount);
  ASSERT_EQ(0, kelda4_closedir(dir));
  // A name needing four entries goes to entry 14 without growing the chain.
  ASSERT_TRUE(WriteFile("/a/D/A name of thirty-nine characters, four", Pattern(5, 3)));
  EXPECT_EQ(2u, ChainLength(d));
  std::map<std::string, Listed> tree = ListTree("/a/D/");
  EXPECT_EQ(13u, tree.size());  // F01..F12 and the new file
  EXPECT_TRUE(tree.count("A name of thirty-nine characters, four"));
  ExpectFsckClean();
}

TEST_F(Kelda4Dir, ListingTrimsTrailingFreeClustersUnlessReadOnly) {
  for (bool readOnly : {false, true}) {
    SCOPED_TRACE(readOnly ? "read-only" : "writable");
    ASSERT_TRUE(MakeAndMount(8192, "-F 16 -s 1", KELDA4_MOUNT_NO_LOG));
    ASSERT_EQ(0, kelda4_mkdir(W("/a/Big").data(), 0));
    for (int i = 0; i < 120; i++) {
      ASSERT_TRUE(WriteFile("/a/Big/F" + std::to_string(i), {}));
    }
    const UINT32 d = FirstCluster("/a/Big");
    ASSERT_EQ(8u, ChainLength(d));  // 122 entries of 16 per cluster
    for (int i = 20; i < 120; i++)
      ASSERT_EQ(0, kelda4_unlink(W("/a/Big/F" + std::to_string(i)).data()));
    if (readOnly) {
      Unmount();
      ASSERT_TRUE(MountImage(img, KELDA4_MOUNT_RDONLY));
    }
    EXPECT_EQ(20u, ListTree("/a/Big/").size());
    EXPECT_EQ(readOnly ? 8u : 2u, ChainLength(d));
    if (!readOnly) {
      ExpectFsckClean();
    } else {
      Unmount();
    }
  }
}

// With 4-KiB clusters a listing reads each stretch of a folder once: the
// first entry of a cluster (of a cluster-sized stretch of the FAT12 root)
// brings the whole of it into the block cache, where page by page it would
// take two. Two reserved sectors put the root and the clusters on cache-page
// boundaries.
TEST_F(Kelda4Dir, ListingReadsEachClusterOfAFolderOnce) {
  ASSERT_TRUE(MakeAndMount(8192, "-F 12 -s 8 -r 512 -R 2", KELDA4_MOUNT_NO_LOG));
  ASSERT_EQ(0, kelda4_mkdir(W("/a/D").data(), 0));
  // 510 entries fill four clusters of 128 (with "." and ".."); 508 in the
  // root fill its four stretches but for the four entries left free.
  for (int i = 0; i < 508; i++) {
    ASSERT_TRUE(WriteFile("/a/D/F" + std::to_string(i), {}));
    ASSERT_TRUE(WriteFile("/a/R" + std::to_string(i), {}));
  }
  const UINT32 d = FirstCluster("/a/D");
  ASSERT_EQ(4u, ChainLength(d));
  Unmount();
  struct Case {
    const char* dir;
    size_t reads;  // one per stretch, and for D the FAT sector of its chain
  };
  for (const Case& c : {Case{"/a/D", 5}, Case{"/a/", 4}}) {
    SCOPED_TRACE(c.dir);
    ASSERT_TRUE(MountImage(img, KELDA4_MOUNT_NO_LOG));
    t_DIR* dir = kelda4_opendir(W(c.dir).data());
    ASSERT_NE(nullptr, dir);
    const size_t reads0 = dev->CountOps(blockdev::OpKind::Read);
    UINT32 listed = 0;
    while (kelda4_readdir(dir) != nullptr) listed++;
    const size_t reads = dev->CountOps(blockdev::OpKind::Read) - reads0;
    EXPECT_EQ(c.dir[3] == 'D' ? 510u : 509u, listed);  // the root: and folder D
    EXPECT_LE(reads, c.reads) << reads << " device reads";
    EXPECT_EQ(0, kelda4_closedir(dir));
    Unmount();
  }
  dev.reset();
  CmdResult r = Fsck(img);
  EXPECT_EQ(0, r.status) << r.out;
}

// A long name whose checksum no longer matches its short entry (another
// system changed the short name alone) is not shown, and deleting the file
// by its short name takes the stale long-name entries along: fsck.fat
// finds no orphaned long-name part afterwards.
TEST_F(Kelda4Dir, StaleLongNameGoesWithItsFile) {
  img = tmp.Path("w.img");
  ASSERT_TRUE(MakeFatImage(img, 8192, "-F 16 -s 1"));
  ASSERT_EQ(0,
            kelda4test::Run("echo hi > " + tmp.Path("f.txt") + " && MTOOLS_SKIP_CHECK=1 mcopy -i " +
                            img + " " + tmp.Path("f.txt") + " '::/Long Name File.txt'")
                .status);
  ASSERT_TRUE(MountImage(img, KELDA4_MOUNT_NO_LOG));
  const UINT32 root = Geometry()->dwFirstRootSector;
  Unmount();
  {
    // Entries 0 and 1 are the long name, entry 2 its short entry LONGNA~1.TXT.
    auto raw = blockdev::BlockDevice::OpenImage(img);
    UINT8 sec[512];
    raw->Peek(root, sec, 1);
    ASSERT_EQ(0, std::memcmp(sec + 64, "LONGNA~1TXT", 11));
    sec[64 + 1] = 'M';
    raw->Poke(root, sec, 1);
  }
  ASSERT_TRUE(MountImage(img, KELDA4_MOUNT_NO_LOG));
  std::map<std::string, std::string> listed = Shorts("/a/");
  EXPECT_EQ(1u, listed.size());
  EXPECT_EQ(1u, listed.count("LMNGNA~1.TXT"));
  // Unmounted at once: a listing would trim the root's free sectors and
  // clear what a deletion left behind.
  ASSERT_EQ(0, kelda4_unlink(W("/a/LMNGNA~1.TXT").data())) << kelda4_get_errno();
  UnmountKeep();
  CmdResult r = Fsck(img);
  EXPECT_EQ(0, r.status) << r.out;
  EXPECT_EQ(std::string::npos, r.out.find("rphan")) << r.out;
}

TEST_F(Kelda4Dir, NewNamesTakeTheLongestRunOfFreeEntries) {
  ASSERT_TRUE(MakeAndMount(8192, "-F 16 -s 1", KELDA4_MOUNT_NO_LOG));
  ASSERT_EQ(0, kelda4_mkdir(W("/a/H").data(), 0));
  // "." "..", then F0..F24 one entry each (27 entries, two clusters of 16).
  for (int i = 0; i < 25; i++) ASSERT_TRUE(WriteFile("/a/H/F" + std::to_string(i), {}));
  const UINT32 h = FirstCluster("/a/H");
  ASSERT_EQ(2u, ChainLength(h));
  // A hole of 22 entries (F1..F22 at 96..799) beats the 5 at the end.
  for (int i = 1; i <= 22; i++) ASSERT_EQ(0, kelda4_unlink(W("/a/H/F" + std::to_string(i)).data()));
  ASSERT_TRUE(WriteFile("/a/H/Twenty-seven characters ab", {}));
  t_DIR* dir = kelda4_opendir(W("/a/H").data());
  ASSERT_NE(nullptr, dir);
  t_file_table_entry* row = &stFileTable[stOFileTable[dir->fd].dwFileId];
  t_file_table_entry c;
  kelda4_vm_init_scratch(&c, row->wVolId);
  kelda4_vm_set_name(&c, W("Twenty-seven characters ab").data());
  ASSERT_EQ(0, kelda4_fs_daza_lookup(row, &c, enuLOOK_ALL));
  EXPECT_EQ(96u, c.u.dwParentClusterStartOffset);
  EXPECT_EQ(96u + 2 * 32, c.u.dwParentClusterEndOffset);  // 26 characters: two long entries
  kelda4_closedir(dir);
  EXPECT_EQ(2u, ChainLength(h));
  // Reserved device names are refused only as short names.
  EXPECT_EQ(-1, kelda4_open(W("/a/H/CON").data(), O_RDWR | O_CREAT));
  EXPECT_EQ(KELDA4_EINVALID, kelda4_get_errno());
  ASSERT_TRUE(WriteFile("/a/H/CON.TXT", {}));
  // Trailing dots and spaces are dropped from a new name.
  ASSERT_TRUE(WriteFile("/a/H/b. .", {}));
  EXPECT_TRUE(ListTree("/a/H/").count("b"));
  ExpectFsckClean();
}

TEST_F(Kelda4Dir, AliasTakesTheLowestFreeTail) {
  ASSERT_TRUE(MakeAndMount(8192, "-F 16 -s 1", KELDA4_MOUNT_NO_LOG));
  for (int i = 1; i <= 4; i++)
    ASSERT_TRUE(WriteFile("/a/Long Name " + std::to_string(i) + ".txt", {}));
  std::map<std::string, std::string> s = Shorts("/a/");
  EXPECT_EQ("LONGNA~1.txt", s["Long Name 1.txt"]);
  EXPECT_EQ("LONGNA~4.txt", s["Long Name 4.txt"]);
  ASSERT_EQ(0, kelda4_unlink(W("/a/Long Name 2.txt").data()));
  ASSERT_TRUE(WriteFile("/a/Long Name 5.txt", {}));
  EXPECT_EQ("LONGNA~2.txt", Shorts("/a/")["Long Name 5.txt"]);
  ASSERT_TRUE(WriteFile("/a/a+b.c", {}));
  EXPECT_EQ("A_B~1.c", Shorts("/a/")["a+b.c"]);
  ExpectFsckClean();
}

TEST_F(Kelda4Dir, MakeAndRemoveDirectoriesInTheDirectoryZone) {
  ASSERT_TRUE(MakeAndMount(8192, "-F 16 -s 1", KELDA4_MOUNT_NO_LOG));
  const t_daza_boot_record* br = Geometry();
  const UINT32 zone = br->dwDataClusterCount - (br->dwDataClusterCount / 16) * 2;
  ASSERT_EQ(0, kelda4_mkdir(W("/a/One").data(), 0));
  ASSERT_EQ(0, kelda4_mkdir(W("/a/Two").data(), 0));
  const UINT32 one = FirstCluster("/a/One"), two = FirstCluster("/a/Two");
  EXPECT_EQ(zone, one);
  EXPECT_EQ(zone + 1, two);
  EXPECT_EQ(-1, kelda4_mkdir(W("/a/one").data(), 0));
  EXPECT_EQ(KELDA4_EEXIST, kelda4_get_errno());
  ASSERT_TRUE(WriteFile("/a/Two/inside", Pattern(100, 4)));
  EXPECT_EQ(-1, kelda4_rmdir(W("/a/Two").data()));
  EXPECT_EQ(KELDA4_ENOTEMPTY, kelda4_get_errno());
  EXPECT_EQ(-1, kelda4_rmdir(W("/a/Two/inside").data()));
  EXPECT_EQ(KELDA4_ENOTDIR, kelda4_get_errno());
  ASSERT_EQ(0, kelda4_rmdir(W("/a/One").data()));
  EXPECT_EQ(one, Geometry()->dwNxtFreeClusForDir);  // the hint moved down
  ASSERT_EQ(0, kelda4_mkdir(W("/a/Three").data(), 0));
  EXPECT_EQ(one, FirstCluster("/a/Three"));
  // A directory may not move into itself.
  ASSERT_EQ(0, kelda4_mkdir(W("/a/Two/Sub").data(), 0));
  EXPECT_EQ(-1, kelda4_rename(W("/a/Two").data(), W("/a/Two/Sub/Moved").data()));
  EXPECT_EQ(KELDA4_EINVAL, kelda4_get_errno());
  // A moved directory's ".." follows it.
  ASSERT_EQ(0, kelda4_rename(W("/a/Two/Sub").data(), W("/a/Three/Sub").data()));
  ExpectFsckClean();
}

TEST_F(Kelda4Dir, CleandirDeletesFilesAndKeepsDirectories) {
  ASSERT_TRUE(MakeAndMount(8192, "-F 16 -s 1", KELDA4_MOUNT_NO_LOG));
  ASSERT_EQ(0, kelda4_mkdir(W("/a/C").data(), 0));
  ASSERT_EQ(0, kelda4_mkdir(W("/a/C/keep").data(), 0));
  for (int i = 0; i < 5; i++)
    ASSERT_TRUE(WriteFile("/a/C/file " + std::to_string(i), Pattern(700, i)));
  ASSERT_TRUE(WriteFile("/a/C/keep/deep", Pattern(10, 9)));
  t_statfs before;
  ASSERT_EQ(0, kelda4_statfs(W("/a/").data(), &before));
  t_DIR* d = kelda4_opendir(W("/a/C").data());
  ASSERT_NE(nullptr, d);
  ASSERT_EQ(0, kelda4_cleandir(d)) << kelda4_get_errno();
  ASSERT_EQ(0, kelda4_closedir(d));
  std::map<std::string, Listed> tree = ListTree("/a/C/");
  EXPECT_EQ(2u, tree.size());
  EXPECT_TRUE(tree.count("keep/"));
  EXPECT_TRUE(tree.count("keep/deep"));
  t_statfs after;
  ASSERT_EQ(0, kelda4_statfs(W("/a/").data(), &after));
  EXPECT_EQ(before.f_bfree + 10, after.f_bfree);  // five files of two clusters
  ExpectFsckClean();
}

TEST_F(Kelda4Dir, ReaddirUnlinkSkipsDirectoriesAndKeepsMaskedFiles) {
  ASSERT_TRUE(MakeAndMount(8192, "-F 16 -s 1", KELDA4_MOUNT_NO_LOG));
  ASSERT_EQ(0, kelda4_mkdir(W("/a/R").data(), 0));
  ASSERT_EQ(0, kelda4_mkdir(W("/a/R/sub").data(), 0));
  ASSERT_TRUE(WriteFile("/a/R/plain", Pattern(10, 1)));
  ASSERT_TRUE(WriteFile("/a/R/readonly", Pattern(10, 2)));
  ASSERT_TRUE(WriteFile("/a/R/open", Pattern(10, 3)));
  t_stat st;
  ASSERT_EQ(0, kelda4_stat(W("/a/R/readonly").data(), &st));
  st.st_mode |= 0x01;
  ASSERT_EQ(0, kelda4_stat_set(W("/a/R/readonly").data(), &st));
  const INT32 fd = kelda4_open(W("/a/R/open").data(), O_RDONLY);
  ASSERT_GE(fd, 0);
  t_DIR* d = kelda4_opendir(W("/a/R").data());
  ASSERT_NE(nullptr, d);
  std::map<std::string, INT32> seen;
  for (;;) {
    INT32 result = 0;
    t_dirent* e = kelda4_readdir_unlink(d, 0x01, &result);
    if (e == nullptr) break;
    seen[Narrow(e->d_name)] = result;
  }
  EXPECT_EQ(KELDA4_ENOENT, kelda4_get_errno());
  ASSERT_EQ(0, kelda4_closedir(d));
  ASSERT_EQ(0, kelda4_close(fd));
  // The open file is listed with -10 and kept, the masked one with -16.
  const std::map<std::string, INT32> expected = {
      {"plain", 0}, {"readonly", KELDA4_EACCESS}, {"open", KELDA4_EBUSY}};
  EXPECT_EQ(expected, seen);
  std::map<std::string, Listed> tree = ListTree("/a/R/");
  EXPECT_TRUE(tree.count("sub/"));
  EXPECT_TRUE(tree.count("readonly"));
  EXPECT_TRUE(tree.count("open"));
  EXPECT_FALSE(tree.count("plain"));
  ExpectFsckClean();
}

TEST_F(Kelda4Dir, AThousandLongNamesInOneFolderListAndReadBack) {
  ASSERT_TRUE(MakeAndMount(524288, "-F 32 -s 4"));
  ASSERT_EQ(0, kelda4_mkdir(W("/a/Many").data(), 0));
  auto name = [](int i) { return "A long file name of the folder, number " + std::to_string(i); };
  for (int i = 0; i < 1000; i++) {
    INT32 fd = kelda4_open(W("/a/Many/" + name(i)).data(), O_RDWR | O_CREAT);
    ASSERT_GE(fd, 0) << i << " error " << kelda4_get_errno();
    ASSERT_EQ(0, kelda4_close(fd));
  }
  std::map<std::string, Listed> tree = ListTree("/a/Many/");
  EXPECT_EQ(1000u, tree.size());
  for (int i = 0; i < 1000; i += 97) EXPECT_TRUE(tree.count(name(i))) << i;
  ExpectFsckClean();
  std::vector<std::string> paths = MdirPaths(img);
  EXPECT_EQ(1002u, paths.size());  // the folder, the journal and the files
}

// A file or folder whose name has the hashed-directory form ('$' name '$'
// N '$'), made under that name by open or rename, is found, opened and
// removed under the same name, while the form still names the hashed
// directory where there is one.
TEST_F(Kelda4Dir, FileNamedLikeAHashedDirectoryIsFoundUnderItsName) {
  ASSERT_TRUE(MakeAndMount(8192, "-F 16 -s 1", KELDA4_MOUNT_NO_LOG));
  ASSERT_TRUE(WriteFile("/a/$a$4$", Pattern(3, 1)));
  t_stat st;
  ASSERT_EQ(0, kelda4_stat(W("/a/$a$4$").data(), &st)) << kelda4_get_errno();
  EXPECT_EQ(3u, st.st_size);
  EXPECT_EQ(0u, st.st_mode & 0x10);
  ASSERT_EQ(0, kelda4_mkdir(W("/a/$P$4$").data(), 0)) << kelda4_get_errno();
  ASSERT_EQ(0, kelda4_stat(W("/a/$P$4$").data(), &st)) << kelda4_get_errno();
  EXPECT_NE(0u, st.st_mode & 0x10);
  EXPECT_NE(0, kelda4_stat(W("/a/$b$4$").data(), &st));
  ASSERT_EQ(0, kelda4_unlink(W("/a/$a$4$").data()));
  EXPECT_NE(0, kelda4_stat(W("/a/$a$4$").data(), &st));
  // A folder renamed to such a name is opened, listed and removed by it.
  ASSERT_EQ(0, kelda4_mkdir(W("/a/plain").data(), 0));
  ASSERT_TRUE(WriteFile("/a/plain/in.txt", Pattern(2, 2)));
  ASSERT_EQ(0, kelda4_rename(W("/a/plain").data(), W("/a/$d$8$").data())) << kelda4_get_errno();
  t_DIR* d = kelda4_opendir(W("/a/$d$8$").data());
  ASSERT_NE(nullptr, d) << kelda4_get_errno();
  std::set<std::string> names;
  while (t_dirent* e = kelda4_readdir(d)) names.insert(Narrow(e->d_name));
  ASSERT_EQ(0, kelda4_closedir(d));
  EXPECT_EQ(1u, names.count("in.txt"));
  ASSERT_EQ(0, kelda4_unlink(W("/a/$d$8$/in.txt").data())) << kelda4_get_errno();
  ASSERT_EQ(0, kelda4_rmdir(W("/a/$d$8$").data())) << kelda4_get_errno();
  ASSERT_EQ(0, kelda4_rmdir(W("/a/$P$4$").data())) << kelda4_get_errno();
  EXPECT_TRUE(ListTree("/a/").empty());
}

// A long name holding U+FFFF (the filler of long-name entries) would read
// back shorter than it was written and not be found again: it is refused.
TEST_F(Kelda4Dir, NameWithTheLongEntryFillerIsRefused) {
  ASSERT_TRUE(MakeAndMount(8192, "-F 16 -s 1", KELDA4_MOUNT_NO_LOG));
  for (const char* name : {"ab\xef\xbf\xbf",
                           "a\xef\xbf\xbf"
                           "b"}) {
    EXPECT_EQ(-1, kelda4_open(W(std::string("/a/") + name).data(), O_RDWR | O_CREAT));
    EXPECT_EQ(KELDA4_EINVALID, kelda4_get_errno());
    EXPECT_EQ(-1, kelda4_mkdir(W(std::string("/a/") + name).data(), 0));
  }
  EXPECT_TRUE(ListTree("/a/").empty());
  ExpectFsckClean();
}

TEST_F(Kelda4Dir, HashedDirectoryIsMadeFilledListedAndRemovedWithItsBuckets) {
  ASSERT_TRUE(MakeAndMount(8192, "-F 16 -s 1", KELDA4_MOUNT_NO_LOG));
  ASSERT_EQ(0, kelda4_mkdir(W("/a/$Photos$16$").data(), 0)) << kelda4_get_errno();
  std::map<std::string, Listed> tree = ListTree("/a/Photos/");
  ASSERT_EQ(16u, tree.size());
  for (int b = 0; b < 16; b++) EXPECT_TRUE(tree.count(std::to_string(b) + "/")) << b;
  const char* names[] = {"x.jpg", "Holiday picture 1.jpg", "IMG_0001.JPG"};
  for (const char* n : names)
    ASSERT_TRUE(WriteFile(std::string("/a/$Photos$16$/") + n, Pattern(50, 1)));
  // Each file sits in the bucket of its name's checksum.
  for (const char* n : names) {
    INT32 b = kelda4_vm_get_chksum(W(n).data()) & 15;
    std::vector<UINT8> got;
    ASSERT_TRUE(ReadAll("/a/Photos/" + std::to_string(b) + "/" + n, &got)) << n;
    EXPECT_EQ(Pattern(50, 1), got);
  }
  std::set<std::string> listed;
  t_DIR* d = kelda4_opendir(W("/a/$Photos$16$").data());
  ASSERT_NE(nullptr, d);
  while (t_dirent* e = kelda4_readdir(d)) listed.insert(Narrow(e->d_name));
  ASSERT_EQ(0, kelda4_closedir(d));
  EXPECT_EQ((std::set<std::string>{names[0], names[1], names[2]}), listed);
  // A missing bucket: creating a file there fails once and makes the
  // bucket; a rename into it makes the bucket and goes on.
  std::set<INT32> used;
  for (const char* n : names) used.insert(kelda4_vm_get_chksum(W(n).data()) & 15);
  std::vector<INT32> emptyBuckets;
  for (INT32 b = 0; b < 16; b++)
    if (!used.count(b)) emptyBuckets.push_back(b);
  auto nameIn = [](INT32 bucket, const std::string& stem) {
    for (int i = 0;; i++) {
      std::string n = stem + std::to_string(i);
      if ((kelda4_vm_get_chksum(W(n).data()) & 15) == bucket) return n;
    }
  };
  const INT32 b1 = emptyBuckets[0], b2 = emptyBuckets[1];
  ASSERT_EQ(0, kelda4_rmdir(W("/a/Photos/" + std::to_string(b1)).data()));
  const std::string c = nameIn(b1, "c");
  EXPECT_EQ(-1, kelda4_open(W("/a/$Photos$16$/" + c).data(), O_RDWR | O_CREAT));
  EXPECT_EQ(KELDA4_ENOENT, kelda4_get_errno());
  ASSERT_TRUE(WriteFile("/a/$Photos$16$/" + c, Pattern(5, 5)));
  ASSERT_EQ(0, kelda4_rmdir(W("/a/Photos/" + std::to_string(b2)).data()));
  const std::string r = nameIn(b2, "r");
  ASSERT_TRUE(WriteFile("/a/plain", Pattern(7, 7)));
  ASSERT_EQ(0, kelda4_rename(W("/a/plain").data(), W("/a/$Photos$16$/" + r).data()))
      << kelda4_get_errno();
  std::vector<UINT8> moved;
  ASSERT_TRUE(ReadAll("/a/Photos/" + std::to_string(b2) + "/" + r, &moved));
  EXPECT_EQ(Pattern(7, 7), moved);
  ASSERT_EQ(0, kelda4_unlink(W("/a/$Photos$16$/" + c).data()));
  ASSERT_EQ(0, kelda4_unlink(W("/a/$Photos$16$/" + r).data()));
  EXPECT_EQ(-1, kelda4_rmdir(W("/a/$Photos$16$").data()));
  for (const char* n : names)
    ASSERT_EQ(0, kelda4_unlink(W(std::string("/a/$Photos$16$/") + n).data()));
  ASSERT_EQ(0, kelda4_rmdir(W("/a/$Photos$16$").data())) << kelda4_get_errno();
  EXPECT_TRUE(ListTree("/a/").empty());
  ExpectFsckClean();
}

// Walking a path stores each directory it passes once in the path cache; a
// renamed or removed directory is no longer found under its old name.
TEST_F(Kelda4Dir, PathCacheFollowsRenameAndRemovalOfDirectories) {
  ASSERT_TRUE(MakeAndMount(8192, "-F 16 -s 1", KELDA4_MOUNT_NO_LOG));
  ASSERT_EQ(0, kelda4_mkdir(W("/a/P").data(), 0));
  ASSERT_EQ(0, kelda4_mkdir(W("/a/P/Q").data(), 0));
  Unmount();
  ASSERT_TRUE(MountImage(img, KELDA4_MOUNT_NO_LOG));
  EXPECT_EQ(0, kelda4_pcm_valid_count());
  t_stat st;
  ASSERT_EQ(0, kelda4_stat(W("/a/P/Q").data(), &st));
  EXPECT_EQ(2, kelda4_pcm_valid_count());
  ASSERT_EQ(0, kelda4_stat(W("/a/P/Q").data(), &st));
  EXPECT_EQ(2, kelda4_pcm_valid_count()) << "the second walk finds both in the cache";
  ASSERT_EQ(0, kelda4_rename(W("/a/P").data(), W("/a/R").data()));
  EXPECT_EQ(-1, kelda4_stat(W("/a/P/Q").data(), &st));
  EXPECT_EQ(-1, kelda4_stat(W("/a/P").data(), &st));
  ASSERT_EQ(0, kelda4_stat(W("/a/R/Q").data(), &st));
  ASSERT_EQ(0, kelda4_rmdir(W("/a/R/Q").data()));
  EXPECT_EQ(-1, kelda4_stat(W("/a/R/Q").data(), &st));
  Unmount();
  dev.reset();
  CmdResult r = Fsck(img);
  EXPECT_EQ(0, r.status) << r.out;
}
