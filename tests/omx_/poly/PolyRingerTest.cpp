// Tests of the polyphonic ringer against the DSP's synthesizer stand-in:
// melodies made here as standard MIDI files play in PCM output mode (pulled
// as the decoder module pulls them, ended by the PCM monitor) and in DSP
// output mode (ended by the DSP's report), the PCM checked for each note's
// pitch and length; the task's message flow through start, a second start,
// pause, stop and cancel; a melody that cannot open; real-time notes in
// synthesizer mode; the scratch area's limit.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "AudioFixtures.h"
#include "Harness.h"
#include "chipkit/KitSerial.h"
#include "dsp/DspKit.h"
#include "parser.h"
#include "poly.h"

namespace {

using Bytes = std::vector<UInt8>;

struct Note {
  int key;
  uint32_t startTick, lengthTicks;
};

void PutVlq(Bytes& b, uint32_t v) {
  UInt8 tmp[5];
  int n = 0;
  do {
    tmp[n++] = (UInt8)(v & 0x7F);
    v >>= 7;
  } while (v != 0);
  while (n-- > 0) b.push_back((UInt8)(tmp[n] | (n > 0 ? 0x80 : 0)));
}

// A format-0 file, 480 ticks a quarter note at 120 beats a minute (so 480
// ticks are 500 ms), one note event pair per note on channel 0.
Bytes Smf(const std::vector<Note>& notes) {
  struct Ev {
    uint32_t tick;
    UInt8 status, key, vel;
  };
  std::vector<Ev> evs;
  for (const Note& n : notes) {
    evs.push_back({n.startTick, 0x90, (UInt8)n.key, 100});
    evs.push_back({n.startTick + n.lengthTicks, 0x80, (UInt8)n.key, 0});
  }
  std::stable_sort(evs.begin(), evs.end(), [](const Ev& a, const Ev& b) {
    return a.tick != b.tick ? a.tick < b.tick : a.status < b.status;  // offs first
  });
  Bytes track;
  uint32_t last = 0;
  for (const Ev& e : evs) {
    PutVlq(track, e.tick - last);
    last = e.tick;
    for (UInt8 b : {e.status, e.key, e.vel}) track.push_back(b);
  }
  for (UInt8 b : {0x00, 0xFF, 0x2F, 0x00}) track.push_back(b);
  Bytes f = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0x01, 0xE0, 'M', 'T', 'r', 'k'};
  for (int i = 3; i >= 0; --i) f.push_back((UInt8)(track.size() >> (8 * i)));
  f.insert(f.end(), track.begin(), track.end());
  return f;
}

struct Ringer {
  std::vector<int> ends;      // end callback reasons
  std::vector<int> pcmKinds;  // PCM client notifications
} gRinger;

void OnEnd(int reason) { gRinger.ends.push_back(reason); }
void OnPcm(void*, int kind) { gRinger.pcmKinds.push_back(kind); }

bool HasCall(const std::string& call) {
  for (const std::string& c : DspKitCalls())
    if (c == call) return true;
  return false;
}
bool HasTrace(const std::string& part) {
  for (const std::string& l : KitSerialLines())
    if (l.find(part) != std::string::npos) return true;
  return false;
}

// Waits until the end callback came (or `ms` passed).
void WaitForEnd(uint32_t ms) {
  for (uint32_t t = 0; t < ms && gRinger.ends.empty(); t += 10) OSTASK_Sleep(10);
}

void StartRinger() {
  DspKitReset();
  KitSerialClear();
  gRinger = Ringer{};
  TASK_ASSERT(ASSERT_EQ(1, POLY_Run()));
}

// The samples from the first to the last that is not silent.
std::vector<int16_t> Sounding(const std::vector<int16_t>& pcm) {
  auto first = std::find_if(pcm.begin(), pcm.end(), [](int16_t s) { return s != 0; });
  auto last = std::find_if(pcm.rbegin(), pcm.rend(), [](int16_t s) { return s != 0; });
  if (first == pcm.end()) return {};
  return std::vector<int16_t>(first, last.base());
}

constexpr int kRate = DSP_POLY_RATE;

// ---- Melodies in both output modes ---------------------------------------------------
TEST(PolyRinger, PcmModePlaysTheNoteAtItsPitchAndLengthThenTheMonitorEndsIt) {
  RunInKernel([] {
    StartRinger();
    const Bytes midi = Smf({{69, 0, 480}});  // A4, 500 ms
    Poly_SetOutMode(POLY_OUT_PCM, OnPcm, nullptr);
    // The rate given is only traced: the synthesizer runs at 22050 Hz.
    TASK_ASSERT(
        ASSERT_EQ(1, POLY_Start(44100, POLY_OUT_PCM, midi.data(), (UInt32)midi.size(), 0, OnEnd)));
    EXPECT_TRUE(HasTrace("POLY_Start: Rate=44100, outMode=1"));
    std::vector<int16_t> pcm;
    Int16 buf[2048];
    for (int i = 0; i < 400 && gRinger.ends.empty(); ++i) {
      OSTASK_Sleep(10);
      const int bytes = Poly_GetPCMData(buf, sizeof buf);
      pcm.insert(pcm.end(), buf, buf + bytes / 2);
      const volatile UInt16* s = DSP_SharedMemory();
      const int pending =
          (s[DSP_POLY_PCM_WRITE_WORD] - s[DSP_POLY_PCM_READ_WORD] + DSP_POLY_PCM_RING_SAMPLES) %
          DSP_POLY_PCM_RING_SAMPLES;
      EXPECT_EQ((int)POLY_BlocksDone() * POLY_BLOCK_SAMPLES - pending, Poly_GetPCMPosition());
    }
    EXPECT_EQ(std::vector<int>{1}, gRinger.ends);  // the monitor saw the end
    EXPECT_EQ(POLY_STATE_STOPPED, POLY_GetState());
    EXPECT_EQ(0, PolyRinger_Parser_IsOpen());
    ASSERT_FALSE(gRinger.pcmKinds.empty());
    EXPECT_EQ(POLY_NOTIFY_END, gRinger.pcmKinds.back());
    EXPECT_EQ((size_t)std::count(gRinger.pcmKinds.begin(), gRinger.pcmKinds.end(), POLY_NOTIFY_PCM),
              (size_t)POLY_BlocksDone());

    const std::vector<int16_t> tone = Sounding(pcm);
    EXPECT_NEAR(kRate / 2, (int)tone.size(), POLY_BLOCK_SAMPLES);  // 500 ms
    EXPECT_GT(audiofix::ToneShare(tone, 1, 0, kRate, 440), 0.95);
    EXPECT_TRUE(HasCall("cmd 10 0xF2 1 0"));  // started with the 242-sample block, PCM mode
    EXPECT_TRUE(HasCall("audio 113"));
  });
}

TEST(PolyRinger, DspModePlaysTwoNotesInTurnAndTheDspEndsThePlay) {
  RunInKernel([] {
    StartRinger();
    const Bytes midi = Smf({{72, 0, 240}, {76, 240, 240}});  // C5 then E5, 250 ms each
    TASK_ASSERT(
        ASSERT_EQ(1, POLY_Start(22050, POLY_OUT_DSP, midi.data(), (UInt32)midi.size(), 0, OnEnd)));
    WaitForEnd(3000);
    EXPECT_EQ(std::vector<int>{POLY_END_PLAYED}, gRinger.ends);  // the DSP saw the end
    EXPECT_EQ(POLY_STATE_STOPPED, POLY_GetState());
    const std::vector<int16_t> tone = Sounding(DspPolyPlayed());
    EXPECT_NEAR(kRate / 2, (int)tone.size(), POLY_BLOCK_SAMPLES);
    const size_t half = tone.size() / 2, guard = 2 * POLY_BLOCK_SAMPLES;
    std::vector<int16_t> first(tone.begin(), tone.begin() + (long)(half - guard));
    std::vector<int16_t> second(tone.begin() + (long)(half + guard), tone.end());
    EXPECT_GT(audiofix::ToneShare(first, 1, 0, kRate, 523), 0.9);
    EXPECT_GT(audiofix::ToneShare(second, 1, 0, kRate, 659), 0.9);
    EXPECT_LT(audiofix::ToneShare(first, 1, 0, kRate, 659), 0.05);
    EXPECT_TRUE(HasCall("audio 116"));  // the audio turned off at the end
    EXPECT_TRUE(HasCall("cmd 12 0x0 0 0"));
  });
}

// ---- Message flow ------------------------------------------------------------------------
TEST(PolyRinger, MessagesThatDoNotFitTheStateAreDiscardedAndPauseStops) {
  RunInKernel([] {
    StartRinger();
    const Bytes midi = Smf({{60, 0, 4800}});  // 5 s: still playing throughout
    POLY_Start(22050, POLY_OUT_DSP, midi.data(), (UInt32)midi.size(), 0, OnEnd);
    OSTASK_Sleep(100);
    EXPECT_EQ(POLY_STATE_RUNNING, POLY_GetState());
    POLY_Start(22050, POLY_OUT_DSP, midi.data(), (UInt32)midi.size(), 0, OnEnd);
    OSTASK_Sleep(10);
    EXPECT_TRUE(HasTrace("POLY_MSG_INIT: discard current state=1"));

    POLY_PostMsg(POLY_MSG_PAUSE, 1, 0, 0, 0, nullptr);
    OSTASK_Sleep(10);
    EXPECT_EQ(POLY_STATE_PAUSED, POLY_GetState());
    EXPECT_TRUE(HasCall("audio 114"));
    const uint32_t blocks = DspPolyBlocks();
    OSTASK_Sleep(200);
    EXPECT_EQ(blocks, DspPolyBlocks());  // nothing rendered while paused
    POLY_PostMsg(POLY_MSG_CONTINUE, 0, POLY_CONTINUE_BLOCK_DONE, 0, 0, nullptr);
    OSTASK_Sleep(10);
    EXPECT_TRUE(HasTrace("POLY_MSG_CONTINUE: discard current state=3"));
    POLY_PostMsg(POLY_MSG_PAUSE, 0, 0, 0, 0, nullptr);
    OSTASK_Sleep(100);
    EXPECT_EQ(POLY_STATE_RUNNING, POLY_GetState());
    EXPECT_TRUE(HasCall("audio 115"));
    EXPECT_GT(DspPolyBlocks(), blocks);

    POLY_PostMsg(POLY_MSG_PAUSE, 1, 0, 0, 0, nullptr);
    POLY_Stop();  // while paused: stopped, end callback with 0
    OSTASK_Sleep(10);
    EXPECT_EQ(std::vector<int>{0}, gRinger.ends);
    EXPECT_EQ(POLY_STATE_STOPPED, POLY_GetState());
    EXPECT_EQ(0, PolyRinger_Parser_IsOpen());
    const size_t calls = DspKitCalls().size();
    POLY_Stop();  // while stopped: nothing
    OSTASK_Sleep(50);
    EXPECT_EQ(std::vector<int>{0}, gRinger.ends);
    EXPECT_EQ(calls, DspKitCalls().size());
  });
}

TEST(PolyRinger, AMelodyThatCannotOpenEndsAtOnce) {
  RunInKernel([] {
    StartRinger();
    const std::vector<Bytes> bad = {
        Bytes{'O', 'g', 'g', 'S', 0, 0, 0, 0},              // not a melody
        Bytes{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1},  // header cut short
    };
    for (const Bytes& b : bad) {
      gRinger.ends.clear();
      POLY_Start(22050, POLY_OUT_DSP, b.data(), (UInt32)b.size(), 0, OnEnd);
      OSTASK_Sleep(10);
      EXPECT_EQ(std::vector<int>{0}, gRinger.ends);
      EXPECT_EQ(POLY_STATE_STOPPED, POLY_GetState());
      EXPECT_EQ(0, PolyRinger_Parser_IsOpen());
    }
    EXPECT_TRUE(HasTrace("POLY_Init: Parser Init status = 0. FAIL"));
    EXPECT_FALSE(HasCall("cmd 10 0xF2 0 0"));  // the DSP was never told to play
  });
}

TEST(PolyRinger, SynthesizerModePlaysRealTimeNotesUntilTheRingerCloses) {
  RunInKernel([] {
    StartRinger();
    POLY_Ringer_Open(OnEnd);
    OSTASK_Sleep(20);
    EXPECT_EQ(1, PolyRinger_Parser_IsOpen());
    auto command = [](UInt32 kind, Int32 a, Int32 b, Int32 c) {
      UInt8 cmd[POLY_PARAM_BYTES] = {};
      const Int32 v[5] = {(Int32)kind, a, b, c, 0};
      for (int i = 0; i < 5; ++i)
        for (int k = 0; k < 4; ++k) cmd[4 * i + k] = (UInt8)((UInt32)v[i] >> (8 * k));
      EXPECT_EQ(1, POLY_SetParams(cmd));
    };
    command(2, 0x90, 69, 100);  // note on, A4
    OSTASK_Sleep(300);
    command(2, 0x80, 69, 0);
    OSTASK_Sleep(100);
    PolyParamQuery q{1, {0, 0, 0, 0}};
    EXPECT_EQ(1, POLY_GetParams(&q));  // the MIDI control answers
    POLY_Ringer_Close(OnEnd);
    OSTASK_Sleep(20);
    EXPECT_EQ(std::vector<int>{0}, gRinger.ends);
    EXPECT_EQ(0, PolyRinger_Parser_IsOpen());
    const std::vector<int16_t> tone = Sounding(DspPolyPlayed());
    EXPECT_NEAR(kRate * 3 / 10, (int)tone.size(), 2 * POLY_BLOCK_SAMPLES);
    EXPECT_GT(audiofix::ToneShare(tone, 1, 0, kRate, 440), 0.95);
  });
}

TEST(PolyRinger, ScratchAreaRefusesWhatExceedsItsSize) {
  mQ_InitTemp();
  EXPECT_EQ(nullptr, mQ_AllocTemp(POLY_TEMP_BYTES + 1));
  void* start = mQ_GetTempPtr();
  void* a = mQ_AllocTemp(2000);
  ASSERT_NE(nullptr, a);
  EXPECT_EQ(start, a);
  EXPECT_NE(nullptr, mQ_AllocTemp(48));
  EXPECT_EQ(nullptr, mQ_AllocTemp(1));
  EXPECT_EQ(POLY_TEMP_BYTES, mQ_GetTempUsed());
  mQ_SetTempPtr(static_cast<UInt8*>(a) + 100);
  EXPECT_EQ(100u, mQ_GetTempUsed());
  mQ_FreeTemp();
  EXPECT_EQ(0u, mQ_GetTempUsed());
}

}  // namespace
