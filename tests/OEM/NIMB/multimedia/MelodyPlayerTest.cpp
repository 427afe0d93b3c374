// Tests of the melody and tone player over the audio manager's tasks: a
// MIDI ringtone played to its end by the polyphonic ringer with the
// one-melody rule, a repeated melody that never ends, a pause that keeps
// the position and a resume from it (the port's position in seconds too), WAVE encodings the
// synthesizer does not play, DTMF sequences by kind with their size rules and the one-sequence
// rule, the ring-back tone or the network's in-band ring-back by call, progress indicator and
// serving network, the output unmute an application mute holds back, the timer-estimated position
// and the seek steps.
#include <gtest/gtest.h>

#include <cstring>

#include "AudioFixtures.h"
#include "AudioTestSupport.h"
#include "AvTestSupport.h"
#include "Harness.h"
#include "ModemNimb.h"
#include "audio/AudioHw.h"
#include "dsp/DspKit.h"
#include "haud_msg.h"
#include "poly.h"
#include "simmodem/SimNet.h"

namespace {

using audiotest::RunAudio;
using Strings = std::vector<std::string>;

// One-note MIDI tunes (A4), played by the polyphonic ringer's task, which
// the tests run as the board glue starts it with the audio.
std::vector<UINT8> Tune(int ms) { return audiofix::SmfOneNote(69, ms); }
using audiotest::StartRinger;

AvPlayerInfo* BufferPlayer(HAvPlayer h, AvCodecType codec, std::vector<UINT8>& data) {
  AvPlayerInfo* p = avtest::Player(h, AV_PLAYER_BUF, codec);
  p->inputMedia.data.pBuf = data.data();
  p->inputMedia.size = UINT32(data.size());
  return p;
}

// The audio manager's melody end notice as its melody callback posts it.
void PostMelodyEnd(HAvPlayer h, UInt32 code) {
  InterTaskMsg_t* m = MsgFromHeap(MSG_AUDIO_MELODY_RES, 8);
  const UInt32 words[2] = {UInt32(h), code};
  std::memcpy(m->dataBuf, words, sizeof words);
  MediaAudio_PostMsg(m);
}

TEST(MelodyPlayer, AMidiRingtonePlaysToItsEndAndOnlyOneMelodyPlaysAtATime) {
  std::vector<UINT8> midi = Tune(300);
  std::vector<UINT8> other = Tune(300);
  RunAudio([&] {
    avtest::Boot();
    StartRinger();
    BufferPlayer(1, AV_CODEC_AUDIO_MIDI, midi);
    BufferPlayer(2, AV_CODEC_AUDIO_MIDI, other);
    ASSERT_TRUE(OemAvCreatePlayer(1, nullptr));
    ASSERT_TRUE(OemAvCreatePlayer(2, nullptr));
    EXPECT_EQ((Strings{"CREATED event 0", "CREATED event 0"}), avtest::TakeIndications());
    ASSERT_TRUE(OemAvStartPlayer(1));
    EXPECT_EQ(1, hCurZozePlayer);
    EXPECT_FALSE(OemAvStartPlayer(2));  // a melody is playing
    KnSleep(50);
    EXPECT_EQ(POLY_STATE_RUNNING, POLY_GetState());
    // The tune reaches its end.
    for (int i = 0; i < 100 && avOemPlayerType[1] == OEM_AV_ZOZE_PLAYER &&
                    avPlayerInfo[1]->playerState != AV_PLAYER_STATE_ENDOFCLIP;
         ++i)
      KnSleep(20);
    EXPECT_EQ(AV_PLAYER_STATE_ENDOFCLIP, avPlayerInfo[1]->playerState);
    EXPECT_EQ((Strings{"PLAYING event 0", "ENDOFCLIP event 0"}), avtest::TakeIndications());
    // The ringer played the first player's tune once, to its end.
    EXPECT_EQ((Strings{"start " + std::to_string(midi.size()), "cancel 1"}),
              audiotest::RingerTrace());
    EXPECT_GT(audiofix::ToneShare(DspPolyPlayed(), 1, 0, DSP_POLY_RATE, 440), 0.9);
    EXPECT_TRUE(OemAvStopPlayer(1));
    EXPECT_TRUE(OemAvDeletePlayer(1));
    EXPECT_EQ(FALSE, avPlayerInfo[1]->bUsed);
  });
}

TEST(MelodyPlayer, ARepeatedMelodyRestartsItsPositionInsteadOfEnding) {
  std::vector<UINT8> midi = Tune(10000);  // plays throughout
  RunAudio([&] {
    avtest::Boot();
    StartRinger();
    AvPlayerInfo* p = BufferPlayer(3, AV_CODEC_AUDIO_MIDI, midi);
    p->bRepeat = TRUE;
    ASSERT_TRUE(OemAvCreatePlayer(3, nullptr));
    ASSERT_TRUE(OemAvStartPlayer(3));
    avtest::TakeIndications();
    sgTotalTime[3] = 10000;
    KnSleep(500);
    EXPECT_GE(_AvGetCurrentLaptimeZozePlayer(3), 400u);
    PostMelodyEnd(3, 1);
    KnSleep(20);
    EXPECT_EQ(AV_PLAYER_STATE_PLAYING, p->playerState);
    EXPECT_LT(_AvGetCurrentLaptimeZozePlayer(3), 100u);
    EXPECT_TRUE(avtest::TakeIndications().empty());
    PostMelodyEnd(3, 0);  // a failed play
    KnSleep(20);
    EXPECT_EQ((Strings{"PLAY_FAIL event 1"}), avtest::TakeIndications());
  });
}

// A pause stops the melody, keeps its position and gives up the channel;
// the resume plays it again with the position going on from there.
TEST(MelodyPlayer, APauseKeepsThePositionAndTheResumeGoesOnFromIt) {
  std::vector<UINT8> midi = Tune(10000);  // plays throughout
  RunAudio([&] {
    avtest::Boot();
    StartRinger();
    AvPlayerInfo* p = BufferPlayer(4, AV_CODEC_AUDIO_MIDI, midi);
    ASSERT_TRUE(OemAvCreatePlayer(4, nullptr));
    ASSERT_TRUE(OemAvStartPlayer(4));
    sgTotalTime[4] = 10000;
    KnSleep(300);
    ASSERT_TRUE(_AvPauseZozePlayer(4));
    EXPECT_EQ(AV_PLAYER_STATE_PAUSED, p->playerState);
    EXPECT_FALSE(bAvActiveMA3SinglePlay);
    EXPECT_EQ(SND_INVALID_CHANNEL, p->hSndChannel);
    const UINT32 kept = p->playpos;
    EXPECT_GE(kept, 250u);
    EXPECT_LT(kept, 400u);
    KnSleep(200);
    EXPECT_EQ(kept, _AvGetCurrentLaptimeZozePlayer(4));  // paused: no time passes
    EXPECT_FALSE(_AvPauseZozePlayer(4));                 // not playing
    ASSERT_TRUE(_AvResumeZozePlayer(4));
    EXPECT_EQ(AV_PLAYER_STATE_PLAYING, p->playerState);
    EXPECT_TRUE(bAvActiveMA3SinglePlay);
    EXPECT_NE(SND_INVALID_CHANNEL, p->hSndChannel);
    KnSleep(100);
    const UINT32 now = _AvGetCurrentLaptimeZozePlayer(4);
    EXPECT_GE(now, kept + 80);
    EXPECT_LT(now, kept + 200);
    // The port gives the position in whole seconds.
    KnSleep(1000);
    const UINT32 later = _AvGetCurrentLaptimeZozePlayer(4);
    EXPECT_GE(later, 1000u);
    EXPECT_EQ(later / 1000, OemAvGetCurrentLaptime(4));
    EXPECT_EQ((Strings{"CREATED event 0", "PLAYING event 0", "PAUSED event 0", "PLAYING event 0"}),
              avtest::TakeIndications());
    EXPECT_TRUE(OemAvStopPlayer(4));
    EXPECT_EQ(0u, p->playpos);
  });
}

// WAVE files in A-law or u-law, or not WAVE at all, fail to play while
// the start itself succeeds; nothing is sent to the synthesizer.
TEST(MelodyPlayer, WaveEncodingsTheSynthesizerDoesNotPlayFailTheirStart) {
  struct Case {
    const char* what;
    std::vector<UINT8> data;
    const char* indication;
  };
  HAvPlayer h = 7;  // one player each
  Case cases[] = {
      {"u-law", audiofix::SoxSine("wav", 8000, 1, 0.2, 440, "-e u-law"), "PLAY_FAIL event 1"},
      {"a-law", audiofix::SoxSine("wav", 8000, 1, 0.2, 440, "-e a-law"), "PLAY_FAIL event 1"},
      {"no WAVE", std::vector<UINT8>(64, 0x5A), "PLAY_FAIL event 35"},
  };
  RunAudio([&] {
    avtest::Boot();
    StartRinger();
    for (Case& c : cases) {
      SCOPED_TRACE(c.what);
      ASSERT_GT(c.data.size(), 44u);
      AvPlayerInfo* p = BufferPlayer(h, AV_CODEC_AUDIO_WAVE, c.data);
      p->sndPathType = SND_TYPE_WAVE;
      ASSERT_TRUE(OemAvCreatePlayer(h, nullptr));
      avtest::TakeIndications();
      EXPECT_TRUE(OemAvStartPlayer(h));
      EXPECT_EQ(AV_PLAYER_STATE_PLAY_FAIL, p->playerState);
      EXPECT_EQ(0u, sgTotalTime[h]);
      EXPECT_FALSE(bAvActiveMA3SinglePlay);
      EXPECT_EQ((Strings{c.indication}), avtest::TakeIndications());
      ++h;
    }
  });
}

TEST(MelodyPlayer, DtmfSequencesPlayTheirFirstEntryByKindAndKeepTheirSizeRules) {
  struct Case {
    AvCodecType codec;
    std::vector<UINT8> data;
    bool started;
    const char* request;  // the first tone the audio manager gets, "" for none
    bool repeat = false;  // a repeated sequence's tones last until stopped
  };
  const UINT8 freq[6] = {0xE8, 0x03, 0x90, 0x01, 0x64, 0x00};  // 1000 Hz, 400 Hz, 100 ms
  const Case cases[] = {
      {AV_CODEC_AUDIO_DTMF_TONE, {'1', '2', '#'}, true, "AUDIO_PlayTone_Plus(8, 1, 200)"},
      {AV_CODEC_AUDIO_DTMF_TONE, {'#'}, true, "AUDIO_PlayTone_Plus(8, 11, 200)"},
      {AV_CODEC_AUDIO_DTMF_SOUND_ID, {80, 0}, true, "AUDIO_PlayTone_Plus(8, 14, 5000)"},
      {AV_CODEC_AUDIO_DTMF_SOUND_ID, {2, 0}, true, "AUDIO_PlayTone_Plus(8, 12, 1000)"},
      {AV_CODEC_AUDIO_DTMF_SOUND_ID,
       {54, 0},
       true,
       "AUDIO_PlayGenericTone_Plus(1000, 1, 100, 2620, 0, 0)"},
      {AV_CODEC_AUDIO_DTMF_SOUND_ID,
       {54, 0},
       true,
       "AUDIO_PlayGenericTone_Plus(8, 1, 65535, 120, 0, 0)",
       true},
      {AV_CODEC_AUDIO_DTMF_TONE_FREQ, std::vector<UINT8>(freq, freq + 6), true,
       "AUDIO_PlayGenericTone_Plus(8, 1, 100, 1000, 400, 0)"},
      {AV_CODEC_AUDIO_DTMF_TONE_FREQ, std::vector<UINT8>(13, 1), false, ""},
      {AV_CODEC_AUDIO_DTMF_TONE_ID, std::vector<UINT8>(6, 1), false, ""},
      {AV_CODEC_AUDIO_DTMF_TONE, {}, false, ""},
  };
  RunAudio([&] {
    avtest::Boot();
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "codec " << c.codec << " size " << c.data.size());
      std::vector<UINT8> data = c.data;
      BufferPlayer(8, c.codec, data)->bRepeat = c.repeat;
      ASSERT_TRUE(OemAvCreatePlayer(8, nullptr));
      const size_t mark = AudioHwMark();
      EXPECT_EQ(c.started, bool(OemAvStartPlayer(8)));
      EXPECT_EQ(c.started, bool(bAVActiveDTMFPlay));
      KnSleep(400);
      const Strings calls = AudioHwCalls(mark);
      if (c.started) {
        bool seen = false;
        for (const std::string& call : calls) seen |= call.rfind(c.request, 0) == 0;
        EXPECT_TRUE(seen) << testing::PrintToString(calls);
        // One sequence at a time.
        std::vector<UINT8> more = {'5'};
        BufferPlayer(9, AV_CODEC_AUDIO_DTMF_TONE, more);
        ASSERT_TRUE(OemAvCreatePlayer(9, nullptr));
        EXPECT_FALSE(OemAvStartPlayer(9));
        EXPECT_TRUE(OemAvStopPlayer(8));
        EXPECT_FALSE(bAVActiveDTMFPlay);
      } else {
        EXPECT_TRUE(audiotest::Only(calls, "AUDIO_PlayTone").empty());
        EXPECT_TRUE(audiotest::Only(calls, "AUDIO_PlayGeneric").empty());
      }
      KnSleep(50);
    }
  });
}

// The baseband's alerting status of call `index`, handed to the
// call-control adaptation as its message task does.
void Alerting(CallIndex_t index, ProgressInd_t progress) {
  CallStatusMsg_t status{index, CC_GetCallType(index), CC_CALL_ALERTING, progress};
  InterTaskMsg_t m{};
  m.msgType = MSG_CALL_STATUS_IND;
  m.dataLength = sizeof status;
  m.dataBuf = &status;
  BdModemNimbCallStatusInd(&m);
}

TEST(MelodyPlayer, TheRingBackToneGivesWayToTheNetworksOwnOnVoiceCallsWithInBandAudio) {
  struct Case {
    const char* network;  // serving network, MCC and MNC digits
    CCallType_t type;
    ProgressInd_t progress;
    UINT16 soundId;
    bool inBand;  // the network's ring-back is heard, no tone is made
  };
  const Case cases[] = {
      {"21404", MOVOICE_CALL, MNCC_INBAND_AVAIL, 4, true},
      {"21404", MOVOICE_CALL, MNCC_NO_END_TO_END_PLMN, 68, true},
      {"21404", MOVOICE_CALL, MNCC_DEST_NON_PLMN, 69, false},
      {"21404", MOVOICE_CALL, MNCC_NO_PROGRESS, 4, false},
      {"21404", MOVIDEO_CALL, MNCC_INBAND_AVAIL, 4, false},
      {"21404", MTVIDEO_CALL, MNCC_INBAND_AVAIL, 68, true},
      {"45001", MOVOICE_CALL, MNCC_INBAND_AVAIL, 4, false},
      {"45005", MOVOICE_CALL, MNCC_NO_END_TO_END_PLMN, 69, false},
      {"45002", MOVOICE_CALL, MNCC_INBAND_AVAIL, 68, true},
      {"450010", MOVOICE_CALL, MNCC_INBAND_AVAIL, 4, true},  // three-digit MNC 010
  };
  RunAudio([&] {
    avtest::Boot();
    ASSERT_EQ(CC_MAKE_CALL_SUCCESS,
              CC_MakeVoiceCall(1, reinterpret_cast<const UInt8*>("0101"), VoiceCallParam_t{}));
    const CallIndex_t call = SimNetCallIndexOf("0101");
    ASSERT_NE(CALL_INDEX_MAX, call);
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.network << " type " << int(c.type) << " progress "
                                      << int(c.progress) << " sound " << c.soundId);
      SimNetSetServingPlmn(SimNetAddPlmn(SimNetPlmn{c.network}));
      SimNetSetCallType(call, c.type);
      Alerting(call, c.progress);
      std::vector<UINT8> data = {UINT8(c.soundId), 0};
      BufferPlayer(12, AV_CODEC_AUDIO_DTMF_SOUND_ID, data);
      ASSERT_TRUE(OemAvCreatePlayer(12, nullptr));
      const size_t mark = AudioHwMark();
      ASSERT_TRUE(OemAvStartPlayer(12));
      KnSleep(100);
      const Strings calls = AudioHwCalls(mark);
      EXPECT_TRUE(audiotest::Has(calls, "AUDIO_SetSpeakerOn(1)")) << testing::PrintToString(calls);
      EXPECT_EQ(c.inBand, audiotest::Has(calls, "AUDIO_SetMicrophoneOn(1)"))
          << testing::PrintToString(calls);
      // Otherwise the local ringing tone, until it is stopped.
      const Strings tones = audiotest::Only(calls, "AUDIO_PlayTone");
      EXPECT_EQ(c.inBand ? Strings{} : Strings{"AUDIO_PlayTone_Plus(12, 13, 65535)"}, tones);
      EXPECT_TRUE(OemAvStopPlayer(12));
      EXPECT_FALSE(bAVActiveDTMFPlay);
      KnSleep(50);
    }
  });
}

TEST(MelodyPlayer, AnUnmuteLeavesAPlayerTheApplicationMutedSilent) {
  RunAudio([&] {
    avtest::Boot();
    AvPlayerInfo* p = avtest::Player(10, AV_PLAYER_BUF, AV_CODEC_AUDIO_MIDI);
    ASSERT_TRUE(__OemAvSetSoundPath(10, SND_TYPE_MIDI));
    p->mute.outDevMute = TRUE;
    EXPECT_FALSE(__OemAvOutputUnMute(10));
    SndMute m{};
    ASSERT_TRUE(SndGetMute(p->hSndChannel, &m));
    EXPECT_EQ(TRUE, m.outDevMute);
    p->mute.outDevMute = FALSE;
    EXPECT_TRUE(__OemAvOutputUnMute(10));
    ASSERT_TRUE(SndGetMute(p->hSndChannel, &m));
    EXPECT_EQ(FALSE, m.outDevMute);
    EXPECT_TRUE(__OemAvOutputMute(10));
    ASSERT_TRUE(SndGetMute(p->hSndChannel, &m));
    EXPECT_EQ(TRUE, m.outDevMute);
    EXPECT_FALSE(__OemAvOutputMute(64));
  });
}

TEST(MelodyPlayer, SeekingStepsThreePercentPerFifthOfASecondButAtLeastOneSecond) {
  struct Case {
    UINT32 totalMs;
    INT32 forward, reverse;
  };
  const Case cases[] = {{100000, 1000, -1000}, {300000, 1800, -1800}};
  std::vector<UINT8> midi = Tune(10000);  // plays throughout
  RunAudio([&] {
    avtest::Boot();
    StartRinger();
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "total " << c.totalMs);
      BufferPlayer(11, AV_CODEC_AUDIO_MIDI, midi);
      ASSERT_TRUE(OemAvCreatePlayer(11, nullptr));
      ASSERT_TRUE(OemAvStartPlayer(11));
      sgTotalTime[11] = c.totalMs;
      KnSleep(100);
      ASSERT_TRUE(_AvFastForwardZozePlayer(11, 1));
      EXPECT_EQ(c.forward, Zoze_FF_REW_Interval);
      const UINT32 from = avPlayerInfo[11]->playpos;
      KnSleep(400);  // two steps
      EXPECT_EQ(from + 2 * UINT32(c.forward), _AvGetCurrentLaptimeZozePlayer(11));
      ASSERT_TRUE(_AvFastForwardZozePlayer(11, 0));
      EXPECT_EQ(AV_PLAYER_STATE_PLAYING, avPlayerInfo[11]->playerState);
      ASSERT_TRUE(_AvFastReverseZozePlayer(11, 1));
      EXPECT_EQ(c.reverse, Zoze_FF_REW_Interval);
      KnSleep(2000);  // past the beginning
      EXPECT_EQ(0u, _AvGetCurrentLaptimeZozePlayer(11));
      ASSERT_TRUE(_AvFastReverseZozePlayer(11, 0));
      EXPECT_TRUE(OemAvStopPlayer(11));
    }
  });
}

}  // namespace
