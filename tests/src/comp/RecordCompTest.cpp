// Tests of the recording components through the OpenMAX core, over the
// audio hardware model and a RAM volume: the audio capturer's PCM chunks
// from the microphone with their capture times, capturing off, a pause
// that drops what was buffered and the FM line converted to 8 kHz; the PCM
// writer judged by sox; the audio encoder's pass-through and refusals; the
// container muxer base's rebasing, dropping, padding, cancel and pause
// over a recording muxer; the AMR writer's size limit, the AAC writer's
// extension check and the WAV writer's header; the still file writer.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "AudioFixtures.h"
#include "BoardGlueTestSupport.h"
#include "Harness.h"
#include "HostTools.h"
#include "MediaTest.h"
#include "OMX_IVCommon.h"
#include "SVXAudioRecordSession.h"
#include "SVXAudioWriter.h"
#include "SVXContainerMuxer.h"
#include "SVXCore.h"
#include "audio/AudioHw.h"
#include "file_stubs.h"
#include "kernel/Kernel.h"

namespace {

using audiofix::Bytes;

// 16-bit samples whose values are their own index: a chunk tells where in
// the source it came from.
Bytes Ramp(size_t samples) {
  // Samples are little-endian, low byte first. A value stays below 32768 and unique as long as the
  // ramp does; the longest here is 30000 samples, so the first sample of a chunk is its exact
  // position in the source.
  Bytes b(samples * 2);
  for (size_t i = 0; i < samples; ++i) {
    b[i * 2] = uint8_t(i);
    b[i * 2 + 1] = uint8_t(i >> 8);
  }
  return b;
}

// Puts the same sample on every channel, interleaved. Amplitude 12000 stays well inside the 16-bit
// range. One second at 16000 Hz stereo gives 16000 * 2 * 2 = 64000 bytes.
Bytes Sine(int rate, int channels, double seconds, double hz) {
  Bytes b;
  const int n = int(rate * seconds);
  for (int i = 0; i < n; ++i) {
    const int16_t v = int16_t(std::lround(12000 * std::sin(2 * M_PI * hz * i / rate)));
    for (int c = 0; c < channels; ++c) {
      b.push_back(uint8_t(v));
      // The cast to unsigned comes before the shift, so a negative sample yields its plain high
      // byte.
      b.push_back(uint8_t(uint16_t(v) >> 8));
    }
  }
  return b;
}

// Copies instead of casting the byte pointer, which avoids alignment trouble. An odd last byte is
// dropped, and empty input skips the copy because data() may then be null.
std::vector<int16_t> Samples(const Bytes& b) {
  std::vector<int16_t> s(b.size() / 2);
  if (!s.empty()) std::memcpy(s.data(), b.data(), s.size() * 2);
  return s;
}

// Polls every 5 ticks and gives up after about `ms` without saying so. Callers have to check the
// awaited condition themselves afterwards.
void WaitUntil(const std::function<bool()>& done, int ms = 4000) {
  for (int t = 0; t < ms && !done(); t += 5) KnSleep(5);
}

// ---- The audio capturer ----------------------------------------------------------------------

struct Chunk {
  OMX_U32 len;
  OMX_TICKS ts;
  Bytes data;
};

// Drives one capturer handle with a single output buffer. The order is Make, then the parameters,
// Run, any number of Fill calls and End. The log is handed to the core as callback data, so the
// object has to live until End has freed the handle.
struct Capturer {
  CallbackLog log;
  OMX_HANDLETYPE h = nullptr;
  OMX_BUFFERHEADERTYPE* b = nullptr;

  // Loaded with its handle; `configure` sets the parameters.
  void Make() {
    TASK_ASSERT(ASSERT_EQ(
        OMX_ErrorNone,
        OMX_GetHandle(&h, const_cast<char*>("OMX.zoze.audio_capturer"), &log, log.Callbacks())));
  }
  // Sends mono 16-bit PCM for port 0, which the zero initialisation selects. A caller that expects
  // a refusal passes the error code as `expect`.
  void SetPcm(OMX_U32 rate, OMX_ERRORTYPE expect = OMX_ErrorNone) {
    OMX_AUDIO_PARAM_PCMMODETYPE pcm = {};
    pcm.nSize = sizeof pcm;
    pcm.nChannels = 1;
    pcm.nBitPerSample = 16;
    pcm.nSamplingRate = rate;
    EXPECT_EQ(expect, OMX_SetParameter(h, OMX_IndexParamAudioPcm, &pcm));
  }
  // In OpenMAX the move from Loaded to Idle completes only once the enabled ports have their
  // buffers, so the allocation stands between the two state commands.
  void Run() {
    ASSERT_EQ(OMX_ErrorNone, OMX_SendCommand(h, OMX_CommandStateSet, OMX_StateIdle, nullptr));
    ASSERT_EQ(OMX_ErrorNone, OMX_AllocateBuffer(h, &b, 0, nullptr, 16384));
    ASSERT_EQ(OMX_ErrorNone, OMX_SendCommand(h, OMX_CommandStateSet, OMX_StateExecuting, nullptr));
  }
  Chunk Fill() {
    // The count is read before the buffer is handed over, so a callback that arrives at once is
    // still seen as a new one.
    const size_t n = log.filled.size();
    EXPECT_EQ(OMX_ErrorNone, OMX_FillThisBuffer(h, b));
    WaitUntil([&] { return log.filled.size() > n; });
    // The bytes are copied out because the next Fill reuses the same buffer. An empty buffer gives
    // an empty `data`.
    return {b->nFilledLen, b->nTimeStamp, Bytes(b->pBuffer, b->pBuffer + b->nFilledLen)};
  }
  // Takes the states back in reverse order. The buffer is freed after Loaded has been requested,
  // since that transition in turn waits for the ports to give up their buffers. The session check
  // has no wait before it, so it relies on the session being closed when the Idle command returns.
  void End() {
    OMX_SendCommand(h, OMX_CommandStateSet, OMX_StateIdle, nullptr);
    EXPECT_FALSE(svx_audio_recordisopen());  // Idle closes the session
    OMX_SendCommand(h, OMX_CommandStateSet, OMX_StateLoaded, nullptr);
    OMX_FreeBuffer(h, 0, b);
    EXPECT_EQ(OMX_ErrorNone, OMX_FreeHandle(h));
  }
};

TEST(AudioCapture, MicrophonePcmComesOutChunkByChunkWithItsCaptureTime) {
  // 8000 samples are one second at 8 kHz, more than the 20 chunks of 160 samples read below.
  const Bytes mic = Ramp(8000);
  RunInKernel([&] {
    gluetest::BootWithRamVolumes();
    AudioHwSetSource(AUDIO_SOURCE_MIC_PCM, mic);
    ASSERT_EQ(OMX_ErrorNone, OMX_Init());
    Capturer c;
    c.Make();
    c.SetPcm(8000);
    // Setting the PCM format already opens the record session, while the component is still
    // Loaded.
    EXPECT_TRUE(svx_audio_recordisopen());
    TASK_ASSERT(c.Run());
    const OMX_U32 start = OMX_OSAL_GetTime();
    Bytes all;
    std::vector<OMX_TICKS> stamps;
    for (int i = 0; i < 20; ++i) {
      Chunk k = c.Fill();
      // 320 bytes are 160 samples of 2 bytes, which is 20 ms at 8000 Hz.
      EXPECT_EQ(320u, k.len) << i;
      all.insert(all.end(), k.data.begin(), k.data.end());
      stamps.push_back(k.ts);
    }
    // 20 chunks make 6400 bytes. Comparing them with the start of the source shows that nothing
    // was lost, repeated or reordered between chunks.
    EXPECT_EQ(Bytes(mic.begin(), mic.begin() + long(all.size())), all);
    // Time stamps are in microseconds, so chunks of 20 ms lie 20000 apart.
    for (size_t i = 1; i < stamps.size(); ++i) EXPECT_EQ(20000, stamps[i] - stamps[i - 1]) << i;
    // The first chunk is stamped with the wall-clock time of the first
    // buffer, once the session has started (40 ticks).
    EXPECT_NEAR(double(start) * 1000 + 39000, double(stamps[0]), 2000.0);
    c.End();
    OMX_Deinit();
  });
}

TEST(AudioCapture, CapturingOffGivesEmptyBuffersAndAPauseDropsWhatWasBuffered) {
  // 30000 samples last 3.75 s, so the microphone still has data after the sleeps below.
  const Bytes mic = Ramp(30000);
  RunInKernel([&] {
    gluetest::BootWithRamVolumes();
    AudioHwSetSource(AUDIO_SOURCE_MIC_PCM, mic);
    ASSERT_EQ(OMX_ErrorNone, OMX_Init());
    Capturer c;
    c.Make();
    c.SetPcm(8000);
    TASK_ASSERT(c.Run());
    EXPECT_EQ(320u, c.Fill().len);
    OMX_CONFIG_BOOLEANTYPE capturing = {sizeof capturing, {}, OMX_FALSE};
    EXPECT_EQ(OMX_ErrorNone, OMX_SetConfig(c.h, OMX_IndexConfigCapturing, &capturing));
    // With capturing off the buffer still comes back, only with no data, and the session stays
    // open. A client is therefore not left waiting for its buffer.
    EXPECT_EQ(0u, c.Fill().len);
    EXPECT_TRUE(svx_audio_recordisopen());
    capturing.bEnabled = OMX_TRUE;
    EXPECT_EQ(OMX_ErrorNone, OMX_SetConfig(c.h, OMX_IndexConfigCapturing, &capturing));
    // The chunk after the first one, still in the ring.
    Chunk next = c.Fill();
    ASSERT_EQ(320u, next.len);
    // Sample 160 is the first one after the opening chunk (samples 0 to 159). Reading exactly this
    // value proves that turning capturing off consumed nothing.
    EXPECT_EQ(160u, next.data[0] | next.data[1] << 8);
    KnSleep(400);  // about 20 chunks gather
    OMX_SendCommand(c.h, OMX_CommandStateSet, OMX_StatePause, nullptr);
    KnSleep(100);
    OMX_SendCommand(c.h, OMX_CommandStateSet, OMX_StateExecuting, nullptr);
    Chunk after = c.Fill();
    ASSERT_EQ(320u, after.len);
    // What gathered before the pause is gone: the chunk is a later one.
    EXPECT_GT(after.data[0] | after.data[1] << 8, 160u * 20);
    c.End();
    OMX_Deinit();
  });
}

TEST(AudioCapture, TheFmLineAt8kHzIsRecordedAt48kHzStereoAndDelivered8kHzMono) {
  // Two seconds of a 1000 Hz tone, more than the 853 ms that the 40 chunks consume.
  const Bytes fm = Sine(48000, 2, 2.0, 1000);
  RunInKernel([&] {
    gluetest::BootWithRamVolumes();
    AudioHwSetSource(AUDIO_SOURCE_FM, fm);
    ASSERT_EQ(OMX_ErrorNone, OMX_Init());
    Capturer c;
    c.Make();
    OMX_PARAM_INPUTSOURCETYPEZV src = {sizeof src, {}, 0, OMX_AUDIO_INPUT_SOURCE_TYPE_FM_I2S};
    // The input source belongs to the whole component: port 0 is refused and only OMX_ALL is taken
    // here. It is set before SetPcm because that call opens the session.
    EXPECT_EQ(OMX_ErrorBadPortIndex, OMX_SetParameter(c.h, OMX_IndexParamInputSourceType, &src));
    src.nPortIndex = OMX_ALL;
    EXPECT_EQ(OMX_ErrorNone, OMX_SetParameter(c.h, OMX_IndexParamInputSourceType, &src));
    c.SetPcm(8000);
    TASK_ASSERT(c.Run());
    Bytes all;
    std::vector<OMX_TICKS> stamps;
    for (int i = 0; i < 40; ++i) {
      Chunk k = c.Fill();
      all.insert(all.end(), k.data.begin(), k.data.end());
      stamps.push_back(k.ts);
    }
    // 40 chunks of 1024 stereo frames at 48 kHz: 853 ms, 6826 samples at 8 kHz.
    EXPECT_NEAR(6826.0, double(all.size() / 2), 60.0);
    // 1024 frames at 48000 Hz last 21333.3 microseconds, cut to 21333. The stamps follow the
    // recorded frames and not the converted samples.
    EXPECT_EQ(21333, stamps[1] - stamps[0]);
    // The tone is looked for at the output rate of 8000 Hz. A wrong conversion ratio would move it
    // away from 1000 Hz.
    EXPECT_GT(audiofix::ToneShare(Samples(all), 1, 0, 8000, 1000, 400), 0.95);
    c.End();
    OMX_Deinit();
  });
}

// Band mode 9 records AMR-WB in mode 0: the device fills 144-byte chunks
// (8 frames of 18 bytes) of bytes widened to 16 bits, and every buffer
// takes one frame back in its own bytes, 20 ms apart.
TEST(AudioCapture, AmrWbBandNineRecordsModeZeroFramesFromWidenedChunks) {
  // Every frame opens with the same byte and the rest count upwards modulo 256, so a skipped or
  // repeated frame would show in the comparison. 40 frames are 720 bytes.
  Bytes frames, widened;
  for (int f = 0; f < 40; ++f)
    for (int i = 0; i < 18; ++i) frames.push_back(i == 0 ? 0x04 : uint8_t(f * 18 + i));
  // Each byte gets a zero byte after it, the little-endian form of a 16-bit value. The 720 bytes
  // become 1440.
  for (uint8_t b : frames) widened.insert(widened.end(), {b, 0});
  RunInKernel([&] {
    gluetest::BootWithRamVolumes();
    AudioHwSetSource(AUDIO_SOURCE_AMRWB, widened);
    ASSERT_EQ(OMX_ErrorNone, OMX_Init());
    Capturer c;
    c.Make();
    OMX_AUDIO_PARAM_AMRTYPE amr = {};
    amr.nSize = sizeof amr;
    amr.eAMRBandMode = OMX_AUDIO_AMRBandModeWB0;
    EXPECT_EQ(OMX_ErrorNone, OMX_SetParameter(c.h, OMX_IndexParamAudioAmr, &amr));
    // As with PCM, accepting the AMR parameter opens the session before any state change.
    EXPECT_TRUE(svx_audio_recordisopen());
    TASK_ASSERT(c.Run());
    Bytes all;
    std::vector<OMX_TICKS> stamps;
    // The device's record buffers come far apart: a buffer may go out
    // empty after its 100 polls, the next frame follows in a later one.
    for (int i = 0; i < 60 && stamps.size() < 12; ++i) {
      Chunk k = c.Fill();
      if (k.len == 0) continue;
      ASSERT_EQ(18u, k.len) << i;
      all.insert(all.end(), k.data.begin(), k.data.end());
      stamps.push_back(k.ts);
    }
    ASSERT_EQ(12u, stamps.size());
    // Twelve frames of 18 bytes are 216 bytes. They have to match the original frames, with the
    // zero bytes removed.
    EXPECT_EQ(Bytes(frames.begin(), frames.begin() + long(all.size())), all);
    for (size_t i = 1; i < stamps.size(); ++i) EXPECT_EQ(20000, stamps[i] - stamps[i - 1]) << i;
    // The component takes a multiple of 144 bytes from the device, even though it hands out 18 at
    // a time.
    EXPECT_EQ(0u, AudioHwSourceTaken(AUDIO_SOURCE_AMRWB) % 144);
    c.End();
    OMX_Deinit();
  });
}

TEST(AudioCapture, ParametersAreRefusedOutsideLoadedAndForUnknownFormats) {
  RunInKernel([&] {
    gluetest::BootWithRamVolumes();
    ASSERT_EQ(OMX_ErrorNone, OMX_Init());
    Capturer c;
    c.Make();
    OMX_AUDIO_PARAM_PORTFORMATTYPE f = {sizeof f, {}, 0, 0, OMX_AUDIO_CodingAAC};
    // AAC is not a format the capturer can record, so it is refused while the component is still
    // Loaded, where settings are otherwise allowed.
    EXPECT_EQ(OMX_ErrorUnsupportedSetting,
              OMX_SetParameter(c.h, OMX_IndexParamAudioPortFormat, &f));
    // Reading with an index walks the list of supported formats. Index 3 is past its end, which is
    // reported as OMX_ErrorNoMore.
    f.nIndex = 3;
    EXPECT_EQ(OMX_ErrorNoMore, OMX_GetParameter(c.h, OMX_IndexParamAudioPortFormat, &f));
    OMX_AUDIO_PARAM_AMRTYPE amr = {};
    amr.nSize = sizeof amr;
    amr.eAMRBandMode = OMX_AUDIO_AMRBandModeUnused;
    EXPECT_EQ(OMX_ErrorUnsupportedSetting, OMX_SetParameter(c.h, OMX_IndexParamAudioAmr, &amr));
    // A refused parameter must not leave a record session open behind it.
    EXPECT_FALSE(svx_audio_recordisopen());
    // Without a session the capturer cannot run, and its buffers come back empty.
    TASK_ASSERT(c.Run());
    EXPECT_EQ(0u, c.Fill().len);
    // The same setting that works in Loaded is now refused, because Run has moved the component
    // on.
    c.SetPcm(8000, OMX_ErrorIncorrectStateOperation);
    c.End();
    OMX_Deinit();
  });
}

// ---- The PCM writer --------------------------------------------------------------------------

TEST(AudioWriterPcm, StereoAt16kHzIsWrittenAsAn8kHzMonoWaveSoxReads) {
  // The tool is looked up first, and the test fails with a message if sox is not installed.
  const std::string sox = hosttools::FindTool("sox");
  ASSERT_FALSE(sox.empty()) << hosttools::MissingTool("sox");
  // One second of sound: 64000 bytes in stereo at 16 kHz, which the writer has to bring down to
  // 8000 mono samples.
  const Bytes pcm = Sine(16000, 2, 1.0, 440);
  Bytes file;
  RunInKernel([&] {
    gluetest::BootWithRamVolumes();
    void* w = nullptr;
    // The three opens differ in one respect each: a URI with no path behind the scheme, a tag
    // other than PCM, and finally a valid pair. The two refusals return different codes.
    EXPECT_EQ((OMX_S32)OMX_ErrorBadParameter,
              svx_audio_writer_playopen(SVX_AUDIO_TAG_PCM, 2, 16000, "file:///", &w));
    EXPECT_EQ(-1, svx_audio_writer_playopen(SVX_AUDIO_TAG_AMR, 2, 16000, "/Media/x.wav", &w));
    ASSERT_EQ(0, svx_audio_writer_playopen(SVX_AUDIO_TAG_PCM, 2, 16000, "file:///Media/x.wav", &w));
    // 64000 bytes go out in 16 writes: 15 of 4096 bytes and a last one of 2560.
    for (size_t at = 0; at < pcm.size(); at += 4096) {
      const OMX_U32 n = OMX_U32(std::min<size_t>(4096, pcm.size() - at));
      // The result counts the input bytes taken, not the smaller number that reaches the file
      // after conversion.
      EXPECT_EQ(n, svx_audio_writer_playwritebuffer(w, pcm.data() + at, n));
    }
    // The writer is closed before the file is read back, so the file is complete by then.
    EXPECT_EQ(0, svx_audio_writer_playclose(w));
    file = gluetest::FileBytes("/Media/x.wav");
  });
  // sox is a host program and cannot see the RAM volume, so the bytes are carried out of the
  // kernel run and written to a temporary host file.
  hosttools::TempDir dir;
  ASSERT_TRUE(hosttools::WriteHostFile(dir.Path("x.wav"), file));
  hosttools::CmdResult info = hosttools::RunArgs({sox, "--i", dir.Path("x.wav")});
  ASSERT_EQ(0, info.status) << info.out;
  EXPECT_NE(std::string::npos, info.out.find("Channels       : 1")) << info.out;
  EXPECT_NE(std::string::npos, info.out.find("Sample Rate    : 8000")) << info.out;
  const std::vector<int16_t> got = audiofix::SoxDecode(file, "wav");
  EXPECT_NEAR(8000.0, double(got.size()), 40.0);
  // The 440 Hz tone has to stay at 440 Hz when read at 8000 Hz, which shows that samples were
  // converted and not just relabelled with a lower rate.
  EXPECT_GT(audiofix::ToneShare(got, 1, 0, 8000, 440, 200), 0.95);
}

// ---- The audio encoder -----------------------------------------------------------------------

TEST(AudioEncoder, SameEncodingsPassThroughAndRefusedEncoderSettingsAreBadParameters) {
  RunInKernel([&] {
    ASSERT_EQ(OMX_ErrorNone, OMX_Init());
    CallbackLog log;
    OMX_HANDLETYPE h = nullptr;
    ASSERT_EQ(OMX_ErrorNone, OMX_GetHandle(&h, const_cast<char*>("OMX.zoze.audio_encoder"), &log,
                                           log.Callbacks()));
    OMX_AUDIO_PARAM_PORTFORMATTYPE f = {sizeof f, {}, 0, 0, OMX_AUDIO_CodingAAC};
    EXPECT_EQ(OMX_ErrorUnsupportedSetting, OMX_SetParameter(h, OMX_IndexParamAudioPortFormat, &f));
    f.eEncoding = OMX_AUDIO_CodingAMR;
    EXPECT_EQ(OMX_ErrorNone, OMX_SetParameter(h, OMX_IndexParamAudioPortFormat, &f));
    // Any AMR mode opens the 12.2 kbit/s encoder; the frames pass anyway.
    OMX_AUDIO_PARAM_AMRTYPE amr = {};
    amr.nSize = sizeof amr;
    amr.eAMRBandMode = OMX_AUDIO_AMRBandModeNB0;
    EXPECT_EQ(OMX_ErrorNone, OMX_SetParameter(h, OMX_IndexParamAudioAmr, &amr));
    // The DSP's AAC encoder codes 8000 or 48000 Hz only, and only the
    // capture's PCM (source 0), not the FM line (1).
    OMX_AUDIO_PARAM_AACENCODETYPE aac = {sizeof aac, {}, 1, 1, 16000, 32000, 1, 0};
    // Here only the rate of 16000 is wrong. The next call has a valid rate and the wrong source,
    // so each refusal has a single cause.
    EXPECT_EQ(OMX_ErrorBadParameter, OMX_SetParameter(h, OMX_IndexParamAudioAacEncode, &aac));
    aac = {sizeof aac, {}, 1, 1, 8000, 32000, 1, 1};
    EXPECT_EQ(OMX_ErrorBadParameter, OMX_SetParameter(h, OMX_IndexParamAudioAacEncode, &aac));
    // Correcting the source alone makes the same structure acceptable.
    aac.nPcmSource = 0;
    EXPECT_EQ(OMX_ErrorNone, OMX_SetParameter(h, OMX_IndexParamAudioAacEncode, &aac));
    // The last encoder set replaces the first; the AMR frames still pass.
    EXPECT_EQ(OMX_ErrorNone, OMX_SetParameter(h, OMX_IndexParamAudioAmr, &amr));
    OMX_BUFFERHEADERTYPE *in = nullptr, *out = nullptr;
    ASSERT_EQ(OMX_ErrorNone, OMX_SendCommand(h, OMX_CommandStateSet, OMX_StateIdle, nullptr));
    // The encoder has an input port 0 and an output port 1. Both need their buffer before Idle is
    // reached.
    ASSERT_EQ(OMX_ErrorNone, OMX_AllocateBuffer(h, &in, 0, nullptr, 16384));
    ASSERT_EQ(OMX_ErrorNone, OMX_AllocateBuffer(h, &out, 1, nullptr, 4096));
    // Outside Loaded even reading the port format is refused.
    EXPECT_EQ(OMX_ErrorIncorrectStateOperation,
              OMX_GetParameter(h, OMX_IndexParamAudioPortFormat, &f));
    OMX_SendCommand(h, OMX_CommandStateSet, OMX_StateExecuting, nullptr);
    // 64 samples, or 128 bytes, that are not real AMR. They can be arbitrary because the frames
    // are passed on without being coded.
    Bytes frames = Ramp(64);
    std::memcpy(in->pBuffer, frames.data(), frames.size());
    in->nFilledLen = OMX_U32(frames.size());
    in->nTimeStamp = 123456;
    OMX_EmptyThisBuffer(h, in);
    OMX_FillThisBuffer(h, out);
    WaitUntil([&] { return !log.filled.empty(); });
    // The output has to equal the input byte for byte, and the time stamp travels with it
    // unchanged. The input buffer comes back exactly once.
    EXPECT_EQ(frames, Bytes(out->pBuffer, out->pBuffer + out->nFilledLen));
    EXPECT_EQ(123456, out->nTimeStamp);
    EXPECT_EQ(1u, log.emptied.size());
    OMX_SendCommand(h, OMX_CommandStateSet, OMX_StateIdle, nullptr);
    OMX_SendCommand(h, OMX_CommandStateSet, OMX_StateLoaded, nullptr);
    OMX_FreeBuffer(h, 0, in);
    OMX_FreeBuffer(h, 1, out);
    EXPECT_EQ(OMX_ErrorNone, OMX_FreeHandle(h));
    OMX_Deinit();
  });
}

// ---- The container muxer base ------------------------------------------------------------------

// A muxer whose hooks record what reaches them ("w<port>@<ms>:<len>",
// "create", "finish").
std::vector<std::string> gMuxCalls;
// Tables the test muxer offers as its supported formats: H.263 on video port 1 and, below, AMR on
// audio port 0, one entry each.
const OMX_VIDEO_PARAM_PORTFORMATTYPE kVideoFormats[] = {{sizeof(OMX_VIDEO_PARAM_PORTFORMATTYPE),
                                                         {},
                                                         1,
                                                         0,
                                                         OMX_VIDEO_CodingH263,
                                                         OMX_COLOR_FormatUnused,
                                                         0}};
const OMX_AUDIO_PARAM_PORTFORMATTYPE kAudioFormats[] = {
    {sizeof(OMX_AUDIO_PARAM_PORTFORMATTYPE), {}, 0, 0, OMX_AUDIO_CodingAMR}};
// Read by MuxCreate, so it has to be set before the handle is made. When false, the ports get no
// format tables.
bool gMuxTables = true;
// What the finish hook returns. UseTestMuxer puts it back to success.
OMX_ERRORTYPE gMuxFinishResult = OMX_ErrorNone;

OMX_ERRORTYPE MuxCreateContent(OMX_HANDLETYPE) {
  gMuxCalls.push_back("create");
  return OMX_ErrorNone;
}
OMX_ERRORTYPE MuxFinish(OMX_HANDLETYPE) {
  gMuxCalls.push_back("finish");
  return gMuxFinishResult;
}
// Called by the muxer base after it has moved the times to its own zero, so the text shows the
// rebased time. Microseconds are divided down to milliseconds: a sample of 4 bytes at 20000 on
// port 0 gives "w0@20:4".
OMX_ERRORTYPE MuxWrite(OMX_HANDLETYPE, OMX_BUFFERHEADERTYPE* b) {
  char call[64];
  std::snprintf(call, sizeof call, "w%u@%lld:%u", (unsigned)b->nInputPortIndex,
                (long long)(b->nTimeStamp / 1000), (unsigned)b->nFilledLen);
  gMuxCalls.push_back(call);
  // A length of zero marks the data as consumed. Tests further down use the opposite, an unchanged
  // length, as the sign that a sample was not written.
  b->nFilledLen = 0;
  return OMX_ErrorNone;
}
// The base is torn down first because it may still need the private block, which is freed
// afterwards.
OMX_ERRORTYPE MuxDestroy(OMX_HANDLETYPE h) {
  SVXContainerMuxerDestroy(h);
  OMX_OSAL_Free(static_cast<OMX_COMPONENTTYPE*>(h)->pComponentPrivate);
  return OMX_ErrorNone;
}
OMX_ERRORTYPE MuxCreate(OMX_HANDLETYPE h) {
  OMX_COMPONENTTYPE* comp = static_cast<OMX_COMPONENTTYPE*>(h);
  // On entry the private pointer holds the component's slot. It has to be read before the next
  // lines replace it with the muxer's own block.
  SVXCompSlot* slot = static_cast<SVXCompSlot*>(comp->pComponentPrivate);
  auto* p =
      static_cast<SVXContainerMuxerPrivate*>(OMX_OSAL_Malloc(sizeof(SVXContainerMuxerPrivate)));
  comp->pComponentPrivate = p;
  SVXRootSetInfo(slot, p);
  // The port record size is set before the base's create function runs. The port pointers used
  // further down are touched only after that function has succeeded.
  p->nPortRecordSize = sizeof(SVXMuxPort);
  OMX_ERRORTYPE err = SVXContainerMuxerCreate(h);
  // Installed ahead of the error return, so the handle has the destroyer that frees the block even
  // when the base could not be created.
  comp->ComponentDeInit = MuxDestroy;
  if (err != OMX_ErrorNone) return err;
  if (gMuxTables) {
    p->pVideoPort->nFormats = 1;
    p->pVideoPort->pFormats = kVideoFormats;
    p->pAudioPort->nFormats = 1;
    p->pAudioPort->pFormats = kAudioFormats;
  }
  p->pCreateContent = MuxCreateContent;
  p->pFinish = MuxFinish;
  p->pEmptyThisBuffer = MuxWrite;
  return OMX_ErrorNone;
}

// Drives a component that takes samples in: the muxer, the audio writers and the image writer.
// There is one buffer per port, and in the muxer port 0 is audio and port 1 is video. After End
// the same object can be used again with another Make, and its log goes on growing.
struct Sink {
  CallbackLog log;
  OMX_HANDLETYPE h = nullptr;
  OMX_BUFFERHEADERTYPE* b[2] = {};

  void Make(const char* name) {
    TASK_ASSERT(ASSERT_EQ(OMX_ErrorNone,
                          OMX_GetHandle(&h, const_cast<char*>(name), &log, log.Callbacks())));
  }
  void Uri(const char* uri) {
    OMX_PARAM_CONTENTURITYPE u = {};
    u.nSize = sizeof u;
    // One byte less than the field is copied into a zeroed structure, so a long URI is cut but
    // still ends in a zero.
    std::strncpy(reinterpret_cast<char*>(u.contentURI), uri, sizeof u.contentURI - 1);
    EXPECT_EQ(OMX_ErrorNone, OMX_SetParameter(h, OMX_IndexParamContentURI, &u));
  }
  // To Executing with one buffer on each enabled port (`ports` of them).
  void Run(int ports, OMX_U32 size = 16384) {
    // Port 1 is disabled before Idle is requested. Otherwise the transition would wait for a
    // buffer on it that is never allocated.
    if (ports == 1) OMX_SendCommand(h, OMX_CommandPortDisable, 1, nullptr);
    ASSERT_EQ(OMX_ErrorNone, OMX_SendCommand(h, OMX_CommandStateSet, OMX_StateIdle, nullptr));
    for (int i = 0; i < ports; ++i)
      ASSERT_EQ(OMX_ErrorNone, OMX_AllocateBuffer(h, &b[i], OMX_U32(i), nullptr, size));
    ASSERT_EQ(OMX_ErrorNone, OMX_SendCommand(h, OMX_CommandStateSet, OMX_StateExecuting, nullptr));
  }
  // Sends one sample and waits until it comes back.
  void Send(int port, OMX_TICKS ms, const Bytes& data = Bytes(4, 0xAB), bool wait = true) {
    // The port's only header is reused, so an earlier sample has to be back before the next is
    // sent. The data has to fit the size given to Run, as the copy does not check it.
    OMX_BUFFERHEADERTYPE* hdr = b[port];
    std::memcpy(hdr->pBuffer, data.data(), data.size());
    hdr->nOffset = 0;
    hdr->nFilledLen = OMX_U32(data.size());
    // Tests give times in milliseconds, while OpenMAX ticks are microseconds.
    hdr->nTimeStamp = ms * 1000;
    hdr->nFlags = 0;
    const size_t n = log.emptied.size();
    EXPECT_EQ(OMX_ErrorNone, OMX_EmptyThisBuffer(h, hdr));
    // Waiting is switched off for samples sent during a pause. These stay with the component, and
    // the wait would only run into its timeout.
    if (wait) WaitUntil([&] { return log.emptied.size() > n; });
  }
  // `ports` has to be the number given to Run, so that exactly the allocated buffers are freed.
  void End(int ports) {
    OMX_SendCommand(h, OMX_CommandStateSet, OMX_StateIdle, nullptr);
    OMX_SendCommand(h, OMX_CommandStateSet, OMX_StateLoaded, nullptr);
    for (int i = 0; i < ports; ++i) OMX_FreeBuffer(h, OMX_U32(i), b[i]);
    EXPECT_EQ(OMX_ErrorNone, OMX_FreeHandle(h));
  }
};

// The test muxer in the MP4 muxer's row.
void UseTestMuxer() {
  // The registry row is changed in place and by reference, so a handle made from now on under the
  // MP4 name is built by MuxCreate. This has to come before the handle is requested.
  for (SVXCompRegInfo& row : cpInfo)
    if (std::strcmp(row.name, "OMX.zoze.container_muxer.mp4") == 0) row.create = MuxCreate;
  // The recorded calls are global and outlive a test, so each test starts by emptying them.
  gMuxCalls.clear();
  gMuxFinishResult = OMX_ErrorNone;
}

TEST(ContainerMuxer, SoundOnlyStartsAtItsFirstSampleAndDropsEarlierStamps) {
  UseTestMuxer();
  RunInKernel([&] {
    ASSERT_EQ(OMX_ErrorNone, OMX_Init());
    Sink s;
    s.Make("OMX.zoze.container_muxer.mp4");
    TASK_ASSERT(s.Run(1));
    s.Send(0, 5000);
    s.Send(0, 5020);
    s.Send(0, 4990);  // before the base: returned unwritten
    s.Send(0, 5040);
    s.End(1);
    // With no video port the first sound sample sets the zero point: 5000 becomes 0, 5020 becomes
    // 20 and 5040 becomes 40. The sample at 4990 would be negative and is left out.
    EXPECT_EQ((std::vector<std::string>{"create", "w0@0:4", "w0@20:4", "w0@40:4", "finish"}),
              gMuxCalls);
    OMX_Deinit();
  });
}

TEST(ContainerMuxer, AudioBeforeTheFirstVideoFrameIsDroppedAndVideoIsPaddedToTheAudio) {
  UseTestMuxer();
  RunInKernel([&] {
    ASSERT_EQ(OMX_ErrorNone, OMX_Init());
    Sink s;
    s.Make("OMX.zoze.container_muxer.mp4");
    TASK_ASSERT(s.Run(2));
    // With video enabled the first video frame, at 1000, is the zero point. This sound sample at
    // 900 comes before it and is dropped.
    s.Send(0, 900);
    s.Send(1, 1000);
    s.Send(0, 1010);
    s.Send(0, 1300);
    s.Send(1, 1066);
    // Counted before End, so that a buffer returned during the shutdown cannot hide one that was
    // kept.
    const size_t emptied = s.log.emptied.size();
    s.End(2);
    EXPECT_EQ(5u, emptied);  // the dropped sample came back too
    // Samples are written in order of arrival, so sound at 300 precedes video at 66. At the end
    // video stands at 66 and sound at 300, and an empty video sample at 300 brings both to the
    // same length.
    EXPECT_EQ((std::vector<std::string>{"create", "w1@0:4", "w0@10:4", "w0@300:4", "w1@66:4",
                                        "w1@300:0", "finish"}),
              gMuxCalls);
    OMX_Deinit();
  });
}

TEST(ContainerMuxer, AfterACancelNothingIsWrittenButTheFileIsStillFinished) {
  UseTestMuxer();
  RunInKernel([&] {
    ASSERT_EQ(OMX_ErrorNone, OMX_Init());
    Sink s;
    s.Make("OMX.zoze.container_muxer.mp4");
    TASK_ASSERT(s.Run(1));
    s.Send(0, 100);
    OMX_CONFIG_CANCELRECORDTYPEBCRM cancel = {sizeof cancel, {}, 0, OMX_TRUE};
    // A cancel applies to the whole recording, so port 0 is refused and OMX_ALL is taken.
    EXPECT_EQ(OMX_ErrorBadPortIndex, OMX_SetConfig(s.h, OMX_IndexConfigCancelRecord, &cancel));
    cancel.nPortIndex = OMX_ALL;
    EXPECT_EQ(OMX_ErrorNone, OMX_SetConfig(s.h, OMX_IndexConfigCancelRecord, &cancel));
    s.Send(0, 120);
    s.End(1);
    // The sample at 120 is missing because it came after the cancel, but the finish hook still
    // runs so that the file gets closed.
    EXPECT_EQ((std::vector<std::string>{"create", "w0@0:4", "finish"}), gMuxCalls);
    OMX_Deinit();
  });
}

TEST(ContainerMuxer, SamplesWaitDuringAPauseAndGoAudioFirstOnResume) {
  UseTestMuxer();
  RunInKernel([&] {
    ASSERT_EQ(OMX_ErrorNone, OMX_Init());
    Sink s;
    s.Make("OMX.zoze.container_muxer.mp4");
    TASK_ASSERT(s.Run(2));
    s.Send(1, 0);
    s.Send(0, 10);
    OMX_SendCommand(s.h, OMX_CommandStateSet, OMX_StatePause, nullptr);
    // Video is queued first here, yet on resume the sound sample at 30 is expected before the
    // video frame at 40.
    s.Send(1, 40, Bytes(4, 1), false);
    s.Send(0, 30, Bytes(4, 1), false);
    KnSleep(50);
    // Only the two samples from before the pause have come back. The other two are held, neither
    // written nor returned.
    EXPECT_EQ(2u, s.log.emptied.size());
    OMX_SendCommand(s.h, OMX_CommandStateSet, OMX_StateExecuting, nullptr);
    WaitUntil([&] { return s.log.emptied.size() == 4; });
    s.End(2);
    EXPECT_EQ(
        (std::vector<std::string>{"create", "w1@0:4", "w0@10:4", "w0@30:4", "w1@40:4", "finish"}),
        gMuxCalls);
    OMX_Deinit();
  });
}

// A file that cannot be finished is reported to the client, and the next
// start creates the content again.
TEST(ContainerMuxer, AFailedFinishIsReportedAsAnError) {
  UseTestMuxer();
  RunInKernel([&] {
    ASSERT_EQ(OMX_ErrorNone, OMX_Init());
    Sink s;
    s.Make("OMX.zoze.container_muxer.mp4");
    TASK_ASSERT(s.Run(1));
    s.Send(0, 100);
    gMuxFinishResult = OMX_ErrorUndefined;
    OMX_SendCommand(s.h, OMX_CommandStateSet, OMX_StateIdle, nullptr);
    // Two things are awaited in turn: first the call of the finish hook, then the error event in
    // the log, which may come later than the hook.
    WaitUntil([&] { return !gMuxCalls.empty() && gMuxCalls.back() == "finish"; });
    bool told = false;
    WaitUntil([&] {
      for (const std::string& line : s.log.Lines()) told = told || line == "Error(Undefined, 0)";
      return told;
    });
    EXPECT_TRUE(told);
    // Reset before the restart, so that the second recording finishes normally.
    gMuxFinishResult = OMX_ErrorNone;
    // Going back from Idle to Executing needs no new allocation, as the buffers were never freed.
    OMX_SendCommand(s.h, OMX_CommandStateSet, OMX_StateExecuting, nullptr);
    s.Send(0, 300);
    s.End(1);
    // The second run creates its content anew and takes a new zero point: the sample at 300 is
    // written at 0, not at 200.
    EXPECT_EQ(
        (std::vector<std::string>{"create", "w0@0:4", "finish", "create", "w0@0:4", "finish"}),
        gMuxCalls);
    OMX_Deinit();
  });
}

TEST(ContainerMuxer, PortFormatsFollowTheWritersTables) {
  UseTestMuxer();
  RunInKernel([&] {
    ASSERT_EQ(OMX_ErrorNone, OMX_Init());
    Sink s;
    s.Make("OMX.zoze.container_muxer.mp4");
    OMX_VIDEO_PARAM_PORTFORMATTYPE v = {
        sizeof v, {}, 1, 0, OMX_VIDEO_CodingMPEG4, OMX_COLOR_FormatUnused, 0};
    // The table holds H.263 only, so MPEG-4 is refused and H.263 is accepted right after.
    EXPECT_EQ(OMX_ErrorUnsupportedSetting,
              OMX_SetParameter(s.h, OMX_IndexParamVideoPortFormat, &v));
    v.eCompressionFormat = OMX_VIDEO_CodingH263;
    EXPECT_EQ(OMX_ErrorNone, OMX_SetParameter(s.h, OMX_IndexParamVideoPortFormat, &v));
    v.nPortIndex = 0;
    // Port 0 carries sound, so a video format is refused there whatever the coding.
    EXPECT_EQ(OMX_ErrorBadPortIndex, OMX_SetParameter(s.h, OMX_IndexParamVideoPortFormat, &v));
    v.nPortIndex = 1;
    // The table has a single entry at index 0, which makes index 1 the first one past the end.
    v.nIndex = 1;
    EXPECT_EQ(OMX_ErrorNoMore, OMX_GetParameter(s.h, OMX_IndexParamVideoPortFormat, &v));
    // The address of `s` is just a recognisable value here. The test checks that size and
    // application pointer are read back as they were set.
    OMX_PARAM_RECORDLIMITTYPEBCRM limit = {sizeof limit, {}, OMX_ALL, &s, 5000, nullptr};
    EXPECT_EQ(OMX_ErrorNone, OMX_SetParameter(s.h, OMX_IndexParamRecordLimit, &limit));
    OMX_PARAM_RECORDLIMITTYPEBCRM back = {sizeof back, {}, OMX_ALL, nullptr, 0, nullptr};
    EXPECT_EQ(OMX_ErrorNone, OMX_GetParameter(s.h, OMX_IndexParamRecordLimit, &back));
    EXPECT_EQ(5000u, back.nMaxFileSize);
    EXPECT_EQ(&s, back.pAppData);
    // No buffers were allocated and the component never left Loaded, so the handle can be freed
    // directly.
    EXPECT_EQ(OMX_ErrorNone, OMX_FreeHandle(s.h));
    // A writer that has no table yet.
    gMuxTables = false;
    s.Make("OMX.zoze.container_muxer.mp4");
    EXPECT_EQ(OMX_ErrorNotReady, OMX_SetParameter(s.h, OMX_IndexParamVideoPortFormat, &v));
    EXPECT_EQ(OMX_ErrorNone, OMX_FreeHandle(s.h));
    OMX_Deinit();
  });
}

// ---- The audio writers
// ---------------------------------------------------------------------------

OMX_U32 gLimitCalls = 0;
OMX_PTR gLimitData = nullptr;
// Keeps the count and the last pointer, so the test can tell both how often the client was called
// and that it got its own data back.
OMX_ERRORTYPE OnLimit(OMX_HANDLETYPE, OMX_PTR data) {
  ++gLimitCalls;
  gLimitData = data;
  return OMX_ErrorNone;
}

// The first byte is the same in every frame and the other 31 repeat the seed, so a frame found in
// the file can be matched to the one sent.
Bytes AmrFrame(uint8_t seed) {
  Bytes f(32, seed);
  f[0] = 0x3C;
  return f;
}

TEST(AudioWriter, AmrStopsAtItsSizeLimitAndTellsOnce) {
  Bytes file;
  RunInKernel([&] {
    gluetest::BootWithRamVolumes();
    ASSERT_EQ(OMX_ErrorNone, OMX_Init());
    Sink s;
    s.Make("OMX.zoze.audio_writer.amr");
    s.Uri("file:///Media/memo.amr");
    int appData = 0;
    // The limit is not a hard maximum. Five frames bring the file to 6 + 5 * 32 = 166 bytes,
    // exactly the limit, and the sixth is still written, which makes 198. The seventh is refused.
    OMX_PARAM_RECORDLIMITTYPEBCRM limit = {sizeof limit, {}, OMX_ALL, &appData, 166, OnLimit};
    EXPECT_EQ(OMX_ErrorNone, OMX_SetParameter(s.h, OMX_IndexParamRecordLimit, &limit));
    TASK_ASSERT(s.Run(1));
    // The handler is told of one stream: the video port is disabled.
    const auto* writer = static_cast<SVXAudioWriterPrivate*>(
        static_cast<OMX_COMPONENTTYPE*>(s.h)->pComponentPrivate);
    EXPECT_EQ(1u, writer->sRequest.reserved[0]);
    for (int i = 0; i < 9; ++i) s.Send(0, 1000 + i * 20, AmrFrame(uint8_t(i)));
    // The seventh frame met the limit: it and the later ones keep their data.
    EXPECT_EQ(32u, s.b[0]->nFilledLen);
    // Three frames, the seventh to the ninth, are turned away, but the callback comes only once.
    EXPECT_EQ(1u, gLimitCalls);
    EXPECT_EQ(&appData, gLimitData);
    OMX_CONFIG_RECORDSIZETYPEBCRM size = {sizeof size, {}, OMX_ALL, 0};
    EXPECT_EQ(OMX_ErrorNone, OMX_GetConfig(s.h, OMX_IndexConfigRecordSize, &size));
    // The reported size includes the 6-byte file header and agrees with the length of the finished
    // file checked below.
    EXPECT_EQ(6u + 6 * 32, size.nRecordSize);
    s.End(1);
    // Reaching the limit is a normal end of recording, so the log may not contain an error event.
    for (const std::string& line : s.log.Lines()) EXPECT_EQ(std::string::npos, line.find("Error"));
    file = gluetest::FileBytes("/Media/memo.amr");
    OMX_Deinit();
  });
  ASSERT_EQ(6u + 6 * 32, file.size());
  EXPECT_EQ("#!AMR\n", std::string(file.begin(), file.begin() + 6));
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(AmrFrame(uint8_t(i)),
              Bytes(file.begin() + 6 + i * 32, file.begin() + 6 + i * 32 + 32));
}

TEST(AudioWriter, AnAacWriterRefusesAnM4aPathWritesNothingAndSaysSo) {
  RunInKernel([&] {
    gluetest::BootWithRamVolumes();
    ASSERT_EQ(OMX_ErrorNone, OMX_Init());
    Sink s;
    // The URI is accepted when it is set. The refusal of the extension only shows once the
    // component runs.
    s.Make("OMX.zoze.audio_writer.aac");
    s.Uri("file:///Media/clip.m4a");
    TASK_ASSERT(s.Run(1));
    s.Send(0, 0);
    EXPECT_EQ(4u, s.b[0]->nFilledLen);  // returned unwritten
    // The client hears that no file could be made.
    bool told = false;
    // A match at position 0 means the line starts with "Error(", so whichever error code is
    // reported counts.
    for (const std::string& line : s.log.Lines()) told = told || line.rfind("Error(", 0) == 0;
    EXPECT_TRUE(told);
    s.End(1);
    EXPECT_FALSE(gluetest::Exists("/Media/clip.m4a"));
    OMX_Deinit();
  });
}

// A frame the volume has no room for (past the 51200 bytes kept free) is a
// failed write: the client hears OMX_ErrorFileWriteFailed, which the
// recording API reports as a full volume, and the buffer keeps its data.
TEST(AudioWriter, AFrameTheVolumeCannotHoldIsAFailedWrite) {
  RunInKernel([&] {
    gluetest::BootWithRamVolumes();
    ASSERT_EQ(OMX_ErrorNone, OMX_Init());
    const OMX_U32 room = FS_GetFreeSpace("Media");
    // The lower bound keeps the unsigned subtraction below from wrapping. The upper bound keeps
    // the frame, which is allocated in full, to a reasonable size.
    TASK_ASSERT(ASSERT_GT(room, 51200u));
    TASK_ASSERT(ASSERT_LT(room, 64u << 20));
    // 64 bytes more than the volume can take above its reserve. With 1000000 bytes free the frame
    // would be 948864 bytes, where 948800 would just fit.
    const OMX_U32 frame = room - 51200 + 64;
    Sink s;
    s.Make("OMX.zoze.audio_writer.mp3");
    s.Uri("file:///Media/talk.mp3");
    // The port buffer is made as large as the frame, since Send copies the data in one piece.
    TASK_ASSERT(s.Run(1, frame));
    s.Send(0, 0, Bytes(frame, 0x5A));
    EXPECT_EQ(frame, s.b[0]->nFilledLen);
    // The error is the last line but one: it is reported before the buffer is returned, and Send
    // has waited for that return.
    EXPECT_EQ("Error(FileWriteFailed, 0)", s.log.Lines().end()[-2]);
    s.End(1);
    OMX_Deinit();
  });
}

struct WavCase {
  const char* path;
  bool cancel;
  size_t headerBytes;  // 44 for a WAV file, 0 for raw samples
  uint32_t dataSize;   // in the header at the end
};

TEST(AudioWriter, WavHeadersFollowTheExtensionAndACancel) {
  // Each case sends two samples of 4 bytes. The plain WAV has 44 + 8 = 52 bytes and the raw file
  // 8. The cancelled WAV keeps its first 4 bytes of samples, 48 in total, but its header still
  // says 0.
  const WavCase cases[] = {
      {"/Media/a.wav", false, 44, 8},
      {"/Media/b.wav", true, 44, 0},
      {"/Media/c.pcm", false, 0, 0},
  };
  std::vector<Bytes> files;
  RunInKernel([&] {
    gluetest::BootWithRamVolumes();
    ASSERT_EQ(OMX_ErrorNone, OMX_Init());
    for (const WavCase& c : cases) {
      Sink s;
      s.Make("OMX.zoze.audio_writer.wav");
      // The path starts with a slash of its own, so the result has the three slashes of a file URI
      // without a host.
      s.Uri((std::string("file://") + c.path).c_str());
      TASK_ASSERT(s.Run(1));
      s.Send(0, 0, Ramp(2));
      // The cancel falls between the two samples, so the first is in the file and the second is
      // not.
      if (c.cancel) {
        OMX_CONFIG_CANCELRECORDTYPEBCRM cancel = {sizeof cancel, {}, OMX_ALL, OMX_TRUE};
        OMX_SetConfig(s.h, OMX_IndexConfigCancelRecord, &cancel);
      }
      s.Send(0, 20, Ramp(2));
      s.End(1);
      files.push_back(gluetest::FileBytes(c.path));
    }
    OMX_Deinit();
  });
  ASSERT_EQ(3u, files.size());
  for (size_t i = 0; i < 3; ++i) {
    const WavCase& c = cases[i];
    const Bytes& file = files[i];
    ASSERT_EQ(c.headerBytes + (c.cancel ? 4 : 8), file.size()) << c.path;
    if (c.headerBytes == 0) continue;
    EXPECT_EQ("RIFF", std::string(file.begin(), file.begin() + 4)) << c.path;
    // In a 44-byte WAV header the data size is the little-endian number at offset 40. The top byte
    // is widened to unsigned before the shift, so it cannot run into the sign bit of an int.
    const uint32_t data = file[40] | file[41] << 8 | file[42] << 16 | uint32_t(file[43]) << 24;
    EXPECT_EQ(c.dataSize, data) << c.path;
  }
}

// ---- The still file writer -------------------------------------------------------------------

TEST(ImageWriter, EachPictureReplacesTheFileAndAnEmptyNameIsRefused) {
  RunInKernel([&] {
    gluetest::BootWithRamVolumes();
    ASSERT_EQ(OMX_ErrorNone, OMX_Init());
    Sink s;
    s.Make("OMX.zoze.image_writer");
    OMX_IMAGE_PARAM_PORTFORMATTYPE f = {
        sizeof f, {}, 0, 0, OMX_IMAGE_CodingPNG, OMX_COLOR_FormatUnused};
    EXPECT_EQ(OMX_ErrorUnsupportedSetting,
              OMX_SetParameter(s.h, OMX_IndexParamImagePortFormat, &f));
    // The states are stepped through by hand instead of with Run, which would first send a disable
    // command for port 1.
    ASSERT_EQ(OMX_ErrorNone, OMX_SendCommand(s.h, OMX_CommandStateSet, OMX_StateIdle, nullptr));
    ASSERT_EQ(OMX_ErrorNone, OMX_AllocateBuffer(s.h, &s.b[0], 0, nullptr, 0x40000));
    ASSERT_EQ(OMX_ErrorNone,
              OMX_SendCommand(s.h, OMX_CommandStateSet, OMX_StateExecuting, nullptr));
    // No name has been set yet. The picture is refused with an error event, and its buffer still
    // comes back.
    s.Send(0, 0, Bytes(10, 1));
    EXPECT_EQ((Lines{"Error(FormatNotDetected, 0)", "EmptyBufferDone(hdr)"}),
              Lines(s.log.Lines().end() - 2, s.log.Lines().end()));
    s.End(1);
    s.Make("OMX.zoze.image_writer");
    // A plain path without the file scheme works as well.
    s.Uri("/Media/shot.jpg");
    ASSERT_EQ(OMX_ErrorNone, OMX_SendCommand(s.h, OMX_CommandStateSet, OMX_StateIdle, nullptr));
    ASSERT_EQ(OMX_ErrorNone, OMX_AllocateBuffer(s.h, &s.b[0], 0, nullptr, 0x40000));
    ASSERT_EQ(OMX_ErrorNone,
              OMX_SendCommand(s.h, OMX_CommandStateSet, OMX_StateExecuting, nullptr));
    // The larger picture goes first on purpose. If the second were written over it without cutting
    // the file, 200 old bytes would remain at the end.
    s.Send(0, 0, Bytes(300, 7));
    s.Send(0, 0, Bytes(100, 9));
    // Read while the component is still executing, so a picture has to be complete on the volume
    // by the time its buffer is returned.
    EXPECT_EQ(Bytes(100, 9), gluetest::FileBytes("/Media/shot.jpg"));
    s.End(1);
    OMX_Deinit();
  });
}

}  // namespace
