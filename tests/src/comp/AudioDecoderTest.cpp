// Tests of the audio decoder component through the OpenMAX core: MP3
// frames decoded to the sine that made them with output time stamps that
// follow the decoded duration and restart at a start-time flag; an ADIF
// header sent in front of the first block as codec-header extra data, and
// a bad one refused with an error event; pass-through split over smaller
// outputs with the end of stream on the last; module selection by format,
// role and AMR band mode; and the energy manager's scaling client.
#include <drvkit/DrvKit.h>

#include <cstring>

#include "AudioFixtures.h"
#include "Harness.h"
#include "MediaTest.h"
#include "OMX_Other.h"
#include "SVXAudioDecoder.h"

namespace {

using audiofix::Bytes;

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
      OMX_EmptyThisBuffer(d.h, d.in);
      OMX_FillThisBuffer(d.h, d.out);
      ASSERT_FALSE(d.out->nFlags & OMX_BUFFERFLAG_DATACORRUPT) << i;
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
    // AMR: the band mode picks narrow or wide band; the DSP modules are not
    // in this image.
    DecSetFormat(h, 0, OMX_AUDIO_CodingAMR);
    for (OMX_U32 mode : {0u, 18u}) {
      OMX_AUDIO_PARAM_AMRTYPE amr = {};
      amr.nSize = sizeof amr;
      amr.eAMRBandMode = (OMX_AUDIO_AMRBANDMODETYPE)mode;
      EXPECT_EQ(OMX_ErrorUnsupportedSetting, OMX_SetParameter(h, OMX_IndexParamAudioAmr, &amr));
    }
    OMX_AUDIO_PARAM_AMRTYPE amr = {};
    amr.nSize = sizeof amr;
    amr.eAMRBandMode = OMX_AUDIO_AMRBandModeWB0;
    EXPECT_EQ(OMX_ErrorUndefined, OMX_SetParameter(h, OMX_IndexParamAudioAmr, &amr));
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

}  // namespace
