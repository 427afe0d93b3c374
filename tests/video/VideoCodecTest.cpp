// Tests of the video decoder and encoder modules: clips made by ffmpeg are
// decoded frame by frame and compared with ffmpeg's own decode of the same
// clip; coded streams are decoded back by ffmpeg and compared with the
// source pictures; instance limits, the truncated input, the stream
// header in front of the first frame, the level codes and the refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "Harness.h"
#include "HostTools.h"
#include "OMX_OSAL.h"
#include "VideoClips.h"
#include "chipkit/ChipKit.h"
#include "chipkit/KitSerial.h"
#include "chipkit/KitTaskCtl.h"
#include "video_codec_module.h"

namespace {

using namespace videoclips;

// One row of the decode test. codec and format are handed to LoadClip, so codec must be a string
// AccessUnits knows how to cut; table is kept as a function and called inside the kernel run.
struct DecodeCase {
  const char* name;
  const char* codec;
  const char* format;
  const video_dec_func_table_t* (*table)();
};

}  // namespace

// Empty on purpose: it carries the parameter for TEST_P. The plain TESTs below that use the same
// name form a suite of their own, since gtest names the instantiated one Clips/VideoDecode.
class VideoDecode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(VideoDecode, FramesMatchTheReferenceDecode) {
  const DecodeCase c = GetParam();
  hosttools::TempDir dir("vdec");
  const Clip clip = LoadClip(dir, c.codec, c.format);
  const Bytes& ref = clip.reference;
  ASSERT_EQ(ref.size(), kPicture * kFrames);
  const std::vector<Bytes>& units = clip.units;
  // MPEG-4 clips have their stream headers as a unit apart, so they give one unit more than there
  // are pictures; hence a lower bound and not equality.
  ASSERT_GE(units.size(), size_t(kFrames));
  // A failed ASSERT_ in this lambda returns from the lambda, not from the test, and skips the
  // closing calls at its end.
  RunInKernel([&] {
    const video_dec_func_table_t* t = c.table();
    // Deblocking is tried with the MPEG-4 table alone; the other tables make one pass. Each pass
    // opens a new decoder and is held to the same reference bytes.
    for (int deblock = 0; deblock < (t == get_mpeg4_dec_func_table() ? 2 : 1); ++deblock) {
      SCOPED_TRACE(deblock ? "deblocking on" : "deblocking off");
      EXPECT_EQ(t->module_open(), 1);
      codec_status_t status = 9;
      void* d = t->dec_open(&status);
      ASSERT_NE(d, nullptr);
      ASSERT_EQ(status, CODEC_SUCCESS);
      if (deblock) {
        EXPECT_EQ(t->property(d, VDEC_PROP_DEBLOCKING, 1), 1);
      }
      // Counts pictures, not units: a unit without a picture leaves it alone, so it stays the
      // index into the reference even when a header unit comes first.
      int frame = 0;
      std::vector<const OMX_U8*> buffers;
      for (const Bytes& u : units) {
        OMX_U8* pic = nullptr;
        // key starts at 9, which is neither of the two values accepted below, so a call that
        // leaves it unset is noticed.
        OMX_U32 w = 0, h = 0, key = 9;
        const int used = t->dec_frame(d, u.data(), OMX_U32(u.size()), &pic, &w, &h, &key, &status);
        // The decoder must take the whole unit in one call, the header unit included; the loop
        // never offers a remainder again.
        EXPECT_EQ(used, int(u.size()));
        if (status == VCODEC_NO_PICTURE) {
          EXPECT_EQ(frame, 0) << "only the headers come without a picture";
          continue;
        }
        ASSERT_EQ(status, CODEC_SUCCESS) << "unit " << frame;
        ASSERT_EQ(w, OMX_U32(kW));
        ASSERT_EQ(h, OMX_U32(kH));
        // The clips have an intra picture every 5, so of the ten pictures 0 and 5 must be reported
        // as key frames.
        EXPECT_EQ(key, frame % 5 == 0 ? 1u : 0u) << "frame " << frame;
        // Must come before the comparison, which would otherwise read past the end of the
        // reference if the decoder gave an eleventh picture.
        ASSERT_LT(frame, kFrames);
        // Bit-exact comparison. One picture is 176 * 144 * 3 / 2 = 38016 bytes, so picture 3
        // starts at byte 114048 of the reference.
        EXPECT_EQ(0, std::memcmp(pic, ref.data() + kPicture * size_t(frame), kPicture))
            << "frame " << frame;
        // Keeps the address only, for the check on buffer use after the loop; the contents may
        // have been overwritten by then.
        buffers.push_back(pic);
        ++frame;
      }
      EXPECT_EQ(frame, kFrames);
      if (deblock && buffers.size() >= 3) {
        // The post-processor's two output buffers are used in turn.
        EXPECT_NE(buffers[0], buffers[1]);
        EXPECT_EQ(buffers[0], buffers[2]);
      }
      if (t == get_h264_dec_func_table()) {
        // At the end of the stream nothing is held back.
        OMX_U8* pic = nullptr;
        OMX_U32 w = 0, h = 0, key = 0;
        // Null data with length 0 is the end-of-stream call. Reordering was not switched on here,
        // so each picture has already come out with its own unit.
        t->dec_frame(d, nullptr, 0, &pic, &w, &h, &key, &status);
        EXPECT_EQ(status, VCODEC_NO_PICTURE);
      }
      t->dec_close(d, &status);
      EXPECT_EQ(status, CODEC_SUCCESS);
      EXPECT_EQ(t->module_close(), 0);
    }
  });
}

// The last argument makes the test names from the name field, so those strings must be unique and
// hold only letters, digits or underscores, as gtest demands.
INSTANTIATE_TEST_SUITE_P(
    Clips, VideoDecode,
    ::testing::Values(DecodeCase{"Mpeg4", "mpeg4", "m4v", get_mpeg4_dec_func_table},
                      DecodeCase{"H263", "h263", "h263", get_h263_dec_func_table},
                      DecodeCase{"H264", "libx264", "h264", get_h264_dec_func_table}),
    [](const auto& info) { return std::string(info.param.name); });

namespace {

// One row of the encode test. profile and level go to enc_open as they stand; hasHeader tells
// whether VENC_PROP_HEADER must report a length above zero.
struct EncodeCase {
  const char* name;
  const video_enc_func_table_t* (*table)();
  const char* format;  // ffmpeg's name of the elementary stream
  OMX_U32 profile, level;
  bool hasHeader;
};

}  // namespace

class VideoEncode : public ::testing::TestWithParam<EncodeCase> {};

// A stream coded by the module, header first, decodes with ffmpeg to
// pictures close to the source; intra frames follow the intra period.
TEST_P(VideoEncode, StreamDecodesBackToTheSource) {
  const EncodeCase c = GetParam();
  hosttools::TempDir dir("venc");
  const Bytes src = SourcePictures(dir);
  // The frames are handed over as offsets into this buffer, so a short source has to stop the test
  // before the encoder reads it.
  ASSERT_EQ(src.size(), kPicture * kFrames);
  Bytes stream;
  RunInKernel([&] {
    const video_enc_func_table_t* t = c.table();
    EXPECT_EQ(t->module_open(), 1);
    codec_status_t status = 9;
    OMX_U8* out = nullptr;
    const OMX_U32 outSize = 64 * 1024;
    // The fifth argument, 5, is the intra period the key check below relies on. The call also
    // hands back the address of the output buffer, which is asked for once and read after every
    // frame.
    void* e = t->enc_open(kW, kH, 384000, 15, 5, c.profile, c.level, 1, &out, outSize, &status);
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(status, CODEC_SUCCESS);
    ASSERT_NE(out, nullptr);
    // The output buffer has to start on a 32-byte boundary.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(out) % 32, 0u);
    // The container asks for the header first; the first frame still
    // carries it in front.
    venc_header_t header{0, nullptr};
    EXPECT_EQ(t->property(e, VENC_PROP_HEADER, &header), 1);
    // Tested both ways: a codec without a stream header must report length 0, not just leave the
    // header out of the stream.
    EXPECT_EQ(header.length > 0, c.hasHeader);
    EXPECT_EQ(t->property(e, 3, nullptr), 0);  // sent before every frame, does nothing
    for (int f = 0; f < kFrames; ++f) {
      // Both start at 99 so that the expected zeros can't come from the initial values.
      OMX_U32 head = 99, key = 99;
      const int n = t->enc_frame(e, src.data() + kPicture * size_t(f), &head, &key, &status);
      ASSERT_GT(n, 0) << "frame " << f;
      EXPECT_EQ(status, CODEC_SUCCESS);
      // head is the number of header bytes at the front of this frame's output. It equals the
      // header's length for frame 0 and is 0 afterwards; for H.263 it is 0 throughout.
      EXPECT_EQ(head, f == 0 ? header.length : 0u) << "frame " << f;
      // Without a header there is nothing to compare, and header.data may still be the null
      // pointer it was set to.
      if (f == 0 && header.length != 0) {
        EXPECT_EQ(0, std::memcmp(out, header.data, header.length));
      }
      EXPECT_EQ(key, f % 5 == 0 ? 1u : 0u) << "frame " << f;
      // Copied at once because the next enc_frame writes to the same buffer. n counts the header
      // bytes too, so frame 0 brings the header into the stream.
      stream.insert(stream.end(), out, out + n);
    }
    t->enc_close(e, &status);
    EXPECT_EQ(status, CODEC_SUCCESS);
    EXPECT_EQ(t->module_close(), 0);
  });
  // ffmpeg works on host files, so the stream is gathered in the kernel run and written out after
  // it.
  ASSERT_TRUE(hosttools::WriteHostFile(dir.Path("coded"), stream));
  const Bytes back = Ffmpeg(
      dir, {"-f", c.format, "-i", dir.Path("coded"), "-f", "rawvideo", "-pix_fmt", "yuv420p"},
      "back.yuv");
  ASSERT_EQ(back.size(), src.size());
  // Coding loses detail, so closeness is measured instead of equality. With 8-bit samples 28 dB
  // means a mean squared error of about 103, or roughly 10 grey levels; chroma is not measured.
  for (int f = 0; f < kFrames; ++f)
    EXPECT_GT(LumaPsnr(back.data() + kPicture * size_t(f), src.data() + kPicture * size_t(f)), 28.0)
        << "frame " << f;
}

INSTANTIATE_TEST_SUITE_P(Codecs, VideoEncode,
                         ::testing::Values(EncodeCase{"Mpeg4", get_mpeg4_enc_func_table, "m4v",
                                                      VENC_MPEG4_PROFILE_SIMPLE, 0x8, true},
                                           EncodeCase{"H263", get_h263_enc_func_table, "h263", 0,
                                                      0x4, false},
                                           EncodeCase{"H264", get_h264_enc_func_table, "h264",
                                                      VENC_AVC_PROFILE_BASELINE, 0x40, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The same picture in the four input layouts codes to the same bytes; a
// restarted intra period makes the next frame intra.
TEST(VideoEncode, InputLayoutsAndIntraRestart) {
  hosttools::TempDir dir("venc");
  const Bytes src = SourcePictures(dir);
  ASSERT_EQ(src.size(), kPicture * kFrames);
  // The layouts of the first two pictures; 4:2:2 repeats each chroma row.
  std::vector<Bytes> layouts(4);
  // The index into layouts is the value later given to VENC_PROP_INPUT_FORMAT: 0 is planar, 1 has
  // Cb and Cr interleaved, 2 is packed as Y Cb Y Cr and 3 as Cb Y Cr Y. Their order here must
  // match the module's numbering.
  for (int f = 0; f < 2; ++f) {
    const unsigned char* p = src.data() + kPicture * size_t(f);
    // For 176 x 144 the Cb plane starts 25344 bytes into the picture and the Cr plane, a quarter
    // of the luma in size, at 31680.
    const unsigned char* cb = p + kW * kH;
    const unsigned char* cr = cb + kW * kH / 4;
    layouts[0].insert(layouts[0].end(), p, p + kPicture);
    layouts[1].insert(layouts[1].end(), p, p + kW * kH);
    for (int i = 0; i < kW * kH / 4; ++i) {
      layouts[1].push_back(cb[i]);
      layouts[1].push_back(cr[i]);
    }
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; x += 2) {
        const unsigned char y0 = p[y * kW + x], y1 = p[y * kW + x + 1];
        // Two luma rows and two columns share one chroma sample. At x = 10, y = 3 the index is 1 *
        // 88 + 5 = 93, the same as for y = 2, which gives the repeated row.
        const unsigned char u = cb[(y / 2) * (kW / 2) + x / 2], v = cr[(y / 2) * (kW / 2) + x / 2];
        for (unsigned char b : {y0, u, y1, v}) layouts[2].push_back(b);
        for (unsigned char b : {u, y0, v, y1}) layouts[3].push_back(b);
      }
  }
  RunInKernel([&] {
    const video_enc_func_table_t* t = get_mpeg4_enc_func_table();
    t->module_open();
    std::vector<Bytes> coded(4);
    // Each layout gets a new encoder with equal settings, so nothing carried over from an earlier
    // run can make the streams differ.
    for (OMX_U32 format = 0; format < 4; ++format) {
      codec_status_t status = 9;
      OMX_U8* out = nullptr;
      void* e = t->enc_open(kW, kH, 256000, 15, 30, VENC_MPEG4_PROFILE_SIMPLE, 0x8, 0, &out, 65536,
                            &status);
      ASSERT_NE(e, nullptr);
      EXPECT_EQ(t->property(e, VENC_PROP_INPUT_FORMAT, &format), 1);
      // Each vector holds two pictures, so half of it is one: 38016 bytes in the 4:2:0 layouts and
      // 50688 in the 4:2:2 ones.
      const size_t size = layouts[format].size() / 2;
      for (int f = 0; f < 2; ++f) {
        // The intra period is 30, so the second frame would not be intra by itself; the restart
        // has to be asked for before that frame is coded.
        if (f == 1) {
          EXPECT_EQ(t->property(e, VENC_PROP_RESTART_INTRA, nullptr), 1);
        }
        OMX_U32 head = 0, key = 0;
        const int n =
            t->enc_frame(e, layouts[format].data() + size * size_t(f), &head, &key, &status);
        ASSERT_GT(n, 0);
        EXPECT_EQ(key, 1u) << "frame " << f;
        coded[format].insert(coded[format].end(), out, out + n);
      }
      t->enc_close(e, &status);
    }
    // Planar input is the yardstick. Equal bytes show that the unpacking loses nothing, as the
    // 4:2:2 layouts hold the same chroma merely doubled.
    for (int format = 1; format < 4; ++format)
      EXPECT_EQ(coded[format], coded[0]) << "layout " << format;
    // 4 is the first value past the layouts tried above. The property reports the refusal by
    // returning 0 instead of 1, and the encoder can still be closed normally.
    OMX_U32 bad = 4;
    codec_status_t status = 9;
    OMX_U8* out = nullptr;
    void* e = t->enc_open(kW, kH, 256000, 15, 30, VENC_MPEG4_PROFILE_SIMPLE, 0x8, 0, &out, 65536,
                          &status);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(t->property(e, VENC_PROP_INPUT_FORMAT, &bad), 0);
    t->enc_close(e, &status);
    t->module_close();
  });
}

// The level codes of the OpenMAX profiles and levels.
TEST(VideoEncode, LevelCodes) {
  // Calls the mapping functions directly, with no encoder open. The code depends on the profile as
  // well: level 0x20 gives 3 under MPEG-4 simple but 244 under advanced simple.
  struct Case {
    OMX_U32 (*map)(OMX_U32, OMX_U32);
    OMX_U32 profile, level, code;
  } cases[] = {
      {venc_mpeg4_level_code, VENC_MPEG4_PROFILE_SIMPLE, 0x1, 8},
      {venc_mpeg4_level_code, VENC_MPEG4_PROFILE_SIMPLE, 0x2, 9},
      {venc_mpeg4_level_code, VENC_MPEG4_PROFILE_SIMPLE, 0x80, 5},
      {venc_mpeg4_level_code, VENC_MPEG4_PROFILE_SIMPLE, 0x20, 3},
      {venc_mpeg4_level_code, VENC_MPEG4_PROFILE_ADVANCED_SIMPLE, 0x20, 244},
      {venc_mpeg4_level_code, VENC_MPEG4_PROFILE_ADVANCED_SIMPLE, 0x4, 3},
      {venc_mpeg4_level_code, 0x2, 0x1, 3},
      {venc_h263_level_code, 0, 0x1, 1001},
      {venc_h263_level_code, 0, 0x4, 1003},  // level 30 has no code of its own
      {venc_h263_level_code, 0, 0x80, 1007},
      {venc_h264_level_code, VENC_AVC_PROFILE_BASELINE, 0x2, 99},
      {venc_h264_level_code, VENC_AVC_PROFILE_BASELINE, 0x100, 30},
      {venc_h264_level_code, VENC_AVC_PROFILE_BASELINE, 0x200, 20},
      {venc_h264_level_code, 0x2, 0x1, 20},
  };
  // std::hex prints profile and level in the message the way the table writes them.
  for (const Case& c : cases)
    EXPECT_EQ(c.map(c.profile, c.level), c.code) << std::hex << c.profile << " " << c.level;
}

// Instance limits: a fifth decoder or a ninth encoder of a kind is
// refused with status 2, and a freed slot can be taken again.
TEST(VideoCodecLimits, SlotsRunOut) {
  RunInKernel([] {
    // Each table is filled and emptied before the next one is opened, so the limit is checked for
    // each kind by itself.
    for (const video_dec_func_table_t* t :
         {get_mpeg4_dec_func_table(), get_h264_dec_func_table()}) {
      t->module_open();
      codec_status_t status = 9;
      std::vector<void*> open;
      for (int i = 0; i < 4; ++i) {
        open.push_back(t->dec_open(&status));
        ASSERT_NE(open.back(), nullptr);
      }
      // Empties the captured serial output, so the message looked for below must come from the
      // refused open.
      KitSerialClear();
      EXPECT_EQ(t->dec_open(&status), nullptr);
      EXPECT_EQ(status, CODEC_FAILED);
      const std::vector<std::string> lines = KitSerialLines();
      EXPECT_NE(std::find(lines.begin(), lines.end(), "Can not find a slot\n"), lines.end());
      // Frees a slot in the middle, so the search for a free one can't just count upwards. The new
      // handle replaces the old in the list, and the loop below closes each handle once.
      t->dec_close(open[1], &status);
      open[1] = t->dec_open(&status);
      EXPECT_NE(open[1], nullptr);
      for (void* d : open) t->dec_close(d, &status);
      t->module_close();
    }
    for (const video_enc_func_table_t* t :
         {get_mpeg4_enc_func_table(), get_h264_enc_func_table()}) {
      t->module_open();
      codec_status_t status = 9;
      std::vector<void*> open;
      OMX_U8* out = nullptr;
      for (int i = 0; i < VENC_MAX_INSTANCES; ++i) {
        open.push_back(t->enc_open(kW, kH, 64000, 15, 15, 1, 0x1, 0, &out, 8192, &status));
        ASSERT_NE(open.back(), nullptr);
      }
      // Set to 0 before the refused call, so that CODEC_FAILED must have been written by it.
      status = 0;
      EXPECT_EQ(t->enc_open(kW, kH, 64000, 15, 15, 1, 0x1, 0, &out, 8192, &status), nullptr);
      EXPECT_EQ(status, CODEC_FAILED);
      for (void* e : open) t->enc_close(e, &status);
      t->module_close();
    }
  });
}

// Input longer than the decoder's buffer is cut to it, and the trace
// names both sizes; bad input gives status 2 and loses no later stream.
TEST(VideoCodecLimits, LongAndBrokenInput) {
  hosttools::TempDir dir("vdec");
  const Bytes clip = MakeClip(dir, "mpeg4", "m4v", "clip.m4v");
  const std::vector<Bytes> units = AccessUnits("mpeg4", clip);
  // Unit 0 holds the stream headers and unit 1 the first picture; both are needed at the end of
  // the test.
  ASSERT_GE(units.size(), 2u);
  RunInKernel([&] {
    const video_dec_func_table_t* t = get_mpeg4_dec_func_table();
    t->module_open();
    codec_status_t status = 9;
    void* d = t->dec_open(&status);
    ASSERT_NE(d, nullptr);
    // With the two bytes set below, the buffer begins 00 00 01 B6. Its 100000 bytes exceed the
    // 96000 named in the expected trace.
    Bytes big(100000, 0);
    big[2] = 1;
    big[3] = 0xB6;  // a picture start code, then nothing but zeros
    OMX_U8* pic = nullptr;
    OMX_U32 w = 0, h = 0, key = 0;
    KitSerialClear();
    const int used = t->dec_frame(d, big.data(), OMX_U32(big.size()), &pic, &w, &h, &key, &status);
    EXPECT_LE(used, int(VDEC_INPUT_BUFFER));
    const std::vector<std::string> lines = KitSerialLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Not enough input buffer: 100000 > 96000\n"),
              lines.end());
    // Just success is ruled out; which status a picture of zeros ends with is left open.
    EXPECT_NE(status, CODEC_SUCCESS);
    t->dec_close(d, &status);
    // Bytes without any picture start code fail; the stream after them
    // still decodes.
    d = t->dec_open(&status);
    ASSERT_NE(d, nullptr);
    // A run of 0x11 can't contain the 00 00 01 prefix that every start code begins with.
    const Bytes junk(5000, 0x11);
    t->dec_frame(d, junk.data(), OMX_U32(junk.size()), &pic, &w, &h, &key, &status);
    EXPECT_EQ(status, CODEC_FAILED);
    // Goes to the same decoder without reopening it: the failed call must leave it able to take
    // the headers, which give no picture, and then the first picture.
    t->dec_frame(d, units[0].data(), OMX_U32(units[0].size()), &pic, &w, &h, &key, &status);
    EXPECT_EQ(status, VCODEC_NO_PICTURE);
    t->dec_frame(d, units[1].data(), OMX_U32(units[1].size()), &pic, &w, &h, &key, &status);
    EXPECT_EQ(status, CODEC_SUCCESS);
    EXPECT_EQ(w, OMX_U32(kW));
    t->dec_close(d, &status);
    t->module_close();
  });
}

// WMV headers that cannot be used, a frame before any header, a frame
// larger than the input buffer, and the RealVideo table that refuses.
TEST(VideoCodecLimits, WmvAndRealVideoRefusals) {
  RunInKernel([] {
    const video_dec_func_table_t* t = get_WMV_dec_func_table();
    EXPECT_STREQ(t->text_info(), "Hantro 7170 VC1 video decoder");
    t->module_open();
    codec_status_t status = 9;
    void* d = t->dec_open(&status);
    ASSERT_NE(d, nullptr);
    // Record as used here: the length of the sequence header at byte 4, the header itself at 8,
    // and with a 4-byte header the height at 12 and the width at 16.
    OMX_U8 record[64] = {};
    OMX_U32 w = 0, h = 0, key = 0;
    // No header, one that is too long, and a length so close to the 32-bit limit that adding 16 to
    // it wraps to 0.
    for (OMX_U32 n : {0u, 49u, 0xFFFFFFF0u}) {
      std::memcpy(record + 4, &n, 4);
      status = 0;
      t->dec_header(d, record, sizeof record, &w, &h, &status);
      EXPECT_EQ(status, CODEC_FAILED) << n;
    }
    // Takes no decoder handle, so this header is kept outside the instance; it is cleared here so
    // that one left by earlier work can't serve the frame below.
    vcodec_set_last_wmv_header(nullptr, 0);
    const Bytes frame(100, 0);
    OMX_U8* pic = nullptr;
    status = 0;
    t->dec_frame(d, frame.data(), OMX_U32(frame.size()), &pic, &w, &h, &key, &status);
    EXPECT_EQ(status, CODEC_FAILED);
    // A simple-profile header record: a 4-byte sequence header, 176 x 144.
    const OMX_U8 seq[4] = {0x0F, 0xF1, 0x88, 0x01};
    const OMX_U32 n = 4, height = 144, width = 176;
    std::memcpy(record + 4, &n, 4);
    std::memcpy(record + 8, seq, 4);
    std::memcpy(record + 12, &height, 4);
    std::memcpy(record + 16, &width, 4);
    status = 0;
    // The width takes bytes 16 to 19, so a complete record needs 20 bytes and 19 cut off its last
    // one.
    t->dec_header(d, record, 19, &w, &h, &status);  // the width cut off
    EXPECT_EQ(status, CODEC_FAILED);
    t->dec_header(d, record, sizeof record, &w, &h, &status);
    EXPECT_EQ(status, CODEC_SUCCESS);
    EXPECT_EQ(w, 176u);
    EXPECT_EQ(h, 144u);
    // One byte over the limit. The WMV table refuses such a frame with -1, whereas the MPEG-4
    // table cuts long input and goes on.
    const Bytes huge(VDEC_INPUT_BUFFER + 1, 0);
    EXPECT_EQ(t->dec_frame(d, huge.data(), OMX_U32(huge.size()), &pic, &w, &h, &key, &status), -1);
    t->dec_close(d, &status);
    t->module_close();

    const video_dec_func_table_t* rv = get_rv_dec_func_table();
    EXPECT_STREQ(rv->text_info(), "Real Networks video decoder");
    status = 0;
    EXPECT_EQ(rv->dec_open(&status), nullptr);
    EXPECT_EQ(status, CODEC_FAILED);
    status = 0;
    // dec_open gave no handle, so the remaining entries are called with null and must refuse
    // without touching an instance.
    rv->dec_header(nullptr, record, sizeof record, &w, &h, &status);
    EXPECT_EQ(status, CODEC_FAILED);
    EXPECT_EQ(rv->property(nullptr, 1, 1), 0);
  });
}

// The H.264 decoder's properties: the value kept with the instance.
TEST(VideoCodecLimits, H264Properties) {
  RunInKernel([] {
    const video_dec_func_table_t* t = get_h264_dec_func_table();
    t->module_open();
    codec_status_t status = 9;
    void* d = t->dec_open(&status);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(t->property(d, VDEC_PROP_SET_USER, 0x12345678), 1);
    // Here the return value is the stored number itself, not the 1 that reports success for the
    // other properties.
    EXPECT_EQ(t->property(d, VDEC_PROP_GET_USER, 0), 0x12345678);
    EXPECT_EQ(t->property(d, VDEC_PROP_REORDER, 1), 1);
    EXPECT_EQ(t->property(d, VDEC_PROP_END_OF_STREAM, 1), 1);
    // A property number this table does not handle returns 0.
    EXPECT_EQ(t->property(d, 3, 1), 0);
    t->dec_close(d, &status);
    t->module_close();
  });
}

// A decode and an encode wait while another task holds the codec lock.
struct LockCtx {
  // Points into the clip of the test, which must outlive the task.
  const Bytes* unit;
  bool decoded = false, encoded = false;
};

// Body of the second task. It reports through the flags in LockCtx and leaves the checks to the
// test, which reads them before and after the lock is released.
void DecodeAndEncode(void* arg) {
  LockCtx* c = static_cast<LockCtx*>(arg);
  const video_dec_func_table_t* t = get_h264_dec_func_table();
  t->module_open();
  codec_status_t s = 9;
  void* d = t->dec_open(&s);
  OMX_U8* pic = nullptr;
  OMX_U32 w = 0, h = 0, key = 0;
  t->dec_frame(d, c->unit->data(), OMX_U32(c->unit->size()), &pic, &w, &h, &key, &s);
  c->decoded = s == CODEC_SUCCESS;
  const video_enc_func_table_t* e = get_mpeg4_enc_func_table();
  e->module_open();
  OMX_U8* out = nullptr;
  void* enc =
      e->enc_open(kW, kH, 64000, 15, 15, VENC_MPEG4_PROFILE_SIMPLE, 0x8, 0, &out, 65536, &s);
  OMX_U32 head = 0;
  // The encoder reads the decoder's own picture buffer, so the decoder is closed last. If decoding
  // failed, pic is not used; otherwise any positive length counts, and the coded content is not
  // examined.
  c->encoded = c->decoded && e->enc_frame(enc, pic, &head, &key, &s) > 0;
  e->enc_close(enc, &s);
  e->module_close();
  t->dec_close(d, &s);
  t->module_close();
}

TEST(VideoCodecLimits, DecodeAndEncodeRunUnderTheCodecLock) {
  hosttools::TempDir dir("vdec");
  const Clip clip = LoadClip(dir, "libx264", "h264");
  ASSERT_FALSE(clip.units.empty());
  RunInKernel([&] {
    LockCtx ctx{&clip.units[0]};
    // Taken before the task exists, so the task can't get through its first decode ahead of the
    // check.
    CODEC_Lock();
    Task_t task = OSTASK_CreateWithArg(DecodeAndEncode, &ctx, "VcodecUser", 50, 1 << 20);
    ASSERT_NE(task, nullptr);
    // Lets the other task run until it blocks. Without this pause the flag could be false simply
    // because the task had not started.
    KnSleep(1);
    EXPECT_FALSE(ctx.decoded);
    CODEC_Unlock();
    // Gives the task time to finish both steps; ctx lives on this lambda's stack and must not go
    // away while the task uses it.
    KnSleep(1);
    EXPECT_TRUE(ctx.decoded);
    EXPECT_TRUE(ctx.encoded);
  });
}

// With reordering on, an H.264 stream with B pictures comes out in display
// order, one picture a call; the calls without data at the end give the
// pictures still held back, then status 6.
TEST(VideoDecode, H264ReorderedAndFlushed) {
  hosttools::TempDir dir("vdec");
  const Clip clip = LoadClip(dir, "libx264+b", "h264");
  ASSERT_EQ(clip.reference.size(), kPicture * kFrames);
  RunInKernel([&] {
    const video_dec_func_table_t* t = get_h264_dec_func_table();
    t->module_open();
    codec_status_t status = 9;
    void* d = t->dec_open(&status);
    ASSERT_NE(d, nullptr);
    // Set before the first unit, so that the order of output holds for the whole stream.
    EXPECT_EQ(t->property(d, VDEC_PROP_REORDER, 1), 1);
    int frame = 0, held = 0;
    // Compares with the next picture in ffmpeg's output order, whichever unit was just passed in.
    // An ASSERT_ that fails in here leaves this helper only.
    auto take = [&](const OMX_U8* pic) {
      ASSERT_LT(frame, kFrames);
      EXPECT_EQ(0, std::memcmp(pic, clip.reference.data() + kPicture * size_t(frame), kPicture))
          << frame;
      ++frame;
    };
    for (const Bytes& u : clip.units) {
      OMX_U8* pic = nullptr;
      OMX_U32 w = 0, h = 0, key = 0;
      t->dec_frame(d, u.data(), OMX_U32(u.size()), &pic, &w, &h, &key, &status);
      if (status == CODEC_SUCCESS) {
        take(pic);
      } else {
        ASSERT_EQ(status, VCODEC_NO_PICTURE);
        ++held;
      }
    }
    EXPECT_GT(held, 0);  // the B pictures kept some back
    // The loop is bounded, so a decoder that kept returning pictures could not hang the test. It
    // stops at the first call without one and leaves that status for the check below.
    for (int i = 0; i < kFrames; ++i) {
      OMX_U8* pic = nullptr;
      OMX_U32 w = 0, h = 0, key = 0;
      t->dec_frame(d, nullptr, 0, &pic, &w, &h, &key, &status);
      if (status != CODEC_SUCCESS) break;
      take(pic);
    }
    EXPECT_EQ(status, VCODEC_NO_PICTURE);
    EXPECT_EQ(frame, kFrames);
    t->dec_close(d, &status);
    t->module_close();
  });
}

// A 160 x 120 stream (120 rows: seven and a half macroblocks) comes out in
// the hardware's frame of 160 x 128, the picture's rows as ffmpeg decodes
// them and its last row repeated below; the post-processor, which takes
// only whole macroblocks, turns that frame into a picture.
TEST(VideoDecode, SidesOfPartMacroblocksComeInWholeMacroblockFrames) {
  struct Case {
    const char* codec;
    const char* format;
    const video_dec_func_table_t* (*table)();
  };
  for (const Case& c : {Case{"mpeg4", "m4v", get_mpeg4_dec_func_table},
                        Case{"libx264", "h264", get_h264_dec_func_table}}) {
    SCOPED_TRACE(c.codec);
    // 160 is ten whole macroblocks, but 120 rows are rounded up to the next multiple of 16, which
    // is 128.
    constexpr OMX_U32 w = 160, h = 120, fh = 128;
    hosttools::TempDir dir("vdec");
    // MakeClip writes this file and Reference reads it again, so the clip has to be made first.
    const std::string name = std::string("clip.") + c.format;
    const std::vector<Bytes> units =
        AccessUnits(c.codec, MakeClip(dir, c.codec, c.format, name, "160x120"));
    const Bytes ref = Reference(dir, name);
    // kPicture doesn't fit this size: a reference picture has 28800 bytes, while the decoder's
    // padded frame has 30720.
    const size_t refPicture = size_t(w) * h * 3 / 2;
    ASSERT_EQ(ref.size(), refPicture * kFrames);
    RunInKernel([&] {
      const video_dec_func_table_t* t = c.table();
      t->module_open();
      codec_status_t status = 9;
      void* d = t->dec_open(&status);
      ASSERT_NE(d, nullptr);
      const video_pp_func_table_t* pt = get_video_pp_func_table();
      pt->module_open();
      void* pp = pt->pp_open(nullptr, &status);
      ASSERT_NE(pp, nullptr);
      int frame = 0;
      for (const Bytes& u : units) {
        OMX_U8* pic = nullptr;
        OMX_U32 pw = 0, ph = 0, key = 0;
        t->dec_frame(d, u.data(), OMX_U32(u.size()), &pic, &pw, &ph, &key, &status);
        // Passes over the header unit. A picture that failed to decode would be passed over too,
        // but the count after the loop would then fall short.
        if (status != CODEC_SUCCESS) continue;
        ASSERT_EQ(pw, w);
        ASSERT_EQ(ph, fh);
        const OMX_U8* r = ref.data() + refPicture * size_t(frame);
        // Rows 0 to 119 are compared with their own reference row, and rows 120 to 127 with row
        // 119.
        for (OMX_U32 row = 0; row < fh; ++row)
          ASSERT_EQ(0, std::memcmp(pic + row * w, r + std::min(row, h - 1) * w, w)) << row;
        // Chroma follows the padded luma, at byte 20480 here but at 19200 in the reference. Its 64
        // rows hold 60 of picture, so rows 60 to 63 must repeat row 59.
        const OMX_U8* uv = pic + w * fh;
        for (OMX_U32 row = 0; row < fh / 2; ++row)
          ASSERT_EQ(0, std::memcmp(uv + row * w, r + w * h + std::min(row, h / 2 - 1) * w, w));
        // Into RGB565 at the frame's own size.
        const PP_ZOOM_T zoom{(OMX_S32)pw, (OMX_S32)ph, (OMX_S32)pw, (OMX_S32)ph, 0, 0,
                             (OMX_S32)pw, (OMX_S32)ph, (OMX_S32)pw, (OMX_S32)ph, 0, 0};
        pt->property(pp, PP_PROP_ZOOM, &zoom, &status);
        ASSERT_EQ(status, CODEC_SUCCESS);
        const PP_FORMAT_T fmt{1, 7, 1, PP_ROT_KEEP};
        pt->property(pp, PP_PROP_FORMAT, &fmt, &status);
        std::vector<OMX_U8> rgb(size_t(pw) * ph * 2, 0);
        pt->pp_frame(pp, pic, rgb.data(), &status);
        EXPECT_EQ(status, CODEC_SUCCESS);
        // The buffer was filled with zeros, so a single other byte shows that the post-processor
        // wrote to it. The colours themselves are not checked.
        EXPECT_NE(std::count(rgb.begin(), rgb.end(), 0), (long)rgb.size());
        ++frame;
      }
      EXPECT_EQ(frame, kFrames);
      pt->pp_close(pp, &status);
      pt->module_close();
      t->dec_close(d, &status);
      t->module_close();
    });
  }
}
