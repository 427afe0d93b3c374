// Tests of the board's audio glue over the audio hardware model: the exact
// order of a voice-call path and of the whole close, the amplifier and path
// flags every opener leaves, the short forms a tone takes while a path
// already drives its output, the one-time commands of the poly and stereo
// paths, the DAC channels of the content, and the melody callback with its
// staging buffer.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "AudioTestSupport.h"
#include "HaudRecordingAdaptation.h"
#include "audio/AudioHw.h"
#include "haud_access_stubs.h"
#include "haud_gain.h"
#include "haud_msg.h"
#include "haud_soundeffect.h"

namespace haud_access_test {

using audiotest::Amp;
using audiotest::Analog;
using audiotest::Dsp;
using audiotest::DspWrite;
using audiotest::Has;
using audiotest::RunAudio;

// The amplifier off for any use: levels, then routing, all 0.
std::vector<std::string> AmpOff() { return {Amp(2, 0), Amp(3, 0), Amp(1, 0), Amp(4, 0)}; }

// Joins the lists in argument order, so an expected sequence can splice AmpOff() in front of a
// path's own calls: Cat({AmpOff(), {Analog(0x3F)}}) has five entries, the four amplifier writes
// first.
std::vector<std::string> Cat(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// Puts the path flags, both path records and the input mute state back to zero, so a test starts
// from no open path whatever ran before it. It changes only these variables: the amplifier and
// analogue registers are not written here, so a test that depends on their contents has to set
// them itself.
void ClearPaths() {
  IsVoicePathOn = IsAmrPathOn = IsStereoPathOn = IsPolyPathOn = 0;
  Gb_AudioPathInfo = GlobalHaudstruct{};
  Curr_AudioPathInfo = GHaudstruct_Current{};
  GInDevMuteState = 0;
}

// Compares the complete trace, so an extra, missing or swapped call fails the test as much as a
// wrong argument does.
TEST(HaudAccess, ReceiverCallPathRunsTheBoardSequenceInOrder) {
  std::vector<std::string> calls;
  RunAudio([&] {
    ClearPaths();
    // The voice configuration gain of audio mode 0 in the calibration block.
    SYSPARM_GetAudioParmAccessPtr()[0xEBFA] = 0x34;
    // The gain is stored low byte first: 0x34 at 0xEBFA and 0x12 at 0xEBFB make the 0x1234 that
    // the sequence below writes to 0xE7A3.
    SYSPARM_GetAudioParmAccessPtr()[0xEBFB] = 0x12;
    // The mark is taken after the set-up and directly before the opener, so the trace holds the
    // opener's calls only.
    const size_t mark = AudioHwMark();
    Haud_Access_SetCallPath(0);
    calls = AudioHwCalls(mark);
    EXPECT_EQ(1, IsVoicePathOn);
  });
  const std::vector<std::string> expected = {Analog(0),  // the output stage powered up
                                             "AUDIO_DRV_MuteAMRPathOnOff(0)",
                                             "AUDIO_DRV_MuteRightSpk(3)",
                                             "AUDIO_DRV_MuteLeftSpk(3)",
                                             "AUDIO_DRV_SelectLeftSpkOutput(0)",
                                             "AUDIO_DRV_SetLChannelMode(0)",
                                             "AUDIO_DRV_PowerDownRightSpk()",
                                             "AUDIO_DRV_PowerUpLeftSpk()",
                                             DspWrite(0xE7AF, 0x8080),
                                             "MICROPHONE_Mute()",
                                             "AUDIO_Turn_EC_NS_OnOff(0, 0)",
                                             "RIPCMDQ_Connect_Uplink(0)",
                                             "RIPCMDQ_Connect_Downlink(0)",
                                             "AUDIO_Turn_UL_CompanderOnOff(0)",
                                             "DSPCMD_AudioEnable(0)",
                                             "DSPCMD_AudioEnable(1)",
                                             "AUDIO_ASIC_SetAudioMode(0)",
                                             DspWrite(0xE7A3, 0x1234),
                                             "AUDIO_DRV_Set_DL_OnOff(1)",
                                             Dsp(82, 0xE7A8, 2, 0),
                                             "AUDIO_DRV_SelectMIC(0)",
                                             "AUDIO_ASIC_SetMicrophoneOn(1)",
                                             "AUDIO_ASIC_SetSpeakerOn(1)",
                                             "AUDIO_Turn_EC_NS_OnOff(1, 1)",
                                             "AUDIO_DRV_ConnectMicrophoneUplink(1)",
                                             "AUDIO_Turn_UL_CompanderOnOff(1)",
                                             "MICROPHONE_UnMute()",
                                             "AUDIO_SetMicrophoneGain(5)",  // rece_mic_gain
                                             "AUDIO_DRV_MuteLeftSpk(0)",
                                             Amp(0, 0x40),  // the receiver: no amplifier input
                                             Amp(2, 0),
                                             Amp(3, 0),
                                             Amp(1, 0),
                                             Amp(4, 0)};
  EXPECT_EQ(expected, calls);
}

// Only the voice flag is set by hand and no opener runs, yet the close is expected to work through
// the speakers, microphone, DSP and analogue stages as well.
TEST(HaudAccess, WholeCloseTurnsEverythingOffAndPowersTheStagesDown) {
  std::vector<std::string> calls;
  UInt32 power = 0;
  RunAudio([&] {
    ClearPaths();
    IsVoicePathOn = 1;
    const size_t mark = AudioHwMark();
    Haud_Access_Close();
    calls = AudioHwCalls(mark);
    power = AudioHwAnalogPower();
    EXPECT_EQ(0, IsVoicePathOn);
  });
  // A set bit in the analogue register is a stage powered down. The first expected value, 0x10,
  // holds only if the register starts at 0. From there each write adds one bit: 0x10, 0x18, 0x1C,
  // 0x1E, then 0x3E. Bit 0 follows as the very last step, after the DSP writes, giving 0x3F.
  const std::vector<std::string> expected =
      Cat({AmpOff(),
           {Dsp(82, 0xE7AB, 0x1FF, 0), DspWrite(0xE7A3, 24), "AUDIO_DRV_MuteRightSpk(3)",
            "AUDIO_DRV_MuteLeftSpk(3)", DspWrite(0xE7AF, 0x8000),
            // bits 4, 3, 2, 1 then 5 of the analogue register
            Analog(0x10), Analog(0x18), Analog(0x1C), Analog(0x1E), Analog(0x3E),
            "AUDIO_ASIC_SetMicrophoneOff(1)", "AUDIO_ASIC_SetSpeakerOff(1)", "MICROPHONE_Mute()",
            "AUDIO_DRV_Set_DL_OnOff(0)", "AUDIO_DRV_ConnectMicrophoneUplink(0)",
            "DSPCMD_AudioEnable(0)", "AUDIO_Turn_EC_NS_OnOff(0, 0)",
            "AUDIO_Turn_UL_CompanderOnOff(0)", "DSPCMD_AudioEnable(0)", DspWrite(0xE7A9, 0xBFC0),
            DspWrite(0xE7A9, 0x3F40), Analog(0x3F)}});
  EXPECT_EQ(expected, calls);
  // The register read back agrees with the last write in the trace: bits 0 to 5 all set, so all
  // six stages are down.
  EXPECT_EQ(0x3Fu, power);
}

// Each path's own close, in order, from a register with every stage
// powered up: what it turns off and the flags it clears.
struct CloserCase {
  const char* name;
  // A plain function pointer; the lambdas in the table convert to it because they capture nothing.
  void (*close)();
  std::vector<std::string> calls;
  // The values expected after the close. As each flag is 1 before, a 1 here means that the close
  // must leave that path's flag alone.
  UInt8 voice, amr, stereo, poly;  // all four flags are 1 before
};

// Lets googletest print a failing case by its name instead of as the raw bytes of the struct. The
// Closers suite has no name generator, so its tests are numbered and this text is what tells them
// apart.
void PrintTo(const CloserCase& c, std::ostream* os) { *os << c.name; }

class HaudCloser : public ::testing::TestWithParam<CloserCase> {};

TEST_P(HaudCloser, TurnsItsPathOffInOrderAndClearsItsFlags) {
  const CloserCase c = GetParam();
  std::vector<std::string> calls;
  UInt8 flags[4] = {};
  RunAudio([&] {
    ClearPaths();
    // All four flags start at 1, so a close that clears a flag belonging to another path is
    // noticed.
    IsVoicePathOn = IsAmrPathOn = IsStereoPathOn = IsPolyPathOn = 1;
    Gb_AudioPathInfo.Gv_CurrentAudioPath_Out = HAUDIO_OUTPUT_HEADSET;
    // Brings the six stage bits to 0, so that each stage the close powers down shows up as a new
    // register value. This has to come before the mark, or these six steps would be part of the
    // compared calls.
    for (UInt32 bit = 0; bit < 6; ++bit) HAUD_AnalogPowerClear(bit);
    const size_t mark = AudioHwMark();
    c.close();
    calls = AudioHwCalls(mark);
    // The flags are copied inside the kernel run, right after the close, and compared once the run
    // has ended.
    flags[0] = IsVoicePathOn;
    flags[1] = IsAmrPathOn;
    flags[2] = IsStereoPathOn;
    flags[3] = IsPolyPathOn;
  });
  EXPECT_EQ(c.calls, calls);
  EXPECT_EQ((std::vector<UInt8>{c.voice, c.amr, c.stereo, c.poly}),
            std::vector<UInt8>(flags, flags + 4));
}

// The power-down order differs by path, although each ends at 0x3F: AMR takes bits 4, 3, 2, 1, 5,
// 0, stereo 5, 4, 3, 2, 1, 0 and poly 4, 3, 2, 1, 0, 5. The AMR close clears the voice flag
// together with its own, while the other two clear only their own.
INSTANTIATE_TEST_SUITE_P(
    Closers, HaudCloser,
    ::testing::Values(
        CloserCase{
            "Amr", [] { Haud_Access_CloseAMRPath(); },
            Cat({AmpOff(),
                 {Dsp(82, 0xE7AB, 0x1FF, 0), DspWrite(0xE7A3, 24), "AUDIO_DRV_MuteRightSpk(3)",
                  "AUDIO_DRV_MuteLeftSpk(3)", DspWrite(0xE7AF, 0x8000), Analog(0x10), Analog(0x18),
                  Analog(0x1C), Analog(0x1E), Analog(0x3E), "AUDIO_DRV_Set_DL_OnOff(0)",
                  "DSPCMD_AudioEnable(0)", "AUDIO_ASIC_SetSpeakerOff(2)", Analog(0x3F)}}),
            0, 0, 1, 1},
        CloserCase{
            "Stereo", [] { Haud_Access_CloseStereoDACPath(); },
            Cat({AmpOff(),
                 {"AUDIO_DRV_MuteRightSpk(3)", "AUDIO_DRV_MuteLeftSpk(3)", DspWrite(0xE7AF, 0x8000),
                  // bit 5 first
                  Analog(0x20), Analog(0x30), Analog(0x38), Analog(0x3C), Analog(0x3E),
                  Dsp(82, 0xE7D0, 1, 0), Analog(0x3F)}}),
            1, 1, 0, 1},
        CloserCase{"Poly", [] { Haud_Access_ClosePolyPath(); },
                   Cat({AmpOff(),
                        {DspWrite(0xE7AF, 0x8000), Analog(0x10), Analog(0x18), Analog(0x1C),
                         Analog(0x1E), Analog(0x1F), Analog(0x3F), Dsp(82, 0xE7B0, 1, 0),
                         Dsp(82, 0xE7B1, 0x8080, 0x8080), Dsp(82, 0xE7B1, 0x8080, 0)}}),
                   1, 1, 1, 0}));

// What every opener leaves on the amplifier's routing register and the
// path flags.
struct OpenerCase {
  const char* name;
  void (*open)();
  // The value read back from the amplifier model once the opener has returned, not one picked out
  // of the trace.
  UInt8 routing;  // register 4
  UInt8 voice, amr, stereo, poly;
};

void PrintTo(const OpenerCase& c, std::ostream* os) { *os << c.name; }

class HaudOpener : public ::testing::TestWithParam<OpenerCase> {};

TEST_P(HaudOpener, LeavesTheAmplifierRoutingAndThePathFlags) {
  const OpenerCase c = GetParam();
  // Starts at 0xFF, which no case expects, so a run that ends before the register is read cannot
  // pass by accident.
  UInt8 routing = 0xFF;
  UInt8 flags[4] = {};
  RunAudio([&] {
    // With every flag at 0 before the opener, each 1 found afterwards was set by that opener.
    ClearPaths();
    c.open();
    routing = AudioHwAmpReg(4);
    flags[0] = IsVoicePathOn;
    flags[1] = IsAmrPathOn;
    flags[2] = IsStereoPathOn;
    flags[3] = IsPolyPathOn;
  });
  EXPECT_EQ(c.routing, routing);
  EXPECT_EQ(c.voice, flags[0]);
  EXPECT_EQ(c.amr, flags[1]);
  EXPECT_EQ(c.stereo, flags[2]);
  EXPECT_EQ(c.poly, flags[3]);
}

// The loudspeaker routes as 0x81 for every kind of path. The headset is 0x82 for a call but 0x85
// for AMR, stereo, poly and tones, and the ringtone on both outputs is 0x86. Receiver, Bluetooth
// and an unknown output leave 0, no amplifier input. An AMR opener sets the voice flag along with
// its own, and the tone openers set no flag at all. The generator at the end names the tests after
// the cases, so names must be unique and purely alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Openers, HaudOpener,
    ::testing::Values(
        OpenerCase{"CallReceiver", [] { Haud_Access_SetCallPath(0); }, 0, 1, 0, 0, 0},
        OpenerCase{"CallHeadset", [] { Haud_Access_SetCallPath(1); }, 0x82, 1, 0, 0, 0},
        OpenerCase{"CallLoudspeaker", [] { Haud_Access_SetCallPath(2); }, 0x81, 1, 0, 0, 0},
        OpenerCase{"AmrReceiver", [] { Haud_Access_SetAMRPath(0); }, 0, 1, 1, 0, 0},
        OpenerCase{"AmrHeadset", [] { Haud_Access_SetAMRPath(1); }, 0x85, 1, 1, 0, 0},
        OpenerCase{"AmrLoudspeaker", [] { Haud_Access_SetAMRPath(2); }, 0x81, 1, 1, 0, 0},
        OpenerCase{"AmrBluetooth", [] { Haud_Access_SetAMRPath(3); }, 0, 1, 1, 0, 0},
        OpenerCase{"AmrUnknownOutput", [] { Haud_Access_SetAMRPath(7); }, 0, 1, 1, 0, 0},
        OpenerCase{"StereoHeadset", [] { Haud_Access_SetStereoDACPath_Normal(1); }, 0x85, 0, 0, 1,
                   0},
        OpenerCase{"StereoLoudspeaker", [] { Haud_Access_SetStereoDACPath_Normal(2); }, 0x81, 0, 0,
                   1, 0},
        OpenerCase{"StereoReceiver", [] { Haud_Access_SetStereoDACPath_Normal(0); }, 0, 0, 0, 1, 0},
        OpenerCase{"RingtoneBoth", [] { Haud_Access_SetStereoDACPath_Ringtone(); }, 0x86, 0, 0, 1,
                   0},
        OpenerCase{"PolyHeadset", [] { Haud_Access_SetPolyPath(1); }, 0x85, 0, 0, 0, 1},
        OpenerCase{"PolyLoudspeaker", [] { Haud_Access_SetPolyPath(2); }, 0x81, 0, 0, 0, 1},
        OpenerCase{"DtmfHeadset", [] { Haud_Access_SetDTMFPath(1, 0); }, 0x85, 0, 0, 0, 0},
        OpenerCase{"DtmfLoudspeaker", [] { Haud_Access_SetDTMFPath(2, 1); }, 0x81, 0, 0, 0, 0}),
    [](const ::testing::TestParamInfo<OpenerCase>& info) { return std::string(info.param.name); });

TEST(HaudAccess, HeadsetCallDrivesTheRightDriverWithTheHeadsetMicrophoneGain) {
  std::vector<std::string> headset, receiver;
  // Counts the ticks from the last recorded call, entry AudioHwMark() - 1, to the opener's return.
  // It must be taken before anything else is recorded, or it would measure from a later call.
  UInt32 settle = 0;
  RunAudio([&] {
    ClearPaths();
    size_t mark = AudioHwMark();
    Haud_Access_SetCallPath(1);
    headset = AudioHwCalls(mark);
    // The amplifier settles 15 ms (ticks) before the call path returns.
    settle = UInt32(KnGetTicks()) - AudioHwTickAt(AudioHwMark() - 1);
    // The second path is opened without closing the first; the new mark keeps the headset's calls
    // out of the receiver's trace.
    mark = AudioHwMark();
    Haud_Access_SetCallPath(0);
    receiver = AudioHwCalls(mark);
  });
  EXPECT_TRUE(Has(headset, "AUDIO_SetMicrophoneGain(7)"));  // head_mic_gain
  EXPECT_TRUE(Has(headset, "AUDIO_ASIC_SetAudioMode(1)"));
  EXPECT_TRUE(Has(headset, "AUDIO_DRV_SelectMIC(1)"));
  EXPECT_TRUE(Has(headset, "AUDIO_DRV_PowerUpRightSpk()"));
  EXPECT_FALSE(Has(headset, "AUDIO_DRV_PowerUpLeftSpk()"));
  // The routing write is the last call of the opener, so the 15 ticks checked next are counted
  // from it.
  EXPECT_EQ(Amp(4, 0x82), headset.back());
  EXPECT_EQ(15u, settle);
  // The receiver uses the left driver only.
  EXPECT_TRUE(Has(receiver, "AUDIO_DRV_PowerUpLeftSpk()"));
  EXPECT_TRUE(Has(receiver, "AUDIO_DRV_PowerDownRightSpk()"));
  // Checks for absence matter here: the receiver must not power up the right driver that the
  // headset call has just used.
  EXPECT_FALSE(Has(receiver, "AUDIO_DRV_PowerUpRightSpk()"));
}

// A key tone on the output an AMR playback already drives only switches the
// tone generator's speaker and the amplifier; on another output it opens
// its own path.
TEST(HaudAccess, ToneOnTheOutputOfARunningAmrPathOnlySwitchesTheToneGenerator) {
  std::vector<std::string> shortForm, fullForm;
  RunAudio([&] {
    ClearPaths();
    Haud_Access_SetAMRPath(2);
    // The test writes the current output into the path record itself, since the tone opener's
    // choice between short and full form depends on it.
    Gb_AudioPathInfo.Gv_CurrentAudioPath_Out = HAUDIO_OUTPUT_LOUDSPK;
    size_t mark = AudioHwMark();
    Haud_Access_SetDTMFPath(2, 0);
    shortForm = AudioHwCalls(mark);
    // Only the record changes. The AMR flag stays set and the next call has the same arguments as
    // before, so the different result comes from the output alone.
    Gb_AudioPathInfo.Gv_CurrentAudioPath_Out = HAUDIO_OUTPUT_HEADSET;
    mark = AudioHwMark();
    Haud_Access_SetDTMFPath(2, 0);
    fullForm = AudioHwCalls(mark);
  });
  // Compared as a whole: the short form is exactly these three calls, so any step that opens a
  // path again would fail here.
  EXPECT_EQ(
      (std::vector<std::string>{"VOLUMECTRL_MuteRx()", "AUDIO_ASIC_SetSpeakerOn(0)", Amp(4, 0x81)}),
      shortForm);
  // The full form first turns the amplifier off, moves to the right driver and only then writes
  // the routing 0x81, so the amplifier input is connected at the end of the sequence.
  EXPECT_TRUE(audiotest::InOrder(
      fullForm, Cat({AmpOff(),
                     {"AUDIO_DRV_SelectRightSpkOutput(0)", "AUDIO_DRV_PowerDownLeftSpk()",
                      "AUDIO_DRV_PowerUpRightSpk()", DspWrite(0xE7AF, 0x81),
                      "AUDIO_DRV_MuteRightSpk(0)", "AUDIO_ASIC_SetAudioMode(7)", Amp(4, 0x81)}})));
}

// Each path is opened twice without a close. The first open finds its flag at 0 and sends the
// one-time commands; the second finds it at 1 and must leave them out.
TEST(HaudAccess, PolyAndStereoSendTheirOneTimeCommandsOnlyWhenTheirPathWasClosed) {
  std::vector<std::string> poly, stereo;
  RunAudio([&] {
    ClearPaths();
    size_t mark = AudioHwMark();
    Haud_Access_SetPolyPath(2);
    Haud_Access_SetPolyPath(2);
    poly = AudioHwCalls(mark);
    // The flags are not cleared here, so the stereo path is opened while the poly flag is still 1;
    // stereo must go by its own flag.
    mark = AudioHwMark();
    Haud_Access_SetStereoDACPath_Normal(2);
    Haud_Access_SetStereoDACPath_Normal(2);
    stereo = AudioHwCalls(mark);
  });
  // Counted over both opens: two would mean that the second open ignored the flag, none that the
  // first never sent the command.
  EXPECT_EQ(1u, audiotest::Count(poly, Dsp(113, 2, 0, 0)));
  EXPECT_TRUE(audiotest::InOrder(
      poly, {Dsp(82, 0xE7B0, 0x1C07, 0x1C05), Dsp(113, 2, 0, 0), Dsp(82, 0xE7B0, 2, 0)}));
  EXPECT_TRUE(audiotest::InOrder(stereo, {Dsp(82, 0xE7D0, 3, 1), Dsp(82, 0xE7D0, 2, 0)}));
  EXPECT_EQ(1u, audiotest::Count(stereo, Dsp(82, 0xE7D0, 3, 1)));
}

// The DAC channels of stereo content on the headset: WAVE by its own channel
// count (mono counting as 0), other content by the decoder's.
struct ChannelCase {
  const char* name;
  UInt8 type;
  // In each case the two counts disagree, so the result shows which one was used. MonoWave has 1
  // and 2 and expects channel 1, taken from the WAVE count; StereoMp3 has the same pair and
  // expects 2, taken from the decoder.
  UInt32 wavChannels, decoderChannels;
  const char* expected;
};

class HaudStereoChannels : public ::testing::TestWithParam<ChannelCase> {};

TEST_P(HaudStereoChannels, HeadsetDacChannelsFollowTheContent) {
  const ChannelCase c = GetParam();
  std::vector<std::string> lr;
  RunAudio([&] {
    ClearPaths();
    // The content type and both counts have to be in place before the opener runs, as it picks the
    // channels while opening.
    Curr_AudioPathInfo.Gv_AudioPathType_Now = HAUD_Path_Type(c.type);
    hWav_Channel_info = c.wavChannels;
    Global_ch_info = c.decoderChannels;
    const size_t mark = AudioHwMark();
    Haud_Access_SetStereoDACPath_Normal(1);
    lr = AudioHwCallsStarting("AUDIO_DRV_SetAudioLRChannel", mark);
  });
  // Equality with a list of one entry also checks that the channels are set exactly once per open.
  EXPECT_EQ((std::vector<std::string>{c.expected}), lr);
}

INSTANTIATE_TEST_SUITE_P(
    Content, HaudStereoChannels,
    ::testing::Values(
        ChannelCase{"MonoWave", HAUDIO_TYPE_WAVE, 1, 2, "AUDIO_DRV_SetAudioLRChannel(1, 1)"},
        ChannelCase{"StereoWave", HAUDIO_TYPE_WAVE, 2, 1, "AUDIO_DRV_SetAudioLRChannel(2, 2)"},
        ChannelCase{"StereoMp3", HAUDIO_TYPE_MP3, 1, 2, "AUDIO_DRV_SetAudioLRChannel(2, 2)"},
        ChannelCase{"MonoMp3", HAUDIO_TYPE_MP3, 2, 1, "AUDIO_DRV_SetAudioLRChannel(1, 1)"}),
    [](const ::testing::TestParamInfo<ChannelCase>& info) { return std::string(info.param.name); });

// The tone close goes by the flags of the other paths. The test sets those flags by hand without
// opening anything, so each trace shows the close alone.
TEST(HaudAccess, DtmfCloseKeepsWhatAnotherOpenPathNeeds) {
  std::vector<std::string> stereoOpen, voiceOpen, nothingOpen;
  RunAudio([&] {
    ClearPaths();
    IsStereoPathOn = 1;
    size_t mark = AudioHwMark();
    Haud_Access_CloseDTMFPath();
    stereoOpen = AudioHwCalls(mark);
    // Drops the stereo flag, so that the voice flag is the only one set in the second case.
    ClearPaths();
    IsVoicePathOn = 1;
    mark = AudioHwMark();
    Haud_Access_CloseDTMFPath();
    voiceOpen = AudioHwCalls(mark);
    ClearPaths();
    mark = AudioHwMark();
    Haud_Access_CloseDTMFPath();
    nothingOpen = AudioHwCalls(mark);
  });
  // With stereo open the amplifier and the output routing are left alone, and only the downlink,
  // the DSP audio and the tone speaker go off.
  EXPECT_EQ((std::vector<std::string>{"AUDIO_DRV_Set_DL_OnOff(0)", "DSPCMD_AudioEnable(0)",
                                      "AUDIO_ASIC_SetSpeakerOff(0)"}),
            stereoOpen);
  // A call still needs the downlink and the DSP audio, so only the tone generator's speaker goes
  // off.
  EXPECT_EQ((std::vector<std::string>{"AUDIO_ASIC_SetSpeakerOff(0)"}), voiceOpen);
  // With no other path open the amplifier, the tone, the routing and the DSP audio are all shut
  // down.
  EXPECT_TRUE(audiotest::InOrder(
      nothingOpen,
      Cat({AmpOff(),
           {"AUDIO_ASIC_StopPlaytone()", DspWrite(0xE7AF, 0x8000), "AUDIO_DRV_Set_DL_OnOff(0)",
            "DSPCMD_AudioEnable(0)", DspWrite(0xE7A9, 0xBFC0), DspWrite(0xE7A9, 0x3F40),
            "AUDIO_ASIC_SetSpeakerOff(0)"}})));
}

TEST(HaudAccess, RecordingMicrophoneByOutputAndNothingForOthers) {
  std::vector<std::string> headset, receiver;
  RunAudio([&] {
    ClearPaths();
    size_t mark = AudioHwMark();
    Haud_Access_SetAMRRecordingPath(1);
    headset = AudioHwCalls(mark);
    // The receiver request comes while the headset recording path is still set up, and must
    // neither change nor close it.
    mark = AudioHwMark();
    Haud_Access_SetAMRRecordingPath(0);
    receiver = AudioHwCalls(mark);
  });
  EXPECT_TRUE(audiotest::InOrder(
      headset, {"DSPCMD_AudioEnable(0)", "DSPCMD_AudioEnable(1)", "AUDIO_DRV_SelectMIC(1)",
                "VOLUMECTRL_UnMuteTx()", "VOLUMECTRL_SetDigitalTxGain(64)",
                "AUDIO_DRV_ConnectMicrophoneUplink(1)", "AUDIO_ASIC_SetMicrophoneOn(2)",
                "MICROPHONE_UnMute()", "AUDIO_SetMicrophoneGain(7)"}));
  // For output 0 the function makes no hardware call at all, not even the DSP restart that begins
  // the headset sequence.
  EXPECT_TRUE(receiver.empty());
}

// ---- The melody callback ------------------------------------------------------------------------

constexpr MMHANDLE kSession = 2;

// Puts the glue in the state of a playing melody: the format is current, and its slots in the two
// lists hold session kSession and player 9. The callback is accepted only for that session.
// ClearPaths has to run first because it wipes the record that receives the type, and a test sets
// its path flags after this call for the same reason.
void MelodyState(UInt8 oemFormat, UInt8 type) {
  ClearPaths();
  Gv_CurentOemAudioFormat = oemFormat;
  AudiohandleList[oemFormat] = kSession;
  hPlayerList[oemFormat] = 9;
  Curr_AudioPathInfo.Gv_AudioPathType_Now = HAUD_Path_Type(type);
  flag_for_stop = 0;
}

TEST(HaudMelodyCallback, StopOfWaveClosesTheStereoPathAndLeavesThePolyPathAlone) {
  std::vector<std::string> calls;
  RunAudio([&] {
    MelodyState(OEMAUDIO_FORMAT_WAVE, HAUDIO_TYPE_WAVE);
    IsStereoPathOn = 1;
    // The poly flag is set too, so that closing the wrong path, or both, would show.
    IsPolyPathOn = 1;
    HAUD_CallbackMelody(kSession + 1, AUDIO_CBMSG_STOP, 0, 0);  // another session: ignored
    EXPECT_EQ(0, flag_for_stop);
    // Taken after the ignored message, so the trace belongs to the accepted stop alone.
    const size_t mark = AudioHwMark();
    HAUD_CallbackMelody(kSession, AUDIO_CBMSG_STOP, 0, 0);
    calls = AudioHwCalls(mark);
    EXPECT_EQ(0, IsStereoPathOn);
    EXPECT_EQ(1, IsPolyPathOn);
    EXPECT_EQ(1, flag_for_stop);
  });
  EXPECT_TRUE(audiotest::InOrder(calls, Cat({AmpOff(), {Dsp(82, 0xE7D0, 1, 0), Analog(0x3F)}})));
  EXPECT_FALSE(Has(calls, Dsp(82, 0xE7B0, 1, 0)));  // the poly path's close
  // Haud_Access_CloseStereoDACPath mutes the right speaker straight after the amplifier; the
  // callback's own close of the stereo path must not contain that call.
  EXPECT_FALSE(Has(calls, "AUDIO_DRV_MuteRightSpk(3)"));
}

TEST(HaudMelodyCallback, FinishOfAMidiMelodyClosesThePolyPathAndTellsThePlayer) {
  std::vector<std::string> calls;
  RunAudio([&] {
    // Installed before the callback runs, since otherwise the player's notice would not be in the
    // trace compared below.
    haudtest::InstallRecordingAdaptation();  // the player's notice reaches the trace
    MelodyState(OEMAUDIO_FORMAT_MIDI, HAUDIO_TYPE_MIDI);
    IsPolyPathOn = 1;
    const size_t mark = AudioHwMark();
    HAUD_CallbackMelody(kSession, AUDIO_CBMSG_FINISH, 0, 0);
    // The notice is delivered by another task, which needs this sleep to get its turn; reading the
    // trace at once would miss it.
    KnSleep(1);  // the stop notice reaches the media-audio task
    calls = AudioHwCalls(mark);
    EXPECT_EQ(0, IsPolyPathOn);
    EXPECT_EQ(1, flag_for_stop);
  });
  // The poly path is closed before the player is told. The player number 9 is the one MelodyState
  // put in the list.
  EXPECT_TRUE(audiotest::InOrder(calls, {Dsp(82, 0xE7B0, 1, 0), Dsp(82, 0xE7B1, 0x8080, 0x8080),
                                         Dsp(82, 0xE7B1, 0x8080, 0), "ZozeCB(player 9, code 1)"}));
}

TEST(HaudMelodyCallback, AmrStagingStartsPastTheMagicAndFillsWholeFrames) {
  UInt8 dest[64];
  UInt32 afterStart = 99, afterFill = 0;
  RunAudio([&] {
    MelodyState(OEMAUDIO_FORMAT_AMR, HAUDIO_TYPE_AMR);
    HaudMelodyStaging& s = gHaudMelodyStaging;
    s.format = HAUD_STAGING_FORMAT_AMR;
    const UInt8 magic[6] = {'#', '!', 'A', 'M', 'R', '\n'};
    std::memcpy(s.data, magic, 6);
    // Fills the whole first frame with 0x11; its first byte is then replaced by the header, so the
    // order of these two writes matters.
    std::memset(s.data + 6, 0x11, 32);
    // In the header byte, bits 3 to 6 are the mode and bit 2 is the quality bit: 0x3C >> 3 is 7
    // and 0x3C & 4 is set. Likewise 0x04 is mode 0 with the quality bit set.
    s.data[6] = 0x3C;  // mode 7: 32 bytes
    std::memset(s.data + 38, 0x22, 13);
    s.data[38] = 0x04;  // mode 0: 13 bytes
    // 6 bytes of magic, 32 of the first frame and 13 of the second: 6 + 32 + 13 = 51.
    s.length = 51;
    HAUD_CallbackMelody(kSession, AUDIO_CBMSG_START, 0, 0);
    afterStart = s.index;
    // A filler that occurs nowhere in the staged data, so the first byte the callback did not
    // write can be recognised.
    std::memset(dest, 0xEE, sizeof dest);
    HAUD_CallbackMelody(kSession, AUDIO_CBMSG_FILL, reinterpret_cast<uintptr_t>(dest), 40);
    afterFill = s.index;
  });
  EXPECT_EQ(6u, afterStart);
  // The index moves from 6 by 32 and then 13 to 51, the full length. The 45 bytes delivered exceed
  // the 40 asked for, because frames are copied whole; the destination must have room for that.
  EXPECT_EQ(51u, afterFill);  // two frames of 20 asked bytes each: both frames
  EXPECT_EQ(0x3C, dest[0]);
  EXPECT_EQ(0x11, dest[31]);
  EXPECT_EQ(0x04, dest[32]);
  EXPECT_EQ(0x22, dest[44]);
  // The second frame ends at dest[44], so this is the first byte past the data and must still hold
  // the filler.
  EXPECT_EQ(0xEE, dest[45]);
}

TEST(HaudMelodyCallback, PcmStagingCopiesSixteenBytesPerStepAndABadAmrFrameEndsTheStaging) {
  UInt8 dest[64];
  UInt32 pcmIndex = 0, badIndex = 0;
  RunAudio([&] {
    MelodyState(OEMAUDIO_FORMAT_PCM_16B_MONO_8K, HAUDIO_TYPE_PCM);
    HaudMelodyStaging& s = gHaudMelodyStaging;
    s.format = HAUD_STAGING_FORMAT_PCM;
    // Each byte holds its own offset, so a copied byte tells where in the staging it came from.
    for (UInt32 i = 0; i < 100; ++i) s.data[i] = UInt8(i);
    s.length = 100;
    HAUD_CallbackMelody(kSession, AUDIO_CBMSG_START, 0, 0);
    // For PCM the last argument counts steps, not bytes: 2 steps of 16 bytes move the index from 0
    // to 32.
    HAUD_CallbackMelody(kSession, AUDIO_CBMSG_FILL, reinterpret_cast<uintptr_t>(dest), 2);
    pcmIndex = s.index;
    // A frame header without its quality bit cannot be framed.
    s.format = HAUD_STAGING_FORMAT_AMR;
    s.data[6] = 0x38;
    // Sets the read position by hand to where an AMR start would leave it, so the next fill meets
    // the header 0x38. That is mode 7 again, but 0x38 & 4 is 0.
    s.index = 6;
    HAUD_CallbackMelody(kSession, AUDIO_CBMSG_FILL, reinterpret_cast<uintptr_t>(dest), 20);
    badIndex = s.index;
  });
  EXPECT_EQ(32u, pcmIndex);
  EXPECT_EQ(31, dest[31]);
  // The index jumps to the length, 100, so nothing is left to deliver and later fills do not meet
  // the same bad header again.
  EXPECT_EQ(100u, badIndex);
}

}  // namespace haud_access_test
