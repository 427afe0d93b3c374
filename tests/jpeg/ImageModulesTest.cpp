// Tests of the image codec modules: the tables and reference counts, the
// output-type requests of GIF, WBMP and PNG (reset at every open, YUV
// refused), the animation record, the JPEG decode against libjpeg's, the
// EXIF summary of a picture whose EXIF block libexif wrote, and the JPEG
// encoder judged by libjpeg and libexif, with and without EXIF entries.
#include <gif_lib.h>
#include <gtest/gtest.h>
#include <libexif/exif-data.h>
#include <png.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Capture.h"
#include "Harness.h"
#include "PlatformTask.h"
#include "image_codec_module.h"
// libjpeg's INT32 is the platform's own (SysTypes.h).
#define XMD_H
#include <jpeglib.h>

namespace {

using Bytes = std::vector<uint8_t>;

// The tests that decode or encode real pictures pass their whole body here, so it runs inside
// RunInKernel with the main task already started. A failing ASSERT in such a body returns from the
// lambda only, and the wrapper then finishes normally.
void RunModules(const std::function<void()>& body) {
  capture::Install();
  capture::SetReportPolicy(capture::ReportPolicy::Return);
  RunInKernel([&] {
    StartTestMainTask();
    body();
  });
}

// A GIF colour table has a power-of-two length. Components of only 0 or 255 also keep their
// meaning in 5-6-5, where 255 becomes the full 31 or 63, so decoded pixels can be compared
// exactly.
const GifColorType kGifColours[4] = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};

// The write callback for giflib: UserData is the Bytes handed to EGifOpen. Returning the full
// length reports success, since giflib takes a different count as a write error.
int GifOut(GifFileType* g, const GifByteType* data, int length) {
  Bytes* out = static_cast<Bytes*>(g->UserData);
  out->insert(out->end(), data, data + length);
  return length;
}

// A GIF whose pixel (x, y) of frame f has colour index (x + y + f) % 4.
Bytes MakeGif(int w, int h, int frames, int loops) {
  Bytes out;
  int err = 0;
  GifFileType* g = EGifOpen(&out, GifOut, &err);
  // Must come before the screen descriptor, because the signature is written with it. Application
  // extensions belong to the 89a form.
  EGifSetGifVersion(g, true);
  ColorMapObject* map = GifMakeMapObject(4, kGifColours);
  EGifPutScreenDesc(g, w, h, 2, 0, map);
  // A negative count leaves the loop extension out altogether, while 0 still writes one.
  if (loops >= 0) {
    EGifPutExtensionLeader(g, APPLICATION_EXT_FUNC_CODE);
    EGifPutExtensionBlock(g, 11, "NETSCAPE2.0");
    // Sub-block id 1, then the loop count with its low byte first: 7 gives {1, 7, 0}.
    const unsigned char sub[3] = {1, (unsigned char)(loops & 0xFF), (unsigned char)(loops >> 8)};
    EGifPutExtensionBlock(g, 3, sub);
    EGifPutExtensionTrailer(g);
  }
  std::vector<GifPixelType> line(w);
  for (int f = 0; f < frames; ++f) {
    // Each frame covers the whole screen and has no colour table of its own (nullptr), so the
    // global one applies.
    EGifPutImageDesc(g, 0, 0, w, h, false, nullptr);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) line[x] = (GifPixelType)((x + y + f) % 4);
      EGifPutLine(g, line.data(), w);
    }
  }
  EGifCloseFile(g, &err);
  // giflib made its own copy of the table for the screen descriptor, so this one is still ours to
  // free.
  GifFreeMapObject(map);
  return out;
}

// Drops the low bits without rounding, so expected values match only a converter that truncates
// too. For example (255, 0, 0) gives 0xF800.
uint16_t Pack565(int r, int g, int b) {
  return (uint16_t)((r >> 3) << 11 | (g >> 2) << 5 | b >> 3);
}

// Opaque RGBA pixels as a PNG.
Bytes MakePng(int w, int h, const std::vector<uint8_t>& rgba) {
  png_image img;
  // libpng's simplified interface wants the whole structure cleared, its opaque pointer included,
  // before version and format are filled in.
  std::memset(&img, 0, sizeof img);
  img.version = PNG_IMAGE_VERSION;
  img.width = (png_uint_32)w;
  img.height = (png_uint_32)h;
  img.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  // With no buffer this call only works out the size needed. The second call writes the file and
  // sets size to the bytes really used, hence the final resize. Row stride 0 means rows without
  // padding.
  png_image_write_to_memory(&img, nullptr, &size, 0, rgba.data(), 0, nullptr);
  Bytes out(size);
  png_image_write_to_memory(&img, out.data(), &size, 0, rgba.data(), 0, nullptr);
  out.resize(size);
  return out;
}

// libjpeg: encodes RGB pixels; with an APP1 segment right after the start.
Bytes MakeJpeg(int w, int h, const std::vector<uint8_t>& rgb, const Bytes& app1 = {}) {
  jpeg_compress_struct c;
  jpeg_error_mgr err;
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  // Starting from null lets jpeg_mem_dest allocate and grow the buffer itself. It then belongs to
  // the caller, and jpeg_destroy_compress does not release it, so it is freed below.
  unsigned char* mem = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&c, &mem, &size);
  c.image_width = (JDIMENSION)w;
  c.image_height = (JDIMENSION)h;
  c.input_components = 3;
  c.in_color_space = JCS_RGB;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 95, TRUE);
  jpeg_start_compress(&c, TRUE);
  // libjpeg accepts extra markers only between jpeg_start_compress and the first scanline.
  if (!app1.empty()) jpeg_write_marker(&c, JPEG_APP0 + 1, app1.data(), (unsigned)app1.size());
  for (int y = 0; y < h; ++y) {
    JSAMPROW row = const_cast<JSAMPROW>(&rgb[(size_t)y * w * 3]);
    jpeg_write_scanlines(&c, &row, 1);
  }
  jpeg_finish_compress(&c);
  // mem and size are final only after jpeg_finish_compress has flushed the last bytes, so the copy
  // cannot be taken earlier.
  Bytes out(mem, mem + size);
  jpeg_destroy_compress(&c);
  free(mem);
  return out;
}

// libjpeg's decode in the given colour space.
std::vector<uint8_t> DecodeJpeg(const Bytes& data, J_COLOR_SPACE space, int* w, int* h) {
  jpeg_decompress_struct d;
  jpeg_error_mgr err;
  d.err = jpeg_std_error(&err);
  jpeg_create_decompress(&d);
  jpeg_mem_src(&d, data.data(), (unsigned long)data.size());
  jpeg_read_header(&d, TRUE);
  // The order matters: jpeg_read_header sets a default output space that would overwrite an
  // earlier choice, and jpeg_start_decompress fixes the conversion and the output sizes read
  // below.
  d.out_color_space = space;
  jpeg_start_decompress(&d);
  *w = (int)d.output_width;
  *h = (int)d.output_height;
  // output_components follows the requested space: 3 interleaved bytes per pixel for JCS_YCbCr, 1
  // for JCS_GRAYSCALE, which yields the luma alone.
  std::vector<uint8_t> out((size_t)*w * *h * d.output_components);
  // jpeg_read_scanlines advances output_scanline, which both ends the loop and selects the next
  // row of the buffer.
  while (d.output_scanline < d.output_height) {
    JSAMPROW row = &out[(size_t)d.output_scanline * *w * d.output_components];
    jpeg_read_scanlines(&d, &row, 1);
  }
  jpeg_finish_decompress(&d);
  jpeg_destroy_decompress(&d);
  return out;
}

// Red rises from 0 to 255 across and green from top to bottom, with blue constant. Both sides must
// be at least 2, because the divisors are w - 1 and h - 1. At w = 32, x = 16 gives 4080 / 31 =
// 131.
std::vector<uint8_t> Gradient(int w, int h) {
  std::vector<uint8_t> rgb((size_t)w * h * 3);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &rgb[((size_t)y * w + x) * 3];
      p[0] = (uint8_t)(x * 255 / (w - 1));
      p[1] = (uint8_t)(y * 255 / (h - 1));
      p[2] = 128;
    }
  return rgb;
}

// The encoder's output callback: state is the Bytes given to enc_frame. It appends, so the picture
// may arrive in several pieces, and a reused vector would hold two pictures.
INT32 Write(void* state, UINT8* buffer, INT32 length) {
  Bytes* out = static_cast<Bytes*>(state);
  out->insert(out->end(), buffer, buffer + length);
  return length;
}

// The entry of libexif's reading of the picture, "" when absent.
std::string ExifText(const Bytes& jpeg, ExifIfd ifd, ExifTag tag) {
  // A file without EXIF data and a missing tag both end as "". The entry belongs to ed, so its
  // text is copied before the unref, and strnlen keeps the copy within the entry when no
  // terminating zero is present.
  ExifData* ed = exif_data_new_from_data(jpeg.data(), (unsigned)jpeg.size());
  if (ed == nullptr) return "";
  std::string out;
  ExifEntry* e = exif_content_get_entry(ed->ifd[ifd], tag);
  if (e != nullptr && e->data != nullptr)
    out.assign((const char*)e->data, strnlen((const char*)e->data, e->size));
  exif_data_unref(ed);
  return out;
}

}  // namespace

TEST(ImageModules, TablesTextsAndReferenceCounts) {
  struct Row {
    const img_dec_func_table_t* table;
    const char* text;
  };
  const Row rows[] = {{get_img_dec_func_table(), "JPEG decoder"},
                      {get_img_exif_dec_func_table(), "JPEG decoder"},
                      {get_img_gif_dec_func_table(), "GIF decoder"},
                      {get_img_wbmp_dec_func_table(), "wbmp decoder"},
                      {get_img_png_dec_func_table(), "png decoder"}};
  for (const Row& r : rows) {
    EXPECT_STREQ(r.table->text_info(), r.text);
    EXPECT_EQ(r.table->module_open(nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(r.table->module_open(nullptr, nullptr, nullptr), 1);
    // Opening returns 1 both times, while closing returns the references left: 1 after the first
    // close, 0 after the second.
    EXPECT_EQ(r.table->module_close(), 1);
    EXPECT_EQ(r.table->module_close(), 0);
    // Data of no known format: the handle 1 all the same, status 2.
    const uint8_t junk[16] = {0x55, 0x55, 0x55};
    // 9 is neither of the results expected here, so a call that forgets to write its status is
    // noticed. The other tests start from the same value.
    codec_status_t status = 9;
    OMX_S32 w = -1, h = -1;
    // Since the handle is the same for good and bad data, only the status tells a caller whether
    // the open worked.
    EXPECT_EQ(r.table->dec_open(junk, sizeof junk, &w, &h, &status), reinterpret_cast<void*>(1));
    EXPECT_EQ(status, CODEC_FAILED) << r.text;
    status = 9;
    EXPECT_EQ(r.table->dec_close(reinterpret_cast<void*>(1), &status), 0);
    EXPECT_EQ(status, CODEC_SUCCESS);
    status = 9;
    // The arguments are arbitrary: transform is expected to report success whatever it is given.
    r.table->transform(reinterpret_cast<void*>(1), 1, 2, 3, 4, 5, &status);
    EXPECT_EQ(status, CODEC_SUCCESS);
  }
  const img_enc_func_table_t* enc = get_img_enc_func_table();
  EXPECT_STREQ(enc->text_info(), "JPEG encoder");
  EXPECT_EQ(enc->module_open(nullptr, nullptr, nullptr), 1);
  EXPECT_EQ(enc->module_close(), 0);
  codec_status_t untouched = 9;
  EXPECT_EQ(enc->set_property(nullptr, 0, nullptr, &untouched), 0);
  EXPECT_EQ(untouched, 9);  // writes no status
}

TEST(ImageModules, GifOutputTypeIsResetAtEveryOpenAndAnimationIsReported) {
  RunModules([] {
    const img_dec_func_table_t* t = get_img_gif_dec_func_table();
    const Bytes gif = MakeGif(6, 4, 3, 7);
    codec_status_t status = 9;
    OMX_S32 w = 0, h = 0;
    void* handle = t->dec_open(gif.data(), (OMX_U32)gif.size(), &w, &h, &status);
    EXPECT_EQ(status, CODEC_SUCCESS);
    EXPECT_EQ(w, 6);
    EXPECT_EQ(h, 4);
    // Property 0 is the animation record, with the frame and loop counts MakeGif was asked for (3
    // and 7). Property 1 has nothing to return.
    const ANIMATION_INFO_t* ani =
        static_cast<const ANIMATION_INFO_t*>(t->get_property(handle, 0, &status));
    ASSERT_NE(ani, nullptr);
    EXPECT_EQ(ani->frames, 3);
    EXPECT_EQ(ani->loops, 7);
    EXPECT_EQ(t->get_property(handle, 1, &status), nullptr);

    // RGB565 by default.
    std::vector<uint16_t> px(6 * 4, 0);
    // The number before the status is the destination stride in bytes: 6 pixels of 2 bytes make 12
    // here, and 6 of 4 bytes make 24 for the ARGB decode below.
    EXPECT_EQ(t->dec_frame(handle, gif.data(), (OMX_U32)gif.size(), 0, 0, 6, 4,
                           reinterpret_cast<OMX_U8*>(px.data()), 6, 4, 12, &status),
              0);
    EXPECT_EQ(status, CODEC_SUCCESS);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 6; ++x) {
        // This is frame 0 of the animation, so MakeGif's index (x + y + f) % 4 loses its f.
        const GifColorType& c = kGifColours[(x + y) % 4];
        EXPECT_EQ(px[y * 6 + x], Pack565(c.Red, c.Green, c.Blue)) << x << "," << y;
      }
    // Code 8: 32-bit ARGB.
    const OMX_U8 argb = IMG_OUTPUT_ARGB;
    t->set_property(handle, 0, &argb, &status);
    EXPECT_EQ(status, CODEC_SUCCESS);
    std::vector<uint32_t> wide(6 * 4, 0);
    t->dec_frame(handle, gif.data(), (OMX_U32)gif.size(), 0, 0, 6, 4,
                 reinterpret_cast<OMX_U8*>(wide.data()), 6, 4, 24, &status);
    // The mask leaves the alpha byte out of the comparison. Pixels 1 and 2 of the top line have
    // colour indexes 1 and 2, red and green.
    EXPECT_EQ(wide[1] & 0xFFFFFFu, 0xFF0000u);
    EXPECT_EQ(wide[2] & 0xFFFFFFu, 0x00FF00u);
    // The next open is back at RGB565.
    t->dec_open(gif.data(), (OMX_U32)gif.size(), &w, &h, &status);
    std::fill(px.begin(), px.end(), 0);
    t->dec_frame(handle, gif.data(), (OMX_U32)gif.size(), 0, 0, 6, 4,
                 reinterpret_cast<OMX_U8*>(px.data()), 6, 4, 12, &status);
    EXPECT_EQ(px[1], Pack565(255, 0, 0));
    // YUV is refused; another code changes nothing.
    const OMX_U8 yuv = IMG_OUTPUT_YUV420, other = 3;
    t->set_property(handle, 0, &yuv, &status);
    EXPECT_EQ(status, CODEC_FAILED);
    t->set_property(handle, 0, &other, &status);
    EXPECT_EQ(status, CODEC_SUCCESS);
    // A damaged picture fails the decode with result and status 2.
    const Bytes cut(gif.begin(), gif.begin() + 20);
    EXPECT_EQ(t->dec_frame(handle, cut.data(), (OMX_U32)cut.size(), 0, 0, 6, 4,
                           reinterpret_cast<OMX_U8*>(px.data()), 6, 4, 12, &status),
              2);
    EXPECT_EQ(status, CODEC_FAILED);
  });
}

TEST(ImageModules, PngAndWbmpDecodeToRgbOnly) {
  RunModules([] {
    std::vector<uint8_t> rgba(4 * 3 * 4);
    // The steps keep every component in range: at i = 11 they are 220, 35 and 77. Each pixel
    // differs from the others, so a swapped row or column would show.
    for (int i = 0; i < 12; ++i) {
      rgba[i * 4 + 0] = (uint8_t)(i * 20);
      rgba[i * 4 + 1] = (uint8_t)(255 - i * 20);
      rgba[i * 4 + 2] = (uint8_t)(i * 7);
      rgba[i * 4 + 3] = 255;
    }
    const Bytes png = MakePng(4, 3, rgba);
    const img_dec_func_table_t* t = get_img_png_dec_func_table();
    codec_status_t status = 9;
    OMX_S32 w = 0, h = 0;
    void* handle = t->dec_open(png.data(), (OMX_U32)png.size(), &w, &h, &status);
    EXPECT_EQ(status, CODEC_SUCCESS);
    EXPECT_EQ(w, 4);
    EXPECT_EQ(h, 3);
    // A PNG has no animation record, unlike the GIF and WBMP modules.
    EXPECT_EQ(t->get_property(handle, 0, &status), nullptr);
    const OMX_U8 yuv = IMG_OUTPUT_YUV420;
    t->set_property(handle, 0, &yuv, &status);
    EXPECT_EQ(status, CODEC_FAILED);
    std::vector<uint16_t> px(12, 0);
    // The refused YUV request must leave the default in force, so this decode still produces
    // RGB565, at 4 * 2 = 8 bytes per line.
    EXPECT_EQ(t->dec_frame(handle, png.data(), (OMX_U32)png.size(), 0, 0, 4, 3,
                           reinterpret_cast<OMX_U8*>(px.data()), 4, 3, 8, &status),
              0);
    // PNG is lossless, so the match is exact. Pixel 1 is (20, 235, 7), which packs to 2, 58 and 0,
    // or 0x1740.
    for (int i = 0; i < 12; ++i)
      EXPECT_EQ(px[i], Pack565(rgba[i * 4], rgba[i * 4 + 1], rgba[i * 4 + 2])) << i;
    const OMX_U8 argb = IMG_OUTPUT_ARGB;
    t->set_property(handle, 0, &argb, &status);
    std::vector<uint32_t> wide(12, 0);
    t->dec_frame(handle, png.data(), (OMX_U32)png.size(), 0, 0, 4, 3,
                 reinterpret_cast<OMX_U8*>(wide.data()), 4, 3, 16, &status);
    for (int i = 0; i < 12; ++i)
      EXPECT_EQ(wide[i] & 0xFFFFFFu,
                (uint32_t)rgba[i * 4] << 16 | (uint32_t)rgba[i * 4 + 1] << 8 | rgba[i * 4 + 2]);

    // WBMP: three equal 8 x 2 pictures one after the other are reported as
    // an animation (the library counts length / (picture + 6) frames).
    const Bytes wbmp = {0, 0, 8, 2, 0xA5, 0x0F, 0, 0, 8, 2, 0xA5, 0x0F, 0, 0, 8, 2, 0xA5, 0x0F};
    const img_dec_func_table_t* wt = get_img_wbmp_dec_func_table();
    void* wh = wt->dec_open(wbmp.data(), (OMX_U32)wbmp.size(), &w, &h, &status);
    EXPECT_EQ(status, CODEC_SUCCESS);
    EXPECT_EQ(w, 8);
    EXPECT_EQ(h, 2);
    const ANIMATION_INFO_t* ani =
        static_cast<const ANIMATION_INFO_t*>(wt->get_property(wh, 0, &status));
    ASSERT_NE(ani, nullptr);
    // Each picture has 4 header bytes and 2 bytes of bits, so the data is 18 bytes long, and the
    // integer division 18 / 8 gives 2.
    EXPECT_EQ(ani->frames, 18 / (2 + 6));
    // The fill is neither black nor the expected white, so a pixel the decoder leaves out fails
    // the comparison.
    std::vector<uint16_t> bits(16, 0x1234);
    EXPECT_EQ(wt->dec_frame(wh, wbmp.data(), (OMX_U32)wbmp.size(), 0, 0, 8, 2,
                            reinterpret_cast<OMX_U8*>(bits.data()), 8, 2, 16, &status),
              0);
    // Set bits come out in the library's white, clear bits black.
    const uint16_t white = bits[0];
    EXPECT_EQ(white >> 11, 31);
    EXPECT_EQ(white & 31, 31);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 8; ++x) {
        // The most significant bit is the leftmost pixel: 0xA5 sets pixels 0, 2, 5 and 7 of the
        // first line, 0x0F the right half of the second.
        const bool set = ((y == 0 ? 0xA5 : 0x0F) >> (7 - x)) & 1;
        EXPECT_EQ(bits[y * 8 + x], set ? white : 0x0000) << x << "," << y;
      }
    wt->set_property(wh, 0, &yuv, &status);
    EXPECT_EQ(status, CODEC_FAILED);
  });
}

// The paint record holds 16-bit sizes: a picture or a destination wider
// than that is refused, not painted as the region its low bits name.
TEST(ImageModules, SizesPastThePaintRecordsRangeAreRefused) {
  RunModules([] {
    constexpr int kWide = 65537;  // 1 in the low 16 bits
    // WBMP sizes hold 7 bits per byte, with the high bit meaning that more follow: 0x84 0x80 0x01
    // is 4 * 16384 + 0 * 128 + 1 = 65537. The last byte is the height, 1.
    Bytes wbmp = {0, 0, 0x84, 0x80, 0x01, 0x01};
    // One line of 65537 one-bit pixels, rounded up to 8193 bytes, all set.
    wbmp.resize(wbmp.size() + (kWide + 7) / 8, 0xFF);
    const img_dec_func_table_t* t = get_img_wbmp_dec_func_table();
    codec_status_t status = 9;
    OMX_S32 w = 0, h = 0;
    void* handle = t->dec_open(wbmp.data(), (OMX_U32)wbmp.size(), &w, &h, &status);
    // The open still reports the true width; it is the decode that refuses.
    EXPECT_EQ(w, kWide);
    std::vector<uint16_t> px(kWide, 0x1234);
    t->dec_frame(handle, wbmp.data(), (OMX_U32)wbmp.size(), 0, 0, kWide, 1,
                 reinterpret_cast<OMX_U8*>(px.data()), kWide, 1, 2 * kWide, &status);
    EXPECT_EQ(status, CODEC_FAILED);
    // Pixel 0 is the one a width cut to 16 bits would have painted, so it has to keep its fill
    // like the last one.
    EXPECT_EQ(px[0], 0x1234);
    EXPECT_EQ(px[kWide - 1], 0x1234);
  });
}

TEST(ImageModules, JpegDecodesToSemiPlanarYuvAndTheExifModuleReadsTheSummary) {
  RunModules([] {
    const int W = 32, H = 16;
    const std::vector<uint8_t> rgb = Gradient(W, H);
    // An EXIF block written by libexif, with its date.
    ExifData* ed = exif_data_new();
    exif_data_set_byte_order(ed, EXIF_BYTE_ORDER_INTEL);
    ExifEntry* e = exif_entry_new();
    // The entry has to be inside an IFD before it is initialised, because libexif takes the byte
    // order and allocator from the parent. Initialising also allocates the data that the copy
    // below fills: 19 characters and the terminating zero.
    exif_content_add_entry(ed->ifd[EXIF_IFD_0], e);
    exif_entry_initialize(e, EXIF_TAG_DATE_TIME);
    std::memcpy(e->data, "2023:01:02 03:04:05", 20);
    // Drops only our own reference; the IFD holds another and keeps the entry alive until ed is
    // released.
    exif_entry_unref(e);
    unsigned char* block = nullptr;
    unsigned int blockSize = 0;
    // The saved block is a separate allocation that already starts with the Exif header, so it can
    // serve as the APP1 payload as it is. It outlives ed and is freed by hand.
    exif_data_save_data(ed, &block, &blockSize);
    exif_data_unref(ed);
    const Bytes jpeg = MakeJpeg(W, H, rgb, Bytes(block, block + blockSize));
    free(block);

    int jw = 0, jh = 0;
    const std::vector<uint8_t> ycc = DecodeJpeg(jpeg, JCS_YCbCr, &jw, &jh);
    for (const img_dec_func_table_t* t :
         {get_img_dec_func_table(), get_img_exif_dec_func_table()}) {
      codec_status_t status = 9;
      OMX_S32 w = 0, h = 0;
      void* handle = t->dec_open(jpeg.data(), (OMX_U32)jpeg.size(), &w, &h, &status);
      EXPECT_EQ(status, CODEC_SUCCESS);
      EXPECT_EQ(w, W);
      EXPECT_EQ(h, H);
      const OMX_U8 rgb565 = IMG_OUTPUT_RGB565;  // accepted, changes nothing
      // The luma comparison below shows that the output is still YUV after this request.
      t->set_property(handle, 0, &rgb565, &status);
      EXPECT_EQ(status, CODEC_SUCCESS);
      // Two bytes per pixel is more than the 3/2 that 4:2:0 needs. The stride passed below is W,
      // the length of a luma line.
      std::vector<uint8_t> frame(W * H * 2, 0);
      EXPECT_EQ(t->dec_frame(handle, jpeg.data(), (OMX_U32)jpeg.size(), 0, 0, W, H, frame.data(), W,
                             H, W, &status),
                0);
      EXPECT_EQ(status, CODEC_SUCCESS);
      // The luma plane is libjpeg's luma within rounding of the IDCT.
      for (int i = 0; i < W * H; ++i) ASSERT_NEAR(frame[i], ycc[(size_t)i * 3], 3) << i;
      if (t == get_img_exif_dec_func_table()) {
        // Property 5 is the EXIF summary, asked of the EXIF table only. It is read after dec_frame
        // here.
        const EXIF_INFO_t* info =
            static_cast<const EXIF_INFO_t*>(t->get_property(handle, 5, &status));
        ASSERT_NE(info, nullptr);
        EXPECT_STREQ(info->tag_DateTime, "2023:01:02 03:04:05");
      } else {
        EXPECT_EQ(t->get_property(handle, 0, &status), nullptr);
      }
    }
  });
}

TEST(ImageModules, JpegEncoderWithAndWithoutExifEntries) {
  RunModules([] {
    const int W = 32, H = 16;
    // A planar 4:2:0 picture: a luma ramp, flat chroma.
    std::vector<uint8_t> yuv(W * H * 3 / 2, 128);
    // The ramp runs from 16 to 16 + 31 * 6 = 202, so the byte never wraps.
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) yuv[y * W + x] = (uint8_t)(16 + x * 6);
    const img_enc_func_table_t* t = get_img_enc_func_table();
    codec_status_t status = 9;
    // The first argument selects the input layout, 0 for planar and 1 for interleaved as used
    // below. The number before the text is how many of its entries to write: with 2, the third is
    // ignored.
    t->enc_open(0, 0, W, H, 8, 1, 2, "IFD0.Make=TestMake IFD0.Model=M1 IFD0.Software=none",
                &status);
    EXPECT_EQ(status, CODEC_SUCCESS);
    Bytes out;
    OMX_U32 size = 0;
    EXPECT_EQ(t->enc_frame(nullptr, yuv.data(), W, H, &size, Write, nullptr, &out, &status), 0);
    EXPECT_EQ(status, CODEC_SUCCESS);
    EXPECT_EQ(size, out.size());
    int jw = 0, jh = 0;
    // A greyscale decode returns the luma alone, which can be compared directly with the first W *
    // H input bytes. The tolerance of 8 allows for the lossy coding.
    const std::vector<uint8_t> grey = DecodeJpeg(out, JCS_GRAYSCALE, &jw, &jh);
    EXPECT_EQ(jw, W);
    EXPECT_EQ(jh, H);
    for (int i = 0; i < W * H; ++i) ASSERT_NEAR(grey[i], yuv[i], 8) << i;
    EXPECT_EQ(ExifText(out, EXIF_IFD_0, EXIF_TAG_MAKE), "TestMake");
    EXPECT_EQ(ExifText(out, EXIF_IFD_0, EXIF_TAG_MODEL), "M1");
    EXPECT_EQ(ExifText(out, EXIF_IFD_0, EXIF_TAG_SOFTWARE), "");  // only two entries asked for

    // The request stays for the next picture until an open replaces it.
    Bytes again;
    t->enc_frame(nullptr, yuv.data(), W, H, &size, Write, nullptr, &again, &status);
    EXPECT_EQ(ExifText(again, EXIF_IFD_0, EXIF_TAG_MAKE), "TestMake");
    // With an entry count of 0 the text is ignored, so neither the new maker nor the earlier one
    // may appear.
    t->enc_open(0, 0, W, H, 8, 1, 0, "IFD0.Make=Other", &status);
    Bytes plain;
    t->enc_frame(nullptr, yuv.data(), W, H, &size, Write, nullptr, &plain, &status);
    EXPECT_EQ(ExifText(plain, EXIF_IFD_0, EXIF_TAG_MAKE), "");
    EXPECT_LT(plain.size(), out.size());
    ASSERT_GE(plain.size(), 4u);
    // Bytes 0 and 1 are the start marker, so 2 and 3 are the next marker, and FF E1 would be APP1.
    EXPECT_FALSE(plain[2] == 0xFF && plain[3] == 0xE1);  // no APP1 after the start marker

    // Interleaved input (U, Y0, V, Y1).
    std::vector<uint8_t> uyvy(W * H * 2);
    // Each step writes one group of 4 bytes for two pixels, so W * H / 2 groups fill the W * H * 2
    // bytes.
    for (int i = 0; i < W * H / 2; ++i) {
      uyvy[i * 4 + 0] = 128;
      uyvy[i * 4 + 1] = 200;
      uyvy[i * 4 + 2] = 128;
      uyvy[i * 4 + 3] = 200;
    }
    t->enc_open(1, 0, W, H, 8, 0, 0, nullptr, &status);
    Bytes packed;
    EXPECT_EQ(t->enc_frame(nullptr, uyvy.data(), W, H, &size, Write, nullptr, &packed, &status), 0);
    const std::vector<uint8_t> flat = DecodeJpeg(packed, JCS_GRAYSCALE, &jw, &jh);
    EXPECT_NEAR(flat[W * H / 2], 200, 3);
  });
}
