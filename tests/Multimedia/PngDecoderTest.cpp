// The PNG decoder against libpng on pictures made here: every colour type
// and bit depth, plain and Adam7, with colour keys, partial palette alpha
// and palettes shorter than the depth allows, composed into buffers that
// already hold pixels, at one to one and scaled with an offset. libpng
// gives the samples; the expected pixel follows the composing rules (keyed
// pixels leave 16-bit and 888 pixels alone, translucent ones are mixed as
// (new x a + old x (256 - a)) >> 8 per field, fully opaque ones are written
// as they are, ARGB carries the alpha). Files damaged chunk by chunk (a
// wrong CRC, no PLTE, a PLTE of the wrong length or after IDAT, an unknown
// critical chunk, an index past the palette) are refused, and libpng
// refuses the same files.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <functional>

#include "ImageTestSupport.h"
#include "Image_PNG.h"
#include "inflate/Inflate.h"

using namespace imgtest;

namespace {

struct Ref {
  uint32_t r, g, b, a;
  int mode;  // 0 opaque, 1 keyed, 2 mixed
};

Ref RefPixel(const PngDecoded& d, int x, int y) {
  const uint16_t* s = &d.samples[((size_t)y * d.width + x) * d.channels];
  auto eight = [&](uint16_t v) -> uint32_t {
    if (d.depth == 16) return v >> 8;
    if (d.depth == 8) return v;
    return v * (d.depth == 1 ? 255u : d.depth == 2 ? 85u : 17u);
  };
  Ref p{0, 0, 0, 255, 0};
  switch (d.colorType) {
    case 0:
      p.r = p.g = p.b = eight(s[0]);
      if (d.hasKey && s[0] == d.key[0]) p.mode = 1;
      break;
    case 2:
      p.r = eight(s[0]), p.g = eight(s[1]), p.b = eight(s[2]);
      if (d.hasKey && s[0] == d.key[0] && s[1] == d.key[1] && s[2] == d.key[2]) p.mode = 1;
      break;
    case 3:
      if (s[0] < d.palette.size() / 3) {
        p.r = d.palette[3 * s[0]], p.g = d.palette[3 * s[0] + 1], p.b = d.palette[3 * s[0] + 2];
        if (s[0] < d.trns.size()) p.a = d.trns[s[0]], p.mode = 2;
      }
      break;
    case 4:
      p.r = p.g = p.b = eight(s[0]);
      p.a = eight(s[1]);
      p.mode = 2;
      break;
    default:
      p.r = eight(s[0]), p.g = eight(s[1]), p.b = eight(s[2]), p.a = eight(s[3]);
      p.mode = 2;
      break;
  }
  if (p.mode == 2 && p.a == 255) p.mode = 0;
  return p;
}

uint32_t Mix(uint32_t n, uint32_t o, uint32_t a) { return (n * a + o * (256 - a)) >> 8; }

// The expected destination pixel given what the buffer held.
void Expect(IMAGE_TYPE_t kind, const Ref& p, uint8_t* px) {
  if (kind == IMAGE_TYPE_COLOR_ARGB) {
    const uint32_t a = p.mode == 1 ? 0 : p.mode == 2 ? p.a : 255;
    const uint32_t v = a << 24 | p.r << 16 | p.g << 8 | p.b;
    std::memcpy(px, &v, 4);
    return;
  }
  if (p.mode == 1) return;
  if (kind == IMAGE_TYPE_COLOR_888) {
    const uint32_t c[3] = {p.r, p.g, p.b};
    for (int k = 0; k < 3; ++k) px[k] = (uint8_t)(p.mode == 2 ? Mix(c[k], px[k], p.a) : c[k]);
    return;
  }
  struct F {
    int shift, width;
  };
  const F f444[3] = {{8, 4}, {4, 4}, {0, 4}}, f555[3] = {{10, 5}, {5, 5}, {0, 5}},
          f565[3] = {{11, 5}, {5, 6}, {0, 5}};
  const F* f = kind == IMAGE_TYPE_COLOR_444 ? f444 : kind == IMAGE_TYPE_COLOR_555 ? f555 : f565;
  uint16_t old;
  std::memcpy(&old, px, 2);
  const uint32_t c[3] = {p.r, p.g, p.b};
  uint32_t v = 0;
  for (int k = 0; k < 3; ++k) {
    uint32_t n = c[k] >> (8 - f[k].width);
    if (p.mode == 2) n = Mix(n, (old >> f[k].shift) & ((1u << f[k].width) - 1), p.a);
    v |= n << f[k].shift;
  }
  const uint16_t w = (uint16_t)v;
  std::memcpy(px, &w, 2);
}

struct Case {
  const char* name;
  PngSpec spec;
};

PngSpec Spec(int type, int depth, bool interlace, int w, int h, int palette = 0, int trns = -1,
             bool key = false) {
  PngSpec s;
  s.colorType = type, s.depth = depth, s.interlace = interlace, s.width = w, s.height = h;
  s.paletteSize = palette, s.trnsCount = trns, s.colorKey = key;
  s.idatSize = 97;  // many IDAT chunks: the stream crosses chunk borders everywhere
  s.seed = (uint32_t)(type * 131 + depth * 7 + interlace * 3 + w + palette);
  return s;
}

const Case kCases[] = {
    {"Grey1", Spec(0, 1, false, 37, 23)},
    {"Grey2Key", Spec(0, 2, false, 37, 23, 0, -1, true)},
    {"Grey4", Spec(0, 4, false, 37, 23)},
    {"Grey8Key", Spec(0, 8, false, 37, 23, 0, -1, true)},
    {"Grey16Key", Spec(0, 16, false, 37, 23, 0, -1, true)},
    {"Rgb8", Spec(2, 8, false, 37, 23)},
    {"Rgb8Key", Spec(2, 8, false, 37, 23, 0, -1, true)},
    {"Rgb16Key", Spec(2, 16, false, 37, 23, 0, -1, true)},
    {"Palette1", Spec(3, 1, false, 37, 23, 2)},
    {"Palette2Short", Spec(3, 2, false, 37, 23, 3, 2)},
    {"Palette4Trns", Spec(3, 4, false, 37, 23, 11, 3)},
    {"Palette8Trns", Spec(3, 8, false, 37, 23, 200, 3)},
    {"GreyAlpha8", Spec(4, 8, false, 37, 23)},
    {"GreyAlpha16", Spec(4, 16, false, 37, 23)},
    {"Rgba8", Spec(6, 8, false, 37, 23)},
    {"Rgba16", Spec(6, 16, false, 37, 23)},
    {"Adam7Grey1", Spec(0, 1, true, 37, 23)},
    {"Adam7Grey2", Spec(0, 2, true, 37, 23)},
    {"Adam7Grey4Key", Spec(0, 4, true, 37, 23, 0, -1, true)},
    {"Adam7Grey16", Spec(0, 16, true, 37, 23)},
    {"Adam7Rgb8Key", Spec(2, 8, true, 37, 23, 0, -1, true)},
    {"Adam7Rgb16", Spec(2, 16, true, 37, 23)},
    {"Adam7Palette1", Spec(3, 1, true, 37, 23, 2, 1)},
    {"Adam7Palette4", Spec(3, 4, true, 37, 23, 16, 5)},
    {"Adam7Palette8", Spec(3, 8, true, 37, 23, 256, 256)},
    {"Adam7GreyAlpha8", Spec(4, 8, true, 37, 23)},
    {"Adam7GreyAlpha16", Spec(4, 16, true, 37, 23)},
    {"Adam7Rgba8", Spec(6, 8, true, 37, 23)},
    {"Adam7Rgba16", Spec(6, 16, true, 37, 23)},
    {"Adam7TinyRgb8", Spec(2, 8, true, 3, 2)},  // passes without columns or rows
    {"Adam7OnePixel", Spec(6, 8, true, 1, 1)},
    {"Adam7Wide", Spec(3, 2, true, 130, 5, 4)},
};

class PngAgainstLibpng : public ::testing::TestWithParam<Case> {};

// One decode compared pixel by pixel with the expectation.
void CheckDecode(const Bytes& file, const PngDecoded& ref, IMAGE_TYPE_t kind, const PAINT_PARM_t& p,
                 int bufW, int bufH, const std::string& what) {
  const int bpp = Image_DefaultBytesPerPixel(kind);
  Bytes actual = Prefilled(kind, bufW, bufH, 99);
  Bytes expected = actual;
  ASSERT_EQ(Image_PNG_Decode(file.data(), (UINT32)file.size(), actual.data(), kind, &p),
            IMAGE_NO_ERROR)
      << what;
  for (int r = p.dst_y; r < p.dst_y + p.dst_h; ++r) {
    const int sy = p.src_y + p.src_h * (r - p.dst_y) / p.dst_h;
    for (int c = p.dst_x; c < p.dst_x + p.dst_w; ++c) {
      const int sx = p.src_x + p.src_w * (c - p.dst_x) / p.dst_w;
      Expect(kind, RefPixel(ref, sx, sy),
             expected.data() + (size_t)r * p.dst_stride + (size_t)c * bpp);
    }
  }
  size_t bad = 0, first = 0;
  for (size_t i = 0; i < actual.size(); ++i)
    if (actual[i] != expected[i] && bad++ == 0) first = i;
  EXPECT_EQ(bad, 0u) << what << ": " << bad << " bytes differ, first at byte " << first
                     << " (pixel " << first / bpp << ")";
}

TEST_P(PngAgainstLibpng, DecodesEveryPixelAsLibpngReadsIt) {
  const Case& c = GetParam();
  const Bytes file = MakePng(c.spec);
  ASSERT_FALSE(file.empty());
  PngDecoded ref;
  ASSERT_TRUE(ReadPngWithLibpng(file, &ref));
  RunPlatform([&] {
    INT32 w = 0, h = 0;
    EXPECT_EQ(Image_PNG_GetInfo(file.data(), (UINT32)file.size(), &w, &h), 1);
    EXPECT_EQ(w, c.spec.width);
    EXPECT_EQ(h, c.spec.height);
    for (IMAGE_TYPE_t kind : {IMAGE_TYPE_COLOR_444, IMAGE_TYPE_COLOR_555, IMAGE_TYPE_COLOR_565,
                              IMAGE_TYPE_COLOR_888, IMAGE_TYPE_COLOR_ARGB}) {
      const int bpp = Image_DefaultBytesPerPixel(kind);
      const std::string what = std::string(c.name) + " kind " + std::to_string(kind);
      CheckDecode(file, ref, kind, WholePaint(w, h, bpp), w, h, what + " one to one");
      if (w >= 6 && h >= 5) {
        // A cropped source scaled into the middle of a larger buffer.
        PAINT_PARM_t p{};
        p.src_x = 3, p.src_y = 2, p.src_w = (INT16)(w - 5), p.src_h = (INT16)(h - 4);
        p.dst_x = 2, p.dst_y = 1, p.dst_w = (INT16)((w - 5) / 2 + 1),
        p.dst_h = (INT16)((h - 4) / 2 + 1);
        const int bufW = p.dst_x + p.dst_w + 3, bufH = p.dst_y + p.dst_h + 2;
        p.dst_stride = (INT16)(bufW * bpp);
        CheckDecode(file, ref, kind, p, bufW, bufH, what + " scaled");
      }
    }
  });
}

INSTANTIATE_TEST_SUITE_P(Corpus, PngAgainstLibpng, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& i) {
                           return std::string(i.param.name);
                         });

// Every row filter on every pixel width the colour types make (1 to 8
// bytes a pixel, and pixels smaller than a byte), plain and Adam7: the
// filters that read the row's earlier bytes are undone per pixel width.
TEST(PngDecoder, EveryFilterOnEveryPixelWidthDecodesAsLibpngReadsIt) {
  struct Width {
    const char* name;
    int type, depth;
  };
  const Width kWidths[] = {{"Grey2", 0, 2},   {"Grey8", 0, 8},   {"GreyAlpha8", 4, 8},
                           {"Rgb8", 2, 8},    {"Rgba8", 6, 8},   {"Rgb16", 2, 16},
                           {"Rgba16", 6, 16}, {"Palette8", 3, 8}};
  RunPlatform([&] {
    for (const Width& w : kWidths)
      for (bool interlace : {false, true})
        for (int filter = 0; filter <= 4; ++filter) {
          PngSpec s = Spec(w.type, w.depth, interlace, 29, 7, w.type == 3 ? 256 : 0);
          s.filter = filter;
          const Bytes file = MakePng(s);
          PngDecoded ref;
          ASSERT_TRUE(ReadPngWithLibpng(file, &ref));
          const std::string what = std::string(w.name) + (interlace ? " Adam7" : "") + " filter " +
                                   std::to_string(filter);
          CheckDecode(file, ref, IMAGE_TYPE_COLOR_ARGB, WholePaint(29, 7, 4), 29, 7, what);
        }
  });
}

// ---- Edge cases -----------------------------------------------------------------------

// ---- Damaged chunks ---------------------------------------------------------------------

struct Chunk {
  std::string type;
  Bytes data;
};

// The chunks of a PNG after its signature.
std::vector<Chunk> Chunks(const Bytes& file) {
  std::vector<Chunk> out;
  for (size_t pos = 8; pos + 12 <= file.size();) {
    const uint32_t len = (uint32_t)file[pos] << 24 | (uint32_t)file[pos + 1] << 16 |
                         (uint32_t)file[pos + 2] << 8 | file[pos + 3];
    out.push_back({std::string(file.begin() + (long)pos + 4, file.begin() + (long)pos + 8),
                   Bytes(file.begin() + (long)pos + 8, file.begin() + (long)(pos + 8 + len))});
    pos += 12 + len;
  }
  return out;
}

void PutBe32(Bytes& b, uint32_t v) {
  b.insert(b.end(), {(uint8_t)(v >> 24), (uint8_t)(v >> 16), (uint8_t)(v >> 8), (uint8_t)v});
}

// A PNG of these chunks, each with the CRC zlib computes over its type and
// data.
Bytes Assemble(const std::vector<Chunk>& chunks) {
  Bytes f = {137, 80, 78, 71, 13, 10, 26, 10};
  for (const Chunk& c : chunks) {
    PutBe32(f, (uint32_t)c.data.size());
    const size_t at = f.size();
    f.insert(f.end(), c.type.begin(), c.type.end());
    f.insert(f.end(), c.data.begin(), c.data.end());
    PutBe32(f, (uint32_t)crc32(0, f.data() + at, (uInt)(f.size() - at)));
  }
  return f;
}

size_t IndexOf(const std::vector<Chunk>& chunks, const std::string& type, int nth = 0) {
  for (size_t i = 0; i < chunks.size(); ++i)
    if (chunks[i].type == type && nth-- == 0) return i;
  ADD_FAILURE() << "no chunk " << type;
  return 0;
}

// Offset of the CRC of chunk number `index` in the assembled file.
size_t CrcOffset(const std::vector<Chunk>& chunks, size_t index) {
  size_t pos = 8;
  for (size_t i = 0; i < index; ++i) pos += 12 + chunks[i].data.size();
  return pos + 8 + chunks[index].data.size();
}

struct Damage {
  const char* name;
  std::function<Bytes(std::vector<Chunk>)> make;
  bool libpngRefuses;  // libpng's default reading refuses the file too
  bool drawsNothing;   // refused before anything is written
};

TEST(PngDecoder, DamagedChunksAreRefused) {
  // A palette picture of 20 entries at 8 bits in many IDAT chunks (the
  // indices stay inside the palette), and the same with indices past it.
  PngSpec spec = Spec(3, 8, false, 23, 17, 20, 4);
  spec.idatSize = 64;
  const Bytes good = MakePng(spec);
  PngSpec past = spec;
  past.indicesPastPalette = true;
  const Bytes pastFile = MakePng(past);
  PngSpec pastAdam7 = past;
  pastAdam7.interlace = true, pastAdam7.depth = 4, pastAdam7.paletteSize = 9;
  const Bytes pastAdam7File = MakePng(pastAdam7);
  const std::vector<Chunk> chunks = Chunks(good);
  ASSERT_EQ(Assemble(chunks), good) << "the chunks must rebuild the file with zlib's CRCs";
  ASSERT_GE(
      std::count_if(chunks.begin(), chunks.end(), [](const Chunk& c) { return c.type == "IDAT"; }),
      3);
  auto crcFlipped = [](const std::vector<Chunk>& c, size_t i) {
    Bytes f = Assemble(c);
    f[CrcOffset(c, i) + 3] ^= 0x01;
    return f;
  };
  const std::vector<Damage> damages = {
      {"wrong IHDR CRC", [&](std::vector<Chunk> c) { return crcFlipped(c, 0); }, true, true},
      {"wrong CRC of the first IDAT",
       [&](std::vector<Chunk> c) { return crcFlipped(c, IndexOf(c, "IDAT")); }, true, true},
      {"IDAT data changed under its CRC",
       [&](std::vector<Chunk> c) {
         const size_t i = IndexOf(c, "IDAT", 1);
         Bytes f = Assemble(c);
         f[CrcOffset(c, i) - 5] ^= 0x40;
         return f;
       },
       true, true},
      {"wrong CRC of the last IDAT",
       [&](std::vector<Chunk> c) { return crcFlipped(c, IndexOf(c, "IEND") - 1); }, true, true},
      {"wrong CRC of the PLTE",
       [&](std::vector<Chunk> c) { return crcFlipped(c, IndexOf(c, "PLTE")); }, true, true},
      {"no PLTE",
       [&](std::vector<Chunk> c) {
         c.erase(c.begin() + (long)IndexOf(c, "PLTE"));
         return Assemble(c);
       },
       true, true},
      {"PLTE after the IDAT chunks",
       [&](std::vector<Chunk> c) {
         const size_t i = IndexOf(c, "PLTE");
         const Chunk plte = c[i];
         c.erase(c.begin() + (long)i);
         c.insert(c.begin() + (long)IndexOf(c, "IEND"), plte);
         return Assemble(c);
       },
       true, true},
      {"PLTE of 257 entries",
       [&](std::vector<Chunk> c) {
         c[IndexOf(c, "PLTE")].data.resize(3 * 257, 0x5A);
         return Assemble(c);
       },
       true, true},
      {"PLTE of 47 bytes",
       [&](std::vector<Chunk> c) {
         c[IndexOf(c, "PLTE")].data.resize(47, 0x5A);
         return Assemble(c);
       },
       true, true},
      {"empty PLTE",
       [&](std::vector<Chunk> c) {
         c[IndexOf(c, "PLTE")].data.clear();
         return Assemble(c);
       },
       true, true},
      {"unknown critical chunk",
       [&](std::vector<Chunk> c) {
         c.insert(c.begin() + (long)IndexOf(c, "IDAT"), Chunk{"MUST", Bytes{1, 2, 3}});
         return Assemble(c);
       },
       true, true},
      {"index past the palette", [&](std::vector<Chunk>) { return pastFile; }, false, false},
      {"index past the palette, Adam7", [&](std::vector<Chunk>) { return pastAdam7File; }, false,
       false},
  };
  RunPlatform([&] {
    const PAINT_PARM_t p = WholePaint(23, 17, 4);
    Bytes buf = Prefilled(IMAGE_TYPE_COLOR_ARGB, 23, 17, 8);
    EXPECT_EQ(
        Image_PNG_Decode(good.data(), (UINT32)good.size(), buf.data(), IMAGE_TYPE_COLOR_ARGB, &p),
        0);
    // An unknown ancillary chunk (first letter lower case) is passed over.
    std::vector<Chunk> extra = chunks;
    extra.insert(extra.begin() + (long)IndexOf(extra, "IDAT"), Chunk{"maYb", Bytes{9, 9}});
    const Bytes withExtra = Assemble(extra);
    Bytes other = Prefilled(IMAGE_TYPE_COLOR_ARGB, 23, 17, 8);
    EXPECT_EQ(Image_PNG_Decode(withExtra.data(), (UINT32)withExtra.size(), other.data(),
                               IMAGE_TYPE_COLOR_ARGB, &p),
              0);
    EXPECT_EQ(other, buf);
    for (const Damage& d : damages) {
      const Bytes bad = d.make(chunks);
      PngDecoded ignored;
      if (d.libpngRefuses) {
        EXPECT_FALSE(ReadPngWithLibpng(bad, &ignored)) << d.name;
      }
      for (IMAGE_TYPE_t kind :
           {IMAGE_TYPE_COLOR_565, IMAGE_TYPE_COLOR_888, IMAGE_TYPE_COLOR_ARGB}) {
        const int bpp = Image_DefaultBytesPerPixel(kind);
        Bytes out = Prefilled(kind, 23, 17, 3);
        const Bytes before = out;
        const PAINT_PARM_t q = WholePaint(23, 17, bpp);
        EXPECT_EQ(Image_PNG_Decode(bad.data(), (UINT32)bad.size(), out.data(), kind, &q),
                  IMAGE_ERR_CORRUPTED_DATA)
            << d.name << ", kind " << (int)kind;
        if (d.drawsNothing) {
          EXPECT_EQ(out, before) << d.name << " drew before it was refused";
        }
      }
    }
  });
}

TEST(PngDecoder, ScaledDownDecodeInflatesOnlyTheRowsItNeeds) {
  PngSpec s = Spec(2, 8, false, 100, 100);
  s.idatSize = 8192;
  const Bytes file = MakePng(s);
  RunPlatform([&] {
    Bytes buf(10 * 10 * 2);
    PAINT_PARM_t p = ScaledPaint(100, 100, 10, 10, 2);
    const uint64_t before = IFLT_TotalOutputBytes();
    ASSERT_EQ(
        Image_PNG_Decode(file.data(), (UINT32)file.size(), buf.data(), IMAGE_TYPE_COLOR_565, &p),
        0);
    // Rows 0 to 90 inclusive, each with its filter byte.
    EXPECT_EQ(IFLT_TotalOutputBytes() - before, 91u * (300 + 1));
  });
}

TEST(PngDecoder, TruncatedFilesFailAfterTheRowsTheyHold) {
  const Bytes file = MakePng(Spec(2, 8, false, 16, 16));
  RunPlatform([&] {
    // Without IEND: -1, but the picture was decoded.
    const Bytes noEnd(file.begin(), file.end() - 12);
    EXPECT_EQ(Image_PNG_GetInfo(noEnd.data(), (UINT32)noEnd.size(), nullptr, nullptr), 0);
    Bytes buf(16 * 16 * 3, 0);
    PAINT_PARM_t p = WholePaint(16, 16, 3);
    EXPECT_EQ(
        Image_PNG_Decode(noEnd.data(), (UINT32)noEnd.size(), buf.data(), IMAGE_TYPE_COLOR_888, &p),
        -1);
    Bytes whole(16 * 16 * 3, 0);
    EXPECT_EQ(
        Image_PNG_Decode(file.data(), (UINT32)file.size(), whole.data(), IMAGE_TYPE_COLOR_888, &p),
        0);
    EXPECT_EQ(buf, whole);
    // Every shorter prefix that ends before the IEND chunk's CRC fails
    // cleanly.
    for (size_t n = 0; n < file.size() - 4; n += 7) {
      Bytes part(file.begin(), file.begin() + (long)n);
      Bytes out(16 * 16 * 3, 0);
      EXPECT_NE(
          Image_PNG_Decode(part.data(), (UINT32)part.size(), out.data(), IMAGE_TYPE_COLOR_888, &p),
          0)
          << n;
    }
  });
}

// A file that ends inside the CRC of its IEND chunk holds the whole
// picture, and its IEND is there: it decodes as the whole file does, as
// libpng and the handset's image codec read it. Cut into the chunk's type,
// it has no IEND and is refused.
TEST(PngDecoder, AFileCutInsideItsIendCrcDecodesAsTheWholeFile) {
  const Bytes file = MakePng(Spec(3, 8, false, 16, 16, 40, 12));
  RunPlatform([&] {
    PAINT_PARM_t p = WholePaint(16, 16, 4);
    Bytes whole(16 * 16 * 4, 0);
    ASSERT_EQ(
        Image_PNG_Decode(file.data(), (UINT32)file.size(), whole.data(), IMAGE_TYPE_COLOR_ARGB, &p),
        0);
    PngDecoded ref;
    ASSERT_TRUE(ReadPngWithLibpng(file, &ref));
    for (size_t cut = 1; cut <= 5; ++cut) {
      SCOPED_TRACE(cut);
      const Bytes part(file.begin(), file.end() - (long)cut);
      const bool hasIend = cut <= 4;
      EXPECT_EQ(Image_PNG_GetInfo(part.data(), (UINT32)part.size(), nullptr, nullptr),
                hasIend ? 1 : 0);
      Bytes buf(16 * 16 * 4, 0);
      EXPECT_EQ(
          Image_PNG_Decode(part.data(), (UINT32)part.size(), buf.data(), IMAGE_TYPE_COLOR_ARGB, &p),
          hasIend ? 0 : -1);
      EXPECT_EQ(buf, whole);
      PngDecoded got;
      EXPECT_TRUE(ReadPngWithLibpng(part, &got));
      EXPECT_EQ(got.samples, ref.samples);
    }
    // An IEND whose CRC is there and wrong is still refused.
    Bytes bad = file;
    bad.back() ^= 0x01;
    Bytes buf(16 * 16 * 4, 0);
    EXPECT_EQ(
        Image_PNG_Decode(bad.data(), (UINT32)bad.size(), buf.data(), IMAGE_TYPE_COLOR_ARGB, &p),
        -1);
  });
}

// A header of the given size with one IDAT holding only a zlib header and
// an IEND, every chunk with its right CRC.
Bytes HeaderOnly(uint32_t w, uint32_t h, uint8_t depth, uint8_t type, uint8_t interlace) {
  Bytes ihdr;
  PutBe32(ihdr, w);
  PutBe32(ihdr, h);
  ihdr.insert(ihdr.end(), {depth, type, 0, 0, interlace});
  return Assemble({{"IHDR", ihdr}, {"IDAT", {0x78, 0x9C}}, {"IEND", {}}});
}

TEST(PngDecoder, HugeInterlacedFrameSizeIsRefusedNotWrapped) {
  RunPlatform([&] {
    // 0x7FFFFFFF x 0x7FFFFFFF RGBA16: the Adam7 frame would need 2^64 bytes
    // and more; the size must not wrap to something small.
    const Bytes f = HeaderOnly(0x7FFFFFFF, 0x7FFFFFFF, 16, 6, 1);
    Bytes buf(4 * 4 * 2);
    PAINT_PARM_t p = WholePaint(4, 4, 2);
    EXPECT_EQ(Image_PNG_Decode(f.data(), (UINT32)f.size(), buf.data(), IMAGE_TYPE_COLOR_565, &p),
              -1);
    const Bytes g = HeaderOnly(70000, 70000, 8, 2, 1);  // 14.7 GB frame
    EXPECT_EQ(Image_PNG_Decode(g.data(), (UINT32)g.size(), buf.data(), IMAGE_TYPE_COLOR_565, &p),
              -1);
  });
}

TEST(PngDecoder, BadPaintsAndHeadersAreRefused) {
  const Bytes file = MakePng(Spec(2, 8, false, 8, 8));
  RunPlatform([&] {
    Bytes buf(64 * 4);
    PAINT_PARM_t p = WholePaint(9, 8, 2);  // one column past the picture
    EXPECT_EQ(
        Image_PNG_Decode(file.data(), (UINT32)file.size(), buf.data(), IMAGE_TYPE_COLOR_565, &p),
        -3);
    EXPECT_EQ(Image_PNG_Decode(file.data(), (UINT32)file.size(), buf.data(), IMAGE_TYPE_COLOR_565,
                               nullptr),
              -3);
    for (auto bad : {HeaderOnly(8, 8, 3, 2, 0), HeaderOnly(8, 8, 16, 3, 0),
                     HeaderOnly(0, 8, 8, 2, 0), HeaderOnly(8, 8, 8, 5, 0)}) {
      p = WholePaint(8, 8, 2);
      EXPECT_EQ(
          Image_PNG_Decode(bad.data(), (UINT32)bad.size(), buf.data(), IMAGE_TYPE_COLOR_565, &p),
          -1);
    }
  });
}

}  // namespace
