// Tests of the image encoder component through the OpenMAX core: planar
// and interleaved YUV pictures coded to JPEG data that libjpeg reads back
// at the port's size with the picture's luma; the Q factor's levels; an
// EXIF list serving one picture only; the refusals (role, formats, state,
// ports) and a picture too large for its output buffer, which returns the
// input, keeps the output and leaves the component running.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "BoardGlueTestSupport.h"
#include "Harness.h"
#include "MediaTest.h"
#include "OMX_ExifZV.h"
#include "OMX_OSAL.h"
#include "SVXImageEncoder.h"
#include "kernel/Kernel.h"
// libjpeg's INT32 is the platform's own (SysTypes.h).
#define XMD_H
#include <jpeglib.h>

namespace imgenctest {
namespace {

using Bytes = std::vector<uint8_t>;

// Both sides are multiples of 16, so the picture divides into whole JPEG blocks even with halved
// chroma. A planar picture takes 4608 bytes and an interleaved one 6144.
constexpr int W = 64, H = 48;

// Runs from 16 at the top left to 16 + 126 + 94 = 236 at the bottom right, so it fits a byte
// without wrapping. A larger W or H could pass 255 and put an edge into the ramp. The gentle slope
// survives lossy coding well.
uint8_t LumaAt(int x, int y) { return uint8_t(16 + x * 2 + y * 2); }

// A picture of the colour format with the LumaAt luma and flat chroma.
Bytes Picture(OMX_COLOR_FORMATTYPE colour) {
  Bytes b;
  if (colour == OMX_COLOR_FormatYUV420Planar) {
    // The first 3072 bytes become luma below; the remaining 1536 stay at 128, which is neutral
    // chroma.
    b.assign(size_t(W) * H * 3 / 2, 128);
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) b[size_t(y) * W + x] = LumaAt(x, y);
    return b;
  }
  b.assign(size_t(W) * H * 2, 128);
  // Interleaved formats use two bytes a pixel, with luma in the even bytes for YCbYCr and in the
  // odd bytes for the other order. The luma of pixel (1, 0), which is 18, lands in byte 2 or byte
  // 3.
  const size_t luma = colour == OMX_COLOR_FormatYCbYCr ? 0 : 1;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) b[(size_t(y) * W + x) * 2 + luma] = LumaAt(x, y);
  return b;
}

// A JPEG as libjpeg reads it: luma holds width * height bytes, row after row with no padding.
struct Decoded {
  int width = 0, height = 0;
  Bytes luma;
};
// The data must be a readable JPEG, since libjpeg's standard error handler ends the process on a
// fatal error; the caller checks for output first.
Decoded ReadJpeg(const uint8_t* data, size_t size) {
  jpeg_decompress_struct d;
  jpeg_error_mgr err;
  d.err = jpeg_std_error(&err);
  jpeg_create_decompress(&d);
  jpeg_mem_src(&d, data, (unsigned long)size);
  jpeg_read_header(&d, TRUE);
  // Set after the header, which would otherwise choose the default, and before decompression
  // starts. Without a conversion to RGB, byte 0 of each triple is the stored luma.
  d.out_color_space = JCS_YCbCr;
  jpeg_start_decompress(&d);
  // output_width and output_height are valid once jpeg_start_decompress has run.
  Decoded out{int(d.output_width), int(d.output_height), {}};
  std::vector<uint8_t> row(d.output_width * 3);
  while (d.output_scanline < d.output_height) {
    JSAMPROW r = row.data();
    jpeg_read_scanlines(&d, &r, 1);
    for (size_t x = 0; x < d.output_width; ++x) out.luma.push_back(row[x * 3]);
  }
  jpeg_finish_decompress(&d);
  jpeg_destroy_decompress(&d);
  return out;
}

bool Contains(const OMX_BUFFERHEADERTYPE* b, const std::string& text) {
  // Built with an explicit length, because JPEG data contains zero bytes that would end a plain C
  // string early.
  const std::string data(reinterpret_cast<const char*>(b->pBuffer), b->nFilledLen);
  return data.find(text) != std::string::npos;
}

// Sleeps between checks so the component's task can run, and gives up silently at the limit; the
// expectations after each call detect a timeout.
void WaitUntil(const std::function<bool()>& done, int ms = 4000) {
  for (int t = 0; t < ms && !done(); t += 5) KnSleep(5);
}

// Builds one list item in front of next, so nested calls create the tail first. Item and text are
// separate OMX_OSAL_Malloc blocks. The test hands the finished list to the component and does not
// free it; the leak check at its end relies on the component doing so.
OMXEXIFFilePropertyListsItem_t* Node(OMX_U8 cat, const char* text,
                                     OMXEXIFFilePropertyListsItem_t* next) {
  auto* n = static_cast<OMXEXIFFilePropertyListsItem_t*>(
      OMX_OSAL_Malloc(sizeof(OMXEXIFFilePropertyListsItem_t)));
  const size_t len = std::strlen(text) + 1;
  n->fFilePropertyData = static_cast<char*>(OMX_OSAL_Malloc(OMX_U32(len)));
  std::memcpy(n->fFilePropertyData, text, len);
  n->fFilePropertyCat = cat;
  n->fNext = next;
  return n;
}

// Drives one encoder component: Make, then settings such as QFactor, Run, Encode as often as
// needed, and End. The core keeps the address of log for its callbacks, so the object must not
// move or go away before End.
struct Encoder {
  CallbackLog log;
  OMX_HANDLETYPE h = nullptr;
  OMX_BUFFERHEADERTYPE* in = nullptr;
  OMX_BUFFERHEADERTYPE* out = nullptr;

  void Make() {
    TASK_ASSERT(ASSERT_EQ(
        OMX_ErrorNone,
        OMX_GetHandle(&h, const_cast<char*>("OMX.zoze.image_encoder"), &log, log.Callbacks())));
  }
  OMX_PARAM_PORTDEFINITIONTYPE Port(OMX_U32 index) {
    OMX_PARAM_PORTDEFINITIONTYPE def = {};
    def.nSize = sizeof def;
    def.nPortIndex = index;
    EXPECT_EQ(OMX_ErrorNone, OMX_GetParameter(h, OMX_IndexParamPortDefinition, &def));
    return def;
  }
  OMX_ERRORTYPE Colour(OMX_COLOR_FORMATTYPE colour) {
    OMX_IMAGE_PARAM_PORTFORMATTYPE f = {sizeof f, {}, 0, 0, OMX_IMAGE_CodingUnused, colour};
    return OMX_SetParameter(h, OMX_IndexParamImagePortFormat, &f);
  }
  // The Q factor belongs to the JPEG side, port 1, and has to be set before Run, as it is refused
  // in Executing.
  OMX_ERRORTYPE QFactor(OMX_U32 q) {
    OMX_IMAGE_PARAM_QFACTORTYPE r = {sizeof r, {}, 1, q};
    return OMX_SetParameter(h, OMX_IndexParamQFactor, &r);
  }
  void Run(OMX_COLOR_FORMATTYPE colour, OMX_U32 outSize) {
    // The colour is set before the port definition is read, so the definition written back below
    // already carries it and does not restore the old one.
    EXPECT_EQ(OMX_ErrorNone, Colour(colour));
    OMX_PARAM_PORTDEFINITIONTYPE def = Port(0);
    def.format.image.nFrameWidth = W;
    def.format.image.nFrameHeight = H;
    // 6144 bytes hold either layout: interleaved pictures fill the buffer and planar ones use 4608
    // of it.
    def.nBufferSize = W * H * 2;
    EXPECT_EQ(OMX_ErrorNone, OMX_SetParameter(h, OMX_IndexParamPortDefinition, &def));
    def = Port(1);
    def.nBufferSize = outSize;
    EXPECT_EQ(OMX_ErrorNone, OMX_SetParameter(h, OMX_IndexParamPortDefinition, &def));
    // The Idle command precedes the allocations because that transition completes when the ports
    // have their buffers.
    ASSERT_EQ(OMX_ErrorNone, OMX_SendCommand(h, OMX_CommandStateSet, OMX_StateIdle, nullptr));
    ASSERT_EQ(OMX_ErrorNone, OMX_AllocateBuffer(h, &in, 0, nullptr, W * H * 2));
    ASSERT_EQ(OMX_ErrorNone, OMX_AllocateBuffer(h, &out, 1, nullptr, outSize));
    ASSERT_EQ(OMX_ErrorNone, OMX_SendCommand(h, OMX_CommandStateSet, OMX_StateExecuting, nullptr));
  }
  // Sends one picture and waits for both buffers.
  void Encode(const Bytes& picture) {
    // Noted before sending, so a callback that arrives at once is still counted.
    const size_t e = log.emptied.size(), f = log.filled.size();
    std::memcpy(in->pBuffer, picture.data(), picture.size());
    in->nOffset = 0;
    in->nFilledLen = OMX_U32(picture.size());
    EXPECT_EQ(OMX_ErrorNone, OMX_FillThisBuffer(h, out));
    EXPECT_EQ(OMX_ErrorNone, OMX_EmptyThisBuffer(h, in));
    WaitUntil([&] { return log.emptied.size() > e && log.filled.size() > f; });
    EXPECT_EQ(e + 1, log.emptied.size());
    EXPECT_EQ(f + 1, log.filled.size());
  }
  void End() {
    // Loaded is requested before the buffers are freed, since freeing them is what lets the
    // transition finish; the handle goes last.
    OMX_SendCommand(h, OMX_CommandStateSet, OMX_StateIdle, nullptr);
    OMX_SendCommand(h, OMX_CommandStateSet, OMX_StateLoaded, nullptr);
    if (in != nullptr) OMX_FreeBuffer(h, 0, in);
    if (out != nullptr) OMX_FreeBuffer(h, 1, out);
    EXPECT_EQ(OMX_ErrorNone, OMX_FreeHandle(h));
  }
};

TEST(ImageEncoder, YuvPicturesCodeToJpegThatLibjpegReadsBack) {
  RunInKernel([&] {
    gluetest::BootWithRamVolumes();
    ASSERT_EQ(OMX_ErrorNone, OMX_Init());
    const KitCounts before = KitCountsNow();
    struct Case {
      OMX_COLOR_FORMATTYPE colour;
      const char* mime;
    };
    for (const Case& c :
         {Case{OMX_COLOR_FormatYUV420Planar, "YUV420"}, Case{OMX_COLOR_FormatYCbYCr, "YUYV"},
          Case{OMX_COLOR_FormatCbYCrY, "UYVY"}}) {
      Encoder e;
      e.Make();
      EXPECT_EQ(0, std::strcmp("JPEG", e.Port(1).format.image.cMIMEType));
      TASK_ASSERT(e.Run(c.colour, SVX_IMAGE_ENCODER_OUTPUT_BUFFER));
      EXPECT_EQ(0, std::strcmp(c.mime, e.Port(0).format.image.cMIMEType)) << c.mime;
      e.Encode(Picture(c.colour));
      // A fatal check: the last byte is indexed by the filled length and ReadJpeg needs real data.
      ASSERT_GT(e.out->nFilledLen, 4u) << c.mime;
      EXPECT_EQ(0u, e.out->nOffset);
      EXPECT_EQ(0xFF, e.out->pBuffer[0]);
      EXPECT_EQ(0xD8, e.out->pBuffer[1]);
      // A JPEG file ends with the bytes FF D9, so a last byte of D9 shows that the filled length
      // stops at the end marker and not beyond it.
      EXPECT_EQ(0xD9, e.out->pBuffer[e.out->nFilledLen - 1]);
      const Decoded d = ReadJpeg(e.out->pBuffer, e.out->nFilledLen);
      EXPECT_EQ(W, d.width);
      EXPECT_EQ(H, d.height);
      // Keeps the largest luma error over the 3072 pixels, so a failure prints one telling number
      // instead of one line per pixel.
      int worst = 0;
      for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
          worst = std::max(worst, std::abs(int(d.luma[size_t(y) * W + x]) - LumaAt(x, y)));
      EXPECT_LE(worst, 24) << c.mime;
      e.End();
    }
    ExpectNoLeaks(before);
    OMX_Deinit();
  });
}

TEST(ImageEncoder, QFactorLevelsAndAnExifListForOnePicture) {
  RunInKernel([&] {
    gluetest::BootWithRamVolumes();
    ASSERT_EQ(OMX_ErrorNone, OMX_Init());
    const KitCounts before = KitCountsNow();
    // A higher Q factor gives a larger file; 100 and 95 are both level 9.
    std::vector<OMX_U32> sizes;
    // Each factor gets an encoder of its own, because the factor cannot change after Run. The
    // picture is the same each time, so differences in size come from the factor.
    for (OMX_U32 q : {15u, 75u, 95u, 100u}) {
      Encoder e;
      e.Make();
      EXPECT_EQ(OMX_ErrorNone, e.QFactor(q));
      TASK_ASSERT(e.Run(OMX_COLOR_FormatYUV420Planar, SVX_IMAGE_ENCODER_OUTPUT_BUFFER));
      e.Encode(Picture(OMX_COLOR_FormatYUV420Planar));
      sizes.push_back(e.out->nFilledLen);
      e.End();
    }
    EXPECT_LT(sizes[0], sizes[1]);
    EXPECT_LT(sizes[1], sizes[2]);
    EXPECT_EQ(sizes[2], sizes[3]);

    Encoder e;
    e.Make();
    OMX_IMAGE_PARAM_QFACTORTYPE q = {sizeof q, {}, 1, 0};
    EXPECT_EQ(OMX_ErrorNone, OMX_GetParameter(e.h, OMX_IndexParamQFactor, &q));
    // This encoder was given no factor, so 75 is the component's default.
    EXPECT_EQ(75u, q.nQFactor);
    auto* list = Node(OMX_EXIF_INFO_MAKE, "Zorvex", Node(OMX_EXIF_INFO_MODEL, "QX-9", nullptr));
    EXPECT_EQ(
        OMX_ErrorNone,
        OMX_SetParameter(e.h, static_cast<OMX_INDEXTYPE>(OMX_IndexSetEXIFFileProperty), list));
    // The fields are turned into global state as soon as the parameter is set, before any picture
    // is sent. Each one becomes a name=value item followed by a space, in list order.
    EXPECT_EQ(1u, exif_info);
    EXPECT_EQ(2u, exif_num);
    EXPECT_STREQ("IFD0.Make=Zorvex IFD0.Model=QX-9 ", exif_info_strings);
    TASK_ASSERT(e.Run(OMX_COLOR_FormatYUV420Planar, SVX_IMAGE_ENCODER_OUTPUT_BUFFER));
    e.Encode(Picture(OMX_COLOR_FormatYUV420Planar));
    EXPECT_TRUE(Contains(e.out, "Exif")) << "the first picture carries the fields";
    EXPECT_TRUE(Contains(e.out, "Zorvex"));
    EXPECT_TRUE(Contains(e.out, "QX-9"));
    // Encoding the picture consumed the list and reset the globals, which is what keeps the fields
    // out of the next one.
    EXPECT_EQ(0u, exif_info);
    EXPECT_EQ(0u, exif_num);
    e.Encode(Picture(OMX_COLOR_FormatYUV420Planar));
    EXPECT_FALSE(Contains(e.out, "Zorvex")) << "the second picture has none";
    EXPECT_EQ(OMX_U32(W), OMX_U32(ReadJpeg(e.out->pBuffer, e.out->nFilledLen).width));
    e.End();
    ExpectNoLeaks(before);
    OMX_Deinit();
  });
}

TEST(ImageEncoder, RefusalsAndAPictureTooLargeForItsBuffer) {
  RunInKernel([&] {
    gluetest::BootWithRamVolumes();
    ASSERT_EQ(OMX_ErrorNone, OMX_Init());
    Encoder e;
    e.Make();
    OMX_PARAM_COMPONENTROLETYPE role = {sizeof role, {}, {}};
    std::strcpy(reinterpret_cast<char*>(role.cRole), "image_decoder.jpeg");
    EXPECT_EQ(OMX_ErrorComponentNotFound,
              OMX_SetParameter(e.h, OMX_IndexParamStandardComponentRole, &role));
    std::strcpy(reinterpret_cast<char*>(role.cRole), "image_encoder.jpeg");
    EXPECT_EQ(OMX_ErrorNone, OMX_SetParameter(e.h, OMX_IndexParamStandardComponentRole, &role));
    EXPECT_EQ(OMX_ErrorUnsupportedSetting, e.Colour(OMX_COLOR_Format16bitRGB565));
    OMX_IMAGE_PARAM_PORTFORMATTYPE f = {
        sizeof f, {}, 1, 0, OMX_IMAGE_CodingPNG, OMX_COLOR_FormatUnused};
    EXPECT_EQ(OMX_ErrorUnsupportedSetting,
              OMX_SetParameter(e.h, OMX_IndexParamImagePortFormat, &f));
    // The format lists: three colours on port 0, JPEG alone on port 1.
    struct List {
      OMX_U32 port, index;
      OMX_ERRORTYPE err;
    };
    // Index 2 is the last colour of port 0 and index 3 is past it; on port 1 the list already ends
    // at index 1.
    for (const List& l :
         {List{0, 2, OMX_ErrorNone}, List{0, 3, OMX_ErrorNoMore}, List{1, 0, OMX_ErrorNone},
          List{1, 1, OMX_ErrorNoMore}, List{2, 0, OMX_ErrorBadPortIndex}}) {
      // Refilled for each case, since GetParameter writes its answer into the same structure.
      f = {sizeof f, {}, l.port, l.index, OMX_IMAGE_CodingUnused, OMX_COLOR_FormatUnused};
      EXPECT_EQ(l.err, OMX_GetParameter(e.h, OMX_IndexParamImagePortFormat, &f))
          << l.port << "/" << l.index;
    }
    OMX_PARAM_PORTDEFINITIONTYPE def = e.Port(0);
    EXPECT_EQ(SVX_IMAGE_ENCODER_INPUT_BUFFER, def.nBufferSize);
    def.nPortIndex = 2;
    // Called directly, because Port expects success.
    EXPECT_EQ(OMX_ErrorBadPortIndex, OMX_GetParameter(e.h, OMX_IndexParamPortDefinition, &def));
    EXPECT_EQ(OMX_ErrorBadParameter, OMX_SetParameter(e.h, OMX_IndexParamQFactor, nullptr));

    // 200 bytes hold no JPEG file: an error is reported, both buffers come
    // back, the output empty, and the component takes the next picture.
    TASK_ASSERT(e.Run(OMX_COLOR_FormatYUV420Planar, 200));
    EXPECT_EQ(OMX_ErrorIncorrectStateOperation, e.QFactor(50));
    e.Encode(Picture(OMX_COLOR_FormatYUV420Planar));
    bool reported = false;
    // Encode waits for the buffers, not for the error callback, so the report gets a wait of its
    // own. rfind with position 0 matches just at the start of a line.
    WaitUntil([&] {
      for (const std::string& line : e.log.Lines())
        if (line.rfind("Error(", 0) == 0) reported = true;
      return reported;
    });
    EXPECT_TRUE(reported);
    EXPECT_EQ(0u, e.out->nFilledLen);
    // The buffer is still too small, so the output is empty again; what counts is that Encode gets
    // both buffers back a second time.
    e.Encode(Picture(OMX_COLOR_FormatYUV420Planar));
    EXPECT_EQ(0u, e.out->nFilledLen);
    e.End();
    OMX_Deinit();
  });
}

}  // namespace
}  // namespace imgenctest
