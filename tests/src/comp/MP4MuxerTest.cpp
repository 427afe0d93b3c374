// Tests of the MP4 muxer: the decoder configuration taken off the first
// MPEG-4 and H.264 buffers; recordings of H.264 (MP4) and MPEG-4 (3GP)
// video with AAC sound made through the OpenMAX core on the RAM volume,
// which ffprobe reads back; a sound-only one; AMR recordings by band mode
// up to a size limit; a sample the volume cannot hold; and the refusals of
// roles, codec records and states.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "AudioFixtures.h"
#include "BoardGlueTestSupport.h"
#include "Ffprobe.h"
#include "Harness.h"
#include "HostTools.h"
#include "MediaTest.h"
#include "OMX_Component.h"
#include "OMX_Core.h"
#include "SVXMP4Muxer.h"
#include "VideoClips.h"
#include "chipkit/KitSerial.h"
#include "file_stubs.h"

namespace mp4muxtest {

using audiofix::Bytes;

Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

TEST(MP4MuxerConfig, TheBytesBeforeTheFirstPictureAreTheConfiguration) {
  const Bytes sps = {0, 0, 0, 1, 0x67, 0x42, 0xC0, 0x1E, 0xD9};
  const Bytes pps = {0, 0, 0, 1, 0x68, 0xCE, 0x3C, 0x80};
  const Bytes pps3 = {0, 0, 1, 0x68, 0xCE, 0x3C, 0x80};
  const Bytes idr = {0, 0, 0, 1, 0x65, 0x88, 0x84, 0x00, 0x21};
  const Bytes vos = {0, 0, 1, 0xB0, 0x01, 0, 0, 1, 0xB5, 0x89, 0, 0, 1, 0, 0, 0, 1, 0x20, 0x08};
  const Bytes vop = {0, 0, 1, 0xB6, 0x10, 0x60, 0x51, 0x82};
  struct Case {
    const char* what;
    bool avc;
    Bytes data;
    OMX_U32 config;
  };
  const Case cases[] = {
      {"SPS, PPS, IDR", true, Cat({sps, pps, idr}), OMX_U32(sps.size() + pps.size())},
      {"3-byte start code", true, Cat({sps, pps3, idr}), OMX_U32(sps.size() + pps3.size())},
      {"starts at a slice", true, Cat({idr, sps}), 0},
      {"parameter sets only", true, Cat({sps, pps}), 0},
      {"no start code", true, Bytes(40, 0x55), 0},
      {"VOS then VOP", false, Cat({vos, vop}), OMX_U32(vos.size())},
      {"starts at a VOP", false, vop, 0},
      {"no VOP", false, vos, 0},
      {"VOP past the scan", false, Cat({Bytes(200, 0x11), vop}), 0},
  };
  for (const Case& c : cases) {
    OMX_U32 n = c.avc ? SVXMP4MuxerAvcConfigLen(c.data.data(), OMX_U32(c.data.size()))
                      : SVXMP4MuxerMpeg4ConfigLen(c.data.data(), OMX_U32(c.data.size()));
    EXPECT_EQ(c.config, n) << c.what;
  }
}

// Two seconds of the test picture coded by ffmpeg (intra every 10), cut
// into access units; the first holds the stream headers and the first
// picture. H.264 ("h264") comes without SEI and delimiters; MPEG-4 is
// "mpeg4".
std::vector<Bytes> VideoUnits(const hosttools::TempDir& dir, const std::string& codec) {
  bool avc = codec == "h264";
  std::vector<std::string> args = {"-f", "lavfi", "-i", "testsrc=size=176x144:rate=10:duration=2"};
  if (avc)
    args.insert(args.end(), {"-c:v", "libx264", "-profile:v", "baseline", "-pix_fmt", "yuv420p",
                             "-g", "10", "-bsf:v", "filter_units=remove_types=6|9", "-f", "h264"});
  else
    args.insert(args.end(), {"-c:v", "mpeg4", "-g", "10", "-bf", "0", "-f", "m4v"});
  Bytes es = videoclips::Ffmpeg(dir, args, "v.es");
  std::vector<size_t> starts;
  for (size_t i = 0; i + 3 < es.size(); ++i)
    if (es[i] == 0 && es[i + 1] == 0 && es[i + 2] == 1)
      starts.push_back(avc && i > 0 && es[i - 1] == 0 ? i - 1 : i);
  std::vector<Bytes> units;
  Bytes unit;
  for (size_t k = 0; k < starts.size(); ++k) {
    size_t end = k + 1 < starts.size() ? starts[k + 1] : es.size();
    unit.insert(unit.end(), es.begin() + (long)starts[k], es.begin() + (long)end);
    OMX_U8 code = es[starts[k] + (es[starts[k] + 2] == 1 ? 3 : 4)];
    bool picture = avc ? ((code & 0x1F) == 1 || (code & 0x1F) == 5) : code == 0xB6;
    if (picture) {
      units.push_back(unit);
      unit.clear();
    }
  }
  return units;
}

struct Recorder {
  CallbackLog log;
  OMX_HANDLETYPE h = nullptr;
  OMX_BUFFERHEADERTYPE* b[2] = {};
  int ports = 2;

  void Make(const char* uri, const char* role) {
    TASK_ASSERT(ASSERT_EQ(OMX_ErrorNone,
                          OMX_GetHandle(&h, const_cast<char*>("OMX.zoze.container_muxer.mp4"), &log,
                                        log.Callbacks())));
    OMX_PARAM_CONTENTURITYPE u = {};
    u.nSize = sizeof u;
    std::snprintf(reinterpret_cast<char*>(u.contentURI), sizeof u.contentURI, "%s", uri);
    EXPECT_EQ(OMX_ErrorNone, OMX_SetParameter(h, OMX_IndexParamContentURI, &u));
    OMX_PARAM_COMPONENTROLETYPE r = {};
    r.nSize = sizeof r;
    std::snprintf(reinterpret_cast<char*>(r.cRole), sizeof r.cRole, "%s", role);
    EXPECT_EQ(OMX_ErrorNone, OMX_SetParameter(h, OMX_IndexParamStandardComponentRole, &r));
  }
  void Format(OMX_U32 port, OMX_U32 coding) {
    if (port == 0) {
      OMX_AUDIO_PARAM_PORTFORMATTYPE f = {sizeof f, {}, 0, 0, (OMX_AUDIO_CODINGTYPE)coding};
      EXPECT_EQ(OMX_ErrorNone, OMX_SetParameter(h, OMX_IndexParamAudioPortFormat, &f));
    } else {
      OMX_VIDEO_PARAM_PORTFORMATTYPE f = {
          sizeof f, {}, 1, 0, (OMX_VIDEO_CODINGTYPE)coding, OMX_COLOR_FormatUnused, 0};
      EXPECT_EQ(OMX_ErrorNone, OMX_SetParameter(h, OMX_IndexParamVideoPortFormat, &f));
    }
  }
  void Run(int n, OMX_U32 bufferSize = 65536) {
    ports = n;
    if (n == 1) OMX_SendCommand(h, OMX_CommandPortDisable, 1, nullptr);
    ASSERT_EQ(OMX_ErrorNone, OMX_SendCommand(h, OMX_CommandStateSet, OMX_StateIdle, nullptr));
    for (int i = 0; i < n; ++i)
      ASSERT_EQ(OMX_ErrorNone, OMX_AllocateBuffer(h, &b[i], OMX_U32(i), nullptr, bufferSize));
    ASSERT_EQ(OMX_ErrorNone, OMX_SendCommand(h, OMX_CommandStateSet, OMX_StateExecuting, nullptr));
  }
  // Sends one sample; it is written when it comes back empty.
  void Send(int port, OMX_TICKS us, const Bytes& data, OMX_U32 flags = 0) {
    EXPECT_EQ(0u, Push(port, us, data, flags)) << "port " << port << " at " << us;
  }
  // Sends one sample and gives what it still holds when it comes back.
  OMX_U32 Push(int port, OMX_TICKS us, const Bytes& data, OMX_U32 flags = 0) {
    OMX_BUFFERHEADERTYPE* hdr = b[port];
    std::memcpy(hdr->pBuffer, data.data(), data.size());
    hdr->nOffset = 0;
    hdr->nFilledLen = OMX_U32(data.size());
    hdr->nTimeStamp = us;
    hdr->nFlags = flags;
    const size_t n = log.emptied.size();
    EXPECT_EQ(OMX_ErrorNone, OMX_EmptyThisBuffer(h, hdr));
    for (int t = 0; t < 2000 && log.emptied.size() == n; t += 5) KnSleep(5);
    EXPECT_LT(n, log.emptied.size()) << "port " << port << " at " << us;
    return hdr->nFilledLen;
  }
  void End() {
    OMX_SendCommand(h, OMX_CommandStateSet, OMX_StateIdle, nullptr);
    OMX_SendCommand(h, OMX_CommandStateSet, OMX_StateLoaded, nullptr);
    for (int i = 0; i < ports; ++i) OMX_FreeBuffer(h, OMX_U32(i), b[i]);
    EXPECT_EQ(OMX_ErrorNone, OMX_FreeHandle(h));
    for (const std::string& line : log.Lines()) EXPECT_EQ(std::string::npos, line.find("Error"));
  }
};

// The AAC frames of a tone without their ADTS headers.
std::vector<Bytes> AacFrames(int rate, double seconds) {
  Bytes adts = audiofix::FfmpegAacSine(rate, 1, seconds, 440, 32);
  std::vector<Bytes> frames = audiofix::SplitAdtsFrames(adts);
  for (Bytes& f : frames) f.erase(f.begin(), f.begin() + ((f[1] & 1) ? 7 : 9));
  return frames;
}

// ffprobe's view of a file: "codec,width,height,packets" a stream.
std::vector<std::string> Probe(const hosttools::TempDir& dir, const Bytes& file) {
  EXPECT_TRUE(hosttools::WriteHostFile(dir.Path("out.mp4"), file));
  return comptest::FfprobeLines({"-v", "error", "-count_packets", "-show_entries",
                                 "stream=codec_name,width,height,nb_read_packets", "-of", "csv=p=0",
                                 dir.Path("out.mp4")});
}

struct AvCase {
  const char* codec;
  OMX_VIDEO_CODINGTYPE coding;
  const char* uri;
  const char* role;
  const char* probed;  // ffprobe's line of the video stream
};

TEST(MP4Muxer, VideoAndAacRecordingsAreReadBackByFfprobe) {
  const AvCase cases[] = {
      {"h264", OMX_VIDEO_CodingAVC, "file:///Media/clip.mp4", "container_muxer.mp4",
       "h264,176,144,20"},
      {"mpeg4", OMX_VIDEO_CodingMPEG4, "file://localhost/Media/clip.3gp", "container_muxer.3gp",
       "mpeg4,176,144,20"},
  };
  hosttools::TempDir dir;
  std::vector<Bytes> audio = AacFrames(16000, 2.0);
  ASSERT_GT(audio.size(), 20u);
  std::vector<std::vector<Bytes>> video;
  for (const AvCase& c : cases) {
    video.push_back(VideoUnits(dir, c.codec));
    ASSERT_EQ(20u, video.back().size()) << c.codec;
  }
  std::vector<Bytes> files;
  RunInKernel([&] {
    gluetest::BootWithRamVolumes();
    ASSERT_EQ(OMX_ErrorNone, OMX_Init());
    for (size_t k = 0; k < std::size(cases); ++k) {
      const AvCase& c = cases[k];
      Recorder r;
      TASK_ASSERT(r.Make(c.uri, c.role));
      r.Format(1, c.coding);
      OMX_PARAM_PORTDEFINITIONTYPE def = {};
      def.nSize = sizeof def;
      def.nPortIndex = 1;
      ASSERT_EQ(OMX_ErrorNone, OMX_GetParameter(r.h, OMX_IndexParamPortDefinition, &def));
      def.format.video.nFrameWidth = 176;
      def.format.video.nFrameHeight = 144;
      def.format.video.nBitrate = 128000;
      ASSERT_EQ(OMX_ErrorNone, OMX_SetParameter(r.h, OMX_IndexParamPortDefinition, &def));
      OMX_AUDIO_PARAM_AACPROFILETYPE aac = {};
      aac.nSize = sizeof aac;
      aac.nPortIndex = 0;
      aac.nChannels = 1;
      aac.nSampleRate = 16000;
      aac.nBitRate = 32000;
      ASSERT_EQ(OMX_ErrorNone, OMX_SetParameter(r.h, OMX_IndexParamAudioAac, &aac));
      TASK_ASSERT(r.Run(2));
      // In time order, video first, the sound ending with the last picture
      // (so the base pads nothing); 1024 samples an AAC frame.
      size_t a = 0;
      for (size_t v = 0; v < video[k].size(); ++v) {
        OMX_TICKS vt = OMX_TICKS(v) * 100000;
        r.Send(1, vt, video[k][v], v % 10 == 0 ? OMX_BUFFERFLAG_SYNCFRAME : 0);
        for (; a < audio.size() && OMX_TICKS(a) * 64000 <= vt; ++a)
          r.Send(0, OMX_TICKS(a) * 64000, audio[a], OMX_BUFFERFLAG_SYNCFRAME);
      }
      OMX_CONFIG_RECORDSIZETYPEBCRM size = {sizeof size, {}, OMX_ALL, 0};
      EXPECT_EQ(OMX_ErrorNone, OMX_GetConfig(r.h, OMX_IndexConfigRecordSize, &size));
      EXPECT_GT(size.nRecordSize, 1000u);
      r.End();
      files.push_back(gluetest::FileBytes(std::strstr(c.uri, "/Media/")));
    }
    OMX_Deinit();
  });
  ASSERT_EQ(std::size(cases), files.size());
  for (size_t k = 0; k < std::size(cases); ++k) {
    std::vector<std::string> streams = Probe(dir, files[k]);
    std::sort(streams.begin(), streams.end());
    ASSERT_EQ(2u, streams.size()) << cases[k].codec;
    EXPECT_EQ("aac,", streams[0].substr(0, 4)) << streams[0];
    EXPECT_EQ(cases[k].probed, streams[1]);
    // ffmpeg decodes the whole file without an error.
    videoclips::Ffmpeg(dir, {"-xerror", "-i", dir.Path("out.mp4"), "-f", "null"}, "decoded");
  }
}

TEST(MP4Muxer, SoundOnlyRecordingHasOneStream) {
  hosttools::TempDir dir;
  std::vector<Bytes> audio = AacFrames(16000, 1.0);
  Bytes file;
  RunInKernel([&] {
    gluetest::BootWithRamVolumes();
    ASSERT_EQ(OMX_ErrorNone, OMX_Init());
    Recorder r;
    TASK_ASSERT(r.Make("file:///Media/memo.3gp", "container_muxer.3gp"));
    OMX_AUDIO_PARAM_AACPROFILETYPE aac = {};
    aac.nSize = sizeof aac;
    aac.nChannels = 1;
    aac.nSampleRate = 16000;
    aac.nBitRate = 32000;
    ASSERT_EQ(OMX_ErrorNone, OMX_SetParameter(r.h, OMX_IndexParamAudioAac, &aac));
    TASK_ASSERT(r.Run(1));
    for (size_t a = 0; a < audio.size(); ++a) r.Send(0, OMX_TICKS(a) * 64000, audio[a]);
    r.End();
    file = gluetest::FileBytes("/Media/memo.3gp");
    OMX_Deinit();
  });
  std::vector<std::string> streams = Probe(dir, file);
  ASSERT_EQ(1u, streams.size());
  EXPECT_EQ("aac," + std::to_string(audio.size()), streams[0]);
}

OMX_U32 gLimitCalls = 0;
OMX_PTR gLimitData = nullptr;
OMX_ERRORTYPE OnLimit(OMX_HANDLETYPE, OMX_PTR data) {
  ++gLimitCalls;
  gLimitData = data;
  return OMX_ErrorNone;
}

bool Traced(const std::string& text) {
  for (const std::string& l : KitSerialLines())
    if (l.find(text) != std::string::npos) return true;
  return false;
}

// AMR sound in a 3GP file: the band mode picks the narrow or the wide band
// codec, and one outside both refuses to make the file. At the size limit
// the handler refuses a whole frame: the limit callback is told once with
// its data, the buffer keeps its frame, and the file ends at the last frame
// written. A 3GP role writing to another extension says so but records.
TEST(MP4Muxer, AmrRecordingsFollowTheBandModeAndStopAtTheSizeLimit) {
  struct Case {
    const char* uri;
    OMX_AUDIO_AMRBANDMODETYPE band;
    OMX_U32 bitrate;
    const char* codec;  // ffprobe's name; null where the file is refused
  };
  const Case cases[] = {
      {"file:///Media/nb.3gp", OMX_AUDIO_AMRBandModeNB7, 12200, "amr_nb"},
      {"file:///Media/wb.mp4", OMX_AUDIO_AMRBandModeWB8, 23850, "amr_wb"},
      {"file:///Media/no.3gp", OMX_AUDIO_AMRBandModeUnused, 12200, nullptr},
  };
  constexpr OMX_U32 kLimit = 2000;
  hosttools::TempDir dir;
  // 12.2 kbit/s narrow band frames are 32 bytes behind the 6-byte magic.
  const Bytes nb = audiofix::SoxSine("amr-nb", 8000, 1, 4.0, 440, "-C 7");
  std::vector<Bytes> nbFrames;
  for (size_t at = 6; at + 32 <= nb.size(); at += 32)
    nbFrames.emplace_back(nb.begin() + long(at), nb.begin() + long(at + 32));
  const std::vector<Bytes> wbFrames = audiofix::AmrWbSineFrames(200, 440);
  std::vector<Bytes> files;
  std::vector<size_t> written;
  RunInKernel([&] {
    gluetest::BootWithRamVolumes();
    ASSERT_EQ(OMX_ErrorNone, OMX_Init());
    const OMX_U32 traces = OMX_OSAL_Set_TraceLevel(OMX_TRACE_ERROR);
    for (const Case& c : cases) {
      const std::vector<Bytes>& frames = c.band >= OMX_AUDIO_AMRBandModeWB0 ? wbFrames : nbFrames;
      KitSerialClear();
      gLimitCalls = 0;
      gLimitData = nullptr;
      Recorder r;
      TASK_ASSERT(r.Make(c.uri, "container_muxer.3gp"));
      r.Format(0, OMX_AUDIO_CodingAMR);
      OMX_AUDIO_PARAM_AMRTYPE amr = {};
      amr.nSize = sizeof amr;
      amr.nChannels = 1;
      amr.nBitRate = c.bitrate;
      amr.eAMRBandMode = c.band;
      ASSERT_EQ(OMX_ErrorNone, OMX_SetParameter(r.h, OMX_IndexParamAudioAmr, &amr));
      OMX_PARAM_RECORDLIMITTYPEBCRM limit = {sizeof limit, {}, OMX_ALL, &r, kLimit, OnLimit};
      ASSERT_EQ(OMX_ErrorNone, OMX_SetParameter(r.h, OMX_IndexParamRecordLimit, &limit));
      TASK_ASSERT(r.Run(1));
      if (c.codec == nullptr) {
        const std::string refused = "Error(UnsupportedSetting, 0)";
        auto told = [&] {
          const std::vector<std::string>& l = r.log.Lines();
          return std::find(l.begin(), l.end(), refused) != l.end();
        };
        for (int t = 0; t < 2000 && !told(); t += 5) KnSleep(5);
        EXPECT_TRUE(told());
        r.log.Clear();
        r.End();
        EXPECT_FALSE(gluetest::Exists("/Media/no.3gp"));
        continue;
      }
      EXPECT_EQ(std::strstr(c.uri, ".mp4") != nullptr,
                Traced(" [SVXMP4MuxerCreateContent] 3gp role without .3gp extension"))
          << c.uri;
      size_t n = 0;
      OMX_U32 left = 0;
      for (; n < frames.size(); ++n)
        if ((left = r.Push(0, OMX_TICKS(n) * 20000, frames[n])) != 0) break;
      ASSERT_LT(n, frames.size()) << c.uri;
      EXPECT_EQ(frames[n].size(), left);
      EXPECT_EQ(1u, gLimitCalls);
      EXPECT_EQ(&r, gLimitData);
      // Nothing more is written once the limit is reached.
      r.Push(0, OMX_TICKS(n + 1) * 20000, frames[n + 1]);
      EXPECT_EQ(1u, gLimitCalls);
      r.End();
      files.push_back(gluetest::FileBytes(std::strstr(c.uri, "/Media/")));
      written.push_back(n);
    }
    OMX_OSAL_Set_TraceLevel(traces);
    OMX_Deinit();
  });
  ASSERT_EQ(2u, files.size());
  for (size_t k = 0; k < files.size(); ++k) {
    EXPECT_LE(files[k].size(), size_t(kLimit)) << cases[k].uri;
    std::vector<std::string> streams = Probe(dir, files[k]);
    ASSERT_EQ(1u, streams.size()) << cases[k].uri;
    EXPECT_EQ(std::string(cases[k].codec) + "," + std::to_string(written[k]), streams[0]);
  }
}

// A sample the volume has no room for (past the space the handler keeps
// free) is written in part or not at all but not refused at a size limit:
// the muxer traces the short write, the client hears
// OMX_ErrorFileWriteFailed (a full volume to the recording API), and the
// buffer keeps its data.
TEST(MP4Muxer, ASampleTheVolumeCannotHoldIsAFailedWrite) {
  RunInKernel([&] {
    gluetest::BootWithRamVolumes();
    ASSERT_EQ(OMX_ErrorNone, OMX_Init());
    const OMX_U32 traces = OMX_OSAL_Set_TraceLevel(OMX_TRACE_ERROR);
    KitSerialClear();
    const OMX_U32 room = FS_GetFreeSpace("Media");
    TASK_ASSERT(ASSERT_GT(room, 51200u));
    TASK_ASSERT(ASSERT_LT(room, 64u << 20));
    const OMX_U32 sample = room - 51200 + 64;
    Recorder r;
    TASK_ASSERT(r.Make("file:///Media/full.3gp", "container_muxer.3gp"));
    TASK_ASSERT(r.Run(1, sample));
    EXPECT_EQ(sample, r.Push(0, 0, Bytes(sample, 0x21), OMX_BUFFERFLAG_SYNCFRAME));
    const std::vector<std::string> lines = r.log.Lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Error(FileWriteFailed, 0)"), lines.end());
    EXPECT_TRUE(
        Traced(" [SVXMP4MuxerEmptyThisBuffer] svx_mp4handler_write_frame failed "
               "pBufHdr->nFilledLen " +
               std::to_string(sample) + " bytesWritten -2"));
    r.log.Clear();
    r.End();
    OMX_OSAL_Set_TraceLevel(traces);
    OMX_Deinit();
  });
}

TEST(MP4Muxer, RolesCodecRecordsAndStatesAreChecked) {
  RunInKernel([&] {
    gluetest::BootWithRamVolumes();
    ASSERT_EQ(OMX_ErrorNone, OMX_Init());
    CallbackLog log;
    OMX_HANDLETYPE h = nullptr;
    ASSERT_EQ(OMX_ErrorNone, OMX_GetHandle(&h, const_cast<char*>("OMX.zoze.container_muxer.mp4"),
                                           &log, log.Callbacks()));
    // The 3GP tables: AMR is taken, MP3 is not; H.263 is.
    OMX_AUDIO_PARAM_PORTFORMATTYPE af = {sizeof af, {}, 0, 0, OMX_AUDIO_CodingAMR};
    EXPECT_EQ(OMX_ErrorNone, OMX_SetParameter(h, OMX_IndexParamAudioPortFormat, &af));
    af.eEncoding = OMX_AUDIO_CodingMP3;
    EXPECT_EQ(OMX_ErrorUnsupportedSetting, OMX_SetParameter(h, OMX_IndexParamAudioPortFormat, &af));
    OMX_VIDEO_PARAM_PORTFORMATTYPE vf = {
        sizeof vf, {}, 1, 2, OMX_VIDEO_CodingUnused, OMX_COLOR_FormatUnused, 0};
    ASSERT_EQ(OMX_ErrorNone, OMX_GetParameter(h, OMX_IndexParamVideoPortFormat, &vf));
    EXPECT_EQ(OMX_VIDEO_CodingAVC, vf.eCompressionFormat);
    // The MP4 tables: MP3 now, two video formats.
    OMX_PARAM_COMPONENTROLETYPE role = {};
    role.nSize = sizeof role;
    std::snprintf(reinterpret_cast<char*>(role.cRole), sizeof role.cRole, "container_muxer.mp4");
    EXPECT_EQ(OMX_ErrorNone, OMX_SetParameter(h, OMX_IndexParamStandardComponentRole, &role));
    af.eEncoding = OMX_AUDIO_CodingMP3;
    EXPECT_EQ(OMX_ErrorNone, OMX_SetParameter(h, OMX_IndexParamAudioPortFormat, &af));
    EXPECT_EQ(OMX_ErrorNoMore, OMX_GetParameter(h, OMX_IndexParamVideoPortFormat, &vf));
    std::snprintf(reinterpret_cast<char*>(role.cRole), sizeof role.cRole, "container_muxer.asf");
    EXPECT_EQ(OMX_ErrorBadParameter,
              OMX_SetParameter(h, OMX_IndexParamStandardComponentRole, &role));
    // Codec records: stored and returned on their own port only.
    OMX_AUDIO_PARAM_AMRTYPE amr = {};
    amr.nSize = sizeof amr;
    amr.nChannels = 1;
    amr.nBitRate = 23850;
    amr.eAMRBandMode = OMX_AUDIO_AMRBandModeWB8;
    EXPECT_EQ(OMX_ErrorNone, OMX_SetParameter(h, OMX_IndexParamAudioAmr, &amr));
    OMX_AUDIO_PARAM_AMRTYPE back = {};
    back.nSize = sizeof back;
    ASSERT_EQ(OMX_ErrorNone, OMX_GetParameter(h, OMX_IndexParamAudioAmr, &back));
    EXPECT_EQ(OMX_AUDIO_AMRBandModeWB8, back.eAMRBandMode);
    back.nPortIndex = 1;
    EXPECT_EQ(OMX_ErrorBadPortIndex, OMX_SetParameter(h, OMX_IndexParamAudioAmr, &back));
    OMX_VIDEO_PARAM_AVCTYPE avc = {};
    avc.nSize = sizeof avc;
    avc.nPortIndex = 0;
    EXPECT_EQ(OMX_ErrorBadPortIndex, OMX_SetParameter(h, OMX_IndexParamVideoAvc, &avc));
    EXPECT_EQ(OMX_ErrorBadParameter, OMX_SetParameter(h, OMX_IndexParamVideoAvc, nullptr));
    // Outside Loaded nothing is taken.
    OMX_SendCommand(h, OMX_CommandPortDisable, 0, nullptr);
    OMX_SendCommand(h, OMX_CommandPortDisable, 1, nullptr);
    ASSERT_EQ(OMX_ErrorNone, OMX_SendCommand(h, OMX_CommandStateSet, OMX_StateIdle, nullptr));
    EXPECT_EQ(OMX_ErrorIncorrectStateOperation, OMX_SetParameter(h, OMX_IndexParamAudioAmr, &amr));
    OMX_SendCommand(h, OMX_CommandStateSet, OMX_StateLoaded, nullptr);
    EXPECT_EQ(OMX_ErrorNone, OMX_FreeHandle(h));
    OMX_Deinit();
  });
}

}  // namespace mp4muxtest
