// Tests of a style set's pictures: the generated background of the three
// kinds (plain colour of item 0, a base picture recoloured by items 2 and 3
// on its gray pixels, a base picture placed centred), refusals that leave
// the picture as it was, base images decoded by the image codec from BMP
// files, copies of compressed bitmaps, and the preview captured from a
// main window's frame buffer. Expected pixels are worked out here from the
// rules, independently of the code under test.
#include <gtest/gtest.h>

#include <cstring>

#include "CWsWinSet.h"
#include "StyleSetTestUtil.h"
#include "WsTestRig.h"

namespace {

using namespace wstest;
using namespace sstest;

// Size of the generated background. The expected pictures hold W x H pixels without row padding,
// so pixel (x, y) is at index y x W + x.
constexpr int W = 240, H = 320;

// The caller owns the set and deletes it before its rig body ends. With a base path the picture is
// decoded during creation, so the file must exist beforehand.
CWsStyleSet* NewSet(WsStyleBackgroundKind kind, const char* base = nullptr) {
  return CWsStyleSet::Create("Pictures", kind, base, __FILE__, __LINE__);
}

void SetPlainItem(CWsStyleSet* set, WsStyleID id, COLOR32 color, int brightness) {
  const CWsStyleSetItem item(color, brightness, 100, 0, 0, 0);
  set->SetItem(id, &item);
}

// The blend of a gray level v between bg and fg, per channel, packed.
uint16_t Blend(uint32_t v, uint32_t fg, uint32_t bg) {
  // Each sum is at most 255 x 255 = 65025 and so fits in 16 bits. That lets the top five bits of a
  // sum serve directly as a colour field, without a division by 255.
  uint32_t s[3];
  for (int k = 0; k < 3; ++k) {
    // k = 0, 1, 2 gives shifts of 16, 8 and 0, that is red, green and blue.
    const int sh = 16 - 8 * k;
    s[k] = v * ((fg >> sh) & 0xFF) + (255 - v) * ((bg >> sh) & 0xFF);
  }
  // Green keeps five bits, and bit 5 of the pixel stays 0. With v = 128, foreground 0xFF8000 and
  // background 0x0000FF, the sums are 0x7F80, 0x4000 and 0x7E81. They give 0x7800, 0x0200 and
  // 0x000F, packed as 0x7A0F.
  return (uint16_t)((s[0] & 0xF800) | ((s[1] >> 5) & 0x07C0) | ((s[2] >> 11) & 0x001F));
}

TEST(WsStyleSetPicture, PlainKindPaintsItemZeroWithItsBrightness) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              CWsStyleSet* set = NewSet(WS_STYLE_BACKGROUND_NONE);
              TASK_ASSERT(ASSERT_NE(set, nullptr));
              // With T[60] = 153 the channels 51, 102 and 153 become 30, 60 and 91, each rounded
              // down, which is the colour in the comment.
              SetPlainItem(set, WS_STYLE_BACKGROUND, 0x336699, -40);  // 0x1E3C5B
              EXPECT_TRUE(set->GenerateBackgroundImage());
              // Comparing whole vectors checks the number of pixels as well as their values.
              EXPECT_EQ(Pixels16(set->GetBackgroundImage()),
                        std::vector<uint16_t>(W * H, To555(0x1E3C5B)));
              delete set;
            }));
}

TEST(WsStyleSetPicture, PatternKindRecoloursGrayPixelsOf32BitBase) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              CWsStyleSet* set = NewSet(WS_STYLE_BACKGROUND_PATTERN);
              TASK_ASSERT(ASSERT_NE(set, nullptr));
              SetPlainItem(set, WS_STYLE_PATTERN_BACKGROUND, 0x0000FF, 0);
              SetPlainItem(set, WS_STYLE_PATTERN_FOREGROUND, 0xFF8000, 0);
              // Every third diagonal is gray, with levels that vary over the picture. The other
              // pixels keep red at 0x12 and green at 0x34 or 0x35 even when adding x carries out
              // of blue, so none of them can turn gray by accident.
              auto px = [](int x, int y) -> uint32_t {
                if ((x + y) % 3 != 0) return 0xFF123456u + (uint32_t)x;
                const uint32_t v = (uint32_t)(x * y) & 0xFF;
                return 0xFF000000u | v << 16 | v << 8 | v;
              };
              // The base has exactly the screen's size, the smallest that the pattern kind
              // accepts.
              const TestBitmap base(W, H, 32, px);
              TASK_ASSERT(ASSERT_TRUE(set->SetBaseImage(&base.bm, __FILE__, __LINE__)));
              EXPECT_TRUE(set->GenerateBackgroundImage());
              const std::vector<uint16_t> got = Pixels16(set->GetBackgroundImage());
              int wrong = 0;
              for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x) {
                  const uint32_t p = px(x, y);
                  // Gray pixels are blended by their level. The others keep their own colour,
                  // reduced to the 16-bit format.
                  const uint16_t want =
                      (x + y) % 3 == 0 ? Blend(p & 0xFF, 0xFF8000, 0x0000FF) : To555(p & 0xFFFFFF);
                  // The increment runs only on a mismatch, so wrong counts every bad pixel while
                  // just the first five are printed.
                  if (got[(size_t)y * W + x] != want && wrong++ < 5)
                    ADD_FAILURE() << "pixel " << x << "," << y;
                }
              EXPECT_EQ(wrong, 0);
              // Level 0 is the background colour, 255 all but the foreground.
              EXPECT_EQ(got[0], Blend(0, 0xFF8000, 0x0000FF));
              // A value worked out by hand guards the helper itself: 255 x 255 >> 11 = 31, pure
              // blue. Without it, the same mistake in Blend and in the tested code would go
              // unnoticed.
              EXPECT_EQ(Blend(0, 0xFF8000, 0x0000FF), 0x001F);
              delete set;
            }));
}

TEST(WsStyleSetPicture, PatternKindOn16BitBaseTakesEqualFieldsAsGray) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              CWsStyleSet* set = NewSet(WS_STYLE_BACKGROUND_PATTERN);
              TASK_ASSERT(ASSERT_NE(set, nullptr));
              SetPlainItem(set, WS_STYLE_PATTERN_BACKGROUND, 0x202020, 0);
              // The item's brightness has to be applied before the blend: blue becomes 0 + (51 x
              // 255 x 4 >> 10) = 50 = 0x32, while the full channels stay at 0xFF.
              SetPlainItem(set, WS_STYLE_PATTERN_FOREGROUND, 0xFFFF00, 20);  // 0xFFFF32
              // Even columns: red, green and blue fields all k (a "gray" of
              // level 8k); odd columns: any other pixel, copied as it is.
              auto px = [](int x, int y) -> uint32_t {
                // k runs from 0 to 31. Green has six bits but also holds plain k, so k = 31 gives
                // 0xFBFF and not white. In the odd columns the red field is 20 while green stays
                // at 10 or below, so their fields cannot all be equal.
                const uint32_t k = (uint32_t)(x + y) & 0x1F;
                return x % 2 == 0 ? (k << 11 | k << 5 | k) : (uint32_t)(0xA000 | (y & 0x7FF));
              };
              // The pattern kind reads a larger base from its top left corner, so screen and base
              // coordinates are the same below. The image kind shows the middle instead.
              const TestBitmap base(W + 10, H + 4, 16, px);  // larger than the screen is fine
              TASK_ASSERT(ASSERT_TRUE(set->SetBaseImage(&base.bm, __FILE__, __LINE__)));
              EXPECT_TRUE(set->GenerateBackgroundImage());
              const std::vector<uint16_t> got = Pixels16(set->GetBackgroundImage());
              int wrong = 0;
              for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x) {
                  const uint32_t p = px(x, y);
                  // The low five bits give k back, and the level is 8k, at most 248. Pixels that
                  // are not gray must come through bit for bit, with the low green bit kept.
                  const uint16_t want =
                      x % 2 == 0 ? Blend((p & 0x1F) * 8, 0xFFFF32, 0x202020) : (uint16_t)p;
                  if (got[(size_t)y * W + x] != want && wrong++ < 5)
                    ADD_FAILURE() << "pixel " << x << "," << y;
                }
              EXPECT_EQ(wrong, 0);
              delete set;
            }));
}

TEST(WsStyleSetPicture, ImageKindCentresASmallerBaseOnBlack) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              CWsStyleSet* set = NewSet(WS_STYLE_BACKGROUND_IMAGE);
              TASK_ASSERT(ASSERT_NE(set, nullptr));
              // The top bit is set in every base pixel, so none is 0 and none can be confused with
              // the black border.
              auto px = [](int x, int y) { return (uint32_t)(0x8000 | (x * 3 + y)); };
              const TestBitmap base(100, 50, 16, px);
              TASK_ASSERT(ASSERT_TRUE(set->SetBaseImage(&base.bm, __FILE__, __LINE__)));
              EXPECT_TRUE(set->GenerateBackgroundImage());
              const std::vector<uint16_t> got = Pixels16(set->GetBackgroundImage());
              int wrong = 0;
              for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x) {
                  // The margins are (240 - 100) / 2 = 70 and (320 - 50) / 2 = 135, so the base
                  // ends before column 170 and row 185.
                  const bool inside = x >= 70 && x < 170 && y >= 135 && y < 185;
                  const uint16_t want = inside ? (uint16_t)px(x - 70, y - 135) : 0;
                  if (got[(size_t)y * W + x] != want && wrong++ < 5)
                    ADD_FAILURE() << "pixel " << x << "," << y;
                }
              EXPECT_EQ(wrong, 0);
              delete set;
            }));
}

TEST(WsStyleSetPicture, ImageKindShowsTheMiddleOfALargerBase) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              CWsStyleSet* set = NewSet(WS_STYLE_BACKGROUND_IMAGE);
              TASK_ASSERT(ASSERT_NE(set, nullptr));
              // Red follows x and green follows y, so a shift in either direction changes the
              // colours. Columns from 256 on wrap back to red 0.
              auto px = [](int x, int y) {
                return 0xFF000000u | (uint32_t)(x & 0xFF) << 16 | (uint32_t)(y & 0xFF) << 8 | 0x40;
              };
              const TestBitmap base(300, 400, 32, px);
              TASK_ASSERT(ASSERT_TRUE(set->SetBaseImage(&base.bm, __FILE__, __LINE__)));
              EXPECT_TRUE(set->GenerateBackgroundImage());
              const std::vector<uint16_t> got = Pixels16(set->GetBackgroundImage());
              int wrong = 0;
              // The cut is (300 - 240) / 2 = 30 columns and (400 - 320) / 2 = 40 rows on each
              // side, so screen pixel (0, 0) shows base pixel (30, 40).
              for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x)
                  if (got[(size_t)y * W + x] != To555(px(x + 30, y + 40) & 0xFFFFFF) && wrong++ < 5)
                    ADD_FAILURE() << "pixel " << x << "," << y;
              EXPECT_EQ(wrong, 0);
              delete set;
            }));
}

TEST(WsStyleSetPicture, KindsThatNeedABasePictureRefuseWithoutOne) {
  EXPECT_EQ(
      KN_STOP_IDLE, RunWidgetRig([] {
        CWsStyleSet* set = NewSet(WS_STYLE_BACKGROUND_NONE);
        TASK_ASSERT(ASSERT_NE(set, nullptr));
        SetPlainItem(set, WS_STYLE_BACKGROUND, 0x00FF00, 0);
        // A valid picture must exist first, otherwise the final comparison would have nothing to
        // protect. Green differs from the black that a cleared buffer would show.
        TASK_ASSERT(ASSERT_TRUE(set->GenerateBackgroundImage()));
        const std::vector<uint16_t> before = Pixels16(set->GetBackgroundImage());
        // Changing the kind does not look for a base picture. Its absence shows when the
        // background is generated.
        set->SetBackgroundKind(WS_STYLE_BACKGROUND_PATTERN);
        EXPECT_FALSE(set->GenerateBackgroundImage());
        set->SetBackgroundKind(WS_STYLE_BACKGROUND_IMAGE);
        EXPECT_FALSE(set->GenerateBackgroundImage());
        // A pattern's base must cover the screen.
        const TestBitmap small(W, H - 1, 16, [](int, int) { return 0u; });
        // The base is one row too short, yet setting it succeeds. The size is judged on
        // generation, because the image kind can use a small base.
        TASK_ASSERT(ASSERT_TRUE(set->SetBaseImage(&small.bm, __FILE__, __LINE__)));
        set->SetBackgroundKind(WS_STYLE_BACKGROUND_PATTERN);
        EXPECT_FALSE(set->GenerateBackgroundImage());
        EXPECT_EQ(Pixels16(set->GetBackgroundImage()), before);
        // The pattern kind was refused twice, without a base and with the short one, and the image
        // kind once. Both faults give the same message.
        EXPECT_EQ(WsLines("makeBackgroundBitmapForPattern : baseImage not valid!\n").size(), 2u);
        EXPECT_EQ(WsLines("makeBackgroundBitmapForImage : baseImage not valid!\n").size(), 1u);
        delete set;
      }));
}

TEST(WsStyleSetPicture, UnknownKindIsNeverGetHere) {
  capture::ExpectReports(ASSERTION_NEVER_GET_HERE);
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              CWsStyleSet* set = NewSet(WS_STYLE_BACKGROUND_NONE);
              TASK_ASSERT(ASSERT_NE(set, nullptr));
              // The setter takes the value without a report. The single report counted below comes
              // from the generation.
              set->SetBackgroundKind(WS_STYLE_BACKGROUND_MAX_COUNT);
              EXPECT_FALSE(set->GenerateBackgroundImage());
              EXPECT_EQ(
                  WsLines("CWsStyleSet::generateBackgroundImage : backgroundKind unknown\n").size(),
                  1u);
              EXPECT_EQ(capture::ReportsOfKind(ASSERTION_NEVER_GET_HERE).size(), 1u);
              delete set;
            }));
}

// The decoded base keeps six bits of green, unlike Blend, which keeps five. For the last pixel of
// the test below, 0xEEED80 gives the fields 29, 59 and 16, packed as 0xEF70.
uint16_t Rgb565(uint32_t c) {
  return (uint16_t)(((c >> 19) & 0x1F) << 11 | ((c >> 10) & 0x3F) << 5 | ((c >> 3) & 0x1F));
}

TEST(WsStyleSetPicture, BaseImageIsDecodedFromAFile) {
  EXPECT_EQ(
      KN_STOP_IDLE, RunWidgetRig([] {
        // The largest values are 119 x 2 = 238 and 79 x 3 = 237, so no channel spills into its
        // neighbour.
        auto rgb = [](int x, int y) { return (uint32_t)((x * 2) << 16 | (y * 3) << 8 | 0x80); };
        TASK_ASSERT(ASSERT_TRUE(WriteFileBytes("/Base.bmp", MakeBmp24(120, 80, rgb))));
        CWsStyleSet* set = NewSet(WS_STYLE_BACKGROUND_IMAGE, "/Base.bmp");
        TASK_ASSERT(ASSERT_NE(set, nullptr));
        // The set keeps ownership of this picture. The pointer is held to show later that a
        // refused load leaves the very same object in place.
        const WmBitmap* base = set->GetBaseImage();
        TASK_ASSERT(ASSERT_NE(base, nullptr));
        EXPECT_EQ(base->rectW, 120);
        EXPECT_EQ(base->rectH, 80);
        EXPECT_EQ(base->bitsPerPixel, 16);
        EXPECT_EQ(base->compressType, COMPRESS_NONE);
        EXPECT_EQ(base->colorChromakey, 0xF81Fu);
        // One pixel from the top row and one from the bottom row catch a picture stored upside
        // down: flipped, this pixel would have green 237 instead of 0.
        EXPECT_EQ(Pixels16(base)[81 * 0 + 5], Rgb565(rgb(5, 0)));
        EXPECT_EQ(Pixels16(base)[(size_t)79 * 120 + 119], Rgb565(rgb(119, 79)));
        char path[WS_STYLE_SET_PATH_LEN] = {};
        set->GetBaseImagePath(path);
        EXPECT_STREQ(path, "/Base.bmp");
        EXPECT_TRUE(set->GenerateBackgroundImage());
        const std::vector<uint16_t> got = Pixels16(set->GetBackgroundImage());
        EXPECT_EQ(got[(size_t)120 * W + 60], Pixels16(base)[0]);  // centred at (60, 120)
        EXPECT_EQ(got[0], 0);

        // A file the codec refuses empties the path and keeps the picture.
        TASK_ASSERT(ASSERT_TRUE(WriteFileBytes("/Not.bmp", Bytes(100, 0x42))));
        // The path and the picture part company here: the path is emptied while the old picture
        // stays in use. An empty path therefore does not mean that there is no base image.
        EXPECT_FALSE(set->SetBaseImagePath("/Not.bmp", __FILE__, __LINE__));
        set->GetBaseImagePath(path);
        EXPECT_STREQ(path, "");
        EXPECT_EQ(set->GetBaseImage(), base);
        // The new kind may be stored only after the picture has loaded, so a missing file must
        // leave the image kind in force.
        EXPECT_FALSE(set->SetBackgroundKindAndBaseImagePath(WS_STYLE_BACKGROUND_PATTERN,
                                                            "/Missing.bmp", __FILE__, __LINE__));
        EXPECT_EQ(set->GetBackgroundKind(), WS_STYLE_BACKGROUND_IMAGE);

        // A good one replaces the old picture.
        TASK_ASSERT(ASSERT_TRUE(
            WriteFileBytes("/Full.bmp", MakeBmp24(W, H, [](int x, int) { return (uint32_t)x; }))));
        // From here on base refers to the replaced picture, so the size below is read through
        // GetBaseImage again.
        EXPECT_TRUE(set->SetBackgroundKindAndBaseImagePath(WS_STYLE_BACKGROUND_PATTERN, "/Full.bmp",
                                                           __FILE__, __LINE__));
        EXPECT_EQ(set->GetBackgroundKind(), WS_STYLE_BACKGROUND_PATTERN);
        EXPECT_EQ(set->GetBaseImage()->rectW, W);
        // One clean-up in the whole run: neither of the two refused loads may have released the
        // picture.
        EXPECT_EQ(WsLines("Previous baseImage clean up\n").size(), 1u);
        // Starts with a kind other than the expected one, so a getter that wrote nothing would be
        // noticed.
        WsStyleBackgroundKind kind = WS_STYLE_BACKGROUND_NONE;
        EXPECT_TRUE(set->GetBackgroundKindAndBaseImagePath(&kind, path));
        EXPECT_EQ(kind, WS_STYLE_BACKGROUND_PATTERN);
        EXPECT_STREQ(path, "/Full.bmp");
        delete set;
      }));
}

TEST(WsStyleSetPicture, ImageFilePathChecks) {
  capture::ExpectReports(ASSERTION_ASSERT, "pszImageFilePath");
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              // An empty path is a quiet refusal, while a null one is also reported. That is why
              // two calls leave one report.
              EXPECT_EQ(CWsStyleSet::GetBitmapFromImageFile("", __FILE__, __LINE__), nullptr);
              EXPECT_EQ(CWsStyleSet::GetBitmapFromImageFile(nullptr, __FILE__, __LINE__), nullptr);
              EXPECT_EQ(ReportsWith(ASSERTION_ASSERT, "pszImageFilePath").size(), 1u);
            }));
}

TEST(WsStyleSetPicture, CompressedBitmapsAreCopiedUncompressed) {
  capture::ExpectReports(ASSERTION_REQUIRE, "((0 < pSrcBitmap->rectW) && (0 < pSrcBitmap->rectH))");
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              // Each row holds runs of four equal pixels, which gives the compressors something to
              // pack, and the values change from row to row so that misplaced rows show.
              const TestBitmap plain(16, 8, 16, [](int x, int y) { return (uint32_t)(x / 4 + y); });
              for (WmCompressType type : {COMPRESS_RLE, COMPRESS_LZ}) {
                WmBitmap* packed = WmGrpCompressBitmap(&plain.bm, type);
                TASK_ASSERT(ASSERT_NE(packed, nullptr));
                WmBitmap* copy = CWsStyleSet::CopyBitmap(packed, __FILE__, __LINE__);
                TASK_ASSERT(ASSERT_NE(copy, nullptr));
                EXPECT_EQ(copy->compressType, COMPRESS_NONE);
                EXPECT_EQ(copy->rectW, 16);
                EXPECT_EQ(copy->rectH, 8);
                // The copy must equal the source from before compression, pixel by pixel.
                EXPECT_EQ(Pixels16(copy), plain.p16);
                // Each bitmap goes back through its own release function: the copy through the
                // style set's, the packed one through the graphics library's.
                CWsStyleSet::FreeBitmap(copy);
                _WmFreeBitmap(packed);
              }
              // This copies the bitmap's record alone. The pixels still belong to plain, so empty
              // is not freed.
              WmBitmap empty = plain.bm;
              empty.rectH = 0;
              EXPECT_EQ(CWsStyleSet::CopyBitmap(&empty, __FILE__, __LINE__), nullptr);
              const std::vector<capture::Report> r = capture::ReportsOfKind(ASSERTION_REQUIRE);
              // The count is asserted first because the next line reads element 0.
              TASK_ASSERT(ASSERT_EQ(r.size(), 1u));
              EXPECT_EQ(r[0].message, "Source bitmap's H or V size is 0\n");
            }));
}

TEST(WsStyleSetPicture, PreviewIsTheMainWindowsScreen) {
  capture::ExpectReports(ASSERTION_ASSERT);
  EXPECT_EQ(
      KN_STOP_IDLE, RunWidgetRig([] {
        CWsStyleSet* set = NewSet(WS_STYLE_BACKGROUND_NONE);
        TASK_ASSERT(ASSERT_NE(set, nullptr));
        // The window core keeps records of the window it destroys.
        harness::ExpectHeapBlocksLeft("LR");
        harness::ExpectHeapBlocksLeft("MemStlAllocator");
        // The test does not delete the window itself. It is destroyed through the window manager
        // at the end.
        VEZU::CWmWindow* main = new VEZU::CWmWindow(WINDOW_MAIN, SCREEN_0, hDefaultMain, "Main");
        TASK_ASSERT(ASSERT_NE(main, nullptr));
        main->SetWindowRect(WmRect{0, 0, W, H});
        std::vector<COLOR> frame(W * H);
        // Stored in 16 bits, the values i x 7 repeat only after 65536 pixels, and neighbouring
        // rows differ by 1680, so a shifted row or column would show.
        for (size_t i = 0; i < frame.size(); ++i) frame[i] = (COLOR)(i * 7);
        // The window has to have its frame buffer before the capture, since the preview takes its
        // pixels from there.
        main->SetMainGraphicBuffer(frame.data());
        EXPECT_TRUE(set->SetPreviewImage(main->GetHandle()));
        const WmBitmap* preview = set->GetPreviewImage();
        TASK_ASSERT(ASSERT_NE(preview, nullptr));
        EXPECT_EQ(preview->rectW, W);
        EXPECT_EQ(preview->rectH, H);
        EXPECT_EQ(preview->bitsPerPixel, 16);
        EXPECT_EQ(Pixels16(preview), std::vector<uint16_t>(frame.begin(), frame.end()));

        // Not a main window, not a window: refused.
        VEZU::CWmWindow* child =
            new VEZU::CWmWindow(WINDOW_SIMPLE, SCREEN_0, main->GetHandle(), "Child");
        TASK_ASSERT(ASSERT_NE(child, nullptr));
        // The child is a real window of the wrong type and fails the type check. The number 998
        // belongs to no window and fails the earlier check of the pointer.
        EXPECT_FALSE(set->SetPreviewImage(child->GetHandle()));
        EXPECT_FALSE(set->SetPreviewImage(998));
        EXPECT_EQ(ReportsWith(ASSERTION_ASSERT, "WINDOW_MAIN == pWinMain->GetWindowType()").size(),
                  1u);
        // The type condition also contains the text pWinMain, yet one report is expected here, so
        // the count depends on the whole condition matching and not a part of it.
        EXPECT_EQ(ReportsWith(ASSERTION_ASSERT, "pWinMain").size(), 1u);
        EXPECT_EQ(set->GetPreviewImage(), preview);  // refusals keep the old preview
        // The window lets go of the frame before it is destroyed, because the pixels belong to the
        // local vector.
        main->SetMainGraphicBuffer(nullptr);
        EXPECT_TRUE(WmManagerDestroyWindow(Mgr(), main->GetHandle(), TRUE, FALSE));
        delete set;
      }));
}

}  // namespace
