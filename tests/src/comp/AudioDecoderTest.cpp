// Tests of the audio decoder component through the OpenMAX core: MP3
// frames decoded to the sine that made them with output time stamps that
// follow the decoded duration and restart at a start-time flag; an ADIF
// header sent in front of the first block as codec-header extra data, and
// a bad one refused with an error event; pass-through split over smaller
// outputs with the end of stream on the last; module selection by format,
// role and AMR band mode; the remaining input length told to the module
// before each frame, an empty input included; and the energy manager's
// scaling client. The
// modules over the DSP, the ringer and the WMA kit: an AMR-NB file made by
// sox and AMR-WB frames made by vo-amrwbenc decode on the DSP as
// opencore-amr decodes them; a WMA file made by ffmpeg, read through the
// ASF handler, decodes as ffmpeg decodes it; a MIDI melody plays through
// the ringer and ends the stream itself.
#include <opencore-amrnb/interf_dec.h>
#include <opencore-amrwb/dec_if.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "AudioFixtures.h"
#include "Harness.h"
#include "HostTools.h"
#include "MediaTest.h"
#include "OMX_Other.h"
#include "SVXAudioDecoder.h"
#include "chipkit/KitSerial.h"
#include "drvkit/DrvKit.h"
#include "dsp/DspKit.h"
#include "poly.h"
#include "svx_asfhandler.h"

namespace {

using audiofix::Bytes;

bool Traced(const std::string& line) {
  for (const std::string& l : KitSerialLines())
    if (l == line) return true;
  return false;
}

struct Dec {
  OMX_HANDLETYPE h = nullptr;
  OMX_BUFFERHEADERTYPE* in = nullptr;
  OMX_BUFFERHEADERTYPE* out = nullptr;
};

void DecSetFormat(OMX_HANDLETYPE h, OMX_U32 port, OMX_AUDIO_CODINGTYPE e,
                  OMX_ERRORTYPE expect = OMX_ErrorNone) {
  OMX_AUDIO_PARAM_PORTFORMATTYPE f = {sizeof f, {}, port, 0, e};
  EXPECT_EQ(expect, OMX_SetParameter(h, OMX_IndexParamAudioPortFormat, &f)) << port << " " << e;
}

// A decoder taking `in` encoding (and `outEnc` out), in Executing with one
// buffer a port.
Dec DecStart(CallbackLog* log, OMX_AUDIO_CODINGTYPE in, OMX_AUDIO_CODINGTYPE outEnc,
             OMX_U32 inSize = 8192, OMX_U32 outSize = SVX_ADEC_OUTPUT_BUFFER) {
  Dec d;
  EXPECT_EQ(OMX_ErrorNone, OMX_GetHandle(&d.h, const_cast<char*>("OMX.zoze.audio_decoder"), log,
                                         log->Callbacks()));
  DecSetFormat(d.h, 0, in);
  DecSetFormat(d.h, 1, outEnc);
  OMX_PARAM_PORTDEFINITIONTYPE def = {};
  def.nSize = sizeof def;
  def.nPortIndex = 1;
  OMX_GetParameter(d.h, OMX_IndexParamPortDefinition, &def);
  def.nBufferSize = outSize;
  OMX_SetParameter(d.h, OMX_IndexParamPortDefinition, &def);
  EXPECT_EQ(OMX_ErrorNone, OMX_SendCommand(d.h, OMX_CommandStateSet, OMX_StateIdle, nullptr));
  EXPECT_EQ(OMX_ErrorNone, OMX_AllocateBuffer(d.h, &d.in, 0, nullptr, inSize));
  EXPECT_EQ(OMX_ErrorNone, OMX_AllocateBuffer(d.h, &d.out, 1, nullptr, outSize));
  OMX_SendCommand(d.h, OMX_CommandStateSet, OMX_StateExecuting, nullptr);
  return d;
}

void DecStop(Dec& d) {
  OMX_SendCommand(d.h, OMX_CommandStateSet, OMX_StateIdle, nullptr);
  OMX_SendCommand(d.h, OMX_CommandStateSet, OMX_StateLoaded, nullptr);
  OMX_FreeBuffer(d.h, 0, d.in);
  OMX_FreeBuffer(d.h, 1, d.out);
  EXPECT_EQ(OMX_ErrorNone, OMX_FreeHandle(d.h));
}

struct Out {
  OMX_U32 len;
  OMX_TICKS ts;
  OMX_U32 flags;
  Bytes data;
};

// One input (its remaining length comes back in `left`) and one output.
Out DecRun(Dec& d, CallbackLog& log, const Bytes& data, OMX_TICKS ts, OMX_U32 flags,
           OMX_U32* left = nullptr) {
  if (!data.empty()) std::memcpy(d.in->pBuffer, data.data(), data.size());
  d.in->nOffset = 0;
  d.in->nFilledLen = (OMX_U32)data.size();
  d.in->nTimeStamp = ts;
  d.in->nFlags = flags;
  size_t filled = log.filled.size();
  OMX_EmptyThisBuffer(d.h, d.in);
  OMX_FillThisBuffer(d.h, d.out);
  EXPECT_EQ(filled + 1, log.filled.size());
  if (left != nullptr) *left = d.in->nFilledLen;
  return {d.out->nFilledLen, d.out->nTimeStamp, d.out->nFlags,
          Bytes(d.out->pBuffer, d.out->pBuffer + d.out->nFilledLen)};
}

// Puts a codec-header record for the first `n` bytes behind the data.
void DecMarkHeader(OMX_BUFFERHEADERTYPE* b, OMX_U32 n) {
  uintptr_t base = reinterpret_cast<uintptr_t>(b->pBuffer);
  uintptr_t at = (base + b->nOffset + b->nFilledLen + 3u) & ~static_cast<uintptr_t>(3u);
  auto* x = reinterpret_cast<OMX_OTHER_EXTRADATATYPE*>(at);
  x->nSize = sizeof *x;
  x->eType = OMX_ExtraDataCodecHeader;
  x->nDataSize = n;
  b->nFlags |= OMX_BUFFERFLAG_EXTRADATA;
}

void SetAmrBand(OMX_HANDLETYPE h, OMX_U32 mode, OMX_ERRORTYPE expect = OMX_ErrorNone) {
  OMX_AUDIO_PARAM_AMRTYPE amr = {};
  amr.nSize = sizeof amr;
  amr.nPortIndex = 0;
  amr.eAMRBandMode = (OMX_AUDIO_AMRBANDMODETYPE)mode;
  EXPECT_EQ(expect, OMX_SetParameter(h, OMX_IndexParamAudioAmr, &amr)) << mode;
}

void AppendPcm(std::vector<int16_t>& pcm, const Bytes& b) {
  size_t at = pcm.size();
  pcm.resize(at + b.size() / 2);
  if (!b.empty()) std::memcpy(pcm.data() + at, b.data(), b.size() / 2 * 2);
}

TEST(AudioDecoder, Mp3FramesDecodeToTheirSineOnTheDecodedClock) {
  Bytes mp3 = audiofix::SoxSine("mp3", 44100, 2, 1.0, 1000, "-C 128");
  std::vector<Bytes> frames = audiofix::SplitMp3Frames(mp3);
  ASSERT_GT(frames.size(), 30u);
  RunInKernel([&] {
    ASSERT_EQ(OMX_ErrorNone, OMX_Init());
    CallbackLog log;
    Dec d = DecStart(&log, OMX_AUDIO_CodingMP3, OMX_AUDIO_CodingPCM);
    std::vector<int16_t> pcm;
    OMX_TICKS expect = 5000000;  // the first input's stamp starts the clock
    for (size_t i = 0; i < frames.size(); ++i) {
      OMX_U32 flags = i == 0 ? OMX_BUFFERFLAG_STARTTIME : 0;
      Out o = DecRun(d, log, frames[i], 5000000 + (OMX_TICKS)i * 99, flags);
      ASSERT_FALSE(o.flags & OMX_BUFFERFLAG_DATACORRUPT) << i;
      EXPECT_EQ(expect, o.ts) << i;
      expect += (OMX_TICKS)(o.len / 4) * 1000000 / 44100;
      AppendPcm(pcm, o.data);
    }
    EXPECT_GT(pcm.size(), 2u * 44100 * 9 / 10);
    EXPECT_GT(audiofix::ToneShare(pcm, 2, 0, 44100, 1000, 2000), 0.9);
    EXPECT_GT(audiofix::ToneShare(pcm, 2, 1, 44100, 1000, 2000), 0.9);
    OMX_AUDIO_PARAM_PCMMODETYPE p = {};
    p.nPortIndex = 1;
    ASSERT_EQ(OMX_ErrorNone, OMX_GetParameter(d.h, OMX_IndexParamAudioPcm, &p));
    EXPECT_EQ(2u, p.nChannels);
    EXPECT_EQ(44100u, p.nSamplingRate);
    // A start-time flag (a seek) restarts the clock at the input's stamp.
    Out o = DecRun(d, log, frames[10], 777000, OMX_BUFFERFLAG_STARTTIME);
    EXPECT_EQ(777000, o.ts);
    // An empty input goes out empty; the clock then takes the input's stamp.
    o = DecRun(d, log, {}, 900000, OMX_BUFFERFLAG_EOS);
    EXPECT_EQ(0u, o.len);
    EXPECT_TRUE(o.flags & OMX_BUFFERFLAG_EOS);
    o = DecRun(d, log, frames[11], 0, 0);
    EXPECT_EQ(900000, o.ts);
    DecStop(d);
    OMX_Deinit();
  });
}

// A module that records the input lengths it is told and consumes all.
std::vector<int> gToldLengths;
int SpyProperty(void*, int kind, int value) {
  if (kind == CODEC_PROP_INPUT_BYTES) gToldLengths.push_back(value);
  return 0;
}
int SpyFrame(void*, const OMX_U8*, OMX_S16*, codec_status_t* st) {
  *st = CODEC_SUCCESS;
  return 1 << 20;
}
int SpyOne(void*, codec_status_t* st) {
  *st = CODEC_SUCCESS;
  return 1;
}
int SpyRate(void*, codec_status_t* st) {
  *st = CODEC_SUCCESS;
  return 8000;
}
const audio_dec_func_table_t kSpyModule = {nullptr,     nullptr, nullptr, nullptr,
                                           nullptr,     SpyOne,  nullptr, SpyFrame,
                                           SpyProperty, SpyRate, SpyOne,  nullptr};

// Before each frame, an empty input included, the module is told the
// input's remaining length; it decodes only when something is left.
TEST(AudioDecoder, TheModuleIsToldTheRemainingInputEvenWhenEmpty) {
  RunInKernel([] {
    ASSERT_EQ(OMX_ErrorNone, OMX_Init());
    CallbackLog log;
    Dec d = DecStart(&log, OMX_AUDIO_CodingMP3, OMX_AUDIO_CodingPCM);
    auto* p = static_cast<SVXAudioDecoderPrivate*>(SVXRootPriv(d.h));
    const audio_dec_func_table_t* real = p->pCodec;
    p->pCodec = &kSpyModule;
    const struct {
      Bytes data;
      OMX_U32 outLen;
    } cases[] = {{{}, 0u}, {Bytes(6, 0x55), 2u}};
    for (const auto& c : cases) {
      SCOPED_TRACE(c.data.size());
      gToldLengths.clear();
      Out o = DecRun(d, log, c.data, 40000, 0);
      EXPECT_EQ(std::vector<int>{(int)c.data.size()}, gToldLengths);
      EXPECT_EQ(c.outLen, o.len);  // one sample of one channel when decoded
      EXPECT_FALSE(o.flags & OMX_BUFFERFLAG_DATACORRUPT);
    }
    p->pCodec = real;
    DecStop(d);
    OMX_Deinit();
  });
}

TEST(AudioDecoder, AdifHeaderArrivesAsExtraDataAndABadOneRaisesAnError) {
  Bytes adts = audiofix::FfmpegAacSine(32000, 1, 0.6, 500, 48);
  std::vector<Bytes> frames = audiofix::SplitAdtsFrames(adts);
  size_t header = 0;
  Bytes adif = audiofix::AdifFromAdts(adts, 48000, &header);
  ASSERT_GT(frames.size(), 10u);
  RunInKernel([&] {
    ASSERT_EQ(OMX_ErrorNone, OMX_Init());
    CallbackLog log;
    Dec d = DecStart(&log, OMX_AUDIO_CodingAAC, OMX_AUDIO_CodingPCM);
    std::vector<int16_t> pcm;
    size_t at = 0;
    for (size_t i = 0; i < frames.size(); ++i) {
      size_t n = (i == 0 ? header : 0) + frames[i].size() - 7;
      Bytes chunk(adif.begin() + (long)at, adif.begin() + (long)(at + n));
      at += n;
      std::memcpy(d.in->pBuffer, chunk.data(), chunk.size());
      d.in->nOffset = 0;
      d.in->nFilledLen = (OMX_U32)chunk.size();
      d.in->nFlags = 0;
      if (i == 0) DecMarkHeader(d.in, (OMX_U32)header);
      // The first frame runs with every trace on (the decoder's is of level 0).
      const OMX_U32 traces = i == 0 ? OMX_OSAL_Set_TraceLevel(OMX_TRACE_ALL) : 0;
      if (i == 0) KitSerialClear();
      OMX_EmptyThisBuffer(d.h, d.in);
      OMX_FillThisBuffer(d.h, d.out);
      if (i == 0) OMX_OSAL_Set_TraceLevel(traces);
      ASSERT_FALSE(d.out->nFlags & OMX_BUFFERFLAG_DATACORRUPT) << i;
      // The trace counts the frame's bytes, not the header sent in front.
      if (i == 0)
        EXPECT_TRUE(Traced("\r\n [AudioDecoder] decoded one frame bytes consumed " +
                           std::to_string(frames[0].size() - 7) + " \r\n"));
      EXPECT_EQ(0u, d.in->nFilledLen) << i;
      AppendPcm(pcm, Bytes(d.out->pBuffer, d.out->pBuffer + d.out->nFilledLen));
    }
    OMX_AUDIO_PARAM_PCMMODETYPE p = {};
    p.nPortIndex = 1;
    ASSERT_EQ(OMX_ErrorNone, OMX_GetParameter(d.h, OMX_IndexParamAudioPcm, &p));
    EXPECT_EQ(32000u, p.nSamplingRate);
    int ch = (int)p.nChannels;
    EXPECT_GT(pcm.size(), 32000u / 2 * ch);
    for (int c = 0; c < ch; ++c) EXPECT_GT(audiofix::ToneShare(pcm, ch, c, 32000, 500, 2048), 0.9);
    DecStop(d);

    // A header the decoder cannot take: an error event, both buffers back.
    log.Clear();
    Dec e = DecStart(&log, OMX_AUDIO_CodingAAC, OMX_AUDIO_CodingPCM);
    Bytes junk(64, 0x5A);
    std::memcpy(e.in->pBuffer, junk.data(), junk.size());
    e.in->nOffset = 0;
    e.in->nFilledLen = (OMX_U32)junk.size();
    e.in->nFlags = 0;
    DecMarkHeader(e.in, 16);
    size_t emptied = log.emptied.size(), filled = log.filled.size();
    OMX_EmptyThisBuffer(e.h, e.in);
    OMX_FillThisBuffer(e.h, e.out);
    EXPECT_EQ(emptied + 1, log.emptied.size());
    EXPECT_EQ(filled + 1, log.filled.size());
    bool error = false;
    for (const std::string& l : log.Lines()) error |= l == "Error(Undefined, 0)";
    EXPECT_TRUE(error);
    EXPECT_EQ(0u, e.out->nFilledLen);
    DecStop(e);
    OMX_Deinit();
  });
}

TEST(AudioDecoder, PassThroughSplitsOverSmallerOutputsAndEndsOnTheLast) {
  Bytes data(10000);
  for (size_t i = 0; i < data.size(); ++i) data[i] = (unsigned char)(i * 7);
  RunInKernel([&] {
    ASSERT_EQ(OMX_ErrorNone, OMX_Init());
    CallbackLog log;
    Dec d = DecStart(&log, OMX_AUDIO_CodingPCM, OMX_AUDIO_CodingPCM, 16384, 4096);
    DecSetFormat(d.h, 0, OMX_AUDIO_CodingMP3, OMX_ErrorIncorrectStateOperation);  // not Loaded
    OMX_U32 left = 0;
    Bytes got;
    Out o = DecRun(d, log, data, 1234, OMX_BUFFERFLAG_EOS, &left);
    EXPECT_EQ(4096u, o.len);
    EXPECT_EQ(1234, o.ts);
    EXPECT_FALSE(o.flags & OMX_BUFFERFLAG_EOS);  // more of the input is to come
    got.insert(got.end(), o.data.begin(), o.data.end());
    while (left > 0) {
      size_t filled = log.filled.size();
      OMX_EmptyThisBuffer(d.h, d.in);  // the rest, as the player sends it again
      OMX_FillThisBuffer(d.h, d.out);
      ASSERT_EQ(filled + 1, log.filled.size());
      left = d.in->nFilledLen;
      got.insert(got.end(), d.out->pBuffer, d.out->pBuffer + d.out->nFilledLen);
      EXPECT_EQ(left == 0, (d.out->nFlags & OMX_BUFFERFLAG_EOS) != 0);
    }
    EXPECT_EQ(data, got);
    DecStop(d);
    OMX_Deinit();
  });
}

TEST(AudioDecoder, ModulesFollowFormatRoleAndBandMode) {
  RunInKernel([] {
    DrvKitReset();
    ASSERT_EQ(OMX_ErrorNone, OMX_Init());
    CallbackLog log;
    OMX_HANDLETYPE h = nullptr;
    ASSERT_EQ(OMX_ErrorNone, OMX_GetHandle(&h, const_cast<char*>("OMX.zoze.audio_decoder"), &log,
                                           log.Callbacks()));
    auto* p = static_cast<SVXAudioDecoderPrivate*>(SVXRootPriv(h));
    ASSERT_EQ(get_mp3_dec_func_table(), p->pCodec);  // loaded at creation
    void* first = p->hCodec;
    DecSetFormat(h, 0, OMX_AUDIO_CodingMP3);
    EXPECT_EQ(first, p->hCodec);  // kept, not reopened
    // A role moves the format record only; the format then loads the module.
    OMX_PARAM_COMPONENTROLETYPE role = {sizeof role, {}, {}};
    std::strcpy(reinterpret_cast<char*>(role.cRole), "audio_decoder.aac");
    ASSERT_EQ(OMX_ErrorNone, OMX_SetParameter(h, OMX_IndexParamStandardComponentRole, &role));
    EXPECT_EQ(get_mp3_dec_func_table(), p->pCodec);
    DecSetFormat(h, 0, OMX_AUDIO_CodingAAC);
    EXPECT_EQ(get_aac_dec_func_table(), p->pCodec);
    OMX_PARAM_PORTDEFINITIONTYPE def = {};
    def.nSize = sizeof def;
    def.nPortIndex = 0;
    OMX_GetParameter(h, OMX_IndexParamPortDefinition, &def);
    EXPECT_STREQ("AAC", def.format.audio.cMIMEType);
    DecSetFormat(h, 0, OMX_AUDIO_CodingPCM);
    EXPECT_EQ(nullptr, p->pCodec);
    EXPECT_EQ(1u, p->passThrough);  // PCM in, PCM out
    DecSetFormat(h, 0, OMX_AUDIO_CodingG726, OMX_ErrorUnsupportedSetting);
    DecSetFormat(h, 1, OMX_AUDIO_CodingADPCM, OMX_ErrorUnsupportedSetting);
    DecSetFormat(h, 2, OMX_AUDIO_CodingPCM, OMX_ErrorBadPortIndex);
    DecSetFormat(h, 0, OMX_AUDIO_CodingADPCM);
    EXPECT_EQ(get_adpcm_dec_func_table(), p->pCodec);
    EXPECT_EQ(0u, p->passThrough);
    DecSetFormat(h, 0, OMX_AUDIO_CodingRA, OMX_ErrorUndefined);  // its module refuses to open
    EXPECT_EQ(nullptr, p->pCodec);
    // AMR: the narrow-band DSP module first; the band mode then picks
    // narrow or wide band, keeping the one loaded when it fits.
    DecSetFormat(h, 0, OMX_AUDIO_CodingAMR);
    EXPECT_EQ(get_amr_dsp_dec_func_table(), p->pCodec);
    for (OMX_U32 mode : {0u, 18u}) SetAmrBand(h, mode, OMX_ErrorUnsupportedSetting);
    SetAmrBand(h, OMX_AUDIO_AMRBandModeNB3);
    EXPECT_EQ(get_amr_dsp_dec_func_table(), p->pCodec);
    SetAmrBand(h, OMX_AUDIO_AMRBandModeWB0);
    EXPECT_EQ(get_amrwb_dsp_dec_func_table(), p->pCodec);
    void* wb = p->hCodec;
    SetAmrBand(h, OMX_AUDIO_AMRBandModeWB8);
    EXPECT_EQ(wb, p->hCodec);  // kept, not reopened
    SetAmrBand(h, OMX_AUDIO_AMRBandModeNB0);
    EXPECT_EQ(get_amr_dsp_dec_func_table(), p->pCodec);
    DecSetFormat(h, 0, OMX_AUDIO_CodingWMA);
    EXPECT_EQ(get_WMA_dec_func_table(), p->pCodec);
    DecSetFormat(h, 0, OMX_AUDIO_CodingMIDI);
    EXPECT_EQ(get_poly_dec_func_table(), p->pCodec);
    DecSetFormat(h, 0, OMX_AUDIO_CodingAMR);
    OMX_AUDIO_PARAM_PCMMODETYPE pcm = {};
    pcm.nPortIndex = 1;
    OMX_GetParameter(h, OMX_IndexParamAudioPcm, &pcm);
    EXPECT_EQ(1u, pcm.nChannels);
    EXPECT_EQ(8000u, pcm.nSamplingRate);
    pcm.nPortIndex = 0;
    EXPECT_EQ(OMX_ErrorBadPortIndex, OMX_GetParameter(h, OMX_IndexParamAudioPcm, &pcm));
    OMX_AUDIO_PARAM_PORTFORMATTYPE f = {sizeof f, {}, 0, 8, OMX_AUDIO_CodingUnused};
    EXPECT_EQ(OMX_ErrorNoMore, OMX_GetParameter(h, OMX_IndexParamAudioPortFormat, &f));
    f.nIndex = 7;
    EXPECT_EQ(OMX_ErrorNone, OMX_GetParameter(h, OMX_IndexParamAudioPortFormat, &f));
    EXPECT_EQ(OMX_AUDIO_CodingADPCM, f.eEncoding);
    EXPECT_EQ(OMX_ErrorNone, OMX_FreeHandle(h));
    // One registration; scaling switched for the decoder and back.
    EXPECT_EQ((std::vector<std::string>{"em-register 1", "em-dvfs 1 0 5", "em-dvfs 1 1 5"}),
              DrvKitCallsWith("em-"));
    OMX_Deinit();
  });
}

// ---- The DSP, ringer and WMA modules through the component ------------------------------

// Waits until the decoder has delivered `n` outputs: the modules over the
// DSP and the ringer block the component's thread while they wait for it.
void WaitFilled(CallbackLog& log, size_t n) {
  for (int i = 0; i < 5000 && log.filled.size() < n; ++i) OSTASK_Sleep(1);
}

// Sends `data` (its first `header` bytes marked as a codec header) and then
// what the decoder left of it, as the player does, until all of it is
// consumed; the PCM of every output is appended to `pcm`. Corrupt outputs
// are counted.
int DecFeed(Dec& d, CallbackLog& log, const Bytes& data, std::vector<int16_t>& pcm,
            OMX_U32 header = 0) {
  int corrupt = 0;
  std::memcpy(d.in->pBuffer, data.data(), data.size());
  d.in->nOffset = 0;
  d.in->nFilledLen = (OMX_U32)data.size();
  d.in->nFlags = 0;
  if (header > 0) DecMarkHeader(d.in, header);
  for (int guard = 0; guard < 200; ++guard) {
    size_t filled = log.filled.size();
    OMX_EmptyThisBuffer(d.h, d.in);
    OMX_FillThisBuffer(d.h, d.out);
    WaitFilled(log, filled + 1);
    EXPECT_EQ(filled + 1, log.filled.size());
    if (d.out->nFlags & OMX_BUFFERFLAG_DATACORRUPT) ++corrupt;
    AppendPcm(pcm, Bytes(d.out->pBuffer, d.out->pBuffer + d.out->nFilledLen));
    if (d.in->nFilledLen == 0) break;
  }
  EXPECT_EQ(0u, d.in->nFilledLen);
  return corrupt;
}

// A stream sent in inputs of `chunk` bytes, each through DecFeed, none
// giving a corrupt output.
void DecFeedChunks(Dec& d, CallbackLog& log, const Bytes& stream, size_t chunk,
                   std::vector<int16_t>& pcm) {
  for (size_t at = 0; at < stream.size(); at += chunk) {
    Bytes part(stream.begin() + (long)at,
               stream.begin() + (long)std::min(stream.size(), at + chunk));
    EXPECT_EQ(0, DecFeed(d, log, part, pcm)) << at;
  }
}

OMX_U32 PcmRate(OMX_HANDLETYPE h, OMX_U32* channels) {
  OMX_AUDIO_PARAM_PCMMODETYPE p = {};
  p.nPortIndex = 1;
  EXPECT_EQ(OMX_ErrorNone, OMX_GetParameter(h, OMX_IndexParamAudioPcm, &p));
  *channels = p.nChannels;
  return p.nSamplingRate;
}

// The first `n` samples of `pcm` equal `reference` from `at` on.
void ExpectSamePcm(const std::vector<int16_t>& reference, size_t at,
                   const std::vector<int16_t>& pcm, size_t from, size_t n) {
  ASSERT_GE(reference.size(), at + n);
  ASSERT_GE(pcm.size(), from + n);
  size_t differ = 0;
  for (size_t i = 0; i < n; ++i) differ += reference[at + i] != pcm[from + i];
  EXPECT_EQ(0u, differ) << "of " << n;
}

// A decoder for AMR in Loaded with the band mode set, then in Executing.
Dec AmrDecStart(CallbackLog* log, OMX_U32 band) {
  Dec d;
  EXPECT_EQ(OMX_ErrorNone, OMX_GetHandle(&d.h, const_cast<char*>("OMX.zoze.audio_decoder"), log,
                                         log->Callbacks()));
  DecSetFormat(d.h, 0, OMX_AUDIO_CodingAMR);
  SetAmrBand(d.h, band);
  EXPECT_EQ(OMX_ErrorNone, OMX_SendCommand(d.h, OMX_CommandStateSet, OMX_StateIdle, nullptr));
  EXPECT_EQ(OMX_ErrorNone, OMX_AllocateBuffer(d.h, &d.in, 0, nullptr, 8192));
  EXPECT_EQ(OMX_ErrorNone, OMX_AllocateBuffer(d.h, &d.out, 1, nullptr, SVX_ADEC_OUTPUT_BUFFER));
  OMX_SendCommand(d.h, OMX_CommandStateSet, OMX_StateExecuting, nullptr);
  return d;
}

TEST(AudioDecoder, AmrNbFileDecodesOnTheDspAsOpencoreDecodesItAfterEightyMsOfSilence) {
  Bytes file = audiofix::SoxSine("amr-nb", 8000, 1, 2.0, 600, "-C 7");
  ASSERT_GT(file.size(), 6u);
  ASSERT_EQ(0, std::memcmp(file.data(), "#!AMR\n", 6));
  Bytes frames(file.begin() + 6, file.end());
  std::vector<int16_t> reference;
  void* ref = Decoder_Interface_init();
  for (size_t at = 0; at + 32 <= frames.size(); at += 32) {
    int16_t pcm[160];
    Decoder_Interface_Decode(ref, frames.data() + at, pcm, 0);
    reference.insert(reference.end(), pcm, pcm + 160);
  }
  Decoder_Interface_exit(ref);
  ASSERT_EQ(100u, reference.size() / 160);
  RunInKernel([&] {
    DspKitReset();
    ASSERT_EQ(OMX_ErrorNone, OMX_Init());
    CallbackLog log;
    Dec d = AmrDecStart(&log, OMX_AUDIO_AMRBandModeNB7);
    auto* p = static_cast<SVXAudioDecoderPrivate*>(SVXRootPriv(d.h));
    EXPECT_EQ(get_amr_dsp_dec_func_table(), p->pCodec);
    std::vector<int16_t> pcm;
    DecFeedChunks(d, log, frames, 320, pcm);  // ten frames (200 ms) an input
    OMX_U32 channels = 0;
    EXPECT_EQ(8000u, PcmRate(d.h, &channels));
    EXPECT_EQ(1u, channels);
    // The DSP path's 80 ms of silence, then the frames as decoded; the
    // last four stay with the DSP.
    ASSERT_EQ(reference.size(), pcm.size());
    EXPECT_EQ(std::vector<int16_t>(640, 0), std::vector<int16_t>(pcm.begin(), pcm.begin() + 640));
    ExpectSamePcm(reference, 0, pcm, 640, reference.size() - 640);
    DecStop(d);
    OMX_Deinit();
  });
}

TEST(AudioDecoder, AmrWbFramesDecodeOnTheDspAsOpencoreDecodesThem) {
  const std::vector<Bytes> frames = audiofix::AmrWbSineFrames(60, 900);
  std::vector<int16_t> reference;
  void* ref = D_IF_init();
  Bytes stream;
  for (const Bytes& f : frames) {
    int16_t pcm[320];
    D_IF_decode(ref, f.data(), pcm, 0);
    reference.insert(reference.end(), pcm, pcm + 320);
    stream.insert(stream.end(), f.begin(), f.end());
  }
  D_IF_exit(ref);
  RunInKernel([&] {
    DspKitReset();
    ASSERT_EQ(OMX_ErrorNone, OMX_Init());
    CallbackLog log;
    Dec d = AmrDecStart(&log, OMX_AUDIO_AMRBandModeWB8);
    auto* p = static_cast<SVXAudioDecoderPrivate*>(SVXRootPriv(d.h));
    EXPECT_EQ(get_amrwb_dsp_dec_func_table(), p->pCodec);
    std::vector<int16_t> pcm;
    DecFeedChunks(d, log, stream, 610, pcm);  // ten frames an input
    OMX_U32 channels = 0;
    EXPECT_EQ(16000u, PcmRate(d.h, &channels));
    EXPECT_EQ(1u, channels);
    // The DSP answers a frame later: all but the last come back, in order.
    ASSERT_GE(pcm.size(), reference.size() - 640);
    ExpectSamePcm(reference, 0, pcm, 0, pcm.size());
    DecStop(d);
    OMX_Deinit();
  });
}

TEST(AudioDecoder, WmaFileFromTheAsfHandlerDecodesAsFfmpegDecodesIt) {
  hosttools::TempDir dir("adecwma");
  const std::string asf = dir.Path("tone.asf"), raw = dir.Path("tone.raw");
  hosttools::CmdResult r =
      audiofix::RunTool("ffmpeg", {"-v", "error", "-nostdin", "-y", "-f", "lavfi", "-i",
                                   "sine=frequency=1000:sample_rate=22050:duration=2", "-ac", "2",
                                   "-c:a", "wmav2", "-b:a", "64k", "-f", "asf", asf});
  ASSERT_EQ(0, r.status) << r.out;
  r = audiofix::RunTool("ffmpeg", {"-v", "error", "-nostdin", "-y", "-i", asf, "-f", "s16le",
                                   "-c:a", "pcm_s16le", raw});
  ASSERT_EQ(0, r.status) << r.out;
  const Bytes file = hosttools::ReadHostFile(asf);
  const Bytes rawPcm = hosttools::ReadHostFile(raw);
  std::vector<int16_t> reference(rawPcm.size() / 2);
  std::memcpy(reference.data(), rawPcm.data(), reference.size() * 2);
  ASSERT_GT(reference.size(), 2u * 22050);
  RunInKernel([&] {
    char loc[128];
    std::snprintf(loc, sizeof loc, "buffer://tone %lu %u",
                  (unsigned long)reinterpret_cast<uintptr_t>(file.data()), (unsigned)file.size());
    OMX_U32 count = 0;
    stream_info_t** table = nullptr;
    TASK_ASSERT(ASSERT_EQ(0, svx_asfhandler_selectplay(loc, &count, &table)));
    TASK_ASSERT(ASSERT_EQ(1u, count));
    const Bytes header(table[0]->config, table[0]->config + table[0]->config_len);
    ASSERT_EQ(OMX_ErrorNone, OMX_Init());
    CallbackLog log;
    Dec d = DecStart(&log, OMX_AUDIO_CodingWMA, OMX_AUDIO_CodingPCM);
    std::vector<int16_t> pcm;
    bool first = true;
    for (int guard = 0; guard < 5000; ++guard) {
      frame_info_t f = {};
      ASSERT_EQ(0, svx_asfhandler_getframe(&f));
      if (f.end_of_stream) break;
      if (f.num_bytes == 0) continue;
      Bytes data = first ? header : Bytes();
      data.insert(data.end(), f.data, f.data + f.num_bytes);
      EXPECT_EQ(0, DecFeed(d, log, data, pcm, first ? (OMX_U32)header.size() : 0));
      first = false;
    }
    svx_asfhandler_close();
    OMX_U32 channels = 0;
    EXPECT_EQ(22050u, PcmRate(d.h, &channels));
    EXPECT_EQ(2u, channels);
    // Sample for sample, all but the frame (1024 samples a channel at this
    // rate) that ffmpeg drains from its decoder at the end of the file.
    ASSERT_EQ(reference.size() - 2 * 1024, pcm.size());
    ExpectSamePcm(reference, 0, pcm, 0, pcm.size());
    DecStop(d);
    OMX_Deinit();
  });
}

TEST(AudioDecoder, MidiMelodyPlaysThroughTheRingerAndItsEndNotTheInputsEndsTheStream) {
  const Bytes midi = audiofix::SmfOneNote(69, 600);
  RunInKernel([&] {
    DspKitReset();
    TASK_ASSERT(ASSERT_EQ(1, POLY_Run()));
    ASSERT_EQ(OMX_ErrorNone, OMX_Init());
    CallbackLog log;
    Dec d = DecStart(&log, OMX_AUDIO_CodingMIDI, OMX_AUDIO_CodingPCM);
    auto* p = static_cast<SVXAudioDecoderPrivate*>(SVXRootPriv(d.h));
    EXPECT_EQ(get_poly_dec_func_table(), p->pCodec);
    std::vector<int16_t> pcm;
    std::memcpy(d.in->pBuffer, midi.data(), midi.size());
    d.in->nOffset = 0;
    d.in->nFilledLen = (OMX_U32)midi.size();
    d.in->nFlags = OMX_BUFFERFLAG_EOS;  // the reader's end: not the stream's
    int outputs = 0;
    for (; outputs < 300; ++outputs) {
      size_t filled = log.filled.size();
      d.in->nFlags |= OMX_BUFFERFLAG_EOS;
      OMX_EmptyThisBuffer(d.h, d.in);
      OMX_FillThisBuffer(d.h, d.out);
      WaitFilled(log, filled + 1);
      ASSERT_EQ(filled + 1, log.filled.size());
      AppendPcm(pcm, Bytes(d.out->pBuffer, d.out->pBuffer + d.out->nFilledLen));
      if (d.out->nFlags & OMX_BUFFERFLAG_EOS) break;
      ASSERT_EQ((OMX_U32)midi.size(), d.in->nFilledLen);  // the melody is sent again
    }
    EXPECT_GT(outputs, 1);
    EXPECT_TRUE(d.out->nFlags & OMX_BUFFERFLAG_EOS);
    EXPECT_TRUE(d.in->nFlags & OMX_BUFFERFLAG_EOS);
    OMX_U32 channels = 0;
    EXPECT_EQ(22050u, PcmRate(d.h, &channels));
    EXPECT_EQ(1u, channels);
    // About the note's length of sound, at its pitch.
    size_t loud = 0;
    for (int16_t s : pcm) loud += s > 1000 || s < -1000;
    EXPECT_GT(loud, 22050u * 3 / 10);
    EXPECT_GT(audiofix::ToneShare(pcm, 1, 0, 22050, 440), 0.8);
    DecStop(d);
    OMX_Deinit();
  });
}
}  // namespace
