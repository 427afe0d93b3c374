// Tests of the audio manager's volumes: the two level scales of a raw
// volume, the table lookups of the conversion (positions, the raw-0 rules,
// the both-outputs and receiver rules, the class refinements of WAVE),
// what a volume request writes per output and class, the amplifier's
// ramp-down, and the voice tuning parameters per audio mode.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AudioTestSupport.h"
#include "audio/AudioHw.h"
#include "haud_access_stubs.h"
#include "haud_gain.h"

namespace haud_gain_test {

using audiotest::Amp;
using audiotest::Dsp;
using audiotest::DspWrite;
using audiotest::Has;
using audiotest::RunAudio;

TEST(HaudGain, RawVolumesReadOnTheFourteenAndSevenStepScales) {
  const struct {
    UInt32 raw;
    int level14, level7;
  } kCases[] = {{0, -1, 0},   {7, 0, -1},    {14, 1, -1},   {16, -1, 1},   {96, -1, 6},
                {98, 13, -1}, {100, -1, -1}, {101, 13, -1}, {112, 13, -1}, {20, -1, -1}};
  for (const auto& c : kCases) {
    EXPECT_EQ(c.level14, HAUD_Level14(c.raw)) << c.raw;
    EXPECT_EQ(c.level7, HAUD_Level7(c.raw)) << c.raw;
  }
}

// The chip gains and amplifier level of a conversion.
struct Converted {
  UInt32 slope;  // the field of the class
  UInt32 analog;
  UInt8 spkLevel, hpLevel, spkInput, hpInput;
};

Converted Convert(UInt32 type, UInt32 out, UInt32 raw) {
  AudioGainAmp_t r{};
  HAUD_ConvertGain(&r, type, out, raw);
  const HAUD_SoundClass cls = HAUD_ClassOf(type);
  const UInt32 slope = cls == HAUD_CLASS_POLY ? r.gain.zv21_pslopgain
                       : cls == HAUD_CLASS_STEREO || cls == HAUD_CLASS_FMRADIO
                           ? r.gain.zv21_aslopgain
                           : r.gain.zv21_vslopgain;
  return Converted{slope,
                   r.gain.zv21_analoggain,
                   r.amp8991_spk_level,
                   r.amp8991_hp_level,
                   r.amp8991_spk_input,
                   r.amp8991_hp_input};
}

TEST(HaudGain, FourteenStepVolumesReadTheirLevelAndOutOfScaleVolumesLevelZero) {
  std::vector<UInt32> slopes;
  std::vector<std::string> errors;
  RunAudio([&] {
    KitLogClear();
    for (UInt32 raw : {98u, 100u, 101u, 7u})
      slopes.push_back(Convert(HAUDIO_TYPE_MP3, HAUDIO_OUTPUT_LOUDSPK, raw).slope);
    for (const KitLogLine& l : KitLogLines())
      if (l.text.find("HAUD_ConvertGain ERROR") != std::string::npos) errors.push_back(l.text);
  });
  EXPECT_EQ((std::vector<UInt32>{0x1FF, 0x2B, 0x1FF, 0x2B}), slopes);
  EXPECT_EQ(
      (std::vector<std::string>{"[AUDIO] HAUD_ConvertGain ERROR = type:8, outpath:1, RawGain:100"}),
      errors);
}

TEST(HaudGain, SilentPolyRequestTakesTheLowestGainsButTheFirstAmplifierLevel) {
  Converted ordinary{}, ringtone{}, lowest{};
  RunAudio([&] {
    // Distinct amplifier levels at positions 0 and 1 of the loudspeaker row.
    amp8991_output_midi[HAUD_ROW_LOUDSPK * 14 + 0] = 3;
    amp8991_output_midi[HAUD_ROW_LOUDSPK * 14 + 1] = 4;
    gVolumeAppID = 0;
    ordinary = Convert(HAUDIO_TYPE_MIDI, HAUDIO_OUTPUT_LOUDSPK, 0);
    gVolumeAppID = 1;
    ringtone = Convert(HAUDIO_TYPE_MIDI, HAUDIO_OUTPUT_LOUDSPK, 0);
    gVolumeAppID = 0;
    lowest = Convert(HAUDIO_TYPE_MIDI, HAUDIO_OUTPUT_LOUDSPK, 16);  // 7-step level 1: position 3
  });
  EXPECT_EQ(0x153u, ordinary.slope);  // position 0 of the loudspeaker row
  EXPECT_EQ(4, ordinary.spkLevel);    // position 1
  EXPECT_EQ(0x15Fu, ringtone.slope);  // position 1
  EXPECT_EQ(4, ringtone.spkLevel);
  EXPECT_EQ(0x153u + 3 * 12, lowest.slope);
  EXPECT_EQ(AMP8991_TYPE_MIDI, 9);
  EXPECT_EQ(10, ordinary.spkInput);  // the poly class's slot of the speaker table
}

TEST(HaudGain, SevenStepWaveAndMp3UseTheirKeyToneAndRingtoneTablesUnlessSilent) {
  Converted waveKey{}, waveSilent{}, waveSilentKey{}, mp3Ring{}, mp3Silent{};
  RunAudio([&] {
    aslopgain_wave_keytone[HAUD_ROW_HEADSET * 7 + 2] = 0x1111;
    aslopgain_wave_keytone[HAUD_ROW_HEADSET * 7 + 0] = 0x2222;
    aslopgain_mp3_ringtone[HAUD_ROW_HEADSET * 7 + 2] = 0x3333;
    gVolumeAppID = 0;
    waveKey = Convert(HAUDIO_TYPE_WAVE, HAUDIO_OUTPUT_HEADSET, 32);
    waveSilent = Convert(HAUDIO_TYPE_WAVE, HAUDIO_OUTPUT_HEADSET, 0);
    mp3Ring = Convert(HAUDIO_TYPE_MP3, HAUDIO_OUTPUT_HEADSET, 32);
    mp3Silent = Convert(HAUDIO_TYPE_MP3, HAUDIO_OUTPUT_HEADSET, 0);
    gVolumeAppID = 1;
    waveSilentKey = Convert(HAUDIO_TYPE_WAVE, HAUDIO_OUTPUT_HEADSET, 0);
  });
  EXPECT_EQ(0x1111u, waveKey.slope);
  EXPECT_EQ(5, waveKey.hpInput);       // the key-tone slot
  EXPECT_EQ(0x2Bu, waveSilent.slope);  // level 0 of the 14-level WAVE table
  EXPECT_EQ(0x2222u, waveSilentKey.slope);
  EXPECT_EQ(0x3333u, mp3Ring.slope);
  EXPECT_EQ(0u, mp3Ring.hpInput);  // the ringtone slot of the headphone table
  EXPECT_EQ(0x2Bu, mp3Silent.slope);
}

TEST(HaudGain, BothOutputsTakeChipGainsFromTheHeadsetRowAndTheSpeakerLevelFromTheLoudspeakerRow) {
  Converted poly{}, amr{};
  RunAudio([&] {
    amp8991_output_midi[HAUD_ROW_LOUDSPK * 14 + 5] = 9;
    amp8991_output_midi[HAUD_ROW_HEADSET * 14 + 5] = 8;
    vslopgain_amr[HAUD_ROW_HEADSET * 14 + 5] = 0x4444;
    poly = Convert(HAUDIO_TYPE_MIDI, HAUDIO_OUTPUT_BOTH_SPK_EAR, 32);  // level 2: position 5
    amr = Convert(HAUDIO_TYPE_AMR, HAUDIO_OUTPUT_BOTH_SPK_EAR, 32);
  });
  EXPECT_EQ(0xDFu, poly.slope);  // the headset row's plain ramp
  EXPECT_EQ(9, poly.spkLevel);
  EXPECT_EQ(8, poly.hpLevel);
  EXPECT_EQ(0x4444u, amr.slope);
}

TEST(HaudGain, ReceiverToneVolumesOffTheScaleTakeTheFixedLevelWithTheirNotes) {
  std::vector<UInt32> slopes;
  std::vector<std::string> notes;
  RunAudio([&] {
    for (int i = 0; i < 7; ++i)
      vslopgain_dtmf[HAUD_ROW_RECEIVER * 7 + size_t(i)] = UInt32(0x100 + i);
    KitLogClear();
    for (UInt32 raw : {5u, 12u, 20u, 48u})
      slopes.push_back(Convert(HAUDIO_TYPE_DTMF, HAUDIO_OUTPUT_RECEIVER, raw).slope);
    for (const KitLogLine& l : KitLogLines())
      if (l.text.find("Exeption") != std::string::npos ||
          l.text.find("Exception") != std::string::npos ||
          l.text.find("ERROR") != std::string::npos)
        notes.push_back(l.text);
  });
  EXPECT_EQ((std::vector<UInt32>{0x103, 0x103, 0x103, 0x103}), slopes);
  EXPECT_EQ((std::vector<std::string>{
                "[AUDIO] HAUD_ConvertGain : Exeption handling for headset indication tone",
                "[AUDIO] HAUD_ConvertGain : Exception handling for headset remove tone",
                "[AUDIO] HAUD_ConvertGain ERROR = type:12, outpath:2, RawGain:20"}),
            notes);
}

TEST(HaudGain, CallVolumeCarriesTheBasebandVolumeAndBluetoothAlwaysTakesTheTopOne) {
  std::vector<std::string> receiver, bluetooth;
  RunAudio([&] {
    size_t mark = AudioHwMark();
    HAUD_SetVolume(HAUDIO_TYPE_VOICECALL_AMR, 0, HAUDIO_OUTPUT_RECEIVER, 0, 32, 0);
    receiver = AudioHwCalls(mark);
    mark = AudioHwMark();
    HAUD_SetVolume(HAUDIO_TYPE_VOICECALL_AMR, 0, HAUDIO_OUTPUT_BT_HEADSET, 0, 0, 0);
    HAUD_SetVolume(HAUDIO_TYPE_AMR, 0, HAUDIO_OUTPUT_BT_HEADSET, 0, 96, 0);
    bluetooth = AudioHwCalls(mark);
  });
  // Level 2 of the receiver row: 12 + 2 * 4.
  EXPECT_EQ((std::vector<std::string>{DspWrite(0xE7AB, 0x1FF), "AUDIO_DRV_SetLeftSpkPGA(3)",
                                      "VOLUMECTRL_SetBasebandVolume(20)"}),
            receiver);
  // Entry 27: row 3 (Bluetooth headset), level 6.
  EXPECT_EQ((std::vector<std::string>{"VOLUMECTRL_SetBasebandVolume(30)",
                                      "VOLUMECTRL_SetBasebandVolume(30)"}),
            bluetooth);
}

TEST(HaudGain, ToneVolumeChangesNothingWhileTheAmrPathIsOn) {
  std::vector<std::string> amrOn, amrOff;
  RunAudio([&] {
    IsAmrPathOn = 1;
    size_t mark = AudioHwMark();
    HAUD_SetVolume(HAUDIO_TYPE_DTMF, 0, HAUDIO_OUTPUT_LOUDSPK, 48, 48, 0);
    amrOn = AudioHwCalls(mark);
    IsAmrPathOn = 0;
    mark = AudioHwMark();
    HAUD_SetVolume(HAUDIO_TYPE_DTMF, 0, HAUDIO_OUTPUT_LOUDSPK, 48, 48, 0);
    amrOff = AudioHwCalls(mark);
  });
  EXPECT_TRUE(amrOn.empty());
  // The slope gain marked with control bits 15 and 12, the DTMF configuration
  // gain, the speaker PGA, then the amplifier.
  EXPECT_TRUE(
      audiotest::InOrder(amrOff, {DspWrite(0xE7AB, 0x9127), DspWrite(0xE7A3, 48),
                                  "AUDIO_DRV_SetRightSpkPGA(4)", Amp(0, 0x65), Amp(1, 25)}));
}

TEST(HaudGain, PolyVolumeOnTheLoudspeakerWritesTheMarkedPathGainAndTheAmplifier) {
  std::vector<std::string> calls;
  UInt32 stored = 0;
  RunAudio([&] {
    const size_t mark = AudioHwMark();
    HAUD_SetVolume(HAUDIO_TYPE_MIDI, 0, HAUDIO_OUTPUT_LOUDSPK, 0, 98, 0);
    calls = AudioHwCalls(mark);
    stored = audio_gain_left.gain.zv21_pslopgain;
  });
  EXPECT_EQ(
      (std::vector<std::string>{"AUDIO_DRV_SetPolyPathGain(0x91EF, 0x91EF)",
                                Dsp(82, 0xE7B8, 0x7800, 0x4000), Dsp(82, 0xE7B9, 0x7800, 0x4000),
                                "AUDIO_DRV_SetRightSpkPGA(7)", Amp(0, 0x6A), Amp(1, 27)}),
      calls);
  EXPECT_EQ(0x91EFu, stored);
}

TEST(HaudGain, WaveClassesRefineTheLoudspeakerAndMessageAlertsRaiseTheMixer) {
  std::vector<std::string> alert, camera;
  std::vector<UInt32> alertSlopes, cameraSlopes;
  RunAudio([&] {
    for (int i = 0; i < 7; ++i) {
      aslopgain_wave_msg_alert[HAUD_ROW_LOUDSPK * 7 + size_t(i)] = UInt32(0x10 + i);
      aslopgain_wave_cam_effect[HAUD_ROW_LOUDSPK * 7 + size_t(i)] = UInt32(0x20 + i);
    }
    for (UInt32 raw : {95u, 96u, 15u, 100u}) {
      AudioGainAmp_t r{};
      HAUD_ConvertGain_Class_ID(&r, HAUDIO_TYPE_WAVE, HAUDIO_OUTPUT_LOUDSPK, raw, 3);
      alertSlopes.push_back(r.gain.zv21_aslopgain);
    }
    for (UInt32 raw : {32u, 17u}) {
      AudioGainAmp_t r{};
      HAUD_ConvertGain_Class_ID(&r, HAUDIO_TYPE_WAVE, HAUDIO_OUTPUT_LOUDSPK, raw, 4);
      cameraSlopes.push_back(r.gain.zv21_aslopgain);
    }
    size_t mark = AudioHwMark();
    HAUD_SetVolume(HAUDIO_TYPE_WAVE, 0, HAUDIO_OUTPUT_LOUDSPK, 0, 64, 3);
    alert = AudioHwCalls(mark);
    mark = AudioHwMark();
    HAUD_SetVolume(HAUDIO_TYPE_WAVE, 0, HAUDIO_OUTPUT_LOUDSPK, 0, 64, 4);
    camera = AudioHwCalls(mark);
  });
  EXPECT_EQ((std::vector<UInt32>{0x15, 0x16, 0x10, 0x16}), alertSlopes);
  EXPECT_EQ((std::vector<UInt32>{0x22, 0x20}), cameraSlopes);  // 17 is not a camera step
  EXPECT_TRUE(audiotest::InOrder(alert, {"AUDIO_DRV_SetAudioMixerGain(3072, 3072)",
                                         "AUDIO_DRV_SetAudioPathGain(0x9014, 0x9014)"}));
  EXPECT_FALSE(Has(camera, "AUDIO_DRV_SetAudioMixerGain(3072, 3072)"));
  EXPECT_TRUE(Has(camera, "AUDIO_DRV_SetAudioPathGain(0x9024, 0x9024)"));
}

TEST(HaudGain, RampDownLowersTheLevelInStepsOfThreeToZero) {
  std::vector<std::string> headset, fm;
  RunAudio([&] {
    AMP8991_HP_Volume(20);
    Curr_AudioPathInfo =
        GHaudstruct_Current{HAUDIO_TYPE_MP3, HAUDIO_INPUT_NONE, HAUDIO_OUTPUT_HEADSET};
    size_t mark = AudioHwMark();
    HAUD_RampDownVolume();
    headset = audiotest::Only(AudioHwCalls(mark), "i2c 0x9A[2]");
    Curr_AudioPathInfo.Gv_AudioPathType_Now = HAUDIO_TYPE_FMRADIO;
    mark = AudioHwMark();
    HAUD_RampDownVolume();
    fm = AudioHwCalls(mark);
  });
  EXPECT_EQ((std::vector<std::string>{Amp(2, 17), Amp(2, 14), Amp(2, 11), Amp(2, 8), Amp(2, 5),
                                      Amp(2, 2), Amp(2, 0)}),
            headset);
  EXPECT_TRUE(fm.empty());
}

TEST(HaudGain, TuningParametersAreReadPerModeAndOnlyChangedValuesWritten) {
  std::vector<std::string> changed, same;
  Int16 read = 0;
  RunAudio([&] {
    AudioHwSetAudioParam(3, 110, 7);  // the sidetone of mode 3
    HAUD_GetParmTable();
    read = audio_dsp_sidetone_table[3];
    audio_dsp_sidetone_table[3] = 9;
    size_t mark = AudioHwMark();
    HAUD_SetParmTable_Update(3, parm_audio_dsp_sidetone);
    changed = AudioHwCallsStarting("AUDIO_SetAudioParam", mark);
    mark = AudioHwMark();
    HAUD_SetParmTable_Update(3, parm_audio_dsp_sidetone);
    HAUD_SetParmTable_Update(3, 13);  // no such parameter
    same = AudioHwCalls(mark);
  });
  EXPECT_EQ(7, read);
  EXPECT_EQ((std::vector<std::string>{"AUDIO_SetAudioParam(110, 9)"}), changed);
  EXPECT_EQ((std::vector<std::string>{"AUDIO_ASIC_SetAudioMode(3)", "AUDIO_GetAudioParam(110)"}),
            same);
}

}  // namespace haud_gain_test
