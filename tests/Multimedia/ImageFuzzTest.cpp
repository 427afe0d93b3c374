// Seeded fuzz run of the decoders: damaged PNG, GIF, WBMP and JPEG files
// (bytes flipped, runs overwritten, cut short, pieces duplicated or
// removed, header sizes changed) decoded through the image API into a
// bounded buffer; half of the damaged PNG files get their chunk CRCs made
// right again, so that they reach the decoder past its CRC check. Every
// case must end with a result, without a sanitizer
// report and within two seconds of processor time (the thread's own time,
// so a loaded machine does not trip it). Cases a format: MULTIMEDIA_FUZZ_CASES
// (default 26000, so the four formats make over 100,000), seed
// MULTIMEDIA_FUZZ_SEED.
#include <gtest/gtest.h>
#include <time.h>
#include <zlib.h>

#include <cstdlib>
#include <cstring>

#include "Capture.h"
#include "HostTools.h"
#include "ImageTestSupport.h"
#include "Image_API.h"
#include "Image_GIF.h"

using namespace imgtest;

namespace {

double ThreadSeconds() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return (double)t.tv_sec + (double)t.tv_nsec / 1e9;
}

uint32_t EnvNumber(const char* name, uint32_t fallback) {
  const char* v = std::getenv(name);
  return v != nullptr ? (uint32_t)std::strtoul(v, nullptr, 10) : fallback;
}

Bytes Mutate(const Bytes& seed, std::mt19937& rng) {
  Bytes f = seed;
  const int edits = 1 + (int)(rng() % 4);
  for (int e = 0; e < edits && !f.empty(); ++e) {
    const size_t at = rng() % f.size();
    switch (rng() % 7) {
      case 0:  // a flipped bit
        f[at] ^= (uint8_t)(1u << (rng() % 8));
        break;
      case 1:  // a random byte
        f[at] = (uint8_t)rng();
        break;
      case 2: {  // a run of 0x00 or 0xFF
        const size_t n = std::min<size_t>(1 + rng() % 16, f.size() - at);
        std::memset(&f[at], (rng() & 1) ? 0xFF : 0x00, n);
        break;
      }
      case 3:  // cut short
        f.resize(at);
        break;
      case 4: {  // a piece repeated
        const size_t n = std::min<size_t>(1 + rng() % 64, f.size() - at);
        Bytes piece(f.begin() + (long)at, f.begin() + (long)(at + n));
        f.insert(f.begin() + (long)(rng() % f.size()), piece.begin(), piece.end());
        break;
      }
      case 5: {  // a piece removed
        const size_t n = std::min<size_t>(1 + rng() % 64, f.size() - at);
        f.erase(f.begin() + (long)at, f.begin() + (long)(at + n));
        break;
      }
      default:  // a size field in the header region made large or small
        if (f.size() > 24) f[6 + rng() % 18] = (rng() & 1) ? 0xFF : (uint8_t)(rng() % 3);
        break;
    }
  }
  return f;
}

// Gives every whole chunk of a (damaged) PNG the CRC of what it now holds.
void RestampPngCrcs(Bytes& f) {
  for (size_t pos = 8; pos + 12 <= f.size();) {
    const size_t len =
        (size_t)f[pos] << 24 | (size_t)f[pos + 1] << 16 | (size_t)f[pos + 2] << 8 | f[pos + 3];
    if (len > f.size() - pos - 12) break;
    const uint32_t crc = (uint32_t)crc32(0, f.data() + pos + 4, (uInt)(len + 4));
    for (int k = 0; k < 4; ++k) f[pos + 8 + len + k] = (uint8_t)(crc >> (24 - 8 * k));
    pos += 12 + len;
  }
}

// Decodes one damaged file into a buffer of at most 64 x 64 pixels.
void DecodeOnce(const Bytes& f, std::mt19937& rng) {
  INT32 w = 0, h = 0;
  ANIMATION_INFO_t ani{};
  const Media_t format = Image_GetInfo(f.data(), (UINT32)f.size(), &w, &h, &ani);
  static const IMAGE_TYPE_t kinds[] = {IMAGE_TYPE_COLOR_565, IMAGE_TYPE_COLOR_888,
                                       IMAGE_TYPE_COLOR_ARGB, IMAGE_TYPE_COLOR_444,
                                       IMAGE_TYPE_COLOR_YUV};
  const IMAGE_TYPE_t kind = kinds[rng() % 5];
  const int bpp = Image_DefaultBytesPerPixel(kind);
  Bytes buf((size_t)64 * 64 * 4 + 64 * 64 * 2);  // room for YUV planes too
  INT32 frame = (INT32)(rng() % 4);
  const ULONG parms = format == MEDIA_GIF ? (ULONG)&frame : (ULONG)(rng() % 10);
  if (w > 0 && h > 0 && w <= 0x7FFF && h <= 0x7FFF && (INT64)w * h <= 64 * 64 && (rng() & 1)) {
    Image_Decode(f.data(), (UINT32)f.size(), buf.data(), kind, nullptr, parms);
    return;
  }
  const int sw = w > 0 && w <= 0x7FFF ? w : 1 + (int)(rng() % 64),
            sh = h > 0 && h <= 0x7FFF ? h : 1 + (int)(rng() % 64);
  PAINT_PARM_t p = ScaledPaint(sw, sh, std::min(sw, 64), std::min(sh, 64), bpp);
  Image_Decode(f.data(), (UINT32)f.size(), buf.data(), kind, &p, parms);
}

void FuzzFormat(const std::vector<Bytes>& seeds, uint32_t salt, void (*mend)(Bytes&) = nullptr) {
  const uint32_t cases = EnvNumber("MULTIMEDIA_FUZZ_CASES", 26000);
  const uint32_t seed = EnvNumber("MULTIMEDIA_FUZZ_SEED", 20240601) ^ salt;
  RunPlatform([&] {
    // Damaged pictures may make the decoders report; none may crash or hang.
    capture::ExpectReports();
    std::mt19937 rng(seed);
    double slowest = 0;
    uint32_t slowestCase = 0;
    for (uint32_t i = 0; i < cases; ++i) {
      Bytes f = Mutate(seeds[i % seeds.size()], rng);
      if (mend != nullptr && (rng() & 1)) mend(f);
      const double t0 = ThreadSeconds();
      DecodeOnce(f, rng);
      const double s = ThreadSeconds() - t0;
      if (s > slowest) slowest = s, slowestCase = i;
    }
    EXPECT_LT(slowest, 2.0) << "case " << slowestCase << " of seed " << seed << " took " << slowest
                            << " s";
  });
}

TEST(ImageFuzz, DamagedPngFiles) {
  std::vector<Bytes> seeds;
  for (int type : {0, 2, 3, 4, 6}) {
    PngSpec s;
    s.colorType = type, s.depth = type == 3 ? 4 : 8, s.width = 19, s.height = 13,
    s.paletteSize = 12;
    s.trnsCount = type == 3 ? 5 : -1, s.colorKey = type == 2, s.idatSize = 64,
    s.seed = (uint32_t)type;
    seeds.push_back(MakePng(s));
    s.interlace = true, s.depth = type == 0 ? 1 : type == 3 ? 2 : 16;
    if (type == 3) s.paletteSize = 3;
    seeds.push_back(MakePng(s));
  }
  FuzzFormat(seeds, 1, RestampPngCrcs);
}

TEST(ImageFuzz, DamagedGifFiles) {
  // A plain and an interlaced picture with a transparent colour (netpbm's
  // ppmtogif), and the two glued into a two-frame animation.
  hosttools::TempDir dir("fuzzgif");
  std::vector<Bytes> seeds;
  for (const char* args : {"", "-i"}) {
    Bytes ppm;
    const std::string header = "P6\n21 17\n255\n";
    ppm.assign(header.begin(), header.end());
    for (int i = 0; i < 21 * 17; ++i)
      ppm.insert(ppm.end(),
                 {(uint8_t)(i * 7 % 5 * 60), (uint8_t)(i % 3 * 90), (uint8_t)(i % 4 * 70)});
    EXPECT_TRUE(WriteFile(dir.Path("in.ppm"), ppm));
    const auto r =
        hosttools::RunCmd(std::string("ppmtogif ") + args + " -transparent=rgb:00/00/00 " +
                          dir.Path("in.ppm") + " > " + dir.Path("out.gif"));
    EXPECT_EQ(r.status, 0) << r.out;
    seeds.push_back(ReadFile(dir.Path("out.gif")));
  }
  // Two frames glued into one animation: the second file's blocks after the
  // first's.
  Bytes anim = seeds[0];
  anim.pop_back();  // trailer
  const Bytes& second = seeds[1];
  size_t blocks = 13 + ((second[10] & 0x80) ? 3u * (2u << (second[10] & 7)) : 0);
  anim.insert(anim.end(), second.begin() + (long)blocks, second.end());
  seeds.push_back(anim);
  FuzzFormat(seeds, 2);
}

TEST(ImageFuzz, DamagedWbmpFiles) {
  std::vector<Bytes> seeds;
  for (int w : {5, 16, 33}) {
    Bytes f = {0, 0, (uint8_t)w, 9};
    for (int i = 0; i < 9 * ((w + 7) / 8); ++i) f.push_back((uint8_t)(i * 37));
    seeds.push_back(f);
  }
  Bytes big = {0, 0, 0x81, 0x00, 0x40};
  big.insert(big.end(), 16 * 64, 0xA5);
  seeds.push_back(big);
  FuzzFormat(seeds, 3);
}

TEST(ImageFuzz, DamagedJpegFiles) {
  hosttools::TempDir dir("fuzzjpeg");
  std::vector<Bytes> seeds;
  const std::string header = "P6\n40 24\n255\n";
  Bytes ppm(header.begin(), header.end());
  for (int i = 0; i < 40 * 24; ++i)
    ppm.insert(ppm.end(), {(uint8_t)(i * 3), (uint8_t)(i / 40 * 10), (uint8_t)(i % 40 * 6)});
  EXPECT_TRUE(WriteFile(dir.Path("in.ppm"), ppm));
  for (const char* args : {"", "-progressive", "-grayscale", "-restart 1 -sample 1x1",
                           "-optimize -progressive -sample 2x1"}) {
    const auto r = hosttools::RunCmd(std::string("cjpeg -quality 60 ") + args + " -outfile " +
                                     dir.Path("out.jpg") + " " + dir.Path("in.ppm"));
    EXPECT_EQ(r.status, 0) << r.out;
    seeds.push_back(ReadFile(dir.Path("out.jpg")));
  }
  FuzzFormat(seeds, 4);
}

}  // namespace
