// Tests of the audio effects, call audio, codec capability and codec shim
// ports and of the sound-effect hooks: equaliser modes and 3D effects
// reaching the media-audio task as the engine's presets, the later one
// winning; the voice call's sound channel, its volume, mute and refusals;
// the offered codec set; the MPEG-4 shims opening the motion decoder and
// carrying frames and the close on "HMEDIA" with the watchdog restart;
// AAC frames through the shims to their sine; the PCM output's open,
// pause and close; and the hooks running the engine only on a whole frame.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "AudioFixtures.h"
#include "AvTestSupport.h"
#include "Capture.h"
#include "GL_R2VS.h"
#include "GL_motion_api.h"
#include "Harness.h"
#include "Helix_api.h"
#include "OemAvAudioEffect.h"
#include "OemAvCODEC.h"
#include "OemAvCaller.h"
#include "R2vsMultiApi.h"
#include "RecordingRenderer.h"
#include "SVXCore.h"
#include "audio_motion.h"
#include "dispman.h"
#include "haud_soundeffect.h"
#include "lcdkit/LcdKit.h"
#include "orvel_hooks.h"
#include "panel/Panel.h"
#include "vmcs.h"

namespace av_shims_test {

// The streaming player's frame decode of the board glue counts its calls
// and answers the count: a read is one call more.
UINT32 DecodesPlusRead() { return MEDIA_Decode_Video(); }

// The engine's selection now in force is that of `preset`.
void ExpectPreset(OemAvR2VSParameterType preset, const std::string& what) {
  const SoundEffectSelection s = SoundEffectSelectionOf(preset);
  EXPECT_EQ(s.solution, sel_soundeffect_solution) << what;
  EXPECT_EQ(s.type, sel_r2vs_multi_type) << what;
  EXPECT_EQ(s.mode, sel_r2vs_multi_mode) << what;
}

// ---- Audio effects ----------------------------------------------------------------------------
TEST(AvAudioEffect, ModesAndEffectsReachTheEngineAsTheirPresets) {
  const std::pair<EqType, OemAvR2VSParameterType> modes[] = {
      {EQ_NORMAL, 0},
      {EQ_ROCK, 1},
      {EQ_POP, 8},
      {EQ_DANCE, 7},
      {EQ_CLASSIC, 4},
      {EQ_JAZZ, 2},
      {EQ_LIVE, 3},
      {EQ_FULL_BASS, 5},
      {EQ_USER, 15},
      {REVERB_CONCERT_HALL, 20},
      {BASS_ENHANCEMENT, 22},
      {MUSIC_CLARITY, 23},
      {EXTERNALIZATION, 24},
      {EQ_MAX, 0},
      {200, 0},
  };
  const std::pair<SndEffectType, OemAvR2VSParameterType> effects[] = {
      {SndEffect_Disable, 0},        {SndEffect_Wide, 16},
      {SndEffect_Dynamic, 17},       {SNDEffect_SURROUND, 18},
      {SRS_WOWHD_Normal, 25},        {SRS_WOWHD_Voice, 25},
      {SRS_CSHeadphone_Enable, 26},  {SRS_CSHeadphone_Normal, 26},
      {SRS_CSHeadphone_Theater, 27}, {9, 0},
  };
  RunInKernel([&] {
    avtest::Boot();
    // A preset the table sets first, so that a disabling one is seen to arrive.
    for (const auto& [mode, preset] : modes) {
      EXPECT_EQ(preset, __OemAvConvertR2VSEQType(mode)) << int(mode);
      ASSERT_TRUE(OemAvSet3DEffect(SndEffect_Wide, 0));
      ASSERT_TRUE(OemAvSetEQMode(1, mode));
      KnSleep(20);
      ExpectPreset(preset, "mode " + std::to_string(mode));
    }
    for (const auto& [effect, preset] : effects) {
      EXPECT_EQ(preset, __OemAvConvertR2VS3DEffectType(effect)) << int(effect);
      ASSERT_TRUE(OemAvSetEQMode(1, EQ_JAZZ));
      ASSERT_TRUE(OemAvSet3DEffect(effect, 0));
      KnSleep(20);
      ExpectPreset(preset, "effect " + std::to_string(effect));
    }
    // The user gains and the boxes change nothing.
    const INT32 gains[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    INT32 out[8] = {};
    EXPECT_TRUE(OemAvSetEQParams(1, gains));
    EXPECT_TRUE(OemAvGetEQParams(1, EQ_USER, out));
    EXPECT_EQ(0, out[0]);
    OemAvSetBASSENBox(TRUE, 1);
    EXPECT_TRUE(OemAvGetBASSENWorkingInfo());
    KnSleep(20);
    ExpectPreset(27, "after the boxes");
  });
}

// ---- Call audio -------------------------------------------------------------------------------
TEST(AvCaller, TheVoiceCallChannelItsVolumeAndMute) {
  RunInKernel([&] {
    avtest::Boot();
    std::memset(avCallerInfo, 0, sizeof avCallerInfo);
    const AvVolumeCaller volume = {FALSE, 5, 6, 0};
    ASSERT_TRUE(OemAvCreateVoiceCaller(2, volume));
    AvCallerInfo& c = avCallerInfo[2];
    EXPECT_TRUE(c.bUsed);
    SndChannel ch = {};
    ASSERT_TRUE(__SndGetChannelInfo(c.hSndChannel, &ch));
    EXPECT_EQ(SND_TYPE_VOICECALL_AMR, ch.type);
    EXPECT_EQ(5, ch.volume.leftVolume);

    EXPECT_TRUE(OemAvSetCallVolume(2, {FALSE, 3, 4, 0}));
    EXPECT_EQ(3, c.volume.leftVolume);
    EXPECT_EQ(4, c.volume.rightVolume);
    ASSERT_TRUE(__SndGetChannelInfo(c.hSndChannel, &ch));
    EXPECT_EQ(3, ch.volume.leftVolume);

    AvMuteCallerInfo mute = {};
    mute.muteCallerType = AV_MUTE_VOICE;
    mute.voiceMuteInfo = {TRUE, FALSE};
    EXPECT_TRUE(OemAvMuteCaller(2, mute));
    SndMute m = {};
    ASSERT_TRUE(SndGetMute(c.hSndChannel, &m));
    EXPECT_TRUE(m.inDevMute);
    EXPECT_FALSE(m.outDevMute);
    EXPECT_TRUE(c.mute.voiceMuteInfo.inDevMute);
    // A video mute leaves the channel as it is.
    mute.muteCallerType = AV_MUTE_VIDEO;
    mute.voiceMuteInfo = {FALSE, TRUE};
    EXPECT_TRUE(OemAvMuteCaller(2, mute));
    ASSERT_TRUE(SndGetMute(c.hSndChannel, &m));
    EXPECT_TRUE(m.inDevMute);
    EXPECT_FALSE(m.outDevMute);

    EXPECT_FALSE(OemAvSetVoiceFilter(2, 1, TRUE, nullptr));
    EXPECT_TRUE(OemAvStartCaller(2));
    EXPECT_TRUE(OemAvSwitchCamera());
    EXPECT_TRUE(OemAvDeleteCaller(2));
    EXPECT_FALSE(__SndGetChannelInfo(c.hSndChannel, &ch) && ch.bUsed);
    // Handles outside the table, and a channel already gone.
    EXPECT_FALSE(OemAvCreateVoiceCaller(AV_CALLER_MAX, volume));
    EXPECT_FALSE(OemAvSetCallVolume(-1, volume));
    EXPECT_FALSE(OemAvDeleteCaller(2));
  });
}

// ---- Codec capability -------------------------------------------------------------------------
TEST(AvCodec, TheOfferedSetAndTheCodecsWithDetails) {
  const AvCodecType offered = OemAvGetCodecTypes();
  EXPECT_EQ(0x12D7FFBFu, offered);
  for (AvCodecType in : {AV_CODEC_AUDIO_AMR, AV_CODEC_AUDIO_MP3, AV_CODEC_AUDIO_WMA,
                         AV_CODEC_VIDEO_WMV, AV_CODEC_VIDEO_MPEG4, AV_CODEC_AUDIO_REAL})
    EXPECT_TRUE(offered & in) << in;
  EXPECT_FALSE(offered & AV_CODEC_AUDIO_MMF);
  const std::pair<AvCodecType, BOOL> info[] = {
      {AV_CODEC_AUDIO_G723_1, TRUE},
      {AV_CODEC_AUDIO_MP3, TRUE},
      {AV_CODEC_AUDIO_AAC, TRUE},
      {AV_CODEC_VIDEO_MPEG4, TRUE},
      {AV_CODEC_AUDIO_AMR, FALSE},
      {AV_CODEC_VIDEO_WMV, FALSE},
      {0, FALSE},
  };
  for (const auto& [type, expected] : info) {
    AvCodecInfo record = {0xA5A5A5A5};
    EXPECT_EQ(expected, OemAvGetCodecInfo(type, &record)) << type;
    EXPECT_EQ(0xA5A5A5A5u, record.reserved);
  }
}

// ---- Codec shims ------------------------------------------------------------------------------

// The MPEG-4 shims open the motion decoder in video mode, carry frames to
// the streaming player's decode on "HMEDIA" (restarting the time once the
// watchdog's 20 s passed) and close the decoder there.
TEST(AvHelix, Mpeg4ShimsOpenCarryFramesAndCloseOnHmedia) {
  RunInKernel([&] {
    avtest::OpenLog();
    avtest::Boot();
    vmcs_init();
    PanelReset();
    dispman_initialise();
    StartMediaHandlerTask();
    ASSERT_EQ(0u, MPEG4_Video_Init(1, 176, 144));
    EXPECT_EQ(1, LcdKitVideoDisplayMode());
    EXPECT_EQ(1u, gCoreInfo.initCount);
    MP4_DEC_OPTION_TYPE cfg = {};
    Motion_VideoDecode_Config(&cfg, false);
    EXPECT_EQ(1u, cfg.dispRect.sx);
    EXPECT_EQ(176u, cfg.dispRect.sy);
    EXPECT_EQ(240u, cfg.dispRect.dx);
    EXPECT_EQ(180u, cfg.dispRect.dy);
    const UINT32 decodes = DecodesPlusRead();
    const std::vector<UInt8> frame(600, 0x5A);
    MPEG4_Video_Display(frame.data(), UInt32(frame.size()));
    KnSleep(20);
    EXPECT_EQ(decodes + 2, DecodesPlusRead());
    EXPECT_FALSE(avtest::Logged("WatchDog"));
    KnSleep(21 * 1024);
    MPEG4_Video_Display(frame.data(), UInt32(frame.size()));
    KnSleep(20);
    EXPECT_EQ(decodes + 4, DecodesPlusRead());
    EXPECT_TRUE(avtest::Logged("MPEG4_Video_Display_Resp : WatchDog !!!"));
    EXPECT_NEAR(double(TIMER_GetMilliSeconds()), double(uiStartTime), 50.0);
    MPEG4_Video_Close();
    KnSleep(20);
    EXPECT_EQ(0u, gCoreInfo.initCount);
    EXPECT_EQ(2u, YUV_Video_Init());
  });
}

TEST(AvHelix, AacShimsDecodeFramesToTheirSine) {
  const audiofix::Bytes adts = audiofix::FfmpegAacSine(32000, 1, 0.6, 500, 48);
  const std::vector<audiofix::Bytes> frames = audiofix::SplitAdtsFrames(adts);
  ASSERT_GT(frames.size(), 10u);
  RunInKernel([&] {
    RecordingRenderer sink;
    UseRecordingRenderer(&sink);
    ASSERT_EQ(0u, AAC_Audio_Init(nullptr, 0));
    for (const audiofix::Bytes& f : frames)
      EXPECT_EQ(HELIX_AAC_FRAME_BYTES, AAC_Audio_Decode(f.data(), nullptr, UInt32(f.size())));
    EXPECT_EQ(32000u, sink.rate);
    EXPECT_GT(audiofix::ToneShare(sink.pcm, int(sink.channels), 0, 32000, 500, 2048), 0.9);
    EXPECT_EQ(0u, AAC_Audio_Close());
    UseRecordingRenderer(nullptr);
  });
}

TEST(AvHelix, PcmOutputOpensOnResumeAndClosesOnPause) {
  RunInKernel([&] {
    avtest::Boot();
    ASSERT_TRUE(PCM_Audio_Init(1024, 2, 44100, 16, nullptr));
    ASSERT_EQ(1u, PCM_Audio_Resume());
    const MMHANDLE first = hPCMAudio;
    EXPECT_NE(0u, first);
    EXPECT_TRUE(gAudioMotion.open);
    EXPECT_EQ(1u, PCM_Audio_Resume());  // open already: the same output
    EXPECT_EQ(first, hPCMAudio);
    PCM_Audio_Pause();
    EXPECT_EQ(0u, hPCMAudio);
    EXPECT_FALSE(gAudioMotion.open);
    ASSERT_EQ(1u, PCM_Audio_Resume());
    PCM_Audio_Close();
    EXPECT_EQ(0u, hPCMAudio);
    EXPECT_FALSE(gAudioMotion.open);
    // A rate the output has no format for cannot be opened.
    ASSERT_TRUE(PCM_Audio_Init(1024, 2, 12345, 16, nullptr));
    EXPECT_EQ(0u, PCM_Audio_Resume());
    EXPECT_EQ(0u, hPCMAudio);
  });
}

// ---- Sound-effect hooks -----------------------------------------------------------------------

// With an effect in force the engine writes the output buffer of a whole
// frame; with no frame length or no output buffer it is not run.
TEST(GlR2vs, TheEngineRunsOnlyOnAWholeFrame) {
  RunInKernel([&] {
    SoundEffect_Set_Mode(AV_R2VS_EQ8_ROCK);
    std::vector<int16_t> in(2 * 256), out(in.size(), 0x1234);
    for (size_t i = 0; i < in.size(); ++i) in[i] = int16_t((i * 977) % 20000 - 10000);
    GL_R2VS_Config_SamplingRate(44100);
    GL_R2VS_Config_IO(in.data(), out.data(), 2);
    GL_R2VS_Config_FrameLength(0);
    GL_R2VS_Exe();
    EXPECT_EQ(std::vector<int16_t>(in.size(), 0x1234), out);
    GL_R2VS_Config_IO(in.data(), nullptr, 2);
    GL_R2VS_Config_FrameLength(int16_t(in.size() * 2));
    GL_R2VS_Exe();  // nothing to write into
    GL_R2VS_Config_IO(in.data(), out.data(), 2);
    GL_R2VS_Exe();
    EXPECT_NE(std::vector<int16_t>(in.size(), 0x1234), out);
  });
}

}  // namespace av_shims_test
