// Tests of the image decoder component through the OpenMAX core: a JPEG
// picture made by libjpeg decoded to YUV 4:2:0 and RGB565 sizes with its
// luma compared to libjpeg's own decode; a PNG made by libpng decoded to
// RGB565 and compared pixel by pixel with libpng's reading; the module
// chosen by the input format and by the role, each module finished when it
// is left; a damaged picture returning both buffers with the component
// still running. The image file reader:
// file properties through the codec its URI's ending chooses, a file read
// whole (cut at the buffer's size, re-read from its start every buffer)
// and handed to the decoder.
#include <png.h>

#include <cstring>
#include <string>
#include <vector>

#include "BoardGlueTestSupport.h"
#include "Harness.h"
#include "MediaTest.h"
#include "OMX_FileProperty.h"
#include "SVXImageDecoder.h"
#include "SVXImageReader.h"
#include "image_codec_module.h"
#include "kernel/Kernel.h"
// libjpeg's INT32 is the platform's own (SysTypes.h).
#define XMD_H
#include <jpeglib.h>

namespace imgdectest {
namespace {

using Bytes = std::vector<uint8_t>;

// Rows are packed with no padding, three bytes a pixel. Red runs 0 to 255 from left to right and
// green from top to bottom. Both sides must be at least 2, because each ramp divides by the side
// less one: with w 24, x 12 gives 12 * 255 / 23 = 133 and x 23 gives 255.
std::vector<uint8_t> Gradient(int w, int h) {
  std::vector<uint8_t> rgb((size_t)w * h * 3);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* px = &rgb[((size_t)y * w + x) * 3];
      px[0] = uint8_t(x * 255 / (w - 1));
      px[1] = uint8_t(y * 255 / (h - 1));
      // Blue is a diagonal ramp that wraps at 256, so at x + y = 300 it is 44. Pictures with w + h
      // above 257 therefore contain hard edges as well as smooth slopes.
      px[2] = uint8_t((x + y) & 0xFF);
    }
  return rgb;
}

// Compresses packed RGB rows in memory at quality 90. libjpeg's defaults turn RGB into YCbCr with
// chroma halved both ways. jpeg_std_error ends the process on a fatal error, so there is no
// failure result to check.
Bytes MakeJpeg(int w, int h, const std::vector<uint8_t>& rgb) {
  jpeg_compress_struct c;
  jpeg_error_mgr err;
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  unsigned char* mem = nullptr;
  unsigned long size = 0;
  // With a null pointer and a size of 0, libjpeg allocates the output itself and replaces it as
  // the file grows. The block belongs to the caller afterwards.
  jpeg_mem_dest(&c, &mem, &size);
  c.image_width = (JDIMENSION)w;
  c.image_height = (JDIMENSION)h;
  c.input_components = 3;
  c.in_color_space = JCS_RGB;
  // The defaults depend on in_color_space, so it has to be set first; the quality comes later, or
  // the defaults would overwrite it.
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 90, TRUE);
  jpeg_start_compress(&c, TRUE);
  for (int y = 0; y < h; ++y) {
    // libjpeg takes non-const row pointers even though the compressor just reads them, hence the
    // cast.
    JSAMPROW row = const_cast<JSAMPROW>(&rgb[(size_t)y * w * 3]);
    jpeg_write_scanlines(&c, &row, 1);
  }
  jpeg_finish_compress(&c);
  // mem and size are final once jpeg_finish_compress has flushed the last bytes, so the copy
  // cannot be taken earlier.
  Bytes out(mem, mem + size);
  jpeg_destroy_compress(&c);
  // Destroying the compressor does not release the memory destination's block.
  free(mem);
  return out;
}

// libjpeg's luma of a picture.
std::vector<uint8_t> JpegLuma(const Bytes& data) {
  jpeg_decompress_struct d;
  jpeg_error_mgr err;
  d.err = jpeg_std_error(&err);
  jpeg_create_decompress(&d);
  jpeg_mem_src(&d, data.data(), (unsigned long)data.size());
  jpeg_read_header(&d, TRUE);
  // jpeg_read_header fills in a default output colour space, so the choice must follow it and
  // precede jpeg_start_decompress. Asking for YCbCr skips the conversion to RGB, and the first
  // byte of each triple is then the decoded luma itself.
  d.out_color_space = JCS_YCbCr;
  jpeg_start_decompress(&d);
  const size_t w = d.output_width;
  std::vector<uint8_t> row(w * 3), luma;
  // jpeg_read_scanlines advances output_scanline, which ends the loop. The result has width *
  // height bytes without row padding, so the tests index it as y * W + x.
  while (d.output_scanline < d.output_height) {
    JSAMPROW r = row.data();
    jpeg_read_scanlines(&d, &r, 1);
    for (size_t x = 0; x < w; ++x) luma.push_back(row[x * 3]);
  }
  jpeg_finish_decompress(&d);
  jpeg_destroy_decompress(&d);
  return luma;
}

Bytes MakePng(int w, int h, const std::vector<uint8_t>& rgb) {
  png_image img;
  std::memset(&img, 0, sizeof img);
  img.version = PNG_IMAGE_VERSION;
  img.width = (png_uint_32)w;
  img.height = (png_uint_32)h;
  img.format = PNG_FORMAT_RGB;
  png_alloc_size_t size = 0;
  // A null destination makes libpng report the size it needs without storing anything. The second
  // call writes into a block of that size, and a row stride of 0 means tightly packed rows.
  png_image_write_to_memory(&img, nullptr, &size, 0, rgb.data(), 0, nullptr);
  Bytes out(size);
  png_image_write_to_memory(&img, out.data(), &size, 0, rgb.data(), 0, nullptr);
  // The second call sets size to the bytes really written, and the vector is trimmed to it so that
  // no tail follows the PNG data.
  out.resize(size);
  return out;
}

// libpng's reading of a PNG as 8-bit RGB.
std::vector<uint8_t> PngRgb(const Bytes& file) {
  png_image img;
  std::memset(&img, 0, sizeof img);
  img.version = PNG_IMAGE_VERSION;
  png_image_begin_read_from_memory(&img, file.data(), file.size());
  // Beginning the read sets the format to the file's own. It is replaced before PNG_IMAGE_SIZE is
  // evaluated, since both that size and the conversion done by png_image_finish_read depend on it.
  img.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(img));
  png_image_finish_read(&img, nullptr, rgb.data(), 0, nullptr);
  return rgb;
}

// Polls with a sleep of 5 between checks, which gives the component's task time to run; the
// default limit allows 4000 / 5 = 800 sleeps. It returns the same way whether the condition came
// true or time ran out, so callers check the outcome themselves.
void WaitUntil(const std::function<bool()>& done, int ms = 4000) {
  for (int t = 0; t < ms && !done(); t += 5) KnSleep(5);
}

// Drives one decoder component in a fixed order: Make, then the formats, Run, any number of Decode
// calls and End. The address of log is handed to the core as callback data, so the object must
// stay where it is until End has freed the handle. There is no destructor to do that work.
struct Decoder {
  CallbackLog log;
  OMX_HANDLETYPE h = nullptr;
  OMX_BUFFERHEADERTYPE* in = nullptr;
  OMX_BUFFERHEADERTYPE* out = nullptr;

  void Make() {
    TASK_ASSERT(ASSERT_EQ(
        OMX_ErrorNone,
        OMX_GetHandle(&h, const_cast<char*>("OMX.zoze.image_decoder"), &log, log.Callbacks())));
  }
  // Returns the error instead of expecting success, because some tests want the refusal.
  OMX_ERRORTYPE InputFormat(OMX_IMAGE_CODINGTYPE coding) {
    OMX_IMAGE_PARAM_PORTFORMATTYPE f = {sizeof f, {}, 0, 0, coding, OMX_COLOR_FormatUnused};
    return OMX_SetParameter(h, OMX_IndexParamImagePortFormat, &f);
  }
  OMX_PARAM_PORTDEFINITIONTYPE Port(OMX_U32 index) {
    OMX_PARAM_PORTDEFINITIONTYPE def = {};
    def.nSize = sizeof def;
    def.nPortIndex = index;
    EXPECT_EQ(OMX_ErrorNone, OMX_GetParameter(h, OMX_IndexParamPortDefinition, &def));
    return def;
  }
  // The output picture: size, stride and colour format.
  void Output(OMX_U32 w, OMX_U32 hgt, OMX_S32 stride, OMX_COLOR_FORMATTYPE colour) {
    // The definition is read, changed and written back, so the fields not touched here keep the
    // component's values. The colour format travels separately, through the port format parameter.
    OMX_PARAM_PORTDEFINITIONTYPE def = Port(1);
    def.format.image.nFrameWidth = w;
    def.format.image.nFrameHeight = hgt;
    def.format.image.nStride = stride;
    EXPECT_EQ(OMX_ErrorNone, OMX_SetParameter(h, OMX_IndexParamPortDefinition, &def));
    OMX_IMAGE_PARAM_PORTFORMATTYPE f = {sizeof f, {}, 1, 0, OMX_IMAGE_CodingUnused, colour};
    EXPECT_EQ(OMX_ErrorNone, OMX_SetParameter(h, OMX_IndexParamImagePortFormat, &f));
  }
  void Run(OMX_U32 outSize) {
    OMX_PARAM_PORTDEFINITIONTYPE def = Port(1);
    // The buffer size belongs to the port definition and is set while the component is still
    // Loaded, ahead of the allocation with the same size.
    def.nBufferSize = outSize;
    EXPECT_EQ(OMX_ErrorNone, OMX_SetParameter(h, OMX_IndexParamPortDefinition, &def));
    // Under OpenMAX the move from Loaded to Idle completes when the enabled ports have their
    // buffers. The command is therefore sent first and the two allocations follow, and Executing
    // can be asked for after them.
    ASSERT_EQ(OMX_ErrorNone, OMX_SendCommand(h, OMX_CommandStateSet, OMX_StateIdle, nullptr));
    ASSERT_EQ(OMX_ErrorNone,
              OMX_AllocateBuffer(h, &in, 0, nullptr, SVX_IMAGE_DECODER_INPUT_BUFFER));
    ASSERT_EQ(OMX_ErrorNone, OMX_AllocateBuffer(h, &out, 1, nullptr, outSize));
    ASSERT_EQ(OMX_ErrorNone, OMX_SendCommand(h, OMX_CommandStateSet, OMX_StateExecuting, nullptr));
    log.Label(in, "in");
    log.Label(out, "out");
  }
  // Sends one picture and waits for both buffers.
  void Decode(const Bytes& picture) {
    // The counts are taken before either buffer is sent, since a callback may arrive before the
    // wait begins.
    const size_t e = log.emptied.size(), f = log.filled.size();
    // The picture must fit in SVX_IMAGE_DECODER_INPUT_BUFFER bytes, the size Run allocated for the
    // input.
    std::memcpy(in->pBuffer, picture.data(), picture.size());
    in->nOffset = 0;
    in->nFilledLen = OMX_U32(picture.size());
    // The output buffer is queued ahead of the picture, so there is a place to write to when the
    // picture arrives.
    EXPECT_EQ(OMX_ErrorNone, OMX_FillThisBuffer(h, out));
    EXPECT_EQ(OMX_ErrorNone, OMX_EmptyThisBuffer(h, in));
    WaitUntil([&] { return log.emptied.size() > e && log.filled.size() > f; });
    // Exactly one return of each buffer is expected: a timeout leaves a count short and a buffer
    // returned twice makes it too high.
    EXPECT_EQ(e + 1, log.emptied.size());
    EXPECT_EQ(f + 1, log.filled.size());
  }
  void End() {
    // The mirror image of Run: the move to Loaded completes as the buffers are freed, so the
    // command goes out before the frees, and the handle goes last. A buffer is null if Run stopped
    // before allocating it.
    OMX_SendCommand(h, OMX_CommandStateSet, OMX_StateIdle, nullptr);
    OMX_SendCommand(h, OMX_CommandStateSet, OMX_StateLoaded, nullptr);
    if (in != nullptr) OMX_FreeBuffer(h, 0, in);
    if (out != nullptr) OMX_FreeBuffer(h, 1, out);
    EXPECT_EQ(OMX_ErrorNone, OMX_FreeHandle(h));
  }
};

TEST(ImageDecoder, JpegDecodesToTheOutputPortsSizeWithLibjpegsLuma) {
  const int W = 640, H = 480;
  const Bytes jpeg = MakeJpeg(W, H, Gradient(W, H));
  const std::vector<uint8_t> luma = JpegLuma(jpeg);
  RunInKernel([&] {
    gluetest::BootWithRamVolumes();
    ASSERT_EQ(OMX_ErrorNone, OMX_Init());
    // Taken after OMX_Init and compared before OMX_Deinit, so what the core itself holds is not
    // mistaken for a leak of the decoders made in the loop.
    const KitCounts before = KitCountsNow();
    // filled is the length the component should report: 640 * 480 * 3 / 2 = 460800 for YUV 4:2:0,
    // and 1280 * 480 = 614400 for RGB565. stride is in bytes.
    struct Case {
      OMX_COLOR_FORMATTYPE colour;
      OMX_S32 stride;
      OMX_U32 filled;
    };
    // The JPEG module writes YUV whatever the output format, so the RGB565
    // case needs a buffer of the YUV size at that stride.
    for (const Case& c : {Case{OMX_COLOR_FormatYUV420Planar, 640, 460800},
                          Case{OMX_COLOR_FormatYUV420SemiPlanar, 640, 460800},
                          Case{OMX_COLOR_Format16bitRGB565, 1280, 614400}}) {
      Decoder d;
      d.Make();
      EXPECT_EQ(0, std::strcmp("YUV420", d.Port(1).format.image.cMIMEType));
      d.Output(W, H, c.stride, c.colour);
      // At stride 1280 this allocates 1280 * 480 * 3 / 2 = 921600 bytes, more than the 614400
      // reported as filled.
      TASK_ASSERT(d.Run(OMX_U32(c.stride) * H * 3 / 2));
      d.Decode(jpeg);
      EXPECT_EQ(c.filled, d.out->nFilledLen) << c.colour;
      EXPECT_EQ(0u, d.out->nOffset);
      // Output rows start every stride bytes while the reference rows start every W bytes. At
      // stride 1280 the first 640 bytes of each row are compared. A difference of up to 3 is
      // accepted because two JPEG decoders may round differently.
      for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
          TASK_ASSERT(ASSERT_NEAR(d.out->pBuffer[y * c.stride + x], luma[y * W + x], 3)
                      << x << "," << y);
      d.End();
    }
    ExpectNoLeaks(before);
    OMX_Deinit();
  });
}

TEST(ImageDecoder, PngDecodesToRgb565AsLibpngReadsIt) {
  const int W = 24, H = 10;
  const Bytes png = MakePng(W, H, Gradient(W, H));
  const std::vector<uint8_t> rgb = PngRgb(png);
  RunInKernel([&] {
    gluetest::BootWithRamVolumes();
    ASSERT_EQ(OMX_ErrorNone, OMX_Init());
    Decoder d;
    d.Make();
    // Selecting PNG comes before the output settings and Run, as the input format is refused once
    // the component has left Loaded.
    EXPECT_EQ(OMX_ErrorNone, d.InputFormat(OMX_IMAGE_CodingPNG));
    EXPECT_EQ(0, std::strcmp("PNG", d.Port(0).format.image.cMIMEType));
    // RGB565 takes two bytes a pixel, so the stride is 48 bytes and the whole picture 480.
    d.Output(W, H, W * 2, OMX_COLOR_Format16bitRGB565);
    TASK_ASSERT(d.Run(W * H * 2));
    d.Decode(png);
    // A fatal check, because the loop below reads this many bytes as pixels.
    ASSERT_EQ(OMX_U32(W * H * 2), d.out->nFilledLen);
    const uint16_t* px = reinterpret_cast<const uint16_t*>(d.out->pBuffer);
    for (int i = 0; i < W * H; ++i) {
      const uint8_t* s = &rgb[size_t(i) * 3];
      // The low bits are cut off, not rounded, and red lands in the top five bits. The top right
      // pixel is (255, 0, 23), which packs to 31 << 11 | 0 << 5 | 2 = 0xF802. PNG is lossless, so
      // the match has to be exact.
      EXPECT_EQ(uint16_t((s[0] >> 3) << 11 | (s[1] >> 2) << 5 | s[2] >> 3), px[i]) << i;
    }
    d.End();
    OMX_Deinit();
  });
}

TEST(ImageDecoder, DamagedOrRefusedPicturesReturnBothBuffersAndTheComponentRunsOn) {
  const int W = 64, H = 48;
  const Bytes jpeg = MakeJpeg(W, H, Gradient(W, H));
  // Keeps the header and the start of the data, then pads with zeros: a file of 3000 bytes would
  // become 1000 real bytes and 500 zeros. It starts like a JPEG but fails further in.
  Bytes damaged(jpeg.begin(), jpeg.begin() + long(jpeg.size() / 3));
  damaged.resize(jpeg.size() / 2, 0x00);
  RunInKernel([&] {
    gluetest::BootWithRamVolumes();
    ASSERT_EQ(OMX_ErrorNone, OMX_Init());
    Decoder d;
    d.Make();
    d.Output(W, H, W, OMX_COLOR_FormatYUV420Planar);
    TASK_ASSERT(d.Run(W * H * 3 / 2));
    d.Decode(damaged);
    EXPECT_EQ(0u, d.out->nFilledLen);
    d.Decode(Bytes(100, 0x5A));  // not a picture at all
    EXPECT_EQ(0u, d.out->nFilledLen);
    // The same component instance has failed twice by now, so a full 64 * 48 * 3 / 2 = 4608 bytes
    // shows that no state of the failures is left behind.
    d.Decode(jpeg);
    EXPECT_EQ(OMX_U32(W * H * 3 / 2), d.out->nFilledLen);
    d.End();

    // A PNG asked for YUV: the module refuses the output, both buffers
    // come back, the output empty.
    Decoder p;
    p.Make();
    EXPECT_EQ(OMX_ErrorNone, p.InputFormat(OMX_IMAGE_CodingPNG));
    // Both settings are accepted one by one; the combination is turned down when a picture is
    // decoded, which is why the check is on the filled length.
    p.Output(W, H, W, OMX_COLOR_FormatYUV420Planar);
    TASK_ASSERT(p.Run(W * H * 3 / 2));
    p.Decode(MakePng(W, H, Gradient(W, H)));
    EXPECT_EQ(0u, p.out->nFilledLen);
    p.End();

    // An output buffer smaller than what the module writes is not written
    // past: 64 x 40 is 3840 bytes, but the module's chroma follows 48 rows.
    Decoder s;
    s.Make();
    s.Output(W, 40, W, OMX_COLOR_FormatYUV420Planar);
    // Luma of 48 rows takes 3072 of the 3840 bytes and leaves 768, while the chroma of even 40
    // rows needs 64 * 40 / 2 = 1280. The expected result is an empty output, not a partly filled
    // one.
    TASK_ASSERT(s.Run(W * 40 * 3 / 2));
    s.Decode(jpeg);
    EXPECT_EQ(0u, s.out->nFilledLen);
    s.End();
    OMX_Deinit();
  });
}

TEST(ImageDecoder, FormatsRolesAndTables) {
  RunInKernel([&] {
    gluetest::BootWithRamVolumes();
    ASSERT_EQ(OMX_ErrorNone, OMX_Init());
    Decoder d;
    d.Make();
    // The format lists of both ports.
    OMX_IMAGE_PARAM_PORTFORMATTYPE f = {sizeof f, {}, 0, 0, OMX_IMAGE_CodingUnused, {}};
    std::vector<OMX_U32> codings, colours;
    // Walks the list by index until the component answers with an error, which marks its end.
    for (f.nIndex = 0; OMX_GetParameter(d.h, OMX_IndexParamImagePortFormat, &f) == OMX_ErrorNone;
         ++f.nIndex)
      codings.push_back(f.eCompressionFormat);
    // Compared as numbers and in order, so a reordered list fails just like a missing entry.
    EXPECT_EQ((std::vector<OMX_U32>{2, 6, 9, 7, 4}), codings);
    f.nPortIndex = 1;
    for (f.nIndex = 0; OMX_GetParameter(d.h, OMX_IndexParamImagePortFormat, &f) == OMX_ErrorNone;
         ++f.nIndex)
      colours.push_back(f.eColorFormat);
    EXPECT_EQ((std::vector<OMX_U32>{19, 21, 6, 16}), colours);
    // nIndex still stands past the end of the colour list here, yet the answer must be the port
    // error.
    f.nPortIndex = 2;
    EXPECT_EQ(OMX_ErrorBadPortIndex, OMX_GetParameter(d.h, OMX_IndexParamImagePortFormat, &f));
    EXPECT_EQ(OMX_ErrorUnsupportedSetting, d.InputFormat(OMX_IMAGE_CodingTIFF));
    f = {sizeof f, {}, 1, 0, OMX_IMAGE_CodingUnused, OMX_COLOR_FormatYUV420PackedPlanar};
    EXPECT_EQ(OMX_ErrorUnsupportedSetting,
              OMX_SetParameter(d.h, OMX_IndexParamImagePortFormat, &f));

    // Each input format names its MIME type; a role other than JPEG is
    // refused and keeps the format, the JPEG role returns to JPEG.
    struct Sel {
      OMX_IMAGE_CODINGTYPE coding;
      const char* mime;
    };
    // PNG appears twice on purpose: setting the format already in use has to succeed and leave the
    // port as it was.
    for (const Sel& s : {Sel{OMX_IMAGE_CodingGIF, "GIF"}, Sel{OMX_IMAGE_CodingBMP, "WBMP"},
                         Sel{OMX_IMAGE_CodingEXIF, "EXIF"}, Sel{OMX_IMAGE_CodingPNG, "PNG"},
                         Sel{OMX_IMAGE_CodingPNG, "PNG"}}) {
      EXPECT_EQ(OMX_ErrorNone, d.InputFormat(s.coding));
      EXPECT_EQ(s.coding, d.Port(0).format.image.eCompressionFormat);
      EXPECT_STREQ(s.mime, d.Port(0).format.image.cMIMEType);
    }
    // The current format is PNG at this point. The role names a format the decoder can read, but
    // as a role it is not accepted.
    OMX_PARAM_COMPONENTROLETYPE role = {sizeof role, {}, "image_decoder.png"};
    EXPECT_EQ(OMX_ErrorComponentNotFound,
              OMX_SetParameter(d.h, OMX_IndexParamStandardComponentRole, &role));
    EXPECT_EQ(OMX_IMAGE_CodingPNG, d.Port(0).format.image.eCompressionFormat);
    std::strcpy(reinterpret_cast<char*>(role.cRole), "image_decoder.jpeg");
    EXPECT_EQ(OMX_ErrorNone, OMX_SetParameter(d.h, OMX_IndexParamStandardComponentRole, &role));
    EXPECT_EQ(OMX_IMAGE_CodingJPEG, d.Port(0).format.image.eCompressionFormat);
    EXPECT_STREQ("JPEG", d.Port(0).format.image.cMIMEType);

    // The tables are kept and given back.
    OMX_IMAGE_PARAM_QUANTIZATIONTABLETYPE q = {};
    q.nSize = sizeof q;
    q.nQuantizationMatrix[5] = 77;
    EXPECT_EQ(OMX_ErrorNone, OMX_SetParameter(d.h, OMX_IndexParamQuantizationTable, &q));
    // Cleared before reading back, so the 77 can come from nowhere but the component's copy.
    q.nQuantizationMatrix[5] = 0;
    EXPECT_EQ(OMX_ErrorNone, OMX_GetParameter(d.h, OMX_IndexParamQuantizationTable, &q));
    EXPECT_EQ(77, q.nQuantizationMatrix[5]);
    OMX_IMAGE_PARAM_HUFFMANTTABLETYPE t = {};
    t.nSize = sizeof t;
    t.nPortIndex = 1;
    EXPECT_EQ(OMX_ErrorBadPortIndex, OMX_SetParameter(d.h, OMX_IndexParamHuffmanTable, &t));
    // Pins the layout of both structures: an added, dropped or resized field that changes the size
    // shows up here.
    EXPECT_EQ(288u, sizeof t);
    EXPECT_EQ(80u, sizeof q);
    // Parameters only change in Loaded.
    TASK_ASSERT(d.Run(0x1000));
    EXPECT_EQ(OMX_ErrorIncorrectStateOperation, d.InputFormat(OMX_IMAGE_CodingPNG));
    d.End();
    OMX_Deinit();
  });
}

// The users of a codec module: an open answers 1 and a close the new count,
// so one of each gives the count as it was.
int ModuleUsers(const img_dec_func_table_t* module) {
  // With one user already present, the open raises the count to 2 and the close brings it back to
  // 1 and returns that 1.
  module->module_open(nullptr, nullptr, nullptr);
  return module->module_close();
}

// Each input format has its module: a change finishes the old one and
// initialises the new, the same format again changes nothing, and the
// private de-initialisation finishes the module in use.
TEST(ImageDecoder, ModulesFollowTheInputFormatAndTheDeInitFinishesThem) {
  RunInKernel([&] {
    gluetest::BootWithRamVolumes();
    ASSERT_EQ(OMX_ErrorNone, OMX_Init());
    const img_dec_func_table_t* jpeg = get_img_dec_func_table();
    const img_dec_func_table_t* png = get_img_png_dec_func_table();
    // Later checks are relative to these counts, so users that existed before the test do not
    // disturb it.
    const int jpegBefore = ModuleUsers(jpeg), pngBefore = ModuleUsers(png);
    Decoder d;
    d.Make();
    // The component holds the JPEG module from its creation, before any format has been set.
    EXPECT_EQ(jpegBefore + 1, ModuleUsers(jpeg));
    EXPECT_EQ(OMX_ErrorNone, d.InputFormat(OMX_IMAGE_CodingPNG));
    EXPECT_EQ(jpegBefore, ModuleUsers(jpeg));
    EXPECT_EQ(pngBefore + 1, ModuleUsers(png));
    // The first pass changes PNG to JPEG, the second sets JPEG again; a second open without a
    // close would show as jpegBefore + 2.
    for (int k = 0; k < 2; ++k) {
      EXPECT_EQ(OMX_ErrorNone, d.InputFormat(OMX_IMAGE_CodingJPEG));
      EXPECT_EQ(jpegBefore + 1, ModuleUsers(jpeg)) << k;
      EXPECT_EQ(pngBefore, ModuleUsers(png)) << k;
    }
    EXPECT_EQ(OMX_ErrorNone, SVXImageDecoderPrivateDeInit(d.h));
    EXPECT_EQ(jpegBefore, ModuleUsers(jpeg));
    // Freeing the handle after the private de-initialisation must not finish the module a second
    // time, or the count would drop below jpegBefore.
    EXPECT_EQ(OMX_ErrorNone, OMX_FreeHandle(d.h));
    EXPECT_EQ(jpegBefore, ModuleUsers(jpeg));
    OMX_Deinit();
  });
}

// Drives one reader component, which has a single port, number 0. Make sets the URI, after which
// Props works without Run; Read needs Run first. As with Decoder, log must stay in place until
// End.
struct Reader {
  CallbackLog log;
  OMX_HANDLETYPE h = nullptr;
  OMX_BUFFERHEADERTYPE* b = nullptr;

  void Make(const char* uri) {
    TASK_ASSERT(ASSERT_EQ(
        OMX_ErrorNone,
        OMX_GetHandle(&h, const_cast<char*>("OMX.zoze.image_reader"), &log, log.Callbacks())));
    OMX_PARAM_CONTENTURITYPE u = {};
    u.nSize = sizeof u;
    std::strcpy(reinterpret_cast<char*>(u.contentURI), uri);
    EXPECT_EQ(OMX_ErrorNone, OMX_SetParameter(h, OMX_IndexParamContentURI, &u));
  }
  // The structure starts zeroed, so values from an earlier query cannot pass for an answer.
  OMX_FILE_PROPERTYTYPE Props() {
    OMX_FILE_PROPERTYTYPE props = {};
    EXPECT_EQ(OMX_ErrorNone, OMX_GetParameter(h, OMX_IndexGetFileProperty, &props));
    return props;
  }
  void Run(OMX_U32 size) {
    OMX_PARAM_PORTDEFINITIONTYPE def = {};
    def.nSize = sizeof def;
    OMX_GetParameter(h, OMX_IndexParamPortDefinition, &def);
    def.nBufferSize = size;
    EXPECT_EQ(OMX_ErrorNone, OMX_SetParameter(h, OMX_IndexParamPortDefinition, &def));
    ASSERT_EQ(OMX_ErrorNone, OMX_SendCommand(h, OMX_CommandStateSet, OMX_StateIdle, nullptr));
    ASSERT_EQ(OMX_ErrorNone, OMX_AllocateBuffer(h, &b, 0, nullptr, size));
    ASSERT_EQ(OMX_ErrorNone, OMX_SendCommand(h, OMX_CommandStateSet, OMX_StateExecuting, nullptr));
  }
  // The filled length is cleared first, so an untouched header reads as empty. The result is a
  // copy, which stays valid when the next Read reuses the buffer.
  Bytes Read() {
    const size_t n = log.filled.size();
    b->nFilledLen = 0;
    EXPECT_EQ(OMX_ErrorNone, OMX_FillThisBuffer(h, b));
    WaitUntil([&] { return log.filled.size() > n; });
    EXPECT_EQ(0u, b->nOffset);
    return Bytes(b->pBuffer, b->pBuffer + b->nFilledLen);
  }
  void End() {
    OMX_SendCommand(h, OMX_CommandStateSet, OMX_StateIdle, nullptr);
    OMX_SendCommand(h, OMX_CommandStateSet, OMX_StateLoaded, nullptr);
    // Null when Run was not called, as in the property test.
    if (b != nullptr) OMX_FreeBuffer(h, 0, b);
    EXPECT_EQ(OMX_ErrorNone, OMX_FreeHandle(h));
  }
};

TEST(ImageReader, FilePropertiesThroughTheCodecOfTheNamesEnding) {
  const Bytes png = MakePng(30, 20, Gradient(30, 20));
  const Bytes jpeg = MakeJpeg(48, 32, Gradient(48, 32));
  RunInKernel([&] {
    gluetest::BootWithRamVolumes();
    ASSERT_EQ(OMX_ErrorNone, OMX_Init());
    ASSERT_TRUE(gluetest::WriteBytes("/Media/a.png", png));
    // The same bytes as a.png under a name without a dot, so the name alone accounts for the
    // different result.
    ASSERT_TRUE(gluetest::WriteBytes("/Media/apng", png));
    ASSERT_TRUE(gluetest::WriteBytes("/Media/b.JPG", jpeg));
    struct Case {
      const char* uri;
      OMX_U32 w, h;
    };
    // A name without a dot keeps the JPEG codec, which does not read a PNG.
    for (const Case& c :
         {Case{"/Media/a.png", 30, 20}, Case{"/Media/apng", 0, 0}, Case{"/Media/b.JPG", 48, 32}}) {
      Reader r;
      r.Make(c.uri);
      const OMX_FILE_PROPERTYTYPE props = r.Props();
      EXPECT_EQ(OMX_IMAGE_FILE, props.propertyIndex) << c.uri;
      EXPECT_EQ(c.w, props.props.imageProps.width) << c.uri;
      EXPECT_EQ(c.h, props.props.imageProps.height) << c.uri;
      EXPECT_EQ(0, props.props.imageProps.exif_info.tag_DateTime[0]);  // no EXIF block
      r.End();
    }
    // With an empty URI the query still succeeds, and the kind of file is reported as unknown.
    Reader none;
    none.Make("");
    OMX_FILE_PROPERTYTYPE props = {};
    EXPECT_EQ(OMX_ErrorNone, OMX_GetParameter(none.h, OMX_IndexGetFileProperty, &props));
    EXPECT_EQ(OMX_UNKNO_FILE, props.propertyIndex);
    OMX_IMAGE_PARAM_PORTFORMATTYPE f = {sizeof f, {}, 0, 0, OMX_IMAGE_CodingTIFF, {}};
    EXPECT_EQ(OMX_ErrorUnsupportedSetting,
              OMX_SetParameter(none.h, OMX_IndexParamImagePortFormat, &f));
    f.eCompressionFormat = OMX_IMAGE_CodingPNG;
    EXPECT_EQ(OMX_ErrorNone, OMX_SetParameter(none.h, OMX_IndexParamImagePortFormat, &f));
    // Index 5 lies past the end of the reader's format list, which is answered with the
    // end-of-list error.
    f.nIndex = 5;
    EXPECT_EQ(OMX_ErrorNoMore, OMX_GetParameter(none.h, OMX_IndexParamImagePortFormat, &f));
    none.End();
    OMX_Deinit();
  });
}

TEST(ImageReader, EachBufferHoldsTheFileFromItsStartAndFeedsTheDecoder) {
  const int W = 96, H = 64;
  const Bytes jpeg = MakeJpeg(W, H, Gradient(W, H));
  const std::vector<uint8_t> luma = JpegLuma(jpeg);
  RunInKernel([&] {
    gluetest::BootWithRamVolumes();
    ASSERT_EQ(OMX_ErrorNone, OMX_Init());
    ASSERT_TRUE(gluetest::WriteBytes("/Media/p.jpg", jpeg));
    // A buffer smaller than the file holds its first bytes, every time.
    Reader cut;
    cut.Make("/Media/p.jpg");
    TASK_ASSERT(cut.Run(100));
    // Two reads in a row must give the same 100 bytes; a reader that continued from its last
    // position would return bytes 100 to 199 the second time.
    EXPECT_EQ(Bytes(jpeg.begin(), jpeg.begin() + 100), cut.Read());
    EXPECT_EQ(Bytes(jpeg.begin(), jpeg.begin() + 100), cut.Read());
    cut.End();

    Reader r;
    r.Make("/Media/p.jpg");
    TASK_ASSERT(r.Run(SVX_IMAGE_READER_BUFFER));
    // The copy lets the decoder work on the data while the reader is still Executing, so both
    // components are alive at once.
    const Bytes coded = r.Read();
    EXPECT_EQ(jpeg, coded);
    Decoder d;
    d.Make();
    d.Output(W, H, W, OMX_COLOR_FormatYUV420Planar);
    TASK_ASSERT(d.Run(W * H * 3 / 2));
    d.Decode(coded);
    ASSERT_EQ(OMX_U32(W * H * 3 / 2), d.out->nFilledLen);
    // The stride equals the width here, so one index runs through the output's luma and the
    // reference alike.
    for (int i = 0; i < W * H; ++i) TASK_ASSERT(ASSERT_NEAR(d.out->pBuffer[i], luma[i], 3) << i);
    d.End();
    r.End();

    // A file that cannot be opened fills nothing; the buffer comes back.
    Reader gone;
    // Setting the URI of a missing file succeeds, as Make expects; the failure appears at the
    // first Read, as a returned buffer with no bytes.
    gone.Make("/Media/none.jpg");
    TASK_ASSERT(gone.Run(64));
    EXPECT_EQ(Bytes{}, gone.Read());
    gone.End();
    OMX_Deinit();
  });
}

}  // namespace
}  // namespace imgdectest
