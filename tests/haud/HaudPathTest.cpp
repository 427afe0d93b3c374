// Tests of the audio manager's paths, mute and external amplifier over the
// audio hardware model: the Bluetooth PCM and TTY transitions of the output
// in force, the path of a type without an output sequence, the DTMF
// loudspeaker flag, the receiver's own MP3 sequence, the Bluetooth headset's
// call and key-tone sequences and the TTY key tone, the mute table, the FM
// line path, the amplifier's registers, mappings and FM selector pin.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AudioTestSupport.h"
#include "audio/AudioHw.h"
#include "audio_api.h"
#include "board/BoardGpio.h"
#include "haud_access_stubs.h"
#include "haud_amp8991.h"
#include "haud_api.h"

namespace haud_path_test {

using audiotest::Amp;
using audiotest::Dsp;
using audiotest::DspWrite;
using audiotest::Has;
using audiotest::InOrder;
using audiotest::Only;
using audiotest::RunAudio;

// Puts the audio manager into a chosen starting state by writing its globals directly: the given
// output is in force, with no type and no input, and none of the four path flags is set. No
// hardware call is made, so a test can take its mark right after it. It leaves SetDtmfLspkPath and
// audio_bts_selected as they were; tests that depend on those must deal with them on their own.
void InForce(UInt8 out) {
  Gb_AudioPathInfo = GlobalHaudstruct{HAUDIO_TYPE_NONE, HAUDIO_INPUT_NONE, HAUD_Path_Out(out)};
  IsVoicePathOn = IsAmrPathOn = IsStereoPathOn = IsPolyPathOn = 0;
}

// The PCM interface and the TTY call mode follow the transitions of the
// output in force; a poly sound has no Bluetooth sequence of its own.
struct TransitionCase {
  const char* name;
  UInt8 from, to;
  // The expected PCM and TTY calls in order, in the spelling of the trace. An empty list means
  // that neither may appear at all, as when Bluetooth follows Bluetooth.
  std::vector<std::string> pcmAndTty;
  // The test sets audio_bts_selected to 1 before the request, so a 0 here means that the
  // transition cleared it, which the table expects only on leaving Bluetooth for the loudspeaker.
  UInt8 btsSelectedAfter;
};

class HaudTransition : public ::testing::TestWithParam<TransitionCase> {};

// Requests a MIDI path from each starting output and looks only at how the old output gives way to
// the new one. MIDI is used for every row because its own sequence adds no PCM or TTY call, so
// whatever the filter keeps must come from the transition.
TEST_P(HaudTransition, PcmAndTtyFollowTheOutputInForce) {
  const TransitionCase c = GetParam();
  std::vector<std::string> calls;
  UInt8 bts = 0;
  RunAudio([&] {
    InForce(c.from);
    audio_bts_selected = 1;
    // The mark is taken after the setup, so AudioHwCalls(mark) returns just what HAUD_SetPath
    // caused.
    const size_t mark = AudioHwMark();
    HAUD_SetPath(HAUDIO_TYPE_MIDI, HAUDIO_INPUT_NONE, c.to, 0);
    // The rest of the path sequence depends on the output and is left out here; matching on the
    // start of each call keeps its argument, so switching on and switching off stay distinct.
    for (const std::string& s : AudioHwCalls(mark))
      if (s.rfind("AUDIO_DRV_SetPCMOnOff", 0) == 0 || s.rfind("CC_SetTTYCall", 0) == 0)
        calls.push_back(s);
    bts = audio_bts_selected;
    EXPECT_EQ(c.to, Gb_AudioPathInfo.Gv_CurrentAudioPath_Out);
  });
  EXPECT_EQ(c.pcmAndTty, calls);
  EXPECT_EQ(c.btsSelectedAfter, bts);
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, HaudTransition,
    ::testing::Values(
        TransitionCase{"BtToBt", HAUDIO_OUTPUT_BT_HEADSET, HAUDIO_OUTPUT_BT_HEADSET, {}, 1},
        TransitionCase{"BtToLoudspeaker",
                       HAUDIO_OUTPUT_BT_HEADSET,
                       HAUDIO_OUTPUT_LOUDSPK,
                       {"AUDIO_DRV_SetPCMOnOff(0)"},
                       0},
        TransitionCase{"LoudspeakerToBt",
                       HAUDIO_OUTPUT_LOUDSPK,
                       HAUDIO_OUTPUT_BT_HEADSET,
                       {"AUDIO_DRV_SetPCMOnOff(1)"},
                       1},
        TransitionCase{
            "LoudspeakerToTty", HAUDIO_OUTPUT_LOUDSPK, HAUDIO_OUTPUT_TTY, {"CC_SetTTYCall(1)"}, 1},
        TransitionCase{
            "TtyToLoudspeaker", HAUDIO_OUTPUT_TTY, HAUDIO_OUTPUT_LOUDSPK, {"CC_SetTTYCall(0)"}, 1},
        TransitionCase{"TtyToTty", HAUDIO_OUTPUT_TTY, HAUDIO_OUTPUT_TTY, {}, 1}),
    [](const ::testing::TestParamInfo<TransitionCase>& info) {
      // GoogleTest builds the test's name from this string, so each name in the table has to be
      // unique, not empty and made of letters and digits.
      return std::string(info.param.name);
    });

// Without an output sequence a path still sets the mixer, deselects the FM
// input and becomes the path in force.
TEST(HaudPath, TypesAndOutputsWithoutASequenceOnlySetMixerAndFmAndRecordThePath) {
  // One entry for each case, in the order of kCases; the checks after the run rely on that order.
  std::vector<std::vector<std::string>> calls;
  std::vector<UInt8> typeInForce;
  RunAudio([&] {
    const struct {
      UInt32 type;
      UInt8 out;
    } kCases[] = {{30, HAUDIO_OUTPUT_LOUDSPK},
                  {HAUDIO_TYPE_FMRADIO, HAUDIO_OUTPUT_BT_HEADSET},  // above 24 on Bluetooth
                  {HAUDIO_TYPE_MP3, HAUDIO_OUTPUT_HFK}};
    for (const auto& k : kCases) {
      // The output in force is made the same as the requested one, so no transition call can enter
      // the trace. For the FM radio case this is Bluetooth to Bluetooth, which switches neither
      // PCM nor TTY, and the trace can be compared whole.
      InForce(k.out);
      const size_t mark = AudioHwMark();
      HAUD_SetPath(k.type, HAUDIO_INPUT_NONE, k.out, 0);
      calls.push_back(AudioHwCalls(mark));
      typeInForce.push_back(Gb_AudioPathInfo.Gv_CurrentAudioPathType);
      // A request that finds no sequence must still bring the path state back to idle by the time
      // it returns.
      EXPECT_EQ(Haud_Path_In_Idle, HaudPathStates);
    }
  });
  // Type 30 and the FM radio share the mixer gain 1024, while MP3 gets 7168 even though its output
  // has no sequence: the gain goes by type and not by whether a sequence follows. The register
  // write of 0 leaves bit 27 clear, the bit that the FM line path sets.
  const std::vector<std::string> mixer1024 = {"AUDIO_DRV_SetAudioMixerGain(1024, 1024)",
                                              "reg 0x088CE010 = 0x00000000"};
  EXPECT_EQ(mixer1024, calls[0]);
  EXPECT_EQ(mixer1024, calls[1]);
  EXPECT_EQ((std::vector<std::string>{"AUDIO_DRV_SetAudioMixerGain(7168, 7168)",
                                      "reg 0x088CE010 = 0x00000000"}),
            calls[2]);
  EXPECT_EQ((std::vector<UInt8>{30, HAUDIO_TYPE_FMRADIO, HAUDIO_TYPE_MP3}), typeInForce);
}

TEST(HaudPath, DtmfDuringAVoicePathOnTheLoudspeakerAsksTheOpenerForTheLoudspeaker) {
  // Both flags start at the opposite of what is expected, so a value that was not read back during
  // the run fails the check.
  UInt8 flagDuringCall = 0, flagOnReceiver = 1;
  std::vector<std::string> calls;
  RunAudio([&] {
    InForce(HAUDIO_OUTPUT_LOUDSPK);
    IsVoicePathOn = 1;
    const size_t mark = AudioHwMark();
    HAUD_SetPath(HAUDIO_TYPE_DTMF, HAUDIO_INPUT_PHONE_MIC, HAUDIO_OUTPUT_LOUDSPK, 0);
    // Read before the second request, which changes the flag again. InForce does not reset it, so
    // the 1 from this request is still there when the receiver case begins, and that request has
    // to bring it down to 0 itself. The two cases differ only in the output in force during the
    // call: loudspeaker, then receiver.
    flagDuringCall = SetDtmfLspkPath;
    calls = AudioHwCalls(mark);
    InForce(HAUDIO_OUTPUT_RECEIVER);
    IsVoicePathOn = 1;
    HAUD_SetPath(HAUDIO_TYPE_DTMF, HAUDIO_INPUT_PHONE_MIC, HAUDIO_OUTPUT_LOUDSPK, 0);
    flagOnReceiver = SetDtmfLspkPath;
  });
  EXPECT_EQ(1, flagDuringCall);
  EXPECT_EQ(0, flagOnReceiver);
  // The amplifier comes after the mixer gain and the tone scale. Its value 0x81 is the loudspeaker
  // setting for a type other than FM, as the amplifier's own path test shows. The same tone on the
  // Bluetooth headset is scaled by 1024 instead of 6144.
  EXPECT_TRUE(InOrder(calls, {"AUDIO_DRV_SetAudioMixerGain(5120, 5120)",
                              "Haud_SetDTMFToneScaleFactor(6144)", Amp(4, 0x81)}));
}

TEST(HaudPath, Mp3OnTheReceiverPlaysMonoOnTheLeftDriverOtherStereoUsesTheDacPath) {
  std::vector<std::string> mp3, wave;
  RunAudio([&] {
    InForce(HAUDIO_OUTPUT_NONE);
    size_t mark = AudioHwMark();
    HAUD_SetPath(HAUDIO_TYPE_MP3, HAUDIO_INPUT_NONE, HAUDIO_OUTPUT_RECEIVER, 0);
    mp3 = AudioHwCalls(mark);
    EXPECT_EQ(0, IsStereoPathOn);
    // Starting again from no output and cleared flags keeps the MP3 request from influencing the
    // WAVE one. It also means that the 1 in IsStereoPathOn below was set by the WAVE request
    // alone.
    InForce(HAUDIO_OUTPUT_NONE);
    mark = AudioHwMark();
    HAUD_SetPath(HAUDIO_TYPE_WAVE, HAUDIO_INPUT_NONE, HAUDIO_OUTPUT_RECEIVER, 0);
    wave = AudioHwCalls(mark);
    EXPECT_EQ(1, IsStereoPathOn);
  });
  // The right driver is powered down before the left one comes up, and the left driver is unmuted
  // last, when the DSP and the channel routing are already set.
  EXPECT_TRUE(InOrder(mp3, {"AUDIO_DRV_SelectLeftSpkOutput(0)", "AUDIO_DRV_SetLChannelMode(0)",
                            "AUDIO_DRV_PowerDownRightSpk()", "AUDIO_DRV_PowerUpLeftSpk()",
                            Dsp(82, 0xE7D0, 1, 1), "AUDIO_DRV_SetAudioLRChannel(1, 1)",
                            DspWrite(0xE7AF, 0x8080), "AUDIO_DRV_MuteLeftSpk(0)"}));
  // The filter load marks the general stereo path. It must be in the WAVE trace and missing from
  // the MP3 one, which together with IsStereoPathOn shows that MP3 on the receiver takes a
  // different branch.
  EXPECT_TRUE(Has(wave, "program_FIR_IIR_filter(4)"));
  EXPECT_FALSE(Has(mp3, "program_FIR_IIR_filter(4)"));
}

// What a mute request writes, by output and class; the mute word is the
// same whatever the request's mute flags.
struct MuteCase {
  const char* name;
  UInt32 type;
  UInt8 out;
  UInt8 inMute, outMute;
  // The whole trace of the request, compared for equality, so an empty list demands that nothing
  // is written.
  std::vector<std::string> expected;
};

class HaudMute : public ::testing::TestWithParam<MuteCase> {};

TEST_P(HaudMute, WritesWhatTheOutputAndClassCallFor) {
  const MuteCase c = GetParam();
  std::vector<std::string> calls;
  // 9 is neither of the two mute flags, so the final comparison can't pass on the starting value.
  UInt8 micMute = 9;
  RunAudio([&] {
    const size_t mark = AudioHwMark();
    // The last two arguments are 50 in every case, so the rows differ only in type, output and the
    // two flags.
    HAUD_SetMute(c.type, HAUDIO_INPUT_PHONE_MIC, c.out, c.inMute, c.outMute, 50, 50);
    calls = AudioHwCalls(mark);
    micMute = GInDevMuteState;
  });
  EXPECT_EQ(c.expected, calls);
  // The microphone flag is stored even when the request writes nothing: RecordHeadset expects an
  // empty trace, yet GInDevMuteState must become 1.
  EXPECT_EQ(c.inMute, micMute);
}

// The class picks the register: MIDI writes 0xE7B8 and 0xE7B9, MP3 writes 0xE7D8 and 0xE7D9, and
// the record, DTMF and AMR rows write 0xE7AB. Voice calls follow the microphone flag alone, so
// VoiceCallMicOpen with outMute 1 still only unmutes the microphone. Video calls follow both flags
// with one call each, but on Bluetooth the G723 type does nothing where the AMR type still
// switches microphone and speaker.
INSTANTIATE_TEST_SUITE_P(
    Table, HaudMute,
    ::testing::Values(
        MuteCase{"PolyLoudspeaker",
                 HAUDIO_TYPE_MIDI,
                 HAUDIO_OUTPUT_LOUDSPK,
                 0,
                 1,
                 {DspWrite(0xE7B8, 0x9000), DspWrite(0xE7B9, 0x9000)}},
        MuteCase{"StereoHeadsetUnmute",
                 HAUDIO_TYPE_MP3,
                 HAUDIO_OUTPUT_HEADSET,
                 0,
                 0,
                 {DspWrite(0xE7D8, 0x9000), DspWrite(0xE7D9, 0x9000)}},
        MuteCase{"RecordLoudspeaker",
                 HAUDIO_TYPE_RECORD_AMR,
                 HAUDIO_OUTPUT_LOUDSPK,
                 1,
                 0,
                 {DspWrite(0xE7AB, 0x9000)}},
        MuteCase{"RecordHeadset", HAUDIO_TYPE_RECORD_AMR, HAUDIO_OUTPUT_HEADSET, 1, 0, {}},
        MuteCase{"DtmfReceiver",
                 HAUDIO_TYPE_DTMF,
                 HAUDIO_OUTPUT_RECEIVER,
                 0,
                 1,
                 {DspWrite(0xE7AB, 0x9000)}},
        MuteCase{"AmrBothOutputs",
                 HAUDIO_TYPE_AMR,
                 HAUDIO_OUTPUT_BOTH_SPK_EAR,
                 0,
                 1,
                 {DspWrite(0xE7AB, 0x9000)}},
        MuteCase{"VoiceCallMicMuted",
                 HAUDIO_TYPE_VOICECALL_AMR,
                 HAUDIO_OUTPUT_RECEIVER,
                 1,
                 0,
                 {"MICROPHONE_Mute()"}},
        MuteCase{"VoiceCallMicOpen",
                 HAUDIO_TYPE_VOICECALL_AMR,
                 HAUDIO_OUTPUT_BT_HEADSET,
                 0,
                 1,
                 {"MICROPHONE_UnMute()"}},
        MuteCase{"VideoCallLoudspeaker",
                 HAUDIO_TYPE_VIDEOCALL_G723,
                 HAUDIO_OUTPUT_LOUDSPK,
                 1,
                 0,
                 {"AUDIO_SetMicrophoneOff(2)", "AUDIO_SetSpeakerOn(2)"}},
        MuteCase{"VideoCallG723Bluetooth",
                 HAUDIO_TYPE_VIDEOCALL_G723,
                 HAUDIO_OUTPUT_BT_HEADSET,
                 1,
                 1,
                 {}},
        MuteCase{"VideoCallAmrBluetooth",
                 HAUDIO_TYPE_VIDEOCALL_AMR,
                 HAUDIO_OUTPUT_BT_HEADSET,
                 0,
                 1,
                 {"AUDIO_ASIC_SetMicrophoneOn(2)", "AUDIO_SetSpeakerOff(2)"}},
        MuteCase{"FmRadioLoudspeaker", HAUDIO_TYPE_FMRADIO, HAUDIO_OUTPUT_LOUDSPK, 0, 1, {}}),
    [](const ::testing::TestParamInfo<MuteCase>& info) { return std::string(info.param.name); });

TEST(HaudPath, FmLinePathSelectsTheFmInputAndTheAmplifiersFmRouting) {
  std::vector<std::string> calls;
  UInt32 gpio = 0;
  bool output = false;
  RunAudio([&] {
    // The pins are reset first, so the level and the direction of pin 27 found afterwards come
    // from HAUD_SetExtPath and not from an earlier test.
    BoardGpioReset();
    const size_t mark = AudioHwMark();
    HAUD_SetExtPath(HAUDIO_OUTPUT_LOUDSPK);
    calls = AudioHwCalls(mark);
    gpio = AUDIO_RegRead32(AUDIO_GPIO_DATA_REG);
    // The direction is checked apart from the level, since a level in the data register drives the
    // pin only when the pin is an output.
    output = !BoardGpioIsInput(27);
  });
  // Both drivers are muted before their outputs are switched, and the amplifier gets its FM value
  // 0x84 only after the FM input has been selected. The register value 0x08000000 is 1 shifted
  // left by 27, the same bit that is read back as the pin's level.
  EXPECT_EQ((std::vector<std::string>{"AUDIO_DRV_MuteRightSpk(3)", "AUDIO_DRV_MuteLeftSpk(3)",
                                      "AUDIO_DRV_SelectRightSpkOutput(0)",
                                      "AUDIO_DRV_SelectLeftSpkOutput(0)",
                                      "reg 0x088CE010 = 0x08000000", Amp(4, 0x84)}),
            calls);
  EXPECT_EQ(1u << 27, gpio);
  EXPECT_TRUE(output);
}

TEST(HaudPath, BothOutputsPolyPathOpensTheRingerOnBothDrivers) {
  std::vector<std::string> calls;
  RunAudio([&] {
    InForce(HAUDIO_OUTPUT_NONE);
    const size_t mark = AudioHwMark();
    HAUD_SetPath(HAUDIO_TYPE_MIDI, HAUDIO_INPUT_NONE, HAUDIO_OUTPUT_BOTH_SPK_EAR, 0);
    calls = AudioHwCalls(mark);
  });
  // The amplifier's path register is cleared first and set to 0x86, the value for both outputs,
  // last. In between, the drivers are selected, powered and unmuted while the amplifier is off.
  EXPECT_TRUE(InOrder(
      calls, {Amp(4, 0), Dsp(82, 0xE7B0, 0x1C07, 0x1C05), "AUDIO_DRV_SelectRightSpkOutput(1)",
              "AUDIO_DRV_SelectLeftSpkOutput(1)", "AUDIO_DRV_PowerUpRightSpk()",
              "AUDIO_DRV_PowerUpLeftSpk()", DspWrite(0xE7AF, 0x8080), Dsp(113, 2, 0, 0),
              "AUDIO_DRV_MuteRightSpk(0)", Amp(4, 0x86)}));
}

// A call on the Bluetooth headset takes the chip's own voice path down and
// opens it again for the PCM link; the microphone opens only when the
// request does not mute it.
TEST(HaudPath, CallOnTheBluetoothHeadsetReopensTheVoicePathForThePcmLink) {
  std::vector<std::string> open, muted;
  RunAudio([&] {
    // The calibration word for audio mode 3 is stored low byte first at offset 3 * 1024 + 0xEBFA.
    // The bytes 0x21 and 0x43 therefore make 0x4321, which the sequence must write to 0xE7A3 right
    // after it selects mode 3. Unequal bytes reveal a swapped order.
    SYSPARM_GetAudioParmAccessPtr()[3 * 1024 + 0xEBFA] = 0x21;
    SYSPARM_GetAudioParmAccessPtr()[3 * 1024 + 0xEBFB] = 0x43;
    for (UInt8 inMute : {0, 1}) {
      // Repeated for both rounds, because the first request opens a call path and the second must
      // start from the same state. With Bluetooth already in force the transition switches no PCM,
      // so the PCM call expected below belongs to the call's own sequence.
      InForce(HAUDIO_OUTPUT_BT_HEADSET);
      const size_t mark = AudioHwMark();
      HAUD_SetPath(HAUDIO_TYPE_VOICECALL_AMR, HAUDIO_INPUT_BT_HEADSET_MIC, HAUDIO_OUTPUT_BT_HEADSET,
                   inMute);
      (inMute ? muted : open) = AudioHwCalls(mark);
    }
  });
  // The order is the point of this check. Microphone, downlink and uplink are closed before the
  // audio mode changes; the calibration gain follows the mode, as it is looked up by mode; then
  // the links are opened again, and the PCM interface comes last, when the voice path behind it is
  // ready.
  EXPECT_TRUE(InOrder(open, {"AUDIO_DRV_SetAudioMixerGain(7168, 7168)",
                             "AUDIO_DRV_MuteRightSpk(3)",
                             DspWrite(0xE7AF, 0x8000),
                             "AUDIO_ASIC_SetMicrophoneOff(1)",
                             "AUDIO_ASIC_SetSpeakerOff(1)",
                             "MICROPHONE_Mute()",
                             "AUDIO_DRV_Set_DL_OnOff(0)",
                             "AUDIO_DRV_ConnectMicrophoneUplink(0)",
                             "DSPCMD_AudioEnable(0)",
                             "AUDIO_DRV_EC_NS_OnOff(0, 0)",
                             "AUDIO_Turn_UL_CompanderOnOff(0)",
                             Dsp(82, 0xE540, 0x20, 0),
                             "MICROPHONE_Mute()",
                             "AUDIO_Turn_EC_NS_OnOff(0, 0)",
                             "RIPCMDQ_Connect_Uplink(0)",
                             "RIPCMDQ_Connect_Downlink(0)",
                             "AUDIO_ASIC_SetAudioMode(3)",
                             DspWrite(0xE7A3, 0x4321),
                             "AUDIO_DRV_Set_DL_OnOff(1)",
                             Dsp(82, 0xE7A8, 2, 0),
                             "AUDIO_Turn_EC_NS_OnOff(1, 1)",
                             "AUDIO_DRV_ConnectMicrophoneUplink(1)",
                             "AUDIO_Turn_UL_CompanderOnOff(1)",
                             "MICROPHONE_UnMute()",
                             "AUDIO_DRV_SetPCMOnOff(1)"}))
      << testing::PrintToString(open);
  EXPECT_TRUE(Has(muted, "AUDIO_DRV_SetPCMOnOff(1)"));
  // Muting affects the microphone alone: the PCM link is still switched on, and only the final
  // unmute is missing.
  EXPECT_FALSE(Has(muted, "MICROPHONE_UnMute()"));
}

// A key tone on the Bluetooth headset during a call there only switches the
// speaker on; without the call it opens the tone path to the PCM link. A
// key tone in TTY mode sets the tone volume and the TTY channels.
TEST(HaudPath, KeyTonesOnTheBluetoothHeadsetAndInTtyMode) {
  std::vector<std::string> duringCall, alone, tty;
  std::string toneVolume;
  RunAudio([&] {
    InForce(HAUDIO_OUTPUT_BT_HEADSET);
    // This flag is the only difference between the first two requests. The InForce call before the
    // second one clears it again.
    IsVoicePathOn = 1;
    size_t mark = AudioHwMark();
    HAUD_SetPath(HAUDIO_TYPE_DTMF, HAUDIO_INPUT_NONE, HAUDIO_OUTPUT_BT_HEADSET, 0);
    duringCall = AudioHwCalls(mark);
    InForce(HAUDIO_OUTPUT_BT_HEADSET);
    mark = AudioHwMark();
    HAUD_SetPath(HAUDIO_TYPE_DTMF, HAUDIO_INPUT_NONE, HAUDIO_OUTPUT_BT_HEADSET, 0);
    alone = AudioHwCalls(mark);
    InForce(HAUDIO_OUTPUT_TTY);
    mark = AudioHwMark();
    HAUD_SetPath(HAUDIO_TYPE_DTMF, HAUDIO_INPUT_NONE, HAUDIO_OUTPUT_TTY, 0);
    tty = AudioHwCalls(mark);
    // The expected text is built from the speaker volume in use, so the test ties the tone volume
    // to AUDIO_GetSpeakerVol and not to a fixed number.
    toneVolume = "AUDIO_SetToneVolume(" + std::to_string(AUDIO_GetSpeakerVol()) + ")";
  });
  // Compared whole, because the running call must not be disturbed: apart from the mixer, FM input
  // and tone scale, the speaker switch is the only call allowed. A mode change or a PCM switch
  // here would fail the test.
  EXPECT_EQ((std::vector<std::string>{
                "AUDIO_DRV_SetAudioMixerGain(5120, 5120)", "reg 0x088CE010 = 0x00000000",
                "Haud_SetDTMFToneScaleFactor(1024)", "AUDIO_ASIC_SetSpeakerOn(0)"}),
            duringCall);
  // Without a call the request has to build the path itself: downlink on, DSP audio enabled, mode
  // 7 selected, and the PCM interface switched on at the end.
  EXPECT_TRUE(
      InOrder(alone, {"Haud_SetDTMFToneScaleFactor(1024)", "AUDIO_DRV_MuteAMRPathOnOff(0)",
                      DspWrite(0xE7AF, 0x8000), "AUDIO_DRV_Set_DL_OnOff(1)",
                      "DSPCMD_AudioEnable(1)", "AUDIO_ASIC_SetAudioMode(7)", Dsp(82, 0xE7A8, 2, 0),
                      "VOLUMECTRL_MuteRx()", "AUDIO_DRV_SetPCMOnOff(1)"}))
      << testing::PrintToString(alone);
  EXPECT_FALSE(Has(alone, "AUDIO_ASIC_SetSpeakerOn(0)"));
  // TTY uses audio mode 5 and sets the tone volume while speaker channel 0 is selected; the switch
  // to channel 1 follows once the microphone and the DSP channel have been changed.
  EXPECT_TRUE(InOrder(
      tty, {"AUDIO_ASIC_SetAudioMode(5)", "SPEAKER_SetAudioChnl(0)", toneVolume,
            "MICROPHONE_Select(1)", "DSPCMD_SwitchAudioChnl(1)", "SPEAKER_SetAudioChnl(1)"}))
      << testing::PrintToString(tty);
}

TEST(HaudPath, VoiceConfigurationGainComesFromTheModesCalibrationWord) {
  std::vector<std::string> calls;
  RunAudio([&] {
    UInt8* block = SYSPARM_GetAudioParmAccessPtr();
    // Low byte first, so 0x78 and 0x56 are read as 0x5678. The index 3 * 1024 matches the mode
    // passed to HAUD_Set_VCFGR_Gain below.
    block[3 * 1024 + 0xEBFA] = 0x78;
    block[3 * 1024 + 0xEBFB] = 0x56;
    const size_t mark = AudioHwMark();
    HAUD_Set_VCFGR_Gain(3);
    HAUD_Set_VCFGR_Gain(9);  // no such audio mode: nothing is written
    calls = AudioHwCalls(mark);
  });
  // The single write belongs to mode 3; the equality also proves that mode 9 added none.
  EXPECT_EQ((std::vector<std::string>{DspWrite(0xE7A3, 0x5678)}), calls);
}

TEST(HaudPath, VoicePathShutDownMutesTheAmplifierThenPowersEveryStageDown) {
  std::vector<std::string> calls;
  RunAudio([&] {
    AUDIO_RegWrite32(AUDIO_ANALOG_POWER_REG, 0);  // every stage powered, whatever ran before
    const size_t mark = AudioHwMark();
    HAUD_ShutDownVoicePath();
    calls = AudioHwCalls(mark);
  });
  // The first four writes are the amplifier's complete switch-off, so it is silent before the
  // speaker drivers and the downlink go. The analog power word then gains one bit a step, from
  // 0x20 through 0x30, 0x38, 0x3C and 0x3E to 0x3F. These values hold only when the word starts at
  // 0, since a bit that was already set would change the steps.
  EXPECT_EQ((std::vector<std::string>{
                Amp(2, 0), Amp(3, 0), Amp(1, 0), Amp(4, 0), "AUDIO_DRV_SetSpkDriverOff(1)",
                "AUDIO_DRV_SetSpkDriverOff(0)", "AUDIO_DRV_Set_DL_OnOff(0)",
                Dsp(82, 0xE540, 0x20, 0), "AUDIO_ASIC_SetSpeakerOff(2)", audiotest::Analog(0x20),
                audiotest::Analog(0x30), audiotest::Analog(0x38), audiotest::Analog(0x3C),
                audiotest::Analog(0x3E), audiotest::Analog(0x3F)}),
            calls);
}

// ---- The external amplifier ---------------------------------------------------------------------

struct AmpPathCase {
  UInt8 path, type;
  // The exact register writes in order; switching off takes four of them, while a working path
  // needs just the path register.
  std::vector<std::string> writes;
};

TEST(Amp8991, PathRegisterByPathAndTypeAndTheReceiverTurnsEveryOutputOff) {
  // FM has its own value on the loudspeaker, and on the headset a call differs from MIDI, so both
  // path and type take part in the choice. For the receiver and for no path, registers 2, 3 and 1
  // are cleared before path register 4, whatever the type.
  const std::vector<AmpPathCase> cases = {
      {AMP8991_PATH_LOUDSPK, AMP8991_TYPE_MP3, {Amp(4, 0x81)}},
      {AMP8991_PATH_LOUDSPK, AMP8991_TYPE_FMRADIO, {Amp(4, 0x84)}},
      {AMP8991_PATH_HEADSET, AMP8991_TYPE_CALL, {Amp(4, 0x82)}},
      {AMP8991_PATH_HEADSET, AMP8991_TYPE_MIDI, {Amp(4, 0x85)}},
      {AMP8991_PATH_BOTH_SPK_EAR, AMP8991_TYPE_NORMAL, {Amp(4, 0x86)}},
      {AMP8991_PATH_RECEIVER, AMP8991_TYPE_CALL, {Amp(2, 0), Amp(3, 0), Amp(1, 0), Amp(4, 0)}},
      {AMP8991_PATH_NONE, AMP8991_TYPE_WAVE, {Amp(2, 0), Amp(3, 0), Amp(1, 0), Amp(4, 0)}},
  };
  RunAudio([&] {
    for (const AmpPathCase& c : cases) {
      size_t mark = AudioHwMark();
      AMP8991_SetPath(c.path, c.type);
      EXPECT_EQ(c.writes, AudioHwCalls(mark)) << int(c.path) << "/" << int(c.type);
      // An unmute re-enables exactly what SetPath writes.
      mark = AudioHwMark();
      AMP8991_SetMute(0, c.path, c.type);
      EXPECT_EQ(c.writes, AudioHwCalls(mark));
    }
    size_t mark = AudioHwMark();
    AMP8991_SetMute(1, AMP8991_PATH_LOUDSPK, AMP8991_TYPE_MP3);
    EXPECT_EQ((std::vector<std::string>{Amp(2, 0), Amp(3, 0), Amp(1, 0), Amp(4, 0)}),
              AudioHwCalls(mark));
    // The shadow copy has to follow the mute as well, so that it agrees with the chip.
    EXPECT_EQ(0, AMP8991Buffer[4]);
  });
}

TEST(Amp8991, InputGainAndVolumeByPath) {
  RunAudio([&] {
    const struct {
      UInt8 path, type;
      std::string write;
    } kGain[] = {{AMP8991_PATH_LOUDSPK, AMP8991_TYPE_MP3, Amp(0, 0x65)},
                 {AMP8991_PATH_HEADSET, AMP8991_TYPE_CALL, Amp(0, 0x65)},
                 {AMP8991_PATH_HEADSET, AMP8991_TYPE_WAVE, Amp(0, 0x45)},
                 {AMP8991_PATH_BOTH_SPK_EAR, AMP8991_TYPE_MIDI, Amp(0, 0x45)},
                 {AMP8991_PATH_RECEIVER, AMP8991_TYPE_CALL, Amp(0, 0x40)}};
    for (const auto& g : kGain) {
      const size_t mark = AudioHwMark();
      AMP8991_SetInputGain(5, g.path, g.type);
      EXPECT_EQ((std::vector<std::string>{g.write}), AudioHwCalls(mark));
    }
    const struct {
      UInt8 path;
      std::vector<std::string> writes;
    } kVolume[] = {{AMP8991_PATH_HEADSET, {Amp(2, 20), Amp(3, 20)}},
                   {AMP8991_PATH_BOTH_SPK_EAR, {Amp(2, 20), Amp(3, 20), Amp(1, 30)}},
                   {AMP8991_PATH_LOUDSPK, {Amp(1, 30)}},
                   {AMP8991_PATH_RECEIVER, {}},
                   {AMP8991_PATH_NONE, {}}};
    for (const auto& v : kVolume) {
      const size_t mark = AudioHwMark();
      AMP8991_SetVolume(20, 30, v.path, AMP8991_TYPE_NORMAL);
      EXPECT_EQ(v.writes, AudioHwCalls(mark)) << int(v.path);
    }
    // Every write keeps the register's value in the shadow.
    EXPECT_EQ(20, AMP8991Buffer[2]);
    EXPECT_EQ(30, AMP8991Buffer[1]);
    // 0x40 was left by the receiver, the last gain case; setting the volume does not touch
    // register 0.
    EXPECT_EQ(0x40, AMP8991Buffer[0]);
    EXPECT_EQ(AMP8991Buffer[1], AudioHwAmpReg(1));
  });
}

TEST(Amp8991, OutputsAndTypesMapToTheAmplifiersCodes) {
  // Bluetooth and HFK have no amplifier path and map to AMP8991_PATH_NONE, for which
  // AMP8991_SetPath turns every output off.
  const struct {
    UInt32 out;
    UInt8 path;
  } kPaths[] = {{HAUDIO_OUTPUT_LOUDSPK, AMP8991_PATH_LOUDSPK},
                {HAUDIO_OUTPUT_RECEIVER, AMP8991_PATH_RECEIVER},
                {HAUDIO_OUTPUT_HEADSET, AMP8991_PATH_HEADSET},
                {HAUDIO_OUTPUT_BOTH_SPK_EAR, AMP8991_PATH_BOTH_SPK_EAR},
                {HAUDIO_OUTPUT_BT_HEADSET, AMP8991_PATH_NONE},
                {HAUDIO_OUTPUT_HFK, AMP8991_PATH_NONE}};
  for (const auto& p : kPaths) EXPECT_EQ(p.path, AMP8991_Mapping_Path(p.out)) << p.out;
  // Runs through each type number up to 30, so the edges are covered too: 15 and 19 are normal
  // while 16 to 18 are calls, and 24 and 26 are normal around the FM radio's 25.
  for (UInt32 t = 0; t <= 30; ++t) {
    const UInt8 want = t >= 16 && t <= 18 ? AMP8991_TYPE_CALL
                       : t == 25          ? AMP8991_TYPE_FMRADIO
                                          : AMP8991_TYPE_NORMAL;
    EXPECT_EQ(want, AMP8991_Mapping_Type(t)) << t;
  }
}

TEST(Amp8991, FmSelectorPinFollowsTheFmInput) {
  std::vector<UInt32> levels;
  RunAudio([&] {
    BoardGpioReset();
    // The pin is raised first, so that the 0 read after FMSel_Init is a real change and not the
    // level left by the reset.
    FMSel_Control(1);
    levels.push_back(AUDIO_RegRead32(AUDIO_GPIO_DATA_REG) >> 27 & 1);
    FMSel_Init();
    levels.push_back(AUDIO_RegRead32(AUDIO_GPIO_DATA_REG) >> 27 & 1);
  });
  EXPECT_EQ((std::vector<UInt32>{1, 0}), levels);
}

}  // namespace haud_path_test
