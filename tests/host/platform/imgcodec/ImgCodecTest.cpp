// The image codec on the RAM file system: the service's dispatch, a table
// of formats and depths decoded to exact pixels (pictures made by the test:
// PNG with libpng, JPEG with the codec kit's encoder, BMP and GIF written
// byte by byte), EXIF orientation, scaled sizes and pixels, pictures
// fitted to a maximum, transparency, size limits and hostile headers
// refused with their reason, and a seeded fuzz of damaged PNG, JPEG, BMP
// and GIF files refused cleanly (run under the sanitizers, with no
// platform-heap block left).
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "Capture.h"
#include "FileMgr.h"
#include "Harness.h"
#include "PlatformTask.h"
#include "imgcodec/ImgCodec.h"
#include "jpegcodec/JpegCodec.h"

namespace {

using Bytes = std::string;
using Pixels = std::vector<uint32_t>;  // 0xAARRGGBB, rows of w pixels

// Every test body runs through here, on the test main task inside the simulated kernel, with the
// file manager created, a RAM volume mounted at "/" and an empty /User directory. A set-up step
// that fails stops the run before the body starts.
KnStopReason RunFs(std::function<void()> body) {
  capture::Install();
  // With this policy a failed argument check is reported and the call still returns to the test.
  // The cases with null out-pointers need that, since they check for FALSE afterwards.
  capture::SetReportPolicy(capture::ReportPolicy::Return);
  return RunInKernel([&]() {
    StartTestMainTask();
    TASK_ASSERT(ASSERT_TRUE(FmDispatch(DLL_CREATE, 0, 0, nullptr)));
    int vol = -1;
    TASK_ASSERT(ASSERT_TRUE(FmMountVolume("/", nullptr, FM_FS_RFS, FM_PARTITION_RFS_A, &vol)));
    TASK_ASSERT(ASSERT_TRUE(FmCreateDir("/User")));
    // The baseline comes after the mount and the directory, so blocks taken by the set-up are not
    // counted against the body. Moving it up would show them as leaks.
    harness::MarkHeapBaseline();
    harness::ExpectHeapBlocksLeft("FmRamFileSys.cpp");  // the RAM volume holds its files there
    body();
  });
}

// Writes a file in pieces (the file manager writes at most
// FM_READ_WRITE_BUFFER_MAX bytes a call).
void Put(const char* path, const Bytes& b) {
  // Truncation matters because tests rewrite the same path with shorter contents; without it the
  // tail of the previous file would remain after the new bytes.
  HFile h = FmCreateFile(path, FM_CREATE | FM_WRITE | FM_TRUNCATE);
  ASSERT_NE(INVALID_HOBJ, h) << path;
  // The first failed write ends the loop, but the handle is still closed before the failure is
  // asserted, because ASSERT_TRUE returns from this function at once. It returns from Put alone,
  // so the calling test goes on.
  bool ok = true;
  // Pieces are 1 MiB, the last one being whatever remains. Empty contents write nothing and leave
  // a file of zero bytes, which the empty.png case relies on.
  for (size_t at = 0; ok && at < b.size(); at += 1u << 20)
    ok = FmWriteFile(h, b.data() + at, (UINT32)std::min<size_t>(1u << 20, b.size() - at));
  EXPECT_TRUE(FmCloseFile(h));
  ASSERT_TRUE(ok) << path;
}

// ---- Writers ------------------------------------------------------------------------------------
void Le16(Bytes* b, uint32_t v) {
  // Low byte first, as BMP, GIF and the "II" form of TIFF store numbers. Bits above the low 16 are
  // dropped.
  b->push_back((char)(v & 0xFF));
  b->push_back((char)((v >> 8) & 0xFF));
}
// Low half first, so 0x12345678 is written as 78 56 34 12. A negative int passed in keeps its
// two's complement bits.
void Le32(Bytes* b, uint32_t v) {
  Le16(b, v & 0xFFFF);
  Le16(b, v >> 16);
}

// The tests fill this by position in braces (colour type, depth, interlace, palette, palette
// alpha), so a new field belongs at the end, with a default value.
struct PngLayout {
  int colorType, depth;
  bool interlace;
  std::vector<png_color> palette;
  std::vector<png_byte> trnsAlpha;  // palette alpha
  bool grayTrns = false;
  png_uint_16 grayTrnsValue = 0;
};

// libpng hands back the pointer given to png_set_write_fn, here the output string of MakePng, and
// each call appends its bytes to it.
void PngWrite(png_structp png, png_bytep data, png_size_t n) {
  static_cast<Bytes*>(png_get_io_ptr(png))->append(reinterpret_cast<char*>(data), n);
}
// There is nothing to flush, but a function must be given: with a null one libpng falls back to
// its default flush, which takes the pointer for a FILE.
void PngFlush(png_structp) {}

// Rows are given as packed bytes in the PNG's own layout.
Bytes MakePng(int w, int h, const PngLayout& s, const std::vector<Bytes>& rows) {
  // Each row must already be in PNG order: 16-bit samples high byte first, pixels below 8 bits
  // packed from the high bit down. The same rows serve for the interlaced form, since
  // png_write_image makes the passes itself.
  Bytes out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports an error by jumping back here, and the caller then gets an empty string. The
  // format table and the damage test assert that their files are not empty.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return Bytes();
  }
  png_set_write_fn(png, &out, PngWrite, PngFlush);
  png_set_IHDR(png, info, w, h, s.depth, s.colorType,
               s.interlace ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  // Palette and transparency have to be set before png_write_info, which writes the chunks that
  // come ahead of the image data.
  if (!s.palette.empty()) png_set_PLTE(png, info, s.palette.data(), (int)s.palette.size());
  if (!s.trnsAlpha.empty())
    png_set_tRNS(png, info, s.trnsAlpha.data(), (int)s.trnsAlpha.size(), nullptr);
  if (s.grayTrns) {
    png_color_16 c{};
    c.gray = s.grayTrnsValue;
    png_set_tRNS(png, info, nullptr, 0, &c);
  }
  png_write_info(png, info);
  std::vector<png_bytep> ptrs;
  // These pointers refer to the caller's rows without copying them. There must be h rows, each
  // long enough for w pixels at the chosen depth, as libpng reads that much without knowing the
  // string sizes.
  for (const Bytes& r : rows) ptrs.push_back((png_bytep)r.data());
  png_write_image(png, ptrs.data());
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

// 8-bit RGBA picture as a PNG.
Bytes PngRgba(int w, int h, const Pixels& px) {
  // Turns 0xAARRGGBB values into the byte order R, G, B, A of a PNG, so 0x00808080 becomes 80 80
  // 80 00. px must hold at least w * h values.
  std::vector<Bytes> rows;
  for (int y = 0; y < h; ++y) {
    Bytes r;
    for (int x = 0; x < w; ++x) {
      uint32_t p = px[(size_t)y * w + x];
      r += {(char)(p >> 16), (char)(p >> 8), (char)p, (char)(p >> 24)};
    }
    rows.push_back(r);
  }
  return MakePng(w, h, {PNG_COLOR_TYPE_RGB_ALPHA, 8, false, {}, {}}, rows);
}

// infoSize selects the header form: 12 is the OS/2 core header, 40 the plain info header, 108 the
// longer one with the masks inside. The constructor's defaults let a case name just the depth, as
// {24} does for a plain bottom-up picture.
struct BmpLayout {
  int bpp;
  uint32_t infoSize;
  uint32_t compression;
  // Written in the order given, and only when the header is not the core one. Compression 3 goes
  // with them to tell the reader that the masks apply.
  std::vector<uint32_t> masks;  // r, g, b[, a]
  bool topDown;
  std::vector<uint32_t> palette;  // 0x00RRGGBB
  BmpLayout(int bpp_, uint32_t infoSize_ = 40, uint32_t compression_ = 0,
            std::vector<uint32_t> masks_ = {}, bool topDown_ = false,
            std::vector<uint32_t> palette_ = {})
      : bpp(bpp_),
        infoSize(infoSize_),
        compression(compression_),
        masks(std::move(masks_)),
        topDown(topDown_),
        palette(std::move(palette_)) {}
};

// Pixels given as the raw values of each depth (palette index, 16/32-bit
// word, or 0xRRGGBB for 24 bits), rows top first.
Bytes MakeBmp(int w, int h, const BmpLayout& s, const std::vector<uint32_t>& values) {
  Bytes info;
  // The core header has 16-bit sizes and no room for compression, masks or a colour count. Its
  // height carries no sign to mark top-down rows, so a core layout should leave topDown false.
  const bool core = s.infoSize == 12;
  Le32(&info, s.infoSize);
  if (core) {
    Le16(&info, w);
    Le16(&info, h);
    Le16(&info, 1);
    Le16(&info, s.bpp);
  } else {
    Le32(&info, w);
    // A negative height marks rows stored top first: h = 3 is written as 0xFFFFFFFD.
    Le32(&info, s.topDown ? (uint32_t)-h : (uint32_t)h);
    Le16(&info, 1);
    Le16(&info, s.bpp);
    Le32(&info, s.compression);
    Le32(&info, 0);
    Le32(&info, 2835);
    Le32(&info, 2835);
    Le32(&info, (uint32_t)s.palette.size());
    Le32(&info, 0);
    // Three masks after a 40-byte header bring info to 52 bytes, so the padding loop below adds
    // nothing. Four masks in a 108-byte header end at byte 56, and zeros fill the other 52.
    for (uint32_t m : s.masks) Le32(&info, m);  // inside a long header or after a short one
    while (info.size() < s.infoSize) info.push_back(0);
  }
  // Entries are stored blue, green, red, plus a zero byte except after a core header. That header
  // has no colour count, so in core8.bmp only the pixel offset, 14 + 12 + 4 * 3 = 38, shows that
  // the table has four entries and not 256.
  for (uint32_t c : s.palette) {
    info.push_back((char)c);
    info.push_back((char)(c >> 8));
    info.push_back((char)(c >> 16));
    if (!core) info.push_back(0);
  }
  // BMP rows are padded to a multiple of 4 bytes. Four pixels of 24 bits are 96 bits, (96 + 31) /
  // 32 * 4 = 12 bytes; four pixels of 1 bit still take 4 bytes.
  const size_t stride = ((size_t)w * s.bpp + 31) / 32 * 4;
  Bytes pixels;
  for (int i = 0; i < h; ++i) {
    // The values come top row first, while a plain BMP stores the bottom row first, so for h = 3
    // the rows go out as 2, 1, 0.
    const int y = s.topDown ? i : h - 1 - i;
    Bytes row(stride, '\0');
    for (int x = 0; x < w; ++x) {
      const uint32_t v = values[(size_t)y * w + x];
      // Below 8 bits the first pixel takes the highest bits of its byte: at 4 bits, x = 0 shifts
      // by 4 and x = 1 by 0. The value is not masked, so an index too large for the depth would
      // spill into its neighbour.
      if (s.bpp < 8) {
        const int per = 8 / s.bpp;
        row[x / per] = (char)(row[x / per] | (v << (8 - s.bpp * (x % per + 1))));
      } else {
        // Deeper pixels are written low byte first, which puts blue first: 0x123456 at 24 bits
        // becomes 56 34 12.
        for (int k = 0; k < s.bpp / 8; ++k) row[(size_t)x * (s.bpp / 8) + k] = (char)(v >> (8 * k));
      }
    }
    pixels += row;
  }
  // The file header takes 14 bytes, and the pixel offset also counts the masks and palette held in
  // info. A 4 x 3 picture of 24 bits has its pixels at 14 + 40 = 54 and is 54 + 36 = 90 bytes
  // long.
  Bytes file = "BM";
  Le32(&file, (uint32_t)(14 + info.size() + pixels.size()));
  Le32(&file, 0);
  Le32(&file, (uint32_t)(14 + info.size()));
  return file + info + pixels;
}

// A GIF with a 4-colour global table and one image; codes are written with
// a clear code often enough that the code width stays 3 bits.
Bytes MakeGif(int w, int h, const std::vector<uint32_t>& table, const std::vector<int>& idx,
              int transparent) {
  // idx holds w * h palette indices from 0 to 3, top row first. A negative transparent leaves out
  // the extension that names the transparent index.
  Bytes g = "GIF89a";
  Le16(&g, w);
  Le16(&g, h);
  // The flag byte fixes the size of the table, so table must hold exactly four colours; more or
  // fewer would shift everything after it. Colours are stored red first here, unlike the BMP
  // palette.
  g += {(char)0xF1, 0, 0};  // global table of 4 entries
  for (uint32_t c : table) g += {(char)(c >> 16), (char)(c >> 8), (char)c};
  // This extension applies to the image that follows it, so it has to come before the ',' that
  // opens the image descriptor.
  if (transparent >= 0) g += {'!', (char)0xF9, 4, 1, 0, 0, (char)transparent, 0};
  g += ',';
  Le16(&g, 0);
  Le16(&g, 0);
  Le16(&g, w);
  Le16(&g, h);
  g += '\0';
  // With a minimum code size of 2, codes 0 to 3 are the colours, 4 is clear and 5 is end. The
  // first free table entry is then 6, and codes start out 3 bits wide.
  const int minCode = 2, clear = 4, end = 5;
  Bytes data;
  uint32_t acc = 0;
  int bits = 0;
  // Codes are packed from the low bit up. The codes 4, 0, 1 that start the test picture give 4 | 0
  // << 3 | 1 << 6 = 0x44 as the first byte, with one bit carried over to the next.
  auto emit = [&](int code) {
    acc |= (uint32_t)code << bits;
    bits += 3;
    while (bits >= 8) {
      data.push_back((char)(acc & 0xFF));
      acc >>= 8;
      bits -= 8;
    }
  };
  emit(clear);
  int sinceClear = 0;
  for (int i : idx) {
    // The first index after a clear adds no table entry and the second adds entry 6. A third would
    // add entry 7, the last that fits 3 bits, and the decoder would then read 4-bit codes.
    if (sinceClear == 2) {  // the table would grow past 3-bit codes
      emit(clear);
      sinceClear = 0;
    }
    emit(i);
    ++sinceClear;
  }
  emit(end);
  // The last bits go out in a byte filled up with zeros. Twelve pixels take 6 clears, 12 indices
  // and the end code: 19 codes, 57 bits, 8 bytes.
  if (bits > 0) data.push_back((char)(acc & 0xFF));
  g += (char)minCode;
  // The data is cut into blocks of at most 255 bytes, because one byte holds the length in front
  // of each. The zero byte after the loop is the empty block that ends the list.
  for (size_t at = 0; at < data.size(); at += 255) {
    const size_t n = std::min<size_t>(255, data.size() - at);
    g += (char)n;
    g += data.substr(at, n);
  }
  g += '\0';
  g += ';';
  return g;
}

// Orientation 0 leaves the encoder's output as it is; any other value goes into an added EXIF
// block. A refusal by the encoder gives an empty string.
Bytes MakeJpeg(int w, int h, const Pixels& px, int orientation = 0) {
  std::vector<uint8_t> rgb;
  // The encoder is given 3 bytes a pixel in the order R, G, B; the alpha of px is dropped. The
  // luma stride of w * 3 below has to match this packing.
  for (uint32_t p : px) rgb.insert(rgb.end(), {(uint8_t)(p >> 16), (uint8_t)(p >> 8), (uint8_t)p});
  JPEG_ENC_INPUT_T in{};
  in.pLuma = rgb.data();
  in.format = JPEG_ENC_IN_888;
  in.width = w;
  in.height = h;
  in.lumaStride = w * 3;
  in.quality = 16;
  std::vector<uint8_t> out(65536 + (size_t)w * h * 4);
  uint32_t size = 0;
  if (JpegEncoder_Hantro_EX(&in, out.data(), (uint32_t)out.size(), &size) != JPEG_OK)
    return Bytes();
  Bytes j(reinterpret_cast<char*>(out.data()), size);
  if (orientation != 0) {
    // An EXIF block with the orientation tag, right after the start marker.
    Bytes app1 = {(char)0xFF, (char)0xE1, 0, 34};
    // The segment length of 34 counts itself but not the marker: 2 for the length, 6 for this
    // name, 8 for the TIFF header, 2 for the entry count, 12 for the one entry and 4 for the
    // next-directory offset. Another entry would add 12.
    app1 += Bytes("Exif\0\0", 6);
    // "II" makes the numbers that follow low byte first, and the 8 is the offset of the directory,
    // counted from this header, so the directory starts right after it. The explicit length keeps
    // the zero bytes in the string.
    app1 += Bytes("II*\0\x08\0\0\0", 8);
    Le16(&app1, 1);
    Le16(&app1, 0x0112);
    Le16(&app1, 3);
    Le32(&app1, 1);
    // The tag holds one 16-bit value in a 4-byte field. Written low byte first, the value falls in
    // the first two bytes and zeros fill the rest.
    Le32(&app1, (uint32_t)orientation);
    Le32(&app1, 0);
    // Offset 2 is just past the two-byte start marker, where readers look for the EXIF block.
    j.insert(2, app1);
  }
  return j;
}

// ---- Readers
// ------------------------------------------------------------------------------------- Decodes at
// the picture's own size in 32 bits; empty when refused.
Pixels Decode32(const char* path, int w, int h, int output = IMG_BGRA_8888_OUTPUT_AND_ROTATE) {
  // The result is also empty when the bitmap made is not 32 bits deep, so an empty result alone
  // does not prove a refusal.
  WmBitmap* bm = nullptr;
  if (!ImgGetScaledImageFileEx(path, &bm, w, h, output, 0)) {
    EXPECT_EQ(nullptr, bm);
    return {};
  }
  EXPECT_EQ(w, bm->rectW);
  EXPECT_EQ(h, bm->rectH);
  Pixels out;
  if (bm->bitsPerPixel == 32) {
    const auto* p = static_cast<const uint32_t*>(bm->pBits);
    // The pixels are taken as w * h values in a row, with no gap between the rows, and copied out
    // before the bitmap is freed.
    out.assign(p, p + (size_t)w * h);
  }
  _WmFreeBitmap(bm);
  return out;
}

// A refusal and a bitmap of another depth both give an empty vector, which no expected picture
// equals. Rows are read without a stride; the widths asked for here, 4 and 32, are even.
std::vector<uint16_t> Decode16(const char* path, int w, int h, int output) {
  WmBitmap* bm = nullptr;
  if (!ImgGetScaledImageFileEx(path, &bm, w, h, output, 0)) return {};
  std::vector<uint16_t> out;
  if (bm->bitsPerPixel == 16) {
    const auto* p = static_cast<const uint16_t*>(bm->pBits);
    out.assign(p, p + (size_t)w * h);
  }
  _WmFreeBitmap(bm);
  return out;
}

// Comparing pictures as text makes a failed test print the pixels in hexadecimal, in the same form
// as the tables here, rather than as decimal numbers.
std::string Hex(const Pixels& p) {
  std::string s;
  char b[16];
  for (uint32_t v : p) {
    std::snprintf(b, sizeof b, "%08X ", v);
    s += b;
  }
  return s;
}

// The test picture: 4 x 3, every pixel different, all opaque.
const Pixels kRgb = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF,  //
                     0xFF000000, 0xFF808080, 0xFF123456, 0xFFFEDCBA,  //
                     0xFF7F0000, 0xFF007F00, 0xFF00007F, 0xFF010203};
// The four colours of the palette pictures, and which one each pixel takes;
// a transparent index leaves the raster's own transparent black.
const std::vector<uint32_t> kTable = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};
const std::vector<int> kIndex = {0, 1, 2, 3, 3, 2, 1, 0, 1, 1, 2, 2};
// A transparent index gives 0, with its colour lost, as the GIF case expects. The PNG palette case
// needs the colour kept under a zero alpha and so changes the alpha itself. The default of -1
// matches no index.
Pixels FromTable(const std::vector<int>& idx, int transparent = -1) {
  Pixels p;
  for (int i : idx) p.push_back(i == transparent ? 0u : 0xFF000000 | kTable[i]);
  return p;
}

// Builds each file in memory beside the exact pixels it should give, then puts them all through
// the same checks: type, size, 32-bit pixels, both 16-bit outputs and the transparency answer. A
// new format or depth needs only another entry in cases.
TEST(ImgCodec, FormatsAndDepthsDecodeToExactPixels) {
  RunFs([]() {
    struct Case {
      const char* name;
      ImgCodecType codec;
      Bytes file;
      Pixels expect;
    };
    std::vector<Case> cases;
    // PNG: RGB 8 and 16 bits, RGBA, palette with transparency, grey 1, 8
    // and 16 bits, grey with alpha, interlaced.
    {
      std::vector<Bytes> rgb8, rgb16, rgba, grey16;
      for (int y = 0; y < 3; ++y) {
        Bytes a, b, c;
        for (int x = 0; x < 4; ++x) {
          uint32_t p = kRgb[(size_t)y * 4 + x];
          a += {(char)(p >> 16), (char)(p >> 8), (char)p};
          // The low bytes 0x11, 0x22 and 0x33 must vanish: the expected picture is kRgb, which
          // holds just the high bytes. Scaling with rounding would turn 0xFF11 into 254 instead of
          // 255.
          b += {(char)(p >> 16), 0x11, (char)(p >> 8), 0x22, (char)p, 0x33};
          // Alpha depends on the column alone: 0x00, 0x40, 0x80, 0xC0. The expected picture
          // repeats this with i % 4, the column of pixel i in a row of four.
          c += {(char)(p >> 16), (char)(p >> 8), (char)p, (char)(x * 0x40)};
        }
        rgb8.push_back(a);
        rgb16.push_back(b);
        rgba.push_back(c);
      }
      Pixels alpha = kRgb;
      for (size_t i = 0; i < alpha.size(); ++i)
        alpha[i] = (alpha[i] & 0xFFFFFF) | (uint32_t)((i % 4) * 0x40) << 24;
      cases.push_back({"rgb8.png", IMG_CODEC_PNG,
                       MakePng(4, 3, {PNG_COLOR_TYPE_RGB, 8, false, {}, {}}, rgb8), kRgb});
      cases.push_back({"rgb16.png", IMG_CODEC_PNG,
                       MakePng(4, 3, {PNG_COLOR_TYPE_RGB, 16, false, {}, {}}, rgb16), kRgb});
      cases.push_back({"rgba.png", IMG_CODEC_PNG,
                       MakePng(4, 3, {PNG_COLOR_TYPE_RGB_ALPHA, 8, false, {}, {}}, rgba), alpha});
      cases.push_back({"interlaced.png", IMG_CODEC_PNG,
                       MakePng(4, 3, {PNG_COLOR_TYPE_RGB, 8, true, {}, {}}, rgb8), kRgb});
      std::vector<png_color> pal;
      for (uint32_t c : kTable)
        pal.push_back({(png_byte)(c >> 16), (png_byte)(c >> 8), (png_byte)c});
      std::vector<Bytes> idx8, idx2;
      for (int y = 0; y < 3; ++y) {
        Bytes a, b(1, '\0');
        for (int x = 0; x < 4; ++x) {
          a += (char)kIndex[(size_t)y * 4 + x];
          // Four 2-bit indices fill one byte from the top, so the first row 0, 1, 2, 3 becomes
          // 0x1B.
          b[0] = (char)(b[0] | kIndex[(size_t)y * 4 + x] << (6 - 2 * x));
        }
        idx8.push_back(a);
        idx2.push_back(b);
      }
      PngLayout p8{
          PNG_COLOR_TYPE_PALETTE, 8, false, pal, {0xFF, 0xFF, 0x00}};  // entry 2 transparent
      Pixels palT = FromTable(kIndex);
      // Entry 2 keeps its colour under a zero alpha, 0x0000FF00. Entry 3 has no alpha value in the
      // file, as only three are given, and so stays opaque.
      for (size_t i = 0; i < palT.size(); ++i)
        if (kIndex[i] == 2) palT[i] &= 0x00FFFFFF;
      cases.push_back({"pal8-trns.png", IMG_CODEC_PNG, MakePng(4, 3, p8, idx8), palT});
      cases.push_back({"pal2.png", IMG_CODEC_PNG,
                       MakePng(4, 3, {PNG_COLOR_TYPE_PALETTE, 2, false, pal, {}}, idx2),
                       FromTable(kIndex)});
      std::vector<Bytes> g1, g8, ga;
      Pixels e1, e8, e16, ea;
      for (int y = 0; y < 3; ++y) {
        Bytes a(1, '\0'), b, c, d;
        for (int x = 0; x < 4; ++x) {
          const bool on = ((x + y) & 1) != 0;
          // One bit a pixel, the leftmost in the highest bit: the first row has columns 1 and 3
          // on, giving 0x40 | 0x10 = 0x50.
          a[0] = (char)(a[0] | (on ? 0x80 >> x : 0));
          e1.push_back(on ? 0xFFFFFFFF : 0xFF000000);
          // The largest value is 2 * 80 + 3 * 10 = 190, so the steps differ from pixel to pixel
          // and still fit a byte.
          const uint8_t v = (uint8_t)(y * 80 + x * 10);
          b += (char)v;
          e8.push_back(0xFF000000 | v * 0x010101u);
          // The low byte 0x99 tells dropping from rounding: the sample 0x0099 has to give 0, where
          // rounding to 8 bits would give 1.
          c += {(char)v, (char)0x99};
          e16.push_back(0xFF000000 | v * 0x010101u);
          d += {(char)v, (char)(x * 0x50)};
          ea.push_back((uint32_t)(x * 0x50) << 24 | v * 0x010101u);
        }
        g1.push_back(a);
        g8.push_back(b);
        grey16.push_back(c);
        ga.push_back(d);
      }
      cases.push_back({"grey1.png", IMG_CODEC_PNG,
                       MakePng(4, 3, {PNG_COLOR_TYPE_GRAY, 1, false, {}, {}}, g1), e1});
      cases.push_back({"grey8.png", IMG_CODEC_PNG,
                       MakePng(4, 3, {PNG_COLOR_TYPE_GRAY, 8, false, {}, {}}, g8), e8});
      cases.push_back({"grey16.png", IMG_CODEC_PNG,
                       MakePng(4, 3, {PNG_COLOR_TYPE_GRAY, 16, false, {}, {}}, grey16), e16});
      cases.push_back({"greyalpha.png", IMG_CODEC_PNG,
                       MakePng(4, 3, {PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, {}, {}}, ga), ea});
    }
    // BMP: palette depths, 16 bits 5-5-5 and 5-6-5 masks, 24 bits, 32 bits
    // plain and with an alpha mask, top-down, the OS/2 core header.
    {
      std::vector<uint32_t> idx(kIndex.begin(), kIndex.end()), v24, v555, v565, v32, v32a;
      Pixels e555, e565, e32a;
      // Widens a channel to 8 bits by rounding v * 255 / (2^bits - 1) to the nearest whole number.
      // Grey 0x80 gives 16 in 5 bits and (4080 + 15) / 31 = 132, or 32 in 6 bits and 130, so
      // 0xFF808080 comes back from 5-6-5 as 0xFF848284.
      auto expand = [](uint32_t v, int bits) {
        return (v * 255 + ((1u << bits) - 1) / 2) / ((1u << bits) - 1);
      };
      for (size_t i = 0; i < kRgb.size(); ++i) {
        const uint32_t p = kRgb[i], r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        v24.push_back(p & 0xFFFFFF);
        v32.push_back(p & 0xFFFFFF);
        v555.push_back((r >> 3) << 10 | (g >> 3) << 5 | b >> 3);
        e555.push_back(0xFF000000 | expand(r >> 3, 5) << 16 | expand(g >> 3, 5) << 8 |
                       expand(b >> 3, 5));
        v565.push_back((r >> 3) << 11 | (g >> 2) << 5 | b >> 3);
        e565.push_back(0xFF000000 | expand(r >> 3, 5) << 16 | expand(g >> 2, 6) << 8 |
                       expand(b >> 3, 5));
        // Alpha climbs by 20 a pixel from 0 to 220, so no pixel of this picture is opaque. The
        // same values serve the file without an alpha mask, where that top byte must be ignored.
        const uint32_t a = (uint32_t)(i * 20);
        v32a.push_back(a << 24 | (p & 0xFFFFFF));
        e32a.push_back(a << 24 | (p & 0xFFFFFF));
      }
      cases.push_back({"pal1.bmp",
                       IMG_CODEC_BMP,
                       MakeBmp(4, 3, {1, 40, 0, {}, false, {0x000000, 0xFF0000}},
                               {0, 1, 1, 0, 1, 0, 0, 1, 1, 1, 0, 0}),
                       {0xFF000000, 0xFFFF0000, 0xFFFF0000, 0xFF000000, 0xFFFF0000, 0xFF000000,
                        0xFF000000, 0xFFFF0000, 0xFFFF0000, 0xFFFF0000, 0xFF000000, 0xFF000000}});
      cases.push_back({"pal4.bmp", IMG_CODEC_BMP, MakeBmp(4, 3, {4, 40, 0, {}, false, kTable}, idx),
                       FromTable(kIndex)});
      cases.push_back({"pal8.bmp", IMG_CODEC_BMP, MakeBmp(4, 3, {8, 40, 0, {}, false, kTable}, idx),
                       FromTable(kIndex)});
      cases.push_back({"pal8-topdown.bmp", IMG_CODEC_BMP,
                       MakeBmp(4, 3, {8, 40, 0, {}, true, kTable}, idx), FromTable(kIndex)});
      cases.push_back({"core8.bmp", IMG_CODEC_BMP,
                       MakeBmp(4, 3, {8, 12, 0, {}, false, kTable}, idx), FromTable(kIndex)});
      // No masks are given here, so 16 bits must be read as 5-5-5 by default; the next case has
      // masks that make it 5-6-5.
      cases.push_back({"rgb555.bmp", IMG_CODEC_BMP, MakeBmp(4, 3, {16}, v555), e555});
      cases.push_back({"rgb565.bmp", IMG_CODEC_BMP,
                       MakeBmp(4, 3, {16, 40, 3, {0xF800, 0x07E0, 0x001F}}, v565), e565});
      cases.push_back({"rgb24.bmp", IMG_CODEC_BMP, MakeBmp(4, 3, {24}, v24), kRgb});
      cases.push_back(
          {"rgb24-topdown.bmp", IMG_CODEC_BMP, MakeBmp(4, 3, {24, 40, 0, {}, true}, v24), kRgb});
      cases.push_back(
          {"rgb32.bmp", IMG_CODEC_BMP, MakeBmp(4, 3, {32}, v32a), kRgb});  // no alpha mask: opaque
      cases.push_back({"argb32-v4.bmp", IMG_CODEC_BMP,
                       MakeBmp(4, 3, {32, 108, 3, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}}, v32a),
                       e32a});
    }
    // GIF: a palette picture, and one with a transparent index.
    cases.push_back(
        {"pal.gif", IMG_CODEC_GIF, MakeGif(4, 3, kTable, kIndex, -1), FromTable(kIndex)});
    cases.push_back(
        {"trns.gif", IMG_CODEC_GIF, MakeGif(4, 3, kTable, kIndex, 1), FromTable(kIndex, 1)});

    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      const std::string path = std::string("/User/") + c.name;
      // An empty file here means that a writer failed, which would otherwise look like a fault of
      // the codec.
      TASK_ASSERT(ASSERT_FALSE(c.file.empty()));
      Put(path.c_str(), c.file);
      EXPECT_EQ(c.codec, ImgGetFileCodecType(path.c_str()));
      ImgCodecType codec = IMG_CODEC_NONE;
      ImgInfo info{};
      EXPECT_TRUE(ImgGetImageInfo(path.c_str(), &codec, &info));
      EXPECT_EQ(c.codec, codec);
      EXPECT_EQ(4u, info.width);
      EXPECT_EQ(3u, info.height);
      EXPECT_EQ(Hex(c.expect), Hex(Decode32(path.c_str(), 4, 3)));
      // The 16-bit forms keep the top bits of each channel.
      std::vector<uint16_t> want;
      // 0xFFFEDCBA gives 0xF800 | 0x06E0 | 0x0017 = 0xFEF7. Alpha plays no part, so the
      // transparent green of the palette picture still gives 0x07E0.
      for (uint32_t p : c.expect)
        want.push_back((uint16_t)(((p >> 8) & 0xF800) | ((p >> 5) & 0x07E0) | ((p >> 3) & 0x1F)));
      EXPECT_EQ(want, Decode16(path.c_str(), 4, 3, IMG_RGB_OUTPUT));
      EXPECT_EQ(want, Decode16(path.c_str(), 4, 3, IMG_RGB_565_OUTPUT_AND_ROTATE));
      bool transparent = false;
      // The answer expected is 1 as soon as a single pixel is less than fully opaque, which covers
      // partial alpha as well as zero.
      for (uint32_t p : c.expect) transparent |= (p >> 24) != 0xFF;
      EXPECT_EQ(transparent ? 1 : 0, ImgHasValueOfChromakey(path.c_str()));
    }
  });
}

// A JPEG picture is lossy: each block of one colour comes back within a
// small distance of it.
bool Near(uint32_t got, uint32_t want, int tolerance = 6) {
  // Takes the four bytes one by one, alpha included, so a difference in one channel cannot hide
  // behind another. A difference equal to the tolerance still passes.
  for (int s = 0; s < 32; s += 8) {
    const int d = (int)((got >> s) & 0xFF) - (int)((want >> s) & 0xFF);
    if (d > tolerance || d < -tolerance) return false;
  }
  return true;
}

TEST(ImgCodec, JpegDecodesNearItsColoursAndTurnsUprightByItsExifOrientation) {
  RunFs([]() {
    // 32 x 16: the left half red, the right half blue.
    Pixels px;
    // The colours meet at column 16, a multiple of both 8 and 16, so no block mixes red and blue
    // even where chroma is stored at half size.
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 32; ++x) px.push_back(x < 16 ? 0xFFFF0000 : 0xFF0000FF);
    Put("/User/plain.jpg", MakeJpeg(32, 16, px));
    Put("/User/turned.jpg", MakeJpeg(32, 16, px, 6));
    Put("/User/upside.jpg", MakeJpeg(32, 16, px, 3));
    EXPECT_EQ(IMG_CODEC_JPEG, ImgGetFileCodecType("/User/plain.jpg"));
    ImgCodecType codec;
    ImgInfo info{};
    // The size reported is the one in the file, though the upright picture is 16 x 32. A caller
    // that wants the turned picture has to swap the sides itself, as the decode below does.
    EXPECT_TRUE(ImgGetImageInfo("/User/turned.jpg", &codec, &info));
    EXPECT_EQ(32u, info.width) << "the stored size";
    EXPECT_EQ(16u, info.height);
    Pixels plain = Decode32("/User/plain.jpg", 32, 16);
    TASK_ASSERT(ASSERT_EQ(512u, plain.size()));
    EXPECT_TRUE(Near(plain[5 * 32 + 4], 0xFFFF0000)) << std::hex << plain[5 * 32 + 4];
    EXPECT_TRUE(Near(plain[5 * 32 + 27], 0xFF0000FF)) << std::hex << plain[5 * 32 + 27];
    // Orientation 6: turned a quarter clockwise, the left half on top.
    Pixels turned = Decode32("/User/turned.jpg", 16, 32);
    TASK_ASSERT(ASSERT_EQ(512u, turned.size()));
    // Upright rows 0 to 15 come from the stored left half and rows 16 to 31 from the right half.
    // Rows 4 and 27 lie well inside each.
    EXPECT_TRUE(Near(turned[4 * 16 + 8], 0xFFFF0000)) << std::hex << turned[4 * 16 + 8];
    EXPECT_TRUE(Near(turned[27 * 16 + 8], 0xFF0000FF)) << std::hex << turned[27 * 16 + 8];
    // The plain output keeps the stored orientation.
    Pixels stored = Decode32("/User/turned.jpg", 32, 16, IMG_RGB_OUTPUT);
    // The bitmap is made, but Decode32 collects pixels only from 32-bit ones, so it returns
    // nothing.
    EXPECT_TRUE(stored.empty()) << "IMG_RGB_OUTPUT is 16 bits";
    std::vector<uint16_t> s16 = Decode16("/User/turned.jpg", 32, 16, IMG_RGB_OUTPUT);
    TASK_ASSERT(ASSERT_EQ(512u, s16.size()));
    // Just the strong channel is compared, all five bits of it; the other channels may be slightly
    // off zero after the lossy coding.
    EXPECT_EQ(0xF800, s16[5 * 32 + 4] & 0xF800);
    EXPECT_EQ(0x001F, s16[5 * 32 + 27] & 0x001F);
    // Orientation 3: half a turn, red on the right.
    Pixels upside = Decode32("/User/upside.jpg", 32, 16);
    // Half a turn keeps the size, and these are the two points checked in the plain picture, now
    // with their colours exchanged.
    EXPECT_TRUE(Near(upside[5 * 32 + 27], 0xFFFF0000));
    EXPECT_TRUE(Near(upside[5 * 32 + 4], 0xFF0000FF));
    EXPECT_EQ(0, ImgHasValueOfChromakey("/User/plain.jpg"));
  });
}

TEST(ImgCodec, ScaledOutputTakesThePixelUnderEachCentre) {
  RunFs([]() {
    Put("/User/p.png", PngRgba(4, 3, kRgb));
    // The expected pixels follow column (2x + 1) * 4 / (2w), rounded down, and the same for rows
    // with 3 and h. For w = 3 that gives 4/6, 12/6 and 20/6, so columns 0, 2 and 3; for h = 2 it
    // gives 3/4 and 9/4, so rows 0 and 2.
    struct Case {
      int w, h;
      Pixels expect;
    } cases[] = {
        {4, 3, kRgb},
        {2, 1, {0xFF808080, 0xFFFEDCBA}},  // columns 1 and 3 of row 1
        {1, 1, {0xFF123456}},              // column 2 of row 1
        {8, 3, {0xFFFF0000, 0xFFFF0000, 0xFF00FF00, 0xFF00FF00, 0xFF0000FF, 0xFF0000FF,
                0xFFFFFFFF, 0xFFFFFFFF, 0xFF000000, 0xFF000000, 0xFF808080, 0xFF808080,
                0xFF123456, 0xFF123456, 0xFFFEDCBA, 0xFFFEDCBA, 0xFF7F0000, 0xFF7F0000,
                0xFF007F00, 0xFF007F00, 0xFF00007F, 0xFF00007F, 0xFF010203, 0xFF010203}},
        {3,
         2,
         {0xFFFF0000, 0xFF0000FF, 0xFFFFFFFF, 0xFF7F0000, 0xFF00007F,
          0xFF010203}},  // columns 0, 2, 3 of rows 0, 2
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
      EXPECT_EQ(Hex(c.expect), Hex(Decode32("/User/p.png", c.w, c.h)));
    }
    // Large targets are made; out-of-range ones refused.
    WmBitmap* bm = nullptr;
    // IMG_MAX_SIDE itself is still allowed; the loop below shows that one more is refused.
    EXPECT_TRUE(ImgGetScaledImageFileEx("/User/p.png", &bm, IMG_MAX_SIDE, 2, IMG_RGB_OUTPUT, 0));
    TASK_ASSERT(ASSERT_NE(nullptr, bm));
    EXPECT_EQ(IMG_MAX_SIDE, bm->rectW);
    EXPECT_EQ(0xF800, static_cast<uint16_t*>(bm->pBits)[0]);
    _WmFreeBitmap(bm);
    for (auto [w, h] : {std::pair{0, 10}, {10, 0}, {-1, 5}, {IMG_MAX_SIDE + 1, 1}}) {
      // A junk value that is not null goes in before each call, so the null check afterwards
      // proves that a refusal clears the pointer. The value is not followed.
      bm = reinterpret_cast<WmBitmap*>(&bm);
      EXPECT_FALSE(ImgGetScaledImageFileEx("/User/p.png", &bm, w, h, IMG_RGB_OUTPUT, 0));
      EXPECT_EQ(nullptr, bm);
      // Zero and negative sides get this same error, not the one for bad arguments.
      EXPECT_EQ(IMG_ERR_TOO_LARGE, SysGetLastError());
    }
    // The size is fine here, so the refusal comes from the output kind 7, and it is reported as a
    // bad argument.
    EXPECT_FALSE(ImgGetScaledImageFileEx("/User/p.png", &bm, 4, 3, 7, 0));
    EXPECT_EQ(IMG_ERR_PARAM, SysGetLastError());
  });
}

TEST(ImgCodec, DecodeFileFitsTheMaximumKeepingTheAspectRatio) {
  RunFs([]() {
    Pixels big(400 * 300);
    // The remainder is the column, so in every row columns 0 to 199 are red and the rest blue.
    for (size_t i = 0; i < big.size(); ++i) big[i] = (i % 400) < 200 ? 0xFFFF0000 : 0xFF0000FF;
    Put("/User/big.png", PngRgba(400, 300, big));
    Put("/User/small.png", PngRgba(4, 3, kRgb));
    Pixels clear = kRgb;
    // One transparent pixel is enough to move the result from 16 to 32 bits, as the last case
    // expects.
    clear[5] = 0x00808080;
    Put("/User/clear.png", PngRgba(4, 3, clear));
    // The tighter side sets the scale: 400 x 300 within 240 x 320 shrinks by 0.6 to 240 x 180, and
    // within 320 x 120 by 0.4 to 160 x 120. Within 1 x 1 the height would come to 0.75 and has to
    // be kept at 1.
    struct Case {
      const char* file;
      int maxW, maxH, w, h, bpp;
    } cases[] = {
        {"/User/big.png", 240, 320, 240, 180, 16},  // width-bound
        {"/User/big.png", 320, 120, 160, 120, 16},  // height-bound
        {"/User/big.png", 400, 300, 400, 300, 16},  // fits as it is
        {"/User/big.png", 1, 1, 1, 1, 16},
        {"/User/small.png", 240, 320, 4, 3, 16},  // never enlarged
        {"/User/clear.png", 240, 320, 4, 3, 32},  // transparent pixels keep their alpha
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.file) + " " + std::to_string(c.maxW) + "x" +
                   std::to_string(c.maxH));
      ImgImage* img = nullptr;
      TASK_ASSERT(ASSERT_TRUE(ImgDecodeFileEx(c.file, &img, c.maxW, c.maxH)));
      TASK_ASSERT(ASSERT_NE(nullptr, img));
      EXPECT_EQ(c.w, img->width);
      EXPECT_EQ(c.h, img->height);
      EXPECT_EQ(c.bpp, img->bitsPerPixel);
      EXPECT_EQ(IMG_CODEC_PNG, img->codec);
      // Only the first case matches. At a scale of 0.6 the edge between red and blue moves from
      // column 200 to 120, so pixels 119 and 120 lie on either side of it, and the last index is
      // the bottom right corner.
      if (c.bpp == 16 && c.w == 240) {
        const auto* p = static_cast<const uint16_t*>(img->pBits);
        EXPECT_EQ(0xF800, p[0]);
        EXPECT_EQ(0xF800, p[119]);
        EXPECT_EQ(0x001F, p[120]);
        EXPECT_EQ(0x001F, p[179 * 240 + 239]);
      }
      if (c.bpp == 32) {
        const auto* p = static_cast<const uint32_t*>(img->pBits);
        EXPECT_EQ(Hex(clear), Hex(Pixels(p, p + 12)));
      }
      EXPECT_TRUE(ImgFreeImage(img));
    }
    EXPECT_FALSE(ImgFreeImage(nullptr));
    ImgImage* img = nullptr;
    // A maximum of zero is refused, not taken as "no limit".
    EXPECT_FALSE(ImgDecodeFileEx("/User/small.png", &img, 0, 320));
    EXPECT_FALSE(ImgDecodeFileEx("/User/none.png", &img, 240, 320));
    EXPECT_EQ(IMG_ERR_FILE, SysGetLastError());
    EXPECT_FALSE(ImgDecodeFileEx("", &img, 240, 320));
    EXPECT_EQ(IMG_ERR_PARAM, SysGetLastError());
    // img starts null and is still null after the three refused calls, so none of them stored a
    // picture.
    EXPECT_EQ(nullptr, img);
  });
}

// A PNG that ends inside the CRC of its IEND chunk holds its whole picture:
// the codec gives the pixels of the whole file, as the media middleware's
// PNG decoder does.
TEST(ImgCodec, APngCutInsideItsIendCrcDecodesAsTheWholeFile) {
  RunFs([]() {
    Pixels clear = kRgb;
    clear[5] = 0x00808080;
    const Bytes whole = PngRgba(4, 3, clear);
    // Cuts of 0 to 4 bytes run from the whole file to one without any of its final CRC. A fifth
    // byte would reach into the chunk's type.
    for (size_t cut = 0; cut <= 4; ++cut) {
      SCOPED_TRACE(cut);
      Put("/User/cut.png", whole.substr(0, whole.size() - cut));
      ImgInfo info{};
      ImgCodecType codec = IMG_CODEC_NONE;
      EXPECT_TRUE(ImgGetImageInfo("/User/cut.png", &codec, &info));
      EXPECT_EQ(4u, info.width);
      ImgImage* img = nullptr;
      TASK_ASSERT(ASSERT_TRUE(ImgDecodeFileEx("/User/cut.png", &img, 240, 320)));
      TASK_ASSERT(ASSERT_EQ(32, img->bitsPerPixel));
      const auto* p = static_cast<const uint32_t*>(img->pBits);
      EXPECT_EQ(Hex(clear), Hex(Pixels(p, p + 12)));
      EXPECT_TRUE(ImgFreeImage(img));
    }
  });
}

// The start-up creates the service through its dispatch; the codec keeps
// nothing between calls, so create and delete only answer, and the calls
// work the same before, during and after.
TEST(ImgCodec, DispatchAnswersCreateAndDeleteOnly) {
  RunFs([]() {
    Put("/User/small.png", PngRgba(4, 3, kRgb));
    const struct {
      // The order matters: delete comes last, and a picture is decoded after every action, so the
      // final round shows that decoding works once the service is deleted.
      UINT32 action;
      BOOL result;
    } cases[] = {
        {DLL_CREATE, TRUE},     {DLL_START, FALSE},         {DLL_STOP, FALSE},
        {DLL_PRECONFIG, FALSE}, {DLL_DISPATCH_USER, FALSE}, {DLL_DELETE, TRUE},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(c.action);
      EXPECT_EQ(c.result, ImgDispatch(c.action, 0, 0, nullptr));
      ImgImage* img = nullptr;
      TASK_ASSERT(ASSERT_TRUE(ImgDecodeFileEx("/User/small.png", &img, 240, 320)));
      EXPECT_EQ(4, img->width);
      EXPECT_TRUE(ImgFreeImage(img));
    }
    // An action outside the known ones must be answered with FALSE, whatever its other arguments
    // are.
    EXPECT_FALSE(ImgDispatch(0xFFFFFFFFu, 1, 2, nullptr));
  });
}

// A PNG chunk with its CRC.
Bytes Chunk(const char* type, const Bytes& data) {
  // The length is stored high byte first and counts only the data, while the CRC covers the type
  // and the data but not the length. Empty data is valid and gives the 12-byte IEND.
  Bytes c;
  const uint32_t n = (uint32_t)data.size();
  c += {(char)(n >> 24), (char)(n >> 16), (char)(n >> 8), (char)n};
  Bytes body = Bytes(type, 4) + data;
  const uint32_t crc =
      (uint32_t)crc32(0, reinterpret_cast<const Bytef*>(body.data()), (uInt)body.size());
  c += body;
  c += {(char)(crc >> 24), (char)(crc >> 16), (char)(crc >> 8), (char)crc};
  return c;
}

TEST(ImgCodec, HostileHeadersAreRefusedWithTheirReason) {
  RunFs([]() {
    struct Case {
      const char* name;
      Bytes file;
      UINT32 err;  // of ImgGetImageInfo
    };
    const Bytes good = MakeBmp(4, 3, {24}, std::vector<uint32_t>(12, 0x123456));
    // Takes its file by value, so good stays intact for the next case, and writes low byte first.
    // The offsets used are 10 for the pixel offset, 14 header size, 18 width, 22 height, 30
    // compression and 46 colour count, the last being 14 + 32.
    auto patch32 = [](Bytes b, size_t at, uint32_t v) {
      for (int k = 0; k < 4; ++k) b[at + k] = (char)(v >> (8 * k));
      return b;
    };
    // Several values sit at the edge of 32-bit arithmetic: 0x80000000 has no positive counterpart
    // as an int, and a pixel offset of 0xFFFFFFF0 wraps round when the size of the pixels is
    // added. cut.bmp lacks just the last of its 90 bytes.
    std::vector<Case> cases = {
        {"text.jpg", "hello, not a picture", IMG_ERR_FORMAT},
        {"wide.bmp", patch32(good, 18, IMG_MAX_SIDE + 1), IMG_ERR_TOO_LARGE},
        {"tall.bmp", patch32(good, 22, 0x7FFFFFFF), IMG_ERR_TOO_LARGE},
        {"most-negative.bmp", patch32(good, 22, 0x80000000), IMG_ERR_TOO_LARGE},
        {"zero.bmp", patch32(good, 18, 0), IMG_ERR_CORRUPTED},
        {"pixels-past-end.bmp", patch32(good, 10, 0xFFFFFFF0), IMG_ERR_CORRUPTED},
        {"cut.bmp", good.substr(0, good.size() - 1), IMG_ERR_CORRUPTED},
        {"header-size.bmp", patch32(good, 14, 1000), IMG_ERR_CORRUPTED},
        {"rle8.bmp",
         patch32(MakeBmp(4, 3, {8, 40, 0, {}, false, kTable}, std::vector<uint32_t>(12, 1)), 30, 1),
         IMG_ERR_FORMAT},
        {"palette-too-long.bmp",
         patch32(MakeBmp(4, 3, {8, 40, 0, {}, false, kTable}, std::vector<uint32_t>(12, 1)), 46,
                 300),
         IMG_ERR_CORRUPTED},
        {"gif-no-image.gif", Bytes("GIF89a\x04\0\x03\0\0\0\0;", 14), IMG_ERR_CORRUPTED},
    };
    // A PNG whose header announces 100000 x 1.
    Bytes ihdr = {0, 1, (char)0x86, (char)0xA0, 0, 0, 0, 1, 8, 2, 0, 0, 0};
    // The same header with a damaged checksum.
    Bytes badCrc = Bytes("\x89PNG\r\n\x1A\n", 8) + Chunk("IHDR", ihdr) + Chunk("IEND", "");
    // Past the 8-byte signature, the 8 bytes of length and type and the 13 of data lies the first
    // byte of the CRC. The width is too large here as well, so the error expected shows that the
    // checksum is judged before the size.
    badCrc[8 + 8 + 13] ^= 1;
    cases.push_back({"crc.png", badCrc, IMG_ERR_CORRUPTED});
    cases.push_back({"wide.png",
                     Bytes("\x89PNG\r\n\x1A\n", 8) + Chunk("IHDR", ihdr) + Chunk("IEND", ""),
                     IMG_ERR_TOO_LARGE});
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      const std::string path = std::string("/User/") + c.name;
      Put(path.c_str(), c.file);
      // The outputs start with values that are not empty, so the checks below prove that a failed
      // call resets them.
      ImgCodecType codec = IMG_CODEC_JPEG;
      ImgInfo info{7, 7};
      EXPECT_FALSE(ImgGetImageInfo(path.c_str(), &codec, &info));
      EXPECT_EQ(c.err, SysGetLastError());
      EXPECT_EQ(IMG_CODEC_NONE, codec);
      EXPECT_EQ(0u, info.width);
      WmBitmap* bm = nullptr;
      EXPECT_FALSE(ImgGetScaledImageFileEx(path.c_str(), &bm, 8, 8, IMG_RGB_OUTPUT, 0));
      EXPECT_EQ(nullptr, bm);
      // A file that cannot be read counts as having no transparency; the answer is 0, the same as
      // for an opaque picture.
      EXPECT_EQ(0, ImgHasValueOfChromakey(path.c_str()));
    }
    // The format comes from the content, not the name.
    Put("/User/named.jpg", PngRgba(4, 3, kRgb));
    EXPECT_EQ(IMG_CODEC_PNG, ImgGetFileCodecType("/User/named.jpg"));
    Put("/User/empty.png", "");
    EXPECT_EQ(IMG_CODEC_NONE, ImgGetFileCodecType("/User/empty.png"));
    // A file of zero bytes gives the file error, not the format error that text.jpg gets.
    EXPECT_EQ(IMG_ERR_FILE, SysGetLastError());
    // An index past a short colour table is caught while decoding.
    Put("/User/index.bmp",
        MakeBmp(4, 3, {8, 40, 0, {}, false, {0x112233, 0x445566}}, std::vector<uint32_t>(12, 5)));
    WmBitmap* bm = nullptr;
    // The header is valid, with two colours, and every pixel is index 5. The fault shows only when
    // the pixels are read, unlike the cases above, which fail in ImgGetImageInfo.
    EXPECT_FALSE(ImgGetScaledImageFileEx("/User/index.bmp", &bm, 4, 3, IMG_RGB_OUTPUT, 0));
    EXPECT_EQ(IMG_ERR_CORRUPTED, SysGetLastError());
    EXPECT_EQ(IMG_CODEC_NONE, ImgGetFileCodecType("/User/missing.png"));
    EXPECT_EQ(IMG_ERR_FILE, SysGetLastError());
    EXPECT_EQ(IMG_CODEC_NONE, ImgGetFileCodecType(nullptr));
    // Missing out-pointers are argument errors.
    capture::ExpectReports(ASSERTION_REQUIRE, "ppBitmap != NULL");
    // Each expected report belongs to one of the three calls below and has to be announced before
    // it. The text is matched against the condition in the codec, so a change of wording there
    // must be repeated here.
    capture::ExpectReports(ASSERTION_REQUIRE, "pCodec != NULL && pInfo != NULL");
    capture::ExpectReports(ASSERTION_REQUIRE, "ppImage != NULL");
    EXPECT_FALSE(ImgGetScaledImageFileEx("/User/index.bmp", nullptr, 4, 3, IMG_RGB_OUTPUT, 0));
    EXPECT_FALSE(ImgGetImageInfo("/User/index.bmp", nullptr, nullptr));
    EXPECT_FALSE(ImgDecodeFileEx("/User/index.bmp", nullptr, 4, 3));
  });
}

// Damages five good files 150 times each and runs every reading call on the result. What is
// checked is the contract, not the picture: a bitmap of the size asked for, or a null pointer with
// one of four known errors.
TEST(ImgCodec, DamagedFilesAreRefusedCleanly) {
  RunFs([]() {
    Pixels px(24 * 16);
    // From i = 254 on the product no longer fits 24 bits and runs into the alpha byte; the 0xFF
    // already set there keeps every pixel opaque.
    for (size_t i = 0; i < px.size(); ++i) px[i] = 0xFF000000 | (uint32_t)(i * 0x010305);
    std::vector<uint32_t> v24;
    for (uint32_t p : px) v24.push_back(p & 0xFFFFFF);
    std::vector<int> idx;
    for (size_t i = 0; i < 64; ++i) idx.push_back((int)(i % 4));
    const struct {
      const char* name;
      Bytes file;
    } seeds[] = {
        {"/User/f.png", PngRgba(24, 16, px)},
        {"/User/f.jpg", MakeJpeg(24, 16, px)},
        {"/User/f.bmp", MakeBmp(24, 16, {24}, v24)},
        {"/User/p.bmp", MakeBmp(8, 8, {4, 40, 0, {}, false, kTable},
                                std::vector<uint32_t>(idx.begin(), idx.end()))},
        {"/User/f.gif", MakeGif(8, 8, kTable, idx, 2)},
    };
    // The fixed seed makes a failure repeatable. One generator serves all the files in turn, so a
    // change to a seed picture or to the number of rounds alters the damage done to those after
    // it.
    std::mt19937 rng(20261217);
    int refused = 0, decoded = 0;
    for (const auto& s : seeds) {
      TASK_ASSERT(ASSERT_FALSE(s.file.empty()));
      for (int round = 0; round < 150; ++round) {
        Bytes f = s.file;
        switch (round % 3) {
          case 0:  // cut short
            // The new length runs from 0 to one less than the whole, so at least one byte is lost
            // and the file may be left empty.
            f.resize(rng() % f.size());
            break;
          case 1:  // a few bytes changed
            // The new byte may equal the old one, so a file can come through unchanged; that is
            // why success is allowed in every round.
            for (int k = 0, n = 1 + (int)(rng() % 4); k < n; ++k) f[rng() % f.size()] = (char)rng();
            break;
          default:  // a byte of the header changed
            f[rng() % std::min<size_t>(f.size(), 64)] = (char)rng();
            break;
        }
        Put(s.name, f);
        WmBitmap* bm = nullptr;
        // Clears the error left by the previous round, which could otherwise pass for this one's.
        // Zero is not among the errors accepted below.
        SysSetLastError(0);
        if (ImgGetScaledImageFileEx(s.name, &bm, 10, 7, IMG_BGRA_8888_OUTPUT_AND_ROTATE, 0)) {
          TASK_ASSERT(ASSERT_NE(nullptr, bm));
          EXPECT_EQ(10, bm->rectW);
          EXPECT_EQ(7, bm->rectH);
          _WmFreeBitmap(bm);
          ++decoded;
        } else {
          EXPECT_EQ(nullptr, bm);
          const UINT32 e = SysGetLastError();
          EXPECT_TRUE(e == IMG_ERR_FILE || e == IMG_ERR_FORMAT || e == IMG_ERR_CORRUPTED ||
                      e == IMG_ERR_TOO_LARGE)
              << s.name << " round " << round << ": " << std::hex << e;
          ++refused;
        }
        ImgCodecType codec;
        ImgInfo info;
        // The header may be sound while the pixels are damaged, so this result is not compared
        // with the one above; only the range of the width is checked.
        if (ImgGetImageInfo(s.name, &codec, &info)) {
          EXPECT_GE(info.width, 1u);
          EXPECT_LE(info.width, (UINT32)IMG_MAX_SIDE);
        }
        // Either answer is possible for a damaged file, so the result is ignored. The call is made
        // for what the sanitizers and the heap check may find.
        ImgHasValueOfChromakey(s.name);
        ImgImage* img = nullptr;
        if (ImgDecodeFileEx(s.name, &img, 16, 16)) {
          EXPECT_LE(img->width, 16);
          EXPECT_LE(img->height, 16);
          ImgFreeImage(img);
        }
      }
    }
    // These two totals guard the test itself: of 750 files both outcomes must occur, or the damage
    // would be exercising just one path.
    EXPECT_GT(refused, 100) << "most damaged files are refused";
    EXPECT_GT(decoded, 0) << "a changed pixel byte still decodes";
  });
}

}  // namespace
