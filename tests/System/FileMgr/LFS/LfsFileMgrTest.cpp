// The image file system behind the file manager: its port registered with
// the mount table before the file manager is created, an image mounted on
// "/System" (a folder of a RAM volume mounted on "/", so no FAT volume is
// needed), then read, listed and refused writes through the flat file API.
#include <gtest/gtest.h>

#include <cstring>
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

}  // namespace
