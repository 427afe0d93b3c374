// Tests of the framework video player: an MPEG-4 file with AAC sound
// created through the player port (clip kind, sound path, the GL layer's
// configuration with the frame callback) and played through the playback
// graph into its canvas, paused and resumed, to the end of the clip; a
// paused video parked by a sound player and rebuilt where it was; an
// oversized clip reported and still created; the engine callback's states
// and events, also for a parked player; the frames shown in the canvas;
// the jump rounding and the pause refused at the end.
#include <gtest/gtest.h>

#include "AudioFixtures.h"
#include "AudioTestSupport.h"
#include "AvTestSupport.h"
#include "BoardGlueTestSupport.h"
#include "Harness.h"
#include "OemAvOmxVideoPlayer.h"
#include "VideoClips.h"

namespace {

using audiotest::RunAudio;
using Strings = std::vector<std::string>;

// `seconds` of test picture at `size` with a 16 kHz AAC tone, as MP4.
videoclips::Bytes Mp4(const hosttools::TempDir& dir, const std::string& size, int seconds) {
  const std::string d = std::to_string(seconds);
  return videoclips::Ffmpeg(
      dir,
      {"-f", "lavfi", "-i", "testsrc=size=" + size + ":rate=10:duration=" + d, "-f", "lavfi", "-i",
       "sine=frequency=440:sample_rate=16000:duration=" + d, "-c:v", "mpeg4", "-g", "5", "-bf", "0",
       "-c:a", "aac", "-b:a", "32k"},
      "clip.mp4");
}

struct VideoPlayerFixture {
  OemAvVideoCanvas canvas{};
  void Setup() {
    avtest::Boot();  // the port's start enters the video player
    saveOmxVideoPlayerInfo = {-1, 0, FALSE, 0};
    for (auto& c : hVideoCanvas) c = nullptr;
  }
  // Player 3 on `clip` (MPEG-4 pictures with MPEG-4 sound) as
  // /Media/clip.mp4, drawing into the canvas, created through the port.
  AvPlayerInfo* Create(const videoclips::Bytes& clip) {
    EXPECT_TRUE(gluetest::WriteBytes("/Media/clip.mp4", clip));
    AvPlayerInfo* p = avtest::Player(3, AV_PLAYER_FILE, AV_CODEC_VIDEO_MPEG4 + AV_CODEC_AUDIO_MPEG4,
                                     "/Media/clip.mp4");
    hVideoCanvas[3] = &canvas;
    EXPECT_TRUE(OemAvCreatePlayer(3, nullptr));
    return p;
  }
};

// Lets virtual time run until the player's state is `state` (at most `ms`).
bool WaitState(const AvPlayerInfo* p, UINT16 state, int ms) {
  for (int t = 0; t < ms && p->playerState != state; t += 20) KnSleep(20);
  return p->playerState == state;
}

TEST(VideoPlayer, AnMpeg4ClipPlaysThroughThePortIntoItsCanvasWithPauseToItsEnd) {
  hosttools::TempDir dir;
  const videoclips::Bytes clip = Mp4(dir, "176x144", 2);
  RunAudio([&] {
    VideoPlayerFixture f;
    f.Setup();
    AvPlayerInfo* p = f.Create(clip);
    EXPECT_EQ((Strings{"CREATED event 3"}), avtest::TakeIndications());  // audio and video
    EXPECT_EQ(SND_TYPE_AAC, p->sndPathType);
    EXPECT_EQ(176u, omxVideoPlayerInfo.width);
    EXPECT_EQ(144u, omxVideoPlayerInfo.height);
    EXPECT_NEAR(2000.0, double(omxVideoPlayerInfo.totaltime), 100.0);
    EXPECT_TRUE(_AvIsActiveOmxVideoPlayer());
    EXPECT_EQ(3, _AvGetActiveOmxVideoPlayer());
    const PLAY_CONFIG_TYPE& config = PlayConfig;  // the GL layer's configuration
    EXPECT_STREQ("/Media/clip.mp4", config.playFileName);
    EXPECT_EQ(&OemAvDisplayVideoFrame, config.screenMgrcallback);
    EXPECT_EQ(&OmxVideoPlayerEngineCallback, config.enginecallback);
    UINT32 w = 0, h = 0;
    EXPECT_TRUE(OemAvGetPlayerVideoSize(3, &w, &h));
    EXPECT_EQ(176u, w);

    ASSERT_TRUE(OemAvStartPlayer(3));
    EXPECT_TRUE(_OemAvGetOmxVideoPlayerStarting());
    TASK_ASSERT(ASSERT_TRUE(WaitState(p, AV_PLAYER_STATE_PLAYING, 3000)));
    EXPECT_FALSE(_OemAvGetOmxVideoPlayerStarting());
    for (int i = 0; i < 50 && f.canvas.shows < 5; ++i) KnSleep(20);
    // The decoded frames themselves are the canvas's input, in the clip's size.
    EXPECT_GE(f.canvas.shows, 5u);
    EXPECT_TRUE(omxVideoPlayerInfo.bnfirstframe);
    EXPECT_EQ(GRP_COLOR_FORMAT_YCBCR_420_PLANAR, f.canvas.colorFormat);
    EXPECT_EQ(176u, f.canvas.inWidth);
    EXPECT_EQ(144u, f.canvas.inHeight);
    EXPECT_EQ(176u, f.canvas.shownWidth);
    EXPECT_EQ(144u, f.canvas.shownHeight);
    EXPECT_NE(nullptr, f.canvas.inputBuffer);
    EXPECT_EQ(f.canvas.inputBuffer, omxVideoPlayerInfo.pPauseFrameBuff);

    // A pause holds the pictures until the resume.
    ASSERT_TRUE(OemAvPausePlayer(3));
    EXPECT_TRUE(WaitState(p, AV_PLAYER_STATE_PAUSED, 1000));
    KnSleep(100);
    const UINT32 held = f.canvas.shows;
    KnSleep(600);
    EXPECT_EQ(held, f.canvas.shows);
    ASSERT_TRUE(OemAvResumePlayer(3));
    EXPECT_TRUE(WaitState(p, AV_PLAYER_STATE_PLAYING, 1000));

    // To the end of the clip: 20 pictures in all.
    EXPECT_TRUE(WaitState(p, AV_PLAYER_STATE_ENDOFCLIP, 4000));
    EXPECT_EQ(
        (Strings{"PLAYING event 0", "PAUSED event 0", "PLAYING event 0", "ENDOFCLIP event 0"}),
        avtest::TakeIndications());
    EXPECT_EQ(20u, f.canvas.shows);
    EXPECT_TRUE(_AvEofOmxVideoPlayer(0, 3));
    EXPECT_TRUE(OemAvStopPlayer(3));
    EXPECT_TRUE(OemAvDeletePlayer(3));
    EXPECT_EQ(AV_PLAYER_STATE_CLOSED, p->playerState);
    EXPECT_FALSE(_AvIsActiveOmxVideoPlayer());
  });
}

// A paused video is parked when a sound player is created; its resume
// rebuilds it at the saved position, and the application hears PLAYING
// only once the rebuilt player has started.
TEST(VideoPlayer, ASoundPlayerParksAPausedVideoWhichResumesWhereItWas) {
  hosttools::TempDir dir;
  const videoclips::Bytes clip = Mp4(dir, "176x144", 3);
  const audiofix::Bytes mp3 = audiofix::SoxSine("mp3", 44100, 1, 1.0, 900, "-C 128");
  RunAudio([&] {
    VideoPlayerFixture f;
    f.Setup();
    ASSERT_TRUE(gluetest::WriteBytes("/Media/tone.mp3", mp3));
    AvPlayerInfo* v = f.Create(clip);
    PLAY_CONFIG_TYPE window{};
    GL_Play_GetConfiguration(3, &window);
    EXPECT_EQ((std::vector<uint32_t>{0, 0, 176, 144}),
              (std::vector<uint32_t>{window.start_x, window.start_y, window.width, window.height}))
        << "the clip's window";
    ASSERT_TRUE(OemAvStartPlayer(3));
    TASK_ASSERT(ASSERT_TRUE(WaitState(v, AV_PLAYER_STATE_PLAYING, 3000)));
    KnSleep(1500);
    ASSERT_TRUE(OemAvPausePlayer(3));
    TASK_ASSERT(ASSERT_TRUE(WaitState(v, AV_PLAYER_STATE_PAUSED, 1000)));
    avtest::TakeIndications();

    AvPlayerInfo* a = avtest::Player(5, AV_PLAYER_FILE, AV_CODEC_AUDIO_MP3, "/Media/tone.mp3");
    ASSERT_TRUE(OemAvCreatePlayer(5, nullptr));
    EXPECT_EQ(AV_PLAYER_STATE_CREATED, a->playerState);
    EXPECT_TRUE(_AvExistSaveOmxVideoPlayer());
    EXPECT_TRUE(_AvCheckSaveOmxVideoPlayer(3));
    EXPECT_FALSE(_AvIsActiveOmxVideoPlayer());          // its framework player is gone
    EXPECT_EQ(AV_PLAYER_STATE_PAUSED, v->playerState);  // as the application left it
    // The canvas keeps the last picture shown, copied out of the framework.
    EXPECT_EQ(nullptr, f.canvas.inputBuffer);
    EXPECT_EQ(size_t(176 * 144 * 3 / 2), f.canvas.surface.size());
    EXPECT_NE(std::string(f.canvas.surface.size(), '\0'),
              std::string(f.canvas.surface.begin(), f.canvas.surface.end()));
    const UINT32 savedAt = saveOmxVideoPlayerInfo.currentTS;
    EXPECT_NEAR(1500.0, double(savedAt), 250.0);
    EXPECT_EQ(savedAt / 1000, _AvGetCurrentLaptimeOmxVideoPlayer(3));
    ASSERT_TRUE(OemAvDeletePlayer(5));
    avtest::TakeIndications();

    const UINT32 shown = f.canvas.shows;
    ASSERT_TRUE(OemAvResumePlayer(3));
    EXPECT_TRUE(avtest::TakeIndications().empty());  // not yet: the player is being rebuilt
    EXPECT_EQ(savedAt, v->playpos);
    TASK_ASSERT(ASSERT_TRUE(WaitState(v, AV_PLAYER_STATE_PLAYING, 3000)));
    EXPECT_EQ((Strings{"PLAYING event 0"}), avtest::TakeIndications());
    EXPECT_FALSE(_AvExistSaveOmxVideoPlayer());
    EXPECT_EQ(-1, saveOmxVideoPlayerInfo.hSavePlayer);
    KnSleep(1000);
    EXPECT_GT(f.canvas.shows, shown + 5);
    // The rest of the clip from the saved position, not from its start.
    EXPECT_GT(GL_MediaPlayer_GetCurrentLaptime(), savedAt);
    EXPECT_TRUE(WaitState(v, AV_PLAYER_STATE_ENDOFCLIP, 3000));
    EXPECT_TRUE(OemAvDeletePlayer(3));
  });
}

// With repeat set, the end of an MPEG-4 clip plays it again from its
// start: the application hears PLAYING and the pictures come again, to a
// second end of the clip.
TEST(VideoPlayer, ARepeatedMpeg4ClipPlaysAgainFromItsStart) {
  hosttools::TempDir dir;
  const videoclips::Bytes clip = Mp4(dir, "176x144", 1);
  RunAudio([&] {
    VideoPlayerFixture f;
    f.Setup();
    AvPlayerInfo* p = f.Create(clip);
    ASSERT_TRUE(OemAvStartPlayer(3));
    TASK_ASSERT(ASSERT_TRUE(WaitState(p, AV_PLAYER_STATE_ENDOFCLIP, 4000)));
    const UINT32 once = f.canvas.shows;
    EXPECT_EQ(10u, once);
    avtest::TakeIndications();
    p->bRepeat = TRUE;
    ASSERT_TRUE(_AvEofOmxVideoPlayer(0, 3));
    EXPECT_EQ(AV_PLAYER_STATE_PLAYING, p->playerState);
    EXPECT_EQ(0u, p->playpos);
    EXPECT_TRUE(WaitState(p, AV_PLAYER_STATE_ENDOFCLIP, 4000));
    EXPECT_EQ(2 * once, f.canvas.shows);
    const Strings heard = avtest::TakeIndications();
    TASK_ASSERT(ASSERT_FALSE(heard.empty()));
    EXPECT_EQ("PLAYING event 0", heard.front());
    EXPECT_EQ("ENDOFCLIP event 0", heard.back());
    EXPECT_TRUE(OemAvStopPlayer(3));
    EXPECT_TRUE(OemAvDeletePlayer(3));
  });
}

TEST(VideoPlayer, AClipBeyondTheScreenIsReportedAndStillGetsAFrameworkPlayer) {
  hosttools::TempDir dir;
  const videoclips::Bytes clip = Mp4(dir, "352x288", 1);
  RunAudio([&] {
    VideoPlayerFixture f;
    f.Setup();
    ASSERT_TRUE(gluetest::WriteBytes("/Media/clip.mp4", clip));
    AvPlayerInfo* p = avtest::Player(2, AV_PLAYER_FILE, AV_CODEC_VIDEO_MPEG4, "/Media/clip.mp4");
    ASSERT_TRUE(OemAvCreatePlayer(2, nullptr));
    EXPECT_EQ((Strings{"CREATE_FAIL event 34", "CREATED event 3"}), avtest::TakeIndications());
    EXPECT_EQ(AV_PLAYER_STATE_CREATED, p->playerState);
    EXPECT_TRUE(omxVideoPlayerInfo.bInit);
    EXPECT_TRUE(_AvDeleteOmxVideoPlayer(2));
  });
}

TEST(VideoPlayer, AFileThatIsNoVideoIsReportedAndAnInputThatIsNoFileRefused) {
  RunAudio([&] {
    VideoPlayerFixture f;
    f.Setup();
    ASSERT_TRUE(gluetest::WriteBytes("/Media/junk.mp4", {1, 2, 3, 4, 5, 6, 7, 8}));
    avtest::Player(1, AV_PLAYER_FILE, AV_CODEC_VIDEO_MPEG4, "/Media/junk.mp4");
    EXPECT_TRUE(_AvCreateOmxVideoPlayer(1, nullptr));
    EXPECT_EQ((Strings{"CREATE_FAIL event 34", "CREATED event 0"}), avtest::TakeIndications());
    EXPECT_EQ(0u, omxVideoPlayerInfo.width);
    EXPECT_TRUE(_AvDeleteOmxVideoPlayer(1));
    avtest::TakeIndications();
    avtest::Player(4, AV_PLAYER_BUF, AV_CODEC_VIDEO_MPEG4);
    EXPECT_FALSE(_AvCreateOmxVideoPlayer(4, nullptr));
    EXPECT_FALSE(_AvCreateOmxVideoPlayer(64, nullptr));
    EXPECT_TRUE(avtest::TakeIndications().empty());
  });
}

TEST(VideoPlayer, TheEngineCallbackSetsTheStateAndSendsTheEventAParkedPlayerOnlyPlaying) {
  struct Case {
    MP_CBMSG_t msg;
    UINT16 state;  // 0: unchanged
    const char* event;
  };
  const Case cases[] = {
      {MP_CBMSG_START, AV_PLAYER_STATE_PLAYING, "PLAYING event 0"},
      {MP_CBMSG_PAUSE, AV_PLAYER_STATE_PAUSED, "PAUSED event 0"},
      {MP_CBMSG_RESUME, AV_PLAYER_STATE_PLAYING, "PLAYING event 0"},
      {MP_CBMSG_STOP, AV_PLAYER_STATE_STOPPED, "STOPPED event 0"},
      {MP_CBMSG_FINISH, AV_PLAYER_STATE_ENDOFCLIP, "ENDOFCLIP event 0"},
      {MP_CBMSG_ERROR, AV_PLAYER_STATE_PLAY_FAIL, "PLAY_FAIL event 43"},
      {MP_CBMSG_UPDATE, 0, nullptr},
      {MP_CBMSG_DESTROY, 0, nullptr},
  };
  RunAudio([&] {
    VideoPlayerFixture f;
    f.Setup();
    AvPlayerInfo* p = avtest::Player(5, AV_PLAYER_FILE, AV_CODEC_VIDEO_MPEG4, "/Media/v.mp4");
    for (const Case& c : cases) {
      SCOPED_TRACE(int(c.msg));
      p->playerState = AV_PLAYER_STATE_CREATED;
      bOmxVideoStarting = TRUE;
      OmxVideoPlayerEngineCallback(5, c.msg, 0, 0);
      EXPECT_EQ(c.state != 0 ? c.state : UINT16(AV_PLAYER_STATE_CREATED), p->playerState);
      EXPECT_EQ(c.event != nullptr ? Strings{c.event} : Strings{}, avtest::TakeIndications());
    }
    EXPECT_TRUE(omxVideoPlayerInfo.bstoped);  // after STOP
    // Parked: the stop passes unheard, the start ends the parking.
    saveOmxVideoPlayerInfo = {5, 4000, TRUE, AV_PLAYER_STATE_PLAYING};
    EXPECT_TRUE(_AvExistSaveOmxVideoPlayer());
    EXPECT_TRUE(_AvCheckSaveOmxVideoPlayer(5));
    EXPECT_EQ(4u, _AvGetCurrentLaptimeOmxVideoPlayer(5));
    OmxVideoPlayerEngineCallback(5, MP_CBMSG_STOP, 0, 0);
    EXPECT_TRUE(avtest::TakeIndications().empty());
    OmxVideoPlayerEngineCallback(5, MP_CBMSG_START, 0, 0);
    EXPECT_EQ((Strings{"PLAYING event 0"}), avtest::TakeIndications());
    EXPECT_FALSE(_AvExistSaveOmxVideoPlayer());
    EXPECT_EQ(-1, saveOmxVideoPlayerInfo.hSavePlayer);
  });
}

TEST(VideoPlayer, FramesAreShownInTheCanvasWithoutCopyAndTheFirstSetsItUp) {
  RunAudio([&] {
    VideoPlayerFixture f;
    f.Setup();
    AvPlayerInfo* p = avtest::Player(6, AV_PLAYER_FILE, AV_CODEC_VIDEO_MPEG4, "/Media/v.mp4");
    p->playerState = AV_PLAYER_STATE_PLAYING;
    omxVideoPlayerInfo = {};
    omxVideoPlayerInfo.hCurVideoPlayer = 6;
    omxVideoPlayerInfo.width = 176;
    omxVideoPlayerInfo.height = 144;
    std::vector<uint8_t> a(320 * 240 * 3 / 2), b(a.size());
    OemAvDisplayVideoFrame(a.data(), 0, 176, 144, 176, 144);  // no canvas: dropped
    EXPECT_FALSE(omxVideoPlayerInfo.bnfirstframe);
    hVideoCanvas[6] = &f.canvas;
    omxVideoPlayerInfo.bstoped = TRUE;
    OemAvDisplayVideoFrame(a.data(), 0, 176, 144, 176, 144);  // stopped: dropped
    EXPECT_EQ(0u, f.canvas.shows);
    omxVideoPlayerInfo.bstoped = FALSE;
    OemAvDisplayVideoFrame(a.data(), 0, 320, 240, 320, 240);
    EXPECT_EQ((Strings{"UPDATE_MEDIA_INFO event 0"}), avtest::TakeIndications());
    EXPECT_EQ(a.data(), f.canvas.inputBuffer);
    EXPECT_EQ(GRP_COLOR_FORMAT_YCBCR_420_PLANAR, f.canvas.colorFormat);
    EXPECT_EQ(320u, f.canvas.inWidth);
    EXPECT_EQ(240u, f.canvas.shownHeight);
    EXPECT_TRUE(omxVideoPlayerInfo.bnfirstframe);
    OemAvDisplayVideoFrame(b.data(), 0, 320, 240, 320, 240);
    EXPECT_EQ(b.data(), f.canvas.inputBuffer);
    EXPECT_EQ(b.data(), omxVideoPlayerInfo.pPauseFrameBuff);
    EXPECT_EQ(2u, f.canvas.shows);
    EXPECT_TRUE(avtest::TakeIndications().empty());
    // An oversized first frame is refused.
    omxVideoPlayerInfo.bnfirstframe = FALSE;
    OemAvDisplayVideoFrame(a.data(), 0, 352, 288, 352, 288);
    EXPECT_EQ((Strings{"PLAY_FAIL event 34"}), avtest::TakeIndications());
    EXPECT_EQ(2u, f.canvas.shows);
  });
}

TEST(VideoPlayer, AJumpRoundsToTheHalfSecondWithinTheClipAndAPauseAtTheEndIsRefused) {
  struct Case {
    UINT32 to, expected;
  };
  const Case cases[] = {{12300, 12800}, {12700, 12700}, {0, 500}, {99000, 19500}};
  RunAudio([&] {
    VideoPlayerFixture f;
    f.Setup();
    AvPlayerInfo* p = avtest::Player(7, AV_PLAYER_FILE, AV_CODEC_VIDEO_MPEG4, "/Media/v.mp4");
    omxVideoPlayerInfo = {};
    omxVideoPlayerInfo.totaltime = 20000;
    for (const Case& c : cases) {
      SCOPED_TRACE(c.to);
      _AvJumpToTimeOmxVideoPlayer(7, c.to);  // no framework player: the seek fails
      EXPECT_EQ(c.expected, p->playpos);
    }
    omxVideoPlayerInfo.totaltime = 400;  // the lap time is 0: within 500 ms of the end
    const UINT16 before = p->playerState;
    EXPECT_FALSE(_AvPauseOmxVideoPlayer(7));
    EXPECT_EQ(before, p->playerState);
  });
}

TEST(VideoPlayer, AParkedVideoKeepsItsStateAndPositionAndIsStoppedOrClosedWithoutItsFramework) {
  hosttools::TempDir dir;
  const videoclips::Bytes clip = Mp4(dir, "176x144", 2);
  RunAudio([&] {
    VideoPlayerFixture f;
    f.Setup();
    ASSERT_TRUE(gluetest::WriteBytes("/Media/clip.mp4", clip));
    AvPlayerInfo* v = avtest::Player(3, AV_PLAYER_FILE, AV_CODEC_VIDEO_MPEG4, "/Media/clip.mp4");
    hVideoCanvas[3] = &f.canvas;
    ASSERT_TRUE(OemAvCreatePlayer(3, nullptr));
    // Paused while its stop answer is given by the framework.
    v->playerState = AV_PLAYER_STATE_PAUSED;
    avtest::TakeIndications();
    bool answered = false;
    ASSERT_FALSE(_AvSaveOmxVideoPlayer(3));  // no stop answer within 2 s
    EXPECT_EQ(AV_PLAYER_STATE_PAUSED, v->playerState);
    EXPECT_FALSE(_AvExistSaveOmxVideoPlayer());
    // A stopped player is parked at once and keeps its state.
    v->playerState = AV_PLAYER_STATE_STOPPED;
    ASSERT_TRUE(_AvSaveOmxVideoPlayer(3));
    answered = _AvExistSaveOmxVideoPlayer();
    EXPECT_TRUE(answered);
    EXPECT_TRUE(_AvCheckSaveOmxVideoPlayer(3));
    EXPECT_EQ(AV_PLAYER_STATE_STOPPED, v->playerState);
    EXPECT_FALSE(_AvIsActiveOmxVideoPlayer());
    EXPECT_TRUE(avtest::TakeIndications().empty());
    // A stop of the parked player only marks it stopped.
    f.canvas.inputBuffer = clip.data();
    EXPECT_TRUE(_AvStopOmxVideoPlayer(3));
    EXPECT_EQ(AV_PLAYER_STATE_STOPPED, v->playerState);
    EXPECT_EQ(nullptr, f.canvas.inputBuffer);
    EXPECT_EQ((Strings{"STOPPED event 0"}), avtest::TakeIndications());
    // A jump of the parked player rebuilds it at the new position.
    EXPECT_TRUE(_AvJumpToTimeOmxVideoPlayer(3, 1200));
    EXPECT_EQ(1500u, v->playpos);
    EXPECT_TRUE(_AvIsActiveOmxVideoPlayer());
    EXPECT_TRUE(_OemAvGetOmxVideoPlayerStarting());
    // The rebuilt player starts there; its start ends the parking, and a
    // delete stops and closes it.
    EXPECT_TRUE(WaitState(v, AV_PLAYER_STATE_PLAYING, 3000));
    EXPECT_EQ(-1, saveOmxVideoPlayerInfo.hSavePlayer);
    EXPECT_TRUE(OemAvDeletePlayer(3));
    EXPECT_EQ(AV_PLAYER_STATE_CLOSED, v->playerState);
    EXPECT_EQ((Strings{"PLAYING event 0", "STOPPED event 0", "CLOSED event 0"}),
              avtest::TakeIndications());
  });
}

TEST(VideoPlayer, TheEndOfFileFollowsTheLastEngineMessageAndARepeatedWmvEndsWithoutRestart) {
  struct Case {
    MP_CBMSG_t last;
    BOOL result;
    UINT16 state;
    const char* event;
  };
  const Case cases[] = {
      {MP_CBMSG_FINISH, TRUE, AV_PLAYER_STATE_ENDOFCLIP, "ENDOFCLIP event 0"},
      {MP_CBMSG_ERROR, FALSE, AV_PLAYER_STATE_CLOSE_FAIL, "STOP_FAIL event 0"},
      {MP_CBMSG_UPDATE, FALSE, AV_PLAYER_STATE_PLAYING, nullptr},
  };
  RunAudio([&] {
    VideoPlayerFixture f;
    f.Setup();
    AvPlayerInfo* p = avtest::Player(4, AV_PLAYER_FILE, AV_CODEC_VIDEO_WMV, "/Media/v.wmv");
    for (const Case& c : cases) {
      SCOPED_TRACE(int(c.last));
      p->playerState = AV_PLAYER_STATE_PLAYING;
      v_GL_Status = c.last;
      EXPECT_EQ(c.result, _AvEofOmxVideoPlayer(0, 4));
      EXPECT_EQ(c.state, p->playerState);
      EXPECT_EQ(c.event != nullptr ? Strings{c.event} : Strings{}, avtest::TakeIndications());
    }
    p->bRepeat = TRUE;
    p->playerState = AV_PLAYER_STATE_ENDOFCLIP;
    v_GL_Status = MP_CBMSG_FINISH;
    EXPECT_TRUE(_AvEofOmxVideoPlayer(0, 4));
    EXPECT_EQ(AV_PLAYER_STATE_ENDOFCLIP, p->playerState);
    EXPECT_EQ(SND_INVALID_CHANNEL, p->hSndChannel);  // no channel made for a restart
    EXPECT_TRUE(avtest::TakeIndications().empty());
  });
}

}  // namespace
