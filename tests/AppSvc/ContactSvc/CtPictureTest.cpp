// Caller pictures and motion dial: the caller-picture checks in their order
// (name, extension, size limits, codec, picture size, trial decode, the
// trial bitmap released) over real picture files on the FAT volume, the
// thumbnail's output form, the media folder's fill check, free names for a
// picture copied into phone memory, the share-picture cache, the
// motion-dial record, the quick-search hooks, and the widget events.
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstring>
#include <string>
#include <vector>

#include "Capture.h"
#include "CtTestEnv.h"
#include "DevPhoneStatus.h"
#include "FileMgr.h"
#include "graphics/WmGrpCore.h"
#include "imgcodec/ImgCodec.h"
#include "jpegcodec/JpegCodec.h"

using namespace cttest;

namespace {

constexpr const char* kPhotos = "/User/Photos";

// `bytes` followed by zeros up to `size` bytes (pictures ignore what
// follows their end), written in pieces.
bool MakeFile(const char* path, UINT32 size, const std::string& bytes = "") {
  HFile h = FmOpenFile(path, FM_CREATE | FM_WRITE | FM_TRUNCATE);
  if (h == INVALID_HOBJ) return false;
  bool ok = bytes.empty() || FmWriteFile(h, bytes.data(), (UINT32)bytes.size());
  static char chunk[64 * 1024];
  for (UINT32 left = size > bytes.size() ? size - (UINT32)bytes.size() : 0; ok && left > 0;) {
    UINT32 n = left < sizeof chunk ? left : (UINT32)sizeof chunk;
    ok = FmWriteFile(h, chunk, n);
    left -= n;
  }
  return FmCloseFile(h) && ok;
}

// ---- Pictures
// ------------------------------------------------------------------------------------
void PngWrite(png_structp png, png_bytep data, png_size_t n) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<char*>(data), n);
}
void PngFlush(png_structp) {}

// A w x h RGBA picture of one colour (0xAARRGGBB).
std::string Png(int w, int h, UINT32 argb) {
  std::string out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return "";
  }
  png_set_write_fn(png, &out, PngWrite, PngFlush);
  png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::string row;
  for (int x = 0; x < w; ++x)
    row += {(char)(argb >> 16), (char)(argb >> 8), (char)argb, (char)(argb >> 24)};
  for (int y = 0; y < h; ++y) png_write_row(png, reinterpret_cast<png_const_bytep>(row.data()));
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

// A PNG whose header announces a width of 0 (no encoder writes one).
std::string PngWithoutWidth() {
  std::string body = "IHDR";
  body += std::string("\0\0\0\0\0\0\0\x28\x08\x02\0\0\0", 13);
  const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(body.data()), (uInt)body.size());
  std::string png("\x89PNG\r\n\x1A\n\0\0\0\x0D", 12);
  png += body;
  png += {(char)(crc >> 24), (char)(crc >> 16), (char)(crc >> 8), (char)crc};
  return png;
}

// A w x h picture of one colour (0xRRGGBB), encoded by the JPEG codec kit.
std::string Jpeg(int w, int h, UINT32 rgb) {
  std::vector<uint8_t> in((size_t)w * h * 3);
  for (size_t i = 0; i < in.size(); i += 3) {
    in[i] = (uint8_t)(rgb >> 16);
    in[i + 1] = (uint8_t)(rgb >> 8);
    in[i + 2] = (uint8_t)rgb;
  }
  JPEG_ENC_INPUT_T e{};
  e.pLuma = in.data();
  e.format = JPEG_ENC_IN_888;
  e.width = w;
  e.height = h;
  e.lumaStride = w * 3;
  e.quality = 8;
  std::vector<uint8_t> out(1 << 20);
  uint32_t size = 0;
  if (JpegEncoder_Hantro_EX(&e, out.data(), (uint32_t)out.size(), &size) != JPEG_OK) return "";
  return std::string(reinterpret_cast<char*>(out.data()), size);
}

// A w x h GIF of one colour: a 2-entry table, every code a literal (a clear
// code keeps the code width at 3 bits).
std::string Gif(int w, int h) {
  std::string g = "GIF89a";
  g += {(char)(w & 0xFF), (char)(w >> 8), (char)(h & 0xFF), (char)(h >> 8), (char)0xF0, 0, 0};
  g += {0, 0, 0, (char)0xFF, (char)0xFF, (char)0xFF};
  g += {',', 0, 0, 0, 0, (char)(w & 0xFF), (char)(w >> 8), (char)(h & 0xFF), (char)(h >> 8), 0};
  std::string data;
  UINT32 acc = 0;
  int bits = 0;
  auto emit = [&](int code) {
    acc |= (UINT32)code << bits;
    for (bits += 3; bits >= 8; bits -= 8, acc >>= 8) data += (char)(acc & 0xFF);
  };
  for (int i = 0; i < w * h; ++i) {
    if (i % 2 == 0) emit(4);  // clear
    emit(1);
  }
  emit(5);
  if (bits > 0) data += (char)(acc & 0xFF);
  g += (char)2;
  for (size_t at = 0; at < data.size(); at += 255) {
    const size_t n = std::min<size_t>(255, data.size() - at);
    g += (char)n;
    g += data.substr(at, n);
  }
  g += {0, ';'};
  return g;
}

// A 4 x 3 8-bit BMP whose pixels name an entry past its 2-entry colour
// table: its header reads well, its pixels do not decode.
std::string BrokenBmp() {
  auto le32 = [](UINT32 v) {
    return std::string{(char)v, (char)(v >> 8), (char)(v >> 16), (char)(v >> 24)};
  };
  std::string info = le32(40) + le32(4) + le32(3) + std::string{1, 0, 8, 0} + le32(0) + le32(0) +
                     le32(0) + le32(0) + le32(2) + le32(0);
  info += le32(0x112233) + le32(0x445566);
  std::string pixels(12, (char)7);
  return "BM" + le32((UINT32)(14 + info.size() + pixels.size())) + le32(0) +
         le32((UINT32)(14 + info.size())) + info + pixels;
}

TEST(CtPicture, CallerPictureChecksInOrder) {
  RunCt([]() {
    FmCreateDir("/User/Pics");
    ShowCtLines();
    // Each picture is made, checked and removed again: the volume holds a
    // few of the large ones only.
    struct Case {
      const char* file;
      UINT32 size;
      std::string picture;
      BOOL ok;
      const char* refusal;  // part of the line of the step that refuses it
    } cases[] = {
        {"/User/Pics/big.jpg", 2 * 1024 * 1024, Jpeg(3000, 2000, 0x2040C0), TRUE, ""},
        {"/User/Pics/big.gif", 2 * 1024 * 1024, Gif(30, 20), FALSE, "[GIF fild]"},
        {"/User/Pics/edge.GIF", CT_CALLER_ID_GIF_SIZE_MAX, Gif(30, 20), TRUE, ""},
        {"/User/Pics/huge.jpg", CT_CALLER_ID_SIZE_MAX + 1, Jpeg(64, 48, 0x2040C0), FALSE,
         "> (3264*2448)"},
        {"/User/Pics/limit.jpg", CT_CALLER_ID_SIZE_MAX, Jpeg(3264, 2448, 0x2040C0), TRUE, ""},
        {"/User/Pics/flat.png", 100, PngWithoutWidth(), FALSE, "ImgGetImageInfo return FALSE"},
        {"/User/Pics/broken.bmp", 100, BrokenBmp(), FALSE, "MxGetThumbNailBitmap return NULL"},
        {"/User/Pics/noext", 100, Jpeg(10, 10, 0), FALSE, "AcStrlen ( szFileExt ) == 0"},
        {"/User/Pics/text.jpg", 100, "not a picture", FALSE, "IMG_CODEC_NONE >> INVALID FILE"},
    };
    for (const Case& c : cases) {
      TASK_ASSERT(ASSERT_FALSE(c.picture.empty()) << c.file);
      TASK_ASSERT(ASSERT_TRUE(MakeFile(c.file, c.size, c.picture)) << c.file);
      capture::Reset();
      const UINT32 heapFree = AppHeapFree();
      EXPECT_EQ(c.ok, CtSvcGetAvailbleCallerID(c.file)) << c.file;
      if (!c.ok) {
        EXPECT_NE(std::string::npos, LastCtLine().find(c.refusal))
            << c.file << ": " << LastCtLine();
      }
      EXPECT_EQ(heapFree, AppHeapFree()) << c.file << ": the trial bitmap is released";
      EXPECT_TRUE(FmRemoveFile(c.file)) << c.file;
    }
    capture::Reset();
    EXPECT_FALSE(CtSvcGetAvailbleCallerID("/User/Pics/missing.jpg"));
    EXPECT_NE(std::string::npos, LastCtLine().find("FmGetFileAttributes returns FALSE"));
    EXPECT_FALSE(CtSvcGetAvailbleCallerID(""));
    EXPECT_FALSE(CtSvcGetAvailbleCallerID(nullptr));
  });
}

TEST(CtPicture, ThumbnailKeepsATransparentColourAndSwfIsFoundByExtension) {
  RunCt([]() {
    TASK_ASSERT(ASSERT_TRUE(MakeFile("/User/a.png", 0, Png(10, 10, 0x80FF0000))));
    TASK_ASSERT(ASSERT_TRUE(MakeFile("/User/b.jpg", 0, Jpeg(10, 10, 0x0000FF))));
    ShowCtLines();
    const UINT32 heapFree = AppHeapFree();
    WmBitmap* a = CtSvcGetThumbNailBitmap("/User/a.png", 40, 30);
    WmBitmap* b = CtSvcGetThumbNailBitmap("/User/b.jpg", 40, 30);
    TASK_ASSERT(ASSERT_NE(nullptr, a));
    TASK_ASSERT(ASSERT_NE(nullptr, b));
    // The transparent picture keeps its alpha at 32 bits; the other is
    // decoded at the panel's 16 bits.
    EXPECT_EQ(32, a->bitsPerPixel);
    EXPECT_EQ(40, a->rectW);
    EXPECT_EQ(30, a->rectH);
    EXPECT_EQ(0x80FF0000u, static_cast<const UINT32*>(a->pBits)[0]);
    EXPECT_EQ(16, b->bitsPerPixel);
    EXPECT_EQ(40, b->rectW);
    EXPECT_EQ(30, b->rectH);
    EXPECT_EQ(0x001F, static_cast<const UINT16*>(b->pBits)[0] & 0x001F);
    capture::Reset();
    EXPECT_EQ(nullptr, CtSvcGetThumbNailBitmap("/User/none.jpg", 40, 30));
    EXPECT_EQ("CtSvcGetThumbNailBitmap: pbImage is NULL\n", LastCtLine());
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
    FmCreateDir(kPhotos);
    TASK_ASSERT(ASSERT_TRUE(MakeFile("/User/Photos/anna.jpg", 0, Jpeg(300, 300, 0xC08040))));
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
    EXPECT_EQ(16, info.pCtCallerID->bitsPerPixel) << "an opaque picture at the panel's depth";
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
    EXPECT_TRUE(CtSvcAddAdnRecords2QsData());
    EXPECT_TRUE(CtSvcDeleteAllAdnRecordInQsData());
    CtSimGetStateInfo()->memLoadingStatus = CT_LOAD_MEMORY_INITIALIZE;  // a reload runs
    EXPECT_FALSE(CtSvcAddAdnRecords2QsData());
    EXPECT_FALSE(CtSvcDeleteAllAdnRecordInQsData());
  });
}

// The widget events: the birthday refresh waits while the PC suite is
// connected or synchronises; a refused event fails the update but never a
// reset.
TEST(CtPicture, WidgetEventsAndTheirRefusals) {
  struct Case {
    const char* what;
    UINT8 suite, suiteEx;  // the PC suite's connection and mode
    BOOL delivers;
    BOOL birthday, top, buddy;  // the results
    std::vector<std::string> events;
  } cases[] = {
      {"delivered",
       0,
       0,
       TRUE,
       TRUE,
       TRUE,
       TRUE,
       {"onWidgetBirthdayChange", "onWidgetTop5UserAdd", "onWidgetBuddyListUserAdd",
        "onWidgetTop5UserAdd", "onWidgetBuddyListUserAdd"}},
      {"refused",
       0,
       0,
       FALSE,
       FALSE,
       FALSE,
       FALSE,
       {"onWidgetBirthdayChange", "onWidgetTop5UserAdd", "onWidgetBuddyListUserAdd",
        "onWidgetTop5UserAdd", "onWidgetBuddyListUserAdd"}},
      {"suite connected",
       PSV_NET_APP_CONNECTED,
       0,
       FALSE,
       TRUE,
       FALSE,
       FALSE,
       {"onWidgetTop5UserAdd", "onWidgetBuddyListUserAdd", "onWidgetTop5UserAdd",
        "onWidgetBuddyListUserAdd"}},
      {"suite synchronising",
       0,
       PSV_NET_APP_EX_SYNC_MODE,
       TRUE,
       TRUE,
       TRUE,
       TRUE,
       {"onWidgetTop5UserAdd", "onWidgetBuddyListUserAdd", "onWidgetTop5UserAdd",
        "onWidgetBuddyListUserAdd"}},
  };
  RunCt([&]() {
    for (const Case& c : cases) {
      PhsSetNetAppStatus(PHS_NET_APP_BRAMLINK, c.suite);
      PhsSetNetAppExStatus(PHS_NET_APP_BRAMLINK, c.suiteEx);
      Neighbours().widgetEvents.clear();
      Neighbours().widgetDelivers = c.delivers;
      EXPECT_EQ(c.birthday, CtSvcResetNTouchBirthdayWidget()) << c.what;
      EXPECT_EQ(c.top, CtSvcUpdateTopNWidget(2)) << c.what;
      EXPECT_EQ(c.buddy, CtSvcUpdateBuddyWidget(2)) << c.what;
      EXPECT_TRUE(CtSvcResetNTouchTopNWidget()) << c.what;
      EXPECT_TRUE(CtSvcResetNTouchBuddyWidget()) << c.what;
      EXPECT_EQ(c.events, Neighbours().widgetEvents) << c.what;
    }
    Neighbours().widgetEvents.clear();
    capture::ExpectReports(ASSERTION_REQUIRE, "iUpdateIndex>-1");
    EXPECT_FALSE(CtSvcUpdateTopNWidget(-1));
    EXPECT_FALSE(CtSvcUpdateBuddyWidget(-1));
    EXPECT_TRUE(Neighbours().widgetEvents.empty());
  });
}

}  // namespace
