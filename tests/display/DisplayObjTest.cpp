// Tests of the display objects: the composed main screen as a golden
// picture (a background, a scaled video frame, a colour-keyed icon, a
// translucent box and a turned picture, each an object on its layer), the
// private copy of a picture, layer queries, the object ring, and updates
// without a picture.
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "DisplayTestSupport.h"
#include "Golden.h"
#include "chipkit/KitHeapDbg.h"
#include "chipkit/KitSerial.h"
#include "display_obj.h"
#include "lcdkit/LcdKit.h"
#include "panel/Panel.h"

using namespace disptest;

namespace {

DOBJ_IMAGE_T Image(const VC_IMAGE_T& v, uint8_t alpha = 255) {
  DOBJ_IMAGE_T i{v.type, v.width, v.height, v.pitch, v.size, v.image_data, 0, 0, alpha};
  return i;
}

DOBJ_RECT_T R(int x, int y, int w, int h) {
  return {(int16_t)x, (int16_t)y, (int16_t)w, (int16_t)h};
}

}  // namespace

TEST(DisplayObjects, ComposedMainScreen) {
  RunDisplay([] {
    // Background: a diagonal gradient over the whole panel.
    Rgb565Picture back(PANEL_WIDTH, PANEL_HEIGHT);
    for (int y = 0; y < PANEL_HEIGHT; ++y)
      for (int x = 0; x < PANEL_WIDTH; ++x) back.Set(x, y, Rgb(x * 255 / 239, 64, y * 255 / 319));
    // A 176 x 144 video frame shown at 1:1 below the top.
    Yuv420Picture video(176, 144);
    // An icon with a magenta key around a white square with a black border.
    Rgb565Picture icon(48, 48);
    icon.Fill(Rgb(255, 0, 255));
    for (int y = 8; y < 40; ++y)
      for (int x = 8; x < 40; ++x)
        icon.Set(x, y, (x < 10 || x > 37 || y < 10 || y > 37) ? 0 : Rgb(255, 255, 255));
    // A translucent black box.
    Rgb565Picture box(200, 40);
    box.Fill(0);
    // An arrow pointing right, shown turned by the ROT90 transform.
    Rgb565Picture arrow(32, 16);
    arrow.Fill(Rgb(255, 255, 0));
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 32; ++x)
        if (x > 20 && std::abs(y - 8) <= 31 - x)
          arrow.Set(x, y, Rgb(255, 0, 0));
        else if (x <= 20 && y >= 6 && y < 10)
          arrow.Set(x, y, Rgb(255, 0, 0));

    DOBJ_HANDLE bg = DISPLAY_Obj_Create(1);
    DOBJ_HANDLE vid = DISPLAY_Obj_Create(5);
    DOBJ_HANDLE ic = DISPLAY_Obj_Create(10);
    DOBJ_HANDLE bx = DISPLAY_Obj_Create(11);
    DOBJ_HANDLE ar = DISPLAY_Obj_Create(12);
    ASSERT_TRUE(bg && vid && ic && bx && ar);
    DISPLAY_Obj_Set_Type(vid, DOBJ_OBJ_VIDEO);
    DISPLAY_Obj_Set_Buffer_Copy(vid, 0);
    DOBJ_IMAGE_T bgi = Image(back.image), vi = Image(video.image), ii = Image(icon.image);
    ii.b_transparent = 1;
    ii.transparent_color = Rgb(255, 0, 255);
    DOBJ_IMAGE_T bi = Image(box.image, 128), ai = Image(arrow.image);
    EXPECT_EQ(
        DISPLAY_Obj_Update(bg, 1, DISP_ID_MAIN_LCD, &bgi, &(const DOBJ_RECT_T&)R(0, 0, 240, 320),
                           &(const DOBJ_RECT_T&)R(0, 0, 240, 320), DOBJ_IMAGE_ROT0),
        1);
    const DOBJ_RECT_T vsrc = R(0, 0, 176, 144), vdst = R(32, 24, 176, 144);
    EXPECT_EQ(DISPLAY_Obj_Update(vid, 1, DISP_ID_MAIN_LCD, &vi, &vsrc, &vdst, DOBJ_IMAGE_ROT0), 1);
    const DOBJ_RECT_T isrc = R(0, 0, 48, 48), idst = R(160, 140, 48, 48);
    EXPECT_EQ(DISPLAY_Obj_Update(ic, 1, DISP_ID_MAIN_LCD, &ii, &isrc, &idst, DOBJ_IMAGE_ROT0), 1);
    const DOBJ_RECT_T bsrc = R(0, 0, 200, 40), bdst = R(20, 260, 200, 40);
    EXPECT_EQ(DISPLAY_Obj_Update(bx, 1, DISP_ID_MAIN_LCD, &bi, &bsrc, &bdst, DOBJ_IMAGE_ROT0), 1);
    const DOBJ_RECT_T asrc = R(0, 0, 32, 16), adst = R(40, 196, 16, 32);
    EXPECT_EQ(DISPLAY_Obj_Update(ar, 1, DISP_ID_MAIN_LCD, &ai, &asrc, &adst, DOBJ_IMAGE_ROT90), 1);
    Settle(300);
    EXPECT_TRUE(golden::MatchRgb565(DISPLAY_GOLDEN_DIR "/main_screen.png", PanelFrameData(),
                                    PANEL_WIDTH, PANEL_HEIGHT));
    EXPECT_EQ(DISPMAN_Get_Total_Layer(), 5);
    for (DOBJ_HANDLE h : {ar, bx, ic, vid, bg}) EXPECT_EQ(DISPLAY_Obj_Delete(h), 1);
    EXPECT_EQ(DISPMAN_Get_Total_Layer(), 0);
    EXPECT_EQ(DISPMAN_Get_Top_Layer(), -1);
  });
}

TEST(DisplayObjects, SubScreen) {
  RunDisplay([] {
    Rgb565Picture pic(32, 32);
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x)
        pic.Set(x, y, ((x / 8 + y / 8) & 1) ? Rgb(255, 255, 255) : Rgb(0, 0, 128));
    DOBJ_HANDLE o = DISPLAY_Obj_Create(3);
    const DOBJ_IMAGE_T img = Image(pic.image);
    const DOBJ_RECT_T src = R(0, 0, 32, 32), dst = R(0, 0, 96, 96);
    EXPECT_EQ(DISPLAY_Obj_Update(o, 1, DISP_ID_SUB_LCD, &img, &src, &dst, DOBJ_IMAGE_ROT0), 1);
    Settle();
    const std::vector<uint16_t> glass = LcdKitSubFrame();
    EXPECT_TRUE(golden::MatchRgb565(DISPLAY_GOLDEN_DIR "/sub_screen.png", glass.data(),
                                    LCD_KIT_SUB_WIDTH, LCD_KIT_SUB_HEIGHT));
    EXPECT_EQ(LcdKitTransfers(0), 0u);  // the main panel was not touched
    DISPLAY_Obj_Delete(o);
  });
}

TEST(DisplayObjects, PrivateCopyFreesTheCallersBufferAndFollowsTheSize) {
  RunDisplay([] {
    DOBJ_HANDLE o = DISPLAY_Obj_Create(2);
    Rgb565Picture small(16, 16);
    small.Fill(Rgb(255, 0, 0));
    DOBJ_IMAGE_T img = Image(small.image);
    const DOBJ_RECT_T src = R(0, 0, 16, 16), dst = R(0, 0, 16, 16);
    EXPECT_EQ(DISPLAY_Obj_Update(o, 1, DISP_ID_MAIN_LCD, &img, &src, &dst, DOBJ_IMAGE_ROT0), 1);
    small.Fill(Rgb(0, 255, 0));  // the caller reuses its buffer at once
    Settle();
    EXPECT_EQ(PanelPixel(5, 5), Rgb(255, 0, 0));
    auto copies = [](uint32_t size) {
      int n = 0;
      for (const KitHeapBlock& b : KitHeapLiveList()) n += b.size == size;
      return n;
    };
    EXPECT_EQ(copies(16 * 16 * 2), 1);
    // A picture of another size replaces the private buffer.
    Rgb565Picture big(40, 20);
    big.Fill(Rgb(0, 0, 255));
    img = Image(big.image);
    const DOBJ_RECT_T bsrc = R(0, 0, 40, 20), bdst = R(0, 0, 40, 20);
    EXPECT_EQ(DISPLAY_Obj_Update(o, 1, DISP_ID_MAIN_LCD, &img, &bsrc, &bdst, DOBJ_IMAGE_ROT0), 1);
    Settle();
    EXPECT_EQ(copies(16 * 16 * 2), 0);
    EXPECT_EQ(copies(40 * 20 * 2), 1);
    EXPECT_EQ(PanelPixel(30, 10), Rgb(0, 0, 255));
    // Without a new picture the object leaves the display; a second time
    // nothing is started.
    const uint32_t transfers = LcdKitTransfers(0);
    EXPECT_EQ(DISPLAY_Obj_Update(o, 0, DISP_ID_MAIN_LCD, nullptr, nullptr, nullptr, 0), 1);
    Settle();
    EXPECT_EQ(LcdKitTransfers(0), transfers + 1);
    EXPECT_EQ(dispman_display(0)->objects, nullptr);
    EXPECT_EQ(DISPLAY_Obj_Update(o, 0, DISP_ID_MAIN_LCD, nullptr, nullptr, nullptr, 0), 1);
    Settle();
    EXPECT_EQ(LcdKitTransfers(0), transfers + 1);
    EXPECT_EQ(DISPLAY_Obj_Delete(o), 1);
    EXPECT_EQ(copies(40 * 20 * 2), 0);
    KitSerialClear();
    EXPECT_EQ(DISPLAY_Obj_Update(nullptr, 1, 0, &img, &bsrc, &bdst, 0), 0);
    EXPECT_EQ(KitSerialLines(),
              (std::vector<std::string>{"DISPLAY_Obj_Update Error: Invalid obj.\r\n"}));
  });
}

// A turned picture is the first thing shown since start-up, with no video
// before it: it is composed through the post-processing library's scratch
// buffer like any later one instead of stopping the system.
TEST(DisplayObjects, TurnedPictureWithNoVideoShownBefore) {
  RunDisplay([] {
    Rgb565Picture pic(16, 8);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 16; ++x) pic.Set(x, y, (uint16_t)(0x0841 + y * 16 + x));
    DOBJ_HANDLE o = DISPLAY_Obj_Create(2);
    const DOBJ_IMAGE_T img = Image(pic.image);
    const DOBJ_RECT_T src = R(0, 0, 16, 8), dst = R(20, 30, 8, 16);
    ASSERT_EQ(DISPLAY_Obj_Update(o, 1, DISP_ID_MAIN_LCD, &img, &src, &dst, DOBJ_IMAGE_ROT90), 1);
    Settle();
    int wrong = 0;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 8; ++x) wrong += PanelPixel(20 + x, 30 + y) != pic.px[x * 16 + 15 - y];
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(DISPLAY_Obj_Delete(o), 1);
  });
}

// Turned pictures whose sides are not multiples of 4 (an icon of 30 x 18,
// a label of 17 x 9) are shown turned like any other instead of stopping
// the system.
TEST(DisplayObjects, TurnedPicturesOfAnySize) {
  RunDisplay([] {
    struct Size {
      int w, h;
    };
    const Size sizes[] = {{30, 18}, {17, 9}, {5, 3}, {12, 7}};
    const DOBJ_TRANSFORM_T turns[] = {DOBJ_IMAGE_MIRROR_ROT90, DOBJ_IMAGE_ROT270, DOBJ_IMAGE_ROT90,
                                      DOBJ_IMAGE_MIRROR_ROT270};
    DOBJ_HANDLE o = DISPLAY_Obj_Create(2);
    for (const Size& z : sizes)
      for (const DOBJ_TRANSFORM_T t : turns) {
        Rgb565Picture pic(z.w, z.h);
        for (int y = 0; y < z.h; ++y)
          for (int x = 0; x < z.w; ++x) pic.Set(x, y, (uint16_t)(0x0841 + y * 64 + x));
        const DOBJ_IMAGE_T img = Image(pic.image);
        const DOBJ_RECT_T src = R(0, 0, z.w, z.h), dst = R(10, 20, z.h, z.w);
        ASSERT_EQ(DISPLAY_Obj_Update(o, 1, DISP_ID_MAIN_LCD, &img, &src, &dst, t), 1);
        Settle();
        int wrong = 0;
        for (int y = 0; y < z.h; ++y)
          for (int x = 0; x < z.w; ++x) {
            int tx = x, ty = y;
            vc_image_transform_point(&tx, &ty, z.w, z.h, t);
            wrong += PanelPixel(10 + tx, 20 + ty) != pic.px[(size_t)y * z.w + x];
          }
        EXPECT_EQ(wrong, 0) << z.w << " x " << z.h << " transform " << (int)t;
      }
    EXPECT_EQ(DISPLAY_Obj_Delete(o), 1);
  });
}

// A picture that is scaled or turned on its way to the panel is cut at the
// panel's edges and at its own edges, as a plain copy is: nothing is
// written beside the destination rectangle (no wrap into the next line,
// nothing before or after the frame) and nothing is read beyond the
// picture.
TEST(DisplayObjects, ScaledAndTurnedPicturesAreCutAtTheEdges) {
  RunDisplay([] {
    const uint16_t kBack = Rgb(0, 0, 128);
    Rgb565Picture back(PANEL_WIDTH, PANEL_HEIGHT);
    back.Fill(kBack);
    Rgb565Picture pic(32, 32);
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) pic.Set(x, y, (uint16_t)(0x0841 + y * 32 + x));
    DOBJ_HANDLE bg = DISPLAY_Obj_Create(1);
    DOBJ_HANDLE o = DISPLAY_Obj_Create(2);
    const DOBJ_IMAGE_T bgi = Image(back.image), img = Image(pic.image);
    const DOBJ_RECT_T whole = R(0, 0, PANEL_WIDTH, PANEL_HEIGHT);
    ASSERT_EQ(DISPLAY_Obj_Update(bg, 1, DISP_ID_MAIN_LCD, &bgi, &whole, &whole, DOBJ_IMAGE_ROT0),
              1);
    struct Case {
      const char* name;
      DOBJ_RECT_T src, dst;
      DOBJ_TRANSFORM_T transform;
      // The picture's pixel shown at (x, y) of the destination rectangle,
      // false where the source has none.
      bool (*at)(int x, int y, int* sx, int* sy);
    };
    const Case cases[] = {
        {"ScaledOverTheTopRightCorner", R(0, 0, 32, 32), R(PANEL_WIDTH - 16, -16, 64, 64),
         DOBJ_IMAGE_ROT0,
         [](int x, int y, int* sx, int* sy) {
           *sx = x / 2, *sy = y / 2;
           return true;
         }},
        {"ScaledOverTheBottomLeftCorner", R(0, 0, 32, 32), R(-40, PANEL_HEIGHT - 24, 64, 64),
         DOBJ_IMAGE_ROT0,
         [](int x, int y, int* sx, int* sy) {
           *sx = x / 2, *sy = y / 2;
           return true;
         }},
        {"TurnedOverTheRightEdge", R(0, 0, 32, 32), R(PANEL_WIDTH - 8, 100, 32, 32),
         DOBJ_IMAGE_ROT90,
         [](int x, int y, int* sx, int* sy) {
           *sx = 31 - y, *sy = x;
           return true;
         }},
        {"PartReachingPastThePicture", R(16, 16, 32, 32), R(40, 40, 64, 64), DOBJ_IMAGE_ROT0,
         [](int x, int y, int* sx, int* sy) {
           *sx = 16 + x / 2, *sy = 16 + y / 2;
           return *sx < 32 && *sy < 32;
         }},
    };
    for (const Case& c : cases) {
      ASSERT_EQ(DISPLAY_Obj_Update(o, 1, DISP_ID_MAIN_LCD, &img, &c.src, &c.dst, c.transform), 1);
      Settle();
      int wrong = 0;
      for (int y = 0; y < PANEL_HEIGHT; ++y)
        for (int x = 0; x < PANEL_WIDTH; ++x) {
          uint16_t want = kBack;
          int sx, sy;
          const int rx = x - c.dst.x_offset, ry = y - c.dst.y_offset;
          if (rx >= 0 && ry >= 0 && rx < c.dst.width && ry < c.dst.height && c.at(rx, ry, &sx, &sy))
            want = pic.px[(size_t)sy * 32 + sx];
          wrong += PanelPixel(x, y) != want;
        }
      EXPECT_EQ(wrong, 0) << c.name;
    }
    EXPECT_EQ(DISPLAY_Obj_Delete(o), 1);
    EXPECT_EQ(DISPLAY_Obj_Delete(bg), 1);
  });
}

// The private copy of a 32-bit picture takes only the part of the region
// that lies on the picture: a source rectangle or copy region reaching past
// an edge (or starting before one) is cut there, as the 16-bit pictures'
// copy through the engine is. (The panel composes nothing here: the copy is
// looked at in the object's resource.)
TEST(DisplayObjects, PrivateCopyOfA32BitPictureIsCutToThePicture) {
  RunDisplay([] {
    struct Case {
      const char* name;
      DOBJ_RECT_T rect;
      bool region;  // given as the copy region; the source is the whole picture
    };
    const Case cases[] = {
        {"SourcePastTheRightEdge", R(8, 0, 16, 8), false},
        {"SourcePastTheBottom", R(0, 4, 16, 8), false},
        {"SourceFarOutside", R(3000, 2000, 16, 8), false},
        {"RegionBeforeTheStart", R(-8, -4, 16, 8), true},
        {"RegionPastBothEdges", R(4, 4, 40, 40), true},
    };
    DISPLAY_T* panel = dispman_display(0);
    dispman_LCD_update_off(panel);
    for (const Case& c : cases) {
      std::vector<uint32_t> px(16 * 8);
      for (size_t i = 0; i < px.size(); ++i) px[i] = 0xFF000000u | (uint32_t)i;
      const DOBJ_IMAGE_T img{DOBJ_IMAGE_RGBA32, 16, 8, 64, 16 * 8 * 4, px.data(), 0, 0, 255};
      DOBJ_HANDLE o = DISPLAY_Obj_Create(2);
      const DOBJ_RECT_T whole = R(0, 0, 16, 8);
      if (c.region) DISPLAY_Obj_Set_Buffer_Copy_Region(o, &c.rect);
      const DOBJ_RECT_T& src = c.region ? whole : c.rect;
      const DOBJ_RECT_T dst = R(100, 100, 16, 8);
      ASSERT_EQ(DISPLAY_Obj_Update(o, 1, DISP_ID_MAIN_LCD, &img, &src, &dst, DOBJ_IMAGE_ROT0), 1);
      Settle();
      ASSERT_NE(panel->objects, nullptr);
      const uint32_t* copy =
          static_cast<const uint32_t*>(panel->objects->resource->image.image_data);
      int wrong = 0;
      for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) {
          const bool in = x >= c.rect.x_offset && x < c.rect.x_offset + c.rect.width &&
                          y >= c.rect.y_offset && y < c.rect.y_offset + c.rect.height;
          if (in) wrong += copy[y * 16 + x] != px[(size_t)y * 16 + x];
        }
      EXPECT_EQ(wrong, 0) << c.name;
      EXPECT_EQ(DISPLAY_Obj_Delete(o), 1);
      Settle();
    }
    dispman_LCD_update_on(panel);
  });
}

TEST(DisplayObjects, LayerQueriesAndTheRing) {
  RunDisplay([] {
    EXPECT_EQ(DISPLAY_Obj_Create(-1), nullptr);
    EXPECT_EQ(DISPMAN_Get_Total_Layer(), 0);
    EXPECT_EQ(DISPMAN_Is_Layer_Available(30), 1);
    EXPECT_EQ(DISPMAN_Get_Top_Layer(), -1);
    EXPECT_EQ(DISPMAN_Get_Bottom_Layer(), -1);
    DOBJ_HANDLE a = DISPLAY_Obj_Create(20);
    DOBJ_HANDLE b = DISPLAY_Obj_Create(30);
    EXPECT_EQ(DISPMAN_Get_Top_Layer(), 30);
    EXPECT_EQ(DISPMAN_Get_Bottom_Layer(), 20);
    EXPECT_EQ(DISPMAN_Is_Layer_Available(30), 0);
    EXPECT_EQ(DISPMAN_Is_Layer_Available(25), 1);
    EXPECT_EQ(DISPMAN_Is_Layer_Available(-2), 0);
    EXPECT_EQ(DISPLAY_Obj_Change_Layer(a, -5), 0);
    EXPECT_EQ(DISPLAY_Obj_Change_Layer(a, 40), 1);
    EXPECT_EQ(DISPMAN_Get_Top_Layer(), 40);
    EXPECT_EQ(DISPMAN_Get_Bottom_Layer(), 30);
    EXPECT_EQ(DISPLAY_Obj_Set_Type(nullptr, DOBJ_OBJ_VIDEO), 0);
    EXPECT_EQ(DISPLAY_Obj_Set_Buffer_Copy(nullptr, 0), 0);
    EXPECT_EQ(DISPLAY_Obj_Delete(a), 1);
    EXPECT_EQ(DISPMAN_Get_Total_Layer(), 1);
    EXPECT_EQ(DISPMAN_Get_Top_Layer(), 30);
    // The last object with its picture shown: deleting it takes it off and
    // leaves an empty ring.
    Rgb565Picture pic(8, 8);
    pic.Fill(Rgb(255, 255, 255));
    const DOBJ_IMAGE_T img = Image(pic.image);
    const DOBJ_RECT_T r = R(0, 0, 8, 8);
    DISPLAY_Obj_Update(b, 1, DISP_ID_MAIN_LCD, &img, &r, &r, 0);
    Settle();
    EXPECT_EQ(DISPLAY_Obj_Delete_Ex(b, DISP_ID_MAIN_LCD, 0), 1);
    EXPECT_EQ(DISPMAN_Get_Total_Layer(), 0);
    EXPECT_EQ(dispman_display(0)->objects, nullptr);
    EXPECT_EQ(dispman_display(0)->lcd_update_off, 0);  // switched on again
    EXPECT_EQ(DISPMAN_Set_LCD_Back_light(DISP_ID_SUB_LCD, 4, 1), 1);
    EXPECT_EQ(LcdKitBacklight(1), 4);
  });
}
