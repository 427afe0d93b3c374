// The JPEG wrapper against libjpeg-turbo's djpeg: pictures made here with
// cjpeg (baseline and progressive), decoded by the hardware path and by the
// software path at the reduction it picks, pixel for pixel equal to djpeg at
// the same scale; the EXIF date; encoding and the stream input.
#include <gtest/gtest.h>
#include <libexif/exif-data.h>

#include <cstring>

#include "HostTools.h"
#include "ImageTestSupport.h"
#include "Image_API.h"
#include "Image_JPEG.h"
#include "jpegcodec/JpegCodec.h"

using namespace imgtest;

namespace {

// A smooth seeded colour picture as a binary PPM.
Bytes MakePpm(int w, int h, uint32_t seed) {
  // The generator's sequence is fixed by the C++ standard, so a seed gives the same picture, and
  // the same test, on each run and host.
  std::mt19937 rng(seed);
  const std::string header = "P6\n" + std::to_string(w) + " " + std::to_string(h) + "\n255\n";
  Bytes ppm(header.begin(), header.end());
  // The slopes differ by seed: a is 1 to 7 and b is 1 to 5, never 0, so red changes along x and
  // green along y.
  const int a = (int)(rng() % 7) + 1, b = (int)(rng() % 5) + 1;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      ppm.push_back((uint8_t)((x * a + y) & 0xFF));
      ppm.push_back((uint8_t)((y * b + (x ^ y)) & 0xFF));
      // Noise of 0 to 8 is drawn once per pixel in row order; changing the loop order or adding a
      // draw changes the whole picture for a seed.
      ppm.push_back((uint8_t)(((x * y) >> 4) + (int)(rng() % 9)));
    }
  return ppm;
}

// Rows are packed without padding, top row first: pixel (x, y) starts at byte (y * w + x) * 3.
struct Ppm {
  int w = 0, h = 0;
  Bytes rgb;
};

// Accepts binary P6 data only and reports success only when the samples fill exactly w * h * 3
// bytes, so cut or trailing data fails. The third header number, the maximum sample value, is read
// just to get past it.
bool ParsePpm(const Bytes& f, Ppm* out) {
  int fields[3], n = 0;
  size_t i = 2;
  if (f.size() < 2 || f[0] != 'P' || f[1] != '6') return false;
  while (n < 3 && i < f.size()) {
    while (i < f.size() && isspace(f[i])) ++i;
    int v = 0;
    while (i < f.size() && isdigit(f[i])) v = v * 10 + (f[i++] - '0');
    fields[n++] = v;
  }
  // Exactly one whitespace byte ends the header. Skipping whitespace in a loop here would swallow
  // first samples whose value happens to be 10 or 32.
  ++i;
  out->w = fields[0], out->h = fields[1];
  out->rgb.assign(f.begin() + (long)i, f.end());
  return out->rgb.size() == (size_t)out->w * out->h * 3;
}

// Runs the command line tools on files in a temporary directory. The file names are fixed, so each
// call overwrites the files of the one before; results are handed back in memory and stay valid.
class JpegFiles {
 public:
  JpegFiles() : dir_("jpeg") {}
  // cjpeg of a seeded picture; `options` such as "-progressive".
  Bytes Make(int w, int h, const std::string& options, uint32_t seed = 3) {
    const std::string ppm = dir_.Path("in.ppm"), jpg = dir_.Path("out.jpg");
    // EXPECT and not ASSERT, because gtest's fatal assertions return from the function without a
    // value and so do not compile in one that returns something.
    EXPECT_TRUE(WriteFile(ppm, MakePpm(w, h, seed)));
    const auto r =
        hosttools::RunCmd("cjpeg -quality 85 " + options + " -outfile " + jpg + " " + ppm);
    EXPECT_EQ(r.status, 0) << r.out;
    return ReadFile(jpg);
  }
  // djpeg's decoding at 1/denominator.
  Ppm Djpeg(const Bytes& jpeg, int denominator) {
    const std::string jpg = dir_.Path("d.jpg"), ppm = dir_.Path("d.ppm");
    EXPECT_TRUE(WriteFile(jpg, jpeg));
    // With -rgb djpeg writes three samples per pixel even for a greyscale JPEG; otherwise it would
    // write a P5 file, which ParsePpm rejects.
    const auto r = hosttools::RunCmd("djpeg -rgb -scale 1/" + std::to_string(denominator) +
                                     " -ppm -outfile " + ppm + " " + jpg);
    EXPECT_EQ(r.status, 0) << r.out;
    Ppm out;
    EXPECT_TRUE(ParsePpm(ReadFile(ppm), &out));
    return out;
  }

 private:
  hosttools::TempDir dir_;
};

// Packs the reference as 16-bit words in the host's byte order, through memcpy because the byte
// buffer promises no alignment.
Bytes To565(const Ppm& p) {
  Bytes out((size_t)p.w * p.h * 2);
  for (size_t i = 0; i < (size_t)p.w * p.h; ++i) {
    const uint16_t v = Pack565(p.rgb[3 * i], p.rgb[3 * i + 1], p.rgb[3 * i + 2]);
    std::memcpy(&out[2 * i], &v, 2);
  }
  return out;
}

TEST(JpegWrapper, SoftwarePathPicksQuarterScaleAndEqualsDjpeg) {
  JpegFiles files;
  const Bytes jpeg = files.Make(640, 480, "");
  const Ppm ref = files.Djpeg(jpeg, 4);
  // The buffers below are sized for 160 x 120 by hand, so a reference of another width has to stop
  // the test here.
  ASSERT_EQ(ref.w, 160);
  RunPlatform([&] {
    JpegHwSetEnabled(false);
    // Cleared just before the decode, so that the count of one software decoder below belongs to
    // this call alone.
    JpegCodecResetStats();
    Bytes out565(160 * 120 * 2);
    // 640 / 160 and 480 / 120 are both 4. A decode at quarter size already has the destination's
    // size, which is why the result can equal djpeg's with no further scaling.
    PAINT_PARM_t p = ScaledPaint(640, 480, 160, 120, 2);
    EXPECT_EQ(
        Image_Decode(jpeg.data(), (UINT32)jpeg.size(), out565.data(), IMAGE_TYPE_COLOR_565, &p, 0),
        0);
    EXPECT_EQ(JpegCodecGetStats().lastFactor, 4);
    EXPECT_EQ(JpegCodecGetStats().swDecoders, 1u);
    EXPECT_TRUE(out565 == To565(ref));
    Bytes out888(160 * 120 * 3);
    p = ScaledPaint(640, 480, 160, 120, 3);
    EXPECT_EQ(
        Image_Decode(jpeg.data(), (UINT32)jpeg.size(), out888.data(), IMAGE_TYPE_COLOR_888, &p, 0),
        0);
    EXPECT_TRUE(out888 == ref.rgb);
    // A factor of 3 is replaced by the computed one.
    EXPECT_EQ(
        Image_Decode(jpeg.data(), (UINT32)jpeg.size(), out888.data(), IMAGE_TYPE_COLOR_888, &p, 3),
        0);
    EXPECT_EQ(JpegCodecGetStats().lastFactor, 4);
    // An explicit factor of 2 decodes at half size and the map halves again.
    EXPECT_EQ(
        Image_Decode(jpeg.data(), (UINT32)jpeg.size(), out888.data(), IMAGE_TYPE_COLOR_888, &p, 2),
        0);
    EXPECT_EQ(JpegCodecGetStats().lastFactor, 2);
    const Ppm half = files.Djpeg(jpeg, 2);
    // The half-size picture is 320 x 240, and destination pixel (x, y) must be its pixel (2x, 2y),
    // picked and not averaged: (10, 5) is compared with (20, 10), at byte (10 * 320 + 20) * 3 =
    // 9660.
    for (int y = 0; y < 120; ++y)
      for (int x = 0; x < 160; ++x)
        EXPECT_EQ(0, std::memcmp(&out888[((size_t)y * 160 + x) * 3],
                                 &half.rgb[((size_t)(2 * y) * 320 + 2 * x) * 3], 3))
            << x << "," << y;
  });
}

// The software path's scale maps hold source positions in 16-bit
// sixteenths. A rectangle at the right end of a picture wider than 2048
// pixels (a zoomed view of it) decodes at one to one as djpeg does; a
// rectangle wider than the maps span at one to one is decoded at half size.
TEST(JpegWrapper, RectanglesFarIntoAndAcrossAWidePictureDecodeAsDjpeg) {
  JpegFiles files;
  // 2600 columns are 41600 sixteenths, past 32767, the largest signed 16-bit value; a narrower
  // picture would not reach the case.
  const Bytes jpeg = files.Make(2600, 16, "", 5);
  const Ppm full = files.Djpeg(jpeg, 1), half = files.Djpeg(jpeg, 2);
  ASSERT_EQ(half.w, 1300);
  RunPlatform([&] {
    JpegHwSetEnabled(false);
    JpegCodecResetStats();
    Bytes right(160 * 16 * 3);
    PAINT_PARM_t p = ScaledPaint(2600, 16, 160, 16, 3);
    // The rectangle covers columns 2400 to 2559. Its left edge alone is 38400 sixteenths, while
    // its width is only 2560.
    p.src_x = 2400;
    p.src_w = 160;
    EXPECT_EQ(
        Image_Decode(jpeg.data(), (UINT32)jpeg.size(), right.data(), IMAGE_TYPE_COLOR_888, &p, 0),
        0);
    EXPECT_EQ(JpegCodecGetStats().lastFactor, 1);
    for (int y = 0; y < 16; ++y)
      EXPECT_EQ(0, std::memcmp(&right[(size_t)y * 160 * 3],
                               &full.rgb[((size_t)y * 2600 + 2400) * 3], 160 * 3))
          << y;
    Bytes across(1300 * 16 * 3);
    // Only the width is halved; 16 rows go to 16 rows. The factor of 2 checked below therefore
    // cannot come from the vertical ratio.
    p = ScaledPaint(2600, 16, 1300, 16, 3);
    EXPECT_EQ(
        Image_Decode(jpeg.data(), (UINT32)jpeg.size(), across.data(), IMAGE_TYPE_COLOR_888, &p, 0),
        0);
    EXPECT_EQ(JpegCodecGetStats().lastFactor, 2);
    // At half size 8 rows are decoded for 16 destination rows, so each is shown twice: rows 0 and
    // 1 are row 0 of the reference, rows 14 and 15 are row 7.
    for (int y = 0; y < 16; ++y)
      EXPECT_EQ(0, std::memcmp(&across[(size_t)y * 1300 * 3], &half.rgb[(size_t)(y / 2) * 1300 * 3],
                               1300 * 3))
          << y;
  });
}

// A paint of whole rows at one to one: the software path writes the decoded
// rows straight into the destination, which must hold the rows from src_y
// on at (dst_x, dst_y) within its stride and nothing outside them.
TEST(JpegWrapper, WholeRowsAtOneToOneLandInTheirRectangle) {
  JpegFiles files;
  constexpr int kW = 64, kH = 40;
  const Bytes jpeg = files.Make(kW, kH, "", 11);
  const Ppm ref = files.Djpeg(jpeg, 1);
  ASSERT_EQ(ref.w, kW);
  struct Case {
    IMAGE_TYPE_t kind;
    int bpp, srcY, dstX, dstY;
  };
  // Source row 9 is not a multiple of 8, so the first wanted row lies inside a row of JPEG blocks
  // and the decoded rows before it must be dropped.
  const Case cases[] = {
      {IMAGE_TYPE_COLOR_888, 3, 0, 0, 0},  {IMAGE_TYPE_COLOR_888, 3, 9, 3, 2},
      {IMAGE_TYPE_COLOR_565, 2, 0, 0, 0},  {IMAGE_TYPE_COLOR_565, 2, 9, 3, 2},
      {IMAGE_TYPE_COLOR_ARGB, 4, 9, 3, 2},
  };
  RunPlatform([&] {
    JpegHwSetEnabled(false);
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "kind " << (int)c.kind << " src_y " << c.srcY);
      // The stride leaves five spare columns on the right and the buffer one spare row below. For
      // 888 with src_y 9 and offset (3, 2): 31 rows, a stride of (3 + 64 + 5) * 3 = 216 bytes, and
      // 34 buffer rows.
      const int rows = kH - c.srcY, stride = (c.dstX + kW + 5) * c.bpp;
      const int bufRows = c.dstY + rows + 1;
      Bytes out((size_t)stride * bufRows, 0x5A);
      // Initialised by position, so the values must keep the order in which the struct declares
      // its fields: the source side first, then the destination side.
      PAINT_PARM_t p{0,
                     (INT16)c.srcY,
                     kW,
                     (INT16)rows,
                     (INT16)(kW * 3),
                     (INT16)c.dstX,
                     (INT16)c.dstY,
                     kW,
                     (INT16)rows,
                     (INT16)stride};
      ASSERT_EQ(Image_Decode(jpeg.data(), (UINT32)jpeg.size(), out.data(), c.kind, &p, 0), 0);
      // Starts from the same fill as the output, so comparing the whole buffers also catches a
      // write into the margins.
      Bytes want(out.size(), 0x5A);
      for (int y = 0; y < rows; ++y)
        for (int x = 0; x < kW; ++x) {
          const uint8_t* rgb = &ref.rgb[((size_t)(c.srcY + y) * kW + x) * 3];
          uint8_t* d = &want[(size_t)(c.dstY + y) * stride + (size_t)(c.dstX + x) * c.bpp];
          if (c.bpp == 3) {
            std::memcpy(d, rgb, 3);
          } else if (c.bpp == 2) {
            const uint16_t v = Pack565(rgb[0], rgb[1], rgb[2]);
            std::memcpy(d, &v, 2);
          } else {
            // ARGB is one 32-bit word with opaque alpha on top; on a little-endian host its bytes
            // lie in memory as B, G, R, A.
            const uint32_t v =
                0xFF000000u | (uint32_t)rgb[0] << 16 | (uint32_t)rgb[1] << 8 | rgb[2];
            std::memcpy(d, &v, 4);
          }
        }
      EXPECT_TRUE(out == want);
    }
  });
}

TEST(JpegWrapper, ProgressivePictureFallsBackToSoftware) {
  JpegFiles files;
  const Bytes jpeg = files.Make(640, 480, "-progressive", 8);
  const Ppm ref = files.Djpeg(jpeg, 4);
  RunPlatform([&] {
    JpegHwSetEnabled(true);
    JpegCodecResetStats();
    Bytes out(160 * 120 * 2);
    PAINT_PARM_t p = ScaledPaint(640, 480, 160, 120, 2);
    EXPECT_EQ(
        Image_Decode(jpeg.data(), (UINT32)jpeg.size(), out.data(), IMAGE_TYPE_COLOR_565, &p, 0), 0);
    const JpegCodecStats s = JpegCodecGetStats();
    // Shows that the hardware was asked and refused, not merely passed over. The number of
    // attempts is left open, hence "at least one".
    EXPECT_GE(s.hwRefusals, 1u);
    EXPECT_EQ(s.hwDecodes, 0u);
    EXPECT_EQ(s.swDecoders, 1u);
    EXPECT_EQ(s.lastFactor, 4);
    EXPECT_TRUE(out == To565(ref));
  });
}

// The hardware is expected to be on at the start: the test does not enable it, yet counts one
// hardware decode and no software decoder. A null paint stands for the whole picture at one to
// one.
TEST(JpegWrapper, HardwareDecodesBaselineAtOneToOneAsDjpeg) {
  JpegFiles files;
  const Bytes jpeg = files.Make(96, 64, "");
  const Ppm ref = files.Djpeg(jpeg, 1);
  RunPlatform([&] {
    JpegCodecResetStats();
    Bytes out(96 * 64 * 2);
    EXPECT_EQ(Image_Decode(jpeg.data(), (UINT32)jpeg.size(), out.data(), IMAGE_TYPE_COLOR_565,
                           nullptr, 0),
              0);
    EXPECT_EQ(JpegCodecGetStats().hwDecodes, 1u);
    EXPECT_EQ(JpegCodecGetStats().swDecoders, 0u);
    EXPECT_TRUE(out == To565(ref));
    // ARGB through the hardware too; 888 has no hardware code.
    Bytes argb(96 * 64 * 4);
    EXPECT_EQ(Image_Decode(jpeg.data(), (UINT32)jpeg.size(), argb.data(), IMAGE_TYPE_COLOR_ARGB,
                           nullptr, 0),
              0);
    uint32_t v;
    // Spot check of pixel 5: bytes 20 to 23 of the ARGB output against bytes 15 to 17 of the
    // reference.
    std::memcpy(&v, argb.data() + 4 * 5, 4);
    EXPECT_EQ(v,
              0xFF000000u | (uint32_t)ref.rgb[15] << 16 | (uint32_t)ref.rgb[16] << 8 | ref.rgb[17]);
    Bytes rgb(96 * 64 * 3);
    // With the hardware on, 888 gives -4 and does not fall back to software, unlike a progressive
    // picture. The same call succeeds once the hardware is off.
    EXPECT_EQ(Image_Decode(jpeg.data(), (UINT32)jpeg.size(), rgb.data(), IMAGE_TYPE_COLOR_888,
                           nullptr, 0),
              -4);
    // The same picture through the software path equals djpeg too.
    JpegHwSetEnabled(false);
    EXPECT_EQ(Image_Decode(jpeg.data(), (UINT32)jpeg.size(), rgb.data(), IMAGE_TYPE_COLOR_888,
                           nullptr, 0),
              0);
    EXPECT_TRUE(rgb == ref.rgb);
    Bytes sw565(96 * 64 * 2);
    EXPECT_EQ(Image_Decode(jpeg.data(), (UINT32)jpeg.size(), sw565.data(), IMAGE_TYPE_COLOR_565,
                           nullptr, 0),
              0);
    EXPECT_TRUE(sw565 == out);
    // Leaves the switch on, as the test found it.
    JpegHwSetEnabled(true);
  });
}

// Read position over bytes that it borrows; the buffer must outlive the stream.
struct MemStream {
  const Bytes* data;
  size_t pos;
};
INT32 StreamRead(void* d, UINT8* buf, INT32 n) {
  MemStream* s = static_cast<MemStream*>(d);
  // A read near the end is shortened to what remains and returns 0 at the end. This needs pos to
  // be no greater than the size.
  const size_t k = std::min((size_t)n, s->data->size() - s->pos);
  std::memcpy(buf, s->data->data() + s->pos, k);
  s->pos += k;
  return (INT32)k;
}
INT32 StreamSeek(void* d, INT32 pos) {
  static_cast<MemStream*>(d)->pos = (size_t)pos;
  return pos;
}
// Here the handle is the output Bytes itself, not a MemStream: each callback set defines what its
// handle points to.
INT32 StreamWrite(void* d, UINT8* buf, INT32 n) {
  Bytes* out = static_cast<Bytes*>(d);
  out->insert(out->end(), buf, buf + n);
  return n;
}

TEST(JpegWrapper, StreamInputDecodesAsMemory) {
  JpegFiles files;
  const Bytes jpeg = files.Make(80, 40, "-progressive", 11);
  RunPlatform([&] {
    MemStream ms{&jpeg, 5};  // the wrapper rewinds first
    IMAGE_STREAM_FUNC_T fn{&ms, StreamRead, StreamSeek, nullptr};
    INT32 w = 0, h = 0;
    // The info calls return 1 for success, whereas the decode calls return 0.
    EXPECT_EQ(Image_GetInfo_EX(nullptr, 0, &w, &h, nullptr, &fn), 1);
    EXPECT_EQ(w, 80);
    Bytes a(80 * 40 * 2), b(80 * 40 * 2);
    // The stream is not rewound between the calls, so the decode has to start from wherever the
    // info call left it.
    EXPECT_EQ(
        Image_Decode_EX(nullptr, 0, MEDIA_JPEG, a.data(), IMAGE_TYPE_COLOR_565, nullptr, 0, &fn),
        0);
    EXPECT_EQ(
        Image_Decode(jpeg.data(), (UINT32)jpeg.size(), b.data(), IMAGE_TYPE_COLOR_565, nullptr, 0),
        0);
    EXPECT_TRUE(a == b);
    EXPECT_EQ(
        Image_Decode_EX(nullptr, 0, MEDIA_PNG, a.data(), IMAGE_TYPE_COLOR_565, nullptr, 0, &fn),
        -5);
  });
}

// Inserts an EXIF block with the given date after the SOI marker.
Bytes WithExif(const Bytes& jpeg, const char* date) {
  ExifData* ed = exif_data_new();
  exif_data_set_byte_order(ed, EXIF_BYTE_ORDER_INTEL);
  ExifEntry* e = exif_entry_new();
  // The entry must belong to an IFD before it is initialised, since libexif takes the byte order
  // from its parent. The IFD holds its own reference, so the unref below drops only ours.
  exif_content_add_entry(ed->ifd[EXIF_IFD_0], e);
  exif_entry_initialize(e, EXIF_TAG_DATE_TIME);
  // A full date is 19 characters plus the terminator, 20 bytes; the minimum keeps a longer string
  // inside the entry's storage.
  std::memcpy(e->data, date, std::min<size_t>(e->size, std::strlen(date) + 1));
  exif_entry_unref(e);
  unsigned char* block = nullptr;
  unsigned int size = 0;
  exif_data_save_data(ed, &block, &size);
  exif_data_unref(ed);
  Bytes out(jpeg.begin(), jpeg.begin() + 2);
  out.push_back(0xFF);
  out.push_back(0xE1);
  // The APP1 length is big-endian and counts its own two bytes but not the marker: a block of 300
  // bytes gives 302, written as 01 2E. libexif's block already begins with the Exif identifier, so
  // none is added.
  out.push_back((uint8_t)((size + 2) >> 8));
  out.push_back((uint8_t)(size + 2));
  out.insert(out.end(), block, block + size);
  out.insert(out.end(), jpeg.begin() + 2, jpeg.end());
  free(block);
  return out;
}

TEST(JpegWrapper, ReadsTheExifDate) {
  JpegFiles files;
  const Bytes jpeg = WithExif(files.Make(32, 16, ""), "2009:07:14 18:42:07");
  RunPlatform([&] {
    EXIF_INFO_t exif;
    // Filled with a nonzero pattern so that a field the call leaves untouched cannot pass for a
    // terminated string.
    std::memset(&exif, 0x55, sizeof exif);
    EXPECT_EQ(Image_JPEG_GetEXIF(jpeg.data(), (UINT32)jpeg.size(), &exif), 0);
    EXPECT_STREQ(exif.tag_DateTime, "2009:07:14 18:42:07");
    const Bytes plain = files.Make(32, 16, "");
    EXPECT_NE(Image_JPEG_GetEXIF(plain.data(), (UINT32)plain.size(), &exif), 0);
    // The structure still held the first picture's date; a failed read must clear it and not leave
    // the old value.
    EXPECT_STREQ(exif.tag_DateTime, "");
    // The EXIF block does not disturb decoding.
    Bytes out(32 * 16 * 2);
    EXPECT_EQ(Image_Decode(jpeg.data(), (UINT32)jpeg.size(), out.data(), IMAGE_TYPE_COLOR_565,
                           nullptr, 0),
              0);
  });
}

TEST(JpegWrapper, EncodesWhatDjpegReadsBack) {
  JpegFiles files;
  Ppm src;
  ASSERT_TRUE(ParsePpm(MakePpm(64, 48, 21), &src));
  const Bytes raw565 = To565(src);
  Bytes encoded;
  RunPlatform([&] {
    // A nonzero start proves that the refused call itself sets the size to 0.
    UINT32 size = 77;
    Bytes buf = raw565;
    EXPECT_EQ(Image_Encode(buf.data(), IMAGE_TYPE_COLOR_565, 64, 48, MEDIA_PNG, &size), -5);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(Image_Encode(buf.data(), IMAGE_TYPE_PALETTE_8, 64, 48, MEDIA_JPEG, &size), -4);
    // The accepted quality settings end at 16, with 0 and 17 just outside; 16 then stays in force
    // for both encodings below.
    EXPECT_EQ(Image_Encode_Quality_Setting(0), -3);
    EXPECT_EQ(Image_Encode_Quality_Setting(17), -3);
    EXPECT_EQ(Image_Encode_Quality_Setting(16), 0);
    EXPECT_EQ(Image_Encode(buf.data(), IMAGE_TYPE_COLOR_565, 64, 48, MEDIA_JPEG, &size), 0);
    TASK_ASSERT(ASSERT_GT(size, 100u));
    // Encoding works in place: the JPEG replaces the pixels at the start of the buffer. That is
    // why each encoding gets its own copy of raw565.
    encoded.assign(buf.begin(), buf.begin() + size);
    // Through a stream at the same quality: the same bytes.
    Bytes streamed;
    IMAGE_STREAM_FUNC_T fn{&streamed, nullptr, nullptr, StreamWrite};
    Bytes again = raw565;
    EXPECT_EQ(Image_Encode_Ex(again.data(), IMAGE_TYPE_COLOR_565, 64, 48, MEDIA_JPEG, &size, &fn),
              0);
    EXPECT_TRUE(streamed == encoded);
    // A thumbnail: at most 192 x 192, packed 4:2:2 encoded again.
    const Bytes big = files.Make(400, 300, "");
    Bytes thumb(192 * 192 * 2);
    // Width and height are limited separately, without keeping the 4:3 shape: 500 becomes 192,
    // while 160 stays.
    EXPECT_EQ(Image_JPEG_Transcoding(big.data(), (UINT32)big.size(), 500, 160, thumb.data(), &size),
              0);
    INT32 w = 0, h = 0;
    EXPECT_EQ(Image_JPEG_GetInfo(thumb.data(), size, &w, &h, nullptr), 1);
    EXPECT_EQ(w, 192);
    EXPECT_EQ(h, 160);
    // The source is 64 x 48, smaller than the 100 x 100 asked for, and gives -4; raw pixels that
    // are no JPEG give -5 below.
    EXPECT_EQ(Image_JPEG_Transcoding(encoded.data(), (UINT32)encoded.size(), 100, 100, thumb.data(),
                                     &size),
              -4);
    EXPECT_EQ(
        Image_JPEG_Transcoding(raw565.data(), (UINT32)raw565.size(), 10, 10, thumb.data(), &size),
        -5);
  });
  // djpeg reads our encoding back close to the source (quality 16).
  const Ppm back = files.Djpeg(encoded, 1);
  ASSERT_EQ(back.w, 64);
  // JPEG is lossy, so the check is the mean absolute difference per sample, over 64 * 48 * 3 =
  // 9216 samples, and not equality.
  double err = 0;
  for (size_t i = 0; i < back.rgb.size(); ++i) err += std::abs((int)back.rgb[i] - (int)src.rgb[i]);
  EXPECT_LT(err / back.rgb.size(), 6.0);
}

TEST(JpegWrapper, GreyYuvOutputHasNeutralChroma) {
  JpegFiles files;
  const Bytes jpeg = files.Make(32, 32, "-grayscale");
  const Ppm ref = files.Djpeg(jpeg, 1);
  RunPlatform([&] {
    JpegHwSetEnabled(false);
    PAINT_PARM_t p = WholePaint(32, 32, 1);
    // Zero-filled, so the 128s must have been written by the decoder. Of the 2048 bytes, the
    // picture uses 1024 for luma and 512 for chroma.
    Bytes out(32 * 32 * 2, 0);
    EXPECT_EQ(Image_JPEG_Decode(jpeg.data(), (UINT32)jpeg.size(), out.data(),
                                IMAGE_TYPE_YUV_SEMIPLANAR_420, &p, 1, 0, nullptr),
              0);
    // djpeg repeats the grey value in all three channels, so every third reference byte is the
    // luma.
    for (int i = 0; i < 32 * 32; ++i) EXPECT_EQ(out[i], ref.rgb[3 * i]) << i;
    // The chroma plane follows the luma: 16 rows of 32 bytes, each row 16 interleaved pairs, and
    // 128 is the value for no colour.
    for (int i = 32 * 32; i < 32 * 32 + 32 * 16; ++i) EXPECT_EQ(out[i], 128) << i;
  });
}

}  // namespace
