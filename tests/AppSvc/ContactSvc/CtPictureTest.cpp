// Caller pictures and motion dial: the caller-picture checks in their order
// (name, extension, size limits, codec, picture size, trial decode, the
// trial bitmap released), the thumbnail's output form, the media folder's
// fill check, free names for a picture copied into phone memory, the
// share-picture cache, the motion-dial record, and the quick-search hooks.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "CtTestEnv.h"
#include "FileMgr.h"
#include "graphics/WmGrpCore.h"

using namespace cttest;

namespace {

constexpr const char* kPhotos = "/User/Photos";

// A file of `size` bytes, written in pieces.
bool MakeFile(const char* path, UINT32 size) {
  HFile h = FmOpenFile(path, FM_CREATE | FM_WRITE | FM_TRUNCATE);
  if (h == INVALID_HOBJ) return false;
  static char chunk[64 * 1024];
  bool ok = true;
  for (UINT32 left = size; ok && left > 0;) {
    UINT32 n = left < sizeof chunk ? left : (UINT32)sizeof chunk;
    ok = FmWriteFile(h, chunk, n);
    left -= n;
  }
  return FmCloseFile(h) && ok;
}

TEST(CtPicture, CallerPictureChecksInOrder) {
  RunCt([]() {
    FmCreateDir("/User/Pics");
    // Each picture is made, checked and removed again: the volume holds a
    // few of the large ones only.
    struct Case {
      const char* file;
      UINT32 size;
      int codec;  // -1: unknown to the image library
      UINT32 width, height;
      bool decodes;
      BOOL ok;
      size_t trials;  // trial decodes made
    } cases[] = {
        {"/User/Pics/big.jpg", 2 * 1024 * 1024, IMG_CODEC_JPEG, 3000, 2000, true, TRUE, 1},
        {"/User/Pics/big.gif", 2 * 1024 * 1024, IMG_CODEC_GIF, 300, 200, true, FALSE, 0},
        {"/User/Pics/edge.GIF", CT_CALLER_ID_GIF_SIZE_MAX, IMG_CODEC_GIF, 300, 200, true, TRUE, 1},
        {"/User/Pics/huge.jpg", CT_CALLER_ID_SIZE_MAX + 1, IMG_CODEC_JPEG, 3264, 2448, true, FALSE,
         0},
        {"/User/Pics/limit.jpg", CT_CALLER_ID_SIZE_MAX, IMG_CODEC_JPEG, 3264, 2448, true, TRUE, 1},
        {"/User/Pics/flat.png", 100, IMG_CODEC_PNG, 0, 40, true, FALSE, 0},
        {"/User/Pics/broken.jpg", 100, IMG_CODEC_JPEG, 10, 10, false, FALSE, 1},
        {"/User/Pics/noext", 100, IMG_CODEC_JPEG, 10, 10, true, FALSE, 0},
        {"/User/Pics/text.jpg", 100, -1, 0, 0, false, FALSE, 0},
    };
    for (const Case& c : cases) {
      TASK_ASSERT(ASSERT_TRUE(MakeFile(c.file, c.size)) << c.file);
      if (c.codec >= 0)
        Neighbours().images[c.file] = {c.codec, c.width, c.height, c.decodes, false};
      Neighbours().decodes.clear();
      const UINT32 heapFree = AppHeapFree();
      EXPECT_EQ(c.ok, CtSvcGetAvailbleCallerID(c.file)) << c.file;
      EXPECT_EQ(c.trials, Neighbours().decodes.size()) << c.file;
      if (!Neighbours().decodes.empty()) {
        EXPECT_EQ(CT_CALLER_ID_TRIAL_W, Neighbours().decodes[0].width);
        EXPECT_EQ(CT_CALLER_ID_TRIAL_H, Neighbours().decodes[0].height);
        EXPECT_EQ(IMG_RGB_OUTPUT, Neighbours().decodes[0].output);
      }
      EXPECT_EQ(heapFree, AppHeapFree()) << c.file << ": the trial bitmap is released";
      EXPECT_TRUE(FmRemoveFile(c.file)) << c.file;
    }
    Neighbours().images["/User/Pics/missing.jpg"] = {IMG_CODEC_JPEG, 10, 10, true, false};
    EXPECT_FALSE(CtSvcGetAvailbleCallerID("/User/Pics/missing.jpg"));
    EXPECT_FALSE(CtSvcGetAvailbleCallerID(""));
    EXPECT_FALSE(CtSvcGetAvailbleCallerID(nullptr));
  });
}

TEST(CtPicture, ThumbnailKeepsATransparentColourAndSwfIsFoundByExtension) {
  RunCt([]() {
    Neighbours().images["/User/a.png"] = {IMG_CODEC_PNG, 10, 10, true, true};
    Neighbours().images["/User/b.jpg"] = {IMG_CODEC_JPEG, 10, 10, true, false};
    const UINT32 heapFree = AppHeapFree();
    WmBitmap* a = CtSvcGetThumbNailBitmap("/User/a.png", 40, 30);
    WmBitmap* b = CtSvcGetThumbNailBitmap("/User/b.jpg", 40, 30);
    TASK_ASSERT(ASSERT_NE(nullptr, a));
    TASK_ASSERT(ASSERT_NE(nullptr, b));
    // The transparent picture keeps its alpha at 32 bits; the other is
    // decoded at the panel's 16 bits.
    EXPECT_EQ(32, a->bitsPerPixel);
    EXPECT_EQ(16, b->bitsPerPixel);
    EXPECT_EQ(40, b->rectW);
    EXPECT_EQ(30, b->rectH);
    TASK_ASSERT(ASSERT_EQ(2u, Neighbours().decodes.size()));
    EXPECT_EQ(IMG_BGRA_8888_OUTPUT_AND_ROTATE, Neighbours().decodes[0].output);
    EXPECT_EQ(IMG_RGB_565_OUTPUT_AND_ROTATE, Neighbours().decodes[1].output);
    EXPECT_EQ(40, Neighbours().decodes[1].width);
    EXPECT_EQ(30, Neighbours().decodes[1].height);
    EXPECT_EQ(nullptr, CtSvcGetThumbNailBitmap("/User/none.jpg", 40, 30));
    CtSvcFreeBitmap(a);
    CtSvcFreeBitmap(b);
    CtSvcFreeBitmap(nullptr);
    EXPECT_EQ(heapFree, AppHeapFree());

    EXPECT_TRUE(__CtSvcContactFlashIsSWFExt("/User/a.swf"));
    EXPECT_TRUE(__CtSvcContactFlashIsSWFExt("/User/b.SwF"));
    EXPECT_FALSE(__CtSvcContactFlashIsSWFExt("/User/c.swf.jpg"));
    EXPECT_FALSE(__CtSvcContactFlashIsSWFExt("/User/swf"));
  });
}

TEST(CtPicture, MediaFolderIsFullAtNineHundredNinetyNineFiles) {
  RunCt([]() {
    Neighbours().saveFolders["JPG"] = kPhotos;
    Neighbours().folderCount = 998;
    EXPECT_FALSE(CtIsFileFull("/Card/a.jpg"));
    Neighbours().folderCount = 999;
    EXPECT_TRUE(CtIsFileFull("/Card/a.jpg"));
  });
}

TEST(CtPicture, PhoneMemoryNamesTakeTheNextFreeNumber) {
  RunCt([]() {
    Neighbours().saveFolders["JPG"] = kPhotos;
    Neighbours().saveFolders[""] = "/User/Other";
    FmCreateDir(kPhotos);
    char out[CT_FILE_PATH_MAX];
    EXPECT_TRUE(CtSvcGetFilePathName4PhoneMemory("/Card/DCIM/pic.jpg", out));
    EXPECT_STREQ("/User/Photos/pic.jpg", out);
    EXPECT_TRUE(MakeFile("/User/Photos/pic.jpg", 10));
    EXPECT_TRUE(CtSvcGetFilePathName4PhoneMemory("/Card/DCIM/pic.jpg", out));
    EXPECT_STREQ("/User/Photos/pic_001.jpg", out);
    EXPECT_TRUE(MakeFile("/User/Photos/pic_001.jpg", 10));
    EXPECT_TRUE(CtSvcGetFilePathName4PhoneMemory("/Card/DCIM/pic.jpg", out));
    EXPECT_STREQ("/User/Photos/pic_002.jpg", out);
    EXPECT_TRUE(CtSvcGetFilePathName4PhoneMemory("/Card/DCIM/pic_001.jpg", out));
    EXPECT_STREQ("/User/Photos/pic_002.jpg", out) << "a numbered name has its number replaced";
    // A name without an extension is numbered at its end.
    Neighbours().takenPaths.insert("/User/Other/readme");
    EXPECT_TRUE(CtSvcGetFilePathName4PhoneMemory("/Card/readme", out));
    EXPECT_STREQ("/User/Other/readme_001", out);
    // A path too long to grow gives its last four characters before the dot.
    Neighbours().saveFolders["JPG"] = "/User/Photos/Saved";
    std::string longName(230, 'n');
    std::string src = "/Card/" + longName + ".jpg";
    std::string taken = "/User/Photos/Saved/" + longName + ".jpg";
    TASK_ASSERT(ASSERT_GT(taken.size() + 4, 255u));
    TASK_ASSERT(ASSERT_LE(taken.size(), 255u));
    Neighbours().takenPaths.insert(taken);
    EXPECT_TRUE(CtSvcGetFilePathName4PhoneMemory(src.c_str(), out));
    std::string expect = taken;
    expect.replace(taken.size() - 8, 4, "_001");
    EXPECT_EQ(expect, std::string(out));
    EXPECT_EQ(taken.size(), std::strlen(out));
  });
}

TEST(CtPicture, PhoneMemoryNamesRunOutAfterNineHundredNinetyEight) {
  RunCt([]() {
    Neighbours().saveFolders[""] = kPhotos;
    FmCreateDir(kPhotos);
    EXPECT_TRUE(MakeFile("/User/Photos/p.txt", 1));
    for (int i = 1; i <= 998; i++) {
      char name[64];
      std::snprintf(name, sizeof name, "/User/Photos/p_%03d.txt", i);
      TASK_ASSERT(ASSERT_TRUE(MakeFile(name, 1)) << name);
    }
    char out[CT_FILE_PATH_MAX];
    EXPECT_FALSE(CtSvcGetFilePathName4PhoneMemory("/Card/p.txt", out));
    EXPECT_STREQ("/User/Photos/p_998.txt", out) << "the last name tried";
  });
}

TEST(CtPicture, SharePictureCacheKeepsTheLastMessage) {
  RunCt([]() {
    Ct2PictMsg in{}, out{};
    std::strcpy(in.szName, "Anna");
    std::strcpy(in.szAddr, "/User/Photos/anna.jpg");
    EXPECT_TRUE(CtSvcGetCachedContact2SharePicture(&out));
    EXPECT_STREQ("", out.szName) << "empty at start";
    EXPECT_TRUE(CtSvcSetContact2SharePicture(&in));
    EXPECT_TRUE(CtSvcGetCachedContact2SharePicture(&out));
    EXPECT_EQ(0, std::memcmp(&in, &out, sizeof in));
    capture::ExpectReports(ASSERTION_REQUIRE, "pRecord");
    EXPECT_FALSE(CtSvcSetContact2SharePicture(nullptr));
    EXPECT_FALSE(CtSvcGetCachedContact2SharePicture(nullptr));
  });
}

TEST(CtPicture, MotionDialReadsTheContactsNumberAndPicture) {
  RunCt([]() {
    Neighbours().images["/User/Photos/anna.jpg"] = {IMG_CODEC_JPEG, 300, 300, true, false};
    CtRecord r = Phone("Anna Lee", {"0401", "0402"});
    std::strcpy(r.szImage, "/User/Photos/anna.jpg");
    TASK_ASSERT(ASSERT_TRUE(CtDbCtAdd(&r)));
    const UINT32 heapFree = AppHeapFree();
    CtMotionDialInfo info{};
    info.iCtDbindex = r.index;
    info.iCtPhoneindex = 1;
    info.iStorage = 0;
    TASK_ASSERT(ASSERT_TRUE(CtDbGetMotionDilaInfo(&info)));
    EXPECT_STREQ("Anna Lee", info.szName);
    EXPECT_STREQ("0402", info.szNumber);
    TASK_ASSERT(ASSERT_NE(nullptr, info.pCtCallerID));
    EXPECT_EQ(CT_MOTION_DIAL_PICTURE_SIZE, info.pCtCallerID->rectW);
    EXPECT_EQ(CT_MOTION_DIAL_PICTURE_SIZE, info.pCtCallerID->rectH);
    TASK_ASSERT(ASSERT_EQ(1u, Neighbours().decodes.size()));
    EXPECT_EQ(CT_MOTION_DIAL_PICTURE_SIZE, Neighbours().decodes[0].width);
    EXPECT_EQ(CT_MOTION_DIAL_PICTURE_SIZE, Neighbours().decodes[0].height);
    EXPECT_EQ(r.index, info.iCtDbindex);
    EXPECT_EQ(1, info.iCtPhoneindex);
    EXPECT_EQ(0, info.iStorage);
    CtSvcFreeBitmap(info.pCtCallerID);

    CtMotionDialInfo empty{};
    empty.iCtDbindex = r.index;
    empty.iCtPhoneindex = 3;
    std::strcpy(empty.szNumber, "kept");
    EXPECT_FALSE(CtDbGetMotionDilaInfo(&empty)) << "an empty number slot";
    EXPECT_STREQ("kept", empty.szNumber);
    CtSvcFreeBitmap(empty.pCtCallerID);
    empty.iCtDbindex = -1;
    EXPECT_FALSE(CtDbGetMotionDilaInfo(&empty));
    empty.iCtDbindex = 1999;
    EXPECT_FALSE(CtDbGetMotionDilaInfo(&empty)) << "no such contact";
    EXPECT_EQ(heapFree, AppHeapFree()) << "every caller picture is released";

    CtRecord sim = r;
    sim.recordType = CT_RECORD_TYPE_ADN;
    sim.szImage[0] = '\0';
    CtMotionDialInfo s{};
    EXPECT_TRUE(CtSvcConvert2MotionDial(sim, 0, &s));
    EXPECT_EQ(1, s.iStorage);
    EXPECT_EQ(nullptr, s.pCtCallerID);
    EXPECT_FALSE(CtSvcConvert2MotionDial(sim, 5, &s));
    capture::ExpectReports(ASSERTION_REQUIRE, "iSelectedPhoneNumberIndex>-1");
    capture::ExpectReports(ASSERTION_REQUIRE, "pMotionDialInfo");
    EXPECT_FALSE(CtSvcConvert2MotionDial(sim, -1, &s));
    EXPECT_FALSE(CtDbGetMotionDilaInfo(nullptr));
  });
}

TEST(CtPicture, QuickSearchHooksFollowTheSimLoading) {
  RunCt([]() {
    Sim().Install(5, 0, 0);
    Sim().loadingStatus = CT_LOAD_MEMORY_SUCCESS;
    EXPECT_TRUE(CtSvcAddAdnRecords2QsData());
    EXPECT_TRUE(CtSvcDeleteAllAdnRecordInQsData());
    Sim().loadingStatus = CT_LOAD_MEMORY_INITIALIZE;
    EXPECT_FALSE(CtSvcAddAdnRecords2QsData());
    EXPECT_FALSE(CtSvcDeleteAllAdnRecordInQsData());
  });
}

}  // namespace
