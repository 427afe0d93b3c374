// Tests of the sound device's channel table and flat functions: the pool of
// 64 channels and the reuse of the lowest free index, the active channel as
// the newest or the activated one with its mirror in gSndGlobalInfo, the
// phrase channels' four mixer slots, the fields a read and a write copy,
// the failures on unknown handles and before the device is set up, the
// choice of the headset re-route, the accessory lookups, and the
// component's create and dispatch.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "AudioTestSupport.h"
#include "Capture.h"
#include "DevSound.h"
#include "DeviceTestSupport.h"
#include "mediaport/MediaPort.h"

namespace dev_sound_test {

using audiotest::RunAudio;

// The right volume is one above the left and the preset is 7, so Input(type, 40) carries 40, 41
// and 7 and a test can tell the three apart. Members not set here, the mutes among them, stay
// zero.
SndInputParam Input(SndPathType type, int left = 48, INT32 player = -1,
                    SndOutDevPath path = SND_OUT_DEFAULT) {
  SndInputParam p{};
  p.type = type;
  p.volume = SndVolume{left, left + 1, 7};
  p.sndOutDevPath = path;
  p.hAvPlayer = player;
  return p;
}

// The platform with the sound device's debug lines on.
void BootPlatform() {
  devtest::BootDevicePlatform();
  // LinesWith counts debug lines, so the tests that check a logged text rely on this level and on
  // the case mask below.
  _SysSetDebugLevel(SYS_DEBUG_LEVEL_MIDDLE);
  gSysDebugConfig.diagnoseInfo[MID_SOUND].debugCases = 0xFFFF;
}

// The platform and the sound device created as the start-up does.
void Boot() {
  BootPlatform();
  // Needed before any channel call: until DLL_CREATE has run, bSndInitDevice is FALSE and an
  // insertion is refused.
  TASK_ASSERT(ASSERT_TRUE(SndDispatch(DLL_CREATE, 0, 0, nullptr)));
}

// Counts messages, not occurrences, and matches any part of a message, so a text may leave out the
// arguments at its end.
size_t LinesWith(const std::string& text) {
  size_t n = 0;
  for (const capture::DebugLine& l : capture::DebugLinesOf(SND_CODE))
    if (l.message.find(text) != std::string::npos) ++n;
  return n;
}

// The handles from the head to the tail.
std::vector<HSndChannel> ListOrder() {
  std::vector<HSndChannel> order;
  // Head and tail are markers that hold no channel. The walk starts behind the head and stops at
  // the tail, so an empty table gives an empty vector.
  for (SndChannelLink* l = gSndChannelHead->nextChannel; l != gSndChannelTail; l = l->nextChannel)
    order.push_back(l->channel.hSndChannel);
  return order;
}

TEST(DevSound, ThePoolHoldsSixtyFourChannelsAndReusesTheLowestFreeIndex) {
  RunAudio([] {
    Boot();
    // Handles are the pool's indices, so a fresh table gives 0 to 63 in order and the 65th
    // insertion finds nothing free.
    for (int i = 0; i < SND_CHANNEL_MAX; ++i)
      EXPECT_EQ(i, __SndInsertChannel(Input(SND_TYPE_MIDI)));
    EXPECT_EQ(SND_INVALID_CHANNEL, __SndInsertChannel(Input(SND_TYPE_MIDI)));
    // Counted here, before the next refused creation can add a line of its own.
    EXPECT_EQ(1u, LinesWith("__SndInsertChannelLink : Fail to InSert Channel Link"));
    // Through the board driver a full pool is -1 as well.
    EXPECT_EQ(SND_INVALID_CHANNEL, SndCreateChannel(Input(SND_TYPE_MP3)));
    // Index 40 is freed before 5 on purpose: a pool that handed indices back in the order of their
    // release would give 40 first, while the lowest free one is 5.
    EXPECT_TRUE(__SndDeleteChannel(40));
    EXPECT_TRUE(__SndDeleteChannel(5));
    EXPECT_EQ(5, __SndInsertChannel(Input(SND_TYPE_MIDI)));
    EXPECT_EQ(40, __SndInsertChannel(Input(SND_TYPE_MIDI)));
    // A second initialisation empties the table.
    SndInitDevice();
    // All 64 indices were in use until now, so both the empty list and the next handle, 0, show
    // that the table was reset.
    EXPECT_TRUE(ListOrder().empty());
    EXPECT_EQ(0, __SndInsertChannel(Input(SND_TYPE_MIDI)));
  });
}

TEST(DevSound, TheNewestChannelIsActiveUntilAnotherIsActivated) {
  RunAudio([] {
    Boot();
    // The two channels differ in kind, volume and player, so each mirrored field in gSndGlobalInfo
    // tells which channel it came from.
    const HSndChannel a = __SndInsertChannel(Input(SND_TYPE_MIDI, 32, 3));
    const HSndChannel b = __SndInsertChannel(Input(SND_TYPE_MP3, 64, 4));
    // A new channel is linked right behind the head, so the list runs from the newest to the
    // oldest and its first entry is the active one.
    EXPECT_EQ((std::vector<HSndChannel>{b, a}), ListOrder());
    EXPECT_EQ(b, __SndGetActiveChannel());
    EXPECT_EQ(SND_TYPE_MP3, gSndGlobalInfo.curType);
    EXPECT_EQ(64, gSndGlobalInfo.curVol.leftVolume);
    EXPECT_EQ(4, gSndGlobalInfo.hAvPlayer);

    // The read of the active channel leaves the routing in force alone;
    // an activation copies the channel's routing too.
    gSndChannelLink[a].channel.outDevType = SND_OUTPUT_EARPHONE;
    gSndChannelLink[a].channel.inDevType = SND_INPUT_EARPHONE_MIC;
    // Differs from the earphone stored in channel a, so a routing copied by the read below would
    // show.
    gSndGlobalInfo.curOutDev = SND_OUTPUT_HFK;
    // Deleting the first entry makes a active again without an activation: the handle changes, but
    // curOutDev stays SND_OUTPUT_HFK.
    EXPECT_TRUE(__SndDeleteChannel(b));
    EXPECT_EQ(a, __SndGetActiveChannel());
    EXPECT_EQ(SND_OUTPUT_HFK, gSndGlobalInfo.curOutDev);
    // Puts another channel in front of a; otherwise the activation would have nothing to move.
    const HSndChannel c = __SndInsertChannel(Input(SND_TYPE_WAVE));
    EXPECT_EQ(c, __SndGetActiveChannel());
    EXPECT_TRUE(__SndSetActiveChannel(a));
    // Activation moves the existing link to the front: c stays in the list and a appears once.
    EXPECT_EQ((std::vector<HSndChannel>{a, c}), ListOrder());
    EXPECT_EQ(a, gSndGlobalInfo.curHandle);
    EXPECT_EQ(SND_OUTPUT_EARPHONE, gSndGlobalInfo.curOutDev);
    EXPECT_EQ(SND_INPUT_EARPHONE_MIC, gSndGlobalInfo.curInDev);
    EXPECT_EQ(a, __SndGetActiveChannel());
  });
}

TEST(DevSound, PhraseChannelsTakeTheFourMixerSlotsWhileTheyLast) {
  RunAudio([] {
    Boot();
    std::vector<HSndChannel> h;
    // The volumes 10 to 14 mark the channels, so the slot checks below also show whose volume was
    // copied.
    for (int i = 0; i < 5; ++i) h.push_back(__SndInsertChannel(Input(SND_TYPE_PHRASEL1, 10 + i)));
    __SndInsertChannel(Input(SND_TYPE_MIDI));  // takes no slot
    for (int slot = 0; slot < SND_MULTI_MAX; ++slot) {
      // The first four phrase channels have handles 0 to 3, which here equal their slot numbers. A
      // slot in use has multiCh 1, a free one -1.
      EXPECT_EQ(slot, __SndFindMultiCh(h[size_t(slot)]));
      EXPECT_EQ(1, gSndMultiInfo[slot].multiCh);
      EXPECT_EQ(10 + slot, gSndMultiInfo[slot].multivolume.leftVolume);
    }
    EXPECT_EQ(4, h[4]);  // the fifth is created without a slot
    // Having no slot is not a failure of the creation: the handle is valid, and -1 only says that
    // the mixer does not carry the channel.
    EXPECT_EQ(-1, __SndFindMultiCh(h[4]));
    EXPECT_EQ(-1, __SndGetMultiEmptyCh());
    EXPECT_TRUE(__SndDeleteChannel(h[1]));
    // The freed slot stays empty. The fifth phrase channel is still in the list but is not moved
    // into it.
    EXPECT_EQ(1, __SndGetMultiEmptyCh());
    EXPECT_EQ(-1, gSndMultiInfo[1].hSndChannel);
    EXPECT_EQ(-1, gSndMultiInfo[1].multiCh);
    // The slot lookup gives -1 for this channel, so the deletion must leave gSndMultiInfo alone;
    // slot 1 is still the first empty one afterwards.
    EXPECT_TRUE(__SndDeleteChannel(h[4]));  // no slot to free
    EXPECT_EQ(1, __SndGetMultiEmptyCh());
  });
}

TEST(DevSound, AReadAndAWriteCopyOnlyTheListedFields) {
  RunAudio([] {
    Boot();
    const HSndChannel h = __SndInsertChannel(Input(SND_TYPE_AMR, 40, 2, SND_OUT_SPEAKER));
    // A reference into the table itself, so the checks after the write see the stored record and
    // not what a read chooses to copy.
    SndChannel& stored = gSndChannelLink[h].channel;
    stored.volume.rightVolume = 77;
    stored.gpioStatus.gpioMode3 = TRUE;
    stored.opStatus = SND_STATE_PAUSE;
    stored.bExDevDisabled = TRUE;

    SndChannel r{};
    // These values differ from the stored 77, 7 and SND_STATE_PAUSE, so a field copied by mistake
    // would overwrite them.
    r.volume.rightVolume = -5;
    r.volume.presetID = -6;
    r.opStatus = SND_STATE_REW;
    r.gpioStatus.gpioMode6 = TRUE;
    ASSERT_TRUE(__SndGetChannelInfo(h, &r));
    EXPECT_EQ(SND_TYPE_AMR, r.type);
    EXPECT_EQ(40, r.volume.leftVolume);
    EXPECT_EQ(SND_OUT_SPEAKER, r.sndOutDevPath);
    EXPECT_EQ(2, r.hAvPlayer);
    EXPECT_EQ(-5, r.volume.rightVolume);  // the caller's own
    EXPECT_EQ(-6, r.volume.presetID);
    EXPECT_EQ(SND_STATE_REW, r.opStatus);
    EXPECT_TRUE(r.gpioStatus.gpioMode6);

    r.type = SND_TYPE_WAVE;
    r.volume.leftVolume = 12;
    r.muteStatus = SndMute{TRUE, FALSE};
    r.outDevType = SND_OUTPUT_RECEIVER;
    // The stored flag is TRUE, so a write that copied this field would clear it.
    r.bExDevDisabled = FALSE;
    ASSERT_TRUE(__SndSetChannelInfo(h, &r));
    EXPECT_EQ(SND_TYPE_WAVE, stored.type);
    EXPECT_EQ(12, stored.volume.leftVolume);
    EXPECT_TRUE(stored.muteStatus.inDevMute);
    EXPECT_EQ(SND_OUTPUT_RECEIVER, stored.outDevType);
    // The record written still holds -5, -6, SND_STATE_REW and gpioMode6 from above. The stored
    // 77, 7, SND_STATE_PAUSE and gpioMode3 survive because the write skips those fields.
    EXPECT_EQ(77, stored.volume.rightVolume);
    EXPECT_EQ(7, stored.volume.presetID);
    EXPECT_TRUE(stored.gpioStatus.gpioMode3);
    EXPECT_FALSE(stored.gpioStatus.gpioMode6);
    EXPECT_EQ(SND_STATE_PAUSE, stored.opStatus);
    EXPECT_TRUE(stored.bExDevDisabled);
  });
}

TEST(DevSound, OperationsOnHandlesOutsideTheListFailWithTheirLine) {
  RunAudio([] {
    Boot();
    SndChannel r{};
    // This kind, the two set mutes and the TTY output are marks: a failing call that still wrote
    // to its caller's record would change them.
    r.type = SND_TYPE_DTMF;
    SndMute mute{TRUE, TRUE};
    SndOutDevType out = SND_OUTPUT_TTY;
    // The empty list first.
    EXPECT_FALSE(__SndDeleteChannel(0));
    EXPECT_FALSE(__SndGetChannelInfo(0, &r));
    EXPECT_FALSE(__SndSetChannelInfo(0, &r));
    EXPECT_EQ(SND_INVALID_CHANNEL, __SndGetActiveChannel());
    EXPECT_FALSE(__SndSetActiveChannel(0));
    for (const char* line : {"__SndDeleteChannel: Fail To Delete (Head == Tail)",
                             "__SndGetChannelInfo: Fail To Get Channel Info(Head = Tail)",
                             "__SndSetChannelInfo: Fail To Set Channel Info(Head = Tail)",
                             "__SndGetActiveChannel: Fail To Get Active Channel(Head = Tail)",
                             "__SndSetActiveChannel: Fail To Set Active Channel(Head = Tail)"})
      EXPECT_EQ(1u, LinesWith(line)) << line;

    const HSndChannel h = __SndInsertChannel(Input(SND_TYPE_MIDI));
    EXPECT_TRUE(__SndDeleteChannel(h));
    // With one channel in the list the calls get past the check for an empty list and have to
    // search it, which leads to the other set of messages.
    __SndInsertChannel(Input(SND_TYPE_WAVE));
    // Within the pool's 64 indices but held by no channel, so the search runs through to the tail.
    const HSndChannel gone = 9;
    EXPECT_FALSE(__SndDeleteChannel(gone));
    EXPECT_FALSE(__SndGetChannelInfo(gone, &r));
    EXPECT_FALSE(__SndSetChannelInfo(gone, &r));
    EXPECT_FALSE(__SndSetActiveChannel(gone));
    EXPECT_FALSE(SndGetMute(gone, &mute));
    // SND_INVALID_CHANNEL has a message of its own, apart from that of a handle which is merely
    // not found.
    EXPECT_FALSE(SndGetMute(SND_INVALID_CHANNEL, &mute));
    EXPECT_FALSE(SndGetDevPath(gone, &out));
    EXPECT_FALSE(SndGetDevPath(SND_INVALID_CHANNEL, &out));
    for (const char* line :
         {"__SndDeleteChannel: Fail to Delete with Handle 9 (Link Tail Find)",
          "__SndGetChannelInfo: Fail to Get Channel Info (Find Tail)",
          "__SndSetChannelInfo: Fail to Set Channel Info (Find Tail)",
          "__SndSetActiveChannel: Fail to Set Active Channel (Find Tail)",
          "SndGetMute Fail : hSndChannel(9)", "SndGetMute : Handle is INVALID_HOBJ!!!",
          "SndGetSoundPath Fail : hSndChannel(9)", "SndGetSoundPath : Handle is INVALID_HOBJ!!!"})
      EXPECT_LE(1u, LinesWith(line)) << line;  // the reads also run inside the flat gets
    // The caller's records are untouched.
    EXPECT_EQ(SND_TYPE_DTMF, r.type);
    EXPECT_TRUE(mute.inDevMute && mute.outDevMute);
    EXPECT_EQ(SND_OUTPUT_TTY, out);
  });
}

TEST(DevSound, TheMuteAndPathOfAChannelReadBackAndTheMuteOfAKindIsItsFirstChannels) {
  RunAudio([] {
    Boot();
    SndInputParam call = Input(SND_TYPE_VOICECALL_AMR);
    // Only the input is muted, so swapped mute fields would show in the checks below.
    call.sndMute = SndMute{TRUE, FALSE};
    const HSndChannel c = __SndInsertChannel(call);
    // The newer channel is now the active one and is not muted, so the call's mute has to be found
    // by kind and not taken from the active channel.
    __SndInsertChannel(Input(SND_TYPE_MIDI));
    // Written straight into the table, so the value read back does not depend on the board's
    // routing.
    gSndChannelLink[c].channel.outDevType = SND_OUTPUT_RECEIVER;
    SndMute mute{};
    SndOutDevType out = SND_OUTPUT_NONE;
    EXPECT_TRUE(SndGetMute(c, &mute));
    EXPECT_TRUE(mute.inDevMute);
    EXPECT_FALSE(mute.outDevMute);
    EXPECT_TRUE(SndGetDevPath(c, &out));
    EXPECT_EQ(SND_OUTPUT_RECEIVER, out);
    EXPECT_EQ(1u, LinesWith("SndGetSoundPath Success : hSndChannel(0), outDevType(2)"));
    EXPECT_TRUE(__SndGetMuteInfo(SND_TYPE_VOICECALL_AMR));
    // FALSE stands both for a channel that is not muted, as here, and for a kind without a
    // channel, as below; the caller cannot tell them apart.
    EXPECT_FALSE(__SndGetMuteInfo(SND_TYPE_MIDI));
    EXPECT_FALSE(__SndGetMuteInfo(SND_TYPE_VIDEOCALL_AMR));  // no such channel
  });
}

// A re-route keeps the Bluetooth headset only while the settings in force
// have both its output and its asked path; otherwise the board's table
// routes the channel again.
TEST(DevSound, AReRouteStaysOnTheHeadsetOnlyWhenOutputAndPathAreBoth) {
  RunAudio([] {
    Boot();
    const struct {
      SndOutDevType out;
      SndOutDevPath path;
      bool headset;
    } kCases[] = {{SND_OUTPUT_BT_HEADSET, SND_OUT_BT_HEADSET, true},
                  {SND_OUTPUT_BT_HEADSET, SND_OUT_SPEAKER, false},
                  {SND_OUTPUT_SPEAKER, SND_OUT_BT_HEADSET, false}};
    // Created through the board driver, unlike the plain insertions of most tests here, because
    // SndSetDevPath routes the channel.
    const HSndChannel h = SndCreateChannel(Input(SND_TYPE_MP3));
    TASK_ASSERT(ASSERT_NE(SND_INVALID_CHANNEL, h));
    for (const auto& c : kCases) {
      gSndGlobalInfo.curOutDev = c.out;
      gSndGlobalInfo.curOutDevPath = c.path;
      // Cleared for each case, so the headset microphone set by the first case cannot pass for a
      // result of the next.
      gSndGlobalInfo.curInDev = SND_INPUT_NONE;
      EXPECT_TRUE(SndSetDevPath(h)) << c.out << "," << c.path;
      // In the second case the output has to leave the headset; in the third the asked path alone
      // must not bring it there.
      EXPECT_EQ(c.headset, gSndGlobalInfo.curOutDev == SND_OUTPUT_BT_HEADSET)
          << c.out << "," << c.path;
      EXPECT_EQ(c.headset, gSndGlobalInfo.curInDev == SND_INPUT_BT_HEADSET_MIC)
          << c.out << "," << c.path;
    }
    SndDeleteChannel(h);
  });
}

TEST(DevSound, TheAccessoryLookupsPreferTheEarphoneAndKnowOnlyTwoKinds) {
  RunAudio([] {
    Boot();
    const struct {
      BOOL earPhone, soundMate;
      SndOutDevType want;
    } kCases[] = {{TRUE, TRUE, SND_OUTPUT_EARPHONE},
                  {FALSE, TRUE, SND_OUTPUT_SOUNDMATE},
                  {TRUE, FALSE, SND_OUTPUT_EARPHONE},
                  {FALSE, FALSE, SND_OUTPUT_NONE}};
    for (const auto& c : kCases) {
      // Only the two accessories the lookup weighs are set. The sound mate is given only while the
      // earphone is absent.
      gSndGlobalInfo.curExtDev.earPhone = c.earPhone;
      gSndGlobalInfo.curExtDev.soundMate = c.soundMate;
      EXPECT_EQ(c.want, SndGetExtDevice()) << c.earPhone << c.soundMate;
    }
    const SndExtDevInfo before = gSndGlobalInfo.curExtDev;
    for (SndOutDevType t : {SND_OUTPUT_HFK, SND_OUTPUT_SPEAKER, SND_OUTPUT_TTY}) {
      EXPECT_FALSE(SndSetExtDevInfo(t, TRUE)) << t;
      // A refused kind must leave the whole record as it was, so all its bytes are compared.
      EXPECT_EQ(0, std::memcmp(&before, &gSndGlobalInfo.curExtDev, sizeof before)) << t;
    }
    // The last row above left earPhone FALSE, so the TRUE checked next comes from this call.
    EXPECT_TRUE(SndSetExtDevInfo(SND_OUTPUT_EARPHONE, TRUE));
    EXPECT_TRUE(gSndGlobalInfo.curExtDev.earPhone);
    EXPECT_TRUE(SndSetExtDevInfo(SND_OUTPUT_LINEOUT, TRUE));
    EXPECT_TRUE(gSndGlobalInfo.curExtDev.lineOut);
    // Two accepted calls give two lines; the three refused ones add none.
    EXPECT_EQ(2u, LinesWith("SndSetExtDevInfo: success to set ExtDevice Info."));
    EXPECT_EQ(37, SndGetProfileEarVolume(37));
  });
}

TEST(DevSound, TheComponentIsCreatedWithItsTableAndRefusesOtherActions) {
  capture::ExpectReports(ASSERTION_NEVER_GET_HERE, "NEVER_GET_HERE");
  RunAudio([] {
    BootPlatform();
    // Lets the call that reports come back, so its FALSE can be checked.
    capture::SetReportPolicy(capture::ReportPolicy::Return);
    EXPECT_FALSE(bSndInitDevice);
    ASSERT_TRUE(SndDispatch(DLL_CREATE, 0, 0, nullptr));
    EXPECT_TRUE(bSndInitDevice);
    ASSERT_NE(nullptr, devSnd.pVtblEDevSnd);
    EXPECT_EQ(&SndCreateChannel, devSnd.pVtblEDevSnd->CreateChannel);
    EXPECT_EQ(&SndGetMute, devSnd.pVtblEDevSnd->GetMute);
    // The board side muted every path at the start.
    EXPECT_EQ(1u,
              LinesWith("OemHauOrganMsgToAudio - Msg:1  Type:0 IN 0 OUT 0 IMu:1 OMu:1  R:0 L:0"));
    EXPECT_FALSE(SndDispatch(7, 0, 0, nullptr));
  });
  const std::vector<capture::Report> reports = capture::Reports();
  // Exactly one report, so the creation itself raised none and the unknown action 7 accounts for
  // it.
  ASSERT_EQ(1u, reports.size());
  EXPECT_NE(std::string::npos, reports[0].file.find("DevSoundECOM"));
}

TEST(DevSound, UseBeforeTheDeviceIsSetUpIsReportedAndFails) {
  capture::ExpectReports(ASSERTION_ASSERT, "FALSE");
  RunAudio([] {
    // Boot is not used here because it would create the device; DLL_CREATE never runs in this
    // test.
    BootPlatform();
    capture::SetReportPolicy(capture::ReportPolicy::Return);
    EXPECT_EQ(SND_INVALID_CHANNEL, __SndInsertChannel(Input(SND_TYPE_MIDI)));
    EXPECT_EQ(SND_INVALID_CHANNEL, __SndGetActiveChannel());
  });
  const std::vector<capture::Report> reports = capture::Reports();
  // One report for each of the two calls: both stop at the check of the set-up.
  ASSERT_EQ(2u, reports.size());
  EXPECT_NE(std::string::npos, reports[0].file.find("DevSound"));
}

}  // namespace dev_sound_test
