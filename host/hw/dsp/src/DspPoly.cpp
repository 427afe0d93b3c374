// The DSP's note synthesizer for the polyphonic ringer (DspKit.h): the
// shared words, the command queue, and one event block rendered per block
// period as sine tones, played here or written into the shared PCM ring.
#include <cmath>
#include <cstdio>
#include <mutex>
#include <vector>

#include "DspInternal.h"
#include "kernel/Kernel.h"

namespace dspkit {
namespace {

// Step uses the event indices directly as subscripts here, so the event ring begins at word 0; the
// PCM ring begins at its own offset.
volatile uint16_t gShared[DSP_SHARED_WORDS];
DspPolyStatusHandler gHandler = nullptr;

struct Voice {
  bool on = false;
  int channel = 0, key = 0, velocity = 0;
  double phase = 0, step = 0;
};
constexpr int kVoices = 16;

struct Player {
  bool playing = false;
  uint16_t block = 0;
  uint16_t mode = 0;
  // Kept as a fraction: a period need not be a whole number of ticks, and rounding each one would
  // make the tempo drift.
  double nextDue = 0;  // kernel tick of the next block
  uint32_t blocks = 0;
  bool askedForEvents = false;
  Voice voices[kVoices];
};
Player gPlayer;
std::mutex gPlayedLock;
std::vector<int16_t> gPlayed;

constexpr double kTwoPi = 6.283185307179586;

// Kernel ticks that a block of samples lasts, at 1024 ticks a second. A block of 0 would give a
// period of 0 and PolyRun's loop would not end, so the start command does not play one.
double Period(uint16_t block) { return (double)block * 1024.0 / DSP_POLY_RATE; }
// Event words lie byte-swapped in the ring, so 0x1234 there reads as 0x3412. Index words and PCM
// samples are not swapped.
uint16_t Swap(uint16_t w) { return (uint16_t)((w >> 8) | (w << 8)); }

// Runs the handler inside the caller's step. It gets the low 16 bits of the block count, so the
// number goes from 65535 back to 0.
void Report(uint16_t status) {
  if (gHandler != nullptr) gHandler((uint16_t)gPlayer.blocks, status);
}

// The kind is the high byte of w0 and the channel its low four bits. A w1 of 0x4564 is key 69 with
// velocity 100.
void Apply(uint16_t w0, uint16_t w1) {
  const int kind = w0 >> 8, channel = w0 & 0x0F, key = w1 >> 8, velocity = w1 & 0x7F;
  if (kind == 0) return;  // filler
  if (kind == DSP_EV_ALL_OFF) {
    for (Voice& v : gPlayer.voices) v.on = false;
    return;
  }
  // Serves both as note off and as the first half of note on: a repeated note first frees its old
  // voice, so a channel and key hold at most one.
  for (Voice& v : gPlayer.voices) {
    if (v.on && v.channel == channel && v.key == key) v.on = false;
  }
  if (kind != DSP_EV_NOTE_ON || velocity == 0) return;
  for (Voice& v : gPlayer.voices) {
    if (v.on) continue;
    // The step is the phase advance per sample: key 69 sounds at 440 Hz, key 81 at 880 Hz. With
    // all voices busy the loop ends and the note is dropped.
    v = Voice{true,     channel, key,
              velocity, 0.0,     kTwoPi * 440.0 * std::pow(2.0, (key - 69) / 12.0) / DSP_POLY_RATE};
    return;
  }
}

// Phases stay in the voices, so a tone runs on smoothly into the next block. One voice peaks at
// 127 * 64 = 8128; five in phase would reach 40640 and are clipped to 32767.
void Render(std::vector<int16_t>& out, int samples) {
  out.assign((size_t)samples, 0);
  for (int i = 0; i < samples; ++i) {
    double s = 0;
    for (Voice& v : gPlayer.voices) {
      if (!v.on) continue;
      s += v.velocity * 64.0 * std::sin(v.phase);
      v.phase += v.step;
      if (v.phase > kTwoPi) v.phase -= kTwoPi;
    }
    out[(size_t)i] = (int16_t)(s > 32767 ? 32767 : s < -32768 ? -32768 : s);
  }
}

int PcmRingFree() {
  const int wr = gShared[DSP_POLY_PCM_WRITE_WORD], rd = gShared[DSP_POLY_PCM_READ_WORD];
  const int used = (wr - rd + DSP_POLY_PCM_RING_SAMPLES) % DSP_POLY_PCM_RING_SAMPLES;
  // One slot stays empty, because equal indices must mean an empty ring and not a full one.
  return DSP_POLY_PCM_RING_SAMPLES - 1 - used;
}

void WritePcmRing(const std::vector<int16_t>& pcm) {
  int wr = gShared[DSP_POLY_PCM_WRITE_WORD];
  for (int16_t s : pcm) {
    gShared[DSP_POLY_PCM_RING_WORD + wr] = (uint16_t)s;
    wr = (wr + 1) % DSP_POLY_PCM_RING_SAMPLES;
  }
  // Stored after the samples, so a reader that follows the index does not reach unwritten slots.
  gShared[DSP_POLY_PCM_WRITE_WORD] = (uint16_t)wr;
}

// One block period: false when the block had to wait.
bool Step() {
  if (gShared[DSP_POLY_PAUSE_WORD] != 0) return true;
  int rd = gShared[DSP_POLY_EVENT_READ_WORD];
  const int wr = gShared[DSP_POLY_EVENT_WRITE_WORD];
  if (rd == wr) {
    if (gShared[DSP_POLY_EVENTS_FINISHED_WORD] != 0) {
      // In mode 1 a finished, empty ring ends nothing and reports nothing; the player runs until a
      // cancel or a new start.
      if (gPlayer.mode == 0) {
        gPlayer.playing = false;
        Report(DSP_POLY_STATUS_END);
      }
      return true;
    }
    if (!gPlayer.askedForEvents) Report(0);  // starving: ask for events once
    gPlayer.askedForEvents = true;
    return true;
  }
  gPlayer.askedForEvents = false;
  // The first word counts the words that follow. With 3 at index 10 the lambda reads 11 to 13 and
  // leaves rd at 13, hence the rd + 1 stored below.
  const int words = Swap(gShared[rd]);
  auto next = [&rd]() {
    rd = (rd + 1) % DSP_POLY_EVENT_RING_WORDS;
    return Swap(gShared[rd]);
  };
  int samples = gPlayer.block;
  std::vector<uint16_t> ev;
  for (int i = 0; i < words; ++i) ev.push_back(next());
  for (size_t i = 0; i < ev.size(); ++i) {
    if (ev[i] & DSP_EV_BLOCK) {
      samples = ev[i] & 0x7FFF;
    } else if (i + 1 < ev.size()) {
      Apply(ev[i], ev[i + 1]);
      ++i;
    }
  }
  if (gPlayer.mode == 1 && PcmRingFree() < samples) return false;  // nothing consumed
  // Moved on before the report, so a handler that refills the ring already finds this block's
  // words free.
  gShared[DSP_POLY_EVENT_READ_WORD] = (uint16_t)((rd + 1) % DSP_POLY_EVENT_RING_WORDS);
  std::vector<int16_t> pcm;
  Render(pcm, samples);
  if (gPlayer.mode == 1) {
    WritePcmRing(pcm);
  } else {
    std::lock_guard<std::mutex> g(gPlayedLock);
    gPlayed.insert(gPlayed.end(), pcm.begin(), pcm.end());
  }
  gPlayer.blocks++;
  Report(DSP_POLY_STATUS_BLOCK_DONE);
  return true;
}

}  // namespace

uint64_t PolyRun(uint64_t now) {
  // A late wake catches up by running one step for each period that has passed.
  while (gPlayer.playing && gPlayer.nextDue <= (double)now) {
    const bool done = Step();
    gPlayer.nextDue += Period(gPlayer.block);
    (void)done;  // a waiting block is tried again next period
  }
  // Rounded up so the task does not wake early: a block due at 100.4 is not yet due at tick 100.
  return gPlayer.playing ? (uint64_t)std::ceil(gPlayer.nextDue) : 0;
}

void PolyReset() {
  for (auto& w : gShared) w = 0;
  gHandler = nullptr;
  gPlayer = Player{};
  std::lock_guard<std::mutex> g(gPlayedLock);
  gPlayed.clear();
}

}  // namespace dspkit

volatile uint16_t* DSP_SharedMemory() { return dspkit::gShared; }

void DSP_RegisterPolyStatusHandler(DspPolyStatusHandler handler) { dspkit::gHandler = handler; }

void DSP_PostCommand(uint16_t command, uint16_t arg0, uint16_t arg1, uint16_t arg2) {
  char line[48];
  std::snprintf(line, sizeof line, "cmd %u 0x%X %u %u", command, arg0, arg1, arg2);
  dspkit::Record(line);
  dspkit::Player& p = dspkit::gPlayer;
  switch (command) {
    case DSP_CMD_POLY_START: {
      const double now = (double)KnGetTicks();
      // Drops sounding voices and the block count but leaves the shared words alone, so ring
      // contents and indices carry over into the new run.
      p = dspkit::Player{};
      p.playing = arg0 != 0;
      p.block = arg0;
      p.mode = arg1;
      p.nextDue = now + dspkit::Period(arg0);
      // The task may be waiting without a timeout, and only a wake makes it ask PolyRun for the
      // new due time.
      dspkit::Wake();
      return;
    }
    case DSP_CMD_POLY_CANCEL:
      p.playing = false;
      return;
    default:
      return;  // PCM taken: the read index in the shared words tells it
  }
}

std::vector<int16_t> DspPolyPlayed() {
  std::lock_guard<std::mutex> g(dspkit::gPlayedLock);
  return dspkit::gPlayed;
}

uint32_t DspPolyBlocks() { return dspkit::gPlayer.blocks; }
