// Tests of the read-only image file system over images laid on the board's
// NAND chip: a hand-made image that pins the on-flash format, the three
// volumes (raw, resource codec, data codec) mounted, listed and read at
// every offset, attributes and identifiers, the limits of paths and open
// tables, seeks, the in-memory mount, and damaged records that must fail
// with an error, never read outside the image.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "Capture.h"
#include "Harness.h"
#include "LfsImageWindow.h"
#include "LfsTestEnv.h"
#include "OemFmLFS.h"

using namespace lfstest;

namespace {

// Mounts volume v through the port after initialising every image volume.
void InitAndMount(LfsVolume v) {
  // Both steps use EXPECT, so a failed mount is recorded and the test runs on. Tests of a refused
  // mount call the two functions themselves, because the initialisation can succeed for a volume
  // that then will not mount.
  EXPECT_TRUE(__OemFmLfsInit());
  EXPECT_TRUE(__OemFmLfsMountVolume(nullptr, PartitionOf(v)));
}

// Reads a file to its end in steps of chunk bytes and also checks how the end is reported. With
// 20000 bytes and a chunk of 999, twenty full reads give 19980 bytes, the next gives the last 20,
// and the one after fails with FMERR_EOF. A failed open returns empty data, so a comparison with
// the expected bytes fails as well.
Bytes ReadAll(const char* path, FmPartitionType p, UINT32 chunk = 1000) {
  Bytes out;
  INT32 h = __OemFmLfsOpenFile(path, FM_READ, p);
  EXPECT_GE(h, 0) << path;
  if (h < 0) return out;
  std::vector<UINT8> buf(chunk);
  UINT32 n = 0;
  // Appends n bytes, not chunk: a short read zero-fills the rest of the buffer, and those zeros
  // are not file data.
  while (__OemFmLfsReadFile(h, buf.data(), chunk, &n, p))
    out.insert(out.end(), buf.begin(), buf.begin() + n);
  EXPECT_EQ(SysGetLastError(), FMERR_EOF);
  // The read that fails at the end must also set the count to 0 and not leave that of the read
  // before.
  EXPECT_EQ(n, 0u);
  EXPECT_TRUE(__OemFmLfsCloseFile(h, p));
  return out;
}

// Copy of the checked fields of one directory entry. List reuses a single FmDirEntry for the whole
// walk, so the name has to be copied out before the next read.
struct Listed {
  std::string name;
  FmEntryType type;
  UINT32 size;
  UINT32 attribute;
};

// Collects a folder's entries in the order in which the volume returns them, which the tests
// compare by index. The walk must end with FMERR_EOF.
std::vector<Listed> List(const char* path, FmPartitionType p) {
  std::vector<Listed> out;
  INT32 d = __OemFmLfsOpenDir(path, p);
  EXPECT_GE(d, 0) << path;
  if (d < 0) return out;
  FmDirEntry e;
  while (__OemFmLfsReadDir(d, &e, p)) out.push_back({e.szName, e.type, e.fileSize, e.attribute});
  EXPECT_EQ(SysGetLastError(), FMERR_EOF);
  // The entry starts uninitialised and an empty folder gives no successful read, so this value has
  // to be written by the failing read itself.
  EXPECT_EQ(e.type, FM_INVALID_TYPE);
  EXPECT_TRUE(__OemFmLfsCloseDir(d, p));
  return out;
}

// The parameter is the volume; PartitionOf and RootNameOf turn it into the partition to mount and
// the root name the image must carry.
class LfsVolumeTest : public LfsBoard, public ::testing::WithParamInterface<LfsVolume> {};

// Every volume, whatever its backing store: list, read every file whole
// and, for a file spanning pages, from every offset.
TEST_P(LfsVolumeTest, MountsListsAndReadsEveryFile) {
  const LfsVolume v = GetParam();
  Built img = BuildImage(RootNameOf(v), SampleTree(), 42);
  LayImage(v, img.bytes);
  Run([&] {
    InitAndMount(v);
    const FmPartitionType p = PartitionOf(v);
    // The 42 given to BuildImage above has to come back through the mounted volume.
    EXPECT_EQ(_LfsGetContentsVersion(p), 42u);
    std::vector<Listed> root = List("/", p);
    ASSERT_EQ(root.size(), 5u);
    // A folder's rows come before its file rows, so indexes 0 to 2 are folders and 3 and 4 are
    // files; the type and attribute checks below rely on that split.
    const char* names[] = {"Bitmap", "String", "Fonts", "readme.txt", "big.bin"};
    for (size_t i = 0; i < 5; ++i) {
      EXPECT_EQ(root[i].name, names[i]);
      EXPECT_EQ(root[i].type, i < 3 ? FM_DIR_TYPE : FM_FILE_TYPE);
      EXPECT_EQ(root[i].attribute, i < 3 ? 0x1600u : 0x1400u);
    }
    EXPECT_EQ(root[3].size, 10u);
    EXPECT_EQ(root[4].size, 20000u);
    EXPECT_TRUE(List("/String", p).empty());
    // The trailing slash is deliberate: it must not count as an additional, empty component.
    std::vector<Listed> icons = List("/Bitmap/Icons/", p);
    ASSERT_EQ(icons.size(), 1u);
    EXPECT_EQ(icons[0].name, "a.rbm");
    for (const char* f :
         {"/Bitmap/Icons/a.rbm", "/Bitmap/b.rbm", "/Fonts/f.fnt", "/readme.txt", "/big.bin"})
      EXPECT_EQ(ReadAll(f, p, 999), SampleData(f)) << f;

    // Reads from each offset to the end through one handle, so that a start at any alignment or
    // distance from a page border is covered.
    const Bytes data = SampleData("/Bitmap/b.rbm");
    INT32 h = __OemFmLfsOpenFile("/Bitmap/b.rbm", 0, p);
    ASSERT_GE(h, 0);
    // Eight bytes more than the file, so each read asks for more than is left and must be cut to
    // size - off.
    std::vector<UINT8> buf(data.size() + 8);
    // The end itself is included: seeking there is allowed, but the read that follows must fail.
    for (UINT32 off = 0; off <= data.size(); ++off) {
      ASSERT_TRUE(__OemFmLfsSeekFile(h, SEEK_SET, (INT32)off, p));
      // A value no read here should leave behind at the end of the file, where the count must
      // become 0.
      UINT32 n = 99;
      BOOL ok = __OemFmLfsReadFile(h, buf.data(), (UINT32)buf.size(), &n, p);
      if (off == data.size()) {
        EXPECT_FALSE(ok);
        EXPECT_EQ(SysGetLastError(), FMERR_EOF);
        EXPECT_EQ(n, 0u);
      } else {
        ASSERT_TRUE(ok) << off;
        ASSERT_EQ(n, data.size() - off);
        ASSERT_EQ(0, std::memcmp(buf.data(), data.data() + off, n)) << off;
        // The position advances by the bytes delivered, not by those asked for: it stops at the
        // file size although the request went past it.
        EXPECT_EQ(__OemFmLfsTellFile(h, p), (INT32)data.size());
      }
    }
    EXPECT_TRUE(__OemFmLfsCloseFile(h, p));
  });
}

// The root name becomes the suffix of the test name, so the names must be distinct and hold
// nothing but characters GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(Volumes, LfsVolumeTest, ::testing::Values(LFS_VOL_0, LFS_VOL_1, LFS_VOL_2),
                         [](const ::testing::TestParamInfo<LfsVolume>& i) {
                           return std::string(RootNameOf(i.param));
                         });

// A hand-made image: root "FS" with one folder "d" (empty) and one file
// "ab" of 5 bytes, written byte by byte as the format lays it out.
TEST_F(LfsBoard, ReadsAHandMadeImage) {
  // The terms are the header (0 to 63), the root record's counts (64), one folder row (76), one
  // file row (124), the record of "d" (176) and the data (188), 5 bytes padded to 8. The end, 196,
  // is also the declared total size. The vector starts zeroed, so fields not written below read as
  // 0.
  Bytes img(64 + 12 + 48 + 52 + 12 + 8, 0);
  auto le = [&](UINT32 at, UINT32 v) { PutLe32(img, at, v); };
  le(0, 1);       // format version
  le(4, 0x0102);  // contents version
  img[8] = 'F';   // root name
  img[9] = 'S';
  le(52, 64);  // root position
  le(56, (UINT32)img.size());
  le(64, 0);      // root record: parent
  le(68, 1);      // one folder
  le(72, 1);      // one file
  img[76] = 'd';  // folder row: name, record at 176
  // A folder row is 48 bytes: a 44-byte name, then the offset of the folder's own record.
  le(76 + 44, 176);
  img[124] = 'a';  // file row: name "ab", data at 188, 5 bytes
  img[125] = 'b';
  // A file row is 52 bytes: the name, the data offset at 44 and the size at 48. Offsets count from
  // the start of the image, not from the row.
  le(124 + 44, 188);
  le(124 + 48, 5);
  // The two counts after the parent stay 0 from the vector's initial fill, which makes "d" an
  // empty folder.
  le(176, 64);  // record of "d": parent, no rows
  const UINT8 data[5] = {0xDE, 0xAD, 0xBE, 0xEF, 0x42};
  std::memcpy(img.data() + 188, data, 5);
  ASSERT_EQ(img.size(), 196u);
  LayImage(LFS_VOL_0, img);
  Run([&] {
    InitAndMount(LFS_VOL_0);
    // The version is read as a little-endian word: the bytes 02 01 at offset 4 give 0x0102.
    EXPECT_EQ(_LfsGetContentsVersion(FM_PARTITION_LFS_A), 0x0102u);
    std::vector<Listed> l = List("/", FM_PARTITION_LFS_A);
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0].name, "d");
    EXPECT_EQ(l[1].name, "ab");
    EXPECT_EQ(l[1].size, 5u);
    EXPECT_EQ(ReadAll("/ab", FM_PARTITION_LFS_A), Bytes(data, data + 5));
    FmVolumeStat st;
    ASSERT_TRUE(__OemFmLfsGetVolumeStat(FM_PARTITION_LFS_A, &st));
    // The volume counts as full: the allocated size is the image's total size and nothing is
    // available.
    EXPECT_EQ(st.allocatedSize, 196u);
    EXPECT_EQ(st.availableSize, 0u);
    FmFileAttribute a;
    std::memset(&a, 0, sizeof(a));
    ASSERT_TRUE(__OemFmLfsGetFileAttributes("/ab", &a, FM_PARTITION_LFS_A));
    EXPECT_EQ(a.fileSize, 5u);
    // The allocated size is the file size rounded up to a multiple of four, so 5 becomes 8; in the
    // next test 3 becomes 4.
    EXPECT_EQ(a.allocatedSize, 8u);
    EXPECT_EQ(a.attribute, 0x1400u);
    ASSERT_NE(a.startAddr, nullptr);
    EXPECT_EQ(0, std::memcmp(a.startAddr, data, 5));
    // The high half is the address of the file's data, here the volume's base plus 188. The low
    // half fits size times 100 plus 1 for a file (5 * 100 + 1); the folder in the next test has
    // 702, which is 7 * 100 + 2.
    EXPECT_EQ(a.u64EntryUniqID, ((UINT64)(LFS_VOL0_BASE_ADDR + 188) << 32) | 501u);
    // No date was written into this image, so the time reported here does not come from its
    // records.
    EXPECT_EQ(a.dt.year, 2004);
    EXPECT_EQ(a.dt.month, 3);
    EXPECT_EQ(a.dt.day, 1);
    EXPECT_EQ(a.dt.hour, 1);
  });
}

TEST_F(LfsBoard, AttributesOfRootFoldersAndFiles) {
  Node tree = Dir("", {Dir("D", {Dir("x", {}), Dir("y", {}), Dir("z", {}), File("f1", Bytes(3, 1)),
                                 File("f2", Bytes(4, 2))})});
  LayImage(LFS_VOL_2, BuildImage("System", tree).bytes);
  Run([&] {
    InitAndMount(LFS_VOL_2);
    const FmPartitionType p = FM_PARTITION_LFS_C;
    FmFileAttribute a;
    std::memset(&a, 0, sizeof(a));
    ASSERT_TRUE(__OemFmLfsGetFileAttributes("/", &a, p));
    EXPECT_EQ(a.fileSize, 10u);
    EXPECT_EQ(a.attribute, 0x1600u);
    ASSERT_TRUE(__OemFmLfsGetFileAttributes("/D", &a, p));
    // A folder's size follows from its number of entries, not from their bytes: five entries give
    // 7 here, and "/Bitmap" with two entries gives 4 in the open table test.
    EXPECT_EQ(a.fileSize, 7u);
    EXPECT_EQ(a.attribute, 0x1600u);
    EXPECT_EQ(a.startAddr, nullptr);
    // The whole 64-bit value is compared, so the high half must be 0 for a folder, in keeping with
    // its null start address.
    EXPECT_EQ(a.u64EntryUniqID, 702u);
    ASSERT_TRUE(__OemFmLfsGetFileAttributes("/D/f1", &a, p));
    EXPECT_EQ(a.fileSize, 3u);
    EXPECT_EQ(a.allocatedSize, 4u);
    // The cast drops the high half, which depends on where the builder placed the data.
    EXPECT_EQ((UINT32)a.u64EntryUniqID, 301u);
    std::vector<Listed> l = List("/D", p);
    ASSERT_EQ(l.size(), 5u);
    EXPECT_EQ(l[0].name, "x");
    EXPECT_EQ(l[3].name, "f1");
    // A planted value: the failed lookup below must still clear the caller's structure, not leave
    // old attributes in it.
    a.oldFileSize = 77;
    EXPECT_FALSE(__OemFmLfsGetFileAttributes("/D/missing", &a, p));
    EXPECT_EQ(SysGetLastError(), FMERR_ENT_NOT_FOUND);
    EXPECT_EQ(a.oldFileSize, 0u);
  });
}

TEST_F(LfsBoard, ShortReadZeroFillsAndSeeksStayInsideTheFile) {
  LayImage(LFS_VOL_0, BuildImage("FS", SampleTree()).bytes);
  Run([&] {
    InitAndMount(LFS_VOL_0);
    const FmPartitionType p = FM_PARTITION_LFS_A;
    INT32 h = __OemFmLfsOpenFile("/readme.txt", 0, p);
    ASSERT_GE(h, 0);
    UINT8 buf[16];
    // Filled with a non-zero pattern so that the six zeros expected after the ten file bytes must
    // have been written by the read.
    std::memset(buf, 0xAA, sizeof(buf));
    UINT32 n = 0;
    ASSERT_TRUE(__OemFmLfsReadFile(h, buf, 16, &n, p));
    EXPECT_EQ(n, 10u);
    EXPECT_EQ(0, std::memcmp(buf, "0123456789\0\0\0\0\0\0", 16));
    EXPECT_FALSE(__OemFmLfsReadFile(h, buf, 16, &n, p));
    EXPECT_EQ(SysGetLastError(), FMERR_EOF);
    EXPECT_EQ(n, 0u);

    // One seek tried from position 0 of a 10-byte file. Positions 0 to 10 are legal, the end
    // included, so SEEK_END with -10 lands on 0 and with -11 is refused. The largest INT32 offset
    // must be refused too, not wrapped into range.
    struct Case {
      int origin;
      INT32 offset;
      bool ok;
      INT32 pos;  // position after the seek when it succeeds
    } cases[] = {
        {SEEK_END, 0, true, 10},          {SEEK_END, 1, false, 0},  {SEEK_END, -10, true, 0},
        {SEEK_END, -11, false, 0},        {SEEK_SET, 10, true, 10}, {SEEK_SET, 11, false, 0},
        {SEEK_SET, -1, false, 0},         {SEEK_CUR, 3, true, 3},   {SEEK_CUR, -4, false, 0},
        {SEEK_CUR, 0x7FFFFFFF, false, 0},
    };
    for (const Case& c : cases) {
      // Each case starts from position 0 again; the SEEK_CUR rows depend on it, and otherwise a
      // successful seek would shift the next case.
      ASSERT_TRUE(__OemFmLfsSeekFile(h, SEEK_SET, 0, p));
      EXPECT_EQ(__OemFmLfsSeekFile(h, c.origin, c.offset, p), c.ok ? TRUE : FALSE)
          << c.origin << " " << c.offset;
      if (c.ok)
        EXPECT_EQ(__OemFmLfsTellFile(h, p), c.pos);
      else
        EXPECT_EQ(SysGetLastError(), FMERR_LSEEK_POSITION);
    }
    // An unknown origin is a parameter error, distinct from a known origin that leads outside the
    // file.
    EXPECT_FALSE(__OemFmLfsSeekFile(h, 3, 0, p));
    EXPECT_EQ(SysGetLastError(), FMERR_INVALID_PARAM);
    EXPECT_TRUE(__OemFmLfsCloseFile(h, p));
    // Closing frees the slot, so a second close and later reads with the same number must be
    // refused as an invalid handle.
    EXPECT_FALSE(__OemFmLfsCloseFile(h, p));
    EXPECT_EQ(SysGetLastError(), FMERR_INVALID_HANDLE);
    EXPECT_FALSE(__OemFmLfsReadFile(h, buf, 16, &n, p));
    EXPECT_EQ(SysGetLastError(), FMERR_INVALID_HANDLE);
    EXPECT_EQ(__OemFmLfsTellFile(h, p), -1);
    // A number that was never handed out gets the same error as a closed one.
    EXPECT_FALSE(__OemFmLfsReadFile(500, buf, 16, &n, p));
    EXPECT_EQ(SysGetLastError(), FMERR_INVALID_HANDLE);
  });
}

TEST_F(LfsBoard, NamesAreExactAndPathsAreBounded) {
  capture::ExpectReports(ASSERTION_ASSERT, "strlen(szPathName) < LFS_PATH_LEN_MAX");
  // The name field has 44 bytes, so 43 characters is the longest name that still leaves room for
  // its NUL.
  std::string long43(43, 'n'), long44(44, 'n');
  Node tree = SampleTree();
  tree.kids.push_back(File(long43, Bytes(1, 9)));
  LayImage(LFS_VOL_0, BuildImage("FS", tree).bytes);
  Run([&] {
    capture::ExpectReports(ASSERTION_ASSERT, "strlen(szPathName) < LFS_PATH_LEN_MAX");
    InitAndMount(LFS_VOL_0);
    const FmPartitionType p = FM_PARTITION_LFS_A;
    EXPECT_EQ(__OemFmLfsOpenFile(("/" + long43).c_str(), 0, p), 0);
    // The errors separate two stages. Names of up to 44 characters pass the path check and fail in
    // the lookup with FMERR_ENT_NOT_FOUND; 45 characters, or a path without its leading slash, are
    // refused with FMERR_INVALID_PARAM. Matching is case-sensitive.
    struct Case {
      std::string path;
      UINT32 error;
    } cases[] = {
        {"/README.TXT", FMERR_ENT_NOT_FOUND},
        {"/Readme.txt", FMERR_ENT_NOT_FOUND},
        {"/Bitmap", FMERR_ENT_NOT_FOUND},  // a folder is not a file
        {"/" + long44, FMERR_ENT_NOT_FOUND},
        {"/a/b/c/d/e/f/g/h/i/j/k", FMERR_ENT_NOT_FOUND},  // folder of 11 components
        {"/" + long44 + "/x", FMERR_ENT_NOT_FOUND},
        {"/" + std::string(45, 'x'), FMERR_INVALID_PARAM},
        {"noslash", FMERR_INVALID_PARAM},
    };
    // Collected over the whole table, because the captured lines are reset before each case and
    // not every case prints these messages.
    bool sawDepth = false, sawLong = false;
    for (const Case& c : cases) {
      capture::Reset();
      EXPECT_EQ(__OemFmLfsOpenFile(c.path.c_str(), 0, p), -1) << c.path;
      EXPECT_EQ(SysGetLastError(), c.error) << c.path;
      for (auto& l : capture::DebugLines()) {
        sawDepth |= l.message.find("Too deep path structure") != std::string::npos;
        sawLong |= l.message.find("Too long path name") != std::string::npos;
      }
    }
    EXPECT_TRUE(sawLong);
    EXPECT_TRUE(sawDepth);
    capture::Reset();
    // Ten written components, but the volume's root name counts as one more, which makes eleven,
    // as for the folder part of the "/a/.../k" case above.
    EXPECT_EQ(__OemFmLfsOpenDir("/a/b/c/d/e/f/g/h/i/j", p), -1);
    for (auto& l : capture::DebugLines())
      sawDepth |= l.message.find("Too deep path structure") != std::string::npos;
    EXPECT_TRUE(sawDepth);
    // The slash is part of the 256 characters, so the length just misses the "strlen <
    // LFS_PATH_LEN_MAX" condition, which must be reported exactly once.
    std::string tooLong(256, 'a');
    tooLong[0] = '/';
    capture::Reset();
    EXPECT_EQ(__OemFmLfsOpenFile(tooLong.c_str(), 0, p), -1);
    EXPECT_EQ(capture::ReportsOfKind(ASSERTION_ASSERT).size(), 1u);
  });
}

TEST_F(LfsBoard, OpenTablesAreBoundedPerVolume) {
  LayImage(LFS_VOL_0, BuildImage("FS", SampleTree()).bytes);
  LayImage(LFS_VOL_2, BuildImage("System", SampleTree()).bytes);
  Run([&] {
    InitAndMount(LFS_VOL_0);
    EXPECT_TRUE(__OemFmLfsMountVolume(nullptr, FM_PARTITION_LFS_C));
    // Handles are slot indexes given out from 0 upwards, and the same file may be open many times,
    // each open taking a slot of its own.
    for (int i = 0; i < LFS_OPENFILE_MAX; ++i)
      ASSERT_EQ(__OemFmLfsOpenFile("/readme.txt", 0, FM_PARTITION_LFS_A), i);
    EXPECT_EQ(__OemFmLfsOpenFile("/readme.txt", 0, FM_PARTITION_LFS_A), -1);
    EXPECT_EQ(SysGetLastError(), FMERR_FILE_MAX_OPEN);
    // The other volume has tables of its own.
    EXPECT_EQ(__OemFmLfsOpenFile("/readme.txt", 0, FM_PARTITION_LFS_C), 0);
    // Folders have a table separate from files: these opens start at 0 and succeed although the
    // volume's file table is full.
    for (int i = 0; i < LFS_OPENDIR_MAX; ++i)
      ASSERT_EQ(__OemFmLfsOpenDir("/Bitmap", FM_PARTITION_LFS_A), i);
    EXPECT_EQ(__OemFmLfsOpenDir("/Bitmap", FM_PARTITION_LFS_A), -1);
    EXPECT_EQ(SysGetLastError(), FMERR_MAX_DIR);
    // A directory's attributes need no open-directory slot.
    FmFileAttribute a;
    std::memset(&a, 0, sizeof(a));
    EXPECT_TRUE(__OemFmLfsGetFileAttributes("/Bitmap", &a, FM_PARTITION_LFS_A));
    EXPECT_EQ(a.fileSize, 4u);
    // Frees one slot in the middle of the full table. It can be closed once, and the next open
    // must take this slot, since it is the only free one.
    EXPECT_TRUE(__OemFmLfsCloseDir(5, FM_PARTITION_LFS_A));
    EXPECT_FALSE(__OemFmLfsCloseDir(5, FM_PARTITION_LFS_A));
    EXPECT_EQ(SysGetLastError(), FMERR_INVALID_HANDLE);
    EXPECT_EQ(__OemFmLfsOpenDir("/Fonts", FM_PARTITION_LFS_A), 5);
  });
}

TEST_F(LfsBoard, WrongRootNameLeavesTheVolumeInactive) {
  // Differs from the expected "System" in the case of one letter, so the root name check must be
  // case-sensitive.
  LayImage(LFS_VOL_2, BuildImage("system", SampleTree()).bytes);
  Run([&] {
    // A wrong root name does not fail the initialisation; it leaves the volume inactive, and the
    // mount is what reports it. Compare the unreadable root in the damage tests, where the
    // initialisation itself returns FALSE.
    EXPECT_TRUE(__OemFmLfsInit());
    EXPECT_FALSE(__OemFmLfsMountVolume(nullptr, FM_PARTITION_LFS_C));
    EXPECT_EQ(SysGetLastError(), FMERR_DEVICE_ERR);
    EXPECT_EQ(_LfsGetContentsVersion(FM_PARTITION_LFS_C), 0u);
    FmVolumeStat st;
    EXPECT_FALSE(__OemFmLfsGetVolumeStat(FM_PARTITION_LFS_C, &st));
    EXPECT_EQ(SysGetLastError(), FMERR_VOL_NOT_MOUNTED);
    // For a partition that is no image volume at all, mounting and statistics must give the same
    // errors as for an inactive image volume.
    EXPECT_FALSE(__OemFmLfsMountVolume(nullptr, FM_PARTITION_RFS_A));
    EXPECT_EQ(SysGetLastError(), FMERR_DEVICE_ERR);
    EXPECT_FALSE(__OemFmLfsGetVolumeStat(FM_PARTITION_KELDA4_A, &st));
    EXPECT_EQ(SysGetLastError(), FMERR_VOL_NOT_MOUNTED);
    bool saw = false;
    for (auto& l : capture::DebugLines())
      saw |=
          l.message.find("LfsInitialize: Cannot Initialize LFS partition C") != std::string::npos;
    EXPECT_TRUE(saw);
  });
}

TEST_F(LfsBoard, AForeignPartitionIsRefusedNotServedByAnotherVolume) {
  capture::ExpectReports(ASSERTION_CHECK, "__LfsVolumeOfPartition(partition) >= 0");
  LayImage(LFS_VOL_0, BuildImage("FS", SampleTree()).bytes);
  Run([&] {
    capture::ExpectReports(ASSERTION_CHECK, "__LfsVolumeOfPartition(partition) >= 0");
    InitAndMount(LFS_VOL_0);
    // Takes handle 0 on the real volume, so that the foreign close below passes a number that is
    // valid there and must still not close it.
    ASSERT_EQ(__OemFmLfsOpenFile("/readme.txt", 0, FM_PARTITION_LFS_A), 0);
    EXPECT_EQ(__OemFmLfsOpenFile("/readme.txt", 0, FM_PARTITION_RFS_A), -1);
    EXPECT_EQ(SysGetLastError(), FMERR_PANIC);
    EXPECT_FALSE(__OemFmLfsCloseFile(0, FM_PARTITION_KELDA4_A));
    // One report for the refused open and one for the refused close.
    EXPECT_EQ(capture::ReportsOfKind(ASSERTION_CHECK).size(), 2u);
    // The file of volume 0 is still open.
    EXPECT_TRUE(__OemFmLfsCloseFile(0, FM_PARTITION_LFS_A));
  });
}

TEST_F(LfsBoard, InMemoryMountServesTheSameBytesWithoutTheWindow) {
  capture::ExpectReports(ASSERTION_REQUIRE, "(newAddress != 0L && newAddress %4 ==0)");
  harness::ExpectHeapBlocksLeft("OemFmLFS.cpp");  // the mounted copy of the image
  Built img = BuildImage("FS", SampleTree());
  LayImage(LFS_VOL_0, img.bytes);
  Run([&] {
    capture::ExpectReports(ASSERTION_REQUIRE, "newAddress");
    harness::ExpectHeapBlocksLeft();  // the image copy lives as long as the mount
    EXPECT_TRUE(__OemFmLfsInit());
    int vol = -1;
    ASSERT_TRUE(__OemFmLfsMountVolumeInMemory("/FS", FM_FS_LFS, FM_PARTITION_LFS_A, &vol));
    // The mount moves the volume's base address to the copy on the heap; addresses are formed from
    // this base, so it has to be a multiple of four.
    const UINT32 base = gLfsSystem[LFS_VOL_0].bootRecord.nBaseAddr;
    EXPECT_NE(base, LFS_VOL0_BASE_ADDR);
    EXPECT_EQ(base % 4, 0u);
    // Taken after the mount, so that window pages filled while the image was being initialised or
    // copied do not count.
    const UINT32 fills = LfsWindowFillCount();
    for (const char* f : {"/Bitmap/Icons/a.rbm", "/Bitmap/b.rbm", "/big.bin"})
      EXPECT_EQ(ReadAll(f, FM_PARTITION_LFS_A), SampleData(f)) << f;
    EXPECT_EQ(List("/Bitmap", FM_PARTITION_LFS_A).size(), 2u);
    // Reading and listing must not have filled any window page: the bytes came from the copy.
    EXPECT_EQ(LfsWindowFillCount(), fills);
    FmFileAttribute a;
    std::memset(&a, 0, sizeof(a));
    ASSERT_TRUE(__OemFmLfsGetFileAttributes("/big.bin", &a, FM_PARTITION_LFS_A));
    const UINT32 row = img.Row("/big.bin");
    // Puts the data offset together from the little-endian field at byte 44 of the file row. The
    // top byte is cast first because shifting a promoted int by 24 could reach its sign bit.
    const UINT32 start = img.bytes[row + 44] | (img.bytes[row + 45] << 8) |
                         (img.bytes[row + 46] << 16) | ((UINT32)img.bytes[row + 47] << 24);
    // Identifiers follow the new base, so the same file has a different identifier here than when
    // it is served from the window.
    EXPECT_EQ((UINT32)(a.u64EntryUniqID >> 32), base + start);
    EXPECT_EQ(0, std::memcmp(a.startAddr, SampleData("/big.bin").data(), 20000));
    // Two past an aligned base is misaligned, so the change is refused with an assertion report.
    EXPECT_FALSE(LfsChangeBaseAddress(FM_PARTITION_LFS_A, base + 2));
    EXPECT_EQ(capture::ReportsOfKind(ASSERTION_REQUIRE).size(), 1u);
    // The address is valid here, so the partition is what causes the refusal, and it sets a last
    // error.
    EXPECT_FALSE(LfsChangeBaseAddress(FM_PARTITION_RFS_A, base));
    EXPECT_EQ(SysGetLastError(), FMERR_DEVICE_ERR);
  });
}

TEST_F(LfsBoard, CurrentDirectoryFollowsChangeDir) {
  LayImage(LFS_VOL_0, BuildImage("FS", SampleTree()).bytes);
  Run([&] {
    InitAndMount(LFS_VOL_0);
    char cur[LFS_PATH_LEN_MAX];
    ASSERT_TRUE(__OemFmLfsGetCurrentDir(cur, FM_PARTITION_LFS_A));
    // Current-directory paths begin with the volume's root name, unlike the paths given to the
    // open calls, which start below it.
    EXPECT_STREQ(cur, "/FS");
    ASSERT_TRUE(__OemFmLfsChangeDir("/FS/Bitmap/", FM_PARTITION_LFS_A));
    // Without a leading slash the name is appended to the current folder. The trailing slash of
    // the step before must not survive, or the result would hold a double slash.
    ASSERT_TRUE(__OemFmLfsChangeDir("Icons", FM_PARTITION_LFS_A));
    ASSERT_TRUE(__OemFmLfsGetCurrentDir(cur, FM_PARTITION_LFS_A));
    EXPECT_STREQ(cur, "/FS/Bitmap/Icons");
    EXPECT_FALSE(__OemFmLfsChangeDir("/FS/Nowhere", FM_PARTITION_LFS_A));
    EXPECT_EQ(SysGetLastError(), FMERR_ENT_NOT_FOUND);
    // The first component must be this volume's root name; that of another image volume is refused
    // as not found.
    EXPECT_FALSE(__OemFmLfsChangeDir("/System/Bitmap", FM_PARTITION_LFS_A));
    EXPECT_EQ(SysGetLastError(), FMERR_ENT_NOT_FOUND);
  });
}

// The diagnostic lines of path checks and lookups name the step that
// refused the path, exactly as the service engineers' filters expect them.
TEST_F(LfsBoard, RefusedPathsNameTheStepThatRefusedThem) {
  LayImage(LFS_VOL_0, BuildImage("FS", SampleTree()).bytes);
  Run([&] {
    InitAndMount(LFS_VOL_0);
    const FmPartitionType p = FM_PARTITION_LFS_A;
    // The root name and ten folders make eleven components, one of the depths the lookup refuses.
    const std::string deep = "/FS/a/b/c/d/e/f/g/h/i/j";
    // Pairs a call with the full line it must print. In the last case 253 characters are within
    // the limit on their own, but joined to the current "/FS" and a slash they make 257. This
    // needs the current folder still at the root, which holds because the earlier changes of
    // folder are refused.
    struct Case {
      std::function<void()> call;
      std::string line;
    } cases[] = {
        {[&] { __OemFmLfsOpenFile(("/" + std::string(45, 'x')).c_str(), 0, p); },
         "__LfsCheckPathLen : too long file name(not path) for LFS, it's maximum is (44)\n"},
        {[&] { __OemFmLfsOpenFile("noslash", 0, p); },
         "__LfsCheckPathLen : Invalid file name \"noslash\"\n"},
        {[&] { __OemFmLfsChangeDir("/Other/Bitmap", p); },
         "__LfsFindOffsetByPath: Wrong root path name: Search Name \"/Other/Bitmap\", Parsed "
         "name \"Other\", LFS root name \"FS\"\n"},
        {[&] { __OemFmLfsChangeDir(deep.c_str(), p); },
         "__LfsFindOffsetByPath: Wrong path name \"" + deep + "\"\n"},
        {[&] { __OemFmLfsChangeDir(std::string(253, 'n').c_str(), p); },
         "__LfsMakeAbsolute : Too Long full Path name, path length is over MAX:(256)\n"},
    };
    for (const Case& c : cases) {
      capture::Reset();
      c.call();
      bool seen = false;
      // The whole line has to match, newline included; other lines printed by the same call are
      // ignored.
      for (auto& l : capture::DebugLines()) seen |= l.message == c.line;
      EXPECT_TRUE(seen) << c.line;
    }
  });
}

// A plain TEST without the board fixture: filling the table needs neither an image nor an
// initialised volume.
TEST(LfsPort, FillsOnlyTheImageSlots) {
  FmVFuncs t;
  // With a non-zero pattern beforehand, a slot the fill function leaves untouched is neither null
  // nor the expected function, so the null checks below prove that the empty slots are really
  // written.
  std::memset(&t, 0xA5, sizeof(t));
  OemFmLfsFillVFuncs(&t);
  EXPECT_TRUE(t.bUsed);
  EXPECT_EQ(t.Initialize, __OemFmLfsInit);
  EXPECT_EQ(t.Shutdown, __OemFmLfsShutdown);
  EXPECT_EQ(t.OpenFile, __OemFmLfsOpenFile);
  EXPECT_EQ(t.CloseFile, __OemFmLfsCloseFile);
  EXPECT_EQ(t.ReadFile, __OemFmLfsReadFile);
  EXPECT_EQ(t.SeekFile, __OemFmLfsSeekFile);
  EXPECT_EQ(t.TellFile, __OemFmLfsTellFile);
  EXPECT_EQ(t.GetFileAttributes, __OemFmLfsGetFileAttributes);
  EXPECT_EQ(t.OpenDir, __OemFmLfsOpenDir);
  EXPECT_EQ(t.CloseDir, __OemFmLfsCloseDir);
  EXPECT_EQ(t.ReadDir, __OemFmLfsReadDir);
  EXPECT_EQ(t.MountVolume, __OemFmLfsMountVolume);
  EXPECT_EQ(t.GetVolumeStat, __OemFmLfsGetVolumeStat);
  // The slots from here on must be null. The file manager answers a call that meets an empty slot
  // with FMERR_NOT_SUPPORTED, as the tests through the flat file API show for writing, renaming
  // and labels.
  EXPECT_EQ(t.CreateFile, nullptr);
  EXPECT_EQ(t.WriteFile, nullptr);
  EXPECT_EQ(t.FlushFile, nullptr);
  EXPECT_EQ(t.RemoveFile, nullptr);
  EXPECT_EQ(t.MoveFile, nullptr);
  EXPECT_EQ(t.RewindFile, nullptr);
  EXPECT_EQ(t.FGetFileAttributes, nullptr);
  EXPECT_EQ(t.SetFileAttributes, nullptr);
  EXPECT_EQ(t.SetFileTime, nullptr);
  EXPECT_EQ(t.TruncateFile, nullptr);
  EXPECT_EQ(t.CreateDir, nullptr);
  EXPECT_EQ(t.RemoveDir, nullptr);
  EXPECT_EQ(t.RewindDir, nullptr);
  EXPECT_EQ(t.UnmountVolume, nullptr);
  EXPECT_EQ(t.FormatVolume, nullptr);
  EXPECT_EQ(t.GetVolumeLabel, nullptr);
  EXPECT_EQ(t.SetVolumeLabel, nullptr);
  EXPECT_EQ(t.OpenEntryQuery, nullptr);
  EXPECT_EQ(t.ReadOpenedEntry, nullptr);
  EXPECT_EQ(t.CloseEntryQuery, nullptr);
  // Left empty although quota queries work: the file manager then builds the answer from
  // GetVolumeStat.
  EXPECT_EQ(t.GetQuotaStat, nullptr);
  EXPECT_EQ(t.IoCtl, nullptr);
}

}  // namespace
