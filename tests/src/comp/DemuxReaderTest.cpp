// Tests of the container demux readers through the OpenMAX core on the RAM
// volume, over files made by ffmpeg: an MP4 file's properties, both ports
// set from its streams, each stream's configuration in front of its first
// frame and every sample to the end of stream; a seek in an H.264 file
// restarting the video on a key frame; an ASF file of sound only; the
// readers' roles; a RealMedia file, which the handler refuses; and RTSP
// sessions with a scripted server on the loopback network: both ports from
// the session's streams, the pieces of a video picture gathered into one
// buffer, the end after the server's BYE, the session paused and resumed
// with the component, its parameter requests and a URI without the scheme.
#include <algorithm>
#include <cstring>

#include "AudioFixtures.h"
#include "BoardGlueTestSupport.h"
#include "Ffprobe.h"
#include "Harness.h"
#include "HostTools.h"
#include "MediaTest.h"
#include "OMX_Component.h"
#include "OMX_Core.h"
#include "OMX_FileProperty.h"
#include "RtspPeer.h"
#include "SVXDemuxReaders.h"
#include "VideoClips.h"
#include "chipkit/KitSerial.h"

namespace demuxtest {

using audiofix::Bytes;

// `seconds` of test picture (176 x 144, 10 frames a second) and a 16 kHz
// tone, encoded with the options given (empty: no such stream).
Bytes Clip(const hosttools::TempDir& dir, const std::string& name,
           const std::vector<std::string>& video, const std::vector<std::string>& audio,
           int seconds) {
  // The inputs come first and the encoder options last, because ffmpeg applies options to the next
  // file named on its command line. At 10 frames a second, 2 seconds give 20 pictures.
  std::vector<std::string> a;
  std::string d = std::to_string(seconds);
  if (!video.empty())
    a.insert(a.end(), {"-f", "lavfi", "-i", "testsrc=size=176x144:rate=10:duration=" + d});
  if (!audio.empty())
    a.insert(a.end(), {"-f", "lavfi", "-i", "sine=frequency=440:sample_rate=16000:duration=" + d});
  a.insert(a.end(), video.begin(), video.end());
  a.insert(a.end(), audio.begin(), audio.end());
  return videoclips::Ffmpeg(dir, a, name);
}

// The number of packets of stream `kind` ("a" or "v") ffprobe finds.
size_t Packets(const hosttools::TempDir& dir, const std::string& name, const char* kind) {
  // The output format prints one line per packet and nothing else, so the number of lines is the
  // number of packets.
  return comptest::FfprobeLines({"-v", "error", "-select_streams", kind, "-show_entries",
                                 "packet=size", "-of", "csv=p=0", dir.Path(name)})
      .size();
}

// A key frame every 5 pictures and no B-frames: the MP4 test relies on both, for its check of the
// sync flag and for time stamps that rise picture by picture.
const std::vector<std::string> kMpeg4 = {"-c:v", "mpeg4", "-g", "5", "-bf", "0"};
// A group of 10 pictures at 10 a second puts a key frame on each full second, which the seek test
// counts on. The pixel format is given because the baseline profile takes only 4:2:0 pictures.
const std::vector<std::string> kH264 = {"-c:v", "libx264", "-profile:v", "baseline",
                                        "-g",   "10",      "-pix_fmt",   "yuv420p"};
const std::vector<std::string> kAac = {"-c:a", "aac", "-b:a", "32k"};

void SetUri(OMX_HANDLETYPE h, const std::string& uri) {
  OMX_PARAM_CONTENTURITYPE u = {};
  u.nSize = sizeof u;
  // A path too long for the field is cut, still with its closing zero.
  std::snprintf(reinterpret_cast<char*>(u.contentURI), sizeof u.contentURI, "%s", uri.c_str());
  // A failed ASSERT leaves only this function; the caller carries on and the test is marked as
  // failed.
  ASSERT_EQ(OMX_ErrorNone, OMX_SetParameter(h, OMX_IndexParamContentURI, &u));
}

// A copy of what a returned buffer held, needed because the buffer is refilled at once. Drain
// keeps at most 8 bytes in head, while DrainSession keeps the whole content.
struct Got {
  OMX_U32 port;
  OMX_U32 len;
  OMX_TICKS ts;
  OMX_U32 flags;
  Bytes head;
};

// A reader in Executing with one buffer on each enabled output port.
struct Reader {
  OMX_HANDLETYPE h = nullptr;
  OMX_BUFFERHEADERTYPE* out[2] = {nullptr, nullptr};
  OMX_BUFFERHEADERTYPE* clock = nullptr;
  // The component is given this log for its callbacks, so the Reader has to stay in place from
  // Start until Stop has freed the handle.
  CallbackLog log;

  // `audioSize`: the audio buffer's size when not the port's own.
  bool Start(const char* name, const std::string& uri, bool video, OMX_U32 audioSize = 0) {
    if (OMX_GetHandle(&h, const_cast<char*>(name), &log, log.Callbacks()) != OMX_ErrorNone)
      return false;
    // The URI goes in while the component is in Loaded, before the move to Idle is requested.
    SetUri(h, uri);
    if (audioSize != 0) {
      OMX_PARAM_PORTDEFINITIONTYPE def = {};
      def.nSize = sizeof def;
      def.nPortIndex = 0;
      // The definition is read first so that only the buffer size changes and the port's other
      // settings are written back as they were.
      OMX_GetParameter(h, OMX_IndexParamPortDefinition, &def);
      def.nBufferSize = audioSize;
      EXPECT_EQ(OMX_ErrorNone, OMX_SetParameter(h, OMX_IndexParamPortDefinition, &def));
    }
    // As with any OpenMAX component, a port that will get no buffers is disabled before Idle is
    // requested.
    if (!video) OMX_SendCommand(h, OMX_CommandPortDisable, SVX_DEMUX_VIDEO_PORT, nullptr);
    OMX_SendCommand(h, OMX_CommandStateSet, OMX_StateIdle, nullptr);
    for (OMX_U32 i = 0; i < (video ? 2u : 1u); ++i) {
      OMX_PARAM_PORTDEFINITIONTYPE def = {};
      def.nSize = sizeof def;
      def.nPortIndex = i;
      // The size is asked of the port again, so an audio size set above is the one allocated.
      OMX_GetParameter(h, OMX_IndexParamPortDefinition, &def);
      OMX_AllocateBuffer(h, &out[i], i, nullptr, def.nBufferSize);
    }
    OMX_AllocateBuffer(h, &clock, 2, nullptr, 64);
    OMX_SendCommand(h, OMX_CommandStateSet, OMX_StateExecuting, nullptr);
    // True means only that the handle exists and the commands were sent. A refused file or a
    // session still connecting gives true as well, so tests look in the log for the outcome.
    return true;
  }

  void Stop() {
    // Requests Loaded before freeing the buffers, since freeing them is what lets that move
    // complete. The video entry is null when its port was disabled.
    OMX_SendCommand(h, OMX_CommandStateSet, OMX_StateIdle, nullptr);
    OMX_SendCommand(h, OMX_CommandStateSet, OMX_StateLoaded, nullptr);
    for (OMX_U32 i = 0; i < 2; ++i)
      if (out[i] != nullptr) OMX_FreeBuffer(h, i, out[i]);
    OMX_FreeBuffer(h, 2, clock);
    EXPECT_EQ(OMX_ErrorNone, OMX_FreeHandle(h));
  }

  // Hands the buffers back until each brought its end of stream (or
  // `limit` buffers came).
  std::vector<Got> Drain(size_t limit = 2000) {
    std::vector<Got> got;
    // Starts behind the entries already in the log, so a second call does not report old buffers
    // again.
    size_t seen = log.filled.size();
    for (OMX_BUFFERHEADERTYPE* b : out)
      if (b != nullptr) OMX_FillThisBuffer(h, b);
    // Ends as soon as a refill brings no new entry, which suits file readers that answer within
    // the call. Sessions need DrainSession, where data arrives later. The limit stops a reader
    // that keeps returning buffers without an end.
    while (got.size() < limit && log.filled.size() > seen) {
      OMX_BUFFERHEADERTYPE* b = log.filled[seen++];
      got.push_back({b->nOutputPortIndex, b->nFilledLen, b->nTimeStamp, b->nFlags,
                     Bytes(b->pBuffer, b->pBuffer + std::min<OMX_U32>(b->nFilledLen, 8))});
      // The buffer with the end of stream is kept back, so the other port can go on to its own
      // end.
      if (!(b->nFlags & OMX_BUFFERFLAG_EOS)) OMX_FillThisBuffer(h, b);
    }
    return got;
  }

  bool Saw(const std::string& line) const {
    for (const std::string& l : log.Lines())
      if (l == line) return true;
    return false;
  }
};

std::vector<Got> OfPort(const std::vector<Got>& all, OMX_U32 port) {
  std::vector<Got> v;
  for (const Got& g : all)
    if (g.port == port) v.push_back(g);
  return v;
}

OMX_PARAM_PORTDEFINITIONTYPE PortDef(OMX_HANDLETYPE h, OMX_U32 port) {
  OMX_PARAM_PORTDEFINITIONTYPE def = {};
  def.nSize = sizeof def;
  def.nPortIndex = port;
  EXPECT_EQ(OMX_ErrorNone, OMX_GetParameter(h, OMX_IndexParamPortDefinition, &def));
  return def;
}

TEST(DemuxReader, Mp4GivesPropertiesConfigurationsAndEverySampleOfBothStreams) {
  hosttools::TempDir dir;
  Bytes file = Clip(dir, "clip.mp4", kMpeg4, kAac, 2);
  // ffprobe's counts serve as the reference for what the reader has to deliver.
  size_t audioPackets = Packets(dir, "clip.mp4", "a");
  size_t videoPackets = Packets(dir, "clip.mp4", "v");
  ASSERT_EQ(20u, videoPackets);
  ASSERT_GT(audioPackets, 20u);
  RunInKernel([&] {
    gluetest::BootWithRamVolumes();
    ASSERT_TRUE(gluetest::WriteBytes("/Media/clip.mp4", file));
    ASSERT_EQ(OMX_ErrorNone, OMX_Init());
    Reader r;
    ASSERT_TRUE(r.Start("OMX.zoze.container_demuxer.mp4", "file:///Media/clip.mp4", true));
    OMX_FILE_PROPERTYTYPE props = {};
    ASSERT_EQ(OMX_ErrorNone, OMX_GetParameter(r.h, OMX_IndexGetFileProperty, &props));
    const OMX_FM_MP4_PROPS& m = props.props.mp4Props;
    EXPECT_EQ(OMX_MP4_FILE, props.propertyIndex);
    EXPECT_EQ(2u, m.num_streams);
    // In milliseconds. The tolerance leaves room for the sound, which is coded in whole AAC frames
    // of 1024 samples, 64 ms each at 16 kHz.
    EXPECT_NEAR(2000.0, m.duration, 100.0);
    EXPECT_EQ(1, m.is_audio_on);
    EXPECT_EQ(AAC, m.audio_type);
    EXPECT_EQ(16000u, m.audio_samplerate);
    EXPECT_EQ(1, m.audio_channels);
    EXPECT_EQ(1, m.is_video_on);
    EXPECT_EQ(MPEG4, m.video_type);
    EXPECT_EQ(176, m.video_width);
    EXPECT_EQ(144, m.video_height);
    // The rate is given in hundredths: 10 pictures a second read as 1000.
    EXPECT_EQ(1000u, m.fmprops_ext.video_fps);
    EXPECT_EQ(20u, m.fmprops_ext.video_framenum);

    EXPECT_TRUE(r.Saw("Event(8, 0, 0)"));  // the format found
    OMX_PARAM_PORTDEFINITIONTYPE a = PortDef(r.h, 0), v = PortDef(r.h, 1);
    EXPECT_EQ(OMX_AUDIO_CodingAAC, a.format.audio.eEncoding);
    EXPECT_EQ(SVX_MP4_READER_AUDIO_BUFFER, a.nBufferSize);
    EXPECT_EQ(OMX_VIDEO_CodingMPEG4, v.format.video.eCompressionFormat);
    EXPECT_STREQ("MPEG4", v.format.video.cMIMEType);
    EXPECT_EQ(176u, v.format.video.nFrameWidth);
    EXPECT_EQ(144u, v.format.video.nFrameHeight);
    EXPECT_EQ(SVX_DEMUX_READER_VIDEO_BUFFER, v.nBufferSize);
    OMX_AUDIO_PARAM_AACPROFILETYPE aac = {};
    ASSERT_EQ(OMX_ErrorNone, OMX_GetParameter(r.h, OMX_IndexParamAudioAac, &aac));
    EXPECT_EQ(16000u, aac.nSampleRate);
    EXPECT_EQ(1u, aac.nChannels);
    // The structure was zeroed, so the first request was for port 0. The same request for the
    // video port is refused.
    aac.nPortIndex = 1;
    EXPECT_EQ(OMX_ErrorBadPortIndex, OMX_GetParameter(r.h, OMX_IndexParamAudioAac, &aac));

    std::vector<Got> all = r.Drain();
    std::vector<Got> audio = OfPort(all, 0), video = OfPort(all, 1);
    // Every sample, the end of stream on the last of each port.
    ASSERT_EQ(audioPackets, audio.size());
    ASSERT_EQ(videoPackets, video.size());
    EXPECT_TRUE(audio.back().flags & OMX_BUFFERFLAG_EOS);
    EXPECT_TRUE(video.back().flags & OMX_BUFFERFLAG_EOS);
    // The configurations come once, in front of the first frames: the
    // audio one of two bytes, the video one from its sequence header on.
    EXPECT_TRUE(audio[0].flags & OMX_BUFFERFLAG_EXTRADATA);
    EXPECT_FALSE(audio[1].flags & OMX_BUFFERFLAG_EXTRADATA);
    EXPECT_TRUE(video[0].flags & OMX_BUFFERFLAG_EXTRADATA);
    EXPECT_FALSE(video[1].flags & OMX_BUFFERFLAG_EXTRADATA);
    // In MPEG-4 video the start code ending in B0 opens the sequence header and the one ending in
    // B6 a picture. The first buffer so begins with the configuration and the second directly with
    // its picture.
    EXPECT_EQ((Bytes{0, 0, 1, 0xB0}), Bytes(video[0].head.begin(), video[0].head.begin() + 4));
    EXPECT_EQ((Bytes{0, 0, 1, 0xB6}), Bytes(video[1].head.begin(), video[1].head.begin() + 4));
    for (size_t i = 0; i < video.size(); ++i) {
      // 10 pictures a second are 100000 us apart, and the encoder's group of 5 puts the sync flag
      // on pictures 0, 5, 10 and 15 and on no others.
      EXPECT_EQ((OMX_TICKS)i * 100000, video[i].ts) << i;
      EXPECT_TRUE(video[i].flags & OMX_BUFFERFLAG_ENDOFFRAME);
      EXPECT_EQ(i % 5 == 0, (video[i].flags & OMX_BUFFERFLAG_SYNCFRAME) != 0) << i;
    }
    for (size_t i = 1; i < audio.size(); ++i) EXPECT_GT(audio[i].ts, audio[i - 1].ts) << i;
    r.Stop();
    OMX_Deinit();
  });
}

TEST(DemuxReader, AFrameWithItsConfigurationTooLargeForTheBufferIsAnOverflow) {
  hosttools::TempDir dir;
  Bytes file = Clip(dir, "clip.mp4", {}, kAac, 1);
  RunInKernel([&] {
    gluetest::BootWithRamVolumes();
    ASSERT_TRUE(gluetest::WriteBytes("/Media/clip.mp4", file));
    ASSERT_EQ(OMX_ErrorNone, OMX_Init());
    Reader r;
    ASSERT_TRUE(r.Start("OMX.zoze.container_demuxer.mp4", "/Media/clip.mp4", false, 8));
    std::vector<Got> got = r.Drain();
    // The first frame with its configuration does not fit: the buffer
    // comes back empty and the client hears why.
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(0u, got[0].len);
    // The overflow is not passed off as the end of the stream.
    EXPECT_FALSE(got[0].flags & OMX_BUFFERFLAG_EOS);
    EXPECT_TRUE(r.Saw("Error(Overflow, 0)"));
    r.Stop();
    OMX_Deinit();
  });
}

TEST(DemuxReader, Mp4SeekRestartsTheVideoOnTheKeyFrameBeforeTheTarget) {
  hosttools::TempDir dir;
  Bytes file = Clip(dir, "clip.mp4", kH264, kAac, 4);
  RunInKernel([&] {
    gluetest::BootWithRamVolumes();
    ASSERT_TRUE(gluetest::WriteBytes("/Media/clip.mp4", file));
    ASSERT_EQ(OMX_ErrorNone, OMX_Init());
    Reader r;
    ASSERT_TRUE(r.Start("OMX.zoze.container_demuxer.mp4", "/Media/clip.mp4", true));
    EXPECT_EQ(OMX_VIDEO_CodingAVC, PortDef(r.h, 1).format.video.eCompressionFormat);
    // Key frames lie at 0, 1, 2 and 3 s, so for a target of 2.5 s the video has to go back to 2 s
    // to be decodable.
    OMX_TIME_CONFIG_TIMESTAMPTYPE pos = {sizeof pos, {}, OMX_ALL, 2500000};
    ASSERT_EQ(OMX_ErrorNone, OMX_SetConfig(r.h, OMX_IndexConfigTimePosition, &pos));
    std::vector<Got> all = r.Drain();
    std::vector<Got> video = OfPort(all, 1), audio = OfPort(all, 0);
    ASSERT_GT(video.size(), 5u);
    ASSERT_FALSE(audio.empty());
    // The key frame at 2 s, with the parameter sets in front of it.
    EXPECT_EQ(2000000, video[0].ts);
    EXPECT_TRUE(video[0].flags & OMX_BUFFERFLAG_SYNCFRAME);
    EXPECT_TRUE(video[0].flags & OMX_BUFFERFLAG_EXTRADATA);
    // The parameter sets are sent again after a seek, each behind a four-byte start code, so the
    // decoder can begin at this buffer.
    EXPECT_EQ((Bytes{0, 0, 0, 1}), Bytes(video[0].head.begin(), video[0].head.begin() + 4));
    // The sound may start up to 100 ms after the target but no later.
    EXPECT_LE(audio[0].ts, 2600000);
    EXPECT_TRUE(video.back().flags & OMX_BUFFERFLAG_EOS);
    r.Stop();
    OMX_Deinit();
  });
}

TEST(DemuxReader, AsfOfSoundOnlyLeavesTheVideoPortWithoutStream) {
  hosttools::TempDir dir;
  Bytes file = Clip(dir, "a.asf", {}, {"-c:a", "wmav2", "-b:a", "32k"}, 1);
  RunInKernel([&] {
    gluetest::BootWithRamVolumes();
    ASSERT_TRUE(gluetest::WriteBytes("/Media/a.asf", file));
    ASSERT_EQ(OMX_ErrorNone, OMX_Init());
    // The handler serves one source: the properties are asked before playing.
    CallbackLog log;
    OMX_HANDLETYPE h = nullptr;
    ASSERT_EQ(OMX_ErrorNone, OMX_GetHandle(&h, const_cast<char*>("OMX.zoze.container_demuxer.asf"),
                                           &log, log.Callbacks()));
    SetUri(h, "/Media/a.asf");
    OMX_FILE_PROPERTYTYPE props = {};
    ASSERT_EQ(OMX_ErrorNone, OMX_GetParameter(h, OMX_IndexGetFileProperty, &props));
    EXPECT_EQ(OMX_ASF_FILE, props.propertyIndex);
    EXPECT_EQ(WMA, props.props.asfProps.audio_type);
    EXPECT_EQ(1, props.props.asfProps.is_audio_on);
    EXPECT_EQ(0, props.props.asfProps.is_video_on);
    EXPECT_NEAR(1000.0, props.props.asfProps.duration, 150.0);
    // This handle is given back before the playing reader is started, so the two do not compete
    // for the one source.
    EXPECT_EQ(OMX_ErrorNone, OMX_FreeHandle(h));
    Reader r;
    ASSERT_TRUE(r.Start("OMX.zoze.container_demuxer.asf", "file:///Media/a.asf", false));
    EXPECT_TRUE(r.Saw("Event(8, 0, 0)"));
    OMX_PARAM_PORTDEFINITIONTYPE a = PortDef(r.h, 0);
    EXPECT_EQ(OMX_AUDIO_CodingWMA, a.format.audio.eEncoding);
    EXPECT_STREQ("WMA", a.format.audio.cMIMEType);
    EXPECT_EQ(SVX_ASF_READER_AUDIO_BUFFER, a.nBufferSize);
    // Another reader made and freed meanwhile leaves the handler's source open.
    ASSERT_EQ(OMX_ErrorNone, OMX_GetHandle(&h, const_cast<char*>("OMX.zoze.container_demuxer.asf"),
                                           &log, log.Callbacks()));
    EXPECT_EQ(OMX_ErrorNone, OMX_FreeHandle(h));
    // Everything still arrives after the other handle was freed in mid-play, which shows that
    // freeing a reader closes only a source it opened itself.
    std::vector<Got> audio = r.Drain();
    ASSERT_GT(audio.size(), 5u);
    EXPECT_TRUE(audio[0].flags & OMX_BUFFERFLAG_EXTRADATA);
    for (const Got& g : audio) {
      EXPECT_EQ(0u, g.port);
      EXPECT_TRUE(g.flags & OMX_BUFFERFLAG_ENDOFFRAME);
    }
    EXPECT_TRUE(audio.back().flags & OMX_BUFFERFLAG_EOS);
    r.Stop();
    OMX_Deinit();
  });
}

TEST(DemuxReader, RolesAreCheckedAndRealMediaIsRefused) {
  RunInKernel([&] {
    gluetest::BootWithRamVolumes();
    // The file does exist, so the refusal further down concerns its format and not a missing path.
    ASSERT_TRUE(gluetest::WriteBytes("/Media/a.rm", Bytes(64, 0x2E)));
    ASSERT_EQ(OMX_ErrorNone, OMX_Init());
    struct Case {
      const char* name;
      const char* role;
      const char* otherRole;
    };
    for (const Case& c :
         {Case{"OMX.zoze.container_demuxer.asf", "container_demuxer.asf", "container_demuxer.3gp"},
          Case{"OMX.zoze.container_demuxer.real", "container_demuxer.real",
               "container_demuxer.asf"}}) {
      CallbackLog log;
      OMX_HANDLETYPE h = nullptr;
      ASSERT_EQ(OMX_ErrorNone, OMX_GetHandle(&h, const_cast<char*>(c.name), &log, log.Callbacks()));
      OMX_PARAM_COMPONENTROLETYPE role = {};
      role.nSize = sizeof role;
      ASSERT_EQ(OMX_ErrorNone, OMX_GetParameter(h, OMX_IndexParamStandardComponentRole, &role));
      EXPECT_STREQ(c.role, reinterpret_cast<char*>(role.cRole));
      // A reader accepts the role it reports and refuses another reader's. The same structure is
      // reused, with only the name overwritten.
      EXPECT_EQ(OMX_ErrorNone, OMX_SetParameter(h, OMX_IndexParamStandardComponentRole, &role));
      std::snprintf(reinterpret_cast<char*>(role.cRole), sizeof role.cRole, "%s", c.otherRole);
      EXPECT_EQ(OMX_ErrorBadParameter,
                OMX_SetParameter(h, OMX_IndexParamStandardComponentRole, &role));
      EXPECT_EQ(OMX_ErrorNone, OMX_FreeHandle(h));
    }
    Reader r;
    ASSERT_TRUE(r.Start("OMX.zoze.container_demuxer.real", "file:///Media/a.rm", false));
    // The reader still starts and stops in the normal way; the refusal reaches the client as an
    // error event in place of the one for a detected format.
    EXPECT_TRUE(r.Saw("Error(FormatNotDetected, 0)"));
    EXPECT_FALSE(r.Saw("Event(8, 0, 0)"));
    OMX_FILE_PROPERTYTYPE props = {};
    EXPECT_EQ(OMX_ErrorBadParameter, OMX_GetParameter(r.h, OMX_IndexGetFileProperty, &props));
    // The kind of file is filled in even though the query fails.
    EXPECT_EQ(OMX_REAL_FILE, props.propertyIndex);
    r.Stop();
    OMX_Deinit();
  });
}

// ---- RTSP sessions ------------------------------------------------------------------------------

using rtsppeer::AmrPacket;
using rtsppeer::Pkt;

// An AMR (16 kbit/s announced) and H.264 session: one packet of speech, an
// IDR picture in three fragments and one slice, then BYE.
void ScriptSession(rtsppeer::RtspServer& server) {
  server.SetSdp(rtsppeer::Sdp(rtsppeer::AmrSection(0, 16) + rtsppeer::H264Section(1)));
  server.AddPacket(Pkt(0, AmrPacket(0x10), 0));
  // The three fragments share time stamp 0 because they form one picture, and the last argument is
  // true only on the one that ends it. In H.264's fragment format the second byte carries the
  // start bit in 0x85, neither bit in 0x05 and the end bit in 0x45.
  server.AddPacket(Pkt(1, {0x7C, 0x85, 0xA1, 0xA2}, 0, false));
  server.AddPacket(Pkt(1, {0x7C, 0x05, 0xB1}, 0, false));
  server.AddPacket(Pkt(1, {0x7C, 0x45, 0xC1, 0xC2}, 0, true));
  // The next picture comes 9000 units later. H.264 over RTP runs on a 90 kHz clock, so that is 100
  // ms, the 100000 us the session test expects.
  server.AddPacket(Pkt(1, {0x41, 0xF1, 0xF2}, 9000));
  server.SetByeAfterPackets(true);
}

// Hands the buffers back until each port brought its end of stream; time
// passes while the session's data is on its way.
std::vector<Got> DrainSession(Reader& r, int ports) {
  std::vector<Got> got;
  size_t seen = r.log.filled.size();
  // One count for all ports is enough, because a buffer with the end of stream is not handed back
  // and so cannot be counted twice.
  int eos = 0;
  for (int i = 0; i < ports; ++i) OMX_FillThisBuffer(r.h, r.out[i]);
  // A round without new buffers is not the end here, only a reason to sleep. The bound of 2000
  // rounds has to outlast the silence of about ten seconds after which a session is ended.
  for (int t = 0; t < 20000 && eos < ports; t += 10) {
    while (r.log.filled.size() > seen) {
      OMX_BUFFERHEADERTYPE* b = r.log.filled[seen++];
      got.push_back({b->nOutputPortIndex, b->nFilledLen, b->nTimeStamp, b->nFlags,
                     Bytes(b->pBuffer, b->pBuffer + b->nFilledLen)});
      if (b->nFlags & OMX_BUFFERFLAG_EOS)
        ++eos;
      else
        OMX_FillThisBuffer(r.h, b);
    }
    KnSleep(10);
  }
  return got;
}

// Searches the log from its beginning, so a line that was already there satisfies it at once. To
// wait for a repeated event, count its lines instead.
bool WaitFor(const Reader& r, const std::string& line) {
  for (int t = 0; t < 30000; t += 10) {
    if (r.Saw(line)) return true;
    KnSleep(10);
  }
  return false;
}

TEST(DemuxReader, RtspSessionFillsBothPortsUntilTheServersBye) {
  // Created outside the kernel run, so its record of requests can still be read after the run is
  // over.
  rtsppeer::RtspServer server;
  ScriptSession(server);
  RunInKernel([&] {
    gluetest::BootWithRamVolumes();
    ASSERT_EQ(OMX_ErrorNone, OMX_Init());
    {
      // The property query runs a session of its own and ends it.
      CallbackLog log;
      OMX_HANDLETYPE h = nullptr;
      ASSERT_EQ(OMX_ErrorNone,
                OMX_GetHandle(&h, const_cast<char*>("OMX.zoze.container_demuxer.rtsp"), &log,
                              log.Callbacks()));
      SetUri(h, server.Url());
      OMX_FILE_PROPERTYTYPE props = {};
      ASSERT_EQ(OMX_ErrorNone, OMX_GetParameter(h, OMX_IndexGetFileProperty, &props));
      const OMX_FM_MP4_PROPS& m = props.props.mp4Props;
      EXPECT_EQ(OMX_MP4_FILE, props.propertyIndex);
      EXPECT_EQ(2u, m.num_streams);
      EXPECT_EQ(12500u, m.duration);
      EXPECT_EQ(1, m.is_audio_on);
      EXPECT_EQ(AMR, m.audio_type);
      EXPECT_EQ(16000u, m.audio_bitrate);
      EXPECT_EQ(8000u, m.audio_samplerate);
      EXPECT_EQ(1, m.is_video_on);
      EXPECT_EQ(H264, m.video_type);
      EXPECT_EQ(176, m.video_width);
      EXPECT_EQ(144, m.video_height);
      EXPECT_EQ(OMX_ErrorNone, OMX_FreeHandle(h));
    }
    Reader r;
    ASSERT_TRUE(r.Start("OMX.zoze.container_demuxer.rtsp", server.Url(), true));
    // The session is set up over the network, so the ports describe its streams only after this
    // event. Reading them right after Start would be too early.
    EXPECT_TRUE(WaitFor(r, "Event(8, 0, 0)"));
    OMX_PARAM_PORTDEFINITIONTYPE a = PortDef(r.h, 0), v = PortDef(r.h, 1);
    EXPECT_EQ(OMX_AUDIO_CodingAMR, a.format.audio.eEncoding);
    EXPECT_EQ(SVX_MP4_READER_AUDIO_BUFFER, a.nBufferSize);
    EXPECT_EQ(OMX_VIDEO_CodingAVC, v.format.video.eCompressionFormat);
    EXPECT_EQ(176u, v.format.video.nFrameWidth);
    EXPECT_EQ(SVX_DEMUX_READER_VIDEO_BUFFER, v.nBufferSize);
    OMX_AUDIO_PARAM_AMRTYPE amr = {};
    ASSERT_EQ(OMX_ErrorNone, OMX_GetParameter(r.h, OMX_IndexParamAudioAmr, &amr));
    EXPECT_EQ(OMX_AUDIO_AMRBandModeNB4, amr.eAMRBandMode);  // the session's 16 kbit/s
    std::vector<Got> all = DrainSession(r, 2);
    std::vector<Got> audio = OfPort(all, 0), video = OfPort(all, 1);
    // The single speech packet holds three frames, each delivered in a buffer of its own and 20 ms
    // after the one before: 0, 20000 and 40000 us.
    ASSERT_EQ(4u, audio.size());  // three frames, then the end
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(32u, audio[i].len) << i;
      EXPECT_EQ((OMX_TICKS)i * 20000, audio[i].ts) << i;
      EXPECT_TRUE(audio[i].flags & OMX_BUFFERFLAG_ENDOFFRAME) << i;
    }
    EXPECT_TRUE(audio[3].flags & OMX_BUFFERFLAG_EOS);
    // The gathered picture, the single slice, and a last buffer for the end of stream.
    ASSERT_EQ(3u, video.size());
    // The parameter sets, then the picture's three pieces in one buffer.
    Bytes sps = rtsppeer::H264Sps(11, 9, true);
    // Built by hand: a start code before each parameter set and before the picture. The picture's
    // first byte, 0x65, is put together from the fragments: the top three bits of 0x7C (0x60) and
    // the type 5 from 0x85. The bytes of all three fragments follow without their two-byte
    // headers.
    Bytes want = {0, 0, 0, 1};
    want.insert(want.end(), sps.begin(), sps.end());
    want.insert(want.end(), {0, 0, 0, 1});
    want.insert(want.end(), rtsppeer::kPps.begin(), rtsppeer::kPps.end());
    want.insert(want.end(), {0, 0, 0, 1, 0x65, 0xA1, 0xA2, 0xB1, 0xC1, 0xC2});
    EXPECT_EQ(want, Bytes(video[0].head.begin(), video[0].head.begin() + want.size()));
    // The comparison above covers only as many bytes as expected; this one makes sure that nothing
    // comes after them.
    EXPECT_EQ(want.size(), video[0].len);
    EXPECT_TRUE(video[0].flags & OMX_BUFFERFLAG_EXTRADATA);
    EXPECT_TRUE(video[0].flags & OMX_BUFFERFLAG_SYNCFRAME);
    EXPECT_TRUE(video[0].flags & OMX_BUFFERFLAG_ENDOFFRAME);
    EXPECT_EQ((Bytes{0, 0, 0, 1, 0x61, 0xF1, 0xF2}), video[1].head);
    EXPECT_EQ(100000, video[1].ts);
    EXPECT_FALSE(video[1].flags & OMX_BUFFERFLAG_SYNCFRAME);
    EXPECT_TRUE(video[2].flags & OMX_BUFFERFLAG_EOS);
    r.Stop();
    OMX_Deinit();
    harness::EndRun();
  });
  // The property query's session ended first; the reader's own ends last.
  EXPECT_TRUE(server.WaitForMethod("TEARDOWN", 10000, 2));
  EXPECT_EQ("TEARDOWN", server.Methods().back());
}

TEST(DemuxReader, RtspSessionPausesAndResumesWithTheComponent) {
  rtsppeer::RtspServer server;
  ScriptSession(server);
  RunInKernel([&] {
    gluetest::BootWithRamVolumes();
    ASSERT_EQ(OMX_ErrorNone, OMX_Init());
    Reader r;
    ASSERT_TRUE(r.Start("OMX.zoze.container_demuxer.rtsp", server.Url(), false));
    // Start does not wait for the session, so the pause is sent only once playing is confirmed.
    EXPECT_TRUE(WaitFor(r, "CmdComplete(StateSet, Executing)"));
    OMX_SendCommand(r.h, OMX_CommandStateSet, OMX_StatePause, nullptr);
    EXPECT_TRUE(WaitFor(r, "CmdComplete(StateSet, Pause)"));
    std::vector<std::string> m = server.Methods();
    // Checked without waiting: by the time the component reports Pause, the server has already had
    // the request.
    EXPECT_EQ("PAUSE", m.back());
    // The session's parameter requests, while the component rests.
    OMX_PARAM_U32TYPE param = {};
    param.nSize = sizeof param;
    EXPECT_EQ(OMX_ErrorNone,
              OMX_SetConfig(r.h, (OMX_INDEXTYPE)OMX_IndexConfigRTSPParameter, &param));
    EXPECT_EQ(OMX_ErrorNone,
              OMX_GetConfig(r.h, (OMX_INDEXTYPE)OMX_IndexConfigRTSPParameter, &param));
    m = server.Methods();
    // Each call sends its own request and returns after the server received it, so the two stand
    // last in the order they were made.
    EXPECT_EQ("SET_PARAMETER", m[m.size() - 2]);
    EXPECT_EQ("GET_PARAMETER", m.back());
    // Taken before resuming, so that the later check sees just the one event that the resume adds.
    size_t formats = std::count(r.log.Lines().begin(), r.log.Lines().end(), "Event(8, 0, 0)");
    OMX_SendCommand(r.h, OMX_CommandStateSet, OMX_StateExecuting, nullptr);
    // WaitFor would find the line left by the first start, so the lines are counted until there
    // are two.
    for (int t = 0; t < 30000 && std::count(r.log.Lines().begin(), r.log.Lines().end(),
                                            std::string("CmdComplete(StateSet, Executing)")) < 2;
         t += 10)
      KnSleep(10);
    m = server.Methods();
    EXPECT_EQ("PLAY", m.back());
    // One PLAY from the start and one from the resume; the session is continued, not set up again.
    EXPECT_EQ(2, std::count(m.begin(), m.end(), "PLAY"));
    // The ports are announced again once the session plays on.
    EXPECT_EQ(formats + 1,
              (size_t)std::count(r.log.Lines().begin(), r.log.Lines().end(), "Event(8, 0, 0)"));
    r.Stop();
    OMX_Deinit();
    harness::EndRun();
  });
}

TEST(DemuxReader, RtspSessionThatFallsSilentEndsTheStream) {
  // Speech, then nothing: no more packets, no BYE.
  rtsppeer::RtspServer server;
  server.SetSdp(rtsppeer::Sdp(rtsppeer::AmrSection(0)));
  server.AddPacket(Pkt(0, AmrPacket(0x10), 0));
  RunInKernel([&] {
    gluetest::BootWithRamVolumes();
    ASSERT_EQ(OMX_ErrorNone, OMX_Init());
    Reader r;
    ASSERT_TRUE(r.Start("OMX.zoze.container_demuxer.rtsp", server.Url(), false));
    // Taken before the buffers go out, so the measured time includes the whole wait for the end.
    KnTick t0 = KnGetTicks();
    std::vector<Got> audio = OfPort(DrainSession(r, 1), 0);
    ASSERT_EQ(4u, audio.size());
    // The end comes in an empty buffer of its own, as the three frames were delivered before
    // anyone could know they were the last.
    EXPECT_EQ(0u, audio[3].len);
    EXPECT_TRUE(audio[3].flags & OMX_BUFFERFLAG_EOS);
    // About ten seconds of silence before the end.
    EXPECT_GE(KnGetTicks() - t0, 9u * 1024);
    r.Stop();
    OMX_Deinit();
    harness::EndRun();
  });
}

TEST(DemuxReader, RtspReaderRefusesAUriWithoutTheScheme) {
  RunInKernel([&] {
    gluetest::BootWithRamVolumes();
    ASSERT_EQ(OMX_ErrorNone, OMX_Init());
    Reader r;
    // Start still returns true, since the handle exists. The refusal shows on the serial output,
    // in the absent format event and in the failing property query.
    ASSERT_TRUE(r.Start("OMX.zoze.container_demuxer.rtsp", "file:///Media/clip.mp4", true));
    std::vector<std::string> lines = KitSerialLines();
    EXPECT_NE(lines.end(),
              std::find(lines.begin(), lines.end(), "*** can't find the file      !!!!!!\r\n"));
    EXPECT_FALSE(r.Saw("Event(8, 0, 0)"));
    OMX_FILE_PROPERTYTYPE props = {};
    EXPECT_EQ(OMX_ErrorBadParameter, OMX_GetParameter(r.h, OMX_IndexGetFileProperty, &props));
    // Stopping has to work even though no session was ever opened: the buffers are freed and the
    // handle is given back as usual.
    r.Stop();
    OMX_Deinit();
  });
}

}  // namespace demuxtest
