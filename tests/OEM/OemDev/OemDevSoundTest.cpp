// Tests of the board sound driver: the routing of a channel by its kind, the
// asked path, the accessories and the call state; the requests it posts to
// the audio task with their converted values; the mute and volume of active
// and other channels; the phrase channels; create and delete; the accessory
// indications with the silent-profile rule; and one routing carried out by
// the audio task on the audio hardware model.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "AudioTestSupport.h"
#include "Capture.h"
#include "EventMgr.h"
#include "Harness.h"
#include "NvMgr.h"
#include "OemBluetooth.h"
#include "OemDevSound.h"
#include "PlatformTask.h"
#include "audio/AudioHw.h"
#include "audio/AudioKit.h"
#include "haud_api.h"
#include "haud_gain.h"
#include "mediaport/MediaPort.h"

namespace oem_dev_sound_test {

// A Bluetooth port whose headset has its voice link up.
INT32 ScoUp() { return 1; }
// Value-initialising ops leaves every member but the link-state hook empty. kScoUp is installed by
// address, so the table lives at namespace scope rather than inside a test.
OemBluetoothPortOps MakeScoUp() {
  OemBluetoothPortOps ops{};
  ops.OemBluetoothAgGetSCOState = ScoUp;
  return ops;
}
const OemBluetoothPortOps kScoUp = MakeScoUp();

// The multimedia adaptation's player services, recorded in the audio
// model's trace.
OemSndAvPlayerPort MakeRecordingAvPort() {
  // Both recording hooks write the player handle into the trace, so a test that opens a channel
  // with player 2 can look for "OemAvOutputMute(2)" and place it among the hardware calls. The
  // captureless lambdas convert to plain function pointers.
  OemSndAvPlayerPort port{};
  port.isPaused = [](INT32) { return BOOL(FALSE); };
  port.outputMute = [](INT32 h) {
    AudioHwRecord("OemAvOutputMute(%d)", h);
    return BOOL(TRUE);
  };
  port.outputUnMute = [](INT32 h) {
    AudioHwRecord("OemAvOutputUnMute(%d)", h);
    return BOOL(TRUE);
  };
  return port;
}
const OemSndAvPlayerPort kRecordingAvPort = MakeRecordingAvPort();

using audiotest::RunAudio;
using Strings = std::vector<std::string>;

// Must run inside RunAudio before any other sound call of a test. The event manager is created
// before the sound driver. The debug level and the two case masks are opened because Requests and
// Logged learn what the driver did only from its captured debug lines.
void Boot() {
  StartTestMainTask();
  TASK_ASSERT(ASSERT_TRUE(EmDispatch(DLL_CREATE, 0, 0, nullptr)));
  _SysSetDebugLevel(SYS_DEBUG_LEVEL_MIDDLE);
  gSysDebugConfig.diagnoseInfo[MID_SOUND].debugCases = 0xFFFF;
  gSysDebugConfig.diagnoseInfo[SND_ACCESSORY_CODE].debugCases = 0xFFFF;
  TASK_ASSERT(ASSERT_TRUE(SndDispatch(DLL_CREATE, 0, 0, nullptr)));
}

// The default volumes differ, left 48 and right 49, so an expected request shows which side a
// value was taken from: a request ending in "48 48" has its right value filled from the left one.
// Only the silent-profile test passes a player handle.
SndInputParam Input(SndPathType type, SndOutDevPath path = SND_OUT_DEFAULT, int left = 48,
                    int right = 49, INT32 player = -1) {
  SndInputParam p{};
  p.type = type;
  p.volume = SndVolume{left, right, 0};
  p.sndOutDevPath = path;
  p.hAvPlayer = player;
  return p;
}

// Gives the current number of captured lines, which is also the index of the next one. Take it
// just before the step under test and hand it to Requests or Logged, so that lines from booting
// and creating are left out.
size_t Mark() { return capture::DebugLines().size(); }

// The requests posted since `from`, each as "[x]code type in out inMute
// outMute right left" ("x": the extended builder).
Strings Requests(size_t from = 0) {
  Strings out;
  const std::vector<capture::DebugLine> lines = capture::DebugLines();
  for (size_t i = from; i < lines.size(); ++i) {
    const std::string& m = lines[i].message;
    int v[8];
    const char* ex = "";
    // A line counts only if all eight numbers are read. A line of the extended builder stops
    // matching at "Ex", before the first number, and so falls through to the second pattern; a
    // line that fits neither is skipped. The log prints the right volume before the left, so "2 8
    // 0 1 1 0 20 16" means right 20 and left 16.
    if (std::sscanf(m.c_str(),
                    "[AUDIO] OemHauOrganMsgToAudio - Msg:%d  Type:%d IN %d OUT %d IMu:%d OMu:%d  "
                    "R:%d L:%d",
                    &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7]) != 8) {
      if (std::sscanf(m.c_str(),
                      "[AUDIO] OemHauOrganMsgToAudioEx - Msg:%d  PathType %d IN %d OUT %d IMu:%d "
                      "OMu:%d  R:%d L:%d",
                      &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7]) != 8)
        continue;
      ex = "x";
    }
    char text[96];
    std::snprintf(text, sizeof text, "%s%d %d %d %d %d %d %d %d", ex, v[0], v[1], v[2], v[3], v[4],
                  v[5], v[6], v[7]);
    out.push_back(text);
  }
  return out;
}

// A plain substring search. With the default start it looks through everything captured so far, so
// pass a mark when an earlier step could have logged the same text.
bool Logged(const std::string& text, size_t from = 0) {
  const std::vector<capture::DebugLine> lines = capture::DebugLines();
  for (size_t i = from; i < lines.size(); ++i)
    if (lines[i].message.find(text) != std::string::npos) return true;
  return false;
}

// Back to a fresh device with the given accessories and call state.
struct Setting {
  // The defaults mean nothing plugged in and no call sound. With() fills this struct by position,
  // so a change of the field order here has to be made there too.
  BOOL hfk = FALSE, earPhone = FALSE, ep35 = FALSE, lineOut = FALSE, tty = FALSE;
  UINT32 callSound = SSM_SNDSTATE_NONE;
};
// The accessory flags and the call state are written after SndInitDevice, so the test's values are
// the ones that stand when a channel is created. It does not reset the volume class or the
// factory-test switches; the tests that use those set them on their own.
void Fresh(const Setting& s) {
  SndInitDevice();
  bSpeakerMode = FALSE;
  // Filled by position, and the order differs from that of Setting: the two earphone flags come
  // first and hfk third. The fourth flag has no counterpart in Setting and stays FALSE.
  gSndGlobalInfo.curExtDev = SndExtDevInfo{s.earPhone, s.ep35, s.hfk, FALSE, s.tty, s.lineOut};
  MediaPortSetSoundState(SSM_SNDPRIO_CALL, s.callSound);
}

// Only these two kinds are opened first and routed in a second step. Other kinds,
// SND_TYPE_VIDEOCALL_G723 among them, are not counted here and would get their path directly at
// creation.
bool IsCallKind(SndPathType t) {
  return t == SND_TYPE_VOICECALL_AMR || t == SND_TYPE_VIDEOCALL_AMR;
}

// One row of the routing table test: what is asked for and plugged in, then the devices that must
// be chosen. A row that expects a failure is recognised by its output alone.
struct RouteCase {
  const char* name;
  SndPathType type;
  SndOutDevPath path;
  Setting setting;
  SndInDevType in;
  SndOutDevType out;  // SND_OUTPUT_NONE with in NONE: the create fails
};

// The name becomes part of the gtest test name, so each row needs its own, made of letters, digits
// and underscores.
std::string RouteName(const testing::TestParamInfo<RouteCase>& info) { return info.param.name; }

class OemDevSoundRoute : public testing::TestWithParam<RouteCase> {};

// Five BOOLs in a row are easy to mix up, and the compiler will not notice: the order is hfk,
// earPhone, ep35, lineOut, tty. With(FALSE, FALSE, TRUE, FALSE, FALSE) therefore plugs in only the
// ep35 earphone.
Setting With(BOOL hfk, BOOL ear, BOOL ep35, BOOL line, BOOL tty, UINT32 call = SSM_SNDSTATE_NONE) {
  return Setting{hfk, ear, ep35, line, tty, call};
}
const Setting kNothing{};
const Setting kEarphone = With(FALSE, TRUE, FALSE, FALSE, FALSE);

// Everything to be compared is copied into locals outside the lambda, since the driver's globals
// are read while the test runs on the task and the checks on a successful routing follow after
// RunAudio returns.
TEST_P(OemDevSoundRoute, TheTableGivesTheFirstAllowedDevices) {
  const RouteCase& c = GetParam();
  HSndChannel h = SND_INVALID_CHANNEL;
  SndInDevType in = SND_INPUT_NONE;
  SndOutDevType out = SND_OUTPUT_NONE;
  HSndChannel stored = SND_INVALID_CHANNEL;
  RunAudio([&] {
    Boot();
    Fresh(c.setting);
    // A call is opened first and routed when its path is asked for.
    h = SndCreateChannel(Input(c.type, IsCallKind(c.type) ? SND_OUT_DEFAULT : c.path));
    // Done for a call even when the row asks for SND_OUT_DEFAULT, so every call row checks the
    // result of SndSetDevPathEx and not that of the creation.
    if (h != SND_INVALID_CHANNEL && IsCallKind(c.type)) SndSetDevPathEx(h, c.path);
    in = gSndGlobalInfo.curInDev;
    out = gSndGlobalInfo.curOutDev;
    if (h != SND_INVALID_CHANNEL) {
      // stored receives the handle only if the lookup succeeds and the channel's own two devices
      // equal the global ones. Otherwise it keeps SND_INVALID_CHANNEL and the last comparison of
      // the test fails.
      SndChannel ch{};
      if (__SndGetChannelInfo(h, &ch) && ch.outDevType == out && ch.inDevType == in)
        stored = ch.hSndChannel;
    }
    if (h == SND_INVALID_CHANNEL) {
      EXPECT_EQ(-1, __SndGetActiveChannel());  // removed again
      EXPECT_TRUE(Logged("OemSndCreateChannel: Create Fail.."));
    }
  });
  // A failing row has to leave here, because the checks below require a valid handle.
  if (c.out == SND_OUTPUT_NONE) {
    EXPECT_EQ(SND_INVALID_CHANNEL, h);
    return;
  }
  ASSERT_NE(SND_INVALID_CHANNEL, h);
  EXPECT_EQ(c.in, in);
  EXPECT_EQ(c.out, out);
  EXPECT_EQ(h, stored);  // the routing is written back into the channel
}

// Several rows work as pairs. MP3 has no entry for the receiver but WAVE has one; with an earphone
// a voice call keeps the phone microphone while a video call takes the earphone's. For DTMF a
// playing call sound moves the output from the speaker to the receiver, and the ep35 earphone,
// enough without a call sound, no longer counts with one.
INSTANTIATE_TEST_SUITE_P(
    Cases, OemDevSoundRoute,
    testing::Values(
        RouteCase{"Mp3Earphone", SND_TYPE_MP3, SND_OUT_DEFAULT, kEarphone, SND_INPUT_NONE,
                  SND_OUTPUT_EARPHONE},
        RouteCase{"Mp3PhoneAndHfkWithEarphone", SND_TYPE_MP3, SndOutDevPath(17), kEarphone,
                  SND_INPUT_NONE, SND_OUTPUT_BOTH_SPK_EAR},
        RouteCase{"Mp3Nothing", SND_TYPE_MP3, SND_OUT_DEFAULT, kNothing, SND_INPUT_NONE,
                  SND_OUTPUT_SPEAKER},
        RouteCase{"Mp3LineOut", SND_TYPE_MP3, SND_OUT_DEFAULT,
                  With(FALSE, FALSE, FALSE, TRUE, FALSE), SND_INPUT_NONE, SND_OUTPUT_LINEOUT},
        RouteCase{"MidiHfkFirst", SND_TYPE_MIDI, SND_OUT_HFK, With(TRUE, TRUE, FALSE, FALSE, FALSE),
                  SND_INPUT_NONE, SND_OUTPUT_HFK},
        RouteCase{"Mp3ReceiverHasNoEntry", SND_TYPE_MP3, SND_OUT_RECEIVER, kNothing, SND_INPUT_NONE,
                  SND_OUTPUT_NONE},
        RouteCase{"WaveReceiver", SND_TYPE_WAVE, SND_OUT_RECEIVER, kEarphone, SND_INPUT_NONE,
                  SND_OUTPUT_RECEIVER},
        RouteCase{"PcmHasNoRow", SND_TYPE_PCM, SND_OUT_DEFAULT, kNothing, SND_INPUT_NONE,
                  SND_OUTPUT_NONE},
        RouteCase{"VoiceCallReceiver", SND_TYPE_VOICECALL_AMR, SND_OUT_DEFAULT, kNothing,
                  SND_INPUT_PHONE_MIC, SND_OUTPUT_RECEIVER},
        RouteCase{"VoiceCallSpeaker", SND_TYPE_VOICECALL_AMR, SND_OUT_SPEAKER, kEarphone,
                  SND_INPUT_PHONE_MIC, SND_OUTPUT_SPEAKER},
        RouteCase{"VoiceCallEarphone", SND_TYPE_VOICECALL_AMR, SND_OUT_DEFAULT, kEarphone,
                  SND_INPUT_PHONE_MIC, SND_OUTPUT_EARPHONE},
        RouteCase{"VideoCallEarphone", SND_TYPE_VIDEOCALL_AMR, SND_OUT_DEFAULT, kEarphone,
                  SND_INPUT_EARPHONE_MIC, SND_OUTPUT_EARPHONE},
        RouteCase{"VoiceCallNeverTty", SND_TYPE_VOICECALL_AMR, SND_OUT_DEFAULT,
                  With(FALSE, FALSE, FALSE, FALSE, TRUE), SND_INPUT_PHONE_MIC, SND_OUTPUT_RECEIVER},
        RouteCase{"DtmfNoCallSound", SND_TYPE_DTMF, SND_OUT_DEFAULT, kNothing, SND_INPUT_PHONE_MIC,
                  SND_OUTPUT_SPEAKER},
        RouteCase{"DtmfDuringTheCallSound", SND_TYPE_DTMF, SND_OUT_DEFAULT,
                  With(FALSE, FALSE, FALSE, FALSE, FALSE, SSM_SNDSTATE_PLAYING),
                  SND_INPUT_PHONE_MIC, SND_OUTPUT_RECEIVER},
        RouteCase{"DtmfThreeAndAHalfMillimetreEarphone", SND_TYPE_DTMF, SND_OUT_DEFAULT,
                  With(FALSE, FALSE, TRUE, FALSE, FALSE), SND_INPUT_EARPHONE_MIC,
                  SND_OUTPUT_EARPHONE},
        RouteCase{"DtmfCallSoundNeedsTheFourPoleEarphone", SND_TYPE_DTMF, SND_OUT_DEFAULT,
                  With(FALSE, FALSE, TRUE, FALSE, FALSE, SSM_SNDSTATE_PLAYING), SND_INPUT_PHONE_MIC,
                  SND_OUTPUT_RECEIVER},
        RouteCase{"RecordingOnTheSpeakerPath", SND_TYPE_RECORD_AMR, SND_OUT_SPEAKER, kEarphone,
                  SND_INPUT_PHONE_MIC, SND_OUTPUT_SPEAKER}),
    RouteName);

// The left volume is converted and the right one is not. Of the five left values, 20 and 31 arrive
// as 16, while 21, 32 and 0 pass unchanged; the right value stays 20 throughout.
TEST(OemDevSound, RequestsCarryTheConvertedKindOutputAndLeftVolume) {
  Strings requests;
  RunAudio([&] {
    Boot();
    Fresh(kNothing);
    const HSndChannel h = SndCreateChannel(Input(SND_TYPE_MP3));
    const size_t mark = Mark();
    for (int v : {20, 21, 32, 0, 31}) SndSetVolume(h, SndVolume{v, 20, 0});
    // The builders' own conversions.
    OemHauOrganMsgToAudio(OEMHaud_SetMuteReq, SND_TYPE_FMRADIO, SND_INPUT_TTY_MIC,
                          SND_OUTPUT_LINEOUT, TRUE, FALSE, 0, 0, 0);
    // Expected as "1 18 1024 5 0 1 0 0": this time kind, input and output each have a value other
    // than 0, and only the output mute is set.
    OemHauOrganMsgToAudio(OEMHaud_SetMuteReq, SND_TYPE_VIDEOCALL_G723, SND_INPUT_HFK_MIC,
                          SND_OUTPUT_SOUNDMATE, FALSE, TRUE, 0, 0, 0);
    OemHauOrganMsgToAudio(OEMHaud_SetMuteReq, SND_TYPE_VOIP_AMR, SND_INPUT_NONE, SND_OUTPUT_TTY,
                          FALSE, FALSE, 0, 0, 0);
    requests = Requests(mark);
  });
  EXPECT_EQ(
      (Strings{"2 8 0 1 1 0 20 16", "2 8 0 1 1 0 20 21", "2 8 0 1 1 0 20 32", "2 8 0 1 1 0 20 0",
               "2 8 0 1 1 0 20 16", "1 25 0 0 1 0 0 0", "1 18 1024 5 0 1 0 0", "1 0 0 0 0 0 0 0"}),
      requests);
}

// The MP3 channel is created second and is thus the active one, which makes the MIDI channel the
// "other". Its mute returns TRUE and is stored without a request; its volume call returns FALSE
// and leaves the old 40 in place of 80.
TEST(OemDevSound, AnotherChannelsMuteIsStoredQuietlyAndItsVolumeRefused) {
  Strings requests;
  SndChannel first{};
  BOOL muted = FALSE, volume = TRUE;
  RunAudio([&] {
    Boot();
    Fresh(kNothing);
    const HSndChannel a = SndCreateChannel(Input(SND_TYPE_MIDI, SND_OUT_DEFAULT, 40));
    SndCreateChannel(Input(SND_TYPE_MP3));
    const size_t mark = Mark();
    // SndMute takes the input flag first and the output flag second, so this mutes only the
    // output.
    muted = SndSetMute(a, SndMute{FALSE, TRUE});
    volume = SndSetVolume(a, SndVolume{80, 80, 0});
    __SndGetChannelInfo(a, &first);
    requests = Requests(mark);
  });
  EXPECT_TRUE(muted);
  EXPECT_FALSE(volume);
  EXPECT_TRUE(first.muteStatus.outDevMute);
  EXPECT_EQ(40, first.volume.leftVolume);
  EXPECT_EQ(Strings{}, requests);
}

// The kinds differ in more than numbers. MP3 mutes with code 1 and unmutes by sending its volume
// with code 2; a voice call uses code 1 for both and keeps its volumes in the request; FM radio
// sends an extended request before the volume; a recording sends nothing for either mute step,
// only for the volume.
TEST(OemDevSound, TheActiveChannelsMuteAndVolumeFollowItsKind) {
  struct Case {
    SndPathType type;
    SndOutDevPath path;
    Strings mute, unmute, volume;  // the requests of each step
  };
  const Case kCases[] = {
      {SND_TYPE_MP3,
       SND_OUT_DEFAULT,
       {"1 8 0 1 1 1 0 0"},
       {"2 8 0 1 1 0 48 48"},
       {"2 8 0 1 1 0 60 64"}},
      {SND_TYPE_VOICECALL_AMR,
       SND_OUT_DEFAULT,
       {"1 16 256 2 1 1 48 48"},
       {"1 16 256 2 1 0 48 48"},
       {"2 16 256 2 1 0 64 64"}},
      {SND_TYPE_FMRADIO,
       SND_OUT_DEFAULT,
       {"1 25 0 1 1 1 0 0"},
       {"x6 25 0 1 1 0 48 48", "2 25 0 1 1 0 48 48"},
       {"2 25 0 1 1 0 60 64"}},
      {SND_TYPE_RECORD_AMR, SND_OUT_SPEAKER, {}, {}, {"2 15 256 1 1 0 64 64"}},
  };
  for (const Case& c : kCases) {
    Strings mute, unmute, volume;
    RunAudio([&] {
      Boot();
      Fresh(kNothing);
      const HSndChannel h =
          SndCreateChannel(Input(c.type, IsCallKind(c.type) ? SND_OUT_DEFAULT : c.path));
      if (IsCallKind(c.type)) SndSetDevPathEx(h, c.path);
      size_t mark = Mark();
      // The input stays muted in both steps, so the output flag is the only thing that changes
      // between the mute and the unmute.
      SndSetMute(h, SndMute{TRUE, TRUE});
      mute = Requests(mark);
      mark = Mark();
      SndSetMute(h, SndMute{TRUE, FALSE});
      unmute = Requests(mark);
      mark = Mark();
      // Unequal sides show where the right value comes from: MP3 and FM radio send right 60 and
      // left 64, while the voice call and the recording send 64 for both.
      SndSetVolume(h, SndVolume{64, 60, 0});
      volume = Requests(mark);
    });
    EXPECT_EQ(c.mute, mute) << c.type;
    EXPECT_EQ(c.unmute, unmute) << c.type;
    EXPECT_EQ(c.volume, volume) << c.type;
  }
}

// The call still returns TRUE and the new 64 is found in the global volume, though no request goes
// out while the output is muted.
TEST(OemDevSound, AMutedOutputSendsNoVolumeAndTheVolumeIsStillKept) {
  Strings requests;
  int kept = 0;
  RunAudio([&] {
    Boot();
    Fresh(kNothing);
    const HSndChannel h = SndCreateChannel(Input(SND_TYPE_MP3));
    SndSetMute(h, SndMute{TRUE, TRUE});
    const size_t mark = Mark();
    EXPECT_TRUE(SndSetVolume(h, SndVolume{64, 64, 0}));
    requests = Requests(mark);
    kept = gSndGlobalInfo.curVol.leftVolume;
  });
  EXPECT_EQ(Strings{}, requests);
  EXPECT_EQ(64, kept);
}

TEST(OemDevSound, PhraseChannelsMixThroughTheirSlotsWhateverChannelIsActive) {
  Strings unmute, volume;
  int mutedSlotVolume = -1, slotVolume = -1;
  RunAudio([&] {
    Boot();
    Fresh(kNothing);
    // Both channels are of the same kind, yet each has its own slot. The second one created is
    // active, so the steps on the first show what an inactive phrase channel may do.
    const HSndChannel a = SndCreateChannel(Input(SND_TYPE_PHRASEL1, SND_OUT_DEFAULT, 30));
    const HSndChannel b = SndCreateChannel(Input(SND_TYPE_PHRASEL1, SND_OUT_DEFAULT, 50));
    SndSetMute(a, SndMute{TRUE, TRUE});
    // __SndFindMultiCh turns a handle into an index into gSndMultiInfo, and the result is used
    // unchecked, so it has to be a channel that holds a slot. Muting sets the slot's volume to 0,
    // and the unmute request that follows still carries 0 for both sides.
    mutedSlotVolume = gSndMultiInfo[__SndFindMultiCh(a)].multivolume.leftVolume;
    size_t mark = Mark();
    SndSetMute(a, SndMute{TRUE, FALSE});  // not active, yet a phrase sound: it asks
    unmute = Requests(mark);
    mark = Mark();
    SndSetVolume(b, SndVolume{70, 71, 0});
    volume = Requests(mark);
    slotVolume = gSndMultiInfo[__SndFindMultiCh(b)].multivolume.leftVolume;
  });
  EXPECT_EQ(0, mutedSlotVolume);
  EXPECT_EQ(Strings{"2 6 0 1 1 0 0 0"}, unmute);
  EXPECT_EQ(Strings{"2 6 0 1 1 0 71 70"}, volume);  // 70 is a multiple of 7
  EXPECT_EQ(70, slotVolume);
}

// The channel left over becomes current again and has to be put back on the hardware, which takes
// three requests after the closing one. With no channel left, a single mute request for both
// directions remains and the volume class falls back to Non_Wav.
TEST(OemDevSound, DeletingReroutesTheNextChannelAndTheLastMutesEverything) {
  Strings first, last;
  UINT8 waveClass = 9;
  RunAudio([&] {
    Boot();
    Fresh(kNothing);
    const HSndChannel a = SndCreateChannel(Input(SND_TYPE_MIDI, SND_OUT_DEFAULT, 32));
    const HSndChannel b = SndCreateChannel(Input(SND_TYPE_MP3, SND_OUT_DEFAULT, 64, 64));
    size_t mark = Mark();
    EXPECT_TRUE(SndDeleteChannel(b));
    first = Requests(mark);
    EXPECT_EQ(a, gSndGlobalInfo.curHandle);
    mark = Mark();
    EXPECT_TRUE(SndDeleteChannel(a));
    last = Requests(mark);
    waveClass = gVolumeWaveID;
    // The handle is already gone, so a second delete is refused.
    EXPECT_FALSE(SndDeleteChannel(a));
  });
  // The MP3 closes with its left volume; the MIDI is routed again, gets its
  // volume and mute. No right volume is kept: routing and volume carry 0.
  EXPECT_EQ(
      (Strings{"5 8 0 1 1 1 64 64", "x3 1 0 1 1 0 0 32", "2 1 0 1 1 0 0 32", "2 1 0 1 1 0 32 32"}),
      first);
  EXPECT_EQ(Strings{"1 1 0 1 1 1 0 0"}, last);
  EXPECT_EQ(Non_Wav, waveClass);
}

TEST(OemDevSound, ABluetoothLinkTakesTheSoundUnlessItIsAPlayedFile) {
  const struct {
    SndPathType type;
    Strings want;
  } kCases[] = {
      {SND_TYPE_MIDI, {"1 1 2048 16 0 0 0 0", "2 1 2048 16 0 0 0 48"}},
      {SND_TYPE_MP3, {"x3 8 2048 16 0 0 0 48", "2 8 2048 16 0 0 0 48"}},
      {SND_TYPE_WAVE, {"x3 10 0 1 1 0 0 48"}},
  };
  for (const auto& c : kCases) {
    Strings requests;
    SndOutDevType out = SND_OUTPUT_NONE;
    RunAudio([&] {
      Boot();
      Fresh(kNothing);
      // The port goes in before the channel is created, because the creation itself chooses the
      // devices. MIDI and MP3 then get input 2048 and output 16, but WAVE stays on the
      // loudspeaker.
      OemBluetoothInstallPort(&kScoUp);
      const size_t mark = Mark();
      SndCreateChannel(Input(c.type));
      requests = Requests(mark);
      out = gSndGlobalInfo.curOutDev;
    });
    EXPECT_EQ(c.want, requests) << c.type;
    EXPECT_EQ(c.type == SND_TYPE_WAVE ? SND_OUTPUT_SPEAKER : SND_OUTPUT_BT_HEADSET, out) << c.type;
  }
}

// The rows build on each other, as Fresh runs only once, so their order matters. Values 1 and 2
// plug in the earphone, 4 and 5 remove it, 3 sets the TTY flag and 6 clears it. Value 7 comes
// right after 2, and so must leave earPhone at TRUE.
TEST(OemDevSound, TheAccessoryMessageFollowsThePlugAndIgnoresUnknownValues) {
  const struct {
    UINT8 value;
    BOOL earPhone, tty;
  } kCases[] = {{1, TRUE, FALSE}, {4, FALSE, FALSE}, {2, TRUE, FALSE}, {7, TRUE, FALSE},
                {0, TRUE, FALSE}, {5, FALSE, FALSE}, {3, FALSE, TRUE}, {6, FALSE, FALSE}};
  RunAudio([&] {
    Boot();
    Fresh(kNothing);
    SndCreateChannel(Input(SND_TYPE_MP3));
    for (const auto& c : kCases) {
      const SndExtDevInfo before = gSndGlobalInfo.curExtDev;
      const size_t mark = Mark();
      // The handler is called directly with a one-byte message, so its effect can be checked at
      // once. The test allocates the message and frees it itself.
      InterTaskMsg_t* m = AllocInterTaskMsgFromHeap(MSG_AUDIO_EXTDEV_IND, 1);
      *static_cast<UINT8*>(m->dataBuf) = c.value;
      OemDevAudioExtInd(m);
      FreeInterTaskMsg(m);
      EXPECT_EQ(c.earPhone, gSndGlobalInfo.curExtDev.earPhone) << int(c.value);
      EXPECT_EQ(c.tty, gSndGlobalInfo.curExtDev.tty) << int(c.value);
      if (c.value == 7 || c.value == 0) {
        EXPECT_EQ(0, std::memcmp(&before, &gSndGlobalInfo.curExtDev, sizeof before));
        EXPECT_EQ(Strings{}, Requests(mark)) << int(c.value);
      }
    }
  });
}

// With no call sound and no alarm the player is muted. A playing call sound leads to neither call,
// and a playing alarm to an unmute instead. The output ends on the loudspeaker in all three cases.
TEST(OemDevSound, PullingTheEarphoneInTheSilentProfileMutesThePlayerBeforeTheReroute) {
  const struct {
    UINT32 callSound, alarm;
    bool playerMuted, unmuted;
  } kCases[] = {{SSM_SNDSTATE_NONE, SSM_SNDSTATE_NONE, true, false},
                {SSM_SNDSTATE_PLAYING, SSM_SNDSTATE_NONE, false, false},
                {SSM_SNDSTATE_NONE, SSM_SNDSTATE_PLAYING, false, true}};
  for (const auto& c : kCases) {
    Strings calls;
    SndOutDevType out = SND_OUTPUT_NONE;
    RunAudio([&] {
      Boot();
      _NvTestOverrideInt(NV_SI_MODE_CURRENT_TYPE, 3);
      _NvTestOverrideInt(NV_SI_SILENT_MODE_SOUND_ONOFF, 0);
      Fresh(kEarphone);
      OemSndInstallAvPlayerPort(&kRecordingAvPort);
      SndCreateChannel(Input(SND_TYPE_MP3, SND_OUT_DEFAULT, 48, 49, 2));
      // Set after Fresh, which has just put the call state back to none, and after the channel
      // exists, so that only the unplugging sees these states.
      MediaPortSetSoundState(SSM_SNDPRIO_CALL, c.callSound);
      MediaPortSetSoundState(SSM_SNDPRIO_WAKEUP_ALARM, c.alarm);
      AudioHwMark();
      const size_t mark = AudioHwMark();
      OemSndSendEarPhoneInfo(FALSE);
      // Gives the audio task time to carry out the posted requests; the trace is read only
      // afterwards.
      KnSleep(500);
      calls = AudioHwCalls(mark);
      out = gSndGlobalInfo.curOutDev;
      // Cleared inside the same run, so the silent profile does not carry over into the next case.
      _NvTestClearOverrides();
    });
    EXPECT_EQ(SND_OUTPUT_SPEAKER, out);
    const long mute = audiotest::IndexOf(calls, "OemAvOutputMute(2)");
    EXPECT_EQ(c.playerMuted, mute >= 0) << c.callSound << c.alarm;
    EXPECT_EQ(c.unmuted, audiotest::Has(calls, "OemAvOutputUnMute(2)")) << c.callSound << c.alarm;
    if (c.playerMuted) {
      // Before the audio task moves the sound to the loudspeaker.
      const long loud = audiotest::IndexOf(calls, "AUDIO_DRV_PowerUpRightSpk()");
      // A trace without the power-up call is accepted; the order is judged only when both calls
      // are there.
      EXPECT_TRUE(loud < 0 || mute < loud);
    }
  }
}

TEST(OemDevSound, TheAudioTaskPutsAnEarphoneRoutedTrackOnTheHeadset) {
  GlobalHaudstruct path{};
  RunAudio([&] {
    Boot();
    Fresh(kEarphone);
    // The flag set by Fresh is what the driver routes by; this plugs the headset into the hardware
    // model as well. The path structure is copied after the sleep, once the audio task has had
    // time to handle the request.
    AudioHwSetHeadset(true);
    SndCreateChannel(Input(SND_TYPE_MP3));
    KnSleep(1000);
    path = Gb_AudioPathInfo;
  });
  EXPECT_EQ(HAUDIO_TYPE_MP3, path.Gv_CurrentAudioPathType);
  EXPECT_EQ(HAUDIO_OUTPUT_HEADSET, path.Gv_CurrentAudioPath_Out);
}

// The return value and the switch are separate: bWhisperMode takes the given value even when the
// call returns FALSE, as the MIDI channel and the inactive call both show.
TEST(OemDevSound, TheWhisperSwitchIsKeptAndOnlyACallAcceptsIt) {
  RunAudio([&] {
    Boot();
    Fresh(kNothing);
    const HSndChannel call = SndCreateChannel(Input(SND_TYPE_VOICECALL_AMR));
    EXPECT_TRUE(SndSetMicVolume(call, TRUE));
    EXPECT_TRUE(bWhisperMode);
    const HSndChannel midi = SndCreateChannel(Input(SND_TYPE_MIDI));
    EXPECT_FALSE(SndSetMicVolume(midi, FALSE));
    EXPECT_FALSE(bWhisperMode);
    EXPECT_FALSE(SndSetMicVolume(call, TRUE));  // not the active channel
    EXPECT_TRUE(bWhisperMode);
    EXPECT_FALSE(SndSetMicVolume(SND_INVALID_CHANNEL, TRUE));
    EXPECT_TRUE(Logged("OemSndSetMicVolume: Handle is INVALID_HOBJ!!!"));
    // Deleting the call clears both switches.
    SndSetDevPathEx(call, SND_OUT_SPEAKER);
    SndDeleteChannel(midi);
    // With the MIDI channel gone the call is active again. bSpeakerMode is brought to TRUE here so
    // that finding it FALSE after the delete means something.
    SndSetDevPathEx(call, SND_OUT_SPEAKER);
    EXPECT_TRUE(bSpeakerMode);
    SndDeleteChannel(call);
    EXPECT_FALSE(bSpeakerMode);
    EXPECT_FALSE(bWhisperMode);
  });
}

// The headset and TTY lines of the board give the accessory flags; a TTY
// found gone is cleared on the board as well, and nothing is re-routed.
TEST(OemDevSound, TheBoardAccessoryStatesSetTheFlagsByTheirTable) {
  struct Row {
    UInt32 headset, tty;
    const char* log;
    BOOL detect, flagTty, flagEar;
    UInt32 ttyAfter;
  };
  const Row rows[] = {
      {1, 1, "CASE.1 :TTY IN", TRUE, TRUE, FALSE, 1},
      {1, 0, "CASE.2 :HEADSET IN", TRUE, FALSE, TRUE, 0},
      {0, 1, "CASE.3:TTY OUT", FALSE, FALSE, FALSE, 0},
      {0, 0, "CASE.4 :HEADSET OUT", FALSE, FALSE, FALSE, 0},
  };
  RunAudio([&] {
    Boot();
    for (const Row& r : rows) {
      Fresh(kNothing);
      // Every flag starts at the opposite of what the row expects, so a flag the driver failed to
      // write would show. For the headset row earPhone starts FALSE and tty TRUE.
      gSndGlobalInfo.curExtDev.soundMate = TRUE;
      gSndGlobalInfo.curExtDev.earPhone = !r.flagEar;
      gSndGlobalInfo.curExtDev.tty = !r.flagTty;
      bEarphoneDetect = !r.detect;
      AudioHwSetHeadset(r.headset != 0);
      AudioHwSetTty(r.tty);
      const size_t from = Mark();
      EXPECT_TRUE(SndGetExtDevPath());
      EXPECT_TRUE(Logged(r.log, from)) << r.log;
      EXPECT_EQ(r.detect, bEarphoneDetect) << r.log;
      EXPECT_EQ(r.flagTty, gSndGlobalInfo.curExtDev.tty) << r.log;
      EXPECT_EQ(r.flagEar, gSndGlobalInfo.curExtDev.earPhone) << r.log;
      EXPECT_FALSE(gSndGlobalInfo.curExtDev.soundMate) << r.log;
      // The third row sets the board's TTY state to 1 and expects 0 afterwards; in the first row,
      // with the headset line up, the 1 stays.
      EXPECT_EQ(r.ttyAfter, tty_curr_state) << r.log;
      EXPECT_TRUE(Requests(from).empty()) << r.log;
    }
    // Any other TTY state changes nothing.
    Fresh(kEarphone);
    AudioHwSetHeadset(true);
    // State 2 matches no row of the table. Although the headset line is up, bEarphoneDetect stays
    // FALSE and the earPhone flag keeps the value Fresh gave it.
    AudioHwSetTty(2);
    bEarphoneDetect = FALSE;
    EXPECT_TRUE(SndGetExtDevPath());
    EXPECT_TRUE(gSndGlobalInfo.curExtDev.earPhone);
    EXPECT_FALSE(bEarphoneDetect);
    AudioHwSetHeadset(false);
    AudioHwSetTty(0);
  });
}

// The factory test's sound goes to the receiver or the loudspeaker once,
// whatever the table would choose.
TEST(OemDevSound, TheFactoryTestSoundOverridesOneRouting) {
  RunAudio([&] {
    Boot();
    for (UINT8 receiver : {UINT8(1), UINT8(0)}) {
      Fresh(kEarphone);
      gLCDTestAudioEna = 1;
      gLCDTestAudioPath = receiver;
      const HSndChannel h = SndCreateChannel(Input(SND_TYPE_MP3));
      ASSERT_NE(SND_INVALID_CHANNEL, h);
      EXPECT_EQ(receiver ? SND_OUTPUT_RECEIVER : SND_OUTPUT_SPEAKER, gSndGlobalInfo.curOutDev);
      EXPECT_EQ(0, gLCDTestAudioEna);
      EXPECT_TRUE(SndSetDevPath(h));
      EXPECT_EQ(SND_OUTPUT_EARPHONE, gSndGlobalInfo.curOutDev);  // the next routing is the table's
      SndDeleteChannel(h);
    }
  });
}

// A WAVE sound plays under the volume class of the first ready tone, else
// of a message alert file; any other kind has none.
TEST(OemDevSound, TheWaveVolumeClassFollowsTheReadyTone) {
  struct Row {
    SndPathType type;
    UINT32 priority;  // the tone that is ready, 0 for none
    OemWavVolume_ID cls;
  };
  const Row rows[] = {
      {SND_TYPE_WAVE, SSM_SNDPRIO_KEY_TONE, KeyTone_Wav},
      {SND_TYPE_WAVE, SSM_SNDPRIO_RING_TONE, RingTone_Wav},
      {SND_TYPE_WAVE, SSM_SNDPRIO_CAM_SHUTTER, CamTone_Wav},
      {SND_TYPE_WAVE, SSM_SNDPRIO_MSG_ALARM, MsgTone_Wav},
      {SND_TYPE_WAVE, 0, Non_Wav},
      {SND_TYPE_MP3, SSM_SNDPRIO_KEY_TONE, Non_Wav},
  };
  const UINT32 tones[] = {SSM_SNDPRIO_KEY_TONE, SSM_SNDPRIO_RING_TONE, SSM_SNDPRIO_CAM_SHUTTER,
                          SSM_SNDPRIO_MSG_ALARM};
  RunAudio([&] {
    Boot();
    for (const Row& r : rows) {
      Fresh(kNothing);
      // Puts exactly one tone at ready and the others at none, which also clears the tone of the
      // previous row. Priority 0 matches none of the four, so that row has no ready tone.
      for (UINT32 t : tones)
        MediaPortSetSoundState(t, t == r.priority ? SSM_SNDSTATE_READY : SSM_SNDSTATE_NONE);
      const HSndChannel h = SndCreateChannel(Input(r.type));
      ASSERT_NE(SND_INVALID_CHANNEL, h);
      EXPECT_EQ(r.cls, gVolumeWaveID) << r.priority;
      // Asking again must give the same class that the creation stored. The MP3 row has a ready
      // key tone and still expects Non_Wav, so the kind is decisive as well.
      EXPECT_EQ(r.cls, OemGetWavVolumeType()) << r.priority;
      SndDeleteChannel(h);
    }
    // Leaves no tone ready after the last row.
    for (UINT32 t : tones) MediaPortSetSoundState(t, SSM_SNDSTATE_NONE);
  });
}

}  // namespace oem_dev_sound_test
