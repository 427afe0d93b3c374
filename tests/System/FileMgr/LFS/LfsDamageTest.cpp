// Tests of damaged images: each case spoils one field of a good image
// (counts out of range, rows or file data outside the image, misaligned
// record offsets, names without their NUL, a root that cannot be read).
// The damaged lookup must fail with its error, the rest of the image must
// still be served, and nothing may be read outside the image (the build
// runs under AddressSanitizer).
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "Capture.h"
#include "LfsTestEnv.h"
#include "OemFmLFS.h"

using namespace lfstest;

namespace {

constexpr FmPartitionType kPart = FM_PARTITION_LFS_A;

struct Damage {
  const char* name;
  std::function<void(Built&)> spoil;
  const char* path;  // what fails afterwards
  bool dir;          // opened as a folder (else as a file)
  UINT32 error;
  size_t requireReports;
};

void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }

void Le(Built& b, UINT32 at, UINT32 v) { PutLe32(b.bytes, at, v); }

const Damage kDamages[] = {
    {"FolderClaims1001Files", [](Built& b) { Le(b, b.Dir("/Bitmap") + 8, 1001); }, "/Bitmap/b.rbm",
     false, FMERR_ENT_NOT_FOUND, 0},
    {"FolderClaimsNegativeFolders", [](Built& b) { Le(b, b.Dir("/Bitmap") + 4, 0xFFFFFFFFu); },
     "/Bitmap/Icons", true, FMERR_ENT_NOT_FOUND, 0},
    {"FolderRowsRunPastTheImage", [](Built& b) { Le(b, b.Dir("/Bitmap") + 8, 1000); }, "/Bitmap",
     true, FMERR_PANIC, 0},
    {"FileDataStartsPastTheImage",
     [](Built& b) { Le(b, b.Row("/readme.txt") + 44, (UINT32)b.bytes.size() + 4); }, "/readme.txt",
     false, FMERR_PANIC, 0},
    {"FileDataRunsPastTheImage",
     [](Built& b) { Le(b, b.Row("/big.bin") + 48, (UINT32)b.bytes.size()); }, "/big.bin", false,
     FMERR_PANIC, 0},
    {"FileDataWrapsTheAddressSpace",
     [](Built& b) {
       Le(b, b.Row("/big.bin") + 44, 0xFFFFFF00u);
       Le(b, b.Row("/big.bin") + 48, 0x200);
     },
     "/big.bin", false, FMERR_PANIC, 0},
    {"FileSizeNegative", [](Built& b) { Le(b, b.Row("/readme.txt") + 48, 0xFFFFFFF0u); },
     "/readme.txt", false, FMERR_PANIC, 0},
    {"FolderOffsetMisaligned",
     [](Built& b) {
       // The root's first folder row is "Bitmap".
       Le(b, LFS_ROOTHEADER_SIZE + 12 + 44, b.Dir("/Bitmap") + 2);
     },
     "/Bitmap", true, FMERR_PANIC, 1},
    {"FolderOffsetOutsideTheImage",
     [](Built& b) { Le(b, LFS_ROOTHEADER_SIZE + 12 + 44, 0x7FFFFFF0u); }, "/Bitmap/b.rbm", false,
     FMERR_ENT_NOT_FOUND, 0},
};

class LfsDamageTest : public LfsBoard, public ::testing::WithParamInterface<Damage> {};

TEST_P(LfsDamageTest, DamagedRecordFailsAndTheRestIsServed) {
  capture::ExpectReports(ASSERTION_REQUIRE, "nDirOffset % 4 == 0 && pDirEntry != NULL");
  const Damage& d = GetParam();
  Built img = BuildImage("FS", SampleTree());
  d.spoil(img);
  LayImage(LFS_VOL_0, img.bytes);
  Run([&] {
    if (d.requireReports != 0) capture::ExpectReports(ASSERTION_REQUIRE, "nDirOffset % 4 == 0");
    EXPECT_TRUE(__OemFmLfsInit());
    ASSERT_TRUE(__OemFmLfsMountVolume(nullptr, kPart));
    capture::Reset();
    if (d.dir) {
      EXPECT_EQ(__OemFmLfsOpenDir(d.path, kPart), -1);
    } else {
      EXPECT_EQ(__OemFmLfsOpenFile(d.path, 0, kPart), -1);
    }
    EXPECT_EQ(SysGetLastError(), d.error);
    FmFileAttribute a;
    std::memset(&a, 0, sizeof(a));
    EXPECT_FALSE(__OemFmLfsGetFileAttributes(d.path, &a, kPart));
    EXPECT_EQ(capture::ReportsOfKind(ASSERTION_REQUIRE).size(), 2 * d.requireReports);
    // An untouched file still reads whole.
    const char* good = std::strcmp(d.path, "/Fonts/f.fnt") != 0 ? "/Fonts/f.fnt" : "/readme.txt";
    INT32 h = __OemFmLfsOpenFile(good, 0, kPart);
    ASSERT_GE(h, 0);
    UINT8 buf[128];
    UINT32 n = 0;
    ASSERT_TRUE(__OemFmLfsReadFile(h, buf, sizeof(buf), &n, kPart));
    Bytes want = SampleData(good);
    ASSERT_EQ(n, want.size());
    EXPECT_EQ(0, std::memcmp(buf, want.data(), n));
  });
}

INSTANTIATE_TEST_SUITE_P(Cases, LfsDamageTest, ::testing::ValuesIn(kDamages),
                         [](const ::testing::TestParamInfo<Damage>& i) {
                           return std::string(i.param.name);
                         });

// A name that fills its 44-byte field without a NUL is listed as 44
// characters and never runs into the next field.
TEST_F(LfsBoard, NameWithoutTerminatorIsBoundedByItsField) {
  Built img = BuildImage("FS", SampleTree());
  std::memset(img.bytes.data() + img.Row("/readme.txt"), 'q', 44);
  LayImage(LFS_VOL_0, img.bytes);
  Run([&] {
    EXPECT_TRUE(__OemFmLfsInit());
    ASSERT_TRUE(__OemFmLfsMountVolume(nullptr, kPart));
    INT32 d = __OemFmLfsOpenDir("/", kPart);
    ASSERT_GE(d, 0);
    FmDirEntry e;
    std::string seen;
    while (__OemFmLfsReadDir(d, &e, kPart))
      if (e.type == FM_FILE_TYPE && e.szName[0] == 'q') seen = e.szName;
    EXPECT_EQ(seen, std::string(44, 'q'));
  });
}

// A root record that cannot be read fails the initialisation and leaves
// the image unmountable instead of half served.
TEST_F(LfsBoard, UnreadableRootLeavesTheImageInactive) {
  Built img = BuildImage("FS", SampleTree());
  PutLe32(img.bytes, LFS_TOTALSIZE_OFFSET, LFS_ROOTHEADER_SIZE + 20);
  LayImage(LFS_VOL_0, img.bytes);
  Run([&] {
    EXPECT_FALSE(__OemFmLfsInit());
    EXPECT_FALSE(__OemFmLfsMountVolume(nullptr, kPart));
    EXPECT_EQ(SysGetLastError(), FMERR_DEVICE_ERR);
  });
}

// An image whose declared size is beyond its window is read only as far as
// the window reaches.
TEST_F(LfsBoard, DeclaredSizeBeyondTheWindowIsClipped) {
  Built img = BuildImage("FS", SampleTree());
  PutLe32(img.bytes, LFS_TOTALSIZE_OFFSET, 0xFFFFFFF0u);
  PutLe32(img.bytes, img.Row("/readme.txt") + 44, 0x3F00000u - 4);
  LayImage(LFS_VOL_0, img.bytes);
  Run([&] {
    EXPECT_TRUE(__OemFmLfsInit());
    ASSERT_TRUE(__OemFmLfsMountVolume(nullptr, kPart));
    EXPECT_EQ(__OemFmLfsOpenFile("/readme.txt", 0, kPart), -1);
    EXPECT_EQ(SysGetLastError(), FMERR_PANIC);
    INT32 h = __OemFmLfsOpenFile("/Fonts/f.fnt", 0, kPart);
    EXPECT_GE(h, 0);
  });
}

}  // namespace
