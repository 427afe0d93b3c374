// Tests of the audio sessions and their devices over the audio hardware
// model: the four slots, the shut-down and a new start, loops, WAVE rates
// and sample widths as heard on the codec, the ringtone converted for the
// ringer and freed at close, the ringer device over the polyphonic ringer's
// task (pause, resume, position, duration, parameters, stop and end), the
// AMR recording's header and frames, the Bluetooth stream with its encoder
// set-up and pacing, the codec device's busy rule, seek and equaliser, the
// voice processor's telephony wrap and its AMR file playback.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "AudioFixtures.h"
#include "AudioTestSupport.h"
#include "MemMgr.h"
#include "PlatformTask.h"
#include "audio/AudioHw.h"
#include "audio_amr.h"
#include "audio_api.h"
#include "audio_device.h"
#include "chipkit/ChipKit.h"
#include "dsp/DspKit.h"
#include "mqsynth/MqKit.h"
#include "parser.h"
#include "poly.h"

namespace audio_session_test {

using audiotest::Count;
using audiotest::Has;
using audiotest::RunAudio;
using Bytes = std::vector<uint8_t>;

void Put16(Bytes& b, unsigned v) {
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}
void Put32(Bytes& b, unsigned v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

// A PCM WAVE file of the given samples.
Bytes Wave(unsigned rate, unsigned bits, unsigned channels, const Bytes& data) {
  Bytes w = {'R', 'I', 'F', 'F'};
  Put32(w, unsigned(36 + data.size()));
  w.insert(w.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  Put32(w, 16);
  Put16(w, 1);
  Put16(w, channels);
  Put32(w, rate);
  Put32(w, rate * channels * bits / 8);
  Put16(w, channels * bits / 8);
  Put16(w, bits);
  w.insert(w.end(), {'d', 'a', 't', 'a'});
  Put32(w, unsigned(data.size()));
  w.insert(w.end(), data.begin(), data.end());
  return w;
}

// `n` bytes of a pattern no two nearby blocks share.
Bytes Pattern(size_t n, unsigned seed = 1) {
  Bytes b(n);
  for (size_t i = 0; i < n; ++i) b[i] = uint8_t(i * 13 + seed + i / 251);
  return b;
}

// The callbacks a session made, in order.
std::vector<UInt32> gMessages;
std::vector<Bytes> gDumps;
void Record(MMHANDLE, UInt32 message, uintptr_t p1, uintptr_t p2) {
  gMessages.push_back(message);
  if (message == AUDIO_CBMSG_DUMP && p1 != 0)
    gDumps.emplace_back(reinterpret_cast<const uint8_t*>(p1),
                        reinterpret_cast<const uint8_t*>(p1) + p2);
}

// Plays `buffer` as a telephony session for 200 ticks; the bytes the voice
// processor was sent.
Bytes PlayTelephonyBuffer(Bytes& buffer) {
  AudioHwClearSink(AUDIO_SINK_VPU);
  const MMHANDLE h = Audio_OpenSession(AUDIO_MODE_TELEPHONY, MEDIA_AMR, AUDIO_LINK_FAR);
  EXPECT_NE(0u, h);
  if (h == 0) return {};
  Audio_SetPlaybackLength(h, UInt32(buffer.size()));
  Audio_SetPlaybackBuffer(h, buffer.data());
  Audio_StartSession(h, Record);
  KnSleep(200);
  Bytes sent = AudioHwSinkBytes(AUDIO_SINK_VPU);
  Audio_StopSession(h);
  Audio_CloseSession(h);
  return sent;
}

size_t CountOf(UInt32 message) {
  size_t n = 0;
  for (UInt32 m : gMessages) n += m == message;
  return n;
}

// Waits until the callback was told `message` (or `ticks` ran out).
bool WaitFor(UInt32 message, Ticks_t ticks = 10 * 1024) {
  for (Ticks_t t = 0; t < ticks; t += 20) {
    if (CountOf(message) > 0) return true;
    KnSleep(20);
  }
  return false;
}

// Starts the platform the sessions' memory comes from.
void Boot() {
  StartTestMainTask();
  gMessages.clear();
  gDumps.clear();
}

MMHANDLE Play(UInt32 format, Bytes& data, Int32 loops = 1) {
  const MMHANDLE h = Audio_OpenSession(AUDIO_MODE_PLAYBACK, format, AUDIO_LINK_NEAR);
  if (h == 0) return 0;
  Audio_SetPlaybackLength(h, UInt32(data.size()));
  Audio_SetPlaybackBuffer(h, data.data());
  Audio_SetPlaybackLoops(h, loops);
  Audio_StartSession(h, Record);
  return h;
}

TEST(AudioSession, FourSessionsAtOnceAndTheFifthGetsNoSlot) {
  RunAudio([] {
    Boot();
    const MMHANDLE pcm = Audio_OpenSession(AUDIO_MODE_PLAYBACK, MEDIA_WAV, AUDIO_LINK_NEAR);
    const MMHANDLE midi = Audio_OpenSession(AUDIO_MODE_PLAYBACK, MEDIA_MIDI, AUDIO_LINK_NEAR);
    const MMHANDLE amr = Audio_OpenSession(AUDIO_MODE_PLAYBACK, MEDIA_AMR, AUDIO_LINK_NEAR);
    const MMHANDLE fm = Audio_OpenSession(AUDIO_MODE_RECORD, MEDIA_MP3, AUDIO_LINK_NEAR);
    EXPECT_EQ((std::vector<MMHANDLE>{1, 2, 3, 4}), (std::vector<MMHANDLE>{pcm, midi, amr, fm}));
    EXPECT_EQ(4u, session_counter);
    // The Bluetooth device is free, but no slot is.
    EXPECT_EQ(0u,
              Audio_OpenSessionEx(AUDIO_MODE_STREAM, MEDIA_PCM_16B_MONO_22K, AUDIO_LINK_NEAR, 8));
    EXPECT_TRUE(Audio_CloseSession(amr));
    EXPECT_EQ(amr,
              Audio_OpenSessionEx(AUDIO_MODE_STREAM, MEDIA_PCM_16B_MONO_22K, AUDIO_LINK_NEAR, 8));
    for (MMHANDLE h : {pcm, midi, amr, fm}) Audio_CloseSession(h);
    EXPECT_EQ(0u, session_counter);
  });
}

// A shut-down layer leaves no task, queue or semaphore behind, and a new
// start serves sessions again.
TEST(AudioSession, AShutDownTakesTheTaskAlongAndANewStartPlaysAgain) {
  Bytes wave = Wave(8000, 16, 1, Pattern(1600));
  RunAudio([&] {
    Boot();
    const size_t before = KnLiveObjects();
    EXPECT_EQ(5u, Audio_Run());
    EXPECT_LT(before, KnLiveObjects());
    Audio_Shutdown();
    EXPECT_EQ(before, KnLiveObjects());
    ASSERT_NE(0u, Play(MEDIA_WAV, wave));
    EXPECT_TRUE(WaitFor(AUDIO_CBMSG_FINISH));
  });
}

TEST(AudioSession, ThreeLoopsPlayTheDataThreeTimesAndReportTwoLoops) {
  Bytes pcm = Pattern(3200);
  Bytes wave = Wave(8000, 16, 1, pcm);
  Bytes heard;
  RunAudio([&] {
    Boot();
    const MMHANDLE h = Play(MEDIA_WAV, wave, 3);
    ASSERT_NE(0u, h);
    EXPECT_TRUE(WaitFor(AUDIO_CBMSG_FINISH));
    heard = AudioHwSinkBytes(AUDIO_SINK_CODEC);
    EXPECT_EQ(0u, session_counter);  // a played-out session closes itself
  });
  EXPECT_EQ(2u, CountOf(AUDIO_CBMSG_LOOP));
  EXPECT_EQ(1u, CountOf(AUDIO_CBMSG_START));
  Bytes thrice;
  for (int i = 0; i < 3; ++i) thrice.insert(thrice.end(), pcm.begin(), pcm.end());
  EXPECT_EQ(thrice, heard);
}

TEST(AudioSession, WaveRatesAndWidthsAsTheCodecPlaysThem) {
  struct Case {
    unsigned rate, bits;
    unsigned codecRate;
  } kCases[] = {{6000, 16, 8000}, {8000, 8, 8000}, {22050, 16, 22050}};
  RunAudio([&] {
    Boot();
    for (const Case& c : kCases) {
      Bytes samples = Pattern(c.bits == 8 ? 800 : 1600, c.rate);
      Bytes wave = Wave(c.rate, c.bits, 1, samples);
      gMessages.clear();
      AudioHwClearSink(AUDIO_SINK_CODEC);
      const size_t mark = AudioHwMark();
      ASSERT_NE(0u, Play(MEDIA_WAV, wave));
      EXPECT_TRUE(WaitFor(AUDIO_CBMSG_FINISH));
      const Bytes heard = AudioHwSinkBytes(AUDIO_SINK_CODEC);
      EXPECT_EQ(c.codecRate, AudioHwCodecRate()) << c.rate;
      if (c.bits == 16) {
        EXPECT_EQ(samples, heard) << c.rate;
        continue;
      }
      // Eight-bit samples are heard as 16-bit, 200 samples (25 ms) a block,
      // after the two cleared blocks the stream starts with.
      Bytes wide(800, 0);
      for (uint8_t s : samples) Put16(wide, unsigned(uint16_t(int16_t((s - 128) << 8))));
      EXPECT_EQ(wide, heard);
      size_t full = 0;
      for (const std::string& b : AudioHwCallsStarting("App_audvoc.IOControl(266", mark))
        full += b.find(" 400 bytes") != std::string::npos;
      EXPECT_EQ(6u, full);
    }
  });
}

// An 8-bit WAVE whose header gives a rate and channel count whose product
// with the sample width does not fit 32 bits: the codec device cannot play
// it, and asking its position before the start (as a player polling it
// does) answers 0 instead of dividing by the wrapped product. Its duration
// is 0 ms too: so many bytes a millisecond leave no whole millisecond (the
// last rate's product wraps to exactly one byte a millisecond).
TEST(AudioSession, AWaveWhoseRateTimesChannelsWrapsAnswersPositionAndDurationZero) {
  struct Case {
    unsigned rate, channels;
  } kCases[] = {
      {0x20000000u, 1}, {0x10000000u, 2}, {0x08000000u, 4}, {0x40000000u, 6}, {536871912u, 1}};
  RunAudio([&] {
    Boot();
    for (const Case& c : kCases) {
      Bytes wave = Wave(c.rate, 8, c.channels, Pattern(96));
      const MMHANDLE h = Audio_OpenSession(AUDIO_MODE_PLAYBACK, MEDIA_WAV, AUDIO_LINK_NEAR);
      ASSERT_NE(0u, h);
      Audio_SetPlaybackLength(h, UInt32(wave.size()));
      EXPECT_EQ(1u, Audio_SetPlaybackBuffer(h, wave.data())) << c.rate;
      EXPECT_EQ(0u, Audio_GetPosition(h)) << c.rate;
      EXPECT_EQ(0u, Audio_GetDuration(h)) << c.rate;
      Audio_CloseSession(h);
    }
  });
}

// An iMelody of three notes.
const char kMelody[] =
    "BEGIN:IMELODY\r\nVERSION:1.2\r\nFORMAT:CLASS1.0\r\nBEAT:120\r\nMELODY:c2d2e2\r\n"
    "END:IMELODY\r\n";

using audiotest::StartRinger;

TEST(AudioSession, ARingtoneIsConvertedForTheRingerAndTheConversionFreedAtClose) {
  Bytes melody(kMelody, kMelody + sizeof kMelody - 1);
  std::vector<int16_t> played;
  std::vector<std::string> ringer;
  RunAudio([&] {
    Boot();
    StartRinger();
    harness::MarkHeapBaseline();
    const MMHANDLE h = Play(MEDIA_IMELODY, melody);
    ASSERT_NE(0u, h);
    EXPECT_EQ(MEDIA_MIDI, Audio_GetFormatDev(h));
    KnSleep(400);
    // The ringer opens only a MIDI or SMAF file: it plays, so the
    // conversion is a MIDI file.
    EXPECT_EQ(POLY_STATE_RUNNING, POLY_GetState());
    played = DspPolyPlayed();
    Audio_StopSession(h);
    Audio_CloseSession(h);
    EXPECT_EQ(POLY_STATE_STOPPED, POLY_GetState());
    ringer = audiotest::RingerTrace();
    harness::ExpectHeapBlocksLeft();
  });
  EXPECT_TRUE(std::any_of(played.begin(), played.end(), [](int16_t v) { return v != 0; }));
  ASSERT_EQ(2u, ringer.size());
  EXPECT_EQ(0u, ringer[0].rfind("start ", 0));
  EXPECT_EQ("stop", ringer[1]);
  // A stopped tune ends as stopped (done type 0), not as played out.
  EXPECT_EQ(1u, CountOf(AUDIO_CBMSG_STOP));
  EXPECT_EQ(0u, CountOf(AUDIO_CBMSG_FINISH));
}

TEST(AudioSession, TheRingerDevicePausesResumesAnswersItsPositionAndDurationAndPlaysToTheEnd) {
  Bytes tune = audiofix::SmfOneNote(69, 1000);  // A4 for one second
  UInt32 duration = 0, playing = 0, paused = 0, pausedLater = 0;
  UInt32 blocksPaused = 0, blocksPausedLater = 0;
  UInt8 statePaused = 0, stateResumed = 0;
  PolyParamQuery volume{15, {0, 0, 0, 0}};  // the volume level
  bool finished = false;
  std::vector<int16_t> played;
  std::vector<std::string> ringer;
  UInt32 afterEnd = 1;
  RunAudio([&] {
    Boot();
    StartRinger();
    const MMHANDLE h = Play(MEDIA_MIDI, tune);
    ASSERT_NE(0u, h);
    KnSleep(300);
    duration = Audio_GetDuration(h);
    playing = Audio_GetPosition(h);

    // The level goes to the ringer as its parameter command (applied at its
    // next block) and is read back through its query record.
    UInt8 command[POLY_PARAM_BYTES] = {8, 0, 0, 0, 77};
    Audio_SetParam(h, AUDIO_SET_PLR_MODE, reinterpret_cast<uintptr_t>(command));
    KnSleep(30);
    uintptr_t query = reinterpret_cast<uintptr_t>(&volume);
    Audio_GetParam(h, AUDIO_GET_PLR_MODE, &query);

    Audio_PauseSession(h);
    KnSleep(20);
    statePaused = POLY_GetState();
    paused = Audio_GetPosition(h);
    blocksPaused = DspPolyBlocks();
    KnSleep(300);
    pausedLater = Audio_GetPosition(h);
    blocksPausedLater = DspPolyBlocks();
    Audio_ResumeSession(h);
    KnSleep(20);
    stateResumed = POLY_GetState();

    finished = WaitFor(AUDIO_CBMSG_FINISH, 3000);
    afterEnd = CSynthSource_GetPosition();
    played = DspPolyPlayed();
    ringer = audiotest::RingerTrace();
    EXPECT_EQ(0u, session_counter);  // a played-out session closes itself
  });
  EXPECT_EQ(1000u, duration);
  // The source's position runs ahead of what was heard by the events the
  // ringer keeps queued for the DSP (about ten blocks).
  EXPECT_GT(playing, 250u);
  EXPECT_LT(playing, 450u);
  EXPECT_EQ(77, volume.value[0]);
  EXPECT_EQ(POLY_STATE_PAUSED, statePaused);
  EXPECT_EQ(paused, pausedLater);  // nothing played or parsed while paused
  EXPECT_EQ(blocksPaused, blocksPausedLater);
  EXPECT_EQ(POLY_STATE_RUNNING, stateResumed);
  EXPECT_EQ(1u, CountOf(AUDIO_CBMSG_PAUSE));
  EXPECT_EQ(1u, CountOf(AUDIO_CBMSG_RESUME));
  // Played to its end: done type 1, the session finishes rather than stops.
  EXPECT_TRUE(finished);
  EXPECT_EQ(0u, CountOf(AUDIO_CBMSG_STOP));
  EXPECT_EQ(0u, afterEnd);  // no source after the end
  EXPECT_EQ((std::vector<std::string>{"start " + std::to_string(tune.size()), "pause 1", "pause 0",
                                      "cancel 1"}),
            ringer);
  EXPECT_GT(audiofix::ToneShare(played, 1, 0, DSP_POLY_RATE, 440), 0.9);
}

// Every operation of the ringer device leaves a line naming it in the
// audio manager's log, whichever answer it gives.
TEST(AudioSession, EveryRingerOperationLogsALineNamingIt) {
  std::vector<std::string> lines;
  RunAudio([&] {
    Boot();
    const MMHANDLE h = 0x5A;
    UInt8 data[4] = {};
    uintptr_t out = 0;
    KitLogClear();
    PLR_DB.Init();
    PLR_DB.QuerySupport(AUDIO_MODE_PLAYBACK, MEDIA_MIDI, AUDIO_LINK_NEAR);
    PLR_DB.Open(h, AUDIO_MODE_PLAYBACK, MEDIA_MIDI, AUDIO_LINK_NEAR);
    PLR_DB.Load(h, data, sizeof data);
    PLR_DB.SetParam(h, AUDIO_SET_PLR_MODE, 0);
    PLR_DB.GetParam(h, AUDIO_GET_PLR_MODE, &out);
    PLR_DB.Seek(h, 0);
    PLR_DB.GetPosition(h);
    PLR_DB.Convert(h, data, sizeof data);
    PLR_DB.SetVolume(h, 3, 0);
    PLR_DB.GetDuration(h);
    PLR_DB.Stop(h);
    PLR_DB.Close(h);
    PLR_DB.Shutdown();
    for (const KitLogLine& l : KitLogLines()) lines.push_back(l.text);
  });
  for (const char* name :
       {"PLR_Init", "PLR_QuerySupport", "PLR_Open", "PLR_Load", "PLR_SetParam", "PLR_GetParam",
        "PLR_Seek", "PLR_GetPosition", "PLR_Convert", "PLR_SetVolume", "PLR_GetDuration",
        "PLR_Stop", "PLR_Close", "PLR_Shutdown"}) {
    const std::string head = std::string("[AUDIO] ") + name;
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
      return l.rfind(head, 0) == 0;
    })) << name;
  }
  EXPECT_TRUE(Has(lines, "[AUDIO] PLR_GetPosition = handler:90"));
}

// AMR 12.2 kbit/s frames (header 0x3C, 31 payload bytes) and a NO_DATA frame.
Bytes SpeechFrame(uint8_t seed) {
  Bytes f = Pattern(32, seed);
  f[0] = 0x3C;
  return f;
}

TEST(AudioSession, AnAmrRecordingDumpsTheFileHeaderThenItsSpeechFrames) {
  Bytes mic;
  for (uint8_t i = 0; i < 8; ++i) {
    Bytes f = SpeechFrame(i);
    mic.insert(mic.end(), f.begin(), f.end());
    if (i == 3) mic.push_back(0x7C);  // no data: not kept
  }
  RunAudio([&] {
    Boot();
    AudioHwSetSource(AUDIO_SOURCE_MIC_AMR, mic);
    const MMHANDLE h = Audio_OpenSession(AUDIO_MODE_RECORD, MEDIA_AMR, AUDIO_LINK_NEAR);
    ASSERT_NE(0u, h);
    Audio_SetRecordAmrMode(h, 7);
    Audio_StartSession(h, Record);
    KnSleep(400);
    Audio_StopSession(h);
    Audio_CloseSession(h);
  });
  ASSERT_GE(gDumps.size(), 9u);
  EXPECT_EQ(Bytes(kAmrMagic, kAmrMagic + AMR_MAGIC_SIZE), gDumps[0]);
  Bytes frames;
  for (size_t i = 1; i < gDumps.size(); ++i) {
    EXPECT_EQ(32u, gDumps[i].size()) << i;
    frames.insert(frames.end(), gDumps[i].begin(), gDumps[i].end());
  }
  Bytes want;
  for (uint8_t i = 0; i < 8; ++i) {
    Bytes f = SpeechFrame(i);
    want.insert(want.end(), f.begin(), f.end());
  }
  EXPECT_EQ(want,
            Bytes(frames.begin(), frames.begin() + long(std::min(frames.size(), want.size()))));
}

// The Bluetooth port's fill: every frame asked for, from a pattern.
Bytes gBtData = Pattern(512 * 64);
size_t gBtTaken = 0;
void BtFill(MMHANDLE, UInt8** data, UInt32* length, UInt32 frameLength, UInt32 frames) {
  *length = frameLength * frames;
  *data = gBtData.data() + (gBtTaken % 32) * frameLength;
  gBtTaken += frames;
}

TEST(AudioSession, TheBluetoothStreamSetsUpTheEncoderAndWaitsFourTicksForCredit) {
  std::vector<AudioHwEvent> trace;
  KnTick started = 0, resumed = 0;
  RunAudio([&] {
    Boot();
    Audio_SelectBts(1);
    BTS_Fill_RegisterCB(BtFill);
    const MMHANDLE h =
        Audio_OpenSession(AUDIO_MODE_PLAYBACK, MEDIA_PCM_16B_MONO_22K, AUDIO_LINK_NEAR);
    ASSERT_NE(0u, h);
    EXPECT_EQ(AUDIO_MODE_STREAM, session_list[h - 1].tMode);
    EXPECT_EQ(&BTS_DB, session_list[h - 1].pDevice);
    AUDIO_BTSStartAudio();
    started = KnGetTicks();
    Audio_StartSession(h, Record);
    KnSleep(400);
    Audio_PauseSession(h);
    KnSleep(100);
    resumed = KnGetTicks();
    Audio_ResumeSession(h);
    KnSleep(400);
    trace = AudioHwTrace();
    Audio_StopSession(h);
    Audio_CloseSession(h);
    Audio_SelectBts(0);
  });
  EXPECT_TRUE(audiotest::Has(
      [&] {
        std::vector<std::string> calls;
        for (const AudioHwEvent& e : trace) calls.push_back(e.call);
        return calls;
      }(),
      "bta_av_co_codec_init(0, {229, 1, 44100, 22050}, 0)"));
  std::vector<AudioHwEvent> sends;
  for (const AudioHwEvent& e : trace)
    if (e.call.rfind("bta_av_co_sbc_send(", 0) == 0) sends.push_back(e);
  ASSERT_FALSE(sends.empty());
  // The start gives 13 frames of credit, sent at the fifth tick.
  EXPECT_EQ("bta_av_co_sbc_send(13)", sends[0].call);
  EXPECT_GE(sends[0].tick - started, 5u * 41 - 2);
  EXPECT_LE(sends[0].tick - started, 5u * 41 + 20);
  // After the resume no credit is left, the first four ticks give none.
  const AudioHwEvent* afterResume = nullptr;
  for (const AudioHwEvent& e : sends)
    if (e.tick > resumed) {
      afterResume = &e;
      break;
    }
  ASSERT_NE(nullptr, afterResume);
  EXPECT_EQ("bta_av_co_sbc_send(1)", afterResume->call);
  EXPECT_GE(afterResume->tick - resumed, 5u * 41 - 2);
}

TEST(AudioSession, TheCodecDeviceTakesOneSessionWhileTheRingerTakesAnother) {
  RunAudio([] {
    Boot();
    const MMHANDLE wave = Audio_OpenSession(AUDIO_MODE_PLAYBACK, MEDIA_WAV, AUDIO_LINK_NEAR);
    EXPECT_NE(0u, wave);
    EXPECT_EQ(0u, Audio_OpenSession(AUDIO_MODE_PLAYBACK, MEDIA_PCM_16B_MONO_8K, AUDIO_LINK_NEAR));
    const MMHANDLE midi = Audio_OpenSession(AUDIO_MODE_PLAYBACK, MEDIA_MIDI, AUDIO_LINK_NEAR);
    EXPECT_NE(0u, midi);
    // The equaliser reaches the chip with nothing playing.
    const size_t mark = AudioHwMark();
    const UInt8 gains[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    Audio_SetParam(wave, AUDIO_SET_EQUALIZER_ID, reinterpret_cast<uintptr_t>(gains));
    const std::vector<std::string> eq = AudioHwCallsStarting("HAL_AUDIO_Ctrl(SetEqualizer", mark);
    ASSERT_EQ(1u, eq.size());
    EXPECT_EQ("HAL_AUDIO_Ctrl(SetEqualizer, mix 0, gains 1 2 3 4 5 6 7 8 9 10)", eq[0]);
    Audio_CloseSession(wave);
    Audio_CloseSession(midi);
  });
}

TEST(AudioSession, ASeekPastThePcmsEndStartsAtZeroAndPositionsCountFromThere) {
  Bytes pcm = Pattern(16000);  // one second at 8 kHz
  Bytes heard;
  UInt32 position = 0;
  RunAudio([&] {
    Boot();
    const MMHANDLE h =
        Audio_OpenSession(AUDIO_MODE_PLAYBACK, MEDIA_PCM_16B_MONO_8K, AUDIO_LINK_NEAR);
    ASSERT_NE(0u, h);
    Audio_SetPlaybackLength(h, UInt32(pcm.size()));
    Audio_SetPlaybackBuffer(h, pcm.data());
    Audio_Seek(h, 5000);
    Audio_StartSession(h, Record);
    KnSleep(512);
    position = Audio_GetPosition(h);
    heard = AudioHwSinkBytes(AUDIO_SINK_CODEC);
    Audio_StopSession(h);
    Audio_CloseSession(h);
  });
  ASSERT_GE(heard.size(), 1000u);
  EXPECT_EQ(Bytes(pcm.begin(), pcm.begin() + 1000), Bytes(heard.begin(), heard.begin() + 1000));
  EXPECT_LT(position, 1000u);
}

TEST(AudioSession, ATelephonyBufferEndingMidStreamWrapsToItsFirstFrame) {
  // Three 12.2 kbit/s telephony frames: mode 7 in the first byte's low nibble.
  Bytes frames;
  for (uint8_t i = 0; i < 3; ++i) {
    Bytes f = Pattern(31, uint8_t(40 + i));
    f[0] = 0x07;
    frames.insert(frames.end(), f.begin(), f.end());
  }
  Bytes buffer = frames;  // and the head of a fourth frame the buffer cuts off
  buffer.insert(buffer.end(), {0x07, 1, 2, 3, 4, 5, 6, 7, 8, 9});
  Bytes sent;
  RunAudio([&] {
    Boot();
    sent = PlayTelephonyBuffer(buffer);
  });
  ASSERT_GE(sent.size(), 4u * 31);
  Bytes want = frames;
  want.insert(want.end(), frames.begin(), frames.begin() + 31);
  EXPECT_EQ(want, Bytes(sent.begin(), sent.begin() + long(want.size())));
}

// A telephony buffer is the client's data: a frame whose mode nibble names
// no AMR mode (9 to 14) starts the stream over at its first frame, as a cut
// frame does, instead of failing the check kept for the voice processor's
// own frames.
TEST(AudioSession, ATelephonyFrameOfNoModeStartsTheStreamOverWithoutAReport) {
  RunAudio([&] {
    Boot();
    for (const uint8_t mode : {9, 12, 14}) {
      Bytes frame = Pattern(31, mode);
      frame[0] = 0x07;
      Bytes buffer = frame;
      buffer.insert(buffer.end(), {mode, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
      const Bytes sent = PlayTelephonyBuffer(buffer);
      ASSERT_GE(sent.size(), 2u * 31) << int(mode);
      EXPECT_EQ(frame, Bytes(sent.begin(), sent.begin() + 31)) << int(mode);
      EXPECT_EQ(frame, Bytes(sent.begin() + 31, sent.begin() + 62)) << int(mode);
    }
  });
}

// An AMR file played from memory reaches the voice processor frame for
// frame, whatever the frame's length (the device asks for 20 ms a frame,
// not for 20 bytes), and the session stops once the last one was played.
// The fills the device asks for while the "AUDIO" task waits out the
// device's start (100 ticks) land in slots it has already taken: what it
// plays is the file from one of its first five frames on.
constexpr size_t kAmrLength[16] = {13, 14, 16, 18, 20, 21, 27, 32, 6, 0, 0, 0, 0, 0, 0, 1};

// Plays `file` as an AMR session from memory until it stops; the frames the
// voice processor played, split by their header bytes.
std::vector<Bytes> PlayAmrFile(Bytes& file) {
  Bytes played;
  bool stopped = false;
  RunAudio([&] {
    Boot();
    const MMHANDLE h = Play(MEDIA_AMR, file);
    ASSERT_NE(0u, h);
    stopped = WaitFor(AUDIO_CBMSG_STOP, 2000);
    played = AudioHwSinkBytes(AUDIO_SINK_VPU);
    Audio_CloseSession(h);
  });
  EXPECT_TRUE(stopped);
  std::vector<Bytes> heard;
  for (size_t at = 0; at < played.size();) {
    const size_t n = kAmrLength[(played[at] >> 3) & 15];
    EXPECT_NE(0u, n) << at;
    if (n == 0) break;
    heard.emplace_back(played.begin() + long(at), played.begin() + long(at + n));
    at += n;
  }
  return heard;
}

TEST(AudioSession, AnAmrFilePlaysFromMemoryFrameForFrameOnTheVoiceProcessor) {
  std::vector<Bytes> frames;
  for (uint8_t i = 0; i < 16; ++i) {
    const uint8_t header = i % 4 == 3 ? 0x44 : uint8_t((i % 3 == 0 ? 0 : 5 + i % 3) << 3 | 0x04);
    Bytes f = Pattern(kAmrLength[header >> 3], 7 + i);
    f[0] = header;
    frames.push_back(f);
  }
  Bytes file = {'#', '!', 'A', 'M', 'R', '\n'};
  for (const Bytes& f : frames) file.insert(file.end(), f.begin(), f.end());
  std::vector<Bytes> heard = PlayAmrFile(file);
  std::erase_if(heard, [&](const Bytes& f) {
    return std::find(frames.begin(), frames.end(), f) == frames.end();
  });
  ASSERT_FALSE(heard.empty());
  const auto first = std::find(frames.begin(), frames.end(), heard[0]);
  EXPECT_LT(first - frames.begin(), 5);
  EXPECT_EQ(std::vector<Bytes>(first, frames.end()), heard);
}

// Every played slot carries the frame type (0, speech) and the codec mode
// of its frame in the high bytes of its header words, where the voice
// processor reads them.
TEST(AudioSession, EachAmrSlotPlayedTellsTheVoiceProcessorItsFrameTypeAndCodecMode) {
  Bytes file = {'#', '!', 'A', 'M', 'R', '\n'};
  for (uint8_t i = 0; i < 14; ++i) {
    const uint8_t mode = 1 + i % 7;
    Bytes f = Pattern(kAmrLength[mode], 3 + i);
    f[0] = uint8_t(mode << 3 | 0x04);
    file.insert(file.end(), f.begin(), f.end());
  }
  const std::vector<Bytes> heard = PlayAmrFile(file);
  const std::vector<AudioHwVpuHeader> headers = AudioHwVpuPlayedHeaders();
  ASSERT_EQ(heard.size(), headers.size());
  // Slots without a frame of the file (mode 0: before the start, after the
  // end) carry no frame to describe.
  size_t speech = 0;
  for (size_t i = 0; i < heard.size(); ++i) {
    const uint8_t mode = (heard[i][0] >> 3) & 15;
    if (mode == 0) continue;
    EXPECT_EQ((AudioHwVpuHeader{0, mode}), headers[i]) << i;
    ++speech;
  }
  EXPECT_LE(10u, speech);
}

}  // namespace audio_session_test
