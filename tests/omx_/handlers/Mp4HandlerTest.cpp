// Tests of the MP4 handler over files made by ffmpeg: track choice and
// decoder configurations, samples in file order and per track against
// ffprobe's packet list, frame rate, seeking and stepping back to key
// frames, refused files; and the writer, whose files ffprobe reads back
// (brand, streams, samples), at the size limit and when cancelled.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sstream>

#include "AudioFixtures.h"
#include "BoardGlueTestSupport.h"
#include "Harness.h"
#include "HostTools.h"
#include "svx_amrhandler.h"
#include "svx_mp4handler.h"

namespace mp4test {

using audiofix::Bytes;

// Runs ffmpeg (or ffprobe) with the arguments; a missing program fails the
// test.
hosttools::CmdResult Tool(const std::string& tool, const std::vector<std::string>& args) {
  // ADD_FAILURE records the failure without leaving the function, which the fatal checks can't do
  // here because they return no value. The caller then goes on with a default result.
  std::string path = hosttools::FindTool(tool);
  if (path.empty()) {
    ADD_FAILURE() << hosttools::MissingTool(tool);
    return {};
  }
  // The program's own path goes first, as argv[0], and the arguments follow unchanged.
  std::vector<std::string> argv = {path};
  argv.insert(argv.end(), args.begin(), args.end());
  return hosttools::RunArgs(argv);
}

// A clip encoded by ffmpeg from its test sources: `video` and `audio`
// are encoder option lists (empty: no such stream).
Bytes Clip(const hosttools::TempDir& dir, const std::string& name,
           const std::vector<std::string>& video, const std::vector<std::string>& audio,
           double seconds = 1.0, const std::vector<std::string>& extra = {}) {
  // With "-v error" the output holds error messages only, so it can be shown as the reason when
  // the run fails. "-y" overwrites an existing file and "-nostdin" keeps ffmpeg from waiting for
  // input.
  std::vector<std::string> a = {"-v", "error", "-nostdin", "-y"};
  char dur[32];
  std::snprintf(dur, sizeof dur, "%g", seconds);
  if (!video.empty()) {
    // The inputs are numbered in the order they are added: with both streams the picture is input
    // 0 and the sine is input 1, so a file named in `extra` becomes input 2. At 10 frames a
    // second, a clip of 1 second has 10 frames and one of 2 seconds has 20.
    a.insert(a.end(),
             {"-f", "lavfi", "-i", std::string("testsrc=size=176x144:rate=10:duration=") + dur});
  }
  if (!audio.empty()) {
    a.insert(a.end(), {"-f", "lavfi", "-i",
                       std::string("sine=frequency=440:sample_rate=16000:duration=") + dur});
  }
  // ffmpeg applies options to the next file named, so the order is fixed: further inputs first,
  // then the encoder options, then the output file they belong to.
  a.insert(a.end(), extra.begin(), extra.end());
  a.insert(a.end(), video.begin(), video.end());
  a.insert(a.end(), audio.begin(), audio.end());
  a.push_back(dir.Path(name));
  hosttools::CmdResult r = Tool("ffmpeg", a);
  // A failed run is reported but doesn't stop the test here. Most callers check for an empty
  // result before they use the bytes.
  EXPECT_EQ(0, r.status) << r.out;
  return hosttools::ReadHostFile(dir.Path(name));
}

// The text carries the address of the bytes, not a copy. The vector must stay alive and must not
// grow or move while a handler opened from this locator is in use.
std::string Locator(const Bytes& b) {
  char text[128];
  std::snprintf(text, sizeof text, "buffer://clip %lu %u",
                (unsigned long)reinterpret_cast<uintptr_t>(b.data()), (unsigned)b.size());
  return text;
}

// What the handler's frames are compared with: the size in bytes, and whether ffprobe flags the
// packet as a key frame.
struct Packet {
  unsigned size;
  bool key;
};

// ffprobe's packets of one stream ("v" or "a") of a host file.
std::vector<Packet> ProbePackets(const std::string& file, const char* kind) {
  // "csv=p=0" drops the section name, so each packet is one line such as "1234,K__".
  hosttools::CmdResult r = Tool("ffprobe", {"-v", "error", "-select_streams", kind, "-show_entries",
                                            "packet=size,flags", "-of", "csv=p=0", file});
  EXPECT_EQ(0, r.status) << r.out;
  std::vector<Packet> out;
  std::istringstream in(r.out);
  std::string line;
  while (std::getline(in, line)) {
    // A line counts as soon as its size is read. Without a flags field, `flags` stays zeroed and
    // the packet is taken as no key frame. Lines that don't start with a number are skipped. The
    // width of 15 leaves room for the terminator.
    unsigned size = 0;
    char flags[16] = {};
    if (std::sscanf(line.c_str(), "%u,%15s", &size, flags) >= 1)
      out.push_back({size, std::strchr(flags, 'K') != nullptr});
  }
  return out;
}

// Returns ffprobe's raw text for the fields asked for in `what`; the file name has to come after
// those options.
std::string Probe(const std::string& file, const std::vector<std::string>& what) {
  std::vector<std::string> a = {"-v", "error"};
  a.insert(a.end(), what.begin(), what.end());
  a.push_back(file);
  hosttools::CmdResult r = Tool("ffprobe", a);
  EXPECT_EQ(0, r.status) << r.out;
  return r.out;
}

// Used both as the buffer's size and as the room told to the handler, so the two can't drift
// apart. It must exceed the largest sample of the clips, as a sample that doesn't fit makes the
// read fail.
constexpr OMX_U32 kRoom = 65536;

// One buffer serves both calls, so the data of a frame is valid only until the next read. Each
// call also resets the frame, because its fields carry the request in and the answer out:
// num_bytes is the room on entry and the sample's size on return.
struct Reader {
  OMX_U8 buf[kRoom];
  // The next frame of `stream` (0xFFFF: file order).
  OMX_S32 Next(svx_mp4handler_ctx_t* c, frame_info_t* f, OMX_U16 stream = 0xFFFF) {
    *f = {};
    // In file order the handler replaces 0xFFFF by the index of the track the sample came from, so
    // the value has to be set again before every read.
    f->stream_id = stream;
    f->data = buf;
    f->num_bytes = kRoom;
    return svx_mp4handler_getframe(c, f);
  }
  // The key frame before the last one of `stream` delivered.
  OMX_S32 Prev(svx_mp4handler_ctx_t* c, frame_info_t* f, OMX_U16 stream) {
    *f = {};
    f->stream_id = stream;
    f->data = buf;
    f->num_bytes = kRoom;
    return svx_mp4handler_getprevkeyframe(c, f);
  }
};

// A key frame comes at least every fifth frame. Without B-frames the stored order is also the time
// order, which the check of the steps between frames relies on.
const std::vector<std::string> kMpeg4 = {"-c:v", "mpeg4", "-g", "5", "-bf", "0"};
const std::vector<std::string> kAac = {"-c:a", "aac", "-b:a", "32k"};

TEST(Mp4Handler, AacAndMpeg4ClipGivesConfigurationsFrameRateAndEveryPacket) {
  hosttools::TempDir dir("mp4h");
  Bytes file = Clip(dir, "clip.mp4", kMpeg4, kAac);
  ASSERT_FALSE(file.empty());
  std::vector<Packet> video = ProbePackets(dir.Path("clip.mp4"), "v");
  std::vector<Packet> audio = ProbePackets(dir.Path("clip.mp4"), "a");
  // Fatal, since the loop below indexes this list: 1 second at 10 frames a second must give 10
  // packets.
  ASSERT_EQ(10u, video.size());
  ASSERT_FALSE(audio.empty());
  // A fatal check inside the lambda leaves only the lambda, not the test. `file` belongs to the
  // outer scope and so outlives the locator that points into it.
  RunInKernel([&] {
    std::string loc = Locator(file);
    OMX_U32 count = 0;
    stream_info_t** table = nullptr;
    svx_mp4handler_ctx_t* c = svx_mp4handler_selectplay(loc.c_str(), &count, &table);
    ASSERT_NE(nullptr, c);
    ASSERT_EQ(2u, count);
    // The audio track takes index 0 and the video track index 1, whatever their order in the file.
    // The same indexes are the stream ids of the frames read below.
    EXPECT_EQ(SVX_STREAM_AUDIO, table[0]->type);
    EXPECT_EQ(SVX_CODE_AAC, table[0]->subtype);
    // The two shared fields change meaning with the type: sample rate and channels for audio,
    // height and width for video.
    EXPECT_EQ(16000u, table[0]->rate_or_height);
    EXPECT_EQ(1u, table[0]->channels_or_width);
    ASSERT_GE(table[0]->config_len, 2u);  // AudioSpecificConfig: LC, 16 kHz, mono
    // The bits of 0x14 0x08 are 00010 1000 0001 000: object type 2 (LC), rate index 8 (16000 Hz),
    // one channel, then three zero bits.
    EXPECT_EQ(0x14, table[0]->config[0]);
    EXPECT_EQ(0x08, table[0]->config[1]);
    EXPECT_EQ(SVX_CODE_MPG4, table[1]->subtype);
    EXPECT_EQ(176u, table[1]->channels_or_width);
    EXPECT_EQ(144u, table[1]->rate_or_height);
    ASSERT_GT(table[1]->config_len, 4u);
    // 00 00 01 B0 is the start code of the MPEG-4 visual object sequence. The byte after it,
    // config[4], is the profile and level, which getinfo must report as video_profile further
    // down.
    EXPECT_EQ(0, std::memcmp(table[1]->config, "\x00\x00\x01\xB0", 4));
    // No user-data section survives.
    for (OMX_U32 i = 0; i + 3 < table[1]->config_len; ++i)
      EXPECT_FALSE(table[1]->config[i] == 0 && table[1]->config[i + 1] == 0 &&
                   table[1]->config[i + 2] == 1 && table[1]->config[i + 3] == 0xB2);
    // The rate is given in hundredths of a frame per second: 10 frames in 1 second give 1000. The
    // tolerance of 20 is thus 0.2 frames a second.
    OMX_U32 fps = 0, frames = 0;
    EXPECT_EQ(0, svx_mp4handler_getvfps(c, &fps, &frames));
    EXPECT_EQ(10u, frames);
    EXPECT_NEAR(1000.0, fps, 20.0);
    svx_mp4_info_t info;
    ASSERT_EQ(0, svx_mp4handler_getinfo(c, &info));
    // In milliseconds. An AAC frame of 1024 samples lasts 64 ms at 16 kHz, so the audio track can
    // run past the second; 80 ms leaves room for one such frame.
    EXPECT_NEAR(1000.0, info.duration, 80.0);
    EXPECT_EQ(table[1]->config[4], info.video_profile);
    // Set to 1 beforehand, so that the zero expected below proves the call wrote it.
    OMX_U32 flags = 1;
    SVX_MP_AUDIO_CONTENT_SUPPORT_INFO a = {};
    SVX_MP_VIDEO_CONTENT_SUPPORT_INFO v = {};
    ASSERT_EQ(0, svx_mp4handler_getcontentsupportinfo(c, &flags, &a, &v));
    EXPECT_EQ(0u, flags);
    EXPECT_EQ(SVX_CODE_AAC, a.nCodec);
    EXPECT_EQ(1u, a.nStreams);
    EXPECT_EQ(SVX_CODE_MPG4, v.nCodec);
    EXPECT_EQ(fps, v.nFramerate);

    // File order: every packet of both tracks, each track in its order.
    Reader r;
    frame_info_t f;
    size_t vi = 0, ai = 0;
    OMX_U32 lastVideoTime = 0;
    // The bound ends the test if the handler never reports the end; the two counts after the loop
    // then show what is missing.
    for (int guard = 0; guard < 1000; ++guard) {
      ASSERT_EQ(0, r.Next(c, &f));
      // Both conditions are needed: the flag can come with a sample that still holds data, and
      // stopping on the flag alone would leave that sample uncounted.
      if (f.num_bytes == 0 && f.end_of_stream) break;
      EXPECT_EQ(SVX_PACKET_COMPLETE, f.packet_type);
      if (f.stream_id == 1) {
        // Guards the indexing that follows, in case the handler delivers more samples than ffprobe
        // lists.
        ASSERT_LT(vi, video.size());
        EXPECT_EQ(video[vi].size, f.num_bytes) << vi;
        EXPECT_EQ(video[vi].key ? 1u : 0u, f.key_frame) << vi;
        EXPECT_EQ(vi, f.seq_num);
        // The first frame has no predecessor to measure from. Later ones follow 100 ms apart at 10
        // frames a second.
        if (vi > 0) {
          EXPECT_NEAR(100.0, (double)(f.time_ms - lastVideoTime), 1.0);
        }
        lastVideoTime = f.time_ms;
        ++vi;
      } else {
        ASSERT_EQ(0, f.stream_id);
        ASSERT_LT(ai, audio.size());
        EXPECT_EQ(audio[ai].size, f.num_bytes) << ai;
        ++ai;
      }
    }
    // The checks in the loop only cover samples that arrived; these two find samples left out at
    // the end of a track.
    EXPECT_EQ(video.size(), vi);
    EXPECT_EQ(audio.size(), ai);
    EXPECT_EQ(0, svx_mp4handler_close(c));
  });
}

TEST(Mp4Handler, H264SeekLandsOnKeyFramesAndStepsBackToEarlierOnes) {
  hosttools::TempDir dir("mp4h");
  // With the interval fixed at 5 and scene cuts switched off, key frames fall on 0, 5, 10 and 15,
  // that is at 0, 500, 1000 and 1500 ms. The sequence numbers expected below depend on this.
  Bytes file = Clip(dir, "clip.mp4",
                    {"-c:v", "libx264", "-profile:v", "baseline", "-g", "5", "-keyint_min", "5",
                     "-sc_threshold", "0", "-bf", "0", "-pix_fmt", "yuv420p"},
                    {}, 2.0);
  ASSERT_FALSE(file.empty());
  std::vector<Packet> video = ProbePackets(dir.Path("clip.mp4"), "v");
  ASSERT_EQ(20u, video.size());
  RunInKernel([&] {
    std::string loc = Locator(file);
    OMX_U32 count = 0;
    stream_info_t** table = nullptr;
    svx_mp4handler_ctx_t* c = svx_mp4handler_selectplay(loc.c_str(), &count, &table);
    ASSERT_NE(nullptr, c);
    ASSERT_EQ(1u, count);
    EXPECT_EQ(SVX_CODE_H264, table[0]->subtype);
    // The parameter sets with start codes: SPS (profile 66) first.
    ASSERT_GT(table[0]->config_len, 8u);
    EXPECT_EQ(0, std::memcmp(table[0]->config, "\x00\x00\x00\x01", 4));
    // The low five bits of the byte after the start code are the NAL unit type, 7 for an SPS: 0x67
    // & 0x1F = 7, for example. The next byte is the profile, 66 for baseline.
    EXPECT_EQ(7, table[0]->config[4] & 0x1F);
    EXPECT_EQ(66, table[0]->config[5]);
    svx_mp4_info_t info;
    svx_mp4handler_getinfo(c, &info);
    EXPECT_EQ(66, info.video_profile);
    // Preset to 7, so that the zeros show the call sets both values for a track it doesn't
    // measure.
    OMX_U32 fps = 7, frames = 7;
    svx_mp4handler_getvfps(c, &fps, &frames);
    EXPECT_EQ(0u, fps);  // only MPEG-4 and H.263 tracks are measured
    EXPECT_EQ(0u, frames);

    Reader r;
    frame_info_t f;
    ASSERT_EQ(0, r.Next(c, &f, 0));
    // Samples come with start codes in place of NAL lengths.
    EXPECT_EQ(0, std::memcmp(f.data, "\x00\x00\x00\x01", 4));
    // A start code of four bytes takes the place of a length of four bytes, so the sample keeps
    // the size ffprobe gives.
    EXPECT_EQ(video[0].size, f.num_bytes);

    // 1250 ms lies between frames 12 and 13. The seek goes back to the key frame before that time,
    // not on to the one at 1500 ms.
    ASSERT_EQ(0, svx_mp4handler_seek(c, 1250));
    ASSERT_EQ(0, r.Next(c, &f, 0));
    EXPECT_EQ(1u, f.key_frame);
    EXPECT_EQ(10u, f.seq_num);  // the key frame at 1000 ms
    EXPECT_NEAR(1000.0, f.time_ms, 1.0);
    // These two reads deliver frames 11 and 12, which sets the starting point for the steps back.
    ASSERT_EQ(0, r.Next(c, &f, 0));
    ASSERT_EQ(0, r.Next(c, &f, 0));
    // Back from frame 12: key frames 10, 5 and 0.
    ASSERT_EQ(0, r.Prev(c, &f, 0));
    EXPECT_EQ(10u, f.seq_num);
    // The key frame just delivered becomes the new position, so a further step leads from 10 to 5
    // instead of giving 10 again.
    ASSERT_EQ(0, r.Prev(c, &f, 0));
    EXPECT_EQ(5u, f.seq_num);
    ASSERT_EQ(0, r.Prev(c, &f, 0));
    EXPECT_EQ(0u, f.seq_num);
    // None before the first: the first key frame again.
    ASSERT_EQ(0, r.Prev(c, &f, 0));
    EXPECT_EQ(0u, f.seq_num);
    EXPECT_EQ(1u, f.key_frame);

    // Past the duration: refused, the position kept.
    EXPECT_EQ(-1, svx_mp4handler_seek(c, 5000));
    // Stepping back and reading on share one position: frame 0 was the last one delivered, so
    // frame 1 comes next, and the refused seek hasn't changed that.
    ASSERT_EQ(0, r.Next(c, &f, 0));
    EXPECT_EQ(1u, f.seq_num);
    // To the end: the last sample carries the flag, then the empty end.
    ASSERT_EQ(0, svx_mp4handler_seek(c, 1900));
    // Frame 19 starts at 1900 ms and the key frame before it is 15, so five reads deliver frames
    // 15 to 19.
    for (int i = 0; i < 5; ++i) ASSERT_EQ(0, r.Next(c, &f, 0));
    EXPECT_EQ(19u, f.seq_num);
    EXPECT_EQ(1u, f.end_of_stream);
    EXPECT_GT(f.num_bytes, 0u);
    ASSERT_EQ(0, r.Next(c, &f, 0));
    EXPECT_EQ(1u, f.end_of_stream);
    EXPECT_EQ(0u, f.num_bytes);
    svx_mp4handler_close(c);
  });
}

TEST(Mp4Handler, ThreeGpWithAmrAndAacTracksPlaysTheAacTrackAndH263) {
  hosttools::TempDir dir("mp4h");
  Bytes amr = audiofix::SoxSine("amr-nb", 8000, 1, 1.0, 440);
  ASSERT_TRUE(hosttools::WriteHostFile(dir.Path("a.amr"), amr));
  // The map options count inputs in command-line order: 0 is the test picture, 1 the sine and 2
  // the AMR file, which Clip places after its own two. The order of the maps sets the order of the
  // tracks.
  Bytes file = Clip(
      dir, "clip.3gp", {"-c:v", "h263", "-g", "5"}, {"-c:a", "aac", "-b:a", "24k"}, 1.0,
      {"-i", dir.Path("a.amr"), "-map", "0:v", "-map", "2:a", "-map", "1:a", "-c:a:0", "copy"});
  ASSERT_FALSE(file.empty());
  RunInKernel([&] {
    std::string loc = Locator(file);
    OMX_U32 count = 0;
    stream_info_t** table = nullptr;
    svx_mp4handler_ctx_t* c = svx_mp4handler_selectplay(loc.c_str(), &count, &table);
    ASSERT_NE(nullptr, c);
    ASSERT_EQ(2u, count);
    EXPECT_EQ(SVX_CODE_AAC, table[0]->subtype);
    EXPECT_EQ(SVX_CODE_H263, table[1]->subtype);
    OMX_U32 fps = 0, frames = 0;
    svx_mp4handler_getvfps(c, &fps, &frames);
    EXPECT_EQ(10u, frames);
    OMX_U32 flags = 1;
    SVX_MP_AUDIO_CONTENT_SUPPORT_INFO a = {};
    SVX_MP_VIDEO_CONTENT_SUPPORT_INFO v = {};
    svx_mp4handler_getcontentsupportinfo(c, &flags, &a, &v);
    EXPECT_EQ(0u, flags);
    EXPECT_EQ(10u, v.nLevel);
    // The AMR track is never read, in file order or otherwise.
    Reader r;
    frame_info_t f;
    int audioFrames = 0;
    for (int guard = 0; guard < 1000; ++guard) {
      ASSERT_EQ(0, r.Next(c, &f));
      if (f.num_bytes == 0 && f.end_of_stream) break;
      ASSERT_LT(f.stream_id, 2);
      if (f.stream_id == 0) {
        EXPECT_NE(0x3C, f.data[0]);  // not an AMR 12.2 frame
        ++audioFrames;
      }
    }
    EXPECT_EQ(ProbePackets(dir.Path("clip.3gp"), "a:0").size(), (size_t)audioFrames);
    svx_mp4handler_close(c);

    // AMR alone: the nominal figures.
    Bytes amrOnly;
    {
      hosttools::TempDir d2("mp4h");
      ASSERT_TRUE(hosttools::WriteHostFile(d2.Path("a.amr"), amr));
      hosttools::CmdResult res = Tool("ffmpeg", {"-v", "error", "-nostdin", "-i", d2.Path("a.amr"),
                                                 "-c", "copy", d2.Path("a.3gp")});
      ASSERT_EQ(0, res.status) << res.out;
      // Read into a vector declared outside this block, because the locator made from it is used
      // after the block ends.
      amrOnly = hosttools::ReadHostFile(d2.Path("a.3gp"));
    }
    std::string loc2 = Locator(amrOnly);
    c = svx_mp4handler_selectplay(loc2.c_str(), &count, &table);
    ASSERT_EQ(1u, count);
    EXPECT_EQ(SVX_CODE_AMR, table[0]->subtype);
    EXPECT_EQ(12200u, table[0]->bitrate);
    EXPECT_EQ(8000u, table[0]->rate_or_height);
    ASSERT_EQ(0, r.Next(c, &f, 0));
    // The length follows from the frame's first byte, which is part of the sample. For 0x3C the
    // mode is (0x3C >> 3) & 15 = 7, the 12.2 kbit/s mode, with 32 bytes including that byte.
    EXPECT_EQ(AMR_getframelength(f.data[0]), f.num_bytes);  // one whole frame a sample
    svx_mp4handler_close(c);
  });
}

TEST(Mp4Handler, RefusedSourcesSayWhyInTheFlags) {
  hosttools::TempDir dir("mp4h");
  Bytes good = Clip(dir, "clip.mp4", kMpeg4, {});
  ASSERT_FALSE(good.empty());
  // A movie header cut short.
  Bytes cut(good.begin(), good.begin() + (long)good.size() - 40);
  // The opening of a RIFF/WAVE file: it can be read but isn't an MP4, so the result must be a
  // parsing error and not an I/O error.
  Bytes text = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' '};
  // A sample table of one fixed sample size whose count claims far more
  // samples than the file holds (the table is not made for the count).
  Bytes countless = good;
  // The array also holds a terminating zero; the search ends at kStsz + 4 to leave it out.
  const char kStsz[] = "stsz";
  auto stsz = std::search(countless.begin(), countless.end(), kStsz, kStsz + 4);
  ASSERT_LE(stsz + 16, countless.end());
  // Counted from the type code, the box holds 4 bytes of code, 4 of version and flags, 4 of sample
  // size and 4 of sample count. Writing at offset 8 therefore sets the size to 1 and the count to
  // 0xFFFFFFFF.
  const unsigned char kFixedOneByteSamples[] = {0, 0, 0, 1, 0xFF, 0xFF, 0xFF, 0xFF};
  std::copy(kFixedOneByteSamples, kFixedOneByteSamples + 8, stsz + 8);
  RunInKernel([&] {
    gluetest::BootWithRamVolumes();
    struct Case {
      std::string locator;
      OMX_U32 flags;
    } cases[] = {
        {"/Media/none.mp4", SVX_MP_CONTENT_FILE_IO_ERROR},
        {Locator(text), SVX_MP_CONTENT_FILE_PARSING_ERROR},
        {Locator(cut), SVX_MP_CONTENT_FILE_PARSING_ERROR},
        {Locator(countless), SVX_MP_CONTENT_FILE_PARSING_ERROR},
    };
    for (const Case& k : cases) {
      OMX_U32 count = 9;
      // A refused source still yields a context, which is what the reason is asked from, and it
      // has to be closed like any other. The count starts at 9 to show that it is set to zero, and
      // the table may be left out.
      svx_mp4handler_ctx_t* c = svx_mp4handler_selectplay(k.locator.c_str(), &count, nullptr);
      ASSERT_NE(nullptr, c);
      EXPECT_EQ(0u, count) << k.locator;
      OMX_U32 flags = 0;
      SVX_MP_AUDIO_CONTENT_SUPPORT_INFO a = {};
      SVX_MP_VIDEO_CONTENT_SUPPORT_INFO v = {};
      svx_mp4handler_getcontentsupportinfo(c, &flags, &a, &v);
      EXPECT_EQ(k.flags, flags) << k.locator;
      frame_info_t f = {};
      OMX_U8 b[16];
      f.data = b;
      f.num_bytes = 16;
      EXPECT_EQ(-1, svx_mp4handler_getframe(c, &f));
      EXPECT_EQ(0, svx_mp4handler_close(c));
    }
    frame_info_t f = {};
    EXPECT_EQ(-1, svx_mp4handler_getframe(nullptr, &f));
    EXPECT_EQ(-1, svx_mp4handler_seek(nullptr, 0));
    EXPECT_EQ(-1, svx_mp4handler_close(nullptr));
    // A sample larger than the caller's room is a read failure.
    std::string loc = Locator(good);
    svx_mp4handler_ctx_t* c = svx_mp4handler_selectplay(loc.c_str(), nullptr, nullptr);
    OMX_U8 small[8];
    f = {};
    f.stream_id = 0xFFFF;
    f.data = small;
    // Eight bytes can't hold the clip's first video sample. The handler must answer -1 and not
    // deliver a part of it.
    f.num_bytes = sizeof small;
    EXPECT_EQ(-1, svx_mp4handler_getframe(c, &f));
    svx_mp4handler_close(c);
  });
}

// The position of the first four-character code in a file.
size_t Find(const Bytes& b, const char* code) {
  // Written as i + 4 <= size because size() - 4 would wrap around for a file shorter than four
  // bytes. Such a file gives npos, like one without the code.
  for (size_t i = 0; i + 4 <= b.size(); ++i)
    if (std::memcmp(b.data() + i, code, 4) == 0) return i;
  return std::string::npos;
}

TEST(Mp4Handler, UnknownAudioEntryPlaysVideoOnlyAndZeroSizedVideoGetsTheDefaultSize) {
  hosttools::TempDir dir("mp4h");
  Bytes h264 = Clip(dir, "a.mp4",
                    {"-c:v", "libx264", "-profile:v", "baseline", "-pix_fmt", "yuv420p"}, kAac);
  Bytes mpeg4 = Clip(dir, "b.mp4", kMpeg4, {});
  ASSERT_FALSE(h264.empty());
  ASSERT_FALSE(mpeg4.empty());
  // An audio sample entry of a codec the handler does not play.
  size_t at = Find(h264, "mp4a");
  ASSERT_NE(std::string::npos, at);
  // The new code has the same length as the old one, so all box sizes and offsets in the file
  // still hold.
  std::memcpy(h264.data() + at, "wma ", 4);
  // A visual sample entry of 0 x 0 pixels.
  at = Find(mpeg4, "mp4v");
  ASSERT_NE(std::string::npos, at);
  // From the type code, width comes after 4 bytes of code, 6 reserved, 2 of data reference index
  // and 16 predefined or reserved: 28 in all. Width and height take two bytes each, so four zeros
  // clear both.
  std::memset(mpeg4.data() + at + 28, 0, 4);
  RunInKernel([&] {
    std::string loc = Locator(h264);
    OMX_U32 count = 0;
    stream_info_t** table = nullptr;
    svx_mp4handler_ctx_t* c = svx_mp4handler_selectplay(loc.c_str(), &count, &table);
    ASSERT_EQ(1u, count);
    EXPECT_EQ(SVX_CODE_H264, table[0]->subtype);
    OMX_U32 flags = 0;
    SVX_MP_AUDIO_CONTENT_SUPPORT_INFO a = {};
    SVX_MP_VIDEO_CONTENT_SUPPORT_INFO v = {};
    svx_mp4handler_getcontentsupportinfo(c, &flags, &a, &v);
    EXPECT_EQ(SVX_MP_CONTENT_UNSUPPORTED_AUDIO_CODEC, flags);
    Reader r;
    frame_info_t f;
    for (int i = 0; i < 5; ++i) {
      ASSERT_EQ(0, r.Next(c, &f));
      // With the audio track left out, video moves up to index 0; beside a playable audio track it
      // has index 1.
      EXPECT_EQ(0, f.stream_id);
      EXPECT_EQ(0, std::memcmp(f.data, "\x00\x00\x00\x01", 4));  // video samples only
    }
    svx_mp4handler_close(c);

    loc = Locator(mpeg4);
    c = svx_mp4handler_selectplay(loc.c_str(), &count, &table);
    ASSERT_EQ(1u, count);
    EXPECT_EQ(176u, table[0]->channels_or_width);
    EXPECT_EQ(144u, table[0]->rate_or_height);
    svx_mp4handler_getcontentsupportinfo(c, &flags, &a, &v);
    // A missing picture size isn't a reason to refuse: the track plays and no flag is raised.
    EXPECT_EQ(0u, flags);
    svx_mp4handler_close(c);
  });
}

// Records the samples of a clip read by the handler into `out` on the
// phone; returns the write results' sum of bytes, or -1 at the first
// refused frame. `maxSize` 0 for no limit.
struct RecordResult {
  // The preset 1 differs from both answers that end a recording here, 0 at the size limit and -1
  // for a refusal.
  OMX_S32 stopped_with = 1;  // the write result that ended it, 1 when none did
  // Counts frames written whole; the one that ended the loop isn't included.
  OMX_U32 frames = 0;
};

// With `lateConfig` the streams are created without their configuration,
// which comes through update_stream_info before the first frame.
RecordResult Record(const Bytes& clip, const char* out, OMX_U32 maxSize, OMX_U32 cancelled,
                    OMX_S32* finish, bool lateConfig = false) {
  // Reads with a play context and feeds the writer in the same loop. The writer's calls take no
  // context: the recording is state kept by the handler, so create, the frames and finish must
  // come in this order.
  RecordResult res;
  std::string loc = Locator(clip);
  OMX_U32 count = 0;
  stream_info_t** table = nullptr;
  svx_mp4handler_ctx_t* c = svx_mp4handler_selectplay(loc.c_str(), &count, &table);
  EXPECT_NE(nullptr, c);
  svx_mp4_stream_t streams[2] = {};
  for (OMX_U32 i = 0; i < count; ++i) {
    const stream_info_t* s = table[i];
    // Entries keep the order of the table, so the stream ids of the frames read also fit the
    // streams created. The config pointer is the table's own, not a copy, and is taken while the
    // play context is open.
    streams[i] = {s->type,           s->subtype,    s->bitrate, s->channels_or_width,
                  s->rate_or_height, s->config_len, s->config};
  }
  svx_record_request_t req = {out, {count, 0}, maxSize};
  // A second set of descriptions, so that clearing the configuration here leaves `streams`
  // complete for the later update.
  svx_mp4_stream_t bare[2] = {streams[0], streams[1]};
  if (lateConfig)
    for (svx_mp4_stream_t& b : bare) {
      b.config = nullptr;
      b.config_len = 0;
    }
  EXPECT_EQ(0, svx_mp4handler_create(&req, bare));
  if (lateConfig) {
    for (OMX_U32 i = 0; i < count; ++i)
      EXPECT_EQ(0, svx_mp4handler_update_stream_info(&streams[i], i));
  }
  static OMX_U8 buf[kRoom];
  for (int guard = 0; guard < 2000; ++guard) {
    frame_info_t f = {};
    f.stream_id = 0xFFFF;
    f.data = buf;
    f.num_bytes = kRoom;
    EXPECT_EQ(0, svx_mp4handler_getframe(c, &f));
    // The end is known by the empty frame, so the last sample, which carries the end flag along
    // with data, is still written.
    if (f.num_bytes == 0) break;
    OMX_S32 w = svx_mp4handler_write_frame(&f, buf);
    // Success is the frame's full size. Any other answer is kept as the reason and stops the copy.
    if (w != (OMX_S32)f.num_bytes) {
      res.stopped_with = w;
      break;
    }
    ++res.frames;
  }
  // Reached after a stopped copy as well, so finish still completes a file that hit its limit.
  svx_mp4handler_close(c);
  *finish = svx_mp4handler_finish(cancelled);
  return res;
}

TEST(Mp4Handler, WrittenFilesAreReadBackByFfprobeWithTheirBrandAndSamples) {
  hosttools::TempDir dir("mp4h");
  Bytes clip = Clip(dir, "clip.mp4", kMpeg4, kAac);
  ASSERT_FALSE(clip.empty());
  std::vector<Packet> video = ProbePackets(dir.Path("clip.mp4"), "v");
  std::vector<Packet> audio = ProbePackets(dir.Path("clip.mp4"), "a");
  struct Case {
    const char* path;
    const char* brand;
  } cases[] = {{"/Media/rec.3gp", "3gp5"}, {"/Media/rec.mp4", "isom"}, {"/Media/rec.skm", "skm2"}};
  Bytes files[3];
  RunInKernel([&] {
    gluetest::BootWithRamVolumes();
    for (int i = 0; i < 3; ++i) {
      // -9 is none of the handler's answers, so the 0 checked below must come from finish.
      OMX_S32 fin = -9;
      RecordResult r = Record(clip, cases[i].path, 0, 0, &fin);
      EXPECT_EQ(1, r.stopped_with);
      EXPECT_EQ(0, fin);
      files[i] = gluetest::FileBytes(cases[i].path);
      // Asked after finish, the record size is that of the whole file, headers included, and not
      // just of the samples.
      EXPECT_EQ(files[i].size(), svx_mp4handler_getrecordsize());
    }
  });
  for (int i = 0; i < 3; ++i) {
    const Case& k = cases[i];
    const Bytes& written = files[i];
    ASSERT_GT(written.size(), 16u);
    // The file opens with a box of 4 bytes size and 4 bytes type, so the main brand stands at
    // offset 8. It follows the extension of the path given to create.
    EXPECT_EQ(0, std::memcmp(written.data() + 8, k.brand, 4)) << k.path;
    std::string host = dir.Path(std::string("w_") + k.brand + ".mp4");
    ASSERT_TRUE(hosttools::WriteHostFile(host, written));
    std::string streams = Probe(
        host, {"-show_entries", "stream=codec_name,width,height,sample_rate", "-of", "csv=p=0"});
    EXPECT_NE(std::string::npos, streams.find("aac,16000")) << streams;
    EXPECT_NE(std::string::npos, streams.find("mpeg4,176,144")) << streams;
    std::vector<Packet> v2 = ProbePackets(host, "v");
    std::vector<Packet> a2 = ProbePackets(host, "a");
    ASSERT_EQ(video.size(), v2.size());
    ASSERT_EQ(audio.size(), a2.size());
    for (size_t i = 0; i < video.size(); ++i) {
      EXPECT_EQ(video[i].size, v2[i].size) << i;
      EXPECT_EQ(video[i].key, v2[i].key) << i;
    }
    // ffmpeg decodes the whole file without an error.
    hosttools::CmdResult dec =
        Tool("ffmpeg", {"-v", "error", "-nostdin", "-i", host, "-f", "null", "-"});
    // The exit status isn't enough, as ffmpeg can pass over a damaged frame and still end with 0.
    // At "-v error" an empty output shows that nothing was reported.
    EXPECT_EQ(0, dec.status);
    EXPECT_EQ("", dec.out);
  }
}

TEST(Mp4Handler, H264RecordingAndTheSizeLimitStillGiveAPlayableFile) {
  hosttools::TempDir dir("mp4h");
  Bytes clip = Clip(
      dir, "clip.mp4",
      {"-c:v", "libx264", "-profile:v", "baseline", "-g", "5", "-bf", "0", "-pix_fmt", "yuv420p"},
      {}, 2.0);
  ASSERT_FALSE(clip.empty());
  Bytes full, limited;
  OMX_U32 limitedFrames = 0;
  RunInKernel([&] {
    gluetest::BootWithRamVolumes();
    OMX_S32 fin = -9;
    // The last argument holds back the parameter sets until after create, so this file decodes
    // only if the later update reaches its header.
    RecordResult r = Record(clip, "/Media/full.mp4", 0, 0, &fin, true);
    EXPECT_EQ(0, fin);
    EXPECT_EQ(20u, r.frames);
    full = gluetest::FileBytes("/Media/full.mp4");
    // Taken from the full recording, so the limit falls in the middle of the clip whatever size
    // the encoder produces.
    OMX_U32 max = (OMX_U32)full.size() / 2;
    r = Record(clip, "/Media/half.mp4", max, 0, &fin);
    EXPECT_EQ(0, r.stopped_with);  // the limit ends writing quietly
    EXPECT_EQ(0, fin);
    limitedFrames = r.frames;
    limited = gluetest::FileBytes("/Media/half.mp4");
    // The limit covers the finished file, so the writer must stop early enough to leave room for
    // the movie header.
    EXPECT_LE(limited.size(), max);
    EXPECT_EQ(limited.size(), svx_mp4handler_getrecordsize());
  });
  ASSERT_GT(limitedFrames, 0u);
  ASSERT_LT(limitedFrames, 20u);
  ASSERT_TRUE(hosttools::WriteHostFile(dir.Path("full.mp4"), full));
  ASSERT_TRUE(hosttools::WriteHostFile(dir.Path("half.mp4"), limited));
  EXPECT_EQ(20u, ProbePackets(dir.Path("full.mp4"), "v").size());
  // Each frame the writer accepted is in the file, and the one that met the limit is not.
  EXPECT_EQ(limitedFrames, ProbePackets(dir.Path("half.mp4"), "v").size());
  std::string s = Probe(dir.Path("full.mp4"),
                        {"-show_entries", "stream=codec_name,profile,width", "-of", "csv=p=0"});
  EXPECT_NE(std::string::npos, s.find("h264,Constrained Baseline,176")) << s;
  for (const char* name : {"full.mp4", "half.mp4"}) {
    hosttools::CmdResult dec =
        Tool("ffmpeg", {"-v", "error", "-nostdin", "-i", dir.Path(name), "-f", "null", "-"});
    EXPECT_EQ(0, dec.status) << name;
    EXPECT_EQ("", dec.out) << name;
  }
}

TEST(Mp4Handler, CancelledRecordingHasNoMovieHeaderAndEndedWritingRefusesFrames) {
  hosttools::TempDir dir("mp4h");
  Bytes clip = Clip(dir, "clip.mp4", kMpeg4, {});
  ASSERT_FALSE(clip.empty());
  RunInKernel([&] {
    gluetest::BootWithRamVolumes();
    OMX_S32 fin = -9;
    RecordResult r = Record(clip, "/Media/gone.3gp", 0, 1, &fin);
    EXPECT_EQ(10u, r.frames);
    EXPECT_EQ(0, fin);
    Bytes got = gluetest::FileBytes("/Media/gone.3gp");
    ASSERT_GT(got.size(), 32u);
    // Built from the whole range, so the zero bytes in the file don't cut the text short before
    // the search.
    std::string body(got.begin(), got.end());
    // The samples are stored as they come, but a cancelled finish leaves out the header that
    // describes them, and still returns 0.
    EXPECT_EQ(std::string::npos, body.find("moov"));
    EXPECT_NE(std::string::npos, body.find("mdat"));

    // A codec the files do not hold is refused at create.
    svx_mp4_stream_t wma = {SVX_MP4_STREAM_AUDIO, SVX_CODE_WMA9, 64000, 2, 44100, 0, nullptr};
    svx_record_request_t req = {"/Media/x.mp4", {1, 0}, 0};
    EXPECT_EQ(-1, svx_mp4handler_create(&req, &wma));
    // After the limit: every frame is refused until finish.
    svx_mp4_stream_t amr = {SVX_MP4_STREAM_AUDIO, SVX_CODE_AMR, 12200, 1, 8000, 0, nullptr};
    svx_record_request_t small = {"/Media/s.3gp", {1, 0}, 1200};
    // This also shows that the refused create before it left no recording open that would block a
    // new one.
    ASSERT_EQ(0, svx_mp4handler_create(&small, &amr));
    // 0x3C marks a 12.2 kbit/s frame, which takes 32 bytes with its header; the zeros behind it
    // are enough, as nothing decodes them.
    OMX_U8 frame[32] = {0x3C};
    frame_info_t f = {};
    f.data = frame;
    f.num_bytes = sizeof frame;
    OMX_S32 w = 32;
    int n = 0;
    // 1200 / 32 = 37.5, so the limit must be met by the 38th frame at the latest, well before the
    // bound of 100. Each AMR frame lasts 20 ms, hence the time stamps.
    for (; n < 100 && w == 32; ++n) {
      f.time_ms = (OMX_U32)n * 20;
      w = svx_mp4handler_write_frame(&f, frame);
    }
    EXPECT_EQ(0, w);
    // The frame that meets the limit gets 0 and later ones get -1, so a caller can tell the end of
    // the room from a call made after it.
    EXPECT_EQ(-1, svx_mp4handler_write_frame(&f, frame));
    EXPECT_EQ(-1, svx_mp4handler_update_stream_info(&amr, 0));
    EXPECT_EQ(0, svx_mp4handler_finish(0));
    Bytes s = gluetest::FileBytes("/Media/s.3gp");
    EXPECT_LE(s.size(), 1200u);
    EXPECT_GT(s.size(), 0u);
    std::string sb(s.begin(), s.end());
    // The sample entry for AMR stands in the movie header, so finding it shows that finish wrote
    // the header within the 1200 bytes.
    EXPECT_NE(std::string::npos, sb.find("samr"));
  });
}

}  // namespace mp4test
