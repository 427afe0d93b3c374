// Tests of the display composition layer: the main-LCD picture with the
// overlay above it, toggled off and shown again, the main key colour, the
// sub-LCD picture deleted without touching the main one; the paste taking
// its background region from the pixel offset and keying the overlay, the
// merges, the conversion's transform and the rotation, and the refusals
// with their traces.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "GL_Display.h"
#include "Harness.h"
#include "PlatformTask.h"
#include "chipkit/KitSerial.h"
#include "dispman.h"
#include "image_pp.h"
#include "kernel/Kernel.h"
#include "lcdkit/LcdKit.h"
#include "panel/Panel.h"
#include "vmcs.h"

namespace {

void RunComposition(const std::function<void()>& body) {
  RunInKernel([&] {
    StartTestMainTask();
    vmcs_init();
    PanelReset();
    dispman_initialise();
    body();
  });
}

constexpr uint16_t kRed = 0xF800, kBlue = 0x001F, kGreen = 0x07E0, kMagenta = 0xF81F;

DAMImageType Dam(std::vector<uint16_t>& px, int w, int h, uint32_t format = 1) {
  return {0, 0, w, h, format, px.data()};
}

}  // namespace

TEST(GlDisplay, OverlayAboveTheMainPictureTogglesAndTheSubLcdGoesAlone) {
  RunComposition([] {
    EXPECT_EQ(GL_Display_KeyOf565(kMagenta), 0x001F001Fu);
    std::vector<uint16_t> main(size_t(PANEL_WIDTH) * PANEL_HEIGHT, kRed);
    main[0] = kMagenta;  // keyed out once the main key is magenta
    GL_Display_SetColorkey_RGB565(0, 1, kMagenta);
    GL_Display_Main_LcdUpdate(main.data(), PANEL_WIDTH, PANEL_HEIGHT, 0, 0, 0, PANEL_HEIGHT,
                              PANEL_WIDTH, 0, 0);
    std::vector<uint16_t> osd(40 * 20, kBlue);
    DISPLAY_OSD_STRUCT_t o = {};
    o.region = {0, 0, 40, 20, 10, 30, 40, 20};
    ASSERT_EQ(GL_Display_OsdUpdate(&o, osd.data()), 1);
    KnSleep(200);
    EXPECT_EQ(PanelPixel(5, 5), kRed);
    EXPECT_EQ(PanelPixel(0, 0), 0);  // the key shows what lies below
    EXPECT_EQ(PanelPixel(15, 35), kBlue);
    GL_Display_OsdToggle(1);
    KnSleep(200);
    EXPECT_EQ(PanelPixel(15, 35), kBlue);
    GL_Display_OsdToggle(0);
    KnSleep(200);
    EXPECT_EQ(PanelPixel(15, 35), kRed);
    ASSERT_EQ(GL_Display_OsdUpdate(&o, osd.data()), 1);
    KnSleep(200);
    EXPECT_EQ(PanelPixel(15, 35), kBlue);
    // The sub LCD's picture comes and goes; the main one stays.
    std::vector<uint16_t> sub(size_t(LCD_KIT_SUB_WIDTH) * 320, kGreen);
    EXPECT_EQ(GL_Display_Sub_LcdUpdate(sub.data(), LCD_KIT_SUB_WIDTH, 0, 0, 0, 0,
                                       LCD_KIT_SUB_HEIGHT, LCD_KIT_SUB_WIDTH, 0, 0),
              1);
    KnSleep(200);
    EXPECT_EQ(LcdKitSubFrame()[10], kGreen);
    EXPECT_EQ(GL_Display_Sub_LcdDelete(), 0);
    EXPECT_EQ(GL_Display_Sub_LcdDelete(), 0);
    KnSleep(200);
    EXPECT_EQ(PanelPixel(100, 100), kRed);
    EXPECT_EQ(GL_Display_OsdDelete(), 0);
    EXPECT_EQ(GL_Display_Main_LcdDelete(), 0);
    EXPECT_EQ(GL_Display_PipModeConfig(DISPLAY_PIP_MODE_MAIN_I), DISPLAY_PIP_MODE_MAIN_I);
  });
}

// The overlay's key colour comes in the key format, like the pictures'
// keys: its pixels show what lies below, the others cover it.
TEST(GlDisplay, OverlayKeyColourInTheKeyFormatShowsThePictureBelow) {
  RunComposition([] {
    std::vector<uint16_t> main(size_t(PANEL_WIDTH) * PANEL_HEIGHT, kRed);
    GL_Display_SetColorkey_RGB565(0, 0, 0);
    GL_Display_Main_LcdUpdate(main.data(), PANEL_WIDTH, PANEL_HEIGHT, 0, 0, 0, PANEL_HEIGHT,
                              PANEL_WIDTH, 0, 0);
    std::vector<uint16_t> osd(40 * 20, kBlue);
    osd[0] = kMagenta;
    DISPLAY_OSD_STRUCT_t o = {};
    o.osd.transparent = 1;
    o.osd.transparentCol = GL_Display_KeyOf565(kMagenta);
    o.region = {0, 0, 40, 20, 10, 30, 40, 20};
    ASSERT_EQ(GL_Display_OsdUpdate(&o, osd.data()), 1);
    KnSleep(200);
    EXPECT_EQ(PanelPixel(5, 5), kRed);
    EXPECT_EQ(PanelPixel(10, 30), kRed);
    EXPECT_EQ(PanelPixel(11, 30), kBlue);
    EXPECT_EQ(GL_Display_OsdDelete(), 0);
    EXPECT_EQ(GL_Display_Main_LcdDelete(), 0);
  });
}

// Offset 250 on a 240-wide background: the region from (10, 1) restores
// both destinations under the rectangle, then the overlay goes into the
// first with its key colour left out.
TEST(GlDisplay, PasteRestoresTheBackgroundAndKeysTheOverlay) {
  RunComposition([] {
    const int W = 240, H = 20;
    std::vector<uint16_t> back(size_t(W) * H), over(size_t(W) * H, kBlue);
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) back[size_t(y) * W + x] = uint16_t(y * W + x);
    std::vector<uint16_t> d1(size_t(W) * H, 0xFFFF), d2(size_t(W) * H, 0xFFFF);
    const DAMRectType rect = {4, 2, 8, 6};
    for (int y = 2; y < 8; ++y) over[size_t(y) * W + 4] = kMagenta;  // the rectangle's left column
    DAMImageType b = Dam(back, W, H), o = Dam(over, W, H), t1 = Dam(d1, W, H), t2 = Dam(d2, W, H);
    DAMRectType r = rect;
    ASSERT_EQ(dam_paste_image(&b, &o, kMagenta, &t1, &t2, 250, &r), 1);
    int wrong = 0;
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        const bool inside = x >= 4 && x < 12 && y >= 2 && y < 8;
        const uint16_t under = uint16_t((y - 2 + 1) * W + (x - 4 + 10));
        wrong += d2[size_t(y) * W + x] != (inside ? under : 0xFFFF);
        wrong += d1[size_t(y) * W + x] != (inside ? (x == 4 ? under : kBlue) : 0xFFFF);
      }
    EXPECT_EQ(wrong, 0);
    // Missing pointers are refused; a background of another format is
    // traced and pasted as RGB565.
    KitSerialClear();
    EXPECT_EQ(dam_paste_image(&b, &o, 0, &t1, nullptr, 0, &r), 0);
    b.format = 2;
    EXPECT_EQ(dam_paste_image(&b, &o, 0, &t1, &t2, 0, &r), 1);
    int x = 0;
    EXPECT_EQ(dam_paste_image_ex(&x, 0, 0, &x, 0, 0, &x, 0, 0, 0, &x), 1);
    EXPECT_EQ(dam_paste_image_ex(&x, 0, 0, &x, 0, 0, nullptr, 0, 0, 0, &x), 0);
    EXPECT_EQ(KitSerialLines(),
              (std::vector<std::string>{
                  "\r\n [dam_paste_image] Invalid input/output image data pointer. ERROR!!!\r\n",
                  "\r\n [dam_paste_image] Unsupported input/output image color format. "
                  "ERROR!!!\r\n",
                  "\r\n [dam_paste_image_ex] Invalid input/output image data pointer. "
                  "ERROR!!!\r\n"}));
  });
}

TEST(GlDisplay, MergesConversionAndRotation) {
  RunComposition([] {
    const int W = 16, H = 8;
    std::vector<uint16_t> main(size_t(W) * H, kRed), sub(size_t(W) * H, kGreen);
    sub[size_t(3) * W + 5] = kMagenta;
    DAMImageType m = Dam(main, W, H), s = Dam(sub, W, H);
    DAMMergeRectType r = {4, 2, 4, 6};  // x, y, height, width
    ASSERT_EQ(dam_merge_image(&m, &s, &r, kMagenta), 1);
    int wrong = 0;
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        const bool inside = x >= 4 && x < 10 && y >= 2 && y < 6 && !(x == 5 && y == 3);
        wrong += main[size_t(y) * W + x] != (inside ? kGreen : kRed);
      }
    EXPECT_EQ(wrong, 0);
    ASSERT_EQ(dam_merge_image_ex(&m, &s, &r), 1);
    EXPECT_EQ(main[size_t(3) * W + 5], kMagenta);
    KitSerialClear();
    s.format = 2;
    EXPECT_EQ(dam_merge_image_ex(&m, &s, &r), 0);
    EXPECT_EQ(KitSerialLines(),
              (std::vector<std::string>{"\r\n [dam_merge_image_ex] Unsupported input/sub image "
                                        "color format. ERROR!!!\r\n"}));
    // YCbCr to RGB565 turned by DAM_ROTATION_90 (the post-processor takes
    // pictures in 16-line blocks): one composite with transform 6 into the
    // whole output.
    const int YW = 32, YH = 16;
    std::vector<uint16_t> ycbcr(size_t(YW) * YH, 0x8080), turnedRgb(size_t(YH) * YW, 0);
    KitSerialClear();
    ASSERT_EQ(GL_dam_Convert_Resize(3, 4, YW, YH, DAM_COLOR_FORMAT_YCBCR, ycbcr.data(), 5, 6, YH,
                                    YW, DAM_COLOR_FORMAT_RGB565, turnedRgb.data(), DAM_ROTATION_90),
              1);
    // The positions are traced and not used: the whole pictures are composed.
    const std::vector<std::string> lines = KitSerialLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "\r\n [GL_dam_Convert_Resize] input at (3, 4), output at (5, 6)\r\n"),
              lines.end());
    const IMAGE_PP_HISTORY_T& last =
        g_ImagePP_his[(g_ImagePP_his_index + IMAGE_PP_HISTORY - 1) % IMAGE_PP_HISTORY];
    EXPECT_EQ(last.transform, 6u);
    EXPECT_EQ(last.dst_width, YH);
    EXPECT_EQ(last.dst_height, YW);
    EXPECT_EQ(
        GL_dam_Convert_Resize(0, 0, YW, YH, 9, ycbcr.data(), 0, 0, YH, YW, 1, turnedRgb.data(), 0),
        0);
    std::vector<uint16_t> rgb(size_t(W) * H, 0);
    DAMImageType in = Dam(main, W, H), out = Dam(rgb, W, H);
    EXPECT_EQ(DAMRGBScale(&in, &out), 1);
    EXPECT_EQ(rgb, main);
    EXPECT_EQ(DAMRGBScale(nullptr, &out), 0);
    // A quarter turn as the image library turns pictures: row y of the
    // result is column W - 1 - y of the input.
    std::vector<uint16_t> pic(size_t(W) * H), turned(size_t(H) * W, 0);
    for (size_t i = 0; i < pic.size(); ++i) pic[i] = uint16_t(i);
    ASSERT_EQ(GL_dam_Rotate_RGB565(0, 0, W, H, 0, pic.data(), 0, 0, H, W, 0, turned.data(),
                                   DAM_ROTATION_90),
              1);
    wrong = 0;
    for (int y = 0; y < W; ++y)
      for (int x = 0; x < H; ++x)
        wrong += turned[size_t(y) * H + x] != pic[size_t(x) * W + (W - 1 - y)];
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(GL_dam_Rotate_RGB565(0, 0, W, H, 0, nullptr, 0, 0, H, W, 0, turned.data(), 0), 0);
  });
}

TEST(GlDisplay, RotationMapping) {
  const std::pair<dam_rotation_type_t, uint8_t> cases[] = {{DAM_ROTATION_NONE, 0},
                                                           {DAM_ROTATION_LR, 1},
                                                           {DAM_ROTATION_UD, 2},
                                                           {DAM_ROTATION_90, 6},
                                                           {DAM_ROTATION_180, 3},
                                                           {DAM_ROTATION_270, 5},
                                                           {6, 0}};
  for (const auto& [rotation, transform] : cases)
    EXPECT_EQ(GL_dam_TransformOf(rotation), transform) << rotation;
}
