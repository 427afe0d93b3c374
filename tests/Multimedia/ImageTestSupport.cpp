// Shared helpers of the media middleware's tests (ImageTestSupport.h).
#include "ImageTestSupport.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <fstream>
#include <iterator>

#include "Capture.h"
#include "Harness.h"
#include "PlatformTask.h"

namespace imgtest {

// The two checks cover different failures: a body that blocks for good can still let the kernel go
// idle, and then only done, set after body returns, shows it. A fatal gtest assertion inside the
// body leaves just the body, so done still becomes true.
void RunPlatform(const std::function<void()>& body) {
  capture::Install();
  capture::SetReportPolicy(capture::ReportPolicy::Return);
  bool done = false;
  const KnStopReason stop = RunInKernel([&] {
    StartTestMainTask();
    body();
    done = true;
  });
  EXPECT_EQ(stop, KN_STOP_IDLE) << "the run stopped for another reason";
  EXPECT_TRUE(done) << "the test body did not run to its end";
}

// ---- PNG --------------------------------------------------------------------------

namespace {

// libpng calls this many times for one file. The io pointer is the Bytes given to
// png_set_write_fn, and appending keeps the pieces in file order.
void WriteToVector(png_structp png, png_bytep data, png_size_t length) {
  Bytes* out = static_cast<Bytes*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}
// Passing a null flush function would make libpng use its stdio default, which takes the io
// pointer for a FILE; here it is a vector.
void NoFlush(png_structp) {}

// Read position over a file held elsewhere. The bytes are not owned and must outlive the libpng
// read.
struct MemReader {
  const Bytes* data;
  size_t pos;
};
// libpng expects exactly length bytes, so a short read may not return. png_error jumps back to the
// setjmp in ReadPngWithLibpng, which then returns false: with 100 bytes, pos 96 and length 8, 104
// > 100 ends the read.
void ReadFromVector(png_structp png, png_bytep out, png_size_t length) {
  MemReader* r = static_cast<MemReader*>(png_get_io_ptr(png));
  if (r->pos + length > r->data->size()) png_error(png, "read past the end");
  std::memcpy(out, r->data->data() + r->pos, length);
  r->pos += length;
}

// Samples per pixel. A palette picture (type 3) falls to the default, since its one sample is the
// index.
int Channels(int colorType) {
  switch (colorType) {
    case 2:
      return 3;
    case 4:
      return 2;
    case 6:
      return 4;
    default:
      return 1;
  }
}

// What MakePng hands to libpng, all made before the first libpng call.
struct PngContent {
  std::vector<png_color> palette;  // type 3
  std::vector<png_byte> alpha;     // type 3: the tRNS entries
  bool hasAlpha = false;
  bool hasKey = false;  // types 0 and 2: the tRNS key
  png_color_16 key{};
  std::vector<std::vector<uint8_t>> rows;
  // Entries point into the buffers of rows, so no row may be resized before the image is written.
  std::vector<png_bytep> rowPtrs;
};

// libpng reports an error by a longjmp back to the setjmp below. No object
// with a destructor lives in this frame (the jump would skip it, which C++
// leaves undefined) and nothing set after the setjmp is read in its branch.
bool EncodePng(const PngSpec& s, PngContent* c, Bytes* out) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // setjmp gives 0 on the first pass and nonzero after a libpng error. Bytes already appended to
  // out stay there, which is why MakePng returns an empty result instead of out.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, out, WriteToVector, NoFlush);
  // Without this libpng would complain about indices beyond the palette, which indicesPastPalette
  // asks for.
  png_set_check_for_invalid_index(png, 0);
  // The compressed stream is cut into an IDAT chunk each time this buffer fills, so a small size
  // such as 64 spreads one picture over many chunks.
  png_set_compression_buffer_size(png, s.idatSize);
  png_set_IHDR(png, info, s.width, s.height, s.depth, s.colorType,
               s.interlace ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (s.colorType == 3) {
    png_set_PLTE(png, info, c->palette.data(), s.paletteSize);
    if (c->hasAlpha) png_set_tRNS(png, info, c->alpha.data(), s.trnsCount, nullptr);
  } else if (c->hasKey) {
    png_set_tRNS(png, info, nullptr, 0, &c->key);
  }
  // The libpng filter flags are consecutive bits starting at PNG_FILTER_NONE (0x08), so the filter
  // number works as a shift: 4 gives 0x80, the Paeth flag. This holds for 0 to 4 only.
  png_set_filter(png, 0, s.filter < 0 ? PNG_ALL_FILTERS : PNG_FILTER_NONE << s.filter);
  png_write_info(png, info);
  // Takes full rows even for an interlaced picture; libpng makes the Adam7 passes from them
  // itself.
  png_write_image(png, c->rowPtrs.data());
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

// One generator feeds samples, then palette, then alpha, so a spec gives the same picture each
// run, and adding or reordering draws changes the pictures of existing seeds. On a libpng failure
// the result is empty and samplesOut is left untouched.
Bytes MakePng(const PngSpec& s, std::vector<uint16_t>* samplesOut) {
  std::mt19937 rng(s.seed);
  const int channels = Channels(s.colorType);
  const uint32_t maxValue = (1u << s.depth) - 1;
  std::vector<uint16_t> samples((size_t)s.width * s.height * channels);
  for (auto& v : samples) v = (uint16_t)(rng() & maxValue);
  // Folds indices into the palette: with 12 entries at depth 4, index 13 becomes 1. The
  // paletteSize test also keeps the modulo from dividing by zero.
  if (s.colorType == 3 && s.paletteSize > 0 && !s.indicesPastPalette)
    for (auto& v : samples) v = (uint16_t)(v % s.paletteSize);
  // The size test guards the reads of the first pixel when the picture has no pixels.
  if (s.colorKey && samples.size() >= (size_t)channels) {
    // Every eighth pixel repeats the first, so the key occurs often.
    for (size_t p = 8; p < (size_t)s.width * s.height; p += 8)
      for (int c = 0; c < channels; ++c) samples[p * channels + c] = samples[c];
  }
  if (s.colorType == 6 || s.colorType == 4) {
    // Some pixels fully transparent and some fully opaque.
    const uint16_t top = (uint16_t)maxValue;
    // Alpha is the last channel. Pixel 0 becomes opaque, 5 transparent, 10 opaque and so on; the
    // pixels between keep their random alpha.
    for (size_t p = 0; p < (size_t)s.width * s.height; p += 5)
      samples[p * channels + channels - 1] = (p % 2) ? 0 : top;
  }
  PngContent content;
  if (s.colorType == 3) {
    content.palette.resize(s.paletteSize);
    for (auto& e : content.palette)
      e = png_color{(png_byte)rng(), (png_byte)rng(), (png_byte)rng()};
    // A count of 0 or more asks for a tRNS chunk. Entry 0 is fully transparent and entry 1 fully
    // opaque, so two entries already cover both extremes.
    if (s.trnsCount >= 0) {
      content.hasAlpha = true;
      content.alpha.resize(s.trnsCount);
      for (size_t i = 0; i < content.alpha.size(); ++i)
        content.alpha[i] = i == 0 ? 0 : i == 1 ? 255 : (png_byte)rng();
    }
  } else if (s.colorKey) {
    // The key is the first pixel's colour, the same one copied to every eighth pixel above, so it
    // must be read after the samples are final.
    content.hasKey = true;
    if (s.colorType == 0)
      content.key.gray = samples[0];
    else
      content.key.red = samples[0], content.key.green = samples[1], content.key.blue = samples[2];
  }
  // Rows start on a byte boundary, so the bit count is rounded up: 19 pixels at depth 4 are 76
  // bits, which take 10 bytes.
  const size_t rowBytes = ((size_t)s.width * channels * s.depth + 7) / 8;
  content.rows.resize(s.height);
  content.rowPtrs.resize(s.height);
  for (int y = 0; y < s.height; ++y) {
    std::vector<uint8_t>& row = content.rows[y];
    row.assign(rowBytes, 0);
    for (int i = 0; i < s.width * channels; ++i) {
      const uint16_t v = samples[(size_t)y * s.width * channels + i];
      if (s.depth == 16) {
        row[2 * i] = (uint8_t)(v >> 8);
        row[2 * i + 1] = (uint8_t)v;
      } else if (s.depth == 8) {
        row[i] = (uint8_t)v;
      } else {
        // Samples below 8 bits are packed from the high end of each byte. At depth 2, sample 5
        // starts at bit 10, so it goes into byte 1 shifted left by 4. The OR relies on the row
        // having been zeroed.
        const size_t bit = (size_t)i * s.depth;
        row[bit / 8] |= (uint8_t)(v << (8 - s.depth - bit % 8));
      }
    }
    // Taken once the row has its final size; assigning to the row later could move its buffer.
    content.rowPtrs[y] = row.data();
  }
  Bytes out;
  if (!EncodePng(s, &content, &out)) return {};
  if (samplesOut != nullptr) *samplesOut = samples;
  return out;
}

// Pass a fresh PngDecoded: palette entries are appended, and hasKey and trns are not reset. After
// a false result, out may be partly filled.
bool ReadPngWithLibpng(const Bytes& file, PngDecoded* out) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  MemReader reader{&file, 0};
  std::vector<uint8_t> pixels;
  std::vector<png_bytep> rowPtrs;
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_set_read_fn(png, &reader, ReadFromVector);
  png_set_check_for_invalid_index(png, 0);
  png_read_info(png, info);
  out->width = (int)png_get_image_width(png, info);
  out->height = (int)png_get_image_height(png, info);
  out->colorType = png_get_color_type(png, info);
  out->depth = png_get_bit_depth(png, info);
  out->channels = png_get_channels(png, info);
  // Spreads small samples to one byte each without scaling them, so a 4-bit 15 stays 15.
  if (out->depth < 8) png_set_packing(png);
  // Has to precede png_read_update_info, so that png_read_image runs all Adam7 passes and leaves
  // complete rows.
  png_set_interlace_handling(png);
  // Makes png_get_rowbytes report the unpacked size: a 1-bit row of 19 pixels is 3 bytes in the
  // file but 19 in memory, and the buffer is sized from it.
  png_read_update_info(png, info);
  const size_t rowBytes = png_get_rowbytes(png, info);
  pixels.resize(rowBytes * out->height);
  rowPtrs.resize(out->height);
  for (int y = 0; y < out->height; ++y) rowPtrs[y] = pixels.data() + rowBytes * y;
  png_read_image(png, rowPtrs.data());
  // The palette and tRNS pointers refer to memory owned by info, so their contents are copied
  // before the read struct is destroyed.
  png_colorp palette = nullptr;
  int count = 0;
  if (png_get_PLTE(png, info, &palette, &count) != 0)
    for (int i = 0; i < count; ++i)
      out->palette.insert(out->palette.end(), {palette[i].red, palette[i].green, palette[i].blue});
  png_bytep alpha = nullptr;
  png_color_16p key = nullptr;
  int trnsCount = 0;
  if (png_get_tRNS(png, info, &alpha, &trnsCount, &key) != 0) {
    if (out->colorType == 3) {
      out->trns.assign(alpha, alpha + trnsCount);
    } else if (key != nullptr) {
      out->hasKey = true;
      if (out->colorType == 0)
        out->key[0] = key->gray;
      else
        out->key[0] = key->red, out->key[1] = key->green, out->key[2] = key->blue;
    }
  }
  png_destroy_read_struct(&png, &info, nullptr);
  // Only the local pixel buffer is read from here on, so the libpng structs can already be gone.
  const size_t n = (size_t)out->width * out->height * out->channels;
  out->samples.resize(n);
  for (int y = 0; y < out->height; ++y)
    for (int i = 0; i < out->width * out->channels; ++i) {
      const uint8_t* row = rowPtrs[y];
      out->samples[(size_t)y * out->width * out->channels + i] =
          out->depth == 16 ? (uint16_t)(row[2 * i] << 8 | row[2 * i + 1]) : row[i];
    }
  return true;
}

// rgb must hold w * h * 3 bytes without row padding. A libpng error closes the file and returns
// false, leaving on disk whatever was written.
bool WritePngRgb(const std::string& path, const std::vector<uint8_t>& rgb, int w, int h) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < h; ++y)
    png_write_row(png, const_cast<png_bytep>(rgb.data() + (size_t)y * w * 3));
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  std::fclose(f);
  return true;
}

// ---- Pixels -------------------------------------------------------------------------

uint16_t Pack444(uint32_t r, uint32_t g, uint32_t b) {
  // Keeps the top four bits of each channel: 0xFF, 0x80, 0x1F gives 0xF81. Channels must be 0 to
  // 255 here and in the two packings below, or bits spill into the neighbouring field.
  return (uint16_t)((r >> 4) << 8 | (g >> 4) << 4 | b >> 4);
}
uint16_t Pack555(uint32_t r, uint32_t g, uint32_t b) {
  // The top bit stays clear, so white is 0x7FFF.
  return (uint16_t)((r >> 3) << 10 | (g >> 3) << 5 | b >> 3);
}
uint16_t Pack565(uint32_t r, uint32_t g, uint32_t b) {
  // Green keeps six bits, the others five: 16, 16, 16 packs to 0x1082.
  return (uint16_t)((r >> 3) << 11 | (g >> 2) << 5 | b >> 3);
}

// A kind without a positive default pixel size gets one byte a pixel. The same seed gives the same
// bytes, so a caller can rebuild the earlier contents for comparison.
Bytes Prefilled(IMAGE_TYPE_t kind, int w, int h, uint32_t seed) {
  std::mt19937 rng(seed);
  Bytes b((size_t)w * h *
          (Image_DefaultBytesPerPixel(kind) > 0 ? Image_DefaultBytesPerPixel(kind) : 1));
  for (auto& v : b) v = (uint8_t)rng();
  return b;
}

PAINT_PARM_t WholePaint(int w, int h, int bpp) { return ScaledPaint(w, h, w, h, bpp); }

// The stride is in bytes, 256 for 64 pixels of 4 bytes, and like the sizes it must fit in an
// INT16. Offsets and other fields stay zero.
PAINT_PARM_t ScaledPaint(int w, int h, int dw, int dh, int bpp) {
  PAINT_PARM_t p{};
  p.src_w = (INT16)w;
  p.src_h = (INT16)h;
  p.dst_w = (INT16)dw;
  p.dst_h = (INT16)dh;
  p.dst_stride = (INT16)(dw * bpp);
  return p;
}

// ---- Files -----------------------------------------------------------------------------

// The whole file in one read (empty when it cannot be read).
Bytes ReadFile(const std::string& path) {
  // Opened at the end so that tellg gives the size to allocate.
  std::ifstream f(path, std::ios::binary | std::ios::ate);
  Bytes b(f ? static_cast<size_t>(f.tellg()) : 0);
  f.seekg(0);
  f.read(reinterpret_cast<char*>(b.data()), static_cast<std::streamsize>(b.size()));
  // A failed open or a short read both end here. An empty file also gives an empty result, so
  // callers cannot tell the two apart.
  if (!f) b.clear();
  return b;
}

// Replaces any earlier content. If the file cannot be opened, the stream is already failed, the
// write does nothing and the result is false.
bool WriteFile(const std::string& path, const Bytes& data) {
  std::ofstream f(path, std::ios::binary);
  f.write(reinterpret_cast<const char*>(data.data()), (std::streamsize)data.size());
  return (bool)f;
}

}  // namespace imgtest
