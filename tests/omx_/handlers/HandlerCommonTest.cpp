// Tests of what the format handlers share: memory files with their item
// and byte counts, the size of a file, the content checks of audio and
// video streams, and the conversions of handler values into OpenMAX values.
#include <cstring>

#include "BoardGlueTestSupport.h"
#include "Harness.h"
#include "svx_handler.h"

namespace {

// Writing returns whole items and reading returns bytes, so callers cannot treat the two results
// alike. Position and size are in bytes for both.
TEST(HandlerCommon, MemoryFilesCountItemsOnWriteAndBytesOnRead) {
  RunInKernel([] {
    OMX_U8 block[30] = {};
    BM_FILE* w = fopen_bm("clip", block, sizeof block, "wb");
    ASSERT_NE(nullptr, w);
    // A file opened for writing starts with size 0, whatever the length of its block, and grows
    // with what is written.
    EXPECT_EQ(0, filesys_size_bm(w));
    OMX_U32 words[10];
    // Each word repeats one nonzero byte, from 0x01010101 to 0x0A0A0A0A, so a byte that was not
    // written stays recognisable as 0.
    for (OMX_U32 i = 0; i < 10; ++i) words[i] = 0x01010101u * (i + 1);
    EXPECT_EQ(7u, fwrite_bm(words, 4, 10, w));  // 7 whole items fit in 30 bytes
    EXPECT_EQ(28, ftell_bm(w));
    EXPECT_EQ(28, filesys_size_bm(w));
    EXPECT_EQ(0, std::memcmp(block, words, 28));
    // 28 bytes hold the seven items, and the two bytes left stay untouched: an item that does not
    // fit is not begun.
    EXPECT_EQ(0u, block[28]);
    EXPECT_EQ(5u, fwrite_bm(words, 0, 5, w));  // size 0: the count itself
    // An origin of 3 is refused.
    EXPECT_EQ(-1, fseek_bm(w, 0, 3));
    EXPECT_EQ(0, fclose_bm(w));

    OMX_U8 data[100];
    // Each byte holds its own position, so the first byte read tells where the read began.
    for (int i = 0; i < 100; ++i) data[i] = (OMX_U8)i;
    BM_FILE* r = fopen_bm("clip", data, sizeof data, "rb");
    EXPECT_EQ(100, filesys_size_bm(r));
    // 40 bytes before the end of 100 is position 60. The read below asks for 100 bytes and gets
    // the 40 that are left.
    EXPECT_EQ(0, fseek_bm(r, -40, 2));
    OMX_U8 got[100] = {};
    EXPECT_EQ(40u, fread_bm(got, 1, 100, r));  // bytes, not items
    EXPECT_EQ(60, got[0]);
    EXPECT_EQ(100, ftell_bm(r));
    EXPECT_EQ(0u, fread_bm(got, 4, 2, r));  // at the end: nothing
    fclose_bm(r);
  });
}

TEST(HandlerCommon, FileSizeIsTakenAtTheEndAndThePositionKept) {
  RunInKernel([] {
    gluetest::BootWithRamVolumes();
    ASSERT_TRUE(gluetest::WriteBytes("/Media/size.bin", std::vector<unsigned char>(1000, 7)));
    FS_FILE f = FS_Open("/Media/size.bin", "rb");
    ASSERT_NE(FS_NULL, f);
    // Away from both ends, so that a position left at the end or put back to the start would show.
    FS_Seek(f, 10, 0);
    EXPECT_EQ(1000, filesys_size(f));
    EXPECT_EQ(10, FS_Tell(f));
    FS_Close(f);
  });
}

// One stream and the flags expected for it; several objections to one stream are joined by OR.
struct VideoCase {
  OMX_U32 codec, width, height, framerate, profile, level, extension;
  OMX_U32 flags;
};

// Rows on both sides of a limit show where it lies: 352x288 passes and 352x289 gives 0x6000, which
// is 0x2000 and 0x4000 together. Profile 77 with level 31 gives 0x20000 and 0x40000 at once. The
// limits depend on the codec, as a rate of 3000 passes for H.264 while 1600 is already flagged for
// RV89.
TEST(HandlerCommon, VideoStreamsEarnTheFlagsOfTheirProfileLevelAndSize) {
  const VideoCase cases[] = {
      {SVX_CODE_H263, 176, 144, 1500, 0, 45, 0, 0},
      {SVX_CODE_H263, 176, 144, 1500, 0, 55, 0, 0x40000},
      {SVX_CODE_H263, 176, 144, 1500, 0, 80, 0, 0x40000},
      {SVX_CODE_H263, 176, 144, 1500, 3, 10, 0, 0x20000},
      {SVX_CODE_H264, 352, 288, 3000, 66, 30, 0, 0},
      {SVX_CODE_H264, 352, 289, 3000, 66, 30, 0, 0x6000},
      {SVX_CODE_H264, 320, 240, 3000, 77, 31, 0, 0x60000},
      {SVX_CODE_H264, 0, 240, 3000, 66, 30, 0, 0x2000},  // a product of 0: no size flag
      {SVX_CODE_MPG4, 320, 240, 3001, 3, 0, 0, 0x8000},
      {SVX_CODE_MPG4, 320, 240, 2500, 7, 0, 1, 0x260000},
      {SVX_CODE_RV89, 320, 240, 1600, 0, 0, 0, 0x8000},
      {SVX_CODE_WMV9, 320, 240, 2500, 257, 0, 0, 0x20000},
      {0x12345678, 320, 240, 2500, 0, 0, 0, 0x1000},
  };
  RunInKernel([&] {
    for (const VideoCase& c : cases) {
      SVX_MP_VIDEO_CONTENT_SUPPORT_INFO r = {c.codec, c.width, c.height, c.framerate, 0, c.profile,
                                             c.level, 0,       1,        c.extension};
      EXPECT_EQ((OMX_S32)c.flags, MP_Is_Video_Content_Supported(&r))
          << std::hex << c.codec << " " << std::dec << c.profile << "/" << c.level;
    }
    // A null record gives -1, which callers must tell apart before they read the result as flags.
    EXPECT_EQ(-1, MP_Is_Video_Content_Supported(nullptr));
  });
}

TEST(HandlerCommon, AudioChecksRestrictOnlyRealAudio) {
  RunInKernel([] {
    // Two streams in the cook format earn 0x400; the OpenMAX record further down passes with one.
    SVX_MP_AUDIO_CONTENT_SUPPORT_INFO cook = {SVX_CODE_RA8,    44100, 64000, 2, 0,
                                              SVX_FORMAT_COOK, 2,     0};
    EXPECT_EQ(0x400, MP_Is_Audio_Content_Supported(&cook));
    SVX_MP_AUDIO_CONTENT_SUPPORT_INFO sipr = cook;
    sipr.nFormat = 0x73697072;
    // Back to one stream, so that the flag can come from the format alone.
    sipr.nStreams = 1;
    EXPECT_EQ(0x200, MP_Is_Audio_Content_Supported(&sipr));
    // 9 channels and 5 streams pass here, because the limits on RealAudio do not apply to MP3.
    SVX_MP_AUDIO_CONTENT_SUPPORT_INFO mp3 = {SVX_CODE_MP3, 8000, 8000, 9, 0, 0, 5, 0};
    EXPECT_EQ(0, MP_Is_Audio_Content_Supported(&mp3));
    // The same rule on an OpenMAX-side record: "cook" is format 1 there.
    OMX_AUDIO_CONTENT_SUPPORT_INFO omx;
    EXPECT_EQ(0, svx_mp2omx_audio_content_support(&cook, &omx));
    EXPECT_EQ((OMX_U32)OMX_AUDIO_CodingRA, omx.nCodec);
    EXPECT_EQ(1u, omx.nFormat);
    // The conversion left the OpenMAX coding in nCodec. The check is run with the handler's own
    // code there, next to the converted format number.
    omx.nCodec = SVX_CODE_RA8;
    omx.nStreams = 1;
    EXPECT_EQ(0, OMX_Is_Audio_Content_Supported(&omx));
  });
}

TEST(HandlerCommon, ConversionsFollowTheirTables) {
  RunInKernel([] {
    EXPECT_EQ(0u, svx_mp2omx_content_support_flag(0x1));
    // Bits 1 to 21 pass through unchanged and the others are dropped: 0x400006 loses bit 22 and
    // keeps 0x6.
    EXPECT_EQ(0x6u, svx_mp2omx_content_support_flag(0x400006));
    EXPECT_EQ(0x3FFFFEu, svx_mp2omx_content_support_flag(0xFFFFFFFF));
    EXPECT_EQ(OMX_AUDIO_CodingAMR, svx_mp2omx_audio_codec_type(SVX_CODE_AMRW));
    EXPECT_EQ(OMX_AUDIO_CodingADPCM, svx_mp2omx_audio_codec_type(SVX_CODE_ADPC));
    // A video code has no audio coding and gives Unused; the reverse case follows below.
    EXPECT_EQ(OMX_AUDIO_CodingUnused, svx_mp2omx_audio_codec_type(SVX_CODE_H263));
    EXPECT_EQ(OMX_VIDEO_CodingAVC, svx_mp2omx_video_codec_type(SVX_CODE_H264));
    EXPECT_EQ(OMX_VIDEO_CodingUnused, svx_mp2omx_video_codec_type(SVX_CODE_MP3));
    struct PL {
      OMX_U32 codec, profile, level, omxProfile, omxLevel;
    };
    // Profiles missing from a table give 0x7FFFFFFF for both values, and the call still returns 0.
    // The MPEG-4 rows pass level 0 throughout, so their level follows from the profile number: 3
    // gives 0x10 and 8 gives 0x1. A codec without a table, such as MJPG, gives 0 and 0.
    const PL pls[] = {
        {SVX_CODE_H263, 0, 45, 0x1, 0x10},
        {SVX_CODE_H263, 8, 70, 0x100, 0x80},
        {SVX_CODE_H263, 9, 55, 0x7FFFFFFF, 0x7FFFFFFF},
        {SVX_CODE_H264, 66, 9, 0x1, 0x2},
        {SVX_CODE_H264, 100, 51, 0x8, 0x8000},
        {SVX_CODE_MPG4, 3, 0, 0x1, 0x10},
        {SVX_CODE_MPG4, 8, 0, 0x1, 0x1},
        {SVX_CODE_MPG4, 245, 0, 0x20000, 0x80},
        {SVX_CODE_MPG4, 6, 0, 0x7FFFFFFF, 0x7FFFFFFF},
        {SVX_CODE_WMV9, 258, 0, 3, 0},
        {SVX_CODE_MJPG, 5, 5, 0, 0},
    };
    for (const PL& p : pls) {
      // Preset to 99, so that the zeros expected in some rows must have been written.
      OMX_U32 prof = 99, lev = 99;
      EXPECT_EQ(0, svx_mp2omx_video_profile_level(p.codec, p.profile, p.level, &prof, &lev));
      EXPECT_EQ(p.omxProfile, prof) << std::hex << p.codec << " " << p.profile;
      EXPECT_EQ(p.omxLevel, lev) << std::hex << p.codec << " " << p.level;
    }
    OMX_U32 x;
    // Both outputs are required; a null one makes the call fail.
    EXPECT_EQ(-1, svx_mp2omx_video_profile_level(SVX_CODE_H264, 66, 10, &x, nullptr));
    // Format 5 and extension 2 are values the conversion does not carry over; both come out as 0
    // below.
    SVX_MP_VIDEO_CONTENT_SUPPORT_INFO v = {SVX_CODE_H264, 176, 144, 1500, 64000, 66, 30, 5, 1, 2};
    OMX_VIDEO_CONTENT_SUPPORT_INFO o;
    EXPECT_EQ(0, svx_mp2omx_video_content_support(&v, &o));
    EXPECT_EQ((OMX_U32)OMX_VIDEO_CodingAVC, o.nCodec);
    EXPECT_EQ(0x1u, o.nProfile);
    EXPECT_EQ(0x100u, o.nLevel);
    EXPECT_EQ(0u, o.nFormat);
    EXPECT_EQ(0u, o.nExtension);  // only exactly 1 passes
    // On the OpenMAX side, H.264 baseline up to level 3 passes.
    o.nCodec = SVX_CODE_H264;
    EXPECT_EQ(0, OMX_Is_Video_Content_Supported(&o));
    // The next level bit above 0x100, which is what level 30 became, and already too high.
    o.nLevel = 0x200;
    EXPECT_EQ(0x40000, OMX_Is_Video_Content_Supported(&o));
  });
}

}  // namespace
