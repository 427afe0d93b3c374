// Tests of the GL player layer and the framework audio player over the
// media API: an MP3 file played to its end through the player port, with
// the requests carried by "HMEDIA" and the states the application hears;
// the refusals of the layer (a second GL media player, player numbers
// past the table, handles that are not the current playback, a second
// parked file); a parked playback restored, still reporting to the engine
// so that its stop ends; the engine routing of update and last-frame
// messages; and the start's refusal of a video profile the players do not
// play; an ASF clip's duration and metadata and an MP3 file's; the
// framework audio player's error states, pause, stop and jump rules.
#include <gtest/gtest.h>

#include "AudioFixtures.h"
#include "AudioTestSupport.h"
#include "AvTestSupport.h"
#include "BoardGlueTestSupport.h"
#include "GL_Player.h"
#include "Harness.h"
#include "RecordingRenderer.h"
#include "VideoClips.h"

namespace {

using audiotest::RunAudio;
using Strings = std::vector<std::string>;

struct EngineLog {
  std::vector<std::pair<uint32_t, MP_CBMSG_t>> messages;
};
EngineLog* gEngine = nullptr;

void OnEngine(uint32_t player, MP_CBMSG_t msg, uintptr_t, uintptr_t) {
  if (gEngine != nullptr) gEngine->messages.push_back({player, msg});
}

// The layer set up for `player`, its engine messages going to `log`.
void InitLayerFor(uint32_t player, EngineLog* log) {
  gEngine = log;
  PLAY_CONFIG_TYPE config{};
  config.CurrentOemhPlayer = player;
  config.enginecallback = OnEngine;
  ASSERT_EQ(PLAY_RC_SUCCESS, Play_Init(&config));
}

TEST(GlPlayer, AnMp3FilePlaysToItsEndThroughThePlayerPort) {
  audiofix::Bytes mp3 = audiofix::SoxSine("mp3", 44100, 1, 1.0, 900, "-C 128");
  RunAudio([&] {
    avtest::Boot();
    ASSERT_TRUE(gluetest::WriteBytes("/Media/song.mp3", mp3));
    RecordingRenderer sink;
    UseRecordingRenderer(&sink);
    AvPlayerInfo* p = avtest::Player(2, AV_PLAYER_FILE, AV_CODEC_AUDIO_MP3, "/Media/song.mp3");
    ASSERT_TRUE(OemAvCreatePlayer(2, nullptr));
    EXPECT_EQ(SND_TYPE_MP3, p->sndPathType);
    EXPECT_NEAR(1000.0, double(p->inputMedia.time), 60.0);  // the file's run time, ms
    EXPECT_EQ((Strings{"CREATED event 1"}), avtest::TakeIndications());
    ASSERT_TRUE(OemAvStartPlayer(2));
    EXPECT_EQ(TRUE, SavedPlayerInfo.bSaved);
    for (int i = 0; i < 300 && p->playerState != AV_PLAYER_STATE_ENDOFCLIP; ++i) KnSleep(20);
    EXPECT_EQ(AV_PLAYER_STATE_ENDOFCLIP, p->playerState);
    const Strings heard = avtest::TakeIndications();
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ("PLAYING event 0", heard.front()) << testing::PrintToString(heard);
    EXPECT_EQ("ENDOFCLIP event 0", heard.back()) << testing::PrintToString(heard);
    EXPECT_GT(sink.pcm.size(), 40000u);  // most of the second
    EXPECT_TRUE(OemAvStopPlayer(2));
    EXPECT_TRUE(OemAvDeletePlayer(2));
    EXPECT_EQ(0u, playvll_handle);
    EXPECT_EQ(0, bIsCreatedNotDestructed);
    UseRecordingRenderer(nullptr);
  });
}

TEST(GlPlayer, APausedMp3ResumesFromItsPositionAndStops) {
  audiofix::Bytes mp3 = audiofix::SoxSine("mp3", 44100, 1, 3.0, 900, "-C 128");
  RunAudio([&] {
    avtest::Boot();
    ASSERT_TRUE(gluetest::WriteBytes("/Media/long.mp3", mp3));
    RecordingRenderer sink;
    UseRecordingRenderer(&sink);
    AvPlayerInfo* p = avtest::Player(1, AV_PLAYER_FILE, AV_CODEC_AUDIO_MP3, "/Media/long.mp3");
    ASSERT_TRUE(OemAvCreatePlayer(1, nullptr));
    ASSERT_TRUE(OemAvStartPlayer(1));
    for (int i = 0; i < 100 && p->playerState != AV_PLAYER_STATE_PLAYING; ++i) KnSleep(20);
    ASSERT_EQ(AV_PLAYER_STATE_PLAYING, p->playerState);
    KnSleep(1000);
    avtest::TakeIndications();
    ASSERT_TRUE(OemAvPausePlayer(1));
    for (int i = 0; i < 100 && p->playerState != AV_PLAYER_STATE_PAUSED; ++i) KnSleep(20);
    EXPECT_EQ(AV_PLAYER_STATE_PAUSED, p->playerState);
    EXPECT_NEAR(1000.0, double(p->playpos), 300.0);
    EXPECT_EQ(SND_INVALID_CHANNEL, p->hSndChannel);
    EXPECT_EQ(p->playpos / 1000, OemAvGetCurrentLaptime(1));  // seconds
    EXPECT_FALSE(OemAvPausePlayer(1));                        // already paused
    ASSERT_TRUE(OemAvResumePlayer(1));
    for (int i = 0; i < 100 && p->playerState != AV_PLAYER_STATE_PLAYING; ++i) KnSleep(20);
    EXPECT_EQ(AV_PLAYER_STATE_PLAYING, p->playerState);
    EXPECT_NE(SND_INVALID_CHANNEL, p->hSndChannel);
    KnSleep(300);
    EXPECT_GE(OemAvGetCurrentLaptime(1), 1u);  // went on from the paused second
    ASSERT_TRUE(OemAvStopPlayer(1));
    for (int i = 0; i < 100 && p->playerState != AV_PLAYER_STATE_STOPPED; ++i) KnSleep(20);
    EXPECT_EQ(AV_PLAYER_STATE_STOPPED, p->playerState);
    const Strings heard = avtest::TakeIndications();
    EXPECT_TRUE(audiotest::InOrder(heard, {"PAUSED event 0", "PLAYING event 0", "STOPPED event 0"}))
        << testing::PrintToString(heard);
    EXPECT_TRUE(OemAvDeletePlayer(1));
    UseRecordingRenderer(nullptr);
  });
}

// The framework audio player's own rules, without a framework player: an
// error answer sets the failure state of the state it came in, with the
// parameter its code gives; a pause while resuming is refused; a paused
// player stops at once; a jump stays inside the clip (the unsigned time of
// a jump before the start is negative); a repeat while stopping does not
// restart.
TEST(GlPlayer, TheAudioEngineKeepsItsErrorsPausesStopsAndJumpsToItsRules) {
  RunAudio([] {
    avtest::Boot();
    AvPlayerInfo* p = avtest::Player(3, AV_PLAYER_FILE, AV_CODEC_AUDIO_MP3, "/Media/none.mp3");
    struct ErrorCase {
      AvPlayerStatus state;
      uintptr_t code;
      AvPlayerStatus next;
      const char* heard;
    };
    const ErrorCase errors[] = {
        {AV_PLAYER_STATE_CREATED, 0, AV_PLAYER_STATE_PLAY_FAIL, "PLAY_FAIL event 35"},
        {AV_PLAYER_STATE_PLAYING, VC_ERR_NOT_SUPPORTED, AV_PLAYER_STATE_PLAY_FAIL,
         "PLAY_FAIL event 43"},
        {AV_PLAYER_STATE_STOPPING, 0, AV_PLAYER_STATE_STOP_FAIL, "STOP_FAIL event 0"},
        {AV_PLAYER_STATE_PAUSING, VC_ERR_BAD_SOURCE, AV_PLAYER_STATE_PAUSE_FAIL,
         "PAUSE_FAIL event 35"},
        {AV_PLAYER_STATE_RESUMING, 0, AV_PLAYER_STATE_RESUME_FAIL, "RESUME_FAIL event 35"},
        {AV_PLAYER_STATE_PAUSED, 0, AV_PLAYER_STATE_PLAY_FAIL, "PLAY_FAIL event 0"},
    };
    avtest::TakeIndications();
    for (const ErrorCase& c : errors) {
      p->playerState = c.state;
      __OmxAudioPlayerEngineCallback(3, MP_CBMSG_ERROR, c.code, 0);
      EXPECT_EQ(c.next, p->playerState) << c.heard;
      EXPECT_EQ((Strings{c.heard}), avtest::TakeIndications());
    }

    p->playerState = AV_PLAYER_STATE_RESUMING;
    EXPECT_FALSE(_AvPauseOmxAudioPlayer(3));
    EXPECT_EQ(AV_PLAYER_STATE_RESUMING, p->playerState);
    p->playerState = AV_PLAYER_STATE_PAUSED;
    EXPECT_TRUE(_AvStopOmxAudioPlayer(3));
    EXPECT_EQ(AV_PLAYER_STATE_STOPPED, p->playerState);
    EXPECT_EQ((Strings{"STOPPED event 0"}), avtest::TakeIndications());

    // A repeat that finds the player being stopped does not restart it.
    avtest::OpenLog();
    p->bRepeat = TRUE;
    p->playerState = AV_PLAYER_STATE_STOPPING;
    p->playpos = 700;
    __OmxAudioPlayerEngineCallback(3, MP_CBMSG_FINISH, 0, 0);
    EXPECT_TRUE(avtest::Logged("is stopping by UI! Do not repeat!"));
    EXPECT_EQ(AV_PLAYER_STATE_STOPPING, p->playerState);
    EXPECT_EQ(700u, p->playpos);
    EXPECT_TRUE(avtest::TakeIndications().empty());
    p->bRepeat = FALSE;

    // The file is not there: each jump fails once its position is set.
    p->inputMedia.time = 5000;
    for (auto [asked, kept] :
         {std::pair<INT32, UINT32>{7000, 4900}, {5000, 4900}, {-300, 0}, {1200, 1200}}) {
      _AvJumpToTimeOmxAudioPlayer(3, UINT32(asked));
      EXPECT_EQ(kept, p->playpos) << asked;
      EXPECT_EQ(kept, p->elapsedTime) << asked;
    }
  });
}

TEST(GlPlayer, TheLayerRefusesASecondPlayerNumbersPastTheTableAndStaleHandles) {
  RunAudio([&] {
    avtest::Boot();
    PLAY_CONFIG_TYPE config{};
    ASSERT_EQ(PLAY_RC_SUCCESS, Play_Init(&config));
    EXPECT_EQ(-1, GL_MediaPlayer_Create(64));
    EXPECT_EQ(FALSE, GL_MediaPlayer_Pause(64));
    EXPECT_EQ(FALSE, GL_MediaPlayer_Seek(64, 0));
    EXPECT_EQ(0, GL_MediaPlayer_Create(1));
    EXPECT_EQ(2, GL_MediaPlayer_Create(1));
    EXPECT_EQ(PLAY_RC_SUCCESS, GL_MediaPlayer_GetResponse(0, GL_CREATE, 500));
    EXPECT_NE(0u, playvll_handle);
    for (uint32_t h : {0u, 0xFFFF0001u, 12345u}) EXPECT_EQ(PLAY_RC_INVALID_HANDLE, Play_Stop(h));
    EXPECT_EQ(PLAY_RC_INVALID_HANDLE, Play_Suspend(12345));
    EXPECT_EQ(PLAY_RC_INVALID_HANDLE, Play_Restore(12345));
    EXPECT_EQ(0, GL_MediaPlayer_Delete(1));
    EXPECT_EQ(PLAY_RC_SUCCESS, GL_MediaPlayer_GetResponse(0, GL_DELETE, 500));
    EXPECT_EQ(0u, playvll_handle);
    EXPECT_EQ(0, GL_MediaPlayer_Create(1));  // a new one after the delete
    EXPECT_EQ(PLAY_RC_SUCCESS, GL_MediaPlayer_GetResponse(0, GL_CREATE, 500));
    EXPECT_EQ(0, GL_MediaPlayer_Delete(1));
    EXPECT_EQ(PLAY_RC_SUCCESS, GL_MediaPlayer_GetResponse(0, GL_DELETE, 500));
  });
}

TEST(GlPlayer, UpdatesStayInTheLayerAndTheLastFrameReachesTheEngineFirst) {
  RunAudio([&] {
    avtest::Boot();
    EngineLog log;
    ASSERT_NO_FATAL_FAILURE(InitLayerFor(6, &log));
    PlayMPCallback(1, MP_CBMSG_UPDATE, 0, 1234);
    EXPECT_EQ(1234u, currentPlayElapsedTime);
    EXPECT_EQ(1234u, PlayConfig.CurrentTime);
    EXPECT_TRUE(log.messages.empty());
    PlayMPCallback(1, MP_CBMSG_LASTFRAME, 0, 0);
    ASSERT_EQ(1u, log.messages.size());
    EXPECT_EQ(6u, log.messages[0].first);
    EXPECT_EQ(MP_CBMSG_LASTFRAME, log.messages[0].second);
    EXPECT_EQ(-1, Play_GetStatus());
    PlayMPCallback(1, MP_CBMSG_FINISH, 0, 0);
    EXPECT_EQ(MP_CBMSG_FINISH, Play_GetStatus());
    // A stop the layer did not ask for (the end of a loop) is only noted.
    PlayMPCallback(1, MP_CBMSG_STOP, 0, 0);
    EXPECT_EQ(MP_CBMSG_STOP, Play_GetStatus());
    EXPECT_EQ(3u, log.messages.size());
    gEngine = nullptr;
  });
}

size_t Count(const EngineLog& log, MP_CBMSG_t msg) {
  size_t n = 0;
  for (const auto& m : log.messages) n += m.second == msg ? 1 : 0;
  return n;
}

// A parked playback keeps its file and position; a second park is refused
// and keeps the first; the restored playback still reports to the engine,
// so that its stop is acknowledged.
TEST(GlPlayer, ARestoredPlaybackReportsAndStopsAfterItsPark) {
  audiofix::Bytes wav = audiofix::SoxSine("wavpcm", 8000, 1, 3.0, 400, "-b 16");
  RunAudio([&] {
    avtest::Boot();
    ASSERT_TRUE(gluetest::WriteBytes("/Media/park.wav", wav));
    RecordingRenderer sink;
    UseRecordingRenderer(&sink);
    EngineLog log;
    ASSERT_NO_FATAL_FAILURE(InitLayerFor(3, &log));
    ASSERT_EQ(0, GL_MediaPlayer_Create(3));
    ASSERT_EQ(PLAY_RC_SUCCESS, GL_MediaPlayer_GetResponse(0, GL_CREATE, 500));
    uint32_t handle = 0;
    ASSERT_EQ(PLAY_RC_SUCCESS, Play_Start("/Media/park.wav", nullptr, &handle, 0));
    for (int i = 0; i < 100 && Count(log, MP_CBMSG_START) == 0; ++i) KnSleep(20);
    ASSERT_EQ(1u, Count(log, MP_CBMSG_START));
    for (int i = 0; i < 100 && currentPlayElapsedTime < 500; ++i) KnSleep(20);
    const uint32_t parkedAt = currentPlayElapsedTime;
    EXPECT_GE(parkedAt, 500u);
    EXPECT_EQ(PLAY_RC_SUCCESS, Play_Suspend(handle));
    EXPECT_EQ(1, PauseFileEnv.in_use);
    EXPECT_STREQ("/Media/park.wav", reinterpret_cast<const char*>(PauseFileEnv.FileName));
    EXPECT_EQ(parkedAt, PauseFileEnv.Position);
    EXPECT_EQ(PLAY_RC_INVALID_HANDLE, Play_Suspend(handle));  // one parked file at a time
    EXPECT_EQ(parkedAt, PauseFileEnv.Position);
    ASSERT_EQ(PLAY_RC_SUCCESS, Play_Restore(handle));
    EXPECT_EQ(0, PauseFileEnv.in_use);
    EXPECT_EQ(handle, internal_handle);
    for (int i = 0; i < 100 && Count(log, MP_CBMSG_START) < 2; ++i) KnSleep(20);
    // Without the engine routing the stop below would wait for ever.
    ASSERT_EQ(2u, Count(log, MP_CBMSG_START));
    for (int i = 0; i < 100 && currentPlayElapsedTime < parkedAt; ++i) KnSleep(20);
    EXPECT_GE(currentPlayElapsedTime, parkedAt);  // went on from the parked position
    EXPECT_EQ(PLAY_RC_SUCCESS, Play_Stop(handle));
    EXPECT_EQ(MP_CBMSG_STOP, Play_GetStatus());
    EXPECT_EQ(0, GL_MediaPlayer_Delete(3));
    EXPECT_EQ(PLAY_RC_SUCCESS, GL_MediaPlayer_GetResponse(0, GL_DELETE, 500));
    UseRecordingRenderer(nullptr);
    gEngine = nullptr;
  });
}

// One second of a 16 kHz tone in `audio`, of test picture in `video` (either
// may be empty), as `name`.
videoclips::Bytes OneSecondClip(const hosttools::TempDir& dir, const std::string& name,
                                const std::vector<std::string>& video,
                                const std::vector<std::string>& audio) {
  std::vector<std::string> a;
  if (!video.empty())
    a.insert(a.end(), {"-f", "lavfi", "-i", "testsrc=size=176x144:rate=10:duration=1"});
  if (!audio.empty())
    a.insert(a.end(), {"-f", "lavfi", "-i", "sine=frequency=440:sample_rate=16000:duration=1"});
  a.insert(a.end(), video.begin(), video.end());
  a.insert(a.end(), audio.begin(), audio.end());
  return videoclips::Ffmpeg(dir, a, name);
}

// A video profile the players do not play is refused at the start: the
// engine hears the error, and the refused playback has no handle to stop.
TEST(GlPlayer, AnMp4OfAMainProfileH264IsRefusedAtItsStartAndABaselineOneStarts) {
  hosttools::TempDir dir;
  const std::vector<std::string> h264 = {"-c:v",     "libx264", "-g",        "10",
                                         "-pix_fmt", "yuv420p", "-profile:v"};
  std::vector<std::string> main = h264, baseline = h264;
  main.push_back("main");
  baseline.push_back("baseline");
  const videoclips::Bytes refused = OneSecondClip(dir, "main.mp4", main, {});
  const videoclips::Bytes played = OneSecondClip(dir, "baseline.mp4", baseline, {});
  RunAudio([&] {
    avtest::Boot();
    ASSERT_TRUE(gluetest::WriteBytes("/Media/main.mp4", refused));
    ASSERT_TRUE(gluetest::WriteBytes("/Media/baseline.mp4", played));
    EngineLog log;
    ASSERT_NO_FATAL_FAILURE(InitLayerFor(4, &log));
    ASSERT_EQ(0, GL_MediaPlayer_Create(4));
    ASSERT_EQ(PLAY_RC_SUCCESS, GL_MediaPlayer_GetResponse(0, GL_CREATE, 500));
    uint32_t handle = 0;
    EXPECT_EQ(PLAY_RC_UNKNOWN_COMMAND, Play_Start("/Media/main.mp4", nullptr, &handle, 0));
    ASSERT_EQ(1u, log.messages.size());
    EXPECT_EQ(4u, log.messages[0].first);
    EXPECT_EQ(MP_CBMSG_ERROR, log.messages[0].second);
    EXPECT_EQ(PLAY_REJECTED_HANDLE, internal_handle);
    for (uint32_t h : {handle, PLAY_REJECTED_HANDLE})
      EXPECT_EQ(PLAY_RC_INVALID_HANDLE, Play_Stop(h));
    EXPECT_EQ(PLAY_RC_SUCCESS, Play_Start("/Media/baseline.mp4", nullptr, &handle, 0));
    EXPECT_EQ(handle, internal_handle);
    EXPECT_EQ(PLAY_RC_SUCCESS, Play_Stop(handle));
    EXPECT_EQ(0, GL_MediaPlayer_Delete(4));
    EXPECT_EQ(PLAY_RC_SUCCESS, GL_MediaPlayer_GetResponse(0, GL_DELETE, 500));
    gEngine = nullptr;
  });
}

// An ASF clip gives its duration and, as metadata, its streams (the sound's
// bit rate in place of the picture's) and its tag (the ASF reader always
// gives one, empty texts for a clip without); fields the file does not
// fill stay as the caller had them.
TEST(GlPlayer, AnAsfClipGivesItsDurationStreamsAndTag) {
  hosttools::TempDir dir;
  const std::vector<std::string> wmv = {"-c:v", "wmv2", "-b:v", "64k"};
  const videoclips::Bytes tagged =
      OneSecondClip(dir, "tagged.asf", wmv,
                    {"-c:a", "libmp3lame", "-b:a", "32k", "-metadata", "title=Tune", "-metadata",
                     "album=Disc", "-f", "asf"});
  std::vector<std::string> silent = wmv;
  silent.insert(silent.end(), {"-map_metadata", "-1", "-f", "asf"});
  const videoclips::Bytes plain = OneSecondClip(dir, "plain.asf", silent, {});
  RunAudio([&] {
    avtest::Boot();
    ASSERT_TRUE(gluetest::WriteBytes("/Media/tagged.asf", tagged));
    ASSERT_TRUE(gluetest::WriteBytes("/Media/plain.asf", plain));
    constexpr uint32_t kCallers = 7;
    struct Case {
      const char* file;
      bool sound;
      std::string title, album;
    } cases[] = {
        {"/Media/tagged.asf", true, "Tune", "Disc"},
        {"/Media/plain.asf", false, "", ""},
    };
    for (const Case& c : cases) {
      uint32_t ms = 0;
      EXPECT_EQ(PLAY_RC_SUCCESS, Play_GetTotalPlayTime(c.file, &ms)) << c.file;
      EXPECT_NEAR(1000.0, ms, 150.0) << c.file;
      AvFileContentInfo info{};
      info.sampleRate = info.channels = info.headerPos = kCallers;
      info.bMusic = TRUE;
      ASSERT_EQ(PLAY_RC_SUCCESS, Play_GetMetaData(c.file, &info)) << c.file;
      EXPECT_NEAR(1000.0, info.duration, 150.0) << c.file;
      EXPECT_EQ(176u, info.width) << c.file;
      EXPECT_EQ(144u, info.height) << c.file;
      if (c.sound) {
        EXPECT_EQ(32000u, info.bitRate) << "the sound's bit rate";
        EXPECT_EQ(16000u, info.sampleRate);
        EXPECT_EQ(1u, info.channels);
      } else {
        EXPECT_GT(info.bitRate, 32000u) << "the picture's bit rate";
        EXPECT_EQ(kCallers, info.sampleRate);
        EXPECT_EQ(kCallers, info.channels);
      }
      EXPECT_EQ(kCallers, info.headerPos) << c.file;
      ASSERT_NE(nullptr, info.pTitle) << c.file;
      EXPECT_EQ(c.title, std::string(info.pTitle, info.titleLen)) << c.file;
      EXPECT_EQ(c.album, std::string(info.pAlbum, info.albumLen)) << c.file;
      EXPECT_EQ(18u, info.genreLen) << c.file;
      EXPECT_EQ(5u, info.yearLen) << c.file;
      EXPECT_FALSE(info.bMusic);
    }
  });
}

// An MP3 file's metadata comes from its ID3 tag and its MP3 properties.
TEST(GlPlayer, AnMp3FileGivesItsId3TextsAndStream) {
  hosttools::TempDir dir;
  const videoclips::Bytes mp3 = OneSecondClip(
      dir, "song.mp3", {},
      {"-c:a", "libmp3lame", "-b:a", "32k", "-id3v2_version", "3", "-metadata", "title=Song",
       "-metadata", "artist=Band", "-metadata", "album=Disc", "-metadata", "composer=Pen"});
  RunAudio([&] {
    avtest::Boot();
    ASSERT_TRUE(gluetest::WriteBytes("/Media/song.mp3", mp3));
    AvFileContentInfo info{};
    info.bVideo = TRUE;
    ASSERT_EQ(PLAY_RC_SUCCESS, Play_GetMetaData("/Media/song.mp3", &info));
    // The reader's text lengths count the frame's closing zero.
    const auto text = [](const char* p, UINT32 n) {
      return p ? std::string(p, n).c_str() : std::string("(none)");
    };
    EXPECT_EQ("Song", text(info.pTitle, info.titleLen));
    EXPECT_EQ("Band", text(info.pArtist, info.artistLen));
    EXPECT_EQ("Disc", text(info.pAlbum, info.albumLen));
    EXPECT_EQ("Pen", text(info.pComposer, info.composerLen));
    EXPECT_EQ(5u, info.yearLen);
    EXPECT_EQ(18u, info.genreLen);
    EXPECT_EQ(9u, info.recordingDateLen);
    EXPECT_EQ(nullptr, info.pComment);
    EXPECT_NEAR(32000.0, info.bitRate, 2000.0);
    EXPECT_EQ(16000u, info.sampleRate);
    EXPECT_NEAR(1000.0, info.duration, 150.0);
    EXPECT_EQ(mp3.size(), info.fileLen);
    EXPECT_FALSE(info.bVideo);
  });
}

}  // namespace
