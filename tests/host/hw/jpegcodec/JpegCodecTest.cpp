// The JPEG codec kit: the engine refuses progressive pictures and works
// only while switched on; the software decoder takes the four reductions
// and stops at the last row; damaged pictures end with a result.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "HostTools.h"
#include "jpegcodec/JpegCodec.h"

namespace {

// Each call encodes the same flat 48 by 32 grey picture in its own temporary directory. Callers
// keep the returned vector in a named local, because JPEG_INPUT_T is given a bare pointer into it.
std::vector<uint8_t> Cjpeg(const std::string& options) {
  hosttools::TempDir dir("jpegkit");
  // The stream is a temporary, so the file is flushed and closed when this statement ends, before
  // cjpeg opens it.
  std::ofstream(dir.Path("in.pgm"), std::ios::binary) << "P5\n48 32\n255\n"
                                                      << std::string(48 * 32, '\x60');
  const auto r = hosttools::RunCmd("cjpeg " + options + " -outfile " + dir.Path("o.jpg") + " " +
                                   dir.Path("in.pgm"));
  EXPECT_EQ(r.status, 0) << r.out;
  std::ifstream f(dir.Path("o.jpg"), std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

TEST(JpegKit, EngineRefusesProgressiveAndWorksOnlyWhenOn) {
  const auto base = Cjpeg(""), prog = Cjpeg("-progressive");
  JPEG_INPUT_T a{base.data(), (uint32_t)base.size(), 1, nullptr},
      b{prog.data(), (uint32_t)prog.size(), 1, nullptr};
  JPEG_INFO_T info{};
  JpegHwSetEnabled(true);
  EXPECT_EQ(JPEG_Hantro_DecHeader(&a, &info), JPEG_OK);
  EXPECT_EQ(info.width, 48);
  EXPECT_EQ(JPEG_Hantro_DecHeader(&b, &info), JPEG_ERR_NOT_SUPPORTED);
  // RGB565 takes two bytes per pixel, so the full picture needs 48 * 32 * 2 = 3072 bytes.
  std::vector<uint8_t> out(48 * 32 * 2);
  EXPECT_EQ(JPEG_Hantro_DecDecode(&b, out.data(), (uint32_t)out.size(), 48, 32, JPEG_HW_OUT_565),
            JPEG_ERR_NOT_SUPPORTED);
  EXPECT_EQ(JPEG_Hantro_DecDecode(&a, out.data(), (uint32_t)out.size(), 48, 32, JPEG_HW_OUT_565),
            JPEG_OK);
  JpegHwSetEnabled(false);
  EXPECT_EQ(JPEG_Hantro_DecHeader(&a, &info), JPEG_ERR_NOT_SUPPORTED);
  JpegHwSetEnabled(true);
}

TEST(JpegKit, SoftwareDecoderReductionsAndLastRow) {
  const auto prog = Cjpeg("-progressive");
  JPEG_INPUT_T in{prog.data(), (uint32_t)prog.size(), 1, nullptr};
  int result = 0;
  EXPECT_EQ(JpegDecoderCreate(&in, 3, &result), nullptr);
  EXPECT_EQ(result, JPEG_ERR_PARAM);
  for (int factor : {1, 2, 4, 8}) {
    JpegDecoder* d = JpegDecoderCreate(&in, factor, &result);
    ASSERT_NE(d, nullptr);
    const int rowBytes = JpegDecoderSetOutput(d, JPEG_SW_OUT_888);
    // Rows shrink with the reduction: factor 8 gives 48 / 8 = 6 pixels, or 18 bytes, and 32 / 8 =
    // 4 rows.
    EXPECT_EQ(rowBytes, 48 / factor * 3);
    EXPECT_EQ(JpegDecoderStart(d), JPEG_OK);
    std::vector<uint8_t> row(rowBytes);
    for (int y = 0; y < 32 / factor; ++y)
      EXPECT_EQ(JpegDecoderReadScanline(d, row.data()), JPEG_OK);
    // Every read reuses the buffer, so this looks at the last row; averaging a flat picture leaves
    // its grey unchanged.
    EXPECT_EQ(row[0], 0x60);
    EXPECT_EQ(JpegDecoderReadScanline(d, row.data()), JPEG_ERR_PARAM);
    JpegDecoderDestroy(d);
  }
  EXPECT_EQ(JpegCodecGetStats().lastFactor, 8);
}

TEST(JpegKit, DamagedPicturesEndWithAResult) {
  const auto base = Cjpeg("");
  // The first cut is zero bytes long. Longer cuts may still hold a whole header, so either result
  // is accepted, but a handle may exist only after JPEG_OK.
  for (size_t cut = 0; cut < base.size(); cut += 9) {
    JPEG_INPUT_T in{base.data(), (uint32_t)cut, 1, nullptr};
    JpegDecoder* h = nullptr;
    JPEG_INFO_T info{};
    const int r = JpegDecoderGetInfo(&in, &h, &info);
    if (r == JPEG_OK)
      JpegDecoderDestroy(h);
    else
      EXPECT_EQ(h, nullptr);
  }
  // Left uninitialised, so the empty date below has to come from the failing call itself.
  JPEG_EXIF_RECORD_T rec;
  EXPECT_EQ(JpegDecoderGetExifInfo(base.data(), (uint32_t)base.size(), &rec), JPEG_ERR_CORRUPTED);
  EXPECT_EQ(rec.dateTime[0], 0);
}

}  // namespace
