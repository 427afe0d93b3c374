// Tests of the sound-effect front end over decoded music buffers: the plain
// copy modes, the effects that change the sound, the booster that runs only
// on the loudspeaker outside an AMR path and the video volume, the one-time
// channel register write, and the mode set through "MEDIAAUDIO".
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "AudioTestSupport.h"
#include "audio/AudioHw.h"
#include "haud_gain.h"
#include "haud_msg.h"
#include "haud_soundeffect.h"

namespace haud_effect_test {

using audiotest::RunAudio;

// 1152 stereo frames (one MP3 frame) of a tone at 44.1 kHz, left and right apart.
std::vector<int16_t> Music() {
  std::vector<int16_t> pcm;
  for (int i = 0; i < 1152; ++i) {
    const double t = double(i) / 44100.0;
    pcm.push_back(int16_t(6000.0 * std::sin(2 * M_PI * 1000.0 * t)));
    pcm.push_back(int16_t(3000.0 * std::sin(2 * M_PI * 1500.0 * t)));
  }
  return pcm;
}

void SetOutput(HAUD_Path_Out out, HAUD_Path_Type type = HAUDIO_TYPE_MP3) {
  Gb_AudioPathInfo.Gv_CurrentAudioPathType = type;
  Gb_AudioPathInfo.Gv_CurrentAudioPath_Out = out;
}

// The buffer after one pass through the front end in `mode`.
std::vector<int16_t> Processed(UInt32 mode, bool inPlace = false) {
  SoundEffect_Set_Mode(mode);
  std::vector<int16_t> in = Music();
  std::vector<int16_t> out(in.size(), 0x5555);
  const UInt32 bytes = UInt32(in.size() * sizeof(int16_t));
  if (inPlace) {
    R2VS__Multi__Setting(in.data(), bytes, in.data(), 2);
    return in;
  }
  R2VS__Multi__Setting(in.data(), bytes, out.data(), 2);
  return out;
}

TEST(HaudEffect, CopyModesPassTheBufferUnchangedAndEveryEffectChangesIt) {
  struct Case {
    UInt32 mode;
    bool changes;
  };
  const Case kCases[] = {{0, false}, {15, false}, {25, false}, {26, false}, {200, false},
                         {3, true},  {14, true},  {16, true},  {19, true},  {21, true},
                         {22, true}, {23, true},  {24, true}};
  RunAudio([&] {
    SetOutput(HAUDIO_OUTPUT_HEADSET);  // no booster
    for (const Case& c : kCases) {
      SoundEffect_Set_Mode(0);
      Processed(0);  // back to a plain state between cases
      EXPECT_EQ(c.changes, Processed(c.mode) != Music()) << "mode " << c.mode;
    }
    // The copy also works in place.
    EXPECT_EQ(Music(), Processed(15, true));
  });
}

TEST(HaudEffect, TheBoosterRunsOnlyOnTheLoudspeakerOutsideAnAmrPathAndTheVideoVolume) {
  struct Case {
    HAUD_Path_Out out;
    HAUD_Path_Type type;
    UInt32 app;
    bool boosted;
  };
  const Case kCases[] = {
      {HAUDIO_OUTPUT_LOUDSPK, HAUDIO_TYPE_MP3, 0, true},
      {HAUDIO_OUTPUT_LOUDSPK, HAUDIO_TYPE_WAVE, 1, true},
      {HAUDIO_OUTPUT_LOUDSPK, HAUDIO_TYPE_AMR, 0, false},
      {HAUDIO_OUTPUT_LOUDSPK, HAUDIO_TYPE_MP3, 2, false},
      {HAUDIO_OUTPUT_HEADSET, HAUDIO_TYPE_MP3, 0, false},
      {HAUDIO_OUTPUT_RECEIVER, HAUDIO_TYPE_MP3, 0, false},
  };
  RunAudio([&] {
    g_sb_BoostingGain = 6;
    for (const Case& c : kCases) {
      SetOutput(c.out, c.type);
      gVolumeAppID = c.app;
      const size_t logMark = KitLogLines().size();
      const bool changed = Processed(0) != Music();
      bool told = false;
      const std::vector<KitLogLine> lines = KitLogLines();
      for (size_t i = logMark; i < lines.size(); ++i)
        told |= lines[i].text.find(
                    "[AUDIO][Sound Booster Execute!!] Mode/CutOffFreq/Gain/"
                    "Clarity : 2 0 6 0") != std::string::npos;
      EXPECT_EQ(c.boosted, changed) << int(c.out) << " " << int(c.type) << " " << c.app;
      EXPECT_EQ(c.boosted, told) << int(c.out) << " " << int(c.type) << " " << c.app;
    }
  });
}

TEST(HaudEffect, TheChannelRegisterIsWrittenOnceFromTheFirstBuffer) {
  struct Case {
    UInt32 channels;
    HAUD_Path_Out out;
    unsigned value;
  };
  const Case kCases[] = {{1, HAUDIO_OUTPUT_HEADSET, 2},
                         {1, HAUDIO_OUTPUT_LOUDSPK, 2},
                         {2, HAUDIO_OUTPUT_HEADSET, 10},
                         {2, HAUDIO_OUTPUT_LOUDSPK, 5},
                         {2, HAUDIO_OUTPUT_RECEIVER, 5}};
  for (const Case& c : kCases) {
    std::vector<std::string> writes;
    RunAudio([&] {
      check_r2vs_status = 0;
      SetOutput(c.out);
      SoundEffect_Set_Mode(0);
      std::vector<int16_t> pcm = Music();
      const UInt32 bytes = UInt32(pcm.size() * sizeof(int16_t));
      R2VS__Multi__Setting(pcm.data(), bytes, pcm.data(), c.channels);
      // A later buffer of the other channel count and output writes nothing.
      SetOutput(c.out == HAUDIO_OUTPUT_HEADSET ? HAUDIO_OUTPUT_LOUDSPK : HAUDIO_OUTPUT_HEADSET);
      R2VS__Multi__Setting(pcm.data(), bytes, pcm.data(), 3 - c.channels);
      writes = audiotest::Only(AudioHwCalls(), "post_msg(12, 0xE7D3");
    });
    EXPECT_EQ(std::vector<std::string>{audiotest::DspWrite(0xE7D3, c.value)}, writes)
        << c.channels << " " << int(c.out);
  }
}

TEST(HaudEffect, TheReverbCarriesItsTailOnlyWhileItsModeStays) {
  RunAudio([&] {
    SetOutput(HAUDIO_OUTPUT_HEADSET);
    Processed(20);
    const std::vector<int16_t> fresh = Processed(19);  // after a change of room
    const std::vector<int16_t> carried = Processed(19);
    EXPECT_NE(fresh, carried);  // the first buffer's tail sounds in the second
    Processed(20);
    EXPECT_EQ(fresh, Processed(19));  // a change of room starts again from silence
  });
}

TEST(HaudEffect, MediaAudioSetsTheModeFromItsRequest) {
  struct Case {
    Int32 mode;
    UInt8 solution;
    Int32 type, engineMode;
  };
  const Case kCases[] = {{17, 1, 2, 2}, {22, 2, 0, 0}, {30, 0, 0, 0}, {9, 1, 1, 9}};
  RunAudio([&] {
    for (const Case& c : kCases) {
      InterTaskMsg_t* m =
          AllocInterTaskMsgFromHeap(MSG_AUDIO_SEL_R2VS_EFFECT, sizeof(AudioR2vsEffectReq_t));
      static_cast<AudioR2vsEffectReq_t*>(m->dataBuf)->hR2vsEffect = c.mode;
      MediaAudio_PostMsg(m);
      KnSleep(20);
      EXPECT_EQ(c.solution, sel_soundeffect_solution) << c.mode;
      EXPECT_EQ(c.type, sel_r2vs_multi_type) << c.mode;
      EXPECT_EQ(c.engineMode, sel_r2vs_multi_mode) << c.mode;
    }
  });
}

}  // namespace haud_effect_test
