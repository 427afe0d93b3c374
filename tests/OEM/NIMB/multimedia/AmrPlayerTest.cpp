// Tests of the AMR player over the audio manager's own AMR player: a file
// played to its end with the answers turned into states and indications, a
// pause that ends the audio manager's player and a resume that rebuilds it
// at the paused second, and the rules for players that are not the active
// one or not playing.
#include <gtest/gtest.h>

#include "AudioTestSupport.h"
#include "AvTestSupport.h"
#include "BoardGlueTestSupport.h"
#include "Harness.h"
#include "audio/AudioHw.h"

namespace {

using audiotest::RunAudio;
using Strings = std::vector<std::string>;

// An AMR file of `frames` 12.2 kbit/s frames (20 ms each).
std::vector<unsigned char> AmrFile(int frames) {
  std::vector<unsigned char> b = {'#', '!', 'A', 'M', 'R', '\n'};
  for (int i = 0; i < frames; ++i) {
    b.push_back(0x3C);
    for (int k = 1; k < 32; ++k) b.push_back((unsigned char)(i * 31 + k * 7));
  }
  return b;
}

// Waits until the player reaches the state; FALSE when it never does.
bool WaitFor(const AvPlayerInfo* p, UINT16 state, int ms = 4000) {
  for (int t = 0; t < ms && p->playerState != state; t += 20) KnSleep(20);
  return p->playerState == state;
}

// Waits for the end of the clip: ENDOFCLIP, or STOPPED once the audio
// manager's stop answer followed it.
bool WaitForEnd(const AvPlayerInfo* p, int ms = 4000) {
  auto ended = [p] {
    return p->playerState == AV_PLAYER_STATE_ENDOFCLIP || p->playerState == AV_PLAYER_STATE_STOPPED;
  };
  for (int t = 0; t < ms && !ended(); t += 20) KnSleep(20);
  return ended();
}

TEST(AmrPlayer, AFilePlaysToItsEndWithTheAnswersAsStates) {
  RunAudio([&] {
    avtest::Boot();
    ASSERT_TRUE(gluetest::WriteBytes("/Media/memo.amr", AmrFile(50)));
    AvPlayerInfo* p = avtest::Player(3, AV_PLAYER_FILE, AV_CODEC_AUDIO_AMR, "/Media/memo.amr");
    ASSERT_TRUE(_OemAvAMRPlayerCreate(3));
    ASSERT_TRUE(WaitFor(p, AV_PLAYER_STATE_CREATED));
    EXPECT_EQ(1000u, sgTotalTimeAmr);
    ASSERT_TRUE(_OemAvAMRPlayerStart(3));
    EXPECT_NE(SND_INVALID_CHANNEL, p->hSndChannel);
    ASSERT_TRUE(WaitForEnd(p));
    KnSleep(100);
    // The audio manager closes its player after the end: its stop answer
    // follows.
    EXPECT_EQ(
        (Strings{"CREATED event 0", "PLAYING event 0", "ENDOFCLIP event 0", "STOPPED event 0"}),
        avtest::TakeIndications());
    EXPECT_EQ(1000u, _OemAvAMRPlayerGetCurrentLaptime(3));
    AvFileContentInfo info{};
    EXPECT_TRUE(_OemAvAMRPlayerGetMetadata(3, &info));
    EXPECT_EQ(1000u, info.duration);
    EXPECT_TRUE(_OemAvAMRPlayerDelete(3));
    EXPECT_EQ(-1, hCurMCPlayer);
    EXPECT_EQ(SND_INVALID_CHANNEL, p->hSndChannel);
  });
}

TEST(AmrPlayer, ARepeatedClipStartsAgainWithoutTellingTheApplication) {
  RunAudio([&] {
    avtest::Boot();
    ASSERT_TRUE(gluetest::WriteBytes("/Media/short.amr", AmrFile(10)));  // 200 ms
    AvPlayerInfo* p = avtest::Player(2, AV_PLAYER_FILE, AV_CODEC_AUDIO_AMR, "/Media/short.amr");
    p->bRepeat = TRUE;
    ASSERT_TRUE(_OemAvAMRPlayerCreate(2));
    ASSERT_TRUE(WaitFor(p, AV_PLAYER_STATE_CREATED));
    ASSERT_TRUE(_OemAvAMRPlayerStart(2));
    ASSERT_TRUE(WaitFor(p, AV_PLAYER_STATE_PLAYING));
    KnSleep(1000);  // several rounds
    EXPECT_EQ(AV_PLAYER_STATE_PLAYING, p->playerState);
    EXPECT_EQ((Strings{"CREATED event 0", "PLAYING event 0"}), avtest::TakeIndications());
    EXPECT_LT(_OemAvAMRPlayerGetCurrentLaptime(2), 200u);
    p->bRepeat = FALSE;
    ASSERT_TRUE(WaitForEnd(p));
    EXPECT_EQ("ENDOFCLIP event 0", avtest::TakeIndications().at(0));
  });
}

TEST(AmrPlayer, AResumeRebuildsThePlayerAtTheSecondItWasPausedIn) {
  RunAudio([&] {
    avtest::Boot();
    ASSERT_TRUE(gluetest::WriteBytes("/Media/long.amr", AmrFile(1000)));  // 20 s
    AvPlayerInfo* p = avtest::Player(4, AV_PLAYER_FILE, AV_CODEC_AUDIO_AMR, "/Media/long.amr");
    ASSERT_TRUE(_OemAvAMRPlayerCreate(4));
    ASSERT_TRUE(WaitFor(p, AV_PLAYER_STATE_CREATED));
    ASSERT_TRUE(_OemAvAMRPlayerStart(4));
    ASSERT_TRUE(WaitFor(p, AV_PLAYER_STATE_PLAYING));
    avtest::TakeIndications();
    sgCurrentLapTime = 12700;  // as the second ticks would have it
    ASSERT_TRUE(_OemAvAMRPlayerPause(4));
    EXPECT_EQ(12700u, p->playpos);
    EXPECT_EQ(-1, hCurMCPlayer);
    ASSERT_TRUE(WaitFor(p, AV_PLAYER_STATE_PAUSED));
    EXPECT_EQ(AV_PLAYER_STATE_PAUSED, p->playerState);
    EXPECT_EQ(12700u, _OemAvAMRPlayerGetCurrentLaptime(4));  // no active player: the kept one
    ASSERT_TRUE(_OemAvAMRPlayerResume(4));
    ASSERT_TRUE(WaitFor(p, AV_PLAYER_STATE_PLAYING));
    EXPECT_EQ(AV_PLAYER_STATE_PLAYING, p->playerState);
    EXPECT_EQ(4, hCurMCPlayer);
    KnSleep(100);
    // The rebuilt player went on from second 12.
    EXPECT_GE(_OemAvAMRPlayerGetCurrentLaptime(4), 12000u);
    EXPECT_TRUE(_OemAvAMRPlayerStop(4));
    ASSERT_TRUE(WaitFor(p, AV_PLAYER_STATE_STOPPED));
    EXPECT_EQ(AV_PLAYER_STATE_STOPPED, p->playerState);
  });
}

// Fast forward and reverse pause the audio manager's player and step it by
// one second per position query; the pause and resume answers of a seek
// are no news for the application.
TEST(AmrPlayer, SeekingStepsOneSecondPerPositionQuery) {
  RunAudio([&] {
    avtest::Boot();
    ASSERT_TRUE(gluetest::WriteBytes("/Media/seek.amr", AmrFile(1000)));  // 20 s
    AvPlayerInfo* p = avtest::Player(8, AV_PLAYER_FILE, AV_CODEC_AUDIO_AMR, "/Media/seek.amr");
    EXPECT_EQ(20000u, _OemAvAMRPlayerGetTotalTime(8));  // not created yet: read from the file
    ASSERT_TRUE(_OemAvAMRPlayerCreate(8));
    ASSERT_TRUE(WaitFor(p, AV_PLAYER_STATE_CREATED));
    ASSERT_TRUE(_OemAvAMRPlayerStart(8));
    ASSERT_TRUE(WaitFor(p, AV_PLAYER_STATE_PLAYING));
    avtest::TakeIndications();
    ASSERT_TRUE(_OemAvAMRPlayerFastForward(8, 2));
    EXPECT_EQ(1, sgSeek);
    for (int i = 0; i < 6; ++i) _OemAvAMRPlayerGetCurrentLaptime(8);
    KnSleep(200);  // the audio manager answers the pause and the steps
    ASSERT_TRUE(_OemAvAMRPlayerFastForward(8, -1));  // a negative speed changes nothing
    EXPECT_EQ(1, sgSeek);
    ASSERT_TRUE(_OemAvAMRPlayerFastForward(8, 0));
    EXPECT_EQ(0, sgSeek);
    KnSleep(1200);  // a second tick of the resumed player
    const UINT32 forward = _OemAvAMRPlayerGetCurrentLaptime(8);
    EXPECT_GE(forward, 6000u);
    EXPECT_EQ((Strings{"PLAYING event 0"}), avtest::TakeIndications());
    ASSERT_TRUE(_OemAvAMRPlayerFastReverse(8, 1));
    EXPECT_EQ(-1, sgSeek);
    for (int i = 0; i < 3; ++i) _OemAvAMRPlayerGetCurrentLaptime(8);
    KnSleep(200);
    ASSERT_TRUE(_OemAvAMRPlayerFastReverse(8, 0));
    KnSleep(1200);
    EXPECT_LE(_OemAvAMRPlayerGetCurrentLaptime(8) + 1000u, forward);
    EXPECT_EQ(AV_PLAYER_STATE_PLAYING, p->playerState);
    // Created again while it plays: the audio manager's player is ended
    // first, with the sound channel, and then initialised anew.
    ASSERT_NE(SND_INVALID_CHANNEL, p->hSndChannel);
    ASSERT_TRUE(_OemAvAMRPlayerCreate(8));
    EXPECT_EQ(SND_INVALID_CHANNEL, p->hSndChannel);
    EXPECT_EQ(8, hCurMCPlayer);
    ASSERT_TRUE(WaitFor(p, AV_PLAYER_STATE_CREATED));
    EXPECT_EQ(AV_PLAYER_STATE_CREATED, p->playerState);
    EXPECT_TRUE(_OemAvAMRPlayerDelete(8));
  });
}

TEST(AmrPlayer, OtherCodecsIdlePlayersAndInactivePlayersKeepToTheirRules) {
  RunAudio([&] {
    avtest::Boot();
    avtest::Player(5, AV_PLAYER_FILE, AV_CODEC_AUDIO_MP3, "/Media/a.mp3");
    EXPECT_FALSE(_OemAvAMRPlayerCreate(5));
    EXPECT_FALSE(_OemAvAMRPlayerStart(5));
    AvPlayerInfo* p = avtest::Player(6, AV_PLAYER_STREAM, AV_CODEC_AUDIO_AMR);
    EXPECT_FALSE(_OemAvAMRPlayerCreate(6));  // an input the player cannot take
    p->playerState = AV_PLAYER_STATE_CREATED;
    EXPECT_TRUE(_OemAvAMRPlayerPause(6));  // not playing: nothing done
    EXPECT_EQ(AV_PLAYER_STATE_CREATED, p->playerState);
    EXPECT_EQ(FALSE, bStatePause);
    AvPlayerInfo* other = avtest::Player(7, AV_PLAYER_BUF, AV_CODEC_AUDIO_AMR);
    other->playerState = AV_PLAYER_STATE_PAUSED;
    hCurMCPlayer = 6;
    EXPECT_TRUE(_OemAvAMRPlayerDelete(7));  // not the active one: only marked
    EXPECT_EQ(AV_PLAYER_STATE_CLOSED, other->playerState);
    EXPECT_EQ(6, hCurMCPlayer);
    EXPECT_TRUE(_OemAvAMRPlayerStop(7));
    EXPECT_EQ(AV_PLAYER_STATE_STOPPED, other->playerState);
    EXPECT_FALSE(_OemAvAMRPlayerStop(6));  // the active one in CREATED
    // An end of play during a fast forward is not the end of the clip.
    p->playerState = AV_PLAYER_STATE_PLAYING;
    sgSeek = 1;
    _AMRCB(MSG_AMRPLAY_CB_PLAY_END, 0);
    EXPECT_EQ(AV_PLAYER_STATE_PLAYING, p->playerState);
    sgSeek = 0;
    _AMRCB(MSG_AMRPLAY_PLAY_RES, -1);
    EXPECT_EQ(AV_PLAYER_STATE_PLAY_FAIL, p->playerState);
    hCurMCPlayer = -1;
  });
}

}  // namespace

// A player created while another plays ends the other first; what the audio
// manager answers for the ended one is not news for the new player.
TEST(AmrPlayer, ANewPlayerGetsNoneOfTheEndedPlayersAnswers) {
  RunAudio([&] {
    avtest::Boot();
    ASSERT_TRUE(gluetest::WriteBytes("/Media/first.amr", AmrFile(1000)));  // 20 s
    ASSERT_TRUE(gluetest::WriteBytes("/Media/second.amr", AmrFile(50)));
    AvPlayerInfo* first = avtest::Player(3, AV_PLAYER_FILE, AV_CODEC_AUDIO_AMR, "/Media/first.amr");
    AvPlayerInfo* second =
        avtest::Player(9, AV_PLAYER_FILE, AV_CODEC_AUDIO_AMR, "/Media/second.amr");
    ASSERT_TRUE(_OemAvAMRPlayerCreate(3));
    ASSERT_TRUE(WaitFor(first, AV_PLAYER_STATE_CREATED));
    ASSERT_TRUE(_OemAvAMRPlayerStart(3));
    ASSERT_TRUE(WaitFor(first, AV_PLAYER_STATE_PLAYING));
    avtest::TakeIndications();
    ASSERT_TRUE(_OemAvAMRPlayerCreate(9));
    EXPECT_EQ(9, hCurMCPlayer);
    ASSERT_TRUE(WaitFor(second, AV_PLAYER_STATE_CREATED));
    ASSERT_TRUE(_OemAvAMRPlayerStart(9));
    // The clip's end, then the audio manager's stop of its closed player.
    ASSERT_TRUE(WaitFor(second, AV_PLAYER_STATE_STOPPED));
    EXPECT_EQ(
        (Strings{"CREATED event 0", "PLAYING event 0", "ENDOFCLIP event 0", "STOPPED event 0"}),
        avtest::TakeIndications());
    EXPECT_TRUE(_OemAvAMRPlayerDelete(9));
  });
}
