// The GIF decoder against giflib on pictures made here with giflib's
// encoder: single pictures (global and local palettes, interlaced,
// transparent), animations composed frame by frame, pictures scaled into an
// offset rectangle. giflib decodes every frame's raster (DGifSlurp); the
// expected screen is composed from those rasters in the decoder's order:
// drawing from the frame after the last full-screen "restore to background"
// frame, transparent pixels keeping what the buffer held (in ARGB too), a
// frame without a control extension or with disposal 2 restored to the
// background colour when it does not cover the screen, a frame with
// disposal 3 ("restore to previous") leaving the screen as it found it. A
// plain animation is also compared with giflib's own gif2rgb, and an
// animation of transparent frames that restore to previous with Pillow's
// composition of every frame (judges/gif_frames.py).
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <cstring>

#include "HostTools.h"
#include "ImageTestSupport.h"
#include "Image_GIF.h"
#include "lzw_mem_optimized.h"

using namespace imgtest;

namespace {

struct FrameSpec {
  int left, top, width, height;
  bool localPalette = false;
  bool interlace = false;
  int transparent = -1;  // index, -1 none
  int disposal = 1;      // -1: no control extension
  int delay = 7;
};

struct GifSpec {
  int width = 20, height = 14;
  int colors = 16;  // global palette entries (power of two)
  int background = 3;
  int loops = -1;  // NETSCAPE loop count, -1 none
  std::vector<FrameSpec> frames;
  uint32_t seed = 5;
};

int WriteToVector(GifFileType* gif, const GifByteType* data, int n) {
  Bytes* out = static_cast<Bytes*>(gif->UserData);
  out->insert(out->end(), data, data + n);
  return n;
}

ColorMapObject* RandomMap(int colors, std::mt19937& rng) {
  ColorMapObject* m = GifMakeMapObject(colors, nullptr);
  for (int i = 0; i < colors; ++i)
    m->Colors[i] = GifColorType{(GifByteType)rng(), (GifByteType)rng(), (GifByteType)rng()};
  return m;
}

Bytes MakeGif(const GifSpec& s) {
  std::mt19937 rng(s.seed);
  Bytes out;
  int error = 0;
  GifFileType* gif = EGifOpen(&out, WriteToVector, &error);
  EXPECT_NE(gif, nullptr);
  EGifSetGifVersion(gif, true);
  ColorMapObject* global = RandomMap(s.colors, rng);
  EGifPutScreenDesc(gif, s.width, s.height, 8, s.background, global);
  if (s.loops >= 0) {
    EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE);
    EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0");
    const GifByteType loop[3] = {1, (GifByteType)(s.loops & 0xFF), (GifByteType)(s.loops >> 8)};
    EGifPutExtensionBlock(gif, 3, loop);
    EGifPutExtensionTrailer(gif);
  }
  for (const FrameSpec& f : s.frames) {
    if (f.disposal >= 0) {
      GraphicsControlBlock gcb{f.disposal, false, f.delay, f.transparent};
      GifByteType ext[4];
      const size_t n = EGifGCBToExtension(&gcb, ext);
      EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, (int)n, ext);
    }
    ColorMapObject* local = f.localPalette ? RandomMap(8, rng) : nullptr;
    if (local == nullptr && gif->Image.ColorMap != nullptr) {
      // giflib's encoder drops the previous image's local map unfreed when
      // the next image has none.
      GifFreeMapObject(gif->Image.ColorMap);
      gif->Image.ColorMap = nullptr;
    }
    EGifPutImageDesc(gif, f.left, f.top, f.width, f.height, f.interlace, local);
    const int colors = f.localPalette ? 8 : s.colors;
    std::vector<GifPixelType> line(f.width);
    // Lines in stored order: giflib's encoder takes them as they come.
    for (int y = 0; y < f.height; ++y) {
      for (auto& v : line) v = (GifPixelType)(rng() % colors);
      EGifPutLine(gif, line.data(), f.width);
    }
    if (local != nullptr) GifFreeMapObject(local);
  }
  GifFreeMapObject(global);
  EGifCloseFile(gif, &error);
  return out;
}

struct MemReader {
  const Bytes* data;
  size_t pos;
};
int ReadFromVector(GifFileType* gif, GifByteType* out, int n) {
  MemReader* r = static_cast<MemReader*>(gif->UserData);
  const size_t k = std::min((size_t)n, r->data->size() - r->pos);
  std::memcpy(out, r->data->data() + r->pos, k);
  r->pos += k;
  return (int)k;
}

// The expected screen after frame n, composed from giflib's rasters into
// `screen` (w x h pixels of `kind` as the decoder writes them).
void ComposeWithGiflib(const Bytes& file, int n, IMAGE_TYPE_t kind, Bytes& screen) {
  MemReader reader{&file, 0};
  int error = 0;
  GifFileType* gif = DGifOpen(&reader, ReadFromVector, &error);
  ASSERT_NE(gif, nullptr);
  ASSERT_EQ(DGifSlurp(gif), GIF_OK);
  const int w = gif->SWidth, bpp = Image_DefaultBytesPerPixel(kind);
  auto put = [&](int x, int y, const GifColorType& c, bool transparent) {
    uint8_t* px = screen.data() + ((size_t)y * w + x) * bpp;
    if (transparent) return;  // the buffer keeps what it held
    if (kind == IMAGE_TYPE_COLOR_ARGB) {
      const uint32_t v = 0xFFu << 24 | (uint32_t)c.Red << 16 | (uint32_t)c.Green << 8 | c.Blue;
      std::memcpy(px, &v, 4);
    } else {
      if (kind == IMAGE_TYPE_COLOR_888) {
        px[0] = c.Red, px[1] = c.Green, px[2] = c.Blue;
      } else {
        const uint16_t v = kind == IMAGE_TYPE_COLOR_565   ? Pack565(c.Red, c.Green, c.Blue)
                           : kind == IMAGE_TYPE_COLOR_555 ? Pack555(c.Red, c.Green, c.Blue)
                                                          : Pack444(c.Red, c.Green, c.Blue);
        std::memcpy(px, &v, 2);
      }
    }
  };
  auto colour = [&](const ColorMapObject* m, int index) {
    return m != nullptr && index < m->ColorCount ? m->Colors[index] : GifColorType{0, 0, 0};
  };
  std::vector<int> disposal(gif->ImageCount);
  for (int i = 0; i < gif->ImageCount; ++i) {
    GraphicsControlBlock gcb;
    disposal[i] = DGifSavedExtensionToGCB(gif, i, &gcb) == GIF_OK ? gcb.DisposalMode : 2;
  }
  int start = 0;
  for (int k = n - 1; k >= 0; --k) {
    const GifImageDesc& d = gif->SavedImages[k].ImageDesc;
    if (disposal[k] == 2 && d.Width == gif->SWidth && d.Height == gif->SHeight) {
      start = k + 1;
      break;
    }
  }
  for (int i = start; i <= n && i < gif->ImageCount; ++i) {
    if (i < n && disposal[i] == 3) continue;  // drawn, then put back as it was
    const SavedImage& im = gif->SavedImages[i];
    const GifImageDesc& d = im.ImageDesc;
    const ColorMapObject* map = d.ColorMap != nullptr ? d.ColorMap : gif->SColorMap;
    GraphicsControlBlock gcb{};
    gcb.TransparentColor = NO_TRANSPARENT_COLOR;
    DGifSavedExtensionToGCB(gif, i, &gcb);
    for (int y = 0; y < d.Height; ++y)
      for (int x = 0; x < d.Width; ++x) {
        const int index = im.RasterBits[(size_t)y * d.Width + x];
        put(d.Left + x, d.Top + y, colour(map, index), index == gcb.TransparentColor);
      }
    const bool covers = d.Width == gif->SWidth && d.Height == gif->SHeight;
    if (i < n && disposal[i] == 2 && !covers)
      for (int y = 0; y < d.Height; ++y)
        for (int x = 0; x < d.Width; ++x)
          put(d.Left + x, d.Top + y, colour(gif->SColorMap, gif->SBackGroundColor), false);
  }
  DGifCloseFile(gif, &error);
}

void CheckFrame(const Bytes& file, int n, IMAGE_TYPE_t kind, int w, int h,
                const std::string& what) {
  const int bpp = Image_DefaultBytesPerPixel(kind);
  Bytes actual = Prefilled(kind, w, h, 17);
  Bytes expected = actual;
  ComposeWithGiflib(file, n, kind, expected);
  PAINT_PARM_t p = WholePaint(w, h, bpp);
  INT32 frame = n;
  EXPECT_EQ(Image_GIF_Decode(file.data(), (UINT32)file.size(), actual.data(), kind, &p, &frame),
            IMAGE_NO_ERROR)
      << what;
  size_t bad = 0, first = 0;
  for (size_t i = 0; i < actual.size(); ++i)
    if (actual[i] != expected[i] && bad++ == 0) first = i;
  EXPECT_EQ(bad, 0u) << what << ": first difference at pixel " << first / bpp;
}

struct Case {
  const char* name;
  GifSpec spec;
};

GifSpec Single(bool local, bool interlace, int transparent) {
  GifSpec s;
  s.width = 23, s.height = 19;
  s.frames = {FrameSpec{0, 0, 23, 19, local, interlace, transparent}};
  s.seed = (uint32_t)(local * 4 + interlace * 2 + (transparent >= 0));
  return s;
}

GifSpec Animation(uint32_t seed) {
  GifSpec s;
  s.width = 24, s.height = 16, s.loops = 0, s.seed = seed;
  s.frames = {
      FrameSpec{0, 0, 24, 16, false, false, -1, 1, 10},
      FrameSpec{3, 2, 10, 7, true, false, 2, 2, 20},   // local palette, transparent, restored
      FrameSpec{8, 5, 12, 9, false, true, 5, 1, 30},   // interlaced, transparent
      FrameSpec{1, 1, 6, 6, false, false, -1, -1, 0},  // no control extension: restored
      FrameSpec{0, 0, 24, 16, true, false, 1, 2, 40},  // full screen, restored: a new start
      FrameSpec{5, 4, 9, 9, false, false, 0, 1, 50},
      FrameSpec{2, 3, 15, 10, false, false, 4, 3, 60},  // restored to what it covered
      FrameSpec{4, 2, 10, 8, true, true, 3, 3, 70},     // the same, local and interlaced
      FrameSpec{6, 5, 12, 8, false, false, 6, 1, 80},
  };
  return s;
}

const Case kCases[] = {
    {"GlobalPalette", Single(false, false, -1)},
    {"LocalPalette", Single(true, false, -1)},
    {"Interlaced", Single(false, true, -1)},
    {"Transparent", Single(false, false, 4)},
    {"InterlacedLocalTransparent", Single(true, true, 1)},
};

class GifAgainstGiflib : public ::testing::TestWithParam<Case> {};

TEST_P(GifAgainstGiflib, DecodesAsGiflibOverThePrefilledBuffer) {
  const Bytes file = MakeGif(GetParam().spec);
  RunPlatform([&] {
    for (IMAGE_TYPE_t kind : {IMAGE_TYPE_COLOR_444, IMAGE_TYPE_COLOR_555, IMAGE_TYPE_COLOR_565,
                              IMAGE_TYPE_COLOR_888, IMAGE_TYPE_COLOR_ARGB})
      CheckFrame(file, 0, kind, GetParam().spec.width, GetParam().spec.height,
                 std::string(GetParam().name) + " kind " + std::to_string(kind));
  });
}

INSTANTIATE_TEST_SUITE_P(Corpus, GifAgainstGiflib, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& i) {
                           return std::string(i.param.name);
                         });

TEST(GifAnimation, EveryFrameComposesAsFromGiflibsRasters) {
  // One platform start for all three animations: the OS layer is brought up
  // once per process, as on the handset.
  RunPlatform([&] {
    for (uint32_t seed : {1u, 2u, 3u}) {
      const GifSpec spec = Animation(seed);
      const Bytes file = MakeGif(spec);
      ANIMATION_INFO_t ani{};
      INT32 w = 0, h = 0;
      ASSERT_EQ(Image_GIF_GetInfo(file.data(), (UINT32)file.size(), &w, &h, &ani), 1);
      EXPECT_EQ(ani.frames, spec.frames.size());
      EXPECT_EQ(ani.loops, 0) << "a NETSCAPE loop count of 0 means endless";
      for (int n = 0; n < (int)spec.frames.size(); ++n)
        for (IMAGE_TYPE_t kind :
             {IMAGE_TYPE_COLOR_565, IMAGE_TYPE_COLOR_888, IMAGE_TYPE_COLOR_ARGB})
          CheckFrame(file, n, kind, w, h,
                     "seed " + std::to_string(seed) + " frame " + std::to_string(n));
      // Delays: the control extension's, 100 without one.
      for (int n = 0; n < (int)spec.frames.size(); ++n) {
        Bytes buf(w * h * 2);
        PAINT_PARM_t p = WholePaint(w, h, 2);
        INT32 frame = n;
        Image_GIF_Decode(file.data(), (UINT32)file.size(), buf.data(), IMAGE_TYPE_COLOR_565, &p,
                         &frame);
        EXPECT_EQ(frame, spec.frames[n].disposal < 0 ? 100 : spec.frames[n].delay) << n;
      }
    }
  });
}

TEST(GifAnimation, MatchesGif2rgbForPlainFrames) {
  // Frames that leave what they drew, no transparency, one palette: what
  // giflib's gif2rgb composes over the background.
  GifSpec s;
  s.width = 17, s.height = 11, s.background = 6, s.seed = 9;
  s.frames = {FrameSpec{0, 0, 17, 11}, FrameSpec{2, 3, 7, 5}, FrameSpec{9, 0, 8, 11, false, true},
              FrameSpec{4, 6, 3, 2}};
  const Bytes file = MakeGif(s);
  hosttools::TempDir dir("gif2rgb");
  RunPlatform([&] {
    for (int n = 0; n < (int)s.frames.size(); ++n) {
      // The file cut after frame n.
      MemReader reader{&file, 0};
      int error = 0;
      GifFileType* gif = DGifOpen(&reader, ReadFromVector, &error);
      TASK_ASSERT(ASSERT_NE(gif, nullptr));
      TASK_ASSERT(ASSERT_EQ(DGifSlurp(gif), GIF_OK));
      const uint8_t bg[3] = {gif->SColorMap->Colors[s.background].Red,
                             gif->SColorMap->Colors[s.background].Green,
                             gif->SColorMap->Colors[s.background].Blue};
      DGifCloseFile(gif, &error);
      GifSpec cut = s;
      cut.frames.resize(n + 1);
      const Bytes part = MakeGif(cut);
      const std::string in = dir.Path("in.gif"), out = dir.Path("out.rgb");
      TASK_ASSERT(ASSERT_TRUE(WriteFile(in, part)));
      const hosttools::CmdResult r = hosttools::RunCmd("gif2rgb -1 -o " + out + " " + in);
      TASK_ASSERT(ASSERT_EQ(r.status, 0) << r.out);
      const Bytes rgb = ReadFile(out);
      TASK_ASSERT(ASSERT_EQ(rgb.size(), (size_t)s.width * s.height * 3));
      Bytes mine((size_t)s.width * s.height * 3);
      for (size_t i = 0; i < mine.size(); ++i) mine[i] = bg[i % 3];
      PAINT_PARM_t p = WholePaint(s.width, s.height, 3);
      INT32 frame = n;
      EXPECT_EQ(Image_GIF_Decode(file.data(), (UINT32)file.size(), mine.data(),
                                 IMAGE_TYPE_COLOR_888, &p, &frame),
                0);
      EXPECT_EQ(mine, rgb) << "frame " << n;
    }
  });
}

// Pillow's composition of every frame of `file` (w x h RGBA bytes a frame),
// through judges/gif_frames.py; empty, with a test failure, when the judge
// could not run.
std::vector<Bytes> FramesFromPillow(const Bytes& file, int w, int h, hosttools::TempDir& dir) {
  const std::string in = dir.Path("judge.gif"), out = dir.Path("judge.rgba");
  EXPECT_TRUE(WriteFile(in, file));
  const hosttools::CmdResult r =
      hosttools::RunArgs({MULTIMEDIA_PYTHON, MULTIMEDIA_JUDGES_DIR "/gif_frames.py", in, out});
  EXPECT_EQ(r.status, 0) << "Pillow (python3-pil, tools/deps.sh --tests) must compose the frames:\n"
                         << r.out;
  if (r.status != 0) return {};
  const Bytes all = ReadFile(out);
  const size_t frameBytes = (size_t)w * h * 4;
  std::vector<Bytes> frames;
  for (size_t at = 0; at + frameBytes <= all.size(); at += frameBytes)
    frames.emplace_back(all.begin() + (long)at, all.begin() + (long)(at + frameBytes));
  EXPECT_EQ(frames.size() * frameBytes, all.size());
  return frames;
}

TEST(GifAnimation, RestoreToPreviousOverTransparentFramesComposesAsPillowDoes) {
  // Four colours, so about a quarter of every frame is its transparent
  // index showing the frames below; frames that restore to previous in
  // between, one of them with a local palette and interlaced, and an opaque
  // part-screen frame restored to the background colour (where Pillow and
  // the decoder's reading of "restore to background" agree). The first
  // frame covers the screen opaquely, so what the buffer held before does
  // not matter.
  GifSpec s;
  s.width = 24, s.height = 16, s.colors = 4, s.background = 1, s.loops = 0, s.seed = 21;
  s.frames = {
      FrameSpec{0, 0, 24, 16, false, false, -1, 1, 10},
      FrameSpec{3, 2, 10, 7, false, false, 2, 3, 10},
      FrameSpec{8, 5, 12, 9, true, true, 1, 3, 10},
      FrameSpec{1, 1, 6, 6, false, false, 0, 1, 10},
      FrameSpec{5, 4, 9, 9, false, false, 3, 3, 10},
      FrameSpec{0, 0, 24, 16, false, false, 2, 1, 10},  // the whole screen, a quarter see-through
      FrameSpec{10, 3, 8, 8, false, false, 1, 0, 10},   // no disposal given
      FrameSpec{2, 6, 20, 9, false, false, 3, 3, 10},
      FrameSpec{12, 0, 12, 12, true, false, 5, 1, 10},
      FrameSpec{3, 9, 7, 5, false, false, -1, 2, 10},  // opaque, restored to the background
      FrameSpec{1, 2, 20, 12, false, false, 2, 1, 10},
  };
  const Bytes file = MakeGif(s);
  hosttools::TempDir dir("gif-pillow");
  const std::vector<Bytes> judged = FramesFromPillow(file, s.width, s.height, dir);
  ASSERT_EQ(judged.size(), s.frames.size());
  RunPlatform([&] {
    const int w = s.width, h = s.height;
    for (int n = 0; n < (int)s.frames.size(); ++n) {
      for (IMAGE_TYPE_t kind : {IMAGE_TYPE_COLOR_888, IMAGE_TYPE_COLOR_ARGB}) {
        const int bpp = Image_DefaultBytesPerPixel(kind);
        Bytes buf = Prefilled(kind, w, h, 40u + (uint32_t)n);
        PAINT_PARM_t p = WholePaint(w, h, bpp);
        INT32 frame = n;
        EXPECT_EQ(Image_GIF_Decode(file.data(), (UINT32)file.size(), buf.data(), kind, &p, &frame),
                  IMAGE_NO_ERROR);
        int bad = 0, first = -1;
        for (int i = 0; i < w * h; ++i) {
          const uint8_t* j = judged[n].data() + (size_t)i * 4;  // R, G, B, A
          const uint8_t* px = buf.data() + (size_t)i * bpp;
          bool same;
          if (kind == IMAGE_TYPE_COLOR_888) {
            same = px[0] == j[0] && px[1] == j[1] && px[2] == j[2];
          } else {
            uint32_t v;
            std::memcpy(&v, px, 4);
            same = v == ((uint32_t)j[3] << 24 | (uint32_t)j[0] << 16 | (uint32_t)j[1] << 8 | j[2]);
          }
          if (!same && bad++ == 0) first = i;
        }
        EXPECT_EQ(bad, 0) << "frame " << n << " kind " << (int)kind << ": " << bad
                          << " pixels differ, the first at (" << first % w << ", " << first / w
                          << ")";
      }
    }
  });
}

TEST(GifDecoder, ScaledIntoAnOffsetRectangleTakesTheMappedPixels) {
  GifSpec s = Single(true, true, 2);
  s.width = 40, s.height = 30;
  s.frames[0] = FrameSpec{5, 4, 30, 22, true, true, 2};
  const Bytes file = MakeGif(s);
  RunPlatform([&] {
    Bytes full = Prefilled(IMAGE_TYPE_COLOR_888, 40, 30, 5);
    Bytes expectedFull = full;
    ComposeWithGiflib(file, 0, IMAGE_TYPE_COLOR_888, expectedFull);
    PAINT_PARM_t p{};
    p.src_x = 2, p.src_y = 3, p.src_w = 36, p.src_h = 26;
    p.dst_x = 3, p.dst_y = 2, p.dst_w = 13, p.dst_h = 9;
    const int bufW = 20, bufH = 14;
    p.dst_stride = bufW * 3;
    Bytes buf = Prefilled(IMAGE_TYPE_COLOR_888, bufW, bufH, 6);
    Bytes want = buf;
    for (int r = 0; r < p.dst_h; ++r)
      for (int c = 0; c < p.dst_w; ++c) {
        const int sx = p.src_x + p.src_w * c / p.dst_w, sy = p.src_y + p.src_h * r / p.dst_h;
        const bool inside = sx >= 5 && sx < 35 && sy >= 4 && sy < 26;
        if (!inside) continue;
        // Where the frame is transparent the buffer keeps its own pixel.
        const uint8_t* e = expectedFull.data() + ((size_t)sy * 40 + sx) * 3;
        const uint8_t* f = full.data() + ((size_t)sy * 40 + sx) * 3;
        if (std::memcmp(e, f, 3) == 0) continue;
        std::memcpy(want.data() + (size_t)(p.dst_y + r) * p.dst_stride + (size_t)(p.dst_x + c) * 3,
                    e, 3);
      }
    EXPECT_EQ(Image_GIF_Decode(file.data(), (UINT32)file.size(), buf.data(), IMAGE_TYPE_COLOR_888,
                               &p, nullptr),
              0);
    EXPECT_EQ(buf, want);
  });
}

TEST(GifDecoder, FramesPastTheEndAndBadTypes) {
  GifSpec s = Animation(4);
  s.frames.resize(3);
  const Bytes file = MakeGif(s);
  RunPlatform([&] {
    Bytes buf(24 * 16 * 4, 0xAB);
    const Bytes untouched = buf;
    PAINT_PARM_t p = WholePaint(24, 16, 2);
    INT32 frame = 5;
    EXPECT_EQ(Image_GIF_Decode(file.data(), (UINT32)file.size(), buf.data(), IMAGE_TYPE_COLOR_565,
                               &p, &frame),
              -3);
    EXPECT_EQ(buf, untouched);
    frame = 0;
    EXPECT_EQ(Image_GIF_Decode(file.data(), (UINT32)file.size(), buf.data(),
                               IMAGE_TYPE_YUV_PLANAR_422, &p, &frame),
              -4);
    // The data ending before the frame: 0 and nothing drawn.
    const Bytes cut(file.begin(), file.begin() + (long)file.size() / 2);
    frame = 2;
    EXPECT_EQ(Image_GIF_Decode(cut.data(), (UINT32)cut.size(), buf.data(), IMAGE_TYPE_COLOR_565, &p,
                               &frame),
              0);
    EXPECT_EQ(buf, untouched);
    ANIMATION_INFO_t ani{};
    EXPECT_EQ(Image_GIF_GetInfo(file.data(), (UINT32)file.size(), nullptr, nullptr, &ani), 1);
    EXPECT_EQ(ani.frames, 3);
    EXPECT_EQ(ani.loops, 0);
    // Without a NETSCAPE block the loop count is 1.
    GifSpec once = Single(false, false, -1);
    const Bytes one = MakeGif(once);
    EXPECT_EQ(Image_GIF_GetInfo(one.data(), (UINT32)one.size(), nullptr, nullptr, &ani), 1);
    EXPECT_EQ(ani.loops, 1);
    EXPECT_EQ(ani.frames, 1);
  });
}

TEST(GifDecoder, PaletteOfAFrame) {
  const GifSpec s = Animation(7);
  const Bytes file = MakeGif(s);
  RunPlatform([&] {
    INT32 size = 0, trans = 0;
    const UINT8* pal = nullptr;
    EXPECT_EQ(Image_GIF_GetPalette(file.data(), (UINT32)file.size(), 1, &size, &pal, &trans), 0);
    EXPECT_EQ(size, 8);
    EXPECT_EQ(trans, 2);
    EXPECT_EQ(Image_GIF_GetPalette(file.data(), (UINT32)file.size(), 0, &size, &pal, &trans), 0);
    EXPECT_EQ(size, 16);
    EXPECT_EQ(pal, file.data() + 13);
    EXPECT_EQ(trans, -1);
    EXPECT_EQ(Image_GIF_GetPalette(file.data(), (UINT32)file.size(), 9, &size, &pal, &trans), -3);
  });
}

TEST(GifDecoder, InterlacedPictureAtHalfHeightComposesTheEvenRows) {
  GifSpec s = Single(false, true, -1);
  s.width = 8, s.height = 16;
  s.frames[0] = FrameSpec{0, 0, 8, 16, false, true};
  const Bytes file = MakeGif(s);
  RunPlatform([&] {
    Bytes full(8 * 16 * 3, 0);
    ComposeWithGiflib(file, 0, IMAGE_TYPE_COLOR_888, full);
    Bytes half(8 * 8 * 3, 0);
    PAINT_PARM_t p = ScaledPaint(8, 16, 8, 8, 3);
    EXPECT_EQ(Image_GIF_Decode(file.data(), (UINT32)file.size(), half.data(), IMAGE_TYPE_COLOR_888,
                               &p, nullptr),
              0);
    for (int r = 0; r < 8; ++r)
      EXPECT_EQ(0, std::memcmp(half.data() + r * 24, full.data() + 2 * r * 24, 24)) << r;
  });
}

// ---- LZW ---------------------------------------------------------------------------

// Packs codes LSB first into one sub-block chain.
Bytes PackCodes(const std::vector<std::pair<uint32_t, uint32_t>>& codes) {
  Bytes bytes;
  uint32_t acc = 0, bits = 0;
  for (auto [code, width] : codes) {
    acc |= code << bits;
    bits += width;
    while (bits >= 8) {
      bytes.push_back((uint8_t)acc);
      acc >>= 8;
      bits -= 8;
    }
  }
  if (bits > 0) bytes.push_back((uint8_t)acc);
  Bytes out;
  for (size_t i = 0; i < bytes.size(); i += 255) {
    const size_t n = std::min<size_t>(255, bytes.size() - i);
    out.push_back((uint8_t)n);
    out.insert(out.end(), bytes.begin() + (long)i, bytes.begin() + (long)(i + n));
  }
  out.push_back(0);
  return out;
}

TEST(Lzw, CodeEqualToTopCodeRepeatsTheLastStringAndItsFirstCharacter) {
  RunPlatform([&] {
    // Min code size 2: clear 4, end 5, first free 6. Codes: clear, 1, 6
    // (= "1" + "1"), 7 (= "11" + "1"), end.
    const Bytes data = PackCodes({{4, 3}, {1, 3}, {6, 3}, {7, 3}, {5, 4}});
    LZW_CLASS* lzw = LZW_New(2);
    TASK_ASSERT(ASSERT_NE(lzw, nullptr));
    EXPECT_TRUE(LZW_SetInput(lzw, data.data(), data.data() + data.size()));
    uint8_t out[6] = {9, 9, 9, 9, 9, 9};
    LZW_SetOutput(lzw, out, 6);
    EXPECT_EQ(LZW_Decode(lzw), 1);
    const uint8_t want[6] = {1, 1, 1, 1, 1, 1};
    EXPECT_EQ(0, std::memcmp(out, want, 6));
    LZW_Delete(lzw);
  });
}

TEST(Lzw, LongStringsResumeAcrossWindowsAndAFullTableStaysUnchanged) {
  RunPlatform([&] {
    // Min code size 8 and no clear code after the start: 0, then codes
    // 258, 259, ... each one longer than the last, until the table is full,
    // then code 4095 repeated. Strings pass 8-character chunks and windows
    // of 7 bytes split them.
    std::vector<std::pair<uint32_t, uint32_t>> codes = {{0, 9}};
    std::vector<uint8_t> want = {0};
    uint32_t top = 258, width = 9;
    std::vector<size_t> lengths(4096, 0);
    lengths[0] = 1;
    uint32_t last = 0;
    while (top < 4096) {
      const uint32_t code = top;  // always the string just being made
      codes.push_back({code, width});
      lengths[code] = lengths[last] + 1;
      want.insert(want.end(), lengths[code], 0);
      last = code;
      ++top;
      if (top == (1u << width) && width < 12) ++width;
    }
    for (int i = 0; i < 3; ++i) {
      codes.push_back({4095, 12});
      want.insert(want.end(), lengths[4095], 0);
    }
    codes.push_back({257, 12});
    const Bytes data = PackCodes(codes);
    LZW_CLASS* lzw = LZW_New(8);
    TASK_ASSERT(ASSERT_NE(lzw, nullptr));
    EXPECT_TRUE(LZW_SetInput(lzw, data.data(), data.data() + data.size()));
    std::vector<uint8_t> got;
    uint8_t window[7];
    for (;;) {
      LZW_SetOutput(lzw, window, 7);
      const INT32 r = LZW_Decode(lzw);
      TASK_ASSERT(ASSERT_EQ(r, 1));
      if (lzw->state.bEnded) break;
      got.insert(got.end(), window, window + 7);
      if (got.size() > want.size() + 7) break;
    }
    EXPECT_EQ(got.size() / 7, want.size() / 7);
    got.resize(want.size() / 7 * 7);
    want.resize(got.size());
    EXPECT_TRUE(got == want);
    LZW_Delete(lzw);
  });
}

TEST(Lzw, CodesAboveTheTopAndDataThatEndsAreErrors) {
  RunPlatform([&] {
    const Bytes bad = PackCodes({{4, 3}, {1, 3}, {7, 3}});  // 7 > topCode 6
    LZW_CLASS* lzw = LZW_New(2);
    TASK_ASSERT(ASSERT_NE(lzw, nullptr));
    EXPECT_TRUE(LZW_SetInput(lzw, bad.data(), bad.data() + bad.size()));
    uint8_t out[8];
    LZW_SetOutput(lzw, out, 8);
    EXPECT_EQ(LZW_Decode(lzw), 0);
    const Bytes shortData = PackCodes({{4, 3}, {1, 3}});
    EXPECT_TRUE(LZW_SetInput(lzw, shortData.data(), shortData.data() + shortData.size()));
    LZW_SetOutput(lzw, out, 8);
    EXPECT_EQ(LZW_Decode(lzw), 0);
    LZW_Delete(lzw);
    EXPECT_EQ(LZW_New(0), nullptr);
    EXPECT_EQ(LZW_New(12), nullptr);
  });
}

}  // namespace
