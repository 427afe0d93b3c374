// Tests of the player port: the engine and sound path chosen for a codec
// and an input, the state rules of pause, resume and mute, the volume kept
// for a channel made later, the stop of a DTMF player that never played,
// and the stop of a video player that was created but is not starting.
#include <gtest/gtest.h>

#include "AudioTestSupport.h"
#include "AvTestSupport.h"
#include "Harness.h"
#include "OemAvOmxVideoPlayer.h"
#include "mediaport/MediaPort.h"

namespace {

using audiotest::RunAudio;

TEST(PlayerPort, TheCodecChoosesTheSoundPathAndTheEngineAndAStreamGoesToTheBridge) {
  struct Case {
    AvCodecType codec;
    AvPlayerType type;
    const char* name;
    UINT32 waveItem;  // the sound-state manager's item 17
    bool accepted;
    SndPathType path;
    OemAvPlayerType engine;
  };
  const Case cases[] = {
      {AV_CODEC_AUDIO_MP3, AV_PLAYER_FILE, "/Media/a.mp3", 0, true, SND_TYPE_MP3,
       OEM_AV_OMX_AUDIO_PLAYER},
      {AV_CODEC_AUDIO_AMR, AV_PLAYER_BUF, nullptr, 0, true, SND_TYPE_AMR, OEM_AV_OMX_AUDIO_PLAYER},
      {AV_CODEC_AUDIO_MIDI, AV_PLAYER_BUF, nullptr, 0, true, SND_TYPE_MIDI, OEM_AV_ZOZE_PLAYER},
      {AV_CODEC_AUDIO_IMELODY, AV_PLAYER_BUF, nullptr, 0, true, SND_TYPE_IMELODY,
       OEM_AV_ZOZE_PLAYER},
      {AV_CODEC_AUDIO_WAVE, AV_PLAYER_BUF, nullptr, 0, true, SND_TYPE_WAVE, OEM_AV_ZOZE_PLAYER},
      {AV_CODEC_AUDIO_WAVE, AV_PLAYER_BUF, nullptr, 3, true, SND_TYPE_WAVE,
       OEM_AV_OMX_AUDIO_PLAYER},
      {AV_CODEC_AUDIO_DTMF_SOUND_ID, AV_PLAYER_BUF, nullptr, 0, true, SND_TYPE_DTMF,
       OEM_AV_DTMF_PLAYER},
      {AV_CODEC_VIDEO_MPEG4, AV_PLAYER_FILE, "/Media/v.mp4", 0, true, SND_TYPE_NONE,
       OEM_AV_OMX_VIDEO_PLAYER},
      {AV_CODEC_AUDIO_MP3, AV_PLAYER_FILE, "/Media/live.sdp", 0, true, SND_TYPE_MP3,
       OEM_AV_NEX_PLAYER},
      {AV_CODEC_AUDIO_AAC, AV_PLAYER_FILE, "/Media/live.SDP", 0, true, SND_TYPE_AAC,
       OEM_AV_NEX_PLAYER},
      {AV_CODEC_AUDIO_AAC, AV_PLAYER_URL, "", 0, true, SND_TYPE_AAC, OEM_AV_NEX_PLAYER},
      {AV_CODEC_AUDIO_MP3, AV_PLAYER_FILE, "/Media/noext", 0, true, SND_TYPE_MP3,
       OEM_AV_OMX_AUDIO_PLAYER},
      {AV_CODEC_AUDIO_MMF, AV_PLAYER_BUF, nullptr, 0, false, SND_TYPE_NONE,
       OEM_AV_OMX_AUDIO_PLAYER},
      {AV_CODEC_VIDEO_H264, AV_PLAYER_URL, "", 0, false, SND_TYPE_NONE, OEM_AV_OMX_AUDIO_PLAYER},
  };
  RunAudio([&] {
    avtest::Boot();
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "codec " << c.codec << " name " << (c.name ? c.name : "-")
                                      << " item " << c.waveItem);
      MediaPortSetSoundItem(17, c.waveItem);
      avtest::Player(4, c.type, c.codec, c.name);
      SndPathType path = SND_TYPE_NONE;
      OemAvPlayerType engine = OEM_AV_OMX_AUDIO_PLAYER;
      EXPECT_EQ(c.accepted, bool(__OemAvGetSndPathPlayerType(4, &path, &engine)));
      if (!c.accepted) {
        EXPECT_FALSE(OemAvCreatePlayer(4, nullptr));
        continue;
      }
      EXPECT_EQ(c.path, path);
      EXPECT_EQ(c.engine, engine);
    }
  });
}

TEST(PlayerPort, PauseResumeAndMuteKeepToTheStatesThatAllowThem) {
  RunAudio([&] {
    avtest::Boot();
    AvPlayerInfo* p = avtest::Player(5, AV_PLAYER_BUF, AV_CODEC_AUDIO_MIDI);
    avOemPlayerType[5] = OEM_AV_ZOZE_PLAYER;
    ASSERT_TRUE(__OemAvSetSoundPath(5, SND_TYPE_MIDI));
    p->playerState = AV_PLAYER_STATE_PLAYING;
    EXPECT_TRUE(OemAvResumePlayer(5));  // nothing to resume
    EXPECT_EQ(AV_PLAYER_STATE_PLAYING, p->playerState);
    p->playerState = AV_PLAYER_STATE_PAUSED;
    EXPECT_FALSE(OemAvPausePlayer(5));
    // An unmute while paused is refused, but the flags are taken as given.
    EXPECT_FALSE(OemAvMutePlayer(5, AvMutePlayerInfo{TRUE, FALSE}));
    EXPECT_EQ(TRUE, p->mute.inDevMute);
    EXPECT_EQ(FALSE, p->mute.outDevMute);
    SndMute m{};
    ASSERT_TRUE(SndGetMute(p->hSndChannel, &m));
    EXPECT_EQ(TRUE, m.outDevMute);  // a new channel starts muted and stays so
    p->playerState = AV_PLAYER_STATE_PLAYING;
    EXPECT_TRUE(OemAvMutePlayer(5, AvMutePlayerInfo{FALSE, FALSE}));
    ASSERT_TRUE(SndGetMute(p->hSndChannel, &m));
    EXPECT_EQ(FALSE, m.outDevMute);
  });
}

TEST(PlayerPort, AVolumeSetBeforeTheChannelIsTheOneTheChannelTakes) {
  RunAudio([&] {
    avtest::Boot();
    AvPlayerInfo* p = avtest::Player(6, AV_PLAYER_BUF, AV_CODEC_AUDIO_MIDI);
    EXPECT_TRUE(OemAvSetVolumeLevel(6, AvAudioVolume{2, 37, 11, 0}));
    EXPECT_EQ(37, OemAvGetVolumeLevel(6));
    EXPECT_EQ(2u, p->volumeLevel.channelCount);
    ASSERT_TRUE(__OemAvSetSoundPath(6, SND_TYPE_MIDI));
    SndChannel c{};
    ASSERT_TRUE(__SndGetChannelInfo(p->hSndChannel, &c));
    EXPECT_EQ(37, c.volume.leftVolume);
    EXPECT_EQ(6, c.hAvPlayer);
    EXPECT_EQ(SND_TYPE_MIDI, c.type);
  });
}

TEST(PlayerPort, StoppingADtmfPlayerThatNeverPlayedDropsItsChannelAndSucceeds) {
  RunAudio([&] {
    avtest::Boot();
    AvPlayerInfo* p = avtest::Player(7, AV_PLAYER_BUF, AV_CODEC_AUDIO_DTMF_TONE);
    ASSERT_TRUE(OemAvCreatePlayer(7, nullptr));
    EXPECT_EQ(AV_PLAYER_STATE_CREATED, p->playerState);
    ASSERT_TRUE(__OemAvSetSoundPath(7, SND_TYPE_DTMF));
    const HSndChannel channel = p->hSndChannel;
    ASSERT_NE(SND_INVALID_CHANNEL, channel);
    EXPECT_TRUE(OemAvStopPlayer(7));
    EXPECT_EQ(SND_INVALID_CHANNEL, p->hSndChannel);
    SndInputParam in{};
    in.type = SND_TYPE_DTMF;
    in.hAvPlayer = -1;
    EXPECT_EQ(channel, SndCreateChannel(in));  // the freed handle is the lowest free one again
    EXPECT_EQ(AV_PLAYER_STATE_CREATED, p->playerState);
  });
}

TEST(PlayerPort, AVideoPlayerInCreatedIsWaitedForOnlyWhileItsStartIsUnderway) {
  struct Case {
    BOOL starting;  // the video player's start is awaiting its answer
    BOOL saved;     // a framework player has set the saved flag
    BOOL stopped;
  };
  const Case cases[] = {{FALSE, TRUE, TRUE}, {FALSE, FALSE, TRUE}, {TRUE, FALSE, FALSE}};
  RunAudio([&] {
    avtest::Boot();
    avtest::OpenLog();
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "starting " << c.starting << " saved " << c.saved);
      AvPlayerInfo* p = avtest::Player(8, AV_PLAYER_FILE, AV_CODEC_VIDEO_MPEG4, "/Media/v.mp4");
      avOemPlayerType[8] = OEM_AV_OMX_VIDEO_PLAYER;
      p->playerState = AV_PLAYER_STATE_CREATED;
      ASSERT_TRUE(__OemAvSetSoundPath(8, SND_TYPE_AAC));
      bOmxVideoStarting = c.starting;
      SavedPlayerInfo.bSaved = c.saved;
      EXPECT_EQ(c.stopped, OemAvStopPlayer(8));
      EXPECT_EQ(!c.stopped, avtest::Logged("OemAvStopPlayer: AvStartPlayer already called."));
      EXPECT_EQ(c.stopped, p->hSndChannel == SND_INVALID_CHANNEL);
      EXPECT_EQ(AV_PLAYER_STATE_CREATED, p->playerState);
      OemAvDropSndChannel(p);
      bOmxVideoStarting = FALSE;
    }
  });
}

}  // namespace
