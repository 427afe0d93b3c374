// Decode throughput of our PNG and GIF decoders against libpng and giflib
// on the same generated pictures (320 x 240: RGB, RGBA, 8-bit palette,
// Adam7 RGB; a 256-colour GIF, plain and interlaced). Each side produces
// 8-bit RGB (RGBA for the RGBA picture) of the whole picture; each PNG row
// of ours fails unless its pixels are, pixel for pixel, libpng's. Beside
// them:
// - JPEG: the kit's overhead over the library called directly. The image
//   API (Image_JPEG_Decode over the JPEG kit: its decoder first, its
//   software line decoder when that is switched off) decodes with
//   libjpeg-turbo inside the kit; beside it libjpeg-turbo is called through
//   its libjpeg API on its fastest path for each output (RGB888 rows decoded
//   straight into the same buffer; for RGB565 RGB888 rows packed into it,
//   the library's own RGB565 output being its slower plain-C conversion of
//   the same pixels), on the same files (a photo-like
//   picture at 320 x 240 and 640 x 480, quality 85), to RGB888 and to
//   RGB565. Each kit row checks that its pixels are libjpeg-turbo's, one
//   for one;
// - WBMP through the image API against a straight loop over the same bits
//   (a set bit white, a clear one black) into RGB565, 240 x 320, the
//   pixels checked to be the same.
// After the runs the time ratio ours / peer is printed per picture (below
// 1: ours is faster), from the medians of the repetitions.
#include <benchmark/benchmark.h>
#include <gif_lib.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "BenchFigures.h"
#include "Image_GIF.h"
#include "Image_JPEG.h"
#include "Image_PNG.h"
#include "Image_WBMP.h"
#include "LibjpegPeer.h"
#include "MemMgr.h"
#include "OsAL.h"
#include "SysBase.h"
#include "jpegcodec/JpegCodec.h"
#include "kernel/Kernel.h"

namespace {

using Bytes = std::vector<uint8_t>;
constexpr int W = 320, H = 240;

void PngWrite(png_structp png, png_bytep data, png_size_t n) {
  Bytes* out = static_cast<Bytes*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + n);
}
void PngFlush(png_structp) {}

// libpng reports an error by a longjmp back to the setjmp below: no object
// with a destructor lives in this frame (the jump would skip it, which C++
// leaves undefined); the pixels and the palette are made by the caller.
bool EncodePng(int colorType, bool interlace, const std::vector<png_color>& palette,
               png_bytepp rows, Bytes* out) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, out, PngWrite, PngFlush);
  png_set_IHDR(png, info, W, H, 8, colorType, interlace ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (colorType == 3) png_set_PLTE(png, info, palette.data(), (int)palette.size());
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

// A photo-like picture: smooth gradients with a little noise.
Bytes MakePng(int colorType, bool interlace) {
  std::mt19937 rng(7);
  const int channels = colorType == 2 ? 3 : colorType == 6 ? 4 : 1;
  std::vector<png_color> palette(256);
  for (int i = 0; i < 256; ++i)
    palette[i] = png_color{(png_byte)i, (png_byte)(255 - i), (png_byte)(i * 7)};
  std::vector<Bytes> rows(H, Bytes((size_t)W * channels));
  std::vector<png_bytep> ptrs(H);
  for (int y = 0; y < H; ++y) {
    for (int x = 0; x < W; ++x)
      for (int c = 0; c < channels; ++c)
        rows[y][(size_t)x * channels + c] =
            (uint8_t)((x * (c + 1) + y * (3 - c % 3)) / 2 + rng() % 6);
    ptrs[y] = rows[y].data();
  }
  Bytes out;
  if (!EncodePng(colorType, interlace, palette, ptrs.data(), &out)) return {};
  return out;
}

int GifWrite(GifFileType* gif, const GifByteType* data, int n) {
  Bytes* out = static_cast<Bytes*>(gif->UserData);
  out->insert(out->end(), data, data + n);
  return n;
}

Bytes MakeGif(bool interlace) {
  Bytes out;
  int error = 0;
  GifFileType* gif = EGifOpen(&out, GifWrite, &error);
  ColorMapObject* map = GifMakeMapObject(256, nullptr);
  for (int i = 0; i < 256; ++i)
    map->Colors[i] = GifColorType{(GifByteType)i, (GifByteType)(i * 3), (GifByteType)(255 - i)};
  EGifPutScreenDesc(gif, W, H, 8, 0, map);
  EGifPutImageDesc(gif, 0, 0, W, H, interlace, nullptr);
  std::mt19937 rng(3);
  std::vector<GifPixelType> line(W);
  for (int y = 0; y < H; ++y) {
    for (int x = 0; x < W; ++x)
      line[x] = (GifPixelType)(((x / 4) + (y / 3) * 5 + (rng() % 8 == 0 ? rng() % 4 : 0)) & 0xFF);
    EGifPutLine(gif, line.data(), W);
  }
  GifFreeMapObject(map);
  EGifCloseFile(gif, &error);
  return out;
}

struct Picture {
  std::string name;
  Bytes file;
  bool rgba;
};
std::vector<Picture> gPng, gGif;

// libpng's pixels of a picture through its simplified API, 8-bit RGB (RGBA
// for an RGBA picture): what each side's decode is compared with.
bool LibpngDecode(const Picture& p, Bytes* out) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, p.file.data(), p.file.size())) return false;
  image.format = p.rgba ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
  out->assign((size_t)W * H * (p.rgba ? 4 : 3), 0);
  return png_image_finish_read(&image, nullptr, out->data(), 0, nullptr) != 0;
}

// The pixels of ours that differ from libpng's: ours writes RGB888 as
// libpng's RGB, and ARGB as 32-bit words (alpha in the top byte, then red,
// green, blue), read here as words against libpng's R, G, B, A bytes.
size_t PixelsDifferingFromLibpng(const Picture& p, const Bytes& ours) {
  Bytes ref;
  if (!LibpngDecode(p, &ref)) return (size_t)W * H;
  size_t differ = 0;
  for (size_t i = 0; i < (size_t)W * H; ++i) {
    if (p.rgba) {
      uint32_t v;
      std::memcpy(&v, ours.data() + 4 * i, 4);
      const uint8_t* r = ref.data() + 4 * i;
      differ += v != ((uint32_t)r[3] << 24 | (uint32_t)r[0] << 16 | (uint32_t)r[1] << 8 | r[2]);
    } else {
      differ += std::memcmp(ours.data() + 3 * i, ref.data() + 3 * i, 3) != 0;
    }
  }
  return differ;
}

void BM_OursPng(benchmark::State& state, const Picture* p) {
  const int bpp = p->rgba ? 4 : 3;
  Bytes out((size_t)W * H * bpp);
  PAINT_PARM_t paint{0, 0, W, H, 0, 0, 0, W, H, (INT16)(W * bpp)};
  for (auto _ : state) {
    const IMAGE_ERROR_t r =
        Image_PNG_Decode(p->file.data(), (UINT32)p->file.size(), out.data(),
                         p->rgba ? IMAGE_TYPE_COLOR_ARGB : IMAGE_TYPE_COLOR_888, &paint);
    if (r != 0) state.SkipWithError("decode failed");
    benchmark::DoNotOptimize(out.data());
  }
  // Pixel for pixel the same picture as libpng's.
  if (PixelsDifferingFromLibpng(*p, out) != 0) state.SkipWithError("pixels differ from libpng's");
  state.SetBytesProcessed((int64_t)state.iterations() * W * H * bpp);
}

void BM_Libpng(benchmark::State& state, const Picture* p) {
  const int bpp = p->rgba ? 4 : 3;
  Bytes out((size_t)W * H * bpp);
  for (auto _ : state) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    png_image_begin_read_from_memory(&image, p->file.data(), p->file.size());
    image.format = p->rgba ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    if (!png_image_finish_read(&image, nullptr, out.data(), 0, nullptr))
      state.SkipWithError("libpng failed");
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed((int64_t)state.iterations() * W * H * bpp);
}

Bytes GiflibPicture(const Picture& p);

void BM_OursGif(benchmark::State& state, const Picture* p) {
  Bytes out((size_t)W * H * 3);
  PAINT_PARM_t paint{0, 0, W, H, 0, 0, 0, W, H, W * 3};
  for (auto _ : state) {
    INT32 frame = 0;
    if (Image_GIF_Decode(p->file.data(), (UINT32)p->file.size(), out.data(), IMAGE_TYPE_COLOR_888,
                         &paint, &frame) != 0)
      state.SkipWithError("decode failed");
    benchmark::DoNotOptimize(out.data());
  }
  if (out != GiflibPicture(*p)) state.SkipWithError("pixels differ from giflib's");
  state.SetBytesProcessed((int64_t)state.iterations() * W * H * 3);
}

struct GifReader {
  const Bytes* data;
  size_t pos;
};
int GifRead(GifFileType* gif, GifByteType* out, int n) {
  GifReader* r = static_cast<GifReader*>(gif->UserData);
  const size_t k = std::min((size_t)n, r->data->size() - r->pos);
  std::memcpy(out, r->data->data() + r->pos, k);
  r->pos += k;
  return (int)k;
}

// giflib's picture of a file as RGB888, for the check of ours.
Bytes GiflibPicture(const Picture& p) {
  Bytes out((size_t)W * H * 3);
  GifReader reader{&p.file, 0};
  int error = 0;
  GifFileType* gif = DGifOpen(&reader, GifRead, &error);
  if (gif == nullptr || DGifSlurp(gif) != GIF_OK) return {};
  const SavedImage& im = gif->SavedImages[0];
  const ColorMapObject* map = gif->SColorMap;
  for (size_t i = 0; i < (size_t)W * H; ++i) {
    const GifColorType& c = map->Colors[im.RasterBits[i]];
    out[3 * i] = c.Red, out[3 * i + 1] = c.Green, out[3 * i + 2] = c.Blue;
  }
  DGifCloseFile(gif, &error);
  return out;
}

void BM_Giflib(benchmark::State& state, const Picture* p) {
  Bytes out((size_t)W * H * 3);
  for (auto _ : state) {
    GifReader reader{&p->file, 0};
    int error = 0;
    GifFileType* gif = DGifOpen(&reader, GifRead, &error);
    if (gif == nullptr || DGifSlurp(gif) != GIF_OK) {
      state.SkipWithError("giflib failed");
      break;
    }
    const SavedImage& im = gif->SavedImages[0];
    const ColorMapObject* map = gif->SColorMap;
    for (size_t i = 0; i < (size_t)W * H; ++i) {
      const GifColorType& c = map->Colors[im.RasterBits[i]];
      out[3 * i] = c.Red, out[3 * i + 1] = c.Green, out[3 * i + 2] = c.Blue;
    }
    DGifCloseFile(gif, &error);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed((int64_t)state.iterations() * W * H * 3);
}

// ---- JPEG ----------------------------------------------------------------------------------
struct Jpeg {
  std::string name;
  int w, h;
  Bytes file;
};
std::vector<Jpeg> gJpeg;

// The photo-like picture of MakePng at w x h, compressed by libjpeg at
// quality 85 (4:2:0).
Bytes MakeJpeg(int w, int h) {
  std::mt19937 rng(11);
  Bytes rgb((size_t)w * h * 3);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < 3; ++c)
        rgb[((size_t)y * w + x) * 3 + c] =
            (uint8_t)((x * (c + 1) + y * (3 - c)) / 3 + 40 * ((x / 64 + y / 48) % 2) + rng() % 6);
  return LibjpegEncodeRgb(rgb.data(), w, h, 85);
}

// How far the image API's picture lies from libjpeg-turbo's on the same file
// and pixel format: the largest difference of a channel at its own width
// (8 bits for RGB888, 5 or 6 for RGB565), and the share of pixels that
// differ.
struct JpegApart {
  int channel = -1;  // -1: a side failed
  double share = 0;
};

JpegApart CompareJpeg(const Jpeg& j, int bpp, bool hw) {
  const size_t n = (size_t)j.w * j.h;
  Bytes ours(n * bpp), peer(n * bpp);
  PAINT_PARM_t paint{0, 0, (INT16)j.w, (INT16)j.h, (INT16)(j.w * bpp),
                     0, 0, (INT16)j.w, (INT16)j.h, (INT16)(j.w * bpp)};
  JpegHwSetEnabled(hw);
  const bool ok = Image_JPEG_Decode(j.file.data(), (UINT32)j.file.size(), ours.data(),
                                    bpp == 3 ? IMAGE_TYPE_COLOR_888 : IMAGE_TYPE_COLOR_565, &paint,
                                    1, 0, nullptr) == 0;
  JpegHwSetEnabled(true);
  JpegApart d;
  if (!ok || !LibjpegDecode(j.file.data(), j.file.size(), peer.data(), j.w, bpp == 2)) return d;
  d.channel = 0;
  size_t differ = 0;
  for (size_t i = 0; i < n; ++i) {
    int most = 0;
    if (bpp == 3) {
      for (int c = 0; c < 3; ++c)
        most = std::max(most, std::abs(ours[3 * i + c] - peer[3 * i + c]));
    } else {
      const int a = ours[2 * i] | ours[2 * i + 1] << 8, b = peer[2 * i] | peer[2 * i + 1] << 8;
      most = std::max({std::abs((a >> 11) - (b >> 11)),
                       std::abs(((a >> 5) & 0x3F) - ((b >> 5) & 0x3F)),
                       std::abs((a & 0x1F) - (b & 0x1F))});
    }
    differ += most > 0;
    d.channel = std::max(d.channel, most);
  }
  d.share = (double)differ / (double)n;
  return d;
}

// The image API over the kit; `bpp` 3 (RGB888) or 2 (RGB565); `hw` whether
// the kit's decoder is used (otherwise its software line decoder).
void BM_KitJpeg(benchmark::State& state, const Jpeg* j, int bpp, bool hw) {
  Bytes out((size_t)j->w * j->h * bpp);
  PAINT_PARM_t paint{0, 0, (INT16)j->w, (INT16)j->h, (INT16)(j->w * bpp),
                     0, 0, (INT16)j->w, (INT16)j->h, (INT16)(j->w * bpp)};
  const IMAGE_TYPE_t kind = bpp == 3 ? IMAGE_TYPE_COLOR_888 : IMAGE_TYPE_COLOR_565;
  JpegHwSetEnabled(hw);
  for (auto _ : state) {
    if (Image_JPEG_Decode(j->file.data(), (UINT32)j->file.size(), out.data(), kind, &paint, 1, 0,
                          nullptr) != 0)
      state.SkipWithError("decode failed");
    benchmark::DoNotOptimize(out.data());
  }
  JpegHwSetEnabled(true);
  if (CompareJpeg(*j, bpp, hw).channel != 0)
    state.SkipWithError("pixels differ from the library's");
  state.SetBytesProcessed((int64_t)state.iterations() * j->w * j->h * bpp);
}

// libjpeg-turbo on its own: the file from memory, rows into the output in
// the same pixel format (no dithering for RGB565, as ours).
void BM_LibjpegTurbo(benchmark::State& state, const Jpeg* j, int bpp) {
  Bytes out((size_t)j->w * j->h * bpp);
  for (auto _ : state) {
    if (!LibjpegDecode(j->file.data(), j->file.size(), out.data(), j->w, bpp == 2))
      state.SkipWithError("libjpeg-turbo failed");
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed((int64_t)state.iterations() * j->w * j->h * bpp);
}

// ---- WBMP ----------------------------------------------------------------------------------
constexpr int kWbmpW = 240, kWbmpH = 320;
Bytes gWbmp;

// A type-0 wireless bitmap of 240 x 320: text-like strokes on white.
Bytes MakeWbmp() {
  Bytes f = {0, 0};
  auto mbi = [&f](int v) {
    if (v >= 128) f.push_back((uint8_t)(0x80 | (v >> 7)));
    f.push_back((uint8_t)(v & 0x7F));
  };
  mbi(kWbmpW);
  mbi(kWbmpH);
  std::mt19937 rng(5);
  for (int y = 0; y < kWbmpH; ++y)
    for (int x = 0; x < kWbmpW; x += 8) {
      uint8_t b = 0xFF;
      if ((y / 12) % 2 == 0 && rng() % 3 == 0) b = (uint8_t)rng();
      f.push_back(b);
    }
  return f;
}

std::vector<UINT16> WbmpLoop(const Bytes& file);

void BM_OursWbmp(benchmark::State& state) {
  std::vector<UINT16> out((size_t)kWbmpW * kWbmpH);
  PAINT_PARM_t paint{0, 0, kWbmpW, kWbmpH, 0, 0, 0, kWbmpW, kWbmpH, kWbmpW * 2};
  for (auto _ : state) {
    if (Image_WBMP_Decode(gWbmp.data(), (UINT32)gWbmp.size(), reinterpret_cast<UINT8*>(out.data()),
                          IMAGE_TYPE_COLOR_565, &paint) != 0)
      state.SkipWithError("decode failed");
    benchmark::DoNotOptimize(out.data());
  }
  if (out != WbmpLoop(gWbmp)) state.SkipWithError("pixels differ from the loop's");
  state.SetItemsProcessed((int64_t)state.iterations() * kWbmpW * kWbmpH);
}

// The same bits by a plain loop: the header's length known, each bit a
// pixel, white as the decoder's RGB565 white (its formula leaves green's low
// bit clear).
void BM_WbmpLoop(benchmark::State& state) {
  std::vector<UINT16> out((size_t)kWbmpW * kWbmpH);
  const UINT8* bits = gWbmp.data() + 6;  // type, fix header, two-byte width and height
  const int rowBytes = (kWbmpW + 7) / 8;
  for (auto _ : state) {
    benchmark::DoNotOptimize(bits);
    for (int y = 0; y < kWbmpH; ++y) {
      const UINT8* r = bits + (size_t)y * rowBytes;
      UINT16* o = out.data() + (size_t)y * kWbmpW;
      for (int x = 0; x < kWbmpW; ++x) o[x] = (r[x >> 3] >> (7 - (x & 7))) & 1 ? 0xFFDF : 0x0000;
    }
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed((int64_t)state.iterations() * kWbmpW * kWbmpH);
}

// The loop's picture, for the check of ours.
std::vector<UINT16> WbmpLoop(const Bytes& file) {
  std::vector<UINT16> out((size_t)kWbmpW * kWbmpH);
  const UINT8* bits = file.data() + 6;
  const int rowBytes = (kWbmpW + 7) / 8;
  for (int y = 0; y < kWbmpH; ++y)
    for (int x = 0; x < kWbmpW; ++x)
      out[(size_t)y * kWbmpW + x] =
          (bits[(size_t)y * rowBytes + (x >> 3)] >> (7 - (x & 7))) & 1 ? 0xFFDF : 0x0000;
  return out;
}

FigureReporter* gReporter;

void BenchTask(unsigned long, void*) {
  SysDispatch(DLL_CREATE, 0, 0, nullptr);
  __OsSetOsInitilized();
  OsDispatch(DLL_CREATE, 0, 0, nullptr);
  OsCreateTaskEx("BenchMain", 10050, nullptr, 0, nullptr, DID_ORVEL_BUILT_IN, 0, nullptr);
  SysSetModuleStatus(MID_OSAL, SYS_MODULE_STATUS_INITIALIZED);
  MemDispatch(DLL_CREATE, 0, 0, nullptr);
  benchmark::RunSpecifiedBenchmarks(gReporter);
}

}  // namespace

int main(int argc, char** argv) {
  gPng = {{"rgb8", MakePng(2, false), false},
          {"rgba8", MakePng(6, false), true},
          {"palette8", MakePng(3, false), false},
          {"rgb8_adam7", MakePng(2, true), false}};
  gGif = {{"gif256", MakeGif(false), false}, {"gif256_interlaced", MakeGif(true), false}};
  for (const Picture& p : gPng) {
    benchmark::RegisterBenchmark(("PNG/ours/" + p.name).c_str(), BM_OursPng, &p);
    benchmark::RegisterBenchmark(("PNG/libpng/" + p.name).c_str(), BM_Libpng, &p);
  }
  for (const Picture& p : gGif) {
    benchmark::RegisterBenchmark(("GIF/ours/" + p.name).c_str(), BM_OursGif, &p);
    benchmark::RegisterBenchmark(("GIF/giflib/" + p.name).c_str(), BM_Giflib, &p);
  }
  gJpeg = {{"qvga", 320, 240, MakeJpeg(320, 240)}, {"vga", 640, 480, MakeJpeg(640, 480)}};
  for (const Jpeg& j : gJpeg)
    for (int bpp : {3, 2}) {
      const std::string fmt = bpp == 3 ? "888/" : "565/";
      // The kit's decoder gives no RGB888: that output is the software decoder's.
      if (bpp == 2)
        benchmark::RegisterBenchmark(("JPEG/kit/" + fmt + j.name).c_str(), BM_KitJpeg, &j, bpp,
                                     true);
      benchmark::RegisterBenchmark(("JPEG/kit-software/" + fmt + j.name).c_str(), BM_KitJpeg, &j,
                                   bpp, false);
      benchmark::RegisterBenchmark(("JPEG/libjpeg-turbo/" + fmt + j.name).c_str(), BM_LibjpegTurbo,
                                   &j, bpp);
    }
  gWbmp = MakeWbmp();
  benchmark::RegisterBenchmark("WBMP/ours/240x320", BM_OursWbmp);
  benchmark::RegisterBenchmark("WBMP/loop/240x320", BM_WbmpLoop);
  benchmark::Initialize(&argc, argv);
  FigureReporter reporter;
  gReporter = &reporter;
  KnConfig cfg;
  KnRun(cfg, BenchTask, 0, nullptr, 100);
  printf("\ntime ratio ours / peer, medians of the repetitions (below 1: ours faster)\n");
  for (const Picture& p : gPng) {
    const double a = reporter.Ns("PNG/ours/" + p.name), b = reporter.Ns("PNG/libpng/" + p.name);
    if (b > 0) printf("  PNG %-18s %.2f  (%zu-byte file)\n", p.name.c_str(), a / b, p.file.size());
  }
  for (const Picture& p : gGif) {
    const double a = reporter.Ns("GIF/ours/" + p.name), b = reporter.Ns("GIF/giflib/" + p.name);
    if (b > 0) printf("  GIF %-18s %.2f  (%zu-byte file)\n", p.name.c_str(), a / b, p.file.size());
  }
  printf(
      "JPEG: the kit's time over libjpeg-turbo's called directly, the same pixels (its "
      "overhead)\n");
  for (const Jpeg& j : gJpeg)
    for (const char* fmt : {"888/", "565/"}) {
      const double peer = reporter.Ns(std::string("JPEG/libjpeg-turbo/") + fmt + j.name);
      if (peer <= 0) continue;
      const double kit = reporter.Ns(std::string("JPEG/kit/") + fmt + j.name),
                   software = reporter.Ns(std::string("JPEG/kit-software/") + fmt + j.name);
      if (kit > 0)
        printf("  JPEG %s%-13s %.2f  software decoder %.2f  (%zu-byte file)\n", fmt, j.name.c_str(),
               kit / peer, software / peer, j.file.size());
      else
        printf("  JPEG %s%-13s %.2f  (software decoder; %zu-byte file)\n", fmt, j.name.c_str(),
               software / peer, j.file.size());
    }
  const double loop = reporter.Ns("WBMP/loop/240x320");
  if (loop > 0)
    printf("  WBMP 240x320              %.2f  (against a straight loop over the bits)\n",
           reporter.Ns("WBMP/ours/240x320") / loop);
  benchmark::Shutdown();
  return 0;
}
