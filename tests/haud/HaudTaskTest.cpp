// Tests of the "MEDIAAUDIO" and "HMEDIA" tasks: their start, the organ
// requests by request and type, the requests dropped while the loop-back
// test owns the headset check and the ids freed without effect, the
// hand-over of the media adaptation's requests on "HMEDIA" and of the
// players' notices (to a recording adaptation the tests install), the
// melody requests through an audio session in the slot of their format,
// played by the polyphonic ringer's task, the video notices handed to the
// motion output, and the power-on and power-off melodies from their stored
// MP3 images (decoded through the multimedia adaptation's own motion output
// to the codec, or recorded through the seam, or with none installed).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "AudioFixtures.h"
#include "AudioTestSupport.h"
#include "HaudRecordingAdaptation.h"
#include "OemAvHooks.h"
#include "PlatformTask.h"
#include "audio/AudioHw.h"
#include "audio_amr.h"
#include "dsp/DspKit.h"
#include "haud_access_stubs.h"
#include "haud_gain.h"
#include "haud_loopback.h"
#include "haud_msg.h"
#include "poly.h"

namespace haud_task_test {

void RunAudio(const std::function<void()>& body) {
  audiotest::RunAudio([&] {
    haudtest::InstallRecordingAdaptation();
    body();
  });
}

using audiotest::Amp;
using audiotest::Has;
using audiotest::InOrder;

std::vector<std::string> LogSince(size_t from) {
  std::vector<std::string> out;
  std::vector<KitLogLine> lines = KitLogLines();
  for (size_t i = from; i < lines.size(); ++i) out.push_back(lines[i].text);
  return out;
}

bool LogHas(const std::vector<std::string>& lines, const std::string& part) {
  for (const std::string& l : lines)
    if (l.find(part) != std::string::npos) return true;
  return false;
}

void PostOrgan(UInt8 id, UInt8 type, UInt8 out, UInt8 inMute = 0, UInt8 outMute = 0,
               UInt32 volume = 48, UInt8 volumeClass = 0) {
  InterTaskMsg_t* m = AllocInterTaskMsgFromHeap(MSG_AUDIO_ORGAN_REQ, sizeof(AudioOrganReq_t));
  AudioOrganReq_t* r = static_cast<AudioOrganReq_t*>(m->dataBuf);
  *r = AudioOrganReq_t{id,     type, HAUDIO_INPUT_NONE, out, inMute, outMute, volume,
                       volume, -1,   volumeClass};
  MediaAudio_PostMsg(m);
}

void PostPlain(MsgType_t type, std::initializer_list<UInt32> words = {}) {
  InterTaskMsg_t* m = AllocInterTaskMsgFromHeap(type, UInt16(words.size() * sizeof(UInt32)));
  UInt32* p = static_cast<UInt32*>(m->dataBuf);
  for (UInt32 w : words) *p++ = w;
  MediaAudio_PostMsg(m);
}

void PostMelody(UInt8 id, UInt8 format, UInt8* data, UInt32 length, Int32 player, UInt8 loops = 1) {
  InterTaskMsg_t* m = AllocInterTaskMsgFromHeap(MSG_AUDIO_MELODY_REQ, sizeof(AudioPlayMelodyReq_t));
  AudioPlayMelodyReq_t* r = static_cast<AudioPlayMelodyReq_t*>(m->dataBuf);
  *r = AudioPlayMelodyReq_t{id, format, data, length, loops, player, 1};
  MediaAudio_PostMsg(m);
}

KnTask* KernelTask(const char* name, int* count) {
  KnTask* found = nullptr;
  *count = 0;
  for (KnTask* t : KnListTasks())
    if (std::strcmp(KnTaskName(t), name) == 0) {
      found = t;
      ++*count;
    }
  return found;
}

TEST(HaudTask, TasksStartOnceWithTheirQueuesAndTheStartCalls) {
  int audioTasks = 0, mediaTasks = 0;
  int audioPriority = 0, mediaPriority = 0;
  size_t audioStack = 0, mediaStack = 0;
  std::vector<std::string> calls;
  RunAudio([&] {
    HAUD_StartMediaAudioTask();
    HAUD_StartMediaAudioTask();
    StartMediaHandlerTask();
    EXPECT_EQ(StartMediaHandlerTask(), StartMediaHandlerTask());
    KnTask* a = KernelTask("MEDIAAUDIO", &audioTasks);
    KnTask* m = KernelTask("HMEDIA", &mediaTasks);
    if (a != nullptr) {
      audioPriority = KnTaskPriority(a);
      audioStack = KnTaskStackSize(a);
    }
    if (m != nullptr) {
      mediaPriority = KnTaskPriority(m);
      mediaStack = KnTaskStackSize(m);
    }
    calls = AudioHwCalls();
  });
  EXPECT_EQ(1, audioTasks);
  EXPECT_EQ(1, mediaTasks);
  EXPECT_EQ(20, audioPriority);
  EXPECT_EQ(20, mediaPriority);
  EXPECT_EQ(10240u, audioStack);
  EXPECT_EQ(0x3000u, mediaStack);
  EXPECT_EQ((std::vector<std::string>{
                "init_polyr_parm()", "program_poly_coeff(0)", "AUDIO_DRV_SetPolyLRChannel(1, 1)",
                "AUDIO_DRV_SetAudioMixerGain(1024, 1024)", audiotest::Dsp(82, 0xE540, 0x20, 0)}),
            calls);
}

TEST(HaudTask, OrganRequestsRunTheOperationOfTheirRequestAndType) {
  struct Step {
    UInt8 id, type, out;
    std::vector<std::string> present, absent;
  };
  const std::vector<Step> steps = {
      {AUDIO_Close_Req,
       HAUDIO_TYPE_MP3,
       HAUDIO_OUTPUT_LOUDSPK,
       {"[AUDIO] HAUD_ShutDownStereoPath Done.."},
       {}},
      {AUDIO_Close_Req,
       HAUDIO_TYPE_AMR_EXT,
       HAUDIO_OUTPUT_LOUDSPK,
       {"[AUDIO] HAUD_ShutDownAMRPath is Done.."},
       {}},
      {AUDIO_Close_Req,
       HAUDIO_TYPE_ADPCM,
       HAUDIO_OUTPUT_LOUDSPK,
       {},
       {"HAUD_ShutDown", "HAUD_SetPath ="}},
      {AUDIO_ChangeCurrentPath_Req,
       HAUDIO_TYPE_PCM,
       HAUDIO_OUTPUT_HEADSET,
       {"[AUDIO] HAUD_SetPath = type:5", "[AUDIO] HAUD_SetVolume = type: 5"},
       {}},
      {AUDIO_ChangeCurrentPath_Req,
       HAUDIO_TYPE_MIDI,
       HAUDIO_OUTPUT_HEADSET,
       {"[AUDIO] HAUD_SetPath = type:1"},
       {"HAUD_SetVolume ="}},
      {AUDIO_ChangeCurrentPath_Req,
       HAUDIO_TYPE_WAVE,
       HAUDIO_OUTPUT_HEADSET,
       {"[AUDIO] HAUD_SetPath = type:10"},
       {"HAUD_SetVolume ="}},
      {AUDIO_SetMuteCurrentPath_Req,
       HAUDIO_TYPE_DTMF,
       HAUDIO_OUTPUT_LOUDSPK,
       {"OutDevMute : 1"},
       {}},
      {AUDIO_SetVolumeCurrentPath_Req,
       HAUDIO_TYPE_RECORD_AMR,
       HAUDIO_OUTPUT_LOUDSPK,
       {},
       {"HAUD_SetVolume ="}},
      {AUDIO_SetVolumeCurrentPath_Req,
       HAUDIO_TYPE_AMR_WB,
       HAUDIO_OUTPUT_LOUDSPK,
       {"[AUDIO] HAUD_SetVolume = type: 14"},
       {}},
      {AUDIO_ChangeVolumeCurrentPathReq,
       30,
       HAUDIO_OUTPUT_LOUDSPK,
       {"[AUDIO] HAUD_SetVolume = type: 30"},
       {}},
      {AUDIO_SetWhisperCurrentPath_Req,
       HAUDIO_TYPE_VOICECALL_AMR,
       HAUDIO_OUTPUT_RECEIVER,
       {"[AUDIO] Whisper: AUDIO_SetWhisperCurrentPath_Req 7", "HAUD_SetPath = type:16"},
       {}},
  };
  RunAudio([&] {
    gVolumeWaveID = 0;
    for (const Step& s : steps) {
      const size_t from = KitLogLines().size();
      PostOrgan(s.id, s.type, s.out);
      KnSleep(200);
      const std::vector<std::string> log = LogSince(from);
      for (const std::string& p : s.present)
        EXPECT_TRUE(LogHas(log, p)) << int(s.id) << "/" << int(s.type) << ": " << p;
      for (const std::string& a : s.absent)
        EXPECT_FALSE(LogHas(log, a)) << int(s.id) << "/" << int(s.type) << ": " << a;
    }
    EXPECT_EQ(1, Whisper);
    // A WAVE path reapplies the volume when the sound port asks for it.
    gVolumeWaveID = 1;
    const size_t from = KitLogLines().size();
    PostOrgan(AUDIO_ChangeCurrentPath_Req, HAUDIO_TYPE_WAVE, HAUDIO_OUTPUT_HEADSET);
    KnSleep(200);
    EXPECT_TRUE(LogHas(LogSince(from), "[AUDIO] HAUD_SetVolume = type: 10"));
    // The open and close of a call mark the voice path.
    PostOrgan(AUDIO_Open_Req, HAUDIO_TYPE_VIDEOCALL_AMR, HAUDIO_OUTPUT_RECEIVER);
    KnSleep(100);
    EXPECT_EQ(1, IsVoicePathOn);
    EXPECT_EQ(1, disable_LM_SD);
    PostOrgan(AUDIO_Close_Req, HAUDIO_TYPE_VOICECALL_AMR, HAUDIO_OUTPUT_RECEIVER);
    KnSleep(100);
    EXPECT_EQ(0, IsVoicePathOn);
    EXPECT_EQ(0, disable_LM_SD);
    EXPECT_EQ(0u, KitLiveInterTaskMsgs());
  });
}

TEST(HaudTask, AudioRequestsAreDroppedWhileTheLoopbackOwnsTheHeadsetCheck) {
  bool handled = true;
  RunAudio([&] {
    HAUD_StartMediaAudioTask();
    Headset_Timer_status = 1;
    const size_t from = KitLogLines().size();
    PostOrgan(AUDIO_ChangeCurrentPath_Req, HAUDIO_TYPE_MIDI, HAUDIO_OUTPUT_LOUDSPK);
    PostPlain(MSG_AUDIO_DTMF_STOP_REQ);
    PostPlain(MSG_AUDIO_DOUBLE_DTMF_PLAY_REQ);
    KnSleep(50);
    handled = LogHas(LogSince(from), "Audio_Message_Handler") ||
              Has(AudioHwCalls(), "AUDIO_StopPlaytone()");
    EXPECT_EQ(0u, KitLiveInterTaskMsgs());
  });
  EXPECT_FALSE(handled);
}

TEST(HaudTask, IdsWithoutAHandlerAreFreedWithoutEffect) {
  std::vector<std::string> calls;
  RunAudio([&] {
    HAUD_StartMediaAudioTask();
    const size_t mark = AudioHwMark();
    PostPlain(MSG_AMRPLAY_GETTIME_REQ);
    PostPlain(MSG_AMRPLAY_GETTOTALTIME_REQ);
    HxMp3PlayReq(1, 2);
    HxMp3StopRes(1);
    PostPlain(MSG_AT_KEY_ACTION);
    KnSleep(10);
    calls = AudioHwCalls(mark);
    EXPECT_EQ(0u, KitLiveInterTaskMsgs());
  });
  EXPECT_TRUE(calls.empty());
}

TEST(HaudTask, MediaHandlerHandsEachRequestToItsOperationAndAnswersThePlayer) {
  std::vector<std::string> calls;
  RunAudio([&] {
    StartMediaHandlerTask();
    const MsgType_t ids[] = {MSG_MV_CAMCORDER_TICK, MSG_HMEDIA_PLAYER_CREATE,
                             MSG_AUDIO_RECORD_PAUSE_REQ, MSG_AUD_BUF_RESUME_REQ,
                             MSG_AUDIO_RECORD_CB_NO_SPACE};
    for (MsgType_t id : ids) MediaHandler_PostMsg(AllocInterTaskMsgFromHeap(id, 0));
    InterTaskMsg_t* pause = AllocInterTaskMsgFromHeap(MSG_HMEDIA_PLAYER_PAUSE, 4);
    *static_cast<UInt32*>(pause->dataBuf) = 5;
    MediaHandler_PostMsg(pause);
    KnSleep(10);
    calls = AudioHwCalls();
    EXPECT_EQ(0u, KitLiveInterTaskMsgs());
  });
  EXPECT_EQ((std::vector<std::string>{"OemMmeRecordCB(0xE19A)", "Play_Open()",
                                      "GL_MediaPlayer_SetResponse(0, 0)", "Record_RecordPause(1)",
                                      "_OemAvRecorderBCOMCB(0xE0B9)", "Play_Pause(5)",
                                      "GL_MediaPlayer_SetResponse(2, 0)"}),
            calls);
}

// The video output's frame and close notices go to the motion output's
// responses, the frame with its payload; with no motion output installed
// both are freed without effect.
TEST(HaudTask, MediaHandlerHandsTheVideoNoticesToTheMotionOutput) {
  std::vector<std::string> installed, none;
  RunAudio([&] {
    StartMediaHandlerTask();
    for (std::vector<std::string>* calls : {&installed, &none}) {
      if (calls == &none) MediaAudio_SetMotionOutput(nullptr);
      const size_t mark = AudioHwMark();
      MediaHandler_PostMsg(AllocInterTaskMsgFromHeap(MSG_MV_MP4_VIDEO_IND, 321));
      MediaHandler_PostMsg(AllocInterTaskMsgFromHeap(MSG_MV_DELETE_IND, 0));
      KnSleep(10);
      *calls = AudioHwCalls(mark);
      EXPECT_EQ(0u, KitLiveInterTaskMsgs());
    }
  });
  EXPECT_EQ((std::vector<std::string>{"videoDisplayResp(321)", "videoCloseResp()"}), installed);
  EXPECT_TRUE(none.empty());
}

// ---- Melodies -------------------------------------------------------------------------------

// Melody tests run the polyphonic ringer's task as the board glue starts it
// with the audio, with one-note MIDI tunes that the DSP's synthesizer plays.
void RunRinger(const std::function<void()>& body) {
  RunAudio([&] {
    audiotest::StartRinger();
    body();
  });
}

std::string RingerStart(const std::vector<UInt8>& tune) {
  return "start " + std::to_string(tune.size());
}

// Waits until the player `player` was told of its melody's end (or `ticks`
// ran out).
bool WaitForMelodyEnd(int player, KnTick ticks) {
  const std::string notice = "ZozeCB(player " + std::to_string(player) + ", code 1)";
  for (KnTick t = 0; t < ticks; t += 20) {
    if (Has(AudioHwCalls(), notice)) return true;
    KnSleep(20);
  }
  return false;
}

TEST(HaudMelody, AStartStopsAndClosesTheSessionInItsFormatsSlotFirst) {
  std::vector<std::string> ringer, notices;
  std::vector<UInt8> midi = audiofix::SmfOneNote(69, 5000);  // plays throughout
  RunRinger([&] {
    PostMelody(AUDIO_PlaybackStart, OEMAUDIO_FORMAT_MIDI, midi.data(), UInt32(midi.size()), 4);
    KnSleep(100);
    const MMHANDLE first = AudiohandleList[OEMAUDIO_FORMAT_MIDI];
    EXPECT_NE(0u, first);
    EXPECT_EQ(POLY_STATE_RUNNING, POLY_GetState());
    PostMelody(AUDIO_PlaybackStart, OEMAUDIO_FORMAT_MIDI, midi.data(), UInt32(midi.size()), 4);
    KnSleep(200);
    EXPECT_NE(0u, AudiohandleList[OEMAUDIO_FORMAT_MIDI]);
    EXPECT_EQ(1u, session_counter);  // the first session is gone
    EXPECT_EQ(POLY_STATE_RUNNING, POLY_GetState());
    PostMelody(AUDIO_PlaybackStop, OEMAUDIO_FORMAT_MIDI, nullptr, 0, 4);
    KnSleep(200);
    EXPECT_EQ(0u, AudiohandleList[OEMAUDIO_FORMAT_MIDI]);
    EXPECT_EQ(-1, Gv_CurrentPlayer);
    EXPECT_EQ(0u, session_counter);
    EXPECT_EQ(POLY_STATE_STOPPED, POLY_GetState());
    ringer = audiotest::RingerTrace();
    notices = AudioHwCallsStarting("ZozeCB");
  });
  // The second tune starts only once the first one's stop came back (the
  // close waits for it); a stopped tune is no end the player hears of.
  EXPECT_EQ((std::vector<std::string>{RingerStart(midi), "stop", RingerStart(midi), "stop"}),
            ringer);
  EXPECT_TRUE(notices.empty()) << testing::PrintToString(notices);
}

TEST(HaudMelody, StartPositionIsTheOwnersLapTimeFromOneSecondOn) {
  std::vector<std::string> seeks, ringer;
  std::vector<UInt8> midi = audiofix::SmfOneNote(69, 400);
  bool ended = false;
  RunRinger([&] {
    hYamahaOwnerPlayer = 3;
    const size_t from = KitLogLines().size();
    for (UInt32 lap : {999u, 1000u}) {
      haudtest::SetOwnerLaptime(lap);
      PostMelody(AUDIO_PlaybackStart, OEMAUDIO_FORMAT_MIDI, midi.data(), UInt32(midi.size()), 4);
      KnSleep(100);  // the first tune is still playing when the second starts
    }
    for (const std::string& l : LogSince(from))
      if (l.find("PLR_Seek") != std::string::npos) seeks.push_back(l.substr(l.find("PLR_Seek")));
    // A start position is no repeat count: the tune still plays once.
    ended = WaitForMelodyEnd(4, 2000);
    ringer = audiotest::RingerTrace();
  });
  ASSERT_EQ(2u, seeks.size());
  EXPECT_NE(std::string::npos, seeks[0].find("position:0"));
  EXPECT_NE(std::string::npos, seeks[1].find("position:1000"));
  EXPECT_TRUE(ended);
  EXPECT_EQ((std::vector<std::string>{RingerStart(midi), "stop", RingerStart(midi), "cancel 1"}),
            ringer);
}

TEST(HaudMelody, ARefusedOpenOrDataTellsThePlayerWithItsCode) {
  std::vector<std::string> notices;
  std::vector<UInt8> notMidi(32, 0x55);
  RunAudio([&] {
    PostMelody(AUDIO_PlaybackStart, OEMAUDIO_FORMAT_EMELODY, notMidi.data(), 32, 6);
    KnSleep(100);
    PostMelody(AUDIO_PlaybackStart, OEMAUDIO_FORMAT_MIDI, notMidi.data(), 32, 7);
    KnSleep(200);
    EXPECT_EQ(0u, AudiohandleList[OEMAUDIO_FORMAT_MIDI]);
    EXPECT_EQ(0u, session_counter);
    notices = AudioHwCallsStarting("ZozeCB");
  });
  EXPECT_EQ((std::vector<std::string>{"ZozeCB(player 6, code 1)", "ZozeCB(player 7, code 0)"}),
            notices);
}

TEST(HaudMelody, TheEndOfAMidiMelodyClosesThePolyPathAndTellsThePlayer) {
  std::vector<std::string> calls, ringer;
  std::vector<int16_t> played;
  std::vector<UInt8> midi = audiofix::SmfOneNote(69, 300);
  bool ended = false;
  RunRinger([&] {
    PostOrgan(AUDIO_ChangeCurrentPath_Req, HAUDIO_TYPE_MIDI, HAUDIO_OUTPUT_LOUDSPK);
    KnSleep(100);
    EXPECT_EQ(1, IsPolyPathOn);
    const size_t mark = AudioHwMark();
    PostMelody(AUDIO_PlaybackStart, OEMAUDIO_FORMAT_MIDI, midi.data(), UInt32(midi.size()), 8);
    ended = WaitForMelodyEnd(8, 2000);
    KnSleep(100);
    calls = AudioHwCalls(mark);
    ringer = audiotest::RingerTrace();
    played = DspPolyPlayed();
    EXPECT_EQ(0, IsPolyPathOn);
    EXPECT_EQ(1, flag_for_stop);
    EXPECT_EQ(POLY_STATE_STOPPED, POLY_GetState());
  });
  EXPECT_TRUE(ended);
  // The DSP played the tune's A4 and reported its end: played to its end.
  EXPECT_GT(audiofix::ToneShare(played, 1, 0, DSP_POLY_RATE, 440), 0.9);
  EXPECT_EQ((std::vector<std::string>{RingerStart(midi), "cancel 1"}), ringer);
  EXPECT_TRUE(InOrder(calls, {audiotest::Dsp(82, 0xE7B0, 1, 0), "ZozeCB(player 8, code 1)"}));
}

// ---- Power-on and power-off melodies ----------------------------------------------------------

int gVolume = 0;
bool gCompleted = false;
int Volume() { return gVolume; }
void Completed() { gCompleted = true; }
const MediaAudioMelodySource kSource = {Volume, Completed};

TEST(HaudPowerMelody, StoredImagesAreWholeMp3StreamsOfTheirFrameCounts) {
  for (bool on : {true, false}) {
    const HaudMelodyImage img = on ? HAUD_PowerOnMelodyImage() : HAUD_PowerOffMelodyImage();
    EXPECT_EQ(on ? 177u : 171u, img.frames);
    EXPECT_EQ(on ? 32366u : 76030u, img.size);
    UInt32 at = 0, shortest = 0xFFFF, longest = 0;
    for (UInt32 i = 0; i < img.frames; ++i) {
      EXPECT_EQ(img.lengths[i], Audio_MP3_FrameLength(img.image + at)) << i;
      shortest = std::min<UInt32>(shortest, img.lengths[i]);
      longest = std::max<UInt32>(longest, img.lengths[i]);
      at += img.lengths[i];
    }
    EXPECT_EQ(img.size, at);
    UInt32 ms = 0;
    EXPECT_EQ(1u, Audio_MP3_GetInfo(img.image, img.size, &ms));
    EXPECT_EQ(img.frames * 26, ms);
    if (!on) {
      EXPECT_EQ(104u, shortest);
      EXPECT_EQ(626u, longest);
    }
  }
}

TEST(HaudPowerMelody, TheVolumeSettingChoosesTheAmplifierLevel) {
  const struct {
    int volume;
    UInt8 level;
  } kCases[] = {{100, 0}, {99, 26}, {96, 26}, {80, 24}, {48, 20}, {16, 16}, {15, 14}, {0, 0}};
  std::vector<UInt8> levels;
  RunAudio([&] {
    MediaAudio_SetMelodySource(&kSource);
    for (const auto& c : kCases) {
      gVolume = c.volume;
      const size_t mark = AudioHwMark();
      HAUD_PlayPowerOnMelody();
      // The level written after the path, before the frames.
      const std::vector<std::string> calls = AudioHwCalls(mark);
      const long first = audiotest::IndexOf(calls, "audioDecodeOpen(1, 0)");
      UInt8 level = 0xFF;
      for (long i = 0; i < first; ++i)
        if (calls[size_t(i)].rfind("i2c 0x9A[1] = ", 0) == 0)
          level = UInt8(std::stoul(calls[size_t(i)].substr(14), nullptr, 16));
      levels.push_back(level);
    }
  });
  std::vector<UInt8> want;
  for (const auto& c : kCases) want.push_back(c.level);
  EXPECT_EQ(want, levels);
}

TEST(HaudPowerMelody, PowerOnFramesArePacedTwentySixMillisecondsApartAndTheEndIsTold) {
  std::vector<AudioHwEvent> frames;
  RunAudio([&] {
    gVolume = 48;
    gCompleted = false;
    MediaAudio_SetMelodySource(&kSource);
    MvPowerOnMelodyReq();
    KnSleep(6 * 1024);
    for (const AudioHwEvent& e : AudioHwTrace())
      if (e.call.rfind("audioDecodeFrame", 0) == 0) frames.push_back(e);
    EXPECT_TRUE(gCompleted);
  });
  ASSERT_EQ(177u, frames.size());
  // After frame i the next waits until 26 * i - 200 ms have passed since
  // the first: frames 0 to 8 go together, then one each 26 ms.
  for (size_t i = 1; i < frames.size(); ++i) {
    const double ms = double(frames[i].tick - frames[0].tick) * 1000.0 / 1024.0;
    const double want = std::max(0.0, 26.0 * double(i - 1) - 200.0);
    EXPECT_NEAR(want, ms, 2.0) << i;
  }
}

// Through the multimedia adaptation's own motion output the real motion
// decoder and audio renderer turn the 177 stored frames into the PCM that
// the audio codec plays: 1152 samples a frame at 44.1 kHz, silent.
TEST(HaudPowerMelody, PowerOnMelodyDecodesThroughTheAdaptationsMotionOutputToTheCodec) {
  std::vector<uint8_t> pcm;
  uint32_t rate = 0, channels = 0;
  RunAudio([&] {
    StartTestMainTask();  // the platform heap the renderer's session takes its buffers from
    OemAvInstallMotionOutput();
    gVolume = 48;
    gCompleted = false;
    MediaAudio_SetMelodySource(&kSource);
    MvPowerOnMelodyReq();
    KnSleep(8 * 1024);
    EXPECT_TRUE(gCompleted);
    pcm = AudioHwSinkBytes(AUDIO_SINK_CODEC);
    rate = AudioHwCodecRate();
    channels = AudioHwCodecChannels();
    // The trace of the recording output installed first stays empty.
    EXPECT_TRUE(audiotest::Only(AudioHwCalls(), "audioDecode").empty());
  });
  EXPECT_EQ(44100u, rate);
  ASSERT_GE(channels, 1u);
  const size_t frameBytes = 1152 * 2 * channels;
  EXPECT_GE(pcm.size(), 170 * frameBytes);
  EXPECT_LE(pcm.size(), 180 * frameBytes);
  int peak = 0;
  for (size_t i = 0; i + 1 < pcm.size(); i += 2)
    peak = std::max(peak, std::abs(int(int16_t(pcm[i] | pcm[i + 1] << 8))));
  EXPECT_LT(peak, 64);
}

// Without a motion output the melody keeps its path, its time and its end.
TEST(HaudPowerMelody, WithoutAMotionOutputTheMelodyKeepsItsPaceAndEnd) {
  std::vector<std::string> calls;
  KnTick took = 0;
  RunAudio([&] {
    MediaAudio_SetMotionOutput(nullptr);
    gVolume = 48;
    gCompleted = false;
    MediaAudio_SetMelodySource(&kSource);
    const KnTick start = KnGetTicks();
    MvPowerOnMelodyReq();
    while (!gCompleted && KnGetTicks() - start < 8 * 1024) KnSleep(10);
    took = KnGetTicks() - start;
    calls = AudioHwCalls();
  });
  EXPECT_TRUE(audiotest::Only(calls, "audioDecode").empty());
  EXPECT_GE(audiotest::IndexOf(calls, "i2c 0x9A[1] = 0x14"), 0);
  // 177 frames of 26 ms, the first 200 ms of them fed at once.
  EXPECT_GE(took, KnTick((26 * 176 - 200) * 1024 / 1000));
  EXPECT_LE(took, KnTick(6 * 1024));
}

TEST(HaudPowerMelody, PowerOffMelodyWithAHeadsetPlaysOnTheHeadsetAtItsOwnGain) {
  std::vector<std::string> calls;
  UInt8 playingFlag = 0;
  RunAudio([&] {
    AudioHwSetHeadset(true);
    gVolume = 64;
    MediaAudio_SetMelodySource(&kSource);
    MvPowerOffMelodyReq();
    KnSleep(1024);
    playingFlag = power_off_mel_on;
    KnSleep(6 * 1024);
    calls = AudioHwCalls();
    EXPECT_EQ(0, power_off_mel_on);
  });
  EXPECT_EQ(1, playingFlag);
  EXPECT_EQ(171u, audiotest::Only(calls, "audioDecodeFrame").size());
  EXPECT_TRUE(InOrder(calls, {"AUDIO_DRV_SelectRightSpkOutput(1)", "AUDIO_DRV_PowerUpRightSpk()",
                              "AUDIO_DRV_SetLeftSpkPGA(2)", Amp(4, 0x85), Amp(2, 22),
                              "audioDecodeOpen(1, 0)", "audioDecodeClose()", Amp(4, 0)}));
}

}  // namespace haud_task_test
