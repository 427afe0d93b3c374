// Bitmaps: loaded by id from the compiled bitmap files of the black theme
// on the "/System" image, in place (the pixels are the file's bytes), the
// landscape variants ("W_" files) chosen in landscape with the plain file
// as fallback, drawn into a graphics context and compared with a golden
// picture; the file road from the theme folder; freeing (the count lowered
// only by a real free); the slot table's bounds; rotation re-pointing
// loaded slots; a slot reloaded from the theme provider; the file's bitmap count; the loading mode;
// names whose path or landscape name would pass the path limit (never looked up cut).
//
// Goldens live in golden/ beside this file; HANDSET_UPDATE_GOLDEN=1
// rewrites them (look at every one before keeping it).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Capture.h"
#include "DevPhoneStatus.h"
#include "FileMgr.h"
#include "Golden.h"
#include "Harness.h"
#include "LfsImage.h"
#include "MemMgr.h"
#include "NvItemIds.h"
#include "NvMgr.h"
#include "RsrcCompile.h"
#include "RsrcTestEnv.h"
#include "graphics/WmGrpCore.h"

using namespace rsrctest;

namespace {

constexpr COLOR kWhite = 0xFFFF;

// The mapped bytes of an image file.
std::pair<const UINT8*, UINT32> Mapped(const char* path) {
  FmFileAttribute a;
  std::memset(&a, 0, sizeof(a));
  EXPECT_TRUE(FmGetFileAttributes(path, &a)) << path;
  return {static_cast<const UINT8*>(a.startAddr), a.fileSize};
}

bool Inside(const void* p, std::pair<const UINT8*, UINT32> file) {
  const UINT8* b = static_cast<const UINT8*>(p);
  return b >= file.first && b < file.first + file.second;
}

RsrcBitmap& SlotOf(WmBitmap* pbm) { return *reinterpret_cast<RsrcBitmap*>(pbm); }

TEST_F(RsrcBoard, BitmapByIdAndItsLandscapeVariantDrawnIntoAGolden) {
  Run([] {
    TASK_ASSERT(ASSERT_TRUE(_WmGrpInitGraphics()));
    const auto portraitFile = Mapped("/System/Rsrc/Bmp/Black/System.rbm");
    const auto landscapeFile = Mapped("/System/Rsrc/Bmp/Black/W_System.rbm");
    PhsSetStatus(PS_LCDTYPE, PHS_LCD_VERTICAL);
    WmBitmap* p[3];
    for (int id = 1; id <= 3; ++id) {
      p[id - 1] = RsrcLoadBitmap("System.rbm", id);
      TASK_ASSERT(ASSERT_NE(p[id - 1], nullptr));
      EXPECT_TRUE(Inside(p[id - 1]->pBits, portraitFile)) << id;
      EXPECT_EQ(p[id - 1]->type, WM_BITMAP_ALLOC_BY_RSRCMGR);
    }
    EXPECT_EQ(p[0]->rectW, 24);
    EXPECT_TRUE(p[0]->bUseChromakey);
    EXPECT_EQ(p[0]->colorChromakey, 0xF81Fu);
    EXPECT_EQ(p[1]->bitsPerPixel, 32);
    EXPECT_EQ(p[2]->rectW, 120);
    PhsSetStatus(PS_LCDTYPE, PHS_LCD_HORIZONTAL);
    WmBitmap* l[3];
    for (int id = 1; id <= 3; ++id) {
      l[id - 1] = RsrcLoadBitmap("System.rbm", id);
      TASK_ASSERT(ASSERT_NE(l[id - 1], nullptr));
      EXPECT_STREQ(SlotOf(l[id - 1]).szFileName, "System.rbm");
    }
    EXPECT_TRUE(Inside(l[0]->pBits, landscapeFile));
    EXPECT_EQ(l[0]->rectW, 32);
    // Bitmap 2 has no landscape variant: the portrait file serves it.
    EXPECT_TRUE(Inside(l[1]->pBits, portraitFile));
    EXPECT_EQ(l[1]->pBits, p[1]->pBits);
    EXPECT_TRUE(Inside(l[2]->pBits, landscapeFile));
    EXPECT_EQ(l[2]->rectW, 160);
    EXPECT_EQ(_RsrcGetManager()->bitmapTotalCnt, 6);

    constexpr int kW = 200, kH = 64;
    const HGC g = __WmCreateMemGC(SCREEN_0, 16, 0, 0, kW, kH, __FILE__, __LINE__);
    TASK_ASSERT(ASSERT_NE(g, -1));
    WmSetBgColor(g, kWhite);
    WmClearGC(g);
    EXPECT_TRUE(WmDrawBitmap(g, 4, 4, p[0]));
    EXPECT_TRUE(WmDrawBitmap(g, 36, 5, p[1]));
    EXPECT_TRUE(WmDrawBitmap(g, 72, 6, p[2]));
    EXPECT_TRUE(WmDrawBitmap(g, 4, 36, l[0]));
    EXPECT_TRUE(WmDrawBitmap(g, 40, 37, l[1]));
    EXPECT_TRUE(WmDrawBitmap(g, 36, 52, l[2]));
    std::vector<uint16_t> pixels(size_t(kW) * kH);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        COLOR32 c = 0;
        WmGetPixel(g, x, y, &c);
        pixels[size_t(y) * kW + x] = uint16_t(c);
      }
    EXPECT_TRUE(golden::MatchRgb565(GOLDEN_DIR "/system_bitmaps.png", pixels.data(), kW, kH));
    EXPECT_TRUE(__WmDeleteGCA(g, __FILE__, __LINE__));
    for (WmBitmap* b : {p[0], p[1], p[2], l[0], l[1], l[2]}) EXPECT_TRUE(RsrcFreeBitmap(b));
    EXPECT_EQ(_RsrcGetManager()->bitmapTotalCnt, 0);
    EXPECT_TRUE(_WmGrpDestroyGraphics());
  });
}

TEST_F(RsrcBoard, LandscapeOnlyFileIsFoundInLandscapeOnly) {
  Run([] {
    PhsSetStatus(PS_LCDTYPE, PHS_LCD_VERTICAL);
    // "W_System.rbm" exists; "System2.rbm" does not, nor "W_System2.rbm".
    EXPECT_EQ(RsrcLoadBitmap("System2.rbm", 1), nullptr);
    PhsSetStatus(PS_LCDTYPE, PHS_LCD_HORIZONTAL_REVERSE);
    WmBitmap* b = RsrcLoadBitmap("System.rbm", 3);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->rectW, 160);
    EXPECT_TRUE(RsrcFreeBitmap(b));
  });
}

// Five folders of 40 characters under "/System/" and a 42-character file
// name make a path of exactly 255 characters, the longest the path buffer
// holds. One character more in the name is not found, although the path
// cut to the buffer would name that file. The same on the file road, under
// the theme folder, four characters longer than "/System/" (so the file's
// name there is four characters shorter).
TEST_F(RsrcBoard, NameWhosePathPassesTheLimitIsNotFound) {
  const std::string dir(40, 'd');
  const std::string kept = std::string(38, 'n') + ".rbm";
  rsrcc::BitmapRecord r;
  r.id = 1;
  r.w = 2;
  r.h = 2;
  r.pixels.assign(8, 0x11);
  lfsimage::Node folder = lfsimage::Dir(dir, {lfsimage::File(kept, rsrcc::EncodeBitmaps({r}))});
  for (int i = 0; i < 4; ++i) folder = lfsimage::Dir(dir, {folder});
  LayImages(lfsimage::BuildImage("System", lfsimage::Dir("", {folder})).bytes,
            BuildImage("SystemQVX"));
  Run([&] {
    std::string path = "/System/";
    for (int i = 0; i < 5; ++i) path += dir + "/";
    TASK_ASSERT(ASSERT_EQ(path.size() + kept.size(), size_t(RSRC_PATH_MAX - 1)));
    _NvTestOverrideString(NV_SI_SKIN_COLOR_USED_BITMAP_PATH, path.c_str());
    _NvTestOverrideString(NV_SI_SKIN_COLOR_BASE_BITMAP_PATH, path.c_str());
    PhsSetStatus(PS_LCDTYPE, PHS_LCD_VERTICAL);
    WmBitmap* b = RsrcLoadBitmap(kept.c_str(), 1);
    TASK_ASSERT(ASSERT_NE(b, nullptr));
    EXPECT_EQ(b->rectW, 2);
    EXPECT_TRUE(RsrcFreeBitmap(b));
    EXPECT_EQ(RsrcLoadBitmap((kept + "x").c_str(), 1), nullptr);
    // The file road: the same folders under the theme folder of the RAM
    // volume, the name given with its folders.
    std::string name;
    for (int i = 0; i < 5; ++i) {
      name += dir + "/";
      TASK_ASSERT(ASSERT_TRUE(FmCreateDir((RSRC_THEME_FOLDER + name).c_str())));
    }
    name += kept.substr(4);
    TASK_ASSERT(ASSERT_EQ(std::strlen(RSRC_THEME_FOLDER) + name.size(), size_t(RSRC_PATH_MAX - 1)));
    WriteRamFile(RSRC_THEME_FOLDER + name, rsrcc::EncodeBitmaps({r}));
    TASK_ASSERT(ASSERT_TRUE(RsrcSetBitmapLoc(RSRC_BMP_FS)));
    b = RsrcLoadBitmap(name.c_str(), 1);
    TASK_ASSERT(ASSERT_NE(b, nullptr));
    EXPECT_EQ(SlotOf(b).bmpLoc, RSRC_BMP_FS);
    EXPECT_TRUE(RsrcFreeBitmap(b));
    EXPECT_EQ(RsrcLoadBitmap((name + "x").c_str(), 1), nullptr);
    EXPECT_TRUE(RsrcSetBitmapLoc(RSRC_BMP_LFS));
    EXPECT_EQ(_RsrcGetManager()->bitmapTotalCnt, 0);
  });
}

std::vector<std::string> gAsked;
BOOL RecordAsked(const char* szFileName, INT32, INT32*) {
  gAsked.push_back(szFileName);
  return FALSE;
}

// A theme provider that has a heap copy of bitmap 3 of "System.rbm" and
// nothing else.
BOOL ThemeHasThree(const char* szFileName, INT32 bitmapID, INT32* pAccess) {
  *pAccess = 33;
  return std::strcmp(szFileName, "System.rbm") == 0 && bitmapID == 3;
}
WmBitmap* ThemeCopy(INT32 access, WmBitmap* pSlotBitmap) {
  if (access != 33) return nullptr;
  pSlotBitmap->rectW = 2;
  pSlotBitmap->rectH = 1;
  pSlotBitmap->bitsPerPixel = 16;
  pSlotBitmap->compressType = COMPRESS_NONE;
  UINT16* px = static_cast<UINT16*>(MemAlloc(2 * sizeof(UINT16)));
  px[0] = px[1] = 0x07E0;
  pSlotBitmap->pBits = px;
  return pSlotBitmap;
}

// Reloading a slot from the theme: the provider's bitmap replaces the
// slot's (heap pixels from then on, freed with the slot); without a theme
// bitmap the slot keeps what it had.
TEST_F(RsrcBoard, ReloadFromTheThemeReplacesOrKeepsTheSlotsBitmap) {
  Run([] {
    WmBitmap* b = RsrcLoadBitmap("System.rbm", 3);
    WmBitmap* keep = RsrcLoadBitmap("System.rbm", 1);
    TASK_ASSERT(ASSERT_NE(b, nullptr));
    TASK_ASSERT(ASSERT_NE(keep, nullptr));
    const auto file = Mapped((std::string(kBitmapFolder) + "System.rbm").c_str());
    EXPECT_TRUE(Inside(b->pBits, file));
    const WmBitmap before = *keep;
    EXPECT_FALSE(__RsrcReloadBitmapInTheme(&SlotOf(b), "System.rbm"));  // no provider yet
    RsrcRegisterFucntion(0, reinterpret_cast<void*>(&ThemeHasThree));
    RsrcRegisterFucntion(1, reinterpret_cast<void*>(&ThemeCopy));
    EXPECT_TRUE(__RsrcReloadBitmapInTheme(&SlotOf(b), "System.rbm"));
    EXPECT_EQ(SlotOf(b).bmpLoc, RSRC_BMP_FS);
    EXPECT_EQ(b->rectW, 2);
    EXPECT_EQ(b->type, WM_BITMAP_ALLOC_BY_RSRCMGR);
    EXPECT_FALSE(Inside(b->pBits, file));
    EXPECT_EQ(static_cast<const UINT16*>(b->pBits)[1], 0x07E0);
    // Again: the earlier heap copy goes, the new one takes its place.
    EXPECT_TRUE(__RsrcReloadBitmapInTheme(&SlotOf(b), "System.rbm"));
    EXPECT_FALSE(__RsrcReloadBitmapInTheme(&SlotOf(keep), "System.rbm"));
    EXPECT_EQ(std::memcmp(keep, &before, sizeof(before)), 0);
    EXPECT_EQ(SlotOf(keep).bmpLoc, RSRC_BMP_LFS);
    RsrcRegisterFucntion(0, nullptr);
    RsrcRegisterFucntion(1, nullptr);
    EXPECT_TRUE(RsrcFreeBitmap(b));
    EXPECT_TRUE(RsrcFreeBitmap(keep));
  });
}

// In landscape the theme is asked for the "W_" name, then the name. A
// name whose "W_" name does not fit the name buffer has no landscape
// variant: it is asked for as itself, never as a cut "W_" name.
TEST_F(RsrcBoard, LandscapeNameTooLongIsAskedForAsItself) {
  Run([] {
    RsrcRegisterFucntion(0, reinterpret_cast<void*>(&RecordAsked));
    RsrcEnableThemeBitmap(TRUE);
    PhsSetStatus(PS_LCDTYPE, PHS_LCD_HORIZONTAL);
    const std::string fits(RSRC_PATH_MAX - 3, 'a');  // "W_" and the name fill the buffer
    const std::string over(RSRC_PATH_MAX - 2, 'b');
    EXPECT_EQ(RsrcLoadBitmap(fits.c_str(), 1), nullptr);
    EXPECT_EQ(RsrcLoadBitmap(over.c_str(), 1), nullptr);
    EXPECT_EQ(gAsked, (std::vector<std::string>{"W_" + fits, fits, over, over}));
    RsrcEnableThemeBitmap(FALSE);
    RsrcRegisterFucntion(0, nullptr);
  });
}

TEST_F(RsrcBoard, SystemBitmapRecordsThePlainName) {
  Run([] {
    PhsSetStatus(PS_LCDTYPE, PHS_LCD_HORIZONTAL);
    WmBitmap* b = RsrcLoadSysBitmap(1);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->rectW, 32);
    EXPECT_STREQ(SlotOf(b).szFileName, "System.rbm");
    EXPECT_EQ(SlotOf(b).bmpType, RSRC_BMP_SYS);
    EXPECT_EQ(SlotOf(b).iBitmap, 1);
    EXPECT_TRUE(RsrcFreeBitmap(b));
  });
}

TEST_F(RsrcBoard, FreeingTwiceLowersTheCountOnce) {
  Run([] {
    WmBitmap* b = RsrcLoadBitmap("System.rbm", 3);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(_RsrcGetManager()->bitmapTotalCnt, 1);
    const int line = __LINE__ + 1;
    EXPECT_TRUE(RsrcFreeBitmap(b));
    EXPECT_EQ(_RsrcGetManager()->bitmapTotalCnt, 0);
    // The free slot shows who freed it; its size fields hold no pointer.
    EXPECT_EQ(b->compressType, COMPRESS_INVALID);
    EXPECT_EQ(b->rectW, line);
    EXPECT_EQ(b->rectH, 0);
    EXPECT_EQ(SlotOf(b).nFreeLine, line);
    EXPECT_EQ(SlotOf(b).hEH, -1);
    EXPECT_EQ(SlotOf(b).iBitmap, -1);
    EXPECT_FALSE(RsrcFreeBitmap(b));
    EXPECT_FALSE(RsrcFreeBitmap(nullptr));
    EXPECT_EQ(_RsrcGetManager()->bitmapTotalCnt, 0);
  });
}

TEST_F(RsrcBoard, FreeOfABitmapOutsideTheTableIsRefused) {
  capture::ExpectReports(ASSERTION_ASSERT, "pbmBitmap is in the bitmap slot table");
  Run([] {
    WmBitmap own;
    std::memset(&own, 0, sizeof(own));
    own.pBits = &own;
    EXPECT_FALSE(RsrcFreeBitmap(&own));
    EXPECT_EQ(_RsrcGetManager()->bitmapTotalCnt, 0);
  });
}

TEST_F(RsrcBoard, FullSlotTableIsAnErrorResult) {
  capture::ExpectReports(ASSERTION_ASSERT, "bitmapTotalCnt < RSRC_BITMAP_COUNT_MAX - 1");
  Run([] {
    _RsrcGetManager()->bitmapTotalCnt = RSRC_BITMAP_COUNT_MAX - 1;
    EXPECT_EQ(RsrcLoadBitmap("System.rbm", 1), nullptr);
    _RsrcGetManager()->bitmapTotalCnt = 0;
    // The probe wraps: every slot but the last occupied, the cursor at 0.
    RsrcBitmap* a = _RsrcGetManager()->bitmapArray;
    static UINT8 dummy;
    for (int i = 0; i < RSRC_BITMAP_COUNT_MAX - 1; ++i) a[i].bitmap.pBits = &dummy;
    WmBitmap* b = RsrcLoadBitmap("System.rbm", 1);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b, &a[RSRC_BITMAP_COUNT_MAX - 1].bitmap);
    EXPECT_TRUE(RsrcFreeBitmap(b));
    for (int i = 0; i < RSRC_BITMAP_COUNT_MAX - 1; ++i) a[i].bitmap.pBits = nullptr;
  });
}

TEST_F(RsrcBoard, FileRoadCopiesThePixelsFromTheThemeFolder) {
  Run([] {
    const Bytes file = BuildFile("System/Rsrc/Bmp/Black/System.rbm");
    WriteRamFile("/Theme/Blue/System.rbm", file);
    TASK_ASSERT(ASSERT_TRUE(RsrcSetBitmapLoc(RSRC_BMP_FS)));
    WmBitmap* b = RsrcLoadBitmap("System.rbm", 2);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(SlotOf(b).bmpLoc, RSRC_BMP_FS);
    EXPECT_EQ(b->rectW, 28);
    EXPECT_EQ(b->bitsPerPixel, 32);
    // The heap copy holds the record's pixels, 4 bytes each.
    const UINT32 n = (UINT32)file[8];
    UINT32 r = 0;
    for (UINT32 i = 0; i < n; ++i)
      if (file[16 + 16 * i] == 2) std::memcpy(&r, &file[20 + 16 * i], 4);
    EXPECT_EQ(0, std::memcmp(b->pBits, &file[r + 40], 28 * 14 * 4));
    WmBitmap* s = RsrcLoadSysBitmap(1);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->rectW, 24);
    EXPECT_EQ(RsrcLoadBitmap("Missing.rbm", 1), nullptr);
    EXPECT_TRUE(RsrcFreeBitmap(b));
    EXPECT_TRUE(RsrcFreeBitmap(s));
    EXPECT_TRUE(RsrcSetBitmapLoc(RSRC_BMP_LFS));
  });
}

TEST_F(RsrcBoard, LoadingModeAcceptsOnlyItsTwoValues) {
  capture::ExpectReports(ASSERTION_REQUIRE,
                         "RSRC_BMP_LFS == curBmpLoc || RSRC_BMP_FS == curBmpLoc");
  Run([] {
    EXPECT_EQ(int(RsrcGetBitmapLoc()), int(RSRC_BMP_LFS));
    EXPECT_FALSE(RsrcSetBitmapLoc((RsrcBmpLoc)2));
    EXPECT_EQ(int(RsrcGetBitmapLoc()), int(RSRC_BMP_LFS));
  });
}

TEST_F(RsrcBoard, RotationRepointsLoadedSlots) {
  Run([] {
    PhsSetStatus(PS_LCDTYPE, PHS_LCD_VERTICAL);
    WmBitmap* b = RsrcLoadBitmap("System.rbm", 3);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->rectW, 120);
    PhsSetStatus(PS_LCDTYPE, PHS_LCD_HORIZONTAL);
    EXPECT_TRUE(RsrcLoadAllBitmaps(PHS_LCD_HORIZONTAL));
    EXPECT_EQ(b->rectW, 160);
    EXPECT_EQ(SlotOf(b).iBitmap, 3);
    PhsSetStatus(PS_LCDTYPE, PHS_LCD_VERTICAL);
    EXPECT_TRUE(RsrcLoadAllBitmaps(PHS_LCD_VERTICAL));
    EXPECT_EQ(b->rectW, 120);
    EXPECT_TRUE(RsrcFreeBitmap(b));
  });
}

TEST_F(RsrcBoard, BitmapCountOfAFile) {
  capture::ExpectReports(ASSERTION_REQUIRE, "szFileName != NULL");
  Run([] {
    // Signal, battery, title bar, the indicator's two backgrounds, the
    // full-screen Chinese editor's title picture and four soft keys and the
    // combo box's two tab-band backgrounds, the blog client's four frames
    // of its progress animation; the landscape file has the wider six of
    // them.
    EXPECT_EQ(RsrcGetBitmapRsrcCount("System.rbm"), 16);
    EXPECT_EQ(RsrcGetBitmapRsrcCount("W_System.rbm"), 6);
    EXPECT_EQ(RsrcGetBitmapRsrcCount("None.rbm"), 0);
    EXPECT_EQ(RsrcGetBitmapRsrcCount(nullptr), 0);
  });
}

TEST_F(RsrcBoard, ScaledBitmapComesFromTheGraphicsCore) {
  Run([] {
    TASK_ASSERT(ASSERT_TRUE(_WmGrpInitGraphics()));
    WmBitmap* s = RsrcLoadScaledBitmap("System.rbm", 1, 48, 32, RSRC_SVG_SCALE_FILL, 0);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->rectW, 48);
    EXPECT_EQ(s->rectH, 32);
    EXPECT_EQ(_RsrcGetManager()->bitmapTotalCnt, 0);  // the source slot is given back
    EXPECT_TRUE(RsrcFreeScaledBitmap(s));
    EXPECT_TRUE(_WmGrpDestroyGraphics());
  });
}

// What the vector callback was handed.
struct SvgCall {
  std::vector<UINT8> data;
  INT32 size = -1, width = 0, height = 0, angle = 0, bpp = 0;
  BOOL flag = TRUE;
  RsrcSvgScaleType scale = RSRC_SVG_SCALE_INVALID;
};
SvgCall gSvgCall;
WmBitmap gSvgResult;
WmBitmap* RecordSvgFrameEx(const void* pData, INT32 size, BOOL flag, INT32 width, INT32 height,
                           INT32 angle, RsrcSvgScaleType scale, INT32 bpp) {
  const UINT8* p = static_cast<const UINT8*>(pData);
  gSvgCall = SvgCall{std::vector<UINT8>(p, p + size), size, width, height, angle, bpp, flag, scale};
  std::memset(&gSvgResult, 0, sizeof(gSvgResult));
  gSvgResult.compressType = COMPRESS_SVG;
  return &gSvgResult;
}

// A scaled bitmap of a vector record goes to the vector callback with the
// record's data; the size it is told is the requested width by height at
// the record's depth, never more than the data the record holds (a record
// of 100 x 100 with 16 bytes of data).
TEST_F(RsrcBoard, ScaledVectorBitmapTellsTheCallbackNoMoreThanItsData) {
  Run([] {
    const std::string svg = "<svg>0123456789a";  // 16 bytes
    Bytes f(32 + 40, 0);
    auto put = [&](size_t at, UINT32 v) { std::memcpy(&f[at], &v, 4); };
    put(8, 1);    // one entry
    put(16, 7);   // id 7
    put(20, 32);  // its record
    put(32 + 12, COMPRESS_SVG);
    put(32 + 16, 100);
    put(32 + 20, 100);
    f[32 + 24] = 16;
    f.insert(f.end(), svg.begin(), svg.end());
    WriteRamFile("/Theme/Blue/Vector.rbm", f);
    TASK_ASSERT(ASSERT_TRUE(RsrcSetBitmapLoc(RSRC_BMP_FS)));
    EXPECT_TRUE(RsrcSetLoadSvgFrameExCallback(RecordSvgFrameEx));
    struct Case {
      INT32 w, h, size;
    } cases[] = {{48, 32, 16}, {2, 2, 8}};
    for (const Case& c : cases) {
      SCOPED_TRACE(c.w);
      WmBitmap* b = RsrcLoadScaledBitmap("Vector.rbm", 7, c.w, c.h, RSRC_SVG_SCALE_ASPECT_FIT, 90);
      ASSERT_EQ(b, &gSvgResult);
      EXPECT_EQ(b->compressType, COMPRESS_NONE);
      EXPECT_EQ(b->type, WM_BITMAP_ALLOC_BY_RSRCMGR);
      EXPECT_EQ(gSvgCall.size, c.size);
      EXPECT_EQ(std::string(gSvgCall.data.begin(), gSvgCall.data.end()), svg.substr(0, c.size));
      EXPECT_FALSE(gSvgCall.flag);
      EXPECT_EQ(gSvgCall.width, c.w);
      EXPECT_EQ(gSvgCall.height, c.h);
      EXPECT_EQ(gSvgCall.angle, 90);
      EXPECT_EQ(gSvgCall.scale, RSRC_SVG_SCALE_ASPECT_FIT);
      EXPECT_EQ(gSvgCall.bpp, 16);
      EXPECT_EQ(_RsrcGetManager()->bitmapTotalCnt, 0);  // the source slot is given back
    }
    EXPECT_TRUE(RsrcSetBitmapLoc(RSRC_BMP_LFS));
  });
}

int gSvgFrees = 0;
BOOL CountSvgFree(WmBitmap*) {
  ++gSvgFrees;
  return TRUE;
}

TEST_F(RsrcBoard, VectorFreeTakesOnlyTheManagersKind) {
  Run([] {
    EXPECT_TRUE(RsrcSetFreeSvgFrameCallback(CountSvgFree));
    WmBitmap user;
    std::memset(&user, 0, sizeof(user));
    user.type = WM_BITMAP_ALLOC_BY_USER;
    EXPECT_FALSE(RsrcFreeSVGBitmap(&user));
    EXPECT_EQ(gSvgFrees, 0);
    user.type = WM_BITMAP_ALLOC_BY_RSRCMGR;
    EXPECT_TRUE(RsrcFreeSVGBitmap(&user));
    EXPECT_EQ(gSvgFrees, 1);
  });
}

}  // namespace
