// The image file system behind the file manager: its port registered with
// the mount table before the file manager is created, an image mounted on
// "/System" (a folder of a RAM volume mounted on "/", so no FAT volume is
// needed), then read, listed and refused writes through the flat file API.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "Capture.h"
#include "FileMgr.h"
#include "Harness.h"
#include "LfsTestEnv.h"
#include "OemFmLFS.h"

using namespace lfstest;

namespace {

TEST_F(LfsBoard, ServesTheFlatFileApiOnSystem) {
  LayImage(LFS_VOL_2, BuildImage("System", SampleTree()).bytes);
  Run([&] {
    harness::ExpectHeapBlocksLeft();  // the file manager and its RAM volume stay up
    ASSERT_TRUE(OemFmLfsRegister());
    TASK_ASSERT(ASSERT_TRUE(FmDispatch(DLL_CREATE, 0, 0, nullptr)));
    int vol = -1;
    TASK_ASSERT(ASSERT_TRUE(FmMountVolume("/", nullptr, FM_FS_RFS, FM_PARTITION_RFS_A, &vol)));
    TASK_ASSERT(ASSERT_TRUE(FmCreateDir("/System")));
    TASK_ASSERT(
        ASSERT_TRUE(FmMountVolume("/System", nullptr, FM_FS_LFS, FM_PARTITION_LFS_C, &vol)));

    HFile h = FmOpenFile("/System/Bitmap/b.rbm", FM_READ);
    ASSERT_NE(h, INVALID_HOBJ);
    Bytes got(6000);
    UINT32 n = 0;
    ASSERT_TRUE(FmReadFile(h, got.data(), (UINT32)got.size(), &n));
    got.resize(n);
    EXPECT_EQ(got, SampleData("/Bitmap/b.rbm"));
    EXPECT_FALSE(FmWriteFile(h, "x", 1));
    EXPECT_EQ(SysGetLastError(), FMERR_NOT_SUPPORTED);
    EXPECT_TRUE(FmCloseFile(h));

    EXPECT_EQ(FmOpenFile("/System/missing", FM_READ), INVALID_HOBJ);
    EXPECT_FALSE(FmRemoveFile("/System/readme.txt"));
    EXPECT_FALSE(FmCreateDir("/System/New"));

    HDir d = FmOpenDir("/System/Bitmap");
    ASSERT_NE(d, INVALID_HOBJ);
    FmDirEntry e;
    std::string names;
    while (FmReadDir(d, &e)) names += std::string(e.szName) + ";";
    EXPECT_EQ(names, "Icons;b.rbm;");
    EXPECT_TRUE(FmCloseDir(d));

    FmFileAttribute a;
    std::memset(&a, 0, sizeof(a));
    ASSERT_TRUE(FmGetFileAttributes("/System/readme.txt", &a));
    EXPECT_EQ(a.fileSize, 10u);
    EXPECT_EQ(a.attribute, 0x1400u);
    ASSERT_NE(a.startAddr, nullptr);
    EXPECT_EQ(0, std::memcmp(a.startAddr, "0123456789", 10));
  });
}

// Every operation that would write the image volume finds an empty slot of
// its operation table and fails with FMERR_NOT_SUPPORTED (a removal is
// refused before any slot by the entry's read-only attribute); formatting the
// image type is an assertion and FALSE without a last error; its quota is
// built from the volume statistics.
TEST_F(LfsBoard, WritingOperationsFindEmptySlotsAndQuotaComesFromTheVolume) {
  capture::ExpectReports(ASSERTION_ASSERT);
  capture::SetReportPolicy(capture::ReportPolicy::Return);
  LayImage(LFS_VOL_2, BuildImage("System", SampleTree()).bytes);
  Run([&] {
    harness::ExpectHeapBlocksLeft();
    ASSERT_TRUE(OemFmLfsRegister());
    TASK_ASSERT(ASSERT_TRUE(FmDispatch(DLL_CREATE, 0, 0, nullptr)));
    int vol = -1;
    TASK_ASSERT(ASSERT_TRUE(FmMountVolume("/", nullptr, FM_FS_RFS, FM_PARTITION_RFS_A, &vol)));
    TASK_ASSERT(ASSERT_TRUE(FmCreateDir("/System")));
    TASK_ASSERT(
        ASSERT_TRUE(FmMountVolume("/System", nullptr, FM_FS_LFS, FM_PARTITION_LFS_C, &vol)));
    HFile h = FmOpenFile("/System/readme.txt", FM_READ);
    ASSERT_NE(h, INVALID_HOBJ);
    char label[16] = {};
    const TmDateTime dt = {2010, 1, 2, 3, 4, 5};
    const struct {
      const char* what;
      std::function<BOOL()> op;
    } cases[] = {
        {"create", [] { return FmCreateFile("/System/new.txt", FM_WRITE) != INVALID_HOBJ; }},
        {"write", [&] { return FmWriteFile(h, "x", 1); }},
        {"rename", [] { return FmMoveFile("/System/readme.txt", "/System/other.txt"); }},
        {"attributes", [] { return FmSetFileAttributes("/System/readme.txt", 0x400); }},
        {"time", [&] { return FmSetFileTime("/System/readme.txt", dt); }},
        {"create folder", [] { return FmCreateDir("/System/New"); }},
        {"get label", [&] { return FmGetVolumeLabel("/System", label); }},
        {"set label", [] { return FmSetVolumeLabel("/System", "IMAGE"); }},
    };
    for (const auto& c : cases) {
      SysSetLastError(0);
      EXPECT_FALSE(c.op()) << c.what;
      EXPECT_EQ(SysGetLastError(), FMERR_NOT_SUPPORTED) << c.what;
    }
    EXPECT_TRUE(FmCloseFile(h));

    SysSetLastError(0x1234);
    EXPECT_FALSE(FmFormatVolume(FM_FS_LFS, FM_PARTITION_LFS_C));
    EXPECT_EQ(SysGetLastError(), 0x1234u);

    FmVolumeStat vs;
    std::memset(&vs, 0, sizeof(vs));
    ASSERT_TRUE(FmGetVolumeStat(vol, &vs));
    FmQuotaStat q;
    std::memset(&q, 0xEE, sizeof(q));
    ASSERT_TRUE(FmGetQuotaStat("/System", FM_DIR_TYPE, &q));
    EXPECT_EQ(q.availableSize, vs.availableSize);
    EXPECT_EQ(q.allocatedSize, vs.allocatedSize);
    EXPECT_EQ(q.reservedSize, 0u);
    EXPECT_EQ(q.diskSize, vs.availableSize + vs.allocatedSize);
    EXPECT_EQ(q.clusterSize, 4096u);
  });
}

}  // namespace
