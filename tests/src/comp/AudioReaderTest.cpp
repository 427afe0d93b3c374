// Tests of the audio file readers through the OpenMAX core on the RAM
// volume: a file's properties before playing, the format found when the
// reader goes to Executing, frames handed out one a buffer to the end of
// stream, the ADPCM header sent once in front of the first frame, seeking,
// URIs with and without their scheme, and a file of the wrong format.
#include <cstring>

#include "AudioFixtures.h"
#include "BoardGlueTestSupport.h"
#include "Harness.h"
#include "MediaTest.h"
#include "OMX_Core.h"
#include "OMX_FileProperty.h"
#include "SVXAudioReader.h"

namespace {

using audiofix::Bytes;

// The bounded copy cuts a URI longer than the field instead of overrunning it. The ASSERT leaves
// only this helper, so a caller runs on after a refused URI.
void SetUri(OMX_HANDLETYPE h, const std::string& uri) {
  OMX_PARAM_CONTENTURITYPE u = {};
  u.nSize = sizeof u;
  std::snprintf(reinterpret_cast<char*>(u.contentURI), sizeof u.contentURI, "%s", uri.c_str());
  ASSERT_EQ(OMX_ErrorNone, OMX_SetParameter(h, OMX_IndexParamContentURI, &u));
}

// What Start opens and Stop must give back: the component's handle, the audio buffer of port 0 and
// the clock buffer of port 2.
struct Reader {
  OMX_HANDLETYPE h = nullptr;
  OMX_BUFFERHEADERTYPE* audio = nullptr;
  OMX_BUFFERHEADERTYPE* clock = nullptr;
};

// Takes a component from its handle to the command for Executing. The URI goes in while the
// component is still Loaded. The video port is disabled before Idle, so only ports 0 and 2 need
// buffers; these are allocated after the Idle command because in OpenMAX the move to Idle
// completes once the enabled ports have their buffers. How the start went is read from the log,
// without a wait, once this returns.
Reader Start(const char* name, const std::string& uri, CallbackLog* log) {
  Reader r;
  EXPECT_EQ(OMX_ErrorNone, OMX_GetHandle(&r.h, const_cast<char*>(name), log, log->Callbacks()));
  SetUri(r.h, uri);
  OMX_SendCommand(r.h, OMX_CommandPortDisable, SVX_DEMUX_VIDEO_PORT, nullptr);
  OMX_SendCommand(r.h, OMX_CommandStateSet, OMX_StateIdle, nullptr);
  OMX_AllocateBuffer(r.h, &r.audio, 0, nullptr, SVX_READER_AUDIO_BUFFER);
  OMX_AllocateBuffer(r.h, &r.clock, 2, nullptr, 64);
  OMX_SendCommand(r.h, OMX_CommandStateSet, OMX_StateExecuting, nullptr);
  return r;
}

// In OpenMAX the move from Idle to Loaded completes when the buffers are freed, so the command for
// Loaded precedes both OMX_FreeBuffer calls, and the handle goes last.
void Stop(Reader& r) {
  OMX_SendCommand(r.h, OMX_CommandStateSet, OMX_StateIdle, nullptr);
  OMX_SendCommand(r.h, OMX_CommandStateSet, OMX_StateLoaded, nullptr);
  OMX_FreeBuffer(r.h, 0, r.audio);
  OMX_FreeBuffer(r.h, 2, r.clock);
  EXPECT_EQ(OMX_ErrorNone, OMX_FreeHandle(r.h));
}

// A copy of one filled buffer's fields. The same buffer header goes round again for the next
// frame, so its values have to be taken before it is handed back.
struct Got {
  OMX_U32 len;
  OMX_TICKS ts;
  OMX_U32 flags;
  Bytes head;
};

// Hands the audio buffer back until it brings the end of stream.
std::vector<Got> Drain(Reader& r, CallbackLog& log, size_t limit = 400) {
  std::vector<Got> out;
  // One log may serve several readers in turn, so counting starts behind what earlier ones filled.
  size_t seen = log.filled.size();
  OMX_FillThisBuffer(r.h, r.audio);
  // A fill must already be logged when OMX_FillThisBuffer returns: with no new entry the loop ends
  // rather than waits. Stopping at the limit leaves one more fill already asked for, which is not
  // in the result.
  while (out.size() < limit && log.filled.size() > seen) {
    OMX_BUFFERHEADERTYPE* b = log.filled[seen++];
    out.push_back({b->nFilledLen, b->nTimeStamp, b->nFlags,
                   Bytes(b->pBuffer, b->pBuffer + std::min<OMX_U32>(b->nFilledLen, 48))});
    if (b->nFlags & OMX_BUFFERFLAG_EOS) break;
    OMX_FillThisBuffer(r.h, b);
  }
  return out;
}

bool Has(const CallbackLog& log, const std::string& line) {
  for (const std::string& l : log.Lines())
    if (l == line) return true;
  return false;
}

TEST(AudioReader, Mp3ReaderGivesPropertiesThenEveryFrameToTheEnd) {
  // 22050 Hz is an MPEG-2 rate, where a Layer III frame holds 576 samples; both the version and
  // the stamps below follow from that.
  Bytes mp3 = audiofix::SoxSine("mp3", 22050, 1, 0.5, 440, "-C 64");
  std::vector<Bytes> frames = audiofix::SplitMp3Frames(mp3);
  ASSERT_GT(frames.size(), 10u);
  RunInKernel([&] {
    gluetest::BootWithRamVolumes();
    ASSERT_TRUE(gluetest::WriteBytes("/Media/tone.mp3", mp3));
    ASSERT_EQ(OMX_ErrorNone, OMX_Init());
    CallbackLog log;
    OMX_HANDLETYPE h = nullptr;
    ASSERT_EQ(OMX_ErrorNone, OMX_GetHandle(&h, const_cast<char*>("OMX.zoze.audio_reader.mp3"), &log,
                                           log.Callbacks()));
    SetUri(h, "file://localhost/Media/tone.mp3");
    OMX_FILE_PROPERTYTYPE props = {};
    ASSERT_EQ(OMX_ErrorNone, OMX_GetParameter(h, OMX_IndexGetFileProperty, &props));
    EXPECT_EQ(OMX_MP3_FILE, props.propertyIndex);
    EXPECT_EQ(22050u, props.props.mp3Props.audio_samplerate);
    EXPECT_EQ(1u, props.props.mp3Props.audio_channels);
    EXPECT_EQ(64000u, props.props.mp3Props.audio_bitrate);
    EXPECT_EQ(2u, props.props.mp3Props.mpegVersion);
    EXPECT_GT(props.props.mp3Props.duration, 400u);
    OMX_PARAM_SEEKABLETYPEZV seek = {};
    ASSERT_EQ(OMX_ErrorNone, OMX_GetParameter(h, OMX_IndexParamSeekable, &seek));
    EXPECT_EQ(OMX_TRUE, seek.bSeekable);
    OMX_FreeHandle(h);

    Reader r = Start("OMX.zoze.audio_reader.mp3", "file:///Media/tone.mp3", &log);
    EXPECT_TRUE(Has(log, "Event(8, 0, 0)"));  // the format found
    OMX_PARAM_PORTDEFINITIONTYPE def = {};
    def.nSize = sizeof def;
    def.nPortIndex = 0;
    OMX_GetParameter(r.h, OMX_IndexParamPortDefinition, &def);
    EXPECT_EQ(OMX_AUDIO_CodingMP3, def.format.audio.eEncoding);
    EXPECT_STREQ("MP3", def.format.audio.cMIMEType);
    EXPECT_EQ(SVX_READER_AUDIO_BUFFER, def.nBufferSize);
    std::vector<Got> got = Drain(r, log);
    // One buffer more than there are frames: the end of stream comes by itself in an empty buffer.
    ASSERT_EQ(frames.size() + 1, got.size());
    for (size_t i = 0; i < frames.size(); ++i) {
      EXPECT_EQ(frames[i].size(), got[i].len) << i;
      EXPECT_EQ(0, std::memcmp(got[i].head.data(), frames[i].data(), got[i].head.size()));
      // Stamps are worked out from the frame's number and cut to whole milliseconds before they
      // become microseconds: frame 1 is 576000 / 22050 = 26, so 26000, and frame 2 is 1152000 /
      // 22050 = 52, so 52000. Since the whole count is divided anew, the cuts do not add up.
      EXPECT_EQ((OMX_TICKS)(i * 576 * 1000 / 22050) * 1000, got[i].ts) << i;
      EXPECT_TRUE(got[i].flags & OMX_BUFFERFLAG_ENDOFFRAME);
    }
    EXPECT_EQ(0u, got.back().len);
    EXPECT_EQ(OMX_BUFFERFLAG_EOS | OMX_BUFFERFLAG_ENDOFFRAME,
              got.back().flags & (OMX_BUFFERFLAG_EOS | OMX_BUFFERFLAG_ENDOFFRAME));
    Stop(r);
    OMX_Deinit();
  });
}

TEST(AudioReader, WavAdpcmSendsItsHeaderOnceAndAmrReportsItsBandMode) {
  Bytes wav = audiofix::SoxSine("wav", 8000, 1, 0.5, 440, "-e ima-adpcm");
  Bytes amr = audiofix::SoxSine("amr-nb", 8000, 1, 0.3, 440, "-C 7");
  RunInKernel([&] {
    gluetest::BootWithRamVolumes();
    ASSERT_TRUE(gluetest::WriteBytes("/Media/a.wav", wav));
    ASSERT_TRUE(gluetest::WriteBytes("/Media/a.amr", amr));
    ASSERT_EQ(OMX_ErrorNone, OMX_Init());
    CallbackLog log;
    Reader w = Start("OMX.zoze.audio_reader.wav", "/Media/a.wav", &log);
    OMX_AUDIO_PARAM_ADPCMTYPE adpcm = {};
    ASSERT_EQ(OMX_ErrorNone, OMX_GetParameter(w.h, OMX_IndexParamAudioAdpcm, &adpcm));
    EXPECT_EQ(1u, adpcm.nChannels);
    EXPECT_EQ(8000u, adpcm.nSampleRate);
    adpcm.nPortIndex = 1;
    EXPECT_EQ(OMX_ErrorBadPortIndex, OMX_GetParameter(w.h, OMX_IndexParamAudioAdpcm, &adpcm));
    std::vector<Got> got = Drain(w, log, 3);
    ASSERT_EQ(3u, got.size());
    // The 44-byte header, then the first block, with the codec-header record.
    EXPECT_TRUE(got[0].flags & OMX_BUFFERFLAG_EXTRADATA);
    EXPECT_EQ(0, std::memcmp(got[0].head.data(), "RIFF", 4));
    // Both blocks are equally long, so the header's 44 bytes are the whole difference.
    EXPECT_EQ(got[1].len + 44, got[0].len);
    EXPECT_FALSE(got[1].flags & OMX_BUFFERFLAG_EXTRADATA);
    EXPECT_TRUE(got[1].flags & OMX_BUFFERFLAG_SYNCFRAME);
    Stop(w);

    Reader a = Start("OMX.zoze.audio_reader.amr", "/Media/a.amr", &log);
    OMX_AUDIO_PARAM_AMRTYPE p = {};
    ASSERT_EQ(OMX_ErrorNone, OMX_GetParameter(a.h, OMX_IndexParamAudioAmr, &p));
    EXPECT_EQ(OMX_AUDIO_AMRBandModeNB7, p.eAMRBandMode);  // the nominal 12200
    // A seek to 100 ms: the next frame is the sixth.
    OMX_TIME_CONFIG_TIMESTAMPTYPE pos = {sizeof pos, {}, OMX_ALL, 100000};
    EXPECT_EQ(OMX_ErrorNone, OMX_SetConfig(a.h, OMX_IndexConfigTimePosition, &pos));
    got = Drain(a, log, 2);
    ASSERT_FALSE(got.empty());
    // At 20 ms a frame, five frames lie before 100000 us, and the seek lands exactly on the start
    // of the sixth.
    EXPECT_EQ(100000, got[0].ts);
    // One header byte and the 244 bits of a 12.2 kbit/s frame, rounded up to 31 bytes.
    EXPECT_EQ(32u, got[0].len);
    Stop(a);
    OMX_Deinit();
  });
}

TEST(AudioReader, AacReaderSendsTheAdifHeaderOnceAndSeeksOnlyAdts) {
  Bytes adts = audiofix::FfmpegAacSine(44100, 2, 0.5, 440, 96);
  std::vector<Bytes> frames = audiofix::SplitAdtsFrames(adts);
  size_t header = 0;
  Bytes adif = audiofix::AdifFromAdts(adts, 96000, &header);
  ASSERT_GT(frames.size(), 5u);
  RunInKernel([&] {
    gluetest::BootWithRamVolumes();
    ASSERT_TRUE(gluetest::WriteBytes("/Media/a.aac", adts));
    ASSERT_TRUE(gluetest::WriteBytes("/Media/b.adif", adif));
    ASSERT_EQ(OMX_ErrorNone, OMX_Init());
    CallbackLog log;
    OMX_HANDLETYPE h = nullptr;
    ASSERT_EQ(OMX_ErrorNone, OMX_GetHandle(&h, const_cast<char*>("OMX.zoze.audio_reader.aac"), &log,
                                           log.Callbacks()));
    SetUri(h, "file:///Media/a.aac");
    OMX_FILE_PROPERTYTYPE props = {};
    ASSERT_EQ(OMX_ErrorNone, OMX_GetParameter(h, OMX_IndexGetFileProperty, &props));
    EXPECT_EQ(OMX_AAC_FILE, props.propertyIndex);
    EXPECT_EQ(1, props.props.aacProps.is_audio_on);
    EXPECT_EQ(AAC, props.props.aacProps.audio_type);
    EXPECT_EQ(44100u, props.props.aacProps.audio_samplerate);
    EXPECT_EQ(2, props.props.aacProps.audio_channels);
    // Half a second in milliseconds; the margin covers an encoder's whole frames of 1024 samples,
    // about 23 ms each, and its padding.
    EXPECT_NEAR(500.0, props.props.aacProps.duration, 100.0);
    OMX_PARAM_SEEKABLETYPEZV seek = {};
    ASSERT_EQ(OMX_ErrorNone, OMX_GetParameter(h, OMX_IndexParamSeekable, &seek));
    EXPECT_EQ(OMX_TRUE, seek.bSeekable);
    SetUri(h, "");
    EXPECT_EQ(OMX_ErrorFormatNotDetected, OMX_GetParameter(h, OMX_IndexGetFileProperty, &props));
    OMX_FreeHandle(h);

    Reader r = Start("OMX.zoze.audio_reader.aac", "/Media/b.adif", &log);
    EXPECT_TRUE(Has(log, "Event(8, 0, 0)"));
    ASSERT_EQ(OMX_ErrorNone, OMX_GetParameter(r.h, OMX_IndexParamSeekable, &seek));
    // seek still holds OMX_TRUE from the ADTS file, so this shows the answer was written anew.
    // ADIF has one header at the start and none at its frames.
    EXPECT_EQ(OMX_FALSE, seek.bSeekable);
    std::vector<Got> got = Drain(r, log, 3);
    ASSERT_EQ(3u, got.size());
    EXPECT_TRUE(got[0].flags & OMX_BUFFERFLAG_EXTRADATA);
    EXPECT_EQ(0, std::memcmp(got[0].head.data(), "ADIF", 4));
    // The raw block without its 7-byte ADTS header follows the ADIF header in the same buffer.
    EXPECT_EQ(header + frames[0].size() - 7, got[0].len);
    EXPECT_FALSE(got[1].flags & OMX_BUFFERFLAG_EXTRADATA);
    EXPECT_EQ(frames[1].size() - 7, got[1].len);
    EXPECT_EQ(0, std::memcmp(got[1].head.data(), frames[1].data() + 7, 16));
    // 1024 samples are 23219 us at 44100 Hz; the divide and multiply by 1000 cut that to 23000.
    EXPECT_EQ(1024 * 1000000 / 44100 / 1000 * 1000, got[1].ts);
    Stop(r);
    OMX_Deinit();
  });
}

TEST(AudioReader, AWrongFileIsReportedAndAnEmptyUriRefused) {
  RunInKernel([&] {
    gluetest::BootWithRamVolumes();
    // The bytes hold no RIFF mark, so the WAVE reader cannot take them. Start still returns a
    // reader with its buffers, and Stop has to work after the error.
    ASSERT_TRUE(gluetest::WriteBytes("/Media/x.wav", Bytes(200, 'x')));
    ASSERT_EQ(OMX_ErrorNone, OMX_Init());
    CallbackLog log;
    Reader r = Start("OMX.zoze.audio_reader.wav", "file:///Media/x.wav", &log);
    EXPECT_TRUE(Has(log, "Error(FormatNotDetected, 0)"));
    Stop(r);
    // This component gets no URI and stays in Loaded, so there are no buffers to free before its
    // handle.
    OMX_HANDLETYPE h = nullptr;
    OMX_GetHandle(&h, const_cast<char*>("OMX.zoze.audio_reader.amr"), &log, log.Callbacks());
    OMX_FILE_PROPERTYTYPE props = {};
    EXPECT_EQ(OMX_ErrorBadParameter, OMX_GetParameter(h, OMX_IndexGetFileProperty, &props));
    OMX_PARAM_U32TYPE active = {sizeof active, {}, 0, 1};
    EXPECT_EQ(OMX_ErrorBadParameter, OMX_SetParameter(h, OMX_IndexParamActiveStream, &active));
    // The value refused above stays in place, so the port index decides before it.
    active.nPortIndex = 2;
    EXPECT_EQ(OMX_ErrorBadPortIndex, OMX_SetParameter(h, OMX_IndexParamActiveStream, &active));
    OMX_FreeHandle(h);
    // Three spellings of one path: the scheme with an empty host, the scheme with localhost, and a
    // bare path.
    EXPECT_STREQ("/Media/a.mp3", SVXReaderPathFromUri("file:///Media/a.mp3"));
    EXPECT_STREQ("/Media/a.mp3", SVXReaderPathFromUri("file://localhost/Media/a.mp3"));
    EXPECT_STREQ("/Media/a.mp3", SVXReaderPathFromUri("/Media/a.mp3"));
    EXPECT_EQ(OMX_AUDIO_AMRBandModeWB8, SVXReaderAmrBandMode(23850));
    EXPECT_EQ(OMX_AUDIO_AMRBandModeWB6, SVXReaderAmrBandMode(19850));
    EXPECT_EQ(OMX_AUDIO_AMRBandModeNB3, SVXReaderAmrBandMode(6700));
    // 12345 is the rate of no mode and gives 0 rather than the nearest one.
    EXPECT_EQ(0, SVXReaderAmrBandMode(12345));
    OMX_Deinit();
  });
}

}  // namespace
