// Tests of the adaptation layer's bytes per line and display crop.
#include "MediaTest.h"
#include "SVXCommon.h"

namespace {

struct StrideCase {
  OMX_U32 format;
  OMX_U32 width;
  OMX_U32 stride;
};

TEST(CommonGeometry, StrideFollowsTheColourFormat) {
  const StrideCase cases[] = {
      {OMX_COLOR_FormatYUV420PackedPlanar, 175, 262},
      {OMX_COLOR_FormatYUV420Planar, 176, 176},
      {OMX_COLOR_FormatYUV420SemiPlanar, 176, 176},
      {OMX_COLOR_Format16bitRGB565, 240, 480},
      {OMX_COLOR_FormatCrYCbY, 10, 20},
      {OMX_COLOR_Format24bitARGB1887, 10, 30},
      {OMX_COLOR_Format32bitARGB8888, 10, 40},
      {OMX_COLOR_FormatYUV420PackedSemiPlanar, 10, 15},
      {OMX_COLOR_FormatMonochrome, 176, 0},
      {OMX_COLOR_FormatYUV422SemiPlanar, 176, 0},
  };
  for (const StrideCase& c : cases)
    EXPECT_EQ(c.stride, SVXCommonGetStride(c.format, c.width)) << c.format;
}

struct CropCase {
  const char* what;
  SVXCommonDisplayRegion_t region;
  SVXCommonRect_t image;  // out's source size before the call
  SVXCommonRect_t src;
  SVXCommonRect_t dst;
};

TEST(CommonGeometry, CropFitsThePictureToItsDestination) {
  const CropCase cases[] = {
      {"landscape picture on a portrait screen is cropped at both sides",
       {{0, 0, 0, 0}, {0, 0, 240, 320}, 0, 0},
       {0, 0, 320, 240},
       {70, 0, 180, 240},
       {0, 0, 240, 320}},
      {"a portrait picture on a landscape window is cropped top and bottom",
       {{0, 0, 0, 0}, {0, 0, 320, 240}, 0, 0},
       {0, 0, 240, 320},
       {0, 70, 240, 180},
       {0, 0, 320, 240}},
      {"shrink mode keeps the whole picture and lowers the destination",
       {{0, 0, 0, 0}, {0, 0, 240, 320}, 1, 0},
       {0, 0, 320, 240},
       {0, 0, 320, 240},
       {0, 0, 240, 180}},
      {"no destination means the whole panel",
       {{0, 0, 240, 320}, {0, 0, 0, 0}, 0, 0},
       {},
       {0, 0, 240, 320},
       {0, 0, SVX_LCD_WIDTH, SVX_LCD_HEIGHT}},
      {"a region with both rectangles is taken as it is",
       {{8, 8, 100, 50}, {1, 2, 30, 40}, 0, 0},
       {},
       {8, 8, 100, 50},
       {1, 2, 30, 40}},
      {"a turning transform crops along the picture's other axis",
       {{0, 0, 0, 0}, {0, 0, 240, 320}, 0, 5},
       {0, 0, 240, 320},
       {0, 70, 240, 180},
       {0, 0, 240, 320}},
  };
  for (const CropCase& c : cases) {
    SVXCommonDisplayRegion_t out{};
    out.src = c.image;
    SVXCommonGetCropRegion(&c.region, &out);
    EXPECT_EQ(c.src.x, out.src.x) << c.what;
    EXPECT_EQ(c.src.y, out.src.y) << c.what;
    EXPECT_EQ(c.src.width, out.src.width) << c.what;
    EXPECT_EQ(c.src.height, out.src.height) << c.what;
    EXPECT_EQ(c.dst.x, out.dst.x) << c.what;
    EXPECT_EQ(c.dst.width, out.dst.width) << c.what;
    EXPECT_EQ(c.dst.height, out.dst.height) << c.what;
  }
}

}  // namespace
