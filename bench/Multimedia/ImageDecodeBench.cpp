// Decode throughput of our PNG and GIF decoders against libpng and giflib
// on the same generated pictures (320 x 240: RGB, RGBA, 8-bit palette,
// Adam7 RGB; a 256-colour GIF, plain and interlaced). Each side produces
// 8-bit RGB (RGBA for the RGBA picture) of the whole picture. After the
// runs the time ratio ours / peer is printed per picture (below 1: ours is
// faster).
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
#include "Image_PNG.h"
#include "MemMgr.h"
#include "OsAL.h"
#include "SysBase.h"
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
  benchmark::Shutdown();
  return 0;
}
